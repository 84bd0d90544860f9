// Connection records, connection types, channels, the socket folder and
// connecting.
#include "net/client/internal/qc_report.h"
#include "net/client/qc_connection.h"

// The set-ups of the client classes (qc_client_state.h, qc_client_view.h).
extern "C" void QC_client_state_class_setup(int32_t mode);
extern "C" void QC_client_view_class_setup(int32_t mode);

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace {

// Below the configuration home (QC_configuration_home).
constexpr char k_configuration_path[] = "/Quorvel/NEV/common.config";
constexpr char k_default_identifier[] = "org.quorvel";
// QC_connect_channels puts a copy of this in the record's name only after a connection succeeds,
// so a non-null name normally goes with an open socket.
constexpr char k_connection_name[] = "NEV standard connection";
constexpr int k_socket_buffer_size = 65535;

// Guards g_socket_folder and g_identifier. It is not recursive, so a function that takes it must
// not be called while it is held.
std::mutex g_settings_lock;
// The value in force until a configuration or a fallback replaces it. Settings that are too long
// or malformed leave the current text in place, so it stays a terminated string.
char g_socket_folder[QC_HOST_CAPACITY] = "/var/tmp";
// Holds the same text as k_default_identifier, which QC_set_socket_identifier restores for a null
// or empty argument; change both together.
char g_identifier[256] = "org.quorvel";
// Signal handlers belong to the whole process, so the SIGPIPE handler is installed once, however
// many records connect.
std::once_flag g_signal_once;
// The start-up's one reading of the socket configuration.
std::once_flag g_folder_once;

// Starting values that depend on a connection's kind. A timeout of -1 means no timeout is set;
// otherwise it is in whole seconds.
struct Kind_Defaults {
  uint32_t nonblocking;
  int32_t receive_timeout;
  uint32_t read_retries;
  int32_t send_timeout;
  uint32_t write_retries;
};

// Both timed kinds get a non-blocking socket, a 1 s receive timeout and a 5 s send timeout, and
// differ only in their retry counts. Any other kind, unknown values included, falls to a blocking
// socket without timeouts.
Kind_Defaults defaults_for_kind(uint32_t kind) {
  switch (kind) {
    case QC_KIND_TIMED: return {1, 1, 200, 5, 200};
    case QC_KIND_TIMED_WITH_PROGRESS: return {1, 1, 120, 5, 24};
    default: return {0, -1, 200, -1, 200};
  }
}

// For sockets whose connect failed. The descriptor is not yet in the record at that point, so
// closing it here is what keeps a failed attempt from leaking it.
void close_reporting(int descriptor, int32_t channel) {
  if (close(descriptor) != 0)
    qc_report::error("%d ; Error closing socket for channel %d (%s).", descriptor, channel, strerror(errno));
}

// Reads the flags first and changes just O_NONBLOCK, so other status flags on the descriptor
// survive.
bool set_blocking(int descriptor, bool blocking) {
  int flags = fcntl(descriptor, F_GETFL, 0);
  if (flags < 0) return false;
  flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
  return fcntl(descriptor, F_SETFL, flags) == 0;
}

bool set_timeout(int descriptor, int option, int32_t seconds, uint32_t microseconds) {
  struct timeval value;
  value.tv_sec = seconds;
  // The remainder keeps tv_usec below one million, the range setsockopt accepts. To the socket, a
  // timeout of zero seconds and zero microseconds means waiting without limit.
  value.tv_usec = static_cast<suseconds_t>(microseconds % 1000000u);
  return setsockopt(descriptor, SOL_SOCKET, option, &value, sizeof value) == 0;
}

// The connect of one attempt; true when the socket is connected.
bool connect_socket(QC_Connection *connection, int descriptor, const sockaddr *address, socklen_t size,
                    int32_t channel) {
  // Without a send timeout the plain blocking connect is used, and the system decides how long it
  // may take. The steps below exist to bound the wait by the record's send timeout.
  if (connection->send_timeout_seconds == -1) return connect(descriptor, address, size) == 0;
  if (!set_blocking(descriptor, false)) {
    qc_report::error("Cannot set nonblocking for channel %d.", channel);
    return false;
  }
  bool at_once = connect(descriptor, address, size) == 0;
  // EINPROGRESS means the connect goes on in the background; any other error ends this attempt.
  if (!at_once && errno != EINPROGRESS) return false;
  // Blocking again whichever way the connect went: only the record's own
  // setting makes a connected socket non-blocking.
  if (!set_blocking(descriptor, true)) qc_report::error("Cannot set blocking for channel %d.", channel);
  if (at_once) return true;
  struct pollfd wait_for {};
  wait_for.fd = descriptor;
  wait_for.events = POLLOUT;
  // The send timeout in milliseconds: 5 s and 250000 µs give 5000 + 250 = 5250. The sum is made in
  // 64 bits and then capped, because poll takes an int and a negative value would make it wait
  // forever.
  int64_t milliseconds = int64_t(connection->send_timeout_seconds) * 1000 +
                         connection->send_timeout_microseconds / 1000;
  if (milliseconds > 0x7FFFFFFF) milliseconds = 0x7FFFFFFF;
  int ready;
  // A signal can interrupt poll before the socket is ready; that is not a failed connect, so the
  // wait is started again.
  do {
    ready = poll(&wait_for, 1, int(milliseconds));
  } while (ready < 0 && errno == EINTR);
  // 0 means the time ran out, a negative value that poll itself failed.
  if (ready != 1) return false;
  // A refused connect also wakes poll, so readiness alone proves nothing. SO_ERROR holds the
  // outcome of the background connect, and 0 means it succeeded.
  int pending = 0;
  socklen_t pending_size = sizeof pending;
  if (getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &pending, &pending_size) != 0) return false;
  return pending == 0;
}

// Builds the address of a channel; false skips the channel.
bool address_for_channel(const QC_Connection *connection, uint32_t type, int32_t channel,
                         sockaddr_storage *storage, socklen_t *size, int *family) {
  // Clears the address fields that are not set below, such as the IPv6 flow and scope values.
  memset(storage, 0, sizeof *storage);
  // Channel 0 is the base port itself, and each further channel is one port higher.
  uint16_t port = static_cast<uint16_t>(connection->base_port + uint32_t(channel));
  if (type == QC_CONNECTION_UNIX_PATH || type == QC_CONNECTION_UNIX_LOCAL) {
    auto *address = reinterpret_cast<sockaddr_un *>(storage);
    // Sized like sun_path, so a path that QC_socket_path_for_channel accepts also fits the copy
    // below with its closing zero.
    char path[sizeof address->sun_path];
    if (!QC_socket_path_for_channel(connection, channel, path, sizeof path)) {
      qc_report::error("Socket path too long for channel %d.", channel);
      return false;
    }
    address->sun_family = AF_UNIX;
    size_t length = strlen(path);
    memcpy(address->sun_path, path, length + 1);
    *size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + length + 1);
    *family = AF_UNIX;
    return true;
  }
  const char *host = connection->host;
  if (type == QC_CONNECTION_IPV4_LOCALHOST || type == QC_CONNECTION_IPV4) {
    auto *address = reinterpret_cast<sockaddr_in *>(storage);
    if (type == QC_CONNECTION_IPV4_LOCALHOST) host = "127.0.0.1";
    // inet_pton takes numeric addresses only and no name is looked up, so a host name other than
    // "localhost" skips the channel.
    if (inet_pton(AF_INET, host, &address->sin_addr) != 1) return false;
    address->sin_family = AF_INET;
    address->sin_port = htons(port);
    *size = sizeof *address;
    *family = AF_INET;
    return true;
  }
  auto *address = reinterpret_cast<sockaddr_in6 *>(storage);
  // The IPv6 parser does not know the name, so it is replaced by the loopback address. A host that
  // is already "::1" passes unchanged.
  if (strcmp(host, "localhost") == 0) host = "::1";
  if (inet_pton(AF_INET6, host, &address->sin6_addr) != 1) return false;
  address->sin6_family = AF_INET6;
  address->sin6_port = htons(port);
  *size = sizeof *address;
  *family = AF_INET6;
  return true;
}

// Called before connect, because TCP settles its window scaling during the handshake and a larger
// receive buffer set later may not be fully used. Failures are only reported: the connection works
// with the system's sizes too.
void set_buffer_sizes(int descriptor, uint32_t type) {
  int size = k_socket_buffer_size;
  if (setsockopt(descriptor, SOL_SOCKET, SO_SNDBUF, &size, sizeof size) != 0)
    qc_report::error("%d ; Error setting send buffer length socket option (%s).", descriptor, strerror(errno));
  if (setsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &size, sizeof size) != 0)
    qc_report::error("%d ; Error setting receive buffer length socket option (%s).", descriptor,
                     strerror(errno));
  // Relies on the order of the connection type values: the TCP types must stay at or above
  // QC_CONNECTION_IPV4_LOCALHOST and the Unix ones below it. TCP_NODELAY sends small packets at
  // once instead of gathering them.
  if (type >= QC_CONNECTION_IPV4_LOCALHOST) {
    int on = 1;
    if (setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0)
      qc_report::error("%d ; Error setting nodelay socket option (%s).", descriptor, strerror(errno));
  }
}

// The settings of a connected socket, then the record's descriptor and name.
void finish_connect(QC_Connection *connection, int descriptor, int32_t channel) {
  // Runs after connect_socket has made the descriptor blocking again, so the record's own choice
  // is applied last.
  if (connection->nonblocking == 1) {
    if (!set_blocking(descriptor, false))
      qc_report::error("Cannot set nonblocking for channel %d.", channel);
  }
  if (connection->receive_timeout_seconds != -1 &&
      !set_timeout(descriptor, SO_RCVTIMEO, connection->receive_timeout_seconds,
                   connection->receive_timeout_microseconds))
    qc_report::error("Cannot set receive timeout for channel %d.", channel);
  if (connection->send_timeout_seconds != -1 &&
      !set_timeout(descriptor, SO_SNDTIMEO, connection->send_timeout_seconds,
                   connection->send_timeout_microseconds))
    qc_report::error("Cannot set send timeout for channel %d.", channel);
  // From here the record owns the descriptor, and the close functions release it. The name is a
  // heap copy that they free; an earlier one is freed first.
  connection->socket = descriptor;
  free(connection->name);
  connection->name = strdup(k_connection_name);
}

}  // namespace

extern "C" {

// Installed for SIGPIPE by QC_connect_channels. Because it returns, a write to a closed peer fails
// with EPIPE instead of ending the process.
void QC_signal_handler(int signal_number) {
  if (QC_report_level < QC_REPORT_ERRORS) return;
  // Only async-signal-safe calls here.
  char line[96];
  static const char opening[] = "NEV Client Error: Default client error handler caught signal #";
  size_t n = 0;
  // The 16 bytes kept free hold the number's digits, the full stop and the line break.
  for (const char *p = opening; *p && n < sizeof line - 16; ++p) line[n++] = *p;
  char digits[12];
  int d = 0;
  unsigned value = static_cast<unsigned>(signal_number);
  // Digits come out lowest first and are written back in reverse: signal 13 is stored as "3", "1"
  // and printed as "13". The do loop gives 0 its one digit.
  do {
    digits[d++] = char('0' + value % 10);
    value /= 10;
  } while (value && d < 11);
  while (d) line[n++] = digits[--d];
  line[n++] = '.';
  line[n++] = '\n';
  ssize_t written = write(STDERR_FILENO, line, n);
  (void)written;
}

// Clears the whole record without releasing anything, so use it on a fresh or closed record; an
// open socket or a name still held would be lost.
void QC_init_socket_connection(QC_Socket_Connection *connection, uint32_t kind) {
  if (!connection) return;
  memset(connection, 0, sizeof *connection);
  Kind_Defaults defaults = defaults_for_kind(kind);
  connection->kind = kind;
  // -1 marks a closed record. The zero left by memset would be a valid descriptor, which the close
  // functions would then close.
  connection->socket = -1;
  connection->ip_version = 2;
  strcpy(connection->host, "::1");
  connection->base_port = QC_DEFAULT_BASE_PORT;
  connection->nonblocking = defaults.nonblocking;
  connection->receive_timeout_seconds = defaults.receive_timeout;
  connection->read_pause_unit = 500;
  connection->read_retries = defaults.read_retries;
  connection->send_timeout_seconds = defaults.send_timeout;
  connection->write_pause_unit = 500;
  connection->write_retries = defaults.write_retries;
}

// Derives the type from the host text, with the fixed forms tested before ip_version. A new
// record, with "::1", is therefore QC_CONNECTION_IPV6_LOCALHOST. "localhost" with ip_version 1 is
// the IPv4 localhost type, and any other version gives the IPv6 one.
uint32_t QC_connection_type(const QC_Connection *connection) {
  if (!connection) return QC_CONNECTION_NONE;
  const char *host = connection->host;
  // The search for a closing zero comes first, so that the strcmp calls below cannot run past the
  // field.
  if (memchr(host, 0, sizeof connection->host) == nullptr || host[0] == 0) return QC_CONNECTION_NONE;
  if (host[0] == '/') return QC_CONNECTION_UNIX_PATH;
  if (strcmp(host, "local") == 0) return QC_CONNECTION_UNIX_LOCAL;
  if (strcmp(host, "::1") == 0) return QC_CONNECTION_IPV6_LOCALHOST;
  bool localhost = strcmp(host, "localhost") == 0;
  if (connection->ip_version == 1) return localhost ? QC_CONNECTION_IPV4_LOCALHOST : QC_CONNECTION_IPV4;
  return localhost ? QC_CONNECTION_IPV6_LOCALHOST : QC_CONNECTION_IPV6;
}

// Returns 1 with the path filled in, or 0 with an empty path when the type is not a Unix one or
// the path does not fit. Null arguments or zero capacity return 0 without touching the path.
int32_t QC_socket_path_for_channel(const QC_Connection *connection, int32_t channel, char *path,
                                   uint32_t capacity) {
  if (!connection || !path || capacity == 0) return 0;
  uint32_t type = QC_connection_type(connection);
  uint32_t number = connection->base_port + uint32_t(channel);
  int length;
  if (type == QC_CONNECTION_UNIX_PATH) {
    // With host "/tmp/q", base port 5000, channel 2 and user id 501 this gives
    // "/tmp/q.5002_501.socket". The user id keeps the sockets of different users apart.
    length = snprintf(path, capacity, "%s.%u_%u.socket", connection->host, number, unsigned(getuid()));
  } else if (type == QC_CONNECTION_UNIX_LOCAL) {
    std::lock_guard<std::mutex> hold(g_settings_lock);
    length = snprintf(path, capacity, "%s/%s.nevserver.%u.socket", g_socket_folder, g_identifier, number);
  } else {
    path[0] = 0;
    return 0;
  }
  // Refused, never cut: a shortened path would name another socket.
  if (length < 0 || uint32_t(length) >= capacity || length > int(QC_MAXIMUM_SOCKET_PATH_LENGTH)) {
    path[0] = 0;
    return 0;
  }
  return 1;
}

// Tries each channel from first through last, both included, until one connects. Success shows as
// a socket of 0 or more, failure as -1. The old descriptor is overwritten and not closed, so close
// a connected record before calling this again.
void QC_connect_channels(QC_Connection *connection, int32_t first, int32_t last) {
  if (!connection) return;
  connection->socket = -1;
  // Bytes read ahead from an earlier connection must not be taken for data of the new one.
  connection->read_ahead_start = connection->read_ahead_end = 0;
  uint32_t type = QC_connection_type(connection);
  if (type != QC_CONNECTION_UNIX_PATH)
    std::call_once(g_signal_once, [] { signal(SIGPIPE, QC_signal_handler); });
  // Computed in 64 bits so that a wide range cannot overflow. With last below first the count is
  // not positive, and the call goes straight to the error report.
  int64_t count = int64_t(last) - int64_t(first) + 1;
  if (count > 0 && type != QC_CONNECTION_NONE) {
    // The process id picks the starting channel, which spreads client processes over the servers.
    // For channels 4 to 7 and process id 4242, 4242 % 4 is 2, so start is 6 and the order is 6, 7,
    // 4, 5.
    int64_t start = count >= 2 ? first + int64_t(getpid()) % count : first;
    for (int64_t attempt = 0; attempt < count; ++attempt) {
      int32_t channel = int32_t(first + (start + attempt) % count);
      sockaddr_storage address;
      socklen_t size = 0;
      int family = 0;
      if (!address_for_channel(connection, type, channel, &address, &size, &family)) continue;
      int descriptor = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
      // Failing to get a socket has nothing to do with the channel, so the search ends here
      // instead of going on to the next one.
      if (descriptor < 0) {
        qc_report::error("Error acquiring socket.");
        connection->socket = -1;
        return;
      }
      set_buffer_sizes(descriptor, type);
      if (connect_socket(connection, descriptor, reinterpret_cast<sockaddr *>(&address), size, channel)) {
        finish_connect(connection, descriptor, channel);
        return;
      }
      close_reporting(descriptor, channel);
    }
  }
  qc_report::error("Error connecting to NEV type server process for channels %d through %d inclusive.", first,
                   last);
  connection->socket = -1;
}

// Covers channels 0 to count - 1; a count of 0 makes an empty range and ends in the error report.
void QC_connect(QC_Connection *connection, int32_t count) { QC_connect_channels(connection, 0, count - 1); }

void QC_open_socket_connection(QC_Socket_Connection *connection) { QC_connect_channels(connection, 0, 0); }

void QC_connection_init(QC_Connection *connection, uint32_t kind) { QC_init_socket_connection(connection, kind); }

void QC_connect_first_channel(QC_Connection *connection) { QC_open_socket_connection(connection); }

void QC_client_connection_init(QC_Client_Connection *connection, uint32_t kind) {
  QC_init_socket_connection(connection, kind);
}

void QC_client_connect(QC_Client_Connection *connection) { QC_open_socket_connection(connection); }

// Tells the peer with an empty close packet, then closes the descriptor. A second call is
// harmless, since the socket is -1 and the name null by then. The record itself is not freed.
void QC_close_socket_connection(QC_Socket_Connection *connection) {
  if (!connection) return;
  // The close packet is sent through the record's own packet fields, so the caller's packet is
  // kept aside and put back at the end, whether or not the write worked.
  uint32_t type = connection->packet_type;
  uint8_t *payload = connection->payload;
  int32_t length = connection->length;
  uint32_t owned = connection->payload_owned;
  if (connection->socket >= 0) {
    connection->packet_type = QC_PACKET_CLOSE;
    connection->payload = nullptr;
    connection->length = 0;
    QC_write_packet(connection);
    if (close(connection->socket) != 0) qc_report::error("Error closing socket.");
  }
  connection->socket = -1;
  connection->read_ahead_start = connection->read_ahead_end = 0;
  free(connection->name);
  connection->name = nullptr;
  connection->packet_type = type;
  connection->payload = payload;
  connection->length = length;
  connection->payload_owned = owned;
}

void QC_close_connection(QC_Connection *connection) { QC_close_socket_connection(connection); }

// Closes the descriptor without sending a close packet and leaves the packet fields alone.
void QC_close_raw_connection(QC_Connection *connection) {
  if (!connection) return;
  if (connection->socket >= 0 && close(connection->socket) != 0) qc_report::error("Error closing socket.");
  connection->socket = -1;
  connection->read_ahead_start = connection->read_ahead_end = 0;
  free(connection->name);
  connection->name = nullptr;
}

// Frees the record too, so it must have come from malloc or its kin, and the pointer is dead
// afterwards.
void EX_terminate_connection(QC_Connection *connection) {
  if (!connection) return;
  QC_close_connection(connection);
  free(connection);
}

// One channel more than there are processors, held between 3 and 33: 2 gives 3, 8 gives 9, 64
// gives 33. A failed sysconf answers -1 and so gives 3.
uint32_t QC_channel_count_for_processors(long processors) {
  if (processors < 3) return 3;
  if (processors <= 32) return uint32_t(processors) + 1;
  return 33;
}

uint32_t QC_channel_count(void) {
  // Computed at the first call and then fixed for the life of the process.
  static const uint32_t count = QC_channel_count_for_processors(sysconf(_SC_NPROCESSORS_CONF));
  return count;
}

const char *QC_socket_folder_configuration_path(void) { return k_configuration_path; }

// Takes the socket folder from the first line of the configuration file. The fallback applies only
// when the file cannot be opened; a file with an empty, overlong or zero-containing first line
// leaves the current folder as it was.
void QC_configure_socket_folder(const char *home, const char *fallback) {
  char path[4096];
  int length = snprintf(path, sizeof path, "%s%s", home ? home : "", k_configuration_path);
  FILE *file = (length > 0 && size_t(length) < sizeof path) ? fopen(path, "r") : nullptr;
  std::lock_guard<std::mutex> hold(g_settings_lock);
  if (!file) {
    const char *folder = fallback ? fallback : "/var/tmp";
    if (strlen(folder) < sizeof g_socket_folder) strcpy(g_socket_folder, folder);
    return;
  }
  // The first line, read up to the folder's capacity; a longer line is refused.
  char line[QC_HOST_CAPACITY + 1];
  size_t n = 0;
  int c;
  bool too_long = false;
  while ((c = fgetc(file)) != EOF && c != '\n') {
    // Reached only when one more character follows a full line, so a line of exactly
    // QC_HOST_CAPACITY - 1 characters is still accepted.
    if (n == QC_HOST_CAPACITY - 1) {
      too_long = true;
      break;
    }
    line[n++] = char(c);
  }
  fclose(file);
  line[n] = 0;
  if (too_long) {
    qc_report::error("Socket folder line of %s is longer than %d characters.", path, QC_HOST_CAPACITY - 1);
    return;
  }
  // A zero byte inside the line would cut the folder short wherever it is read as a string, so
  // such a line is ignored. n + 1 copies the closing zero as well.
  if (n > 0 && memchr(line, 0, n) == nullptr) memcpy(g_socket_folder, line, n + 1);
}

const char *QC_socket_folder(void) {
  std::lock_guard<std::mutex> hold(g_settings_lock);
  return g_socket_folder;
}

// A null or empty identifier brings back the default. One that is too long is ignored without a
// report, as is one with a slash, which would move the socket file into another folder.
void QC_set_socket_identifier(const char *identifier) {
  std::lock_guard<std::mutex> hold(g_settings_lock);
  const char *text = (identifier && identifier[0]) ? identifier : k_default_identifier;
  if (strlen(text) < sizeof g_identifier && !strchr(text, '/')) strcpy(g_identifier, text);
}

const char *QC_socket_identifier(void) {
  std::lock_guard<std::mutex> hold(g_settings_lock);
  return g_identifier;
}

// Only an absolute XDG_RUNTIME_DIR counts, so the result never depends on the current directory.
const char *QC_user_temporary_folder(void) {
  const char *runtime = getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') return runtime;
  return "/tmp";
}

// Answers null when neither variable holds an absolute path. The text is in a buffer of the
// calling thread, which the thread's next call overwrites.
const char *QC_configuration_home(void) {
  static thread_local char home[QC_HOST_CAPACITY];
  const char *xdg = getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') {
    snprintf(home, sizeof home, "%s", xdg);
    return home;
  }
  const char *user_home = getenv("HOME");
  if (!user_home || user_home[0] != '/') return nullptr;
  int length = snprintf(home, sizeof home, "%s/.config", user_home);
  return (length > 0 && size_t(length) < sizeof home) ? home : nullptr;
}

void QC_configure_default_socket_folder(void) {
  const char *home = QC_configuration_home();
  // Without a configuration home no file is read: the temporary folder.
  if (!home) {
    std::lock_guard<std::mutex> hold(g_settings_lock);
    snprintf(g_socket_folder, sizeof g_socket_folder, "%s", QC_user_temporary_folder());
    return;
  }
  // Called without g_settings_lock held, since the function takes it itself.
  QC_configure_socket_folder(home, QC_user_temporary_folder());
}

// Gives folder, slash and identifier as one text in a buffer of the calling thread, valid until
// its next call. Used as a record's host, a result starting with "/" has the type
// QC_CONNECTION_UNIX_PATH, and QC_socket_path_for_channel then adds the port number and user id.
const char *QC_internal_server_address(void) {
  // The folder the servers bind their type-1 files in, read once when no
  // start-up has read it yet.
  std::call_once(g_folder_once, [] { QC_configure_default_socket_folder(); });
  // A folder and identifier too long to name together give no address
  // (nothing is reached through a cut path), with a report.
  static thread_local char address[QC_HOST_CAPACITY];
  const char *folder = QC_socket_folder();
  const char *identifier = QC_socket_identifier();
  const size_t folder_length = strlen(folder);
  const size_t identifier_length = strlen(identifier);
  // Counts the slash, and refuses equality because the closing zero needs the last byte.
  if (folder_length + 1 + identifier_length >= sizeof address) {
    qc_report::error("Socket folder and identifier are longer than %d characters.", QC_HOST_CAPACITY - 1);
    address[0] = 0;
    return address;
  }
  memcpy(address, folder, folder_length);
  address[folder_length] = '/';
  memcpy(address + folder_length + 1, identifier, identifier_length + 1);
  return address;
}

// Does nothing unless mode is 1. The folder reading shares its flag with
// QC_internal_server_address, so whichever runs first does it; a folder configured by hand before
// that can be replaced. The class set-ups have no such guard here and are called each time.
void QC_start_library(int32_t mode) {
  if (mode != 1) return;
  std::call_once(g_folder_once, [] { QC_configure_default_socket_folder(); });
  QC_client_state_class_setup(mode);
  QC_client_view_class_setup(mode);
}

}  // extern "C"
