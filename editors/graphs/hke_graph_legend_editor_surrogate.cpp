/*
 * Shows a scratch legend built from one data layer of a graph and lets the descriptions of that
 * layer's graphics be edited in a table. Attaching a graph picks the layer and hands its graphic
 * array to the descriptions table, while HKE_update_controls installs the legend that the actions
 * later find through the preview group. The type, order and layer controls touch that preview
 * alone and end in HKE_refresh_legend_preview, which rebuilds the entries. Table edits take the
 * other path: they are bracketed by a begin and an end of change on the host editor, with the
 * preview rebuilt before the change closes.
 */
#include "editors/graphs/hke_graph_legend_editor_surrogate.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"

#include "editors/data/hke_text_tables.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_graphic_editor.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/framework/hke_table_sources.h"
#include "editors/graphs/hke_graph_surrogate_support.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/graphs/hk_graph.h"
#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/public/zqpublic_data_table.h"
#include "engine/public/zqpublic_graphic.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "engine/tables/listings/hk_legend.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <atomic>
#include <string>

ZQ_DEFINE_CLASS(HKE_Graph_Legend_Editor_Surrogate, HKE_Editor_Surrogate, {}, {})

namespace {

std::atomic<bool> hke_graph_legend_class_ready{false};

// Interaction mode of a palette layer.
constexpr uint32_t k_hke_legend_palette_mode = 2;
// Selection kinds of the descriptions table.
constexpr uint32_t k_hke_legend_table_selection_kinds = 3;
// Valid legend types are 0 to 2, in the order of the type pop-up's items; a value outside that
// range is replaced by 0 both when the pop-up is set and when it is read.
constexpr uint32_t k_hke_legend_type_count = 3;
// A description's step holds the whole graph: the descriptions belong to
// the graphics of its data layers, which a step of its outer layers
// leaves out.
constexpr int32_t k_hke_legend_description_history = static_cast<int32_t>(HK_HISTORY_GRAPHIC);

// An outlet may be the graphic itself or the public object that wraps it, so both forms are tried.
// A null outlet fails both casts and gives null.
KOT_Graphic_Master *hke_legend_graphic_of(ZQ_Root *outlet) {
  if (auto *master = dynamic_cast<KOT_Graphic_Master *>(outlet)) return master;
  auto *shown = dynamic_cast<ZQPUBLIC_Graphic *>(outlet);
  return shown ? shown->get_KOT_graphic_master() : nullptr;
}

HK_Graphic_List *hke_legend_list_of(KOT_Graphic_Master *layer) {
  return layer ? HK_graphic_list_of(layer->draw_part) : nullptr;
}

}  // namespace

HKE_Graph_Legend_Editor_Surrogate *HKE_Graph_Legend_Editor_Surrogate::HKE_init_with_editor_index(HKE_Editor *host,
                                                                                               uint32_t index) {
  HKE_Editor_Surrogate::HKE_init_with_editor_index(host, index);
  // The table is made once: initialising the same object again keeps the table it already owns.
  if (!descriptions) {
    descriptions = static_cast<HKE_Descriptions_Table *>((new HKE_Descriptions_Table)->KOF_init());
    descriptions->set_HKE_editor(this);
    // Its edits come back through the prepare and commit of a change.
    descriptions->set_HKE_edit_mode(HKE_TABLE_EDIT_PANEL);
  }
  return this;
}

HKE_Graph_Legend_Editor_Surrogate::~HKE_Graph_Legend_Editor_Surrogate() {
  // The pages' tables let go of the data released here (the pages go after).
  if (control_registry) control_registry->HKE_release_table_data();
  // The table points back at this object without owning it. The pointer is cleared before the
  // release, so a table kept alive by another holder doesn't call into a destroyed editor.
  if (descriptions) descriptions->set_HKE_editor(nullptr);
  ZQ_RELEASE(descriptions);
}

void HKE_Graph_Legend_Editor_Surrogate::HKE_bind_controls() {
  HKE_Editor_Surrogate::HKE_bind_controls();
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  if (!registry) return;
  // The number beside each name is its length in characters without the terminator, so
  // "legend_group" goes with 12. A renamed control needs its number changed too.
  registry->KOI_register_component_length_outlet_action("legend_group", 12, &legend_group, nullptr);
  registry->KOI_register_component_length_outlet_action("legend_type_pub", 15, &legend_type_popup,
                                                        KOF_selector_from_name("HKE_legend_type_changed:"));
  registry->KOI_register_component_length_outlet_action("does_reverse_entries_button", 27, &reverse_entries_button,
                                                        KOF_selector_from_name("HKE_reverse_entries_changed:"));
  registry->KOI_register_component_length_outlet_action("layer_pub", 9, &layer_popup,
                                                        KOF_selector_from_name("HKE_layer_changed:"));
  registry->KOI_register_component_length_outlet_action("legend_table", 12, &legend_table, nullptr);
  // No field keeps these components. HKE_bind_table_controls asks the registry by name for the
  // vertical slider, the vertical stepper and the edit menu when it wires the table.
  for (const char *name : {"legend_table_vertical_slider", "legend_table_vertical_text_field",
                           "legend_table_vertical_stepper", "legend_table_horizontal_slider",
                           "legend_table_horizontal_text_field", "legend_table_horizontal_stepper",
                           "legend_table_edit_menu_pub"})
    registry->KOI_register_component_length_outlet_action(name, static_cast<uint32_t>(std::char_traits<char>::length(name)),
                                                          nullptr, nullptr);
}

void HKE_Graph_Legend_Editor_Surrogate::HKE_bind_table_controls() {
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  auto *table = registry ? dynamic_cast<ZQPUBLIC_DataTable *>(registry->KOI_component_named(KOF_C_String{"legend_table", 12}))
                         : nullptr;
  // Without a registry, or when the component isn't a data table, nothing is wired. The slider,
  // stepper and menu below are each optional, and the table still gets its data when one of them
  // is absent.
  if (!table) return;
  if (ZQ_Root *slider = registry->KOI_component_named(KOF_C_String{"legend_table_vertical_slider", 28}))
    table->set_HK_row_offset_slider(slider);
  if (ZQ_Root *stepper = registry->KOI_component_named(KOF_C_String{"legend_table_vertical_stepper", 29}))
    table->set_HK_row_offset_stepper(stepper);
  if (ZQ_Root *menu = registry->KOI_component_named(KOF_C_String{"legend_table_edit_menu_pub", 26}))
    table->set_HK_edit_menu(menu);
  table->set_HK_table_data(descriptions);
  // Bound without an action, the template left the table inert to the
  // mouse; its cells are where the descriptions are edited.
  table->setDoesProcessHit(1);
  if (auto *behaviour = dynamic_cast<HK_Table_Event_Qualifier *>(table->get_HK_control_behavior()))
    behaviour->set_HK_selection_kinds(k_hke_legend_table_selection_kinds);
}

KOT_Graphic_Master *HKE_Graph_Legend_Editor_Surrogate::get_HKE_preview_group() const {
  return hke_legend_graphic_of(legend_group);
}

// The legend is not kept in a field: it is whatever arranger sits in the group's source part. The
// answer is therefore null until HKE_update_controls has installed one, and also when the arranger
// there is of another class.
HK_Legend *HKE_Graph_Legend_Editor_Surrogate::get_HKE_preview_legend() const {
  KOT_Graphic_Master *group = get_HKE_preview_group();
  return group && group->source_part ? dynamic_cast<HK_Legend *>(group->source_part->get_KOT_arranger()) : nullptr;
}

void HKE_Graph_Legend_Editor_Surrogate::HKE_update_controls() {
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  // The group must exist and lie in the tab host for the table to be wired. Without a tab host
  // in_host is false, so the table is left alone, yet the preview below is still installed.
  const bool in_host = host && legend_group && host->HKE_is_control_in_host(legend_group);
  if (in_host) HKE_bind_table_controls();
  HKE_Editor_Surrogate::HKE_update_controls();
  KOT_Graphic_Master *group = get_HKE_preview_group();
  // A preview group of the inspector's own layout (a test's group without
  // a tab host counts as such).
  if (group && group->source_part && (in_host || !host)) {
    // Each run builds a new legend, so a type or order chosen in the earlier preview is not
    // carried over.
    auto *legend = static_cast<HK_Legend *>((new HK_Legend)->KOF_init());
    legend->set_KOT_master(group);
    legend->HK_will_update_data();
    legend->set_HK_lists_every_graphic(1);
    // The entries stand in two columns two points apart.
    HK_layout_legend_columns(group->source_part, 2);
    // The old arranger is fetched before the swap and released only after it, so the source part
    // never points at an arranger that has just been released.
    KOT_Arranger *previous = group->source_part->get_KOT_arranger();
    group->source_part->set_KOT_arranger(legend);  // the source owns it now
    if (previous) previous->KOF_release();
    if (KOT_Graphic_Master *owner = group->get_KOT_owner_graphic())
      if (auto *layer_edit = dynamic_cast<HK_Layer_Edit *>(owner->get_KOT_edit_part()))
        layer_edit->set_HK_interaction_mode(k_hke_legend_palette_mode);
  }
  if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(layer_popup)) {
    popup->set_HK_popup_option(0);
    // As the pop-up's delegate, this object is told when the menu opens and can then enable or
    // disable the two layer items.
    popup->set_HK_delegate(this);
  }
}

void HKE_Graph_Legend_Editor_Surrogate::HKE_attach_graph_editor(ZQ_Root *graph_graphic, HKE_Editor *host) {
  set_HKE_host_editor(host);
  // A host that is not a graphic editor leaves graph_editor null; the begin and end of a table
  // change then skip the host, though the preview is still refreshed.
  graph_editor = dynamic_cast<HKE_Graphic_Editor *>(host);
  graph = dynamic_cast<KOT_Graphic_Master *>(graph_graphic);
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(layer_popup);
  // Only a selected index of 1 picks the background layer. Any other index, or no pop-up at all,
  // picks the foreground layer.
  data_layer = layer_for_item(popup && popup->get_HK_selected_index() == 1 ? 1 : 0);
  edited_list = hke_legend_list_of(data_layer);
  // Without a layer or a graphic list the table is given null, which replaces the graphics of an
  // earlier attach.
  if (descriptions) descriptions->set_HKE_described_graphics(edited_list ? edited_list->get_HK_graphic_array() : nullptr);
}

void HKE_Graph_Legend_Editor_Surrogate::set_HKE_edited_list(HK_Graphic_List *list) { edited_list = list; }

// Maps the layer pop-up's items to layers: 1 is the data background and anything else the data
// foreground. The answer is null when the attached graphic is not an HK_Graph, or nothing is
// attached.
KOT_Graphic_Master *HKE_Graph_Legend_Editor_Surrogate::layer_for_item(uint32_t item) const {
  auto *plotted = dynamic_cast<HK_Graph *>(graph);
  if (!plotted) return nullptr;
  return item == 1 ? plotted->get_HK_data_background_layer() : plotted->get_HK_data_foreground_layer();
}

// A missing layer or list counts as 0 graphics, so callers treat it just like an empty layer.
uint32_t HKE_Graph_Legend_Editor_Surrogate::layer_graphic_count(uint32_t item) const {
  HK_Graphic_List *list = hke_legend_list_of(layer_for_item(item));
  return list ? list->get_HK_graphic_count() : 0;
}

void HKE_Graph_Legend_Editor_Surrogate::KOT_update_controls() {
  HKE_refresh_legend_preview();
  HK_Legend *legend = get_HKE_preview_legend();
  if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(legend_type_popup)) {
    const uint32_t type = legend ? legend->get_HK_legend_type() : 0;
    // The type is checked against the item count before it is used as an index; with no legend the
    // first item is selected.
    popup->HK_select_item_at_index(type < k_hke_legend_type_count ? type : 0);
  }
  if (HK_Button_Behavior *button = HKE_graph_button(reverse_entries_button))
    button->HK_update_state(legend && legend->get_HK_reverses_entries() ? 1 : 0);
  if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(layer_popup)) {
    // The foreground layer wins whenever it has graphics. With 3 in front and 2 behind, item 0 is
    // selected; with 0 and 2, item 1 is; with 0 and 0, the pop-up is disabled and its selection
    // stays as it was.
    if (layer_graphic_count(0) > 0) {
      popup->HK_select_item_at_index(0);
      popup->set_HK_control_enabled(1);
    } else if (layer_graphic_count(1) > 0) {
      popup->HK_select_item_at_index(1);
      popup->set_HK_control_enabled(1);
    } else {
      popup->set_HK_control_enabled(0);
    }
  }
  if (auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(legend_table)) {
    table->HK_update_table();
    table->HK_display_table();
  }
}

void HKE_Graph_Legend_Editor_Surrogate::KOT_detach_from_graphic() {
  // The open cell edit is ended before the base class detaches, while this object is still in its
  // attached state.
  if (auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(legend_table)) table->HK_end_cell_editing();
  HKE_Editor_Surrogate::KOT_detach_from_graphic();
}

void HKE_Graph_Legend_Editor_Surrogate::KOT_release_edit_part() {
  // Same order as in the detach: the cell edit ends before the base class releases the edit part.
  if (auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(legend_table)) table->HK_end_cell_editing();
  HKE_Editor_Surrogate::KOT_release_edit_part();
}

void HKE_Graph_Legend_Editor_Surrogate::HKE_refresh_legend_preview() {
  KOT_Graphic_Master *group = get_HKE_preview_group();
  HK_Legend *legend = get_HKE_preview_legend();
  if (!group || !legend) return;
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(layer_popup);
  KOT_Graphic_Master *layer = layer_for_item(popup && popup->get_HK_selected_index() == 1 ? 1 : 0);
  // The rectangle is copied before the entries change, so the legend is placed in the space the
  // group had beforehand, whatever the rebuild does to its bounds.
  const KOT_Rectangle place = group->bounds_part ? group->bounds_part->bounds.reference : KOT_Rectangle{};
  // The begin and end calls run even when there is no layer, so the rebuild still completes, with
  // no entries made in between. Layout and placement follow the end because they work on the
  // finished set of entries.
  legend->HK_begin_legend_entries();
  if (layer) legend->HK_make_legend_entries_for(layer);
  legend->HK_end_legend_entries();
  legend->HK_layout_legend_entries();
  legend->HK_place_legend_in_rect(place);
  // The drawing part pulls from the source last, once the entries are made, laid out and placed.
  if (group->draw_part) group->draw_part->HK_pull_source_data();
}

void HKE_Graph_Legend_Editor_Surrogate::HKE_legend_type_changed(ZQ_Root *sender) {
  HK_Legend *legend = get_HKE_preview_legend();
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender);
  if (!legend || !popup) return;
  const uint32_t item = popup->get_HK_selected_index();
  // An index past the known types becomes type 0: item 2 stays 2, while item 3 gives 0.
  legend->set_HK_legend_type(item < k_hke_legend_type_count ? item : 0);
  HKE_refresh_legend_preview();
}

void HKE_Graph_Legend_Editor_Surrogate::HKE_reverse_entries_changed(ZQ_Root *sender) {
  HK_Legend *legend = get_HKE_preview_legend();
  if (!legend) return;
  // The new state is read from the sender, not from the stored outlet; a sender without a button
  // behaviour reads as 0.
  legend->set_HK_reverses_entries(HKE_graph_button_state(sender));
  HKE_refresh_legend_preview();
}

void HKE_Graph_Legend_Editor_Surrogate::HKE_layer_changed(ZQ_Root *sender) {
  (void)sender;
  // The sender isn't needed, since the refresh reads the chosen layer from layer_popup itself.
  HKE_refresh_legend_preview();
}

void HKE_Graph_Legend_Editor_Surrogate::HKE_begin_table_source_change() {
  if (!graph_editor) return;
  // A description typed into the table is one step of the book's history.
  HKE_graph_compose_title(graph_editor->get_HKE_history_label(), nullptr, "Legend Description");
  // The label and history type are both set before HKE_begin_change, so they are in place when the
  // change opens.
  graph_editor->set_HKE_history_type(k_hke_legend_description_history);
  graph_editor->HKE_begin_change();
}

// Pairs with HKE_begin_table_source_change. Both test the same graph_editor pointer, so it must
// not change between the two calls or the host's begin and end fall out of balance.
void HKE_Graph_Legend_Editor_Surrogate::HKE_end_table_source_change() {
  HKE_refresh_legend_preview();
  if (graph_editor) graph_editor->HKE_end_change();
}

void HKE_Graph_Legend_Editor_Surrogate::HKE_prepare_change() { HKE_begin_table_source_change(); }

void HKE_Graph_Legend_Editor_Surrogate::HKE_commit_change() { HKE_end_table_source_change(); }

// Both layer items are shown whatever flag comes in; an empty layer is marked by disabling its
// item when the menu opens, not by hiding it.
uint8_t HKE_Graph_Legend_Editor_Surrogate::HK_control_will_show_item_index_flag(ZQ_Root *, ZQ_Root *, uint32_t,
                                                                               uint8_t) {
  return 1;
}

void HKE_Graph_Legend_Editor_Surrogate::HK_control_did_highlight_item(ZQ_Root *, ZQ_Root *) {}

void HKE_Graph_Legend_Editor_Surrogate::HK_control_did_begin_panel(ZQ_Root *sender) {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender);
  // Menus other than the layer pop-up are ignored.
  if (!popup || !HKE_graph_is_sender(sender, layer_popup)) return;
  // The counts are taken each time the menu opens, so graphics added or removed since the last
  // time are reflected.
  for (uint32_t item = 0; item < 2; ++item)
    if (HK_Control_Item *entry = popup->HK_item_at_index(item)) entry->set_HK_qualifier_enabled(layer_graphic_count(item) > 0 ? 1 : 0);
}

void HKE_Graph_Legend_Editor_Surrogate::HK_control_did_end_panel(ZQ_Root *) {}

extern "C" void HKE_graph_legend_editor_surrogate_class_setup(int32_t mode) {
  if (mode == 1) hke_graph_legend_class_ready = true;
}
