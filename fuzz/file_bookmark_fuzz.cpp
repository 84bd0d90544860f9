// Fuzzes the picked-file bookmark reader: a bookmark from outside (an
// archived data set) resolves only when it is the user's own, and then to
// exactly the path it was made for.
#include "platform/files/zqp_file_bookmark.h"

#include <stdlib.h>

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool configured = [] {
    // The key lives in a folder of the fuzzing process, never the user's.
    char folder[] = "/tmp/zq_bookmark_fuzz_XXXXXX";
    if (mkdtemp(folder)) setenv("XDG_CONFIG_HOME", folder, 1);
    return true;
  }();
  (void)configured;
  if (size > 4096) return 0;
  const std::string input(reinterpret_cast<const char *>(data), size);
  const std::string path = ZQP_file_bookmark_resolve(input);
  // Nothing made without the key resolves, except what this process made.
  if (!path.empty() && ZQP_file_bookmark_make(path) != input) std::abort();
  // What is made resolves to itself.
  if (!input.empty() && input[0] == '/' && input.find('\0') == std::string::npos) {
    const std::string made = ZQP_file_bookmark_make(input);
    if (!made.empty() && ZQP_file_bookmark_resolve(made) != input) std::abort();
  }
  return 0;
}
