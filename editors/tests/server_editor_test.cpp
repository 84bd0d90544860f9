// The server preferences panel: the record it shows and how its controls
// read and write it, the confirmations of the risky request kinds, the
// server-type question, the mail password that is never shown, and Apply
// for this computer, which writes "server.zqidefinition".
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "editors/online/hke_application_server_editor.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "platform/ui/window/zqp_alert.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kot_toolkit.h"
#include "toolkit/online/kot_application_companion.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "toolkit/online/kot_server_preferences.h"

// The panel with the cloud side played by the test.
class HKET_Server_Editor : public HKE_Application_Server_Editor {
  ZQ_DECLARE_CLASS(HKET_Server_Editor)
 public:
  // The fixture points both at one record, so a test reads the result from the same place
  // whichever location the panel is working on.
  KOT_Server_Preferences *local = nullptr;  // not owned
  KOT_Server_Preferences *cloud = nullptr;  // not owned
  uint8_t administrator = 1;
  // 99 means that no server type was set. The types used by the tests are 0 and 1, so an unchanged
  // 99 proves that the override below was not called.
  uint32_t server_type_set = 99;
  uint32_t applied = 0;
  uint8_t HKE_is_logged_in() override { return 1; }
  uint8_t HKE_is_administrator() override { return administrator; }
  KOT_Server_Preferences *HKE_this_computer_preferences() override { return local; }
  KOT_Server_Preferences *HKE_fetch_cloud_preferences() override { return cloud; }
  uint8_t HKE_send_cloud_preferences(KOT_Server_Preferences *) override { return 1; }
  // Counts the call and then returns 1 through the comma operator, so the panel sees a successful
  // apply and nothing is written to disk.
  uint8_t HKE_apply_for_this_computer() override { return ++applied, 1; }
  void HKE_set_server_type(uint32_t type) override { server_type_set = type; }
};
ZQ_DEFINE_CLASS(HKET_Server_Editor, HKE_Application_Server_Editor, {}, {})

namespace {

namespace fs = std::filesystem;

// A null string reads as empty, so a title that was never set fails a comparison and does not
// crash the test. The copy goes by the stored length and needs no terminator.
std::string server_test_text(const KOF_String *s) { return s ? std::string(s->characters, s->length) : std::string(); }

template <class T>
ZQ_Ref<T> server_made() {
  return ZQ_Ref<T>(static_cast<T *>((new T)->KOF_init()));
}

// Only the number of items matters, since the panel and the tests address them by index; the
// titles are fillers.
ZQ_Ref<KOI_Pop_Up_Button> pop_up_with(uint32_t items) {
  ZQ_Ref<KOI_Pop_Up_Button> pop_up = server_made<KOI_Pop_Up_Button>();
  for (uint32_t i = 0; i < items; ++i) {
    ZQ_Ref<KOF_String> title(KOF_new_string("item " + std::to_string(i)));
    pop_up->KOI_append_item_with_title_string(title.get());
  }
  return pop_up;
}

struct Server_Panel : ::testing::Test {
  ZQ_Ref<KOT_Server_Preferences> record{(new KOT_Server_Preferences)->KOF_init()};
  ZQ_Ref<HKET_Server_Editor> panel{static_cast<HKET_Server_Editor *>(
      (new HKET_Server_Editor)->KOT_init_with_user_facility_index(nullptr, 0))};
  ZQ_Ref<KOI_Pop_Up_Button> location = pop_up_with(2), type = pop_up_with(2), report = pop_up_with(4);
  ZQ_Ref<KOI_Button> buttons[8] = {server_made<KOI_Button>(), server_made<KOI_Button>(), server_made<KOI_Button>(), server_made<KOI_Button>(),
                                   server_made<KOI_Button>(), server_made<KOI_Button>(), server_made<KOI_Button>(), server_made<KOI_Button>()};
  ZQ_Ref<KOI_Text_Field> fields[6] = {server_made<KOI_Text_Field>(), server_made<KOI_Text_Field>(), server_made<KOI_Text_Field>(),
                                      server_made<KOI_Text_Field>(), server_made<KOI_Text_Field>(), server_made<KOI_Text_Field>()};
  ZQ_Ref<KOI_Button> apply = server_made<KOI_Button>();

  void SetUp() override {
    // The queue of alert answers is shared by the tests in this program. It is emptied before and
    // after each one, so an answer that was queued but never used cannot settle an alert in the
    // next test.
    ZQP_alert_clear_answers();
    panel->set_HKE_server_location_pub(location.get());
    panel->set_HKE_server_type_pub(type.get());
    panel->set_HKE_server_report_type_pub(report.get());
    // Request kinds count from 1 and the array from 0, so kind k is buttons[k - 1]: the graph
    // requests, kind 6, are read from buttons[5].
    for (uint32_t i = 0; i < 8; ++i) panel->HKE_set_request_button_kind(buttons[i].get(), i + 1);
    for (uint32_t i = 0; i < 6; ++i) panel->HKE_set_text_field_index(fields[i].get(), i);
    panel->set_HKE_apply_server_preferences_button(apply.get());
    panel->local = record.get();
    panel->cloud = record.get();
  }
  void TearDown() override { ZQP_alert_clear_answers(); }
  // Updating the field does not tell the panel, so the change handler is called by hand, with the
  // field itself as sender to show which entry changed.
  void type_into(uint32_t field, const char *text) {
    ZQ_Ref<KOF_String> s(KOF_new_string(text));
    fields[field]->KOI_update_to_string_value(s.get());
    panel->HKE_text_changed(fields[field].get());
  }
};

TEST_F(Server_Panel, AnUnknownReportTypeShowsItemZeroAndApplyWritesZero) {
  // The pop-up has items 0 to 3, so 7 has none to show. The panel falls back to item 0, and Apply
  // then stores what is shown: the 7 in the record becomes 0.
  record->report_type = 7;
  record->graph_requests = 1;
  panel->HKE_fill_main_tab();
  EXPECT_EQ(panel->get_HKE_server_location(), 2u);  // no login required: this computer
  EXPECT_EQ(report->KOI_index_of_selected_item(), 0u);
  EXPECT_EQ(buttons[5]->get_KOI_state(), 1);
  EXPECT_EQ(apply->get_KOI_is_enabled(), 0);
  panel->HKE_mark_dirty(nullptr);
  EXPECT_EQ(apply->get_KOI_is_enabled(), 1);
  // The answer has to be queued before Apply is called, because the alert is raised and answered
  // inside that call.
  ZQP_alert_queue_answer(1);
  panel->HKE_apply_server_preferences(nullptr);
  EXPECT_EQ(record->report_type, 0u);
  EXPECT_EQ(panel->applied, 1u);
  EXPECT_EQ(server_test_text(panel->get_HKE_last_alert_title()), "Saved");
  EXPECT_EQ(panel->get_HKE_is_dirty(), 0);
}

TEST_F(Server_Panel, RiskyRequestKindsAskFirstForTheCloud) {
  // Both kinds start switched on, so the two lockout rows have something to switch off.
  record->file_admin_requests = 1;
  record->graph_requests = 1;
  panel->set_HKE_server_location(1);
  panel->HKE_fill_main_tab();
  ASSERT_EQ(panel->get_HKE_is_editable(), 1);
  // The rows share one panel and nothing is reset between them. The first four expect a clean
  // panel, so the accepting row, which makes it dirty, has to be the last.
  struct Case {
    uint32_t kind;
    uint8_t new_state;
    uint32_t answer;
    const char *title;
    uint8_t state_after, dirty_after;
  } cases[] = {
      {3, 1, 1, "Security Risk", 0, 0},      // "Cancel": execute stays off, panel clean
      {3, 1, 0, "Security Risk", 0, 0},      // nobody answered: the same
      {2, 0, 1, "Admin Lockout", 1, 0},
      {6, 0, 1, "Interface Lockout", 1, 0},
      {3, 1, 2, "Security Risk", 1, 1},      // "Accept Risk"
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.title);
    ZQP_alert_queue_answer(c.answer);
    // The state is set first, as a click would leave it, and the handler then judges it. Unless
    // the answer is 2 it puts the button back: kind 2 switched to 0 returns to 1.
    buttons[c.kind - 1]->set_KOI_state(c.new_state);
    panel->HKE_toggle_request_kind(buttons[c.kind - 1].get());
    EXPECT_EQ(server_test_text(panel->get_HKE_last_alert_title()), c.title);
    EXPECT_EQ(buttons[c.kind - 1]->get_KOI_state(), c.state_after);
    EXPECT_EQ(panel->get_HKE_is_dirty(), c.dirty_after);
  }
  // Without administrator rights the cloud record cannot be changed.
  panel->administrator = 0;
  // The rights are looked at while the tab is filled, so the changed value shows in the buttons
  // only after this call.
  panel->HKE_fill_main_tab();
  EXPECT_EQ(panel->get_HKE_is_editable(), 0);
  EXPECT_EQ(buttons[1]->get_KOI_is_enabled(), 0);
  EXPECT_EQ(buttons[0]->get_KOI_is_enabled(), 0);  // the file kind: only for this computer
}

TEST_F(Server_Panel, TheServerStartsOnlyWhenTheUserChoosesSo) {
  panel->HKE_fill_main_tab();
  // Only answer 1 passes type 1 on. Answer 2, and 0 for no answer, leave the marker at 99.
  const struct {
    uint32_t answer, type_set;
  } cases[] = {{2, 99}, {0, 99}, {1, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.answer);
    panel->server_type_set = 99;
    type->KOI_select_item_at_index(1);
    ZQP_alert_queue_answer(c.answer);
    panel->HKE_select_server_type(type.get());
    EXPECT_EQ(panel->server_type_set, c.type_set);
    EXPECT_EQ(type->KOI_index_of_selected_item(), 0u);  // back at the record's value
  }
  // Type 0 is passed on with no answer queued, so this direction needs no confirmation.
  type->KOI_select_item_at_index(0);
  panel->HKE_select_server_type(type.get());
  EXPECT_EQ(panel->server_type_set, 0u);
}

TEST_F(Server_Panel, TheMailPasswordIsNeverShownAndKeptUntilTyped) {
  // The record owns its password string, so the old one is released before the pointer is
  // overwritten with a new string.
  ZQ_RELEASE(record->mail_account_password);
  record->mail_account_password = KOF_new_string("stored-secret");
  panel->HKE_fill_main_tab();
  EXPECT_EQ(server_test_text(fields[5]->KOI_string_value()), "");
  type_into(0, "Service");
  ZQP_alert_queue_answer(1);
  panel->HKE_apply_server_preferences(nullptr);
  EXPECT_EQ(server_test_text(record->mail_account_password), "stored-secret");
  EXPECT_EQ(server_test_text(record->service_name), "Service");
  // The placeholder text typed literally does not count as a password: Apply leaves the stored one
  // as it was. Other text, as in the last step, replaces it, and the field is empty again
  // afterwards.
  type_into(5, "<Admin Only>");
  ZQP_alert_queue_answer(1);
  panel->HKE_apply_server_preferences(nullptr);
  EXPECT_EQ(server_test_text(record->mail_account_password), "stored-secret");
  type_into(5, "new-secret");
  ZQP_alert_queue_answer(1);
  panel->HKE_apply_server_preferences(nullptr);
  EXPECT_EQ(server_test_text(record->mail_account_password), "new-secret");
  EXPECT_EQ(server_test_text(fields[5]->KOI_string_value()), "");
}

TEST(ServerPanelFile, ApplyForThisComputerWritesTheFileWithNoServerRunning) {
  // The process number in the folder name keeps test runs that happen at the same time out of each
  // other's files.
  const fs::path root = fs::temp_directory_path() / ("hke-server-" + std::to_string(getpid()));
  KOT_start_toolkit(1, 0);
  ZQ_Ref<KOF_String> folder(KOF_new_string((root / "Server/Preferences").string()));
  ASSERT_TRUE(KOT_Application_Edit_Object::KOT_prepare_server_preferences_folder(folder.get()));
  ZQ_Ref<KOT_User_Facility> facility((new KOT_User_Facility)->KOT_init_with_kind(KOT_FACILITY_LOCAL));
  facility->document_manager = (new KOT_Document_Manager)->KOT_init_with_user_facility(facility.get());
  ZQ_Ref<KOT_Application_Companion> companion(
      (new KOT_Application_Companion)->KOT_init_with_user_facility(facility.get()));
  companion->KOT_make_layers();
  KOT_Application_Edit_Object *edit = companion->get_KOT_edit_part();
  ASSERT_NE(edit, nullptr);
  ZQ_Ref<HKE_Application_Server_Editor> panel(static_cast<HKE_Application_Server_Editor *>(
      (new HKE_Application_Server_Editor)->KOT_init_with_user_facility_index(nullptr, 0)));
  panel->set_HKE_application_edit_object(edit);
  ZQ_Ref<KOI_Pop_Up_Button> report = pop_up_with(4);
  report->KOI_select_item_at_index(2);
  panel->set_HKE_server_report_type_pub(report.get());
  panel->HKE_fill_main_tab();
  // The item is chosen again because filling the tab has just set the pop-up from the loaded
  // preferences; Apply must find 2 selected.
  report->KOI_select_item_at_index(2);
  ASSERT_NE(panel->get_HKE_shown_preferences(), nullptr);
  ZQP_alert_queue_answer(1);
  panel->HKE_apply_server_preferences(nullptr);
  EXPECT_TRUE(fs::exists(root / "Server/Preferences/server.zqidefinition"));
  // The preferences are loaded again through the edit object, so the 2 found here has made the
  // whole way from the pop-up to the folder and back.
  ZQ_Ref<KOT_Server_Preferences> read(edit->KOT_load_server_preferences());
  EXPECT_EQ(read->report_type, 2u);
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

}  // namespace
