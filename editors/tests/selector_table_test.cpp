// Every operation the editor library's classes define can be sent by name.
#include "foundation/core/zq_selector_check.h"

#include <gtest/gtest.h>

#include <string>
#include "foundation/core/zq_root.h"
#include "foundation/tests/support/zq_spelling_check.h"

// Written by the build beside the library's generated tables.
extern "C" uint32_t zq_check_selector_tables_Quorvel_HKE(void (*note)(const char *, void *), void *context);

TEST(SelectorTables, EveryEditorFrameworkOperationIsSendable) {
  std::string faults;
  uint32_t count = zq_check_selector_tables_Quorvel_HKE(
      [](const char *line, void *out) { *static_cast<std::string *>(out) += std::string(line) + "\n"; }, &faults);
  EXPECT_EQ(count, 0u) << faults;
}

// The names the inspectors' pages send, answered with one argument per colon.
static const ZQT_Spelling k_spellings[] = {
    {"HKE_Subgraphic_Editor", "get_HKE_default_subgraphic", nullptr},
    {"HKE_Point_Tags_Editor", "get_HKE_default_subgraphic", nullptr},
    {"HKE_Point_Tags_Editor", "HKE_apply_subgraphic:use_default:", nullptr},
};

TEST(SelectorTables, OperationsAnswerTheSystemsSpellings) { EXPECT_EQ(zqt_spelling_faults(k_spellings), ""); }
