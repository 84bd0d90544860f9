// The application's preference panes: general (recent documents maximum,
// cursor information, audio commands, programmer mode), server (server
// and log type) and export (the document manager's image export
// converter). Each fills its controls from the settings, and on any change
// writes them back, saves the general preferences and applies them.
#pragma once

#include "tasks/controllers/ex_view_controllers.h"

class EX_General_Preferences;
class KOT_Image_Export_Converter;

// Export representation tags and the converter's image type codes.
uint32_t EX_export_code_for_tag(uint32_t tag);
uint32_t EX_export_tag_for_code(uint32_t code);
// The dots per inch the export pane accepts, inclusive.
inline constexpr double EX_EXPORT_MINIMUM_RESOLUTION = 10.0;
inline constexpr double EX_EXPORT_MAXIMUM_RESOLUTION = 1200.0;

class EX_General_Preferences_Task_View_Controller : public EX_Task_View_Controller {
  ZQ_DECLARE_CLASS(EX_General_Preferences_Task_View_Controller)

  ZQ_Root *EX_recent_documents_maximum_pub = nullptr;  // outlets
  ZQ_Root *EX_does_use_cursor_information_button = nullptr;
  ZQ_Root *EX_does_use_audio_commands_button = nullptr;
  ZQ_Root *EX_is_programmer_button = nullptr;
  EX_General_Preferences *EX_preference_settings = nullptr;  // the shared one

  static KOF_String *EX_task_key();
  static KOF_String *EX_help_file_name();
  static KOF_String *EX_selection_image_name();
  static KOF_String *EX_display_title();
  static EX_Task_View_Controller *EX_shared();
  EX_General_Preferences_Task_View_Controller *KOF_init() override;
  void EX_initialize_main_interface() override;
  virtual void EX_assign_settings();
  virtual void EX_change_preferences(ZQ_Root *sender);

  ZQ_Root *get_EX_recent_documents_maximum_pub() { return EX_recent_documents_maximum_pub; }
  void set_EX_recent_documents_maximum_pub(ZQ_Root *value) { EX_recent_documents_maximum_pub = value; }
  ZQ_Root *get_EX_does_use_cursor_information_button() { return EX_does_use_cursor_information_button; }
  void set_EX_does_use_cursor_information_button(ZQ_Root *value) { EX_does_use_cursor_information_button = value; }
  ZQ_Root *get_EX_does_use_audio_commands_button() { return EX_does_use_audio_commands_button; }
  void set_EX_does_use_audio_commands_button(ZQ_Root *value) { EX_does_use_audio_commands_button = value; }
  ZQ_Root *get_EX_is_programmer_button() { return EX_is_programmer_button; }
  void set_EX_is_programmer_button(ZQ_Root *value) { EX_is_programmer_button = value; }
};

class EX_Server_Preferences_Task_View_Controller : public EX_Task_View_Controller {
  ZQ_DECLARE_CLASS(EX_Server_Preferences_Task_View_Controller)

  ZQ_Root *EX_server_type_pub = nullptr;  // outlets
  ZQ_Root *EX_server_log_type_pub = nullptr;
  EX_General_Preferences *EX_preference_settings = nullptr;  // the shared one

  static KOF_String *EX_task_key();
  static KOF_String *EX_help_file_name();
  static KOF_String *EX_selection_image_name();
  static KOF_String *EX_display_title();
  static EX_Task_View_Controller *EX_shared();
  EX_Server_Preferences_Task_View_Controller *KOF_init() override;
  void EX_initialize_main_interface() override;
  virtual void EX_assign_settings();
  virtual void EX_change_preferences(ZQ_Root *sender);

  ZQ_Root *get_EX_server_type_pub() { return EX_server_type_pub; }
  void set_EX_server_type_pub(ZQ_Root *value) { EX_server_type_pub = value; }
  ZQ_Root *get_EX_server_log_type_pub() { return EX_server_log_type_pub; }
  void set_EX_server_log_type_pub(ZQ_Root *value) { EX_server_log_type_pub = value; }
};

class EX_Export_Preferences_Task_View_Controller : public EX_Task_View_Controller {
  ZQ_DECLARE_CLASS(EX_Export_Preferences_Task_View_Controller)

  ZQ_Root *EX_representation_type_pub = nullptr;  // outlets
  ZQ_Root *EX_color_space_type_pub = nullptr;
  ZQ_Root *EX_dpi_text_field = nullptr;
  ZQ_Root *EX_compression_factor_slider = nullptr;
  EX_General_Preferences *EX_preference_settings = nullptr;  // the shared one

  static KOF_String *EX_task_key();
  static KOF_String *EX_help_file_name();
  static KOF_String *EX_selection_image_name();
  static KOF_String *EX_display_title();
  static EX_Task_View_Controller *EX_shared();
  EX_Export_Preferences_Task_View_Controller *KOF_init() override;
  void EX_initialize_main_interface() override;
  // A resolution outside 10 to 1200, or text that is no finite number, is
  // refused: the field shows the converter's resolution again.
  virtual void EX_assign_settings();
  virtual void EX_change_preferences(ZQ_Root *sender);
  // The document manager's image export converter.
  virtual KOT_Image_Export_Converter *EX_export_converter();

  ZQ_Root *get_EX_representation_type_pub() { return EX_representation_type_pub; }
  void set_EX_representation_type_pub(ZQ_Root *value) { EX_representation_type_pub = value; }
  ZQ_Root *get_EX_color_space_type_pub() { return EX_color_space_type_pub; }
  void set_EX_color_space_type_pub(ZQ_Root *value) { EX_color_space_type_pub = value; }
  ZQ_Root *get_EX_dpi_text_field() { return EX_dpi_text_field; }
  void set_EX_dpi_text_field(ZQ_Root *value) { EX_dpi_text_field = value; }
  ZQ_Root *get_EX_compression_factor_slider() { return EX_compression_factor_slider; }
  void set_EX_compression_factor_slider(ZQ_Root *value) { EX_compression_factor_slider = value; }
};
