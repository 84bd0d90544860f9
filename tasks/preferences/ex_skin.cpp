/*
 * Keeps a skin's archive and templates on disk and runs the transfer that supplies the templates.
 * Loading, saving and template paths start from one mutex-guarded project name; a refused folder
 * or name comes back as an empty string, which callers test before touching a file.
 * EX_perform_fetch starts a transfer and queues a poll, the poll hands the reply to
 * EX_finish_data_session, that saves it through save_template, and end_fetch closes the fetch.
 * fetch_ holds the reply bytes and also marks a fetch as running, so saving has to come before
 * end_fetch.
 */
#include "tasks/preferences/ex_skin.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/files/kof_file.h"
#include "foundation/files/kof_path_confinement.h"
#include "platform/ui/zqp_clock.h"
#include "platform/web/zqp_http_client.h"
#include "tasks/controllers/ex_view_controllers.h"
#include "tasks/data/ex_data.h"
#include "tasks/data/ex_dictionary_constructor.h"
#include "tasks/data/ex_main_queue.h"
#include "tasks/data/ex_project_reference.h"
#include "tasks/data/ex_protocols.h"
#include "tasks/internal/ex_text.h"
#include "tasks/data/ex_preferences.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

namespace {
namespace fs = std::filesystem;

constexpr char EX_SKIN_EXTENSION[] = ".skin";
constexpr char EX_SKIN_TEMPLATE_EXTENSION[] = ".zqibook";
constexpr char EX_SKIN_UNASSIGNED[] = "Unassigned";
// 16 * 1048576 = 16777216 bytes. An archive of exactly this size still loads; one byte more is
// refused.
constexpr uint64_t EX_SKIN_MAXIMUM_ARCHIVE_BYTES = 16ull << 20;

// Shared by all skins in the process. file_name is read and written only with the mutex held.
struct Ex_Skin_Project_State {
  std::mutex mutex;
  std::string file_name = EX_SKIN_UNASSIGNED;
};
Ex_Skin_Project_State &ex_skin_project_state() {
  // Allocated once and never deleted, so it stays usable while other static objects are being
  // destroyed at exit.
  static Ex_Skin_Project_State *state = new Ex_Skin_Project_State;
  return *state;
}

std::string ex_skin_project_name() {
  Ex_Skin_Project_State &state = ex_skin_project_state();
  std::lock_guard<std::mutex> lock(state.mutex);
  // Returns a copy made under the lock, so the caller can go on using it while another thread
  // changes the project.
  return state.file_name;
}

// The project's folder in one of the root's subfolders, made when missing;
// "" when the project's name is not a single name or a link or file stands
// in the folder's place.
std::string ex_skin_project_folder(KOF_String *(EX_Root_Directory_Preferences::*subfolder)()) {
  EX_Root_Directory_Preferences *root = EX_Root_Directory_Preferences::EX_shared();
  KOF_String *base = root ? (root->*subfolder)() : nullptr;
  const std::string name = ex_skin_project_name();
  if (!base || base->length == 0 || !KOF_is_confined_name(name)) return "";
  const std::string path = KOF_confined_path(KOF_view(base), name);
  if (path.empty()) return "";
  std::error_code error;
  // symlink_status looks at the entry itself and does not follow it. A link to a directory
  // therefore has the type of a link and fails the is_directory test below.
  const fs::file_status status = fs::symlink_status(path, error);
  if (!fs::exists(status)) {
    fs::create_directories(path, error);
    return error ? std::string() : path;
  }
  return fs::is_directory(status) ? path : std::string();
}

// folder/name+extension when the name is a single name, else "".
std::string ex_skin_file_path(const std::string &folder, KOF_String *name, const char *extension) {
  // An empty folder is how ex_skin_project_folder reports failure, so callers can nest the two
  // calls and check only the final path.
  if (folder.empty() || !name) return "";
  const std::string file = std::string(KOF_view(name)) + extension;
  // The name is checked both bare and with its extension, because the extension changes the string
  // being judged. "Default" with ".skin" gives "Default.skin", and both forms have to pass.
  if (!KOF_is_confined_name(KOF_view(name)) || !KOF_is_confined_name(file)) return "";
  return KOF_confined_path(folder, file);
}

void ex_skin_assign(KOF_String **field, KOF_String *value) {
  // The copy is made before the old string is released, so a setter may be given the very string
  // the field already holds.
  KOF_String *copy = value ? KOF_new_string(KOF_view(value)) : nullptr;
  if (*field) (*field)->KOF_release();
  *field = copy;
}

// The field ends up with its own copy and is never null afterwards, even for empty text. The
// temporary string is released when value goes out of scope.
void ex_skin_assign_text(KOF_String **field, const std::string &text) {
  ZQ_Ref<KOF_String> value(KOF_new_string(text));
  ex_skin_assign(field, value.get());
}

bool ex_skin_write_file(const std::string &path, std::string_view bytes) {
  // The length is passed on as 32 bits, so anything above 4294967295 bytes is refused rather than
  // cut short by the cast below.
  if (path.empty() || bytes.size() > 0xFFFFFFFFu) return false;
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(path.c_str());
  return file->KOF_write_contents_length(bytes.data(), uint32_t(bytes.size())) != 0;
}

void ex_skin_template_changed(EX_Graph_View_Controller *manager) {
  if (manager) manager->setEX_template_did_change(1);
}
}  // namespace

// The fetch in progress: the transfer, its bytes and its limits.
struct EX_Skin_Fetch {
  std::shared_ptr<ZQP_Http_Task> task;
  // Empty until the transfer finishes; save_template writes these bytes unchanged.
  std::string bytes;
  std::string url;
  // A point in time on the ZQP_clock_now clock, not a duration.
  double deadline = 0;
};

EX_Skin::~EX_Skin() {
  // Cancels the transfer before dropping this reference to it. EX_manager is absent from the
  // releases below because the skin does not own it.
  if (fetch_ && fetch_->task) fetch_->task->cancel();
  fetch_.reset();
  for (KOF_String **field : {&EX_file_name, &EX_primary_template_name, &EX_color_table_template_name,
                             &EX_primary_url_string, &EX_color_table_url_string, &EX_fetch_mime_type,
                             &EX_fetch_text_encoding_name, &EX_fetch_base_url})
    ZQ_RELEASE(*field);
  ZQ_RELEASE(EX_fetch_controller);
}

EX_Skin *EX_Skin::KOF_init() { return EX_init_with_file_name(nullptr); }

EX_Skin *EX_Skin::EX_init_with_file_name(KOF_String *name) {
  ZQ_Root::KOF_init();
  // A null name becomes "Default". The address strings start empty rather than null, while the
  // template names stay null, which is the mark for "no template".
  ex_skin_assign_text(&EX_file_name, name ? std::string(KOF_view(name)) : std::string("Default"));
  ex_skin_assign_text(&EX_primary_url_string, "");
  ex_skin_assign_text(&EX_color_table_url_string, "");
  EX_fetch_type = EX_SKIN_FETCH_PRIMARY;
  EX_fetch_status_code = 0;
  return this;
}

void EX_Skin::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_string_for_key(EX_file_name, EX_data_key("EX_file_name"));
  coder->KOF_encode_string_for_key(EX_primary_url_string, EX_data_key("EX_primary_url_string"));
  coder->KOF_encode_string_for_key(EX_color_table_url_string, EX_data_key("EX_color_table_url_string"));
  // A template name is written only when set. The missing key is what lets decoding bring back
  // null instead of an empty string.
  if (EX_primary_template_name)
    coder->KOF_encode_string_for_key(EX_primary_template_name, EX_data_key("EX_primary_template_name"));
  if (EX_color_table_template_name)
    coder->KOF_encode_string_for_key(EX_color_table_template_name, EX_data_key("EX_color_table_template_name"));
}

void EX_Skin::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  // The decode calls below are handed these strings, so each field gets one first.
  ex_skin_assign_text(&EX_file_name, "Default");
  ex_skin_assign_text(&EX_primary_url_string, "");
  ex_skin_assign_text(&EX_color_table_url_string, "");
  coder->KOF_decode_string_for_key_status(EX_file_name, EX_data_key("EX_file_name"), &status);
  coder->KOF_decode_string_for_key_status(EX_primary_url_string, EX_data_key("EX_primary_url_string"), &status);
  coder->KOF_decode_string_for_key_status(EX_color_table_url_string, EX_data_key("EX_color_table_url_string"), &status);
  // Only a dictionary coder can be asked whether a key is present. With any other coder both
  // template names end up null.
  auto *keyed = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  for (auto [field, key] : {std::pair<KOF_String **, const char *>{&EX_primary_template_name, "EX_primary_template_name"},
                            {&EX_color_table_template_name, "EX_color_table_template_name"}}) {
    // Released before the lookup, so a skin decoded over existing values does not keep an old
    // template name when the key is absent.
    ZQ_RELEASE(*field);
    uint32_t found = 0;
    if (!keyed || !keyed->KOT_value_for_key_status(EX_data_key(key), &found)) continue;
    *field = KOF_new_string("");
    coder->KOF_decode_string_for_key_status(*field, EX_data_key(key), &found);
  }
  // Fetch state is not archived; a decoded skin starts out set to fetch the primary template.
  EX_fetch_type = EX_SKIN_FETCH_PRIMARY;
  EX_fetch_status_code = 0;
}

// ---- Class operations ----

void EX_Skin::EX_update_to_project_reference(EX_Project_Reference *reference) {
  Ex_Skin_Project_State &state = ex_skin_project_state();
  std::lock_guard<std::mutex> lock(state.mutex);
  // A null reference, or one without a file name, falls back to "Unassigned". Folders are worked
  // out again at each use, so the change applies from the next call on.
  state.file_name = reference && reference->get_EX_file_name() ? std::string(KOF_view(reference->get_EX_file_name()))
                                                               : EX_SKIN_UNASSIGNED;
}

KOF_String *EX_Skin::EX_current_project_skin_directory() {
  const std::string path = ex_skin_project_folder(&EX_Root_Directory_Preferences::EX_root_skins_directory);
  return path.empty() ? nullptr : ex_autoreleased_string(path);
}

KOF_String *EX_Skin::EX_current_project_template_directory() {
  const std::string path = ex_skin_project_folder(&EX_Root_Directory_Preferences::EX_root_templates_directory);
  return path.empty() ? nullptr : ex_autoreleased_string(path);
}

EX_Skin *EX_Skin::EX_archived_skin_with_file_name(KOF_String *name) {
  const std::string path = ex_skin_file_path(
      ex_skin_project_folder(&EX_Root_Directory_Preferences::EX_root_skins_directory), name, EX_SKIN_EXTENSION);
  std::error_code error;
  // Tests the entry itself, so a link is refused even when it leads to a regular file.
  if (path.empty() || !fs::is_regular_file(fs::symlink_status(path, error))) return nullptr;
  // The size is checked before the whole file is read into memory. When file_size fails it returns
  // the largest value and sets error, and either one leads to nullptr.
  if (fs::file_size(path, error) > EX_SKIN_MAXIMUM_ARCHIVE_BYTES || error) return nullptr;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  ZQ_Ref<KOF_String> archive(KOF_new_string(out.str()));
  ZQ_Ref<EX_Preferences_Coder> coder(EX_Preferences_Coder::EX_new_root_coder());
  ZQ_Root *object = coder->KOT_decode_root_object_from_string(nullptr, archive.get());
  if (!object) return nullptr;
  // The archive decides the class of its root object, so this has to be checked before the
  // static_cast. An object of another class is released here because the decoded root is owned.
  if (!object->KOF_is_kind_of_class(EX_Skin::KOF_class_record())) {
    object->KOF_release();
    return nullptr;
  }
  auto *skin = static_cast<EX_Skin *>(object);
  // The requested name replaces the archived one, so a later EX_save_to_file in the same project
  // goes back to the file the skin was loaded from.
  skin->setEX_file_name(name);
  return skin;
}

EX_Skin *EX_Skin::EX_new_skin_with_file_name(KOF_String *name) {
  // A missing, oversized or undecodable archive all end in a fresh skin. Nothing is written until
  // EX_save_to_file is called.
  if (EX_Skin *stored = EX_archived_skin_with_file_name(name)) return stored;
  return (new EX_Skin)->EX_init_with_file_name(name);
}

void EX_Skin::EX_delete_all_skins_for_project_file_name(KOF_String *project_file_name) {
  EX_Root_Directory_Preferences *root = EX_Root_Directory_Preferences::EX_shared();
  KOF_String *skins = root ? root->EX_root_skins_directory() : nullptr;
  // Builds the path from its argument instead of using ex_skin_project_folder, which works on the
  // current project and would create a missing folder. The project's template folder is not
  // touched.
  if (!skins || !project_file_name || !KOF_is_confined_name(KOF_view(project_file_name))) return;
  const std::string path = KOF_confined_path(KOF_view(skins), KOF_view(project_file_name));
  if (path.empty()) return;
  std::error_code error;
  // The link test comes first because exists follows links: a link to a folder would otherwise
  // reach remove_all, and a dangling link would count as absent and stay.
  if (fs::is_symlink(path, error))
    fs::remove(path, error);  // the link only
  else if (fs::exists(path, error))
    fs::remove_all(path, error);
}

// ---- Instance operations ----

void EX_Skin::EX_save_to_file() {
  const std::string path = ex_skin_file_path(
      ex_skin_project_folder(&EX_Root_Directory_Preferences::EX_root_skins_directory), EX_file_name, EX_SKIN_EXTENSION);
  if (path.empty()) return;
  ZQ_Ref<EX_Preferences_Coder> coder(EX_Preferences_Coder::EX_new_root_coder());
  coder->KOT_encode_root_object(this);
  ex_skin_write_file(path, KOF_view(coder->get_KOT_encoding()));
}

// Looks only at whether a primary name is set. It does not check the disk, and the colour-table
// template plays no part.
uint8_t EX_Skin::EX_is_template_valid() { return EX_primary_template_name ? 1 : 0; }

KOF_String *EX_Skin::EX_template_file_path() {
  if (!EX_primary_template_name) return nullptr;
  KOF_String *folder = EX_current_project_template_directory();
  if (!folder) return nullptr;
  return ex_autoreleased_string(std::string(KOF_view(folder)) + "/" + std::string(KOF_view(EX_primary_template_name)));
}

void EX_Skin::EX_append_file_path_to_constructor(EX_Dictionary_Constructor *constructor) {
  if (!constructor) return;
  KOF_String *path = EX_template_file_path();
  // Without a path the key is left out altogether, unlike EX_append_template_to_constructor, which
  // writes its three keys in every case and uses "" for a missing value.
  if (path) constructor->QC_append_key_string_value("file_path", path);
}

void EX_Skin::EX_append_template_to_constructor(EX_Dictionary_Constructor *constructor) {
  if (!constructor) return;
  KOF_String *folder = EX_current_project_template_directory();
  constructor->QC_append_key_string_value("templates", folder ? folder : ex_autoreleased_string(""));
  constructor->QC_append_key_string_value(
      "primary_template_name", EX_primary_template_name ? EX_primary_template_name : ex_autoreleased_string(""));
  constructor->QC_append_key_string_value("color_table_template_name", EX_color_table_template_name
                                                                           ? EX_color_table_template_name
                                                                           : ex_autoreleased_string(""));
}

void EX_Skin::reset_template(KOF_String **name_field) {
  if (!*name_field) return;
  KOF_String *folder = EX_current_project_template_directory();
  // Without a folder the name is kept, so the field still points to the file that could not be
  // removed.
  if (!folder) return;
  const std::string path = ex_skin_file_path(KOF_text(folder), *name_field, EX_SKIN_TEMPLATE_EXTENSION);
  std::error_code error;
  // A failed removal, such as of a file already gone, does not stop the reset. The name is cleared
  // either way, and the manager is told only after that.
  if (!path.empty()) fs::remove(path, error);
  ZQ_RELEASE(*name_field);
  ex_skin_template_changed(EX_manager);
}

void EX_Skin::EX_reset_primary_template_name() { reset_template(&EX_primary_template_name); }
void EX_Skin::EX_reset_color_table_template_name() { reset_template(&EX_color_table_template_name); }

// Writes the fetched bytes under the name in name_field, making a name from pattern when there is
// none. Each failure leaves the field null and returns false, and the manager is told only on
// success. It works only while fetch_ is set, so it must run before end_fetch.
bool EX_Skin::save_template(KOF_String **name_field, const char *pattern) {
  KOF_String *folder = EX_current_project_template_directory();
  if (!folder || !fetch_ || fetch_->bytes.empty()) {
    ZQ_RELEASE(*name_field);
    return false;
  }
  // An existing name is reused, so a repeated fetch overwrites the same file instead of leaving a
  // new one each time.
  if (!*name_field) {
    char name[64];
    // The clock is cut to 32 bits to match %u. At time 1000, "Primary_%u" gives "Primary_1000",
    // stored as "Primary_1000.zqibook". The longest result, "Color_Table_" plus ten digits, is 22
    // characters and fits the buffer.
    std::snprintf(name, sizeof name, pattern, static_cast<unsigned>(static_cast<uint32_t>(std::time(nullptr))));
    *name_field = KOF_new_string(name);
  }
  const std::string path = ex_skin_file_path(KOF_text(folder), *name_field, EX_SKIN_TEMPLATE_EXTENSION);
  if (path.empty() || !ex_skin_write_file(path, fetch_->bytes)) {
    ZQ_RELEASE(*name_field);
    return false;
  }
  ex_skin_template_changed(EX_manager);
  return true;
}

void EX_Skin::EX_save_primary_template_from_fetch_data() { save_template(&EX_primary_template_name, "Primary_%u"); }
void EX_Skin::EX_save_color_table_template_from_fetch_data() {
  save_template(&EX_color_table_template_name, "Color_Table_%u");
}

void EX_Skin::clear_response_fields() {
  ZQ_RELEASE(EX_fetch_mime_type);
  ZQ_RELEASE(EX_fetch_text_encoding_name);
  ZQ_RELEASE(EX_fetch_base_url);
}

// Every fetch ends here: the status, the controller's log line and end
// notice, and no controller afterwards.
void EX_Skin::end_fetch(const std::string &line, int64_t status) {
  // Cleared before the controller is told, so EX_is_fetching is already 0 in its callbacks and it
  // can start another fetch from there. The poll's own shared pointer keeps the finished fetch
  // alive meanwhile.
  fetch_.reset();
  clear_response_fields();
  // From here the field holds the outcome, 0 for a stored template and 1 for a failure, in place
  // of the HTTP code.
  EX_fetch_status_code = status;
  if (EX_fetch_controller) {
    ZQ_Ref<EX_Tool_View_Controller> controller(EX_fetch_controller);
    // controller takes over a reference without adding one, so one is added for it here. The count
    // goes up by one, then the field gives up its own, and the controller lives to the end of this
    // block.
    EX_fetch_controller->KOF_retain();
    ZQ_RELEASE(EX_fetch_controller);
    // The tool that shows the log: the fetch tool or the graph edit tool.
    ZQ_Class *cls = controller->get_KOF_class();
    // Controllers differ in what they implement, so each selector is checked before it is sent. An
    // empty line logs nothing but still lets EX_fetch_ended through.
    if (!line.empty() && cls->KOF_instances_respond_to_selector(ZQ_SEL("EX_append_log_string:"))) {
      ZQ_Ref<KOF_String> text(KOF_new_string(line));
      controller->KOF_perform_selector_with_object(ZQ_SEL("EX_append_log_string:"), text.get());
    }
    if (cls->KOF_instances_respond_to_selector(ZQ_SEL("EX_fetch_ended"))) controller->KOF_perform_selector(ZQ_SEL("EX_fetch_ended"));
  }
}

void EX_Skin::EX_perform_fetch() {
  if (fetch_) return;  // one fetch at a time
  // A fetch type that is neither of the two gives no address and ends below with status 1.
  KOF_String *url_string = EX_fetch_type == EX_SKIN_FETCH_PRIMARY       ? EX_primary_url_string
                           : EX_fetch_type == EX_SKIN_FETCH_COLOR_TABLE ? EX_color_table_url_string
                                                                        : nullptr;
  const std::string url = url_string ? KOF_text(url_string) : std::string();
  if (!url_string || url.empty() || !ZQP_http_address_is_allowed(url.c_str())) {
    // No transfer was started, so there is no log line, but a waiting controller still gets its
    // end notice.
    end_fetch("", 1);
    return;
  }
  auto fetch = std::make_shared<EX_Skin_Fetch>();
  fetch_ = fetch;
  EX_fetch_status_code = 0;
  ZQP_Http_Request request;
  request.url = url;
  request.headers.push_back("Cache-Control: no-cache");
  request.headers.push_back("Pragma: no-cache");
  request.timeout_seconds = EX_FETCH_TIMEOUT_SECONDS;
  request.maximum_reply_bytes = EX_fetch_reply_cap();
  fetch->url = url;
  fetch->deadline = ZQP_clock_now() + EX_FETCH_TIMEOUT_SECONDS;
  fetch->task = ZQP_Http_Task::start(request);
  // Balanced by exactly one KOF_release on each path where the poll returns false.
  KOF_retain();  // the skin lives until its fetch has ended
  EX_add_main_queue_poll([this, fetch]() -> bool {
    // fetch_ no longer matches once this fetch was ended elsewhere or a newer one took its place.
    // Only this poll's own transfer is cancelled; calling end_fetch here would close the newer
    // fetch.
    if (fetch_ != fetch) {
      fetch->task->cancel();
      KOF_release();
      return false;
    }
    const ZQP_Http_State state = fetch->task->state();
    if (state == ZQP_HTTP_RUNNING) {
      // Returning true asks for another poll. The fetch times out as soon as the clock reaches the
      // deadline, whatever the transfer itself reports.
      if (ZQP_clock_now() < fetch->deadline) return true;
      fetch->task->cancel();
      ZQ_Ref<KOF_String> error(KOF_new_string("The request timed out. " + fetch->url));
      EX_finish_data_session_with_error(error.get());
    } else if (state == ZQP_HTTP_FINISHED) {
      // The body and status must be in place before EX_finish_data_session, which reads both.
      fetch->bytes = fetch->task->take_body();
      EX_fetch_status_code = fetch->task->status_code();
      const std::string type = fetch->task->content_type();
      // For "text/html; charset=utf-8" the semicolon is at 9, giving "text/html". Without a
      // semicolon find returns npos and the whole value is kept.
      const std::string mime = type.substr(0, type.find(';'));
      const size_t charset = type.find("charset=");
      ex_skin_assign_text(&EX_fetch_mime_type, mime);
      if (charset != std::string::npos) {
        // 8 is the length of "charset=". In the example above it is found at 11, so the name
        // starts at 19 and is "utf-8"; a further parameter is cut off at the next semicolon.
        std::string name = type.substr(charset + 8);
        name = name.substr(0, name.find(';'));
        // Strips one pair of quotes. The size test keeps a lone quote, which is both front and
        // back, from passing as a pair.
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
        ex_skin_assign_text(&EX_fetch_text_encoding_name, name);
      }
      const std::string effective = fetch->task->effective_url();
      ex_skin_assign_text(&EX_fetch_base_url, effective.empty() ? fetch->url : effective);
      EX_finish_data_session();
    } else {
      ZQ_Ref<KOF_String> error(KOF_new_string(fetch->task->error() + " " + fetch->url));
      EX_finish_data_session_with_error(error.get());
    }
    // Comes last because it may drop the final reference and destroy the skin; no member may be
    // used after it.
    KOF_release();
    return false;
  });
}

void EX_Skin::EX_finish_data_session_with_error(KOF_String *error) {
  // The templates already fetched stay: a failed connection changes nothing
  // on disk.
  end_fetch("Connection failed with error: " + (error ? KOF_text(error) : std::string()), 1);
}

void EX_Skin::EX_finish_data_session() {
  if (!fetch_) {
    end_fetch("Fetch was unable to rendezvous with data.", 1);
    return;
  }
  const int64_t code = EX_fetch_status_code;
  // A code of 0 counts as success alongside 200 to 299. A 204 with no body passes here but is not
  // saved, and ends as "no content".
  const bool success = code == 0 || (code >= 200 && code < 300);
  // Only a successful reply with a body is a template.
  bool saved = false;
  if (success && !fetch_->bytes.empty()) {
    // save_template reads fetch_, so it runs before any of the end_fetch calls below. A type other
    // than colour table is saved as the primary template.
    saved = EX_fetch_type == EX_SKIN_FETCH_COLOR_TABLE ? save_template(&EX_color_table_template_name, "Color_Table_%u")
                                                       : save_template(&EX_primary_template_name, "Primary_%u");
  }
  if (saved) {
    end_fetch("Got skin.", 0);
  } else if (code == EX_FETCH_STATUS_NOT_FOUND) {
    end_fetch("The URL was not found on the server.", 1);
  } else if (success) {
    // The message is chosen from fetch_->bytes before end_fetch is entered and resets fetch_.
    end_fetch(fetch_->bytes.empty() ? "Skin fetch problem (no content)." : "Skin fetch problem (not stored).", 1);
  } else {
    end_fetch("Skin fetch problem (" + std::string(ex_http_status_text(code)) + ").", 1);
  }
}

// Null becomes an empty string here and in the address setters. The two template name setters keep
// null, since it means there is no template.
void EX_Skin::setEX_file_name(KOF_String *value) { ex_skin_assign_text(&EX_file_name, value ? KOF_text(value) : ""); }
void EX_Skin::setEX_primary_template_name(KOF_String *value) { ex_skin_assign(&EX_primary_template_name, value); }
void EX_Skin::setEX_color_table_template_name(KOF_String *value) {
  ex_skin_assign(&EX_color_table_template_name, value);
}
void EX_Skin::setEX_primary_url_string(KOF_String *value) {
  ex_skin_assign_text(&EX_primary_url_string, value ? KOF_text(value) : "");
}
void EX_Skin::setEX_color_table_url_string(KOF_String *value) {
  ex_skin_assign_text(&EX_color_table_url_string, value ? KOF_text(value) : "");
}
void EX_Skin::setEX_fetch_controller(EX_Tool_View_Controller *controller) {
  // Retains the new controller before releasing the old one, so setting the same controller again
  // cannot destroy it in between. Null simply lets go of the current one.
  if (controller) controller->KOF_retain();
  if (EX_fetch_controller) EX_fetch_controller->KOF_release();
  EX_fetch_controller = controller;
}

ZQ_DEFINE_CLASS(EX_Skin, ZQ_Root, {}, {})
