// The table event qualifier's context menu: the items it offers and the
// pop-up it shows them in, and the whole-table, file and formula commands
// that open the panels.
#include "engine/panels/hk_table_context_menu.h"

#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_table_group.h"
#include "engine/panels/hk_table_column_formula.h"
#include "engine/panels/hk_table_converter_selector.h"
#include "engine/panels/hk_table_file_transfer.h"
#include "engine/panels/hk_table_formula.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_data.h"
#include "engine/tables/hk_table_data_text.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "engine/tables/hk_table_group_cells.h"
#include "foundation/collections/kof_collection.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_coded_value_record.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_view_master.h"

#include <algorithm>
#include <string>

namespace {

// Marks an index as unset. Zero is a valid row or column, so selection fields are compared with
// this value before they are used as an index.
constexpr uint32_t k_menu_none = 0xFFFFFFFFu;
constexpr uint32_t k_menu_remote_import_action_kind = 4;
constexpr uint32_t k_menu_title_disabled_look = 2;
constexpr const char *k_menu_localisation_table = "HKDN_Table_Event_Qualifier";

// Both halves must be set. A pair such as {3, k_menu_none} is refused, so the block range below
// never takes the unset mark for a column.
bool menu_pair_set(KOT_Index_Pair p) { return p.index_1 != k_menu_none && p.index_2 != k_menu_none; }

// The kind bit of a selection state in the command and menu flags.
int32_t menu_kind_bit(uint32_t state) {
  // Both row states share bit 1 and both column states share bit 3, so the way a row or column was
  // picked makes no difference to the flags tested. A column gives 1u << 3 = 0x08, the mask the
  // Formula item tests directly, and the whole table gives 1u << 6 = 0x40.
  switch (state) {
    case HK_TABLE_SELECTION_CELL: return 0;
    case HK_TABLE_SELECTION_ROW:
    case HK_TABLE_SELECTION_ROW_BY_HIT: return 1;
    case HK_TABLE_SELECTION_COLUMN:
    case HK_TABLE_SELECTION_DESCRIBED_COLUMN: return 3;
    case HK_TABLE_SELECTION_BLOCK: return 5;
    case HK_TABLE_SELECTION_WHOLE_TABLE: return 6;
    // States without a bit give -1, which menu_has_bit turns into false.
    default: return -1;
  }
}

// The sign test must come first, because shifting by a negative count is undefined.
bool menu_has_bit(uint32_t flags, int32_t bit) { return bit >= 0 && (flags & (1u << bit)) != 0; }

// What the table's page gives the menu and the commands.
struct Menu_Place {
  // Plain pointers, none of them retained here. Each stays null when a step of the lookup fails,
  // so a caller tests the one it needs.
  KOT_Page_Layer *page = nullptr;
  KOT_User_Facility *facility = nullptr;
  KOT_Copy_Service *copy_service = nullptr;
  KOT_Selector_Manager *manager = nullptr;
};

// Walks from the table to its widget, page, document, facility and copy service, passing null
// along from the first step that fails. The manager hangs off the page, so it can be found even
// when there is no facility.
Menu_Place menu_place(HK_Data_Table *table) {
  Menu_Place place;
  if (!table) return place;
  KOT_Graphic_Master *holder = table->get_KOT_owner_graphic();
  // A table that sits inside an owner graphic is found through the owner's widget; its own widget
  // counts only when it has no owner.
  auto *widget = dynamic_cast<KOT_View_Master *>(holder ? holder->get_KOT_widget() : table->get_KOT_widget());
  place.page = widget ? widget->get_KOT_page_layer() : nullptr;
  auto *document = dynamic_cast<KOT_Controls_Holder *>(place.page ? place.page->get_KOT_document() : nullptr);
  place.facility = document ? document->get_KOT_user_facility() : nullptr;
  place.copy_service = place.facility ? dynamic_cast<KOT_Copy_Service *>(place.facility->get_KOT_copy_service()) : nullptr;
  place.manager = place.page ? place.page->get_KOT_selector_manager_if_any() : nullptr;
  return place;
}

// The item's text: the default, localised by the facility's default nib
// loader when its table has the key.
KOF_Widestring *menu_title(KOT_User_Facility *facility, const char *text, const char *key) {
  // The caller gets a new string and owns its reference.
  ZQ_Ref<KOF_String> localised((new KOF_String)->KOF_init_with_capacity(128));
  localised->KOF_append_c_string(KOF_C_String{text, uint32_t(std::char_traits<char>::length(text))});
  if (KOT_Bundle_Loader *loader = facility ? facility->KOT_nib_loader_for_bundle(nullptr) : nullptr) {
    ZQ_Ref<KOF_String> k(KOF_new_string(key));
    ZQ_Ref<KOF_String> table(KOF_new_string(k_menu_localisation_table));
    // The string already holds the default text and is handed over to be changed in place, so
    // without a loader the default is what the item shows.
    loader->KOT_localize_string_key_table(localised.get(), k.get(), table.get());
  }
  return (new KOF_Widestring)->KOF_init_from_utf8(KOF_text(localised.get()));
}

// A column passes the Invalidate test when its values can be not-a-number.
bool menu_column_invalidates(HK_Table_Data_Source *data, uint32_t column, uint32_t row) {
  const uint32_t type = data->HK_column_type_at_index(column);
  switch (type) {
    // Types outside this list, apart from table edit cells, give false and so lead to the title
    // Empty.
    case 1: case 2: case 5: case 6: case 7: case 8: case 23: case 24: case 25: case 26: case 27: return true;
    case HK_COLUMN_TYPE_TABLE_EDIT_CELL: {
      auto *edit = dynamic_cast<HK_Table_Edit *>(data);
      // A validator is looked up by a column and row pair, so an unset row is replaced by row 0
      // rather than packed into the index as all ones.
      ZQ_Root *validator = edit ? edit->HK_validator_for_table_index(HK_table_index(column, row == k_menu_none ? 0 : row)) : nullptr;
      // Compares the class record itself, so a validator of another class, even one derived from
      // the number validator, does not count.
      return validator && validator->get_KOF_class() == KOT_Number_Validator::KOF_class_record();
    }
    default: return false;
  }
}

}  // namespace

// ---- The menu ----

void HK_Table_Context_Menu::HK_pop_up_context_menu() {
  // Finds the graphic that stands for the selection, takes a point from its bounds, replaces the
  // pop-up of an earlier call, then fills the new one and shows it at that point.
  HK_Table_Event_Qualifier *q = qualifier;
  if (!q) return;
  // Cleared before the table is checked, so even a call that shows no menu leaves the cell edit
  // disarmed.
  q->cell_edit_armed = 0;
  HK_Data_Table *t = q->HK_table_graphic();
  HK_Data_Table_Edit *e = q->HK_table_edit_part();
  if (!t) return;
  const uint32_t s = q->selection_state;
  // A missing edit part reads as -1, the same as no saved child, and the menu is then placed by
  // the table's own bounds.
  const int32_t i = e ? e->get_HK_saved_child_index() : -1;
  // A saved child without a selection of a known kind shows no menu at all. With no saved child
  // the call goes on, and the menu can still offer Select All.
  if ((s == HK_TABLE_SELECTION_NONE || s > HK_TABLE_SELECTION_WHOLE_TABLE) && i != -1) return;
  KOT_Graphic_Master *anchor = nullptr;
  // The saved child index has a meaning only within one list: cells and blocks index the source's
  // graphics, rows the row headers and columns the column headers. A missing list leaves the
  // anchor null.
  if (i != -1 && s != HK_TABLE_SELECTION_WHOLE_TABLE) {
    HK_Graphic_List *list = nullptr;
    if (s == HK_TABLE_SELECTION_CELL || s == HK_TABLE_SELECTION_BLOCK) list = q->HK_table_source() ? q->HK_table_source()->get_HK_graphic_list() : nullptr;
    auto *draw = dynamic_cast<HK_Table_Group_Draw *>(t->draw_part);
    if (s == HK_TABLE_SELECTION_ROW || s == HK_TABLE_SELECTION_ROW_BY_HIT) list = draw ? draw->get_HK_row_header_list() : nullptr;
    if (s == HK_TABLE_SELECTION_COLUMN || s == HK_TABLE_SELECTION_DESCRIBED_COLUMN)
      list = draw ? draw->get_HK_column_header_list() : nullptr;
    anchor = list ? list->HK_graphic_at_index(uint32_t(i)) : nullptr;
  }
  KOG_Point point{0, 0};
  if (anchor && anchor->bounds_part) {
    const KOT_Rectangle r = anchor->bounds_part->bounds.graphic;
    // The middle of the anchor. Bounds from (10, 20) to (50, 40) give (30, 30), while the same
    // bounds on the table in the branch below give (30, 40), the middle of its maximum y edge.
    point = {(r.minimum.x + r.maximum.x) / 2, (r.minimum.y + r.maximum.y) / 2};
  } else if (t->bounds_part) {
    const KOT_Rectangle r = t->bounds_part->bounds.graphic;
    point = {(r.minimum.x + r.maximum.x) / 2, r.maximum.y};
  }
  // The bounds are in graphic coordinates but the pop-up is placed in the page's host view, so the
  // point is converted in place when a mapping exists.
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(t->draw_part))
    if (HK_Coordinate_Mapping *mapping = draw->get_HK_coordinate_mapping()) mapping->HK_point_to_view(&point);
  // The earlier pop-up is closed and detached from its owner graphic before its reference goes.
  // This has to happen before the field is overwritten below, or that reference would be lost.
  if (auto *open = dynamic_cast<HK_Popup_Button_Qualifier *>(q->context_menu)) {
    open->HK_close_menu();
    open->HK_attach_owner_graphic(nullptr);
    ZQ_RELEASE(q->context_menu);
  }
  HK_Popup_Button_Qualifier *menu = HK_Popup_Button_Qualifier::HK_popup_menu_for_graphic(t->get_KOT_owner_graphic());
  if (!menu) return;
  // Stored without a retain, yet released at the next pop-up, so the reference from the factory is
  // treated as the qualifier's own.
  q->context_menu = menu;
  menu->target = q;
  menu->set_HK_menu_placement(s == HK_TABLE_SELECTION_ROW || s == HK_TABLE_SELECTION_ROW_BY_HIT ? 3 : 2);
  q->HK_build_table_context_menu(menu);
  const Menu_Place place = menu_place(t);
  menu->HK_pop_up_for_event_in_view_at(nullptr, place.page ? place.page->get_KOT_host_view() : nullptr, {point.x, point.y});
}

void HK_Table_Context_Menu::HK_close_context_menu() {
  // Only dismisses the menu. The pointer stays in context_menu until the next pop-up closes,
  // detaches and releases it.
  if (auto *menu = dynamic_cast<HK_Popup_Button_Qualifier *>(qualifier ? qualifier->context_menu : nullptr)) menu->HK_dismiss_menu();
}

uint8_t HK_Table_Context_Menu::HK_context_menu_is_open() {
  // A stored pointer does not mean an open menu, since dismissing leaves it in place, so the menu
  // itself is asked.
  auto *menu = dynamic_cast<HK_Popup_Button_Qualifier *>(qualifier ? qualifier->context_menu : nullptr);
  return menu ? menu->get_HK_menu_is_open() : 0;
}

// Appends a disabled title, then the commands the selection kind and flags allow, then Associate
// and the presentation items. It never clears the menu, so it expects a fresh one; an object that
// is not a pop-up button qualifier is left untouched.
void HK_Table_Context_Menu::HK_build_table_context_menu(ZQ_Root *popup) {
  HK_Table_Event_Qualifier *q = qualifier;
  auto *menu = dynamic_cast<HK_Popup_Button_Qualifier *>(popup);
  if (!q) return;
  HK_Table_Data_Source *d = q->HK_table_data();
  if (!menu) return;
  const Menu_Place place = menu_place(q->HK_table_graphic());
  KOT_Copy_Service *service = place.copy_service;
  const bool can_paste = service && service->KOT_can_provide_type(service->get_KOT_tabular_text_type());
  const uint32_t presentation = d ? d->get_HK_element_presentation() : 0;
  const KOT_Index_Pair mn = q->HK_minimum_length(), mx = q->HK_maximum_length();
  // The kind and its title (worked out on copies; nothing is stored).
  uint32_t kind = q->selection_state;
  HK_Data_Table_Edit *e = q->HK_table_edit_part();
  // With nothing selected, the hit region saved by the edit part stands in as the kind, so the
  // menu can follow what was hit.
  if (kind == HK_TABLE_SELECTION_NONE && e) kind = e->get_HK_saved_hit_region();
  std::string title;
  {
    // HK_selection_description works on the qualifier's own fields and leaves its answer in
    // selection_title. The fields are therefore saved, the kind is put in for one call, the title
    // is copied out and the fields are put back. Without the restore, opening a menu would change
    // the selection.
    const uint32_t saved_state = q->selection_state;
    const KOT_Index_Pair saved_cell = q->selected_cell;
    const uint32_t saved_row = q->selected_row, saved_column = q->selected_column;
    const std::string saved_title = q->selection_title;
    const uint8_t saved_enabled = q->selection_title_enabled;
    q->selection_state = kind;
    q->HK_selection_description();
    title = kind <= HK_TABLE_SELECTION_WHOLE_TABLE || kind == HK_TABLE_SELECTION_FROM_HIT ? q->selection_title : "None";
    q->selection_state = saved_state;
    q->selected_cell = saved_cell;
    q->selected_row = saved_row;
    q->selected_column = saved_column;
    q->selection_title = saved_title;
    q->selection_title_enabled = saved_enabled;
  }
  {
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(title));
    HK_Control_Item *item = menu->HK_add_item_with_title(text.get());
    // The title item carries no action and is disabled, so it heads the menu and cannot be chosen.
    item->set_HK_qualifier_enabled(0);
    item->set_HK_disabled_look(k_menu_title_disabled_look);
  }
  // Holds the new title in a ZQ_Ref so that its reference is dropped once the item is made. The
  // item is returned because Import From File has more to set on it.
  auto add = [&](const char *text, const char *key, const char *action) {
    ZQ_Ref<KOF_Widestring> title_text(menu_title(place.facility, text, key));
    return menu->HK_add_item_with_title_action(title_text.get(), KOF_selector_from_name(action));
  };
  // E gates commands that change the table, X gates Copy and the exports, O gates Edit, and S
  // gates Select All and Deselect. E and X are read with the bits of menu_kind_bit, which is why
  // the whole table is tested with 0x40.
  const uint32_t E = q->edit_command_flags, X = q->extra_menu_flags, O = q->menu_option_flags, S = q->index_selection_kind;
  bool edit_offered = false;
  // With no selection, Select All is the only item this branch can add; the others need the whole
  // table.
  if (kind == HK_TABLE_SELECTION_NONE || kind == HK_TABLE_SELECTION_WHOLE_TABLE) {
    const bool whole = kind == HK_TABLE_SELECTION_WHOLE_TABLE;
    if (whole && can_paste && (E & 0x40)) add("Import", "import_title", "HK_import_action:");
    if (whole && (X & 0x40)) add("Export", "export_title", "HK_export_action:");
    if (whole && (E & 0x40)) {
      HK_Control_Item *item = add("Import From File...", "import_from_file_title", "HK_import_from_file_action:");
      // For a remote facility the qualifier is registered to take the reply under the same action,
      // and the reply text is cleared so that none from before is left. The importer withdraws all
      // three settings when it finishes.
      if (place.facility && place.facility->get_KOF_kind() == KOT_FACILITY_REMOTE) {
        item->set_HK_action_kind(k_menu_remote_import_action_kind);
        place.facility->set_KOT_reply_target(q);
        place.facility->set_KOT_reply_action(KOF_selector_from_name("HK_import_from_file_action:"));
        place.facility->set_KOT_reply_text(nullptr);
      }
    }
    if (whole && (X & 0x40)) add("Export To File...", "export_from_file_title", "HK_export_to_file_action:");
    if (whole && (E & 0x40) && d && d->get_HK_number_of_columns() > 0) add("Remove", "remove_title", "HK_remove_action:");
    if (whole && (S & HK_TABLE_SELECTS_NONE)) add("Deselect", "deselect_title", "HK_deselect_action:");
    if (!whole && (S & HK_TABLE_SELECTS_ALL)) add("Select All", "select_all_title", "HK_select_all_action:");
  } else if (kind > HK_TABLE_SELECTION_WHOLE_TABLE) {
    if (S & HK_TABLE_SELECTS_NONE) add("Deselect", "deselect_title", "HK_deselect_action:");
    if (S & HK_TABLE_SELECTS_ALL) add("Select All", "select_all_title", "HK_select_all_action:");
  } else {
    const int32_t b = menu_kind_bit(kind);
    const bool cell = kind == HK_TABLE_SELECTION_CELL, block = kind == HK_TABLE_SELECTION_BLOCK;
    const bool row = kind == HK_TABLE_SELECTION_ROW || kind == HK_TABLE_SELECTION_ROW_BY_HIT;
    const bool column = kind == HK_TABLE_SELECTION_COLUMN || kind == HK_TABLE_SELECTION_DESCRIBED_COLUMN;
    // The columns Cut and Empty act on.
    uint32_t first = k_menu_none, last = k_menu_none;
    if (cell && q->selected_cell.index_2 != k_menu_none) first = last = q->selected_cell.index_2;
    if (row) {
      // A row covers every column, so 4 columns give 0 to 3. The test for zero keeps 0 - 1 from
      // wrapping round to the unset mark.
      first = 0;
      last = mn.index_2 > 0 ? mn.index_2 - 1 : 0;
    }
    if (column && q->selected_column != k_menu_none) first = last = q->selected_column;
    if (block && menu_pair_set(q->block_anchor) && menu_pair_set(q->block_end)) {
      // The block may have been dragged either way. An anchor in column 5 and an end in column 2
      // give the range 2 to 5.
      first = std::min(q->block_anchor.index_2, q->block_end.index_2);
      last = std::max(q->block_anchor.index_2, q->block_end.index_2);
    }
    // Testing first is enough, because every branch above sets first and last together.
    const bool has_range = first != k_menu_none;
    const bool editable = menu_has_bit(E, b);
    if (menu_has_bit(X, b)) add("Copy", "copy_title", "HK_copy_action:");
    if (editable && has_range) add("Cut", "cut_title", "HK_cut_action:");
    if (can_paste && editable) add("Paste", "paste_title", "HK_paste_action:");
    if (editable && has_range && d) {
      bool invalidates = true;
      // One column that cannot be invalidated turns the title into Empty for the whole range: a
      // type 1 column followed by a type 3 column stops the loop at the second. The 64-bit counter
      // lets the loop end even for the largest 32-bit last.
      for (uint64_t c = first; c <= last && invalidates; ++c)
        invalidates = menu_column_invalidates(d, uint32_t(c), q->block_anchor.index_1);
      add(invalidates ? "Invalidate" : "Empty", "empty_title", "HK_empty_action:");
    }
    // Equal minimum and maximum lengths mean that the size is fixed in that direction. A table
    // held at 3 rows offers no Remove for a cell, row or block, though it may still offer it for a
    // column.
    const bool rows_vary = mn.index_1 != mx.index_1, columns_vary = mn.index_2 != mx.index_2;
    if (editable && ((cell || row || block) ? rows_vary : columns_vary)) add("Remove", "remove_title", "HK_remove_action:");
    // Insert needs room to grow, so the minimum must lie below the maximum, and it is not offered
    // for a block.
    if (editable && !block && ((cell || row) ? mn.index_1 < mx.index_1 : mn.index_2 < mx.index_2))
      add("Insert", "insert_title", "HK_insert_action:");
    if (column && (E & 0x08) && (presentation == 0 || presentation == 2)) add("Formula", "formula_title", "HK_formula_action:");
    // Edit has option bits of its own: a column is tested with 0x10 here, not with the 0x08 of its
    // kind bit.
    if ((cell && (O & 0x01)) || (column && (O & 0x10))) {
      add("Edit", "edit_title", "HK_edit_action:");
      edit_offered = true;
    }
    if (S & HK_TABLE_SELECTS_NONE) add("Deselect", "deselect_title", "HK_deselect_action:");
    if (S & HK_TABLE_SELECTS_ALL) add("Select All", "select_all_title", "HK_select_all_action:");
  }
  // Associate goes only with an offered Edit, and only when the owner names at least one
  // association for this table.
  if (auto *helper = dynamic_cast<HK_Table_Owner_Protocol *>(q->owner); helper && edit_offered) {
    auto *list = dynamic_cast<KOF_Collection *>(helper->HK_associations_for_table(dynamic_cast<ZQ_Root *>(q->table_controller)));
    if (list && list->get_KOF_length() > 0) add("Associate", "associate_title", "HK_associate_action:");
  }
  // Added for any selection kind. The values exclude each other, so at most one of the two items
  // appears, and without data the presentation is 0 and neither does.
  if (presentation == 2) add("Atomic", "atomic_title", "HK_presentation_action:");
  if (presentation == 1) add("Component", "component_title", "HK_presentation_action:");
}

// ---- The panels ----

uint8_t HK_Table_Context_Menu::HK_export_table_deleting(uint8_t deleting) {
  // A result of 1 means that the exporter was found and asked, not that text was written: the
  // panel may still be cancelled.
  HK_Table_Event_Qualifier *q = qualifier;
  const Menu_Place place = menu_place(q ? q->HK_table_graphic() : nullptr);
  if (!place.manager) return 0;
  // Closing must come before the exporter is set up. If its panel is still open, its close notice
  // clears the table interface and target, which would undo the settings made below.
  place.manager->KOT_close_selectors();
  auto *exporter = dynamic_cast<HKD_Table_Exporter *>(
      place.manager->KOT_selector_of_class_variant(HKD_Table_Exporter::KOF_class_record(), 1));
  if (!exporter) return 0;
  exporter->set_HK_table_interface(q->table_controller);
  // Set before the conversion starts, because presenting the panel shows this value in its delete
  // button, or clears it when the table does not allow deletion.
  exporter->set_HK_does_delete(deleting);
  exporter->HK_convert_pasteboard(place.copy_service);
  return 1;
}

// Gives -1 when there is no manager or importer, 1 when the text was read at once, and 0 when the
// panel was asked to take over or nothing was read.
int32_t HK_Table_Context_Menu::HK_import_table() {
  HK_Table_Event_Qualifier *q = qualifier;
  const Menu_Place place = menu_place(q ? q->HK_table_graphic() : nullptr);
  if (!place.manager) return -1;
  place.manager->KOT_close_selectors();
  auto *importer = dynamic_cast<HK_Table_Importer *>(
      place.manager->KOT_selector_of_class_variant(HK_Table_Importer::KOF_class_record(), 1));
  if (!importer) return -1;
  importer->set_HK_table_interface(q->table_controller);
  return importer->HK_convert_pasteboard(place.copy_service);
}

void HK_Table_Context_Menu::HK_transfer_delimited_text_importing(uint8_t importing) {
  // The transfer is asked from the controller on each call. Without one of the expected class
  // nothing happens.
  HK_Table_Controller_Interface *controller = qualifier ? qualifier->table_controller : nullptr;
  auto *transfer = dynamic_cast<HK_Table_File_Transfer *>(controller ? controller->get_HK_file_transfer() : nullptr);
  if (!transfer) return;
  if (importing) transfer->HK_import_delimited_text();
  else transfer->HK_export_delimited_text();
}

void HK_Table_Context_Menu::HK_open_formula_panel() {
  // Chooses the value record for the selected column, finds the header graphic to attach to, loads
  // both into the formula and then presents the panel. Each early return leaves behind what was
  // set up to that point.
  HK_Table_Event_Qualifier *q = qualifier;
  if (!q) return;
  HK_Table_Data_Source *d = q->HK_table_data();
  // Made on first use and then shared by all columns of the plain types below, so it holds the
  // state of one column at a time.
  if (!q->shared_value_record) q->shared_value_record = (new KOT_Coded_Value_Record)->KOF_init();
  // Cleared first, so a column that can have no formula does not keep the target of an earlier
  // one.
  q->formula_target = nullptr;
  if (d && q->selected_column != k_menu_none) {
    const uint32_t t = d->HK_column_type_at_index(q->selected_column);
    if (t == 1 || t == 2 || t == 3 || t == 4 || t == 7 || t == 21 || t == 22 || t == 23) {
      auto *record = static_cast<KOT_Coded_Value_Record *>(q->shared_value_record);
      // The shared record may still describe another column, so its count is set anew and its
      // three texts are emptied.
      record->set_KOT_count(d->HK_number_of_elements_in_column(q->selected_column));
      record->get_KOT_value_text()->KOF_remove_all_elements();
      record->get_KOT_prefix_text()->KOF_remove_all_elements();
      record->get_KOT_suffix_text()->KOF_remove_all_elements();
      q->formula_target = record;
    } else if (t == HK_COLUMN_TYPE_TABLE_EDIT_CELL) {
      auto *edit = dynamic_cast<HK_Table_Edit *>(d);
      KOF_Object_Array *records = edit ? edit->get_HK_column_value_records() : nullptr;
      // The array can be shorter than the table. A column past its end gets no target, and the
      // panel does not open.
      if (records && q->selected_column < records->get_KOF_length()) {
        ZQ_Root *record = records->KOF_object_array_element_at_index(q->selected_column);
        if (!record) {
          // The local reference ends with this block, while the record is used after it. This
          // relies on the array holding a reference of its own.
          ZQ_Ref<KOT_Coded_Value_Record> made((new KOT_Coded_Value_Record)->KOF_init());
          records->KOF_object_array_set_element_at_index_to(q->selected_column, made.get());
          record = made.get();
        }
        q->formula_target = record;
      }
    }
  }
  q->control_graphic = nullptr;
  if (!q->formula_target) return;
  if (q->selection_state != HK_TABLE_SELECTION_COLUMN && q->selection_state != HK_TABLE_SELECTION_DESCRIBED_COLUMN) return;
  // The selected column is a table index but the headers are in shown order, so it is translated
  // first. A column that is not shown has no header, and the panel is not opened.
  const uint32_t shown = q->HK_shown_column_for_table_column(q->selected_column);
  HK_Data_Table *t = q->HK_table_graphic();
  auto *draw = t ? dynamic_cast<HK_Table_Group_Draw *>(t->draw_part) : nullptr;
  HK_Graphic_List *headers = draw ? draw->get_HK_column_header_list() : nullptr;
  if (shown == k_menu_none || !headers) return;
  q->control_graphic = headers->HK_graphic_at_index(shown);
  const Menu_Place place = menu_place(t);
  if (!q->table_formula)
    q->table_formula = (new HK_Table_Formula)->HK_init_with_user_facility(place.facility);
  auto *formula = static_cast<HK_Table_Formula *>(q->table_formula);
  // Filled in before the manager is checked, so HK_evaluate_formula has a prepared formula even
  // when no panel can be shown.
  formula->set_HK_attached_table_data(d);
  formula->set_HK_formula_record(static_cast<KOT_Coded_Value_Record *>(q->formula_target));
  formula->set_HK_formula_column(q->selected_column);
  if (!place.manager) return;
  place.manager->KOT_close_selectors();
  auto *panel = dynamic_cast<HK_Formula_Formatter_Selector *>(
      place.manager->KOT_selector_of_class_variant(HK_Formula_Formatter_Selector::KOF_class_record(), 1));
  // The cast is unchecked, so the column's record array must hold nothing but coded value records.
  static_cast<KOT_Coded_Value_Record *>(q->formula_target)->set_KOT_associated_object(formula);
  if (panel) panel->HK_present_for_control(q);
}

void HK_Table_Context_Menu::HK_evaluate_formula() {
  HK_Table_Event_Qualifier *q = qualifier;
  // Does nothing until HK_open_formula_panel has created the formula.
  auto *formula = dynamic_cast<HK_Table_Formula *>(q ? q->table_formula : nullptr);
  if (!formula) return;
  formula->HK_evaluate();
  // The error code belongs to the evaluation just made. On an error the table is neither updated
  // nor redrawn.
  if (formula->get_HK_error_code() != 0) return;
  if (q->table_controller) {
    q->table_controller->HK_update_table();
    q->table_controller->HK_display_table();
  }
}

ZQ_DEFINE_CLASS(HK_Table_Context_Menu, HK_Table_Menu_Interface, {}, {})
