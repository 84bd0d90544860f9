// Open and save panels with queued answers: modal runs, sheets, and the
// answers a panel's settings refuse.
#include "platform/ui/panels/zqp_file_panel.h"
#include "platform/ui/window/zqp_window.h"
#include "platform/ui/zqp_run_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui_file_panel_test {

class FilePanels : public ::testing::Test {
 protected:
  // Queue and history outlive the panels, and the tests count their entries, so both must start
  // empty.
  void SetUp() override {
    ZQP_file_panel_clear_answers();
    ZQP_file_panel_clear_history();
  }
  void TearDown() override { ZQP_file_panel_clear_answers(); }
};

TEST_F(FilePanels, ModalAnswersFollowTheQueueAndTheSettings) {
  ZQP_File_Panel open;
  open.directory = "/tmp/books";
  open.allowed_types = {"csv"};
  ZQP_File_Panel single = open;
  single.allows_multiple = false;
  ZQP_File_Panel save;
  save.kind = ZQP_FILE_PANEL_SAVE;
  save.directory = "/tmp";
  // A relative answer is joined to the panel's directory. The expected directory moves only for
  // the accepted "/x/one.csv", to "/x"; a refused or cancelled answer leaves it alone.
  struct Case {
    const ZQP_File_Panel *panel;
    std::vector<std::string> answer;  // empty: a queued cancel
    std::vector<std::string> paths;   // empty: cancelled
    std::string directory;
  } cases[] = {
      {&open, {"a.csv", "/data/b.csv"}, {"/tmp/books/a.csv", "/data/b.csv"}, "/tmp/books"},
      {&open, {"a.txt"}, {}, "/tmp/books"},                // type not allowed
      {&single, {"a.csv", "b.csv"}, {}, "/tmp/books"},     // one path only
      {&single, {"/x/one.csv"}, {"/x/one.csv"}, "/x"},
      {&save, {"name.csv"}, {"/tmp/name.csv"}, "/tmp"},   // every type
      {&save, {}, {}, "/tmp"},
  };
  // All answers are queued before the first run, and each run takes one. A refused answer is used
  // up as well, or the cases after it would get the wrong one.
  for (const Case &c : cases) {
    if (c.answer.empty())
      ZQP_file_panel_queue_cancel();
    else
      ZQP_file_panel_queue_paths(c.answer);
  }
  for (const Case &c : cases) {
    ZQP_File_Panel_Result result = ZQP_file_panel_run_modal(*c.panel);
    EXPECT_EQ(result.response, c.paths.empty() ? ZQP_FILE_PANEL_CANCEL : ZQP_FILE_PANEL_OK);
    EXPECT_EQ(result.paths, c.paths);
    EXPECT_EQ(result.directory, c.directory);
  }
  // Nothing queued: cancelled.
  EXPECT_EQ(ZQP_file_panel_run_modal(open).response, ZQP_FILE_PANEL_CANCEL);
  // Refused and cancelled runs count too: six cases and the run on an empty queue make seven.
  EXPECT_EQ(ZQP_file_panel_history().size(), std::size(cases) + 1);
}

TEST_F(FilePanels, SheetEndsAtTheNextPassAndWithItsWindow) {
  ZQP_Run_Loop &loop = ZQP_Run_Loop::current();
  ZQP_File_Panel save;
  save.kind = ZQP_FILE_PANEL_SAVE;
  save.directory = "/tmp";
  // Declared outside the block because the window's end calls the second callback, which still
  // writes to it.
  std::vector<ZQP_File_Panel_Result> got;
  {
    ZQP_Window window({0, 0, 400, 300}, ZQP_STYLE_TITLED);
    ZQP_file_panel_queue_paths({"report.pdf"});
    ZQP_file_panel_begin_sheet(save, &window, [&](const ZQP_File_Panel_Result &r) { got.push_back(r); });
    EXPECT_NE(window.attached_sheet(), nullptr);
    EXPECT_TRUE(got.empty());
    // The answer is already queued, but the callback waits for this pass of the loop; begin_sheet
    // itself delivers nothing.
    loop.run_mode_before(ZQP_MODE_DEFAULT, 0);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].paths, std::vector<std::string>{"/tmp/report.pdf"});
    EXPECT_EQ(window.attached_sheet(), nullptr);
    // A window that goes away ends its sheet cancelled, leaving the answer.
    ZQP_file_panel_queue_paths({"other.pdf"});
    // No pass runs before the block closes, so the window is destroyed with its sheet open and
    // "other.pdf" not yet taken.
    ZQP_file_panel_begin_sheet(save, &window, [&](const ZQP_File_Panel_Result &r) { got.push_back(r); });
  }
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].response, ZQP_FILE_PANEL_CANCEL);
  EXPECT_TRUE(got[1].paths.empty());
  // A further pass must not answer the ended sheet again: the results stay at two and "other.pdf"
  // stays queued.
  loop.run_mode_before(ZQP_MODE_DEFAULT, 0);
  EXPECT_EQ(got.size(), 2u);
  EXPECT_EQ(ZQP_file_panel_pending_answers(), 1u);
}

}  // namespace ui_file_panel_test
