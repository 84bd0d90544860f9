/*
 * Makes the default server preferences and the default desktop book, and copies installed defaults
 * into the user's folders. Both seeding functions leave an existing target untouched, so they can
 * run at each start. They copy to a ".partial" name, restrict the modes and only then rename, so
 * the final name does not appear on a half-made copy. Reading and writing preferences use the same
 * coder and encoding options, which have to be changed together.
 */
#include "app/ex_installation_data.h"

#include <filesystem>

#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/base/zq_scope_guard.h"
#include "foundation/files/kof_file.h"
#include "toolkit/coding/kot_coder_files.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "toolkit/online/kot_server_preferences.h"

namespace {

constexpr uint32_t INSTALL_DATA_SERVER_TYPE = 2;  // loopback IPv4 and IPv6
constexpr uint32_t INSTALL_DATA_REPORT_TYPE = 1;  // errors

// A copy keeps the installed files' modes (0644, folders 0755); what the
// program copies into its user's folders is that user's alone, as
// everything it writes there: files 0600, folders 0700. False when a mode
// could not be set.
bool install_data_make_own(const std::filesystem::path &copy) {
  namespace fs = std::filesystem;
  constexpr fs::perms file_mode = fs::perms::owner_read | fs::perms::owner_write;
  std::error_code error;
  auto own = [&](const fs::path &path) {
    std::error_code failure;
    const fs::file_status status = fs::symlink_status(path, failure);
    // Links are left as they are and count as done: setting permissions follows a link and would
    // change a file outside the copy.
    if (failure || fs::is_symlink(status)) return !failure;
    fs::permissions(path, fs::is_directory(status) ? fs::perms::owner_all : file_mode, failure);
    return !failure;
  };
  bool made = own(copy);
  // A single file is finished at this point; a folder is walked in full. Each entry is handled
  // before the earlier result is combined with it, so one failure does not stop the rest from
  // being restricted.
  if (fs::is_directory(fs::symlink_status(copy, error)))
    for (fs::recursive_directory_iterator it(copy, error), end; !error && it != end; it.increment(error))
      made = own(it->path()) && made;
  return made && !error;
}

}  // namespace

// The caller owns the returned record and releases it.
KOT_Server_Preferences *EX_new_default_server_preferences() {
  auto *record = static_cast<KOT_Server_Preferences *>((new KOT_Server_Preferences)->KOF_init());
  record->set_KOT_server_type(INSTALL_DATA_SERVER_TYPE);
  record->set_KOT_server_report_type(INSTALL_DATA_REPORT_TYPE);
  record->set_KOT_graph_requests(1);
  return record;
}

bool EX_write_server_preferences(KOT_Server_Preferences *record, const std::string &path) {
  if (!record) return false;
  ZQ_Ref<KOF_String> target(KOF_new_string(path));
  return KOT_encode_root_object_to_file(KOT_Text_Dictionary_Coder::KOF_class_record(), record, target.get(),
                                        nullptr, KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION)) != 0;
}

bool EX_write_default_desktop(const std::string &path) {
  // Written in run mode 1, as the books the build makes are, whatever mode
  // the caller runs in: the same book comes out of the build and a test.
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  // Restores the caller's mode on every way out, including the early return when no document could
  // be made.
  ZQ_Scope_Guard restore_mode([saved_mode] { KOT_set_run_mode(saved_mode); });
  // The page is the standard background, white, over the whole page.
  ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(EX_DEFAULT_DESKTOP_WIDTH, EX_DEFAULT_DESKTOP_HEIGHT));
  if (!document) return false;
  ZQ_Ref<KOF_String> name(KOF_new_string("default_desktop"));
  document->set_KOTN_name(name.get());
  document->KOTN_mark_all_pages_changed(0);
  document->KOTN_mark_changed();
  std::error_code error;
  const std::filesystem::path target(path);
  // An old book at the path is removed whole, so none of its files mix with the new ones. The
  // error code keeps these calls from throwing; the result comes from the write.
  std::filesystem::remove_all(target, error);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
  ZQ_Ref<KOF_String> written(KOF_new_string(path));
  return document->KOTN_write_document_to(written.get()) != 0;
}

bool EX_write_default_server_preferences(const std::string &path) {
  ZQ_Ref<KOT_Server_Preferences> record(EX_new_default_server_preferences());
  return EX_write_server_preferences(record.get(), path);
}

// Returns a record the caller owns, or null when the path is missing, is not a regular file or
// does not decode to server preferences.
KOT_Server_Preferences *EX_read_server_preferences(const std::string &path) {
  ZQ_Ref<KOF_String> source(KOF_new_string(path));
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->set_KOF_path(source.get());
  file->KOF_refresh_attributes();
  if (!file->get_KOF_exists() || file->get_KOF_file_type() != KOF_FILE_TYPE_REGULAR) return nullptr;
  ZQ_Ref<KOT_Dictionary_Coder> coder(
      (new KOT_Text_Dictionary_Coder)
          ->KOT_init_with_level_document_owner_options(0, nullptr, nullptr,
                                                       KOT_encoding_options_record_for(KOT_ENCODING_DEFINITION)));
  ZQ_Root *read = coder->KOT_decode_root_object_from_file(nullptr, file.get());
  if (auto *record = dynamic_cast<KOT_Server_Preferences *>(read)) return record;
  // A root object of another class was still handed over by the decoder and is released here.
  if (read) read->KOF_release();
  return nullptr;
}

bool EX_seed_server_preferences(const std::string &default_file) {
  KOF_String *folder = KOT_Application_Edit_Object::KOT_server_preferences_folder();
  if (!folder) return false;
  std::filesystem::path target = std::filesystem::path(KOF_text(folder)) / EX_SERVER_PREFERENCES_FILE;
  std::error_code error;
  // An existing file wins, so the user's own settings are not overwritten by the defaults.
  if (std::filesystem::exists(target, error)) return true;
  if (default_file.empty()) return false;
  // Copied beside the target, then renamed into place.
  std::filesystem::path partial = target;
  // The same folder as the target, so the rename stays within one file system. A leftover from an
  // interrupted run is overwritten by the copy.
  partial += ".partial";
  std::filesystem::copy_file(default_file, partial, std::filesystem::copy_options::overwrite_existing, error);
  if (!error && !install_data_make_own(partial)) error = std::make_error_code(std::errc::operation_not_permitted);
  if (!error) std::filesystem::rename(partial, target, error);
  if (error) std::filesystem::remove(partial, error);
  // The answer is whether the file is there now, not whether this call copied it.
  return std::filesystem::exists(target, error);
}

// Returns how many books were copied in this call; books already present are not counted. A
// failure concerns one book only, and the loop goes on with the next.
uint32_t EX_seed_sample_books(const std::string &samples, const std::string &deployment) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (samples.empty() || deployment.empty() || !fs::is_directory(samples, error)) return 0;
  uint32_t copied = 0;
  for (fs::directory_iterator it(samples, error), end; !error && it != end; it.increment(error)) {
    const fs::path book = it->path();
    std::error_code failure;
    if (book.extension() != ".zqibook" || !it->is_directory(failure)) continue;
    const fs::path target = fs::path(deployment) / book.filename();
    // Looks at the entry itself without following it, so even a link that leads nowhere keeps its
    // name from being taken.
    if (fs::exists(fs::symlink_status(target, failure))) continue;
    fs::create_directories(deployment, failure);
    fs::path partial = target;
    partial += ".partial";
    // A recursive copy into an existing folder would merge with it, so a leftover partial copy is
    // cleared first.
    fs::remove_all(partial, failure);
    fs::copy(book, partial, fs::copy_options::recursive, failure);
    if (!failure && !install_data_make_own(partial)) failure = std::make_error_code(std::errc::operation_not_permitted);
    if (!failure) fs::rename(partial, target, failure);
    // The unfinished copy is removed and not counted. As the target does not exist, a later call
    // tries the book again.
    if (failure) fs::remove_all(partial, failure);
    else ++copied;
  }
  return copied;
}
