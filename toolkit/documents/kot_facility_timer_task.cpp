/*
 * Wraps a repeating timer source so that each firing is stamped, counted and passed on to a
 * target. KOT_start builds a source aimed at the task's own KOT_fire and adds it to the shared
 * facility's event loop; KOT_fire then performs the stored action with the task as argument. A
 * source has to be invalidated before its reference is dropped, and is_started records whether
 * that is needed.
 */
#include "toolkit/documents/kot_facility_timer_task.h"

#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/threads/kof_thread.h"
#include "toolkit/coding/kot_once.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_run_loop.h"

namespace {
KOT_Once facility_timer_task_once("KOT_Facility_Timer_Task");

// The shared facility's event loop (nil while there is no shared facility
// or it has no event loop: then a task's timer runs on no loop).
KOT_Application_Event_Loop *event_loop() {
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  return facility ? facility->get_KOT_event_loop() : nullptr;
}
}  // namespace

ZQ_DEFINE_CLASS(KOT_Facility_Timer_Task, ZQ_Root, {}, {})

KOT_Facility_Timer_Task *KOT_Facility_Timer_Task::KOF_init() {
  ZQ_Root::KOF_init();
  mode_type = 1;
  return this;
}

KOT_Facility_Timer_Task::~KOT_Facility_Timer_Task() { drop_source(); }

void KOT_Facility_Timer_Task::drop_source() {
  if (!timer_source) return;
  // Only a started task invalidates its source, so is_started must still be set when this runs.
  if (is_started) timer_source->KOF_invalidate();
  timer_source->KOF_release();
  timer_source = nullptr;
}

KOT_Facility_Timer_Task *KOT_Facility_Timer_Task::KOT_init_with_interval_target_action_event_mask_start(
    KOF_Time_Value value, ZQ_Root *receiver, ZQ_Selector selector, uint32_t mask, uint8_t start) {
  KOF_init();
  interval = value;
  target = receiver;
  action = selector;
  event_mask = mask;
  // Only the exact value 1 starts the task; another nonzero value does not. The fields are filled
  // in first because KOT_start reads the interval.
  if (start == 1) KOT_start();
  return this;
}

void KOT_Facility_Timer_Task::KOT_start() {
  // A restart replaces the source instead of reusing it, so a changed interval or mode type takes
  // effect at the next start.
  if (timer_source) {
    timer_source->KOF_invalidate();
    timer_source->KOF_release();
    timer_source = nullptr;
  }
  timer_source = (new KOT_Timer_Source)
                     ->KOT_init_with_driver_interval_target_action_argument_repeats(
                         nullptr, interval, this, ZQ_SEL("KOT_fire:"), this, 1);
  // Without a loop the source is still kept and the task counts as started, but nothing has been
  // scheduled.
  if (KOT_Application_Event_Loop *loop = event_loop()) loop->KOT_add_timer_source_mode_type(timer_source, mode_type);
  is_started = 1;
}

void KOT_Facility_Timer_Task::KOT_will_detach() {
  // The order matters: clearing is_started first would make drop_source skip the invalidation.
  drop_source();
  is_started = 0;
}

void KOT_Facility_Timer_Task::KOT_fire(ZQ_Root *) {
  // Time and count are updated before the action is sent, so the target already sees this firing:
  // at the first one fire_count reads 1. Both also advance when there is no target or action.
  last_fire_time = KOF_current_time();
  ++fire_count;
  if (target && action) target->KOF_perform_selector_with_object(action, this);
}

uint8_t KOT_Facility_Timer_Task::KOT_has_pending_events() {
  KOT_Application_Event_Loop *loop = event_loop();
  // The last argument, 0, asks the loop not to dequeue, so asking does not consume the event.
  KOT_Event_Record *found = loop ? loop->KOT_next_event_record_matching_mask_in_tracking_mode_dequeue(event_mask, 1, 0)
                                 : nullptr;
  return found ? 1 : 0;
}

void KOT_Facility_Timer_Task::set_KOT_timer_source(KOT_Timer_Source *value) {
  if (value == timer_source) return;
  // Only ownership changes here; adding a source to the loop is left to KOT_start.
  if (value) value->KOF_retain();
  if (timer_source) timer_source->KOF_release();
  timer_source = value;
}

extern "C" void KOT_facility_timer_task_class_setup(int32_t command) {
  if (command == 1) KOT_run_once(facility_timer_task_once, [] {});
}
