/*
 * Keeps a process-wide table that maps task indexes to controller classes looked up by name, and a
 * project object that fetches, holds and closes the controllers of those classes. Initialising the
 * first project fills the table; until then the task count is 0 and class lookups answer nil. A
 * controller is requested by class: the class gives an index, and the index gives the controller
 * already held or a newly fetched shared one. Calls to classes known here just by name go through
 * small senders that compare the method's signature before invoking it. A mutex guards the table,
 * but not the project's own fields.
 */
#include "tasks/project/ex_project.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/kof_keyed_coder.h"
#include "tasks/data/ex_data.h"
#include "tasks/data/ex_protocols.h"
#include "tasks/internal/ex_text.h"

#include <cstring>
#include <mutex>

// ---------------------------------------------------------------------------
// Task table.

namespace {

// The position of a name is its task index, used for the class slots and for
// EX_task_view_controllers alike, so reordering the names renumbers the tasks.
const char *const kTaskClassNames[EX_Project::EX_TASK_COUNT] = {
    "EX_Bar_Task_View_Controller",       "EX_2D_Points_Array_Task_View_Controller",
    "EX_3D_Points_Task_View_Controller", "EX_Z_Values_Task_View_Controller",
    "EX_Density_Task_View_Controller",   "EX_LeastSquares_Task_View_Controller",
    "EX_Map_Task_View_Controller",       "EX_Polynomial_Task_View_Controller",
    "EX_Error_Bars_Task_View_Controller", "EX_Histograms_Task_View_Controller",
};

// Of the 32 slots, indexes 0 to 9 can receive a class; 10 to 31 stay null. The mutex covers both
// slots and filled.
struct Task_Table {
  std::mutex mutex;
  ZQ_Class *slots[EX_Project::EX_TASK_SLOT_COUNT] = {};
  bool filled = false;
};
Task_Table &task_table() {
  // Allocated once and never deleted, so the table remains usable by code that runs during static
  // destruction at exit.
  static Task_Table *t = new Task_Table;
  return *t;
}

void fill_task_table() {
  Task_Table &t = task_table();
  std::lock_guard<std::mutex> lock(t.mutex);
  // Names are looked up once per process. Later projects return here and share the slots as the
  // first one filled them.
  if (t.filled) return;
  for (auto &slot : t.slots) slot = nullptr;
  // The task controllers live in the task windows' library: bound by name,
  // a class that is not loaded leaves its slot empty.
  for (uint32_t i = 0; i < EX_Project::EX_TASK_COUNT; ++i) t.slots[i] = KOF_class_from_name(kTaskClassNames[i]);
  t.filled = true;
}

// Sends a class operation without arguments that answers an object.
ZQ_Root *perform_class_object(ZQ_Class *cls, const char *selector) {
  if (!cls) return nullptr;
  const ZQ_Method_Entry *entry = cls->KOF_class_method_for_selector(KOF_selector_from_name(selector));
  // The result is stored through an object pointer, so a method that answers something else or
  // expects arguments is refused before the call.
  if (!entry || entry->result_type() != '@' || entry->argument_count() != 0) return nullptr;
  ZQ_Root *result = nullptr;
  entry->invoke(nullptr, nullptr, &result);
  return result;
}

// Sends a class operation with one object argument.
void perform_class_with_object(ZQ_Class *cls, const char *selector, ZQ_Root *object, ZQ_Root **result) {
  if (!cls) return;
  const ZQ_Method_Entry *entry = cls->KOF_class_method_for_selector(KOF_selector_from_name(selector));
  if (!entry || entry->argument_count() != 1 || entry->argument_type(0) != '@') return;
  // The argument array holds the address of each argument, not the argument itself; object must
  // therefore stay in scope during the call.
  void *args[] = {&object};
  // An object result needs somewhere to go: with a null result pointer, a method that answers an
  // object is not invoked. A void method is invoked either way and leaves *result as the caller
  // set it.
  if (result && entry->result_type() == '@') {
    entry->invoke(nullptr, args, result);
  } else if (entry->result_type() == 'v') {
    entry->invoke(nullptr, args, nullptr);
  }
}

// Sends an instance operation with one object argument and no result.
void perform_with_object(ZQ_Root *target, const char *selector, ZQ_Root *object) {
  if (!target) return;
  const ZQ_Method_Entry *entry =
      target->get_KOF_class()->KOF_instance_method_for_selector(KOF_selector_from_name(selector));
  if (!entry || entry->argument_count() != 1 || entry->argument_type(0) != '@' || entry->result_type() != 'v')
    return;
  void *args[] = {&object};
  entry->invoke(target, args, nullptr);
}

}  // namespace

uint32_t EX_Project::EX_task_count() {
  Task_Table &t = task_table();
  std::lock_guard<std::mutex> lock(t.mutex);
  // Answers 0 or 10, and nothing between: an empty slot still counts as a task.
  return t.filled ? EX_TASK_COUNT : 0;
}

ZQ_Class *EX_Project::EX_task_class_at_index(uint32_t index) {
  Task_Table &t = task_table();
  std::lock_guard<std::mutex> lock(t.mutex);
  return t.filled && index < EX_TASK_COUNT ? t.slots[index] : nullptr;
}

const char *EX_Project::EX_task_class_name_at_index(uint32_t index) {
  return index < EX_TASK_COUNT ? kTaskClassNames[index] : nullptr;
}

KOF_String *EX_Project::EX_task_title_at_index(uint32_t index) {
  // Once the table is filled, the count is 10, so index 10 is the preferences entry after the
  // tasks and 11 answers nil. The count's lock is released before EX_task_class_at_index takes it
  // again, which matters because std::mutex is not recursive.
  uint32_t count = EX_task_count();
  if (index == count) return ex_autoreleased_string("Project Preferences");
  if (index > count) return nullptr;
  ZQ_Root *title = perform_class_object(EX_task_class_at_index(index), "EX_display_title");
  return title && title->KOF_is_kind_of_class(KOF_String::KOF_class_record()) ? static_cast<KOF_String *>(title)
                                                                              : nullptr;
}

ZQ_Root *EX_Project::EX_new_project_preferences_with_manager(ZQ_Root *manager) {
  ZQ_Class *cls = KOF_class_from_name("EX_Project_Preferences");
  ZQ_Root *preferences = nullptr;
  ZQ_Root *name = ex_autoreleased_string("EX_Project");
  // preferences stays null if the class is not loaded or the method's signature differs. Otherwise
  // the caller takes over the reference: EX_update_to_project_reference stores it without a
  // retain.
  perform_class_with_object(cls, "EX_new_preferences_with_file_name:", name, &preferences);
  if (preferences) perform_with_object(preferences, "setEX_manager:", manager);
  return preferences;
}

EX_Project::~EX_Project() {
  for (auto &controller : EX_task_view_controllers) ZQ_RELEASE(controller);
  ZQ_RELEASE(EX_project_preferences);
  ZQ_RELEASE(EX_selected_subname);
}

EX_Project *EX_Project::KOF_init() {
  ZQ_Root::KOF_init();
  fill_task_table();
  return this;
}

// Passes the reference to the preferences, data and skin classes in turn, then replaces the
// project's own preferences. With a null reference the new preferences are still made, but their
// short name is left alone.
void EX_Project::EX_update_to_project_reference(EX_Project_Reference *reference) {
  perform_class_with_object(KOF_class_from_name("EX_Preferences"), "EX_update_to_project_reference:", reference,
                            nullptr);
  EX_Data::EX_update_to_project_reference(reference);
  perform_class_with_object(KOF_class_from_name("EX_Skin"), "EX_update_to_project_reference:", reference, nullptr);
  ZQ_RELEASE(EX_project_preferences);
  EX_project_preferences = EX_new_project_preferences_with_manager(this);
  if (EX_project_preferences && reference) {
    const ZQ_Method_Entry *entry = EX_project_preferences->get_KOF_class()->KOF_instance_method_for_selector(
        KOF_selector_from_name("EX_short_name"));
    if (entry && entry->result_type() == '@' && entry->argument_count() == 0) {
      ZQ_Root *short_name = nullptr;
      entry->invoke(EX_project_preferences, nullptr, &short_name);
      if (short_name && short_name->KOF_is_kind_of_class(KOF_String::KOF_class_record()))
        ex_set_string(static_cast<KOF_String *>(short_name), KOF_view(reference->get_EX_short_name()));
    }
  }
}

// Closes the project in the controllers but keeps them in their slots, so a later
// EX_task_controller_with_class answers the same objects. Just the preferences are released.
void EX_Project::EX_dereference_project() {
  for (ZQ_Root *controller : EX_task_view_controllers) {
    if (!controller) continue;
    if (controller->KOF_is_kind_of_class(EX_Chart_Task_View_Controller::KOF_class_record())) {
      static_cast<EX_Chart_Task_View_Controller *>(controller)->EX_dereference_project();
    } else {
      controller->KOF_perform_selector(KOF_selector_from_name("EX_dereference_project"));
    }
  }
  ZQ_RELEASE(EX_project_preferences);
}

uint32_t EX_Project::EX_index_for_view_controller_class_subname(ZQ_Class *cls, KOF_String *) {
  // Must come before the search: a null class would otherwise match the first empty slot and yield
  // a valid-looking index. The comparison below is by identity, so a subclass of a task class is
  // not found.
  if (!cls) return EX_NO_INDEX;
  Task_Table &t = task_table();
  std::lock_guard<std::mutex> lock(t.mutex);
  for (uint32_t i = 0; i < EX_TASK_SLOT_COUNT; ++i)
    if (t.slots[i] == cls) return i;
  return EX_NO_INDEX;
}

ZQ_Root *EX_Project::EX_task_controller_with_class(ZQ_Class *cls) {
  uint32_t index = EX_index_for_view_controller_class_subname(cls, nullptr);
  if (index == EX_NO_INDEX || index >= EX_TASK_COUNT || EX_task_count() == 0) return nullptr;
  if (EX_task_view_controllers[index]) return EX_task_view_controllers[index];
  // Each task class keeps a shared instance of its own: one it would only
  // inherit is another class's (the base task's, made with the base's
  // interface file).
  const ZQ_Selector shared = ZQ_SEL("EX_shared");
  const ZQ_Method_Entry *own = cls->KOF_class_method_for_selector(shared);
  // The lookup also finds inherited methods. If the superclass yields the very same entry, cls has
  // no EX_shared of its own.
  if (!own || (cls->superclass && cls->superclass->KOF_class_method_for_selector(shared) == own)) return nullptr;
  ZQ_Root *controller = perform_class_object(cls, "EX_shared");
  if (!controller || !controller->KOF_is_kind_of_class(cls)) return nullptr;
  // This reference belongs to the project and is dropped in the destructor. The back pointer to
  // the project is set here, on the first fetch; later calls return the held controller without
  // touching it.
  controller->KOF_retain();
  if (controller->KOF_is_kind_of_class(EX_Chart_Task_View_Controller::KOF_class_record())) {
    static_cast<EX_Chart_Task_View_Controller *>(controller)->setEX_project(this);
  } else {
    perform_with_object(controller, "setEX_project:", this);
  }
  EX_task_view_controllers[index] = controller;
  return controller;
}

void EX_Project::set_EX_project_preferences(ZQ_Root *preferences) {
  // Retaining before releasing keeps the object alive when the one already held is set again.
  // EX_selected_subname follows the same order.
  if (preferences) preferences->KOF_retain();
  ZQ_RELEASE(EX_project_preferences);
  EX_project_preferences = preferences;
}

void EX_Project::set_EX_selected_subname(KOF_String *name) {
  if (name) name->KOF_retain();
  ZQ_RELEASE(EX_selected_subname);
  EX_selected_subname = name;
}

ZQ_DEFINE_CLASS(EX_Project, ZQ_Root, {}, {})

// ---------------------------------------------------------------------------

EX_Splicing *EX_Splicing::KOF_init() {
  ZQ_Root::KOF_init();
  return this;
}

EX_Splicing *EX_Splicing::EX_shared() {
  static std::once_flag once;
  static EX_Splicing *shared = nullptr;
  // Concurrent first callers wait until KOF_init has finished. The object is never released.
  std::call_once(once, [] { shared = (new EX_Splicing)->KOF_init(); });
  return shared;
}

ZQ_DEFINE_CLASS(EX_Splicing, ZQ_Root, {}, {})
