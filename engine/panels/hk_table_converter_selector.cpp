/*
 * Runs the panels that turn delimited text into table data and table data into text. The base
 * panel holds the settings, keeps its controls in step with them and holds references to the text,
 * pasteboard or file in use; an importer and an exporter supply the conversion. A caller sets the
 * table interface, then starts from a string, pasteboard or file, and all three meet in the string
 * method, which normally presents the panel. Convert reads the controls, marks the conversion as
 * running, closes the panel and finishes through the table's text helper. Any other close drops
 * the interface and the sources.
 */
#include "engine/panels/hk_table_converter_selector.h"

#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/panels/hk_engine_selector_panels.h"
#include "engine/panels/hk_print_export_panel.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/panels/hkf_selector_inspector_background.h"
#include "engine/tables/hk_data_table.h"
#include "engine/tables/hk_table_data.h"
#include "engine/tables/hk_table_data_text.h"
#include "engine/tables/hk_table_event_qualifier.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_color.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_component_registry.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_view_master.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Serves as the mark for no column maximum, as the column index that asks for a default type, and
// as a flag word with every command allowed.
constexpr uint32_t k_converter_all_ones = 0xFFFFFFFFu;
// The record delimiter codes of the text coder.
constexpr uint32_t k_converter_newline = 1001;
constexpr uint32_t k_converter_blank_line = 1002;
// The remote facility's answer kind and export types of a string export.

const char *const k_converter_instructions[2][3] = {
    {"Data to convert increments fastest in the horizontal direction",
     "of the table (a single row). This is more consistent with", "the way a spreadsheet converts data."},
    {"Data to convert increments fastest in the vertical direction",
     "of the table (a single column). This is more consistent with", "a single column representing a sequence."},
};

// Only reports to the shared console. The caller still has to return by itself.
void converter_report(const char *selector, const ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(KOF_selector_from_name(selector),
                                                                                     object, KOF_note(note));
}

// Used by the base versions of steps that a subclass has to supply.
void converter_overload(const char *selector, const ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(KOF_selector_from_name(selector),
                                                                                object, KOF_note(note));
}

KOF_Widestring *converter_widestring(const std::string &text) { return HK_new_widestring(text); }

// Shows the text in a label outlet: a toolkit control or label takes it as
// its value.
void converter_label_show(ZQ_Root *label, const std::string &text) {
  // A label may be missing from the loaded template; its text is then simply not shown.
  if (!label) return;
  ZQ_Ref<KOF_Widestring> wide(converter_widestring(text));
  HK_outlet_show_text(label, wide.get());
}

// Borrows the string's characters, so the view is good only while the string lives unchanged. It
// ends at the first NUL: the five characters "a,b\0c" give "a,b". A null string gives an empty
// view.
std::string_view converter_view(KOF_String *text) {
  if (!text || !text->characters) return {};
  std::string_view s(text->characters, text->length);
  const size_t nul = s.find('\0');
  return nul == std::string_view::npos ? s : s.substr(0, nul);
}

// A delimiter code's one splitting character; 0 when it is none.
char converter_delimiter_character(uint32_t code) {
  switch (code) {
    case 2: return ' ';
    case 3: return ',';
    case 4: return '\t';
    case k_converter_newline: return '\n';
    // Covers the code for no delimiter and also the blank line, which is two characters and cannot
    // be given as one.
    default: return 0;
  }
}

}  // namespace

// ---- The shared panel ----

HK_Table_Converter_Selector *HK_Table_Converter_Selector::KOT_init_with_selector_manager_variant(
    KOT_Selector_Manager *manager, uint32_t code) {
  if (!KOT_Selector_Panel::KOT_init_with_selector_manager_variant(manager, code)) return nullptr;
  // The custom preset leaves settings alone when it is applied, so these starting values are what
  // the first panel shows. They match the delimiters and layout of the Single Column preset.
  preset_type = HK_TABLE_PRESET_CUSTOM;
  contiguous_delimiter = k_converter_newline;
  noncontiguous_delimiter = k_converter_blank_line;
  is_single_column = 1;
  return this;
}

// The text, pasteboard and file are retained and must be released here. The table interface is a
// plain pointer and is not.
HK_Table_Converter_Selector::~HK_Table_Converter_Selector() { release_sources(); }

void HK_Table_Converter_Selector::KOT_register_outlets() {
  KOT_Selector_Panel::KOT_register_outlets();
  auto *r = dynamic_cast<KOT_Component_Registry *>(component_registry);
  // Each name ties a component of the template to a field, and the last argument names the action
  // it sends. A name that differs from the template's would leave its field unset.
  HK_register_panel_outlet(r, "background_graphic", &background_graphic, nullptr);
  HK_register_panel_outlet(r, "information_label", &information_label, nullptr);
  HK_register_panel_outlet(r, "contiguous_instructions_1_label", &instruction_label_1, nullptr);
  HK_register_panel_outlet(r, "contiguous_instructions_2_label", &instruction_label_2, nullptr);
  HK_register_panel_outlet(r, "contiguous_instructions_3_label", &instruction_label_3, nullptr);
  HK_register_panel_outlet(r, "preset_type_pub", &preset_popup, "HK_preset_changed:");
  HK_register_panel_outlet(r, "contiguous_delimiter_type_pub", &contiguous_delimiter_popup,
                           "HK_contiguous_delimiter_changed:");
  HK_register_panel_outlet(r, "noncontiguous_delimiter_type_pub", &noncontiguous_delimiter_popup,
                           "HK_noncontiguous_delimiter_changed:");
  HK_register_panel_outlet(r, "is_single_column_contiguous_button", &single_column_button, "HK_single_column_changed:");
  HK_register_panel_outlet(r, "does_delete_button", &delete_button, "HK_delete_changed:");
  // These controls send no action while the panel is open. Their values are read when Convert is
  // pressed.
  HK_register_panel_outlet(r, "element_type_pub", &element_type_popup, nullptr);
  HK_register_panel_outlet(r, "is_first_sequence_header_button", &header_button, nullptr);
  HK_register_panel_outlet(r, "is_interleaved_button", &interleaved_button, nullptr);
  HK_register_panel_outlet(r, "cancel_button", &cancel_button, "HK_cancel:");
  HK_register_panel_outlet(r, "convert_button", &convert_button, "HK_convert:");
  HK_register_panel_outlet(r, "number_of_rows_text_field", &rows_field, "HK_row_count_changed:");
  HK_register_panel_outlet(r, "number_of_columns_text_field", &columns_field, "HK_column_count_changed:");
}

uint8_t HK_Table_Converter_Selector::KOT_load_interface(KOF_String *template_name) {
  ZQ_Root *background = nullptr;
  const uint8_t loaded = HK_load_panel_template(this, template_name, "Table selector editor tabloid not found.",
                                                KOT_PANEL_BACKGROUND_FRAMED, &background);
  // Remembered so that presenting the panel again does not load the template twice. After a failed
  // load the next presentation tries again.
  interface_loaded = loaded;
  return loaded;
}

void HK_Table_Converter_Selector::KOT_configure_controls() {
  // The order is fixed by the preset constants, because HK_preset_changed takes the chosen index
  // as the preset itself.
  static const HK_Popup_Entry presets[] = {
      {"Custom", 1, 0}, {"Tab Separated", 1, 0}, {"Comma Separated", 1, 0}, {"Single Column", 1, 0}};
  // The order must agree with the item and code functions further down. Item 2 is Tab and maps to
  // code 4, while item 3 is Comma and maps to code 3.
  static const HK_Popup_Entry values[] = {
      {"None", 1, 0}, {"Blank", 1, 0}, {"Tab", 1, 0}, {"Comma", 1, 0}, {"New Line", 1, 0}};
  static const HK_Popup_Entry records[] = {{"None", 1, 0}, {"New Line", 1, 0}, {"Blank Line", 1, 0}};
  // Item positions are translated by HK_element_type_for_item, so a new entry needs a change there
  // and in its inverse.
  static const HK_Popup_Entry types[] = {
      {"Automatic", 1, 0}, {"Number", 1, 0}, {"Point", 1, 0}, {"3-D Point", 1, 0}, {"Color", 1, 0}};
  HK_outlet_fill_popup(preset_popup, presets, 4);
  HK_outlet_fill_popup(contiguous_delimiter_popup, values, 5);
  HK_outlet_fill_popup(noncontiguous_delimiter_popup, records, 3);
  HK_outlet_fill_popup(element_type_popup, types, 5);
  KOT_Selector_Panel::KOT_configure_controls();
}

// Runs the shared set-up, then refills the record delimiter list without None, since exported
// records always need a separator to choose. That moves each entry up by one, which is why the
// exporter has its own pair of item functions.
void HKD_Table_Exporter::KOT_configure_controls() {
  HK_Table_Converter_Selector::KOT_configure_controls();
  static const HK_Popup_Entry records[] = {{"New Line", 1, 0}, {"Blank Line", 1, 0}};
  HK_outlet_fill_popup(noncontiguous_delimiter_popup, records, 2);
}

// A null name makes HK_present_converter skip loading, so a class without a template still works
// with its settings alone.
const char *HK_Table_Converter_Selector::HK_template_name() { return nullptr; }

// Loads the template if needed, pushes the settings into the controls and shows the panel beside
// the table. When a lookup on the way fails it returns without a panel, and the settings stay as
// they are.
void HK_Table_Converter_Selector::HK_present_converter() {
  if (!table_interface) {
    converter_report("HK_present_converter", this, "The table interface must be set before using the table converter");
    return;
  }
  if (!interface_loaded && HK_template_name()) {
    ZQ_Ref<KOF_String> name(KOF_new_string(HK_template_name()));
    KOT_load_interface(name.get());
  }
  // Cleared so that a panel closed without Convert is treated as cancelled and lets go of its
  // sources.
  is_converting = 0;
  // Has to follow the loading, which is what provides the controls that are filled here.
  HK_apply_preset();
  HK_update_information();
  HKF_Selector_Inspector_Background *owner = HK_panel_background(this);
  HK_Data_Table *table = table_interface->get_HK_table_graphic();
  if (!owner || !table) return;
  KOT_Graphic_Master *holder = table->get_KOT_owner_graphic();
  auto *widget = dynamic_cast<KOT_View_Master *>(holder ? holder->get_KOT_widget() : table->get_KOT_widget());
  KOT_Page_Layer *page = widget ? widget->get_KOT_page_layer() : nullptr;
  if (!page) return;
  if (KOT_View_Master *own = HK_panel_view_master(panel_view))
    if (KOT_Page_Layer *panel_page = own->get_KOT_page_layer()) panel_page->KOT_update_interface_theme();
  owner->KOT_adopt_controls_context_for(page->get_KOT_document(), controls_context);
  // Other selectors on the page are dismissed before this one is presented.
  page->KOT_dismiss_selectors();
  // Only a result of 1 counts as presented. Otherwise the panel does not become the page's input
  // selector.
  if (owner->KOT_present_at_in_view_mode(table, page->get_KOT_host_view(), 1) != 1) return;
  subject = widget;
  page->set_KOT_input_selector(this);
}

// The base class has no conversion of its own. A subclass that leaves out one of these methods
// gets a console report and a result of 0.
uint8_t HK_Table_Converter_Selector::HK_convert_string(KOF_String *) {
  converter_overload("HK_convert_string:", this, "Need to define the convert operation.");
  return 0;
}
uint8_t HK_Table_Converter_Selector::HK_convert_pasteboard(ZQ_Root *) {
  converter_overload("HK_convert_pasteboard:", this, "Need to define the convert operation.");
  return 0;
}
uint8_t HK_Table_Converter_Selector::HK_convert_file(KOF_File *) {
  converter_overload("HK_convert_file:", this, "Need to define the convert operation.");
  return 0;
}
void HK_Table_Converter_Selector::HK_update_information() {
  converter_overload("HK_update_information", this, "Need to update information.");
}
void HK_Table_Converter_Selector::HK_finish_conversion() {
  converter_overload("HK_finish_conversion", this, "Need to define the convert operation.");
}

// Goes straight to the conversion with the settings as they stand. The importer and the exporter
// replace it to read their controls first.
void HK_Table_Converter_Selector::HK_convert(ZQ_Root *) {
  // Converting before the panel closes: a close notice then keeps the text.
  is_converting = 1;
  dismiss_panel();
  HK_finish_conversion();
}

// Lets go of the interface and sources before the panel closes, so nothing is left to convert
// whichever way the panel is dismissed.
void HK_Table_Converter_Selector::HK_cancel(ZQ_Root *) {
  table_interface = nullptr;
  target = HK_TABLE_TARGET_NONE;
  release_sources();
  is_converting = 0;
  dismiss_panel();
}

// ---- Control actions ----

void HK_Table_Converter_Selector::HK_preset_changed(ZQ_Root *sender) {
  // Without a sender the panel's own control is read, so the action can also be called from code.
  // The other control actions follow the same rule.
  const uint32_t item = HK_outlet_selected_index(sender ? sender : preset_popup);
  // An index past the last preset, such as one that stands for no choice, falls back to custom.
  preset_type = item <= HK_TABLE_PRESET_SINGLE_COLUMN ? item : HK_TABLE_PRESET_CUSTOM;
  HK_apply_preset();
}

// Just stores the code. The record delimiter below has more to do, because it decides whether the
// count fields can be used.
void HK_Table_Converter_Selector::HK_contiguous_delimiter_changed(ZQ_Root *sender) {
  contiguous_delimiter = HK_contiguous_delimiter_for_item(HK_outlet_selected_index(sender ? sender : contiguous_delimiter_popup));
}

void HK_Table_Converter_Selector::HK_noncontiguous_delimiter_changed(ZQ_Root *sender) {
  noncontiguous_delimiter =
      HK_noncontiguous_delimiter_for_item(HK_outlet_selected_index(sender ? sender : noncontiguous_delimiter_popup));
  // Without a record delimiter the counts say how the values are laid out.
  const uint8_t counts = noncontiguous_delimiter == 0 && preset_type == HK_TABLE_PRESET_CUSTOM;
  // The same condition as in HK_configure_count_fields. The two must agree, or the fields would
  // change state at the next refresh.
  HK_outlet_set_enabled(rows_field, counts);
  HK_outlet_set_enabled(columns_field, counts);
}

void HK_Table_Converter_Selector::HK_single_column_changed(ZQ_Root *sender) {
  is_single_column = HK_outlet_state(sender ? sender : single_column_button);
  // The three instruction lines describe the chosen direction, so they are replaced together with
  // it.
  HK_update_instructions();
}

void HK_Table_Converter_Selector::HK_delete_changed(ZQ_Root *sender) {
  does_delete = HK_outlet_state(sender ? sender : delete_button);
  // A table whose flags do not allow deletion undoes the click: the setting goes back to 0 and so
  // does the button.
  if (!(table_edit_command_flags() & HK_TABLE_EDIT_COMMAND_DELETE_BIT)) {
    does_delete = 0;
    HK_outlet_set_state(delete_button, 0);
  }
}

// Accepts plain decimal digits with blanks around them and writes the value only on success. "
// 42\n" gives 42, while "-1", "4.5" and an empty field are refused.
bool HK_Table_Converter_Selector::field_whole_number(ZQ_Root *field, uint32_t *value) {
  KOF_Widestring *text = HK_outlet_text(field);
  std::string s = text ? HK_widestring_utf8(text) : std::string();
  // Leading blanks are spaces and tabs, while a trailing newline is dropped as well. For a lone
  // newline first is 0 and last is npos, so the length wraps to 0 and the empty result is refused
  // below.
  const size_t first = s.find_first_not_of(" \t");
  const size_t last = s.find_last_not_of(" \t\n");
  if (first == std::string::npos) return false;
  s = s.substr(first, last - first + 1);
  // Ten digits are enough for the largest 32-bit value, and they keep the 64-bit sum far from
  // overflowing. Leading zeros count towards the ten.
  if (s.empty() || s.size() > 10) return false;
  uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + uint64_t(c - '0');
  }
  // Ten digits can still be too large: 4294967295 passes and 4294967296 is refused.
  if (v > 0xFFFFFFFFull) return false;
  *value = static_cast<uint32_t>(v);
  return true;
}

// Zero is accepted as a number of rows, unlike for columns.
void HK_Table_Converter_Selector::HK_row_count_changed(ZQ_Root *sender) {
  ZQ_Root *field = sender ? sender : rows_field;
  uint32_t value = 0;
  if (!field_whole_number(field, &value)) {
    HK_panel_report_message(this, "The number of rows must be a valid whole decimal number.\n", field);
    // Writes the stored count back, so the field does not go on showing a number that was refused.
    HK_configure_count_fields();
    return;
  }
  row_count = value;
}

void HK_Table_Converter_Selector::HK_column_count_changed(ZQ_Root *sender) {
  ZQ_Root *field = sender ? sender : columns_field;
  uint32_t value = 0;
  if (!field_whole_number(field, &value)) {
    HK_panel_report_message(this, "The number of columns must be a valid whole decimal number greater than 0.\n", field);
    HK_configure_count_fields();
    return;
  }
  // Zero parses as a number, so it needs its own test and message.
  if (value == 0) {
    HK_panel_report_message(this, "The number of columns must be greater than 0.\n", field);
    HK_configure_count_fields();
    return;
  }
  column_count = value;
}

// ---- Refreshing ----

void HK_Table_Converter_Selector::HK_apply_preset() {
  // A named preset sets both delimiters and the direction; custom changes none of them, so the
  // values of the preset chosen before stay as a starting point for editing.
  HK_outlet_select_index(preset_popup, preset_type);
  switch (preset_type) {
    // One record is one line and becomes a row: "a\tb\nc\td" holds two rows of two values.
    case HK_TABLE_PRESET_TAB_SEPARATED:
      contiguous_delimiter = 4;
      noncontiguous_delimiter = k_converter_newline;
      is_single_column = 0;
      break;
    case HK_TABLE_PRESET_COMMA_SEPARATED:
      contiguous_delimiter = 3;
      noncontiguous_delimiter = k_converter_newline;
      is_single_column = 0;
      break;
    // Values stand on their own lines and a blank line ends a column: "1\n2\n\n3\n4" holds two
    // columns of two values.
    case HK_TABLE_PRESET_SINGLE_COLUMN:
      contiguous_delimiter = k_converter_newline;
      noncontiguous_delimiter = k_converter_blank_line;
      is_single_column = 1;
      break;
    default: break;
  }
  // The named presets also go back to the automatic element type. The header choice is not part of
  // a preset and is kept.
  if (preset_type >= HK_TABLE_PRESET_TAB_SEPARATED && preset_type <= HK_TABLE_PRESET_SINGLE_COLUMN) {
    element_type = 0;
    is_interleaved = 0;
  }
  // The refresh comes after all settings are final, because each of these methods reads them to
  // set its control's value and state.
  HK_configure_single_column_button();
  HK_configure_delete_button();
  HK_configure_contiguous_delimiter_popup();
  HK_configure_noncontiguous_delimiter_popup();
  HK_configure_header_button();
  HK_configure_interleaved_button();
  HK_update_instructions();
  HK_configure_element_type_popup();
  HK_configure_count_fields();
}

void HK_Table_Converter_Selector::HK_configure_single_column_button() {
  HK_outlet_set_state(single_column_button, is_single_column);
  // Only the custom preset leaves this choice to the user; the named ones dictate it. The
  // delimiter and element type lists follow the same rule.
  HK_outlet_set_enabled(single_column_button, preset_type == HK_TABLE_PRESET_CUSTOM);
}

void HK_Table_Converter_Selector::HK_configure_delete_button() {
  const uint8_t allowed = (table_edit_command_flags() & HK_TABLE_EDIT_COMMAND_DELETE_BIT) ? 1 : 0;
  // Overrides a deletion asked for by the caller, such as the one passed on by the context menu's
  // export command.
  if (!allowed) does_delete = 0;
  HK_outlet_set_state(delete_button, does_delete);
  HK_outlet_set_enabled(delete_button, allowed);
}

void HK_Table_Converter_Selector::HK_configure_contiguous_delimiter_popup() {
  HK_outlet_select_index(contiguous_delimiter_popup, HK_item_for_contiguous_delimiter(contiguous_delimiter));
  HK_outlet_set_enabled(contiguous_delimiter_popup, preset_type == HK_TABLE_PRESET_CUSTOM);
}

void HK_Table_Converter_Selector::HK_configure_noncontiguous_delimiter_popup() {
  HK_outlet_select_index(noncontiguous_delimiter_popup, HK_item_for_noncontiguous_delimiter(noncontiguous_delimiter));
  HK_outlet_set_enabled(noncontiguous_delimiter_popup, preset_type == HK_TABLE_PRESET_CUSTOM);
}

// Only the state is set. The button is not switched with the preset, since no preset decides about
// the header.
void HK_Table_Converter_Selector::HK_configure_header_button() { HK_outlet_set_state(header_button, first_row_is_header); }

void HK_Table_Converter_Selector::HK_configure_interleaved_button() {
  HK_outlet_set_state(interleaved_button, is_interleaved);
  // The button only displays the value and is disabled under every preset.
  HK_outlet_set_enabled(interleaved_button, 0);
}

void HK_Table_Converter_Selector::HK_update_instructions() {
  // The first set describes data running along the rows, the second data running down the columns.
  const char *const *texts = k_converter_instructions[is_single_column ? 1 : 0];
  ZQ_Root *labels[3] = {instruction_label_1, instruction_label_2, instruction_label_3};
  for (int i = 0; i < 3; ++i) {
    // The texts are kept in the panel too, so they are right even when a label is missing.
    instruction_texts[i] = texts[i];
    converter_label_show(labels[i], instruction_texts[i]);
  }
}

void HK_Table_Converter_Selector::HK_configure_element_type_popup() {
  HK_outlet_select_index(element_type_popup, HK_item_for_element_type(element_type));
  HK_outlet_set_enabled(element_type_popup, preset_type == HK_TABLE_PRESET_CUSTOM);
}

// Shows the stored counts, which also serves to undo a refused entry. The fields can be edited
// only when no record delimiter says where a row or column ends.
void HK_Table_Converter_Selector::HK_configure_count_fields() {
  ZQ_Ref<KOF_Widestring> rows(converter_widestring(std::to_string(row_count)));
  ZQ_Ref<KOF_Widestring> columns(converter_widestring(std::to_string(column_count)));
  HK_outlet_show_text(rows_field, rows.get());
  HK_outlet_show_text(columns_field, columns.get());
  const uint8_t enabled = preset_type == HK_TABLE_PRESET_CUSTOM && noncontiguous_delimiter == 0;
  HK_outlet_set_enabled(rows_field, enabled);
  HK_outlet_set_enabled(columns_field, enabled);
}

// Keeps the message and its kind even when there is no label, so a result reported after the panel
// has closed is still recorded. Null clears the text.
void HK_Table_Converter_Selector::show_text(const char *text, uint8_t is_error) {
  information_text = text ? text : "";
  information_is_error = is_error;
  converter_label_show(information_label, information_text);
  // Only a text field takes the colour, red for an error and black otherwise. It is set on every
  // call, so the red of an earlier error does not stay.
  if (auto *field = dynamic_cast<KOI_Text_Field *>(information_label))
    field->KOI_update_to_text_color(is_error ? KOI_Color::KOI_red_color() : KOI_Color::KOI_black_color());
}

void HK_Table_Converter_Selector::HK_show_information(KOF_Widestring *text) {
  // The temporary string lives until the call ends, and show_text copies it, so the pointer is not
  // used after it has gone.
  show_text(text ? HK_widestring_utf8(text).c_str() : "", 0);
}

void HK_Table_Converter_Selector::HK_show_error(KOF_Widestring *text) {
  show_text(text ? HK_widestring_utf8(text).c_str() : "", 1);
}

// ---- Selector panel protocol ----

uint8_t HK_Table_Converter_Selector::KOT_commit_editing() { return HK_finish_value_panel(this); }

void HK_Table_Converter_Selector::KOT_close_panel() { HK_close_value_panel(this); }

// Nothing is cleaned up at this point; that waits until the panel has closed.
void HK_Table_Converter_Selector::KOT_selector_will_close(ZQ_Root *) {}

// A close outside a conversion counts as a cancel. During a conversion the interface, target and
// text must survive, because HK_finish_conversion runs after the close and clears them itself.
void HK_Table_Converter_Selector::KOT_selector_did_close(ZQ_Root *) {
  if (is_converting) return;
  table_interface = nullptr;
  target = HK_TABLE_TARGET_NONE;
  release_sources();
}

// ---- Items and codes ----

uint32_t HK_Table_Converter_Selector::HK_contiguous_delimiter_for_item(uint32_t item) {
  // Items follow the list shown to the user, which has Tab before Comma, while the codes have them
  // the other way round. An unknown item counts as None.
  switch (item) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 4;
    case 3: return 3;
    case 4: return k_converter_newline;
    default: return 1;
  }
}

uint32_t HK_Table_Converter_Selector::HK_item_for_contiguous_delimiter(uint32_t code) {
  // The inverse of the function above: code 4 gives item 2, which gives code 4 again. Any code
  // without an entry shows None.
  switch (code) {
    case 2: return 1;
    case 3: return 3;
    case 4: return 2;
    case k_converter_newline: return 4;
    default: return 0;
  }
}

uint32_t HK_Table_Converter_Selector::HK_noncontiguous_delimiter_for_item(uint32_t item) {
  // None and any unknown item give 0, the value that the importer takes to mean that the counts
  // lay out the data.
  return item == 1 ? k_converter_newline : item == 2 ? k_converter_blank_line : 0;
}

uint32_t HK_Table_Converter_Selector::HK_item_for_noncontiguous_delimiter(uint32_t code) {
  return code == k_converter_blank_line ? 2 : code == k_converter_newline ? 1 : 0;
}

uint32_t HK_Table_Converter_Selector::HK_element_type_for_item(uint32_t item) {
  // Indexed by the position in the element type list: item 2, Point, gives 5. A position past the
  // end gives 0, the automatic type.
  static const uint32_t types[] = {0, 2, 5, 6, 8};
  return item < 5 ? types[item] : 0;
}

uint32_t HK_Table_Converter_Selector::HK_item_for_element_type(uint32_t type) {
  // Must stay the inverse of the table above. A type that has no entry is shown as Automatic.
  switch (type) {
    case 2: return 1;
    case 5: return 2;
    case 6: return 3;
    case 8: return 4;
    default: return 0;
  }
}

// ---- Shared helpers ----

HK_Table_Data_Source *HK_Table_Converter_Selector::checked_table(const char *selector) {
  // The selector is the calling method's name, so the report points at the step that was started
  // too early. Callers give up on null without a report of their own.
  if (!table_interface) {
    converter_report(selector, this, "The table interface must be set before using the table converter");
    return nullptr;
  }
  HK_Table_Data_Source *table = table_interface->get_HK_table_data();
  if (!table) converter_report(selector, this, "The table data must be set before using the table converter");
  return table;
}

HK_Table_Data_Text *HK_Table_Converter_Selector::checked_helper(const char *selector) {
  // A missing interface and a missing helper end in the same report. The importer and exporter
  // call this only after checked_table has passed.
  HK_Table_Data_Text *helper = table_interface ? table_interface->get_HK_table_helper() : nullptr;
  if (!helper) converter_report(selector, this, "The table helper must be set before using the table converter");
  return helper;
}

void HK_Table_Converter_Selector::keep_string(KOF_String *text) {
  // Passing the string already held must not raise its count again. Otherwise the new one is
  // retained before the old one is released, so the field never holds a string without a
  // reference. The pasteboard and file are kept by the same rule.
  if (text == convert_string) return;
  if (text) text->KOF_retain();
  ZQ_RELEASE(convert_string);
  convert_string = text;
}

void HK_Table_Converter_Selector::keep_pasteboard(ZQ_Root *copy_service) {
  if (copy_service == pasteboard) return;
  if (copy_service) copy_service->KOF_retain();
  ZQ_RELEASE(pasteboard);
  pasteboard = copy_service;
}

void HK_Table_Converter_Selector::keep_file(KOF_File *source) {
  if (source == file) return;
  if (source) source->KOF_retain();
  ZQ_RELEASE(file);
  file = source;
}

// Every way out of a conversion comes through here. The importer words its information line by
// which source is set, so one left over would mislabel the next conversion.
void HK_Table_Converter_Selector::release_sources() {
  ZQ_RELEASE(convert_string);
  ZQ_RELEASE(pasteboard);
  ZQ_RELEASE(file);
}

// Closing can lead to KOT_selector_did_close, so callers first either mark the conversion as
// running or clear what they no longer need.
void HK_Table_Converter_Selector::dismiss_panel() {
  // The manager closes a presented panel (and counts it); any other is
  // closed here.
  if (selector_manager && KOT_is_presented()) selector_manager->KOT_dismiss_selector(this);
  else HK_close_value_panel(this);
}

ZQ_Root *HK_Table_Converter_Selector::remote_facility() {
  HK_Data_Table *table = table_interface ? table_interface->get_HK_table_graphic() : nullptr;
  KOT_Graphic_Master *holder = table ? table->get_KOT_owner_graphic() : nullptr;
  // Prefers the owner graphic's widget, then the table's own, and gives null when there is no
  // table.
  auto *widget = dynamic_cast<KOT_View_Master *>(holder ? holder->get_KOT_widget() : table ? table->get_KOT_widget() : nullptr);
  KOT_Page_Layer *page = widget ? widget->get_KOT_page_layer() : nullptr;
  auto *document = dynamic_cast<KOT_Controls_Holder *>(page ? page->get_KOT_document() : nullptr);
  KOT_User_Facility *facility = document ? document->get_KOT_user_facility() : nullptr;
  // A local facility gives null as well, so callers can take any result to mean a remote one.
  return facility && facility->get_KOF_kind() == KOT_FACILITY_REMOTE ? facility : nullptr;
}

uint32_t HK_Table_Converter_Selector::table_edit_command_flags() {
  auto *q = dynamic_cast<HK_Table_Event_Qualifier *>(table_interface ? table_interface->get_HK_control_behavior() : nullptr);
  // Without an event qualifier there is nothing to restrict the commands, so all flags read as set
  // and deletion is allowed.
  return q ? q->get_HK_edit_command_flags() : k_converter_all_ones;
}

// ---- The importer ----

const char *HK_Table_Importer::HK_template_name() { return "HKD_Table_Importer"; }

void HK_Table_Importer::HK_present_converter() { HK_Table_Converter_Selector::HK_present_converter(); }

// Works out how many columns a text would create without reading it into the table, so that an
// import past the limit can be refused first. For "a,b\nc,d,e" with comma and newline the records
// hold 2 and 3 fields: read as rows this gives 3 columns, read as columns it gives 2.
uint64_t HK_Table_Importer::HK_columns_created_by(KOF_String *text) {
  const std::string_view s = converter_view(text);
  if (s.empty()) return 0;
  // Without records to count, the number of columns is the one entered in the panel.
  if (noncontiguous_delimiter == 0) return column_count;
  // Records cut at the record delimiter.
  const std::string_view cut = noncontiguous_delimiter == k_converter_blank_line ? "\n\n" : "\n";
  uint64_t records = 0, widest = 0;
  size_t start = 0;
  const char split = converter_delimiter_character(contiguous_delimiter);
  // A delimiter at the very end adds no record: "a\n" counts as one. Empty records in the middle
  // do count, so "a\n\nb" cut at single newlines gives three.
  while (start < s.size()) {
    size_t end = s.find(cut, start);
    if (end == std::string_view::npos) end = s.size();
    ++records;
    if (split && split != '\n') {
      // Fields are one more than the delimiters between them, so a record without any still has
      // one.
      const uint64_t fields = 1 + uint64_t(std::count(s.begin() + start, s.begin() + end, split));
      widest = std::max(widest, fields);
    } else {
      widest = std::max<uint64_t>(widest, 1);
    }
    start = end + cut.size();
  }
  // When records are columns their number is the answer, less one if the first is a header: three
  // records with a header create two columns.
  if (is_single_column) return records > 0 && first_row_is_header ? records - 1 : records;
  return widest;
}

// Has three outcomes. An empty text ends with a message, a table limited to one typed column is
// filled at once, and any other table gets the panel. Only the second returns 1, so 0 does not
// mean that the import is over.
uint8_t HK_Table_Importer::HK_convert_string(KOF_String *text) {
  HK_Table_Data_Source *table = checked_table("HK_convert_string:");
  if (!table) return 0;
  // An empty or missing text changes nothing (the table keeps its data).
  if (converter_view(text).empty()) {
    show_text("The convert string is empty.", 0);
    release_sources();
    table_interface = nullptr;
    return 0;
  }
  HK_Table_Data_Text *helper = checked_helper("HK_convert_string:");
  if (!helper) return 0;
  const uint64_t maximum = table->get_HK_maximum_table_length();
  // The packed length allows one column at most and that column already has a type, so there is
  // nothing for the panel to ask.
  if (HK_table_index_column(maximum) == 1 && table->HK_column_type_at_index(0) != 0) {
    // Changes to the data go between a matching start and end of edit access.
    table->HK_start_access(HK_TABLE_ACCESS_EDIT);
    helper->HK_decode_column_from_at_index_rows(text, 0, ~uint64_t{0});
    table->HK_end_access(HK_TABLE_ACCESS_EDIT);
    release_sources();
    table_interface = nullptr;
    return 1;
  }
  // The text must outlive this call, because the panel converts it later. The pasteboard and file
  // methods drop their own reference as soon as they return.
  keep_string(text);
  const uint32_t columns = HK_table_index_column(maximum);
  // A table without a column maximum proposes 0, which the user has to replace before converting
  // by counts. A maximum of 3 proposes 3.
  column_count = columns == k_converter_all_ones ? 0 : columns;
  row_count = 0;
  HK_present_converter();
  return 0;
}

uint8_t HK_Table_Importer::HK_convert_pasteboard(ZQ_Root *copy_service) {
  auto *service = dynamic_cast<KOT_Copy_Service *>(copy_service);
  if (!service) return 0;
  // Kept besides the text so that the panel can say where the text came from.
  keep_pasteboard(service);
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_with_capacity(256));
  service->KOT_read_data_of_type(text.get(), service->get_KOT_string_type());
  return HK_convert_string(text.get());
}

// A missing file gives 0 and leaves the panel's state untouched.
uint8_t HK_Table_Importer::HK_convert_file(KOF_File *source) {
  if (!source) return 0;
  keep_file(source);
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_with_capacity(256));
  source->KOF_refresh_attributes();
  source->KOF_read_contents_into_string(text.get());
  return HK_convert_string(text.get());
}

void HK_Table_Importer::HK_update_information() {
  const std::string_view s = converter_view(convert_string);
  if (s.empty()) {
    show_text("The convert string is empty.", 0);
    return;
  }
  // The pasteboard is tested first, then the file; with neither set the text was handed in
  // directly.
  std::string line = pasteboard ? "Converting from the pasteboard with "
                     : file      ? "Converting from a file with "
                                 : "Converting from a string with ";
  // Counts stored char values up to the first NUL, so a character stored in several of them is
  // counted several times.
  line += std::to_string(s.size());
  line += " characters.";
  show_text(line.c_str(), 0);
}

void HK_Table_Importer::HK_convert(ZQ_Root *) {
  // Each control is read only if the template has it; without it the stored setting is used.
  if (header_button) first_row_is_header = HK_outlet_state(header_button);
  if (interleaved_button) is_interleaved = HK_outlet_state(interleaved_button);
  if (contiguous_delimiter_popup)
    contiguous_delimiter = HK_contiguous_delimiter_for_item(HK_outlet_selected_index(contiguous_delimiter_popup));
  if (noncontiguous_delimiter_popup)
    noncontiguous_delimiter = HK_noncontiguous_delimiter_for_item(HK_outlet_selected_index(noncontiguous_delimiter_popup));
  if (single_column_button) is_single_column = HK_outlet_state(single_column_button);
  if (rows_field) {
    uint32_t rows = 0;
    // An unreadable row count becomes 0 instead of stopping the import. Only the column count is
    // required.
    row_count = field_whole_number(rows_field, &rows) ? rows : 0;
  }
  bool columns_are_number = true;
  if (columns_field) {
    uint32_t columns = 0;
    // A bad number is remembered but not reported yet, because it matters only when there is no
    // record delimiter.
    columns_are_number = field_whole_number(columns_field, &columns);
    if (columns_are_number) column_count = columns;
  }
  // These checks come before the conversion is marked as running and the panel is dismissed. A
  // refused entry therefore leaves the panel open, with the message in red, for another try.
  if (noncontiguous_delimiter == 0) {
    if (!columns_are_number) {
      KOF_console_printf("Number of columns must be a number.\n");
      show_text("Number of columns must be a number.", 1);
      return;
    }
    if (column_count == 0) {
      KOF_console_printf("Number of columns must not be zero.\n");
      show_text("Number of columns must not be zero.", 1);
      return;
    }
  }
  if (element_type_popup) element_type = HK_element_type_for_item(HK_outlet_selected_index(element_type_popup));
  // Converting before the panel closes: a close notice then keeps the text.
  is_converting = 1;
  dismiss_panel();
  HK_finish_conversion();
}

// Reads the kept text into the table under the panel's settings, then refreshes the table and
// tells its helpers. Every way out releases the sources and clears the interface and the running
// mark.
void HK_Table_Importer::HK_finish_conversion() {
  // Withdraws the reply that the context menu registers for a remote file import. This comes
  // before any early return, so a failed import does not leave it in place.
  if (auto *facility = dynamic_cast<KOT_User_Facility *>(remote_facility())) {
    facility->set_KOT_reply_target(nullptr);
    facility->set_KOT_reply_action(nullptr);
    facility->set_KOT_reply_text(nullptr);
  }
  HK_Table_Controller_Interface *view = table_interface;
  // Outside a conversion both pointers stay null, so the single test below catches that case too.
  HK_Table_Data_Text *helper = view && is_converting ? view->get_HK_table_helper() : nullptr;
  HK_Table_Data_Source *table = view && is_converting ? view->get_HK_table_data() : nullptr;
  // Without a text to read (a refused or never given one) the table keeps
  // its data.
  const bool has_text = !converter_view(convert_string).empty();
  if (is_converting && helper && table && !has_text) show_text("The convert string is empty.", 0);
  if (!is_converting || !helper || !table || !has_text) {
    release_sources();
    table_interface = nullptr;
    is_converting = 0;
    return;
  }
  bool read = false;
  const uint64_t created = HK_columns_created_by(convert_string);
  const uint32_t limit = HK_Table_Data_Text::get_HK_import_column_limit();
  // The limit itself is still allowed; only a larger count is refused.
  if (created > limit) {
    // Past the import cap nothing is read and the table keeps its data.
    KOF_console_printf("Table import refused: %llu columns are past the import column limit of %u columns.\n",
                       static_cast<unsigned long long>(created), limit);
    show_text("The text holds more columns than one import may create.", 1);
  } else {
    // The helper belongs to the table, so its delimiters are only borrowed. They are put back
    // after the decoding, and a return added in between would leave the table with the panel's
    // delimiters.
    const uint32_t saved_contiguous = helper->get_HK_contiguous_delimiter();
    const uint32_t saved_noncontiguous = helper->get_HK_noncontiguous_delimiter();
    helper->set_HK_first_row_is_header(first_row_is_header);
    helper->set_HK_contiguous_delimiter(contiguous_delimiter);
    helper->set_HK_noncontiguous_delimiter(noncontiguous_delimiter);
    if (noncontiguous_delimiter != 0) {
      // The same records become columns or rows according to the chosen direction.
      if (is_single_column) helper->HK_decode_columns_from(convert_string);
      else helper->HK_decode_rows_from(convert_string);
      read = true;
    } else if (column_count != 0) {
      uint32_t type = element_type;
      // The automatic type is settled before decoding. The helper's type source is asked first and
      // the table second, both with the all-ones index instead of a real column.
      if (type == 0) {
        HK_Column_Type_Source_Interface *source = helper->get_HK_column_type_source();
        type = source ? source->HK_column_type_for_index(k_converter_all_ones)
                      : table->HK_column_type_at_index(k_converter_all_ones);
      }
      table->HK_start_access(HK_TABLE_ACCESS_EDIT);
      // The last argument is the row order, the opposite of the single column setting. It is 1
      // when values run fastest along a row, as the panel's instructions say.
      helper->HK_decode_values_from_type_columns_rows_row_order(convert_string, type, column_count, row_count,
                                                               is_single_column ? 0 : 1);
      table->HK_end_access(HK_TABLE_ACCESS_EDIT);
      read = true;
    }
    helper->set_HK_contiguous_delimiter(saved_contiguous);
    helper->set_HK_noncontiguous_delimiter(saved_noncontiguous);
  }
  release_sources();
  // A refused text changed nothing, so there is no refresh and no notice.
  if (read) {
    view->HK_update_table();
    view->HK_display_table();
    // The column type source is told about new data only if it is also a data table helper. The
    // owner is told next about the selection, after the table has been updated and redrawn.
    if (auto *source = dynamic_cast<HK_Data_Table_Helper *>(helper->get_HK_column_type_source()))
      source->HK_table_data_did_change();
    auto *q = dynamic_cast<HK_Table_Event_Qualifier *>(view->get_HK_control_behavior());
    if (auto *owner = dynamic_cast<HK_Data_Table_Helper *>(q ? q->get_HK_owner() : nullptr))
      owner->HK_table_selection_did_change(q);
  }
  table_interface = nullptr;
  is_converting = 0;
}

// ---- The exporter ----

const char *HKD_Table_Exporter::HK_template_name() { return "HKD_Table_Exporter"; }

void HKD_Table_Exporter::HK_present_converter() { HK_Table_Converter_Selector::HK_present_converter(); }

// Here the string is the destination and is filled only when the user converts. The result is 0 on
// every path, because no export is done by the time this returns.
uint8_t HKD_Table_Exporter::HK_convert_string(KOF_String *text) {
  HK_Table_Data_Source *table = checked_table("HK_convert_string:");
  if (!table || !checked_helper("HK_convert_string:")) return 0;
  const uint64_t size = table->get_HK_minimum_table_length();
  // An empty packed length means no columns and no rows, so no panel is shown.
  if (size == 0) return 0;
  keep_string(text);
  // The counts come from the table and not from the user, so the exporter's Convert does not check
  // them.
  column_count = HK_table_index_column(size);
  row_count = HK_table_index_row(size);
  // The pasteboard and file methods set their target before they call this one. Only a direct call
  // arrives without a target and exports to the string.
  if (target == HK_TABLE_TARGET_NONE) target = HK_TABLE_TARGET_STRING;
  HK_present_converter();
  return 0;
}

uint8_t HKD_Table_Exporter::HK_convert_pasteboard(ZQ_Root *copy_service) {
  keep_pasteboard(copy_service);
  target = HK_TABLE_TARGET_PASTEBOARD;
  ZQ_Ref<KOF_String> destination((new KOF_String)->KOF_init_with_capacity(256));
  // The local reference ends with this method, but the string method has retained the destination
  // for the panel.
  HK_convert_string(destination.get());
  return 0;
}

uint8_t HKD_Table_Exporter::HK_convert_file(KOF_File *destination_file) {
  keep_file(destination_file);
  target = HK_TABLE_TARGET_FILE;
  ZQ_Ref<KOF_String> destination((new KOF_String)->KOF_init_with_capacity(256));
  HK_convert_string(destination.get());
  return 0;
}

void HKD_Table_Exporter::HK_update_information() {
  HK_Table_Data_Source *table = table_interface ? table_interface->get_HK_table_data() : nullptr;
  const uint64_t size = table ? table->get_HK_minimum_table_length() : 0;
  // Rows come first: 10 rows of 3 columns to the pasteboard read "Exporting 10 x 3 table to the
  // pasteboard." Without table data the line says 0 x 0.
  std::string line = "Exporting " + std::to_string(HK_table_index_row(size)) + " x " +
                     std::to_string(HK_table_index_column(size));
  line += target == HK_TABLE_TARGET_PASTEBOARD ? " table to the pasteboard."
          : target == HK_TABLE_TARGET_FILE     ? " table to a file."
                                               : " table to a string.";
  show_text(line.c_str(), 0);
}

void HKD_Table_Exporter::HK_convert(ZQ_Root *) {
  if (header_button) first_row_is_header = HK_outlet_state(header_button);
  if (interleaved_button) is_interleaved = HK_outlet_state(interleaved_button);
  if (contiguous_delimiter_popup)
    contiguous_delimiter = HK_contiguous_delimiter_for_item(HK_outlet_selected_index(contiguous_delimiter_popup));
  // The stored delimiter is passed along so that an index outside the two entries keeps it.
  if (noncontiguous_delimiter_popup)
    noncontiguous_delimiter = HK_exporter_noncontiguous_delimiter_for_item_current(
        HK_outlet_selected_index(noncontiguous_delimiter_popup), noncontiguous_delimiter);
  if (single_column_button) is_single_column = HK_outlet_state(single_column_button);
  if (element_type_popup) element_type = HK_element_type_for_item(HK_outlet_selected_index(element_type_popup));
  // Converting before the panel closes: a close notice then keeps the text.
  is_converting = 1;
  dismiss_panel();
  HK_finish_conversion();
}

// Encodes the table into the kept string, delivers that to the target and, if asked, empties the
// table afterwards. The settings are lent to the table's helper only while it encodes.
void HKD_Table_Exporter::HK_finish_conversion() {
  HK_Table_Controller_Interface *view = table_interface;
  HK_Table_Data_Text *helper = view && is_converting ? view->get_HK_table_helper() : nullptr;
  HK_Table_Data_Source *table = view && is_converting ? view->get_HK_table_data() : nullptr;
  // Starts as not delivered, so an early return or a missing pasteboard or file counts as a
  // failure.
  last_delivery_written = 0;
  // Unlike the importer, this asks only that a string exists. Its being empty is normal, since it
  // is about to be filled.
  if (!is_converting || !helper || !table || !convert_string) {
    table_interface = nullptr;
    target = HK_TABLE_TARGET_NONE;
    release_sources();
    is_converting = 0;
    return;
  }
  // Saved because the helper is the table's own; both delimiters are put back right after the
  // encoding.
  const uint32_t saved_contiguous = helper->get_HK_contiguous_delimiter();
  const uint32_t saved_noncontiguous = helper->get_HK_noncontiguous_delimiter();
  helper->set_HK_contiguous_delimiter(contiguous_delimiter);
  helper->set_HK_noncontiguous_delimiter(noncontiguous_delimiter);
  if (is_single_column) helper->HK_encode_columns_into(convert_string);
  else helper->HK_encode_rows_into(convert_string);
  helper->set_HK_contiguous_delimiter(saved_contiguous);
  helper->set_HK_noncontiguous_delimiter(saved_noncontiguous);
  switch (target) {
    case HK_TABLE_TARGET_PASTEBOARD:
      if (auto *service = dynamic_cast<KOT_Copy_Service *>(pasteboard)) {
        // The type is declared before its data is written. No provider is named, because the text
        // is handed over at once.
        service->KOT_declare_only_type(service->get_KOT_string_type());
        service->KOT_offer_types_with_provider_context(nullptr, nullptr);
        service->KOT_write_data_of_type(convert_string, service->get_KOT_string_type());
        last_delivery_written = 1;
      }
      break;
    case HK_TABLE_TARGET_FILE:
      if (file) {
        // The result of the write decides whether the table may be emptied, so a failed write
        // keeps the data.
        last_delivery_written = file->KOF_write_contents_from_string(convert_string) ? 1 : 0;
        if (!last_delivery_written)
          KOF_console_printf("Cannot write encoding string to file: %s\n", std::string(converter_view(file->get_KOF_path())).c_str());
      }
      break;
    default:
      // For a string target the encoding itself is the delivery: whoever holds the destination
      // already has the text.
      last_delivery_written = 1;
      if (auto *facility = dynamic_cast<KOT_User_Facility *>(remote_facility())) {
        facility->set_KOT_response_kind(HK_RESPONSE_EXPORT_PAGE);
        // The preset decides here, not the delimiter. A custom set-up that happens to use commas
        // still answers 3.
        facility->set_KOT_response_variant(preset_type == HK_TABLE_PRESET_COMMA_SEPARATED ? 2
                                           : preset_type == HK_TABLE_PRESET_TAB_SEPARATED ? 1
                                                                                           : 3);
      }
      break;
  }
  // The table is emptied only once its text was delivered.
  if (does_delete && last_delivery_written) {
    // The removal is enclosed in edit access, and the table is updated and redrawn only after that
    // access has ended.
    table->HK_start_access(HK_TABLE_ACCESS_EDIT);
    table->HK_clear_data(HK_TABLE_CHANGE_REMOVE);
    table->HK_end_access(HK_TABLE_ACCESS_EDIT);
    view->HK_update_table();
    view->HK_display_table();
  }
  table_interface = nullptr;
  is_converting = 0;
  // Reset so that a later direct call to HK_convert_string falls back to the string target and
  // does not reuse this one.
  target = HK_TABLE_TARGET_NONE;
  release_sources();
}

void HKD_Table_Exporter::HK_configure_noncontiguous_delimiter_popup() {
  // Uses the exporter's own numbering. The shared function gives item 1 for a newline, which in
  // this shorter list is Blank Line.
  HK_outlet_select_index(noncontiguous_delimiter_popup, HK_exporter_item_for_noncontiguous_delimiter(noncontiguous_delimiter));
  HK_outlet_set_enabled(noncontiguous_delimiter_popup, preset_type == HK_TABLE_PRESET_CUSTOM);
}

void HKD_Table_Exporter::HK_contiguous_delimiter_changed(ZQ_Root *sender) {
  contiguous_delimiter = HK_contiguous_delimiter_for_item(HK_outlet_selected_index(sender ? sender : contiguous_delimiter_popup));
}

// Leaves the count fields alone, unlike the shared version, since the counts play no part in an
// export.
void HKD_Table_Exporter::HK_noncontiguous_delimiter_changed(ZQ_Root *sender) {
  noncontiguous_delimiter = HK_exporter_noncontiguous_delimiter_for_item_current(
      HK_outlet_selected_index(sender ? sender : noncontiguous_delimiter_popup), noncontiguous_delimiter);
}

uint32_t HKD_Table_Exporter::HK_exporter_noncontiguous_delimiter_for_item_current(uint32_t item, uint32_t current) {
  // There is no entry for None here, so an index outside the list keeps the current delimiter
  // instead of clearing it.
  return item == 0 ? k_converter_newline : item == 1 ? k_converter_blank_line : current;
}

uint32_t HKD_Table_Exporter::HK_exporter_item_for_noncontiguous_delimiter(uint32_t code) {
  // Every code but the blank line shows as New Line, including 0, which has no entry in this list.
  return code == k_converter_blank_line ? 1 : 0;
}

extern "C" void HK_table_converter_selector_class_setup(int32_t phase) {
  // Work is done in phase 1 only, where the class records of the two concrete panels are asked
  // for. These are the records by which the context menu looks the panels up.
  if (phase != 1) return;
  HK_Table_Importer::KOF_class_record();
  HKD_Table_Exporter::KOF_class_record();
}

ZQ_DEFINE_CLASS(HK_Table_Converter_Selector, KOT_Selector_Panel, {}, {})
ZQ_DEFINE_CLASS(HK_Table_Importer, HK_Table_Converter_Selector, {}, {})
ZQ_DEFINE_CLASS(HKD_Table_Exporter, HK_Table_Converter_Selector, {}, {})
