// The application object of background server processes, over the
// headless application layer (its event queue and run loop). It keeps the
// run loop turning with a wake-up event every 10 seconds and never hands
// those wake-ups on.
#pragma once

#include "foundation/core/zq_root.h"

struct ZQP_Native_Event;
struct NEV_Application_Timer;

class NEV_Server_Application : public ZQ_Root {
  ZQ_DECLARE_CLASS(NEV_Server_Application)

  ZQ_Root *object = nullptr;  // retained, released at the end

  NEV_Server_Application *KOF_init() override;
  // Starts the repeating 10-second wake-up timer on the calling thread's
  // run loop.
  virtual void NEV_finish_launching();
  // Posts the wake-up: a mouse-moved event at location 0, no modifiers,
  // time 0, window 0 and event number 0.
  virtual void NEV_post_wake_event();
  // Drops a wake-up event (mouse moved, event and window number 0);
  // passes every other event to NEV_dispatch_event. YES when passed on.
  virtual uint8_t NEV_send_event(ZQP_Native_Event *event);
  // What the application does with an event: the headless layer makes it
  // the event being handled.
  virtual void NEV_dispatch_event(ZQP_Native_Event *event);

  ZQ_Root *get_NEV_object() { return object; }
  void set_NEV_object(ZQ_Root *value);

 protected:
  ~NEV_Server_Application() override;

 private:
  NEV_Application_Timer *timer = nullptr;
};
