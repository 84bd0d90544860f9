/*
 * Turns the per-processor lines of the statistics file into tick counters, one array entry per
 * line in file order. The path is a shared setting under a mutex, and a read works on its own
 * copy, so the lock is not held during file access. Every processor line is parsed even when there
 * is no room to store it, which makes the result the full count.
 */
#include "platform/cpu/zqp_processor_ticks.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

constexpr const char *k_default_stat_path = "/proc/stat";

std::mutex g_path_mutex;
std::string g_stat_path = k_default_stat_path;

// Reads up to `capacity` counters from the text after the "cpuN" name.
int parse_counters(const char *p, uint64_t *values, int capacity) {
  int n = 0;
  while (*p) {
    while (*p == ' ' || *p == '\t') ++p;
    if (!std::isdigit(static_cast<unsigned char>(*p))) break;
    char *end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(p, &end, 10);
    if (end == p) break;
    // Counters past the capacity are counted but not stored, and one too large for 64 bits is
    // stored as 0.
    if (n < capacity) values[n] = errno == ERANGE ? 0 : static_cast<uint64_t>(v);
    ++n;
    p = end;
  }
  return n;
}

}  // namespace

extern "C" void ZQP_set_processor_stat_path(const char *path) {
  std::lock_guard<std::mutex> hold(g_path_mutex);
  g_stat_path = (path && *path) ? path : k_default_stat_path;
}

extern "C" const char *ZQP_processor_stat_path(void) {
  std::lock_guard<std::mutex> hold(g_path_mutex);
  return g_stat_path.c_str();
}

extern "C" int32_t ZQP_read_processor_ticks(ZQP_Processor_Ticks *ticks, uint32_t capacity, int32_t *fields) {
  std::string path;
  {
    std::lock_guard<std::mutex> hold(g_path_mutex);
    path = g_stat_path;
  }
  FILE *f = std::fopen(path.c_str(), "re");
  if (!f) return -1;
  int32_t count = 0;
  std::string line;
  char chunk[512];
  bool failed = false;
  while (std::fgets(chunk, sizeof chunk, f)) {
    line += chunk;
    // A line longer than the chunk arrives in pieces; it is parsed once its newline or the end of
    // the file is reached.
    if (line.empty() || (line.back() != '\n' && !std::feof(f))) continue;
    // A processor line: "cpu" followed by its number (the "cpu " total line is not one).
    if (line.compare(0, 3, "cpu") == 0 && line.size() > 3 && std::isdigit(static_cast<unsigned char>(line[3]))) {
      const char *p = line.c_str() + 3;
      while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
      // user nice system idle iowait irq softirq
      uint64_t v[7] = {0, 0, 0, 0, 0, 0, 0};
      int n = parse_counters(p, v, 7);
      if (n < ZQP_PROCESSOR_TICK_FIELDS) {
        if (fields) *fields = n;
        failed = true;
        break;
      }
      if (ticks && static_cast<uint32_t>(count) < capacity) {
        ZQP_Processor_Ticks &t = ticks[count];
        t.user = v[0];
        t.nice = v[1];
        // For "cpu0 10 2 5 100 7 1 1" this gives system 5 + 1 + 1 = 7 and idle 100 + 7 = 107.
        // Counters the line lacks stay 0, so a line with just four still adds up.
        t.system = v[2] + v[5] + v[6];
        t.idle = v[3] + v[4];
      }
      if (count < INT32_MAX) ++count;
    }
    line.clear();
  }
  bool read_error = std::ferror(f) != 0;
  // Kept before fclose, which may change errno.
  int saved = errno;
  std::fclose(f);
  if (failed) return -2;
  if (read_error) {
    errno = saved ? saved : EIO;
    return -1;
  }
  if (fields) *fields = ZQP_PROCESSOR_TICK_FIELDS;
  return count;
}
