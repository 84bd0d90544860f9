/*
 * Edits a date axis through pending copies of its range dates. The show methods copy the dates of
 * the axis's date source into the pending dates and the fields, and the field and stepper actions
 * then change only the pending dates. Apply does not use the pending dates as input: it reads the
 * fields again, checks them together, and writes to the source only when no check has failed. Each
 * use of the date source tests for null first, because the axis may hold a source of another kind.
 * The unit travels from the source to the pop-up and steppers, and from the pop-up back to the
 * source at Apply.
 */
#include "editors/graphs/hke_date_axis_main_editor_surrogate.h"

#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_graphic_editor.h"
#include "editors/graphs/hke_graph_surrogate_support.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_date_axes.h"
#include "engine/axes/hk_grid.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/text/kof_date.h"
#include "toolkit/coding/validators/kot_date_validator.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

ZQ_DEFINE_CLASS(HKE_Date_Axis_Main_Editor_Surrogate, HKE_Axis_Main_Editor_Surrogate, {}, {})

namespace {

std::atomic<bool> hke_date_axis_main_class_ready{false};

// Item index to date unit code of the unit pop-up.
constexpr uint32_t k_hke_date_units[HKE_DATE_UNIT_ITEM_COUNT] = {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15};

// The most whole increments "Apply" lets pass between the tick dates.
constexpr double k_hke_date_maximum_steps = 100;

// Only writes a console note with the object and selector. It does not stop the caller, which goes
// on with a fallback.
void hke_date_unaccounted_unit(ZQ_Root *object, const char *selector) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      KOF_selector_from_name(selector), object, KOF_note("Unaccounted for date unit.\n"));
}

// The date validator behind a field, nil when it has another formatter.
KOT_Date_Validator *hke_date_validator_of(KOI_Control *field) {
  // A field with no formatter at all also gives nil, since a dynamic_cast of a null pointer is
  // null.
  return field ? dynamic_cast<KOT_Date_Validator *>(field->get_KOI_formatter()) : nullptr;
}

// Reads the field's text into the date; answers whether it converted (the
// date formatter's status 0; a field without one converts what it holds
// unless it is empty).
bool hke_date_read_field(ZQ_Root *outlet, KOF_Date *date) {
  // The date is handed to the field before the outcome is known, so callers pass a scratch date
  // whose content does not matter after a false answer.
  KOI_Control *field = HKE_graph_field(outlet);
  auto *text_field = dynamic_cast<KOI_Text_Field *>(field);
  if (!text_field || !date) return false;
  text_field->KOI_update_date_value(date);
  // The status belongs to the latest conversion, so it is read after the field has updated the
  // date.
  if (KOT_Date_Validator *validator = hke_date_validator_of(field)) return validator->get_KOF_result_status() == 0;
  KOF_Widestring *text = text_field->KOI_widestring_value();
  return text && text->length > 0;
}

void hke_date_show_field(ZQ_Root *outlet, KOF_Date *date) {
  if (auto *field = dynamic_cast<KOI_Text_Field *>(HKE_graph_field(outlet))) field->KOI_update_to_date_value(date);
}

// Moves the date by a signed whole number of units.
void hke_date_move(KOF_Date *date, uint32_t unit, double amount) {
  if (!date || !std::isfinite(amount)) return;
  // Rounds towards zero in both directions: 2.7 moves by 2 and -2.7 by -2, while -0.4 moves by
  // nothing.
  const double whole = std::trunc(amount);
  // 4294967295 is the largest uint32_t. A larger magnitude could not be cast to the unsigned
  // count, so the date stays where it is.
  if (whole > 4294967295.0 || whole < -4294967295.0) return;
  // Both date calls take an unsigned count, so the sign chooses the call: -3 becomes a subtraction
  // of 3 units.
  if (whole >= 0)
    date->KOF_add_units(unit, static_cast<uint32_t>(whole));
  else
    date->KOF_subtract_units(unit, static_cast<uint32_t>(-whole));
}

const char *const k_hke_date_axis_extra_names[] = {"date_increment_unit_type_pub"};

// Joins the base editor's names and the extra ones into a single null-terminated list. Only the
// pointers are copied, so the strings themselves must outlive the list.
struct HKE_Date_Axis_Name_List {
  std::vector<const char *> names;
  HKE_Date_Axis_Name_List() {
    // Stops at the base list's null entry, and a null list adds no names.
    for (const char *const *name = HKE_axis_main_registration_names(); name && *name; ++name) names.push_back(*name);
    for (const char *name : k_hke_date_axis_extra_names) names.push_back(name);
    // Callers get a bare pointer without a length, so this null entry is their only sign of the
    // end.
    names.push_back(nullptr);
  }
};

}  // namespace

// Item 8 gives 13, and item 11 is past the end and gives 0. Zero can mean "none" because no table
// entry is 0; a new entry must keep it so.
uint32_t HKE_date_unit_of_item(uint32_t item) { return item < HKE_DATE_UNIT_ITEM_COUNT ? k_hke_date_units[item] : 0; }

// Codes and items do not run in step, since the table jumps from 6 to 11, so the code is searched
// for: 13 is found at item 8, and 7 is not found.
uint32_t HKE_date_item_of_unit(uint32_t unit) {
  for (uint32_t i = 0; i < HKE_DATE_UNIT_ITEM_COUNT; ++i)
    if (k_hke_date_units[i] == unit) return i;
  return UINT32_MAX;
}

const char *const *HKE_date_axis_main_registration_names() {
  // Built once, on the first call. The returned pointer stays usable because the list is constant
  // and static.
  static const HKE_Date_Axis_Name_List list;
  return list.names.data();
}

// ---- Life ----

HKE_Date_Axis_Main_Editor_Surrogate *HKE_Date_Axis_Main_Editor_Surrogate::HKE_init_with_editor_index(
    HKE_Editor *host, uint32_t index) {
  HKE_Axis_Main_Editor_Surrogate::HKE_init_with_editor_index(host, index);
  // Only missing dates are created, so a repeated call keeps the ones already held instead of
  // leaking them. The other methods assign into these objects and do not replace the pointers.
  for (KOF_Date **date : {&pending_minimum, &pending_maximum, &pending_tick_minimum, &pending_tick_maximum})
    if (!*date) *date = (new KOF_Date)->KOF_init();
  return this;
}

// Releases just the four dates that init created; the pop-up outlet is not released here.
HKE_Date_Axis_Main_Editor_Surrogate::~HKE_Date_Axis_Main_Editor_Surrogate() {
  ZQ_RELEASE(pending_minimum);
  ZQ_RELEASE(pending_maximum);
  ZQ_RELEASE(pending_tick_minimum);
  ZQ_RELEASE(pending_tick_maximum);
}

void HKE_Date_Axis_Main_Editor_Surrogate::HKE_bind_controls() {
  HKE_Axis_Main_Editor_Surrogate::HKE_bind_controls();
  // 28 is the length of the component name and must change with it. The component is registered
  // with the address of the outlet and the selector of the unit action.
  if (HKE_Editor_Control_Registry *registry = get_HKE_control_registry())
    registry->KOI_register_component_length_outlet_action("date_increment_unit_type_pub", 28, &date_unit_popup,
                                                          KOF_selector_from_name("HKE_date_unit_changed:"));
}

void HKE_Date_Axis_Main_Editor_Surrogate::HKE_update_controls() {
  // The base goes first, so that the date formats and stepper settings below replace what it sets
  // on the same controls.
  HKE_Axis_Main_Editor_Surrogate::HKE_update_controls();
  // Each step towards the font and the date formatter may come out null, and the null is carried
  // on to the end instead of ending the method.
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  KOT_Font *font = facility && facility->get_KOT_font_cover() ? facility->get_KOT_font_cover()->get_KOT_default_font()
                                                              : nullptr;
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  auto *edit = companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object())
                         : nullptr;
  ZQ_Root *dates = edit ? edit->get_KOT_date_formatter() : nullptr;
  // A field keeps its own formatter when no shared date formatter was found, so it is not left
  // without one by this call.
  for (ZQ_Root *outlet : {minimum_field, maximum_field, tick_minimum_field, tick_maximum_field})
    if (auto *field = dynamic_cast<KOI_Text_Field *>(outlet))
      field->KOI_update_to_format_type_font_formatter(KOI_FORMAT_TEXT, font, dates ? dates : field->get_KOI_formatter());
  // One number serves as both limits of the range steppers, negated for the lower one.
  const double open = HK_Control_Qualifier::HK_no_value();
  const KOF_Unit months = {HKE_DATE_QUANTITY_KIND, HKE_DATE_FALLBACK_UNIT};
  // These steppers hold an offset in whole units, not a date, hence the relative setting and the
  // limits on both sides of zero. The fallback unit stands until the axis's own unit is shown.
  for (ZQ_Root *outlet : {minimum_stepper, maximum_stepper, tick_minimum_stepper, tick_maximum_stepper})
    if (HK_Stepper_Behavior *stepper = HKE_graph_stepper(outlet)) {
      stepper->set_HK_value_type(months);
      stepper->set_HK_control_minimum(-open);
      stepper->set_HK_control_maximum(open);
      stepper->set_HK_increment(1);
      stepper->set_HK_is_relative(1);
      stepper->set_HK_is_integer(1);
    }
  // Unlike the range steppers, this one holds the increment itself, so it is absolute and does not
  // go below 0. It can rest at 0, but Apply refuses that value.
  if (HK_Stepper_Behavior *stepper = HKE_graph_stepper(tick_increment_stepper)) {
    stepper->set_HK_value_type(months);
    stepper->set_HK_control_minimum(0);
    stepper->set_HK_control_maximum(open);
    stepper->set_HK_increment(1);
    stepper->set_HK_is_relative(0);
    stepper->set_HK_is_integer(1);
  }
}

void HKE_Date_Axis_Main_Editor_Surrogate::KOT_update_controls() {
  HKE_Axis_Main_Editor_Surrogate::KOT_update_controls();
  // This method is introduced by this class, so the base refresh cannot call it and it is added
  // here.
  HKE_show_date_increment_unit();
}

// Answers null both for no source and for a source that is not a date source.
HK_Date_Axis_Source *HKE_Date_Axis_Main_Editor_Surrogate::get_HKE_date_source() const {
  return dynamic_cast<HK_Date_Axis_Source *>(axis_source);
}

HK_Date_Grid_Source *HKE_Date_Axis_Main_Editor_Surrogate::get_HKE_date_grid_source() const {
  return dynamic_cast<HK_Date_Grid_Source *>(grid_source);
}

// ---- Units ----

void HKE_Date_Axis_Main_Editor_Surrogate::set_stepper_units(uint32_t unit) {
  // The unit is more than a label: a stepper action reads it back from the stepper to know how far
  // to move the date. Values are left as they are.
  const KOF_Unit type = {HKE_DATE_QUANTITY_KIND, unit};
  for (ZQ_Root *outlet :
       {minimum_stepper, maximum_stepper, tick_minimum_stepper, tick_maximum_stepper, tick_increment_stepper})
    if (HK_Stepper_Behavior *stepper = HKE_graph_stepper(outlet)) stepper->set_HK_value_type(type);
}

void HKE_Date_Axis_Main_Editor_Surrogate::HKE_update_stepper_units() {
  HK_Date_Axis_Source *source = get_HKE_date_source();
  set_stepper_units(source ? source->get_HK_increment_unit() : HKE_DATE_FALLBACK_UNIT);
}

// A stored code outside the list, such as 7, is reported and shown as item 8, while the steppers
// work in 7. Apply takes its unit from the pop-up, so it would then store 13.
void HKE_Date_Axis_Main_Editor_Surrogate::HKE_show_date_increment_unit() {
  HK_Date_Axis_Source *source = get_HKE_date_source();
  if (!source) return;
  const uint32_t unit = source->get_HK_increment_unit();
  uint32_t item = HKE_date_item_of_unit(unit);
  if (item == UINT32_MAX) {
    hke_date_unaccounted_unit(this, "HKE_show_date_increment_unit");
    item = HKE_DATE_FALLBACK_ITEM;
  }
  if (HK_Popup_Button_Qualifier *popup = HKE_graph_popup(date_unit_popup)) popup->HK_select_item_at_index(item);
  // The steppers take the stored code, also one the pop-up does not list.
  set_stepper_units(unit);
}

uint32_t HKE_Date_Axis_Main_Editor_Surrogate::selected_unit() {
  HK_Popup_Button_Qualifier *popup = HKE_graph_popup(date_unit_popup);
  // A missing pop-up is given an index that lies outside the table, so it ends in the same
  // fallback as an unlisted item.
  const uint32_t unit = HKE_date_unit_of_item(popup ? popup->get_HK_selected_index() : UINT32_MAX);
  if (unit) return unit;
  hke_date_unaccounted_unit(this, "HKE_date_unit_changed:");
  return HKE_DATE_FALLBACK_UNIT;
}

void HKE_Date_Axis_Main_Editor_Surrogate::HKE_date_unit_changed(ZQ_Root *sender) {
  (void)sender;
  // The choice is read from the pop-up outlet, so the sender plays no part. Dates already pending
  // do not move; only later steps use the new unit.
  set_stepper_units(selected_unit());
}

// ---- Range ----

void HKE_Date_Axis_Main_Editor_Surrogate::show_date_row(ZQ_Root *field, ZQ_Root *stepper, KOF_Date *pending,
                                                        KOF_Date *stored) {
  // The stored date is copied by value, so later edits of the pending date do not reach the axis.
  // When either date is missing, the field and stepper keep what they show.
  if (!pending || !stored) return;
  pending->KOF_assign_date(stored);
  hke_date_show_field(field, pending);
  // The stepper counts from the date just shown, so its offset starts at zero again.
  if (HK_Stepper_Behavior *behaviour = HKE_graph_stepper(stepper)) behaviour->set_HK_control_value(0);
}

void HKE_Date_Axis_Main_Editor_Surrogate::HKE_show_axis_minimum() {
  if (HK_Date_Axis_Source *source = get_HKE_date_source())
    show_date_row(minimum_field, minimum_stepper, pending_minimum, source->get_HK_start_date());
}

void HKE_Date_Axis_Main_Editor_Surrogate::HKE_show_axis_maximum() {
  if (HK_Date_Axis_Source *source = get_HKE_date_source())
    show_date_row(maximum_field, maximum_stepper, pending_maximum, source->get_HK_end_date());
}

void HKE_Date_Axis_Main_Editor_Surrogate::HKE_show_tick_minimum() {
  if (HK_Date_Axis_Source *source = get_HKE_date_source())
    show_date_row(tick_minimum_field, tick_minimum_stepper, pending_tick_minimum, source->get_HK_first_tick_date());
}

void HKE_Date_Axis_Main_Editor_Surrogate::HKE_show_tick_maximum() {
  if (HK_Date_Axis_Source *source = get_HKE_date_source())
    show_date_row(tick_maximum_field, tick_maximum_stepper, pending_tick_maximum, source->get_HK_last_tick_date());
}

void HKE_Date_Axis_Main_Editor_Surrogate::HKE_show_tick_increment() {
  HK_Date_Axis_Source *source = get_HKE_date_source();
  if (!source) return;
  const uint32_t increment = source->get_HK_date_increment();
  if (KOI_Control *field = HKE_graph_field(tick_increment_field)) field->KOI_update_to_unsigned_value(increment);
  // Field and stepper both show the increment itself, so they are set together to stay in
  // agreement.
  if (HK_Stepper_Behavior *stepper = HKE_graph_stepper(tick_increment_stepper)) stepper->set_HK_control_value(increment);
}

void HKE_Date_Axis_Main_Editor_Surrogate::HKE_show_tick_count() {
  KOI_Control *field = HKE_graph_field(tick_count_field);
  HK_Date_Axis_Source *source = get_HKE_date_source();
  if (!field || !source) return;
  // The count is the length of the source's computed date list, so it follows a new range only
  // after the tick dates have been recomputed. No list counts as 0.
  KOF_Object_Array *dates = source->get_HK_tick_dates();
  field->KOI_update_to_unsigned_value(dates ? dates->length : 0);
}

// Serves one field and stepper pair for four actions. A stepper moves the pending date and
// rewrites the field; a field replaces the pending date. A sender that is neither changes nothing,
// and the axis is not written in any case.
void HKE_Date_Axis_Main_Editor_Surrogate::date_pair_action(ZQ_Root *field, ZQ_Root *stepper, KOF_Date *pending,
                                                           void (HKE_Axis_Main_Editor_Surrogate::*show)(),
                                                           const char *invalid, ZQ_Root *sender) {
  const bool from_stepper = HKE_graph_is_sender(sender, stepper);
  const bool from_field = !from_stepper && HKE_graph_is_sender(sender, field);
  if ((!from_stepper && !from_field) || !pending) return;
  if (from_stepper) {
    HK_Stepper_Behavior *behaviour = HKE_graph_stepper(stepper);
    if (!behaviour) return;
    // The unit comes from the stepper and its value is the signed amount: unit 13 with value -2
    // takes two units of code 13 off the pending date.
    hke_date_move(pending, behaviour->get_HK_value_type().code, behaviour->get_HK_control_value());
    hke_date_show_field(field, pending);
    return;
  }
  // Reading goes into a scratch date, so text that fails to convert cannot leave a half-read value
  // in the pending one.
  ZQ_Ref<KOF_Date> read((new KOF_Date)->KOF_init());
  // Showing the row again loads the date stored in the axis into both the field and the pending
  // date, so earlier steps in this row that were not applied are dropped too.
  if (!hke_date_read_field(field, read.get())) {
    (this->*show)();
    report(invalid, field);
    return;
  }
  // The typed date becomes the starting point for the next stepper move.
  pending->KOF_assign_date(read.get());
}

void HKE_Date_Axis_Main_Editor_Surrogate::HKE_axis_minimum_changed(ZQ_Root *sender) {
  // The member pointer names the base class, but the call through it is virtual and reaches the
  // override here.
  date_pair_action(minimum_field, minimum_stepper, pending_minimum, &HKE_Axis_Main_Editor_Surrogate::HKE_show_axis_minimum,
                   "Minimum must be a valid Gregorian date.\n", sender);
}

void HKE_Date_Axis_Main_Editor_Surrogate::HKE_axis_maximum_changed(ZQ_Root *sender) {
  date_pair_action(maximum_field, maximum_stepper, pending_maximum, &HKE_Axis_Main_Editor_Surrogate::HKE_show_axis_maximum,
                   "Maximum must be a valid Gregorian date.\n", sender);
}

void HKE_Date_Axis_Main_Editor_Surrogate::HKE_tick_minimum_changed(ZQ_Root *sender) {
  date_pair_action(tick_minimum_field, tick_minimum_stepper, pending_tick_minimum,
                   &HKE_Axis_Main_Editor_Surrogate::HKE_show_tick_minimum,
                   "Tick minimum must be a valid Gregorian date.\n", sender);
}

void HKE_Date_Axis_Main_Editor_Surrogate::HKE_tick_maximum_changed(ZQ_Root *sender) {
  date_pair_action(tick_maximum_field, tick_maximum_stepper, pending_tick_maximum,
                   &HKE_Axis_Main_Editor_Surrogate::HKE_show_tick_maximum,
                   "Tick maximum must be a valid Gregorian date.\n", sender);
}

void HKE_Date_Axis_Main_Editor_Surrogate::HKE_apply_axis_metrics(ZQ_Root *sender) {
  HK_Date_Axis_Source *source = get_HKE_date_source();
  if (!source) return;
  // Taking the first responder away ends editing in the window, so this must come before the
  // fields are read. Other senders skip it.
  if (HKE_graph_is_sender(sender, apply_button)) {
    auto *view = dynamic_cast<KOI_View *>(minimum_field);
    if (auto *window = view ? dynamic_cast<KOI_Window *>(view->get_KOI_window()) : nullptr)
      window->KOI_update_to_first_responder(nullptr);
  }
  // The checks work on scratch dates, so the axis stays untouched until they have all passed.
  ZQ_Ref<KOF_Date> minimum((new KOF_Date)->KOF_init());
  ZQ_Ref<KOF_Date> maximum((new KOF_Date)->KOF_init());
  ZQ_Ref<KOF_Date> tick_minimum((new KOF_Date)->KOF_init());
  ZQ_Ref<KOF_Date> tick_maximum((new KOF_Date)->KOF_init());

  std::string message;
  ZQ_Root *last_failing = nullptr;
  ZQ_Root *sender_failing = nullptr;
  // Collects every message instead of stopping at the first. The report points at the sender's own
  // field if that failed, otherwise at the last failure: with minimum and maximum both unreadable,
  // a call from the minimum field points there, and one from the button at the maximum.
  auto fail = [&](const char *text, ZQ_Root *field) {
    message += text;
    last_failing = field;
    if (field && HKE_graph_is_sender(sender, field)) sender_failing = field;
  };
  struct Row {
    ZQ_Root *field;
    KOF_Date *date;
    void (HKE_Axis_Main_Editor_Surrogate::*show)();
    const char *invalid;
  };
  // The order here sets the order of the messages and decides which field counts as the last
  // failure.
  const Row rows[] = {
      {minimum_field, minimum.get(), &HKE_Axis_Main_Editor_Surrogate::HKE_show_axis_minimum,
       "The axis minimum must be a valid date.\n"},
      {maximum_field, maximum.get(), &HKE_Axis_Main_Editor_Surrogate::HKE_show_axis_maximum,
       "The axis maximum must be a valid date.\n"},
      {tick_minimum_field, tick_minimum.get(), &HKE_Axis_Main_Editor_Surrogate::HKE_show_tick_minimum,
       "The axis tick minimum must be a valid date.\n"},
      {tick_maximum_field, tick_maximum.get(), &HKE_Axis_Main_Editor_Surrogate::HKE_show_tick_maximum,
       "The axis tick maximum must be a valid date.\n"},
  };
  // All four rows are read even after a failure, and each bad one is set back to the date stored
  // in the axis.
  for (const Row &row : rows)
    if (!hke_date_read_field(row.field, row.date)) {
      fail(row.invalid, row.field);
      (this->*row.show)();
    }
  KOI_Control *increment_field = HKE_graph_field(tick_increment_field);
  // A missing field counts as -1, so it takes the same path as an entered -1.
  const int32_t increment = increment_field ? increment_field->KOI_integer_value() : -1;
  if (increment == -1) {
    fail("The axis tick increment must be a valid whole number.\n", tick_increment_field);
    HKE_show_tick_increment();
  }
  const uint32_t unit = selected_unit();
  // Comparisons make sense only when all the values were read. They form one chain, so at most one
  // range or tick count message comes from it.
  if (message.empty()) {
    // The second test covers equality as well; equality is asked for separately to choose the
    // wording. Both ends are then shown again, since either could be the wrong one.
    if (maximum->KOF_is_equal_to_date(minimum.get()) || maximum->KOF_is_earlier_or_equal_to(minimum.get())) {
      fail(maximum->KOF_is_equal_to_date(minimum.get())
               ? "The axis minimum must be strictly less than (not equal to) the axis maximum.\n"
               : "The axis minimum must be strictly less than the axis maximum.\n",
           minimum_field);
      HKE_show_axis_minimum();
      HKE_show_axis_maximum();
    } else if (tick_maximum->KOF_is_equal_to_date(tick_minimum.get()) ||
               tick_maximum->KOF_is_earlier_or_equal_to(tick_minimum.get())) {
      fail(tick_maximum->KOF_is_equal_to_date(tick_minimum.get())
               ? "The tick minimum must be strictly less than (not equal to) the tick maximum.\n"
               : "The tick minimum must be strictly less than the tick maximum.\n",
           tick_maximum_field);
      HKE_show_tick_minimum();
      // Zero and negative increments pass by here, as they get their own message further down.
      HKE_show_tick_maximum();
    } else if (increment >= 1) {
      // The length of a step is measured by moving a copy of the first tick by one increment, and
      // that length is then taken for the whole range. With a step of 86400 seconds and a range of
      // 1000000, the quotient 11.57 gives 11 steps.
      ZQ_Ref<KOF_Date> next((new KOF_Date)->KOF_init_with_date_of(tick_minimum.get()));
      next->KOF_add_units(unit, static_cast<uint32_t>(increment));
      const double first = tick_minimum->get_KOF_seconds_since_1970();
      const double step = next->get_KOF_seconds_since_1970() - first;
      // A step that is not a positive finite span never divides.
      const double steps =
          step > 0 && std::isfinite(step) ? std::floor((tick_maximum->get_KOF_seconds_since_1970() - first) / step) : NAN;
      // Written as a negated range test so that NAN, which fails every comparison, is refused as
      // well. A step longer than the range gives 0 and is refused, 100 is accepted and 101 is not.
      if (!(steps >= 1 && steps <= k_hke_date_maximum_steps)) {
        fail("The tick increment must produce a tick count less than 100.\n", tick_increment_field);
        HKE_show_tick_minimum();
        HKE_show_tick_maximum();
        HKE_show_tick_increment();
      }
    }
  }
  // Stands outside the comparison block, so it also runs when a date was unreadable. An increment
  // of -1 therefore collects two messages.
  if (increment <= 0) {
    fail("The tick increment must be greater than zero.\n", tick_increment_field);
    HKE_show_tick_increment();
  }
  // Leaves before any change is begun, so a failed Apply opens no change and writes nothing to the
  // source.
  if (!message.empty()) {
    report(message.c_str(), sender_failing ? sender_failing : last_failing);
    return;
  }

  // Later stepper moves start from the pending dates, so these must match what is being applied.
  pending_minimum->KOF_assign_date(minimum.get());
  pending_maximum->KOF_assign_date(maximum.get());
  pending_tick_minimum->KOF_assign_date(tick_minimum.get());
  pending_tick_maximum->KOF_assign_date(tick_maximum.get());
  // The sources take the range twice, as seconds since 1970 and as date objects. Both forms come
  // from the same scratch dates and so agree.
  const double minimum_seconds = minimum->get_KOF_seconds_since_1970();
  const double maximum_seconds = maximum->get_KOF_seconds_since_1970();
  HKE_graph_compose_title(undo_title, nullptr, "Axis Date Metrics");
  // All writes to the sources and all redraw pulls below lie between this call and HKE_end_change,
  // with no return in between that could leave the change open.
  HKE_begin_change();
  source->set_HK_increment_unit(unit);
  source->set_HK_axis_minimum(minimum_seconds);
  source->set_HK_axis_maximum(maximum_seconds);
  // Copies the value into the date object the source already holds, so no ownership changes hands.
  // A date the source lacks is skipped.
  auto assign = [](KOF_Date *target, KOF_Date *value) {
    if (target) target->KOF_assign_date(value);
  };
  assign(source->get_HK_start_date(), minimum.get());
  assign(source->get_HK_end_date(), maximum.get());
  assign(source->get_HK_first_tick_date(), tick_minimum.get());
  assign(source->get_HK_last_tick_date(), tick_maximum.get());
  // The cast keeps the value, since an increment of 0 or less has already led to the return above.
  source->set_HK_date_tick_increment(static_cast<uint32_t>(increment));
  // Comes after the unit, range and increment are set, because the tick dates are to be computed
  // from the new values.
  source->HK_compute_tick_dates();
  // The grid takes the same unit, range and increment, with the tick dates as its first and last
  // grid dates, so grid lines and ticks stay together.
  if (is_grid_axis) {
    if (HK_Date_Grid_Source *lines = get_HKE_date_grid_source()) {
      lines->set_HK_grid_increment_unit(unit);
      lines->set_HK_axis_minimum(minimum_seconds);
      lines->set_HK_axis_maximum(maximum_seconds);
      assign(lines->get_HK_start_date(), minimum.get());
      assign(lines->get_HK_end_date(), maximum.get());
      assign(lines->get_HK_first_grid_date(), tick_minimum.get());
      assign(lines->get_HK_last_grid_date(), tick_maximum.get());
      lines->set_HK_grid_date_increment(static_cast<uint32_t>(increment));
      lines->HK_compute_grid_dates();
    }
    // Runs even when the grid's source is not a date source; in that case only the copying above
    // is left out.
    if (grid_draw) grid_draw->HK_pull_source_data();
    HKE_update_snap_grid();
  }
  // The drawing parts pull their data after the sources have been recomputed; pulled earlier, they
  // would take the old dates.
  if (axis_draw) axis_draw->HK_pull_source_data();
  if (graph && graph->draw_part) graph->draw_part->HK_pull_source_data();
  HKE_end_change();
  // The counts depend on the recomputed lists, so they are refreshed last. The date fields need no
  // refresh, as the applied values were read from them.
  HKE_show_tick_count();
  HKE_show_grid_count();
  HKE_show_axis_range();
}

// ---- What a date axis leaves alone ----

void HKE_Date_Axis_Main_Editor_Surrogate::HKE_update_label_controls() {
  // The label buttons as the base shows them; no label format or accuracy.
  if (!axis_draw) return;
  // Each button is paired with its flag, and a nonzero flag becomes state 1. A missing button is
  // passed over without affecting the others.
  for (auto [outlet, state] : {std::pair{first_label_button, axis_draw->get_HK_shows_first_label()},
                               std::pair{intervening_labels_button, axis_draw->get_HK_shows_middle_labels()},
                               std::pair{last_label_button, axis_draw->get_HK_shows_last_label()},
                               std::pair{update_labels_button, axis_draw->get_HK_spare_flag_one()}})
    if (HK_Button_Behavior *button = HKE_graph_button(outlet)) button->HK_update_state(state ? 1 : 0);
}

// The empty body keeps the base version from running when this refresh is called.
void HKE_Date_Axis_Main_Editor_Surrogate::HKE_show_numeric_accuracy() {}

// The count shown is a result of the range, unit and increment, so an entry in its field changes
// nothing.
void HKE_Date_Axis_Main_Editor_Surrogate::HKE_tick_count_changed(ZQ_Root *sender) { (void)sender; }

// Apply calls this on the grid axis, so the override must stay even though it is empty.
void HKE_Date_Axis_Main_Editor_Surrogate::HKE_update_snap_grid() {}

extern "C" void HKE_date_axis_main_editor_surrogate_class_setup(int32_t mode) {
  // Only mode 1 sets the flag; other modes leave it as it is.
  if (mode == 1) hke_date_axis_main_class_ready = true;
}
