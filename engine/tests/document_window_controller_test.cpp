// The document window's controller: the crosshair, magnification and
// export-type controls, the deep-layer browser's index rules, connecting a
// window without a status bar, and the theme background, with doubles for
// the page's edit state and the window's panels.
#include "engine/documents/hk_document_window_controller.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/collections/kof_object_array.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_value_controls.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/view/kot_page_layer.h"

#include "toolkit/documents/kot_inspector_controller.h"
#include "engine/documents/hk_canvas_view.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_graphic_view.h"
#include "engine/graphs/hk_graph_draw.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_view_edit_part.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_image_drawing_view.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_coordinate_layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace document_window_controller_test {

// What the controller sends by name to the page's edit state.
class Edit_State_Double : public ZQ_Root {
  ZQ_DECLARE_CLASS(Edit_State_Double)
 public:
  // Each field starts at a value the tests can tell from a call's effect, and the tests read and
  // write the fields directly, past the named methods the controller has to use.
  uint32_t crosshair_type = 0;
  double factor = 1.0;
  // Factors in order of arrival: back() gives the latest one, and the size shows whether any call
  // came at all, which a repeated factor would not show by its value.
  std::vector<double> applied;
  // Indexes as they arrive. They are signed because the controller sends -1 when it has no deep
  // layer selected.
  std::vector<int32_t> highlighted;
  std::vector<KOT_Point> centres;
  uint32_t export_type = 0;
  uint32_t magnification_enabled = 1;

  void set_crosshair(uint32_t value) { crosshair_type = value; }
  uint32_t get_crosshair() { return crosshair_type; }
  double get_factor() { return factor; }
  uint32_t get_enabled() { return magnification_enabled; }
  // Stores the factor as well as logging it, so the next get_factor() answers with it. The
  // re-apply test for menu item 0 depends on this. The second argument, the remember: part of the
  // name, is ignored.
  uint8_t set_magnification(double value, uint8_t) {
    applied.push_back(value);
    factor = value;
    return 1;
  }
  void highlight(int32_t index) { highlighted.push_back(index); }
  void centre_on(KOT_Point point) { centres.push_back(point); }
  uint32_t get_export_type() { return export_type; }
  void set_export_type(uint32_t value) { export_type = value; }
};
// The controller reaches this double by name, so each string must match the sent name exactly,
// with one colon per argument: HK_set_magnification:remember: has two colons and takes two
// arguments. The compiler can't catch a misspelt name, since it is only a string.
static const ZQ_Method_Entry edit_state_methods[] = {
    ZQ_METHOD("set_HK_crosshair_type:", &Edit_State_Double::set_crosshair),
    ZQ_METHOD("get_HK_crosshair_type", &Edit_State_Double::get_crosshair),
    ZQ_METHOD("get_HK_magnification_factor", &Edit_State_Double::get_factor),
    ZQ_METHOD("get_HK_magnification_is_enabled", &Edit_State_Double::get_enabled),
    ZQ_METHOD("HK_set_magnification:remember:", &Edit_State_Double::set_magnification),
    ZQ_METHOD("HK_highlight_child_at_index:", &Edit_State_Double::highlight),
    ZQ_METHOD("KOT_center_on_point:", &Edit_State_Double::centre_on),
    ZQ_METHOD("get_KOT_copy_service_export_type", &Edit_State_Double::get_export_type),
    ZQ_METHOD("set_KOT_copy_service_export_type:", &Edit_State_Double::set_export_type),
};
// Takes the table above as the class's own methods. Doubles that only override virtual functions
// pass an empty list here.
ZQ_DEFINE_CLASS(Edit_State_Double, ZQ_Root, edit_state_methods, {})

// A navigator, selector or status bar panel.
class Panel_Double : public ZQ_Root, public HK_Document_Panel_Interface {
 public:
  // Panels start out showing. A test that needs a hidden one must set this to 0 itself before it
  // calls the controller.
  uint8_t showing = 1;
  // Call counters that are not reset, so a test that calls the controller twice must compare
  // against the running total.
  int cleared = 0, connected = 0, themed = 0, updated = 0;
  // Not owned: the test keeps the master alive and compares it by address only.
  ZQ_Root *master = nullptr;
  uint8_t get_HK_is_showing() override { return showing; }
  void set_HK_is_showing(uint8_t value) override { showing = value; }
  void HK_clear_bounds() override { ++cleared; }
  void set_HK_view_master(ZQ_Root *value) override { master = value; }
  void KOTN_connect_controls() override { ++connected; }
  void KOT_broadcast_interface_theme() override { ++themed; }
  void KOTN_update_status() override { ++updated; }
  uint32_t HKFN_tool_availability() override { return 0; }
};

// A view that keeps the background it is given.
class Painted_View : public KOI_View {
  ZQ_DECLARE_CLASS(Painted_View)
 public:
  ZQ_Ref<ZQ_Root> background;
  // A ZQ_Ref built from a raw pointer takes over a reference instead of adding one. The colour
  // still belongs to the caller, so it is retained first; without that, the reference dropped by
  // background would be the caller's. The colour must not be null.
  void KOI_update_background_color(ZQ_Root *colour) override {
    colour->KOF_retain();
    background = ZQ_Ref<ZQ_Root>(colour);
  }
};
ZQ_DEFINE_CLASS(Painted_View, KOI_View, {}, {})

class Test_UI : public HKFN_Graphic_Document_UI {
  ZQ_DECLARE_CLASS(Test_UI)
 public:
  Edit_State_Double *state = nullptr;  // not owned: stands for every part
  HK_Graphic_List *children = nullptr;  // not owned
  // Switches a test turns off to take the graph or the magnifier away in the middle of a run,
  // without building another controller.
  bool has_graph = true, has_magnifier = true;
  uint32_t theme = 0;
  // The page layer, root edit part, graph, graph edit and magnifier are one and the same double,
  // so whichever of them the controller addresses, the call ends up in one set of fields.
  ZQ_Root *get_HKFN_page_layer() override { return state; }
  ZQ_Root *get_HKFN_root_edit_part() override { return state; }
  HK_Graphic_List *get_HKFN_root_graphic_list() override { return children; }
  // has_graph governs both the graph and its edit part, so the two come and go together as far as
  // the controller can see.
  ZQ_Root *get_HKFN_enclosing_graph() override { return has_graph ? state : nullptr; }
  ZQ_Root *get_HKFN_enclosing_graph_edit() override { return has_graph ? state : nullptr; }
  // Null whatever has_graph says, so the tests on this double also run the controller's paths with
  // a graph that has no draw part.
  ZQ_Root *get_HKFN_enclosing_graph_draw() override { return nullptr; }
  ZQ_Root *get_HKFN_graph_magnifier() override { return has_magnifier ? state : nullptr; }
  uint32_t get_HKFN_interface_theme_type() override { return theme; }
};
ZQ_DEFINE_CLASS(Test_UI, HKFN_Graphic_Document_UI, {}, {})

template <class T>
ZQ_Ref<T> made(ZQ_Root *object) {
  // Takes over the reference that new and the initialiser return, so the caller must not release
  // it as well. The cast is unchecked: T has to be the class that was really created.
  return ZQ_Ref<T>(static_cast<T *>(object));
}

// Members are built from the top down and released from the bottom up. The facility scope
// therefore stands before any toolkit object is made and goes last, and the state and the controls
// are declared so that they are ready when the constructor body hands them to the controller.
struct Controller_Fixture {
  Shared_Facility_Scope scope;
  ZQ_Ref<Edit_State_Double> state = made<Edit_State_Double>((new Edit_State_Double)->KOF_init());
  ZQ_Ref<Test_UI> ui = made<Test_UI>((new Test_UI)->KOF_init());
  ZQ_Ref<KOI_Button> b1 = made<KOI_Button>((new KOI_Button)->KOF_init());
  ZQ_Ref<KOI_Button> b2 = made<KOI_Button>((new KOI_Button)->KOF_init());
  ZQ_Ref<KOI_Button> b3 = made<KOI_Button>((new KOI_Button)->KOF_init());
  ZQ_Ref<KOI_Pop_Up_Button> magnify = made<KOI_Pop_Up_Button>((new KOI_Pop_Up_Button)->KOF_init());
  ZQ_Ref<KOI_Pop_Up_Button> export_type = made<KOI_Pop_Up_Button>((new KOI_Pop_Up_Button)->KOF_init());
  ZQ_Ref<KOT_Native_Slider> slider = made<KOT_Native_Slider>((new KOT_Native_Slider)->KOF_init());
  ZQ_Ref<KOT_Stepper_View> stepper = made<KOT_Stepper_View>((new KOT_Stepper_View)->KOF_init());
  ZQ_Ref<KOI_Text_Field> index_field = made<KOI_Text_Field>((new KOI_Text_Field)->KOF_init());
  ZQ_Ref<HK_Graphic_List> list = made<HK_Graphic_List>((new HK_Graphic_List)->KOF_init());
  // Keeps the references to the list's items, so a test can compare the controller's selected
  // graphic with children[i] by address.
  std::vector<ZQ_Ref<ZQ_Root>> children;

  Controller_Fixture() {
    ui->state = state.get();
    ui->children = list.get();
    ui->set_HKFN_crosshair_type_1_button(b1.get());
    ui->set_HKFN_crosshair_type_2_button(b2.get());
    ui->set_HKFN_crosshair_type_3_button(b3.get());
    // The magnification menu needs indexes 0 to 11, since the tests select item 11. The export
    // menu gets the first four only, indexes 0 to 3, which stand for export types 1 to 4.
    for (int i = 0; i < 12; ++i) {
      ZQ_Ref<KOF_String> title(KOF_new_string(("item " + std::to_string(i)).c_str()));
      magnify->KOI_append_item_with_title_string(title.get());
      if (i < 4) export_type->KOI_append_item_with_title_string(title.get());
    }
    ui->set_HKFN_magnify_PUB(magnify.get());
    ui->set_HKFN_copy_service_export_type_PUB(export_type.get());
  }
  // Replaces the list's content with count new objects. Removal takes index 0 until the list is
  // empty, and insertion at i appends, so children[i] and list index i name the same object. The
  // controller is not told: a test must call HKFN_refresh_deep_layer_controls() afterwards for the
  // controls to follow.
  void set_children(uint32_t count) {
    children.clear();
    while (list->get_HK_graphic_count() > 0) list->HK_remove_graphic_at_index(0);
    for (uint32_t i = 0; i < count; ++i) {
      children.emplace_back((new ZQ_Root)->KOF_init());
      list->HK_insert_graphic_at_index(children.back().get(), i);
    }
  }
  // Kept out of the constructor, so that the other tests run with no deep-layer controls
  // connected. Call it before the first refresh that is to fill them.
  void use_deep_layer_controls() {
    ui->set_HKFN_deep_layer_slider(slider.get());
    ui->set_HKFN_deep_layer_stepper(stepper.get());
    ui->set_HKFN_deep_layer_index_field(index_field.get());
  }
  // Gives an empty string when the field has no text. Each character is narrowed to char, which is
  // enough for the digits and the word None that are expected here.
  std::string index_text() {
    KOF_Widestring *text = index_field->KOI_widestring_value();
    std::string out;
    for (uint32_t i = 0; text && i < text->length; ++i) out += char(text->characters[i]);
    return out;
  }
};

TEST(DocumentWindowController, CrosshairButtonsGiveTypesAndRefreshShowsThem) {
  Controller_Fixture f;
  struct Case { uint8_t b1, b2, b3; uint32_t type; uint8_t shown1, shown2, shown3; };
  // Columns are the three buttons as pressed, the type they give, and the buttons as shown after a
  // refresh. The way back is not a mirror of the way in: buttons 1 and 3 give type 3, which is
  // shown as button 3 alone, and all three pressed give type 4, shown as 2 and 3. Button 2 alone
  // gives type 0, so the refresh puts it out again.
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 1, 1, 0, 0}, {1, 1, 0, 2, 1, 1, 0},
      {1, 0, 1, 3, 0, 0, 1}, {0, 1, 0, 0, 0, 0, 0}, {0, 1, 1, 4, 0, 1, 1}, {1, 1, 1, 4, 0, 1, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.b1) << int(c.b2) << int(c.b3));
    // All three states are set in each round, because the refresh in the round before has
    // rewritten them.
    f.b1->set_KOI_state(c.b1);
    f.b2->set_KOI_state(c.b2);
    f.b3->set_KOI_state(c.b3);
    // The type comes from the three buttons together, not from the sender alone: button 1 is the
    // sender throughout, even in the rows where its state is 0.
    f.ui->HKFN_crosshair_changed(f.b1.get());
    EXPECT_EQ(f.state->crosshair_type, c.type);
    f.ui->HKFN_refresh_view_controls();
    EXPECT_EQ(f.b1->get_KOI_state(), c.shown1);
    EXPECT_EQ(f.b2->get_KOI_state(), c.shown2);
    EXPECT_EQ(f.b3->get_KOI_state(), c.shown3);
  }
  // Without an enclosing graph nothing changes.
  f.ui->has_graph = false;
  // 7 is none of the types in the table, so any write by the controller would show. Button 1 is
  // pressed as well, which with a graph would give type 1.
  f.state->crosshair_type = 7;
  f.b1->set_KOI_state(1);
  f.ui->HKFN_crosshair_changed(f.b1.get());
  EXPECT_EQ(f.state->crosshair_type, 7u);
}

TEST(DocumentWindowController, MagnificationItemsApplyTheirFactors) {
  Controller_Fixture f;
  // A factor that no other row of the table applies, so the 1.75 expected for item 0 can only have
  // been read from the current state.
  f.state->factor = 1.75;
  struct Case { uint32_t item; double applied; const char *title; };
  // The order of the rows matters. Item 0 comes first, while 1.75 is still current, and item 2
  // comes last, leaving 0.5 for the re-apply check after the loop. Item 11 does not continue the
  // rise of the factors: after 10.0 for item 10 it applies 1.0, as item 4 does.
  const Case cases[] = {
      {0, 1.75, "175%"}, {1, 0.25, "25%"}, {4, 1.0, "100%"}, {6, 2.0, "200%"},
      {10, 10.0, "1000%"}, {11, 1.0, "100%"}, {2, 0.5, "50%"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.item);
    f.magnify->KOI_select_item_at_index(c.item);
    f.ui->HKFN_magnify_selected(f.magnify.get());
    ASSERT_FALSE(f.state->applied.empty());
    EXPECT_DOUBLE_EQ(f.state->applied.back(), c.applied);
    // The selection falls back to item 0 each time, and that item's title is rewritten as the
    // current factor in percent: choosing item 1 applies 0.25 and leaves the menu reading 25%.
    EXPECT_EQ(f.magnify->KOI_index_of_selected_item(), 0u);
    KOF_Widestring *title = f.magnify->KOI_item_at_index(0)->get_KOI_title();
    std::string shown;
    for (uint32_t i = 0; title && i < title->length; ++i) shown += char(title->characters[i]);
    EXPECT_EQ(shown, c.title);
  }
  // One centring for each selection: seven rows, seven points. The points themselves are not
  // compared.
  EXPECT_EQ(f.state->centres.size(), std::size(cases));
  // Item 0 re-applies the factor now current.
  f.magnify->KOI_select_item_at_index(0);
  f.ui->HKFN_magnify_selected(f.magnify.get());
  // 0.5 was left by item 2, the last row of the table.
  EXPECT_DOUBLE_EQ(f.state->applied.back(), 0.5);
  // Without a magnifier nothing is applied.
  const size_t before = f.state->applied.size();
  f.ui->has_magnifier = false;
  f.ui->HKFN_magnify_selected(f.magnify.get());
  EXPECT_EQ(f.state->applied.size(), before);
}

TEST(DocumentWindowController, CopyServiceExportTypeFollowsThePageLayer) {
  // A fresh fixture for each type, since the selection made at the end of a round changes the
  // stored type.
  for (uint32_t type : {0u, 1u, 3u}) {
    SCOPED_TRACE(type);
    Controller_Fixture f;
    f.state->export_type = type;
    f.ui->KOTN_connect_controls();
    // Types count from 1 and menu indexes from 0, so type 3 selects index 2. Type 0 has no item of
    // its own: the menu is disabled and rests on index 0.
    EXPECT_EQ(f.export_type->get_KOI_is_enabled(), type != 0 ? 1 : 0);
    EXPECT_EQ(f.export_type->KOI_index_of_selected_item(), type == 0 ? 0u : type - 1);
    f.export_type->KOI_select_item_at_index(2);
    // The handler is called directly, so it runs for type 0 too, where the menu is disabled. Index
    // 2 becomes type 3.
    f.ui->HKFN_copy_service_export_type_selected(f.export_type.get());
    EXPECT_EQ(f.state->export_type, 3u);
  }
}

// The page layer's own copy export type answers under the controller's
// names.
class Page_Layer_UI : public Test_UI {
 public:
  // Not owned. Only the page layer is replaced here; the inherited getters still answer with state
  // and children, which stay null unless a test sets them.
  ZQ_Root *page = nullptr;
  ZQ_Root *get_HKFN_page_layer() override { return page; }
};

TEST(DocumentWindowController, ExportTypeReachesTheRealPageLayer) {
  Controller_Fixture f;
  ZQ_Ref<KOT_Page_Layer> page(static_cast<KOT_Page_Layer *>((new KOT_Page_Layer)->KOF_init()));
  page->set_KOT_copy_export_type(2);
  // A second controller beside the fixture's, which lends only its export menu. With no state set,
  // this one finds no graph, edit part or magnifier, and connecting its controls has to cope with
  // that.
  ZQ_Ref<Page_Layer_UI> ui(static_cast<Page_Layer_UI *>((new Page_Layer_UI)->KOF_init()));
  ui->page = page.get();
  ui->set_HKFN_copy_service_export_type_PUB(f.export_type.get());
  ui->KOTN_connect_controls();
  // Type 2 on the real page layer reads as index 1, and on the way back index 3 is stored as type
  // 4. The page layer is set and read under its own name, copy_export_type, while the controller
  // uses the copy_service name, so both must reach one value.
  EXPECT_EQ(f.export_type->KOI_index_of_selected_item(), 1u);
  f.export_type->KOI_select_item_at_index(3);
  ui->HKFN_copy_service_export_type_selected(f.export_type.get());
  EXPECT_EQ(page->get_KOT_copy_export_type(), 4u);
}

TEST(DocumentWindowController, DeepLayerIndexTextsAndValues) {
  struct Text_Case { const char *text; uint32_t count, index; };
  // Text counts children from 1 and the result counts from 0, so "3" gives 2. Numbers out of range
  // are held to the ends: "0" and "-3" give 0, and "99" of 5 gives 4. A word starting with n, in
  // either case, means no layer, and so does any number when there are no children, as "2" of 0
  // shows.
  const Text_Case texts[] = {
      {"None", 5, HKFN_NO_DEEP_LAYER}, {"n", 5, HKFN_NO_DEEP_LAYER}, {"Nothing", 5, HKFN_NO_DEEP_LAYER},
      {"0", 5, 0}, {"-3", 5, 0}, {"1", 5, 0}, {"5", 5, 4}, {"99", 5, 4}, {"3", 5, 2}, {"2", 0, HKFN_NO_DEEP_LAYER},
  };
  for (const Text_Case &c : texts) {
    SCOPED_TRACE(c.text);
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(c.text));
    EXPECT_EQ(HKFN_Graphic_Document_UI::HKFN_deep_layer_index_for_text_count(text.get(), c.count), c.index);
  }
  // Values, unlike text, count from 0, and the value equal to the count is the place for no layer.
  // Fractions are cut off, not rounded: 2.7 gives 2.
  EXPECT_EQ(HKFN_Graphic_Document_UI::HKFN_deep_layer_index_for_value_count(5, 5), HKFN_NO_DEEP_LAYER);
  EXPECT_EQ(HKFN_Graphic_Document_UI::HKFN_deep_layer_index_for_value_count(2.7, 5), 2u);
  EXPECT_EQ(HKFN_Graphic_Document_UI::HKFN_deep_layer_index_for_value_count(0, 5), 0u);
}

TEST(DocumentWindowController, DeepLayerControlsSelectAndClearChildren) {
  Controller_Fixture f;
  f.use_deep_layer_controls();
  f.set_children(5);
  f.ui->HKFN_refresh_deep_layer_controls();
  // Five children need six stops: 0 to 4 for the children and 5 for none.
  EXPECT_EQ(f.slider->get_KOI_tick_mark_count(), 6u);
  EXPECT_EQ(f.ui->get_HKFN_deep_layer_index(), HKFN_NO_DEEP_LAYER);
  EXPECT_EQ(f.index_text(), "None");
  // The index field: 99 of 5 selects the last child, "None" none.
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8("99"));
  f.index_field->KOI_update_to_widestring_value(text.get());
  // Setting a control's value in code is followed by a direct call of the handler, with that
  // control as the sender. The handler takes the new index from the sender and then brings the
  // other controls into line, which is why the field's text is read after the slider has moved.
  f.ui->HKFN_deep_layer_index_changed(f.index_field.get());
  EXPECT_EQ(f.ui->get_HKFN_deep_layer_index(), 4u);
  EXPECT_EQ(f.ui->get_HKFN_deep_layer_graphic(), f.children[4].get());
  // The field shows the clamped choice in place of the typed 99: index 4 reads as 5, because the
  // text counts from 1.
  EXPECT_EQ(f.index_text(), "5");
  EXPECT_EQ(f.state->highlighted.back(), 4);
  // The slider at the child count selects none.
  f.slider->KOI_update_to_double_value(5);
  f.ui->HKFN_deep_layer_index_changed(f.slider.get());
  EXPECT_EQ(f.ui->get_HKFN_deep_layer_index(), HKFN_NO_DEEP_LAYER);
  EXPECT_EQ(f.ui->get_HKFN_deep_layer_graphic(), nullptr);
  EXPECT_EQ(f.index_text(), "None");
  // No selection is sent on as -1, not as HKFN_NO_DEEP_LAYER. The log is not emptied between
  // steps, so back() is what tells this call from the earlier 4.
  EXPECT_EQ(f.state->highlighted.back(), -1);
  // The stepper at 1 selects the second child.
  f.stepper->set_KOI_maximum_value(5);
  // A stepper value is an index from 0, so 1 is the second child; the text "1" in the field would
  // be the first.
  f.stepper->KOI_update_to_double_value(1);
  f.ui->HKFN_deep_layer_index_changed(f.stepper.get());
  EXPECT_EQ(f.ui->get_HKFN_deep_layer_index(), 1u);
  // The children go: none, the controls disabled.
  f.set_children(0);
  f.ui->HKFN_refresh_deep_layer_controls();
  EXPECT_EQ(f.ui->get_HKFN_deep_layer_index(), HKFN_NO_DEEP_LAYER);
  // The one remaining stop is the place for none.
  EXPECT_EQ(f.slider->get_KOI_tick_mark_count(), 1u);
  EXPECT_EQ(f.slider->get_KOI_is_enabled(), 0);
  EXPECT_EQ(f.index_field->get_KOI_is_enabled(), 0);
  // A root layer with 100 children: no tick marks.
  f.set_children(100);
  f.ui->HKFN_refresh_deep_layer_controls();
  // 100 children would need 101 stops, and the marks are dropped altogether. 99 children need
  // exactly 100 and still get them, so these two counts pin down the limit from both sides.
  EXPECT_EQ(f.slider->get_KOI_tick_mark_count(), 0u);
  f.set_children(99);
  f.ui->HKFN_refresh_deep_layer_controls();
  EXPECT_EQ(f.slider->get_KOI_tick_mark_count(), 100u);
  f.set_children(0);
}

TEST(DocumentWindowController, WindowWithoutStatusBarClearsAShowingNavigator) {
  Controller_Fixture f;
  ZQ_Ref<Panel_Double> navigator((new Panel_Double));
  // A plain object will do as the page view, because this test only looks at its address when it
  // arrives as the navigator's master.
  ZQ_Ref<ZQ_Root> page_view((new ZQ_Root)->KOF_init());
  f.ui->set_KOTN_page_view(page_view.get());
  f.ui->set_HKFN_graphic_navigator(navigator.get());
  f.ui->KOTN_connect_controls();
  EXPECT_EQ(navigator->cleared, 1);
  EXPECT_EQ(navigator->master, page_view.get());
  // A hidden navigator is left alone; a status bar connects instead.
  ZQ_Ref<Panel_Double> bar((new Panel_Double));
  navigator->showing = 0;
  f.ui->set_HKFN_status_bar(bar.get());
  // The same controller is connected a second time, so cleared must stay at the 1 left by the
  // first pass, while connected on the new status bar goes from 0 to 1.
  f.ui->KOTN_connect_controls();
  EXPECT_EQ(navigator->cleared, 1);
  EXPECT_EQ(bar->connected, 1);
  // The panels are locals declared after the fixture and so are released before it. Detaching them
  // first leaves the controller with no pointer to a panel that has gone.
  f.ui->set_HKFN_status_bar(nullptr);
  f.ui->set_HKFN_graphic_navigator(nullptr);
}

// The refresh a document sends after a change, sent by name as the document
// and its manager send it: the page view is marked for drawing, a showing
// navigator is laid out again (a hidden one is left alone), the selector
// redraws its cells and the status bar is brought up to date.
TEST(DocumentWindowController, RefreshingTheControlsRefreshesThePageViewAndThePanels) {
  for (uint8_t navigator_showing : {1, 0}) {
    SCOPED_TRACE(int(navigator_showing));
    Controller_Fixture f;
    ZQ_Ref<Panel_Double> navigator((new Panel_Double)), selector((new Panel_Double)), bar((new Panel_Double));
    navigator->showing = navigator_showing;
    ZQ_Ref<KOI_View> page_view(made<KOI_View>((new KOI_View)->KOF_init()));
    // Put to 0 first, so that the 1 read below can only come from the refresh.
    page_view->set_KOI_does_need_displayed(0);
    f.ui->set_KOTN_page_view(page_view.get());
    f.ui->set_HKFN_graphic_navigator(navigator.get());
    f.ui->set_HKFN_graphic_selector(selector.get());
    f.ui->set_HKFN_status_bar(bar.get());
    // An assertion, not an expectation, so that a missing name ends the test here and the message
    // is not sent to an object that doesn't answer it.
    ASSERT_TRUE(f.ui->KOF_responds_to_selector(KOF_selector_from_name("KOTN_refresh_controls")));
    f.ui->KOF_perform_selector(KOF_selector_from_name("KOTN_refresh_controls"));
    EXPECT_EQ(page_view->get_KOI_does_need_displayed(), 1);
    // The same call, HK_clear_bounds(), stands for the navigator's new layout and the selector's
    // redraw. Only the navigator's depends on the round: the selector is cleared once in both.
    EXPECT_EQ(navigator->cleared, navigator_showing ? 1 : 0);
    EXPECT_EQ(selector->cleared, 1);
    EXPECT_EQ(bar->updated, 1);
    // The page view and the panels are released before the fixture, so they are taken out of the
    // controller while they still exist.
    f.ui->set_KOTN_page_view(nullptr);
    f.ui->set_HKFN_status_bar(nullptr);
    f.ui->set_HKFN_graphic_selector(nullptr);
    f.ui->set_HKFN_graphic_navigator(nullptr);
  }
}

TEST(DocumentWindowController, ThemePaintsWindowAndCentreView) {
  // Theme 4 is painted black. Themes 0 and 1 share one light colour, so both are run to show that
  // 4 is the special case and not 0.
  for (uint32_t theme : {4u, 0u, 1u}) {
    SCOPED_TRACE(theme);
    Controller_Fixture f;
    f.ui->theme = theme;
    // The window keeps itself until it is closed.
    auto *window = static_cast<KOI_Window *>((new KOT_Platform_Window)->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
        {{0, 0}, {100, 100}}, 15, 0, 1));
    ZQ_Ref<Painted_View> centre(static_cast<Painted_View *>((new Painted_View)->KOF_init()));
    ZQ_Ref<Panel_Double> selector((new Panel_Double));
    f.ui->set_KOTN_window(window);
    f.ui->set_HKFN_center_view(centre.get());
    f.ui->set_HKFN_graphic_selector(selector.get());
    // One broadcast does three things: it colours the window, colours the centre view and passes
    // the theme on to the selector.
    f.ui->KOT_broadcast_interface_theme();
    auto *painted = dynamic_cast<KOT_Color_Value *>(centre->background.get());
    ASSERT_NE(painted, nullptr);
    KOT_Color_Value *window_colour = window->get_KOI_background_color();
    ASSERT_NE(window_colour, nullptr);
    // The light colour is given as 8-bit parts over 255, for example 224 / 255 = 0.878 for red.
    // The same three figures are checked for the window and the view, so the two can't drift apart
    // unnoticed.
    const float red = theme == 4 ? 0.0f : 224 / 255.0f, green = theme == 4 ? 0.0f : 228 / 255.0f,
                blue = theme == 4 ? 0.0f : 234 / 255.0f;
    for (KOT_Color_Value *colour : {painted, window_colour}) {
      EXPECT_FLOAT_EQ(colour->get_KOT_red(), red);
      EXPECT_FLOAT_EQ(colour->get_KOT_green(), green);
      EXPECT_FLOAT_EQ(colour->get_KOT_blue(), blue);
    }
    EXPECT_EQ(selector->themed, 1);
    f.ui->set_HKFN_graphic_selector(nullptr);
    window->KOI_close();
  }
}

// The later inspector window: it gives a view of its own.
class Inspector_Window_Double : public KOT_Inspector_Controller {
  ZQ_DECLARE_CLASS(Inspector_Window_Double)
 public:
  // Shared by all instances and counted in the initialiser, not the constructor. It keeps its
  // value from one test to the next, so it must be reset before use.
  static inline int made = 0;
  // Not owned: they record what the controller passed, for comparison by address.
  ZQ_Root *switch_view = nullptr, *document = nullptr, *holder = nullptr;
  uint32_t kind = 0;
  ZQ_Ref<KOI_View> view{static_cast<KOI_View *>((new KOI_View)->KOF_init())};
  // The base initialiser runs first, so the controller part is set up before the arguments are
  // recorded. It must return this object, since the caller goes on with the result.
  KOT_Inspector_Controller *KOT_init_with_switch_view_document(ZQ_Root *place, ZQ_Root *owner) override {
    KOT_Inspector_Controller::KOT_init_with_switch_view_document(place, owner);
    ++made;
    switch_view = place;
    document = owner;
    return this;
  }
  uint8_t KOT_load_inspector_kind_holder(uint32_t value, ZQ_Root *by) override {
    kind = value;
    holder = by;
    return 1;
  }
  ZQ_Root *get_KOT_inspector_view() override { return view.get(); }
};
ZQ_DEFINE_CLASS(Inspector_Window_Double, KOT_Inspector_Controller, {}, {})

TEST(DocumentWindowController, InspectorTakesThePlaceholdersPlace) {
  Shared_Facility_Scope scope;
  ZQ_Ref<KOT_Document> document((new KOT_Document)->KOF_init());
  // The real controller class, started with a document. The inspector ends up in a field of that
  // document, so plain KOF_init() would leave nothing to check it on.
  ZQ_Ref<HKFN_Graphic_Document_UI> ui(
      static_cast<HKFN_Graphic_Document_UI *>((new HKFN_Graphic_Document_UI)->KOT_init_with_document(document.get())));
  ASSERT_NE(ui->get_HKFN_deep_layer_image(), nullptr);
  ZQ_Ref<KOI_View> area(static_cast<KOI_View *>((new KOI_View)->KOI_init_with_frame({{0, 0}, {400, 300}})));
  // The second pair is read back below as the frame's maximum, not as a size: the placeholder runs
  // from 80 to 400 across and from 35 to 300 up.
  auto *placeholder = static_cast<KOI_View *>((new KOI_View)->KOI_init_with_frame({{80, 35}, {400, 300}}));
  placeholder->set_KOI_auto_resizing_mask(17);
  area->KOI_add_subview(placeholder);
  // From here the parent view alone keeps the placeholder alive. Once the inspector's view has
  // replaced it the pointer may be stale, so later lines compare it only as an address.
  placeholder->KOF_release();
  ui->set_KOTN_document_inspector_switch_view(placeholder);
  // A class-wide setting, so it has to be in place before the controls are connected. It is reset
  // straight after that call and ahead of the first assertion, so a failure can't leave the double
  // in force for later tests.
  HKFN_Graphic_Document_UI::HK_set_inspector_window_class(Inspector_Window_Double::KOF_class_record());
  Inspector_Window_Double::made = 0;
  ui->KOTN_connect_controls();
  HKFN_Graphic_Document_UI::HK_set_inspector_window_class(nullptr);
  ASSERT_EQ(Inspector_Window_Double::made, 1);
  // The inspector is found through the document, which holds it, not through the controller that
  // made it.
  auto *inspector = dynamic_cast<Inspector_Window_Double *>(document->get_KOTN_inspector_controller_field());
  ASSERT_NE(inspector, nullptr);
  EXPECT_EQ(inspector->switch_view, placeholder);
  EXPECT_EQ(inspector->document, document.get());
  EXPECT_EQ(inspector->kind, 1u);
  EXPECT_EQ(inspector->holder, document.get());
  // Still one subview: the inspector's view is put in and the placeholder taken out, not covered.
  // The new view also takes over the placeholder's resizing mask, 17, and its frame, so the layout
  // stays as it was.
  ASSERT_EQ(area->KOI_subviews_count(), 1u);
  EXPECT_EQ(area->get_KOI_subviews()->elements[0], inspector->view.get());
  EXPECT_EQ(inspector->view->get_KOI_auto_resizing_mask(), 17u);
  EXPECT_EQ(inspector->view->get_KOI_frame().minimum.x, 80);
  EXPECT_EQ(inspector->view->get_KOI_frame().maximum.y, 300);
  // The teardown lets the document's inspector controller go.
  ui->KOT_refresh_for_selection();
  EXPECT_EQ(document->get_KOTN_inspector_controller_field(), nullptr);
}

TEST(DocumentWindowController, TheLayerEditPartAnswersTheControllersNames) {
  ZQ_Ref<HK_Layer_Edit> edit(static_cast<HK_Layer_Edit *>((new HK_Layer_Edit)->KOF_init()));
  // The doubles above answer whatever they list, so they can't show that the real class knows
  // these names. This check ties the strings to HK_Layer_Edit.
  for (const char *name : {"HK_highlight_child_at_index:", "get_HK_current_graph", "get_HK_enclosing_graph",
                           "get_HK_graph_magnifier", "HK_ensure_edit_helpers", "set_HK_interaction_mode:",
                           "get_HK_edit_commands"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(edit->KOF_responds_to_selector(KOF_selector_from_name(name)));
  }
  // Without children, highlighting any index clears the highlight.
  int32_t index = 3;
  // Arguments are passed as pointers to their values, so index has to live until the call returns.
  // In "vi" the v is the empty result, hence the null result pointer, and the i is the signed
  // index.
  void *args[] = {&index};
  EXPECT_TRUE(edit->KOF_perform_selector_with_arguments(KOF_selector_from_name("HK_highlight_child_at_index:"), "vi",
                                                        args, nullptr));
  EXPECT_EQ(edit->get_HK_emphasized_graphic(), nullptr);
}

// The manager's shared navigator, following a view master.
class Shared_Navigator : public ZQ_Root, public HK_Document_Panel_Interface {
  ZQ_DECLARE_CLASS(Shared_Navigator)
 public:
  ZQ_Root *followed = nullptr;
  uint32_t state = 0;
  // shown starts at -1 so that a call with 0, which hides the panel, can be told from no call at
  // all.
  int cleared = 0, shown = -1;
  ZQ_Root *get_followed() { return followed; }
  void set_HK_panel_state(uint32_t value) override { state = value; }
  void HK_clear_bounds() override { ++cleared; }
  void HKFN_show_panel(uint8_t show) override { shown = show; }
};
// Only the question of whom the navigator follows is asked by name; the panel calls arrive through
// the interface's virtual functions.
static const ZQ_Method_Entry shared_navigator_methods[] = {
    ZQ_METHOD("get_HK_view_master", &Shared_Navigator::get_followed),
};
ZQ_DEFINE_CLASS(Shared_Navigator, ZQ_Root, shared_navigator_methods, {})

class Navigator_Manager : public KOT_Document_Manager_Interface {
  ZQ_DECLARE_CLASS(Navigator_Manager)
 public:
  ZQ_Ref<Shared_Navigator> navigator{static_cast<Shared_Navigator *>((new Shared_Navigator)->KOF_init())};
  ZQ_Root *get_navigator() { return navigator.get(); }
};
static const ZQ_Method_Entry navigator_manager_methods[] = {
    ZQ_METHOD("get_HK_shared_navigator", &Navigator_Manager::get_navigator),
};
ZQ_DEFINE_CLASS(Navigator_Manager, KOT_Document_Manager_Interface, navigator_manager_methods, {})

TEST(DocumentWindowController, TeardownLetsTheSharedNavigatorOfThisPageGo) {
  Shared_Facility_Scope scope;
  ZQ_Ref<Navigator_Manager> manager(static_cast<Navigator_Manager *>((new Navigator_Manager)->KOF_init()));
  ZQ_Ref<KOT_Document> document((new KOT_Document)->KOF_init());
  document->document_manager = manager.get();
  ZQ_Ref<ZQ_Root> page_view((new ZQ_Root)->KOF_init()), other((new ZQ_Root)->KOF_init());
  // The foreign page must come first. The navigator is shared by both rounds and its fields are
  // not reset, so the untouched values 0, 0 and -1 can only be expected before the round that
  // changes them.
  for (ZQ_Root *followed : {other.get(), page_view.get()}) {
    ZQ_Ref<HKFN_Graphic_Document_UI> ui(
        static_cast<HKFN_Graphic_Document_UI *>((new HKFN_Graphic_Document_UI)->KOT_init_with_document(document.get())));
    ui->set_KOTN_page_view(page_view.get());
    manager->navigator->followed = followed;
    ui->KOT_refresh_for_selection();
    // The controller lets the navigator go only when it follows this controller's own page view.
    // Then it gets panel state 5, has its bounds cleared once and is hidden; a navigator following
    // another page keeps its fields as they were.
    const bool ours = followed == page_view.get();
    EXPECT_EQ(manager->navigator->state, ours ? 5u : 0u);
    EXPECT_EQ(manager->navigator->cleared, ours ? 1 : 0);
    EXPECT_EQ(manager->navigator->shown, ours ? 0 : -1);
  }
  document->document_manager = nullptr;
}

}  // namespace document_window_controller_test

// The names the window controller and the canvas send to page layers,
// graph draw parts, layer edit parts, preview views, animation layers and
// event records are answered by those classes, and do what they say.
TEST(DocumentWindowController, TheNamesTheControllerSendsAreAnsweredAndAct) {
  // Pairs a class record with a name, so the check needs no instance. These calls are bound by
  // string at run time: renaming a method on one side still compiles, and this table is what would
  // show it.
  struct Case {
    ZQ_Class *cls;
    const char *name;
  } cases[] = {
      {KOT_Page_Layer::KOF_class_record(), "get_KOT_copy_service_export_type"},
      {KOT_Page_Layer::KOF_class_record(), "set_KOT_copy_service_export_type:"},
      {HK_Graph_Draw::KOF_class_record(), "get_HK_does_draw_grid"},
      {HK_Graph_Draw::KOF_class_record(), "set_HK_does_draw_grid:"},
      {HK_Layer_Edit::KOF_class_record(), "HK_highlight_child_at_index:"},
      {KOT_Image_Drawing_View::KOF_class_record(), "set_KOT_does_draw_from_source:"},
      {KOT_Image_Drawing_View::KOF_class_record(), "set_KOT_drawing_source:"},
      {KOT_Animation_Layer::KOF_class_record(), "set_KOT_animation_mode:"},
      {KOT_Display_Layer::KOF_class_record(), "HK_refresh_from_source"},
      {HK_Graphic_View::KOF_class_record(), "KOT_does_hit_event:"},
      {KOT_Event_Record::KOF_class_record(), "KOT_init_event_record:flags:characters:plain_characters:key_code:repeat:"},
      {KOT_Document_Manager::KOF_class_record(), "get_KOTN_mini_window_image"},
      {HK_Graphic_Document::KOF_class_record(), "KOTN_refresh_after_change"},
  };
  for (const Case &k : cases)
    EXPECT_TRUE(k.cls->KOF_instances_respond_to_selector(KOF_selector_from_name(k.name))) << k.name;

  ZQ_Ref<KOT_Page_Layer> page(static_cast<KOT_Page_Layer *>((new KOT_Page_Layer)->KOF_init()));
  uint32_t type = 3;
  void *type_args[] = {&type};
  // "vI" stands for an unsigned argument, in contrast to the signed "vi" used for the highlight
  // index. The call goes in under the controller's name and is read back under the page layer's
  // own.
  EXPECT_TRUE(page->KOF_perform_selector_with_arguments(KOF_selector_from_name("set_KOT_copy_service_export_type:"),
                                                        "vI", type_args, nullptr));
  EXPECT_EQ(page->get_KOT_copy_export_type(), 3u);

  ZQ_Ref<HK_Graph_Draw> draw(static_cast<HK_Graph_Draw *>((new HK_Graph_Draw)->KOF_init()));
  // Two pairs of names for one setting. Each is written through one name and read through the
  // other, 0 one way and 1 the other, so a pair with storage of its own would fail.
  draw->set_HK_does_draw_grid(0);
  EXPECT_EQ(draw->get_HK_draws_grids(), 0);
  draw->set_HK_draws_grids(1);
  EXPECT_EQ(draw->get_HK_does_draw_grid(), 1);

  // The character goes in as a single value and comes out as a string of length 1, while the type,
  // flags and key code are kept as given. The assertions on the string come before its first
  // character is read.
  ZQ_Ref<KOT_Event_Record> key((new KOT_Event_Record)
                                   ->KOT_init_event_record_flags_characters_plain_characters_key_code_repeat(
                                       10, 1u << 20, 'c', 'c', 7, 0));
  EXPECT_EQ(key->type, 10u);
  EXPECT_EQ(key->modifier_flags, 1u << 20);
  EXPECT_EQ(key->key_code, 7u);
  ASSERT_NE(key->characters, nullptr);
  ASSERT_EQ(key->characters->length, 1u);
  EXPECT_EQ(key->characters->characters[0], uint32_t('c'));
}

// The graphic view's widget refreshes the graphic view inspector's editor
// when that class is there; without it (no editors loaded) it says nothing,
// where the base would report that its subclass must name the editor.
TEST(DocumentWindowController, TheViewWidgetUpdatesNoEditorQuietlyWithoutTheInspector) {
  // The quiet case exists only while this class is not registered. If the test program ever links
  // the editor in, the test stops here and doesn't pass for the wrong reason.
  ASSERT_EQ(KOF_class_from_name("HKE_Graphic_View_Editor"), nullptr);
  ZQ_Ref<HK_Graphic_View_Widget> widget(
      static_cast<HK_Graphic_View_Widget *>((new HK_Graphic_View_Widget)->KOT_init_with_master(nullptr)));
  ASSERT_NE(widget.get(), nullptr);
  // The run mode is global. It is saved here and put back after the loop, which holds only
  // expectations, so a failed check does not skip the restore.
  const int32_t saved_mode = KOT_run_mode();
  for (int32_t mode : {1, 2}) {
    KOT_set_run_mode(mode);
    // A new collector for each mode, so the count starts at 0 and covers this one update.
    Console_Reports reports;
    widget->KOT_update_editor();
    EXPECT_EQ(reports.count(), 0u) << mode;
  }
  KOT_set_run_mode(saved_mode);
  // The base class still asks its subclasses to name their editor.
  ZQ_Ref<KOT_View_Edit_Part> base(
      static_cast<KOT_View_Edit_Part *>((new KOT_View_Edit_Part)->KOT_init_with_master(nullptr)));
  // Made after the base object, so only what the update itself reports is counted. The single
  // report here also shows that the zeros above mean silence and not a collector that hears
  // nothing.
  Console_Reports reports;
  base->KOT_update_editor();
  EXPECT_EQ(reports.count(), 1u);
}
