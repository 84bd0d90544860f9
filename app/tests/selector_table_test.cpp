// Every operation of the application framework's library can be sent by
// name, under the system's spellings.
#include "foundation/core/zq_method.h"
#include "foundation/tests/support/zq_spelling_check.h"

#include <gtest/gtest.h>

#include <string>

// One test hands the library's table checker a callback that gathers its notes into a string, and
// expects a count of zero; the string is printed on failure. The other passes a short table of
// class and operation names to the spelling check, which must answer with an empty string.
extern "C" uint32_t zq_check_selector_tables_Quorvel_Zentrac(void (*note)(const char *, void *), void *context);

namespace app_selector_table_test {

TEST(SelectorTables, EveryApplicationOperationIsSendable) {
  std::string faults;
  // The lambda captures nothing, so it converts to the plain function pointer the checker takes;
  // the string reaches it through the context argument instead.
  uint32_t count = zq_check_selector_tables_Quorvel_Zentrac(
      [](const char *line, void *out) { *static_cast<std::string *>(out) += std::string(line) + "\n"; }, &faults);
  EXPECT_EQ(count, 0u) << faults;
}

const ZQT_Spelling k_app_spellings[] = {
    {"EX_Directory_Access_Manager", "EX_access_directory_at_path:bookmark_data:", nullptr},
    {"EX_Standard_Directory_Access_Manager", "EX_open_directory:", nullptr},
    {"EX_Plugin_Loader", "EX_load_plugin_at_path:bookmark_data:", nullptr},
    {"EX_General_Preferences", "EX_apply_preferences", nullptr},
    {"EX_General_Preferences", "EX_shared_preferences", nullptr},
    {"EX_Server_Manager", "EX_update_for_server_type:", nullptr},
};

TEST(SelectorTables, OperationsAnswerTheSystemsSpellings) { EXPECT_EQ(zqt_spelling_faults(k_app_spellings), ""); }

}  // namespace app_selector_table_test
