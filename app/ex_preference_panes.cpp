#include "app/ex_preference_panes.h"

#include "app/ex_general_preferences.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "tasks/windows/ex_tool_controls.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/kot_image_export_converter.h"
#include "toolkit/kit/kot_layout_reader.h"
#include "toolkit/kit/koi_value_controls.h"

#include <cmath>
#include <cstdlib>
#include <locale.h>

ZQ_DEFINE_CLASS(EX_General_Preferences_Task_View_Controller, EX_Task_View_Controller, {}, {})
ZQ_DEFINE_CLASS(EX_Server_Preferences_Task_View_Controller, EX_Task_View_Controller, {}, {})
ZQ_DEFINE_CLASS(EX_Export_Preferences_Task_View_Controller, EX_Task_View_Controller, {}, {})

namespace {

constexpr uint32_t ex_export_codes[] = {1, 101, 204, 205, 206};  // tags 1 to 5

// A pane made once and loaded from this library's bundle.
template <class Pane>
EX_Task_View_Controller *ex_pane_shared(EX_Task_View_Controller *&shared, const char *interface_file) {
  if (shared) return shared;
  shared = (new Pane)->KOF_init();
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  ZQ_Ref<KOF_String> bundle(KOF_new_string("Quorvel_Zentrac"));
  if (KOT_Bundle_Loader *loader = facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr)
    loader->KOT_load_nib_named_characters_owner(interface_file, shared);
  return shared;
}

// The class's text, made on first use as a plain ASCII string and kept.
KOF_String *ex_pane_key(KOF_String *&slot, const char *text) {
  if (!slot) slot = KOF_new_string(text);
  return slot;
}

// The controls the panes' interface files make: the tasks' own and the
// native slider.
void ex_pane_register_controls() {
  EX_register_tool_control_classes();
  KOT_register_layout_view_class(KOT_Native_Slider::KOF_class_record());
}

EX_Task_View_Controller *ex_general_pane = nullptr;
EX_Task_View_Controller *ex_server_pane = nullptr;
EX_Task_View_Controller *ex_export_pane = nullptr;

// Selects the pop-up's item carrying the tag; none when no item does.
void ex_pane_select_tag(ZQ_Root *control, uint32_t tag) {
  auto *pop_up = dynamic_cast<KOI_Pop_Up_Button *>(control);
  if (!pop_up) return;
  for (uint32_t i = 0; i < pop_up->KOI_number_of_items(); ++i)
    if (pop_up->KOI_item_at_index(i)->get_KOI_tag() == tag) {
      pop_up->KOI_select_item_at_index(i);
      return;
    }
  pop_up->KOI_select_item_at_index(KOI_NO_INDEX);
}

// The selected item's tag; 0 without a selection.
uint32_t ex_pane_selected_tag(ZQ_Root *control) {
  auto *pop_up = dynamic_cast<KOI_Pop_Up_Button *>(control);
  KOI_Menu_Item *item = pop_up ? pop_up->KOI_selected_item() : nullptr;
  return item ? item->get_KOI_tag() : 0;
}

// The field's text as a finite number (C locale, the whole text).
bool ex_pane_number(ZQ_Root *control, double *value) {
  auto *field = dynamic_cast<KOI_Control *>(control);
  KOF_String *text = field ? field->KOI_string_value() : nullptr;
  if (!text) return false;
  const std::string characters = KOF_text(text);
  locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
  if (!c_locale) return false;
  char *end = nullptr;
  const double number = strtod_l(characters.c_str(), &end, c_locale);
  freelocale(c_locale);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  if (characters.empty() || !end || *end != '\0' || !std::isfinite(number)) return false;
  *value = number;
  return true;
}

void ex_pane_apply(EX_General_Preferences *preferences) {
  preferences->EX_save_preferences();
  preferences->EX_apply_preferences();
}

}  // namespace

uint32_t EX_export_code_for_tag(uint32_t tag) { return tag >= 1 && tag <= 5 ? ex_export_codes[tag - 1] : 0; }

uint32_t EX_export_tag_for_code(uint32_t code) {
  for (uint32_t i = 0; i < 5; ++i)
    if (ex_export_codes[i] == code) return i + 1;
  return 0;
}

// ---------------------------------------------------------------------------
// General

KOF_String *EX_General_Preferences_Task_View_Controller::EX_task_key() { static KOF_String *text = nullptr;
  return ex_pane_key(text, "EX_General_Preferences_Task"); }
KOF_String *EX_General_Preferences_Task_View_Controller::EX_help_file_name() {
  static KOF_String *text = nullptr;
  return ex_pane_key(text, "EX_general_preferences_help");
}
KOF_String *EX_General_Preferences_Task_View_Controller::EX_selection_image_name() {
  static KOF_String *text = nullptr;
  return ex_pane_key(text, "general_preferences");
}
KOF_String *EX_General_Preferences_Task_View_Controller::EX_display_title() { static KOF_String *text = nullptr;
  return ex_pane_key(text, "General Preferences"); }
EX_Task_View_Controller *EX_General_Preferences_Task_View_Controller::EX_shared() {
  return ex_pane_shared<EX_General_Preferences_Task_View_Controller>(ex_general_pane,
                                                                     "EX_General_Preferences_Task_View_Controller");
}

EX_General_Preferences_Task_View_Controller *EX_General_Preferences_Task_View_Controller::KOF_init() {
  EX_Task_View_Controller::KOF_init();
  ex_pane_register_controls();
  EX_preference_settings = nullptr;
  return this;
}

void EX_General_Preferences_Task_View_Controller::EX_initialize_main_interface() {
  EX_preference_settings = EX_General_Preferences::EX_shared_preferences();
  ex_pane_select_tag(EX_recent_documents_maximum_pub, EX_preference_settings->get_EX_recent_documents_maximum());
  ex_tool_set_on(EX_does_use_cursor_information_button, EX_preference_settings->get_EX_does_use_cursor_information());
  ex_tool_set_on(EX_does_use_audio_commands_button, EX_preference_settings->get_EX_does_use_audio_commands());
  ex_tool_set_on(EX_is_programmer_button, EX_preference_settings->get_EX_is_programmer());
}

void EX_General_Preferences_Task_View_Controller::EX_assign_settings() {
  EX_preference_settings = EX_General_Preferences::EX_shared_preferences();
  EX_preference_settings->set_EX_recent_documents_maximum(ex_pane_selected_tag(EX_recent_documents_maximum_pub));
  EX_preference_settings->set_EX_does_use_cursor_information(ex_tool_is_on(EX_does_use_cursor_information_button));
  EX_preference_settings->set_EX_does_use_audio_commands(ex_tool_is_on(EX_does_use_audio_commands_button));
  EX_preference_settings->set_EX_is_programmer(ex_tool_is_on(EX_is_programmer_button));
}

void EX_General_Preferences_Task_View_Controller::EX_change_preferences(ZQ_Root *) {
  EX_assign_settings();
  ex_pane_apply(EX_preference_settings);
}

// ---------------------------------------------------------------------------
// Server

KOF_String *EX_Server_Preferences_Task_View_Controller::EX_task_key() { static KOF_String *text = nullptr;
  return ex_pane_key(text, "EX_Server_Preferences_Task"); }
KOF_String *EX_Server_Preferences_Task_View_Controller::EX_help_file_name() {
  static KOF_String *text = nullptr;
  return ex_pane_key(text, "EX_server_preferences_help");
}
KOF_String *EX_Server_Preferences_Task_View_Controller::EX_selection_image_name() {
  static KOF_String *text = nullptr;
  return ex_pane_key(text, "server_preferences");
}
KOF_String *EX_Server_Preferences_Task_View_Controller::EX_display_title() { static KOF_String *text = nullptr;
  return ex_pane_key(text, "Server Preferences"); }
EX_Task_View_Controller *EX_Server_Preferences_Task_View_Controller::EX_shared() {
  return ex_pane_shared<EX_Server_Preferences_Task_View_Controller>(ex_server_pane,
                                                                    "EX_Server_Preferences_Task_View_Controller");
}

EX_Server_Preferences_Task_View_Controller *EX_Server_Preferences_Task_View_Controller::KOF_init() {
  EX_Task_View_Controller::KOF_init();
  ex_pane_register_controls();
  EX_preference_settings = nullptr;
  return this;
}

void EX_Server_Preferences_Task_View_Controller::EX_initialize_main_interface() {
  EX_preference_settings = EX_General_Preferences::EX_shared_preferences();
  ex_tool_select(EX_server_type_pub, EX_preference_settings->get_EX_server_type());
  ex_tool_select(EX_server_log_type_pub, EX_preference_settings->get_EX_server_log_type());
}

void EX_Server_Preferences_Task_View_Controller::EX_assign_settings() {
  EX_preference_settings = EX_General_Preferences::EX_shared_preferences();
  EX_preference_settings->set_EX_server_type(ex_tool_selected(EX_server_type_pub));
  EX_preference_settings->set_EX_server_log_type(ex_tool_selected(EX_server_log_type_pub));
}

void EX_Server_Preferences_Task_View_Controller::EX_change_preferences(ZQ_Root *) {
  EX_assign_settings();
  ex_pane_apply(EX_preference_settings);
}

// ---------------------------------------------------------------------------
// Export

KOF_String *EX_Export_Preferences_Task_View_Controller::EX_task_key() { static KOF_String *text = nullptr;
  return ex_pane_key(text, "EX_Export_Preferences_Task"); }
KOF_String *EX_Export_Preferences_Task_View_Controller::EX_help_file_name() {
  static KOF_String *text = nullptr;
  return ex_pane_key(text, "EX_export_preferences_help");
}
KOF_String *EX_Export_Preferences_Task_View_Controller::EX_selection_image_name() {
  static KOF_String *text = nullptr;
  return ex_pane_key(text, "export_preferences");
}
KOF_String *EX_Export_Preferences_Task_View_Controller::EX_display_title() { static KOF_String *text = nullptr;
  return ex_pane_key(text, "Export Preferences"); }
EX_Task_View_Controller *EX_Export_Preferences_Task_View_Controller::EX_shared() {
  return ex_pane_shared<EX_Export_Preferences_Task_View_Controller>(ex_export_pane,
                                                                    "EX_Export_Preferences_Task_View_Controller");
}

EX_Export_Preferences_Task_View_Controller *EX_Export_Preferences_Task_View_Controller::KOF_init() {
  EX_Task_View_Controller::KOF_init();
  ex_pane_register_controls();
  EX_preference_settings = nullptr;
  return this;
}

KOT_Image_Export_Converter *EX_Export_Preferences_Task_View_Controller::EX_export_converter() {
  KOT_User_Facility *facility = EX_General_Preferences::EX_shared_preferences()->get_EX_user_facilities();
  auto *manager = facility ? dynamic_cast<KOT_Document_Manager *>(facility->get_KOT_document_manager()) : nullptr;
  return manager ? dynamic_cast<KOT_Image_Export_Converter *>(manager->get_KOT_image_export_converter()) : nullptr;
}

void EX_Export_Preferences_Task_View_Controller::EX_initialize_main_interface() {
  EX_preference_settings = EX_General_Preferences::EX_shared_preferences();
  KOT_Image_Export_Converter *converter = EX_export_converter();
  if (!converter) return;
  ex_pane_select_tag(EX_representation_type_pub, EX_export_tag_for_code(static_cast<uint32_t>(converter->get_KOT_image_type())));
  ex_pane_select_tag(EX_color_space_type_pub, converter->get_KOT_destination_color_space() != 0 ? 1 : 0);
  if (auto *field = dynamic_cast<KOI_Control *>(EX_dpi_text_field)) field->KOI_update_to_double_value(converter->get_KOT_resolution());
  if (auto *slider = dynamic_cast<KOI_Control *>(EX_compression_factor_slider))
    slider->KOI_update_to_double_value(converter->get_KOT_compression_factor());
}

void EX_Export_Preferences_Task_View_Controller::EX_assign_settings() {
  EX_preference_settings = EX_General_Preferences::EX_shared_preferences();
  KOT_Image_Export_Converter *converter = EX_export_converter();
  if (!converter) return;
  converter->set_KOT_image_type(static_cast<int32_t>(EX_export_code_for_tag(ex_pane_selected_tag(EX_representation_type_pub))));
  converter->set_KOT_destination_color_space(ex_pane_selected_tag(EX_color_space_type_pub) != 0 ? 1 : 0);
  double resolution = 0;
  if (ex_pane_number(EX_dpi_text_field, &resolution) && resolution >= EX_EXPORT_MINIMUM_RESOLUTION &&
      resolution <= EX_EXPORT_MAXIMUM_RESOLUTION)
    converter->set_KOT_resolution(resolution);
  else if (auto *field = dynamic_cast<KOI_Control *>(EX_dpi_text_field))
    field->KOI_update_to_double_value(converter->get_KOT_resolution());
  if (auto *slider = dynamic_cast<KOI_Control *>(EX_compression_factor_slider))
    converter->set_KOT_compression_factor(static_cast<float>(slider->KOI_double_value()));
}

void EX_Export_Preferences_Task_View_Controller::EX_change_preferences(ZQ_Root *) {
  EX_assign_settings();
  ex_pane_apply(EX_preference_settings);
}
