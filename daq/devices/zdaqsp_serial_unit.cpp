/*
 * Polls instruments over serial ports by writing text and scanning numbers out of the replies.
 * ZDAQ_initialize must have opened the port before a time step can do any work; the first step
 * then sets the line up and sends the start instructions. Two fields carry the state between
 * calls: file_descriptor, where -1 means closed, and attributes_set, which is cleared whenever the
 * port is opened or closed. Readings end up in the voltages array, and a failure in any channel
 * zeroes that array, closes the port and leaves the unit in error until it is initialized again.
 */
#include "daq/devices/zdaqsp_serial_unit.h"

#include "daq/records/zdaq_serial_configurations.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/threads/kof_thread.h"
#include "platform/serial/zqp_serial.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Fills a string slot the unit owns, creating the string at first use, so after any call the slot
// is non-null. Null text makes it empty. The test for the same object keeps a string from being
// copied onto itself.
void zdaqsp_copy_text(KOF_String *&slot, KOF_String *text) {
  if (!slot) slot = KOF_new_string("");
  if (text == slot) return;
  if (text)
    slot->KOF_copy_characters_length(text->characters, text->length);
  else
    slot->KOF_copy_characters_length("", 0);
}

void zdaqsp_sleep_a_millisecond() { KOF_sleep_for_time(0, 1000000); }

// Writes the whole text, since write may accept only part of it: if 4 of 10 bytes go out, the next
// call starts at offset 4 with 6 left. A busy port or an interrupting signal leads to a retry
// after a millisecond. Other errors return false with errno still set, which the callers print.
bool zdaqsp_write_text(int fd, const KOF_String *text) {
  uint32_t sent = 0;
  while (sent < text->length) {
    ssize_t n = write(fd, text->characters + sent, text->length - sent);
    if (n < 0) {
      if (errno == EAGAIN || errno == EINTR) {
        zdaqsp_sleep_a_millisecond();
        continue;
      }
      return false;
    }
    sent += static_cast<uint32_t>(n);
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQSP_Service, ZDAQ_DAQ_Service, {}, {})

ZDAQ_DAQ_Service *ZDAQSP_Service::ZDAQ_new_service() {
  return ZDAQ_new_started_service(ZDAQSP_Service::KOF_class_record(), "Error Enumerating Serial Device.\n");
}

void ZDAQSP_Service::ZDAQ_start_service() {
  if (is_started) return;
  // Set before the ports are listed, so a second call returns at once and makes no duplicate
  // units.
  is_started = 1;
  const std::vector<ZQP_Serial_Port> ports = ZQP_list_serial_ports();
  for (uint32_t i = 0; i < ports.size(); ++i) {
    auto *unit = dynamic_cast<ZDAQSP_Unit *>(ZDAQ_new_unit_with_index(i));
    if (!unit) {
      // A port whose unit could not be made is recorded as an error and skipped; later ports still
      // get their own list position as index.
      error_code = 1;
      continue;
    }
    const ZQP_Serial_Port &port = ports[i];
    ZDAQ_set_unit_identity(unit, port.name.c_str(), port.product_name.c_str());
    unit->set_ZDAQ_product_id(port.product_id);
    unit->set_ZDAQ_vendor_id(port.vendor_id);
    // One path serves all three device strings. Each setter fills the unit's own string object, so
    // this one is released afterwards.
    KOF_String *path = KOF_new_string(port.device_path);
    unit->set_ZDAQSP_tty_device_string(path);
    unit->set_ZDAQSP_dialin_device_string(path);
    unit->set_ZDAQSP_callout_device_string(path);
    path->KOF_release();
  }
}

ZDAQ_DAQ_Unit *ZDAQSP_Service::ZDAQ_new_unit_with_index(uint32_t index) {
  return ZDAQ_service_add_unit_of_class(this, ZDAQSP_Unit::KOF_class_record(), index);
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQSP_Unit, ZDAQ_DAQ_Unit, {}, {})

ZDAQ_DAQ_Device_Configuration_Base *ZDAQSP_Unit::ZDAQ_new_configuration() {
  return ZDAQ_new_configuration_of_class(ZDAQ_DAQ_Serial_Configuration::KOF_class_record());
}

// The format is checked before sscanf sees it, because one pointer is passed: a second conversion,
// or one of another type, would write through memory not meant for it. The value is left untouched
// when the result is 0.
uint8_t ZDAQSP_Unit::ZDAQSP_scan_value_with_format(const char *text, const char *format, double *value) {
  if (!text || !format || !value) return 0;
  if (!ZDAQ_is_valid_serial_response_format(format, static_cast<uint32_t>(strlen(format)))) return 0;
  // The one conversion's letter decides the type scanned into.
  char kind = 0;
  for (const char *p = format; *p; ++p) {
    if (*p != '%') continue;
    // A doubled percent sign stands for a literal one and takes no value, so both characters are
    // skipped.
    if (p[1] == '%') {
      ++p;
      continue;
    }
    const char *q = p + 1;
    while (*q >= '0' && *q <= '9') ++q;
    // Digits of a width have been passed by now: "%5lf" reaches the l and gives 'D' for double,
    // while "%5f" gives 'f' and scans into a float.
    kind = (*q == 'l' && q[1] == 'f') ? 'D' : *q;
    break;
  }
  int scanned = 0;
  switch (kind) {
    case 'D': {
      double v = 0;
      scanned = sscanf(text, format, &v);
      if (scanned == 1) *value = v;
      break;
    }
    case 'f':
    case 'g': {
      float v = 0;
      scanned = sscanf(text, format, &v);
      if (scanned == 1) *value = v;
      break;
    }
    case 'd': {
      int v = 0;
      scanned = sscanf(text, format, &v);
      if (scanned == 1) *value = v;
      break;
    }
    case 'u': {
      unsigned v = 0;
      scanned = sscanf(text, format, &v);
      if (scanned == 1) *value = v;
      break;
    }
    default: return 0;
  }
  // sscanf gives 0 when nothing matches and a negative value when the text runs out first, so only
  // exactly 1 counts as success.
  return scanned == 1;
}

ZDAQSP_Unit *ZDAQSP_Unit::ZDAQ_init_with_service_index(ZQ_Root *owner, uint32_t index) {
  ZDAQ_DAQ_Unit::ZDAQ_init_with_service_index(owner, index);
  // Copying null creates the three strings empty, so they exist before the service sets the path.
  zdaqsp_copy_text(tty_device_string, nullptr);
  zdaqsp_copy_text(dialin_device_string, nullptr);
  zdaqsp_copy_text(callout_device_string, nullptr);
  file_descriptor = -1;
  passes_without_terminator = 10;
  passes_with_terminator = 1000;
  attributes_set = 0;
  // A configuration already in place is kept.
  if (!unit_configuration) unit_configuration = ZDAQ_new_configuration();
  return this;
}

ZDAQSP_Unit::~ZDAQSP_Unit() {
  zdaqsp_close_port();
  if (tty_device_string) tty_device_string->KOF_release();
  if (dialin_device_string) dialin_device_string->KOF_release();
  if (callout_device_string) callout_device_string->KOF_release();
}

// Null when the unit has no configuration or one of another type.
ZDAQ_DAQ_Serial_Configuration *ZDAQSP_Unit::get_ZDAQSP_configuration() const {
  return dynamic_cast<ZDAQ_DAQ_Serial_Configuration *>(unit_configuration);
}

void ZDAQSP_Unit::set_ZDAQSP_tty_device_string(KOF_String *text) { zdaqsp_copy_text(tty_device_string, text); }
void ZDAQSP_Unit::set_ZDAQSP_dialin_device_string(KOF_String *text) { zdaqsp_copy_text(dialin_device_string, text); }
void ZDAQSP_Unit::set_ZDAQSP_callout_device_string(KOF_String *text) {
  zdaqsp_copy_text(callout_device_string, text);
}

// These hooks do nothing for serial units: the port is opened in ZDAQ_initialize, and reading
// happens inside the time step, on the caller's thread.
void ZDAQSP_Unit::ZDAQ_take_device_from_service(ZQ_Root *) {}
void ZDAQSP_Unit::ZDAQ_attach_to_service(ZQ_Root *) {}
void ZDAQSP_Unit::ZDAQ_start_read_thread() {}
void ZDAQSP_Unit::ZDAQ_note_failure() {}
void ZDAQSP_Unit::ZDAQ_set_indicator(uint8_t) {}

void ZDAQSP_Unit::zdaqsp_close_port() {
  ZQP_serial_close(file_descriptor);
  // Other methods test for -1 to see that the port is closed. It also keeps a repeated close from
  // passing on an old number that the system may since have given to another file.
  file_descriptor = -1;
}

// Opens the port chosen by the configured device type: 1 takes the tty string, 2 the dial-in
// string, anything else the callout string, as does a missing configuration. A port still open is
// closed first so its descriptor is not lost. The user count rises only after a successful open.
void ZDAQSP_Unit::ZDAQ_initialize() {
  error_code = 0;
  ZDAQ_DAQ_Serial_Configuration *own = get_ZDAQSP_configuration();
  const uint32_t type = own ? own->get_ZDAQSP_service_device_type() : 3;
  KOF_String *path = type == 1 ? tty_device_string : type == 2 ? dialin_device_string : callout_device_string;
  zdaqsp_close_port();
  file_descriptor = path ? ZQP_serial_open(path->KOF_c_text()) : -1;
  if (file_descriptor < 0) {
    fputs("Serial data acquisition device could not be opened.\n", stderr);
    error_code = ZDAQ_UNIT_OPEN_HANDLE_ERROR;
    return;
  }
  // A newly opened port has no line settings from this unit yet; the next time step applies them.
  attributes_set = 0;
  ++user_count;
}

void ZDAQSP_Unit::ZDAQ_open() { ZDAQ_initialize(); }

// Copies the given settings into the unit's own configuration, then prepares them and recomputes
// the derived values from the result. attributes_set is not touched, so changed line settings do
// not reach a port that is already set up until it is opened again or ZDAQSP_set_port_attributes
// is called directly.
void ZDAQSP_Unit::ZDAQ_configure_with_attributes_device(ZQ_Root *configuration, ZQ_Root *) {
  ZDAQ_DAQ_Serial_Configuration *own = get_ZDAQSP_configuration();
  if (!own) return;
  own->ZDAQ_copy_configuration_from(configuration);
  own->ZDAQ_prepare_serial_configuration();
  own->ZDAQ_update_derived_values();
}

// Gathers an answer that may arrive in pieces. The buffer must hold ZDAQSP_RESPONSE_CAPACITY bytes
// and the port must be open. With a termination character, reading goes on until that character
// ends a piece; a zero character means there is none, and the second pass limit applies. A pass
// without data sleeps a millisecond, so 1000 empty passes wait at least about a second.
int32_t ZDAQSP_Unit::zdaqsp_read_into(char *buffer, uint32_t with_terminator, uint32_t without_terminator) {
  ZDAQ_DAQ_Serial_Configuration *own = get_ZDAQSP_configuration();
  const auto terminator = static_cast<uint8_t>(own ? own->get_ZDAQSP_termination_character() : 0);
  uint32_t count = 0;
  ssize_t last = 0;
  buffer[0] = 0;
  if (terminator != 0) {
    for (uint32_t pass = 0; pass < with_terminator; ++pass) {
      // At most 1023 of the 1024 bytes are read, which leaves room for the closing zero.
      last = read(file_descriptor, buffer + count, ZDAQSP_RESPONSE_CAPACITY - 1 - count);
      if (last > 0) {
        count += static_cast<uint32_t>(last);
        // Only the last byte received is compared. With terminator 13, the pieces "12." and "5"
        // plus byte 13 make counts of 3 and then 5, and the loop ends there.
        if (static_cast<uint8_t>(buffer[count - 1]) == terminator) break;
        if (count >= ZDAQSP_RESPONSE_CAPACITY - 1) break;
      } else {
        zdaqsp_sleep_a_millisecond();
      }
    }
  } else {
    if (without_terminator < 1) return 0;
    for (uint32_t pass = 0; pass < without_terminator; ++pass) {
      last = read(file_descriptor, buffer + count, ZDAQSP_RESPONSE_CAPACITY - 1 - count);
      if (last > 0)
        count += static_cast<uint32_t>(last);
      else
        zdaqsp_sleep_a_millisecond();
      if (count >= ZDAQSP_RESPONSE_CAPACITY - 1) break;
    }
  }
  if (last < 0) return -1;
  buffer[count] = 0;
  return static_cast<int32_t>(count);
}

int32_t ZDAQSP_Unit::ZDAQSP_read_response(char *buffer) {
  if (!buffer || file_descriptor < 0) return -1;
  const int32_t count = zdaqsp_read_into(buffer, passes_with_terminator, passes_without_terminator);
  // A count below 1023 cannot have been cut off by the buffer. At exactly 1023 the answer is
  // accepted only if its last byte is the terminator; otherwise more may follow, and a number
  // scanned from it could be incomplete.
  if (count < int32_t(ZDAQSP_RESPONSE_CAPACITY - 1)) return count;
  ZDAQ_DAQ_Serial_Configuration *own = get_ZDAQSP_configuration();
  const auto terminator = static_cast<uint8_t>(own ? own->get_ZDAQSP_termination_character() : 0);
  if (terminator != 0 && static_cast<uint8_t>(buffer[count - 1]) == terminator) return count;
  fprintf(stderr, "Serial response longer than %u bytes refused.\n", ZDAQSP_RESPONSE_CAPACITY - 2);
  buffer[0] = 0;
  return -1;
}

// The returned count tells whether an answer came, not whether it held a number: "12.5" plus a
// terminator returns 5 with value 12.5 under "%lf", while text that does not match, or a null
// format, returns its count with value 0.
int32_t ZDAQSP_Unit::ZDAQSP_read_value_into_format(double *value, char *buffer, KOF_String *format) {
  if (!value || !buffer) return -1;
  *value = 0;
  int32_t count = ZDAQSP_read_response(buffer);
  if (count < 0) return -1;
  if (count == 0) {
    fputs("No data available from channel.\n", stderr);
    return 0;
  }
  double scanned = 0;
  // The text ends at the first zero byte; the terminator is part of it
  // and matches nothing the format asks for.
  if (format && ZDAQSP_scan_value_with_format(buffer, format->KOF_c_text(), &scanned)) {
    // sscanf accepts words such as "nan" and "inf" as floating-point numbers, so a successful scan
    // is not enough.
    if (!std::isfinite(scanned)) {
      fputs("Serial response value is not a finite number, refused.\n", stderr);
      return -1;
    }
    *value = scanned;
  }
  return count;
}

void ZDAQSP_Unit::ZDAQSP_set_port_attributes() {
  // Set even when the port turns out to be closed, so repeated time steps report this once instead
  // of on every pass. Opening the port clears it.
  attributes_set = 1;
  if (file_descriptor < 0) {
    fputs("Serial data acquisition device not open.\n", stderr);
    error_code = ZDAQ_UNIT_OPEN_HANDLE_ERROR;
    return;
  }
  ZDAQ_DAQ_Serial_Configuration *own = get_ZDAQSP_configuration();
  ZQP_Serial_Line line;
  line.input_speed = own->get_ZDAQSP_input_speed();
  line.output_speed = own->get_ZDAQSP_output_speed();
  line.full_byte = own->get_ZDAQSP_is_full_byte();
  line.parity = own->get_ZDAQSP_is_parity_enabled();
  line.parity_odd = own->get_ZDAQSP_is_parity_odd();
  std::string report;
  if (!ZQP_serial_set_line(file_descriptor, line, &report)) {
    fputs(report.c_str(), stderr);
    // The platform's report may already contain this sentence; it is added only when absent.
    if (report.find("Serial port attributes not set.") == std::string::npos)
      fputs("Serial port attributes not set.\n", stderr);
    // A line not set as configured (a speed the port refuses among the
    // reasons) reads nothing: the port is let go and the unit errs.
    ZDAQ_stop_and_detach();
    // Assigned after the detach so that this is the code the unit is left with.
    error_code = ZDAQ_UNIT_OPEN_HANDLE_ERROR;
    return;
  }
  char buffer[ZDAQSP_RESPONSE_CAPACITY];
  if (own->get_ZDAQ_does_clear_on_initialization()) {
    // Leftover input is read and dropped so it is not taken for the first answer. The short pass
    // limits keep start-up quick, and the inner reader is used because a buffer full of leftovers
    // is no error here.
    const int32_t extra = zdaqsp_read_into(buffer, 100, 10);
    if (extra < 0)
      fputs("Error flushing newly opened device buffer (continuing).\n", stderr);
    else if (extra > 0)
      fprintf(stderr, "%d extraneous characters in device buffer on startup.\n", extra);
  }
  KOF_String_List *instructions = own->get_ZDAQ_initialization_instructions();
  KOF_Unsigned_Array *states = own->get_ZDAQ_index_states();
  for (uint32_t i = 0; instructions && i < instructions->length; ++i) {
    KOF_String *instruction = instructions->elements[i];
    // States run parallel to the instructions. An index beyond the end of the states counts as
    // disabled: two states for three instructions leave the third unsent.
    const bool enabled = states && i < states->length && states->elements[i] != 0;
    if (!enabled || !instruction || instruction->length == 0) continue;
    if (!zdaqsp_write_text(file_descriptor, instruction)) {
      fprintf(stderr, "Serial index %u initialization write returned errno %d.\n", i, errno);
      ZDAQ_stop_and_detach();
      error_code = ZDAQ_UNIT_OPEN_HANDLE_ERROR;
      return;
    }
    // The reply is taken before the next instruction goes out, so replies do not get mixed up. A
    // failed read is only reported, whereas a failed write above ends the set-up.
    if (ZDAQSP_read_response(buffer) < 0)
      fprintf(stderr, "Serial index %u initialization read returned errno %d.\n", i, errno);
  }
}

// Asks each enabled channel in turn and stores its number under the same index in voltages. A
// channel that is disabled or has no instruction stores 0 without touching the port.
void ZDAQSP_Unit::ZDAQ_perform_single_time_step_operations() {
  ZDAQ_DAQ_Serial_Configuration *own = get_ZDAQSP_configuration();
  if (!voltages || !own) return;
  KOF_String_List *instructions = own->get_ZDAQ_read_instructions();
  KOF_String_List *formats = own->get_ZDAQ_read_formats();
  KOF_Unsigned_Array *states = own->get_ZDAQ_index_states();
  const uint32_t channels = instructions ? instructions->length : 0;
  if (channels == 0) return;
  if (!attributes_set) ZDAQSP_set_port_attributes();
  // Also catches a set-up that failed just above, since that closes the port.
  if (file_descriptor < 0) {
    error_code = ZDAQ_UNIT_OPEN_HANDLE_ERROR;
    return;
  }
  error_code = 0;
  char buffer[ZDAQSP_RESPONSE_CAPACITY];
  // Bounded by both lengths, so extra instructions are not sent and extra voltages keep their old
  // values on a good pass.
  for (uint32_t i = 0; i < channels && i < voltages->length; ++i) {
    double value = 0;
    KOF_String *instruction = instructions->elements[i];
    const bool enabled = states && i < states->length && states->elements[i] != 0;
    if (enabled && instruction && instruction->length > 0) {
      if (!zdaqsp_write_text(file_descriptor, instruction)) {
        error_code = ZDAQ_UNIT_WRITE_ERROR;
        fprintf(stderr, "Serial index %u write returned errno %d.\n", i, errno);
        break;
      }
      // A channel without a format is still asked and must still answer, but its value stays 0.
      KOF_String *format = formats && i < formats->length ? formats->elements[i] : nullptr;
      const int32_t got = ZDAQSP_read_value_into_format(&value, buffer, format);
      if (got < 0) {
        error_code = ZDAQ_UNIT_READ_ERROR;
        fprintf(stderr, "Serial Unit Error: Serial index %u error response.\n", i);
        break;
      }
      // Silence counts as a failure too; otherwise the 0 left in value would pass for a reading.
      if (got == 0) {
        error_code = ZDAQ_UNIT_READ_ERROR;
        fprintf(stderr, "Serial Unit Error: Serial index %u has no response.\n", i);
        break;
      }
    }
    voltages->elements[i] = value;
  }
  // One failed channel voids the whole pass: if the third of four fails, the two values already
  // stored are zeroed as well. The read or write code set in the loop is then replaced by the
  // open-handle code, matching the port now being closed.
  if (error_code != 0) {
    for (uint32_t i = 0; i < voltages->length; ++i) voltages->elements[i] = 0;
    ZDAQ_stop_and_detach();
    error_code = ZDAQ_UNIT_OPEN_HANDLE_ERROR;
  }
}

// Used after failures: closes the port and gives up the user that ZDAQ_initialize counted, but
// keeps the unit's identity, unlike ZDAQ_close.
void ZDAQSP_Unit::ZDAQ_stop_and_detach() {
  zdaqsp_close_port();
  attributes_set = 0;
  ZDAQ_drop_user();
}

void ZDAQSP_Unit::ZDAQ_close() {
  ZDAQ_drop_user();
  zdaqsp_close_port();
  attributes_set = 0;
  ZDAQ_forget_identity();
}

// Does the same clean-up as ZDAQ_close except that no user is dropped.
void ZDAQSP_Unit::ZDAQ_device_removed() {
  zdaqsp_close_port();
  attributes_set = 0;
  ZDAQ_forget_identity();
}

// Clears the error code only; the port and its settings stay as they are.
void ZDAQSP_Unit::ZDAQ_reset_communication() { error_code = 0; }
// The general send and receive calls transfer nothing here and just record an error. Serial
// traffic runs through the time step and the port set-up.
void ZDAQSP_Unit::ZDAQ_send_write() { error_code = ZDAQ_UNIT_WRITE_ERROR; }
void ZDAQSP_Unit::ZDAQ_receive_read() { error_code = ZDAQ_UNIT_READ_ERROR; }

void ZDAQSP_serial_unit_class_setup(int32_t) {}
