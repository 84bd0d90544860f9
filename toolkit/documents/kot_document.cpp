// The document: its creation, accessors, options, titles, pages, changes
// and archive. Writing, saving and copying its book is in
// kot_document_writing.cpp.
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_windows.h"

#include "foundation/base/zq_scope_guard.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_stream.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file_service.h"
#include "foundation/files/kof_resource_directory.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_once.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_account_transfer_interface.h"
#include "toolkit/documents/kot_full_screen_controller.h"
#include "toolkit/documents/kot_print_info.h"
#include "toolkit/documents/kot_file_panels.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/internal/kot_loose_send.h"
#include "toolkit/documents/kot_user_default_settings_window.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/documents/kot_document_internal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

// ---- What the document's files share ----

namespace kot_document {

// Gives back a new reference that the caller must release or hand to a ZQ_Ref. The capacity is 16
// bytes more than the text, so "document" (8 bytes) asks for 24. Empty text skips the copy but is
// still terminated, so new_text("") gives a usable string object, not null.
KOF_String *new_text(std::string_view value) {
  KOF_String *s = (new KOF_String)->KOF_init_with_capacity(static_cast<uint32_t>(value.size() + 16));
  if (!value.empty()) s->KOF_copy_c_string(KOF_C_String{value.data(), static_cast<uint32_t>(value.size())});
  s->KOF_null_terminate();
  return s;
}

void console(const std::string &line) {
  KOF_Console::get_KOF_shared_console()->KOF_print_characters(
      KOF_C_String{line.c_str(), static_cast<uint32_t>(line.size())});
}

void out(const std::string &line) {
  KOF_Stream::get_KOF_shared_stream()->KOF_print_characters(
      KOF_C_String{line.c_str(), static_cast<uint32_t>(line.size())});
}

// A null window, or one that is not a KOI_Window, makes the cast null, so documents without a
// window can call this freely.
void mark_window_needs_saving(ZQ_Root *window, uint8_t flag) {
  if (auto *kit = dynamic_cast<KOI_Window *>(window)) kit->KOI_update_needs_saving(flag);
}

void refresh_controls_status(ZQ_Root *controls) { kot_loose_void(controls, "KOTN_update_status"); }

// Taken before a method moves the folder to other pages and handed back to restore() afterwards.
// The folder's position decides which files the document's links reach, so a method that moves it
// for its own work has to put it back.
Folder_Place place_of(KOT_Document_Folder *folder) {
  return Folder_Place{folder->get_KOTN_page_number(), folder->get_KOTN_overlay_number()};
}

void restore(KOT_Document_Folder *folder, Folder_Place place) {
  // Page -1 means that the folder stands at the book itself, not at a page. That place can't be
  // set as an unsigned page number, so the folder is reset to the book and its two numbers are put
  // back one by one.
  if (place.page >= 0) {
    folder->KOTN_set_page_overlay(static_cast<uint32_t>(place.page), place.overlay);
  } else {
    folder->KOTN_reset_to_book();
    folder->set_KOTN_page_number(-1);
    folder->set_KOTN_overlay_number(place.overlay);
  }
}

// Pure text work, the disk is not asked: "/a/Book/document.x" gives "/a/Book", "/document.x" gives
// "/", and a bare "document.x" gives ".".
std::string parent_of(const std::string &path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Reads a book's main file as binary first and as text if that yields nothing. `object` may be
// null, for a new object, or an existing one to read into. The answer carries a reference for the
// caller. Each attempt gets its own coder, so a failed binary read leaves nothing behind in the
// text coder.
ZQ_Root *decode_book_file(ZQ_Root *object, KOF_String *path, ZQ_Root *document, ZQ_Root *owner,
                          const KOT_Encoding_Options_Record &options) {
  ZQ_Class *document_class = KOT_Document::get_KOTN_decoded_document_class();
  ZQ_Ref<KOT_Dictionary_Coder> coder(
      (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, document, owner, options));
  coder->set_KOT_root_subclass(document_class);
  // The extra reference is the one the answer carries when the coder gives the same object back.
  // When it gives another object instead, this reference is returned below.
  if (object) object->KOF_retain();
  ZQ_Root *result = coder->KOT_decode_root_object_from_path(object, path);
  if (result && result != object) {
    if (object) object->KOF_release();
    return result;
  }
  if (result) {
    // The same object back: decoded when the archive held pairs.
    if (coder->get_KOT_key_count() > 0) return result;
    // The object came back but no pairs were read, so this was not a binary archive. The reference
    // taken for the binary attempt is dropped here, because the text attempt takes its own.
    result->KOF_release();
  }
  // Only the encoding type differs in this copy. The other options, such as a security type set by
  // the caller, hold for the text attempt as well.
  KOT_Encoding_Options_Record text_options = options;
  text_options.encoding_type = KOT_ENCODING_TYPE_TEXT;
  ZQ_Ref<KOT_Dictionary_Coder> text_coder(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, document, owner, text_options));
  text_coder->set_KOT_root_subclass(document_class);
  if (object) object->KOF_retain();
  return text_coder->KOT_decode_root_object_from_path(object, path);
}

}  // namespace kot_document

using namespace kot_document;

struct KOT_Page_List {
  // The index is the page number, and slot 0 is the background page. A null slot is a page not
  // loaded yet or a spare slot, not an error. Each record here is an owned reference held as a
  // plain pointer, so clearing or deleting the vector does not release it.
  std::vector<KOT_Layer_Manager *> slots;
  // While the list was rearranged since the book was last written or read:
  // for each slot, the page number whose folder in the saved book holds
  // its page (k_no_page_folder for a page made since). Slots beyond the
  // list have no folder. Empty while the list follows the book.
  std::vector<uint32_t> folders;
  // How many pages the saved book had when the rearranging began.
  uint32_t saved_count = 0;
};

namespace {

// As the largest 32-bit value it also fails the range tests against saved_count in
// renumber_page_folders(), which therefore passes over new pages without a test of their own.
constexpr uint32_t k_no_page_folder = 0xFFFFFFFFu;

// Starts following the book's folders before the first rearrangement:
// the pages the book counts (a folder beyond them is none of its pages).
void follow_page_folders(KOT_Page_List *list, uint32_t highest_page_number) {
  // A list already being followed is left alone: a second rearrangement has to build on the first
  // one's mapping, not start again from the identity.
  if (!list->folders.empty()) return;
  // Pages count from 0, so a highest page of 3 gives 4 folders, mapped 0, 1, 2, 3. This has to run
  // before the slots are moved, while slot and folder numbers still agree.
  const uint32_t count = highest_page_number + 1;
  list->saved_count = count;
  list->folders.resize(count);
  for (uint32_t k = 0; k < count; ++k) list->folders[k] = k;
}

// The saved book's folder of a slot's page (the slot's own while the list
// follows the book).
uint32_t page_folder_of(const KOT_Page_List *list, uint32_t page) {
  // Example: 4 saved pages with a page inserted at 2 give the folders 0, 1, none, 2, 3. Slot 3
  // then answers 2, while slot 2 and a slot 9 beyond the list answer k_no_page_folder.
  if (!list || list->folders.empty()) return page;
  return page < list->folders.size() ? list->folders[page] : k_no_page_folder;
}

}  // namespace

namespace {

KOT_Once document_once("KOT_Document");

// One list for all documents, filled once by build_keys() and only read afterwards, which is why
// key_at() takes no lock.
KOF_String_List *document_keys = nullptr;

std::once_flag keys_once;

// There is no check here: build_keys() must have run and the index must be below
// KOT_DOCUMENT_KEY_COUNT. The initializer and both archive methods call build_keys() first for
// this reason.
KOF_String *key_at(uint32_t index) { return document_keys->elements[index]; }

// May be called any number of times and from several threads: call_once lets one caller fill the
// list and makes the others wait until it is ready.
void build_keys() {
  std::call_once(keys_once, [] {
    // The position of a name is its KOT_DOCUMENT_KEY_ number, so the order must match those
    // constants. The names are also the keys stored in books: change one and the value under the
    // old key is no longer found, so reading falls back to the default.
    static const char *const k_names[KOT_DOCUMENT_KEY_COUNT] = {
        "KOT_document_window_type",   "KOT_document_unique_counter", "KOT_document_name",
        "KOT_document_window_frame",  "KOT_document_auto_save",      "KOT_document_caution_notice",
        "KOT_document_saved_path",    "KOT_document_current_page",   "KOT_document_highest_page",
        "KOT_document_page_class",    "KOT_document_full_screen",    "KOT_document_print_info",
        "KOT_document_unique_names",  "KOT_document_page",           "KOT_document_page_view_link",
        "KOT_document_page_widget",   "KOT_document_has_page_view",  "KOT_document_server_transfer",
    };
    KOF_C_String records[KOT_DOCUMENT_KEY_COUNT];
    for (uint32_t i = 0; i < KOT_DOCUMENT_KEY_COUNT; ++i)
      records[i] = KOF_C_String{k_names[i], static_cast<uint32_t>(std::char_traits<char>::length(k_names[i]))};
    document_keys = KOF_string_list_from_records(records, KOT_DOCUMENT_KEY_COUNT);
  });
}

// The name is the selector's, with its colons, and not the C++ method's:
// KOTN_set_window_type_display reports itself as "KOTN_set_window_type:display:".
void need_to_overload(const ZQ_Root *object, const char *name) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(name), object, KOF_note("This method always needs to be overloaded."));
}

// A null object or a null class answers false, so the result of a failed decoding can be passed
// without a test.
bool is_kind_of(ZQ_Root *object, ZQ_Class *cls) { return object && cls && object->KOF_is_kind_of_class(cls); }

// Answers the facility's document options, or the general record for documents when there is no
// facility or its options are of another class. The record is a copy, so callers can change the
// encoding or security type for one reading without touching the facility's settings.
KOT_Encoding_Options_Record document_record_of(KOT_User_Facility *facility) {
  if (facility)
    if (auto *options = dynamic_cast<KOT_Encoding_Options *>(facility->get_KOT_encoding_options()))
      return *options->get_KOT_document_options();
  return KOT_encoding_options_record_for(KOT_ENCODING_DOCUMENT);
}

}  // namespace

ZQ_DEFINE_CLASS(KOT_Document, KOT_Controls_Holder, {}, {})

extern "C" void KOT_document_class_setup(int32_t mode) {
  if (mode != 1) return;
  KOT_run_once(document_once, [] { build_keys(); });
}

void KOT_Document::set_KOTN_default_backstore_directory(KOF_String *path) {
  // The default is shared by all documents, so it is replaced under its lock. The text is copied
  // out, and the caller keeps its string.
  std::lock_guard<std::mutex> hold(default_backstore_lock);
  default_backstore = KOF_text(path);
}

// Looks the graphic document class up by name, so this code needs no link to it. The class is
// taken only when it is loaded and derives from this one; otherwise books are decoded as this
// class. The lookup is repeated on each call, so a class loaded later is found.
ZQ_Class *KOT_Document::get_KOTN_decoded_document_class() {
  ZQ_Class *own = KOF_class_record();
  ZQ_Class *engine = KOF_class_from_name("HK_Graphic_Document");
  return engine && engine->KOF_is_subclass_of_class(own) ? engine : own;
}

KOF_String_List *KOT_Document::get_KOF_key_table() {
  build_keys();
  return document_keys;
}

// ---- Creation ----
KOT_Document *KOT_Document::KOF_init() {
  KOT_init_with_document_manager_is_managed(nullptr, 0);
  // Has to follow the initializer, which sets the number to 0 when there is no manager. The -1
  // tells a document made this way from a manager's document number 0.
  serial_number = -1;
  return this;
}

// Brings the document to a complete empty state: a folder, a link file, the edit part, the page
// link and a name exist afterwards, and later methods use them without testing for null. The pages
// list is not made here; it stays null until a page is needed.
KOT_Document *KOT_Document::KOT_init_with_document_manager_is_managed(KOT_Document_Manager_Interface *manager,
                                                                     uint8_t managed) {
  build_keys();
  // Entries its windows' fields refuse are told in those windows.
  KOT_install_refused_entry_teller();
  KOT_Controls_Holder::KOT_init_with_document_manager_is_managed(manager, managed);
  is_read_only = 0;
  serial_number = manager ? manager->get_KOTN_documents_made() : 0;
  has_saved_path = is_in_backstore = is_changed = 0;
  does_expand_pages = does_backstore_released_links = 1;
  does_auto_save = 0;
  caution_notice = 1;
  ZQ_Ref<KOT_Document_Folder> folder((new KOT_Document_Folder)->KOF_init());
  // The folder must know its document before links are resolved through it, hence this comes ahead
  // of the page link made further down.
  folder->set_KOTN_document(this);
  set_KOTN_document_folder(folder.get());
  ZQ_Ref<KOF_File> spare((new KOF_File)->KOF_init());
  set_KOTN_link_file(spare.get());
  // Remote documents get a transfer record only while a transfer seam is installed. Otherwise
  // server_transfer stays null, and each use of it in these methods tests for that.
  if (KOTN_facility_kind() == KOT_FACILITY_REMOTE)
    if (const KOT_Account_Transfer_Seam *seam = KOT_account_transfer_seam()) server_transfer = seam->new_transfer();
  edit_part = (new KOT_Document_Edit_Object)->KOT_init_with_master(this);
  page_class = KOT_Layer_Manager::KOF_class_record();
  current_page = nullptr;
  // A new document counts two pages: the background page 0 and page 1.
  highest_page_number = 1;
  // One relative link serves every page. It names the same file in each page's folder, so which
  // page it reaches depends on where document_folder stands; the folder has to be moved before the
  // link is tested, read or written.
  ZQ_Ref<KOF_String> page_name(new_text("page.zqidefinition"));
  page_link = (new KOT_Document_Link)->KOTN_init_with_owner_document_target(this, this, page_name.get());
  // Empty but not null, because decoding later reads the stored name into this very string.
  name = new_text("");
  window_frame = KOT_Rectangle{{0, 0}, {400, 400}};
  return this;
}

KOT_Document *KOT_Document::KOTN_create_document_for_placement_window_type(KOT_Document_Manager_Interface *manager,
                                                                          uint32_t placement, uint32_t type) {
  return KOTN_create_document_of_class_for_placement_window_type(KOF_class_record(), manager, placement, type);
}

// Allocates through the class record, so a subclass is made when its class is passed. The window
// type is set first, then the backstore is written, and the window is placed last. The caller owns
// the answer; null comes back only when no document could be made, not when its backstore could
// not be written.
KOT_Document *KOT_Document::KOTN_create_document_of_class_for_placement_window_type(
    ZQ_Class *cls, KOT_Document_Manager_Interface *manager, uint32_t placement, uint32_t type) {
  KOT_document_class_setup(1);
  ZQ_Root *made = cls ? cls->KOF_alloc() : nullptr;
  auto *document = dynamic_cast<KOT_Document *>(made);
  if (!document) {
    // The class made an object that is not a document, which nobody else holds, so it is released
    // before the failure is reported.
    if (made) made->KOF_release();
    console("Error creating document, no action taken\n");
    return nullptr;
  }
  // With a manager the document is a managed one. Without it KOF_init runs instead, which also
  // gives the serial number -1.
  if (manager) document->KOT_init_with_document_manager_is_managed(manager, 1);
  else document->KOF_init();
  document->window_type = type;
  document->KOTN_set_window_type_display(type, 0);
  // A failed write does not end the creation: the path is printed, the settings window is opened,
  // and the document is still given back.
  if (!document->KOTN_write_document_to(nullptr)) {
    console("Document backstore error. File name is: " + KOF_text(document->document_folder->get_KOF_path()) + "\n");
    KOT_User_Default_Settings_Window::KOT_shared_settings_window_for(document->user_facility)->KOT_show_settings(nullptr);
  }
  // Windowless types, and documents of a facility that is not local, skip the untitled name and
  // the placing of a window.
  if (!KOT_window_type_is_windowless(type) && document->KOTN_facility_kind() == KOT_FACILITY_LOCAL) {
    document->KOTN_reset_to_untitled();
    document->KOTN_place_window(placement);
    document->KOTN_reset_first_responder();
  }
  return document;
}

// Opens a saved book as a managed document. It decodes the main file, shows the pages, sets the
// window type and then places the window. It answers null, after a console line, when the file
// holds no document.
KOT_Document *KOT_Document::KOTN_decode_document_path_kind_mode(KOT_Document_Manager_Interface *manager,
                                                                KOF_File *folder, uint32_t placement,
                                                                uint32_t type) {
  KOT_document_class_setup(1);
  if (!folder) return nullptr;
  ZQ_Ref<KOF_String> component(new_text("document"));
  ZQ_Ref<KOF_String> extension(new_text("zqidefinition"));
  // These calls change the caller's file object itself: after them it names the
  // "document.zqidefinition" inside the book, not the book folder. It must not be used as the
  // folder again.
  folder->KOF_append_path_component(component.get());
  folder->KOF_append_path_extension(extension.get());
  KOT_User_Facility *facility =
      manager ? dynamic_cast<KOT_User_Facility *>(manager->get_KOT_user_facility()) : nullptr;
  KOT_Encoding_Options_Record options = document_record_of(facility);
  // For these two window types the security type replaces whatever the facility's options say.
  // Only this local copy is changed.
  if (type == KOT_WINDOW_TYPE_POPOVER_TEMPLATE || type == KOT_WINDOW_TYPE_RESTRICTED) options.security_type = KOT_SECURITY_TYPE_CLOSED_NO_NOTICE;
  ZQ_Ref<KOF_String> path(folder->KOF_copy_path());
  // The manager goes in as the coder's owner. KOF_init_and_decode_with_coder() looks for it there,
  // and that is how the new document comes to belong to it.
  ZQ_Root *result = decode_book_file(nullptr, path.get(), nullptr, manager, options);
  auto *document = dynamic_cast<KOT_Document *>(result);
  if (!document) {
    if (result) result->KOF_release();
    console("Error decoding document with path: " + KOF_text(path.get()) + ", no action taken.\n");
    return nullptr;
  }
  // Decoding leaves the folder at the stored current page. The number must be read before page 0
  // is shown, because showing a page moves the folder.
  int32_t saved = document->document_folder->get_KOTN_page_number();
  // The background comes first, then the stored page: a stored 3 shows 0 and then 3, while a
  // stored 0 or -1 shows only 0.
  document->KOTN_show_page(0);
  if (saved > 0) document->KOTN_show_page(static_cast<uint32_t>(saved));
  // The type read with the book stays until the document takes the one
  // asked for (a request to keep it keeps it).
  document->KOTN_set_window_type_display(type, 0);
  if (!KOT_window_type_is_windowless(type) && document->KOTN_facility_kind() == KOT_FACILITY_LOCAL) {
    document->KOTN_place_window(placement);
    document->KOTN_reset_first_responder();
    document->update_window_title();
  }
  return document;
}

// Reads a page widget out of a file, or out of a book folder through a document that lives only
// during this call. The caller owns the widget. As with opening a document, a `file` that names a
// folder is changed to point at the main file inside it.
ZQ_Root *KOT_Document::KOTN_load_widget_from_file_holder_mode(KOF_File *file, KOT_Controls_Holder *holder,
                                                              uint8_t show_background) {
  KOT_document_class_setup(1);
  if (!file) return nullptr;
  KOT_Encoding_Options_Record options = document_record_of(holder ? holder->user_facility : nullptr);
  KOT_User_Facility *facility = holder ? holder->user_facility : nullptr;
  // The existence and type tests that follow use the file object's attributes, so these are
  // brought up to date first.
  file->KOF_refresh_attributes();
  if (file->get_KOF_exists() && file->get_KOF_file_type() == KOF_FILE_TYPE_REGULAR) {
    // A flat dictionary: the whole widget in one compressed file.
    ZQ_Ref<KOF_String> path(file->KOF_copy_path());
    // A separate file object is opened for reading, so that the compressed setting does not stay
    // on the caller's.
    ZQ_Ref<KOF_File> reader((new KOF_File)->KOF_init());
    reader->set_KOF_path(path.get());
    reader->set_KOF_compressed(1);
    ZQ_Ref<KOT_Dictionary_Coder> coder(
        (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, holder, nullptr, options));
    ZQ_Root *result = coder->KOT_decode_root_object_from_file(nullptr, reader.get());
    // Only a page widget is answered: a file naming another object opens
    // nothing.
    if (!is_kind_of(result, KOT_View_Master::KOF_class_record())) {
      if (result) result->KOF_release();
      console("Error opening flat document with path: " + KOF_text(path.get()) + ", no action taken.\n");
      return nullptr;
    }
    kot_loose_with_object(kot_widget_page_layer(result), "HK_set_user_facility:", facility);
    return result;
  }
  ZQ_Ref<KOF_String> component(new_text("document"));
  ZQ_Ref<KOF_String> extension(new_text("zqidefinition"));
  file->KOF_append_path_component(component.get());
  file->KOF_append_path_extension(extension.get());
  ZQ_Ref<KOF_String> path(file->KOF_copy_path());
  // The holder goes in as the coder's document and there is no owner. The decoded document
  // therefore sets itself up without a manager and takes the holder's facility.
  ZQ_Root *result = decode_book_file(nullptr, path.get(), holder, nullptr, options);
  auto *document = dynamic_cast<KOT_Document *>(result);
  if (!document) {
    if (result) result->KOF_release();
    console("Error opening document with path: " + KOF_text(path.get()) + ", no action taken.\n");
    return nullptr;
  }
  // Takes over the decoded reference, so the document is released at each return below, including
  // the one that answers null.
  ZQ_Ref<KOT_Document> held(document);
  int32_t saved = document->document_folder->get_KOTN_page_number();
  uint32_t current = saved < 0 ? 0 : static_cast<uint32_t>(saved);
  // Showing a page puts its contents into the widget. The page's record is then told that it does
  // not own them, because the record is released with the document while the widget goes on using
  // them.
  auto show = [&](uint32_t page) {
    document->KOTN_show_page(page);
    if (document->current_page) document->current_page->set_KOTN_owns_contents(0);
  };
  // With the background wanted, page 0 is shown before the current page; a current page of 0 is
  // not shown twice. Without it only the current page is loaded.
  if (show_background) {
    show(0);
    if (current != 0) show(current);
  } else {
    show(current);
  }
  ZQ_Root *widget_made = document->page_widget;
  if (!widget_made) {
    console("Error opening document with path: " + KOF_text(path.get()) + ", no action taken.\n");
    return nullptr;
  }
  // The background was not loaded, so the display layer is also told that it is not opaque.
  if (!show_background)
    kot_loose_with_number(kot_widget_display_layer(widget_made), "set_KOT_is_opaque:", 0);
  kot_loose_with_object(kot_widget_page_layer(widget_made), "HK_set_user_facility:", facility);
  KOT_Animation_Layer *animation = kot_widget_animation_layer(widget_made);
  if (kot_loose_number(animation, "get_KOT_is_animating", 0)) document->fire_animation_step(animation);
  // The widget outlives the document that read it.
  document->page_widget = nullptr;
  return widget_made;
}

// The order matters. Links released with the window, the widget and the pages still reach the
// document and its folder, so these go first; the book on disk and the services follow.
KOT_Document::~KOT_Document() {
  // The window and page widget first (released links leave their files
  // alone from here on), then the pages a widget did not release.
  tear_down_window_and_widget();
  release_page_records();
  if (edit_part) edit_part->KOF_release();
  if (print_info) print_info->KOF_release();
  if (printing) printing->KOF_release();
  if (full_screen_controller) full_screen_controller->KOF_release();
  if (page_view_link) page_view_link->KOF_release();
  if (page_link) page_link->KOF_release();
  if (server_transfer) server_transfer->KOF_release();
  // Deleting the list frees only the vectors. The page records must already have been released by
  // release_page_records().
  delete pages;
  if (dictionary_path) dictionary_path->KOF_release();
  if (KOTN_controls) KOTN_controls->KOF_release();
  if (auto *kit = dynamic_cast<KOI_Window *>(window)) {
    // The content view is taken out before closing, so the window does not hold on to it while it
    // closes.
    kit->KOI_update_to_content_view(nullptr);
    kit->KOI_close();
  }
  // A book still in the backstore is the document's working copy and goes with it. A book saved
  // elsewhere stays on disk.
  if (is_in_backstore && document_folder) document_folder->KOTN_remove_book();
  if (name) name->KOF_release();
  if (backstored_paths) backstored_paths->KOF_release();
  if (bookmark_access) bookmark_access->KOF_release();
  if (server_connection) server_connection->KOF_release();
  // Windowless types 3 to 6 borrow these from their facility; type 7 owns
  // only its attachment list.
  const bool owns_attachments = window_type < KOT_WINDOW_TYPE_STANDALONE || window_type > 6;
  const bool owns_services = !KOT_window_type_is_windowless(window_type) ||
                             window_type == KOT_WINDOW_TYPE_WINDOWLESS_LAST;
  if (owns_attachments && attachment_list) attachment_list->KOF_release();
  if (owns_services) {
    if (event_loop) event_loop->KOF_release();
    if (cursor_set) cursor_set->KOF_release();
    // Outside a remote facility the image helper is not this document's to release.
    if (image_helper && KOTN_facility_kind() == KOT_FACILITY_REMOTE) image_helper->KOF_release();
  }
  // Borrowed, so the pointer is only cleared and not released.
  user_facility = nullptr;
  if (page_coder) page_coder->KOF_release();
  if (resource_directory) resource_directory->KOF_release();
  if (window_title) window_title->KOF_release();
  if (display_title) display_title->KOF_release();
  delete options_override_;
}

// The loop runs over references to the slots, so each one is nulled as its record is released.
// current_page only borrows a slot's record and has to be cleared with them. The list object
// itself stays and can be filled again.
void KOT_Document::release_page_records() {
  if (!pages) return;
  for (KOT_Layer_Manager *&record : pages->slots) {
    if (record) record->KOF_release();
    record = nullptr;
  }
  pages->slots.clear();
  current_page = nullptr;
}

// ---- Accessors with ownership ----
void KOT_Document::set_KOTN_server_transfer(ZQ_Root *value) {
  // Retained before the old one is released, so setting the object already held does not free it
  // in between.
  if (value) value->KOF_retain();
  if (server_transfer) server_transfer->KOF_release();
  server_transfer = value;
}

void KOT_Document::set_KOTN_dictionary_path(KOF_String *value) {
  if (dictionary_path) dictionary_path->KOF_release();
  dictionary_path = (value && value->length) ? new_text(KOF_text(value)) : nullptr;
}

void KOT_Document::set_KOTN_page_class(ZQ_Class *value) {
  // Another class, or null, is ignored and the present class stays. Decoding relies on this, since
  // the class it passes comes out of a file.
  if (value && value->KOF_is_subclass_of_class(KOT_Layer_Manager::KOF_class_record())) page_class = value;
}

// Counts slots, including those never loaded, and not the book's pages: showing page 1 of a new
// document makes 32 slots while highest_page_number is still 1.
uint32_t KOT_Document::get_KOTN_page_count() const { return pages ? static_cast<uint32_t>(pages->slots.size()) : 0; }

// Does not load anything: null means that the page is out of range or not read yet. KOTN_page_at()
// is the call that reads it.
KOT_Layer_Manager *KOT_Document::get_KOTN_loaded_page(uint32_t page) const {
  return pages && page < pages->slots.size() ? pages->slots[page] : nullptr;
}

KOF_Object_Array *KOT_Document::get_KOTN_pages() const {
  if (!pages) return nullptr;
  auto *list = static_cast<KOF_Object_Array *>(
      (new KOF_Object_Array)->KOF_init_with_capacity(static_cast<uint32_t>(pages->slots.size())));
  // Mode 0 because the records belong to the slots. The list is a snapshot whose records are good
  // only until the pages are released. Unloaded slots are passed on as null.
  list->set_KOF_ownership_mode(0);
  for (KOT_Layer_Manager *record : pages->slots) KOF_object_array_append(list, record);
  list->KOF_autorelease();
  return list;
}

// Calls a method of the page widget, named at run time, with an empty byte buffer and writes what
// it put there to `file`. The answer is that of the write; the called method's own result is
// dropped. Null arguments, a missing widget or an unsuitable method give 0 before the file is
// touched.
uint8_t KOT_Document::KOTN_write_page_widget_output_to_selector(KOF_File *file, ZQ_Selector selector) {
  if (!file || !selector || !page_widget) return 0;
  ZQ_Ref<KOF_Bytes> buffer((new KOF_Bytes)->KOF_init());
  KOF_Bytes *argument = buffer.get();
  void *args[] = {&argument};
  const ZQ_Method_Entry *entry = page_widget->get_KOF_class()->KOF_instance_method_for_selector(selector);
  // The argument array holds exactly one object pointer, so a method with another argument count
  // or type would read something that is not there.
  if (!entry || entry->argument_count() != 1 || entry->argument_type(0) != '@') return 0;
  const char result = entry->result_type();
  // Only void and simple numbers are accepted, as these fit the 16 bytes of `ignored`. A method
  // that answers a structure could write beyond them.
  if (std::string_view("v@CcIiQqd").find(result) == std::string_view::npos) return 0;
  alignas(16) unsigned char ignored[16] = {};
  entry->invoke(page_widget, args, result == 'v' ? nullptr : ignored);
  return file->KOF_write_contents_from_bytes(buffer.get());
}

void KOT_Document::KOTN_note_backstored_path(KOF_String *path) {
  out("DEBUG WARNING: API change: backstored link files are removed at the next save.\n");
  // The list is made at the first path noted, so documents that note none carry no list.
  if (!backstored_paths) backstored_paths = static_cast<KOF_String_List *>((new KOF_String_List)->KOF_init_with_capacity(128));
  std::string t = KOF_text(path);
  backstored_paths->KOF_append_c_string(KOF_C_String{t.data(), static_cast<uint32_t>(t.size())});
}

KOF_Resource_Directory *KOT_Document::directory() {
  // Made on first use and kept until the document goes. It has no path of its own from here; the
  // encoder passes one with the call.
  if (!resource_directory) {
    resource_directory = (new KOF_Resource_Directory)->KOF_init();
    KOF_Permission_Flags rights{1, 1, 1, 1, 0, 1, 0, 0, 0};
    resource_directory->KOF_set_permission_flags(&rights);
    KOF_Option_Flags flags{1, 0, 0, 1, 0, 0, 1};
    resource_directory->KOF_set_option_flags(&flags);
  }
  return resource_directory;
}

// ---- Options ----
void KOT_Document::KOTN_set_options_override(const KOT_Encoding_Options_Record *options) {
  delete options_override_;
  // The record is copied, so the caller's can go away. Null removes the override and brings back
  // the facility's options.
  options_override_ = options ? new KOT_Encoding_Options_Record(*options) : nullptr;
}

KOT_Encoding_Options_Record KOT_Document::KOTN_writing_options() {
  return options_override_ ? *options_override_ : document_record_of(user_facility);
}

// Reading follows the same choice as writing, override included, so the pages of a book are read
// with the options they would be written with.
KOT_Encoding_Options_Record KOT_Document::KOTN_reading_options() { return KOTN_writing_options(); }

// ---- Abstract operations ----
void KOT_Document::KOTN_set_window_type_display(uint32_t, uint8_t) {
  need_to_overload(this, "KOTN_set_window_type:display:");
}
void KOT_Document::KOTN_write_to_dictionary_path(KOF_String *) {
  need_to_overload(this, "KOTN_write_to_dictionary_path:");
}
ZQ_Root *KOT_Document::KOTN_pdf_representation() { return need_to_overload(this, "KOTN_pdf_representation"), nullptr; }
void KOT_Document::HK_fit_window_to_page() { need_to_overload(this, "HK_fit_window_to_page"); }
void KOT_Document::HK_center_page() { need_to_overload(this, "HK_center_page"); }
void KOT_Document::KOTN_export_document() { need_to_overload(this, "KOTN_export_document"); }
void KOT_Document::KOTN_import_document() { need_to_overload(this, "KOTN_import_document"); }
void KOT_Document::KOTN_retrieve_document() { need_to_overload(this, "KOTN_retrieve_document"); }
void KOT_Document::KOTN_hide_ruler(uint8_t) { need_to_overload(this, "KOTN_hide_ruler:"); }

// ---- Titles ----
void KOT_Document::set_title_text(const char *value) {
  if (window_title) window_title->KOF_release();
  // `value` must not be null, since it is turned into a string view. The title is kept even when
  // there is no window to show it.
  window_title = new_text(value);
  if (auto *kit = dynamic_cast<KOI_Window *>(window)) kit->KOI_update_title(window_title);
}

void KOT_Document::KOTN_reset_to_untitled() {
  if (auto *kit = dynamic_cast<KOI_Window *>(window)) kit->KOI_update_needs_saving(0);
  is_changed = 0;
  has_saved_path = 0;
  std::string untitled = "Untitled";
  if (document_manager) {
    // Number 0 gives plain "Untitled" and number 3 gives "Untitled-3". Without a manager the name
    // has no number.
    uint32_t number = document_manager->KOTN_next_untitled_number();
    if (number) untitled += "-" + std::to_string(number);
  }
  ZQ_Ref<KOF_String> value(new_text(untitled));
  set_KOTN_name(value.get());
}

// ---- Pages ----
uint32_t KOT_Document::KOTN_current_page_number() const {
  // A folder at no page (-1) answers 0 as well, so this cannot tell the background page from no
  // page. Code that needs the difference reads the folder's number directly.
  int32_t page = document_folder ? document_folder->get_KOTN_page_number() : -1;
  return page < 0 ? 0 : static_cast<uint32_t>(page);
}

// Only ever lengthens the slots, and the new ones are null. The folders list is left as it is:
// while pages are rearranged, a slot beyond it counts as having no folder.
void KOT_Document::grow_pages(uint32_t count) {
  if (!pages) pages = new KOT_Page_List;
  if (pages->slots.size() < count) pages->slots.resize(count, nullptr);
}

// Makes a page of the document's page class and falls back to a plain layer manager when that
// class makes some other object, so callers get a record they can use at once.
KOT_Layer_Manager *KOT_Document::new_page_record() {
  ZQ_Class *cls = page_class ? page_class : KOT_Layer_Manager::KOF_class_record();
  ZQ_Root *made = cls->KOF_alloc();
  auto *record = dynamic_cast<KOT_Layer_Manager *>(made);
  if (!record) {
    if (made) made->KOF_release();
    record = new KOT_Layer_Manager;
  }
  return record->KOT_init_with_document(this);
}

// The caller must already have moved document_folder to the wanted page's folder, because
// page_link is resolved through it; `page` itself is not used to find the file. A missing file, or
// one holding some other object, gives an empty new page, so the answer is owned and ready for a
// slot.
KOT_Layer_Manager *KOT_Document::load_or_make_page(uint32_t page, uint8_t clear_new_changed) {
  KOT_Layer_Manager *record = nullptr;
  if (page_link->KOTN_test_link_file()) {
    // One binary coder serves all pages. It takes the reading options at its first use, so an
    // override set later does not reach it; the text coder below is made anew for each page that
    // needs it.
    if (!page_coder)
      page_coder = (new KOT_Binary_Dictionary_Coder)
                       ->KOT_init_with_level_document_owner_options(0, this, this, KOTN_reading_options());
    ZQ_Root *decoded = page_coder->KOT_decode_root_object_from_link(nullptr, page_link);
    if (!decoded) {
      // A page of a book written in the text format.
      KOT_Encoding_Options_Record text_options = KOTN_reading_options();
      text_options.encoding_type = KOT_ENCODING_TYPE_TEXT;
      ZQ_Ref<KOT_Dictionary_Coder> text_coder(
          (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, this, this, text_options));
      decoded = text_coder->KOT_decode_root_object_from_link(nullptr, page_link);
    }
    if (is_kind_of(decoded, KOT_Layer_Manager::KOF_class_record())) record = static_cast<KOT_Layer_Manager *>(decoded);
    else if (decoded) decoded->KOF_release();
  }
  if (!record) {
    record = new_page_record();
    // KOTN_page_at() asks for this, so looking at a page without a file does not mark it as
    // changed. KOTN_show_page() does not ask, and the record keeps the flag it was made with.
    if (clear_new_changed) record->set_KOTN_is_changed(0);
  }
  (void)page;
  return record;
}

// Makes `page` the current one, reading it if its slot is empty. The previous page is looked up
// first, then the folder moves, then the record is loaded, and last the widget swaps from old to
// new. A number above the maximum is ignored. highest_page_number is not raised here but in
// KOTN_page_did_change().
void KOT_Document::KOTN_show_page(uint32_t page) {
  if (page > KOT_MAXIMUM_PAGE_NUMBER) return;
  // Slots are added with room to spare: page 1 gives a first list of 32, page 40 one of 72. A
  // later page 72 takes that list to 104.
  if (!pages) grow_pages(page < 32 ? 32 : page + 32);
  else if (pages->slots.size() < page + 1) grow_pages(page + 32);
  int32_t previous = document_folder->get_KOTN_page_number();
  // Null when the folder stood at no page or beyond the list; the swap then gets null as its
  // previous page.
  KOT_Layer_Manager *previous_record =
      previous >= 0 && static_cast<size_t>(previous) < pages->slots.size() ? pages->slots[previous] : nullptr;
  KOT_Page_Layer *page_layer = kot_widget_page_layer(page_widget);
  if (page != 0 && previous == 0) {
    // Leaving the background page.
    if (page_layer) page_layer->KOT_clear_selection_flags();
    if (pages->slots[0]) pages->slots[0]->KOTN_background_will_hide();
  }
  // Before loading, since the page link is resolved where the folder stands.
  document_folder->KOTN_set_page_overlay(page, 0);
  if (!pages->slots[page]) {
    const uint32_t folder = page_folder_of(pages, page);
    if (folder == page) {
      pages->slots[page] = load_or_make_page(page, 0);
    } else {
      // The page's folder in the saved book has another number until the
      // book is written.
      if (folder != k_no_page_folder) document_folder->KOTN_set_page_overlay(folder, 0);
      pages->slots[page] = folder == k_no_page_folder ? new_page_record() : load_or_make_page(folder, 0);
      document_folder->KOTN_set_page_overlay(page, 0);
    }
  }
  current_page = pages->slots[page];
  if (KOT_Page_Swapping_Layer *swapping = kot_widget_page_swapping_layer(page_widget))
    swapping->KOT_update_widgets_for_page_swap_to(previous_record, current_page);
  // Loading worked with overlay 0; this leaves the folder at the current page with overlay 1.
  KOTN_update_folder_page();
}

// Answers a page's record, loading it without showing it; the folder is back at its old place
// afterwards. The slot keeps the reference, so the caller must not release it. Asking has a
// lasting effect: a number above highest_page_number becomes the new highest page.
KOT_Layer_Manager *KOT_Document::KOTN_page_at(uint32_t page) {
  if (page > KOT_MAXIMUM_PAGE_NUMBER) return nullptr;
  if (highest_page_number < page) highest_page_number = page;
  grow_pages(highest_page_number + 1);
  if (pages->slots[page]) return pages->slots[page];
  // An active transfer is bound to the present book path before the page is read through it.
  KOTN_update_server_transfer();
  Folder_Place place = place_of(document_folder);
  const uint32_t folder = page_folder_of(pages, page);
  if (folder == k_no_page_folder) {
    pages->slots[page] = new_page_record();
  } else {
    document_folder->KOTN_set_page_overlay(folder, 0);
    pages->slots[page] = load_or_make_page(folder, 1);
  }
  restore(document_folder, place);
  return pages->slots[page];
}

void KOT_Document::KOTN_show_previous_page(ZQ_Root *) {
  uint32_t current = KOTN_current_page_number();
  if (current != 0) KOTN_show_page(current - 1);
}

// Going beyond the last page is allowed: a page with no saved file is made new, up to the maximum
// number, after which KOTN_show_page() does nothing.
void KOT_Document::KOTN_show_next_page(ZQ_Root *) { KOTN_show_page(KOTN_current_page_number() + 1); }

void KOT_Document::KOTN_update_server_transfer() {
  const KOT_Account_Transfer_Seam *seam = KOT_account_transfer_seam();
  if (seam && server_transfer && seam->is_active(server_transfer) && server_connection) {
    // The length is passed again on each update because the folder's book path can change, for
    // instance when a book is decoded.
    seam->set_root_length(server_connection, document_folder->get_KOTN_book_path_length());
    seam->bind(server_transfer, server_connection, KOT_TRANSFER_MODE_BY_FACILITY, user_facility);
  }
}

// Follows up a page switch: extends the page count, steps or redraws the page, and carries the
// page's changed flag over to the document. The folder must already stand at the new page, as its
// number is read from there.
void KOT_Document::KOTN_page_did_change() {
  KOT_Page_Layer *page_layer = kot_widget_page_layer(page_widget);
  if (page_layer) page_layer->KOT_set_page_switch_mode(1);
  uint32_t current = KOTN_current_page_number();
  if (highest_page_number < current) highest_page_number = current;
  KOT_Animation_Layer *animation = kot_widget_animation_layer(page_widget);
  kot_loose_with_number(animation, "set_KOT_execution_count:", 0);
  // Running animations take one step; an idle page is redisplayed.
  uint64_t state = kot_loose_number(animation, "get_KOT_animation_state", ~0ull);
  if (state == 2) {
    fire_animation_step(animation);
  } else if (state == 0) {
    if (page_layer) page_layer->KOT_display_all();
    if (!is_read_only && inspector_controller) KOTN_inspect_selection();
  }
  // A page may arrive already marked as changed, for example one just made. The document and its
  // window then take the mark too, unless the document is read-only.
  if (current_page && current_page->get_KOTN_is_changed() && !is_changed && !is_read_only) {
    is_changed = 1;
    if (auto *kit = dynamic_cast<KOI_Window *>(window)) kit->KOI_update_needs_saving(1);
  }
  kot_loose_void(KOTN_controls, "KOTN_update_status");
}

void KOT_Document::fire_animation_step(KOT_Animation_Layer *animation_layer) {
  // Calls the timer's own handler by hand, with no timer, to make a single step.
  if (animation_layer) animation_layer->KOT_animation_timer_fired(nullptr);
}

void KOT_Document::KOTN_update_folder_page() {
  document_folder->KOTN_set_page_overlay(KOTN_current_page_number(), 1);
}

// Empties the slots so that pages are read again when next needed. Nothing is encoded here, so
// changes held only in the records go with them. current_page is null afterwards, until a page is
// shown.
void KOT_Document::KOTN_release_pages() {
  Folder_Place place = place_of(document_folder);
  // The widget's layer still refers to objects of these pages, so it lets go of them before the
  // records are released.
  if (KOT_Page_Layer *page_layer = kot_widget_page_layer(page_widget)) page_layer->KOT_drop_page_objects();
  if (pages) {
    for (size_t k = 0; k < pages->slots.size(); ++k) {
      if (!pages->slots[k]) continue;
      show_progress_title("Releasing Page Number: ", static_cast<uint32_t>(k));
      // Links released with a page are resolved through the folder, so it stands at that page
      // while its record goes.
      document_folder->KOTN_set_page_overlay(static_cast<uint32_t>(k), 0);
      pages->slots[k]->KOF_release();
      pages->slots[k] = nullptr;
    }
    pages->slots.clear();
  }
  current_page = nullptr;
  restore(document_folder, place);
}

void KOT_Document::KOTN_mark_all_pages_changed(uint8_t load_missing) {
  if (!pages) return;
  const KOT_Account_Transfer_Seam *seam = KOT_account_transfer_seam();
  uint8_t was_active = (seam && server_transfer) ? seam->is_active(server_transfer) : 0;
  // While the transfer is inactive, the update in KOTN_page_at() binds nothing. The state found at
  // the start is put back at the end.
  if (load_missing && seam && server_transfer) seam->set_active(server_transfer, 0);
  // Slots are visited by index up to the count at the start, because KOTN_page_at() can lengthen
  // the list and so move its storage.
  size_t count = pages->slots.size();
  for (size_t k = 0; k < count; ++k) {
    KOT_Layer_Manager *record = pages->slots[k];
    if (!record && load_missing) record = KOTN_page_at(static_cast<uint32_t>(k));
    if (record) record->set_KOTN_is_changed(1);
  }
  if (load_missing && seam && server_transfer) seam->set_active(server_transfer, was_active);
}

// The book on disk is left as it is: the page folders follow the list
// when the book is next written (KOTN_write_document_to), together with
// the record that counts them.
void KOT_Document::KOTN_insert_page_slot_at(uint32_t page) {
  // Opens an empty slot and moves the later pages up by one. With 4 saved pages, inserting at 2
  // turns the folders 0, 1, 2, 3 into 0, 1, none, 2, 3. highest_page_number is not changed here.
  if (page > KOT_MAXIMUM_PAGE_NUMBER) return;
  grow_pages(page + 1);
  follow_page_folders(pages, highest_page_number);
  pages->slots.insert(pages->slots.begin() + page, nullptr);
  // A place beyond the known folders is reached by filling up with none: 4 folders and an
  // insertion at 6 give 6 entries, and then the new one.
  if (pages->folders.size() < page) pages->folders.resize(page, k_no_page_folder);
  pages->folders.insert(pages->folders.begin() + page, k_no_page_folder);
}

// Removes a slot and moves the later pages down. The slot's reference passes to the caller, which
// must release the record or put it elsewhere. Null means either that there is no such slot or
// that the page was not loaded; in the second case the slot is removed all the same.
KOT_Layer_Manager *KOT_Document::KOTN_take_page_slot_at(uint32_t page) {
  if (!pages || page >= pages->slots.size()) return nullptr;
  follow_page_folders(pages, highest_page_number);
  KOT_Layer_Manager *record = pages->slots[page];
  if (record == current_page) current_page = nullptr;
  pages->slots.erase(pages->slots.begin() + page);
  // Taking page 2 out of 0, 1, 2, 3 leaves 0, 1, 3. Folder 2 is then in no slot, and
  // renumber_page_folders() recognizes a removed page by that.
  if (page < pages->folders.size()) pages->folders.erase(pages->folders.begin() + page);
  return record;
}

void KOT_Document::KOTN_exchange_page_slot_with(uint32_t first, uint32_t second) {
  if (first > KOT_MAXIMUM_PAGE_NUMBER || second > KOT_MAXIMUM_PAGE_NUMBER) return;
  grow_pages((first > second ? first : second) + 1);
  follow_page_folders(pages, highest_page_number);
  std::swap(pages->slots[first], pages->slots[second]);
  const uint32_t last = std::max(first, second);
  // Both entries must exist before they are swapped. An exchange with a slot beyond the saved
  // pages hands "no folder" to the other one.
  if (pages->folders.size() <= last) pages->folders.resize(last + 1, k_no_page_folder);
  std::swap(pages->folders[first], pages->folders[second]);
}

uint8_t KOT_Document::KOTN_page_folders_follow_book() const { return !pages || pages->folders.empty(); }

// Renames the page folders on disk to match the slots, in two passes so that no folder is renamed
// onto one still in use. It answers 1 when done or when there is nothing to do, and 0 after taking
// its own renames back. `done` lists the renames as old and new path, and `set_aside` the folders
// of removed pages.
uint8_t KOT_Document::renumber_page_folders(std::vector<std::pair<std::string, std::string>> *done,
                                            std::vector<std::string> *set_aside) {
  if (!pages || pages->folders.empty()) return 1;
  const std::string book = KOF_text(document_folder->get_KOTN_book_path());
  auto folder_of = [&](uint32_t page) { return book + "/page" + std::to_string(page) + ".page"; };
  // lstat looks at the entry itself, so a symbolic link that points nowhere still counts as a name
  // in use.
  auto exists = [](const std::string &path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
  };
  auto undo = [&] {
    // Newest first, because a folder may have been renamed twice and the second rename starts
    // where the first one ended.
    for (auto at = done->rbegin(); at != done->rend(); ++at) ::rename(at->second.c_str(), at->first.c_str());
    done->clear();
    set_aside->clear();
  };
  // Without a book on disk there are no folders to rename.
  if (book.empty() || !exists(book)) return 1;
  // Every saved folder whose page moved or went goes aside first, then
  // each comes to its page's new number; the set-aside folders no page
  // took are the removed pages', deleted once the whole book is written.
  std::vector<uint8_t> stays(pages->saved_count, 0);
  for (uint32_t k = 0; k < pages->folders.size(); ++k)
    if (pages->folders[k] == k && k < stays.size()) stays[k] = 1;
  // Marks the saved folders that some slot still uses. For folders 0, 1, 3 of 4 saved pages,
  // folder 2 stays unmarked: its page was removed.
  std::vector<uint8_t> taken(pages->saved_count, 0);
  for (uint32_t k = 0; k < pages->folders.size(); ++k)
    if (pages->folders[k] < taken.size()) taken[pages->folders[k]] = 1;
  // First pass, from page 1 on; the background page's folder is not renamed. For the folders 0, 1,
  // none, 2, 3 it renames page2.page to page2.page~ and page3.page to page3.page~.
  for (uint32_t page = 1; page < pages->saved_count; ++page) {
    if (stays[page] || !exists(folder_of(page))) continue;
    const std::string aside = folder_of(page) + "~";
    // An aside name already in use stops the work instead of being replaced.
    if (exists(aside) || ::rename(folder_of(page).c_str(), aside.c_str()) != 0) {
      undo();
      return 0;
    }
    done->emplace_back(folder_of(page), aside);
    if (!taken[page]) set_aside->push_back(aside);
  }
  // Second pass: in the same example slot 3 takes page2.page~ as page3.page, and slot 4 takes
  // page3.page~ as page4.page. New pages are skipped, since their folder number is not below
  // saved_count.
  for (uint32_t k = 1; k < pages->folders.size(); ++k) {
    const uint32_t from = pages->folders[k];
    if (from == k || from >= pages->saved_count) continue;
    const std::string aside = folder_of(from) + "~";
    // A page that never had a folder on disk was not set aside, so there is nothing to bring back
    // for it.
    if (!exists(aside)) continue;
    if (exists(folder_of(k)) || ::rename(aside.c_str(), folder_of(k).c_str()) != 0) {
      undo();
      return 0;
    }
    done->emplace_back(aside, folder_of(k));
  }
  return 1;
}

// Belongs after the whole book is written: from here on slots and folders have the same numbers
// again, and the removed pages' folders are deleted for good. A folder already gone is no error,
// and one that cannot be removed is only reported.
void KOT_Document::finish_page_folders(const std::vector<std::string> &set_aside) {
  if (pages) {
    pages->folders.clear();
    pages->saved_count = 0;
  }
  for (const std::string &path : set_aside) {
    ZQ_Ref<KOF_Resource_Directory> tree((new KOF_Resource_Directory)->KOF_init());
    tree->KOF_set_path_text(path.c_str());
    tree->KOF_refresh_attributes();
    if (tree->get_KOF_exists() && !tree->KOF_remove()) {
      std::string line = "Error removing page folder: " + path + "\n";
      KOF_Console::get_KOF_shared_console()->KOF_print_characters(
          KOF_C_String{line.c_str(), static_cast<uint32_t>(line.size())});
    }
  }
}

void KOT_Document::KOTN_set_base_folder(KOF_String *folder_name) { document_folder->KOTN_set_base_folder(folder_name); }

// ---- Changes ----
void KOT_Document::KOTN_mark_saved() {
  is_changed = 0;
  // Only the current page's flag is cleared here; the encoder clears the flags of all loaded pages
  // after a complete write.
  if (current_page) current_page->set_KOTN_is_changed(0);
  KOTN_update_window_title();
}

// Marks the document and its current page as changed, or writes the book at once when auto-save
// applies. Read-only documents are left unmarked.
void KOT_Document::KOTN_mark_changed() {
  if (is_read_only) return;
  if (does_auto_save && has_saved_path && !is_in_backstore) {
    // Both flags go up before the writing, because the encoder skips pages that are not marked as
    // changed when pages are kept in files of their own.
    is_changed = 1;
    if (current_page) current_page->set_KOTN_is_changed(1);
    // A copy of the path, so the string handed over stays as it is whatever the writing does to
    // the folder's own.
    ZQ_Ref<KOF_String> book(new_text(KOF_text(document_folder->get_KOTN_book_path())));
    KOTN_write_document_to(book.get());
    return;
  }
  // The window is told only at the first change, while the page is marked each time, since the
  // current page may be another one by then.
  if (!is_changed) {
    mark_window_needs_saving(window, 1);
    is_changed = 1;
  }
  if (current_page) current_page->set_KOTN_is_changed(1);
  // The status controls are not refreshed on every change: the status
  // bar's refresh switches its magnification pop-up off while no
  // magnification is on, which would take that pop-up away at the first
  // edit.
}

// The same marks as KOTN_mark_changed() but without the auto-save branch, so this never writes the
// book.
void KOT_Document::KOTN_mark_changed_quietly() {
  if (is_read_only) return;
  if (!is_changed) {
    mark_window_needs_saving(window, 1);
    is_changed = 1;
  }
  if (current_page) current_page->set_KOTN_is_changed(1);
}

// Unlike KOTN_mark_saved() this resets the window's mark itself and refreshes the status controls,
// and it leaves the title alone.
void KOT_Document::KOTN_clear_changed_mark() {
  mark_window_needs_saving(window, 0);
  is_changed = 0;
  if (current_page) current_page->set_KOTN_is_changed(0);
  refresh_controls_status(KOTN_controls);
}

// ---- Archive ----
void KOT_Document::KOF_encode_with_coder(KOF_Keyed_Coder *keyed) {
  auto *coder = dynamic_cast<KOT_Dictionary_Coder *>(keyed);
  if (!coder) return;
  build_keys();
  coder->KOF_prepare_nested_coder_for(nullptr);
  // Held off while encoding moves the folder about and replaces links, and switched on again in
  // the last line. A new early return in between would leave it off.
  does_backstore_released_links = 0;
  Folder_Place place = place_of(document_folder);
  uint32_t unique_names = document_folder->get_KOTN_unique_counter();
  // Chooses between two forms of book: expanded, with the widget and each page in a file of its
  // own, or flat, with everything under keys of this one archive.
  const uint8_t expand = coder->get_KOT_does_expand_encoding();
  if (KOTN_facility_kind() == KOT_FACILITY_LOCAL) {
    document_folder->KOTN_reset_to_book();
    // Failure is printed, not fatal: the encoding goes on.
    if (!directory()->KOF_create_deep_directory(document_folder->get_KOTN_book_path()))
      console("Can not make document directory: " + KOF_text(document_folder->get_KOTN_book_path()) + "\n");
  }
  coder->KOF_encode_unsigned_for_key_default(window_type, key_at(KOT_DOCUMENT_KEY_WINDOW_TYPE), 500);
  // The default is the counter plus one and so can't equal the value. The other defaults here
  // match those in KOF_decode_values_from_coder() and must be changed in both places together.
  coder->KOT_encode_unsigned_long_long_for_key_default(unique_counter, key_at(KOT_DOCUMENT_KEY_UNIQUE_COUNTER),
                                                       unique_counter + 1);
  // An absolute link is stored as it is, and the widget is not written through it.
  if (page_view_link && page_view_link->KOTN_is_absolute()) {
    coder->KOF_encode_object_for_key(page_view_link, key_at(KOT_DOCUMENT_KEY_PAGE_VIEW_LINK));
  } else if (expand) {
    if (!page_view_link || coder->get_KOT_does_encode_new_links()) {
      if (page_view_link) page_view_link->KOF_release();
      ZQ_Ref<KOF_String> view_name(new_text("page_view.zqidefinition"));
      page_view_link = (new KOT_Document_Link)->KOTN_init_with_owner_document_target(this, this, view_name.get());
    }
    coder->KOF_encode_object_for_key(page_view_link, key_at(KOT_DOCUMENT_KEY_PAGE_VIEW_LINK));
    if (page_widget) {
      // The view's file lies in the book folder itself, so the folder must not stand at a page
      // when the link is written.
      document_folder->KOTN_reset_to_book();
      // The failure is only noted and the rest of the book is still tried. The flag later keeps
      // the pages marked as changed.
      if (!coder->KOT_encode_object_to_link(page_widget, page_view_link)) encode_failed_ = 1;
    }
  } else if (page_widget) {
    coder->KOF_encode_object_for_key(page_widget, key_at(KOT_DOCUMENT_KEY_PAGE_WIDGET));
  }
  coder->KOF_encode_string_for_key(name, key_at(KOT_DOCUMENT_KEY_NAME));
  KOT_Rectangle frame = KOTN_current_window_frame();
  coder->KOT_encode_rect_for_key(&frame, key_at(KOT_DOCUMENT_KEY_WINDOW_FRAME));
  coder->KOF_encode_bool_for_key_default(does_auto_save, key_at(KOT_DOCUMENT_KEY_AUTO_SAVE), 0);
  coder->KOF_encode_unsigned_for_key_default(caution_notice, key_at(KOT_DOCUMENT_KEY_CAUTION_NOTICE), 1);
  coder->KOF_encode_bool_for_key_default(has_saved_path, key_at(KOT_DOCUMENT_KEY_SAVED_PATH), 0);
  // A folder at no page is stored as page 1; page 0 or 4 is stored as it is.
  uint32_t current = place.page < 0 ? 1 : static_cast<uint32_t>(place.page);
  coder->KOF_encode_unsigned_for_key_default(current, key_at(KOT_DOCUMENT_KEY_CURRENT_PAGE), 1);
  coder->KOF_encode_unsigned_for_key_default(highest_page_number, key_at(KOT_DOCUMENT_KEY_HIGHEST_PAGE), 1);
  coder->KOF_encode_class_for_key(page_class, key_at(KOT_DOCUMENT_KEY_PAGE_CLASS));
  coder->KOF_encode_unsigned_for_key_default(unique_names, key_at(KOT_DOCUMENT_KEY_UNIQUE_NAME_COUNTER), 0);
  // A template (page layer's template mode 1) carries no full-screen
  // state, print info or account binding.
  if (KOTN_template_mode() != 1) {
    if (full_screen_controller)
      coder->KOF_encode_object_for_key(full_screen_controller, key_at(KOT_DOCUMENT_KEY_FULL_SCREEN));
    if (print_info) coder->KOF_encode_object_for_key(print_info, key_at(KOT_DOCUMENT_KEY_PRINT_INFO));
    if (server_transfer)
      coder->KOF_encode_object_for_key(server_transfer, key_at(KOT_DOCUMENT_KEY_SERVER_TRANSFER));
  }

  if (pages && !pages->slots.empty()) {
    std::string prefix = KOF_text(key_at(KOT_DOCUMENT_KEY_PAGE_PREFIX));
    for (size_t k = 0; k < pages->slots.size(); ++k) {
      KOT_Layer_Manager *record = pages->slots[k];
      // A page that was never loaded has nothing new to write, and its file on disk stays as it
      // is.
      if (!record) continue;
      const uint32_t page = static_cast<uint32_t>(k);
      if (expand) {
        bool has_title = record->get_KOT_title_string() && record->get_KOT_title_string()->length > 0;
        if (has_title || record->KOTN_has_content()) {
          // In an expanded book an unchanged page already has its file.
          if (!record->get_KOTN_is_changed()) continue;
          show_progress_title("Saving Page Number: ", page);
          // The folder has to stand at the page before its directory is made, and the directory
          // must exist before the link is written into it.
          document_folder->KOTN_set_page_overlay(page, 0);
          if (!document_folder->KOF_create_directory() ||
              !coder->KOT_encode_object_to_link(record, page_link))
            encode_failed_ = 1;
        } else if (!is_in_backstore) {
          // The page has neither title nor content, so its saved folder is removed; otherwise the
          // old contents would come back at the next reading. A book in the backstore keeps it.
          document_folder->KOTN_remove_page_overlay(page, 0);
        }
      } else {
        document_folder->KOTN_set_page_overlay(page, 0);
        // The key is the prefix, an underscore and the page number, as in "_3" for page 3; the
        // decoder builds it the same way. A flat archive takes every loaded page, changed or not.
        std::string page_key = prefix + "_" + std::to_string(page);
        ZQ_Ref<KOF_String> key(new_text(page_key));
        coder->KOF_encode_object_for_key(record, key.get());
      }
    }
    // The changed flags clear only once the whole book was written.
    if (!encode_failed_)
      for (KOT_Layer_Manager *record : pages->slots)
        if (record) record->set_KOTN_is_changed(0);
  }
  restore(document_folder, place);
  does_backstore_released_links = 1;
}

// Reads the object under `key` when its class `cls` is loaded and the
// object is of that class; a read object replaces the one held.
static void decode_owned_object(KOT_Dictionary_Coder *coder, ZQ_Class *cls, KOF_String *key, ZQ_Root **field,
                                uint32_t *status) {
  // A class that is not loaded gives null here, and the field keeps what it held. The same goes
  // for a key that yields no object.
  if (!cls) return;
  ZQ_Root *read = coder->KOT_decode_object_of_class_for_key_status(nullptr, cls, key, status);
  if (!read) return;
  if (*field) (*field)->KOF_release();
  *field = read;
}

// Reads a book into this document, which may be new or already in use. In an expanded book only
// the widget is read here and the pages follow when shown; in a flat one all pages are read at
// once. The folder is left at the stored current page, where the opening methods pick the number
// up.
void KOT_Document::KOF_decode_values_from_coder(KOF_Keyed_Coder *keyed) {
  auto *coder = dynamic_cast<KOT_Dictionary_Coder *>(keyed);
  if (!coder) return;
  build_keys();
  does_backstore_released_links = 0;
  has_saved_path = 1;
  is_changed = 0;
  // The pages read are the book's own: their folders follow them.
  if (pages) {
    pages->folders.clear();
    pages->saved_count = 0;
  }
  KOF_File *read_from = coder->get_KOT_file();
  if (read_from && read_from->get_KOF_path() && read_from->get_KOF_path()->length) {
    // The book is the folder that holds the file read: "/a/Book/document.zqidefinition" sets the
    // book path to "/a/Book". This comes before links are read, as they are resolved from there.
    ZQ_Ref<KOF_String> holder(new_text(parent_of(KOF_text(read_from->get_KOF_path()))));
    document_folder->KOTN_set_book_path(holder.get());
  }
  uint32_t status = 0;
  window_type = coder->KOF_decode_unsigned_for_key_status(500, key_at(KOT_DOCUMENT_KEY_WINDOW_TYPE), &status);
  // The present counter is the default, so an archive without the key leaves it as it was.
  unique_counter =
      coder->KOT_decode_unsigned_long_long_for_key_status(unique_counter, key_at(KOT_DOCUMENT_KEY_UNIQUE_COUNTER), &status);
  coder->KOF_prepare_nested_coder_for(this);
  // The default is 1, so an archive without this key is still asked for a link. Whether a link
  // then comes out decides the form of the book.
  uint8_t has_view_link = coder->KOF_decode_bool_for_key_status(1, key_at(KOT_DOCUMENT_KEY_HAS_PAGE_VIEW_LINK), &status);
  if (page_view_link) {
    page_view_link->KOF_release();
    page_view_link = nullptr;
  }
  if (has_view_link)
    page_view_link = static_cast<KOT_Document_Link *>(coder->KOT_decode_object_of_class_for_key_status(
        nullptr, KOT_Document_Link::KOF_class_record(), key_at(KOT_DOCUMENT_KEY_PAGE_VIEW_LINK), &status));
  does_expand_pages = page_view_link ? 1 : 0;
  coder->set_KOT_does_expand_encoding(does_expand_pages);
  if (does_expand_pages) {
    document_folder->KOTN_reset_to_book();
    // The widget is the subclass's: it is read into the one it made.
    if (page_widget && !page_view_link->KOTN_is_absolute() && page_view_link->KOTN_test_link_file()) {
      ZQ_Ref<KOT_Dictionary_Coder> view_coder((new KOT_Binary_Dictionary_Coder)
                                                  ->KOT_init_with_level_document_owner_options(
                                                      0, this, nullptr, KOTN_reading_options()));
      // The coder gives a reference back with the widget it read into. This retain supplies it and
      // the release below drops it, so the widget's count ends as it began.
      page_widget->KOF_retain();
      ZQ_Root *read = view_coder->KOT_decode_root_object_from_link(page_widget, page_view_link);
      if (read) read->KOF_release();
    }
  } else if (page_widget) {
    page_widget->KOF_retain();
    ZQ_Root *read = coder->KOF_decode_object_for_key_status(page_widget, key_at(KOT_DOCUMENT_KEY_PAGE_WIDGET), &status);
    if (read) read->KOF_release();
  }
  coder->KOF_decode_string_for_key_status(name, key_at(KOT_DOCUMENT_KEY_NAME), &status);
  coder->KOT_decode_rect_for_key_status(&window_frame, key_at(KOT_DOCUMENT_KEY_WINDOW_FRAME), &status);
  does_auto_save = coder->KOF_decode_bool_for_key_status(0, key_at(KOT_DOCUMENT_KEY_AUTO_SAVE), &status) ? 1 : 0;
  caution_notice = coder->KOF_decode_unsigned_for_key_status(1, key_at(KOT_DOCUMENT_KEY_CAUTION_NOTICE), &status);
  has_saved_path = coder->KOF_decode_bool_for_key_status(0, key_at(KOT_DOCUMENT_KEY_SAVED_PATH), &status) ? 1 : 0;
  int32_t previous = document_folder->get_KOTN_page_number();
  // If the key is missing, the page where the folder stands is used, or page 1 when it stands at
  // none.
  uint32_t current = coder->KOF_decode_unsigned_for_key_status(previous < 0 ? 1 : static_cast<uint32_t>(previous),
                                                               key_at(KOT_DOCUMENT_KEY_CURRENT_PAGE), &status);
  highest_page_number = coder->KOF_decode_unsigned_for_key_status(1, key_at(KOT_DOCUMENT_KEY_HIGHEST_PAGE), &status);
  // Page numbers from a file are bounded before any list is sized by them.
  if (highest_page_number > KOT_MAXIMUM_PAGE_NUMBER) highest_page_number = KOT_MAXIMUM_PAGE_NUMBER;
  // A stored current page of 9 in a book whose highest page is 3 becomes 3.
  if (current > highest_page_number) current = highest_page_number;
  document_folder->set_KOTN_unique_counter(
      coder->KOF_decode_unsigned_for_key_status(0, key_at(KOT_DOCUMENT_KEY_UNIQUE_NAME_COUNTER), &status));
  ZQ_Class *decoded_class = coder->KOF_decode_class_for_key_status(KOT_Layer_Manager::KOF_class_record(),
                                                                   key_at(KOT_DOCUMENT_KEY_PAGE_CLASS), &status);
  // Goes through the setter, which turns down a class that is not a page class. page_class can
  // therefore be used for the pages read below.
  set_KOTN_page_class(decoded_class);
  // The full-screen controller and the print info come back only as objects
  // of their own classes, and only while those classes are loaded.
  decode_owned_object(coder, KOT_Full_Screen_Controller::KOT_controller_class(),
                      key_at(KOT_DOCUMENT_KEY_FULL_SCREEN), &full_screen_controller, &status);
  decode_owned_object(coder, KOT_Print_Info::KOT_print_info_class(), key_at(KOT_DOCUMENT_KEY_PRINT_INFO),
                      &print_info, &status);
  if (ZQ_Class *transfer_class = KOF_class_from_name("KOT_Server_Transfer")) {
    ZQ_Root *transfer = coder->KOT_decode_object_of_class_for_key_status(nullptr, transfer_class,
                                                                         key_at(KOT_DOCUMENT_KEY_SERVER_TRANSFER), &status);
    const KOT_Account_Transfer_Seam *seam = KOT_account_transfer_seam();
    if (transfer && server_transfer && seam) {
      // Read again in place (a retrieval): the live record stays, with its
      // login, document name and connection binding, which others hold;
      // only the archived on-server flag is taken.
      seam->set_active(server_transfer, seam->is_active(transfer));
      transfer->KOF_release();
    } else if (transfer) {
      if (server_transfer) server_transfer->KOF_release();
      server_transfer = transfer;
    }
  }
  if (!does_expand_pages) {
    // After this every index up to the highest page has a slot, so the loop needs no range test.
    grow_pages(highest_page_number + 1);
    std::string prefix = KOF_text(key_at(KOT_DOCUMENT_KEY_PAGE_PREFIX));
    for (uint32_t k = 0; k <= highest_page_number; ++k) {
      document_folder->KOTN_set_page_overlay(k, 0);
      ZQ_Ref<KOF_String> key(new_text(prefix + "_" + std::to_string(k)));
      KOT_Layer_Manager *slot = pages->slots[k];
      // A loaded page is read in place. If the coder gives the same record back, this extra
      // reference is dropped; if it gives another, that one takes the slot. If it gives nothing,
      // the slot keeps its record.
      if (slot) slot->KOF_retain();
      ZQ_Root *read = coder->KOT_decode_object_of_class_for_key_status(slot, page_class, key.get(), &status);
      if (read && read != slot) {
        if (slot) slot->KOF_release();
        pages->slots[k] = static_cast<KOT_Layer_Manager *>(read);
      } else if (read) {
        read->KOF_release();
      }
    }
  }
  // Moves the folder only; no page is shown and current_page is not set here.
  document_folder->KOTN_set_page_overlay(current, 0);
  does_backstore_released_links = 1;
}

// Finds the document's surroundings in the coder. A manager as the coder's owner makes it a
// managed document; otherwise it starts alone and borrows the facility of the holder the coder
// names as its document. With some other kind of coder the result is an initialized but empty
// document.
KOT_Document *KOT_Document::KOF_init_and_decode_with_coder(KOF_Keyed_Coder *keyed) {
  auto *coder = dynamic_cast<KOT_Dictionary_Coder *>(keyed);
  auto *manager = coder ? dynamic_cast<KOT_Document_Manager_Interface *>(coder->get_KOT_owner()) : nullptr;
  if (manager) {
    KOT_init_with_document_manager_is_managed(manager, 1);
  } else {
    KOF_init();
    if (coder)
      if (auto *holder = dynamic_cast<KOT_Controls_Holder *>(coder->get_KOT_document()))
        user_facility = holder->user_facility;
  }
  // Done after the holder was read from the same field and before any value is decoded, so that
  // objects read from here on find this document in the coder.
  if (coder) coder->set_KOT_document(this);
  KOF_decode_values_from_coder(keyed);
  return this;
}
