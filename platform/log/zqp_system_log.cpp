#include "platform/log/zqp_system_log.h"

#include <sys/stat.h>
#include <syslog.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>

namespace {

constexpr char k_system_log_socket[] = "/dev/log";

std::atomic<ZQP_Log_Sink> log_sink{nullptr};

// The socket's path and its lock: made once and never destroyed, so that a
// line logged while the process's static objects are being destroyed (at
// exit, from another library's destructor) still finds them.
struct Log_Socket {
  std::mutex mutex;
  std::string path = k_system_log_socket;
};
Log_Socket &log_socket() {
  static Log_Socket *socket = new Log_Socket;
  return *socket;
}

bool system_log_present() {
  std::string path;
  {
    Log_Socket &socket = log_socket();
    std::lock_guard<std::mutex> lock(socket.mutex);
    path = socket.path;
  }
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// The line as one line of standard error: control characters escaped.
std::string system_log_escaped(const char *line) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (const char *c = line; *c; ++c) {
    const unsigned char byte = static_cast<unsigned char>(*c);
    if (byte == '\n') out += "\\n";
    else if (byte == '\r') out += "\\r";
    else if (byte == '\t') out += "\\t";
    else if (byte == '\\') out += "\\\\";
    else if (byte < 0x20 || byte == 0x7f) (out += "\\x") += {digits[byte >> 4], digits[byte & 15]};
    else out += static_cast<char>(byte);
  }
  return out;
}

}  // namespace

extern "C" {
void ZQP_set_system_log_sink(ZQP_Log_Sink sink) { log_sink.store(sink); }

void ZQP_set_system_log_socket(const char *path) {
  Log_Socket &socket = log_socket();
  std::lock_guard<std::mutex> lock(socket.mutex);
  socket.path = path ? path : k_system_log_socket;
}

int ZQP_system_log_is_present(void) { return system_log_present() ? 1 : 0; }

void ZQP_system_log(const char *line) {
  if (!line) return;
  if (ZQP_Log_Sink sink = log_sink.load()) return sink(line);
  if (system_log_present()) {
    syslog(LOG_NOTICE, "%s", line);
    return;
  }
  const std::string text = std::string(program_invocation_short_name) + ": " + system_log_escaped(line) + "\n";
  std::fputs(text.c_str(), stderr);
}
}
