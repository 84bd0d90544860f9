// Every operation of the client library's classes can be sent by name.
#include <gtest/gtest.h>

#include <string>
#include "foundation/tests/support/zq_spelling_check.h"

// Written by the build beside the library's generated tables.
extern "C" uint32_t zq_check_selector_tables_QuorvelCode(void (*note)(const char *, void *), void *context);

TEST(SelectorTables, EveryClientOperationIsSendable) {
  std::string faults;
  uint32_t count = zq_check_selector_tables_QuorvelCode(
      [](const char *line, void *out) { *static_cast<std::string *>(out) += std::string(line) + "\n"; }, &faults);
  EXPECT_EQ(count, 0u) << faults;
}

// Operations with two or more arguments answer the system's own spellings;
// the second spelling of a row is where the colons once were wrongly placed,
// and no longer answers.
static const ZQT_Spelling k_spellings[] = {
    {"QC_Client_State", "QC_update_using_input_string:type:", nullptr},
    {"QuorvelCodeClientView", "QCN_update_using_input_string:type:", nullptr},
};

TEST(SelectorTables, OperationsAnswerTheSystemsSpellings) { EXPECT_EQ(zqt_spelling_faults(k_spellings), ""); }
