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
#include "engine/kinds/hk_cell_grid.h"
#include "engine/kinds/hk_table_group.h"
#include "engine/parts/hk_edit_seams.h"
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

ZQ_DEFINE_CLASS(HKE_Table_Editor, HKE_Graphic_Geometry_Editor, {}, {})

namespace {

std::atomic<bool> hke_table_class_ready{false};

const double k_hke_table_red[3] = {1, 0, 0};
const double k_hke_table_blue[3] = {0, 0, 1};
const double k_hke_table_black[3] = {0, 0, 0};

KOI_Text_Field *hke_table_field(ZQ_Root *control) { return dynamic_cast<KOI_Text_Field *>(control); }

HK_Popup_Button_Qualifier *hke_table_popup(ZQ_Root *control) {
  return dynamic_cast<HK_Popup_Button_Qualifier *>(HKE_shape_behavior_of(control));
}

void hke_table_enable(ZQ_Root *control, bool enabled) {
  if (KOI_Text_Field *field = hke_table_field(control)) {
    field->set_KOI_is_enabled(enabled ? 1 : 0);
    return;
  }
  if (auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(control)))
    behaviour->set_HK_control_enabled(enabled ? 1 : 0);
}

void hke_table_show_text(ZQ_Root *control, const std::string &text) {
  if (KOI_Text_Field *field = hke_table_field(control)) {
    ZQ_Ref<KOF_Widestring> value((new KOF_Widestring)->KOF_init_from_utf8(text.c_str()));
    field->KOI_update_to_widestring_value(value.get());
  }
}

std::string hke_table_field_text(ZQ_Root *control) {
  KOI_Text_Field *field = hke_table_field(control);
  KOF_Widestring *text = field ? field->KOI_widestring_value() : nullptr;
  return text ? text->KOF_utf8_value() : std::string();
}

// A whole number typed into a field; false when the text is not one.
bool hke_table_field_integer(ZQ_Root *control, int64_t *value) {
  const std::string text = hke_table_field_text(control);
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return false;
  size_t end = text.find_last_not_of(" \t");
  size_t i = start;
  bool negative = false;
  if (text[i] == '-' || text[i] == '+') negative = text[i++] == '-';
  if (i > end) return false;
  int64_t number = 0;
  for (; i <= end; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    number = number * 10 + (text[i] - '0');
    if (number > 100000000) number = 100000000;
  }
  *value = negative ? -number : number;
  return true;
}

// Sets a pop-up's items from the titles (enabled).
void hke_table_add_item(HK_Popup_Button_Qualifier *popup, const std::string &title, bool enabled = true) {
  if (!popup) return;
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(title.c_str()));
  if (HK_Control_Item *item = popup->HK_add_item_with_title(text.get())) item->set_KOI_is_enabled(enabled ? 1 : 0);
}

void hke_table_set_wide(KOF_Widestring **slot, const char *text) {
  if (!*slot) *slot = (new KOF_Widestring)->KOF_init();
  (*slot)->KOF_set_from_utf8(text ? text : "");
}

// The chosen item after a pull-down's title: -1 without one.
int32_t hke_table_pulled_item(ZQ_Root *control) {
  const uint32_t selected = HKE_shape_popup_index(control);
  if (selected == 0xFFFFFFFFu || selected == 0) return -1;
  return int32_t(selected - 1);
}

KOF_Widestring_List *hke_table_cells(KOF_Object_Array *lists, uint32_t column) {
  if (!lists || column >= lists->length) return nullptr;
  return dynamic_cast<KOF_Widestring_List *>(lists->elements[column]);
}

std::string hke_table_utf8(KOF_Widestring *text) { return text ? text->KOF_utf8_value() : std::string(); }

// A cell read as a decimal number in the C locale; NaN for empty or
// unreadable text.
double hke_table_decimal(const std::string &text) {
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return std::nan("");
  std::istringstream in(text.substr(start));
  in.imbue(std::locale::classic());
  double value = 0;
  in >> value;
  if (in.fail()) return std::nan("");
  return value;
}

std::string hke_table_lower(const std::string &text) {
  std::string out = text;
  for (char &c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

void hke_table_set_record_texts(KOT_Coded_Value_Record *record, const char *formula, const char *prefix,
                                const char *suffix) {
  if (!record->value_text) record->value_text = KOF_new_string("");
  record->value_text->KOF_copy_characters_length(formula, uint32_t(std::strlen(formula)));
  hke_table_set_wide(&record->prefix_text, prefix);
  hke_table_set_wide(&record->suffix_text, suffix);
}

void hke_table_copy_record_texts(KOT_Coded_Value_Record *to, KOT_Coded_Value_Record *from) {
  KOF_String *text = from->get_KOT_value_text();
  const std::string formula = text ? std::string(text->characters, text->length) : std::string();
  hke_table_set_record_texts(to, formula.c_str(), hke_table_utf8(from->get_KOT_prefix_text()).c_str(),
                             hke_table_utf8(from->get_KOT_suffix_text()).c_str());
}

std::string hke_table_unsigned_text(uint64_t value) { return std::to_string(value); }

std::string hke_table_double_text(double value) {
  char buffer[64];
  QC_pretty_format_double(buffer, value);
  return buffer;
}

}  // namespace

// ---- Ordering ----

extern "C" uint32_t HKE_compare_ascending(double a, double b) {
  const bool an = std::isnan(a), bn = std::isnan(b);
  if (an && bn) return 1;
  if (an) return 3;
  if (bn) return 2;
  if (a < b) return 2;
  if (a > b) return 3;
  return 1;
}

extern "C" uint32_t HKE_compare_descending(double a, double b) {
  const bool an = std::isnan(a), bn = std::isnan(b);
  if (an && bn) return 1;
  if (an) return 2;
  if (bn) return 3;
  if (a > b) return 2;
  if (a < b) return 3;
  return 1;
}

void HKE_table_sort_order(const double *values, uint32_t count, uint8_t descending, uint32_t *order) {
  if (!order) return;
  for (uint32_t i = 0; i < count; ++i) order[i] = i;
  if (!values || count < 2) return;
  std::vector<double> keys(values, values + count);
  uint32_t (*compare)(double, double) = descending ? HKE_compare_descending : HKE_compare_ascending;
  // Equal values keep their rows' order: the row breaks ties.
  uint64_t gap = 1;
  while (gap < count / 3) gap = 3 * gap + 1;
  for (; gap >= 1; gap /= 3) {
    for (uint32_t i = uint32_t(gap); i < count; ++i) {
      const double key = keys[i];
      const uint32_t row = order[i];
      uint32_t j = i;
      while (j >= gap) {
        const uint32_t c = compare(key, keys[j - gap]);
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

void HKE_table_lexical_order(KOF_Widestring_List *cells, uint32_t *order) {
  KOF_Widestring_List *list = cells;
  if (!list || !order) return;
  std::vector<std::string> texts(list->length);
  for (uint32_t r = 0; r < list->length; ++r) texts[r] = hke_table_lower(hke_table_utf8(list->elements[r]));
  std::vector<uint32_t> rows(list->length);
  for (uint32_t r = 0; r < list->length; ++r) rows[r] = r;
  std::stable_sort(rows.begin(), rows.end(), [&](uint32_t a, uint32_t b) { return texts[a] < texts[b]; });
  for (uint32_t r = 0; r < list->length; ++r) order[r] = rows[r];
}

// ---- Life ----

HKE_Table_Editor *HKE_Table_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  HKE_table_editor_class_setup(1);
  HKE_Graphic_Geometry_Editor::KOT_init_with_user_facility_index(facility, index);
  current_row = current_cell_column = -1;
  insert_mode = 0;
  preconfigured_choice = 0;
  x_column = y_column = label_column = -1;
  current_column = -1;
  nearest_graph = nearest_empty_perspective_graph = nullptr;
  last_listed_quantity_kind = -1;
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
  release_held_public_object();
  ZQ_RELEASE(formatter_title);
  ZQ_RELEASE(formula_title);
  ZQ_RELEASE(formula_message);
  ZQ_RELEASE(cell_number_formatter);
  ZQ_RELEASE(formula_evaluator);
  ZQ_RELEASE(placeholder_formula);
}

KOT_Editor_Information *HKE_Table_Editor::get_KOT_class_editor_information() {
  static std::once_flag once;
  static KOT_Editor_Information *record = nullptr;
  std::call_once(once, [] {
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
  const char *name;
  ZQ_Root *HKE_Table_Editor::*outlet;
  const char *action;
};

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
  if (!enter_button || (tab_host && !tab_host->HKE_is_control_in_host(enter_button))) return;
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
    stepper->set_HK_control_minimum(1);
    stepper->set_HK_control_maximum(HKE_TABLE_COLUMN_LIMIT);
    stepper->set_HK_increment(1);
  }
  for (ZQ_Root *control : {column_operation_popup, formatter_operation_popup, representation_operation_popup,
                           x_column_index_popup, y_column_index_popup, label_column_index_popup})
    if (HK_Popup_Button_Qualifier *popup = hke_table_popup(control)) {
      popup->set_HK_popup_option(0);
      popup->set_HK_delegate(this);
    }
  if (HK_Popup_Button_Qualifier *dimensions = hke_table_popup(column_dimension_popup)) {
    dimensions->HK_remove_all_items();
    KOF_Units *units = facility ? facility->get_KOT_units() : nullptr;
    KOF_Widestring_List *names = units ? units->get_KOF_kind_names() : nullptr;
    for (uint32_t i = 0; names && i < names->length; ++i) hke_table_add_item(dimensions, hke_table_utf8(names->elements[i]));
  }
}

void HKE_Table_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Graphic_Geometry_Editor::HKE_collect_key_views(list);
  for (ZQ_Root *field : {cell_value_text_field, column_index_text_field, column_header_text_field})
    HKE_append_key_view(list, field);
}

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
  editor_information = get_KOT_class_editor_information();
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  if (!host) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(bundle_name));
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
    if (page.page)
      host->HKE_add_page_template_group_title_selector(layout.get(), page.group, title.get(),
                                                        KOF_selector_from_name(page.selector));
    else
      host->HKE_add_tab_template_group_title_selector(layout.get(), page.group, title.get(),
                                                       KOF_selector_from_name(page.selector));
  }
  host->HKE_install_tabs();
}

void HKE_Table_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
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
  const uint32_t columns = HK_table_index_column(table_store->get_HK_minimum_table_length());
  if (current_column < 0 || uint32_t(current_column) >= columns) current_column = 0;
}

void HKE_Table_Editor::KOT_detach_from_graphic() {
  if (auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(table_public_object())) {
    if (auto *qualifier = dynamic_cast<HK_Table_Event_Qualifier *>(table->get_HK_control_behavior()))
      qualifier->set_HK_owner(nullptr);
    table->HK_unbind_public_table();
  }
  HKE_Graphic_Geometry_Editor::KOT_detach_from_graphic();
  table_store = nullptr;
}

void HKE_Table_Editor::KOT_release_edit_part() {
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
  KOF_Object_Array *lists = table_store ? table_store->get_HK_column_graphic_lists() : nullptr;
  return lists ? lists->length : 0;
}

KOF_Widestring_List *HKE_Table_Editor::cells_of_column(int32_t column) const {
  if (!table_store || column < 0) return nullptr;
  return hke_table_cells(table_store->get_HK_column_graphic_lists(), uint32_t(column));
}

uint32_t HKE_Table_Editor::type_of_column(int32_t column) const {
  return table_store && column >= 0 ? table_store->HK_edit_type_of_column(uint32_t(column)) : 0;
}

void HKE_Table_Editor::set_label_text(ZQ_Root *label, const char *text, const double *color) {
  KOT_Graphic_Master *master = HKE_data_graphic_master_of(label);
  auto *source = master ? dynamic_cast<HK_Label_Source *>(master->source_part) : nullptr;
  if (!source) return;
  ZQ_Ref<KOF_Widestring> value((new KOF_Widestring)->KOF_init_from_utf8(text));
  source->HK_set_text(value.get());
  if (color)
    if (auto *draw = dynamic_cast<HK_Label_Draw *>(master->draw_part))
      if (KOT_Color_Value *shown = draw->get_HK_text_color())
        shown->color = KOT_Color_Record{0, float(color[0]), float(color[1]), float(color[2]), 1, 0, 0, -1};
  source->HK_update_text_bounds(3);
  if (master->draw_part) master->draw_part->HK_pull_source_data();
  HKE_data_redisplay_graphic(master);
}

void HKE_Table_Editor::report(const char *message, ZQ_Root *view) { HKE_shape_report(this, message, view); }

ZQ_Root *HKE_Table_Editor::table_public_object() const {
  return script_part ? script_part->get_KOT_public_object() : nullptr;
}

ZQ_Root *HKE_Table_Editor::table_qualifier() const {
  auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(table_public_object());
  return table ? table->get_HK_control_behavior() : nullptr;
}

void HKE_Table_Editor::update_public_table() {
  if (auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(table_public_object())) {
    table->HK_update_table();
    table->HK_display_table();
  }
}

void HKE_Table_Editor::release_held_public_object() { ZQ_RELEASE(held_public_object); }

void HKE_Table_Editor::refresh_navigator() {}

ZQ_Root *HKE_Table_Editor::HKE_alert_selector_for_control(ZQ_Root *control) {
  auto *behaviour = dynamic_cast<HK_Owned_Qualifier *>(HKE_shape_behavior_of(control));
  return behaviour ? behaviour->HK_alert_selector_with_kind(1) : nullptr;
}

bool HKE_Table_Editor::ask(ZQ_Root *control, const char *action, const char *title, const char *message,
                           const char *first, const char *second, const char *third) {
  auto *alert = dynamic_cast<KOT_Alert_Selector *>(HKE_alert_selector_for_control(control));
  if (!alert) return false;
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
  if (!answer) return 0;
  uint32_t code = 0;
  if (auto *callback = dynamic_cast<KOT_Answer_Callback *>(answer)) code = callback->get_KOT_result_code();
  answer->KOF_release();
  return code;
}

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

ZQ_Root *HKE_Table_Editor::formula_of(uint32_t column) const {
  KOF_Object_Array *list = table_store ? table_store->get_HK_column_value_records() : nullptr;
  return list && column < list->length ? list->elements[column] : nullptr;
}

void HKE_Table_Editor::set_formula(uint32_t column, ZQ_Root *record) {
  KOF_Object_Array *list = table_store ? table_store->get_HK_column_value_records() : nullptr;
  if (!list) return;
  table_store->HK_ensure_column_at_index(column);
  if (column < list->length) KOF_object_array_set(list, column, record);
}

// ---- The Spreadsheet tab ----

void HKE_Table_Editor::HKE_show_spreadsheet_tab() {
  const uint32_t n = column_list_count();
  auto *table_edit = dynamic_cast<HK_Table_Group_Edit *>(edit_part);
  if (table_edit && table_edit->get_HK_selection_kind() == 5 && table_edit->get_HK_selection_index() >= 0) {
    auto *source = dynamic_cast<HK_Data_Table_Source *>(source_part);
    current_column = int32_t(uint32_t(table_edit->get_HK_selection_index()) + (source ? source->get_HK_column_offset() : 0));
    y_column = -1;
    if (uint32_t(current_column) < n && cells_of_column(current_column)) {
      const uint32_t type = type_of_column(current_column);
      if (type != HKE_TABLE_TYPE_TEXT && type <= HKE_TABLE_TYPE_DATE) y_column = current_column;
    }
  }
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

void HKE_Table_Editor::HKE_find_nearest_graphs() {
  nearest_graph = nearest_empty_perspective_graph = nullptr;
  auto *table = dynamic_cast<KOT_Graphic_Master *>(edited_object);
  HK_Graphic_List *siblings = owner_graphic ? HK_graphic_list_of(owner_graphic) : nullptr;
  if (!table || !siblings || !table->bounds_part) return;
  const KOT_Rectangle own = table->bounds_part->bounds.reference;
  const double cx = (own.minimum.x + own.maximum.x) / 2, cy = (own.minimum.y + own.maximum.y) / 2;
  ZQ_Class *perspective = KOF_class_from_name("RP_Perspective_Graph");
  // Each kind keeps its own best distance; the first of equals stays.
  double best_flat = 0, best_perspective = 0;
  for (uint32_t i = 0; i < siblings->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *candidate = siblings->HK_graphic_at_index(i);
    auto *graph = dynamic_cast<HK_Graph *>(candidate);
    if (!graph || !candidate->bounds_part) continue;
    const KOT_Rectangle r = candidate->bounds_part->bounds.reference;
    const double dx = (r.minimum.x + r.maximum.x) / 2 - cx, dy = (r.minimum.y + r.maximum.y) / 2 - cy;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (perspective && candidate->get_KOF_class() == perspective) {
      HK_Graphic_List *data = HK_graphic_list_of(graph->get_HK_data_foreground_layer());
      const bool empty = !data || data->get_HK_graphic_count() == 0;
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

void HKE_Table_Editor::HKE_bind_public_table() {
  if (!script_part) return;
  auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(table_public_object());
  if (!table) {
    if (!table_store || table_public_object()) return;
    table = static_cast<ZQPUBLIC_DataTable *>((new ZQPUBLIC_DataTable)->init_HK_with_master(edited_object));
    script_part->set_KOT_public_object(table);
    table->HK_ensure_event_qualifier();
  }
  if (auto *qualifier = dynamic_cast<HK_Table_Event_Qualifier *>(table->get_HK_control_behavior()))
    qualifier->set_HK_owner(this);
  table->set_HK_table_graphic(edited_object);
  table->set_HK_row_offset_slider(row_offset_slider);
  table->set_HK_row_offset_stepper(row_offset_stepper);
  table->set_HK_column_offset_slider(column_offset_slider);
  table->set_HK_column_offset_stepper(column_offset_stepper);
  table->set_HK_edit_menu(edit_menu_popup);
  table->set_HK_table_data(table_store);
  table->HK_refresh_offset_ranges();
}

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

void HKE_Table_Editor::HKE_change_title(ZQ_Root *) {
  if (!table_store) return;
  table_store->HK_start_access(HK_TABLE_ACCESS_EDIT);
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
  const bool active = table_store && owner_edit && owner_edit->get_HK_event_qualifier();
  HKE_shape_show_button_state(is_active_button, active ? 1 : 0);
}

void HKE_Table_Editor::HKE_choose_active(ZQ_Root *sender) {
  const uint8_t state = HKE_shape_button_state(is_active_button ? is_active_button : sender);
  HKE_bind_public_table();
  KOT_Graphic_Script *owner_script = owner_graphic ? owner_graphic->script_part : nullptr;
  if (state) {
    if (owner_script && !owner_script->get_KOT_public_object() && dynamic_cast<HK_Layer *>(owner_graphic))
      HK_Layer::HK_class_information()->HK_attach_public_object(owner_graphic);
    ZQ_Root *owner_public = owner_script ? owner_script->get_KOT_public_object() : nullptr;
    if (auto *graphic = dynamic_cast<ZQPUBLIC_Layer *>(owner_public)) graphic->enableEventQualifier();
    // The inspector keeps one reference of its own while the table is
    // active, so turning it off never leaves the script part holding an
    // object that has gone.
    if (owner_public != held_public_object) {
      release_held_public_object();
      held_public_object = owner_public;
      if (held_public_object) held_public_object->KOF_retain();
    }
    // The graphics built from the table's columns take events too.
    if (table_store) table_store->HK_enable_representation_events();
  } else {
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
  if (page_layer) page_layer->set_KOT_does_use_event_qualifiers(state);
}

void HKE_Table_Editor::HKE_show_does_formatting() {
  hke_table_enable(does_formatting_button, table_store != nullptr);
  HKE_shape_show_button_state(does_formatting_button, table_store && table_store->get_HK_uses_validators() ? 1 : 0);
}

void HKE_Table_Editor::HKE_choose_does_formatting(ZQ_Root *sender) {
  if (!table_store) return;
  const uint8_t state = HKE_shape_button_state(does_formatting_button ? does_formatting_button : sender);
  table_store->HK_start_access(HK_TABLE_ACCESS_EDIT);
  table_store->set_HK_uses_validators(state ? 1 : 0);
  table_store->HK_mark_column_arrangers();
  table_store->HK_end_access(HK_TABLE_ACCESS_EDIT);
  update_public_table();
}

void HKE_Table_Editor::HKE_show_can_edit() {
  auto *qualifier = dynamic_cast<HK_Table_Event_Qualifier *>(table_qualifier());
  hke_table_enable(can_edit_button, qualifier && table_store);
  HKE_shape_show_button_state(can_edit_button, qualifier && table_store && qualifier->get_HK_menu_option_flags() ? 1 : 0);
}

void HKE_Table_Editor::HKE_choose_can_edit(ZQ_Root *sender) {
  auto *qualifier = dynamic_cast<HK_Table_Event_Qualifier *>(table_qualifier());
  if (!qualifier) return;
  qualifier->set_HK_menu_option_flags(HKE_shape_button_state(can_edit_button ? can_edit_button : sender) ? 0xFFFFFFFFu : 0);
}

void HKE_Table_Editor::HKE_show_minimum_table_length() {
  if (!table_store) {
    set_label_text(minimum_table_length_label, "There Is No Table Data Store", k_hke_table_red);
    return;
  }
  const uint64_t size = table_store->get_HK_minimum_table_length();
  const std::string text = "Bounding Number Of Rows: " + hke_table_unsigned_text(HK_table_index_row(size)) +
                           " Columns: " + hke_table_unsigned_text(HK_table_index_column(size));
  set_label_text(minimum_table_length_label, text.c_str(), k_hke_table_black);
}

void HKE_Table_Editor::HKE_enable_offset_controls() {
  for (ZQ_Root *control : {row_offset_slider, row_offset_stepper, column_offset_slider, column_offset_stepper, edit_menu_popup})
    hke_table_enable(control, table_store != nullptr);
}

void HKE_Table_Editor::HKE_show_alignment_tab(ZQ_Root *sender) { HKE_show_sub_inspector_tab_sender(9, sender); }

void HKE_Table_Editor::HK_table_did_change(ZQ_Root *) {
  HKE_show_spreadsheet_tab();
  refresh_navigator();
}

ZQ_Root *HKE_Table_Editor::HK_association_for_table(ZQ_Root *) { return nullptr; }
void HKE_Table_Editor::HK_perform_association(ZQ_Root *) {}

void HKE_Table_Editor::HK_control_did_begin_panel(ZQ_Root *sender) {
  if (HKE_shape_sender_is(sender, x_column_index_popup)) HKE_fill_x_column_popup();
  else if (HKE_shape_sender_is(sender, y_column_index_popup)) HKE_fill_y_column_popup();
  else if (HKE_shape_sender_is(sender, label_column_index_popup)) HKE_fill_label_column_popup();
  else if (HKE_shape_sender_is(sender, column_operation_popup)) HKE_fill_column_operations_popup();
  else if (HKE_shape_sender_is(sender, formatter_operation_popup)) HKE_fill_formatter_operations_popup();
  else if (HKE_shape_sender_is(sender, representation_operation_popup)) HKE_fill_representations_popup();
  else HKE_Graphic_Geometry_Editor::HK_control_did_begin_panel(sender);
}

uint8_t HKE_Table_Editor::HK_control_should_include_item_at_index_flags(ZQ_Root *, ZQ_Root *, uint32_t, uint32_t) {
  return 1;
}

void HKE_Table_Editor::HK_control_did_highlight_item(ZQ_Root *, ZQ_Root *) {}

// ---- Columns ----

void HKE_Table_Editor::HKE_show_column_index() {
  if (current_column < 0) {
    hke_table_show_text(column_index_text_field, "");
    hke_table_enable(column_index_text_field, false);
    hke_table_enable(column_index_stepper, false);
    return;
  }
  if (KOI_Text_Field *field = hke_table_field(column_index_text_field)) field->KOI_update_to_unsigned_value(uint32_t(current_column) + 1);
  HKE_shape_show_control_value(column_index_stepper, double(current_column) + 1);
  hke_table_enable(column_index_text_field, true);
  hke_table_enable(column_index_stepper, true);
}

uint8_t HKE_Table_Editor::HKE_take_column_index() {
  int64_t value = 0;
  if (!column_index_text_field) return current_column >= 0 ? 1 : 0;
  const bool read = hke_table_field_integer(column_index_text_field, &value);
  const char *message = nullptr;
  if (!read || value < 1) message = "The column index must be greater than or equal to 1.\n";
  else if (value > HKE_TABLE_COLUMN_LIMIT) message = "The column index must be less than or equal to 1000.\n";
  if (message) {
    HKE_show_column_index();
    report(message, column_index_text_field);
    return 0;
  }
  current_column = int32_t(value - 1);
  return 1;
}

void HKE_Table_Editor::HKE_choose_column_index(ZQ_Root *sender) {
  int64_t value = 0;
  const bool from_field = sender && sender == column_index_text_field;
  const bool from_stepper = !from_field && HKE_shape_sender_is(sender, column_index_stepper);
  if (from_field) {
    if (!hke_table_field_integer(column_index_text_field, &value)) value = 0;
  } else if (from_stepper) {
    const double stepped = HKE_shape_control_value(column_index_stepper);
    value = std::isfinite(stepped) ? int64_t(std::trunc(std::max(-1.0, std::min(stepped, 1.0e8)))) : 0;
  } else {
    return;
  }
  if (value < 1 || value > HKE_TABLE_COLUMN_LIMIT) {
    HKE_show_column_index();
    report(value < 1 ? "The column index must be greater than or equal to 1.\n"
                     : "The column index must be less than or equal to 1000.\n",
           column_index_text_field);
    return;
  }
  current_column = int32_t(value - 1);
  if (table_store) table_store->HK_ensure_column_at_index(uint32_t(current_column));
  if (from_field) HKE_shape_show_control_value(column_index_stepper, double(value));
  else if (KOI_Text_Field *field = hke_table_field(column_index_text_field)) field->KOI_update_to_unsigned_value(uint32_t(value));
  HKE_show_current_column();
}

void HKE_Table_Editor::HKE_show_column_header() {
  std::string header;
  if (has_column()) {
    KOF_Widestring_List *headers = table_store->get_HK_column_titles();
    if (headers && uint32_t(current_column) < headers->length) header = hke_table_utf8(headers->elements[current_column]);
  }
  hke_table_show_text(column_header_text_field, header);
  hke_table_enable(column_header_text_field, has_column());
}

void HKE_Table_Editor::HKE_change_column_header(ZQ_Root *) {
  if (!table_store || !HKE_take_column_index()) return;
  const uint32_t c = uint32_t(current_column);
  table_store->HK_ensure_column_at_index(c);
  table_store->HK_start_access(HK_TABLE_ACCESS_EDIT);
  table_store->HK_start_column_edit_at_index(c);
  table_store->set_HK_table_operation(5);
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(hke_table_field_text(column_header_text_field).c_str()));
  table_store->HK_replace_column_title_at_index_with(c, text.get());
  if (auto *draw = dynamic_cast<HK_Data_Table_Draw *>(draw_part)) {
    if (HK_Cell_Grid *cells = draw->get_HK_cell_layout()) cells->HK_layout_cells();
    draw->HK_headers_did_layout();
  }
  table_store->HK_end_column_edit();
  table_store->HK_end_access(HK_TABLE_ACCESS_EDIT);
  if (page_layer) page_layer->KOT_display_all();
}

void HKE_Table_Editor::HKE_show_column_format_type() {
  hke_table_enable(column_format_type_popup, has_column());
  HKE_shape_show_popup_index(column_format_type_popup, has_column() ? type_of_column(current_column) : 0);
}

void HKE_Table_Editor::HKE_choose_column_format_type(ZQ_Root *) {
  const uint32_t type = HKE_shape_popup_index(column_format_type_popup);
  if (!table_store || type > HKE_TABLE_TYPE_DATE || !HKE_take_column_index()) return;
  const uint32_t c = uint32_t(current_column);
  table_store->HK_ensure_column_at_index(c);
  table_store->HK_start_access(HK_TABLE_ACCESS_EDIT);
  table_store->HK_start_column_edit_at_index(c);
  table_store->HK_set_edit_type_of_column(c, type);
  table_store->set_HK_table_operation(HK_TABLE_OPERATION_RENAME);
  table_store->HK_end_column_edit();
  table_store->HK_end_access(HK_TABLE_ACCESS_EDIT);
  update_public_table();
  HKE_show_column_formatter();
  HKE_enable_formatter_operations();
  HKE_show_ordinal_operation();
  HKE_show_column_dimension();
  HKE_show_column_unit();
  HKE_show_column_formula();
}

void HKE_Table_Editor::HKE_show_column_formatter() {
  ZQ_Root *client = nullptr;
  std::string title = "---";
  if (has_column()) {
    const uint32_t c = uint32_t(current_column);
    const uint32_t type = type_of_column(current_column);
    if (type >= HKE_TABLE_TYPE_TEXT && type <= HKE_TABLE_TYPE_DATE) {
      client = formatter_of(c, type);
      if (!client) {
        ZQ_Root *made = type == HKE_TABLE_TYPE_TEXT     ? static_cast<ZQ_Root *>((new KOT_String_Validator_Variant)->KOF_init())
                        : type == HKE_TABLE_TYPE_NUMBER ? static_cast<ZQ_Root *>((new KOT_Number_Validator)->KOF_init_with_value_kind(2))
                                                        : static_cast<ZQ_Root *>((new KOT_Date_Validator)->KOF_init());
        set_formatter(c, type, made);
        made->KOF_release();
        client = formatter_of(c, type);
      }
      if (type == HKE_TABLE_TYPE_TEXT) {
        title = "ABC";
      } else if (type == HKE_TABLE_TYPE_NUMBER) {
        title = "3.14159";
      } else {
        char buffer[32];
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        std::strftime(buffer, sizeof buffer, "%m/%d/%Y", &local);
        title = buffer;
      }
    }
  }
  hke_table_enable(column_formatter_button, client != nullptr);
  show_client(column_formatter_button, &formatter_client, client, &formatter_title, title);
}

void HKE_Table_Editor::show_client(ZQ_Root *control, ZQ_Root **client_slot, ZQ_Root *client,
                                   KOF_Widestring **title_slot, const std::string &title) {
  *client_slot = client;
  hke_table_set_wide(title_slot, title.c_str());
  if (auto *stepper = dynamic_cast<HK_Formatter_Behavior *>(HKE_shape_behavior_of(control)))
    stepper->set_HK_format_client(client);
  if (auto *button = dynamic_cast<HK_Button_Behavior *>(HKE_shape_behavior_of(control))) button->set_HK_title(*title_slot);
}

void HKE_Table_Editor::HKE_column_formatter_did_change(ZQ_Root *) {
  if (!has_column()) return;
  table_store->HK_start_access(HK_TABLE_ACCESS_EDIT);
  table_store->HK_start_column_edit_at_index(uint32_t(current_column));
  table_store->set_HK_table_operation(12);
  table_store->HK_end_column_edit();
  table_store->HK_end_access(HK_TABLE_ACCESS_EDIT);
  if (page_layer) page_layer->KOT_display_all();
}

void HKE_Table_Editor::HKE_enable_formatter_operations() {
  bool any = false;
  if (has_column()) {
    const uint32_t c = uint32_t(current_column);
    any = formatter_of(c, 1) || formatter_of(c, 2) || formatter_of(c, 3) || formula_of(c);
  }
  hke_table_enable(formatter_operation_popup, any);
}

void HKE_Table_Editor::HKE_fill_formatter_operations_popup() {
  HK_Popup_Button_Qualifier *popup = hke_table_popup(formatter_operation_popup);
  if (!popup) return;
  popup->HK_remove_all_items();
  if (!has_column()) return;
  const uint32_t c = uint32_t(current_column);
  hke_table_add_item(popup, "Formatters");
  const bool present[4] = {formatter_of(c, 1) != nullptr, formatter_of(c, 2) != nullptr, formatter_of(c, 3) != nullptr,
                           formula_of(c) != nullptr};
  const char *names[4] = {"Text", "Number", "Date", "Formula"};
  for (int i = 0; i < 4; ++i)
    hke_table_add_item(popup, std::string(present[i] ? "Remove " : "No ") + names[i] + " Formatter", present[i]);
  if (present[0] || present[1] || present[2] || present[3]) hke_table_add_item(popup, "Remove All Formatters");
}

void HKE_Table_Editor::reset_column_type(uint32_t column) {
  table_store->HK_start_access(HK_TABLE_ACCESS_EDIT);
  table_store->HK_start_column_edit_at_index(column);
  table_store->HK_set_edit_type_of_column(column, HKE_TABLE_TYPE_NONE);
  table_store->HK_end_column_edit();
  table_store->HK_end_access(HK_TABLE_ACCESS_EDIT);
  update_public_table();
  refresh_formatting();
}

void HKE_Table_Editor::refresh_formatting() {
  HKE_show_column_format_type();
  HKE_show_column_formatter();
  HKE_show_ordinal_operation();
  HKE_show_column_dimension();
  HKE_show_column_unit();
}

void HKE_Table_Editor::HKE_choose_formatter_operation(ZQ_Root *) {
  const int32_t item = hke_table_pulled_item(formatter_operation_popup);
  if (!has_column() || item < 0 || item > 4) return;
  const uint32_t c = uint32_t(current_column);
  const uint32_t type = type_of_column(current_column);
  if (item <= 2) {
    const uint32_t kind = uint32_t(item) + 1;
    if (!formatter_of(c, kind)) return;
    set_formatter(c, kind, nullptr);
    if (type != HKE_TABLE_TYPE_NONE) reset_column_type(c);
    HKE_enable_formatter_operations();
    return;
  }
  if (item == 3) {
    if (!formula_of(c)) return;
    set_formula(c, nullptr);
    HKE_show_column_formula();
    HKE_enable_formatter_operations();
    return;
  }
  bool formatter_removed = false, formula_removed = false;
  for (uint32_t kind = 1; kind <= 3; ++kind)
    if (formatter_of(c, kind)) {
      set_formatter(c, kind, nullptr);
      formatter_removed = true;
    }
  if (formula_of(c)) {
    set_formula(c, nullptr);
    formula_removed = true;
  }
  if (formatter_removed && type != HKE_TABLE_TYPE_NONE) reset_column_type(c);
  if (formula_removed) HKE_show_column_formula();
  if (formatter_removed || formula_removed) HKE_enable_formatter_operations();
}

void HKE_Table_Editor::HKE_show_column_dimension() {
  uint32_t kind = 0;
  const uint32_t type = has_column() ? type_of_column(current_column) : 0;
  if (type == HKE_TABLE_TYPE_DATE) {
    kind = 4;
  } else if (type == HKE_TABLE_TYPE_NUMBER) {
    if (auto *formatter = dynamic_cast<KOT_Number_Validator *>(formatter_of(uint32_t(current_column), 2)))
      kind = formatter->get_KOT_dimension_unit().kind;
  }
  const int32_t index = KOF_unit_kind_index_for_code(kind);
  HKE_shape_show_popup_index(column_dimension_popup, index < 0 ? 0xFFFFFFFFu : uint32_t(index));
  hke_table_enable(column_dimension_popup, type == HKE_TABLE_TYPE_NUMBER);
}

void HKE_Table_Editor::HKE_choose_column_dimension(ZQ_Root *) {
  const uint32_t index = HKE_shape_popup_index(column_dimension_popup);
  if (index == 0xFFFFFFFFu) return;
  const uint32_t kind = KOF_unit_kind_code_at_index(index);
  if (has_column() && type_of_column(current_column) == HKE_TABLE_TYPE_NUMBER) {
    auto *formatter = dynamic_cast<KOT_Number_Validator *>(formatter_of(uint32_t(current_column), 2));
    if (formatter) formatter->set_KOT_dimension_unit(KOF_Unit{kind, 0});
    HKE_show_column_unit();
    if (formatter) {
      HKE_column_formatter_did_change(nullptr);
    }
    return;
  }
  HKE_show_column_unit();
}

void HKE_Table_Editor::HKE_show_column_unit() {
  const uint32_t type = has_column() ? type_of_column(current_column) : 0;
  KOF_Unit unit{0, 0};
  if (type == HKE_TABLE_TYPE_DATE) unit = KOF_Unit{4, 0};
  else if (type == HKE_TABLE_TYPE_NUMBER)
    if (auto *formatter = dynamic_cast<KOT_Number_Validator *>(formatter_of(uint32_t(current_column), 2)))
      unit = formatter->get_KOT_dimension_unit();
  HK_Popup_Button_Qualifier *popup = hke_table_popup(column_unit_popup);
  if (int32_t(unit.kind) != last_listed_quantity_kind && popup) {
    last_listed_quantity_kind = int32_t(unit.kind);
    popup->HK_remove_all_items();
    hke_table_add_item(popup, type == HKE_TABLE_TYPE_DATE ? "Derived" : "No Unit");
    auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
    KOF_Units *units = facility ? facility->get_KOT_units() : nullptr;
    KOF_Widestring_List *names = units && unit.kind ? units->KOF_unit_names_of_kind(unit.kind) : nullptr;
    const int32_t kind_index = KOF_unit_kind_index_for_code(unit.kind);
    for (uint32_t i = 0; names && i < names->length; ++i) {
      ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init());
      title->KOF_widestring_copy_from(names->elements[i]);
      if (kind_index >= 0) units->KOF_append_parenthesised_symbol_to_table_row(title.get(), uint32_t(kind_index) + 1, i);
      if (HK_Control_Item *item = popup->HK_add_item_with_title(title.get())) item->set_KOI_is_enabled(1);
    }
  }
  if (unit.kind) {
    HKE_shape_show_popup_index(column_unit_popup, uint32_t(KOF_unit_index_in_kind(unit) + 1));
    hke_table_enable(column_unit_popup, type == HKE_TABLE_TYPE_NUMBER);
  } else {
    HKE_shape_show_popup_index(column_unit_popup, 0);
    hke_table_enable(column_unit_popup, false);
  }
}

void HKE_Table_Editor::HKE_choose_column_unit(ZQ_Root *) {
  const uint32_t index = HKE_shape_popup_index(column_unit_popup);
  if (index == 0xFFFFFFFFu || !has_column() || type_of_column(current_column) != HKE_TABLE_TYPE_NUMBER) return;
  auto *formatter = dynamic_cast<KOT_Number_Validator *>(formatter_of(uint32_t(current_column), 2));
  if (!formatter) return;
  const uint32_t code =
      index == 0 ? 0 : KOF_unit_code_at_index(uint32_t(std::max(last_listed_quantity_kind, 0)), index - 1);
  formatter->set_KOT_dimension_unit(KOF_Unit{formatter->get_KOT_dimension_unit().kind, code});
  HKE_column_formatter_did_change(nullptr);
}

void HKE_Table_Editor::HKE_show_ordinal_operation() {
  if (!table_store) return set_label_text(ordinal_operation_label, "There is no table data backstore", k_hke_table_red);
  if (current_column < 0) return set_label_text(ordinal_operation_label, "No Column Has Been Selected", k_hke_table_red);
  KOF_Unsigned_Array *types = table_store->get_HK_column_types();
  if (!types || uint32_t(current_column) >= types->length)
    return set_label_text(ordinal_operation_label, "Column Is Out Of Bounds", k_hke_table_red);
  switch (types->elements[current_column]) {
    case HKE_TABLE_TYPE_TEXT:
      return set_label_text(ordinal_operation_label, "Ordinal Operations Based On Lexical Order", k_hke_table_black);
    case HKE_TABLE_TYPE_NUMBER:
      return set_label_text(ordinal_operation_label, "Ordinal Operations Based On Numeric Range Value", k_hke_table_black);
    case HKE_TABLE_TYPE_DATE:
      return set_label_text(ordinal_operation_label, "Ordinal Operations Based On Seconds Value", k_hke_table_black);
    default:
      return set_label_text(ordinal_operation_label, "Reminder: Ordinal Operations Based On Decimal Interpretation",
                            k_hke_table_blue);
  }
}

void HKE_Table_Editor::HKE_show_column_information() {
  std::string info, value, formatting;
  if (!table_store) {
    info = value = formatting = "There is no table data backstore";
  } else if (current_column < 0) {
    info = value = formatting = "No Column Has Been Selected";
  } else {
    const std::string number = hke_table_unsigned_text(uint64_t(current_column) + 1);
    if (uint32_t(current_column) < column_list_count()) {
      info = "Selected Column #" + number + " Has " +
             hke_table_unsigned_text(table_store->HK_number_of_elements_in_column(uint32_t(current_column))) + " Rows";
      value = "Column #" + number + " Value Generation";
      formatting = "Column #" + number + " Formatting And Units";
    } else {
      info = "Selected Column #" + number + " Is Out Of Bounds";
      value = formatting = "Column Is Out Of Bounds";
    }
  }
  set_label_text(current_column_info_label, info.c_str());
  set_label_text(current_column_value_label, value.c_str());
  set_label_text(current_column_formatting_label, formatting.c_str());
}

void HKE_Table_Editor::HKE_show_column_formula() {
  if (!has_column()) {
    hke_table_enable(formula_formatter, false);
    formula_client = nullptr;
    if (auto *stepper = dynamic_cast<HK_Formatter_Behavior *>(HKE_shape_behavior_of(formula_formatter)))
      stepper->set_HK_format_client(nullptr);
    return;
  }
  const uint32_t c = uint32_t(current_column);
  table_store->HK_ensure_column_at_index(c);
  auto *record = dynamic_cast<KOT_Coded_Value_Record *>(formula_of(c));
  std::string title;
  if (!record) {
    if (placeholder_formula) {
      placeholder_formula->set_KOT_row_count(0);
      if (KOF_String *text = placeholder_formula->get_KOT_value_text()) text->length = 0;
      if (KOF_Widestring *prefix = placeholder_formula->get_KOT_prefix_text()) prefix->length = 0;
      if (KOF_Widestring *suffix = placeholder_formula->get_KOT_suffix_text()) suffix->length = 0;
    } else {
      placeholder_formula = (new KOT_Coded_Value_Record)->KOF_init();
    }
    record = placeholder_formula;
    title = "No Formula (Select To Assign)";
  } else {
    KOF_String *text = record->get_KOT_value_text();
    title = text && text->length ? std::string(text->characters, text->length) : "Empty Formula (Select To Assign)";
  }
  record->set_KOT_formula_object(formula_evaluator);
  formula_evaluator->set_HK_attached_table_data(table_store);
  formula_evaluator->set_HK_formula_record(record);
  formula_evaluator->set_HK_formula_column(c);
  hke_table_enable(formula_formatter, true);
  show_client(formula_formatter, &formula_client, record, &formula_title, title);
  const std::string message = "Assign Formula For Column " + hke_table_unsigned_text(uint64_t(c) + 1);
  hke_table_set_wide(&formula_message, message.c_str());
  if (auto *control = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(formula_formatter)))
    control->set_HK_message_text(formula_message);
}

void HKE_Table_Editor::HKE_assign_column_formula(ZQ_Root *) {
  if (!table_store || !HKE_take_column_index()) return;
  const uint32_t c = uint32_t(current_column);
  table_store->HK_ensure_column_at_index(c);
  auto *record = dynamic_cast<KOT_Coded_Value_Record *>(formula_of(c));
  if (!record) {
    ZQ_Ref<KOT_Coded_Value_Record> made((new KOT_Coded_Value_Record)->KOF_init());
    set_formula(c, made.get());
    record = dynamic_cast<KOT_Coded_Value_Record *>(formula_of(c));
    if (!record) return;
  }
  if (placeholder_formula && formula_client == placeholder_formula) {
    formula_client = record;
    record->set_KOT_row_count(placeholder_formula->get_KOT_row_count());
    hke_table_copy_record_texts(record, placeholder_formula);
  }
  record->set_KOT_formula_object(formula_evaluator);
  formula_evaluator->set_HK_attached_table_data(table_store);
  formula_evaluator->set_HK_formula_record(record);
  formula_evaluator->set_HK_formula_column(c);
  formula_evaluator->HK_evaluate();
  if (formula_evaluator->get_HK_error_code() != 0) return;
  if (source_part) source_part->HK_update_geometry();
  if (draw_part) draw_part->HK_pull_source_data();
  if (page_layer) page_layer->KOT_display_all();
  HKE_show_column_formula();
  HKE_enable_offset_controls();
  HKE_show_minimum_table_length();
  HKE_show_column_information();
  HKE_show_ordinal_operation();
  HKE_show_x_column();
  HKE_show_y_column();
  if (!record->get_KOT_value_text() || !record->get_KOT_value_text()->length || !record->get_KOT_row_count())
    refresh_navigator();
}

void HKE_Table_Editor::HKE_enable_column_operations() {
  auto *cells = (cells_of_column(current_column));
  hke_table_enable(column_operation_popup, has_column() && cells && cells->length > 0);
}

void HKE_Table_Editor::HKE_show_current_column() {
  HKE_show_column_header();
  HKE_enable_column_operations();
  HKE_show_column_formula();
  HKE_show_column_format_type();
  HKE_show_column_formatter();
  HKE_enable_formatter_operations();
  HKE_show_column_information();
  HKE_show_ordinal_operation();
  HKE_show_column_dimension();
  HKE_show_column_unit();
}

// ---- Cells ----

void HKE_Table_Editor::HKE_take_cell_from_table_selection() {
  if (current_column >= 0) {
    if (auto *qualifier = dynamic_cast<HK_Table_Event_Qualifier *>(table_qualifier())) {
      const KOT_Index_Pair cell = qualifier->get_HK_selected_cell();
      current_row = int32_t(cell.index_1);
      current_cell_column = int32_t(cell.index_2);
    }
    HKE_show_cell_information();
    return;
  }
  set_label_text(cell_information_label,
                 table_store ? "The Table Cell Can Not Be Selected" : "There Is No Table Data Store");
  current_row = current_cell_column = -1;
}

void HKE_Table_Editor::HKE_show_cell_information() {
  std::string text;
  if (current_column < 0) {
    text = table_store ? "The Table Can not be selected" : "The Table Does Not Exist";
  } else if (current_row >= 0 && current_cell_column >= 0 && table_store) {
    ZQ_Ref<KOF_Widestring> cell((new KOF_Widestring)->KOF_init());
    table_store->HK_copy_element_widestring(cell.get(), HK_table_index(uint32_t(current_cell_column), uint32_t(current_row)));
    text = "Row: " + hke_table_unsigned_text(uint64_t(current_row) + 1) + " Column: " +
           hke_table_unsigned_text(uint64_t(current_cell_column) + 1);
    if (!cell->length) text += " (Empty Cell)";
  } else {
    text = "No Selected Cell";
  }
  set_label_text(cell_information_label, text.c_str());
}

void HKE_Table_Editor::HKE_enable_cell_buttons() {
  const bool set = current_column >= 0 && current_row >= 0 && current_cell_column >= 0;
  for (ZQ_Root *button : {enter_button, revert_button, insert_button, delete_button, next_row_button, next_column_button})
    hke_table_enable(button, set);
  hke_table_enable(previous_row_button, set && current_row != 0);
  hke_table_enable(previous_column_button, set && current_cell_column != 0);
}

void HKE_Table_Editor::HKE_show_cell_value() {
  KOI_Text_Field *field = hke_table_field(cell_value_text_field);
  if (!field) return;
  if (!table_store) {
    hke_table_show_text(field, "No Table Data");
    field->set_KOI_is_enabled(0);
    return;
  }
  if (current_row < 0 || current_cell_column < 0) {
    hke_table_show_text(field, "");
    field->set_KOI_is_enabled(0);
    return;
  }
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  auto *application =
      companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object()) : nullptr;
  const uint32_t type = type_of_column(current_cell_column);
  ZQ_Root *formatter = type == HKE_TABLE_TYPE_NUMBER ? static_cast<ZQ_Root *>(cell_number_formatter)
                       : type == HKE_TABLE_TYPE_DATE ? (application ? application->get_KOT_date_formatter() : nullptr)
                                                     : (application ? application->get_KOT_text_formatter() : nullptr);
  field->set_KOI_formatter(formatter);
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  table_store->HK_copy_element_display_string(text.get(),
                                              HK_table_index(uint32_t(current_cell_column), uint32_t(current_row)));
  field->KOI_update_to_widestring_value(text.get());
  field->set_KOI_is_enabled(1);
}

void HKE_Table_Editor::HKE_store_cell_value() {
  KOI_Text_Field *field = hke_table_field(cell_value_text_field);
  if (!table_store || !field || current_row < 0 || current_cell_column < 0) return;
  const uint32_t c = uint32_t(current_cell_column);
  if (type_of_column(current_cell_column) == HKE_TABLE_TYPE_NUMBER) {
    const std::string typed = hke_table_field_text(field);
    const double value = hke_table_decimal(typed);
    // The whole text must read as a number.
    std::istringstream in(typed);
    in.imbue(std::locale::classic());
    double parsed = 0;
    in >> parsed;
    std::string rest;
    in >> rest;
    if (!std::isfinite(value) || !rest.empty()) {
      report("The cell value must be a valid decimal number.\n", cell_value_text_field);
      HKE_show_cell_value();
      return;
    }
  }
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  if (KOF_Widestring *typed = field->KOI_widestring_value()) text->KOF_widestring_copy_from(typed);
  const uint64_t index = HK_table_index(c, uint32_t(current_row));
  table_store->HK_start_access(HK_TABLE_ACCESS_EDIT);
  table_store->HK_start_column_edit_at_index(c);
  if (text->length || insert_mode) {
    table_store->HK_replace_element_at_with_edit_string(index, text.get());
    if (insert_mode) table_store->HK_insert_elements_at(1, HK_table_index(c, uint32_t(current_row) + 1));
  } else {
    table_store->HK_clear_element_at(HK_TABLE_CHANGE_EMPTY, index);
  }
  table_store->HK_end_column_edit();
  table_store->HK_end_access(HK_TABLE_ACCESS_EDIT);
  update_public_table();
}

void HKE_Table_Editor::HKE_enter_cell_value(ZQ_Root *) {
  HKE_store_cell_value();
  HKE_show_cell_information();
  HKE_show_minimum_table_length();
  HKE_show_ordinal_operation();
}

void HKE_Table_Editor::HKE_press_enter(ZQ_Root *sender) { HKE_enter_cell_value(sender); }
void HKE_Table_Editor::HKE_press_revert(ZQ_Root *) { HKE_show_cell_value(); }

void HKE_Table_Editor::move_selection(int32_t rows, int32_t columns) {
  auto *qualifier = dynamic_cast<HK_Table_Event_Qualifier *>(table_qualifier());
  if (!qualifier) return;
  // The table's selection follows the current cell by the same steps; one
  // that had gone elsewhere is put on the current cell.
  const KOT_Index_Pair was = qualifier->get_HK_selected_cell();
  if (int64_t(was.index_1) == int64_t(current_row) - rows && int64_t(was.index_2) == int64_t(current_cell_column) - columns) {
    qualifier->HK_move_table_selection_columns_mode(rows, columns, 1);
    return;
  }
  KOT_Index_Pair cell{uint32_t(std::max(current_row, 0)), uint32_t(std::max(current_cell_column, 0))};
  qualifier->HK_select_table_index(cell);
}

void HKE_Table_Editor::HKE_press_insert(ZQ_Root *) {
  if (current_row < 0 || current_cell_column < 0) return;
  insert_mode = 1;
  HKE_store_cell_value();
  insert_mode = 0;
  current_row += 1;
  move_selection(1, 0);
  HKE_show_cell_value();
  HKE_show_cell_information();
  HKE_show_minimum_table_length();
  HKE_show_ordinal_operation();
}

void HKE_Table_Editor::HKE_press_delete(ZQ_Root *) {
  if (!table_store || current_row < 0 || current_cell_column < 0) return;
  const uint32_t c = uint32_t(current_cell_column);
  table_store->HK_start_access(HK_TABLE_ACCESS_EDIT);
  table_store->HK_start_column_edit_at_index(c);
  table_store->HK_replace_element_at_with_string(HK_table_index(c, uint32_t(current_row)), nullptr);
  table_store->HK_end_column_edit();
  table_store->HK_end_access(HK_TABLE_ACCESS_EDIT);
  update_public_table();
  HKE_show_cell_information();
  HKE_show_cell_value();
}

void HKE_Table_Editor::HKE_next_row(ZQ_Root *) {
  if (current_row < 0 || current_cell_column < 0) return;
  HKE_store_cell_value();
  current_row += 1;
  move_selection(1, 0);
  hke_table_enable(previous_row_button, current_row != 0);
  HKE_show_cell_information();
  HKE_show_cell_value();
}

void HKE_Table_Editor::HKE_previous_row(ZQ_Root *) {
  if (current_row <= 0 || current_cell_column < 0) return;
  HKE_store_cell_value();
  current_row -= 1;
  move_selection(-1, 0);
  hke_table_enable(previous_row_button, current_row != 0);
  HKE_show_cell_information();
  HKE_show_cell_value();
}

void HKE_Table_Editor::HKE_next_column(ZQ_Root *) {
  if (current_row < 0 || current_cell_column < 0) return;
  HKE_store_cell_value();
  current_cell_column += 1;
  move_selection(0, 1);
  hke_table_enable(previous_column_button, current_cell_column != 0);
  HKE_show_cell_information();
  HKE_show_cell_value();
}

void HKE_Table_Editor::HKE_previous_column(ZQ_Root *) {
  if (current_row < 0 || current_cell_column <= 0) return;
  HKE_store_cell_value();
  current_cell_column -= 1;
  move_selection(0, -1);
  hke_table_enable(previous_column_button, current_cell_column != 0);
  HKE_show_cell_information();
  HKE_show_cell_value();
}

// ---- Column operations ----

void HKE_Table_Editor::HKE_fill_column_operations_popup() {
  HK_Popup_Button_Qualifier *popup = hke_table_popup(column_operation_popup);
  if (!popup) return;
  popup->HK_remove_all_items();
  if (!has_column()) return;
  const uint32_t c = uint32_t(current_column);
  const uint32_t type = type_of_column(current_column);
  hke_table_add_item(popup, "Operations");
  const char *kind = type == HKE_TABLE_TYPE_DATE && formatter_of(c, 3)   ? "Date"
                     : type == HKE_TABLE_TYPE_TEXT && formatter_of(c, 1) ? "Lexical"
                                                                         : "Number";
  hke_table_add_item(popup, std::string("Sort ") + kind + " Ascending");
  hke_table_add_item(popup, std::string("Sort ") + kind + " Descending");
  const uint32_t count = table_store->HK_arranger_count_of_column(c);
  if (count >= 1) hke_table_add_item(popup, "Delete " + hke_table_unsigned_text(count) + " Representations");
}

void HKE_Table_Editor::HKE_choose_column_operation(ZQ_Root *) {
  const int32_t item = hke_table_pulled_item(column_operation_popup);
  if (item < 0 || item > 2 || !has_column()) return;
  if (item <= 1) {
    auto *cells = (cells_of_column(current_column));
    if (!cells || !cells->length) return;
  }
  pending_column_operation = uint32_t(item) + 1;
  const char *message = item <= 1 ? "Apply to the whole table or just the current column (applying to current column is atypical)?"
                                  : "Remove all representations or just those for the current column?";
  if (!ask(column_operation_popup, "HKE_apply_column_operation:", "Column Operation", message, "Whole Table",
           "Column Only", "Cancel"))
    HKE_apply_column_operation(nullptr);
}

void HKE_Table_Editor::HKE_apply_column_operation(ZQ_Root *answer) {
  const uint32_t code = answer ? answer_code(answer) : 1;
  const bool sort = pending_column_operation == HKE_TABLE_SORT_ASCENDING ||
                    pending_column_operation == HKE_TABLE_SORT_DESCENDING;
  if (code == 2) {
    if (sort) {
      pending_column_operation += 1000;
      HKE_sort_column_values();
    } else if (pending_column_operation == HKE_TABLE_DELETE_REPRESENTATIONS) {
      HKE_delete_column_representations(current_column);
      HKE_finish_representation();
    }
  } else if (code == 1 || code == 0) {
    if (sort) {
      HKE_sort_column_values();
    } else if (pending_column_operation == HKE_TABLE_DELETE_REPRESENTATIONS) {
      HKE_delete_all_representations();
      HKE_finish_representation();
    }
  }
}

void HKE_Table_Editor::HKE_sort_column_values() {
  const uint32_t p = pending_column_operation;
  if (!p || !table_store || current_column < 0 || uint32_t(current_column) >= column_list_count()) return;
  auto *cells = (cells_of_column(current_column));
  if (!cells || !cells->length) return;
  const uint32_t b = cells->length;
  const uint32_t c = uint32_t(current_column);
  const bool descending = p == HKE_TABLE_SORT_DESCENDING || p == HKE_TABLE_COLUMN_SORT_DESCENDING;
  std::vector<uint32_t> order(b);
  if (type_of_column(current_column) != HKE_TABLE_TYPE_TEXT) {
    std::vector<double> values(b);
    auto *validator = table_store->get_HK_uses_validators()
                          ? dynamic_cast<KOT_Validator *>(formatter_of(c, type_of_column(current_column)))
                          : nullptr;
    for (uint32_t r = 0; r < b; ++r) {
      KOF_Widestring *cell = cells->elements[r];
      if (!cell || !cell->length) values[r] = std::nan("");
      else if (validator) values[r] = validator->KOT_double_value_of_input(cell);
      else values[r] = hke_table_decimal(cell->KOF_utf8_value());
    }
    HKE_table_sort_order(values.data(), b, descending ? 1 : 0, order.data());
  } else {
    HKE_table_lexical_order(cells, order.data());
    if (descending) std::reverse(order.begin(), order.end());
  }
  const char *title = p == HKE_TABLE_SORT_ASCENDING    ? "Ascending Table Sort"
                      : p == HKE_TABLE_SORT_DESCENDING ? "Descending Table Sort"
                      : p == HKE_TABLE_COLUMN_SORT_ASCENDING ? "Ascending Column Sort"
                                                             : "Descending Column Sort";
  HKE_shape_set_undo_title(this, title, HKE_HISTORY_NONE);
  HKE_begin_change();
  table_store->HK_start_access(HK_TABLE_ACCESS_EDIT);
  auto reorder = [&](KOF_Widestring_List *list) {
    std::vector<KOF_Widestring *> old(list->elements, list->elements + b);
    for (uint32_t i = 0; i < b; ++i) list->elements[i] = old[order[i]];
  };
  if (p >= 1000) {
    reorder(cells);
  } else {
    KOF_Object_Array *lists = table_store->get_HK_column_graphic_lists();
    for (uint32_t k = 0; lists && k < lists->length; ++k) {
      KOF_Widestring_List *list = hke_table_cells(lists, k);
      if (!list) continue;
      if (list->length < b) list->KOF_resize_to_length(b);
      reorder(list);
    }
  }
  table_store->HK_mark_column_arrangers();
  table_store->HK_end_access(HK_TABLE_ACCESS_EDIT);
  update_public_table();
  HKE_end_change();
}

void HKE_Table_Editor::HKE_delete_column_representations(int32_t column) {
  if (!table_store || column < 0) return;
  while (table_store->HK_arranger_count_of_column(uint32_t(column))) {
    const uint32_t before = table_store->HK_arranger_count_of_column(uint32_t(column));
    table_store->HK_remove_column_graphics_at_index(uint32_t(column));
    if (table_store->HK_arranger_count_of_column(uint32_t(column)) >= before) break;
  }
}

void HKE_Table_Editor::HKE_delete_all_representations() {
  KOF_Object_Array *lists = table_store ? table_store->get_HK_column_arrangers() : nullptr;
  for (uint32_t c = 0; lists && c < lists->length; ++c) HKE_delete_column_representations(int32_t(c));
}

// ---- Store type and example data ----

void HKE_Table_Editor::HKE_show_table_data_type() { HKE_shape_show_popup_index(table_data_type_popup, table_store ? 1 : 0); }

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
  const uint32_t code = answer ? answer_code(answer) : 1;
  if (code != 1) {
    HKE_show_table_data_type();
    return;
  }
  auto *source = dynamic_cast<HK_Data_Table_Source *>(source_part);
  if (!source) return;
  const uint32_t item = HKE_shape_popup_index(table_data_type_popup);
  HKE_shape_set_undo_title(this, "Table Data Type", HKE_HISTORY_NONE);
  HK_Table_Edit *old_store = table_store;
  const bool owned = source->get_HK_owns_table_data() != 0;
  // The old store stays alive until its representations let go of it.
  if (old_store) old_store->KOF_retain();
  HKE_begin_change();
  if (item == 1) {
    ZQ_Ref<HK_Table_Edit> made(static_cast<HK_Table_Edit *>((new HK_Table_Edit)->KOF_init()));
    made->set_HK_table_graphic(dynamic_cast<KOT_Graphic_Master *>(edited_object));
    made->HK_will_update_data();
    source->set_HK_source_table_data(made.get());
    source->set_HK_owns_table_data(1);
    made->KOF_retain();  // the source part owns what it holds when the flag is set
    table_store = made.get();
  } else {
    source->set_HK_source_table_data(nullptr);
    source->set_HK_owns_table_data(0);
    table_store = nullptr;
  }
  HKE_end_change();
  HKE_bind_public_table();
  if (old_store) {
    old_store->HK_release_column_arrangers();
    (void)owned;
    old_store->KOF_release();
  }
  if (table_store) current_column = 0;
  else current_column = -1;
  update_public_table();
  HKE_show_spreadsheet_tab();
}

void HKE_Table_Editor::HKE_enable_preconfigured_popup() { hke_table_enable(preconfigured_type_popup, table_store != nullptr); }

void HKE_Table_Editor::HKE_choose_preconfigured_data(ZQ_Root *) {
  preconfigured_choice = HKE_shape_popup_index(preconfigured_type_popup);
  ask(preconfigured_type_popup, "HKE_apply_preconfigured_data:", "Preconfigured Data",
      "Preconfigured Data is good to see examples of different types of tables. Using Preconfigured Data will "
      "permenantly erase the current data. Do you really want to preconfigure with new data?",
      "Preconfigure", "Cancel");
}

void HKE_Table_Editor::HKE_apply_preconfigured_data(ZQ_Root *answer) {
  const uint32_t code = answer ? answer_code(answer) : 1;
  if (code != 1 || !table_store) return;
  HKE_shape_set_undo_title(this, "Preconfigured Data", HKE_HISTORY_NONE);
  HKE_begin_change();
  if (preconfigured_choice == 0) HKE_make_empty_spreadsheet();
  else if (preconfigured_choice == 1) HKE_make_reference_spreadsheet();
  else if (preconfigured_choice == 2) HKE_make_function_spreadsheet();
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

void HKE_Table_Editor::HKE_make_empty_spreadsheet() {
  current_column = 0;
  x_column = y_column = label_column = -1;
  if (!table_store) return;
  table_store->HK_clear_data(HK_TABLE_CHANGE_REMOVE);
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Empty Spreadsheet"));
  table_store->set_HK_table_name(title.get());
}

void HKE_Table_Editor::HKE_make_reference_spreadsheet() {
  HKE_make_empty_spreadsheet();
  if (!table_store) return;
  if (KOF_Widestring_List *headers = table_store->get_HK_column_titles()) headers->KOF_remove_all_elements();
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Preconfigured Reference Spreadsheet"));
  table_store->set_HK_table_name(title.get());
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  for (uint32_t c = 0; c < 20; ++c) {
    table_store->HK_ensure_column_at_index(c);
    auto *cells = dynamic_cast<KOF_Widestring_List *>(table_store->HK_column_array_at_index(c));
    if (!cells) continue;
    cells->KOF_resize_to_length(100);
    for (uint32_t r = 0; r < 100; ++r)
      cells->elements[r]->KOF_set_from_utf8("Cell " + hke_table_unsigned_text(r + 1) + ", " + hke_table_unsigned_text(c + 1));
    text->KOF_set_from_utf8("Column " + hke_table_unsigned_text(c + 1));
    table_store->HK_replace_column_title_at_index_with(c, text.get());
  }
}

void HKE_Table_Editor::HKE_make_function_spreadsheet() {
  HKE_make_empty_spreadsheet();
  if (!table_store) return;
  if (KOF_Widestring_List *headers = table_store->get_HK_column_titles()) headers->KOF_remove_all_elements();
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Preconfigured Function Spreadsheet"));
  table_store->set_HK_table_name(title.get());
  struct Column {
    const char *header, *formula, *prefix;
  };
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
    for (uint32_t i = 1; i <= 15; ++i) {
      std::string cell;
      switch (c) {
        case 0: cell = "Label " + hke_table_unsigned_text(i); break;
        case 1: cell = hke_table_unsigned_text(i); break;
        case 2: cell = hke_table_unsigned_text(uint64_t(i) * i); break;
        case 3: cell = hke_table_double_text(0.5 * i); break;
        default: cell = hke_table_double_text(std::sin((i - 1.0) * 0.1)); break;
      }
      cells->elements[i - 1]->KOF_set_from_utf8(cell);
    }
    text->KOF_set_from_utf8(columns[c].header);
    table_store->HK_replace_column_title_at_index_with(c, text.get());
    auto *record = dynamic_cast<KOT_Coded_Value_Record *>(formula_of(c));
    if (!record) {
      ZQ_Ref<KOT_Coded_Value_Record> made((new KOT_Coded_Value_Record)->KOF_init());
      set_formula(c, made.get());
      record = dynamic_cast<KOT_Coded_Value_Record *>(formula_of(c));
      if (!record) continue;
    }
    record->set_KOT_row_count(15);
    hke_table_set_record_texts(record, columns[c].formula, columns[c].prefix, "");
  }
}

extern "C" void HKE_table_editor_class_setup(int32_t mode) {
  if (mode != 1 || hke_table_class_ready.exchange(true)) return;
  HKE_Table_Editor::get_KOT_class_editor_information();
}
