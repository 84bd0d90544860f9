// The machine's per-processor tick counters, read from the kernel's
// statistics file ("/proc/stat" by default; a setting, so that tests read
// fixtures). Each "cpuN" line gives, per processor, user, nice, system
// (system + irq + softirq) and idle (idle + iowait) ticks.
#pragma once

#include <stddef.h>
#include <stdint.h>

extern "C" {
// The fewest counters a "cpuN" line must carry (user nice system idle).
enum { ZQP_PROCESSOR_TICK_FIELDS = 4 };

// One processor's counters, in the order user, system, idle, nice.
struct ZQP_Processor_Ticks {
  uint64_t user;
  uint64_t system;
  uint64_t idle;
  uint64_t nice;
};

// The statistics file read; nil or "" restores "/proc/stat".
void ZQP_set_processor_stat_path(const char *path);
// The path in use (valid until the next set).
const char *ZQP_processor_stat_path(void);

// Reads the counters of at most `capacity` processors into `ticks` (nil:
// only count). Answers the processor count (the number of "cpuN" lines),
// or -1 when the file cannot be read (errno tells why) and -2 when a line
// has fewer than ZQP_PROCESSOR_TICK_FIELDS counters; `*fields` is then
// the count that line gave.
int32_t ZQP_read_processor_ticks(ZQP_Processor_Ticks *ticks, uint32_t capacity, int32_t *fields);
}
