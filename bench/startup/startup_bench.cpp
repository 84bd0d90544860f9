// Start-up: the processor time (user + system) of a program linking the
// engine and the toolkit that does nothing, beside the same empty program
// linking only cairo, each spawned in turn in the same run. What they spend
// is loading and relocating their libraries and running their constructors,
// all before main. The goal is at most twice the cairo program.
//   build-bench/bench/Quorvel_startup_bench [runs]
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern char **environ;

namespace {

// Processor seconds of one run of `path`, or a negative number when it
// could not be started or failed.
double startup_cpu_seconds(const char *path) {
  char *argv[] = {const_cast<char *>(path), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, path, nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

double startup_median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char **argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  std::vector<double> project, peer;
  // One warm-up each (the page cache), then the two in turn.
  if (startup_cpu_seconds(ZQ_STARTUP_PROJECT_PROGRAM) < 0 || startup_cpu_seconds(ZQ_STARTUP_PEER_PROGRAM) < 0) {
    std::fprintf(stderr, "the start-up programs do not run\n");
    return 1;
  }
  for (int i = 0; i < runs; ++i) {
    project.push_back(startup_cpu_seconds(ZQ_STARTUP_PROJECT_PROGRAM));
    peer.push_back(startup_cpu_seconds(ZQ_STARTUP_PEER_PROGRAM));
  }
  // The kernel counts processor time in ticks: the mean over many runs is
  // finer than any one run's figure, the median steadier against noise.
  double project_total = 0, peer_total = 0;
  for (int i = 0; i < runs; ++i) project_total += project[size_t(i)], peer_total += peer[size_t(i)];
  const double project_mean = project_total / runs, peer_mean = peer_total / runs;
  std::printf("start-up, processor time before main of an empty program, %d runs each (mean / median):\n", runs);
  std::printf("  project (links the engine and the toolkit)  %8.2f ms / %8.2f ms\n", project_mean * 1e3,
              startup_median(project) * 1e3);
  std::printf("  peer (links only cairo)                     %8.2f ms / %8.2f ms\n", peer_mean * 1e3,
              startup_median(peer) * 1e3);
  std::printf("  ratio project / peer (means)                %8.2f  (goal: at most 2)\n",
              peer_mean > 0 ? project_mean / peer_mean : 0.0);
  return 0;
}
