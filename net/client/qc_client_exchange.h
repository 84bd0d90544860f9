// The chart-code client's exchange with a page-view server: connecting
// (with a monitor-restart attempt for the local server), the 128-byte
// request header, the type-2 request-reply exchange, and taking the body
// out of the HTTP reply. Plain C over the packet layer; every failure is
// reported on standard error with a "QC Client Error: " opening.
#pragma once

#include "net/client/qc_connection.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  QC_REQUEST_HEADER_SIZE = 128,
  QC_MAXIMUM_REQUEST_BLOCK = 50000000,
  QC_MONITOR_BASE_PORT = 9876,
};

// Outcomes of taking the body out of a reply.
typedef enum {
  QC_REPLY_BODY_FOUND = 0,
  QC_REPLY_NO_DELIMITER = 1,
  QC_REPLY_NO_CONTENT_LENGTH = 2,
  // The announced length passes the bytes received after the blank line.
  QC_REPLY_LENGTH_BEYOND_DATA = 3
} QC_Reply_Body_Status;

// Finds the body of an HTTP reply: the first "\n\n" ends the header, whose
// "Content-Length: " gives the body's length. The body is body_length bytes
// at body_offset; a length of 0 gives an empty body.
uint32_t QC_reply_body_range(const uint8_t *reply, uint32_t length, uint32_t *body_offset, uint32_t *body_length);

// Opens a connection to host (base port 9877, channels 0 .. count - 1);
// on success *connection holds a heap record, else it is freed and nil.
void QC_make_new_connection(QC_Connection **connection, const char *host, int32_t seconds);
// Asks the monitor server (base port 9876, channel 0) to start the local
// page-view server, then waits QC_restart_pause_seconds.
void QC_restart_server(const char *host, int32_t seconds);
// Seconds the restart waits for the server to come up (3).
extern double QC_restart_pause_seconds;

// Sends the query behind a 128-byte request header and answers the reply
// body (a malloc'd buffer the caller frees, or nil with length 0).
void EX_get_image_data(const uint8_t *query, uint32_t length, uint32_t query_string_type, uint8_t **body,
                       uint32_t *body_length, QC_Connection **connection);
// Exchanges a whole request block (header and query) with the server.
void QC_output_image(const uint8_t *block, uint32_t block_size, uint8_t **body, uint32_t *body_length,
                     QC_Connection **connection);
void QC_output_error(const char *input, uint8_t **body, uint32_t *body_length);

#ifdef __cplusplus
}
#endif
