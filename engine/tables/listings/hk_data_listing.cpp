/*
 * Links a listing to the data table whose columns it shows and lets the user edit the table value
 * behind a picked graphic. The link is a pointer plus the table's identifier; only the identifier
 * is encoded, and HK_resolve_references_in turns it back into a pointer. Updates and arranging are
 * passed on to the dependent listings. A value entry starts in HK_begin_value_entry_for_event,
 * which stores the edit row and column and fills the panel. The panel answers through
 * HK_Listing_Entry_Client, and enter_panel_value then writes to the stored cell. Subclasses supply
 * the mapping from a child graphic to a table cell.
 */
#include "engine/tables/listings/hk_data_listing.h"

#include "engine/parts/hk_part_helpers.h"
#include "engine/kinds/hk_cell_grid.h"
#include "engine/parts/hk_layer_edit_interface.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "engine/kinds/hk_group.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/validators/kot_validator.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/documents/kot_facility_interfaces.h"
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

#include <atomic>
#include <mutex>
#include <string>

namespace {

// Built once, even when several threads ask first at the same time, and shared by all listings.
// Element 0 is the key under which the coder methods store the table's identifier, so its position
// must not change.
KOF_String_List *data_listing_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] { table = hk_parts::make_key_table({"listed_table_identifier"}); });
  return table;
}

// Each byte becomes one character, so the text must be plain ASCII: a letter that takes two bytes
// in UTF-8 would arrive as two characters. The unsigned type keeps bytes above 127 from turning
// negative.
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

// The application companion of the panel's user facility shows the
// message at the panel's text field.
void data_listing_report_to_companion(const char *message, ZQ_Root *panel_object) {
  // Every step of this chain may come out nil; without a companion at its end the message is
  // dropped. A panel of another kind still reports, only without a field to point at.
  auto *panel = dynamic_cast<KOT_Selector_Panel *>(panel_object);
  KOT_Selector_Manager *manager = panel ? panel->get_KOT_selector_manager() : nullptr;
  auto *facility = manager ? dynamic_cast<KOT_User_Facility *>(manager->get_KOT_user_facility()) : nullptr;
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  if (!companion) return;
  ZQ_Ref<KOF_String> text(KOF_new_string(message));
  auto *entry = dynamic_cast<KOT_Enter_Data_Selector *>(panel);
  companion->KOT_report_message_at_view(text.get(), entry ? entry->get_KOT_data_field() : nullptr);
}

// A static inside the function exists from its first use, so a reporter can be set during static
// initialisation in another source file.
std::atomic<HK_Listing_Message_Reporter> &data_listing_reporter() {
  static std::atomic<HK_Listing_Message_Reporter> reporter{&data_listing_report_to_companion};
  return reporter;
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

HK_Data_Listing::~HK_Data_Listing() {
  ZQ_RELEASE(dependent_listings);
  // The client may outlive the listing if something else still holds it. With its pointer cleared,
  // a late answer from the panel does nothing instead of reaching a destroyed listing.
  if (entry_client) static_cast<HK_Listing_Entry_Client *>(entry_client)->listing = nullptr;
  ZQ_RELEASE(entry_client);
}

// ---- The panel's completion target ----

void HK_Listing_Entry_Client::KOT_data_entered(ZQ_Root *panel) {
  if (listing) listing->HK_enter_data_replace(panel);
}
void HK_Listing_Entry_Client::KOT_data_inserted(ZQ_Root *panel) {
  if (listing) listing->HK_enter_data_insert(panel);
}
void HK_Listing_Entry_Client::KOT_data_cancelled(ZQ_Root *panel) {
  if (listing) listing->HK_enter_data_cancel(panel);
}

ZQ_DEFINE_CLASS(HK_Listing_Entry_Client, KOT_Enter_Data_Client, {}, {})

void HK_Data_Listing::set_HK_listed_table(HK_Table_Edit *table) {
  // Only a change of table withdraws the listing from the old one; setting the same table again
  // just refreshes the identifier. Nil sets the identifier to 0, which stands for no table.
  if (table != listed_table && listed_table) listed_table->HK_remove_column_arranger(this);
  listed_table = table;
  listed_table_identifier = table ? table->get_HK_table_identifier() : 0;
}

void HK_Data_Listing::HK_remove_dependent_listing(HK_Data_Listing *listing) {
  if (!dependent_listings || !listing) return;
  uint32_t at = dependent_listings->KOF_object_array_index_of_element(listing);
  // An index at or beyond the length means the listing was not found, so removing a stranger has
  // no effect.
  if (at < dependent_listings->get_KOF_length()) dependent_listings->KOF_remove_element_at_index(at);
}

// Drops both pointer and identifier without calling the table. With the identifier at 0,
// HK_resolve_references_in will not look for it again.
void HK_Data_Listing::HK_forget_object_with_identifier(uint64_t identifier) {
  if (identifier != listed_table_identifier) return;
  listed_table = nullptr;
  listed_table_identifier = 0;
}

// Restores the pointer from the identifier, for instance after decoding. The first graphic that
// answers with a data table wins; when none does, the identifier stays, so a later call with other
// graphics can still succeed.
void HK_Data_Listing::HK_resolve_references_in(KOF_Object_Array *graphics) {
  if (!listed_table_identifier || !graphics) return;
  for (uint32_t i = 0; i < graphics->get_KOF_length(); ++i) {
    auto *graphic = dynamic_cast<KOT_Graphic_Master *>(graphics->elements[i]);
    if (!graphic || graphic == master) continue;
    // A data-table graphic, also inside a group or graph, answers with its
    // table when the identifier is the table's.
    if (auto *table = dynamic_cast<HK_Table_Edit *>(graphic->KOT_arranger_with_identifier(listed_table_identifier))) {
      set_HK_listed_table(table);
      return;
    }
  }
}

// Tells the dependents first, by this listing's own identifier, then withdraws from the table. It
// has to run before the listing goes away, because the destructor does not withdraw from the
// table. Unlike HK_forget_object_with_identifier it keeps listed_table_identifier, so the link can
// be resolved again.
void HK_Data_Listing::HK_detach_arranger() {
  if (dependent_listings && dependent_listings->get_KOF_length()) {
    for (uint32_t i = 0; i < dependent_listings->get_KOF_length(); ++i)
      if (auto *dependent = dynamic_cast<HK_Listing_Dependent_Interface *>(dependent_listings->elements[i]))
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
      // Without a table this writes 0, so an identifier that is still unresolved is lost here. The
      // identifiers case below keeps it: with no table and identifier 7, a rebind leaves 0 but an
      // identifier update leaves 7.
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

// This class has nothing of its own to redraw and only passes the call on. Dependents that are not
// arrangers are skipped.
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

// Scrolls the table so that the edit row stands in the middle, then refreshes the inspector if the
// table's graphic has the focus. It reads edit_row, so the caller must have stored it.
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
  HK_Cell_Grid *cells = source->get_HK_layout_cells();
  const uint32_t visible = cells ? cells->get_HK_row_count() : 0;
  // With first shown row 10 and 20 visible rows the centre is row 20. Edit row 35 then asks for a
  // scroll of 15 and edit row 5 for one of -15; the 64-bit subtraction below keeps the negative
  // case from wrapping. A row already at the centre is neither scrolled to nor selected.
  const uint32_t centre = source->get_HK_first_shown_row() + visible / 2;
  if (qualifier && edit_row != centre) {
    qualifier->HK_scroll_by_rows_columns_moving_selection(
        static_cast<int32_t>(int64_t(edit_row) - int64_t(centre)), 0, 0);
    qualifier->HK_select_index(edit_row);
    controller->HK_display_table();
  }
  KOT_Graphic_Master *layer = graphic->owner_graphic;
  auto *layer_edit = layer ? dynamic_cast<HK_Layer_Edit_Interface *>(layer->edit_part) : nullptr;
  // The inspector is left alone unless this very graphic is focused, so it does not switch away
  // from something else the user is inspecting.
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
// Answering no index for both row and column makes HK_begin_value_entry_for_event stop, so a
// listing without this mapping offers no value entry.
uint32_t HK_Data_Listing::entry_column_for_child(uint32_t, uint32_t *row) {
  if (row) *row = HK_LISTING_NO_INDEX;
  return HK_LISTING_NO_INDEX;
}
const char *HK_Data_Listing::invalid_entry_message() const { return "The value must be a valid decimal number.\n"; }

// Nil brings back the companion reporter. The stored pointer is therefore never nil, and the
// callers invoke it without a test.
void HK_set_listing_message_reporter(HK_Listing_Message_Reporter reporter) {
  data_listing_reporter().store(reporter ? reporter : &data_listing_report_to_companion);
}

void HK_listing_report_message(const char *message, ZQ_Root *panel) { data_listing_reporter().load()(message, panel); }

// Maps the group's active child to a table cell, brings that cell into view, then binds, fills and
// presents the entry panel. The event is marked as handled only when the panel was really
// presented; after any earlier return it stays free for others.
void HK_Data_Listing::HK_begin_value_entry_for_event(KOT_Event_Record *event) {
  auto *group = master ? dynamic_cast<HK_Group_Edit *>(master->edit_part) : nullptr;
  const int32_t focused = group ? group->get_HK_active_child_index() : -1;
  uint32_t row = HK_LISTING_NO_INDEX;
  const uint32_t column = focused >= 0 ? entry_column_for_child(uint32_t(focused), &row) : HK_LISTING_NO_INDEX;
  // Stored before the test, so a pick that stands for no value also clears the cell of an earlier
  // entry. The reveal and get_HK_edit_index below depend on these two fields.
  edit_row = row;
  edit_column = column;
  if (column == HK_LISTING_NO_INDEX || row == HK_LISTING_NO_INDEX || !listed_table) return;
  HK_reveal_edit_cell();
  ZQ_Root *page_layer_object = nullptr;
  KOT_Graphic_Master *owner = master ? master->owner_graphic : nullptr;
  // The owner graphic's widget is preferred, because a listing may sit inside another graphic; its
  // own widget is the fallback. The result stays nil when nobody answers, and the casts that
  // follow then end the entry.
  KOT_send_for(owner && owner->widget ? owner->widget : (master ? master->widget : nullptr), "get_KOT_page_layer", '@',
               &page_layer_object);
  auto *page_layer = dynamic_cast<KOT_Page_Layer *>(page_layer_object);
  KOT_Selector_Manager *manager = page_layer ? page_layer->get_KOT_selector_manager() : nullptr;
  ZQ_Class *panel_class = KOT_Enter_Data_Selector::get_KOT_implementation_class();
  auto *panel = manager ? dynamic_cast<KOT_Enter_Data_Selector *>(manager->KOT_selector_of_class_variant(
                              panel_class ? panel_class : KOT_Enter_Data_Selector::KOF_class_record(), 1))
                        : nullptr;
  if (!panel) return;
  // One client is made at the first entry and reused for later ones. It holds a plain pointer back
  // to the listing, which the destructor clears.
  if (!entry_client) entry_client = (new HK_Listing_Entry_Client)->KOF_init();
  static_cast<HK_Listing_Entry_Client *>(entry_client)->listing = this;
  panel->completion_target = static_cast<HK_Listing_Entry_Client *>(entry_client);
  // The field gets the validator for the edited cell, found by the same lookup that
  // enter_panel_value uses when the value comes back.
  if (auto *field = dynamic_cast<KOI_Text_Field *>(panel->get_KOT_data_field()))
    field->set_KOI_formatter(listed_table->HK_validator_for_table_index(get_HK_edit_index()));
  // Emptied first, because the copy hooks may write nothing and text from an earlier entry would
  // then remain.
  for (KOF_Widestring *text : {panel->get_KOT_title_string(), panel->get_KOT_message_string(), panel->get_KOT_data_string()})
    if (text) text->KOF_remove_all_elements();
  HK_copy_arranger_title_into(panel->get_KOT_title_string());
  HK_copy_pick_description_into(panel->get_KOT_message_string());
  // The field starts with the cell's present value in its editable form, so the user changes it
  // rather than typing it anew.
  if (panel->get_KOT_data_string()) listed_table->HK_copy_element_edit_widestring(panel->get_KOT_data_string(), get_HK_edit_index());
  panel->KOT_update_labels();
  if (panel->KOT_present_anchored_at_event(event) && event) event->set_KOT_is_handled(1);
}

void HK_Data_Listing::HK_enter_data_replace(ZQ_Root *panel) { enter_panel_value(panel, false); }
void HK_Data_Listing::HK_enter_data_insert(ZQ_Root *panel) { enter_panel_value(panel, true); }
// Nothing needs undoing, since the table is written only in enter_panel_value. The edit cell stays
// stored until the next entry replaces it.
void HK_Data_Listing::HK_enter_data_cancel(ZQ_Root *) {}

// Checks the panel's text and writes it to the stored cell, either over the old value or as a new
// element before it. With 4, 5, 6 in the column and the cell of 5 picked, entering 9 gives 4, 9, 6
// when replacing and 4, 9, 5, 6 when inserting.
void HK_Data_Listing::enter_panel_value(ZQ_Root *panel_object, bool insert) {
  auto *panel = dynamic_cast<KOT_Enter_Data_Selector *>(panel_object);
  if (edit_row == HK_LISTING_NO_INDEX || edit_column == HK_LISTING_NO_INDEX || !listed_table || !panel) return;
  KOF_Widestring *value = panel->get_KOT_data_string();
  if (!value) return;
  const uint64_t index = get_HK_edit_index();
  // Without a validator the text goes to the table unchecked.
  if (auto *validator = dynamic_cast<KOT_Validator *>(listed_table->HK_validator_for_table_index(index))) {
    // The converted number is not used; the call is made for the status it leaves, which is read
    // next. Status starts at 0, so a validator that does not answer the selector counts as having
    // accepted the text.
    validator->KOT_double_value_of_input(value);
    uint32_t status = 0;
    KOT_send_for(dynamic_cast<ZQ_Root *>(validator), "get_KOF_result_status", 'I', &status);
    if (status != 0) {
      // A rejected text leaves the table untouched. The panel goes back to the cell's present
      // value, and edit_row and edit_column stay set, so the user can correct the entry and send
      // it again.
      data_listing_reporter().load()(invalid_entry_message(), panel);
      listed_table->HK_copy_element_edit_widestring(value, index);
      if (auto *field = dynamic_cast<KOI_Text_Field *>(panel->get_KOT_data_field())) field->KOI_update_to_widestring_value(value);
      ZQ_Ref<KOF_Widestring> absent((new KOF_Widestring)->KOF_init());
      validator->KOT_validate_input_context(absent.get(), nullptr);
      return;
    }
  }
  // Ending the edit can set off updates that reach this listing. The extra reference keeps it
  // alive for the field writes at the end, and the local table pointer makes sure the closing
  // calls go to the table that was opened, even if listed_table changes meanwhile.
  ZQ_Ref<HK_Data_Listing> keep = ZQ_Ref<HK_Data_Listing>::retaining(this);
  HK_Table_Edit *table = listed_table;
  // The access encloses the column edit, and the two are closed in reverse order. An early return
  // added between them would leave the table open.
  table->HK_start_access(HK_TABLE_ACCESS_EDIT);
  table->HK_start_column_edit_at_index(edit_column);
  // Inserting comes first and makes room at the index; the replacement below then fills the new
  // element, so both commands share one write.
  if (insert) table->HK_insert_elements_at(1, index);
  table->HK_replace_element_at_with_edit_string(index, value);
  table->HK_end_column_edit();
  table->HK_end_access(HK_TABLE_ACCESS_EDIT);
  // Cleared once the value is written, so a second answer from the same panel does nothing until a
  // new cell is picked.
  edit_row = HK_LISTING_NO_INDEX;
  edit_column = HK_LISTING_NO_INDEX;
}
double HK_Data_Listing::HK_data_value_at(uint32_t) { return 0.0; }
void HK_Data_Listing::HK_update_titles_from_table() {}
// 0 tells the caller that no legend description was written.
uint8_t HK_Data_Listing::HK_copy_legend_description_into(KOF_Widestring *) { return 0; }
void HK_Data_Listing::HK_columns_exchanged_with(uint32_t, uint32_t) {}
void HK_Data_Listing::HK_column_replaced_by(uint32_t, uint32_t) {}

// Replaces the description with up to two lines, showing columns counted from 1. Value column 2
// titled Sales alone gives "Column #3: Sales"; with key column 0 titled Year it gives "Column #1:
// Year ; #3: Sales". A line with the table's name comes first when it has one, and untitled
// columns show just their number.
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
    // Widened before adding 1, so the largest 32-bit column number does not wrap to 0.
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

// Writes the stored identifier rather than asking the table, so HK_did_update_data must keep it
// current. A table that is still unresolved is saved correctly this way. Other kinds of coder get
// only the base class's values.
void HK_Data_Listing::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  KOT_Arranger::KOF_encode_with_coder(coder);
  if (auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder))
    c->KOT_encode_identifier_for_key(listed_table_identifier, data_listing_keys()->elements[0]);
}

// Only the identifier is read here. The pointer is not touched, because the table may not be
// decoded yet; HK_resolve_references_in connects it afterwards.
void HK_Data_Listing::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOT_Arranger::KOF_decode_values_from_coder(coder);
  uint32_t status = 0;
  if (auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder))
    listed_table_identifier = c->KOF_decode_identifier_for_key_status(
        listed_table_identifier, data_listing_keys()->elements[0], &status);
}

extern "C" void HK_data_listing_class_setup(int32_t) { data_listing_keys(); }

ZQ_DEFINE_CLASS(HK_Data_Listing, KOT_Arranger, {}, {})
