#include "engine/acquisition/hk_data_source.h"

#include "engine/acquisition/hk_backstore_row_store.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "engine/acquisition/hk_acquisition_locks.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/text/kof_date.h"
#include "foundation/threads/kof_thread.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_run_loop.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using hk_acquisition::Lock_Hold;
using hk_acquisition::keep;
using hk_acquisition::lock_if;
using hk_acquisition::unlock_if;

namespace {

const char k_must_subclass[] = "Must subclass -MXT_perform_data_acquisition:\n";
const char k_stop_timed_out[] = "Data Controller: Previous acquisition thread does not exit with proper state.";
const char k_still_running[] =
    "Data Controller: Previous acquisition thread still runs; no second thread is started.";



KOF_Widestring *new_message() { return (new KOF_Widestring)->KOF_init_with_capacity(0); }

// Posts the source's message to its controller; the caller holds the
// source lock (when the source has one).
void post_held(HK_Data_Source *source, int32_t kind) {
  if (auto *controller = dynamic_cast<HK_Data_Controller *>(source->controller))
    controller->HK_post_message_kind(source->message, kind);
  else if (auto *placeholder = dynamic_cast<HK_Data_Placeholder *>(source->controller))
    placeholder->HK_post_message_kind(source->message, kind);
  source->message->set_KOF_length(0);
}

}  // namespace

ZQ_DEFINE_CLASS(HK_Data_Source, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HK_Data_Controller, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HK_Data_Placeholder, ZQ_Root, {}, {})

// ---- HK_Data_Source

HK_Data_Source *HK_Data_Source::HK_init_with_data_repository_threaded(ZQ_Root *repository, uint8_t threaded) {
  ZQ_Root::KOF_init();
  is_threaded = threaded ? 1 : 0;
  uint32_t maximum = 0;
  if (auto *store = dynamic_cast<HK_Backstore_Row_Store *>(repository)) {
    set_HK_data_repository(store);
    maximum = store->get_HK_maximum_channel_count();
  } else if (auto *placeholder = dynamic_cast<HK_Data_Placeholder *>(repository)) {
    maximum = placeholder->get_HK_maximum_channel_count();
  }
  if (!message) message = new_message();
  free(sample_values);
  sample_value_count = maximum;
  sample_values = static_cast<double *>(calloc(maximum ? maximum : 1, sizeof(double)));
  if (is_threaded && !source_lock) source_lock = (new KOF_Lock)->KOF_init();
  if (!clock) clock = (new KOF_Date)->KOF_init_with_current_time();
  return this;
}

HK_Data_Source::~HK_Data_Source() {
  free(sample_values);
  ZQ_RELEASE(clock);
  ZQ_RELEASE(source_lock);
  ZQ_RELEASE(message);
  ZQ_RELEASE(data_repository);
}

void HK_Data_Source::HK_prepare_with_controller(ZQ_Root *) {}

void HK_Data_Source::HK_begin_unthreaded_acquisition() { HK_clear_data(); }

void HK_Data_Source::HK_end_acquisition() {}

void HK_Data_Source::HK_acquire_pass() {}

void HK_Data_Source::MXT_perform_data_acquisition(ZQ_Root *) {
  ZQ_Autorelease_Scope scope;
  Lock_Hold hold(source_lock);
  message->KOF_append_characters_length(k_must_subclass, static_cast<uint32_t>(std::strlen(k_must_subclass)));
  post_held(this, HK_MESSAGE_ORDINARY);
  run_state = HK_RUN_STOPPED;
}

void HK_Data_Source::HK_run_acquisition_thread(ZQ_Root *) {
  MXT_perform_data_acquisition(nullptr);
  Lock_Hold hold(source_lock);
  if (running_threads) --running_threads;
}

bool HK_Data_Source::HK_has_lingering_thread() const { return running_threads > 0 && run_state != HK_RUN_STOPPED; }

void HK_Data_Source::HK_clear_data() {
  sample_number = 0;
  read_count = 0;
  auxiliary_count = 0;
}

void HK_Data_Source::HK_post_text_kind(const char *text, int32_t kind) {
  Lock_Hold hold(source_lock);
  HK_post_held_text_kind(text, kind);
}

void HK_Data_Source::HK_post_held_text_kind(const char *text, int32_t kind) {
  if (text) message->KOF_append_characters_length(text, static_cast<uint32_t>(std::strlen(text)));
  post_held(this, kind);
}

void HK_Data_Source::set_HK_data_repository(HK_Backstore_Row_Store *repository) {
  ZQ_Root *held = repository;
  ZQ_Root *old = data_repository;
  if (held) held->KOF_retain();
  data_repository = repository;
  if (old) old->KOF_release();
}

void HK_Data_Source::set_HK_source_lock(KOF_Lock *lock) {
  if (lock) lock->KOF_retain();
  ZQ_RELEASE(source_lock);
  source_lock = lock;
}

void HK_Data_Source::set_HK_clock(KOF_Date *value) {
  if (value) value->KOF_retain();
  ZQ_RELEASE(clock);
  clock = value;
}

void HK_Data_Source::set_HK_message(KOF_Widestring *value) {
  if (value) value->KOF_retain();
  ZQ_RELEASE(message);
  message = value ? value : new_message();
}

// ---- HK_Data_Controller

namespace {

// A new presenter of the named variant, or nil while that class is not loaded.
HK_Data_Graph_Presenter *new_presenter(const char *class_name) {
  ZQ_Class *cls = KOF_class_from_name(class_name);
  if (!cls) return nullptr;
  ZQ_Root *made = cls->KOF_alloc();
  auto *presenter = dynamic_cast<HK_Data_Graph_Presenter *>(made);
  if (!presenter) {
    made->KOF_release();
    return nullptr;
  }
  return presenter;
}


}  // namespace

HK_Data_Controller *HK_Data_Controller::HK_init_with_user_facility(KOT_User_Facility *facility) {
  ZQ_Root::KOF_init();
  user_facility = facility;
  if (!message) message = new_message();
  return this;
}

HK_Data_Controller::~HK_Data_Controller() {
  // A run still going is stopped, and the source forgets this controller,
  // before anything of it goes away.
  if (data_source) {
    if (run_state != HK_RUN_STOPPED) HK_stop_acquisition();
    Lock_Hold hold(data_source->source_lock);
    if (data_source->controller == this) data_source->controller = nullptr;
  }
  drop_timer();
  HK_release_presenters();
  ZQ_RELEASE(message);
  ZQ_RELEASE(controller_lock);
  ZQ_RELEASE(data_source);
  ZQ_RELEASE(data_repository);
  ZQ_RELEASE(alerts);
}

void HK_Data_Controller::drop_timer() {
  if (!update_timer) return;
  update_timer->KOF_invalidate();
  ZQ_RELEASE(update_timer);
}

void HK_Data_Controller::HK_attach_signal_graph(ZQ_Root *graph) {
  if (signal_presenter) return;
  HK_Data_Graph_Presenter *p = new_presenter(HK_SIGNAL_PRESENTER_CLASS_NAME);
  if (!p) return;
  signal_presenter = p->HK_init_with_graph(graph);
  signal_presenter->set_HK_controller(this);
  signal_presenter->set_HK_data_repository(data_repository);
}

void HK_Data_Controller::HK_attach_spectrum_graph(ZQ_Root *graph) {
  if (spectrum_presenter) return;
  HK_Data_Graph_Presenter *p = new_presenter(HK_SPECTRUM_PRESENTER_CLASS_NAME);
  if (!p) return;
  spectrum_presenter = p->HK_init_with_graph(graph);
  spectrum_presenter->set_HK_controller(this);
  spectrum_presenter->set_HK_data_repository(data_repository);
}

void HK_Data_Controller::HK_make_presenters() {
  struct Slot {
    ZQ_Root *view;
    HK_Data_Graph_Presenter **presenter;
    const char *class_name;
  };
  for (Slot slot : {Slot{signal_view, &signal_presenter, HK_SIGNAL_PRESENTER_CLASS_NAME},
                    Slot{spectrum_view, &spectrum_presenter, HK_SPECTRUM_PRESENTER_CLASS_NAME}}) {
    if (!slot.view) continue;
    HK_Data_Graph_Presenter *p = new_presenter(slot.class_name);
    if (!p) continue;
    p->KOF_init();
    p->set_HK_controller(this);
    p->set_HK_data_repository(data_repository);
    p->set_HK_host_view(slot.view);
    ZQ_RELEASE(*slot.presenter);
    *slot.presenter = p;
  }
}

void HK_Data_Controller::HK_release_presenters() {
  if (signal_presenter) signal_presenter->HK_detach_from_view();
  if (spectrum_presenter) spectrum_presenter->HK_detach_from_view();
  ZQ_RELEASE(signal_view);
  ZQ_RELEASE(spectrum_view);
  ZQ_RELEASE(signal_presenter);
  ZQ_RELEASE(spectrum_presenter);
}

void HK_Data_Controller::HK_restart_update_timer() {
  drop_timer();
  bool zero = update_interval.second == 0 && update_interval.nanosecond == 0;
  if (zero || !user_facility || user_facility->get_KOF_kind() != KOT_FACILITY_LOCAL) return;
  KOT_Run_Loop_Driver *driver = user_facility->get_KOT_event_loop();
  if (!driver) return;
  update_timer =
      driver->KOT_add_timer_interval_target_action_argument_repeats(update_interval, this, ZQ_SEL("HK_update:"), this, 1);
}

void HK_Data_Controller::HK_post_message_kind(KOF_Widestring *text, int32_t kind) {
  Lock_Hold hold(controller_lock);
  if (text) message->KOF_widestring_append_array(text);
  if (kind == HK_MESSAGE_SINGLED_OUT) message_kind = HK_MESSAGE_SINGLED_OUT;
}

void HK_Data_Controller::HK_update_presenters() {
  if (signal_presenter_active && signal_presenter) signal_presenter->HK_redraw();
  if (spectrum_presenter_active && spectrum_presenter) {
    uint64_t range = signal_presenter_active && signal_presenter ? signal_presenter->get_HK_row_range()
                                                                 : HK_NO_ROW_RANGE;
    spectrum_presenter->set_HK_row_range(range);
    spectrum_presenter->HK_redraw();
  }
}

void HK_Data_Controller::HK_push_settings_to_source() {
  if (!settings_changed || !data_source) return;
  data_source->set_HK_settings_changed(1);
  data_source->set_HK_run_state(run_state);
  data_source->set_HK_acquisition_interval(acquisition_interval);
  data_source->HK_prepare_with_controller(this);
  if (spectrum_presenter) spectrum_presenter->set_HK_channels_changed(1);
  settings_changed = 0;
}

void HK_Data_Controller::HK_change_acquisition_interval(KOF_Time_Value interval) {
  {
    Lock_Hold hold(data_source ? data_source->source_lock : nullptr);
    acquisition_interval = interval;
    settings_changed = 1;
  }
  if (spectrum_presenter) spectrum_presenter->set_HK_channels_changed(1);
}

void HK_Data_Controller::HK_update(ZQ_Root *) {
  ZQ_Autorelease_Scope scope;
  if (data_repository) data_repository->HK_flush_under_lock();
  {
    Lock_Hold hold(controller_lock);
    message->set_KOF_length(0);
  }
  {
    Lock_Hold hold(data_source ? data_source->source_lock : nullptr);
    HK_push_settings_to_source();
  }
  HK_update_presenters();
}

void HK_Data_Controller::HK_start_acquisition() {
  if (!data_source) return;
  KOF_Lock *lock = data_source->source_lock;
  lock_if(lock);
  if (run_state == HK_RUN_RUNNING) {
    unlock_if(lock);
    return;
  }
  // A thread whose stop timed out may still run: it carries on as this
  // run (it reads the run state pushed below), and no second one starts.
  bool thread_alive = data_source->is_threaded && data_source->HK_has_lingering_thread();
  run_state = HK_RUN_RUNNING;
  settings_changed = 1;
  HK_push_settings_to_source();
  if (data_source->is_threaded && !thread_alive) ++data_source->running_threads;
  unlock_if(lock);
  if (data_source->is_threaded) {
    if (!controller_lock) controller_lock = (new KOF_Lock)->KOF_init();
    if (data_repository) data_repository->HK_start_flush_thread();
    if (thread_alive) {
      std::printf("%s\n", k_still_running);
      std::fflush(stdout);
    } else {
      KOF_Thread::KOF_detach_selector_to_target_with_object(ZQ_SEL("HK_run_acquisition_thread:"), data_source,
                                                            nullptr);
    }
  } else {
    data_source->HK_begin_unthreaded_acquisition();
  }
  HK_update(nullptr);
}

void HK_Data_Controller::HK_stop_acquisition() {
  if (!data_source) return;
  KOF_Lock *lock = data_source->source_lock;
  lock_if(lock);
  if (data_source->run_state == HK_RUN_STOPPED) {
    run_state = HK_RUN_STOPPED;
    unlock_if(lock);
    data_source->HK_end_acquisition();
    return;
  }
  run_state = HK_RUN_STOPPING;
  if (!data_source->is_threaded) {
    unlock_if(lock);
    return;
  }
  data_source->set_HK_run_state(HK_RUN_STOPPING);
  data_source->set_HK_settings_changed(1);
  for (uint32_t poll = 0; poll < HK_STOP_POLL_COUNT; ++poll) {
    unlock_if(lock);
    KOF_sleep_for_time(0, HK_STOP_POLL_NANOSECONDS);
    lock_if(lock);
    if (data_source->run_state == HK_RUN_STOPPED) {
      run_state = HK_RUN_STOPPED;
      break;
    }
  }
  if (run_state == HK_RUN_STOPPING) {
    std::printf("%s\n", k_stop_timed_out);
    std::fflush(stdout);
    data_source->HK_end_acquisition();
  }
  unlock_if(lock);
}

void HK_Data_Controller::HK_clear_acquired_data() {
  if (data_repository) data_repository->HK_clear_data();
  if (data_source) {
    Lock_Hold hold(data_source->source_lock);
    data_source->HK_clear_data();
  }
  settings_changed = 1;
}

void HK_Data_Controller::set_HK_data_source(HK_Data_Source *source) { keep(data_source, source); }
void HK_Data_Controller::set_HK_alerts(ZQ_Root *value) { keep(alerts, value); }
void HK_Data_Controller::set_HK_data_repository(HK_Backstore_Row_Store *repository) {
  keep(data_repository, repository);
}
void HK_Data_Controller::set_HK_signal_view(ZQ_Root *view) { keep(signal_view, view); }
void HK_Data_Controller::set_HK_spectrum_view(ZQ_Root *view) { keep(spectrum_view, view); }
void HK_Data_Controller::set_HK_signal_presenter(HK_Data_Graph_Presenter *presenter) {
  keep(signal_presenter, presenter);
}
void HK_Data_Controller::set_HK_spectrum_presenter(HK_Data_Graph_Presenter *presenter) {
  keep(spectrum_presenter, presenter);
}
void HK_Data_Controller::set_HK_update_timer(KOT_Timer_Source *timer) { keep(update_timer, timer); }
void HK_Data_Controller::set_HK_controller_lock(KOF_Lock *lock) { keep(controller_lock, lock); }
void HK_Data_Controller::set_HK_message(KOF_Widestring *value) {
  keep(message, value);
  if (!message) message = new_message();
}

// ---- HK_Data_Placeholder

void HK_Data_Placeholder::HK_post_message_kind(KOF_Widestring *, int32_t) {}

extern "C" void HK_data_source_class_setup(int32_t phase) {
  if (phase != 1) return;
  HK_Data_Source::KOF_class_record();
  HK_Data_Controller::KOF_class_record();
  HK_Data_Placeholder::KOF_class_record();
  HK_Data_Graph_Presenter::KOF_class_record();
}
