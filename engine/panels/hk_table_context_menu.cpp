// The table event qualifier's context menu and commands. They reach the
// converter panels, the formula panel and the pop-up menus, so they are
// built with the panels, above the tables the qualifier itself lives with.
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

constexpr uint32_t k_menu_none = 0xFFFFFFFFu;
constexpr uint32_t k_menu_remote_import_action_kind = 4;
constexpr uint32_t k_menu_title_disabled_look = 2;
constexpr const char *k_menu_localisation_table = "HKDN_Table_Event_Qualifier";

bool menu_pair_set(KOT_Index_Pair p) { return p.index_1 != k_menu_none && p.index_2 != k_menu_none; }

// The kind bit of a selection state in the command and menu flags.
int32_t menu_kind_bit(uint32_t state) {
  switch (state) {
    case HK_TABLE_SELECTION_CELL: return 0;
    case HK_TABLE_SELECTION_ROW:
    case HK_TABLE_SELECTION_ROW_BY_HIT: return 1;
    case HK_TABLE_SELECTION_COLUMN:
    case HK_TABLE_SELECTION_DESCRIBED_COLUMN: return 3;
    case HK_TABLE_SELECTION_BLOCK: return 5;
    case HK_TABLE_SELECTION_WHOLE_TABLE: return 6;
    default: return -1;
  }
}

bool menu_has_bit(uint32_t flags, int32_t bit) { return bit >= 0 && (flags & (1u << bit)) != 0; }

// What the table's page gives the menu and the commands.
struct Menu_Place {
  KOT_Page_Layer *page = nullptr;
  KOT_User_Facility *facility = nullptr;
  KOT_Copy_Service *copy_service = nullptr;
  KOT_Selector_Manager *manager = nullptr;
};

Menu_Place menu_place(HK_Data_Table *table) {
  Menu_Place place;
  if (!table) return place;
  KOT_Graphic_Master *holder = table->get_KOT_owner_graphic();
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
  ZQ_Ref<KOF_String> localised((new KOF_String)->KOF_init_with_capacity(128));
  localised->KOF_append_c_string(KOF_C_String{text, uint32_t(std::char_traits<char>::length(text))});
  if (KOT_Bundle_Loader *loader = facility ? facility->KOT_nib_loader_for_bundle(nullptr) : nullptr) {
    ZQ_Ref<KOF_String> k(KOF_new_string(key));
    ZQ_Ref<KOF_String> table(KOF_new_string(k_menu_localisation_table));
    loader->KOT_localize_string_key_table(localised.get(), k.get(), table.get());
  }
  return (new KOF_Widestring)->KOF_init_from_utf8(KOF_text(localised.get()));
}

// A column passes the Invalidate test when its values can be not-a-number.
bool menu_column_invalidates(HK_Table_Data_Source *data, uint32_t column, uint32_t row) {
  const uint32_t type = data->HK_column_type_at_index(column);
  switch (type) {
    case 1: case 2: case 5: case 6: case 7: case 8: case 23: case 24: case 25: case 26: case 27: return true;
    case HK_COLUMN_TYPE_TABLE_EDIT_CELL: {
      auto *edit = dynamic_cast<HK_Table_Edit *>(data);
      ZQ_Root *validator = edit ? edit->HK_validator_for_table_index(HK_table_index(column, row == k_menu_none ? 0 : row)) : nullptr;
      return validator && validator->get_KOF_class() == KOT_Number_Validator::KOF_class_record();
    }
    default: return false;
  }
}

void menu_handled(KOT_Event_Record *event) {
  if (event) event->set_KOT_is_handled(1);
}

}  // namespace

// ---- The menu ----

void HK_Table_Event_Qualifier::HK_pop_up_context_menu(ZQ_Root *) {
  cell_edit_armed = 0;
  HK_Data_Table *t = table();
  HK_Data_Table_Edit *e = edit_part();
  if (!t) return;
  const uint32_t s = selection_state;
  const int32_t i = e ? e->get_HK_saved_child_index() : -1;
  if ((s == HK_TABLE_SELECTION_NONE || s > HK_TABLE_SELECTION_WHOLE_TABLE) && i != -1) return;
  KOT_Graphic_Master *anchor = nullptr;
  if (i != -1 && s != HK_TABLE_SELECTION_WHOLE_TABLE) {
    HK_Graphic_List *list = nullptr;
    if (s == HK_TABLE_SELECTION_CELL || s == HK_TABLE_SELECTION_BLOCK) list = source() ? source()->get_HK_graphic_list() : nullptr;
    auto *draw = dynamic_cast<HK_Table_Group_Draw *>(t->draw_part);
    if (s == HK_TABLE_SELECTION_ROW || s == HK_TABLE_SELECTION_ROW_BY_HIT) list = draw ? draw->get_HK_row_header_list() : nullptr;
    if (s == HK_TABLE_SELECTION_COLUMN || s == HK_TABLE_SELECTION_DESCRIBED_COLUMN)
      list = draw ? draw->get_HK_column_header_list() : nullptr;
    anchor = list ? list->HK_graphic_at_index(uint32_t(i)) : nullptr;
  }
  KOG_Point point{0, 0};
  if (anchor && anchor->bounds_part) {
    const KOT_Rectangle r = anchor->bounds_part->bounds.graphic;
    point = {(r.minimum.x + r.maximum.x) / 2, (r.minimum.y + r.maximum.y) / 2};
  } else if (t->bounds_part) {
    const KOT_Rectangle r = t->bounds_part->bounds.graphic;
    point = {(r.minimum.x + r.maximum.x) / 2, r.maximum.y};
  }
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(t->draw_part))
    if (HK_Coordinate_Mapping *mapping = draw->get_HK_coordinate_mapping()) mapping->HK_point_to_view(&point);
  if (auto *open = dynamic_cast<HK_Popup_Button_Qualifier *>(context_menu)) {
    open->HK_close_menu();
    open->HK_attach_owner_graphic(nullptr);
    ZQ_RELEASE(context_menu);
  }
  HK_Popup_Button_Qualifier *menu = HK_Popup_Button_Qualifier::HK_popup_menu_for_graphic(t->get_KOT_owner_graphic());
  if (!menu) return;
  context_menu = menu;
  menu->target = this;
  menu->set_HK_menu_placement(s == HK_TABLE_SELECTION_ROW || s == HK_TABLE_SELECTION_ROW_BY_HIT ? 3 : 2);
  HK_build_table_context_menu(menu);
  const Menu_Place place = menu_place(t);
  menu->HK_pop_up_for_event_in_view_at(nullptr, place.page ? place.page->get_KOT_host_view() : nullptr, {point.x, point.y});
}

void HK_Table_Event_Qualifier::HK_close_context_menu() {
  if (auto *menu = dynamic_cast<HK_Popup_Button_Qualifier *>(context_menu)) menu->HK_dismiss_menu();
}

uint8_t HK_Table_Event_Qualifier::HK_context_menu_is_open() {
  auto *menu = dynamic_cast<HK_Popup_Button_Qualifier *>(context_menu);
  return menu ? menu->get_HK_menu_is_open() : 0;
}

void HK_Table_Event_Qualifier::HK_build_table_context_menu(ZQ_Root *popup) {
  auto *menu = dynamic_cast<HK_Popup_Button_Qualifier *>(popup);
  HK_Table_Data_Source *d = data();
  if (!menu) return;
  const Menu_Place place = menu_place(table());
  KOT_Copy_Service *service = place.copy_service;
  const bool can_paste = service && service->KOT_can_provide_type(service->get_KOT_tabular_text_type());
  const uint32_t presentation = d ? d->get_HK_element_presentation() : 0;
  const KOT_Index_Pair mn = minimum_length(), mx = maximum_length();
  // The kind and its title (worked out on copies; nothing is stored).
  uint32_t kind = selection_state;
  HK_Data_Table_Edit *e = edit_part();
  if (kind == HK_TABLE_SELECTION_NONE && e) kind = e->get_HK_saved_hit_region();
  std::string title;
  {
    const uint32_t saved_state = selection_state;
    const KOT_Index_Pair saved_cell = selected_cell;
    const uint32_t saved_row = selected_row, saved_column = selected_column;
    const std::string saved_title = selection_title;
    const uint8_t saved_enabled = selection_title_enabled;
    selection_state = kind;
    HK_selection_description();
    title = kind <= HK_TABLE_SELECTION_WHOLE_TABLE || kind == HK_TABLE_SELECTION_FROM_HIT ? selection_title : "None";
    selection_state = saved_state;
    selected_cell = saved_cell;
    selected_row = saved_row;
    selected_column = saved_column;
    selection_title = saved_title;
    selection_title_enabled = saved_enabled;
  }
  {
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(title));
    HK_Control_Item *item = menu->HK_add_item_with_title(text.get());
    item->set_HK_qualifier_enabled(0);
    item->set_HK_disabled_look(k_menu_title_disabled_look);
  }
  auto add = [&](const char *text, const char *key, const char *action) {
    ZQ_Ref<KOF_Widestring> title_text(menu_title(place.facility, text, key));
    return menu->HK_add_item_with_title_action(title_text.get(), KOF_selector_from_name(action));
  };
  const uint32_t E = edit_command_flags, X = extra_menu_flags, O = menu_option_flags, S = index_selection_kind;
  bool edit_offered = false;
  if (kind == HK_TABLE_SELECTION_NONE || kind == HK_TABLE_SELECTION_WHOLE_TABLE) {
    const bool whole = kind == HK_TABLE_SELECTION_WHOLE_TABLE;
    if (whole && can_paste && (E & 0x40)) add("Import", "import_title", "HK_import_action:");
    if (whole && (X & 0x40)) add("Export", "export_title", "HK_export_action:");
    if (whole && (E & 0x40)) {
      HK_Control_Item *item = add("Import From File...", "import_from_file_title", "HK_import_from_file_action:");
      if (place.facility && place.facility->get_KOF_kind() == KOT_FACILITY_REMOTE) {
        item->set_HK_action_kind(k_menu_remote_import_action_kind);
        place.facility->set_KOT_reply_target(this);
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
    if (cell && selected_cell.index_2 != k_menu_none) first = last = selected_cell.index_2;
    if (row) {
      first = 0;
      last = mn.index_2 > 0 ? mn.index_2 - 1 : 0;
    }
    if (column && selected_column != k_menu_none) first = last = selected_column;
    if (block && menu_pair_set(block_anchor) && menu_pair_set(block_end)) {
      first = std::min(block_anchor.index_2, block_end.index_2);
      last = std::max(block_anchor.index_2, block_end.index_2);
    }
    const bool has_range = first != k_menu_none;
    const bool editable = menu_has_bit(E, b);
    if (menu_has_bit(X, b)) add("Copy", "copy_title", "HK_copy_action:");
    if (editable && has_range) add("Cut", "cut_title", "HK_cut_action:");
    if (can_paste && editable) add("Paste", "paste_title", "HK_paste_action:");
    if (editable && has_range && d) {
      bool invalidates = true;
      for (uint64_t c = first; c <= last && invalidates; ++c)
        invalidates = menu_column_invalidates(d, uint32_t(c), block_anchor.index_1);
      add(invalidates ? "Invalidate" : "Empty", "empty_title", "HK_empty_action:");
    }
    const bool rows_vary = mn.index_1 != mx.index_1, columns_vary = mn.index_2 != mx.index_2;
    if (editable && ((cell || row || block) ? rows_vary : columns_vary)) add("Remove", "remove_title", "HK_remove_action:");
    if (editable && !block && ((cell || row) ? mn.index_1 < mx.index_1 : mn.index_2 < mx.index_2))
      add("Insert", "insert_title", "HK_insert_action:");
    if (column && (E & 0x08) && (presentation == 0 || presentation == 2)) add("Formula", "formula_title", "HK_formula_action:");
    if ((cell && (O & 0x01)) || (column && (O & 0x10))) {
      add("Edit", "edit_title", "HK_edit_action:");
      edit_offered = true;
    }
    if (S & HK_TABLE_SELECTS_NONE) add("Deselect", "deselect_title", "HK_deselect_action:");
    if (S & HK_TABLE_SELECTS_ALL) add("Select All", "select_all_title", "HK_select_all_action:");
  }
  if (auto *helper = dynamic_cast<HK_Table_Owner_Protocol *>(owner); helper && edit_offered) {
    auto *list = dynamic_cast<KOF_Collection *>(helper->HK_associations_for_table(dynamic_cast<ZQ_Root *>(table_controller)));
    if (list && list->get_KOF_length() > 0) add("Associate", "associate_title", "HK_associate_action:");
  }
  if (presentation == 2) add("Atomic", "atomic_title", "HK_presentation_action:");
  if (presentation == 1) add("Component", "component_title", "HK_presentation_action:");
}

// ---- Menu actions ----

void HK_Table_Event_Qualifier::HK_copy_action(ZQ_Root *) { HK_copy_selection_cut(nullptr, 0); }

void HK_Table_Event_Qualifier::HK_cut_action(ZQ_Root *) {
  if (HK_copy_selection_cut(nullptr, 1) != 1) return;
  if (table_controller) table_controller->HK_display_table();
  HK_update_inspector(0);
}

void HK_Table_Event_Qualifier::HK_paste_action(ZQ_Root *) {
  if (HK_paste_into_selection(nullptr) != 1) return;
  if (table_controller) table_controller->HK_display_table();
  HK_update_inspector(0);
}

void HK_Table_Event_Qualifier::HK_empty_action(ZQ_Root *) {
  if (HK_change_selection_event(HK_TABLE_CHANGE_EMPTY, nullptr) != 1) return;
  if (table_controller) table_controller->HK_display_table();
  if (!HK_update_inspector(0)) HK_selection_description();
}

void HK_Table_Event_Qualifier::HK_remove_action(ZQ_Root *) {
  if (HK_change_selection_event(HK_TABLE_CHANGE_REMOVE, nullptr) != 1) return;
  if (table_controller) table_controller->HK_display_table();
  if (!HK_update_inspector(0)) HK_selection_description();
}

void HK_Table_Event_Qualifier::HK_insert_action(ZQ_Root *) {
  if (HK_change_selection_event(HK_TABLE_CHANGE_INSERT, nullptr) != 1) return;
  if (table_controller) table_controller->HK_display_table();
  if (!HK_update_inspector(0)) HK_selection_description();
}

void HK_Table_Event_Qualifier::HK_edit_action(ZQ_Root *) { HK_edit_selection(); }
void HK_Table_Event_Qualifier::HK_presentation_action(ZQ_Root *) { HK_toggle_element_presentation(); }

void HK_Table_Event_Qualifier::HK_select_all_action(ZQ_Root *) {
  selection_state = HK_TABLE_SELECTION_WHOLE_TABLE;
  HK_Data_Table_Edit *e = edit_part();
  if (e) {
    e->set_HK_saved_hit_part_kind(HK_TABLE_SELECTION_WHOLE_TABLE);
    e->set_HK_saved_child_index(-1);
    e->HK_forget_highlight_state();
  }
  HK_Table_Group_Cells *cells = header_cells();
  if (cells && e) cells->HK_color_all_cells(e->get_HK_highlight_color());
  if (table_controller) table_controller->HK_display_table();
  if (!HK_update_inspector(0)) HK_selection_description();
}

void HK_Table_Event_Qualifier::HK_deselect_action(ZQ_Root *) {
  HK_clear_selection();
  if (table_controller) {
    table_controller->HK_update_table();
    table_controller->HK_display_table();
  }
  HK_selection_description();
}

void HK_Table_Event_Qualifier::HK_import_action(ZQ_Root *) {
  const Menu_Place place = menu_place(table());
  if (!place.manager) return;
  place.manager->KOT_close_selectors();
  auto *importer = dynamic_cast<HK_Table_Importer *>(
      place.manager->KOT_selector_of_class_variant(HK_Table_Importer::KOF_class_record(), 1));
  if (!importer) return;
  importer->set_HK_table_interface(table_controller);
  if (importer->HK_convert_pasteboard(place.copy_service) == 1 && table_controller) {
    table_controller->HK_update_table();
    table_controller->HK_display_table();
  }
}

void HK_Table_Event_Qualifier::HK_export_action(ZQ_Root *) {
  const Menu_Place place = menu_place(table());
  if (!place.manager) return;
  place.manager->KOT_close_selectors();
  auto *exporter = dynamic_cast<HKD_Table_Exporter *>(
      place.manager->KOT_selector_of_class_variant(HKD_Table_Exporter::KOF_class_record(), 1));
  if (!exporter) return;
  exporter->set_HK_table_interface(table_controller);
  exporter->set_HK_does_delete(0);
  exporter->HK_convert_pasteboard(place.copy_service);
}

void HK_Table_Event_Qualifier::HK_import_from_file_action(ZQ_Root *) {
  if (auto *transfer = dynamic_cast<HK_Table_File_Transfer *>(table_controller ? table_controller->get_HK_file_transfer() : nullptr))
    transfer->HK_import_delimited_text();
}

void HK_Table_Event_Qualifier::HK_export_to_file_action(ZQ_Root *) {
  if (auto *transfer = dynamic_cast<HK_Table_File_Transfer *>(table_controller ? table_controller->get_HK_file_transfer() : nullptr))
    transfer->HK_export_delimited_text();
}

void HK_Table_Event_Qualifier::HK_associate_action(ZQ_Root *) {
  if (auto *helper = dynamic_cast<HK_Table_Owner_Protocol *>(owner)) helper->HK_associate_table(dynamic_cast<ZQ_Root *>(table_controller));
}


// ---- Commands ----

uint8_t HK_Table_Event_Qualifier::HK_copy_selection_cut(KOT_Event_Record *event, uint8_t cut) {
  const Menu_Place place = menu_place(table());
  HK_Table_Data_Text *coder = table_controller ? table_controller->get_HK_table_helper() : nullptr;
  bool complete = false;
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_with_capacity(256));
  switch (selection_state) {
    case HK_TABLE_SELECTION_CELL:
      complete = menu_pair_set(selected_cell);
      if (complete && coder) coder->HK_encode_element_at_into(HK_table_index(selected_cell.index_2, selected_cell.index_1), text.get());
      break;
    case HK_TABLE_SELECTION_ROW:
    case HK_TABLE_SELECTION_ROW_BY_HIT:
      complete = selected_row != k_menu_none;
      if (complete && coder) coder->HK_encode_row_at_index_into(selected_row, text.get());
      break;
    case HK_TABLE_SELECTION_COLUMN:
    case HK_TABLE_SELECTION_DESCRIBED_COLUMN:
      complete = selected_column != k_menu_none;
      if (complete && coder) coder->HK_encode_column_at_index_into(selected_column, text.get());
      break;
    case HK_TABLE_SELECTION_BLOCK:
      complete = menu_pair_set(block_anchor) && menu_pair_set(block_end);
      if (complete && coder) {
        const uint32_t r1 = std::min(block_anchor.index_1, block_end.index_1), r2 = std::max(block_anchor.index_1, block_end.index_1);
        const uint32_t c1 = std::min(block_anchor.index_2, block_end.index_2), c2 = std::max(block_anchor.index_2, block_end.index_2);
        coder->HK_encode_rows_columns_into(HK_table_index(r2, r1), HK_table_index(c2, c1), text.get());
      }
      break;
    case HK_TABLE_SELECTION_WHOLE_TABLE: {
      if (!place.manager) return 0;
      place.manager->KOT_close_selectors();
      auto *exporter = dynamic_cast<HKD_Table_Exporter *>(
          place.manager->KOT_selector_of_class_variant(HKD_Table_Exporter::KOF_class_record(), 1));
      if (!exporter) return 0;
      exporter->set_HK_table_interface(table_controller);
      exporter->set_HK_does_delete(cut);
      exporter->HK_convert_pasteboard(place.copy_service);
      menu_handled(event);
      // The exporter empties the table itself.
      return 0;
    }
    default: return 0;
  }
  if (!complete) return 0;
  if (KOT_Copy_Service *service = place.copy_service) {
    service->KOT_declare_only_type(service->get_KOT_tabular_text_type());
    service->KOT_offer_types_with_provider_context(nullptr, nullptr);
    service->KOT_write_data_of_type(text.get(), service->get_KOT_tabular_text_type());
  }
  menu_handled(event);
  return cut ? HK_change_selection_event(HK_TABLE_CHANGE_REMOVE, event) : 0;
}

uint8_t HK_Table_Event_Qualifier::HK_paste_into_selection(KOT_Event_Record *event) {
  const uint32_t state = selection_state;
  if (state < HK_TABLE_SELECTION_CELL || state > HK_TABLE_SELECTION_WHOLE_TABLE) return 0;
  if (!menu_has_bit(edit_command_flags, menu_kind_bit(state))) return 0;
  const Menu_Place place = menu_place(table());
  HK_Table_Data_Source *d = data();
  if (state == HK_TABLE_SELECTION_WHOLE_TABLE) {
    if (!place.manager) return 0;
    place.manager->KOT_close_selectors();
    auto *importer = dynamic_cast<HK_Table_Importer *>(
        place.manager->KOT_selector_of_class_variant(HK_Table_Importer::KOF_class_record(), 1));
    if (!importer) return 0;
    importer->set_HK_table_interface(table_controller);
    const uint8_t answer = importer->HK_convert_pasteboard(place.copy_service);
    if (answer == 1 && table_controller) table_controller->HK_update_table();
    menu_handled(event);
    return answer;
  }
  const bool block = state == HK_TABLE_SELECTION_BLOCK;
  const bool complete = state == HK_TABLE_SELECTION_CELL ? menu_pair_set(selected_cell)
                        : block                          ? menu_pair_set(block_anchor) && menu_pair_set(block_end)
                        : state <= HK_TABLE_SELECTION_ROW_BY_HIT ? selected_row != k_menu_none
                                                                 : selected_column != k_menu_none;
  HK_Table_Data_Text *coder = table_controller ? table_controller->get_HK_table_helper() : nullptr;
  KOT_Copy_Service *service = place.copy_service;
  if (!complete || !coder || !d || !service) return 0;
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_with_capacity(256));
  service->KOT_read_data_of_type(text.get(), service->get_KOT_tabular_text_type());
  // A read that failed changes nothing.
  if (service->get_KOT_read_status() != KOT_COPY_READ_DONE) return 0;
  switch (state) {
    case HK_TABLE_SELECTION_CELL:
      coder->HK_decode_element_at_from(HK_table_index(selected_cell.index_2, selected_cell.index_1), text.get());
      break;
    case HK_TABLE_SELECTION_ROW:
    case HK_TABLE_SELECTION_ROW_BY_HIT:
      d->HK_start_access(HK_TABLE_ACCESS_EDIT);
      coder->HK_decode_delimited_row_from_at_index(text.get(), selected_row);
      d->HK_end_access(HK_TABLE_ACCESS_EDIT);
      break;
    case HK_TABLE_SELECTION_COLUMN:
    case HK_TABLE_SELECTION_DESCRIBED_COLUMN:
      d->HK_start_access(HK_TABLE_ACCESS_EDIT);
      coder->HK_decode_column_from_at_index_rows(text.get(), selected_column, ~uint64_t{0});
      d->HK_end_access(HK_TABLE_ACCESS_EDIT);
      break;
    default: {
      const uint32_t r1 = std::min(block_anchor.index_1, block_end.index_1), r2 = std::max(block_anchor.index_1, block_end.index_1);
      const uint32_t c1 = std::min(block_anchor.index_2, block_end.index_2), c2 = std::max(block_anchor.index_2, block_end.index_2);
      coder->HK_decode_rows_columns_from(HK_table_index(r2, r1), HK_table_index(c2, c1), text.get());
      break;
    }
  }
  if (table_controller) table_controller->HK_update_table();
  menu_handled(event);
  return 1;
}

uint8_t HK_Table_Event_Qualifier::HK_change_selection_event(uint32_t operation, KOT_Event_Record *event) {
  HK_Table_Data_Source *d = data();
  if (!d) return 0;
  switch (selection_state) {
    case HK_TABLE_SELECTION_CELL:
      if (!menu_pair_set(selected_cell)) return 0;
      d->HK_start_access(HK_TABLE_ACCESS_EDIT);
      d->HK_start_column_edit_at_index(selected_cell.index_2);
      d->HK_clear_element_at(operation, HK_table_index(selected_cell.index_2, selected_cell.index_1));
      d->HK_end_column_edit();
      d->HK_end_access(HK_TABLE_ACCESS_EDIT);
      if (operation == HK_TABLE_CHANGE_REMOVE) HK_clear_selection();
      break;
    case HK_TABLE_SELECTION_COLUMN:
    case HK_TABLE_SELECTION_DESCRIBED_COLUMN:
      if (selected_column == k_menu_none) return 0;
      if (d->HK_column_type_at_index(selected_column) != HK_COLUMN_TYPE_TABLE_EDIT_CELL &&
          d->HK_number_of_elements_in_column(selected_column) == 0)
        return 0;
      d->HK_start_access(HK_TABLE_ACCESS_EDIT);
      d->HK_start_column_edit_at_index(selected_column);
      d->HK_clear_column_at_index(operation, selected_column);
      d->HK_end_column_edit();
      d->HK_end_access(HK_TABLE_ACCESS_EDIT);
      if (operation == HK_TABLE_CHANGE_REMOVE) HK_clear_selection();
      break;
    case HK_TABLE_SELECTION_BLOCK: {
      if (!menu_pair_set(block_anchor) || !menu_pair_set(block_end)) return 0;
      const uint32_t r1 = std::min(block_anchor.index_1, block_end.index_1), r2 = std::max(block_anchor.index_1, block_end.index_1);
      const uint32_t c1 = std::min(block_anchor.index_2, block_end.index_2), c2 = std::max(block_anchor.index_2, block_end.index_2);
      d->HK_start_access(HK_TABLE_ACCESS_EDIT);
      // From the last column and the last row backwards, so removals do not
      // move the cells still to come.
      for (uint64_t c = uint64_t(c2) + 1; c-- > c1;) {
        d->HK_start_column_edit_at_index(uint32_t(c));
        for (uint64_t r = uint64_t(r2) + 1; r-- > r1;) d->HK_clear_element_at(operation, HK_table_index(uint32_t(c), uint32_t(r)));
        d->HK_end_column_edit();
      }
      d->HK_end_access(HK_TABLE_ACCESS_EDIT);
      if (operation == HK_TABLE_CHANGE_REMOVE) HK_clear_selection();
      break;
    }
    case HK_TABLE_SELECTION_ROW:
    case HK_TABLE_SELECTION_ROW_BY_HIT:
      if (selected_row == k_menu_none) return 0;
      d->HK_start_access(HK_TABLE_ACCESS_EDIT);
      d->HK_clear_row_at_index(operation, selected_row);
      d->HK_end_access(HK_TABLE_ACCESS_EDIT);
      break;
    case HK_TABLE_SELECTION_WHOLE_TABLE:
      d->HK_start_access(HK_TABLE_ACCESS_EDIT);
      d->HK_clear_data(operation);
      d->HK_end_access(HK_TABLE_ACCESS_EDIT);
      break;
    default: return 0;
  }
  menu_handled(event);
  if (table_controller) table_controller->HK_update_table();
  return 1;
}

uint8_t HK_Table_Event_Qualifier::HK_edit_selection() {
  const uint32_t state = selection_state;
  if (state == HK_TABLE_SELECTION_CELL && (menu_option_flags & 0x01) && menu_pair_set(selected_cell)) {
    auto *editor = dynamic_cast<HK_Table_Cell_Editor_Interface *>(table_controller ? table_controller->HK_acquire_data_cell_editor() : nullptr);
    const uint32_t cell = HK_cell_number_for_table_index(selected_cell);
    if (editor && cell != k_menu_none) {
      editor->set_HK_edited_cell_index(cell);
      editor->HK_will_begin_cell_editing();
      editor->HK_load_edited_cell();
      return 1;
    }
    if (editor && editor->get_HK_is_shown()) editor->HK_dismiss_if_shown();
    return 0;
  }
  if ((state == HK_TABLE_SELECTION_COLUMN || state == HK_TABLE_SELECTION_DESCRIBED_COLUMN) && (menu_option_flags & 0x18) &&
      selected_column != k_menu_none) {
    auto *editor = dynamic_cast<HK_Table_Cell_Editor_Interface *>(table_controller ? table_controller->HK_acquire_header_cell_editor() : nullptr);
    const uint32_t shown = HK_shown_column_for_table_column(selected_column);
    if (editor && shown != k_menu_none) {
      editor->set_HK_edited_cell_index(shown);
      editor->HK_load_edited_cell();
      return 1;
    }
    if (editor && editor->get_HK_is_shown()) editor->HK_dismiss_if_shown();
  }
  return 0;
}

void HK_Table_Event_Qualifier::HK_toggle_element_presentation() {
  HK_Table_Data_Source *d = data();
  if (!d) return;
  const uint32_t p = d->get_HK_element_presentation();
  if (p == 0) return;
  d->set_HK_element_presentation(p == 1 ? 2 : 1);
  if (const uint32_t preferred = d->get_HK_preferred_column_count())
    if (table_controller) table_controller->HK_set_shown_column_count(preferred);
  if (table_controller) {
    table_controller->HK_update_table();
    table_controller->HK_display_table();
  }
}

// ---- The formula ----

void HK_Table_Event_Qualifier::HK_formula_action(ZQ_Root *) {
  HK_Table_Data_Source *d = data();
  if (!shared_value_record) shared_value_record = (new KOT_Coded_Value_Record)->KOF_init();
  formula_target = nullptr;
  if (d && selected_column != k_menu_none) {
    const uint32_t t = d->HK_column_type_at_index(selected_column);
    if (t == 1 || t == 2 || t == 3 || t == 4 || t == 7 || t == 21 || t == 22 || t == 23) {
      auto *record = static_cast<KOT_Coded_Value_Record *>(shared_value_record);
      record->set_KOT_count(d->HK_number_of_elements_in_column(selected_column));
      record->get_KOT_value_text()->KOF_remove_all_elements();
      record->get_KOT_prefix_text()->KOF_remove_all_elements();
      record->get_KOT_suffix_text()->KOF_remove_all_elements();
      formula_target = record;
    } else if (t == HK_COLUMN_TYPE_TABLE_EDIT_CELL) {
      auto *edit = dynamic_cast<HK_Table_Edit *>(d);
      KOF_Object_Array *records = edit ? edit->get_HK_column_value_records() : nullptr;
      if (records && selected_column < records->get_KOF_length()) {
        ZQ_Root *record = records->KOF_object_array_element_at_index(selected_column);
        if (!record) {
          ZQ_Ref<KOT_Coded_Value_Record> made((new KOT_Coded_Value_Record)->KOF_init());
          records->KOF_object_array_set_element_at_index_to(selected_column, made.get());
          record = made.get();
        }
        formula_target = record;
      }
    }
  }
  control_graphic = nullptr;
  if (!formula_target) return;
  if (selection_state != HK_TABLE_SELECTION_COLUMN && selection_state != HK_TABLE_SELECTION_DESCRIBED_COLUMN) return;
  const uint32_t shown = HK_shown_column_for_table_column(selected_column);
  HK_Data_Table *t = table();
  auto *draw = t ? dynamic_cast<HK_Table_Group_Draw *>(t->draw_part) : nullptr;
  HK_Graphic_List *headers = draw ? draw->get_HK_column_header_list() : nullptr;
  if (shown == k_menu_none || !headers) return;
  control_graphic = headers->HK_graphic_at_index(shown);
  const Menu_Place place = menu_place(t);
  if (!table_formula)
    table_formula = (new HK_Table_Formula)->HK_init_with_user_facility(place.facility);
  auto *formula = static_cast<HK_Table_Formula *>(table_formula);
  formula->set_HK_attached_table_data(d);
  formula->set_HK_formula_record(static_cast<KOT_Coded_Value_Record *>(formula_target));
  formula->set_HK_formula_column(selected_column);
  if (!place.manager) return;
  place.manager->KOT_close_selectors();
  auto *panel = dynamic_cast<HK_Formula_Formatter_Selector *>(
      place.manager->KOT_selector_of_class_variant(HK_Formula_Formatter_Selector::KOF_class_record(), 1));
  static_cast<KOT_Coded_Value_Record *>(formula_target)->set_KOT_associated_object(formula);
  if (panel) panel->HK_present_for_control(this);
}

void HK_Table_Event_Qualifier::HK_perform_action() {
  auto *formula = dynamic_cast<HK_Table_Formula *>(table_formula);
  if (!formula) return;
  formula->HK_evaluate();
  if (formula->get_HK_error_code() != 0) return;
  if (table_controller) {
    table_controller->HK_update_table();
    table_controller->HK_display_table();
  }
}

void HK_Table_Event_Qualifier::HK_end_panel_session() {
  formula_target = nullptr;
  control_graphic = nullptr;
}
