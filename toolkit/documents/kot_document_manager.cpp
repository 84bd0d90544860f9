/*
 * Keeps an application's list of open documents and opens, makes, reverts, reviews and closes
 * them, while remembering the folders and books used. A path usually travels through one shared
 * scratch file object, is checked as a book, is decoded by KOT_Document and then joins the list as
 * the current document. KOTN_load_preferences creates the list, the scratch file and the directory
 * strings, so it has to run before the methods that use them. The list does not retain: the
 * manager holds one reference per listed document and gives it up by hand when the document
 * leaves. Bookmarks live in two parallel lists, paths and data, which are changed together so that
 * one index serves both.
 */
#include "toolkit/documents/kot_document_manager.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_bytes_list.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/core/kof_stream.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "foundation/files/kof_preferences.h"
#include "foundation/files/kof_resource_directory.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/coding/kot_once.h"
#include "toolkit/documents/internal/kot_loose_send.h"
#include "toolkit/documents/kot_application_delegate.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_account_transfer_interface.h"
#include "toolkit/documents/kot_full_screen_controller.h"
#include "toolkit/documents/kot_document_windows.h"
#include "toolkit/documents/kot_file_panels.h"
#include "toolkit/documents/kot_path_access.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_alert.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_image.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_bundle_loader.h"

#include <mutex>
#include <string>
#include <sys/stat.h>

namespace {

// Guards the key table, which may be asked for first by the class setup, KOF_init, the key table
// getter or either half of the archive code.
KOT_Once manager_once("KOT_Document_Manager");
KOF_String_List *manager_keys = nullptr;

// The archive's six keys, in table order.
enum Manager_Key : uint32_t {
  // The values index the names array in manager_build_keys, so a new key needs the same position
  // in both; MANAGER_KEY_COUNT stays last because it sizes that array.
  MANAGER_KEY_LAST_OPENED,
  MANAGER_KEY_LAST_SAVED,
  MANAGER_KEY_LAST_SAVED_TO,
  MANAGER_KEY_BOOKMARK_PATHS,
  MANAGER_KEY_BOOKMARK_DATA,
  MANAGER_KEY_EXPORT_CONVERTER,
  MANAGER_KEY_COUNT,
};

// Used in two ways: as a bare name that KOTN_standard_document_path searches for, and as the
// resource name of the bundled template in KOTN_new_default_document.
constexpr const char *k_standard_document_name = "default_desktop";
constexpr const char *k_template_folder = "document_templates";
constexpr const char *k_engine_bundle = "Quorvel_HK";

void manager_build_keys() {
  KOT_run_once(manager_once, [] {
    static const KOF_C_String names[MANAGER_KEY_COUNT] = {
        KOF_note("KOT_manager_last_opened_directory"), KOF_note("KOT_manager_last_saved_directory"),
        KOF_note("KOT_manager_last_saved_to_directory"), KOF_note("KOT_manager_bookmark_paths"),
        KOF_note("KOT_manager_bookmark_data"), KOF_note("KOT_manager_export_converter"),
    };
    manager_keys = KOF_string_list_from_records(names, MANAGER_KEY_COUNT);
  });
}

// Reads the table without building it, so a caller has to run manager_build_keys first, as the
// encode and decode methods do.
KOF_String *manager_key(Manager_Key key) { return manager_keys->elements[key]; }

std::string manager_text(const KOF_String *s) { return s ? std::string(s->characters, s->length) : std::string(); }

// Returns a string whose single reference belongs to the caller. The room is the larger of the
// request and the text length plus 16: "zqibook" needs 7 + 16 = 23, so a request for 128 wins,
// while "Quit" without a request gets 20.
KOF_String *manager_new_text(const std::string &value, uint32_t capacity = 0) {
  const uint32_t size = static_cast<uint32_t>(value.size()) + 16;
  KOF_String *s = (new KOF_String)->KOF_init_with_capacity(capacity > size ? capacity : size);
  if (!value.empty()) s->KOF_copy_c_string(KOF_C_String{value.data(), static_cast<uint32_t>(value.size())});
  s->KOF_null_terminate();
  return s;
}

// Rewrites the string in place, so the object a field points to stays the same. A null field is
// left alone, which lets callers run before the preferences have created the strings.
void manager_set_text(KOF_String *s, const std::string &value) {
  if (!s) return;
  // For an empty value the copy below is skipped, and this reset alone is what empties the string.
  s->set_KOF_length(0);
  if (!value.empty()) s->KOF_copy_c_string(KOF_C_String{value.data(), static_cast<uint32_t>(value.size())});
  s->KOF_null_terminate();
}

void manager_console(const std::string &line) {
  KOF_Console::get_KOF_shared_console()->KOF_print_characters(
      KOF_C_String{line.c_str(), static_cast<uint32_t>(line.size())});
}

void manager_out(const std::string &line) {
  KOF_Stream::get_KOF_shared_stream()->KOF_print_characters(
      KOF_C_String{line.c_str(), static_cast<uint32_t>(line.size())});
}

void manager_need_to_overload(const ZQ_Root *object, const char *name, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(name), object, KOF_C_String{note, static_cast<uint32_t>(std::char_traits<char>::length(note))});
}

std::string manager_home() { return manager_text(KOF_Resource_Directory::get_KOF_home_directory_path()); }

// A default string from the preferences, else `fallback`.
std::string manager_preference(KOF_Preferences *preferences, const char *key, const std::string &fallback) {
  // A missing preferences object, a missing key and a stored empty string all end in the fallback,
  // so an empty setting cannot be told from an absent one.
  ZQ_Ref<KOF_String> name(manager_new_text(key));
  std::string value = preferences ? manager_text(preferences->KOF_string_for_key(name.get())) : std::string();
  return value.empty() ? fallback : value;
}

// Writes to the standard preferences, the same set from which KOTN_load_preferences reads the
// three last-used directories.
void manager_store_preference(const char *key, const std::string &value) {
  KOF_Preferences *preferences = KOF_Preferences::get_KOF_standard_preferences();
  if (!preferences) return;
  ZQ_Ref<KOF_String> name(manager_new_text(key));
  ZQ_Ref<KOF_String> text(manager_new_text(value));
  preferences->KOF_set_string_for_key(text.get(), name.get());
}

// A directory argument, the home directory for nil.
std::string manager_directory_or_home(KOF_String *path) { return path ? manager_text(path) : manager_home(); }

// The window of a document as a kit window.
KOI_Window *manager_window_of(KOT_Document *document) {
  // The result is null for a null document and for a window that is not a kit window, so callers
  // test it before ordering the window in or out.
  return document ? dynamic_cast<KOI_Window *>(document->get_KOTN_window()) : nullptr;
}

// A copy of a file object's path in a new file object (decoding changes
// the path of the file it is given).
KOF_File *manager_file_copy(KOF_File *file) {
  // Only the path is carried over, so the attributes are read afresh for the copy. The caller owns
  // the returned reference.
  KOF_File *copy = (new KOF_File)->KOF_init();
  copy->set_KOF_path(file->get_KOF_path());
  copy->KOF_refresh_attributes();
  return copy;
}

}  // namespace

ZQ_DEFINE_CLASS(KOT_Document_Manager, KOT_Document_Manager_Interface, {}, {})

extern "C" void KOT_document_manager_class_setup(int32_t mode) {
  if (mode == 1) manager_build_keys();
}

KOF_String_List *KOT_Document_Manager::get_KOF_key_table() {
  manager_build_keys();
  return manager_keys;
}

// ---------------------------------------------------------------------------
// Creation and settings.

KOT_Document_Manager *KOT_Document_Manager::KOF_init() {
  KOT_Document_Manager_Interface::KOF_init();
  manager_build_keys();
  return this;
}

// The facility is stored without a retain and the destructor does not release it, so it has to
// outlive the manager. It is assigned before KOTN_load_preferences runs, because that method reads
// its kind to decide whether to register for power-off.
KOT_Document_Manager *KOT_Document_Manager::KOT_init_with_user_facility(KOT_User_Facility *facility) {
  KOF_init();
  user_facility = facility;
  ZQ_Ref<KOF_String> extension(manager_new_text("zqibook", 128));
  set_KOTN_document_extension(extension.get());
  // The old strings are released before new ones are made, so running this initializer again on
  // the same object does not leak them.
  ZQ_RELEASE(backstore_name);
  backstore_name = manager_new_text("", 128);
  ZQ_RELEASE(document_icon_name);
  document_icon_name = manager_new_text("", 128);
  has_opened_document = 0;
  documents_made = 0;
  KOTN_load_preferences();
  if (facility && facility->get_KOF_kind() == KOT_FACILITY_LOCAL && !selector_manager) {
    // The class is found by name, so an application without it simply gets no selector manager.
    // When the facility initializer cannot be sent, the object falls back to the plain KOF_init.
    if (ZQ_Class *cls = KOF_class_from_name("KOT_Selector_Manager")) {
      ZQ_Root *made = cls->KOF_alloc();
      KOT_Loose_Value argument = kot_object(facility);
      if (!kot_loose_send(made, "KOT_init_with_user_facility:", &argument, 1, nullptr)) made->KOF_init();
      selector_manager = made;
    }
  }
  return this;
}

// Creates the state the rest of the manager relies on. It runs from the initializer, and from
// KOTN_revert_document when the list or the scratch file is missing. The directory strings and
// bookmark lists are replaced by new ones, so archive decoding has to come afterwards or its
// values are lost.
void KOT_Document_Manager::KOTN_load_preferences() {
  if (!documents) {
    documents = static_cast<KOF_Object_Array *>((new KOF_Object_Array)->KOF_init_with_capacity(64));
    // Mode 0 keeps the array from managing references; adding a document therefore hands over the
    // caller's reference, and each way out of the list has to release it explicitly.
    documents->set_KOF_ownership_mode(0);
  }
  current_document = nullptr;
  untitled_counter = 0;
  ZQ_Ref<KOF_File> scratch((new KOF_File)->KOF_init());
  // This one file object is shared by many methods here. A method that calls another has to expect
  // its path and attributes to have changed, which is why paths needed later are copied into a
  // std::string first.
  set_KOT_file(scratch.get());
  KOF_Preferences *suite = KOF_Preferences::get_KOF_suite_preferences();
  KOF_Preferences *standard = KOF_Preferences::get_KOF_standard_preferences();
  std::string temporary = manager_text(KOF_Resource_Directory::get_KOF_temporary_directory_path());
  // "/tmp/" becomes "/tmp", while a lone "/" is kept because the size has to be above 1.
  if (temporary.size() > 1 && temporary.back() == '/') temporary.pop_back();
  ZQ_RELEASE(backstore_directory);
  // The settings window writes this key; an older one's key is read when
  // it is empty.
  std::string backstore = manager_preference(suite, "KOT_document_backstore_directory", "");
  // The search ends at the system's temporary directory, so an unset preference still gives a
  // place for backing files.
  if (backstore.empty()) backstore = manager_preference(suite, "KOT_document_backstore_path", temporary);
  backstore_directory = manager_new_text(backstore, 1024);
  ZQ_RELEASE(last_opened_directory);
  // With nothing stored, opening starts in the home directory, whereas the two saving directories
  // below start out empty.
  last_opened_directory = manager_new_text(manager_preference(standard, "KOT_last_opened_directory", manager_home()), 1024);
  ZQ_RELEASE(last_saved_directory);
  last_saved_directory = manager_new_text(manager_preference(standard, "KOT_last_saved_directory", ""), 1024);
  ZQ_RELEASE(last_saved_to_directory);
  last_saved_to_directory = manager_new_text(manager_preference(standard, "KOT_last_saved_to_directory", ""), 1024);
  // Made only when missing, so loading the preferences again keeps a standard folder that was
  // already set.
  if (!standard_folder_path) standard_folder_path = manager_new_text("", 1024);
  ZQ_RELEASE(bookmark_paths);
  bookmark_paths = static_cast<KOF_String_List *>((new KOF_String_List)->KOF_init_with_capacity(64));
  ZQ_RELEASE(bookmark_data);
  bookmark_data = static_cast<KOF_Bytes_List *>((new KOF_Bytes_List)->KOF_init_with_capacity(64));
  // Only a local facility takes part in the power-off review. The shared contents object is given
  // the selector of KOTN_review_for_power_off, which is how that method comes to be called.
  if (user_facility && user_facility->get_KOF_kind() == KOT_FACILITY_LOCAL)
    KOT_Copy_Service_Contents_File::get_KOT_shared_copy_contents_file()->KOT_observe_power_off_selector(
        this, ZQ_SEL("KOTN_review_for_power_off:"));
  bookmarks_changed = 1;
  recent_document_limit = 20;
  get_HK_pdf_representation();
}

// The documents go first, one by one, because releasing the array alone would not release what it
// lists. The user facility is not released, since it was never retained.
KOT_Document_Manager::~KOT_Document_Manager() {
  release_every_document();
  ZQ_RELEASE(documents);
  ZQ_RELEASE(mini_window_image);
  ZQ_RELEASE(backstore_name);
  ZQ_RELEASE(standard_document_panel);
  ZQ_RELEASE(open_panel);
  ZQ_RELEASE(open_from_panel);
  ZQ_RELEASE(retrieve_from_panel);
  ZQ_RELEASE(save_to_panel);
  ZQ_RELEASE(backstore_directory);
  ZQ_RELEASE(last_opened_directory);
  ZQ_RELEASE(last_saved_directory);
  ZQ_RELEASE(last_saved_to_directory);
  ZQ_RELEASE(standard_folder_path);
  ZQ_RELEASE(document_icon);
  ZQ_RELEASE(document_icon_name);
  ZQ_RELEASE(bookmark_paths);
  ZQ_RELEASE(bookmark_data);
  ZQ_RELEASE(image_export_converter);
  ZQ_RELEASE(controls);
  ZQ_RELEASE(selector_manager);
}

void KOT_Document_Manager::set_KOTN_controls(ZQ_Root *value) { ZQ_assign_retained(controls, value); }

ZQ_Root *KOT_Document_Manager::get_KOT_user_facility() { return user_facility; }

// Counts up before returning, so the first number after the preferences are loaded is 1.
uint32_t KOT_Document_Manager::KOTN_next_untitled_number() { return ++untitled_counter; }

// The answer is left in the shared scratch file: the backstore directory is set as its path and
// then extended with a unique name and the document extension. Read it before calling another
// method that uses the scratch file.
void KOT_Document_Manager::KOTN_make_unique_backstore_path() {
  KOF_File *scratch = get_KOT_file();
  scratch->set_KOF_path(backstore_directory);
  scratch->KOF_make_unique_path_extension(backstore_name, get_KOTN_document_extension());
}

void KOT_Document_Manager::KOTN_prepare_save_as_panel() {
  // The save panel is the application's (its class registers on the
  // save-panel interface); it starts in the last saved directory.
  ZQ_Root *panel = get_KOTN_save_as_panel();
  kot_loose_with_object(panel, "set_KOT_directory:", last_saved_directory);
}

// ---------------------------------------------------------------------------
// Book checks and broadcasts.

uint32_t KOT_Document_Manager::KOTN_check_book_quiet_level(KOF_File *file, uint32_t quiet_level) {
  return KOT_Document_Folder::KOTN_check_book_quiet_level(file, quiet_level);
}

// Works on a file object of its own, so a check by path leaves the shared scratch file as it was.
uint32_t KOT_Document_Manager::KOTN_check_book_path_quiet_level(KOF_String *path, uint32_t quiet_level) {
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->set_KOF_path(path);
  file->KOF_refresh_attributes();
  return KOTN_check_book_quiet_level(file.get(), quiet_level);
}

uint8_t KOT_Document_Manager::KOTN_book_is_valid(KOF_File *file) {
  return file && KOTN_check_book_quiet_level(file, 0) == KOT_BOOK_CHECK_IS_BOOK;
}

void KOT_Document_Manager::KOT_broadcast_color_state(ZQ_Root *state) {
  for (uint32_t i = 0; i < get_KOTN_document_count(); ++i) document_at(i)->KOT_broadcast_color_state(state);
}

void KOT_Document_Manager::KOT_broadcast_interface_theme() {
  for (uint32_t i = 0; i < get_KOTN_document_count(); ++i) document_at(i)->KOT_broadcast_interface_theme();
}

// ---------------------------------------------------------------------------
// Registry.

uint32_t KOT_Document_Manager::get_KOTN_document_count() const { return documents ? documents->length : 0; }

// Gives null for a missing list or an index past the end. The static_cast relies on add_document
// being the way in, as it accepts documents only.
KOT_Document *KOT_Document_Manager::document_at(uint32_t index) const {
  return documents && index < documents->length ? static_cast<KOT_Document *>(documents->elements[index]) : nullptr;
}

// Compares pointers, not paths, and gives -1 when the object is not listed. KOTN_release_document
// uses that answer to tell a managed document from a stray one.
int32_t KOT_Document_Manager::index_of(ZQ_Root *document) const {
  for (uint32_t i = 0; i < get_KOTN_document_count(); ++i)
    if (documents->elements[i] == document) return static_cast<int32_t>(i);
  return -1;
}

// Does not look for duplicates. Callers pass a document they have just made, and the open path
// first searches the list by book path.
void KOT_Document_Manager::add_document(KOT_Document *document) {
  // The list does not retain: the reference the caller hands in is the
  // manager's.
  KOF_object_array_append(documents, document);
}

ZQ_Root *KOT_Document_Manager::get_KOTN_current_document() { return current_document; }

// Null clears the current document, while an object outside the list is ignored and the old choice
// stays. The membership test also has to come before the static_cast, since the argument can be
// any object.
void KOT_Document_Manager::set_KOTN_current_document(ZQ_Root *document) {
  // Only a member of the list can be current.
  if (!document || index_of(document) >= 0) current_document = static_cast<KOT_Document *>(document);
}

// Finds an open document by the exact bytes of its book path, newest first. Nothing is normalized,
// so "/a/b" and "/a/b/" count as different books. A null path means the most recently added
// document.
KOT_Document *KOT_Document_Manager::KOTN_document_at_path(KOF_String *path) {
  const uint32_t count = get_KOTN_document_count();
  if (!count) return nullptr;
  if (!path) return document_at(count - 1);
  // Testing before decrementing keeps the unsigned index from wrapping: with a count of 3 the body
  // sees 2, 1 and 0, then stops.
  for (uint32_t i = count; i-- > 0;) {
    KOT_Document *document = document_at(i);
    KOT_Document_Folder *folder = document->get_KOTN_document_folder();
    KOF_String *book = folder ? folder->get_KOTN_book_path() : nullptr;
    if (book && book->length == path->length && std::char_traits<char>::compare(book->characters, path->characters, path->length) == 0)
      return document;
  }
  return nullptr;
}

// Works like the local search but compares the remote path of the document's server transfer.
// Without an installed transfer seam no path can match, though a null path still gives the newest
// document.
KOT_Document *KOT_Document_Manager::KOTN_document_at_remote_path(KOF_String *path) {
  const uint32_t count = get_KOTN_document_count();
  if (!count) return nullptr;
  if (!path) return document_at(count - 1);
  const KOT_Account_Transfer_Seam *seam = KOT_account_transfer_seam();
  for (uint32_t i = count; i-- > 0;) {
    KOT_Document *document = document_at(i);
    ZQ_Root *transfer = document->get_KOTN_server_transfer();
    // Only an active transfer is asked for its remote path; a document without one is passed over.
    if (!transfer || !seam || !seam->is_active(transfer)) continue;
    auto *remote = dynamic_cast<KOF_String *>(kot_loose_object(transfer, "get_KOT_remote_path"));
    if (remote && remote->length == path->length &&
        std::char_traits<char>::compare(remote->characters, path->characters, path->length) == 0)
      return document;
  }
  return nullptr;
}

KOT_Document *KOT_Document_Manager::KOTN_document_with_number(int32_t number) {
  for (uint32_t i = 0; i < get_KOTN_document_count(); ++i)
    if (document_at(i)->get_KOTN_serial_number() == number) return document_at(i);
  return nullptr;
}

// Closes one document and gives up the manager's reference to it. A document that is not listed is
// reported on the console but closed and autoreleased all the same, so the caller has to be
// handing over a reference in that case too.
void KOT_Document_Manager::KOTN_release_document(ZQ_Root *object) {
  auto *document = dynamic_cast<KOT_Document *>(object);
  if (!document) return;
  // The current pointer holds no reference, so it is cleared before the document can go away.
  // Leaving the list also comes before the window closing call, so lookups made during the close
  // no longer find this document.
  if (current_document == document) current_document = nullptr;
  const int32_t index = index_of(document);
  if (index >= 0) {
    documents->KOF_remove_element_at_index(static_cast<uint32_t>(index));
  } else {
    KOT_Document_Folder *folder = document->get_KOTN_document_folder();
    manager_console("Unmanaged document named: " + manager_text(folder ? folder->get_KOTN_book_path() : nullptr) +
                    " is being released by the document manager.\n");
  }
  if (KOT_Animation_Layer *animation = kot_widget_animation_layer(document->get_KOT_page_widget()))
    animation->KOT_stop_animation(0);
  document->KOTN_window_will_close(nullptr);
  // An autorelease, not a release, so that code further up the call chain can still finish with
  // the document.
  document->KOF_autorelease();
}

// Drops all documents without asking and without the window closing call that
// KOTN_release_document makes. Callers that care about unsaved changes have to review them first.
void KOT_Document_Manager::release_every_document() {
  current_document = nullptr;
  if (!documents) return;
  // The length is read again on each pass, and an entry leaves the list before its release, so the
  // list never holds a pointer to a document that is already gone. Taking the last entry avoids
  // shifting the others.
  while (documents->length) {
    ZQ_Root *document = documents->elements[documents->length - 1];
    documents->KOF_remove_element_at_index(documents->length - 1);
    if (document) document->KOF_release();
  }
}

void KOT_Document_Manager::KOTN_release_all_documents() { release_every_document(); }

void KOT_Document_Manager::refresh_controls(KOT_Document *document) {
  ZQ_Root *document_controls = document ? document->get_KOTN_controls() : nullptr;
  kot_loose_void(document_controls, "KOTN_update_status");
  kot_loose_void(document_controls, "KOTN_refresh_controls");
}

// ---------------------------------------------------------------------------
// Opening.

uint8_t KOT_Document_Manager::KOTN_open_path(KOF_String *path) {
  // Returns 1 only when the book is open. The bookmark is written after that, so a path that
  // failed to open does not enter the list.
  if (!path) return 0;
  KOF_File *scratch = get_KOT_file();
  scratch->set_KOF_path(path);
  scratch->KOF_refresh_attributes();
  if (!KOTN_open_book_display(scratch, 1)) return 0;
  KOTN_remember_bookmark_for_path(path);
  return 1;
}

KOT_Document *KOT_Document_Manager::KOTN_open_book_display(KOF_File *file, uint8_t display) {
  return KOTN_open_book_placement_window_type_display(file, 2, KOT_WINDOW_TYPE_BOOK, display);
}

// Opens a book, or returns the document that already shows it, so one book is not decoded twice.
// The result is null for a missing file, a folder that is not a book, or a failed decode. The
// caller's file object may come back with a different path.
KOT_Document *KOT_Document_Manager::KOTN_open_book_placement_window_type_display(KOF_File *file, uint32_t placement,
                                                                                 uint32_t window_type, uint8_t display) {
  if (!file || !file->get_KOF_exists()) return nullptr;
  // A file chosen inside a book opens the book.
  if (file->get_KOF_file_type() == KOF_FILE_TYPE_REGULAR) {
    // Only one level is removed: "/b/My.zqibook/page" becomes "/b/My.zqibook", while a file deeper
    // inside the book leads to a subfolder, which still has to pass the book check below.
    file->KOF_remove_last_path_component();
    file->KOF_refresh_attributes();
  }
  if (KOTN_check_book_quiet_level(file, 0) != KOT_BOOK_CHECK_IS_BOOK) return nullptr;
  KOT_Document *document = KOTN_document_at_path(file->get_KOF_path());
  if (!document) {
    // Counted before the decode, so the number covers attempts as well as successes.
    ++documents_made;
    // Decoding gets a copy because the file passed in is often the shared scratch file, whose path
    // should survive the call.
    ZQ_Ref<KOF_File> folder(manager_file_copy(file));
    document = KOT_Document::KOTN_decode_document_path_kind_mode(this, folder.get(), placement, window_type);
    if (!document) return nullptr;
    document->KOTN_clear_changed_mark();
    add_document(document);
    current_document = document;
  }
  has_opened_document = 1;
  refresh_controls(document);
  // Without a facility the manager acts as a local one, so the window is still brought to the
  // front.
  const uint32_t kind = user_facility ? user_facility->get_KOF_kind() : KOT_FACILITY_LOCAL;
  if (display && kind == KOT_FACILITY_LOCAL) {
    if (KOI_Window *window = manager_window_of(document)) window->KOI_make_key_and_order_front();
    document->KOTN_confirm_animation();
  }
  document->KOTN_inspect_selection();
  return document;
}

// Makes a panel on first use and keeps it in the field passed by reference, which owns it. Title,
// completion, option flag and multiple selection are set only at creation; later calls with other
// values for these have no effect on an existing panel. The returned pointer carries no extra
// reference. Null means that no usable open panel class is registered.
ZQ_Root *KOT_Document_Manager::make_open_panel(ZQ_Root *&field, const char *title, const char *allowed_type,
                                              int32_t flag, uint8_t several, const char *completion) {
  if (!field) {
    ZQ_Class *cls = KOT_Open_Panel::KOT_panel_class();
    ZQ_Root *made = cls ? cls->KOF_alloc() : nullptr;
    auto *panel = dynamic_cast<KOT_Open_Panel *>(made);
    if (!panel) {
      // A registered class that is not an open panel: nothing to show.
      if (made) made->KOF_release();
      return nullptr;
    }
    panel->KOF_init();
    if (completion) panel->KOT_set_completion_target_action(this, KOF_selector_from_name(completion));
    panel->set_KOT_allows_multiple_selection(several);
    panel->KOT_set_option_flag_code(flag, 1);
    if (title) {
      ZQ_Ref<KOF_String> text(manager_new_text(title));
      panel->set_KOT_title(text.get());
    }
    field = panel;
  }
  auto *panel = static_cast<KOT_Open_Panel *>(field);
  // The type is set on every call, because the document extension can change between two uses of
  // the same panel. A null type means that extension.
  ZQ_Ref<KOF_String> type(allowed_type ? manager_new_text(allowed_type) : nullptr);
  panel->set_KOT_allowed_type(allowed_type ? type.get() : get_KOTN_document_extension());
  return panel;
}

// Decodes the book at the path, or creates an empty document when the path is null or empty. The
// new document is neither listed nor made current here, so that is left to the caller.
KOT_Document *KOT_Document_Manager::KOTN_create_document_path_kind(ZQ_Class *cls, KOF_String *path, uint32_t kind) {
  if (path && path->length) {
    KOF_File *file = get_KOT_file();
    file->set_KOF_path(path);
    file->KOF_refresh_attributes();
    return KOT_Document::KOTN_decode_document_path_kind_mode(this, file, 0, kind);
  }
  // The class matters only for an empty document and is chosen in order: the argument, the
  // manager's document class, then KOT_Document itself.
  if (!cls) cls = document_class ? document_class : KOT_Document::KOF_class_record();
  return KOT_Document::KOTN_create_document_of_class_for_placement_window_type(cls, this, 0, kind);
}

// Only starts the panel. The chosen books are opened in KOTN_open_panel_did_end, whose selector
// was stored as the completion when the panel was made.
void KOT_Document_Manager::KOTN_run_open_panel(ZQ_Root *) {
  auto *panel = static_cast<KOT_Open_Panel *>(
      make_open_panel(open_panel, nullptr, nullptr, 1, 1, "KOTN_open_panel_did_end:"));
  if (!panel) return;
  panel->set_KOT_directory(last_opened_directory);
  panel->KOT_run_panel();
}

// Opens each chosen book and bookmarks those that opened. Results other than 1 change nothing, and
// one book that fails is reported without stopping the rest. The directory is remembered even when
// none of the books can be opened.
void KOT_Document_Manager::KOTN_open_panel_did_end(ZQ_Root *object) {
  auto *panel = dynamic_cast<KOT_Open_Panel *>(object);
  if (!panel || panel->get_KOT_result_code() != 1) return;
  KOTN_note_opened_directory(panel->get_KOT_chosen_directory());
  KOF_String_List *chosen = panel->get_KOT_chosen_paths();
  for (uint32_t i = 0; chosen && i < chosen->length; ++i) {
    KOF_String *path = chosen->elements[i];
    KOF_File *scratch = get_KOT_file();
    scratch->set_KOF_path(path);
    scratch->KOF_refresh_attributes();
    if (!KOTN_open_book_display(scratch, 1)) {
      manager_console("Unable to open document at path: " + manager_text(path) + "\n");
      continue;
    }
    // Removing an older entry first keeps each book in the list once and moves it to the end,
    // where the newest entries are.
    forget_bookmark(KOF_view(path));
    bookmark_paths->KOF_append_c_string(KOF_C_String{path->characters, path->length});
    // An empty entry is appended first so that both lists grow together; the panel then fills it
    // in place. The panel is asked with its own index i, while the target is the last bookmark
    // entry, and the two numbers are unrelated.
    ZQ_Ref<KOF_Bytes> empty((new KOF_Bytes)->KOF_init());
    bookmark_data->KOF_bytes_list_append_element(empty.get());
    panel->KOT_bookmark_data_at_into(i, bookmark_data->elements[bookmark_data->length - 1]);
    trim_bookmarks();
    bookmarks_changed = 1;
  }
}

// No completion is stored for this panel, so the caller runs it and reads the result. The same
// holds for the retrieve panel below.
ZQ_Root *KOT_Document_Manager::KOTN_prepare_open_from_panel() {
  auto *panel = static_cast<KOT_Open_Panel *>(
      make_open_panel(open_from_panel, "Open From", "zqidefinition", 0, 0, nullptr));
  if (panel) panel->set_KOT_directory(last_opened_directory);
  return panel;
}

ZQ_Root *KOT_Document_Manager::KOTN_prepare_retrieve_from_panel() {
  auto *panel = static_cast<KOT_Open_Panel *>(
      make_open_panel(retrieve_from_panel, "Retrieve From", nullptr, 1, 0, nullptr));
  if (panel) panel->set_KOT_directory(last_opened_directory);
  return panel;
}

// The panel is made once, but its directory, accessory view and matrix selection are set on each
// call, so the choices of the previous run do not carry over. The caller runs it.
ZQ_Root *KOT_Document_Manager::KOTN_prepare_save_to_panel() {
  if (!save_to_panel) {
    auto *panel = static_cast<KOT_Save_Panel *>((new KOT_Save_Panel)->KOF_init());
    ZQ_Ref<KOF_String> type(manager_new_text("pdf"));
    panel->get_KOT_title_string()->KOF_set_from_utf8("Save To");
    panel->set_KOT_allowed_file_type(type.get());
    panel->set_KOT_option_code(7);
    save_to_panel = panel;
  }
  auto *panel = static_cast<KOT_Save_Panel *>(save_to_panel);
  KOF_String *start = panel->get_KOT_directory_path();
  // The panel's own directory string is edited in place; without the reset the new directory would
  // be appended to the old one.
  start->set_KOF_length(0);
  start->KOF_append_characters_length(last_saved_to_directory->characters, last_saved_to_directory->length);
  start->KOF_null_terminate();
  // The controls object may be missing or of another class. The accessory view is then set to null
  // and the matrix step is skipped.
  auto *ui = dynamic_cast<KOTN_Document_Manager_UI *>(controls);
  panel->set_KOT_accessory_view(ui ? dynamic_cast<KOI_View *>(ui->get_KOTN_save_to_panel_accessory()) : nullptr);
  if (auto *matrix = ui ? dynamic_cast<KOI_Matrix *>(ui->get_KOTN_save_to_panel_matrix()) : nullptr) {
    const KOI_2D_Index second = {1, 0};
    matrix->KOI_select_entry_at_2D_index(second);
    matrix->set_KOI_selected_2D_index(second);
  }
  return panel;
}

// Reaches the shared layout object through its class name and selector. Null comes back when the
// class is absent, does not answer the selector, fails the call or yields no object.
ZQ_Root *KOT_Document_Manager::get_KOTN_page_layout() {
  ZQ_Class *cls = KOF_class_from_name("KOI_Page_Layout");
  ZQ_Root *layout = nullptr;
  if (!cls || !cls->KOF_responds_to_selector(ZQ_SEL("KOI_shared_page_layout")) ||
      !cls->KOF_perform_selector_with_arguments(ZQ_SEL("KOI_shared_page_layout"), "@", nullptr, &layout) || !layout)
    return nullptr;
  auto *ui = dynamic_cast<KOTN_Document_Manager_UI *>(controls);
  kot_loose_with_object(layout, "KOI_add_accessory_controller:", ui ? ui->get_KOTN_margins_view_controller() : nullptr);
  return layout;
}

// Needs a standard folder path; without one it prints a line and shows no panel. The choice is
// handled in KOTN_standard_document_panel_did_end.
void KOT_Document_Manager::KOTN_run_standard_document_panel() {
  if (!standard_folder_path || standard_folder_path->length == 0) {
    manager_console("No standard document path is given.\n");
    return;
  }
  auto *panel = static_cast<KOT_Open_Panel *>(make_open_panel(
      standard_document_panel, nullptr, nullptr, 1, 1, "KOTN_standard_document_panel_did_end:"));
  if (!panel) return;
  panel->set_KOT_directory(standard_folder_path);
  panel->KOT_run_panel();
}

// Uses a fresh panel that is dropped at the end, not one kept in a field. There is no completion:
// the result is read directly after the run, and the chosen folder is then bookmarked like a book.
void KOT_Document_Manager::KOTN_run_authenticate_folder_panel() {
  ZQ_Class *cls = KOT_Open_Panel::KOT_panel_class();
  ZQ_Ref<KOT_Open_Panel> panel(dynamic_cast<KOT_Open_Panel *>(cls ? cls->KOF_alloc() : nullptr));
  if (!panel) return;
  panel->KOF_init();
  panel->set_KOT_allows_multiple_selection(0);
  panel->KOT_set_option_flag_code(0, 1);
  ZQ_Ref<KOF_String> title(manager_new_text("Select Folder To Authenticate"));
  panel->set_KOT_title(title.get());
  if (auto *open = dynamic_cast<KOT_Open_Panel *>(panel.get())) {
    open->set_KOT_can_choose_folders(1);
    open->get_KOT_message_string()->KOF_set_from_utf8("Authenticate");
    open->get_KOT_prompt_string()->KOF_set_from_utf8("Authenticate");
  }
  panel->KOT_run_panel();
  KOF_String_List *chosen = panel->get_KOT_chosen_paths();
  if (panel->get_KOT_result_code() != 1 || !chosen || chosen->length == 0) return;
  KOTN_remember_bookmark_for_path(chosen->elements[0]);
}

// Unlike the ordinary open panel, this makes a new untitled document from each chosen book and
// adds no bookmark.
void KOT_Document_Manager::KOTN_standard_document_panel_did_end(ZQ_Root *object) {
  auto *panel = dynamic_cast<KOT_Open_Panel *>(object);
  if (!panel || panel->get_KOT_result_code() != 1) return;
  KOF_String_List *chosen = panel->get_KOT_chosen_paths();
  for (uint32_t i = 0; chosen && i < chosen->length; ++i) {
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    file->set_KOF_path(chosen->elements[i]);
    file->KOF_refresh_attributes();
    if (KOT_Document *document = KOTN_make_standard_document_placement(file.get(), 2)) document->KOTN_inspect_selection();
  }
}

void KOT_Document_Manager::KOTN_fill_menu_with_books_at_menu_target_action(KOF_String *path, ZQ_Root *menu,
                                                                           ZQ_Root *target, ZQ_Selector action) {
  if (!path || !menu) return;
  ZQ_Ref<KOT_Path_Access> access(static_cast<KOT_Path_Access *>((new KOT_Path_Access)->KOF_init()));
  access->set_KOF_path(path);
  access->KOF_refresh_attributes();
  ZQ_Ref<KOF_String_List> paths(static_cast<KOF_String_List *>((new KOF_String_List)->KOF_init_with_capacity(16)));
  access->KOT_list_books_for_into_menu_paths_action_target(this, menu, paths.get(), action, target);
}

// ---------------------------------------------------------------------------
// Standard and default documents.

void KOT_Document_Manager::KOTN_standard_document_path() {
  // Input and output both go through the shared scratch file. On entry its path is a bare name
  // without extension; on return it is the book found, or an empty path with the exists mark
  // cleared. The order is the standard folder, the user's own folder under Documents, then the
  // bundled templates, so a user's book hides a bundled one of the same name.
  KOF_File *scratch = get_KOT_file();
  // Name and extension are copied first because each candidate tried below overwrites the scratch
  // path.
  const std::string name = manager_text(scratch->get_KOF_path());
  const std::string extension = manager_text(get_KOTN_document_extension());
  // A successful test has a wanted side effect: the scratch file is left pointing at the book,
  // which is the method's answer.
  auto found = [&](const std::string &candidate) {
    if (candidate.empty()) return false;
    scratch->KOF_set_path_text(candidate.c_str());
    scratch->KOF_refresh_attributes();
    return KOTN_check_book_quiet_level(scratch, 3) == KOT_BOOK_CHECK_IS_BOOK;
  };
  const std::string folder = manager_text(standard_folder_path);
  // With the standard folder "/S", the name "default_desktop" and the extension "zqibook", the
  // first candidate is "/S/default_desktop.zqibook".
  if (!folder.empty() && found(folder + "/" + name + "." + extension)) return;
  if (found(manager_home() + "/Documents/Quorvel/Standard/" + name + "." + extension)) return;
  if (user_facility) {
    ZQ_Ref<KOF_String> bundle(manager_new_text(k_engine_bundle));
    ZQ_Ref<KOF_String> resource(manager_new_text(name));
    ZQ_Ref<KOF_String> templates(manager_new_text(k_template_folder));
    KOT_Bundle_Loader *loader = user_facility->KOT_nib_loader_for_bundle(bundle.get());
    KOF_String *book = loader ? loader->KOT_path_for_book_resource_in_directory(resource.get(), templates.get()) : nullptr;
    if (book && found(manager_text(book))) return;
  }
  scratch->KOF_set_path_text("");
  // The last failed candidate may have left its attributes behind, and callers decide by the
  // exists mark alone.
  scratch->set_KOF_exists(0);
}

// Falls back to KOTN_new_default_document both when no standard book is found and when the found
// one cannot be decoded.
KOT_Document *KOT_Document_Manager::KOTN_open_standard_document() {
  KOF_File *scratch = get_KOT_file();
  scratch->KOF_set_path_text(k_standard_document_name);
  KOTN_standard_document_path();
  if (scratch->get_KOF_exists()) {
    if (KOT_Document *document = KOTN_make_standard_document_placement(scratch, 2)) {
      document->KOTN_inspect_selection();
      return document;
    }
    return static_cast<KOT_Document *>(KOTN_new_default_document());
  }
  manager_console("Standard default document does not exist, will use the system default document instead.\n");
  return static_cast<KOT_Document *>(KOTN_new_default_document());
}

// Takes a bare name, since the search adds folder and extension. There is no fallback here: a
// missing book gives null.
KOT_Document *KOT_Document_Manager::KOTN_open_standard_document_named(KOF_String *name) {
  if (!name || !name->length) return nullptr;
  KOF_File *scratch = get_KOT_file();
  scratch->set_KOF_path(name);
  KOTN_standard_document_path();
  if (!scratch->get_KOF_exists()) return nullptr;
  KOT_Document *document = KOTN_make_standard_document_placement(scratch, 2);
  if (document) document->KOTN_inspect_selection();
  return document;
}

// Builds a new untitled document from a template book. There is no search for an open document at
// that path, so each call makes another one. The caller still has to inspect the selection
// afterwards.
KOT_Document *KOT_Document_Manager::KOTN_make_standard_document_placement(KOF_File *file, uint32_t placement) {
  if (!file) return nullptr;
  ++documents_made;
  // Kept as text for the messages below, as the file is often the shared scratch file and may be
  // reused before they are printed.
  const std::string path = manager_text(file->get_KOF_path());
  ZQ_Ref<KOF_File> folder(manager_file_copy(file));
  KOT_Document *document = KOT_Document::KOTN_decode_document_path_kind_mode(this, folder.get(), placement, KOT_WINDOW_TYPE_BOOK);
  if (!document) {
    manager_console("Could not make standard document named:" + path + "\n");
    return nullptr;
  }
  has_opened_document = 1;
  // The document is turned into an untitled one before it is listed, so a search by book path does
  // not meet it while it is still tied to the template.
  document->KOTN_reset_to_untitled();
  // The template stays as it is: the new document works on its own copy.
  if (!document->KOTN_forget_saved_path()) manager_console("Document backstore error." + path + "\n");
  add_document(document);
  current_document = document;
  refresh_controls(document);
  document->KOTN_prepare_page_widget();
  return document;
}

// Tries the bundled template first and creates an empty document of the manager's class when that
// fails. It does not look in the standard folders. Without a document class it returns null at
// once, even if a template exists.
ZQ_Root *KOT_Document_Manager::KOTN_new_default_document() {
  if (!document_class) return nullptr;
  KOT_Document *document = nullptr;
  KOF_File *scratch = get_KOT_file();
  // Clears what an earlier call left behind; otherwise the exists test below could take an
  // unrelated path for the template.
  scratch->KOF_set_path_text("");
  scratch->set_KOF_exists(0);
  if (user_facility) {
    ZQ_Ref<KOF_String> bundle(manager_new_text(k_engine_bundle));
    ZQ_Ref<KOF_String> resource(manager_new_text(k_standard_document_name));
    ZQ_Ref<KOF_String> templates(manager_new_text(k_template_folder));
    KOT_Bundle_Loader *loader = user_facility->KOT_nib_loader_for_bundle(bundle.get());
    if (KOF_String *book = loader ? loader->KOT_path_for_book_resource_in_directory(resource.get(), templates.get()) : nullptr) {
      scratch->set_KOF_path(book);
      scratch->KOF_refresh_attributes();
    }
  }
  if (scratch->get_KOF_exists()) document = KOTN_make_standard_document_placement(scratch, 2);
  if (!document) {
    ++documents_made;
    document = KOT_Document::KOTN_create_document_of_class_for_placement_window_type(document_class, this, 2, 1);
    if (document) {
      add_document(document);
      current_document = document;
      has_opened_document = 1;
    }
  }
  refresh_controls(document);
  if (document) {
    document->KOTN_inspect_selection();
    const uint32_t kind = user_facility ? user_facility->get_KOF_kind() : KOT_FACILITY_LOCAL;
    if (kind == KOT_FACILITY_LOCAL) {
      if (KOI_Window *window = manager_window_of(document)) window->KOI_make_key_and_order_front();
      document->KOTN_prepare_page_widget();
    }
  }
  return document;
}

// Replaces a document by a fresh read of its book. The old document stays alive until the new one
// is open, so a failure can put it back at its old place with its window. An object that is not a
// document gives null.
ZQ_Root *KOT_Document_Manager::KOTN_revert_document(ZQ_Root *object) {
  auto *old_document = dynamic_cast<KOT_Document *>(object);
  if (!old_document) return nullptr;
  // A manager whose preferences were never loaded has neither its document
  // list nor its scratch file yet: it loads them first.
  if (!documents || !get_KOT_file()) KOTN_load_preferences();
  if (!documents || !get_KOT_file()) {
    manager_console("Cannot revert document without the document manager's preferences.\n");
    return old_document;
  }
  KOT_Document_Folder *folder = old_document->get_KOTN_document_folder();
  // Copied as text because it is used again after the old document and the scratch file have been
  // through further calls.
  const std::string book = manager_text(folder ? folder->get_KOTN_book_path() : nullptr);
  KOF_File *scratch = get_KOT_file();
  scratch->KOF_set_path_text(book.c_str());
  scratch->KOF_refresh_attributes();
  if (KOI_Window *window = manager_window_of(old_document)) window->KOI_order_out();
  const int32_t index = index_of(old_document);
  const bool was_current = current_document == old_document;
  // The old document has to leave the list before the book is opened again. Otherwise
  // KOTN_document_at_path would find it, and the open would return the same unreverted document
  // without reading the book.
  if (index >= 0) documents->KOF_remove_element_at_index(static_cast<uint32_t>(index));
  if (was_current) current_document = nullptr;
  KOT_Document *reopened = KOTN_open_book_display(scratch, 1);
  if (reopened) {
    // The old document held the manager's reference while it was listed.
    if (index >= 0) {
      if (KOT_Animation_Layer *animation = kot_widget_animation_layer(old_document->get_KOT_page_widget()))
        animation->KOT_stop_animation(0);
      old_document->KOTN_window_will_close(nullptr);
      old_document->KOF_autorelease();
    }
    // The open method sets the current document only when it decodes a book, so this also covers a
    // result that was already in the list.
    current_document = reopened;
    return reopened;
  }
  manager_console("Cannot revert document named: " + book + "\n");
  if (index >= 0) {
    // The place is limited to the present length, because the failed open may have changed the
    // list. With index 2 of three documents, two remain after the removal, and the document goes
    // back in at 2, the end.
    const uint32_t at = static_cast<uint32_t>(index) < documents->length ? static_cast<uint32_t>(index) : documents->length;
    documents->KOF_object_array_insert_element_at_index(old_document, at);
  }
  if (KOI_Window *window = manager_window_of(old_document)) window->KOI_order_front();
  current_document = old_document;
  return old_document;
}

// ---------------------------------------------------------------------------
// Closing and quitting.

uint8_t KOT_Document_Manager::KOTN_review_unsaved_documents() {
  // Returns 1 when the application may quit and 0 when it has to stay. An empty list answers 1
  // without an alert.
  const uint32_t count = get_KOTN_document_count();
  if (!count) return 1;
  if (current_document) {
    auto *screen = dynamic_cast<KOT_Full_Screen_Controller *>(
        current_document->get_KOTN_existing_full_screen_controller());
    // A full-screen document turns the request into leaving full screen. The answer is 0, so
    // quitting has to be requested again.
    if (screen && screen->get_KOT_is_full_screen()) {
      screen->KOT_end_full_screen();
      return 0;
    }
  }
  bool any_changed = false;
  // The loop stops at the first changed document, since one is enough to need the alert.
  for (uint32_t i = count; i-- > 0 && !any_changed;) any_changed = document_at(i)->KOTN_has_unsaved_changes();
  if (!any_changed) {
    release_every_document();
    return 1;
  }
  ZQ_Ref<KOF_String> title(manager_new_text("Quit"));
  ZQ_Ref<KOF_String> message(manager_new_text("You have unsaved documents."));
  ZQ_Ref<KOF_String> review(manager_new_text("Review Unsaved"));
  ZQ_Ref<KOF_String> anyway(manager_new_text("Quit Anyway"));
  ZQ_Ref<KOF_String> cancel(manager_new_text("Don't Quit"));
  // Nobody can answer (a headless run, a terminate request): every book is
  // reviewed, which saves those that have a path and leaves the others.
  const bool unattended = KOI_Alert::KOI_is_unattended();
  uint32_t answer =
      KOI_Alert::KOI_run_alert_with_title_message_default_button_title_alternate_button_title_other_button_title(
          title.get(), message.get(), review.get(), anyway.get(), cancel.get());
  // The alert's own answer is replaced in an unattended run, so neither "Quit Anyway" nor a
  // refusal can come from a default return value.
  if (unattended) answer = KOT_QUIT_REVIEW_UNSAVED;
  if (answer == KOT_QUIT_ANYWAY) {
    release_every_document();
    return 1;
  }
  // "Don't Quit", and an alert closed without a button, keep everything.
  if (answer != KOT_QUIT_REVIEW_UNSAVED) return 0;
  uint8_t may_quit = 1;
  ZQ_Ref<KOF_String> quit(manager_new_text("Quit"));
  // Documents without changes are skipped and stay listed. When a user refuses at one document,
  // the loop ends, but those already reviewed have been closed and do not come back.
  for (uint32_t i = documents->length; i-- > 0;) {
    KOT_Document *document = document_at(i);
    if (!document || !document->KOTN_has_unsaved_changes()) continue;
    if (!document->KOTN_review_unsaved_changes(quit.get())) {
      may_quit = 0;
      // Unanswered, the other books are still saved where they can be.
      if (unattended) continue;
      break;
    }
    if (current_document == document) current_document = nullptr;
    // The place is emptied, not removed, so positions hold still during the review. With documents
    // 0 and 2 of three changed, places 2 and 0 become null and the sweep below leaves the former
    // document 1 alone in the list.
    documents->elements[i] = nullptr;
    document->KOTN_window_will_close(nullptr);
    document->KOF_autorelease();
  }
  // The emptied places leave the list.
  for (uint32_t i = documents->length; i-- > 0;)
    if (!documents->elements[i]) documents->KOF_remove_element_at_index(i);
  return may_quit;
}

namespace {

// How long each step of the power-off review asks the system to wait.
constexpr int32_t k_manager_power_off_postponement = 20000;

// Called before the alert, before each changed document's review and before each release, so that
// one request need not cover the whole list. For three documents, two of them changed and
// reviewed, that makes 1 + 2 + 3 = 6 calls.
void manager_postpone_power_off() {
  KOT_Copy_Service_Contents_File::get_KOT_shared_copy_contents_file()->KOT_extend_power_off_by(
      k_manager_power_off_postponement);
}

}  // namespace

// The power-off counterpart of the quit review. It cannot refuse: the alert has no third button,
// nothing is returned, and the documents are released at the end whatever the answer was.
void KOT_Document_Manager::KOTN_review_for_power_off(ZQ_Root *) {
  if (!documents || !documents->length) return;
  bool any_changed = false;
  for (uint32_t i = documents->length; i-- > 0 && !any_changed;) {
    KOT_Document *document = document_at(i);
    any_changed = document && document->KOTN_has_unsaved_changes();
  }
  // Every book goes, each after one more postponement.
  auto release_postponing = [this] {
    current_document = nullptr;
    while (documents->length) {
      ZQ_Root *document = documents->elements[documents->length - 1];
      documents->KOF_remove_element_at_index(documents->length - 1);
      manager_postpone_power_off();
      if (document) document->KOF_release();
    }
  };
  // Asked for before the alert opens, because the alert may wait for a person.
  manager_postpone_power_off();
  if (!any_changed) {
    release_postponing();
    return;
  }
  ZQ_Ref<KOF_String> title(manager_new_text("Quit"));
  ZQ_Ref<KOF_String> message(manager_new_text("You have unsaved documents."));
  ZQ_Ref<KOF_String> review(manager_new_text("Review Unsaved"));
  ZQ_Ref<KOF_String> anyway(manager_new_text("Quit Anyway"));
  // Nobody can answer: every changed book is asked, which saves those that
  // have a path.
  const bool unattended = KOI_Alert::KOI_is_unattended();
  uint32_t answer =
      KOI_Alert::KOI_run_alert_with_title_message_default_button_title_alternate_button_title_other_button_title(
          title.get(), message.get(), review.get(), anyway.get(), nullptr);
  if (unattended) answer = KOT_QUIT_REVIEW_UNSAVED;
  // With another answer no document is asked to save, and the method goes straight to the release.
  if (answer == KOT_QUIT_REVIEW_UNSAVED) {
    for (uint32_t i = documents->length; i-- > 0;) {
      KOT_Document *document = document_at(i);
      if (!document || !document->KOTN_has_unsaved_changes()) continue;
      manager_postpone_power_off();
      // The outcome is not used, because the document is released below in either case.
      document->KOTN_review_before_logout();
    }
  }
  release_postponing();
}

void KOT_Document_Manager::KOTN_save_all_documents(ZQ_Root *) {
  for (uint32_t i = get_KOTN_document_count(); i-- > 0;) document_at(i)->KOTN_save_document();
}

// ---------------------------------------------------------------------------
// Directories and bookmarks.

void KOT_Document_Manager::KOTN_note_opened_directory(KOF_String *path) {
  // The text is copied before the string is rewritten, so even last_opened_directory itself can be
  // passed in. The value goes both into memory, for the next panel, and into the preferences, for
  // the next start; null stands for the home directory.
  const std::string directory = manager_directory_or_home(path);
  manager_set_text(last_opened_directory, directory);
  manager_store_preference("KOT_last_opened_directory", directory);
}

void KOT_Document_Manager::KOTN_note_saved_to_directory(KOF_String *path) {
  const std::string directory = manager_directory_or_home(path);
  manager_set_text(last_saved_to_directory, directory);
  manager_store_preference("KOT_last_saved_to_directory", directory);
}

// An object that is not a save panel counts as having no directory, so the home directory is
// remembered and no bookmark is made.
void KOT_Document_Manager::KOTN_note_saved_panel(ZQ_Root *panel) {
  auto *save_panel = dynamic_cast<KOT_Save_Panel *>(panel);
  const std::string directory = manager_directory_or_home(save_panel ? save_panel->get_KOT_chosen_directory() : nullptr);
  manager_set_text(last_saved_directory, directory);
  manager_store_preference("KOT_last_saved_directory", directory);
  KOF_String *chosen = save_panel ? save_panel->get_KOT_chosen_path() : nullptr;
  if (chosen && chosen->length) KOTN_remember_bookmark_for_path(chosen);
}

void KOT_Document_Manager::KOTN_remember_bookmark_for_path(KOF_String *path) {
  // The path is marked as a directory because a book is a folder. If no URL can be made from it,
  // the bookmark lists stay unchanged.
  ZQ_Ref<KOI_URL> url(KOT_URL_Bookmark_Resolver::KOI_file_url_with_path_is_directory(path, 1));
  if (!url) return;
  add_bookmark(path, url.get());
}

// Removes matching entries from both lists at the same index. Going from the end keeps the indexes
// still to be visited valid after a removal.
void KOT_Document_Manager::forget_bookmark(std::string_view path) {
  for (uint32_t i = bookmark_paths->length; i-- > 0;) {
    if (KOF_view(bookmark_paths->elements[i]) != path) continue;
    // Ranges name their first and last entry, so (i, i) covers exactly one.
    bookmark_paths->KOF_remove_range(KOF_make_range(i, i));
    // The data list can be shorter than the path list, in which case there is no partner to
    // remove.
    if (i < bookmark_data->length) bookmark_data->KOF_remove_range(KOF_make_range(i, i));
  }
}

// The empty bytes are appended even if no bookmark data can be fetched, because the two lists have
// to keep the same length. The object passed as url may be of another class; its entry then stays
// empty.
void KOT_Document_Manager::add_bookmark(KOF_String *path, ZQ_Root *url) {
  forget_bookmark(KOF_view(path));
  bookmark_paths->KOF_append_c_string(KOF_C_String{path->characters, path->length});
  ZQ_Ref<KOF_Bytes> empty((new KOF_Bytes)->KOF_init());
  bookmark_data->KOF_bytes_list_append_element(empty.get());
  if (auto *file_url = dynamic_cast<KOI_URL *>(url))
    if (bookmark_data->length) file_url->KOI_get_security_scoped_bookmark_data(bookmark_data->elements[bookmark_data->length - 1]);
  trim_bookmarks();
  bookmarks_changed = 1;
}

// Cuts the oldest bookmarks, which are at the front. Entries go in a batch, not one at a time:
// from one over the limit, removing 129 leaves exactly the trimmed length, and the next 128
// additions need no cut.
void KOT_Document_Manager::trim_bookmarks() {
  if (bookmark_paths->length <= KOT_BOOKMARK_LIMIT) return;
  const uint32_t cut = KOT_BOOKMARK_LIMIT - KOT_BOOKMARK_TRIMMED_LENGTH + 1;  // entries 0 to 128
  bookmark_paths->KOF_remove_range(KOF_make_range(0, cut - 1));
  // A shorter data list loses only what it has. The test for zero is needed because data_cut - 1
  // would wrap to the largest unsigned value.
  const uint32_t data_cut = bookmark_data->length < cut ? bookmark_data->length : cut;
  if (data_cut) bookmark_data->KOF_remove_range(KOF_make_range(0, data_cut - 1));
}

// ---------------------------------------------------------------------------
// Other.

void KOT_Document_Manager::set_KOTN_document_icon_name(KOF_String *value) {
  manager_set_text(document_icon_name, manager_text(value));
  // Drops the cached image, so the next KOTN_document_icon call loads the one with the new name.
  ZQ_RELEASE(document_icon);
}

// Loads the icon on first request and keeps it in the field. A cached icon is returned even
// without a facility; without a name or facility the result is null. A load that gives null is
// tried again on the next call.
ZQ_Root *KOT_Document_Manager::KOTN_document_icon() {
  if (document_icon || !document_icon_name || document_icon_name->length == 0 || !user_facility) return document_icon;
  ZQ_Ref<KOF_String> bundle(manager_new_text("Quorvel_KOT"));
  ZQ_Ref<KOF_String> folder(manager_new_text("Images"));
  KOT_Bundle_Loader *loader = user_facility->KOT_nib_loader_for_bundle(bundle.get());
  document_icon = KOI_Image::KOI_image_from_name_resource_name_collection(document_icon_name, folder.get(), loader);
  return document_icon;
}

uint8_t KOT_Document_Manager::KOTN_create_folder_at_context(KOF_String *path, ZQ_Root *) {
  manager_out("this needs to be transfered to KOT_Document instance method\n");
  const std::string folder = manager_text(path);
  // Creates one folder that only its owner can use. Parent folders are not created, and a folder
  // that already exists counts as a failure; either case gives the beep and 0. An empty or null
  // path fails without reaching mkdir.
  const bool made = !folder.empty() && ::mkdir(folder.c_str(), 0700) == 0;
  if (!made) KOT_Speech_Synthesizer::get_KOT_shared_instance()->KOT_beep();
  return made ? 1 : 0;
}

// This and the two methods after it only report that a subclass has to supply them, and return
// null; callers therefore have to accept null.
ZQ_Root *KOT_Document_Manager::HK_new_untitled_document() {
  manager_need_to_overload(this, "HK_new_untitled_document", "Need to implement copy service transfer in subclass");
  return nullptr;
}

ZQ_Root *KOT_Document_Manager::HK_new_document_from_object(ZQ_Root *) {
  manager_need_to_overload(this, "HK_new_document_from_object:",
                           "Need to implement file manager definition string transfer in subclass");
  return nullptr;
}

ZQ_Root *KOT_Document_Manager::HK_new_document_from_definition(KOF_String *) {
  manager_need_to_overload(this, "HK_new_document_from_definition:", "Need to implement definition string transfer in subclass");
  return nullptr;
}

// ---------------------------------------------------------------------------
// Archive.

void KOT_Document_Manager::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  // Has to come before the first manager_key call, which reads the table directly.
  manager_build_keys();
  coder->KOF_encode_object_for_key(last_opened_directory, manager_key(MANAGER_KEY_LAST_OPENED));
  coder->KOF_encode_object_for_key(last_saved_directory, manager_key(MANAGER_KEY_LAST_SAVED));
  coder->KOF_encode_object_for_key(last_saved_to_directory, manager_key(MANAGER_KEY_LAST_SAVED_TO));
  coder->KOF_encode_object_for_key(bookmark_paths, manager_key(MANAGER_KEY_BOOKMARK_PATHS));
  coder->KOF_encode_object_for_key(bookmark_data, manager_key(MANAGER_KEY_BOOKMARK_DATA));
  // Left out when there is no converter, and decoding then keeps whatever converter the manager
  // already has.
  if (image_export_converter) coder->KOF_encode_object_for_key(image_export_converter, manager_key(MANAGER_KEY_EXPORT_CONVERTER));
}

namespace {

// Reads the key's nested object into `field` when the archive holds one
// of the field's class: its contents replace the field's. Anything else
// under the key leaves the field as it was.
template <class T>
void manager_decode_into(KOF_Keyed_Coder *coder, T *field, KOF_String *key, void (*copy)(T *field, T *read)) {
  uint32_t status = 0;
  ZQ_Root *read = coder->KOF_decode_object_for_key_status(nullptr, key, &status);
  if (!read) return;
  // The archive decides which object lies under a key, so the class is tested before the
  // static_cast. A null field is skipped as well, which is the case before the preferences were
  // loaded.
  if (read->KOF_is_kind_of_class(T::KOF_class_record()) && field) copy(field, static_cast<T *>(read));
  read->KOF_release();
}

}  // namespace

// Copies the archived values into the strings and lists that KOTN_load_preferences made, so that
// method has to run first. The preferences themselves are not written.
void KOT_Document_Manager::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  manager_build_keys();
  auto copy_string = [](KOF_String *field, KOF_String *read) { manager_set_text(field, manager_text(read)); };
  manager_decode_into<KOF_String>(coder, last_opened_directory, manager_key(MANAGER_KEY_LAST_OPENED), copy_string);
  manager_decode_into<KOF_String>(coder, last_saved_directory, manager_key(MANAGER_KEY_LAST_SAVED), copy_string);
  manager_decode_into<KOF_String>(coder, last_saved_to_directory, manager_key(MANAGER_KEY_LAST_SAVED_TO), copy_string);
  manager_decode_into<KOF_String_List>(coder, bookmark_paths, manager_key(MANAGER_KEY_BOOKMARK_PATHS),
                                       [](KOF_String_List *field, KOF_String_List *read) { field->KOF_string_list_copy_from(read); });
  manager_decode_into<KOF_Bytes_List>(coder, bookmark_data, manager_key(MANAGER_KEY_BOOKMARK_DATA),
                                      [](KOF_Bytes_List *field, KOF_Bytes_List *read) { field->KOF_bytes_list_copy_from(read); });
  uint32_t status = 0;
  ZQ_Root *converter = coder->KOF_decode_object_for_key_status(nullptr, manager_key(MANAGER_KEY_EXPORT_CONVERTER), &status);
  if (converter) {
    ZQ_Class *expected = KOF_class_from_name("KOT_Image_Export_Converter");
    // Here the decoded object itself becomes the field and its reference moves with it, unlike the
    // strings and lists above, whose contents are copied. An object of another class is released,
    // as is one whose expected class is not registered.
    if (expected && converter->KOF_is_kind_of_class(expected)) {
      ZQ_RELEASE(image_export_converter);
      image_export_converter = converter;
    } else {
      converter->KOF_release();
    }
  }
  // Every path has its data entry, and the two lists stay within bounds.
  if (bookmark_paths && bookmark_data) {
    // Missing data entries are filled in before duplicates are removed, because that step deletes
    // the same index from both lists and needs the index to exist in each.
    ZQ_Ref<KOF_Bytes> empty((new KOF_Bytes)->KOF_init());
    while (bookmark_data->length < bookmark_paths->length) bookmark_data->KOF_bytes_list_append_element(empty.get());
    // An archive written before a book was kept once holds it again and
    // again: its latest entry stays.
    for (uint32_t i = bookmark_paths->length; i-- > 1;) {
      // Held as a copy, since removing earlier entries moves the list elements while the inner
      // loop still compares against this path.
      const std::string kept(KOF_view(bookmark_paths->elements[i]));
      for (uint32_t j = i; j-- > 0;) {
        if (KOF_view(bookmark_paths->elements[j]) != kept) continue;
        bookmark_paths->KOF_remove_range(KOF_make_range(j, j));
        bookmark_data->KOF_remove_range(KOF_make_range(j, j));
        // Removing an earlier entry shifts the kept one down by one, and i has to follow it. For
        // the paths A, B, A the outer index starts at 2, entry 0 is removed, i becomes 1 and the
        // list ends as B, A.
        --i;
      }
    }
    // Trimming follows the removal of duplicates, so repeated entries do not push older, distinct
    // books out of the list.
    trim_bookmarks();
    // Data entries beyond the last path belong to no book. With 3 paths and 5 data entries, the
    // range 3 to 4 is removed.
    if (bookmark_data->length > bookmark_paths->length)
      bookmark_data->KOF_remove_range(KOF_make_range(bookmark_paths->length, bookmark_data->length - 1));
  }
  bookmarks_changed = 1;
}
