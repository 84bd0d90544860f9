// The facility timer task: a repeating timer on the shared user
// facility's event loop that sends its action to its target with the task
// at each firing, and can tell whether events of its mask are waiting.
#pragma once

#include "foundation/base/zq_types.h"
#include "foundation/core/zq_root.h"

class KOT_Timer_Source;

class KOT_Facility_Timer_Task : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Facility_Timer_Task)

  KOF_Time_Value interval = {0, 0};
  uint32_t fire_count = 0;
  uint8_t is_started = 0;
  KOF_Time_Value last_fire_time = {0, 0};
  ZQ_Root *target = nullptr;  // not owned
  ZQ_Selector action = nullptr;
  KOT_Timer_Source *timer_source = nullptr;  // owned; nil when stopped
  uint32_t mode_type = 1;
  uint32_t event_mask = 0;

  KOT_Facility_Timer_Task *KOF_init() override;
  virtual KOT_Facility_Timer_Task *KOT_init_with_interval_target_action_event_mask_start(
      KOF_Time_Value value, ZQ_Root *receiver, ZQ_Selector selector, uint32_t mask, uint8_t start);
  // A fresh timer source each time (the previous one is invalidated first).
  virtual void KOT_start();
  virtual void KOT_will_detach();
  // The timer's action: stamps, counts and sends the task's action.
  virtual void KOT_fire(ZQ_Root *source);
  // 1 when the event loop holds an event of the mask (it stays queued).
  virtual uint8_t KOT_has_pending_events();

  KOF_Time_Value get_KOT_interval() { return interval; }
  void set_KOT_interval(KOF_Time_Value value) { interval = value; }
  uint32_t get_KOT_fire_count() { return fire_count; }
  void set_KOT_fire_count(uint32_t value) { fire_count = value; }
  uint8_t get_KOT_is_started() { return is_started; }
  void set_KOT_is_started(uint8_t value) { is_started = value; }
  KOF_Time_Value get_KOT_last_fire_time() { return last_fire_time; }
  void set_KOT_last_fire_time(KOF_Time_Value value) { last_fire_time = value; }
  ZQ_Root *get_KOT_target() { return target; }
  void set_KOT_target(ZQ_Root *value) { target = value; }
  ZQ_Selector get_KOT_action() { return action; }
  void set_KOT_action(ZQ_Selector value) { action = value; }
  KOT_Timer_Source *get_KOT_timer_source() { return timer_source; }
  void set_KOT_timer_source(KOT_Timer_Source *value);
  uint32_t get_KOT_mode_type() { return mode_type; }
  void set_KOT_mode_type(uint32_t value) { mode_type = value; }
  uint32_t get_KOT_event_mask() { return event_mask; }
  void set_KOT_event_mask(uint32_t value) { event_mask = value; }

 protected:
  ~KOT_Facility_Timer_Task() override;

 private:
  void drop_source();
};

extern "C" void KOT_facility_timer_task_class_setup(int32_t command);
