/*
 * Carries out one request and reply with the server over a QC_Connection. A query is put behind a
 * fixed-size header, sent as one packet, and the body is cut out of the reply by the length its
 * head announces. A connection has to be made first; a failed read or an empty reply frees it and
 * nulls the caller's pointer, so a new one must be made before the next request. Failures are
 * printed and answered with an empty body, not with a status.
 */
#include "net/client/qc_client_exchange.h"

#include "foundation/core/kof_console.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

#include <string>

// Seconds to wait after asking the monitor for a start; zero or less skips the wait.
double QC_restart_pause_seconds = 3.0;

namespace {

const char k_delimiter[] = "\n\n";
const char k_crlf_delimiter[] = "\r\n\r\n";
// The match is exact, including case and the one space before the digits.
const char k_length_key[] = "Content-Length: ";

void client_error(const char *text) {
  KOF_console_printf("QC Client Error: %s\n", text);
}

// The query text of a block (after its header), for the error report.
std::string query_text_of(const uint8_t *block, uint32_t size) {
  // A block no longer than its header has no query, and the early return keeps the subtraction
  // below from wrapping.
  if (!block || size <= QC_REQUEST_HEADER_SIZE) return std::string();
  const char *text = reinterpret_cast<const char *>(block) + QC_REQUEST_HEADER_SIZE;
  size_t n = size - QC_REQUEST_HEADER_SIZE;
  // The text ends at its first zero byte, or at the block's end if it has none, so the search is
  // bounded by the size.
  const void *nul = memchr(text, 0, n);
  if (nul) n = size_t(static_cast<const char *>(nul) - text);
  return std::string(text, n);
}

void error_condition(const uint8_t *block, uint32_t size, uint8_t **body, uint32_t *body_length) {
  QC_output_error(query_text_of(block, size).c_str(), body, body_length);
}

// Answers the first match that lies wholly inside the range, or null. `end` must not be before
// `from`, as their difference is taken as unsigned.
const uint8_t *find(const uint8_t *from, const uint8_t *end, const char *what, size_t what_length) {
  if (size_t(end - from) < what_length) return nullptr;
  for (const uint8_t *p = from; p + what_length <= end; ++p)
    if (*p == uint8_t(what[0]) && memcmp(p, what, what_length) == 0) return p;
  return nullptr;
}

// Passes the first and last channel index: with four channels, 0 and 3.
void connect_over_channels(QC_Connection *record) {
  QC_connect_channels(record, 0, int32_t(QC_channel_count()) - 1);
}

// Prepares a record without connecting it. A null host becomes an empty name and a long one is cut
// to fit; the base port decides whether the server or its monitor is addressed.
void init_timed_record(QC_Connection *record, const char *host, int32_t seconds, uint32_t base_port) {
  QC_connection_init(record, QC_KIND_TIMED);
  record->receive_timeout_seconds = seconds;
  record->send_timeout_seconds = seconds;
  record->read_retries = 1;
  record->write_retries = 1;
  snprintf(record->host, sizeof record->host, "%s", host ? host : "");
  record->base_port = base_port;
}

// Bytes the copy's read took past its packet belong to the connection.
void keep_read_ahead(QC_Connection *record, const QC_Connection &copy) {
  // The unread bytes move to the front: a copy holding 100 to 140 leaves the record with 0 to 40.
  // Dropping them would lose the start of the next packet.
  record->read_ahead_start = 0;
  record->read_ahead_end = copy.read_ahead_end - copy.read_ahead_start;
  memcpy(record->read_ahead, copy.read_ahead + copy.read_ahead_start, record->read_ahead_end);
}

}  // namespace

extern "C" {

// Finds the body without copying it; both outputs stay 0 unless it is found. For "Content-Length:
// 5", CR LF twice and "hello", the blank line is at 17, the offset is 21 and the 5 bytes left
// match the 5 announced.
uint32_t QC_reply_body_range(const uint8_t *reply, uint32_t length, uint32_t *body_offset, uint32_t *body_length) {
  *body_offset = 0;
  *body_length = 0;
  if (!reply) return QC_REPLY_NO_DELIMITER;
  const uint8_t *end = reply + length;
  // The head ends at its blank line: CR LF twice, or two bare line feeds
  // from an older server, whichever comes first.
  const uint8_t *delimiter = find(reply, end, k_delimiter, 2);
  uint32_t delimiter_length = 2;
  const uint8_t *crlf = find(reply, end, k_crlf_delimiter, 4);
  // Taking the earlier one matters when the body itself holds a blank line of the other kind.
  if (crlf && (!delimiter || crlf < delimiter)) {
    delimiter = crlf;
    delimiter_length = 4;
  }
  if (!delimiter) return QC_REPLY_NO_DELIMITER;
  // Searched only up to the blank line, so the same words in the body don't count.
  const uint8_t *key = find(reply, delimiter, k_length_key, sizeof k_length_key - 1);
  if (!key) return QC_REPLY_NO_CONTENT_LENGTH;
  const uint8_t *digit = key + sizeof k_length_key - 1;
  uint64_t announced = 0;
  bool any = false;
  while (digit < delimiter && *digit >= '0' && *digit <= '9') {
    announced = announced * 10 + uint64_t(*digit - '0');
    any = true;
    // Stopping here keeps a long run of digits from wrapping the sum; a value this large then
    // fails the length test below.
    if (announced > 0xFFFFFFFFull) break;
    ++digit;
  }
  if (!any) return QC_REPLY_NO_CONTENT_LENGTH;
  uint32_t offset = uint32_t(delimiter + delimiter_length - reply);
  // The blank line lies inside the reply, so the subtraction can't wrap. Data beyond the announced
  // length is accepted and left out of the body.
  if (announced > uint64_t(length - offset)) return QC_REPLY_LENGTH_BEYOND_DATA;
  *body_offset = offset;
  *body_length = uint32_t(announced);
  return QC_REPLY_BODY_FOUND;
}

// Either output may be null. An earlier body is not freed here, only its pointer is cleared.
void QC_output_error(const char *input, uint8_t **body, uint32_t *body_length) {
  KOF_console_printf("QC Client Error: Returning error condition for input string: %s\n", input ? input : "");
  if (body) *body = nullptr;
  if (body_length) *body_length = 0;
}

void QC_restart_server(const char *host, int32_t seconds) {
  client_error("Trying to start Tarnel Quisp server.");
  QC_Connection monitor;
  init_timed_record(&monitor, host, seconds, QC_MONITOR_BASE_PORT);
  QC_connect_channels(&monitor, 0, 0);
  if (monitor.socket < 0) {
    client_error("Could not connect to monitor server.");
    QC_close_connection(&monitor);
    return;
  }
  static const char k_startup[] = "startup";
  monitor.packet_type = QC_PACKET_REQUEST_KEEP_OPEN;
  monitor.payload = reinterpret_cast<uint8_t *>(const_cast<char *>(k_startup));
  monitor.length = int32_t(sizeof k_startup - 1);
  QC_write_packet(&monitor);
  // The close sends an empty packet, so the startup text must be detached first.
  monitor.payload = nullptr;
  monitor.length = 0;
  QC_close_connection(&monitor);  // sends the empty type-5 packet and closes
  if (QC_restart_pause_seconds > 0) usleep(useconds_t(QC_restart_pause_seconds * 1e6));
  KOF_console_printf("TQ Client Notice: Started Tarnel Quisp server.\n");
}

// Connects in a local record and copies it to the heap only on success. `*connection` must be null
// or a heap record, which is then reused at the same address; on failure it becomes null.
void QC_make_new_connection(QC_Connection **connection, const char *host, int32_t seconds) {
  if (!connection) return;
  QC_Connection record;
  init_timed_record(&record, host, seconds, QC_DEFAULT_BASE_PORT);
  connect_over_channels(&record);
  // Only a server reached over a local socket is restarted, and only once; for other connections
  // the first failure is final.
  if (record.socket < 0 && QC_connection_type(&record) == QC_CONNECTION_UNIX_LOCAL) {
    QC_restart_server(host, seconds);
    connect_over_channels(&record);
  }
  if (record.socket < 0) {
    client_error("Failed to connect to restarted NEV server.");
    QC_close_connection(&record);
    EX_terminate_connection(*connection);
    *connection = nullptr;
    return;
  }
  // The reply is awaited by the socket's time-outs (the seconds given), not
  // by retries: a timed record's socket is non-blocking, where one retry
  // would give up after a few milliseconds.
  int flags = fcntl(record.socket, F_GETFL, 0);
  if (flags >= 0) fcntl(record.socket, F_SETFL, flags & ~O_NONBLOCK);
  if (!*connection) *connection = static_cast<QC_Connection *>(malloc(sizeof(QC_Connection)));
  else free((*connection)->name);
  **connection = record;
}

void EX_get_image_data(const uint8_t *query, uint32_t length, uint32_t query_string_type, uint8_t **body,
                       uint32_t *body_length, QC_Connection **connection) {
  QC_report_level = QC_REPORT_ERRORS;
  // Tests the query alone; QC_output_image tests it again with the header, so a query just within
  // the limit here is still refused there.
  if (length > uint32_t(QC_MAXIMUM_REQUEST_BLOCK)) {
    KOF_console_printf("QC Client Error: Input is too large and must be less than %d bytes.\n",
            int(QC_MAXIMUM_REQUEST_BLOCK));
    QC_output_error("", body, body_length);
    return;
  }
  uint32_t size = QC_REQUEST_HEADER_SIZE + length;
  // Zeroed, so header bytes not set below are 0 and the two address texts end in a zero byte.
  uint8_t *block = static_cast<uint8_t *>(calloc(1, size));
  if (!block) {
    QC_output_error("", body, body_length);
    return;
  }
  block[0] = '1';
  block[1] = '1';
  block[2] = 2;
  block[3] = uint8_t(query_string_type);
  memcpy(block + 32, "::1", 3);
  memcpy(block + 77, "::1", 3);
  // A null query is allowed when the length is 0.
  if (length) memcpy(block + QC_REQUEST_HEADER_SIZE, query, length);
  QC_output_image(block, size, body, body_length, connection);
  free(block);
}

// On success the caller must free the body. A reply that arrives but has a bad head is reported as
// an error, yet the connection is kept; only a failed or empty read drops it.
void QC_output_image(const uint8_t *block, uint32_t block_size, uint8_t **body, uint32_t *body_length,
                     QC_Connection **connection) {
  if (body) *body = nullptr;
  if (body_length) *body_length = 0;
  if (!block) {
    QC_output_error("", body, body_length);
    return;
  }
  if (block_size > uint32_t(QC_MAXIMUM_REQUEST_BLOCK)) {
    KOF_console_printf("QC Client Error: Input is too large and must be less than %d bytes.\n",
            int(QC_MAXIMUM_REQUEST_BLOCK));
    error_condition(block, block_size, body, body_length);
    return;
  }
  if (!connection || !*connection) {
    client_error("Unconstructed server connection.");
    error_condition(block, block_size, body, body_length);
    return;
  }
  if ((*connection)->socket < 0) {
    client_error("Invalid server connection.");
    EX_terminate_connection(*connection);
    *connection = nullptr;
    error_condition(block, block_size, body, body_length);
    return;
  }
  // The exchange works on a shallow copy, so packet fields change there and not in the caller's
  // record. Socket and name are shared by both.
  QC_Connection copy = **connection;
  copy.packet_type = QC_PACKET_REQUEST_KEEP_OPEN;
  copy.payload = const_cast<uint8_t *>(block);
  copy.length = int32_t(block_size);
  copy.payload_capacity = 0;
  QC_write_packet(&copy);
  // The block still belongs to the caller, so it is detached before the read puts a reply in its
  // place.
  copy.payload = nullptr;
  copy.payload_owned = 0;
  copy.length = 0;
  QC_read_packet(&copy);
  keep_read_ahead(*connection, copy);
  if (copy.payload && copy.length > 0) {
    uint32_t offset = 0, length = 0;
    uint32_t status = QC_reply_body_range(copy.payload, uint32_t(copy.length), &offset, &length);
    if (status == QC_REPLY_BODY_FOUND) {
      // An announced length of 0 is a success that leaves a null body and length 0.
      if (length > 0 && body) {
        *body = static_cast<uint8_t *>(malloc(length));
        if (*body) {
          memcpy(*body, copy.payload + offset, length);
          if (body_length) *body_length = length;
        }
      }
    } else {
      if (status == QC_REPLY_NO_DELIMITER) client_error("Content delimiter not found.");
      else if (status == QC_REPLY_NO_CONTENT_LENGTH) client_error("Content length not found.");
      else client_error("Content length is beyond the data received.");
      error_condition(block, block_size, body, body_length);
    }
    free(copy.payload);
    return;  // the connection is kept
  }
  // Both messages are printed when the read gave neither length nor payload.
  if (copy.length == 0 || copy.packet_type == QC_PACKET_FAILED_READ) client_error("Empty data came from DRU server.");
  if (!copy.payload) client_error("DRU server terminated prematurely.");
  if (copy.payload_owned) free(copy.payload);
  copy.payload = nullptr;
  client_error("Connection failed. Will reset.");
  error_condition(block, block_size, body, body_length);
  // The name belongs to the heap record; the copy's close frees it.
  (*connection)->name = nullptr;
  // Closing the copy deals with the shared socket and name, so the heap record is only freed, not
  // closed a second time.
  QC_close_connection(&copy);
  free(*connection);
  *connection = nullptr;
}

}  // extern "C"
