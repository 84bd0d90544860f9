/*
 * Provides what the panels of a graphic view build on: attachment to a view master, alerts, tab
 * installation and helpers for kit and engine controls. Attaching derives the page layer from the
 * view master and the document from the page layer; derived panels read these three pointers,
 * which are cleared together when the object is forgotten. Control helpers choose between the kit
 * and the engine path by dynamic_cast. A constant table near the end pairs each template name with
 * its control names and feeds the template writer.
 */
#include "editors/view/hke_view_panel_editor.h"
#include "engine/controls/hk_public_graphic_interface.h"

#include "editors/framework/hke_control_bindings.h"

#include <cstring>

#include "editors/framework/hke_attribute_controls.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_framework_templates.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/shapes/hke_shape_support.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_graphic_master.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_edit_part.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/online/kot_application_edit_object.h"

ZQ_DEFINE_CLASS(HKE_Graphic_View_Panel_Editor, HKE_Editor, {}, {})

HKE_Graphic_View_Panel_Editor *HKE_Graphic_View_Panel_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                               uint32_t index) {
  HKE_Editor::KOT_init_with_user_facility_index(facility, index);
  view_master = nullptr;
  page_layer = nullptr;
  document = nullptr;
  // Both strings are made once and then overwritten in place by run_alert, so a pointer obtained
  // from their getters shows the newest alert, not the one current when it was fetched.
  last_alert_title = KOF_new_string("");
  last_alert_message = KOF_new_string("");
  return this;
}

// Releases only the two alert strings; the view master, page layer and document are borrowed and
// must not be released here.
HKE_Graphic_View_Panel_Editor::~HKE_Graphic_View_Panel_Editor() {
  ZQ_RELEASE(last_alert_title);
  ZQ_RELEASE(last_alert_message);
}

// A kit control has no engine behaviour of this type, so the cast gives null and run_alert then
// returns 0 without showing a panel.
ZQ_Root *HKE_Graphic_View_Panel_Editor::HKE_alert_selector_for_control(ZQ_Root *control) {
  auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(control));
  return behaviour ? behaviour->HK_alert_selector_with_kind(1) : nullptr;
}

namespace {
// The slot owns its string: the old one is released first, and the new one's initial reference
// passes to the slot, so the caller must not release it. A null text creates no new string.
void hke_view_alert_text(KOF_Widestring **slot, const char *text) {
  ZQ_RELEASE(*slot);
  if (text) *slot = (new KOF_Widestring)->KOF_init_from_utf8(text);
}
}  // namespace

uint8_t HKE_Graphic_View_Panel_Editor::run_alert(ZQ_Root *control, const char *action, const char *title,
                                                     const std::string &message, const char *first,
                                                     const char *second) {
  // Recorded before the panel is looked up, so the texts can still be read from the inspector when
  // the function returns 0. The title must not be null, because its length is measured.
  if (last_alert_title) HKE_view_set_string(last_alert_title, title);
  if (last_alert_message) HKE_view_set_string(last_alert_message, message.c_str());
  auto *selector = dynamic_cast<KOT_Alert_Selector *>(HKE_alert_selector_for_control(control));
  if (!selector) return 0;
  selector->KOT_prepare_alert_with_target_action(this, KOF_selector_from_name(action));
  hke_view_alert_text(&selector->title_string, title);
  hke_view_alert_text(&selector->message_string, message.c_str());
  hke_view_alert_text(&selector->first_button_title, first);
  hke_view_alert_text(&selector->second_button_title, second);
  // All five texts are replaced on each run, so nothing is carried over from an earlier alert of
  // the same selector. The null here drops a former third button title.
  hke_view_alert_text(&selector->third_button_title, nullptr);
  selector->HK_run_for_control(dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(control)));
  // Means that a panel was found and asked to run, not that the user agreed; the answer is left to
  // the action given to the selector above.
  return 1;
}

ZQ_Class *HKE_Graphic_View_Panel_Editor::get_KOT_edited_class() { return HK_Graphic_View_Master::KOF_class_record(); }

void HKE_Graphic_View_Panel_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  // A refused object changes nothing: the inspector keeps the view master, page layer and document
  // it had before.
  if (!KOT_can_attach_to(object)) return;
  HKE_Editor::KOT_attach_to_graphic(object);
  // Each step depends on the one before, and a null passes down the chain: without a view master
  // there is no page layer, and without a page layer no document. The edited document is set last,
  // once the chain is complete, and may be null.
  view_master = dynamic_cast<KOT_View_Master *>(object);
  page_layer = view_master ? view_master->get_KOT_page_layer() : nullptr;
  document = page_layer ? page_layer->get_KOT_document() : nullptr;
  set_HKE_edited_document(document);
}

// The pointers are cleared before the base class runs, so an override reached from there finds no
// page instead of one that is being let go.
void HKE_Graphic_View_Panel_Editor::KOT_forget_object(ZQ_Root *object) {
  view_master = nullptr;
  page_layer = nullptr;
  document = nullptr;
  HKE_Editor::KOT_forget_object(object);
}

// Only a document that is a KOT_Controls_Holder is marked; with no document, or another kind, the
// commit does nothing. The new values are already stored by then, since callers write them first.
void HKE_Graphic_View_Panel_Editor::HKE_commit_change() {
  if (auto *holder = dynamic_cast<KOT_Controls_Holder *>(document)) holder->KOTN_mark_changed();
}

void HKE_Graphic_View_Panel_Editor::HKE_reset_inspector_page() {
  if (KOT_View_Edit_Part *edit = view_master ? view_master->get_KOT_edit_part() : nullptr)
    edit->KOT_reset_inspector_page();
}

// Returns 0 when the inspector has no user facility, so callers can compare the kind without a
// null test.
uint32_t HKE_Graphic_View_Panel_Editor::HKE_facility_kind() {
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  return facility ? facility->kind : 0;
}

// The three arrays run in parallel and must each hold count entries. A title entry may be null,
// which adds a tab without a title; layouts and fills need real names. Without a tab host the call
// has no effect.
void HKE_Graphic_View_Panel_Editor::build_tab_list(const char *const *layouts, const char *const *titles,
                                                   const char *const *fills, uint32_t count, uint32_t group) {
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  if (!host) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
  // The bundle is given to the host before any tab is added, and the tabs are installed only after
  // the loop, so the host has the whole list at that point.
  host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  for (uint32_t i = 0; i < count; ++i) {
    ZQ_Ref<KOF_String> layout(KOF_new_string(layouts[i]));
    ZQ_Ref<KOF_Widestring> title(titles[i] ? (new KOF_Widestring)->KOF_init_from_utf8(titles[i]) : nullptr);
    host->HKE_add_tab_template_group_title_selector(layout.get(), group, title.get(), KOF_selector_from_name(fills[i]));
  }
  host->HKE_install_tabs();
}

void HKE_Graphic_View_Panel_Editor::build_single_tab(const char *layout, uint32_t group, const char *title,
                                                     const char *fill) {
  // The addresses of the parameters serve as arrays of one entry. They are valid only during this
  // call, which is enough because build_tab_list turns the texts into its own objects and
  // selectors before it returns.
  build_tab_list(&layout, &title, &fill, 1, group);
}

void HKE_Graphic_View_Panel_Editor::bind(const Binding *bindings, uint32_t count) {
  // The count is passed on as given, so it has to match the rows of the caller's table; a row
  // added without raising it is left unregistered.
  HKE_register_control_bindings(control_registry, bindings, count);
}

// Answers false for a null view and for an inspector without a tab host, so a panel can pass an
// outlet that is not connected yet.
bool HKE_Graphic_View_Panel_Editor::in_host(ZQ_Root *view) {
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  return view && host && host->HKE_is_view_in_host(view);
}

// Only kit text fields are formatted; other controls and null outlets are skipped. The null
// argument is the font, and the formatter may be null too when the application cannot be reached.
void HKE_Graphic_View_Panel_Editor::format_field(ZQ_Root *field, uint32_t type, Formatter_Kind kind) {
  auto *text = dynamic_cast<KOI_Text_Field *>(field);
  if (!text) return;
  text->KOI_update_to_format_type_font_formatter(type, nullptr, shared_formatter(kind));
}

// Walks from the user facility to its application companion and on to the application's edit
// object. A null or a different type at any step ends in a null formatter. NUMBER_FORMATTER is the
// fallback branch, so a kind added to the enum would get the number formatter until it has its own
// case.
ZQ_Root *HKE_Graphic_View_Panel_Editor::shared_formatter(Formatter_Kind kind) {
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  auto *application =
      companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object()) : nullptr;
  return !application                ? nullptr
         : kind == TEXT_FORMATTER    ? application->get_KOT_text_formatter()
         : kind == INTEGER_FORMATTER ? application->get_KOT_integer_formatter()
                                     : application->get_KOT_number_formatter();
}

void HKE_Graphic_View_Panel_Editor::report(const char *message, ZQ_Root *view) { HKE_shape_report(this, message, view); }

// ---- Control helpers ----

void HKE_view_enable(ZQ_Root *control, uint8_t enabled) {
  // The kit type is tried first because a kit control can be cast directly, while an engine
  // control is reached through its behaviour. An object that is neither is left alone.
  if (auto *kit = dynamic_cast<KOI_Control *>(control)) {
    kit->set_KOI_is_enabled(enabled ? 1 : 0);
  } else if (auto *engine = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(control))) {
    engine->set_HK_control_enabled(enabled ? 1 : 0);
  }
}

// Only kit controls and engine pop-ups are asked for their state. Any other object counts as
// enabled, and null as disabled.
uint8_t HKE_view_is_enabled(ZQ_Root *control) {
  if (auto *kit = dynamic_cast<KOI_Control *>(control)) return kit->get_KOI_is_enabled() ? 1 : 0;
  if (auto *popup = dynamic_cast<HK_Popup_Button_Qualifier *>(HKE_shape_behavior_of(control)))
    return popup->get_HK_is_enabled() ? 1 : 0;
  return control ? 1 : 0;
}

// Old items are removed first, so filling the same pop-up twice does not double its entries. The
// titles array must hold at least count strings. No item is selected here; a caller that needs a
// certain choice has to set it afterwards.
void HKE_view_fill_popup(ZQ_Root *popup, const char *const *titles, uint32_t count) {
  if (auto *kit = dynamic_cast<KOI_Pop_Up_Button *>(popup)) {
    if (KOI_Menu *menu = kit->KOI_menu()) menu->KOI_empty();
    for (uint32_t i = 0; i < count; ++i) {
      ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(titles[i]));
      kit->KOI_append_item_with_title_widestring(title.get());
    }
  } else if (auto *engine = dynamic_cast<HK_Popup_Button_Qualifier *>(HKE_shape_behavior_of(popup))) {
    engine->HK_remove_all_items();
    for (uint32_t i = 0; i < count; ++i) {
      ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(titles[i]));
      engine->HK_add_item_with_title(title.get());
    }
  }
}

// Where the pop-up returns no item for the index, the call does nothing. Filling the pop-up again
// replaces its items, so their enabled states have to be applied after HKE_view_fill_popup, not
// before.
void HKE_view_enable_popup_item(ZQ_Root *popup, uint32_t index, uint8_t enabled) {
  if (auto *kit = dynamic_cast<KOI_Pop_Up_Button *>(popup)) {
    if (KOI_Menu_Item *item = kit->KOI_item_at_index(index)) item->set_KOI_is_enabled(enabled ? 1 : 0);
  } else if (auto *engine = dynamic_cast<HK_Popup_Button_Qualifier *>(HKE_shape_behavior_of(popup))) {
    if (HK_Control_Item *item = engine->HK_item_at_index(index)) item->set_KOI_is_enabled(enabled ? 1 : 0);
  }
}

// A label can be a kit text field, a graphic master, or a public graphic that leads to its master.
// For the last two the text comes from the master's source part, provided that is a label source.
std::string HKE_view_label_text(ZQ_Root *label) {
  if (auto *field = dynamic_cast<KOI_Text_Field *>(label)) {
    KOF_Widestring *text = field->KOI_widestring_value();
    return text ? text->KOF_utf8_value() : std::string();
  }
  auto *master = dynamic_cast<KOT_Graphic_Master *>(label);
  // The public graphic is consulted only when the object is not itself a master, so a master
  // already found is never replaced.
  if (auto *public_graphic = master ? nullptr : dynamic_cast<HK_Public_Graphic_Interface *>(label))
    master = public_graphic->get_KOT_graphic_master();
  auto *source = master ? dynamic_cast<HK_Label_Source *>(master->source_part) : nullptr;
  return source && source->get_HK_text() ? source->get_HK_text()->KOF_utf8_value() : std::string();
}

// An empty field, a null outlet and a control that is not a kit text field all give the same empty
// string; callers that must tell them apart have to test the outlet themselves.
std::string HKE_view_field_text(ZQ_Root *field) {
  auto *text = dynamic_cast<KOI_Text_Field *>(field);
  KOF_Widestring *value = text ? text->KOI_widestring_value() : nullptr;
  return value ? value->KOF_utf8_value() : std::string();
}

void HKE_view_show_field_text(ZQ_Root *field, const std::string &utf8) {
  if (auto *text = dynamic_cast<KOI_Text_Field *>(field)) {
    ZQ_Ref<KOF_Widestring> value((new KOF_Widestring)->KOF_init_from_utf8(utf8));
    text->KOI_update_to_widestring_value(value.get());
  }
}

void HKE_view_set_placeholder(ZQ_Root *field, const char *utf8) {
  if (auto *text = dynamic_cast<KOI_Text_Field *>(field)) {
    ZQ_Ref<KOF_Widestring> value((new KOF_Widestring)->KOF_init_from_utf8(utf8));
    text->KOI_update_to_placeholder_widestring(value.get());
  }
}

// The length is counted in bytes without the terminator: "abc" gives 3, and a single accented
// letter stored as two UTF-8 bytes gives 2. A null target is ignored, but the text must not be
// null because strlen reads it.
void HKE_view_set_string(KOF_String *string, const char *utf8) {
  if (string) string->KOF_copy_characters_length(utf8, uint32_t(std::strlen(utf8)));
}

std::string HKE_view_unsigned_text(uint32_t value) {
  // The largest value, 4294967295, has ten digits, so 16 bytes leave room for the terminator and
  // five further characters. The returned string is a copy, so the local buffer may go away.
  char buffer[16] = {};
  QC_pretty_format_unsigned(buffer, value);
  return buffer;
}

std::string HKE_view_double_text(double value) {
  char buffer[32] = {};
  QC_pretty_format_double(buffer, value);
  return buffer;
}

// ---- Layouts ----

namespace {

// Each name list ends with nullptr because the table below stores only a pointer and no length; a
// list without it would be read past its end. New names go before that last entry.
const char *const k_hke_view_print_names[] = {
    "print_info_type_pub", "printer_name_label", "job_name_text_field", "imageable_rectangle_text_field",
    "imageable_x_minimum_text_field", "imageable_y_minimum_text_field", "imageable_width_text_field",
    "imageable_height_text_field", "paper_name_text_field", "paper_width_text_field", "paper_height_text_field",
    "left_margin_text_field", "right_margin_text_field", "bottom_margin_text_field", "top_margin_text_field",
    "left_margin_label", "right_margin_label", "bottom_margin_label", "top_margin_label", "orientation_pub",
    "inter_sheet_label", "first_sheet_text_field", "last_sheet_text_field", "print_all_sheets_button",
    "page_range_type_pub", "horizontal_pagination_pub", "vertical_pagination_pub", "horizontally_centered_button",
    "vertically_centered_button", "scale_factor_text_field", "reverse_sheet_order_button", "images_across_pub",
    "images_down_pub", "number_of_copies_pub", "border_type_pub", "printer_type_pub", "defaults_pub", "print_button",
    "apply_button", nullptr};
const char *const k_hke_view_magnifier_names[] = {
    "magnification_type_label", "magnify_1_button", "magnify_2_button", "magnify_3_button", "magnify_4_button",
    "magnify_5_button", "magnify_6_button", "magnify_7_button", "magnify_8_button", "magnify_9_button",
    "magnify_10_button", "magnify_slider", "magnify_stepper", "magnification_history_label", "slider_minimum_label",
    "slider_maximum_label", "magnify_text_field", "magnify_continuously_button", "encompass_graphic_button",
    "encompass_selection_button", "revert_to_previous_magnification_button",
    "revert_to_original_magnification_button", "x_minimum_text_field", "y_minimum_text_field",
    "x_maximum_text_field", "y_maximum_text_field", "width_text_field", "height_text_field",
    "enter_pinned_bounds_button", nullptr};
const char *const k_hke_view_fetch_names[] = {
    "animation_period_text_field", "is_animating_button", "fetch_type_pub", "apply_button", "fetch_button",
    "fetch_count_label", "source_code_table", "source_code_table_vertical_slider",
    "source_code_table_vertical_stepper", "source_code_table_edit_menu_pub", nullptr};
// These are the names the metadata panel binds to its outlets and actions, so a name changed here
// must be changed in its binding table as well.
const char *const k_hke_view_metadata_names[] = {"title_text_field", "description_text_view", "apply_button",
                                                 nullptr};
const char *const k_hke_application_main_names[] = {
    "interface_theme_type_pub", "number_selector_type_pub", "does_use_cursor_selector_button",
    "does_use_information_selector_button", "recent_documents_maximum_pub", "does_use_audio_commands_button",
    "is_programmer_button", "export_representation_type_pub", "export_color_space_type_pub",
    "export_dpi_text_field", "export_dpi_stepper", "export_compression_factor_slider",
    "export_compression_factor_stepper", "does_chart_tasks_standalone_inspector_button", nullptr};
const char *const k_hke_application_client_names[] = {"custom_cloud_host_name_text_field", "agent_type_pub",
                                                      "agent_style_type_pub", "system_type_pub",
                                                      "language_type_pub", nullptr};
const char *const k_hke_application_console_names[] = {"log_text_view", "show_all_button", "clear_button",
                                                       nullptr};
const char *const k_hke_application_copy_service_names[] = {"representation_label", "representation_text_view",
                                                            "show_button", "clear_button", "apply_button",
                                                            nullptr};
// Holds only the terminator, which makes it a valid list without names; the three overview
// templates share it.
const char *const k_hke_application_overview_names[] = {nullptr};

// The position in this table is the index taken by the two lookup functions, so inserting a row in
// the middle shifts the rows after it. The declared count must follow the rows: with too many rows
// the code does not compile, but with too few the remaining entries are silently filled with null
// names, which the writer would then pass on.
const struct {
  const char *name;
  const char *const *registration_names;
} k_hke_view_panel_templates[HKE_VIEW_PANEL_TEMPLATE_COUNT] = {
    {"HKFE_Graphic_View_Print_Editor", k_hke_view_print_names},
    {"HKFE_Magnifier_Editor", k_hke_view_magnifier_names},
    {"HKFE_Graphic_View_Fetch_Editor_Program", k_hke_view_fetch_names},
    {"HKFE_Graphic_View_Metadata", k_hke_view_metadata_names},
    {"HKFE_Application_Editor_Main", k_hke_application_main_names},
    {"HKFE_Application_Editor_Client", k_hke_application_client_names},
    {"HKFE_Application_Console_Editor", k_hke_application_console_names},
    {"HKFE_Application_Copy_Service_Editor", k_hke_application_copy_service_names},
    {"HKF_Application_Overview", k_hke_application_overview_names},
    {"HKF_Application_Console_Overview", k_hke_application_overview_names},
    {"HKF_Application_Copy_Service_Overview", k_hke_application_overview_names},
};

constexpr double k_hke_view_panel_template_width = 320;

}  // namespace

// Valid indexes run from 0 to 10: index 3 gives HKFE_Graphic_View_Metadata, and 11 gives null. The
// names are constants, so the caller neither frees them nor has to copy them.
const char *HKE_view_panel_template_name_at(uint32_t index) {
  return index < HKE_VIEW_PANEL_TEMPLATE_COUNT ? k_hke_view_panel_templates[index].name : nullptr;
}

const char *const *HKE_view_panel_template_names_of(uint32_t index) {
  return index < HKE_VIEW_PANEL_TEMPLATE_COUNT ? k_hke_view_panel_templates[index].registration_names : nullptr;
}

// The write call stands to the left of the && so that it runs for every entry, even after a
// failure. If the second of the 11 templates fails, all becomes 0, the other nine are still
// attempted, and the result stays 0. With the operands swapped, the first failure would stop all
// later writes.
uint8_t HKE_write_view_panel_templates(KOF_String *folder) {
  uint8_t all = 1;
  for (const auto &entry : k_hke_view_panel_templates)
    all = HKE_write_template_book(folder, entry.name, k_hke_view_panel_template_width, entry.registration_names) && all;
  return all;
}

extern "C" void HKE_graphic_view_panel_editor_class_setup(int32_t mode) { (void)mode; }
