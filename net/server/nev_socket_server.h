// The request server: listens on one channel (a Unix-domain socket file or
// a TCP port derived from the base port), accepts up to 1,024 clients,
// collects their request packets without ever waiting on one of them, and
// hands each request to a delegate thread or processes it inline, then
// sends the reply as a packet. Requests and replies are opaque bytes here.
#pragma once

#include "foundation/core/zq_root.h"
#include "net/client/qc_connection.h"

class KOF_Bytes;
class KOF_Date;
class KOF_Lock;
class KOF_String;
class KOF_Unsigned_Array;
class NEV_Client_State_Delegate;
class NEV_Server_Client_Record;
class NEV_Server_Service;
struct NEV_Packet_Assembler;
struct NEV_Socket_Server_Inner;

enum : uint32_t {
  NEV_MAXIMUM_CLIENTS = 1024,
  NEV_DEFAULT_BASE_PORT = 9877,
  NEV_RUN_STATE_RUNNING = 1,
  NEV_RUN_STATE_STOPPING = 2,
};

// One packet of the largest payload the packet layer accepts; 1 GiB in all.
constexpr uint64_t NEV_DEFAULT_CONNECTION_BYTE_CAP = 300000000ull + 20ull;
constexpr uint64_t NEV_DEFAULT_TOTAL_BYTE_CAP = 1ull << 30;
// Seconds a connection may take to send a whole request.
constexpr double NEV_DEFAULT_HEADER_SECONDS = 10.0;

class NEV_Socket_Server : public ZQ_Root {
  ZQ_DECLARE_CLASS(NEV_Socket_Server)

  uint32_t base_port = NEV_DEFAULT_BASE_PORT;
  ZQ_Root *processor = nullptr;  // retained; inline processing when maximum_delegates is 0
  uint32_t channel_count = 3;
  uint32_t channel = 0;
  uint32_t server_type = 1;
  // Above 0 (TCP types only): header-less "GET /direct?" and "POST /direct"
  // input is served as one direct request, a POST body of at most this
  // many bytes; 0 drains header-less input as any other bad input.
  uint32_t direct_body_limit = 0;
  uint32_t maximum_delegates = 32;
  uint32_t keeps_delegates_with_clients = 1;
  volatile uint32_t run_state = NEV_RUN_STATE_RUNNING;
  ZQ_Class *delegate_class = nullptr;
  double select_timeout = 0.00001;
  double stale_seconds = 240.0;
  double hung_seconds = 1000000.0;
  int32_t report_level = QC_REPORT_ERRORS;  // a QC_Report_Level
  // Kept for owners that set it: a socket failure is reported and ends the
  // loop; it never ends the process.
  uint32_t exits_on_failure = 1;
  KOF_String *name = nullptr;  // owned, changed in place by owners
  KOF_Date *clock = nullptr;   // owned
  NEV_Server_Service *service = nullptr;  // retained
  ZQ_Root *extension = nullptr;            // retained, a subclass's slot
  KOF_Lock *finished_delegates_lock = nullptr;
  KOF_Lock *run_state_lock = nullptr;
  KOF_Lock *statistics_lock = nullptr;
  int32_t listening_socket = -1;
  uint32_t client_high_water_mark = 0;
  double start_time = 0;
  double last_statistics_time = 0;
  // Statistics (read under the statistics lock).
  uint32_t pass_activity = 0;
  uint32_t report_count = 0;
  uint32_t idle_passes = 0;
  uint32_t previous_total = 0;
  uint32_t total_requests = 0;
  uint32_t peak_delegates = 0;
  uint32_t maximum_peak = 0;
  uint32_t last_peak = 0;
  uint32_t pass_processing_level = 0;
  // 1 once NEV_run has left its loop.
  volatile uint32_t has_ended = 0;
  // Bytes the server holds for one connection (its unread request bytes
  // and its unsent reply) and for all of them together; a client that
  // would pass either is closed and its memory returned.
  uint64_t connection_byte_cap = NEV_DEFAULT_CONNECTION_BYTE_CAP;
  uint64_t total_byte_cap = NEV_DEFAULT_TOTAL_BYTE_CAP;
  // Requests that arrived before the reply of the previous one (ignored),
  // clients closed for passing a byte cap, and clients closed at the
  // descriptor limit (idle ones dropped for a newcomer, or newcomers
  // refused when none is idle).
  uint32_t ignored_packets = 0;
  uint32_t capped_clients = 0;
  uint32_t limit_closed_clients = 0;
  // Reply writes that met a full socket and were left for a later pass
  // rather than waited on, and the longest wait the loop has chosen while
  // a reply was pending (a slow reader's reply is looked at again after at
  // most that; any other client's input wakes the loop at once).
  uint32_t deferred_writes = 0;
  double longest_pending_output_wait = 0;
  // Delegates that may work at once (0: no bound) and requests that may
  // wait for one (0: no bound); a request beyond the queue is answered at
  // once with a busy reply (503 with Retry-After of `busy_retry_seconds`).
  uint32_t worker_limit = 0;
  uint32_t queue_limit = 0;
  uint32_t busy_retry_seconds = 1;
  uint32_t busy_replies = 0;
  // Fair shares of the queue: the places (requests waiting for a delegate
  // or being served) one peer address may hold at once (0: no bound); a
  // request past its peer's share gets the busy reply at once. With a
  // bounded pool of more than one worker a free worker takes the oldest
  // waiting request of the peer that holds the fewest workers, so a lone
  // peer may hold every worker and a peer that comes during its flood
  // takes the next worker freed; a long request never takes its peer's
  // last free worker. The share holds only while another address holds a
  // place too: a lone address's excess waits in the queue. Local
  // (Unix-socket) peers have no share.
  uint32_t peer_share = 0;
  uint32_t peer_share_replies = 0;
  // Workers past the limit kept for addresses with nothing at work (fair
  // order only): while every worker is busy, a request (not a long one) of
  // an address that holds no worker starts at once on one of them, so one
  // address never holds the workers a newcomer's small page needs, however
  // long its own renders take. Counted in `spare_worker_starts`.
  uint32_t spare_workers = 1;
  uint32_t spare_worker_starts = 0;
  // Requests of addresses holding more than an even share of the places
  // (workers and queue) that were answered busy, out of a full queue, to
  // admit a request of an address holding less than that share.
  uint32_t displaced_requests = 0;
  // The longest a request waits for a worker (0: no bound beyond the
  // stale time): one that no worker took that long after it came gets the
  // busy reply, so every request taken in is answered, its page or 503.
  // Also the longest a worker's own admission (the page-view pixel gate)
  // may keep a request from starting. Counted in `busy_replies` and
  // `late_replies`.
  double queue_wait_seconds = 0;
  uint32_t late_replies = 0;
  // Requests let go because their peer reset the connection while they
  // waited or were worked on: the slot and the peer's share are free at
  // once, and the worker is told to stop (`cancelled`).
  uint32_t abandoned_requests = 0;
  // A connection that has not sent a whole request this long after it
  // came, or after the first bytes of its next request, is closed.
  double header_seconds = NEV_DEFAULT_HEADER_SECONDS;
  uint32_t header_timeouts = 0;
  // Idle connections closed to admit a newcomer at the connection limit.
  uint32_t evicted_clients = 0;
  // Header-less input that is not a request this server serves, answered
  // with a short HTTP error (400, 404, 413 or 414) and closed.
  uint32_t http_error_replies = 0;

  NEV_Socket_Server *KOF_init() override;

  // Thread entry for owners: runs the loop inside an autorelease scope.
  virtual void NEV_run_server_thread(ZQ_Root *argument);
  // Blocks in the loop until NEV_stop.
  virtual void NEV_run();
  // From any thread.
  virtual void NEV_stop();
  // The same two by the names the server's owners send: the loop on the
  // calling thread (the argument is not read) and the stop.
  void NEV_run_server(ZQ_Root *argument) { NEV_run_server_thread(argument); }
  void NEV_stop_server() { NEV_stop(); }
  // Binds the first free channel; YES when a listening socket is open.
  virtual uint8_t NEV_open_listening_socket();
  virtual void NEV_accept_client();
  virtual void NEV_read_clients();
  // The form the system sends it in: the slots found ready (each one
  // marked readable), then the read pass.
  void sent_read_clients(KOF_Unsigned_Array *ready_slots);
  virtual void NEV_rendezvous_delegates();
  virtual void NEV_remove_stale_clients();
  virtual void NEV_report_statistics();
  // Wakes the loop from its wait (delegates call it when they finish).
  void NEV_wake_loop();
  // Puts an ended delegate on the finished list (its thread's last step).
  void NEV_add_finished_delegate(NEV_Client_State_Delegate *delegate);
  // From the delegate thread, after processing: writes the record's reply
  // to its connection at once when the loop left nothing queued there,
  // without blocking (what the peer does not take goes to the loop's
  // queue at the rendezvous). Answers YES when the whole reply went out on
  // a connection that stays open: the rest is bookkeeping, done at the
  // loop's next pass or the client's next request, so the loop need not be
  // woken for it.
  uint8_t NEV_send_reply_from_delegate(NEV_Server_Client_Record *record);
  // The report prefix "<name> <channel + 1>: " into buffer.
  void NEV_report_prefix_into(char *buffer, uint32_t capacity);
  // The reply of a request refused because the queue is full: a complete
  // HTTP 503 with Retry-After (a new byte array owned by the caller).
  virtual KOF_Bytes *NEV_new_busy_reply();
  // Whether a request just read whole is light (done in a moment), asked
  // on the loop's thread as it is queued: with a peer share, a light
  // request goes ahead of its peer's other waiting requests. NO here
  // (every request alike); a server that can tell from the request (a
  // small page) says so.
  virtual uint8_t NEV_request_is_light(NEV_Server_Client_Record *record);
  // Whether a request just read whole and not light holds its worker long
  // (a large page), asked likewise: with a peer share, a long request never
  // takes its peer's last free worker, so a peer that comes while one peer
  // floods with long requests finds a worker at once. NO here (a lone peer
  // may hold every worker); a server that can tell says so.
  virtual uint8_t NEV_request_is_long(NEV_Server_Client_Record *record);
  // A short HTTP error reply with a plain-text body, "Connection: close"
  // (a new byte array owned by the caller).
  static KOF_Bytes *NEV_new_http_error_reply_retry_after(uint32_t status, uint32_t retry_after_seconds);
  // The site icon that servers taking direct requests answer "GET
  // /favicon.ico" with (browsers ask for it on their own): PNG bytes, one
  // copy for the process, set by the program (its bundle's icon); nil
  // forgets it, and the path answers 404 again.
  static void NEV_set_site_icon_png(KOF_Bytes *png);
  // The icon's reply (200, image/png, kept by browsers for a day), or the
  // 404 error reply without an icon; a new byte array owned by the caller.
  static KOF_Bytes *NEV_new_site_icon_reply();
  // The query of the direct request that "GET /" of servers taking direct
  // requests stands for (one for the process, set by the program: its
  // browser front's first page); nil or empty leaves "/" not found.
  static void NEV_set_root_query(KOF_String *query);

  // Counts for owners and tests.
  uint32_t NEV_client_count();
  uint32_t NEV_idle_delegate_count();
  uint32_t NEV_finished_delegate_count();
  uint32_t NEV_running_delegate_count();
  NEV_Server_Client_Record *NEV_client_at_slot(uint32_t slot);
  // Bytes held for all connections (request bytes and unsent replies,
  // counted by the storage they take).
  uint64_t NEV_held_byte_count();

  // Accessors.
  uint32_t get_NEV_base_port() { return base_port; }
  void set_NEV_base_port(uint32_t value) { base_port = value; }
  int32_t get_NEV_report_level() { return report_level; }
  void set_NEV_report_level(int32_t value) { report_level = value; }
  uint32_t get_NEV_exits_on_failure() { return exits_on_failure; }
  void set_NEV_exits_on_failure(uint32_t value) { exits_on_failure = value; }
  // Whether the process ends when the listening socket cannot be made.
  void set_NEV_exits_on_socket_failure(uint32_t value) { set_NEV_exits_on_failure(value); }
  // The log level: 0 none, 1 errors, 2 and above more (a QC_Report_Level).
  void set_NEV_log_level(int32_t value) { set_NEV_report_level(value); }
  uint32_t get_NEV_channel_count() { return channel_count; }
  void set_NEV_channel_count(uint32_t value) { channel_count = value; }
  uint32_t get_NEV_channel() { return channel; }
  void set_NEV_channel(uint32_t value) { channel = value; }
  uint32_t get_NEV_direct_body_limit() { return direct_body_limit; }
  void set_NEV_direct_body_limit(uint32_t value) { direct_body_limit = value; }
  uint32_t get_NEV_server_type() { return server_type; }
  void set_NEV_server_type(uint32_t value) { server_type = value; }
  // The connection type (a QC connection type: Unix-domain or TCP).
  void set_NEV_connection_type(uint32_t value) { set_NEV_server_type(value); }
  uint32_t get_NEV_maximum_delegates() { return maximum_delegates; }
  void set_NEV_maximum_delegates(uint32_t value) { maximum_delegates = value; }
  uint32_t get_NEV_keeps_delegates_with_clients() { return keeps_delegates_with_clients; }
  void set_NEV_keeps_delegates_with_clients(uint32_t value) { keeps_delegates_with_clients = value; }
  ZQ_Class *get_NEV_delegate_class() { return delegate_class; }
  void set_NEV_delegate_class(ZQ_Class *value) { delegate_class = value; }
  ZQ_Root *get_NEV_processor() { return processor; }
  void set_NEV_processor(ZQ_Root *value);
  double get_NEV_select_timeout() { return select_timeout; }
  void set_NEV_select_timeout(double value) { select_timeout = value; }
  double get_NEV_stale_seconds() { return stale_seconds; }
  void set_NEV_stale_seconds(double value) { stale_seconds = value; }
  double get_NEV_hung_seconds() { return hung_seconds; }
  void set_NEV_hung_seconds(double value) { hung_seconds = value; }
  NEV_Server_Service *get_NEV_service() { return service; }
  void set_NEV_service(NEV_Server_Service *value);
  ZQ_Root *get_NEV_extension() { return extension; }
  void set_NEV_extension(ZQ_Root *value);
  KOF_Lock *get_NEV_finished_delegates_lock() { return finished_delegates_lock; }
  KOF_String *get_NEV_server_name() { return name; }
  KOF_Lock *get_NEV_statistics_lock() { return statistics_lock; }
  uint32_t get_NEV_run_state() { return run_state; }
  uint32_t get_NEV_has_ended() { return has_ended; }
  uint32_t get_NEV_total_requests() { return total_requests; }
  uint32_t get_NEV_peak_delegates() { return peak_delegates; }
  uint32_t get_NEV_maximum_peak() { return maximum_peak; }
  uint32_t get_NEV_report_count() { return report_count; }
  uint32_t get_NEV_idle_passes() { return idle_passes; }
  uint32_t get_NEV_previous_total() { return previous_total; }
  uint32_t get_NEV_last_peak() { return last_peak; }
  uint32_t get_NEV_pass_activity() { return pass_activity; }
  uint32_t get_NEV_pass_processing_level() { return pass_processing_level; }
  int32_t get_NEV_listening_socket() { return listening_socket; }
  uint64_t get_NEV_connection_byte_cap() { return connection_byte_cap; }
  void set_NEV_connection_byte_cap(uint64_t value) { connection_byte_cap = value; }
  uint64_t get_NEV_total_byte_cap() { return total_byte_cap; }
  void set_NEV_total_byte_cap(uint64_t value) { total_byte_cap = value; }
  uint32_t get_NEV_ignored_packets() { return ignored_packets; }
  uint32_t get_NEV_capped_clients() { return capped_clients; }
  uint32_t get_NEV_limit_closed_clients() { return limit_closed_clients; }
  uint32_t get_NEV_deferred_writes() { return deferred_writes; }
  uint32_t get_NEV_worker_limit() { return worker_limit; }
  void set_NEV_worker_limit(uint32_t value) { worker_limit = value; }
  uint32_t get_NEV_queue_limit() { return queue_limit; }
  void set_NEV_queue_limit(uint32_t value) { queue_limit = value; }
  uint32_t get_NEV_busy_retry_seconds() { return busy_retry_seconds; }
  void set_NEV_busy_retry_seconds(uint32_t value) { busy_retry_seconds = value; }
  uint32_t get_NEV_busy_replies() { return busy_replies; }
  uint32_t get_NEV_peer_share() { return peer_share; }
  void set_NEV_peer_share(uint32_t value) { peer_share = value; }
  uint32_t get_NEV_peer_share_replies() { return peer_share_replies; }
  uint32_t get_NEV_spare_workers() { return spare_workers; }
  void set_NEV_spare_workers(uint32_t value) { spare_workers = value; }
  uint32_t get_NEV_spare_worker_starts() { return spare_worker_starts; }
  uint32_t get_NEV_displaced_requests() { return displaced_requests; }
  double get_NEV_queue_wait_seconds() { return queue_wait_seconds; }
  void set_NEV_queue_wait_seconds(double value) { queue_wait_seconds = value; }
  uint32_t get_NEV_late_replies() { return late_replies; }
  uint32_t get_NEV_abandoned_requests() { return abandoned_requests; }
  // When a request taken in must have begun: its arrival and the queue
  // wait (or the stale time without one), seconds since 1970.
  double NEV_start_deadline_for(NEV_Server_Client_Record *record);
  // Seconds the pool must have been idle before the workers past the most
  // recently busy one end (10 by default; 0 or less: they are kept).
  double get_NEV_idle_worker_end_seconds();
  void set_NEV_idle_worker_end_seconds(double value);
  double get_NEV_header_seconds() { return header_seconds; }
  void set_NEV_header_seconds(double value) { header_seconds = value; }
  uint32_t get_NEV_header_timeouts() { return header_timeouts; }
  uint32_t get_NEV_evicted_clients() { return evicted_clients; }
  uint32_t get_NEV_http_error_replies() { return http_error_replies; }
  // Requests waiting for a delegate (ready, not yet handed over).
  uint32_t NEV_queued_request_count();
  double get_NEV_longest_pending_output_wait() { return longest_pending_output_wait; }
  // Type-1 socket files are "<prefix>.<number>_<uid>.socket"; the prefix is
  // the internal server address unless set.
  const char *get_NEV_unix_prefix();
  void set_NEV_unix_prefix(const char *prefix);

 protected:
  ~NEV_Socket_Server() override;
  NEV_Socket_Server_Inner *inner = nullptr;

 private:
  void close_slot(uint32_t slot, bool release_record);
  // Closes the slot once its unsent reply has gone (at once when none).
  void finish_slot(uint32_t slot);
  // Queues the record's reply (less what the delegate already wrote) and
  // sends what the peer takes.
  void queue_reply(uint32_t slot, NEV_Server_Client_Record *record, const char *what, size_t already_sent = 0);
  void rendezvous_slot(uint32_t slot, double now);
  // Sends what the peer takes without waiting; false when the slot closed.
  bool flush_slot(uint32_t slot);
  void account_slot(uint32_t slot);
  bool over_byte_cap(uint32_t slot);
  void end_of_input(uint32_t slot);
  int32_t idle_victim_slot();
  void take_client(int descriptor, const struct sockaddr_storage &address);
  void accept_at_descriptor_limit(int error);
  void remove_idle_clients(double now);
  void recompute_high_water_mark();
  void read_slot(uint32_t slot);
  bool handle_packet(uint32_t slot, uint32_t type, NEV_Packet_Assembler &assembler);
  NEV_Client_State_Delegate *new_delegate();
  void give_back_delegate(NEV_Server_Client_Record *record);
  // With `spare` the delegate may be one past the worker limit (see
  // `spare_workers`).
  void assign_delegate(uint32_t slot, NEV_Server_Client_Record *record, bool spare = false);
  void release_finished_delegates();
  void dispatch_queued_requests();
  // The requests of the peer waiting for a delegate or being served, the
  // record given left out.
  uint32_t requests_held_by_peer(const char *peer, NEV_Server_Client_Record *besides);
  // The same, whether any other address (not local) holds a place, and
  // how many of the peer's requests are at work (handed to a worker).
  uint32_t requests_held_by_peer(const char *peer, NEV_Server_Client_Record *besides, bool *others_hold,
                                 uint32_t *at_work);
  // The queue is full and a request of `peer`, which holds `held` places,
  // came: when `peer` holds less than an even share of the places and
  // another address more, that address's newest waiting request is
  // answered busy to make room. YES when room was made.
  bool displace_for(const char *peer, uint32_t held, double now);
  void close_timed_out_headers(double now);
  // Lets go of the request of a slot: taken from its worker (told to stop)
  // or out of the queue, the connection to close. With `answer` the peer
  // still gets the busy reply first; without, the peer has gone. False
  // when the request had moved on (its reply under way or sent).
  bool abandon_request(uint32_t slot, NEV_Server_Client_Record *record, bool answer);
  // A request no worker has taken is finished with the busy reply (sent
  // at the rendezvous).
  void refuse_busy(uint32_t slot, NEV_Server_Client_Record *record);
  // Puts the busy reply on the slot's queue of unsent bytes (framed as
  // the request came).
  void queue_busy_reply(uint32_t slot);
  // The peer reset its connection: whatever it asked is let go at once.
  void peer_gone(uint32_t slot);
  // Requests that waited for a worker past the queue wait get the busy reply.
  void answer_late_requests(double now);
  void give_back_memory_when_idle();
  // Workers a load started end once the pool has been idle a while (all
  // but the most recently busy one): their threads' stacks, allocator
  // caches and warm per-worker state go back with them.
  void end_idle_workers();
};

// The library's start-up; its classes need no one-time set-up.
extern "C" void NEV_start_library(int32_t mode);
