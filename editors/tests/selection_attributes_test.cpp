// The selection-attributes panel of the group and layer inspectors: what
// it reads from a circle and a label, which records a change reaches under
// attachment kinds 2 and 4, its history labels, the font it hands to every
// label, and the dash change's single history entry.
#include "editors/framework/hke_attribute_controls.h"
#include "editors/framework/hke_graphic_editor.h"
#include "editors/framework/hke_selection_attributes.h"
#include "editors/tests/hke_attribute_scene.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_cubic_bezier.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_graphic_edit.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring_list.h"
#include "platform/text/zqp_fonts.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_font.h"

#include <gtest/gtest.h>

namespace selection_attributes_test {

using namespace hke_attribute_scene;

// A test adds its graphics first and calls attach() afterwards, because attaching is what binds
// the panel to the list and fills the controls. The panel receives plain pointers to its fields,
// wells and buttons, and the references in this struct are what keep those controls alive.
struct Selection_Scene : Attribute_Page {
  ZQ_Ref<HKE_Graphic_Editor> host;
  ZQ_Ref<HK_Graphic_List> list{(new HK_Graphic_List)->init_HK_with_capacity_frame_adapter(8, 0)};
  ZQ_Ref<HKE_Selection_Attributes_Editor_Surrogate> panel;
  ZQ_Ref<KOI_Text_Field> width_field{new_number_field()};
  ZQ_Ref<KOI_Text_Field> dash_field{new_text_field()};
  ZQ_Ref<KOI_Text_Field> phase_field{new_number_field()};
  ZQ_Ref<KOI_Text_Field> font_label{new_text_field()};
  ZQ_Ref<HK_Color_Well_Behavior> text_well{new_well()};
  ZQ_Ref<HK_Color_Well_Behavior> fill_well{new_well()};
  ZQ_Ref<HK_Button_Behavior> caps[3] = {ZQ_Ref<HK_Button_Behavior>(new_button()), ZQ_Ref<HK_Button_Behavior>(new_button()),
                                        ZQ_Ref<HK_Button_Behavior>(new_button())};

  Selection_Scene(uint32_t attachment_kind, uint32_t scope) {
    host.reset(static_cast<HKE_Graphic_Editor *>(
        (new HKE_Graphic_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
    host->set_KOT_attachment_kind(attachment_kind);
    host->set_HKE_edit_scope(scope);
    // The host editor and the panel must look at the same list object: it is given to the host
    // here and to the panel in attach(), so a graphic added with add_listed is part of the
    // selection for both.
    host->set_HKE_selection_list(list.get());
    host->page_layer = page.get();
    panel.reset(static_cast<HKE_Selection_Attributes_Editor_Surrogate *>(
        (new HKE_Selection_Attributes_Editor_Surrogate)->HKE_init_with_editor_index(host.get(), 0)));
    panel->stroke_width_text_field = width_field.get();
    panel->dash_text_field = dash_field.get();
    panel->dash_phase_text_field = phase_field.get();
    panel->font_name_label = font_label.get();
    panel->text_color_well = text_well.get();
    panel->fill_color_well = fill_well.get();
    // The array order matters to the cap test: index 0 is butt, 1 is round and 2 is square, and
    // the line cap expected after pressing caps[i] is i itself.
    panel->butt_stroke_cap_button = caps[0].get();
    panel->round_stroke_cap_button = caps[1].get();
    panel->square_stroke_cap_button = caps[2].get();
  }
  // The object stays null for tests that only work on the listed graphics; the layer is passed as
  // the owner in either case. The refresh at the end lets a test read the fields straight after
  // attaching.
  void attach(KOT_Graphic_Master *object = nullptr) {
    panel->HKE_attach_to_object_owner_graphic_list_editor(object, layer.get(), list.get(), host.get());
    panel->KOT_update_controls();
  }
  // Only graphics that go through here are selection members. A graphic made with plain add() sits
  // on the page but not in the list, which is how the cap test gets a group that can be reached
  // only as the attached object.
  KOT_Graphic_Master *add_listed(double x0, double y0, double x1, double y1, HK_Class_Information *kind = nullptr) {
    KOT_Graphic_Master *g = add(x0, y0, x1, y1, kind);
    list->HK_add_graphic(g);
    return g;
  }
  static KOT_Font *helvetica_12() {
    // The function-local static is built on the first call, and each later call returns the same
    // object. The tests rely on this, since they compare fonts by pointer and not by name or size.
    static KOT_Font *font = [] {
      ZQ_Ref<KOF_Widestring> name((new KOF_Widestring)->KOF_init_from_utf8("Helvetica"));
      return (new KOT_Font)->KOT_init_with_cover_font_name_size(nullptr, ZQP_font_named("Helvetica", 12), name.get(), 12);
    }();
    return font;
  }
  // Returning all titles lets a test compare the whole vector at once: an expectation of {"Font"}
  // fails for a wrong title and also for a second entry.
  static std::vector<std::string> history(KOT_Graphic_Master *g) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < g->edit_part->KOT_history_step_count(); ++i)
      out.push_back(g->edit_part->get_KOT_history_titles()->KOF_widestring_list_element_at_index(i)->KOF_utf8_value());
    return out;
  }
};

}  // namespace selection_attributes_test

using namespace selection_attributes_test;

TEST(SelectionAttributes, ACircleAndALabelShowTheCirclesStrokeAndTheLabelsFont) {
  Selection_Scene s(4, 2);
  KOT_Graphic_Master *circle = s.add_listed(10, 10, 50, 50, HK_Circle::HK_class_information());
  KOT_Graphic_Master *label = s.add_listed(60, 10, 120, 30, HK_Label::HK_class_information());
  // The two widths differ so that the source of the shown value can be told: a field reading 4 has
  // taken the circle's stroke and passed over the label's 9.
  Attribute_Page::style_of(circle)->set_HK_line_width(4);
  Attribute_Page::style_of(label)->set_HK_line_width(9);
  auto *source = dynamic_cast<HK_Label_Source *>(label->source_part);
  ASSERT_NE(source, nullptr);
  source->set_HK_font(Selection_Scene::helvetica_12());
  s.attach();
  EXPECT_DOUBLE_EQ(s.width_field->KOI_double_value(), 4);
  EXPECT_EQ(text_of(s.font_label.get()), "Helvetica ; 12 pt");
  EXPECT_EQ(s.panel->get_HKE_current_font(), Selection_Scene::helvetica_12());
  // The text colour well reads the label's text colour and is enabled.
  KOT_Color_Record red = {KOT_COLOR_MODEL_RGB, 1, 0, 0, 1, 0, 0, -1};
  auto *draw = dynamic_cast<HK_Label_Draw *>(label->draw_part);
  ASSERT_NE(draw, nullptr);
  // The colour is written straight into the label's record, so the panel hears nothing of it; the
  // explicit refresh on the next line is what brings it into the well.
  draw->get_HK_text_color()->color = red;
  s.panel->KOT_update_controls();
  EXPECT_FLOAT_EQ(s.text_well->get_HK_color().component_1, 1);
  EXPECT_FLOAT_EQ(s.text_well->get_HK_color().component_2, 0);
  EXPECT_EQ(s.text_well->get_HK_is_enabled(), 1);
  // With the label fixed, its colour is shown but cannot be changed.
  s.panel->get_HKE_restriction_flags()->elements[1] = 0;
  // The restriction flags run parallel to the list, so element 1 is the label, added second. With
  // its flag at 0 no changeable label is left, and the refresh turns the well's enabled state from
  // 1 to 0.
  s.panel->KOT_update_controls();
  EXPECT_EQ(s.text_well->get_HK_is_enabled(), 0);
}

// Three states without a font give three different wordings: a selection that holds no label, an
// empty selection, and a label whose font is null. Each needs its own scene because the words
// depend on what was listed before attaching.
TEST(SelectionAttributes, FontLabelWordsWithoutAFont) {
  {
    Selection_Scene s(4, 2);
    s.add_listed(10, 10, 50, 50);
    s.attach();
    EXPECT_EQ(text_of(s.font_label.get()), "No Unrestricted Font Graphic");
  }
  Selection_Scene s(4, 2);
  s.attach();
  EXPECT_EQ(text_of(s.font_label.get()), "No Unrestricted Graphic");
  Selection_Scene n(4, 2);
  KOT_Graphic_Master *label = n.add_listed(60, 10, 120, 30, HK_Label::HK_class_information());
  // Clearing the font by hand makes the case independent of whatever font a new label starts with.
  // The label still counts as a font graphic, so the wording differs from the one for a plain box.
  dynamic_cast<HK_Label_Source *>(label->source_part)->set_HK_font(nullptr);
  n.attach();
  EXPECT_EQ(text_of(n.font_label.get()), "No Font Graphic");
}

TEST(SelectionAttributes, UnderGroupAttachmentACapReachesTheGroupAndEachUnrestrictedMember) {
  Selection_Scene s(2, 5);
  // The group is added to the page but not to the list. If its cap changes, that can only be
  // because attachment kind 2 makes the attached object a target besides the selection.
  KOT_Graphic_Master *group = s.add(0, 0, 100, 100);
  KOT_Graphic_Master *a = s.add_listed(10, 10, 20, 20);
  KOT_Graphic_Master *b = s.add_listed(30, 10, 40, 20);
  KOT_Graphic_Master *c = s.add_listed(50, 10, 60, 20);
  s.attach(group);
  s.panel->get_HKE_restriction_flags()->elements[1] = 0;  // b stays fixed
  s.panel->HKE_selection_cap_pressed(s.caps[1].get());
  EXPECT_EQ(Attribute_Page::style_of(group)->get_HK_line_cap(), 1u);
  EXPECT_EQ(Attribute_Page::style_of(a)->get_HK_line_cap(), 1u);
  EXPECT_EQ(Attribute_Page::style_of(b)->get_HK_line_cap(), 0u);
  EXPECT_EQ(Attribute_Page::style_of(c)->get_HK_line_cap(), 1u);
  // The test never sets a button state itself, so these two lines show that the press also
  // refreshed the buttons as one choice: round on, butt off.
  EXPECT_EQ(s.caps[1]->get_HK_state(), 1);
  EXPECT_EQ(s.caps[0]->get_HK_state(), 0);
  // Under the layer's kind 4 the object itself is no target.
  Selection_Scene l(4, 2);
  // The counterpart of the group case: this object is attached in the same way, yet under kind 4
  // its cap must stay 0 while the listed graphic takes 2 from the square button.
  KOT_Graphic_Master *other = l.add(0, 0, 100, 100);
  KOT_Graphic_Master *d = l.add_listed(10, 10, 20, 20);
  l.attach(other);
  l.panel->HKE_selection_cap_pressed(l.caps[2].get());
  EXPECT_EQ(Attribute_Page::style_of(other)->get_HK_line_cap(), 0u);
  EXPECT_EQ(Attribute_Page::style_of(d)->get_HK_line_cap(), 2u);
}

// One colour change is titled by the edit scope of the host editor. The number 9 has no title of
// its own and shows the fallback, "Unknown Fill Color". A fresh scene for each row keeps the
// histories from adding up.
TEST(SelectionAttributes, TheFillColourIsLabelledByTheScope) {
  const struct {
    uint32_t scope;
    const char *label;
  } cases[] = {{2, "Selection Fill Color"}, {1, "All Fill Color"}, {4, "Source Fill Color"}, {9, "Unknown Fill Color"}};
  for (const auto &c : cases) {
    Selection_Scene s(4, c.scope);
    KOT_Graphic_Master *a = s.add_listed(10, 10, 20, 20);
    KOT_Graphic_Master *b = s.add_listed(30, 10, 40, 20);
    s.attach();
    KOT_Color_Record blue = {KOT_COLOR_MODEL_RGB, 0, 0, 1, 1, 0, 0, -1};
    s.fill_well->set_HK_stored_color_record(blue);
    s.fill_well->set_HK_event_kind(1);
    s.panel->HKE_selection_fill_color_changed(s.fill_well.get());
    for (KOT_Graphic_Master *g : {a, b}) {
      EXPECT_FLOAT_EQ(Attribute_Page::style_of(g)->get_HK_fill_color()->color.component_3, 1);
      EXPECT_EQ(Selection_Scene::history(g), std::vector<std::string>{c.label}) << c.scope;
    }
    // The layer gets an entry of its own under the same title, so one change to two graphics
    // leaves three entries in all: one in each graphic and one in the layer.
    EXPECT_EQ(Selection_Scene::history(s.layer.get()), std::vector<std::string>{c.label});
  }
}

TEST(SelectionAttributes, ChoosingAFontSetsItAndUnrotatesEveryLabel) {
  Selection_Scene s(4, 2);
  KOT_Graphic_Master *first = s.add_listed(60, 10, 120, 30, HK_Label::HK_class_information());
  KOT_Graphic_Master *second = s.add_listed(60, 40, 120, 60, HK_Label::HK_class_information());
  KOT_Graphic_Master *box = s.add_listed(10, 10, 20, 20);
  // The box carries the same rotation as the labels and acts as the control: if the font change
  // straightened everything in the selection, and not just labels, the check near the end would
  // find 0 here.
  static_cast<HK_Graphic_Edit *>(box->edit_part)->set_HK_rotation_angle(0.7);
  for (KOT_Graphic_Master *g : {first, second}) {
    dynamic_cast<HK_Label_Source *>(g->source_part)->set_HK_font(nullptr);
    static_cast<HK_Graphic_Edit *>(g->edit_part)->set_HK_rotation_angle(0.7);
  }
  // Both fonts were cleared in the loop above, so after this line only the first label has one.
  // The second label can therefore get its font only from the panel.
  dynamic_cast<HK_Label_Source *>(first->source_part)->set_HK_font(Selection_Scene::helvetica_12());
  s.attach();
  // No control is passed as sender. The font that reaches both labels is the one the first label
  // held when the panel was attached.
  s.panel->HKE_font_label_pressed(nullptr);  // the font selector's choice
  for (KOT_Graphic_Master *g : {first, second}) {
    EXPECT_EQ(dynamic_cast<HK_Label_Source *>(g->source_part)->get_HK_font(), Selection_Scene::helvetica_12());
    EXPECT_DOUBLE_EQ(static_cast<HK_Graphic_Edit *>(g->edit_part)->get_HK_rotation_angle(), 0);
    // Font and rotation change together but make a single "Font" entry in each label.
    EXPECT_EQ(Selection_Scene::history(g), std::vector<std::string>{"Font"});
  }
  // The box has no font: its rotation stays.
  EXPECT_DOUBLE_EQ(static_cast<HK_Graphic_Edit *>(box->edit_part)->get_HK_rotation_angle(), 0.7);
  EXPECT_EQ(text_of(s.font_label.get()), "Helvetica ; 12 pt");
}

TEST(SelectionAttributes, ADashChangeRecordsExactlyOneEntry) {
  Selection_Scene s(4, 2);
  KOT_Graphic_Master *a = s.add_listed(10, 10, 20, 20);
  KOT_Graphic_Master *b = s.add_listed(30, 10, 40, 20);
  s.attach();
  // Setting the text alone changes no graphic; the handler called next parses "4 2" into the
  // lengths 4 and 2 and gives them to both boxes.
  type_into(s.dash_field.get(), "4 2");
  s.panel->HKE_selection_dash_changed(s.dash_field.get());
  for (KOT_Graphic_Master *g : {a, b}) {
    EXPECT_EQ(lengths_of(Attribute_Page::style_of(g)->get_HK_line_dash()), (std::vector<float>{4, 2}));
    EXPECT_EQ(Selection_Scene::history(g), std::vector<std::string>{"Selection Dash Pattern"});
  }
  EXPECT_EQ(s.layer_edit()->KOT_history_step_count(), 1u);
  // The refresh writes the pattern back with a space after each number, so the typed "4 2" comes
  // back with a trailing space.
  EXPECT_EQ(text_of(s.dash_field.get()), "4 2 ");
  EXPECT_EQ(lengths_of(s.panel->get_HKE_working_dash()), (std::vector<float>{4, 2}));
}

// A dash phase no drawing can hold (a 23-digit number, past the geometry
// limit) is refused as it is entered: the selection's phase stays, the
// field shows it again and says why; a phase within the limit is taken.
TEST(SelectionAttributes, ADashPhasePastTheGeometryLimitIsRefused) {
  // The rows cover both signs and both sides of the limit. 1e10 is already refused, while -3 is
  // taken, so a negative phase is not refused for its sign.
  const struct {
    const char *typed;
    bool taken;
  } cases[] = {{"12345678901234567890123", false}, {"-1e23", false}, {"1e10", false}, {"7.5", true}, {"-3", true}};
  for (const auto &c : cases) {
    Selection_Scene s(4, 2);
    KOT_Graphic_Master *a = s.add_listed(10, 10, 20, 20);
    s.attach();
    type_into(s.dash_field.get(), "4 2");
    type_into(s.phase_field.get(), "2");
    // The dash field is the sender, yet the phase of 2 typed into the other field arrives as well:
    // the handler reads both fields. This sets the known phase that the refused rows must fall
    // back to.
    s.panel->HKE_selection_dash_changed(s.dash_field.get());
    ASSERT_FLOAT_EQ(Attribute_Page::style_of(a)->get_HK_dash_phase(), 2);
    s.panel->HKE_update_controls();
    // Target and action are connected so that the phase travels the way an entry does, from the
    // field through its action to the panel. Calling the handler directly would pass by the check
    // made as the value is entered.
    s.phase_field->set_KOI_target(s.panel.get());
    s.phase_field->set_KOI_action(ZQ_SEL("HKE_selection_dash_changed:"));
    // The set-up has already recorded a dash change, so the count is taken here and a refused
    // entry is compared with it and not with 0.
    const uint32_t steps = s.layer_edit()->KOT_history_step_count();
    ZQ_Ref<KOF_Widestring> typed((new KOF_Widestring)->KOF_init_from_utf8(c.typed));
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    s.phase_field->KOI_update_to_widestring_value_enter_type(typed.get(), KOI_ENTER_RETURN);
    // Both captures are ended before the checks in each pass, since googletest allows only one
    // capture of a stream at a time and the next row starts new ones.
    const std::string printed = ::testing::internal::GetCapturedStderr() + ::testing::internal::GetCapturedStdout();
    if (c.taken) {
      EXPECT_FLOAT_EQ(Attribute_Page::style_of(a)->get_HK_dash_phase(), std::stof(c.typed)) << c.typed;
    } else {
      EXPECT_FLOAT_EQ(Attribute_Page::style_of(a)->get_HK_dash_phase(), 2) << c.typed;
      EXPECT_DOUBLE_EQ(s.phase_field->KOI_double_value(), 2) << c.typed;
      EXPECT_NE(printed.find("the field keeps its value."), std::string::npos) << c.typed << ": " << printed;
      EXPECT_EQ(s.layer_edit()->KOT_history_step_count(), steps) << c.typed;
    }
  }
}

TEST(SelectionAttributes, RefusedWidthsAreReportedAfterTheRefresh) {
  Selection_Scene s(4, 2);
  KOT_Graphic_Master *a = s.add_listed(10, 10, 20, 20);
  Attribute_Page::style_of(a)->set_HK_line_width(3);
  s.attach();
  // The refused -2 must leave the width at 3, and the field must show 3 again. The 6 typed
  // afterwards goes through, which shows that a refusal leaves nothing behind that blocks the next
  // change.
  type_into(s.width_field.get(), "-2");
  s.panel->HKE_selection_stroke_width_changed(s.width_field.get());
  ASSERT_EQ(s.companion->messages.size(), 1u);
  EXPECT_EQ(s.companion->messages[0], "The stroke width must be greater than or equal to 0.\n");
  EXPECT_DOUBLE_EQ(s.width_field->KOI_double_value(), 3);
  EXPECT_FLOAT_EQ(Attribute_Page::style_of(a)->get_HK_line_width(), 3);
  type_into(s.width_field.get(), "6");
  s.panel->HKE_selection_stroke_width_changed(s.width_field.get());
  EXPECT_FLOAT_EQ(Attribute_Page::style_of(a)->get_HK_line_width(), 6);
}

TEST(SelectionAttributes, TheSmoothnessSliderSmoothsCurvesAndHidesTheirSelectionWhileDragged) {
  Selection_Scene s(4, 2);
  KOT_Graphic_Master *curve = s.add_listed(10, 10, 60, 60, HK_Cubic_Bezier::HK_class_information());
  KOT_Graphic_Master *box = s.add_listed(70, 10, 90, 30);
  ZQ_Ref<HK_Slider_Behavior> slider{new_slider()};
  ZQ_Ref<KOI_Text_Field> field{new_number_field()};
  // The two smoothness controls belong to this test alone and must be connected before attach(),
  // whose refresh reaches only controls the panel already knows.
  s.panel->smoothness_slider = slider.get();
  s.panel->smoothness_text_field = field.get();
  s.attach();
  // The rows are one drag. Event kinds 1 and 3 hide the curve's selection and kind 6 shows it
  // again, while the smoothness is applied at each step and not only at the last one.
  const struct {
    uint32_t kind;
    double value;
    uint8_t shows;
  } steps[] = {{1, 0.2, 0}, {3, 0.4, 0}, {6, 0.6, 1}};
  for (const auto &step : steps) {
    slider->set_HK_event_kind(step.kind);
    slider->set_HK_stored_control_value(step.value);
    s.panel->HKE_selection_smoothness_changed(slider.get());
    EXPECT_DOUBLE_EQ(Attribute_Page::style_of(curve)->get_HK_smoothness(), step.value) << step.kind;
    EXPECT_EQ(curve->edit_part->get_KOT_does_show_selection(), step.shows) << step.kind;
  }
  // Only curves are smoothed; a typed value is kept within 0 … 1.
  EXPECT_DOUBLE_EQ(Attribute_Page::style_of(box)->get_HK_smoothness(), 0);
  // A number outside the range is clamped and not refused: 1.7 is stored as 1, and both the field
  // and the slider then show 1. Only text that is no number, such as the next entry, leads to a
  // message.
  type_into(field.get(), "1.7");
  s.panel->HKE_selection_smoothness_changed(field.get());
  EXPECT_DOUBLE_EQ(Attribute_Page::style_of(curve)->get_HK_smoothness(), 1);
  EXPECT_DOUBLE_EQ(field->KOI_double_value(), 1);
  EXPECT_DOUBLE_EQ(slider->get_HK_control_value(), 1);
  type_into(field.get(), "smooth");
  s.panel->HKE_selection_smoothness_changed(field.get());
  ASSERT_EQ(s.companion->messages.size(), 1u);
  EXPECT_EQ(s.companion->messages[0], "The smoothness must be a valid decimal number between 0 and 1 inclusive.\n");
  EXPECT_DOUBLE_EQ(Attribute_Page::style_of(curve)->get_HK_smoothness(), 1);
}
