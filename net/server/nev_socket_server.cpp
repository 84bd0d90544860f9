#include "net/server/nev_socket_server.h"

#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_method.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/text/kof_date.h"
#include "foundation/threads/kof_thread.h"
#include "net/client/qc_connection.h"
#include "net/server/internal/nev_clock.h"
#include "net/server/nev_packet_assembler.h"
#include "net/server/nev_client_state_delegate.h"
#include "net/server/nev_http_response_header.h"
#include "net/server/nev_server_client_record.h"
#include "net/server/nev_server_service.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <malloc.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr unsigned k_version_major = 12, k_version_minor = 16, k_version_patch = 8;
constexpr int k_buffer_length = 128000;
constexpr int k_listen_backlog = 1024;
// The longest the loop waits when it has nothing to do: a stop from another
// thread also wakes it through the wake pipe, so this only bounds a lost wake.
constexpr double k_idle_wait_seconds = 0.5;
// The shortest wait of a pass with nothing to do.
constexpr double k_shortest_wait_seconds = 0.001;
// How long after handing a request to a delegate the loop keeps looking
// without sleeping.
constexpr double k_spin_seconds = 0.0002;
// How long the delegates must all have been idle before the memory they
// freed is given back to the system.
constexpr double k_trim_after_idle_seconds = 0.1;

}  // namespace

double NEV_now() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

struct NEV_Socket_Server_Inner {
  NEV_Server_Client_Record *clients[NEV_MAXIMUM_CLIENTS] = {};  // retained
  int descriptors[NEV_MAXIMUM_CLIENTS];
  // Set at a hand-over when nothing is queued for the connection: the
  // delegate may write its reply to this descriptor itself (the record it
  // was handed), and leaves the count it wrote for the rendezvous.
  int direct_descriptors[NEV_MAXIMUM_CLIENTS];
  NEV_Server_Client_Record *direct_records[NEV_MAXIMUM_CLIENTS] = {};  // not retained
  size_t direct_sent[NEV_MAXIMUM_CLIENTS] = {};
  std::unique_ptr<NEV_Packet_Assembler> assemblers[NEV_MAXIMUM_CLIENTS];
  std::vector<NEV_Server_Client_Record *> detached;  // retained
  std::vector<NEV_Client_State_Delegate *> idle;     // retained by the server
  std::vector<NEV_Client_State_Delegate *> running;  // retained: delegates with a thread
  std::mutex finished_lock;
  std::vector<NEV_Client_State_Delegate *> finished;  // retained
  // Held while the listening socket is opened: the server thread opens it
  // as its loop starts, and whoever applies permissions to a running
  // server may ask for it at the same moment; only one socket is made.
  std::mutex open_lock;
  int wake_pipe[2] = {-1, -1};
  // Wakes: each counts one; the pipe is written only while the loop sleeps
  // in its wait (a loop that is looking reads the states anyway).
  std::atomic<uint64_t> wakes{0};
  std::atomic<uint8_t> sleeping{0};
  std::string unix_prefix;  // type 1 socket files: "<prefix>.<number>_<uid>.socket"
  bool unix_prefix_given = false;
  uint32_t started_this_pass = 0;
  double spin_until = 0;
  uint32_t idle_counter = 0;
  std::vector<uint8_t> read_buffer = std::vector<uint8_t>(64 * 1024);
  uint8_t readable[NEV_MAXIMUM_CLIENTS] = {};
  // 1 after the peer closed while a delegate still works on its request.
  uint8_t closed_for_reading[NEV_MAXIMUM_CLIENTS] = {};
  // Replies not yet taken by their peer: the loop sends what a peer takes
  // and keeps the rest, so a client that does not read holds only its own
  // slot.
  std::vector<uint8_t> output[NEV_MAXIMUM_CLIENTS];
  size_t output_offset[NEV_MAXIMUM_CLIENTS] = {};
  double output_progress_time[NEV_MAXIMUM_CLIENTS] = {};
  // 1 when the connection closes as soon as its reply has gone.
  uint8_t close_when_sent[NEV_MAXIMUM_CLIENTS] = {};
  // Storage held per slot and in all (request bytes and unsent replies).
  uint64_t held[NEV_MAXIMUM_CLIENTS] = {};
  uint64_t held_total = 0;
  // A descriptor kept in reserve: at the descriptor limit it is given up
  // for a moment to take (and then close or keep) the next connection.
  int reserve_descriptor = -1;
  double accept_paused_until = 0;
  // Requests waiting for a delegate, oldest first (slot and record; an
  // entry whose record moved on is dropped when met).
  std::deque<std::pair<uint32_t, NEV_Server_Client_Record *>> queued;
  // When bytes last came from each connection (the longest idle makes room
  // at the connection limit), and when its pending request began: at
  // accept, or at the first bytes after a whole request (0: none pending).
  double last_bytes_time[NEV_MAXIMUM_CLIENTS] = {};
  double request_started[NEV_MAXIMUM_CLIENTS] = {};
  // Delegates have worked since the memory was last given back.
  bool trim_pending = false;
  double idle_since = 0;

  NEV_Socket_Server_Inner() {
    for (int &d : descriptors) d = -1;
    for (int &d : direct_descriptors) d = -1;
  }
};

// By hand: the read pass is sent with the slots found ready, a form the
// generator cannot enter under the pass's own name.
static const ZQ_Method_Entry k_nev_socket_server_spelled_methods[] = {
    ZQ_METHOD("NEV_read_clients:", &NEV_Socket_Server::sent_read_clients),
};

ZQ_DEFINE_CLASS(NEV_Socket_Server, ZQ_Root, k_nev_socket_server_spelled_methods, {})

extern "C" void NEV_start_library(int32_t) {}

NEV_Socket_Server *NEV_Socket_Server::KOF_init() {
  ZQ_Root::KOF_init();
  inner = new NEV_Socket_Server_Inner;
  channel_count = QC_channel_count();
  delegate_class = NEV_Client_State_Delegate::KOF_class_record();
  name = (new KOF_String)->KOF_string_init_with_elements_count("NEV Server", 10);
  clock = (new KOF_Date)->KOF_init_with_current_time();
  finished_delegates_lock = (new KOF_Lock)->KOF_init();
  run_state_lock = (new KOF_Lock)->KOF_init();
  statistics_lock = (new KOF_Lock)->KOF_init();
  if (pipe2(inner->wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) inner->wake_pipe[0] = inner->wake_pipe[1] = -1;
  inner->unix_prefix = QC_internal_server_address();
  return this;
}

NEV_Socket_Server::~NEV_Socket_Server() {
  if (inner) {
    // Every delegate lets go of this server before its memory goes: one
    // still working finishes its request first (its reply goes nowhere),
    // and none touches the server after.
    std::vector<NEV_Client_State_Delegate *> all(inner->idle);
    all.insert(all.end(), inner->running.begin(), inner->running.end());
    {
      std::lock_guard<std::mutex> hold(inner->finished_lock);
      all.insert(all.end(), inner->finished.begin(), inner->finished.end());
    }
    for (auto *delegate : all) {
      delegate->NEV_end_thread();
      delegate->NEV_detach_from_server();
    }
    for (uint32_t slot = 0; slot < NEV_MAXIMUM_CLIENTS; ++slot) {
      if (inner->descriptors[slot] >= 0) close(inner->descriptors[slot]);
      if (inner->clients[slot]) inner->clients[slot]->KOF_release();
    }
    for (auto *record : inner->detached) record->KOF_release();
    for (auto *delegate : inner->idle) delegate->KOF_release();
    for (auto *delegate : inner->running) delegate->KOF_release();
    for (auto *delegate : inner->finished) delegate->KOF_release();
    if (inner->wake_pipe[0] >= 0) close(inner->wake_pipe[0]);
    if (inner->wake_pipe[1] >= 0) close(inner->wake_pipe[1]);
    delete inner;
  }
  if (listening_socket >= 0) close(listening_socket);
  if (processor) processor->KOF_release();
  if (service) service->KOF_release();
  if (extension) extension->KOF_release();
  if (name) name->KOF_release();
  if (clock) clock->KOF_release();
  if (finished_delegates_lock) finished_delegates_lock->KOF_release();
  if (run_state_lock) run_state_lock->KOF_release();
  if (statistics_lock) statistics_lock->KOF_release();
}

// ---- reports

void NEV_Socket_Server::NEV_report_prefix_into(char *buffer, uint32_t capacity) {
  std::string_view text = name ? name->KOF_string_view() : std::string_view();
  snprintf(buffer, capacity, "%.*s %d: ", int(text.size()), text.data(), int(channel + 1));
}

namespace {

// One report line after the server's prefix: errors to standard error,
// notices to standard output.
void report(NEV_Socket_Server *server, QC_Report_Level minimum_level, bool error, const char *format, ...)
    __attribute__((format(printf, 4, 5)));
void report(NEV_Socket_Server *server, QC_Report_Level minimum_level, bool error, const char *format, ...) {
  if (server->report_level < minimum_level) return;
  char prefix[512];
  server->NEV_report_prefix_into(prefix, sizeof prefix);
  char line[2048];
  va_list arguments;
  va_start(arguments, format);
  vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  FILE *out = error ? stderr : stdout;
  fprintf(out, "%s%s\n", prefix, line);
  fflush(out);
}

uint32_t load_status(NEV_Server_Client_Record *record) {
  return __atomic_load_n(&record->status, __ATOMIC_ACQUIRE);
}

void store_status(NEV_Server_Client_Record *record, uint32_t status) {
  __atomic_store_n(&record->status, status, __ATOMIC_RELEASE);
}

int family_of_type(uint32_t type) {
  if (type <= 2) return AF_UNIX;
  return type <= 4 ? AF_INET : AF_INET6;
}

}  // namespace

// ---- accessors with references

void NEV_Socket_Server::set_NEV_processor(ZQ_Root *value) {
  if (value) value->KOF_retain();
  if (processor) processor->KOF_release();
  processor = value;
}

void NEV_Socket_Server::set_NEV_service(NEV_Server_Service *value) {
  if (value) value->KOF_retain();
  if (service) service->KOF_release();
  service = value;
}

void NEV_Socket_Server::set_NEV_extension(ZQ_Root *value) {
  if (value) value->KOF_retain();
  if (extension) extension->KOF_release();
  extension = value;
}

void NEV_Socket_Server::set_NEV_unix_prefix(const char *prefix) {
  inner->unix_prefix = prefix ? prefix : "";
  inner->unix_prefix_given = true;
}

const char *NEV_Socket_Server::get_NEV_unix_prefix() { return inner->unix_prefix.c_str(); }

// ---- listening

namespace {

// The socket-file path of a channel for the Unix types; empty when none.
std::string socket_path(NEV_Socket_Server *server, const std::string &prefix, uint32_t offset) {
  QC_Connection connection;
  QC_connection_init(&connection, QC_KIND_PLAIN);
  const char *host = server->server_type == QC_CONNECTION_UNIX_PATH ? prefix.c_str() : "local";
  snprintf(connection.host, sizeof connection.host, "%s", host);
  connection.base_port = server->base_port;
  char path[QC_HOST_CAPACITY + 64];
  if (!QC_socket_path_for_channel(&connection, int32_t(offset), path, sizeof path)) return std::string();
  return path;
}

}  // namespace

uint8_t NEV_Socket_Server::NEV_open_listening_socket() {
  std::lock_guard<std::mutex> opening(inner->open_lock);
  run_state_lock->KOF_lock();
  const bool open = listening_socket >= 0;
  run_state_lock->KOF_unlock();
  if (open) return 1;
  int family = family_of_type(server_type);
  int descriptor = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (descriptor < 0) {
    // A machine without this address family has nothing to listen on;
    // that is no error, and the server's loop ends at once.
    if (errno == EAFNOSUPPORT)
      report(this, QC_REPORT_NOTICES, false, "No listening socket: this machine has no such address family.");
    else
      report(this, QC_REPORT_ERRORS, true, "Error on listening socket: %s.", strerror(errno));
    return 0;
  }
  int on = 1, length = k_buffer_length;
  if (setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0)
    report(this, QC_REPORT_ERRORS, true, "Error (%d) setting listening socket options: %s", descriptor, strerror(errno));
  if (setsockopt(descriptor, SOL_SOCKET, SO_SNDBUF, &length, sizeof length) != 0)
    report(this, QC_REPORT_ERRORS, true, "Error (%d) setting send buffer length listening socket options: %s", descriptor,
           strerror(errno));
  if (setsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &length, sizeof length) != 0)
    report(this, QC_REPORT_ERRORS, true, "Error (%d) setting receive buffer length listening socket options: %s", descriptor,
           strerror(errno));
  if (family != AF_UNIX && setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0)
    report(this, QC_REPORT_ERRORS, true, "Error (%d) setting nodelay listening socket options: %s", descriptor, strerror(errno));
  if (family == AF_INET6) setsockopt(descriptor, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
  QC_configure_default_socket_folder();
  // Type-1 files go into the socket folder just read, where the client's
  // internal address looks, unless a prefix was given.
  if (!inner->unix_prefix_given) inner->unix_prefix = QC_internal_server_address();

  int bound = -1, last_error = 0;
  for (uint32_t k = 0; k < channel_count && bound < 0; ++k) {
    uint32_t number = base_port + k;
    int result;
    if (family == AF_UNIX) {
      std::string path = socket_path(this, inner->unix_prefix, k);
      if (path.empty()) {
        last_error = ENAMETOOLONG;
        continue;
      }
      sockaddr_un address = {};
      address.sun_family = AF_UNIX;
      memcpy(address.sun_path, path.c_str(), path.size() + 1);
      // A file of that name is removed only when it is a socket of ours.
      struct stat info;
      if (server_type == QC_CONNECTION_UNIX_PATH && lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) &&
          info.st_uid == getuid())
        unlink(path.c_str());
      // Made 0600 from the start: only this user's processes may connect.
      mode_t previous = umask(0177);
      result = bind(descriptor, reinterpret_cast<sockaddr *>(&address), socklen_t(sizeof address));
      umask(previous);
      if (result == 0) chmod(path.c_str(), 0600);
    } else if (family == AF_INET) {
      sockaddr_in address = {};
      address.sin_family = AF_INET;
      // The local types listen on the loopback address only.
      address.sin_addr.s_addr = htonl(server_type == QC_CONNECTION_IPV4_LOCALHOST ? INADDR_LOOPBACK : INADDR_ANY);
      address.sin_port = htons(uint16_t(number));
      result = bind(descriptor, reinterpret_cast<sockaddr *>(&address), sizeof address);
    } else {
      sockaddr_in6 address = {};
      address.sin6_family = AF_INET6;
      address.sin6_addr = server_type == QC_CONNECTION_IPV6_LOCALHOST ? in6addr_loopback : in6addr_any;
      address.sin6_port = htons(uint16_t(number));
      result = bind(descriptor, reinterpret_cast<sockaddr *>(&address), sizeof address);
    }
    if (result == 0 && listen(descriptor, k_listen_backlog) == 0) {
      bound = int(k);
    } else {
      last_error = errno;
    }
  }
  if (bound < 0) {
    if (family != AF_UNIX && (last_error == EADDRNOTAVAIL || last_error == EAFNOSUPPORT)) {
      report(this, QC_REPORT_NOTICES, false, "No listening socket: this machine has no such address.");
      close(descriptor);
      return 0;
    }
    if (family == AF_UNIX)
      report(this, QC_REPORT_ERRORS, true,
             "Error (%d) binding with channel maximum: %d. Most likely you already have servers running on all "
             "allowed channels. (%s). Consult directory:%s",
             descriptor, int(channel_count), strerror(last_error), QC_socket_folder());
    else
      report(this, QC_REPORT_ERRORS, true,
             "Error (%d) binding with channel maximum: %d. Most likely you already have servers running on all "
             "allowed channels. (%s). Consult port #%d",
             descriptor, int(channel_count), strerror(last_error), int(base_port));
    close(descriptor);
    return 0;
  }
  int flags = fcntl(descriptor, F_GETFL, 0);
  fcntl(descriptor, F_SETFL, flags | O_NONBLOCK);
  channel = uint32_t(bound);
  run_state_lock->KOF_lock();
  listening_socket = descriptor;
  run_state_lock->KOF_unlock();
  client_high_water_mark = 0;
  return 1;
}

// ---- accepting

namespace {

void note_peer(NEV_Server_Client_Record *record, int descriptor, int family, const sockaddr_storage &address) {
  record->is_same_user_peer = 0;
  record->is_loopback_peer = 0;
  record->peer_address[0] = 0;
  if (family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in *>(&address)->sin_addr, record->peer_address,
              sizeof record->peer_address);
  else if (family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6 *>(&address)->sin6_addr, record->peer_address,
              sizeof record->peer_address);
  else
    snprintf(record->peer_address, sizeof record->peer_address, "local");
  if (family == AF_UNIX) {
    ucred credentials = {};
    socklen_t size = sizeof credentials;
    if (getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == getuid())
      record->is_same_user_peer = 1;
  } else if (family == AF_INET) {
    auto *in = reinterpret_cast<const sockaddr_in *>(&address);
    record->is_loopback_peer = (ntohl(in->sin_addr.s_addr) >> 24) == 127;
  } else {
    auto *in6 = reinterpret_cast<const sockaddr_in6 *>(&address);
    bool mapped_loopback = IN6_IS_ADDR_V4MAPPED(&in6->sin6_addr) && in6->sin6_addr.s6_addr[12] == 127;
    record->is_loopback_peer = IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr) || mapped_loopback;
  }
}

}  // namespace

void NEV_Socket_Server::NEV_accept_client() {
  if (listening_socket < 0) return;
  if (NEV_now() < inner->accept_paused_until) return;
  // Takes every waiting connection of this pass.
  for (;;) {
    sockaddr_storage address = {};
    socklen_t size = sizeof address;
    int descriptor = accept4(listening_socket, reinterpret_cast<sockaddr *>(&address), &size, SOCK_CLOEXEC);
    if (descriptor < 0) {
      int error = errno;
      if (error == EAGAIN || error == EWOULDBLOCK || error == EINTR || error == ECONNABORTED) return;
      if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM) {
        // Out of descriptors or memory: the loop goes on serving the
        // clients it has.
        accept_at_descriptor_limit(error);
        return;
      }
      report(this, QC_REPORT_ERRORS, true, "Error accepting client: %s", strerror(error));
      // Only a listener that is gone ends the loop.
      if (error == EBADF || error == EINVAL || error == ENOTSOCK) run_state = NEV_RUN_STATE_STOPPING;
      return;
    }
    take_client(descriptor, address);
  }
}

void NEV_Socket_Server::take_client(int descriptor, const sockaddr_storage &address) {
  report(this, QC_REPORT_NOTICES, false, "Client: %d ; Adding new client.", descriptor);
  uint32_t slot = 0;
  while (slot < NEV_MAXIMUM_CLIENTS && (inner->descriptors[slot] >= 0 ||
                                        (inner->clients[slot] && inner->clients[slot]->state != NEV_CLIENT_FREE)))
    ++slot;
  if (slot == NEV_MAXIMUM_CLIENTS) {
    // Every connection is taken: the one idle the longest (no request in
    // hand, no reply on its way) makes room; only when none is idle is the
    // newcomer refused.
    const int32_t victim = idle_victim_slot();
    if (victim < 0) {
      report(this, QC_REPORT_ERRORS, true, "Too many clients. Only %d are allowed.", int(NEV_MAXIMUM_CLIENTS));
      close(descriptor);  // refused clients learn it at once
      return;
    }
    report(this, QC_REPORT_NOTICES, false, "Client: %d ; Closing the connection idle the longest for a newcomer.",
           inner->descriptors[victim]);
    ++evicted_clients;
    if (NEV_Server_Client_Record *record = inner->clients[victim]; record && keeps_delegates_with_clients)
      give_back_delegate(record);
    close_slot(uint32_t(victim), true);
    slot = uint32_t(victim);
  }
  timeval one_second = {1, 0};
  setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &one_second, sizeof one_second);
  setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &one_second, sizeof one_second);
  int flags = fcntl(descriptor, F_GETFL, 0);
  if (flags < 0 || fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) != 0)
    report(this, QC_REPORT_ERRORS, true, "Client: %d ; Cannot set nonblocking.", descriptor);
  NEV_Server_Client_Record *record = inner->clients[slot];
  if (!record) {
    record = (new NEV_Server_Client_Record)->NEV_init_with_index(int32_t(slot));
    inner->clients[slot] = record;
  } else {
    record->state = NEV_CLIENT_CONNECTED;
    record->request_time = record->activity_time = NEV_now();
  }
  note_peer(record, descriptor, family_of_type(server_type), address);
  inner->descriptors[slot] = descriptor;
  inner->last_bytes_time[slot] = inner->request_started[slot] = NEV_now();
  if (!inner->assemblers[slot]) inner->assemblers[slot] = std::make_unique<NEV_Packet_Assembler>();
  inner->assemblers[slot]->clear();
  inner->assemblers[slot]->direct_body_limit = server_type >= QC_CONNECTION_IPV4_LOCALHOST ? direct_body_limit : 0;
  client_high_water_mark = std::max(client_high_water_mark, slot + 1);
}

// ---- sending and closing

namespace {

// Storage a slot holds: its unread request bytes and its unsent reply.
uint64_t held_by(const NEV_Packet_Assembler *assembler, const std::vector<uint8_t> &output) {
  uint64_t bytes = output.capacity();
  if (assembler) bytes += assembler->pending.capacity() + assembler->payload.capacity();
  return bytes;
}

void release_storage(std::vector<uint8_t> &bytes) { std::vector<uint8_t>().swap(bytes); }

// A connection that held a large request or reply gives its pages back to
// the system when it lets them go (closed, refused or answered), not only to the allocator's free lists (which
// keep them resident): hostile clients then cost memory only while they
// are connected.
constexpr uint64_t k_socket_server_trim_bytes = 1u << 20;
void socket_server_give_back_memory(uint64_t released) {
#if defined(__GLIBC__)
  if (released >= k_socket_server_trim_bytes) malloc_trim(0);
#else
  (void)released;
#endif
}

}  // namespace

void NEV_Socket_Server::account_slot(uint32_t slot) {
  uint64_t now_held = held_by(inner->assemblers[slot].get(), inner->output[slot]);
  const uint64_t was_held = inner->held[slot];
  inner->held_total = inner->held_total - was_held + now_held;
  inner->held[slot] = now_held;
  if (now_held == 0) socket_server_give_back_memory(was_held);
}

uint64_t NEV_Socket_Server::NEV_held_byte_count() { return inner->held_total; }

bool NEV_Socket_Server::over_byte_cap(uint32_t slot) {
  uint64_t used = 0;
  if (const NEV_Packet_Assembler *assembler = inner->assemblers[slot].get())
    used = assembler->pending.size() + assembler->payload.size();
  used += inner->output[slot].size() - inner->output_offset[slot];
  if (used <= connection_byte_cap && inner->held_total <= total_byte_cap) return false;
  ++capped_clients;
  report(this, QC_REPORT_ERRORS, true, "Client: %d ; NOTICE: Closing client holding %llu bytes (above the server's cap).",
         inner->descriptors[slot], static_cast<unsigned long long>(used));
  return true;
}

namespace {

// The packet header of a reply of `length` bytes.
void socket_server_reply_header(uint8_t (&header)[QC_PACKET_HEADER_SIZE], uint32_t length) {
  const uint64_t magic = QC_PACKET_MAGIC;
  const uint32_t type = QC_PACKET_REQUEST_KEEP_OPEN, one = 1;
  memcpy(header, &magic, 8);
  memcpy(header + 8, &type, 4);
  memcpy(header + 12, &one, 4);
  memcpy(header + 16, &length, 4);
}

}  // namespace

uint8_t NEV_Socket_Server::NEV_send_reply_from_delegate(NEV_Server_Client_Record *record) {
  if (!record || record->index < 0 || record->index >= int32_t(NEV_MAXIMUM_CLIENTS)) return 0;
  const uint32_t slot = uint32_t(record->index);
  // The descriptor stays open while the status reads "sending": the loop
  // neither closes nor reuses it until the delegate has finished.
  const int descriptor = inner->direct_descriptors[slot];
  KOF_Bytes *reply = record->output_bytes;
  const uint32_t state = __atomic_load_n(&record->state, __ATOMIC_RELAXED);
  if (descriptor < 0 || inner->direct_records[slot] != record || !reply ||
      load_status(record) != NEV_STATUS_SENDING || (state != NEV_CLIENT_PERSISTENT && state != NEV_CLIENT_ONE_SHOT))
    return 0;
  uint8_t header[QC_PACKET_HEADER_SIZE];
  socket_server_reply_header(header, uint32_t(reply->length));
  iovec pieces[2] = {{header, record->raw_reply ? 0 : sizeof header}, {reply->elements, reply->length}};
  const size_t total = pieces[0].iov_len + pieces[1].iov_len;
  size_t sent = 0;
  while (sent < total) {
    // The pieces not yet sent.
    iovec rest[2];
    int count = 0;
    size_t skip = sent;
    for (const iovec &piece : pieces) {
      if (skip >= piece.iov_len) {
        skip -= piece.iov_len;
        continue;
      }
      rest[count++] = {static_cast<uint8_t *>(piece.iov_base) + skip, piece.iov_len - skip};
      skip = 0;
    }
    msghdr message{};
    message.msg_iov = rest;
    message.msg_iovlen = size_t(count);
    // Never waits: what the peer does not take now goes to the loop's queue.
    ssize_t written = sendmsg(descriptor, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (written > 0) sent += size_t(written);
    else if (written < 0 && errno == EINTR) continue;
    else break;  // a full socket or a peer gone: the loop takes it from here
  }
  inner->direct_sent[slot] = sent;
  return sent == total && state == NEV_CLIENT_PERSISTENT;
}

void NEV_Socket_Server::queue_reply(uint32_t slot, NEV_Server_Client_Record *record, const char *what,
                                    size_t already_sent) {
  KOF_Bytes *reply = record->output_bytes;
  int descriptor = inner->descriptors[slot];
  if (!reply || descriptor < 0) return;
  report(this, QC_REPORT_NOTICES, false, "Client: %d ; %s with length: %u.", descriptor, what, unsigned(reply->length));
  std::vector<uint8_t> &out = inner->output[slot];
  if (inner->output_offset[slot] == out.size()) {
    out.clear();
    inner->output_offset[slot] = 0;
  }
  const size_t framed = (record->raw_reply ? 0 : size_t(QC_PACKET_HEADER_SIZE)) + reply->length;
  // The delegate wrote the first bytes itself (only ever into an empty
  // queue); all of them: nothing is held.
  if (!out.empty()) already_sent = 0;
  if (already_sent >= framed) return;
  if (!record->raw_reply) {
    uint8_t header[QC_PACKET_HEADER_SIZE];
    socket_server_reply_header(header, uint32_t(reply->length));
    out.insert(out.end(), header, header + sizeof header);
  }
  out.insert(out.end(), reply->elements, reply->elements + reply->length);
  inner->output_offset[slot] += already_sent;
  inner->output_progress_time[slot] = NEV_now();
  account_slot(slot);
  if (over_byte_cap(slot)) {
    // A peer that does not take its replies loses its connection, not
    // the server's memory.
    release_storage(out);
    inner->output_offset[slot] = 0;
    account_slot(slot);
    if (record->state != NEV_CLIENT_DETACHED) record->state = NEV_CLIENT_DEAD;
    return;
  }
  flush_slot(slot);
}

bool NEV_Socket_Server::flush_slot(uint32_t slot) {
  int descriptor = inner->descriptors[slot];
  std::vector<uint8_t> &out = inner->output[slot];
  size_t &offset = inner->output_offset[slot];
  while (descriptor >= 0 && offset < out.size()) {
    ssize_t sent = send(descriptor, out.data() + offset, out.size() - offset, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent > 0) {
      offset += size_t(sent);
      inner->output_progress_time[slot] = NEV_now();
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      ++deferred_writes;
      return true;  // the rest when the peer takes it
    }
    // The peer has gone: what is left can never be sent.
    report(this, QC_REPORT_ERRORS, true, "Client: %d ; Error writing to socket (%s).", descriptor, strerror(errno));
    release_storage(out);
    offset = 0;
    account_slot(slot);
    NEV_Server_Client_Record *record = inner->clients[slot];
    if (!record) {
      close_slot(slot, true);
      recompute_high_water_mark();
      return false;
    }
    // The caller closes the connection of a dead record.
    if (record->state != NEV_CLIENT_DETACHED) record->state = NEV_CLIENT_DEAD;
    inner->closed_for_reading[slot] = 1;
    return false;
  }
  if (offset == out.size() && !out.empty()) {
    release_storage(out);
    offset = 0;
    account_slot(slot);
  }
  if (inner->close_when_sent[slot]) {
    close_slot(slot, true);
    recompute_high_water_mark();
    return false;
  }
  return true;
}

void NEV_Socket_Server::finish_slot(uint32_t slot) {
  if (inner->descriptors[slot] >= 0 && inner->output_offset[slot] < inner->output[slot].size()) {
    // The reply goes out first; nothing more is read meanwhile.
    if (inner->clients[slot]) {
      inner->clients[slot]->KOF_release();
      inner->clients[slot] = nullptr;
    }
    inner->close_when_sent[slot] = 1;
    inner->closed_for_reading[slot] = 1;
    if (inner->assemblers[slot]) inner->assemblers[slot]->clear();
    account_slot(slot);
    return;
  }
  close_slot(slot, true);
}

void NEV_Socket_Server::close_slot(uint32_t slot, bool release_record) {
  int descriptor = inner->descriptors[slot];
  if (descriptor >= 0) {
    // Bytes the peer sent that were never read are taken first (a bounded
    // amount): closing over unread bytes resets the connection, and the
    // peer could lose the reply it was sent.
    for (int i = 0; i < 16; ++i)
      if (recv(descriptor, inner->read_buffer.data(), inner->read_buffer.size(), MSG_DONTWAIT) <= 0) break;
    close(descriptor);
  }
  inner->descriptors[slot] = -1;
  inner->closed_for_reading[slot] = 0;
  inner->close_when_sent[slot] = 0;
  if (inner->assemblers[slot]) inner->assemblers[slot]->clear();
  release_storage(inner->output[slot]);
  inner->output_offset[slot] = 0;
  account_slot(slot);
  if (release_record && inner->clients[slot]) {
    inner->clients[slot]->KOF_release();
    inner->clients[slot] = nullptr;
  }
}

void NEV_Socket_Server::recompute_high_water_mark() {
  uint32_t mark = 0;
  for (uint32_t slot = 0; slot < client_high_water_mark; ++slot)
    if (inner->clients[slot] || inner->descriptors[slot] >= 0) mark = slot + 1;
  client_high_water_mark = mark;
}

// ---- reading

void NEV_Socket_Server::read_slot(uint32_t slot) {
  int descriptor = inner->descriptors[slot];
  NEV_Packet_Assembler &assembler = *inner->assemblers[slot];
  bool ended = false;
  for (;;) {
    ssize_t got = recv(descriptor, inner->read_buffer.data(), inner->read_buffer.size(), 0);
    if (got > 0) {
      const double now = NEV_now();
      inner->last_bytes_time[slot] = now;
      if (inner->request_started[slot] == 0 && assembler.pending.empty()) inner->request_started[slot] = now;
      assembler.add(inner->read_buffer.data(), size_t(got));
      account_slot(slot);
      if (over_byte_cap(slot)) {
        // Refused: the bytes go and so does the connection.
        assembler.clear();
        account_slot(slot);
        handle_packet(slot, QC_PACKET_FAILED_READ, assembler);
        return;
      }
      if (size_t(got) < inner->read_buffer.size()) break;
      continue;
    }
    if (got == 0) ended = true;
    else if (errno == EINTR) continue;
    else if (errno != EAGAIN && errno != EWOULDBLOCK) ended = true;
    break;
  }
  for (;;) {
    NEV_Packet_Assembler::Outcome outcome = assembler.next(descriptor);
    if (outcome == NEV_Packet_Assembler::NEED_MORE) break;
    if (outcome == NEV_Packet_Assembler::HTTP_ERROR) {
      // An HTTP request this server does not serve: a short error reply,
      // then the connection closes.
      ++http_error_replies;
      report(this, QC_REPORT_NOTICES, false, "Client: %d ; Answering an unserved HTTP request with %u.", descriptor,
             unsigned(assembler.http_status));
      KOF_Bytes *reply = NEV_new_http_error_reply_retry_after(assembler.http_status, 0);
      if (assembler.head_only) {
        // A HEAD request gets the head only.
        const std::string_view text(reinterpret_cast<const char *>(reply->elements), reply->length);
        const size_t end = text.find("\n\n");
        if (end != std::string_view::npos) reply->length = uint32_t(end + 2);
      }
      std::vector<uint8_t> &out = inner->output[slot];
      if (inner->output_offset[slot] == out.size()) {
        out.clear();
        inner->output_offset[slot] = 0;
      }
      out.insert(out.end(), reply->elements, reply->elements + reply->length);
      reply->KOF_release();
      inner->output_progress_time[slot] = NEV_now();
      assembler.clear();
      NEV_Server_Client_Record *record = inner->clients[slot];
      const uint32_t status = record ? load_status(record) : NEV_STATUS_IDLE;
      if (record && status != NEV_STATUS_IDLE && status != NEV_STATUS_FINISHED) {
        // A request in progress keeps the connection until its reply.
        inner->output[slot].resize(inner->output_offset[slot]);
        record->state = NEV_CLIENT_ONE_SHOT;
        inner->closed_for_reading[slot] = 1;
        account_slot(slot);
        return;
      }
      finish_slot(slot);
      if (inner->descriptors[slot] >= 0) flush_slot(slot);
      recompute_high_water_mark();
      return;
    }
    uint32_t type = outcome == NEV_Packet_Assembler::PACKET ? assembler.type : uint32_t(QC_PACKET_FAILED_READ);
    uint32_t length = outcome == NEV_Packet_Assembler::PACKET ? uint32_t(assembler.payload.size()) : 0;
    if (type == QC_PACKET_KEEP_ALIVE) report(this, QC_REPORT_NOTICES, false, "Client: %d ; Received keep alive instruction.", descriptor);
    else if (type == QC_PACKET_CLOSE) report(this, QC_REPORT_NOTICES, false, "Client: %d ; Received close instruction.", descriptor);
    else if (type == QC_PACKET_FAILED_READ) report(this, QC_REPORT_NOTICES, false, "Client: %d ; Received read error.", descriptor);
    else report(this, QC_REPORT_NOTICES, false, "Client: %d ; Received with length: %u.", descriptor, length);
    if (length == 0) type = QC_PACKET_CLOSE;
    const bool open = handle_packet(slot, type, assembler);
    // The request now belongs to its record: its copy here goes.
    release_storage(assembler.payload);
    account_slot(slot);
    if (!open) return;  // the slot was closed
  }
  if (ended) end_of_input(slot);
}

void NEV_Socket_Server::end_of_input(uint32_t slot) {
  NEV_Server_Client_Record *record = inner->clients[slot];
  uint32_t status = record ? load_status(record) : NEV_STATUS_IDLE;
  const bool waiting = record && (record->state == NEV_CLIENT_PERSISTENT || record->state == NEV_CLIENT_ONE_SHOT) &&
                       status != NEV_STATUS_IDLE;
  if (maximum_delegates != 0 && waiting) {
    // A peer that half-closed after its request still gets the reply; the
    // connection closes after it.
    record->state = NEV_CLIENT_ONE_SHOT;
    inner->closed_for_reading[slot] = 1;
    inner->assemblers[slot]->clear();
    account_slot(slot);
    return;
  }
  if (maximum_delegates == 0) {
    report(this, QC_REPORT_NOTICES, false, "Client: %d ; Removing client.", inner->descriptors[slot]);
    ++pass_activity;
    finish_slot(slot);  // a reply still on its way goes out first
    recompute_high_water_mark();
    return;
  }
  NEV_Packet_Assembler &assembler = *inner->assemblers[slot];
  handle_packet(slot, QC_PACKET_CLOSE, assembler);
}

// Answers false when the slot's connection was closed.
bool NEV_Socket_Server::handle_packet(uint32_t slot, uint32_t type, NEV_Packet_Assembler &assembler) {
  int descriptor = inner->descriptors[slot];
  double now = NEV_now();
  NEV_Server_Client_Record *record = inner->clients[slot];
  if ((type >= QC_PACKET_REQUEST && type <= QC_PACKET_KEEP_ALIVE) && !record) {
    record = (new NEV_Server_Client_Record)->NEV_init_with_index(int32_t(slot));
    inner->clients[slot] = record;
  }
  if (type >= QC_PACKET_REQUEST && type <= QC_PACKET_ONE_SHOT) {
    uint32_t status = load_status(record);
    if (maximum_delegates != 0 && (status == NEV_STATUS_SENDING || status == NEV_STATUS_FINISHED ||
                                   status == NEV_STATUS_FINISHED_DETACH)) {
      // The reply of the previous request is out (the delegate wrote it)
      // or finished: its rendezvous comes first, then this request.
      while (load_status(record) == NEV_STATUS_SENDING) std::this_thread::yield();
      rendezvous_slot(slot, now);
      if (inner->descriptors[slot] < 0 || inner->closed_for_reading[slot]) return false;
      record = inner->clients[slot];
      if (!record) {
        record = (new NEV_Server_Client_Record)->NEV_init_with_index(int32_t(slot));
        inner->clients[slot] = record;
      }
      status = load_status(record);
    }
    if (maximum_delegates != 0 && (status == NEV_STATUS_QUEUED || status == NEV_STATUS_PROCESSING ||
                                   status == NEV_STATUS_READY)) {
      // A request before the reply of the previous one: the connection does
      // not keep to request-reply; the request in progress is not disturbed.
      // Counted, not reported one line each.
      ++ignored_packets;
      return true;
    }
    record->NEV_reset_for_request(0);
    record->NEV_take_input_bytes_count_order(assembler.payload.data(), uint32_t(assembler.payload.size()),
                                             assembler.order);
    record->request_time = record->activity_time = now;
    inner->request_started[slot] = 0;
    if (maximum_delegates != 0) {
      record->state = type == QC_PACKET_ONE_SHOT ? NEV_CLIENT_ONE_SHOT : NEV_CLIENT_PERSISTENT;
      // Ready requests a free worker takes at this pass are not waiting.
      const uint32_t busy_workers = uint32_t(inner->running.size());
      const uint32_t free_workers = worker_limit > busy_workers ? worker_limit - busy_workers : 0;
      if (queue_limit != 0 && worker_limit != 0 && NEV_queued_request_count() >= queue_limit + free_workers) {
        // Every worker is busy and the queue is full: answered at once
        // (at the rendezvous) with the busy reply.
        ++busy_replies;
        record->raw_reply = assembler.is_direct;
        record->owns_output = 1;
        record->output_bytes = NEV_new_busy_reply();
        store_status(record, NEV_STATUS_FINISHED);
        return true;
      }
      store_status(record, NEV_STATUS_READY);
      inner->queued.emplace_back(slot, record);
      return true;
    }
    record->state = type == QC_PACKET_ONE_SHOT ? NEV_CLIENT_ONE_SHOT : NEV_CLIENT_PERSISTENT;
    ++pass_activity;
    if (processor) {
      NEV_Client_State_Delegate *inline_processor =
          processor->KOF_is_kind_of_class(NEV_Client_State_Delegate::KOF_class_record())
              ? static_cast<NEV_Client_State_Delegate *>(processor)
              : nullptr;
      if (inline_processor) inline_processor->NEV_process_client(record);
    }
    if (record->output_bytes) queue_reply(slot, record, "Sending");
    ++total_requests;
    if (record->state == NEV_CLIENT_ONE_SHOT || record->state == NEV_CLIENT_DEAD) {
      report(this, QC_REPORT_NOTICES, false, "Client: %d ; Removing one-shot client.", descriptor);
      record->NEV_reset_for_request(1);
      finish_slot(slot);
      recompute_high_water_mark();
      return false;
    }
    if (inner->descriptors[slot] < 0) return false;  // the peer had gone
    return true;
  }
  if (type == QC_PACKET_KEEP_ALIVE) {
    record->activity_time = now;
    inner->request_started[slot] = 0;
    return true;
  }
  if (type == QC_PACKET_CLOSE || type == QC_PACKET_FAILED_READ) {
    if (maximum_delegates != 0 && record) {
      if (record->state != NEV_CLIENT_DETACHED) {
        record->state = NEV_CLIENT_DEAD;
        uint32_t status = load_status(record);
        // A record a delegate still works on is finished by the stale
        // check or the delegate; the rest are closed at the rendezvous.
        if (status != NEV_STATUS_QUEUED && status != NEV_STATUS_PROCESSING && status != NEV_STATUS_SENDING)
          store_status(record, NEV_STATUS_FINISHED);
      }
      // No more reading from a peer that has gone.
      if (inner->descriptors[slot] >= 0) shutdown(inner->descriptors[slot], SHUT_RD);
      inner->assemblers[slot]->clear();
      inner->closed_for_reading[slot] = 1;
      return false;
    }
    report(this, QC_REPORT_NOTICES, false, "Client: %d ; Removing client.", descriptor);
    ++pass_activity;
    finish_slot(slot);
    recompute_high_water_mark();
    return false;
  }
  return true;  // other types are ignored
}

void NEV_Socket_Server::sent_read_clients(KOF_Unsigned_Array *ready_slots) {
  for (uint32_t i = 0; ready_slots && i < ready_slots->length; ++i) {
    const uint32_t slot = ready_slots->elements[i];
    if (slot < client_high_water_mark && inner->descriptors[slot] >= 0) inner->readable[slot] = 1;
  }
  NEV_read_clients();
}

void NEV_Socket_Server::NEV_read_clients() {
  for (uint32_t slot = 0; slot < client_high_water_mark; ++slot) {
    if (inner->descriptors[slot] < 0 || !inner->readable[slot] || inner->closed_for_reading[slot]) continue;
    read_slot(slot);
  }
}

// ---- delegates

NEV_Client_State_Delegate *NEV_Socket_Server::new_delegate() {
  ZQ_Class *cls = delegate_class ? delegate_class : NEV_Client_State_Delegate::KOF_class_record();
  ZQ_Root *object = cls->KOF_alloc();
  if (!object->KOF_is_kind_of_class(NEV_Client_State_Delegate::KOF_class_record())) {
    object->KOF_release();
    report(this, QC_REPORT_ERRORS, true, "ERROR: The delegate class is not a client state delegate; using the base class.");
    object = NEV_Client_State_Delegate::KOF_class_record()->KOF_alloc();
  }
  return static_cast<NEV_Client_State_Delegate *>(object)->NEV_init_with_server(this);
}

void NEV_Socket_Server::give_back_delegate(NEV_Server_Client_Record *record) {
  NEV_Client_State_Delegate *delegate = record->delegate;
  record->delegate = nullptr;
  if (!delegate) return;
  delegate->NEV_exchange_record_expecting(nullptr, record);
  auto &running = inner->running;
  auto found = std::find(running.begin(), running.end(), delegate);
  if (found == running.end()) return;  // already ended or given back
  if (!delegate->running) return;       // its thread ended; the finished list has it
  inner->idle.push_back(delegate);
  running.erase(found);
}

void NEV_Socket_Server::assign_delegate(uint32_t slot, NEV_Server_Client_Record *record) {
  if (inner->started_this_pass >= maximum_delegates) return;  // stays ready for the next pass
  NEV_Client_State_Delegate *delegate = record->delegate;
  // Every worker busy: the request waits in the queue.
  if (worker_limit != 0 && !delegate && inner->idle.empty() && inner->running.size() >= worker_limit) return;
  if (delegate && !delegate->running) {
    // Its thread ended (a disposition ended it); serve with another.
    record->delegate = nullptr;
    delegate = nullptr;
  }
  if (delegate) {
    report(this, QC_REPORT_NOTICES, true, "Client: %d ; Reusing existing client state delegate.", inner->descriptors[slot]);
  }
  while (!delegate && !inner->idle.empty()) {
    delegate = inner->idle.back();
    inner->idle.pop_back();
    if (!delegate->running) {
      // Its thread ended after it came back; the finished list has it.
      delegate->KOF_release();
      delegate = nullptr;
      continue;
    }
    inner->running.push_back(delegate);
  }
  if (delegate) {
  } else {
    delegate = new_delegate();
    inner->running.push_back(delegate);
  }
  // With nothing queued for the connection the delegate may write its
  // reply itself (one hand-over fewer); otherwise it waits its turn here.
  const bool nothing_queued = inner->output_offset[slot] >= inner->output[slot].size() && !inner->close_when_sent[slot];
  inner->direct_descriptors[slot] = nothing_queued ? inner->descriptors[slot] : -1;
  inner->direct_records[slot] = nothing_queued ? record : nullptr;
  inner->direct_sent[slot] = 0;
  store_status(record, NEV_STATUS_QUEUED);
  inner->trim_pending = true;
  record->delegate = delegate;
  delegate->NEV_exchange_record_expecting(record, nullptr);
  if (!delegate->running) {
    delegate->running = 1;
    delegate->cancelled = 0;
    KOF_Thread::KOF_detach_selector_to_target_with_object(ZQ_SEL("NEV_run_delegate_thread:"), delegate, this);
    ++inner->started_this_pass;
  }
  delegate->NEV_wake();
  // A reply the loop sends itself goes out sooner while it keeps looking
  // for a short while; one the delegate writes needs no look.
  if (!nothing_queued) inner->spin_until = NEV_now() + k_spin_seconds;
  ++pass_activity;
}

void NEV_Socket_Server::rendezvous_slot(uint32_t slot, double now) {
  NEV_Server_Client_Record *record = inner->clients[slot];
  if (!record) return;
  int descriptor = inner->descriptors[slot];
  uint32_t status = load_status(record);
  if (status == NEV_STATUS_READY) {
    // Ready requests are handed over in the order they came.
    if (worker_limit == 0) assign_delegate(slot, record);
    return;
  }
  if (status == NEV_STATUS_SENDING) return;  // finished as soon as the delegate's write returns
  if (status == NEV_STATUS_PROCESSING || status == NEV_STATUS_QUEUED) {
    if (now - record->request_time > stale_seconds || now - record->activity_time > hung_seconds) {
      // Taken from the delegate only while it has not begun its reply: a
      // delegate writing to the connection keeps it open until it is done.
      uint32_t seen = status;
      if (!__atomic_compare_exchange_n(&record->status, &seen, uint32_t(NEV_STATUS_FINISHED), false,
                                       __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
        return;
      report(this, QC_REPORT_ERRORS, true, "Client: %d ; NOTICE: Encountered stale client, setting to dead client.", descriptor);
      NEV_Client_State_Delegate *delegate = record->delegate;
      if (delegate && delegate->NEV_exchange_record_expecting(nullptr, record)) {
        delegate->cancelled = 1;
      }
      // The delegate ends its thread once its processing returns; the
      // server keeps it until then (it is in the running list).
      record->delegate = nullptr;
      record->state = NEV_CLIENT_DEAD;
      record->disposition = NEV_DISPOSITION_ABANDONED;
      pass_processing_level = std::max(pass_processing_level, record->processing_level);
      ++pass_activity;
      status = NEV_STATUS_FINISHED;
    } else {
      return;
    }
  }
  if (status != NEV_STATUS_FINISHED && status != NEV_STATUS_FINISHED_DETACH) return;
  const size_t sent_by_delegate = inner->direct_records[slot] == record ? inner->direct_sent[slot] : 0;
  inner->direct_descriptors[slot] = -1;
  inner->direct_records[slot] = nullptr;
  inner->direct_sent[slot] = 0;
  if (record->index != int32_t(slot))
    report(this, QC_REPORT_ERRORS, true, "Client: %d ; NOTICE: The reverse key is out of synch.", descriptor);
  if (descriptor >= 0 && (record->state == NEV_CLIENT_PERSISTENT || record->state == NEV_CLIENT_ONE_SHOT)) {
    if (record->output_bytes) queue_reply(slot, record, "Rendezvous sending", sent_by_delegate);
    pass_processing_level = std::max(pass_processing_level, record->processing_level);
    ++total_requests;
    ++pass_activity;
  }
  if (!keeps_delegates_with_clients) {
    // (A request answered busy never had one.)
    if (!record->delegate && record->state != NEV_CLIENT_DEAD && worker_limit == 0)
      report(this, QC_REPORT_ERRORS, true,
             "Client: %d ; ERROR: Encountered a client state without a delegate. That means there will be a "
             "delegate and thread leak.",
             descriptor);
    give_back_delegate(record);
  }
  if (status == NEV_STATUS_FINISHED_DETACH) {
    // The connection stays; its next request gets a new record.
    give_back_delegate(record);
    record->index = -1;
    store_status(record, NEV_STATUS_IDLE);
    record->state = NEV_CLIENT_DETACHED;
    inner->detached.push_back(record);
    inner->clients[slot] = nullptr;
    return;
  }
  store_status(record, NEV_STATUS_IDLE);
  if (record->state == NEV_CLIENT_DEAD || record->state == NEV_CLIENT_ONE_SHOT) {
    if (record->state == NEV_CLIENT_DEAD)
      report(this, QC_REPORT_NOTICES, false, "Client: %d ; Rendezvous removing dead client.", descriptor);
    else
      report(this, QC_REPORT_NOTICES, false, "Client: %d ; Rendezvous removing one-shot client.", descriptor);
    if (keeps_delegates_with_clients) give_back_delegate(record);
    finish_slot(slot);
  }
}

void NEV_Socket_Server::dispatch_queued_requests() {
  auto &queued = inner->queued;
  while (!queued.empty()) {
    auto [slot, record] = queued.front();
    if (inner->clients[slot] != record || inner->descriptors[slot] < 0 || load_status(record) != NEV_STATUS_READY) {
      queued.pop_front();  // closed, refused or handed over meanwhile
      continue;
    }
    if (worker_limit == 0) {
      queued.pop_front();  // handed over in slot order by the rendezvous
      continue;
    }
    assign_delegate(slot, record);
    if (load_status(record) == NEV_STATUS_READY) break;  // every worker busy
    queued.pop_front();
  }
}

uint32_t NEV_Socket_Server::NEV_queued_request_count() {
  uint32_t count = 0;
  for (auto [slot, record] : inner->queued)
    if (inner->clients[slot] == record && inner->descriptors[slot] >= 0 && load_status(record) == NEV_STATUS_READY)
      ++count;
  return count;
}

KOF_Bytes *NEV_Socket_Server::NEV_new_busy_reply() {
  return NEV_new_http_error_reply_retry_after(503, busy_retry_seconds ? busy_retry_seconds : 1);
}

KOF_Bytes *NEV_Socket_Server::NEV_new_http_error_reply_retry_after(uint32_t status, uint32_t retry_after_seconds) {
  const char *text = status == 503   ? "The server is busy. Please try again shortly.\n"
                     : status == 404 ? "Not found.\n"
                     : status == 413 ? "The request body is too large.\n"
                     : status == 414 ? "The request line is too long.\n"
                                     : "Bad request.\n";
  const uint32_t length = uint32_t(strlen(text));
  KOF_Bytes *output = (new KOF_Bytes)->KOF_init_with_capacity(length + 512);
  ZQ_Ref<NEV_HTTP_Response_Header> header((new NEV_HTTP_Response_Header)->KOF_init());
  header->set_NEV_status(status);
  header->set_NEV_content_type(NEV_CONTENT_PLAIN_TEXT);
  header->set_NEV_body(reinterpret_cast<const uint8_t *>(text));
  header->set_NEV_body_length(length);
  header->set_NEV_closes_connection(1);
  header->set_NEV_is_error_reply(1);
  header->set_NEV_retry_after_seconds(retry_after_seconds);
  header->set_NEV_output(output);
  header->NEV_build_response();
  header->set_NEV_output(nullptr);
  return output;
}

void NEV_Socket_Server::close_timed_out_headers(double now) {
  if (header_seconds <= 0) return;
  for (uint32_t slot = 0; slot < client_high_water_mark; ++slot) {
    if (inner->descriptors[slot] < 0 || inner->close_when_sent[slot] || inner->request_started[slot] == 0) continue;
    if (now - inner->request_started[slot] <= header_seconds) continue;
    NEV_Server_Client_Record *record = inner->clients[slot];
    if (record && load_status(record) != NEV_STATUS_IDLE) continue;  // a request in hand
    if (inner->output_offset[slot] < inner->output[slot].size()) continue;  // a reply on its way
    ++header_timeouts;
    report(this, QC_REPORT_NOTICES, false, "Client: %d ; Closing client that sent no whole request in time.",
           inner->descriptors[slot]);
    if (record && keeps_delegates_with_clients && maximum_delegates != 0) give_back_delegate(record);
    close_slot(slot, true);
    ++pass_activity;
  }
}

void NEV_Socket_Server::give_back_memory_when_idle() {
  // After a burst the rendering threads' freed pages go back to the system
  // once no request is in hand (the allocator keeps them otherwise).
  if (!inner->trim_pending) return;
  if (!inner->running.empty() || NEV_queued_request_count() != 0) {
    inner->idle_since = 0;
    return;
  }
  // A delegate lets go of its request's objects just after its reply is
  // out: the pool must have been idle a moment first.
  const double now = NEV_now();
  if (inner->idle_since == 0) inner->idle_since = now;
  if (now - inner->idle_since < k_trim_after_idle_seconds) return;
  inner->trim_pending = false;
  inner->idle_since = 0;
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void NEV_Socket_Server::NEV_rendezvous_delegates() {
  double now = NEV_now();
  for (uint32_t slot = 0; slot < client_high_water_mark; ++slot) rendezvous_slot(slot, now);
  dispatch_queued_requests();
  remove_idle_clients(now);
  // Detached records whose work is over give their delegate back.
  auto &detached = inner->detached;
  for (size_t i = 0; i < detached.size();) {
    NEV_Server_Client_Record *record = detached[i];
    if (record->state == NEV_CLIENT_DEAD || (record->state == NEV_CLIENT_DETACHED && load_status(record) == NEV_STATUS_FINISHED)) {
      give_back_delegate(record);
      record->KOF_release();
      detached.erase(detached.begin() + long(i));
    } else {
      ++i;
    }
  }
  recompute_high_water_mark();
  peak_delegates = std::max(peak_delegates, inner->started_this_pass);
  maximum_peak = std::max(maximum_peak, peak_delegates);
}

void NEV_Socket_Server::remove_idle_clients(double now) {
  for (uint32_t slot = 0; slot < client_high_water_mark; ++slot) {
    int descriptor = inner->descriptors[slot];
    if (descriptor < 0) continue;
    NEV_Server_Client_Record *record = inner->clients[slot];
    if (!record) {
      // A closing connection whose peer does not take the rest of its reply.
      if (inner->close_when_sent[slot] && now - inner->output_progress_time[slot] > stale_seconds) {
        report(this, QC_REPORT_ERRORS, true, "Client: %d ; NOTICE: Removing stale client.", descriptor);
        close_slot(slot, true);
        ++pass_activity;
      }
      continue;
    }
    // Delegate mode: a connection between requests is dropped as the
    // inline mode drops it, stale after its last request or hung.
    if (maximum_delegates == 0 || load_status(record) != NEV_STATUS_IDLE) continue;
    if (record->state != NEV_CLIENT_CONNECTED && record->state != NEV_CLIENT_PERSISTENT) continue;
    const bool stale = now - record->request_time > stale_seconds;
    if (!stale && !(now - record->activity_time > hung_seconds)) continue;
    report(this, QC_REPORT_ERRORS, true, stale ? "Client: %d ; NOTICE: Removing stale client." : "Client: %d ; NOTICE: Removing hung client.",
           descriptor);
    if (keeps_delegates_with_clients) give_back_delegate(record);
    close_slot(slot, true);
    ++pass_activity;
  }
  recompute_high_water_mark();
}

int32_t NEV_Socket_Server::idle_victim_slot() {
  // The connection idle the longest: no request in hand, no reply on its
  // way (a request not yet whole is no request in hand).
  int32_t victim = -1;
  double oldest = 0;
  for (uint32_t slot = 0; slot < client_high_water_mark; ++slot) {
    if (inner->descriptors[slot] < 0 || inner->close_when_sent[slot] ||
        inner->output_offset[slot] < inner->output[slot].size())
      continue;
    NEV_Server_Client_Record *record = inner->clients[slot];
    if (record && (load_status(record) != NEV_STATUS_IDLE || record->state == NEV_CLIENT_DETACHED)) continue;
    double last = inner->last_bytes_time[slot];
    if (victim < 0 || last < oldest) {
      victim = int32_t(slot);
      oldest = last;
    }
  }
  return victim;
}

void NEV_Socket_Server::accept_at_descriptor_limit(int error) {
  if (inner->reserve_descriptor < 0) {
    // Nothing to take the next connection with: accepting rests a moment
    // instead of spinning on a listener that stays ready.
    report(this, QC_REPORT_ERRORS, true, "Error accepting client: %s", strerror(error));
    inner->accept_paused_until = NEV_now() + 0.05;
    return;
  }
  // The reserve's number takes the newcomer for a moment.
  close(inner->reserve_descriptor);
  inner->reserve_descriptor = -1;
  sockaddr_storage address = {};
  socklen_t size = sizeof address;
  int descriptor = accept4(listening_socket, reinterpret_cast<sockaddr *>(&address), &size, SOCK_CLOEXEC);
  if (descriptor >= 0) {
    ++limit_closed_clients;
    int32_t victim = idle_victim_slot();
    if (victim < 0) {
      report(this, QC_REPORT_ERRORS, true, "Client: %d ; NOTICE: Refusing client at the descriptor limit.", descriptor);
      close(descriptor);
    } else {
      // The connection idle the longest makes room for the newcomer.
      report(this, QC_REPORT_ERRORS, true, "Client: %d ; NOTICE: Dropping idle client at the descriptor limit.",
             inner->descriptors[victim]);
      close_slot(uint32_t(victim), true);
      take_client(descriptor, address);
    }
  }
  inner->reserve_descriptor = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (inner->reserve_descriptor < 0) inner->accept_paused_until = NEV_now() + 0.05;
}

void NEV_Socket_Server::NEV_remove_stale_clients() {
  double now = NEV_now();
  for (uint32_t slot = 0; slot < client_high_water_mark; ++slot) {
    NEV_Server_Client_Record *record = inner->clients[slot];
    if (!record || record->state == NEV_CLIENT_FREE) continue;
    int descriptor = inner->descriptors[slot];
    if (now - record->request_time > stale_seconds)
      report(this, QC_REPORT_ERRORS, true, "Client: %d ; NOTICE: Removing stale client.", descriptor);
    else if (now - record->activity_time > hung_seconds)
      report(this, QC_REPORT_ERRORS, true, "Client: %d ; NOTICE: Removing hung client.", descriptor);
    else
      continue;
    store_status(record, NEV_STATUS_IDLE);
    close_slot(slot, true);
    ++pass_activity;
  }
  recompute_high_water_mark();
  auto &detached = inner->detached;
  for (size_t i = 0; i < detached.size();) {
    NEV_Server_Client_Record *record = detached[i];
    bool stale = now - record->request_time > stale_seconds;
    bool hung = !stale && now - record->activity_time > hung_seconds;
    if (stale || hung) {
      report(this, QC_REPORT_ERRORS, true, stale ? "Client Index: %d ; NOTICE: Removing stale detached client."
                                  : "Client Index: %d ; NOTICE: Removing hung detached client.",
             int(i));
      record->KOF_release();
      detached.erase(detached.begin() + long(i));
    } else {
      ++i;
    }
  }
}

void NEV_Socket_Server::NEV_report_statistics() {
  if (report_level < QC_REPORT_NOTICES) return;
  double now = NEV_now();
  if (now - last_statistics_time <= 10.0) return;
  statistics_lock->KOF_lock();
  ++report_count;
  std::string_view text = name ? name->KOF_string_view() : std::string_view();
  if (maximum_delegates != 0)
    printf("%.*s %d: %d (%d requests, %d peak delegates). Totals: (%d requests, %d maximum delegates, %d seconds).\n",
           int(text.size()), text.data(), int(channel + 1), int(report_count), int(total_requests - previous_total),
           int(peak_delegates), int(total_requests), int(maximum_peak), int(now - start_time));
  else
    printf("%.*s %d: %d (%d requests). Totals: (%d requests, %d seconds).\n", int(text.size()), text.data(),
           int(channel + 1), int(report_count), int(total_requests - previous_total), int(total_requests),
           int(now - start_time));
  fflush(stdout);
  last_peak = peak_delegates;
  last_statistics_time = now;
  previous_total = total_requests;
  inner->idle_counter = 0;
  peak_delegates = 0;
  statistics_lock->KOF_unlock();
}

// ---- the loop

void NEV_Socket_Server::NEV_wake_loop() {
  // Counted first: a loop about to sleep sees the count change and does
  // not sleep; one already asleep is seen here and woken.
  inner->wakes.fetch_add(1, std::memory_order_seq_cst);
  if (inner->wake_pipe[1] >= 0 && inner->sleeping.load(std::memory_order_seq_cst)) {
    char byte = 1;
    ssize_t ignored = write(inner->wake_pipe[1], &byte, 1);
    (void)ignored;
  }
}

void NEV_Socket_Server::NEV_add_finished_delegate(NEV_Client_State_Delegate *delegate) {
  {
    std::lock_guard<std::mutex> hold(inner->finished_lock);
    delegate->KOF_retain();
    inner->finished.push_back(delegate);
  }
  NEV_wake_loop();
}

void NEV_Socket_Server::release_finished_delegates() {
  std::vector<NEV_Client_State_Delegate *> ended;
  {
    std::lock_guard<std::mutex> hold(inner->finished_lock);
    ended.swap(inner->finished);
  }
  for (auto *delegate : ended) {
    // The server's own reference goes with it, wherever it was kept.
    for (auto *list : {&inner->running, &inner->idle}) {
      auto found = std::find(list->begin(), list->end(), delegate);
      if (found != list->end()) {
        list->erase(found);
        delegate->KOF_release();
      }
    }
    for (uint32_t slot = 0; slot < client_high_water_mark; ++slot)
      if (inner->clients[slot] && inner->clients[slot]->delegate == delegate) inner->clients[slot]->delegate = nullptr;
    for (auto *record : inner->detached)
      if (record->delegate == delegate) record->delegate = nullptr;
    delegate->KOF_release();
  }
}

namespace {

// The wait of an idle pass: grows stepwise so an idle server costs almost
// nothing; a ready descriptor or a wake ends it at once.
double idle_wait(uint32_t idle_passes) {
  if (idle_passes <= 100000) return 0;
  if (idle_passes <= 110000) return 0.001;
  if (idle_passes <= 111000) return 0.1;
  return 0.5;
}

}  // namespace

void NEV_Socket_Server::NEV_run() {
  run_state = NEV_RUN_STATE_RUNNING;
  has_ended = 0;
  if (!NEV_open_listening_socket()) {
    // Nothing to wait on: the loop ends at once.
    run_state = NEV_RUN_STATE_STOPPING;
    has_ended = 1;
    return;
  }
  std::string_view text = name ? name->KOF_string_view() : std::string_view();
  if (report_level >= QC_REPORT_NOTICES) {
    printf("%.*s: Version %u.%u.%u; Starting client acquisition for channel %d.\n", int(text.size()), text.data(),
           k_version_major, k_version_minor, k_version_patch, int(channel + 1));
    fflush(stdout);
  }
  if (inner->reserve_descriptor < 0) inner->reserve_descriptor = open("/dev/null", O_RDONLY | O_CLOEXEC);
  inner->idle_counter = 0;
  total_requests = previous_total = peak_delegates = maximum_peak = last_peak = report_count = 0;
  start_time = last_statistics_time = NEV_now();
  std::vector<pollfd> waits;
  std::vector<uint32_t> slots;
  // The wakes counted before the loop last looked at the states.
  uint64_t wakes_seen = inner->wakes.load(std::memory_order_seq_cst);
  auto *scope = new ZQ_Autorelease_Scope;
  for (uint64_t pass = 1;; ++pass) {
    if (pass % 1000 == 0) {
      delete scope;
      scope = new ZQ_Autorelease_Scope;
    }
    if (maximum_delegates != 0) release_finished_delegates();
    NEV_report_statistics();
    if (service) service->NEV_is_due();

    waits.clear();
    slots.clear();
    waits.push_back({inner->wake_pipe[0], POLLIN, 0});
    run_state_lock->KOF_lock();
    int listening = listening_socket;
    run_state_lock->KOF_unlock();
    const double pass_start = NEV_now();
    const bool accept_paused = pass_start < inner->accept_paused_until;
    if (listening >= 0 && !accept_paused) waits.push_back({listening, POLLIN, 0});
    size_t first_client = waits.size();
    bool has_output = false;
    for (uint32_t slot = 0; slot < client_high_water_mark; ++slot) {
      inner->readable[slot] = 0;
      if (inner->descriptors[slot] < 0) continue;
      short events = inner->closed_for_reading[slot] ? 0 : POLLIN;
      if (inner->output_offset[slot] < inner->output[slot].size()) events |= POLLOUT;
      if (!events) continue;
      has_output = has_output || (events & POLLOUT);
      waits.push_back({inner->descriptors[slot], events, 0});
      slots.push_back(slot);
    }
    bool has_work = service || client_high_water_mark != 0;
    // Everything the loop answers wakes its wait (a client, a newcomer, a
    // finishing delegate, a stop), so the shortest wait is a millisecond
    // rather than the select time-out: a loop that looked again every few
    // microseconds only took the processor from the threads doing the work.
    double wait = has_work ? std::max({select_timeout, k_shortest_wait_seconds, idle_wait(inner->idle_counter)})
                           : k_idle_wait_seconds;
    if (has_work && maximum_delegates != 0 && NEV_running_delegate_count() != 0 && wait > 0.001)
      wait = 0.001;  // a finish that sent its reply whole is looked at here; others also wake the loop
    // Just after a hand-over the loop looks again at once for a short
    // while: a quick reply then goes out without a sleep and a wake-up.
    bool spinning = NEV_now() < inner->spin_until;
    if (spinning) wait = 0;
    if (accept_paused) wait = std::min(wait, inner->accept_paused_until - pass_start);
    if (has_output && wait > 0.05) wait = 0.05;  // stuck replies are checked for staleness
    if (inner->trim_pending && wait > k_trim_after_idle_seconds) wait = k_trim_after_idle_seconds;
    if (has_output && wait > longest_pending_output_wait) longest_pending_output_wait = wait;
    if (wait > 0) {
      inner->sleeping.store(1, std::memory_order_seq_cst);
      if (inner->wakes.load(std::memory_order_seq_cst) != wakes_seen) wait = 0;
    }
    timespec limit;
    limit.tv_sec = time_t(wait);
    limit.tv_nsec = long((wait - double(limit.tv_sec)) * 1e9);
    int ready = ppoll(waits.data(), nfds_t(waits.size()), &limit, nullptr);
    inner->sleeping.store(0, std::memory_order_relaxed);
    wakes_seen = inner->wakes.load(std::memory_order_seq_cst);
    if (ready < 0) {
      if (errno != EINTR) report(this, QC_REPORT_ERRORS, true, "Error (%d) on select: %s", int(waits.size()), strerror(errno));
      ready = 0;
    }
    if (ready > 0 && (waits[0].revents & POLLIN)) {
      char drain[64];
      while (read(inner->wake_pipe[0], drain, sizeof drain) == ssize_t(sizeof drain)) {
      }
    }
    pass_activity = 0;
    pass_processing_level = 0;
    inner->started_this_pass = 0;
    run_state_lock->KOF_lock();
    uint32_t state = run_state;
    bool accept_ready = listening >= 0 && !accept_paused && waits.size() > 1 && (waits[1].revents & POLLIN);
    if (state == NEV_RUN_STATE_RUNNING && accept_ready) NEV_accept_client();
    run_state_lock->KOF_unlock();
    if (state != NEV_RUN_STATE_RUNNING) break;
    if (ready > 0) {
      for (size_t i = first_client; i < waits.size(); ++i) {
        const uint32_t slot = slots[i - first_client];
        if ((waits[i].revents & (POLLOUT | POLLERR | POLLHUP)) && inner->descriptors[slot] == waits[i].fd &&
            inner->output_offset[slot] < inner->output[slot].size() && !flush_slot(slot)) {
          NEV_Server_Client_Record *record = inner->clients[slot];
          if (record && record->state == NEV_CLIENT_DEAD &&
              (maximum_delegates == 0 || load_status(record) == NEV_STATUS_IDLE)) {
            if (keeps_delegates_with_clients && maximum_delegates != 0) give_back_delegate(record);
            close_slot(slot, true);
          }
          continue;
        }
        if ((waits[i].revents & (POLLIN | POLLHUP | POLLERR)) && inner->descriptors[slot] == waits[i].fd)
          inner->readable[slot] = 1;
      }
      NEV_read_clients();
    }
    if (maximum_delegates != 0) {
      NEV_rendezvous_delegates();
      give_back_memory_when_idle();
    } else {
      NEV_remove_stale_clients();
      remove_idle_clients(NEV_now());
    }
    close_timed_out_headers(NEV_now());
    if (pass_activity != 0) inner->idle_counter = 0;
    else ++inner->idle_counter;
    idle_passes = inner->idle_counter;
  }
  // Ends every delegate thread that waits for work.
  for (auto *list : {&inner->idle, &inner->running})
    for (auto *delegate : *list) delegate->NEV_end_thread();
  for (auto *delegate : inner->idle) delegate->KOF_release();
  inner->idle.clear();
  release_finished_delegates();
  if (inner->reserve_descriptor >= 0) close(inner->reserve_descriptor);
  inner->reserve_descriptor = -1;
  delete scope;
  report(this, QC_REPORT_NOTICES, false, "Terminated.");
  has_ended = 1;
}

void NEV_Socket_Server::NEV_run_server_thread(ZQ_Root *) {
  {
    ZQ_Autorelease_Scope scope;
    NEV_run();
  }
  report(this, QC_REPORT_ERRORS, true, "Exiting server thread.");
}

void NEV_Socket_Server::NEV_stop() {
  run_state_lock->KOF_lock();
  run_state = NEV_RUN_STATE_STOPPING;
  bool was_listening = listening_socket >= 0;
  if (was_listening) close(listening_socket);
  listening_socket = -1;
  // Only the socket file this server bound is removed: the other channels
  // may belong to servers still running.
  if (was_listening && (server_type == QC_CONNECTION_UNIX_PATH || server_type == QC_CONNECTION_UNIX_LOCAL)) {
    std::string path = socket_path(this, inner->unix_prefix, channel);
    struct stat info;
    if (!path.empty() && lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == getuid())
      unlink(path.c_str());
  }
  run_state_lock->KOF_unlock();
  NEV_wake_loop();
}

// ---- counts

uint32_t NEV_Socket_Server::NEV_client_count() {
  uint32_t count = 0;
  for (uint32_t slot = 0; slot < NEV_MAXIMUM_CLIENTS; ++slot) count += inner->descriptors[slot] >= 0;
  return count;
}

uint32_t NEV_Socket_Server::NEV_idle_delegate_count() { return uint32_t(inner->idle.size()); }

uint32_t NEV_Socket_Server::NEV_running_delegate_count() { return uint32_t(inner->running.size()); }

uint32_t NEV_Socket_Server::NEV_finished_delegate_count() {
  std::lock_guard<std::mutex> hold(inner->finished_lock);
  return uint32_t(inner->finished.size());
}

NEV_Server_Client_Record *NEV_Socket_Server::NEV_client_at_slot(uint32_t slot) {
  return slot < NEV_MAXIMUM_CLIENTS ? inner->clients[slot] : nullptr;
}
