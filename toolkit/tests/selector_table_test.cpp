// Every operation the toolkit's classes define can be sent by name.
#include "foundation/core/zq_selector_check.h"

#include <gtest/gtest.h>

#include <string>
#include "foundation/tests/support/zq_spelling_check.h"

// Written by the build beside the library's generated tables.
extern "C" uint32_t zq_check_selector_tables_Quorvel_KOT(void (*note)(const char *, void *), void *context);

// The build's generated tables supply the list of operations, so this test names no class itself
// and covers whatever the linked check function knows about. Two results come back from the one
// call: a number, which alone decides whether the test passes, and lines of text, which only
// explain a failure. A non-zero count therefore fails the test even if no line was noted, and
// noted lines with a count of zero would pass unseen. Rows for exact spellings belong in
// k_spellings below, because this test does not say which spelling an operation should have.
TEST(SelectorTables, EveryToolkitOperationIsSendable) {
  // The check function gets this string's address as its untyped context and hands it back with
  // each note, so the string has to be declared before the call and stay alive until the
  // expectation has printed it. It starts empty and is only ever appended to, which keeps the
  // notes in the order they were reported. If nothing is reported it stays empty, and a failing
  // count then prints without further detail.
  std::string faults;
  // The callback captures nothing, because only a lambda without captures converts to the plain
  // function pointer that the C interface takes; its state has to travel through the context
  // pointer instead. The cast inside must name exactly the type whose address is passed as the
  // last argument. The compiler cannot check that pair, so change both together. Each note gets
  // its own line ending: notes "a" and "b" leave "a\nb\n" in the string. The line must be a real C
  // string, since a std::string is built from it.
  uint32_t count = zq_check_selector_tables_Quorvel_KOT(
      [](const char *line, void *out) { *static_cast<std::string *>(out) += std::string(line) + "\n"; }, &faults);
  // The count is compared with an unsigned zero to match its uint32_t type. The collected text is
  // streamed into the message, so one failed run shows the noted lines together instead of
  // stopping at the first, which helps when a change to the tables breaks several operations at
  // once. On success the text is not printed.
  EXPECT_EQ(count, 0u) << faults;
}

// Operations with two or more arguments answer the system's own spellings;
// the second spelling of a row is where the colons once were wrongly placed,
// and no longer answers.
static const ZQT_Spelling k_spellings[] = {
    {"KOI_Alert", "KOI_begin_alert_sheet_with_title:message:default_button_title:alternate_button_title:other_button_title:window:result:", "KOI_begin_alert_sheet:with_title:message:default_button_title:alternate_button_title:other_button_title:window_result:"},
    {"KOI_Alert", "KOI_run_alert_sheet_with_title:message:default_button_title:alternate_button_title:other_button_title:window:", "KOI_run_alert_sheet:with_title_message:default_button_title:alternate_button_title:other_button_title:window:"},
    {"KOI_Alert", "KOI_run_alert_with_title:message:default_button_title:alternate_button_title:other_button_title:", "KOI_run_alert:with_title_message:default_button_title:alternate_button_title:other_button_title:"},
    {"KOI_Scroller", "KOI_update_to_float_value:knob_percentage:", "KOI_update:to_float_value_knob_percentage:"},
    {"KOI_Text_Field", "KOI_update_to_widestring_value:enter_type:", "KOI_update:to_widestring_value_enter_type:"},
    {"KOI_Window", "KOI_init_with_content_rectangle:style_mask:backing_type:is_defer:screen:", "KOI_init_with_content_rectangle_style_mask_backing:type:is:defer:screen:"},
    {"KOT_Borderless_Window", "KOI_init_with_content_rectangle:style_mask:backing_type:is_defer:", "KOI_init_with_content_rectangle_style_mask_backing:type:is:defer:"},
    {"KOT_Dictionary_Coder", "KOT_append_key_index_to:index:", "KOT_append_key_index:to_index:"},
    {"KOT_Dictionary_Coder", "KOT_append_underscored_index_to:index:", "KOT_append_underscored_index:to_index:"},
    {"KOT_Dictionary_Coder", "KOT_encode_byte_matrix:rows:columns:for_key:", "KOT_encode_byte_matrix_rows:columns:for:key:"},
    {"KOT_Dictionary_Coder", "KOT_init_with_level:document:owner:object_names:named_objects:options:", "KOT_init_with_level:document:owner:object:names_named:objects_options:"},
    {"KOT_Dictionary_Coder", "KOT_value_for_key:status:", "KOT_value:for_key_status:"},
    {"KOT_Document", "KOTN_create_document_for:placement:window_type:", "KOTN_create:document:for_placement_window_type:"},
    {"KOT_Document", "KOTN_load_widget_from_file:holder:mode:", "KOTN_load_widget:from:file_holder_mode:"},
    {"KOT_Document", "KOT_init_with_document_manager:is_managed:", "KOT_init_with_document:manager_is_managed:"},
    {"KOT_Document_Folder", "KOTN_make_unique_path_in_base:extension:", "KOTN_make_unique_path:in_base_extension:"},
    {"KOT_Document_Folder", "KOTN_set_path_in_base:extension:", "KOTN_set_path:in_base_extension:"},
    {"KOT_Document_Manager_Interface", "KOTN_check_book:quiet_level:", "KOTN_check_book_quiet:level:"},
    {"KOT_Key_Name_Manager_Variant", "KOT_intern_value_for_identifier:in_table:", "KOT_intern_value:for_identifier_in_table:"},
    {"KOT_Platform_Window", "KOI_update_to_frame:do_display:", "KOI_update:to_frame_do_display:"},
    {"KOI_Cell", "KOI_draw_with_frame:in_view:", nullptr},
    {"KOI_Control", "KOI_append_target:action:type:", nullptr},
    {"KOI_Image", "KOI_draw_in_rectangle:using_composite_type:fraction:", nullptr},
    {"KOI_Label", "KOI_update_to_format_type:font:formatter:", nullptr},
    {"KOI_Scroll_View", "KOI_scroll_so_view:shows_the_rectangle:", nullptr},
    {"KOI_Text_View", "KOI_replace_characters_in_interval:with_rtf_data:", nullptr},
    {"KOI_View", "KOI_convert_point:from_view:", nullptr},
    {"KOT_Answer_Callback", "KOT_init_with_target:action:", nullptr},
    {"KOT_Application_Event_Loop", "KOT_discard_events_matching_mask:before_record:", nullptr},
    {"KOT_Bundle_Loader", "KOT_get_path:for_resource:of_type:in_directory:", nullptr},
    {"KOT_Class_Information_Interface", "HK_install_parts_in:basic_only:", nullptr},
    {"KOT_Color_Value", "KOT_init_with_red:green:blue:alpha:", nullptr},
    {"KOT_Component_Registry", "KOI_connect_behavior:named:context:", nullptr},
    {"KOT_Coordinate_Layer", "KOT_update_coordinate_mapping:to:", nullptr},
    {"KOT_Copy_Service", "KOT_init_with_pasteboard:name:", nullptr},
    {"KOT_Copy_Service_Contents_File", "KOT_observe_power_off_with:selector:", nullptr},
    {"KOT_Copy_Service_Provider", "KOT_provide_data_of_type:for_copy_service:", nullptr},
    {"KOT_Date_Validator", "KOT_parse_text:into_date:", nullptr},
    {"KOT_Document_Link", "KOTN_init_with_owner:document:", nullptr},
    {"KOT_Drawing_Device", "KOT_draw_cached_image_of:composite_type:in_rectangle:", nullptr},
    {"KOT_Encoding_Options", "KOT_copy_object:document:context:", nullptr},
    {"KOT_Event_Record", "KOT_init_with_native_event:view:", nullptr},
    {"KOT_Facility_Timer_Task", "KOT_init_with_interval:target:action:event_mask:start:", nullptr},
    {"KOT_Font", "KOT_fit_text:into:mode:kind:width:max_width:", nullptr},
    {"KOT_Font_Cover", "KOT_font_named:size:", nullptr},
    {"KOT_Font_Family_Set", "KOI_set_selected_font:is_multiple:", nullptr},
    {"KOT_Graphic_Bounds_Part", "KOT_draw_cached_image:flag:", nullptr},
    {"KOT_Graphic_Container", "KOT_auto_resize_bounds:from_container_bounds:to_container_bounds:", nullptr},
    {"KOT_Graphic_Edit", "HK_apply_history_step:mode:", nullptr},
    {"KOT_Graphic_Script", "KOT_register_object:name:", nullptr},
    {"KOT_Image_Data", "KOT_draw_bitmap_bytes:operation:size:alpha:transform:", nullptr},
    {"KOT_Image_Export_Converter", "HK_bind_graphic:output:", nullptr},
    {"KOT_Inspector_Controller_Interface", "KOT_init_with_user_facility:index:", nullptr},
    {"KOT_Native_Matrix", "KOI_update_tool_tip_widestring:for_entry_at_2D_index:", nullptr},
    {"KOT_Notification_Observer", "KOT_remove_observer:name:object:", nullptr},
    {"KOT_Number_List_Validator", "KOT_append_validation_message_to:for_control:", nullptr},
    {"KOT_Page_Layer", "KOT_cache_graphic:with_data:", nullptr},
    {"KOT_Page_Swapping_Layer", "KOT_resize_view_from:to:", nullptr},
    {"KOT_Page_View_Server_Connection", "KOF_write_contents:length:", nullptr},
    {"KOT_Page_View_Server_Request", "KOT_add_field:characters:length:", nullptr},
    {"KOT_Run_Loop_Driver", "KOT_add_port_source:mode_type:", nullptr},
    {"KOT_Selector_Manager", "KOT_selector_of_class:variant:", nullptr},
    {"KOT_Selector_Panel", "KOT_init_with_selector_manager:variant:", nullptr},
    {"KOT_Server_Transfer", "KOT_bind_connection:mode:user_facility:", nullptr},
    {"KOT_Server_User_Facility", "KOT_note_activity_of_document:phase:", nullptr},
    {"KOT_String_Validator_Variant", "KOT_append_display_text_of_current_text:adding:", nullptr},
    {"KOT_Surface_Drawing_Device", "KOT_draw_cg_image:data_type:composite_type:size:in_rectangle:", nullptr},
    {"KOT_Text_Dictionary_Coder", "KOT_encode_root_object:into_string:document:options:", nullptr},
    {"KOT_Timer_Source", "KOT_init_with_driver:interval:target:action:argument:repeats:", nullptr},
    {"KOT_User_Facility", "KOT_detach_editors_of_class:from_object:", nullptr},
    {"KOI_Window", "KOI_resign_first_responder:", nullptr},
    {"KOI_Window", "KOI_resign_first_responder_for:", nullptr},
    {"KOT_Image_Drag_Helper", "KOT_begin_image_drag:from_view:event:rectangle:item:", nullptr},
    {"KOT_Image_Drag_Helper", "KOT_init_with_owner:holder:", nullptr},
    {"KOI_Page_Layout", "KOI_acquire_attributes_for_print_information:target:", nullptr},
    {"KOT_Application_Edit_Object", "KOT_apply_report_type", nullptr},
    {"KOT_Application_Edit_Object", "KOT_apply_request_flags", nullptr},
    {"KOT_Application_Edit_Object", "KOT_select_host_index:", nullptr},
    {"KOT_Application_Edit_Object", "KOT_store_host_type", nullptr},
    {"KOT_Application_Edit_Object", "get_KOT_host_type", nullptr},
    {"KOT_Application_Edit_Object", "get_KOT_host_ip_address", nullptr},
    {"KOT_Application_Edit_Object", "get_KOT_host_name", nullptr},
    {"KOT_Application_Edit_Object", "get_KOT_host_names", nullptr},
    {"KOT_Application_Edit_Object", "get_KOT_host_index", nullptr},
    {"KOT_Application_Edit_Object", "get_KOT_login_result", nullptr},
    {"KOT_Application_Edit_Object", "get_KOT_is_login_required", nullptr},
    {"KOT_Application_Edit_Object", "get_KOT_account_features", nullptr},
    {"KOT_Application_Edit_Object", "get_KOT_registration", nullptr},
    {"KOT_Document", "KOT_is_changed", nullptr},
    {"KOT_Document", "KOT_has_saved_path", nullptr},
    {"KOT_Document", "KOT_auto_save", nullptr},
    {"KOT_Document", "get_KOT_transfer", nullptr},
    {"KOT_Document", "set_KOT_transfer:", nullptr},
    {"KOT_Controls_Holder", "get_KOT_connection", nullptr},
    {"KOT_Controls_Holder", "set_KOT_connection:", nullptr},
    {"KOT_Controls_Holder", "get_KOT_document_folder", nullptr},
    {"KOT_Document_Manager", "get_KOTN_file_extension", nullptr},
};

// A row gives a class, a spelling that must answer and, where it isn't nullptr, one that must not.
// Colons mark the arguments, so their places matter as well as their number:
// "KOI_update_to_float_value:knob_percentage:" and "KOI_update:to_float_value_knob_percentage:"
// both take two arguments yet are different names. Rows without a colon, such as "KOT_is_changed",
// name operations without arguments. A class may have several rows, and near twins such as
// KOI_resign_first_responder: and KOI_resign_first_responder_for: need one each. The helper's
// result is compared with an empty string, so whatever it reports appears in the failure.
TEST(SelectorTables, OperationsAnswerTheSystemsSpellings) { EXPECT_EQ(zqt_spelling_faults(k_spellings), ""); }
