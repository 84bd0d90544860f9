/*
 * Ties objects to files inside or outside their book and stores these links and layer titles
 * through coders. A link keeps a target text and a kind, and each operation resolves them again
 * through its document. Resolving repoints a file object owned by the document, so the answer is
 * borrowed and holds only until the next resolution or path change. A locked registry of live
 * links lets a dying document clear their pointers to it. The key lists must be built before
 * encoding or decoding, which each user ensures by calling build_keys.
 */
#include "toolkit/documents/kot_document_link.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_once.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/kit/koi_image.h"

#include <atomic>

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>

namespace {
// Null selects the kit's own detection. The pointer is atomic because it can be set while another
// thread tests bytes.
std::atomic<KOT_Image_Detector> image_detector{nullptr};
}  // namespace

uint8_t KOT_bytes_are_image(const uint8_t *bytes, uint64_t length) {
  // KOF_Bytes takes a 32-bit count. Without the upper limit a length of 0x100000001 would be cut
  // to 1 by the cast below.
  if (!bytes || length == 0 || length > 0xFFFFFFFFu) return 0;
  // The pointer is loaded once into a local, so a change by another thread cannot make it null
  // between the test and the call.
  if (KOT_Image_Detector detector = image_detector.load()) return detector(bytes, length) ? 1 : 0;
  // The kit's detection by the leading bytes.
  ZQ_Ref<KOF_Bytes> held(static_cast<KOF_Bytes *>(
      (new KOF_Bytes)->KOF_bytes_init_with_elements_count(bytes, static_cast<uint32_t>(length))));
  return KOT_image_type_for_bytes(held.get()) != KOT_IMAGE_TYPE_NONE;
}

void KOT_set_image_detector(KOT_Image_Detector detector) { image_detector.store(detector); }

namespace {

// The live links, so that an owner going away leaves none pointing at it
// (a widget read from a book keeps its image links after the document that
// read it is gone).
std::mutex &document_link_registry_lock() {
  static std::mutex lock;
  return lock;
}
std::unordered_set<KOT_Document_Link *> &document_link_registry() {
  // Allocated and never freed, so links destroyed late in program exit can still take themselves
  // out of it.
  static auto *links = new std::unordered_set<KOT_Document_Link *>;
  return *links;
}
KOT_Once link_once("KOT_Document_Link");
// Both lists are shared by all objects of their class and read by index: 0 target, 1 kind, 2 data
// for links; 0 changed, 1 owns contents, 2 title for layers. Reordering the tables in build_keys
// would store values under the wrong keys.
KOF_String_List *link_keys = nullptr;
KOF_String_List *layer_keys = nullptr;
std::once_flag keys_once;

void build_keys() {
  std::call_once(keys_once, [] {
    // The number beside each key is its length without the NUL and must be kept in step with the
    // text.
    static const KOF_C_String k_link[] = {{"KOT_link_target", 15}, {"KOT_link_kind", 13}, {"KOT_link_data", 13}};
    static const KOF_C_String k_layer[] = {
        {"KOT_layer_changed", 17}, {"KOT_layer_owns_contents", 23}, {"KOT_layer_title", 15}};
    link_keys = KOF_string_list_from_records(k_link, 3);
    layer_keys = KOF_string_list_from_records(k_layer, 3);
  });
}


void console_line(const std::string &line) {
  KOF_Console::get_KOF_shared_console()->KOF_print_characters(
      KOF_C_String{line.c_str(), static_cast<uint32_t>(line.size())});
}

// "<opening>"<target>" without a document reference.\n"
void report_without_document(const char *opening, const KOF_String *target) {
  console_line(std::string(opening) + "\"" + KOF_text(target) + "\" without a document reference.\n");
}

// Returns a new string that the caller owns and must release.
KOF_String *copy_of(KOF_String *value) {
  KOF_String *copy = (new KOF_String)->KOF_init_with_capacity(16);
  std::string t = KOF_text(value);
  if (!t.empty()) copy->KOF_copy_c_string(KOF_C_String{t.data(), static_cast<uint32_t>(t.size())});
  copy->KOF_null_terminate();
  return copy;
}
}  // namespace

ZQ_DEFINE_CLASS(KOT_Link_Owner, KOT_Coder_Document, {}, {})
ZQ_DEFINE_CLASS(KOT_Document_Link, KOT_Coder_Link, {}, {})
ZQ_DEFINE_CLASS(KOT_Layer_Manager, ZQ_Root, {}, {})

extern "C" void KOT_document_link_class_setup(int32_t mode) {
  if (mode != 1) return;
  // Building the keys here is not a precondition for the classes: their init, encode and decode
  // methods call build_keys too, and only the first call does the work.
  KOT_run_once(link_once, [] { build_keys(); });
}

// ---- Link owner ----
KOT_Link_Owner::~KOT_Link_Owner() {
  {
    // Links hold their document without a retain, so each one still pointing here must be cleared
    // before the object goes. The lock keeps links from entering or leaving the set during the
    // walk.
    std::lock_guard<std::mutex> hold(document_link_registry_lock());
    for (KOT_Document_Link *link : document_link_registry())
      if (link->document == this) link->document = nullptr;
  }
  if (document_folder) document_folder->KOF_release();
  if (link_file) link_file->KOF_release();
}
// Answers no for every link. With this answer a link's destructor leaves its file where it is.
uint8_t KOT_Link_Owner::KOTN_owns_link(ZQ_Root *) { return 0; }
KOF_File_Service *KOT_Link_Owner::KOTN_remote_file_service() {
  return document_folder ? document_folder->get_KOF_file_service() : nullptr;
}
void KOT_Link_Owner::KOTN_note_backstored_path(KOF_String *) {}
void KOT_Link_Owner::set_KOTN_document_folder(KOT_Document_Folder *folder) {
  // Retaining before releasing keeps the folder alive when the same one is set again. The setters
  // for the link file, the link data and the layer contents use the same order.
  if (folder) folder->KOF_retain();
  if (document_folder) document_folder->KOF_release();
  document_folder = folder;
}
void KOT_Link_Owner::set_KOTN_link_file(KOF_File *file) {
  if (file) file->KOF_retain();
  if (link_file) link_file->KOF_release();
  link_file = file;
}

// ---- Document link ----
KOT_Document_Link *KOT_Document_Link::KOF_init() {
  KOT_Coder_Link::KOF_init();
  {
    // Registration comes before a document is assigned, so there is no moment at which a link has
    // a document but is missing from the registry.
    std::lock_guard<std::mutex> hold(document_link_registry_lock());
    document_link_registry().insert(this);
  }
  build_keys();
  kind = KOT_LINK_UNSET;
  // The destructor takes one off this count and backstores the file only when it reaches 0. A
  // count raised to 2 would therefore keep the file in place.
  references = 1;
  if (!target) target = (new KOF_String)->KOF_init_with_capacity(16);
  return this;
}

KOT_Document_Link *KOT_Document_Link::KOTN_init_with_owner_document(ZQ_Root *new_owner, KOT_Link_Owner *new_document) {
  KOF_init();
  // Neither pointer is retained. The registry clears the document when it goes away; the owner is
  // not tracked there.
  owner = new_owner;
  document = new_document;
  return this;
}

KOT_Document_Link *KOT_Document_Link::KOTN_init_with_owner_document_target(ZQ_Root *new_owner,
                                                                          KOT_Link_Owner *new_document,
                                                                          KOF_String *new_target) {
  KOTN_init_with_owner_document(new_owner, new_document);
  // Setting the target also sets the kind, so a link made this way is relative to the book.
  set_KOTN_relative_target(new_target);
  return this;
}

KOT_Document_Link::~KOT_Document_Link() {
  {
    std::lock_guard<std::mutex> hold(document_link_registry_lock());
    document_link_registry().erase(this);
  }
  --references;
  // Must run before the target is released below, because the backstore finds the file through the
  // target text.
  if (references == 0 && document && document->KOTN_owns_link(this)) KOTN_backstore_link_file();
  if (target) target->KOF_release();
  if (data) data->KOF_release();
}

void KOT_Document_Link::set_KOTN_relative_target(KOF_String *value) {
  // The copy is made before the old target is released, so the link's own target may be passed in.
  KOF_String *copy = copy_of(value);
  if (target) target->KOF_release();
  target = copy;
  kind = KOT_LINK_RELATIVE;
}

void KOT_Document_Link::set_KOTN_absolute_target(KOF_String *value) {
  KOF_String *copy = copy_of(value);
  if (target) target->KOF_release();
  target = copy;
  kind = KOT_LINK_ABSOLUTE;
}

void KOT_Document_Link::set_KOTN_link_data(KOF_Bytes *value) {
  if (value) value->KOF_retain();
  if (data) data->KOF_release();
  data = value;
}

// An absolute target is put as it stands into the document's link file; a relative one goes
// through the document's folder. Null means no document, an unset kind, no link file or folder, or
// a refused target.
KOF_File *KOT_Document_Link::KOTN_link_target_file() {
  if (!document) return nullptr;
  if (kind == KOT_LINK_ABSOLUTE) {
    KOF_File *file = document->get_KOTN_link_file();
    if (file) file->set_KOF_path(target);
    return file;
  }
  if (kind == KOT_LINK_RELATIVE) {
    KOT_Document_Folder *folder = document->get_KOTN_document_folder();
    // The target is resolved in the folder's current base, so the page and overlay must be chosen
    // first. With the base at "page2.page", the target "pic.tiff" means the file in that page's
    // folder.
    if (!folder || !folder->KOTN_set_confined_path_in_base(target)) return nullptr;
    return folder;
  }
  return nullptr;
}

uint8_t KOT_Document_Link::KOTN_copy_link_path_into(KOF_File *file) {
  KOF_File *resolved = KOTN_link_target_file();
  if (!resolved || !file) return 0;
  // When the caller passes the very object that was resolved, its path is already right. The
  // answer 1 means only that the link resolved; whether the file exists is read from its
  // attributes.
  if (resolved != file) file->set_KOF_path(resolved->get_KOF_path());
  file->KOF_refresh_attributes();
  return 1;
}

uint8_t KOT_Document_Link::KOTN_copy_link_path_into_page_overlay(KOF_File *file, uint32_t page, uint32_t overlay) {
  KOT_Document_Folder *folder = document ? document->get_KOTN_document_folder() : nullptr;
  if (!folder) return 0;
  // The folder belongs to the document and is shared, so its place is saved and put back. Pass a
  // file other than this folder, since putting the place back rewrites the folder's path.
  int32_t saved_page = folder->get_KOTN_page_number();
  uint32_t saved_overlay = folder->get_KOTN_overlay_number();
  folder->KOTN_set_page_overlay(page, overlay);
  uint8_t ok = KOTN_copy_link_path_into(file);
  // Back to where the folder was, the book itself (no page) included.
  if (saved_page >= 0) {
    folder->KOTN_set_page_overlay(static_cast<uint32_t>(saved_page), saved_overlay);
  } else {
    // A saved page of -1 cannot go through KOTN_set_page_overlay: as an unsigned number it would
    // name "page4294967295.page". The reset leaves the numbers alone, so they are written back
    // separately.
    folder->KOTN_reset_to_book();
    folder->set_KOTN_page_number(saved_page);
    folder->set_KOTN_overlay_number(saved_overlay);
  }
  return ok;
}

uint8_t KOT_Document_Link::KOTN_test_link_file() {
  if (kind == KOT_LINK_ABSOLUTE && document) {
    KOF_File *file = KOTN_link_target_file();
    if (!file) return 0;
    file->KOF_refresh_attributes();
    return file->get_KOF_exists();
  }
  if (!document) {
    report_without_document("Cannot test link for internal document link file named ", target);
    return 0;
  }
  KOF_File *file = KOTN_link_target_file();
  if (!file) return 0;
  file->KOF_refresh_attributes();
  if (file->get_KOF_exists()) return 1;
  // A relative link also passes when only its backup exists. The document's folder is then left
  // naming the backup, so resolve the link again before using the path.
  file->KOF_append_backup_suffix();
  file->KOF_refresh_attributes();
  return file->get_KOF_exists();
}

KOF_File *KOT_Document_Link::KOTN_find_link_file() {
  if (kind == KOT_LINK_ABSOLUTE && document) {
    KOF_File *file = KOTN_link_target_file();
    if (file) {
      file->KOF_refresh_attributes();
      if (file->get_KOF_exists()) return file;
    }
    console_line("Cannot find link file named: " + KOF_text(target) + "\n");
    return nullptr;
  }
  if (!document) {
    console_line("Cannot read an internal document link: " + KOF_text(target) + " without a document handle.\n");
    return nullptr;
  }
  KOF_File *file = KOTN_link_target_file();
  if (file) {
    file->KOF_refresh_attributes();
    // The restore is tried only when the file is missing, so finding a relative link can change
    // the disk. An absolute link is looked up and not restored.
    if (file->get_KOF_exists() || file->KOF_restore()) return file;
  }
  console_line("Cannot restore link file named: " + KOF_text(target) + "\n");
  return nullptr;
}

uint8_t KOT_Document_Link::KOTN_create_link_subpath() {
  // An absolute target lies outside the book's own folders, so there is nothing to create and the
  // call counts as a success. Backstoring and removing treat absolute links the same way.
  if (kind == KOT_LINK_ABSOLUTE) return 1;
  if (!document) {
    report_without_document("Cannot create subpath for internal document link file named ", target);
    return 0;
  }
  KOF_File *file = KOTN_link_target_file();
  return file ? (file->KOF_create_directory_path() != 0) : 0;
}

uint8_t KOT_Document_Link::KOTN_backstore_link_file() {
  if (kind == KOT_LINK_ABSOLUTE) return 1;
  if (!document) {
    report_without_document("Cannot backstore internal document link file named ", target);
    return 0;
  }
  KOF_File *file = KOTN_link_target_file();
  if (file && file->KOF_backstore()) {
    // The path is read after the backstore, so the document is told whatever path the file object
    // carries at that point.
    ZQ_Ref<KOF_String> backstored(file->KOF_copy_path());
    document->KOTN_note_backstored_path(backstored.get());
    return 1;
  }
  console_line("Error backstoring link file named \"" + KOF_text(target) + "\n");
  return 0;
}

uint8_t KOT_Document_Link::KOTN_remove_link_file() {
  if (kind == KOT_LINK_ABSOLUTE) return 1;
  if (!document) {
    report_without_document("Cannot remove internal document link file named ", target);
    return 0;
  }
  KOF_File *file = KOTN_link_target_file();
  return file ? file->KOF_remove() : 0;
}

KOF_String_List *KOT_Document_Link::get_KOF_key_table() {
  build_keys();
  return link_keys;
}

void KOT_Document_Link::KOF_encode_with_coder(KOF_Keyed_Coder *keyed) {
  auto *coder = dynamic_cast<KOT_Dictionary_Coder *>(keyed);
  // A coder of another class gets nothing written, and no error is reported.
  if (!coder) return;
  build_keys();
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_string_for_key(target, link_keys->elements[0]);
  coder->KOF_encode_unsigned_for_key_default(kind, link_keys->elements[1], 0);
  // Bytes already held by the link win over the file, which is then neither looked for nor read.
  if (data) {
    coder->KOT_encode_bytes_for_key(data, link_keys->elements[2]);
    return;
  }
  // Without this setting only the target and the kind are stored. With it, the lookup below may
  // restore a missing file or print that it cannot be found.
  if (!coder->get_KOT_does_encode_file_resources()) return;
  KOF_File *file = KOTN_find_link_file();
  if (!file) return;
  ZQ_Ref<KOF_Bytes> contents(static_cast<KOF_Bytes *>((new KOF_Bytes)->KOF_init_with_capacity(16)));
  file->KOF_read_contents_into_bytes(contents.get());
  // An outside file travels with the book only when it is an image: an
  // archive must not carry any file of the machine it was written on.
  if (kind == KOT_LINK_ABSOLUTE && !KOT_bytes_are_image(contents->elements, contents->length)) return;
  // Reached by a relative file of any type, but by an absolute one only if it is an image. An
  // absolute link to a text file keeps its target and kind and stores no data.
  coder->KOT_encode_bytes_for_key(contents.get(), link_keys->elements[2]);
}

void KOT_Document_Link::KOF_decode_values_from_coder(KOF_Keyed_Coder *keyed) {
  auto *coder = dynamic_cast<KOT_Dictionary_Coder *>(keyed);
  if (!coder) return;
  build_keys();
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  coder->KOF_decode_string_for_key_status(target, link_keys->elements[0], &status);
  uint32_t read_kind = coder->KOF_decode_unsigned_for_key_status(kind, link_keys->elements[1], &status);
  // A number above KOT_LINK_ABSOLUTE becomes unset, and the link then resolves to no file.
  kind = read_kind <= KOT_LINK_ABSOLUTE ? read_kind : KOT_LINK_UNSET;
  KOF_Bytes *read = coder->KOT_decode_bytes_for_key_status(nullptr, link_keys->elements[2], &status);
  // The link takes over the reference it was given, so there is no retain. When no bytes were
  // read, earlier data stays.
  if (read) {
    if (data) data->KOF_release();
    data = read;
  }
  static const char k_old[] = ".definition";
  static const char k_new[] = ".zqidefinition";
  std::string t = KOF_text(target);
  // The old ending has 11 characters and needs at least one before it: "a.definition" becomes
  // "a.zqidefinition", while a bare ".definition" stays. The new ending does not match the test,
  // so a second decode changes nothing.
  if (t.size() > 11 && t.compare(t.size() - 11, 11, k_old) == 0) {
    t = t.substr(0, t.size() - 11) + k_new;
    target->KOF_copy_c_string(KOF_C_String{t.data(), static_cast<uint32_t>(t.size())});
    target->KOF_null_terminate();
  }
}

KOT_Document_Link *KOT_Document_Link::KOF_init_and_decode_with_coder(KOF_Keyed_Coder *keyed) {
  KOF_init();
  if (auto *coder = dynamic_cast<KOT_Dictionary_Coder *>(keyed)) {
    owner = coder->get_KOT_owner();
    // If the coder's document is not a link owner, the cast gives null and the link behaves as one
    // without a document.
    document = dynamic_cast<KOT_Link_Owner *>(coder->get_KOT_document());
  }
  KOF_decode_values_from_coder(keyed);
  return this;
}

// ---- Layer manager ----
KOT_Layer_Manager *KOT_Layer_Manager::KOF_init() {
  ZQ_Root::KOF_init();
  build_keys();
  // A new layer counts as changed; decoding clears the mark, so a layer read from a book starts
  // out unchanged.
  changed = 1;
  owns_contents = 1;
  if (!title) title = static_cast<KOF_Widestring *>((new KOF_Widestring)->KOF_init_with_capacity(8));
  return this;
}

KOT_Layer_Manager *KOT_Layer_Manager::KOT_init_with_document(ZQ_Root *new_document) {
  KOF_init();
  document = new_document;
  return this;
}

KOT_Layer_Manager *KOT_Layer_Manager::KOTN_init_for_swap_with_document(ZQ_Root *new_document) {
  return KOT_init_with_document(new_document);
}

KOT_Layer_Manager::~KOT_Layer_Manager() {
  // With owns_contents at 0, a collection is emptied before its reference is dropped. Anyone else
  // still holding that collection will see it empty.
  if (contents && !owns_contents) {
    if (auto *collection = dynamic_cast<KOF_Collection *>(contents)) collection->KOF_remove_all_elements();
  }
  if (contents) contents->KOF_release();
  if (title) title->KOF_release();
}

void KOT_Layer_Manager::set_KOTN_contents(ZQ_Root *value) {
  if (value) value->KOF_retain();
  if (contents) contents->KOF_release();
  contents = value;
}

KOF_String_List *KOT_Layer_Manager::get_KOF_key_table() {
  build_keys();
  return layer_keys;
}

void KOT_Layer_Manager::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  build_keys();
  coder->KOF_prepare_nested_coder_for(nullptr);
  // Only the title is stored. The changed and ownership marks have keys in the table but are not
  // written, and neither are the contents.
  coder->KOF_encode_object_for_key(title, layer_keys->elements[2]);
}

void KOT_Layer_Manager::KOF_decode_values_from_coder(KOF_Keyed_Coder *keyed) {
  // Cleared before the coder is looked at, so the mark goes even when the coder is of another
  // class and nothing is read.
  changed = 0;
  auto *coder = dynamic_cast<KOT_Dictionary_Coder *>(keyed);
  if (!coder) return;
  build_keys();
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  // The decode takes one reference of what it is handed and answers one.
  if (title) title->KOF_retain();
  ZQ_Root *read = coder->KOT_decode_object_of_class_for_key_status(title, KOF_Widestring::KOF_class_record(),
                                                                   layer_keys->elements[2], &status);
  // The same object came back with one reference too many. Starting from 1, the retain makes 2,
  // the decode takes one and answers one, which is 2 again, and this release returns it to 1.
  if (read && read == title) {
    read->KOF_release();
  } else if (read) {
    // A different object was read: the old title gives up its last reference held here, and the
    // new one is kept without a retain because its reference was handed over.
    if (title) title->KOF_release();
    title = static_cast<KOF_Widestring *>(read);
  }
  if (!title) title = static_cast<KOF_Widestring *>((new KOF_Widestring)->KOF_init_with_capacity(8));
}

KOT_Layer_Manager *KOT_Layer_Manager::KOF_init_and_decode_with_coder(KOF_Keyed_Coder *keyed) {
  KOF_init();
  if (auto *coder = dynamic_cast<KOT_Dictionary_Coder *>(keyed)) document = coder->get_KOT_document();
  KOF_decode_values_from_coder(keyed);
  return this;
}
