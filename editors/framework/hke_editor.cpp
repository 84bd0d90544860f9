#include "editors/framework/hke_editor.h"

#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "engine/controls/hk_group_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/panels/zqpublic_graphic_document.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "platform/ui/window/zqp_main_thread.h"
#include "toolkit/kit/koi_text.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>

namespace {
// By hand: the public registration names, outside the naming rule.
const ZQ_Method_Entry k_hke_editor_public_methods[] = {
    ZQ_METHOD("register:withName:", &HKE_Editor::register_with_name),
    ZQ_METHOD("register:withName:recursionIndex:", &HKE_Editor::register_with_name_recursion_index),
};
}  // namespace

ZQ_DEFINE_CLASS(HKE_Editor, KOT_Editor, k_hke_editor_public_methods, {})
ZQ_DEFINE_CLASS(ZQPUBLIC_GraphicEditor, ZQ_Root, {}, {})

namespace {

std::atomic<bool> hke_editor_class_ready{false};
std::atomic<bool> hke_public_editor_class_ready{false};

void hke_editor_fix(ZQ_Selector selector, const ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(selector, object, KOF_note(note));
}

// The view master of a loaded template document's page.
KOT_View_Master *hke_document_view_master(ZQ_Root *document) {
  auto *public_document = dynamic_cast<ZQPUBLIC_Document *>(document);
  ZQ_Root *inner = public_document ? public_document->get_KOTN_document() : nullptr;
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(inner);
  return holder ? dynamic_cast<KOT_View_Master *>(holder->get_KOT_page_widget()) : nullptr;
}

// The template document of the shown tab, else of the shown page.
ZQ_Root *hke_shown_document(HKE_Editor *editor) {
  HKE_Inspector_Tab_Host *host = editor->get_HKE_tab_host();
  if (!host) return nullptr;
  if (ZQ_Root *tab = editor->get_KOT_current_tab_view()) return host->HKE_tab_document_for(tab);
  if (ZQ_Root *page = editor->get_KOT_current_page_view()) return host->HKE_page_document_for(page);
  return nullptr;
}

uint32_t hke_group_selected_index(HK_Group_Control_Qualifier *menu) {
  return menu ? menu->get_HK_stored_selected_index() : 0;
}

// Runs a field change on the main thread (inline there), waiting a bounded
// time from another thread.
void hke_run_field_change(const std::function<void()> &work) {
  ZQP_perform_on_main_thread_and_wait(work, HKE_FIELD_TEXT_WAIT_SECONDS, "KOT_set_field_text:named:mode:");
}

bool hke_is_of_class(ZQ_Root *object, ZQ_Class *cls) { return object && cls && object->KOF_is_kind_of_class(cls); }

}  // namespace

// ---- Creation ----

HKE_Editor *HKE_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  KOT_Editor::KOT_init_with_user_facility_index(facility, index);
  ZQ_RELEASE(control_registry);
  ZQ_RELEASE(tab_host);
  control_registry = (new HKE_Editor_Control_Registry)->KOI_init_with_owner_name_suffix_index(this, nullptr, index);
  tab_host = (new HKE_Inspector_Tab_Host)->HKE_init_tab_host_with(this);
  edited_document = nullptr;
  key_view_loop_built = 0;
  return this;
}

HKE_Editor::~HKE_Editor() {
  ZQ_RELEASE(tab_host);
  ZQ_RELEASE(control_registry);
  ZQ_RELEASE(action_menu);
  ZQ_RELEASE(tab_menu_control);
  ZQ_RELEASE(page_menu_control);
  ZQ_RELEASE(tab_views);
  ZQ_RELEASE(page_views);
}

ZQ_Class *HKE_Editor::get_KOT_edited_class() { return KOT_Graphic_Master::KOF_class_record(); }

KOF_String *HKE_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("KOW_Widget_Overview");
  return name;
}

// ---- Set-up ----

void HKE_Editor::KOTN_load_preferences() {
  HKE_create_surrogates();
  HKE_bind_controls();
  HKE_configure_controls();
  HKE_build_tabs();
  if (tab_host && !tab_host->get_HKE_is_hosted()) {
    HKE_update_controls();
    HKE_clear_host_view();
  }
}

void HKE_Editor::HKE_configure_controls() {
  if (control_registry) control_registry->KOI_remove_all_components();
}

void HKE_Editor::HKE_update_controls() {
  if (tab_host && !tab_host->get_HKE_is_hosted() && control_registry) control_registry->KOI_release_registrations();
}

void HKE_Editor::HKE_clear_host_view() {
  if (tab_host) tab_host->HKE_clear_host_view();
  if (control_registry) control_registry->KOT_configure_controls();
}

// ---- Control binding ----

void HKE_Editor::KOI_connect_graphic_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context) {
  if (control_registry) control_registry->KOI_connect_graphic_named_context(graphic, name, context);
}

void HKE_Editor::KOI_connect_public_control_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context) {
  if (control_registry) control_registry->KOI_connect_public_control_named_context(graphic, name, context);
}

void HKE_Editor::KOI_connect_control_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context) {
  if (control_registry) control_registry->KOI_connect_control_named_context(graphic, name, context);
}

void HKE_Editor::KOI_connect_view_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context) {
  if (control_registry) control_registry->KOI_connect_view_named_context(graphic, name, context);
}

void HKE_Editor::register_with_name(ZQ_Root *object, const char *name) {
  hke_editor_fix(ZQ_SEL("register:withName:"), this, "Method not being mapped.");
  if (!object || !name) return;
  // The caller's text in place, not copied.
  ZQ_Ref<KOF_String> text(
      (new KOF_String)->KOF_init_link_to_c_string(KOF_C_String{name, static_cast<uint32_t>(std::strlen(name))}));
  // The public object's own registration with a controller: controls
  // and data tables, whichever it answers.
  ZQ_Root *self = this;
  KOF_String *wrapped = text.get();
  void *args[] = {&self, &wrapped};
  for (const char *selector : {"HK_connect_control_to_registry:name:", "HK_connect_to_registry:name:"}) {
    ZQ_Selector connect = KOF_selector_from_name(selector);
    if (!object->KOF_responds_to_selector(connect)) continue;
    object->KOF_perform_selector_with_arguments(connect, "v@@", args, nullptr);
    return;
  }
}

void HKE_Editor::register_with_name_recursion_index(ZQ_Root *, KOF_String *, uint32_t) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      ZQ_SEL("register:withName:recursionIndex:"), this, KOF_note("Public method needs to be overloaded by third party"));
}

// ---- Tabs, pages and menus ----

ZQ_Root *HKE_Editor::KOT_show_selected_tab() {
  current_page = nullptr;
  key_view_loop_built = 0;
  const uint32_t index = hke_group_selected_index(tab_menu_control);
  const uint32_t chosen = index == HK_NO_MEMBER ? 0 : index;
  if (current_tab) {
    if (tab_host) tab_host->HKE_show_tab_at_index(chosen);
    return current_tab;
  }
  current_tab = tab_host ? tab_host->HKE_tab_at_index(chosen) : nullptr;
  return current_tab;
}

ZQ_Root *HKE_Editor::KOT_show_selected_page() {
  current_tab = nullptr;
  key_view_loop_built = 0;
  uint32_t index = 0;
  if (tab_views && tab_views->length > 0) index = page_menu_control ? hke_group_selected_index(page_menu_control) : 0;
  else if (action_menu) index = action_menu->get_HK_selected_index();
  if (index == 0xFFFFFFFFu) index = 0;
  if (current_page) {
    if (tab_host) tab_host->HKE_show_page_at_index(index);
    return current_page;
  }
  current_page = tab_host ? tab_host->HKE_page_at_index(index) : nullptr;
  return current_page;
}

void HKE_Editor::KOT_tab_menu_changed(ZQ_Root *sender) {
  const uint32_t index = hke_group_selected_index(tab_menu_control);
  if (tab_host && tab_host->get_HKE_is_hosted()) tab_host->HKE_tab_at_index(index);
  key_view_loop_built = 0;
  KOT_show_tab_at_index_sender(index, sender);
}

void HKE_Editor::KOT_page_menu_changed(ZQ_Root *sender) {
  const uint32_t index = hke_group_selected_index(page_menu_control);
  if (tab_host && tab_host->get_HKE_is_hosted()) tab_host->HKE_page_at_index(index);
  key_view_loop_built = 0;
  KOT_show_page_at_index_sender(index, sender);
}

void HKE_Editor::KOT_show_tab_at_index_sender(uint32_t index, ZQ_Root *sender) {
  if (!tab_views || index >= tab_views->length || !tab_views->elements[index]) return;
  KOT_will_deactivate();
  KOT_release_edit_part();
  current_tab = tab_views->elements[index];
  KOT_show_for_object_sender(edited_object, sender);
}

void HKE_Editor::KOT_show_page_at_index_sender(uint32_t index, ZQ_Root *sender) {
  if (!page_views || index >= page_views->length || !page_views->elements[index]) return;
  KOT_will_deactivate();
  KOT_release_edit_part();
  current_page = page_views->elements[index];
  KOT_show_for_object_sender(edited_object, sender);
}

void HKE_Editor::KOT_perform_selected_tab_action() {
  HK_Control_Item *item = action_menu ? action_menu->get_HK_selected_item() : nullptr;
  if (item && item->get_HK_action()) KOF_perform_selector_with_object(item->get_HK_action(), item);
}

uint8_t HKE_Editor::KOT_tab_item_is_actionable(uint32_t index) {
  if (!action_menu || index >= action_menu->get_HK_item_count()) return 0;
  HK_Control_Item *item = action_menu->HK_item_at_index(index);
  return item && item->get_HK_action() && item->get_HK_target() ? 1 : 0;
}

void HKE_Editor::KOT_select_tab_at_index(uint32_t index) {
  if (!action_menu) return;
  action_menu->HK_select_item_at_index(index);
  if (HK_Control_Item *item = action_menu->get_HK_selected_item())
    if (item->get_HK_action()) KOF_perform_selector_with_object(item->get_HK_action(), item);
}

void HKE_Editor::KOT_update_controls() {
  KOT_Editor::KOT_update_controls();
  if (current_tab) {
    if (tab_host) tab_host->HKE_run_tab_selector_for(current_tab);
  } else if (current_page) {
    if (tab_host) tab_host->HKE_run_page_selector_for(current_page);
  } else {
    hke_editor_fix(ZQ_SEL("KOT_update_controls"), this, "No current tabloid in editor.");
  }
  controls_filled = 1;
}

// ---- Theme, colour and animation ----

void HKE_Editor::KOT_broadcast_interface_theme() {
  KOT_View_Master *master = hke_document_view_master(hke_shown_document(this));
  if (KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr) page->KOT_update_interface_theme();
}

void HKE_Editor::KOT_broadcast_color_state(ZQ_Root *) {
  if (hke_shown_document(this)) KOT_update_controls();
}

void HKE_Editor::KOTN_confirm_animation() {
  KOT_View_Master *master = hke_document_view_master(hke_shown_document(this));
  KOT_Animation_Layer *animation = master ? master->get_KOT_animation_layer() : nullptr;
  if (animation && animation->get_KOT_animation_timing() == 1) animation->KOT_start_animation();
}

void HKE_Editor::KOT_stop_tab_animation() {
  KOT_View_Master *master = hke_document_view_master(hke_shown_document(this));
  KOT_Animation_Layer *animation = master ? master->get_KOT_animation_layer() : nullptr;
  if (animation && animation->get_KOT_animation_timing() == 1) animation->KOT_stop_animation(0);
}

// ---- Binding ----

void HKE_Editor::KOT_forget_object(ZQ_Root *object) {
  edited_document = nullptr;
  KOT_Editor::KOT_forget_object(object);
}

void HKE_Editor::KOT_did_show_editor() {
  if (key_view_loop_built) return;
  auto *view = dynamic_cast<KOI_View *>(current_tab ? current_tab : current_page);
  if (!view || !view->get_KOI_window()) return;
  HKE_build_key_view_loop();
  key_view_loop_built = 1;
}

void HKE_Editor::KOT_note_deferred_change_from(ZQ_Root *inspector) { set_KOT_return_editor(inspector); }

void HKE_Editor::HKE_build_key_view_loop() {
  ZQ_Ref<KOF_Object_Array> list((new KOF_Object_Array)->KOF_init_with_capacity(128));
  list->set_KOF_ownership_mode(0);
  HKE_collect_key_views(list.get());
  const uint32_t n = list->length;
  if (n == 0) return;
  if (n >= 2) {
    auto *first = dynamic_cast<KOI_View *>(list->elements[0]);
    KOI_View *superview = first ? first->get_KOI_superview() : nullptr;
    const bool flipped = superview && superview->get_KOI_is_flipped();
    list->KOF_object_array_sort_with_function(flipped ? &HKE_compare_key_views_flipped : &HKE_compare_key_views);
    for (uint32_t i = 0; i < n; ++i)
      if (auto *view = dynamic_cast<KOI_View *>(list->elements[i])) view->set_KOI_next_key_view(list->elements[(i + 1) % n]);
  }
  auto *shown = dynamic_cast<KOI_View *>(current_tab ? current_tab : current_page);
  if (!shown) return;
  if (auto *window = dynamic_cast<KOI_Window *>(shown->get_KOI_window()))
    window->set_KOI_initial_first_responder(list->elements[0]);
}

// ---- Look-ups by name ----

ZQ_Root *HKE_Editor::KOT_editor_for_registration_name(KOF_String *name) {
  KOF_String *own = control_registry ? control_registry->get_KOT_registry_name() : nullptr;
  if (!name || !own || name->length != own->length) return nullptr;
  return std::memcmp(name->characters, own->characters, name->length) == 0 ? this : nullptr;
}

ZQ_Root *HKE_Editor::KOT_object_with_registration_name(KOF_String *name) { return KOT_editor_for_registration_name(name); }

ZQ_Root *HKE_Editor::KOT_take_text_registration_name_enter_type(KOF_Widestring *text, KOF_String *name,
                                                                uint32_t enter_type) {
  ZQ_Root *element = control_registry ? control_registry->KOI_final_component_named(name) : nullptr;
  if (!element)
    if (auto *shown = dynamic_cast<KOI_View *>(current_tab ? current_tab : current_page))
      element = shown->KOI_view_with_registration_name(name);
  auto *field = dynamic_cast<KOI_Text_Field *>(element);
  if (!field || !text) return nullptr;
  // The browser front's session holds its window and delivers to its
  // views itself: the field takes the text as a typed entry.
  field->KOI_update_to_widestring_value_enter_type(text, enter_type);
  return field;
}

ZQ_Root *HKE_Editor::KOT_set_field_text_named_mode(KOF_Widestring *text, KOF_String *name, uint32_t mode) {
  ZQ_Root *element = control_registry ? control_registry->KOI_final_component_named(name) : nullptr;
  if (!element)
    if (auto *tab = dynamic_cast<KOI_View *>(current_tab)) element = tab->KOI_view_with_registration_name(name);
  if (!element) return nullptr;
  if (hke_is_of_class(element, KOI_Text_Field::KOI_exposed_class()) ||
      hke_is_of_class(element, KOI_Text_Field::KOI_secure_exposed_class())) {
    auto *field = dynamic_cast<KOI_Text_Field *>(element);
    if (!field) return nullptr;
    switch (mode) {
      case HKE_FIELD_TEXT_ENTER:
      case HKE_FIELD_TEXT_ENTER_AGAIN:
        hke_run_field_change([field, text] { field->KOI_perform_default_action_with_widestring(text); });
        break;
      case HKE_FIELD_TEXT_VALUE_ONLY:
        hke_run_field_change([field, text] { field->KOI_update_to_widestring_value(text); });
        break;
      case HKE_FIELD_TEXT_FIRST_RESPONDER:
        hke_run_field_change([field] {
          if (auto *window = dynamic_cast<KOI_Window *>(field->get_KOI_window())) window->KOI_update_to_first_responder(field);
        });
        break;
      default:
        break;
    }
    return element;
  }
  if (hke_is_of_class(element, KOI_Text::KOI_exposed_class()) ||
      hke_is_of_class(element, KOI_Text_View::KOI_exposed_class())) {
    auto *view = dynamic_cast<KOI_Text *>(element);
    if (!view) return nullptr;
    switch (mode) {
      case HKE_FIELD_TEXT_ENTER:
      case HKE_FIELD_TEXT_VALUE_ONLY:
        hke_run_field_change([view, text] { view->KOI_update_to_widestring(text); });
        break;
      case HKE_FIELD_TEXT_FIRST_RESPONDER:
        hke_run_field_change([view] {
          if (auto *window = dynamic_cast<KOI_Window *>(view->get_KOI_window())) window->KOI_update_to_first_responder(view);
        });
        break;
      default:
        break;
    }
    return element;
  }
  return nullptr;
}

// ---- Owned menus and lists ----

void HKE_Editor::set_KOT_action_menu(HK_Popup_Button_Qualifier *value) { ZQ_assign_retained(action_menu, value); }
ZQ_Root *HKE_Editor::get_KOT_main_popup() { return action_menu; }
ZQ_Root *HKE_Editor::get_KOT_tabloid_selector() { return tab_menu_control; }
void HKE_Editor::set_HKE_tab_menu(HK_Group_Control_Qualifier *value) { ZQ_assign_retained(tab_menu_control, value); }
void HKE_Editor::set_HKE_page_menu(HK_Group_Control_Qualifier *value) { ZQ_assign_retained(page_menu_control, value); }

void HKE_Editor::set_KOT_tab_views(KOF_Object_Array *value) {
  if (value == tab_views) return;
  ZQ_RELEASE(tab_views);
  tab_views = value;
}

void HKE_Editor::set_KOT_page_views(KOF_Object_Array *value) {
  if (value == page_views) return;
  ZQ_RELEASE(page_views);
  page_views = value;
}

extern "C" void HKE_editor_class_setup(int32_t mode) {
  if (mode == 1) hke_editor_class_ready = true;
}

extern "C" void ZQPUBLIC_graphic_editor_class_setup(int32_t mode) {
  if (mode == 1) hke_public_editor_class_ready = true;
}
