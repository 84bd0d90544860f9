// The program decides its editor registry once, at launch, in the editing
// run mode, before anything makes a facility or a graphic. This test
// program does the same before its first test, so that a test that runs in
// another mode for a while (as the chart and preview paths do) and makes a
// facility there does not decide the registry for the tests after it.
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

namespace {

class Editing_Run_Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    const int32_t saved_mode = KOT_run_mode();
    KOT_set_run_mode(2);
    KOT_init_editor_information(1, 2);
    KOT_set_run_mode(saved_mode);
  }
};

[[maybe_unused]] ::testing::Environment *const k_editing_run =
    ::testing::AddGlobalTestEnvironment(new Editing_Run_Environment);

}  // namespace
