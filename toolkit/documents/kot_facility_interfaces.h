// The interfaces through which the user facility reaches classes of the
// libraries above it: inspector controllers,
// document managers, the cursor set and the application companion. Each
// base sends the need-to-overload report and answers 0/nil; the concrete
// classes derive from these and override.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/model/editors/kot_editor.h"

class KOF_Index_Record;
class KOF_Widestring;
class KOF_File;
class KOF_String;

class KOT_Inspector_Controller_Interface : public KOT_Inspector_Interface {
  ZQ_DECLARE_CLASS(KOT_Inspector_Controller_Interface)
  virtual KOT_Inspector_Controller_Interface *KOT_init_with_user_facility_index(KOF_Index_Record *facility,
                                                                              uint32_t index);
  virtual ZQ_Root *get_KOT_main_editor();
  // The shared inspector's life (made by the application delegate).
  // YES when the kind was loaded now.
  virtual uint8_t KOT_load_inspector_kind_holder(uint32_t kind, ZQ_Root *holder);
  virtual void KOT_show_inspector();
  virtual void KOT_close_inspector();
  // The class facilities make their inspector controllers of
  // (KOT_Inspector_Controller until the application registers its own).
  static ZQ_Class *get_KOT_implementation_class();
  static void set_KOT_implementation_class(ZQ_Class *cls);
};

class KOT_Document_Manager_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Document_Manager_Interface)
  // ---- What documents ask of their manager ----
  // The manager's file object (a new unique backstore path is left in it).
  KOF_File *get_KOT_file() const { return manager_file; }
  void set_KOT_file(KOF_File *file);
  ZQ_Root *get_KOTN_save_as_panel() const { return save_as_panel; }
  void set_KOTN_save_as_panel(ZQ_Root *panel);
  // The book extension ("zqibook" until set); also under the name the
  // account panels read it by.
  KOF_String *get_KOTN_document_extension();
  void set_KOTN_document_extension(KOF_String *extension);
  KOF_String *get_KOTN_file_extension() { return get_KOTN_document_extension(); }
  virtual ZQ_Root *get_KOT_user_facility();
  virtual int32_t get_KOTN_documents_made();
  virtual void KOTN_prepare_save_as_panel();
  virtual void KOTN_note_saved_panel(ZQ_Root *panel);
  virtual uint32_t KOTN_next_untitled_number();
  virtual void KOTN_make_unique_backstore_path();
  virtual uint32_t KOTN_check_book_quiet_level(KOF_File *file, uint32_t quiet_level);
  // The book check under the name the path listings send (level 3 quiet).
  uint32_t KOTN_check_book_name(KOF_File *file, uint32_t quiet_level) {
    return KOTN_check_book_quiet_level(file, quiet_level);
  }
  virtual void KOT_broadcast_color_state(ZQ_Root *state);
  virtual void KOT_broadcast_interface_theme();
  virtual void KOTN_release_all_documents();
  // The user facilities' name of the same operation.
  void KOT_release_documents() { KOTN_release_all_documents(); }
  // The document in front (nil when none) and a new default document.
  virtual ZQ_Root *get_KOTN_current_document();
  virtual void set_KOTN_current_document(ZQ_Root *document);
  virtual ZQ_Root *KOTN_new_default_document();
  // A closing document leaves the list; a reverted one is read again.
  virtual void KOTN_release_document(ZQ_Root *document);
  virtual ZQ_Root *KOTN_revert_document(ZQ_Root *document);
  // The class facilities make their document managers of (this class
  // until the application registers its own).
  static ZQ_Class *get_KOT_implementation_class();
  static void set_KOT_implementation_class(ZQ_Class *cls);

 protected:
  ~KOT_Document_Manager_Interface() override;

 private:
  KOF_File *manager_file = nullptr;     // owned
  ZQ_Root *save_as_panel = nullptr;     // owned
  KOF_String *extension = nullptr;      // owned
};

// The book check as a document manager offers it, on its own: answers 0
// (not a book) for every file and keeps the book extension.
class KOT_Book_Check_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Book_Check_Interface)
  virtual uint32_t KOTN_check_book_quiet_level(KOF_File *file, uint32_t quiet_level);
  // The book check under the name the path listings send (level 3 quiet).
  uint32_t KOTN_check_book_name(KOF_File *file, uint32_t quiet_level) {
    return KOTN_check_book_quiet_level(file, quiet_level);
  }
  // The book extension ("zqibook" until set); the setter retains.
  KOF_String *get_KOTN_document_extension();
  void set_KOTN_document_extension(KOF_String *extension);

 protected:
  ~KOT_Book_Check_Interface() override;

 private:
  KOF_String *extension = nullptr;  // owned
};

class KOT_Application_Companion_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Application_Companion_Interface)
  virtual KOT_Application_Companion_Interface *KOT_init_with_user_facility(ZQ_Root *facility);
  virtual void KOT_make_layers();
  virtual ZQ_Root *get_KOT_application_edit_object();
  // A message shown to the user next to the view (nil: no place).
  virtual void KOT_report_message_at_view(KOF_String *message, ZQ_Root *view);
  // The same for a wide text (passed on as its UTF-8 form).
  void KOT_report_widestring_at_view(KOF_Widestring *message, ZQ_Root *view);
  // The class facilities make their companion of: the registered one, else
  // the loaded class named "KOT_Application_Companion".
  static ZQ_Class *get_KOT_implementation_class();
  static void set_KOT_implementation_class(ZQ_Class *cls);
};
