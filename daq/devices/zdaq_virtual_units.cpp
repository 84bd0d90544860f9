/*
 * Two services and their units supply readings without hardware. Starting a service adds its fixed
 * set of units and gives each an identity. From then on, each time step of a unit fills the
 * inherited `voltages` array in place, either through blocking web fetches or by computing a
 * signal from the time elapsed since `start_time`. Both kinds of unit depend on the configuration
 * made at initialisation, and a step without one of the right class leaves `voltages` untouched.
 * The read-thread and stream hooks do nothing, while write and read requests only set an error
 * code.
 */
#include "daq/devices/zdaq_virtual_units.h"

#include "daq/devices/zdaq_device.h"
#include "daq/records/zdaq_device_configurations.h"
#include "daq/records/zdaq_serial_configurations.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "platform/web/zqp_http_client.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Shared by all URL units and read when a request is built, so a change applies from the next
// fetch and not to one under way. Atomic, so it can be set while another thread is fetching.
std::atomic<double> zdaq_url_fetch_timeout{10.0};

bool zdaq_url_is_web_address(const KOF_String *url) {
  if (!url) return false;
  std::string text(url->characters, url->length);
  // The cast to unsigned char matters because tolower is undefined for negative values, which
  // bytes above 127 can be where char is signed.
  for (char &c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

}  // namespace

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQ_DAQ_URL_Service, ZDAQ_DAQ_Service, {}, {})

ZDAQ_DAQ_Service *ZDAQ_DAQ_URL_Service::ZDAQ_new_service() {
  return ZDAQ_new_started_service(ZDAQ_DAQ_URL_Service::KOF_class_record(), "Error Enumerating URL Device.\n");
}

// The flag is set before any unit is made, so a repeated call adds nothing, even if some units
// failed. A failure sets the error code but does not end the loop, and the later units keep their
// own numbers: if index 1 fails, index 2 still becomes "URL Unit 3".
void ZDAQ_DAQ_URL_Service::ZDAQ_start_service() {
  if (is_started) return;
  is_started = 1;
  for (uint32_t i = 0; i < 4; ++i) {
    ZDAQ_DAQ_Unit *unit = ZDAQ_new_unit_with_index(i);
    if (!unit) {
      error_code = 1;
      continue;
    }
    const std::string id = "URL Unit " + std::to_string(i + 1);
    ZDAQ_set_unit_identity(unit, id.c_str(), "URL");
  }
}

ZDAQ_DAQ_Unit *ZDAQ_DAQ_URL_Service::ZDAQ_new_unit_with_index(uint32_t index) {
  return ZDAQ_service_add_unit_of_class(this, ZDAQ_DAQ_URL_Unit::KOF_class_record(), index);
}

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Simulation_Service, ZDAQ_DAQ_Service, {}, {})

ZDAQ_DAQ_Service *ZDAQ_DAQ_Simulation_Service::ZDAQ_new_service() {
  return ZDAQ_new_started_service(ZDAQ_DAQ_Simulation_Service::KOF_class_record(),
                                  "Error Enumerating Simulation Device.\n");
}

// Follows the same once-only and carry-on-after-failure rules as the URL service.
void ZDAQ_DAQ_Simulation_Service::ZDAQ_start_service() {
  if (is_started) return;
  is_started = 1;
  for (uint32_t i = 0; i < 2; ++i) {
    ZDAQ_DAQ_Unit *unit = ZDAQ_new_unit_with_index(i);
    if (!unit) {
      error_code = 1;
      continue;
    }
    const std::string id = "Simulation Unit " + std::to_string(i + 1);
    ZDAQ_set_unit_identity(unit, id.c_str(), "Simulation");
  }
}

ZDAQ_DAQ_Unit *ZDAQ_DAQ_Simulation_Service::ZDAQ_new_unit_with_index(uint32_t index) {
  return ZDAQ_service_add_unit_of_class(this, ZDAQ_DAQ_Unit_V::KOF_class_record(), index);
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQ_DAQ_URL_Unit, ZDAQ_DAQ_Unit, {}, {})

ZDAQ_DAQ_Device_Configuration_Base *ZDAQ_DAQ_URL_Unit::ZDAQ_new_configuration() {
  return ZDAQ_new_configuration_of_class(ZDAQ_DAQ_URL_Configuration::KOF_class_record());
}

double ZDAQ_DAQ_URL_Unit::get_ZDAQ_fetch_timeout_seconds() { return zdaq_url_fetch_timeout.load(); }
void ZDAQ_DAQ_URL_Unit::set_ZDAQ_fetch_timeout_seconds(double seconds) {
  // Zero, negative and NaN values all fail the comparison and fall back to 10 seconds; 0.5 is
  // kept.
  zdaq_url_fetch_timeout.store(seconds > 0 ? seconds : 10.0);
}

// Parsing stops at the first character that cannot continue the number: "3.5 V" gives 3.5, "V 3.5"
// gives 0. A result of 0 therefore does not tell a real zero from unusable text.
double ZDAQ_DAQ_URL_Unit::ZDAQ_value_from_text(const char *text) {
  double value = 0;
  if (!text || sscanf(text, "%lf", &value) != 1) return 0;
  return value;
}

ZDAQ_DAQ_URL_Unit *ZDAQ_DAQ_URL_Unit::ZDAQ_init_with_service_index(ZQ_Root *owner, uint32_t index) {
  ZDAQ_DAQ_Unit::ZDAQ_init_with_service_index(owner, index);
  if (!unit_configuration) unit_configuration = ZDAQ_new_configuration();
  return this;
}

// Null both when there is no configuration and when it is of another class, so callers must check
// the result.
ZDAQ_DAQ_URL_Configuration *ZDAQ_DAQ_URL_Unit::get_ZDAQ_url_configuration() const {
  return dynamic_cast<ZDAQ_DAQ_URL_Configuration *>(unit_configuration);
}

void ZDAQ_DAQ_URL_Unit::ZDAQ_take_device_from_service(ZQ_Root *) {}
void ZDAQ_DAQ_URL_Unit::ZDAQ_attach_to_service(ZQ_Root *) {}
void ZDAQ_DAQ_URL_Unit::ZDAQ_start_read_thread() {}
void ZDAQ_DAQ_URL_Unit::ZDAQ_note_failure() {}
void ZDAQ_DAQ_URL_Unit::ZDAQ_set_indicator(uint8_t) {}
void ZDAQ_DAQ_URL_Unit::ZDAQ_initialize() { ++user_count; }
void ZDAQ_DAQ_URL_Unit::ZDAQ_open() {
  error_code = 0;
  ZDAQ_initialize();
}

// Copies into the unit's own configuration instead of keeping the object passed in; the device
// argument is ignored.
void ZDAQ_DAQ_URL_Unit::ZDAQ_configure_with_attributes_device(ZQ_Root *configuration, ZQ_Root *) {
  if (auto *own = get_ZDAQ_url_configuration()) own->ZDAQ_copy_configuration_from(configuration);
}

// Blocks the calling thread until the request ends. `contents` is emptied first, so a failed fetch
// cannot leave the previous channel's text behind.
uint8_t ZDAQ_DAQ_URL_Unit::ZDAQ_fetch_url_into(KOF_String *url, KOF_String *contents) {
  if (!contents) return 0;
  contents->KOF_copy_characters_length("", 0);
  // Must come before the request is filled in, as it also stops a null `url` from being
  // dereferenced there.
  if (!zdaq_url_is_web_address(url)) return 0;
  ZQP_Http_Request request;
  request.url.assign(url->characters, url->length);
  request.timeout_seconds = get_ZDAQ_fetch_timeout_seconds();
  request.maximum_reply_bytes = 1u << 20;
  std::shared_ptr<ZQP_Http_Task> task = ZQP_Http_Task::start(request);
  if (!task) return 0;
  task->join();
  if (task->state() != ZQP_HTTP_FINISHED) return 0;
  const long status = task->status_code();
  // Any 2xx status counts as success, even with an empty body, which is why the caller also checks
  // the length.
  if (status < 200 || status > 299) return 0;
  const std::string body = task->take_body();
  contents->KOF_copy_characters_length(body.data(), static_cast<uint32_t>(body.size()));
  return 1;
}

// Channels are fetched one after another, so four enabled channels at the default time-out can
// hold a pass for about 40 seconds.
void ZDAQ_DAQ_URL_Unit::ZDAQ_perform_single_time_step_operations() {
  ZDAQ_DAQ_URL_Configuration *own = get_ZDAQ_url_configuration();
  if (!voltages || voltages->length == 0 || !own) return;
  KOF_String_List *urls = own->get_ZDAQ_channel_value_urls();
  KOF_Unsigned_Array *states = own->get_ZDAQ_analog_input_channel_states();
  uint32_t count = voltages->length;
  // With 8 voltages and 4 configured inputs only the first 4 are written; the rest keep their
  // earlier values.
  if (own->get_ZDAQ_number_of_analog_inputs() < count) count = own->get_ZDAQ_number_of_analog_inputs();
  // One string serves all channels, since each fetch empties it first; it is released after the
  // loop.
  KOF_String *contents = KOF_new_string("");
  for (uint32_t i = 0; i < count; ++i) {
    double value = 0;
    const bool enabled = states && i < states->length && states->elements[i] != 0;
    // The order of the tests keeps disabled channels, and those without an address, from causing
    // any network traffic. They are written as 0.
    if (enabled && urls && i < urls->length && ZDAQ_fetch_url_into(urls->elements[i], contents) &&
        contents->length > 0) {
      value = ZDAQ_value_from_text(contents->KOF_c_text());
    }
    voltages->elements[i] = value;
  }
  contents->KOF_release();
}

void ZDAQ_DAQ_URL_Unit::ZDAQ_perform_configure_analog_input_stream() {}
void ZDAQ_DAQ_URL_Unit::ZDAQ_perform_start_analog_input_stream() { ZDAQ_perform_configure_analog_input_stream(); }
void ZDAQ_DAQ_URL_Unit::ZDAQ_perform_read_analog_input_stream() {}
void ZDAQ_DAQ_URL_Unit::ZDAQ_perform_stop_analog_input_stream() {}
void ZDAQ_DAQ_URL_Unit::ZDAQ_stop_and_detach() { ZDAQ_drop_user(); }
// Unlike ZDAQ_stop_and_detach, closing also clears the unit's identity.
void ZDAQ_DAQ_URL_Unit::ZDAQ_close() {
  ZDAQ_drop_user();
  ZDAQ_forget_identity();
}
void ZDAQ_DAQ_URL_Unit::ZDAQ_device_removed() { ZDAQ_forget_identity(); }
void ZDAQ_DAQ_URL_Unit::ZDAQ_reset_communication() { error_code = 0; }
void ZDAQ_DAQ_URL_Unit::ZDAQ_send_write() { error_code = ZDAQ_UNIT_WRITE_ERROR; }
void ZDAQ_DAQ_URL_Unit::ZDAQ_receive_read() { error_code = ZDAQ_UNIT_READ_ERROR; }

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Unit_V, ZDAQ_DAQ_Unit, {}, {})

ZDAQ_DAQ_Device_Configuration_Base *ZDAQ_DAQ_Unit_V::ZDAQ_new_configuration() {
  return ZDAQ_new_configuration_of_class(ZDAQ_DAQ_Simulation_Configuration::KOF_class_record());
}

ZDAQ_DAQ_Unit_V *ZDAQ_DAQ_Unit_V::ZDAQ_init_with_service_index(ZQ_Root *owner, uint32_t index) {
  ZDAQ_DAQ_Unit::ZDAQ_init_with_service_index(owner, index);
  scan_count = 0;
  start_time = ZDAQ_device_now();
  if (!unit_configuration) unit_configuration = ZDAQ_new_configuration();
  return this;
}

ZDAQ_DAQ_Simulation_Configuration *ZDAQ_DAQ_Unit_V::get_ZDAQ_simulation_configuration() const {
  return dynamic_cast<ZDAQ_DAQ_Simulation_Configuration *>(unit_configuration);
}

void ZDAQ_DAQ_Unit_V::ZDAQ_take_device_from_service(ZQ_Root *) { start_time = ZDAQ_device_now(); }
void ZDAQ_DAQ_Unit_V::ZDAQ_attach_to_service(ZQ_Root *) { start_time = ZDAQ_device_now(); }
void ZDAQ_DAQ_Unit_V::ZDAQ_start_read_thread() {}
void ZDAQ_DAQ_Unit_V::ZDAQ_note_failure() {}
void ZDAQ_DAQ_Unit_V::ZDAQ_set_indicator(uint8_t) {}
// Restarts the signal's clock on each call, so a further user opening the unit takes the time back
// to zero for those already using it.
void ZDAQ_DAQ_Unit_V::ZDAQ_initialize() {
  start_time = ZDAQ_device_now();
  ++user_count;
}
void ZDAQ_DAQ_Unit_V::ZDAQ_open() {
  error_code = 0;
  ZDAQ_initialize();
}

void ZDAQ_DAQ_Unit_V::ZDAQ_configure_with_attributes_device(ZQ_Root *configuration, ZQ_Root *) {
  if (auto *own = get_ZDAQ_simulation_configuration()) own->ZDAQ_copy_configuration_from(configuration);
}

// Fills the whole `voltages` array, without looking at channel states or the configured number of
// inputs.
void ZDAQ_DAQ_Unit_V::ZDAQ_perform_single_time_step_operations() {
  ZDAQ_DAQ_Simulation_Configuration *own = get_ZDAQ_simulation_configuration();
  if (!voltages || !own) return;
  // Taken once per pass, so all channels are computed for the same instant.
  const double t = ZDAQ_device_now() - start_time;
  // The second comparison is true only for NaN, which thus counts as noisy. With an amplitude of
  // 0, random() is not called and its process-wide sequence does not advance.
  const bool noisy = own->signal.noise_amplitude != 0.0 || own->signal.noise_amplitude != own->signal.noise_amplitude;
  for (uint32_t i = 0; i < voltages->length; ++i) {
    const uint32_t r = noisy ? static_cast<uint32_t>(random()) : 0;
    voltages->elements[i] = ZDAQ_signal_value(own->signal, i, t, 1.0, 1.0, r);
  }
  // Counts completed passes only; a pass that returned early is not included.
  ++scan_count;
}

void ZDAQ_DAQ_Unit_V::ZDAQ_perform_configure_analog_input_stream() {}
void ZDAQ_DAQ_Unit_V::ZDAQ_perform_start_analog_input_stream() { ZDAQ_perform_configure_analog_input_stream(); }
void ZDAQ_DAQ_Unit_V::ZDAQ_perform_read_analog_input_stream() {}
void ZDAQ_DAQ_Unit_V::ZDAQ_perform_stop_analog_input_stream() {}
void ZDAQ_DAQ_Unit_V::ZDAQ_stop_and_detach() { ZDAQ_drop_user(); }
void ZDAQ_DAQ_Unit_V::ZDAQ_close() {
  ZDAQ_drop_user();
  ZDAQ_forget_identity();
}
void ZDAQ_DAQ_Unit_V::ZDAQ_device_removed() { ZDAQ_forget_identity(); }
void ZDAQ_DAQ_Unit_V::ZDAQ_reset_communication() { error_code = 0; }
// The error stays set until ZDAQ_reset_communication or ZDAQ_open clears it.
void ZDAQ_DAQ_Unit_V::ZDAQ_send_write() { error_code = ZDAQ_UNIT_WRITE_ERROR; }
void ZDAQ_DAQ_Unit_V::ZDAQ_receive_read() { error_code = ZDAQ_UNIT_READ_ERROR; }

void ZDAQ_virtual_units_class_setup(int32_t) {}
