// The socket server: its life, the reports, listening, accepting clients
// and the loop that waits on them all. A slot's reading and sending are in
// nev_socket_server_io.cpp, the hand-over to delegates and the closing of
// idle and stale clients in nev_socket_server_delegates.cpp.
#include "net/server/nev_socket_server.h"

#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_version.h"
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
#include "net/server/nev_socket_server_internal.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <malloc.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int k_buffer_length = 128000;
constexpr int k_listen_backlog = 1024;
// The longest the loop waits when it has nothing to do: a stop from another
// thread also wakes it through the wake pipe, so this only bounds a lost wake.
constexpr double k_idle_wait_seconds = 0.5;
// The shortest wait of a pass with nothing to do: every event the loop
// answers wakes it, so this only paces the time-out checks (a pass polls
// every connection, a cost that grows with the clients connected).
constexpr double k_shortest_wait_seconds = 0.01;

}  // namespace

double NEV_now() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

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

void nev_server::report(NEV_Socket_Server *server, QC_Report_Level minimum_level, bool error, const char *format, ...) {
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

namespace {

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
      nev_server::report(this, QC_REPORT_NOTICES, false, "No listening socket: this machine has no such address family.");
    else
      nev_server::report(this, QC_REPORT_ERRORS, true, "Error on listening socket: %s.", strerror(errno));
    return 0;
  }
  int on = 1, length = k_buffer_length;
  if (setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0)
    nev_server::report(this, QC_REPORT_ERRORS, true, "Error (%d) setting listening socket options: %s", descriptor, strerror(errno));
  if (setsockopt(descriptor, SOL_SOCKET, SO_SNDBUF, &length, sizeof length) != 0)
    nev_server::report(this, QC_REPORT_ERRORS, true, "Error (%d) setting send buffer length listening socket options: %s", descriptor,
           strerror(errno));
  if (setsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &length, sizeof length) != 0)
    nev_server::report(this, QC_REPORT_ERRORS, true, "Error (%d) setting receive buffer length listening socket options: %s", descriptor,
           strerror(errno));
  if (family != AF_UNIX && setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0)
    nev_server::report(this, QC_REPORT_ERRORS, true, "Error (%d) setting nodelay listening socket options: %s", descriptor, strerror(errno));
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
      nev_server::report(this, QC_REPORT_NOTICES, false, "No listening socket: this machine has no such address.");
      close(descriptor);
      return 0;
    }
    if (family == AF_UNIX)
      nev_server::report(this, QC_REPORT_ERRORS, true,
             "Error (%d) binding with channel maximum: %d. Most likely you already have servers running on all "
             "allowed channels. (%s). Consult directory:%s",
             descriptor, int(channel_count), strerror(last_error), QC_socket_folder());
    else
      nev_server::report(this, QC_REPORT_ERRORS, true,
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
  // A new socket: the loop's wait set is given it afresh (its number may
  // be the one an earlier socket had).
  inner->watched_listening = -1;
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
      nev_server::report(this, QC_REPORT_ERRORS, true, "Error accepting client: %s", strerror(error));
      // Only a listener that is gone ends the loop.
      if (error == EBADF || error == EINVAL || error == ENOTSOCK) run_state = NEV_RUN_STATE_STOPPING;
      return;
    }
    take_client(descriptor, address);
  }
}

void NEV_Socket_Server::take_client(int descriptor, const sockaddr_storage &address) {
  nev_server::report(this, QC_REPORT_NOTICES, false, "Client: %d ; Adding new client.", descriptor);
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
      nev_server::report(this, QC_REPORT_ERRORS, true, "Too many clients. Only %d are allowed.", int(NEV_MAXIMUM_CLIENTS));
      close(descriptor);  // refused clients learn it at once
      return;
    }
    nev_server::report(this, QC_REPORT_NOTICES, false, "Client: %d ; Closing the connection idle the longest for a newcomer.",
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
    nev_server::report(this, QC_REPORT_ERRORS, true, "Client: %d ; Cannot set nonblocking.", descriptor);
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
  inner->watched[slot] = -1;  // a new connection goes into the wait set afresh
  inner->last_bytes_time[slot] = inner->request_started[slot] = NEV_now();
  if (!inner->assemblers[slot]) inner->assemblers[slot] = std::make_unique<NEV_Packet_Assembler>();
  inner->assemblers[slot]->clear();
  inner->assemblers[slot]->direct_body_limit = server_type >= QC_CONNECTION_IPV4_LOCALHOST ? direct_body_limit : 0;
  if (inner->assemblers[slot]->direct_body_limit) inner->assemblers[slot]->root_query = NEV_assembler_root_query();
  client_high_water_mark = std::max(client_high_water_mark, slot + 1);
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
  // What the ended delegates held goes back to the system too.
  if (!ended.empty()) inner->trim_pending = true;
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

// Keys of the wait set's entries (the high half of an entry's data; the
// low half is the descriptor it was given for).
constexpr uint64_t k_wait_key_wake = 0;
constexpr uint64_t k_wait_key_listening = 1;
constexpr uint64_t k_wait_key_first_slot = 2;

// Gives `descriptor` the events `wanted` in the wait set, where `watched`
// and `events` say what the set holds for its owner now. A descriptor
// closed since has left the set with its closing, so nothing is ever
// removed by number (the number may already be another connection's); a
// failed addition is tried again at the next pass.
void watch(int set, int descriptor, uint32_t wanted, uint64_t key, int &watched, uint32_t &events) {
  if (descriptor < 0) {
    watched = -1;
    return;
  }
  if (descriptor == watched && wanted == events) return;
  epoll_event change{};
  change.events = wanted;
  change.data.u64 = key << 32 | uint32_t(descriptor);
  int done = descriptor == watched ? epoll_ctl(set, EPOLL_CTL_MOD, descriptor, &change)
                                   : epoll_ctl(set, EPOLL_CTL_ADD, descriptor, &change);
  if (done != 0 && errno == EEXIST) done = epoll_ctl(set, EPOLL_CTL_MOD, descriptor, &change);
  if (done != 0 && errno == ENOENT) done = epoll_ctl(set, EPOLL_CTL_ADD, descriptor, &change);
  watched = done == 0 ? descriptor : -1;
  events = wanted;
}

// Waits on the set for at most `seconds`; answers the count of ready
// entries, as epoll_wait does.
int wait_for_ready(int set, std::vector<epoll_event> &ready, double seconds) {
  timespec limit;
  limit.tv_sec = time_t(seconds);
  limit.tv_nsec = long((seconds - double(limit.tv_sec)) * 1e9);
  int count = epoll_pwait2(set, ready.data(), int(ready.size()), &limit, nullptr);
  if (count < 0 && errno == ENOSYS)  // a kernel before 5.11: whole milliseconds, rounded up
    count = epoll_wait(set, ready.data(), int(ready.size()), int(std::ceil(seconds * 1e3)));
  return count;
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
           ZQ_VERSION_MAJOR, ZQ_VERSION_MINOR, ZQ_VERSION_POINT, int(channel + 1));
    fflush(stdout);
  }
  if (inner->reserve_descriptor < 0) inner->reserve_descriptor = open("/dev/null", O_RDONLY | O_CLOEXEC);
  inner->wait_set = epoll_create1(EPOLL_CLOEXEC);
  if (inner->wait_set < 0) {
    nev_server::report(this, QC_REPORT_ERRORS, true, "Error on the wait set: %s", strerror(errno));
    run_state = NEV_RUN_STATE_STOPPING;
    has_ended = 1;
    return;
  }
  {
    int wake_watched = -1;
    uint32_t wake_events = 0;
    watch(inner->wait_set, inner->wake_pipe[0], EPOLLIN, k_wait_key_wake, wake_watched, wake_events);
  }
  inner->watched_listening = -1;
  for (int &d : inner->watched) d = -1;
  inner->idle_counter = 0;
  total_requests = previous_total = peak_delegates = maximum_peak = last_peak = report_count = 0;
  start_time = last_statistics_time = NEV_now();
  // The connections found ready in a pass (slot, descriptor, events), in
  // slot order.
  struct Ready_Slot {
    uint32_t slot;
    int descriptor;
    uint32_t events;
  };
  std::vector<Ready_Slot> ready_slots;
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

    run_state_lock->KOF_lock();
    int listening = listening_socket;
    run_state_lock->KOF_unlock();
    const double pass_start = NEV_now();
    const bool accept_paused = pass_start < inner->accept_paused_until;
    watch(inner->wait_set, listening, accept_paused ? 0u : uint32_t(EPOLLIN), k_wait_key_listening, inner->watched_listening,
          inner->watched_listening_events);
    bool has_output = false;
    for (uint32_t slot = 0; slot < client_high_water_mark; ++slot) {
      inner->readable[slot] = 0;
      uint32_t events = inner->closed_for_reading[slot] ? 0u : uint32_t(EPOLLIN);
      if (inner->output_offset[slot] < inner->output[slot].size()) events |= EPOLLOUT;
      // A connection no longer read is still watched: a reset (EPOLLERR,
      // EPOLLHUP, reported whatever is asked) lets its request go at once.
      if (inner->descriptors[slot] >= 0) has_output = has_output || (events & EPOLLOUT);
      watch(inner->wait_set, inner->descriptors[slot], events, k_wait_key_first_slot + slot, inner->watched[slot],
            inner->watched_events[slot]);
    }
    bool has_work = service || client_high_water_mark != 0;
    // Everything the loop answers wakes its wait (a client, a newcomer, a
    // finishing delegate, a stop), so the shortest wait is ten milliseconds
    // rather than the select time-out: a loop that looked again every few
    // microseconds only took the processor from the threads doing the work.
    double wait = has_work ? std::max({select_timeout, k_shortest_wait_seconds, idle_wait(inner->idle_counter)})
                           : k_idle_wait_seconds;
    // Just after a hand-over the loop looks again at once for a short
    // while: a quick reply then goes out without a sleep and a wake-up.
    bool spinning = NEV_now() < inner->spin_until;
    if (spinning) wait = 0;
    if (accept_paused) wait = std::min(wait, inner->accept_paused_until - pass_start);
    if (has_output && wait > 0.05) wait = 0.05;  // stuck replies are checked for staleness
    if (inner->trim_pending && wait > nev_server::k_trim_after_idle_seconds) wait = nev_server::k_trim_after_idle_seconds;
    if (has_output && wait > longest_pending_output_wait) longest_pending_output_wait = wait;
    if (wait > 0) {
      inner->sleeping.store(1, std::memory_order_seq_cst);
      if (inner->wakes.load(std::memory_order_seq_cst) != wakes_seen) wait = 0;
    }
    inner->ready.resize(std::max<size_t>(64, client_high_water_mark + 2));
    int ready = wait_for_ready(inner->wait_set, inner->ready, wait);
    inner->sleeping.store(0, std::memory_order_relaxed);
    wakes_seen = inner->wakes.load(std::memory_order_seq_cst);
    if (ready < 0) {
      if (errno != EINTR) nev_server::report(this, QC_REPORT_ERRORS, true, "Error (%u) on select: %s", client_high_water_mark, strerror(errno));
      ready = 0;
    }
    bool woken = false, accept_ready = false;
    ready_slots.clear();
    for (int i = 0; i < ready; ++i) {
      const uint64_t key = inner->ready[size_t(i)].data.u64 >> 32;
      const int descriptor = int(uint32_t(inner->ready[size_t(i)].data.u64));
      const uint32_t events = inner->ready[size_t(i)].events;
      if (key == k_wait_key_wake) {
        woken = true;
      } else if (key == k_wait_key_listening) {
        accept_ready = descriptor == listening && !accept_paused && (events & EPOLLIN);
      } else if (key - k_wait_key_first_slot < client_high_water_mark) {
        ready_slots.push_back({uint32_t(key - k_wait_key_first_slot), descriptor, events});
      }
    }
    std::sort(ready_slots.begin(), ready_slots.end(),
              [](const Ready_Slot &a, const Ready_Slot &b) { return a.slot < b.slot; });
    if (woken) {
      char drain[64];
      while (read(inner->wake_pipe[0], drain, sizeof drain) == ssize_t(sizeof drain)) {
      }
    }
    pass_activity = 0;
    pass_processing_level = 0;
    inner->started_this_pass = 0;
    run_state_lock->KOF_lock();
    uint32_t state = run_state;
    if (state == NEV_RUN_STATE_RUNNING && accept_ready && listening == listening_socket) NEV_accept_client();
    run_state_lock->KOF_unlock();
    if (state != NEV_RUN_STATE_RUNNING) break;
    if (!ready_slots.empty()) {
      for (const Ready_Slot &found : ready_slots) {
        const uint32_t slot = found.slot;
        if ((found.events & (EPOLLERR | EPOLLHUP)) && inner->descriptors[slot] == found.descriptor &&
            inner->closed_for_reading[slot]) {
          peer_gone(slot);
          continue;
        }
        if ((found.events & (EPOLLOUT | EPOLLERR | EPOLLHUP)) && inner->descriptors[slot] == found.descriptor &&
            inner->output_offset[slot] < inner->output[slot].size() && !flush_slot(slot)) {
          NEV_Server_Client_Record *record = inner->clients[slot];
          if (record && record->state == NEV_CLIENT_DEAD &&
              (maximum_delegates == 0 || nev_server::load_status(record) == NEV_STATUS_IDLE)) {
            if (keeps_delegates_with_clients && maximum_delegates != 0) give_back_delegate(record);
            close_slot(slot, true);
          }
          continue;
        }
        if ((found.events & (EPOLLIN | EPOLLHUP | EPOLLERR)) && inner->descriptors[slot] == found.descriptor)
          inner->readable[slot] = 1;
      }
      NEV_read_clients();
    }
    if (maximum_delegates != 0) {
      NEV_rendezvous_delegates();
      end_idle_workers();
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
  close(inner->wait_set);
  inner->wait_set = -1;
  delete scope;
  nev_server::report(this, QC_REPORT_NOTICES, false, "Terminated.");
  has_ended = 1;
}

void NEV_Socket_Server::NEV_run_server_thread(ZQ_Root *) {
  {
    ZQ_Autorelease_Scope scope;
    NEV_run();
  }
  // A routine end, said only to a server that reports its notices.
  nev_server::report(this, QC_REPORT_NOTICES, false, "Exiting server thread.");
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
