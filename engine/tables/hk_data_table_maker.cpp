/*
 * Builds data table graphics and, for the palette's table tool, refits a new table to the box
 * being dragged. One cell, a group of background and label, is made by hand and handed to the
 * layout grid as its prototype. A change of the grid is carried on in a fixed order: row and
 * column counts, the source's geometry, then the draw part's pull. During the creating drag the
 * header texts are measured, the counts that fit are chosen, and body and header cells are sized
 * so that together they fill the box.
 */
#include "engine/tables/hk_data_table_maker.h"

#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_page_display_interface.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_data.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tables/hk_table_group_cells.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Returns nil when the class yields no graphic. The layer's coordinate mapping is taken over only
// when both draw parts are HK_Graphic_Draw; with a nil layer the graphic keeps the mapping it came
// with.
KOT_Graphic_Master *maker_new(HK_Class_Information *kind, KOT_Graphic_Master *layer) {
  KOT_Graphic_Master *graphic = kind->HK_new_graphic_with_parent(layer);
  if (!graphic) return nullptr;
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part))
    if (auto *layer_draw = layer ? dynamic_cast<HK_Graphic_Draw *>(layer->draw_part) : nullptr)
      draw->coordinate_mapping = layer_draw->coordinate_mapping;
  if (graphic->edit_part) graphic->edit_part->does_draw_through_edit_part = 0;
  return graphic;
}

// A cell: a white box with a thin grey line and a label of the font.
KOT_Graphic_Master *maker_cell(KOT_Graphic_Master *layer, KOT_Font *font) {
  KOT_Graphic_Master *cell = maker_new(HK_Group::HK_class_information(), layer);
  KOT_Graphic_Master *back = maker_new(HK_Rectangle::HK_class_information(), layer);
  KOT_Graphic_Master *label = maker_new(HK_Label::HK_class_information(), layer);
  // Nil comes back only when the group itself is missing. If just the background or the label
  // failed, the result is a group without children, so a non-nil cell does not prove that it has a
  // label.
  if (!cell || !back || !label) return cell;
  back->source_part->HK_set_frame({{0, 0}, {110, 20}});
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(back->draw_part); draw && draw->attributes) {
    HK_Graphic_Attributes *a = draw->attributes;
    a->line_width = 0.5f;
    a->stroke_mode = 1;
    a->fill_mode = HK_FILL_WINDING;
    if (a->stroke_color) a->stroke_color->color = KOT_Color_Record{0, 0.6f, 0.6f, 0.6f, 1, 0, 0, -1};
    if (a->fill_color) a->fill_color->color = KOT_Color_Record{0, 1, 1, 1, 1, 0, 0, -1};
  }
  back->draw_part->HK_pull_source_data();
  if (auto *source = dynamic_cast<HK_Label_Source *>(label->source_part)) {
    source->font = font;
    ZQ_Ref<KOF_Widestring> empty((new KOF_Widestring)->KOF_init());
    source->HK_set_text(empty.get());
    // Four units inside the background on each side: 110 - 4 = 106 and 20 - 4 = 16. That leaves a
    // strip 12 high, equal to the size of the default table font.
    source->HK_set_frame({{4, 4}, {106, 16}});
  }
  label->draw_part->HK_pull_source_data();
  HK_Graphic_List *children = HK_graphic_list_of(cell->source_part);
  back->set_KOT_owning_graph(cell);
  label->set_KOT_owning_graph(cell);
  children->HK_add_graphic(back);
  children->HK_add_graphic(label);
  // The group's geometry is brought up to date only now, when both children have their frames and
  // stand in its list.
  cell->source_part->HK_update_geometry();
  cell->draw_part->HK_pull_source_data();
  return cell;
}

}  // namespace

// Takes over the caller's reference to the data, on failure too: the table either owns it or it is
// released here, so the caller must not release it afterwards. Without data the table is still
// built, and its ownership flag stays as it was.
HK_Data_Table *HK_new_data_table_graphic(KOT_Graphic_Master *layer, KOT_Font *font, HK_Table_Data_Source *data,
                                         uint32_t rows, uint32_t columns, KOT_Rectangle frame) {
  auto *table = static_cast<HK_Data_Table *>(maker_new(HK_Data_Table::HK_class_information(), layer));
  if (!table) {
    if (data) data->KOF_release();
    return nullptr;
  }
  auto *source = static_cast<HK_Data_Table_Source *>(table->source_part);
  if (data) {
    // The setter does not retain, so the flag on the next line is what turns the caller's
    // reference into the table's own.
    source->set_HK_table_data_reference(data);
    source->set_HK_owns_table_data(1);
  }
  if (auto *grid = dynamic_cast<HK_Cell_Grid *>(source->get_HK_layout_cells())) {
    grid->set_HK_cell_prototype(maker_cell(layer, font));
    // Cell adjusting is switched on only around the change of the counts. The prototype has to be
    // in place before that, and the body cells before the first pull below, because the draw part
    // copies the first body cell into an empty header list.
    grid->set_HK_cell_adjust_count(1);
    grid->HK_set_rows_columns(rows, columns);
    grid->HK_adjust_cell_count();
    grid->set_HK_cell_adjust_count(0);
  }
  source->HK_update_geometry();
  table->draw_part->HK_pull_source_data();
  source->HK_set_frame(frame);
  // The frame was set after the first pass, so geometry and draw part go through a second one to
  // pick it up.
  source->HK_update_geometry();
  table->draw_part->HK_pull_source_data();
  return table;
}

// Nil when there is no user facility or it has no font cover. The table is then built with a nil
// font, and cell_font_height counts such a cell as 0 high.
KOT_Font *HK_data_table_default_font() {
  KOT_User_Facility *facility = KOT_User_Facility::KOT_shared_user_facility_of_kind(1);
  return facility && facility->get_KOT_font_cover()
             ? facility->get_KOT_font_cover()->KOT_font_named_utf8_size("Helvetica", 12)
             : nullptr;
}

// The kind and variant are ignored. The parent is checked before the store is created, so a parent
// that is no graphic master leaves nothing to release; later the store's reference passes to the
// table maker, which also disposes of it on failure.
ZQ_Root *HK_Data_Table_Edit::HK_new_graphic_of_kind_variant_parent(ZQ_Class *, uint32_t, ZQ_Root *parent) {
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(parent);
  if (!layer) return nullptr;
  auto *store = static_cast<HK_Table_Edit *>((new HK_Table_Edit)->KOF_init());
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init());
  for (uint32_t column = 0; column < HK_TABLE_TOOL_COLUMNS; ++column) {
    title->KOF_set_from_utf8("Column " + std::to_string(column + 1));
    store->HK_replace_column_title_at_index_with(column, title.get());
  }
  // The 1 by 1 frame is only a start: fit_table_in_box replaces it at the first dragged step that
  // changes the box.
  HK_Data_Table *table = HK_new_data_table_graphic(layer, HK_data_table_default_font(), store, HK_TABLE_TOOL_ROWS,
                                                   HK_TABLE_TOOL_COLUMNS, {{0, 0}, {1, 1}});
  if (KOT_Graphic_Edit *edit = table ? table->edit_part : nullptr) {
    edit->is_inspectable = 1;
    edit->is_being_edited = 1;
    edit->is_selected = 1;
    edit->does_show_selection = 1;
  }
  return table;
}

namespace {

// The room around a cell's text: left and right, below and above.
constexpr double k_cell_text_room_x = 4;
constexpr double k_cell_text_room_y = 2;

// The size of the text a cell shows (zero for an empty cell).
KOT_Point cell_text_size(KOT_Graphic_Master *cell) {
  KOT_Graphic_Master *label = HK_table_cell_label(cell);
  auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
  // A cell without a label counts as zero, which leaves the maxima taken over these sizes
  // unchanged.
  if (!source) return {0, 0};
  const KOT_Rectangle b = source->get_HK_text_bounds();
  return {b.maximum.x - b.minimum.x, b.maximum.y - b.minimum.y};
}

// The height of a line of the cell's font, for cells without text.
double cell_font_height(KOT_Graphic_Master *cell) {
  KOT_Graphic_Master *label = HK_table_cell_label(cell);
  auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
  KOT_Font *font = source ? source->font : nullptr;
  return font ? static_cast<double>(font->font_size) : 0;
}

// A cell made width by height from its lower left corner: its box fills
// it, its text stands inside with room around it.
void size_table_cell(KOT_Graphic_Master *cell, double width, double height) {
  if (!cell || !cell->source_part || !cell->bounds_part) return;
  // Copied before anything moves, so that background and label are both placed from the same
  // corner even though the cell's bounds may change below.
  const KOT_Point at = cell->bounds_part->bounds.reference.minimum;
  if (KOT_Graphic_Master *back = HK_table_cell_background(cell); back && back->source_part) {
    back->source_part->HK_set_frame({at, {at.x + width, at.y + height}});
    if (back->draw_part) back->draw_part->HK_pull_source_data();
  }
  if (KOT_Graphic_Master *label = HK_table_cell_label(cell); label && label->source_part) {
    // The room shrinks with small cells, so the label keeps at least half of each side. At a width
    // of 10 the inset is 2.5 instead of 4 and the label is 5 wide.
    const double dx = std::min(k_cell_text_room_x, width / 4), dy = std::min(k_cell_text_room_y, height / 4);
    label->source_part->HK_set_frame({{at.x + dx, at.y + dy}, {at.x + width - dx, at.y + height - dy}});
    if (label->draw_part) label->draw_part->HK_pull_source_data();
  }
  cell->source_part->HK_update_geometry();
  if (cell->draw_part) cell->draw_part->HK_pull_source_data();
}

}  // namespace

uint8_t HK_Data_Table_Edit::KOT_resize_with_event_record(ZQ_Root *record) {
  // The inherited resize runs first, since the resize state, the change flag and the drag box read
  // below are its results. Its answer is returned whether or not the table is fitted.
  const uint8_t changed = HK_Table_Group_Edit::KOT_resize_with_event_record(record);
  auto *event = dynamic_cast<KOT_Event_Record *>(record);
  // Only the drag that creates the table refits its rows and columns; a later resize keeps what
  // the table group did.
  if (event && event->type == HK_EDIT_EVENT_MOUSE_DRAGGED && resize_state == HK_RESIZE_STATE_CREATING && did_change) {
    fit_table_in_box(drag_rect);
    auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
    HK_page_display_graphic_frame(edit_page_layer(), m);
  }
  return changed;
}

// Works from the box alone and can run at every drag step: the counts are chosen anew each time,
// so rows and columns dropped for a small box return when it grows.
void HK_Data_Table_Edit::fit_table_in_box(KOT_Rectangle box) {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  auto *source = m ? dynamic_cast<HK_Data_Table_Source *>(m->source_part) : nullptr;
  auto *draw = m ? dynamic_cast<HK_Data_Table_Draw *>(m->draw_part) : nullptr;
  HK_Cell_Grid *grid = source ? source->get_HK_layout_cells() : nullptr;
  HK_Graphic_List *cells = source ? HK_graphic_list_of(source) : nullptr;
  HK_Graphic_List *titles = draw ? draw->get_HK_column_header_list() : nullptr;
  HK_Graphic_List *numbers = draw ? draw->get_HK_row_header_list() : nullptr;
  // At least one body cell is required, because its font gives the least row height.
  if (!grid || !cells || !titles || !numbers || cells->get_HK_graphic_count() == 0) return;
  const double box_width = box.maximum.x - box.minimum.x, box_height = box.maximum.y - box.minimum.y;
  // Written as a negated comparison so that a NaN side is turned away along with zero and negative
  // ones.
  if (!(box_width > 0) || !(box_height > 0)) return;
  // The widest header texts of each side and the tallest text.
  struct Needs {
    double title = 0, number = 0, height = 0;
  };
  // Reads the header lists as they are at the call, so it can be repeated after the counts change.
  // Height covers the first body cell's font and all header texts, not the body texts. Text 12
  // high gives 12 + 2 * 2 = 16.
  auto measure = [&] {
    Needs n;
    n.height = cell_font_height(cells->HK_graphic_at_index(0));
    for (auto [list, widest] : {std::pair{titles, &n.title}, std::pair{numbers, &n.number}})
      for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i) {
        const KOT_Point size = cell_text_size(list->HK_graphic_at_index(i));
        *widest = std::max(*widest, size.x);
        n.height = std::max(n.height, size.y);
      }
    n.title += 2 * k_cell_text_room_x;
    n.number += 2 * k_cell_text_room_x;
    n.height += 2 * k_cell_text_room_y;
    return n;
  };
  Needs needs = measure();
  // As many of the tool's rows and columns as the box holds readably (one
  // of each at the least); then the header texts of those.
  auto fitting = [](double room, double each, uint32_t most) -> uint32_t {
    // Room that is negative or smaller than one item still gives 1, and the limit is tested before
    // the cast, so a huge quotient never reaches the integer conversion.
    const double n = each > 0 ? std::floor(room / each) : most;
    return n < 1 ? 1u : n > most ? most : static_cast<uint32_t>(n);
  };
  // One row's height is set aside for the column headers. With a box 100 high and a need of 16,
  // (100 - 16) / 16 = 5.25 gives 5 rows.
  const uint32_t rows = fitting(box_height - needs.height, needs.height, HK_TABLE_TOOL_ROWS);
  const uint32_t columns = fitting(box_width - needs.number, needs.title, HK_TABLE_TOOL_COLUMNS);
  if (rows != grid->get_HK_row_count() || columns != grid->get_HK_column_count()) {
    // The grid's adjust setting is saved and put back, as the grid may have had it on already.
    const uint32_t adjusting = grid->get_HK_cell_adjust_count();
    grid->set_HK_cell_adjust_count(1);
    grid->HK_set_rows_columns(rows, columns);
    grid->HK_adjust_cell_count();
    grid->set_HK_cell_adjust_count(adjusting);
    source->HK_update_geometry();
    draw->HK_pull_source_data();
    // New counts can bring other header texts, so the widths are taken again. The counts
    // themselves are not chosen a second time; a wider text is absorbed by the scaling below.
    needs = measure();
  }
  // The row numbers take what they need, the columns share the rest; the
  // header row is as tall as a body row.
  double number_width = needs.number;
  double column_width = std::max(needs.title, (box_width - number_width) / columns);
  // The divisor counts the header row. In the example of 5 rows, 100 / 6 is about 16.7, above the
  // needed 16, so the six rows fill the box exactly.
  double row_height = std::max(needs.height, box_height / (rows + 1));
  // A box too small for even one readable row or column still holds the
  // whole table, drawn smaller.
  const double width = number_width + columns * column_width, height = (rows + 1) * row_height;
  // The sum is never below the box width, so after this step it equals it. For a box 50 wide with
  // numbers 20 and one column 60, the factor 50 / 80 gives 12.5 and 37.5. Both lines need the
  // width from before the scaling, which is why it is a constant.
  if (width > box_width) {
    number_width *= box_width / width;
    column_width *= box_width / width;
  }
  if (height > box_height) row_height *= box_height / height;
  for (uint32_t i = 0; i < cells->get_HK_graphic_count(); ++i)
    size_table_cell(cells->HK_graphic_at_index(i), column_width, row_height);
  // The header cells (copies of a body cell) take the table's mapping as
  // the body cells have it, so that a press on them finds the table.
  auto *table_draw = dynamic_cast<HK_Graphic_Draw *>(draw);
  // Fills in a mapping only where none is set, for the cell and for its background and label,
  // since each has a draw part of its own.
  auto map_cell = [&](KOT_Graphic_Master *cell) {
    if (!table_draw) return;
    for (KOT_Graphic_Master *g : {cell, HK_table_cell_background(cell), HK_table_cell_label(cell)})
      if (auto *d = g ? dynamic_cast<HK_Graphic_Draw *>(g->draw_part) : nullptr; d && !d->coordinate_mapping)
        d->coordinate_mapping = table_draw->coordinate_mapping;
  };
  for (uint32_t i = 0; i < titles->get_HK_graphic_count(); ++i) {
    map_cell(titles->HK_graphic_at_index(i));
    size_table_cell(titles->HK_graphic_at_index(i), column_width, row_height);
  }
  for (uint32_t i = 0; i < numbers->get_HK_graphic_count(); ++i) {
    map_cell(numbers->HK_graphic_at_index(i));
    size_table_cell(numbers->HK_graphic_at_index(i), number_width, row_height);
  }
  source->HK_update_geometry();
  // The body below the header row and right of the numbers, from the
  // box's top left corner.
  const double left = box.minimum.x + number_width, top = box.maximum.y - row_height;
  source->HK_set_frame({{left, top - rows * row_height}, {left + columns * column_width, top}});
  // Pulled last, so that the draw part takes the final cell sizes and the final body frame
  // together.
  draw->HK_pull_source_data();
}
