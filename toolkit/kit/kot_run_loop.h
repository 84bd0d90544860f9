// The run-loop objects the system schedules timers and runs loops through:
// sources (timers, ports), the run-loop driver of a controls holder or user
// facility, and the application event loop that adds the event queue. They
// reach the window layer only through platform/ui.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Object_Array;
class KOT_Event_Record;
class KOT_Event_Source;
class KOT_Run_Loop_Driver;
class ZQP_Timer;
class ZQP_Port;
struct KOT_Platform_Handle;

// Run-loop mode types.
enum KOT_Run_Loop_Mode_Type : uint32_t {
  KOT_MODE_TYPE_NONE = 0,
  KOT_MODE_TYPE_DEFAULT = 1,
  KOT_MODE_TYPE_COMMON = 2,
  KOT_MODE_TYPE_CONNECTION_REPLY = 3,
  KOT_MODE_TYPE_MODAL_PANEL = 4,
  KOT_MODE_TYPE_EVENT_TRACKING = 5,
};

// Answers of KOT_fire_if_due:.
enum KOT_Fire_Result : uint32_t {
  KOT_FIRE_NOT_DUE = 0,
  KOT_FIRE_FIRED = 1,
  KOT_FIRE_FIRED_AND_ENDED = 2,
  KOT_FIRE_INVALID = 3,
};

class KOT_Run_Loop_Source : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Run_Loop_Source)

  uint8_t is_valid = 0;
  // Retained: the driver a source was scheduled with lives as long as the
  // source, whatever else held it (a thread's stand-in driver goes with
  // its thread; a timer made there may be invalidated long after).
  KOT_Run_Loop_Driver *driver = nullptr;

  KOT_Run_Loop_Source *KOF_init() override;
  virtual KOT_Run_Loop_Source *KOT_init_with_driver(KOT_Run_Loop_Driver *owner);
  virtual void KOF_invalidate();
  uint8_t get_KOT_is_valid() { return is_valid; }
  void set_KOT_is_valid(uint8_t value) { is_valid = value; }

  // Class slots: the current source and the source list (room for 1,024).
  static ZQ_Root *get_KOT_current_source();
  static void set_KOT_current_source(ZQ_Root *source);
  static KOF_Object_Array *get_KOT_source_list();
  static void set_KOT_source_list(KOF_Object_Array *list);

 protected:
  ~KOT_Run_Loop_Source() override;
};

// A source holding a message port of the window layer.
class KOT_Run_Loop_Port_Source : public KOT_Run_Loop_Source {
  ZQ_DECLARE_CLASS(KOT_Run_Loop_Port_Source)

  KOT_Platform_Handle *port = nullptr;  // owned

  KOT_Run_Loop_Port_Source *KOF_init() override;
  static KOT_Run_Loop_Port_Source *KOT_new_port_source();
  void KOF_invalidate() override;
  ZQP_Port *get_KOT_port();
  void set_KOT_port(ZQP_Port *value);  // the source shares the port from now on

  static ZQ_Root *get_KOT_current_source();
  static void set_KOT_current_source(ZQ_Root *source);
  static KOF_Object_Array *get_KOT_source_list();
  static void set_KOT_source_list(KOF_Object_Array *list);

 protected:
  ~KOT_Run_Loop_Port_Source() override;
};

// A source holding a socket port: a port of the window layer that the
// server's listener feeds.
class KOT_Socket_Port_Source : public KOT_Run_Loop_Source {
  ZQ_DECLARE_CLASS(KOT_Socket_Port_Source)

  KOT_Platform_Handle *socket_port = nullptr;  // owned

  KOT_Socket_Port_Source *KOF_init() override;
  static KOT_Socket_Port_Source *KOT_new_socket_port_source();
  void KOF_invalidate() override;
  ZQP_Port *get_KOT_port();
  void set_KOT_port(ZQP_Port *value);

 protected:
  ~KOT_Socket_Port_Source() override;
};

// A source holding any object that answers KOF_invalidate.
class KOT_Run_Loop_Source_Variant : public KOT_Run_Loop_Source {
  ZQ_DECLARE_CLASS(KOT_Run_Loop_Source_Variant)

  ZQ_Root *invalidatable = nullptr;  // retained

  KOT_Run_Loop_Source_Variant *KOF_init() override;
  void KOF_invalidate() override;
  ZQ_Root *get_KOT_invalidatable() { return invalidatable; }
  void set_KOT_invalidatable(ZQ_Root *value);

  static ZQ_Root *get_KOT_current_source();
  static void set_KOT_current_source(ZQ_Root *source);
  static KOF_Object_Array *get_KOT_source_list();
  static void set_KOT_source_list(KOF_Object_Array *list);

 protected:
  ~KOT_Run_Loop_Source_Variant() override;
};

// A timer: a window-layer timer the driver schedules, which can also be
// polled. At each firing the action is sent to the target with the timer
// source as its object.
class KOT_Timer_Source : public KOT_Run_Loop_Source {
  ZQ_DECLARE_CLASS(KOT_Timer_Source)

  ZQ_Root *target = nullptr;  // not owned
  ZQ_Selector action = nullptr;
  uint8_t repeats = 0;
  ZQ_Root *argument = nullptr;  // not owned
  KOF_Time_Value interval = {0, 0};
  double next_fire_time = 0;          // seconds since 1970
  KOT_Platform_Handle *timer = nullptr;  // owned; nil once invalidated

  virtual KOT_Timer_Source *KOT_init_with_driver_interval_target_action_argument_repeats(
      KOT_Run_Loop_Driver *owner, KOF_Time_Value value, ZQ_Root *receiver, ZQ_Selector selector,
      ZQ_Root *object, uint8_t repeating);
  // The same with the interval as whole seconds and nanoseconds.
  KOT_Timer_Source *KOT_init_timer_on_seconds_nanoseconds_target_action_argument_repeats(
      KOT_Run_Loop_Driver *owner, uint64_t seconds, uint64_t nanoseconds, ZQ_Root *receiver, ZQ_Selector selector,
      ZQ_Root *object, uint8_t repeating) {
    return KOT_init_with_driver_interval_target_action_argument_repeats(owner, KOF_Time_Value{seconds, nanoseconds},
                                                                        receiver, selector, object, repeating);
  }
  // Polls the timer at time `now`: 0 not due, 1 fired (repeating), 2 fired
  // and ended (one-shot, or invalidated by its action), 3 invalid.
  virtual uint32_t KOT_fire_if_due(KOF_Time_Value now);
  void KOF_invalidate() override;

  ZQ_Root *get_KOT_target() { return target; }
  void set_KOT_target(ZQ_Root *value) { target = value; }
  ZQ_Selector get_KOT_action() { return action; }
  void set_KOT_action(ZQ_Selector value) { action = value; }
  uint8_t get_KOT_repeats() { return repeats; }
  void set_KOT_repeats(uint8_t value) { repeats = value; }
  ZQ_Root *get_KOT_argument() { return argument; }
  void set_KOT_argument(ZQ_Root *value) { argument = value; }
  KOF_Time_Value get_KOT_interval() { return interval; }
  void set_KOT_interval(KOF_Time_Value value) { interval = value; }
  double get_KOT_next_fire_time() { return next_fire_time; }
  // The window-layer timer (nil once invalidated).
  ZQP_Timer *get_KOT_timer();

 protected:
  ~KOT_Timer_Source() override;

 private:
  void drop_timer();
};

// The timer source a window-layer timer was made for, or nil.
extern "C" KOT_Timer_Source *KOT_timer_source_of_timer(ZQP_Timer *timer);
inline KOT_Timer_Source *KOT_timer_source(ZQP_Timer *timer) { return KOT_timer_source_of_timer(timer); }

class KOT_Run_Loop_Driver : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Run_Loop_Driver)

  ZQ_Root *client = nullptr;           // not owned
  ZQ_Root *user_facility = nullptr;    // not owned
  ZQ_Root *controls_holder = nullptr;  // not owned
  void *run_loop = nullptr;            // the making thread's ZQP_Run_Loop

  KOT_Run_Loop_Driver *KOF_init() override;
  virtual KOT_Run_Loop_Driver *KOT_init_with_user_facility_holder(ZQ_Root *facility, ZQ_Root *holder);
  // A repeating or one-shot timer in the common modes; the caller owns it.
  virtual KOT_Timer_Source *KOT_add_timer_interval_target_action_argument_repeats(
      KOF_Time_Value value, ZQ_Root *receiver, ZQ_Selector selector, ZQ_Root *object, uint8_t repeating);
  virtual void KOT_add_timer_source_mode_type(KOT_Timer_Source *source, uint32_t mode_type);
  virtual void KOT_add_port_source_mode_type(KOT_Run_Loop_Source *source, uint32_t mode_type);
  virtual void KOT_remove_port_source_mode_type(KOT_Run_Loop_Source *source, uint32_t mode_type);
  // Adds a timer source as a timer, any other source as a port source.
  void KOT_add_source_mode(KOT_Run_Loop_Source *source, uint32_t mode_type);
  virtual void KOT_did_invalidate_timer_source(KOT_Timer_Source *source);
  virtual uint32_t KOT_run();
  virtual uint32_t KOT_run_until_now();
  virtual uint32_t KOT_run_once_in_mode_type(uint32_t mode_type);
  virtual void KOT_accept_input_in_mode_type(uint32_t mode_type);
  // Seconds since 1970 of the mode's next timer; 0 when none.
  virtual double KOT_limit_date_in_mode_type(uint32_t mode_type);
  virtual uint8_t KOT_is_in_default_mode();
  virtual void KOT_perform_selector_target_argument_order_mode_type(ZQ_Selector selector, ZQ_Root *receiver,
                                                                    ZQ_Root *object, uint32_t order,
                                                                    uint32_t mode_type);
  virtual void KOT_cancel_perform_selector_target_argument(ZQ_Selector selector, ZQ_Root *receiver,
                                                           ZQ_Root *object);
  // A new, autoreleased, empty event source.
  virtual KOT_Event_Source *KOT_current_event_record();
  virtual void KOT_accept_event_mask(uint64_t mask);
  ZQ_Root *get_KOT_client() { return client; }
  void set_KOT_client(ZQ_Root *value) { client = value; }
};

class KOT_Application_Event_Loop : public KOT_Run_Loop_Driver {
  ZQ_DECLARE_CLASS(KOT_Application_Event_Loop)

  // The event being handled as a new autoreleased record, or nil.
  KOT_Event_Source *KOT_current_event_record() override;
  // The next queued event in the mask within `wait` (on the layer's
  // clock), as a new autoreleased record, or nil. A zero tracking flag
  // searches in the default mode.
  virtual KOT_Event_Record *KOT_next_event_record_matching_mask_in_tracking_mode_before_dequeue(
      uint64_t mask, uint8_t tracking, KOF_Time_Value wait, uint8_t dequeue);
  virtual KOT_Event_Record *KOT_next_event_record_matching_mask_in_tracking_mode_dequeue(
      uint64_t mask, uint8_t tracking, uint8_t dequeue);
  virtual void KOT_discard_events_matching_mask_before_record(uint64_t mask, KOT_Event_Record *record);

  // Where made records point as their view (the key window's first
  // responder when it is a view); nil by default.
  static ZQ_Root *get_KOT_key_view();
  static void set_KOT_key_view(ZQ_Root *view);
};

// Class set-ups (1: run once).
extern "C" {
void KOT_run_loop_source_class_setup(int32_t command);
void KOT_timer_category_class_setup(int32_t command);
void KOT_run_loop_port_source_class_setup(int32_t command);
void KOT_socket_port_source_class_setup(int32_t command);
void KOT_run_loop_driver_class_setup(int32_t command);
void KOT_run_loop_source_variant_class_setup(int32_t command);
void KOT_application_event_loop_class_setup(int32_t command);
}
