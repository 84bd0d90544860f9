/*
 * Fills point maps and curves from table columns and carries values typed for a picked point back
 * into those columns. Arranging copies columns into the graphic's source part, has the source
 * update its geometry and then lets the draw part pull the result. Entry starts from the pick held
 * by the edit part: it remembers the row, presents a data panel, and the entry methods later write
 * the panel's text through the table's access and column-edit brackets. Column indices are shared
 * by all these steps and hold a "none" mark when there is no column, so they are tested before
 * they address the table.
 */
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "engine/charts/hk_data_kind_listings.h"

#include "arrays/families/kog_point_array.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_number_formatter.h"
#include "engine/charts/hk_chart_listing_support.h"
#include "engine/charts/hk_table_column_listings.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/kinds/hk_label_text_coder.h"
#include "engine/kinds/hk_point_map.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/hk_polygon_edit.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/tables/hk_table_edit.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/text/kof_units.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/coding/validators/kot_number_list_validator.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/coding/validators/kot_validator.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_color_table.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_selector_panels.h"

#include <cmath>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Marks an absent column, row or picked point. The indices are unsigned, so absence needs a
// reserved value rather than a negative one.
constexpr uint32_t k_kind_listing_none = HK_LISTING_NO_INDEX;
// Angle columns hold degrees while the point map's source holds radians: a cell of 90 is stored as
// about 1.5708.
constexpr double k_kind_listing_radians = 0.0174532925199433;
// The way back, used wherever a stored angle is shown or offered for editing, so that the user
// sees the table's degrees again.
constexpr double k_kind_listing_degrees = 57.29577951308231;

// Built once, even when several threads ask first. The order is part of the contract: encoding and
// decoding take the amplitude key as element 0 and the angle key as element 1.
KOF_String_List *point_map_listing_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] { table = hk_parts::make_key_table({"amplitude_column", "point_map_angle_column"}); });
  return table;
}

// The order matters here too: element 0 is the colour mode, 1 the x column and 2 the y column, and
// the coder methods address them by these numbers.
KOF_String_List *curve_listing_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    table = hk_parts::make_key_table({"curve_listing_color_mode", "curve_listing_x_column", "curve_listing_y_column"});
  });
  return table;
}

// Takes the index by address because it may be rewritten. With four columns, an index of 3 is
// registered with the table, while 4 becomes none, so a stale index does not survive the change to
// a smaller table.
void kind_listing_register(HK_Table_Edit *table, KOT_Arranger *arranger, uint32_t *column) {
  if (*column == k_kind_listing_none) return;
  KOF_Object_Array *lists = table->get_HK_column_arrangers();
  if (lists && *column < lists->get_KOF_length()) table->HK_add_arranger_to_column(arranger, *column);
  else *column = k_kind_listing_none;
}

// Answers 0 for a missing table or a column out of range, so callers can compare the type without
// checking either first.
uint32_t kind_listing_column_type(HK_Table_Edit *table, uint32_t column) {
  KOF_Unsigned_Array *types = table ? table->get_HK_column_types() : nullptr;
  return types && column < types->get_KOF_length() ? types->elements[column] : 0;
}

// The unit of a number column's validator; the fallback otherwise.
HK_Dimension_Unit kind_listing_unit(HK_Table_Edit *table, uint32_t column, HK_Dimension_Unit fallback) {
  // The none test comes first so that a missing column does not reach the validator lookup.
  // Columns of other types have no number unit to offer and take the fallback.
  if (column == k_kind_listing_none || kind_listing_column_type(table, column) != HK_TABLE_EDIT_COLUMN_NUMBER)
    return fallback;
  auto *number = dynamic_cast<KOT_Number_Validator *>(table->HK_validator_of_column(column));
  if (!number) return fallback;
  const KOF_Unit unit = number->get_KOT_dimension_unit();
  // A unit whose kind and code are both zero counts as no unit. An angle column without one
  // therefore keeps the point map's own angle units.
  return unit.kind || unit.code ? HK_Dimension_Unit{unit.kind, unit.code} : fallback;
}

// May answer null when there is no facility, so callers must be ready to show a bare number.
KOF_Units *kind_listing_units() {
  KOT_User_Facility *facility = KOT_User_Facility::KOT_shared_user_facility_of_kind(1);
  return facility ? facility->get_KOT_units() : nullptr;
}

// The value in the foundation's number form, with the unit when it has one.
void kind_listing_append_quantity(KOF_Widestring *text, double value, HK_Dimension_Unit unit) {
  const std::string number = HK_chart_number_text(value);
  // A dimension of 0 means the value has no unit, and the unit tables are then not looked up at
  // all.
  KOF_Units *units = unit.dimension ? kind_listing_units() : nullptr;
  if (!units) {
    HK_chart_append_utf8(text, number);
    return;
  }
  // The unit text is built around the number as already formatted, so quantities with and without
  // units show the same digits. The temporary string is released when the reference leaves scope.
  ZQ_Ref<KOF_Widestring> plain((new KOF_Widestring)->KOF_init_from_utf8(number));
  units->KOF_append_quantity_to_unit_text(text, KOF_Unit{unit.dimension, unit.unit}, plain.get());
}

// The two words of an entry: split at spaces, anything after the second
// word ignored.
void kind_listing_words(const std::string &text, std::string *first, std::string *second) {
  // For " 12  30 5" this yields "12" and "30". An output whose word is missing is left untouched,
  // so callers pass empty strings and test them afterwards.
  size_t at = text.find_first_not_of(' ');
  if (at == std::string::npos) return;
  size_t end = text.find(' ', at);
  *first = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
  if (end == std::string::npos) return;
  // Searching again for a non-space lets several spaces stand between the words.
  at = text.find_first_not_of(' ', end);
  if (at == std::string::npos) return;
  end = text.find(' ', at);
  *second = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// Finds the data panel by way of the page layer and its selector manager. A break anywhere in that
// chain answers null, and value entry then stops without a panel.
KOT_Enter_Data_Selector *kind_listing_panel(KOT_Graphic_Master *master) {
  ZQ_Root *page_layer_object = nullptr;
  KOT_Graphic_Master *owner = master ? master->owner_graphic : nullptr;
  // The owner's widget is preferred and the graphic's own is the substitute. The page layer is
  // asked for by name, and the result starts as null so that a failed send falls through the cast
  // below.
  KOT_send_for(owner && owner->widget ? owner->widget : (master ? master->widget : nullptr), "get_KOT_page_layer", '@',
               &page_layer_object);
  auto *page_layer = dynamic_cast<KOT_Page_Layer *>(page_layer_object);
  KOT_Selector_Manager *manager = page_layer ? page_layer->get_KOT_selector_manager() : nullptr;
  // A registered implementation class takes precedence over the panel's own class record.
  ZQ_Class *panel_class = KOT_Enter_Data_Selector::get_KOT_implementation_class();
  return manager ? dynamic_cast<KOT_Enter_Data_Selector *>(manager->KOT_selector_of_class_variant(
                       panel_class ? panel_class : KOT_Enter_Data_Selector::KOF_class_record(), 1))
                 : nullptr;
}

}  // namespace

// ---- The point map listing ----

HK_Point_Map_Listing *HK_Point_Map_Listing::KOF_init() {
  point_map_listing_keys();
  if (!HK_Data_Listing::KOF_init()) return nullptr;
  // Zero would name the table's first column, so a new listing must be set to none explicitly.
  amplitude_column = angle_column = k_kind_listing_none;
  return this;
}

// Indices may be set before the table is, for example by decoding. This is where they are checked
// against the table's real columns and the listing is registered with them.
void HK_Point_Map_Listing::set_HK_listed_table(HK_Table_Edit *table) {
  HK_Data_Listing::set_HK_listed_table(table);
  if (!table) {
    amplitude_column = angle_column = k_kind_listing_none;
    return;
  }
  kind_listing_register(table, this, &amplitude_column);
  kind_listing_register(table, this, &angle_column);
}

void HK_Point_Map_Listing::HK_arrange() {
  // The flag is read and cleared before the early returns, so an arrangement that finds no table
  // or source uses it up as well. The saved copy decides at the end whether the graph is
  // refreshed.
  const uint8_t flagged = needs_arranging;
  needs_arranging = 0;
  if (!listed_table || !master) return;
  auto *source = dynamic_cast<HK_Point_Map_Source *>(master->source_part);
  if (!source || !source->get_HK_values()) return;
  KOF_Double_Array *values = source->get_HK_values();
  // The length has to be taken before the array is emptied below, since it tells a first filling
  // from a later one whose grid must be kept.
  const uint32_t old_count = values->get_KOF_length();
  source->set_HK_value_unit(kind_listing_unit(listed_table, amplitude_column, HK_Dimension_Unit{0, 0}));
  source->set_HK_angle_unit(kind_listing_unit(listed_table, angle_column, HK_POINT_MAP_ANGLE_UNITS));
  // Emptying comes first, so a listing without an amplitude column leaves the map with no values
  // rather than the old ones.
  values->KOF_remove_all_elements();
  if (amplitude_column != k_kind_listing_none)
    listed_table->HK_copy_column_double_values_into_at_index(values, amplitude_column);
  const uint32_t n = values->get_KOF_length();
  // An empty map takes a near-square grid; with no value it stays as it is.
  if (old_count == 0 && n > 0) {
    // Starting at the whole square root and counting down finds the largest divisor not above it.
    // For 12 values the root 3 divides evenly and gives 3 columns and 4 rows; for 10 the search
    // goes from 3 to 2 and gives 2 columns and 5 rows.
    const uint32_t root = uint32_t(std::floor(std::sqrt(double(n))));
    uint32_t columns = root;
    while (columns > 1 && n % columns != 0) --columns;
    // A search that ends at 1 found no divisor above 1, and the root is used instead of a single
    // long column. For 2 or 3 values the root is itself 1, so they do stand in one column.
    if (columns <= 1) columns = root;
    const uint32_t rows = n / columns;
    // The limits run from 0 to the number of columns and from 0 to the number of rows, which makes
    // each cell one unit wide and one unit high.
    source->set_HK_map_x_length(columns);
    source->set_HK_map_x_minimum(0.0);
    source->set_HK_map_x_maximum(columns);
    source->set_HK_map_y_length(rows);
    source->set_HK_map_y_minimum(0.0);
    source->set_HK_map_y_maximum(rows);
  }
  if (KOF_Double_Array *angles = source->get_HK_angles()) {
    // Done with or without an angle column, so that taking the column away also removes the angles
    // it had supplied.
    angles->KOF_remove_all_elements();
    if (angle_column != k_kind_listing_none) {
      listed_table->HK_copy_column_double_values_into_at_index(angles, angle_column);
      // The conversion is done in place, which works because the array was emptied and refilled
      // just before. Running it again on the same contents would scale the angles twice.
      for (uint32_t i = 0; i < angles->get_KOF_length(); ++i) angles->elements[i] *= k_kind_listing_radians;
    }
  }
  // The geometry must be brought up to date before the draw part pulls from the source, or the
  // drawing would use the state from before the copy.
  source->HK_update_geometry();
  if (master->draw_part) master->draw_part->HK_pull_source_data();
  // Just an arrangement that had been flagged puts the graph on the table's refresh list; a direct
  // call updates the graphic alone.
  if (flagged)
    if (KOT_Graphic_Master *graph = master->get_KOT_owning_graph()) listed_table->HK_add_graph_to_refresh(graph);
}

// A missing source and an index past the end both give 0.0, which a caller can't tell from a
// stored zero.
double HK_Point_Map_Listing::HK_data_value_at(uint32_t index) {
  auto *source = master ? dynamic_cast<HK_Point_Map_Source *>(master->source_part) : nullptr;
  KOF_Double_Array *values = source ? source->get_HK_values() : nullptr;
  return values && index < values->get_KOF_length() ? values->elements[index] : 0.0;
}

// Turns the picked cell into the row of the table that supplied it. Both cell indices must be set,
// since one alone does not name a cell.
uint32_t HK_Point_Map_Listing::HK_picked_point() {
  auto *edit = master ? dynamic_cast<HK_Point_Map_Edit *>(master->edit_part) : nullptr;
  auto *source = master ? dynamic_cast<HK_Point_Map_Source *>(master->source_part) : nullptr;
  if (!edit || !source || edit->get_HK_picked_x_index() == HK_POINT_MAP_NO_CELL ||
      edit->get_HK_picked_y_index() == HK_POINT_MAP_NO_CELL)
    return k_kind_listing_none;
  // Values run along x first. With 4 cells in x, the cell at x 2 and y 3 is point 2 + 3 * 4 = 14.
  // The sum is made in 64 bits so that large indices do not wrap round to a wrong row.
  const uint64_t point =
      uint64_t(edit->get_HK_picked_x_index()) + uint64_t(edit->get_HK_picked_y_index()) * source->get_HK_map_x_length();
  // A number that reaches the none mark or passes it can't be a row, and is reported as no pick.
  return point < k_kind_listing_none ? uint32_t(point) : k_kind_listing_none;
}

void HK_Point_Map_Listing::HK_copy_pick_description_into(KOF_Widestring *description) {
  if (!description || !listed_table || amplitude_column == k_kind_listing_none) return;
  const uint32_t p = HK_picked_point();
  // The map can have cells beyond the end of the column, so the picked point is also held against
  // the number of table rows.
  if (p == k_kind_listing_none || p >= listed_table->HK_number_of_elements_in_column(amplitude_column)) return;
  // The unchecked cast holds because a picked point is answered just when the master exists and
  // its source part passed the dynamic cast.
  auto *source = static_cast<HK_Point_Map_Source *>(master->source_part);
  // With an angle column the angle takes the first place in the heading and the amplitude the
  // second. Without one the amplitude takes the first place and the second is left as none.
  HK_write_pick_heading_for_value_key(description, angle_column == k_kind_listing_none ? amplitude_column : angle_column,
                                      angle_column == k_kind_listing_none ? HK_LISTING_NO_INDEX : amplitude_column);
  // Points are shown counting from 1. Widening before the addition keeps the largest index from
  // wrapping to 0.
  HK_chart_append_utf8(description, "Point[" + std::to_string(uint64_t(p) + 1) + "]: Amplitude= ");
  KOF_Double_Array *values = source->get_HK_values();
  // Checked apart from the table's row count, because the source's array may differ in length from
  // the column until the next arrangement.
  if (values && p < values->get_KOF_length())
    kind_listing_append_quantity(description, values->elements[p], source->get_HK_amplitude_units());
  KOF_Double_Array *angles = source->get_HK_angles();
  if (angle_column != k_kind_listing_none && angles && p < angles->get_KOF_length()) {
    HK_chart_append_utf8(description, " Angle= ");
    kind_listing_append_quantity(description, angles->elements[p] * k_kind_listing_degrees,
                                 source->get_HK_angle_units());
  }
}

// Writes the amplitude, then a space and the angle in degrees, the order in which the entered
// words are read back. Units are left out, so the text can be entered again unchanged.
void HK_Point_Map_Listing::HK_copy_entry_text_into_for_point(KOF_Widestring *text, uint32_t point) {
  if (!text) return;
  text->KOF_remove_all_elements();
  auto *source = master ? dynamic_cast<HK_Point_Map_Source *>(master->source_part) : nullptr;
  KOF_Double_Array *values = source ? source->get_HK_values() : nullptr;
  KOF_Double_Array *angles = source ? source->get_HK_angles() : nullptr;
  if (values && point < values->get_KOF_length()) HK_chart_append_utf8(text, HK_chart_number_text(values->elements[point]));
  if (angle_column != k_kind_listing_none && angles && point < angles->get_KOF_length())
    HK_chart_append_utf8(text, " " + HK_chart_number_text(angles->elements[point] * k_kind_listing_degrees));
}

void HK_Point_Map_Listing::HK_begin_value_entry_for_event(KOT_Event_Record *event) {
  const uint32_t p = HK_picked_point();
  // Stored even when nothing is picked: the none mark makes a later entry return at once instead
  // of writing to the row of an earlier pick.
  edit_row = p;
  if (p == k_kind_listing_none || !listed_table) return;
  // The column is set along with the row before the cell is revealed, so that the reveal finds the
  // new edit cell and not the last one.
  edit_column = amplitude_column;
  HK_reveal_edit_cell();
  KOT_Enter_Data_Selector *panel = kind_listing_panel(master);
  if (!panel) return;
  // One client is made on first use and kept for later entries; its pointer back to the listing is
  // set again each time.
  if (!entry_client) entry_client = (new HK_Listing_Entry_Client)->KOF_init();
  static_cast<HK_Listing_Entry_Client *>(entry_client)->listing = this;
  panel->completion_target = static_cast<HK_Listing_Entry_Client *>(entry_client);
  // The description is appended to its string, so text from the last entry has to go first. The
  // data string is not in this list because the method that fills it empties it itself.
  for (KOF_Widestring *text : {panel->get_KOT_title_string(), panel->get_KOT_message_string()})
    if (text) text->KOF_remove_all_elements();
  HK_copy_arranger_title_into(panel->get_KOT_title_string());
  HK_copy_pick_description_into(panel->get_KOT_message_string());
  HK_copy_entry_text_into_for_point(panel->get_KOT_data_string(), p);
  panel->KOT_update_labels();
  // The event is marked as handled just when the panel came up, which leaves it open to others
  // otherwise.
  if (panel->KOT_present_anchored_at_event(event) && event) event->set_KOT_is_handled(1);
}

// Serves both replacing and inserting; the difference is whether an element is added before the
// text is written. The row and the amplitude column are tested again because the table may have
// changed while the panel was open.
void HK_Point_Map_Listing::enter_words(ZQ_Root *panel_object, bool insert) {
  auto *panel = dynamic_cast<KOT_Enter_Data_Selector *>(panel_object);
  if (!panel || !listed_table || edit_row == k_kind_listing_none || amplitude_column == k_kind_listing_none) return;
  KOF_Widestring *value = panel->get_KOT_data_string();
  if (!value) return;
  // The edits below can set off work in the table's listings. Holding a reference keeps this
  // object alive until its row has been updated at the end.
  ZQ_Ref<HK_Point_Map_Listing> keep = ZQ_Ref<HK_Point_Map_Listing>::retaining(this);
  // Taken once, so that the writes and the closing of the access go to the same table even if the
  // field changes during the edit.
  HK_Table_Edit *table = listed_table;
  auto write = [&](uint32_t column, KOF_Widestring *text) {
    const uint64_t index = HK_table_index(column, edit_row);
    table->HK_start_column_edit_at_index(column);
    // Insertion adds the element first and the replacement then gives that new element its text,
    // so both kinds of entry share the last step.
    if (insert) table->HK_insert_elements_at(1, index);
    table->HK_replace_element_at_with_edit_string(index, text);
    table->HK_end_column_edit();
  };
  if (angle_column == k_kind_listing_none) {
    table->HK_start_access(HK_TABLE_ACCESS_EDIT);
    write(amplitude_column, value);
    table->HK_end_access(HK_TABLE_ACCESS_EDIT);
  } else {
    std::string amplitude, angle;
    // For "5 90" the amplitude is 5 and the angle 90. The split is needed because two columns are
    // fed from one text field.
    kind_listing_words(value->KOF_utf8_value(), &amplitude, &angle);
    if (amplitude.empty() || angle.empty()) return;  // the entry stays open
    ZQ_Ref<KOF_Widestring> first((new KOF_Widestring)->KOF_init_from_utf8(amplitude));
    ZQ_Ref<KOF_Widestring> second((new KOF_Widestring)->KOF_init_from_utf8(angle));
    // A single access encloses both columns, so that the pair is entered as one edit of the table.
    table->HK_start_access(HK_TABLE_ACCESS_EDIT);
    write(angle_column, second.get());
    write(amplitude_column, first.get());
    table->HK_end_access(HK_TABLE_ACCESS_EDIT);
  }
  // After a replacement the row is cleared, and a repeated entry does nothing until a point is
  // picked again. After an insertion it stays, so further values can be inserted at the same row.
  if (!insert) edit_row = k_kind_listing_none;
}

void HK_Point_Map_Listing::HK_enter_data_replace(ZQ_Root *panel) { enter_words(panel, false); }
void HK_Point_Map_Listing::HK_enter_data_insert(ZQ_Root *panel) { enter_words(panel, true); }

uint8_t HK_Point_Map_Listing::HK_copy_legend_description_into(KOF_Widestring *description) {
  return HK_listing_column_description(listed_table, amplitude_column, description);
}

// Matching is by identifier and the table itself is not called, so this also works when the table
// is already going away. The columns are cleared with it, as they mean nothing without that table.
void HK_Point_Map_Listing::HK_forget_object_with_identifier(uint64_t identifier) {
  if (identifier != listed_table_identifier) return;
  listed_table = nullptr;
  listed_table_identifier = 0;
  amplitude_column = angle_column = k_kind_listing_none;
}

void HK_Point_Map_Listing::HK_columns_exchanged_with(uint32_t first, uint32_t second) {
  HK_listing_exchange_columns({&amplitude_column, &angle_column}, first, second);
}

void HK_Point_Map_Listing::HK_column_replaced_by(uint32_t old_index, uint32_t new_index) {
  HK_listing_replace_column({&amplitude_column, &angle_column}, old_index, new_index);
}

void HK_Point_Map_Listing::HK_detach_arranger() {
  if (listed_table && amplitude_column != k_kind_listing_none) listed_table->HK_remove_column_arranger(this);
  // Cleared after the listing has been taken off the table's columns and before the base class
  // does its part, which then finds no table here.
  listed_table = nullptr;
  HK_Data_Listing::HK_detach_arranger();
}

KOF_String_List *HK_Point_Map_Listing::get_KOF_key_table() { return point_map_listing_keys(); }

void HK_Point_Map_Listing::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Data_Listing::KOF_encode_with_coder(coder);
  KOF_String_List *k = point_map_listing_keys();
  // None is the default for both columns, because 0 is a real column and could not stand for
  // absence.
  coder->KOF_encode_unsigned_for_key_default(amplitude_column, k->elements[0], k_kind_listing_none);
  coder->KOF_encode_unsigned_for_key_default(angle_column, k->elements[1], k_kind_listing_none);
}

// The decoded numbers are taken as they come; whether the table has such columns is settled when
// the table is set.
void HK_Point_Map_Listing::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Data_Listing::KOF_decode_values_from_coder(coder);
  KOF_String_List *k = point_map_listing_keys();
  uint32_t s = 0;
  amplitude_column = coder->KOF_decode_unsigned_for_key_status(amplitude_column, k->elements[0], &s);
  angle_column = coder->KOF_decode_unsigned_for_key_status(angle_column, k->elements[1], &s);
}

// ---- The curve data listing ----

HK_Curve_Data_Listing *HK_Curve_Data_Listing::KOF_init() {
  curve_listing_keys();
  if (!HK_Data_Listing::KOF_init()) return nullptr;
  x_column = y_column = k_kind_listing_none;
  // Just a starting value: each value entry decides it anew from the columns and the event.
  two_values = 1;
  // The listing owns this validator and releases it in its destructor. The test keeps a repeated
  // initialisation from making a second one and losing the first.
  if (!pair_validator) pair_validator = static_cast<KOT_Number_List_Validator *>((new KOT_Number_List_Validator)->KOF_init());
  return this;
}

HK_Curve_Data_Listing::~HK_Curve_Data_Listing() { ZQ_RELEASE(pair_validator); }

void HK_Curve_Data_Listing::set_HK_listed_table(HK_Table_Edit *table) {
  HK_Data_Listing::set_HK_listed_table(table);
  if (!table) {
    x_column = y_column = k_kind_listing_none;
    return;
  }
  // The same check as for the point map: an index the table doesn't have turns into none, after
  // which the curve is treated as having no such column.
  kind_listing_register(table, this, &x_column);
  kind_listing_register(table, this, &y_column);
}

void HK_Curve_Data_Listing::HK_arrange() {
  const uint8_t flagged = needs_arranging;
  needs_arranging = 0;
  if (!listed_table || !master) return;
  auto *source = dynamic_cast<HK_Polygon_Source *>(master->source_part);
  if (!source) return;
  KOG_Point_Array *points = source->get_HK_points();
  // A source with an active data operation gets the table's points as the operation's input,
  // leaving the array of results alone. If a step of this chain fails, the source's own points are
  // filled.
  if (ZQ_Root *operation = source->get_HK_data_operation()) {
    ZQ_Root *input = nullptr;
    uint8_t active = 0;
    if (KOT_send_for(operation, "get_HK_is_active", 'C', &active) && active &&
        KOT_send_for(operation, "get_HK_input_points", '@', &input))
      if (auto *array = dynamic_cast<KOG_Point_Array *>(input)) points = array;
  }
  if (!points) return;
  listed_table->HK_copy_points_into_x_column_y_column(points, x_column, y_column);
  // The table numbers rows from 1; a curve without an x column numbers its
  // points from 0.
  if (x_column == k_kind_listing_none)
    for (uint32_t i = 0; i < points->count; ++i) points->elements[i].x -= 1;
  // Comes after the shift of x above, so that the geometry and the drawing both see the final
  // positions.
  source->HK_update_geometry();
  if (master->draw_part) master->draw_part->HK_pull_source_data();
  if (flagged)
    if (KOT_Graphic_Master *graph = master->get_KOT_owning_graph()) listed_table->HK_add_graph_to_refresh(graph);
}

namespace {

// Colour k of a colour mode: palettes 1 to 3 of the colour table, 100 the
// table's custom palette.
KOT_Color_Value *curve_listing_sequence_color(KOT_Graphic_Master *curve, uint32_t mode, uint32_t k) {
  // Passing null as the given colours means that any mode which names no palette yields no colour.
  // An index past the last colour also gives null; the sequence does not start over.
  KOF_Object_Array *colors = HK_chart_source_colors(curve, mode, nullptr);
  return colors && k < colors->get_KOF_length() ? dynamic_cast<KOT_Color_Value *>(colors->elements[k]) : nullptr;
}

void curve_listing_title(KOT_Graphic_Master *axis, const std::string &text) {
  HK_Axis_Draw *draw = HK_axis_draw_of(axis);
  KOT_Graphic_Master *title = draw ? draw->get_HK_axis_title_graphic() : nullptr;
  if (!draw || !title) return;
  if (text.empty()) {
    // Two switches are turned off, the axis's own and that of the title graphic, and both are
    // turned on again when there is a text.
    draw->set_HK_shows_axis_title(0);
    if (title->draw_part) title->draw_part->set_KOT_does_draw(0);
    return;
  }
  // Setting the text through the coder also refits the label, which is why the draw part pulls its
  // data only afterwards.
  ZQ_Ref<HK_Label_Text_Coder> coder((new HK_Label_Text_Coder)->HK_init_with_graphic(title));
  ZQ_Ref<KOF_Widestring> wide((new KOF_Widestring)->KOF_init_from_utf8(text));
  coder->HK_set_text_and_refit(wide.get());
  draw->set_HK_shows_axis_title(1);
  if (title->draw_part) {
    title->draw_part->set_KOT_does_draw(1);
    title->draw_part->HK_pull_source_data();
  }
}

}  // namespace

// Brings colours, the graph title and the axis titles into line with the table, according to the
// operation the table reports. Colouring comes first and does not depend on the operation.
void HK_Curve_Data_Listing::HK_update_titles_from_table() {
  // The way leads from the curve to the layer that holds it and from there to that layer's graph,
  // so a curve outside such a layer has no axes to update.
  HK_Graph *graph = master ? HK_graph_of(master->owner_graphic ? master->owner_graphic->get_KOT_owning_graph() : nullptr)
                           : nullptr;
  if (!graph) {
    HK_chart_report_fix("HK_update_titles_from_table", this, "The curve is not in a graph data layer.");
    return;
  }
  // Without a table the operation is 0, and the method returns before the parts that use the
  // table.
  const uint32_t operation = listed_table ? listed_table->get_HK_table_operation() : 0;
  const uint32_t edited = listed_table ? listed_table->get_HK_edited_column_index() : k_kind_listing_none;
  HK_Graph_Template *graph_template = graph->get_HK_graph_template();
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(master->draw_part);
  // A negative index is taken as 0, the first coordinate system.
  const uint32_t sub = draw ? uint32_t(std::max(draw->get_HK_subcoordinate_index(), 0)) : 0;
  KOT_Graphic_Master *x_axis = graph_template ? graph_template->HK_x_axis_at(sub) : nullptr;
  KOT_Graphic_Master *y_axis = graph_template ? graph_template->HK_y_axis_at(sub) : nullptr;
  // Null when the edited column feeds neither axis. If one column serves as both x and y, the x
  // axis is chosen.
  KOT_Graphic_Master *edited_axis = edited == k_kind_listing_none ? nullptr
                                    : edited == x_column          ? x_axis
                                    : edited == y_column          ? y_axis
                                                                  : nullptr;
  // 3. Colour by the curve's place in the graph.
  if (color_mode != 0) {
    // Tests whether another coordinate system uses the same y axis: system 0 is compared with 1,
    // and any other system with 0.
    const bool shared = graph_template && graph_template->HK_y_axis_at(sub == 0 ? 1 : 0) == y_axis;
    // On a shared axis the curves are told apart by their place in the list, so the one at index 2
    // takes colour 2. With an axis of its own, a curve takes the colour of its coordinate system.
    const uint32_t k = shared ? (master->draw_part ? master->draw_part->get_KOT_list_index() : 0) : sub;
    if (KOT_Color_Value *color = curve_listing_sequence_color(master, color_mode, k))
      if (HK_Graphic_Attributes *a = HK_chart_attributes_of(master)) {
        // Fill has precedence: a curve with both fill and stroke gets the colour in its fill and
        // keeps its stroke colour.
        if (a->fill_mode) HK_chart_set_fill_color(master, color);
        else if (a->stroke_mode) HK_chart_set_stroke_color(master, color);
        if (master->draw_part) master->draw_part->HK_pull_source_data();
        // The title takes the curve's colour when the axis is not shared, since a shared title
        // could not match several curves at once.
        if (!shared && graph_template) graph_template->HK_set_axis_title_color_for_subcoordinate(color, sub);
      }
  }
  // From here on the table is used without a test, which holds because a nonzero operation can
  // only have come from a table.
  if (operation == 0) return;
  // 5. The graph title.
  if ((operation == 11 || operation == 7) && graph_template) {
    KOF_Widestring *name = listed_table->get_HK_table_name();
    // A table without a name leaves the graph's present title as it is.
    if (name && name->get_KOF_length()) {
      graph_template->set_HK_shows_graph_title(1);
      graph_template->set_HK_graph_title(name);
    }
  }
  // 6. Axis formats and titles.
  auto update_axis = [&](KOT_Graphic_Master *axis, uint32_t column) {
    if (!axis) return;
    // Without an x column the points are numbered, so the axis is named for that and there is no
    // column whose format could be applied.
    if (axis == x_axis && x_column == k_kind_listing_none) {
      curve_listing_title(axis, "Index");
      return;
    }
    // The validator is asked for when the column exists and its type lies from 1 to 3; otherwise
    // the axis keeps its number format.
    const uint32_t type = kind_listing_column_type(listed_table, column);
    ZQ_Root *validator_object = column == k_kind_listing_none || type < 1 || type > 3
                                    ? nullptr
                                    : listed_table->HK_validator_of_column(column);
    auto *validator = dynamic_cast<KOT_Validator *>(validator_object);
    const HK_Dimension_Unit unit = kind_listing_unit(listed_table, column, HK_Dimension_Unit{0, 0});
    HK_Axis_Draw *axis_draw = HK_axis_draw_of(axis);
    auto *formatter =
        axis_draw ? dynamic_cast<HK_Number_Tick_Label_Formatter *>(axis_draw->get_HK_tick_label_formatter()) : nullptr;
    if (validator && formatter && column != k_kind_listing_none) {
      KOF_Widestring *prefix = validator->get_KOT_prefix_text();
      KOF_Widestring *suffix = validator->get_KOT_suffix_text();
      // One of the two texts is enough to change the mode. Both are then passed on, so a text from
      // an earlier column doesn't stay beside the new one.
      if ((prefix && prefix->get_KOF_length()) || (suffix && suffix->get_KOF_length())) {
        formatter->set_HK_tick_label_mode(HK_LABEL_MAP_SCALED_VALUE);
        formatter->HK_set_label_prefix(prefix);
        formatter->HK_set_label_suffix(suffix);
      } else if (formatter->get_HK_label_map_type() != HK_LABEL_MAP_VALUE) {
        formatter->set_HK_label_map_type(HK_LABEL_MAP_VALUE);
      }
    }
    std::string title = HK_chart_column_title(listed_table, column);
    // A column titled Length with a unit named cm gives "Length (cm)". A column without a title
    // gets no unit text either, and the empty title then hides the axis title.
    if (!title.empty() && unit.dimension) {
      KOF_Units *units = kind_listing_units();
      KOF_Widestring *name = units ? units->KOF_unit_name(KOF_Unit{unit.dimension, unit.unit}) : nullptr;
      if (name && name->get_KOF_length()) title += " (" + name->KOF_utf8_value() + ")";
    }
    curve_listing_title(axis, title);
    if (axis->draw_part) axis->draw_part->HK_pull_source_data();
  };
  // Operations 4, 5 and 12 concern a single column, so just the axis fed by it is updated.
  // Operation 7 updates both axes.
  if (operation == 4 || operation == 5 || operation == 12) {
    if (edited_axis) {
      update_axis(edited_axis, edited);
      if (operation == 12 && kind_listing_column_type(listed_table, edited) == HK_TABLE_EDIT_COLUMN_NUMBER)
        if (HK_Coordinate_Mapping *mapping = graph_template ? graph_template->HK_subcoordinate_at(sub) : nullptr) {
          // A column without a unit gives a zero unit, and passing that on replaces the unit the
          // mapping had before.
          const HK_Dimension_Unit unit = kind_listing_unit(listed_table, edited, HK_Dimension_Unit{0, 0});
          // Testing against x alone is enough, because an edited axis was found and the column
          // must then be the x or the y column.
          if (edited == x_column) mapping->set_HK_x_unit(KOF_Dimension_Unit{unit.dimension, unit.unit});
          else mapping->set_HK_y_unit(KOF_Dimension_Unit{unit.dimension, unit.unit});
        }
    } else if (x_column == k_kind_listing_none) {
      curve_listing_title(x_axis, "Index");
    }
  } else if (operation == 7) {
    update_axis(x_axis, x_column);
    update_axis(y_axis, y_column);
  }
}

// Answers the y value, the one a curve charts; a point that does not exist gives 0.0.
double HK_Curve_Data_Listing::HK_data_value_at(uint32_t index) {
  auto *source = master ? dynamic_cast<HK_Polygon_Source *>(master->source_part) : nullptr;
  KOG_Point_Array *points = source ? source->get_HK_points() : nullptr;
  return points && index < points->count ? points->elements[index].y : 0.0;
}

void HK_Curve_Data_Listing::HK_copy_pick_description_into(KOF_Widestring *description) {
  if (!description || !listed_table || y_column == k_kind_listing_none) return;
  // The heading is written before the pick is looked at, so a curve with no picked point or
  // segment still gets this much.
  HK_write_pick_heading_for_value_key(description, y_column, x_column);
  auto *edit = master ? dynamic_cast<HK_Polygon_Edit *>(master->edit_part) : nullptr;
  auto *source = master ? dynamic_cast<HK_Polygon_Source *>(master->source_part) : nullptr;
  if (!edit || !source) return;
  const int32_t point = edit->get_HK_picked_point_index(), segment = edit->get_HK_picked_segment_index();
  KOG_Point_Array *points = source->get_HK_points();
  // The point must exist both in the table's column and in the source, whose lengths can differ.
  // If it does not, a picked segment is described instead.
  if (point >= 0 && uint32_t(point) < listed_table->HK_number_of_elements_in_column(y_column) && points &&
      uint32_t(point) < points->count) {
    const KOG_Point p = points->elements[point];
    HK_chart_append_utf8(description, "Point[" + std::to_string(point + 1) + "]: (" + HK_chart_number_text(p.x) + ", " +
                                          HK_chart_number_text(p.y) + ")");
  } else if (segment >= 0) {
    HK_chart_append_utf8(description, "Segment[" + std::to_string(segment + 1) + "]");
  }
}

// Takes the text from the table's cells in their editing form, not from the source's numbers, so
// the user edits what the table holds. With two values x comes first, as the entry expects.
void HK_Curve_Data_Listing::HK_copy_edit_value_into(KOF_Widestring *text) {
  if (!text || !listed_table || edit_row == k_kind_listing_none || y_column == k_kind_listing_none) return;
  text->KOF_remove_all_elements();
  ZQ_Ref<KOF_Widestring> cell((new KOF_Widestring)->KOF_init());
  if (two_values && x_column != k_kind_listing_none) {
    listed_table->HK_copy_element_edit_widestring(cell.get(), HK_table_index(x_column, edit_row));
    text->KOF_widestring_append_array(cell.get());
    HK_chart_append_utf8(text, " ");
  }
  listed_table->HK_copy_element_edit_widestring(cell.get(), HK_table_index(y_column, edit_row));
  text->KOF_widestring_append_array(cell.get());
}

// The row is the picked point or, failing that, the picked segment's index, so picking segment 4
// edits row 4. Without a pick the row is none, while the column is answered all the same.
uint32_t HK_Curve_Data_Listing::entry_column_for_child(uint32_t, uint32_t *row) {
  auto *edit = master ? dynamic_cast<HK_Polygon_Edit *>(master->edit_part) : nullptr;
  const int32_t picked = !edit                                 ? -1
                         : edit->get_HK_picked_point_index() >= 0 ? edit->get_HK_picked_point_index()
                                                                  : edit->get_HK_picked_segment_index();
  *row = picked < 0 ? k_kind_listing_none : uint32_t(picked);
  return y_column;
}

void HK_Curve_Data_Listing::HK_begin_value_entry_for_event(KOT_Event_Record *event) {
  const bool option = event && (event->get_KOT_modifier_flags() & (1u << 19));
  // Holding the modifier of bit 19 asks for the y value alone on a curve that has both columns.
  // This must be settled before the formatter and the text are chosen below, since both follow it.
  two_values = x_column != k_kind_listing_none && y_column != k_kind_listing_none && !option;
  uint32_t row = k_kind_listing_none;
  entry_column_for_child(0, &row);
  if (row == k_kind_listing_none || !listed_table || y_column == k_kind_listing_none) {
    // Clearing both makes a later entry return early, so it can't write to the cell of an earlier
    // pick.
    edit_row = edit_column = k_kind_listing_none;
    return;
  }
  edit_row = row;
  edit_column = y_column;
  HK_reveal_edit_cell();
  KOT_Enter_Data_Selector *panel = kind_listing_panel(master);
  if (!panel) return;
  if (!entry_client) entry_client = (new HK_Listing_Entry_Client)->KOF_init();
  static_cast<HK_Listing_Entry_Client *>(entry_client)->listing = this;
  panel->completion_target = static_cast<HK_Listing_Entry_Client *>(entry_client);
  // The field's formatter has to match the form of the text: the pair validator takes two numbers,
  // while a single value is held to the validator of its own cell.
  if (auto *field = dynamic_cast<KOI_Text_Field *>(panel->get_KOT_data_field()))
    field->set_KOI_formatter(two_values ? static_cast<ZQ_Root *>(pair_validator)
                                        : listed_table->HK_validator_for_table_index(HK_table_index(y_column, row)));
  // The data string is emptied here as well, because filling it can return early and would then
  // leave the last entry's text in place.
  for (KOF_Widestring *text : {panel->get_KOT_title_string(), panel->get_KOT_message_string(), panel->get_KOT_data_string()})
    if (text) text->KOF_remove_all_elements();
  HK_copy_arranger_title_into(panel->get_KOT_title_string());
  HK_copy_pick_description_into(panel->get_KOT_message_string());
  HK_copy_edit_value_into(panel->get_KOT_data_string());
  panel->KOT_update_labels();
  if (panel->KOT_present_anchored_at_event(event) && event) event->set_KOT_is_handled(1);
}

const char *HK_Curve_Data_Listing::invalid_entry_message() const {
  return two_values ? "The x and y values must both be valid decimal numbers separated by a space.\n"
                    : "The amplitude value must be a valid decimal number.\n";
}

// Checks every word before the first one is written, so a bad y value can't leave a row with a new
// x and an old y.
void HK_Curve_Data_Listing::enter_values(ZQ_Root *panel_object, bool insert) {
  auto *panel = dynamic_cast<KOT_Enter_Data_Selector *>(panel_object);
  if (!panel || !listed_table || edit_row == k_kind_listing_none || y_column == k_kind_listing_none) return;
  KOF_Widestring *value = panel->get_KOT_data_string();
  if (!value) return;
  // The x column is tested again because it may have been lost since the panel opened. The entry
  // is then read as a y value alone.
  const bool pair = two_values && x_column != k_kind_listing_none;
  std::vector<std::string> words;
  if (pair) {
    std::string x, y;
    kind_listing_words(value->KOF_utf8_value(), &x, &y);
    // There are two words here even when the user typed one; the missing one is empty and fails
    // the check below.
    words = {x, y};
  } else {
    words = {value->KOF_utf8_value()};
  }
  // Each value through its cell's validator.
  const uint32_t columns[2] = {pair ? x_column : y_column, y_column};
  bool valid = true;
  for (uint32_t i = 0; i < words.size() && valid; ++i) {
    if (words[i].empty()) valid = false;
    auto *validator =
        dynamic_cast<KOT_Validator *>(listed_table->HK_validator_for_table_index(HK_table_index(columns[i], edit_row)));
    // A cell without a validator accepts any text that is not empty.
    if (!valid || !validator) continue;
    ZQ_Ref<KOF_Widestring> word((new KOF_Widestring)->KOF_init_from_utf8(words[i]));
    // Called for its effect on the validator: the number is dropped, and the status read next
    // tells whether the text could be converted, with 0 for success.
    validator->KOT_double_value_of_input(word.get());
    uint32_t status = 0;
    KOT_send_for(dynamic_cast<ZQ_Root *>(validator), "get_KOF_result_status", 'I', &status);
    if (status != 0) valid = false;
  }
  if (!valid) {
    HK_listing_report_message(invalid_entry_message(), panel);
    // Puts the cell's present text back into the panel. The row is kept, so the user can correct
    // the value and enter it again.
    HK_copy_edit_value_into(value);
    if (auto *field = dynamic_cast<KOI_Text_Field *>(panel->get_KOT_data_field())) field->KOI_update_to_widestring_value(value);
    return;
  }
  // As for the point map, the table's work during the edit must not free this object, whose fields
  // are still written below.
  ZQ_Ref<HK_Curve_Data_Listing> keep = ZQ_Ref<HK_Curve_Data_Listing>::retaining(this);
  HK_Table_Edit *table = listed_table;
  table->HK_start_access(HK_TABLE_ACCESS_EDIT);
  for (uint32_t i = 0; i < words.size(); ++i) {
    const uint64_t index = HK_table_index(columns[i], edit_row);
    ZQ_Ref<KOF_Widestring> word((new KOF_Widestring)->KOF_init_from_utf8(words[i]));
    table->HK_start_column_edit_at_index(columns[i]);
    // Each column is given its own new element at the same row, which keeps the x and y values of
    // the later rows paired.
    if (insert) table->HK_insert_elements_at(1, index);
    table->HK_replace_element_at_with_edit_string(index, word.get());
    table->HK_end_column_edit();
  }
  table->HK_end_access(HK_TABLE_ACCESS_EDIT);
  // Cleared after an insertion too, unlike in the point map, so each further entry needs a new
  // pick.
  edit_row = edit_column = k_kind_listing_none;
}

uint8_t HK_Curve_Data_Listing::HK_copy_legend_description_into(KOF_Widestring *description) {
  return HK_listing_column_description(listed_table, y_column, description);
}

// The pointer is dropped without a call to the table, and the columns go with it, so later
// arrangements return at once.
void HK_Curve_Data_Listing::HK_forget_object_with_identifier(uint64_t identifier) {
  if (identifier != listed_table_identifier) return;
  listed_table = nullptr;
  listed_table_identifier = 0;
  x_column = y_column = k_kind_listing_none;
}

void HK_Curve_Data_Listing::HK_columns_exchanged_with(uint32_t first, uint32_t second) {
  HK_listing_exchange_columns({&x_column, &y_column}, first, second);
}

void HK_Curve_Data_Listing::HK_column_replaced_by(uint32_t old_index, uint32_t new_index) {
  HK_listing_replace_column({&x_column, &y_column}, old_index, new_index);
}

void HK_Curve_Data_Listing::HK_detach_arranger() {
  if (listed_table && y_column != k_kind_listing_none) listed_table->HK_remove_column_arranger(this);
  // The removal above still needs the table, so the pointer is cleared after it and before the
  // base class finishes the detaching.
  listed_table = nullptr;
  HK_Data_Listing::HK_detach_arranger();
}

KOF_String_List *HK_Curve_Data_Listing::get_KOF_key_table() { return curve_listing_keys(); }

void HK_Curve_Data_Listing::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Data_Listing::KOF_encode_with_coder(coder);
  KOF_String_List *k = curve_listing_keys();
  // Mode 0, the default, means that the curve's colour is left alone when the titles are updated.
  coder->KOF_encode_unsigned_for_key_default(color_mode, k->elements[0], 0);
  coder->KOF_encode_unsigned_for_key_default(x_column, k->elements[1], k_kind_listing_none);
  coder->KOF_encode_unsigned_for_key_default(y_column, k->elements[2], k_kind_listing_none);
}

void HK_Curve_Data_Listing::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Data_Listing::KOF_decode_values_from_coder(coder);
  KOF_String_List *k = curve_listing_keys();
  uint32_t s = 0;
  color_mode = coder->KOF_decode_unsigned_for_key_status(color_mode, k->elements[0], &s);
  x_column = coder->KOF_decode_unsigned_for_key_status(x_column, k->elements[1], &s);
  y_column = coder->KOF_decode_unsigned_for_key_status(y_column, k->elements[2], &s);
}

// Makes both key tables ahead of their first use. Calling it again does no harm, as each table is
// built once.
extern "C" void HK_data_kind_listings_class_setup(int32_t) {
  point_map_listing_keys();
  curve_listing_keys();
}

ZQ_DEFINE_CLASS(HK_Point_Map_Listing, HK_Data_Listing, {}, {})
ZQ_DEFINE_CLASS(HK_Curve_Data_Listing, HK_Data_Listing, {}, {})
