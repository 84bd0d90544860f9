// The system log: one line per call, sent to syslog, or to the sink a test
// installs. Every library that writes lines "to the system log" writes them
// here. Where the machine has no system log socket (no /dev/log, as in many
// containers), lines go to standard error instead, as "<program>: <line>",
// so they are never lost silently. Control characters (line ends, escape
// sequences) of a line written there are escaped ("\n", "\x1b").
#pragma once

extern "C" {
typedef void (*ZQP_Log_Sink)(const char *line);
// Where lines go from now on: nil restores syslog.
void ZQP_set_system_log_sink(ZQP_Log_Sink sink);
// Writes one line (no trailing newline needed).
void ZQP_system_log(const char *line);
// The socket whose presence means a system log is there (tests point it
// elsewhere); nil restores "/dev/log". The text is copied.
void ZQP_set_system_log_socket(const char *path);
// 1 when that socket is there (lines go to syslog), 0 when lines go to
// standard error.
int ZQP_system_log_is_present(void);
}
