// The engine's document manager: graphic documents are its documents; it
// opens paths by their extension (books, definitions; tables through the
// registered spreadsheet maker, reported as not available without one),
// makes new documents from definition text and from the copy
// service, keeps the Save To export kind, the user's palettes folder and
// the shared PDF representation used for export. HKFN_Graphic_Document_Manager_UI
// is its interface object: the Save To type matrix and the margins
// popover.
#pragma once

#include "toolkit/coding/kot_encoding_facility.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/documents/kot_document_windows.h"

class KOF_File;
class KOF_String_List;

// What the Save To matrix chooses (its cell's row-major index).
enum HK_Save_To_Code : uint32_t {
  HK_SAVE_TO_BOOK = 0,
  HK_SAVE_TO_DEFINITION = 1,
  HK_SAVE_TO_PDF = 2,
  HK_SAVE_TO_TIFF = 3,
  HK_SAVE_TO_JPEG = 4,
  HK_SAVE_TO_PNG = 5,
  HK_SAVE_TO_SVG = 6,
  HK_SAVE_TO_COMPRESSED = 7,
};

// Delimiter kinds of the table importer.
enum HK_Table_Delimiter : uint32_t {
  HK_DELIMITER_TEXT = 0,
  HK_DELIMITER_TAB = 1,
  HK_DELIMITER_COMMA = 2,
};

// The accepted extensions, ascending (searched by binary search).
enum HK_Accepted_Extension : uint32_t {
  HK_EXTENSION_CSV,
  HK_EXTENSION_TAB,
  HK_EXTENSION_TSV,
  HK_EXTENSION_TXT,
  HK_EXTENSION_BOOK,
  HK_EXTENSION_DEFINITION,
  HK_EXTENSION_COUNT,
};

class HK_Graphic_Document_Manager : public KOT_Document_Manager, public KOT_Definition_Document_Maker {
  ZQ_DECLARE_CLASS(HK_Graphic_Document_Manager)

  ZQ_Root *shared_selector = nullptr;   // owned
  ZQ_Root *shared_navigator = nullptr;  // owned
  uint32_t export_kind = HK_SAVE_TO_PDF;
  KOF_String *palettes_folder_path = nullptr;  // owned
  KOF_String *palettes_menu_title = nullptr;   // owned
  KOF_String_List *palette_paths = nullptr;    // owned
  KOF_String_List *accepted_extensions = nullptr;  // owned

  HK_Graphic_Document_Manager *KOT_init_with_user_facility(KOT_User_Facility *facility) override;

  // YES when opening the path by its extension made a document.
  uint8_t KOTN_open_path(KOF_String *path) override;
  // The standard document with the copy service pasted into its focus layer.
  ZQ_Root *HK_new_untitled_document() override;
  // The standard document with the file's text (a file object) inserted
  // as definition text; none for an empty file.
  ZQ_Root *HK_new_document_from_object(ZQ_Root *object) override;
  ZQ_Root *HK_new_document_from_definition(KOF_String *definition) override;
  // A table file opened as a spreadsheet document: reported as not
  // available until the data tables exist, answering none.
  virtual ZQ_Root *HK_new_spreadsheet_document_with_delimiter(KOF_File *file, uint32_t delimiter_kind);
  ZQ_Root *HK_new_spreadsheet_document_with(KOF_File *file, uint32_t delimiter_kind) {
    return HK_new_spreadsheet_document_with_delimiter(file, delimiter_kind);
  }
  // The Save To panel for the current document: its end is the document's
  // HK_save_panel_did_end: (a sheet on the document's window, else
  // application-modal); nothing without a current document.
  virtual void KOTN_run_save_to_panel();
  // The shared PDF representation, made on first use.
  ZQ_Root *get_HK_pdf_representation() override;
  // The shared graphic selector, made on first use once the base's
  // selector manager exists (nil before, and while no selector class is
  // loaded).
  virtual ZQ_Root *get_HK_graphic_selector();
  // The shared navigator with its floating panel, made on first use.
  virtual ZQ_Root *get_HK_graphic_navigator();
  // Menu actions: the shared selector's panel shown; the shared navigator
  // attached to the most recent document's page widget and shown.
  virtual void HKFN_forward_graphic_selector(ZQ_Root *sender);
  virtual void HKFN_forward_graphic_navigator(ZQ_Root *sender);
  // Forwarded to the shared selector (nothing without one).
  virtual ZQ_Root *get_HK_tool_cursor();
  virtual void HK_set_creation_class_for_class(ZQ_Root *sender, ZQ_Class *cls);
  virtual ZQ_Class *get_HK_creation_class();

  // ---- Palettes ----
  // The Palettes menu of the main menu: the bundle's palettes, then the
  // user's; each item's tag indexes the palette paths.
  virtual void HK_build_palettes_menu();
  // The books below the folder as items of the menu sending the action to
  // the target (sub-folders as submenus); each item's tag is the index of
  // its path, appended to the palette paths.
  virtual void KOTN_add_folder_items_to_menu_target_menu_action(KOF_String *path, ZQ_Root *target, ZQ_Root *menu,
                                                                ZQ_Selector action);
  // Opens the item's palette book as an auxiliary palette document
  // (nothing when it is open already); closes it again.
  virtual void HK_open_palette(ZQ_Root *item);
  virtual void HK_close_palette(ZQ_Root *item);
  KOF_String_List *get_HK_palette_paths() const { return palette_paths; }
  KOF_String *get_HK_palettes_menu_title() const { return palettes_menu_title; }

  ZQ_Root *get_HK_shared_selector() const { return shared_selector; }
  ZQ_Root *get_HK_shared_navigator() const { return shared_navigator; }
  uint32_t get_HK_export_kind() const { return export_kind; }
  void set_HK_export_kind(uint32_t value) { export_kind = value; }
  KOF_String *get_HK_palettes_folder_path() const { return palettes_folder_path; }
  KOF_String *get_HK_palettes_directory_path() const { return get_HK_palettes_folder_path(); }
  // Retains the path (the user's palettes folder elsewhere).
  void set_HK_palettes_folder_path(KOF_String *path);
  KOF_String_List *get_HK_accepted_extensions() const { return accepted_extensions; }

 protected:
  ~HK_Graphic_Document_Manager() override;

 private:
  // Opens the standard document and hands the content to the commands of
  // its focus layer.
  ZQ_Root *fill_standard_document(KOF_String *definition, ZQ_Root *copy_service);
};

class HKFN_Graphic_Document_Manager_UI : public KOTN_Document_Manager_UI {
  ZQ_DECLARE_CLASS(HKFN_Graphic_Document_Manager_UI)

  // Outlets filled by the interface file (not retained).
  ZQ_Root *HKFN_left_margin_text_field = nullptr;
  ZQ_Root *HKFN_right_margin_text_field = nullptr;
  ZQ_Root *HKFN_top_margin_text_field = nullptr;
  ZQ_Root *HKFN_bottom_margin_text_field = nullptr;
  ZQ_Root *OGFTPanel = nullptr;
  ZQ_Root *OGFTselectionMatrix = nullptr;
  ZQ_Root *OGFTresponseMatrix = nullptr;
  ZQ_Root *OGFTfileNameField = nullptr;

  // The base's connection; the older name forwards to it.
  void KOTN_document_manager_connect_controls() { KOTN_awake_from_interface(); }
  // The current document's margins into the four fields (a print
  // information is made when the document has none).
  void KOTN_margins_will_appear() override;
  void KOTN_load_margins() { KOTN_margins_will_appear(); }
  // The four fields into the current document's margins.
  void KOTN_margins_will_disappear(ZQ_Root *controller) override;
  void KOTN_store_margins(ZQ_Root *controller) { KOTN_margins_will_disappear(controller); }
  // The matrix's cell chooses the export kind and the one allowed type.
  void KOTN_save_to_format_changed(ZQ_Root *matrix) override;
  void KOTN_export_type_selected(ZQ_Root *matrix) { KOTN_save_to_format_changed(matrix); }

  // The file type of an export kind: "zqibook", "zqidefinition", "pdf",
  // "tiff", "jpeg", "png", "svg", then "skin" for the compressed binary
  // form (never under a book's name); empty above 7.
  static const char *HKFN_file_type_of_export_kind(uint32_t kind);

  ZQ_Root *get_HKFN_left_margin_text_field() const { return HKFN_left_margin_text_field; }
  void set_HKFN_left_margin_text_field(ZQ_Root *value) { HKFN_left_margin_text_field = value; }
  ZQ_Root *get_HKFN_right_margin_text_field() const { return HKFN_right_margin_text_field; }
  void set_HKFN_right_margin_text_field(ZQ_Root *value) { HKFN_right_margin_text_field = value; }
  ZQ_Root *get_HKFN_top_margin_text_field() const { return HKFN_top_margin_text_field; }
  void set_HKFN_top_margin_text_field(ZQ_Root *value) { HKFN_top_margin_text_field = value; }
  ZQ_Root *get_HKFN_bottom_margin_text_field() const { return HKFN_bottom_margin_text_field; }
  void set_HKFN_bottom_margin_text_field(ZQ_Root *value) { HKFN_bottom_margin_text_field = value; }
  ZQ_Root *get_OGFTPanel() const { return OGFTPanel; }
  void set_OGFTPanel(ZQ_Root *value) { OGFTPanel = value; }
  ZQ_Root *get_OGFTselectionMatrix() const { return OGFTselectionMatrix; }
  void set_OGFTselectionMatrix(ZQ_Root *value) { OGFTselectionMatrix = value; }
  ZQ_Root *get_OGFTresponseMatrix() const { return OGFTresponseMatrix; }
  void set_OGFTresponseMatrix(ZQ_Root *value) { OGFTresponseMatrix = value; }
  ZQ_Root *get_OGFTfileNameField() const { return OGFTfileNameField; }
  void set_OGFTfileNameField(ZQ_Root *value) { OGFTfileNameField = value; }
};

extern "C" {
void HK_graphic_document_manager_class_setup(int32_t phase);
void HK_graphic_document_manager_ui_class_setup(int32_t phase);
}
