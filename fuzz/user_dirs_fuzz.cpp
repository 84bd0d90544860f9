// Fuzzes the reading of the desktop's user-dirs.dirs text: whatever the
// text, the folder found is empty or an absolute path without a NUL, and
// reading it again gives the same folder.
#include "foundation/collections/kof_string.h"

#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string_view text(reinterpret_cast<const char *>(data), size);
  const std::string home = "/home/fuzz";
  for (std::string_view key : {"XDG_DOCUMENTS_DIR", "XDG_DESKTOP_DIR"}) {
    std::string found = KOF_user_dirs_entry(text, home, key);
    if (!found.empty() && (found[0] != '/' || found.find('\0') != std::string::npos || found == home)) std::abort();
    if (KOF_user_dirs_entry(text, home, key) != found) std::abort();
  }
  return 0;
}
