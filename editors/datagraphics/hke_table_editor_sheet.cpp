// The table inspector's Spreadsheet tab, its store type and the example
// data it fills a new table with.
#include "editors/datagraphics/hke_table_editor.h"
#include "editors/datagraphics/hke_data_graphic_editor.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_editor_surrogate.h"
#include "editors/framework/hke_edit_menus.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/framework/hke_selection_attributes.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/graphs/hk_graph.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/kinds/hk_table_group.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/controls/hk_trap_qualifier.h"
#include "engine/public/zqpublic_graphic.h"
#include "foundation/base/kof_number_text.h"
#include "engine/panels/hk_table_formula.h"
#include "engine/public/zqpublic_data_table.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/text/kof_units.h"
#include "toolkit/coding/kot_coded_value_record.h"
#include "toolkit/coding/validators/kot_date_validator.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/coding/validators/kot_string_validator.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/online/kot_application_edit_object.h"
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <locale>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>
#include "editors/datagraphics/hke_table_editor_internal.h"

namespace {

// The characters are formatted into a local buffer and returned as a std::string, so the caller
// gets its own copy and nothing points at the stack afterwards. The Fraction and Sin example
// columns get their cell text here; whole numbers go through hke_table_unsigned_text instead.
std::string hke_table_double_text(double value) {
  char buffer[64];
  QC_pretty_format_double(buffer, value);
  return buffer;
}

}  // namespace

// ---- The Spreadsheet tab ----

void HKE_Table_Editor::HKE_show_spreadsheet_tab() {
  // The column count bounds the selected index below, because a selection can name a column past
  // the last one the store has.
  const uint32_t n = column_list_count();
  auto *table_edit = dynamic_cast<HK_Table_Group_Edit *>(edit_part);
  // Only a selection of this kind with a non-negative index moves the current column; in any other
  // case the tab keeps the column it already had.
  if (table_edit && table_edit->get_HK_selection_kind() == 5 && table_edit->get_HK_selection_index() >= 0) {
    auto *source = dynamic_cast<HK_Data_Table_Source *>(source_part);
    // The selected index counts from the first visible column, so the source's column offset is
    // added to get the store's column. With an offset of 3, selected index 2 becomes column 5.
    // Without a table source the offset counts as 0.
    current_column = int32_t(uint32_t(table_edit->get_HK_selection_index()) + (source ? source->get_HK_column_offset() : 0));
    // The y choice is cleared before the checks, so a text column, a column without cells or an
    // index out of range leaves no y column instead of the previous one.
    y_column = -1;
    if (uint32_t(current_column) < n && cells_of_column(current_column)) {
      const uint32_t type = type_of_column(current_column);
      if (type != HKE_TABLE_TYPE_TEXT && type <= HKE_TABLE_TYPE_DATE) y_column = current_column;
    }
  }
  // The order matters in places. The public table is bound before HKE_show_can_edit runs, since
  // that button is enabled only if the table has an event qualifier, and binding is what ensures
  // one for a newly made public table.
  HKE_show_group_title();
  HKE_find_nearest_graphs();
  HKE_bind_public_table();
  HKE_enable_offset_controls();
  HKE_show_minimum_table_length();
  HKE_show_active_state();
  HKE_show_table_data_type();
  HKE_enable_preconfigured_popup();
  HKE_take_cell_from_table_selection();
  HKE_enable_cell_buttons();
  HKE_show_cell_value();
  HKE_show_column_index();
  HKE_show_current_column();
  HKE_show_does_formatting();
  HKE_show_can_edit();
  HKE_show_x_column();
  HKE_show_y_column();
  HKE_show_label_column();
  HKE_enable_representations();
  (void)table_public_object();
}

// Searches the graphics beside the table in its owner for graphs and measures from centre to
// centre. Both results are cleared first, so an early return leaves them null and not pointing at
// graphs found for an earlier table.
void HKE_Table_Editor::HKE_find_nearest_graphs() {
  nearest_graph = nearest_empty_perspective_graph = nullptr;
  auto *table = dynamic_cast<KOT_Graphic_Master *>(edited_object);
  HK_Graphic_List *siblings = owner_graphic ? HK_graphic_list_of(owner_graphic) : nullptr;
  if (!table || !siblings || !table->bounds_part) return;
  const KOT_Rectangle own = table->bounds_part->bounds.reference;
  const double cx = (own.minimum.x + own.maximum.x) / 2, cy = (own.minimum.y + own.maximum.y) / 2;
  // The class is looked up by name and may be null. In that case the test in the loop fails for
  // every candidate and all graphs compete as ordinary ones.
  ZQ_Class *perspective = KOF_class_from_name("RP_Perspective_Graph");
  // Each kind keeps its own best distance; the first of equals stays.
  double best_flat = 0, best_perspective = 0;
  for (uint32_t i = 0; i < siblings->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *candidate = siblings->HK_graphic_at_index(i);
    auto *graph = dynamic_cast<HK_Graph *>(candidate);
    // Siblings that are not graphs, or that have no bounds to measure, are passed over.
    if (!graph || !candidate->bounds_part) continue;
    const KOT_Rectangle r = candidate->bounds_part->bounds.reference;
    const double dx = (r.minimum.x + r.maximum.x) / 2 - cx, dy = (r.minimum.y + r.maximum.y) / 2 - cy;
    // For a table centred at (100, 100) and a graph centred at (130, 140), dx is 30 and dy is 40,
    // giving a distance of 50.
    const double distance = std::sqrt(dx * dx + dy * dy);
    // The comparison is for this exact class, so an instance of a subclass is treated as an
    // ordinary graph.
    if (perspective && candidate->get_KOF_class() == perspective) {
      HK_Graphic_List *data = HK_graphic_list_of(graph->get_HK_data_foreground_layer());
      // A missing data list counts as empty. A perspective graph that already holds data is
      // skipped altogether: it does not fall through to become nearest_graph.
      const bool empty = !data || data->get_HK_graphic_count() == 0;
      // The null test lets the first candidate in whatever its distance, which is needed because
      // the best distance starts at 0 and no distance is less than that.
      if (empty && (!nearest_empty_perspective_graph || distance < best_perspective)) {
        nearest_empty_perspective_graph = candidate;
        best_perspective = distance;
      }
    } else if (!nearest_graph || distance < best_flat) {
      nearest_graph = candidate;
      best_flat = distance;
    }
  }
}

// Makes the script part's public table agree with the inspector's current store and controls. It
// is safe to repeat: an existing public table is reused and only its connections are set again.
void HKE_Table_Editor::HKE_bind_public_table() {
  if (!script_part) return;
  auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(table_public_object());
  if (!table) {
    // Without a store no public table is made, and a public object of some other type is left in
    // place and not replaced.
    if (!table_store || table_public_object()) return;
    table = static_cast<ZQPUBLIC_DataTable *>((new ZQPUBLIC_DataTable)->init_HK_with_master(edited_object));
    script_part->set_KOT_public_object(table);
    table->HK_ensure_event_qualifier();
  }
  if (auto *qualifier = dynamic_cast<HK_Table_Event_Qualifier *>(table->get_HK_control_behavior()))
    qualifier->set_HK_owner(this);
  // These are set on every call, not only for a new object, so a store that was swapped or removed
  // reaches the public table as well. A null table_store is passed on when the table has lost its
  // store.
  table->set_HK_table_graphic(edited_object);
  table->set_HK_row_offset_slider(row_offset_slider);
  table->set_HK_row_offset_stepper(row_offset_stepper);
  table->set_HK_column_offset_slider(column_offset_slider);
  table->set_HK_column_offset_stepper(column_offset_stepper);
  table->set_HK_edit_menu(edit_menu_popup);
  table->set_HK_table_data(table_store);
  // The ranges are refreshed last, once the sliders, steppers and store they depend on have all
  // been handed over.
  table->HK_refresh_offset_ranges();
}

// Without a store the field is emptied as well as disabled, so the title of a removed store does
// not linger.
void HKE_Table_Editor::HKE_show_group_title() {
  if (!group_title_text_field) return;
  if (table_store) {
    hke_table_show_text(group_title_text_field, hke_table_utf8(table_store->get_HK_table_name()));
    hke_table_enable(group_title_text_field, true);
  } else {
    hke_table_show_text(group_title_text_field, "");
    hke_table_enable(group_title_text_field, false);
  }
}

// The rename is bracketed by start_table_edit and HK_end_access. Keep the two paired: a return
// added between them would skip the closing call. The navigator is refreshed afterwards so that it
// can pick up the new title.
void HKE_Table_Editor::HKE_change_title(ZQ_Root *) {
  if (!table_store) return;
  start_table_edit();
  table_store->set_HK_table_operation(HK_TABLE_OPERATION_RETITLE);
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(hke_table_field_text(group_title_text_field).c_str()));
  table_store->set_HK_table_name(text.get());
  table_store->HK_mark_column_arrangers();
  table_store->HK_end_access(HK_TABLE_ACCESS_EDIT);
  refresh_navigator();
}

void HKE_Table_Editor::HKE_show_active_state() {
  hke_table_enable(is_active_button, table_store != nullptr);
  auto *owner_edit = owner_graphic ? dynamic_cast<HK_Layer_Edit *>(owner_graphic->edit_part) : nullptr;
  // The state is worked out from the owner on each call and not remembered: the button shows on
  // only if there is a store and the owner's layer edit part has an event qualifier.
  const bool active = table_store && owner_edit && owner_edit->get_HK_event_qualifier();
  HKE_shape_show_button_state(is_active_button, active ? 1 : 0);
}

// Turning the table on or off acts mostly on its owner graphic: the owner's public object is what
// gets its event qualifier enabled or disabled, while the store is told to switch the events of
// its representations.
void HKE_Table_Editor::HKE_choose_active(ZQ_Root *sender) {
  // The inspector's own button is preferred and the sender is read only when that button is not
  // connected.
  const uint8_t state = HKE_shape_button_state(is_active_button ? is_active_button : sender);
  HKE_bind_public_table();
  KOT_Graphic_Script *owner_script = owner_graphic ? owner_graphic->script_part : nullptr;
  if (state) {
    // The owner gets a public object only if it has none and is a layer. With any other owner
    // lacking one, owner_public below stays null and no events are enabled on it.
    if (owner_script && !owner_script->get_KOT_public_object() && dynamic_cast<HK_Layer *>(owner_graphic))
      HK_Layer::HK_class_information()->HK_attach_public_object(owner_graphic);
    ZQ_Root *owner_public = owner_script ? owner_script->get_KOT_public_object() : nullptr;
    if (auto *graphic = dynamic_cast<ZQPUBLIC_Layer *>(owner_public)) graphic->enableEventQualifier();
    // The inspector keeps one reference of its own while the table is
    // active, so turning it off never leaves the script part holding an
    // object that has gone.
    if (owner_public != held_public_object) {
      // The old reference is given up before the new one is taken, and the test above skips both
      // when the object is unchanged, so pressing the button twice does not add a second
      // reference.
      release_held_public_object();
      held_public_object = owner_public;
      if (held_public_object) held_public_object->KOF_retain();
    }
    // The graphics built from the table's columns take events too.
    if (table_store) table_store->HK_enable_representation_events();
  } else {
    // The selection is cleared while the qualifier can still be reached, before events are
    // disabled and the owner's public object is detached.
    if (auto *qualifier = dynamic_cast<HK_Table_Event_Qualifier *>(table_qualifier())) qualifier->HK_clear_table_selection();
    update_public_table();
    ZQ_Root *owner_public = owner_script ? owner_script->get_KOT_public_object() : nullptr;
    if (auto *graphic = dynamic_cast<ZQPUBLIC_Layer *>(owner_public)) graphic->disableEventQualifier();
    // The script part owns its public object: letting go of it there
    // releases it once, and the inspector's own reference goes too.
    if (owner_script && owner_public) owner_script->set_KOT_public_object(nullptr);
    release_held_public_object();
    if (table_store) table_store->HK_disable_representation_events();
  }
  // Both branches arrive here, so the page layer's flag follows the button even when the owner has
  // no script part.
  if (page_layer) page_layer->set_KOT_does_use_event_qualifiers(state);
}

void HKE_Table_Editor::HKE_show_does_formatting() {
  hke_table_enable(does_formatting_button, table_store != nullptr);
  HKE_shape_show_button_state(does_formatting_button, table_store && table_store->get_HK_uses_validators() ? 1 : 0);
}

// Changing this setting is a store edit like a title change: it is opened, the column arrangers
// are marked, and the access is closed before the public table is updated.
void HKE_Table_Editor::HKE_choose_does_formatting(ZQ_Root *sender) {
  if (!table_store) return;
  const uint8_t state = HKE_shape_button_state(does_formatting_button ? does_formatting_button : sender);
  start_table_edit();
  table_store->set_HK_uses_validators(state ? 1 : 0);
  table_store->HK_mark_column_arrangers();
  table_store->HK_end_access(HK_TABLE_ACCESS_EDIT);
  update_public_table();
}

// The qualifier holds a set of flags but the button has two states, so any flag that is set shows
// the button as on.
void HKE_Table_Editor::HKE_show_can_edit() {
  auto *qualifier = dynamic_cast<HK_Table_Event_Qualifier *>(table_qualifier());
  hke_table_enable(can_edit_button, qualifier && table_store);
  HKE_shape_show_button_state(can_edit_button, qualifier && table_store && qualifier->get_HK_menu_option_flags() ? 1 : 0);
}

void HKE_Table_Editor::HKE_choose_can_edit(ZQ_Root *sender) {
  auto *qualifier = dynamic_cast<HK_Table_Event_Qualifier *>(table_qualifier());
  if (!qualifier) return;
  // The button sets all flags or none. A qualifier with only some flags set is shown as on, and
  // turning the button off and on again leaves it with every flag. The flags belong to the
  // qualifier, so no store edit is opened here.
  qualifier->set_HK_menu_option_flags(HKE_shape_button_state(can_edit_button ? can_edit_button : sender) ? 0xFFFFFFFFu : 0);
}

// Shows the store's minimum size, or a red notice in its place when there is no store. The normal
// text sets black explicitly, which undoes the red of an earlier notice.
void HKE_Table_Editor::HKE_show_minimum_table_length() {
  if (!table_store) {
    set_label_text(minimum_table_length_label, "There Is No Table Data Store", k_hke_table_red);
    return;
  }
  // Rows and columns come packed in one 64-bit value and are taken apart by the two index helpers.
  // A size of 100 rows and 20 columns reads "Bounding Number Of Rows: 100 Columns: 20".
  const uint64_t size = table_store->get_HK_minimum_table_length();
  const std::string text = "Bounding Number Of Rows: " + hke_table_unsigned_text(HK_table_index_row(size)) +
                           " Columns: " + hke_table_unsigned_text(HK_table_index_column(size));
  set_label_text(minimum_table_length_label, text.c_str(), k_hke_table_black);
}

void HKE_Table_Editor::HKE_enable_offset_controls() {
  for (ZQ_Root *control : {row_offset_slider, row_offset_stepper, column_offset_slider, column_offset_stepper, edit_menu_popup})
    hke_table_enable(control, table_store != nullptr);
}

// The alignment tool (the record's tenth inspector) lays the table's
// cells out in rows and columns.
void HKE_Table_Editor::HKE_show_alignment_tab(ZQ_Root *sender) {
  // If the kind change is handled there, nothing more is done here.
  if (KOT_handle_kind_change(sender)) return;
  // The alignment inspector is found by its class name, so this file needs no header for it. If
  // the class, the facility or the editor is not available, the call returns without showing
  // anything.
  ZQ_Class *cls = KOF_class_from_name("HKE_Alignment_Editor");
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  auto *editor = cls && facility ? dynamic_cast<KOT_Editor *>(facility->KOT_editor_of_class_for_object(cls, owner))
                                 : nullptr;
  if (!editor) return;
  editor->KOT_show_for_object_sender(edited_object, current_tab);
  kind_change_in_progress = 0;
}

// Runs the whole tab refresh again, since a change in the table can affect its size, title and
// columns together. This also takes the current column from the table's selection anew.
void HKE_Table_Editor::HK_table_did_change(ZQ_Root *) {
  HKE_show_spreadsheet_tab();
  refresh_navigator();
}

// This inspector offers the table no association, so the request to perform one does nothing.
ZQ_Root *HKE_Table_Editor::HK_association_for_table(ZQ_Root *) { return nullptr; }
void HKE_Table_Editor::HK_perform_association(ZQ_Root *) {}

// These pop-ups are filled at the moment they open, so their items reflect the columns as they are
// then. A new pop-up filled this way needs its own branch here; other senders go to the base
// class.
void HKE_Table_Editor::HK_control_did_begin_panel(ZQ_Root *sender) {
  if (HKE_shape_sender_is(sender, x_column_index_popup)) HKE_fill_x_column_popup();
  else if (HKE_shape_sender_is(sender, y_column_index_popup)) HKE_fill_y_column_popup();
  else if (HKE_shape_sender_is(sender, label_column_index_popup)) HKE_fill_label_column_popup();
  else if (HKE_shape_sender_is(sender, column_operation_popup)) HKE_fill_column_operations_popup();
  else if (HKE_shape_sender_is(sender, formatter_operation_popup)) HKE_fill_formatter_operations_popup();
  else if (HKE_shape_sender_is(sender, representation_operation_popup)) HKE_fill_representations_popup();
  else HKE_Graphic_Geometry_Editor::HK_control_did_begin_panel(sender);
}

// Every item is included, whichever control or index is asked about.
uint8_t HKE_Table_Editor::HK_control_should_include_item_at_index_flags(ZQ_Root *, ZQ_Root *, uint32_t, uint32_t) {
  return 1;
}

void HKE_Table_Editor::HK_control_did_highlight_item(ZQ_Root *, ZQ_Root *) {}

// ---- Store type and example data ----

void HKE_Table_Editor::HKE_show_table_data_type() { HKE_shape_show_popup_index(table_data_type_popup, table_store ? 1 : 0); }

// With no store there is nothing to erase, so the choice is applied at once with a null answer.
// Otherwise the user is asked first, and the method named in the string receives the answer;
// renaming that method means changing the string too.
void HKE_Table_Editor::HKE_choose_table_data_type(ZQ_Root *) {
  if (!table_store) {
    HKE_apply_table_data_type(nullptr);
    return;
  }
  ask(table_data_type_popup, "HKE_apply_table_data_type:", "Change Data Store?",
      "Tables can have different types of sources (stores). If the store type is changed then the data associated "
      "with the current store will be permenantly erased. Do you really want to change the store type?",
      "Change Store", "Cancel");
}

void HKE_Table_Editor::HKE_apply_table_data_type(ZQ_Root *answer) {
  // A null answer means no question was asked and counts as consent, the same as code 1.
  const uint32_t code = answer ? answer_code(answer) : 1;
  if (code != 1) {
    // The pop-up already shows the item the user picked, so after a refusal it is set back to
    // match the store that is still in place.
    HKE_show_table_data_type();
    return;
  }
  auto *source = dynamic_cast<HK_Data_Table_Source *>(source_part);
  if (!source) return;
  // Item 1 makes a store and any other item removes it. Picking item 1 while a store exists still
  // replaces that store with a new, empty one.
  const uint32_t item = HKE_shape_popup_index(table_data_type_popup);
  HKE_shape_set_undo_title(this, "Table Data Type", HKE_HISTORY_NONE);
  HK_Table_Edit *old_store = table_store;
  const bool owned = source->get_HK_owns_table_data() != 0;
  // The old store stays alive until its representations let go of it.
  if (old_store) old_store->KOF_retain();
  // The swap of the store and of the ownership flag lies entirely between begin and end, so both
  // fall within one change.
  HKE_begin_change();
  if (item == 1) {
    ZQ_Ref<HK_Table_Edit> made(static_cast<HK_Table_Edit *>((new HK_Table_Edit)->KOF_init()));
    made->set_HK_table_graphic(dynamic_cast<KOT_Graphic_Master *>(edited_object));
    made->HK_will_update_data();
    source->set_HK_source_table_data(made.get());
    source->set_HK_owns_table_data(1);
    made->KOF_retain();  // the source part owns what it holds when the flag is set
    // table_store is a plain pointer. The local reference ends with this block, so it is the
    // source part's reference, taken on the line above, that keeps the store alive.
    table_store = made.get();
  } else {
    source->set_HK_source_table_data(nullptr);
    source->set_HK_owns_table_data(0);
    table_store = nullptr;
  }
  HKE_end_change();
  // Binding comes after table_store is updated and before the old store is released, so an
  // existing public table is given the new store, or null, while the old one still exists.
  HKE_bind_public_table();
  if (old_store) {
    old_store->HK_release_column_arrangers();
    (void)owned;
    // Gives back the reference taken before the change; after this old_store must not be used.
    old_store->KOF_release();
  }
  // A new store starts at its first column, while -1 stands for no current column.
  if (table_store) current_column = 0;
  else current_column = -1;
  update_public_table();
  HKE_show_spreadsheet_tab();
}

void HKE_Table_Editor::HKE_enable_preconfigured_popup() { hke_table_enable(preconfigured_type_popup, table_store != nullptr); }

// The choice is kept in a member because the answer arrives in a separate call that carries only
// the reply, not the pop-up's item.
void HKE_Table_Editor::HKE_choose_preconfigured_data(ZQ_Root *) {
  preconfigured_choice = HKE_shape_popup_index(preconfigured_type_popup);
  ask(preconfigured_type_popup, "HKE_apply_preconfigured_data:", "Preconfigured Data",
      "Preconfigured Data is good to see examples of different types of tables. Using Preconfigured Data will "
      "permenantly erase the current data. Do you really want to preconfigure with new data?",
      "Preconfigure", "Cancel");
}

void HKE_Table_Editor::HKE_apply_preconfigured_data(ZQ_Root *answer) {
  const uint32_t code = answer ? answer_code(answer) : 1;
  // The store is tested again here, since the question can be asked without one and the example
  // data has nowhere to go in that case.
  if (code != 1 || !table_store) return;
  HKE_shape_set_undo_title(this, "Preconfigured Data", HKE_HISTORY_NONE);
  HKE_begin_change();
  // An index other than 0, 1 or 2 leaves the data as it is, though the refresh below still runs.
  if (preconfigured_choice == 0) HKE_make_empty_spreadsheet();
  else if (preconfigured_choice == 1) HKE_make_reference_spreadsheet();
  else if (preconfigured_choice == 2) HKE_make_function_spreadsheet();
  // The source part updates its geometry from the new data before the draw part pulls from it.
  if (source_part) source_part->HK_update_geometry();
  if (draw_part) draw_part->HK_pull_source_data();
  HKE_end_change();
  update_public_table();
  HKE_show_group_title();
  HKE_enable_offset_controls();
  HKE_show_minimum_table_length();
  HKE_show_current_column();
  HKE_show_x_column();
  HKE_show_y_column();
}

// Also the first step of the two example tables below. The column choices are reset even without a
// store, so none of them can refer to a column that is about to be cleared: the current column
// becomes 0 and the x, y and label columns become -1, meaning none.
void HKE_Table_Editor::HKE_make_empty_spreadsheet() {
  current_column = 0;
  x_column = y_column = label_column = -1;
  if (!table_store) return;
  table_store->HK_clear_data(HK_TABLE_CHANGE_REMOVE);
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Empty Spreadsheet"));
  table_store->set_HK_table_name(title.get());
}

// Builds 20 columns of 100 cells whose text names their own position, which makes it easy to see
// which cell is showing when the table is scrolled or rearranged.
void HKE_Table_Editor::HKE_make_reference_spreadsheet() {
  HKE_make_empty_spreadsheet();
  if (!table_store) return;
  // The old headings are removed first so that none are left beside the twenty set in the loop.
  if (KOF_Widestring_List *headers = table_store->get_HK_column_titles()) headers->KOF_remove_all_elements();
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Preconfigured Reference Spreadsheet"));
  table_store->set_HK_table_name(title.get());
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  for (uint32_t c = 0; c < 20; ++c) {
    // The column has to exist before its cell list is fetched; a column without a widestring list
    // is skipped, heading included.
    table_store->HK_ensure_column_at_index(c);
    auto *cells = dynamic_cast<KOF_Widestring_List *>(table_store->HK_column_array_at_index(c));
    if (!cells) continue;
    // The list is sized before the loop, which writes straight into elements and would otherwise
    // run past its end.
    cells->KOF_resize_to_length(100);
    // Indexes start at 0 but the text counts from 1, row first: r = 0 and c = 4 give "Cell 1, 5".
    for (uint32_t r = 0; r < 100; ++r)
      cells->elements[r]->KOF_set_from_utf8("Cell " + hke_table_unsigned_text(r + 1) + ", " + hke_table_unsigned_text(c + 1));
    text->KOF_set_from_utf8("Column " + hke_table_unsigned_text(c + 1));
    table_store->HK_replace_column_title_at_index_with(c, text.get());
  }
}

// Fills five columns of 15 rows and stores with each the formula that describes it. The cells are
// calculated here in C++ and not by evaluating the formula, so the formula text and the matching
// case in the switch must be changed together.
void HKE_Table_Editor::HKE_make_function_spreadsheet() {
  HKE_make_empty_spreadsheet();
  if (!table_store) return;
  if (KOF_Widestring_List *headers = table_store->get_HK_column_titles()) headers->KOF_remove_all_elements();
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Preconfigured Function Spreadsheet"));
  table_store->set_HK_table_name(title.get());
  struct Column {
    const char *header, *formula, *prefix;
  };
  // The position in this array is the column number and also the case number in the switch below,
  // so reordering the entries means reordering the cases.
  static const Column columns[5] = {{"Labels", "i", "Label "},
                                    {"Index", "i", ""},
                                    {"Quadratic", "i * i", ""},
                                    {"Fraction", "0.5 * i", ""},
                                    {"Sin", "sin((i - 1.0) * 0.1)", ""}};
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  for (uint32_t c = 0; c < 5; ++c) {
    table_store->HK_ensure_column_at_index(c);
    auto *cells = dynamic_cast<KOF_Widestring_List *>(table_store->HK_column_array_at_index(c));
    if (!cells) continue;
    cells->KOF_resize_to_length(15);
    // i counts from 1 because the formulas use a one-based row number. For i = 3 the cells hold
    // "Label 3", 3, 9, 1.5 and the sine of 0.2.
    for (uint32_t i = 1; i <= 15; ++i) {
      std::string cell;
      switch (c) {
        case 0: cell = "Label " + hke_table_unsigned_text(i); break;
        case 1: cell = hke_table_unsigned_text(i); break;
        // The first factor is widened to 64 bits before multiplying, so the product is not limited
        // to 32 bits should the row count grow.
        case 2: cell = hke_table_unsigned_text(uint64_t(i) * i); break;
        case 3: cell = hke_table_double_text(0.5 * i); break;
        default: cell = hke_table_double_text(std::sin((i - 1.0) * 0.1)); break;
      }
      // Row i is stored at element i - 1, so the last row, 15, lands in element 14 of the 15
      // allotted.
      cells->elements[i - 1]->KOF_set_from_utf8(cell);
    }
    text->KOF_set_from_utf8(columns[c].header);
    table_store->HK_replace_column_title_at_index_with(c, text.get());
    // An existing formula record is reused. If there is none, one is made, set and read back, and
    // the code goes on with the record that formula_of returns. If that is still null the column
    // keeps its cells and heading but gets no formula.
    auto *record = dynamic_cast<KOT_Coded_Value_Record *>(formula_of(c));
    if (!record) {
      ZQ_Ref<KOT_Coded_Value_Record> made((new KOT_Coded_Value_Record)->KOF_init());
      set_formula(c, made.get());
      record = dynamic_cast<KOT_Coded_Value_Record *>(formula_of(c));
      if (!record) continue;
    }
    // The record's row count has to match the 15 cells the column was sized to above.
    record->set_KOT_row_count(15);
    hke_table_set_record_texts(record, columns[c].formula, columns[c].prefix, "");
  }
}
