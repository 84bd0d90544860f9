// The data table: a small spreadsheet standing on a page. It is a table
// group whose body cells show a window onto a table data object (the
// table columns from a first shown column on, the table rows from a first
// shown row on), with a row of column headers above the body and a column
// of row headers to its left. The header texts and the cell colouring are
// the table group cells object's; scrolling, selection and keys belong to
// the table event qualifier.
#pragma once

#include "engine/kinds/hk_table_group.h"
#include "engine/tables/hk_table_data_text.h"
#include "toolkit/coding/kot_coded_values.h"
#include "toolkit/kit/kot_color_value.h"

#include <cstdint>

class HK_Class_Information;
class HK_Table_Data_Source;
class HK_Table_Group_Cells;
class KOT_Color_Value;

// The archive purpose under which an owned table's data is left out.
inline constexpr int32_t HK_DATA_TABLE_PURPOSE_WITHOUT_DATA = 13;
// The saved hit kinds the highlight pass reads beside the table group's
// regions (cells 1, row headers 3, column headers 5).
inline constexpr uint32_t HK_TABLE_HIT_BLOCK = 6;
inline constexpr uint32_t HK_TABLE_HIT_WHOLE_TABLE = 7;
// The palette's table tool's table: its shown grid and its store's columns.
inline constexpr uint32_t HK_TABLE_TOOL_ROWS = 10;
inline constexpr uint32_t HK_TABLE_TOOL_COLUMNS = 4;
// Bits of the index selection kind.
inline constexpr uint32_t HK_TABLE_SELECTS_CELLS = 0x1;
inline constexpr uint32_t HK_TABLE_SELECTS_ROWS = 0x6;
inline constexpr uint32_t HK_TABLE_SELECTS_COLUMNS = 0x18;

// The data table's source as a table view (the public data table) drives
// it: the first visible row and column (0-based), the displayed row and
// column counts of its layout cell grid, the data shown and the repaint
// and geometry steps. The source answers each through its own operation;
// here each sends the need-to-overload report.
class HK_Data_Table_Source_Interface {
 public:
  virtual uint32_t get_HK_row_offset();
  virtual uint32_t get_HK_column_offset();
  virtual void set_HK_row_offset(uint32_t row);
  virtual void set_HK_column_offset(uint32_t column);
  // The layout cell grid's dimension pair: rows (index 1), columns (index 2).
  virtual uint32_t HK_displayed_row_count();
  virtual uint32_t HK_displayed_column_count();
  virtual void set_HK_table_data_object(ZQ_Root *data);
  // The data shown (nil without).
  virtual HK_Table_Data_Source *get_HK_table_data();
  virtual void HK_refresh_table_columns();
  virtual void HK_update_geometry();
  // The draw part's cell area repaints, then the draw part pulls its data.
  virtual void HK_refresh_table_cells();
  virtual void HK_pull_table_data();
  // The table-type flag of the layout grid and of both draw grids.
  virtual void set_HK_table_type_flag(uint8_t flag);
  // The displayed column count of the layout grid; the source then
  // recomputes its geometry and takes its reference rectangle again.
  virtual void set_HK_displayed_column_count(uint32_t count);

 protected:
  virtual ~HK_Data_Table_Source_Interface() = default;
};

class HK_Data_Table_Source : public HK_Table_Group_Source,
                             public HK_Table_Text_Source_Interface,
                             public HK_Data_Table_Source_Interface {
  ZQ_DECLARE_CLASS(HK_Data_Table_Source)

  uint8_t owns_table_data = 0;
  HK_Table_Data_Source *table_data = nullptr;  // retained only when owned
  uint32_t first_shown_column = 0;
  uint32_t first_shown_row = 0;
  KOT_Index_Pair filled_grid_size{0, 0};  // index_1 rows, index_2 columns

  // The body grid lays its cells out (mode 2) and measures them.
  HK_Data_Table_Source *KOT_init_with_master(ZQ_Root *master) override;

  HK_Table_Data_Source *get_HK_table_data() override { return table_data; }
  // Neither retains nor releases.
  void set_HK_table_data_reference(HK_Table_Data_Source *data) { table_data = data; }
  // The table data as the table inspector hands it over: an owned table is
  // let go first (`set_HK_table_data_object:`).
  void set_HK_source_table_data(ZQ_Root *data) { set_HK_table_data_object(data); }
  uint8_t get_HK_owns_table_data() const { return owns_table_data; }
  void set_HK_owns_table_data(uint8_t flag) { owns_table_data = flag; }
  uint32_t get_HK_first_shown_column() override { return first_shown_column; }
  void set_HK_first_shown_column(uint32_t value) { first_shown_column = value; }
  uint32_t get_HK_first_shown_row() override { return first_shown_row; }
  void set_HK_first_shown_row(uint32_t value) { first_shown_row = value; }
  HK_Cell_Grid *get_HK_layout_cells() override { return layout_cells; }
  KOT_Index_Pair get_HK_filled_grid_size() const { return filled_grid_size; }

  // ---- The table view's names ----
  uint32_t get_HK_row_offset() override { return get_HK_first_shown_row(); }
  uint32_t get_HK_column_offset() override { return get_HK_first_shown_column(); }
  void set_HK_row_offset(uint32_t row) override { set_HK_first_shown_row(row); }
  void set_HK_column_offset(uint32_t column) override { set_HK_first_shown_column(column); }
  uint32_t HK_displayed_row_count() override;
  uint32_t HK_displayed_column_count() override;
  // The data shown, not retained; an owned table is let go first.
  void set_HK_table_data_object(ZQ_Root *data) override;
  // Refills the cells and rewrites the header texts.
  void HK_refresh_table_columns() override;
  // The draw part's cell area refreshes.
  void HK_refresh_table_cells() override;
  void HK_pull_table_data() override;
  void set_HK_table_type_flag(uint8_t flag) override;
  void set_HK_displayed_column_count(uint32_t count) override;

  // Writes the shown window of the table into the body cells' labels.
  void HK_fill_cells_from_table_data();
  void HK_update_geometry() override;
  void HK_set_frame(KOT_Rectangle frame) override;
  void KOT_compute_linear_mapping(KOT_Transform map) override;
  // The table data sorts its column arrangers.
  void KOT_arrange_after_order_change();

  // table_owns_data, table_data_object.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Data_Table_Source() override;

 private:
  void refill_when_grid_changed();
};

class HK_Data_Table_Draw : public HK_Table_Group_Draw {
  ZQ_DECLARE_CLASS(HK_Data_Table_Draw)

  HK_Table_Group_Cells *header_cells = nullptr;  // owned
  KOT_Index_Pair header_counts{0, 0};            // rows, columns at the last header write

  HK_Data_Table_Draw *KOT_init_with_master(ZQ_Root *master) override;
  HK_Table_Group_Cells *get_HK_header_cells() const { return header_cells; }
  // Takes the object over (retains it, releases the one before).
  void set_HK_header_cells(HK_Table_Group_Cells *cells);
  // After the header grids followed the body: rewrites the header texts
  // when the shown row or column count changed.
  void HK_headers_did_layout();
  void HK_update_header_cells() override { HK_headers_did_layout(); }
  // The table view's cell area is the draw part itself: refreshing it
  // rewrites the body cells from the table data.
  HK_Data_Table_Draw *get_HK_cell_area() { return this; }
  // The grid that lays the body cells out (the source's), or nil.
  HK_Cell_Grid *get_HK_cell_layout();
  void HK_refresh_cells();
  // An empty header list is first given one copy of the first body cell,
  // which its grid copies for every shown column (row).
  void HK_pull_source_data() override;
  static KOF_String_List *get_KOF_key_table();

 protected:
  ~HK_Data_Table_Draw() override;
};

class HK_Data_Table_Edit : public HK_Table_Group_Edit {
  ZQ_DECLARE_CLASS(HK_Data_Table_Edit)

  // The table's own kind ("Table"), not the group's it derives from: the
  // tool palette's cell, the prototypes and the inspector name it by this.
  static HK_Kind_Descriptor *HK_kind_descriptor();
  // The palette's table tool: a table owning a new, empty store of four
  // columns, ten rows by four columns of cells shown; the drag that
  // creates it sizes it.
  static ZQ_Root *HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent);
  // The frame resize; while a drag creates the table, the whole table
  // (its column headers and row numbers too) is fitted into the dragged
  // box after each step.
  uint8_t KOT_resize_with_event_record(ZQ_Root *record) override;

  KOT_Index_Pair range_start{0xFFFFFFFFu, 0xFFFFFFFFu};
  KOT_Index_Pair range_end{0xFFFFFFFFu, 0xFFFFFFFFu};
  uint32_t index_selection_kind = 0xFFFFFFFFu;
  uint32_t shows_current_cell = 0;
  KOT_Color_Value *cell_color = nullptr;          // owned
  KOT_Color_Value *highlight_color = nullptr;     // owned
  KOT_Color_Value *current_cell_color = nullptr;  // owned
  KOT_Index_Pair drawn_grid_size{0, 0};
  uint32_t drawn_cell = 0xFFFFFFFFu;
  uint32_t drawn_column = 0xFFFFFFFFu;
  uint32_t drawn_row = 0xFFFFFFFFu;
  uint32_t drawn_current_cell = 0xFFFFFFFFu;

  HK_Data_Table_Edit *KOT_init_with_master(ZQ_Root *master) override;
  // The highlight pass, then the table group's drawing.
  void HK_draw_in_context(ZQ_Root *context) override;
  // Colours the cells for the selection and the cell under the pointer.
  void HK_apply_highlight_colors();
  // The whole table's highlight (4 selected, 3 and others plain).
  uint8_t HK_set_highlight(uint32_t mode) override;
  void HK_forget_highlight_state();

  KOT_Index_Pair get_HK_range_start() const { return range_start; }
  void set_HK_range_start(KOT_Index_Pair value) { range_start = value; }
  KOT_Index_Pair get_HK_range_end() const { return range_end; }
  void set_HK_range_end(KOT_Index_Pair value) { range_end = value; }
  uint32_t get_HK_index_selection_kind() const { return index_selection_kind; }
  void set_HK_index_selection_kind(uint32_t value) { index_selection_kind = value; }
  uint32_t get_HK_shows_current_cell() const { return shows_current_cell; }
  void set_HK_shows_current_cell(uint32_t value) { shows_current_cell = value; }
  KOT_Color_Value *get_HK_cell_color() const { return cell_color; }
  void set_HK_cell_color(KOT_Color_Value *color);
  KOT_Color_Value *get_HK_highlight_color() const { return highlight_color; }
  void set_HK_highlight_color(KOT_Color_Value *color);
  KOT_Color_Value *get_HK_current_cell_color() const { return current_cell_color; }
  void set_HK_current_cell_color(KOT_Color_Value *color);
  // The hit cell under the pointer (the table group's hit index).
  void set_HK_hit_index(int32_t value) { hit_child_index = value; }
  void set_HK_saved_hit_index(int32_t value) { saved_child_index = value; }
  static KOF_String_List *get_KOF_key_table();
  // The page layer of the table's view and its document (nil without).
  KOT_Page_Layer *table_page_layer() const { return edit_page_layer(); }
  KOT_Controls_Holder *table_document() const { return edit_document(); }

 protected:
  ~HK_Data_Table_Edit() override;

 private:
  HK_Table_Group_Cells *cells_object() const;
  KOT_Index_Pair grid_size() const;
  // Lays the table out in the box: the header row and the row-number
  // column inside it, every text whole (fewer rows or columns shown when
  // the box cannot hold the tool's at a readable size).
  void fit_table_in_box(KOT_Rectangle box);
  void recolor_whole(uint32_t mode);
};

class HK_Data_Table : public HK_Table_Group {
  ZQ_DECLARE_CLASS(HK_Data_Table)

  static HK_Class_Information *HK_class_information();
  // The table group's initialisation and container kind 202.
  HK_Data_Table *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  // Forwarded to the source's table data.
  ZQ_Root *KOT_arranger_with_identifier(uint64_t identifier) override;
  void HK_will_update_data() override;
  void HK_did_update_data(uint32_t kind) override;
  HK_Table_Data_Source *HK_table_data() const;
  static KOF_String_List *get_KOF_key_table();
};

// What a table event qualifier tells its owner (an inspector, a table
// view, a chart task). Each operation here sends the need-to-overload
// report; owners answer them.
class HK_Table_Owner_Protocol {
 public:
  virtual void HK_table_selection_did_change(ZQ_Root *qualifier);
  virtual void HK_table_current_cell_did_change(ZQ_Root *qualifier);
  virtual void HK_table_data_did_change();
  virtual ZQ_Root *HK_associations_for_table(ZQ_Root *table);
  virtual void HK_associate_table(ZQ_Root *table);
  virtual void HK_table_binding_did_change(ZQ_Root *binding);

 protected:
  virtual ~HK_Table_Owner_Protocol() = default;
};

// The empty answers to what a table event qualifier tells its owner.
class HK_Data_Table_Helper : public ZQ_Root, public HK_Table_Owner_Protocol {
  ZQ_DECLARE_CLASS(HK_Data_Table_Helper)

  void HK_table_selection_did_change(ZQ_Root *qualifier) override;
  void HK_table_current_cell_did_change(ZQ_Root *qualifier) override;
  void HK_table_data_did_change() override;
  ZQ_Root *HK_associations_for_table(ZQ_Root *table) override;
  void HK_associate_table(ZQ_Root *table) override;
  void HK_table_binding_did_change(ZQ_Root *binding) override;
};

// The minimal column type source of a table text coder: type 0 for every
// column (the table's own type is read).
class HK_Data_Table_Marker : public ZQ_Root, public HK_Column_Type_Source_Interface {
  ZQ_DECLARE_CLASS(HK_Data_Table_Marker)

  uint32_t HK_column_type_for_index(uint32_t column) override;
};

extern "C" void HK_data_table_class_setup(int32_t phase);
