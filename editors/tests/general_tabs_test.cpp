// The general tabs driven through their controls: the Effects tab's
// gradient, period, shadow and extrusion rules over one graphic and over a
// group's members; the Expert tab's drag items, reserved widget name and
// preferred class; the Dictionary tab's apply of typed dictionary text; the
// History tab's rows, recording switch, archive, trim and previews.
#include "editors/tests/hke_editor_test_support.h"
#include "editors/shapes/hke_dictionary_editor.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "editors/shapes/hke_parser_editor.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/canvas/hk_undo_manager.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/panels/hk_template_control_graphics.h"
#include "engine/kinds/hk_line.h"
#include "engine/kinds/hk_group.h"
#include "toolkit/kit/koi_text.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "editors/shapes/hke_effects_editor.h"
#include "editors/shapes/hke_expert_editor.h"
#include "editors/shapes/hke_history_editors.h"
#include "editors/shapes/hke_label_editor.h"
#include "editors/shapes/hke_network_editor.h"
#include "engine/canvas/hk_vertex_index_helper.h"
#include "engine/kinds/hk_label.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_color_well_behavior.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_slider_behavior.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_user_facilities.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_bytes_list.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "foundation/tests/support/zq_test_support.h"
#include "platform/images/zqp_images.h"
#include "toolkit/coding/kot_key_name_manager.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_color.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_part_interfaces.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cctype>
#include <string>
#include <utility>
#include <vector>


// Classes a preferred class name may name: counted whenever one is made.
static int hket_counted_objects = 0;
// A circle by inheritance, so it passes the Expert tab's check that a preferred class descends
// from the graphic's own class. The constructor counts, which lets a test tell a class that was
// merely looked up by name from one that was instantiated.
class HKET_Counted_Circle : public HK_Circle {
  ZQ_DECLARE_CLASS(HKET_Counted_Circle)
 public:
  HKET_Counted_Circle() { ++hket_counted_objects; }
};
ZQ_DEFINE_CLASS(HKET_Counted_Circle, HK_Circle, {}, {})
class HKET_Counted_Stranger : public ZQ_Root {
  // The counterpart that descends from ZQ_Root alone. Its name is known to the run time but it is
  // no graphic, so it reaches the refusal for a wrong ancestor and not the one for an unknown
  // name.
  ZQ_DECLARE_CLASS(HKET_Counted_Stranger)
 public:
  HKET_Counted_Stranger() { ++hket_counted_objects; }
};
ZQ_DEFINE_CLASS(HKET_Counted_Stranger, ZQ_Root, {}, {})

// The tabs with an alert panel of their own.
class HKET_Alerting_Expert_Editor : public HKE_Expert_Editor {
  ZQ_DECLARE_CLASS(HKET_Alerting_Expert_Editor)
 public:
  // The editor holds the alert for its whole life, so a test can read its title, message and
  // buttons after the handler has returned and then press a button itself.
  ZQ_Ref<KOT_Alert_Selector> alert{static_cast<KOT_Alert_Selector *>((new KOT_Alert_Selector)->KOF_init())};
  // Returns the same alert whichever variant or view is asked for. Strings from an earlier alert
  // could therefore still be there, so a test that raises several alerts prepares it again in
  // between.
  ZQ_Root *HKE_alert_selector_variant_for_view(uint32_t, ZQ_Root *) override { return alert.get(); }
};
ZQ_DEFINE_CLASS(HKET_Alerting_Expert_Editor, HKE_Expert_Editor, {}, {})

namespace general_tabs_test {

// Makes a control's behaviour with no graphic behind it. That is enough here, because the handlers
// under test read the control's state and write back its value, maximum or enabled flag.
template <class T>
ZQ_Ref<T> behaviour() {
  return ZQ_Ref<T>(static_cast<T *>((new T)->HK_init_with_public_graphic(nullptr)));
}

ZQ_Ref<KOI_Text_Field> field() {
  return ZQ_Ref<KOI_Text_Field>(static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init()));
}

// Changes just the field's value and does not run the editor's handler. A test must call the
// matching HKE_ method afterwards, as the control would on a real edit.
void type_into(KOI_Text_Field *f, const std::string &text) {
  ZQ_Ref<KOF_Widestring> value((new KOF_Widestring)->KOF_init_from_utf8(text));
  f->KOI_update_to_widestring_value(value.get());
}

// Builds a pop-up with placeholder titles, for handlers that go by the selected index. With 0
// items it yields an empty menu, which suits the tests where the editor fills the menu itself.
ZQ_Ref<HK_Popup_Button_Qualifier> popup_with(uint32_t items) {
  ZQ_Ref<HK_Popup_Button_Qualifier> popup = behaviour<HK_Popup_Button_Qualifier>();
  for (uint32_t i = 0; i < items; ++i) {
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("item " + std::to_string(i)));
    popup->HK_add_item_with_title(title.get());
  }
  return popup;
}

// A white page whose layer holds a circle, and a tab attached to it.
template <class Editor>
struct Page_Scene {
  // Member order matters in this struct: C++ builds members from top to bottom and destroys them
  // in reverse. The run mode and shared facility are in place before the document is made, and the
  // editor goes away before the document whose graphic it is attached to.
  Run_Mode_Scope run_mode{1};
  Shared_Facility_Scope shared;
  ZQ_Ref<HK_Screen_User_Facility> facility{(new HK_Screen_User_Facility)->KOT_init_with_kind(1)};
  // Kept as a plain pointer so tests can read its messages. The constructor hands it to the
  // facility, and the facility goes to the editor, which is how an editor's complaint ends up in
  // this list.
  HKET_Editing_Companion *companion = static_cast<HKET_Editing_Companion *>((new HKET_Editing_Companion)->KOF_init());
  ZQ_Ref<HK_Graphic_Document> document{HK_new_white_page_document(200, 200)};
  // These three point into the document's own page and layer, so they hold for as long as the
  // document member does.
  KOT_Page_Layer *page = nullptr;
  KOT_Graphic_Master *layer = nullptr;
  KOT_Graphic_Master *graphic = nullptr;  // the layer's
  ZQ_Ref<Editor> editor;

  // A test may pass an editor of its own making, such as the alerting subclass. It must be passed
  // before its KOT_init call, since the constructor makes that call itself; with null a plain
  // Editor is created.
  explicit Page_Scene(Editor *made = nullptr) {
    facility->set_KOT_application_companion(companion);
    auto *view = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
    page = view->get_KOT_page_layer();
    // Recording is switched on before the first graphic is added and before the editor is
    // attached, because many tests count the history entries that their edits leave.
    page->set_KOT_does_use_history(HKE_HISTORY_RECORDING_ON);
    layer = dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer());
    graphic = add_graphic(HK_Circle::HK_class_information(), {{10, 10}, {60, 40}});
    editor = ZQ_Ref<Editor>(static_cast<Editor *>((made ? made : new Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
    if (editor->get_HKE_tab_host()) editor->get_HKE_tab_host()->is_hosted = 0;
    // Attaching comes last, once the graphic has its frame and its place in the layer. From here
    // the editor's handlers act on this graphic until a test attaches another one.
    editor->KOT_attach_to_graphic(graphic);
  }
  // Adds a graphic to the scene's layer in the order the parts need: create it under its parent,
  // set the frame on the source part, let the draw part take the new data over, then register it
  // with the layer's content.
  KOT_Graphic_Master *add_graphic(HK_Class_Information *kind, KOT_Rectangle frame) {
    KOT_Graphic_Master *g = kind->HK_new_graphic_with_parent(layer);
    g->source_part->HK_set_frame(frame);
    // Must follow the frame: the draw part takes its data from the source part, so pulling earlier
    // would miss the rectangle just set.
    g->draw_part->HK_pull_source_data();
    ZQ_Ref<HK_Simple_Content_Index> content((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
    // Registering puts the graphic into the layer's list behind those already there. The scene's
    // own circle is thus at index 0, which the parser's replacement test relies on.
    content->HK_register_graphic(g);
    return g;
  }
  KOT_Graphic_Edit *edit() { return graphic->get_KOT_edit_part(); }
  // A graphic without recorded steps may have no types array at all, so null counts as 0. Tests
  // take this number before an edit and expect before + 1 after it.
  uint32_t entries() { return edit()->get_KOT_history_types() ? edit()->get_KOT_history_types()->length : 0; }
  // There is no range check, so i must be below entries(). That is why tests compare the entry
  // count with ASSERT before they ask for a title, or use entries() - 1 after an edit.
  std::string title(uint32_t i) { return edit()->get_KOT_history_titles()->KOF_widestring_list_element_at_index(i)->KOF_utf8_value(); }
  HK_Graphic_Style_Attributes *style() { return style_of(graphic); }
  // Static, so it also serves group members and graphics outside a scene. It gives null when the
  // draw part's attributes are not style attributes, and the draw part itself must be an
  // HK_Graphic_Draw.
  static HK_Graphic_Style_Attributes *style_of(KOT_Graphic_Master *g) {
    return dynamic_cast<HK_Graphic_Style_Attributes *>(static_cast<HK_Graphic_Draw *>(g->draw_part)->get_HK_attributes());
  }
  bool changed() { return document->get_KOTN_is_changed() != 0; }
};

// ---- Effects ----

TEST(EffectsTab, GradientItemsStoreTheirTypesAndCustomOnlySetsItsFlag) {
  Page_Scene<HKE_Effects_Editor> scene;
  // Ten items: indices 0 to 8 store the nine types tried in the loop, and one more stands for the
  // custom gradient, which has no type of its own.
  ZQ_Ref<HK_Popup_Button_Qualifier> popup = popup_with(10);
  ZQ_Ref<HK_Slider_Behavior> period = behaviour<HK_Slider_Behavior>();
  scene.editor->gradient_type_popup = popup.get();
  scene.editor->gradient_period_slider = period.get();
  // Item index and stored type drift apart because 6 and 7 are skipped: item 4 stores 5, but item
  // 5 stores 8. The expected values are therefore spelled out and not computed from the index.
  const uint32_t types[9] = {1, 2, 3, 4, 5, 8, 9, 10, 11};
  for (uint32_t item = 0; item < 9; ++item) {
    popup->HK_select_item_at_index(item);
    scene.editor->HKE_gradient_type_chosen(popup.get());
    EXPECT_EQ(scene.style()->get_HK_gradient_type(), types[item]) << item;
    // The period slider is usable for types 4, 5, 10 and 11 alone, which are items 3, 4, 7 and 8.
    // Choosing a type must both enable and disable the slider, and the loop passes through both
    // changes.
    const bool periodic = types[item] == 4 || types[item] == 5 || types[item] == 10 || types[item] == 11;
    EXPECT_EQ(period->get_HK_is_enabled(), periodic ? 1 : 0) << item;
  }
  // "Custom" keeps the type and sets the flag; "Axial Cosine" clears it.
  popup->HK_select_item_at_index(HKE_EFFECTS_CUSTOM_GRADIENT_ITEM);
  scene.editor->HKE_gradient_type_chosen(popup.get());
  // The loop ended on item 8, so type 11 is still stored. Although 11 is a periodic type, the
  // custom flag wins and the period slider goes off.
  EXPECT_EQ(scene.style()->get_HK_gradient_type(), 11u);
  EXPECT_EQ(scene.style()->get_HK_is_custom_gradient(), 1);
  EXPECT_EQ(period->get_HK_is_enabled(), 0);
  // The refresh has to look at the flag before the type. Judged by type 11 alone it would select
  // item 8 again.
  scene.editor->HKE_refresh_gradient_type();
  EXPECT_EQ(popup->get_HK_selected_index(), HKE_EFFECTS_CUSTOM_GRADIENT_ITEM);
  popup->HK_select_item_at_index(4);
  scene.editor->HKE_gradient_type_chosen(popup.get());
  EXPECT_EQ(scene.style()->get_HK_is_custom_gradient(), 0);
  EXPECT_EQ(scene.style()->get_HK_gradient_type(), 5u);
  EXPECT_EQ(period->get_HK_is_enabled(), 1);
  // Nine choices in the loop, then the custom item, then item 4 make 11 choices, and each of them
  // left one entry. The last one is therefore at index 10.
  EXPECT_EQ(scene.entries(), 11u);
  EXPECT_EQ(scene.title(10), "Gradient Type");
}

TEST(EffectsTab, ThePeriodIsRaisedToItsMinimumAndWidensTheSlider) {
  Page_Scene<HKE_Effects_Editor> scene;
  ZQ_Ref<KOI_Text_Field> text = field();
  ZQ_Ref<HK_Slider_Behavior> slider = behaviour<HK_Slider_Behavior>();
  ZQ_Ref<KOI_Text_Field> offset = field();
  scene.editor->gradient_period_text_field = text.get();
  scene.editor->gradient_period_slider = slider.get();
  scene.editor->shadow_offset_text_field = offset.get();
  scene.editor->HKE_update_controls();  // the fields take the number format
  EXPECT_EQ(slider->get_HK_control_maximum(), 1);
  const struct {
    const char *typed;
    float stored;
    double slider_maximum;
  } cases[] = {{"0.001", 0.01f, 1}, {"0.5", 0.5f, 1}, {"5", 5.0f, 5}};
  // The rows build on each other, since the slider's maximum grows but is not expected to shrink:
  // it stays 1 for 0.01 and 0.5, and a typed 5 raises it to 5. Reordering the rows changes the
  // expected maxima.
  for (const auto &c : cases) {
    type_into(text.get(), c.typed);
    scene.editor->HKE_gradient_period_changed(text.get());
    EXPECT_EQ(scene.style()->get_HK_gradient_period(), c.stored) << c.typed;
    EXPECT_EQ(slider->get_HK_control_maximum(), c.slider_maximum) << c.typed;
    // The slider receives the stored float, so the expectation widens that float too. Compared
    // with the double 0.01, the first row would fail, because 0.01f is slightly smaller.
    EXPECT_EQ(slider->get_HK_control_value(), double(c.stored)) << c.typed;
  }
  // Unreadable text leaves the last good period, 5, in the style. The message names the offending
  // field as its second value, which tells the user where to look.
  type_into(text.get(), "x");
  scene.editor->HKE_gradient_period_changed(text.get());
  ASSERT_EQ(scene.companion->messages.size(), 1u);
  EXPECT_EQ(scene.companion->messages[0].first, "The gradient period must be a valid decimal number.\n");
  EXPECT_EQ(scene.companion->messages[0].second, text.get());
  EXPECT_EQ(scene.style()->get_HK_gradient_period(), 5.0f);
}

TEST(EffectsTab, ShadowOffsetIsClampedAndOneSliderDragIsOneEntry) {
  Page_Scene<HKE_Effects_Editor> scene;
  ZQ_Ref<KOI_Text_Field> text = field();
  ZQ_Ref<HK_Slider_Behavior> slider = behaviour<HK_Slider_Behavior>();
  scene.editor->shadow_offset_text_field = text.get();
  scene.editor->shadow_offset_slider = slider.get();
  // A starting maximum of 15 sits below the offset's upper limit of 30, so the table can show both
  // cases: 12 fits and leaves the slider alone, while 40 is cut to 30 and widens the slider to 30.
  slider->set_HK_control_maximum(15);
  const struct {
    const char *typed;
    float stored;
    double slider_maximum;
  } cases[] = {{"-3", 0, 15}, {"12", 12, 15}, {"40", 30, 30}};
  for (const auto &c : cases) {
    type_into(text.get(), c.typed);
    scene.editor->HKE_shadow_offset_changed(text.get());
    EXPECT_EQ(scene.style()->get_HK_shadow_offset(), c.stored) << c.typed;
    EXPECT_EQ(slider->get_HK_control_maximum(), c.slider_maximum) << c.typed;
  }
  // Out of range offsets are corrected without a word, unlike the extrusion fields, where a value
  // out of range is refused with a message.
  EXPECT_TRUE(scene.companion->messages.empty());
  const uint32_t before = scene.entries();
  const struct {
    uint32_t kind;
    double value;
    uint8_t shows_selection;
  } drag[] = {{1, 2, 0}, {3, 4, 0}, {3, 6, 0}, {6, 7, 1}};
  // One drag from press to release. The selection is hidden while the button is down and returns
  // with the last event, and the style follows each value at once so that the page shows the drag
  // live.
  for (const auto &step : drag) {
    slider->set_HK_event_kind(step.kind);
    slider->set_HK_control_value(step.value);
    scene.editor->HKE_shadow_offset_changed(slider.get());
    EXPECT_EQ(scene.edit()->get_KOT_does_show_selection(), step.shows_selection) << step.kind;
    EXPECT_EQ(scene.style()->get_HK_shadow_offset(), float(step.value));
  }
  EXPECT_NEAR(text->KOI_double_value(), 7, 1e-9);
  // Four handler calls add one entry, so a single Undo takes back the whole drag. An entry per
  // event would give before + 4.
  ASSERT_EQ(scene.entries(), before + 1);
  EXPECT_EQ(scene.title(before), "Shadow Offset");
}

TEST(EffectsTab, ExtrusionLengthAndIntensityAreCheckedAtTheirFields) {
  Page_Scene<HKE_Effects_Editor> scene;
  ZQ_Ref<KOI_Text_Field> length = field(), intensity = field();
  ZQ_Ref<KOI_Text_Field> offset = field();
  scene.editor->extrusion_length_text_field = length.get();
  scene.editor->extrusion_intensity_text_field = intensity.get();
  scene.editor->shadow_offset_text_field = offset.get();
  scene.editor->HKE_update_controls();
  // Each row states what is stored after it, so a refused value repeats the result of the row
  // above: after "1" is taken, "1.01" and "-0.1" both leave 1. Zero is accepted for the length,
  // and both ends of the range for the intensity.
  const struct {
    KOI_Text_Field *field;
    const char *typed;
    const char *message;  // nil: stored
    double stored;
  } cases[] = {
      {length.get(), "0", nullptr, 0},
      {length.get(), "-0.5", "The extrusion length must be positive.\n", 0},
      {length.get(), "x", "The extrusion length must be a valid decimal number.\n", 0},
      {length.get(), "4.5", nullptr, 4.5},
      {intensity.get(), "0", nullptr, 0},
      {intensity.get(), "1", nullptr, 1},
      {intensity.get(), "1.01", "The extrusion intensity must be between 0 and 1 inclusive.\n", 1},
      {intensity.get(), "-0.1", "The extrusion intensity must be between 0 and 1 inclusive.\n", 1},
      {intensity.get(), "nope", "The extrusion intensity must be a valid decimal number.\n", 1},
  };
  for (const auto &c : cases) {
    // Cleared on each pass so that the count and messages[0] belong to this row and not to an
    // earlier refusal.
    scene.companion->messages.clear();
    type_into(c.field, c.typed);
    if (c.field == length.get()) scene.editor->HKE_extrusion_length_changed(c.field);
    else scene.editor->HKE_extrusion_intensity_changed(c.field);
    if (c.message) {
      ASSERT_EQ(scene.companion->messages.size(), 1u) << c.typed;
      EXPECT_EQ(scene.companion->messages[0].first, c.message);
      EXPECT_EQ(scene.companion->messages[0].second, c.field);
    } else {
      EXPECT_TRUE(scene.companion->messages.empty()) << c.typed;
    }
    const double now = c.field == length.get() ? scene.style()->get_HK_extrusion_length()
                                               : scene.style()->get_HK_extrusion_intensity();
    EXPECT_EQ(now, c.stored) << c.typed;
  }
}

TEST(EffectsTab, AGroupScopeWritesTheMembersAndTheGroupAndAnEmptyGroupDisablesAll) {
  Page_Scene<HKE_Effects_Editor> scene;
  KOT_Graphic_Master *group = scene.add_graphic(HK_Group::HK_class_information(), {{0, 0}, {100, 100}});
  HK_Graphic_List *members = dynamic_cast<HK_Graphic_List_Holder_Interface *>(group->source_part)->get_HK_graphic_list();
  ZQ_Ref<HK_Button_Behavior> extrusion = behaviour<HK_Button_Behavior>();
  ZQ_Ref<HK_Button_Behavior> edge = behaviour<HK_Button_Behavior>();
  scene.editor->does_draw_extrusion_button = extrusion.get();
  scene.editor->does_draw_extrusion_edge_button = edge.get();
  // No members: nothing takes part, every control is off.
  scene.editor->set_HKE_edit_scope(5);
  scene.editor->KOT_attach_to_graphic(group);
  EXPECT_EQ(scene.editor->get_HKE_participating_count(), 0u);
  // Showing the tab is what brings the controls up to date. Here it turns the extrusion box off,
  // since there is nothing for it to act on.
  scene.editor->HKE_show_main_template_tab();
  EXPECT_EQ(extrusion->get_HK_is_enabled(), 0);
  // Two members: one change reaches both and the group.
  KOT_Graphic_Master *a = HK_Circle::HK_class_information()->HK_new_graphic_with_parent(group);
  KOT_Graphic_Master *b = HK_Circle::HK_class_information()->HK_new_graphic_with_parent(group);
  members->HK_add_graphic(a);  // the group owns them
  members->HK_add_graphic(b);
  // Attached a second time after the members were added; the count then goes from 0 to 2. The
  // group is not counted, although the change further down writes to it as well.
  scene.editor->KOT_attach_to_graphic(group);
  EXPECT_EQ(scene.editor->get_HKE_participating_count(), 2u);
  scene.editor->HKE_show_main_template_tab();
  EXPECT_EQ(extrusion->get_HK_is_enabled(), 1);
  edge->HK_update_state(1);
  // The handler stores the state of all the extrusion boxes, not just the one that sent the
  // change. The extrusion box is still off, so that flag is written as 0 while the edge flag
  // becomes 1.
  scene.editor->HKE_extrusion_flags_changed(edge.get());
  for (KOT_Graphic_Master *g : {a, b, group}) {
    HK_Graphic_Style_Attributes *style = Page_Scene<HKE_Effects_Editor>::style_of(g);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->get_HK_does_draw_extrusion_edge(), 1);
    EXPECT_EQ(style->get_HK_does_draw_extrusion(), 0);  // every flag from its box
    EXPECT_EQ(style->get_HK_does_draw_front_with_extrusion(), 0);
  }
}

TEST(EffectsTab, AFillColourInAnotherSpaceConvertsTheEndColourOnceAtTheEnd) {
  Page_Scene<HKE_Effects_Editor> scene;
  ZQ_Ref<HK_Color_Well_Behavior> well = behaviour<HK_Color_Well_Behavior>();
  scene.editor->fill_color_well = well.get();
  HK_Graphic_Style_Attributes *style = scene.style();
  ASSERT_NE(style->get_HK_gradient_color(), nullptr);
  // The end colour starts as RGB so that the gray fill applied below differs from it in model.
  // With equal models there would be nothing to convert and no message.
  style->get_HK_gradient_color()->color = KOT_Color_Record{KOT_COLOR_MODEL_RGB, 0.2f, 0.4f, 0.6f, 1, 0, 0, -1};
  const uint32_t before = scene.entries();
  // A panel session: the press, two colours, the release.
  const uint32_t kinds[] = {1, 3, 3, 6};
  for (uint32_t kind : kinds) {
    well->set_HK_event_kind(kind);
    // The events yield the grays 0.1, 0.3, 0.3 and 0.6. The fill is already gray from the first
    // event on, yet the end colour's conversion must wait for the last one.
    well->set_HK_color_record(KOT_Color_Record{KOT_COLOR_MODEL_GRAY, kind / 10.0f, 1, 0, 0, 0, 0, -1});
    scene.editor->HKE_fill_color_changed(well.get());
    // Counted within the loop to pin down the moment: no message for kinds 1 and 3, one for kind
    // 6. A conversion per event would report several times during one colour session.
    EXPECT_EQ(scene.companion->messages.size(), kind == 6 ? 1u : 0u) << kind;
  }
  EXPECT_EQ(scene.companion->messages[0].first,
            "The gradient end color space has been converted to the same as the fill color.\n");
  EXPECT_EQ(style->get_HK_fill_color()->color.type, KOT_COLOR_MODEL_GRAY);
  EXPECT_EQ(style->get_HK_gradient_color()->color.type, KOT_COLOR_MODEL_GRAY);
  EXPECT_EQ(scene.entries(), before + 1);
  EXPECT_EQ(scene.title(before), "Fill Color");
}

// ---- Expert ----

TEST(ExpertTab, TheThemeItemsSetTheHighlightAndTheFirstClearsIt) {
  Page_Scene<HKE_Expert_Editor> scene;
  ZQ_Ref<HK_Popup_Button_Qualifier> theme = popup_with(4);
  auto *edit = dynamic_cast<HK_Graphic_Edit *>(scene.edit());
  ASSERT_NE(edit, nullptr);
  edit->set_HK_highlight_style(1);
  const struct {
    uint32_t item, mode;
  } cases[] = {{1, 2}, {2, 3}, {3, 4}, {0, 0}};
  // Items 1 to 3 store their index plus one, and item 0 stores 0, so no item yields mode 1. Item 0
  // is tried last, when mode 4 is set, to show that it really clears the highlight.
  for (const auto &c : cases) {
    theme->HK_select_item_at_index(c.item);
    scene.editor->HKE_interface_theme_chosen(theme.get());
    EXPECT_EQ(edit->get_HK_highlight_mode(), c.mode) << c.item;
  }
  EXPECT_EQ(scene.edit()->get_KOT_history_types()->elements[scene.entries() - 1], 18u);
}

TEST(ExpertTab, DragItemsFollowTheContainerKindAndMapToDragTypes) {
  Page_Scene<HKE_Expert_Editor> scene;
  // Left empty on purpose: the editor fills this menu according to what is attached, with 3 items
  // for the circle and 9 for the group.
  ZQ_Ref<HK_Popup_Button_Qualifier> drag = popup_with(0);
  scene.editor->drag_type_pub = drag.get();
  const struct {
    uint32_t stored, item;
  } shown[] = {{2, 2}, {7, 0}, {0, 0}, {1, 1}};
  for (const auto &c : shown) {
    // The type is stored directly on the edit part, then the tab is shown to see which item stands
    // for it. A type with no item of its own, such as 7, falls back to item 0.
    scene.edit()->set_KOT_drag_type(c.stored);
    scene.editor->HKE_show_main_template_tab();
    EXPECT_EQ(drag->get_HK_item_count(), 3u);
    EXPECT_EQ(drag->get_HK_selected_index(), c.item) << c.stored;
  }
  KOT_Graphic_Master *group = scene.add_graphic(HK_Group::HK_class_information(), {{0, 0}, {50, 50}});
  // Set before the group is attached and the tab shown. In the nine-item menu 102 is the fifth
  // entry, hence index 4.
  group->get_KOT_edit_part()->set_KOT_drag_type(102);
  scene.editor->KOT_attach_to_graphic(group);
  scene.editor->HKE_show_main_template_tab();
  ASSERT_EQ(drag->get_HK_item_count(), 9u);
  EXPECT_EQ(drag->get_HK_selected_index(), 4u);
  const uint32_t stored[9] = {0, 1, 2, 101, 102, 103, 201, 202, 203};
  for (uint32_t item = 0; item < 9; ++item) {
    drag->HK_select_item_at_index(item);
    // The way back from item to stored type uses the same table as the display: item 3 stores 101
    // and item 8 stores 203. If the two directions disagreed, reopening the tab would show another
    // item than the one chosen.
    scene.editor->HKE_drag_type_chosen(drag.get());
    EXPECT_EQ(group->get_KOT_edit_part()->get_KOT_drag_type(), stored[item]) << item;
  }
}

TEST(ExpertTab, OneBadMarginRefusesAllFour) {
  Page_Scene<HKE_Expert_Editor> scene;
  ZQ_Ref<KOI_Text_Field> left = field(), right = field(), bottom = field(), top = field();
  scene.editor->left_margin_inset_text_field = left.get();
  scene.editor->right_margin_inset_text_field = right.get();
  scene.editor->bottom_margin_inset_text_field = bottom.get();
  scene.editor->top_margin_inset_text_field = top.get();
  scene.editor->HKE_update_controls();  // the fields take the number format
  auto *container = dynamic_cast<KOT_Graphic_Container *>(scene.graphic->container_part);
  ASSERT_NE(container, nullptr);
  type_into(left.get(), "4");
  type_into(right.get(), "x");
  type_into(bottom.get(), "2");
  type_into(top.get(), "y");
  // The sender is the left field, but the handler reads all four. It reports the first bad one, so
  // the right field's "x" is named and the top field's "y" is not mentioned in a second message.
  scene.editor->HKE_margin_insets_changed(left.get());
  ASSERT_EQ(scene.companion->messages.size(), 1u);
  EXPECT_EQ(scene.companion->messages[0].first, "Right margin must be a valid decimal number.\n");
  EXPECT_EQ(scene.companion->messages[0].second, right.get());
  // The left field held a valid 4, yet nothing of it is stored. All four values must be readable
  // before the container is touched, otherwise it would end up with a mixture of old and new
  // insets.
  EXPECT_EQ(container->get_KOT_auto_resize_margin_insets().minimum.x, 0);
  EXPECT_NEAR(left->KOI_double_value(), 0, 1e-12);  // the fields show the stored insets again
  // All four are typed anew, because the refusal put the stored insets back into the fields and
  // the valid entries went with the bad ones.
  type_into(left.get(), "4");
  type_into(right.get(), "3");
  type_into(bottom.get(), "2");
  type_into(top.get(), "1");
  scene.editor->HKE_margin_insets_changed(top.get());
  const KOT_Rectangle insets = container->get_KOT_auto_resize_margin_insets();
  EXPECT_EQ(insets.minimum.x, 4);  // left, bottom, right, top
  EXPECT_EQ(insets.minimum.y, 2);
  EXPECT_EQ(insets.maximum.x, 3);
  EXPECT_EQ(insets.maximum.y, 1);
  EXPECT_EQ(scene.title(scene.entries() - 1), "Auto Resize Margin Insets");
  EXPECT_EQ(scene.edit()->get_KOT_history_types()->elements[scene.entries() - 1], 15u);
}

TEST(ExpertTab, TheGraphTitleNameIsReservedAndRevertPutsTheOldNameBack) {
  Page_Scene<HKET_Alerting_Expert_Editor> scene(new HKET_Alerting_Expert_Editor);
  ZQ_Ref<KOI_Text_Field> name = field();
  scene.editor->widget_name_text_field = name.get();
  // Names a graphic directly on its name part, past the editor and its checks, so the test can set
  // up a graphic that already bears the reserved name.
  auto set_name = [](KOT_Graphic_Master *g, const char *text) {
    ZQ_Ref<KOF_Widestring> w((new KOF_Widestring)->KOF_init_from_utf8(text));
    g->name_part->set_KOT_widget_name(w.get());
  };
  // A title label: shown in red, typing refused by the field's check.
  KOT_Graphic_Master *title = scene.add_graphic(HK_Circle::HK_class_information(), {{0, 0}, {20, 20}});
  set_name(title, HKE_RESERVED_GRAPH_TITLE_NAME);
  scene.editor->KOT_attach_to_graphic(title);
  scene.editor->HKE_refresh_widget_name();
  EXPECT_EQ(name->KOI_widestring_value()->KOF_utf8_value(), HKE_RESERVED_GRAPH_TITLE_NAME);
  ASSERT_NE(name->get_KOI_text_color(), nullptr);
  EXPECT_GT(name->get_KOI_text_color()->color.component_1, 0.9f);  // red
  // The check at the field depends on the graphic shown: with the title attached it answers with
  // the reserved status, and for the same field it gives 0 once the graphic named "Box" is
  // attached and refreshed.
  EXPECT_EQ(scene.editor->KOT_validate_input_for_control(nullptr, name.get()), HKE_EXPERT_RESERVED_STATUS);
  ZQ_Ref<KOF_Widestring> advice((new KOF_Widestring)->KOF_init());
  scene.editor->KOT_copy_message_for_invalid_input_for_control(advice.get(), name.get());
  EXPECT_EQ(advice->KOF_utf8_value(), "The widget name is a reserved name and can not be altered.");
  // Another graphic may not take the name.
  set_name(scene.graphic, "Box");
  scene.editor->KOT_attach_to_graphic(scene.graphic);
  scene.editor->HKE_refresh_widget_name();
  EXPECT_EQ(scene.editor->KOT_validate_input_for_control(nullptr, name.get()), 0u);
  const uint32_t before = scene.entries();
  type_into(name.get(), HKE_RESERVED_GRAPH_TITLE_NAME);
  // The field's check lets this graphic's edits through, so the handler has to catch the reserved
  // name itself. It raises the alert and leaves both the stored name and the history as they were.
  scene.editor->HKE_widget_name_changed(name.get());
  KOT_Alert_Selector *alert = scene.editor->alert.get();
  EXPECT_EQ(alert->get_KOT_title_string()->KOF_utf8_value(), "Reserved Name");
  EXPECT_EQ(alert->get_KOT_message_string()->KOF_utf8_value(), "The widget name can not be altered to a reserved name.");
  EXPECT_EQ(alert->get_KOT_first_button_title()->KOF_utf8_value(), "Revert");
  EXPECT_EQ(scene.graphic->name_part->get_KOT_widget_name()->KOF_utf8_value(), "Box");
  EXPECT_EQ(scene.entries(), before);
  // Checked before the button is pressed, because the revert is carried out through this callback
  // and not by the handler that opened the alert.
  ASSERT_NE(alert->get_KOT_alert_callback(), nullptr);
  alert->KOT_choose_first_button(nullptr);  // "Revert"
  EXPECT_EQ(name->KOI_widestring_value()->KOF_utf8_value(), "Box");
  EXPECT_LT(name->get_KOI_text_color()->color.component_1, 0.1f);  // black
  // Any other name is stored as one "Widget Name" step.
  type_into(name.get(), "Frame");
  scene.editor->HKE_widget_name_changed(name.get());
  EXPECT_EQ(scene.graphic->name_part->get_KOT_widget_name()->KOF_utf8_value(), "Frame");
  EXPECT_EQ(scene.title(scene.entries() - 1), "Widget Name");
}

TEST(ExpertTab, APreferredClassIsCheckedInTheRegistryAndNoObjectOfItIsMade) {
  Page_Scene<HKET_Alerting_Expert_Editor> scene(new HKET_Alerting_Expert_Editor);
  ZQ_Ref<KOI_Text_Field> preferred = field();
  scene.editor->preferred_class_name_text_field = preferred.get();
  KOT_Widget_Interface *widget = scene.graphic->name_part->KOT_widget_services();
  ASSERT_NE(widget, nullptr);
  // The preferred class is one entry in the graphic's name table, found by this key. The tests
  // read the entry by key and so check what was stored, not what the field shows.
  const uint32_t key = widget->get_KOT_widget_preferred_class_name_key();
  // Looks the table up again on each call, since a graphic may have none until something is
  // stored. A missing table and a missing entry both read as an empty string.
  auto stored = [&]() -> std::string {
    KOT_Key_Name_Manager *table = scene.graphic->name_part->get_KOT_name_table();
    KOF_String *entry = table ? table->KOT_string_for_key(key) : nullptr;
    return entry ? std::string(entry->characters, entry->length) : std::string();
  };
  hket_counted_objects = 0;
  // The order of the rows counts. The second stores an entry, so the third, which names the
  // circle's actual class, has something to remove. In the first row nothing was stored before,
  // and the refusal leaves it so.
  const struct {
    const char *typed;
    const char *kept;     // the entry afterwards
    const char *message;  // the alert's, nil for none
  } cases[] = {
      {"HKET_Counted_Stranger", "",
       "An instance of the preferred class does not inherit from the actual instance so the preferred entry has not "
       "been set."},
      {"HKET_Counted_Circle", "HKET_Counted_Circle", nullptr},
      {"HK_Circle", "", "The preferred and actual class names are the same so the preferred entry has been removed."},
  };
  for (const auto &c : cases) {
    // Starts each row with a prepared, unused alert. The second row expects an empty message and
    // would otherwise read the one left by the first.
    scene.editor->alert->KOT_prepare_alert_with_target_action(nullptr, nullptr);
    type_into(preferred.get(), c.typed);
    scene.editor->HKE_preferred_class_name_changed(preferred.get());
    EXPECT_EQ(stored(), c.kept) << c.typed;
    EXPECT_EQ(scene.editor->alert->get_KOT_message_string()->KOF_utf8_value(), c.message ? c.message : "") << c.typed;
  }
  // Two of the typed classes count their instances, and both were judged by name and ancestry
  // alone. A check that made an object to test its type would show up here.
  EXPECT_EQ(hket_counted_objects, 0);
  // A class the run time lacks is stored only when the user enters it.
  type_into(preferred.get(), "HKET_Not_In_This_Run_Time");
  scene.editor->HKE_preferred_class_name_changed(preferred.get());
  // An unknown name is held back until the user decides. Nothing is stored by the handler itself;
  // the second button, "Enter", stores it through the alert's callback.
  EXPECT_EQ(stored(), "");
  ASSERT_NE(scene.editor->alert->get_KOT_alert_callback(), nullptr);
  EXPECT_EQ(scene.editor->alert->get_KOT_second_button_title()->KOF_utf8_value(), "Enter");
  scene.editor->alert->KOT_choose_second_button(nullptr);
  EXPECT_EQ(stored(), "HKET_Not_In_This_Run_Time");
}

// ---- Dictionary ----

// A wide string's contents as the text dictionary writes them.
const std::string k_sun = "{53, 75, 6e}";
// Stands in for k_sun in the edited texts. It is one byte longer, so the tests also change the
// length of the text and not just some digits in it.
const std::string k_moon = "{4d, 6f, 6f, 6e}";

struct Dictionary_Scene : Page_Scene<HKE_Dictionary_Editor> {
  // The tabs are built at once because shown() and apply() both go through the editor's lines
  // table.
  Dictionary_Scene() { editor->HKE_build_tabs(); }
  std::string shown() {
    ZQ_Ref<KOF_String> text(KOF_new_string(""));
    editor->get_HKE_lines_table()->HKE_copy_lines_into_text(text.get());
    return KOF_text(text.get());
  }
  // Follows the path of a user's edit: the text is split into the table's lines first, and the
  // apply then works from the table. Nothing is handed to the editor directly.
  void apply(const std::string &text) {
    ZQ_Ref<KOF_String> bytes(KOF_new_string(text));
    editor->get_HKE_lines_table()->HKE_set_lines_from_text(bytes.get());
    editor->HKE_apply_dictionary(nullptr);
  }
  std::string widget_name() {
    KOF_Widestring *name = graphic->name_part->get_KOT_widget_name();
    return name ? name->KOF_utf8_value() : std::string();
  }
};

TEST(DictionaryTab, AnAppliedTextChangesTheNameInPlaceAndMarksTheDocument) {
  Dictionary_Scene scene;
  ZQ_Ref<KOF_Widestring> name((new KOF_Widestring)->KOF_init_from_utf8("Sun"));
  // The name is set first, then the graphic attached and the table refreshed, so that the shown
  // text already contains the name that the test goes on to edit.
  scene.graphic->name_part->set_KOT_widget_name(name.get());
  scene.editor->KOT_attach_to_graphic(scene.graphic);
  scene.editor->HKE_refresh_dictionary_table();
  const std::string text = scene.shown();
  // An ASSERT, because the edit below uses the position found. Without a match, replace would be
  // given npos and throw.
  ASSERT_NE(text.find(k_sun), std::string::npos) << text;
  KOT_Key_Name_Manager *dictionary = scene.graphic->name_part->get_KOT_name_table();
  // Setting the name and attaching may already have marked the document, so the mark is cleared
  // here. What changed() reports afterwards comes from the apply alone.
  scene.document->set_KOTN_is_changed(0);
  std::string edited = text;
  edited.replace(edited.find(k_sun), k_sun.size(), k_moon);
  stderr_of([&] { scene.apply(edited); });
  // The same table object must remain in place: its contents are updated and it is not swapped for
  // the decoded one, so pointers held elsewhere to the graphic's dictionary stay good.
  EXPECT_EQ(scene.graphic->name_part->get_KOT_name_table(), dictionary);
  EXPECT_EQ(scene.widget_name(), "Moon");
  EXPECT_TRUE(scene.changed());
}

TEST(DictionaryTab, ForeignClassesChangeNothing) {
  Dictionary_Scene scene;
  ZQ_Ref<KOF_Widestring> name((new KOF_Widestring)->KOF_init_from_utf8("Sun"));
  scene.graphic->name_part->set_KOT_widget_name(name.get());
  scene.editor->KOT_attach_to_graphic(scene.graphic);
  scene.editor->HKE_refresh_dictionary_table();
  const std::string text = scene.shown();
  const std::string manager = "KOT_Key_Name_Manager";
  ASSERT_NE(text.find(manager), std::string::npos) << text;
  KOT_Key_Name_Manager *dictionary = scene.graphic->name_part->get_KOT_name_table();
  hket_counted_objects = 0;
  const struct {
    const char *class_name;
    const char *console;  // what the console must show
  } cases[] = {
      {"KOF_Widestring", "You made a mistake by setting the class of the current dictionary.\n"},
      {"HKET_Counted_Stranger", "You made a mistake by setting the class of the current dictionary.\n"},
      {"HK_Circle", "You made a mistake by setting the class of the current dictionary.\n"},
  };
  for (const auto &c : cases) {
    // Each text carries two changes, a foreign class for the first manager named in it and a new
    // widget name. If an apply got partly through before the class was refused, the name would
    // read "Moon".
    std::string foreign = text;
    foreign.replace(foreign.find(manager), manager.size(), c.class_name);
    foreign.replace(foreign.find(k_sun), k_sun.size(), k_moon);
    scene.document->set_KOTN_is_changed(0);
    const std::string console = stderr_of([&] { scene.apply(foreign); });
    EXPECT_NE(console.find(c.console), std::string::npos) << c.class_name << ": " << console;
    EXPECT_EQ(scene.graphic->name_part->get_KOT_name_table(), dictionary);
    EXPECT_EQ(scene.widget_name(), "Sun") << c.class_name;
    EXPECT_FALSE(scene.changed()) << c.class_name;
  }
  // A class named in applied text must be refused before an object of it is made.
  // HKET_Counted_Stranger is among the three and would have raised the count.
  EXPECT_EQ(hket_counted_objects, 0);
  // A text cut in the middle changes nothing either.
  ASSERT_NE(text.find(k_sun), std::string::npos) << text;
  // Keeps the first five characters of the name's value, "{53, ", and drops the rest. The text
  // thus ends inside an open brace, and the apply must leave the old name alone.
  const std::string cut = text.substr(0, text.find(k_sun) + 5);
  stderr_of([&] { scene.apply(cut); });
  EXPECT_EQ(scene.widget_name(), "Sun");
}

TEST(DictionaryTab, APartWithoutDictionaryGetsANewOneBoundToTheWidgetKeys) {
  Dictionary_Scene scene;
  // The text of a named graphic's dictionary, applied to an unnamed one.
  ZQ_Ref<KOF_Widestring> name((new KOF_Widestring)->KOF_init_from_utf8("Sun"));
  // Supplies a well-formed dictionary text. The scene's own circle has never been named and has no
  // table, which is the state this test needs to start from.
  KOT_Graphic_Master *other = scene.add_graphic(HK_Circle::HK_class_information(), {{0, 0}, {5, 5}});
  other->name_part->set_KOT_widget_name(name.get());
  scene.editor->KOT_attach_to_graphic(other);
  scene.editor->HKE_refresh_dictionary_table();
  const std::string text = scene.shown();
  scene.editor->KOT_attach_to_graphic(scene.graphic);
  ASSERT_EQ(scene.graphic->name_part->get_KOT_name_table(), nullptr);
  scene.editor->HKE_refresh_dictionary_table();
  EXPECT_EQ(scene.shown(), "");
  // Applying an empty text to a graphic without a dictionary must not create an empty one; the
  // table stays null.
  stderr_of([&] { scene.apply(""); });
  EXPECT_EQ(scene.graphic->name_part->get_KOT_name_table(), nullptr);
  scene.document->set_KOTN_is_changed(0);
  stderr_of([&] { scene.apply(text); });
  KOT_Key_Name_Manager *made = scene.graphic->name_part->get_KOT_name_table();
  ASSERT_NE(made, nullptr);
  // The new table has to use the very identifier table that the widget services use. With another
  // one, keys in the text and the keys the widget looks up would not meet, and the name below
  // could not be found.
  EXPECT_EQ(made->get_KOT_identifier_table(), scene.graphic->name_part->KOT_widget_services()->get_KOT_key_name_table());
  EXPECT_EQ(scene.widget_name(), "Sun");
  EXPECT_TRUE(scene.changed());
}

// ---- History ----

TEST(HistoryTab, RowsCarryTheSuffixOfTheirKind) {
  // The meaning of a kind depends on the table: 13 has a suffix for a graphic and none for a
  // layer. Kinds 31, 41 and 1001 have one in the wide text and none in the byte text, so the two
  // columns are listed separately.
  const struct {
    bool layer;
    uint32_t kind;
    const char *wide_suffix;
    const char *byte_suffix;
  } cases[] = {
      {false, 1, " [Whole]", " [Whole]"},       {false, 2, " [Last]", " [Last]"},
      {false, 13, " [Source]", " [Source]"},    {false, 31, " [Graph Only - No Data]", ""},
      {false, 41, " [Spreadsheet Data Only]", ""}, {false, 1001, " [Focus Path]", ""},
      {false, 7, "", ""},                       {true, 1, " [Each Selection]", " [Each Selection]"},
      {true, 2, " [Last Selection]", " [Last Selection]"}, {true, 11, " [Sort]", " [Sort]"},
      {true, 12, " [Last Sort]", " [Last Sort]"}, {true, 13, "", ""},
  };
  for (const auto &c : cases) {
    ZQ_Ref<HKE_Graphic_History_Table> table(
        c.layer ? static_cast<HKE_Graphic_History_Table *>((new HKE_Layer_History_Table)->KOF_init())
                : (new HKE_Graphic_History_Table)->KOF_init());
    ZQ_Ref<KOF_Unsigned_Array> types(static_cast<KOF_Unsigned_Array *>((new KOF_Unsigned_Array)->KOF_init()));
    ZQ_Ref<KOF_Widestring_List> titles(static_cast<KOF_Widestring_List *>((new KOF_Widestring_List)->KOF_init()));
    ZQ_Ref<KOF_Double_Array> times(static_cast<KOF_Double_Array *>((new KOF_Double_Array)->KOF_init()));
    ZQ_Ref<KOF_Widestring> step((new KOF_Widestring)->KOF_init_from_utf8("Step"));
    // The types, titles and times are parallel lists, in which index i describes one history
    // entry. They are filled with one element each to keep them in step.
    types->KOF_unsigned_array_append_element(c.kind);
    titles->KOF_widestring_list_append_element(step.get());
    times->KOF_double_array_append_element(0);
    table->HKE_set_history_types_titles_times_archives(types.get(), titles.get(), times.get(), nullptr);
    ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init());
    ZQ_Ref<KOF_String> bytes(KOF_new_string(""));
    // The second index is the row. Row 0 is the fixed "Initial" line, so entry i of the lists
    // appears in row i + 1, and the step added above is read from row 1.
    table->HK_copy_element_widestring(wide.get(), HK_table_index(0, 0));
    EXPECT_EQ(wide->KOF_utf8_value(), "Initial");
    table->HK_copy_element_widestring(wide.get(), HK_table_index(0, 1));
    table->HK_copy_element_string(bytes.get(), HK_table_index(0, 1));
    const std::string row = wide->KOF_utf8_value();
    // Searching from position 0 makes this a test for the beginning of the row. The text between
    // "Step - " and the suffix is not compared.
    EXPECT_EQ(row.rfind("Step - ", 0), 0u) << row;
    const std::string tail = row.substr(row.size() - std::string(c.wide_suffix).size());
    EXPECT_EQ(tail, c.wide_suffix) << c.kind;
    const std::string byte_row = KOF_text(bytes.get());
    EXPECT_EQ(byte_row.substr(byte_row.size() - std::string(c.byte_suffix).size()), c.byte_suffix) << c.kind;
    // The tail comparison says nothing when the expected suffix is empty, since an empty tail
    // matches any row. The length closes that gap: for kind 31 the byte row must be shorter by the
    // 23 characters of the wide suffix.
    EXPECT_EQ(byte_row.size(), row.size() - std::string(c.wide_suffix).size() + std::string(c.byte_suffix).size());
    EXPECT_EQ(table->HK_number_of_elements_in_column(0), 1u);
    table->HK_copy_element_widestring(wide.get(), HK_table_index(1, 1));
    // Column 1 does not exist in this table. The string still held the row read before, so the
    // call has to empty it and not just leave it untouched.
    EXPECT_EQ(wide->KOF_utf8_value(), "");
  }
}

TEST(HistoryTab, RecordingSwitchesTheLimitAndTheColumnTitle) {
  Page_Scene<HKE_Graphic_History_Editor> scene;
  scene.editor->HKE_build_tabs();
  ZQ_Ref<HK_Button_Behavior> record = behaviour<HK_Button_Behavior>();
  scene.editor->record_history_button = record.get();
  ZQ_Ref<KOF_Widestring> column((new KOF_Widestring)->KOF_init());
  // Off is tried first because the scene starts with recording on, so both passes are real
  // changes. The handler takes the new setting from the button's state.
  for (uint8_t on : {0, 1}) {
    record->HK_update_state(on);
    scene.document->set_KOTN_is_changed(0);
    scene.editor->HKE_record_history_changed(record.get());  // no alert panel: as confirmed
    EXPECT_EQ(scene.page->get_KOT_does_use_history(), on ? HKE_HISTORY_RECORDING_ON : 0u);
    EXPECT_TRUE(scene.changed());
    scene.editor->get_HKE_table_source()->HK_copy_column_title_into_at_index(column.get(), 0);
    EXPECT_EQ(column->KOF_utf8_value(), on ? "History" : "History Recording Is Off");
  }
  // Archiving while recording is off still records the entry.
  scene.page->set_KOT_does_use_history(0);
  scene.editor->HKE_archive_history(nullptr);
  // Just one entry, from the archive. Switching the recording off and on has left none behind, and
  // the switch is still off after the archive was recorded.
  ASSERT_EQ(scene.entries(), 1u);
  EXPECT_EQ(scene.title(0), "Archive");
  EXPECT_EQ(scene.page->get_KOT_does_use_history(), 0u);
}

TEST(HistoryTab, TrimNeedsMoreThanTenEntriesAndKeepsTheLatestTen) {
  Page_Scene<HKE_Graphic_History_Editor> scene;
  scene.editor->HKE_build_tabs();
  ZQ_Ref<HK_Popup_Button_Qualifier> operations = popup_with(0);
  scene.editor->operation_pub = operations.get();
  // Numbers each title by the entries already there: the first call records "Edit 0" to "Edit 9"
  // and the second "Edit 10" to "Edit 24". The titles thus tell which entries survive a trim.
  auto record = [&](uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
      ZQ_Ref<KOF_Widestring> t((new KOF_Widestring)->KOF_init_from_utf8("Edit " + std::to_string(scene.entries())));
      scene.edit()->HK_record_history_type(t.get(), 1);
    }
  };
  record(10);
  scene.editor->HKE_rebuild_operation_menu();
  ASSERT_EQ(operations->get_HK_item_count(), 4u);
  EXPECT_EQ(operations->HK_item_at_index(2)->title->KOF_utf8_value(), "Trim To Latest 10 Entries\u2026");
  // Exactly ten entries leave nothing to trim, so the item is off. Clearing needs just one entry
  // and is already possible.
  EXPECT_EQ(operations->HK_item_at_index(2)->enabled, 0);
  EXPECT_EQ(operations->HK_item_at_index(3)->enabled, 1);
  record(15);
  // The items' enabled flags are worked out when the menu is rebuilt, so it must be rebuilt after
  // the history has grown or shrunk.
  scene.editor->HKE_rebuild_operation_menu();
  EXPECT_EQ(operations->HK_item_at_index(2)->enabled, 1);
  scene.editor->HKE_trim_history(operations.get());  // no alert panel: as confirmed
  ASSERT_EQ(scene.entries(), 10u);
  // Of 25 entries the oldest 15 go, which leaves "Edit 15" to "Edit 24". The last title separates
  // this from a trim that kept the first ten.
  EXPECT_EQ(scene.title(9), "Edit 24");
  scene.editor->HKE_clear_history(operations.get());
  EXPECT_EQ(scene.entries(), 0u);
  scene.editor->HKE_rebuild_operation_menu();
  EXPECT_EQ(operations->HK_item_at_index(3)->enabled, 0);
}

TEST(HistoryTab, APreviewKeepsTheCurrentIndexAndLeavingTheRowsRestoresIt) {
  Page_Scene<HKE_Graphic_History_Editor> scene;
  scene.editor->HKE_build_tabs();
  auto *source = static_cast<HK_Circle_Source *>(scene.graphic->source_part);
  for (double angle : {1.0, 2.0}) {
    ZQ_Ref<KOF_Widestring> t((new KOF_Widestring)->KOF_init_from_utf8("Angle"));
    // The step is recorded before the angle changes, so an entry holds the state it replaced:
    // entry 0 has angle 0 and entry 1 has 1.0. The current 2.0 is in neither of them.
    scene.edit()->HK_record_history_type(t.get(), 13);
    source->set_HK_start_angle(angle);
  }
  const uint32_t current = scene.edit()->get_KOT_history_index();
  ASSERT_EQ(scene.entries(), 2u);
  scene.editor->HKE_history_row_hovered(0);  // "Initial"
  // The current angle of 2.0 is not yet in the history, so the first preview must save it before
  // showing an older state. Otherwise there would be no way back when the pointer leaves the rows.
  EXPECT_EQ(scene.entries(), 3u);            // one "Last State" kept
  EXPECT_EQ(scene.title(2), "Last State");
  EXPECT_EQ(scene.edit()->get_KOT_history_index(), current);
  // The source part is fetched from the graphic again after a preview and not read through the
  // earlier pointer, so the check holds even if the preview put another part in place.
  EXPECT_EQ(static_cast<HK_Circle_Source *>(scene.graphic->source_part)->get_HK_start_angle(), 0);
  scene.editor->HKE_history_row_hovered(1);
  // Moving on to another row saves nothing further. The state on the page is now a preview, and
  // recording it would fill the history with states the user never made.
  EXPECT_EQ(scene.entries(), 3u);
  EXPECT_EQ(static_cast<HK_Circle_Source *>(scene.graphic->source_part)->get_HK_start_angle(), 1.0);
  scene.editor->HKE_history_row_hovered(0xFFFFFFFFu);  // off the rows
  EXPECT_EQ(static_cast<HK_Circle_Source *>(scene.graphic->source_part)->get_HK_start_angle(), 2.0);
}

// ---- Network ----

TEST(NetworkTab, ANewGraphicGetsAHelperAndTheStatesShowItsDefaults) {
  Page_Scene<HKE_Graphic_Network_Editor> scene;
  HK_Vertex_Index_Helper *helper = scene.editor->get_HKE_network_helper();
  ASSERT_NE(helper, nullptr);
  // The editor and the draw part share one helper, so what the tab changes is what gets drawn. No
  // call for it was needed after attaching the graphic.
  EXPECT_EQ(static_cast<HK_Graphic_Draw *>(scene.graphic->draw_part)->get_HK_vertex_index_helper(), helper);
  EXPECT_EQ(helper->get_HK_connection_type(), 0u);
  EXPECT_EQ(helper->get_HK_draws_link(), 1);
  EXPECT_EQ(helper->get_HK_draws_label(), 1);
  EXPECT_EQ(helper->get_HK_link_graphic(), nullptr);
  EXPECT_EQ(helper->get_HK_edited_graphic(), nullptr);
  ZQ_Ref<HK_Popup_Button_Qualifier> type = popup_with(7);
  ZQ_Ref<HK_Button_Behavior> link = behaviour<HK_Button_Behavior>(), label_box = behaviour<HK_Button_Behavior>();
  ZQ_Ref<HK_Color_Well_Behavior> text_well = behaviour<HK_Color_Well_Behavior>();
  ZQ_Ref<KOI_Text_Field> label = field();
  scene.editor->connection_type_pub = type.get();
  scene.editor->does_draw_link_button = link.get();
  scene.editor->does_draw_label_button = label_box.get();
  scene.editor->label_text_color_well = text_well.get();
  scene.editor->label_string_text_field = label.get();
  scene.editor->HKE_show_states_tab();
  EXPECT_EQ(type->get_HK_selected_index(), 0u);
  EXPECT_EQ(link->get_HK_state(), 1);
  EXPECT_EQ(label_box->get_HK_state(), 1);
  EXPECT_EQ(label->KOI_widestring_value()->KOF_utf8_value(), "");
  // The helper has no label graphic yet, so there is no text whose colour could be set. The well
  // comes on once a label has been typed.
  EXPECT_EQ(text_well->get_HK_is_enabled(), 0);
  // The pop-up's items store their types; item 0 stores 0.
  const uint32_t stored[7] = {0, 1, 2, 1001, 1002, 1003, 1004};
  // Items are picked out of order and end with 0, which shows that a connection type can be taken
  // back. Items 3 to 6 store 1001 to 1004, so the index alone would not do.
  for (uint32_t item : {3u, 6u, 1u, 0u}) {
    type->HK_select_item_at_index(item);
    scene.editor->HKE_connection_type_chosen(type.get());
    EXPECT_EQ(helper->get_HK_connection_type(), stored[item]) << item;
  }
  EXPECT_EQ(scene.title(scene.entries() - 1), "Connection Type");
  EXPECT_EQ(scene.edit()->get_KOT_history_types()->elements[scene.entries() - 1], 102u);
  // Typing a label makes an HK_Label sized to the text and enables the wells.
  type_into(label.get(), "Hub");
  scene.editor->HKE_label_text_changed(label.get());
  // The label is kept as the helper's edited graphic, which was null at the start. The handler has
  // to create it before it can store the text.
  KOT_Graphic_Master *made = helper->get_HK_edited_graphic();
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<HK_Label *>(made), nullptr);
  auto *source = static_cast<HK_Label_Source *>(made->source_part);
  EXPECT_EQ(source->get_HK_text()->KOF_utf8_value(), "Hub");
  EXPECT_NE(source->get_HK_font(), nullptr);
  const KOT_Rectangle frame = made->bounds_part->bounds.frame;
  EXPECT_GT(frame.maximum.x - frame.minimum.x, 0);
  EXPECT_EQ(text_well->get_HK_is_enabled(), 1);
  EXPECT_EQ(scene.title(scene.entries() - 1), "Network Label");
  // A colour-panel session on the text well is one entry.
  const uint32_t before = scene.entries();
  for (uint32_t kind : {1u, 3u, 3u, 6u}) {
    text_well->set_HK_event_kind(kind);
    text_well->set_HK_color_record(KOT_Color_Record{KOT_COLOR_MODEL_RGB, kind / 10.0f, 0, 0, 1, 0, 0, -1});
    scene.editor->HKE_label_text_color_changed(text_well.get());
  }
  EXPECT_EQ(scene.entries(), before + 1);
  EXPECT_EQ(scene.title(before), "Network Label Color");
  // The last event's colour, 6 / 10, is the one that stays, although the whole session left just
  // one entry.
  EXPECT_FLOAT_EQ(static_cast<HK_Label_Draw *>(made->draw_part)->get_HK_text_color()->color.component_1, 0.6f);
}

TEST(NetworkTab, AMissingLinksGalleryIsReportedAndAnAppliedLinkTurnsLinksOn) {
  Page_Scene<HKE_Graphic_Network_Editor> scene;
  // No links book is at the expected path in this set-up, so the tab has to report the path on the
  // console and carry on. The helper is still there afterwards.
  const std::string report = stderr_of([&] { scene.editor->HKE_show_single_template_tab(); });
  EXPECT_NE(report.find("Default subgraphics at path: "), std::string::npos) << report;
  EXPECT_NE(report.find("default_links_0.zqibook does not exist!\n"), std::string::npos) << report;
  HK_Vertex_Index_Helper *helper = scene.editor->get_HKE_network_helper();
  ASSERT_NE(helper, nullptr);
  // Link drawing is on by default, so it is turned off here. Otherwise the test could not tell
  // that applying a link graphic is what turns it on.
  helper->set_HK_does_draw_link(0);
  KOT_Graphic_Master *link = HK_Circle::HK_class_information()->HK_new_graphic_with_parent(nullptr);
  scene.editor->HKE_apply_subgraphic_rebuild(link, 0);  // the helper takes it
  EXPECT_EQ(helper->get_HK_connection_graphic(), link);
  EXPECT_EQ(helper->get_HK_does_draw_link(), 1);
  EXPECT_EQ(scene.title(scene.entries() - 1), "Connection Graphic");
  EXPECT_EQ(scene.edit()->get_KOT_history_types()->elements[scene.entries() - 1], 102u);
}

TEST(NetworkTab, ConnectionItemsMarkTheLayersNetworkAndItemZeroLeavesIt) {
  struct Case {
    uint32_t item, type;
    uint8_t marked;
  } cases[] = {{3, 1001, 1}, {1, 1, 1}, {0, 0, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.item);
    // A fresh scene for each case, because the marks stay on the layer once set. In a shared scene
    // the last case, item 0, would find those of the earlier ones.
    Page_Scene<HKE_Graphic_Network_Editor> scene;
    auto *layer_draw = dynamic_cast<HK_Layer_Draw *>(scene.layer->draw_part);
    ASSERT_NE(layer_draw, nullptr);
    // Both this mark and the display's immediate drawing are cleared beforehand, so that a set
    // value after the choice can only come from the choice.
    layer_draw->set_HK_network_needs_rebuild(0);
    KOT_Display_Layer *display =
        dynamic_cast<KOT_View_Master *>(scene.document->get_KOT_page_widget())->get_KOT_display_layer();
    ASSERT_NE(display, nullptr);
    display->set_KOT_displays_immediately(0);
    ZQ_Ref<HK_Popup_Button_Qualifier> type = popup_with(7);
    type->HK_select_item_at_index(c.item);
    scene.editor->HKE_connection_type_chosen(type.get());
    EXPECT_EQ(scene.editor->get_HKE_network_helper()->get_HK_connection_type(), c.type);
    EXPECT_EQ(layer_draw->get_HK_has_network(), c.marked);
    EXPECT_EQ(layer_draw->get_HK_network_needs_rebuild(), c.marked);
    EXPECT_EQ(display->get_KOT_displays_immediately(), c.marked);
  }
}

TEST(NetworkTab, AConnectionBuiltFromTheEditViewBelongsToTheGraphicsPage) {
  Page_Scene<HKE_Graphic_Network_Editor> scene;
  ZQ_Ref<HK_Graphic_Document> edit_page(HK_new_white_page_document(160, 120));
  auto *edit_view = dynamic_cast<KOT_View_Master *>(edit_page->get_KOT_page_widget());
  auto *edit_layer = dynamic_cast<KOT_Graphic_Master *>(edit_view->get_KOT_page_layer()->get_KOT_active_layer());
  KOT_Graphic_Master *shown = HK_Circle::HK_class_information()->HK_new_graphic_with_parent(edit_layer);
  ZQ_Ref<HK_Simple_Content_Index> content((new HK_Simple_Content_Index)->init_HK_with_graphic(edit_layer));
  content->HK_register_graphic(shown);
  // Confirms the starting point: the graphic belongs to the edit view's widget. The check at the
  // end would prove little if both pages shared one widget.
  ASSERT_EQ(shown->get_KOT_widget(), edit_view);
  scene.editor->set_HKE_edit_root_layer(edit_layer);
  ZQ_Ref<KOT_Graphic_Master> made(scene.editor->HKE_subgraphic_from_edit_view());
  // The edit page is declared after the scene and so is destroyed first. Clearing the layer here
  // keeps the editor from pointing at a page that is gone.
  scene.editor->set_HKE_edit_root_layer(nullptr);
  ASSERT_NE(made.get(), nullptr);
  EXPECT_NE(made.get(), shown);
  // The copy has to take on the widget of the page it is meant for. If it kept the edit view's
  // widget, it would refer to a page that can be closed while the graphic lives on.
  EXPECT_EQ(made->get_KOT_widget(), scene.graphic->get_KOT_widget());
}

// The Connection page's frames show what the hosted books hold: the
// gallery's frame a copy of each template of the chosen page, the edit
// view's frame a copy of the connection graphic once one is applied (a
// wide one shrunk into the frame, centred), and nothing of what they
// showed before.
TEST(NetworkTab, TheConnectionPagesFramesShowTheGalleryAndTheConnectionGraphic) {
  Page_Scene<HKE_Graphic_Network_Editor> scene;
  KOT_Graphic_Master *edit_frame = HK_new_template_control(scene.layer, ZQP_Layout_Control::group, {{10, 100}, {150, 160}}, "", false);
  KOT_Graphic_Master *gallery_frame = HK_new_template_control(scene.layer, ZQP_Layout_Control::group, {{10, 20}, {150, 80}}, "", false);
  ASSERT_NE(edit_frame, nullptr);
  ASSERT_NE(gallery_frame, nullptr);
  ZQ_Ref<HK_Simple_Content_Index> content((new HK_Simple_Content_Index)->init_HK_with_graphic(scene.layer));
  // The frames are placed in the scene's layer before the editor is given them, since the copies
  // will become members of these frames.
  content->HK_register_graphic(edit_frame);
  content->HK_register_graphic(gallery_frame);
  scene.editor->edit_control_view = edit_frame;
  scene.editor->template_scroll_view = gallery_frame;
  // A gallery page of three links.
  ZQ_Ref<HK_Graphic_Document> gallery(HK_new_white_page_document(320, 190));
  auto *gallery_view = dynamic_cast<KOT_View_Master *>(gallery->get_KOT_page_widget());
  auto *gallery_layer = dynamic_cast<KOT_Graphic_Master *>(gallery_view->get_KOT_page_layer()->get_KOT_active_layer());
  ZQ_Ref<HK_Simple_Content_Index> gallery_content((new HK_Simple_Content_Index)->init_HK_with_graphic(gallery_layer));
  for (int i = 0; i < 3; ++i) {
    KOT_Graphic_Master *link = HK_Line::HK_class_information()->HK_new_graphic_with_parent(gallery_layer);
    // Three lines, each 24 wide and 48 apart, at x 16, 64 and 112. The distinct positions let the
    // test follow their order into the frame.
    link->source_part->HK_set_frame({{16.0 + 48 * i, 83}, {40.0 + 48 * i, 107}});
    link->draw_part->HK_pull_source_data();
    gallery_content->HK_register_graphic(link);
  }
  scene.editor->gallery_root_layer = gallery_layer;
  auto frame_members = [](KOT_Graphic_Master *frame) { return HK_children_of(frame)->get_HK_graphic_count(); };
  scene.editor->HKE_show_hosted_copies();
  // Member 0 of a frame is its own outline, and the copies come after it; hence one plus the three
  // links of the gallery.
  EXPECT_EQ(frame_members(gallery_frame), 1u + 3);
  // No connection graphic yet: the edit view's frame says so.
  ASSERT_EQ(frame_members(edit_frame), 2u);
  {
    auto *none = dynamic_cast<HK_Label_Source *>(HK_children_of(edit_frame)->HK_graphic_at_index(1)->source_part);
    ASSERT_NE(none, nullptr);
    ASSERT_NE(none->get_HK_text(), nullptr);
    EXPECT_EQ(none->get_HK_text()->KOF_utf8_value(), "No Connection Graphic");
  }
  // The copies lie inside the frame's outline, in the gallery's order.
  const KOT_Rectangle outline = HK_children_of(gallery_frame)->HK_graphic_at_index(0)->bounds_part->bounds.reference;
  // Starts left of the frame and must grow strictly with each copy. Two copies on the same spot,
  // or in another order than the gallery's, would fail.
  double last_x = -1;
  for (uint32_t i = 1; i < frame_members(gallery_frame); ++i) {
    const KOT_Rectangle r = HK_children_of(gallery_frame)->HK_graphic_at_index(i)->bounds_part->bounds.reference;
    EXPECT_GE(r.minimum.x, outline.minimum.x) << i;
    EXPECT_LE(r.maximum.x, outline.maximum.x) << i;
    EXPECT_GE(r.minimum.y, outline.minimum.y) << i;
    EXPECT_LE(r.maximum.y, outline.maximum.y) << i;
    EXPECT_GT(r.minimum.x, last_x) << i;
    last_x = r.minimum.x;
  }
  // A connection graphic wider than the frame, applied: shown shrunk and
  // centred; shown again, the frames hold as many copies as before.
  KOT_Graphic_Master *wide = HK_Line::HK_class_information()->HK_new_graphic_with_parent(scene.layer);
  // At 400 wide, the line cannot fit a frame made 140 wide, so it has to be scaled down. Centring
  // alone would let it stick out on both sides.
  wide->source_part->HK_set_frame({{0, 0}, {400, 40}});
  wide->draw_part->HK_pull_source_data();
  scene.editor->HKE_apply_subgraphic_rebuild(wide, 0);
  // The count is still 2, but for another reason than before: the copy has taken the place of the
  // "No Connection Graphic" label. The apply alone updates the frame, without a further call from
  // the test.
  ASSERT_EQ(frame_members(edit_frame), 2u);
  const KOT_Rectangle box = HK_children_of(edit_frame)->HK_graphic_at_index(0)->bounds_part->bounds.reference;
  const KOT_Rectangle shown = HK_children_of(edit_frame)->HK_graphic_at_index(1)->bounds_part->bounds.reference;
  EXPECT_LE(shown.maximum.x - shown.minimum.x, box.maximum.x - box.minimum.x);
  EXPECT_NEAR((shown.minimum.x + shown.maximum.x) / 2, (box.minimum.x + box.maximum.x) / 2, 1e-9);
  EXPECT_NEAR((shown.minimum.y + shown.maximum.y) / 2, (box.minimum.y + box.maximum.y) / 2, 1e-9);
  // Running it a second time must replace the old copies. If they were added to those already
  // shown, the gallery's frame would hold 7 members.
  scene.editor->HKE_show_hosted_copies();
  EXPECT_EQ(frame_members(gallery_frame), 1u + 3);
  EXPECT_EQ(frame_members(edit_frame), 2u);
  // The gallery document is destroyed before the scene, so the editor must let go of its layer
  // first.
  scene.editor->gallery_root_layer = nullptr;
}

// ---- On the sample book ----

TEST(EffectsTab, TheShadowOfTheSampleRectangleChangesThePageAndOneUndoRestoresIt) {
  Shared_Facility_Scope shared;
  Run_Mode_Scope run_mode{1};
  Quiet_Log quiet;
  ZQ_Temporary_Folder folder{"effects_sample_book"};
  Backstore_Folder backstore{folder.path()};
  const std::string book = folder.file("sample.zqibook");
  ZQ_Ref<KOF_String> path(KOF_new_string(book));
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(book.c_str());
  KOT_Document *opened = nullptr;
  // A failed ASSERT inside a lambda leaves just the lambda, and the test goes on. The check for a
  // null document below is what stops it when the book could not be written or read.
  stderr_of([&] { ASSERT_EQ(HK_write_sample_book(path.get()), 1); });
  stderr_of([&] { opened = KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5); });
  ZQ_Ref<HK_Graphic_Document> document(dynamic_cast<HK_Graphic_Document *>(opened));
  ASSERT_NE(document.get(), nullptr);
  auto *view = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  // Recording is set by hand, as this page comes from a file and not from Page_Scene. Without it
  // the shadow change would leave no step to go back to.
  view->get_KOT_page_layer()->set_KOT_does_use_history(HKE_HISTORY_RECORDING_ON);
  auto *layer = dynamic_cast<HK_Graphic_List_Holder_Interface *>(view->get_KOT_page_layer()->get_KOT_active_layer());
  ASSERT_NE(layer, nullptr);
  KOT_Graphic_Master *rectangle = layer->get_HK_graphic_list()->HK_graphic_at_index(1);  // the red box
  ASSERT_NE(rectangle, nullptr);
  // Draws the page afresh into its own bitmap on each call, so the images before the change, after
  // it and after the undo can be compared pixel by pixel.
  auto draw = [&] {
    ZQP_Bitmap bitmap;
    stderr_of([&] { EXPECT_EQ(HK_draw_document_page_pixels(document.get(), 1, 306, 396, &bitmap), 1); });
    return bitmap;
  };
  const ZQP_Bitmap before = draw();
  ZQ_Ref<HKE_Effects_Editor> editor(
      static_cast<HKE_Effects_Editor *>((new HKE_Effects_Editor)->KOT_init_with_user_facility_index(nullptr, 0)));
  editor->KOT_attach_to_graphic(rectangle);
  ZQ_Ref<HK_Button_Behavior> shadow = behaviour<HK_Button_Behavior>();
  editor->shadow_type_button = shadow.get();
  shadow->HK_update_state(1);
  editor->HKE_shadow_type_changed(shadow.get());
  EXPECT_EQ(Page_Scene<HKE_Effects_Editor>::style_of(rectangle)->get_HK_shadow_type(), 1u);
  EXPECT_NE(draw().pixels, before.pixels) << "the shadow shows on the page";
  KOT_Graphic_Edit *edit = rectangle->get_KOT_edit_part();
  ASSERT_EQ(edit->KOT_history_step_count(), 1u);
  EXPECT_EQ(edit->get_KOT_history_titles()->KOF_widestring_list_element_at_index(0)->KOF_utf8_value(), "Shadow Type");
  // Step 0 holds the state from before the shadow was set, so applying it is the undo. The stored
  // type and the drawn page are both checked, as either could be left behind.
  ASSERT_EQ(edit->HK_apply_history_step_mode(0, 1), 1);
  EXPECT_EQ(Page_Scene<HKE_Effects_Editor>::style_of(rectangle)->get_HK_shadow_type(), 0u);
  // A plain comparison under EXPECT_TRUE, so a failure prints the short note and not two whole
  // pixel buffers.
  EXPECT_TRUE(draw().pixels == before.pixels) << "the undone page is pixel-equal to the first";
}


// ---- Parser ----

// An archive text without its writing date.
std::string hket_undated(const std::string &text) {
  // Cuts from the word to the end of its line and keeps the line break, so the other lines stay as
  // they were. Two encodings of the same graphic, written at different times, then compare equal.
  // Text without the word is returned unchanged.
  const size_t at = text.find("notice_date");
  if (at == std::string::npos) return text;
  const size_t end = text.find('\n', at);
  return text.substr(0, at) + (end == std::string::npos ? std::string() : text.substr(end));
}

// An inspector controller that notes what it is asked to inspect.
class HKET_Inspecting_Owner : public ZQ_Root {
  ZQ_DECLARE_CLASS(HKET_Inspecting_Owner)
 public:
  // Plain pointers in order of arrival, kept for comparison alone. The length matters too: one
  // apply must ask for exactly one inspection.
  std::vector<ZQ_Root *> inspected;
  uint32_t KOT_inspect(ZQ_Root *object) {
    inspected.push_back(object);
    return 1;
  }
};
// Makes the method callable by its name. The parser editor knows its owner just as an object, so
// the plain C++ function would be out of its reach.
const ZQ_Method_Entry k_hket_inspecting_owner_methods[] = {
    ZQ_METHOD("KOT_inspect:", &HKET_Inspecting_Owner::KOT_inspect),
};
ZQ_DEFINE_CLASS(HKET_Inspecting_Owner, ZQ_Root, k_hket_inspecting_owner_methods, {})

struct Parser_Scene : Page_Scene<HKE_Parser_Editor> {
  // A picture of the whole graphic as undated text. Comparing it before and after a refused parse
  // shows that nothing changed, wherever in the graphic the change would have been.
  std::string encoded() {
    ZQ_Ref<KOT_Text_Dictionary_Coder> coder(static_cast<KOT_Text_Dictionary_Coder *>(
        (new KOT_Text_Dictionary_Coder)
            ->KOT_init_with_level_document_owner_options(0, nullptr, nullptr,
                                                         KOT_encoding_options_record_for(KOT_ENCODING_TEXT))));
    coder->KOT_encode_root_object(graphic);
    return hket_undated(KOF_text(coder->get_KOT_encoding()));
  }
  std::string shown() {
    ZQ_Ref<KOF_String> text(editor->HKE_new_text_of_view());
    return KOF_text(text.get());
  }
  // Puts the text in the editor's view and parses from there, as a user would. What it returns is
  // the console output, where the editor says why a text was refused.
  std::string parse(const std::string &text) {
    ZQ_Ref<KOF_String> bytes(KOF_new_string(text));
    editor->HKE_show_text(bytes.get());
    return stderr_of([&] { editor->HKE_parse_dictionary_text(); });
  }
};

// Every whole-word use of a class name replaced by another.
std::string hket_renamed(std::string text, const std::string &from, const std::string &to) {
  // The search resumes behind the inserted text, so a new name that contains the old one cannot be
  // matched again and loop for ever.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    const char next = at + from.size() < text.size() ? text[at + from.size()] : ' ';
    if (std::isalnum(static_cast<unsigned char>(next)) || next == '_') {
      // Skips a longer name such as HK_Circle_Source. The loop step then adds the length of the
      // new name, so the two together move on by the old one: for 9 and 12 letters, -3 and +12
      // make 9. The subtraction may wrap, which is well defined for size_t and cancels out.
      at += from.size() - to.size();
      continue;
    }
    text.replace(at, from.size(), to);
  }
  return text;
}

TEST(ParserTab, DictionaryTextAppliesAsOneChangeAndForeignTextsChangeNothing) {
  Parser_Scene scene;
  scene.editor->set_HKE_representation_index(4);
  scene.editor->HKE_show_representation();
  const std::string text = scene.shown();
  ASSERT_NE(text.find("HK_Circle"), std::string::npos) << text;
  // Ties the view to the coder: for this representation it shows what encoding the graphic gives.
  // The writing dates are removed on both sides, as the two were made at different moments.
  EXPECT_EQ(hket_undated(text), scene.encoded());
  const uint32_t entries = scene.entries();
  // The graphic's own text conforms: one entry, the same graphic.
  EXPECT_EQ(scene.parse(text).find("non-conforming"), std::string::npos);
  EXPECT_EQ(scene.entries(), entries + 1);
  EXPECT_EQ(scene.title(scene.entries() - 1), "Parse Dictionary");
  // Taken after the successful parse, so the refused texts are measured against the graphic as
  // that parse left it.
  const std::string before = scene.encoded();
  hket_counted_objects = 0;
  const std::string foreign[] = {
      hket_renamed(text, "HK_Circle", "HK_Rectangle"),           // another kind
      hket_renamed(text, "HK_Circle", "HKET_Counted_Circle"),    // off the decodable list
      hket_renamed(text, "HK_Circle", "HKET_Counted_Stranger"),  // not a graphic at all
  };
  for (const std::string &t : foreign) {
    EXPECT_NE(scene.parse(t).find(HKE_PARSER_NON_CONFORMING), std::string::npos);
    EXPECT_EQ(scene.encoded(), before);
  }
  // The two counting classes were named in texts that were refused. None was built on the way, so
  // the names are checked before any object is made.
  EXPECT_EQ(hket_counted_objects, 0);
  // A text cut in the middle changes nothing.
  scene.parse(text.substr(0, text.size() / 2));
  EXPECT_EQ(scene.encoded(), before);
  // An empty text says so and records nothing.
  const uint32_t recorded = scene.entries();
  EXPECT_EQ(scene.parse(""), HKE_PARSER_EMPTY_TEXT);
  EXPECT_EQ(scene.entries(), recorded);
}

TEST(ParserTab, TheEditViewReplacesTheGraphicInItsPlaceAndOneUndoRestoresThePage) {
  struct Case {
    uint32_t copies;  // graphics in the edit view
  } cases[] = {{2}, {1}, {0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.copies);
    Parser_Scene scene;
    // A second circle behind the first. It must keep its place after the replacement and after the
    // undo, which shows that the new graphic went into the old one's position and not to the end
    // of the list.
    KOT_Graphic_Master *after = scene.add_graphic(HK_Circle::HK_class_information(), {{100, 100}, {150, 150}});
    // The edit view: the root layer of a page of its own.
    ZQ_Ref<HK_Graphic_Document> edit_page(HK_new_white_page_document(160, 120));
    auto *edit_view = dynamic_cast<KOT_View_Master *>(edit_page->get_KOT_page_widget());
    auto *edit_layer = dynamic_cast<KOT_Graphic_Master *>(edit_view->get_KOT_page_layer()->get_KOT_active_layer());
    ZQ_Ref<HK_Simple_Content_Index> content((new HK_Simple_Content_Index)->init_HK_with_graphic(edit_layer));
    for (uint32_t i = 0; i < c.copies; ++i) {
      KOT_Graphic_Master *g = HK_Circle::HK_class_information()->HK_new_graphic_with_parent(edit_layer);
      // The copies lie side by side, at x 10 to 40 and 50 to 80, so two of them remain distinct
      // once they are joined in a group.
      g->source_part->HK_set_frame({{10.0 + 40 * i, 10}, {40.0 + 40 * i, 40}});
      g->draw_part->HK_pull_source_data();
      content->HK_register_graphic(g);
    }
    scene.editor->edit_root_layer = edit_layer;
    HK_Graphic_List *list = HK_children_of(scene.layer);
    ASSERT_EQ(list->HK_index_of_graphic(scene.graphic), 0u);
    auto draw = [&] {
      ZQP_Bitmap bitmap;
      stderr_of([&] { EXPECT_EQ(HK_draw_document_page_pixels(scene.document.get(), 1, 200, 200, &bitmap), 1); });
      return bitmap;
    };
    // The active graphics of the layer, in drawing order.
    auto active_graphics = [&] {
      std::vector<KOT_Graphic_Master *> found;
      HK_Graphic_List *now = dynamic_cast<HK_Layer_Draw *>(scene.layer->draw_part)->get_HK_graphic_list();
      // Takes the list the layer draws from and leaves out inactive graphics, so one that is still
      // listed but no longer active does not count as being on the page.
      for (uint32_t i = 0; now && i < now->get_HK_graphic_count(); ++i)
        if (KOT_Graphic_Master *g = now->HK_graphic_at_index(i); g && g->get_KOT_is_active()) found.push_back(g);
      return found;
    };
    const ZQP_Bitmap before = draw();
    ZQ_Ref<HKET_Inspecting_Owner> owner(static_cast<HKET_Inspecting_Owner *>((new HKET_Inspecting_Owner)->KOF_init()));
    scene.editor->set_KOT_owner(owner.get());
    scene.editor->HKE_apply_edit_view();
    // The owner is declared after the scene and destroyed before it, and so is the edit page. Both
    // links are cut right after the apply, while their targets still exist.
    scene.editor->set_KOT_owner(nullptr);
    scene.editor->edit_root_layer = nullptr;
    const std::vector<KOT_Graphic_Master *> active = active_graphics();
    // The inspector is turned to the new graphic (or, with none, to what
    // the layer shows), never left on the replaced one.
    ASSERT_EQ(owner->inspected.size(), 1u);
    if (c.copies > 0) { EXPECT_EQ(owner->inspected[0], active[0]); }
    // Holds for an empty edit view as well, where there is no new graphic to turn to. An inspector
    // left on the replaced graphic would go on editing something that is no longer shown.
    EXPECT_NE(owner->inspected[0], scene.graphic);
    EXPECT_TRUE(scene.changed());
    EXPECT_NE(draw().pixels, before.pixels) << "the replacement shows on the page";
    if (c.copies == 0) {
      ASSERT_EQ(active.size(), 1u);
      EXPECT_EQ(active[0], after);
    } else {
      ASSERT_EQ(active.size(), 2u);
      EXPECT_EQ(active[1], after);
      EXPECT_NE(active[0], scene.graphic);
    }
    // Two graphics cannot take one place, so they arrive as a single group with both as members.
    // This keeps the layer's count at 2, the same as with one copy.
    if (c.copies == 2) {
      auto *group = dynamic_cast<HK_Group_Source *>(active[0]->source_part);
      ASSERT_NE(group, nullptr);
      HK_Graphic_List *members = group->get_HK_graphic_list();
      ASSERT_EQ(members->get_HK_graphic_count(), 2u);
      // The members must come out of the edit view unselected. A member without an edit part has
      // no selection and passes as well.
      for (uint32_t i = 0; i < 2; ++i) EXPECT_FALSE(members->HK_graphic_at_index(i)->get_KOT_edit_part() &&
                                                     members->HK_graphic_at_index(i)->get_KOT_edit_part()->get_KOT_is_selected());
    }
    // One Undo brings the graphic back in its place and the page as it was
    // (once the new graphic is no longer focused, the Edit menu's Undo
    // steps the layer's history).
    dynamic_cast<HK_Layer_Edit *>(scene.layer->get_KOT_edit_part())->set_HK_focused_graphic(nullptr);
    ZQ_Ref<HK_Undo_Manager> undo((new HK_Undo_Manager)->init_HK_with_page_layer(scene.page));
    // The name shows that the undo about to run belongs to the replacement and not to some other
    // step, such as the adding of the second circle.
    EXPECT_EQ(undo->get_HK_undo_action_name()->KOF_utf8_value(), "Parse");
    ASSERT_EQ(undo->HK_undo(), 1);
    const std::vector<KOT_Graphic_Master *> restored = active_graphics();
    // An EXPECT with a guard, so the pixel comparison below still runs if the count is wrong. Just
    // the second graphic is compared by pointer; that the first is back as it was shows in the
    // drawn page.
    EXPECT_EQ(restored.size(), 2u);
    if (restored.size() == 2) {
      EXPECT_EQ(restored[1], after);
    }
    EXPECT_TRUE(draw().pixels == before.pixels) << "the undone page is pixel-equal to the first";
  }
}

}  // namespace general_tabs_test
