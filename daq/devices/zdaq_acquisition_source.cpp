/*
 * Runs a data acquisition: it prepares a device, turns its readings into channel values, and
 * passes finished rows to the row store and standard output. Settings move in three stages: the
 * archive's shared records are copied into staged records by HK_prepare_with_controller, and
 * ZDAQ_update_parameters copies those into the working records that the scans read, under
 * source_lock and when settings_changed is 1. The worker loop and the unthreaded pass both acquire
 * from the device and take new data through ZDAQ_handle_acquired_data. There a scan is mapped,
 * then derived, then recorded and printed by zdaq_record_and_print_row if it produced something.
 * The derivation state of the channels lives on from scan to scan, so scans must arrive in time
 * order.
 */
#include "daq/devices/zdaq_acquisition_source.h"

#include "daq/devices/zdaq_device.h"
#include "daq/records/zdaq_acquisition_records.h"
#include "daq/records/zdaq_device_attributes.h"
#include "daq/records/zdaq_preferences_archive.h"
#include "arrays/families/kog_point_array.h"
#include "engine/acquisition/hk_acquisition_locks.h"
#include "engine/acquisition/hk_backstore_row_store.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/text/kof_date.h"
#include "foundation/threads/kof_thread.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

using hk_acquisition::Lock_Hold;
using hk_acquisition::keep;

namespace {

const char k_zdaq_source_starting[] = "Starting data acquisition.\n";
const char k_zdaq_source_no_device[] = "Data source is not needed for no device type.\n";
const char k_zdaq_source_not_open[] = "Device source could not be initialized.\n";
const char k_zdaq_source_ended[] = "Data acquisition stopped by device.\n";
const char k_zdaq_source_terminated[] = "Data source thread terminated by normal UI interrupt.\n";
const char k_zdaq_source_cleanup_trap[] =
    "Daq Device cleanup trap got called when the device should have been nil.\n";
const char k_zdaq_source_summary_title[] = "Device Attributes Summary:\n";

// Device attribute report levels above this one print the summary.
constexpr uint32_t k_zdaq_source_summary_level = 3;

double zdaq_source_seconds(KOF_Time_Value value) {
  return static_cast<double>(value.second) + static_cast<double>(value.nanosecond) * 1e-9;
}

template <class Array>
auto zdaq_source_at(Array *array, uint32_t index, std::remove_reference_t<decltype(array->elements[0])> fallback) {
  // A settings array may be missing or shorter than the channel count; the fallback then stands
  // in. With two scales set, channel 2 is scaled by the fallback 1.0 that its caller passes.
  return array && index < array->length ? array->elements[index] : fallback;
}

// A fresh working or staged copy of the record's class, at its defaults.
template <class Record>
Record *zdaq_source_new_copy(Record *like) {
  ZDAQ_DAQ_Preference_Record *made = Record::ZDAQ_new_record_like(like);
  auto *record = dynamic_cast<Record *>(made);
  // A record of another class is released here, as nobody else holds it. The caller owns the
  // record answered.
  if (!record && made) made->KOF_release();
  return record;
}

// Does nothing if either record is null. Values that a record computes from its settings are
// brought up to date after the copy, so the target is ready for the scans.
template <class Record>
void zdaq_source_copy_into(Record *to, Record *from) {
  if (!to || !from) return;
  to->ZDAQ_copy_from(from);
  to->ZDAQ_update_derived_values();
}

// The symmetric 3 × 3 inverse (a singular matrix gives the identity).
void zdaq_source_invert3(const double m[3][3], double inverse[3][3]) {
  const double a = m[0][0], b = m[0][1], c = m[0][2], d = m[1][0], e = m[1][1], f = m[1][2], g = m[2][0],
               h = m[2][1], i = m[2][2];
  const double co0 = e * i - f * h, co1 = -(d * i - f * g), co2 = d * h - e * g;
  const double det = a * co0 + b * co1 + c * co2;
  // A determinant that is zero or not finite would spoil the division below. With the identity a
  // window of one point still fits well: c0 becomes that point's value, and c1 and c2 become 0.
  if (det == 0.0 || !std::isfinite(det)) {
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k) inverse[r][k] = r == k ? 1.0 : 0.0;
    return;
  }
  const double s = 1.0 / det;
  inverse[0][0] = co0 * s;
  inverse[0][1] = -(b * i - c * h) * s;
  inverse[0][2] = (b * f - c * e) * s;
  inverse[1][0] = co1 * s;
  inverse[1][1] = (a * i - c * g) * s;
  inverse[1][2] = -(a * f - c * d) * s;
  inverse[2][0] = co2 * s;
  inverse[2][1] = -(a * h - b * g) * s;
  inverse[2][2] = (a * e - b * d) * s;
}

// The fit as its users need it: m is the curve's value at mid-window (x = 0.5), e its value at the
// newest point (x = 1), and s is 1 / span, which turns slopes over x back into slopes per second.
struct Zdaq_Source_Fit {
  double m, e, s, c1, c2;
};

// The quadratic fit y = c0 + c1 x + c2 x² over the window, x scaled to 0 … 1.
Zdaq_Source_Fit zdaq_source_quadratic_fit(const std::vector<ZDAQ_Average_Point> &window) {
  Zdaq_Source_Fit fit{0, 0, 0, 0, 0};
  if (window.empty()) return fit;
  // The times are seconds since 1970. Their fourth powers would swamp a double, so x is taken from
  // the window's first time and divided by its span. A span of zero makes x zero for the whole
  // window.
  const double t_first = window.front().time, t_last = window.back().time;
  const double span = t_last - t_first;
  const double s = span != 0.0 ? 1.0 / span : 0.0;
  double n = 0, sx = 0, sx2 = 0, sx3 = 0, sx4 = 0, sy = 0, sxy = 0, sx2y = 0;
  for (const ZDAQ_Average_Point &p : window) {
    const double x = (p.time - t_first) * s, x2 = x * x;
    n += 1;
    sx += x;
    sx2 += x2;
    sx3 += x2 * x;
    sx4 += x2 * x2;
    sy += p.value;
    sxy += x * p.value;
    sx2y += x2 * p.value;
  }
  const double m[3][3] = {{n, sx, sx2}, {sx, sx2, sx3}, {sx2, sx3, sx4}};
  double inv[3][3];
  zdaq_source_invert3(m, inv);
  const double c0 = inv[0][0] * sy + inv[0][1] * sxy + inv[0][2] * sx2y;
  const double c1 = inv[1][0] * sy + inv[1][1] * sxy + inv[1][2] * sx2y;
  const double c2 = inv[2][0] * sy + inv[2][1] * sxy + inv[2][2] * sx2y;
  fit.m = c0 + c1 / 2 + c2 / 4;
  fit.e = c0 + c1 + c2;
  fit.s = s;
  fit.c1 = c1;
  fit.c2 = c2;
  return fit;
}

double zdaq_source_window_mean(const std::vector<ZDAQ_Average_Point> &window) {
  if (window.empty()) return 0.0;
  double sum = 0;
  for (const ZDAQ_Average_Point &p : window) sum += p.value;
  return sum / static_cast<double>(window.size());
}

// The result of a fit type (2, 3, 4, 5, 102, 103, 104, 105), or the value
// itself for any other type.
double zdaq_source_fit_result(uint32_t type, const std::vector<ZDAQ_Average_Point> &window, double value,
                              double previous_output, double previous_input, double delta) {
  switch (type) {
    // Other types leave here before the fit is computed, so the switch below sees fit types alone
    // and its default stands for 105.
    case 2: case 3: case 4: case 5: case 102: case 103: case 104: case 105: break;
    default: return value;
  }
  const Zdaq_Source_Fit f = zdaq_source_quadratic_fit(window);
  switch (type) {
    case 2: return f.m;
    // The slope at mid-window: c1 + 2 c2 x at x = 0.5, times s. With the values 0, 1, 4 at one
    // second steps this is 0.5 × 4 = 2 per second, while type 103, at the window's end, gives 0.5
    // × 8 = 4.
    case 3: return f.s * (f.c1 + f.c2);
    // The second derivative is the same along a whole parabola, so the mid-window and end types
    // share it. It scales with s twice: 2 × 4 × 0.25 = 2 in the same example.
    case 4: case 104: return 2 * f.c2 * f.s * f.s;
    case 5: return previous_output + 0.5 * delta * (previous_input + f.m) + f.m;
    case 102: return f.e;
    case 103: return f.s * (f.c1 + 2 * f.c2);
    default: return previous_output + 0.5 * delta * (previous_input + f.e) + f.e;
  }
}

// One reading through a data map of points sorted by x.
double zdaq_source_map_reading(const KOG_Point *points, uint32_t n, double reading) {
  if (reading > points[n - 1].x) return points[n - 1].y;
  if (reading < points[0].x) return points[0].y;
  // The search looks for the first point beyond the reading and stops at the last one, so that k -
  // 1 and k bracket the reading.
  uint32_t k = 1;
  while (k < n - 1 && !(points[k].x > reading)) ++k;
  // A single point has no segment, and points[1] below would lie outside the array.
  if (n == 1) return points[0].y;
  const KOG_Point &a = points[k - 1], &b = points[k];
  const double dx = b.x - a.x;
  // Two points at the same x form a step. The later one's y is taken, which also avoids a division
  // by zero.
  if (dx == 0.0) return b.y;
  return a.y + (reading - a.x) * (b.y - a.y) / dx;
}

}  // namespace

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Acquisition_Source, HK_Data_Source, {}, {})

ZDAQ_DAQ_Acquisition_Source *ZDAQ_DAQ_Acquisition_Source::ZDAQ_init_with_data_uses_lock_preferences_archive(
    ZQ_Root *data, uint8_t uses_lock, ZQ_Root *archive) {
  HK_init_with_data_repository_threaded(data, uses_lock);
  // The archive is kept without a retain and the destructor does not release it, so it must
  // outlive this source.
  preferences_archive = dynamic_cast<ZDAQ_DAQ_Preferences_Archive *>(archive);
  ZDAQ_DAQ_Channel_Mapping_Preferences *shared_mapping =
      preferences_archive ? preferences_archive->get_ZDAQ_mapping_preferences() : nullptr;
  channel_count = shared_mapping ? shared_mapping->get_ZDAQ_channel_count() : ZDAQ_CHANNEL_COUNT;
  if (channel_count > sample_value_count) {
    // The values buffer holds at least one value per channel, whatever
    // the store's slot count.
    free(sample_values);
    sample_values = static_cast<double *>(calloc(channel_count, sizeof(double)));
    sample_value_count = channel_count;
  }
  if (data_repository) {
    data_repository->set_HK_channel_count(channel_count);
    data_repository->HK_prepare_channels_named(nullptr);
    // The default channel names are replaced while the store's flush lock is held. keep takes the
    // slot's own reference, so the one from KOF_new_string is released straight after.
    Lock_Hold hold(data_repository->get_HK_flush_lock());
    KOF_String **names = data_repository->get_HK_channel_names();
    for (uint32_t c = 0; names && c < data_repository->get_HK_channel_count(); ++c) {
      KOF_String *name = KOF_new_string("Channel " + std::to_string(c));
      keep(names[c], name);
      name->KOF_release();
    }
  }
  device_type = 0;
  refresh_interval = ZDAQ_SOURCE_REFRESH_INTERVAL;
  // One second until ZDAQ_update_parameters puts acquisition_interval in its place.
  scan_interval = {1, 0};
  summary_pending = 1;
  scan_produced = 0;
  recording_state_channel = ZDAQ_NO_CHANNEL;
  auto *shared_output = preferences_archive ? preferences_archive->get_ZDAQ_output_preferences() : nullptr;
  auto *shared_derivation = preferences_archive ? preferences_archive->get_ZDAQ_derivation_preferences() : nullptr;
  // Staged and working records are separate objects, so that a change made while scans run cannot
  // alter a scan halfway. Records that exist already are kept if the source is initialised again.
  if (!staged_mapping) staged_mapping = zdaq_source_new_copy(shared_mapping);
  if (!staged_output) staged_output = zdaq_source_new_copy(shared_output);
  if (!staged_derivation) staged_derivation = zdaq_source_new_copy(shared_derivation);
  if (!mapping) mapping = zdaq_source_new_copy(shared_mapping);
  if (!output) output = zdaq_source_new_copy(shared_output);
  if (!derivation) derivation = zdaq_source_new_copy(shared_derivation);
  return this;
}

ZDAQ_DAQ_Acquisition_Source::~ZDAQ_DAQ_Acquisition_Source() {
  ZQ_RELEASE(staged_mapping);
  ZQ_RELEASE(staged_output);
  ZQ_RELEASE(staged_derivation);
  ZQ_RELEASE(mapping);
  ZQ_RELEASE(output);
  ZQ_RELEASE(derivation);
  ZQ_RELEASE(device);
}

// Replaces the staged record alone. Scans go on with the working copy until ZDAQ_update_parameters
// runs with settings_changed at 1, which this setter does not set. The record is retained, not
// copied, and the next HK_prepare_with_controller overwrites its contents from the archive. The
// two setters below work alike.
void ZDAQ_DAQ_Acquisition_Source::set_ZDAQ_mapping_preferences(ZDAQ_DAQ_Channel_Mapping_Preferences *record) {
  keep(staged_mapping, record);
}
void ZDAQ_DAQ_Acquisition_Source::set_ZDAQ_output_preferences(ZDAQ_DAQ_Output_Preferences *record) {
  keep(staged_output, record);
}
void ZDAQ_DAQ_Acquisition_Source::set_ZDAQ_derivation_preferences(ZDAQ_DAQ_Channel_Derivation_Preferences *record) {
  keep(staged_derivation, record);
}
void ZDAQ_DAQ_Acquisition_Source::set_ZDAQ_device(ZDAQ_DAQ_Device *value) { keep(device, value); }

void ZDAQ_DAQ_Acquisition_Source::zdaq_release_device() { ZQ_RELEASE(device); }

// Answers false without a device or without active attributes; the worker loop then does its own
// pacing.
bool ZDAQ_DAQ_Acquisition_Source::zdaq_device_is_clocked() const {
  ZDAQ_DAQ_Generic_Device_Attributes *working = device ? device->get_ZDAQ_active_attributes() : nullptr;
  return working && working->get_ZDAQ_does_use_hardware_clock();
}

// ---- settings

void ZDAQ_DAQ_Acquisition_Source::HK_prepare_with_controller(ZQ_Root *new_controller) {
  // Brings the staged records level with the archive. The working copies stay as they are until
  // the next parameter update.
  if (preferences_archive) {
    zdaq_source_copy_into(staged_mapping, preferences_archive->get_ZDAQ_mapping_preferences());
    zdaq_source_copy_into(staged_output, preferences_archive->get_ZDAQ_output_preferences());
    zdaq_source_copy_into(staged_derivation, preferences_archive->get_ZDAQ_derivation_preferences());
  }
  ZDAQ_DAQ_Main_Preferences *main = preferences_archive ? preferences_archive->get_ZDAQ_main_preferences() : nullptr;
  const uint32_t type = main ? main->get_ZDAQ_device_type() : ZDAQ_DEVICE_TYPE_NONE;
  // A device is made when there is none or its type has changed; otherwise the present one is
  // prepared again. An old device still held at a type change is reported on standard error and
  // released before the new one is made.
  if (!device || type != device_type) {
    if (device) {
      std::fputs(k_zdaq_source_cleanup_trap, stderr);
      zdaq_release_device();
    }
    ZQ_Root *made = preferences_archive ? preferences_archive->ZDAQ_device_for_source(this) : nullptr;
    // The source takes over the reference it is given. An object that is no device is released at
    // once.
    device = dynamic_cast<ZDAQ_DAQ_Device *>(made);
    if (!device && made) made->KOF_release();
  }
  device_type = type;
  // A null controller leaves the earlier one in place.
  if (new_controller) controller = new_controller;
  if (!device) return;
  device->HK_prepare_with_controller(new_controller);
  ZDAQ_DAQ_Generic_Device_Attributes *shared = device->get_ZDAQ_attributes();
  // A hardware clock in the device's shared attributes dictates the scan interval; otherwise the
  // controller's interval counts. If neither is there, the earlier interval stays. The value
  // reaches the loop as scan_interval at the next parameter update.
  if (shared && shared->get_ZDAQ_does_use_hardware_clock()) {
    acquisition_interval = shared->get_ZDAQ_clock_interval();
  } else if (auto *data_controller = dynamic_cast<HK_Data_Controller *>(new_controller)) {
    acquisition_interval = data_controller->get_HK_acquisition_interval();
  }
}

void ZDAQ_DAQ_Acquisition_Source::ZDAQ_update_parameters() {
  // The lock is worked by hand, not with Lock_Hold, because it must be let go before the device
  // applies its parameters at the end. An early return added here has to unlock as well.
  KOF_Lock *lock = source_lock;
  if (lock) lock->KOF_lock();
  // This test comes before the stop test, so a request to stop takes effect when run_state is
  // HK_RUN_STOPPING and settings_changed is 1 together.
  if (settings_changed != 1) {
    if (lock) lock->KOF_unlock();
    return;
  }
  // The worker completes the stop here: it marks the run stopped, posts the notice, then detaches
  // and releases the device. Callers must therefore test device again after this method.
  if (run_state == HK_RUN_STOPPING) {
    run_state = HK_RUN_STOPPED;
    message_kind = HK_MESSAGE_ORDINARY;
    settings_changed = 0;
    // The held variant is used while source_lock is held; the worker loop's own HK_post_text_kind
    // calls are made without that lock.
    HK_post_held_text_kind(k_zdaq_source_terminated, HK_MESSAGE_ORDINARY);
    if (device) device->ZDAQ_stop_and_detach();
    zdaq_release_device();
    if (lock) lock->KOF_unlock();
    return;
  }
  // Pending rows come from scans made under the old settings and are dropped before the new ones
  // are copied in. pending_lock is taken inside source_lock here, so code that needs both must
  // keep that order.
  if (data_repository) {
    Lock_Hold hold(data_repository->pending_lock);
    data_repository->HK_clear_pending_rows();
  }
  message_kind = HK_MESSAGE_ORDINARY;
  scan_interval = acquisition_interval;
  zdaq_source_copy_into(mapping, staged_mapping);
  zdaq_source_copy_into(output, staged_output);
  zdaq_source_copy_into(derivation, staged_derivation);
  recording_state_channel = output ? output->get_ZDAQ_recording_state_channel_index() : ZDAQ_NO_CHANNEL;
  // Without a gate channel no later scan would reopen a closed gate, so the row state goes back to
  // ordinary.
  if (recording_state_channel == ZDAQ_NO_CHANNEL) row_state = HK_ROW_ORDINARY;
  if (device) device->ZDAQ_update_local_parameters();
  settings_changed = 0;
  if (lock) lock->KOF_unlock();
  // Runs after the unlock, so other threads can take source_lock while the device applies its
  // parameters. The local copy of them was made under the lock above.
  if (device) device->ZDAQ_apply_parameters();
  summary_pending = 1;
  if (derivation && derivation->get_ZDAQ_has_derivations()) zdaq_adjust_derivation_state();
}

void ZDAQ_DAQ_Acquisition_Source::zdaq_adjust_derivation_state() {
  const uint32_t n = channel_count;
  KOF_Unsigned_Array *lengths = derivation->get_ZDAQ_average_lengths();
  // The first call builds the state of every channel. Both trigger states start disarmed, so a
  // signal must first reach its arming level before it can fire.
  if (!has_derivation_state) {
    previous_inputs.assign(n, 0.0);
    update_times.assign(n, 0.0);
    outputs.assign(n, 0.0);
    rising_states.assign(n, ZDAQ_TRIGGER_DISARMED);
    falling_states.assign(n, ZDAQ_TRIGGER_DISARMED);
    update_counts.assign(n, 0);
    average_windows.assign(n, {});
    for (uint32_t i = 0; i < n; ++i) average_windows[i].assign(zdaq_source_at(lengths, i, 0u), {0.0, 0.0});
    has_derivation_state = true;
    return;
  }
  // Later calls touch just the channels whose window length has changed; the others keep outputs,
  // trigger states and counts. Going from 5 to 10 clears the window and sets the count to 0, which
  // makes an integral start again from 0.
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t length = zdaq_source_at(lengths, i, 0u);
    if (average_windows[i].size() == length) continue;
    average_windows[i].assign(length, {0.0, 0.0});
    update_counts[i] = 0;
  }
}

// ---- the thread

void ZDAQ_DAQ_Acquisition_Source::MXT_perform_data_acquisition(ZQ_Root *) {
  ZQ_Autorelease_Scope outer;
  sample_number = read_count = auxiliary_count = 0;
  HK_post_text_kind(k_zdaq_source_starting, HK_MESSAGE_ORDINARY);
  if (device_type == ZDAQ_DEVICE_TYPE_NONE) {
    HK_post_text_kind(k_zdaq_source_no_device, HK_MESSAGE_ORDINARY);
    Lock_Hold hold(source_lock);
    run_state = HK_RUN_STOPPED;
    return;
  }
  // The working records must be filled before the device is initialised. This call may also carry
  // out a pending stop and release the device, hence the tests that follow.
  ZDAQ_update_parameters();
  if (device) device->ZDAQ_initialize();
  if (summary_pending) {
    ZDAQ_print_attributes_summary();
    summary_pending = 0;
  }
  // State 1 is the one state in which the loop is entered. Otherwise the run is marked stopped and
  // the device released, so the next prepare makes a new one.
  if (!device || device->get_ZDAQ_state() != 1) {
    HK_post_text_kind(k_zdaq_source_not_open, HK_MESSAGE_SINGLED_OUT);
    Lock_Hold hold(source_lock);
    run_state = HK_RUN_STOPPED;
    zdaq_release_device();
    return;
  }
  auto inner = std::make_unique<ZQ_Autorelease_Scope>();
  start_time = sample_time = ZDAQ_device_now();
  clock->set_KOF_seconds_since_1970(sample_time);
  uint32_t passes = 0;
  double refresh_elapsed = 0, flush_elapsed = 0;
  for (;;) {
    const double pass_start = ZDAQ_device_now();
    // Temporary objects are let go from time to time, or a long run would pile them up. The reset
    // comes first because make_unique would otherwise build the new scope before the old one had
    // ended.
    if (flush_elapsed > ZDAQ_SOURCE_FLUSH_PERIOD && passes > HK_PASSES_PER_SCOPE) {
      inner.reset();
      inner = std::make_unique<ZQ_Autorelease_Scope>();
      passes = 0;
    }
    // Settings and run_state are looked at once per refresh interval, not at each pass. A stop
    // therefore waits for the next refresh, plus any pause the loop is sleeping through.
    if (refresh_elapsed > refresh_interval) {
      ZDAQ_update_parameters();
      int32_t state;
      {
        Lock_Hold hold(source_lock);
        state = run_state;
      }
      if (state == HK_RUN_STOPPED) break;
      if (summary_pending) {
        ZDAQ_print_attributes_summary();
        summary_pending = 0;
      }
    }
    if (!device) break;
    device->ZDAQ_acquire();
    const uint32_t status = device->get_ZDAQ_error_code();
    if (status == ZDAQ_READ_STATUS_ENDED) {
      {
        Lock_Hold hold(source_lock);
        run_state = HK_RUN_STOPPED;
      }
      // A kind other than ordinary makes the test below post the message in this same pass instead
      // of at the next flush.
      message_kind = HK_MESSAGE_SINGLED_OUT;
      message->KOF_append_characters_length(k_zdaq_source_ended, static_cast<uint32_t>(std::strlen(k_zdaq_source_ended)));
    } else if (status == ZDAQ_READ_STATUS_NEW_DATA) {
      ZDAQ_handle_acquired_data();
    }
    if (flush_elapsed > ZDAQ_SOURCE_FLUSH_PERIOD || message_kind != HK_MESSAGE_ORDINARY) {
      // The kind is put back to ordinary before posting, so one singled-out message does not mark
      // the later ones too.
      const int32_t kind = message_kind;
      message_kind = HK_MESSAGE_ORDINARY;
      HK_post_text_kind(nullptr, kind);
    }
    ++passes;
    double elapsed = ZDAQ_device_now() - pass_start;
    // The system clock may be set back during a pass; a negative time would delay refresh and
    // flush.
    if (elapsed < 0) elapsed = 0;
    // The timers are cleared at the end of the pass, since the tests above must all see the same
    // values. Clearing the flush timer at the top would hide the flush from the posting test.
    if (refresh_elapsed > refresh_interval) refresh_elapsed = 0;
    if (flush_elapsed > ZDAQ_SOURCE_FLUSH_PERIOD) flush_elapsed = 0;
    refresh_elapsed += elapsed;
    flush_elapsed += elapsed;
    // A clocked device sets the timing of its scans, so the loop adds no pause.
    if (zdaq_device_is_clocked()) continue;
    const double interval = zdaq_source_seconds(scan_interval);
    // Sleeps for the rest of the interval: at 0.1 s with a pass of 0.03 s it sleeps 0.07 s, and
    // both timers advance by 0.1 s in all. A pass that overruns is followed by the next at once;
    // lost time is not caught up.
    if (elapsed < interval) {
      const KOF_Time_Value pause = KOF_seconds_to_time_value(interval - elapsed);
      KOF_sleep_for_time(static_cast<uint32_t>(pause.second), static_cast<uint32_t>(pause.nanosecond));
      refresh_elapsed += interval - elapsed;
      flush_elapsed += interval - elapsed;
    }
  }
}

// Does the worker's start on the caller's thread. Preparing comes before the parameter update,
// since it fills the staged records and the interval which that update copies.
void ZDAQ_DAQ_Acquisition_Source::HK_begin_unthreaded_acquisition() {
  sample_number = read_count = auxiliary_count = 0;
  start_time = sample_time = ZDAQ_device_now();
  clock->set_KOF_seconds_since_1970(sample_time);
  HK_prepare_with_controller(controller);
  ZDAQ_update_parameters();
  if (device) device->ZDAQ_initialize();
}

void ZDAQ_DAQ_Acquisition_Source::HK_acquire_pass() {
  // Settings are looked at on each pass here, with no refresh timer. The call can release the
  // device, so the test follows it.
  ZDAQ_update_parameters();
  if (!device) return;
  device->ZDAQ_acquire();
  const uint32_t status = device->get_ZDAQ_error_code();
  if (status == ZDAQ_READ_STATUS_ENDED) {
    Lock_Hold hold(source_lock);
    run_state = HK_RUN_STOPPED;
  } else if (status == ZDAQ_READ_STATUS_NEW_DATA) {
    ZDAQ_handle_acquired_data();
  }
}

void ZDAQ_DAQ_Acquisition_Source::HK_end_acquisition() {
  run_state = HK_RUN_STOPPED;
  // The device is detached but kept; the next prepare uses it again if the device type is the
  // same.
  if (device) device->ZDAQ_stop_and_detach();
}

// Takes the device's present voltages as one scan stamped with the current time, without the block
// split that ZDAQ_handle_acquired_data makes for clocked devices.
void ZDAQ_DAQ_Acquisition_Source::ZDAQ_new_data_ready() {
  if (!device) return;
  sample_time = ZDAQ_device_now();
  clock->set_KOF_seconds_since_1970(sample_time);
  if (ZDAQ_process_scan(device->get_ZDAQ_voltages())) zdaq_record_and_print_row();
}

// ---- scans

void ZDAQ_DAQ_Acquisition_Source::ZDAQ_handle_acquired_data() {
  if (!device) return;
  ZDAQ_DAQ_Generic_Device_Attributes *working = device->get_ZDAQ_active_attributes();
  if (working && working->get_ZDAQ_does_use_hardware_clock()) {
    const double interval = zdaq_source_seconds(working->get_ZDAQ_clock_interval());
    const uint32_t length = working->get_ZDAQ_number_of_active_analog_inputs();
    KOF_Double_Array *block = device->get_ZDAQ_scan_buffer();
    KOF_Double_Array *scan = device->get_ZDAQ_voltages();
    const uint32_t available = block ? block->length : 0;
    // Leaves sample_time alone when there is not one complete scan, and guards the division below
    // against zero inputs.
    if (length == 0 || available < length || !scan) return;
    // The block holds scan after scan, and a partial one at its end is not used: 12 values from 4
    // inputs make 3 scans, and so do 14.
    const uint32_t scans = available / length;
    const double t0 = sample_time;
    if (scan->length != length) scan->KOF_resize_to_length(length);
    for (uint32_t k = 1; k <= scans; ++k) {
      // Clocked scans are timed from the last scan, not from the system clock: from 100.0 at 0.01
      // s they get 100.01, 100.02 and 100.03. Multiplying from t0 keeps rounding errors from
      // adding up within a block.
      sample_time = t0 + k * interval;
      std::memcpy(scan->elements, block->elements + size_t{k - 1} * length, size_t{length} * sizeof(double));
      if (ZDAQ_process_scan(scan)) zdaq_record_and_print_row();
    }
    return;
  }
  sample_time = ZDAQ_device_now();
  clock->set_KOF_seconds_since_1970(sample_time);
  if (ZDAQ_process_scan(device->get_ZDAQ_voltages())) zdaq_record_and_print_row();
}

void ZDAQ_DAQ_Acquisition_Source::zdaq_record_and_print_row() {
  bool passes_gate = true;
  if (recording_state_channel != ZDAQ_NO_CHANNEL) {
    // Reads the value after mapping and derivation, so a derived channel such as a latch can act
    // as the gate. A gate channel outside the buffer counts as closed.
    const double gate = recording_state_channel < sample_value_count ? sample_values[recording_state_channel] : 0.0;
    passes_gate = gate >= 1.0;
  }
  if (output && output->get_ZDAQ_does_output_to_data_repository()) {
    bool append = true;
    // When the gate closes, one more row is stored, marked HK_ROW_LAST, and then none until it
    // opens. Gate values 1, 1, 0, 0, 1 store ordinary, ordinary, last, nothing, ordinary.
    if (recording_state_channel == ZDAQ_NO_CHANNEL || passes_gate) {
      row_state = HK_ROW_ORDINARY;
    } else if (row_state == HK_ROW_ORDINARY) {
      row_state = HK_ROW_LAST;
    } else {
      append = false;
    }
    if (append && data_repository) data_repository->HK_add_row_from_source(this);
  }
  // Printing follows the gate alone, so the closing row that goes to the store is not printed.
  if (output && output->get_ZDAQ_does_output_to_stdout() && passes_gate) ZDAQ_print_scan();
  // Scans held back by the gate are counted too, so printed indexes can have gaps.
  ++sample_number;
  ++read_count;
}

uint8_t ZDAQ_DAQ_Acquisition_Source::ZDAQ_process_scan(KOF_Double_Array *readings) {
  return ZDAQ_process_values_count(readings ? readings->elements : nullptr, readings ? readings->length : 0);
}

uint8_t ZDAQ_DAQ_Acquisition_Source::ZDAQ_process_values_count(const double *readings, uint32_t count) {
  const uint32_t n = std::min(channel_count, sample_value_count);
  KOF_Double_Array *scales = mapping ? mapping->get_ZDAQ_data_scales() : nullptr;
  KOF_Double_Array *offsets = mapping ? mapping->get_ZDAQ_data_offsets() : nullptr;
  KOF_Object_Array *maps = mapping ? mapping->get_ZDAQ_data_maps() : nullptr;
  for (uint32_t i = 0; i < n; ++i) {
    // A channel without a reading is plain 0; its scale, offset and map are not applied.
    if (i >= count || !readings) {
      sample_values[i] = 0.0;
      continue;
    }
    // A data map with points replaces scale and offset. Without one, a reading of 3 with scale 2
    // and offset 1 becomes 7.
    auto *map = maps && i < maps->length ? dynamic_cast<KOG_Point_Array *>(maps->elements[i]) : nullptr;
    if (map && map->count > 0)
      sample_values[i] = zdaq_source_map_reading(map->elements, map->count, readings[i]);
    else
      sample_values[i] = readings[i] * zdaq_source_at(scales, i, 1.0) + zdaq_source_at(offsets, i, 0.0);
  }
  // Without derivations each scan counts as produced. With them, a scan in which no channel was
  // updated answers 0 and its caller stores and prints nothing.
  if (!derivation || !derivation->get_ZDAQ_has_derivations()) {
    scan_produced = 1;
    return scan_produced;
  }
  if (!has_derivation_state || previous_inputs.size() < n) zdaq_adjust_derivation_state();

  // Derived values build up in w in channel order. A channel that reads a lower one gets that
  // channel's derived value of this scan; one that reads a higher one gets its mapped value.
  std::vector<double> w(sample_values, sample_values + n);
  std::vector<uint8_t> marked(n, 0);
  KOF_Unsigned_Array *types = derivation->get_ZDAQ_derived_types();
  KOF_Unsigned_Array *sources = derivation->get_ZDAQ_channel_indices();
  KOF_Unsigned_Array *modes = derivation->get_ZDAQ_trigger_modes();
  KOF_Double_Array *lows = derivation->get_ZDAQ_low_trigger_values();
  KOF_Double_Array *highs = derivation->get_ZDAQ_high_trigger_values();
  KOF_Unsigned_Array *average_types = derivation->get_ZDAQ_average_types();
  KOF_Double_Array *constants = derivation->get_ZDAQ_constants_1();
  const double now = sample_time;
  bool any_marked = false;

  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t d = zdaq_source_at(types, i, 0u);
    uint32_t s = zdaq_source_at(sources, i, i);
    // A source channel outside the channels reads the channel itself.
    if (s >= n) s = i;
    const double v = w[s];
    const double p = outputs[i];
    uint32_t &c = update_counts[i];
    bool rising = false, falling = false;
    if (d >= ZDAQ_DERIVED_TRIGGERS) {
      const uint32_t mode = zdaq_source_at(modes, i, 0u);
      const double low = zdaq_source_at(lows, i, 0.0), high = zdaq_source_at(highs, i, 0.0);
      // The two levels form a hysteresis: firing disarms the trigger until the signal has fallen
      // to low again. With low 1 and high 3, the values 5, 0, 2, 3, 4 fire once, at 3. The falling
      // trigger below is the mirror image.
      if (mode == 1 || mode == 3) {
        if (rising_states[i] == ZDAQ_TRIGGER_ARMED && v >= high) {
          rising = true;
          rising_states[i] = ZDAQ_TRIGGER_DISARMED;
        } else if (rising_states[i] == ZDAQ_TRIGGER_DISARMED && v <= low) {
          rising_states[i] = ZDAQ_TRIGGER_ARMED;
        }
      }
      if (mode == 2 || mode == 3) {
        if (falling_states[i] == ZDAQ_TRIGGER_ARMED && v <= low) {
          falling = true;
          falling_states[i] = ZDAQ_TRIGGER_DISARMED;
        } else if (falling_states[i] == ZDAQ_TRIGGER_DISARMED && v >= high) {
          falling_states[i] = ZDAQ_TRIGGER_ARMED;
        }
      }
    }
    // HELD repeats the previous output. UNMARKED passes value on for this scan but does not store
    // it as output. COUNTED stores it, marks the channel as updated and may run it through an
    // average; COUNTED_PLAIN does the same without averaging.
    enum { HELD, UNMARKED, COUNTED, COUNTED_PLAIN } outcome = COUNTED;
    double value = v;
    uint32_t f = 0;
    switch (d) {
      case ZDAQ_DERIVED_NONE: outcome = UNMARKED; break;
      case ZDAQ_DERIVED_COPY: outcome = COUNTED_PLAIN; break;
      case ZDAQ_DERIVED_INTEGRAL:
        // The first scan sets the starting time and gives 0. After that the trapezoid rule
        // applies: a channel reading itself that goes from 2 to 4 in 0.5 s adds 1.5.
        if (c == 0) {
          update_times[i] = now;
          outputs[i] = 0;
          c = 1;
          value = 0;
          outcome = UNMARKED;
        } else {
          value = p + (v + previous_inputs[i]) * 0.5 * (now - update_times[i]);
        }
        break;
      case ZDAQ_DERIVED_SUM: case ZDAQ_DERIVED_DIFFERENCE: case ZDAQ_DERIVED_PRODUCT: case ZDAQ_DERIVED_QUOTIENT:
        // Combines the source with the channel just below, and does so when one of them was
        // updated in this scan. A source at or above this channel is not marked yet, so it cannot
        // set this off; channel 0 has no lower neighbour and holds.
        if (i > 0 && (marked[i - 1] || marked[s])) {
          const double other = w[i - 1];
          if (d == ZDAQ_DERIVED_SUM) value = v + other;
          else if (d == ZDAQ_DERIVED_DIFFERENCE) value = v - other;
          else if (d == ZDAQ_DERIVED_PRODUCT) value = v * other;
          else value = other != 0.0 ? v / other : 0.0;
        } else {
          outcome = HELD;
        }
        break;
      case ZDAQ_DERIVED_RISING_EVENT:
        if (rising) value = 1; else { value = 0; outcome = UNMARKED; }
        break;
      case ZDAQ_DERIVED_FALLING_EVENT:
        if (falling) value = 1; else { value = 0; outcome = UNMARKED; }
        break;
      case ZDAQ_DERIVED_BOTH_EVENTS:
        if (rising) value = 1; else if (falling) value = -1; else { value = 0; outcome = UNMARKED; }
        break;
      case ZDAQ_DERIVED_RISING_COUNTER:
        // Between events the count is held and the channel unmarked, so a counter alone produces a
        // row when it steps and not at each scan.
        if (rising) value = p + 1; else outcome = HELD;
        break;
      case ZDAQ_DERIVED_FALLING_COUNTER:
        if (falling) value = p + 1; else outcome = HELD;
        break;
      case ZDAQ_DERIVED_UP_DOWN_COUNTER:
        if (rising) value = p + 1; else if (falling) value = p - 1; else outcome = HELD;
        break;
      case ZDAQ_DERIVED_RISING_LATCH:
        // The first update puts out the latch's starting level, which is 1 for the falling latch
        // below and 0 for the other two.
        if (c == 0) value = 0; else if (rising) value = 1; else outcome = HELD;
        break;
      case ZDAQ_DERIVED_FALLING_LATCH:
        if (c == 0) value = 1; else if (falling) value = 0; else outcome = HELD;
        break;
      case ZDAQ_DERIVED_BOTH_LATCH:
        if (c == 0) value = 0; else if (rising) value = 1; else if (falling) value = 0; else outcome = HELD;
        break;
      case ZDAQ_DERIVED_RATE:
        // The first event only starts the timing, yet it sets the count to 1. f takes that extra
        // count off again when slots of the averaging window are worked out.
        f = 1;
        if (!rising) {
          outcome = HELD;
        } else if (c == 0) {
          update_times[i] = now;
          c = 1;
          value = 0;
          outcome = UNMARKED;
        } else {
          // The constant divided by the time between events: with 60 and events 0.5 s apart the
          // rate is 120.
          const double interval = now - update_times[i];
          // Two events at one time give no rate (nothing divides by zero).
          if (interval > 0.0) value = zdaq_source_at(constants, i, 0.0) / interval;
          else outcome = HELD;
        }
        break;
      default: break;
    }
    if (outcome == COUNTED || outcome == COUNTED_PLAIN) {
      ++c;
      const uint32_t a = zdaq_source_at(average_types, i, 0u);
      std::vector<ZDAQ_Average_Point> &window = average_windows[i];
      const uint32_t length = static_cast<uint32_t>(window.size());
      if (outcome == COUNTED && a != 0 && length != 0) {
        // Until the window has filled, values are collected from slot 1 on and the channel shows 0
        // unmarked. With length 4 and f = 0, the counts 1 to 3 fill slots 1 to 3.
        const uint32_t k = c;
        if (k < length + f) {
          window[k - f] = {now, value};
          value = 0;
          outcome = UNMARKED;
        } else if (a < ZDAQ_BLOCK_AVERAGE_BASE) {
          // A sliding average drops the oldest point and adds the newest, so it gives a result at
          // each counted value. At count 4 the shift moves slots 1 to 3 down to 0 to 2, and the
          // new value takes slot 3.
          std::move(window.begin() + 1, window.end(), window.begin());
          window[length - 1] = {now, value};
          if (a == 1) value = zdaq_source_window_mean(window);
          else value = zdaq_source_fit_result(a, window, value, p, previous_inputs[i], now - update_times[i]);
        } else {
          // A block average gives one result per window length and holds in between. With length
          // 4, counts 5 to 7 fill slots 1 to 3. Count 8 averages the slots as they stand, and its
          // own value then goes into slot 0 to open the next block.
          const uint32_t r = (k - f) % length;
          if (r != 0) {
            window[r] = {now, value};
            outcome = HELD;
          } else {
            const double newest = value;
            if (a == ZDAQ_BLOCK_AVERAGE_BASE + 1) value = zdaq_source_window_mean(window);
            else if (a - ZDAQ_BLOCK_AVERAGE_BASE >= 2)
              value = zdaq_source_fit_result(a - ZDAQ_BLOCK_AVERAGE_BASE, window, window[length - 1].value, p,
                                             previous_inputs[i], now - update_times[i]);
            else value = window[length - 1].value;
            window[0] = {now, newest};
          }
        }
      }
    }
    if (outcome == HELD) {
      // Held channels still write their old output to w, so higher channels and the row see a
      // value.
      value = p;
    } else if (outcome == COUNTED || outcome == COUNTED_PLAIN) {
      update_times[i] = now;
      outputs[i] = value;
      marked[i] = 1;
      any_marked = true;
    }
    w[i] = value;
  }
  // Must come before the derived values are copied over sample_values: the next scan's integrals
  // and fits need the mapped readings.
  std::copy(sample_values, sample_values + n, previous_inputs.begin());
  if (any_marked) std::copy(w.begin(), w.end(), sample_values);
  scan_produced = any_marked ? 1 : 0;
  return scan_produced;
}

// ---- printing

size_t ZDAQ_DAQ_Acquisition_Source::ZDAQ_format_scan(char *buffer) const {
  // The buffer must hold ZDAQ_PRINT_BUFFER_LENGTH bytes. Answers the number of bytes written, or 0
  // if no column is switched on; the text gets no terminating zero.
  if (!output) return 0;
  KOF_Unsigned_Array *states = output->get_ZDAQ_channel_stdout_states();
  const uint32_t limit = std::min({ZDAQ_CHANNEL_COUNT, channel_count, sample_value_count});
  bool any_channel = false;
  for (uint32_t i = 0; i < limit; ++i) any_channel = any_channel || zdaq_source_at(states, i, 0u) == 1;
  const bool index = output->get_ZDAQ_index_stdout_state() == 1;
  const bool time = output->get_ZDAQ_second_stdout_state() == 1;
  if (!index && !time && !any_channel) return 0;
  size_t used = 0;
  if (output->get_ZDAQ_stdout_format() == 0) {
    auto put = [&](const char *text) {
      const size_t length = std::strlen(text);
      // A field that does not fit together with its tab is left out whole, so no number is cut
      // short.
      if (used + length + 1 >= ZDAQ_PRINT_BUFFER_LENGTH) return;
      std::memcpy(buffer + used, text, length);
      used += length;
      buffer[used++] = '\t';
    };
    char number[40];
    if (index) {
      std::snprintf(number, sizeof number, "%u", sample_number);
      put(number);
    }
    if (time) {
      KOF_double_to_exact_text(number, sample_time);
      put(number);
    }
    for (uint32_t i = 0; i < limit; ++i) {
      if (zdaq_source_at(states, i, 0u) != 1) continue;
      KOF_double_to_exact_text(number, sample_values[i]);
      put(number);
    }
    // The tab after the last field becomes the line end, as in index, tab, time, tab, value,
    // newline.
    if (used) buffer[used - 1] = '\n';
    return used;
  }
  // Binary rows are the bare values in the machine's byte order, without separators or a line end:
  // two channels alone take 16 bytes. A reader has to know which columns are on.
  auto put_bytes = [&](const void *bytes, size_t length) {
    if (used + length > ZDAQ_PRINT_BUFFER_LENGTH) return;
    std::memcpy(buffer + used, bytes, length);
    used += length;
  };
  if (index) put_bytes(&sample_number, sizeof sample_number);
  if (time) put_bytes(&sample_time, sizeof sample_time);
  for (uint32_t i = 0; i < limit; ++i)
    if (zdaq_source_at(states, i, 0u) == 1) put_bytes(&sample_values[i], sizeof(double));
  return used;
}

void ZDAQ_DAQ_Acquisition_Source::ZDAQ_print_scan() {
  char buffer[ZDAQ_PRINT_BUFFER_LENGTH];
  const size_t length = ZDAQ_format_scan(buffer);
  if (!length) return;
  std::fwrite(buffer, 1, length, stdout);
  // Flushed after each scan, so that a program reading through a pipe gets it without waiting for
  // a full buffer.
  std::fflush(stdout);
}

void ZDAQ_DAQ_Acquisition_Source::ZDAQ_print_attributes_summary() {
  ZDAQ_DAQ_Generic_Device_Attributes *working = device ? device->get_ZDAQ_active_attributes() : nullptr;
  // Reports at level 3 or lower stay silent. The title goes into the pending message, which the
  // worker loop posts at its next flush.
  if (!working || working->get_ZDAQ_report_level() <= k_zdaq_source_summary_level) return;
  message->KOF_append_characters_length(k_zdaq_source_summary_title,
                                        static_cast<uint32_t>(std::strlen(k_zdaq_source_summary_title)));
  device->ZDAQ_print_attributes();
  message->KOF_append_characters_length("\n", 1);
}

extern "C" void ZDAQ_acquisition_source_class_setup(int32_t phase) {
  // The class record is asked for in phase 1; other phases do nothing.
  if (phase != 1) return;
  ZDAQ_DAQ_Acquisition_Source::KOF_class_record();
}
