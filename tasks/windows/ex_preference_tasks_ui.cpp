/*
 * Runs the preferences window of the chart tasks and keeps its one general setting. The setting is
 * read from the standard preferences when the shared settings object is first made, shown in the
 * page's button, and copied back and saved on a change and again when the window closes. Further
 * panes are found by class name at run time, so this code needs no declaration of them. Methods
 * that switch panes call EX_make_controllers first, since it loads the window and its default
 * page.
 */
#include "tasks/windows/ex_preference_tasks_ui.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_preferences.h"
#include "tasks/internal/ex_text.h"
#include "tasks/windows/ex_tool_controls.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_bundle_loader.h"

namespace {
// Both are made on first use and not released here. No lock guards that first use, so it belongs
// on one thread.
EXG_General_Preferences *exg_shared_preferences = nullptr;
EX_Task_View_Controller *exg_shared_page = nullptr;
}  // namespace

KOF_String *EXG_standalone_inspector_key() { return EX_data_key("does_chart_tasks_standalone_inspector"); }

// ---------------------------------------------------------------------------
// EXG_General_Preferences

ZQ_DEFINE_CLASS(EXG_General_Preferences, ZQ_Root, {}, {})

EXG_General_Preferences *EXG_General_Preferences::EX_shared_preferences() {
  if (!exg_shared_preferences) exg_shared_preferences = (new EXG_General_Preferences)->KOF_init();
  return exg_shared_preferences;
}

EXG_General_Preferences *EXG_General_Preferences::KOF_init() {
  ZQ_Root::KOF_init();
  KOF_Preferences *defaults = KOF_Preferences::get_KOF_standard_preferences();
  // Without a preferences store the setting starts at 0.
  EX_does_standalone_inspector = defaults && defaults->KOF_bool_for_key(EXG_standalone_inspector_key()) ? 1 : 0;
  return this;
}

void EXG_General_Preferences::EX_save_preferences() {
  KOF_Preferences *defaults = KOF_Preferences::get_KOF_standard_preferences();
  // Without a store the new value lives only in the shared object and is gone at the next launch.
  if (!defaults) return;
  defaults->KOF_set_bool_for_key(EX_does_standalone_inspector, EXG_standalone_inspector_key());
  defaults->KOF_synchronize();
}

// Does nothing; its callers run it straight after EX_save_preferences.
void EXG_General_Preferences::EX_apply_preferences() {}

// ---------------------------------------------------------------------------
// EXG_General_Preferences_Task_View_Controller

ZQ_DEFINE_CLASS(EXG_General_Preferences_Task_View_Controller, EX_Task_View_Controller, {}, {})

KOF_String *EXG_General_Preferences_Task_View_Controller::EX_task_key() {
  return EX_data_key("EXG_General_Preferences_Task");
}
KOF_String *EXG_General_Preferences_Task_View_Controller::EX_help_file_name() {
  return EX_data_key("EXG_general_preferences_help");
}
KOF_String *EXG_General_Preferences_Task_View_Controller::EX_selection_image_name() {
  return EX_data_key("general_preferences");
}
KOF_String *EXG_General_Preferences_Task_View_Controller::EX_display_title() {
  return EX_data_key("General Preferences");
}

EX_Task_View_Controller *EXG_General_Preferences_Task_View_Controller::EX_shared() {
  if (!exg_shared_page)
    exg_shared_page = (new EXG_General_Preferences_Task_View_Controller)
                          ->EX_init_with_nib_utf8_name("EXG_General_Preferences_Task_View_Controller");
  return exg_shared_page;
}

EXG_General_Preferences_Task_View_Controller *EXG_General_Preferences_Task_View_Controller::KOF_init() {
  EX_Task_View_Controller::KOF_init();
  EX_register_tool_control_classes();
  EX_preference_settings = nullptr;
  return this;
}

void EXG_General_Preferences_Task_View_Controller::EX_initialize_main_interface() {
  // Settings to button; EX_assign_settings goes the other way.
  EX_preference_settings = EXG_General_Preferences::EX_shared_preferences();
  ex_tool_set_on(EX_does_standalone_inspector_button, EX_preference_settings->get_EX_does_standalone_inspector());
}

void EXG_General_Preferences_Task_View_Controller::EX_assign_settings() {
  // Fetched again because KOF_init leaves the pointer null and this can be called without
  // EX_initialize_main_interface having set it.
  EX_preference_settings = EXG_General_Preferences::EX_shared_preferences();
  EX_preference_settings->set_EX_does_standalone_inspector(ex_tool_is_on(EX_does_standalone_inspector_button) ? 1 : 0);
}

void EXG_General_Preferences_Task_View_Controller::EX_change_preferences(ZQ_Root *) {
  // The button has to be read first, or the save would write the value from before the change.
  EX_assign_settings();
  EX_preference_settings->EX_save_preferences();
  EX_preference_settings->EX_apply_preferences();
}

// ---------------------------------------------------------------------------
// EXG_Preference_Tasks_UI

ZQ_DEFINE_CLASS(EXG_Preference_Tasks_UI, EX_Tasks_UI, {}, {})

EXG_Preference_Tasks_UI *EXG_Preference_Tasks_UI::KOF_init() {
  EX_Tasks_UI::KOF_init();
  EX_general_preferences = nullptr;
  return this;
}

void EXG_Preference_Tasks_UI::EX_make_controllers() {
  // Each forwarding method comes through here, so repeat calls must stop before the interface is
  // loaded a second time.
  if (EX_did_make_controllers) return;
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  ZQ_Ref<KOF_String> bundle(KOF_new_string("Quorvel_Chart_Tasks"));
  KOT_Bundle_Loader *loader = facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr;
  if (loader) loader->KOT_load_nib_named_characters_owner("EXG_Preference_Tasks_UI", this);
  // A delegate that the interface file has already connected is kept.
  if (EX_main_window && !EX_main_window->get_KOI_delegate()) EX_main_window->KOI_update_to_delegate(this);
  // The page the interface file would hold: the shared one.
  if (!EX_general_preferences && EX_main_window)
    EX_general_preferences =
        dynamic_cast<EXG_General_Preferences_Task_View_Controller *>(EXG_General_Preferences_Task_View_Controller::EX_shared());
  // Set before the base method runs, so that it finds the default page in place. It is null when
  // there is neither a connected page nor a window.
  EX_default_controller = EX_general_preferences;
  EX_Tasks_UI::EX_make_controllers();
}

void EXG_Preference_Tasks_UI::EX_forward_general_preferences(ZQ_Root *) {
  EX_make_controllers();
  if (EX_general_preferences) EX_update_to_controller(EX_general_preferences);
}

// Finds the class by name, checks that it is a task page with its own EX_shared, and calls that. A
// null or unknown name, or a class of another kind, gives null.
EX_Task_View_Controller *EXG_Preference_Tasks_UI::EX_shared_pane_of_class_named(KOF_String *class_name) {
  ZQ_Class *cls = class_name ? KOF_class_from_name(KOF_text(class_name).c_str()) : nullptr;
  if (!cls || !cls->KOF_is_subclass_of_class(EX_Task_View_Controller::KOF_class_record())) return nullptr;
  const ZQ_Selector shared = ZQ_SEL("EX_shared");
  const ZQ_Method_Entry *own = cls->KOF_class_method_for_selector(shared);
  // invoke writes the result through an untyped pointer into an object pointer and passes no
  // arguments, so a method of any other shape must be refused before the call.
  if (!own || own->result_type() != '@' || own->argument_count() != 0) return nullptr;
  // An inherited shared instance is another class's page.
  if (cls->superclass && cls->superclass->KOF_class_method_for_selector(shared) == own) return nullptr;
  ZQ_Root *pane = nullptr;
  own->invoke(nullptr, nullptr, &pane);
  // The instance has to be of the class asked for. As that class was checked above to descend from
  // EX_Task_View_Controller, the static cast holds.
  return pane && pane->KOF_is_kind_of_class(cls) ? static_cast<EX_Task_View_Controller *>(pane) : nullptr;
}

uint8_t EXG_Preference_Tasks_UI::EX_forward_pane_named(KOF_String *class_name) {
  EX_make_controllers();
  EX_Task_View_Controller *pane = EX_shared_pane_of_class_named(class_name);
  if (!pane) return 0;
  EX_update_to_controller(pane);
  // Compares after the switch, so a pane that was found but did not become current also gives 0.
  // The caller gets 1 only when the pane is really the current one.
  return EX_current_controller == pane ? 1 : 0;
}

void EXG_Preference_Tasks_UI::EX_forward_application_preferences(ZQ_Root *) {
  // The name is resolved when the command runs. If no such class is registered,
  // EX_forward_pane_named returns 0, which is dropped here, and the window stays on its present
  // page.
  ZQ_Ref<KOF_String> name(KOF_new_string("EX_General_Preferences_Task_View_Controller"));
  EX_forward_pane_named(name.get());
}

void EXG_Preference_Tasks_UI::EX_forward_server_preferences(ZQ_Root *) {
  ZQ_Ref<KOF_String> name(KOF_new_string("EX_Server_Preferences_Task_View_Controller"));
  EX_forward_pane_named(name.get());
}

void EXG_Preference_Tasks_UI::EX_forward_export_preferences(ZQ_Root *) {
  ZQ_Ref<KOF_String> name(KOF_new_string("EX_Export_Preferences_Task_View_Controller"));
  EX_forward_pane_named(name.get());
}

void EXG_Preference_Tasks_UI::EX_did_end_tool() {}

void EXG_Preference_Tasks_UI::windowWillClose(ZQ_Root *notification) {
  // Notifications of other windows are ignored, and without a general page there is no button to
  // read.
  if (!is_main_window_notification(notification) || !EX_general_preferences) return;
  // Takes the button's state once more before saving, so closing the window stores it even if
  // EX_change_preferences did not run.
  EX_general_preferences->EX_assign_settings();
  EXG_General_Preferences *settings = EXG_General_Preferences::EX_shared_preferences();
  settings->EX_save_preferences();
  settings->EX_apply_preferences();
}
