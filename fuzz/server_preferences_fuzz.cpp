// Fuzzes the server preferences file: the bytes are written as
// "server.zqidefinition" and read back as the application reads its
// installation data; a record read must encode again.
#include "app/ex_installation_data.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/kot_toolkit.h"
#include "toolkit/online/kot_server_preferences.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::string &server_preferences_fuzz_folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/server_preferences_fuzz_XXXXXX";
    std::string made = ::mkdtemp(pattern);
    KOT_start_toolkit(1, 0);
    return made;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string &folder = server_preferences_fuzz_folder();
  ZQ_Autorelease_Scope scope;
  const std::string path = folder + "/server.zqidefinition";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char *>(data), std::streamsize(size));
  ZQ_Ref<KOT_Server_Preferences> record(EX_read_server_preferences(path));
  if (record) EX_write_server_preferences(record.get(), folder + "/again.zqidefinition");
  return 0;
}
