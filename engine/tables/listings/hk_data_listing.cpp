#include "engine/tables/listings/hk_data_listing.h"

#include "engine/parts/hk_part_helpers.h"
#include "engine/kinds/hk_later_kinds.h"
#include "engine/parts/hk_edit_seams.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_part_interfaces.h"

#include <mutex>
#include <string>

namespace {

KOF_String_List *data_listing_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] { table = hk_parts::make_key_table({"listed_table_identifier"}); });
  return table;
}

void data_listing_append_text(KOF_Widestring *text, std::string_view characters) {
  for (unsigned char c : characters) KOF_widestring_append(text, c);
}

void data_listing_append_number(KOF_Widestring *text, uint64_t value) {
  data_listing_append_text(text, std::to_string(value));
}

// The column's title, nil when the table has no entry for it or it is empty.
KOF_Widestring *data_listing_column_title(HK_Table_Edit *table, uint32_t column) {
  KOF_Widestring_List *titles = table ? table->get_HK_column_titles() : nullptr;
  if (!titles || column >= titles->get_KOF_length()) return nullptr;
  KOF_Widestring *title = titles->elements[column];
  return title && title->get_KOF_length() ? title : nullptr;
}

}  // namespace

HK_Data_Listing *HK_Data_Listing::KOF_init() {
  data_listing_keys();
  if (!KOT_Arranger::KOF_init()) return nullptr;
  listed_table = nullptr;
  ZQ_RELEASE(dependent_listings);
  dependent_listings = (new KOF_Object_Array)->KOF_init_with_capacity(0);
  dependent_listings->set_KOF_ownership_mode(0);
  listed_table_identifier = 0;
  edit_row = HK_LISTING_NO_INDEX;
  edit_column = HK_LISTING_NO_INDEX;
  return this;
}

HK_Data_Listing::~HK_Data_Listing() { ZQ_RELEASE(dependent_listings); }

void HK_Data_Listing::set_HK_listed_table(HK_Table_Edit *table) {
  if (table != listed_table && listed_table) listed_table->HK_remove_column_arranger(this);
  listed_table = table;
  listed_table_identifier = table ? table->get_HK_table_identifier() : 0;
}

void HK_Data_Listing::HK_remove_dependent_listing(HK_Data_Listing *listing) {
  if (!dependent_listings || !listing) return;
  uint32_t at = dependent_listings->KOF_object_array_index_of_element(listing);
  if (at < dependent_listings->get_KOF_length()) dependent_listings->KOF_remove_element_at_index(at);
}

void HK_Data_Listing::HK_forget_object_with_identifier(uint64_t identifier) {
  if (identifier != listed_table_identifier) return;
  listed_table = nullptr;
  listed_table_identifier = 0;
}

void HK_Data_Listing::HK_resolve_references_in(KOF_Object_Array *graphics) {
  if (!listed_table_identifier || !graphics) return;
  for (uint32_t i = 0; i < graphics->get_KOF_length(); ++i) {
    auto *graphic = dynamic_cast<HK_Data_Table *>(graphics->elements[i]);
    if (!graphic || graphic == master) continue;
    // A data-table graphic answers with its table when the identifier matches.
    auto *table = dynamic_cast<HK_Table_Edit *>(graphic->HK_table_data());
    if (table && table->get_HK_table_identifier() == listed_table_identifier) {
      set_HK_listed_table(table);
      return;
    }
  }
}

void HK_Data_Listing::HK_detach_arranger() {
  if (dependent_listings && dependent_listings->get_KOF_length()) {
    for (uint32_t i = 0; i < dependent_listings->get_KOF_length(); ++i)
      if (auto *dependent = dynamic_cast<HK_Data_Listing *>(dependent_listings->elements[i]))
        dependent->HK_forget_object_with_identifier(arranger_identifier);
    dependent_listings->KOF_remove_all_elements();
  }
  if (listed_table) {
    listed_table->HK_remove_column_arranger(this);
    listed_table = nullptr;
  }
}

void HK_Data_Listing::HK_did_update_data(uint32_t change) {
  KOT_Arranger::HK_did_update_data(change);
  switch (change) {
    case HK_LISTING_UPDATE_REBIND:
    case HK_LISTING_UPDATE_REARRANGE:
      listed_table_identifier = listed_table ? listed_table->get_HK_table_identifier() : 0;
      if (change == HK_LISTING_UPDATE_REARRANGE && listed_table) HK_arrange();
      break;
    case HK_LISTING_UPDATE_IDENTIFIERS:
      if (listed_table) listed_table_identifier = listed_table->get_HK_table_identifier();
      break;
    default:
      break;
  }
}

void HK_Data_Listing::HK_update_listing() {
  if (!dependent_listings) return;
  for (uint32_t i = 0; i < dependent_listings->get_KOF_length(); ++i)
    if (auto *dependent = dynamic_cast<KOT_Arranger *>(dependent_listings->elements[i]))
      dependent->HK_update_listing();
}

void HK_Data_Listing::HK_arrange() {
  if (!dependent_listings) return;
  for (uint32_t i = 0; i < dependent_listings->get_KOF_length(); ++i)
    if (auto *dependent = dynamic_cast<HK_Column_Arranger_Interface *>(dependent_listings->elements[i]))
      dependent->HK_arrange();
}

void HK_Data_Listing::HK_reveal_edit_cell() {
  KOT_Graphic_Master *graphic = listed_table ? listed_table->get_HK_table_graphic() : nullptr;
  if (!graphic) return;
  auto *source = dynamic_cast<HK_Data_Table_Source *>(graphic->source_part);
  ZQ_Root *public_object = graphic->get_KOT_script_part() ? graphic->get_KOT_script_part()->get_KOT_public_object() : nullptr;
  auto *controller = dynamic_cast<HK_Table_Controller_Interface *>(public_object);
  if (!source || !controller) return;
  ZQ_Root *behaviour = nullptr;
  KOT_send_for(public_object, "get_HK_control_behavior", '@', &behaviour);
  auto *qualifier = dynamic_cast<HK_Table_Event_Qualifier *>(behaviour);
  HK_Cell_Grid_Interface *cells = source->get_HK_layout_cells();
  const uint32_t visible = cells ? cells->get_HK_row_count() : 0;
  const uint32_t centre = source->get_HK_first_shown_row() + visible / 2;
  if (qualifier && edit_row != centre) {
    qualifier->HK_scroll_by_rows_columns_moving_selection(
        static_cast<int32_t>(int64_t(edit_row) - int64_t(centre)), 0, 0);
    qualifier->HK_select_index(edit_row);
    controller->HK_display_table();
  }
  KOT_Graphic_Master *layer = graphic->owner_graphic;
  auto *layer_edit = layer ? dynamic_cast<HK_Layer_Edit_Interface *>(layer->edit_part) : nullptr;
  if (!layer_edit || layer_edit->get_HK_focused_graphic() != graphic) return;
  auto *view = dynamic_cast<KOT_Widget_Interface *>(graphic->widget);
  ZQ_Root *document = view ? view->KOT_page_layer_document() : nullptr;
  ZQ_Root *inspector = nullptr;
  if (document && KOT_send_for(document, "get_KOTN_inspector_controller_field", '@', &inspector) && inspector)
    layer->edit_part->KOT_show_in_inspector(inspector);
}

void HK_Data_Listing::HK_copy_arranger_title_into(KOF_Widestring *title) {
  if (title && master && master->edit_part) master->edit_part->HK_prototypes_menu_title(title);
}

// The hooks: subclasses that list data fill them.
void HK_Data_Listing::HK_copy_pick_description_into(KOF_Widestring *) {}
void HK_Data_Listing::HK_begin_value_entry_for_event(KOT_Event_Record *) {}
double HK_Data_Listing::HK_data_value_at(uint32_t) { return 0.0; }
void HK_Data_Listing::HK_update_titles_from_table() {}
uint8_t HK_Data_Listing::HK_copy_legend_description_into(KOF_Widestring *) { return 0; }
void HK_Data_Listing::HK_columns_exchanged_with(uint32_t, uint32_t) {}
void HK_Data_Listing::HK_column_replaced_by(uint32_t, uint32_t) {}

void HK_Data_Listing::HK_write_pick_heading_for_value_key(KOF_Widestring *description, uint32_t value_column,
                                            uint32_t key_column) {
  if (!description) return;
  description->KOF_remove_all_elements();
  KOF_Widestring *name = listed_table ? listed_table->get_HK_table_name() : nullptr;
  if (name && name->get_KOF_length()) {
    data_listing_append_text(description, "Table: ");
    description->KOF_widestring_append_array(name);
    data_listing_append_text(description, "\n");
  }
  KOF_Widestring *value_title = data_listing_column_title(listed_table, value_column);
  data_listing_append_text(description, "Column #");
  if (key_column == HK_LISTING_NO_INDEX) {
    data_listing_append_number(description, uint64_t(value_column) + 1);
    if (value_title) {
      data_listing_append_text(description, ": ");
      description->KOF_widestring_append_array(value_title);
    }
  } else {
    data_listing_append_number(description, uint64_t(key_column) + 1);
    if (KOF_Widestring *key_title = data_listing_column_title(listed_table, key_column)) {
      data_listing_append_text(description, ": ");
      description->KOF_widestring_append_array(key_title);
    }
    if (value_title) {
      data_listing_append_text(description, " ; #");
      data_listing_append_number(description, uint64_t(value_column) + 1);
      data_listing_append_text(description, ": ");
      description->KOF_widestring_append_array(value_title);
    } else {
      data_listing_append_text(description, "; ");
      data_listing_append_number(description, uint64_t(value_column) + 1);
    }
  }
  data_listing_append_text(description, "\n");
}

KOF_String_List *HK_Data_Listing::get_KOF_key_table() { return data_listing_keys(); }

void HK_Data_Listing::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  KOT_Arranger::KOF_encode_with_coder(coder);
  if (auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder))
    c->KOT_encode_hex_unsigned_long_for_key(listed_table_identifier, data_listing_keys()->elements[0]);
}

void HK_Data_Listing::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOT_Arranger::KOF_decode_values_from_coder(coder);
  uint32_t status = 0;
  if (auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder))
    listed_table_identifier = c->KOF_decode_hex_unsigned_long_for_key_status(
        listed_table_identifier, data_listing_keys()->elements[0], &status);
}

extern "C" void HK_data_listing_class_setup(int32_t) { data_listing_keys(); }

ZQ_DEFINE_CLASS(HK_Data_Listing, KOT_Arranger, {}, {})
