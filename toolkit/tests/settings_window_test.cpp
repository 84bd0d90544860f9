// The settings window of folders and editor defaults: typed folders are
// checked before they are stored (under the keys their readers use), the
// default document type table, and the alerts of refused entries.
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_preferences.h"
#include "platform/ui/window/zqp_alert.h"
#include "toolkit/documents/kot_user_default_settings_window.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kot_toolkit.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace settings_window_test {

KOF_Preferences *suite() { return KOF_Preferences::get_KOF_suite_preferences(); }

// Gives "" for a key with no stored value, which the tests read as nothing stored.
std::string suite_string(const char *key) {
  ZQ_Ref<KOF_String> name(owned(key)), value(owned(""));
  suite()->KOF_get_string_for_key(value.get(), name.get());
  return KOF_text(value.get());
}

void remove_key(const char *key) {
  ZQ_Ref<KOF_String> name(owned(key));
  suite()->KOF_remove_object_for_key(name.get());
}

class Settings_Window : public ::testing::Test {
 protected:
  ZQ_Temporary_Folder root{"settings_window"};
  ZQ_Ref<KOT_User_Facility> facility;
  ZQ_Ref<KOT_User_Default_Settings_Window> settings;

  void SetUp() override {
    // Made once for the process and never deleted, so the preferences folder named in
    // XDG_CONFIG_HOME stays valid for every test of this fixture. It is set before the toolkit
    // starts and before the fixture touches a preference.
    static const ZQ_Temporary_Folder *defaults = new ZQ_Temporary_Folder("settings_window_defaults");
    ::setenv("XDG_CONFIG_HOME", defaults->path().c_str(), 1);
    KOT_start_toolkit(1, 0);
    ZQ_Ref<KOF_String> bundles(owned(ZQ_TEST_DATA_DIR "/../../resources/Bundles"));
    KOT_Bundle_Loader::KOT_set_frameworks_directory(bundles.get());
    // The preferences outlast a single test, so a folder stored by an earlier one would otherwise
    // show up in the next.
    remove_key("KOT_document_backstore_directory");
    remove_key("KOT_document_backstore_path");
    // Queued answers and the alert history are shared as well; the tests count alerts and need to
    // start from none.
    ZQP_alert_clear_answers();
    ZQP_alert_clear_history();
    facility = ZQ_Ref<KOT_User_Facility>((new KOT_User_Facility)->KOT_init_with_kind(3));
    settings = ZQ_Ref<KOT_User_Default_Settings_Window>(
        (new KOT_User_Default_Settings_Window)->KOT_init_with_user_facility(facility.get()));
  }
  void TearDown() override {
    // The window is let go before the facility it was made with, and while the loader still has
    // its bundle folder.
    settings = ZQ_Ref<KOT_User_Default_Settings_Window>();
    remove_key("KOT_document_backstore_directory");
    KOT_Bundle_Loader::KOT_set_frameworks_directory(nullptr);
    ZQP_alert_clear_answers();
  }
  // Gives null for an outlet that is missing or is no text field. type and shown use the result
  // unchecked, so a test should assert the field first.
  KOI_Text_Field *field(ZQ_Root *outlet) { return dynamic_cast<KOI_Text_Field *>(outlet); }
  // Only puts the text in the field; the tests then call the window's action themselves.
  void type(ZQ_Root *outlet, const std::string &text) {
    ZQ_Ref<KOF_String> value(owned(text));
    field(outlet)->KOI_update_to_string_value(value.get());
  }
  std::string shown(ZQ_Root *outlet) { return KOF_text(field(outlet)->KOI_string_value()); }
};

TEST_F(Settings_Window, ABackstoreFolderIsStoredWithItsSlashUnderTheManagersKey) {
  ASSERT_NE(settings->get_KOT_settings_window(), nullptr);
  ASSERT_NE(field(settings->get_KOT_backstore_path_field()), nullptr);
  settings->KOT_show_settings(nullptr);
  EXPECT_EQ(shown(settings->get_KOT_backstore_path_field()), "/tmp/");  // nothing stored yet
  // Typed without the last slash: "/tmp" must be stored as "/tmp/", and the field must then show
  // the stored form.
  type(settings->get_KOT_backstore_path_field(), "/tmp");
  settings->KOT_take_backstore_path_from(settings->get_KOT_backstore_path_field());
  EXPECT_EQ(suite_string("KOT_document_backstore_directory"), "/tmp/");
  EXPECT_EQ(shown(settings->get_KOT_backstore_path_field()), "/tmp/");
  EXPECT_TRUE(ZQP_alert_history().empty());
}

TEST_F(Settings_Window, RefusedFoldersAreNamedAndNeverStored) {
  const std::string plain = root.file("plain.txt");
  // The stream is a temporary, so the file is written and closed by the end of this statement,
  // before any check looks at it.
  std::ofstream(plain) << "x";
  // The title depends on the check as well as on the path: the same plain file is named
  // differently by the resources check and the backstore check.
  struct Case {
    bool backstore;
    std::string path;
    const char *title;
  } cases[] = {{false, plain, "Nonexisting File"},
               {true, plain, "Incorrect File Type"},
               {true, root.file("missing"), "Nonexisting Directory"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    ZQP_alert_clear_history();
    // The answer has to be queued before the check runs, because the alert is shown inside that
    // call and nobody is there to press its button.
    ZQP_alert_queue_answer(1);
    ZQ_Ref<KOF_String> path(owned(c.path));
    const uint8_t accepted =
        c.backstore ? settings->KOT_validate_backstore_path(path.get()) : settings->KOT_validate_resources_path(path.get());
    EXPECT_FALSE(accepted);
    const auto history = ZQP_alert_history();
    // This must stop the test when it fails, since the lines below index the first entry.
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].alert.message_text, c.title);
    ASSERT_EQ(history[0].alert.buttons.size(), 1u);
    EXPECT_EQ(history[0].alert.buttons[0], "Do Not Accept Entry");
  }
  // From the field's action no alert is shown and nothing is stored.
  ZQP_alert_clear_history();
  type(settings->get_KOT_backstore_path_field(), plain);
  settings->KOT_take_backstore_path_from(settings->get_KOT_backstore_path_field());
  EXPECT_TRUE(ZQP_alert_history().empty());
  // SetUp removed this key, so an empty value means that the action stored nothing.
  EXPECT_EQ(suite_string("KOT_document_backstore_directory"), "");
  // A folder that is there is accepted.
  ZQ_Ref<KOF_String> folder(owned(root.path()));
  EXPECT_TRUE(settings->KOT_validate_backstore_path(folder.get()));
}

TEST(Settings_Document_Types, StoredValuesAndPopUpIndexes) {
  // Types 1 and 5 share index 2. The values 0 and 9 fall back to index 0, which is also the place
  // of type 8.
  const int32_t stored[] = {1, 2, 3, 4, 5, 6, 7, 8, 0, 9};
  const uint32_t index[] = {2, 5, 4, 3, 2, 6, 1, 0, 0, 0};
  for (size_t i = 0; i < sizeof(stored) / sizeof(stored[0]); ++i)
    EXPECT_EQ(KOT_document_type_pop_up_index(stored[i]), index[i]) << stored[i];
  // Types 2 to 8 come back unchanged, as 4 goes to index 3 and index 3 gives 4. Type 1 does not:
  // it shows at index 2, which is written as 5. Index 7, which no stored value above leads to,
  // also gives 5.
  const int32_t written[] = {8, 7, 5, 4, 3, 2, 6, 5};
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(KOT_document_type_for_pop_up_index(i), written[i]) << i;
}

}  // namespace settings_window_test
