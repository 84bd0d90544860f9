// The socket packet layer: the connection record and the exported functions
// through which every process of the system talks over stream sockets
// (Unix-domain, or TCP over IPv4 or IPv6). Plain C over BSD sockets; it
// keeps no objects and links no other library of the system.
//
// A packet is a 20-byte header (the magic 0x50AB40CD as one 64-bit integer,
// the packet type, the constant 1 and the payload length, all in the
// writer's byte order) followed by the payload.
#pragma once

#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  QC_PACKET_MAGIC = 0x50AB40CDu,
  QC_PACKET_MAGIC_SWAPPED = 0xCD40AB50u,
  QC_PACKET_HEADER_SIZE = 20,
  // Payloads announced above this are refused.
  QC_MAXIMUM_PAYLOAD_LENGTH = 300000000,
  QC_HOST_CAPACITY = 1024,
  // A Unix-domain socket path holds at most this many characters.
  QC_MAXIMUM_SOCKET_PATH_LENGTH = 103,
  QC_DEFAULT_BASE_PORT = 9877,
  // Bytes a packet read may take from the socket ahead of what it needs,
  // so that one receive brings a header with its (short) payload.
  QC_READ_AHEAD_CAPACITY = 4096
};

// Record kinds: they choose the defaults QC_connection_init sets.
typedef enum {
  QC_KIND_PLAIN = 1,
  QC_KIND_TIMED = 2,
  QC_KIND_TIMED_WITH_PROGRESS = 3
} QC_Connection_Kind;

// Connection types, derived from the host text.
typedef enum {
  QC_CONNECTION_NONE = 0,
  QC_CONNECTION_UNIX_PATH = 1,
  QC_CONNECTION_UNIX_LOCAL = 2,
  QC_CONNECTION_IPV4_LOCALHOST = 3,
  QC_CONNECTION_IPV4 = 4,
  QC_CONNECTION_IPV6_LOCALHOST = 5,
  QC_CONNECTION_IPV6 = 6
} QC_Connection_Type;

typedef enum {
  QC_PACKET_REQUEST = 1,
  QC_PACKET_REQUEST_KEEP_OPEN = 2,
  QC_PACKET_ONE_SHOT = 3,
  QC_PACKET_KEEP_ALIVE = 4,
  QC_PACKET_CLOSE = 5,
  QC_PACKET_FAILED_READ = 2000
} QC_Packet_Type;

typedef enum {
  QC_BYTE_ORDER_UNKNOWN = 0,
  QC_BYTE_ORDER_SAME = 1,
  QC_BYTE_ORDER_SWAPPED = 2
} QC_Byte_Order;

// What a progress callback answers to stop the transfer.
enum { QC_PROGRESS_STOP = 2 };

typedef struct QC_Socket_Connection QC_Socket_Connection;
// The older name of the record, kept for the socket server and its tests.
typedef QC_Socket_Connection QC_Connection;
// Answers 1 to go on, QC_PROGRESS_STOP to cancel the transfer.
typedef int32_t (*QC_Progress_Callback)(QC_Socket_Connection *connection);

// The socket client record. Each field's second name (in the same storage)
// is the older spelling the socket server's code still uses.
struct QC_Socket_Connection {
  union { uint32_t type; uint32_t kind; };  // a QC_Connection_Kind
  int32_t socket;  // -1 when closed or failed
  // 1 IPv4, any other value IPv6 (for addresses that are not paths).
  union { uint32_t ip_address_type; uint32_t ip_version; };
  union { char ip_address[QC_HOST_CAPACITY]; char host[QC_HOST_CAPACITY]; };
  union { uint32_t port; uint32_t base_port; };
  // Owned; set by a successful connect, freed on close.
  union { char *description; char *name; };
  union { uint32_t is_asynchronous; uint32_t nonblocking; };
  int32_t receive_timeout_seconds;  // -1: none
  uint32_t receive_timeout_microseconds;
  union { uint32_t receive_wait_between_retries_microseconds; uint32_t read_pause_unit; };
  union { uint32_t receive_maximum_number_of_retries; uint32_t read_retries; };
  int32_t send_timeout_seconds;  // -1: none; also bounds a connect
  uint32_t send_timeout_microseconds;
  union { uint32_t send_wait_between_retries_microseconds; uint32_t write_pause_unit; };
  union { uint32_t send_maximum_number_of_retries; uint32_t write_retries; };
  // How the bytes read are ordered (QC_Byte_Order), set by a packet read.
  union { uint32_t transfer_encoding_type; uint32_t byte_order; };
  // To write, or read; -1 (all ones) after a failed send or receive.
  union { int32_t transfer_content_bytes_length; int32_t length; };
  // Bytes to write, or the read buffer (nil: the read allocates).
  union { uint8_t *transfer_content_bytes; uint8_t *payload; };
  // 1: the read allocated the content; the caller frees it.
  union { uint32_t transfer_does_own_content_bytes; uint32_t payload_owned; };
  union { uint32_t transfer_packet_type; uint32_t packet_type; };  // QC_Packet_Type; 2000 a cancelled transfer
  union { uint8_t delimiter_byte; uint8_t terminator; };  // a raw read ends on this byte
  // Polled by a monitored transfer (type 3).
  union { QC_Progress_Callback callback_function; QC_Progress_Callback progress_callback; };
  union { void *callback_object; void *callback_context; };
  union { uint32_t number_of_receive_attempts; uint32_t read_calls; };
  union { uint32_t number_of_send_attempts; uint32_t write_calls; };
  union { uint32_t number_of_sent_bytes; uint32_t bytes_written; };
  union { uint32_t number_of_received_bytes; uint32_t bytes_read; };
  // Size of a caller's read buffer given in transfer_content_bytes; a
  // packet longer than it is refused.
  uint32_t payload_capacity;
  // Bytes received past the last read, waiting for the next one:
  // read_ahead[read_ahead_start .. read_ahead_end). Emptied by connect and
  // close; a copy of the record that reads must hand them back.
  uint32_t read_ahead_start;
  uint32_t read_ahead_end;
  uint8_t read_ahead[QC_READ_AHEAD_CAPACITY];
};

// Report levels of the socket layer and of the socket server: silent, errors
// (the start), notices (a summary) as well, everything. Warnings print at
// every level.
enum QC_Report_Level : int32_t {
  QC_REPORT_SILENT = 0,
  QC_REPORT_ERRORS = 1,
  QC_REPORT_NOTICES = 2,
  QC_REPORT_EVERYTHING = 3,
};

// Process-wide report settings (a QC_Report_Level). A nil stream means
// standard error.
extern int32_t QC_report_level;
extern FILE *QC_report_stream;

// Sets the type and that type's time-outs, a closed socket, the default
// address ("::1", IPv6) and port 9877; clears the content, the callback
// and the counters.
void QC_init_socket_connection(QC_Socket_Connection *connection, uint32_t type);
// Connects to the record's address (a path: Unix-domain; else IPv4 or IPv6
// by ip_address_type), its first channel; socket stays -1, with the
// connect report, when nothing answers.
void QC_open_socket_connection(QC_Socket_Connection *connection);
// Sends the close packet, closes the socket, frees the description; the
// socket becomes -1.
void QC_close_socket_connection(QC_Socket_Connection *connection);
// Sends the content as one packet of transfer_packet_type; a failed send
// leaves transfer_content_bytes_length at all ones.
void QC_send_packet(QC_Socket_Connection *connection);
// Receives one packet into transfer_content_bytes (allocated when nil; the
// caller frees it) and transfer_content_bytes_length; a failed or
// cancelled receive leaves transfer_packet_type 2000.
void QC_receive_packet(QC_Socket_Connection *connection);

// The same five under the names the socket server and the chart-code
// client call them by.
void QC_connection_init(QC_Connection *connection, uint32_t kind);
uint32_t QC_connection_type(const QC_Connection *connection);

// The client connection record and its two operations under the names the
// acquisition network units call them by; they forward to the above.
typedef QC_Socket_Connection QC_Client_Connection;
void QC_client_connection_init(QC_Client_Connection *connection, uint32_t kind);
// Connects channel 0 of the record's address (the port as it stands).
void QC_client_connect(QC_Client_Connection *connection);

// Connects to the first reachable channel of first..last (inclusive).
void QC_connect_channels(QC_Connection *connection, int32_t first, int32_t last);
void QC_connect(QC_Connection *connection, int32_t count);
void QC_connect_first_channel(QC_Connection *connection);

void QC_write_packet(QC_Connection *connection);
void QC_read_packet(QC_Connection *connection);
// The warning line every packet reader prints, at every report level, for a
// header whose length is above QC_MAXIMUM_PAYLOAD_LENGTH.
void QC_report_oversized_length(int32_t descriptor, uint32_t length);
void QC_write_raw(QC_Connection *connection);
void QC_read_raw(QC_Connection *connection);
// The raw pair under the names the mail client calls them by: writes
// transfer_content_bytes_length bytes as they stand, or reads into
// transfer_content_bytes until that many bytes came or a read ended with
// delimiter_byte; the length is -1 after a failure.
void QC_send_raw_bytes(QC_Socket_Connection *connection);
void QC_receive_raw_bytes(QC_Socket_Connection *connection);
// Reads a packet into the buffer (at most capacity - 1 bytes) and ends it
// with a NUL; a failed read closes the socket.
void QC_read_packet_text(QC_Connection *connection, char *buffer, uint32_t capacity);
void QC_send_request(QC_Connection *connection, const uint8_t *bytes, int32_t length);
void QC_send_keep_alive(QC_Connection *connection);
void QC_close_connection(QC_Connection *connection);
// Closes the socket without the close packet: for peers that speak another
// protocol over a raw connection (a mail server, say).
void QC_close_raw_connection(QC_Connection *connection);
// Closes and frees a heap-allocated record (malloc).
void EX_terminate_connection(QC_Connection *connection);

// Channels a server offers and a client tries; computed once.
uint32_t QC_channel_count(void);
// The channel count for that many processors (3 to 33).
uint32_t QC_channel_count_for_processors(long processors);

// The socket folder: first line of the configuration file under home, else
// the fallback, else "/var/tmp".
void QC_configure_socket_folder(const char *home, const char *fallback);
// The folder the configuration file lives under: $XDG_CONFIG_HOME when it
// is absolute, else $HOME/.config; nil without either.
const char *QC_configuration_home(void);
// What the server and the client do at start-up: the socket folder from the
// configuration under QC_configuration_home(), else the user's temporary
// folder.
void QC_configure_default_socket_folder(void);
const char *QC_socket_folder(void);
// The path of the configuration file below a home folder.
const char *QC_socket_folder_configuration_path(void);
// The reverse-domain identifier at the start of local socket-file names.
void QC_set_socket_identifier(const char *identifier);
const char *QC_socket_identifier(void);
// The socket-file path of a channel for types 1 and 2 into path (capacity
// bytes); 0 when the type has no file or the path would not fit the
// Unix-domain address.
int32_t QC_socket_path_for_channel(const QC_Connection *connection, int32_t channel, char *path,
                                   uint32_t capacity);
// The user's temporary folder: $XDG_RUNTIME_DIR when absolute, else "/tmp".
const char *QC_user_temporary_folder(void);

// The internal server's address: the socket folder, a slash and the socket
// identifier. It is a type-1 host whose socket files are those of an
// in-process type-1 server, which binds them in the same folder.
const char *QC_internal_server_address(void);

// The broken-pipe handler the connect step installs.
void QC_signal_handler(int signal_number);

// The client library's start-up: mode 1 runs the one-time set-up once.
void QC_start_library(int32_t mode);

#ifdef __cplusplus
}
#endif
