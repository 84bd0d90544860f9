// Live acquisition's triangle: a data source that produces rows of channel
// values (on its own thread when threaded), the row store that keeps them
// (hk_backstore_row_store.h), and the data controller that starts and
// stops the source, carries settings to it, drains the store on a timer
// and asks the data-to-graph presenters to redraw.
//
// Ownership: the controller retains the source and the store it is given,
// and a source retains its store, so that releasing them in any order
// frees nothing a running thread still uses. A source does not retain its
// controller (that would be a cycle): a controller going away stops the
// acquisition and unhooks itself from the source first. The source's
// thread reaches the controller only under the source lock.
//
// Locks: the source lock (run state, settings flag, interval; taken by
// the controller and once a pass by the source thread) and the controller
// lock (posted messages). Where both are held, the source lock is taken
// first; no path takes the controller lock and then the source lock.
#pragma once

#include "engine/acquisition/hk_data_graph_presenter.h"
#include "foundation/core/zq_root.h"

class HK_Backstore_Row_Store;
class KOF_Date;
class KOF_Lock;
class KOF_Widestring;
class KOT_Timer_Source;
class KOT_User_Facility;

// Row states: an ordinary row, the last row before a pause or stop, void.
enum HK_Row_State : uint32_t {
  HK_ROW_VOID = 0,
  HK_ROW_LAST = 1,
  HK_ROW_ORDINARY = 2,
};

// Run states of sources and controllers.
enum HK_Run_State : int32_t {
  HK_RUN_STOPPED = 0,
  HK_RUN_RUNNING = 1,
  HK_RUN_STOPPING = 2,
};

// Message kinds: an ordinary report, and one that subclasses single out.
enum HK_Message_Kind : int32_t {
  HK_MESSAGE_ORDINARY = 1,
  HK_MESSAGE_SINGLED_OUT = 2,
};

// A stop polls the source's run state this often, this far apart.
inline constexpr uint32_t HK_STOP_POLL_COUNT = 100;
inline constexpr uint32_t HK_STOP_POLL_NANOSECONDS = 100000000;
// A thread body opens a fresh autorelease scope after this many passes.
inline constexpr uint32_t HK_PASSES_PER_SCOPE = 50;
// A row range naming no rows: both halves all ones.
inline constexpr uint64_t HK_NO_ROW_RANGE = ~uint64_t{0};

// The halves of a row range (a KOF_Index_Range: first in the low 32 bits).
inline uint32_t HK_row_range_first(uint64_t range) { return static_cast<uint32_t>(range); }
inline uint32_t HK_row_range_last(uint64_t range) { return static_cast<uint32_t>(range >> 32); }

class HK_Data_Source : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Data_Source)

  HK_Backstore_Row_Store *data_repository = nullptr;  // retained
  uint8_t is_threaded = 0;
  ZQ_Root *controller = nullptr;  // not retained; cleared by the controller when it goes
  int32_t message_kind = HK_MESSAGE_ORDINARY;
  KOF_Widestring *message = nullptr;  // owned
  uint32_t channel_count = 0;
  uint32_t sample_number = 0;
  uint32_t read_count = 0;
  uint32_t auxiliary_count = 0;
  double sample_time = 0;
  int32_t row_state = HK_ROW_ORDINARY;
  double *sample_values = nullptr;  // owned; the store's maximum channel count of them
  uint32_t sample_value_count = 0;
  uint8_t settings_changed = 1;
  int32_t run_state = HK_RUN_STOPPED;
  KOF_Lock *source_lock = nullptr;  // owned; threaded sources only
  KOF_Time_Value secondary_interval = {1, 0};
  KOF_Time_Value acquisition_interval = {1, 0};
  KOF_Date *clock = nullptr;  // owned
  // Acquisition threads of this source that have not returned (counted up
  // by the controller when it starts one, down as one returns; under the
  // source lock).
  uint32_t running_threads = 0;

  virtual HK_Data_Source *HK_init_with_data_repository_threaded(ZQ_Root *repository, uint8_t threaded);
  // The same; a source that uses a lock is a threaded one.
  HK_Data_Source *HK_init_with_data_uses_lock(ZQ_Root *repository, uint8_t uses_lock) {
    return HK_init_with_data_repository_threaded(repository, uses_lock);
  }
  virtual void HK_prepare_with_controller(ZQ_Root *new_controller);
  virtual void HK_begin_unthreaded_acquisition();
  virtual void HK_end_acquisition();
  virtual void HK_acquire_pass();
  // The thread body; subclasses keep the stop contract (see the .cpp).
  virtual void MXT_perform_data_acquisition(ZQ_Root *ignored);
  virtual void HK_clear_data();
  // What the controller's thread runs: the thread body, then the count of
  // running threads goes down.
  void HK_run_acquisition_thread(ZQ_Root *ignored);
  // Whether a thread of an earlier run still goes on (started and not yet
  // acknowledged its stop); the caller holds the source lock.
  bool HK_has_lingering_thread() const;

  // Appends the text (UTF-8) to the message, posts the message to the
  // controller with the kind (under the source lock, when there is a
  // controller) and empties it: what a thread body says.
  void HK_post_text_kind(const char *text, int32_t kind);
  // The same while the caller holds the source lock.
  void HK_post_held_text_kind(const char *text, int32_t kind);

  HK_Backstore_Row_Store *get_HK_data_repository() { return data_repository; }
  void set_HK_data_repository(HK_Backstore_Row_Store *repository);
  ZQ_Root *get_HK_controller() { return controller; }
  void set_HK_controller(ZQ_Root *value) { controller = value; }
  uint32_t get_HK_channel_count() { return channel_count; }
  void set_HK_channel_count(uint32_t value) { channel_count = value; }
  double get_HK_sample_time() { return sample_time; }
  void set_HK_sample_time(double value) { sample_time = value; }
  int32_t get_HK_row_state() { return row_state; }
  void set_HK_row_state(int32_t value) { row_state = value; }
  double *get_HK_sample_values() { return sample_values; }
  void set_HK_sample_values(double *values) { sample_values = values; }
  uint32_t get_HK_sample_number() { return sample_number; }
  void set_HK_sample_number(uint32_t value) { sample_number = value; }
  uint32_t get_HK_read_count() { return read_count; }
  void set_HK_read_count(uint32_t value) { read_count = value; }
  uint32_t get_HK_auxiliary_count() { return auxiliary_count; }
  void set_HK_auxiliary_count(uint32_t value) { auxiliary_count = value; }
  KOF_Lock *get_HK_source_lock() { return source_lock; }
  void set_HK_source_lock(KOF_Lock *lock);
  uint8_t get_HK_is_threaded() { return is_threaded; }
  void set_HK_is_threaded(uint8_t value) { is_threaded = value; }
  uint8_t get_HK_settings_changed() { return settings_changed; }
  void set_HK_settings_changed(uint8_t value) { settings_changed = value; }
  int32_t get_HK_run_state() { return run_state; }
  void set_HK_run_state(int32_t value) { run_state = value; }
  KOF_Time_Value get_HK_secondary_interval() { return secondary_interval; }
  void set_HK_secondary_interval(KOF_Time_Value value) { secondary_interval = value; }
  KOF_Time_Value get_HK_acquisition_interval() { return acquisition_interval; }
  void set_HK_acquisition_interval(KOF_Time_Value value) { acquisition_interval = value; }
  KOF_Date *get_HK_clock() { return clock; }
  void set_HK_clock(KOF_Date *value);
  int32_t get_HK_message_kind() { return message_kind; }
  void set_HK_message_kind(int32_t value) { message_kind = value; }
  KOF_Widestring *get_HK_message() { return message; }
  void set_HK_message(KOF_Widestring *value);
  uint32_t get_HK_running_threads() { return running_threads; }

 protected:
  ~HK_Data_Source() override;
};

// The names of the two presenter variants (hk_data_graph_presenter.h); the
// controller makes them by name.
inline constexpr const char *HK_SIGNAL_PRESENTER_CLASS_NAME = "HK_Data_Graph_Presenter_A";
inline constexpr const char *HK_SPECTRUM_PRESENTER_CLASS_NAME = "HK_Data_Graph_Presenter_B";

class HK_Data_Controller : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Data_Controller)

  KOT_User_Facility *user_facility = nullptr;  // not retained
  HK_Data_Source *data_source = nullptr;       // retained
  HK_Backstore_Row_Store *data_repository = nullptr;  // retained
  ZQ_Root *signal_view = nullptr;    // retained
  ZQ_Root *spectrum_view = nullptr;  // retained
  ZQ_Root *owner_object = nullptr;   // not retained; never read here
  uint8_t settings_changed = 1;
  int32_t run_state = HK_RUN_STOPPED;
  KOF_Time_Value acquisition_interval = {1, 0};
  uint8_t signal_presenter_active = 0;
  uint8_t spectrum_presenter_active = 0;
  HK_Data_Graph_Presenter *signal_presenter = nullptr;    // owned
  HK_Data_Graph_Presenter *spectrum_presenter = nullptr;  // owned
  KOF_Time_Value update_interval = {1, 0};
  KOT_Timer_Source *update_timer = nullptr;  // owned
  KOF_Widestring *message = nullptr;         // owned
  int32_t message_kind = HK_MESSAGE_ORDINARY;
  KOF_Lock *controller_lock = nullptr;  // owned; made at the first threaded start
  ZQ_Root *alerts = nullptr;            // retained; none: no alerts

  virtual HK_Data_Controller *HK_init_with_user_facility(KOT_User_Facility *facility);
  virtual void HK_attach_signal_graph(ZQ_Root *graph);
  virtual void HK_attach_spectrum_graph(ZQ_Root *graph);
  virtual void HK_make_presenters();
  virtual void HK_release_presenters();
  virtual void HK_restart_update_timer();
  virtual void HK_post_message_kind(KOF_Widestring *text, int32_t kind);
  virtual void HK_update_presenters();
  virtual void HK_push_settings_to_source();
  virtual void HK_change_acquisition_interval(KOF_Time_Value interval);
  virtual void HK_update(ZQ_Root *ignored);
  virtual void HK_start_acquisition();
  virtual void HK_stop_acquisition();
  virtual void HK_clear_acquired_data();

  // The page-view server's names: an update pass (the argument is
  // ignored), the presenters released, presenter A and its host view, the
  // row store.
  void HK_update_presenters(ZQ_Root *ignored) { HK_update(ignored); }
  void HK_drop_presenters() { HK_release_presenters(); }
  HK_Data_Graph_Presenter *get_HK_presenter_a() { return signal_presenter; }
  ZQ_Root *get_HK_graph_host_view() { return signal_view; }
  void set_HK_graph_host_view(ZQ_Root *view) { set_HK_signal_view(view); }
  HK_Backstore_Row_Store *get_HK_row_store() { return data_repository; }
  void set_HK_row_store(HK_Backstore_Row_Store *store) { set_HK_data_repository(store); }
  ZQ_Root *get_HK_alerts() { return alerts; }
  void set_HK_alerts(ZQ_Root *value);

  HK_Data_Source *get_HK_data_source() { return data_source; }
  void set_HK_data_source(HK_Data_Source *source);
  HK_Backstore_Row_Store *get_HK_data_repository() { return data_repository; }
  void set_HK_data_repository(HK_Backstore_Row_Store *repository);
  ZQ_Root *get_HK_signal_view() { return signal_view; }
  void set_HK_signal_view(ZQ_Root *view);
  ZQ_Root *get_HK_spectrum_view() { return spectrum_view; }
  void set_HK_spectrum_view(ZQ_Root *view);
  ZQ_Root *get_HK_owner_object() { return owner_object; }
  void set_HK_owner_object(ZQ_Root *value) { owner_object = value; }
  KOT_User_Facility *get_HK_user_facility() { return user_facility; }
  void set_HK_user_facility(KOT_User_Facility *facility) { user_facility = facility; }
  uint8_t get_HK_settings_changed() { return settings_changed; }
  void set_HK_settings_changed(uint8_t value) { settings_changed = value; }
  int32_t get_HK_run_state() { return run_state; }
  void set_HK_run_state(int32_t value) { run_state = value; }
  KOF_Time_Value get_HK_acquisition_interval() { return acquisition_interval; }
  void set_HK_acquisition_interval(KOF_Time_Value value) { acquisition_interval = value; }
  uint8_t get_HK_signal_presenter_active() { return signal_presenter_active; }
  void set_HK_signal_presenter_active(uint8_t value) { signal_presenter_active = value; }
  uint8_t get_HK_spectrum_presenter_active() { return spectrum_presenter_active; }
  void set_HK_spectrum_presenter_active(uint8_t value) { spectrum_presenter_active = value; }
  HK_Data_Graph_Presenter *get_HK_signal_presenter() { return signal_presenter; }
  void set_HK_signal_presenter(HK_Data_Graph_Presenter *presenter);
  HK_Data_Graph_Presenter *get_HK_spectrum_presenter() { return spectrum_presenter; }
  void set_HK_spectrum_presenter(HK_Data_Graph_Presenter *presenter);
  KOT_Timer_Source *get_HK_update_timer() { return update_timer; }
  void set_HK_update_timer(KOT_Timer_Source *timer);
  KOF_Time_Value get_HK_update_interval() { return update_interval; }
  void set_HK_update_interval(KOF_Time_Value value) { update_interval = value; }
  int32_t get_HK_message_kind() { return message_kind; }
  void set_HK_message_kind(int32_t value) { message_kind = value; }
  KOF_Lock *get_HK_controller_lock() { return controller_lock; }
  void set_HK_controller_lock(KOF_Lock *lock);
  KOF_Widestring *get_HK_message() { return message; }
  void set_HK_message(KOF_Widestring *value);

 protected:
  ~HK_Data_Controller() override;

 private:
  void drop_timer();
};

// Stands where a repository or a controller is expected: a maximum
// channel count, and message posts that go nowhere.
class HK_Data_Placeholder : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Data_Placeholder)

  uint32_t maximum_channel_count = 0;

  uint32_t get_HK_maximum_channel_count() { return maximum_channel_count; }
  void set_HK_maximum_channel_count(uint32_t value) { maximum_channel_count = value; }
  virtual void HK_post_message_kind(KOF_Widestring *text, int32_t kind);
};

extern "C" void HK_data_source_class_setup(int32_t phase);
