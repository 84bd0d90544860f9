/*
 * Adds a choice of x and y axis to the graphics tab and the titles and labels tab of a graph
 * inspector, on top of their single-coordinate bases. Each tab keeps its own x and y axis index,
 * which two pop-ups show and change. The indices are validated against the graph's axis lists,
 * then used to attach the embedded sub-inspectors to the chosen axes; the y index also picks the
 * coordinate mapping handed along with them. A pop-up's action stores the new index, attaches the
 * sub-inspector of that axis again and refreshes its controls. The file-local helpers treat a
 * missing graph, list or entry as nil, so both tabs can share them.
 */
#include "editors/graphs/hke_multiple_graph_tab_editors.h"

#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_editor_surrogate.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/graphs/hke_axis_grid_editor_surrogates.h"
#include "editors/graphs/hke_axis_main_editor_surrogate.h"
#include "editors/graphs/hke_axis_title_editor_surrogate.h"
#include "editors/graphs/hke_graph_auto_scaler_editors.h"
#include "editors/graphs/hke_graph_surrogate_support.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <atomic>
#include <cstring>
#include <vector>

ZQ_DEFINE_CLASS(HKE_Multiple_Coordinate_Graph_Graphic_Editor, HKE_Single_Coordinate_Graph_Graphic_Editor, {}, {})
ZQ_DEFINE_CLASS(HKE_Multiple_Coordinate_Graph_Label_Editor, HKE_Single_Coordinate_Graph_Label_Editor, {}, {})

namespace {

std::atomic<bool> hke_mgtab_class_ready{false};

// The variant stored in the edit part for item 1 of the subtype menu. Item numbers and variants
// differ, so convert with the two functions below instead of storing an item number.
constexpr uint32_t k_hke_mgtab_second_variant = 2;

using HKE_MCGG = HKE_Multiple_Coordinate_Graph_Graphic_Editor;
using HKE_MCGL = HKE_Multiple_Coordinate_Graph_Label_Editor;

// The registration names of both tabs: the names of the single-coordinate tab followed by the two
// axis pop-ups. The loops stop at the nil that ends each base list without copying it, so the nil
// has to be pushed last, after the added names. Only the pointers are stored, so the base names
// must stay alive as long as these lists.
struct HKE_Mgtab_Name_Lists {
  std::vector<const char *> graphic, label;
  HKE_Mgtab_Name_Lists() {
    for (const char *const *name = HKE_graph_graphic_tab_registration_names(); *name; ++name) graphic.push_back(*name);
    for (const char *const *name = HKE_graph_label_tab_registration_names(); *name; ++name) label.push_back(*name);
    for (auto *list : {&graphic, &label}) {
      list->push_back("x_axis_index_pub");
      list->push_back("y_axis_index_pub");
      list->push_back(nullptr);
    }
  }
};
// Built on the first call and never deleted, so the arrays handed out by the two public functions
// below stay valid until the program ends. The vectors must not grow afterwards, since that could
// move the arrays.
const HKE_Mgtab_Name_Lists &hke_mgtab_names() {
  static const HKE_Mgtab_Name_Lists *lists = new HKE_Mgtab_Name_Lists;
  return *lists;
}

// Gives nil both for no object and for an object of another class, so callers need just one test
// before they use the graph.
HK_Multiple_Coordinate_Graph *hke_mgtab_graph(ZQ_Root *object) {
  return dynamic_cast<HK_Multiple_Coordinate_Graph *>(object);
}

// The axis at a position, or nil when there is no list or the index is past its end. With two
// axes, index 1 gives the second and index 2 gives nil.
ZQ_Root *hke_mgtab_entry(KOF_Object_Array *list, uint32_t index) {
  return list && index < list->length ? list->elements[index] : nullptr;
}

// The coordinate of the y position: the subcoordinate there, nil beyond
// the list.
ZQ_Root *hke_mgtab_coordinate(HK_Multiple_Coordinate_Graph *graph, uint32_t y_index) {
  HK_Graph_Template *graph_template = graph ? graph->get_HK_graph_template() : nullptr;
  return graph_template ? graph_template->HK_subcoordinate_at(y_index) : nullptr;
}

// Enables the items that have an axis behind them and disables the others. The menu itself sets
// the number of rounds: the loop ends at the first index without an item. With 16 items and 3
// axes, items 0 to 2 are enabled and 3 to 15 disabled; with a nil list every item is disabled. An
// empty position therefore can't be picked here, and no axis is created for it.
void hke_mgtab_update_popup(ZQ_Root *outlet, KOF_Object_Array *axes, uint32_t selected) {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(outlet);
  if (!popup) return;
  for (uint32_t item = 0;; ++item) {
    HK_Control_Item *entry = popup->HK_item_at_index(item);
    if (!entry) break;
    entry->set_HK_qualifier_enabled(hke_mgtab_entry(axes, item) ? 1 : 0);
  }
  // The index is passed on as it stands, so callers bring one that was validated or read from the
  // pop-up.
  popup->HK_select_item_at_index(selected);
}

// Ties both pop-ups to their outlets and actions for either tab. The actions are looked up by
// name, so the two strings must keep matching the methods HKE_x_axis_index_changed and
// HKE_y_axis_index_changed of both editors, and the component names must match those added to the
// registration lists above.
void hke_mgtab_register(HKE_Editor_Control_Registry *registry, ZQ_Root **x_outlet, ZQ_Root **y_outlet) {
  if (!registry) return;
  registry->KOI_register_component_length_outlet_action("x_axis_index_pub", 16, x_outlet,
                                                        KOF_selector_from_name("HKE_x_axis_index_changed:"));
  registry->KOI_register_component_length_outlet_action("y_axis_index_pub", 16, y_outlet,
                                                        KOF_selector_from_name("HKE_y_axis_index_changed:"));
}

void hke_mgtab_clear_options(HKE_Inspector_Tab_Host *host, ZQ_Root *x_outlet, ZQ_Root *y_outlet) {
  // The y pop-up stands for both: if it isn't in the host, neither pop-up is touched.
  if (!host || !y_outlet || !host->HKE_is_control_in_host(y_outlet)) return;
  for (ZQ_Root *outlet : {x_outlet, y_outlet})
    if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(outlet)) popup->set_HK_popup_option(0);
}

}  // namespace

// Menu item 1 means variant 2 and every other item variant 0. The reverse below sends variant 2 to
// item 1 and every other variant to item 0, so items 0 and 1 survive a round trip, while a variant
// of 1 would show as item 0.
uint32_t HKE_multiple_graph_variant_of_subtype_item(uint32_t item) { return item == 1 ? k_hke_mgtab_second_variant : 0; }
uint32_t HKE_multiple_graph_subtype_item_of_variant(uint32_t variant) {
  return variant == k_hke_mgtab_second_variant ? 1 : 0;
}

const char *const *HKE_multiple_graph_graphic_tab_registration_names() { return hke_mgtab_names().graphic.data(); }
const char *const *HKE_multiple_graph_label_tab_registration_names() { return hke_mgtab_names().label.data(); }

// ---- Graphics tab ----

HKE_MCGG *HKE_MCGG::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  hke_mgtab_class_ready = true;
  HKE_Single_Coordinate_Graph_Graphic_Editor::KOT_init_with_user_facility_index(facility, index);
  // All four start at the first position. As the grid indices are 0 too, the axis at position 0 is
  // the one that compares equal to the grid axis, which sets the grid axis flag of the axis
  // sub-inspectors.
  x_axis_index = y_axis_index = x_grid_axis_index = y_grid_axis_index = 0;
  return this;
}

ZQ_Class *HKE_MCGG::get_KOT_edited_class() { return HK_Multiple_Coordinate_Graph::KOF_class_record(); }

KOF_String *HKE_MCGG::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKA_Multiple_Coordinate_Graph_Graphic_Overview");
  return name;
}

void HKE_MCGG::HKE_bind_controls() {
  HKE_Single_Coordinate_Graph_Graphic_Editor::HKE_bind_controls();
  hke_mgtab_register(control_registry, &x_axis_index_pub, &y_axis_index_pub);
}

const char *HKE_MCGG::HKE_tab_layout_name() { return "HKAE_Multiple_Coordinate_Graph_Graphic_Editor"; }

void HKE_MCGG::HKE_update_controls() {
  HKE_Single_Coordinate_Graph_Graphic_Editor::HKE_update_controls();
  hke_mgtab_clear_options(tab_host, x_axis_index_pub, y_axis_index_pub);
}

void HKE_MCGG::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Single_Coordinate_Graph_Graphic_Editor::KOT_attach_to_graphic(object);
  // The indices may come from the graph edited before, which could have had more axes. The check
  // reads the edited object, so it follows the base's attach.
  HKE_validate_axis_indices();
}

// Checks each index against its own list, as the numbers of x and y axes are independent. Without
// a graph the lists are passed as nil.
void HKE_MCGG::HKE_validate_axis_indices() {
  HK_Multiple_Coordinate_Graph *graph = hke_mgtab_graph(get_KOT_edited_object());
  x_axis_index = HKE_validated_axis_index(graph ? graph->get_HK_x_axes() : nullptr, x_axis_index);
  y_axis_index = HKE_validated_axis_index(graph ? graph->get_HK_y_axes() : nullptr, y_axis_index);
}

// Hands each sub-inspector its axis or grid from the graph. A surrogate that is nil or of another
// class fails its cast and is skipped, and an index without an axis passes nil as the axis.
void HKE_MCGG::HKE_attach_surrogates() {
  HK_Multiple_Coordinate_Graph *graph = hke_mgtab_graph(get_KOT_edited_object());
  if (!graph) return;
  // One coordinate serves all four sub-inspectors, the x ones included: mappings belong to y
  // positions, so the x index plays no part in choosing it.
  ZQ_Root *coordinate = hke_mgtab_coordinate(graph, y_axis_index);
  if (auto *axis = dynamic_cast<HKE_Axis_Main_Editor_Surrogate *>(x_axis_surrogate))
    axis->HKE_attach_axis_grid_coordinate_editor(hke_mgtab_entry(graph->get_HK_x_axes(), x_axis_index),
                                                 graph->get_HK_x_grid(), coordinate, this);
  if (auto *axis = dynamic_cast<HKE_Axis_Main_Editor_Surrogate *>(y_axis_surrogate)) {
    // The flag is set before the attach, as in the pop-up actions below. With y_axis_index 2 and
    // y_grid_axis_index 0 it is false.
    axis->set_HKE_is_grid_axis(y_axis_index == y_grid_axis_index);
    axis->HKE_attach_axis_grid_coordinate_editor(hke_mgtab_entry(graph->get_HK_y_axes(), y_axis_index),
                                                 graph->get_HK_y_grid(), coordinate, this);
  }
  if (auto *grid = dynamic_cast<HKE_Axis_Grid_Editor_Surrogate *>(x_grid_surrogate))
    grid->HKE_attach_grid_coordinate_editor(graph->get_HK_x_grid(), coordinate, this);
  if (auto *grid = dynamic_cast<HKE_Axis_Grid_Editor_Surrogate *>(y_grid_surrogate))
    grid->HKE_attach_grid_coordinate_editor(graph->get_HK_y_grid(), coordinate, this);
}

// The pop-ups are filled after the base has shown the tab, so that their enabled items and
// selection follow the current graph and indices.
void HKE_MCGG::HKE_show_main_template_tab() {
  HKE_Single_Coordinate_Graph_Graphic_Editor::HKE_show_main_template_tab();
  HKE_update_x_axis_index_popup();
  HKE_update_y_axis_index_popup();
}

void HKE_MCGG::HKE_update_x_axis_index_popup() {
  HK_Multiple_Coordinate_Graph *graph = hke_mgtab_graph(get_KOT_edited_object());
  hke_mgtab_update_popup(x_axis_index_pub, graph ? graph->get_HK_x_axes() : nullptr, x_axis_index);
}

void HKE_MCGG::HKE_update_y_axis_index_popup() {
  HK_Multiple_Coordinate_Graph *graph = hke_mgtab_graph(get_KOT_edited_object());
  hke_mgtab_update_popup(y_axis_index_pub, graph ? graph->get_HK_y_axes() : nullptr, y_axis_index);
}

// Changes which axis is edited, not the graph, so no history entry or change bracket is needed. A
// nil sender falls back to the tab's own pop-up. Just the x axis sub-inspector is attached again,
// because the coordinate depends on the y index, which stays as it was.
void HKE_MCGG::HKE_x_axis_index_changed(ZQ_Root *sender) {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender ? sender : x_axis_index_pub);
  HK_Multiple_Coordinate_Graph *graph = hke_mgtab_graph(get_KOT_edited_object());
  if (!popup || !graph) return;
  x_axis_index = popup->get_HK_selected_index();
  if (auto *axis = dynamic_cast<HKE_Axis_Main_Editor_Surrogate *>(x_axis_surrogate)) {
    axis->set_HKE_is_grid_axis(x_axis_index == x_grid_axis_index);
    axis->HKE_attach_axis_grid_coordinate_editor(hke_mgtab_entry(graph->get_HK_x_axes(), x_axis_index),
                                                 graph->get_HK_x_grid(), hke_mgtab_coordinate(graph, y_axis_index),
                                                 this);
    // Attaching comes first, so that the refreshed controls show the newly chosen axis.
    axis->KOT_update_controls();
  }
}

void HKE_MCGG::HKE_y_axis_index_changed(ZQ_Root *sender) {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender ? sender : y_axis_index_pub);
  HK_Multiple_Coordinate_Graph *graph = hke_mgtab_graph(get_KOT_edited_object());
  if (!popup || !graph) return;
  // This index selects two things at once: item 2 leads to the y axis at position 2 and to the
  // subcoordinate at position 2. It must be stored before either is looked up below.
  y_axis_index = popup->get_HK_selected_index();
  if (auto *axis = dynamic_cast<HKE_Axis_Main_Editor_Surrogate *>(y_axis_surrogate)) {
    axis->set_HKE_is_grid_axis(y_axis_index == y_grid_axis_index);
    axis->HKE_attach_axis_grid_coordinate_editor(hke_mgtab_entry(graph->get_HK_y_axes(), y_axis_index),
                                                 graph->get_HK_y_grid(), hke_mgtab_coordinate(graph, y_axis_index),
                                                 this);
    axis->KOT_update_controls();
  }
}

void HKE_MCGG::HKE_refresh_subtype_menu() {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(subtype_popup);
  // The order has to agree with the item and variant conversions above: item 0 is variant 0, item
  // 1 is variant 2. A new variant needs a change in both places and in the count passed below.
  static const uint32_t variants[] = {0, k_hke_mgtab_second_variant};
  HKE_fill_subtype_items(subtype_popup, edit_part, variants, 2);
  if (popup && edit_part) popup->HK_select_item_at_index(HKE_multiple_graph_subtype_item_of_variant(edit_part->get_KOT_editor_variant()));
}

// Stores the variant of the chosen item in the edit part. Unlike the axis pop-ups this alters the
// document, so the step is named for the history first and the assignment stands between begin and
// end of the change.
void HKE_MCGG::HKE_subtype_chosen(ZQ_Root *sender) {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender ? sender : subtype_popup);
  if (!popup || !edit_part) return;
  const uint32_t variant = HKE_multiple_graph_variant_of_subtype_item(popup->get_HK_selected_index());
  set_history(history_type, "Subtype");
  HKE_begin_change();
  edit_part->set_KOT_editor_variant(variant);
  HKE_end_change();
  // Comes last, once the new variant is stored and the change is closed, so the part is shown with
  // the variant just chosen.
  edit_part->KOT_show_in_inspector(owner);
}

// ---- Titles & Labels tab ----

HKE_MCGL *HKE_MCGL::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  hke_mgtab_class_ready = true;
  HKE_Single_Coordinate_Graph_Label_Editor::KOT_init_with_user_facility_index(facility, index);
  // This tab has no grid sub-inspectors, so only the two axis indices are reset.
  x_axis_index = y_axis_index = 0;
  return this;
}

ZQ_Class *HKE_MCGL::get_KOT_edited_class() { return HK_Multiple_Coordinate_Graph::KOF_class_record(); }

KOF_String *HKE_MCGL::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKA_Multiple_Coordinate_Graph_Label_Overview");
  return name;
}

void HKE_MCGL::HKE_bind_controls() {
  HKE_Single_Coordinate_Graph_Label_Editor::HKE_bind_controls();
  hke_mgtab_register(control_registry, &x_axis_index_pub, &y_axis_index_pub);
}

const char *HKE_MCGL::HKE_tab_layout_name() { return "HKAE_Multiple_Coordinate_Graph_Label_Editor"; }

void HKE_MCGL::HKE_update_controls() {
  HKE_Single_Coordinate_Graph_Label_Editor::HKE_update_controls();
  hke_mgtab_clear_options(tab_host, x_axis_index_pub, y_axis_index_pub);
}

void HKE_MCGL::HKE_validate_axis_indices() {
  HK_Multiple_Coordinate_Graph *graph = hke_mgtab_graph(get_KOT_edited_object());
  x_axis_index = HKE_validated_axis_index(graph ? graph->get_HK_x_axes() : nullptr, x_axis_index);
  y_axis_index = HKE_validated_axis_index(graph ? graph->get_HK_y_axes() : nullptr, y_axis_index);
}

// Attaches the x and y title sub-inspectors to the chosen axes. Both get the coordinate of the y
// position, as on the graphics tab.
void HKE_MCGL::HKE_attach_title_surrogates() {
  // Validated here on each attach, before the indices are used for the coordinate and the axes;
  // moving it down would look these up with indices left from an earlier graph.
  HKE_validate_axis_indices();
  HK_Multiple_Coordinate_Graph *graph = hke_mgtab_graph(get_KOT_edited_object());
  if (!graph) return;
  ZQ_Root *coordinate = hke_mgtab_coordinate(graph, y_axis_index);
  if (auto *x = dynamic_cast<HKE_Axis_Title_Editor_Surrogate *>(x_title_surrogate))
    x->HKE_attach_axis_coordinate_editor(hke_mgtab_entry(graph->get_HK_x_axes(), x_axis_index), coordinate, this);
  if (auto *y = dynamic_cast<HKE_Axis_Title_Editor_Surrogate *>(y_title_surrogate))
    y->HKE_attach_axis_coordinate_editor(hke_mgtab_entry(graph->get_HK_y_axes(), y_axis_index), coordinate, this);
}

void HKE_MCGL::HKE_show_main_template_tab() {
  HKE_Single_Coordinate_Graph_Label_Editor::HKE_show_main_template_tab();
  HKE_update_x_axis_index_popup();
  HKE_update_y_axis_index_popup();
}

void HKE_MCGL::HKE_update_x_axis_index_popup() {
  HK_Multiple_Coordinate_Graph *graph = hke_mgtab_graph(get_KOT_edited_object());
  hke_mgtab_update_popup(x_axis_index_pub, graph ? graph->get_HK_x_axes() : nullptr, x_axis_index);
}

void HKE_MCGL::HKE_update_y_axis_index_popup() {
  HK_Multiple_Coordinate_Graph *graph = hke_mgtab_graph(get_KOT_edited_object());
  hke_mgtab_update_popup(y_axis_index_pub, graph ? graph->get_HK_y_axes() : nullptr, y_axis_index);
}

// Works like the action of the graphics tab, but for the title sub-inspector, which takes an axis
// and a coordinate and no grid. Without a pop-up or a graph it returns before the stored index
// changes.
void HKE_MCGL::HKE_x_axis_index_changed(ZQ_Root *sender) {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender ? sender : x_axis_index_pub);
  HK_Multiple_Coordinate_Graph *graph = hke_mgtab_graph(get_KOT_edited_object());
  if (!popup || !graph) return;
  x_axis_index = popup->get_HK_selected_index();
  if (auto *x = dynamic_cast<HKE_Axis_Title_Editor_Surrogate *>(x_title_surrogate)) {
    x->HKE_attach_axis_coordinate_editor(hke_mgtab_entry(graph->get_HK_x_axes(), x_axis_index),
                                         hke_mgtab_coordinate(graph, y_axis_index), this);
    x->KOT_update_controls();
  }
}

void HKE_MCGL::HKE_y_axis_index_changed(ZQ_Root *sender) {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(sender ? sender : y_axis_index_pub);
  HK_Multiple_Coordinate_Graph *graph = hke_mgtab_graph(get_KOT_edited_object());
  if (!popup || !graph) return;
  y_axis_index = popup->get_HK_selected_index();
  if (auto *y = dynamic_cast<HKE_Axis_Title_Editor_Surrogate *>(y_title_surrogate)) {
    // Both lookups use the index stored just above, so the title sub-inspector gets an axis and a
    // mapping from the same y position.
    y->HKE_attach_axis_coordinate_editor(hke_mgtab_entry(graph->get_HK_y_axes(), y_axis_index),
                                         hke_mgtab_coordinate(graph, y_axis_index), this);
    y->KOT_update_controls();
  }
}

extern "C" void HKE_multiple_graph_tab_editors_class_setup(int32_t mode) {
  if (mode == 1) hke_mgtab_class_ready = true;
}
