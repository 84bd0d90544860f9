// The table inspector: its record, the ordering functions, its life and
// the helpers its pages use. The Spreadsheet tab with the store type and
// example data is in hke_table_editor_sheet.cpp, the column pages in
// hke_table_editor_columns.cpp, the cells and column operations in
// hke_table_editor_cells.cpp.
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
#include "editors/datagraphics/hke_table_editor_internal.h"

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

// ---- What the inspector's files share ----

KOI_Text_Field *hke_table_field(ZQ_Root *control) { return dynamic_cast<KOI_Text_Field *>(control); }

// A popup is found through the behaviour attached to the control, not through the control itself.
// The result is null when the behaviour is of another kind, so callers test it before use.
HK_Popup_Button_Qualifier *hke_table_popup(ZQ_Root *control) {
  return dynamic_cast<HK_Popup_Button_Qualifier *>(HKE_shape_behavior_of(control));
}

// Two kinds of control are handled. A text field is switched directly, while buttons, popups and
// steppers are switched through their behaviour. A control that is neither is left as it is,
// without a report.
void hke_table_enable(ZQ_Root *control, bool enabled) {
  if (KOI_Text_Field *field = hke_table_field(control)) {
    field->set_KOI_is_enabled(enabled ? 1 : 0);
    return;
  }
  if (auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(control)))
    behaviour->set_HK_control_enabled(enabled ? 1 : 0);
}

// Writes only to text fields; labels go through set_label_text instead. Any other control is
// silently ignored, so a page may lack the field.
void hke_table_show_text(ZQ_Root *control, const std::string &text) {
  if (KOI_Text_Field *field = hke_table_field(control)) {
    ZQ_Ref<KOF_Widestring> value((new KOF_Widestring)->KOF_init_from_utf8(text.c_str()));
    field->KOI_update_to_widestring_value(value.get());
  }
}

// A control that is not a text field, a field without a text and an empty field all give the same
// empty string, so the caller cannot tell them apart.
std::string hke_table_field_text(ZQ_Root *control) {
  KOI_Text_Field *field = hke_table_field(control);
  KOF_Widestring *text = field ? field->KOI_widestring_value() : nullptr;
  return text ? text->KOF_utf8_value() : std::string();
}

// A null popup is accepted, so callers can pass the result of hke_table_popup straight on. The
// item is enabled or disabled only if the popup really handed one back.
void hke_table_add_item(HK_Popup_Button_Qualifier *popup, const std::string &title, bool enabled) {
  if (!popup) return;
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(title.c_str()));
  if (HK_Control_Item *item = popup->HK_add_item_with_title(text.get())) item->set_KOI_is_enabled(enabled ? 1 : 0);
}

// Creates the string in the slot on first use and afterwards changes that same object in place.
// Whoever else points to it therefore sees the new text too. A null text empties the string, but
// the slot address itself must not be null.
void hke_table_set_wide(KOF_Widestring **slot, const char *text) {
  if (!*slot) *slot = (new KOF_Widestring)->KOF_init();
  (*slot)->KOF_set_from_utf8(text ? text : "");
}

// Turns the popup's selection into a zero-based choice. No selection (0xFFFFFFFF) and entry 0 both
// give -1, so the entries that count begin at 1: a selected index of 3 returns 2.
int32_t hke_table_pulled_item(ZQ_Root *control) {
  const uint32_t selected = HKE_shape_popup_index(control);
  if (selected == 0xFFFFFFFFu || selected == 0) return -1;
  return int32_t(selected - 1);
}

// The bounds test is needed because the lists may hold fewer columns than the caller has in mind.
// Null means no lists, a column past the end, or an element that is not a list of texts.
KOF_Widestring_List *hke_table_cells(KOF_Object_Array *lists, uint32_t column) {
  if (!lists || column >= lists->length) return nullptr;
  return dynamic_cast<KOF_Widestring_List *>(lists->elements[column]);
}

std::string hke_table_utf8(KOF_Widestring *text) { return text ? text->KOF_utf8_value() : std::string(); }

// The formula must not be null, since its length is taken with strlen. The prefix and suffix may
// be null and then become empty. The record's strings are created when absent and otherwise
// reused.
void hke_table_set_record_texts(KOT_Coded_Value_Record *record, const char *formula, const char *prefix,
                                const char *suffix) {
  if (!record->value_text) record->value_text = KOF_new_string("");
  record->value_text->KOF_copy_characters_length(formula, uint32_t(std::strlen(formula)));
  hke_table_set_wide(&record->prefix_text, prefix);
  hke_table_set_wide(&record->suffix_text, suffix);
}

std::string hke_table_unsigned_text(uint64_t value) { return std::to_string(value); }

ZQ_DEFINE_CLASS(HKE_Table_Editor, HKE_Graphic_Geometry_Editor, {}, {})

namespace {

// Set by the first HKE_table_editor_class_setup call with mode 1. It is atomic so that editors
// created on different threads agree on which call was first.
std::atomic<bool> hke_table_class_ready{false};

// Works byte by byte on the UTF-8 text, so it folds the ASCII letters but does no Unicode case
// folding. The cast to unsigned char matters: tolower is undefined for negative values, which
// bytes above 127 would be where char is signed.
std::string hke_table_lower(const std::string &text) {
  std::string out = text;
  for (char &c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// ---- Ordering ----

extern "C" uint32_t HKE_compare_ascending(double a, double b) {
  // The result is a code and not a sign: 1 for equal, 2 when a goes before b, 3 when a goes after
  // b. Every plain comparison with a NaN is false, so NaN is sorted out first; otherwise it would
  // count as equal to every number. Here NaN goes after all numbers, and two NaNs are equal.
  const bool an = std::isnan(a), bn = std::isnan(b);
  if (an && bn) return 1;
  if (an) return 3;
  if (bn) return 2;
  if (a < b) return 2;
  if (a > b) return 3;
  return 1;
}

extern "C" uint32_t HKE_compare_descending(double a, double b) {
  // The exact mirror of the ascending order, NaN included, with the same codes. A NaN therefore
  // comes before all numbers here: comparing NaN with 5 gives 2, and 5 with NaN gives 3.
  const bool an = std::isnan(a), bn = std::isnan(b);
  if (an && bn) return 1;
  if (an) return 2;
  if (bn) return 3;
  if (a > b) return 2;
  if (a < b) return 3;
  return 1;
}

// Fills order with row numbers and leaves the values alone: order[0] is the row that comes first.
// For the values 3, NaN, 1 the ascending result is 2, 0, 1 and the descending one 1, 0, 2. The
// order array must have room for count entries.
void HKE_table_sort_order(const double *values, uint32_t count, uint8_t descending, uint32_t *order) {
  if (!order) return;
  // The identity order is written before the early return, so missing values or a single row still
  // leave a usable result.
  for (uint32_t i = 0; i < count; ++i) order[i] = i;
  if (!values || count < 2) return;
  // The sort moves keys and row numbers together, so it works on a copy of the values and the
  // caller's array stays as it was.
  std::vector<double> keys(values, values + count);
  uint32_t (*compare)(double, double) = descending ? HKE_compare_descending : HKE_compare_ascending;
  // Equal values keep their rows' order: the row breaks ties.
  uint64_t gap = 1;
  while (gap < count / 3) gap = 3 * gap + 1;
  // A Shell sort with the gaps 1, 4, 13, 40 and so on, taken from large to small. With 40 rows, 40
  // / 3 is 13, so the passes use 13, 4 and 1. Integer division by 3 leads exactly back through the
  // series, and the last pass with gap 1 is a plain insertion sort that completes the order.
  for (; gap >= 1; gap /= 3) {
    for (uint32_t i = uint32_t(gap); i < count; ++i) {
      const double key = keys[i];
      const uint32_t row = order[i];
      uint32_t j = i;
      while (j >= gap) {
        const uint32_t c = compare(key, keys[j - gap]);
        // The entry moves forward if it sorts first or if it ties and has the smaller row. Without
        // the row test, the long jumps could swap equal values. With it no two entries ever tie,
        // so equal values stay in row order when descending too.
        if (!(c == 2 || (c == 1 && row < order[j - gap]))) break;
        keys[j] = keys[j - gap];
        order[j] = order[j - gap];
        j -= uint32_t(gap);
      }
      keys[j] = key;
      order[j] = row;
    }
    if (gap == 1) break;
  }
}

// Orders the rows by their text without regard to ASCII case. The comparison is by bytes, so "10"
// comes before "9", and a missing cell counts as empty and goes first. The order array needs one
// entry for each cell in the list; with no list it is not written at all.
void HKE_table_lexical_order(KOF_Widestring_List *cells, uint32_t *order) {
  KOF_Widestring_List *list = cells;
  if (!list || !order) return;
  std::vector<std::string> texts(list->length);
  // The lower-case texts are made once up front, because the comparison below runs many times for
  // each row.
  for (uint32_t r = 0; r < list->length; ++r) texts[r] = hke_table_lower(hke_table_utf8(list->elements[r]));
  std::vector<uint32_t> rows(list->length);
  for (uint32_t r = 0; r < list->length; ++r) rows[r] = r;
  // The sort is stable, so texts that differ only in case, such as "Ab" and "aB", keep their rows'
  // order.
  std::stable_sort(rows.begin(), rows.end(), [&](uint32_t a, uint32_t b) { return texts[a] < texts[b]; });
  for (uint32_t r = 0; r < list->length; ++r) order[r] = rows[r];
}

// ---- Life ----

HKE_Table_Editor *HKE_Table_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  // Class setup comes before the base initialiser, so the shared editor record exists by then.
  // Repeated calls cost little, as only the first one does any work.
  HKE_table_editor_class_setup(1);
  HKE_Graphic_Geometry_Editor::KOT_init_with_user_facility_index(facility, index);
  // In the row and column fields -1 stands for none. The helpers that take a signed column, such
  // as cells_of_column, accept it and give an empty result.
  current_row = current_cell_column = -1;
  insert_mode = 0;
  preconfigured_choice = 0;
  x_column = y_column = label_column = -1;
  current_column = -1;
  nearest_graph = nearest_empty_perspective_graph = nullptr;
  last_listed_quantity_kind = -1;
  // Releasing before assigning keeps a second initialisation of the same editor from leaking the
  // earlier formatter. The formula evaluator below is treated the same way.
  ZQ_RELEASE(cell_number_formatter);
  cell_number_formatter = (new KOT_Number_Validator)->KOF_init_with_value_kind(0);
  ZQ_RELEASE(formula_evaluator);
  formula_evaluator = (new HK_Table_Formula)->HK_init_with_user_facility(facility);
  new_arranger = previous_arranger = nullptr;
  pending_column_operation = pending_representation = 0;
  set_HKE_default_history_type(HKE_HISTORY_DEFAULT);
  return this;
}

HKE_Table_Editor::~HKE_Table_Editor() {
  // The pages' tables let go of the data released here (the pages go after).
  if (control_registry) control_registry->HKE_release_table_data();
  // From here on the objects this editor owns are released. The table store is not among them: it
  // belongs to the table's source and is only borrowed.
  release_held_public_object();
  ZQ_RELEASE(formatter_title);
  ZQ_RELEASE(formula_title);
  ZQ_RELEASE(formula_message);
  ZQ_RELEASE(cell_number_formatter);
  ZQ_RELEASE(formula_evaluator);
  ZQ_RELEASE(placeholder_formula);
}

// The record is built on the first call and then shared by all table editors. With call_once,
// threads that arrive together wait until it is complete and then get the same pointer, which the
// caller must not release.
KOT_Editor_Information *HKE_Table_Editor::get_KOT_class_editor_information() {
  static std::once_flag once;
  static KOT_Editor_Information *record = nullptr;
  std::call_once(once, [] {
    // The number 13 stands in the two array sizes, in the loop and in the initialiser call. All
    // four must change together when a class name is added or removed.
    const char *const names[13] = {"HKE_Table_Editor",          "HKE_Overview_Editor",
                                   "HKE_Graphic_Fetch_Editor",  "HKE_Graphic_Network_Editor",
                                   "HKE_Expert_Editor",         "HKE_Parser_Editor",
                                   "HKE_Graphic_History_Editor", "HKE_Dictionary_Editor",
                                   "HKE_Effects_Editor",        "HKE_Alignment_Editor",
                                   "HKE_Bar_Chart_Arranger_Editor", "HKE_Pie_Chart_Arranger_Editor",
                                   "HKE_Primary_Legend_Arranger_Editor"};
    KOF_C_String strings[13];
    for (uint32_t i = 0; i < 13; ++i) strings[i] = KOF_C_String{names[i], uint32_t(std::strlen(names[i]))};
    record = (new KOT_Editor_Information)
                 ->KOT_init_with_count_class_names_bundle_name_layout(
                     13, strings, KOF_C_String{HKE_BUNDLE_NAME, uint32_t(std::strlen(HKE_BUNDLE_NAME))},
                     KOT_EDITOR_LAYOUT_GROUP);
  });
  return record;
}

ZQ_Class *HKE_Table_Editor::get_KOT_edited_class() { return HK_Data_Table::KOF_class_record(); }

// Accepts a data table or anything derived from it. A null object is refused as well and appears
// as "nil" in the message. The message is only put together when a console is enabled, and the
// answer is the same without one.
uint8_t HKE_Table_Editor::KOT_can_attach_to(ZQ_Root *object) {
  if (object && object->KOF_is_kind_of_class(HK_Data_Table::KOF_class_record())) return 1;
  if (KOF_Console *console = KOF_Console::get_KOF_enabled_console()) {
    std::string line = get_KOF_class()->name;
    line += " cannot attach to the instance of ";
    line += object ? object->get_KOF_class()->name : "nil";
    line += " class. The instance must be derived from the ";
    line += HK_Data_Table::KOF_class_record()->name;
    line += " class.\n";
    console->KOF_print_characters(KOF_C_String{line.c_str(), uint32_t(line.size())});
  }
  return 0;
}

// One string is created on first use and handed out on every call, so callers share it and must
// neither change nor release it.
KOF_String *HKE_Table_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKD_Table_Overview");
  return name;
}

void HKE_Table_Editor::HKE_create_surrogates() {
  // The graphic edit menu and the selection attributes, both of index 0.
  HKE_Graphic_Geometry_Editor::HKE_create_surrogates();
}

namespace {

// The controls of the "Spreadsheet" page: registration name, outlet and
// action (nil for controls the public table drives or that only show).
struct HKE_Table_Control_Entry {
  // This is the name under which the control is registered, and
  // HKE_table_editor_registration_names hands out the same text. Changing it here changes both.
  const char *name;
  // A pointer to a member, not to a control: joined with an editor in HKE_bind_controls it yields
  // the address of that editor's own field. One constant table can thus serve every instance.
  ZQ_Root *HKE_Table_Editor::*outlet;
  const char *action;
};

// The order of the rows is the order of registration and also that of the exported name list.
// Several controls may share an action: the column index field and its stepper both send
// HKE_choose_column_index:, so that action has to cope with either sender.
const HKE_Table_Control_Entry k_hke_table_controls[] = {
    {"is_active_button", &HKE_Table_Editor::is_active_button, "HKE_choose_active:"},
    {"table_data_type_pub", &HKE_Table_Editor::table_data_type_popup, "HKE_choose_table_data_type:"},
    {"preconfigured_type_pub", &HKE_Table_Editor::preconfigured_type_popup, "HKE_choose_preconfigured_data:"},
    {"minimum_table_length_label", &HKE_Table_Editor::minimum_table_length_label, nullptr},
    {"column_index_text_field", &HKE_Table_Editor::column_index_text_field, "HKE_choose_column_index:"},
    {"column_index_stepper", &HKE_Table_Editor::column_index_stepper, "HKE_choose_column_index:"},
    {"column_header_text_field", &HKE_Table_Editor::column_header_text_field, "HKE_change_column_header:"},
    {"column_operation_pub", &HKE_Table_Editor::column_operation_popup, "HKE_choose_column_operation:"},
    {"formula_formatter", &HKE_Table_Editor::formula_formatter, "HKE_assign_column_formula:"},
    {"does_formatting_button", &HKE_Table_Editor::does_formatting_button, "HKE_choose_does_formatting:"},
    {"can_edit_button", &HKE_Table_Editor::can_edit_button, "HKE_choose_can_edit:"},
    {"column_dimension_pub", &HKE_Table_Editor::column_dimension_popup, "HKE_choose_column_dimension:"},
    {"column_unit_pub", &HKE_Table_Editor::column_unit_popup, "HKE_choose_column_unit:"},
    {"current_column_info_label", &HKE_Table_Editor::current_column_info_label, nullptr},
    {"current_column_value_label", &HKE_Table_Editor::current_column_value_label, nullptr},
    {"current_column_formatting_label", &HKE_Table_Editor::current_column_formatting_label, nullptr},
    {"ordinal_operation_label", &HKE_Table_Editor::ordinal_operation_label, nullptr},
    {"column_format_type_pub", &HKE_Table_Editor::column_format_type_popup, "HKE_choose_column_format_type:"},
    {"column_formatter_button", &HKE_Table_Editor::column_formatter_button, "HKE_column_formatter_did_change:"},
    {"formatter_operation_pub", &HKE_Table_Editor::formatter_operation_popup, "HKE_choose_formatter_operation:"},
    {"x_column_index_pub", &HKE_Table_Editor::x_column_index_popup, "HKE_choose_x_column:"},
    {"y_column_index_pub", &HKE_Table_Editor::y_column_index_popup, "HKE_choose_y_column:"},
    {"label_column_index_pub", &HKE_Table_Editor::label_column_index_popup, "HKE_choose_label_column:"},
    {"representation_operation_pub", &HKE_Table_Editor::representation_operation_popup, "HKE_choose_representation:"},
    {"cell_information_label", &HKE_Table_Editor::cell_information_label, nullptr},
    {"cell_value_text_field", &HKE_Table_Editor::cell_value_text_field, "HKE_enter_cell_value:"},
    {"enter_button", &HKE_Table_Editor::enter_button, "HKE_press_enter:"},
    {"revert_button", &HKE_Table_Editor::revert_button, "HKE_press_revert:"},
    {"insert_button", &HKE_Table_Editor::insert_button, "HKE_press_insert:"},
    {"delete_button", &HKE_Table_Editor::delete_button, "HKE_press_delete:"},
    {"next_row_button", &HKE_Table_Editor::next_row_button, "HKE_next_row:"},
    {"previous_row_button", &HKE_Table_Editor::previous_row_button, "HKE_previous_row:"},
    {"next_column_button", &HKE_Table_Editor::next_column_button, "HKE_next_column:"},
    {"previous_column_button", &HKE_Table_Editor::previous_column_button, "HKE_previous_column:"},
    {"column_offset_slider", &HKE_Table_Editor::column_offset_slider, nullptr},
    {"column_offset_text_field", &HKE_Table_Editor::column_offset_text_field, nullptr},
    {"column_offset_stepper", &HKE_Table_Editor::column_offset_stepper, nullptr},
    {"row_offset_slider", &HKE_Table_Editor::row_offset_slider, nullptr},
    {"row_offset_text_field", &HKE_Table_Editor::row_offset_text_field, nullptr},
    {"row_offset_stepper", &HKE_Table_Editor::row_offset_stepper, nullptr},
    {"edit_menu_pub", &HKE_Table_Editor::edit_menu_popup, nullptr},
    {"main_title_text_field", &HKE_Table_Editor::group_title_text_field, "HKE_change_title:"},
};

}  // namespace

// Gives the names in table order, closed by a null pointer, which is why one extra place is
// allocated. The list is built once, on first use, and stays for the life of the program, so the
// caller must not free it.
const char *const *HKE_table_editor_registration_names() {
  static const char *const *names = [] {
    auto *list = new const char *[std::size(k_hke_table_controls) + 1];
    size_t n = 0;
    for (const HKE_Table_Control_Entry &entry : k_hke_table_controls) list[n++] = entry.name;
    list[n] = nullptr;
    return list;
  }();
  return names;
}

// The base class binds its controls first. The registry then receives the address of each outlet
// field rather than its present value, so the outlet can be filled later. Without a registry the
// outlets keep the values they have.
void HKE_Table_Editor::HKE_bind_controls() {
  HKE_Graphic_Geometry_Editor::HKE_bind_controls();
  if (!control_registry) return;
  for (const HKE_Table_Control_Entry &entry : k_hke_table_controls)
    control_registry->KOI_register_component_length_outlet_action(
        entry.name, uint32_t(std::strlen(entry.name)), &(this->*entry.outlet),
        entry.action ? KOF_selector_from_name(entry.action) : nullptr);
}

void HKE_Table_Editor::HKE_update_controls() {
  HKE_Graphic_Geometry_Editor::HKE_update_controls();
  // The enter button stands in for the whole Spreadsheet page: if it is unbound, or the tab host
  // does not have it, the page's controls are not set up in this call.
  if (!enter_button || (tab_host && !tab_host->HKE_is_control_in_host(enter_button))) return;
  // The way to the shared formatters has several links, and each may be missing. A break anywhere
  // leaves both formatters null, and the set-up below still runs with null in their place.
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  auto *application =
      companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object()) : nullptr;
  ZQ_Root *texts = application ? application->get_KOT_text_formatter() : nullptr;
  ZQ_Root *integers = application ? application->get_KOT_integer_formatter() : nullptr;
  for (ZQ_Root *control : {cell_value_text_field, column_header_text_field})
    if (KOI_Text_Field *field = hke_table_field(control)) field->KOI_update_to_format_type_font_formatter(1, nullptr, texts);
  if (KOI_Text_Field *field = hke_table_field(column_index_text_field))
    field->KOI_update_to_format_type_font_formatter(2, nullptr, integers);
  if (auto *stepper = dynamic_cast<HK_Stepper_Behavior *>(HKE_shape_behavior_of(column_index_stepper))) {
    stepper->set_HK_value_type(KOF_make_unit(10001, 1));
    stepper->set_HK_formatter(integers);
    stepper->set_HK_value_wraps(0);
    stepper->set_HK_is_integer(1);
    // The stepper runs through whole column numbers from 1 to HKE_TABLE_COLUMN_LIMIT without
    // wrapping round. These numbers start at 1, whereas current_column and the helpers count
    // columns from 0.
    stepper->set_HK_control_minimum(1);
    stepper->set_HK_control_maximum(HKE_TABLE_COLUMN_LIMIT);
    stepper->set_HK_increment(1);
  }
  // What each cell button says when the pointer rests on it.
  const struct {
    ZQ_Root *control;
    const char *message;
  } messages[] = {{enter_button, "Enter Value To Table Cell"},
                  {revert_button, "Revert To Table Cell Value"},
                  {insert_button, "Enter And Insert New Row"},
                  {delete_button, "Delete Cell Value From Table"},
                  {next_row_button, "Advance Cell To Next Row"},
                  {previous_row_button, "Advance Cell To Previous Row"},
                  {next_column_button, "Advance Cell To Next Column"},
                  {previous_column_button, "Advance Cell To Previous Column"},
                  {formula_formatter, "Assign Formula"}};
  // A control whose behaviour is not an HK_Control_Qualifier is passed over, so one missing button
  // does not keep the others from getting their message.
  for (const auto &m : messages)
    if (auto *control = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(m.control))) {
      ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(m.message));
      control->set_HK_message_text(text.get());
    }
  for (ZQ_Root *control : {column_operation_popup, formatter_operation_popup, representation_operation_popup,
                           x_column_index_popup, y_column_index_popup, label_column_index_popup})
    if (HK_Popup_Button_Qualifier *popup = hke_table_popup(control)) {
      popup->set_HK_popup_option(0);
      // The popups point back to this editor as their delegate, so it is the editor they turn to.
      popup->set_HK_delegate(this);
    }
  if (HK_Popup_Button_Qualifier *dimensions = hke_table_popup(column_dimension_popup)) {
    // This method can run more than once, so the old items go first; otherwise each run would add
    // the kinds again. Without a facility or its units the popup ends up empty.
    dimensions->HK_remove_all_items();
    KOF_Units *units = facility ? facility->get_KOT_units() : nullptr;
    KOF_Widestring_List *names = units ? units->get_KOF_kind_names() : nullptr;
    // The items are added in the order of the unit kinds, so an item's index in the popup is the
    // index of its kind.
    for (uint32_t i = 0; names && i < names->length; ++i) hke_table_add_item(dimensions, hke_table_utf8(names->elements[i]));
  }
}

void HKE_Table_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Graphic_Geometry_Editor::HKE_collect_key_views(list);
  // The order of this list is the order in which the fields are appended, after those of the base
  // class: cell value, column index, column header.
  for (ZQ_Root *field : {cell_value_text_field, column_index_text_field, column_header_text_field})
    HKE_append_key_view(list, field);
}

// Only the pages special to this inspector are listed here; HKE_build_table_tabs puts the common
// tabs before them. The last member of a row chooses between a tab of its own (false) and a page
// (true). The three prototype pages share one selector, so the selector alone does not tell which
// of them was opened.
void HKE_Table_Editor::HKE_build_tabs() {
  static const HKE_Table_Tab_Page pages[] = {
      {"HKDE_Table_Editor_Spreadsheet", HKE_TAB_GROUP_MAIN, "Spreadsheet", "HKE_show_spreadsheet_tab", false},
      {"HKDE_Table_Editor_Graphics", HKE_TAB_GROUP_MAIN, "Graphics", "HKE_show_graphics_tab", false},
      {"HKDE_Table_Editor_Prototypes_Spreadsheet", HKE_TAB_GROUP_TYPICAL, "Spreadsheet", "HKE_show_prototypes_tab",
       true},
      {"HKDE_Table_Editor_Prototypes_Financials", HKE_TAB_GROUP_TYPICAL, "Financials", "HKE_show_prototypes_tab", true},
      {"HKDE_Table_Editor_Prototypes_Table", HKE_TAB_GROUP_TYPICAL, "Table", "HKE_show_prototypes_tab", true},
      {"HKBE_Graphic_Editor_Help", HKE_TAB_GROUP_SELF_SIZED, "Help", "HKE_show_help_tab", true},
  };
  HKE_build_table_tabs(HKE_BUNDLE_NAME, pages, sizeof pages / sizeof pages[0]);
}

void HKE_Table_Editor::HKE_build_table_tabs(const char *bundle_name, const HKE_Table_Tab_Page *pages, size_t count) {
  // Set before the test for a tab host, so the editor has its information record even when there
  // are no tabs to build.
  editor_information = get_KOT_class_editor_information();
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  if (!host) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(bundle_name));
  // The bundle is given to the host before any page that names a layout is added. Without a
  // facility the host gets a null loader, and the tabs are still added.
  host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  static const char *const tabs[][2] = {
      {"Table", "KOT_show_main_tab:"},       {"Alignment", "HKE_show_alignment_tab:"},
      {"Program", "HKE_show_program_tab:"},  {"Effects", "HKE_show_effects_tab:"},
      {"Network", "HKE_show_network_tab:"},  {"Expert", "HKE_show_expert_tab:"},
      {"Parser", "HKE_show_parser_tab:"},    {"History", "HKE_show_history_tab:"},
      {"Dictionary", "HKE_show_dictionary_tab:"}};
  for (const auto &tab : tabs) {
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(tab[0]));
    host->HKE_add_tab_title_selector(title.get(), KOF_selector_from_name(tab[1]));
  }
  for (size_t i = 0; i < count; ++i) {
    const HKE_Table_Tab_Page &page = pages[i];
    ZQ_Ref<KOF_String> layout(KOF_new_string(page.layout));
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(page.title));
    // Both calls take the same arguments and differ only in what they create: a page within a
    // group, or a tab that has its own template.
    if (page.page)
      host->HKE_add_page_template_group_title_selector(layout.get(), page.group, title.get(),
                                                        KOF_selector_from_name(page.selector));
    else
      host->HKE_add_tab_template_group_title_selector(layout.get(), page.group, title.get(),
                                                       KOF_selector_from_name(page.selector));
  }
  // Comes last, once all tabs and pages are known to the host. Entries added after this call would
  // not be part of this installation.
  host->HKE_install_tabs();
}

void HKE_Table_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  // The base class goes first because source_part and edited_object are read right below and must
  // already belong to the new graphic.
  HKE_Graphic_Geometry_Editor::KOT_attach_to_graphic(object);
  auto *source = dynamic_cast<HK_Data_Table_Source *>(source_part);
  table_store = source ? dynamic_cast<HK_Table_Edit *>(source->get_HK_table_data()) : nullptr;
  if (!table_store) {
    current_column = -1;
    return;
  }
  // A store made in memory (not decoded with its table) has not been told
  // its table yet: without it, its edits would record no history step.
  if (!table_store->get_HK_table_graphic())
    table_store->set_HK_table_graphic(dynamic_cast<KOT_Graphic_Master *>(edited_object));
  // Keeps the chosen column when the new table has it and otherwise falls back to column 0. With 3
  // columns a current column of 2 stays, while 5 or -1 becomes 0. The fallback also applies when
  // the count is 0, so a value of 0 does not prove that a column exists.
  const uint32_t columns = HK_table_index_column(table_store->get_HK_minimum_table_length());
  if (current_column < 0 || uint32_t(current_column) >= columns) current_column = 0;
}

void HKE_Table_Editor::KOT_detach_from_graphic() {
  // The public table is reached through script_part, so it is unbound before the base class
  // detaches from the graphic. The owner of its event qualifier is cleared first, while the table
  // can still supply that qualifier.
  if (auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(table_public_object())) {
    if (auto *qualifier = dynamic_cast<HK_Table_Event_Qualifier *>(table->get_HK_control_behavior()))
      qualifier->set_HK_owner(nullptr);
    table->HK_unbind_public_table();
  }
  HKE_Graphic_Geometry_Editor::KOT_detach_from_graphic();
  // The store is borrowed, so the pointer is cleared and not released. The helpers below test it
  // and then return empty results.
  table_store = nullptr;
}

void HKE_Table_Editor::KOT_release_edit_part() {
  // The same unbinding as on detaching, needed here too because the edit part can be released
  // without a detach before it. A second pass does no harm to the pointers kept here, as they are
  // tested or simply set to null again.
  if (auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(table_public_object())) {
    if (auto *qualifier = dynamic_cast<HK_Table_Event_Qualifier *>(table->get_HK_control_behavior()))
      qualifier->set_HK_owner(nullptr);
    table->HK_unbind_public_table();
  }
  release_held_public_object();
  HKE_Graphic_Geometry_Editor::KOT_release_edit_part();
  table_store = nullptr;
}

// ---- Helpers ----

uint32_t HKE_Table_Editor::column_list_count() const {
  // No store and a store without lists both count as zero columns, so loops over the columns need
  // no test of their own.
  KOF_Object_Array *lists = table_store ? table_store->get_HK_column_graphic_lists() : nullptr;
  return lists ? lists->length : 0;
}

KOF_Widestring_List *HKE_Table_Editor::cells_of_column(int32_t column) const {
  // The sign is tested before the conversion, since -1 as an unsigned number would be 4294967295.
  if (!table_store || column < 0) return nullptr;
  return hke_table_cells(table_store->get_HK_column_graphic_lists(), uint32_t(column));
}

uint32_t HKE_Table_Editor::type_of_column(int32_t column) const {
  // Returns 0 when there is no store or no column, so callers can compare the result with the type
  // constants without testing first.
  return table_store && column >= 0 ? table_store->HK_edit_type_of_column(uint32_t(column)) : 0;
}

// Changes a label's text in place and redraws it. The colour is optional: null keeps the present
// one, otherwise three values for red, green and blue are read and the label becomes opaque. A
// control that is not a label is ignored.
void HKE_Table_Editor::set_label_text(ZQ_Root *label, const char *text, const double *color) {
  KOT_Graphic_Master *master = HKE_data_graphic_master_of(label);
  auto *source = master ? dynamic_cast<HK_Label_Source *>(master->source_part) : nullptr;
  if (!source) return;
  ZQ_Ref<KOF_Widestring> value((new KOF_Widestring)->KOF_init_from_utf8(text));
  // The text alone changes: setting it whole would fit the label's shape
  // to the text at the origin, away from its place on the page.
  if (source->text) source->text->KOF_widestring_copy_from(value.get());
  else source->HK_set_text(value.get());
  if (color)
    if (auto *draw = dynamic_cast<HK_Label_Draw *>(master->draw_part))
      if (KOT_Color_Value *shown = draw->get_HK_text_color())
        shown->color = KOT_Color_Record{0, float(color[0]), float(color[1]), float(color[2]), 1, 0, 0, -1};
  // The order counts: the bounds are brought up to date with the new text, then the draw part
  // takes over the source's data, and only then is the graphic redrawn. Redrawing earlier would
  // show the old state.
  source->HK_update_text_bounds(3);
  if (master->draw_part) master->draw_part->HK_pull_source_data();
  HKE_data_redisplay_graphic(master);
}

void HKE_Table_Editor::report(const char *message, ZQ_Root *view) { HKE_shape_report(this, message, view); }

void HKE_Table_Editor::start_table_edit() {
  if (!table_store) return;
  KOT_Graphic_Master *table = table_store->get_HK_table_graphic();
  KOT_Graphic_Edit *edit = table ? table->get_KOT_edit_part() : nullptr;
  // The count before the access is kept to find out afterwards whether a step was added. With 4
  // steps before and 5 after, the new step gets its title; with 4 and 4 the method returns without
  // naming anything.
  const uint32_t before = edit ? edit->KOT_history_step_count() : 0;
  table_store->HK_start_access(HK_TABLE_ACCESS_EDIT);
  KOT_Graphic_Master *owner = table ? table->get_KOT_owner_graphic() : nullptr;
  auto *layer = owner ? dynamic_cast<HK_Layer_Edit *>(owner->get_KOT_edit_part()) : nullptr;
  // Only a step the store did record (the page's history limit may refuse
  // it) is named: an older one would undo more than this edit.
  if (!layer || !edit || edit->KOT_history_step_count() <= before) return;
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Table Edit"));
  layer->HK_record_step_naming_graphic_titled(table, title.get());
}

// Null while no script part is attached, so each user of the public table has to test the result,
// as the casts in the other methods do.
ZQ_Root *HKE_Table_Editor::table_public_object() const {
  return script_part ? script_part->get_KOT_public_object() : nullptr;
}

ZQ_Root *HKE_Table_Editor::table_qualifier() const {
  auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(table_public_object());
  return table ? table->get_HK_control_behavior() : nullptr;
}

// The table is first brought up to date and then displayed, so the display shows the present data.
// Nothing happens when no public table is bound.
void HKE_Table_Editor::update_public_table() {
  if (auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(table_public_object())) {
    table->HK_update_table();
    table->HK_display_table();
  }
}

void HKE_Table_Editor::release_held_public_object() { ZQ_RELEASE(held_public_object); }

void HKE_Table_Editor::refresh_navigator() {}

// The panel comes from the control's behaviour, so each control brings its own. Null means that
// this control cannot ask, which makes ask return false.
ZQ_Root *HKE_Table_Editor::HKE_alert_selector_for_control(ZQ_Root *control) {
  auto *behaviour = dynamic_cast<HK_Owned_Qualifier *>(HKE_shape_behavior_of(control));
  return behaviour ? behaviour->HK_alert_selector_with_kind(1) : nullptr;
}

// Returns whether the question was put, not what was answered. The answer goes to the action named
// here, which is sent to this editor and reads it with answer_code. On false no alert was run and
// the action must not be expected.
bool HKE_Table_Editor::ask(ZQ_Root *control, const char *action, const char *title, const char *message,
                           const char *first, const char *second, const char *third) {
  auto *alert = dynamic_cast<KOT_Alert_Selector *>(HKE_alert_selector_for_control(control));
  if (!alert) return false;
  // The target, action and texts are all set before the alert runs. The texts are written into the
  // alert's own strings, and a null third title leaves the third string untouched.
  alert->KOT_prepare_alert_with_target_action(this, KOF_selector_from_name(action));
  hke_table_set_wide(&alert->title_string, title);
  hke_table_set_wide(&alert->message_string, message);
  hke_table_set_wide(&alert->first_button_title, first);
  hke_table_set_wide(&alert->second_button_title, second);
  if (third) hke_table_set_wide(&alert->third_button_title, third);
  alert->HK_run_for_control(HKE_shape_behavior_of(control));
  return true;
}

uint32_t HKE_Table_Editor::answer_code(ZQ_Root *answer) {
  // The record stays the alert's: it is only read here.
  auto *callback = dynamic_cast<KOT_Answer_Callback *>(answer);
  // Anything that is not an answer record gives 0, so 0 must not be taken as proof that a button
  // was pressed.
  return callback ? callback->get_KOT_result_code() : 0;
}

// The store keeps one formatter list for each of the types text, number and date, all indexed by
// column. A column can therefore have a different formatter in each list, and the type decides
// which one is returned. Other types and columns past the end give null.
ZQ_Root *HKE_Table_Editor::formatter_of(uint32_t column, uint32_t type) const {
  if (!table_store) return nullptr;
  KOF_Object_Array *list = type == HKE_TABLE_TYPE_TEXT     ? table_store->get_HK_string_validators()
                           : type == HKE_TABLE_TYPE_NUMBER ? table_store->get_HK_number_validators()
                           : type == HKE_TABLE_TYPE_DATE   ? table_store->get_HK_date_validators()
                                                           : nullptr;
  return list && column < list->length ? list->elements[column] : nullptr;
}

void HKE_Table_Editor::set_formatter(uint32_t column, uint32_t type, ZQ_Root *formatter) {
  if (table_store) table_store->HK_set_validator_for_column_type(formatter, column, type);
}

// Null covers both a column past the end of the list and a column whose place holds no record.
ZQ_Root *HKE_Table_Editor::formula_of(uint32_t column) const {
  KOF_Object_Array *list = table_store ? table_store->get_HK_column_value_records() : nullptr;
  return list && column < list->length ? list->elements[column] : nullptr;
}

void HKE_Table_Editor::set_formula(uint32_t column, ZQ_Root *record) {
  KOF_Object_Array *list = table_store ? table_store->get_HK_column_value_records() : nullptr;
  if (!list) return;
  // The column is ensured before the length is compared, so that a formula can be set for a column
  // the list does not reach yet. If the list is still too short afterwards, the record is not
  // stored.
  table_store->HK_ensure_column_at_index(column);
  if (column < list->length) KOF_object_array_set(list, column, record);
}

extern "C" void HKE_table_editor_class_setup(int32_t mode) {
  // Other modes return before the flag is touched, so they do not use up the one setup. The
  // exchange sets the flag and reads its old value in one step, which lets exactly one call go on
  // to build the shared record.
  if (mode != 1 || hke_table_class_ready.exchange(true)) return;
  HKE_Table_Editor::get_KOT_class_editor_information();
}
