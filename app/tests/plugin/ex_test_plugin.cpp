// A programming plug-in for the loader tests: its entry appends one line
// to the file named by EX_TEST_PLUGIN_MARK, so a test counts its runs.
#include <cstdio>
#include <cstdlib>

extern "C" void EX_plugin_entry(void) {
  const char *mark = std::getenv("EX_TEST_PLUGIN_MARK");
  if (!mark) return;
  if (std::FILE *file = std::fopen(mark, "a")) {
    std::fputs("entry\n", file);
    std::fclose(file);
  }
}
