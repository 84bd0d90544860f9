// Sliders, steppers, segmented controls, tab views and progress
// indicators: the facades keep settings, the native forms the window
// system's state.
#include <gtest/gtest.h>

#include <string>

#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/koi_value_controls.h"
#include "toolkit/model/view/kot_selector_panels.h"

namespace {

// Stands in for the shared number selector: it stores the stepper that asked for it and counts the
// requests, so a test can tell that a mouse release went to the selector and not to the value.
class ZQT_Stepper_Number_Panel : public KOT_Number_Selector {
  ZQ_DECLARE_CLASS(ZQT_Stepper_Number_Panel)
 public:
  ZQ_Root *stepper = nullptr;
  int runs = 0;
  void KOT_run_for_stepper(ZQ_Root *from) override {
    stepper = from;
    ++runs;
  }
};
ZQ_DEFINE_CLASS(ZQT_Stepper_Number_Panel, KOT_Number_Selector, {}, {})

class ZQT_Stepper_Target : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Stepper_Target)
 public:
  int actions = 0;
  void zqt_stepped(ZQ_Root *) { ++actions; }
};
// The stepper is given its action as a selector name, not as a C++ pointer, so the method must be
// listed here under the same text, colon included, to be found.
const ZQ_Method_Entry k_stepper_target_methods[] = {
    ZQ_METHOD("zqt_stepped:", &ZQT_Stepper_Target::zqt_stepped),
};
ZQ_DEFINE_CLASS(ZQT_Stepper_Target, ZQ_Root, k_stepper_target_methods, {})

TEST(ValueControls, SegmentStylesAndSelection) {
  struct Style_Case {
    uint32_t code;
    int32_t platform;
  };
  // Codes 1, 2 and 7 give the platform number one below them. 8, 9 and 0 have no number of their
  // own and fall back to 0, the automatic style.
  for (const Style_Case &c : {Style_Case{1, 0}, {2, 1}, {7, 6}, {8, 0}, {9, 0}, {0, 0}}) {
    EXPECT_EQ(KOI_platform_segment_style_of_code(c.code), c.platform) << c.code;
  }
  // The way back adds one, so platform 3 is code 4. Platform 8 lies outside that run and reads as
  // code 1, the same as platform 0.
  EXPECT_EQ(KOI_segment_style_code_of_platform(8), 1u);
  EXPECT_EQ(KOI_segment_style_code_of_platform(0), 1u);
  EXPECT_EQ(KOI_segment_style_code_of_platform(3), 4u);

  ZQ_Ref<KOT_Native_Segmented_Control> control((new KOT_Native_Segmented_Control)->KOF_init());
  control->KOI_deselect_all_segments();  // no segments: nothing happens
  control->set_KOI_segment_style_type(9);
  EXPECT_EQ(control->native.segment_style, ZQP_SEGMENT_AUTOMATIC);
  // Written past the setter, because no code leads to this style. Reading it back still has to
  // give a usable code, and that is 1.
  control->native.segment_style = ZQP_SEGMENT_SEPARATED;
  EXPECT_EQ(control->get_KOI_segment_style_type(), 1u);

  control->set_KOI_number_of_segments(3);
  EXPECT_EQ(control->get_KOI_selected_index(), 0xFFFFFFFFu);
  control->set_KOI_selected_index(0xFFFFFFFFu);  // nothing selected: no change
  EXPECT_EQ(control->get_KOI_selected_index(), 0xFFFFFFFFu);
  // Two selections in a row: the second replaces the first, so index 1 alone is reported
  // afterwards.
  control->set_KOI_selected_index(2);
  control->set_KOI_selected_index(1);
  EXPECT_EQ(control->get_KOI_selected_index(), 1u);
  control->KOI_update_segment_index_to_is_selected(0xFFFFFFFFu, 1);  // deselects whatever the flag
  EXPECT_EQ(control->get_KOI_selected_index(), 0xFFFFFFFFu);
  // With three segments the valid indexes are 0 to 2. Index 7 selects nothing and leaves the
  // reading at 0xFFFFFFFF.
  control->set_KOI_selected_index(7);  // past the segments
  EXPECT_EQ(control->get_KOI_selected_index(), 0xFFFFFFFFu);

  ZQ_Ref<KOF_Widestring> label((new KOF_Widestring)->KOF_init());
  // The two letters outside ASCII take two bytes each in UTF-8, so an equal text at the end shows
  // that both conversions kept them whole.
  label->KOF_set_from_utf8("Größe");
  control->KOI_update_segment_index_to_widestring(1, label.get());
  ZQ_Ref<KOF_Widestring> back(control->KOI_widestring_for_segment_index(1));
  EXPECT_EQ(back->KOF_utf8_value(), "Größe");
  EXPECT_EQ(control->KOI_widestring_for_segment_index(0xFFFFFFFFu), nullptr);
  control->KOI_update_segment_index_to_is_enabled(2, 0);
  EXPECT_EQ(control->KOI_is_enabled_segment_index(2), 0);
  EXPECT_EQ(control->KOI_is_enabled_segment_index(0), 1);
  // The index that means "none" answers 0 here, as a disabled segment does, so a caller cannot
  // tell the two apart by this call.
  EXPECT_EQ(control->KOI_is_enabled_segment_index(0xFFFFFFFFu), 0);

  // The facade keeps its fields only.
  ZQ_Ref<KOI_Segmented_Control> facade((new KOI_Segmented_Control)->KOF_init());
  // The facade stores 9 as given, where the native control above turned the same code into the
  // automatic style.
  facade->set_KOI_segment_style_type(9);
  EXPECT_EQ(facade->get_KOI_segment_style_type(), 9u);
  EXPECT_EQ(facade->KOI_is_enabled_segment_index(0), 0);
}

TEST(ValueControls, StepperValuesAndTheSharedNumberSelector) {
  ZQ_Ref<KOT_Stepper_View> stepper((new KOT_Stepper_View)->KOF_init());
  EXPECT_EQ(stepper->get_KOI_does_wrap_value(), 0);
  EXPECT_EQ(stepper->get_KOI_is_differential(), 0);
  // The range is set before any value because values are held to it: the 25 written below ends as
  // 10.
  stepper->set_KOI_minimum_value(-10);
  stepper->set_KOI_maximum_value(10);
  stepper->KOI_update_to_integer_value(-5);
  EXPECT_EQ(stepper->KOI_integer_value(), -5);
  // A negative value does not wrap to its own bit pattern, which would be 0xFFFFFFFB for -5. It
  // reads as 0xFFFFFFFF.
  EXPECT_EQ(stepper->KOI_unsigned_value(), 0xFFFFFFFFu);
  stepper->KOI_update_to_double_value(25);
  EXPECT_EQ(stepper->KOI_double_value(), 10.0);

  ZQ_Ref<ZQT_Stepper_Target> target(static_cast<ZQT_Stepper_Target *>((new ZQT_Stepper_Target)->KOF_init()));
  stepper->KOI_append_target_action_type(target.get(), ZQ_SEL("zqt_stepped:"), 1);
  stepper->set_KOI_increment_value(2);
  stepper->KOI_update_to_double_value(0);
  // One press and release with argument 1 adds the increment once, 0 + 2 = 2, and sends the action
  // once.
  stepper->KOT_mouse_down_up(1);
  stepper->KOT_mouse_up();
  EXPECT_EQ(stepper->KOI_double_value(), 2.0);
  EXPECT_EQ(target->actions, 1);

  {
    ZQ_Ref<ZQT_Stepper_Number_Panel> selector(static_cast<ZQT_Stepper_Number_Panel *>(
        (new ZQT_Stepper_Number_Panel)->KOT_init_with_selector_manager_variant(nullptr, 0)));
    // From here on the stepper finds a shared selector. The press then changes no value and sends
    // no action, and the release hands the stepper to the selector. The shared pointer does not
    // keep the panel alive, so the end of this block clears it.
    KOT_Number_Selector::set_KOT_shared_instance(selector.get());
    stepper->KOT_mouse_down_up(1);
    EXPECT_EQ(stepper->KOI_double_value(), 2.0);  // the press is ignored
    EXPECT_EQ(target->actions, 1);
    stepper->KOT_mouse_up();
    EXPECT_EQ(selector->runs, 1);
    EXPECT_EQ(selector->stepper, stepper.get());
  }
  // A released selector is no longer shared.
  EXPECT_EQ(KOT_Number_Selector::get_KOT_shared_instance(), nullptr);

  ZQ_Ref<KOI_Stepper> facade((new KOI_Stepper)->KOF_init());
  // The facade's unsigned value is 0, not the 0xFFFFFFFF that the native stepper gives for a
  // negative value.
  EXPECT_EQ(facade->KOI_unsigned_value(), 0u);
  EXPECT_EQ(facade->get_KOI_increment_value(), 0.0);
}

TEST(ValueControls, SlidersProgressAndTabs) {
  ZQ_Ref<KOT_Native_Slider> slider((new KOT_Native_Slider)->KOF_init());
  slider->KOI_update_to_minimum_value(-1);
  slider->KOI_update_to_maximum_value(1);
  slider->KOI_update_to_double_value(0.25);
  EXPECT_EQ(slider->KOI_double_value(), 0.25);
  // 3.0 lies above the maximum of 1 and is stored as 1.0. The float setter obeys the same range as
  // the double setter.
  slider->KOI_update_to_float_value(3.0f);
  EXPECT_EQ(slider->KOI_double_value(), 1.0);
  slider->set_KOI_tick_mark_count(5);
  EXPECT_EQ(slider->get_KOI_tick_mark_count(), 5u);
  ZQ_Ref<KOI_Slider> facade((new KOI_Slider)->KOF_init());
  // The facade drops the write, so its maximum still reads 0.
  facade->KOI_update_to_maximum_value(9);
  EXPECT_EQ(facade->KOI_maximum_value(), 0.0);

  ZQ_Ref<KOT_Native_Progress_Indicator> progress((new KOT_Native_Progress_Indicator)->KOF_init());
  progress->set_KOI_current_progress_value(40);
  // 40 + 70 would be 110. The indicator stops at 100.
  progress->KOI_increment_progress_value(70);
  EXPECT_EQ(progress->get_KOI_current_progress_value(), 100.0);
  progress->KOI_start_animation();
  EXPECT_EQ(progress->get_KOT_is_animating(), 1);
  progress->KOI_stop_animation();
  EXPECT_EQ(progress->get_KOT_is_animating(), 0);

  ZQ_Ref<KOT_Native_Tab_View> tabs((new KOT_Native_Tab_View)->KOF_init());
  ZQ_Ref<KOI_View> first((new KOI_View)->KOF_init()), second((new KOI_View)->KOF_init());
  tabs->KOT_append_tab_view_item(first.get());
  tabs->KOT_append_tab_view_item(second.get());
  EXPECT_EQ(tabs->KOI_index_of_tab_view_item(second.get()), 1u);
  // The tab view is not one of its own items, so the search ends without a match and gives
  // 0xFFFFFFFF.
  EXPECT_EQ(tabs->KOI_index_of_tab_view_item(tabs.get()), 0xFFFFFFFFu);
  tabs->KOI_select_tab_view_item_at_index(1);
  // Two items allow indexes 0 and 1. Index 5 is ignored and the earlier selection of 1 stays.
  tabs->KOI_select_tab_view_item_at_index(5);
  EXPECT_EQ(tabs->get_KOT_selected_tab_index(), 1u);
}

}  // namespace
