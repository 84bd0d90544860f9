#include "net/server/nev_client_state_delegate.h"

#include "foundation/core/kof_console.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/text/kof_date.h"
#include "net/server/internal/nev_semaphore.h"
#include "net/server/nev_server_client_record.h"
#include "net/server/nev_socket_server.h"

#include <stdio.h>

namespace {

// How long an idle delegate thread waits before it looks whether it was
// told to end.
constexpr double k_wait_seconds = 1.0;

}  // namespace

ZQ_DEFINE_CLASS(NEV_Client_State_Delegate, ZQ_Root, {}, {})

NEV_Client_State_Delegate *NEV_Client_State_Delegate::KOF_init() {
  ZQ_Root::KOF_init();
  if (!sync) sync = new NEV_Delegate_Sync;
  if (!clock) clock = (new KOF_Date)->KOF_init_with_current_time();
  return this;
}

NEV_Client_State_Delegate *NEV_Client_State_Delegate::NEV_init_with_server(NEV_Socket_Server *owner) {
  KOF_init();
  server = owner;
  return this;
}

NEV_Client_State_Delegate::~NEV_Client_State_Delegate() {
  delete sync;
  if (clock) clock->KOF_release();
}

void NEV_Client_State_Delegate::NEV_wake() { sync->signal(); }

void NEV_Client_State_Delegate::NEV_end_thread() {
  __atomic_store_n(&ending, 1u, __ATOMIC_RELEASE);
  sync->signal();
}

void NEV_Client_State_Delegate::NEV_detach_from_server() {
  std::lock_guard<std::mutex> hold(sync->server_lock);
  server = nullptr;
}

NEV_Socket_Server *NEV_Client_State_Delegate::get_NEV_server() { return server; }

NEV_Server_Client_Record *NEV_Client_State_Delegate::get_NEV_record() {
  std::lock_guard<std::mutex> hold(sync->lock);
  return record;
}

void NEV_Client_State_Delegate::set_NEV_record(NEV_Server_Client_Record *value) {
  std::lock_guard<std::mutex> hold(sync->lock);
  record = value;
}

uint8_t NEV_Client_State_Delegate::NEV_exchange_record_expecting(NEV_Server_Client_Record *client,
                                                                NEV_Server_Client_Record *expected) {
  std::lock_guard<std::mutex> hold(sync->lock);
  bool held = record == expected;
  if (held || !expected) record = client;
  return held;
}

void NEV_Client_State_Delegate::NEV_run_delegate_thread(ZQ_Root *) {
  for (;;) {
    bool woken = sync->wait_for(k_wait_seconds);
    if (__atomic_load_n(&ending, __ATOMIC_ACQUIRE)) break;
    // Abandoned by the server (its request taken away): nothing will come
    // to this thread again, and it ends.
    if (cancelled) break;
    if (!woken) continue;
    ZQ_Autorelease_Scope scope;
    NEV_Server_Client_Record *client;
    {
      std::lock_guard<std::mutex> hold(sync->lock);
      client = record;
      // Kept alive while processed, even when the server gives it up.
      if (client) client->KOF_retain();
    }
    if (!client) continue;
    // The server waits for this before it goes; without it the request is
    // not worked on.
    std::unique_lock<std::mutex> with_server(sync->server_lock);
    if (!server) {
      client->KOF_release();
      break;
    }
    uint32_t disposition = client->disposition;
    // Taken up only while still queued: a record the stale check took away
    // meanwhile stays with the server.
    uint32_t queued = NEV_STATUS_QUEUED;
    if (__atomic_compare_exchange_n(&client->status, &queued, uint32_t(NEV_STATUS_PROCESSING), false,
                                    __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) {
      NEV_process_client(client);
      bool still_held;
      {
        std::lock_guard<std::mutex> hold(sync->lock);
        still_held = record == client;
        if (still_held) record = nullptr;
      }
      // Finished once the lock is let go, so that a loop that sees it at
      // once does not wait for the lock. A record the stale check took
      // away (its status no longer "processing") is left as it is. The
      // reply goes out from here when the connection has nothing queued
      // (the client need not wait for the loop to wake); "sending" keeps
      // the loop off the connection meanwhile.
      if (still_held) {
        uint32_t processing = NEV_STATUS_PROCESSING;
        still_held = __atomic_compare_exchange_n(&client->status, &processing, uint32_t(NEV_STATUS_SENDING), false,
                                                 __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE);
      }
      // The loop is woken either way: a reply it must send, or a worker
      // free for the next queued request (which would otherwise wait for
      // the loop's next timed look, up to a millisecond a request).
      if (still_held) {
        if (server) server->NEV_send_reply_from_delegate(client);
        __atomic_store_n(&client->status, uint32_t(NEV_STATUS_FINISHED), __ATOMIC_RELEASE);
        if (server) server->NEV_wake_loop();
      }
    }
    with_server.unlock();
    client->KOF_release();
    if (disposition == NEV_DISPOSITION_END_THREAD || disposition == NEV_DISPOSITION_ABANDONED) break;
    // Abandoned as stale: this thread ends rather than wait for work that
    // will never come to it.
    if (cancelled) break;
  }
  std::lock_guard<std::mutex> with_server(sync->server_lock);
  if (server && server->report_level >= QC_REPORT_NOTICES) {
    printf("Exiting delegate processing thread.\n");
    fflush(stdout);
  }
  {
    std::lock_guard<std::mutex> hold(sync->lock);
    record = nullptr;
  }
  __atomic_store_n(&running, 0u, __ATOMIC_RELEASE);
  if (server) server->NEV_add_finished_delegate(this);
}

void NEV_Client_State_Delegate::NEV_process_client(NEV_Server_Client_Record *) {
  int32_t level = server ? server->report_level : QC_REPORT_ERRORS;
  if (level >= QC_REPORT_NOTICES) {
    printf("Processing client state\n");
    fflush(stdout);
  }
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      ZQ_SEL("NEV_process_client:"), this,
      KOF_note("Using empty process call. Need to overload for functionality."));
  if (level >= QC_REPORT_ERRORS) KOF_console_printf("Finished processing client state.\n");
}
