/*
 * Carries edits from a preference page to its records through a message line and its buttons:
 * noting a change puts up the apply notice, ACQR_apply validates, updates the record's derived
 * values and tells the archive, and ACQR_revert refreshes the controls. Attaching to a graphic
 * starts with no message. The graph editor adds two embedded page editors that take their tab host
 * and records from it, and it tracks which one is showing. A page must be bound to its record on
 * attach and connected to its tab's controls before it is refreshed, and the free functions at the
 * top fill the tab host before its tabs are installed.
 */
#include "daq_editors/inspectors/acqr_preferences_editors.h"

#include "daq/records/zdaq_graph_output_records.h"
#include "daq/records/zdaq_preference_record.h"
#include "daq/records/zdaq_preferences_archive.h"
#include "daq/strip/zdaq_data_controller.h"
#include "daq_editors/inspectors/acqr_attribute_editors.h"
#include "daq_editors/inspectors/acqr_controls.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "engine/panels/hkf_selector_inspector_background.h"
#include "foundation/core/kof_console.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/view/kot_view_master.h"

#include <atomic>
#include <cstring>

ZQ_DEFINE_CLASS(ACQR_Preferences_Editor, ACQR_Graphic_Inspector, {}, {})
ZQ_DEFINE_CLASS(ACQR_Graph_Preferences_Editor, ACQR_Preferences_Editor, {}, {})

namespace {

std::atomic<bool> acqr_preferences_editor_ready{false};
// Makes the graph editor's class setup run its work once; the first call to swap in true is the
// one that proceeds.
std::atomic<bool> acqr_graph_preferences_editor_ready{false};

// Ties a named control in the layout to the address of an outlet field, so the field has to live
// as long as the registry may write to it. With a null action the control gets an outlet but no
// selector, as for apply_warning_label, which is only written to. A null registry makes the call
// do nothing.
void acqr_pe_register(HKE_Editor_Control_Registry *registry, const char *name, ZQ_Root **outlet, const char *action) {
  if (!registry) return;
  registry->KOI_register_component_length_outlet_action(name, uint32_t(std::strlen(name)), outlet,
                                                        action ? KOF_selector_from_name(action) : nullptr);
}


// The page's controls, loaded with the host's tab, go to the page
// editor's own registry.
void acqr_pe_connect_page(ACQR_Graph_Attributes_Editor *page, ZQ_Root *tab_view) {
  // Either step may yield null, for a missing tab view or a missing page; the page's outlets are
  // then left as they were.
  KOT_View_Master *master = tab_view ? HK_panel_view_master(tab_view) : nullptr;
  HKE_Editor_Control_Registry *registry = page ? page->get_HKE_control_registry() : nullptr;
  if (master && registry) registry->HK_connect_named_graphics_of(master->get_KOT_root_layer());
}

}  // namespace

// Must run before templates are added and installed, since it tells the host where layouts are
// loaded from. If the editor's facility is not a KOT_User_Facility, the cast gives null and the
// host is handed a null bundle instead of keeping an earlier one.
void ACQR_use_bundle_layouts(HKE_Editor *editor) {
  HKE_Inspector_Tab_Host *host = editor ? editor->get_HKE_tab_host() : nullptr;
  if (!host) return;
  auto *facility = dynamic_cast<KOT_User_Facility *>(editor->get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(ACQR_BUNDLE_NAME));
  host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
}

void ACQR_add_tab_entry(HKE_Editor *editor, const char *title, const char *action) {
  HKE_Inspector_Tab_Host *host = editor ? editor->get_HKE_tab_host() : nullptr;
  if (!host) return;
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(title));
  host->HKE_add_tab_title_selector(text.get(), KOF_selector_from_name(action));
}

void ACQR_add_tab_template(HKE_Editor *editor, const char *name, uint32_t group, const char *title,
                           const char *refresh) {
  HKE_Inspector_Tab_Host *host = editor ? editor->get_HKE_tab_host() : nullptr;
  if (!host) return;
  ZQ_Ref<KOF_String> layout(KOF_new_string(name));
  // A null title stays null all the way to the host, which is different from passing an empty
  // string; the base page uses this for its single untitled tab. The ZQ_Ref holders drop this
  // function's references when it returns.
  ZQ_Ref<KOF_Widestring> text(title ? (new KOF_Widestring)->KOF_init_from_utf8(title) : nullptr);
  host->HKE_add_tab_template_group_title_selector(layout.get(), group, text.get(),
                                                  refresh ? KOF_selector_from_name(refresh) : nullptr);
}

void ACQR_add_page_template(HKE_Editor *editor, const char *name, uint32_t group, const char *title,
                            const char *refresh) {
  HKE_Inspector_Tab_Host *host = editor ? editor->get_HKE_tab_host() : nullptr;
  if (!host) return;
  ZQ_Ref<KOF_String> layout(KOF_new_string(name));
  ZQ_Ref<KOF_Widestring> text(title ? (new KOF_Widestring)->KOF_init_from_utf8(title) : nullptr);
  host->HKE_add_page_template_group_title_selector(layout.get(), group, text.get(),
                                                   refresh ? KOF_selector_from_name(refresh) : nullptr);
}

// ---- The base ----

ACQR_Preferences_Editor *ACQR_Preferences_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                   uint32_t index) {
  ACQR_Graphic_Inspector::KOT_init_with_user_facility_index(facility, index);
  preference_record = nullptr;
  pending_change = 0;
  invalid_control = nullptr;
  return this;
}

// The string is created on the first call and shared by every editor after that, so a caller must
// not release it.
KOF_String *ACQR_Preferences_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("ACQR_Preferences_Editor");
  return name;
}

// The parent's controls are registered first, then the three buttons and the label. The names here
// have to match those in the layout, and the action strings are selector names with a trailing
// colon because each action takes the sender.
void ACQR_Preferences_Editor::HKE_bind_controls() {
  ACQR_Graphic_Inspector::HKE_bind_controls();
  HKE_Editor_Control_Registry *registry = get_HKE_control_registry();
  acqr_pe_register(registry, "apply_button", &apply_button, "ACQR_apply:");
  acqr_pe_register(registry, "defaults_button", &defaults_button, "ACQR_set_defaults:");
  acqr_pe_register(registry, "revert_button", &revert_button, "ACQR_revert:");
  acqr_pe_register(registry, "apply_warning_label", &apply_warning_label, nullptr);
}

void ACQR_Preferences_Editor::HKE_build_tabs() {
  ACQR_use_bundle_layouts(this);
  ACQR_add_tab_template(this, "ACQR_Preferences_Editor", HKE_TAB_GROUP_MAIN, nullptr, "ACQR_update_main_page");
  // Installing comes last, after the template has been added to the host.
  if (HKE_Inspector_Tab_Host *host = get_HKE_tab_host()) host->HKE_install_tabs();
}

// Resets the page for a newly attached graphic: a message or pending flag left from the previous
// one would otherwise leave Apply enabled for edits that do not belong here.
void ACQR_Preferences_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  ACQR_Graphic_Inspector::KOT_attach_to_graphic(object);
  ACQR_show_apply_message_length(nullptr, 0);
  pending_change = 0;
  invalid_control = nullptr;
}

// Single point where the message text, the label and the two buttons change together. Callers pass
// both a text and its length, or null and 0 to clear the line. The stored message is updated even
// when no label is connected, so ACQR_message() works without a loaded layout.
void ACQR_Preferences_Editor::ACQR_show_apply_message_length(const char *text, uint32_t length) {
  message = text && length ? std::string(text, length) : std::string();
  if (apply_warning_label) ACQR_show_label(apply_warning_label, message);
  // Apply and Revert can be pressed only while a message is shown.
  ACQR_enable_control(apply_button, length != 0);
  // Follows the length, not pending_change: the invalid input notice also keeps Revert enabled, so
  // the user can back out of a bad entry.
  ACQR_enable_control(revert_button, length != 0);
}

void ACQR_Preferences_Editor::ACQR_note_pending_change(ZQ_Root *) {
  // Only the first edit puts up the notice; later ones return here until an apply, a revert or a
  // new attach clears the flag.
  if (pending_change) return;
  ACQR_show_apply_message_length(ACQR_APPLY_NOTICE, uint32_t(std::strlen(ACQR_APPLY_NOTICE)));
  pending_change = 1;
}

// A subclass overrides ACQR_validate_controls to check its controls; the base version accepts
// everything. On failure the function returns before the archive is told and pending_change keeps
// its value. On success derived values are updated before ZDAQ_note_change, so whoever reacts to
// the change finds them current.
void ACQR_Preferences_Editor::ACQR_apply(ZQ_Root *) {
  if (!ACQR_validate_controls()) {
    ACQR_show_apply_message_length(ACQR_INVALID_INPUT_NOTICE, uint32_t(std::strlen(ACQR_INVALID_INPUT_NOTICE)));
    return;
  }
  if (preference_record) preference_record->ZDAQ_update_derived_values();
  ACQR_show_apply_message_length(nullptr, 0);
  if (preferences_archive) preferences_archive->ZDAQ_note_change();
  pending_change = 0;
}

// Defaults are written into the record at once, not held back until Apply. Derived values are
// updated before the controls are refreshed, so the page can show them consistently. The notice is
// set directly instead of through ACQR_note_pending_change, which would do nothing if a change
// were already pending.
void ACQR_Preferences_Editor::ACQR_set_defaults(ZQ_Root *) {
  if (preference_record) {
    preference_record->ZDAQ_set_defaults();
    preference_record->ZDAQ_update_derived_values();
  }
  KOT_update_controls();
  ACQR_show_apply_message_length(ACQR_APPLY_NOTICE, uint32_t(std::strlen(ACQR_APPLY_NOTICE)));
  pending_change = 1;
}

void ACQR_Preferences_Editor::ACQR_revert(ZQ_Root *) {
  KOT_update_controls();
  ACQR_show_apply_message_length(nullptr, 0);
  pending_change = 0;
}

// ---- The graph preferences ----

KOT_Editor_Information *ACQR_Graph_Preferences_Editor::get_KOT_class_editor_information() {
  // The static is initialised by the lambda on first use, exactly once even if threads race, and
  // the record is then kept for the life of the program.
  static KOT_Editor_Information *record = [] {
    const KOF_C_String names[] = {KOF_note("ACQR_Graph_Preferences_Editor")};
    return (new KOT_Editor_Information)
        ->KOT_init_with_count_class_names_bundle_name_layout(1, names, KOF_note(ACQR_BUNDLE_NAME),
                                                             KOT_EDITOR_LAYOUT_MAIN_ONLY);
  }();
  return record;
}

ACQR_Graph_Preferences_Editor *ACQR_Graph_Preferences_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility,
                                                                                               uint32_t index) {
  // Cleared ahead of the parent's init, unlike the base class, which clears its fields afterwards.
  // Pages created in the course of that init would be lost if these lines came after it.
  signal_page = spectrum_page = current_page_editor = nullptr;
  signal_record = nullptr;
  spectrum_record = nullptr;
  ACQR_Preferences_Editor::KOT_init_with_user_facility_index(facility, index);
  return this;
}

// current_page_editor is not released because it only points at one of the two pages.
ACQR_Graph_Preferences_Editor::~ACQR_Graph_Preferences_Editor() {
  ZQ_RELEASE(signal_page);
  ZQ_RELEASE(spectrum_page);
}

// Releases the old pair first, so calling it again replaces the pages without leaking them. Index
// 0 is the signal page and index 1 the spectrum page. The last line is needed because
// current_page_editor would otherwise still point at a released page.
void ACQR_Graph_Preferences_Editor::HKE_create_surrogates() {
  ZQ_RELEASE(signal_page);
  ZQ_RELEASE(spectrum_page);
  signal_page = static_cast<ACQR_Graph_Attributes_Editor *>(HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(
      ACQR_Graph_Attributes_Editor::KOF_class_record(), this, 0));
  spectrum_page = static_cast<ACQR_Graph_Attributes_Editor *>(
      HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(ACQR_Graph_Attributes_Editor::KOF_class_record(),
                                                                   this, 1));
  current_page_editor = signal_page;
}

// Forwards a call to both pages, signal first, skipping one that has not been created. It reaches
// the page whose tab is hidden as well. The macro supplies its own semicolon, so its uses have
// none.
#define ACQR_GPE_EACH_PAGE(CALL) \
  for (ACQR_Graph_Attributes_Editor *page : {signal_page, spectrum_page}) \
    if (page) page->CALL;

void ACQR_Graph_Preferences_Editor::HKE_configure_controls() {
  ACQR_Preferences_Editor::HKE_configure_controls();
  ACQR_GPE_EACH_PAGE(HKE_configure_controls())
}
void ACQR_Graph_Preferences_Editor::HKE_update_controls() {
  ACQR_Preferences_Editor::HKE_update_controls();
  ACQR_GPE_EACH_PAGE(HKE_update_controls())
}
void ACQR_Graph_Preferences_Editor::HKE_clear_host_view() {
  ACQR_Preferences_Editor::HKE_clear_host_view();
  ACQR_GPE_EACH_PAGE(HKE_clear_host_view())
}
void ACQR_Graph_Preferences_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  ACQR_Preferences_Editor::HKE_collect_key_views(list);
  ACQR_GPE_EACH_PAGE(HKE_collect_key_views(list))
}
void ACQR_Graph_Preferences_Editor::KOT_detach_from_graphic() {
  ACQR_Preferences_Editor::KOT_detach_from_graphic();
  ACQR_GPE_EACH_PAGE(KOT_detach_from_graphic())
}
void ACQR_Graph_Preferences_Editor::KOT_release_edit_part() {
  ACQR_Preferences_Editor::KOT_release_edit_part();
  ACQR_GPE_EACH_PAGE(KOT_release_edit_part())
}

#undef ACQR_GPE_EACH_PAGE

// This editor's own answer wins; after that only the page of the current tab is asked, so the same
// name can lead to a different editor once the user changes tabs.
ZQ_Root *ACQR_Graph_Preferences_Editor::KOT_editor_for_registration_name(KOF_String *name) {
  if (ZQ_Root *found = ACQR_Preferences_Editor::KOT_editor_for_registration_name(name)) return found;
  return current_page_editor ? current_page_editor->KOT_editor_for_registration_name(name) : nullptr;
}

void ACQR_Graph_Preferences_Editor::HKE_build_tabs() {
  ACQR_use_bundle_layouts(this);
  ACQR_add_tab_template(this, "ACQR_Graph_Preferences_Editor_Signal", HKE_TAB_GROUP_MAIN, "Signal",
                        "ACQR_show_signal_page");
  ACQR_add_tab_template(this, "ACQR_Graph_Preferences_Editor_Spectrum", HKE_TAB_GROUP_MAIN, "Spectrum",
                        "ACQR_show_spectrum_page");
  HKE_Inspector_Tab_Host *host = get_HKE_tab_host();
  if (host) host->HKE_install_tabs();
  // The pages have no tabs of their own here, so they are given this editor's host.
  if (signal_page) signal_page->set_HKE_tab_host(host);
  if (spectrum_page) spectrum_page->set_HKE_tab_host(host);
}

// Called by selector when the Signal tab is shown, so the name must match the string in
// HKE_build_tabs. The outlets are connected before the refresh, because KOT_update_controls can
// only fill controls the page already knows.
void ACQR_Graph_Preferences_Editor::ACQR_show_signal_page() {
  current_page_editor = signal_page;
  acqr_pe_connect_page(signal_page, get_KOT_current_tab_view());
  if (signal_page) signal_page->KOT_update_controls();
}

void ACQR_Graph_Preferences_Editor::ACQR_show_spectrum_page() {
  current_page_editor = spectrum_page;
  acqr_pe_connect_page(spectrum_page, get_KOT_current_tab_view());
  if (spectrum_page) spectrum_page->KOT_update_controls();
}

void ACQR_Graph_Preferences_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  ACQR_Preferences_Editor::KOT_attach_to_graphic(object);
  // Without an archive both records become null, and the pages are still rebound below, so neither
  // keeps pointing at the previous graphic's record or presenter.
  signal_record = preferences_archive ? preferences_archive->get_ZDAQ_signal_output_preferences() : nullptr;
  spectrum_record = preferences_archive ? preferences_archive->get_ZDAQ_spectrum_output_preferences() : nullptr;
  if (signal_page)
    signal_page->ACQR_bind_presenter_record_host(data_controller ? data_controller->get_HK_signal_presenter() : nullptr,
                                                 signal_record, this);
  if (spectrum_page)
    spectrum_page->ACQR_bind_presenter_record_host(
        data_controller ? data_controller->get_HK_spectrum_presenter() : nullptr, spectrum_record, this);
}

void ACQR_Graph_Preferences_Editor::KOT_update_controls() {
  ACQR_Preferences_Editor::KOT_update_controls();
  // Only the page in front is refreshed; the other one is refreshed by its ACQR_show method when
  // its tab is chosen.
  if (current_page_editor) current_page_editor->KOT_update_controls();
}

uint8_t ACQR_Graph_Preferences_Editor::ACQR_validate_controls() {
  // Both pages are checked before either stores anything: an invalid
  // spectrum page leaves the signal record as it was too.
  if (signal_page && !signal_page->ACQR_validate_fields(nullptr)) return 0;
  if (spectrum_page && !spectrum_page->ACQR_validate_fields(nullptr)) return 0;
  // Second pass, reached only when the fields of both pages passed the check above; this is where
  // the pages store their values.
  if (signal_page && !signal_page->ACQR_validate_controls()) return 0;
  if (spectrum_page && !spectrum_page->ACQR_validate_controls()) return 0;
  KOF_Object_Array *from = signal_record ? signal_record->get_ZDAQ_curve_colors() : nullptr;
  KOF_Object_Array *into = spectrum_record ? spectrum_record->get_ZDAQ_curve_colors() : nullptr;
  // Copies the signal graph's curve colors over the spectrum graph's, so a curve looks the same in
  // both. The shorter list sets the limit: with 8 signal and 16 spectrum colors, entries 0 to 7
  // are copied and 8 to 15 stay. Only the color value is assigned, so each record keeps its own
  // color objects, and an entry that is null or of another class is skipped.
  for (uint32_t i = 0; from && into && i < into->length && i < from->length; ++i) {
    auto *source = dynamic_cast<KOT_Color_Value *>(from->elements[i]);
    auto *target = dynamic_cast<KOT_Color_Value *>(into->elements[i]);
    if (source && target) target->color = source->color;
  }
  return 1;
}

// Replaces the base version because two records are involved and the graphs must be rebuilt.
// Validation comes before ACQR_begin_change, so the early return never leaves a change open.
void ACQR_Graph_Preferences_Editor::ACQR_apply(ZQ_Root *) {
  if (!ACQR_validate_controls()) {
    ACQR_show_apply_message_length(ACQR_INVALID_INPUT_NOTICE, uint32_t(std::strlen(ACQR_INVALID_INPUT_NOTICE)));
    return;
  }
  ACQR_set_change_label("Graph Settings");
  ACQR_begin_change();
  // Derived values have to be ready before ACQR_rebuild_graphs, which otherwise could build from
  // the old ones. The rebuild sits inside the begin and end pair so that it belongs to the same
  // labelled change.
  if (signal_record) signal_record->ZDAQ_update_derived_values();
  if (spectrum_record) spectrum_record->ZDAQ_update_derived_values();
  if (preferences_archive) preferences_archive->ZDAQ_note_change();
  ACQR_rebuild_graphs(1);
  ACQR_end_change();
  ACQR_show_apply_message_length(nullptr, 0);
  KOT_update_controls();
}

// Resets both records whichever tab is in front. Derived values are left to ACQR_apply, which
// updates them before rebuilding the graphs.
void ACQR_Graph_Preferences_Editor::ACQR_set_defaults(ZQ_Root *) {
  if (signal_record) signal_record->ZDAQ_set_defaults();
  if (spectrum_record) spectrum_record->ZDAQ_set_defaults();
  if (current_page_editor) current_page_editor->KOT_update_controls();
  ACQR_show_apply_message_length(ACQR_APPLY_NOTICE, uint32_t(std::strlen(ACQR_APPLY_NOTICE)));
}

extern "C" {
void ACQR_preferences_editor_class_setup(int32_t mode) {
  if (mode == 1) acqr_preferences_editor_ready = true;
}
void ACQR_graph_preferences_editor_class_setup(int32_t mode) {
  // exchange returns the previous value, so a second call with mode 1 stops here. Another mode
  // returns before the exchange and leaves the flag untouched. The call below builds the editor
  // information early, during setup, instead of at its first lookup.
  if (mode != 1 || acqr_graph_preferences_editor_ready.exchange(true)) return;
  ACQR_Graph_Preferences_Editor::get_KOT_class_editor_information();
}
}
