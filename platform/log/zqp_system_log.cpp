#include "platform/log/zqp_system_log.h"

#include <syslog.h>

#include <atomic>

namespace {
std::atomic<ZQP_Log_Sink> log_sink{nullptr};
}  // namespace

extern "C" {
void ZQP_set_system_log_sink(ZQP_Log_Sink sink) { log_sink.store(sink); }

void ZQP_system_log(const char *line) {
  if (ZQP_Log_Sink sink = log_sink.load()) return sink(line);
  syslog(LOG_NOTICE, "%s", line);
}
}
