/*
 * Connects network units through two sockets, one for commands and one for streaming, and moves
 * packets over them within time limits. A starting service copies address and ports from the first
 * settings entry, makes a unit and attaches it; the unit copies them into both connection records.
 * Attaching therefore has to come before ZDAQ_initialize, which connects the records. Sends and
 * receives then use the record current_record points to and leave their outcome in error_code. The
 * settings class stores the same address and ports through a keyed coder.
 */
#include "daq/devices/zdaq_network_units.h"

#include "daq/devices/zdaqlj_ue9_network_unit.h"
#include "daq/records/zdaq_acquisition_records.h"
#include "daq/records/zdaq_device_configurations.h"
#include "daq/records/zdaq_preference_record.h"
#include "daq/records/zdaq_preferences_archive.h"
#include "daq/records/zdaq_unit_entries.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_keyed_coder.h"

#include <arpa/inet.h>
#include <errno.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace {

using zdaqn_clock = std::chrono::steady_clock;

// The connection kind of both records: timed, 200 send and 200 receive
// retries.
constexpr uint32_t ZDAQN_RECORD_KIND = QC_KIND_TIMED;
// Microseconds of the linearly growing waits between fruitless attempts.
constexpr uint32_t ZDAQN_WAIT_FACTOR = 1;

// Writes into the slot's existing string and makes one only if there is none, so the slot keeps
// its own copy and the caller's text may change afterwards. Null characters give an empty text
// whatever the length.
void zdaqn_copy_text(KOF_String *&slot, const char *characters, uint32_t length) {
  if (!slot) slot = (new KOF_String)->KOF_init_with_capacity(32);
  slot->KOF_copy_characters_length(characters ? characters : "", characters ? length : 0);
}

// The milliseconds left until the deadline (0 when it has passed).
int zdaqn_milliseconds_until(zdaqn_clock::time_point deadline) {
  // The cast drops fractions, so 0.9 ms left counts as 0. A time already past must not reach poll
  // as a negative number, which would make it wait without limit, and the upper bound keeps the
  // count within poll's int.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - zdaqn_clock::now()).count();
  if (left <= 0) return 0;
  return left > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(left);
}

// Waits for the socket to be ready for the events until the deadline;
// true when it is (or reports a condition a call will answer).
bool zdaqn_wait_ready(int socket, short events, zdaqn_clock::time_point deadline) {
  struct pollfd wait_for {};
  wait_for.fd = socket;
  wait_for.events = events;
  int ready;
  do {
    // A signal can interrupt poll early; the time left is computed anew on each round, so
    // interruptions do not stretch the wait past the deadline.
    ready = poll(&wait_for, 1, zdaqn_milliseconds_until(deadline));
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

// The deadline of one transfer: the record's time-out from now (the
// unit's own when the record has none).
zdaqn_clock::time_point zdaqn_deadline(int32_t seconds, uint32_t microseconds) {
  if (seconds < 0) {
    seconds = ZDAQN_TIMEOUT_SECONDS;
    microseconds = 0;
  }
  // Only the part of the microseconds below one second counts: 2 s with 250000 µs ends 2.25 s from
  // now.
  return zdaqn_clock::now() + std::chrono::seconds(seconds) + std::chrono::microseconds(microseconds % 1000000u);
}

// A numeric IPv4 address is connected over IPv4, anything else as the
// socket layer reads it with the record's IP version 2.
void zdaqn_set_ip_version(QC_Client_Connection *record) {
  struct in_addr parsed {};
  record->ip_version = inet_pton(AF_INET, record->host, &parsed) == 1 ? 1 : 2;
}

// The time-outs and waits are written after the init call, so they stand whatever that call puts
// there.
void zdaqn_set_up_record(QC_Client_Connection *record) {
  QC_client_connection_init(record, ZDAQN_RECORD_KIND);
  record->receive_timeout_seconds = ZDAQN_TIMEOUT_SECONDS;
  record->receive_timeout_microseconds = 0;
  record->send_timeout_seconds = ZDAQN_TIMEOUT_SECONDS;  // bounds the connect
  record->send_timeout_microseconds = 0;
  record->receive_wait_between_retries_microseconds = ZDAQN_WAIT_FACTOR;
  record->send_wait_between_retries_microseconds = ZDAQN_WAIT_FACTOR;
}

// The address and ports of the first network unit entry of the current
// acquisition settings when it is there and enabled.
bool zdaqn_first_network_entry(KOF_String **address, uint32_t *port_a, uint32_t *port_b) {
  // Looks at the first entry alone: when it is disabled, later entries are not tried. The entry
  // may be of either of two classes, which name the same three values differently. The outputs are
  // written only when the answer is true.
  ZDAQ_DAQ_Preferences_Holder *holder = ZDAQ_DAQ_Preferences_Holder::get_ZDAQ_shared_holder();
  if (!holder) return false;
  auto *archive = dynamic_cast<ZDAQ_DAQ_Preferences_Archive *>(holder->get_ZDAQ_preferences_archive());
  if (!archive) return false;
  ZDAQ_DAQ_Main_Preferences *main = archive->get_ZDAQ_main_preferences();
  KOF_Object_Array *entries = main ? main->get_ZDAQ_network_units() : nullptr;
  if (!entries || entries->length == 0) return false;
  ZQ_Root *first = entries->elements[0];
  // A null element fails both casts and ends in false.
  if (auto *settings = dynamic_cast<ZDAQ_DAQ_Network_Unit_Settings *>(first)) {
    if (!settings->get_ZDAQ_settings_enabled()) return false;
    *address = settings->get_ZDAQ_network_address();
    *port_a = settings->get_ZDAQ_network_port_a();
    *port_b = settings->get_ZDAQ_network_port_b();
    return true;
  }
  if (auto *entry = dynamic_cast<ZDAQ_DAQ_Network_Unit_Entry *>(first)) {
    if (!entry->get_ZDAQ_is_enabled()) return false;
    *address = entry->get_ZDAQ_address();
    *port_a = entry->get_ZDAQ_port_a_index();
    *port_b = entry->get_ZDAQ_port_b_index();
    return true;
  }
  return false;
}

}  // namespace

uint32_t ZDAQN_serial_number_from_address(const char *text, uint32_t length) {
  if (!text || length == 0 || length > ZDAQN_MAXIMUM_ADDRESS_LENGTH) return 0;
  std::string copy(text, length);
  struct in_addr parsed {};
  // The parsed address is in network byte order; ntohl makes the number the same on any host.
  if (inet_pton(AF_INET, copy.c_str(), &parsed) == 1) return ntohl(parsed.s_addr);
  // Four decimal numbers 0 to 255 between colons ("10:00:00:07" too);
  // any other character, a missing number or one too large gives 0.
  uint32_t serial = 0, value = 0, numbers = 0, digits = 0;
  for (const char c : copy) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + static_cast<uint32_t>(c - '0');
      // Tested after each digit, so a long run of digits is refused long before the value could
      // overflow.
      if (value > 255) return 0;
      ++digits;
      continue;
    }
    // A colon must follow at least one digit, and a fourth colon would start a fifth number.
    if (c != ':' || digits == 0 || numbers == 3) return 0;
    // For "10:00:00:07" the serial goes 10, 2560, 655360 at the three colons; the return below
    // shifts once more and adds 7.
    serial = serial << 8 | value;
    ++numbers;
    value = digits = 0;
  }
  // The last number has no colon after it, so it is checked and added here.
  if (digits == 0 || numbers != 3) return 0;
  return serial << 8 | value;
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Network_Unit_Settings, ZDAQ_DAQ_Unit_Settings, {}, {})

KOF_String_List *ZDAQ_DAQ_Network_Unit_Settings::get_KOF_key_table() {
  // Built once, at the first call. The order matters because encoding and decoding pick keys by
  // position: 0 the address, 1 and 2 the ports. Settings stored under these names are found again
  // only while the names stay the same.
  static KOF_String_List *keys = [] {
    const KOF_C_String names[] = {{"network_address", 15}, {"network_port_a", 14}, {"network_port_b", 14}};
    return KOF_string_list_from_records(names, 3);
  }();
  return keys;
}

ZDAQ_DAQ_Network_Unit_Settings *ZDAQ_DAQ_Network_Unit_Settings::KOF_init() {
  ZDAQ_DAQ_Unit_Settings::KOF_init();
  get_KOF_key_table();
  // Gives the address a string of its own at once, so later code finds an empty text instead of
  // null.
  zdaqn_copy_text(network_address, "", 0);
  network_port_a = network_port_b = 0;
  return this;
}

ZDAQ_DAQ_Network_Unit_Settings::~ZDAQ_DAQ_Network_Unit_Settings() {
  if (network_address) network_address->KOF_release();
}

void ZDAQ_DAQ_Network_Unit_Settings::set_ZDAQ_network_address(KOF_String *text) {
  // Setting the string to itself would copy it onto its own characters.
  if (text == network_address) return;
  zdaqn_copy_text(network_address, text ? text->characters : nullptr, text ? text->length : 0);
}

void ZDAQ_DAQ_Network_Unit_Settings::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  // The parent's values are written first, and decoding follows the same order.
  ZDAQ_DAQ_Unit_Settings::KOF_encode_with_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_string_for_key(network_address, keys[0]);
  // Port 0 is the default given to the coder and means that the unit's own port applies.
  coder->KOF_encode_unsigned_for_key_default(network_port_a, keys[1], 0);
  coder->KOF_encode_unsigned_for_key_default(network_port_b, keys[2], 0);
}

void ZDAQ_DAQ_Network_Unit_Settings::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  ZDAQ_DAQ_Unit_Settings::KOF_decode_values_from_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  // The coder fills the string it is handed, so there has to be one even when KOF_init did not
  // make it.
  if (!network_address) zdaqn_copy_text(network_address, "", 0);
  coder->KOF_decode_string_for_key_status(network_address, keys[0], &status);
  network_port_a = coder->KOF_decode_unsigned_for_key_status(network_port_a, keys[1], &status);
  network_port_b = coder->KOF_decode_unsigned_for_key_status(network_port_b, keys[2], &status);
}

// Generic settings have nothing of their own to initialise; the call only reports on the console
// that a subclass has to supply the method, and changes no value.
void ZDAQ_DAQ_Network_Unit_Settings::ZDAQ_initialize() {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      ZQ_SEL("ZDAQ_initialize"), this, KOF_C_String{"Generic unit initialize method needs to be overloaded.", 54});
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Network_Service, ZDAQ_DAQ_Service, {}, {})

ZDAQ_DAQ_Service *ZDAQ_DAQ_Network_Service::ZDAQ_new_service() {
  // The class record tells the shared helper which class of service to make and start.
  return ZDAQ_new_started_service(ZDAQ_DAQ_Network_Service::KOF_class_record(), nullptr);
}

ZDAQ_DAQ_Network_Service *ZDAQ_DAQ_Network_Service::KOF_init() {
  ZDAQ_DAQ_Service::KOF_init();
  zdaqn_copy_text(address, "", 0);
  port_a = port_b = 0;
  return this;
}

ZDAQ_DAQ_Network_Service::~ZDAQ_DAQ_Network_Service() {
  if (address) address->KOF_release();
}

void ZDAQ_DAQ_Network_Service::set_ZDAQ_address(KOF_String *text) {
  if (text == address) return;
  zdaqn_copy_text(address, text ? text->characters : nullptr, text ? text->length : 0);
}

void ZDAQ_DAQ_Network_Service::ZDAQ_start_service() {
  if (is_started) return;
  // Set before the settings are looked up, so a service without an enabled first entry also counts
  // as started. It then has no unit, and a later start returns without looking again.
  is_started = 1;
  KOF_String *entry_address = nullptr;
  uint32_t entry_port_a = 0, entry_port_b = 0;
  if (!zdaqn_first_network_entry(&entry_address, &entry_port_a, &entry_port_b)) return;
  // Address and ports must be in the service before the unit is attached, because the unit reads
  // them from there.
  set_ZDAQ_address(entry_address);
  port_a = entry_port_a;
  port_b = entry_port_b;
  if (ZDAQ_DAQ_Unit *unit = ZDAQ_new_unit_with_index(0)) unit->ZDAQ_attach_to_service(this);
}

ZDAQ_DAQ_Unit *ZDAQ_DAQ_Network_Service::ZDAQ_new_unit_with_index(uint32_t index) {
  // The index is passed on to the helper; ZDAQ_start_service uses 0 for its one unit.
  return ZDAQ_service_add_unit_of_class(this, ZDAQ_DAQ_Network_Client_Unit::KOF_class_record(), index);
}

void ZDAQ_DAQ_Network_Service::ZDAQ_stop_service() { ZDAQ_DAQ_Service::ZDAQ_stop_service(); }

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Network_UE9_Service, ZDAQ_DAQ_Network_Service, {}, {})

ZDAQ_DAQ_Service *ZDAQ_DAQ_Network_UE9_Service::ZDAQ_new_service() {
  ZDAQ_DAQ_Service *service = ZDAQ_new_started_service(ZDAQ_DAQ_Network_UE9_Service::KOF_class_record(), nullptr);
  // The message goes to standard output and the service is still returned, so the caller has to
  // look at the error code itself.
  if (service && service->get_ZDAQ_error_code() != 0) {
    fputs("Error Enumerating Network Device.\n", stdout);
    fflush(stdout);
  }
  return service;
}

ZDAQ_DAQ_Unit *ZDAQ_DAQ_Network_UE9_Service::ZDAQ_new_unit_with_index(uint32_t index) {
  // Differs from the parent service in the class of unit it makes.
  return ZDAQ_service_add_unit_of_class(this, ZDAQ_DAQ_Network_UE9_Unit::KOF_class_record(), index);
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Network_Client_Unit, ZDAQ_DAQ_Unit, {}, {})

ZDAQ_DAQ_Device_Configuration_Base *ZDAQ_DAQ_Network_Client_Unit::ZDAQ_new_configuration() {
  return ZDAQ_new_configuration_of_class(ZDAQ_DAQ_Device_Configuration_Base::KOF_class_record());
}

// Prepares buffers and records without connecting anything. Both records start with the same
// time-outs, and commands are the current record until a caller switches.
ZDAQ_DAQ_Network_Client_Unit *ZDAQ_DAQ_Network_Client_Unit::ZDAQ_init_with_service_index(ZQ_Root *owner,
                                                                                         uint32_t index) {
  ZDAQ_DAQ_Unit::ZDAQ_init_with_service_index(owner, index);
  // The send buffer holds no bytes of its own; it is linked to a caller's packet for the length of
  // one send. The receive buffer owns its storage.
  if (!send_buffer) send_buffer = (new KOF_Bytes_Implementation)->KOF_bytes_init_link_to_count(nullptr, 0);
  if (!receive_buffer) receive_buffer = (new KOF_Bytes)->KOF_init_with_capacity(64);
  zdaqn_copy_text(address, "", 0);
  port_a = ZDAQN_DEFAULT_PORT_A;
  port_b = ZDAQN_DEFAULT_PORT_B;
  zdaqn_set_up_record(&command_record);
  zdaqn_set_up_record(&stream_record);
  current_record = &command_record;
  // Level 1 prints errors, and level 2 adds a notice before and after a receive.
  report_level = 1;
  return this;
}

ZDAQ_DAQ_Network_Client_Unit::~ZDAQ_DAQ_Network_Client_Unit() {
  zdaqn_close_records();
  if (send_buffer) {
    // The link is cleared before the release, so the buffer goes without pointing at memory it
    // does not own.
    send_buffer->KOF_bytes_set_link_to_count(nullptr, 0);
    send_buffer->KOF_release();
  }
  if (receive_buffer) receive_buffer->KOF_release();
  if (address) address->KOF_release();
}

void ZDAQ_DAQ_Network_Client_Unit::set_ZDAQ_address(KOF_String *text) {
  if (text == address) return;
  zdaqn_copy_text(address, text ? text->characters : nullptr, text ? text->length : 0);
}

// Copies the service's address and ports into the unit and both records; it does not connect. An
// owner of another class leaves the unit as it was.
void ZDAQ_DAQ_Network_Client_Unit::ZDAQ_attach_to_service(ZQ_Root *owner) {
  auto *network = dynamic_cast<ZDAQ_DAQ_Network_Service *>(owner);
  if (!network) return;
  KOF_String *text = network->get_ZDAQ_address();
  const char *characters = text ? text->characters : "";
  uint32_t length = text ? text->length : 0;
  // Text with a zero byte inside is refused too, since the host is read as a C string and would
  // end there.
  if (length > ZDAQN_MAXIMUM_ADDRESS_LENGTH || (length && memchr(characters, 0, length))) {
    // Refused rather than cut: a shortened address would name another host.
    fprintf(stderr, "DAQN Client Error: -1 ; Network address longer than %u characters refused.\n",
            static_cast<unsigned>(ZDAQN_MAXIMUM_ADDRESS_LENGTH));
    characters = "";
    length = 0;
  }
  zdaqn_copy_text(address, characters, length);
  // Both records get the same host, and its terminator is written before the IP version is worked
  // out from it.
  for (QC_Client_Connection *record : {&command_record, &stream_record}) {
    memcpy(record->host, characters, length);
    record->host[length] = 0;
    zdaqn_set_ip_version(record);
  }
  // A port of 0 in the settings keeps the unit's default.
  if (network->get_ZDAQ_port_a() != 0) port_a = network->get_ZDAQ_port_a();
  if (network->get_ZDAQ_port_b() != 0) port_b = network->get_ZDAQ_port_b();
  command_record.port = port_a;
  stream_record.port = port_b;
  // The address text doubles as the unit's id. The serial number comes from the accepted text, so
  // a refused address or a host name gives 0.
  set_ZDAQ_unit_id(address);
  serial_number = ZDAQN_serial_number_from_address(characters, length);
}

void ZDAQ_DAQ_Network_Client_Unit::ZDAQ_initialize() {
  // Only records without a socket are connected, so after a partial failure the next call retries
  // just the missing one and keeps the other open.
  for (QC_Client_Connection *record : {&command_record, &stream_record})
    if (record->socket == -1) QC_client_connect(record);
  if (command_record.socket == -1 || stream_record.socket == -1) {
    error_code = ZDAQ_UNIT_OPEN_HANDLE_ERROR;
    return;
  }
  error_code = 0;
  // The user is counted only once both sockets are open.
  ++user_count;
}

void ZDAQ_DAQ_Network_Client_Unit::ZDAQ_open() {
  // With either socket missing, ZDAQ_initialize does the connecting and the counting, so the user
  // must not be counted here as well.
  if (command_record.socket == -1 || stream_record.socket == -1) {
    ZDAQ_initialize();
    return;
  }
  ++user_count;
  error_code = ZDAQ_UNIT_OPEN_HANDLE_ERROR;
  fputs("socket already open.\n", stderr);
}

// Leaves both records ready for a new connect. It can run twice, as the destructor does after
// ZDAQ_close, because the socket is then -1 and the description null.
void ZDAQ_DAQ_Network_Client_Unit::zdaqn_close_records() {
  for (QC_Client_Connection *record : {&command_record, &stream_record}) {
    // A failed close is reported for the stream record only, and only when reports are switched
    // on. The socket is given up either way.
    if (record->socket >= 0 && close(record->socket) != 0 && record == &stream_record && QC_report_level != 0) {
      FILE *stream = QC_report_stream ? QC_report_stream : stderr;
      fputs("NEV Client Error: Error closing socket.\n", stream);
      fflush(stream);
    }
    free(record->description);
    record->description = nullptr;
    record->socket = -1;
  }
}

void ZDAQ_DAQ_Network_Client_Unit::ZDAQ_close() {
  ZDAQ_drop_user();
  // Closes both sockets without looking at how many users remain, unlike ZDAQ_stop_and_detach,
  // which drops a user and leaves them open.
  zdaqn_close_records();
  serial_number = 0;
}

void ZDAQ_DAQ_Network_Client_Unit::ZDAQ_stop_and_detach() { ZDAQ_drop_user(); }

void ZDAQ_DAQ_Network_Client_Unit::ZDAQ_note_failure() {}

// The choice holds for later sends and receives until the other record is selected.
void ZDAQ_DAQ_Network_Client_Unit::ZDAQ_use_command_record() { current_record = &command_record; }

void ZDAQ_DAQ_Network_Client_Unit::ZDAQ_use_stream_record() { current_record = &stream_record; }

// Sends the linked bytes over the current record until all are gone, the deadline and retries are
// used up, or errors persist. After a failure part of the packet may already have been sent.
void ZDAQ_DAQ_Network_Client_Unit::ZDAQ_send_write() {
  QC_Client_Connection *record = current_record ? current_record : &command_record;
  const uint8_t *data = send_buffer ? send_buffer->elements : nullptr;
  uint32_t left = send_buffer && data ? send_buffer->length : 0;
  const int s = record->socket;
  record->number_of_send_attempts = 0;
  // An empty packet succeeds even when the socket is closed, since this test comes before the one
  // for the socket.
  if (left == 0) {
    error_code = 0;
    return;
  }
  if (s < 0) {
    if (report_level >= 1) fprintf(stderr, "DAQN Client Error: %d ; Error writing to socket (%s).\n", s, strerror(EBADF));
    error_code = ZDAQ_UNIT_WRITE_ERROR;
    return;
  }
  // Set once for the whole packet, so partial sends do not extend the time.
  const auto deadline = zdaqn_deadline(record->send_timeout_seconds, record->send_timeout_microseconds);
  const uint32_t limit = record->send_maximum_number_of_retries;
  const uint32_t factor = record->send_wait_between_retries_microseconds;
  // Counts attempts without progress in a row, not attempts in total; number_of_send_attempts
  // keeps the total.
  uint32_t fruitless = 0;
  while (left > 0) {
    ssize_t sent = 0;
    int failure = 0;
    if (zdaqn_wait_ready(s, POLLOUT, deadline)) {
      // MSG_NOSIGNAL turns a connection closed by the peer into an error code in place of a
      // SIGPIPE that would by default end the process. MSG_DONTWAIT keeps the call from blocking
      // past the deadline.
      sent = send(s, data, left, MSG_NOSIGNAL | MSG_DONTWAIT);
      // errno is saved at once because later calls may change it.
      failure = sent < 0 ? errno : 0;
    }
    ++fruitless;
    ++record->number_of_send_attempts;
    if (sent > 0) {
      // Progress starts the count afresh: if 60 of 100 bytes go out, the pointer moves on by 60
      // and the remaining 40 get the full number of retries.
      fruitless = 0;
      data += sent;
      left -= static_cast<uint32_t>(sent);
      continue;
    }
    // Nothing sent (or the socket would block): a time-out attempt.
    const bool timed_out = sent == 0 || failure == EAGAIN || failure == EWOULDBLOCK || failure == EINTR;
    // With a limit of 2 the third fruitless attempt in a row fails; with 0 the first one does.
    if (fruitless > limit) {
      if (report_level >= 1) {
        if (timed_out)
          fprintf(stderr, "DAQN Client Error: %d ; Timeout writing packet to socket.\n", s);
        else
          fprintf(stderr, "DAQN Client Error: %d ; Error writing to socket (%s).\n", s, strerror(failure));
      }
      error_code = ZDAQ_UNIT_WRITE_ERROR;
      return;
    }
    // The wait grows with each fruitless attempt and is twice as long after a hard error. At
    // factor 1, 200 time-out attempts sleep 1 + 2 + ... + 200 = 20100 µs in all.
    usleep((timed_out ? 1 : 2) * factor * fruitless);
  }
  error_code = 0;
}

// Reads exactly as many bytes as the receive buffer is long, so the caller sets that length first.
// Bytes beyond it stay in the socket for the next receive. After a failure the buffer may hold the
// start of a reply.
void ZDAQ_DAQ_Network_Client_Unit::ZDAQ_receive_read() {
  QC_Client_Connection *record = current_record ? current_record : &command_record;
  const uint32_t length = receive_buffer ? receive_buffer->length : 0;
  uint8_t *into = receive_buffer ? receive_buffer->elements : nullptr;
  const int s = record->socket;
  record->number_of_receive_attempts = 0;
  if (report_level >= 2) fprintf(stderr, "DAQN Client Notice: %d ; Receiving with content length: %d\n", s, int(length));
  // Nothing to read counts as success and does not need an open socket.
  if (length == 0 || !into) {
    error_code = 0;
    return;
  }
  if (s < 0) {
    if (report_level >= 1)
      fprintf(stderr, "DAQN Client Error: %d ; Error reading data from socket (%s).\n", s, strerror(EBADF));
    error_code = ZDAQ_UNIT_READ_ERROR;
    return;
  }
  // The receive time-out bounds the whole receive: once it has passed,
  // the remaining attempts no longer wait for data.
  const auto deadline = zdaqn_deadline(record->receive_timeout_seconds, record->receive_timeout_microseconds);
  const uint32_t limit = record->receive_maximum_number_of_retries;
  const uint32_t factor = record->receive_wait_between_retries_microseconds;
  uint32_t received = 0;
  uint32_t fruitless = 0;
  while (received < length) {
    ssize_t got = 0;
    int failure = 0;
    if (zdaqn_wait_ready(s, POLLIN, deadline)) {
      // Written behind the bytes already there: a 38-byte reply may come as 20 and then 18, the
      // second part starting at offset 20.
      got = recv(s, into + received, length - received, MSG_DONTWAIT);
      failure = got < 0 ? errno : 0;
    }
    ++fruitless;
    ++record->number_of_receive_attempts;
    if (got > 0) {
      fruitless = 0;
      received += static_cast<uint32_t>(got);
      continue;
    }
    // No byte within the time-out, or an orderly end: a time-out attempt.
    const bool timed_out = got == 0 || failure == EAGAIN || failure == EWOULDBLOCK || failure == EINTR;
    // When the peer has closed, poll reports ready at once and recv answers 0, so the retries run
    // out quickly without waiting for the deadline.
    if (fruitless > limit) {
      if (report_level >= 1) {
        if (timed_out)
          fprintf(stderr, "DAQN Client Error: %d ; Timeout reading data from socket.\n", s);
        else
          fprintf(stderr, "DAQN Client Error: %d ; Error reading data from socket (%s).\n", s, strerror(failure));
      }
      error_code = ZDAQ_UNIT_READ_ERROR;
      return;
    }
    // Grows like the wait in ZDAQ_send_write, but a hard error waits three times as long.
    usleep((timed_out ? 1 : 3) * factor * fruitless);
  }
  if (report_level >= 2) fprintf(stderr, "DAQN Client Notice: %d ; Read %u bytes.\n", s, received);
  error_code = 0;
}

// Sends a caller's packet without copying it. The const is cast away only to set the link;
// ZDAQ_send_write just reads the bytes. A null packet is sent as length 0 and so succeeds.
bool ZDAQ_DAQ_Network_Client_Unit::zdaqn_send_packet(const uint8_t *packet, uint32_t length) {
  if (!send_buffer) return false;
  send_buffer->KOF_bytes_set_link_to_count(const_cast<uint8_t *>(packet), packet ? length : 0);
  ZDAQ_send_write();
  // The packet may be gone once this returns, so the buffer must not keep pointing at it.
  send_buffer->KOF_bytes_set_link_to_count(nullptr, 0);
  return error_code == 0;
}

// Reads a reply of a known length into the receive buffer, where the caller finds it. Without a
// buffer the answer is false and error_code keeps its earlier value.
bool ZDAQ_DAQ_Network_Client_Unit::zdaqn_receive_reply(uint32_t length) {
  if (!receive_buffer) return false;
  receive_buffer->KOF_resize_to_length(length);
  // The read takes its count from the buffer, so a resize that did not give the wanted length has
  // to stop here.
  if (receive_buffer->length != length) {
    error_code = ZDAQ_UNIT_READ_ERROR;
    return false;
  }
  ZDAQ_receive_read();
  return error_code == 0;
}

void ZDAQ_network_units_class_setup(int32_t mode) {
  // Only mode 1 does anything: it builds the key table ahead of its first use.
  if (mode != 1) return;
  ZDAQ_DAQ_Network_Unit_Settings::get_KOF_key_table();
}
