// The spreadsheet table inspector's representations: the column pop-ups,
// the representations menu, the unit check and the builders of line,
// scatter, point-map, bar, column and pie representations.
#include "editors/datagraphics/hke_table_editor.h"
#include "foundation/core/kof_console.h"

#include "editors/datagraphics/hke_data_graphic_editor.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/charts/hk_bar_chart_listing.h"
#include "engine/charts/hk_data_kind_listings.h"
#include "engine/charts/hk_pie_chart_listing.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/graphs/hk_graph.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/documents/hk_engine_preferences.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_point_tag.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "toolkit/kit/kot_color_value.h"
#include "engine/parts/hk_class_information.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_point_map.h"
#include "engine/kinds/hk_scatter.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/tables/hk_table_edit.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/text/kof_units.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"

#include <algorithm>
#include <string>

namespace {

// Yields null when the control's behaviour is of another kind, so callers test the result before
// using it.
HK_Popup_Button_Qualifier *hke_rep_popup(ZQ_Root *control) {
  return dynamic_cast<HK_Popup_Button_Qualifier *>(HKE_shape_behavior_of(control));
}

// Works on the more general HK_Control_Qualifier, not the pop-up kind, and silently does nothing
// if the control's behaviour isn't one.
void hke_rep_enable(ZQ_Root *control, bool enabled) {
  if (auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(control)))
    behaviour->set_HK_control_enabled(enabled ? 1 : 0);
}

// The text is held by a ZQ_Ref for the length of this call. The new item may be null, in which
// case there is nothing to enable and null goes back to the caller.
HK_Control_Item *hke_rep_add(HK_Popup_Button_Qualifier *popup, const std::string &title, bool enabled) {
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(title.c_str()));
  HK_Control_Item *item = popup->HK_add_item_with_title(text.get());
  if (item) item->set_KOI_is_enabled(enabled ? 1 : 0);
  return item;
}

// Packs kind into the low 32 bits and code into the high 32, the layout
// HKE_check_column_unit_column takes apart again. Kind 2 with code 5 gives 0x0000000500000002; a
// unit with both parts zero gives 0, which that check reads as an axis without a unit.
uint64_t hke_rep_unit(KOF_Unit unit) { return uint64_t(unit.kind) | (uint64_t(unit.code) << 32); }

}  // namespace

// ---- Column pop-ups ----

void HKE_Table_Editor::show_column_popup(ZQ_Root *popup_control, int32_t *column) {
  // Rebuilds the pop-up from nothing and may also correct the caller's column, which is why the
  // column comes in as a pointer. Without a table the pop-up is left empty and disabled, and the
  // column keeps its value.
  HK_Popup_Button_Qualifier *popup = hke_rep_popup(popup_control);
  if (popup) popup->HK_remove_all_items();
  if (!table_store) {
    hke_rep_enable(popup_control, false);
    return;
  }
  const uint32_t lists = column_list_count();
  auto *cells = (cells_of_column(*column));
  // A remembered column that lies outside the table or has no cells falls back to -1, meaning no
  // column. This comes before the test for a pop-up, so the member is corrected even when there is
  // no pop-up to show it.
  if (!lists || *column < 0 || uint32_t(*column) >= lists || !cells || !cells->length) *column = -1;
  hke_rep_enable(popup_control, true);
  if (!popup) return;
  hke_rep_add(popup, "None", true);
  const uint32_t columns = HK_table_index_column(table_store->get_HK_minimum_table_length());
  for (uint32_t i = 1; i <= columns; ++i) hke_rep_add(popup, std::to_string(i), true);
  // Item 0 is "None", so column c sits at item c + 1: column -1 selects item 0 and column 2
  // selects item 3.
  popup->HK_select_item_at_index(uint32_t(*column + 1));
}

void HKE_Table_Editor::HKE_show_x_column() { show_column_popup(x_column_index_popup, &x_column); }
void HKE_Table_Editor::HKE_show_y_column() { show_column_popup(y_column_index_popup, &y_column); }
void HKE_Table_Editor::HKE_show_label_column() { show_column_popup(label_column_index_popup, &label_column); }

// which: 0 x, 1 y, 2 label.
void HKE_Table_Editor::fill_column_popup(ZQ_Root *popup_control, int32_t which) {
  // Retitles and enables the items that are already there and adds none, so show_column_popup must
  // have built the list first. Until then the loop has nothing to visit.
  HK_Popup_Button_Qualifier *popup = hke_rep_popup(popup_control);
  if (!table_store) {
    hke_rep_enable(popup_control, false);
    return;
  }
  if (!popup) return;
  KOF_Widestring_List *headers = table_store->get_HK_column_titles();
  for (uint32_t i = 0; i < popup->get_HK_item_count(); ++i) {
    HK_Control_Item *item = popup->HK_item_at_index(i);
    if (!item) continue;
    if (i == 0) {
      // "None" can be chosen freely for x and label. For y it is offered only when
      // nearest_empty_perspective_graph is set, since the representations take their values from
      // the y column.
      item->set_KOI_is_enabled(which != 1 || nearest_empty_perspective_graph ? 1 : 0);
      continue;
    }
    // Titles count from 1 while columns count from 0: item 3 reads "3 : " followed by the title at
    // index 2. A column without a title keeps just the number.
    const uint32_t c = i - 1;
    std::string title = std::to_string(i) + " : ";
    if (headers && c < headers->length && headers->elements[c]) title += headers->elements[c]->KOF_utf8_value();
    // The title is changed in place through the item's own string, so the items and the current
    // selection stay as they are.
    if (KOF_Widestring *shown = item->get_HK_title()) shown->KOF_set_from_utf8(title);
    auto *cells = (cells_of_column(int32_t(c)));
    // Columns without cells can't be picked; show_column_popup would reset such a choice to -1
    // anyway.
    bool enabled = cells && cells->length;
    // The y column supplies values, so it must also be untyped, a number or a date. The x and
    // label columns may hold text.
    if (which == 1) {
      const uint32_t type = type_of_column(int32_t(c));
      enabled = enabled && (type == HKE_TABLE_TYPE_NONE || type == HKE_TABLE_TYPE_NUMBER || type == HKE_TABLE_TYPE_DATE);
    }
    item->set_KOI_is_enabled(enabled ? 1 : 0);
  }
}

void HKE_Table_Editor::HKE_fill_x_column_popup() { fill_column_popup(x_column_index_popup, 0); }
void HKE_Table_Editor::HKE_fill_y_column_popup() { fill_column_popup(y_column_index_popup, 1); }
void HKE_Table_Editor::HKE_fill_label_column_popup() { fill_column_popup(label_column_index_popup, 2); }

void HKE_Table_Editor::HKE_choose_x_column(ZQ_Root *) {
  const uint32_t item = HKE_shape_popup_index(x_column_index_popup);
  // Undoes the shift made when the list was shown: item 3 becomes column 2, item 0 ("None")
  // becomes -1. 0xFFFFFFFF stands for no selection and is tested first, before the conversion to a
  // signed number.
  x_column = item == 0xFFFFFFFFu ? -1 : int32_t(item) - 1;
  HKE_show_x_column();
}

void HKE_Table_Editor::HKE_choose_y_column(ZQ_Root *) {
  const uint32_t item = HKE_shape_popup_index(y_column_index_popup);
  y_column = item == 0xFFFFFFFFu ? -1 : int32_t(item) - 1;
  // Showing comes before enabling because it may reset y_column to -1, and
  // HKE_enable_representations reads that member.
  HKE_show_y_column();
  HKE_enable_representations();
}

void HKE_Table_Editor::HKE_choose_label_column(ZQ_Root *) {
  const uint32_t item = HKE_shape_popup_index(label_column_index_popup);
  label_column = item == 0xFFFFFFFFu ? -1 : int32_t(item) - 1;
  HKE_show_label_column();
  HKE_enable_representations();
}

// ---- The representations menu ----

void HKE_Table_Editor::HKE_enable_representations() {
  hke_rep_enable(representation_operation_popup, table_store && (x_column != -1 || y_column != -1));
}

void HKE_Table_Editor::HKE_fill_representations_popup() {
  // The order of the items is part of the logic: HKE_choose_representation stores the item's
  // position less one and compares it with the HKE_TABLE_ constants. An item added or moved here
  // needs the constants to follow.
  HK_Popup_Button_Qualifier *popup = hke_rep_popup(representation_operation_popup);
  if (!popup) return;
  popup->HK_remove_all_items();
  hke_rep_add(popup, "Representations", true);
  // The pie chart is built beside the table in the table's own holder, so it needs no graph. The
  // other representations go into the data layer of the nearest graph.
  const bool graph = nearest_graph != nullptr;
  hke_rep_add(popup, "Fulfill Line Graph", graph);
  hke_rep_add(popup, "Fulfill Scatter Graph", graph);
  hke_rep_add(popup, "Create Pie Chart", true);
  hke_rep_add(popup, "Fulfill Bar Chart", graph);
  hke_rep_add(popup, "Fulfill Column Chart", graph);
  hke_rep_add(popup, "Fulfill Point Map", graph);
}

void HKE_Table_Editor::HKE_choose_representation(ZQ_Root *) {
  const uint32_t selected = HKE_shape_popup_index(representation_operation_popup);
  // Item 0 is the "Representations" heading and builds nothing.
  if (selected == 0xFFFFFFFFu || selected == 0) return;
  // Kept in a member because the build may have to wait for the answer to a question, which
  // arrives later in HKE_apply_column_type_change.
  pending_representation = selected - 1;
  // Every builder reads the y column as its values: without one nothing is built.
  if (!table_store || y_column < 0) return;
  uint32_t type = type_of_column(y_column);
  const bool points = pending_representation == HKE_TABLE_LINE_GRAPH ||
                      pending_representation == HKE_TABLE_SCATTER_GRAPH || pending_representation == HKE_TABLE_POINT_MAP;
  // Line, scatter and point-map choices also raise the question when x is text. Bar, column and
  // pie charts look at the y type alone, so their x column may hold text categories.
  if (points && x_column >= 0 && type_of_column(x_column) == HKE_TABLE_TYPE_TEXT) type = HKE_TABLE_TYPE_TEXT;
  if (type == HKE_TABLE_TYPE_TEXT) {
    // When ask returns false no panel is up and no answer will follow, so the change is applied at
    // once with a null answer. Otherwise the named method carries on once the user has answered.
    if (!ask(representation_operation_popup, "HKE_apply_column_type_change:", "Incompatible Column Type",
             "The column types are not compatible with the selected representation. Do you want them changed?",
             "Change", "Cancel"))
      HKE_apply_column_type_change(nullptr);
    return;
  }
  HKE_make_chosen_representation();
}

void HKE_Table_Editor::HKE_apply_column_type_change(ZQ_Root *answer) {
  // Code 1 is the first button, "Change", and a null answer counts as the same. The table and y
  // column are tested again because time may have passed since the question was put.
  const uint32_t code = answer ? answer_code(answer) : 1;
  if (code != 1 || !table_store || y_column < 0) return;
  // The y column is a candidate for every representation; x joins it only for line and scatter
  // graphs.
  std::vector<int32_t> columns{y_column};
  if ((pending_representation == HKE_TABLE_LINE_GRAPH || pending_representation == HKE_TABLE_SCATTER_GRAPH) &&
      x_column >= 0)
    columns.push_back(x_column);
  for (int32_t column : columns) {
    const uint32_t type = type_of_column(column);
    // Only untyped and text columns are turned into numbers. A date or number column keeps its
    // type.
    if (type != HKE_TABLE_TYPE_NONE && type != HKE_TABLE_TYPE_TEXT) continue;
    table_store->HK_set_edit_type_of_column(uint32_t(column), HKE_TABLE_TYPE_NUMBER);
    // An existing number formatter is kept, along with its settings; a new one is made only where
    // the column has none.
    if (!formatter_of(uint32_t(column), HKE_TABLE_TYPE_NUMBER)) {
      ZQ_Ref<KOT_Number_Validator> made((new KOT_Number_Validator)->KOF_init_with_value_kind(2));
      set_formatter(uint32_t(column), HKE_TABLE_TYPE_NUMBER, made.get());
    }
    // The inspector's column controls show current_column, so they need refreshing only when that
    // is the column just changed.
    if (column == current_column) {
      HKE_show_column_format_type();
      HKE_show_column_formatter();
      HKE_show_ordinal_operation();
      HKE_show_column_dimension();
      HKE_show_column_unit();
    }
  }
  HKE_make_chosen_representation();
}

void HKE_Table_Editor::HKE_make_chosen_representation() {
  // Reached both straight from the menu and from the answer to the type question, so the
  // preconditions are tested here for either path.
  if (!table_store || y_column < 0) return;
  switch (pending_representation) {
    case HKE_TABLE_LINE_GRAPH: return HKE_make_line_graph();
    case HKE_TABLE_SCATTER_GRAPH: return HKE_make_scatter_graph();
    case HKE_TABLE_PIE_CHART: return HKE_make_pie_chart();
    // The argument gives the direction: 2 makes horizontal bars, 1 makes vertical columns.
    case HKE_TABLE_BAR_CHART: return HKE_make_bar_chart(2);
    case HKE_TABLE_COLUMN_CHART: return HKE_make_bar_chart(1);
    case HKE_TABLE_POINT_MAP: return HKE_make_point_map();
    default: return;
  }
}

void HKE_Table_Editor::HKE_find_previous_arranger() {
  // Cleared first, so that each early return below leaves "no previous arranger" rather than one
  // from an earlier build. It reads new_arranger and its master, which the builders must have set
  // beforehand.
  previous_arranger = nullptr;
  KOT_Graphic_Master *graphic = new_arranger ? new_arranger->get_KOT_master() : nullptr;
  if (!graphic) return;
  KOT_Graphic_Master *holder = graphic->get_KOT_owning_graph() ? graphic->get_KOT_owning_graph() : graphic->owner_graphic;
  HK_Graphic_List *list = HK_graphic_list_of(holder);
  // Inside a graph the data graphics live in the foreground data layer, so that layer's list is
  // searched instead of the graph's own.
  if (auto *graph = dynamic_cast<HK_Graph *>(holder)) list = HK_graphic_list_of(graph->get_HK_data_foreground_layer());
  const uint32_t index = list ? list->HK_index_of_graphic(graphic) : 0xFFFFFFFFu;
  if (index == 0xFFFFFFFFu) {
    // A representation outside every list has no graphic before it.
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("HKE_find_previous_arranger"), this, KOF_note("Reverse key for current arranger does not exist."));
    return;
  }
  if (index == 0) return;
  // Only the direct neighbour counts: for a graphic at index 3, index 2 is looked at and nothing
  // further back.
  KOT_Graphic_Master *before = list->HK_graphic_at_index(index - 1);
  KOT_Arranger *arranger = before && before->source_part ? before->source_part->get_KOT_arranger() : nullptr;
  // The match is on the arranger's class, so a bar chart next to a curve finds no previous one.
  // Line and scatter graphs both use HK_Curve_Data_Listing and therefore match each other.
  if (arranger && arranger->get_KOF_class() == new_arranger->get_KOF_class()) previous_arranger = arranger;
}

// Returns 1 when the builder may go on and 0 when it must stop. The builders call it before
// open_representation, so a refusal leaves no table step open and no graphic behind.
uint8_t HKE_Table_Editor::HKE_check_column_unit_column(uint64_t axis_unit, int32_t column) {
  const KOF_Unit axis{uint32_t(axis_unit), uint32_t(axis_unit >> 32)};
  // With no column chosen, or an axis without a unit, there is nothing to compare and the check
  // passes.
  if (column < 0 || axis_unit == 0) return 1;
  KOF_Unsigned_Array *types = table_store ? table_store->get_HK_column_types() : nullptr;
  // Missing type or validator lists, or a column beyond them, stop the build without an alert.
  if (!types || uint32_t(column) >= types->length || !table_store->get_HK_number_validators()) return 0;
  // Units are compared for number columns only; columns of other types pass.
  if (types->elements[column] != HKE_TABLE_TYPE_NUMBER) return 1;
  auto *formatter = dynamic_cast<KOT_Number_Validator *>(formatter_of(uint32_t(column), HKE_TABLE_TYPE_NUMBER));
  if (!formatter) return 1;
  const KOF_Unit own = formatter->get_KOT_dimension_unit();
  // A unit code of 0 means the column states no unit and fits every axis. Otherwise both kind and
  // code must match, since no conversion between units is tried here.
  if (own.code == 0 || (own.kind == axis.kind && own.code == axis.code)) return 1;
  // Makes the mismatched column the current one, so that the inspector shows its unit when the
  // alert appears on column_unit_popup.
  current_column = column;
  HKE_show_column_index();
  HKE_show_current_column();
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  KOF_Units *units = facility ? facility->get_KOT_units() : nullptr;
  KOF_Widestring *kind = units ? units->KOF_kind_name(axis.kind) : nullptr;
  KOF_Widestring *name = units ? units->KOF_unit_name(axis) : nullptr;
  // Columns are numbered from 1 for the user, so column 2 is reported as #3. A kind or unit
  // without a name leaves its place in the sentence blank.
  const std::string message = "There is a unit mismatch. Column #" + std::to_string(column + 1) + " must be " +
                              (kind ? kind->KOF_utf8_value() : std::string()) + " in units of " +
                              (name ? name->KOF_utf8_value() : std::string()) + ".";
  ask(column_unit_popup, "HKE_release_alert_answer:", "Incompatible Unit", message.c_str(), "OK", "");
  return 0;
}

void HKE_Table_Editor::HKE_release_alert_answer(ZQ_Root *) {
  // Nothing to decide; the answer record stays the alert's, which lets it
  // go once the answer has been heard.
}

KOT_Graphic_Master *HKE_Table_Editor::data_layer() const {
  // Null when the nearest graph is missing or isn't an HK_Graph; the graph builders then return
  // before changing anything.
  auto *graph = dynamic_cast<HK_Graph *>(nearest_graph);
  return graph ? graph->get_HK_data_foreground_layer() : nullptr;
}

namespace {

HK_Coordinate_Mapping *hke_rep_mapping(KOT_Graphic_Master *layer) {
  auto *draw = layer ? dynamic_cast<HK_Graphic_Draw *>(layer->draw_part) : nullptr;
  return draw ? draw->get_HK_coordinate_mapping() : nullptr;
}

// A new graphic of the class in the layer, drawn through the layer's
// mapping and registered in the layer's content.
KOT_Graphic_Master *hke_rep_new_graphic(HK_Class_Information *information, KOT_Graphic_Master *layer) {
  // This makes the graphic and sets its drawing up, while entering it in the layer's content is
  // left to hke_rep_register, which the builders call once the listing is attached.
  KOT_Graphic_Master *graphic = information ? information->HK_new_graphic_with_parent(layer) : nullptr;
  if (!graphic) return nullptr;
  // The new graphic gets the layer's mapping, so its points are placed by the same axes as the
  // rest of the graph.
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part)) draw->set_HK_coordinate_mapping(hke_rep_mapping(layer));
  if (graphic->edit_part) graphic->edit_part->does_draw_through_edit_part = 0;
  return graphic;
}

void hke_rep_register(KOT_Graphic_Master *layer, KOT_Graphic_Master *graphic) {
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  index->HK_register_graphic(graphic);
}

}  // namespace

void HKE_Table_Editor::open_representation() {
  // The flag keeps a second step from being started while one is open. close_representation clears
  // it.
  if (!table_store || representation_open) return;
  // The "Table Edit" step is recorded before the graphic is made, so that
  // one Undo takes the new representation away again.
  table_store->HK_start_representation_access();
  representation_open = 1;
}

void HKE_Table_Editor::close_representation() {
  if (!table_store) return;
  // The end of access further down needs a matching start. If open_representation didn't run, the
  // access is started here instead.
  if (!representation_open) table_store->HK_start_access(HK_TABLE_ACCESS_EDIT);
  representation_open = 0;
  table_store->set_HK_table_operation(HK_TABLE_OPERATION_RENAME);
  // Needs a y column of at least 0, because -1 would turn into 0xFFFFFFFF here. The builders test
  // this before they open the step.
  table_store->HK_start_column_edit_at_index(uint32_t(y_column));
  if (new_arranger) new_arranger->set_KOT_needs_arranging(1);
  table_store->HK_end_access(HK_TABLE_ACCESS_EDIT);
  HKE_finish_representation();
}

void HKE_Table_Editor::HKE_make_line_graph() {
  KOT_Graphic_Master *layer = data_layer();
  if (!layer || !table_store || y_column < 0) return;
  HK_Coordinate_Mapping *mapping = hke_rep_mapping(layer);
  // The x axis is checked first and a mismatch there ends the test, so the user gets one alert at
  // a time.
  if (mapping && (!HKE_check_column_unit_column(hke_rep_unit(mapping->get_HK_x_unit()), x_column) ||
                  !HKE_check_column_unit_column(hke_rep_unit(mapping->get_HK_y_unit()), y_column)))
    return;
  open_representation();
  KOT_Graphic_Master *function = hke_rep_new_graphic(HK_Function::HK_class_information(), layer);
  // The step is already open by now, so even a failed build has to go through close_representation
  // to end the table access.
  if (!function) return close_representation();
  auto *listing = static_cast<HK_Curve_Data_Listing *>((new HK_Curve_Data_Listing)->KOF_init());
  listing->set_KOT_master(function);
  // The listing uses HK_LISTING_NO_INDEX for "no column", where the editor uses -1. A line graph
  // can be built from y values alone.
  listing->set_HK_curve_x_column(x_column < 0 ? HK_LISTING_NO_INDEX : uint32_t(x_column));
  listing->set_HK_curve_y_column(uint32_t(y_column));
  listing->set_HK_listed_table(table_store);
  listing->HK_did_update_data(HK_LISTING_UPDATE_REBIND);
  function->source_part->set_KOT_arranger(listing);  // the source part holds the new listing
  // Must be set before HKE_find_previous_arranger, which starts from this member, and before
  // close_representation, which marks it for arranging.
  new_arranger = listing;
  hke_rep_register(layer, function);
  listing->HK_arrange();
  HKE_find_previous_arranger();
  // If the question goes up, the method returns with the table step still open, and
  // HKE_apply_relative_curve closes it on the answer. With no previous curve, or no panel, the
  // step is closed right here.
  if (previous_arranger && ask(representation_operation_popup, "HKE_apply_relative_curve:", "Relative Curve?",
                               "Are the y values relative to the previous curve?", "Absolute", "Relative"))
    return;
  close_representation();
}

void HKE_Table_Editor::HKE_apply_relative_curve(ZQ_Root *answer) {
  answer_code(answer);
  close_representation();
}

void HKE_Table_Editor::HKE_make_scatter_graph() {
  KOT_Graphic_Master *layer = data_layer();
  if (!layer || !table_store || y_column < 0) return;
  HK_Coordinate_Mapping *mapping = hke_rep_mapping(layer);
  if (mapping && (!HKE_check_column_unit_column(hke_rep_unit(mapping->get_HK_x_unit()), x_column) ||
                  !HKE_check_column_unit_column(hke_rep_unit(mapping->get_HK_y_unit()), y_column)))
    return;
  open_representation();
  KOT_Graphic_Master *scatter = hke_rep_new_graphic(HK_Scatter::HK_class_information(), layer);
  if (!scatter) return close_representation();
  // Uses the same listing class as the line graph; the two differ in the graphic that draws the
  // points.
  auto *listing = static_cast<HK_Curve_Data_Listing *>((new HK_Curve_Data_Listing)->KOF_init());
  listing->set_KOT_master(scatter);
  listing->set_HK_curve_x_column(x_column < 0 ? HK_LISTING_NO_INDEX : uint32_t(x_column));
  listing->set_HK_curve_y_column(uint32_t(y_column));
  listing->set_HK_listed_table(table_store);
  listing->HK_did_update_data(HK_LISTING_UPDATE_REBIND);
  scatter->source_part->set_KOT_arranger(listing);
  new_arranger = listing;
  // Points only, each marked by a filled circle of 5 by 5.
  if (auto *draw = dynamic_cast<HK_Scatter_Draw *>(scatter->draw_part)) {
    // Fill and stroke of the scatter itself are switched off, which leaves the markers as its
    // visible part.
    if (HK_Graphic_Attributes *attributes = draw->attributes) {
      attributes->set_HK_fill_mode(0);
      attributes->set_HK_stroke_mode(0);
    }
    if (!draw->get_HK_point_tag())
      draw->set_HK_point_tag(static_cast<HK_Point_List_Tag *>((new HK_Point_List_Tag)->HK_init_with_data_graphic(scatter)));
    // The circle has no parent, because it serves as the tag's marker and is not a graphic of the
    // layer.
    KOT_Graphic_Master *circle = HK_Circle::HK_class_information()->HK_new_graphic_with_parent(nullptr);
    if (HK_Point_List_Tag *tag = draw->get_HK_point_tag(); tag && circle) {
      if (circle->edit_part) circle->edit_part->does_draw_through_edit_part = 0;
      auto *circle_draw = dynamic_cast<HK_Graphic_Draw *>(circle->draw_part);
      if (HK_Graphic_Attributes *attributes = circle_draw ? circle_draw->attributes : nullptr) {
        attributes->set_HK_fill_mode(1);
        attributes->set_HK_stroke_mode(0);
        if (KOT_Color_Value *fill = attributes->get_HK_fill_color())
          fill->color = KOT_Color_Record{0, 0.28f, 0.67f, 1.0f, 1.0f, 0, 0, -1};
      }
      // The size is set on the source part first and then pulled into the draw part, so the circle
      // has its 5 by 5 size before the tag receives it.
      circle->source_part->HK_set_frame(KOT_Rectangle{{0, 0}, {5, 5}});
      if (circle->draw_part) circle->draw_part->HK_pull_source_data();
      tag->set_HK_marker(circle);  // the tag takes the circle over
      tag->set_HK_shows_markers(1);
      // Cleared because the tag now has charge of the circle; the release below is for a circle no
      // tag took, and without this line it would let go of the marker in use.
      circle = nullptr;
    }
    if (circle) circle->KOF_release();
  }
  hke_rep_register(layer, scatter);
  listing->HK_arrange();
  HKE_find_previous_arranger();
  // As with the line graph, a question on screen leaves the step open until
  // HKE_apply_relative_points closes it.
  if (previous_arranger && ask(representation_operation_popup, "HKE_apply_relative_points:", "Relative Points?",
                               "Are the x and y values relative to the previous scatter?", "Absolute", "Relative"))
    return;
  close_representation();
}

void HKE_Table_Editor::HKE_apply_relative_points(ZQ_Root *answer) {
  answer_code(answer);
  close_representation();
}

void HKE_Table_Editor::HKE_make_point_map() {
  KOT_Graphic_Master *layer = data_layer();
  // Only the y column matters here, as the amplitude. There is no unit check and no search for a
  // previous arranger, so no question can interrupt and the step closes within this method.
  if (!layer || !table_store || y_column < 0) return;
  open_representation();
  KOT_Graphic_Master *map = hke_rep_new_graphic(HK_Point_Map::HK_class_information(), layer);
  if (!map) return close_representation();
  auto *listing = static_cast<HK_Point_Map_Listing *>((new HK_Point_Map_Listing)->KOF_init());
  listing->set_KOT_master(map);
  listing->set_HK_amplitude_column(uint32_t(y_column));
  listing->set_HK_listed_table(table_store);
  listing->HK_did_update_data(HK_LISTING_UPDATE_REBIND);
  map->source_part->set_KOT_arranger(listing);
  new_arranger = listing;
  hke_rep_register(layer, map);
  listing->HK_arrange();
  close_representation();
}

void HKE_Table_Editor::HKE_make_bar_chart(uint32_t chart_type) {
  KOT_Graphic_Master *layer = data_layer();
  if (!layer || !table_store || y_column < 0) return;
  // The values of horizontal bars run along x and those of columns along y, so y_column is checked
  // against the x unit for type 2 and the y unit otherwise. The category column has no unit check.
  HK_Coordinate_Mapping *mapping = hke_rep_mapping(layer);
  if (mapping && !HKE_check_column_unit_column(
                     hke_rep_unit(chart_type == 2 ? mapping->get_HK_x_unit() : mapping->get_HK_y_unit()), y_column))
    return;
  open_representation();
  ZQ_Ref<HK_Bar_Chart_Listing> listing(static_cast<HK_Bar_Chart_Listing *>((new HK_Bar_Chart_Listing)->KOF_init()));
  // The columns are set before the table is bound further down, because binding enters the listing
  // in the lists of these columns.
  listing->set_HK_category_column(x_column < 0 ? HK_LISTING_NO_INDEX : uint32_t(x_column));
  listing->set_HK_value_column(uint32_t(y_column));
  listing->set_HK_label_column(label_column < 0 ? HK_LISTING_NO_INDEX : uint32_t(label_column));
  listing->set_HK_bar_chart_type(chart_type == 2 ? HK_BAR_HORIZONTAL : HK_BAR_VERTICAL);
  listing->set_HK_bar_flag_option(0);
  listing->set_HK_stacks_bars(0);
  // A starting width; HKE_apply_bar_stacking replaces it with that of the previous chart when
  // there is one.
  listing->set_HK_bar_width(0.25);
  listing->set_HK_bar_index_option(HK_LISTING_NO_INDEX);
  // The group in the layer (fixed size), registered with its content.
  listing->HK_build_in_layer_values_colors(layer, nullptr, nullptr);
  // Unlike the curve builders, which make a graphic and attach a listing to it, here the listing
  // builds its own group, so its master is known only after the build.
  KOT_Graphic_Master *group = listing->get_KOT_master();
  if (group && group->edit_part) {
    group->edit_part->set_KOT_edit_flag(1);
    group->edit_part->set_KOT_is_locked(1);
  }
  // Binding the table enters the listing in its columns' lists.
  listing->set_HK_listed_table(table_store);
  new_arranger = listing.get();
  HKE_find_previous_arranger();
  // A chart takes the application's chart colour at its place in the layer.
  KOF_Object_Array *colors = nullptr;
  if (auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility()))
    if (auto *companion = dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()))
      if (auto *preferences = dynamic_cast<HK_Engine_Preferences *>(companion->get_KOT_application_edit_object()))
        colors = preferences->get_HK_chart_colors();
  HK_Graphic_List *siblings = HK_graphic_list_of(layer);
  // The chart's index in the layer picks its colour: a group at index 2 takes the third chart
  // colour. Past the end of the colour list, or without preferences, the listing's colours stay as
  // built.
  const uint32_t place = group && siblings ? siblings->HK_index_of_graphic(group) : HK_LISTING_NO_INDEX;
  if (colors && place < colors->length)
    if (auto *color = dynamic_cast<KOT_Color_Value *>(colors->elements[place])) listing->HK_apply_fill_color_to_all(color);
  // With a previous bar chart the arranging is left to HKE_apply_bar_stacking, since the answer
  // decides stacking, colours and bar width. The table step stays open until then.
  if (previous_arranger) {
    // Without a panel the answer comes at once, as none.
    if (!ask(representation_operation_popup, "HKE_apply_bar_stacking:", "Stacked Bar Chart?",
             "A previous bar chart has been detected. Do you wish to stack this current bar chart?", "Stack",
             "No Stacking"))
      HKE_apply_bar_stacking(nullptr);
    return;
  }
  listing->HK_arrange();
  // Repeating categories stack by category, coloured from the palette.
  if (listing->HK_group_categories()) listing->set_HK_color_index_type(HK_CHART_COLOR_APPLICATION);
  close_representation();
}

void HKE_Table_Editor::HKE_apply_bar_stacking(ZQ_Root *answer) {
  // Code 1 is "Stack", the first button. A null answer, passed when no panel could be shown, also
  // stacks.
  const uint32_t code = answer ? answer_code(answer) : 1;
  auto *listing = dynamic_cast<HK_Bar_Chart_Listing *>(new_arranger);
  if (listing) {
    if (code == 1) {
      listing->set_HK_stacks_bars(1);
      listing->set_HK_color_index_type(HK_CHART_COLOR_OWN);
    } else {
      // The listing is arranged before its categories are grouped, the same order as in
      // HKE_make_bar_chart when there is no previous chart.
      listing->HK_arrange();
      listing->set_HK_color_index_type(listing->HK_group_categories() ? HK_CHART_COLOR_APPLICATION : HK_CHART_COLOR_OWN);
    }
    // Stacked or not, the new bars take the width of the previous chart. The listing must then be
    // arranged again, because width and stacking were changed after any earlier pass.
    if (auto *previous = dynamic_cast<HK_Bar_Chart_Listing *>(previous_arranger))
      listing->set_HK_bar_width(previous->get_HK_bar_width());
    listing->HK_arrange();
  }
  close_representation();
}

void HKE_Table_Editor::HKE_make_pie_chart() {
  // The pie goes into the holder of the table's graphic, not into a graph layer. It therefore uses
  // neither open_representation nor close_representation and calls HKE_finish_representation
  // itself.
  auto *table = dynamic_cast<KOT_Graphic_Master *>(edited_object);
  KOT_Graphic_Master *holder = owner_graphic;
  if (!table || !holder || !table_store || y_column < 0 || !table->bounds_part) return;
  KOT_Rectangle view{{0, 0}, {0, 0}};
  if (auto *layer = dynamic_cast<KOT_Coordinate_Layer *>(page_layer)) view = layer->view_rectangle;
  const KOT_Rectangle t = table->bounds_part->bounds.reference;
  // The free space on each side of the table, within the visible area. It is negative where the
  // table reaches past the view.
  const double right = view.maximum.x - t.maximum.x, left = t.minimum.x - view.minimum.x;
  const double top = view.maximum.y - t.maximum.y, bottom = t.minimum.y - view.minimum.y;
  // Picks the side with the most room. The strict comparisons settle ties in the order right,
  // left, top, bottom.
  int side = 0;
  double room = right;
  if (left > room) side = 1, room = left;
  if (top > room) side = 2, room = top;
  if (bottom > room) side = 3, room = bottom;
  double x = 0, y = 0, w = 0, h = 0;
  switch (side) {
    // Leaves a gap of 10 beside the table. For a table at 100..300 by 100..200 in a view of 800 by
    // 600, right wins with 500: x is 310, w is 490 and later cut to 300, h is 100. The final
    // square runs from (310, 100) to (610, 400).
    case 0: x = t.maximum.x + 10, y = t.minimum.y, w = right - 10, h = t.maximum.y - t.minimum.y; break;
    // Left of the table the width is capped before x is worked out from it, or the later cap would
    // pull the chart away from the table. With 500 free and the table starting at 600, w is 300
    // and x is 290, so the chart ends at 590. The case below the table does the same with its
    // height.
    case 1: w = std::min(left - 10, 300.0), x = t.minimum.x - w - 10, y = t.minimum.y, h = t.maximum.y - t.minimum.y; break;
    case 2: x = t.minimum.x, y = t.maximum.y + 10, w = t.maximum.x - t.minimum.x, h = top - 10; break;
    default: h = std::min(bottom - 10, 300.0), x = t.minimum.x, y = t.minimum.y - h - 10, w = t.maximum.x - t.minimum.x; break;
  }
  for (double *v : {&w, &h}) {
    // Negative sizes become 50 and large ones are cut to 300, so both end between 0 and 300.
    if (*v < 0) *v = 50;
    if (*v > 300) *v = 300;
  }
  // The chart is a square on the larger of the two sizes, and its origin is kept from going below
  // 0.
  double s = std::max(w, h);
  double x0 = std::max(x, 0.0), y0 = std::max(y, 0.0);
  // When even the larger size is under 100, the chart is laid over the table from its minimum
  // corner with a side of 100. Sizes of 50 and 80, for example, end up here.
  if (s < 100) x0 = t.minimum.x, y0 = t.minimum.y, s = 100;
  ZQ_Ref<HK_Pie_Chart_Listing> listing(static_cast<HK_Pie_Chart_Listing *>((new HK_Pie_Chart_Listing)->KOF_init()));
  listing->set_HK_label_column(label_column < 0 ? HK_LISTING_NO_INDEX : uint32_t(label_column));
  listing->set_HK_value_column(uint32_t(y_column));
  listing->set_HK_pie_flag_one(0);
  listing->set_HK_pie_flag_two(0);
  listing->set_HK_does_offset_maximum(0);
  listing->set_HK_label_type(HK_CHART_LABEL_TEXT);
  listing->set_HK_pie_flag_three(1);
  listing->set_HK_pie_flag_four(0);
  listing->set_HK_color_index_type(HK_CHART_COLOR_APPLICATION);
  listing->HK_build_in_layer_values_colors_in_rect(holder, nullptr, nullptr, {{x0, y0}, {x0 + s, y0 + s}});
  // The master exists only after the build above. In the resize value each flag takes one byte, so
  // the shift by 8 sets the second flag, width, and the shift by 32 the fifth, height.
  if (KOT_Graphic_Master *group = listing->get_KOT_master()) {
    // Flexible width and height only (minimum x margin, width, maximum x
    // margin, minimum y margin, height, maximum y margin: 0 1 0 0 1 0).
    if (group->container_part) group->container_part->set_KOT_auto_resize_flags((uint64_t(1) << 8) | (uint64_t(1) << 32));
    if (group->edit_part) group->edit_part->set_KOT_edit_flag(1);
  }
  // The table is bound after the columns are set and the group is built, so the arranging that
  // follows has both the data and the graphics to work on.
  listing->set_HK_listed_table(table_store);
  listing->HK_arrange();
  new_arranger = listing.get();
  HKE_finish_representation();
}

void HKE_Table_Editor::HKE_finish_representation() {
  // While the table is active its representations take events: the new
  // graphic joins them when the store lets them all go and takes them again.
  auto *owner_edit = owner_graphic ? dynamic_cast<HK_Layer_Edit *>(owner_graphic->edit_part) : nullptr;
  // An event qualifier on the owner's edit part marks the table as active. Without one the
  // representations aren't taking events, and the refresh is skipped.
  if (table_store && owner_edit && owner_edit->get_HK_event_qualifier()) {
    // The order matters: letting go first and then taking hold again is what brings in the graphic
    // that was just added.
    table_store->HK_disable_representation_events();
    table_store->HK_enable_representation_events();
  }
  // Runs for each finished representation, active table or not, so that the navigator and the page
  // both show the new graphic.
  refresh_navigator();
  if (page_layer) page_layer->KOT_display_all();
}
