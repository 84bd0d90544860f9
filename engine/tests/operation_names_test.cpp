// Operations the engine answers under the names other parts of the system
// send, found by name in their classes' tables, and the small classes and
// operations that do more than forward.
#include "engine/controls/hk_marker_classes.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"

#include <gtest/gtest.h>

namespace {

// One expected entry in a class's method table. The colons are part of the selector and mark its
// arguments, so a name with a colon missing is a different selector.
struct Named_Operation {
  const char *class_name;
  const char *selector;
};

// Looks the operations up without calling them. The names are strings, so a renamed or
// unregistered method still compiles and is noticed here at run time.
TEST(EngineOperationNames, EachIsFoundByNameInItsClass) {
  const Named_Operation cases[] = {
      {"HK_Graphic_List", "HK_draw_graphics_with_network_passes:"},
      {"HK_Graphic_List", "HK_set_count:copying:"},
      {"HK_Graphic_List", "HK_update_reference_bounds"},
      {"HK_Graphic_List", "HK_update_view_bounds"},
      {"HK_Graphic_Draw", "HK_before_list_draw:context:"},
      {"HK_Graphic_Draw", "HK_after_list_draw:context:"},
      {"HK_Graphic_Draw", "HK_reset_draw_state"},
      {"HK_Layer_Draw", "set_HK_has_network:"},
      {"HK_Layer_Draw", "set_HK_network_needs_rebuild:"},
      {"HK_Group_Draw", "set_HK_has_network:"},
      {"HK_Group_Draw", "set_HK_network_needs_rebuild:"},
      {"HK_Null_Event_Qualifier", "HK_should_handle_graph_event:edit:event:"},
      {"HK_Null_Event_Qualifier", "HK_qualifier_query:edit:event:"},
      {"HK_Null_Event_Qualifier", "HK_qualifier_notice:edit:event:"},
      {"HK_Drawing_Context", "HK_stroke_colored_segments:colors:"},
      {"HK_Drawing_Context", "HK_stroke_colored_segments:colors:every_other:stride:"},
      {"HK_Drawing_Context", "HK_stroke_colored_bezier_nodes:colors:"},
      {"HK_Drawing_Context",
       "HK_fill_with_linear_gradient:end_color:fill_mode:interpolation:start_point:end_point:parameter:"},
      {"HK_Drawing_Context",
       "HK_fill_with_radial_gradient:end_color:fill_mode:interpolation:start_center:end_center:radius:parameter:"},
      {"HK_Drawing_Context", "HK_draw_text:::"},
      {"HK_Drawing_Context", "HK_draw_transformed_text::::::::"},
      {"HK_Class_Information", "HK_init_with_count:class_names:::"},
      {"HK_Kind_Descriptor", "HK_init_with_bundle_name:variant_count:"},
      {"HK_Axis_Edit", "HK_edit_overlay_graphic"},
      {"HK_Layer_Edit", "HK_fill_cursor_readout:event:"},
      {"HK_Number_Selector", "HK_append_value_of_kind:unit:units:value:"},
      {"HK_Control_Qualifier", "get_HK_session_state"},
      {"HK_Control_Qualifier", "get_HK_session_panel"},
      {"HK_Simple_Content_Index", "HK_remove_from_part_lists:"},
      {"HK_Simple_Content_Index", "set_HK_cached_graphic:"},
      {"HK_Path_Source", "get_HK_path_bounds"},
      {"HK_Path_Source", "set_HK_path_bounds:"},
      {"HK_Empty_Marker_B", "HKE_popup_should_select:item:"},
  };
  for (const Named_Operation &c : cases) {
    ZQ_Class *cls = KOF_class_from_name(c.class_name);
    // A missing class ends the test, because the pointer is used on the next line. A missing
    // method is merely reported with its class and selector, and the loop goes on to the remaining
    // entries.
    ASSERT_NE(cls, nullptr) << c.class_name;
    EXPECT_NE(cls->KOF_instance_method_for_selector(KOF_selector_from_name(c.selector)), nullptr)
        << c.class_name << " " << c.selector;
  }
}

TEST(EngineOperationNames, ScriptPartsAreFoundUnderBothNames) {
  // The current name comes first and the older one second; the subclass check below depends on
  // this order.
  const char *const pairs[][2] = {
      {"HK_Line_Script", "HK_Line_Script_Part"},     {"HK_Circle_Script", "HK_Circle_Script_Part"},
      {"HK_Label_Script", "HK_Label_Script_Part"},   {"HK_Cubic_Bezier_Script", "HK_Cubic_Bezier_Script_Part"},
      {"HK_Image_Script", "HK_Image_Script_Part"},   {"HK_Curve_Script", "HK_Curve_Script_Part"},
      {"HK_Group_Script", "HK_Group_Script_Part"},   {"HK_Data_Table_Script", "HK_Data_Table_Script_Part"},
      {"HK_Layer_Script", "HK_Layer_Script_Part"},
  };
  for (const auto &pair : pairs) {
    ZQ_Class *current = KOF_class_from_name(pair[0]);
    ZQ_Class *older = KOF_class_from_name(pair[1]);
    // Both classes must exist before their relation can be tested, so a missing one stops the test
    // and names itself.
    ASSERT_NE(current, nullptr) << pair[0];
    ASSERT_NE(older, nullptr) << pair[1];
    // Archives naming the older class still decode into a script part the
    // kind's code recognises.
    EXPECT_TRUE(current->KOF_is_subclass_of_class(older)) << pair[0];
  }
}

// Calls the delegate through its selector rather than as a C++ method, which also exercises the
// passing of arguments and result by type string.
TEST(EmptyMarkerDelegate, EveryItemMayBeChosenByName) {
  ZQ_Ref<HK_Empty_Marker_B> delegate(static_cast<HK_Empty_Marker_B *>((new HK_Empty_Marker_B)->KOF_init()));
  // Both arguments are null, so the answer of 1 is expected without a popup or an item to look at.
  ZQ_Root *popup = nullptr, *item = nullptr;
  // The array holds the addresses of the argument variables, not their values, so both variables
  // must outlive the call.
  void *args[] = {&popup, &item};
  // Starts at 0 so that the 1 checked below has to come from the call.
  uint8_t answer = 0;
  ASSERT_TRUE(delegate->KOF_responds_to_selector(ZQ_SEL("HKE_popup_should_select:item:")));
  // The type string lists the result first and then the arguments: C for the one-byte answer, and
  // @ for each of the two objects. It has to match the variables above in size and order, since
  // the answer is written through a plain pointer.
  delegate->KOF_perform_selector_with_arguments(ZQ_SEL("HKE_popup_should_select:item:"), "C@@", args, &answer);
  EXPECT_EQ(answer, 1);
  EXPECT_TRUE(delegate->KOF_responds_to_selector(ZQ_SEL("HKE_popup_did_select:item:")));
}

}  // namespace
