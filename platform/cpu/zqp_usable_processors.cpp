/*
 * Works out a processor count from the affinity mask, falls back to the processors online when the
 * mask cannot be read, and then lowers the count to the control group's quota if that is smaller.
 * Failures along the way mean "no limit known" and are not reported, so callers get a usable
 * number in each case.
 */
#include "platform/cpu/zqp_usable_processors.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// The processors of the affinity mask, or 0 when it cannot be read. The
// mask is sized for the processors configured, so a machine with more
// than CPU_SETSIZE processors is counted whole.
uint32_t usable_affinity_count() {
  long configured = sysconf(_SC_NPROCESSORS_CONF);
  if (configured < 1) configured = 1;
  // The kernel answers EINVAL when the mask is too small for it, so the size doubles up to 65536
  // processors; another error ends the search.
  for (size_t processors = size_t(std::max<long>(configured, CPU_SETSIZE)); processors <= (1u << 16);
       processors *= 2) {
    cpu_set_t *mask = CPU_ALLOC(processors);
    if (!mask) return 0;
    const size_t size = CPU_ALLOC_SIZE(processors);
    CPU_ZERO_S(size, mask);
    if (sched_getaffinity(0, size, mask) == 0) {
      const int count = CPU_COUNT_S(size, mask);
      CPU_FREE(mask);
      return count > 0 ? uint32_t(count) : 0;
    }
    CPU_FREE(mask);
    if (errno != EINVAL) return 0;
  }
  return 0;
}

// The whole processors a "cpu.max" file allows ("QUOTA PERIOD", or
// "max PERIOD" for none), 0 for no quota.
uint32_t usable_quota_of_file(const std::string &path) {
  std::ifstream in(path);
  std::string quota;
  double period = 0;
  if (!(in >> quota >> period) || quota == "max" || !(period > 0)) return 0;
  char *end = nullptr;
  const double allowed = std::strtod(quota.c_str(), &end);
  if (end == quota.c_str() || *end != '\0' || !(allowed > 0)) return 0;
  // Rounded up and at least 1: "150000 100000" is 1.5 processors and gives 2, "50000 100000" gives
  // 1. A result of 0 is thus left to mean no quota.
  return uint32_t(std::max(1.0, std::ceil(allowed / period)));
}

}  // namespace

uint32_t ZQP_cgroup_processor_quota(const std::string &cgroup_root, const std::string &self_cgroup) {
  std::istringstream lines(self_cgroup);
  std::string line, group;
  bool found = false;
  while (std::getline(lines, line))
    if (line.rfind("0::", 0) == 0) {
      group = line.substr(3);
      found = true;
      break;
    }
  if (!found || group.empty() || group[0] != '/' || group.find("/..") != std::string::npos) return 0;
  uint32_t smallest = 0;
  for (;;) {
    // For "/a/b" this reads cpu.max under /a/b, then /a, then the root itself. A parent's limit
    // binds its children too, so the walk goes on after a quota is found and keeps the smallest.
    const uint32_t quota = usable_quota_of_file(cgroup_root + (group == "/" ? std::string() : group) + "/cpu.max");
    if (quota && (!smallest || quota < smallest)) smallest = quota;
    if (group == "/") break;
    const size_t slash = group.rfind('/');
    group = slash == 0 ? std::string("/") : group.substr(0, slash);
  }
  return smallest;
}

uint32_t ZQP_usable_processor_count() {
  uint32_t count = usable_affinity_count();
  if (!count) {
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    count = online > 0 ? uint32_t(online) : 1;
  }
  std::ifstream in("/proc/self/cgroup");
  std::stringstream text;
  text << in.rdbuf();
  // An unreadable cgroup file leaves the text empty, which yields 0 and keeps the count.
  if (const uint32_t quota = ZQP_cgroup_processor_quota("/sys/fs/cgroup", text.str()); quota && quota < count)
    count = quota;
  return std::max<uint32_t>(count, 1);
}
