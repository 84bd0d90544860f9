// A document's print settings: the print variant (how pages map onto
// sheets), paper, margins, orientation, page range and selection,
// pagination, scale, copies and the tile grid of a page printed on several
// sheets; archived with the document (28 keys), with presets and the paper
// table. The graph engine and the editors read the fields directly, in
// this order. Sizes and rectangles are in points, rectangles in corner form.
// The "system" print settings are the window layer's defaults (US Letter,
// no margins, no printer).
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

class KOF_Keyed_Coder;
class KOF_String;
class KOF_String_List;
class KOF_Widestring;

// Print variants.
enum KOT_Print_Variant : uint32_t {
  KOT_PRINT_VARIANT_NOT_SET = 0,
  KOT_PRINT_VARIANT_PAGE_PER_SHEET = 1,
  KOT_PRINT_VARIANT_TILES = 2,
  KOT_PRINT_VARIANT_SYSTEM_PAGINATION = 3,
  KOT_PRINT_VARIANT_WHOLE_VIEW = 11,
};

enum KOT_Print_Orientation : uint32_t {
  KOT_PRINT_ORIENTATION_ANY = 0,
  KOT_PRINT_ORIENTATION_PORTRAIT = 1,
  KOT_PRINT_ORIENTATION_LANDSCAPE = 2,
};

enum KOT_Page_Range_Mode : uint32_t {
  KOT_PAGE_RANGE_FIRST_TO_LAST = 2,
  KOT_PAGE_RANGE_ALL = 3,
};

enum KOT_Page_Selection_Mode : uint32_t {
  KOT_PAGE_SELECTION_CURRENT = 1,
  KOT_PAGE_SELECTION_UP_TO_LAST_PRINTABLE = 3,
  KOT_PAGE_SELECTION_PRINTABLE_ONLY = 4,
};

enum KOT_Print_Pagination : uint32_t {
  KOT_PAGINATION_AUTOMATIC = 0,
  KOT_PAGINATION_FIT = 1,
  KOT_PAGINATION_CLIP = 2,
};

// Paper kinds (the paper table's rows).
enum KOT_Paper_Kind : uint32_t {
  KOT_PAPER_US_LETTER = 0,
  KOT_PAPER_A4 = 6,
  KOT_PAPER_TABLE_COUNT = 12,  // kinds 0 to 11 have a size
  KOT_PAPER_PRINTABLE_AREA = 12,
  KOT_PAPER_CUSTOM = 13,
};

enum KOT_Print_Preset : uint32_t {
  KOT_PRINT_PRESET_PAGE_PER_SHEET = 1,
  KOT_PRINT_PRESET_TILES = 2,
  KOT_PRINT_PRESET_SYSTEM = 3,
  KOT_PRINT_PRESET_RESET_PAGE_PER_SHEET = 101,
  KOT_PRINT_PRESET_RESET_TILES = 102,
  KOT_PRINT_PRESET_RESET_SYSTEM = 103,
  KOT_PRINT_PRESET_FROM_SYSTEM = 104,
};

// Mapping mode under which points are mapped into their tile.
constexpr uint32_t KOT_TILE_MAPPING_INTO_TILE = 2;

// The document only keeps and archives its print info, reading it back
// as an object of the class registered here, else of this class.
class KOT_Print_Info : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Print_Info)
  static ZQ_Class *KOT_print_info_class();
  static ZQ_Class *get_KOT_implementation_class();
  static void set_KOT_implementation_class(ZQ_Class *cls);

  uint32_t variant = KOT_PRINT_VARIANT_PAGE_PER_SHEET;
  KOT_Point paper_size = {612, 792};
  float left_margin = 0, right_margin = 0, top_margin = 0, bottom_margin = 0;
  uint32_t orientation = KOT_PRINT_ORIENTATION_PORTRAIT;
  int32_t first_page = 0;
  int32_t last_page = -1;
  uint32_t page_range_mode = KOT_PAGE_RANGE_ALL;
  uint32_t page_selection_mode = KOT_PAGE_SELECTION_CURRENT;
  uint32_t horizontal_pagination = KOT_PAGINATION_AUTOMATIC;
  uint32_t vertical_pagination = KOT_PAGINATION_AUTOMATIC;
  uint8_t is_horizontally_centered = 1;
  uint8_t is_vertically_centered = 1;
  float scale = 1.0f;
  int32_t pages_across = 1;
  int32_t pages_down = 1;
  uint8_t reverses_page_order = 0;
  int32_t copies = 1;
  KOT_Point tile_size = {612, 792};
  uint32_t tile_columns = 1;
  uint32_t tile_rows = 1;
  uint32_t tile_mapping_mode = 0;
  KOF_String *job_title = nullptr;             // owned
  KOF_String *paper_name = nullptr;            // owned
  KOF_Widestring *localized_paper_name = nullptr;  // owned
  KOT_Rectangle imageable_rect = {{0, 0}, {612, 792}};
  KOF_Widestring *printer_name = nullptr;      // owned
  KOT_Rectangle printable_rect = {{0, 0}, {612, 792}};
  uint8_t printable_rect_differs = 0;
  uint8_t has_system_print_info = 0;
  ZQ_Root *system_print_info = nullptr;  // the settings handed to the print runner (owned)
  // The frame drawn around each printed sheet: 0 none, 1 absolute, 2
  // relative (kept while the document is open).
  uint32_t border_type = 0;

  KOT_Print_Info *KOF_init() override;

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint32_t get_KOT_variant() { return variant; }
  void set_KOT_variant(uint32_t value) { variant = value; }
  KOT_Point get_KOT_paper_size() { return paper_size; }
  void set_KOT_paper_size(KOT_Point value) { paper_size = value; }
  float get_KOT_left_margin() { return left_margin; }
  void set_KOT_left_margin(float value) { left_margin = value; }
  float get_KOT_right_margin() { return right_margin; }
  void set_KOT_right_margin(float value) { right_margin = value; }
  float get_KOT_top_margin() { return top_margin; }
  void set_KOT_top_margin(float value) { top_margin = value; }
  float get_KOT_bottom_margin() { return bottom_margin; }
  void set_KOT_bottom_margin(float value) { bottom_margin = value; }
  uint32_t get_KOT_orientation() { return orientation; }
  void set_KOT_orientation(uint32_t value) { orientation = value; }
  int32_t get_KOT_first_page() { return first_page; }
  void set_KOT_first_page(int32_t value) { first_page = value; }
  int32_t get_KOT_last_page() { return last_page; }
  void set_KOT_last_page(int32_t value) { last_page = value; }
  uint32_t get_KOT_page_range_mode() { return page_range_mode; }
  void set_KOT_page_range_mode(uint32_t value) { page_range_mode = value; }
  uint32_t get_KOT_page_selection_mode() { return page_selection_mode; }
  void set_KOT_page_selection_mode(uint32_t value) { page_selection_mode = value; }
  uint32_t get_KOT_horizontal_pagination() { return horizontal_pagination; }
  void set_KOT_horizontal_pagination(uint32_t value) { horizontal_pagination = value; }
  uint32_t get_KOT_vertical_pagination() { return vertical_pagination; }
  void set_KOT_vertical_pagination(uint32_t value) { vertical_pagination = value; }
  uint8_t get_KOT_is_horizontally_centered() { return is_horizontally_centered; }
  void set_KOT_is_horizontally_centered(uint8_t value) { is_horizontally_centered = value; }
  uint8_t get_KOT_is_vertically_centered() { return is_vertically_centered; }
  void set_KOT_is_vertically_centered(uint8_t value) { is_vertically_centered = value; }
  float get_KOT_scale() { return scale; }
  void set_KOT_scale(float value) { scale = value; }
  int32_t get_KOT_pages_across() { return pages_across; }
  void set_KOT_pages_across(int32_t value) { pages_across = value; }
  int32_t get_KOT_pages_down() { return pages_down; }
  void set_KOT_pages_down(int32_t value) { pages_down = value; }
  uint8_t get_KOT_reverses_page_order() { return reverses_page_order; }
  void set_KOT_reverses_page_order(uint8_t value) { reverses_page_order = value; }
  int32_t get_KOT_copies() { return copies; }
  void set_KOT_copies(int32_t value) { copies = value; }
  KOT_Point get_KOT_tile_size() { return tile_size; }
  void set_KOT_tile_size(KOT_Point value) { tile_size = value; }
  uint32_t get_KOT_tile_columns() { return tile_columns; }
  void set_KOT_tile_columns(uint32_t value) { tile_columns = value; }
  uint32_t get_KOT_tile_rows() { return tile_rows; }
  void set_KOT_tile_rows(uint32_t value) { tile_rows = value; }
  uint32_t get_KOT_tile_mapping_mode() { return tile_mapping_mode; }
  void set_KOT_tile_mapping_mode(uint32_t value) { tile_mapping_mode = value; }
  KOF_String *get_KOT_job_title() { return job_title; }
  KOF_String *get_KOT_paper_name() { return paper_name; }
  KOF_Widestring *get_KOT_localized_paper_name() { return localized_paper_name; }
  KOT_Rectangle get_KOT_imageable_rect() { return imageable_rect; }
  KOF_Widestring *get_KOT_printer_name() { return printer_name; }
  KOT_Rectangle get_KOT_printable_rect() { return printable_rect; }
  uint8_t get_KOT_printable_rect_differs() { return printable_rect_differs; }
  uint8_t get_KOT_has_system_print_info() { return has_system_print_info; }
  uint32_t get_KOT_border_type() { return border_type; }
  void set_KOT_border_type(uint32_t value) { border_type = value; }
  ZQ_Root *get_KOT_system_print_info() { return system_print_info; }

  // Stores the imageable rect and recomputes the printable rect from it
  // and the margins.
  virtual void KOT_set_imageable_rect(KOT_Rectangle rect);
  virtual void KOT_apply_preset(uint32_t code);
  // The page view's name of the preset (the kinds of KOT_Print_Preset).
  void KOT_apply_print_defaults(uint32_t kind) { KOT_apply_preset(kind); }
  // Variant 3 only: every field the system settings carry.
  virtual void KOT_load_system_print_info();
  // Printer name, imageable rect, paper names, paper size and orientation.
  virtual void KOT_take_system_print_info();
  virtual void KOT_make_system_print_info();
  // The inspectors' names of the three above.
  void set_KOT_imageable_rectangle(KOT_Rectangle rect) { KOT_set_imageable_rect(rect); }
  void KOT_read_platform_print_info() { KOT_load_system_print_info(); }
  void KOT_read_platform_page_setup() { KOT_take_system_print_info(); }

 protected:
  ~KOT_Print_Info() override;
};

// The tile of a page point (-1 as unsigned when outside the grid).
extern "C" uint32_t KOT_tile_index_at_point(KOT_Print_Info *info, double x, double y);
// The point relative to its tile under tile mapping mode 2, else unchanged.
extern "C" KOT_Point KOT_point_in_tile(KOT_Print_Info *info, double x, double y);
// Moves a point of a tile onto the page; answers the tile it lands in.
extern "C" uint32_t KOT_move_point_into_tile(KOT_Point *point, uint32_t tile_index, KOT_Print_Info *info);
// The paper kind of a size (orientation 0 either way, 1 portrait, 2
// landscape; updated on a match).
extern "C" uint32_t KOT_match_paper_size(uint32_t *orientation, KOT_Print_Info *info, double width, double height);
extern "C" KOF_C_String KOT_paper_name_of_kind(uint32_t kind);
// The same match under the page inspector's name.
extern "C" uint32_t KOT_find_paper_kind(uint32_t *orientation, KOT_Print_Info *info, double width, double height);
extern "C" void KOT_print_info_class_setup(int32_t mode);
