/*
 * Connects timers, ports and delayed selectors to the platform run loop, and turns queued window
 * events into event records. Timer and port sources own a platform handle; the driver takes the
 * timer or port out of it and gives it to the loop under a translated mode. Invalidating such a
 * source marks it invalid, stops the platform object and deletes the handle, so adding it
 * afterwards does nothing. The application event loop is a driver that also reads the shared event
 * queue and lets the platform loop run while it waits.
 */
#include "toolkit/kit/kot_run_loop.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/core/zq_method.h"
#include "platform/ui/zqp_clock.h"
#include "platform/ui/zqp_native_event.h"
#include "platform/ui/zqp_run_loop.h"
#include "toolkit/coding/kot_once.h"
#include "toolkit/kit/kot_event_record.h"

#include <algorithm>
#include <memory>

// What a source holds of the window layer.
struct KOT_Platform_Handle {
  // Timer sources fill this member and port sources the other. The loop is handed the same shared
  // pointer, so deleting the handle need not end the timer, and it is invalidated first.
  std::shared_ptr<ZQP_Timer> timer;
  std::shared_ptr<ZQP_Port> port;
};

namespace {

KOT_Once source_once("KOT_Run_Loop_Source");
KOT_Once timer_category_once("KOT_Timer_Category");
KOT_Once port_source_once("KOT_Run_Loop_Port_Source");
KOT_Once socket_port_source_once("KOT_Socket_Port_Source");
KOT_Once driver_once("KOT_Run_Loop_Driver");
KOT_Once variant_once("KOT_Run_Loop_Source_Variant");
KOT_Once event_loop_once("KOT_Application_Event_Loop");

// A class's two slots: the current source and the source list.
struct Source_Slots {
  // A plain pointer that is not retained here, so whoever sets it must keep the object alive.
  ZQ_Root *current = nullptr;
  KOF_Object_Array *list = nullptr;
  void reset() {
    current = nullptr;
    // A list that already exists is kept with its entries.
    if (!list) list = (new KOF_Object_Array)->KOF_init_with_capacity(1024);
  }
};
Source_Slots source_slots, port_source_slots, variant_slots;
// Not retained. The application event loop sets it, and each event record made from a platform
// event is given it.
ZQ_Root *key_view = nullptr;

ZQP_Run_Loop_Mode platform_mode(uint32_t mode_type) {
  switch (mode_type) {
    case KOT_MODE_TYPE_NONE: return ZQP_MODE_NONE;
    case KOT_MODE_TYPE_COMMON: return ZQP_MODE_COMMON;
    case KOT_MODE_TYPE_CONNECTION_REPLY: return ZQP_MODE_CONNECTION_REPLY;
    case KOT_MODE_TYPE_MODAL_PANEL: return ZQP_MODE_MODAL_PANEL;
    case KOT_MODE_TYPE_EVENT_TRACKING: return ZQP_MODE_EVENT_TRACKING;
    // Any other value runs in the default mode, so a new kit mode needs its own case to be told
    // apart.
    default: return ZQP_MODE_DEFAULT;
  }
}

// 1 second and 500000000 nanoseconds give 1.5.
double seconds_of(KOF_Time_Value v) { return static_cast<double>(v.second) + static_cast<double>(v.nanosecond) * 0.000000001; }

// A null driver and a driver without a loop both give null, so callers have a single pointer to
// test.
ZQP_Run_Loop *loop_of(KOT_Run_Loop_Driver *driver) {
  return driver && driver->run_loop ? static_cast<ZQP_Run_Loop *>(driver->run_loop) : nullptr;
}

// The two port classes keep their handle in different members, so the type decides where to look.
// Null comes back for a null source, for a source of another kind and for one whose handle was
// dropped by invalidation.
std::shared_ptr<ZQP_Port> port_of(KOT_Run_Loop_Source *source) {
  if (auto *p = dynamic_cast<KOT_Run_Loop_Port_Source *>(source)) return p->port ? p->port->port : nullptr;
  if (auto *s = dynamic_cast<KOT_Socket_Port_Source *>(source))
    return s->socket_port ? s->socket_port->port : nullptr;
  return nullptr;
}

}  // namespace

extern "C" {
void KOT_run_loop_source_class_setup(int32_t command) {
  // Other commands are ignored. The accessors call this before they touch the slots, and the guard
  // lets the reset run only the first time, so a current source set later is not wiped.
  if (command == 1) KOT_run_once(source_once, [] { source_slots.reset(); });
}
void KOT_timer_category_class_setup(int32_t command) {
  if (command == 1) KOT_run_once(timer_category_once, [] {});
}
void KOT_run_loop_port_source_class_setup(int32_t command) {
  if (command == 1) KOT_run_once(port_source_once, [] { port_source_slots.reset(); });
}
void KOT_socket_port_source_class_setup(int32_t command) {
  if (command == 1) KOT_run_once(socket_port_source_once, [] {});
}
void KOT_run_loop_driver_class_setup(int32_t command) {
  if (command == 1) KOT_run_once(driver_once, [] {});
}
void KOT_run_loop_source_variant_class_setup(int32_t command) {
  if (command == 1) KOT_run_once(variant_once, [] { variant_slots.reset(); });
}
void KOT_application_event_loop_class_setup(int32_t command) {
  if (command == 1) KOT_run_once(event_loop_once, [] {});
}

KOT_Timer_Source *KOT_timer_source_of_timer(ZQP_Timer *timer) {
  // The timer must be one made by KOT_Timer_Source, which passes itself as the user info. The cast
  // does not check this.
  return timer ? static_cast<KOT_Timer_Source *>(timer->user_info()) : nullptr;
}
}

// ---------------------------------------------------------------------------
// Source base.

ZQ_DEFINE_CLASS(KOT_Run_Loop_Source, ZQ_Root, {}, {})

KOT_Run_Loop_Source *KOT_Run_Loop_Source::KOF_init() {
  ZQ_Root::KOF_init();
  KOT_run_loop_source_class_setup(1);
  is_valid = 1;
  // Initialising again lets go of an earlier driver, so a driver has to be assigned after this
  // call and not before it.
  ZQ_RELEASE(driver);
  return this;
}

KOT_Run_Loop_Source *KOT_Run_Loop_Source::KOT_init_with_driver(KOT_Run_Loop_Driver *owner) {
  // The qualified name runs the base initialiser only, even on a subclass. It comes first because
  // it clears the driver that the next line sets.
  KOT_Run_Loop_Source::KOF_init();
  ZQ_assign_retained(driver, owner);
  return this;
}

KOT_Run_Loop_Source::~KOT_Run_Loop_Source() { ZQ_RELEASE(driver); }

void KOT_Run_Loop_Source::KOF_invalidate() { is_valid = 0; }

ZQ_Root *KOT_Run_Loop_Source::get_KOT_current_source() { KOT_run_loop_source_class_setup(1); return source_slots.current; }
void KOT_Run_Loop_Source::set_KOT_current_source(ZQ_Root *s) { KOT_run_loop_source_class_setup(1); source_slots.current = s; }
KOF_Object_Array *KOT_Run_Loop_Source::get_KOT_source_list() { KOT_run_loop_source_class_setup(1); return source_slots.list; }
void KOT_Run_Loop_Source::set_KOT_source_list(KOF_Object_Array *l) { KOT_run_loop_source_class_setup(1); source_slots.list = l; }

// ---------------------------------------------------------------------------
// Port sources.

namespace {

// The pointer is taken by reference so that the owner's member becomes null. A second call then
// does nothing, which lets a destructor run this after KOF_invalidate.
void invalidate_port(KOT_Platform_Handle *&handle) {
  if (!handle) return;
  // The port may be shared with a loop, so it is told to stop before this side lets go of it.
  if (handle->port) handle->port->invalidate();
  delete handle;
  handle = nullptr;
}

void share_port(KOT_Platform_Handle *&handle, ZQP_Port *value) {
  // Invalidation deletes the handle, so setting a port afterwards makes a new one. The source's
  // is_valid flag is not changed by this.
  if (!handle) handle = new KOT_Platform_Handle;
  // The caller hands over a port it made with new.
  handle->port.reset(value);
}
}  // namespace

ZQ_DEFINE_CLASS(KOT_Run_Loop_Port_Source, KOT_Run_Loop_Source, {}, {})

KOT_Run_Loop_Port_Source *KOT_Run_Loop_Port_Source::KOF_init() {
  KOT_Run_Loop_Source::KOF_init();
  KOT_run_loop_port_source_class_setup(1);
  // Initialising again keeps a port that is already there.
  if (!port) port = new KOT_Platform_Handle{nullptr, std::make_shared<ZQP_Port>()};
  return this;
}

KOT_Run_Loop_Port_Source *KOT_Run_Loop_Port_Source::KOT_new_port_source() {
  // The caller owns the reference that comes from new.
  return (new KOT_Run_Loop_Port_Source)->KOF_init();
}

void KOT_Run_Loop_Port_Source::KOF_invalidate() {
  is_valid = 0;
  invalidate_port(port);
}

ZQP_Port *KOT_Run_Loop_Port_Source::get_KOT_port() { return port ? port->port.get() : nullptr; }
void KOT_Run_Loop_Port_Source::set_KOT_port(ZQP_Port *value) { share_port(port, value); }
KOT_Run_Loop_Port_Source::~KOT_Run_Loop_Port_Source() { invalidate_port(port); }

// Port sources have their own pair of slots, so setting the current source here leaves the one in
// the base class's slots as it was.
ZQ_Root *KOT_Run_Loop_Port_Source::get_KOT_current_source() { KOT_run_loop_port_source_class_setup(1); return port_source_slots.current; }
void KOT_Run_Loop_Port_Source::set_KOT_current_source(ZQ_Root *s) { KOT_run_loop_port_source_class_setup(1); port_source_slots.current = s; }
KOF_Object_Array *KOT_Run_Loop_Port_Source::get_KOT_source_list() { KOT_run_loop_port_source_class_setup(1); return port_source_slots.list; }
void KOT_Run_Loop_Port_Source::set_KOT_source_list(KOF_Object_Array *l) { KOT_run_loop_port_source_class_setup(1); port_source_slots.list = l; }

ZQ_DEFINE_CLASS(KOT_Socket_Port_Source, KOT_Run_Loop_Source, {}, {})

KOT_Socket_Port_Source *KOT_Socket_Port_Source::KOF_init() {
  KOT_Run_Loop_Source::KOF_init();
  KOT_socket_port_source_class_setup(1);
  if (!socket_port) socket_port = new KOT_Platform_Handle{nullptr, std::make_shared<ZQP_Port>()};
  return this;
}

KOT_Socket_Port_Source *KOT_Socket_Port_Source::KOT_new_socket_port_source() {
  return (new KOT_Socket_Port_Source)->KOF_init();
}

void KOT_Socket_Port_Source::KOF_invalidate() {
  is_valid = 0;
  invalidate_port(socket_port);
}

ZQP_Port *KOT_Socket_Port_Source::get_KOT_port() { return socket_port ? socket_port->port.get() : nullptr; }
void KOT_Socket_Port_Source::set_KOT_port(ZQP_Port *value) { share_port(socket_port, value); }
KOT_Socket_Port_Source::~KOT_Socket_Port_Source() { invalidate_port(socket_port); }

// ---------------------------------------------------------------------------
// Variant.

ZQ_DEFINE_CLASS(KOT_Run_Loop_Source_Variant, KOT_Run_Loop_Source, {}, {})

KOT_Run_Loop_Source_Variant *KOT_Run_Loop_Source_Variant::KOF_init() {
  KOT_Run_Loop_Source::KOF_init();
  KOT_run_loop_source_variant_class_setup(1);
  return this;
}

void KOT_Run_Loop_Source_Variant::KOF_invalidate() {
  is_valid = 0;
  if (!invalidatable) return;
  ZQ_Root *held = invalidatable;
  // Cleared before the call below: if the held object invalidates this variant in turn, the inner
  // call finds null and returns. The local pointer carries the reference until the release at the
  // end.
  invalidatable = nullptr;
  // The held object can be any ZQ_Root, so it is asked whether it knows the selector before it is
  // sent.
  if (held->KOF_responds_to_selector(ZQ_SEL("KOF_invalidate"))) held->KOF_perform_selector(ZQ_SEL("KOF_invalidate"));
  held->KOF_release();
}

// The reference taken here is given back by KOF_invalidate or, failing that, by the destructor.
void KOT_Run_Loop_Source_Variant::set_KOT_invalidatable(ZQ_Root *value) { ZQ_assign_retained(invalidatable, value); }
KOT_Run_Loop_Source_Variant::~KOT_Run_Loop_Source_Variant() { ZQ_RELEASE(invalidatable); }

ZQ_Root *KOT_Run_Loop_Source_Variant::get_KOT_current_source() { KOT_run_loop_source_variant_class_setup(1); return variant_slots.current; }
void KOT_Run_Loop_Source_Variant::set_KOT_current_source(ZQ_Root *s) { KOT_run_loop_source_variant_class_setup(1); variant_slots.current = s; }
KOF_Object_Array *KOT_Run_Loop_Source_Variant::get_KOT_source_list() { KOT_run_loop_source_variant_class_setup(1); return variant_slots.list; }
void KOT_Run_Loop_Source_Variant::set_KOT_source_list(KOF_Object_Array *l) { KOT_run_loop_source_variant_class_setup(1); variant_slots.list = l; }

// ---------------------------------------------------------------------------
// Timer source.

ZQ_DEFINE_CLASS(KOT_Timer_Source, KOT_Run_Loop_Source, {}, {})

KOT_Timer_Source *KOT_Timer_Source::KOT_init_with_driver_interval_target_action_argument_repeats(
    KOT_Run_Loop_Driver *owner, KOF_Time_Value value, ZQ_Root *receiver, ZQ_Selector selector,
    ZQ_Root *object, uint8_t repeating) {
  KOT_init_with_driver(owner);
  const double d = seconds_of(value);
  // A source that is initialised twice must stop its earlier platform timer, which still carries
  // this source as its user info.
  drop_timer();
  timer = new KOT_Platform_Handle;
  timer->timer = std::make_shared<ZQP_Timer>(
      d, repeating != 0,
      [](ZQP_Timer &t) {
        // The callback is given only the timer, so the source is found through the user info. The
        // target receives the source itself, not the argument, which is stored on the source.
        KOT_Timer_Source *source = KOT_timer_source_of_timer(&t);
        if (source && source->target && source->action)
          source->target->KOF_perform_selector_with_object(source->action, source);
      },
      this);
  target = receiver;
  action = selector;
  repeats = repeating;
  interval = value;
  argument = object;
  // This due time is the one KOT_fire_if_due checks. At clock 100 with an interval of 5, a
  // repeating source is due at 100 and a single one at 105.
  next_fire_time = ZQP_clock_now() + (repeating ? 0.0 : d);
  return this;
}

// Fires by the time the caller passes in, separately from the platform timer's callback. The
// answer says whether the source can be used again: invalid, not yet due, fired and still running,
// or fired and ended.
uint32_t KOT_Timer_Source::KOT_fire_if_due(KOF_Time_Value now) {
  if (!is_valid) return KOT_FIRE_INVALID;
  const double t = seconds_of(now);
  if (next_fire_time > t) return KOT_FIRE_NOT_DUE;
  if (target && action) target->KOF_perform_selector_with_object(action, this);
  // The target may have invalidated the source during the call. It must then not be given a new
  // due time, and the caller is told that it ended.
  if (!is_valid) return KOT_FIRE_FIRED_AND_ENDED;
  const double d = seconds_of(interval);
  if (repeats) {
    next_fire_time += d;
    // Repeats keep their rhythm until a whole interval has been missed, then start again from now
    // without making up the lost firings. With interval 5 and due time 100, firing at 102 gives
    // 105 next, while firing at 112 gives 117.
    if (t >= next_fire_time) next_fire_time = t + d;
    return KOT_FIRE_FIRED;
  }
  // A single firing ends the source here directly, without going through KOF_invalidate, so the
  // driver gets no call about it.
  is_valid = 0;
  drop_timer();
  return KOT_FIRE_FIRED_AND_ENDED;
}

void KOT_Timer_Source::drop_timer() {
  if (!timer) return;
  // The timer is stopped before the handle goes, because a loop that shares it could otherwise
  // call back with a source that no longer exists.
  if (timer->timer) timer->timer->invalidate();
  delete timer;
  timer = nullptr;
}

void KOT_Timer_Source::KOF_invalidate() {
  is_valid = 0;
  drop_timer();
  // Called last, so the driver sees a source that is already invalid and has no timer.
  if (driver) driver->KOT_did_invalidate_timer_source(this);
}

ZQP_Timer *KOT_Timer_Source::get_KOT_timer() { return timer ? timer->timer.get() : nullptr; }

// Only the timer is handled here; the base destructor runs next and releases the driver.
KOT_Timer_Source::~KOT_Timer_Source() { drop_timer(); }

// ---------------------------------------------------------------------------
// Driver.

ZQ_DEFINE_CLASS(KOT_Run_Loop_Driver, ZQ_Root, {}, {})

KOT_Run_Loop_Driver *KOT_Run_Loop_Driver::KOF_init() {
  ZQ_Root::KOF_init();
  KOT_run_loop_driver_class_setup(1);
  // The driver is bound to the loop that is current at this moment, so it must be initialised
  // where that loop is the wanted one.
  run_loop = &ZQP_Run_Loop::current();
  return this;
}

KOT_Run_Loop_Driver *KOT_Run_Loop_Driver::KOT_init_with_user_facility_holder(ZQ_Root *facility, ZQ_Root *holder) {
  KOT_Run_Loop_Driver::KOF_init();
  user_facility = facility;
  controls_holder = holder;
  return this;
}

KOT_Timer_Source *KOT_Run_Loop_Driver::KOT_add_timer_interval_target_action_argument_repeats(
    KOF_Time_Value value, ZQ_Root *receiver, ZQ_Selector selector, ZQ_Root *object, uint8_t repeating) {
  // The caller receives the reference from new and must hold it for as long as the timer should
  // fire. The loop is given only the platform timer, and the source's destructor invalidates that.
  auto *source = (new KOT_Timer_Source)
                     ->KOT_init_with_driver_interval_target_action_argument_repeats(this, value, receiver,
                                                                                    selector, object, repeating);
  KOT_add_timer_source_mode_type(source, KOT_MODE_TYPE_COMMON);
  return source;
}

void KOT_Run_Loop_Driver::KOT_add_source_mode(KOT_Run_Loop_Source *source, uint32_t mode_type) {
  // Everything that is not a timer takes the port path, which ignores a source without a port,
  // such as a variant.
  if (auto *timer = dynamic_cast<KOT_Timer_Source *>(source)) KOT_add_timer_source_mode_type(timer, mode_type);
  else KOT_add_port_source_mode_type(source, mode_type);
}

void KOT_Run_Loop_Driver::KOT_add_timer_source_mode_type(KOT_Timer_Source *source, uint32_t mode_type) {
  ZQP_Run_Loop *loop = loop_of(this);
  // A source that was invalidated, or that has fired its single time, has no handle left and is
  // skipped.
  if (!loop || !source || !source->timer || !source->timer->timer) return;
  loop->add_timer(source->timer->timer, platform_mode(mode_type));
}

void KOT_Run_Loop_Driver::KOT_add_port_source_mode_type(KOT_Run_Loop_Source *source, uint32_t mode_type) {
  ZQP_Run_Loop *loop = loop_of(this);
  std::shared_ptr<ZQP_Port> port = port_of(source);
  if (loop && port) loop->add_port(port, platform_mode(mode_type));
}

void KOT_Run_Loop_Driver::KOT_remove_port_source_mode_type(KOT_Run_Loop_Source *source, uint32_t mode_type) {
  ZQP_Run_Loop *loop = loop_of(this);
  // Removal needs the port itself, so it has to happen before the source is invalidated;
  // afterwards this gives null and the loop is not asked.
  std::shared_ptr<ZQP_Port> port = port_of(source);
  if (loop && port) loop->remove_port(port, platform_mode(mode_type));
}

void KOT_Run_Loop_Driver::KOT_did_invalidate_timer_source(KOT_Timer_Source *) {}

uint32_t KOT_Run_Loop_Driver::KOT_run() {
  if (ZQP_Run_Loop *loop = loop_of(this)) loop->run();
  return 1;
}

uint32_t KOT_Run_Loop_Driver::KOT_run_until_now() {
  if (ZQP_Run_Loop *loop = loop_of(this)) loop->run_until(0);
  return 0;
}

uint32_t KOT_Run_Loop_Driver::KOT_run_once_in_mode_type(uint32_t mode_type) {
  ZQP_Run_Loop *loop = loop_of(this);
  // 2 means that the loop reported true for the run; 0 covers both a false report and a missing
  // loop.
  return loop && loop->run_mode_before(platform_mode(mode_type), 0) ? 2 : 0;
}

void KOT_Run_Loop_Driver::KOT_accept_input_in_mode_type(uint32_t mode_type) {
  if (ZQP_Run_Loop *loop = loop_of(this)) loop->accept_input(platform_mode(mode_type), 0);
}

double KOT_Run_Loop_Driver::KOT_limit_date_in_mode_type(uint32_t mode_type) {
  ZQP_Run_Loop *loop = loop_of(this);
  return loop ? loop->limit_date(platform_mode(mode_type)) : 0;
}

uint8_t KOT_Run_Loop_Driver::KOT_is_in_default_mode() {
  ZQP_Run_Loop *loop = loop_of(this);
  return loop && loop->current_mode() == ZQP_MODE_DEFAULT ? 1 : 0;
}

namespace {
// A pending request keeps its target and argument until it has run or
// been cancelled.
std::string request_name(ZQ_Selector selector) { return selector ? selector->name : ""; }
}  // namespace

void KOT_Run_Loop_Driver::KOT_perform_selector_target_argument_order_mode_type(ZQ_Selector selector,
                                                                             ZQ_Root *receiver, ZQ_Root *object,
                                                                             uint32_t order, uint32_t mode_type) {
  ZQP_Run_Loop *loop = loop_of(this);
  // Tested before the retains below, so a refused request leaves no reference behind.
  if (!loop || !receiver || !selector || mode_type == KOT_MODE_TYPE_NONE) return;
  receiver->KOF_retain();
  if (object) object->KOF_retain();
  struct Request {
    ZQ_Root *receiver, *object;
    ZQ_Selector selector;
    // Gives back both references when the last copy of the closure is destroyed, whether or not
    // the request has run.
    ~Request() {
      receiver->KOF_release();
      if (object) object->KOF_release();
    }
  };
  // Shared so that copies of the closure refer to one request and its references are released
  // once.
  std::shared_ptr<Request> request(new Request{receiver, object, selector});
  // A selector without arguments (posted with no object) is sent as such.
  loop->perform([request] {
                  // Looked up when the request runs, not when it is posted, so it goes by the
                  // receiver's class at that time.
                  const ZQ_Method_Entry *method =
                      request->receiver->get_KOF_class()->KOF_instance_method_for_selector(request->selector);
                  // The plain send needs all three: no object, a method that was found, and one
                  // that takes no arguments. Otherwise the object is passed on, even when it is
                  // null.
                  if (!request->object && method && method->argument_count() == 0)
                    request->receiver->KOF_perform_selector(request->selector);
                  else
                    request->receiver->KOF_perform_selector_with_object(request->selector, request->object);
                },
                receiver, request_name(selector), object, order, platform_mode(mode_type));
}

void KOT_Run_Loop_Driver::KOT_cancel_perform_selector_target_argument(ZQ_Selector selector, ZQ_Root *receiver,
                                                                    ZQ_Root *object) {
  if (ZQP_Run_Loop *loop = loop_of(this)) loop->cancel_perform(receiver, request_name(selector), object);
}

KOT_Event_Source *KOT_Run_Loop_Driver::KOT_current_event_record() {
  // The plain driver answers with a newly initialised record and never null, unlike the
  // application event loop.
  auto *record = (new KOT_Event_Source)->KOF_init();
  record->KOF_autorelease();
  return record;
}

void KOT_Run_Loop_Driver::KOT_accept_event_mask(uint64_t) {}

// ---------------------------------------------------------------------------
// Application event loop.

namespace {

KOT_Event_Record *new_record_of(const ZQP_Native_Event &event) {
  KOT_Native_Event *native = (new KOT_Native_Event)->KOT_init_with_platform_event(&event);
  auto *record = (new KOT_Event_Record)->KOT_init_with_native_event_view(native, key_view);
  // Drops the reference from new once the record has been given the native event. The record
  // itself is autoreleased, so a caller that keeps it must retain it.
  native->KOF_release();
  record->KOF_autorelease();
  return record;
}
}  // namespace

ZQ_DEFINE_CLASS(KOT_Application_Event_Loop, KOT_Run_Loop_Driver, {}, {})

ZQ_Root *KOT_Application_Event_Loop::get_KOT_key_view() { return key_view; }
void KOT_Application_Event_Loop::set_KOT_key_view(ZQ_Root *view) { key_view = view; }

KOT_Event_Source *KOT_Application_Event_Loop::KOT_current_event_record() {
  KOT_application_event_loop_class_setup(1);
  ZQP_Native_Event event;
  // Null here means that the queue has no current event, so callers must test the result.
  if (!ZQP_Event_Queue::shared().current_event(&event)) return nullptr;
  return new_record_of(event);
}

KOT_Event_Record *KOT_Application_Event_Loop::KOT_next_event_record_matching_mask_in_tracking_mode_before_dequeue(
    uint64_t mask, uint8_t tracking, KOF_Time_Value wait, uint8_t dequeue) {
  ZQP_Event_Queue &queue = ZQP_Event_Queue::shared();
  ZQP_Native_Event event;
  // The deadline is fixed once, so timers that run during the wait cannot lengthen it.
  const double until = ZQP_clock_now() + seconds_of(wait);
  ZQP_Run_Loop *loop = loop_of(this);
  const ZQP_Run_Loop_Mode mode = tracking ? ZQP_MODE_EVENT_TRACKING : ZQP_MODE_DEFAULT;
  // The queue is tried before the clock is looked at, so an event that is already waiting is
  // returned even with a wait of zero.
  while (!queue.next_matching(mask, dequeue != 0, &event)) {
    // Let the loop's timers run while waiting; a virtual clock never waits.
    if (!loop || ZQP_clock_is_virtual() || ZQP_clock_now() >= until) return nullptr;
    // The loop runs in slices of at most 0.01 seconds so that the queue is checked again soon.
    // With 0.004 seconds left, the slice ends at the deadline instead.
    if (!loop->run_mode_before(mode, std::min(until, ZQP_clock_now() + 0.01)))
      if (ZQP_clock_now() >= until) return nullptr;
  }
  return new_record_of(event);
}

KOT_Event_Record *KOT_Application_Event_Loop::KOT_next_event_record_matching_mask_in_tracking_mode_dequeue(
    uint64_t mask, uint8_t tracking, uint8_t dequeue) {
  // A wait of zero makes this a poll: an event that is already queued, or null.
  return KOT_next_event_record_matching_mask_in_tracking_mode_before_dequeue(mask, tracking, KOF_Time_Value{0, 0},
                                                                             dequeue);
}

void KOT_Application_Event_Loop::KOT_discard_events_matching_mask_before_record(uint64_t mask,
                                                                              KOT_Event_Record *record) {
  // The cut-off is the timestamp of the record's platform event, so a record without one discards
  // nothing.
  if (!record || !record->native_event || !record->native_event->event) return;
  ZQP_Event_Queue::shared().discard_matching(mask, record->native_event->event->timestamp);
}
