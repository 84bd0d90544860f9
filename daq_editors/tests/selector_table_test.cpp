// Every operation the acquisition inspectors define can be sent by name.
#include "foundation/core/zq_selector_check.h"

#include <gtest/gtest.h>

#include <string>

// Written by the build beside the library's generated tables.
extern "C" uint32_t zq_check_selector_tables_Quorvel_ACQR(void (*note)(const char *, void *), void *context);

TEST(SelectorTables, EveryAcquisitionInspectorOperationIsSendable) {
  std::string faults;
  uint32_t count = zq_check_selector_tables_Quorvel_ACQR(
      [](const char *line, void *out) { *static_cast<std::string *>(out) += std::string(line) + "\n"; }, &faults);
  EXPECT_EQ(count, 0u) << faults;
}
