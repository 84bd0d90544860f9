/*
 * Holds what the shape inspectors share: editor information cached per class, tabs built from a
 * plan, reading and showing of controls, message reports, undo titles and copies by coding.
 * Control helpers take toolkit controls or engine ones; for the latter HKE_shape_behavior_of finds
 * the behaviour object that holds the state. A control of the wrong kind gives a neutral answer
 * such as NaN or 0, and showing a value on it does nothing. The information records sit in one map
 * for the whole process, guarded by one lock.
 */
#include "editors/shapes/hke_shape_support.h"

#include "editors/framework/hke_edit_menus.h"
#include "editors/framework/hke_graphic_geometry_editor.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_public_graphic_interface.h"
#include "engine/controls/hk_dial_behavior.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_slider_behavior.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/panels/hkfn_graphic_navigator.h"
#include "foundation/core/kof_console.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/online/kot_application_companion.h"
#include "toolkit/model/view/kot_page_layer.h"

#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

// The general tabs of every shape inspector, slots 1 to 8.
const char *const k_hke_shape_general_slots[] = {
    "HKE_Overview_Editor",        "HKE_Graphic_Fetch_Editor", "HKE_Graphic_Network_Editor",
    "HKE_Expert_Editor",          "HKE_Parser_Editor",        "HKE_Graphic_History_Editor",
    "HKE_Dictionary_Editor",      "HKE_Effects_Editor",
};

// The general tab titles after the main tab, with their show operations.
const struct {
  // Rows are added as tabs in this order, and the selector names are resolved only when a tab is
  // added.
  const char *title;
  const char *selector;
} k_hke_shape_general_tabs[] = {
    {"Program", "HKE_show_program_tab:"}, {"Effects", "HKE_show_effects_tab:"},
    {"Network", "HKE_show_network_tab:"}, {"Expert", "HKE_show_expert_tab:"},
    {"Parser", "HKE_show_parser_tab:"},   {"History", "HKE_show_history_tab:"},
    {"Dictionary", "HKE_show_dictionary_tab:"},
};

// A static inside a function is made on first use, and by one thread only, so the lock is ready
// even for a call made during static initialization.
std::mutex &hke_shape_information_lock() {
  static std::mutex lock;
  return lock;
}

// The map has no locking of its own; HKE_shape_family_information holds the lock above for as long
// as it uses it.
std::map<std::string, KOT_Editor_Information *> &hke_shape_information_records() {
  static auto &records = *new std::map<std::string, KOT_Editor_Information *>;  // kept for the process
  return records;
}


void hke_shape_add_tab(HKE_Inspector_Tab_Host *host, const char *title, const char *selector) {
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(title));
  host->HKE_add_tab_title_selector(text.get(), KOF_selector_from_name(selector));
}

void hke_shape_add_template(HKE_Inspector_Tab_Host *host, const std::string &name, uint32_t group,
                            const char *title, const char *selector, bool page) {
  ZQ_Ref<KOF_String> layout(KOF_new_string(name.c_str()));
  // A null title is passed on as null, as for the single main template of a shape without data
  // tabs.
  ZQ_Ref<KOF_Widestring> text(title ? (new KOF_Widestring)->KOF_init_from_utf8(title) : nullptr);
  if (page)
    host->HKE_add_page_template_group_title_selector(layout.get(), group, text.get(), KOF_selector_from_name(selector));
  else
    host->HKE_add_tab_template_group_title_selector(layout.get(), group, text.get(), KOF_selector_from_name(selector));
}

}  // namespace

// Answers the one record of own_class, making it on the first request. The map is keyed by name
// alone, so with_caps counts only on that first request; a later call with another flag still gets
// the first record.
KOT_Editor_Information *HKE_shape_family_information(const char *own_class, uint8_t with_caps) {
  if (!own_class) return nullptr;
  std::lock_guard<std::mutex> hold(hke_shape_information_lock());
  // Indexing adds a null entry for a new name, and the reference lets the assignment below fill
  // that entry in place.
  KOT_Editor_Information *&record = hke_shape_information_records()[own_class];
  if (record) return record;
  KOF_C_String names[10];
  // Slot 0 is the inspector itself and slots 1 to 8 are the general editors. Slot 9 is filled in
  // either case but counted only with caps, which makes the count 10 and not 9.
  names[0] = KOF_note(own_class);
  for (uint32_t i = 0; i < 8; ++i) names[i + 1] = KOF_note(k_hke_shape_general_slots[i]);
  names[9] = KOF_note("HKE_Caps_Editor");
  record = (new KOT_Editor_Information)
               ->KOT_init_with_count_class_names_bundle_name_layout(
                   with_caps ? 10 : 9, names, KOF_note(HKE_BUNDLE_NAME),
                   with_caps ? KOT_EDITOR_LAYOUT_CURVE : KOT_EDITOR_LAYOUT_BASIC);
  return record;
}

void HKE_shape_build_tabs(HKE_Graphic_Editor *editor, KOT_Editor_Information *information,
                          const HKE_Shape_Tab_Plan &plan) {
  if (!editor) return;
  // Set before the host is tested, so an editor without a tab host still carries its information.
  editor->editor_information = information;
  HKE_Inspector_Tab_Host *host = editor->get_HKE_tab_host();
  if (!host) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(editor->get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
  // The bundle loader is set before any template is added; without a user facility it is null.
  host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  hke_shape_add_tab(host, plan.main_title, "KOT_show_main_tab:");
  if (plan.caps_tab) hke_shape_add_tab(host, "Caps", "HKE_show_caps_tab:");
  // The Effects tab is recognised by its title, so changing that text in the table alone would
  // make without_effects stop working.
  for (const auto &tab : k_hke_shape_general_tabs)
    if (!plan.without_effects || std::strcmp(tab.title, "Effects") != 0) hke_shape_add_tab(host, tab.title, tab.selector);
  // The kind "Polygon" gives the stem HKBE_Polygon_Editor, and with data tabs the templates
  // HKBE_Polygon_Editor_Data and HKBE_Polygon_Editor_Graphics.
  const std::string stem = std::string("HKBE_") + plan.kind + "_Editor";
  if (plan.data_tabs) {
    // Template operations are named without a colon and so take no argument, unlike the tab
    // operations added above.
    hke_shape_add_template(host, stem + "_Data", HKE_TAB_GROUP_SELF_SIZED, "Data", "HKE_show_data_tab", false);
    hke_shape_add_template(host, stem + "_Graphics", HKE_TAB_GROUP_MAIN, "Graphics", "HKE_show_main_template_tab",
                           false);
  } else {
    hke_shape_add_template(host, stem, HKE_TAB_GROUP_MAIN, nullptr, "HKE_show_main_template_tab", false);
  }
  // The prototype pages share one show operation and differ in template, group and title.
  hke_shape_add_template(host, stem + "_Prototypes", HKE_TAB_GROUP_TYPICAL, "Typical", "HKE_show_prototypes_tab", true);
  hke_shape_add_template(host, stem + "_Prototypes_Animated", HKE_TAB_GROUP_ANIMATED, "Animated",
                         "HKE_show_prototypes_tab", true);
  if (plan.examples_page)
    hke_shape_add_template(host, stem + "_Prototypes_Examples", HKE_TAB_GROUP_TYPICAL, "Examples",
                           "HKE_show_prototypes_tab", true);
  hke_shape_add_template(host, "HKBE_Graphic_Editor_Help", HKE_TAB_GROUP_SELF_SIZED, "Help", "HKE_show_help_tab", true);
  // Installing comes after the last tab and template have been added.
  host->HKE_install_tabs();
  // The edit-menu surrogate finds its controls through the same host.
  if (auto *geometry = dynamic_cast<HKE_Graphic_Geometry_Editor *>(editor))
    if (HKE_Graphic_Edit_Menu *menu = geometry->get_HKE_edit_menu()) menu->set_HKE_tab_host(host);
}

// A behaviour answers itself and an engine graphic answers its behaviour, so callers may pass
// either form. Anything else gives null.
ZQ_Root *HKE_shape_behavior_of(ZQ_Root *control) {
  if (!control) return nullptr;
  if (dynamic_cast<HK_Control_Qualifier *>(control)) return control;
  if (auto *graphic = dynamic_cast<HK_Public_Graphic_Interface *>(control)) return graphic->get_HK_control_behavior();
  return nullptr;
}

uint8_t HKE_shape_sender_is(ZQ_Root *sender, ZQ_Root *outlet) {
  if (!sender || !outlet) return 0;
  if (sender == outlet) return 1;
  // The sender may be a behaviour while the outlet holds its graphic, or the other way round, so
  // the behaviours are compared too. The null test keeps two controls without any behaviour from
  // counting as the same.
  ZQ_Root *behaviour = HKE_shape_behavior_of(sender);
  return behaviour && behaviour == HKE_shape_behavior_of(outlet) ? 1 : 0;
}

double HKE_shape_field_double(ZQ_Root *field) {
  if (auto *text = dynamic_cast<KOI_Text_Field *>(field)) return text->KOI_double_value();
  // NaN marks a missing or foreign field. It compares unequal even to itself, so callers need
  // std::isnan to find it.
  return std::nan("");
}

void HKE_shape_show_field_double(ZQ_Root *field, double value) {
  if (auto *text = dynamic_cast<KOI_Text_Field *>(field)) text->KOI_update_to_double_value(value);
}

// A dial answers its angle, a stepper or slider its value, and any other control NaN.
double HKE_shape_control_value(ZQ_Root *control) {
  ZQ_Root *behaviour = HKE_shape_behavior_of(control);
  if (auto *dial = dynamic_cast<HK_Dial_Behavior *>(behaviour)) return dial->get_HK_dial_angle();
  if (auto *stepper = dynamic_cast<HK_Stepper_Behavior *>(behaviour)) return stepper->get_HK_control_value();
  if (auto *slider = dynamic_cast<HK_Slider_Behavior *>(behaviour)) return slider->get_HK_control_value();
  return std::nan("");
}

uint32_t HKE_shape_control_event_kind(ZQ_Root *control) {
  auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(control));
  // An answer of 0 for a control without behaviour cannot be told from an event kind of 0.
  return behaviour ? behaviour->get_HK_event_kind() : 0;
}

void HKE_shape_show_control_value(ZQ_Root *control, double value) {
  ZQ_Root *behaviour = HKE_shape_behavior_of(control);
  if (auto *dial = dynamic_cast<HK_Dial_Behavior *>(behaviour)) {
    // The dial takes the angle through two calls, and both get the same value so that the updated
    // and the stored angle agree.
    dial->HK_update_angle(value);
    dial->set_HK_stored_angle(value);
  } else if (auto *stepper = dynamic_cast<HK_Stepper_Behavior *>(behaviour)) {
    stepper->set_HK_control_value(value);
  } else if (auto *slider = dynamic_cast<HK_Slider_Behavior *>(behaviour)) {
    slider->set_HK_control_value(value);
  }
}

// There is no branch for dials, so their range is left alone. The bounds are passed on as given,
// without a check of their order.
void HKE_shape_set_control_range(ZQ_Root *control, double minimum, double maximum) {
  ZQ_Root *behaviour = HKE_shape_behavior_of(control);
  if (auto *stepper = dynamic_cast<HK_Stepper_Behavior *>(behaviour)) {
    stepper->set_HK_control_minimum(minimum);
    stepper->set_HK_control_maximum(maximum);
  } else if (auto *slider = dynamic_cast<HK_Slider_Behavior *>(behaviour)) {
    slider->set_HK_control_minimum(minimum);
    slider->set_HK_control_maximum(maximum);
  }
}

uint8_t HKE_shape_button_state(ZQ_Root *button) {
  // Any nonzero state reads as 1, so a state of 2 or -1 counts as on.
  if (auto *kit = dynamic_cast<KOI_Button *>(button)) return kit->get_KOI_state() ? 1 : 0;
  if (auto *engine = dynamic_cast<HK_Button_Behavior *>(HKE_shape_behavior_of(button))) return engine->get_HK_state() ? 1 : 0;
  return 0;
}

void HKE_shape_show_button_state(ZQ_Root *button, uint8_t state) {
  if (auto *kit = dynamic_cast<KOI_Button *>(button)) {
    kit->set_KOI_state(state ? 1 : 0);
  } else if (auto *engine = dynamic_cast<HK_Button_Behavior *>(HKE_shape_behavior_of(button))) {
    // As with the dial, the state is both updated and stored, each time reduced to 0 or 1.
    engine->HK_update_state(state ? 1 : 0);
    engine->set_HK_stored_state(state ? 1 : 0);
  }
}

uint32_t HKE_shape_popup_index(ZQ_Root *popup) {
  if (auto *kit = dynamic_cast<KOI_Pop_Up_Button *>(popup)) return kit->KOI_index_of_selected_item();
  if (auto *engine = dynamic_cast<HK_Popup_Button_Qualifier *>(HKE_shape_behavior_of(popup)))
    return engine->get_HK_selected_index();
  // The largest index stands for no pop-up button, so callers must rule it out before using the
  // answer as an index.
  return 0xFFFFFFFFu;
}

void HKE_shape_show_popup_index(ZQ_Root *popup, uint32_t index) {
  if (auto *kit = dynamic_cast<KOI_Pop_Up_Button *>(popup)) kit->KOI_select_item_at_index(index);
  else if (auto *engine = dynamic_cast<HK_Popup_Button_Qualifier *>(HKE_shape_behavior_of(popup))) {
    // The pop-up shows the item on itself; an index it has no item for
    // (items not given yet) is kept for the choice.
    if (index < engine->get_HK_item_count()) engine->HK_select_item_at_index(index);
    else engine->set_HK_stored_selected_index(index);
  }
}

void HKE_shape_report(HKE_Editor *editor, const char *message, ZQ_Root *view) {
  auto *facility = editor ? dynamic_cast<KOT_User_Facility *>(editor->get_KOT_user_facility()) : nullptr;
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  // With a null editor, no user facility or no companion, the message is dropped without notice.
  if (!companion) return;
  ZQ_Ref<KOF_String> text(KOF_new_string(message));
  companion->KOT_report_message_at_view(text.get(), view);
}

void HKE_shape_report_at_control(HKE_Editor *editor, const char *message, ZQ_Root *control) {
  auto *facility = editor ? dynamic_cast<KOT_User_Facility *>(editor->get_KOT_user_facility()) : nullptr;
  ZQ_Root *companion = facility ? facility->KOT_application_companion() : nullptr;
  ZQ_Ref<KOF_String> text(KOF_new_string(message));
  // The full companion class is tried first because it can place the message at a control. Another
  // companion gets the control as a plain view.
  if (auto *placing = dynamic_cast<KOT_Application_Companion *>(companion))
    placing->KOT_report_message_at_control(text.get(), control);
  else if (auto *reporter = dynamic_cast<KOT_Application_Companion_Interface *>(companion))
    reporter->KOT_report_message_at_view(text.get(), control);
}

void HKE_shape_set_undo_title(HKE_Graphic_Editor *editor, const char *title, int32_t history_type) {
  // Without a history label neither the title nor the history type is set.
  if (!editor || !editor->get_HKE_history_label()) return;
  // The length leaves out the terminator: "Slope" is copied with length 5.
  editor->get_HKE_history_label()->KOF_copy_characters_length(title, uint32_t(std::strlen(title)));
  if (history_type != HKE_HISTORY_NONE) editor->set_HKE_history_type(history_type);
}

// Editors that do not answer the selector are skipped, so one refresh name can be sent to editors
// of different classes.
void HKE_shape_send_refresh(ZQ_Root *editor, const char *selector) {
  if (!editor) return;
  ZQ_Selector name = KOF_selector_from_name(selector);
  if (editor->KOF_responds_to_selector(name)) editor->KOF_perform_selector(name);
}

namespace {

// The facility's encoding options, or fresh ones held by `own`.
KOT_Encoding_Options *hke_shape_copy_options(ZQ_Root *facility, ZQ_Ref<KOT_Encoding_Options> &own) {
  auto *user = dynamic_cast<KOT_User_Facility *>(facility);
  // The facility's own options are answered without taking a reference. Fresh ones belong to own,
  // which the caller must keep for as long as it uses the pointer.
  if (auto *options = user ? dynamic_cast<KOT_Encoding_Options *>(user->get_KOT_encoding_options()) : nullptr)
    return options;
  own = ZQ_Ref<KOT_Encoding_Options>((new KOT_Encoding_Options)->KOF_init());
  return own.get();
}

// Takes over a copy just made. One that is not a graphic is released here, since the null answer
// would leave nobody to do it.
KOT_Graphic_Master *hke_shape_graphic_or_drop(ZQ_Root *made) {
  auto *copy = dynamic_cast<KOT_Graphic_Master *>(made);
  if (!copy && made) made->KOF_release();
  return copy;
}

}  // namespace

KOT_Graphic_Master *HKE_shape_copy_for_holder_layer(ZQ_Root *facility, KOT_Graphic_Master *graphic, ZQ_Root *holder,
                                                    KOT_Graphic_Master *layer) {
  if (!graphic) return nullptr;
  // Declared in this scope so that fresh options outlive the copy call below.
  ZQ_Ref<KOT_Encoding_Options> own;
  KOT_Encoding_Options *options = hke_shape_copy_options(facility, own);
  return hke_shape_graphic_or_drop(options->KOT_copy_by_coding_holder_layer(graphic, holder, layer));
}

// Takes the same path as the holder and layer copy, but codes against a document and an
// attachment.
KOT_Graphic_Master *HKE_shape_copy_for_document_attachment(ZQ_Root *facility, KOT_Graphic_Master *graphic,
                                                           ZQ_Root *document, ZQ_Root *attachment) {
  if (!graphic) return nullptr;
  ZQ_Ref<KOT_Encoding_Options> own;
  KOT_Encoding_Options *options = hke_shape_copy_options(facility, own);
  return hke_shape_graphic_or_drop(options->KOT_copy_by_coding_document_attachment(graphic, document, attachment));
}

void HKE_shape_refresh_navigator(HKE_Graphic_Editor *editor, uint32_t kind) {
  // A null editor still reaches the navigator refresh, with a null page layer.
  HKE_refresh_document_navigator(editor ? editor->get_HKE_page_layer() : nullptr, kind);
}
