// Preprocessing: the script context's preprocessor beside the C
// preprocessor (Debian cpp, run as "cpp -P" on the same file), in the same
// run. The text is about 1 MB: 2,000 simple and function-like macros, then
// lines that use them inside nested conditionals (directives both accept:
// #define, #if, #elif, #else, #endif). Prints each processor time (best
// of 3; the child's for cpp) and the ratio; the goal is within 2x.
#include "foundation/collections/kof_string.h"
#include "script/kom_library.h"
#include "script/session/kom_global.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace {

std::string preprocess_bench_text() {
  std::string text;
  text.reserve(1 << 20);
  for (int i = 0; i < 2000; ++i) {
    if (i % 2 == 0) {
      text += "#define M" + std::to_string(i) + " (" + std::to_string(i) + " + 1)\n";
    } else {
      text += "#define F" + std::to_string(i) + "(a, b) ((a) * (b) + M" + std::to_string(i - 1) + ")\n";
    }
  }
  int line = 0;
  while (text.size() < (1u << 20)) {
    const int i = (line * 7) % 2000;
    const int depth = line % 4;
    for (int d = 0; d < depth; ++d) text += "#if M" + std::to_string((i + d * 2) % 2000 & ~1) + " > 0\n";
    text += "value_" + std::to_string(line) + " = ";
    text += i % 2 ? "F" + std::to_string(i) + "(x, y + 1)" : "M" + std::to_string(i);
    text += " + other_name * 3; /* note */\n";
    text += "#if 0\nnever " + std::to_string(line) + "\n#elif 1\nkept = " + std::to_string(line) + ";\n#else\nnot = 1;\n#endif\n";
    for (int d = 0; d < depth; ++d) text += "#endif\n";
    ++line;
  }
  return text;
}

double preprocess_processor_seconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double preprocess_children_seconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

}  // namespace

int main() {
  KOM_library_start(1);
  const std::string text = preprocess_bench_text();
  KOM_Global *g = (new KOM_Global)->KOM_init_with_context_mode(nullptr, KOM_MODE_INTERPRETER);
  g->protective_security = 0;  // no text limit: the local tool's setting
  KOF_String *source = (new KOF_String)->KOF_string_init_with_elements_count(text.data(), uint32_t(text.size()));
  double ours = -1;
  size_t written = 0;
  for (int round = 0; round < 3; ++round) {
    const double start = preprocess_processor_seconds();
    KOF_String *output = g->KOM_preprocess_text(source);
    const double took = preprocess_processor_seconds() - start;
    if (!output) {
      std::fprintf(stderr, "the preprocessor answered nothing\n");
      return 1;
    }
    written = output->length;
    output->KOF_release();
    if (ours < 0 || took < ours) ours = took;
  }
  double peer = -1;
  if (!std::getenv("ZQ_BENCH_NO_PEERS")) {
    const std::string path = "/tmp/zq_preprocess_bench_" + std::to_string(getpid()) + ".c";
    if (FILE *file = std::fopen(path.c_str(), "w")) {
      std::fwrite(text.data(), 1, text.size(), file);
      std::fclose(file);
      const std::string command = "/usr/bin/cpp -P " + path + " > /dev/null";
      for (int round = 0; round < 3; ++round) {
        const double start = preprocess_children_seconds();
        if (std::system(command.c_str()) != 0) break;
        const double took = preprocess_children_seconds() - start;
        if (peer < 0 || took < peer) peer = took;
      }
      std::remove(path.c_str());
    }
  }
  std::printf("preprocess  %zu bytes in, %zu out   script %8.4f s   cpp -P %8.4f s   ratio %5.2fx\n", text.size(), written,
              ours, peer, ours > 0 && peer > 0 ? ours / peer : 0.0);
  source->KOF_release();
  g->KOF_release();
  return 0;
}
