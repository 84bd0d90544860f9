// How many processors this process may use: the processors of its
// affinity mask (taskset, a container's cpuset), further cut by a CPU
// quota of its control group (cgroup v2 "cpu.max" of its group and each
// group above it, rounded up to whole processors). Pools that start one
// worker per processor size themselves from it.
#pragma once

#include <cstdint>
#include <string>

// The processors of the affinity mask and quota; at least 1.
uint32_t ZQP_usable_processor_count();

// The processors the quota of a control group allows (0: no quota): the
// group is the "0::" line of `self_cgroup` (the text of
// /proc/self/cgroup), its "cpu.max" files lie under `cgroup_root`
// (/sys/fs/cgroup); the smallest quota of the group and its parents
// counts. A "max" quota, a missing or unreadable file is no quota.
uint32_t ZQP_cgroup_processor_quota(const std::string &cgroup_root, const std::string &self_cgroup);
