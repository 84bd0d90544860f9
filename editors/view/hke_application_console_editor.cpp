/*
 * Shows an application's message log, or just its last message, in a text view with Show All and
 * Clear buttons. Attaching to a companion picks up its edit object, the source of both texts;
 * forgetting drops it. The tab's refresh selector then decides between log and last message, and
 * the buttons switch to the whole log or empty it. These paths share shows_all, which has to be
 * set before the button and text updates read it.
 */
#include "editors/view/hke_application_console_editor.h"

#include <cstring>

#include "editors/framework/hke_control_bindings.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/view/hke_view_panel_editor.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/text/kof_date.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_text.h"
#include "toolkit/online/kot_application_companion.h"
#include "toolkit/online/kot_application_edit_object.h"

ZQ_DEFINE_CLASS(HKE_Application_Console_Editor, HKE_Editor, {}, {})

HKE_Application_Console_Editor *HKE_Application_Console_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                                 uint32_t index) {
  HKE_Editor::KOT_init_with_user_facility_index(facility, index);
  edit_object = nullptr;
  shows_all = 1;
  // Created here so that HKE_show_messages can stamp it without a null check; the destructor
  // releases it. The edit object is borrowed and is not released there.
  last_shown = static_cast<KOF_Date *>((new KOF_Date)->KOF_init());
  return this;
}

HKE_Application_Console_Editor::~HKE_Application_Console_Editor() { ZQ_RELEASE(last_shown); }

ZQ_Class *HKE_Application_Console_Editor::get_KOT_edited_class() {
  return KOT_Application_Companion::KOF_class_record();
}

// The string is built on the first call and shared by later calls and other instances, so callers
// must not release it.
KOF_String *HKE_Application_Console_Editor::HKE_overview_template_name() {
  static KOF_String *const name = KOF_new_string("HKF_Application_Console_Overview");
  return name;
}

void HKE_Application_Console_Editor::HKE_bind_controls() {
  HKE_Editor::HKE_bind_controls();
  const HKE_Control_Binding bindings[] = {{"log_text_view", &log_text_view, nullptr},
                  {"show_all_button", &show_all_button, "HKE_show_all_messages:"},
                  {"clear_button", &clear_button, "HKE_clear_console:"}};
  HKE_register_control_bindings(control_registry, bindings);
}

void HKE_Application_Console_Editor::HKE_build_tabs() {
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  if (!host) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
  // A facility of another type, or none, gives a null template bundle, and the tab is still added
  // and installed.
  host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  ZQ_Ref<KOF_String> layout(KOF_new_string("HKFE_Application_Console_Editor"));
  host->HKE_add_tab_template_group_title_selector(layout.get(), 1, nullptr, ZQ_SEL("HKE_refresh_tab"));
  host->HKE_install_tabs();
}

void HKE_Application_Console_Editor::HKE_update_controls() {
  HKE_Editor::HKE_update_controls();
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  // The log view is styled only once it sits inside the tab host; before that, an update leaves it
  // alone.
  if (log_text_view && host && host->HKE_is_view_in_host(log_text_view))
    HKE_set_up_code_text_view(log_text_view);
}

void HKE_Application_Console_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  if (!KOT_can_attach_to(object)) return;
  HKE_Editor::KOT_attach_to_graphic(object);
  auto *companion = dynamic_cast<KOT_Application_Companion *>(object);
  // A companion without a usable edit object leaves this null, which the other methods treat as an
  // empty console. A refused object returns earlier and keeps the previous edit object.
  edit_object =
      companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object()) : nullptr;
}

void HKE_Application_Console_Editor::KOT_forget_object(ZQ_Root *object) {
  // Dropped before the base class runs, because this unretained pointer must not outlive the
  // object it came from.
  edit_object = nullptr;
  HKE_Editor::KOT_forget_object(object);
}

void HKE_Application_Console_Editor::HKE_refresh_tab() {
  // The page is read here and reset only at the end, since resetting first would lose the request.
  // With KOT_APPLICATION_PAGE_CONSOLE, shows_all becomes 0: the last message appears and Show All
  // is enabled. Any other page, or no edit object, gives 1.
  shows_all = !edit_object || edit_object->get_KOT_inspector_page() != KOT_APPLICATION_PAGE_CONSOLE;
  HKE_update_clear_button();
  HKE_update_show_all_button();
  HKE_show_messages();
  if (edit_object) edit_object->KOT_reset_inspector_page();
}

void HKE_Application_Console_Editor::HKE_update_clear_button() {
  KOF_Widestring *log = edit_object ? edit_object->get_KOT_message_log() : nullptr;
  HKE_view_enable(clear_button, log && log->length != 0);
}

void HKE_Application_Console_Editor::HKE_update_show_all_button() { HKE_view_enable(show_all_button, !shows_all); }

void HKE_Application_Console_Editor::HKE_show_messages() {
  KOF_Widestring *shown = !edit_object ? nullptr
                          : shows_all  ? edit_object->get_KOT_message_log()
                                       : edit_object->get_KOT_last_message();
  // Held until the method returns, because text may point at this placeholder while the view is
  // updated.
  ZQ_Ref<KOF_Widestring> empty((new KOF_Widestring)->KOF_init_from_utf8(HKE_CONSOLE_EMPTY));
  const bool has_text = shown && shown->length != 0;
  KOF_Widestring *text = has_text ? shown : empty.get();
  if (auto *scroll = dynamic_cast<KOI_Scroll_Text_View *>(log_text_view)) {
    scroll->KOI_update_to_widestring(text);
    if (has_text) scroll->KOI_scroll_to_interval(KOF_Interval{0xFFFFFFFFu, 0xFFFFFFFFu});
  } else if (auto *plain = dynamic_cast<KOI_Text *>(log_text_view)) {
    plain->KOI_update_to_widestring(text);
  }
  // The placeholder neither scrolls the view nor moves this time; both need a log or message with
  // length above 0.
  if (has_text) last_shown->KOF_set_to_current_time();
}

void HKE_Application_Console_Editor::HKE_show_all_messages(ZQ_Root *sender) {
  (void)sender;
  // The log itself is unchanged, so the Clear button needs no update here.
  shows_all = 1;
  HKE_update_show_all_button();
  HKE_show_messages();
}

void HKE_Application_Console_Editor::HKE_clear_console(ZQ_Root *sender) {
  (void)sender;
  HKE_prepare_change();
  if (KOF_Widestring *log = edit_object ? edit_object->get_KOT_message_log() : nullptr) log->KOF_set_from_utf8("");
  HKE_commit_change();
  // Switching to the whole log makes the emptied log visible as the placeholder; with 0 here the
  // last message could still be showing. The button updates follow the emptying, so Clear sees
  // length 0 and is disabled.
  shows_all = 1;
  HKE_update_clear_button();
  HKE_update_show_all_button();
  HKE_show_messages();
}

extern "C" void HKE_application_console_editor_class_setup(int32_t mode) { (void)mode; }
