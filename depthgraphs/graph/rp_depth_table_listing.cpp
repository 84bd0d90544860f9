/*
 * Ties a 3-D scatter or surface graphic to columns of a table and lets one row be edited in an
 * entry panel. Reloading copies the listed columns into the graphic's points or values and then
 * refreshes the graphic, while changes of names, titles and units go to the graph title and the
 * axes. A picked row is opened in the panel, validated, and on commit written to the table's
 * cells, not to the graphic. The listing, the table and the editor share the column indexes and
 * edit_row, in which RP_TABLE3D_NONE means unset.
 */
#include "depthgraphs/graph/rp_depth_table_listing.h"

#include "arrays/families/kog_point3d_array.h"
#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_graph_template.h"
#include "depthgraphs/graph/rp_depth_point_map.h"
#include "depthgraphs/graph/rp_depth_scatter.h"
#include "depthgraphs/graph/rp_depth_stacking.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_number_formatter.h"
#include "engine/charts/hk_chart_listing_support.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_draw.h"
#include "engine/kinds/hk_label_text_coder.h"
#include "engine/kinds/hk_polygon_edit.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/text/kof_units.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/coding/validators/kot_number_list_validator.h"
#include "toolkit/coding/validators/kot_validator.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"

#include <cmath>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr uint32_t k_table3d_none = RP_TABLE3D_NONE;
// The cell kind of an inserted empty cell.
constexpr uint32_t k_table3d_insert_count = 1;

// The order of the names matters: encoding and decoding pick the keys by position, k[0] to k[3],
// so a new name belongs at the end.
KOF_String_List *table3d_keys() {
  static std::once_flag once;
  static KOF_String_List *keys = nullptr;
  std::call_once(once, [] {
    keys = hk_parts::make_key_table({"palette_color_type", "x_column", "y_column", "z_column"});
  });
  return keys;
}

// Each listing class keeps its own table with the same keys.
KOF_String_List *scatter_table_keys() {
  static std::once_flag once;
  static KOF_String_List *keys = nullptr;
  std::call_once(once, [] {
    keys = hk_parts::make_key_table({"palette_color_type", "x_column", "y_column", "z_column"});
  });
  return keys;
}

KOF_String_List *surface_table_keys() {
  static std::once_flag once;
  static KOF_String_List *keys = nullptr;
  std::call_once(once, [] {
    keys = hk_parts::make_key_table({"palette_color_type", "x_column", "y_column", "z_column"});
  });
  return keys;
}

// The column sits in the upper 32 bits and the row in the lower: column 2, row 5 gives
// 0x0000000200000005. The column is widened before the shift, since shifting a 32-bit value by 32
// is undefined.
uint64_t table3d_cell(uint32_t column, uint32_t row) { return (uint64_t(column) << 32) | row; }

std::string table3d_number(double value) {
  char buffer[40];
  QC_pretty_format_double(buffer, value);
  return buffer;
}

// Indexes count from 0 in the code and from 1 in the texts, so row 0 reads as 1.
std::string table3d_index(uint32_t index) {
  char buffer[16];
  QC_pretty_format_unsigned(buffer, index + 1);
  return buffer;
}

void table3d_append(KOF_Widestring *text, const std::string &utf8) { HK_chart_append_utf8(text, utf8); }

void table3d_set(KOF_Widestring *text, const std::string &utf8) {
  if (!text) return;
  text->KOF_remove_all_elements();
  HK_chart_append_utf8(text, utf8);
}

// An operation whose three axis codes are all 0 adds nothing to the points, so it counts as no
// operation and the callers use the source's own points.
RP_Data_Operation3D *table3d_active_operation(ZQ_Root *operation_object) {
  auto *operation = dynamic_cast<RP_Data_Operation3D *>(operation_object);
  if (!operation) return nullptr;
  if (operation->get_RP_x_operation() == 0 && operation->get_RP_y_operation() == 0 &&
      operation->get_RP_z_operation() == 0)
    return nullptr;
  return operation;
}

// The hit vertex and segment of a polygon-editing edit part.
void table3d_polygon_hits(KOT_Graphic_Master *graphic, uint32_t *vertex, uint32_t *segment) {
  *vertex = *segment = k_table3d_none;
  auto *edit = graphic ? dynamic_cast<HK_Polygon_Edit *>(graphic->edit_part) : nullptr;
  if (!edit) return;
  // A negative index means nothing was hit. It is tested before the cast, which would otherwise
  // turn -1 into a huge row number.
  if (edit->get_HK_picked_point_index() >= 0) *vertex = uint32_t(edit->get_HK_picked_point_index());
  if (edit->get_HK_picked_segment_index() >= 0) *segment = uint32_t(edit->get_HK_picked_segment_index());
}

// The number of cells of a column (0 for a missing one).
uint32_t table3d_cell_count(HK_Table_Edit *table, uint32_t column) {
  return table && column != k_table3d_none ? table->HK_number_of_elements_in_column(column) : 0;
}

// The value text split at blanks (32) into at most three tokens; false
// when a token is missing.
bool table3d_split_three(KOF_Widestring *text, KOF_Widestring *tokens[3]) {
  const uint32_t n = text ? text->get_KOF_length() : 0;
  const uint32_t *c = text ? text->get_KOF_widestring_elements() : nullptr;
  uint32_t at = 0;
  // Runs of blanks count as one separator, and text after the third token is ignored: "1.5  2 3 9"
  // gives 1.5, 2 and 3. A tab is no separator and stays inside its token.
  for (int k = 0; k < 3; ++k) {
    while (at < n && c[at] == ' ') ++at;
    const uint32_t start = at;
    while (at < n && c[at] != ' ') ++at;
    // Strings made for earlier tokens stay in the array on failure, so the caller has to release
    // them in that case as well.
    if (at == start) return false;
    tokens[k] = (new KOF_Widestring)->KOF_widestring_init_with_elements_count(c + start, at - start);
  }
  return true;
}

KOT_Enter_Data_Selector *table3d_panel(ZQ_Root *selector) { return dynamic_cast<KOT_Enter_Data_Selector *>(selector); }

KOI_Text_Field *table3d_field(KOT_Enter_Data_Selector *panel) {
  return panel ? dynamic_cast<KOI_Text_Field *>(panel->get_KOT_data_field()) : nullptr;
}

}  // namespace

// ===========================================================================
// Shared machinery

RP_Table3D_Listing *RP_Table3D_Listing::KOF_init() {
  table3d_keys();
  if (!HK_Data_Listing::KOF_init()) return nullptr;
  palette_color_type = 0;
  x_column = y_column = z_column = k_table3d_none;
  // Made only when absent, so a repeated init keeps the validator it already has; the destructor
  // releases it.
  if (!row_validator) {
    row_validator = (new KOT_Number_List_Validator)->KOF_init();
    row_validator->set_KOT_validator_kind(RP_TABLE3D_ROW_VALIDATOR_KIND);
  }
  return this;
}

RP_Table3D_Listing::~RP_Table3D_Listing() {
  if (row_validator) row_validator->KOF_release();
}

KOF_String_List *RP_Table3D_Listing::get_KOF_key_table() { return table3d_keys(); }

void RP_Table3D_Listing::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  HK_Data_Listing::KOF_encode_with_coder(coder);
  KOF_String **k = table3d_keys()->elements;
  // The defaults given here are the values KOF_init assigns, 0 and no column. Keep the two in step
  // when either changes, because decoding hands in the fields' current values.
  coder->KOF_encode_unsigned_for_key_default(palette_color_type, k[0], 0);
  coder->KOF_encode_unsigned_for_key_default(x_column, k[1], k_table3d_none);
  coder->KOF_encode_unsigned_for_key_default(y_column, k[2], k_table3d_none);
  coder->KOF_encode_unsigned_for_key_default(z_column, k[3], k_table3d_none);
}

void RP_Table3D_Listing::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  HK_Data_Listing::KOF_decode_values_from_coder(coder);
  KOF_String **k = table3d_keys()->elements;
  uint32_t status = 0;
  palette_color_type = coder->KOF_decode_unsigned_for_key_status(palette_color_type, k[0], &status);
  x_column = coder->KOF_decode_unsigned_for_key_status(x_column, k[1], &status);
  y_column = coder->KOF_decode_unsigned_for_key_status(y_column, k[2], &status);
  z_column = coder->KOF_decode_unsigned_for_key_status(z_column, k[3], &status);
}

bool RP_Table3D_Listing::columns_complete() const {
  return x_column != k_table3d_none && y_column != k_table3d_none && z_column != k_table3d_none;
}

// The array that table values are copied into and that the row editor shows. With active stacking
// it is the unstacked one: a table z of 3 stacked on a neighbour's 10 is drawn at 13, and the
// listing must go on handling 3. Writing into the drawn points would be undone by the next
// geometry update.
KOG_Point3D_Array *RP_Table3D_Listing::listing_points() const {
  auto *source = master ? dynamic_cast<RP_Scatter3D_Source *>(master->source_part) : nullptr;
  if (!source) return nullptr;
  if (RP_Data_Operation3D *operation = table3d_active_operation(source->get_HK_data_operation()))
    return operation->get_RP_unstacked_points();
  return source->get_RP_points();
}

// The points as drawn, stacking included. The info text and HK_row_value use these, while the row
// editor takes its numbers from listing_points.
KOG_Point3D_Array *RP_Table3D_Listing::shown_points() const {
  auto *source = master ? dynamic_cast<RP_Scatter3D_Source *>(master->source_part) : nullptr;
  return source ? source->get_RP_points() : nullptr;
}

// Goes from the graphic to its layer and on to the layer's owning graph. The result is null when a
// step is missing or the graph is not a perspective one.
KOT_Graphic_Master *RP_Table3D_Listing::RP_listing_graph() const {
  KOT_Graphic_Master *layer = master ? master->get_KOT_owner_graphic() : nullptr;
  return layer ? dynamic_cast<RP_Perspective_Graph *>(layer->get_KOT_owning_graph()) : nullptr;
}

KOT_Graphic_Master *RP_Table3D_Listing::RP_axis_of_column(uint32_t column) const {
  auto *graph = dynamic_cast<RP_Perspective_Graph *>(RP_listing_graph());
  if (!graph || column == k_table3d_none) return nullptr;
  auto *xy = dynamic_cast<HK_Single_Coordinate_Graph *>(graph->get_RP_xy_minimum_plane());
  auto *yz = dynamic_cast<HK_Single_Coordinate_Graph *>(graph->get_RP_yz_minimum_plane());
  // The tests run in the order x, y, z and the first match wins, so a column listed for two
  // coordinates answers with one axis only.
  if (column == x_column) return xy ? xy->get_HK_y_axis() : nullptr;
  if (column == y_column) return xy ? xy->get_HK_x_axis() : nullptr;
  if (column == z_column) return yz ? yz->get_HK_y_axis() : nullptr;
  return nullptr;
}

std::string RP_Table3D_Listing::column_title(uint32_t column) const {
  return listed_table && column != k_table3d_none ? HK_chart_column_title(listed_table, column) : std::string();
}

// ---- The table ----

void RP_Table3D_Listing::HK_attach_to_table(HK_Table_Edit *table) {
  // The former table has to drop this listing while its pointer is still held; after the
  // assignment below it could no longer be reached.
  if (listed_table && listed_table != table) listed_table->HK_remove_listing(this);
  listed_table = table;
  if (!table) {
    listed_table_identifier = 0;
    x_column = y_column = z_column = k_table3d_none;
    return;
  }
  // The identifier is kept beside the pointer so that KOT_drop_table can recognise the table
  // without touching it.
  listed_table_identifier = table->get_HK_table_identifier();
  KOF_Object_Array *lists = table->get_HK_column_arrangers();
  const uint32_t n = lists ? lists->get_KOF_length() : 0;
  // A column index the table does not have is reset to unset: with 3 columns, index 2 is kept and
  // index 3 is not. Indexes may come from a decoded archive and need not fit the table attached
  // now.
  for (uint32_t *column : {&x_column, &y_column, &z_column}) {
    if (*column == k_table3d_none) continue;
    if (*column < n)
      table->HK_add_arranger_to_column(this, *column);
    else
      *column = k_table3d_none;
  }
}

void RP_Table3D_Listing::KOT_drop_table(uint64_t identifier) {
  // This only forgets the table and makes no call on it, unlike attaching to null, which first has
  // the listing removed. A different table's identifier changes nothing.
  if (identifier != listed_table_identifier) return;
  listed_table = nullptr;
  listed_table_identifier = 0;
  x_column = y_column = z_column = k_table3d_none;
}

void RP_Table3D_Listing::RP_detach_from_table() {
  if (listed_table && columns_complete()) listed_table->HK_remove_listing(this);
}

void RP_Table3D_Listing::HK_swap_columns_with(uint32_t first, uint32_t second) {
  // Each field is changed at most once, which the else ensures. Swapping 1 and 4 turns a field
  // holding 1 into 4; a second independent test would turn it straight back.
  for (uint32_t *column : {&x_column, &y_column, &z_column}) {
    if (*column == first)
      *column = second;
    else if (*column == second)
      *column = first;
  }
}

void RP_Table3D_Listing::HK_replace_column_with(uint32_t old_index, uint32_t new_index) {
  for (uint32_t *column : {&x_column, &y_column, &z_column})
    if (*column == old_index) *column = new_index;
}

void RP_Table3D_Listing::HK_show_current_row() { HK_reveal_edit_cell(); }

// ---- Following the table ----

void RP_Table3D_Listing::HK_update_listing() { HK_apply_table_change(); }

void RP_Table3D_Listing::refresh_graphic() const {
  if (!master) return;
  // The geometry update comes first because it is what recomputes stacked points from the
  // unstacked ones; the draw part then pulls the finished result.
  if (master->source_part) master->source_part->HK_update_geometry();
  if (master->draw_part) master->draw_part->HK_pull_source_data();
}

void RP_Table3D_Listing::HK_reload_from_table() {
  // The flag is read and cleared ahead of the early return, so it is reset even without a table.
  // Its old value decides at the end whether the graph joins the table's refresh list.
  const uint8_t was_needed = needs_arranging;
  needs_arranging = 0;
  if (!listed_table) return;
  listed_table->HK_copy_columns_into_x_y_z(listing_points(), x_column, y_column, z_column);
  refresh_graphic();
  if (was_needed == 1) listed_table->HK_add_graph_to_refresh(RP_listing_graph());
}

void RP_Table3D_Listing::HK_apply_table_change() {
  if (!listed_table) return;
  // Kind 0 means there is no change to apply, so it returns before the graph is looked up and a
  // missing graph is not reported needlessly.
  const uint32_t kind = listed_table->get_HK_table_change_kind();
  if (kind == 0) return;
  auto *graph = dynamic_cast<RP_Perspective_Graph *>(RP_listing_graph());
  if (!graph) {
    HK_chart_report_fix("HK_apply_table_change", this, RP_TABLE3D_NO_GRAPH_NOTE);
    return;
  }
  const uint32_t changed = listed_table->get_HK_changed_column();
  // A changed column this listing does not use gives a null axis, and the title and units cases
  // below then do nothing.
  KOT_Graphic_Master *axis = changed == k_table3d_none ? nullptr : RP_axis_of_column(changed);
  // Copies the table's name to the graph title. An empty name leaves the present title alone
  // instead of blanking it.
  auto graph_title = [&] {
    KOF_Widestring *name = listed_table->get_HK_table_name();
    HK_Graph_Template *graph_template = graph->get_HK_graph_template();
    if (!name || !name->get_KOF_length() || !graph_template) return;
    // This setting belongs to the perspective template, hence the cast; it is made before the
    // title so that it is already in force when the title arrives.
    if (auto *depth_template = dynamic_cast<RP_Perspective_Graph_Template *>(graph_template))
      depth_template->set_HK_title_updates_layout(1);
    graph_template->set_HK_shows_graph_title(1);
    graph_template->set_HK_graph_title(name);
  };
  switch (kind) {
    case RP_TABLE3D_CHANGE_UNITS_AND_TITLE:
      if (axis) {
        RP_apply_column_units_to_axis(axis, changed);
        RP_apply_column_title_to_axis(axis, changed);
      }
      break;
    case RP_TABLE3D_CHANGE_TITLE:
      if (axis) RP_apply_column_title_to_axis(axis, changed);
      break;
    case RP_TABLE3D_CHANGE_UNITS:
      if (axis) RP_apply_column_units_to_axis(axis, changed);
      break;
    case RP_TABLE3D_CHANGE_RENAME:
      graph_title();
      // A rename renews all three axes, whichever column is marked as changed: units first, then
      // titles, with unset columns skipped.
      for (uint32_t column : {x_column, y_column, z_column})
        if (column != k_table3d_none) RP_apply_column_units_to_axis(RP_axis_of_column(column), column);
      for (uint32_t column : {x_column, y_column, z_column})
        if (column != k_table3d_none) RP_apply_column_title_to_axis(RP_axis_of_column(column), column);
      break;
    case RP_TABLE3D_CHANGE_RETITLE:
      graph_title();
      break;
    default:
      break;
  }
}

void RP_Table3D_Listing::RP_apply_column_units_to_axis(KOT_Graphic_Master *axis, uint32_t column) {
  if (!axis || !listed_table || column == k_table3d_none) return;
  const uint32_t kind = listed_table->HK_edit_type_of_column(column);
  // The range test relies on the order of the column kinds: a new kind placed between text and
  // date would be let through here without further notice.
  if (kind < HK_TABLE_EDIT_COLUMN_TEXT || kind > HK_TABLE_EDIT_COLUMN_DATE) return;
  auto *format = dynamic_cast<KOT_Validator *>(listed_table->HK_validator_of_column(column));
  HK_Axis_Draw *draw = HK_axis_draw_of(axis);
  auto *formatter = draw ? dynamic_cast<HK_Number_Tick_Label_Formatter *>(draw->get_HK_tick_label_formatter()) : nullptr;
  if (!format || !formatter) return;
  KOF_Widestring *prefix = format->get_KOT_prefix_text();
  KOF_Widestring *suffix = format->get_KOT_suffix_text();
  const bool affixes = (prefix && prefix->get_KOF_length()) || (suffix && suffix->get_KOF_length());
  // There are three outcomes. Affixes present are switched on and set; affixes gone from a
  // formatter that used them are switched off; a formatter that had none and gets none returns
  // early and spares the layout below.
  if (affixes) {
    formatter->set_HK_uses_affixes(1);
    formatter->HK_set_label_prefix(prefix);
    formatter->HK_set_label_suffix(suffix);
  } else if (!formatter->get_HK_uses_affixes()) {
    return;
  } else {
    formatter->set_HK_uses_affixes(0);
  }
  // A prefix or suffix changes the size of the tick labels, so these are laid out again before the
  // axis title and the view frame.
  draw->HK_relayout_tick_labels();
  draw->HK_relayout_axis_title();
  draw->HK_update_view_frame();
}

void RP_Table3D_Listing::RP_apply_column_title_to_axis(KOT_Graphic_Master *axis, uint32_t column) {
  HK_Axis_Draw *draw = HK_axis_draw_of(axis);
  if (!draw || !listed_table) return;
  KOT_Graphic_Master *title_graphic = draw->get_HK_axis_title_graphic();
  const std::string title = column_title(column);
  if (!title.empty() && title_graphic) {
    // The coder is needed only to put the text into the title graphic, and its holder releases it
    // at the end of the block.
    ZQ_Ref<HK_Label_Text_Coder> coder((new HK_Label_Text_Coder)->HK_init_with_graphic(title_graphic));
    ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init());
    table3d_set(wide.get(), title);
    coder->HK_set_text_wide(wide.get());
    draw->HK_relayout_axis_title();
    draw->HK_update_view_frame();
  }
  // An untitled column hides the axis title but leaves the old text in the graphic. The axis's
  // flag and the title graphic's own draw flag are switched together so that they agree.
  draw->set_HK_shows_axis_title(title.empty() ? 0 : 1);
  if (title_graphic && title_graphic->draw_part) {
    title_graphic->draw_part->set_KOT_does_draw(title.empty() ? 0 : 1);
    title_graphic->draw_part->HK_pull_source_data();
  }
}

// ---- Texts ----

void RP_Table3D_Listing::HK_write_title_text(KOF_Widestring *text) {
  if (text && master && master->edit_part) master->edit_part->HK_prototypes_menu_title(text);
}

bool RP_Table3D_Listing::write_table_line(KOF_Widestring *text) const {
  // On false the text is untouched and the callers stop. On true it has been replaced or emptied,
  // so the lines appended afterwards do not follow leftovers.
  if (!text || !listed_table || !columns_complete()) return false;
  KOF_Widestring *name = listed_table->get_HK_table_name();
  if (name && name->get_KOF_length())
    table3d_set(text, "Table: " + name->KOF_utf8_value() + "\n");
  else
    text->KOF_remove_all_elements();
  return true;
}

void RP_Table3D_Listing::write_column_line(KOF_Widestring *text) const {
  // Titled and untitled columns are joined differently. Columns 0, 1 and 2 with the titles A, none
  // and C read "Columns #1: A; 2 ; #3: C".
  std::string line = "Columns #" + table3d_index(x_column);
  if (std::string t = column_title(x_column); !t.empty()) line += ": " + t;
  for (uint32_t column : {y_column, z_column}) {
    std::string t = column_title(column);
    if (!t.empty())
      line += " ; #" + table3d_index(column) + ": " + t;
    else
      line += "; " + table3d_index(column);
  }
  table3d_append(text, line);
}

void RP_Table3D_Listing::append_coordinates(KOF_Widestring *text, double x, double y, double z) const {
  auto *graph = dynamic_cast<RP_Perspective_Graph *>(RP_listing_graph());
  auto *draw = graph ? dynamic_cast<HK_Single_Coordinate_Graph_Draw *>(graph->draw_part) : nullptr;
  // If the graph, its draw part or the mapping is missing, all three units fall back to {0, 0} and
  // the numbers are written bare, as in "X= 1 ; Y= 2 ; Z= 3".
  auto *mapping = draw ? dynamic_cast<RP_Perspective_Mapping *>(draw->get_HK_data_coordinate()) : nullptr;
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  KOF_Units *units = facility ? facility->get_KOT_units() : nullptr;
  const KOF_Unit none = {0, 0};
  const KOF_Unit axis_units[3] = {mapping ? mapping->get_RP_x_unit() : none, mapping ? mapping->get_RP_y_unit() : none,
                                  mapping ? mapping->get_RP_z_unit() : none};
  const char *labels[3] = {"X= ", " ; Y= ", " ; Z= "};
  const double values[3] = {x, y, z};
  for (int k = 0; k < 3; ++k) {
    table3d_append(text, labels[k]);
    const std::string number = table3d_number(values[k]);
    // A unit whose kind and code are both 0 counts as no unit. Otherwise the number is first made
    // into a wide string, the form in which the units object takes it.
    if (units && (axis_units[k].kind || axis_units[k].code)) {
      ZQ_Ref<KOF_Widestring> value((new KOF_Widestring)->KOF_init());
      table3d_set(value.get(), number);
      units->KOF_append_quantity_to_unit_text(text, axis_units[k], value.get());
    } else {
      table3d_append(text, number);
    }
  }
}

// Nothing to say at this level; the scatter and surface tables write their own text, which
// HK_open_row_editor shows as the panel's message.
void RP_Table3D_Listing::HK_write_info_text(KOF_Widestring *) {}

void RP_Table3D_Listing::HK_write_row_text(KOF_Widestring *text) {
  KOG_Point3D_Array *points = listing_points();
  // With no row being edited, or a row past the points, the text is left as it was;
  // HK_open_row_editor therefore empties the panel's strings beforehand.
  if (!text || !points || edit_row == k_table3d_none || edit_row >= points->count) return;
  const KOG_Point3D p = points->elements[edit_row];
  // Three numbers with single blanks between them, the form table3d_split_three takes apart again
  // on commit.
  table3d_set(text, table3d_number(p.x) + " " + table3d_number(p.y) + " " + table3d_number(p.z));
}

uint8_t RP_Table3D_Listing::KOT_describe_data(KOF_Widestring *text) {
  if (z_column == k_table3d_none) return 0;
  // A null text still gets the answer 1, so a caller can ask whether there is a description
  // without supplying a string.
  if (!text) return 1;
  const std::string title = column_title(z_column);
  table3d_set(text, title.empty() ? "Column " + table3d_index(z_column) : title);
  return 1;
}

double RP_Table3D_Listing::HK_row_value(uint32_t row) {
  KOG_Point3D_Array *points = shown_points();
  return points && row < points->count ? points->elements[row].z : 0.0;
}

// ---- The row editor ----

uint32_t RP_Table3D_Listing::picked_row() const {
  uint32_t vertex, segment;
  table3d_polygon_hits(master, &vertex, &segment);
  // A vertex wins over a segment. When just a segment was hit, its index serves as the row.
  return vertex != k_table3d_none ? vertex : segment;
}

void RP_Table3D_Listing::load_row_validator() {
  KOF_Object_Array *elements = row_validator ? row_validator->get_KOT_element_validators() : nullptr;
  if (!elements) return;
  // The list is rebuilt for each opening, as cell formats are looked up for the row in edit_row,
  // which must be set by then. Without the emptying, the formats of earlier rows would pile up.
  elements->KOF_remove_all_elements();
  if (!listed_table) return;
  for (uint32_t column : {x_column, y_column, z_column}) {
    ZQ_Root *format = column == k_table3d_none ? nullptr : listed_table->HK_cell_format_at(table3d_cell(column, edit_row));
    if (format) elements->KOF_object_array_append_element(format);
  }
}

ZQ_Root *RP_Table3D_Listing::row_editor_formatter() {
  load_row_validator();
  return row_validator;
}

ZQ_Root *RP_Table3D_Listing::enter_data_selector() const {
  KOT_Graphic_Master *owner = master ? master->owner_graphic : nullptr;
  // The owner graphic's widget is preferred, and the graphic's own is used when the owner has
  // none.
  ZQ_Root *widget = owner && owner->widget ? owner->widget : (master ? master->widget : nullptr);
  ZQ_Root *page_object = nullptr;
  // The widget is known here only as a root object, so the page is asked for by name. Without an
  // answer page_object stays null and the method ends with null.
  KOT_send_for(widget, "get_KOT_page_layer", '@', &page_object);
  auto *page = dynamic_cast<KOT_Page_Layer *>(page_object);
  KOT_Selector_Manager *manager = page ? page->get_KOT_selector_manager() : nullptr;
  if (!manager) return nullptr;
  // A registered implementation class takes precedence over the selector's own class record.
  ZQ_Class *panel_class = KOT_Enter_Data_Selector::get_KOT_implementation_class();
  return manager->KOT_selector_of_class_variant(panel_class ? panel_class : KOT_Enter_Data_Selector::KOF_class_record(), 1);
}

void RP_Table3D_Listing::HK_open_row_editor(KOT_Event_Record *event) {
  // Set before everything else because revealing the cell, choosing the formatter and writing the
  // row text all read edit_row.
  edit_row = picked_row();
  if (edit_row == k_table3d_none) return;
  edit_column = z_column;
  HK_show_current_row();
  ZQ_Root *formatter = row_editor_formatter();
  auto *panel = table3d_panel(enter_data_selector());
  if (!panel) return;
  // The client is made once and reused for later openings; its link back to this listing is
  // renewed each time.
  if (!entry_client) entry_client = (new HK_Listing_Entry_Client)->KOF_init();
  static_cast<HK_Listing_Entry_Client *>(entry_client)->listing = this;
  panel->completion_target = static_cast<HK_Listing_Entry_Client *>(entry_client);
  if (KOI_Text_Field *field = table3d_field(panel)) field->set_KOI_formatter(formatter);
  // The writers below may return without writing, and the panel would then still show the text of
  // an earlier entry.
  for (KOF_Widestring *text : {panel->get_KOT_title_string(), panel->get_KOT_message_string(), panel->get_KOT_data_string()})
    if (text) text->KOF_remove_all_elements();
  HK_write_title_text(panel->get_KOT_title_string());
  HK_write_info_text(panel->get_KOT_message_string());
  HK_write_row_text(panel->get_KOT_data_string());
  panel->KOT_update_labels();
  // The event is marked as handled only if the panel really came up.
  if (panel->KOT_present_anchored_at_event(event) && event) event->set_KOT_is_handled(1);
}

bool RP_Table3D_Listing::refuse_typed_entry(ZQ_Root *selector) {
  KOT_Enter_Data_Selector *panel = table3d_panel(selector);
  KOI_Text_Field *field = table3d_field(panel);
  ZQ_Root *formatter = field ? field->get_KOI_formatter() : nullptr;
  auto *validator = dynamic_cast<KOT_Validator *>(formatter);
  KOF_Widestring *value = panel ? panel->get_KOT_data_string() : nullptr;
  // False means the entry may go on, so a field without a validator accepts whatever was typed.
  if (!validator || !value) return false;
  // The status of the text as it stands now, whatever the field last saw.
  validator->KOT_validate_input_context(value, field);
  // Starting from 0 means that a formatter which does not answer the question counts as having no
  // objection.
  uint32_t status = 0;
  KOT_send_for(formatter, "get_KOF_result_status", 'I', &status);
  if (status == 0) return false;
  HK_listing_report_message(row_message(), panel);
  // After the message the typed text is replaced by the row's present values, and the field is
  // updated from that same string so that both agree.
  HK_write_row_text(value);
  field->KOI_update_to_widestring_value(value);
  validator->KOT_validate_input_context(nullptr, nullptr);
  return true;
}

void RP_Table3D_Listing::commit_three_columns(ZQ_Root *selector, bool insert) {
  KOT_Enter_Data_Selector *panel = table3d_panel(selector);
  KOF_Widestring *value = panel ? panel->get_KOT_data_string() : nullptr;
  if (!value || !columns_complete()) return;
  // Each token is a new string the holders below release.
  KOF_Widestring *tokens[3] = {nullptr, nullptr, nullptr};
  ZQ_Ref<KOF_Widestring> held[3];
  // An empty entry is allowed: the tokens stay null and all three cells are set with a null text.
  // An entry of one or two tokens changes nothing and leaves edit_row set, so it can be corrected
  // and committed again.
  if (value->get_KOF_length()) {
    const bool complete = table3d_split_three(value, tokens);
    // The holders take over the tokens before the result is tested, so a partly split entry is
    // released too.
    for (int k = 0; k < 3; ++k) held[k] = ZQ_Ref<KOF_Widestring>(tokens[k]);
    if (!complete) return;
  }
  // edit_row is written after the table calls, and the listing could be let go during them; this
  // reference keeps it alive until the end.
  ZQ_Ref<RP_Table3D_Listing> keep = ZQ_Ref<RP_Table3D_Listing>::retaining(this);
  // Table, row and columns are copied because the calls below may come back to this listing, where
  // KOT_drop_table or HK_swap_columns_with would change the fields halfway through the loop.
  HK_Table_Edit *table = listed_table;
  const uint32_t row = edit_row;
  const uint32_t columns[3] = {x_column, y_column, z_column};
  // One access spans the three columns, with a column edit nested in it for each. There is no
  // return between start and end, and a new one would leave the access open.
  table->HK_start_access(RP_TABLE3D_EDIT_CHANGE);
  for (int k = 0; k < 3; ++k) {
    const uint64_t cell = table3d_cell(columns[k], row);
    table->HK_start_column_edit_at_index(columns[k]);
    // The empty cell is inserted first, so the text lands in it; without the insertion the same
    // call overwrites the existing cell.
    if (insert) table->HK_insert_elements_at(k_table3d_insert_count, cell);
    table->HK_set_cell_text_text(cell, tokens[k]);
    table->HK_end_column_edit();
  }
  table->HK_end_access(RP_TABLE3D_EDIT_CHANGE);
  // Marks the entry as done: a second commit stops at the edit_row test until the editor is opened
  // again.
  edit_row = k_table3d_none;
}

void RP_Table3D_Listing::HK_commit_row_replace(ZQ_Root *selector) {
  // The order of the tests counts: refuse_typed_entry comes last because it reports to the user
  // and resets the text. The table test here is also what commit_three_columns depends on, as it
  // uses listed_table unchecked.
  if (edit_row == k_table3d_none || !listed_table || refuse_typed_entry(selector)) return;
  commit_three_columns(selector, false);
}

void RP_Table3D_Listing::HK_commit_row_insert(ZQ_Root *selector) {
  if (edit_row == k_table3d_none || !listed_table || refuse_typed_entry(selector)) return;
  commit_three_columns(selector, true);
}

// There is nothing to undo, since typing does not reach the table before a commit. edit_row keeps
// its value until the next opening sets it.
void RP_Table3D_Listing::HK_cancel_row_edit(ZQ_Root *) {}

ZQ_DEFINE_CLASS(RP_Table3D_Listing, HK_Data_Listing, {}, {})

// ===========================================================================
// RP_Scatter3D_Table

RP_Scatter3D_Table *RP_Scatter3D_Table::KOF_init() {
  scatter_table_keys();
  if (!RP_Table3D_Listing::KOF_init()) return nullptr;
  return this;
}

KOF_String_List *RP_Scatter3D_Table::get_KOF_key_table() { return scatter_table_keys(); }

void RP_Scatter3D_Table::HK_reload_from_table() { RP_Table3D_Listing::HK_reload_from_table(); }

void RP_Scatter3D_Table::HK_write_info_text(KOF_Widestring *text) {
  if (!write_table_line(text)) return;
  write_column_line(text);
  table3d_append(text, "\n");
  uint32_t vertex, segment;
  table3d_polygon_hits(master, &vertex, &segment);
  KOG_Point3D_Array *points = shown_points();
  const uint32_t count = points ? points->count : 0;
  // The vertex is checked against both the table's z column and the drawn points, since the two
  // can differ in length between a table edit and the next reload. Vertex 2 is written as
  // "Point[3]: " with its coordinates.
  if (vertex != k_table3d_none && vertex < table3d_cell_count(listed_table, z_column) && vertex < count) {
    const KOG_Point3D p = points->elements[vertex];
    table3d_append(text, "Point[" + table3d_index(vertex) + "]: ");
    append_coordinates(text, p.x, p.y, p.z);
  } else if (segment != k_table3d_none) {
    table3d_append(text, "Segment[" + table3d_index(segment) + "]");
  }
}

ZQ_DEFINE_CLASS(RP_Scatter3D_Table, RP_Table3D_Listing, {}, {})

// ===========================================================================
// RP_Surface3D_Table

void RP_surface_grid_shape(uint32_t count, uint32_t *x_length, uint32_t *y_length) {
  // Splits count into two lengths as near to a square as its divisors allow. No values give 0 by
  // 0, and the test for count also keeps the divisions below from dividing by 0.
  uint32_t nx = 0, ny = 0;
  if (count > 0) {
    const uint32_t s = static_cast<uint32_t>(std::sqrt(static_cast<double>(count)));
    // The search goes down from the square root to the nearest divisor: 12 starts at 3 and gives 3
    // by 4; 10 starts at 3, moves to 2 and gives 2 by 5.
    uint32_t d = s;
    while (d > 1 && count % d != 0) --d;
    if (d > 1) {
      nx = d;
      ny = count / d;
    } else {
      // Without a divisor above 1 the root itself is used and the rest is dropped: 7 gives 2 by 3,
      // which covers 6 values. 2 and 3 have the root 1 and become 1 by 2 and 1 by 3.
      nx = s;
      ny = count / s;
    }
  }
  if (x_length) *x_length = nx;
  if (y_length) *y_length = ny;
}

RP_Surface3D_Table *RP_Surface3D_Table::KOF_init() {
  surface_table_keys();
  if (!RP_Table3D_Listing::KOF_init()) return nullptr;
  return this;
}

KOF_String_List *RP_Surface3D_Table::get_KOF_key_table() { return surface_table_keys(); }

namespace {
RP_Point_Map3D_Source *surface_source_of(KOT_Graphic_Master *graphic) {
  return graphic ? dynamic_cast<RP_Point_Map3D_Source *>(graphic->source_part) : nullptr;
}
}  // namespace

uint32_t RP_Surface3D_Table::RP_data_type() const {
  RP_Point_Map3D_Source *source = surface_source_of(master);
  return source ? source->get_RP_data_type() : 0;
}

// The same choice as in the base class, made on the surface's scatter points: the unstacked array
// while stacking is active, else the source's own.
KOG_Point3D_Array *RP_Surface3D_Table::listing_points() const {
  RP_Point_Map3D_Source *source = surface_source_of(master);
  if (!source) return nullptr;
  if (RP_Data_Operation3D *operation = table3d_active_operation(source->get_HK_data_operation()))
    return operation->get_RP_unstacked_points();
  return source->get_RP_scatter_points();
}

KOG_Point3D_Array *RP_Surface3D_Table::shown_points() const {
  RP_Point_Map3D_Source *source = surface_source_of(master);
  return source ? source->get_RP_scatter_points() : nullptr;
}

void RP_Surface3D_Table::RP_detach_from_table() {
  // Only z is asked for here, where the base wants all three columns, because a surface can be fed
  // by its z column alone.
  if (listed_table && z_column != k_table3d_none) listed_table->HK_remove_listing(this);
}

void RP_Surface3D_Table::HK_write_info_text(KOF_Widestring *text) {
  if (!write_table_line(text)) return;
  if (RP_is_one_column()) {
    std::string line = "Column #" + table3d_index(z_column);
    if (std::string t = column_title(z_column); !t.empty()) line += ": " + t;
    table3d_append(text, line);
  } else {
    write_column_line(text);
  }
  table3d_append(text, "\n");
  auto *edit = master ? dynamic_cast<RP_Point_Map3D_Edit *>(master->edit_part) : nullptr;
  const uint32_t h = edit ? edit->get_RP_hit_value_index() : k_table3d_none;
  // Without the edit part the point is the origin. The coordinates are written in any case; the
  // "Point[...]" label needs a hit that has a row in the z column.
  const KOG_Point3D p = edit ? edit->get_RP_hit_point() : KOG_Point3D{0, 0, 0};
  if (h != k_table3d_none && h < table3d_cell_count(listed_table, z_column))
    table3d_append(text, "Point[" + table3d_index(h) + "]: ");
  append_coordinates(text, p.x, p.y, p.z);
}

void RP_Surface3D_Table::HK_write_row_text(KOF_Widestring *text) {
  if (!text || edit_row == k_table3d_none) return;
  // Scatter points show three numbers and other surfaces the single value of the row, matching the
  // formatter chosen in row_editor_formatter.
  if (RP_data_type() == RP_MAP_DATA_SCATTER_POINTS) {
    RP_Table3D_Listing::HK_write_row_text(text);
    return;
  }
  RP_Point_Map3D_Source *source = surface_source_of(master);
  KOF_Double_Array *values = source ? source->get_HK_values() : nullptr;
  if (!values || edit_row >= values->get_KOF_length()) return;
  table3d_set(text, table3d_number(values->elements[edit_row]));
}

double RP_Surface3D_Table::HK_row_value(uint32_t row) {
  if (RP_data_type() == RP_MAP_DATA_SCATTER_POINTS) return RP_Table3D_Listing::HK_row_value(row);
  RP_Point_Map3D_Source *source = surface_source_of(master);
  KOF_Double_Array *values = source ? source->get_HK_values() : nullptr;
  // A grid's row is its index in the values array; a row past the end gives 0.0, as in the base
  // class.
  return values && row < values->get_KOF_length() ? values->elements[row] : 0.0;
}

void RP_Surface3D_Table::HK_reload_from_table() {
  const uint8_t was_needed = needs_arranging;
  needs_arranging = 0;
  if (!listed_table) return;
  RP_Point_Map3D_Source *source = surface_source_of(master);
  if (!source) return;
  // Read once before copying, so the test for an undecided surface below refers to the state
  // before this reload.
  const uint32_t type = source->get_RP_data_type();
  if (type == RP_MAP_DATA_SCATTER_POINTS) {
    listed_table->HK_copy_columns_into_x_y_z(listing_points(), x_column, y_column, z_column);
  } else if (KOF_Double_Array *values = source->get_HK_values()) {
    listed_table->HK_copy_column_double_values_into_at_index(values, z_column);
    // The first reload of an undecided surface shapes the grid. An empty
    // column leaves it undecided, so the first values that come shape it.
    if (type == RP_MAP_DATA_UNDECIDED && values->get_KOF_length() > 0) {
      uint32_t nx = 0, ny = 0;
      RP_surface_grid_shape(values->get_KOF_length(), &nx, &ny);
      // Setting the type makes the shaping a one-time step: later reloads find a value grid and
      // leave its lengths and ranges alone, even if the number of values has changed.
      source->set_RP_data_type(RP_MAP_DATA_VALUE_GRID);
      source->set_HK_map_x_length(nx);
      source->set_HK_map_x_minimum(0.0);
      // The ranges run from 0 to the lengths: 12 values give a 3 by 4 grid with x from 0 to 3 and
      // y from 0 to 4.
      source->set_HK_map_x_maximum(double(nx));
      source->set_HK_map_y_length(ny);
      source->set_HK_map_y_minimum(0.0);
      source->set_HK_map_y_maximum(double(ny));
    }
  }
  refresh_graphic();
  if (was_needed == 1) listed_table->HK_add_graph_to_refresh(RP_listing_graph());
}

uint32_t RP_Surface3D_Table::picked_row() const {
  auto *edit = master ? dynamic_cast<RP_Point_Map3D_Edit *>(master->edit_part) : nullptr;
  // The surface's edit part records the hit as a value index, which serves directly as the row, so
  // the polygon hits of the base are not consulted.
  return edit ? edit->get_RP_hit_value_index() : k_table3d_none;
}

ZQ_Root *RP_Surface3D_Table::row_editor_formatter() {
  if (RP_data_type() == RP_MAP_DATA_SCATTER_POINTS) return RP_Table3D_Listing::row_editor_formatter();
  if (!listed_table || z_column == k_table3d_none) return nullptr;
  // A single value is checked by the format of its own cell, so the row list validator, made for
  // three numbers, is not used.
  return listed_table->HK_cell_format_at(table3d_cell(z_column, edit_row));
}

void RP_Surface3D_Table::HK_open_row_editor(KOT_Event_Record *event) { RP_Table3D_Listing::HK_open_row_editor(event); }

void RP_Surface3D_Table::commit_one_column(ZQ_Root *selector, bool insert) {
  KOT_Enter_Data_Selector *panel = table3d_panel(selector);
  KOF_Widestring *value = panel ? panel->get_KOT_data_string() : nullptr;
  // The whole text goes into one cell without being split at blanks, so an entry containing blanks
  // is not cut into tokens here.
  if (!value || z_column == k_table3d_none) return;
  // Needed for the same reason as in commit_three_columns: edit_row is cleared after the table
  // calls.
  ZQ_Ref<RP_Table3D_Listing> keep = ZQ_Ref<RP_Table3D_Listing>::retaining(this);
  HK_Table_Edit *table = listed_table;
  const uint64_t cell = table3d_cell(z_column, edit_row);
  table->HK_start_access(RP_TABLE3D_EDIT_CHANGE);
  table->HK_start_column_edit_at_index(z_column);
  // As with three columns, inserting before setting the text decides between a new cell and
  // overwriting the old one.
  if (insert) table->HK_insert_elements_at(k_table3d_insert_count, cell);
  table->HK_set_cell_text_text(cell, value);
  table->HK_end_column_edit();
  table->HK_end_access(RP_TABLE3D_EDIT_CHANGE);
  edit_row = k_table3d_none;
}

void RP_Surface3D_Table::HK_commit_row_replace(ZQ_Root *selector) {
  if (edit_row == k_table3d_none || !listed_table || refuse_typed_entry(selector)) return;
  // The column arrangement, not the data type, picks the way of writing: the whole text into the z
  // cell, or three tokens into three cells.
  if (RP_is_one_column())
    commit_one_column(selector, false);
  else
    commit_three_columns(selector, false);
}

void RP_Surface3D_Table::HK_commit_row_insert(ZQ_Root *selector) {
  if (edit_row == k_table3d_none || !listed_table || refuse_typed_entry(selector)) return;
  if (RP_is_one_column())
    commit_one_column(selector, true);
  else
    commit_three_columns(selector, true);
}

ZQ_DEFINE_CLASS(RP_Surface3D_Table, RP_Table3D_Listing, {}, {})

extern "C" void RP_scatter3d_table_class_setup(int32_t phase) {
  // Other phases do nothing. The base keys are built along with the class's own because the
  // inherited encoding and decoding use them; repeated calls find both tables already made.
  if (phase != 1) return;
  table3d_keys();
  scatter_table_keys();
}

extern "C" void RP_surface3d_table_class_setup(int32_t phase) {
  if (phase != 1) return;
  table3d_keys();
  surface_table_keys();
}
