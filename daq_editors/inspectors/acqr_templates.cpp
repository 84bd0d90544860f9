#include "daq_editors/inspectors/acqr_templates.h"

#include "editors/framework/hke_framework_templates.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double k_acqr_template_width = 320;
constexpr uint32_t k_acqr_family_size = 16;

// One layout: its name and its registration names; an entry with "%u"
// stands for the family 1 to 16.
struct ACQR_Template_Entry {
  const char *name;
  std::vector<const char *> names;
};

const std::vector<ACQR_Template_Entry> &acqr_template_entries() {
  static const std::vector<ACQR_Template_Entry> *entries = new std::vector<ACQR_Template_Entry>{
      {"DAQ_Graphic_Overview", {"subtype_pub"}},
      {"ACQR_Strip_Chart_Overview", {"subtype_pub"}},
      {"ACQR_Strip_Chart_Spectrum_Overview", {"subtype_pub"}},
      {"ACQR_Strip_Chart_Editor_Main",
       {"subtype_pub", "last_date_text_field", "last_sample_index_text_field", "sample_time_interval_text_field",
        "time_transformation_pub", "record_button", "delete_button", "acquire_button", "is_active_button",
        "amplitude_value_%u_text_field"}},
      {"ACQR_Strip_Chart_Editor_Data", {"subtype_pub"}},
      {"ACQR_Strip_Chart_Editor_Prototypes", {"subtype_pub"}},
      {"ACQR_Strip_Chart_Editor_Prototypes_Animated", {"subtype_pub"}},
      {"ACQR_Graphic_Editor_Help", {"help_webview"}},
      {"ACQR_Strip_Chart_Spectrum_Editor_Main", {"subtype_pub", "break_link_button"}},
      {"ACQR_Strip_Chart_Spectrum_Editor_Prototypes", {"subtype_pub"}},
      {"ACQR_Strip_Chart_Spectrum_Editor_Prototypes_Animated", {"subtype_pub"}},
      {"ACQR_Spectrum_Editor_Main", {"spectrum_graph"}},
      {"ACQR_Preferences_Editor", {"apply_button", "defaults_button", "revert_button", "apply_warning_label"}},
      {"ACQR_Graph_Preferences_Editor_Signal",
       {"apply_button", "defaults_button", "revert_button", "apply_warning_label", "plot_type_pub",
        "main_title_text_field", "x_axis_index_pub", "x_title_text_field", "x_origin_text_field",
        "x_scale_text_field", "x_color_well", "x_minimum_text_field", "x_maximum_text_field",
        "x_tick_increment_text_field", "x_does_autoscale_button", "x_axis_mapping_type_pub", "y_axis_index_pub",
        "y_title_text_field", "y_origin_text_field", "y_scale_text_field", "y_color_well", "y_minimum_text_field",
        "y_maximum_text_field", "y_tick_increment_text_field", "y_does_autoscale_button", "y_axis_mapping_type_pub",
        "curve_base_resolution_text_field", "curve_width_text_field", "curve_%u_color_well"}},
      {"ACQR_Graph_Preferences_Editor_Spectrum",
       {"apply_button", "defaults_button", "revert_button", "apply_warning_label", "plot_type_pub",
        "main_title_text_field", "x_axis_index_pub", "x_title_text_field", "x_origin_text_field",
        "x_scale_text_field", "x_color_well", "x_minimum_text_field", "x_maximum_text_field",
        "x_tick_increment_text_field", "x_does_autoscale_button", "x_axis_mapping_type_pub", "y_axis_index_pub",
        "y_title_text_field", "y_origin_text_field", "y_scale_text_field", "y_color_well", "y_minimum_text_field",
        "y_maximum_text_field", "y_tick_increment_text_field", "y_does_autoscale_button", "y_axis_mapping_type_pub",
        "curve_base_resolution_text_field", "curve_width_text_field", "fft_length_pub",
        "spectrum_transform_type_pub", "curve_%u_color_well"}},
      {"ACQR_Date_Tick_Editor",
       {"amplitude_y_axis_presets_pub", "amplitude_y_axis_index_%u_pub", "curve_%u_color_well", "tick_slider",
        "tick_stepper", "tick_increment_date_unit_pub", "number_of_tick_intervals_text_field",
        "tick_interval_length_text_field", "start_date_for_data_label", "start_date_for_graph_label"}},
      {"ACQR_Spectrum_Axis_Editor",
       {"amplitude_y_axis_presets_pub", "amplitude_y_axis_index_%u_pub", "curve_%u_color_well"}},
      {"ACQR_Main_Preferences_Editor",
       {"apply_button", "defaults_button", "revert_button", "apply_warning_label", "overload_warning_label",
        "buffer_rate_progress_indicator", "buffer_length_progress_indicator", "device_type_pub",
        "start_data_acquisition_button", "clear_data_repository_button", "backup_type_pub",
        "circular_buffer_maximum_length_text_field", "quit_type_pub", "does_use_caution_warnings_button"}},
      {"ACQR_Channel_Table_Editor",
       {"update_button", "is_continuous_button", "second_format_type_pub", "channel_table",
        "channel_table_vertical_slider", "channel_table_vertical_text_field", "channel_table_vertical_stepper",
        "channel_table_horizontal_slider", "channel_table_horizontal_text_field", "channel_table_horizontal_stepper",
        "channel_table_edit_menu_pub"}},
      {"ACQR_No_Unit_Editor_Surrogate", {}},
      {"ACQR_Nonenumerated_Unit_Editor_Surrogate", {}},
      {"ACQR_Core_Audio_Unit_Editor_Surrogate",
       {"analog_input_voltage_channel_state_%u_button", "does_use_hardware_clock_button",
        "clock_samples_per_second_pub"}},
      {"ACQR_LJ_U12_Unit_Editor_Surrogate",
       {"is_differential_analog_input_button", "does_use_hardware_clock_button", "clock_samples_per_second_pub",
        "feedback_type_button", "analog_input_voltage_resolution_type_pub", "does_update_digital_output_button",
        "analog_input_voltage_channel_state_%u_button", "analog_input_threshold_voltage_%u_text_field",
        "analog_output_low_voltage_%u_text_field", "analog_output_high_voltage_%u_text_field",
        "analog_input_gain_%u_pub", "analog_output_channel_index_%u_pub", "digital_output_value_%u_button"}},
      {"ACQR_Serial_Port_Unit_Editor_Surrogate",
       {"analog_input_voltage_channel_state_%u_button", "does_clear_on_initialization_button",
        "termination_string_text_field", "service_device_type_pub", "input_speed_pub", "output_speed_pub",
        "parity_odd_pub", "full_byte_pub", "parity_enabled_pub", "initialization_%u_text_field",
        "read_instruction_%u_text_field", "read_format_%u_text_field"}},
      {"ACQR_URL_Unit_Editor_Surrogate", {"analog_input_voltage_channel_state_%u_button", "url_%u_text_field"}},
      {"ACQR_LJ_UE9_Unit_Editor_Surrogate",
       {"is_differential_analog_input_button", "does_use_hardware_clock_button", "clock_samples_per_second_pub",
        "analog_input_voltage_resolution_type_pub", "analog_input_voltage_channel_state_%u_button",
        "analog_input_gain_%u_pub", "ip_address_text_field", "gateway_address_text_field",
        "subnet_mask_text_field", "port_a_text_field", "port_b_text_field", "flash_unit_button"}},
      {"ACQR_Simulation_Unit_Editor_Surrogate",
       {"analog_input_voltage_channel_state_%u_button", "simulation_type_pub", "number_of_analog_input_voltages_pub",
        "noise_amplitude_slider", "noise_amplitude_stepper", "sine_amplitude_slider", "sine_amplitude_stepper", "sine_period_slider", "sine_period_stepper", "sine_period_channel_index_amplitude_slider", "sine_period_channel_index_amplitude_stepper", "harmonic_amplitude_slider", "harmonic_amplitude_stepper", "harmonic_period_slider", "harmonic_period_stepper", "harmonic_period_channel_index_amplitude_slider", "harmonic_period_channel_index_amplitude_stepper", "step_amplitude_slider", "step_amplitude_stepper", "step_period_slider", "step_period_stepper", "step_period_channel_index_amplitude_slider", "step_period_channel_index_amplitude_stepper", "channel_index_amplitude_slider", "channel_index_amplitude_stepper", "seconds_amplitude_slider", "seconds_amplitude_stepper", "user_amplitude_slider", "user_amplitude_stepper"}},
      {"ACQR_Channel_Preferences_Editor_Mapping",
       {"apply_button", "defaults_button", "revert_button", "apply_warning_label", "data_map_apply_button",
        "data_map_defaults_button", "data_map_revert_button", "data_mapping_apply_warning_label",
        "data_map_index_pub", "sample_time_interval_text_field", "data_map_table", "data_map_table_vertical_slider",
        "data_map_table_vertical_text_field", "data_map_table_vertical_stepper", "data_map_table_horizontal_slider",
        "data_map_table_horizontal_text_field", "data_map_table_horizontal_stepper", "data_map_table_edit_menu_pub",
        "data_offset_%u_text_field", "data_scale_%u_text_field"}},
      {"ACQR_Channel_Preferences_Editor_Derived",
       {"apply_button", "defaults_button", "revert_button", "apply_warning_label", "derived_type_%u_pub",
        "channel_index_%u_pub", "average_type_%u_pub", "low_trigger_value_%u_text_field",
        "high_trigger_value_%u_text_field", "average_length_%u_text_field", "constant_1_%u_text_field",
        "constant_2_%u_text_field"}},
      {"ACQR_Device_Preferences_Overview", {"subtype_pub"}},
      {"ACQR_Unit_Device_Preferences_Overview", {"subtype_pub"}},
      {"ACQR_Device_Preferences_Editor",
       {"apply_button", "defaults_button", "revert_button", "apply_warning_label", "device_name_pub",
        "device_name_text_field", "does_segment_analog_input_voltages_button", "is_active_button", "report_type_pub"}},
      {"ACQR_Unit_Device_Preferences_Editor",
       {"apply_button", "defaults_button", "revert_button", "apply_warning_label", "device_name_pub",
        "device_name_text_field", "does_segment_analog_input_voltages_button", "is_active_button", "report_type_pub",
        "unit_content_view", "enumerate_button"}},
      {"ACQR_Export_Preferences_Editor",
       {"apply_button", "defaults_button", "revert_button", "apply_warning_label", "second_export_format_type_pub",
        "index_export_state_button", "second_export_state_button", "save_channel_values_button",
        "index_stdout_state_button", "second_stdout_state_button", "does_output_to_data_repository_button",
        "does_output_to_stdout_button", "command_type_pub", "does_log_to_system_console_button",
        "recording_state_channel_index_pub", "periodic_output_type_pub", "periodic_output_seconds_text_field",
        "periodic_output_path_text_field", "channel_export_state_%u_button", "channel_stdout_state_%u_button"}},
  };
  return *entries;
}

// The spelled-out names of every layout, kept for the process's life.
const std::vector<std::vector<std::string>> &acqr_template_names() {
  static const std::vector<std::vector<std::string>> *names = [] {
    auto *all = new std::vector<std::vector<std::string>>;
    for (const ACQR_Template_Entry &entry : acqr_template_entries()) {
      std::vector<std::string> spelled;
      for (const char *name : entry.names) {
        if (std::string(name).find("%u") == std::string::npos) {
          spelled.emplace_back(name);
          continue;
        }
        for (uint32_t i = 1; i <= k_acqr_family_size; ++i) {
          char buffer[96];
          std::snprintf(buffer, sizeof buffer, name, i);
          spelled.emplace_back(buffer);
        }
      }
      all->push_back(std::move(spelled));
    }
    return all;
  }();
  return *names;
}

}  // namespace

uint32_t ACQR_template_count() { return uint32_t(acqr_template_entries().size()); }

const char *ACQR_template_name_at(uint32_t index) {
  return index < ACQR_template_count() ? acqr_template_entries()[index].name : nullptr;
}

uint32_t ACQR_template_registration_count(uint32_t index) {
  return index < ACQR_template_count() ? uint32_t(acqr_template_names()[index].size()) : 0;
}

const char *ACQR_template_registration_name_at(uint32_t index, uint32_t position) {
  if (index >= ACQR_template_count() || position >= acqr_template_names()[index].size()) return nullptr;
  return acqr_template_names()[index][position].c_str();
}

uint8_t ACQR_write_templates(KOF_String *folder) {
  uint8_t written = 1;
  for (uint32_t i = 0; i < ACQR_template_count(); ++i) {
    std::vector<const char *> names;
    for (const std::string &name : acqr_template_names()[i]) names.push_back(name.c_str());
    names.push_back(nullptr);
    if (!HKE_write_template_book(folder, acqr_template_entries()[i].name, k_acqr_template_width, names.data()))
      written = 0;
  }
  return written;
}
