#include "toolkit/model/editors/kot_editor.h"

#include <cstring>
#include <string>

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_pointer_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/model/editors/kot_editor_information.h"

ZQ_DEFINE_CLASS(KOT_Inspector_Interface, KOT_Selector_Panel, {}, {})
ZQ_DEFINE_CLASS(KOT_Editor, ZQ_Root, {}, {})

namespace {

// The edit part of an edited object (its get_KOT_edit_part), nil without one.
ZQ_Root *editor_edit_part_of(ZQ_Root *object) {
  ZQ_Root *part = nullptr;
  return object && KOT_send_for(object, "get_KOT_edit_part", '@', &part) ? part : nullptr;
}

// Sends an operation with one object argument and no answer, when listed.
void editor_send_object(ZQ_Root *receiver, const char *name, ZQ_Root *argument) {
  if (!receiver) return;
  const ZQ_Method_Entry *entry =
      receiver->get_KOF_class()->KOF_instance_method_for_selector(KOF_selector_from_name(name));
  if (!entry || entry->argument_count() != 1 || entry->argument_type(0) != '@' || entry->result_type() != 'v') return;
  void *args[1] = {&argument};
  entry->invoke(receiver, args, nullptr);
}

// The inspector controller attaches the editor to the object and shows it
// (an owner outside the interface is sent the operation by name).
void editor_ask_owner_to_attach(KOT_Editor *editor, ZQ_Root *object, ZQ_Root *sender) {
  ZQ_Root *owner = editor->get_KOT_owner();
  if (!owner) return;
  if (auto *inspector = dynamic_cast<KOT_Inspector_Interface *>(owner)) {
    inspector->KOT_attach_editor_to_object_sender(editor, object, sender);
    return;
  }
  const ZQ_Method_Entry *entry =
      owner->get_KOF_class()->KOF_instance_method_for_selector(ZQ_SEL("KOT_attach_editor:to_object:sender:"));
  if (!entry || entry->argument_count() != 3) return;
  ZQ_Root *self = editor;
  void *args[3] = {&self, &object, &sender};
  uint64_t ignored[2] = {};
  entry->invoke(owner, args, entry->result_type() == 'v' ? nullptr : ignored);
}

// A list that does not own its elements holds one reference to each.
void editor_release_list(KOF_Object_Array *&list) {
  if (!list) return;
  if (list->get_KOF_ownership_mode() == 0) list->KOF_object_array_release_all();
  list->KOF_release();
  list = nullptr;
}

void editor_report_overload(ZQ_Selector selector, const ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(selector, object, KOF_note(note));
}

}  // namespace

void KOT_Inspector_Interface::KOT_attach_editor_to_object_sender(ZQ_Root *, ZQ_Root *, ZQ_Root *) {
  editor_report_overload(ZQ_SEL("KOT_attach_editor:to_object:sender:"), this,
                         "This method always needs to be overloaded.");
}

uint32_t KOT_Inspector_Interface::KOT_inspect(ZQ_Root *) {
  editor_report_overload(ZQ_SEL("KOT_inspect:"), this, "This method always needs to be overloaded.");
  return 0;
}

ZQ_Root *KOT_Inspector_Interface::get_KOT_user_facility() {
  editor_report_overload(ZQ_SEL("get_KOT_user_facility"), this, "This method always needs to be overloaded.");
  return nullptr;
}

KOT_Editor *KOT_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  ZQ_Root::KOF_init();
  fills_window = 1;
  target_kind = 1;
  user_facility = facility;
  editor_index = index;
  return this;
}

KOT_Editor *KOT_Editor::KOF_init() { return KOT_init_with_user_facility_index(nullptr, 0); }

KOT_Editor::~KOT_Editor() {
  ZQ_RELEASE(tab_popup);
  ZQ_RELEASE(target_popup);
  editor_release_list(tab_list);
  editor_release_list(page_list);
}

ZQ_Class *KOT_Editor::get_KOT_edited_class() { return ZQ_Root::KOF_class_record(); }

KOT_Editor_Information *KOT_Editor::get_KOT_class_editor_information() { return nullptr; }

void KOT_Editor::KOT_update_editor_for_facility(ZQ_Root *object, ZQ_Root *facility) {
  if (!object || !facility) return;
  const ZQ_Method_Entry *update =
      facility->get_KOF_class()->KOF_instance_method_for_selector(ZQ_SEL("KOT_update_editors_of_object:"));
  if (!update || update->argument_count() != 1) return;
  void *args[] = {&object};
  update->invoke(facility, args, nullptr);
}

void KOT_Editor::KOT_detach_editors_from_object_user_facility(ZQ_Root *object, ZQ_Root *facility) {
  KOT_detach_editors_of_editor_class(KOF_class_record(), object, facility);
}

void KOT_Editor::KOT_release_editors_of_facility(ZQ_Root *graphic, ZQ_Root *facility) {
  KOT_release_editors_of_editor_record(KOF_class_record(), graphic, facility);
}

void KOT_Editor::KOT_show_object_with_user_facility(ZQ_Root *object, ZQ_Root *facility) {
  KOT_show_object_with_editor_class(KOF_class_record(), object, facility);
}

extern "C" void KOT_show_object_with_editor_class(ZQ_Class *editor_class, ZQ_Root *object, ZQ_Root *facility) {
  if (!editor_class || !object || !facility) return;
  const ZQ_Method_Entry *entry =
      editor_class->KOF_class_method_for_selector(ZQ_SEL("get_KOT_class_editor_information"));
  if (!entry || entry->argument_count() != 0) return;
  KOT_Editor_Information *information = nullptr;
  entry->invoke(nullptr, nullptr, &information);
  KOF_Pointer_Array *classes = information ? information->get_KOT_component_classes() : nullptr;
  if (!classes) return;
  ZQ_Class *facility_class = facility->get_KOF_class();
  const ZQ_Method_Entry *make = facility_class->KOF_instance_method_for_selector(ZQ_SEL("KOT_editor_of_class:for_object:"));
  const ZQ_Method_Entry *inspector =
      facility_class->KOF_instance_method_for_selector(ZQ_SEL("KOT_inspector_controller_reusing:for:"));
  if (!make || make->argument_count() != 2 || !inspector || inspector->argument_count() != 2) return;
  for (uint32_t i = 0; i < classes->length; ++i) {
    ZQ_Class *cls = static_cast<ZQ_Class *>(classes->elements[i]);
    // The editor belongs to the controller that shows it, so that the
    // controller finds it again for the next object of its kind; without a
    // controller nothing would ever show an editor made here, and the
    // facility would keep it for the rest of its life.
    ZQ_Root *controller = nullptr, *none = nullptr;
    void *inspector_args[2] = {&none, &object};
    inspector->invoke(facility, inspector_args, &controller);
    if (!controller) continue;
    ZQ_Root *editor = nullptr;
    void *make_args[2] = {&cls, &controller};
    make->invoke(facility, make_args, &editor);
    if (!editor) continue;
    const ZQ_Method_Entry *show = controller->get_KOF_class()->KOF_instance_method_for_selector(ZQ_SEL("KOT_show_object:editor:"));
    if (!show || show->argument_count() != 2) continue;
    void *show_args[2] = {&object, &editor};
    uint32_t shown = 0;
    show->invoke(controller, show_args, &shown);
  }
}

extern "C" void KOT_detach_editors_of_editor_class(ZQ_Class *editor_class, ZQ_Root *object, ZQ_Root *facility) {
  if (!editor_class || !facility) return;
  // A class with its own release (one not inherited from the editor base)
  // is asked through it.
  static const ZQ_Selector release = ZQ_SEL("KOT_release_editors_of:facility:");
  const ZQ_Method_Entry *own = editor_class->KOF_class_method_for_selector(release);
  if (own && own != KOT_Editor::KOF_class_record()->KOF_class_method_for_selector(release) &&
      own->argument_count() == 2) {
    void *args[2] = {&object, &facility};
    own->invoke(nullptr, args, nullptr);
    return;
  }
  KOT_release_editors_of_editor_record(editor_class, object, facility);
}

extern "C" void KOT_release_editors_of_editor_record(ZQ_Class *editor_class, ZQ_Root *object, ZQ_Root *facility) {
  if (!editor_class || !facility) return;
  const ZQ_Method_Entry *entry =
      editor_class->KOF_class_method_for_selector(ZQ_SEL("get_KOT_class_editor_information"));
  if (!entry || entry->argument_count() != 0) return;
  KOT_Editor_Information *information = nullptr;
  entry->invoke(nullptr, nullptr, &information);
  KOF_Pointer_Array *classes = information ? information->get_KOT_component_classes() : nullptr;
  if (!classes) return;
  const ZQ_Method_Entry *detach = facility->get_KOF_class()->KOF_instance_method_for_selector(
      ZQ_SEL("KOT_detach_editors_of_class:from_object:"));
  if (!detach || detach->argument_count() != 2) return;
  for (uint32_t i = 0; i < classes->length; ++i) {
    ZQ_Class *cls = static_cast<ZQ_Class *>(classes->elements[i]);
    void *args[2] = {&cls, &object};
    detach->invoke(facility, args, nullptr);
  }
}

// ---- Binding ----

uint8_t KOT_Editor::KOT_can_attach_to(ZQ_Root *object) {
  ZQ_Class *edited = get_KOT_edited_class();
  if (object && edited && object->KOF_is_kind_of_class(edited)) return 1;
  if (KOF_Console *console = KOF_Console::get_KOF_enabled_console()) {
    std::string line = get_KOF_class()->name;
    line += " cannot attach to the instance of ";
    line += object ? object->get_KOF_class()->name : "nil";
    line += " class. The instance must be derived from the ";
    line += edited ? edited->name : "nil";
    line += " class.\n";
    console->KOF_print_characters(KOF_C_String{line.c_str(), static_cast<uint32_t>(line.size())});
  }
  return 0;
}

void KOT_Editor::KOT_bind_to_object(ZQ_Root *object) {
  editor_send_object(editor_edit_part_of(edited_object), "set_KOT_attached_editor:", nullptr);
  edited_object = object;
  editor_send_object(editor_edit_part_of(object), "set_KOT_attached_editor:", this);
}

void KOT_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  edited_object = object;
  attach_flag = 0;
}

void KOT_Editor::KOT_reattach_to_graphic() {
  KOT_attach_to_graphic(edited_object);
  editor_send_object(editor_edit_part_of(edited_object), "set_KOT_attached_editor:", this);
}

void KOT_Editor::KOT_release_edit_part() {
  if (edited_object) editor_send_object(editor_edit_part_of(edited_object), "set_KOT_attached_editor:", nullptr);
}

void KOT_Editor::KOT_detach_from_graphic() {
  if (edited_object) KOT_release_edit_part();
  KOT_forget_object(nullptr);
}

void KOT_Editor::KOT_forget_object(ZQ_Root *) {
  edited_object = nullptr;
  owner = nullptr;
  is_linked = 0;
  linked_editor = nullptr;
}

void KOT_Editor::KOT_show_for_object_sender(ZQ_Root *object, ZQ_Root *sender) {
  editor_ask_owner_to_attach(this, object, sender);
}

// ---- Tabs and pages ----

void KOT_Editor::KOT_perform_selected_tab_action() {
  KOI_Menu_Item *item = tab_popup ? tab_popup->KOI_selected_item() : nullptr;
  if (item && item->get_KOI_action()) KOF_perform_selector_with_object(item->get_KOI_action(), item);
}

uint8_t KOT_Editor::KOT_tab_item_is_actionable(uint32_t index) {
  if (!tab_popup || index >= tab_popup->KOI_number_of_items()) return 0;
  KOI_Menu_Item *item = tab_popup->KOI_item_at_index(index);
  return item && item->get_KOI_action() && item->get_KOI_target() ? 1 : 0;
}

void KOT_Editor::KOT_select_tab_at_index(uint32_t index) {
  if (tab_popup) tab_popup->KOI_select_item_at_index(index);
  KOT_perform_selected_tab_action();
  if (ZQ_Root *part = editor_edit_part_of(edited_object)) part->KOF_perform_selector(ZQ_SEL("KOT_reset_inspector_page"));
}

// Switches to entry `index` of a list: deactivates, makes it current and
// asks the owner to attach again.
static void editor_switch(KOT_Editor *editor, KOF_Object_Array *list, ZQ_Root **current, uint32_t index,
                          ZQ_Root *sender) {
  if (!list || index >= list->length || !list->elements[index]) return;
  editor->KOT_will_deactivate();
  editor->KOT_release_edit_part();
  *current = list->elements[index];
  editor_ask_owner_to_attach(editor, editor->get_KOT_edited_object(), sender);
}

void KOT_Editor::KOT_switch_to_tab_at_index_sender(uint32_t index, ZQ_Root *sender) {
  editor_switch(this, tab_list, &current_tab, index, sender);
}

void KOT_Editor::KOT_switch_to_page_at_index_sender(uint32_t index, ZQ_Root *sender) {
  editor_switch(this, page_list, &current_page, index, sender);
}

void KOT_Editor::KOT_tab_menu_changed(ZQ_Root *sender) {
  if (tab_menu) KOT_switch_to_tab_at_index_sender(tab_menu->KOI_index_of_selected_item(), sender);
}

void KOT_Editor::KOT_page_menu_changed(ZQ_Root *sender) {
  if (page_menu) KOT_switch_to_page_at_index_sender(page_menu->KOI_index_of_selected_item(), sender);
}

ZQ_Root *KOT_Editor::KOT_show_selected_tab() { return current_tab; }
ZQ_Root *KOT_Editor::KOT_show_selected_page() { return current_page; }

ZQ_Root *KOT_Editor::KOT_add_tab(ZQ_Root *tab) {
  if (!tab_list) {
    tab_list = (new KOF_Object_Array)->KOF_init_with_capacity(8);
    tab_list->set_KOF_ownership_mode(0);
  }
  if (tab && tab_list->get_KOF_ownership_mode() == 0) tab->KOF_retain();
  KOF_object_array_append(tab_list, tab);
  return tab;
}

void KOT_Editor::KOT_update_target_choice_title(ZQ_Root *object, KOF_String *title) {
  if (!target_popup || !title) return;
  const ZQ_Selector query = ZQ_SEL("KOT_retired_query:");
  const bool answers = object && (object->KOF_responds_to_selector(query) ||
                                  object->get_KOF_class()->KOF_responds_to_selector(query));
  target_popup->KOI_update_item_having_title_string_to_choice(title, answers ? 1 : 0);
}

void KOT_Editor::KOT_sync_target_menu_object(ZQ_Root *, ZQ_Root *object) {
  if (!target_popup || !object) return;
  // The object names its item by answering `get_KOT_target_title`.
  ZQ_Root *title = nullptr;
  if (!KOT_send_for(object, "get_KOT_target_title", '@', &title) || !title) return;
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  if (auto *wide = dynamic_cast<KOF_Widestring *>(title)) {
    for (uint32_t i = 0; i < wide->length; ++i) text->KOF_widestring_append_element(wide->characters[i]);
  } else if (auto *bytes = dynamic_cast<KOF_String *>(title)) {
    for (uint32_t i = 0; i < bytes->length; ++i)
      text->KOF_widestring_append_element(static_cast<unsigned char>(bytes->characters[i]));
  } else {
    return;
  }
  const uint32_t index = target_popup->KOI_index_of_item_with_title_widestring(text.get());
  if (index < target_popup->KOI_number_of_items()) target_popup->KOI_select_item_at_index(index);
}

void KOT_Editor::KOT_update_expert_choice_for_editor(ZQ_Root *object, ZQ_Root *editor) {
  KOT_sync_target_menu_object(editor, object);
}

// ---- Kind change and main tabs ----

uint8_t KOT_Editor::KOT_handle_kind_change(ZQ_Root *) {
  if (kind_change_in_progress == 1) return 0;
  uint32_t page = 0;
  ZQ_Root *part = editor_edit_part_of(edited_object);
  if (!part || !KOT_send_for(part, "get_KOT_inspector_page", 'I', &page) || page == 0) return 0;
  kind_change_in_progress = 1;
  if (page == 1) KOT_select_tab_at_index(0);
  return 1;
}

void KOT_Editor::KOT_show_main_tab(ZQ_Root *sender) {
  if (KOT_handle_kind_change(sender)) return;
  KOT_show_for_object_sender(edited_object, sender);
  kind_change_in_progress = 0;
}

void KOT_Editor::KOT_show_overview_tab(ZQ_Root *sender) {
  if (KOT_handle_kind_change(sender)) return;
  if (!editor_information || !user_facility) return;
  ZQ_Class *overview = editor_information->get_KOT_overview_editor_class();
  const ZQ_Method_Entry *entry = user_facility->get_KOF_class()->KOF_instance_method_for_selector(
      ZQ_SEL("KOT_editor_of_class:for_object:"));
  if (!entry || entry->argument_count() != 2 || entry->result_type() != '@') return;
  ZQ_Root *for_owner = owner;
  void *args[2] = {&overview, &for_owner};
  ZQ_Root *found = nullptr;
  entry->invoke(user_facility, args, &found);
  auto *editor = dynamic_cast<KOT_Editor *>(found);
  if (!editor) return;
  editor->KOT_show_for_object_sender(edited_object, sender);
  kind_change_in_progress = 0;
}

// ---- Hooks ----

ZQ_Root *KOT_Editor::KOT_apply_text_to_control_named_mode(ZQ_Root *, KOF_String *, uint32_t) { return nullptr; }

ZQ_Root *KOT_Editor::KOT_find_responder_named(KOF_String *) {
  editor_report_overload(ZQ_SEL("KOT_find_responder_named:"), this, "This method always needs to be overloaded.");
  return nullptr;
}

uint8_t KOT_Editor::KOT_responds_to_action(ZQ_Selector selector) { return KOF_responds_to_selector(selector) ? 1 : 0; }

// ---- Owned fields ----

void KOT_Editor::set_KOT_tab_popup(KOI_Pop_Up_Button *value) {
  if (value == tab_popup) return;
  if (value) value->KOF_retain();
  ZQ_RELEASE(tab_popup);
  tab_popup = value;
}

void KOT_Editor::set_KOT_target_popup(KOI_Pop_Up_Button *value) {
  if (value == target_popup) return;
  if (value) value->KOF_retain();
  ZQ_RELEASE(target_popup);
  target_popup = value;
}

void KOT_Editor::set_KOT_tab_list(KOF_Object_Array *value) {
  if (value == tab_list) return;
  editor_release_list(tab_list);
  tab_list = value;
}

void KOT_Editor::set_KOT_page_list(KOF_Object_Array *value) {
  if (value == page_list) return;
  editor_release_list(page_list);
  page_list = value;
}
