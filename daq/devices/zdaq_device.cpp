/*
 * Drives acquisition devices through one interface: a base with settings, buffers and reporting, a
 * composite that merges its subdevices' readings, a signal generator and a device backed by a
 * hardware unit. Settings move in steps: HK_prepare_with_controller copies the caller's record to
 * the pending one, ZDAQ_update_local_parameters copies pending to active, and
 * ZDAQ_apply_parameters then fits the buffers to the active record. ZDAQ_acquire clears the error
 * code and leaves its readings in voltages, or in scan_buffer when the hardware clock is in use.
 * Failures stay in error_code, while text goes to the source's message, filtered by the report
 * level.
 */
#include "daq/devices/zdaq_device.h"

#include "daq/devices/zdaq_service.h"
#include "daq/devices/zdaq_unit.h"
#include "daq/records/zdaq_device_attributes.h"
#include "daq/records/zdaq_device_configurations.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/threads/kof_thread.h"
#include "toolkit/documents/kot_user_facility.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

double zdaq_device_system_now() {
  KOF_Time_Value now = KOF_current_time();
  return KOF_time_value_to_seconds(now.second, now.nanosecond);
}

// Null selects the system clock. It is atomic so that one thread can swap the clock while another
// reads the time.
std::atomic<ZDAQ_Clock_Function> zdaq_device_clock{nullptr};

KOF_C_String zdaq_device_text(const char *text) {
  return KOF_C_String{text, static_cast<uint32_t>(strlen(text))};
}

KOF_Double_Array *zdaq_device_zeros(uint32_t count) {
  auto *array = (new KOF_Double_Array)->KOF_init_with_length(count);
  for (uint32_t i = 0; i < count; ++i) array->elements[i] = 0.0;
  return array;
}

// Resizes the array object in place instead of replacing it, so a unit that was handed the same
// array goes on seeing it. The old readings are lost even when the length stays the same.
void zdaq_device_resize_zeroed(KOF_Double_Array *array, uint32_t count) {
  if (!array) return;
  if (array->length != count) array->KOF_resize_to_length(count);
  for (uint32_t i = 0; i < array->length; ++i) array->elements[i] = 0.0;
}

// A new record like the template (its class's ZDAQ_new_record_like:),
// then a copy of its values; nil when the class lacks the operation.
ZDAQ_DAQ_Generic_Device_Attributes *zdaq_device_record_copy(ZDAQ_DAQ_Generic_Device_Attributes *record) {
  if (!record) return nullptr;
  ZQ_Root *made = nullptr;
  ZQ_Root *argument = record;
  void *const args[] = {&argument};
  record->get_KOF_class()->KOF_perform_selector_with_arguments(KOF_selector_from_name("ZDAQ_new_record_like:"), "@@",
                                                               args, &made);
  // The caller owns the returned copy. An object of the wrong class is released here, because
  // nobody else would take over that reference.
  auto *copy = dynamic_cast<ZDAQ_DAQ_Generic_Device_Attributes *>(made);
  if (!copy) {
    if (made) made->KOF_release();
    return nullptr;
  }
  copy->ZDAQ_copy_from(record);
  return copy;
}

// NaN counts as set, while both 0.0 and -0.0 count as not set.
bool zdaq_device_is_set(double value) { return value != 0.0 || std::isnan(value); }

std::string zdaq_device_number_text(uint32_t value) { return std::to_string(value); }

}  // namespace

// Returns the clock that was installed before, so a caller can put it back afterwards; passing
// null goes back to the system clock.
ZDAQ_Clock_Function ZDAQ_set_device_clock(ZDAQ_Clock_Function clock) { return zdaq_device_clock.exchange(clock); }

double ZDAQ_device_now() {
  // The pointer is loaded once, so a swap between the test and the call cannot turn it into null.
  ZDAQ_Clock_Function clock = zdaq_device_clock.load();
  return clock ? clock() : zdaq_device_system_now();
}

// Maps a gain index to its factor: index 3 gives 5 and index 7 gives 20. An index of 8 or more
// gives 0, which is not a gain in the table.
uint32_t ZDAQ_gain_of_index(uint32_t index) {
  static constexpr uint32_t gains[] = {1, 2, 4, 5, 8, 10, 16, 20};
  return index < 8 ? gains[index] : 0;
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Device, ZQ_Root, {}, {})

ZDAQ_DAQ_Device *ZDAQ_DAQ_Device::ZDAQ_init_with_source_attributes(ZQ_Root *new_source, ZQ_Root *record) {
  ZQ_Root::KOF_init();
  // The source and the record are kept without being retained, so both have to outlive the device.
  // Either becomes null when the object passed is of another class.
  source = dynamic_cast<HK_Data_Source *>(new_source);
  attributes = dynamic_cast<ZDAQ_DAQ_Generic_Device_Attributes *>(record);
  uint32_t inputs = attributes ? attributes->get_ZDAQ_number_of_active_analog_inputs() : 0;
  uint32_t length = attributes ? attributes->get_ZDAQ_segment_length() : 0;
  if (!voltages) voltages = zdaq_device_zeros(inputs);
  // Room for one segment, stored scan after scan: 4 inputs with a segment length of 100 make 400
  // values. Without a record both counts are 0 and the arrays start empty.
  if (!scan_buffer) scan_buffer = zdaq_device_zeros(inputs * length);
  state = 0;
  error_code = 0;
  if (attributes) {
    // The device keeps two private copies: the pending one takes new settings from the caller's
    // record, the active one is what the methods below work from. Changes to the caller's record
    // thus have no effect until they have passed through both.
    if (!pending_attributes) pending_attributes = zdaq_device_record_copy(attributes);
    if (!active_attributes) active_attributes = zdaq_device_record_copy(attributes);
  }
  return this;
}

ZDAQ_DAQ_Device::~ZDAQ_DAQ_Device() {
  if (voltages) voltages->KOF_release();
  if (scan_buffer) scan_buffer->KOF_release();
  if (pending_attributes) pending_attributes->KOF_release();
  if (active_attributes) active_attributes->KOF_release();
  if (service_enumerator) service_enumerator->KOF_release();
}

void ZDAQ_DAQ_Device::set_ZDAQ_source(ZQ_Root *value) { source = dynamic_cast<HK_Data_Source *>(value); }

// The device holds one reference to the array. Setting the same array again returns early and
// leaves the count alone; the new one is retained before the old one is released.
void ZDAQ_DAQ_Device::set_ZDAQ_voltages(KOF_Double_Array *value) {
  if (value == voltages) return;
  if (value) value->KOF_retain();
  if (voltages) voltages->KOF_release();
  voltages = value;
}

void ZDAQ_DAQ_Device::set_ZDAQ_scan_buffer(KOF_Double_Array *value) {
  if (value == scan_buffer) return;
  if (value) value->KOF_retain();
  if (scan_buffer) scan_buffer->KOF_release();
  scan_buffer = value;
}

void ZDAQ_DAQ_Device::set_ZDAQ_active_attributes(ZDAQ_DAQ_Generic_Device_Attributes *value) {
  if (value == active_attributes) return;
  if (value) value->KOF_retain();
  if (active_attributes) active_attributes->KOF_release();
  active_attributes = value;
}

void ZDAQ_DAQ_Device::set_ZDAQ_service_enumerator(ZDAQ_DAQ_Service_Enumerator *value) {
  if (value == service_enumerator) return;
  if (value) value->KOF_retain();
  if (service_enumerator) service_enumerator->KOF_release();
  service_enumerator = value;
}

// The number shown in messages starts at 1: device index 0 is reported as device 1, and so is a
// device without an active record.
uint32_t ZDAQ_DAQ_Device::ZDAQ_device_number() const {
  return (active_attributes ? active_attributes->get_ZDAQ_device_index() : 0) + 1;
}

// Higher levels report more: errors from 1, warnings from 2, a unit's firmware version from 3 and
// plain messages from 4. Without an active record the level is 0 and these reports are dropped.
uint32_t ZDAQ_DAQ_Device::ZDAQ_message_level() const {
  return active_attributes ? active_attributes->get_ZDAQ_report_level() : 0;
}

uint32_t ZDAQ_DAQ_Device::ZDAQ_analog_input_count() const {
  return active_attributes ? active_attributes->get_ZDAQ_number_of_active_analog_inputs() : 0;
}

// Adds to the source's message and does not replace it. Without a source the text is dropped
// silently.
void ZDAQ_DAQ_Device::ZDAQ_append_message_text(const char *text) {
  if (!source || !text) return;
  KOF_Widestring *message = source->get_HK_message();
  if (message) message->KOF_append_characters_length(text, static_cast<uint32_t>(strlen(text)));
}

void ZDAQ_DAQ_Device::ZDAQ_zero_voltages() {
  if (!voltages) return;
  for (uint32_t i = 0; i < voltages->length; ++i) voltages->elements[i] = 0.0;
}

// Builds one complete line, for example "Device 1 Warning: " followed by the text and a line
// break. The text is taken by its length, so it needs no terminating zero.
void ZDAQ_DAQ_Device::zdaq_report_line(const char *prefix, const char *kind, KOF_C_String text) {
  std::string line = prefix + zdaq_device_number_text(ZDAQ_device_number()) + kind;
  line.append(text.char_c_array ? text.char_c_array : "", text.length);
  line += "\n";
  ZDAQ_append_message_text(line.c_str());
}

void ZDAQ_DAQ_Device::ZDAQ_report_error(KOF_C_String text) {
  if (ZDAQ_message_level() >= 1) zdaq_report_line("Device ", " Error: ", text);
}

void ZDAQ_DAQ_Device::ZDAQ_report_warning(KOF_C_String text) {
  if (ZDAQ_message_level() >= 2) zdaq_report_line("Device ", " Warning: ", text);
}

void ZDAQ_DAQ_Device::ZDAQ_report_message(KOF_C_String text) {
  if (ZDAQ_message_level() >= 4) zdaq_report_line("Device ", " Message: ", text);
}

void ZDAQ_DAQ_Device::ZDAQ_print_attributes() {
  // state is 1 only after a successful initialisation, so an active device that has not been
  // initialised is listed as having an error.
  if (ZDAQ_message_level() < 4 || !active_attributes) return;
  const std::string device = "Device " + zdaq_device_number_text(ZDAQ_device_number());
  std::string text;
  if (active_attributes->get_ZDAQ_is_active()) {
    text += device + (state == 1 ? " Attribute: This device is functioning properly.\n"
                                 : " Attribute: This device has an error and is not in use.\n");
    text += device + " Attribute: This device is active.\n";
  } else {
    text += device + " Attribute: This device is not active.\n\n";
  }
  text += device + " Attribute: Number of analog inputs: " + zdaq_device_number_text(ZDAQ_analog_input_count()) + "\n";
  text += device + " Attribute: Number of digital outputs: " +
          zdaq_device_number_text(active_attributes->get_ZDAQ_number_of_digital_outputs()) + "\n";
  ZDAQ_append_message_text(text.c_str());
}

void ZDAQ_DAQ_Device::ZDAQ_pause() { KOF_sleep_for_time(0, 1000000); }

// The base leaves state alone; each derived device decides in its own version whether it is ready.
// Overrides call this first because it clears the error code that their later steps may set.
void ZDAQ_DAQ_Device::ZDAQ_initialize() {
  error_code = 0;
  ZDAQ_zero_voltages();
  ZDAQ_report_message(zdaq_device_text("Initializing."));
}

void ZDAQ_DAQ_Device::ZDAQ_reset() {
  error_code = 0;
  ZDAQ_zero_voltages();
  ZDAQ_report_message(zdaq_device_text("Reset."));
}

void ZDAQ_DAQ_Device::ZDAQ_stop_and_detach() {
  error_code = 0;
  ZDAQ_report_message(zdaq_device_text("Stop And Detach."));
}

void ZDAQ_DAQ_Device::ZDAQ_update_local_parameters() {
  // Reported before the copy, so the old report level decides whether this line appears.
  ZDAQ_report_message(zdaq_device_text("Updating local input parameters."));
  error_code = 0;
  // From here on the methods see the new settings, but the buffers still have their old size until
  // they are resized to match.
  if (active_attributes && pending_attributes) active_attributes->ZDAQ_copy_from(pending_attributes);
}

void ZDAQ_DAQ_Device::ZDAQ_apply_parameters() {
  uint32_t count = ZDAQ_analog_input_count();
  // With an unchanged count the last readings stay in place; they are zeroed only when the number
  // of inputs changes.
  if (!voltages || voltages->length == count) return;
  zdaq_device_resize_zeroed(voltages, count);
  ZDAQ_report_message(zdaq_device_text("Modified number of analog input voltages."));
}

void ZDAQ_DAQ_Device::ZDAQ_acquire() {
  error_code = 0;
  ZDAQ_zero_voltages();
}

// Looks up the service enumerator once, by selector on the controller's user facility, and keeps
// it for later calls. The settings are staged even when the lookup fails; only a device that needs
// a unit depends on the enumerator.
void ZDAQ_DAQ_Device::HK_prepare_with_controller(ZQ_Root *controller) {
  if (!service_enumerator) {
    auto *data_controller = dynamic_cast<HK_Data_Controller *>(controller);
    ZQ_Root *facility = data_controller ? static_cast<ZQ_Root *>(data_controller->get_HK_user_facility()) : nullptr;
    ZQ_Root *answer = nullptr;
    ZQ_Selector selector = KOF_selector_from_name("ZDAQ_service_enumerator");
    if (facility && facility->KOF_responds_to_selector(selector))
      facility->KOF_perform_selector_with_arguments(selector, "@", nullptr, &answer);
    set_ZDAQ_service_enumerator(dynamic_cast<ZDAQ_DAQ_Service_Enumerator *>(answer));
    if (!service_enumerator) fputs("FIX: There is no hook to the service enumerator.\n", stderr);
  }
  // Only the pending copy changes here. A running device keeps its active settings until
  // ZDAQ_update_local_parameters is called.
  if (pending_attributes && attributes) pending_attributes->ZDAQ_copy_from(attributes);
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Meta_Device, ZDAQ_DAQ_Device, {}, {})

ZDAQ_DAQ_Meta_Device *ZDAQ_DAQ_Meta_Device::ZDAQ_init_with_source_attributes(ZQ_Root *new_source, ZQ_Root *record) {
  ZDAQ_DAQ_Device::ZDAQ_init_with_source_attributes(new_source, record);
  // The list and the modes are parallel: entry i of subdevice_modes describes subdevice i. The
  // modes stay empty until ZDAQ_apply_parameters fills them, and ZDAQ_acquire skips an index that
  // has no mode yet.
  if (!subdevices) {
    subdevices = (new KOF_Object_Array)->KOF_init_with_capacity(4);
    subdevices->set_KOF_ownership_mode(0);
  }
  if (!subdevice_modes) subdevice_modes = (new KOF_Unsigned_Array)->KOF_init_with_capacity(4);
  auto *meta = dynamic_cast<ZDAQ_DAQ_Meta_Device_Attributes *>(record);
  KOF_Object_Array *records = meta ? meta->get_ZDAQ_sub_devices() : nullptr;
  for (uint32_t i = 0; records && i < records->length; ++i) {
    auto *sub_record = dynamic_cast<ZDAQ_DAQ_Device_Attribute_Preferences *>(records->elements[i]);
    if (!sub_record) continue;
    if (ZQ_Root *made = sub_record->ZDAQ_device_for_source(new_source)) {
      // Everything that walks the list casts its elements to devices without checking, so an
      // object of another class must not get in; it is released instead.
      if (dynamic_cast<ZDAQ_DAQ_Device *>(made))
        subdevices->KOF_object_array_append_element(made);
      else
        made->KOF_release();
    }
  }
  return this;
}

ZDAQ_DAQ_Meta_Device::~ZDAQ_DAQ_Meta_Device() {
  if (subdevices) {
    // The mode has to be changed before the release, since the list may be gone afterwards. The
    // setter below does the same for the list it replaces.
    subdevices->set_KOF_ownership_mode(2);
    subdevices->KOF_release();
  }
  if (subdevice_modes) subdevice_modes->KOF_release();
}

void ZDAQ_DAQ_Meta_Device::set_ZDAQ_subdevices(KOF_Object_Array *value) {
  if (value == subdevices) return;
  if (value) value->KOF_retain();
  if (subdevices) {
    subdevices->set_KOF_ownership_mode(2);
    subdevices->KOF_release();
  }
  subdevices = value;
}

namespace {
// Calls f with each subdevice and its position in the full list, so skipped devices do not shift
// the index. With enabled_only, a subdevice without an active record counts as disabled. A null
// list is treated as empty.
template <class F>
void zdaq_meta_each(KOF_Object_Array *list, bool enabled_only, F &&f) {
  for (uint32_t i = 0; list && i < list->length; ++i) {
    auto *device = static_cast<ZDAQ_DAQ_Device *>(list->elements[i]);
    if (enabled_only && !(device->get_ZDAQ_active_attributes() && device->get_ZDAQ_active_attributes()->get_ZDAQ_is_active()))
      continue;
    f(i, device);
  }
}
}  // namespace

void ZDAQ_DAQ_Meta_Device::ZDAQ_print_attributes() {
  ZDAQ_DAQ_Device::ZDAQ_print_attributes();
  if (ZDAQ_message_level() < 4) return;
  std::string text = "Meta Device " + zdaq_device_number_text(ZDAQ_device_number()) + " Subdevice Attributes:\n";
  ZDAQ_append_message_text(text.c_str());
  zdaq_meta_each(subdevices, true, [](uint32_t, ZDAQ_DAQ_Device *d) { d->ZDAQ_print_attributes(); });
}

void ZDAQ_DAQ_Meta_Device::ZDAQ_initialize() {
  ZDAQ_DAQ_Device::ZDAQ_initialize();
  // One working subdevice is enough to make the composite usable: with two enabled subdevices of
  // which one fails, state still becomes 1. The failed one is left out by its mode.
  state = 0;
  zdaq_meta_each(subdevices, true, [this](uint32_t, ZDAQ_DAQ_Device *d) {
    d->ZDAQ_initialize();
    if (d->get_ZDAQ_state() == 1) state = 1;
  });
  // Has to come after the subdevices are initialised, because the modes depend on their state and
  // the segment length on the size of their buffers.
  ZDAQ_apply_parameters();
}

void ZDAQ_DAQ_Meta_Device::ZDAQ_reset() {
  ZDAQ_DAQ_Device::ZDAQ_reset();
  zdaq_meta_each(subdevices, true, [](uint32_t, ZDAQ_DAQ_Device *d) { d->ZDAQ_reset(); });
}

void ZDAQ_DAQ_Meta_Device::ZDAQ_stop_and_detach() {
  ZDAQ_DAQ_Device::ZDAQ_stop_and_detach();
  zdaq_meta_each(subdevices, true, [](uint32_t, ZDAQ_DAQ_Device *d) { d->ZDAQ_stop_and_detach(); });
}

void ZDAQ_DAQ_Meta_Device::ZDAQ_update_local_parameters() {
  ZDAQ_DAQ_Device::ZDAQ_update_local_parameters();
  // Disabled subdevices are included, since the record copied here may be the one that enables
  // them.
  zdaq_meta_each(subdevices, false, [](uint32_t, ZDAQ_DAQ_Device *d) { d->ZDAQ_update_local_parameters(); });
}

void ZDAQ_DAQ_Meta_Device::ZDAQ_apply_parameters() {
  // The subdevices go first: the totals and the segment length below are worked out from their
  // counts and their resized buffers.
  zdaq_meta_each(subdevices, false, [](uint32_t, ZDAQ_DAQ_Device *d) { d->ZDAQ_apply_parameters(); });
  const uint32_t count = subdevices ? subdevices->length : 0;
  subdevice_modes->KOF_resize_to_length(count);
  if (!active_attributes) return;
  // Starts from the composite's own setting and can only be switched off below. The result is
  // written to the active record, so the next copy from the pending record brings the requested
  // setting back and the check starts afresh.
  uint8_t clocked = active_attributes->get_ZDAQ_does_use_hardware_clock();
  uint32_t total = 0;
  int64_t reference_length = -1;
  KOF_Time_Value reference_interval = {0, 0};
  ZDAQ_DAQ_Device *reference = nullptr;
  bool length_reported = false;
  bool interval_reported = false;
  for (uint32_t i = 0; i < count; ++i) {
    auto *device = static_cast<ZDAQ_DAQ_Device *>(subdevices->elements[i]);
    ZDAQ_DAQ_Generic_Device_Attributes *copy = device->get_ZDAQ_active_attributes();
    // Mode 0 means the subdevice is not read, 1 that it is read without the hardware clock, and 2
    // that it is read with it. Only an active subdevice whose state is 1 gets a mode other than 0.
    uint32_t mode = 0;
    if (copy && copy->get_ZDAQ_is_active() && device->get_ZDAQ_state() == 1) {
      mode = 1;
      if (copy->get_ZDAQ_does_use_hardware_clock()) {
        const int64_t length = copy->get_ZDAQ_segment_length();
        const KOF_Time_Value interval = copy->get_ZDAQ_clock_interval();
        // The first working clocked subdevice sets the segment length and interval that the others
        // must match. For lengths 100, 100 and 50 the third one causes the error and turns clocked
        // merging off for the whole composite.
        if (!reference) {
          reference = device;
          reference_length = length;
          reference_interval = interval;
        } else {
          if (length != reference_length) {
            // Reported once per application of the parameters.
            if (!length_reported) ZDAQ_report_error(zdaq_device_text("Heterogeneous scan length not permitted."));
            length_reported = true;
            clocked = 0;
          }
          if (!KOF_time_values_equal(interval.second, interval.nanosecond, reference_interval.second,
                                     reference_interval.nanosecond)) {
            if (!interval_reported) ZDAQ_report_error(zdaq_device_text("Heterogeneous time interval not permitted."));
            interval_reported = true;
            clocked = 0;
          }
        }
        mode = 2;
      }
    }
    subdevice_modes->elements[i] = mode;
    // Counts the inputs of subdevices that are not read as well. ZDAQ_acquire advances its column
    // in the same way, so a channel keeps its place when a subdevice fails.
    total += device->ZDAQ_analog_input_count();
  }
  active_attributes->set_ZDAQ_does_use_hardware_clock(clocked);
  active_attributes->set_ZDAQ_number_of_active_analog_inputs(total);
  if (!reference) {
    active_attributes->set_ZDAQ_segment_length(0);
  } else {
    // The number of scans is taken from the reference's real buffer, not from its record, because
    // a unit device may shorten its buffer by the scans per read. A buffer of 200 values with 4
    // inputs gives 50 scans; no inputs gives 0 and avoids dividing by zero.
    const uint32_t inputs = reference->ZDAQ_analog_input_count();
    const uint32_t buffered = reference->get_ZDAQ_scan_buffer() ? reference->get_ZDAQ_scan_buffer()->length : 0;
    active_attributes->set_ZDAQ_segment_length(inputs ? buffered / inputs : 0);
    active_attributes->set_ZDAQ_clock_interval(reference_interval);
  }
  zdaq_device_resize_zeroed(voltages, total);
  // Each scan holds one value for every input of every subdevice: subdevices with 2 and 3 inputs
  // and 50 scans need 5 * 50 = 250 values.
  if (clocked) zdaq_device_resize_zeroed(scan_buffer, total * active_attributes->get_ZDAQ_segment_length());
  // The composite reports at the highest level among its enabled subdevices, or at 0 when none is
  // enabled.
  uint32_t level = 0;
  zdaq_meta_each(subdevices, true, [&level](uint32_t, ZDAQ_DAQ_Device *d) {
    if (d->ZDAQ_message_level() > level) level = d->ZDAQ_message_level();
  });
  active_attributes->set_ZDAQ_report_level(level);
}

void ZDAQ_DAQ_Meta_Device::ZDAQ_acquire() {
  error_code = 0;
  const uint32_t count = subdevices ? subdevices->length : 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (i < subdevice_modes->length && subdevice_modes->elements[i] != 0)
      static_cast<ZDAQ_DAQ_Device *>(subdevices->elements[i])->ZDAQ_acquire();
  }
  if (!active_attributes) return;
  if (!active_attributes->get_ZDAQ_does_use_hardware_clock()) {
    // Without a common clock the current readings are strung together in list order. A subdevice
    // that was not read still adds its array, so the channels after it do not move.
    voltages->KOF_resize_to_length(0);
    for (uint32_t i = 0; i < count; ++i) {
      KOF_Double_Array *part = static_cast<ZDAQ_DAQ_Device *>(subdevices->elements[i])->get_ZDAQ_voltages();
      if (part) voltages->KOF_double_array_append_array(part);
    }
    return;
  }
  // Number of values in one merged scan, which is the distance between the same channel in two
  // successive scans.
  const uint32_t stride = active_attributes->get_ZDAQ_number_of_active_analog_inputs();
  uint32_t column = 0;
  for (uint32_t i = 0; i < count; ++i) {
    auto *device = static_cast<ZDAQ_DAQ_Device *>(subdevices->elements[i]);
    const uint32_t k = device->ZDAQ_analog_input_count();
    KOF_Double_Array *part = device->get_ZDAQ_scan_buffer();
    const uint32_t e = part ? part->length : 0;
    // Skips a subdevice without inputs, which would divide by zero, and one whose buffer does not
    // hold a full scan.
    if (k > 0 && e >= k) {
      const uint32_t scans = std::max(1u, e / k);
      // Only clocked subdevices have a segment to copy. The columns of the others are filled with
      // zeros, so old values do not remain in the merged buffer.
      const bool copies = i < subdevice_modes->length && subdevice_modes->elements[i] == 2;
      for (uint32_t s = 0; s < scans; ++s) {
        for (uint32_t c = 0; c < k; ++c) {
          // Interleaves the subdevices scan by scan. With a stride of 5, a second subdevice
          // starting at column 2 puts channel 1 of scan 3 at 3 * 5 + 2 + 1 = 18. The product is
          // formed in 64 bits so that it cannot wrap before the bound is checked.
          const uint64_t at = static_cast<uint64_t>(s) * stride + column + c;
          if (at >= scan_buffer->length) break;
          scan_buffer->elements[at] = copies ? part->elements[s * k + c] : 0.0;
        }
      }
    }
    // Advances even when nothing was copied, so the next subdevice keeps its own columns.
    column += k;
  }
}

void ZDAQ_DAQ_Meta_Device::HK_prepare_with_controller(ZQ_Root *controller) {
  ZDAQ_DAQ_Device::HK_prepare_with_controller(controller);
  zdaq_meta_each(subdevices, false, [this, controller](uint32_t, ZDAQ_DAQ_Device *d) {
    // A subdevice without an enumerator gets the composite's, so it does not have to look it up
    // again. If the composite has none either, this changes nothing and the subdevice tries the
    // controller itself.
    if (!d->get_ZDAQ_service_enumerator()) d->set_ZDAQ_service_enumerator(service_enumerator);
    d->HK_prepare_with_controller(controller);
  });
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Device_R, ZDAQ_DAQ_Device, {}, {})

ZDAQ_DAQ_Device_R *ZDAQ_DAQ_Device_R::ZDAQ_init_with_source_attributes(ZQ_Root *new_source, ZQ_Root *record) {
  ZDAQ_DAQ_Device::ZDAQ_init_with_source_attributes(new_source, record);
  scan_count = 0;
  start_time = ZDAQ_device_now();
  return this;
}

void ZDAQ_DAQ_Device_R::ZDAQ_initialize() {
  ZDAQ_DAQ_Device::ZDAQ_initialize();
  // Signal time counts from here, so the generated signals start again at time 0. The device needs
  // no hardware and is therefore ready at once.
  start_time = ZDAQ_device_now();
  state = 1;
}

void ZDAQ_DAQ_Device_R::ZDAQ_reset() {
  ZDAQ_DAQ_Device::ZDAQ_reset();
  start_time = ZDAQ_device_now();
}

void ZDAQ_DAQ_Device_R::ZDAQ_stop_and_detach() { ZDAQ_DAQ_Device::ZDAQ_stop_and_detach(); }

void ZDAQ_DAQ_Device_R::ZDAQ_acquire() {
  error_code = 0;
  auto *generator = dynamic_cast<ZDAQ_DAQ_Signal_Generator_Attributes *>(active_attributes);
  // With another kind of record nothing is generated: the voltages stay as they are, the scan is
  // not counted and the error code remains 0.
  if (!generator || !voltages) return;
  // The time is read once, so all channels of a scan belong to the same instant.
  const double t = ZDAQ_device_now() - start_time;
  for (uint32_t i = 0; i < voltages->length; ++i) {
    // A random number is drawn only when a noise amplitude is set; otherwise 0 is passed on.
    const uint32_t r = zdaq_device_is_set(generator->get_ZDAQ_noise_amplitude()) ? static_cast<uint32_t>(random()) : 0;
    voltages->elements[i] = generator->ZDAQ_signal_value_for_channel_at_random(i, t, r);
  }
  ++scan_count;
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Unit_Device, ZDAQ_DAQ_Device, {}, {})

ZDAQ_DAQ_Unit_Device *ZDAQ_DAQ_Unit_Device::ZDAQ_init_with_source_attributes(ZQ_Root *new_source, ZQ_Root *record) {
  ZDAQ_DAQ_Device::ZDAQ_init_with_source_attributes(new_source, record);
  // A placeholder until something is written. Whether a value has been written is told by
  // outputs_written, not by this number.
  last_outputs[0] = last_outputs[1] = -1.0;
  outputs_written = 0;
  channel_list_seen = 0;
  segment_input_running = 0;
  needs_restart = 1;
  channels_changed = 1;
  if (!channel_list) channel_list = (new KOF_Unsigned_Array)->KOF_init_with_capacity(0);
  return this;
}

ZDAQ_DAQ_Unit_Device::~ZDAQ_DAQ_Unit_Device() {
  // Must run before the base destructor releases the voltages and the scan buffer, because the
  // unit may still point to them.
  zdaq_drop_unit();
  if (channel_list) channel_list->KOF_release();
}

void ZDAQ_DAQ_Unit_Device::zdaq_drop_unit() {
  if (!unit) return;
  // The arrays are taken back only if the unit still uses this device's own. If the unit has been
  // given others in the meantime, they stay in place.
  if (unit->get_ZDAQ_voltages() == voltages) unit->set_ZDAQ_voltages(nullptr);
  if (unit->get_ZDAQ_scan_buffer() == scan_buffer) unit->set_ZDAQ_scan_buffer(nullptr);
  unit->KOF_release();
  unit = nullptr;
}

// The configuration is looked up in the active record on each call, so it follows every settings
// update. It is null when the record is not a unit device's, which callers have to handle.
ZDAQ_DAQ_Device_Configuration *ZDAQ_DAQ_Unit_Device::ZDAQ_current_configuration() const {
  auto *record = dynamic_cast<ZDAQ_DAQ_Unit_Device_Attributes *>(active_attributes);
  return record ? record->get_ZDAQ_selected_configuration() : nullptr;
}

void ZDAQ_DAQ_Unit_Device::ZDAQ_report_error(KOF_C_String text) {
  if (ZDAQ_message_level() < 1) return;
  std::string line = "Unit Device " + zdaq_device_number_text(ZDAQ_device_number());
  // When the unit has an error of its own, its text follows the caller's and gives the cause.
  // Callers therefore report before another unit operation can change that code.
  if (unit && unit->get_ZDAQ_error_code() != 0) {
    KOF_C_String detail = unit->get_ZDAQ_error_text();
    line += "Error: ";
    line.append(text.char_c_array ? text.char_c_array : "", text.length);
    line += ": ";
    line.append(detail.char_c_array ? detail.char_c_array : "", detail.length);
  } else {
    line += " Error: ";
    line.append(text.char_c_array ? text.char_c_array : "", text.length);
  }
  line += "\n";
  ZDAQ_append_message_text(line.c_str());
  if (source) source->set_HK_message_kind(2);
}

void ZDAQ_DAQ_Unit_Device::ZDAQ_report_warning(KOF_C_String text) {
  if (ZDAQ_message_level() >= 2) zdaq_report_line("Unit Device ", " Warning: ", text);
}

void ZDAQ_DAQ_Unit_Device::ZDAQ_report_message(KOF_C_String text) {
  if (ZDAQ_message_level() >= 4) zdaq_report_line("Unit Device ", " Message: ", text);
}

void ZDAQ_DAQ_Unit_Device::ZDAQ_print_attributes() {
  ZDAQ_DAQ_Device::ZDAQ_print_attributes();
  if (ZDAQ_message_level() < 4) return;
  const std::string device = "Device " + zdaq_device_number_text(ZDAQ_device_number());
  std::string text;
  if (needs_restart) text += device + " Attribute: Needs to restart clocked acquisition.\n";
  text += device + "Attribute: Gains:";
  ZDAQ_DAQ_Device_Configuration *configuration = ZDAQ_current_configuration();
  KOF_Unsigned_Array *gains = configuration ? configuration->get_ZDAQ_analog_input_gains() : nullptr;
  for (uint32_t i = 0; gains && i < gains->length; ++i) {
    const uint32_t index = gains->elements[i];
    if (index <= 7)
      text += " " + zdaq_device_number_text(ZDAQ_gain_of_index(index));
    else
      text += " Invalid Index (" + zdaq_device_number_text(index) + ")";
  }
  text += ".\n";
  ZDAQ_append_message_text(text.c_str());
}

void ZDAQ_DAQ_Unit_Device::zdaq_resize_scan_buffer() {
  ZDAQ_DAQ_Device_Configuration *configuration = ZDAQ_current_configuration();
  if (!configuration || !scan_buffer) return;
  // Zero scans per read, or no unit, counts as one. With 4 inputs, a segment length of 100 and 2
  // scans per read the buffer gets 4 * (100 / 2) = 200 values. The unit has to be configured
  // first.
  const uint32_t per_read = unit && unit->get_ZDAQ_scans_per_read() ? unit->get_ZDAQ_scans_per_read() : 1;
  zdaq_device_resize_zeroed(scan_buffer,
                            configuration->get_ZDAQ_number_of_active_analog_inputs() *
                                (configuration->get_ZDAQ_segment_length() / per_read));
}

// Replaces the current unit with the one named in the configuration. Any earlier unit is dropped
// even when the search fails, so afterwards unit is either the selected one or null.
void ZDAQ_DAQ_Unit_Device::ZDAQ_find_unit() {
  ZDAQ_DAQ_Device_Configuration *configuration = ZDAQ_current_configuration();
  KOF_String *id = configuration ? configuration->get_ZDAQ_unit_name() : nullptr;
  ZDAQ_DAQ_Unit *found = (service_enumerator && id) ? service_enumerator->ZDAQ_unit_with_id(id) : nullptr;
  zdaq_drop_unit();
  if (!found) {
    // No unit: the error code stays non-zero so the run is not started on
    // a device without hardware.
    error_code = ZDAQ_UNIT_OPEN_HANDLE_ERROR;
    std::string text = "Selected Unit device with unit id: ";
    if (id) text.append(id->characters, id->length);
    text += " not found.";
    ZDAQ_report_error(KOF_C_String{text.c_str(), static_cast<uint32_t>(text.size())});
    return;
  }
  // This reference belongs to the device and is given up in zdaq_drop_unit.
  found->KOF_retain();
  unit = found;
  // The unit works on the device's own arrays, so its readings need no copying here. The arrays
  // are handed over before the unit is initialised.
  unit->set_ZDAQ_voltages(voltages);
  unit->set_ZDAQ_scan_buffer(scan_buffer);
  unit->ZDAQ_initialize();
  ZDAQ_report_message(zdaq_device_text("Found desired Unit DAQ Device"));
  if (ZDAQ_message_level() >= 3) {
    KOF_String *version = unit->get_ZDAQ_firmware_version();
    if (!version || version->length == 0) {
      // The firmware step failed: a non-zero error, so the failure is not
      // taken for success.
      error_code = ZDAQ_UNIT_UNKNOWN_ERROR;
      ZDAQ_report_error(zdaq_device_text("Error getting firmware version"));
    }
    std::string text = "Unit Device " + zdaq_device_number_text(ZDAQ_device_number()) + " firmware version: ";
    if (version) text.append(version->characters, version->length);
    text += ", unit id: ";
    // The id cannot be null here, since without one no unit would have been found.
    text.append(id->characters, id->length);
    text += ".\n";
    ZDAQ_append_message_text(text.c_str());
  }
}

void ZDAQ_DAQ_Unit_Device::ZDAQ_initialize() {
  ZDAQ_DAQ_Device::ZDAQ_initialize();
  last_outputs[0] = last_outputs[1] = -1.0;
  outputs_written = 0;
  channel_list_seen = 0;
  needs_restart = 1;
  ZDAQ_DAQ_Device_Configuration *configuration = ZDAQ_current_configuration();
  channels_changed = configuration ? configuration->get_ZDAQ_does_update_digital_output() : 0;
  // Searches for the unit on every initialisation, after the base has cleared the error code, so
  // an error set by the search survives to the checks below.
  ZDAQ_find_unit();
  if (!unit) {
    state = 0;
    return;
  }
  if (error_code == 0) {
    unit->ZDAQ_configure_with_attributes_device(configuration, this);
    zdaq_resize_scan_buffer();
    // A clocked device starts streaming right away; any other one only has its indicator switched
    // on and is read step by step in ZDAQ_acquire.
    if (configuration && configuration->get_ZDAQ_does_use_hardware_clock()) {
      ZDAQ_start_segment_input();
    } else {
      unit->ZDAQ_set_indicator(1);
      if (unit->get_ZDAQ_error_code() != 0) {
        error_code = unit->get_ZDAQ_error_code();
        ZDAQ_report_error(zdaq_device_text("Turning Indicator On"));
      }
    }
  }
  // An error in any step above, from the search to the start of the stream, keeps the device out
  // of use; a composite then gives it mode 0.
  state = error_code == 0 ? 1 : 0;
}

void ZDAQ_DAQ_Unit_Device::ZDAQ_start_segment_input() {
  ZDAQ_report_message(zdaq_device_text("Starting Segment Analog Input"));
  if (!unit) return;
  unit->ZDAQ_perform_start_analog_input_stream();
  const uint32_t failure = unit->get_ZDAQ_error_code();
  if (failure != 0) {
    error_code = failure;
    ZDAQ_report_error(zdaq_device_text("Error Starting Read Clock"));
  }
  // After a failed start the stream counts as not running, so the next clocked ZDAQ_acquire tries
  // to start it again.
  segment_input_running = failure == 0;
  needs_restart = failure != 0;
}

void ZDAQ_DAQ_Unit_Device::ZDAQ_stop_segment_input() {
  ZDAQ_report_message(zdaq_device_text("Stopping Segment Analog Input"));
  if (unit) {
    unit->ZDAQ_perform_stop_analog_input_stream();
    if (unit->get_ZDAQ_error_code() != 0) {
      error_code = unit->get_ZDAQ_error_code();
      ZDAQ_report_error(zdaq_device_text("Error Clearing Continuous Read"));
    }
  }
  // Cleared even when stopping failed, so the same stream is not stopped twice and a clocked
  // acquisition can start a new one.
  segment_input_running = 0;
}

void ZDAQ_DAQ_Unit_Device::ZDAQ_reset() {
  ZDAQ_DAQ_Device::ZDAQ_reset();
  // The running stream is stopped before the unit is set up again, and started afresh at the end
  // if the hardware clock is in use.
  if (segment_input_running) ZDAQ_stop_segment_input();
  if (unit) {
    unit->ZDAQ_set_indicator(1);
    if (unit->get_ZDAQ_error_code() != 0) {
      error_code = unit->get_ZDAQ_error_code();
      ZDAQ_report_error(zdaq_device_text("Turning Indicator On"));
    }
  }
  last_outputs[0] = last_outputs[1] = -1.0;
  outputs_written = 0;
  channel_list_seen = 0;
  needs_restart = 1;
  ZDAQ_DAQ_Device_Configuration *configuration = ZDAQ_current_configuration();
  channels_changed = configuration ? configuration->get_ZDAQ_does_update_digital_output() : 0;
  if (configuration && configuration->get_ZDAQ_does_use_hardware_clock()) ZDAQ_start_segment_input();
}

void ZDAQ_DAQ_Unit_Device::ZDAQ_stop_and_detach() {
  ZDAQ_DAQ_Device::ZDAQ_stop_and_detach();
  ZDAQ_report_message(zdaq_device_text("Stopping Acquisition"));
  if (unit) {
    // The stream is stopped first, while the unit is still attached, then the indicator is
    // switched off and the unit detached. ZDAQ_initialize has to find a unit again before the next
    // acquisition; until then ZDAQ_acquire only sets an error.
    if (segment_input_running) ZDAQ_stop_segment_input();
    unit->ZDAQ_set_indicator(0);
    if (unit->get_ZDAQ_error_code() != 0) {
      error_code = unit->get_ZDAQ_error_code();
      // The line the indicator's failure has always printed, on and off.
      ZDAQ_report_error(zdaq_device_text("Turning Indicator On"));
    }
    unit->ZDAQ_stop_and_detach();
    // Once the unit has no users left, its array pointers are cleared whoever set them. With users
    // remaining, zdaq_drop_unit clears only those that belong to this device.
    if (unit->get_ZDAQ_user_count() == 0) {
      unit->set_ZDAQ_voltages(nullptr);
      unit->set_ZDAQ_scan_buffer(nullptr);
    }
    zdaq_drop_unit();
  }
  last_outputs[0] = last_outputs[1] = -1.0;
  outputs_written = 0;
  channel_list_seen = 0;
  needs_restart = 1;
}

void ZDAQ_DAQ_Unit_Device::ZDAQ_update_local_parameters() {
  KOF_Unsigned_Array *previous = active_attributes ? active_attributes->get_ZDAQ_digital_output_values() : nullptr;
  // The old output values have to be saved before the base overwrites the active record; otherwise
  // the comparison below would find no difference.
  if (previous) channel_list->KOF_unsigned_array_copy_from(previous);
  ZDAQ_DAQ_Device::ZDAQ_update_local_parameters();
  ZDAQ_DAQ_Device_Configuration *configuration = ZDAQ_current_configuration();
  channels_changed = configuration ? configuration->get_ZDAQ_does_update_digital_output() : 0;
  const uint32_t count = configuration ? configuration->get_ZDAQ_number_of_active_analog_inputs() : 0;
  if (voltages && count != voltages->length) {
    zdaq_device_resize_zeroed(voltages, count);
    // Sized here for the full segment. ZDAQ_apply_parameters corrects it afterwards for the unit's
    // scans per read, if there is a unit.
    zdaq_device_resize_zeroed(scan_buffer, count * (configuration ? configuration->get_ZDAQ_segment_length() : 0));
  }
  // Every settings update makes the next clocked acquisition stop and restart the stream, so that
  // it runs with the new settings.
  needs_restart = 1;
  if (channels_changed) {
    // The first update after an initialisation or reset always counts as a change. Later ones
    // count only when the values differ: going from {1, 0} to {1, 0} gives 0, to {1, 1} gives 1.
    if (!channel_list_seen) {
      channel_list_seen = 1;
    } else {
      KOF_Unsigned_Array *now = configuration ? configuration->get_ZDAQ_digital_output_values() : nullptr;
      // Lengths are compared first so that memcmp stays inside both arrays; two empty lists are
      // equal without looking at their elements.
      bool same = now && now->length == channel_list->length &&
                  (now->length == 0 || memcmp(now->elements, channel_list->elements, now->length * sizeof(uint32_t)) == 0);
      channels_changed = same ? 0 : 1;
    }
  }
}

void ZDAQ_DAQ_Unit_Device::ZDAQ_apply_parameters() {
  // Does not call the base version: the voltages were already resized in
  // ZDAQ_update_local_parameters, which has to run first. Without a unit there is nothing to
  // configure.
  if (!unit) return;
  unit->ZDAQ_configure_with_attributes_device(ZDAQ_current_configuration(), this);
  zdaq_resize_scan_buffer();
}

void ZDAQ_DAQ_Unit_Device::zdaq_write_outputs() {
  ZDAQ_DAQ_Device_Configuration *configuration = ZDAQ_current_configuration();
  if (!configuration || !unit) return;
  // Starts from the values written last, so an entry the threshold step leaves untouched repeats
  // its earlier value.
  double outputs[2] = {last_outputs[0], last_outputs[1]};
  const uint32_t mode = configuration->get_ZDAQ_feedback_type();
  // Type 1 derives the outputs from the voltages just read, so this must run after a successful
  // reading. Type 2 uses the two configured low voltages as fixed outputs, and other types write
  // nothing.
  if (mode == 1) {
    uint8_t driven[2] = {0, 0};
    const uint32_t n = configuration->ZDAQ_threshold_outputs_count_into_driven_limit(
        voltages->elements, voltages->length, outputs, driven, 2);
    if (n == 0) return;
  } else if (mode == 2) {
    KOF_Double_Array *low = configuration->get_ZDAQ_analog_output_low_voltages();
    if (!low || low->length < 2) return;
    outputs[0] = low->elements[0];
    outputs[1] = low->elements[1];
  } else {
    return;
  }
  // Unchanged values are not sent again: with 0 and 5 written last, another 0 and 5 ends here. The
  // first write after an initialisation or reset always goes through.
  if (outputs_written && outputs[0] == last_outputs[0] && outputs[1] == last_outputs[1]) return;
  ZDAQ_report_message(zdaq_device_text("Setting New Analog Output Values"));
  unit->ZDAQ_perform_feedback(outputs);
  if (unit->get_ZDAQ_error_code() != 0) {
    error_code = unit->get_ZDAQ_error_code();
    ZDAQ_report_error(zdaq_device_text("Error Writing Voltages"));
    return;
  }
  // Remembered only after a successful write, so values that failed are tried again on the next
  // pass.
  last_outputs[0] = outputs[0];
  last_outputs[1] = outputs[1];
  outputs_written = 1;
}

void ZDAQ_DAQ_Unit_Device::ZDAQ_acquire() {
  error_code = 0;
  ZDAQ_DAQ_Device_Configuration *configuration = ZDAQ_current_configuration();
  if (!unit || !configuration) {
    error_code = ZDAQ_UNIT_OPEN_HANDLE_ERROR;
    return;
  }
  if (configuration->get_ZDAQ_does_use_hardware_clock()) {
    // Brings the stream into line with the settings before reading. A pending restart stops it
    // here and the next line starts it again; if the clock has been turned off, the stream is
    // stopped and the pass goes on with a single reading.
    if (needs_restart && segment_input_running) ZDAQ_stop_segment_input();
    if (!segment_input_running) ZDAQ_start_segment_input();
  } else if (segment_input_running) {
    ZDAQ_stop_segment_input();
  }
  // A failed stop or start ends the pass without a reading. The error code is cleared at the start
  // of the next pass, which then tries again.
  if (error_code != 0) return;
  if (segment_input_running) {
    unit->ZDAQ_perform_read_analog_input_stream();
    if (unit->get_ZDAQ_error_code() != 0) {
      error_code = unit->get_ZDAQ_error_code();
      ZDAQ_report_error(zdaq_device_text("Error Reading Voltage Segments"));
      // Zeroes the buffer at its present length, so the segment of an earlier pass is not taken
      // for new data.
      zdaq_device_resize_zeroed(scan_buffer, scan_buffer->length);
      return;
    }
    if (unit->get_ZDAQ_overvoltage())
      ZDAQ_report_warning(zdaq_device_text("An overvoltage has been detected on one of the analog input channels."));
    // An overvoltage only warns; the segment is still handed on. The transfer follows a successful
    // read only.
    unit->ZDAQ_transfer_analog_input_stream();
    return;
  }
  unit->ZDAQ_perform_single_time_step_operations();
  if (unit->get_ZDAQ_error_code() != 0) {
    error_code = unit->get_ZDAQ_error_code();
    ZDAQ_report_error(zdaq_device_text("Error Reading Voltages"));
    ZDAQ_zero_voltages();
    return;
  }
  if (unit->get_ZDAQ_overvoltage())
    ZDAQ_report_warning(zdaq_device_text("An overvoltage has been detected on one of the analog input channels."));
  // Outputs are driven only on this path, after a good single reading; a clocked pass returns
  // before it.
  zdaq_write_outputs();
}

void ZDAQ_device_class_setup(int32_t) {}
