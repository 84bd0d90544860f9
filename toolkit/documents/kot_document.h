// The document: the abstract base of every document, a book of numbered
// pages (page 0 the background page) shown one at a time. It owns the book
// folder, the page records, the edit object and the changed and saved
// state; it writes, saves, copies and re-reads its book, and archives
// itself under 18 keys with its pages either in their own files (expanded,
// the default) or inline in the main dictionary.
//
// Saving is careful with what is on disk: every file is written to a
// temporary beside it and renamed into place; the changed mark clears only
// after the whole book was encoded and written; a failed encode or write
// answers NO; save as builds the new book completely beside the target
// before the book there is swapped out.
//
// The graph engine's document subclasses this and supplies the window,
// page widget and the operations this base reports as needing overload.
// The page widget's layers and the attachment list (built with the view
// model) are reached by the names of their operations
// (kot_document_widgets.cpp): an operation a neighbour does not answer is
// skipped.
#pragma once

#include "toolkit/coding/kot_coded_values.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/documents/kot_controls_holder.h"

class KOF_Object_Array;
class KOF_Resource_Directory;
class KOT_Animation_Layer;
class KOT_Binary_Dictionary_Coder;
class KOT_Save_Panel;
struct KOT_Page_List;

#include <string>
#include <utility>
#include <vector>

// The 18 archive keys, in table order.
enum KOT_Document_Key : uint32_t {
  KOT_DOCUMENT_KEY_WINDOW_TYPE,
  KOT_DOCUMENT_KEY_UNIQUE_COUNTER,
  KOT_DOCUMENT_KEY_NAME,
  KOT_DOCUMENT_KEY_WINDOW_FRAME,
  KOT_DOCUMENT_KEY_AUTO_SAVE,
  KOT_DOCUMENT_KEY_CAUTION_NOTICE,
  KOT_DOCUMENT_KEY_SAVED_PATH,
  KOT_DOCUMENT_KEY_CURRENT_PAGE,
  KOT_DOCUMENT_KEY_HIGHEST_PAGE,
  KOT_DOCUMENT_KEY_PAGE_CLASS,
  KOT_DOCUMENT_KEY_FULL_SCREEN,
  KOT_DOCUMENT_KEY_PRINT_INFO,
  KOT_DOCUMENT_KEY_UNIQUE_NAME_COUNTER,
  KOT_DOCUMENT_KEY_PAGE_PREFIX,
  KOT_DOCUMENT_KEY_PAGE_VIEW_LINK,
  KOT_DOCUMENT_KEY_PAGE_WIDGET,
  KOT_DOCUMENT_KEY_HAS_PAGE_VIEW_LINK,
  KOT_DOCUMENT_KEY_SERVER_TRANSFER,
  KOT_DOCUMENT_KEY_COUNT,
};

// Connection modes bound through the account transfer.
enum KOT_Transfer_Mode : uint32_t {
  KOT_TRANSFER_MODE_REMOTE = 2,
  KOT_TRANSFER_MODE_REMOTE_AND_LOCAL = 3,
  KOT_TRANSFER_MODE_BY_FACILITY = 4,
};

class KOT_Document : public KOT_Controls_Holder {
  ZQ_DECLARE_CLASS(KOT_Document)

  ZQ_Root *inspector_controller = nullptr;
  uint8_t does_auto_save = 0;
  uint32_t caution_notice = 1;
  ZQ_Root *server_transfer = nullptr;  // owned
  uint32_t highest_page_number = 1;
  ZQ_Root *widget = nullptr;
  KOT_Document_Edit_Object *edit_part = nullptr;  // owned
  uint8_t has_saved_path = 0;
  uint8_t is_changed = 0;
  uint8_t does_expand_pages = 1;
  uint8_t does_backstore_released_links = 1;
  ZQ_Root *bookmark_access = nullptr;  // owned
  ZQ_Root *auxiliary_object = nullptr;
  int32_t serial_number = -1;
  double auxiliary_value_1 = 0, auxiliary_value_2 = 0;
  KOF_String *name = nullptr;          // owned
  KOF_String *window_title = nullptr;  // owned
  KOF_String *display_title = nullptr;  // owned, remade on each asking
  // Index = page number; nil slots are pages not loaded. Each owned.
  KOT_Page_List *pages = nullptr;
  KOT_Layer_Manager *current_page = nullptr;
  KOT_Document_Link *page_link = nullptr;  // owned
  KOF_String *dictionary_path = nullptr;   // owned
  // link_file: the link owner's field.
  ZQ_Root *attachment_list = nullptr;
  ZQ_Root *full_screen_controller = nullptr;  // owned
  uint8_t is_in_backstore = 0;
  KOT_Rectangle window_frame{{0, 0}, {400, 400}};
  KOF_Resource_Directory *resource_directory = nullptr;  // owned
  KOT_Dictionary_Coder *page_coder = nullptr;            // owned
  KOF_String_List *backstored_paths = nullptr;           // owned
  KOT_Document_Link *page_view_link = nullptr;           // owned
  ZQ_Class *page_class = nullptr;

  // ---- Class operations ----
  static KOT_Document *KOTN_create_document_for_placement_window_type(KOT_Document_Manager_Interface *manager,
                                                                     uint32_t placement, uint32_t type);
  // The same for a subclass (the engine's document).
  static KOT_Document *KOTN_create_document_of_class_for_placement_window_type(
      ZQ_Class *cls, KOT_Document_Manager_Interface *manager, uint32_t placement, uint32_t type);
  static KOT_Document *KOTN_decode_document_path_kind_mode(KOT_Document_Manager_Interface *manager,
                                                           KOF_File *folder, uint32_t placement, uint32_t type);
  static KOF_String_List *get_KOF_key_table();
  // The class books are decoded into: the engine's graphic document when
  // its library is loaded (books written by either class open as graphic
  // documents), else this class.
  static ZQ_Class *get_KOTN_decoded_document_class();
  // Where books without a manager are placed before their first save
  // (default: the temporary folder).
  static void set_KOTN_default_backstore_directory(KOF_String *path);

  // ---- Creation ----
  KOT_Document *KOF_init() override;
  KOT_Document *KOT_init_with_document_manager_is_managed(KOT_Document_Manager_Interface *manager,
                                                         uint8_t managed) override;

  // A page widget of a flat dictionary file or of a book's page view (its
  // current page shown; with `show_background` page 0 first), given the
  // holder's user facility; one reference for the caller, nil on failure.
  static ZQ_Root *KOTN_load_widget_from_file_holder_mode(KOF_File *file, KOT_Controls_Holder *holder,
                                                         uint8_t show_background);

  // ---- Links ----
  uint8_t KOTN_owns_link(ZQ_Root *) override { return does_backstore_released_links; }
  void KOTN_note_backstored_path(KOF_String *path) override;

  // ---- Abstract operations (the engine's document provides them) ----
  virtual void KOTN_set_window_type_display(uint32_t type, uint8_t display);
  // The Window menu's name of the same setting.
  void set_KOTN_window_type_flag(uint32_t type, uint8_t display) { KOTN_set_window_type_display(type, display); }
  virtual void KOTN_write_to_dictionary_path(KOF_String *path);
  virtual ZQ_Root *KOTN_pdf_representation();
  virtual void HK_fit_window_to_page();
  virtual void HK_center_page();
  virtual void KOTN_export_document();
  virtual void KOTN_import_document();
  virtual void KOTN_retrieve_document();
  virtual void KOTN_hide_ruler(uint8_t hide);
  // Whether the full-screen controller reports an active session.
  virtual uint8_t KOTN_is_full_screen();
  // Prints the need-to-implement report.
  virtual void KOTN_show_text_ruler(uint8_t show);
  // The page layer's page-switch mode becomes 2 and its host view forgets
  // the view master; the subclass extends it.
  virtual void KOTN_detach_page_view();

  // The page layer's template mode (1 for a template document; 0 without
  // a page widget).
  uint32_t KOTN_template_mode();

  // ---- Titles, placement and first responder ----
  // "<name> (<book name>)", "(No Saved Path)" before the first save, or
  // for a server user the transfer's document name, else "(Not Saved)".
  void KOTN_update_window_title();
  // 1 front and key, 2 centred first, 3 at the top right of the main screen.
  void KOTN_place_window(uint32_t placement);
  void KOTN_reset_first_responder();

  // ---- Inspector ----
  ZQ_Root *KOTN_inspector_controller(ZQ_Root *ignored) override;
  uint8_t KOTN_inspect_selection() override;

  // ---- Confirmations (sheets on the document window) ----
  // YES when the document may close: unchanged, saved, or closed
  // without saving; the window then forgets the document.
  virtual uint8_t KOTN_review_unsaved_changes(KOF_String *title);
  virtual void KOTN_review_before_logout();
  virtual void KOTN_confirm_animation();
  void KOTN_answer_animation_precaution(ZQ_Root *callback);
  void KOTN_revert_to_saved(ZQ_Root *sender);
  void KOTN_answer_revert(ZQ_Root *callback);

  // ---- What the document window forwards ----
  // Always NO: the manager closes the window after a YES review.
  uint8_t KOTN_window_should_close();
  void KOTN_window_did_become_key();
  void KOTN_window_did_become_main();
  // With Option held, the proposed size (changed in place) keeps the
  // window's proportions; YES when it was changed.
  uint8_t KOTN_window_will_resize_to_size(KOT_Point *size);
  virtual void KOTN_window_did_resize();
  void KOTN_window_did_change_screen() {}
  void KOTN_window_will_miniaturize() {}
  uint8_t KOTN_validate_menu_item(ZQ_Root *item);

  // ---- Menu actions ----
  void KOTN_close(ZQ_Root *sender);
  void KOTN_copy_postscript(ZQ_Root *sender);

  // ---- Broadcasts ----
  // The page layer gets HK_did_edit: with the state; then the own
  // inspector controller, the controls and the attachment list.
  void KOT_broadcast_color_state(ZQ_Root *state);
  void KOT_broadcast_interface_theme();
  // The first answer of the own inspector controller, the controls and the
  // attachment list.
  ZQ_Root *KOT_object_with_registration_name(KOF_String *registration_name);
  // The controller of the name, as the browser front finds the one a text
  // entry goes to: asked of the page view's view master, then the
  // controls, then the attachment list (its responder of that name); nil
  // when none has it.
  ZQ_Root *KOT_controller_named(KOF_String *name);
  // The document's number (given by its manager; -1 before).
  int32_t get_KOT_document_number() const { return serial_number; }
  // The name followed by the document's location in parentheses, or
  // "Not Saved" there when it has none. The string is the document's and
  // is remade by the next call.
  KOF_String *get_KOT_display_title();
  // Where the document is kept, as its title shows it (the account book's
  // name, the book folder's name without its extension), or an empty
  // string when it has not been saved; a new string, the caller's.
  KOF_String *KOTN_new_location_name();
  void KOTN_prepare_page_widget();
  void KOT_update_panel_placements();

  // ---- Window notifications (the subclass registers them for its window) ----
  void KOTN_window_did_become_active(ZQ_Root *notification);
  void KOTN_window_did_move(ZQ_Root *notification);
  void KOTN_window_did_miniaturize(ZQ_Root *notification);
  void KOTN_window_will_close(ZQ_Root *notification);
  void KOTN_window_will_enter_full_screen(ZQ_Root *notification);
  void KOTN_window_will_exit_full_screen(ZQ_Root *notification);

  // ---- Pages ----
  virtual void KOTN_show_page(uint32_t page);
  KOT_Layer_Manager *KOTN_page_at(uint32_t page);
  // Makes sure the page's record exists (loaded or made) and answers it.
  KOT_Layer_Manager *KOTN_page_record_at(uint32_t page) { return KOTN_page_at(page); }
  KOT_Layer_Manager *get_KOT_page_at_index(uint32_t page) { return KOTN_page_at(page); }
  // Page bookkeeping and display after the page shown changed (the last
  // page index rises to the current page when lower).
  void KOTN_refresh_pages() { KOTN_page_did_change(); }
  // An active server transfer gets the folder's state (book-path length,
  // binding to the connection) before pages move.
  void KOTN_update_server_transfer();
  void KOTN_show_previous_page(ZQ_Root *sender);
  void KOTN_show_next_page(ZQ_Root *sender);
  virtual void KOTN_page_did_change();
  // A non-empty name replaces the stored one; an empty or missing name
  // keeps a non-empty stored name and names an unnamed document "Untitled".
  void KOTN_set_document_name(KOF_String *value) { set_KOTN_name(value); }
  virtual void KOTN_update_folder_page();
  void KOTN_release_pages();
  void KOTN_mark_all_pages_changed(uint8_t load_missing);
  void KOTN_set_base_folder(KOF_String *name);
  uint32_t KOTN_current_page_number() const;
  // Rearranging the page list: an empty slot inserted before `page`, the
  // slot at `page` taken out (its record handed to the caller, nil when
  // not loaded), two slots exchanged. Slots beyond the list are made
  // first. The saved book is not touched: its page folders are renumbered
  // (and a taken-out page's folder deleted) when the book is next written,
  // so a book reopened before then is the one saved. Until then a page
  // not yet loaded is read from its folder's old number, and an inserted
  // one is made new.
  void KOTN_insert_page_slot_at(uint32_t page);
  KOT_Layer_Manager *KOTN_take_page_slot_at(uint32_t page);
  void KOTN_exchange_page_slot_with(uint32_t first, uint32_t second);
  // 1 while the page list follows the saved book's folders (nothing
  // rearranged since the book was written or read).
  uint8_t KOTN_page_folders_follow_book() const;

  // ---- Changes ----
  void KOTN_mark_changed() override;
  void KOTN_mark_changed_quietly();
  void KOTN_clear_changed_mark();
  uint8_t KOTN_has_unsaved_changes() const { return is_changed; }
  void KOTN_reset_to_untitled();

  // ---- Writing and saving ----
  virtual uint8_t KOTN_write_format_file();
  // The page widget performs the selector with a new empty byte buffer,
  // whose bytes then become the file's whole contents; NO when either is
  // missing, the widget does not answer it, or the write fails.
  uint8_t KOTN_write_page_widget_output_to_selector(KOF_File *file, ZQ_Selector selector);
  uint8_t KOTN_write_document_to(KOF_String *path);
  uint8_t KOTN_save_document();
  void KOTN_save_document_as();
  uint8_t KOTN_save_as_panel_did_end(KOT_Save_Panel *panel);
  uint8_t KOTN_save_to_account();
  void KOTN_save_to_dictionary();
  uint8_t KOTN_move_book_to_backstore();
  uint8_t KOTN_move_to_backstore() { return KOTN_move_book_to_backstore(); }
  // Nothing left to save: the changed flags go and the title follows.
  virtual void KOTN_mark_saved();
  uint8_t KOTN_forget_saved_path();
  uint8_t KOTN_copy_book_to(KOF_String *target);
  void KOTN_retrieve_saved_document();
  uint8_t KOTN_retrieve_inline_document(KOF_String *path);
  uint8_t KOTN_retrieve_from_account();
  void KOTN_bind_server_connection();
  // Whether the folder's book check answers "a book" (quiet level 0).
  uint8_t KOTN_book_is_valid();

  // ---- Archive ----
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  KOT_Document *KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) override;

  // ---- Options of the book's coders: the facility's document record (or
  // the default one), unless set here.
  KOT_Encoding_Options_Record KOTN_writing_options();
  KOT_Encoding_Options_Record KOTN_reading_options();
  void KOTN_set_options_override(const KOT_Encoding_Options_Record *options);

  // ---- Accessors ----
  uint8_t get_KOTN_is_changed() const { return is_changed; }
  void set_KOTN_is_changed(uint8_t value) { is_changed = value; }
  uint8_t get_KOTN_has_saved_path() const { return has_saved_path; }
  // The menus' name: the document has been saved to a path.
  uint8_t get_KOTN_is_saved() const { return get_KOTN_has_saved_path(); }
  void set_KOTN_has_saved_path(uint8_t value) { has_saved_path = value; }
  uint8_t get_KOTN_does_expand_pages() const { return does_expand_pages; }
  void set_KOTN_does_expand_pages(uint8_t value) { does_expand_pages = value; }
  uint8_t get_KOTN_does_backstore_released_links() const { return does_backstore_released_links; }
  void set_KOTN_does_backstore_released_links(uint8_t value) { does_backstore_released_links = value; }
  uint8_t get_KOTN_does_auto_save() const { return does_auto_save; }
  // The document's flags under the names the account panels read them by.
  uint8_t KOT_is_changed() const { return is_changed; }
  uint8_t KOT_has_saved_path() const { return has_saved_path; }
  uint8_t KOT_auto_save() const { return does_auto_save; }
  void set_KOTN_does_auto_save(uint8_t value) { does_auto_save = value; }
  uint32_t get_KOTN_caution_notice() const { return caution_notice; }
  void set_KOTN_caution_notice(uint32_t value) { caution_notice = value; }
  uint32_t get_KOTN_does_use_caution_notice() const { return get_KOTN_caution_notice(); }
  void set_KOTN_does_use_caution_notice(uint32_t value) { set_KOTN_caution_notice(value); }
  // Whether editing shows its caution notices (the caution-notice value is
  // not 0); the graphics ask this by name.
  uint8_t get_KOT_shows_caution_notices() const { return caution_notice != 0; }
  // Whether Cut and Delete ask first (the caution-notice value; 1 at
  // creation), as the edit menus read it.
  int32_t get_KOT_use_caution_notice() const { return int32_t(caution_notice); }
  uint32_t get_KOTN_highest_page_number() const { return highest_page_number; }
  // Bounded by the page limit.
  void set_KOTN_highest_page_number(uint32_t value) {
    highest_page_number = value < KOT_MAXIMUM_PAGE_NUMBER ? value : KOT_MAXIMUM_PAGE_NUMBER;
  }
  ZQ_Root *get_KOTN_server_transfer() const { return server_transfer; }
  void set_KOTN_server_transfer(ZQ_Root *value);
  ZQ_Root *get_KOT_transfer() const { return get_KOTN_server_transfer(); }
  void set_KOT_transfer(ZQ_Root *value) { set_KOTN_server_transfer(value); }
  uint8_t get_KOTN_is_in_backstore() const { return is_in_backstore; }
  int32_t get_KOTN_serial_number() const { return serial_number; }
  void set_KOTN_serial_number(int32_t value) { serial_number = value; }
  ZQ_Root *get_KOTN_auxiliary_object() const { return auxiliary_object; }
  void set_KOTN_auxiliary_object(ZQ_Root *value) { auxiliary_object = value; }
  double get_KOTN_auxiliary_value_1() const { return auxiliary_value_1; }
  void set_KOTN_auxiliary_value_1(double value) { auxiliary_value_1 = value; }
  double get_KOTN_auxiliary_value_2() const { return auxiliary_value_2; }
  void set_KOTN_auxiliary_value_2(double value) { auxiliary_value_2 = value; }
  // The kit window's frame, else the frame read from the book.
  KOT_Rectangle KOTN_current_window_frame();
  ZQ_Root *get_KOT_widget() const { return widget; }
  void set_KOT_widget(ZQ_Root *value) { widget = value; }
  KOT_Document_Edit_Object *get_KOT_edit_part() const { return edit_part; }
  // Takes the reference handed in (the old edit part is released).
  void set_KOT_edit_part(KOT_Document_Edit_Object *value);
  ZQ_Root *get_KOTN_inspector_controller_field() const { return inspector_controller; }
  void set_KOTN_inspector_controller_field(ZQ_Root *value) { inspector_controller = value; }
  ZQ_Root *get_KOTN_bookmark_access() const { return bookmark_access; }
  // Retains the bookmark; its access is ended with the document.
  void set_KOTN_bookmark_access(ZQ_Root *value);
  // The Recent menu's name of the kept access to the document's file.
  void set_KOTN_security_scoped_url(ZQ_Root *value) { set_KOTN_bookmark_access(value); }
  // The attachment list (a selector manager): stored as handed in (the
  // document releases it at the end, except for window types 3 to 6).
  ZQ_Root *get_KOT_attachment_list() const { return attachment_list; }
  void set_KOT_attachment_list(ZQ_Root *value) { attachment_list = value; }
  ZQ_Root *get_KOTN_existing_full_screen_controller() const { return full_screen_controller; }
  // Made on first request (nil while no controller class is loaded).
  ZQ_Root *get_KOTN_full_screen_controller();
  ZQ_Root *KOT_full_screen_controller() { return get_KOTN_full_screen_controller(); }
  KOF_String *get_KOTN_name() const { return name; }
  void set_KOTN_name(KOF_String *value);
  KOF_String *get_KOTN_window_title() const { return window_title; }
  KOT_Layer_Manager *get_KOTN_current_page() const { return current_page; }
  uint32_t get_KOTN_page_count() const;
  // The document's page count (its highest page number, 1 for a new
  // document), under the name the search index reads it by; not the page
  // list's length above, which counts slots made ahead.
  uint32_t KOT_page_count() const { return get_KOTN_highest_page_number(); }
  // The page records by page number (nil where not loaded), as a new
  // autoreleased list that does not own them; nil before any page.
  KOF_Object_Array *get_KOTN_pages() const;
  KOT_Layer_Manager *get_KOTN_loaded_page(uint32_t page) const;
  KOT_Document_Link *get_KOTN_page_link() const { return page_link; }
  KOT_Document_Link *get_KOTN_page_view_link() const { return page_view_link; }
  KOF_String *get_KOTN_dictionary_path() const { return dictionary_path; }
  void set_KOTN_dictionary_path(KOF_String *value);
  ZQ_Class *get_KOTN_page_class() const { return page_class; }
  void set_KOTN_page_class(ZQ_Class *value);

 protected:
  ~KOT_Document() override;

 private:
  KOT_Encoding_Options_Record *options_override_ = nullptr;
  // A write of the current encode failed (a page or the page view).
  uint8_t encode_failed_ = 0;
  void grow_pages(uint32_t count);
  // Brings the saved book's page folders to the rearranged list's numbers
  // (renames done into `done`, from and to; the folders of removed pages
  // set aside into `set_aside`); 0 when a rename failed, every rename then
  // undone. finish_page_folders deletes the set-aside folders once the
  // book is written and makes the list follow the book again.
  uint8_t renumber_page_folders(std::vector<std::pair<std::string, std::string>> *done,
                                std::vector<std::string> *set_aside);
  void finish_page_folders(const std::vector<std::string> &set_aside);
  KOT_Layer_Manager *load_or_make_page(uint32_t page, uint8_t clear_new_changed);
  KOT_Layer_Manager *new_page_record();
  void set_title_text(const char *text);
  // Where the document is kept, as its titles show it: the remote
  // document's name, the book's name, or `unsaved`.
  std::string title_location(const char *unsaved);
  // The remote document's name or the book's name; `kept` tells whether
  // the document is kept anywhere.
  std::string location_name(bool *kept);
  void update_window_title() { KOTN_update_window_title(); }
  // The window became key or main.
  void window_became_active();
  // The window's title and its graphics context synchronised, so that a
  // progress title shows at once (local facility with a window only).
  void show_progress_title(const char *prefix, uint32_t page);
  void fire_animation_step(KOT_Animation_Layer *animation_layer);
  // Shows the application companion's edit part in the shared inspector
  // when the document has no inspector of its own.
  void show_companion_in_shared_inspector();
  void tear_down_window_and_widget();
  void release_owned_copy_services();
  uint8_t make_backstore_path();
  uint32_t check_book(KOF_File *file, uint32_t quiet_level);
  KOF_Resource_Directory *directory();
  void remove_backstored_paths(uint8_t with_title);
  void release_page_records();
};

extern "C" void KOT_document_class_setup(int32_t mode);
