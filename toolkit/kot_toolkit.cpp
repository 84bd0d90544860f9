#include "toolkit/kot_toolkit.h"

#include "arrays/kog_library.h"

#include "toolkit/coding/kot_once.h"
#include "toolkit/coding/kot_coded_value_record.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_key_name_manager.h"
#include "toolkit/coding/kot_notice_record.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/coding/validators/kot_date_validator.h"
#include "toolkit/coding/validators/kot_number_list_validator.h"
#include "toolkit/coding/validators/kot_number_validator.h"
#include "toolkit/coding/validators/kot_string_validator.h"
#include "toolkit/online/zqpublic_file.h"
#include "toolkit/kit/koi_facades.h"
#include "toolkit/kit/koi_text.h"
#include "toolkit/kit/kot_drawing_device.h"
#include "toolkit/kit/kot_image_export_converter.h"
#include "toolkit/kit/koi_object.h"
#include "toolkit/kit/kot_color_table.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/kot_component_registry.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_document_link.h"
#include "toolkit/documents/kot_application_delegate.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/documents/kot_document_windows.h"
#include "toolkit/documents/kot_path_access.h"
#include "toolkit/documents/kot_facility_timer_task.h"
#include "toolkit/documents/kot_full_screen_controller.h"
#include "toolkit/documents/kot_print_info.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "toolkit/kit/kot_notification_center.h"
#include "toolkit/online/kot_account_records.h"
#include "toolkit/online/kot_credentials_validator.h"
#include "toolkit/online/kot_document_account_seam.h"
#include "toolkit/online/kot_mail_client.h"
#include "toolkit/online/kot_server_preferences.h"
#include "toolkit/online/kot_thread_messenger.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_run_loop.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_edit_object.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_light_graphics.h"
#include "toolkit/model/view/kot_view_edit_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_palette_resolver.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/kit/kot_link_node.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/model/view/kot_view_layer.h"
#include "toolkit/model/view/kot_view_layers.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/documents/kot_inspector_controller.h"
#include "toolkit/documents/kot_user_default_settings_window.h"
#include "toolkit/online/kot_application_companion.h"
#include "toolkit/online/kot_application_edit_object.h"
#include "toolkit/model/public/kot_adapter_bases.h"
#include "toolkit/model/public/zqpublic_state.h"

namespace {

typedef void (*Setup)(int32_t command);
typedef void (*Mode_Setup)(int32_t command, int32_t run_mode);

// One set-up of the start-up: `name` is the name of its flag when it has
// one of the toolkit's named flags.
struct Step {
  const char *name;
  Setup setup;
  Mode_Setup mode_setup;
};

void start_public_file(int32_t command) {
  if (command == 1) KOT_init_public_file_class();
}

void start_value_arrays(int32_t command) { KOG_initialize_library(uint32_t(command)); }

// In groups: facade base; root archive defaults; dictionary coding;
// colours and fonts; validators; run loop; services; facades; object
// model; graphics with editors; documents and the user facility; late
// classes.
// A new class inserts its set-up at its group's place.
const Step k_steps[] = {
    // 1 facade base
    {"KOI_Object", KOI_object_class_setup, nullptr},
    // 5 root-class archive defaults
    {"KOT_Archive_Defaults", KOT_archive_defaults_class_setup, nullptr},
    // 6 dictionary coding (value arrays first: archives hold them)
    {"KOG_Value_Arrays", start_value_arrays, nullptr},
    {"KOT_Dictionary_Coder", KOT_init_dictionary_coding, nullptr},
    {"KOT_Notice_Record", KOT_init_notice_record_class, nullptr},
    {"KOT_Key_Name_Manager", KOT_key_name_manager_class_setup, nullptr},
    {"KOT_Color_Value", KOT_color_value_class_setup, nullptr},
    // 7 colours and fonts
    {"KOT_Color_Table", KOT_color_table_class_setup, nullptr},
    {"KOT_Palette_Resolver", KOT_palette_resolver_class_setup, nullptr},
    {"KOT_Font", KOT_init_font, nullptr},
    {"KOT_Font_Cover", KOT_init_font_cover, nullptr},
    {"KOT_Font_Family_Set", KOT_init_font_family_set, nullptr},
    // 8 validators
    {"KOT_String_Validator", KOT_string_validator_class_setup, nullptr},
    {"KOT_Number_Validator", KOT_number_validator_class_setup, nullptr},
    {"KOT_Date_Validator", KOT_date_validator_class_setup, nullptr},
    {"KOT_Coded_Value_Record", KOT_init_coded_value_record_class, nullptr},
    {"KOT_Number_List_Validator", KOT_number_list_validator_class_setup, nullptr},
    // 9 run loop
    {"KOT_Event_Source", KOT_event_source_class_setup, nullptr},
    {"KOT_Run_Loop_Source", KOT_run_loop_source_class_setup, nullptr},
    {"KOT_Timer_Category", KOT_timer_category_class_setup, nullptr},
    {"KOT_Run_Loop_Port_Source", KOT_run_loop_port_source_class_setup, nullptr},
    {"KOT_Socket_Port_Source", KOT_socket_port_source_class_setup, nullptr},
    {"KOT_Run_Loop_Driver", KOT_run_loop_driver_class_setup, nullptr},
    {"KOT_Event_Record", KOT_event_record_class_setup, nullptr},
    {"KOT_Run_Loop_Source_Variant", KOT_run_loop_source_variant_class_setup, nullptr},
    {"KOT_Application_Event_Loop", KOT_application_event_loop_class_setup, nullptr},
    // messengers, answers and notifications
    {"KOT_Answer_Callback", KOT_answer_callback_class_setup, nullptr},
    {"KOT_Notification_Observer", KOT_notification_observer_class_setup, nullptr},
    // 10 services
    {"KOT_Bundle_Loader", KOT_init_bundle_loader, nullptr},
    {"KOT_Copy_Service", KOT_copy_service_class_setup, nullptr},
    // 11 facades
    {"KOI_Facades", KOI_facades_class_setup, nullptr},
    {"KOI_Image", KOI_image_class_setup, nullptr},
    {"KOT_Drawing_Device", KOT_drawing_device_class_setup, nullptr},
    {"KOT_Image_Export_Converter", KOT_image_export_converter_class_setup, nullptr},
    {"KOI_Control", KOI_control_class_setup, nullptr},
    {"KOI_Text", KOI_text_class_setup, nullptr},
    {"KOI_Window", KOI_window_class_setup, nullptr},
    {"KOI_Alert", KOI_alert_class_setup, nullptr},
    {"KOI_Scroll_View", KOI_scroll_view_class_setup, nullptr},
    {"KOI_Text_Field", KOI_text_field_class_setup, nullptr},
    {"KOT_Link_Node", KOT_link_node_class_setup, nullptr},
    {"KOT_Cursor_Set", KOT_cursor_set_class_setup, nullptr},
    // 13 object model
    {"KOT_Editor_Information", nullptr, KOT_init_editor_information},
    {"KOT_Edit_Object", KOT_edit_object_class_setup, nullptr},
    {"KOT_Arranger", KOT_arranger_class_setup, nullptr},
    {"KOT_Graphic_Master", KOT_graphic_master_class_setup, nullptr},
    {"KOT_Graphic_Bounds_Part", KOT_graphic_bounds_part_class_setup, nullptr},
    {"KOT_Graphic_Name_Part", KOT_graphic_name_part_class_setup, nullptr},
    {"KOT_Graphic_Source", KOT_graphic_source_class_setup, nullptr},
    {"KOT_Graphic_Draw", KOT_graphic_draw_class_setup, nullptr},
    {"KOT_Graphic_Container", KOT_graphic_container_class_setup, nullptr},
    {"KOT_Graphic_Edit", KOT_graphic_edit_class_setup, nullptr},
    {"KOT_Graphic_Script", KOT_graphic_script_class_setup, nullptr},
    {"KOT_Light_Graphics", KOT_light_graphics_class_setup, nullptr},
    {"KOT_View_Layer", KOT_view_layer_class_setup, nullptr},
    {"KOT_Coordinate_Layer", KOT_coordinate_layer_class_setup, nullptr},
    {"KOT_Page_Layer", KOT_page_layer_class_setup, nullptr},
    {"KOT_Animation_Layer", KOT_animation_layer_class_setup, nullptr},
    {"KOT_Selector_Manager", KOT_selector_manager_class_setup, nullptr},
    {"KOT_Selector_Panels", KOT_selector_panels_class_setup, nullptr},
    {"KOT_View_Edit_Part", KOT_view_edit_part_class_setup, nullptr},
    {"KOT_View_Master", KOT_view_master_class_setup, nullptr},
    // 15 graphics with editors and selectors
    {"KOT_Component_Registry", KOT_init_component_registry, nullptr},
    // 20 documents and the user facility
    {"KOT_User_Facility", KOT_init_user_facility_class, nullptr},
    {"KOT_Server_User_Facility", KOT_init_user_facility, nullptr},
    {"KOT_Document_Account_Seam", KOT_install_document_account_seam, nullptr},
    {"KOT_Document_Folder", KOT_document_folder_class_setup, nullptr},
    {"KOT_Document_Link", KOT_document_link_class_setup, nullptr},
    {"KOT_Controls_Holder", KOT_controls_holder_class_setup, nullptr},
    {"KOT_Document", KOT_document_class_setup, nullptr},
    {"KOT_Document_Manager", KOT_document_manager_class_setup, nullptr},
    {"KOT_Path_Access", KOT_path_access_class_setup, nullptr},
    {"KOTN_Document_Window", KOT_document_windows_class_setup, nullptr},
    {"KOT_Application_Delegate", KOT_application_delegate_class_setup, nullptr},
    {"KOT_Inspector_Controller", KOT_inspector_controller_class_setup, nullptr},
    {"KOT_User_Default_Settings_Window", KOT_init_user_default_settings_window, nullptr},
    {"KOT_Print_Info", KOT_print_info_class_setup, nullptr},
    {"KOT_Full_Screen_Controller", KOT_full_screen_controller_class_setup, nullptr},
    {"KOT_Facility_Timer_Task", KOT_facility_timer_task_class_setup, nullptr},
    {"KOT_Thread_Messenger", KOT_thread_messenger_class_setup, nullptr},
    // online accounts: credential rules and scrambler tables, records, mail
    {"KOT_Credentials_Validator", KOT_credentials_validator_class_setup, nullptr},
    {"KOT_Account_Records", KOT_account_records_class_setup, nullptr},
    {"KOT_Server_Preferences", KOT_server_preferences_class_setup, nullptr},
    {"KOT_Mail_Client", KOT_mail_client_class_setup, nullptr},
    {"KOT_Application_Edit_Object", KOT_init_application_edit_object, nullptr},
    {"KOT_Application_Companion", KOT_init_application_companion, nullptr},
    // 21 public classes
    {"ZQPUBLIC_File", start_public_file, nullptr},
    {"ZQPUBLIC_ContainerView", ZQPUBLIC_container_view_class_setup, nullptr},
    {"KOT_Model_Object_Adapter", KOT_adapter_bases_class_setup, nullptr},
    // 22 selector panels and late classes
    {"KOTN_Font_Manager", KOTN_init_font_manager, nullptr},
};

constexpr uint32_t k_step_count = sizeof(k_steps) / sizeof(k_steps[0]);

}  // namespace

extern "C" {

void KOT_start_toolkit(int32_t command, int32_t run_mode) {
  for (const Step &step : k_steps) {
    if (step.setup) step.setup(command);
    else step.mode_setup(command, run_mode);
  }
}

void KOT_initialize_toolkit(uint32_t once_code, uint32_t run_mode) {
  KOT_start_toolkit(static_cast<int32_t>(once_code), static_cast<int32_t>(run_mode));
}

uint32_t KOT_start_up_step_count(void) { return k_step_count; }

const char *KOT_start_up_step_name(uint32_t index) { return index < k_step_count ? k_steps[index].name : nullptr; }

int32_t KOT_start_up_step_runs(uint32_t index) {
  if (index >= k_step_count) return -1;
  KOT_Once *once = KOT_Once::named(k_steps[index].name);
  return once ? static_cast<int32_t>(once->runs.load()) : -1;
}

}

extern "C" void KOT_start_library(int32_t command, int32_t run_mode) {
  KOT_start_toolkit(command, run_mode);
}
