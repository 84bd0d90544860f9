#include "toolkit/documents/kot_user_facility.h"

#include "toolkit/model/editors/kot_editor.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_pointer_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/text/kof_units.h"
#include "platform/ui/zqp_clock.h"
#include "platform/ui/zqp_run_loop.h"
#include "toolkit/coding/kot_once.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/kot_color_table.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/kit/kot_run_loop.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

extern "C" const KOF_C_String KOT_framework_bundle_names[11] = {
    {"Quorvel_ACQR", 12}, {"Quorvel_Chart_Tasks", 19}, {"Quorvel_DAQ", 11}, {"Quorvel_DRU", 11},
    {"Quorvel_HK", 10},   {"Quorvel_HKE", 11},         {"Quorvel_KOT", 11}, {"Quorvel_RP", 10},
    {"Quorvel_RPE", 11},  {"Quorvel_Sampliq", 15},     {"Quorvel_Zentrac", 15},
};

namespace {

KOT_Once facility_once("KOT_User_Facility");
KOT_Once server_facility_once("KOT_Server_User_Facility");
KOT_User_Facility *shared_facility;

void fix(ZQ_Selector selector, const ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(selector, object,
                                                                                     KOF_note(note));
}

// Sends `selector` with one object argument to a new object of `cls` and
// answers what it answers (an initialiser), or nil when the class does not
// take it.
ZQ_Root *make_with(ZQ_Class *cls, const char *selector, ZQ_Root *argument) {
  if (!cls) return nullptr;
  const ZQ_Method_Entry *e = cls->KOF_instance_method_for_selector(KOF_selector_from_name(selector));
  if (!e || std::strcmp(e->types, "@@") != 0) return nullptr;
  ZQ_Root *object = cls->KOF_alloc();
  ZQ_Root *result = nullptr;
  void *args[] = {&argument};
  e->invoke(object, args, &result);
  return result;
}

KOF_String *new_string(const char *text, uint32_t length) {
  KOF_String *s = (new KOF_String)->KOF_init_with_capacity(length + 1);
  s->KOF_append_characters_length(text, length);
  return s;
}

// The permutation that sorts `count` pointers ascending.
std::vector<uint32_t> pointer_order(void *const *pointers, uint32_t count) {
  std::vector<uint32_t> order(count);
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    return reinterpret_cast<uintptr_t>(pointers[a]) < reinterpret_cast<uintptr_t>(pointers[b]);
  });
  return order;
}

template <class T>
void apply_order(T *elements, const std::vector<uint32_t> &order) {
  std::vector<T> copy(elements, elements + order.size());
  for (size_t i = 0; i < order.size(); ++i) elements[i] = copy[order[i]];
}

// Binary search of a pointer in an ascending pointer array.
uint32_t find_pointer(KOF_Pointer_Array *array, const void *pointer) {
  if (!array) return KOF_NOT_FOUND;
  uint32_t low = 0, high = array->length;
  while (low < high) {
    const uint32_t mid = low + (high - low) / 2;
    const uintptr_t v = reinterpret_cast<uintptr_t>(array->elements[mid]);
    if (v == reinterpret_cast<uintptr_t>(pointer)) return mid;
    if (v < reinterpret_cast<uintptr_t>(pointer)) low = mid + 1;
    else high = mid;
  }
  return KOF_NOT_FOUND;
}

// Appends a key and its list, then sorts the keys carrying the lists.
void insert_sorted(KOF_Pointer_Array *keys, KOF_Object_Array *lists, ZQ_Class *key, KOF_Object_Array *list) {
  // The lists are made on first use: the ones not made yet keep their
  // empty places, so that keys and lists are reordered as one.
  while (lists->length < keys->length) KOF_object_array_append(lists, nullptr);
  KOF_pointer_array_append(keys, key);
  KOF_object_array_append(lists, list);
  const std::vector<uint32_t> order = pointer_order(keys->elements, keys->length);
  apply_order(keys->elements, order);
  apply_order(lists->elements, order);
}

}  // namespace

extern "C" void KOT_init_user_facility_class(int32_t command) {
  if (command == 1) KOT_run_once(facility_once, [] {});
}

extern "C" void KOT_init_user_facility(int32_t command) {
  if (command == 1) KOT_run_once(server_facility_once, [] { KOT_init_dictionary_coding(1); });
}

ZQ_DEFINE_CLASS(KOT_User_Facility, KOF_Index_Record, {}, {})
ZQ_DEFINE_CLASS(KOT_Server_User_Facility, KOT_User_Facility, {}, {})

// ---------------------------------------------------------------------------
// The shared facility.

KOT_User_Facility *KOT_User_Facility::KOT_shared_user_facility_of_kind(uint32_t kind) {
  return KOT_shared_user_facility_of_class_kind(KOF_class_record(), kind);
}

KOT_User_Facility *KOT_User_Facility::KOT_shared_user_facility_of_class_kind(ZQ_Class *cls, uint32_t kind) {
  if (shared_facility) {
    if (kind == KOT_FACILITY_FORGET_SHARED) {
      // Forgotten, not released: objects made under it may still point at
      // it. It stays listed here (a list never destroyed, so it still
      // holds them at exit), so it is held, not lost.
      static auto *forgotten = new std::vector<KOT_User_Facility *>;
      forgotten->push_back(shared_facility);
      shared_facility = nullptr;
      return nullptr;
    }
    return shared_facility;
  }
  if (!cls || !cls->KOF_is_subclass_of_class(KOF_class_record())) cls = KOF_class_record();
  auto *facility = static_cast<KOT_User_Facility *>(cls->KOF_alloc())->KOT_init_with_kind(kind);
  facility->KOT_prepare_resources_mode(facility->resource_kind, facility->resource_mode);
  if (facility->kind == KOT_FACILITY_REMOTE)
    fix(ZQ_SEL("KOT_shared_user_facility_of_kind:"), facility,
        "A non-local user facility can not be a shared local user facility.");
  else if (facility->kind != kind)
    fix(ZQ_SEL("KOT_shared_user_facility_of_kind:"), facility, "Shared local user facility changed types for some reason.");
  shared_facility = facility;
  KOT_Font_Cover::set_KOT_default_cover(facility->font_cover);
  return facility;
}

KOT_User_Facility *KOT_User_Facility::get_KOT_shared_user_facility() { return shared_facility; }

// ---------------------------------------------------------------------------
// Creation, resources, deallocation.

KOT_User_Facility *KOT_User_Facility::KOT_init_with_kind(uint32_t new_kind) {
  KOT_init_user_facility_class(1);
  if (new_kind == KOT_FACILITY_LOCAL || new_kind == KOT_FACILITY_RENDERER) {
    KOT_init_editor_information(1, KOT_run_mode());
    KOT_init_dictionary_coding(1);
  }
  KOF_Index_Record::KOT_init_with_kind(new_kind);
  selector_mode = new_kind == KOT_FACILITY_LOCAL ? 2 : new_kind == KOT_FACILITY_REMOTE ? 1 : 0;
  response_kind = response_variant = agent_type = agent_style_type = 0;
  if (new_kind == KOT_FACILITY_ALL_BUNDLES) {
    KOT_nib_loader_for_bundle(nullptr);
    for (const KOF_C_String &name : KOT_framework_bundle_names) {
      KOF_String *s = new_string(name.char_c_array, name.length);
      KOT_nib_loader_for_bundle(s);
      s->KOF_release();
    }
  }
  // The dictionary encoding options, when their class is present.
  if (!encoding_options)
    encoding_options = make_with(KOF_class_from_name("KOT_Encoding_Options"), "KOT_init_with_user_facility:", this);
  return this;
}

void KOT_User_Facility::KOT_prepare_resources_mode(uint32_t system_type, uint32_t units_mode) {
  if (system_type != resource_kind) {
    resource_kind = system_type;
    ZQ_RELEASE(font_family_set);
    font_family_set = (new KOT_Font_Family_Set)->KOT_init_with_user_facility(this);
  } else if (!font_family_set) {
    font_family_set = (new KOT_Font_Family_Set)->KOT_init_with_user_facility(this);
  }
  if (!font_cover) font_cover = (new KOT_Font_Cover)->KOT_init_with_user_facility(this);
  if (!units) units = (new KOF_Units)->KOF_init();
  const uint32_t mode = units_mode == 0xFFFFFFFFu ? 1 : units_mode;
  if (mode != resource_mode) {
    resource_mode = mode;
    units->KOF_load_unit_names(static_cast<int32_t>(mode));
  }
  if (!color_table) color_table = (new KOT_Color_Table)->KOF_init();
}

KOT_User_Facility::~KOT_User_Facility() {
  if (shared_facility == this) shared_facility = nullptr;
  if (KOT_Font_Cover::get_KOT_default_cover() == font_cover) KOT_Font_Cover::set_KOT_default_cover(nullptr);
  if (document_manager) document_manager->KOTN_release_all_documents();
  ZQ_RELEASE(document_manager);
  ZQ_RELEASE(plain_document_manager);
  ZQ_RELEASE(prototype_document_manager);
  ZQ_RELEASE(encoding_options);
  if (kind == KOT_FACILITY_REMOTE) ZQ_RELEASE(copy_service);
  ZQ_RELEASE(update_checker);
  ZQ_RELEASE(image_helper);
  ZQ_RELEASE(editor_classes);
  ZQ_RELEASE(editor_lists);  // a retaining array: the lists and their editors go with it
  ZQ_RELEASE(inspector_controllers);
  ZQ_RELEASE(application_delegate);
  ZQ_RELEASE(event_loop);
  ZQ_RELEASE(font_family_set);
  ZQ_RELEASE(font_cover);
  ZQ_RELEASE(cursor_set);
  ZQ_RELEASE(units);
  ZQ_RELEASE(color_table);
  ZQ_RELEASE(client_traits);
  ZQ_RELEASE(rendezvous_center);
  ZQ_RELEASE(prototype_keys);
  ZQ_RELEASE(prototype_lists);
  ZQ_RELEASE(application_companion);
  ZQ_RELEASE(default_nib_loader);
  ZQ_RELEASE(nib_loaders);
  ZQ_RELEASE(bundle_names);
  ZQ_RELEASE(response_text);
  ZQ_RELEASE(status_message);
}

void KOT_User_Facility::set_KOT_rendezvous_center(ZQ_Root *value) {
  if (rendezvous_center != value) ZQ_RELEASE(rendezvous_center);
  rendezvous_center = value;
}

void KOT_User_Facility::set_KOT_update_checker(ZQ_Root *value) {
  if (value == update_checker) return;
  if (value) value->KOF_retain();
  ZQ_RELEASE(update_checker);
  update_checker = value;
}

void KOT_User_Facility::set_KOT_application_delegate(ZQ_Root *value) {
  if (application_delegate != value) ZQ_RELEASE(application_delegate);
  application_delegate = value;
}

void KOT_User_Facility::set_KOT_application_companion(ZQ_Root *value) {
  if (application_companion != value) ZQ_RELEASE(application_companion);
  application_companion = value;
}

ZQ_Root *KOT_User_Facility::KOT_application_companion() {
  if (application_companion) return application_companion;
  ZQ_Class *cls = KOT_Application_Companion_Interface::get_KOT_implementation_class();
  if (!cls || cls == KOT_Application_Companion_Interface::KOF_class_record()) return nullptr;
  auto *made = dynamic_cast<KOT_Application_Companion_Interface *>(cls->KOF_alloc());
  if (!made) return nullptr;
  made->KOT_init_with_user_facility(this);
  made->KOT_make_layers();
  application_companion = made;
  return made;
}

KOT_Definition_Document_Maker *KOT_User_Facility::get_KOT_graphic_document_manager() {
  return dynamic_cast<KOT_Definition_Document_Maker *>(document_manager);
}

void KOT_User_Facility::set_KOT_status_message(KOF_String *text) {
  if (!text || text->length == 0) {
    ZQ_RELEASE(status_message);
    return;
  }
  if (!status_message) status_message = (new KOF_String)->KOF_init();
  status_message->KOF_string_copy_from(text);
}

void KOT_User_Facility::set_KOT_response_text(KOF_String *value) {
  if (response_text != value) ZQ_RELEASE(response_text);
  response_text = value;
}

// ---------------------------------------------------------------------------
// Interface-file loaders.

KOT_Bundle_Loader *KOT_User_Facility::KOT_nib_loader_for_bundle(KOF_String *name) {
  if (!name) {
    if (!default_nib_loader) default_nib_loader = (new KOT_Bundle_Loader)->KOT_init_with_user_facility(this);
    return default_nib_loader;
  }
  if (!bundle_names) {
    bundle_names = (new KOF_String_List)->KOF_init_with_capacity(16);
    nib_loaders = (new KOF_Object_Array)->KOF_init_with_capacity(16);
    for (const KOF_C_String &entry : KOT_framework_bundle_names) {
      KOF_String *s = new_string(entry.char_c_array, entry.length);
      bundle_names->KOF_string_list_append_element(s);
      s->KOF_release();
      KOF_object_array_append(nib_loaders, nullptr);
    }
  }
  const uint32_t found = bundle_names->KOF_string_list_ordered_find(name);
  if (found != KOF_NOT_FOUND && found < nib_loaders->length) {
    if (!nib_loaders->elements[found]) {
      auto *loader = (new KOT_Bundle_Loader)->KOT_init_with_user_facility_bundle_name(this, name);
      KOF_object_array_set(nib_loaders, found, loader);
      loader->KOF_release();
    }
    return static_cast<KOT_Bundle_Loader *>(nib_loaders->elements[found]);
  }
  const std::string class_name(name->characters, name->length);
  ZQ_Class *cls = KOF_class_from_name(class_name.c_str());
  if (!cls) return nullptr;
  auto *loader = (new KOT_Bundle_Loader)->KOT_init_with_user_facility_class(this, cls);
  bundle_names->KOF_string_list_append_element(name);
  KOF_object_array_append(nib_loaders, loader);
  loader->KOF_release();
  // Sort the names, carrying the loaders along.
  const uint32_t n = bundle_names->length;
  std::vector<uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    const KOF_String *x = bundle_names->elements[a], *y = bundle_names->elements[b];
    const int c = std::memcmp(x->characters, y->characters, std::min(x->length, y->length));
    return c != 0 ? c < 0 : x->length < y->length;
  });
  apply_order(bundle_names->elements, order);
  apply_order(nib_loaders->elements, order);
  return loader;
}

// ---------------------------------------------------------------------------
// Services.

ZQ_Root *KOT_User_Facility::get_KOT_copy_service() {
  if (copy_service) return copy_service;
  ZQ_Class *cls = KOF_class_from_name("KOT_Copy_Service");
  if (!cls) return nullptr;
  if (kind == KOT_FACILITY_LOCAL) {
    // The process-wide service of the general pasteboard (not owned).
    if (const ZQ_Method_Entry *e = cls->KOF_class_method_for_selector(ZQ_SEL("get_KOT_general_copy_service")))
      e->invoke(nullptr, nullptr, &copy_service);
  } else if (kind == KOT_FACILITY_REMOTE) {
    copy_service = cls->KOF_alloc()->KOF_init();
  }
  return copy_service;
}

ZQ_Root *KOT_User_Facility::get_KOT_image_helper() {
  if (image_helper) return image_helper;
  ZQ_Class *cls = KOF_class_from_name("KOT_Image_Drag_Helper");
  if (!cls) return nullptr;
  const ZQ_Method_Entry *e = cls->KOF_instance_method_for_selector(ZQ_SEL("KOT_init_with_owner:holder:"));
  if (!e || std::strcmp(e->types, "@@@") != 0) return nullptr;
  ZQ_Root *object = cls->KOF_alloc();
  ZQ_Root *owner = this, *holder = nullptr;
  void *args[] = {&owner, &holder};
  e->invoke(object, args, &image_helper);
  return image_helper;
}

KOF_Object_Array *KOT_User_Facility::KOT_editor_array_for_class_create(ZQ_Class *cls, uint8_t create) {
  if (!editor_classes) return nullptr;
  if (!editor_lists) editor_lists = (new KOF_Object_Array)->KOF_init_with_capacity(16);
  const uint32_t found = find_pointer(editor_classes, cls);
  if (found != KOF_NOT_FOUND && found < editor_lists->length && editor_lists->elements[found])
    return static_cast<KOF_Object_Array *>(editor_lists->elements[found]);
  if (!create) return nullptr;
  auto *list = (new KOF_Object_Array)->KOF_init_with_capacity(8);
  if (found == KOF_NOT_FOUND) {
    insert_sorted(editor_classes, editor_lists, cls, list);
  } else {
    while (editor_lists->length <= found) KOF_object_array_append(editor_lists, nullptr);
    KOF_object_array_set(editor_lists, found, list);
  }
  list->KOF_release();
  return list;
}

ZQ_Root *KOT_User_Facility::KOT_editor_of_class_for_object(ZQ_Class *cls, ZQ_Root *owner) {
  if (!cls) {
    fix(ZQ_SEL("KOT_editor_of_class:for_object:"), this, "You must assign an editor class.\n");
    return nullptr;
  }
  KOF_Object_Array *list = KOT_editor_array_for_class_create(cls, 1);
  if (!list) {
    fix(ZQ_SEL("KOT_editor_of_class:for_object:"), this, "Editor array not made.");
    return nullptr;
  }
  KOT_Editor *free_editor = nullptr;
  for (uint32_t i = 0; i < list->length; ++i) {
    auto *editor = static_cast<KOT_Editor *>(list->elements[i]);
    ZQ_Root *editor_owner = editor->get_KOT_owner();
    if (editor_owner == owner) {
      editor->set_KOT_editor_flag(0);
      editor->set_KOT_editor_auxiliary(nullptr);
      editor->set_KOT_is_child_editor(0);
      return editor;
    }
    if (!editor_owner && !free_editor) free_editor = editor;
  }
  if (free_editor) {
    free_editor->set_KOT_owner(owner);
    free_editor->set_KOT_is_linked(0);
    free_editor->set_KOT_linked_editor(nullptr);
    free_editor->set_KOT_is_child_editor(0);
    return free_editor;
  }
  if (!cls->KOF_is_subclass_of_class(KOT_Editor::KOF_class_record())) {
    fix(ZQ_SEL("KOT_editor_of_class:for_object:"), this, "You must assign an editor class.\n");
    return nullptr;
  }
  auto *editor = static_cast<KOT_Editor *>(cls->KOF_alloc())
                     ->KOT_init_with_user_facility_index(this, list->length);
  editor->KOTN_load_preferences();
  editor->set_KOT_owner(owner);
  KOF_object_array_append(list, editor);
  editor->KOF_release();
  return editor;
}

void KOT_User_Facility::KOT_detach_editors_of_class_from_object(ZQ_Class *cls, ZQ_Root *object) {
  KOF_Object_Array *list = KOT_editor_array_for_class_create(cls, 0);
  for (uint32_t i = 0; list && i < list->length; ++i) {
    auto *editor = static_cast<KOT_Editor *>(list->elements[i]);
    if (editor->get_KOT_edited_object() == object) editor->KOT_release_edited_object(object);
  }
}

void KOT_User_Facility::KOT_update_editors_of_object(ZQ_Root *object) {
  if (!object) return;
  for (uint32_t l = 0; editor_lists && l < editor_lists->length; ++l) {
    auto *list = static_cast<KOF_Object_Array *>(editor_lists->elements[l]);
    for (uint32_t i = 0; list && i < list->length; ++i) {
      auto *editor = static_cast<KOT_Editor *>(list->elements[i]);
      if (editor && editor->get_KOT_edited_object() == object) editor->KOT_update_controls();
    }
  }
}

void KOT_User_Facility::KOT_detach_editors_from_object(ZQ_Root *object) {
  for (uint32_t l = 0; editor_lists && l < editor_lists->length; ++l) {
    auto *list = static_cast<KOF_Object_Array *>(editor_lists->elements[l]);
    for (uint32_t i = 0; list && i < list->length; ++i) {
      auto *editor = static_cast<KOT_Editor *>(list->elements[i]);
      if (editor->get_KOT_edited_object() == object) editor->KOT_release_edited_object(object);
    }
  }
}

ZQ_Root *KOT_User_Facility::KOT_inspector_controller_reusing_for(ZQ_Root *candidate, ZQ_Root *object) {
  if (!inspector_controllers) inspector_controllers = (new KOF_Object_Array)->KOF_init_with_capacity(16);
  auto *c = dynamic_cast<KOT_Inspector_Controller_Interface *>(candidate);
  ZQ_Root *s = c ? c->get_KOT_main_editor() : nullptr;
  ZQ_Root *free_controller = nullptr;
  for (uint32_t i = 0; i < inspector_controllers->length; ++i) {
    auto *entry = static_cast<KOT_Inspector_Controller_Interface *>(inspector_controllers->elements[i]);
    if (entry != candidate) {
      if (!free_controller && !entry->get_KOT_main_editor()) free_controller = entry;
      continue;
    }
    if (!s || !object) return entry;
    auto *main_editor = dynamic_cast<KOT_Editor *>(s);
    if (main_editor && main_editor->get_KOT_edited_object() == object) return entry;
  }
  if (free_controller) return free_controller;
  ZQ_Class *cls = KOT_Inspector_Controller_Interface::get_KOT_implementation_class();
  auto *controller = static_cast<KOT_Inspector_Controller_Interface *>(cls->KOF_alloc())
                         ->KOT_init_with_user_facility_index(this, inspector_controllers->length + 1);
  KOF_object_array_append(inspector_controllers, controller);
  controller->KOF_release();
  return controller;
}

KOF_Object_Array *KOT_User_Facility::KOT_prototype_list_for_class(ZQ_Class *cls) {
  if (!prototype_keys || !prototype_lists) return nullptr;
  const uint32_t found = find_pointer(prototype_keys, cls);
  if (found != KOF_NOT_FOUND && found < prototype_lists->length)
    return static_cast<KOF_Object_Array *>(prototype_lists->elements[found]);
  auto *list = (new KOF_Object_Array)->KOF_init_with_length(32);
  insert_sorted(prototype_keys, prototype_lists, cls, list);
  list->KOF_release();
  return list;
}

ZQ_Root *KOT_User_Facility::KOT_prototype_for_class_variant(ZQ_Class *cls, uint32_t variant) {
  if (variant >= 32) return nullptr;
  KOF_Object_Array *list = KOT_prototype_list_for_class(cls);
  return list && variant < list->length ? list->elements[variant] : nullptr;
}

void KOT_User_Facility::KOT_broadcast_color_state(ZQ_Root *state) {
  if (document_manager) document_manager->KOT_broadcast_color_state(state);
}

void KOT_User_Facility::KOT_apply_interface_theme() {
  if (document_manager) document_manager->KOT_broadcast_interface_theme();
}

void KOT_User_Facility::KOT_note_activity_of_document_phase(ZQ_Root *, uint32_t) {
  // A local facility lets the run loop take pending input once.
  if (kind == KOT_FACILITY_LOCAL) ZQP_Run_Loop::current().accept_input(ZQP_MODE_DEFAULT, ZQP_clock_now());
}

namespace {
void need_to_overload(ZQ_Selector selector, const ZQ_Root *object) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      selector, object, KOF_note("This method always needs to be overloaded."));
}
}  // namespace

uint8_t KOT_User_Facility::KOT_open_url(KOF_String *) {
  need_to_overload(ZQ_SEL("KOT_open_url:"), this);
  return 0;
}

void KOT_User_Facility::KOT_mouse_location_in_window_of(ZQ_Root *) {
  need_to_overload(ZQ_SEL("KOT_mouse_location_in_window_of:"), this);
}

// ---------------------------------------------------------------------------

KOT_Server_User_Facility *KOT_Server_User_Facility::KOT_init_with_kind(uint32_t new_kind) {
  KOT_init_user_facility(1);
  KOT_User_Facility::KOT_init_with_kind(new_kind);
  resource_kind = 0;
  resource_mode = 0;
  return this;
}
