// Document links: the small records a document's dictionaries hold in
// place of the page, page-view and overlay files of its book (relative
// links, resolved inside the book folder below its current base) and of
// outside files such as images (absolute links, whose bytes may travel
// with the link). The link owner is what a link resolves through; the
// layer manager is the base of a document's page record.
//
// A relative target given from outside must stay inside the book: an
// absolute path, "..", "~", NUL or a symbolic link that leads out of the
// book is refused, and the link then names no file.
#pragma once

#include "toolkit/coding/kot_coder_files.h"

class KOF_Bytes;
class KOF_File;
class KOF_String;
class KOF_String_List;
class KOF_Widestring;
class KOF_Keyed_Coder;
class KOT_Document_Folder;

// Link kinds.
enum KOT_Link_Kind : uint32_t {
  KOT_LINK_UNSET = 0,
  KOT_LINK_RELATIVE = 1,
  KOT_LINK_ABSOLUTE = 2,
};

// Whether the bytes are an image the system can load (an absolute link's
// target travels inside the book only then): the kit's detection by the
// leading bytes, or the detector installed (tests).
uint8_t KOT_bytes_are_image(const uint8_t *bytes, uint64_t length);
typedef uint8_t (*KOT_Image_Detector)(const uint8_t *bytes, uint64_t length);
void KOT_set_image_detector(KOT_Image_Detector detector);

// What links resolve through: the book folder and a spare file object for
// absolute targets. Both are owned (the setters retain).
class KOT_Link_Owner : public KOT_Coder_Document {
  ZQ_DECLARE_CLASS(KOT_Link_Owner)

  KOT_Document_Folder *document_folder = nullptr;
  KOF_File *link_file = nullptr;

  virtual uint8_t KOTN_owns_link(ZQ_Root *link);
  // The book folder's remote connection, when it has one.
  KOF_File_Service *KOTN_remote_file_service() override;
  virtual void KOTN_note_backstored_path(KOF_String *path);
  KOT_Document_Folder *get_KOTN_document_folder() const { return document_folder; }
  void set_KOTN_document_folder(KOT_Document_Folder *folder);
  KOF_File *get_KOTN_link_file() const { return link_file; }
  void set_KOTN_link_file(KOF_File *file);

 protected:
  ~KOT_Link_Owner() override;
};

class KOT_Document_Link : public KOT_Coder_Link {
  ZQ_DECLARE_CLASS(KOT_Document_Link)

  ZQ_Root *owner = nullptr;           // not retained
  KOT_Link_Owner *document = nullptr;  // not retained
  uint32_t kind = KOT_LINK_UNSET;
  KOF_Bytes *data = nullptr;    // owned
  ZQ_Root *spare = nullptr;     // not used by the toolkit
  KOF_String *target = nullptr;  // owned
  int32_t references = 1;

  KOT_Document_Link *KOF_init() override;
  KOT_Document_Link *KOTN_init_with_owner_document(ZQ_Root *new_owner, KOT_Link_Owner *new_document);
  KOT_Document_Link *KOTN_init_with_owner_document_target(ZQ_Root *new_owner, KOT_Link_Owner *new_document,
                                                          KOF_String *new_target);

  void set_KOTN_relative_target(KOF_String *value);
  void set_KOTN_absolute_target(KOF_String *value);
  // The target as a file inside the owning document's folder (kind 1) or
  // as a file path (kind 2).
  void set_KOTN_internal_link_target(KOF_String *value) { set_KOTN_relative_target(value); }
  void set_KOTN_external_link_target(KOF_String *value) { set_KOTN_absolute_target(value); }
  KOF_String *get_KOTN_link_target() const { return target; }
  uint32_t get_KOTN_link_kind() const { return kind; }
  void set_KOTN_link_kind(uint32_t value) { kind = value; }
  uint8_t KOTN_is_relative() const { return kind == KOT_LINK_RELATIVE; }
  uint8_t KOTN_is_absolute() const { return kind == KOT_LINK_ABSOLUTE; }
  KOF_Bytes *get_KOTN_link_data() const { return data; }
  void set_KOTN_link_data(KOF_Bytes *value);
  ZQ_Root *get_KOTN_link_owner() const { return owner; }
  void set_KOTN_link_owner(ZQ_Root *value) { owner = value; }
  void set_KOT_link_owner(ZQ_Root *value) { set_KOTN_link_owner(value); }
  // A new link of the document, without owner or target yet.
  KOT_Document_Link *KOTN_init_link_for_document(KOT_Link_Owner *new_document) {
    return KOTN_init_with_owner_document(nullptr, new_document);
  }
  // The file the link names, in the folder the book folder is at now (a
  // relative target).
  void set_KOTN_link_file_name(KOF_String *name) { set_KOTN_relative_target(name); }
  // Makes the folder the link's file goes into; YES when it is there.
  uint8_t KOTN_prepare_link_folder() { return KOTN_create_link_subpath(); }
  KOT_Link_Owner *get_KOTN_document() const { return document; }
  void set_KOTN_document(KOT_Link_Owner *value) { document = value; }
  ZQ_Root *get_KOTN_spare() const { return spare; }
  void set_KOTN_spare(ZQ_Root *value) { spare = value; }
  void KOTN_add_reference() { ++references; }
  // The names the graphics use: a new link of the document, its file and
  // an outside file's full path as its target (kind 2).
  KOT_Document_Link *KOT_init_with_owner_document(ZQ_Root *new_owner, KOT_Link_Owner *new_document) {
    return KOTN_init_with_owner_document(new_owner, new_document);
  }
  KOF_File *KOT_link_file() { return KOTN_link_target_file(); }
  void KOT_set_link_external_path(KOF_String *path) { set_KOTN_absolute_target(path); }

  // The file object naming the target (the document's folder or spare
  // file), or nil for kind 0, a missing document or a refused target.
  KOF_File *KOTN_link_target_file();
  uint8_t KOTN_copy_link_path_into(KOF_File *file) override;
  uint8_t KOTN_copy_link_path_into_page_overlay(KOF_File *file, uint32_t page, uint32_t overlay) override;
  uint8_t KOTN_test_link_file();
  KOF_File *KOTN_find_link_file();
  uint8_t KOTN_create_link_subpath();
  uint8_t KOTN_backstore_link_file();
  uint8_t KOTN_remove_link_file();

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  KOT_Document_Link *KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~KOT_Document_Link() override;
};

// The record of one page of a document.
class KOT_Layer_Manager : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Layer_Manager)

  uint8_t changed = 1;
  uint8_t owns_contents = 1;
  ZQ_Root *contents = nullptr;      // owned
  ZQ_Root *active_layer = nullptr;  // not retained
  ZQ_Root *document = nullptr;      // not retained
  ZQ_Root *spare = nullptr;
  KOF_Widestring *title = nullptr;  // owned

  KOT_Layer_Manager *KOF_init() override;
  virtual KOT_Layer_Manager *KOT_init_with_document(ZQ_Root *new_document);
  virtual KOT_Layer_Manager *KOTN_init_for_swap_with_document(ZQ_Root *new_document);

  uint8_t get_KOTN_is_changed() const { return changed; }
  void set_KOTN_is_changed(uint8_t value) { changed = value; }
  uint8_t get_KOTN_owns_contents() const { return owns_contents; }
  void set_KOTN_owns_contents(uint8_t value) { owns_contents = value; }
  ZQ_Root *get_KOTN_contents() const { return contents; }
  void set_KOTN_contents(ZQ_Root *value);
  ZQ_Root *get_KOTN_active_layer() const { return active_layer; }
  void set_KOTN_active_layer(ZQ_Root *value) { active_layer = value; }
  // The active layer the page keeps while another page is shown.
  ZQ_Root *get_KOT_saved_active_layer() const { return active_layer; }
  void set_KOT_saved_active_layer(ZQ_Root *value) { active_layer = value; }
  // Made for a page of the controls holder (the document).
  KOT_Layer_Manager *KOTN_init_with_controls_holder(ZQ_Root *holder) { return KOT_init_with_document(holder); }
  virtual void KOTN_activate_layer(ZQ_Root *layer) { active_layer = layer; }
  KOF_Widestring *get_KOT_title_string() const { return title; }
  ZQ_Root *get_KOTN_layer_document() const { return document; }
  virtual void KOTN_background_will_hide() {}
  virtual uint8_t KOTN_has_content() { return 0; }
  virtual uint32_t KOTN_visible_graphic_count() { return 0; }
  virtual uint32_t KOTN_visible_nested_graphic_count() { return 0; }
  virtual uint32_t KOT_history_command_count(uint32_t, uint32_t) { return 0; }

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  KOT_Layer_Manager *KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~KOT_Layer_Manager() override;
};

extern "C" void KOT_document_link_class_setup(int32_t mode);
