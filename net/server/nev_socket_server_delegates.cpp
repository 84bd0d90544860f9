// The socket server's delegates: handing requests to delegate threads (or
// processing them inline), meeting them when they are done, the queue of
// requests waiting for one, the replies the server writes itself (busy,
// HTTP errors), and closing idle, stale and slow clients.
#include "net/server/nev_socket_server.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/threads/kof_thread.h"
#include "net/server/internal/nev_clock.h"
#include "net/server/nev_client_state_delegate.h"
#include "net/server/nev_http_response_header.h"
#include "net/server/nev_packet_assembler.h"
#include "net/server/nev_server_client_record.h"
#include "net/server/nev_socket_server_internal.h"

#include <errno.h>
#include <fcntl.h>
#include <malloc.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// ---- delegates

NEV_Client_State_Delegate *NEV_Socket_Server::new_delegate() {
  ZQ_Class *cls = delegate_class ? delegate_class : NEV_Client_State_Delegate::KOF_class_record();
  ZQ_Root *object = cls->KOF_alloc();
  if (!object->KOF_is_kind_of_class(NEV_Client_State_Delegate::KOF_class_record())) {
    object->KOF_release();
    nev_server::report(this, QC_REPORT_ERRORS, true, "ERROR: The delegate class is not a client state delegate; using the base class.");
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

void NEV_Socket_Server::assign_delegate(uint32_t slot, NEV_Server_Client_Record *record, bool spare) {
  if (inner->started_this_pass >= maximum_delegates) return;  // stays ready for the next pass
  NEV_Client_State_Delegate *delegate = record->delegate;
  // Every worker busy: the request waits in the queue (one the spare
  // workers take aside).
  // (Idle delegates are no free worker past the limit: with spare ones
  // there are more delegates than workers.)
  const size_t limit = size_t(worker_limit) + (spare ? spare_workers : 0);
  if (worker_limit != 0 && !delegate && inner->running.size() >= limit) return;
  if (delegate && !delegate->running) {
    // Its thread ended (a disposition ended it); serve with another.
    record->delegate = nullptr;
    delegate = nullptr;
  }
  if (delegate) {
    nev_server::report(this, QC_REPORT_NOTICES, true, "Client: %d ; Reusing existing client state delegate.", inner->descriptors[slot]);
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
  nev_server::store_status(record, NEV_STATUS_QUEUED);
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
  if (!nothing_queued) inner->spin_until = NEV_now() + nev_server::k_spin_seconds;
  ++pass_activity;
}

void NEV_Socket_Server::rendezvous_slot(uint32_t slot, double now) {
  NEV_Server_Client_Record *record = inner->clients[slot];
  if (!record) return;
  int descriptor = inner->descriptors[slot];
  uint32_t status = nev_server::load_status(record);
  if (status == NEV_STATUS_READY) {
    // Ready requests are handed over in the order they came; one that no
    // delegate took within the stale time is answered busy.
    if (now - record->request_time > stale_seconds) {
      refuse_busy(slot, record);
      ++late_replies;
      status = NEV_STATUS_FINISHED;
    } else {
      if (worker_limit == 0) assign_delegate(slot, record);
      return;
    }
  }
  if (status == NEV_STATUS_SENDING) return;  // finished as soon as the delegate's write returns
  if (status == NEV_STATUS_PROCESSING || status == NEV_STATUS_QUEUED) {
    if (now - record->request_time > stale_seconds || now - record->activity_time > hung_seconds) {
      // Taken from the delegate only while it has not begun its reply: a
      // delegate writing to the connection keeps it open until it is done.
      // The peer is told the server was too busy rather than left with a
      // closed connection.
      if (!abandon_request(slot, record, true)) return;
      nev_server::report(this, QC_REPORT_ERRORS, true, "Client: %d ; NOTICE: Encountered stale client, setting to dead client.", descriptor);
      pass_processing_level = std::max(pass_processing_level, record->processing_level);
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
    nev_server::report(this, QC_REPORT_ERRORS, true, "Client: %d ; NOTICE: The reverse key is out of synch.", descriptor);
  if (descriptor >= 0 && (record->state == NEV_CLIENT_PERSISTENT || record->state == NEV_CLIENT_ONE_SHOT)) {
    if (record->output_bytes) queue_reply(slot, record, "Rendezvous sending", sent_by_delegate);
    pass_processing_level = std::max(pass_processing_level, record->processing_level);
    ++total_requests;
    ++pass_activity;
  }
  if (!keeps_delegates_with_clients) {
    // (A request answered busy never had one.)
    if (!record->delegate && record->state != NEV_CLIENT_DEAD && worker_limit == 0)
      nev_server::report(this, QC_REPORT_ERRORS, true,
             "Client: %d ; ERROR: Encountered a client state without a delegate. That means there will be a "
             "delegate and thread leak.",
             descriptor);
    give_back_delegate(record);
  }
  if (status == NEV_STATUS_FINISHED_DETACH) {
    // The connection stays; its next request gets a new record.
    give_back_delegate(record);
    record->index = -1;
    nev_server::store_status(record, NEV_STATUS_IDLE);
    record->state = NEV_CLIENT_DETACHED;
    inner->detached.push_back(record);
    inner->clients[slot] = nullptr;
    return;
  }
  nev_server::store_status(record, NEV_STATUS_IDLE);
  if (record->state == NEV_CLIENT_DEAD || record->state == NEV_CLIENT_ONE_SHOT) {
    if (record->state == NEV_CLIENT_DEAD)
      nev_server::report(this, QC_REPORT_NOTICES, false, "Client: %d ; Rendezvous removing dead client.", descriptor);
    else
      nev_server::report(this, QC_REPORT_NOTICES, false, "Client: %d ; Rendezvous removing one-shot client.", descriptor);
    if (keeps_delegates_with_clients) give_back_delegate(record);
    finish_slot(slot);
  }
}

namespace {

// Whether the record holds a place: waiting for a worker or at work.
bool socket_server_holds_place(NEV_Server_Client_Record *record) {
  const uint32_t status = nev_server::load_status(record);
  return status == NEV_STATUS_READY || status == NEV_STATUS_QUEUED || status == NEV_STATUS_PROCESSING ||
         status == NEV_STATUS_SENDING;
}

// An address that shares are kept for (not a local peer's).
bool socket_server_shared_address(const char *peer) { return peer[0] && std::strcmp(peer, "local") != 0; }

}  // namespace

uint32_t NEV_Socket_Server::requests_held_by_peer(const char *peer, NEV_Server_Client_Record *besides) {
  return requests_held_by_peer(peer, besides, nullptr, nullptr);
}

uint32_t NEV_Socket_Server::requests_held_by_peer(const char *peer, NEV_Server_Client_Record *besides,
                                                  bool *others_hold, uint32_t *at_work) {
  uint32_t held = 0, working = 0;
  bool others = false;
  for (uint32_t slot = 0; slot < client_high_water_mark && slot < NEV_MAXIMUM_CLIENTS; ++slot) {
    NEV_Server_Client_Record *record = inner->clients[slot];
    if (!record || record == besides || inner->descriptors[slot] < 0 || !socket_server_holds_place(record)) continue;
    if (std::strcmp(record->peer_address, peer) == 0) {
      ++held;
      if (nev_server::load_status(record) != NEV_STATUS_READY) ++working;
    } else if (socket_server_shared_address(record->peer_address)) {
      others = true;
    }
  }
  if (others_hold) *others_hold = others;
  if (at_work) *at_work = working;
  return held;
}

bool NEV_Socket_Server::displace_for(const char *peer, uint32_t held, double now) {
  // The places each address holds, and which of them wait (the newest
  // last).
  std::unordered_map<std::string_view, uint32_t> places;
  for (uint32_t slot = 0; slot < client_high_water_mark && slot < NEV_MAXIMUM_CLIENTS; ++slot) {
    NEV_Server_Client_Record *record = inner->clients[slot];
    if (!record || inner->descriptors[slot] < 0 || !socket_server_holds_place(record) ||
        !socket_server_shared_address(record->peer_address))
      continue;
    ++places[record->peer_address];
  }
  const size_t addresses = places.size() + (places.count(peer) ? 0 : 1);
  const double even_share = double(queue_limit + worker_limit) / double(addresses);
  // (With more addresses than places, one with nothing yet still goes
  // before one holding two.)
  if (held != 0 && double(held) + 1 > even_share) return false;
  const double above = std::max(even_share, double(held) + 1);
  // The waiting request to let go: the newest of the address holding the
  // most, when that is more than an even share.
  std::string_view most;
  uint32_t most_places = 0;
  for (auto [slot, record] : inner->queued) {
    if (inner->clients[slot] != record || inner->descriptors[slot] < 0 ||
        nev_server::load_status(record) != NEV_STATUS_READY || !socket_server_shared_address(record->peer_address))
      continue;
    const uint32_t count = places[record->peer_address];
    if (count > most_places) {
      most_places = count;
      most = places.find(record->peer_address)->first;
    }
  }
  if (most.empty() || double(most_places) <= above) return false;
  for (auto at = inner->queued.rbegin(); at != inner->queued.rend(); ++at) {
    auto [slot, record] = *at;
    if (inner->clients[slot] != record || inner->descriptors[slot] < 0 ||
        nev_server::load_status(record) != NEV_STATUS_READY || most != record->peer_address)
      continue;
    refuse_busy(slot, record);
    ++displaced_requests;
    rendezvous_slot(slot, now);
    return true;
  }
  return false;
}

void NEV_Socket_Server::dispatch_queued_requests() {
  auto &queued = inner->queued;
  if (peer_share != 0 && worker_limit != 0) {
    // Fair order: each free worker takes a request of the peer served
    // least, its light requests (small pages) first and then its oldest.
    // A lone peer may so take every worker; a peer that comes while they
    // are all busy, with nothing at work, starts at once on a spare worker
    // (or, with none, takes the next one freed, ahead of the flood's next
    // request). Only a long request (a large page) never takes a peer's
    // last free worker, nor a spare one: a peer coming meanwhile would
    // wait that long.
    auto moved_on = [&](const std::pair<uint32_t, NEV_Server_Client_Record *> &entry) {
      return inner->clients[entry.first] != entry.second || inner->descriptors[entry.first] < 0 ||
             nev_server::load_status(entry.second) != NEV_STATUS_READY;
    };
    queued.erase(std::remove_if(queued.begin(), queued.end(), moved_on), queued.end());
    while (!queued.empty()) {
      // Every worker busy: only a spare one may still start a request.
      const bool all_busy = inner->running.size() >= worker_limit;
      if (all_busy && inner->running.size() >= size_t(worker_limit) + spare_workers) return;
      std::unordered_map<std::string_view, uint32_t> served;
      for (uint32_t slot = 0; slot < client_high_water_mark && slot < NEV_MAXIMUM_CLIENTS; ++slot) {
        NEV_Server_Client_Record *record = inner->clients[slot];
        if (!record || inner->descriptors[slot] < 0) continue;
        const uint32_t status = nev_server::load_status(record);
        if (status == NEV_STATUS_QUEUED || status == NEV_STATUS_PROCESSING || status == NEV_STATUS_SENDING)
          ++served[record->peer_address];
      }
      // Among the peers served alike, the one given a worker the longest
      // ago goes first (a peer new to the queue before all), so a peer
      // whose turn just ended never takes the next worker ahead of one
      // that waits.
      std::unordered_map<std::string_view, uint64_t> turns;
      auto turn_of = [&](const char *peer) {
        auto cached = turns.find(peer);
        if (cached != turns.end()) return cached->second;
        auto kept = inner->peer_turns.find(peer);
        const uint64_t turn = kept == inner->peer_turns.end() ? 0 : kept->second;
        turns.emplace(peer, turn);
        return turn;
      };
      size_t best = queued.size();
      uint32_t best_served = UINT32_MAX;
      uint64_t best_turn = UINT64_MAX;
      bool best_light = false;
      for (size_t at = 0; at < queued.size(); ++at) {
        NEV_Server_Client_Record *record = queued[at].second;
        const bool local = !record->peer_address[0] || std::strcmp(record->peer_address, "local") == 0;
        auto found = served.find(record->peer_address);
        const uint32_t count = local || found == served.end() ? 0 : found->second;
        const bool light = record->light_request != 0;
        if (!local && record->long_request && worker_limit > 1 && count + 1 >= worker_limit) continue;
        // A spare worker is for an address with nothing at work.
        if (all_busy && (record->long_request || found != served.end())) continue;
        if (count > best_served) continue;
        const uint64_t turn = turn_of(record->peer_address);
        if (count == best_served && turn > best_turn) continue;
        // The same peer (served and turn alike): a light request before
        // the heavier ones, else the oldest (the first in the queue).
        if (count == best_served && turn == best_turn && (best_light || !light)) continue;
        best = at;
        best_served = count;
        best_turn = turn;
        best_light = light;
      }
      if (best >= queued.size()) return;  // only long requests of peers at their last free worker wait
      auto [slot, record] = queued[best];
      assign_delegate(slot, record, all_busy);
      if (nev_server::load_status(record) == NEV_STATUS_READY) return;  // no delegate this pass
      if (all_busy) ++spare_worker_starts;
      inner->peer_turns[record->peer_address] = ++inner->turn;
      queued.erase(queued.begin() + std::ptrdiff_t(best));
      if (inner->peer_turns.size() > 4 * NEV_MAXIMUM_CLIENTS) {
        // Only peers that hold places now need their turn remembered.
        std::unordered_map<std::string, uint64_t> kept;
        for (uint32_t at = 0; at < client_high_water_mark; ++at)
          if (NEV_Server_Client_Record *held = inner->clients[at]; held && inner->descriptors[at] >= 0)
            if (auto found = inner->peer_turns.find(held->peer_address); found != inner->peer_turns.end())
              kept.insert(*found);
        inner->peer_turns.swap(kept);
      }
    }
    return;
  }
  while (!queued.empty()) {
    auto [slot, record] = queued.front();
    if (inner->clients[slot] != record || inner->descriptors[slot] < 0 || nev_server::load_status(record) != NEV_STATUS_READY) {
      queued.pop_front();  // closed, refused or handed over meanwhile
      continue;
    }
    if (worker_limit == 0) {
      queued.pop_front();  // handed over in slot order by the rendezvous
      continue;
    }
    assign_delegate(slot, record);
    if (nev_server::load_status(record) == NEV_STATUS_READY) break;  // every worker busy
    queued.pop_front();
  }
}

void NEV_Socket_Server::refuse_busy(uint32_t slot, NEV_Server_Client_Record *record) {
  ++busy_replies;
  record->NEV_drop_output();
  record->raw_reply = inner->direct_request[slot];
  record->owns_output = 1;
  record->output_bytes = NEV_new_busy_reply();
  nev_server::store_status(record, NEV_STATUS_FINISHED);
}

void NEV_Socket_Server::answer_late_requests(double now) {
  if (queue_wait_seconds <= 0) return;
  std::vector<uint32_t> late;
  for (auto [slot, record] : inner->queued) {
    if (inner->clients[slot] != record || inner->descriptors[slot] < 0 ||
        nev_server::load_status(record) != NEV_STATUS_READY || now - record->request_time <= queue_wait_seconds)
      continue;
    refuse_busy(slot, record);
    ++late_replies;
    late.push_back(slot);
  }
  // Answered in this pass; the queue drops them when it next looks.
  for (uint32_t slot : late) rendezvous_slot(slot, now);
}

double NEV_Socket_Server::NEV_start_deadline_for(NEV_Server_Client_Record *record) {
  if (!record) return 0;
  return record->request_time + (queue_wait_seconds > 0 ? queue_wait_seconds : stale_seconds);
}

bool NEV_Socket_Server::abandon_request(uint32_t slot, NEV_Server_Client_Record *record, bool answer) {
  uint32_t status = nev_server::load_status(record);
  if (status == NEV_STATUS_READY) {
    nev_server::store_status(record, NEV_STATUS_FINISHED);
  } else if (status == NEV_STATUS_QUEUED || status == NEV_STATUS_PROCESSING) {
    // Taken from the delegate only while it has not begun its reply.
    if (!__atomic_compare_exchange_n(&record->status, &status, uint32_t(NEV_STATUS_FINISHED), false, __ATOMIC_ACQ_REL,
                                     __ATOMIC_ACQUIRE))
      return false;
    // The delegate stops (it polls `cancelled`) and its thread ends once its
    // processing returns: the server keeps it until then (in the running
    // list), and no record leads back to it. It is told whether or not it
    // still held the record: one that had just let go of it would
    // otherwise wait for work forever, counted as a busy worker.
    if (NEV_Client_State_Delegate *delegate = record->delegate) {
      delegate->NEV_exchange_record_expecting(nullptr, record);
      delegate->cancelled = 1;
      delegate->NEV_wake();
    }
    record->delegate = nullptr;
    record->disposition = NEV_DISPOSITION_ABANDONED;
  } else {
    return false;
  }
  record->state = NEV_CLIENT_DEAD;
  ++pass_activity;
  if (answer && inner->descriptors[slot] >= 0) {
    ++busy_replies;
    queue_busy_reply(slot);
  }
  return true;
}

uint32_t NEV_Socket_Server::NEV_queued_request_count() {
  uint32_t count = 0;
  for (auto [slot, record] : inner->queued)
    if (inner->clients[slot] == record && inner->descriptors[slot] >= 0 && nev_server::load_status(record) == NEV_STATUS_READY)
      ++count;
  return count;
}

uint8_t NEV_Socket_Server::NEV_request_is_light(NEV_Server_Client_Record *) { return 0; }

uint8_t NEV_Socket_Server::NEV_request_is_long(NEV_Server_Client_Record *) { return 0; }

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

namespace {

std::mutex site_icon_lock;
std::vector<uint8_t> site_icon_png;

// How long a browser keeps the site icon before asking again.
constexpr uint32_t k_site_icon_seconds = 24 * 60 * 60;

}  // namespace

void NEV_Socket_Server::NEV_set_root_query(KOF_String *query) {
  NEV_set_assembler_root_query(query ? std::string_view(query->characters, query->length) : std::string_view());
}

void NEV_Socket_Server::NEV_set_site_icon_png(KOF_Bytes *png) {
  std::lock_guard<std::mutex> hold(site_icon_lock);
  if (png && png->length) site_icon_png.assign(png->elements, png->elements + png->length);
  else std::vector<uint8_t>().swap(site_icon_png);
}

KOF_Bytes *NEV_Socket_Server::NEV_new_site_icon_reply() {
  std::lock_guard<std::mutex> hold(site_icon_lock);
  if (site_icon_png.empty()) return NEV_new_http_error_reply_retry_after(404, 0);
  KOF_Bytes *output = (new KOF_Bytes)->KOF_init_with_capacity(uint32_t(site_icon_png.size()) + 512);
  ZQ_Ref<NEV_HTTP_Response_Header> header((new NEV_HTTP_Response_Header)->KOF_init());
  header->set_NEV_status(NEV_STATUS_OK);
  header->set_NEV_content_type(NEV_CONTENT_PNG);
  header->set_NEV_body(site_icon_png.data());
  header->set_NEV_body_length(uint32_t(site_icon_png.size()));
  header->set_NEV_expiration_seconds(k_site_icon_seconds);
  header->set_NEV_closes_connection(1);
  header->set_NEV_output(output);
  header->NEV_build_response();
  header->set_NEV_output(nullptr);
  header->set_NEV_body(nullptr);
  return output;
}

void NEV_Socket_Server::close_timed_out_headers(double now) {
  if (header_seconds <= 0) return;
  for (uint32_t slot = 0; slot < client_high_water_mark; ++slot) {
    if (inner->descriptors[slot] < 0 || inner->close_when_sent[slot] || inner->request_started[slot] == 0) continue;
    if (now - inner->request_started[slot] <= header_seconds) continue;
    NEV_Server_Client_Record *record = inner->clients[slot];
    if (record && nev_server::load_status(record) != NEV_STATUS_IDLE) continue;  // a request in hand
    if (inner->output_offset[slot] < inner->output[slot].size()) continue;  // a reply on its way
    ++header_timeouts;
    nev_server::report(this, QC_REPORT_NOTICES, false, "Client: %d ; Closing client that sent no whole request in time.",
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
  if (now - inner->idle_since < nev_server::k_trim_after_idle_seconds) return;
  inner->trim_pending = false;
  inner->idle_since = 0;
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

double NEV_Socket_Server::get_NEV_idle_worker_end_seconds() { return inner->idle_worker_end_seconds; }

void NEV_Socket_Server::set_NEV_idle_worker_end_seconds(double value) { inner->idle_worker_end_seconds = value; }

void NEV_Socket_Server::end_idle_workers() {
  auto &idle = inner->idle;
  if (inner->idle_worker_end_seconds <= 0 || idle.size() <= nev_server::k_kept_idle_workers || !inner->running.empty() ||
      NEV_queued_request_count() != 0) {
    inner->workers_idle_since = 0;
    return;
  }
  const double now = NEV_now();
  if (inner->workers_idle_since == 0) inner->workers_idle_since = now;
  if (now - inner->workers_idle_since < inner->idle_worker_end_seconds) return;
  inner->workers_idle_since = 0;
  // The most recently busy come back last (and are taken first): those at
  // the front end. Out of the idle list at once, so none is handed a
  // request while its thread ends; the thread holds its own reference
  // until it has ended, and the finished list lets go of it then.
  const size_t ending = idle.size() - nev_server::k_kept_idle_workers;
  for (size_t i = 0; i < ending; ++i) {
    idle[i]->NEV_end_thread();
    idle[i]->KOF_release();
  }
  idle.erase(idle.begin(), idle.begin() + std::ptrdiff_t(ending));
}

void NEV_Socket_Server::NEV_rendezvous_delegates() {
  double now = NEV_now();
  for (uint32_t slot = 0; slot < client_high_water_mark; ++slot) rendezvous_slot(slot, now);
  dispatch_queued_requests();
  answer_late_requests(now);
  remove_idle_clients(now);
  // Detached records whose work is over give their delegate back.
  auto &detached = inner->detached;
  for (size_t i = 0; i < detached.size();) {
    NEV_Server_Client_Record *record = detached[i];
    if (record->state == NEV_CLIENT_DEAD || (record->state == NEV_CLIENT_DETACHED && nev_server::load_status(record) == NEV_STATUS_FINISHED)) {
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
        nev_server::report(this, QC_REPORT_ERRORS, true, "Client: %d ; NOTICE: Removing stale client.", descriptor);
        close_slot(slot, true);
        ++pass_activity;
      }
      continue;
    }
    // Delegate mode: a connection between requests is dropped as the
    // inline mode drops it, stale after its last request or hung.
    if (maximum_delegates == 0 || nev_server::load_status(record) != NEV_STATUS_IDLE) continue;
    if (record->state != NEV_CLIENT_CONNECTED && record->state != NEV_CLIENT_PERSISTENT) continue;
    const bool stale = now - record->request_time > stale_seconds;
    if (!stale && !(now - record->activity_time > hung_seconds)) continue;
    nev_server::report(this, QC_REPORT_ERRORS, true, stale ? "Client: %d ; NOTICE: Removing stale client." : "Client: %d ; NOTICE: Removing hung client.",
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
    if (record && (nev_server::load_status(record) != NEV_STATUS_IDLE || record->state == NEV_CLIENT_DETACHED)) continue;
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
    nev_server::report(this, QC_REPORT_ERRORS, true, "Error accepting client: %s", strerror(error));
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
      nev_server::report(this, QC_REPORT_ERRORS, true, "Client: %d ; NOTICE: Refusing client at the descriptor limit.", descriptor);
      close(descriptor);
    } else {
      // The connection idle the longest makes room for the newcomer.
      nev_server::report(this, QC_REPORT_ERRORS, true, "Client: %d ; NOTICE: Dropping idle client at the descriptor limit.",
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
      nev_server::report(this, QC_REPORT_ERRORS, true, "Client: %d ; NOTICE: Removing stale client.", descriptor);
    else if (now - record->activity_time > hung_seconds)
      nev_server::report(this, QC_REPORT_ERRORS, true, "Client: %d ; NOTICE: Removing hung client.", descriptor);
    else
      continue;
    nev_server::store_status(record, NEV_STATUS_IDLE);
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
      nev_server::report(this, QC_REPORT_ERRORS, true, stale ? "Client Index: %d ; NOTICE: Removing stale detached client."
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
