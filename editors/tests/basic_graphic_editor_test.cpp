// The basic graphic inspector's stroke, fill, gradient and smoothness
// controls on a rectangle of a layer: dash text, stroke width entry and
// validation, gradient pop-ups, colour-model conversion, caps, smoothing,
// the colour panels on detach, and one undo step per change.
#include "editors/framework/hke_attribute_controls.h"
#include "editors/framework/hke_basic_graphic_editor.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_framework_templates.h"
#include "editors/tests/hke_attribute_scene.h"
#include "engine/canvas/hk_undo_manager.h"
#include "engine/kinds/hk_bezier_data_text.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_method.h"
#include "toolkit/kit/kot_color_value.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

// A Bezier text coder that notes the smoothness it is asked for.
class HKET_Noting_Bezier_Text : public HK_Bezier_Data_Text {
  ZQ_DECLARE_CLASS(HKET_Noting_Bezier_Text)
 public:
  // Holds one entry for each call, in order, so its size shows how often smoothing was asked for
  // and its values show what was passed after clamping.
  std::vector<double> smoothed;
  // The base is not called, so no curve is changed and the test sees just the number that reached
  // the coder.
  void HK_smooth_curve(double smoothness) override { smoothed.push_back(smoothness); }
};
ZQ_DEFINE_CLASS(HKET_Noting_Bezier_Text, HK_Bezier_Data_Text, {}, {})

// A page that names its root layer (what the undo manager asks).
class HKET_Rooted_Page : public ZQ_Root {
  ZQ_DECLARE_CLASS(HKET_Rooted_Page)
 public:
  // A plain pointer that owns nothing here; the test sets it, and the layer has to outlive its
  // use.
  ZQ_Root *root = nullptr;
  ZQ_Root *get_HK_root_layer() { return root; }
};
// The class derives straight from ZQ_Root, so a caller that knows no more than the base finds the
// getter by this name in the table. The text must stay the same as the name the caller asks for.
const ZQ_Method_Entry k_hket_rooted_page_methods[] = {
    ZQ_METHOD("get_HK_root_layer", &HKET_Rooted_Page::get_HK_root_layer),
};
ZQ_DEFINE_CLASS(HKET_Rooted_Page, ZQ_Root, k_hket_rooted_page_methods, {})

namespace basic_graphic_editor_test {

using namespace hke_attribute_scene;

// A page with one graphic, an editor attached to it, and separately made controls put into the
// outlets by hand instead of from a template. A test sets a control, calls the editor's action
// itself, and then reads the style, the other controls and the history. Each scene starts afresh,
// so the history holds just the steps of its own test.
struct Basic_Scene : Attribute_Page {
  KOT_Graphic_Master *graphic = nullptr;
  ZQ_Ref<HKE_Basic_Graphic_Editor> editor;
  // The references keep the controls alive, while the editor's outlets are given the plain
  // pointers behind them.
  ZQ_Ref<KOI_Text_Field> dash_field{new_text_field()};
  ZQ_Ref<KOI_Text_Field> phase_field{new_number_field()};
  ZQ_Ref<KOI_Text_Field> width_field{new_number_field()};
  ZQ_Ref<KOI_Text_Field> smoothness_field{new_number_field()};
  ZQ_Ref<HK_Stepper_Behavior> dash_stepper{new_stepper()};
  ZQ_Ref<HK_Stepper_Behavior> width_stepper{new_stepper()};
  ZQ_Ref<HK_Slider_Behavior> width_slider{new_slider()};
  ZQ_Ref<HK_Slider_Behavior> smoothness_slider{new_slider()};
  ZQ_Ref<HK_Color_Well_Behavior> fill_well{new_well()};
  ZQ_Ref<HK_Color_Well_Behavior> gradient_well{new_well()};
  ZQ_Ref<HK_Color_Well_Behavior> stroke_well{new_well()};
  ZQ_Ref<HK_Popup_Button_Qualifier> gradient_type{new_popup(0)};
  ZQ_Ref<HK_Popup_Button_Qualifier> gradient_angle{new_popup(0)};
  ZQ_Ref<HK_Button_Behavior> caps[3] = {ZQ_Ref<HK_Button_Behavior>(new_button()), ZQ_Ref<HK_Button_Behavior>(new_button()),
                                        ZQ_Ref<HK_Button_Behavior>(new_button())};

  Basic_Scene() {
    graphic = add(10, 10, 50, 40);
    editor.reset(static_cast<HKE_Basic_Graphic_Editor *>(
        (new HKE_Basic_Graphic_Editor)->KOT_init_with_user_facility_index(facility.get(), 0)));
    // The graphic is attached before this constructor sets the outlets, so a test that needs the
    // controls to show the style asks for it, as with HKE_show_graphic_tab or HKE_update_controls.
    editor->KOT_attach_to_graphic(graphic);
    editor->dash_text_field = dash_field.get();
    editor->dash_phase_text_field = phase_field.get();
    editor->stroke_width_text_field = width_field.get();
    editor->smoothness_text_field = smoothness_field.get();
    editor->dash_stepper = dash_stepper.get();
    editor->stroke_width_stepper = width_stepper.get();
    editor->stroke_width_slider = width_slider.get();
    editor->smoothness_slider = smoothness_slider.get();
    editor->fill_color_well = fill_well.get();
    editor->fill_2_color_well = gradient_well.get();
    editor->stroke_color_well = stroke_well.get();
    editor->gradient_type_popup = gradient_type.get();
    editor->gradient_angle_popup = gradient_angle.get();
    // The order matters to the cap test: pressing caps[1] must give line cap code 1 and caps[2]
    // code 2.
    editor->butt_stroke_cap_button = caps[0].get();
    editor->round_stroke_cap_button = caps[1].get();
    editor->square_stroke_cap_button = caps[2].get();
    HKE_fill_gradient_type_popup(gradient_type.get(), 0);
    HKE_fill_gradient_angle_popup(gradient_angle.get());
  }
  HK_Graphic_Style_Attributes *style() { return style_of(graphic); }
  // Returns the titles of the recorded steps, oldest index first. Comparing the whole list checks
  // both how many steps a change made and what they are called.
  std::vector<std::string> history() {
    std::vector<std::string> out;
    KOT_Graphic_Edit *edit = graphic->edit_part;
    for (uint32_t i = 0; i < edit->KOT_history_step_count(); ++i)
      out.push_back(edit->get_KOT_history_titles()->KOF_widestring_list_element_at_index(i)->KOF_utf8_value());
    return out;
  }
};

}  // namespace basic_graphic_editor_test

using namespace basic_graphic_editor_test;

TEST(BasicDash, TypedLengthsAreCleanedAndShown) {
  const struct {
    const char *typed;
    std::vector<float> pattern;
    const char *shown;
  } cases[] = {
      {"4 2", {4, 2}, "4 2 "},
      {"", {}, "Continuous Line"},
      {"Continuous Line", {}, "Continuous Line"},
      {"C", {}, "Continuous Line"},
      {"0.2 4", {0, 4}, "0 4 "},
      {"0.1 0.2", {}, "Continuous Line"},
      {"3\t1.5\n", {3, 1.5f}, "3 1.5 "},
  };
  // A new scene for each entry keeps one pattern and its history out of the next. In "0.2 4" the
  // short length becomes 0 but keeps its place, since 4 is still there; in "0.1 0.2" both become
  // 0, so the list ends up empty. Text that holds no number, such as "C", also gives a solid line.
  // The shown form has a space after every length, and even an entry that gives an empty pattern
  // records one step.
  for (const auto &c : cases) {
    Basic_Scene s;
    s.style()->set_HK_stroke_mode(2);
    type_into(s.dash_field.get(), c.typed);
    s.editor->HKE_dash_changed(s.dash_field.get());
    EXPECT_EQ(lengths_of(s.style()->get_HK_line_dash()), c.pattern) << c.typed;
    EXPECT_EQ(text_of(s.dash_field.get()), c.shown) << c.typed;
    EXPECT_EQ(s.history(), std::vector<std::string>{"Dash Pattern"}) << c.typed;
  }
}

TEST(BasicDash, TheStepperOnAnEmptyPatternGivesTwoLengthsOfTheScale) {
  Basic_Scene s;
  s.style()->set_HK_stroke_mode(2);
  // With no lengths to add to, a step of 1 makes a pair, 1 and 1, instead of leaving the line
  // solid.
  s.dash_stepper->set_HK_control_value(1);
  s.editor->HKE_dash_changed(s.dash_stepper.get());
  EXPECT_EQ(lengths_of(s.style()->get_HK_line_dash()), (std::vector<float>{1, 1}));
  EXPECT_EQ(text_of(s.dash_field.get()), "1 1 ");
  // A negative step shortens every length; lengths below half the scale
  // drop out and an all-zero pattern is solid.
  type_into(s.dash_field.get(), "4 2");
  // The step is added to the typed text and not to the 1 1 from before: 4 - 2 is 2 and 2 - 2 is 0.
  // The zero stays, because the other length is not zero.
  s.dash_stepper->set_HK_control_value(-2);
  s.editor->HKE_dash_changed(s.dash_stepper.get());
  EXPECT_EQ(lengths_of(s.style()->get_HK_line_dash()), (std::vector<float>{2, 0}));
  type_into(s.dash_field.get(), "1 1");
  // The stepper is not set again, so its -2 still counts. It takes both lengths of 1 below zero,
  // and nothing is left of the pattern.
  s.editor->HKE_dash_changed(s.dash_stepper.get());
  EXPECT_EQ(lengths_of(s.style()->get_HK_line_dash()), std::vector<float>{});
}

TEST(BasicStrokeWidth, AWideEntryRaisesTheMaximaAndIsAdvisedAgainst) {
  Basic_Scene s;
  // Both maxima start below the entry, so 60 can be shown by the slider and stepper only if the
  // editor raises their ranges first; otherwise the value could not fit.
  s.width_stepper->set_HK_control_maximum(10);
  s.width_slider->set_HK_control_maximum(10);
  type_into(s.width_field.get(), "60");
  s.editor->HKE_stroke_width_changed(s.width_field.get());
  EXPECT_FLOAT_EQ(s.style()->get_HK_line_width(), 60);
  EXPECT_DOUBLE_EQ(s.width_stepper->get_HK_control_maximum(), 60);
  EXPECT_DOUBLE_EQ(s.width_slider->get_HK_control_maximum(), 60);
  EXPECT_DOUBLE_EQ(s.width_slider->get_HK_control_value(), 60);
  EXPECT_EQ(s.history(), std::vector<std::string>{"Stroke Width"});
  // Applying a wide value sends no message. The advice against it comes from the separate check
  // tested below.
  EXPECT_TRUE(s.companion->messages.empty());

  // Status 101 goes with advice on a value that can still be used, 201 with a value that is
  // refused, and 0 with nothing to say. Zero is advised against but not refused, while -1 is
  // refused.
  const struct {
    const char *typed;
    uint32_t status;
    const char *problem;
  } checks[] = {
      {"60", 101, "Recommending that the stroke width be less than 50 points."},
      {"0", 101, "Recommending that the stroke width be non-zero."},
      {"-1", 201, "The stroke width must be positive."},
      {"wide", 201, "The stroke width must be a valid positive number (typically between 0 and 50 points)."},
      {"5", 0, "unchanged"},
  };
  for (const auto &c : checks) {
    // The describing call below receives no typed text, just the message and the control, so the
    // entry must also stand in the field itself.
    type_into(s.width_field.get(), c.typed);
    ZQ_Ref<KOF_Widestring> typed((new KOF_Widestring)->KOF_init_from_utf8(c.typed));
    EXPECT_EQ(s.editor->KOT_check_input_control(typed.get(), s.width_field.get()), c.status) << c.typed;
    // The message starts with a known word, so the case "5" can show that the describing call
    // leaves it untouched when there is no problem.
    ZQ_Ref<KOF_Widestring> message((new KOF_Widestring)->KOF_init_from_utf8("unchanged"));
    s.editor->KOT_describe_input_problem_control(message.get(), s.width_field.get());
    EXPECT_EQ(message->KOF_utf8_value(), c.problem) << c.typed;
  }
  // The text field's adapter asks by the toolkit's names.
  {
    ZQ_Ref<KOF_Widestring> typed((new KOF_Widestring)->KOF_init_from_utf8("60"));
    KOF_Widestring *text = typed.get();
    ZQ_Root *control = s.width_field.get();
    // Each slot holds the address of a variable that holds the argument, not the argument itself.
    // The type string "I@@" stands for an unsigned result and two objects, which is why code is a
    // uint32_t.
    void *args[] = {&text, &control};
    uint32_t code = 0;
    ASSERT_TRUE(s.editor->KOF_perform_selector_with_arguments(ZQ_SEL("KOI_validate_text:for_control:"), "I@@", args, &code));
    EXPECT_EQ(code, 101u);
    ZQ_Ref<KOF_Widestring> advice((new KOF_Widestring)->KOF_init());
    KOF_Widestring *message = advice.get();
    void *describe[] = {&message, &control};
    // The loop above left "5" in the field, for which there is no advice, so 60 is typed again
    // before the describing call.
    type_into(s.width_field.get(), "60");
    // The "v" in the type string means no result, so there is no place to store one and null is
    // passed.
    ASSERT_TRUE(s.editor->KOF_perform_selector_with_arguments(ZQ_SEL("KOI_describe_problem:for_control:"), "v@@",
                                                              describe, nullptr));
    EXPECT_EQ(advice->KOF_utf8_value(), "Recommending that the stroke width be less than 50 points.");
  }
  // Other controls are not the stroke width's.
  ZQ_Ref<KOF_Widestring> typed((new KOF_Widestring)->KOF_init_from_utf8("-1"));
  // The same "-1" gets 201 when the stroke width field is the control, so the answer depends on
  // the control and not on the text alone.
  EXPECT_EQ(s.editor->KOT_check_input_control(typed.get(), s.dash_field.get()), 0u);
}

TEST(BasicStrokeWidth, RefusedEntriesLeaveTheWidthAndRestoreTheControls) {
  const struct {
    const char *typed;
    const char *message;
    size_t length;
  } cases[] = {
      {"-1", "The stroke width must be greater than or equal to 0.\n", 53},
      {"wide", "The stroke width must be a valid positive decimal number.\n", 58},
  };
  for (const auto &c : cases) {
    Basic_Scene s;
    // The width is set to 3 first, so that a restored field can be told from one that still holds
    // the entry or was cleared.
    s.style()->set_HK_line_width(3);
    // The companion notes this field's text at the moment a message arrives, which makes the order
    // of restoring and reporting visible.
    s.companion->watched = s.width_field.get();
    type_into(s.width_field.get(), c.typed);
    s.editor->HKE_stroke_width_changed(s.width_field.get());
    EXPECT_FLOAT_EQ(s.style()->get_HK_line_width(), 3) << c.typed;
    ASSERT_EQ(s.companion->messages.size(), 1u) << c.typed;
    EXPECT_EQ(s.companion->messages[0], c.message);
    // The length counts the closing line feed: 52 characters and the feed make 53 for the first
    // message.
    EXPECT_EQ(s.companion->messages[0].size(), c.length);
    EXPECT_EQ(s.companion->places[0], s.width_field.get());
    // The field showed the kept width again before the message came.
    EXPECT_EQ(s.companion->watched_texts[0], "3") << c.typed;
    EXPECT_DOUBLE_EQ(s.width_field->KOI_double_value(), 3) << c.typed;
    EXPECT_DOUBLE_EQ(s.width_stepper->get_HK_control_value(), 3) << c.typed;
    // A refused entry changes nothing, so it must not leave a step that would undo nothing.
    EXPECT_TRUE(s.history().empty()) << c.typed;
  }
}

// A dash phase no drawing can hold (a 23-digit number, past the geometry
// limit) is refused as it is entered: the phase stays, the field shows it
// again and says why; a phase within the limit is taken.
TEST(BasicDash, APhasePastTheGeometryLimitIsRefusedAndTheFieldKeepsItsValue) {
  // The limit works on the size of the number whatever its sign: -1e23 is refused and -3 is taken.
  // The case 1e10 shows that far fewer than 23 digits can already be too much.
  const struct {
    const char *typed;
    bool taken;
  } cases[] = {{"12345678901234567890123", false}, {"-1e23", false}, {"1e10", false}, {"7.5", true}, {"-3", true}};
  for (const auto &c : cases) {
    Basic_Scene s;
    s.style()->set_HK_stroke_mode(2);
    s.style()->set_HK_dash_phase(2);
    // These two calls bring the phase of 2 into the field, so the text kept in shown is what a
    // refusal has to bring back.
    s.editor->HKE_update_controls();
    s.editor->HKE_refresh_dash();
    // The field sends the action here, where the other dash tests call the method themselves, so
    // the field's own handling of a refused entry takes part.
    s.phase_field->set_KOI_target(s.editor.get());
    s.phase_field->set_KOI_action(ZQ_SEL("HKE_dash_changed:"));
    const std::string shown = text_of(s.phase_field.get());
    ZQ_Ref<KOF_Widestring> typed((new KOF_Widestring)->KOF_init_from_utf8(c.typed));
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    s.phase_field->KOI_update_to_widestring_value_enter_type(typed.get(), KOI_ENTER_RETURN);
    // Both streams are joined, so the test holds whichever of them the notice is printed to.
    const std::string printed = ::testing::internal::GetCapturedStderr() + ::testing::internal::GetCapturedStdout();
    if (c.taken) {
      EXPECT_FLOAT_EQ(s.style()->get_HK_dash_phase(), std::stof(c.typed)) << c.typed;
    } else {
      EXPECT_FLOAT_EQ(s.style()->get_HK_dash_phase(), 2) << c.typed;
      EXPECT_EQ(text_of(s.phase_field.get()), shown) << c.typed;
      EXPECT_NE(printed.find("the field keeps its value."), std::string::npos) << c.typed << ": " << printed;
      EXPECT_TRUE(s.history().empty()) << c.typed;
    }
  }
}

TEST(BasicStrokeWidth, ASliderDragRecordsOnceAndHidesTheSelectionUntilRelease) {
  Basic_Scene s;
  s.width_slider->set_HK_control_maximum(10);
  const struct {
    uint32_t kind;
    double value;
    uint8_t shows_selection;
  } steps[] = {{1, 2, 0}, {3, 3, 0}, {3, 4, 0}, {6, 5, 1}};
  for (const auto &step : steps) {
    s.width_slider->set_HK_event_kind(step.kind);
    s.width_slider->set_HK_control_value(step.value);
    s.editor->HKE_stroke_width_changed(s.width_slider.get());
    EXPECT_FLOAT_EQ(s.style()->get_HK_line_width(), float(step.value));
    EXPECT_EQ(s.graphic->edit_part->get_KOT_does_show_selection(), step.shows_selection) << step.kind;
  }
  // Four changes of width give one step, so a single undo takes back the whole drag.
  EXPECT_EQ(s.history(), std::vector<std::string>{"Stroke Width"});
  // The field and stepper were not touched by the test; the editor brings them to the slider's
  // last value.
  EXPECT_DOUBLE_EQ(s.width_field->KOI_double_value(), 5);
  EXPECT_DOUBLE_EQ(s.width_stepper->get_HK_control_value(), 5);
}

TEST(BasicGradient, PopUpsShowTheCodeAndTheAngle) {
  const struct {
    uint32_t code;
    uint32_t type_item;
  } types[] = {{7, 0}, {0, 0}, {2, 1}, {5, 4}, {8, 5}, {11, 8}, {12, 9}, {10000, 9}};
  for (const auto &t : types) {
    Basic_Scene s;
    s.style()->set_HK_gradient_type(t.code);
    s.editor->HKE_show_graphic_tab();
    EXPECT_EQ(s.gradient_type->get_HK_selected_index(), t.type_item) << t.code;
  }
  const struct {
    double degrees;
    uint8_t skewed;
    uint32_t item;
  } angles[] = {{0, 0, 0}, {90, 0, 1}, {90, 1, 5}, {270, 1, 7}, {45, 0, 8}};
  for (const auto &a : angles) {
    Basic_Scene s;
    // The style holds the angle in radians, so the table's degrees are converted; 90 becomes about
    // 1.5708.
    s.style()->set_HK_gradient_angle(a.degrees * 3.141592653589793 / 180);
    s.style()->set_HK_gradient_angle_flag(a.skewed);
    s.editor->HKE_show_graphic_tab();
    EXPECT_EQ(s.gradient_angle->get_HK_selected_index(), a.item) << a.degrees;
    if (a.degrees == 45) {
      EXPECT_EQ(s.gradient_angle->HK_item_at_index(8)->get_HK_title()->KOF_utf8_value(), "Custom (45\u00B0)");
    }
  }
  Basic_Scene s;
  EXPECT_EQ(s.gradient_type->HK_item_at_index(0)->get_HK_title()->KOF_utf8_value(), "Constant");
}

TEST(BasicGradient, FacilityKindTwoEnablesThreeTypesAndChoicesSetCodes) {
  Basic_Scene s;
  // The pop-up was already filled by the scene. Filling it again sets anew which items can be
  // chosen while their indices keep their meaning.
  HKE_fill_gradient_type_popup(s.gradient_type.get(), 2);
  std::vector<uint32_t> enabled;
  for (uint32_t i = 0; i < s.gradient_type->get_HK_item_count(); ++i)
    if (s.gradient_type->HK_item_at_index(i)->get_HK_is_enabled()) enabled.push_back(i);
  EXPECT_EQ(enabled, (std::vector<uint32_t>{0, 1, 5}));
  // Item 8 was disabled for kind 2 and must come back for kind 1, so a fill may not just disable
  // items and leave the rest as they were.
  HKE_fill_gradient_type_popup(s.gradient_type.get(), 1);
  EXPECT_FALSE(s.gradient_type->HK_item_at_index(9)->get_HK_is_enabled());
  EXPECT_TRUE(s.gradient_type->HK_item_at_index(8)->get_HK_is_enabled());

  // Choosing goes the opposite way from showing: item 2 gives code 3, one more than its index.
  s.gradient_type->HK_select_item_at_index(2);
  s.editor->HKE_gradient_type_chosen(s.gradient_type.get());
  EXPECT_EQ(s.style()->get_HK_gradient_type(), 3u);
  // Item 5 is one past the first four, so it gives 1 x 90 degrees, stored as half of pi, and sets
  // the flag.
  s.gradient_angle->HK_select_item_at_index(5);
  s.editor->HKE_gradient_angle_chosen(s.gradient_angle.get());
  EXPECT_DOUBLE_EQ(s.style()->get_HK_gradient_angle(), 1.5707963267948966);
  EXPECT_EQ(s.style()->get_HK_gradient_angle_flag(), 1);
  // The step for the type bears the name of the chosen gradient, while the step for the angle has
  // a general name.
  EXPECT_EQ(s.history(), (std::vector<std::string>{"Quadradic Axial Gradient", "Gradient Angle"}));
}

TEST(BasicColors, AnRgbFillConvertsAGrayEndColourAndSaysSoOnceAtMouseUp) {
  Basic_Scene s;
  KOT_Color_Record gray = {KOT_COLOR_MODEL_GRAY, 0.5f, 1, 0, 0, 0, 0, -1};
  s.style()->get_HK_gradient_color()->color = gray;
  KOT_Color_Record red = {KOT_COLOR_MODEL_RGB, 1, 0, 0, 1, 0, 0, -1};
  s.fill_well->set_HK_stored_color_record(red);
  // At kind 1 both colours are already in the same model, but the message is held back until the
  // event that ends the choice.
  s.fill_well->set_HK_event_kind(1);
  s.editor->HKE_fill_color_changed(s.fill_well.get());
  EXPECT_EQ(s.style()->get_HK_fill_color()->color.type, KOT_COLOR_MODEL_RGB);
  EXPECT_FLOAT_EQ(s.style()->get_HK_fill_color()->color.component_1, 1);
  EXPECT_EQ(s.style()->get_HK_gradient_color()->color.type, KOT_COLOR_MODEL_RGB);
  // A gray of 0.5 becomes 0.5 in each of red, green and blue. The second component was 1 in the
  // gray record, so 0.5 here shows a real conversion and not just a changed type.
  EXPECT_FLOAT_EQ(s.style()->get_HK_gradient_color()->color.component_2, 0.5f);
  EXPECT_TRUE(s.companion->messages.empty());
  // The second release must add nothing: the message belongs to the one conversion and is used up
  // by the first release.
  for (int release = 0; release < 2; ++release) {
    s.fill_well->set_HK_event_kind(6);
    s.editor->HKE_fill_color_changed(s.fill_well.get());
  }
  ASSERT_EQ(s.companion->messages.size(), 1u);
  EXPECT_EQ(s.companion->messages[0], "The gradient end color space has been converted to the same as the fill color.\n");
  EXPECT_EQ(s.companion->messages[0].size(), 79u);
  // The message is about two colours, so it is given without a control to point at.
  EXPECT_EQ(s.companion->places[0], nullptr);
  EXPECT_EQ(s.gradient_well->get_HK_color().type, KOT_COLOR_MODEL_RGB);
  // The converted end colour gets no step of its own; it belongs to the single step of the fill
  // change.
  EXPECT_EQ(s.history(), std::vector<std::string>{"Fill Color"});

  // From the end colour's well the fill colour converts instead.
  KOT_Color_Record cmyk = {KOT_COLOR_MODEL_CMYK, 0, 0, 0, 1, 1, 0, -1};
  s.gradient_well->set_HK_stored_color_record(cmyk);
  // With an event of kind 112 the message comes in the same call, with no kind 6 to follow.
  s.gradient_well->set_HK_event_kind(112);
  s.editor->HKE_gradient_color_changed(s.gradient_well.get());
  EXPECT_EQ(s.style()->get_HK_fill_color()->color.type, KOT_COLOR_MODEL_CMYK);
  ASSERT_EQ(s.companion->messages.size(), 2u);
  EXPECT_EQ(s.companion->messages[1], "The fill color space has been converted to the same as the gradient end color.\n");
  EXPECT_EQ(s.companion->messages[1].size(), 79u);
}

TEST(BasicCaps, APressedCapActsAsARadioButton) {
  Basic_Scene s;
  // The test sets no button state itself, so the states read below come from the editor, which
  // turns the pressed cap on and the others off.
  s.editor->HKE_cap_pressed(s.caps[1].get());
  EXPECT_EQ(s.style()->get_HK_line_cap(), 1u);
  EXPECT_EQ(s.caps[0]->get_HK_state(), 0);
  EXPECT_EQ(s.caps[1]->get_HK_state(), 1);
  EXPECT_EQ(s.caps[2]->get_HK_state(), 0);
  s.editor->HKE_cap_pressed(s.caps[2].get());
  EXPECT_EQ(s.style()->get_HK_line_cap(), 2u);
  EXPECT_EQ(s.caps[1]->get_HK_state(), 0);
  EXPECT_EQ(s.caps[2]->get_HK_state(), 1);
  // Two presses stay two steps although they have the same title, unlike the events of one slider
  // drag.
  EXPECT_EQ(s.history(), (std::vector<std::string>{"Stroke Cap", "Stroke Cap"}));
}

TEST(BasicSmoothness, TypedValuesAreClampedAndWordsRefused) {
  Basic_Scene s;
  ZQ_Ref<HKET_Noting_Bezier_Text> coder(static_cast<HKET_Noting_Bezier_Text *>((new HKET_Noting_Bezier_Text)->KOF_init()));
  s.editor->text_coder = coder.get();
  type_into(s.smoothness_field.get(), "1.7");
  s.editor->HKE_smoothness_changed(s.smoothness_field.get());
  // The entry is clamped before it is used, so the coder gets 1.0 and not 1.7, and the field and
  // slider are put right to match.
  EXPECT_EQ(coder->smoothed, std::vector<double>{1.0});
  EXPECT_DOUBLE_EQ(s.smoothness_field->KOI_double_value(), 1);
  EXPECT_DOUBLE_EQ(s.smoothness_slider->get_HK_control_value(), 1);
  EXPECT_EQ(s.history(), std::vector<std::string>{"Smoothness"});
  s.editor->HKE_show_graphic_tab();
  // Smoothness is applied to the curve and not shown back as a property of it: when the tab is
  // shown again, the field returns to 0.
  EXPECT_DOUBLE_EQ(s.smoothness_field->KOI_double_value(), 0);

  type_into(s.smoothness_field.get(), "smooth");
  s.editor->HKE_smoothness_changed(s.smoothness_field.get());
  // Still one entry, from the clamped value above; a word is refused before the coder is asked.
  EXPECT_EQ(coder->smoothed.size(), 1u);
  ASSERT_EQ(s.companion->messages.size(), 1u);
  EXPECT_EQ(s.companion->messages[0], "The smoothness must be a valid decimal number between 0 and 1 inclusive.\n");
  EXPECT_EQ(s.companion->messages[0].size(), 73u);
  EXPECT_EQ(s.companion->places[0], s.smoothness_field.get());
  // The coder was declared after the scene and so is destroyed first. The outlet is cleared here
  // so that the editor does not go on holding a pointer to it.
  s.editor->text_coder = nullptr;
}

TEST(BasicLifecycle, DetachingEndsOnlyOpenColourPanels) {
  Basic_Scene s;
  // Just this well is marked as open, by setting its state directly; the stroke and gradient wells
  // stay idle for comparison.
  s.fill_well->panel_session_state = HK_PANEL_SESSION_OPEN;
  s.editor->KOT_detach_from_graphic();
  // Ended with no press on the well's page: nothing is left to skip, so
  // the well's next click opens its panel.
  EXPECT_EQ(s.fill_well->get_HK_panel_session_state(), HK_PANEL_SESSION_NONE);
  // An idle well keeps no ended session (its next action would be lost).
  EXPECT_EQ(s.stroke_well->get_HK_panel_session_state(), HK_PANEL_SESSION_NONE);
  EXPECT_EQ(s.gradient_well->get_HK_panel_session_state(), HK_PANEL_SESSION_NONE);
}

TEST(BasicUndo, AStrokeWidthChangeIsOneUndoAndOneRedo) {
  Basic_Scene s;
  s.layer_edit()->set_HK_focused_graphic(s.graphic);
  ZQ_Ref<HKET_Rooted_Page> rooted(static_cast<HKET_Rooted_Page *>((new HKET_Rooted_Page)->KOF_init()));
  // The manager reaches the graphic's edits through the page it is given, so the page's root must
  // be this scene's layer before the manager is made.
  rooted->root = s.layer.get();
  ZQ_Ref<HK_Undo_Manager> undo((new HK_Undo_Manager)->init_HK_with_page_layer(rooted.get()));
  // Setting the style directly records no step. The 2 is therefore the value that undo goes back
  // to, and nothing is left to undo after it.
  s.style()->set_HK_line_width(2);
  type_into(s.width_field.get(), "7");
  s.editor->HKE_stroke_width_changed(s.width_field.get());
  ASSERT_FLOAT_EQ(s.style()->get_HK_line_width(), 7);
  EXPECT_EQ(undo->get_HK_undo_action_name()->KOF_utf8_value(), "Stroke Width");
  EXPECT_EQ(undo->KOT_undo(), 1);
  EXPECT_FLOAT_EQ(s.style()->get_HK_line_width(), 2);
  EXPECT_EQ(undo->KOT_can_undo(), 0);
  EXPECT_EQ(undo->KOT_redo(), 1);
  EXPECT_FLOAT_EQ(s.style()->get_HK_line_width(), 7);
  // The one redo uses up all there was to redo, just as the one undo did, so the change is a
  // single step in both directions.
  EXPECT_EQ(undo->KOT_can_redo(), 0);
}

TEST(BasicGradient, TheAnglePopUpTitlesItsCustomItemWhenItOpens) {
  Basic_Scene s;
  s.style()->set_HK_gradient_angle(30 * 3.141592653589793 / 180);
  ZQ_Ref<KOF_Widestring> plain((new KOF_Widestring)->KOF_init_from_utf8("Custom"));
  // The title is set to the bare word first, so that a later number in it can come just from the
  // opening of the pop-up.
  s.gradient_angle->HK_item_at_index(8)->get_HK_title()->KOF_widestring_copy_from(plain.get());
  // Another pop-up opening leaves the item alone.
  s.editor->HK_control_did_begin_panel(s.gradient_type.get());
  EXPECT_EQ(s.gradient_angle->HK_item_at_index(8)->get_HK_title()->KOF_utf8_value(), "Custom");
  // The title is made from the style at this moment: the stored radians are turned back and shown
  // as 30, with no digits after it.
  s.editor->HK_control_did_begin_panel(s.gradient_angle.get());
  EXPECT_EQ(s.gradient_angle->HK_item_at_index(8)->get_HK_title()->KOF_utf8_value(), "Custom (30\u00B0)");
}

TEST(BasicTemplate, TheBasicTabCarriesEveryControlTheInspectorBinds) {
  Basic_Scene s;
  // Binding notes the name of each control it asks for in the registry, and this list is then
  // compared with what the template carries. The check goes one way: the template may carry names
  // that are not bound.
  s.editor->HKE_bind_controls();
  KOF_String_List *bound = s.editor->get_HKE_control_registry()->names;
  ASSERT_NE(bound, nullptr);
  std::vector<std::string> carried;
  // The list of templates ends at a null name, and each template's list of control names ends at a
  // null pointer, so neither needs a count.
  for (uint32_t t = 0; HKE_framework_template_name_at(t); ++t)
    if (std::strcmp(HKE_framework_template_name_at(t), "HKBE_Basic_Graphic_Editor") == 0)
      for (const char *const *name = HKE_framework_template_names_of(t); *name; ++name) carried.push_back(*name);
  ASSERT_FALSE(carried.empty());
  // Without a lower bound the loop below would pass on a list that is nearly empty and so prove
  // little.
  EXPECT_GE(bound->length, 25u);
  for (uint32_t i = 0; i < bound->length; ++i) {
    const std::string name = bound->KOF_string_list_element_at_index(i)->KOF_utf8_value();
    EXPECT_NE(std::find(carried.begin(), carried.end(), name), carried.end()) << name;
  }
}
