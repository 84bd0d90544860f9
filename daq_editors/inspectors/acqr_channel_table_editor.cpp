/*
 * Copies the row store into a table for display and copies edited rows back. Loading unrolls the
 * ring into oldest-first rows, and write-back replaces the store's arrays and resets its counters
 * to match; both hold the store's flush lock while they touch it and return early without a store
 * or table data. Control names are registered first, and the table's accessories, data and titles
 * are attached at each control update. The update button, a new time format and, in continuous
 * mode, each acquisition update reload and redraw the table. An edit runs the other way, through
 * write-back to a rebuild of the host's graphs.
 */
#include "daq_editors/inspectors/acqr_channel_table_editor.h"

#include "daq/strip/zdaq_acquisition_alerts.h"
#include "daq/strip/zdaq_document_controllers.h"
#include "daq_editors/inspectors/acqr_controls.h"
#include "daq_editors/inspectors/acqr_graphic_inspector.h"
#include "editors/framework/hke_editor.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "engine/acquisition/hk_backstore_row_store.h"
#include "engine/acquisition/hk_data_source.h"
#include "engine/panels/hk_table_file_transfer.h"
#include "engine/public/zqpublic_data_table.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_data_text.h"
#include "engine/tables/hk_table_group_cells.h"
#include "engine/tables/hk_table_data_decoder.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/threads/kof_thread.h"
#include "foundation/core/zq_ref.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

ZQ_DEFINE_CLASS(ACQR_Channel_Table_Editor, HKE_Editor_Surrogate, {}, {})

namespace {

std::atomic<bool> acqr_channel_table_ready{false};

// Holds the row store's flush lock for a scope.
struct ACQR_Table_Store_Hold {
  // May be null, in which case the hold does nothing at either end.
  KOF_Lock *lock;
  explicit ACQR_Table_Store_Hold(KOF_Lock *held) : lock(held) {
    if (lock) lock->KOF_lock();
  }
  ~ACQR_Table_Store_Hold() {
    if (lock) lock->KOF_unlock();
  }
};

// Asks the control for its transfer object by selector, so the control's class need not be known
// here. Gives null when the table is null, does not answer the selector, fails the call or returns
// an object of another class; import and export then do nothing.
HK_Table_File_Transfer *acqr_table_file_transfer(ZQ_Root *table) {
  static const ZQ_Selector transfer = ZQ_SEL("get_HK_file_transfer");
  if (!table || !table->KOF_responds_to_selector(transfer)) return nullptr;
  ZQ_Root *answer = nullptr;
  if (!table->KOF_perform_selector_with_arguments(transfer, "@", nullptr, &answer)) return nullptr;
  return dynamic_cast<HK_Table_File_Transfer *>(answer);
}

// Refills the existing array rather than replacing it, so pointers to it held elsewhere stay good.
// An empty vector leaves it empty, and a null array is ignored.
void acqr_table_set_doubles(KOF_Double_Array *array, const std::vector<double> &values) {
  if (!array) return;
  array->KOF_remove_all_elements();
  array->KOF_double_array_append_elements_count(values.data(), uint32_t(values.size()));
}

// The header cells of the table control's graphic, nil without one.
HK_Table_Group_Cells *acqr_table_header_cells(ZQ_Root *table) {
  auto *control = dynamic_cast<ZQPUBLIC_DataTable *>(table);
  HK_Data_Table *graphic = control ? control->get_HK_table_graphic() : nullptr;
  auto *draw = graphic ? dynamic_cast<HK_Data_Table_Draw *>(graphic->draw_part) : nullptr;
  return draw ? draw->get_HK_header_cells() : nullptr;
}

// The first column's own title; the channel columns are "Channel " and
// their number.
void acqr_table_set_titles(ZQ_Root *table, const char *first_title) {
  HK_Table_Group_Cells *cells = acqr_table_header_cells(table);
  if (!cells) return;
  // The prefix and number form is the default for the columns; entry 0 of the modes and labels
  // then overrides it for the time column.
  cells->get_HK_column_header_prefix()->KOF_set_from_utf8("Channel ");
  cells->set_HK_column_header_first_number(0);
  cells->set_HK_column_header_default_mode(HK_TABLE_HEADER_PREFIXED_NUMBER);
  KOF_Unsigned_Array *modes = cells->get_HK_column_header_modes();
  // Appends only while the list is empty and otherwise overwrites entry 0, so calling this again
  // on every bind or format change does not grow the lists.
  if (modes->get_KOF_length() == 0)
    modes->KOF_unsigned_array_append_element(HK_TABLE_HEADER_CUSTOM_LABEL);
  else
    modes->KOF_unsigned_array_set_element_at_index_to(0, HK_TABLE_HEADER_CUSTOM_LABEL);
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(first_title));
  KOF_Widestring_List *labels = cells->get_HK_column_header_labels();
  if (labels->get_KOF_length() == 0)
    labels->KOF_widestring_list_append_element(title.get());
  else
    labels->KOF_widestring_list_replace_element_at_index_with(0, title.get());
  cells->HK_refresh_header_texts();
}

}  // namespace

uint32_t ACQR_Channel_Table_Editor::HK_column_type_for_index(uint32_t column) {
  return ACQR_element_type_of_column(column);
}

// Runs on every control update, so each step must bear repeating. It needs the table outlet to be
// filled and the table data to exist, and otherwise leaves everything as it was.
void ACQR_Channel_Table_Editor::ACQR_bind_table() {
  auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(channel_table);
  if (!table || !table_data) return;
  if (HKE_Editor_Control_Registry *registry = get_HKE_control_registry()) {
    // A layout may lack some of these accessories; a name that finds no component leaves that part
    // of the table control untouched.
    auto named = [registry](const char *name) {
      return registry->KOI_component_named(KOF_C_String{name, uint32_t(std::strlen(name))});
    };
    if (ZQ_Root *c = named("channel_table_horizontal_slider")) table->set_HK_column_offset_slider(c);
    if (ZQ_Root *c = named("channel_table_horizontal_stepper")) table->set_HK_column_offset_stepper(c);
    if (ZQ_Root *c = named("channel_table_horizontal_text_field")) table->set_HK_column_offset_text_field(c);
    if (ZQ_Root *c = named("channel_table_vertical_slider")) table->set_HK_row_offset_slider(c);
    if (ZQ_Root *c = named("channel_table_vertical_stepper")) table->set_HK_row_offset_stepper(c);
    if (ZQ_Root *c = named("channel_table_vertical_text_field")) table->set_HK_row_offset_text_field(c);
    if (ZQ_Root *c = named("channel_table_edit_menu_pub")) table->set_HK_edit_menu(c);
  }
  // Set only when it differs, so a table already bound to this data is not given it again at each
  // update.
  if (table->get_HK_table_data() != static_cast<HK_Table_Data_Source *>(table_data)) table->set_HK_table_data(table_data);
  // The time column's element type follows the time format.
  if (auto *text = dynamic_cast<HK_Table_Data_Text *>(table->get_HK_table_text())) text->set_HK_column_type_source(this);
  // Seconds from the first row also carry the title "Seconds"; only dates change it.
  acqr_table_set_titles(table, time_format == ACQR_TABLE_TIME_DATE ? "Date" : "Seconds");
}

void ACQR_Channel_Table_Editor::HKE_update_controls() {
  ACQR_bind_table();
  HKE_Editor_Surrogate::HKE_update_controls();
}

void ACQR_Channel_Table_Editor::ACQR_show_table() {
  auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(channel_table);
  if (!table) return;
  table->HK_update_table();
  table->HK_display_table();
}

void ACQR_Channel_Table_Editor::KOT_detach_from_graphic() {
  if (auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(channel_table)) table->HK_end_cell_editing();
  HKE_Editor_Surrogate::KOT_detach_from_graphic();
}

void ACQR_Channel_Table_Editor::KOT_release_edit_part() {
  if (auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(channel_table)) table->HK_end_cell_editing();
  HKE_Editor_Surrogate::KOT_release_edit_part();
}

HKE_Editor_Surrogate *ACQR_Channel_Table_Editor::HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) {
  HKE_Editor_Surrogate::HKE_init_with_editor_index(host, index);
  // Made only when absent, so a second init keeps the existing data object. The destructor
  // releases it.
  if (!table_data) table_data = static_cast<HK_Table_Data_Decoder *>((new HK_Table_Data_Decoder)->KOF_init());
  is_continuous = 0;
  time_format = ACQR_TABLE_TIME_SECONDS;
  return this;
}

ACQR_Channel_Table_Editor::~ACQR_Channel_Table_Editor() { ZQ_RELEASE(table_data); }

void ACQR_Channel_Table_Editor::HKE_bind_controls() {
  HKE_Editor_Surrogate::HKE_bind_controls();
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  if (!registry) return;
  // Entries with a null outlet are registered by name only; the table binding looks them up by the
  // same names later, so the two lists must agree.
  const struct {
    const char *name;
    ZQ_Root **outlet;
    const char *action;
  } bindings[] = {
      {"update_button", &update_button, "ACQR_update_table:"},
      {"is_continuous_button", &is_continuous_button, "ACQR_continuous_changed:"},
      {"second_format_type_pub", &time_format_popup, "ACQR_time_format_chosen:"},
      {"channel_table", &channel_table, nullptr},
      {"channel_table_vertical_slider", nullptr, nullptr},
      {"channel_table_vertical_text_field", nullptr, nullptr},
      {"channel_table_vertical_stepper", nullptr, nullptr},
      {"channel_table_horizontal_slider", nullptr, nullptr},
      {"channel_table_horizontal_text_field", nullptr, nullptr},
      {"channel_table_horizontal_stepper", nullptr, nullptr},
      {"channel_table_edit_menu_pub", nullptr, nullptr},
  };
  for (const auto &b : bindings)
    registry->KOI_register_component_length_outlet_action(b.name, uint32_t(std::strlen(b.name)), b.outlet,
                                                          b.action ? KOF_selector_from_name(b.action) : nullptr);
}

// A null host, or one that is not a graphic inspector, clears the host, archive and store
// together, which turns loading and write-back into no-ops. The archive and store are read from
// the inspector once here, so a host that changes its store must be bound again.
void ACQR_Channel_Table_Editor::ACQR_bind_host(ZQ_Root *host) {
  auto *inspector = dynamic_cast<ACQR_Graphic_Inspector *>(host);
  host_inspector = inspector;
  set_HKE_host_editor(inspector);
  preferences_archive = inspector ? inspector->get_ACQR_preferences_archive() : nullptr;
  row_store = inspector ? inspector->get_ACQR_row_store() : nullptr;
}

uint32_t ACQR_Channel_Table_Editor::ACQR_element_type_of_column(uint32_t column) {
  return column == 0 && time_format == ACQR_TABLE_TIME_DATE ? HK_COLUMN_TYPE_DATE : HK_COLUMN_TYPE_NUMBER;
}

void ACQR_Channel_Table_Editor::ACQR_load_table() {
  if (!table_data || !row_store) return;
  const uint32_t channels = row_store->get_HK_channel_count();
  // Column types are set before the values are copied, because the time column changes between
  // date and number with the time format.
  table_data->HK_modify_column_to_type_with(0, ACQR_element_type_of_column(0), 1);
  for (uint32_t c = 1; c <= channels; ++c) table_data->HK_modify_column_to_type_with(c, HK_COLUMN_TYPE_NUMBER, 1);
  {
    ACQR_Table_Store_Hold hold(row_store->get_HK_flush_lock());
    KOF_Double_Array *times = row_store->get_HK_times();
    const uint32_t n = times ? times->length : 0;
    // In a ring the write index points at the oldest row. With 5 rows and index 3 the copy reads
    // 3, 4, 0, 1, 2. A store that is not a ring, or an index at or past the row count, starts at
    // row 0.
    const uint32_t start = row_store->get_HK_is_ring() && row_store->get_HK_ring_index() < n ? row_store->get_HK_ring_index() : 0;
    KOF_Double_Array **arrays = row_store->get_HK_channel_arrays();
    std::vector<double> column(n);
    for (uint32_t c = 0; c <= channels; ++c) {
      KOF_Double_Array *source = c == 0 ? times : (arrays ? arrays[c - 1] : nullptr);
      for (uint32_t r = 0; r < n; ++r) {
        const uint32_t at = start + r < n ? start + r : start + r - n;
        // A missing or shorter channel array gives 0.0 for the rows it lacks, so every column gets
        // the length of the time array.
        column[r] = source && at < source->length ? source->elements[at] : 0.0;
      }
      if (c == 0 && time_format == ACQR_TABLE_TIME_FROM_FIRST_ROW && n > 0) {
        // The first time is copied out because the loop overwrites column[0] at once. Differences
        // are cut down to ten decimals: 12.5 and 13.0 become 0 and 0.5.
        const double first = column[0];
        for (double &t : column) t = std::floor((t - first) * 1e10) / 1e10;
      }
      acqr_table_set_doubles(dynamic_cast<KOF_Double_Array *>(table_data->HK_column_array_at_index(c)), column);
    }
  }
}

// The time column alone sets the row count; channel columns are padded or cut to it. The latest
// row is gathered along the way for the store's sample values and the alerts monitor.
void ACQR_Channel_Table_Editor::ACQR_write_back_table() {
  if (!table_data || !row_store) return;
  const uint32_t channels = row_store->get_HK_channel_count();
  const uint32_t columns = HK_table_index_column(table_data->get_HK_minimum_table_length());
  auto *time_column = dynamic_cast<KOF_Double_Array *>(table_data->HK_column_array_at_index(0));
  const uint32_t e = time_column ? time_column->length : 0;
  std::vector<double> latest(channels, 0.0);
  double last_time = 0;
  // Stays at this value when the table has no rows. The monitor receives it as it is, while the
  // store's sample number becomes 0.
  uint32_t latest_index = 0xFFFFFFFFu;
  {
    ACQR_Table_Store_Hold hold(row_store->get_HK_flush_lock());
    // The table holds its rows oldest first, so the oldest one now sits at index 0, where the next
    // load will start.
    row_store->set_HK_ring_index(0);
    KOF_Double_Array **arrays = row_store->get_HK_channel_arrays();
    std::vector<double> values;
    if (columns > 0 && e > 0) {
      acqr_table_set_doubles(row_store->get_HK_times(),
                             std::vector<double>(time_column->elements, time_column->elements + e));
      // Channels that have a table column; the test for at least one column keeps the subtraction
      // from wrapping. With 4 channels and 3 columns this is 2, and the last two channels are
      // filled with zeros.
      const uint32_t shown = std::min(channels + 1, columns) - 1;
      for (uint32_t i = 0; i < channels; ++i) {
        values.assign(e, 0.0);
        auto *h = i < shown ? dynamic_cast<KOF_Double_Array *>(table_data->HK_column_array_at_index(i + 1)) : nullptr;
        // A shorter column keeps the zeros assigned above for its missing rows, and a longer one
        // is cut at the time column's length.
        if (h) std::copy_n(h->elements, std::min(h->length, e), values.begin());
        if (arrays && arrays[i]) acqr_table_set_doubles(arrays[i], values);
        latest[i] = values[e - 1];
      }
      if (KOF_Unsigned_Array *states = row_store->get_HK_row_states()) {
        states->KOF_remove_all_elements();
        // One state for each row keeps this array as long as the times, with the final row marked
        // as the last.
        for (uint32_t r = 0; r < e; ++r) states->KOF_unsigned_array_append_element(r + 1 == e ? uint32_t(HK_ROW_LAST) : 2u);
      }
      last_time = time_column->elements[e - 1];
      latest_index = e - 1;
    } else {
      // Without columns or rows the store is emptied, and the latest values and time remain zero.
      if (row_store->get_HK_times()) row_store->get_HK_times()->KOF_remove_all_elements();
      if (row_store->get_HK_row_states()) row_store->get_HK_row_states()->KOF_remove_all_elements();
      for (uint32_t i = 0; i < channels; ++i)
        if (arrays && arrays[i]) arrays[i]->KOF_remove_all_elements();
    }
    // Must follow the replacement of the times, from which the elapsed times are worked out. The
    // counters after it are reset in the same hold, so nobody taking the lock sees new rows with
    // old counters.
    row_store->HK_recompute_elapsed_times();
    row_store->set_HK_sample_time(last_time);
    row_store->set_HK_sample_number(latest_index == 0xFFFFFFFFu ? 0 : latest_index);
    row_store->set_HK_last_flush_count(0);
    row_store->pending_read_count = 0;
    row_store->pending_auxiliary_count = 0;
    if (double *kept = row_store->get_HK_sample_values())
      for (uint32_t i = 0; i < channels; ++i) kept[i] = latest[i];
  }
  // The monitor is told after the flush lock has been released, so its work does not hold up users
  // of the store. Without a host or controller this step is skipped.
  ZDAQ_DAQ_Acquisition_Document_Controller *controller =
      host_inspector ? host_inspector->get_ACQR_acquisition_controller() : nullptr;
  if (ZDAQ_DAQ_Acquisition_Alerts *monitor = controller ? controller->get_ZDAQ_monitor() : nullptr) {
    ZQ_Ref<KOF_Double_Array> values((new KOF_Double_Array)->KOF_init());
    values->KOF_double_array_append_elements_count(latest.data(), uint32_t(latest.size()));
    monitor->ZDAQ_set_latest_values_count_time(values.get(), latest_index, last_time);
  }
}

// The graphs are rebuilt after the write-back so that they draw the edited rows, and both steps
// lie between the host's begin and end of change. Without a host the store is still written.
void ACQR_Channel_Table_Editor::ACQR_table_changed(ZQ_Root *) {
  ACQR_begin_change();
  ACQR_write_back_table();
  if (host_inspector) host_inspector->ACQR_rebuild_graphs(1);
  ACQR_end_change();
}

void ACQR_Channel_Table_Editor::KOT_update_controls() {
  ACQR_load_table();
  // Popup items 0, 1 and 2 stand for the time formats 1, 2 and 3; the choice handler makes the
  // reverse mapping, so the two must change together.
  ACQR_select_popup_item(time_format_popup, time_format == ACQR_TABLE_TIME_DATE        ? 2
                                            : time_format == ACQR_TABLE_TIME_FROM_FIRST_ROW ? 1
                                                                                       : 0);
  ACQR_show_table();
}

void ACQR_Channel_Table_Editor::ACQR_update_table(ZQ_Root *) {
  ACQR_load_table();
  ACQR_show_table();
}

void ACQR_Channel_Table_Editor::ACQR_continuous_changed(ZQ_Root *sender) {
  // The bound button is read first; the sender serves only when no outlet was filled.
  is_continuous = ACQR_button_state(is_continuous_button ? is_continuous_button : sender);
}

void ACQR_Channel_Table_Editor::ACQR_time_format_chosen(ZQ_Root *sender) {
  const uint32_t item = ACQR_popup_item(time_format_popup ? time_format_popup : sender);
  // An item outside the three formats leaves the format, titles and rows as they are.
  if (item > 2) return;
  time_format = item == 2 ? ACQR_TABLE_TIME_DATE : item == 1 ? ACQR_TABLE_TIME_FROM_FIRST_ROW : ACQR_TABLE_TIME_SECONDS;
  acqr_table_set_titles(channel_table, time_format == ACQR_TABLE_TIME_DATE ? "Date" : "Seconds");
  // The format must be set before this, since loading takes both the type of column 0 and the form
  // of its values from it.
  ACQR_load_table();
  ACQR_show_table();
}

void ACQR_Channel_Table_Editor::ACQR_acquisition_did_update() {
  // Only state 1 follows the acquisition; with any other state the table keeps its rows until it
  // is reloaded by another route.
  if (is_continuous == 1) KOT_update_controls();
}

void ACQR_Channel_Table_Editor::ACQR_import_table(ZQ_Root *) {
  if (HK_Table_File_Transfer *transfer = acqr_table_file_transfer(channel_table)) transfer->HK_import_delimited_text();
}

void ACQR_Channel_Table_Editor::ACQR_export_table(ZQ_Root *) {
  if (HK_Table_File_Transfer *transfer = acqr_table_file_transfer(channel_table)) transfer->HK_export_delimited_text();
}

// Passes the bracket on to the host, and does nothing without one. Each call needs its matching
// end of change.
void ACQR_Channel_Table_Editor::ACQR_begin_change() {
  if (host_inspector) host_inspector->ACQR_begin_change();
}

void ACQR_Channel_Table_Editor::ACQR_end_change() {
  if (host_inspector) host_inspector->ACQR_end_change();
}

extern "C" void ACQR_channel_table_editor_class_setup(int32_t mode) {
  if (mode == 1) acqr_channel_table_ready = true;
}
