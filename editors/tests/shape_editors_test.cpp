// The shape inspectors driven through their controls: angle entry and the
// whole-ellipse rule of the circle, one history entry per dial gesture,
// the corner radius clamps of the rectangle and the curve, slope, closure
// and picked rows of the point shapes, and the label's text, line-break,
// font and character-set rules with the text lines table.
#include "editors/data/hke_coordinates_table.h"
#include "editors/data/hke_data_points_table.h"
#include "editors/framework/hke_edit_menus.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/tests/hke_editor_test_support.h"
#include "editors/datagraphics/hke_point_tags_editor.h"
#include "editors/shapes/hke_circle_editor.h"
#include "editors/shapes/hke_corner_editors.h"
#include "editors/shapes/hke_effects_editor.h"
#include "editors/shapes/hke_image_editor.h"
#include "editors/shapes/hke_label_editor.h"
#include "editors/shapes/hke_point_editors.h"
#include "editors/shapes/hke_shape_templates.h"
#include "editors/shapes/hke_subgraphic_editors.h"
#include "arrays/core/kog_types.h"
#include "arrays/families/kog_bezier_segment_array.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_dial_behavior.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_image.h"
#include "engine/controls/hk_slider_behavior.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/documents/hk_event_action_relay.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_user_facilities.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_cubic_bezier.h"
#include "engine/kinds/hk_cubic_bezier_edit.h"
#include "engine/kinds/hk_curve.h"
#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_line.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/hk_polygon_edit.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/panels/hk_number_selectors.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/public/zqpublic_data_table.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/tests/support/zq_test_support.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "platform/images/zqp_images.h"
#include "toolkit/coding/validators/kot_string_validator.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_link.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

// A data table that notes what the inspector asks of it.
class HKET_Noting_Data_Table : public ZQPUBLIC_DataTable {
  ZQ_DECLARE_CLASS(HKET_Noting_Data_Table)
 public:
  // The order of the calls is kept, not just their number, because the polygon test checks that
  // the table is updated before a row is selected and displayed. None of the overrides passes the
  // call on to the base class.
  std::vector<std::string> calls;
  // The index is unsigned, so the inspector's "no row", -1, arrives here as 0xFFFFFFFF.
  uint32_t selected = 0;
  void HK_select_index(uint32_t index) override {
    selected = index;
    calls.push_back("select");
  }
  void HK_update_table() override { calls.push_back("update"); }
  void HK_display_table() override { calls.push_back("display"); }
};
ZQ_DEFINE_CLASS(HKET_Noting_Data_Table, ZQPUBLIC_DataTable, {}, {})

// A label inspector whose empty-text alert is a panel of its own.
class HKET_Alerting_Label_Editor : public HKE_Label_Editor {
  ZQ_DECLARE_CLASS(HKET_Alerting_Label_Editor)
 public:
  ZQ_Ref<KOT_Alert_Selector> alert{static_cast<KOT_Alert_Selector *>((new KOT_Alert_Selector)->KOF_init())};
  uint32_t custom_angle_titles = 0;
  // The same alert is returned for any variant and view, so a test can read its title, message and
  // button text and press its button without a window.
  ZQ_Root *HKE_alert_selector_variant_for_view(uint32_t, ZQ_Root *) override { return alert.get(); }
  // Counts the calls in place of the base behaviour; a test compares the count before and after
  // opening a panel to see which way the request went.
  void HKE_title_custom_angle() override { ++custom_angle_titles; }
};
ZQ_DEFINE_CLASS(HKET_Alerting_Label_Editor, HKE_Label_Editor, {}, {})

namespace shape_editors_test {

// Written to full double precision because the end stepper and the end dial are compared with it
// exactly and not within a tolerance.
constexpr double k_two_pi = 6.283185307179586;

ZQ_Ref<KOI_Text_Field> make_field() {
  return ZQ_Ref<KOI_Text_Field>(static_cast<KOI_Text_Field *>((new KOI_Text_Field)->KOF_init()));
}

// Only changes what the field holds. No action is sent, so a test calls the handler of the
// inspector itself, usually with this field as the sender.
void type_into(KOI_Text_Field *field, const std::string &text) {
  ZQ_Ref<KOF_Widestring> value((new KOF_Widestring)->KOF_init_from_utf8(text));
  field->KOI_update_to_widestring_value(value.get());
}

// A graphic of the kind with the given frame, an inspector of the class
// attached to it, and a facility whose companion notes messages.
// Graphics made in an editing run mode, so that they have edit parts.
template <class Editor, class Kind>
struct Shape_Scene {
  // Members are initialized in the order of their declaration, so the run mode is already set when
  // the graphic further down is created. Moved below the graphic, it would come too late for the
  // edit part that the history helpers read.
  Run_Mode_Scope run_mode{1};
  Shared_Facility_Scope shared;
  ZQ_Ref<HK_Screen_User_Facility> facility{(new HK_Screen_User_Facility)->KOT_init_with_kind(1)};
  HKET_Editing_Companion *companion = static_cast<HKET_Editing_Companion *>((new HKET_Editing_Companion)->KOF_init());
  ZQ_Ref<KOT_Graphic_Master> graphic{Kind::HK_class_information()->HK_new_graphic_with_parent(nullptr)};
  ZQ_Ref<Editor> editor;

  // A test that needs its own inspector class passes a new object that has not been initialized:
  // the constructor runs the initializer on it, just as on the default one, and the scene's
  // reference then holds it.
  explicit Shape_Scene(KOT_Rectangle frame, Editor *made = nullptr) {
    facility->set_KOT_application_companion(companion);  // the facility keeps it
    // The frame goes in through the source part, and the draw part then pulls it. Both happen
    // before the inspector is attached, so it meets a graphic whose parts already agree.
    graphic->source_part->HK_set_frame(frame);
    if (graphic->draw_part) graphic->draw_part->HK_pull_source_data();
    editor = ZQ_Ref<Editor>(static_cast<Editor *>((made ? made : new Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
    editor->KOT_attach_to_graphic(graphic.get());
    // Not hosted: every control of the inspector counts as shown.
    if (editor->get_HKE_tab_host()) editor->get_HKE_tab_host()->is_hosted = 0;
  }
  HK_Graphic_Edit *edit() { return dynamic_cast<HK_Graphic_Edit *>(graphic->get_KOT_edit_part()); }
  // A graphic without a suitable edit part counts as having no history, so this can be called at
  // any time. history_title has no such check and is only for an entry known to exist, which is
  // why tests often assert the count first.
  uint32_t history_count() { return edit() ? edit()->KOT_history_step_count() : 0; }
  std::string history_title(uint32_t i) {
    KOF_Widestring *t = edit()->get_KOT_history_titles()->KOF_widestring_list_element_at_index(i);
    return t ? t->KOF_utf8_value() : std::string();
  }
};

// ---- Circle ----

struct Circle_Scene : Shape_Scene<HKE_Circle_Editor, HK_Circle> {
  ZQ_Ref<KOI_Text_Field> start_field = make_field(), end_field = make_field();
  ZQ_Ref<HK_Stepper_Behavior> start_stepper = make_behaviour<HK_Stepper_Behavior>();
  ZQ_Ref<HK_Stepper_Behavior> end_stepper = make_behaviour<HK_Stepper_Behavior>();
  ZQ_Ref<HK_Dial_Behavior> start_dial = make_behaviour<HK_Dial_Behavior>();
  ZQ_Ref<HK_Dial_Behavior> end_dial = make_behaviour<HK_Dial_Behavior>();
  Circle_Scene() : Shape_Scene({{0, 0}, {100, 60}}) {
    editor->start_angle_text_field = start_field.get();
    editor->end_angle_text_field = end_field.get();
    editor->start_angle_stepper = start_stepper.get();
    editor->end_angle_stepper = end_stepper.get();
    editor->start_angle_dial = start_dial.get();
    editor->end_angle_dial = end_dial.get();
    // The attachment in the base constructor ran before these controls were connected, so they are
    // still unfilled; this refresh brings them to the circle's values.
    editor->HKE_update_controls();
  }
  // The source is fetched from the graphic at each call and not kept, so a test sees the part that
  // the graphic holds at that moment.
  HK_Circle_Source *source() { return static_cast<HK_Circle_Source *>(graphic->source_part); }
  void type_start(const char *text) {
    type_into(start_field.get(), text);
    editor->HKE_start_angle_action(start_field.get());
  }
  void type_end(const char *text) {
    type_into(end_field.get(), text);
    editor->HKE_end_angle_action(end_field.get());
  }
};

TEST(CircleEditor, TypedAnglesFollowTheWholeEllipseRule) {
  // A start of 0 with an end of a full turn is the whole ellipse and closes it. 0.000001 degrees
  // still counts as 0 and is stored as exactly 0, while 0.001 degrees, about 0.0000175 radians,
  // already cuts a wedge. Other angles are brought into one turn: -90 becomes 270 degrees, 3π/2,
  // and 720 becomes 2π. The start may lie past the end, as 3π/2 with an end of 1.0 shows.
  const struct {
    const char *field;  // "start" or "end"
    const char *typed;
    double start, end;  // the other angle before, in radians
    uint32_t closure;
    double stored_start, stored_end;
  } cases[] = {
      {"start", "0", 1.0, k_two_pi, HK_ARC_FULL, 0, k_two_pi},
      {"start", "0.000001", 1.0, k_two_pi, HK_ARC_FULL, 0, k_two_pi},
      {"start", "0.001", 1.0, k_two_pi, HK_ARC_WEDGE, 0.001 * 0.0174532925199433, k_two_pi},
      {"end", "360", 0, 1.0, HK_ARC_FULL, 0, k_two_pi},
      {"end", "720", 0, 1.0, HK_ARC_FULL, 0, k_two_pi},
      {"start", "-90", 0, 1.0, HK_ARC_WEDGE, 3 * M_PI / 2, 1.0},
      {"end", "90", 0, k_two_pi, HK_ARC_WEDGE, 0, M_PI / 2},
  };
  for (const auto &c : cases) {
    Circle_Scene scene;
    scene.source()->set_HK_start_angle(c.start);
    scene.source()->set_HK_end_angle(c.end);
    // Each row starts as a wedge, so a full closure found afterwards was set by the rule and was
    // not there before.
    scene.source()->set_HK_arc_closure(HK_ARC_WEDGE);
    if (std::string(c.field) == "start") scene.type_start(c.typed);
    else scene.type_end(c.typed);
    EXPECT_EQ(scene.source()->get_HK_arc_closure(), c.closure) << c.field << " " << c.typed;
    EXPECT_NEAR(scene.source()->get_HK_start_angle(), c.stored_start, 1e-12) << c.typed;
    EXPECT_NEAR(scene.source()->get_HK_end_angle(), c.stored_end, 1e-12) << c.typed;
    // The typed angle can change the closure as well, but both belong to one entry, named after
    // the end that was edited.
    EXPECT_EQ(scene.history_count(), 1u) << c.typed;
    EXPECT_EQ(scene.history_title(0), std::string(c.field) == "start" ? "Start Wedge Angle" : "End Wedge Angle");
  }
  // The end stepper and dial show the full turn stored for 360.
  Circle_Scene scene;
  scene.type_end("360");
  // A full turn must not be folded to 0: the exact comparison with 2π makes sure that 360 stays
  // apart from 0 in both controls.
  EXPECT_EQ(scene.end_stepper->get_HK_control_value(), k_two_pi);
  EXPECT_EQ(scene.end_dial->get_HK_angle(), k_two_pi);
}

TEST(CircleEditor, ANonNumberIsReportedAtItsFieldEvenFromTheDial) {
  Circle_Scene scene;
  scene.source()->set_HK_start_angle(1.0);
  type_into(scene.start_field.get(), "abc");
  scene.editor->HKE_start_angle_action(scene.start_field.get());
  // A dial has no text that could be wrong, so the bad value is put in as a NaN. The message it
  // causes is still placed at the start angle's text field, like the one for the typed "abc".
  scene.start_dial->set_HK_stored_angle(std::nan(""));
  scene.editor->HKE_start_angle_action(scene.start_dial.get());
  ASSERT_EQ(scene.companion->messages.size(), 2u);
  for (const auto &message : scene.companion->messages) {
    EXPECT_EQ(message.first, "The start angle must be a valid decimal number in unit of degrees.\n");
    EXPECT_EQ(message.second, scene.start_field.get());
  }
  // Two refusals leave the circle at 1.0 and the history empty, and the dial, which held the NaN,
  // is set back from the circle.
  EXPECT_EQ(scene.source()->get_HK_start_angle(), 1.0);
  EXPECT_EQ(scene.start_dial->get_HK_angle(), 1.0);  // reset from the circle
  EXPECT_EQ(scene.history_count(), 0u);
}

TEST(CircleEditor, OneDialDragIsOneEntryHoldingTheStateAtMouseDown) {
  Circle_Scene scene;
  HK_Graphic_Edit *edit = scene.edit();
  ASSERT_NE(edit, nullptr);
  // Kind 1 begins the gesture, 3 continues it and 6 ends it. The selection is hidden only during
  // the kind 3 steps and is back at the end, while the angle follows each step up to the final
  // 1.1.
  const struct {
    uint32_t kind;
    double angle;
    uint8_t shows_selection;
  } drag[] = {{1, 0.5, 1}, {3, 0.7, 0}, {3, 0.9, 0}, {6, 1.1, 1}};
  for (const auto &step : drag) {
    scene.start_dial->set_HK_event_kind(step.kind);
    scene.start_dial->set_HK_stored_angle(step.angle);
    scene.editor->HKE_start_angle_action(scene.start_dial.get());
    EXPECT_EQ(edit->get_KOT_does_show_selection(), step.shows_selection) << step.kind;
  }
  EXPECT_NEAR(scene.source()->get_HK_start_angle(), 1.1, 1e-12);
  // Four calls of the handler make one entry. If each step were recorded, going back once would
  // return only to the previous dial position and not to the state before the drag.
  ASSERT_EQ(scene.history_count(), 1u);
  EXPECT_EQ(scene.history_title(0), "Start Wedge Angle");
  EXPECT_EQ(edit->get_KOT_history_types()->elements[0], 13u);
  // Going back to the entry (after the latest state is kept, as the
  // history menu does) returns to the state at mouse down.
  ZQ_Ref<KOF_Widestring> latest((new KOF_Widestring)->KOF_init_from_utf8("Last State"));
  edit->HK_record_history_type(latest.get(), HK_HISTORY_LAST_STATE);
  EXPECT_EQ(edit->HK_apply_history_step_mode(0, 1), 1);
  // Read from the graphic again after going back, as the step may have given it another source
  // part. The start is 0 and the closure full, so the entry holds the circle from before the first
  // 0.5 was applied.
  auto *restored = static_cast<HK_Circle_Source *>(scene.graphic->source_part);
  EXPECT_EQ(restored->get_HK_start_angle(), 0);
  EXPECT_EQ(restored->get_HK_arc_closure(), uint32_t(HK_ARC_FULL));
}

TEST(CircleEditor, TheAngleSteppersStepOneDegreeAndWrap) {
  Circle_Scene scene;
  ZQ_Ref<HK_Number_Selector> panel((new HK_Number_Selector)->KOT_init_with_selector_manager_variant(nullptr, 1));
  // The selector works on whichever control it is given; the label update that follows is what
  // puts the step of one degree, π/180, into the stepper.
  panel->set_HK_value_control(scene.start_stepper.get());
  panel->KOT_update_labels();
  EXPECT_EQ(scene.start_stepper->get_HK_increment(), 0.017453292519943295);
  // One degree past a full turn gives 0, and one degree below 0 gives the full turn, so stepping
  // in either direction goes round without stopping at an end.
  EXPECT_NEAR(panel->HK_constrain_value(k_two_pi + 0.017453292519943295), 0, 1e-12);
  EXPECT_NEAR(panel->HK_constrain_value(-0.017453292519943295), k_two_pi, 1e-12);
  // A stepper step with key up is one entry; the value is shown in field and dial.
  scene.start_stepper->set_HK_event_kind(112);
  scene.start_stepper->set_HK_control_value(M_PI);
  scene.editor->HKE_start_angle_action(scene.start_stepper.get());
  EXPECT_EQ(scene.history_count(), 1u);
  EXPECT_EQ(scene.start_dial->get_HK_angle(), M_PI);
  // The field's number is in radians here, although typed text is taken as degrees: a typed 90 is
  // stored as π/2. A stepper value of π therefore reads back as π.
  EXPECT_NEAR(scene.start_field->KOI_double_value(), M_PI, 1e-9);
}

// ---- Rectangle and curve ----

struct Rectangle_Scene : Shape_Scene<HKE_Rectangle_Editor, HK_Rectangle> {
  ZQ_Ref<KOI_Text_Field> field = make_field();
  ZQ_Ref<HK_Stepper_Behavior> stepper = make_behaviour<HK_Stepper_Behavior>();
  ZQ_Ref<HK_Slider_Behavior> slider = make_behaviour<HK_Slider_Behavior>();
  // The shorter side is 40, so the largest radius that is not normalized is 20. The radius cases
  // and the slider's maximum are built on this number.
  Rectangle_Scene() : Shape_Scene({{0, 0}, {100, 40}}) {
    editor->corner_radius_text_field = field.get();
    editor->corner_radius_stepper = stepper.get();
    editor->corner_radius_slider = slider.get();
    editor->HKE_update_controls();
  }
  HK_Rectangle_Source *source() { return static_cast<HK_Rectangle_Source *>(graphic->source_part); }
};

// A typed radius the shape can hold is taken and shown in all three
// controls; one it cannot hold (below 0, above half the shorter side or,
// normalized, above 1) is refused with the alert: the shape keeps its
// radius, the field shows it again and no history entry is made.
TEST(RectangleEditor, ATypedRadiusOutsideTheShapeIsRefusedWithTheAlert) {
  // 20 is exactly half the shorter side and is still taken, while 1000 and -5 are refused. With
  // the normalized flag the limit is 1, so 0.5 is taken and the same 3 that would fit as a length
  // is refused. A radius of 0 gives corner kind 0, a positive one kind 2.
  const struct {
    uint8_t normalized;
    const char *typed;
    double stored;
    uint32_t corner_kind;
    bool refused;
  } cases[] = {
      {0, "-5", 3, 0, true},  {0, "1000", 3, 0, true}, {0, "7", 7, 2, false}, {0, "20", 20, 2, false},
      {1, "0.5", 0.5, 2, false}, {1, "3", 3, 0, true}, {1, "-1", 3, 0, true}, {0, "0", 0, 0, false},
  };
  for (const auto &c : cases) {
    Rectangle_Scene scene;
    // Set through the source and not through the inspector, so it makes no history entry and a
    // refused row can expect a count of exactly 0.
    scene.source()->set_HK_corner_radius(3);
    scene.source()->set_HK_radius_is_normalized(c.normalized);
    // Read after the set-up, so that a refused row is compared with the corner kind the shape
    // really had before the entry.
    const uint32_t kind_before = scene.source()->get_HK_corner_kind();
    type_into(scene.field.get(), c.typed);
    scene.editor->HKE_corner_radius_action(scene.field.get());
    EXPECT_EQ(scene.source()->get_HK_corner_radius(), c.stored) << c.typed;
    EXPECT_EQ(scene.source()->get_HK_corner_kind(), c.refused ? kind_before : c.corner_kind) << c.typed;
    // Holds for both outcomes: the field shows the new radius after an accepted entry and 3 again
    // after a refused one, never the refused text.
    EXPECT_EQ(scene.field->KOI_double_value(), c.stored) << c.typed;
    EXPECT_EQ(scene.companion->messages.size(), c.refused ? 1u : 0u) << c.typed;
    EXPECT_EQ(scene.history_count(), c.refused ? 0u : 1u) << c.typed;
    if (!c.refused) {
      EXPECT_EQ(scene.stepper->get_HK_control_value(), c.stored) << c.typed;
      EXPECT_EQ(scene.slider->get_HK_control_value(), c.stored) << c.typed;
      EXPECT_EQ(scene.history_title(0), "Corner Radius");
    }
  }
  // The slider's range follows the shape box, and its value shows in the field.
  Rectangle_Scene scene;
  scene.editor->HKE_update_corner_radius_controls();
  // Half of the shorter side, 40 / 2. The refresh works this out from the shape, so the slider
  // cannot be dragged to a radius that typing would refuse.
  EXPECT_EQ(scene.slider->get_HK_control_maximum(), 20);
  scene.slider->set_HK_event_kind(1);
  scene.slider->set_HK_control_value(12);
  scene.editor->HKE_corner_radius_action(scene.slider.get());
  EXPECT_EQ(scene.field->KOI_double_value(), 12);
}

TEST(RectangleEditor, ANonNumberRadiusChangesNothing) {
  Rectangle_Scene scene;
  scene.source()->set_HK_corner_radius(4);
  // A useful bad value, because standard number parsers such as strtod accept the word "nan". The
  // inspector must refuse it like other text that gives no usable radius.
  type_into(scene.field.get(), "nan");
  scene.editor->HKE_corner_radius_action(scene.field.get());
  ASSERT_EQ(scene.companion->messages.size(), 1u);
  EXPECT_EQ(scene.companion->messages[0].first, "The corner radius must be a valid positive decimal number.\n");
  EXPECT_EQ(scene.source()->get_HK_corner_radius(), 4);
  EXPECT_EQ(scene.history_count(), 0u);
}

TEST(CurveEditor, OrientationFiveSquaresTheCornerAndKeepsTheRadius) {
  Shape_Scene<HKE_Curve_Editor, HK_Curve> scene({{0, 0}, {100, 50}});
  ZQ_Ref<KOI_Pop_Up_Button> popup(static_cast<KOI_Pop_Up_Button *>((new KOI_Pop_Up_Button)->KOF_init()));
  // Orientation types count from 1 and pop-up items from 0. Six items are needed so that type t
  // has item t - 1, as index 4 for type 5 below.
  for (const char *title : {"1", "2", "3", "4", "5", "6"}) {
    ZQ_Ref<KOF_Widestring> t((new KOF_Widestring)->KOF_init_from_utf8(title));
    popup->KOI_append_item_with_title_widestring(t.get());
  }
  scene.editor->orientation_type_pub = popup.get();
  auto *source = static_cast<HK_Curve_Source *>(scene.graphic->source_part);
  source->set_HK_corner_radius(10);
  // A path mode other than 0 is set first, so that the change to 0 under orientation 5 can be
  // seen.
  source->set_HK_path_mode(2);
  popup->KOI_select_item_at_index(4);
  scene.editor->HKE_orientation_action(popup.get());
  EXPECT_EQ(source->get_HK_orientation_type(), 5u);
  EXPECT_EQ(source->get_HK_path_mode(), 0u);
  EXPECT_EQ(source->get_HK_corner_radius(), 10);
  popup->KOI_select_item_at_index(0);
  scene.editor->HKE_orientation_action(popup.get());
  EXPECT_EQ(source->get_HK_orientation_type(), 1u);
  // Orientation 5 set the mode to 0 but left the radius at 10; with type 1 chosen again the mode
  // is back at 2. Clearing the radius for the square corner would lose the rounding for good.
  EXPECT_EQ(source->get_HK_path_mode(), 2u);
  ASSERT_EQ(scene.history_count(), 2u);
  EXPECT_EQ(scene.history_title(1), "Orientation Type");
  // The refresh shows item t - 1.
  source->set_HK_orientation_type(6);
  scene.editor->HKE_update_orientation_controls();
  EXPECT_EQ(popup->KOI_index_of_selected_item(), 5u);
}

TEST(CurveEditor, TheNormalizedSwitchIsOneStepWithTheCurvesTitle) {
  Shape_Scene<HKE_Curve_Editor, HK_Curve> scene({{0, 0}, {100, 50}});
  ZQ_Ref<HK_Button_Behavior> button = make_behaviour<HK_Button_Behavior>();
  button->set_HK_stored_state(1);
  scene.editor->corner_radius_is_normalized_button = button.get();
  auto *source = static_cast<HK_Curve_Source *>(scene.graphic->source_part);
  source->set_HK_corner_radius(8);
  scene.editor->HKE_is_normalized_action(button.get());
  EXPECT_EQ(source->get_HK_corner_radius_is_normalized(), 1);
  // The switch changes only how the radius is read. The number 8 is not converted to a fraction of
  // the shape, and no second entry is made for it.
  EXPECT_EQ(source->get_HK_corner_radius(), 8);
  ASSERT_EQ(scene.history_count(), 1u);
  EXPECT_EQ(scene.history_title(0), "Corner Radius Is Normalized");
}

TEST(ShapeEditors, TabsAndTemplatesFollowTheKind) {
  // Each row names a class and the three lists its tab host must hold, in order. The polygon is
  // the one with two tab templates, for its data and its graphics, and the circle has an
  // additional page of examples.
  const struct {
    ZQ_Class *editor_class;
    std::vector<std::string> tabs, templates, pages;
  } cases[] = {
      {HKE_Curve_Editor::KOF_class_record(),
       {"Curve", "Caps", "Program", "Effects", "Network", "Expert", "Parser", "History", "Dictionary"},
       {"HKBE_Curve_Editor"},
       {"HKBE_Curve_Editor_Prototypes", "HKBE_Curve_Editor_Prototypes_Animated", "HKBE_Graphic_Editor_Help"}},
      {HKE_Circle_Editor::KOF_class_record(),
       {"Ellipse", "Program", "Effects", "Network", "Expert", "Parser", "History", "Dictionary"},
       {"HKBE_Circle_Editor"},
       {"HKBE_Circle_Editor_Prototypes", "HKBE_Circle_Editor_Prototypes_Animated",
        "HKBE_Circle_Editor_Prototypes_Examples", "HKBE_Graphic_Editor_Help"}},
      {HKE_Polygon_Editor::KOF_class_record(),
       {"Polygon", "Program", "Effects", "Network", "Expert", "Parser", "History", "Dictionary"},
       {"HKBE_Polygon_Editor_Data", "HKBE_Polygon_Editor_Graphics"},
       {"HKBE_Polygon_Editor_Prototypes", "HKBE_Polygon_Editor_Prototypes_Animated", "HKBE_Graphic_Editor_Help"}},
  };
  for (const auto &c : cases) {
    // The inspector is made through its class record, which lets one loop build different classes;
    // KOF_alloc gives the bare object and the initializer is called on it as usual.
    ZQ_Ref<HKE_Graphic_Editor> editor(static_cast<HKE_Graphic_Editor *>(
        static_cast<HKE_Graphic_Editor *>(c.editor_class->KOF_alloc())->KOT_init_with_user_facility_index(nullptr, 0)));
    // The surrogates are created before the tabs are built, and only then is the tab host read. No
    // graphic is attached, so the lists depend on the class alone.
    editor->HKE_create_surrogates();
    editor->HKE_build_tabs();
    HKE_Inspector_Tab_Host *host = editor->get_HKE_tab_host();
    ASSERT_NE(host, nullptr);
    // The edit menu works through the inspector's own tab host.
    auto *geometry = dynamic_cast<HKE_Graphic_Geometry_Editor *>(editor.get());
    ASSERT_TRUE(geometry && geometry->get_HKE_edit_menu()) << c.editor_class->name;
    // Compared by pointer: a menu with a host of its own could hold equal titles and still switch
    // tabs that nobody sees.
    EXPECT_EQ(geometry->get_HKE_edit_menu()->get_HKE_tab_host(), host) << c.editor_class->name;
    std::vector<std::string> tabs, templates, pages;
    for (uint32_t i = 0; i < host->tab_titles->length; ++i)
      tabs.push_back(host->tab_titles->KOF_widestring_list_element_at_index(i)->KOF_utf8_value());
    for (uint32_t i = 0; i < host->tab_template_names->length; ++i)
      templates.push_back(KOF_text(host->tab_template_names->KOF_string_list_element_at_index(i)));
    for (uint32_t i = 0; i < host->page_template_names->length; ++i)
      pages.push_back(KOF_text(host->page_template_names->KOF_string_list_element_at_index(i)));
    EXPECT_EQ(tabs, c.tabs) << c.editor_class->name;
    EXPECT_EQ(templates, c.templates) << c.editor_class->name;
    EXPECT_EQ(pages, c.pages) << c.editor_class->name;
  }
}

// ---- Line, Bézier, polygon ----

TEST(LineEditor, TheSlopeButtonFlipsTheDiagonal) {
  Shape_Scene<HKE_Line_Editor, HK_Line> scene({{10, 20}, {110, 70}});
  ZQ_Ref<HK_Button_Behavior> button = make_behaviour<HK_Button_Behavior>();
  scene.editor->is_slope_positive_button = button.get();
  auto *source = static_cast<HK_Line_Source *>(scene.graphic->source_part);
  // Both states are sent in turn, so the button is shown to set the slope in either direction.
  // Each press is a step of its own, hence the two entries.
  for (uint8_t state : {uint8_t(0), uint8_t(1)}) {
    button->set_HK_stored_state(state);
    scene.editor->HKE_slope_action(button.get());
    EXPECT_EQ(source->get_HK_slope_positive(), state);
  }
  EXPECT_EQ(scene.history_count(), 2u);
  EXPECT_EQ(scene.history_title(0), "Slope");
  // The frame stays.
  const KOT_Rectangle r = scene.graphic->bounds_part->bounds.reference;
  // Only the diagonal inside the frame changes. One coordinate of each corner is checked, so a
  // flip made by swapping or moving the corners would show up here.
  EXPECT_EQ(r.minimum.x, 10);
  EXPECT_EQ(r.maximum.y, 70);
}

TEST(CubicBezierEditor, IsClosedCopiesTheFirstSegmentIntoTheLast) {
  Shape_Scene<HKE_Cubic_Bezier_Editor, HK_Cubic_Bezier> scene({{0, 0}, {100, 100}});
  auto *source = static_cast<HK_Cubic_Bezier_Source *>(scene.graphic->source_part);
  KOG_Bezier_Segment_Array *segments = source->get_HK_bezier_nodes();
  ASSERT_NE(segments, nullptr);
  // All eighteen numbers differ, so each value can be traced to its place. After closing, the last
  // segment's second and third points must be those of the first, (3, 4) and (5, 6), in place of
  // (15, 16) and (17, 18).
  const KOG_Bezier_Segment run[3] = {{{1, 2}, {3, 4}, {5, 6}}, {{7, 8}, {9, 10}, {11, 12}}, {{13, 14}, {15, 16}, {17, 18}}};
  segments->KOG_set_bezier_segments_count_capacity(run, 3, 3);
  ZQ_Ref<HK_Button_Behavior> button = make_behaviour<HK_Button_Behavior>();
  scene.editor->is_closed_button = button.get();
  button->set_HK_stored_state(1);
  scene.editor->HKE_is_closed_action(button.get());
  // The array is asked for again because the action may have given the source another one; the
  // pointer from the set-up is not relied on.
  segments = source->get_HK_bezier_nodes();
  // The count stays 3: closing overwrites the last segment and does not append one.
  ASSERT_EQ(segments->get_KOF_length(), 3u);
  EXPECT_EQ(segments->elements[2].second.x, 3);
  EXPECT_EQ(segments->elements[2].third.y, 6);
  ASSERT_EQ(scene.history_count(), 1u);
  EXPECT_EQ(scene.history_title(0), "Is Closed");
  EXPECT_EQ(static_cast<HK_Cubic_Bezier_Edit *>(scene.graphic->get_KOT_edit_part())->get_HK_is_closed(), 1);
  button->set_HK_stored_state(0);
  scene.editor->HKE_is_closed_action(button.get());
  // Opening the path again only clears the flag. The copied points stay, so the former last
  // segment can be had back through the history but not by pressing the button again.
  EXPECT_EQ(source->get_HK_bezier_nodes()->elements[2].second.x, 3);
  EXPECT_EQ(static_cast<HK_Cubic_Bezier_Edit *>(scene.graphic->get_KOT_edit_part())->get_HK_is_closed(), 0);
}

// Attaching the curve and polygon inspectors binds their coordinate tables
// to the graphic's own nodes and points.
TEST(ShapeEditors, AttachingBindsTheCoordinateTableToTheGraphicsData) {
  Shape_Scene<HKE_Cubic_Bezier_Editor, HK_Cubic_Bezier> curve({{0, 0}, {100, 100}});
  // The set-up makes the table source; the inspector is then attached as
  // the inspector window attaches it.
  curve.editor->HKE_build_tabs();
  curve.editor->KOT_attach_to_graphic(curve.graphic.get());
  auto *coordinates = dynamic_cast<HKE_Coordinates_Table *>(curve.editor->get_HKE_table_source());
  ASSERT_NE(coordinates, nullptr);
  auto *nodes = static_cast<HK_Cubic_Bezier_Source *>(curve.graphic->source_part)->get_HK_bezier_nodes();
  ASSERT_NE(nodes, nullptr);
  // The table must hold the very same array, not an equal copy, or edits made in its rows would
  // not reach the curve.
  EXPECT_EQ(coordinates->get_HKE_segments(), nodes);

  Shape_Scene<HKE_Polygon_Editor, HK_Polygon> polygon({{0, 0}, {100, 100}});
  polygon.editor->HKE_build_tabs();
  polygon.editor->KOT_attach_to_graphic(polygon.graphic.get());
  auto *points = dynamic_cast<HKE_Data_Points_Table *>(polygon.editor->get_HKE_table_source());
  ASSERT_NE(points, nullptr);
  auto *vertices = static_cast<HK_Polygon_Source *>(polygon.graphic->source_part)->get_HK_points();
  ASSERT_NE(vertices, nullptr);
  // The same identity is needed for the polygon, whose table is of another class and works on
  // points in place of segments.
  EXPECT_EQ(points->get_HKE_points(), vertices);
}

TEST(PolygonEditor, ThePickedVertexIsTheSelectedRow) {
  Shape_Scene<HKE_Polygon_Editor, HK_Polygon> scene({{0, 0}, {100, 100}});
  auto *edit = static_cast<HK_Polygon_Edit *>(scene.graphic->get_KOT_edit_part());
  // Both hit fields are set to -1, nothing picked, so the selected row does not depend on what a
  // new edit part starts with.
  edit->hit_point = -1;
  edit->hit_segment = -1;
  EXPECT_EQ(scene.editor->HKE_selected_table_row(), -1);
  ZQ_Ref<HKET_Noting_Data_Table> table(
      static_cast<HKET_Noting_Data_Table *>((new HKET_Noting_Data_Table)->init_HK_with_master(nullptr)));
  scene.editor->data_table = table.get();
  scene.editor->HKE_show_data_tab();
  EXPECT_EQ(table->selected, 0xFFFFFFFFu);
  // The third vertex picked on the canvas: row 2 when "Data" is shown.
  edit->hit_point = 2;
  EXPECT_EQ(scene.editor->HKE_selected_table_row(), 2);
  scene.editor->HKE_show_data_tab();
  EXPECT_EQ(table->selected, 2u);
  // Both times the table first rebuilds its rows, then selects, then displays. Selecting before
  // the update could point at a row the table does not have yet.
  EXPECT_EQ(table->calls, (std::vector<std::string>{"update", "select", "display", "update", "select", "display"}));
}

// ---- Label ----

struct Label_Scene : Shape_Scene<HKET_Alerting_Label_Editor, HK_Label> {
  ZQ_Ref<KOI_Text_Field> text_field = make_field();
  // The base constructor initializes the alerting inspector given here, so it must be passed as a
  // new object that nobody has initialized.
  Label_Scene() : Shape_Scene({{0, 0}, {120, 30}}, new HKET_Alerting_Label_Editor) {
    editor->HKE_build_tabs();
    // A second attachment, needed because the base constructor attached the graphic before the
    // tabs were built.
    editor->KOT_attach_to_graphic(graphic.get());
    editor->label_widestring_text_field = text_field.get();
    // The text goes directly into the source, so each test starts with "Hello" and an empty
    // history.
    set_text("Hello");
  }
  HK_Label_Source *source() { return static_cast<HK_Label_Source *>(graphic->source_part); }
  void set_text(const char *text) {
    ZQ_Ref<KOF_Widestring> t((new KOF_Widestring)->KOF_init_from_utf8(text));
    source()->HK_set_text(t.get());
  }
  std::string text() { return source()->get_HK_text()->KOF_utf8_value(); }
};

TEST(LabelEditor, TheFormatterStartsEmptyAndOtherPanelsGoToTheBasicInspector) {
  Label_Scene scene;
  ZQ_Ref<HK_Formatter_Behavior> button = make_behaviour<HK_Formatter_Behavior>();
  ZQ_Ref<HK_Popup_Button_Qualifier> angles = make_behaviour<HK_Popup_Button_Qualifier>();
  scene.editor->label_formatter_button = button.get();
  scene.editor->gradient_angle_popup = angles.get();
  auto *formatter = dynamic_cast<KOT_String_Validator_Variant *>(scene.editor->affix_formatter);
  ASSERT_NE(formatter, nullptr);
  ZQ_Ref<KOF_Widestring> typed((new KOF_Widestring)->KOF_init_from_utf8("typed"));
  for (int opening = 0; opening < 2; ++opening) {
    formatter->prefix->KOF_set_from_utf8("<");
    formatter->suffix->KOF_set_from_utf8(">");
    formatter->set_KOT_current_text(typed.get());
    if (opening) scene.editor->HK_control_did_begin_panel(button.get());
    else scene.editor->HKE_show_main_template_tab();
    EXPECT_EQ(formatter->prefix->get_KOF_length(), 0u) << opening;
    EXPECT_EQ(formatter->suffix->get_KOF_length(), 0u) << opening;
    EXPECT_EQ(formatter->get_KOT_current_text(), nullptr) << opening;
  }
  EXPECT_EQ(scene.text_field->get_KOI_dirty_type(), 2u);
  // The calls above may already have titled the angle, so the count is compared with this starting
  // value. Opening the formatter must leave it unchanged, and opening the gradient angle pop-up
  // must raise it by one.
  const uint32_t titled = scene.editor->custom_angle_titles;
  scene.editor->HK_control_did_begin_panel(button.get());
  EXPECT_EQ(scene.editor->custom_angle_titles, titled);
  scene.editor->HK_control_did_begin_panel(angles.get());
  EXPECT_EQ(scene.editor->custom_angle_titles, titled + 1);
}

TEST(LabelEditor, AnEmptyTextAsksToRevertAndKeepsTheText) {
  Label_Scene scene;
  type_into(scene.text_field.get(), "");
  // The handler finds an empty text and asks through the alert. The label keeps its "Hello" and
  // nothing is recorded; only the field stays empty until the answer comes.
  scene.editor->HKE_label_text_action(scene.text_field.get());
  KOT_Alert_Selector *alert = scene.editor->alert.get();
  ASSERT_NE(alert->get_KOT_title_string(), nullptr);
  EXPECT_EQ(alert->get_KOT_title_string()->KOF_utf8_value(), "Label Text");
  EXPECT_EQ(alert->get_KOT_message_string()->KOF_utf8_value(),
            "Empty text is not permitted. If you wish to remove the text then delete the label graphic itself.");
  EXPECT_EQ(alert->get_KOT_first_button_title()->KOF_utf8_value(), "Revert");
  EXPECT_EQ(scene.text(), "Hello");
  EXPECT_EQ(scene.history_count(), 0u);
  // Called with no sender, as the revert needs none: it refills the field from the label, whose
  // text was never changed.
  scene.editor->HKE_revert_label_text(nullptr);
  EXPECT_EQ(scene.text_field->KOI_widestring_value()->KOF_utf8_value(), "Hello");
}

// Answered through the alert itself, "Revert" refills the field, and the
// answer record stays the alert's: the inspector takes no reference from
// it, so a holder of the record keeps its own.
TEST(LabelEditor, TheRevertAnswerLeavesTheAlertsRecordToTheAlert) {
  Label_Scene scene;
  type_into(scene.text_field.get(), "");
  scene.editor->HKE_label_text_action(scene.text_field.get());
  // The additional reference keeps the record alive after the alert has let it go, so its count
  // can still be read after the answer.
  ZQ_Ref<KOT_Answer_Callback> record =
      ZQ_Ref<KOT_Answer_Callback>::retaining(scene.editor->alert->get_KOT_alert_callback());
  ASSERT_NE(record.get(), nullptr);
  // The field is emptied once more, so the "Hello" found afterwards must come from the alert's
  // button and cannot be left over from before.
  type_into(scene.text_field.get(), "");
  scene.editor->alert->KOT_choose_first_button(nullptr);
  EXPECT_EQ(scene.text_field->KOI_widestring_value()->KOF_utf8_value(), "Hello");
  // A count of 1 is the test's own reference. The alert has given up its hold, and the inspector
  // has neither kept one nor released one it did not take.
  EXPECT_EQ(record->get_KOF_retain_count(), 1u);
  EXPECT_EQ(record->get_KOT_result_code(), 1u);
}

TEST(LabelEditor, AWideCharacterSetsTypeOneAndRefusesDemotion) {
  Label_Scene scene;
  // Omega is U+03A9 and lies outside Latin-1, which ends at U+00FF; the ü and ß lie within it. One
  // such character is enough to set the character kind to 1.
  type_into(scene.text_field.get(), "Gr\u00FC\u00DFe \u03A9");
  scene.editor->HKE_label_text_action(scene.text_field.get());
  EXPECT_EQ(scene.text(), "Gr\u00FC\u00DFe \u03A9");
  EXPECT_EQ(scene.source()->get_HK_character_kind(), 1u);
  ASSERT_EQ(scene.history_count(), 1u);
  EXPECT_EQ(scene.history_title(0), "Label Text");
  ZQ_Ref<KOI_Pop_Up_Button> popup(static_cast<KOI_Pop_Up_Button *>((new KOI_Pop_Up_Button)->KOF_init()));
  for (const char *title : {"Any", "Latin-1"}) {
    ZQ_Ref<KOF_Widestring> t((new KOF_Widestring)->KOF_init_from_utf8(title));
    popup->KOI_append_item_with_title_widestring(t.get());
  }
  scene.editor->character_set_type_pub = popup.get();
  popup->KOI_select_item_at_index(1);
  scene.editor->HKE_character_set_action(popup.get());
  ASSERT_EQ(scene.companion->messages.size(), 1u);
  EXPECT_EQ(scene.companion->messages[0].first,
            "The character set can not be demoted to a type more restrictive than the text character types.");
  // The refused choice is taken back in the control as well, so the pop-up shows item 0 and agrees
  // with the unchanged kind 1.
  EXPECT_EQ(popup->KOI_index_of_selected_item(), 0u);
  EXPECT_EQ(scene.source()->get_HK_character_kind(), 1u);
  EXPECT_EQ(scene.history_count(), 1u);
  // A Latin-1 text may be demoted.
  type_into(scene.text_field.get(), "Gr\u00FC\u00DFe");
  scene.editor->HKE_label_text_action(scene.text_field.get());
  popup->KOI_select_item_at_index(1);
  scene.editor->HKE_character_set_action(popup.get());
  // The item index is not the stored number: item 1, "Latin-1", is stored as 3. The omega is gone
  // from the text, so the change is now allowed.
  EXPECT_EQ(scene.source()->get_HK_character_kind(), 3u);
  // Index 2 is right because the two texts made entries 0 and 1 and the refused demotion made
  // none.
  EXPECT_EQ(scene.history_title(2), "Character Set Type");
}

TEST(LabelEditor, ANewTextRefreshesTheRowsOfAnOpenNavigator) {
  Label_Scene scene;
  ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(200, 100));
  auto *view = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  ASSERT_NE(view, nullptr);
  // The page layer is the inspector's way to the document, and so to the navigator that is shared
  // there.
  scene.editor->page_layer = view->get_KOT_page_layer();
  ZQ_Ref<HKET_Noting_Navigator> navigator(static_cast<HKET_Noting_Navigator *>((new HKET_Noting_Navigator)->KOF_init()));
  navigator->set_HKFN_display_state(HKFN_NAVIGATOR_REDISPLAY);
  document->set_HK_shared_navigator(navigator.get());
  type_into(scene.text_field.get(), "");
  scene.editor->HKE_label_text_action(scene.text_field.get());
  // The refused empty text changes no label, so the navigator must not be asked to redraw its
  // rows.
  EXPECT_EQ(navigator->refreshes, "");
  type_into(scene.text_field.get(), "Renamed");
  scene.editor->HKE_label_text_action(scene.text_field.get());
  EXPECT_EQ(navigator->refreshes, "4;");
  // The document and the navigator are declared after the scene and are destroyed before it. The
  // links to them are cleared here, so the inspector is not left pointing to a layer that no
  // longer exists.
  scene.editor->page_layer = nullptr;
  document->set_HK_shared_navigator(nullptr);
}

// Refusals reported beside an engine-drawn control (a pop-up, a stepper)
// reach the companion as placed at that control, not at a view.
TEST(ShapeEditors, RefusalsAtEngineControlsArePlacedAtTheControl) {
  // Replaces the facility's companion with one that notes messages at views and at controls
  // separately. It is called once the set-up is done, or the messages of the set-up would be
  // counted; after that the scene's own companion member is not used.
  auto placing = [](HK_Screen_User_Facility *facility) {
    auto *companion = static_cast<HKET_Placing_Companion *>((new HKET_Placing_Companion)->KOF_init());
    facility->set_KOT_application_companion(companion);  // the facility keeps it
    return companion;
  };
  // Three things are checked together: nothing was placed at a view, exactly one message was
  // placed at a control, and it was that control.
  auto placed = [](HKET_Placing_Companion *companion, const std::string &message, ZQ_Root *control) {
    EXPECT_TRUE(companion->view_messages.empty());
    ASSERT_EQ(companion->control_messages.size(), 1u);
    EXPECT_EQ(companion->control_messages[0].first, message);
    EXPECT_EQ(companion->control_messages[0].second, control);
  };
  {
    SCOPED_TRACE("a label's character set that its text does not allow");
    Label_Scene scene;
    // A text with a character outside Latin-1 has to be in place first, or the choice of item 1
    // below would be allowed and no message would come.
    type_into(scene.text_field.get(), "\u03A9");
    scene.editor->HKE_label_text_action(scene.text_field.get());
    HKET_Placing_Companion *companion = placing(scene.facility.get());
    ZQ_Ref<HK_Popup_Button_Qualifier> popup = make_behaviour<HK_Popup_Button_Qualifier>();
    for (const char *title : {"Any", "Latin-1"}) {
      ZQ_Ref<KOF_Widestring> t((new KOF_Widestring)->KOF_init_from_utf8(title));
      popup->HK_add_item_with_title(t.get());
    }
    popup->HK_select_item_at_index(1);
    scene.editor->character_set_type_pub = popup.get();
    scene.editor->HKE_character_set_action(popup.get());
    placed(companion,
           "The character set can not be demoted to a type more restrictive than the text character types.",
           popup.get());
  }
  // The dial sends the bad angle in both passes, but the message is expected at the stepper of the
  // same angle. Each pass connects only its own pair, so a mix-up of shadow and gradient would not
  // find the right control.
  for (bool shadow : {false, true}) {
    SCOPED_TRACE(shadow ? "a shadow angle that is not a number" : "a gradient angle that is not a number");
    Shape_Scene<HKE_Effects_Editor, HK_Circle> scene({{0, 0}, {40, 40}});
    HKET_Placing_Companion *companion = placing(scene.facility.get());
    ZQ_Ref<HK_Dial_Behavior> dial = make_behaviour<HK_Dial_Behavior>();
    ZQ_Ref<HK_Stepper_Behavior> stepper = make_behaviour<HK_Stepper_Behavior>();
    dial->set_HK_stored_angle(std::nan(""));
    (shadow ? scene.editor->shadow_angle_dial : scene.editor->gradient_angle_dial) = dial.get();
    (shadow ? scene.editor->shadow_angle_stepper : scene.editor->gradient_angle_stepper) = stepper.get();
    if (shadow)
      scene.editor->HKE_shadow_angle_changed(dial.get());
    else
      scene.editor->HKE_gradient_angle_chosen(dial.get());
    placed(companion, shadow ? HKE_EFFECTS_SHADOW_ANGLE_NOT_A_NUMBER : HKE_EFFECTS_GRADIENT_ANGLE_NOT_A_NUMBER,
           stepper.get());
  }
  // The same rule for the tags of a function's points: the dial is the sender and the stepper is
  // where the message appears, once for the rotation and once for the angle, with different words.
  for (bool rotation : {false, true}) {
    SCOPED_TRACE(rotation ? "a point tag label rotation that is not a number"
                          : "a point tag label angle that is not a number");
    Shape_Scene<HKE_Point_Tags_Editor, HK_Function> scene({{0, 0}, {40, 40}});
    HKET_Placing_Companion *companion = placing(scene.facility.get());
    ZQ_Ref<HK_Dial_Behavior> dial = make_behaviour<HK_Dial_Behavior>();
    ZQ_Ref<HK_Stepper_Behavior> stepper = make_behaviour<HK_Stepper_Behavior>();
    dial->set_HK_stored_angle(std::nan(""));
    (rotation ? scene.editor->label_rotation_dial : scene.editor->label_angle_dial) = dial.get();
    (rotation ? scene.editor->label_rotation_stepper : scene.editor->label_angle_stepper) = stepper.get();
    if (rotation)
      scene.editor->HKE_set_label_rotation(dial.get());
    else
      scene.editor->HKE_set_label_angle(dial.get());
    placed(companion,
           rotation ? "Label rotation angle must be a valid decimal number.\n" : "Label angle must be a valid decimal number.\n",
           stepper.get());
  }
  {
    SCOPED_TRACE("an embedded image without data");
    Shape_Scene<HKE_Image_Editor, HK_Image> scene({{0, 0}, {40, 40}});
    HKET_Placing_Companion *companion = placing(scene.facility.get());
    ZQ_Ref<HK_Popup_Button_Qualifier> popup = make_behaviour<HK_Popup_Button_Qualifier>();
    scene.editor->path_type_popup = popup.get();
    auto *image = static_cast<HK_Image_Source *>(scene.graphic->source_part);
    image->set_HK_image_link((new KOT_Document_Link)->KOTN_init_with_owner_document(nullptr, nullptr));
    // The link says that the image is embedded but was made without owner and document, so there
    // is no inline data to embed and reloading must report it.
    image->get_HK_image_link()->set_KOTN_link_kind(HKE_IMAGE_LINK_EMBEDDED);
    // The link was set after the scene had attached its graphic, so the inspector is attached
    // again before it reloads the image.
    scene.editor->KOT_attach_to_graphic(scene.graphic.get());
    scene.editor->HKE_reload_image();
    placed(companion, "The image inline data store does not exist so the image can not be embedded.\n", popup.get());
    // The pop-up is declared after the scene and goes away first, so the inspector's pointer to it
    // is cleared while both still exist.
    scene.editor->path_type_popup = nullptr;
  }
}

TEST(LabelEditor, LineBreakTypesShowTheirItems) {
  Label_Scene scene;
  ZQ_Ref<KOI_Pop_Up_Button> popup(static_cast<KOI_Pop_Up_Button *>((new KOI_Pop_Up_Button)->KOF_init()));
  for (int i = 0; i < 7; ++i) {
    ZQ_Ref<KOF_Widestring> t((new KOF_Widestring)->KOF_init_from_utf8(std::to_string(i)));
    popup->KOI_append_item_with_title_widestring(t.get());
  }
  scene.editor->line_break_type_pub = popup.get();
  auto *draw = static_cast<HK_Label_Draw *>(scene.graphic->draw_part);
  // Pairs of stored type and shown item. Some types share an item: 7 and 8 show item 1, and 9 and
  // 10 show item 3. Type 11 has no item and falls back to 0.
  const uint32_t shown[][2] = {{0, 0}, {4, 4}, {7, 1}, {8, 1}, {9, 3}, {10, 3}, {11, 0}};
  for (const auto &c : shown) {
    draw->set_HK_line_break_type(c[0]);
    scene.editor->HKE_update_line_break_controls();
    EXPECT_EQ(popup->KOI_index_of_selected_item(), c[1]) << c[0];
  }
}

TEST(LabelEditor, TheFontLabelShowsTheWholePointSize) {
  Label_Scene scene;
  // A shared facility is created only if an earlier test has not left one, as the default font
  // cover is asked for right after it.
  if (!KOT_User_Facility::get_KOT_shared_user_facility()) {
    Quiet_Log quiet;
    KOT_User_Facility::KOT_shared_user_facility_of_kind(KOT_FACILITY_LOCAL);
  }
  KOT_Font_Cover *cover = KOT_Font_Cover::get_KOT_default_cover();
  ASSERT_NE(cover, nullptr);
  // The size is chosen to tell cutting from rounding: 12.7 must be shown as 12, where rounding
  // would give 13.
  KOT_Font *font = cover->KOT_font_named_utf8_size("Helvetica", 12.7f);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(HKE_label_font_name_text(font), "Helvetica ; 12 pt");
  // Set directly on the source and therefore not recorded; the single entry counted at the end
  // belongs to the font applied through the inspector.
  scene.source()->set_HK_font(font);
  ZQ_Ref<KOI_Text_Field> label = make_field();
  scene.editor->font_name_label = label.get();
  scene.editor->HKE_update_font_name_label();
  EXPECT_EQ(label->KOI_widestring_value()->KOF_utf8_value(), "Helvetica ; 12 pt");
  // A font chosen elsewhere is applied as one "Font" step and shown.
  KOT_Font *bigger = cover->KOT_font_named_utf8_size("Helvetica", 18.2f);
  ASSERT_NE(bigger, nullptr);
  // The font itself is passed as the sender, as when it is chosen outside the inspector. It is
  // kept with its size of 18.2, and only the label text shows the whole number 18.
  scene.editor->HKE_font_name_action(bigger);
  EXPECT_EQ(scene.source()->get_HK_font(), bigger);
  EXPECT_EQ(label->KOI_widestring_value()->KOF_utf8_value(), "Helvetica ; 18 pt");
  ASSERT_EQ(scene.history_count(), 1u);
  EXPECT_EQ(scene.history_title(0), "Font");
}

TEST(TextLinesTable, LinesRoundTripThroughTheText) {
  ZQ_Ref<HKE_Text_Lines_Table> table(static_cast<HKE_Text_Lines_Table *>((new HKE_Text_Lines_Table)->KOF_init()));
  // The second line has 3 characters but 5 bytes in UTF-8, so a length of 3 shows that the bytes
  // were decoded. The empty third line must survive as a line of length 0.
  const std::string text = "first\n\u00E9t\u00E9\n\nfourth";
  ZQ_Ref<KOF_String> bytes(KOF_new_string(text.c_str()));
  table->HKE_set_lines_from_text(bytes.get());
  KOF_Widestring_List *lines = table->get_HKE_lines();
  ASSERT_EQ(lines->length, 4u);
  EXPECT_EQ(lines->KOF_widestring_list_element_at_index(1)->length, 3u);
  EXPECT_EQ(lines->KOF_widestring_list_element_at_index(2)->length, 0u);
  // The target starts with other text, so the comparison also shows that copying replaces the
  // contents and does not add to them.
  ZQ_Ref<KOF_String> back(KOF_new_string("old"));
  table->HKE_copy_lines_into_text(back.get());
  EXPECT_EQ(KOF_text(back.get()), text);
  // A final line feed adds no line; an empty text leaves none.
  ZQ_Ref<KOF_String> trailing(KOF_new_string("a\nb\n"));
  table->HKE_set_lines_from_text(trailing.get());
  // Two line feeds give two lines, "a" and "b", and no empty third one. The list pointer fetched
  // at the start is still used: setting new lines refills the same list.
  EXPECT_EQ(lines->length, 2u);
  ZQ_Ref<KOF_String> empty(KOF_new_string(""));
  table->HKE_set_lines_from_text(empty.get());
  EXPECT_EQ(lines->length, 0u);
  // An empty text is not added as an empty line, so the list stays at 0. An empty line can still
  // come in between two line feeds, as in the first text.
  table->HKE_append_line_from_text(empty.get());
  EXPECT_EQ(lines->length, 0u);
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init());
  table->HK_copy_column_title_column(title.get(), 0);
  EXPECT_EQ(title->KOF_utf8_value(), "Text Lines");
  table->HK_copy_empty_cell_prompt_column(title.get(), 0);
  EXPECT_EQ(title->KOF_utf8_value(), "Click here to enter text.");
}

// A list given with set_HKE_source_owner: is the one the line operations
// set, write and add to, the same list the table shows.
TEST(TextLinesTable, LineOperationsActOnTheGivenList) {
  ZQ_Ref<HKE_Text_Lines_Table> table(static_cast<HKE_Text_Lines_Table *>((new HKE_Text_Lines_Table)->KOF_init()));
  ZQ_Ref<KOF_Widestring_List> given(static_cast<KOF_Widestring_List *>((new KOF_Widestring_List)->KOF_init()));
  table->set_HKE_source_owner(given.get());
  // The steps build on each other in one list: "five" is added to the four lines already there,
  // then "alone" replaces all five, and the empty text leaves none.
  const struct {
    const char *step;
    const char *text;
    uint32_t lines;        // in the given list afterwards
    const char *written;   // the lines written back as text
  } steps[] = {
      {"set", "one\ntwo\n\nfour", 4, "one\ntwo\n\nfour"},
      {"add", "five", 5, "one\ntwo\n\nfour\nfive"},
      {"set again", "alone", 1, "alone"},
      {"set empty", "", 0, ""},
  };
  for (const auto &step : steps) {
    SCOPED_TRACE(step.step);
    ZQ_Ref<KOF_String> bytes(KOF_new_string(step.text));
    if (std::string(step.step) == "add") table->HKE_append_line_from_text(bytes.get());
    else table->HKE_set_lines_from_text(bytes.get());
    // The list's own length, the number of rows in the table and the list the table returns must
    // agree, so a private copy kept by the table would be found out.
    EXPECT_EQ(given->length, step.lines);
    EXPECT_EQ(table->HK_number_of_elements_in_column(0), step.lines);
    EXPECT_EQ(table->get_HKE_lines(), given.get());
    // Lines added to the list by its owner are written out too.
    ZQ_Ref<KOF_String> written(KOF_new_string("old"));
    table->HKE_write_lines_to_text(written.get());
    EXPECT_EQ(KOF_text(written.get()), step.written);
  }
  ZQ_Ref<KOF_Widestring> extra((new KOF_Widestring)->KOF_init_from_utf8("by the owner"));
  // The owner appends without telling the table. The last step left the list empty, so the text
  // written out is exactly this one line.
  given->KOF_widestring_list_append_element(extra.get());
  ZQ_Ref<KOF_String> written(KOF_new_string(""));
  table->HKE_copy_lines_into_text(written.get());
  EXPECT_EQ(KOF_text(written.get()), "by the owner");
  // The list is declared after the table and is destroyed first, so the table lets go of it here.
  table->set_HKE_source_owner(nullptr);
}

}  // namespace shape_editors_test

// ---- Subgraphic and caps ----

// A subgraphic inspector whose gallery hit is set by the test.
class HKET_Gallery_Subgraphic_Editor : public HKE_Subgraphic_Editor {
  ZQ_DECLARE_CLASS(HKET_Gallery_Subgraphic_Editor)
 public:
  KOT_Graphic_Master *under_pointer = nullptr;
  // Answers with the graphic set by the test, whatever the event says, so a gallery click needs
  // neither a gallery document nor a pointer position.
  KOT_Graphic_Master *HKE_gallery_hit_graphic(ZQ_Root *) override { return under_pointer; }
};
ZQ_DEFINE_CLASS(HKET_Gallery_Subgraphic_Editor, HKE_Subgraphic_Editor, {}, {})

class HKET_Gallery_Caps_Editor : public HKE_Caps_Editor {
  ZQ_DECLARE_CLASS(HKET_Gallery_Caps_Editor)
 public:
  // Works like the field of the same name in the class above; the caps inspector needs its own
  // subclass because the hit test is overridden for each.
  KOT_Graphic_Master *under_pointer = nullptr;
  KOT_Graphic_Master *HKE_gallery_hit_graphic(ZQ_Root *) override { return under_pointer; }
};
ZQ_DEFINE_CLASS(HKET_Gallery_Caps_Editor, HKE_Caps_Editor, {}, {})

namespace shape_editors_test {

ZQ_Ref<KOT_Graphic_Master> make_circle(KOT_Rectangle frame) {
  ZQ_Ref<KOT_Graphic_Master> circle(HK_Circle::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  circle->source_part->HK_set_frame(frame);
  circle->draw_part->HK_pull_source_data();
  return circle;
}

// A template so that it serves both gallery inspectors, which share the name under_pointer but no
// test base class. The graphic under the pointer and the event kind must be set before the handler
// runs, since it reads both.
template <class Editor>
void gallery_event(Editor *editor, HK_Event_Action_Relay *relay, uint32_t kind, KOT_Graphic_Master *hit) {
  editor->under_pointer = hit;
  relay->set_HK_event_kind(kind);
  editor->HKE_gallery_event(relay);
}

TEST(SubgraphicEditor, OnlyAReleaseOnThePressedTemplateApplies) {
  Shape_Scene<HKET_Gallery_Subgraphic_Editor, HK_Rectangle> scene({{0, 0}, {50, 50}}, new HKET_Gallery_Subgraphic_Editor);
  ZQ_Ref<KOT_Graphic_Master> one = make_circle({{0, 0}, {10, 10}}), two = make_circle({{20, 0}, {30, 10}});
  // One relay is used for the whole gesture. The handler writes its answer into it, and the test
  // reads from there whether the pointer is still on the pressed template.
  ZQ_Ref<HK_Event_Action_Relay> relay((new HK_Event_Action_Relay)->KOF_init());
  auto *editor = scene.editor.get();
  // Press, move off, release elsewhere: nothing.
  gallery_event(editor, relay.get(), 1, one.get());
  EXPECT_EQ(relay->get_HK_answer(), 0);
  gallery_event(editor, relay.get(), 3, two.get());
  EXPECT_EQ(relay->get_HK_answer(), 0);
  // Released over another template than the one pressed: nothing is applied, not even the template
  // under the pointer at that moment.
  gallery_event(editor, relay.get(), 6, two.get());
  EXPECT_EQ(editor->get_HKE_current_subgraphic(), nullptr);
  EXPECT_EQ(scene.history_count(), 0u);
  // Press and release on the same template: a copy of it, one entry.
  gallery_event(editor, relay.get(), 1, one.get());
  gallery_event(editor, relay.get(), 3, one.get());
  // The answer is 1 only while the pointer is over the template that was pressed; in the first
  // gesture, moving to the other one kept it at 0.
  EXPECT_EQ(relay->get_HK_answer(), 1);
  gallery_event(editor, relay.get(), 6, one.get());
  KOT_Graphic_Master *applied = editor->get_HKE_current_subgraphic();
  ASSERT_NE(applied, nullptr);
  // The inspector installs a copy, so editing the marker later cannot change the template in the
  // gallery.
  EXPECT_NE(applied, one.get());
  EXPECT_NE(dynamic_cast<HK_Circle *>(applied), nullptr);
  ASSERT_EQ(scene.history_count(), 1u);
  EXPECT_EQ(scene.history_title(0), "Marker");
}

TEST(SubgraphicEditor, ApplyingTwoGraphicsInstallsOneUnselectedGroup) {
  Shape_Scene<HKE_Subgraphic_Editor, HK_Rectangle> scene({{0, 0}, {50, 50}});
  ZQ_Ref<KOT_Graphic_Master> layer(HK_Group::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  HK_Graphic_List *children = HK_children_of(layer.get());
  ASSERT_NE(children, nullptr);
  for (KOT_Rectangle frame : {KOT_Rectangle{{0, 0}, {10, 10}}, KOT_Rectangle{{20, 0}, {30, 10}}}) {
    ZQ_Ref<KOT_Graphic_Master> member = make_circle(frame);
    // The list takes over a reference with each graphic. The local one is given up at the end of
    // the pass, so without this retain the list would hold a graphic that has already been
    // released.
    member->KOF_retain();
    children->HK_add_graphic(member.get());
  }
  // The members are selected as they would be while someone edits them. The installed copies must
  // not be, which the loop below checks for each one.
  children->HK_set_all_selected(1);
  scene.editor->set_HKE_edit_root_layer(layer.get());
  scene.editor->HKE_apply_action(nullptr);
  KOT_Graphic_Master *applied = scene.editor->get_HKE_current_subgraphic();
  // A subgraphic is a single graphic, so two members are wrapped in a group. Its members are
  // copies, and the edit view keeps its own.
  ASSERT_NE(dynamic_cast<HK_Group *>(applied), nullptr);
  HK_Graphic_List *members = HK_children_of(applied);
  ASSERT_NE(members, nullptr);
  ASSERT_EQ(members->get_HK_graphic_count(), 2u);
  for (uint32_t i = 0; i < 2; ++i) {
    KOT_Graphic_Master *member = members->HK_graphic_at_index(i);
    EXPECT_NE(member, children->HK_graphic_at_index(i));
    EXPECT_FALSE(member->get_KOT_edit_part()->get_KOT_is_selected()) << i;
  }
  EXPECT_EQ(scene.history_count(), 1u);
  // An empty edit view installs nothing (the members go with the list's hold).
  children->HK_release_all_graphics();
  scene.editor->HKE_apply_action(nullptr);
  // Applying an empty edit view is how a marker is removed: the group installed before is gone and
  // no empty group takes its place.
  EXPECT_EQ(scene.editor->get_HKE_current_subgraphic(), nullptr);
}

TEST(SubgraphicEditor, AMissingGalleryIsReportedAndTheInspectorStillWorks) {
  Shape_Scene<HKET_Gallery_Caps_Editor, HK_Curve> scene({{0, 0}, {80, 40}}, new HKET_Gallery_Caps_Editor);
  // No gallery files are set up here, so showing the tab must report the missing paths and return
  // normally, without a gallery document.
  const std::string report = stderr_of([&] { scene.editor->HKE_show_single_template_tab(); });
  EXPECT_NE(report.find("Default subgraphics at path: "), std::string::npos) << report;
  EXPECT_NE(report.find("default_caps_0.zqibook does not exist!\n"), std::string::npos) << report;
  EXPECT_NE(report.find("Marker edit view template at path: "), std::string::npos) << report;
  EXPECT_EQ(scene.editor->get_HKE_gallery_document(), nullptr);
  // The gallery still applies: the start cap is a copy, "Start Cap".
  ZQ_Ref<KOT_Graphic_Master> arrow = make_circle({{0, 0}, {6, 6}});
  ZQ_Ref<HK_Event_Action_Relay> relay((new HK_Event_Action_Relay)->KOF_init());
  gallery_event(scene.editor.get(), relay.get(), 1, arrow.get());
  // A press followed at once by a release is enough; no move event is needed in between.
  gallery_event(scene.editor.get(), relay.get(), 6, arrow.get());
  auto *draw = static_cast<HK_Curve_Draw *>(scene.graphic->draw_part);
  ASSERT_NE(draw->get_HK_start_cap(), nullptr);
  EXPECT_NE(draw->get_HK_start_cap(), arrow.get());
  // Only the chosen end is changed. The inspector starts at the start cap, so the end cap must
  // still be empty.
  EXPECT_EQ(draw->get_HK_end_cap(), nullptr);
  ASSERT_EQ(scene.history_count(), 1u);
  EXPECT_EQ(scene.history_title(0), "Start Cap");
  EXPECT_EQ(scene.edit()->get_KOT_history_types()->elements[0], 14u);
  // Switching to the end cap records nothing.
  scene.editor->set_HKE_chosen_cap(1);
  // The current subgraphic follows the chosen end, and the end cap is still empty, so null is
  // expected although the curve has a start cap.
  EXPECT_EQ(scene.editor->get_HKE_current_subgraphic(), nullptr);
  EXPECT_EQ(scene.history_count(), 1u);
}

}  // namespace shape_editors_test

namespace shape_editors_test {

TEST(SubgraphicEditor, TheGalleryBooksLoadAndThePageButtonsSwitchThem) {
  ZQ_Temporary_Folder folder{"hke_galleries"};
  // The frameworks directory is a setting for the whole program, so a copy of its value is kept
  // and put back at the end for the tests that follow.
  ZQ_Ref<KOF_String> saved_root(KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory())));
  const std::string templates = folder.file("bundles/Quorvel_HKE/Resources/templates");
  ZQ_Ref<KOF_String> books(KOF_new_string(templates.c_str()));
  // The books are written into the folder layout in which the bundle loader looks for them, below
  // the root set further down. They must exist before the inspector shows its tab, which is when
  // it loads them.
  ASSERT_EQ(HKE_write_subgraphic_books(books.get()), 1);
  ZQ_Ref<KOF_String> resources(KOF_new_string(folder.file("bundles/Quorvel_HKE/Resources").c_str()));
  ASSERT_EQ(HKE_write_shape_templates(resources.get()), 1);
  for (uint32_t i = 0; i < HKE_SHAPE_TEMPLATE_COUNT; ++i)
    EXPECT_TRUE(std::filesystem::exists(folder.file("bundles/Quorvel_HKE/Resources/") + HKE_shape_template_name_at(i) +
                                        ".zqibook"))
        << HKE_shape_template_name_at(i);
  ZQ_Ref<KOF_String> root(KOF_new_string(folder.file("bundles").c_str()));
  KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
  {
    Shape_Scene<HKE_Caps_Editor, HK_Curve> scene({{0, 0}, {80, 40}});
    const std::string report = stderr_of([&] { scene.editor->HKE_show_single_template_tab(); });
    // The counterpart of the test with the missing gallery: with the files in place the same call
    // must not complain about a path.
    EXPECT_EQ(report.find("does not exist"), std::string::npos) << report;
    ASSERT_NE(scene.editor->get_HKE_gallery_document(), nullptr);
    ASSERT_NE(scene.editor->get_HKE_edit_view_document(), nullptr);
    KOT_Graphic_Master *first_page = scene.editor->gallery_root_layer;
    ASSERT_NE(first_page, nullptr);
    HK_Graphic_List *templates_shown = HK_children_of(first_page);
    ASSERT_NE(templates_shown, nullptr);
    ASSERT_EQ(templates_shown->get_HK_graphic_count(), 6u);
    EXPECT_EQ(templates_shown->HK_graphic_at_index(0)->get_KOT_edit_part()->get_KOT_drag_type(), 2u);
    // Page buttons: pressing the selected one again reloads nothing;
    // another page replaces the gallery.
    ZQ_Ref<HK_Button_Behavior> buttons[HKE_SUBGRAPHIC_PAGE_COUNT] = {
        make_behaviour<HK_Button_Behavior>(), make_behaviour<HK_Button_Behavior>(), make_behaviour<HK_Button_Behavior>(),
        make_behaviour<HK_Button_Behavior>(), make_behaviour<HK_Button_Behavior>()};
    for (uint32_t i = 0; i < HKE_SUBGRAPHIC_PAGE_COUNT; ++i) scene.editor->page_buttons[i] = buttons[i].get();
    // Pressing the selected button switches it off by itself, which is imitated here. The action
    // must turn it on again and keep the gallery, shown by the unchanged document pointer.
    buttons[0]->set_HK_stored_state(0);
    ZQ_Root *gallery = scene.editor->get_HKE_gallery_document();
    scene.editor->HKE_page_button_action(buttons[0].get());
    EXPECT_EQ(buttons[0]->get_HK_state(), 1);
    EXPECT_EQ(scene.editor->get_HKE_gallery_document(), gallery);
    buttons[2]->set_HK_stored_state(1);
    scene.editor->HKE_page_button_action(buttons[2].get());
    EXPECT_EQ(scene.editor->get_HKE_selected_page(), 2u);
    EXPECT_EQ(buttons[0]->get_HK_state(), 0);
    // The other page must have loaded: its document and its root layer exist, and the button of
    // the first page is off without having been touched by the test.
    EXPECT_NE(scene.editor->get_HKE_gallery_document(), nullptr);
    EXPECT_NE(scene.editor->gallery_root_layer, nullptr);
  }
  KOT_Bundle_Loader::KOT_set_frameworks_directory(saved_root.get());
}

}  // namespace shape_editors_test

namespace shape_editors_test {

TEST(LabelEditor, AlignmentButtonsActAsOneRadioGroup) {
  Label_Scene scene;
  ZQ_Ref<HK_Button_Behavior> buttons[HKE_LABEL_ALIGNMENT_COUNT];
  // Alignments count from 1 and buttons from 0, so button i stands for alignment i + 1: a new
  // label's 7 belongs to buttons[6], and pressing buttons[1] stores 2.
  for (uint32_t i = 0; i < HKE_LABEL_ALIGNMENT_COUNT; ++i) {
    buttons[i] = make_behaviour<HK_Button_Behavior>();
    scene.editor->alignment_buttons[i] = buttons[i].get();
  }
  auto *draw = static_cast<HK_Label_Draw *>(scene.graphic->draw_part);
  ASSERT_EQ(draw->get_HK_text_alignment(), 7u);
  // Clicking the selected button switches it off: it comes back on, nothing recorded.
  buttons[6]->set_HK_stored_state(0);
  scene.editor->HKE_alignment_action(buttons[6].get());
  // One button of the group has to stay on, so switching off the selected one is undone and not
  // recorded.
  EXPECT_EQ(buttons[6]->get_HK_state(), 1);
  EXPECT_EQ(scene.history_count(), 0u);
  // Another button: one "Alignment" step, the old one off.
  buttons[6]->set_HK_stored_state(1);
  // Both buttons are on at this moment, as after a real click. The action must store the new one
  // and switch the old one off itself.
  buttons[1]->set_HK_stored_state(1);
  scene.editor->HKE_alignment_action(buttons[1].get());
  EXPECT_EQ(draw->get_HK_text_alignment(), 2u);
  EXPECT_EQ(buttons[6]->get_HK_state(), 0);
  ASSERT_EQ(scene.history_count(), 1u);
  EXPECT_EQ(scene.history_title(0), "Alignment");
}

TEST(LabelEditor, InsetsWidenTheBoxAroundTheTextOrAreRefused) {
  Label_Scene scene;
  ZQ_Ref<KOI_Text_Field> x_field = make_field(), y_field = make_field();
  scene.editor->text_x_inset_text_field = x_field.get();
  scene.editor->text_y_inset_text_field = y_field.get();
  scene.editor->HKE_update_controls();  // the number formatter on both fields
  type_into(x_field.get(), "oops");
  // The 3 is valid, but the action reads both fields and takes neither if one is bad. The refresh
  // then sets this field back to the label's inset of 0.
  type_into(y_field.get(), "3");
  scene.editor->HKE_inset_action(x_field.get());
  ASSERT_EQ(scene.companion->messages.size(), 1u);
  EXPECT_EQ(scene.companion->messages[0].first, "X text inset must be a valid decimal number.\n");
  EXPECT_EQ(scene.companion->messages[0].second, x_field.get());
  EXPECT_EQ(scene.history_count(), 0u);
  // Both fields were refreshed from the label.
  EXPECT_EQ(y_field->KOI_double_value(), 0);
  // Text bounds and corner are read before the insets change, so that the box can be compared with
  // the text's place without them.
  const KOT_Rectangle text = scene.source()->get_HK_text_bounds();
  const KOT_Point corner = scene.graphic->bounds_part->bounds.reference.minimum;
  type_into(x_field.get(), "2");
  type_into(y_field.get(), "3");
  scene.editor->HKE_inset_action(x_field.get());
  EXPECT_EQ(scene.source()->get_HK_text_margin().x, 2);
  EXPECT_EQ(scene.source()->get_HK_text_margin().y, 3);
  const KOT_Rectangle box = scene.source()->get_HK_shape_rect();
  // The box grows outwards around a text that stays where it is: its left side lies 2 before the
  // old corner, and its far side lies 3 past the height of the text.
  EXPECT_DOUBLE_EQ(box.minimum.x, corner.x - 2);
  EXPECT_DOUBLE_EQ(box.maximum.y, corner.y + (text.maximum.y - text.minimum.y) + 3);
  ASSERT_EQ(scene.history_count(), 1u);
  EXPECT_EQ(scene.history_title(0), "Inset");
}

}  // namespace shape_editors_test

namespace shape_editors_test {

// The page a circle sits on, drawn before and after its start angle is
// typed: the wedge shows on the page, and going back through the history
// draws the page as it was.
TEST(CircleEditor, ATypedStartAngleCutsTheDrawnEllipseIntoAWedge) {
  Run_Mode_Scope run_mode{1};
  Shared_Facility_Scope shared;
  // The fonts are made ready before a page is drawn; nothing further on is worth checking if this
  // fails.
  ASSERT_EQ(HK_ensure_font_pool(), 1);
  ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(120, 120));
  ASSERT_NE(document.get(), nullptr);
  auto *view = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  auto *layer = page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
  ASSERT_NE(layer, nullptr);
  // The page keeps a history only if it is told to. The last part of the test goes back one step
  // and needs this to be set before the angle is typed.
  page->set_KOT_does_use_history(100);
  ZQ_Ref<HK_Simple_Content_Index> content((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  KOT_Graphic_Master *circle = HK_Circle::HK_class_information()->HK_new_graphic_with_parent(layer);
  ASSERT_NE(circle, nullptr);
  circle->source_part->HK_set_frame({{10, 10}, {110, 110}});
  circle->draw_part->HK_pull_source_data();
  // Registering with the index of the layer makes the circle part of the page's content, so that
  // it is drawn. The circle got its frame first, and its draw part has already pulled it.
  content->HK_register_graphic(circle);
  // Page 1 is drawn at 120 by 120 and its bytes are returned, so that two states of the page can
  // be compared as plain vectors.
  auto draw_page = [&] {
    ZQP_Bitmap bitmap;
    EXPECT_EQ(HK_draw_document_page_pixels(document.get(), 1, 120, 120, &bitmap), 1);
    return bitmap.pixels;
  };
  const std::vector<uint8_t> whole = draw_page();

  ZQ_Ref<HK_Screen_User_Facility> facility((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
  facility->set_KOT_application_companion((new HKET_Editing_Companion)->KOF_init());
  ZQ_Ref<HKE_Circle_Editor> editor(static_cast<HKE_Circle_Editor *>(
      (new HKE_Circle_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
  editor->KOT_attach_to_graphic(circle);
  editor->get_HKE_tab_host()->is_hosted = 0;
  ZQ_Ref<KOI_Text_Field> field = make_field();
  editor->start_angle_text_field = field.get();
  editor->HKE_update_controls();
  type_into(field.get(), "90");
  editor->HKE_start_angle_action(field.get());
  auto *source = static_cast<HK_Circle_Source *>(circle->source_part);
  EXPECT_EQ(source->get_HK_arc_closure(), uint32_t(HK_ARC_WEDGE));
  EXPECT_NEAR(source->get_HK_start_angle(), M_PI / 2, 1e-12);
  const std::vector<uint8_t> wedge = draw_page();
  // The sizes are compared first, because the loop below uses one index for both vectors.
  ASSERT_EQ(wedge.size(), whole.size());
  size_t differing = 0;
  // Counts bytes, four for each pixel. The bound is 120 * 120 * 4 / 50 = 1152, while a quarter of
  // a circle of radius 50 covers about 1963 pixels, so a missing quarter passes it even if one
  // byte in each pixel changes.
  for (size_t i = 0; i < wedge.size(); ++i) differing += wedge[i] != whole[i];
  EXPECT_GT(differing, wedge.size() / 50);  // a quarter of the ellipse is gone

  auto *edit = dynamic_cast<HK_Graphic_Edit *>(circle->get_KOT_edit_part());
  ASSERT_NE(edit, nullptr);
  ZQ_Ref<KOF_Widestring> latest((new KOF_Widestring)->KOF_init_from_utf8("Last State"));
  edit->HK_record_history_type(latest.get(), HK_HISTORY_LAST_STATE);
  ASSERT_EQ(edit->HK_apply_history_step_mode(0, 1), 1);
  // Exact equality and no tolerance: the same program draws the same state twice, so a single
  // different byte means that something was not restored.
  EXPECT_EQ(draw_page(), whole);
}

}  // namespace shape_editors_test

namespace shape_editors_test {

TEST(CapsEditor, ARotatedCapIsEditedUnrotatedAndStoredAtAngleZero) {
  Shape_Scene<HKE_Caps_Editor, HK_Curve> scene({{0, 0}, {100, 100}});
  auto *source = static_cast<HK_Curve_Source *>(scene.graphic->source_part);
  // On a diagonal curve the cap has to be turned, which keeps the stored cap and the placed one
  // apart. On a level curve both would look the same.
  source->set_HK_orientation_type(HK_CURVE_RISING_DIAGONAL);
  ZQ_Ref<KOT_Graphic_Master> arrow(HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  arrow->source_part->HK_set_frame({{0, 0}, {20, 6}});
  arrow->draw_part->HK_pull_source_data();
  arrow->KOF_retain();  // the curve takes this reference
  scene.editor->HKE_apply_subgraphic_rebuild(arrow.get(), 0);
  auto *draw = static_cast<HK_Curve_Draw *>(scene.graphic->draw_part);
  ASSERT_EQ(draw->get_HK_start_cap(), arrow.get());
  // Stored at angle 0, the curve places the cap on its leg, turned along
  // the diagonal.
  ASSERT_NE(draw->get_HK_start_cap_angle(), 0);
  const KOT_Rectangle placed = arrow->bounds_part->bounds.reference;
  // The cap is 20 wide and 6 high when it is not turned, so a height above 10 can only come from
  // the rotation along the curve.
  EXPECT_GT(placed.maximum.y - placed.minimum.y, 10);
  // The edit view shows a copy turned back.
  ZQ_Ref<KOT_Graphic_Master> layer(HK_Group::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  scene.editor->set_HKE_edit_root_layer(layer.get());
  // The edit view needs its root layer set first, because the copy of the cap is put among that
  // layer's children.
  scene.editor->HKE_show_subgraphic_in_edit_view(0);
  HK_Graphic_List *shown = HK_children_of(layer.get());
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->get_HK_graphic_count(), 1u);
  const KOT_Rectangle copy = shown->HK_graphic_at_index(0)->bounds_part->bounds.reference;
  // The copy has its original 20 by 6 again. Were it shown as placed on the curve, each return
  // from the edit view would add another rotation to the cap.
  EXPECT_NEAR(copy.maximum.x - copy.minimum.x, 20, 1e-6);
  EXPECT_NEAR(copy.maximum.y - copy.minimum.y, 6, 1e-6);
  // Only applying the cap is recorded; showing it in the edit view changes nothing in the curve.
  EXPECT_EQ(scene.history_count(), 1u);
}

}  // namespace shape_editors_test

namespace shape_editors_test {

ZQP_Bitmap shape_png_bitmap(const std::string &bytes) {
  ZQP_Bitmap bitmap;
  // A failed read is noted as a failure but does not end the test; the bitmap is then returned as
  // it stands.
  EXPECT_TRUE(ZQP_image_read(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), ZQP_IMAGE_PNG, &bitmap));
  return bitmap;
}

// Pixels whose channels differ by more than 64 where either page is painted.
uint32_t shape_page_mismatches(const ZQP_Bitmap &a, const ZQP_Bitmap &b) {
  // Pages of different size cannot be compared pixel by pixel. The largest number is returned,
  // which exceeds the allowed count in the checks for matching pages.
  if (a.width != b.width || a.height != b.height) return ~0u;
  uint32_t bad = 0;
  for (size_t i = 0; i < a.pixels.size(); i += 4) {
    // A pixel is skipped only if it is mostly transparent in both pages, as its colour is then
    // hardly seen. Painted in just one of them, it is still compared.
    if (a.pixels[i + 3] <= 128 && b.pixels[i + 3] <= 128) continue;
    for (int k = 0; k < 4; ++k)
      if (std::abs(int(a.pixels[i + k]) - int(b.pixels[i + k])) > 64) {
        // Each pixel counts once, however many of its channels differ. Values of 200 and 130
        // differ by 70 and count, 200 and 140 differ by 60 and are taken as a rendering
        // difference.
        ++bad;
        break;
      }
  }
  return bad;
}

// Goes through the PNG output and not through the bitmap drawing used above, so the result can be
// compared with a stored PNG file.
std::string render_page(HK_Graphic_Document *document) {
  ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init());
  EXPECT_EQ(HK_render_document_page(document, 1, HK_PAGE_OUTPUT_PNG, HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT, out.get()), 1);
  return KOF_text(out.get());
}

// The sample book's circle, its start angle typed as 90: the saved book
// draws the wedge; back through the history and saved again it draws the
// stored reference page.
TEST(CircleEditor, TheSampleBooksCircleBecomesAWedgeAndComesBack) {
  Shared_Facility_Scope shared;
  // The run mode and the backstore folder are settings of the whole program. The old mode is kept
  // here and restored at the end, together with an empty folder setting.
  const int32_t saved_mode = KOT_run_mode();
  Quiet_Log quiet;
  ZQ_Temporary_Folder folder{"hke_sample_wedge"};
  KOT_set_run_mode(1);
  Backstore_Folder::set(folder.path());
  const std::string sample = folder.file("Sample.zqibook");
  ZQ_Ref<KOF_String> sample_path(KOF_new_string(sample));
  // An ASSERT inside the lambda leaves only the lambda. If writing the book fails, it is the null
  // check after opening it that ends the test.
  stderr_of([&] { ASSERT_EQ(HK_write_sample_book(sample_path.get()), 1); });
  ZQ_Ref<HK_Graphic_Document> document = open_book(sample);
  ASSERT_NE(document.get(), nullptr);
  const ZQP_Bitmap before = shape_png_bitmap(render_page(document.get()));
  auto *view = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  auto *layer = view ? dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_page_layer()->get_KOT_active_layer()) : nullptr;
  HK_Graphic_List *graphics = layer ? HK_children_of(layer) : nullptr;
  ASSERT_NE(graphics, nullptr);
  // Takes the first circle in the layer; the loop stops as soon as one is found, so later circles
  // in the book do not matter.
  KOT_Graphic_Master *circle = nullptr;
  for (uint32_t i = 0; i < graphics->get_HK_graphic_count() && !circle; ++i)
    if (dynamic_cast<HK_Circle *>(graphics->HK_graphic_at_index(i))) circle = graphics->HK_graphic_at_index(i);
  ASSERT_NE(circle, nullptr);
  // Must be set before the angle is typed, or there would be no step to go back to.
  view->get_KOT_page_layer()->set_KOT_does_use_history(100);

  ZQ_Ref<HK_Screen_User_Facility> facility((new HK_Screen_User_Facility)->KOT_init_with_kind(1));
  facility->set_KOT_application_companion((new HKET_Editing_Companion)->KOF_init());
  ZQ_Ref<HKE_Circle_Editor> editor(static_cast<HKE_Circle_Editor *>(
      (new HKE_Circle_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
  editor->KOT_attach_to_graphic(circle);
  editor->get_HKE_tab_host()->is_hosted = 0;
  ZQ_Ref<KOI_Text_Field> field = make_field();
  editor->start_angle_text_field = field.get();
  editor->HKE_update_controls();
  type_into(field.get(), "90");
  editor->HKE_start_angle_action(field.get());
  EXPECT_EQ(static_cast<HK_Circle_Source *>(circle->source_part)->get_HK_arc_closure(), uint32_t(HK_ARC_WEDGE));

  // The path is built from the place of this source file, so the test does not depend on the
  // folder it is started in.
  const std::string reference_file =
      (std::filesystem::path(__FILE__).parent_path() / "../../engine/tests/data/sample_book_reference.png").string();
  std::ifstream in(reference_file, std::ios::binary);
  const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const ZQP_Bitmap reference = shape_png_bitmap(stored);
  ASSERT_EQ(reference.width, HK_SAMPLE_PAGE_WIDTH);
  // One percent of the page's pixels may differ, which leaves room for small differences in the
  // drawing of edges.
  const uint32_t allowed = HK_SAMPLE_PAGE_WIDTH * HK_SAMPLE_PAGE_HEIGHT / 100;

  // Saved with the wedge and opened again: the wedge is drawn.
  const std::string wedge_book = folder.file("wedge.zqibook");
  ZQ_Ref<KOF_String> wedge_path(KOF_new_string(wedge_book));
  ASSERT_EQ(document->KOTN_write_document_to(wedge_path.get()), 1);
  {
    ZQ_Ref<HK_Graphic_Document> wedge = open_book(wedge_book);
    ASSERT_NE(wedge.get(), nullptr);
    // The book is opened again from disk, so the wedge must have been stored and not only be
    // present in the document in memory.
    const uint32_t differing = shape_page_mismatches(shape_png_bitmap(render_page(wedge.get())), reference);
    EXPECT_GT(differing, 500u);  // a quarter of the ellipse is gone
  }
  // Back through the history, saved and opened again: the reference page.
  auto *edit = dynamic_cast<HK_Graphic_Edit *>(circle->get_KOT_edit_part());
  ASSERT_NE(edit, nullptr);
  ZQ_Ref<KOF_Widestring> latest((new KOF_Widestring)->KOF_init_from_utf8("Last State"));
  edit->HK_record_history_type(latest.get(), HK_HISTORY_LAST_STATE);
  ASSERT_EQ(edit->HK_apply_history_step_mode(0, 1), 1);
  document->KOTN_mark_changed();  // as the layer's undo command does
  // Checked on the open document first and on the saved one afterwards, so a failure tells whether
  // going back or storing went wrong.
  EXPECT_LT(shape_page_mismatches(shape_png_bitmap(render_page(document.get())), reference), allowed);
  const std::string undone_book = folder.file("undone.zqibook");
  ZQ_Ref<KOF_String> undone_path(KOF_new_string(undone_book));
  ASSERT_EQ(document->KOTN_write_document_to(undone_path.get()), 1);
  {
    ZQ_Ref<HK_Graphic_Document> undone = open_book(undone_book);
    ASSERT_NE(undone.get(), nullptr);
    const ZQP_Bitmap after = shape_png_bitmap(render_page(undone.get()));
    EXPECT_LT(shape_page_mismatches(after, reference), allowed);
    EXPECT_LT(shape_page_mismatches(after, before), allowed);
  }
  // The order counts: the inspector lets go of the circle while its document still exists, then
  // the document is released, and only then are the backstore folder and the run mode reset.
  editor->KOT_detach_from_graphic();
  document = ZQ_Ref<HK_Graphic_Document>();
  Backstore_Folder::set("");
  KOT_set_run_mode(saved_mode);
}

}  // namespace shape_editors_test

namespace shape_editors_test {

TEST(CircleEditor, NormalFormRefitsARotatedEllipseUnrotatedIntoItsBounds) {
  Circle_Scene scene;
  ZQ_Ref<HK_Frame_Geometry_Adapter> adapter((new HK_Frame_Geometry_Adapter)->KOF_init());
  adapter->HK_bind_to_graphic(scene.graphic.get());
  adapter->HK_adapter_rotate_about_center(M_PI / 6);
  // Turning the geometry and noting the angle are two separate things: the adapter moves the
  // outline, and the edit part holds the number. Both are set so that the circle looks as if it
  // had been rotated in the editor.
  scene.edit()->set_HK_rotation_angle(M_PI / 6);
  const KOT_Rectangle rotated = scene.graphic->bounds_part->bounds.reference;
  // The start angle and the wedge are given values of their own, so that the test can tell if the
  // normal form resets them.
  scene.source()->set_HK_start_angle(1.0);
  scene.source()->set_HK_arc_closure(HK_ARC_WEDGE);
  scene.editor->HKE_apply_normal_form(nullptr);
  const KOT_Rectangle after = scene.graphic->bounds_part->bounds.reference;
  // The new ellipse fills the bounds of the rotated one and does not return to the frame of 100 by
  // 60 that it had before the rotation.
  EXPECT_NEAR(after.minimum.x, rotated.minimum.x, 1e-9);
  EXPECT_NEAR(after.maximum.y, rotated.maximum.y, 1e-9);
  const KOT_Affine t = scene.source()->get_HK_shape_transform();
  EXPECT_NEAR(t.a12, 0, 1e-12);  // no rotation or shear left
  EXPECT_NEAR(t.a21, 0, 1e-12);
  // The angle in the edit part must be cleared together with the transform; otherwise the circle
  // would be drawn upright and still be listed as rotated.
  EXPECT_EQ(scene.edit()->get_HK_rotation_angle(), 0);
  EXPECT_EQ(scene.source()->get_HK_start_angle(), 1.0);  // angles stay
  EXPECT_EQ(scene.source()->get_HK_arc_closure(), uint32_t(HK_ARC_WEDGE));
  ASSERT_EQ(scene.history_count(), 1u);
  EXPECT_EQ(scene.history_title(0), "Normal Form");
}

}  // namespace shape_editors_test

