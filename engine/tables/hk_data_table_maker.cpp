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
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_data.h"
#include "engine/tables/hk_table_edit.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <string>

namespace {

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
    source->HK_set_frame({{4, 4}, {106, 16}});
  }
  label->draw_part->HK_pull_source_data();
  HK_Graphic_List *children = HK_graphic_list_of(cell->source_part);
  back->set_KOT_owning_graph(cell);
  label->set_KOT_owning_graph(cell);
  children->HK_add_graphic(back);
  children->HK_add_graphic(label);
  cell->source_part->HK_update_geometry();
  cell->draw_part->HK_pull_source_data();
  return cell;
}

}  // namespace

HK_Data_Table *HK_new_data_table_graphic(KOT_Graphic_Master *layer, KOT_Font *font, HK_Table_Data_Source *data,
                                         uint32_t rows, uint32_t columns, KOT_Rectangle frame) {
  auto *table = static_cast<HK_Data_Table *>(maker_new(HK_Data_Table::HK_class_information(), layer));
  if (!table) {
    if (data) data->KOF_release();
    return nullptr;
  }
  auto *source = static_cast<HK_Data_Table_Source *>(table->source_part);
  if (data) {
    source->set_HK_table_data_reference(data);
    source->set_HK_owns_table_data(1);
  }
  if (auto *grid = dynamic_cast<HK_Cell_Grid *>(source->get_HK_layout_cells())) {
    grid->set_HK_cell_prototype(maker_cell(layer, font));
    grid->set_HK_cell_adjust_count(1);
    grid->HK_set_rows_columns(rows, columns);
    grid->HK_adjust_cell_count();
    grid->set_HK_cell_adjust_count(0);
  }
  source->HK_update_geometry();
  table->draw_part->HK_pull_source_data();
  source->HK_set_frame(frame);
  source->HK_update_geometry();
  table->draw_part->HK_pull_source_data();
  return table;
}

KOT_Font *HK_data_table_default_font() {
  KOT_User_Facility *facility = KOT_User_Facility::KOT_shared_user_facility_of_kind(1);
  return facility && facility->get_KOT_font_cover()
             ? facility->get_KOT_font_cover()->KOT_font_named_utf8_size("Helvetica", 12)
             : nullptr;
}

namespace {

// The tool's table: its shown grid and its store's columns.
constexpr uint32_t k_tool_table_rows = 10;
constexpr uint32_t k_tool_table_columns = 4;

}  // namespace

ZQ_Root *HK_Data_Table_Edit::HK_new_graphic_of_kind_variant_parent(ZQ_Class *, uint32_t, ZQ_Root *parent) {
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(parent);
  if (!layer) return nullptr;
  auto *store = static_cast<HK_Table_Edit *>((new HK_Table_Edit)->KOF_init());
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init());
  for (uint32_t column = 0; column < k_tool_table_columns; ++column) {
    title->KOF_set_from_utf8("Column " + std::to_string(column + 1));
    store->HK_replace_column_title_at_index_with(column, title.get());
  }
  HK_Data_Table *table = HK_new_data_table_graphic(layer, HK_data_table_default_font(), store, k_tool_table_rows,
                                                   k_tool_table_columns, {{0, 0}, {1, 1}});
  if (KOT_Graphic_Edit *edit = table ? table->edit_part : nullptr) {
    edit->is_inspectable = 1;
    edit->is_being_edited = 1;
    edit->is_selected = 1;
    edit->does_show_selection = 1;
  }
  return table;
}
