/*
 * Runs a graphic's program when the clock says it is due and brings the graphic up to date
 * afterwards. The animation step fixes the order of the work, and subclasses fill in its virtual
 * hooks instead of rewriting it. Compile state, run count, last run state and last step time carry
 * over from one step to the next. The connecting methods look up the view's controller and message
 * it by selector name, so a receiver that does not know the selector is passed over.
 */
#include "engine/parts/hk_widget_controller.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/core/zq_runtime.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_part_helpers.h"
#include "platform/ui/zqp_clock.h"
#include "script/session/kom_global.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <mutex>

namespace {

KOF_String_List *widget_controller_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] { table = hk_parts::make_key_table({"script_part_placeholder"}); });
  return table;
}

KOT_Graphic_Master *widget_controller_graphic(ZQ_Root *master) {
  return master && master->KOF_is_kind_of_class(KOT_Graphic_Master::KOF_class_record())
             ? static_cast<KOT_Graphic_Master *>(master)
             : nullptr;
}

// Sends `selector` (object, string, unsigned) to the receiver when it answers it.
void widget_controller_send_named(ZQ_Root *receiver, const char *selector, ZQ_Root *object, KOF_String *name,
                                  uint32_t index) {
  if (!receiver) return;
  ZQ_Selector sel = KOF_selector_from_name(selector);
  if (!receiver->KOF_responds_to_selector(sel)) return;
  // The array holds the addresses of the arguments in the order of the encoding: two objects, then
  // the unsigned number.
  void *args[] = {&object, &name, &index};
  receiver->KOF_perform_selector_with_arguments(sel, "v@@I", args, nullptr);
}

}  // namespace

ZQ_DEFINE_CLASS(HK_Widget_Controller, KOT_Graphic_Script, {}, {})

HK_Widget_Controller *HK_Widget_Controller::KOT_init_with_master(ZQ_Root *value) {
  widget_controller_keys();
  return KOT_Graphic_Script::KOT_init_with_master(value) ? this : nullptr;
}

void HK_Widget_Controller::set_KOT_public_object(ZQ_Root *object) { KOT_Graphic_Script::set_KOT_public_object(object); }

ZQ_Root *HK_Widget_Controller::HK_view_controller() {
  // Walks from the graphic to its owner, the owner's widget, the page layer and its controller. A
  // missing link ends the walk in nil, which the sending helper takes as nothing to do.
  KOT_Graphic_Master *graphic = widget_controller_graphic(master);
  KOT_Graphic_Master *owner = graphic ? graphic->get_KOT_owner_graphic() : nullptr;
  auto *view = dynamic_cast<KOT_View_Master *>(owner ? owner->get_KOT_widget() : nullptr);
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  return page ? page->get_KOT_controller() : nullptr;
}

void HK_Widget_Controller::KOT_register_with_name(KOF_String *name) {
  widget_controller_send_named(HK_view_controller(), "register:withName:recursionIndex:", get_KOT_public_object(),
                               name, recursion_count);
}

void HK_Widget_Controller::HK_connect_to_registry_name(ZQ_Root *registry, KOF_String *name) {
  widget_controller_send_named(registry, "KOI_connect_graphic:named:context:", master, name, recursion_count);
}

void HK_Widget_Controller::HK_connect_graphic_with_name(KOF_String *name) {
  HK_connect_to_registry_name(HK_view_controller(), name);
}

void HK_Widget_Controller::KOT_did_run_program() {
  // A master that is not a graphic skips the refresh, but the base class still hears of the run.
  if (KOT_Graphic_Master *graphic = widget_controller_graphic(master)) {
    if (KOT_Graphic_Source *source = graphic->get_KOT_source_part()) source->HK_update_geometry();
    if (KOT_Graphic_Draw *draw = graphic->draw_part) draw->HK_pull_source_data();
  }
  KOT_Graphic_Script::KOT_did_run_program();
}

void HK_Widget_Controller::HK_step_dependents_with_clock(KOT_Animation_Clock *) {}
void HK_Widget_Controller::HK_after_program_with_clock(KOT_Animation_Clock *) {}

void HK_Widget_Controller::KOT_animation_step_with_clock(KOT_Animation_Clock *clock) {
  if (!is_animating) return;
  // A missing clock reads as time 0, which passes the interval test below. With an interval of 1.0
  // and a last step at 9.5, time 10.0 returns early (1.0 > 0.5) and time 10.5 runs (1.0 > 1.0 is
  // false).
  const double t = clock ? clock->get_KOT_clock_time() : 0.0;
  // Not due yet; the very first step and an unthrottled clock always are.
  if (execution_count != 0 && t != 0.0 && step_interval > t - last_step_time) return;
  // A failed compile is remembered, so the same program is not compiled again at each step. A
  // program without text is not compiled and counts as compiled.
  bool compiled = compile_state != KOT_COMPILE_STATE_FAILED;
  if (compile_state == KOT_COMPILE_STATE_NOT_COMPILED && program_text && program_text->length > 0)
    compiled = KOT_compile_program() == 1;
  // The first run gives the graphic its public object (of the class its
  // kind names) when it has none yet.
  if (execution_count == 0 && !get_KOT_public_object())
    if (KOT_Graphic_Master *graphic = widget_controller_graphic(master))
      if (HK_Class_Information *information = HK_class_information_of(graphic->get_KOF_class()))
        information->HK_attach_public_object(graphic);
  current_clock = clock;
  ++execution_count;
  // This call and the dependents' step also happen after a failed compile; only the program itself
  // is held back.
  KOT_will_run_program();
  HK_step_dependents_with_clock(clock);
  bool ran = false;
  uint8_t ok = 0;
  if (compiled && script_context) {
    script_context->set_KOM_caller_object(master);
    ok = KOT_run_program();
    ran = true;
    // A part with a nonzero recursion count leaves the caller set when its program returns.
    if (recursion_count == 0) script_context->set_KOM_caller_object(nullptr);
  }
  HK_after_program_with_clock(clock);
  finish_step(compiled, ran, ok);
  compile_state = compiled ? KOT_COMPILE_STATE_COMPILED : KOT_COMPILE_STATE_FAILED;
  // Taken after the run, so the interval counts from the end of this step. The due check subtracts
  // it from the clock's time, so both must use the same time base.
  last_step_time = ZQP_clock_now();
}

void HK_Widget_Controller::finish_step(bool, bool ran, uint8_t ok) {
  // Comes before the clock is cleared, so an override can still read current_clock.
  KOT_did_run_program();
  current_clock = nullptr;
  // An answer of 0 records a failure. A later step that runs no program keeps that failure, and
  // the next run with a nonzero answer replaces it with the stepped state.
  if (ran)
    last_run_state = ok ? KOT_RUN_STATE_STEPPED : KOT_RUN_STATE_FAILED;
  else
    last_run_state = last_run_state != KOT_RUN_STATE_FAILED ? KOT_RUN_STATE_STEPPED : KOT_RUN_STATE_FAILED;
}

KOF_String_List *HK_Widget_Controller::get_KOF_key_table() { return widget_controller_keys(); }

void HK_Widget_Controller::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOT_Graphic_Script::KOF_encode_with_coder(coder);
  coder->KOF_prepare_nested_coder_for(nullptr);
}

void HK_Widget_Controller::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOT_Graphic_Script::KOF_decode_values_from_coder(coder);
  coder->KOF_prepare_nested_coder_for(this);
}
