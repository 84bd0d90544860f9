// The chart task view controller: the base of every chart task.
#include "engine/panels/hk_table_file_transfer.h"
#include "engine/panels/hkdn_table_ui.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_defaults_store.h"
#include "foundation/files/kof_preferences.h"
#include "foundation/files/kof_user_defaults.h"
#include "pageview/charts/quorvel_code_selector.h"
#include "tasks/chart/ex_split_view.h"
#include "tasks/chart/ex_task_states.h"
#include "tasks/data/ex_data.h"
#include "tasks/data/ex_fetch_dictionary.h"
#include "tasks/data/ex_preferences.h"
#include "tasks/data/ex_protocols.h"
#include "tasks/internal/ex_text.h"
#include "tasks/salutation/ex_about_ui.h"
#include "tasks/tables/ex_elemental_table_data.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_widget_host_view.h"

#include <string>
#include <vector>

namespace {

// The constants that tell this controller apart from other tasks. They are filled in by position,
// so their order must follow the fields of EX_Chart_Task_Identity. The class side reads them
// directly, the instance side mostly through identity().
const EX_Chart_Task_Identity k_ex_chart_task_identity = {
    "EX_Chart_Task_View_Controller", "EX_Chart_Task", "Mac/Tasks/Introduction/index.html", "EX_Chart_Task", "Chart", 2,
    "", 0, "EX_Graph_Preferences_View_Controller"};
// One value for the whole program, not one per controller. It starts at 2, and
// EX_initialize_splitview restores a stored orientation only while it is 2 or more.
int32_t ex_chart_task_orientation_type = 2;
// Filled by EX_shared on first demand and kept from then on; nothing here resets it.
EX_Chart_Task_View_Controller *ex_shared_chart_task = nullptr;

// The three keys of the task's dictionary the controller reads and writes,
// made once.
KOF_String *ex_chart_task_keys() {
  EX_data_key("splitview_orientation_type");
  EX_data_key("table_element_type");
  return EX_data_key("splitview_ratio");
}

// Answers null when there are no standard preferences, so both task_default and set_task_default
// test the result before using it.
KOF_User_Defaults *ex_chart_task_defaults() {
  KOF_Preferences *preferences = KOF_Preferences::get_KOF_standard_preferences();
  return preferences ? preferences->get_KOF_defaults() : nullptr;
}

// The object an operation without arguments answers, or nil.
ZQ_Root *ex_chart_task_ask(ZQ_Root *receiver, const char *selector) {
  // Letting null through allows calls to be nested, as ex_chart_task_page_layer does: a view
  // without a view master ends in null instead of a crash.
  if (!receiver) return nullptr;
  const ZQ_Method_Entry *entry =
      receiver->get_KOF_class()->KOF_instance_method_for_selector(KOF_selector_from_name(selector));
  // The result is written into an object pointer and no arguments are passed, so only a method
  // that answers an object ('@') and takes nothing may be invoked. Any other signature counts as
  // having no answer.
  if (!entry || entry->result_type() != '@' || entry->argument_count() != 0) return nullptr;
  ZQ_Root *result = nullptr;
  entry->invoke(receiver, nullptr, &result);
  return result;
}

// The page layer of a view (through its view master), or nil.
ZQ_Root *ex_chart_task_page_layer(ZQ_Root *view) {
  return ex_chart_task_ask(ex_chart_task_ask(view, "get_KOT_view_master"), "get_KOT_page_layer");
}

// Sends a message without arguments and drops it quietly when the receiver is null or does not
// know the selector, so callers need not test the view or layer they pass.
void ex_chart_task_send(ZQ_Root *receiver, const char *selector) {
  const ZQ_Selector sel = KOF_selector_from_name(selector);
  if (receiver && receiver->get_KOF_class()->KOF_instances_respond_to_selector(sel)) receiver->KOF_perform_selector(sel);
}

// The methods this class adds for lookup by name at run time; the other methods here are reached
// as ordinary C++ calls unless a superclass registers them.
const ZQ_Method_Entry k_ex_chart_task_methods[] = {
    ZQ_METHOD("awakeFromNib", &EX_Chart_Task_View_Controller::awakeFromNib),
};

}  // namespace

ZQ_DEFINE_CLASS(EX_Chart_Task_View_Controller, EX_Task_View_Controller, k_ex_chart_task_methods, {})

// ---------------------------------------------------------------------------
// Class side.

KOF_String *EX_Chart_Task_View_Controller::EX_task_key() { return EX_data_key(k_ex_chart_task_identity.task_key); }
KOF_String *EX_Chart_Task_View_Controller::KOT_manual_chapter_path() {
  return EX_data_key(k_ex_chart_task_identity.manual_chapter_path);
}
KOF_String *EX_Chart_Task_View_Controller::EX_selection_image_name() {
  return EX_data_key(k_ex_chart_task_identity.selection_image_name);
}
KOF_String *EX_Chart_Task_View_Controller::EX_display_title() {
  return EX_data_key(k_ex_chart_task_identity.display_title);
}
int32_t EX_Chart_Task_View_Controller::get_EX_splitview_orientation_type() { return ex_chart_task_orientation_type; }
// Setting 2 or more lets the next EX_initialize_splitview apply the stored orientation again; a
// smaller value makes it leave the orientation alone.
void EX_Chart_Task_View_Controller::set_EX_splitview_orientation_type(int32_t type) {
  ex_chart_task_orientation_type = type;
}

// Makes the one shared controller on the first call and answers the same object afterwards. The
// caller gets no reference of its own to release.
EX_Chart_Task_View_Controller *EX_Chart_Task_View_Controller::EX_shared() {
  if (!ex_shared_chart_task) {
    ex_shared_chart_task = static_cast<EX_Chart_Task_View_Controller *>(
        (new EX_Chart_Task_View_Controller)->EX_init_with_nib_utf8_name(k_ex_chart_task_identity.class_name));
    // The shared pointer is already set here, so a call back to EX_shared during these two steps
    // finds this controller and does not make a second one. The preferences must be made first,
    // because the graph update reads them.
    ex_shared_chart_task->EX_initialize_persistent_states();
    ex_shared_chart_task->EX_update_current_graph_view_controller();
  }
  return ex_shared_chart_task;
}

// Makes a preferences pane from its class name, loads its interface and connects it to the
// manager. The caller owns the pane: EX_update_preferences_view_controller keeps it, and the
// destructor lets it go. The answer is null when no pane can be made from the name.
ZQ_Root *EX_new_graph_preferences_pane(const char *pane_class, EX_Chart_Task_View_Controller *manager) {
  ZQ_Class *cls = pane_class ? KOF_class_from_name(pane_class) : nullptr;
  // The static_cast below is valid only because of this test. A null name, an unknown class and a
  // class that is no EX_Tool_View_Controller all end here.
  if (!cls || !cls->KOF_is_subclass_of_class(EX_Tool_View_Controller::KOF_class_record())) return nullptr;
  auto *pane = static_cast<EX_Tool_View_Controller *>(cls->KOF_alloc()->KOF_init());
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  ZQ_Ref<KOF_String> bundle(KOF_new_string("Quorvel_Chart_Tasks"));
  // Without a facility or a loader the pane is still made and answered, only with no interface
  // loaded into it.
  if (KOT_Bundle_Loader *loader = facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr)
    loader->KOT_load_nib_named_characters_owner(pane_class, pane);
  // EX_initialize comes last, when the interface has been loaded with the pane as its owner and
  // the manager is known.
  pane->setEX_manager(manager);
  pane->EX_initialize();
  return pane;
}

ZQ_Root *EX_Chart_Task_View_Controller::EX_new_graph_preferences_view_controller_with_manager(
    EX_Chart_Task_View_Controller *manager) {
  return EX_new_graph_preferences_pane(k_ex_chart_task_identity.preferences_pane_class, manager);
}

const EX_Chart_Task_Identity &EX_Chart_Task_View_Controller::identity() const { return k_ex_chart_task_identity; }
// Hands out a reference, so the assignment at the end of the orientation step in
// EX_initialize_splitview changes the value shared by all controllers of this class.
int32_t &EX_Chart_Task_View_Controller::orientation_type_slot() const { return ex_chart_task_orientation_type; }

// ---------------------------------------------------------------------------
// Set-up and lifecycle.

EX_Chart_Task_View_Controller *EX_Chart_Task_View_Controller::KOF_init() {
  // Puts the fields into their starting state. Objects held from before are released first, and
  // the controller array is made only if it is missing, so a second call does not allocate it
  // again.
  EX_Task_View_Controller::KOF_init();
  ex_chart_task_keys();
  EX_register_chart_task_view_classes();
  EX_table_data_type_pub = nullptr;
  // The closing parentheses set every slot to null. The lookups, EX_dereference_project and the
  // destructor rely on an empty slot being null.
  if (!EX_graph_view_controllers) EX_graph_view_controllers = new EX_Graph_View_Controller *[EX_GRAPH_VIEW_CONTROLLER_SLOTS]();
  EX_current_graph_view_controller = nullptr;
  ZQ_RELEASE(EX_primary_data);
  ZQ_RELEASE(EX_primary_table_data);
  ZQ_RELEASE(EX_table_help_file_name);
  EX_table_help_file_name = KOF_new_string(identity().table_help_file_name);
  EX_does_use_selected_array_index = identity().does_use_selected_array_index;
  // The start state selects the whole array, not a single entry of it.
  EX_selected_fetch_array_index = EX_WHOLE_ARRAY_INDEX;
  ZQ_RELEASE(EX_selector_manager);
  // Without a shared user facility the manager stays null, and attach_selector_manager then does
  // nothing.
  if (KOT_User_Facility::get_KOT_shared_user_facility())
    EX_selector_manager = QuorvelCodeSelector::QC_selector_manager();
  return this;
}

// Lets go of the graph controllers, the views, the table data and the model objects. Objects that
// point back at this controller are told to forget it before they are released, since others may
// still hold them.
EX_Chart_Task_View_Controller::~EX_Chart_Task_View_Controller() {
  if (EX_graph_view_controllers) {
    for (uint32_t i = 0; i < EX_GRAPH_VIEW_CONTROLLER_SLOTS; ++i)
      EX_release_managed_controller(EX_graph_view_controllers[i], this);
    delete[] EX_graph_view_controllers;
  }
  // The split view can outlive this controller in its view tree and would then call a destroyed
  // delegate. A delegate that someone else has set in the meantime is left in place.
  if (auto *split = dynamic_cast<EX_Split_View *>(EX_main_splitview))
    if (split->get_EX_delegate() == this) split->set_EX_delegate(nullptr);
  ZQ_RELEASE(EX_main_splitview);
  // The same cut for the table data, whose task pointer was set in make_table_data.
  if (auto *table = dynamic_cast<EX_Elemental_Table_Data *>(EX_primary_table_data)) table->set_EX_task(nullptr);
  ZQ_RELEASE(EX_primary_table_data);
  EX_release_managed_controller(EX_preferences_view_controller, this);
  ZQ_RELEASE(EX_graph_preferences);
  ZQ_RELEASE(EX_primary_data);
  ZQ_RELEASE(EX_table_help_file_name);
  ZQ_RELEASE(EX_selector_manager);
}

void EX_Chart_Task_View_Controller::awakeFromNib() {
  EX_Task_View_Controller::awakeFromNib();
  // The split's direction as the interface file lays the panes out.
  auto *split = dynamic_cast<EX_Split_View *>(EX_main_splitview);
  KOI_View *first = split ? split->EX_pane_at_index(0) : nullptr;
  KOI_View *second = split ? split->EX_pane_at_index(1) : nullptr;
  // Both panes are needed to tell the direction; with one missing, the split keeps its present
  // setting.
  if (first && second) {
    split->set_EX_delegate(this);
    // The split is vertical when the second pane starts at or beyond the right edge of the first.
    // With the first pane spanning x 0 to 300, a second one starting at 310 gives 1; one stacked
    // with it and starting at 0 gives 0.
    split->set_EX_is_vertical(second->get_KOI_frame().minimum.x >= first->get_KOI_frame().maximum.x ? 1 : 0);
  }
}

// Takes over a new split view and becomes its delegate. The old view is detached first, because
// the assignment may drop the last reference to it. Passing the same view again is harmless to the
// delegate: it is cleared and then set once more.
void EX_Chart_Task_View_Controller::set_EX_main_splitview(ZQ_Root *view) {
  if (auto *old = dynamic_cast<EX_Split_View *>(EX_main_splitview))
    if (old->get_EX_delegate() == this) old->set_EX_delegate(nullptr);
  ZQ_assign_retained(EX_main_splitview, view);
  if (auto *split = dynamic_cast<EX_Split_View *>(view)) split->set_EX_delegate(this);
}

// Makes the preferences and the data, each only if it is missing. That is why EX_shared and
// EX_start_loading can both ask for them, and why they come back after EX_dereference_project has
// dropped them.
void EX_Chart_Task_View_Controller::make_persistent_states(ZQ_Class *preferences_class, const char *preferences_file,
                                                           ZQ_Class *data_class, const char *data_file) {
  if (!EX_graph_preferences) {
    ZQ_Ref<KOF_String> name(KOF_new_string(preferences_file));
    EX_Preferences *made = EX_Preferences::EX_new_preferences_of_class_with_file_name(preferences_class, name.get());
    EX_graph_preferences = dynamic_cast<EX_Graph_Preferences *>(made);
    // An object of the wrong class is released here, as no field will hold it.
    // EX_graph_preferences then stays null and a later call tries again.
    if (!EX_graph_preferences && made) made->KOF_release();
    if (EX_graph_preferences) EX_graph_preferences->setEX_manager(this);
  }
  if (!EX_primary_data) {
    ZQ_Ref<KOF_String> name(KOF_new_string(data_file));
    EX_primary_data = EX_Data::EX_new_data_with_file_name(data_class, name.get());
    if (EX_primary_data) EX_primary_data->set_EX_manager(this);
    // Table data made before the task data learns of it here. In the other order, make_table_data
    // passes the data on itself.
    if (auto *table = dynamic_cast<EX_Elemental_Table_Data *>(EX_primary_table_data))
      table->set_EX_task_data(EX_primary_data);
  }
}

void EX_Chart_Task_View_Controller::EX_initialize_persistent_states() {
  make_persistent_states(EX_Graph_Preferences::KOF_class_record(), "EX_Graph", EX_Data::KOF_class_record(), "EX_Task");
}

void EX_Chart_Task_View_Controller::EX_update_current_graph_view_controller() {
  if (EX_graph_preferences) EX_graph_preferences->EX_representation_type();
}

// Answers null for an index out of range as well as for an empty slot, so a caller can't tell the
// two apart.
EX_Graph_View_Controller *EX_Chart_Task_View_Controller::EX_graph_view_controller_at_index(uint32_t index) {
  return EX_graph_view_controllers && index < EX_GRAPH_VIEW_CONTROLLER_SLOTS ? EX_graph_view_controllers[index]
                                                                           : nullptr;
}

// Makes the controller in a slot the current one, first storing a newly made one if given. It
// takes over the caller's reference to that controller. With null for it, the call just switches
// to whatever the slot already holds.
void EX_Chart_Task_View_Controller::choose_made_graph_view_controller(uint32_t index, EX_Graph_View_Controller *made) {
  if (index >= EX_GRAPH_VIEW_CONTROLLER_SLOTS || !EX_graph_view_controllers) {
    // The reference was handed over, so it has to be released when there is no slot to put it in.
    ZQ_RELEASE(made);
    return;
  }
  if (made) {
    // The manager and the graph view are set before awakeFromNib, so that the controller can use
    // both while it wakes.
    made->setEX_manager(this);
    made->setEX_graph_view(EX_graph_view);
    made->awakeFromNib();
    EX_graph_view_controllers[index] = made;
  }
  EX_Graph_View_Controller *chosen = EX_graph_view_controllers[index];
  // An empty slot leaves the current controller in place, and choosing the current one again does
  // not update it a second time.
  if (chosen && chosen != EX_current_graph_view_controller) {
    EX_current_graph_view_controller = chosen;
    chosen->EX_update_with_graph_view(EX_graph_view);
  }
}

void EX_Chart_Task_View_Controller::EX_update_default_template_name() {}

// Builds the interface in dependent steps: the table first, then its stored element type, which
// the next call reads back, then the table's contents and the graph. The split view and the
// selectors follow once the views are filled.
void EX_Chart_Task_View_Controller::EX_initialize_main_interface() {
  EX_Task_View_Controller::EX_initialize_main_interface();
  EX_initialize_table();
  EX_initialize_table_element_type();
  EX_update_for_new_table_element_type(EX_table_element_type());
  EX_update_table_from_data();
  if (EX_current_graph_view_controller) EX_current_graph_view_controller->EX_update_graph();
  EX_initialize_splitview();
  attach_selector_manager();
}

// Does nothing at this level; it marks the point, ahead of the element type and the table
// contents, at which table data has to be in place.
void EX_Chart_Task_View_Controller::EX_initialize_table() {}

void EX_Chart_Task_View_Controller::EX_initialize_table_element_type() {
  auto *table = dynamic_cast<EX_Elemental_Table_Data *>(EX_primary_table_data);
  std::string text;
  // A table whose element type is 0 is left alone, whatever the defaults hold. The defaults are
  // read last, so the text is looked at only when an entry was found.
  if (!table || table->get_HK_table_element_type() == 0 || !task_default("table_element_type", &text)) return;
  // A stored 2 is applied, while a stored 7 is ignored and the table keeps the type it has.
  const int32_t type = EX_task_state_integer(text);
  // Only the two element types a table knows.
  if (type == 1 || type == 2) table->set_HK_table_element_type(static_cast<uint32_t>(type));
}

// Connects the selector manager to the graph view and the table view, as far as they exist. It is
// called from several stages of set-up, so a view missing at one of them can be picked up at a
// later one.
void EX_Chart_Task_View_Controller::attach_selector_manager() {
  auto *manager = dynamic_cast<KOT_Selector_Manager *>(EX_selector_manager);
  if (!manager) return;
  if (EX_graph_view) QuorvelCodeSelector::QC_update_view_with_manager(EX_graph_view, manager);
  if (auto *table = dynamic_cast<HKDN_Table_UI *>(EX_table_ui))
    if (table->get_HKDN_table_view()) QuorvelCodeSelector::QC_update_view_with_manager(table->get_HKDN_table_view(), manager);
}

void EX_Chart_Task_View_Controller::EX_start_loading() {
  EX_Task_View_Controller::EX_start_loading();
  // Does nothing for objects that still exist, but makes the preferences and data anew if
  // EX_dereference_project has released them.
  EX_initialize_persistent_states();
  attach_selector_manager();
}

// Brings the task into view: rebinds the table, picks the graph, then shows the data. Animation is
// started last, on a table and graph that have been set up.
void EX_Chart_Task_View_Controller::EX_finished_loading() {
  EX_Task_View_Controller::EX_finished_loading();
  // The null sender means the table is not displayed yet; EX_update_from_data does that below when
  // no fetch is started.
  EX_change_table_data_type(nullptr);
  EX_update_current_graph_view_controller();
  // Either a fetch is started or the present data is shown, not both. A task without data takes
  // the second way.
  if (EX_primary_data && EX_primary_data->get_EX_does_fetch_during_appearance())
    EX_primary_data->EX_perform_fetch();
  else
    EX_update_from_data();
  if (EX_primary_data && EX_primary_data->get_EX_does_animate()) EX_primary_data->EX_start_animation();
}

void EX_Chart_Task_View_Controller::EX_start_unloading() {
  EX_Task_View_Controller::EX_start_unloading();
  // The does-animate flag is not set here, unlike in EX_toggle_animation. EX_finished_loading
  // reads that flag to decide whether to start the animation again.
  if (EX_primary_data) EX_primary_data->EX_stop_animation();
}

void EX_Chart_Task_View_Controller::EX_prepare_for_modal_session() {
  // The table view is asked by selector name, so one without this method is simply passed over.
  if (auto *table = dynamic_cast<HKDN_Table_UI *>(EX_table_ui))
    ex_chart_task_send(table->get_HKDN_table_view(), "KOT_dismiss_selectors");
  if (EX_current_graph_view_controller) EX_current_graph_view_controller->EX_prepare_for_modal_session();
}

// Drops the preferences and the data but keeps the graph controllers in their slots and the table
// data, so that EX_start_loading can build on them.
void EX_Chart_Task_View_Controller::EX_dereference_project() {
  if (EX_graph_view_controllers)
    for (uint32_t i = 0; i < EX_GRAPH_VIEW_CONTROLLER_SLOTS; ++i)
      if (EX_graph_view_controllers[i]) EX_graph_view_controllers[i]->EX_dereference_project();
  // With no current controller, choose_made_graph_view_controller treats even the one used before
  // as a change and updates it with the graph view.
  EX_current_graph_view_controller = nullptr;
  // The table data stays alive, so it must give up its pointer to the task data before that is
  // released below.
  if (auto *table = dynamic_cast<EX_Elemental_Table_Data *>(EX_primary_table_data)) table->set_EX_task_data(nullptr);
  ZQ_RELEASE(EX_graph_preferences);
  ZQ_RELEASE(EX_primary_data);
}

// ---------------------------------------------------------------------------
// Data, table and graph.

void EX_Chart_Task_View_Controller::table_update() {
  // This and the next two helpers do nothing when EX_table_ui is null or is not an HKDN_Table_UI,
  // which spares their callers the test.
  if (auto *table = dynamic_cast<HKDN_Table_UI *>(EX_table_ui)) table->HK_update_table();
}
void EX_Chart_Task_View_Controller::table_display() {
  if (auto *table = dynamic_cast<HKDN_Table_UI *>(EX_table_ui)) table->HK_display_table();
}
// An object that is no HK_Table_Data_Source, or null, reaches the table as null and so replaces
// the source it had.
void EX_Chart_Task_View_Controller::table_bind(ZQ_Root *table_data) {
  if (auto *table = dynamic_cast<HKDN_Table_UI *>(EX_table_ui))
    table->set_HK_table_data(dynamic_cast<HK_Table_Data_Source *>(table_data));
}

// Makes the table data once; later calls return at once, even with another class. The new
// reference goes to EX_primary_table_data and is released in the destructor.
void EX_Chart_Task_View_Controller::make_table_data(ZQ_Class *table_class) {
  if (!table_class || EX_primary_table_data) return;
  auto *table = dynamic_cast<EX_Elemental_Table_Data *>(table_class->KOF_alloc()->KOF_init());
  if (!table) return;
  table->set_EX_task(this);
  // The task data may still be null here; make_persistent_states passes it on when it is made.
  table->set_EX_task_data(EX_primary_data);
  EX_primary_table_data = table;
  table_bind(table);
}

// The table is filled before it is displayed, and the graph follows, so both show the same state
// of the data.
void EX_Chart_Task_View_Controller::EX_update_from_data() {
  EX_update_table_from_data();
  table_display();
  if (EX_current_graph_view_controller) EX_current_graph_view_controller->EX_update_graph();
}

// This and the next method are the two directions of copying, data to table and table to data.
// Both are empty here but are called wherever the copy has to happen, the second one before each
// graph update and save that follows an edit.
void EX_Chart_Task_View_Controller::EX_update_table_from_data() {}
void EX_Chart_Task_View_Controller::EX_update_data_from_table() {}

// Spreads fetched values to the preferences, then to the data, and only then to the table and
// graph.
void EX_Chart_Task_View_Controller::EX_update_from_fetch_dictionary(EX_Fetch_Dictionary *dictionary) {
  if (EX_graph_preferences) EX_graph_preferences->EX_update_from_fetch_dictionary(dictionary);
  if (EX_primary_data) {
    EX_primary_data->EX_update_from_fetch_dictionary(dictionary);
    // Must follow the fetched values, since the dependent variables are worked out again from them
    // before anything is shown.
    EX_primary_data->EX_update_from_dependent_variables();
  }
  EX_update_from_data();
}

// Flips the animation. The flag is changed before the data is told to start or stop, and switching
// off ends with a full update, so the table and graph show the values at which it stopped.
void EX_Chart_Task_View_Controller::EX_toggle_animation(ZQ_Root *) {
  if (!EX_primary_data) return;
  if (EX_primary_data->get_EX_does_animate()) {
    EX_primary_data->set_EX_does_animate(0);
    EX_primary_data->EX_stop_animation();
    EX_update_from_data();
  } else {
    EX_primary_data->set_EX_does_animate(1);
    EX_primary_data->EX_start_animation();
  }
}

// Binds the table data afresh and refills the table. Only a call with a sender displays the
// result; EX_finished_loading passes null and takes care of the display itself.
void EX_Chart_Task_View_Controller::EX_change_table_data_type(ZQ_Root *sender) {
  auto *table = dynamic_cast<EX_Elemental_Table_Data *>(EX_primary_table_data);
  if (table) table->set_EX_task_data(EX_primary_data);
  table_bind(EX_primary_table_data);
  EX_update_for_new_table_element_type(table ? table->get_HK_table_element_type() : 0);
  EX_update_table_from_data();
  if (sender) table_display();
}

void EX_Chart_Task_View_Controller::EX_update_for_new_table_element_type(uint32_t) {}

// Answers 1 or 2, and 0 for everything else, so having no table and having a type outside those
// two look the same to the caller.
uint32_t EX_Chart_Task_View_Controller::EX_table_element_type() {
  auto *table = dynamic_cast<EX_Elemental_Table_Data *>(EX_primary_table_data);
  const uint32_t type = table ? table->get_HK_table_element_type() : 0;
  return type == 1 || type == 2 ? type : 0;
}

// With 12 points in the selected data the text is "12 Points"; without data or a selection it is
// "0 Points". The string is autoreleased, so a caller that keeps it must retain it.
KOF_String *EX_Chart_Task_View_Controller::EX_points_count_string() {
  EX_Data *selected = EX_primary_data ? EX_primary_data->EX_selected_data() : nullptr;
  const uint32_t count = selected ? selected->get_EX_points_count() : 0;
  return ex_autoreleased_string(std::to_string(count) + " Points");
}

// The pane is made on first need and then kept. If making it fails, the field stays null and the
// next call tries again.
void EX_Chart_Task_View_Controller::EX_update_preferences_view_controller() {
  if (!EX_preferences_view_controller)
    EX_preferences_view_controller = EX_new_graph_preferences_pane(identity().preferences_pane_class, this);
}

uint8_t EX_Chart_Task_View_Controller::EX_export_to_quorvel_builder() {
  return EX_current_graph_view_controller ? EX_current_graph_view_controller->EX_export_to_quorvel_builder() : 0;
}

// Passes the request on to the user interface manager, with the sender as its argument, and drops
// it when there is no manager or the manager does not know the selector.
void EX_Chart_Task_View_Controller::EX_forward_table_help(ZQ_Root *sender) {
  const ZQ_Selector forward = ZQ_SEL("EX_forward_table_help:");
  ZQ_Root *manager = get_EX_user_interface_manager();
  if (manager && manager->get_KOF_class()->KOF_instances_respond_to_selector(forward))
    manager->KOF_perform_selector_with_object(forward, sender);
}

// ---------------------------------------------------------------------------
// The task's dictionary in the user defaults.

bool EX_Chart_Task_View_Controller::task_default(const char *entry, std::string *text) const {
  // All of the task's entries live in one dictionary under its task key. The answer is false when
  // the defaults, the dictionary or the entry is missing, and callers then keep their present
  // state.
  KOF_User_Defaults *defaults = ex_chart_task_defaults();
  KOF_Defaults_Value dictionary;
  if (!defaults || !defaults->ZQ_value_for_key(identity().task_key, dictionary) ||
      dictionary.kind != KOF_Defaults_Value::k_dictionary)
    return false;
  for (const KOF_Defaults_Entry &found : dictionary.entries)
    if (found.first == entry) return found.second.as_text(*text);
  return false;
}

void EX_Chart_Task_View_Controller::set_task_default(const char *entry, const std::string &text) const {
  KOF_User_Defaults *defaults = ex_chart_task_defaults();
  if (!defaults) return;
  KOF_Defaults_Value dictionary;
  std::vector<KOF_Defaults_Entry> entries;
  // Starts from the stored entries, so those under other names are written back with the new one.
  // A value of another kind under the task key is not carried over but replaced by the dictionary.
  if (defaults->ZQ_value_for_key(identity().task_key, dictionary) && dictionary.kind == KOF_Defaults_Value::k_dictionary)
    entries = dictionary.entries;
  entries.push_back(KOF_Defaults_Entry{entry, KOF_Defaults_Value::string(text)});
  defaults->ZQ_set_object_for_key(KOF_Defaults_Value::dictionary(std::move(entries)), identity().task_key);
}

// ---------------------------------------------------------------------------
// The split view.

void EX_Chart_Task_View_Controller::EX_split_view_did_resize_subviews(ZQ_Root *) {
  // Runs even when there is no split view; the rest of the method needs one.
  EX_window_did_resize();
  auto *split = dynamic_cast<EX_Split_View *>(EX_main_splitview);
  if (!split) return;
  const double first = split->EX_extent_of_pane(split->EX_pane_at_index(0));
  const double second = split->EX_extent_of_pane(split->EX_pane_at_index(1));
  // Saved after each resize, and read again by EX_initialize_splitview. A ratio is stored in place
  // of the two extents, so it can be applied to a window of another size.
  set_task_default("splitview_ratio", EX_split_ratio_text(EX_split_ratio_for_extents(first, second)));
  // Ends text input in the page layers of the graph and, below, of the table. A view without a
  // page layer comes back as null and the message is dropped.
  ex_chart_task_send(ex_chart_task_page_layer(EX_graph_view), "KOT_end_input_editing");
  if (auto *table = dynamic_cast<HKDN_Table_UI *>(EX_table_ui))
    ex_chart_task_send(ex_chart_task_page_layer(table->get_HKDN_table_view()), "KOT_end_input_editing");
}

// Either pane may be collapsed. EX_initialize_splitview allows for this and does not apply a
// stored ratio while one of them is.
uint8_t EX_Chart_Task_View_Controller::EX_split_view_can_collapse_subview(ZQ_Root *, ZQ_Root *) { return 1; }

double EX_Chart_Task_View_Controller::EX_split_view_constrain_min_coordinate_of_subview_at(ZQ_Root *, double proposed,
                                                                                         int32_t) {
  // A proposal below the minimum is raised to it, which keeps the divider from squeezing the pane
  // before it; larger proposals pass unchanged.
  return proposed > EX_SPLIT_MINIMUM_EXTENT ? proposed : EX_SPLIT_MINIMUM_EXTENT;
}

double EX_Chart_Task_View_Controller::EX_split_view_constrain_max_coordinate_of_subview_at(ZQ_Root *, double proposed,
                                                                                         int32_t) {
  // Takes the minimum extent off the proposed limit to leave room for the pane after the divider.
  // Should that give a negative coordinate, the minimum extent is answered instead.
  const double limit = proposed - EX_SPLIT_MINIMUM_EXTENT;
  return limit < 0 ? EX_SPLIT_MINIMUM_EXTENT : limit;
}

// Restores the stored ratio, then the stored orientation, and lays the panes out once at the end.
// Nothing happens unless the split view has both panes.
void EX_Chart_Task_View_Controller::EX_initialize_splitview() {
  auto *split = dynamic_cast<EX_Split_View *>(EX_main_splitview);
  if (!split) return;
  KOI_View *first = split->EX_pane_at_index(0), *second = split->EX_pane_at_index(1);
  if (!first || !second) return;
  const bool collapsed = split->EX_is_subview_collapsed(first) || split->EX_is_subview_collapsed(second);
  bool needs_layout = false;
  std::string text;
  bool finite = false;
  // Without a stored ratio the finite flag stays false, so a missing entry and an unusable number
  // are both skipped below.
  const double ratio = task_default("splitview_ratio", &text) ? EX_task_state_double(text, &finite) : 0;
  if (finite && !collapsed) {
    // The total counts the two panes alone, so sharing it out by the ratio keeps the room they
    // fill together.
    const double total = split->EX_extent_of_pane(first) + split->EX_extent_of_pane(second);
    const EX_Split_Extents extents = EX_split_extents_for_ratio(ratio, total);
    split->EX_set_extent_of_pane_to(first, extents.first);
    split->EX_set_extent_of_pane_to(second, extents.second);
    needs_layout = true;
  }
  int32_t &current = orientation_type_slot();
  // The shared value is below 2 once an orientation of 0 or 1 has been applied, and then the
  // stored one is not applied again.
  if (current >= 2 && task_default("splitview_orientation_type", &text)) {
    const int32_t stored = EX_task_state_integer(text);
    const EX_Orientation_Change change = EX_orientation_change(current, stored);
    if (change.applies) {
      // A turn is needed only when the wanted direction differs from the present one: wanted
      // vertical with the flag at 0 is a turn, with the flag at 1 it is not.
      const bool turned = change.vertical != (split->get_EX_is_vertical() != 0);
      if (turned) {
        // The panes keep their extents across the turn.
        const double a = split->EX_extent_of_pane(first), b = split->EX_extent_of_pane(second);
        // Both extents must be read before this line and set again after it.
        split->set_EX_is_vertical(change.vertical ? 1 : 0);
        split->EX_set_extent_of_pane_to(first, a);
        split->EX_set_extent_of_pane_to(second, b);
      }
      if (change.swaps) {
        // The superview may hold the only reference to a pane, so removing it could destroy it.
        // These references keep both panes alive until they have been added again.
        first->KOF_retain();
        second->KOF_retain();
        first->KOI_remove_from_superview();
        second->KOI_remove_from_superview();
        // Adding the second pane first puts it in front in the order of subviews, which is what
        // swaps the two. The variables keep naming the same views as before.
        split->KOI_add_subview(second);
        split->KOI_add_subview(first);
        first->KOF_release();
        second->KOF_release();
        // The views have been out of their superview, so the selector manager is connected to them
        // once more.
        attach_selector_manager();
      }
      if (turned || change.swaps) needs_layout = true;
      // Writes through the reference into the value for the whole class, so a controller set up
      // later sees this orientation as the current one.
      current = stored;
    }
  }
  // One layout at the end covers the ratio, the turn and the swap; without any of them the panes
  // are left as they are.
  if (needs_layout) split->EX_adjust_subviews();
}

// ---------------------------------------------------------------------------
// The table's delegate and files.

uint32_t EX_Chart_Task_View_Controller::HK_column_type_for_column(uint32_t) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      ZQ_SEL("HK_column_type_for_column:"), this, KOF_note("You need to define the column type.\n"));
  return 0;
}

// Runs after an edit in the table. The data takes over the table's values first, so the graph and
// the saved file both follow the edit and not the state before it.
void EX_Chart_Task_View_Controller::HK_table_data_did_change() {
  EX_update_data_from_table();
  if (EX_current_graph_view_controller) EX_current_graph_view_controller->EX_update_graph();
  if (EX_primary_data) EX_primary_data->EX_save_to_file();
}

void EX_Chart_Task_View_Controller::HK_show_table_help(ZQ_Root *) {
  EX_Table_Help_UI *help = EX_Table_Help_UI::EX_shared();
  // The help panel is shared, so it has to be told which controller it serves each time before it
  // is shown.
  help->set_EX_table_controller(this);
  help->EX_show_table_help(nullptr);
}

namespace {
// Null when there is no table interface of the expected class; the four file operations below then
// do nothing.
HK_Table_File_Transfer *ex_chart_task_transfer(ZQ_Root *table_ui) {
  auto *table = dynamic_cast<HKDN_Table_UI *>(table_ui);
  return table ? table->get_HK_file_transfer() : nullptr;
}
}  // namespace

ZQ_Root *EX_Chart_Task_View_Controller::get_HK_table_file_transfer() { return ex_chart_task_transfer(EX_table_ui); }

void EX_Chart_Task_View_Controller::KOTN_open(ZQ_Root *) {
  HK_open_table_file();
  // The graph is updated whether or not a table was opened, since the open call reports nothing
  // back. KOTN_import_from does the same, while saving and exporting leave the graph alone.
  if (EX_current_graph_view_controller) EX_current_graph_view_controller->EX_update_graph();
}
void EX_Chart_Task_View_Controller::KOTN_save(ZQ_Root *) { HK_save_table_file(); }
void EX_Chart_Task_View_Controller::KOTN_export_to(ZQ_Root *) { HK_export_table_text(); }
void EX_Chart_Task_View_Controller::KOTN_import_from(ZQ_Root *) {
  HK_import_table_text();
  if (EX_current_graph_view_controller) EX_current_graph_view_controller->EX_update_graph();
}
// Opening and saving use the binary table form, importing and exporting the delimited text form; a
// file written by one pair is meant to be read by the same pair.
void EX_Chart_Task_View_Controller::HK_open_table_file() {
  if (HK_Table_File_Transfer *transfer = ex_chart_task_transfer(EX_table_ui)) transfer->HK_open_binary_table();
}
void EX_Chart_Task_View_Controller::HK_save_table_file() {
  if (HK_Table_File_Transfer *transfer = ex_chart_task_transfer(EX_table_ui)) transfer->HK_save_binary_table();
}
void EX_Chart_Task_View_Controller::HK_export_table_text() {
  if (HK_Table_File_Transfer *transfer = ex_chart_task_transfer(EX_table_ui)) transfer->HK_export_delimited_text();
}
void EX_Chart_Task_View_Controller::HK_import_table_text() {
  if (HK_Table_File_Transfer *transfer = ex_chart_task_transfer(EX_table_ui)) transfer->HK_import_delimited_text();
}
