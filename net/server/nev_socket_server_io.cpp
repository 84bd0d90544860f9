// The socket server's connections: what each slot holds, sending replies
// (from the loop's queue or straight from a delegate), closing, and reading
// request packets and handing them on.
#include "net/server/nev_socket_server.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_runtime.h"
#include "net/server/internal/nev_clock.h"
#include "net/server/nev_client_state_delegate.h"
#include "net/server/nev_http_response_header.h"
#include "net/server/nev_packet_assembler.h"
#include "net/server/nev_server_client_record.h"
#include "net/server/nev_socket_server_internal.h"

#include <errno.h>
#include <malloc.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <thread>
#include <vector>

// ---- sending and closing

namespace {

// Storage a slot holds: its unread request bytes and its unsent reply.
uint64_t held_by(const NEV_Packet_Assembler *assembler, const std::vector<uint8_t> &output) {
  uint64_t bytes = output.capacity();
  if (assembler) bytes += assembler->pending.capacity() + assembler->payload.capacity();
  return bytes;
}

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
  // Given back before the count says so: whoever sees the count fall has
  // the pages back too.
  if (now_held == 0) socket_server_give_back_memory(was_held);
  inner->held_total = inner->held_total - was_held + now_held;
  inner->held[slot] = now_held;
}

uint64_t NEV_Socket_Server::NEV_held_byte_count() { return inner->held_total; }

bool NEV_Socket_Server::over_byte_cap(uint32_t slot) {
  uint64_t used = 0;
  if (const NEV_Packet_Assembler *assembler = inner->assemblers[slot].get())
    used = assembler->pending.size() + assembler->payload.size();
  used += inner->output[slot].size() - inner->output_offset[slot];
  if (used <= connection_byte_cap && inner->held_total <= total_byte_cap) return false;
  ++capped_clients;
  nev_server::report(this, QC_REPORT_ERRORS, true, "Client: %d ; NOTICE: Closing client holding %llu bytes (above the server's cap).",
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

// The bytes of a reply that go out: all of them, or for a HEAD request's
// raw HTTP reply its head up to and with the blank line.
uint32_t socket_server_sent_length(const KOF_Bytes *reply, bool head_only) {
  if (!head_only) return reply->length;
  const std::string_view text(reinterpret_cast<const char *>(reply->elements), reply->length);
  const size_t end = text.find("\r\n\r\n");
  return end == std::string_view::npos ? reply->length : uint32_t(end + 4);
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
      nev_server::load_status(record) != NEV_STATUS_SENDING || (state != NEV_CLIENT_PERSISTENT && state != NEV_CLIENT_ONE_SHOT))
    return 0;
  uint8_t header[QC_PACKET_HEADER_SIZE];
  socket_server_reply_header(header, uint32_t(reply->length));
  const uint32_t length = socket_server_sent_length(reply, record->raw_reply && inner->head_only[slot]);
  iovec pieces[2] = {{header, record->raw_reply ? 0 : sizeof header}, {reply->elements, length}};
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
  nev_server::report(this, QC_REPORT_NOTICES, false, "Client: %d ; %s with length: %u.", descriptor, what, unsigned(reply->length));
  std::vector<uint8_t> &out = inner->output[slot];
  if (inner->output_offset[slot] == out.size()) {
    out.clear();
    inner->output_offset[slot] = 0;
  }
  const uint32_t length = socket_server_sent_length(reply, record->raw_reply && inner->head_only[slot]);
  const size_t framed = (record->raw_reply ? 0 : size_t(QC_PACKET_HEADER_SIZE)) + length;
  // The delegate wrote the first bytes itself (only ever into an empty
  // queue); all of them: nothing is held.
  if (!out.empty()) already_sent = 0;
  if (already_sent >= framed) return;
  if (!record->raw_reply) {
    uint8_t header[QC_PACKET_HEADER_SIZE];
    socket_server_reply_header(header, uint32_t(reply->length));
    out.insert(out.end(), header, header + sizeof header);
  }
  out.insert(out.end(), reply->elements, reply->elements + length);
  inner->output_offset[slot] += already_sent;
  inner->output_progress_time[slot] = NEV_now();
  account_slot(slot);
  if (over_byte_cap(slot)) {
    // A peer that does not take its replies loses its connection, not
    // the server's memory.
    NEV_release_byte_storage(out);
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
    nev_server::report(this, QC_REPORT_ERRORS, true, "Client: %d ; Error writing to socket (%s).", descriptor, strerror(errno));
    NEV_release_byte_storage(out);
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
    NEV_release_byte_storage(out);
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
  inner->watched[slot] = -1;  // the closing took it out of the wait set
  inner->closed_for_reading[slot] = 0;
  inner->close_when_sent[slot] = 0;
  inner->head_only[slot] = 0;
  if (inner->assemblers[slot]) inner->assemblers[slot]->clear();
  NEV_release_byte_storage(inner->output[slot]);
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
  // A reset (or another error) rather than an orderly end: the peer has
  // gone and takes no reply.
  bool reset = false;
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
    else if (errno != EAGAIN && errno != EWOULDBLOCK) ended = reset = true;
    break;
  }
  for (;;) {
    NEV_Packet_Assembler::Outcome outcome = assembler.next(descriptor);
    if (outcome == NEV_Packet_Assembler::NEED_MORE) break;
    if (outcome == NEV_Packet_Assembler::HTTP_ERROR || outcome == NEV_Packet_Assembler::SITE_ICON) {
      // An HTTP request this server does not serve (a short error reply),
      // or the site icon: answered here, then the connection closes.
      KOF_Bytes *reply = nullptr;
      if (outcome == NEV_Packet_Assembler::SITE_ICON) {
        nev_server::report(this, QC_REPORT_NOTICES, false, "Client: %d ; Answering with the site icon.", descriptor);
        reply = NEV_new_site_icon_reply();
      } else {
        ++http_error_replies;
        nev_server::report(this, QC_REPORT_NOTICES, false, "Client: %d ; Answering an unserved HTTP request with %u.",
                           descriptor, unsigned(assembler.http_status));
        reply = NEV_new_http_error_reply_retry_after(assembler.http_status, 0);
      }
      // A HEAD request gets the head only.
      reply->length = socket_server_sent_length(reply, assembler.head_only != 0);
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
      const uint32_t status = record ? nev_server::load_status(record) : NEV_STATUS_IDLE;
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
    if (type == QC_PACKET_KEEP_ALIVE) nev_server::report(this, QC_REPORT_NOTICES, false, "Client: %d ; Received keep alive instruction.", descriptor);
    else if (type == QC_PACKET_CLOSE) nev_server::report(this, QC_REPORT_NOTICES, false, "Client: %d ; Received close instruction.", descriptor);
    else if (type == QC_PACKET_FAILED_READ) nev_server::report(this, QC_REPORT_NOTICES, false, "Client: %d ; Received read error.", descriptor);
    else nev_server::report(this, QC_REPORT_NOTICES, false, "Client: %d ; Received with length: %u.", descriptor, length);
    if (length == 0) type = QC_PACKET_CLOSE;
    const bool open = handle_packet(slot, type, assembler);
    // The request now belongs to its record: its copy here goes.
    NEV_release_byte_storage(assembler.payload);
    account_slot(slot);
    if (!open) return;  // the slot was closed
  }
  if (reset) peer_gone(slot);
  else if (ended) end_of_input(slot);
}

void NEV_Socket_Server::peer_gone(uint32_t slot) {
  if (inner->descriptors[slot] < 0) return;
  NEV_Server_Client_Record *record = inner->clients[slot];
  if (!record) {
    // Only the rest of a reply was left: nobody takes it now.
    close_slot(slot, true);
    recompute_high_water_mark();
    return;
  }
  const uint32_t status = nev_server::load_status(record);
  if (maximum_delegates != 0 && (status == NEV_STATUS_READY || status == NEV_STATUS_QUEUED ||
                                 status == NEV_STATUS_PROCESSING)) {
    if (abandon_request(slot, record, false)) {
      ++abandoned_requests;
      nev_server::report(this, QC_REPORT_NOTICES, false, "Client: %d ; The peer reset the connection; its request is let go.",
                         inner->descriptors[slot]);
    }
  }
  // What was left to send goes: the connection closes at the rendezvous
  // (inline at once).
  NEV_release_byte_storage(inner->output[slot]);
  inner->output_offset[slot] = 0;
  inner->close_when_sent[slot] = 0;
  account_slot(slot);
  handle_packet(slot, QC_PACKET_FAILED_READ, *inner->assemblers[slot]);
}

void NEV_Socket_Server::queue_busy_reply(uint32_t slot) {
  KOF_Bytes *reply = NEV_new_busy_reply();
  std::vector<uint8_t> &out = inner->output[slot];
  if (inner->output_offset[slot] == out.size()) {
    out.clear();
    inner->output_offset[slot] = 0;
  }
  if (!inner->direct_request[slot]) {
    uint8_t header[QC_PACKET_HEADER_SIZE];
    socket_server_reply_header(header, uint32_t(reply->length));
    out.insert(out.end(), header, header + sizeof header);
  }
  out.insert(out.end(), reply->elements, reply->elements + reply->length);
  reply->KOF_release();
  inner->output_progress_time[slot] = NEV_now();
  account_slot(slot);
}

void NEV_Socket_Server::end_of_input(uint32_t slot) {
  NEV_Server_Client_Record *record = inner->clients[slot];
  uint32_t status = record ? nev_server::load_status(record) : NEV_STATUS_IDLE;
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
    nev_server::report(this, QC_REPORT_NOTICES, false, "Client: %d ; Removing client.", inner->descriptors[slot]);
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
    uint32_t status = nev_server::load_status(record);
    if (maximum_delegates != 0 && (status == NEV_STATUS_SENDING || status == NEV_STATUS_FINISHED ||
                                   status == NEV_STATUS_FINISHED_DETACH)) {
      // The reply of the previous request is out (the delegate wrote it)
      // or finished: its rendezvous comes first, then this request.
      while (nev_server::load_status(record) == NEV_STATUS_SENDING) std::this_thread::yield();
      rendezvous_slot(slot, now);
      if (inner->descriptors[slot] < 0 || inner->closed_for_reading[slot]) return false;
      record = inner->clients[slot];
      if (!record) {
        record = (new NEV_Server_Client_Record)->NEV_init_with_index(int32_t(slot));
        inner->clients[slot] = record;
      }
      status = nev_server::load_status(record);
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
    // A HEAD's reply leaves out its body, whoever builds it.
    inner->head_only[slot] = assembler.is_direct && assembler.head_only;
    record->posted_request = assembler.is_direct && assembler.posted ? 1 : 0;
    record->request_time = record->activity_time = now;
    inner->request_started[slot] = 0;
    inner->direct_request[slot] = assembler.is_direct ? 1 : 0;
    if (maximum_delegates != 0) {
      record->state = type == QC_PACKET_ONE_SHOT ? NEV_CLIENT_ONE_SHOT : NEV_CLIENT_PERSISTENT;
      // Ready requests a free worker takes at this pass are not waiting.
      const uint32_t busy_workers = uint32_t(inner->running.size());
      const uint32_t free_workers = worker_limit > busy_workers ? worker_limit - busy_workers : 0;
      // The fair order looks at what is light or long (only it needs to
      // know; asked once, and for a refused request only where it decides).
      const bool fair_order = peer_share != 0 && worker_limit != 0;
      bool classified = false;
      auto classify = [&] {
        if (classified) return;
        classified = true;
        record->light_request = fair_order && NEV_request_is_light(record) ? 1 : 0;
        record->long_request = fair_order && !record->light_request && NEV_request_is_long(record) ? 1 : 0;
      };
      // A peer's share holds while another address holds a place: alone,
      // its excess waits in the queue (and is refused only once that is
      // full or the wait too long).
      const bool shared = peer_share != 0 && record->peer_address[0] && std::strcmp(record->peer_address, "local") != 0;
      bool others_hold = false;
      uint32_t at_work = 0;
      const uint32_t held =
          peer_share != 0 ? requests_held_by_peer(record->peer_address, record, &others_hold, &at_work) : 0;
      const bool over_share = shared && others_hold && held >= peer_share;
      const uint32_t queued_now = queue_limit != 0 && worker_limit != 0 ? NEV_queued_request_count() : 0;
      bool full = !over_share && queue_limit != 0 && worker_limit != 0 && queued_now >= queue_limit + free_workers;
      if (full && fair_order && spare_workers != 0 && at_work == 0 && busy_workers < worker_limit + spare_workers) {
        // A request a spare worker takes at this pass (one of an address
        // with nothing at work) needs no place in the queue.
        classify();
        const uint32_t spare_free = std::min(spare_workers, worker_limit + spare_workers - busy_workers);
        if (!record->long_request) full = queued_now >= queue_limit + free_workers + spare_free;
      }
      // With the queue full, a peer holding less than an even share of the
      // places goes in before the newest waiting request of one holding
      // more (that one is answered busy).
      if (over_share || (full && !(shared && displace_for(record->peer_address, held, now)))) {
        // Every worker is busy and the queue is full, or the peer holds its
        // share of it already: answered at once (at the rendezvous) with
        // the busy reply.
        if (over_share) ++peer_share_replies;
        refuse_busy(slot, record);
        return true;
      }
      classify();
      nev_server::store_status(record, NEV_STATUS_READY);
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
      nev_server::report(this, QC_REPORT_NOTICES, false, "Client: %d ; Removing one-shot client.", descriptor);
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
        uint32_t status = nev_server::load_status(record);
        // A record a delegate still works on is finished by the stale
        // check or the delegate; the rest are closed at the rendezvous.
        if (status != NEV_STATUS_QUEUED && status != NEV_STATUS_PROCESSING && status != NEV_STATUS_SENDING)
          nev_server::store_status(record, NEV_STATUS_FINISHED);
      }
      // No more reading from a peer that has gone.
      if (inner->descriptors[slot] >= 0) shutdown(inner->descriptors[slot], SHUT_RD);
      inner->assemblers[slot]->clear();
      inner->closed_for_reading[slot] = 1;
      return false;
    }
    nev_server::report(this, QC_REPORT_NOTICES, false, "Client: %d ; Removing client.", descriptor);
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
