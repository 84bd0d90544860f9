/*
 * A repeating timer puts a blank mouse-moved event at the front of the shared queue to wake the
 * run loop. NEV_send_event knows it by type, event number and window, and drops it; other events
 * become the queue's current event. The fields NEV_post_wake_event sets and those NEV_send_event
 * tests must therefore stay in step.
 */
#include "net/server/nev_server_application.h"

#include "platform/ui/zqp_native_event.h"
#include "platform/ui/zqp_run_loop.h"

#include <memory>

struct NEV_Application_Timer {
  std::shared_ptr<ZQP_Timer> timer;
};

namespace {

constexpr double k_wake_interval_seconds = 10.0;

}  // namespace

ZQ_DEFINE_CLASS(NEV_Server_Application, ZQ_Root, {}, {})

NEV_Server_Application *NEV_Server_Application::KOF_init() {
  ZQ_Root::KOF_init();
  return this;
}

NEV_Server_Application::~NEV_Server_Application() {
  if (timer) {
    // The timer's callback holds a plain `this`, so it must be stopped before the object goes.
    if (timer->timer) timer->timer->invalidate();
    delete timer;
  }
  if (object) object->KOF_release();
}

void NEV_Server_Application::set_NEV_object(ZQ_Root *value) {
  // Retained before the old one is released, so setting the same object again cannot free it.
  if (value) value->KOF_retain();
  if (object) object->KOF_release();
  object = value;
}

void NEV_Server_Application::NEV_finish_launching() {
  if (timer) return;
  timer = new NEV_Application_Timer;
  timer->timer = std::make_shared<ZQP_Timer>(
      k_wake_interval_seconds, true, [this](ZQP_Timer &) { NEV_post_wake_event(); }, nullptr);
  ZQP_Run_Loop::current().add_timer(timer->timer, ZQP_MODE_DEFAULT);
}

void NEV_Server_Application::NEV_post_wake_event() {
  ZQP_Native_Event event;
  event.type = ZQP_EVENT_MOUSE_MOVED;
  event.modifier_flags = 0;
  event.x = event.y = 0;
  event.timestamp = 0;
  event.window = nullptr;
  event.event_number = 0;
  ZQP_Event_Queue::shared().post_at_start(event);
}

uint8_t NEV_Server_Application::NEV_send_event(ZQP_Native_Event *event) {
  if (!event) return 0;
  if (event->type == ZQP_EVENT_MOUSE_MOVED && event->event_number == 0 && event->window == nullptr) return 0;
  NEV_dispatch_event(event);
  return 1;
}

void NEV_Server_Application::NEV_dispatch_event(ZQP_Native_Event *event) {
  ZQP_Event_Queue::shared().set_current_event(event);
}
