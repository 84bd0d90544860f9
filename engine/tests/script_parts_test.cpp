// The kinds' script parts: one run per pass for a graphic listed twice,
// the step interval, the dependents of layers and groups, the graph's
// autoscale after each run and its archived flag, and the tag range a
// scatter takes after a run.
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/kinds/hk_curve.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_point_tag.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_scatter.h"
#include "engine/public/hk_script_parts.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "platform/ui/zqp_clock.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

namespace script_parts_test {

// A graph template that only counts its autoscales.
class ZQT_Counting_Template : public HK_Graph_Template {
 public:
  // Nothing resets this count, so the test compares totals since the template was made.
  int autoscales = 0;
  // The base version is not called, so the template needs no axes or data to scale.
  uint8_t HK_autoscale() override {
    ++autoscales;
    return 1;
  }
};

// A public object that counts the custom-label rewrites it is sent by name.
class ZQT_Label_Counter : public ZQ_Root {
  // Gives the class its own record, which the definition below fills, so that its objects can be
  // sent messages by name.
  ZQ_DECLARE_CLASS(ZQT_Label_Counter)
 public:
  int updates = 0;
  void HK_update_custom_labels() { ++updates; }
};
// The C++ method alone cannot be found by name; this entry ties the spelling to it. The string has
// to match the name the graph's script part sends, or the count stays at 0.
const ZQ_Method_Entry k_label_counter_methods[] = {
    ZQ_METHOD("HK_update_custom_labels", &ZQT_Label_Counter::HK_update_custom_labels),
};
// The third place takes the methods of instances and the last one those of the class, which has
// none here.
ZQ_DEFINE_CLASS(ZQT_Label_Counter, ZQ_Root, k_label_counter_methods, {})

KOT_Animation_Clock *clock_at(double t) {
  // The clock is returned with the reference it was made with, so callers put it in a ref.
  auto *clock = (new HK_Animation_Clock)->KOF_init();
  clock->set_KOT_clock_time(t);
  return clock;
}

KOF_String *program(const char *text) { return KOF_new_string(text); }

// Holds a layer made in run mode 1 and keeps time virtual while it lives. Members are built in the
// order they are declared, and the constructor body runs after them, so the layer already exists
// when the clock is switched to 1000.
struct Script_Scene {
  Console_Reports quiet;
  ZQ_Ref<HK_Layer> layer{first_layer()};
  Script_Scene() { ZQP_clock_use_virtual_time(1000.0); }
  // The layer record keeps the run mode of the first layer made: 1.
  static HK_Layer *first_layer() {
    // The mode has to be set before the class information is asked for in the next line, since the
    // record keeps the mode it finds.
    KOT_set_run_mode(1);
    HK_Layer::HK_class_information();
    return zqt_new_layer();
  }
  // The virtual time is a switch outside this object, so it is turned back here for the tests that
  // follow.
  ~Script_Scene() { ZQP_clock_use_real_time(); }

  // A rectangle of the layer's list whose script part animates `text`.
  KOT_Graphic_Master *animated_rectangle(const char *text, double interval = 0) {
    // Set again on each call, so the rectangle is made in mode 1 whatever the test did in between.
    KOT_set_run_mode(1);
    KOT_Graphic_Master *g = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer.get());
    layer->get_HK_graphic_list()->HK_add_graphic(g);
    KOT_Graphic_Script *script = g->get_KOT_script_part();
    script->set_KOT_is_animating(1);
    // With the default interval of 0 no step is held back: tests step several times at clock time
    // 0 and each step counts.
    script->set_KOT_step_interval(interval);
    script->set_KOT_program_text(program(text));
    return g;
  }
  // Gives null when the layer's script part is of another class. The first test asserts that it is
  // not; the others use the result directly.
  HK_Layer_Script_Part *layer_script() const {
    return dynamic_cast<HK_Layer_Script_Part *>(layer->get_KOT_script_part());
  }
};

TEST(ScriptParts, KindsNameTheirScriptPartsAndLayersAndGraphsAnimate) {
  Script_Scene s;
  ASSERT_NE(s.layer_script(), nullptr);
  // No setter was called before this, so animating is the state a layer's script part starts in.
  EXPECT_EQ(s.layer_script()->get_KOT_is_animating(), 1);
  EXPECT_EQ(s.layer_script()->get_HK_graphic_list()->get_HK_graphic_count(), 0u);
  HK_Animation_Clock *clock = s.layer_script()->get_HK_animation_clock();
  // Two calls must answer the same object, as the clock is kept and not made anew. With no run in
  // progress it names no current graphic.
  EXPECT_EQ(clock, s.layer_script()->get_HK_animation_clock());
  EXPECT_EQ(clock->get_HK_current_graphic(), nullptr);
  KOT_Graphic_Master *r = s.animated_rectangle("1;");
  EXPECT_NE(dynamic_cast<HK_Rectangle_Script_Part *>(r->get_KOT_script_part()), nullptr);
  ZQ_Ref<KOT_Graphic_Master> graph(HK_Graph::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  auto *graph_script = dynamic_cast<HK_Graph_Script_Part *>(graph->get_KOT_script_part());
  ASSERT_NE(graph_script, nullptr);
  EXPECT_EQ(graph_script->get_KOT_is_animating(), 1);
  EXPECT_EQ(graph_script->get_HK_does_autoscale_after_execution(), 0);
}

TEST(ScriptParts, AChildListedTwiceRunsOncePerPass) {
  Script_Scene s;
  KOT_Graphic_Master *child = s.animated_rectangle("1;");
  HK_Graphic_List *children = s.layer_script()->get_HK_graphic_list();
  // The child now has two entries in this list, but a pass must recognise it as one graphic: its
  // count is 1 after the first pass and 2 after the second, not 2 and 4.
  children->HK_add_graphic(child);
  children->HK_add_graphic(child);
  ZQ_Ref<KOT_Animation_Clock> clock(clock_at(0));
  s.layer_script()->KOT_animation_step_with_clock(clock.get());
  EXPECT_EQ(child->get_KOT_script_part()->get_KOT_execution_count(), 1u);
  // The first run gave the rectangle the public object its kind names.
  ZQ_Root *made = child->get_KOT_script_part()->get_KOT_public_object();
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->get_KOF_class()->name, "ZQPUBLIC_Rectangle");
  // Compiling and running are recorded apart: the first state tells that the text compiled, the
  // second that the run went through.
  EXPECT_EQ(child->get_KOT_script_part()->get_KOT_compile_state(), uint32_t(KOT_COMPILE_STATE_COMPILED));
  EXPECT_EQ(child->get_KOT_script_part()->get_KOT_last_run_state(), uint32_t(KOT_RUN_STATE_STEPPED));
  s.layer_script()->KOT_animation_step_with_clock(clock.get());
  EXPECT_EQ(child->get_KOT_script_part()->get_KOT_execution_count(), 2u);
  // The layer counts one execution per pass, however many entries its list has.
  EXPECT_EQ(s.layer_script()->get_KOT_execution_count(), 2u);
}

TEST(ScriptParts, AStepBeforeTheIntervalDoesNothingExceptTheFirst) {
  Script_Scene s;
  KOT_Graphic_Script *script = s.animated_rectangle("1;", 10)->get_KOT_script_part();
  // The time on the clock handed in, and the total number of executions expected afterwards, not
  // the increase.
  struct Step {
    double clock_time;
    uint32_t count_after;
  };
  // The first step runs whatever the time; then only due steps (the last
  // step was stamped at 1000 on the virtual clock) or an unthrottled one.
  const Step steps[] = {{1005, 1}, {1005, 1}, {1011, 2}, {0, 3}};
  for (const Step &step : steps) {
    // Both are read before the step. The count decides which stamp check applies: the second row
    // stays at 1 and must keep its stamp, while the other rows count up and must get a later one.
    const uint32_t count_before = script->get_KOT_execution_count();
    const double stamp = script->get_KOT_last_step_time();
    // Time moves before each step; a run at an unchanged time could not give the strictly later
    // stamp checked below.
    ZQP_clock_advance(1);
    // This time is held against the last stamp: 1005 is less than 10 after a stamp near 1000 and
    // is skipped, while 1011 is due. A clock at 0 is not throttled, so the last row runs although
    // 0 lies before the stamp.
    ZQ_Ref<KOT_Animation_Clock> clock(clock_at(step.clock_time));
    script->KOT_animation_step_with_clock(clock.get());
    EXPECT_EQ(script->get_KOT_execution_count(), step.count_after) << step.clock_time;
    // A step that was not due leaves the time stamp too.
    if (step.count_after == count_before) EXPECT_EQ(script->get_KOT_last_step_time(), stamp);
    else EXPECT_GT(script->get_KOT_last_step_time(), stamp);
  }
}

TEST(ScriptParts, AFailedCompileIsNotRetriedButTheStepStillCounts) {
  Script_Scene s;
  KOT_Graphic_Script *broken = s.animated_rectangle("1 +;")->get_KOT_script_part();
  ZQ_Ref<KOT_Animation_Clock> clock(clock_at(0));
  broken->KOT_animation_step_with_clock(clock.get());
  EXPECT_EQ(broken->get_KOT_compile_state(), uint32_t(KOT_COMPILE_STATE_FAILED));
  EXPECT_EQ(broken->get_KOT_execution_count(), 1u);
  // The failed state stays until it is set back by hand, as the curve test does before it tries
  // another program.
  broken->KOT_animation_step_with_clock(clock.get());
  EXPECT_EQ(broken->get_KOT_compile_state(), uint32_t(KOT_COMPILE_STATE_FAILED));
}

TEST(ScriptParts, AGraphAutoscalesAfterEachDueStepOnlyWithItsFlag) {
  Script_Scene s;
  ZQ_Ref<HK_Graph> graph(static_cast<HK_Graph *>(HK_Graph::HK_class_information()->HK_new_graphic_with_parent(nullptr)));
  auto *graph_template = new ZQT_Counting_Template;
  graph_template->KOF_init();
  // The counting template takes the graph's template place, so an autoscale asked for by the
  // script part lands in the counter.
  graph->graph_template = graph_template;
  auto *labels = (new ZQT_Label_Counter);
  labels->KOF_init();
  auto *script = static_cast<HK_Graph_Script_Part *>(graph->get_KOT_script_part());
  // The label update goes to the graph's public object, so the counter has to be that object
  // before the first step.
  script->set_KOT_public_object(labels);
  // The data layers are stepped too, whatever their run state.
  graph->data_foreground_layer = zqt_new_layer();
  KOT_Graphic_Script *data_script = graph->data_foreground_layer->get_KOT_script_part();
  data_script->set_KOT_last_run_state(KOT_RUN_STATE_STEPPED);
  ZQ_Ref<KOT_Animation_Clock> clock(clock_at(0));
  script->KOT_animation_step_with_clock(clock.get());
  // The flag is still 0. The data layer's count of 1 shows that the step did run, so the two zeros
  // come from the flag and not from a skipped step.
  EXPECT_EQ(graph_template->autoscales, 0);
  EXPECT_EQ(labels->updates, 0);
  EXPECT_EQ(data_script->get_KOT_execution_count(), 1u);
  script->set_HK_does_autoscale_after_execution(1);
  script->KOT_animation_step_with_clock(clock.get());
  script->KOT_animation_step_with_clock(clock.get());
  // Two steps with the flag on give 2 for both counters. The data layer stands at 3, the step
  // without the flag included.
  EXPECT_EQ(graph_template->autoscales, 2);
  EXPECT_EQ(labels->updates, 2);
  EXPECT_EQ(data_script->get_KOT_execution_count(), 3u);
}

TEST(ScriptParts, ACurveKeepsNoRecordOfItsRunsButStepsItsCaps) {
  Script_Scene s;
  KOT_set_run_mode(1);
  KOT_Graphic_Master *curve = HK_Curve::HK_class_information()->HK_new_graphic_with_parent(s.layer.get());
  s.layer->get_HK_graphic_list()->HK_add_graphic(curve);
  auto *draw = static_cast<HK_Curve_Draw *>(curve->draw_part);
  // The cap has no parent and is put in no list here; it is stepped only because the curve's draw
  // part holds it as its start cap.
  KOT_Graphic_Master *cap = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(nullptr);
  draw->set_HK_start_cap(cap);
  cap->get_KOT_script_part()->set_KOT_is_animating(1);
  cap->get_KOT_script_part()->set_KOT_program_text(program("1;"));
  KOT_Graphic_Script *script = curve->get_KOT_script_part();
  ASSERT_NE(dynamic_cast<HK_Curve_Script_Part *>(script), nullptr);
  script->set_KOT_is_animating(1);
  // A program refused in protective mode fails; a rectangle would record
  // that, a curve records a step unless it had failed before.
  struct Case {
    const char *text;
    uint32_t before;
    uint32_t after;
  };
  // Row one starts as not stepped and ends as stepped although its send is refused. Row two runs a
  // program that works, yet a failed state stays failed. Row three shows that a stepped curve
  // stays stepped.
  const Case cases[] = {{"[Graphic KOF_retain];", KOT_RUN_STATE_NOT_STEPPED, KOT_RUN_STATE_STEPPED},
                        {"1;", KOT_RUN_STATE_FAILED, KOT_RUN_STATE_FAILED},
                        {"1;", KOT_RUN_STATE_STEPPED, KOT_RUN_STATE_STEPPED}};
  ZQ_Ref<KOT_Animation_Clock> clock(clock_at(0));
  uint32_t steps = 0;
  for (const Case &c : cases) {
    script->set_KOT_program_text(program(c.text));
    // Without this the result of the previous row's compile would stand and the new text would not
    // be compiled.
    script->set_KOT_compile_state(KOT_COMPILE_STATE_NOT_COMPILED);
    script->set_KOT_last_run_state(c.before);
    script->KOT_animation_step_with_clock(clock.get());
    ++steps;
    EXPECT_EQ(script->get_KOT_last_run_state(), c.after) << c.text;
    // The clock is lent to the script part for the run only, so it must be gone after a refused
    // program as well as after one that ran.
    EXPECT_EQ(script->get_KOT_current_clock(), nullptr);
    // The cap runs once for each step of the curve, whatever the curve's own program did: 1, 2, 3
    // over the rows.
    EXPECT_EQ(cap->get_KOT_script_part()->get_KOT_execution_count(), steps);
  }
  // The same refused program on a rectangle records the failure.
  KOT_Graphic_Script *plain = s.animated_rectangle("[Graphic KOF_retain];")->get_KOT_script_part();
  plain->KOT_animation_step_with_clock(clock.get());
  EXPECT_EQ(plain->get_KOT_last_run_state(), uint32_t(KOT_RUN_STATE_FAILED));
  // A program that does not compile leaves the clock too.
  script->set_KOT_program_text(program("1 +;"));
  script->set_KOT_compile_state(KOT_COMPILE_STATE_NOT_COMPILED);
  script->KOT_animation_step_with_clock(clock.get());
  EXPECT_EQ(script->get_KOT_compile_state(), uint32_t(KOT_COMPILE_STATE_FAILED));
  EXPECT_EQ(script->get_KOT_current_clock(), nullptr);
}

// Encodes the object as text with a coder of its own. The string comes back with a reference that
// the caller must give up, which the test does by putting it in a ref.
KOF_String *script_parts_archived(ZQ_Root *object) {
  KOT_Encoding_Options_Record o = {};
  o.does_decode_class = 1;
  o.security_type = 2;
  ZQ_Ref<KOT_Dictionary_Coder> w(static_cast<KOT_Dictionary_Coder *>(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o)));
  w->KOT_encode_root_object(object);
  KOF_String *bytes = w->get_KOT_encoding();
  // The coder is released on return and its string could go with it, so the string needs a
  // reference of its own first.
  bytes->KOF_retain();
  return bytes;
}

// Uses the same options as the writer above; a change to one has to be made in the other. The test
// holds the result in a ref and checks its class itself.
ZQ_Root *script_parts_unarchived(KOF_String *bytes) {
  KOT_Encoding_Options_Record o = {};
  o.does_decode_class = 1;
  o.security_type = 2;
  ZQ_Ref<KOT_Dictionary_Coder> r(static_cast<KOT_Dictionary_Coder *>(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o)));
  return r->KOT_decode_root_object_from_string(nullptr, bytes);
}

TEST(ScriptParts, TheGraphFlagRoundTripsAndIsWrittenOnlyWhenSet) {
  Script_Scene s;
  ZQ_Ref<HK_Graph_Script_Part> part((new HK_Graph_Script_Part)->KOT_init_with_master(nullptr));
  // With 1 the key appears in the text and comes back as 1. With 0 the key is left out, and the
  // decoded part must still read 0, the value a new part starts with.
  for (uint8_t flag : {uint8_t(1), uint8_t(0)}) {
    part->set_HK_does_autoscale_after_execution(flag);
    ZQ_Ref<KOF_String> text(script_parts_archived(part.get()));
    EXPECT_EQ(KOF_text(text.get()).find("autoscale_after_execution") != std::string::npos, flag == 1);
    ZQ_Ref<ZQ_Root> back(script_parts_unarchived(text.get()));
    auto *decoded = dynamic_cast<HK_Graph_Script_Part *>(back.get());
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->get_HK_does_autoscale_after_execution(), flag);
  }
}

TEST(ScriptParts, AScatterTakesItsTagRangeAfterARun) {
  Script_Scene s;
  KOT_set_run_mode(1);
  ZQ_Ref<KOT_Graphic_Master> scatter(static_cast<KOT_Graphic_Master *>(
      HK_Scatter_Edit::HK_new_graphic_of_kind_variant_parent(HK_Scatter::KOF_class_record(), 0, nullptr)));
  HK_Point_List_Tag *tag = static_cast<HK_Scatter_Draw *>(scatter->draw_part)->get_HK_point_tag();
  ASSERT_NE(tag, nullptr);
  // Neither -5 nor 50 is among the values used later, so a range left alone can be told from one
  // taken from the values.
  tag->set_HK_marker_value_minimum(-5);
  tag->set_HK_marker_value_maximum(50);
  KOT_Graphic_Script *script = scatter->get_KOT_script_part();
  script->set_KOT_is_animating(1);
  script->set_KOT_program_text(program("1;"));
  KOF_Double_Array *values = tag->get_HK_tag_values();
  // Values the tag may already hold are dropped, so that the first run finds none. A null array
  // means no values as well.
  if (values) values->KOF_truncate_to_length(0);
  ZQ_Ref<KOT_Animation_Clock> clock(clock_at(0));
  script->KOT_animation_step_with_clock(clock.get());
  // No values: the range stays.
  EXPECT_EQ(tag->get_HK_marker_value_minimum(), -5);
  EXPECT_EQ(tag->get_HK_marker_value_maximum(), 50);
  // The tag takes the array over.
  auto *tagged = (new KOF_Double_Array)->KOF_init_with_capacity(4);
  // The smallest value is in the middle, so a range built from the first and last entries, 3 and
  // 7, would fail: the right one runs from 1 to 7.
  for (double v : {3.0, 1.0, 7.0}) KOF_double_array_append(tagged, v);
  tag->set_HK_tag_values(tagged);
  script->KOT_animation_step_with_clock(clock.get());
  EXPECT_EQ(tag->get_HK_marker_value_minimum(), 1);
  EXPECT_EQ(tag->get_HK_marker_value_maximum(), 7);
}

}  // namespace script_parts_test
