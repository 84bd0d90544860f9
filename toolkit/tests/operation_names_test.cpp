// Operations the toolkit answers under the names other parts of the system
// send: each is found by name in its class's tables, and the ones that do
// more than forward behave as their callers rely on.
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_path_access.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The names are kept as text because they are looked up at run time. class_side picks the class's
// own method table instead of the one for its instances.
struct Named_Operation {
  const char *class_name;
  const char *selector;
  bool class_side;
};

// A C++ call would follow a renamed method without complaint, but a sender that uses the name
// would no longer find it. The text in these rows catches that. Only the presence of an entry is
// checked here, not what the method does.
TEST(ToolkitOperationNames, EachIsFoundByNameInItsClass) {
  const Named_Operation cases[] = {
      {"KOT_Dictionary_Coder", "KOT_encode_color_record:for_key:", false},
      {"KOT_Dictionary_Coder", "KOT_decode_color_record:for_key:status:", false},
      {"KOT_Dictionary_Coder", "KOT_decode_packed_color:for_key:status:", false},
      {"KOT_Dictionary_Coder", "KOT_encode_identifier:for_key:", false},
      {"KOT_Dictionary_Coder", "KOF_decode_identifier:for_key:status:", false},
      {"KOT_Binary_Dictionary_Coder", "KOT_decode_root_object_into:", false},
      {"KOT_Path_Access", "KOT_child_directory", false},
      {"KOT_Component_Registry", "KOI_loaded_component_named:", false},
      {"KOT_Component_Registry", "KOT_finish_configuration", false},
      {"KOT_Page_Layer", "set_KOT_event_lock:", false},
      {"KOT_Page_Layer", "set_KOT_is_panel_page:", false},
      {"KOT_Page_Layer", "KOT_set_popover_mode:", false},
      {"KOT_Page_Layer", "KOT_autoscroll_did_change:", false},
      {"KOT_Page_Layer", "get_KOT_template_kind", false},
      {"KOT_Run_Loop_Driver", "KOT_add_source:mode:", false},
      {"KOT_Timer_Source", "KOT_init_timer_on:seconds:nanoseconds:target:action:argument:repeats:", false},
      {"KOT_Color_Value", "HK_dim_by:", false},
      {"KOT_Color_Value", "get_HK_alpha", false},
      {"KOT_Editor", "KOT_update_editor_for:facility:", true},
      {"KOT_Editor", "KOT_release_edited_object:", false},
      {"KOT_Editor", "set_KOT_editor_flag:", false},
      {"KOT_Document_Manager", "KOTN_create_document:path:kind:", false},
      {"KOT_Document", "KOTN_page_record_at:", false},
      {"KOT_Printing", "KOT_show_print_result", false},
      {"KOT_Print_Configuration", "KOT_show_export_settings", false},
      {"KOT_Formatted_Secure_Text_Field", "KOI_current_cell", false},
      {"KOT_Encoding_Options", "KOT_copy_by_coding:document:owner:", false},
      {"KOT_Encoding_Options", "KOT_copy_by_coding:holder:layer:", false},
      {"KOT_Encoding_Options", "KOT_copy_by_coding:document:attachment:", false},
      {"KOT_Page_Image_Cache", "KOT_reset_page_image_cache", false},
      {"KOT_Page_Layer", "KOT_retire_page_layer:", false},
      {"KOT_Display_Layer", "set_KOT_displays_immediately:", false},
      {"KOT_Graphic_Draw", "get_KOT_does_exclude_from_network", false},
      {"KOT_Graphic_Draw", "set_KOT_does_exclude_from_network:", false},
      {"KOT_Animation_Layer", "set_KOT_fault_output_silent:", false},
      {"KOT_Encoding_Options", "KOT_binary_copy_coder_for:document:owner:", false},
      {"KOT_Number_Validator", "KOT_append_value_text:to:", false},
      {"KOT_Date_Validator", "KOT_update_date:from_input:", false},
      {"KOT_Book_Check_Interface", "KOTN_check_book:quiet_level:", false},
      {"KOT_Pop_Up_Button_View", "KOI_menu", false},
  };
  for (const Named_Operation &c : cases) {
    ZQ_Class *cls = KOF_class_from_name(c.class_name);
    // The class is used two lines further on, so an unknown class name ends the test. A missing
    // method is only recorded, and the remaining rows still run.
    ASSERT_NE(cls, nullptr) << c.class_name;
    const ZQ_Selector selector = KOF_selector_from_name(c.selector);
    // A selector has one colon for each argument: "KOT_child_directory" takes none,
    // "KOT_encode_color_record:for_key:" takes two. A missing or extra colon makes it a different
    // name.
    const ZQ_Method_Entry *entry =
        c.class_side ? cls->KOF_class_method_for_selector(selector) : cls->KOF_instance_method_for_selector(selector);
    EXPECT_NE(entry, nullptr) << c.class_name << " " << c.selector;
  }
}

// The child is made on the first request and kept by its receiver, so a second request answers the
// same pointer and the caller has nothing to release.
TEST(PathAccessChild, IsMadeOnceAsAPathAccessWithTheReceiversSettings) {
  ZQ_Ref<KOT_Path_Access> access((new KOT_Path_Access)->KOF_init());
  // Set before the first request, so that the child made there can take the value over.
  access->set_KOF_recursive(0);
  KOT_Path_Access *child = access->KOT_child_directory();
  ASSERT_NE(child, nullptr);
  EXPECT_NE(child, access.get());
  EXPECT_EQ(child->get_KOF_recursive(), 0);
  EXPECT_EQ(access->KOT_child_directory(), child);

  // A plain subdirectory left by a tree operation is not a path access:
  // the child is made anew in its place.
  ZQ_Ref<KOT_Path_Access> walked((new KOT_Path_Access)->KOF_init());
  // This fills the same slot with a plain KOF_Resource_Directory. Answering it as a
  // KOT_Path_Access would hand out an object of the wrong class.
  KOF_Resource_Directory *plain = walked->KOF_prepare_subdirectory();
  ASSERT_NE(plain, nullptr);
  KOT_Path_Access *made = walked->KOT_child_directory();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->KOF_is_kind_of_class(KOT_Path_Access::KOF_class_record()));
  // The new child has taken over the slot, so plain must not be used from here on.
  EXPECT_EQ(walked->get_KOF_subdirectory(), made);
}

// The answers are 1 for equal, 2 when the first name sorts after the second and 3 when it sorts
// before. "Times" against "Courier" gives 2, and with the order turned round 3. A name that is the
// beginning of a longer one sorts first, so "Menlo" against "Menlo-Regular" gives 3.
TEST(FontNameComparator, AnswersEqualGreaterOrSmallerIgnoringCase) {
  struct Case {
    const char *first, *second;
    uint32_t answer;
  } cases[] = {
      {"Helvetica", "helvetica", 1}, {"Times", "Courier", 2}, {"courier", "Times", 3},
      {"Menlo", "Menlo-Regular", 3}, {"", "", 1},
  };
  for (const Case &c : cases) {
    ZQ_Ref<KOF_Widestring> a((new KOF_Widestring)->KOF_init_from_utf8(c.first));
    ZQ_Ref<KOF_Widestring> b((new KOF_Widestring)->KOF_init_from_utf8(c.second));
    EXPECT_EQ(KOT_compare_case_insensitively(a.get(), b.get()), c.answer) << c.first << " / " << c.second;
  }
}

// The field has two separate cells from the start, and the obscure flag only chooses which one is
// current. A new field starts obscured, before any setter is called.
TEST(SecureTextFieldCells, TheCurrentCellFollowsWhetherTheTextIsHidden) {
  ZQ_Ref<KOT_Formatted_Secure_Text_Field> field((new KOT_Formatted_Secure_Text_Field)->KOF_init());
  ASSERT_NE(field->KOI_secure_cell(), nullptr);
  ASSERT_NE(field->KOI_plain_cell(), nullptr);
  EXPECT_NE(field->KOI_secure_cell(), field->KOI_plain_cell());
  EXPECT_EQ(field->KOI_current_cell(), field->KOI_secure_cell());
  field->set_KOI_does_obscure_text(0);
  EXPECT_EQ(field->KOI_current_cell(), field->KOI_plain_cell());
  field->set_KOI_does_obscure_text(1);
  EXPECT_EQ(field->KOI_current_cell(), field->KOI_secure_cell());
}

TEST(BookCheckInterface, NothingIsABookAndTheExtensionIsKept) {
  ZQ_Ref<KOT_Book_Check_Interface> check(static_cast<KOT_Book_Check_Interface *>((new KOT_Book_Check_Interface)->KOF_init()));
  EXPECT_EQ(check->KOTN_check_book_quiet_level(nullptr, 3), 0u);
  EXPECT_EQ(KOF_text(check->get_KOTN_document_extension()), "zqibook");
  ZQ_Ref<KOF_String> other(owned("zqtbook"));
  check->set_KOTN_document_extension(other.get());
  // The pointers are compared, not the texts: the setter keeps the very string it is given.
  EXPECT_EQ(check->get_KOTN_document_extension(), other.get());
}

// Decoding fills an object that exists already and answers that same object, so the caller gets no
// second object to release.
TEST(DecodeRootObjectInto, TheExistingObjectTakesTheArchivedValues) {
  KOT_Encoding_Options_Record options = {};
  options.encoding_type = 1;
  options.does_decode_class = 1;
  // These components are exact in binary floating point, so the comparison after the round trip
  // does not depend on rounding.
  ZQ_Ref<KOT_Color_Value> source((new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(0.25f, 0.5f, 0.75f, 0.5f));
  ZQ_Ref<KOT_Dictionary_Coder> coder(new_root_coder<KOT_Binary_Dictionary_Coder>(options));
  coder->KOT_encode_root_object(source.get());
  // The same coder writes and then reads, so it has to be rewound between the two.
  coder->KOT_rewind_for_decoding();

  ZQ_Ref<KOT_Color_Value> target((new KOT_Color_Value)->KOF_init());
  EXPECT_EQ(coder->KOT_decode_root_object_into(target.get()), target.get());
  EXPECT_TRUE(target->KOT_is_equal_to_color(source.get()));

  // A coder that holds nothing leaves the object as it was.
  ZQ_Ref<KOT_Dictionary_Coder> empty(new_root_coder<KOT_Binary_Dictionary_Coder>(options));
  ZQ_Ref<KOT_Color_Value> untouched((new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(1, 0, 0, 1));
  EXPECT_EQ(empty->KOT_decode_root_object_into(untouched.get()), untouched.get());
  EXPECT_FLOAT_EQ(untouched->get_KOT_red(), 1.0f);
  // With no object to fill, the answer is null and no object is made.
  EXPECT_EQ(empty->KOT_decode_root_object_into(nullptr), nullptr);
}

// These setters act on state that is read under other names: the event lock switches the event
// mode between none and all, the panel page flag shows up as is_embedded, and the template type is
// answered as the template kind.
TEST(PageLayerFlags, EventLockPanelPageAndAutoscroll) {
  ZQ_Ref<KOT_Page_Layer> page(static_cast<KOT_Page_Layer *>((new KOT_Page_Layer)->KOF_init()));
  page->set_KOT_event_lock(1);
  EXPECT_EQ(page->get_KOT_event_mode(), uint32_t(KOT_EVENT_MODE_NONE));
  page->set_KOT_event_lock(0);
  EXPECT_EQ(page->get_KOT_event_mode(), uint32_t(KOT_EVENT_MODE_ALL));
  page->set_KOT_is_panel_page(1);
  EXPECT_EQ(page->get_KOT_is_embedded(), 1u);
  page->set_KOT_template_type(KOT_TEMPLATE_PAGE);
  EXPECT_EQ(page->get_KOT_template_kind(), uint32_t(KOT_TEMPLATE_PAGE));
  EXPECT_EQ(page->get_KOT_is_autoscrolling(), 0);
  page->KOT_autoscroll_did_change(1);
  EXPECT_EQ(page->get_KOT_is_autoscrolling(), 1);
  page->KOT_autoscroll_did_change(0);
  EXPECT_EQ(page->get_KOT_is_autoscrolling(), 0);
}

// With a factor of 0.5 the components go from 0.5, 1.0 and 0.25 to 0.25, 0.5 and 0.125, while
// alpha stays at 0.8.
TEST(ColorDimming, ComponentsButAlphaAreScaledAndThePaletteIsCleared) {
  KOT_Color_Record record = {KOT_COLOR_MODEL_RGB, 0.5f, 1.0f, 0.25f, 0.8f, 0, KOT_COLOR_PALETTE_NONE, -1};
  ZQ_Ref<KOT_Color_Value> color((new KOT_Color_Value)->KOT_init_with_color_record(record));
  // The record starts without a palette, so a reference is set first to make its clearing visible.
  // A dimmed colour no longer matches its entry, and a reference left in place would let a palette
  // resolver copy the undimmed entry back over it.
  color->color.index_type = 1;
  color->color.index = 4;
  color->HK_dim_by(0.5f);
  EXPECT_FLOAT_EQ(color->color.component_1, 0.25f);
  EXPECT_FLOAT_EQ(color->color.component_2, 0.5f);
  EXPECT_FLOAT_EQ(color->color.component_3, 0.125f);
  EXPECT_FLOAT_EQ(color->get_HK_alpha(), 0.8f);
  EXPECT_EQ(color->color.index, -1);
  EXPECT_EQ(color->color.index_type, int32_t(KOT_COLOR_PALETTE_NONE));
}

}  // namespace
