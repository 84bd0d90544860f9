// The document manager: the list of open documents of one user facility
// and which of them is current; it opens books by path (a book already
// open is shown again, never opened twice), makes new and standard
// documents, reverts, reviews unsaved documents before the application
// quits, remembers the folders the panels last showed and keeps a bookmark
// (a path record, see KOI_URL) of every book it opened. Its settings are
// kept in the user defaults and in its archive.
//
// The graph engine subclasses it: the subclass sets the document class,
// the backstore name, the icon name and the extension, and answers the
// three HK_ makers and the image export converter.
#pragma once

#include <string_view>

#include "toolkit/documents/kot_facility_interfaces.h"

class KOF_Bytes_List;
class KOF_Keyed_Coder;
class KOF_Object_Array;
class KOF_String_List;
class KOT_Document;
class KOT_User_Facility;

// Bookmark lists are cut back to this many entries once they grow past
// the limit: the oldest entries beyond go.
constexpr uint32_t KOT_BOOKMARK_LIMIT = 1024;
constexpr uint32_t KOT_BOOKMARK_TRIMMED_LENGTH = 896;

// Answers of the quit alert.
enum KOT_Quit_Answer : uint32_t {
  KOT_QUIT_REVIEW_UNSAVED = 1,
  KOT_QUIT_ANYWAY = 2,
  KOT_QUIT_CANCEL = 3,
};

class KOT_Document_Manager : public KOT_Document_Manager_Interface {
  ZQ_DECLARE_CLASS(KOT_Document_Manager)

  ZQ_Class *document_class = nullptr;
  KOF_String *backstore_name = nullptr;         // owned
  KOF_Object_Array *documents = nullptr;        // owned list; one reference per document held by the manager
  KOT_Document *current_document = nullptr;     // a member of the list, or nil
  ZQ_Root *standard_document_panel = nullptr;   // owned
  ZQ_Root *open_panel = nullptr;                // owned
  ZQ_Root *open_from_panel = nullptr;           // owned
  ZQ_Root *retrieve_from_panel = nullptr;       // owned
  ZQ_Root *save_to_panel = nullptr;             // owned
  KOF_String *backstore_directory = nullptr;    // owned
  KOF_String *last_opened_directory = nullptr;  // owned
  KOF_String *last_saved_directory = nullptr;   // owned
  KOF_String *last_saved_to_directory = nullptr;  // owned
  KOF_String *standard_folder_path = nullptr;     // owned
  ZQ_Root *document_icon = nullptr;               // owned
  KOF_String *document_icon_name = nullptr;       // owned
  uint8_t has_opened_document = 0;
  uint32_t untitled_counter = 0;
  KOF_String_List *bookmark_paths = nullptr;  // owned
  KOF_Bytes_List *bookmark_data = nullptr;    // owned
  uint8_t bookmarks_changed = 1;
  int32_t recent_document_limit = 20;
  ZQ_Root *image_export_converter = nullptr;  // owned
  KOT_User_Facility *user_facility = nullptr;  // not owned
  ZQ_Root *controls = nullptr;                 // owned
  int32_t documents_made = 0;
  ZQ_Root *selector_manager = nullptr;  // owned

  // ---- Creation and settings ----
  KOT_Document_Manager *KOF_init() override;
  virtual KOT_Document_Manager *KOT_init_with_user_facility(KOT_User_Facility *facility);
  // Reads the directories from the user defaults and makes the lists.
  virtual void KOTN_load_preferences();
  static KOF_String_List *get_KOF_key_table();

  // ---- What documents ask of their manager ----
  ZQ_Root *get_KOT_user_facility() override;
  int32_t get_KOTN_documents_made() override { return documents_made; }
  void KOTN_prepare_save_as_panel() override;
  void KOTN_note_saved_panel(ZQ_Root *panel) override;
  uint32_t KOTN_next_untitled_number() override;
  void KOTN_make_unique_backstore_path() override;
  uint32_t KOTN_check_book_quiet_level(KOF_File *file, uint32_t quiet_level) override;
  uint32_t KOTN_check_book_path_quiet_level(KOF_String *path, uint32_t quiet_level);
  uint8_t KOTN_book_is_valid(KOF_File *file);
  void KOT_broadcast_color_state(ZQ_Root *state) override;
  void KOT_broadcast_interface_theme() override;

  // ---- Registry ----
  ZQ_Root *get_KOTN_current_document() override;
  void set_KOTN_current_document(ZQ_Root *document) override;
  KOT_Document *KOTN_document_at_path(KOF_String *path);
  KOT_Document *KOTN_document_at_remote_path(KOF_String *path);
  // The open document (newest first) whose transfer is on the server under
  // the name; nil for none and for a nil name.
  KOT_Document *KOTN_document_with_remote_name(KOF_String *name) {
    return name ? KOTN_document_at_remote_path(name) : nullptr;
  }
  KOT_Document *KOTN_document_with_number(int32_t number);
  void KOTN_release_document(ZQ_Root *document) override;
  void KOTN_release_all_documents() override;

  // ---- Opening ----
  virtual uint8_t KOTN_open_path(KOF_String *path);
  KOT_Document *KOTN_open_book_display(KOF_File *file, uint8_t display);
  virtual KOT_Document *KOTN_open_book_placement_window_type_display(KOF_File *file, uint32_t placement,
                                                                     uint32_t window_type, uint8_t display);
  // The same open under the name the palettes use (the kind is the
  // window placement).
  KOT_Document *KOTN_open_book_kind_type_display(KOF_File *file, uint32_t kind, uint32_t type, uint8_t display) {
    return KOTN_open_book_placement_window_type_display(file, kind, type, display);
  }
  // The File menu's open panel (several books, starting in the last
  // opened folder) and its completion.
  void KOTN_run_open_panel(ZQ_Root *sender);
  // The File menu's name of the open panel.
  void KOTN_open_document(ZQ_Root *sender) { KOTN_run_open_panel(sender); }
  void KOTN_open_panel_did_end(ZQ_Root *panel);
  // The panels made on first use and pointed at their start folder; the
  // caller runs them.
  ZQ_Root *KOTN_prepare_open_from_panel();
  ZQ_Root *KOTN_prepare_retrieve_from_panel();
  // The "Save To" panel (a KOT_Save_Panel: "pdf", the last saved-to
  // folder) with the controls' save-to accessory, its second format chosen.
  ZQ_Root *KOTN_prepare_save_to_panel();
  ZQ_Root *get_KOTN_save_to_panel() const { return save_to_panel; }
  void KOTN_run_standard_document_panel();
  void KOTN_standard_document_panel_did_end(ZQ_Root *panel);
  // A one-item folder panel ("Select Folder To Authenticate"), made anew
  // for the run and released after it; a chosen folder is granted by a
  // bookmark kept with the recent bookmarks (KOTN_remember_bookmark_for_path:).
  void KOTN_run_authenticate_folder_panel();
  // Books below the path as items of the menu (see KOT_Path_Access).
  void KOTN_fill_menu_with_books_at_menu_target_action(KOF_String *path, ZQ_Root *menu, ZQ_Root *target,
                                                       ZQ_Selector action);

  // ---- New and standard documents ----
  ZQ_Root *KOTN_new_default_document() override;
  // Leaves the standard document named by the scratch file's path in the
  // scratch file (not existing when none is found).
  void KOTN_standard_document_path();
  KOT_Document *KOTN_open_standard_document();
  KOT_Document *KOTN_open_standard_document_named(KOF_String *name);
  // A new untitled document from the named template among the standard
  // documents (the template itself stays as it is).
  KOT_Document *KOTN_open_template_named(KOF_String *name) { return KOTN_open_standard_document_named(name); }
  KOT_Document *KOTN_make_standard_document_placement(KOF_File *file, uint32_t placement);
  ZQ_Root *KOTN_revert_document(ZQ_Root *document) override;

  // ---- Closing and quitting ----
  // Whether the application may quit.
  virtual uint8_t KOTN_review_unsaved_documents();
  // The system is about to power off: books without changes go at once;
  // with changed books the user may review them (each is asked its log-out
  // question) or quit anyway. Every step postpones the power-off.
  virtual void KOTN_review_for_power_off(ZQ_Root *notification);
  void KOTN_save_all_documents(ZQ_Root *sender);

  // ---- Directories and bookmarks ----
  void KOTN_note_opened_directory(KOF_String *path);
  void KOTN_note_saved_to_directory(KOF_String *path);
  void KOTN_remember_bookmark_for_path(KOF_String *path);

  // The icon of books: the image named by the icon name in the "Images"
  // folder of the toolkit's bundle, made on first request (nil without a
  // name or an image).
  ZQ_Root *KOTN_document_icon();

  // ---- Other ----
  uint8_t KOTN_validate_menu_item(ZQ_Root *) { return 1; }
  // The shared page layout of the kit (KOI_Page_Layout, sent by name) with
  // the controls' margins view controller as its accessory; nil when the
  // kit has no page layout.
  ZQ_Root *get_KOTN_page_layout();
  ZQ_Root *get_KOTN_current_cursor() { return nullptr; }
  // Makes one folder level; YES when it was made (a beep when not).
  uint8_t KOTN_create_folder_at_context(KOF_String *path, ZQ_Root *context);
  virtual ZQ_Root *HK_new_untitled_document();
  virtual ZQ_Root *HK_new_document_from_object(ZQ_Root *object);
  virtual ZQ_Root *HK_new_document_from_definition(KOF_String *definition);
  // The image export converter (the engine's subclass makes it).
  virtual ZQ_Root *get_HK_pdf_representation() { return image_export_converter; }
  ZQ_Root *get_KOT_image_export_converter() { return get_HK_pdf_representation(); }
  ZQ_Root *get_KOTN_image_export_converter() { return get_KOT_image_export_converter(); }

  // ---- Archive ----
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // A new document of the class (the manager's document class when nil,
  // else the toolkit's) for window type `kind`, placed nowhere; with a
  // path, the book at that path is read instead. One reference for the
  // caller; nil when nothing could be made.
  KOT_Document *KOTN_create_document_path_kind(ZQ_Class *cls, KOF_String *path, uint32_t kind);

  // ---- Accessors ----
  ZQ_Class *get_KOTN_document_class() const { return document_class; }
  void set_KOTN_document_class(ZQ_Class *value) { document_class = value; }
  KOF_String *get_KOTN_backstore_name() const { return backstore_name; }
  KOF_Object_Array *get_KOTN_documents() const { return documents; }
  uint32_t get_KOTN_document_count() const;
  KOF_String *get_KOTN_backstore_directory() const { return backstore_directory; }
  KOF_String *get_KOTN_last_opened_directory() const { return last_opened_directory; }
  KOF_String *get_KOTN_last_saved_directory() const { return last_saved_directory; }
  KOF_String *get_KOTN_last_saved_to_directory() const { return last_saved_to_directory; }
  KOF_String *get_KOTN_standard_folder_path() const { return standard_folder_path; }
  KOF_String *get_KOTN_standard_directory_path() const { return get_KOTN_standard_folder_path(); }
  KOF_String *get_KOTN_document_icon_name() const { return document_icon_name; }
  void set_KOTN_document_icon_name(KOF_String *value);
  uint8_t get_KOTN_has_opened_document() const { return has_opened_document; }
  uint32_t get_KOTN_untitled_counter() const { return untitled_counter; }
  KOF_String_List *get_KOTN_bookmark_paths() const { return bookmark_paths; }
  KOF_Bytes_List *get_KOTN_bookmark_data() const { return bookmark_data; }
  uint8_t get_KOTN_bookmarks_changed() const { return bookmarks_changed; }
  void set_KOTN_bookmarks_changed(uint8_t value) { bookmarks_changed = value; }
  int32_t get_KOTN_recent_document_limit() const { return recent_document_limit; }
  void set_KOTN_recent_document_limit(int32_t value) { recent_document_limit = value; }
  ZQ_Root *get_KOTN_controls() const { return controls; }
  void set_KOTN_controls(ZQ_Root *value);
  ZQ_Root *get_KOT_selector_manager() const { return selector_manager; }
  // Takes a made document into the list (the caller's reference passes to
  // the manager).
  void KOTN_append_document(KOT_Document *document) { add_document(document); }
  // The image the windows of the manager's documents show when
  // miniaturised (nil: the window system's own); retained.
  ZQ_Root *get_KOTN_mini_window_image() const { return mini_window_image; }
  void set_KOTN_mini_window_image(ZQ_Root *value) { ZQ_assign_retained(mini_window_image, value); }

 protected:
  ~KOT_Document_Manager() override;
  ZQ_Root *mini_window_image = nullptr;
  // Adds the document at the end of the list (the manager's reference).
  void add_document(KOT_Document *document);
  // The index of the document in the list, or -1.
  int32_t index_of(ZQ_Root *document) const;
  // Appends a bookmark entry and trims both lists.
  void add_bookmark(KOF_String *path, ZQ_Root *url);
  void trim_bookmarks();
  // Removes the path's entries (path and data) from the bookmarks: a book
  // is kept once, at its latest place.
  void forget_bookmark(std::string_view path);
  // Releases every document of the list and empties it.
  void release_every_document();
  // The document's controls refresh their status texts and their view.
  void refresh_controls(KOT_Document *document);
  KOT_Document *document_at(uint32_t index) const;
  // An open panel of the registered class, set up once (nil without one).
  ZQ_Root *make_open_panel(ZQ_Root *&field, const char *title, const char *allowed_type, int32_t flag,
                           uint8_t several, const char *completion);
};

extern "C" void KOT_document_manager_class_setup(int32_t mode);
