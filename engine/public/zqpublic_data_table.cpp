/*
 * Ties a table graphic to its table data, to a slider, text field and stepper for the row offset
 * and again for the column offset, and to the event qualifier that handles selection. Offsets
 * count from 0 in the graphic's source part but from 1 in the controls, so values gain or lose 1
 * on the way. A control's action runs offset_changed, which checks the number, aligns the other
 * two controls, moves the source and redraws. In the other direction compute_limits works out how
 * far the table may scroll, and the update methods push that to the controls. set_HK_table_data
 * wires the controls, so they must be assigned before it runs; HK_disconnect_controls undoes the
 * wiring.
 */
#include "engine/public/zqpublic_data_table.h"
#include "engine/controls/hk_public_graphic_interface.h"
#include "engine/parts/hk_event_qualifier_interface.h"

#include "engine/controls/hk_slider_behavior.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/tables/hk_table_data.h"
#include "engine/tables/hk_table_data_text.h"
#include "engine/tables/hk_string_column_table_data.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/online/kot_application_companion.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"

#include <cmath>
#include <cstring>
#include <iterator>

namespace {

// What a text field answers for text that is no whole number.
constexpr uint32_t k_data_table_no_number = 0xFFFFFFFFu;
// The table data edit kinds of updating and clearing, and the clear mode.
constexpr uint32_t k_data_table_update_edit = 1;
constexpr uint32_t k_data_table_clear_edit = 3;
constexpr uint32_t k_data_table_clear_mode = 2;
// Quantity kind and units of the row and column values, the text fields'
// format type and action type.
constexpr uint32_t k_data_table_offset_quantity = 10001;
constexpr uint32_t k_data_table_row_unit = 3;
constexpr uint32_t k_data_table_column_unit = 1;
constexpr uint32_t k_data_table_field_format = 2;
constexpr uint32_t k_data_table_field_action_type = 1;
// Compared with the data's columns fit type in set_HK_table_data; a change to this type turns the
// column offset slider and text field off.
constexpr uint32_t k_data_table_fits_columns = 2;
// Stands in as the controls' maximum from wiring until a later call such as HK_update_table sets
// one from the real limits.
constexpr double k_data_table_initial_maximum = 20;
// The selection kind that makes the qualifier re-read the selection.
constexpr uint32_t k_data_table_reread_selection = 8;

// Serves both the class definition and the registration of public operations below, so an entry
// added here reaches both. The names are looked up as text, and a trailing colon marks a method
// that takes an argument.
const ZQ_Method_Entry k_data_table_methods[] = {
    ZQ_METHOD("setRowOffsetSlider:", &ZQPUBLIC_DataTable::setRowOffsetSlider),
    ZQ_METHOD("setRowOffsetTextField:", &ZQPUBLIC_DataTable::setRowOffsetTextField),
    ZQ_METHOD("setColumnOffsetSlider:", &ZQPUBLIC_DataTable::setColumnOffsetSlider),
    ZQ_METHOD("setColumnOffsetTextField:", &ZQPUBLIC_DataTable::setColumnOffsetTextField),
    ZQ_METHOD("clearData", &ZQPUBLIC_DataTable::clearData),
    ZQ_METHOD("update", &ZQPUBLIC_DataTable::update),
    ZQ_METHOD("display", &ZQPUBLIC_DataTable::display),
    ZQ_METHOD("initializeWithTableData:", &ZQPUBLIC_DataTable::initializeWithTableData),
    ZQ_METHOD("applyTableType:", &ZQPUBLIC_DataTable::applyTableType),
    ZQ_METHOD("changeTableSelection:", &ZQPUBLIC_DataTable::changeTableSelection),
    ZQ_METHOD("registerWidgetWithName:", &ZQPUBLIC_DataTable::registerWidgetWithName),
};

// Sliders, steppers and menus are graphics whose working part is a separate behaviour object. A
// null or unrelated control gives null, which lets callers pass controls that were never assigned.
ZQ_Root *data_table_behaviour(ZQ_Root *control) {
  auto *object = dynamic_cast<HK_Public_Graphic_Interface *>(control);
  return object ? object->get_HK_control_behavior() : nullptr;
}
HK_Slider_Behavior *data_table_slider(ZQ_Root *control) {
  return dynamic_cast<HK_Slider_Behavior *>(data_table_behaviour(control));
}
HK_Stepper_Behavior *data_table_stepper(ZQ_Root *control) {
  return dynamic_cast<HK_Stepper_Behavior *>(data_table_behaviour(control));
}
// Text fields are toolkit controls themselves, with no behaviour object behind them, so the field
// is cast directly.
KOI_Control *data_table_field(ZQ_Root *field) { return dynamic_cast<KOI_Control *>(field); }

// The 1-based number a scrolling control answers; false for anything else.
bool data_table_wanted(ZQ_Root *sender, ZQ_Root *slider, ZQ_Root *field, ZQ_Root *stepper, uint32_t *out) {
  // A null sender would compare equal to a control that was never assigned, so it is turned away
  // before the comparisons.
  if (!sender) return false;
  auto clamp = [](double v) -> uint32_t {
    // Negative, NaN or past the unsigned range: no row number.
    if (!(v >= 0)) return 0;
    // Converting a double outside the range of uint32_t is undefined in C++, so values from the
    // largest uint32_t upward become the no-number marker, which offset_changed refuses.
    if (v >= 4294967295.0) return k_data_table_no_number;
    return uint32_t(v);
  };
  if (sender == slider) {
    // The slider can rest between whole numbers and is rounded to the nearest: 4.4 gives
    // floor(4.9) = 4, and 4.5 gives floor(5.0) = 5.
    HK_Slider_Behavior *s = data_table_slider(slider);
    if (!s) return false;
    *out = clamp(std::floor(s->get_HK_control_value() + 0.5));
    return true;
  }
  if (sender == field) {
    KOI_Control *f = data_table_field(field);
    if (!f) return false;
    *out = f->KOI_unsigned_value();
    return true;
  }
  if (sender == stepper) {
    // The stepper's value is cut rather than rounded, so 4.9 counts as 4.
    HK_Stepper_Behavior *s = data_table_stepper(stepper);
    if (!s) return false;
    *out = clamp(std::trunc(s->get_HK_control_value()));
    return true;
  }
  // The sender is none of the three controls; out keeps the value the caller gave it.
  return false;
}

// A new initialised object of the class named, nil while no loaded class
// has the name.
ZQ_Root *data_table_new_by_name(const char *name) {
  // The class is found by its name at run time, so this code needs no declaration of it and
  // carries on with null when it is not there.
  ZQ_Class *cls = KOF_class_from_name(name);
  if (!cls || !cls->factory) return nullptr;
  ZQ_Root *made = cls->KOF_alloc();
  return made ? made->KOF_init() : nullptr;
}

// The one empty string-column table data the public tables start with.
ZQ_Root *data_table_shared_empty_data() {
  // Built on the first call and kept for the rest of the process. Tables that start with it point
  // at the same object, so its identity says nothing about which table is asking.
  static ZQ_Root *const shared = (new HK_String_Column_Table_Data)->KOF_init();
  return shared;
}

}  // namespace

// Acts in phase 1 only; calls for other phases return without registering.
extern "C" void ZQPUBLIC_data_table_class_setup(int32_t phase) {
  if (phase != 1) return;
  HK_register_public_operations(ZQPUBLIC_DataTable::KOF_class_record(), k_data_table_methods,
                                std::size(k_data_table_methods));
}

// ===========================================================================
// ZQPUBLIC_DataTable

HK_Table_Data_Text *ZQPUBLIC_DataTable::get_HK_table_helper() { return dynamic_cast<HK_Table_Data_Text *>(table_text); }

ZQ_DEFINE_CLASS(ZQPUBLIC_DataTable, ZQPUBLIC_Group, k_data_table_methods, {})

ZQPUBLIC_DataTable *ZQPUBLIC_DataTable::init_HK_with_master(ZQ_Root *master) {
  // When the base class refuses, null is returned before any member of this class is set up.
  if (!ZQPUBLIC_Group::init_HK_with_master(master)) return nullptr;
  table_graphic = master;
  // Both limits begin at the editing room, so there is space to scroll before compute_limits has
  // run.
  row_offset_limit = HK_TABLE_EDIT_ROOM;
  column_offset_limit = HK_TABLE_EDIT_ROOM;
  // Unlike table_text and file_transfer, table_data gets no retain here or in set_HK_table_data
  // and no release in the destructor, so something else has to keep the data alive.
  table_data = data_table_shared_empty_data();
  // An existing table_text is kept. A new one keeps the reference it was created with, which the
  // destructor or set_HK_table_text later releases.
  if (!table_text) {
    auto *text = (new HK_Table_Data_Text)->KOF_init();
    if (graphic_master) text->HK_bind_to_graphic(graphic_master);
    table_text = text;
  }
  // Stays null when no class of that name is loaded, so users of file_transfer must allow for
  // null.
  if (!file_transfer) file_transfer = data_table_new_by_name("HK_Table_File_Transfer");
  if (HK_Data_Table_Source_Interface *source = HK_table_source()) {
    // A table that already shows data (a decoded table owning its data)
    // keeps it: the public table shows that data, never the empty one.
    if (HK_Table_Data_Source *shown = source->get_HK_table_data()) {
      table_data = shown;
    } else {
      // The source shows nothing yet, so it takes the shared empty data, and its columns are then
      // refreshed to match.
      source->set_HK_table_data_object(table_data);
      source->HK_refresh_table_columns();
    }
  }
  return this;
}

// Creates the qualifier on demand. A control_behavior that is already set is kept whatever its
// type; if it is no table qualifier, HK_table_qualifier goes on answering null.
void ZQPUBLIC_DataTable::HK_ensure_event_qualifier() {
  if (control_behavior) return;
  // The ZQ_Ref drops its own reference when the method returns, so from then on the qualifier
  // lives on the hold that set_HK_control_behavior has on it.
  ZQ_Ref<HK_Table_Event_Qualifier> made((new HK_Table_Event_Qualifier)->HK_init_with_public_graphic(this));
  if (made) set_HK_control_behavior(made.get());
}

uint32_t ZQPUBLIC_DataTable::KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from,
                                                                                       KOT_Rectangle to) {
  // The cast is to the general qualifier interface, not the table qualifier, so another kind of
  // event qualifier can also take over the resizing.
  if (auto *qualifier = dynamic_cast<HK_Event_Qualifier_Interface *>(control_behavior))
    return qualifier->KOT_auto_resize_from_container_bounds_to_container_bounds(from, to);
  return ZQPUBLIC_Group::KOT_auto_resize_from_container_bounds_to_container_bounds(from, to);
}

// Routes a press to the table's qualifier, or to the base class when there is no table qualifier
// or it is disabled. The qualifier is installed in the edit part before it receives the
// mouse-down. The edit part and the event passed along may both be null.
void ZQPUBLIC_DataTable::performHit() {
  didDrag = 0;
  auto *qualifier = dynamic_cast<HK_Table_Event_Qualifier *>(control_behavior);
  if (!qualifier || !qualifier->get_HK_is_enabled()) return ZQPUBLIC_Group::performHit();
  qualifier->HK_install_in_edit_part();
  auto *layer = dynamic_cast<ZQPUBLIC_Layer *>(HK_owner_public_object());
  KOT_Graphic_Master *owner = graphic_master ? graphic_master->get_KOT_owner_graphic() : nullptr;
  qualifier->HK_handle_event_edit_event(HK_QUALIFIER_MOUSE_DOWN, owner ? owner->get_KOT_edit_part() : nullptr,
                                        layer ? layer->get_HK_current_event() : nullptr);
}

void ZQPUBLIC_DataTable::performHover() {
  auto *qualifier = dynamic_cast<HK_Table_Event_Qualifier *>(control_behavior);
  if (!qualifier) return ZQPUBLIC_Group::performHover();
  // A disabled table qualifier ends the hover here, without the base class behaviour that
  // performHit falls back to.
  if (qualifier->get_HK_is_enabled()) qualifier->HK_install_in_edit_part();
}

HK_Data_Table *ZQPUBLIC_DataTable::get_HK_table_graphic() { return dynamic_cast<HK_Data_Table *>(table_graphic); }

// Answers null when the data object does not offer the data source interface. Other methods cast
// the same object to HK_Table_Data instead, so one cast succeeding does not promise the other.
HK_Table_Data_Source *ZQPUBLIC_DataTable::get_HK_table_data() {
  return dynamic_cast<HK_Table_Data_Source *>(table_data);
}

void ZQPUBLIC_DataTable::HK_show_table_help(ZQ_Root *) {
  auto *text = dynamic_cast<HK_Table_Data_Text *>(table_text);
  // Help comes from the delegate of the table text; without a text or a delegate the call does
  // nothing.
  if (HK_Column_Type_Source_Interface *delegate = text ? text->get_HK_table_delegate() : nullptr)
    delegate->HK_show_table_help(nullptr);
}

// Releases the two objects this class retains itself. The data, the controls and the cell editors
// are held as plain pointers and are not released here.
ZQPUBLIC_DataTable::~ZQPUBLIC_DataTable() {
  ZQ_RELEASE(table_text);
  ZQ_RELEASE(file_transfer);
}

// Looks the source part up afresh on each call instead of caching it, so a replaced part is picked
// up. Callers must check for null, which also covers a source part of another kind.
HK_Data_Table_Source_Interface *ZQPUBLIC_DataTable::HK_table_source() {
  return dynamic_cast<HK_Data_Table_Source_Interface *>(graphic_master ? graphic_master->get_KOT_source_part()
                                                                       : nullptr);
}

HK_Table_Event_Qualifier *ZQPUBLIC_DataTable::HK_table_qualifier() {
  return dynamic_cast<HK_Table_Event_Qualifier *>(control_behavior);
}

ZQ_Root *ZQPUBLIC_DataTable::HK_application_companion() {
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  return facility ? facility->get_KOT_application_companion() : nullptr;
}

// With no table qualifier the flags are 0, which the callers treat as not editable: no extra room
// to scroll and no cell editors.
uint32_t ZQPUBLIC_DataTable::edit_flags() {
  HK_Table_Event_Qualifier *qualifier = HK_table_qualifier();
  return qualifier ? qualifier->get_HK_edit_command_flags() : 0;
}

// Works out the largest row and column offsets. With 100 rows of data, 20 shown and the first at
// offset 10, the row limit is 80. If the current offset is already 90, the limit is 90, so the
// present position stays within range. Editing room is added on top when the edit flags share a
// bit with room_mask.
void ZQPUBLIC_DataTable::compute_limits(uint32_t room_mask) {
  HK_Data_Table_Source_Interface *source = HK_table_source();
  auto *data = dynamic_cast<HK_Table_Data *>(table_data);
  // Both counts come packed in one 64-bit value, rows in the low 32 bits and columns in the high
  // 32.
  const uint64_t length = data ? data->get_HK_minimum_table_length() : 0;
  const uint32_t rows = uint32_t(length), columns = uint32_t(length >> 32);
  const uint32_t shown_rows = source ? source->HK_displayed_row_count() : 0;
  const uint32_t shown_columns = source ? source->HK_displayed_column_count() : 0;
  const uint32_t first_row = source ? source->get_HK_row_offset() : 0;
  const uint32_t first_column = source ? source->get_HK_column_offset() : 0;
  // The comparison guards the unsigned subtraction: 5 rows with 20 shown must give 0, not a value
  // wrapped round to about four billion.
  const uint32_t past_rows = rows > shown_rows ? rows - shown_rows : 0;
  const uint32_t past_columns = columns > shown_columns ? columns - shown_columns : 0;
  row_offset_limit = first_row > past_rows ? first_row : past_rows;
  column_offset_limit = first_column > past_columns ? first_column : past_columns;
  // HK_update_table passes all bits, so any edit flag adds the room; HK_refresh_offset_controls
  // passes a chosen set of flags.
  if (edit_flags() & room_mask) {
    row_offset_limit += HK_TABLE_EDIT_ROOM;
    column_offset_limit += HK_TABLE_EDIT_ROOM;
  }
}

// Shows the offset in the field, hidden when nothing can scroll.
static void data_table_show_field(ZQ_Root *field, uint32_t offset, uint32_t limit) {
  // Offset 0 is shown as 1. The number is updated even when the field is about to be hidden, so it
  // is right when the field appears again.
  if (KOI_Control *f = data_table_field(field)) {
    f->KOI_update_to_unsigned_value(offset + 1);
    f->set_KOI_is_hidden(limit == 0 ? 1 : 0);
  }
}

// Maximum then value; answers whether either changed (always when forced).
template <class Behaviour>
static bool data_table_set_range(Behaviour *b, uint32_t offset, uint32_t limit, bool force) {
  if (!b) return false;
  // The enabled state is set on each call, even when the range is unchanged, and it does not count
  // as a change in the answer.
  b->set_HK_control_enabled(limit != 0 ? 1 : 0);
  // Turns offsets counted from 0 into control values counted from 1: limit 80 and offset 10 give a
  // maximum of 81 and a value of 11.
  const double maximum = double(limit) + 1, value = double(offset) + 1;
  if (!force && b->get_HK_control_maximum() == maximum && b->get_HK_control_value() == value) return false;
  // The maximum goes first so that a larger value is already within range when it is set. After
  // compute_limits the offset is at most the limit.
  b->set_HK_control_maximum(maximum);
  b->set_HK_control_value(value);
  return true;
}

// The full refresh: limits, controls, cells, geometry, data and selection display. The controls
// are forced, so they are set again even when their numbers are the same.
void ZQPUBLIC_DataTable::HK_update_table() {
  auto *data = dynamic_cast<HK_Table_Data *>(table_data);
  // Pairs with HK_end_access at the end, using the same edit kind. A return added between the two
  // would leave the access open.
  if (data) data->HK_start_access(k_data_table_update_edit);
  compute_limits(0xFFFFFFFFu);
  HK_Data_Table_Source_Interface *source = HK_table_source();
  const uint32_t first_row = source ? source->get_HK_row_offset() : 0;
  const uint32_t first_column = source ? source->get_HK_column_offset() : 0;
  data_table_show_field(row_offset_text_field, first_row, row_offset_limit);
  data_table_set_range(data_table_slider(row_offset_slider), first_row, row_offset_limit, true);
  data_table_set_range(data_table_stepper(row_offset_stepper), first_row, row_offset_limit, true);
  data_table_show_field(column_offset_text_field, first_column, column_offset_limit);
  data_table_set_range(data_table_slider(column_offset_slider), first_column, column_offset_limit, true);
  data_table_set_range(data_table_stepper(column_offset_stepper), first_column, column_offset_limit, true);
  HK_Table_Event_Qualifier *qualifier = HK_table_qualifier();
  if (edit_menu && qualifier) qualifier->HK_selection_description();
  if (source) {
    source->HK_refresh_table_cells();
    source->HK_update_geometry();
    source->HK_pull_table_data();
  }
  // Comes after the source has refreshed its cells and geometry and pulled its data, so the
  // selection is drawn for the table as it now stands.
  if (qualifier) qualifier->HK_update_selection_display();
  if (data) data->HK_end_access(k_data_table_update_edit);
}

// The light refresh: it touches the controls and the menu's selection, but neither opens the data
// nor redraws cells. It answers 1 when a slider or stepper got a new maximum or value; changes to
// the text fields alone are not reported.
uint8_t ZQPUBLIC_DataTable::HK_refresh_offset_controls() {
  compute_limits(HK_TABLE_REFRESH_EDIT_FLAGS);
  HK_Data_Table_Source_Interface *source = HK_table_source();
  const uint32_t first_row = source ? source->get_HK_row_offset() : 0;
  const uint32_t first_column = source ? source->get_HK_column_offset() : 0;
  data_table_show_field(row_offset_text_field, first_row, row_offset_limit);
  data_table_show_field(column_offset_text_field, first_column, column_offset_limit);
  bool changed = false;
  // The |= on bool does not short-circuit, so all four controls are brought up to date even after
  // the first has reported a change.
  changed |= data_table_set_range(data_table_slider(row_offset_slider), first_row, row_offset_limit, false);
  changed |= data_table_set_range(data_table_stepper(row_offset_stepper), first_row, row_offset_limit, false);
  changed |= data_table_set_range(data_table_slider(column_offset_slider), first_column, column_offset_limit, false);
  changed |=
      data_table_set_range(data_table_stepper(column_offset_stepper), first_column, column_offset_limit, false);
  HK_Table_Event_Qualifier *qualifier = HK_table_qualifier();
  if (edit_menu && qualifier) {
    qualifier->set_HK_selection_kind(k_data_table_reread_selection);
    qualifier->HK_selection_description();
  }
  return changed ? 1 : 0;
}

void ZQPUBLIC_DataTable::HK_refresh_controls() { HK_refresh_offset_controls(); }

// Scrolls so that the row, counted from 0, lands near the middle. With 20 rows shown, row 50 gives
// a first row of 40 and row 5 gives 0. With a limit of 80, row 95 would give 85 and is held at 80.
void ZQPUBLIC_DataTable::HK_scroll_to_row(uint32_t row) {
  // This marker is also what get_HK_selected_row answers without a qualifier, so passing that
  // answer on scrolls nowhere.
  if (row == k_data_table_no_number) return;
  HK_Data_Table_Source_Interface *source = HK_table_source();
  if (!source) return;
  const uint32_t half = source->HK_displayed_row_count() / 2;
  uint32_t first = row > half ? row - half : 0;
  // Uses the limit as last stored; it is not computed again here, so data that has grown needs a
  // refresh first.
  if (first > row_offset_limit) first = row_offset_limit;
  if (first == source->get_HK_row_offset()) return;
  if (KOI_Control *f = data_table_field(row_offset_text_field)) f->KOI_update_to_unsigned_value(first + 1);
  if (HK_Stepper_Behavior *s = data_table_stepper(row_offset_stepper)) s->set_HK_control_value(first + 1.0);
  if (HK_Slider_Behavior *s = data_table_slider(row_offset_slider)) s->set_HK_control_value(first + 1.0);
  source->set_HK_row_offset(first);
  source->HK_refresh_table_cells();
  source->HK_update_geometry();
}

// Reports why a number was turned down, then puts the text field and stepper back to the source's
// current offset, so the refused number does not stay on show. A missing companion skips the
// message but not the restoring.
void ZQPUBLIC_DataTable::refuse(const char *message, bool rows) {
  ZQ_Ref<KOF_String> text(KOF_new_string(message));
  ZQ_Root *field = rows ? row_offset_text_field : column_offset_text_field;
  ZQ_Root *stepper = rows ? row_offset_stepper : column_offset_stepper;
  ZQ_Root *companion = HK_application_companion();
  // Next to the text field; without one, next to the stepper (an engine
  // control, so at a control where the companion places messages there).
  if (auto *reporter = dynamic_cast<KOT_Application_Companion_Interface *>(companion)) {
    // Placing a message at an engine control needs the concrete companion class; the interface
    // only takes views, which is why both casts are made.
    auto *placing = dynamic_cast<KOT_Application_Companion *>(companion);
    if (field)
      reporter->KOT_report_message_at_view(text.get(), field);
    else if (placing)
      placing->KOT_report_message_at_control(text.get(), stepper);
    else
      reporter->KOT_report_message_at_view(text.get(), stepper);
  }
  HK_Data_Table_Source_Interface *source = HK_table_source();
  const uint32_t current = source ? (rows ? source->get_HK_row_offset() : source->get_HK_column_offset()) : 0;
  if (KOI_Control *f = data_table_field(field)) f->KOI_update_to_unsigned_value(current + 1);
  if (HK_Stepper_Behavior *s = data_table_stepper(stepper)) s->set_HK_control_value(current + 1.0);
}

// Handles a change from any of the three controls of one axis. The sender is never written back
// to; only the other two are aligned, then the source is moved and the table redrawn.
void ZQPUBLIC_DataTable::offset_changed(ZQ_Root *sender, bool rows) {
  ZQ_Root *slider = rows ? row_offset_slider : column_offset_slider;
  ZQ_Root *field = rows ? row_offset_text_field : column_offset_text_field;
  ZQ_Root *stepper = rows ? row_offset_stepper : column_offset_stepper;
  uint32_t n = 0;
  if (!data_table_wanted(sender, slider, field, stepper, &n)) return;
  if (rows) {
    if (n == 0) return refuse("The row index must be greater than 0.\n", true);
    if (n == k_data_table_no_number) return refuse("The row index must be a valid whole number greater than 0.\n", true);
  } else {
    // The marker must be tested before the range, because it is also above the largest column and
    // would otherwise get the wrong message.
    if (n == k_data_table_no_number)
      return refuse("The column index must be a valid whole number greater than 0.\n", false);
    if (n == 0 || n > HK_TABLE_LARGEST_COLUMN)
      return refuse("The column index must be between one and one million.\n", false);
  }
  HK_Data_Table_Source_Interface *source = HK_table_source();
  if (!source) return;
  const uint32_t current = rows ? source->get_HK_row_offset() : source->get_HK_column_offset();
  // Number 11 with the source at offset 10 is no change, so a control that repeats the present
  // position causes no redraw.
  if (n - 1 == current) return;
  // A reference, so that raising the limit below changes the member itself and not a copy.
  uint32_t &limit = rows ? row_offset_limit : column_offset_limit;
  if (sender == slider) {
    if (KOI_Control *f = data_table_field(field)) f->KOI_update_to_unsigned_value(n);
    if (HK_Stepper_Behavior *s = data_table_stepper(stepper)) s->set_HK_control_value(n);
  } else if (sender == field) {
    HK_Slider_Behavior *sl = data_table_slider(slider);
    HK_Stepper_Behavior *st = data_table_stepper(stepper);
    // A typed number may go past the limit and stretches it: with a limit of 80, typing 201 makes
    // the limit 200 and both maximums 201. The maximums rise before the values are set, as the new
    // value lies beyond the old range.
    if (n - 1 > limit) {
      limit = n - 1;
      if (sl) sl->set_HK_control_maximum(n);
      if (st) st->set_HK_control_maximum(n);
    }
    if (sl) sl->set_HK_control_value(n);
    if (st) st->set_HK_control_value(n);
  } else {
    if (HK_Slider_Behavior *s = data_table_slider(slider)) s->set_HK_control_value(n);
    if (KOI_Control *f = data_table_field(field)) f->KOI_update_to_unsigned_value(n);
  }
  // Back to counting from 0. Subtracting is sound because the checks above have already turned n
  // == 0 away.
  if (rows)
    source->set_HK_row_offset(n - 1);
  else
    source->set_HK_column_offset(n - 1);
  source->HK_refresh_table_cells();
  source->HK_update_geometry();
  if (HK_Table_Event_Qualifier *qualifier = HK_table_qualifier()) qualifier->HK_update_selection_display();
  HK_display_table();
}

// The controls reach these two methods by selector text given in set_HK_table_data, and
// HK_disconnect_controls removes the field actions by the same text. A rename must be made in all
// those places.
void ZQPUBLIC_DataTable::HK_row_offset_changed(ZQ_Root *sender) { offset_changed(sender, true); }
void ZQPUBLIC_DataTable::HK_column_offset_changed(ZQ_Root *sender) { offset_changed(sender, false); }

void ZQPUBLIC_DataTable::clearData() { HK_clear_table_data(nullptr); }

void ZQPUBLIC_DataTable::HK_clear_table_data(ZQ_Root *) {
  // Any edit flag leaves room to scroll into while entering new data; without flags both limits
  // fall to 0.
  const uint32_t room = edit_flags() != 0 ? HK_TABLE_EDIT_ROOM : 0;
  row_offset_limit = column_offset_limit = room;
  if (auto *data = dynamic_cast<HK_Table_Data *>(table_data)) {
    // The clear runs between start and end calls of the same edit kind, and before the source
    // pulls its data below, so the graphic picks up the cleared table.
    data->HK_start_access(k_data_table_clear_edit);
    data->HK_clear_data(k_data_table_clear_mode);
    data->HK_end_access(k_data_table_clear_edit);
  }
  if (HK_Slider_Behavior *s = data_table_slider(column_offset_slider)) {
    // With a limit of 0 the maximum is 1, the same as the minimum given at wiring, so the slider
    // has nowhere to move.
    s->set_HK_control_maximum(column_offset_limit + 1.0);
    s->set_HK_control_value(1);
  }
  if (HK_Slider_Behavior *s = data_table_slider(row_offset_slider)) {
    s->set_HK_control_maximum(row_offset_limit + 1.0);
    s->set_HK_control_value(1);
  }
  if (HK_Stepper_Behavior *s = data_table_stepper(row_offset_stepper)) s->set_HK_control_maximum(row_offset_limit + 1.0);
  if (HK_Stepper_Behavior *s = data_table_stepper(column_offset_stepper))
    s->set_HK_control_maximum(column_offset_limit + 1.0);
  if (HK_Data_Table_Source_Interface *source = HK_table_source()) {
    source->HK_update_geometry();
    source->HK_pull_table_data();
  }
  HK_display_table();
}

// Cuts the controls loose while the members still point at them, as they cannot be reached once
// those are null. Afterwards no wired target refers to this object through them, and a second call
// finds nothing to do.
void ZQPUBLIC_DataTable::HK_disconnect_controls() {
  for (ZQ_Root *control : {row_offset_slider, row_offset_stepper, column_offset_slider, column_offset_stepper}) {
    if (auto *b = dynamic_cast<HK_Control_Qualifier *>(data_table_behaviour(control))) {
      b->set_HK_target(nullptr);
      b->set_HK_action(nullptr);
    }
  }
  // The removal names the same target, selector and action type as were used when the action was
  // added, since that combination identifies it.
  if (KOI_Control *f = data_table_field(row_offset_text_field))
    f->KOI_remove_target_action_type(this, KOF_selector_from_name("HK_row_offset_changed:"), 1);
  if (KOI_Control *f = data_table_field(column_offset_text_field))
    f->KOI_remove_target_action_type(this, KOF_selector_from_name("HK_column_offset_changed:"), 1);
  if (auto *b = dynamic_cast<HK_Control_Qualifier *>(data_table_behaviour(edit_menu))) {
    b->set_HK_target(nullptr);
    b->set_HK_delegate(nullptr);
  }
  // Depends on edit_menu still being set, so it has to stay ahead of the lines that null the
  // members.
  if (edit_menu)
    if (HK_Table_Event_Qualifier *qualifier = HK_table_qualifier()) qualifier->set_HK_selection_menu(nullptr);
  row_offset_slider = row_offset_text_field = row_offset_stepper = nullptr;
  column_offset_slider = column_offset_text_field = column_offset_stepper = nullptr;
  edit_menu = nullptr;
}

void ZQPUBLIC_DataTable::HK_display_table() {
  if (KOT_Page_Layer *page = HK_page_layer()) page->KOT_display_all();
}

// ---- Wiring ----

void ZQPUBLIC_DataTable::set_HK_table_data(ZQ_Root *data) {
  // Null data, or data of another class, counts as fit type 0.
  auto fit_of = [](ZQ_Root *d) -> uint32_t {
    auto *t = dynamic_cast<HK_Table_Data *>(d);
    return t ? t->get_HK_columns_fit_type() : 0;
  };
  // Both types are read before table_data is replaced; afterwards the old type could no longer be
  // compared.
  const uint32_t before = fit_of(table_data), after = fit_of(data);
  table_data = data;
  // The font and the integer formatter are found through chains that may break off at any link; in
  // that case null is passed on to the controls.
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  KOT_Font_Cover *cover = facility ? facility->get_KOT_font_cover() : nullptr;
  KOT_Font *font = cover ? cover->get_KOT_default_font() : nullptr;
  auto *companion = dynamic_cast<KOT_Application_Companion_Interface *>(HK_application_companion());
  auto *edit = companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object())
                         : nullptr;
  ZQ_Root *formatter = edit ? edit->get_KOT_integer_formatter() : nullptr;
  // The first pass wires the row controls, the second the column controls; only the unit, the
  // selector and the slider's direction differ.
  for (bool rows : {true, false}) {
    const KOF_Unit unit =
        KOF_make_unit(k_data_table_offset_quantity, rows ? k_data_table_row_unit : k_data_table_column_unit);
    ZQ_Selector action = KOF_selector_from_name(rows ? "HK_row_offset_changed:" : "HK_column_offset_changed:");
    if (HK_Slider_Behavior *s = data_table_slider(rows ? row_offset_slider : column_offset_slider)) {
      s->set_HK_formatter(formatter);
      s->set_HK_value_type(unit);
      s->set_HK_is_reversed(rows ? 1 : 0);
      s->set_HK_rounds_values(1);
      s->set_HK_control_minimum(1);
      s->set_HK_control_maximum(k_data_table_initial_maximum);
      s->set_HK_target(this);
      s->set_HK_action(action);
    }
    // Number formatting applies to real text fields only, while the change action is added to
    // whatever control stands in the field's place.
    if (KOI_Control *f = data_table_field(rows ? row_offset_text_field : column_offset_text_field)) {
      if (auto *field = dynamic_cast<KOI_Text_Field *>(f))
        field->KOI_update_to_format_type_font_formatter(k_data_table_field_format, font, formatter);
      f->KOI_append_target_action_type(this, action, k_data_table_field_action_type);
    }
    if (HK_Stepper_Behavior *s = data_table_stepper(rows ? row_offset_stepper : column_offset_stepper)) {
      s->set_HK_formatter(formatter);
      s->set_HK_value_type(unit);
      s->set_HK_value_wraps(1);
      s->set_HK_is_integer(1);
      // Minimum 1 and steps of 1 keep the stepper on the same 1-based whole numbers that
      // offset_changed expects.
      s->set_HK_increment(1);
      s->set_HK_control_minimum(1);
      s->set_HK_control_maximum(k_data_table_initial_maximum);
      s->set_HK_target(this);
      s->set_HK_action(action);
    }
  }
  HK_Table_Event_Qualifier *qualifier = HK_table_qualifier();
  // The menu reports to the event qualifier, not to this object. control_behavior should therefore
  // be in place before wiring, for example through HK_ensure_event_qualifier; otherwise the menu
  // gets a null target and delegate.
  if (auto *popup = dynamic_cast<HK_Popup_Button_Qualifier *>(data_table_behaviour(edit_menu))) {
    popup->set_HK_popup_mode(HK_POPUP_PULL_DOWN);
    popup->set_HK_stored_selected_index(UINT32_MAX);
    popup->set_HK_popup_option(0);
    popup->set_HK_target(control_behavior);
    popup->set_HK_delegate(control_behavior);
    if (qualifier) qualifier->set_HK_selection_menu(edit_menu);
  }
  // Only the step into the fitting type acts; replacing fitting data with more fitting data leaves
  // the controls alone.
  if (before != k_data_table_fits_columns && after == k_data_table_fits_columns) {
    if (auto *b = dynamic_cast<HK_Control_Qualifier *>(data_table_behaviour(column_offset_slider)))
      b->set_HK_qualifier_enabled(0);
    if (KOI_Control *f = data_table_field(column_offset_text_field)) f->set_KOI_is_enabled(0);
  }
  // The source gets the new data last, when the controls are already wired. Limits and control
  // values are not computed here, so HK_update_table or HK_refresh_offset_controls has to follow
  // for them to match the data.
  if (HK_Data_Table_Source_Interface *source = HK_table_source()) {
    source->set_HK_table_data_object(data);
    source->HK_refresh_table_columns();
  }
}

void ZQPUBLIC_DataTable::applyTableType(uint32_t type) {
  HK_Data_Table_Source_Interface *source = HK_table_source();
  if (!source) return;
  // Type 1 sets the flag and every other number clears it.
  source->set_HK_table_type_flag(type == 1 ? 1 : 0);
  source->HK_update_geometry();
  source->HK_pull_table_data();
}

void ZQPUBLIC_DataTable::HK_selection_control_changed(ZQ_Root *control) {
  auto *button = dynamic_cast<HK_Button_Behavior *>(data_table_behaviour(control));
  if (HK_Table_Event_Qualifier *qualifier = HK_table_qualifier()) {
    // State 1 selects the whole table. Any other state, or a control without a button behaviour,
    // clears the selection.
    if (button && button->get_HK_state() == 1)
      qualifier->HK_select_table();
    else
      qualifier->HK_select_none();
  }
  HK_display_table();
}

void ZQPUBLIC_DataTable::registerWidgetWithName(const char *name) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      ZQ_SEL("registerWidgetWithName:"), this, KOF_note("Method not being mapped."));
  // The console note above is reported even for a null name; only the registration is skipped.
  if (!name) return;
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_link_to_c_string(KOF_C_String{name, uint32_t(std::strlen(name))}));
  HK_register_widget_name(text.get());
}

// Supplies the context number sent along with a registered name; a graphic without a script part
// counts as 0.
static uint32_t data_table_recursion_count(KOT_Graphic_Master *master) {
  KOT_Graphic_Script *script = master ? master->get_KOT_script_part() : nullptr;
  return script ? script->get_KOT_recursion_count() : 0;
}

void ZQPUBLIC_DataTable::HK_register_widget_name(KOF_String *name) {
  // Uses the page's controller as the registry, whereas HK_connect_to_registry_name takes the
  // registry from its caller. The rest of the two calls is the same, so they should be changed
  // together.
  KOT_Page_Layer *page = HK_page_layer();
  HK_connect_to_name_registry(page ? page->get_KOT_controller() : nullptr, "KOI_connect_view:named:context:",
                              graphic_master, name, data_table_recursion_count(graphic_master));
}

void ZQPUBLIC_DataTable::HK_connect_to_registry_name(ZQ_Root *registry, KOF_String *name) {
  HK_connect_to_name_registry(registry, "KOI_connect_view:named:context:", graphic_master, name,
                              data_table_recursion_count(graphic_master));
}

// Scrolls first, so the row is moved towards view before it is selected. The index goes to the
// qualifier even when the scroll was skipped, including the no-number marker.
void ZQPUBLIC_DataTable::HK_select_index(uint32_t index) {
  HK_scroll_to_row(index);
  if (HK_Table_Event_Qualifier *qualifier = HK_table_qualifier()) qualifier->HK_select_index(index);
}

uint32_t ZQPUBLIC_DataTable::get_HK_selected_row() {
  auto *qualifier = dynamic_cast<HK_Table_Event_Qualifier *>(HK_table_qualifier());
  return qualifier ? qualifier->get_HK_selected_row() : 0xFFFFFFFFu;
}

// ---- Cell editing and columns ----

void ZQPUBLIC_DataTable::set_HK_table_text(ZQ_Root *value) {
  if (value == table_text) return;
  // The new object is retained before the old one is released, in case the old one holds the last
  // reference to it. The early return for the same object saves a needless round of both.
  if (value) value->KOF_retain();
  ZQ_RELEASE(table_text);
  table_text = value;
}

void ZQPUBLIC_DataTable::set_HK_file_transfer(ZQ_Root *value) {
  if (value == file_transfer) return;
  // Retain comes before release here for the same reason as in set_HK_table_text.
  if (value) value->KOF_retain();
  ZQ_RELEASE(file_transfer);
  file_transfer = value;
}

ZQ_Root *ZQPUBLIC_DataTable::make_cell_editor(const char *class_name, ZQ_Root **field) {
  *field = nullptr;
  // The caller's field has already been set to null, so a table that cannot be edited is left with
  // no pointer to an earlier panel.
  if (edit_flags() == 0) return nullptr;
  KOT_Page_Layer *page = HK_page_layer();
  ZQ_Class *cls = KOF_class_from_name(class_name);
  // Without a page layer or a loaded class of that name the manager stays null, and so does the
  // panel.
  KOT_Selector_Manager *manager = page && cls ? page->get_KOT_selector_manager() : nullptr;
  ZQ_Root *panel = manager ? manager->KOT_selector_of_class_variant(cls, 1) : nullptr;
  *field = panel;
  // A panel that is no cell editor is still stored and returned, only without a link back to this
  // table.
  if (auto *editor = dynamic_cast<HK_Cell_Editor_Interface *>(panel)) editor->set_HK_table_view(this);
  return panel;
}

ZQ_Root *ZQPUBLIC_DataTable::HK_make_data_cell_editor() {
  return make_cell_editor("HKDN_Table_Data_Cell_Edit_UI", &data_cell_editor);
}

ZQ_Root *ZQPUBLIC_DataTable::HK_make_header_cell_editor() {
  return make_cell_editor("HKDN_Table_Header_Cell_Edit_UI", &header_cell_editor);
}

// Only panels in the middle of an edit are told to end it, but both pointers are dropped, so the
// next edit has to ask for a panel again.
void ZQPUBLIC_DataTable::HK_end_cell_editing() {
  for (ZQ_Root *panel : {data_cell_editor, header_cell_editor}) {
    auto *editor = dynamic_cast<HK_Cell_Editor_Interface *>(panel);
    if (editor && editor->get_HK_is_editing()) editor->HK_end_cell_editing();
  }
  data_cell_editor = header_cell_editor = nullptr;
}

void ZQPUBLIC_DataTable::HK_restore_owner_qualifier() {
  KOT_Graphic_Master *owner = graphic_master ? graphic_master->get_KOT_owner_graphic() : nullptr;
  if (auto *edit = dynamic_cast<HK_Layer_Edit *>(owner ? owner->get_KOT_edit_part() : nullptr))
    edit->set_HK_event_qualifier(HK_owner_public_object());
}

void ZQPUBLIC_DataTable::set_HK_displayed_column_count(uint32_t count) {
  if (HK_Data_Table_Source_Interface *source = HK_table_source()) source->set_HK_displayed_column_count(count);
}

// Takes a column as displayed and adds the scroll offset: displayed column 2 with the table
// scrolled by 5 asks for column 7. HK_delegate_column_type_at_index expects the number already
// shifted.
uint32_t ZQPUBLIC_DataTable::HK_column_type_at_index(uint32_t column) {
  HK_Data_Table_Source_Interface *source = HK_table_source();
  return HK_delegate_column_type_at_index(column + (source ? source->get_HK_column_offset() : 0));
}

uint32_t ZQPUBLIC_DataTable::HK_delegate_column_type_at_index(uint32_t column) {
  // The text's delegate answers first; 0 (a plain marker) reads the table.
  auto *text = dynamic_cast<HK_Table_Data_Text *>(table_text);
  if (HK_Column_Type_Source_Interface *delegate = text ? text->get_HK_table_delegate() : nullptr)
    if (const uint32_t type = delegate->HK_column_type_for_index(column)) return type;
  auto *data = dynamic_cast<HK_Table_Data *>(table_data);
  return data ? data->HK_column_type_at_index(column) : 0;
}
