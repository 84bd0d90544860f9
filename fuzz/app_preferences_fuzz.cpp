// Fuzzes the general preferences' archive: the bytes are written as the
// document manager's archive file under the run root, then a new general
// preferences object reads it at first use. Afterwards the manager must
// still take a recent document and save it.
#include "app/ex_folder_resolver.h"
#include "app/ex_general_preferences.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kot_toolkit.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

KOT_User_Facility *app_fuzz_start() {
  // Every root goes to a folder of the run, never the user's own.
  char pattern[] = "/tmp/app_fuzz_XXXXXX";
  static std::string made = ::mkdtemp(pattern);
  ::setenv("HOME", made.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (made + "/config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (made + "/data").c_str(), 1);
  std::atexit([] { std::filesystem::remove_all(made); });
  KOT_start_toolkit(1, 0);
  return KOT_User_Facility::KOT_shared_user_facility_of_kind(KOT_FACILITY_LOCAL);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static KOT_User_Facility *facility = app_fuzz_start();
  if (!facility) return 0;
  ZQ_Autorelease_Scope scope;
  auto *manager = (new KOT_Document_Manager)->KOT_init_with_user_facility(facility);
  if (facility->document_manager) facility->document_manager->KOF_release();
  facility->document_manager = manager;

  const std::string archive = EX_run_root() + "/Library/ZQI/QuorvelBuilder/EX_Document_Manager";
  std::filesystem::create_directories(std::filesystem::path(archive).parent_path());
  std::ofstream(archive, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char *>(data), std::streamsize(size));

  ZQ_Ref<EX_General_Preferences> preferences((new EX_General_Preferences)->KOF_init());
  ZQ_Ref<KOF_String> path(KOF_new_string("/books/after.zqibook"));
  manager->KOTN_remember_bookmark_for_path(path.get());
  preferences->EX_save_preferences();
  return 0;
}
