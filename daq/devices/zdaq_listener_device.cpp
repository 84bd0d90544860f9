/*
 * Takes lines of numbers from network clients on one thread and turns them into voltages on
 * another. The server's thread runs the processor, which checks the peer, queues the request's
 * text in the device's inbox and answers with a copy of the reply. The acquisition thread later
 * empties that queue in ZDAQ_acquire. The lines, allowed peers and reply text that the threads
 * share sit in the inbox under one mutex. ZDAQ_initialize sets up processor, reply and server in
 * that order, and the server is stopped before processor or inbox is given up.
 */
#include "daq/devices/zdaq_listener_device.h"

#include "daq/records/zdaq_device_attributes.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/threads/kof_thread.h"
#include "net/client/qc_connection.h"
#include "net/server/nev_server_client_record.h"
#include "net/server/nev_socket_server.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The meeting point of the server's thread and the device's callers. The mutex guards the other
// three fields, and it is held only for short copies, so neither side waits while the other parses
// or notifies.
struct ZDAQ_Listener_Inbox {
  std::mutex mutex;
  std::deque<std::string> lines;
  // Peers are compared as exact text, so another spelling of the same address does not match.
  std::vector<std::string> allowed = {"127.0.0.1", "::1"};
  std::string reply = "Normal";
};

namespace {

// The server's listening socket, read under the lock it is written under.
int32_t zdaq_listener_socket_of(NEV_Socket_Server *server) {
  // The lock pointer may be null, in which case the socket is read without it.
  KOF_Lock *lock = server->run_state_lock;
  if (lock) lock->KOF_lock();
  const int32_t socket = server->get_NEV_listening_socket();
  if (lock) lock->KOF_unlock();
  return socket;
}

// Polls about every 2 ms. The condition is tested before the clock, so one that already holds
// returns true without a sleep. The steady clock keeps the limit unaffected by changes of the
// system time.
bool zdaq_listener_wait(const std::function<bool()> &condition, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace

uint32_t ZDAQ_scan_listener_line(const char *bytes, uint32_t length, double values[4]) {
  // The extra byte holds the terminating zero sscanf needs, since the bytes come with a length and
  // need not end in one.
  char text[ZDAQ_LISTENER_LINE_LIMIT + 1];
  const uint32_t n = length < ZDAQ_LISTENER_LINE_LIMIT ? length : ZDAQ_LISTENER_LINE_LIMIT;
  if (n) memcpy(text, bytes, n);
  text[n] = 0;
  // Zeroed first because sscanf leaves unread values untouched: "1.5 2 x" answers 2 and gives 1.5,
  // 2, 0, 0.
  for (int i = 0; i < 4; ++i) values[i] = 0;
  const int read = sscanf(text, "%lf %lf %lf %lf", &values[0], &values[1], &values[2], &values[3]);
  // sscanf answers a negative EOF for empty text, which must not become a huge unsigned count.
  return read > 0 ? static_cast<uint32_t>(read) : 0;
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Client_State_Processor, NEV_Client_State_Delegate, {}, {})

ZDAQ_DAQ_Client_State_Processor *ZDAQ_DAQ_Client_State_Processor::NEV_init_with_server(NEV_Socket_Server *owner) {
  NEV_Client_State_Delegate::NEV_init_with_server(owner);
  // A repeated initialisation reuses the string and only resets its text.
  if (!reply) reply = static_cast<KOF_String *>((new KOF_String)->KOF_init_with_capacity(128));
  reply->set_KOF_length(0);
  reply->KOF_append_c_string(KOF_C_String{"Normal", 6});
  return this;
}

ZDAQ_DAQ_Client_State_Processor::~ZDAQ_DAQ_Client_State_Processor() { ZQ_RELEASE(reply); }

void ZDAQ_DAQ_Client_State_Processor::set_ZDAQ_server_reply(KOF_String *text) {
  if (!reply) reply = static_cast<KOF_String *>((new KOF_String)->KOF_init_with_capacity(128));
  reply->set_KOF_length(0);
  if (text && text->characters)
    reply->KOF_append_c_string(KOF_C_String{text->characters, std::min<uint32_t>(text->length, ZDAQ_LISTENER_LINE_LIMIT)});
}

void ZDAQ_DAQ_Client_State_Processor::set_ZDAQ_source(ZQ_Root *value) {
  // An object of another class gives null, and NEV_process_client then ignores requests.
  device = dynamic_cast<ZDAQ_DAQ_Device_P *>(value);
}

ZQ_Root *ZDAQ_DAQ_Client_State_Processor::get_ZDAQ_source() const { return device; }

KOF_String *ZDAQ_DAQ_Client_State_Processor::ZDAQ_new_reply_text() {
  // Without a device or its inbox the processor's own reply is used, and "Normal" if that is
  // missing too.
  if (!device || !device->inbox)
    return reply ? KOF_new_string(std::string(reply->characters, reply->length)) : KOF_new_string("Normal");
  // The device may replace the reply on another thread, so it is copied while the lock is held.
  std::lock_guard<std::mutex> guard(device->inbox->mutex);
  return KOF_new_string(device->inbox->reply);
}

KOF_String *ZDAQ_DAQ_Client_State_Processor::get_ZDAQ_reply_text() {
  KOF_String *text = ZDAQ_new_reply_text();
  text->KOF_autorelease();
  return text;
}

void ZDAQ_DAQ_Client_State_Processor::NEV_process_client(NEV_Server_Client_Record *client) {
  if (!client || !device) return;
  // The check comes before the request is queued, so a refused peer leaves no line behind and gets
  // no output bytes.
  if (!device->ZDAQ_is_allowed_peer(client->peer_address)) {
    client->set_NEV_state(NEV_CLIENT_DEAD);
    return;
  }
  device->ZDAQ_take_request(client->input_bytes);
  // Taken after the line is queued; it does not wait for a pass to use the line. The copy is this
  // method's to release.
  KOF_String *reply = ZDAQ_new_reply_text();
  client->set_NEV_output_bytes((new KOF_Bytes)->KOF_bytes_init_with_elements_count(
      reinterpret_cast<const uint8_t *>(reply->characters), reply->length));
  reply->KOF_release();
}

// ---------------------------------------------------------------------------

ZQ_DEFINE_CLASS(ZDAQ_DAQ_Device_P, ZDAQ_DAQ_Device, {}, {})

ZDAQ_DAQ_Device_P *ZDAQ_DAQ_Device_P::ZDAQ_init_with_source_attributes(ZQ_Root *new_source, ZQ_Root *record) {
  ZDAQ_DAQ_Device::ZDAQ_init_with_source_attributes(new_source, record);
  if (!inbox) inbox = new ZDAQ_Listener_Inbox;
  return this;
}

ZDAQ_DAQ_Device_P::~ZDAQ_DAQ_Device_P() {
  // The server's thread uses the processor and, through it, the inbox, so it has to be stopped
  // before either is released.
  zdaq_stop_server();
  if (processor) processor->KOF_release();
  delete inbox;
}

void ZDAQ_DAQ_Device_P::set_ZDAQ_server(NEV_Socket_Server *value) {
  // Setting the same server again must not stop it and drop the reference held.
  if (value == server) return;
  zdaq_stop_server();
  if (value) value->KOF_retain();
  server = value;
}

void ZDAQ_DAQ_Device_P::set_ZDAQ_allowed_peers(KOF_String *text) {
  std::vector<std::string> allowed;
  if (text) {
    std::stringstream list(std::string(text->characters, text->length));
    for (std::string item; std::getline(list, item, ',');) {
      const size_t first = item.find_first_not_of(' ');
      const size_t last = item.find_last_not_of(' ');
      if (first != std::string::npos) allowed.push_back(item.substr(first, last - first + 1));
    }
  }
  std::lock_guard<std::mutex> guard(inbox->mutex);
  inbox->allowed = allowed;
}

uint8_t ZDAQ_DAQ_Device_P::ZDAQ_is_allowed_peer(const char *address) {
  if (!address || !*address || !inbox) return 0;
  std::lock_guard<std::mutex> guard(inbox->mutex);
  for (const std::string &allowed : inbox->allowed)
    if (allowed == address) return 1;
  return 0;
}

uint32_t ZDAQ_DAQ_Device_P::ZDAQ_queued_line_count() {
  std::lock_guard<std::mutex> guard(inbox->mutex);
  return static_cast<uint32_t>(inbox->lines.size());
}

uint32_t ZDAQ_DAQ_Device_P::ZDAQ_server_port() {
  auto *record = dynamic_cast<ZDAQ_DAQ_Server_Device_Attributes *>(active_attributes);
  // Without a server record the port falls back to 9897.
  return record ? record->get_ZDAQ_server_port() : 9897;
}

void ZDAQ_DAQ_Device_P::zdaq_stop_server() {
  if (!server) return;
  // NEV_stop only asks for the end; the wait of up to 5 s gives the server's thread time to finish
  // before the reference is dropped.
  server->NEV_stop();
  NEV_Socket_Server *stopping = server;
  zdaq_listener_wait([stopping] { return stopping->get_NEV_has_ended() != 0; }, 5.0);
  server->KOF_release();
  server = nullptr;
}

void ZDAQ_DAQ_Device_P::ZDAQ_initialize() {
  ZDAQ_DAQ_Device::ZDAQ_initialize();
  state = 0;
  // A second initialisation ends the earlier server first, so the port can be taken again.
  zdaq_stop_server();
  if (!processor) processor = static_cast<ZDAQ_DAQ_Client_State_Processor *>(
                      (new ZDAQ_DAQ_Client_State_Processor)->NEV_init_with_server(nullptr));
  processor->set_ZDAQ_source(this);
  // Runs before the server exists, so the reply text is in place for the first client.
  ZDAQ_apply_parameters();
  server = (new NEV_Socket_Server)->KOF_init();
  server->set_NEV_exits_on_socket_failure(0);
  server->set_NEV_server_type(QC_CONNECTION_IPV4_LOCALHOST);
  // Peers beyond the loopback addresses need the server on every address.
  {
    // The list decides the server type only here; a list changed later affects the peer check but
    // not the running server's type.
    std::lock_guard<std::mutex> guard(inbox->mutex);
    for (const std::string &allowed : inbox->allowed)
      if (allowed != "127.0.0.1" && allowed != "::1" && allowed != "local") server->set_NEV_server_type(QC_CONNECTION_IPV4);
  }
  server->set_NEV_base_port(ZDAQ_server_port());
  server->set_NEV_channel_count(1);
  server->set_NEV_maximum_delegates(0);
  server->set_NEV_processor(processor);
  server->set_NEV_log_level(ZDAQ_message_level() >= 4 ? 2 : 0);
  KOF_Thread::KOF_detach_selector_to_target_with_object(ZQ_SEL("NEV_run_server_thread:"), server, nullptr);
  NEV_Socket_Server *starting = server;
  // An ended server also stops the wait, so a failed start need not take the full 5 s. The socket
  // is therefore tested once more below to tell listening from ended.
  const bool listening = zdaq_listener_wait(
      [starting] { return zdaq_listener_socket_of(starting) >= 0 || starting->get_NEV_has_ended(); }, 5.0);
  if (!listening || zdaq_listener_socket_of(server) < 0) {
    const std::string text = "Could not listen on port " + std::to_string(ZDAQ_server_port()) + ".";
    ZDAQ_report_error(KOF_C_String{text.c_str(), static_cast<uint32_t>(text.size())});
    zdaq_stop_server();
    error_code = 1;
    return;
  }
  state = 1;
}

void ZDAQ_DAQ_Device_P::ZDAQ_reset() {
  ZDAQ_DAQ_Device::ZDAQ_reset();
  std::lock_guard<std::mutex> guard(inbox->mutex);
  // Drops lines not yet taken; the allowed peers and the reply stay.
  inbox->lines.clear();
}

void ZDAQ_DAQ_Device_P::ZDAQ_apply_parameters() {
  ZDAQ_DAQ_Device::ZDAQ_apply_parameters();
  auto *record = dynamic_cast<ZDAQ_DAQ_Server_Device_Attributes *>(active_attributes);
  if (server) server->set_NEV_log_level(ZDAQ_message_level() >= 4 ? 2 : 0);
  if (!record) return;
  // A raised reset flag is taken with the settings, on the working copy
  // and on the shared record it came from.
  record->set_ZDAQ_reset_flag(0);
  if (auto *shared = dynamic_cast<ZDAQ_DAQ_Server_Device_Attributes *>(attributes)) shared->set_ZDAQ_reset_flag(0);
  KOF_String *reply = record->get_ZDAQ_server_reply();
  std::lock_guard<std::mutex> guard(inbox->mutex);
  inbox->reply = reply ? std::string(reply->characters, reply->length) : std::string("Normal");
}

void ZDAQ_DAQ_Device_P::ZDAQ_stop_and_detach() {
  ZDAQ_DAQ_Device::ZDAQ_stop_and_detach();
  zdaq_stop_server();
  state = 0;
}

void ZDAQ_DAQ_Device_P::ZDAQ_receive_line(KOF_Bytes *bytes) {
  if (!inbox) return;
  const uint32_t length = bytes ? bytes->length : 0;
  const uint32_t n = length < ZDAQ_LISTENER_LINE_LIMIT ? length : ZDAQ_LISTENER_LINE_LIMIT;
  std::string line(n ? reinterpret_cast<const char *>(bytes->elements) : "", n);
  std::lock_guard<std::mutex> guard(inbox->mutex);
  // With 1024 lines waiting, the oldest is dropped, so the queue keeps the newest data when no
  // pass takes it.
  if (inbox->lines.size() >= ZDAQ_LISTENER_QUEUE_LIMIT) inbox->lines.pop_front();
  // An empty request is queued as well and later reads as four zeros.
  inbox->lines.push_back(std::move(line));
}

void ZDAQ_DAQ_Device_P::ZDAQ_acquire() {
  std::deque<std::string> lines;
  {
    std::lock_guard<std::mutex> guard(inbox->mutex);
    // The swap empties the queue in one step, so lines arriving during the loop below wait for the
    // next pass.
    lines.swap(inbox->lines);
  }
  if (lines.empty()) {
    // The voltages keep their earlier values when there is no line.
    error_code = 1;
    return;
  }
  auto *acquisition = dynamic_cast<ZDAQ_DAQ_Acquisition_Source *>(source);
  for (size_t k = 0; k < lines.size(); ++k) {
    double values[4];
    ZDAQ_scan_listener_line(lines[k].data(), static_cast<uint32_t>(lines[k].size()), values);
    // Values missing from a line overwrite old voltages with 0, and a shorter voltage array takes
    // only the first values.
    for (uint32_t i = 0; voltages && i < 4 && i < voltages->length; ++i) voltages->elements[i] = values[i];
    // Lines "1", "2" and "3" give notices after 1 and 2, while 3 is left for the pass itself.
    // Without an acquisition source only the last line's values remain.
    if (k + 1 < lines.size() && acquisition) acquisition->ZDAQ_new_data_ready();
  }
  error_code = 0;
}

void ZDAQ_listener_device_class_setup(int32_t) {}
