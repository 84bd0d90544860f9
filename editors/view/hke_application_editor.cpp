/*
 * Runs the application inspector: shows engine preferences on a "Main" and a "Client" page and
 * writes edits back, while other entries of the tab pop-up open separate panel editors.
 * KOT_attach_to_graphic fetches the preferences that nearly all the later show and set methods
 * work on, and without them these methods do little or nothing. A control's action reads the
 * outlet, converts a pop-up index to the stored value and passes it to the preferences or the user
 * facility. A page requested through the preferences is followed by KOT_handle_kind_change, which
 * shares the kind_change_in_progress flag and shown_panel with show_panel.
 */
#include "editors/view/hke_application_editor.h"

#include <cmath>
#include <cstring>

#include "editors/framework/hke_control_bindings.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/shapes/hke_shape_support.h"
#include "editors/view/hke_view_panel_editor.h"
#include "engine/controls/hk_group_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_slider_behavior.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/documents/hk_engine_preferences.h"
#include "engine/panels/hk_panel_sends.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/model/editors/kot_editor_information.h"

ZQ_DEFINE_CLASS(HKE_Application_Editor, HKE_Editor, {}, {})

namespace {

// The tab pop-up: titles and actions, in order.
const struct {
  // Entry order must match the HKE_APPLICATION_TAB_ constants, because KOT_handle_kind_change
  // selects entries by those numbers.
  const char *title;
  // Resolved by name at run time, so a renamed method needs the same change here; the compiler
  // cannot notice a mismatch.
  const char *action;
} k_hke_application_tabs[HKE_APPLICATION_TAB_COUNT] = {
    {"Application", "KOT_show_main_tab:"},           {"Start", "HKE_show_start_panel:"},
    {"Console", "HKE_show_console_panel:"},          {"Copy Service", "HKE_show_copy_service_panel:"},
    {"Mail Support", "HKE_show_mail_support_panel:"}, {"Server", "HKE_show_server_panel:"},
};

// The classes of the entries (after the inspector itself), as the editor
// information names them.
const char *const k_hke_application_panel_classes[HKE_APPLICATION_TAB_COUNT] = {
    "HKE_Application_Editor",         "HKE_Application_Start_Editor", "HKE_Application_Console_Editor",
    "HKE_Application_Copy_Service_Editor", "HKE_Application_Mail_Editor", "HKE_Application_Server_Editor"};

// The "Client" page's pop-ups and their titles.
const char *const k_hke_application_agent_titles[] = {"None", "Chrome", "Edge", "Firefox", "Safari"};
// The index is itself the style value: 1 to 4 go to the facility unchanged and 0 stands for none,
// so reordering these titles changes what gets set.
const char *const k_hke_application_style_titles[] = {"None", "Desktop", "Tablet", "Phone", "Web"};
// Offset by one from the system type: type 0 is entry 1 ("None") and type 1 is entry 2 ("macOS").
// Entry 0 is kept for types outside the known range.
const char *const k_hke_application_system_titles[] = {"Uninitialized", "None", "macOS", "iOS",
                                                        "iPadOS", "Windows", "Android", "Linux"};
// With a single entry there is no index to convert; HKE_refresh_client_tab shows entry 0 and
// HKE_set_language does not read the pop-up.
const char *const k_hke_application_language_titles[] = {"English"};

// The "Main" page's pop-ups: the entries stand for the values the show and
// set operations map (recent documents 5, 15, 20; themes 2, 3, 4; number
// selectors 1, 2, 3; representations 0, 1, 101, 204, 205, 206; colour
// spaces 0, 1).
const char *const k_hke_application_theme_titles[] = {"Automatic", "Light", "Dark"};
const char *const k_hke_application_number_titles[] = {"Standard", "Calculator", "Dial"};
const char *const k_hke_application_recent_titles[] = {"5", "15", "20"};
// Entry positions are tied to the chain of comparisons in HKE_show_export_representation; for
// example type 204 selects entry 3, "TIFF".
const char *const k_hke_application_representation_titles[] = {"Default", "Text Dictionary", "Native Image",
                                                                "TIFF",    "JPEG",            "PNG"};
const char *const k_hke_application_color_space_titles[] = {"RGB", "CMYK"};
// Must equal the number of system titles: it is both the fill count of the pop-up and the upper
// bound in HKE_system_type_of_entry.
constexpr uint32_t k_hke_application_system_count = 8;

uint32_t hke_application_item(ZQ_Root *popup) { return HKE_shape_popup_index(popup); }

// Sets the step of a stepper control. A control with another kind of behaviour is left alone,
// since the cast then yields null.
void hke_application_set_increment(ZQ_Root *control, double increment) {
  if (auto *stepper = dynamic_cast<HK_Stepper_Behavior *>(HKE_shape_behavior_of(control)))
    stepper->set_HK_increment(increment);
}

}  // namespace

// Translates a requested inspector page into a pop-up entry and, for pages that lie inside the
// start panel, the button to press there. HKE_APPLICATION_TAB_COUNT means the page belongs to no
// entry, so callers must compare against it before selecting. start_button may be null.
uint32_t HKE_application_tab_of_page(uint32_t page, uint32_t *start_button) {
  // Written before any return, so the caller can rely on 0xFFFFFFFF meaning "no button" whichever
  // page was asked for.
  if (start_button) *start_button = 0xFFFFFFFFu;
  switch (page) {
    case HKE_APPLICATION_PAGE_MAIN: return HKE_APPLICATION_TAB_APPLICATION;
    case HKE_APPLICATION_PAGE_START: return HKE_APPLICATION_TAB_START;
    case HKE_APPLICATION_PAGE_CONSOLE:
    // The latest-message page has no entry of its own and shares the console's.
    case HKE_APPLICATION_PAGE_LATEST_MESSAGE: return HKE_APPLICATION_TAB_CONSOLE;
    case HKE_APPLICATION_PAGE_COPY_SERVICE: return HKE_APPLICATION_TAB_COPY_SERVICE;
    case HKE_APPLICATION_PAGE_MAIL_SUPPORT: return HKE_APPLICATION_TAB_MAIL_SUPPORT;
    default: break;
  }
  // Pages of this range map to buttons by their distance from the first: the third page of the
  // range gives button 2. The plain start page above selects the same entry without a button.
  if (page >= HKE_APPLICATION_PAGE_START_FIRST && page <= HKE_APPLICATION_PAGE_START_LAST) {
    if (start_button) *start_button = page - HKE_APPLICATION_PAGE_START_FIRST;
    return HKE_APPLICATION_TAB_START;
  }
  return HKE_APPLICATION_TAB_COUNT;
}

// Parses a typed resolution by hand so that only plain decimal digits count: signs, decimal
// points, units and inner blanks are refused. Blanks and tabs around the number are allowed.
// Returns 1 and writes dpi on success; on 0 dpi is left untouched, also for empty text.
uint8_t HKE_export_dpi_from_text(const std::string &text, uint32_t *dpi) {
  const size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return 0;
  // Cannot fail here, because the search above has already found a character that is not blank.
  const size_t end = text.find_last_not_of(" \t");
  uint32_t value = 0;
  for (size_t i = begin; i <= end; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return 0;
    // For " 300 " begin is 1 and end is 3, and value runs through 3, 30 and 300.
    value = value * 10 + uint32_t(c - '0');
    // Tested after each digit, so a long run of digits is refused as soon as it passes the maximum
    // instead of being accumulated further.
    if (value > HKE_EXPORT_DPI_MAXIMUM) return 0;
  }
  // The minimum can only be judged once the number is complete, as the first digits of a valid
  // entry may be below it.
  if (value < HKE_EXPORT_DPI_MINIMUM) return 0;
  *dpi = value;
  return 1;
}

// Same contract as the text version, for the stepper. The finite test is needed because NaN
// compares false with both limits and would otherwise reach the integer conversion. A fraction is
// cut off, not rounded: 150.9 gives 150.
uint8_t HKE_export_dpi_from_value(double value, uint32_t *dpi) {
  if (!std::isfinite(value) || value < HKE_EXPORT_DPI_MINIMUM || value > HKE_EXPORT_DPI_MAXIMUM) return 0;
  *dpi = uint32_t(value);
  return 1;
}

// A stored maximum other than 15 or 20 shows as entry 0, so 10 would appear as "5"; the preference
// itself changes only when the user picks an entry.
uint32_t HKE_recent_documents_entry_of(uint32_t maximum) { return maximum == 20 ? 2 : maximum == 15 ? 1 : 0; }
// Inverse of the function above for the three listed values: 15 gives entry 1, which gives 15
// again.
uint32_t HKE_recent_documents_of_entry(uint32_t entry) { return entry == 2 ? 20 : entry == 1 ? 15 : 5; }
// Types 0 to 6 become entries 1 to 7; a negative type or one above 6 falls back to entry 0,
// "Uninitialized".
uint32_t HKE_system_type_entry_of(int32_t system_type) {
  return system_type >= 0 && system_type <= 6 ? uint32_t(system_type) + 1 : 0;
}
// Entries 2 to 7 give types 1 to 6. Entries 0 and 1 both give 0, so choosing "Uninitialized" sets
// type 0, which is later shown as entry 1, "None".
int32_t HKE_system_type_of_entry(uint32_t entry) {
  return entry >= 2 && entry < k_hke_application_system_count ? int32_t(entry) - 1 : 0;
}

// ---- Class data ----

KOT_Editor_Information *HKE_Application_Editor::get_HKE_editor_information() {
  // Built once, on the first call, and shared by all instances of the inspector; C++ guarantees a
  // single initialisation of a local static. It is not released here.
  static KOT_Editor_Information *const record = [] {
    // The overview editor is slotted in after the inspector, so from there on positions in this
    // list are one higher than in the panel table: the start editor is 1 there and 2 here. The two
    // indexes must not be mixed.
    const char *const order[] = {k_hke_application_panel_classes[0], "HKE_Overview_Editor",
                                 k_hke_application_panel_classes[1], k_hke_application_panel_classes[2],
                                 k_hke_application_panel_classes[3], k_hke_application_panel_classes[4],
                                 k_hke_application_panel_classes[5]};
    // The entries point at string literals, which live as long as the program, so the pointers
    // outlast this array.
    KOF_C_String names[7];
    for (uint32_t i = 0; i < 7; ++i) names[i] = {order[i], uint32_t(std::strlen(order[i]))};
    return (new KOT_Editor_Information)
        ->KOT_init_with_count_class_names_bundle_name_layout(7, names, {HKE_BUNDLE_NAME, 11},
                                                            KOT_EDITOR_LAYOUT_APPLICATION);
  }();
  return record;
}

// Starts without preferences; they arrive with KOT_attach_to_graphic, and until then the
// preference methods return early.
HKE_Application_Editor *HKE_Application_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                uint32_t index) {
  HKE_Editor::KOT_init_with_user_facility_index(facility, index);
  preferences = nullptr;
  shown_panel = nullptr;
  editor_information = get_HKE_editor_information();
  return this;
}

// The inspector is registered for the companion, not for the preferences; KOT_attach_to_graphic
// gets from one to the other.
ZQ_Class *HKE_Application_Editor::get_KOT_edited_class() { return HK_Engine_Edit_Companion::KOF_class_record(); }

// One string is created on first use and handed out again on later calls, so callers must not take
// it as theirs to release.
KOF_String *HKE_Application_Editor::HKE_overview_template_name() {
  static KOF_String *const name = KOF_new_string("HKF_Application_Overview");
  return name;
}

// Ties outlet names to the member pointers and to the actions sent by the controls. The base class
// binds its own controls first. Names and selectors are plain strings, so a renamed outlet or
// method has to be changed here as well.
void HKE_Application_Editor::HKE_bind_controls() {
  HKE_Editor::HKE_bind_controls();
  // The DPI field and its stepper share one action, as do the compression slider and stepper;
  // those two actions therefore look at the sender to learn which control holds the new value.
  const HKE_Control_Binding bindings[] = {
      {"interface_theme_type_pub", &interface_theme_type_pub, "HKE_set_interface_theme:"},
      {"number_selector_type_pub", &number_selector_type_pub, "HKE_set_number_selector:"},
      {"does_use_cursor_selector_button", &does_use_cursor_selector_button, "HKE_set_uses_cursor_selector:"},
      {"does_use_information_selector_button", &does_use_information_selector_button,
       "HKE_set_uses_information_selector:"},
      {"recent_documents_maximum_pub", &recent_documents_maximum_pub, "HKE_set_recent_documents_maximum:"},
      {"does_use_audio_commands_button", &does_use_audio_commands_button, "HKE_set_uses_audio_commands:"},
      {"is_programmer_button", &is_programmer_button, "HKE_set_is_programmer:"},
      {"export_representation_type_pub", &export_representation_type_pub, "HKE_set_export_representation:"},
      {"export_color_space_type_pub", &export_color_space_type_pub, "HKE_set_export_color_space:"},
      {"export_dpi_text_field", &export_dpi_text_field, "HKE_set_export_dpi:"},
      {"export_dpi_stepper", &export_dpi_stepper, "HKE_set_export_dpi:"},
      {"export_compression_factor_slider", &export_compression_factor_slider, "HKE_set_export_compression:"},
      {"export_compression_factor_stepper", &export_compression_factor_stepper, "HKE_set_export_compression:"},
      {"does_chart_tasks_standalone_inspector_button", &does_chart_tasks_standalone_inspector_button,
       "HKE_set_uses_chart_tasks_inspector:"},
      {"custom_cloud_host_name_text_field", &custom_cloud_host_name_text_field, "HKE_set_custom_cloud_host:"},
      {"agent_type_pub", &agent_type_pub, "HKE_set_agent_type:"},
      {"agent_style_type_pub", &agent_style_type_pub, "HKE_set_agent_style:"},
      {"system_type_pub", &system_type_pub, "HKE_set_system_type:"},
      {"language_type_pub", &language_type_pub, "HKE_set_language:"},
  };
  HKE_register_control_bindings(control_registry, bindings);
}

// Adds the six pop-up entries, then the two pages belonging to this inspector, and installs them
// last, when the host knows all of them. Nothing is built without a tab host.
void HKE_Application_Editor::HKE_build_tabs() {
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  if (!host) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
  // Without a user facility there is no nib loader, and the host is given null.
  host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  editor_information = get_HKE_editor_information();
  for (const auto &tab : k_hke_application_tabs) {
    // The reference from new is held by ZQ_Ref and dropped at the end of the iteration.
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(tab.title));
    host->HKE_add_tab_title_selector(title.get(), KOF_selector_from_name(tab.action));
  }
  const struct {
    const char *layout;
    const char *title;
    // The method that fills the page from the current values; "Main" uses HKE_refresh_tab and
    // "Client" has its own.
    const char *fill;
  } pages[] = {{"HKFE_Application_Editor_Main", "Main", "HKE_refresh_tab"},
               {"HKFE_Application_Editor_Client", "Client", "HKE_refresh_client_tab"}};
  for (const auto &page : pages) {
    ZQ_Ref<KOF_String> layout(KOF_new_string(page.layout));
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(page.title));
    host->HKE_add_tab_template_group_title_selector(layout.get(), 0, title.get(), KOF_selector_from_name(page.fill));
  }
  host->HKE_install_tabs();
}

// Prepares whichever page is on show: ranges, steps, formatters and pop-up titles. It sets up what
// the controls can hold, while the refresh methods put in the values.
void HKE_Application_Editor::HKE_update_controls() {
  HKE_Editor::HKE_update_controls();
  if (HK_Popup_Button_Qualifier *menu = get_KOT_action_menu()) {
    menu->set_HK_popup_option(0);
    // As the delegate, the inspector gets HK_control_did_begin_panel and can set which entries are
    // enabled when the pop-up opens.
    menu->set_HK_delegate(this);
  }
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  // One field stands for its whole page: the DPI field for "Main", the cloud host field for
  // "Client". An outlet may be set while its view is not in the host, hence the second test.
  // Without a host a non-null outlet is enough.
  auto in_host = [host](ZQ_Root *view) { return view && (!host || host->HKE_is_view_in_host(view)); };
  if (in_host(export_dpi_text_field)) {
    HKE_shape_set_control_range(export_compression_factor_slider, 0, 1);
    HKE_shape_set_control_range(export_compression_factor_stepper, 0, 1);
    hke_application_set_increment(export_compression_factor_stepper, 0.01);
    // The stepper goes down to 0, below the accepted minimum; HKE_export_dpi_from_value refuses
    // such a value and HKE_set_export_dpi then shows the stored one again.
    HKE_shape_set_control_range(export_dpi_stepper, 0, HKE_EXPORT_DPI_MAXIMUM);
    hke_application_set_increment(export_dpi_stepper, 1);
    // The DPI is a whole number, read with the application's integer formatter.
    if (auto *field = dynamic_cast<KOI_Text_Field *>(export_dpi_text_field))
      field->KOI_update_to_format_type_font_formatter(KOI_FORMAT_NUMBER, nullptr,
                                                      preferences ? preferences->get_KOT_integer_formatter() : nullptr);
    const struct {
      ZQ_Root *popup;
      const char *const *titles;
      // Must match the length of the title array, which is lost once the array is passed as a
      // pointer.
      uint32_t count;
    } popups[] = {{interface_theme_type_pub, k_hke_application_theme_titles, 3},
                  {number_selector_type_pub, k_hke_application_number_titles, 3},
                  {recent_documents_maximum_pub, k_hke_application_recent_titles, 3},
                  {export_representation_type_pub, k_hke_application_representation_titles, 6},
                  {export_color_space_type_pub, k_hke_application_color_space_titles, 2}};
    for (const auto &p : popups) HKE_view_fill_popup(p.popup, p.titles, p.count);
  } else if (in_host(custom_cloud_host_name_text_field)) {
    // The agent, style, system and language pop-ups can be changed only for a facility of the
    // served kind; HKE_refresh_client_tab enables the cloud host field in just the opposite case.
    const uint8_t served = HKE_facility_kind() == HKE_APPLICATION_SERVED_KIND;
    if (auto *field = dynamic_cast<KOI_Text_Field *>(custom_cloud_host_name_text_field))
      field->KOI_update_to_format_type_font_formatter(KOI_FORMAT_TEXT, nullptr,
                                                      preferences ? preferences->get_KOT_text_formatter() : nullptr);
    const struct {
      ZQ_Root *popup;
      const char *const *titles;
      uint32_t count;
    } popups[] = {{agent_type_pub, k_hke_application_agent_titles, 5},
                  {agent_style_type_pub, k_hke_application_style_titles, 5},
                  {system_type_pub, k_hke_application_system_titles, k_hke_application_system_count},
                  {language_type_pub, k_hke_application_language_titles, 1}};
    for (const auto &p : popups) {
      HKE_view_enable(p.popup, served);
      HKE_view_fill_popup(p.popup, p.titles, p.count);
    }
  }
}

// An object the inspector cannot edit leaves the present attachment as it is. For an accepted one
// the preferences are looked up anew, and become null if the object is no companion or holds no
// engine preferences. The pointer is borrowed; no reference is taken here.
void HKE_Application_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  if (!KOT_can_attach_to(object)) return;
  HKE_Editor::KOT_attach_to_graphic(object);
  auto *companion = dynamic_cast<HK_Engine_Edit_Companion *>(object);
  preferences = companion ? dynamic_cast<HK_Engine_Preferences *>(companion->get_KOT_application_edit_object()) : nullptr;
}

// Drops both borrowed pointers before the base class lets go of the object, so no later action
// works on them.
void HKE_Application_Editor::KOT_forget_object(ZQ_Root *object) {
  preferences = nullptr;
  shown_panel = nullptr;
  HKE_Editor::KOT_forget_object(object);
}

HK_Engine_Preferences *HKE_Application_Editor::HKE_preferences() { return preferences; }

// Returns 0 when there is no user facility, so callers need no null test of their own.
uint32_t HKE_Application_Editor::HKE_facility_kind() {
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  return facility ? facility->kind : 0;
}

// ---- Requested pages and panels ----

uint8_t HKE_Application_Editor::KOT_handle_kind_change(ZQ_Root *sender) {
  (void)sender;
  // The flag stops recursion: selecting an entry below runs its action, which calls show_panel,
  // which calls this method again. That inner call must return 0 so that show_panel goes on to
  // open the panel.
  if (kind_change_in_progress || !preferences) return 0;
  const uint32_t page = preferences->get_KOT_inspector_page();
  // Page 0 means that nothing was requested, and the caller continues with its own work.
  if (page == 0) return 0;
  kind_change_in_progress = 1;
  uint32_t button = 0xFFFFFFFFu;
  // For a page inside the start panel this yields the start entry plus a button; for other pages
  // button keeps its "none" value.
  const uint32_t tab = HKE_application_tab_of_page(page, &button);
  if (tab < HKE_APPLICATION_TAB_COUNT) {
    // Selecting the entry performs its action, which hands the window over
    // (the action sees the switch under way and does not follow again).
    KOT_select_tab_at_index(tab);
    if (button != 0xFFFFFFFFu) {
      // shown_panel was set by show_panel during the selection above, so the button is looked for
      // in the panel just opened.
      auto *start = dynamic_cast<HKE_Editor *>(shown_panel);
      if (HK_Group_Control_Qualifier *selector = start ? start->get_HKE_tab_menu() : nullptr) {
        // The action is sent only if the selection really moved; a button that was already
        // selected does not run its action a second time.
        const uint32_t before = selector->get_HK_stored_selected_index();
        selector->HK_select_button_at_index(button);
        if (selector->get_HK_stored_selected_index() != before) selector->HK_send_action();
      }
    }
  }
  // The switch ends here also when no panel was shown.
  kind_change_in_progress = 0;
  // Tells show_panel that a request was dealt with, so it must not open the panel it was called
  // for as well.
  return 1;
}

// Opens the panel editor of one pop-up entry for the object being edited. A pending page request
// goes first and replaces the entry the user chose. The class comes from the editor information
// or, failing that, from the table of names, which is why that table must be in tab order.
void HKE_Application_Editor::show_panel(uint32_t tab) {
  if (KOT_handle_kind_change(nullptr)) return;
  KOT_Editor_Information *information = get_KOT_editor_information();
  // "Application" is this inspector itself and has no panel to open. The range test also protects
  // the table lookup by name further down.
  if (!information || tab == HKE_APPLICATION_TAB_APPLICATION || tab >= HKE_APPLICATION_TAB_COUNT) return;
  ZQ_Class *cls = tab == HKE_APPLICATION_TAB_START          ? information->get_KOT_start_editor_class()
                  : tab == HKE_APPLICATION_TAB_CONSOLE      ? information->get_KOT_console_editor_class()
                  : tab == HKE_APPLICATION_TAB_COPY_SERVICE ? information->get_KOT_copy_service_editor_class()
                  : tab == HKE_APPLICATION_TAB_MAIL_SUPPORT ? information->get_KOT_mail_editor_class()
                                                            : information->get_KOT_server_editor_class();
  // A record made outside the mode with editors has no classes resolved:
  // the panel is then found by the name the record lists.
  if (!cls) cls = KOF_class_from_name(k_hke_application_panel_classes[tab]);
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  if (!cls || !facility) return;
  ZQ_Root *object = get_KOT_edited_object();
  // The facility supplies the editor for this class and object; if it returns none, shown_panel
  // and the flag stay as they were.
  if (auto *editor = dynamic_cast<KOT_Editor *>(facility->KOT_editor_of_class_for_object(cls, object))) {
    // Kept for KOT_handle_kind_change, which may still have a button to press in this panel.
    shown_panel = editor;
    editor->KOT_show_for_object_sender(object, nullptr);
    kind_change_in_progress = 0;
  }
}

void HKE_Application_Editor::HKE_show_start_panel(ZQ_Root *) { show_panel(HKE_APPLICATION_TAB_START); }
void HKE_Application_Editor::HKE_show_console_panel(ZQ_Root *) { show_panel(HKE_APPLICATION_TAB_CONSOLE); }
void HKE_Application_Editor::HKE_show_copy_service_panel(ZQ_Root *) { show_panel(HKE_APPLICATION_TAB_COPY_SERVICE); }
void HKE_Application_Editor::HKE_show_mail_support_panel(ZQ_Root *) { show_panel(HKE_APPLICATION_TAB_MAIL_SUPPORT); }
void HKE_Application_Editor::HKE_show_server_panel(ZQ_Root *) { show_panel(HKE_APPLICATION_TAB_SERVER); }

// Greys out "Application" and "Copy Service" while a required login is still missing; the other
// entries stay enabled. With login required and nobody logged in, account is 0; with no login
// required, or no preferences attached, it is 1.
void HKE_Application_Editor::HKE_update_tab_availability() {
  HK_Popup_Button_Qualifier *menu = get_KOT_action_menu();
  if (!menu) return;
  const uint8_t account = !preferences || preferences->get_KOT_is_logged_in() || !preferences->get_KOT_requires_login();
  for (uint32_t i = 0; i < HKE_APPLICATION_TAB_COUNT; ++i)
    if (HK_Control_Item *item = menu->HK_item_at_index(i))
      item->set_HK_qualifier_enabled(
          i == HKE_APPLICATION_TAB_APPLICATION || i == HKE_APPLICATION_TAB_COPY_SERVICE ? account : 1);
}

// Delegate call for an opening pop-up. Availability is worked out here, not when the tabs are
// built, because the login state can change in between. Other controls are ignored.
void HKE_Application_Editor::HK_control_did_begin_panel(ZQ_Root *behaviour) {
  if (behaviour && behaviour == static_cast<ZQ_Root *>(get_KOT_action_menu())) HKE_update_tab_availability();
}

// Entries are never hidden; those out of reach are only disabled by HKE_update_tab_availability.
uint8_t HKE_Application_Editor::HK_control_should_include_item_at_index_flags(ZQ_Root *, ZQ_Root *, uint32_t,
                                                                             uint32_t) {
  return 1;
}

void HKE_Application_Editor::HK_control_did_highlight_item(ZQ_Root *, ZQ_Root *) {}

// ---- "Main" page ----

void HKE_Application_Editor::HKE_refresh_tab() {
  HKE_show_export_representation();
  HKE_show_export_color_space();
  HKE_show_export_dpi();
  HKE_show_export_compression();
  HKE_show_interface_theme();
  HKE_show_number_selector();
  HKE_show_recent_documents_maximum();
  HKE_show_switches();
  // Marks the page request as done. If it stayed set, the next panel chosen from the pop-up would
  // be overridden by it in show_panel.
  if (preferences) preferences->KOT_reset_inspector_page();
}

void HKE_Application_Editor::HKE_show_export_representation() {
  if (!preferences) return;
  const uint32_t type = preferences->get_HK_export_representation_type();
  // Types not listed here show as entry 0, "Default"; 101 gives entry 2 and 206 gives entry 5.
  const uint32_t entry = type == 1 ? 1 : type == 101 ? 2 : type == 204 ? 3 : type == 205 ? 4 : type == 206 ? 5 : 0;
  HKE_shape_show_popup_index(export_representation_type_pub, entry);
}

void HKE_Application_Editor::HKE_show_export_color_space() {
  if (preferences)
    HKE_shape_show_popup_index(export_color_space_type_pub, preferences->get_HK_export_color_space_type() == 1 ? 1 : 0);
}

// Writes the stored resolution to field and stepper together, so a change made in one appears in
// the other.
void HKE_Application_Editor::HKE_show_export_dpi() {
  if (!preferences) return;
  const uint32_t dpi = preferences->get_HK_export_dpi();
  HKE_view_show_field_text(export_dpi_text_field, HKE_view_unsigned_text(dpi));
  HKE_shape_show_control_value(export_dpi_stepper, double(dpi));
}

// Keeps slider and stepper on the same stored factor, whichever of them was moved.
void HKE_Application_Editor::HKE_show_export_compression() {
  if (!preferences) return;
  const double factor = preferences->get_HK_export_compression_factor();
  HKE_shape_show_control_value(export_compression_factor_slider, factor);
  HKE_shape_show_control_value(export_compression_factor_stepper, factor);
}

void HKE_Application_Editor::HKE_show_interface_theme() {
  if (!preferences) return;
  const uint32_t type = preferences->get_KOT_interface_theme_type();
  // Theme values start at 2, so 3 shows as entry 1, "Light", and anything but 3 or 4 as
  // "Automatic".
  HKE_shape_show_popup_index(interface_theme_type_pub, type == 4 ? 2 : type == 3 ? 1 : 0);
}

void HKE_Application_Editor::HKE_show_number_selector() {
  if (!preferences) return;
  const uint32_t type = preferences->get_KOT_number_selector_type();
  HKE_shape_show_popup_index(number_selector_type_pub, type == 3 ? 2 : type == 2 ? 1 : 0);
}

void HKE_Application_Editor::HKE_show_recent_documents_maximum() {
  if (preferences)
    HKE_shape_show_popup_index(recent_documents_maximum_pub,
                               HKE_recent_documents_entry_of(preferences->get_KOT_recent_documents_maximum()));
}

void HKE_Application_Editor::HKE_show_switches() {
  if (!preferences) return;
  HKE_shape_show_button_state(does_use_cursor_selector_button, preferences->get_HK_uses_cursor_selector());
  HKE_shape_show_button_state(does_use_information_selector_button, preferences->get_HK_uses_information_selector());
  HKE_shape_show_button_state(does_use_audio_commands_button, preferences->get_HK_uses_audio_commands());
  HKE_shape_show_button_state(is_programmer_button, preferences->get_HK_is_programmer());
  HKE_shape_show_button_state(does_chart_tasks_standalone_inspector_button,
                              preferences->get_HK_uses_chart_tasks_inspector());
}

// Turns entries 0, 1 and 2 into themes 2, 3 and 4 and stores the choice. For a served user the
// facility is also given a pending action.
void HKE_Application_Editor::HKE_set_interface_theme(ZQ_Root *) {
  if (!preferences) return;
  const uint32_t entry = hke_application_item(interface_theme_type_pub);
  preferences->set_KOT_interface_theme_type(entry == 2 ? 4 : entry == 1 ? 3 : 2);
  preferences->KOT_store_interface_theme();
  if (HKE_facility_kind() == HKE_APPLICATION_SERVED_KIND)
    HK_panel_do(get_KOT_user_facility(), "set_KOT_pending_action:", HKE_APPLICATION_THEME_PAGE_ACTION);
}

void HKE_Application_Editor::HKE_set_number_selector(ZQ_Root *) {
  if (!preferences) return;
  const uint32_t entry = hke_application_item(number_selector_type_pub);
  // Selector types count from 1, one above the entry: "Dial" is entry 2 and type 3. Entries other
  // than 1 and 2 give type 1.
  preferences->set_KOT_number_selector_type(entry == 2 ? 3 : entry == 1 ? 2 : 1);
}

// The pattern of the stored switches: announce the change, set the value from the button, store
// it, then commit. The prepare call has to come before the value is altered and the commit after
// it is stored; a new preference should keep this order.
void HKE_Application_Editor::HKE_set_uses_cursor_selector(ZQ_Root *) {
  if (!preferences) return;
  HKE_prepare_change();
  preferences->set_HK_uses_cursor_selector(HKE_shape_button_state(does_use_cursor_selector_button));
  preferences->HK_store_uses_cursor_selector();
  HKE_commit_change();
}

void HKE_Application_Editor::HKE_set_uses_information_selector(ZQ_Root *) {
  if (!preferences) return;
  HKE_prepare_change();
  preferences->set_HK_uses_information_selector(HKE_shape_button_state(does_use_information_selector_button));
  preferences->HK_store_uses_information_selector();
  HKE_commit_change();
}

void HKE_Application_Editor::HKE_set_recent_documents_maximum(ZQ_Root *) {
  if (!preferences) return;
  HKE_prepare_change();
  // The pop-up index is converted to the real count first, so the preference holds 5, 15 or 20 and
  // not the entry number.
  preferences->set_KOT_recent_documents_maximum(
      HKE_recent_documents_of_entry(hke_application_item(recent_documents_maximum_pub)));
  preferences->KOT_store_recent_documents_maximum();
  HKE_commit_change();
}

void HKE_Application_Editor::HKE_set_uses_audio_commands(ZQ_Root *) {
  if (!preferences) return;
  HKE_prepare_change();
  preferences->set_HK_uses_audio_commands(HKE_shape_button_state(does_use_audio_commands_button));
  preferences->HK_store_uses_audio_commands();
  HKE_commit_change();
}

void HKE_Application_Editor::HKE_set_is_programmer(ZQ_Root *) {
  if (!preferences) return;
  HKE_prepare_change();
  preferences->set_HK_is_programmer(HKE_shape_button_state(is_programmer_button));
  preferences->HK_store_is_programmer();
  HKE_commit_change();
}

void HKE_Application_Editor::HKE_set_export_representation(ZQ_Root *) {
  if (!preferences) return;
  HKE_prepare_change();
  preferences->set_HK_export_representation_type(hke_application_item(export_representation_type_pub) == 1 ? 1 : 0);
  preferences->HK_store_export_representation_type();
  HKE_commit_change();
}

void HKE_Application_Editor::HKE_set_export_color_space(ZQ_Root *) {
  if (!preferences) return;
  HKE_prepare_change();
  // Every entry but "CMYK" is stored as 0, the value HKE_show_export_color_space shows as "RGB".
  preferences->set_HK_export_color_space_type(hke_application_item(export_color_space_type_pub) == 1 ? 1 : 0);
  preferences->HK_store_export_color_space_type();
  HKE_commit_change();
}

// Serves the field and the stepper. Only an accepted value is set and stored, so a refused entry
// causes no prepare or commit. An unknown sender changes nothing.
void HKE_Application_Editor::HKE_set_export_dpi(ZQ_Root *sender) {
  if (!preferences) return;
  uint32_t dpi = 0;
  uint8_t accepted = 0;
  if (HKE_shape_sender_is(sender, export_dpi_text_field))
    accepted = HKE_export_dpi_from_text(HKE_view_field_text(export_dpi_text_field), &dpi);
  else if (HKE_shape_sender_is(sender, export_dpi_stepper))
    accepted = HKE_export_dpi_from_value(HKE_shape_control_value(export_dpi_stepper), &dpi);
  else
    return;
  if (accepted) {
    HKE_prepare_change();
    preferences->set_HK_export_dpi(dpi);
    preferences->HK_store_export_dpi();
    HKE_commit_change();
  }
  // Runs for refused input too: after typing "12a" the field returns to the stored number, and
  // after a good entry the other control follows.
  HKE_show_export_dpi();
}

// Works like the DPI action, for the slider and stepper of the compression factor.
void HKE_Application_Editor::HKE_set_export_compression(ZQ_Root *sender) {
  if (!preferences) return;
  double factor = 0;
  if (HKE_shape_sender_is(sender, export_compression_factor_slider))
    factor = HKE_shape_control_value(export_compression_factor_slider);
  else if (HKE_shape_sender_is(sender, export_compression_factor_stepper))
    factor = HKE_shape_control_value(export_compression_factor_stepper);
  else
    return;
  // The controls' range is the only bound; a value they cannot hold is not stored.
  if (std::isfinite(factor) && factor >= 0 && factor <= 1) {
    HKE_prepare_change();
    preferences->set_HK_export_compression_factor(factor);
    preferences->HK_store_export_compression_factor();
    HKE_commit_change();
  }
  // Brings the two controls back together, or back to the stored factor if the value was refused.
  HKE_show_export_compression();
}

void HKE_Application_Editor::HKE_set_uses_chart_tasks_inspector(ZQ_Root *) {
  if (!preferences) return;
  HKE_prepare_change();
  preferences->set_HK_uses_chart_tasks_inspector(HKE_shape_button_state(does_chart_tasks_standalone_inspector_button));
  preferences->HK_store_uses_chart_tasks_inspector();
  HKE_commit_change();
}

// ---- "Client" page ----

void HKE_Application_Editor::HKE_refresh_client_tab() {
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  const uint8_t served = HKE_facility_kind() == HKE_APPLICATION_SERVED_KIND;
  if (preferences) {
    KOF_String *host = preferences->get_KOT_custom_cloud_host_name();
    // A missing host string is shown as empty text, so nothing from an earlier object remains in
    // the field.
    HKE_view_show_field_text(custom_cloud_host_name_text_field, host ? KOF_text(host) : std::string());
  }
  HKE_view_enable(custom_cloud_host_name_text_field, !served);
  if (!facility) return;
  const uint32_t agent = facility->get_KOT_agent_type(), style = facility->get_KOT_agent_style_type();
  // Values outside 1 to 4 show as entry 0, "None", so a type without a title cannot select past
  // the list.
  HKE_shape_show_popup_index(agent_type_pub, agent >= 1 && agent <= 4 ? agent : 0);
  HKE_shape_show_popup_index(agent_style_type_pub, style >= 1 && style <= 4 ? style : 0);
  HKE_shape_show_popup_index(system_type_pub, HKE_system_type_entry_of(int32_t(facility->get_KOF_resource_kind())));
  HKE_shape_show_popup_index(language_type_pub, 0);
}

// Stores the typed host name in the custom name string and keeps the list of hosts in step with
// it. The list holds the built-in host at 0 and the custom one at 1. An empty name removes the
// custom host.
void HKE_Application_Editor::HKE_set_custom_cloud_host(ZQ_Root *) {
  if (!preferences) return;
  const std::string name = HKE_view_field_text(custom_cloud_host_name_text_field);
  HKE_prepare_change();
  if (KOF_String *host = preferences->get_KOT_custom_cloud_host_name()) HKE_view_set_string(host, name.c_str());
  if (KOF_String_List *hosts = preferences->get_KOT_cloud_host_names()) {
    ZQ_Ref<KOF_String> entry(KOF_new_string(name.c_str()));
    // With only the built-in host present the name becomes the second element; after that the
    // branch below overwrites index 1, so repeated edits do not lengthen the list.
    if (!name.empty() && hosts->length == 1) {
      hosts->KOF_string_list_append_element(entry.get());
    } else if (!name.empty() && hosts->length >= 2) {
      // If "a" was stored and "b" is typed, the list still has two elements and only the second
      // changes.
      hosts->KOF_string_list_replace_element_at_index_with(1, entry.get());
    } else if (name.empty() && hosts->length > 1) {
      // A selection of the removed entry goes back to the built-in host.
      if (preferences->get_KOT_cloud_host_name_index() >= hosts->length - 1) preferences->KOT_select_cloud_host(0);
      // Comes after the selection test because that test needs the old length: with two hosts and
      // index 1 selected, 1 >= 1 holds and host 0 is selected before the element goes.
      hosts->KOF_remove_last_element();
    }
  }
  // Runs in all the cases above, so clearing the name is stored as well.
  preferences->KOT_store_custom_cloud_host_name();
  HKE_commit_change();
}

// Changes the facility, not the preferences, so there is nothing to store and no prepare or commit
// around it.
void HKE_Application_Editor::HKE_set_agent_type(ZQ_Root *) {
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  const uint32_t entry = hke_application_item(agent_type_pub);
  if (facility) facility->set_KOT_agent_type(entry >= 1 && entry <= 4 ? entry : 0);
}

void HKE_Application_Editor::HKE_set_agent_style(ZQ_Root *) {
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  const uint32_t entry = hke_application_item(agent_style_type_pub);
  if (facility) facility->set_KOT_agent_style_type(entry >= 1 && entry <= 4 ? entry : 0);
}

void HKE_Application_Editor::HKE_set_system_type(ZQ_Root *) {
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  if (!facility) return;
  // Goes through the entry conversion because the list has the extra "Uninitialized" title in
  // front: "Windows" is entry 5 and becomes type 4.
  const int32_t type = HKE_system_type_of_entry(hke_application_item(system_type_pub));
  // The current units mode is passed back unchanged, so only the system type differs in the new
  // setup.
  facility->KOT_prepare_resources_mode(uint32_t(type), facility->get_KOF_units_mode());
}

// Counterpart of HKE_set_system_type: keeps the resource kind and passes a fixed mode, as the
// pop-up offers just one language.
void HKE_Application_Editor::HKE_set_language(ZQ_Root *) {
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  if (facility) facility->KOT_prepare_resources_mode(facility->get_KOF_resource_kind(), 1);
}

// In mode 1 the editor information is created ahead of its first use; other modes do nothing here,
// and the record is then made when first asked for.
extern "C" void HKE_application_editor_class_setup(int32_t mode) {
  if (mode == 1) (void)HKE_Application_Editor::get_HKE_editor_information();
}
