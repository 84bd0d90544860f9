/*
 * Holds six settings, loads and saves them, and pushes them to the parts of the program that act
 * on them. KOF_init lays down built-in values, overrides them from the user defaults and then
 * decodes the archive file into the facility's document manager; EX_save_preferences writes both
 * stores back. One key table, indexed by EX_General_Preference_Key, serves the user defaults and
 * the keyed coder alike. Loading or decoding changes only the fields, so a new value reaches the
 * speech synthesizer and the server manager when one of the apply methods is called.
 */
#include "app/ex_general_preferences.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/ex_server_manager.h"
#include "tasks/windows/ex_tasks_ui.h"
#include "app/ex_folder_resolver.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/files/kof_file.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/files/kof_preferences.h"
#include "platform/log/zqp_system_log.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_coder_files.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_once.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_web_view.h"

ZQ_DEFINE_CLASS(EX_General_Preferences, ZQ_Root, {}, {})

namespace {
KOT_Once general_preferences_once("EX_General_Preferences");
// Null until general_preferences_build_keys has run, so code here reaches it through
// general_preferences_key or after calling the builder.
KOF_String_List *general_preferences_keys = nullptr;

// The archive under the run root.
constexpr const char *k_general_preferences_archive = "/Library/ZQI/QuorvelBuilder/EX_Document_Manager";
// Used both as the starting value in KOF_init and as the encoder's default for the same key, so
// the two cannot drift apart.
constexpr uint32_t k_general_preferences_default_recent = 20;

void general_preferences_build_keys() {
  KOT_run_once(general_preferences_once, [] {
    // The order must follow EX_General_Preference_Key, since a key is looked up by its enum value;
    // a swapped pair would store one setting under another's name. The records are static and so
    // outlast the lambda.
    static const KOF_C_String names[EX_PREFERENCE_KEY_COUNT] = {
        KOF_note("EX_recent_documents_maximum"), KOF_note("EX_does_use_cursor_information"),
        KOF_note("EX_does_use_audio_commands"),  KOF_note("EX_is_programmer"),
        KOF_note("EX_server_type"),              KOF_note("EX_server_log_type"),
    };
    general_preferences_keys = KOF_string_list_from_records(names, EX_PREFERENCE_KEY_COUNT);
  });
}

// The string belongs to the table, so callers must not release it. The key must be below
// EX_PREFERENCE_KEY_COUNT, as the index is not checked.
KOF_String *general_preferences_key(EX_General_Preference_Key key) {
  general_preferences_build_keys();
  return general_preferences_keys->elements[key];
}

// Uses the facility's own document options when it has an options object of the expected type; a
// null facility, null options or another type gets the general document options. The record is
// returned by value.
KOT_Encoding_Options_Record general_preferences_options(KOT_User_Facility *facility) {
  if (facility)
    if (auto *options = dynamic_cast<KOT_Encoding_Options *>(facility->get_KOT_encoding_options()))
      return *options->get_KOT_document_options();
  return KOT_encoding_options_record_for(KOT_ENCODING_DOCUMENT);
}

// Makes a fresh coder for each use. Saving and loading both come through here, so the archive is
// written and read with options chosen by the same rule.
ZQ_Ref<KOT_Dictionary_Coder> general_preferences_coder(KOT_User_Facility *facility) {
  return ZQ_Ref<KOT_Dictionary_Coder>((new KOT_Binary_Dictionary_Coder)
                                          ->KOT_init_with_level_document_owner_options(
                                              0, nullptr, nullptr, general_preferences_options(facility)));
}

std::string general_preferences_describe(ZQ_Root *object) {
  if (!object) return "(nil)";
  // 32 characters leave room to spare: a 64-bit address printed as "0x" and 16 digits takes 18 and
  // the closing null.
  char address[32];
  std::snprintf(address, sizeof address, "%p", static_cast<void *>(object));
  return std::string(object->get_KOF_class()->name) + " " + address;
}
}  // namespace

KOF_String_List *EX_General_Preferences::get_KOF_key_table() {
  general_preferences_build_keys();
  return general_preferences_keys;
}

EX_General_Preferences *EX_General_Preferences::KOF_init() {
  ZQ_Root::KOF_init();
  general_preferences_build_keys();
  EX_controller = nullptr;
  // The built-in values must be in place before read_saved_values, which keeps the current value
  // of a setting that has no usable saved text.
  EX_recent_documents_maximum = k_general_preferences_default_recent;
  EX_does_use_cursor_information = 1;
  EX_does_use_audio_commands = 1;
  EX_is_programmer = 0;
  EX_server_type = 0;
  EX_server_log_type = 0;
  // The facility is borrowed from its shared instance; the destructor does not release it.
  EX_user_facilities = KOT_User_Facility::KOT_shared_user_facility_of_kind(KOT_FACILITY_LOCAL);
  ZQ_RELEASE(EX_file_manager);
  EX_file_manager = (new KOF_File)->KOF_init();
  // With a run root of "/data/Quorvel" the archive is
  // "/data/Quorvel/Library/ZQI/QuorvelBuilder/EX_Document_Manager". The path is fixed here, so a
  // run root set later does not move it.
  ZQ_Ref<KOF_String> path(EX_new_path_under(EX_run_root(), k_general_preferences_archive));
  EX_file_manager->set_KOF_path(path.get());
  read_saved_values();
  decode_archive();
  ZQ_RELEASE(chart_tasks_ui);
  return this;
}

EX_General_Preferences::~EX_General_Preferences() {
  ZQ_RELEASE(chart_tasks_ui);
  ZQ_RELEASE(EX_file_manager);
}

EX_General_Preferences *EX_General_Preferences::EX_shared_preferences() {
  // Nothing reached from KOF_init may call this function, because the static is still being
  // initialised at that point.
  static EX_General_Preferences *const shared = (new EX_General_Preferences)->KOF_init();
  return shared;
}

void EX_General_Preferences::decode_archive() {
  // Refreshed first so that existence and size are those of the file now. A missing or empty
  // archive leaves the document manager as it is.
  EX_file_manager->KOF_refresh_attributes();
  if (!EX_file_manager->get_KOF_exists() || EX_file_manager->get_KOF_size() == 0) return;
  ZQ_Root *manager = EX_user_facilities ? EX_user_facilities->get_KOT_document_manager() : nullptr;
  // Without an installed manager there is nothing to decode into, and the archive stays unread.
  if (!manager) return;
  ZQ_Ref<KOT_Dictionary_Coder> coder = general_preferences_coder(EX_user_facilities);
  manager->KOF_retain();  // the decode takes this reference
  ZQ_Ref<ZQ_Root> decoded(coder->KOT_decode_root_object_from_file(manager, EX_file_manager));
  // Decoding is expected to fill the existing manager and hand the same object back. Any other
  // result, null included, is reported and logged but not installed; it is released when this
  // function ends.
  if (decoded.get() == manager) return;
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      ZQ_SEL("KOF_init"), this, KOF_note("Normal Document Manager instance changed.\n"));
  ZQP_system_log(("Old Document Manager " + general_preferences_describe(decoded.get())).c_str());
  ZQP_system_log(("New Document Manager " + general_preferences_describe(manager)).c_str());
}

void EX_General_Preferences::read_saved_values() {
  ZQ_Autorelease_Scope scope;
  KOF_Preferences *defaults = KOF_Preferences::get_KOF_standard_preferences();
  auto saved = [defaults](EX_General_Preference_Key key) -> KOF_String * {
    return defaults->KOF_string_for_key(general_preferences_key(key));
  };
  // Accepts a decimal number that fills the whole text and fits 32 bits; otherwise the current
  // value stays. "35" gives 35, while "35x" stops at the x and is ignored, and with a 64-bit
  // unsigned long "4294967296" is over the limit and ignored too.
  auto number = [&](EX_General_Preference_Key key, uint32_t current) -> uint32_t {
    KOF_String *text = saved(key);
    if (!text || text->length == 0) return current;
    const std::string digits = KOF_text(text);
    char *end = nullptr;
    const unsigned long value = std::strtoul(digits.c_str(), &end, 10);
    return end && *end == '\0' && value <= 0xFFFFFFFFul ? uint32_t(value) : current;
  };
  EX_recent_documents_maximum = number(EX_PREFERENCE_RECENT_DOCUMENTS_MAXIMUM, EX_recent_documents_maximum);
  // The three switches are reduced to 0 or 1, so a saved "5" counts as on.
  EX_does_use_cursor_information = number(EX_PREFERENCE_DOES_USE_CURSOR_INFORMATION, EX_does_use_cursor_information) ? 1 : 0;
  EX_does_use_audio_commands = number(EX_PREFERENCE_DOES_USE_AUDIO_COMMANDS, EX_does_use_audio_commands) ? 1 : 0;
  EX_is_programmer = number(EX_PREFERENCE_IS_PROGRAMMER, EX_is_programmer) ? 1 : 0;
  EX_server_type = number(EX_PREFERENCE_SERVER_TYPE, EX_server_type);
  EX_server_log_type = number(EX_PREFERENCE_SERVER_LOG_TYPE, EX_server_log_type);
}

void EX_General_Preferences::write_saved_values() {
  KOF_Preferences *defaults = KOF_Preferences::get_KOF_standard_preferences();
  // Listed in the order of EX_General_Preference_Key, because the loop uses the index as the key.
  // A new setting needs its place here, in the key table and in read_saved_values.
  const uint32_t values[EX_PREFERENCE_KEY_COUNT] = {EX_recent_documents_maximum, EX_does_use_cursor_information,
                                                    EX_does_use_audio_commands,  EX_is_programmer,
                                                    EX_server_type,              EX_server_log_type};
  for (uint32_t i = 0; i < EX_PREFERENCE_KEY_COUNT; ++i) {
    // Decimal text is the form that read_saved_values parses back.
    ZQ_Ref<KOF_String> text(KOF_new_string(std::to_string(values[i])));
    defaults->KOF_set_string_for_key(text.get(), general_preferences_key(EX_General_Preference_Key(i)));
  }
  defaults->KOF_synchronize();
}

void EX_General_Preferences::EX_save_preferences() {
  // The user defaults are written first, so the settings are kept even when there is no manager or
  // the archive cannot be written.
  write_saved_values();
  ZQ_Root *manager = EX_user_facilities ? EX_user_facilities->get_KOT_document_manager() : nullptr;
  if (!manager) return;  // nothing to archive before the launch installs a manager
  ZQ_Ref<KOT_Dictionary_Coder> coder = general_preferences_coder(EX_user_facilities);
  coder->KOT_encode_root_object(manager);
  EX_file_manager->KOF_refresh_attributes();
  // The folders are made only when the file is not there yet; an existing file shows that they
  // exist.
  if (!EX_file_manager->get_KOF_exists()) EX_file_manager->KOF_create_directory_path();
  // The string is obtained from the coder and not retained here, so the coder must stay alive
  // until the write is done.
  KOF_String *encoding = coder->get_KOT_encoding();
  // An empty encoding is not written, which leaves any earlier archive in place. The failure is
  // only printed; the caller gets no result.
  if (!encoding || encoding->length == 0 || !EX_file_manager->KOF_write_contents_from_string(encoding))
    KOF_console_printf("Cannot write encoding string to file:%s\n", KOF_text(EX_file_manager->get_KOF_path()).c_str());
}

void EX_General_Preferences::EX_apply_general_preferences() {
  KOT_Speech_Synthesizer::get_KOT_shared_instance()->set_KOT_does_speak(EX_does_use_audio_commands ? 1 : 0);
}

void EX_General_Preferences::EX_apply_server_preference() {
  EX_Server_Manager *manager = EX_Server_Manager::EX_shared();
  if (!manager) return;
  // The log type goes in before the server type, so it is already set when
  // EX_update_for_server_type acts.
  manager->set_EX_log_type(EX_server_log_type);
  manager->EX_update_for_server_type(EX_server_type);
}

void EX_General_Preferences::EX_apply_preferences() {
  EX_apply_general_preferences();
  EX_apply_server_preference();
}

// Makes the window object at the first request and keeps it; the preferences own it and callers
// borrow it. A failed attempt is not remembered, so the next call tries again.
EX_Chart_Tasks_UI *EX_General_Preferences::EX_chart_tasks_ui() {
  if (chart_tasks_ui) return chart_tasks_ui;
  // The object is made from a class chosen at run time, hence the cast that checks it really is an
  // EX_Chart_Tasks_UI before it is kept.
  ZQ_Class *cls = EX_Chart_Tasks_UI::EX_window_class();
  if (!cls) return nullptr;
  auto *made = dynamic_cast<EX_Chart_Tasks_UI *>(cls->KOF_alloc());
  if (!made) return nullptr;
  made->KOF_init();
  chart_tasks_ui = made;
  return chart_tasks_ui;
}

void EX_General_Preferences::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  // The defaults given to the coder (20, 1, 1, 0, 0, 0) are the starting values of KOF_init;
  // change them together.
  coder->KOF_encode_unsigned_for_key_default(EX_recent_documents_maximum,
                                             general_preferences_key(EX_PREFERENCE_RECENT_DOCUMENTS_MAXIMUM),
                                             k_general_preferences_default_recent);
  coder->KOF_encode_bool_for_key_default(EX_does_use_cursor_information,
                                         general_preferences_key(EX_PREFERENCE_DOES_USE_CURSOR_INFORMATION), 1);
  coder->KOF_encode_bool_for_key_default(EX_does_use_audio_commands,
                                         general_preferences_key(EX_PREFERENCE_DOES_USE_AUDIO_COMMANDS), 1);
  coder->KOF_encode_bool_for_key_default(EX_is_programmer, general_preferences_key(EX_PREFERENCE_IS_PROGRAMMER), 0);
  coder->KOF_encode_unsigned_for_key_default(EX_server_type, general_preferences_key(EX_PREFERENCE_SERVER_TYPE), 0);
  coder->KOF_encode_unsigned_for_key_default(EX_server_log_type, general_preferences_key(EX_PREFERENCE_SERVER_LOG_TYPE),
                                             0);
}

void EX_General_Preferences::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  uint32_t status = 0;
  // Each call is handed the field's present value, so the object should have been through KOF_init
  // first. The status is passed because the call takes one and is not looked at afterwards.
  EX_recent_documents_maximum = coder->KOF_decode_unsigned_for_key_status(
      EX_recent_documents_maximum, general_preferences_key(EX_PREFERENCE_RECENT_DOCUMENTS_MAXIMUM), &status);
  EX_does_use_cursor_information = coder->KOF_decode_bool_for_key_status(
      EX_does_use_cursor_information, general_preferences_key(EX_PREFERENCE_DOES_USE_CURSOR_INFORMATION), &status);
  EX_does_use_audio_commands = coder->KOF_decode_bool_for_key_status(
      EX_does_use_audio_commands, general_preferences_key(EX_PREFERENCE_DOES_USE_AUDIO_COMMANDS), &status);
  EX_is_programmer =
      coder->KOF_decode_bool_for_key_status(EX_is_programmer, general_preferences_key(EX_PREFERENCE_IS_PROGRAMMER), &status);
  EX_server_type =
      coder->KOF_decode_unsigned_for_key_status(EX_server_type, general_preferences_key(EX_PREFERENCE_SERVER_TYPE), &status);
  EX_server_log_type = coder->KOF_decode_unsigned_for_key_status(
      EX_server_log_type, general_preferences_key(EX_PREFERENCE_SERVER_LOG_TYPE), &status);
}
