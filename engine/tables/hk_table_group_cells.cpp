/*
 * Writes the texts of a table's column and row headers and fills the backgrounds of its body
 * cells. A header refresh walks the shown headers of each side, picks a mode for each, rewrites
 * the label's text in place and then has the label measured and drawn from it. The colouring
 * methods all turn their target into flat cell numbers, column times row count plus row, and end
 * in color_body_cell. Both paths use the parts cached by HK_bind_to_owner, so binding comes first.
 */
#include "engine/tables/hk_table_group_cells.h"

#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_table_group.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/tables/hk_table_data.h"
#include "engine/tables/hk_table_data_text.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <algorithm>

namespace {

// The marks a marked column's (row's) title carries: a space, the
// left-right (up-down) arrow and the emoji presentation selector.
constexpr uint32_t k_group_cells_column_mark[] = {0x20, 0x2194, 0xFE0F};
constexpr uint32_t k_group_cells_row_mark[] = {0x20, 0x2195, 0xFE0F};

// A null cell, a missing child list and an index past its end all give null, so callers need to
// test only the result.
KOT_Graphic_Master *group_cells_child(KOT_Graphic_Master *cell, uint32_t index) {
  HK_Graphic_List *children = cell ? HK_graphic_list_of(cell->source_part) : nullptr;
  return children && index < children->get_HK_graphic_count() ? children->HK_graphic_at_index(index) : nullptr;
}

// Digits come out lowest first and are appended in reverse: 305 is stored as 5, 0, 3. The do loop
// runs at least once so that 0 prints as "0", and a 32-bit number needs at most 10 of the 16
// places.
void group_cells_append_decimal(KOF_Widestring *text, uint32_t number) {
  char digits[16];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number);
  while (n-- > 0) text->KOF_widestring_append_element(static_cast<uint32_t>(digits[n]));
}

}  // namespace

// These two functions fix the layout of a cell: child 0 is the background and child 1 the label.
// Code that builds cells must keep that order.
KOT_Graphic_Master *HK_table_cell_background(KOT_Graphic_Master *cell) { return group_cells_child(cell, 0); }
KOT_Graphic_Master *HK_table_cell_label(KOT_Graphic_Master *cell) { return group_cells_child(cell, 1); }

// Gives the label's own text for editing in place, making an empty one if there is none. After an
// edit the caller must call HK_table_cell_text_did_change, or the label keeps its old bounds.
KOF_Widestring *HK_table_cell_text(KOT_Graphic_Master *cell) {
  KOT_Graphic_Master *label = HK_table_cell_label(cell);
  auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
  if (!source) return nullptr;
  if (!source->get_HK_text()) {
    ZQ_Ref<KOF_Widestring> empty((new KOF_Widestring)->KOF_init());
    source->HK_set_text(empty.get());
  }
  // Asked for again rather than returning the local object, whose reference ends with the block
  // above.
  return source->get_HK_text();
}

void HK_table_cell_text_did_change(KOT_Graphic_Master *cell, uint32_t width_kind) {
  KOT_Graphic_Master *label = HK_table_cell_label(cell);
  if (!label) return;
  // The source's bounds are updated first, because the draw part then pulls its data from that
  // source.
  if (auto *source = dynamic_cast<HK_Label_Source *>(label->source_part)) source->HK_update_text_bounds(width_kind);
  if (label->draw_part) label->draw_part->HK_pull_source_data();
}

// The lists start empty, so until modes are added every header index lies past their end and takes
// the side's default mode.
HK_Table_Group_Cells *HK_Table_Group_Cells::KOF_init() {
  if (!ZQ_Root::KOF_init()) return nullptr;
  column_header_modes = (new KOF_Unsigned_Array)->KOF_init();
  column_header_prefix = (new KOF_Widestring)->KOF_init();
  column_header_labels = (new KOF_Widestring_List)->KOF_init();
  row_header_labels = (new KOF_Widestring_List)->KOF_init();
  row_header_prefix = (new KOF_Widestring)->KOF_init();
  row_header_modes = (new KOF_Unsigned_Array)->KOF_init();
  return this;
}

HK_Table_Group_Cells *HK_Table_Group_Cells::HK_init_with_owner(KOT_Graphic_Draw *draw) {
  if (!KOF_init()) return nullptr;
  HK_bind_to_owner(draw);
  return this;
}

// The master's parts are copied here once; if the master later gets other parts, the object must
// be bound again. A null draw clears all four fields. The destructor releases the objects made in
// KOF_init but none of these.
void HK_Table_Group_Cells::HK_bind_to_owner(KOT_Graphic_Draw *draw) {
  owner = draw;
  master = draw ? dynamic_cast<KOT_Graphic_Master *>(draw->master) : nullptr;
  bounds_part = master ? master->bounds_part : nullptr;
  source_part = master ? master->source_part : nullptr;
}

HK_Table_Group_Cells::~HK_Table_Group_Cells() {
  ZQ_RELEASE(column_header_modes);
  ZQ_RELEASE(column_header_prefix);
  ZQ_RELEASE(column_header_labels);
  ZQ_RELEASE(row_header_labels);
  ZQ_RELEASE(row_header_prefix);
  ZQ_RELEASE(row_header_modes);
}

void HK_Table_Group_Cells::HK_refresh_header_texts() {
  refresh_side(true);
  refresh_side(false);
}

// Serves both sides, with columns choosing which set of fields is read. Nothing changes unless the
// owner supplies the header list and the source part supplies the first shown index.
void HK_Table_Group_Cells::refresh_side(bool columns) {
  auto *draw = dynamic_cast<HK_Table_Group_Draw *>(owner);
  auto *shown = dynamic_cast<HK_Table_Text_Source_Interface *>(source_part);
  HK_Graphic_List *headers = draw ? (columns ? draw->get_HK_column_header_list() : draw->get_HK_row_header_list())
                                  : nullptr;
  if (!headers || !shown) return;
  const uint32_t start = columns ? shown->get_HK_first_shown_column() : shown->get_HK_first_shown_row();
  KOF_Unsigned_Array *modes = columns ? column_header_modes : row_header_modes;
  KOF_Widestring_List *labels = columns ? column_header_labels : row_header_labels;
  KOF_Widestring *prefix = columns ? column_header_prefix : row_header_prefix;
  const uint32_t fallback = columns ? column_header_default_mode : row_header_default_mode;
  const uint32_t first_number = static_cast<uint32_t>(columns ? column_header_first_number : row_header_first_number);
  const uint32_t marked = columns ? marked_column : marked_row;
  // A custom label that does not exist cannot fall back to custom again, so the prefixed number
  // stands in. With that default, 2 labels and a first number of 1, index 2 shows the prefix and
  // 3.
  const uint32_t read_fallback = fallback == HK_TABLE_HEADER_CUSTOM_LABEL ? HK_TABLE_HEADER_PREFIXED_NUMBER : fallback;
  const uint32_t mode_count = modes ? modes->get_KOF_length() : 0;
  const uint32_t label_count = labels ? labels->get_KOF_length() : 0;
  HK_Table_Data_Source *table = shown->get_HK_table_data();
  for (uint32_t i = 0; i < headers->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *cell = headers->HK_graphic_at_index(i);
    // Modes, labels and titles go by table index, not by position on screen, so they follow their
    // row or column as the table scrolls.
    const uint32_t index = start + i;
    uint32_t mode = index < mode_count ? modes->KOF_unsigned_array_element_at_index(index) : fallback;
    if (mode == HK_TABLE_HEADER_CUSTOM_LABEL && index >= label_count) mode = read_fallback;
    KOF_Widestring *text = HK_table_cell_text(cell);
    if (!text) continue;
    const uint32_t number = index + first_number;  // wraps as 32-bit unsigned
    // Empty texts and bare numbers ask for the wide kind below; texts that can hold a prefix,
    // label or title leave it to detection.
    uint32_t width_kind = HK_TABLE_TEXT_WIDTH_DETECT;
    switch (mode) {
      case HK_TABLE_HEADER_EMPTY:
        text->KOF_remove_all_elements();
        width_kind = HK_TABLE_TEXT_WIDTH_WIDE;
        break;
      case HK_TABLE_HEADER_NUMBER:
        text->KOF_remove_all_elements();
        group_cells_append_decimal(text, number);
        width_kind = HK_TABLE_TEXT_WIDTH_WIDE;
        break;
      case HK_TABLE_HEADER_PREFIXED_NUMBER:
        text->KOF_remove_all_elements();
        if (prefix) text->KOF_widestring_append_array(prefix);
        group_cells_append_decimal(text, number);
        break;
      case HK_TABLE_HEADER_CUSTOM_LABEL: {
        text->KOF_remove_all_elements();
        // The index is within the list here, since a missing label has already changed the mode. A
        // null entry leaves the header empty.
        if (KOF_Widestring *label = labels->KOF_widestring_list_element_at_index(index))
          text->KOF_widestring_append_array(label);
        break;
      }
      case HK_TABLE_HEADER_TITLE:
        text->KOF_remove_all_elements();
        if (table) {
          if (columns)
            table->HK_copy_column_title_into_at_index(text, index);
          else
            table->HK_copy_row_title_into_at_index(text, index);
        }
        // The mark is added even when there is no data source to give a title. Its count of 3 is
        // the length of both mark arrays and must change with them.
        if (index == marked) {
          const uint32_t *mark = columns ? k_group_cells_column_mark : k_group_cells_row_mark;
          text->KOF_widestring_append_elements_count(mark, 3);
        }
        break;
      default: continue;  // 1 and unknown modes leave the cell as it is
    }
    HK_table_cell_text_did_change(cell, width_kind);
  }
}

// The pair is rows first, then columns. Without a grid it is zero by zero, which makes the
// colouring loops below do nothing.
KOT_Index_Pair HK_Table_Group_Cells::body_size() const {
  HK_Cell_Grid *grid = HK_layout_cells_of(source_part);
  if (!grid) return {0, 0};
  return {grid->get_HK_row_count(), grid->get_HK_column_count()};
}

KOT_Graphic_Master *HK_Table_Group_Cells::body_cell(uint32_t cell) const {
  HK_Graphic_List *cells = HK_graphic_list_of(source_part);
  return cells && cell < cells->get_HK_graphic_count() ? cells->HK_graphic_at_index(cell) : nullptr;
}

// The colour's value is copied into the cell's own fill, so the caller's object is not shared and
// can be changed or reused. A missing fill is made first; a null colour changes nothing.
void HK_Table_Group_Cells::color_body_cell(uint32_t cell, KOT_Color_Value *color) const {
  KOT_Graphic_Master *background = HK_table_cell_background(body_cell(cell));
  auto *draw = background ? dynamic_cast<HK_Graphic_Draw *>(background->draw_part) : nullptr;
  HK_Graphic_Attributes *attributes = draw ? draw->get_HK_attributes() : nullptr;
  if (!attributes || !color) return;
  if (!attributes->fill_color) attributes->fill_color = (new KOT_Color_Value)->KOF_init();
  attributes->fill_color->KOT_copy_from_color(color);
}

void HK_Table_Group_Cells::HK_color_grid_column_with(uint32_t column, KOT_Color_Value *color) {
  // Cells are numbered down each column: with 10 rows, column 2 is cells 20 to 29.
  const uint32_t rows = body_size().index_1;
  for (uint32_t r = 0; r < rows; ++r) color_body_cell(column * rows + r, color);
}

void HK_Table_Group_Cells::HK_color_grid_row_with(uint32_t row, KOT_Color_Value *color) {
  const KOT_Index_Pair size = body_size();
  if (size.index_1 == 0) return;
  // Neighbours in a row lie one full column apart: with 10 rows, row 3 is cells 3, 13, 23 and so
  // on.
  for (uint32_t c = 0; c < size.index_2; ++c) color_body_cell(c * size.index_1 + row, color);
}

void HK_Table_Group_Cells::HK_color_cell_with(uint32_t cell, KOT_Color_Value *color) { color_body_cell(cell, color); }

void HK_Table_Group_Cells::HK_color_range_from_to_with(KOT_Index_Pair from, KOT_Index_Pair to,
                                                       KOT_Color_Value *color) {
  const uint32_t rows = body_size().index_1;
  if (rows == 0) return;
  // The corners may come in any order and both are included. With 10 rows, (4, 1) to (2, 0)
  // colours cells 2 to 4 and 12 to 14.
  const uint32_t r0 = std::min(from.index_1, to.index_1), r1 = std::max(from.index_1, to.index_1);
  const uint32_t c0 = std::min(from.index_2, to.index_2), c1 = std::max(from.index_2, to.index_2);
  // The loops below count in 64 bits, so a bound of all ones cannot make a counter wrap and run
  // forever.
  const KOT_Index_Pair size = body_size();
  // Only shown cells: a corner of all ones (none) colours nothing past the grid.
  for (uint64_t c = c0; c <= c1 && c < size.index_2; ++c)
    for (uint64_t r = r0; r <= r1 && r < rows; ++r) color_body_cell(static_cast<uint32_t>(c * rows + r), color);
}

void HK_Table_Group_Cells::HK_color_all_cells(KOT_Color_Value *color) {
  const KOT_Index_Pair size = body_size();
  if (size.index_1 == 0) return;
  // The product is formed in 64 bits so that a large grid does not wrap to a smaller count.
  for (uint64_t i = 0; i < uint64_t(size.index_1) * size.index_2; ++i) color_body_cell(static_cast<uint32_t>(i), color);
}

extern "C" void HK_table_group_cells_class_setup(int32_t phase) {
  // The class record is asked for in phase 1 alone; other phases pass without effect.
  if (phase != 1) return;
  HK_Table_Group_Cells::KOF_class_record();
}

ZQ_DEFINE_CLASS(HK_Table_Group_Cells, ZQ_Root, {}, {})
