/*
 * Edits a legend that takes its labels from a table column, and drives the preview legend on the
 * charts' "Legend" page. The first inspector works on the edited group's own arranger: its show
 * methods copy the listing's values into the controls, and most of its actions write one value
 * back inside an undoable change. The surrogate keeps a separate listing in a palette group,
 * points it at the chart's listing and table, and rebuilds it after each choice. The controls must
 * be bound and the preview installed before the surrogate can follow a chart; until then its
 * methods find no preview and do nothing or show defaults.
 */
#include "editors/datagraphics/hke_arranger_legend_editors.h"

#include "editors/datagraphics/hke_data_graphic_editor.h"
#include "editors/framework/hke_control_bindings.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/charts/hk_table_column_listings.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_group.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/public/zqpublic_graphic.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tables/listings/hk_data_listing.h"
#include "engine/tables/listings/hk_legend.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <atomic>
#include <cstring>
#include <string>

ZQ_DEFINE_CLASS(HKE_Primary_Legend_Arranger_Editor, HKE_Arranger_Editor, {}, {})
ZQ_DEFINE_CLASS(HKE_Arranger_Legend_Editor_Surrogate, HKE_Editor_Surrogate, {}, {})

namespace {

std::atomic<bool> hke_arranger_legend_class_ready{false};

// Interaction mode of a palette layer: the preview can be looked at, not edited.
constexpr uint32_t k_hke_arranger_legend_palette_mode = 2;
// Column codes, layout mode and spacings of the preview's two-column grid.
constexpr uint32_t k_hke_arranger_legend_symbol_column_code = 6;
constexpr uint32_t k_hke_arranger_legend_label_column_code = 4;
constexpr uint32_t k_hke_arranger_legend_layout_mode = 2;
constexpr double k_hke_arranger_legend_cell_spacing = 2.0;

// Gives null for a null arranger as well as for one of another kind, so callers need only the one
// test on the result.
HK_Table_Listing *hke_arranger_legend_listing(KOT_Arranger *arranger) {
  return dynamic_cast<HK_Table_Listing *>(arranger);
}

// An outlet may hold the graphic itself or a public graphic that wraps one. Both are reduced to
// the graphic, and a null or unrelated outlet gives null.
KOT_Graphic_Master *hke_arranger_legend_graphic(ZQ_Root *outlet) {
  if (auto *master = dynamic_cast<KOT_Graphic_Master *>(outlet)) return master;
  auto *shown = dynamic_cast<ZQPUBLIC_Graphic *>(outlet);
  return shown ? shown->get_KOT_graphic_master() : nullptr;
}

void hke_arranger_legend_add_item(HK_Popup_Button_Qualifier *popup, const std::string &title, uint8_t enabled) {
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(title));
  if (HK_Control_Item *item = popup->HK_add_item_with_title(text.get())) item->enabled = enabled;
}

}  // namespace

// ---- Pop-up values ----

uint32_t HKE_legend_type_item_for_type(uint32_t type) { return type == HK_LEGEND_SQUARES ? 1 : 0; }
// Only item 1 means squares. Any other index, such as one that stands for no selection, falls back
// to circles.
uint32_t HKE_legend_type_for_item(uint32_t item) { return item == 1 ? HK_LEGEND_SQUARES : HK_LEGEND_CIRCLES; }

// The corners after the first are shown one item below their value, so position 3 selects item 2.
// A value outside that range selects item 0, the upper right corner.
uint32_t HKE_legend_position_item_for_position(uint32_t position) {
  return position >= HK_LEGEND_CORNER_MIN_MAX && position <= HK_LEGEND_CORNER_MIN_MIN ? position - 1 : 0;
}

// Inverse of the mapping above: item 2 gives position 3. Item 0 and any index past 3 give the
// upper right corner, so the result is a valid corner for every input.
uint32_t HKE_legend_position_for_item(uint32_t item) {
  return item >= 1 && item <= 3 ? item + 1 : HK_LEGEND_CORNER_MAX_MAX;
}

// Refills the pop-up from scratch. Item 0 is "None" and item c + 1 stands for column c;
// HKE_choose_label_column relies on this shift when it turns an item back into a column. A
// negative column means that none is chosen.
void HKE_fill_legend_label_popup(ZQ_Root *outlet, HK_Table_Edit *table, int32_t column) {
  HK_Popup_Button_Qualifier *popup = HK_outlet_popup(outlet);
  if (!popup) return;
  popup->HK_remove_all_items();
  if (!table) {
    // Without a table the pop-up has no items, just a title, and is disabled. The branch below has
    // to enable it again because the same control may get a table later.
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("N/A"));
    popup->set_HK_title(title.get());
    popup->set_HK_control_enabled(0);
    return;
  }
  const uint32_t columns = HK_table_index_column(table->get_HK_minimum_table_length());
  popup->set_HK_control_enabled(1);
  hke_arranger_legend_add_item(popup, "None", 1);
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init());
  for (uint32_t c = 0; c < columns; ++c) {
    // One text object serves all columns, so it is emptied before the next title is copied in.
    title->KOF_truncate_to_length(0);
    table->HK_copy_column_title_into_at_index(title.get(), c);
    // Titles count from 1 while columns count from 0: column 0 titled "Year" reads "1 : Year". A
    // column without elements is still listed, but disabled, because leaving it out would shift
    // the items after it away from their columns.
    hke_arranger_legend_add_item(popup, std::to_string(c + 1) + " : " + title->KOF_utf8_value(),
                                 table->HK_number_of_elements_in_column(c) != 0 ? 1 : 0);
  }
  // The sign is tested before the cast, since -1 would become a huge unsigned index. With 5
  // columns, a filled column 2 selects item 3, while column 7 or an empty column selects "None".
  // Only the selection falls back; the stored column is not touched here.
  const bool fits = column >= 0 && uint32_t(column) < columns && table->HK_number_of_elements_in_column(uint32_t(column));
  popup->HK_select_item_at_index(fits ? uint32_t(column) + 1 : 0);
}

// ---- The primary legend inspector ----

KOT_Editor_Information *HKE_Primary_Legend_Arranger_Editor::get_KOT_class_editor_information() {
  return HKE_shape_family_information("HKE_Primary_Legend_Arranger_Editor", 0);
}

// The string is made on the first call and kept, so every caller gets the same object.
KOF_String *HKE_Primary_Legend_Arranger_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKDE_Pie_Chart_Arranger_Overview");
  return name;
}

ZQ_Class *HKE_Primary_Legend_Arranger_Editor::arranger_class() { return HK_Table_Listing::KOF_class_record(); }

// The base binds the table and column controls first; the rows here add the legend's own. Each row
// ties a control name to the field that receives the control and to the action it sends, so a
// renamed action method must be renamed here too.
void HKE_Primary_Legend_Arranger_Editor::HKE_bind_controls() {
  HKE_Arranger_Editor::HKE_bind_controls();
  if (!control_registry) return;
  const HKE_Control_Binding controls[] = {
      {"legend_type_pub", &legend_type_popup, "HKE_choose_legend_type:"},
      {"position_type_pub", &position_type_popup, "HKE_choose_legend_position:"},
      {"does_reverse_entries_button", &does_reverse_entries_button, "HKE_choose_reverse_entries:"},
      {"editor_restriction_type_pub", &editor_restriction_type_popup,
       "HKE_choose_editor_restriction_type:"}};
  HKE_register_control_bindings(control_registry, controls);
}

// Installs a single untitled page. The "Legend" page is left out because the edited object is
// itself a legend.
void HKE_Primary_Legend_Arranger_Editor::HKE_build_tabs() {
  editor_information = get_KOT_class_editor_information();
  install_pages("HKDE_Primary_Legend_Arranger_Editor", nullptr, false);
}

// The table pop-up is turned off after the base has set up its controls, so the legend's table is
// displayed but cannot be picked here.
void HKE_Primary_Legend_Arranger_Editor::HKE_update_controls() {
  HKE_Arranger_Editor::HKE_update_controls();
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  // Without a tab host the controls are the ones shown.
  if (legend_type_popup && (!host || host->HKE_is_control_in_host(legend_type_popup)))
    if (HK_Popup_Button_Qualifier *popup = HK_outlet_popup(table_name_popup)) popup->set_HK_control_enabled(0);
}

// A legend has a label column only, so every other role answers -1. The listing's own "no column"
// value is also turned into -1, the form the base inspector works with; set_arranger_column
// converts it back.
int32_t HKE_Primary_Legend_Arranger_Editor::arranger_column(KOT_Arranger *arranger, uint32_t role) {
  HK_Table_Listing *legend = hke_arranger_legend_listing(arranger);
  if (!legend || role != HKE_ARRANGER_ROLE_LABEL || legend->get_HK_label_column() == HK_LISTING_NO_INDEX) return -1;
  return int32_t(legend->get_HK_label_column());
}

void HKE_Primary_Legend_Arranger_Editor::set_arranger_column(KOT_Arranger *arranger, uint32_t role, int32_t column) {
  HK_Table_Listing *legend = hke_arranger_legend_listing(arranger);
  if (legend && role == HKE_ARRANGER_ROLE_LABEL)
    legend->set_HK_label_column(column < 0 ? HK_LISTING_NO_INDEX : uint32_t(column));
}

void HKE_Primary_Legend_Arranger_Editor::associate_arranger_table(KOT_Arranger *arranger, HK_Table_Edit *table) {
  // The legend joins the table's column lists itself; none resets its column.
  if (HK_Table_Listing *legend = hke_arranger_legend_listing(arranger)) legend->set_HK_listed_table(table);
}

// The table is taken from the legend itself, after the base has read its settings, and replaces
// what the base stored. The type and position pop-ups are enabled by this field, so this must run
// before they are shown.
void HKE_Primary_Legend_Arranger_Editor::HKE_read_arranger_settings() {
  HKE_Arranger_Editor::HKE_read_arranger_settings();
  if (HK_Table_Listing *legend = hke_arranger_legend_listing(get_HKE_arranger()))
    associated_table = legend->get_HK_table_data();
}

void HKE_Primary_Legend_Arranger_Editor::HKE_show_graphics_tab() {
  KOT_Arranger *arranger = get_HKE_arranger();
  // The class is compared exactly, unlike the casts elsewhere: an arranger of a class derived from
  // the table listing leaves this page untouched.
  if (!arranger || arranger->get_KOF_class() != HK_Table_Listing::KOF_class_record()) return;
  HKE_Arranger_Editor::HKE_show_graphics_tab();
  HKE_show_legend_type();
  HKE_show_legend_position();
  HKE_show_reverse_entries();
  HKE_show_editor_restriction_type();
}

namespace {

// The page's pop-ups get their items once, in the order of the items the
// legend's values are shown by: the symbols (item 0 circles, 1 squares),
// the corners (positions 1 to 4) and the entry graphics attribute edits
// reach (targets 0 to 2).
void hke_primary_legend_fill(ZQ_Root *outlet, const HK_Popup_Entry *entries, uint32_t count) {
  // Items are filled in only when their number differs, so a refresh normally just moves the
  // selection. The titles are not compared: a new list of the same length would not replace the
  // old one.
  if (HK_Popup_Button_Qualifier *popup = HK_outlet_popup(outlet); popup && popup->get_HK_item_count() != count)
    HK_outlet_fill_popup(outlet, entries, count);
}

}  // namespace

// The pop-up can be used only while the legend has a table, as last read into associated_table.
void HKE_Primary_Legend_Arranger_Editor::HKE_show_legend_type() {
  HK_Table_Listing *legend = hke_arranger_legend_listing(get_HKE_arranger());
  if (!legend_type_popup || !legend) return;
  static const HK_Popup_Entry types[] = {{"Circles", 1, 0}, {"Squares", 1, 0}};
  hke_primary_legend_fill(legend_type_popup, types, 2);
  HK_outlet_select_index(legend_type_popup, HKE_legend_type_item_for_type(legend->get_HK_legend_type()));
  if (HK_Popup_Button_Qualifier *popup = HK_outlet_popup(legend_type_popup))
    popup->set_HK_control_enabled(associated_table ? 1 : 0);
}

void HKE_Primary_Legend_Arranger_Editor::HKE_show_legend_position() {
  HK_Table_Listing *legend = hke_arranger_legend_listing(get_HKE_arranger());
  if (!position_type_popup || !legend) return;
  static const HK_Popup_Entry corners[] = {
      {"Upper Right", 1, 0}, {"Upper Left", 1, 0}, {"Lower Right", 1, 0}, {"Lower Left", 1, 0}};
  hke_primary_legend_fill(position_type_popup, corners, 4);
  // The corner titles stand in the order of the position mapping, so position 3 shows "Lower
  // Right". Reordering the titles means changing both mapping functions.
  HK_outlet_select_index(position_type_popup, HKE_legend_position_item_for_position(legend->get_HK_legend_corner()));
  if (HK_Popup_Button_Qualifier *popup = HK_outlet_popup(position_type_popup))
    popup->set_HK_control_enabled(associated_table ? 1 : 0);
}

void HKE_Primary_Legend_Arranger_Editor::HKE_show_reverse_entries() {
  HK_Table_Listing *legend = hke_arranger_legend_listing(get_HKE_arranger());
  if (legend) HK_outlet_set_state(does_reverse_entries_button, legend->get_HK_reverses_entries());
}

void HKE_Primary_Legend_Arranger_Editor::HKE_show_editor_restriction_type() {
  HK_Table_Listing *legend = hke_arranger_legend_listing(get_HKE_arranger());
  if (!editor_restriction_type_popup || !legend) return;
  static const HK_Popup_Entry targets[] = {{"All", 1, 0}, {"Symbols", 1, 0}, {"Labels", 1, 0}};
  hke_primary_legend_fill(editor_restriction_type_popup, targets, 3);
  const uint32_t target = legend->get_HK_attribute_target();
  // The target values serve directly as item indexes, and a value past the labels target is shown
  // as "All". Unlike the type and the position, this pop-up does not depend on a table.
  HK_outlet_select_index(editor_restriction_type_popup, target <= HK_LEGEND_TARGET_LABELS ? target : 0);
}

// This ends a change without beginning one, so the caller must have begun it before.
void HKE_Primary_Legend_Arranger_Editor::HKE_apply_column_choice() {
  const uint32_t roles[] = {HKE_ARRANGER_ROLE_LABEL};
  apply_roles(roles, 1);
  HKE_end_change();
}

// An arranger already in place is kept, whatever its kind. A new legend takes its label column
// from the inspector and its symbol from the type pop-up; corner and entry order keep the values
// the listing starts with.
void HKE_Primary_Legend_Arranger_Editor::HKE_create_arranger_if_needed() {
  if (!source_part || source_part->get_KOT_arranger()) return;
  auto *group = dynamic_cast<KOT_Graphic_Master *>(edited_object);
  const uint32_t type_item = HK_outlet_selected_index(legend_type_popup);
  auto *legend = static_cast<HK_Table_Listing *>((new HK_Table_Listing)->KOF_init());
  legend->set_KOT_master(group);
  legend->HK_will_update_data();
  legend->HK_did_update_data(HK_LISTING_UPDATE_REBIND);
  // The inspector's -1 becomes the listing's own "no column" value here, since a plain cast of a
  // negative column is not what the setter is given elsewhere.
  legend->set_HK_label_column(label_column_index < 0 ? HK_LISTING_NO_INDEX : uint32_t(label_column_index));
  legend->set_HK_legend_type(HKE_legend_type_for_item(type_item));
  source_part->set_KOT_arranger(legend);  // the source part owns it
}

template <class Owner, class Value>
void HKE_Primary_Legend_Arranger_Editor::change_legend(const char *action_name, void (Owner::*set)(Value),
                                                       Value value) {
  // Shared path of the undoable legend choices. Owner is deduced apart from the listing class
  // because a setter inherited from a base has that base in its member pointer type. Without a
  // table listing no change is opened, so no empty undo step is recorded.
  HK_Table_Listing *legend = hke_arranger_legend_listing(get_HKE_arranger());
  if (!legend) return;
  // The name is set before the change begins and the value is written between begin and end, so
  // the change encloses the whole edit.
  set_action_name(action_name);
  HKE_begin_change();
  (legend->*set)(value);
  // The new value alone does not lay the entries out again. The mark is set before the change
  // ends, so the legend is already due for arranging when the end is handled.
  legend->set_KOT_needs_arranging(1);
  HKE_end_change();
}

void HKE_Primary_Legend_Arranger_Editor::HKE_choose_legend_type(ZQ_Root *sender) {
  change_legend("Legend Type", &HK_Table_Listing::set_HK_legend_type,
                HKE_legend_type_for_item(HK_outlet_selected_index(sender)));
}

void HKE_Primary_Legend_Arranger_Editor::HKE_choose_legend_position(ZQ_Root *sender) {
  change_legend("Legend Position Type", &HK_Table_Listing::set_HK_legend_corner,
                HKE_legend_position_for_item(HK_outlet_selected_index(sender)));
}

void HKE_Primary_Legend_Arranger_Editor::HKE_choose_reverse_entries(ZQ_Root *sender) {
  // The cast is required: Value is deduced from both the setter and this argument, and a plain int
  // from the conditional would conflict with the setter's uint8_t.
  change_legend("Does Reverse Entries", &HK_Table_Listing::set_HK_reverses_entries,
                uint8_t(HK_outlet_state(sender) ? 1 : 0));
}

void HKE_Primary_Legend_Arranger_Editor::HKE_choose_editor_restriction_type(ZQ_Root *sender) {
  // Which entry graphics later attribute edits reach: not an undoable change.
  HK_Table_Listing *legend = hke_arranger_legend_listing(get_HKE_arranger());
  if (!legend) return;
  const uint32_t item = HK_outlet_selected_index(sender);
  // Written directly, with no begin or end. An index past the labels target falls back to all
  // entry graphics.
  legend->set_HK_attribute_target(item <= HK_LEGEND_TARGET_LABELS ? item : HK_LEGEND_TARGET_ALL);
}

// ---- The legend surrogate ----

HKE_Arranger_Legend_Editor_Surrogate *HKE_Arranger_Legend_Editor_Surrogate::HKE_init_with_editor_index(
    HKE_Editor *host, uint32_t index) {
  // The class set-up runs before the base initialiser; repeated calls cost nothing, as only the
  // first one does the work. The base's result is ignored and this object is returned.
  HKE_arranger_legend_editors_class_setup(1);
  HKE_Editor_Surrogate::HKE_init_with_editor_index(host, index);
  return this;
}

// The preview group is bound without an action because it is only displayed. The other three
// controls send the actions that alter the preview.
void HKE_Arranger_Legend_Editor_Surrogate::HKE_bind_controls() {
  HKE_Editor_Surrogate::HKE_bind_controls();
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  if (!registry) return;
  const HKE_Control_Binding controls[] = {
      {"legend_group", &legend_group, nullptr},
      {"legend_type_pub", &legend_type_popup, "HKE_choose_legend_type:"},
      {"does_reverse_entries_button", &does_reverse_entries_button, "HKE_choose_reverse_entries:"},
      {"label_column_index_pub", &label_column_index_popup, "HKE_choose_label_column:"}};
  HKE_register_control_bindings(registry, controls);
}

KOT_Graphic_Master *HKE_Arranger_Legend_Editor_Surrogate::get_HKE_preview_group() {
  return hke_arranger_legend_graphic(legend_group);
}

// The preview is looked up through the group on every call instead of being kept in a field, so a
// replaced listing is picked up at once. The result is null until HKE_update_controls has
// installed one, and callers must test it.
HK_Table_Listing *HKE_Arranger_Legend_Editor_Surrogate::get_HKE_preview_arranger() {
  KOT_Graphic_Master *group = get_HKE_preview_group();
  return group && group->source_part ? hke_arranger_legend_listing(group->source_part->get_KOT_arranger()) : nullptr;
}

// Puts a fresh, unbound preview listing into the palette group. It has no chart or table until
// HKE_bind_legend_preview runs, so each call here must be followed by a new binding.
void HKE_Arranger_Legend_Editor_Surrogate::HKE_update_controls() {
  HKE_Editor_Surrogate::HKE_update_controls();
  KOT_Graphic_Master *group = get_HKE_preview_group();
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  // Without a tab host the group is the one shown.
  if (!group || !group->source_part || (host && !host->HKE_is_control_in_host(legend_group))) return;
  // The old preview lets go of its chart and table while it can still be reached through the
  // group; after the swap below the lookup would find the new one.
  unbind_preview();
  auto *preview = static_cast<HK_Table_Listing *>((new HK_Table_Listing)->KOF_init());
  preview->set_KOT_master(group);
  preview->HK_will_update_data();
  // The grid is prepared before the preview is installed: column 0 holds the symbols and column 1
  // the labels, with 2 units between cells and no margin. A source without layout cells skips
  // this.
  if (HK_Cell_Grid *grid = HK_layout_cells_of(group->source_part)) {
    grid->HK_align_column_code(0, k_hke_arranger_legend_symbol_column_code);
    grid->HK_align_column_code(1, k_hke_arranger_legend_label_column_code);
    grid->set_HK_layout_mode(k_hke_arranger_legend_layout_mode);
    grid->set_HK_cell_margin(KOT_Point{0, 0});
    grid->set_HK_cell_spacing(KOT_Point{k_hke_arranger_legend_cell_spacing, k_hke_arranger_legend_cell_spacing});
    grid->set_HK_creates_cells(0);
  }
  // The old arranger is fetched before the swap and released after it, so the source part never
  // points at a released object.
  KOT_Arranger *previous = group->source_part->get_KOT_arranger();
  group->source_part->set_KOT_arranger(preview);  // the group's source owns it now
  if (previous) previous->KOF_release();
  if (HK_Popup_Button_Qualifier *popup = HK_outlet_popup(label_column_index_popup)) {
    popup->set_HK_popup_option(0);
    // As the delegate, the surrogate is told when the pop-up opens and can refill its columns
    // then.
    popup->set_HK_delegate(this);
  }
  if (KOT_Graphic_Master *layer = group->get_KOT_owner_graphic())
    if (auto *layer_edit = dynamic_cast<HK_Layer_Edit *>(layer->get_KOT_edit_part()))
      layer_edit->set_HK_interaction_mode(k_hke_arranger_legend_palette_mode);
}

// A null inspector clears the edited group too. The preview is rebound only if its group is
// already bound; binding with no edited group leaves it without chart and table.
void HKE_Arranger_Legend_Editor_Surrogate::HKE_attach_to_arranger_inspector(HKE_Graphic_Editor *inspector) {
  set_HKE_host_editor(inspector);
  arranger_inspector = inspector;
  edited_group = inspector ? inspector->get_KOT_edited_object() : nullptr;
  if (legend_group) HKE_bind_legend_preview();
}

// Points the preview at the listing and table of the edited group. A group without an arranger, or
// with one that is no data listing, gives null for both. The label column is settled last, once
// the table and its width are known.
void HKE_Arranger_Legend_Editor_Surrogate::HKE_bind_legend_preview() {
  HK_Table_Listing *preview = get_HKE_preview_arranger();
  if (!preview) return;
  auto *group = dynamic_cast<KOT_Graphic_Master *>(edited_group);
  KOT_Arranger *arranger = group && group->source_part ? group->source_part->get_KOT_arranger() : nullptr;
  auto *data = dynamic_cast<HK_Data_Listing *>(arranger);
  HK_Table_Edit *table = data ? data->get_HK_listed_table() : nullptr;
  // Plain settings: the preview joins neither the chart's legends nor the
  // table's column lists.
  preview->set_HK_source_listing_reference(data);
  preview->set_HK_table_data_reference(table);
  preview->HK_did_update_data(HK_LISTING_UPDATE_REBIND);
  const uint32_t columns = table ? HK_table_index_column(table->get_HK_minimum_table_length()) : 0;
  uint32_t column = preview->get_HK_label_column();
  // A column chosen earlier survives while it lies inside the table. Otherwise the column of the
  // chart's last dependent legend is taken, and failing that column 0. For example, preview column
  // 4 in a table of 3 columns is dropped; if the last legend reads column 1, the preview reads 1,
  // and with no legends it reads 0.
  if (!table || column == HK_LISTING_NO_INDEX || column >= columns) {
    column = HK_LISTING_NO_INDEX;
    KOF_Object_Array *legends = data ? data->get_HK_dependent_listings() : nullptr;
    const uint32_t count = legends ? legends->get_KOF_length() : 0;
    if (count)
      if (auto *last = dynamic_cast<HK_Table_Listing *>(legends->KOF_object_array_element_at_index(count - 1)))
        column = last->get_HK_label_column();
    if (column == HK_LISTING_NO_INDEX && table && columns > 0) column = 0;
  }
  preview->set_HK_label_column(column);
}

// All four steps read the preview listing, so it must be bound to the chart before this refresh.
void HKE_Arranger_Legend_Editor_Surrogate::KOT_update_controls() {
  HKE_fill_label_column_popup();
  HKE_rebuild_legend_preview();
  HKE_show_legend_type();
  HKE_show_reverse_entries();
}

// Every choice on the page ends here. Entries are made anew only when there is a table and a label
// column; placing and redisplaying happen in either case.
void HKE_Arranger_Legend_Editor_Surrogate::HKE_rebuild_legend_preview() {
  KOT_Graphic_Master *group = get_HKE_preview_group();
  HK_Table_Listing *preview = get_HKE_preview_arranger();
  if (!group || !preview) return;
  // The rectangle is copied before the entries are rebuilt, so the new layout cannot alter the
  // place the preview is put back into.
  const KOT_Rectangle place = group->bounds_part ? group->bounds_part->bounds.reference : KOT_Rectangle{};
  if (preview->get_HK_table_data() && preview->get_HK_label_column() != HK_LISTING_NO_INDEX) {
    preview->HK_prepare_entries();
    preview->HK_rebuild_table_entries();
    preview->HK_finish_entries();
    preview->HK_layout_entries();
  }
  // The qualified name calls the base legend's placement directly and bypasses any override in the
  // table listing.
  preview->HK_Legend_Base::HK_place_in_rect(place);
  // The draw part fetches the rebuilt entries before the redisplay; in the other order the old
  // ones would be drawn.
  if (group->draw_part) group->draw_part->HK_pull_source_data();
  HKE_data_redisplay_graphic(group);
}

// Empties the preview's graphic list from the end. Each pointer is read first, then removed from
// the array, then released, so the array never holds a released graphic.
void HKE_Arranger_Legend_Editor_Surrogate::HKE_clear_legend_preview() {
  KOT_Graphic_Master *group = get_HKE_preview_group();
  HK_Graphic_List *list = group ? HK_graphic_list_of(group->source_part) : nullptr;
  if (!list) return;
  KOF_Object_Array *graphics = list->get_HK_graphic_array();
  while (graphics && graphics->get_KOF_length()) {
    ZQ_Root *graphic = graphics->KOF_object_array_element_at_index(graphics->get_KOF_length() - 1);
    graphics->KOF_remove_last_elements(1);
    if (graphic) graphic->KOF_release();
  }
}

// Without a preview the pop-up is filled as for no table: it shows "N/A" and is disabled. The
// listing's "no column" value is passed as -1, which selects "None".
void HKE_Arranger_Legend_Editor_Surrogate::HKE_fill_label_column_popup() {
  HK_Table_Listing *preview = get_HKE_preview_arranger();
  const uint32_t column = preview ? preview->get_HK_label_column() : HK_LISTING_NO_INDEX;
  HKE_fill_legend_label_popup(label_column_index_popup, preview ? preview->get_HK_table_data() : nullptr,
                              column == HK_LISTING_NO_INDEX ? -1 : int32_t(column));
}

void HKE_Arranger_Legend_Editor_Surrogate::HKE_show_legend_type() {
  HK_Table_Listing *preview = get_HKE_preview_arranger();
  // The preview's symbols: item 0 circles, 1 squares.
  static const HK_Popup_Entry types[] = {{"Circles", 1, 0}, {"Squares", 1, 0}};
  if (HK_Popup_Button_Qualifier *popup = HK_outlet_popup(legend_type_popup);
      popup && popup->get_HK_item_count() != 2)
    HK_outlet_fill_popup(legend_type_popup, types, 2);
  if (legend_type_popup)
    HK_outlet_select_index(legend_type_popup, HKE_legend_type_item_for_type(preview ? preview->get_HK_legend_type() : 0));
}

void HKE_Arranger_Legend_Editor_Surrogate::HKE_show_reverse_entries() {
  HK_Table_Listing *preview = get_HKE_preview_arranger();
  if (does_reverse_entries_button)
    HK_outlet_set_state(does_reverse_entries_button, preview ? preview->get_HK_reverses_entries() : 0);
}

// Only the preview changes: no undo step is opened and the chart's own legends stay as they are.
// The same holds for the entry order and the label column.
void HKE_Arranger_Legend_Editor_Surrogate::HKE_choose_legend_type(ZQ_Root *sender) {
  HK_Table_Listing *preview = get_HKE_preview_arranger();
  if (!preview) return;
  preview->set_HK_legend_type(HKE_legend_type_for_item(HK_outlet_selected_index(sender)));
  HKE_rebuild_legend_preview();
}

void HKE_Arranger_Legend_Editor_Surrogate::HKE_choose_reverse_entries(ZQ_Root *sender) {
  HK_Table_Listing *preview = get_HKE_preview_arranger();
  if (!preview) return;
  preview->set_HK_reverses_entries(HK_outlet_state(sender) ? 1 : 0);
  HKE_rebuild_legend_preview();
}

void HKE_Arranger_Legend_Editor_Surrogate::HKE_choose_label_column(ZQ_Root *sender) {
  HK_Table_Listing *preview = get_HKE_preview_arranger();
  const uint32_t item = HK_outlet_selected_index(sender);
  // No selection at all is ignored and keeps the current column, whereas item 0, "None", clears
  // it. Item 3 selects column 2, the inverse of the shift used when the pop-up is filled.
  if (!preview || item == HK_LISTING_NO_INDEX) return;
  preview->set_HK_label_column(item == 0 ? HK_LISTING_NO_INDEX : item - 1);
  HKE_rebuild_legend_preview();
}

// Opens a change on the chart's inspector, since the surrogate records none itself. Pair it with
// HKE_commit_change and keep the same inspector attached between the two.
void HKE_Arranger_Legend_Editor_Surrogate::HKE_prepare_change() {
  if (arranger_inspector) arranger_inspector->HKE_begin_change();
}

void HKE_Arranger_Legend_Editor_Surrogate::HKE_commit_change() {
  // The preview is brought up to date before the change is closed, and this happens even when no
  // inspector is attached.
  HKE_rebuild_legend_preview();
  if (arranger_inspector) arranger_inspector->HKE_end_change();
}

// Leaves the listing installed in its group but without chart or table, so that it can be bound
// again later.
void HKE_Arranger_Legend_Editor_Surrogate::unbind_preview() {
  HK_Table_Listing *preview = get_HKE_preview_arranger();
  if (!preview) return;
  // Both references are cleared before the detach call, which would otherwise act on the chart and
  // table still bound.
  preview->set_HK_source_listing_reference(nullptr);
  preview->set_HK_table_data_reference(nullptr);
  // With neither bound this only forgets the chart's entry rows.
  preview->HK_detach_arranger();
}

// The preview is unbound before the base detaches, so it does not keep pointing at the table of a
// chart no longer edited. A null group means the controls were never bound and there is nothing to
// undo.
void HKE_Arranger_Legend_Editor_Surrogate::KOT_detach_from_graphic() {
  if (legend_group) unbind_preview();
  HKE_Editor_Surrogate::KOT_detach_from_graphic();
}

void HKE_Arranger_Legend_Editor_Surrogate::KOT_release_edit_part() {
  // Comes before the base's release because the preview is reached through the bound group.
  if (legend_group) unbind_preview();
  HKE_Editor_Surrogate::KOT_release_edit_part();
}

// Refills the columns each time the pop-up opens, so titles and columns changed since the last
// refresh appear. The null test matters: without it, an unknown control would match a label pop-up
// that is missing.
void HKE_Arranger_Legend_Editor_Surrogate::HK_control_did_begin_panel(ZQ_Root *control) {
  HK_Popup_Button_Qualifier *opening = HK_outlet_popup(control);
  if (opening && opening == HK_outlet_popup(label_column_index_popup)) HKE_fill_label_column_popup();
}

// Keeps every item in the list; columns without elements are held back by being disabled, not by
// being left out.
uint8_t HKE_Arranger_Legend_Editor_Surrogate::HK_control_should_include_item_at_index_flags(ZQ_Root *, ZQ_Root *,
                                                                                          uint32_t, uint32_t) {
  return 1;
}

extern "C" void HKE_arranger_legend_editors_class_setup(int32_t mode) {
  // Only mode 1 does anything. The atomic exchange lets a single caller through, even when several
  // threads arrive together, so the set-up body runs once.
  if (mode != 1 || hke_arranger_legend_class_ready.exchange(true)) return;
  HKE_Primary_Legend_Arranger_Editor::get_KOT_class_editor_information();
}
