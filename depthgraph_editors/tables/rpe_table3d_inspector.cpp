/*
 * Turns the columns of the edited table into a 3-D scatter or surface inside a perspective graph
 * beside it. HKE_find_nearest_graphs stores the graphs that can be filled, and the pop-ups and
 * both makers rely on its result. A choice passes through pending_representation to a maker, which
 * creates the graphic and leaves the binding to bind_3d_arranger; finish_3d_representation then
 * ends the work, at once or after the user has answered a question, with new_arranger keeping the
 * listing meanwhile. Columns count from 0 with -1 for none, while pop-up item 0 is "None", so the
 * two numbers differ by one.
 */
#include "depthgraph_editors/tables/rpe_table3d_inspector.h"

#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_point_map.h"
#include "depthgraphs/graph/rp_depth_scatter.h"
#include "depthgraphs/graph/rp_depth_stacking.h"
#include "depthgraphs/graph/rp_depth_table_listing.h"
#include "depthgraphs/mapping/rp_depth_mapping.h"
#include "editors/framework/hke_editor_information.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/graphs/hk_graph.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_fill_gradient.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_point_tag.h"
#include "engine/kinds/hk_polygon_edit.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/tables/hk_table_edit.h"
#include "foundation/core/kof_console.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_layer.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>

ZQ_DEFINE_CLASS(RPE_Table3D_Inspector, HKE_Table_Editor, {}, {})

namespace {

// Set by the first class setup with mode 1; later calls see it and return.
std::atomic<bool> rpe_t3d_class_ready{false};
// The bundle of the library's layouts.
constexpr const char *k_rpe_t3d_bundle = "Quorvel_RPE";


// Null when the control's behaviour is not a pop-up, so callers test the result before they fill
// or read it.
HK_Popup_Button_Qualifier *rpe_t3d_popup(ZQ_Root *control) {
  return dynamic_cast<HK_Popup_Button_Qualifier *>(HKE_shape_behavior_of(control));
}

// Takes any control qualifier, not just pop-ups; a control without one is passed over silently.
void rpe_t3d_enable(ZQ_Root *control, bool enabled) {
  if (auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(control)))
    behaviour->set_HK_control_enabled(enabled ? 1 : 0);
}

void rpe_t3d_add(HK_Popup_Button_Qualifier *popup, const std::string &title, bool enabled) {
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(title.c_str()));
  if (HK_Control_Item *item = popup->HK_add_item_with_title(text.get())) item->set_KOI_is_enabled(enabled ? 1 : 0);
}

// Packs a unit as the column check expects it: kind 3 with code 5 becomes 0x0000000500000003. The
// code is widened before the shift, because a 32-bit value cannot be shifted by 32.
uint64_t rpe_t3d_unit(KOF_Unit unit) { return uint64_t(unit.kind) | (uint64_t(unit.code) << 32); }

// A null graph gives a null layer. The makers count on this: they pass
// nearest_empty_perspective_graph untested and stop when no layer comes back.
KOT_Graphic_Master *rpe_t3d_data_layer(KOT_Graphic_Master *graph) {
  auto *perspective = dynamic_cast<HK_Graph *>(graph);
  return perspective ? perspective->get_HK_data_foreground_layer() : nullptr;
}

// Null when a step on the way is lacking: no layer, no suitable draw part or a mapping of another
// kind. check_3d_units then has no axes to compare with.
RP_Perspective_Mapping *rpe_t3d_mapping(KOT_Graphic_Master *layer) {
  auto *draw = layer ? dynamic_cast<HK_Graphic_Draw *>(layer->draw_part) : nullptr;
  return draw ? dynamic_cast<RP_Perspective_Mapping *>(draw->get_HK_coordinate_mapping()) : nullptr;
}

}  // namespace

// The record is built once, on the first call, and the same pointer is returned from then on.
KOT_Editor_Information *RPE_Table3D_Inspector::get_KOT_class_editor_information() {
  static KOT_Editor_Information *record = [] {
    const char *const names[13] = {"RPE_Table3D_Inspector",         "HKE_Overview_Editor",
                                   "HKE_Graphic_Fetch_Editor",      "HKE_Graphic_Network_Editor",
                                   "HKE_Expert_Editor",             "HKE_Parser_Editor",
                                   "HKE_Graphic_History_Editor",    "HKE_Dictionary_Editor",
                                   "HKE_Effects_Editor",            "HKE_Alignment_Editor",
                                   "HKE_Bar_Chart_Arranger_Editor", "HKE_Pie_Chart_Arranger_Editor",
                                   "HKE_Primary_Legend_Arranger_Editor"};
    // The count must follow the array above. If a name is added, both numbers have to grow, or the
    // last name is not passed on.
    return HKE_new_editor_information(names, 13, k_rpe_t3d_bundle, 3);
  }();
  return record;
}

RPE_Table3D_Inspector *RPE_Table3D_Inspector::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  RPE_table3d_inspector_class_setup(1);
  HKE_Table_Editor::KOT_init_with_user_facility_index(facility, index);
  // Reset after the base has initialised, so the inspector starts without a z column whatever the
  // base did before.
  z_column = -1;
  return this;
}

// One shared string serves all calls; a caller that released it would leave the next one with a
// dead pointer.
KOF_String *RPE_Table3D_Inspector::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("RPD_Table_Overview");
  return name;
}

void RPE_Table3D_Inspector::HKE_bind_controls() {
  HKE_Table_Editor::HKE_bind_controls();
  if (!control_registry) return;
  // 18 is the length of the outlet name and has to change with it. The address of the member is
  // passed so that the registry can fill it in; until then the pop-up is null, which is why the
  // methods below test for it.
  control_registry->KOI_register_component_length_outlet_action("z_column_index_pub", 18, &z_column_index_popup,
                                                                ZQ_SEL("RPE_z_column_action:"));
}

void RPE_Table3D_Inspector::HKE_update_controls() {
  HKE_Table_Editor::HKE_update_controls();
  // The pop-up is set up only while it belongs to the tab host; without a tab host it counts as
  // present.
  if (!z_column_index_popup || (tab_host && !tab_host->HKE_is_control_in_host(z_column_index_popup))) return;
  if (HK_Popup_Button_Qualifier *popup = rpe_t3d_popup(z_column_index_popup)) {
    popup->set_HK_popup_option(0);
    // As the delegate, the inspector is told when the pop-up opens, and HK_control_did_begin_panel
    // can then write the long titles.
    popup->set_HK_delegate(this);
  }
}

void RPE_Table3D_Inspector::HKE_make_empty_spreadsheet() {
  HKE_Table_Editor::HKE_make_empty_spreadsheet();
  z_column = -1;
}

void RPE_Table3D_Inspector::HKE_assign_column_formula(ZQ_Root *sender) {
  HKE_Table_Editor::HKE_assign_column_formula(sender);
  // Besides refilling the pop-up, this drops z_column if the formula left that column without
  // cells while an empty perspective graph is near.
  RPE_update_z_column_popup();
}

void RPE_Table3D_Inspector::HKE_build_tabs() {
  static const HKE_Table_Tab_Page pages[] = {
      {"RPDE_Table_Editor_Spreadsheet", HKE_TAB_GROUP_MAIN, "Spreadsheet", "HKE_update_spreadsheet_page", false},
      {"RPDE_Table_Editor_Graphics", HKE_TAB_GROUP_MAIN, "Graphics", "HKE_update_main_page", false},
      {"RPDE_Table_Editor_Prototypes_Spreadsheet", HKE_TAB_GROUP_TYPICAL, "Spreadsheet", "HKE_show_prototypes_tab", true},
      {"RPDE_Table_Editor_Prototypes_Financials", HKE_TAB_GROUP_TYPICAL, "Financials", "HKE_show_prototypes_tab", true},
      {"RPDE_Table_Editor_Prototypes_Table", HKE_TAB_GROUP_TYPICAL, "Table", "HKE_show_prototypes_tab", true},
      {"HKBE_Graphic_Editor_Help", HKE_TAB_GROUP_SELF_SIZED, "Help", "HKE_show_help_tab", true},
  };
  // The page count is computed from the array, so a new row needs no other change here. The RPDE
  // layout names are also listed in rpe_templates.cpp, and the spellings in both places must
  // agree.
  HKE_build_table_tabs(k_rpe_t3d_bundle, pages, sizeof pages / sizeof pages[0]);
}

void RPE_Table3D_Inspector::HKE_show_spreadsheet_tab() {
  HKE_Table_Editor::HKE_show_spreadsheet_tab();
  RPE_update_z_column_popup();
}

void RPE_Table3D_Inspector::HK_control_did_begin_panel(ZQ_Root *sender) {
  // The closed pop-up lists bare column numbers; the column headers are added only now, when it
  // opens, so they are read fresh from the table. Other senders are left to the base.
  if (HKE_shape_sender_is(sender, z_column_index_popup)) RPE_update_z_column_titles();
  else HKE_Table_Editor::HK_control_did_begin_panel(sender);
}

// ---- Nearest graphs ----

void RPE_Table3D_Inspector::HKE_find_nearest_graphs() {
  // Both results are cleared before the early returns, so a table without siblings or bounds ends
  // with no graph, and the items that need one are disabled.
  nearest_graph = nearest_empty_perspective_graph = nullptr;
  auto *table = dynamic_cast<KOT_Graphic_Master *>(edited_object);
  HK_Graphic_List *siblings = owner_graphic ? HK_graphic_list_of(owner_graphic) : nullptr;
  if (!table || !siblings || !table->bounds_part) return;
  const KOT_Rectangle own = table->bounds_part->bounds.reference;
  // Distances run between centres. A table from (0, 0) to (100, 40) has its centre at (50, 20); a
  // graph centred at (80, 60) lies 30 and 40 away, which gives a distance of 50.
  const double cx = (own.minimum.x + own.maximum.x) / 2, cy = (own.minimum.y + own.maximum.y) / 2;
  // Each result keeps its own best distance; the first of equals stays.
  double best_flat = 0, best_perspective = 0;
  for (uint32_t i = 0; i < siblings->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *candidate = siblings->HK_graphic_at_index(i);
    // The kind test accepts classes derived from HK_Graph as well. The table itself, if it is
    // among the siblings, drops out here unless it is such a graph.
    if (!candidate || !candidate->KOF_is_kind_of_class(HK_Graph::KOF_class_record()) || !candidate->bounds_part)
      continue;
    const KOT_Rectangle r = candidate->bounds_part->bounds.reference;
    const double dx = (r.minimum.x + r.maximum.x) / 2 - cx, dy = (r.minimum.y + r.maximum.y) / 2 - cy;
    const double distance = std::sqrt(dx * dx + dy * dy);
    // Here the class must match exactly, unlike in the kind test above.
    if (candidate->get_KOF_class() == RP_Perspective_Graph::KOF_class_record()) {
      HK_Graphic_List *data = HK_graphic_list_of(rpe_t3d_data_layer(candidate));
      // A perspective graph that already holds data is skipped altogether; it does not become a
      // candidate for the flat representations. A data layer without a graphic list counts as
      // empty.
      if (data && data->get_HK_graphic_count() != 0) continue;
      // The null test lets the first candidate in whatever its distance, since the best distance
      // starts at 0 and nothing could be below it.
      if (!nearest_empty_perspective_graph || distance < best_perspective) {
        nearest_empty_perspective_graph = candidate;
        best_perspective = distance;
      }
    } else if (!nearest_graph || distance < best_flat) {
      nearest_graph = candidate;
      best_flat = distance;
    }
  }
}

// ---- Representations ----

void RPE_Table3D_Inspector::HKE_fill_representations_popup() {
  HK_Popup_Button_Qualifier *popup = rpe_t3d_popup(representation_operation_popup);
  if (!popup) return;
  popup->HK_remove_all_items();
  // Item 0 is a caption, not a choice. The order below is fixed: HKE_choose_representation
  // subtracts 1 from the item number, so "Fulfill 3D Scatter Graph", item 7, gives
  // RPE_TABLE_SCATTER3D, which is 6. An item inserted in the middle would shift the ones after it.
  rpe_t3d_add(popup, "Representations", true);
  const bool graph = nearest_graph != nullptr;
  const bool perspective = nearest_empty_perspective_graph != nullptr;
  rpe_t3d_add(popup, "Fulfill Line Graph", graph);
  rpe_t3d_add(popup, "Fulfill Scatter Graph", graph);
  // The pie chart is offered without a graph nearby; the other items need one to fill.
  rpe_t3d_add(popup, "Create Pie Chart", true);
  rpe_t3d_add(popup, "Fulfill Bar Chart", graph);
  rpe_t3d_add(popup, "Fulfill Column Chart", graph);
  rpe_t3d_add(popup, "Fulfill Point Map", graph);
  // A scatter needs all three columns, a surface only z. RPE_make_3d_scatter and
  // RPE_make_3d_surface test for the same columns, so the conditions should be changed together.
  rpe_t3d_add(popup, "Fulfill 3D Scatter Graph", perspective && x_column >= 0 && y_column >= 0 && z_column >= 0);
  rpe_t3d_add(popup, "Fulfill 3D Surface Graph", perspective && z_column >= 0);
}

// One chosen column is enough to open the pop-up; which items can be used is decided in
// HKE_fill_representations_popup.
void RPE_Table3D_Inspector::HKE_enable_representations() {
  rpe_t3d_enable(representation_operation_popup,
                 table_store && (x_column != -1 || y_column != -1 || z_column != -1));
}

void RPE_Table3D_Inspector::HKE_choose_representation(ZQ_Root *sender) {
  const uint32_t selected = HKE_shape_popup_index(sender ? sender : representation_operation_popup);
  // All bits set means that nothing is selected, and 0 is the caption. Both must leave before the
  // subtraction below.
  if (selected == 0xFFFFFFFFu || selected == 0) return;
  pending_representation = selected - 1;
  // The 3-D kinds skip the tests for y and for text columns, as their makers check the columns and
  // units they need.
  if (pending_representation >= RPE_TABLE_SCATTER3D) return HKE_make_chosen_representation();
  if (!table_store || y_column < 0) return;
  bool text = type_of_column(y_column) == HKE_TABLE_TYPE_TEXT;
  const bool points = pending_representation == HKE_TABLE_LINE_GRAPH ||
                      pending_representation == HKE_TABLE_SCATTER_GRAPH || pending_representation == HKE_TABLE_POINT_MAP;
  // Text in the y column raises the question for all the flat kinds, text in x only for the three
  // that place points. With text in x and numbers in y, a bar chart is made straight away, while a
  // line graph asks first.
  if (points && x_column >= 0 && type_of_column(x_column) == HKE_TABLE_TYPE_TEXT) text = true;
  if (!text) return HKE_make_chosen_representation();
  // When the question is put, the answer arrives later through HKE_column_type_alert_ended. When
  // ask returns false there will be no answer, so the change is applied at once with a null one.
  if (!ask(representation_operation_popup, "HKE_column_type_alert_ended:", "Incompatible Column Type",
           "The column types are not compatible with the selected representation. Do you want them changed?",
           "Change", "Cancel"))
    HKE_apply_column_type_change(nullptr);
}

void RPE_Table3D_Inspector::HKE_apply_column_type_change(ZQ_Root *answer) {
  HKE_Table_Editor::HKE_apply_column_type_change(answer);
}

void RPE_Table3D_Inspector::HKE_make_chosen_representation() {
  if (pending_representation == RPE_TABLE_SCATTER3D) return RPE_make_3d_scatter();
  if (pending_representation == RPE_TABLE_SURFACE3D) return RPE_make_3d_surface();
  // Numbers up to HKE_TABLE_POINT_MAP belong to the base; any other number that gets this far does
  // nothing.
  if (pending_representation <= HKE_TABLE_POINT_MAP) HKE_Table_Editor::HKE_make_chosen_representation();
}

// ---- The z column ----

void RPE_Table3D_Inspector::RPE_update_z_column_popup() {
  HK_Popup_Button_Qualifier *popup = rpe_t3d_popup(z_column_index_popup);
  if (popup) popup->HK_remove_all_items();
  // Without a store, or without an empty perspective graph to fill, there
  // is no z column to choose: the pop-up is disabled but still shows the
  // column chosen ("None" without a store) rather than an empty bezel.
  const bool choosable = table_store && nearest_empty_perspective_graph;
  rpe_t3d_enable(z_column_index_popup, choosable);
  if (!table_store) {
    if (popup) rpe_t3d_add(popup, "None", true);
    if (popup) popup->HK_select_item_at_index(0);
    return;
  }
  if (choosable) {
    const uint32_t lists = column_list_count();
    KOF_Widestring_List *cells = cells_of_column(z_column);
    // A z column that no longer exists or has no cells is forgotten here. cells_of_column was
    // called before this range test, so it has to accept -1 and numbers past the last column.
    // While the pop-up is not choosable the stored column is left as it is.
    if (z_column < 0 || uint32_t(z_column) >= lists || !cells || !cells->length) z_column = -1;
  }
  if (!popup) return;
  rpe_t3d_add(popup, "None", true);
  // The table length is a table index too, and its column part serves as the number of columns.
  const uint32_t columns = HK_table_index_column(table_store->get_HK_minimum_table_length());
  for (uint32_t i = 1; i <= columns; ++i) rpe_t3d_add(popup, std::to_string(i), true);
  // Column 2 is item 3, shown as "3". A column outside the listed ones selects "None", though
  // z_column itself keeps its value.
  popup->HK_select_item_at_index(z_column >= 0 && uint32_t(z_column) < columns ? uint32_t(z_column + 1) : 0);
}

// Renames the items in place instead of rebuilding the list, so item numbers keep their meaning
// for RPE_z_column_action while the pop-up is open.
void RPE_Table3D_Inspector::RPE_update_z_column_titles() {
  HK_Popup_Button_Qualifier *popup = rpe_t3d_popup(z_column_index_popup);
  if (!table_store) {
    rpe_t3d_enable(z_column_index_popup, false);
    return;
  }
  if (!popup) return;
  KOF_Widestring_List *headers = table_store->get_HK_column_titles();
  for (uint32_t i = 0; i < popup->get_HK_item_count(); ++i) {
    HK_Control_Item *item = popup->HK_item_at_index(i);
    if (!item) continue;
    std::string title = "None";
    bool enabled = true;
    if (i > 0) {
      const uint32_t c = i - 1;
      title = std::to_string(i) + " : ";
      // The header list may be shorter than the columns or have gaps; the title then stays at the
      // number and colon, such as "4 : ".
      if (headers && c < headers->length && headers->elements[c]) title += headers->elements[c]->KOF_utf8_value();
      KOF_Widestring_List *cells = cells_of_column(int32_t(c));
      // The comparison depends on the order of the type constants: types numbered above
      // HKE_TABLE_TYPE_DATE cannot serve as z values. Columns without cells are disabled as well.
      enabled = cells && cells->length && type_of_column(int32_t(c)) <= HKE_TABLE_TYPE_DATE;
    }
    if (KOF_Widestring *shown = item->get_HK_title()) shown->KOF_set_from_utf8(title);
    item->set_KOI_is_enabled(enabled ? 1 : 0);
  }
}

void RPE_Table3D_Inspector::RPE_z_column_action(ZQ_Root *sender) {
  const uint32_t item = HKE_shape_popup_index(sender ? sender : z_column_index_popup);
  // Item 3 gives column 2, and both "None" and a missing selection give -1.
  z_column = item == 0xFFFFFFFFu ? -1 : int32_t(item) - 1;
  // The update comes first because it may reset z_column when the chosen column is empty; the
  // enabling below must see the final value.
  RPE_update_z_column_popup();
  HKE_enable_representations();
}

// ---- The 3-D representations ----

bool RPE_Table3D_Inspector::check_3d_units(KOT_Graphic_Master *layer) {
  RP_Perspective_Mapping *mapping = rpe_t3d_mapping(layer);
  if (!mapping) return true;
  // The checks stop at the first unit refused, so the user sees one alert at most. For a surface,
  // x_column and y_column may be -1 when they are passed here.
  return HKE_check_axis_unit_column(rpe_t3d_unit(mapping->get_RP_x_unit()), x_column) &&
         HKE_check_axis_unit_column(rpe_t3d_unit(mapping->get_RP_y_unit()), y_column) &&
         HKE_check_axis_unit_column(rpe_t3d_unit(mapping->get_RP_z_unit()), z_column);
}

void RPE_Table3D_Inspector::bind_3d_arranger(KOT_Graphic_Master *layer, KOT_Graphic_Master *graphic,
                                             KOT_Arranger *arranger, const char *action) {
  // The cast is not checked at run time: the arranger must be a kind of RP_Table3D_Listing, as
  // both makers pass.
  auto *listing = static_cast<RP_Table3D_Listing *>(arranger);
  listing->set_KOT_master(graphic);
  // The three columns are set before the table, since attaching the table uses them. A missing
  // column becomes RP_TABLE3D_NONE, because -1 has no place in the unsigned setters.
  listing->set_RP_x_column(x_column < 0 ? RP_TABLE3D_NONE : uint32_t(x_column));
  listing->set_RP_y_column(y_column < 0 ? RP_TABLE3D_NONE : uint32_t(y_column));
  listing->set_RP_z_column(z_column < 0 ? RP_TABLE3D_NONE : uint32_t(z_column));
  // Attaching puts the listing into each chosen column's arranger list.
  listing->set_HK_listing_table(table_store);
  listing->HK_did_update_data(HK_LISTING_UPDATE_REBIND);
  graphic->source_part->set_KOT_arranger(listing);  // the source part holds the listing
  // Kept in a member because the question below may be answered after this method has returned;
  // finish_3d_representation finds the graphic through it.
  new_arranger = listing;
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  index->HK_register_graphic(graphic);
  listing->HK_arrange();
  HKE_find_previous_arranger();
  // With no previous arranger the question is skipped. If it is put, the method returns here and
  // the named action finishes the work; otherwise it is finished now, with a null answer that
  // stands for absolute values.
  if (previous_arranger && ask(representation_operation_popup, action, "Relative Points?",
                               "Are the x and y values relative to the previous scatter?", "Absolute", "Relative"))
    return;
  finish_3d_representation(nullptr);
}

void RPE_Table3D_Inspector::RPE_make_3d_scatter() {
  KOT_Graphic_Master *layer = rpe_t3d_data_layer(nearest_empty_perspective_graph);
  if (!layer || !table_store || x_column < 0 || y_column < 0 || z_column < 0) return;
  // The units are checked before anything is created, so a refusal leaves the graph untouched.
  if (!check_3d_units(layer)) return;
  KOT_Graphic_Master *scatter = RP_Scatter3D::HK_class_information()->HK_new_graphic_with_parent(layer);
  if (!scatter) return;
  auto *draw = dynamic_cast<RP_Scatter3D_Draw *>(scatter->draw_part);
  if (draw && draw->attributes) {
    // The scatter's own fill and stroke are switched off; the marker made below has a fill
    // instead.
    draw->attributes->set_HK_fill_mode(0);
    draw->attributes->set_HK_stroke_mode(0);
  }
  if (scatter->edit_part) {
    scatter->edit_part->set_KOT_size_state(2);
    scatter->edit_part->set_KOT_is_locked(1);
  }
  // The tags must exist before the marker is handed over, as the draw part is asked for them
  // further down.
  if (auto *edit = dynamic_cast<RP_Scatter3D_Edit *>(scatter->edit_part)) edit->HK_ensure_point_tags();
  // The marker: a filled circle of 5 by 5.
  KOT_Graphic_Master *circle = HK_Circle::HK_class_information()->HK_new_graphic_with_parent(nullptr);
  if (circle) {
    if (circle->edit_part) circle->edit_part->set_KOT_size_state(2);
    auto *circle_draw = dynamic_cast<HK_Graphic_Draw *>(circle->draw_part);
    if (HK_Graphic_Attributes *attributes = circle_draw ? circle_draw->attributes : nullptr) {
      attributes->set_HK_fill_mode(1);
      attributes->set_HK_stroke_mode(0);
      if (KOT_Color_Value *fill = attributes->get_HK_fill_color())
        fill->color = KOT_Color_Record{0, 0.28f, 0.67f, 1.0f, 1.0f, 0, 0, -1};
    }
    circle->source_part->HK_set_frame(KOT_Rectangle{{0, 0}, {5, 5}});
    // The draw part is told to take up the frame just set on the source part.
    if (circle->draw_part) circle->draw_part->HK_pull_source_data();
    if (HK_Point_Tag *tags = draw ? draw->get_HK_point_tags() : nullptr) {
      tags->set_HK_marker_graphic(circle);  // the tags take the circle over
      tags->set_HK_shows_marker(1);
    } else {
      circle->KOF_release();
    }
  }
  auto *listing = static_cast<RP_Scatter3D_Table *>((new RP_Scatter3D_Table)->KOF_init());
  bind_3d_arranger(layer, scatter, listing, "RPE_scatter_question_ended:");
}

void RPE_Table3D_Inspector::RPE_make_3d_surface() {
  KOT_Graphic_Master *layer = rpe_t3d_data_layer(nearest_empty_perspective_graph);
  // Only z is required; x and y may be missing and then reach the listing as RP_TABLE3D_NONE.
  if (!layer || !table_store || z_column < 0) return;
  if (!check_3d_units(layer)) return;
  KOT_Graphic_Master *surface = RP_Point_Map3D::HK_class_information()->HK_new_graphic_with_parent(layer);
  if (!surface) return;
  if (auto *source = dynamic_cast<RP_Point_Map3D_Source *>(surface->source_part)) source->set_RP_data_type(0);
  if (auto *draw = dynamic_cast<RP_Point_Map3D_Draw *>(surface->draw_part)) {
    draw->set_RP_color_mode(2);
    if (HK_Graphic_Attributes *attributes = draw->attributes) {
      attributes->set_HK_fill_mode(1);
      attributes->set_HK_stroke_mode(0);
      float width;
      const uint32_t bits = 0x3DCCCCCDu;  // 0.1 in single precision
      std::memcpy(&width, &bits, sizeof width);
      attributes->set_HK_line_width(width);
      attributes->set_HK_is_stroke_antialiased(0);
      attributes->set_HK_is_fill_antialiased(0);
    }
  }
  // The colour table comes from the fill gradient, as when the surface is
  // read back: left empty, the surface would paint grey levels until then.
  auto *draw = dynamic_cast<RP_Point_Map3D_Draw *>(surface->draw_part);
  auto *edit = dynamic_cast<HK_Polygon_Edit *>(surface->edit_part);
  if (HK_Fill_Gradient *gradient = edit ? edit->get_HK_fill_gradient() : nullptr; gradient && draw) {
    gradient->HK_fill_color_table(draw->get_HK_color_table());
    // The opaque flag is taken from the same gradient as the colours, so the two agree.
    draw->set_HK_is_opaque(gradient->get_HK_is_opaque());
  }
  if (surface->edit_part) {
    surface->edit_part->set_KOT_size_state(2);
    surface->edit_part->set_KOT_is_locked(1);
  }
  auto *listing = static_cast<RP_Surface3D_Table *>((new RP_Surface3D_Table)->KOF_init());
  bind_3d_arranger(layer, surface, listing, "RPE_surface_question_ended:");
}

void RPE_Table3D_Inspector::finish_3d_representation(ZQ_Root *answer) {
  // Code 2 is the answer "Relative". A null answer becomes 0, so no operation is added when the
  // user was not asked.
  const uint32_t code = answer ? answer_code(answer) : 0;
  KOT_Graphic_Master *master = new_arranger ? new_arranger->get_KOT_master() : nullptr;
  if (code == 2 && master && master->source_part) {
    auto *operation = (new RP_Data_Operation3D)->HK_init_with_graphic(master);
    operation->RP_find_neighbours();
    // Only x and y are made relative to the neighbour found above; z is left as the operation's
    // initialiser set it.
    operation->raw_set_RP_x_operation(1);
    operation->raw_set_RP_y_operation(1);
    // The source holds the operation from here on.
    if (auto *scatter = dynamic_cast<RP_Scatter3D_Source *>(master->source_part)) {
      // The source's former operation is released before the new one takes its place; without this
      // it would leak. The map branch does the same, and a source of neither kind leaves the new
      // operation to be released here.
      if (ZQ_Root *old = scatter->get_HK_data_operation()) old->KOF_release();
      scatter->set_HK_data_operation(operation);
    } else if (auto *map = dynamic_cast<RP_Point_Map3D_Source *>(master->source_part)) {
      if (ZQ_Root *old = map->get_HK_data_operation()) old->KOF_release();
      map->set_HK_data_operation(operation);
    } else {
      operation->KOF_release();
    }
  }
  if (!table_store) return;
  // The change is bracketed by a start and an end of the same access kind. The new arranger is
  // marked as needing arrangement inside the bracket, before the end call closes the edit.
  table_store->HK_start_access(HK_TABLE_ACCESS_EDIT);
  table_store->set_HK_table_operation(HK_TABLE_OPERATION_RENAME);
  table_store->HK_start_column_edit_at_index(uint32_t(answer ? z_column : y_column));
  if (new_arranger) new_arranger->set_KOT_needs_arranging(1);
  table_store->HK_end_access(HK_TABLE_ACCESS_EDIT);
  HKE_finish_representation();
}

// Both names are also given as text to bind_3d_arranger by the makers; if a method is renamed, its
// text must follow, or the answer does not arrive.
void RPE_Table3D_Inspector::RPE_scatter_question_ended(ZQ_Root *answer) { finish_3d_representation(answer); }
void RPE_Table3D_Inspector::RPE_surface_question_ended(ZQ_Root *answer) { finish_3d_representation(answer); }

extern "C" void RPE_table3d_inspector_class_setup(int32_t mode) {
  // The mode is tested first, so a call with another mode does not use up the flag. exchange
  // returns the former value, which lets exactly one caller through even if several threads arrive
  // together.
  if (mode != 1 || rpe_t3d_class_ready.exchange(true)) return;
  RPE_Table3D_Inspector::get_KOT_class_editor_information();
}
