// Declared interfaces for the classes that later parts of the system
// provide around labels, curves and images: the cell grid that lays out a
// group's children, the group source that holds them, the page layer of
// the graphic view that redisplays a graphic's frame, and the label and
// image inspectors that the kind descriptors name. Until a real class
// takes one of them on, every operation sends the need-to-overload report
// and answers 0/nil.
#pragma once

#include "engine/parts/hk_edit_seams.h"
#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

class HK_Graphic_List;
class KOT_Event_Record;
class KOT_Graphic_Master;

inline constexpr const char *HK_CELL_GRID_CLASS = "HK_Cell_Grid";
inline constexpr const char *HK_LABEL_EDITOR_CLASS = "HKE_Label_Editor";
inline constexpr const char *HK_IMAGE_EDITOR_CLASS = "HKE_Image_Editor";

// Rows and columns of a graphic list's cells.
class HK_Cell_Grid_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Cell_Grid_Interface)
  // Plain initialisation; the list belongs to the caller.
  virtual HK_Cell_Grid_Interface *HK_init_with_graphic_list(HK_Graphic_List *list);
  // Makes the cell count rows times columns.
  virtual void HK_adjust_cell_count();
  virtual void HK_measure_cells();
  // Places every cell in its slot.
  virtual void HK_layout_cells();
  virtual void HK_match_columns_of(HK_Cell_Grid_Interface *grid);
  virtual void HK_match_rows_of(HK_Cell_Grid_Interface *grid);
  // A header grid: one header cell per column (row) of the grid, laid out
  // along it.
  virtual void HK_make_column_headers_for(HK_Cell_Grid_Interface *grid);
  virtual void HK_make_row_headers_for(HK_Cell_Grid_Interface *grid);
  virtual uint32_t get_HK_row_count();
  virtual uint32_t get_HK_column_count();
  // The settings a legend gives its group's grid: a column's alignment
  // code, the layout mode, cell margin and spacing, whether cells are made
  // for new children, and the row and column counts.
  virtual void HK_align_column_code(uint32_t column, uint32_t code);
  virtual void set_HK_layout_mode(uint32_t mode);
  virtual void set_HK_cell_margin(KOT_Point margin);
  virtual void set_HK_cell_spacing(KOT_Point spacing);
  virtual void set_HK_creates_cells(uint8_t flag);
  virtual void HK_set_rows_columns(uint32_t rows, uint32_t columns);
  // What a table group steers its grid by: the layout kind (0 leaves the
  // resize policy unused), the cell-measuring flag, the resize policy (0
  // scale, 1 columns, 2 rows, 3 both) and the anchor cell (column, row).
  virtual uint32_t get_HK_layout_kind();
  virtual void set_HK_layout_kind(uint32_t kind);
  virtual void set_HK_measures_cells(uint8_t flag);
  virtual uint32_t get_HK_resize_policy();
  virtual KOT_Unsigned_Pair get_HK_anchor();
};

// The group kind's source as its container and callers use it: the list of
// children and the cell grid that lays them out.
class HK_Group_Source_Interface : public HK_Graphic_List_Holder_Interface {
 public:
  virtual HK_Cell_Grid_Interface *get_HK_layout_cells();

 protected:
  ~HK_Group_Source_Interface() override = default;
};

// The page layer of the graphic view as the kinds use it.
class HK_Page_Layer_Interface {
 public:
  // Keeps the rectangle gathered for the next incremental redisplay.
  virtual void set_HK_pending_display_rect(KOT_Rectangle rect);
  // Redisplays the graphic's stored frame rectangle.
  virtual void HK_display_graphic_frame(KOT_Graphic_Master *graphic);
  // The layer that receives the page's editing.
  virtual void set_HK_root_layer(KOT_Graphic_Master *layer);
  // The page's own click tracking (the long press and its context menu), as
  // the root layer's edit part drives it: each press and release with that
  // edit part (YES while a context menu is open), each drag and release (a
  // nil event abandons the press), and the scroll bars dropped at a release.
  virtual uint8_t HK_track_press_edit(KOT_Event_Record *record, ZQ_Root *edit);
  virtual void HK_track_press_drag(KOT_Event_Record *record);
  virtual uint8_t HK_remove_scroll_indicators();
  // The layer master whose emphasis pulse runs on the page (nil for none).
  virtual KOT_Graphic_Master *get_HK_emphasis_owner();
  virtual void set_HK_emphasis_owner(KOT_Graphic_Master *owner);

 protected:
  virtual ~HK_Page_Layer_Interface() = default;
};

// An inspector of one graphic kind (the label and image inspectors that
// the kind descriptors name in the run mode with editors).
class HK_Kind_Inspector_Interface {
 public:
  virtual void KOT_attach_to_graphic(ZQ_Root *graphic);
  // Shows the attached graphic's current values again.
  virtual void KOT_reattach_to_graphic();

 protected:
  virtual ~HK_Kind_Inspector_Interface() = default;
};

// A new initialised cell grid over the list (the caller owns it): of the
// loaded class of the name above (or the class a test names) when it takes
// the interface on, otherwise of the interface itself.
HK_Cell_Grid_Interface *HK_new_cell_grid(HK_Graphic_List *list);
void HK_set_cell_grid_class(ZQ_Class *cls);
// The cell grid of a group source; nil (without a report) for anything else.
HK_Cell_Grid_Interface *HK_layout_cells_of(ZQ_Root *source);
// The page layer a graphic's view shows it in; nil when it has none that
// takes the interface on.
HK_Page_Layer_Interface *HK_page_layer_of(KOT_Graphic_Master *graphic);

extern "C" void HK_later_kinds_class_setup(int32_t phase);
