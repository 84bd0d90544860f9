// The socket server's own state and what its source files share: the
// tables kept per connection slot, the report line after the server's
// prefix and the client record's status word. Read by the socket server's
// files only.
#pragma once

#include "net/client/qc_connection.h"
#include "net/server/nev_packet_assembler.h"
#include "net/server/nev_server_client_record.h"
#include "net/server/nev_socket_server.h"

#include <sys/epoll.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class NEV_Client_State_Delegate;

namespace nev_server {
// How long the pool must have been idle by default before the workers past
// the kept ones end, and how many stay (warm for the next request).
constexpr double k_end_idle_workers_seconds = 10.0;
constexpr size_t k_kept_idle_workers = 1;
}  // namespace nev_server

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
  // What the loop waits on: one epoll set holding the wake pipe, the
  // listening socket and every connection, each with the events it was
  // last given, so that a wait costs what is ready rather than what is
  // open. `watched` is the descriptor each slot has in the set (-1: none);
  // a closed descriptor left the set as it closed.
  int wait_set = -1;
  int watched[NEV_MAXIMUM_CLIENTS];
  uint32_t watched_events[NEV_MAXIMUM_CLIENTS] = {};
  int watched_listening = -1;
  uint32_t watched_listening_events = 0;
  std::vector<epoll_event> ready;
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
  // 1 while the request in hand is an HTTP HEAD: its raw reply goes out
  // up to the blank line after its head, the body left out.
  uint8_t head_only[NEV_MAXIMUM_CLIENTS] = {};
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
  // 1 when the slot's request came in the direct form (its busy reply goes
  // out raw).
  uint8_t direct_request[NEV_MAXIMUM_CLIENTS] = {};
  // The turn at which each peer address was last given a worker: among
  // peers served alike, the one that waited longest since goes first.
  std::unordered_map<std::string, uint64_t> peer_turns;
  uint64_t turn = 0;
  // When bytes last came from each connection (the longest idle makes room
  // at the connection limit), and when its pending request began: at
  // accept, or at the first bytes after a whole request (0: none pending).
  double last_bytes_time[NEV_MAXIMUM_CLIENTS] = {};
  double request_started[NEV_MAXIMUM_CLIENTS] = {};
  // Delegates have worked since the memory was last given back.
  bool trim_pending = false;
  double idle_since = 0;
  // Since when more than the kept worker have waited for work with none
  // in hand (0: not so).
  double workers_idle_since = 0;
  double idle_worker_end_seconds = nev_server::k_end_idle_workers_seconds;

  NEV_Socket_Server_Inner() {
    for (int &d : descriptors) d = -1;
    for (int &d : direct_descriptors) d = -1;
    for (int &d : watched) d = -1;
  }
};

namespace nev_server {

// How long after handing a request to a delegate the loop keeps looking
// without sleeping.
constexpr double k_spin_seconds = 0.0002;
// How long the delegates must all have been idle before the memory they
// freed is given back to the system.
constexpr double k_trim_after_idle_seconds = 0.1;

// One report line after the server's prefix: errors to standard error,
// notices to standard output.
void report(NEV_Socket_Server *server, QC_Report_Level minimum_level, bool error, const char *format, ...)
    __attribute__((format(printf, 4, 5)));

inline uint32_t load_status(NEV_Server_Client_Record *record) {
  return __atomic_load_n(&record->status, __ATOMIC_ACQUIRE);
}

inline void store_status(NEV_Server_Client_Record *record, uint32_t status) {
  __atomic_store_n(&record->status, status, __ATOMIC_RELEASE);
}

}  // namespace nev_server
