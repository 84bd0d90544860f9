// Packet and raw reads and writes with retries, growing pauses, time-outs
// and the progress callback.
#include "net/client/internal/qc_report.h"
#include "net/client/qc_connection.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// done means the wanted bytes moved, or for a terminator read that the terminator came. stopped
// means the progress callback asked for an end, and the public functions print no report for it.
enum class Transfer { done, error, timeout, stopped };

// transferred counts the bytes moved even when status is not done, so callers can tell a partial
// transfer from an empty one. last_error keeps the latest errno other than EINTR and stays set
// after a retry succeeds, so judge the outcome by status first.
struct Transfer_Result {
  Transfer status = Transfer::done;
  size_t transferred = 0;
  int last_error = 0;
};

uint32_t swap32(uint32_t v) { return __builtin_bswap32(v); }

void pause_for(uint32_t microseconds) {
  if (microseconds) usleep(microseconds);
}

// The progress callback runs here as a side effect, and for other connection kinds or a null
// callback the answer is false without a call.
bool callback_stops(QC_Connection *connection) {
  return connection->kind == QC_KIND_TIMED_WITH_PROGRESS && connection->progress_callback &&
         connection->progress_callback(connection) == QC_PROGRESS_STOP;
}

// Sends every byte of the pieces. Nothing sent: one more attempt, a pause
// growing by one unit from the second on; an error: one more attempt and
// two units (a broken pipe fails at once).
Transfer_Result send_all(QC_Connection *connection, iovec *pieces, int piece_count) {
  // With a unit of 100, failing sends pause 300, 500, 700 microseconds, while sends that accept
  // nothing pause 0, 200, 300. With write_retries at 2 the third failure in a row ends the
  // transfer. The pieces are changed in place, so the caller's iovec array is used up afterwards.
  Transfer_Result result;
  uint32_t unit = connection->write_pause_unit;
  uint32_t pause = unit;
  uint32_t attempts = 0;
  size_t remaining = 0;
  for (int i = 0; i < piece_count; ++i) remaining += pieces[i].iov_len;
  int first = 0;
  // While remaining is above zero some piece still has bytes, so the skip over emptied pieces
  // stops inside the array. A total of zero returns done without touching the socket.
  while (remaining > 0) {
    while (first < piece_count && pieces[first].iov_len == 0) ++first;
    msghdr message{};
    message.msg_iov = pieces + first;
    message.msg_iovlen = size_t(piece_count - first);
    // MSG_NOSIGNAL makes a closed peer show up as EPIPE here instead of raising SIGPIPE, which by
    // default ends the process.
    ssize_t sent = sendmsg(connection->socket, &message, MSG_NOSIGNAL);
    // errno is saved at once because later calls, the progress callback among them, may overwrite
    // it.
    int error = errno;
    if (connection->kind == QC_KIND_TIMED_WITH_PROGRESS) {
      ++connection->write_calls;
      if (sent > 0) connection->bytes_written += uint32_t(sent);
    }
    if (sent > 0) {
      size_t advance = size_t(sent);
      remaining -= advance;
      result.transferred += advance;
      // A send may stop anywhere, even across pieces. With pieces of 20 and 100 bytes and 50 sent,
      // the first drops to length 0 and the second moves on 30 bytes with 70 left, so the next
      // sendmsg resumes at the exact byte.
      for (int i = first; i < piece_count && advance > 0; ++i) {
        size_t step = advance < pieces[i].iov_len ? advance : pieces[i].iov_len;
        pieces[i].iov_base = static_cast<char *>(pieces[i].iov_base) + step;
        pieces[i].iov_len -= step;
        advance -= step;
      }
      // Any progress resets both the pause and the count, so the retry limit applies to failures
      // in a row and not to the whole transfer.
      pause = unit;
      attempts = 0;
    } else if (sent == 0) {
      if (++attempts > connection->write_retries) {
        result.status = Transfer::timeout;
        return result;
      }
      if (attempts >= 2) {
        pause += unit;
        pause_for(pause);
      }
    } else if (error != EINTR) {
      result.last_error = error;
      // EPIPE skips the remaining retries, since a connection closed for writing does not recover.
      // EINTR never gets here and so neither counts nor pauses.
      if (++attempts > connection->write_retries || error == EPIPE) {
        result.status = Transfer::error;
        return result;
      }
      pause += 2 * unit;
      pause_for(pause);
    }
    // The callback can stop a transfer only while bytes remain. Completion is announced by the
    // call after the loop, whose answer is ignored because nothing is left to stop.
    if (remaining > 0 && callback_stops(connection)) {
      result.status = Transfer::stopped;
      return result;
    }
  }
  if (connection->kind == QC_KIND_TIMED_WITH_PROGRESS && connection->progress_callback)
    connection->progress_callback(connection);
  return result;
}

// Moves bytes already read ahead into the buffer: at most `count`, and in
// terminator mode up to the first terminator byte. Answers the bytes moved
// and whether the terminator ended them.
size_t take_read_ahead(QC_Connection *connection, uint8_t *buffer, size_t count, bool use_terminator, bool *ended) {
  // The unread bytes are the half-open range from read_ahead_start to read_ahead_end, and equal
  // values mean an empty store.
  size_t available = connection->read_ahead_end - connection->read_ahead_start;
  size_t moved = available < count ? available : count;
  const uint8_t *from = connection->read_ahead + connection->read_ahead_start;
  *ended = false;
  if (use_terminator) {
    // The search covers just the bytes that may be moved, so a terminator beyond count is not
    // seen. With "ab;cd" stored, ';' as terminator and room for 5, three bytes move including the
    // ';', and "cd" stays for the next read.
    const void *stop = memchr(from, connection->terminator, moved);
    if (stop) {
      moved = size_t(static_cast<const uint8_t *>(stop) - from) + 1;
      *ended = true;
    }
  }
  memcpy(buffer, from, moved);
  connection->read_ahead_start += uint32_t(moved);
  // An emptied store goes back to 0, 0, the state from which receive refills it at the front.
  if (connection->read_ahead_start == connection->read_ahead_end) connection->read_ahead_start = connection->read_ahead_end = 0;
  return moved;
}

// Reads until `count` bytes have arrived, or (terminator) until a read ends
// on the terminator byte. Bytes read ahead come first; a packet read short
// of the read-ahead store receives into the store (taking what follows as
// well), a longer one straight into the buffer. Terminator reads never
// read ahead: the socket may be handed to another protocol after them. An error grows the pause by three units; a read
// that finds the peer gone ends the transfer as a time-out at once, since
// no more bytes can come.
Transfer_Result receive(QC_Connection *connection, uint8_t *buffer, size_t count, bool use_terminator) {
  // With a unit of 100, repeated errors pause 400, 700, 1000 microseconds. As in send_all,
  // progress resets the pause and the count, and EINTR is tried again without counting.
  Transfer_Result result;
  uint32_t unit = connection->read_pause_unit;
  uint32_t pause = unit;
  uint32_t attempts = 0;
  while (result.transferred < count) {
    // The store must be emptied before the socket is read, or bytes would arrive out of order. It
    // also means the recv into the store below cannot overwrite unread bytes.
    if (connection->read_ahead_start < connection->read_ahead_end) {
      bool ended = false;
      result.transferred += take_read_ahead(connection, buffer + result.transferred, count - result.transferred,
                                            use_terminator, &ended);
      if (ended) break;
      continue;
    }
    // A short packet read asks the socket for a full store, so a header and a small payload can
    // come in one recv. What exceeds this request stays on the connection for the next call.
    const bool fill = !use_terminator && count - result.transferred < size_t(QC_READ_AHEAD_CAPACITY);
    ssize_t got = fill ? recv(connection->socket, connection->read_ahead, QC_READ_AHEAD_CAPACITY, 0)
                       : recv(connection->socket, buffer + result.transferred, count - result.transferred, 0);
    int error = errno;
    if (connection->kind == QC_KIND_TIMED_WITH_PROGRESS) {
      ++connection->read_calls;
      if (got > 0) connection->bytes_read += uint32_t(got);
    }
    if (got > 0 && fill) {
      // Nothing has reached the caller's buffer yet, so transferred is unchanged. The next pass
      // copies from the store through take_read_ahead.
      connection->read_ahead_start = 0;
      connection->read_ahead_end = uint32_t(got);
      pause = unit;
      attempts = 0;
      continue;
    }
    if (got > 0) {
      result.transferred += size_t(got);
      pause = unit;
      attempts = 0;
      // Unlike the search in the store, this looks at the last byte received only. A terminator in
      // the middle of a chunk does not end the read.
      if (use_terminator && buffer[result.transferred - 1] == connection->terminator) break;
    } else if (got == 0) {
      // last_error is left alone here, so it is still 0 if no error came before. QC_read_raw uses
      // that to tell a closed peer from a socket that stayed silent.
      result.status = Transfer::timeout;
      return result;
    } else if (error != EINTR) {
      result.last_error = error;
      // A reset or broken connection is not retried. EAGAIN and EWOULDBLOCK, which a socket with a
      // receive time-out gives when no data came, use up the retries and are then reported as a
      // time-out instead of an error.
      if (++attempts > connection->read_retries || error == EPIPE || error == ECONNRESET) {
        result.status = (error == EAGAIN || error == EWOULDBLOCK) ? Transfer::timeout : Transfer::error;
        return result;
      }
      pause += 3 * unit;
      pause_for(pause);
    }
    if (result.transferred < count && callback_stops(connection)) {
      result.status = Transfer::stopped;
      return result;
    }
  }
  if (connection->kind == QC_KIND_TIMED_WITH_PROGRESS && connection->progress_callback)
    connection->progress_callback(connection);
  return result;
}

// The packet type is the mark of failure, because a length of 0 also belongs to a valid empty
// packet. The payload pointer is left for the caller of this helper to settle.
void fail_packet_read(QC_Connection *connection) {
  connection->packet_type = QC_PACKET_FAILED_READ;
  connection->length = 0;
}

// Header-less input has no end: the bytes are drained (bounded) and the
// read fails.
void drain_header_less_input(QC_Connection *connection) {
  int descriptor = connection->socket;
  connection->packet_type = QC_PACKET_ONE_SHOT;
  connection->byte_order = QC_BYTE_ORDER_UNKNOWN;
  uint8_t scratch[16384];
  // The count starts at the header size because QC_receive_packet has already consumed that many
  // bytes before finding no magic number.
  size_t drained = QC_PACKET_HEADER_SIZE;
  Transfer_Result step;
  while (drained < size_t(QC_MAXIMUM_PAYLOAD_LENGTH)) {
    step = receive(connection, scratch, sizeof scratch, false);
    drained += step.transferred;
    if (step.status != Transfer::done) break;
  }
  // A closed peer arrives as a time-out and is the normal end of such input, so no socket error is
  // printed for it.
  if (step.status == Transfer::error && step.last_error != EAGAIN && step.last_error != EWOULDBLOCK)
    qc_report::error("%d ; Error reading data from socket (%u, %s).", descriptor, unsigned(step.last_error),
                     strerror(step.last_error));
  qc_report::error("%d ; Discarded %zu bytes of input without a packet header.", descriptor, drained);
  fail_packet_read(connection);
}

}  // namespace

extern "C" {

// On success length keeps the payload size, and on any failure it becomes -1, which
// QC_send_request and QC_send_keep_alive test. A missing payload or negative length is sent as a
// header with length 0.
void QC_send_packet(QC_Socket_Connection *connection) {
  if (!connection) return;
  if (!connection->payload || connection->length < 0) connection->length = 0;
  // The magic number fills bytes 0 to 7, the type 8 to 11, a constant one 12 to 15 and the payload
  // length 16 to 19, in the byte order of this machine. The receiver detects the order from the
  // magic number, so changing an offset here means changing QC_receive_packet too.
  uint8_t header[QC_PACKET_HEADER_SIZE];
  uint64_t magic = QC_PACKET_MAGIC;
  uint32_t type = connection->packet_type, one = 1, length = uint32_t(connection->length);
  memcpy(header, &magic, 8);
  memcpy(header + 8, &type, 4);
  memcpy(header + 12, &one, 4);
  memcpy(header + 16, &length, 4);
  // Two pieces let the header and payload leave in one sendmsg without being copied together. An
  // empty payload is left out.
  iovec pieces[2] = {{header, sizeof header}, {connection->payload, length}};
  Transfer_Result result = send_all(connection, pieces, length ? 2 : 1);
  int descriptor = connection->socket;
  if (result.status == Transfer::done) {
    qc_report::notice("%d ; Wrote %u bytes for packet type %u.", descriptor, length, type);
    return;
  }
  if (result.status == Transfer::timeout)
    qc_report::error("%d ; Timeout writing packet to socket.", descriptor);
  else if (result.status == Transfer::error)
    qc_report::error("%d ; Error writing to socket (%u, %s).", descriptor, unsigned(result.last_error),
                     strerror(result.last_error));
  // A stop by the callback also ends here, without a report. Part of the packet may already be
  // sent, so the stream can no longer be relied on to start at a header.
  connection->length = -1;
}

void QC_write_packet(QC_Connection *connection) { QC_send_packet(connection); }

// Sends the payload with no header, so the peer has to know the extent by other means. An empty
// request sets length to 0 and touches no socket, and a failed one sets it to -1.
void QC_write_raw(QC_Connection *connection) {
  if (!connection) return;
  if (!connection->payload || connection->length <= 0) {
    connection->length = 0;
    return;
  }
  uint32_t length = uint32_t(connection->length);
  iovec piece = {connection->payload, length};
  Transfer_Result result = send_all(connection, &piece, 1);
  int descriptor = connection->socket;
  if (result.status == Transfer::done) {
    qc_report::notice("%d ; Wrote %u bytes for raw packet.", descriptor, length);
    return;
  }
  if (result.status == Transfer::timeout)
    qc_report::error("%d ; Timeout writing packet to socket.", descriptor);
  else if (result.status == Transfer::error)
    qc_report::error("%d ; Error writing to socket (%u, %s).", descriptor, unsigned(result.last_error),
                     strerror(result.last_error));
  connection->length = -1;
}

// Reads the header, settles the byte order, checks the length and then reads the content. Failure
// shows as packet_type QC_PACKET_FAILED_READ with length 0. A caller either attaches a buffer and
// its payload_capacity beforehand or leaves payload null to have one allocated.
void QC_receive_packet(QC_Socket_Connection *connection) {
  if (!connection) return;
  int descriptor = connection->socket;
  uint8_t header[QC_PACKET_HEADER_SIZE];
  Transfer_Result got = receive(connection, header, sizeof header, false);
  if (got.status != Transfer::done) {
    if (got.status == Transfer::error)
      qc_report::error("%d ; Error reading header from socket (%u, %s).", descriptor, unsigned(got.last_error),
                       strerror(got.last_error));
    else if (got.status == Transfer::timeout)
      qc_report::error("%d ; Timeout reading header from socket (%u, %s).", descriptor,
                       unsigned(got.last_error), strerror(got.last_error));
    else
      connection->byte_order = QC_BYTE_ORDER_UNKNOWN;
    fail_packet_read(connection);
    return;
  }
  uint32_t magic, type, length;
  memcpy(&magic, header, 4);
  memcpy(&type, header + 8, 4);
  memcpy(&length, header + 16, 4);
  if (magic == QC_PACKET_MAGIC) {
    connection->byte_order = QC_BYTE_ORDER_SAME;
  } else if (magic == QC_PACKET_MAGIC_SWAPPED) {
    // Only the type and length are swapped, and the content is handed on as it came. A length of 3
    // from such a peer reads as 0x03000000 here and swap32 turns it back into 3.
    connection->byte_order = QC_BYTE_ORDER_SWAPPED;
    type = swap32(type);
    length = swap32(length);
  } else {
    drain_header_less_input(connection);
    return;
  }
  qc_report::notice("%d ; Receiving with content length: %d", descriptor, int32_t(length));
  connection->packet_type = type;
  // An empty packet needs no buffer, so payload stays as it was and may be null.
  if (length == 0) {
    connection->length = 0;
    return;
  }
  // The limit is checked before any allocation, so a peer cannot make this process reserve an
  // arbitrary amount. The comparison is unsigned, so a length with its top bit set counts as huge
  // and not as negative.
  if (length > uint32_t(QC_MAXIMUM_PAYLOAD_LENGTH)) {
    QC_report_oversized_length(descriptor, length);
    connection->byte_order = QC_BYTE_ORDER_UNKNOWN;
    fail_packet_read(connection);
    return;
  }
  uint8_t *buffer = connection->payload;
  if (buffer) {
    if (length > connection->payload_capacity) {
      qc_report::error("%d ; Content length %u exceeds the read buffer of %u bytes.", descriptor, length,
                       connection->payload_capacity);
      // The content has not been read, so the next bytes on the stream are not a header.
      // QC_read_packet_text closes the socket after any failed read.
      fail_packet_read(connection);
      return;
    }
  } else {
    buffer = static_cast<uint8_t *>(malloc(length));
    if (!buffer) {
      qc_report::error("%d ; Cannot allocate %u bytes for the content.", descriptor, length);
      fail_packet_read(connection);
      return;
    }
    connection->payload = buffer;
    // The flag is set for memory obtained from malloc here. The failure paths below free on this
    // flag, so a buffer supplied by the caller is never freed by them.
    connection->payload_owned = 1;
  }
  got = receive(connection, buffer, length, false);
  if (got.status == Transfer::done && type == QC_PACKET_FAILED_READ) {
    // The failed-read number is the reader's own: a peer's packet of that
    // type is read whole (the stream stays in step) and counts as a failed
    // read, never as a failure that carries content.
    qc_report::error("%d ; A packet of the reserved type %u was refused.", descriptor, type);
    if (connection->payload_owned) {
      free(connection->payload);
      connection->payload = nullptr;
      connection->payload_owned = 0;
    }
    fail_packet_read(connection);
    return;
  }
  if (got.status == Transfer::done) {
    connection->length = int32_t(length);
    qc_report::notice("%d ; Read %u bytes for packet type %u.", descriptor, length, type);
    return;
  }
  if (got.status == Transfer::timeout) {
    // The owned buffer stays attached for the caller to free.
    qc_report::error("%d ; Timeout reading data from socket.", descriptor);
  } else {
    if (got.status == Transfer::error) {
      qc_report::error("%d ; Error reading data from socket (%u, %s).", descriptor, unsigned(got.last_error),
                       strerror(got.last_error));
      qc_report::error("%d ; Partial content with length remaining: %zu", descriptor,
                       size_t(length) - got.transferred);
    }
    // After an error or a stop an allocated buffer is freed and payload cleared, so no dangling
    // pointer is left. A caller's buffer stays attached and may hold partial content.
    if (connection->payload_owned) {
      free(connection->payload);
      connection->payload = nullptr;
      connection->payload_owned = 0;
    }
  }
  fail_packet_read(connection);
}

void QC_read_packet(QC_Connection *connection) { QC_receive_packet(connection); }

// length is the room in the payload on entry and the bytes received on return, or -1 on failure.
// The read ends on the terminator, when the room is full, or when the peer closes.
void QC_read_raw(QC_Connection *connection) {
  if (!connection) return;
  if (!connection->payload || connection->length <= 0) {
    connection->length = 0;
    return;
  }
  int32_t requested = connection->length;
  Transfer_Result got = receive(connection, connection->payload, size_t(requested), true);
  int descriptor = connection->socket;
  if (got.status == Transfer::timeout || got.status == Transfer::error) {
    // All three conditions are needed: a silent socket also ends as a time-out but leaves an errno
    // in last_error. If 100 bytes are asked for and 40 arrive before the peer closes, length
    // becomes 40 and the read succeeds.
    if (got.status == Transfer::timeout && got.transferred > 0 && got.last_error == 0) {
      // The peer closed after sending: what arrived is the answer.
      connection->length = int32_t(got.transferred);
      qc_report::notice("%d ; Read %u bytes for raw packet.", descriptor, unsigned(requested));
      return;
    }
    if (got.status == Transfer::timeout)
      qc_report::error("%d ; Timeout reading packet from socket.", descriptor);
    else
      qc_report::error("%d ; Error reading from socket (%u, %s).", descriptor, unsigned(got.last_error),
                       strerror(got.last_error));
    connection->length = -1;
    return;
  }
  connection->length = int32_t(got.transferred);
  qc_report::notice("%d ; Read %u bytes for raw packet.", descriptor, unsigned(requested));
}

void QC_send_raw_bytes(QC_Socket_Connection *connection) { QC_write_raw(connection); }
void QC_receive_raw_bytes(QC_Socket_Connection *connection) { QC_read_raw(connection); }

// Reads one packet as zero-terminated text into the caller's buffer, and closes the socket if the
// read fails. Without a buffer the packet is still read whole, to keep the stream in step, and its
// content is dropped.
void QC_read_packet_text(QC_Connection *connection, char *buffer, uint32_t capacity) {
  if (!connection) return;
  if (!buffer || capacity == 0) {
    connection->payload = nullptr;
    connection->payload_capacity = 0;
  } else {
    connection->payload = reinterpret_cast<uint8_t *>(buffer);
    // One byte is held back for the closing zero. A capacity of 10 accepts up to 9 bytes of
    // content, so the write at buffer[length] stays in range.
    connection->payload_capacity = capacity - 1;
  }
  connection->payload_owned = 0;
  QC_read_packet(connection);
  if (connection->packet_type == QC_PACKET_FAILED_READ) {
    if (connection->socket >= 0 && close(connection->socket) != 0) qc_report::error("Error closing socket.");
    connection->socket = -1;
    if (buffer && capacity) buffer[0] = 0;
    return;
  }
  if (buffer && capacity) buffer[connection->length] = 0;
  if (!buffer && connection->payload_owned) {
    free(connection->payload);
    connection->payload = nullptr;
    connection->payload_owned = 0;
  }
}

void QC_send_request(QC_Connection *connection, const uint8_t *bytes, int32_t length) {
  if (!connection) return;
  connection->packet_type = QC_PACKET_REQUEST_KEEP_OPEN;
  // The const is cast away because the field is shared with reading, while sending only reads
  // these bytes. The connection does not own them, and payload still points at them after the
  // call.
  connection->payload = const_cast<uint8_t *>(bytes);
  connection->payload_owned = 0;
  connection->length = length;
  QC_write_packet(connection);
  // -1 can only mean a failed send here, since QC_send_packet turns a negative length from the
  // caller into 0 first. The socket is closed because a packet may have been cut off midway.
  if (connection->length == -1) {
    if (connection->socket >= 0 && close(connection->socket) != 0) qc_report::error("Error closing socket.");
    connection->socket = -1;
  }
}

void QC_send_keep_alive(QC_Connection *connection) {
  if (!connection) return;
  connection->packet_type = QC_PACKET_KEEP_ALIVE;
  // With no payload the packet is a bare header. As with a request, a failed send closes the
  // socket and sets it to -1.
  connection->payload = nullptr;
  connection->length = 0;
  QC_write_packet(connection);
  if (connection->length == -1) {
    if (connection->socket >= 0 && close(connection->socket) != 0) qc_report::error("Error closing socket.");
    connection->socket = -1;
  }
}

void QC_report_oversized_length(int32_t descriptor, uint32_t length) {
  // The cast prints lengths from 2147483648 up as negative numbers, so 4294967295 appears as -1.
  qc_report::warning("%d ; Receiving with malicious content length: %d", descriptor, int32_t(length));
}

}  // extern "C"
