// The graphic document: the engine's concrete document. It builds the
// graphic view (and, through the window layout, the window) for its
// document type, makes the page furniture of a new view, writes the book
// marker into the first overlay folder, exports the selection or the whole
// active layer to a file whose format follows the file's extension,
// imports definition text into the active layer and retrieves inline
// books. Books the toolkit decodes become graphic documents while this
// library is loaded.
#pragma once

#include "engine/documents/hk_root_layer_view.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/kit/kot_image_export_converter.h"

class HK_Graphic_View;
class HK_PDF_Representation;
class KOT_Open_Panel;

// Export kinds, chosen by the file's extension (compared case-sensitively).
enum HK_Export_Kind : int32_t {
  HK_EXPORT_UNKNOWN = -2,     // no extension, or one that names no kind
  HK_EXPORT_BOOK = -1,        // ".zqibook": a book is a folder; nothing is written
  HK_EXPORT_DEFINITION = 0,   // ".zqidefinition"
  HK_EXPORT_PDF = 1,          // ".pdf"
  HK_EXPORT_TIFF = 2,         // ".tiff"
  HK_EXPORT_JPEG = 3,         // ".jpg", ".jpeg"
  HK_EXPORT_PNG = 4,          // ".png"
  HK_EXPORT_SVG = 5,          // ".svg"
  HK_EXPORT_SKIN = 6,         // ".skin": compressed binary archive
};

// Document types the graphic document tells apart.
enum HK_Document_Type : uint32_t {
  HK_DOCUMENT_TYPE_ORDINARY_REQUEST = 1,  // means 1008
  HK_DOCUMENT_TYPE_KEEP = 2,              // the current (or the user's default) type
  HK_DOCUMENT_TYPE_VIEW_ONLY_FIRST = 3,
  HK_DOCUMENT_TYPE_VIEW = 5,
  HK_DOCUMENT_TYPE_VIEW_ONLY_LAST = 8,
  HK_DOCUMENT_TYPE_BEFORE_VIEW = 500,
  HK_DOCUMENT_TYPE_FULL_SCREEN = 1001,
  HK_DOCUMENT_TYPE_FULL_SCREEN_SIZED = 1006,
  HK_DOCUMENT_TYPE_WINDOW = 1008,
  HK_DOCUMENT_TYPE_PALETTE = 2001,
};

class HK_Graphic_Document : public KOT_Document,
                            public KOT_Root_Object_Interface,
                            public HK_Page_Document_Interface {
  ZQ_DECLARE_CLASS(HK_Graphic_Document)

  // Written by the window controller and the window layout; not retained.
  ZQ_Root *own_graphic_selector = nullptr;
  ZQ_Root *own_graphic_navigator = nullptr;
  ZQ_Root *status_bar = nullptr;
  // The page view of the current type (owned; it holds one reference to
  // the view master it hosts).
  HK_Graphic_View *page_view = nullptr;
  // The representation exports use when the manager offers none (owned).
  HK_PDF_Representation *own_representation = nullptr;
  // The type last set (or read from the book); 500 before any view.
  uint32_t document_type = HK_DOCUMENT_TYPE_BEFORE_VIEW;
  uint8_t is_auxiliary = 0;

  HK_Graphic_Document *KOF_init() override;
  // The base's, then the page records are HK_Layer_Manager and the folder
  // points at page 1, overlay 1.
  HK_Graphic_Document *KOT_init_with_document_manager_is_managed(KOT_Document_Manager_Interface *manager,
                                                                uint8_t managed) override;
  // The same initialiser under the name the document manager sends.
  HK_Graphic_Document *KOTN_init_with_document_manager_option(KOT_Document_Manager_Interface *manager,
                                                             uint8_t option) {
    return KOT_init_with_document_manager_is_managed(manager, option);
  }
  // The base's window placement: 1 front, 2 centred and front, 3 at the
  // top right of the main screen.
  void KOTN_present_window(uint32_t mode) { KOTN_place_window(mode); }
  // The folder points at the shown page and at its layer manager's active
  // layer (overlay 1 while the page has none).
  void KOTN_sync_folder_overlay();
  // The base's; a book's page view is read into the view master this
  // document made.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // ---- Class operations: the toolkit's decode and load (which make
  // graphic documents while this library is loaded) ----
  static KOT_Document *KOTN_decode_document_path_kind_mode(KOT_Document_Manager_Interface *manager, KOF_File *folder,
                                                           uint32_t placement, uint32_t type);
  static ZQ_Root *KOTN_load_widget_from_file_holder_mode(KOF_File *file, KOT_Controls_Holder *holder,
                                                         uint8_t show_background);
  // The book check with the whole marker: 0 a book, 1 missing, 2 not a
  // folder or the "format" file does not begin with the 36 marker bytes
  // (bytes after them are not looked at). Reports as the toolkit's check.
  static uint32_t HK_check_book_quiet_level(KOF_File *folder, uint32_t quiet_level);
  // The export kind of a path by its extension; HK_EXPORT_UNKNOWN after
  // "No extension present to identify file type.\n" or "Extension does not
  // match a known file type.\n" on the console.
  static int32_t HK_export_kind_for_path(KOF_String *path);

  // ---- Document type ----
  void KOTN_set_window_type_display(uint32_t type, uint8_t display) override;
  // The same operation under the name the window layout and menus use.
  void KOTN_set_document_type_display(uint32_t type, uint8_t display);
  uint32_t get_KOTN_document_type() const { return document_type; }
  // Opened as a palette (document type 2001): the layers' editing commands
  // ask this by name and refuse.
  uint8_t get_KOT_is_palette() const { return document_type == HK_DOCUMENT_TYPE_PALETTE; }
  uint8_t get_KOTN_is_palette() const { return get_KOT_is_palette(); }
  uint8_t get_KOTN_is_auxiliary() const { return is_auxiliary; }
  void set_KOTN_is_auxiliary(uint8_t value) { is_auxiliary = value; }
  // The base's page swap; then every graphic of the shown overlays that
  // was read from the book without a coordinate mapping takes its layer's
  // (the page's root mapping at the top).
  void KOTN_show_page(uint32_t page) override;
  // The page view sized to the coordinate layer's view rectangle, the
  // background's frame to it, the page graphics re-marked.
  void HK_fit_window_to_page() override;
  // Displays the page view (it has no scroll view around it here).
  void HK_center_page() override;
  // Page switch mode 2, and the page view lets the view master go.
  void KOTN_detach_page_view() override;

  // ---- Files ----
  // The toolkit's book skeleton, then the marker in page 1, overlay 1.
  uint8_t KOTN_write_format_file() override;
  // The export representation bound to the active layer's selection, or
  // to all its graphics when nothing is selected; nil without an active
  // layer.
  HK_PDF_Representation *get_HK_bound_pdf_representation();
  // Export To: this document becomes its manager's current document and
  // the manager runs its Save To panel for it (nothing without a manager).
  void KOTN_export_document() override;
  // Writes the export of the kind to the path; NO when nothing was written.
  virtual uint8_t HK_export_to_path_kind(KOF_String *path, int32_t kind);
  // Save To completion: the kind by the manager's choice, else the path's
  // extension; then the export.
  virtual void HK_save_panel_did_end(ZQ_Root *panel);
  // Import From completion: the first chosen file's definition text is
  // inserted into the active layer.
  virtual void HK_definition_panel_did_end(ZQ_Root *panel);
  // Retrieve From completion: the chosen book (or the folder of a chosen
  // file) is read back into this document.
  virtual void HK_open_panel_did_end(ZQ_Root *panel);
  // Inserts definition text into the active layer (reported and refused
  // without an active layer or text).
  virtual uint8_t HK_import_definition_text(KOF_String *text);

  // ---- Root object of the compressed archive: the page view ----
  ZQ_Root *get_KOT_root_object() override;

  // ---- What the root layer view asks ----
  uint32_t get_HK_user_facility_kind() override;
  uint32_t get_HK_shown_page_number() override;
  HK_Layer_Manager *get_HK_background_layer_manager() override;
  ZQ_Root *HK_load_overlay_page_overlay_owner(ZQ_Root *link, uint32_t page, uint32_t overlay, ZQ_Root *owner) override;

  // ---- Commands ----
  // By the item's action: save when changed and not auxiliary; revert when
  // saved before, changed and not auxiliary; import when not auxiliary;
  // export and copy when the active layer holds a graphic; full screen for
  // types 1001, 1006 and 1008; anything else always.
  uint8_t KOTN_validate_menu_item(ZQ_Root *item);
  // The base's; then, unless auxiliary, the manager's shared selector and
  // navigator hide while this window has its own, and come back (the
  // navigator on this page) when the user showed them.
  void KOTN_window_did_become_key();
  void KOTN_window_did_become_main();
  // The base's; then the window's status bar fits its panes and controls
  // to the new width (panes parked on a narrow window come back).
  void KOTN_window_did_resize() override;

  // After the page shown or its size changed: the controls refresh
  // (KOTN_refresh_controls, sent to the window controller), then, unless
  // auxiliary, the graphic selector clears its bounds, then the page
  // layer's grid graph, when it draws, is laid out again and the page
  // redisplays.
  virtual void KOTN_refresh_after_change();

  // ---- Panels ----
  // The own selector, else the manager's shared one (nil without).
  ZQ_Root *get_HK_graphic_selector();
  // The own navigator, else the manager's shared one, shown on this
  // document's page; nil without a manager.
  ZQ_Root *get_HK_graphic_navigator();
  ZQ_Root *get_HK_shared_selector() const { return own_graphic_selector; }
  void set_HK_shared_selector(ZQ_Root *value) { own_graphic_selector = value; }
  ZQ_Root *get_HK_shared_navigator() const { return own_graphic_navigator; }
  void set_HK_shared_navigator(ZQ_Root *value) { own_graphic_navigator = value; }
  ZQ_Root *get_HK_status_bar() const { return status_bar; }
  void set_HK_status_bar(ZQ_Root *value) { status_bar = value; }
  HK_Graphic_View *get_HK_page_view() const { return page_view; }

 protected:
  ~HK_Graphic_Document() override;

 private:
  // Set while the view master is the one made at initialisation and no
  // book was read into it: the first view gives it its page furniture.
  uint8_t view_master_is_new_ = 0;
  // Set while the attachment list is the selector manager this document
  // made for its type (the base releases it with the document).
  uint8_t owns_selector_manager_ = 0;
  void release_page_view();
  void make_view_master(uint32_t type);
  void attach_selector_manager(uint32_t type);
  // Set while the window is the borderless one this document made.
  uint8_t owns_window_ = 0;
  void tear_down_window();
};

extern "C" void HK_graphic_document_class_setup(int32_t mode);
