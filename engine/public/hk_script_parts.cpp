/*
 * Supplies the script parts of the graphic kinds and passes a clock step down from a container to
 * what it holds. A layer steps its child list, a group the list of its source part, a curve its
 * two caps and a graph its two data layers, all from the dependents hook of the shared animation
 * step, so they run before the container's own program. The last run state doubles as a mark that
 * keeps a child from being stepped twice in one pass. Refresh work that a kind needs after a run
 * sits in its overrides of the later hooks.
 */
#include "engine/public/hk_script_parts.h"
#include "engine/parts/hk_content_index_interface.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"

#include "engine/canvas/hk_layer_edit.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/kinds/hk_curve.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/public/zqpublic_state.h"

#include <mutex>

namespace {

KOF_String_List *script_parts_graph_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  // The table is built once, even when several threads ask for it first. Coders address its key by
  // position, so a new key belongs after the existing one.
  std::call_once(once, [] { table = hk_parts::make_key_table({"autoscale_after_execution"}); });
  return table;
}

KOF_String_List *script_parts_animation_layer_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] { table = hk_parts::make_key_table({"animation_layer_placeholder"}); });
  return table;
}

KOT_Graphic_Master *script_parts_master(ZQ_Root *master) {
  return master && master->KOF_is_kind_of_class(KOT_Graphic_Master::KOF_class_record())
             ? static_cast<KOT_Graphic_Master *>(master)
             : nullptr;
}

// Sends an operation without arguments by name when the receiver answers it.
void script_parts_send(ZQ_Root *receiver, const char *name) {
  // A nil receiver, or one that does not answer the name, is passed over in silence, so callers
  // need no check of their own.
  if (!receiver) return;
  ZQ_Selector selector = KOF_selector_from_name(name);
  if (receiver->KOF_responds_to_selector(selector))
    receiver->KOF_perform_selector_with_arguments(selector, "v", nullptr, nullptr);
}

}  // namespace

extern "C" void HK_script_parts_class_setup(int32_t phase) {
  // Other phases are ignored. The tables are also built on first use, so this call only brings
  // that work forward, and repeating it changes nothing.
  if (phase != 1) return;
  script_parts_graph_keys();
  script_parts_animation_layer_keys();
}

void HK_step_graphic_with_clock(KOT_Graphic_Master *graphic, KOT_Animation_Clock *clock) {
  // A nil graphic or one without a script part is passed over.
  if (KOT_Graphic_Script *script = graphic ? graphic->get_KOT_script_part() : nullptr)
    script->KOT_animation_step_with_clock(clock);
}

void HK_step_graphic_list_with_clock(HK_Graphic_List *list, KOT_Animation_Clock *clock) {
  if (!list) return;
  // The whole list is marked before anything runs, because one graphic's program may step another.
  // With graphics A and B, if A's program steps B, B's state is no longer NOT_STEPPED and the
  // second loop leaves it alone. Marking inside the second loop would wipe out that record.
  for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *g = list->HK_graphic_at_index(i);
    if (KOT_Graphic_Script *script = g ? g->get_KOT_script_part() : nullptr)
      script->set_KOT_last_run_state(KOT_RUN_STATE_NOT_STEPPED);
  }
  // The count is read again on each turn, so the loop keeps to the list's current length if a
  // program adds or removes graphics.
  for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *g = list->HK_graphic_at_index(i);
    KOT_Graphic_Script *script = g ? g->get_KOT_script_part() : nullptr;
    if (script && script->get_KOT_last_run_state() == KOT_RUN_STATE_NOT_STEPPED)
      script->KOT_animation_step_with_clock(clock);
  }
}

// ---- The clock ----

ZQ_DEFINE_CLASS(HK_Animation_Clock, KOT_Animation_Clock, {}, {})

HK_Animation_Clock *HK_Animation_Clock::KOF_init() {
  if (!KOT_Animation_Clock::KOF_init()) return nullptr;
  // Stays nil until a graph's script part names itself for the time its data layers step.
  current_graphic = nullptr;
  return this;
}

// ---- Plain script parts ----

ZQ_DEFINE_CLASS(HK_Plain_Script_Part, HK_Widget_Controller, {}, {})

void HK_Plain_Script_Part::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  HK_Widget_Controller::KOF_decode_values_from_coder(coder);
  // Must follow the base call, which makes this part the nested coder's parent; here that parent
  // is taken away again.
  coder->KOF_prepare_nested_coder_for(nullptr);
}

ZQ_DEFINE_CLASS(HK_Line_Script_Part, HK_Plain_Script_Part, {}, {})
ZQ_DEFINE_CLASS(HK_Rectangle_Script_Part, HK_Plain_Script_Part, {}, {})
ZQ_DEFINE_CLASS(HK_Circle_Script_Part, HK_Plain_Script_Part, {}, {})
ZQ_DEFINE_CLASS(HK_Label_Script_Part, HK_Plain_Script_Part, {}, {})
ZQ_DEFINE_CLASS(HK_Cubic_Bezier_Script_Part, HK_Plain_Script_Part, {}, {})
ZQ_DEFINE_CLASS(HK_Image_Script_Part, HK_Plain_Script_Part, {}, {})
ZQ_DEFINE_CLASS(HK_Table_Script_Part, HK_Plain_Script_Part, {}, {})
ZQ_DEFINE_CLASS(HK_Table_Group_Script_Part, HK_Table_Script_Part, {}, {})
ZQ_DEFINE_CLASS(HK_Point_Map_Script_Part, HK_Plain_Script_Part, {}, {})
ZQ_DEFINE_CLASS(HK_Curve_Script_Part, HK_Plain_Script_Part, {}, {})
ZQ_DEFINE_CLASS(HK_Group_Script_Part, HK_Plain_Script_Part, {}, {})
ZQ_DEFINE_CLASS(HK_Data_Table_Script_Part, HK_Plain_Script_Part, {}, {})

void HK_Curve_Script_Part::HK_step_dependents_with_clock(KOT_Animation_Clock *clock) {
  KOT_Graphic_Master *curve = script_parts_master(master);
  auto *draw = curve ? dynamic_cast<HK_Curve_Draw *>(curve->draw_part) : nullptr;
  if (!draw) return;
  // The caps get the same two passes as a graphic list: both are marked, then those still unmarked
  // by a run are stepped. One graphic serving as both caps therefore runs once, as its state has
  // changed by the second turn.
  KOT_Graphic_Master *caps[] = {draw->start_cap, draw->end_cap};
  for (KOT_Graphic_Master *cap : caps)
    if (KOT_Graphic_Script *script = cap ? cap->get_KOT_script_part() : nullptr)
      script->set_KOT_last_run_state(KOT_RUN_STATE_NOT_STEPPED);
  for (KOT_Graphic_Master *cap : caps) {
    KOT_Graphic_Script *script = cap ? cap->get_KOT_script_part() : nullptr;
    if (script && script->get_KOT_last_run_state() == KOT_RUN_STATE_NOT_STEPPED)
      script->KOT_animation_step_with_clock(clock);
  }
}

void HK_Curve_Script_Part::finish_step(bool compiled, bool, uint8_t) {
  // Unlike the base version, a curve whose program failed to compile is not refreshed and reports
  // no run.
  if (compiled) KOT_did_run_program();
  // The clock is let go in any case: it belongs to the layer that stepped
  // the curve and may go before the curve does.
  current_clock = nullptr;
  // The program's answer plays no part here. A state of FAILED stays FAILED, and any other state,
  // such as NOT_STEPPED, becomes STEPPED.
  last_run_state = last_run_state == KOT_RUN_STATE_FAILED ? KOT_RUN_STATE_FAILED : KOT_RUN_STATE_STEPPED;
}

void HK_Group_Script_Part::HK_step_dependents_with_clock(KOT_Animation_Clock *clock) {
  KOT_Graphic_Master *group = script_parts_master(master);
  // A nil list is accepted by the stepping function, so a master that is not a graphic steps
  // nothing.
  HK_step_graphic_list_with_clock(group ? HK_graphic_list_of(group->get_KOT_source_part()) : nullptr, clock);
}

void HK_Data_Table_Script_Part::KOT_did_run_program() {
  // The table is updated first, so the geometry and data refresh in the base call works with its
  // new contents.
  script_parts_send(get_KOT_public_object(), "HK_update_table");
  HK_Widget_Controller::KOT_did_run_program();
}

// ---- Layer ----

ZQ_DEFINE_CLASS(HK_Layer_Script_Part, HK_Widget_Controller, {}, {})

HK_Layer_Script_Part *HK_Layer_Script_Part::KOT_init_with_master(ZQ_Root *value) {
  if (!HK_Widget_Controller::KOT_init_with_master(value)) return nullptr;
  // A layer animates from the start. With an interval of 0 its due check holds a step back only
  // when the clock's time lies before the last step's time.
  is_animating = 1;
  step_interval = 0.0;
  // Dropping the old list first keeps a repeated initialisation from leaving one behind.
  ZQ_RELEASE(child_scripts);
  child_scripts = (new HK_Graphic_List)->init_HK_with_capacity_frame_adapter(0, 0);
  return this;
}

HK_Layer_Script_Part::~HK_Layer_Script_Part() {
  ZQ_RELEASE(child_scripts);
  ZQ_RELEASE(animation_clock);
}

void HK_Layer_Script_Part::set_HK_graphic_list(HK_Graphic_List *list) {
  // Setting the list already held must stop here, or the release below could destroy the list
  // about to be stored.
  if (list == child_scripts) return;
  ZQ_RELEASE(child_scripts);
  // Stored without a retain and released by the destructor, so the caller hands over its
  // reference. Nil is accepted and leaves the layer with no children to step.
  child_scripts = list;
}

HK_Animation_Clock *HK_Layer_Script_Part::get_HK_animation_clock() {
  // Made on first request and kept until the destructor releases it; the caller only borrows it.
  if (!animation_clock) animation_clock = (new HK_Animation_Clock)->KOF_init();
  return animation_clock;
}

void HK_Layer_Script_Part::HK_step_dependents_with_clock(KOT_Animation_Clock *clock) {
  HK_step_graphic_list_with_clock(child_scripts, clock);
}

void HK_Layer_Script_Part::KOT_did_run_program() {
  // A public object of another class, or none, is passed over by the cast.
  if (auto *state = dynamic_cast<ZQPUBLIC_State *>(get_KOT_public_object())) state->KOT_reset_script_context();
  KOT_Graphic_Master *layer = script_parts_master(master);
  if (auto *edit = dynamic_cast<HK_Layer_Edit *>(layer ? layer->get_KOT_edit_part() : nullptr)) {
    // The helpers are ensured before the content index is asked for. The part lists are then
    // rebuilt before the bounds are recomputed, so the bounds cover what the programs have just
    // added or removed.
    edit->HK_ensure_edit_helpers();
    if (auto *index = dynamic_cast<HK_Content_Index_Interface *>(edit->get_HK_content_index())) {
      index->HK_rebuild_part_lists();
      index->HK_recompute_all_bounds();
    }
  }
  // The base refresh comes last, when the index already matches the layer's contents.
  HK_Widget_Controller::KOT_did_run_program();
}

// ---- Graph ----

ZQ_DEFINE_CLASS(HK_Line_Script, HK_Line_Script_Part, {}, {})
ZQ_DEFINE_CLASS(HK_Circle_Script, HK_Circle_Script_Part, {}, {})
ZQ_DEFINE_CLASS(HK_Label_Script, HK_Label_Script_Part, {}, {})
ZQ_DEFINE_CLASS(HK_Cubic_Bezier_Script, HK_Cubic_Bezier_Script_Part, {}, {})
ZQ_DEFINE_CLASS(HK_Image_Script, HK_Image_Script_Part, {}, {})
ZQ_DEFINE_CLASS(HK_Curve_Script, HK_Curve_Script_Part, {}, {})
ZQ_DEFINE_CLASS(HK_Group_Script, HK_Group_Script_Part, {}, {})
ZQ_DEFINE_CLASS(HK_Data_Table_Script, HK_Data_Table_Script_Part, {}, {})
ZQ_DEFINE_CLASS(HK_Layer_Script, HK_Layer_Script_Part, {}, {})

ZQ_DEFINE_CLASS(HK_Graph_Script_Part, HK_Widget_Controller, {}, {})

HK_Graph_Script_Part *HK_Graph_Script_Part::KOT_init_with_master(ZQ_Root *value) {
  script_parts_graph_keys();
  if (!HK_Widget_Controller::KOT_init_with_master(value)) return nullptr;
  // Like a layer, a graph animates from the start and without a minimum interval, while
  // autoscaling stays off until it is switched on.
  is_animating = 1;
  step_interval = 0.0;
  autoscale_after_execution = 0;
  return this;
}

void HK_Graph_Script_Part::HK_step_dependents_with_clock(KOT_Animation_Clock *clock) {
  auto *graph = dynamic_cast<HK_Graph *>(master);
  if (!graph) return;
  auto *engine_clock = dynamic_cast<HK_Animation_Clock *>(clock);
  // The clock names this graph only while the two data layers step, so programs in them can find
  // the graph they belong to. A clock of another class still steps the layers, but without that
  // name.
  if (engine_clock) engine_clock->set_HK_current_graphic(graph);
  HK_step_graphic_with_clock(graph->get_HK_data_background_layer(), clock);
  HK_step_graphic_with_clock(graph->get_HK_data_foreground_layer(), clock);
  if (engine_clock) engine_clock->set_HK_current_graphic(nullptr);
  KOT_Graphic_Source *source = graph->get_KOT_source_part();
  // Sent after both data layers have stepped, so the arranger hears of the step with their
  // programs already run.
  script_parts_send(source ? source->get_KOT_arranger() : nullptr, "KOT_arranger_did_step");
}

void HK_Graph_Script_Part::HK_after_program_with_clock(KOT_Animation_Clock *) {
  // Runs after the graph's program and before the refresh in finish_step, so the scale takes in
  // the data that the program and the data layers have just set.
  if (autoscale_after_execution != 1) return;
  auto *graph = dynamic_cast<HK_Graph *>(master);
  if (HK_Graph_Template *graph_template = graph ? graph->get_HK_graph_template() : nullptr)
    graph_template->HK_autoscale();
  // Follows the autoscale, so custom labels are updated for the new scale. They are updated even
  // when the graph has no template to scale.
  script_parts_send(get_KOT_public_object(), "HK_update_custom_labels");
}

KOF_String_List *HK_Graph_Script_Part::get_KOF_key_table() { return script_parts_graph_keys(); }

void HK_Graph_Script_Part::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  HK_Widget_Controller::KOF_encode_with_coder(coder);
  // Decoding reads the same table element, so the two must change together or saved graphs lose
  // the setting.
  coder->KOF_encode_bool_for_key_default(autoscale_after_execution, script_parts_graph_keys()->elements[0], 0);
}

void HK_Graph_Script_Part::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  HK_Widget_Controller::KOF_decode_values_from_coder(coder);
  // The status is required by the call but not looked at, so a failed read goes unreported here.
  uint32_t status = 0;
  autoscale_after_execution = coder->KOF_decode_bool_for_key_status(
      autoscale_after_execution, script_parts_graph_keys()->elements[0], &status);
}

// ---- Animation layer ----

ZQ_DEFINE_CLASS(HK_Animation_Layer, KOT_Animation_Layer, {}, {})

KOF_String_List *HK_Animation_Layer::get_KOF_key_table() { return script_parts_animation_layer_keys(); }
