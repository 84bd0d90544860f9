// The application preferences inspector: the settings of the application
// itself, held by the engine's preferences object (and, on its "Client"
// page, by the user facility of a served user), take effect and are stored
// at once, without Apply or undo. Its tab pop-up also hands the inspector
// window to the Start, Console, Copy Service, Mail Support and Server
// panels, and it follows the inspector page the preferences object asks
// for (a reported message opens the console, a login request the start
// panel on one of its pages).
#pragma once

#include <cstdint>
#include <string>

#include "editors/framework/hke_editor.h"

class HK_Engine_Preferences;
class KOT_Editor_Information;

// The resolutions the panel accepts, inclusive.
inline constexpr uint32_t HKE_EXPORT_DPI_MINIMUM = 10;
inline constexpr uint32_t HKE_EXPORT_DPI_MAXIMUM = 1200;

// The requested inspector pages the inspector follows.
enum HKE_Application_Page : uint32_t {
  HKE_APPLICATION_PAGE_MAIN = 1,
  HKE_APPLICATION_PAGE_START = 2,
  HKE_APPLICATION_PAGE_CONSOLE = 3,
  HKE_APPLICATION_PAGE_LATEST_MESSAGE = 4,
  HKE_APPLICATION_PAGE_COPY_SERVICE = 5,
  HKE_APPLICATION_PAGE_MAIL_SUPPORT = 6,
  HKE_APPLICATION_PAGE_START_FIRST = 21,  // 21 to 25: a page of the start panel
  HKE_APPLICATION_PAGE_START_LAST = 25,
};

// The tab pop-up's entries, in order.
enum HKE_Application_Tab : uint32_t {
  HKE_APPLICATION_TAB_APPLICATION = 0,
  HKE_APPLICATION_TAB_START = 1,
  HKE_APPLICATION_TAB_CONSOLE = 2,
  HKE_APPLICATION_TAB_COPY_SERVICE = 3,
  HKE_APPLICATION_TAB_MAIL_SUPPORT = 4,
  HKE_APPLICATION_TAB_SERVER = 5,
  HKE_APPLICATION_TAB_COUNT = 6,
};

// The tab entry a requested page selects (HKE_APPLICATION_TAB_COUNT for
// none) and, for the start panel's pages, the index of its page button
// (0xFFFFFFFF for none).
uint32_t HKE_application_tab_of_page(uint32_t page, uint32_t *start_button);

// The facility kind whose preferences live on the server.
inline constexpr uint32_t HKE_APPLICATION_SERVED_KIND = 2;
// The served user's page action that reloads the page with a new theme.
inline constexpr uint32_t HKE_APPLICATION_THEME_PAGE_ACTION = 3;

// A field's text as a resolution: only decimal digits (blanks around them
// allowed) within the accepted range give 1 and the value; signs, points,
// "nan", empty or too large texts give 0. Nothing is cast before the check.
uint8_t HKE_export_dpi_from_text(const std::string &text, uint32_t *dpi);
// A stepper's value as a resolution: a finite value within the range, then
// truncated; 0 otherwise.
uint8_t HKE_export_dpi_from_value(double value, uint32_t *dpi);

// Pop-up entries of the settings and the values they stand for.
uint32_t HKE_recent_documents_entry_of(uint32_t maximum);     // 20 → 2, 15 → 1, else 0
uint32_t HKE_recent_documents_of_entry(uint32_t entry);       // 2 → 20, 1 → 15, else 5
uint32_t HKE_system_type_entry_of(int32_t system_type);       // 0..6 → type + 1, else 0
int32_t HKE_system_type_of_entry(uint32_t entry);             // 2..7 → entry - 1, else 0

class HKE_Application_Editor : public HKE_Editor {
  ZQ_DECLARE_CLASS(HKE_Application_Editor)

  // Outlets, in the order they are registered.
  ZQ_Root *interface_theme_type_pub = nullptr;
  ZQ_Root *number_selector_type_pub = nullptr;
  ZQ_Root *does_use_cursor_selector_button = nullptr;
  ZQ_Root *does_use_information_selector_button = nullptr;
  ZQ_Root *recent_documents_maximum_pub = nullptr;
  ZQ_Root *does_use_audio_commands_button = nullptr;
  ZQ_Root *is_programmer_button = nullptr;
  ZQ_Root *export_representation_type_pub = nullptr;
  ZQ_Root *export_color_space_type_pub = nullptr;
  ZQ_Root *export_dpi_text_field = nullptr;
  ZQ_Root *export_dpi_stepper = nullptr;
  ZQ_Root *export_compression_factor_slider = nullptr;
  ZQ_Root *export_compression_factor_stepper = nullptr;
  ZQ_Root *does_chart_tasks_standalone_inspector_button = nullptr;
  ZQ_Root *custom_cloud_host_name_text_field = nullptr;
  ZQ_Root *agent_type_pub = nullptr;
  ZQ_Root *agent_style_type_pub = nullptr;
  ZQ_Root *system_type_pub = nullptr;
  ZQ_Root *language_type_pub = nullptr;
  HK_Engine_Preferences *preferences = nullptr;  // the edited object's, not retained
  ZQ_Root *shown_panel = nullptr;  // the last panel handed the window, not retained

  // The record naming this inspector, its overview and its five panels
  // (made once, kept for the life of the process).
  static KOT_Editor_Information *get_HKE_editor_information();
  static KOT_Editor_Information *get_KOT_class_editor_information() { return get_HKE_editor_information(); }

  HKE_Application_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  // The engine's application companion; the preferences are its edit part.
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  void HKE_update_controls() override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_forget_object(ZQ_Root *object) override;
  // Follows the preferences object's requested inspector page.
  uint8_t KOT_handle_kind_change(ZQ_Root *sender) override;

  // No undo: the bracket around each change is empty.
  virtual void HKE_prepare_change() {}
  virtual void HKE_commit_change() {}

  // ---- Pages ----
  virtual void HKE_refresh_tab();
  virtual void HKE_refresh_client_tab();
  virtual void HKE_update_tab_availability();

  // ---- Panels of the tab pop-up ----
  virtual void HKE_show_start_panel(ZQ_Root *sender);
  virtual void HKE_show_console_panel(ZQ_Root *sender);
  virtual void HKE_show_copy_service_panel(ZQ_Root *sender);
  virtual void HKE_show_mail_support_panel(ZQ_Root *sender);
  virtual void HKE_show_server_panel(ZQ_Root *sender);

  // ---- Tab pop-up delegate ----
  virtual void HK_control_did_begin_panel(ZQ_Root *behaviour);
  virtual uint8_t HK_control_should_include_item_at_index_flags(ZQ_Root *control, ZQ_Root *item, uint32_t index,
                                                               uint32_t flags);
  virtual void HK_control_did_highlight_item(ZQ_Root *control, ZQ_Root *item);

  // ---- "Main" page ----
  virtual void HKE_show_export_representation();
  virtual void HKE_show_export_color_space();
  virtual void HKE_show_export_dpi();
  virtual void HKE_show_export_compression();
  virtual void HKE_show_interface_theme();
  virtual void HKE_show_number_selector();
  virtual void HKE_show_recent_documents_maximum();
  virtual void HKE_show_switches();
  virtual void HKE_set_interface_theme(ZQ_Root *sender);
  virtual void HKE_set_number_selector(ZQ_Root *sender);
  virtual void HKE_set_uses_cursor_selector(ZQ_Root *sender);
  virtual void HKE_set_uses_information_selector(ZQ_Root *sender);
  virtual void HKE_set_recent_documents_maximum(ZQ_Root *sender);
  virtual void HKE_set_uses_audio_commands(ZQ_Root *sender);
  virtual void HKE_set_is_programmer(ZQ_Root *sender);
  virtual void HKE_set_export_representation(ZQ_Root *sender);
  virtual void HKE_set_export_color_space(ZQ_Root *sender);
  virtual void HKE_set_export_dpi(ZQ_Root *sender);
  virtual void HKE_set_export_compression(ZQ_Root *sender);
  virtual void HKE_set_uses_chart_tasks_inspector(ZQ_Root *sender);

  // ---- "Client" page ----
  virtual void HKE_set_custom_cloud_host(ZQ_Root *sender);
  virtual void HKE_set_agent_type(ZQ_Root *sender);
  virtual void HKE_set_agent_style(ZQ_Root *sender);
  virtual void HKE_set_system_type(ZQ_Root *sender);
  virtual void HKE_set_language(ZQ_Root *sender);

  HK_Engine_Preferences *HKE_preferences();
  uint32_t HKE_facility_kind();
  ZQ_Root *get_HKE_shown_panel() { return shown_panel; }

 private:
  void show_panel(uint32_t tab);
};

extern "C" void HKE_application_editor_class_setup(int32_t mode);
