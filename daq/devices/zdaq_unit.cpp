#include "daq/devices/zdaq_unit.h"

#include "daq/records/zdaq_device_configurations.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_keyed_coder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void zdaq_unit_abstract(const char *selector, const ZQ_Root *unit, KOF_C_String note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(KOF_selector_from_name(selector),
                                                                                 unit, note);
}

constexpr KOF_C_String zdaq_unit_text(const char *text) {
  return KOF_C_String{text, static_cast<uint32_t>(std::char_traits<char>::length(text))};
}

void zdaq_unit_copy_text(KOF_String *&slot, KOF_String *text) {
  if (!slot) slot = KOF_new_string("");
  if (!text) {
    slot->KOF_copy_characters_length("", 0);
    return;
  }
  if (text == slot) return;
  slot->KOF_copy_characters_length(text->characters, text->length);
}

}  // namespace

KOF_C_String ZDAQ_unit_error_text(uint32_t code) {
  switch (code) {
    case ZDAQ_UNIT_NO_ERROR: return zdaq_unit_text("ZQI-USB1: No error");
    case ZDAQ_UNIT_UNKNOWN_ERROR: return zdaq_unit_text("ZQI-USB1: Unknown error");
    case ZDAQ_UNIT_OPEN_HANDLE_ERROR: return zdaq_unit_text("ZQI-USB1: Open handle error");
    case ZDAQ_UNIT_READ_ERROR: return zdaq_unit_text("ZQI-USB1: Read error");
    case ZDAQ_UNIT_READ_TIMEOUT_ERROR: return zdaq_unit_text("ZQI-USB1: Read timeout error");
    case ZDAQ_UNIT_WRITE_ERROR: return zdaq_unit_text("ZQI-USB1: Write error");
    case ZDAQ_UNIT_TURBO_ERROR: return zdaq_unit_text("ZQI-USB1: Turbo error");
    case ZDAQ_UNIT_SEE_CONSOLE_ERROR: return zdaq_unit_text("ZQI-USB1: See system console for error message");
    default: return zdaq_unit_text("ZQI-USB1: Unknown error code");
  }
}

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Unit, ZQ_Root, {}, {})

ZDAQ_DAQ_Device_Configuration_Base *ZDAQ_DAQ_Unit::ZDAQ_new_configuration() {
  return ZDAQ_new_configuration_of_class(ZDAQ_DAQ_Device_Configuration::KOF_class_record());
}

ZDAQ_DAQ_Unit *ZDAQ_DAQ_Unit::KOF_init() {
  ZQ_Root::KOF_init();
  if (!unit_id) unit_id = KOF_new_string("");
  if (!firmware_version) firmware_version = KOF_new_string("");
  if (!product_name) product_name = KOF_new_string("");
  return this;
}

ZDAQ_DAQ_Unit *ZDAQ_DAQ_Unit::ZDAQ_init_with_service_index(ZQ_Root *owner, uint32_t index) {
  KOF_init();
  service = owner;
  unit_index = index;
  is_enabled = 1;
  error_code = 0;
  uses_read_thread = 1;
  serial_number = 0;
  scans_per_read = 1;
  user_count = 0;
  return this;
}

ZDAQ_DAQ_Unit::~ZDAQ_DAQ_Unit() {
  free(private_buffer);
  free(stream_samples);
  if (unit_configuration) unit_configuration->KOF_release();
  if (unit_id) unit_id->KOF_release();
  if (firmware_version) firmware_version->KOF_release();
  if (product_name) product_name->KOF_release();
}

void ZDAQ_DAQ_Unit::set_ZDAQ_unit_configuration(ZQ_Root *value) {
  if (value == unit_configuration) return;
  if (value) value->KOF_retain();
  if (unit_configuration) unit_configuration->KOF_release();
  unit_configuration = value;
}

void ZDAQ_DAQ_Unit::set_ZDAQ_unit_id(KOF_String *text) { zdaq_unit_copy_text(unit_id, text); }
void ZDAQ_DAQ_Unit::set_ZDAQ_firmware_version(KOF_String *text) { zdaq_unit_copy_text(firmware_version, text); }
void ZDAQ_DAQ_Unit::set_ZDAQ_product_name(KOF_String *text) { zdaq_unit_copy_text(product_name, text); }

void ZDAQ_DAQ_Unit::ZDAQ_attach_to_service(ZQ_Root *) {}

void ZDAQ_DAQ_Unit::ZDAQ_initialize() {
  zdaq_unit_abstract("ZDAQ_initialize", this, zdaq_unit_text("Generic unit initialize method needs to be overloaded."));
}

void ZDAQ_DAQ_Unit::ZDAQ_open() {
  zdaq_unit_abstract("ZDAQ_open", this, zdaq_unit_text("Generic unit open method needs to be overloaded."));
}

void ZDAQ_DAQ_Unit::ZDAQ_close() {
  zdaq_unit_abstract("ZDAQ_close", this, zdaq_unit_text("Generic unit close method needs to be overloaded."));
}

KOF_C_String ZDAQ_DAQ_Unit::get_ZDAQ_error_text() { return ZDAQ_unit_error_text(error_code); }

void ZDAQ_DAQ_Unit::ZDAQ_reset_communication() {
  zdaq_unit_abstract("ZDAQ_reset_communication", this, zdaq_unit_text("Need to overload for functionality.\n"));
}

void ZDAQ_DAQ_Unit::ZDAQ_send_write() {
  zdaq_unit_abstract("ZDAQ_send_write", this, zdaq_unit_text("Generic unit send write method needs to be overloaded."));
  error_code = ZDAQ_UNIT_WRITE_ERROR;
}

void ZDAQ_DAQ_Unit::ZDAQ_receive_read() {
  zdaq_unit_abstract("ZDAQ_receive_read", this,
                     zdaq_unit_text("Generic unit receive read method needs to be overloaded."));
  error_code = ZDAQ_UNIT_READ_ERROR;
}

void ZDAQ_DAQ_Unit::ZDAQ_stop_and_detach() {
  zdaq_unit_abstract("ZDAQ_stop_and_detach", this,
                     zdaq_unit_text("Generic unit stop and detach method needs to be overloaded."));
}

void ZDAQ_DAQ_Unit::ZDAQ_set_indicator(uint8_t) { zdaq_unit_abstract("ZDAQ_set_indicator:", this, ZDAQ_UNIT_GENERIC_NOTE); }

void ZDAQ_DAQ_Unit::ZDAQ_configure_with_attributes_device(ZQ_Root *, ZQ_Root *) {
  zdaq_unit_abstract("ZDAQ_configure_with_attributes:device:", this, ZDAQ_UNIT_GENERIC_NOTE);
}

void ZDAQ_DAQ_Unit::ZDAQ_perform_single_time_step_operations() {
  zdaq_unit_abstract("ZDAQ_perform_single_time_step_operations", this, ZDAQ_UNIT_GENERIC_NOTE);
}

// The base (and the units without a clock: serial, network client)
// refuse clocked input with an error code the device reports.
void ZDAQ_DAQ_Unit::ZDAQ_perform_configure_analog_input_stream() { error_code = ZDAQ_UNIT_NOT_CLOCKED_ERROR; }

void ZDAQ_DAQ_Unit::ZDAQ_perform_start_analog_input_stream() {
  error_code = ZDAQ_UNIT_NOT_CLOCKED_ERROR;
  fputs("This unit has no clocked input; clocked acquisition is refused.\n", stderr);
}

void ZDAQ_DAQ_Unit::ZDAQ_perform_read_analog_input_stream() {
  zdaq_unit_abstract("ZDAQ_perform_read_analog_input_stream", this, ZDAQ_UNIT_GENERIC_NOTE);
}

void ZDAQ_DAQ_Unit::ZDAQ_perform_stop_analog_input_stream() {
  zdaq_unit_abstract("ZDAQ_perform_stop_analog_input_stream", this, ZDAQ_UNIT_GENERIC_NOTE);
}

void ZDAQ_DAQ_Unit::ZDAQ_transfer_analog_input_stream() {
  if (!scan_buffer) return;
  double *out = scan_buffer->elements;
  const uint32_t room = scan_buffer->length;
  if (error_code != 0) {
    for (uint32_t i = 0; i < room; ++i) out[i] = 0.0;
    return;
  }
  if (room == 0 || stream_row_width == 0 || !stream_samples) return;
  uint32_t from = stream_offset;
  uint32_t written = 0;
  while (written < room && from < stream_sample_capacity) {
    for (uint32_t k = 0; k < stream_row_width && written < room && from < stream_sample_capacity; ++k)
      out[written++] = static_cast<double>(stream_samples[from++]);
    from += stream_skip;
  }
}

void ZDAQ_DAQ_Unit::ZDAQ_perform_feedback(double *) {
  zdaq_unit_abstract("ZDAQ_perform_feedback:", this, ZDAQ_UNIT_GENERIC_NOTE);
}

void ZDAQ_DAQ_Unit::ZDAQ_take_device_from_service(ZQ_Root *) {}
void ZDAQ_DAQ_Unit::ZDAQ_start_read_thread() {}
void ZDAQ_DAQ_Unit::ZDAQ_stop_read_thread() {}
uint32_t ZDAQ_DAQ_Unit::ZDAQ_is_device_service(uint64_t) { return 0; }
void ZDAQ_DAQ_Unit::ZDAQ_device_removed() { ZDAQ_forget_identity(); }
void ZDAQ_DAQ_Unit::ZDAQ_note_failure() {}

void ZDAQ_DAQ_Unit::ZDAQ_drop_user() {
  if (user_count > 0) --user_count;
}

void ZDAQ_DAQ_Unit::ZDAQ_forget_identity() {
  serial_number = 0;
  if (unit_id) unit_id->KOF_copy_characters_length("", 0);
}

void ZDAQ_DAQ_Unit::ZDAQ_reserve_stream_samples(uint32_t count) {
  if (count <= stream_sample_capacity) return;
  auto *grown = static_cast<float *>(calloc(count, sizeof(float)));
  if (!grown) return;
  if (stream_samples) memcpy(grown, stream_samples, stream_sample_capacity * sizeof(float));
  free(stream_samples);
  stream_samples = grown;
  stream_sample_capacity = count;
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Unit_Settings, ZQ_Root, {}, {})

KOF_String_List *ZDAQ_DAQ_Unit_Settings::get_KOF_key_table() {
  static KOF_String_List *keys = [] {
    KOF_C_String names[] = {{"settings_enabled", 16}};
    return KOF_string_list_from_records(names, 1);
  }();
  return keys;
}

ZDAQ_DAQ_Unit_Settings *ZDAQ_DAQ_Unit_Settings::KOF_init() {
  ZQ_Root::KOF_init();
  get_KOF_key_table();
  settings_enabled = 0;
  return this;
}

void ZDAQ_DAQ_Unit_Settings::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOF_String *const *keys = ZDAQ_DAQ_Unit_Settings::get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_bool_for_key_default(settings_enabled, keys[0], 0);
}

void ZDAQ_DAQ_Unit_Settings::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOF_String *const *keys = ZDAQ_DAQ_Unit_Settings::get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  settings_enabled = coder->KOF_decode_bool_for_key_status(settings_enabled, keys[0], &status);
}

void ZDAQ_unit_class_setup(int32_t mode) {
  if (mode != 1) return;
  ZDAQ_DAQ_Unit_Settings::get_KOF_key_table();
}
