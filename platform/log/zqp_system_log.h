// The system log: one line per call, sent to syslog, or to the sink a test
// installs. Every library that writes lines "to the system log" writes them
// here.
#pragma once

extern "C" {
typedef void (*ZQP_Log_Sink)(const char *line);
// Where lines go from now on: nil restores syslog.
void ZQP_set_system_log_sink(ZQP_Log_Sink sink);
// Writes one line (no trailing newline needed).
void ZQP_system_log(const char *line);
}
