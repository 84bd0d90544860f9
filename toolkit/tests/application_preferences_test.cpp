// The application's preferences: the edit object's defaults and their
// checks, the display and server hooks (also under their older names), the
// remembered login kept in the secret store, the server preferences file,
// the archive, and the companion's console messages.
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_preferences.h"
#include "platform/files/zqp_secret_store.h"
#include "platform/tests/support/zqp_test_http_server.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "foundation/collections/kof_object_array.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/documents/kot_inspector_controller.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kot_toolkit.h"
#include "toolkit/online/kot_application_companion.h"
#include "toolkit/online/kot_account_records.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "toolkit/online/kot_credentials.h"
#include "toolkit/online/kot_page_view_server_connection.h"
#include "toolkit/online/kot_server_preferences.h"
#include "toolkit/online/kot_server_transfer.h"
#include "toolkit/online/kot_server_preferences.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace application_preferences_test {

namespace fs = std::filesystem;

// Counts the server hooks, whichever name reached them.
class ZQT_Server_Preferences_Edit : public KOT_Application_Edit_Object {
  ZQ_DECLARE_CLASS(ZQT_Server_Preferences_Edit)

 public:
  // Each overridden hook adds its word and a comma, so one string shows both which hooks ran and
  // in what order. It only grows, which is why the tests clear it before each call they check.
  std::string log;
  void KOT_set_server_enabled(uint32_t type) override { log += "enabled " + std::to_string(type) + ","; }
  void KOT_apply_log_level() override { log += "log,"; }
  void KOT_apply_server_state() override { log += "state,"; }
  void KOT_apply_server_settings() override { log += "settings,"; }
};
ZQ_DEFINE_CLASS(ZQT_Server_Preferences_Edit, KOT_Application_Edit_Object, {}, {})

const char *const k_preference_keys[] = {
    "recent_documents_maximum", "interface_theme_type", "login_host_ip_type", "cloud_host_name_index",
    "custom_cloud_host_name",   "does_remember_login",  "login_user_name",    "login_user_password",
    "quorvel_welcome_version",
};

// One preferences object serves the whole process, so whatever a test stores here stays visible to
// the next test until clear() removes it.
KOF_Preferences *standard() { return KOF_Preferences::get_KOF_standard_preferences(); }

// Writes the preference directly, without an edit object, so a test can plant a value the edit
// object would not accept and then see what start() makes of it.
void set_integer(const char *key, int32_t value) {
  ZQ_Ref<KOF_String> name(owned(key));
  standard()->KOF_set_integer_for_key(value, name.get());
}

// A null object means that nothing is stored under the key. This tells a stored preference from a
// value that only the edit object holds.
bool has(const char *key) {
  ZQ_Ref<KOF_String> name(owned(key));
  return standard()->KOF_object_for_key(name.get()) != nullptr;
}

class Application_Preferences : public ::testing::Test {
 protected:
  // This folder belongs to a single test, unlike the folder of the defaults in SetUp, which is
  // made once and shared by all tests of the fixture.
  ZQ_Temporary_Folder root{"application_preferences"};
  ZQ_Ref<KOT_User_Facility> facility;

  void SetUp() override {
    // The standard defaults keep the folder of their first use; the
    // secret store follows the setting at every call.
    static const ZQ_Temporary_Folder *defaults = new ZQ_Temporary_Folder("application_preferences_defaults");
    ::setenv("XDG_CONFIG_HOME", defaults->path().c_str(), 1);
    // The environment variable has to be set before this point and before clear(), because the
    // first use of the standard preferences fixes their folder. In another order they could settle
    // in the real configuration folder of the user who runs the tests.
    KOT_start_toolkit(1, 0);
    clear();
    // The fixture's facility is of the local kind. Tests of the server-side behaviour build a
    // facility of the remote kind themselves and cannot use start(), which is tied to this one.
    facility = ZQ_Ref<KOT_User_Facility>((new KOT_User_Facility)->KOT_init_with_kind(KOT_FACILITY_LOCAL));
    auto *manager = (new KOT_Document_Manager)->KOT_init_with_user_facility(facility.get());
    facility->document_manager = manager;  // the facility owns it
  }
  // Clearing again afterwards keeps stored values from reaching tests outside this fixture, as the
  // preferences object outlives it.
  void TearDown() override { clear(); }
  // Removes only the keys listed in k_preference_keys, so a test that stores under a new key needs
  // that key added to the list, or its value leaks into later tests.
  void clear() {
    for (const char *key : k_preference_keys) {
      ZQ_Ref<KOF_String> name(owned(key));
      standard()->KOF_remove_object_for_key(name.get());
    }
    // The password has two possible homes. The loop removes it from the preferences, and this call
    // removes it from the secret store, which the preferences know nothing of.
    ZQP_secret_store_remove("login_user_password");
  }
  // A fresh companion of the facility, as at a start.
  ZQ_Ref<KOT_Application_Companion> start() {
    // The edit object takes its values from the preferences when a companion is started, so a test
    // plants its values first and calls start() second. The layers are made here because callers
    // go straight on to the edit part.
    ZQ_Ref<KOT_Application_Companion> companion(
        (new KOT_Application_Companion)->KOT_init_with_user_facility(facility.get()));
    companion->KOT_make_layers();
    return companion;
  }
};

// Covers both sides of each limit. A stored maximum of 21 or 0 gives 20 while 1 is kept, so a bad
// value is replaced by the default and not moved to the nearest limit: 0 would then have become 1.
// For the host type 3 is refused but 5 accepted, so the check cannot be a plain upper bound.
TEST_F(Application_Preferences, OutOfRangeDefaultsLeaveTheirDefaults) {
  struct Case {
    const char *key;
    int32_t stored;
    // Lambdas without captures convert to a plain function pointer, which lets one table drive
    // three different getters.
    uint32_t (*read)(KOT_Application_Edit_Object *);
    uint32_t expected;
  } cases[] = {
      {"recent_documents_maximum", 21, [](KOT_Application_Edit_Object *e) { return e->get_KOT_recent_documents_maximum(); }, 20},
      {"recent_documents_maximum", 0, [](KOT_Application_Edit_Object *e) { return e->get_KOT_recent_documents_maximum(); }, 20},
      {"recent_documents_maximum", 1, [](KOT_Application_Edit_Object *e) { return e->get_KOT_recent_documents_maximum(); }, 1},
      {"interface_theme_type", 5, [](KOT_Application_Edit_Object *e) { return e->get_KOT_interface_theme_type(); }, 2},
      {"interface_theme_type", 4, [](KOT_Application_Edit_Object *e) { return e->get_KOT_interface_theme_type(); }, 4},
      {"login_host_ip_type", 3, [](KOT_Application_Edit_Object *e) { return e->get_KOT_login_host_type(); }, 0},
      {"login_host_ip_type", 5, [](KOT_Application_Edit_Object *e) { return e->get_KOT_login_host_type(); }, 5},
  };
  for (const Case &c : cases) {
    // Several cases share a key, so the trace adds the stored number to tell which of them failed.
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
    set_integer(c.key, c.stored);
    ZQ_Ref<KOT_Application_Companion> companion = start();
    EXPECT_EQ(c.read(companion->get_KOT_edit_part()), c.expected);
    // Cleared after each case, so the next one starts with its own key as the only stored
    // preference.
    clear();
  }
}

// Two subjects share a companion here: first which calls write to the preferences, then which hook
// each selector name ends in.
TEST_F(Application_Preferences, DisplayPreferencesApplyWithoutStoringAndHooksAnswerBothNames) {
  ZQ_Ref<KOT_Application_Companion> companion = start();
  KOT_Application_Edit_Object *edit = companion->get_KOT_edit_part();
  edit->set_KOT_recent_documents_maximum(7);
  edit->KOT_apply_display_preferences();
  // The facility hands the manager back under a more general type. The cast holds because SetUp
  // put a KOT_Document_Manager there.
  auto *manager = static_cast<KOT_Document_Manager *>(facility->get_KOT_document_manager());
  // The 7 must reach the document manager even though nothing is stored, which shows that applying
  // and storing are separate effects.
  EXPECT_EQ(manager->get_KOTN_recent_document_limit(), 7);
  EXPECT_FALSE(has("recent_documents_maximum"));
  // Checked after the call because applying the display preferences must not leave storing
  // switched off. The step below depends on it: the same maximum, applied alone, has to be
  // written.
  EXPECT_EQ(edit->get_KOT_stores_changes(), 1);
  // Applied on its own, the maximum is stored.
  edit->KOT_apply_recent_documents_maximum();
  EXPECT_TRUE(has("recent_documents_maximum"));

  // A second edit object on the same companion, made only for its overridden hooks. The init
  // method returns a base type, and the cast is valid because the object was created as the
  // subclass on this very line.
  ZQ_Ref<ZQT_Server_Preferences_Edit> server(static_cast<ZQT_Server_Preferences_Edit *>(
      (new ZQT_Server_Preferences_Edit)->KOT_init_with_master(companion.get())));
  // Pairs selector names with the hooks they must end in. KOT_apply_log_level,
  // KOT_apply_server_log_type and KOT_apply_report_type all come down to the log hook, and
  // KOT_apply_server_preferences runs three hooks in the fixed order log, state, settings.
  const struct {
    const char *name;
    const char *log;
  } names[] = {{"KOT_apply_log_level", "log,"},          {"KOT_apply_server_log_type", "log,"},
               {"KOT_apply_server_settings", "settings,"}, {"KOT_apply_server_permissions", "settings,"},
               {"KOT_apply_report_type", "log,"},         {"KOT_apply_request_flags", "settings,"},
               {"KOT_apply_server_preferences", "log,state,settings,"}};
  for (const auto &n : names) {
    SCOPED_TRACE(n.name);
    server->log.clear();
    // The name is looked up at run time, so an older name that stops reaching its hook still
    // compiles and shows up only as a wrong log.
    server->KOF_perform_selector(KOF_selector_from_name(n.name));
    EXPECT_EQ(server->log, n.log);
  }
  // These names end in a colon because the selectors take an argument, so they need the call that
  // passes an argument array.
  for (const char *name : {"KOT_set_server_enabled:", "KOT_set_server_type:"}) {
    server->log.clear();
    uint32_t type = 3;
    // The array holds addresses, not values, so the variable must live until the call returns. In
    // the signature the result comes first: \"vI\" goes with no result and one uint32_t, and the
    // \"C\" used for the server preferences goes with a uint8_t result and no argument.
    void *args[] = {&type};
    ASSERT_TRUE(server->KOF_perform_selector_with_arguments(KOF_selector_from_name(name), "vI", args, nullptr)) << name;
    EXPECT_EQ(server->log, "enabled 3,");
  }
  server->log.clear();
  // Called as an ordinary method this time, it must run the same three hooks in the same order as
  // the KOT_apply_server_preferences selector.
  server->KOT_apply_application_preferences();
  EXPECT_EQ(server->log, "log,state,settings,");
}

// The first companion lives in a block of its own and is gone before the next start, so the name
// and password read later can only come from what was stored.
TEST_F(Application_Preferences, ARememberedPasswordLivesInTheSecretStoreOnly) {
  {
    ZQ_Ref<KOT_Application_Companion> companion = start();
    KOT_Application_Edit_Object *edit = companion->get_KOT_edit_part();
    edit->set_KOT_does_remember_login(1);
    ZQ_Ref<KOF_String> user(owned("ada")), password(owned("s3cret-Words"));
    edit->get_KOT_login_user_name()->KOF_copy_characters_length(user->characters, user->length);
    edit->get_KOT_login_password()->KOF_copy_characters_length(password->characters, password->length);
    // The encoded name and password are filled beside the plain ones, both with the same last
    // argument, before the store call runs.
    KOT_encode_login_name(edit->get_KOT_encoded_user_name(), user.get(), 2);
    KOT_encode_login_password(edit->get_KOT_encoded_password(), password.get(), 2);
    edit->KOT_store_remembered_login();
  }
  // The flag is planted directly, so the next start finds remembering switched on whatever the
  // store call above did about it.
  ZQ_Ref<KOF_String> remember(owned("does_remember_login"));
  standard()->KOF_set_bool_for_key(1, remember.get());
  standard()->KOF_synchronize();
  EXPECT_TRUE(has("login_user_name"));
  // The name may stay in the preferences, but the password must not appear there at all, not even
  // in encoded form.
  EXPECT_FALSE(has("login_user_password"));
  std::string kept;
  EXPECT_TRUE(ZQP_secret_store_get("login_user_password", &kept));
  // Only the presence of a secret is checked at this point. That it is the right one is shown by
  // the next start, which must give back the plain words.
  EXPECT_FALSE(kept.empty());
  // Masking with perms::all leaves the nine read, write and execute bits. Comparing for equality
  // then demands read and write for the owner and nothing for group or others, so a single extra
  // bit fails the test.
  EXPECT_EQ((fs::status(ZQP_secret_store_path()).permissions() & fs::perms::all),
            fs::perms::owner_read | fs::perms::owner_write);
  // The next start reads it back.
  ZQ_Ref<KOT_Application_Companion> next = start();
  EXPECT_EQ(KOF_text(next->get_KOT_edit_part()->get_KOT_login_user_name()), "ada");
  EXPECT_EQ(KOF_text(next->get_KOT_edit_part()->get_KOT_login_password()), "s3cret-Words");

  // A password an older version left in the defaults moves over.
  ZQP_secret_store_remove("login_user_password");
  ZQ_Ref<KOF_String> old_key(owned("login_user_password")), old_value(owned("older"));
  // The secret was removed just before, so the next start can find a password only here, under the
  // same key in the preferences.
  standard()->KOF_set_string_for_key(old_value.get(), old_key.get());
  ZQ_Ref<KOT_Application_Companion> migrated = start();
  // Moved, not copied: after the start the preference has to be gone and the secret store has to
  // hold the old text unchanged.
  EXPECT_FALSE(has("login_user_password"));
  EXPECT_TRUE(ZQP_secret_store_get("login_user_password", &kept));
  EXPECT_EQ(kept, "older");
}

TEST_F(Application_Preferences, TheServerPreferencesFolderAndFile) {
  // An uncreatable folder is named once.
  const std::string blocker = root.file("plain");
  // A plain file stands where a parent folder would be needed, so creating the folder fails even
  // for a user with full rights. The temporary stream closes at the end of the statement, so the
  // file is there before the call.
  std::ofstream(blocker) << "x";
  ZQ_Ref<KOF_String> bad(owned(blocker + "/Preferences"));
  const std::string printed =
      stderr_of([&] { EXPECT_FALSE(KOT_Application_Edit_Object::KOT_prepare_server_preferences_folder(bad.get())); });
  // The whole error output is compared, so a second copy of the message would fail the test as
  // well.
  EXPECT_EQ(printed, "App Edit: Error creating server directory: " + blocker + "/Preferences\n");

  // Neither of the two levels exists yet, so the call has to create the parent folder too.
  ZQ_Ref<KOF_String> good(owned(root.file("Server/Preferences")));
  // A static call that also sets the folder for later: the edit object below is never given a
  // path, yet it loads from and writes to this one.
  ASSERT_TRUE(KOT_Application_Edit_Object::KOT_prepare_server_preferences_folder(good.get()));
  ZQ_Ref<KOT_Application_Companion> companion = start();
  KOT_Application_Edit_Object *edit = companion->get_KOT_edit_part();
  // Without the file every switch is off.
  ZQ_Ref<KOT_Server_Preferences> none(edit->KOT_load_server_preferences());
  // A missing file still yields an object, not null, so callers can read the switches without a
  // check. The caller owns the returned object.
  EXPECT_EQ(none->server_type, 0u);
  EXPECT_EQ(none->graph_requests, 0);
  EXPECT_EQ(none->guest_requests, 0);
  // Written (also by its older name) and read back.
  ASSERT_TRUE(edit->KOT_write_server_preferences_file());
  EXPECT_TRUE(fs::exists(root.file("Server/Preferences/server.zqidefinition")));
  // Removed so that the second existence check proves a write through the older name and not the
  // file left by the first.
  fs::remove(root.file("Server/Preferences/server.zqidefinition"));
  // Two answers have to be told apart: the call's own result says that the selector was performed,
  // while this variable receives what the method returned. Starting at 0 keeps an untouched
  // variable from passing as success.
  uint8_t written = 0;
  ASSERT_TRUE(edit->KOF_perform_selector_with_arguments(KOF_selector_from_name("KOT_store_server_preferences"), "C",
                                                        nullptr, &written));
  EXPECT_TRUE(written);
  EXPECT_TRUE(fs::exists(root.file("Server/Preferences/server.zqidefinition")));
  ZQ_Ref<KOT_Server_Preferences> read(edit->KOT_load_server_preferences());
  EXPECT_EQ(read->server_type, 0u);
}

TEST_F(Application_Preferences, TheArchiveKeepsSevenValuesAndChecksTheHostIndex) {
  ZQ_Ref<KOT_Application_Companion> companion = start();
  KOT_Application_Edit_Object *edit = companion->get_KOT_edit_part();
  edit->set_KOT_recent_documents_maximum(9);
  edit->set_KOT_interface_theme_type(3);
  // Assigned to the field, not through a setter, to get a bad index into the archive. The check
  // under test is the one made on reading.
  edit->cloud_host_name_index = 5;  // no custom host: out of range
  // The same options go to the writing and the reading coder, so both sides agree on the format.
  KOT_Encoding_Options_Record options = KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION);
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_with_capacity(64));
  KOT_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(edit, text.get(), nullptr, options);
  ZQ_Ref<KOT_Application_Companion> other = start();
  ZQ_Ref<KOT_Dictionary_Coder> coder(new_root_coder<KOT_Binary_Dictionary_Coder>(options));
  KOT_Application_Edit_Object *target = other->get_KOT_edit_part();
  // Decoding returns the target itself, and the reference below releases it at the end of the
  // test. Without this extra retain the companion's edit object would lose a reference that is not
  // ours to give up.
  target->KOF_retain();
  ZQ_Ref<ZQ_Root> read(coder->KOT_decode_root_object_from_string(target, text.get()));
  ASSERT_EQ(read.get(), target);
  EXPECT_EQ(target->get_KOT_recent_documents_maximum(), 9u);
  EXPECT_EQ(target->get_KOT_interface_theme_type(), 3u);
  // The stored 5 falls back to 0 on reading, and the host name follows it to the built-in one, so
  // index and name stay in step.
  EXPECT_EQ(target->get_KOT_cloud_host_name_index(), 0u);
  EXPECT_EQ(KOF_text(target->get_KOT_server_host_name()),
            KOF_text(KOT_Application_Edit_Object::KOT_builtin_cloud_host_name()));
}

// Follows a plain and a wide message through the same companion and compares what each leaves on
// stderr, in the log and on the inspector page.
TEST_F(Application_Preferences, TheCompanionReportsToTheConsoleAndTheConsolePage) {
  ZQ_Ref<KOT_Application_Companion> companion = start();
  KOT_Application_Edit_Object *edit = companion->get_KOT_edit_part();
  ZQ_Ref<KOF_String> message(owned("abc"));
  const std::string printed = stderr_of([&] { companion->KOT_report_message_at_view(message.get(), nullptr); });
  // An exact match, so the companion adds no line end of its own to the message.
  EXPECT_EQ(printed, "abc");
  EXPECT_EQ(edit->get_KOT_last_message()->KOF_utf8_value(), "abc");
  EXPECT_EQ(edit->get_KOT_message_log()->KOF_utf8_value(), "abc");
  EXPECT_EQ(edit->get_KOT_inspector_page(), KOT_APPLICATION_PAGE_CONSOLE);
  // Wide messages go to the console text only.
  edit->set_KOT_inspector_page(0);
  ZQ_Ref<KOF_Widestring> wide(static_cast<KOF_Widestring *>((new KOF_Widestring)->KOF_init()));
  wide->KOF_set_from_utf8("def");
  EXPECT_EQ(stderr_of([&] { companion->KOT_report_string_at_view(wide.get(), nullptr); }), "");
  // The log grows without a separator: \"abc\" followed by \"def\" reads \"abcdef\".
  EXPECT_EQ(edit->get_KOT_message_log()->KOF_utf8_value(), "abcdef");
  // The page was set to 0 before the wide message, so this value proves that the wide report turns
  // to the console page by itself.
  EXPECT_EQ(edit->get_KOT_inspector_page(), KOT_APPLICATION_PAGE_CONSOLE);
  // The welcome version: stored once, then current without comparing.
  EXPECT_FALSE(edit->KOT_is_welcome_version_current());
  // SetUp removed quorvel_welcome_version, so a version stored by an earlier test cannot have made
  // the check before this line true.
  edit->KOT_store_welcome_version();
  EXPECT_TRUE(edit->KOT_is_welcome_version_current());
  EXPECT_EQ(KOF_text(edit->get_KOT_welcome_version()), "12.16.8");
}

TEST_F(Application_Preferences, AMessageAtAPlaceLoadsTheConsoleInspectorAndShowsOnlyWhatMayBeInspected) {
  ZQ_Ref<KOF_String> bundles(owned(ZQ_TEST_DATA_DIR "/../../resources/Bundles"));
  // The directory is a static setting of the loader and not part of the companion, so it is given
  // before the report that needs the bundle.
  KOT_Bundle_Loader::KOT_set_frameworks_directory(bundles.get());
  ZQ_Ref<KOT_Application_Companion> companion = start();
  // With inspecting switched off, the report must still load the inspector but may not place it at
  // the view.
  companion->get_KOT_edit_part()->set_KOT_is_inspectable(0);
  ZQ_Ref<KOF_String> message(owned("look here"));
  ZQ_Ref<KOI_View> place(static_cast<KOI_View *>((new KOI_View)->KOF_init()));
  // The captured output is dropped, as only the objects left behind matter here.
  stderr_of([&] { companion->KOT_report_message_at_view(message.get(), place.get()); });
  KOF_Object_Array *pool = facility->inspector_controllers;
  ASSERT_NE(pool, nullptr);
  ASSERT_EQ(pool->length, 1u);
  // The pool holds general objects, so the cast is checked at run time and gives null if something
  // other than an inspector was loaded.
  auto *inspector = dynamic_cast<KOT_Inspector_Controller *>(pool->elements[0]);
  ASSERT_NE(inspector, nullptr);
  EXPECT_EQ(inspector->get_KOT_inspector_kind(), uint32_t(KOT_INSPECTOR_POPOVER));
  EXPECT_EQ(inspector->get_KOT_editor_view_placement(), nullptr);  // not shown
  // The message is recorded even though the inspector was not shown.
  EXPECT_EQ(companion->get_KOT_edit_part()->get_KOT_last_message()->KOF_utf8_value(), "look here");
  // Set back because the setting would otherwise carry over into later tests of the process.
  KOT_Bundle_Loader::KOT_set_frameworks_directory(nullptr);
}

// ---- Login and account requests, against a server of the test ----

void set_text(KOF_String *target, const std::string &text) {
  // Empties the string and refills it in place, since the edit object keeps its own string objects
  // and the getters hand out those very objects. The terminator is added last, for readers that
  // take the characters as a C string.
  target->set_KOF_length(0);
  target->KOF_append_characters_length(text.data(), static_cast<uint32_t>(text.size()));
  target->KOF_null_terminate();
}

// Points the login at the test's server, as ada with her password.
void point_at(KOT_Application_Edit_Object *edit, ZQP_Test_Http_Server &server) {
  // Set on the field itself, so nothing else runs before the host name, user and password are in
  // place. The port comes from the running server, so it has to be part of the host name.
  edit->login_host_type = KOT_LOGIN_HOST_HTTP;
  set_text(edit->get_KOT_server_host_name(), "127.0.0.1:" + std::to_string(server.port()));
  set_text(edit->get_KOT_login_user_name(), "ada");
  set_text(edit->get_KOT_login_password(), "s3cret-Words");
}

// The number of requests is part of what is tested. The two logins answered with \"Two Factor\"
// send one request each, and the login answered with \"Pass\" sends two, which makes four.
TEST_F(Application_Preferences, LoginRepliesGiveTheTokenOrTheirStatus) {
  ZQP_Test_Http_Server server;
  ZQ_Ref<KOT_Application_Companion> companion = start();
  KOT_Application_Edit_Object *edit = companion->get_KOT_edit_part();
  point_at(edit, server);

  // A second factor is asked for: logged out, no token; the code typed
  // next goes with the next login and is emptied.
  server.reply_with("Two Factor");
  edit->KOT_login();
  EXPECT_EQ(edit->get_KOT_login_status(), 9u);
  EXPECT_FALSE(edit->get_KOT_is_logged_in());
  EXPECT_EQ(KOF_text(edit->get_KOT_login_token()), "");
  set_text(edit->get_KOT_login_code(), "424242");
  // The server goes on giving its last reply until it is told otherwise, so this login is answered
  // with \"Two Factor\" as well. The code is still used up and must be empty afterwards.
  edit->KOT_login();
  EXPECT_EQ(KOF_text(edit->get_KOT_login_code()), "");
  // Two logins, two requests: without a token there is nothing to validate, so no check follows
  // either of them.
  ASSERT_EQ(server.requests().size(), 2u);
  EXPECT_NE(server.requests()[1].find("424242"), std::string::npos);
  EXPECT_EQ(server.requests()[0].find("s3cret-Words"), std::string::npos);  // sent scrambled only

  // "Pass" is no login reply word: it is the token, and the check passes.
  server.reply_with("Pass");
  // One reply answers both requests of this login. The first time \"Pass\" is taken as the token,
  // the second time as the word for a passed check.
  edit->KOT_login();
  EXPECT_EQ(edit->get_KOT_login_status(), 0u);
  EXPECT_TRUE(edit->get_KOT_is_logged_in());
  EXPECT_EQ(KOF_text(edit->get_KOT_login_token()), "Pass");
  // Still 1 after three calls, so the two attempts that stopped at the second factor were not
  // counted.
  EXPECT_EQ(edit->get_KOT_login_count(), 1u);
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_NE(requests[2].find("login"), std::string::npos);
  EXPECT_NE(requests[3].find("validate"), std::string::npos);

  // A document's transfer bound through the companion takes this login.
  ZQ_Ref<KOT_Server_Transfer> transfer(static_cast<KOT_Server_Transfer *>((new KOT_Server_Transfer)->KOF_init()));
  ZQ_Ref<KOT_Page_View_Server_Connection> bound(
      static_cast<KOT_Page_View_Server_Connection *>((new KOT_Page_View_Server_Connection)->KOF_init()));
  transfer->KOT_bind_connection_mode_user_facility(bound.get(), KOT_SERVICE_REMOTE, companion.get());
  // The token comes from the edit part of the companion given as the third argument; the transfer
  // itself never logged in.
  EXPECT_EQ(KOF_text(transfer->get_KOT_token()), "Pass");
  transfer->KOT_unbind_connection();
  // So does one bound through the user facility that holds the companion,
  // as a document binds its own transfer.
  companion->KOF_retain();
  // From here on the third argument is the facility, so the transfer can find the login only
  // through this link. The reference taken just before is for the facility to hold.
  facility->set_KOT_application_companion(companion.get());
  ZQ_Ref<KOT_Server_Transfer> documents(static_cast<KOT_Server_Transfer *>((new KOT_Server_Transfer)->KOF_init()));
  ZQ_Ref<KOT_Page_View_Server_Connection> own(
      static_cast<KOT_Page_View_Server_Connection *>((new KOT_Page_View_Server_Connection)->KOF_init()));
  documents->KOT_bind_connection_mode_user_facility(own.get(), KOT_SERVICE_REMOTE, facility.get());
  EXPECT_EQ(KOF_text(documents->get_KOT_token()), "Pass");
  EXPECT_EQ(KOF_text(own->get_KOT_token()), "Pass");
  EXPECT_EQ(own->get_KOT_connection_type(), edit->get_KOT_connection_type());
  documents->KOT_unbind_connection();
  // The link is undone before the test's own references end.
  facility->set_KOT_application_companion(nullptr);

  // A support mail's reply words.
  ZQ_Ref<KOT_Mail_Message> mail(static_cast<KOT_Mail_Message *>((new KOT_Mail_Message)->KOF_init()));
  // \"Email Exists\" has a code of its own, while a word that is not known gives 1.
  for (const auto &[reply, result] : {std::pair<const char *, uint32_t>{"Email Exists", 102}, {"Unknown", 1}}) {
    server.reply_with(reply);
    EXPECT_EQ(edit->KOT_send_account_mail(mail.get()), result) << reply;
  }
  // A failed check logs out with status 3.
  server.reply_with("Fail");
  EXPECT_FALSE(edit->KOT_validate_login());
  EXPECT_EQ(edit->get_KOT_login_status(), 3u);
  EXPECT_FALSE(edit->get_KOT_is_logged_in());
}

// Turns a record into the body of a server reply, with the definition options that the edit object
// must be able to read back.
std::string encoded_record(ZQ_Root *record) {
  ZQ_Ref<KOF_String> text(owned(""));
  KOT_Binary_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(
      record, text.get(), nullptr, KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION));
  // The length is passed explicitly because a binary archive may contain zero bytes, and a string
  // built from the pointer alone would stop at the first.
  return std::string(text->characters, text->length);
}

TEST_F(Application_Preferences, TheAccountFeaturesAndRegistrationAreAskedForOncePerLogin) {
  ZQP_Test_Http_Server server;
  ZQ_Ref<KOT_Application_Companion> companion = start();
  KOT_Application_Edit_Object *edit = companion->get_KOT_edit_part();
  point_at(edit, server);
  EXPECT_EQ(edit->get_KOT_account_features(), nullptr) << "logged out: nothing is asked";
  EXPECT_TRUE(server.requests().empty());
  server.reply_with("Pass");
  edit->KOT_login();
  ASSERT_TRUE(edit->get_KOT_is_logged_in());
  // The login makes requests of its own, so later counts are taken relative to this one.
  const size_t after_login = server.requests().size();

  ZQ_Ref<KOT_Account_Features> features(static_cast<KOT_Account_Features *>((new KOT_Account_Features)->KOF_init()));
  // A recognisable value that has to survive encoding, the reply and decoding.
  features->set_KOT_size_limit(77);
  server.reply_with(encoded_record(features.get()));
  auto *got = dynamic_cast<KOT_Account_Features *>(edit->get_KOT_account_features());
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->get_KOT_size_limit(), 77u);
  // The same pointer, not just an equal record: the second call returns the kept object, and the
  // request count rises by one only.
  EXPECT_EQ(edit->get_KOT_account_features(), got);
  ASSERT_EQ(server.requests().size(), after_login + 1) << "kept for the login";
  EXPECT_NE(server.requests().back().find("features"), std::string::npos);

  // A reply word is no record: nil, and not asked again in this login.
  server.reply_with("Fail");
  EXPECT_EQ(edit->get_KOT_registration(), nullptr);
  // Called twice on purpose. The total of after_login + 2 is one request for the features and one
  // for the registration, so a failed answer is remembered just like a good one.
  EXPECT_EQ(edit->get_KOT_registration(), nullptr);
  ASSERT_EQ(server.requests().size(), after_login + 2);
  EXPECT_NE(server.requests().back().find("register"), std::string::npos);

  // The next login asks again.
  server.reply_with("Pass");
  edit->KOT_login();
  ZQ_Ref<KOT_Login_Registration> holder(
      static_cast<KOT_Login_Registration *>((new KOT_Login_Registration)->KOF_init()));
  set_text(holder->get_KOT_email_address(), "ada@example.org");
  server.reply_with(encoded_record(holder.get()));
  auto *registration = dynamic_cast<KOT_Login_Registration *>(edit->get_KOT_registration());
  ASSERT_NE(registration, nullptr);
  // The registration answered with null before this login, so a filled record shows that a new
  // login drops remembered failures too.
  EXPECT_EQ(KOF_text(registration->get_KOT_email_address()), "ada@example.org");
}

TEST_F(Application_Preferences, ResolvingTheServerNeedsNoNetworkForTheUsersOwnServer) {
  ZQ_Ref<KOT_Application_Companion> companion = start();
  KOT_Application_Edit_Object *edit = companion->get_KOT_edit_part();
  set_text(edit->get_KOT_server_address(), "10.0.0.9");
  // On the local facility the call declines and leaves both the host type and the typed address as
  // they were.
  EXPECT_FALSE(edit->KOT_resolve_server_host(3));
  EXPECT_EQ(edit->get_KOT_login_host_type(), 0u);
  EXPECT_EQ(KOF_text(edit->get_KOT_server_address()), "10.0.0.9");

  // Built step by step because start() always uses the fixture's local facility.
  ZQ_Ref<KOT_User_Facility> remote((new KOT_User_Facility)->KOT_init_with_kind(KOT_FACILITY_REMOTE));
  ZQ_Ref<KOT_Application_Companion> server_side(
      (new KOT_Application_Companion)->KOT_init_with_user_facility(remote.get()));
  server_side->KOT_make_layers();
  KOT_Application_Edit_Object *remote_edit = server_side->get_KOT_edit_part();
  EXPECT_EQ(remote_edit->get_KOT_inspector_page(), KOT_APPLICATION_PAGE_LOGIN);
  // IPv6 is asked for, yet the server side settles on IPv4 and the loopback address, so the
  // requested type does not decide the result here.
  EXPECT_TRUE(remote_edit->KOT_resolve_server_host(KOT_LOGIN_HOST_IPV6));
  EXPECT_EQ(remote_edit->get_KOT_login_host_type(), KOT_LOGIN_HOST_IPV4);
  EXPECT_EQ(KOF_text(remote_edit->get_KOT_server_address()), "127.0.0.1");
}

// "Logout" of a browser user: a server-side facility whose user is logged
// in asks its front end to end the session, from Command-L too; a guest
// or a desktop user gets no such request.
TEST_F(Application_Preferences, CommandLOfALoggedInBrowserUserAsksTheFrontEndToLogOut) {
  ZQ_Ref<KOT_User_Facility> remote((new KOT_User_Facility)->KOT_init_with_kind(KOT_FACILITY_REMOTE));
  ZQ_Ref<KOT_Application_Companion> server_side(
      (new KOT_Application_Companion)->KOT_init_with_user_facility(remote.get()));
  server_side->KOT_make_layers();
  KOT_Application_Edit_Object *guest = server_side->get_KOT_edit_part();
  // Being on the server side is not enough: without a login the request is refused and no action
  // is left pending.
  EXPECT_FALSE(guest->KOT_request_front_end_logout());
  EXPECT_EQ(remote->get_KOT_pending_front_end_action(), KOT_FRONT_END_NONE);
  // The flag is set directly, which stands in for a login without any server.
  guest->is_logged_in = 1;
  EXPECT_TRUE(guest->KOT_request_front_end_logout());
  EXPECT_EQ(remote->get_KOT_pending_front_end_action(), KOT_FRONT_END_LOGOUT);
  // Reset so that the logout found pending further down can only come from the key.
  remote->set_KOT_pending_front_end_action(KOT_FRONT_END_NONE);
  ZQ_Ref<KOT_Event_Record> key((new KOT_Event_Record)->KOF_init());
  ZQ_Ref<KOF_Widestring> l((new KOF_Widestring)->KOF_init_from_utf8("l"));
  key->set_KOT_characters(l.get());
  // The record carries nothing but the character \"l\". A match shows in three places: the return
  // value, the record's handled mark and the pending action.
  EXPECT_TRUE(guest->KOT_window_perform_key_equivalent_using_record(key.get()));
  EXPECT_EQ(key->is_handled, 1u);
  EXPECT_EQ(remote->get_KOT_pending_front_end_action(), KOT_FRONT_END_LOGOUT);
  guest->is_logged_in = 0;

  ZQ_Ref<KOT_Application_Companion> desktop = start();
  KOT_Application_Edit_Object *local = desktop->get_KOT_edit_part();
  local->is_logged_in = 1;
  // Logged in, but on a local facility, so the request is refused: both conditions must hold at
  // once.
  EXPECT_FALSE(local->KOT_request_front_end_logout());
  EXPECT_EQ(facility->get_KOT_pending_front_end_action(), KOT_FRONT_END_NONE);
  local->is_logged_in = 0;
}

// Needs no fixture, as both functions are static and work on the reply text alone. The same word
// can mean different codes: \"Email Exists\" is 102 for a mail but 101 for a login. \"Expired\"
// and \"Too Many Attempts\" have login codes of their own and give the general 1 for a mail.
// \"Pass\" is the only row with 0 for both.
TEST(Application_Replies, ReplyWordsAndTheirCodes) {
  const struct {
    const char *reply;
    uint32_t mail, login;
  } cases[] = {{"Email Created", 101, 100}, {"Email Exists", 102, 101}, {"Email Fail", 2, 103},
               {"Email Invalid", 3, 102},   {"Fail", 1, 8},            {"Pass", 0, 0},
               {"Too Many Attempts", 1, 4}, {"Expired", 1, 6},         {"", 1, 1}};
  for (const auto &c : cases) {
    ZQ_Ref<KOF_String> reply(owned(c.reply));
    EXPECT_EQ(KOT_Application_Edit_Object::KOT_mail_result_of_reply(reply.get()), c.mail) << c.reply;
    EXPECT_EQ(KOT_Application_Edit_Object::KOT_login_status_of_reply(reply.get()), c.login) << c.reply;
  }
}

}  // namespace application_preferences_test
