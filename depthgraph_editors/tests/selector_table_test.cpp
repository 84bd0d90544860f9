// Every operation the perspective inspector library's classes define can be sent by name.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// Written by the build beside the library's generated tables.
extern "C" uint32_t zq_check_selector_tables_Quorvel_RPE(void (*note)(const char *, void *), void *context);

TEST(SelectorTables, EveryPerspectiveInspectorOperationIsSendable) {
  std::string faults;
  uint32_t count = zq_check_selector_tables_Quorvel_RPE(
      [](const char *line, void *out) { *static_cast<std::string *>(out) += std::string(line) + "\n"; }, &faults);
  EXPECT_EQ(count, 0u) << faults;
}
