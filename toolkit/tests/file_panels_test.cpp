// The open and save panels on the headless window layer, with the panels'
// answers queued in advance.
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_method.h"
#include "foundation/tests/support/zq_test_support.h"
#include "platform/ui/panels/zqp_file_panel.h"
#include "platform/ui/window/zqp_alert.h"
#include "platform/ui/window/zqp_window.h"
#include "platform/ui/zqp_clock.h"
#include "platform/ui/zqp_run_loop.h"
#include "toolkit/documents/kot_file_panels.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_image_picker_delegate.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace file_panels_test {
class ZQT_Panel_Watcher : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Panel_Watcher)
 public:
  int count = 0;
  ZQ_Root *sender = nullptr;
  // Keeps the sender as a plain pointer, good for comparing identity but not for use after the
  // sender is gone.
  void ZQT_panel_ended(ZQ_Root *from) {
    ++count;
    sender = from;
  }
};
// The colon is part of the name and stands for the one argument. The selectors in the tests must
// spell it the same way.
const ZQ_Method_Entry k_watcher_methods[] = {ZQ_METHOD("ZQT_panel_ended:", &ZQT_Panel_Watcher::ZQT_panel_ended)};
}  // namespace file_panels_test
using file_panels_test::ZQT_Panel_Watcher;
ZQ_DEFINE_CLASS(ZQT_Panel_Watcher, ZQ_Root, file_panels_test::k_watcher_methods, {})

namespace file_panels_test {

std::string text(KOF_String *s) { return s ? KOF_text(s) : std::string("<nil>"); }

class FilePanels : public ::testing::Test {
 protected:
  // The queued answers and the clock are shared by the whole process, so leftovers of an earlier
  // test are cleared before a panel can pick them up.
  void SetUp() override {
    ZQP_file_panel_clear_answers();
    ZQP_alert_clear_answers();
    ZQP_clock_use_virtual_time(1000);
    watcher = static_cast<ZQT_Panel_Watcher *>((new ZQT_Panel_Watcher)->KOF_init());
    // TempDir() ends in a separator, so the name is appended without one.
    folder = ::testing::TempDir() + "panels";
  }
  void TearDown() override {
    watcher->KOF_release();
    ZQP_file_panel_clear_answers();
    // Without this, later tests in the same process would run on a clock that stands still until
    // it is advanced.
    ZQP_clock_use_real_time();
  }
  KOT_Platform_Window *new_window() {
    return static_cast<KOT_Platform_Window *>(
        (new KOT_Platform_Window)
            ->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer({{10, 20}, {410, 320}}, 15, 2, 0));
  }
  ZQT_Panel_Watcher *watcher = nullptr;
  std::string folder;
};

TEST_F(FilePanels, SavePanelSplitsTheChosenPathAndTellsOnlyAfterAChoice) {
  ZQ_Ref<KOT_Save_Panel> panel((new KOT_Save_Panel)->KOF_init());
  EXPECT_EQ(panel->fields.title->KOF_utf8_value(), "Select Save Name");
  EXPECT_EQ(panel->get_KOT_can_choose_folders(), 1);
  // The path object is changed in place through its getter. Queued names are taken relative to it,
  // so "name.csv" is chosen as folder + "/name.csv" and then split into directory, name and
  // extension.
  panel->get_KOT_directory_path()->KOF_set_from_text_encoding_type(folder, 4);
  ZQ_Ref<KOF_String> csv(KOF_new_string("csv"));
  panel->set_KOT_allowed_file_type(csv.get());
  panel->set_KOT_completion_target(watcher);
  panel->set_KOT_completion_action(ZQ_SEL("ZQT_panel_ended:"));

  ZQP_file_panel_queue_paths({"name.csv"});
  panel->KOT_run_save_panel_for_window(nullptr);  // application-modal: told before returning
  EXPECT_EQ(panel->get_KOT_result_code(), 1u);
  EXPECT_EQ(text(panel->get_KOT_chosen_path()), folder + "/name.csv");
  EXPECT_EQ(text(panel->get_KOT_chosen_directory()), folder);
  EXPECT_EQ(text(panel->get_KOTN_name()), "name");
  EXPECT_EQ(text(panel->get_KOT_extension()), "csv");
  EXPECT_EQ(watcher->count, 1);
  EXPECT_EQ(watcher->sender, panel.get());
  ZQ_Ref<KOF_Bytes> bookmark((new KOF_Bytes)->KOF_init());
  panel->KOT_copy_bookmark_of_chosen_url_into(bookmark.get());
  ZQ_Ref<KOI_URL> back(KOI_URL::KOI_url_by_resolving_bookmark_data(bookmark.get()));
  ASSERT_NE(back.get(), nullptr);
  EXPECT_EQ(text(back->get_KOT_path()), folder + "/name.csv");

  // Cancelled, refused (a type not allowed) or nothing queued: nobody is told.
  ZQP_file_panel_queue_cancel();
  ZQP_file_panel_queue_paths({"name.txt"});
  // The runs use up the queue in order: the cancel, then "name.txt", refused because the allowed
  // type is csv, then an empty queue. The count stays at 1 from the earlier choice.
  for (int run = 0; run < 3; ++run) {
    panel->KOT_run_save_panel_for_window(nullptr);
    EXPECT_EQ(panel->get_KOT_result_code(), 0u);
  }
  EXPECT_EQ(watcher->count, 1);
}

// A panel with nothing chosen has no bookmark to give: the developer line
// goes to standard output, not to the console on standard error, and the
// bytes stay as they were.
TEST_F(FilePanels, SavePanelWithoutAChoiceSaysSoOnStandardOutput) {
  ZQ_Ref<KOT_Save_Panel> panel((new KOT_Save_Panel)->KOF_init());
  ZQ_Ref<KOF_Bytes> bookmark((new KOF_Bytes)->KOF_init());
  std::string out;
  // The captures are nested so that a single call is observed on both streams.
  const std::string err = stderr_of([&] { out = stdout_of([&] { panel->KOT_copy_bookmark_of_chosen_url_into(bookmark.get()); }); });
  EXPECT_EQ(out, "Security scoped bookmark data is nil.\n");
  EXPECT_EQ(err, "");
  EXPECT_EQ(bookmark->length, 0u);
}

TEST_F(FilePanels, OpenPanelSheetTellsItsTargetAfterTheSheetAlsoOnCancel) {
  ZQ_Ref<KOT_Platform_Window> window(new_window());
  ZQ_Ref<KOT_Open_Panel> panel((new KOT_Open_Panel)->KOF_init());
  EXPECT_EQ(panel->fields.title->KOF_utf8_value(), "Select Files To Open");
  panel->KOT_set_completion_target_action(watcher, ZQ_SEL("ZQT_panel_ended:"));
  panel->get_KOT_directory_path()->KOF_set_from_text_encoding_type(folder, 4);
  panel->set_KOT_allows_multiple_selection(0);
  ZQP_Run_Loop &loop = ZQP_Run_Loop::current();

  ZQP_file_panel_queue_paths({"one.zqibook"});
  panel->KOT_run_open_panel_for_window(window.get());
  // With a window the call returns while the sheet is still attached. One pass of the run loop
  // ends the sheet and only then is the target told, so the count must still be 0 here.
  EXPECT_NE(window->get_KOT_platform_window()->attached_sheet(), nullptr);
  EXPECT_EQ(watcher->count, 0);
  loop.run_mode_before(ZQP_MODE_DEFAULT, 0);
  EXPECT_EQ(watcher->count, 1);
  EXPECT_EQ(panel->get_KOT_result_code(), 1u);
  ASSERT_EQ(panel->get_KOT_chosen_paths()->length, 1u);
  EXPECT_EQ(text(panel->get_KOT_chosen_paths()->KOF_string_list_element_at_index(0)), folder + "/one.zqibook");
  // Access to a chosen item is opened and closed in a pair, by its index among the chosen paths.
  EXPECT_TRUE(panel->KOT_start_accessing_chosen_url_at(0));
  panel->KOT_stop_accessing_chosen_url_at(0);

  // Two paths where one may be chosen, then a cancel: told each time with
  // result 0 and an empty list.
  ZQP_file_panel_queue_paths({"a.zqibook", "b.zqibook"});
  ZQP_file_panel_queue_cancel();
  for (int run = 0; run < 2; ++run) {
    panel->KOT_run_open_panel_for_window(window.get());
    loop.run_mode_before(ZQP_MODE_DEFAULT, 0);
    // Unlike the save panel, this one tells its target without a choice too: the count goes from 1
    // to 2 for the refused pair and to 3 for the cancel.
    EXPECT_EQ(watcher->count, 2 + run);
    EXPECT_EQ(panel->get_KOT_result_code(), 0u);
    EXPECT_EQ(panel->get_KOT_chosen_paths()->length, 0u);
  }
}

TEST_F(FilePanels, NotificationWaitsWhileTheWindowHoldsASheet) {
  ZQ_Ref<KOT_Platform_Window> window(new_window());
  ZQ_Ref<KOT_Open_Panel> panel((new KOT_Open_Panel)->KOF_init());
  panel->KOT_set_completion_target_action(watcher, ZQ_SEL("ZQT_panel_ended:"));
  // The notification is called directly, without running the panel, so the window it checks for a
  // sheet has to be set by hand.
  panel->fields.window = window.get();
  ZQP_Run_Loop &loop = ZQP_Run_Loop::current();
  // Another sheet is up: the notification is retried 0.1 s later.
  ZQP_alert_begin_sheet(ZQP_Alert{}, window->get_KOT_platform_window(), [](int64_t) {});
  panel->KOT_notify_completion(nullptr);
  EXPECT_EQ(watcher->count, 0);
  loop.run_mode_before(ZQP_MODE_DEFAULT, 0);  // the alert ends, the retry is not due
  EXPECT_EQ(watcher->count, 0);
  // Virtual time moves by this call, not by waiting. It makes the retry due, and the next pass of
  // the loop delivers it.
  ZQP_clock_advance(0.1);
  loop.run_mode_before(ZQP_MODE_DEFAULT, 0);
  EXPECT_EQ(watcher->count, 1);
}

TEST_F(FilePanels, ImagePickerIsNeverShownAndReportsACancel) {
  ZQ_Ref<KOT_Image_Picker_Delegate> picker(
      static_cast<KOT_Image_Picker_Delegate *>((new KOT_Image_Picker_Delegate)->KOF_init()));
  EXPECT_EQ(KOT_Image_Picker_Delegate::KOT_is_available(), 0);
  EXPECT_EQ(picker->KOT_show_relative_to(nullptr), 0);
  EXPECT_EQ(picker->KOT_close_panel(), 1);
  picker->set_KOT_completion_target(watcher);
  picker->set_KOT_completion_action(ZQ_SEL("ZQT_panel_ended:"));
  // A path and a result of 1 are put in beforehand, so the checks show that a cancel clears them
  // before or while telling the target, and does not merely find them empty.
  ZQ_Ref<KOF_String> path(KOF_new_string("/tmp/a.png"));
  picker->get_KOT_chosen_paths()->KOF_string_list_append_element(path.get());
  picker->set_KOT_result_code(1);
  picker->KOT_picker_did_cancel(nullptr);
  EXPECT_EQ(watcher->count, 1);
  EXPECT_EQ(watcher->sender, picker.get());
  EXPECT_EQ(picker->get_KOT_result_code(), 0);
  EXPECT_EQ(picker->get_KOT_chosen_paths()->length, 0u);
}

// The chosen paths are whole paths unless the panel is told otherwise
// (then names within the chosen folder); the bookmark of a chosen item,
// sent by name, resolves back to its whole path either way.
TEST_F(FilePanels, OpenPanelWholePathSwitchAndBookmarkByIndex) {
  ZQ_Ref<KOT_Open_Panel> panel((new KOT_Open_Panel)->KOF_init());
  panel->get_KOT_directory_path()->KOF_set_from_text_encoding_type(folder, 4);
  EXPECT_EQ(panel->get_KOT_uses_whole_path(), 1);
  struct Case {
    uint8_t whole;
    std::string second;
  };
  for (const Case &c : {Case{1, folder + "/b.zqibook"}, Case{0, "b.zqibook"}}) {
    uint8_t whole = c.whole;
    // Arguments are passed as addresses of the values. The setter's "vC" means no answer and one
    // byte argument.
    void *set_args[] = {&whole};
    ASSERT_TRUE(panel->KOF_perform_selector_with_arguments(ZQ_SEL("set_KOT_uses_whole_path:"), "vC", set_args, nullptr));
    // Two paths are accepted because this panel was not told to refuse multiple selection.
    ZQP_file_panel_queue_paths({"a.zqibook", "b.zqibook"});
    panel->KOT_run_open_panel_for_window(nullptr);
    ASSERT_EQ(panel->get_KOT_chosen_paths()->length, 2u) << int(c.whole);
    EXPECT_EQ(text(panel->get_KOT_chosen_paths()->KOF_string_list_element_at_index(1)), c.second);
    EXPECT_EQ(text(panel->get_KOT_chosen_directory()), folder);

    ZQ_Ref<KOF_Bytes> bookmark((new KOF_Bytes)->KOF_init());
    // For an object argument the array holds the address of the pointer, so the pointer needs a
    // variable of its own. "v@I" below stands for no answer, an object and an unsigned index.
    KOF_Bytes *bytes = bookmark.get();
    uint32_t index = 1;
    void *args[] = {&bytes, &index};
    ASSERT_TRUE(panel->KOF_perform_selector_with_arguments(ZQ_SEL("KOT_bookmark_data:at_index:"), "v@I", args, nullptr));
    ZQ_Ref<KOI_URL> back(KOI_URL::KOI_url_by_resolving_bookmark_data(bookmark.get()));
    ASSERT_NE(back.get(), nullptr);
    EXPECT_EQ(text(back->get_KOT_path()), folder + "/b.zqibook");
    // Past the chosen items the bytes stay as they are.
    ZQ_Ref<KOF_Bytes> none((new KOF_Bytes)->KOF_init());
    // Two items are chosen, so the valid indices are 0 and 1, and 2 is the first one past them.
    panel->KOT_bookmark_data_at_index(none.get(), 2);
    EXPECT_EQ(none->length, 0u);
  }
}

}  // namespace file_panels_test
