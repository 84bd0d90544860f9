/*
 * Creates small inspectors inside a host inspector, loads the view of each from a template and
 * connects the named graphics of that view to a registry of its own. Creation allocates,
 * initialises and then binds controls; installation loads the template document once, and the
 * update, refresh and field calls work on the view or registry that these steps leave behind.
 * Methods that need a registry, view or page test for it first, so before installation the view
 * steps do nothing. The two stubs reuse this machinery and differ in their starting flags and in
 * an attach step that only changes the host.
 */
#include "editors/framework/hke_editor_surrogate.h"

#include "editors/framework/hke_editor.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "engine/panels/hkf_selector_inspector_background.h"
#include "engine/panels/zqpublic_graphic_document.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "platform/ui/window/zqp_main_thread.h"
#include "toolkit/documents/kot_inspector_controller.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <atomic>
#include <cstring>
#include <functional>

namespace {
// By hand: the public registration names, outside the naming rule.
const ZQ_Method_Entry k_hke_surrogate_public_methods[] = {
    ZQ_METHOD("register:withName:", &HKE_Editor_Surrogate::register_with_name),
    ZQ_METHOD("register:withName:recursionIndex:", &HKE_Editor_Surrogate::register_with_name_recursion_index),
};
}  // namespace

// The stubs name the surrogate as their superclass and add no method entries of their own.
ZQ_DEFINE_CLASS(HKE_Editor_Surrogate, ZQ_Root, k_hke_surrogate_public_methods, {})
ZQ_DEFINE_CLASS(HKE_Editor_Surrogate_Stub, HKE_Editor_Surrogate, {}, {})
ZQ_DEFINE_CLASS(HKE_Editor_Surrogate_Stub_B, HKE_Editor_Surrogate, {}, {})

namespace {

std::atomic<bool> hke_surrogate_class_ready{false};
std::atomic<bool> hke_surrogate_stub_class_ready{false};
std::atomic<bool> hke_surrogate_stub_b_class_ready{false};

// Calls a getter by name on an object whose class is not known here. The answer is null when the
// receiver is null, does not respond to the selector or the call fails.
ZQ_Root *hke_surrogate_send_get(ZQ_Root *receiver, const char *selector) {
  if (!receiver) return nullptr;
  ZQ_Selector sel = KOF_selector_from_name(selector);
  if (!receiver->KOF_responds_to_selector(sel)) return nullptr;
  ZQ_Root *answer = nullptr;
  return receiver->KOF_perform_selector_with_arguments(sel, "@", nullptr, &answer) ? answer : nullptr;
}

}  // namespace

// ---- Creation ----

HKE_Editor_Surrogate *HKE_Editor_Surrogate::HKE_surrogate_for_editor_index(HKE_Editor *host, uint32_t index) {
  // Passes the record of this base class, so a sub-inspector of a derived class has to be made
  // through the next function with its own record.
  return HKE_surrogate_of_class_for_editor_index(KOF_class_record(), host, index);
}

HKE_Editor_Surrogate *HKE_Editor_Surrogate::HKE_surrogate_of_class_for_editor_index(ZQ_Class *cls, HKE_Editor *host,
                                                                                    uint32_t index) {
  // The static_cast below checks nothing itself, so a null class or one outside this family is
  // turned away before anything is allocated.
  if (!cls || !cls->KOF_is_subclass_of_class(KOF_class_record())) return nullptr;
  auto *made = static_cast<HKE_Editor_Surrogate *>(cls->KOF_alloc());
  // The initialiser is virtual and its result is dropped: an override must set up this very object
  // and not answer with another. Preferences load afterwards because binding controls needs the
  // registry made here.
  made->HKE_init_with_editor_index(host, index);
  made->KOTN_load_preferences();
  return made;
}

HKE_Editor_Surrogate *HKE_Editor_Surrogate::HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) {
  ZQ_Root::KOF_init();
  host_editor = host;
  // Borrowed from the host without a reference, like the host itself, so both have to outlive
  // their use here.
  user_facility = host ? host->get_KOT_user_facility() : nullptr;
  edited_document = nullptr;
  // Dropping the earlier view, document and registry lets the object be initialised again; with
  // the document slot empty, a new installation is accepted.
  ZQ_RELEASE(template_view);
  ZQ_RELEASE(template_document);
  ZQ_RELEASE(control_registry);
  // The new registry takes the host registry's name as suffix, together with the index. Without a
  // host or host registry the suffix is null.
  HKE_Editor_Control_Registry *host_registry = host ? host->get_HKE_control_registry() : nullptr;
  control_registry = (new HKE_Editor_Control_Registry)
                         ->KOI_init_with_owner_name_suffix_index(
                             this, host_registry ? host_registry->get_KOT_registry_name() : nullptr, index);
  return this;
}

// Takes the addresses of the slots, so the release empties the host's own members and not copies
// of them. A second call with the same slots then finds them empty.
void HKE_release_surrogates(std::initializer_list<HKE_Editor_Surrogate **> slots) {
  for (HKE_Editor_Surrogate **slot : slots) ZQ_RELEASE(*slot);
}

HKE_Editor_Surrogate::~HKE_Editor_Surrogate() {
  // The registry goes first, while the view and document whose graphics were connected to it are
  // still held. Host, facility and tab host are not released, since no reference was taken.
  ZQ_RELEASE(control_registry);
  ZQ_RELEASE(template_view);
  ZQ_RELEASE(template_document);
}

// Last step of creation. The base binding hook is empty, so a derived class connects its controls
// by overriding that hook, with the registry already in place.
void HKE_Editor_Surrogate::KOTN_load_preferences() { HKE_bind_controls(); }

void HKE_Editor_Surrogate::HKE_configure_controls() {
  // An override that calls this base step has to do so before it connects components, or they are
  // removed again.
  if (control_registry) control_registry->KOI_remove_all_components();
}

// ---- Installation ----

void HKE_Editor_Surrogate::HKE_install_in_editor_view(HKE_Inspector_Tab_Host *host, KOF_String *template_name) {
  // The document pointer doubles as the mark of a finished installation. It is set before the
  // load, so a load that yields no view still counts and a further call is refused. A missing
  // bundle or template path returns earlier, leaves the mark unset and allows another try.
  if (template_document) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("HKE_install_in_editor:view:"), this, KOF_note("Double initialization not allowed.\n"));
    return;
  }
  // Stored before the template look-up, so the tab host is kept even when no path is found.
  tab_host = host;
  KOT_Bundle_Loader *bundle = host ? host->get_HKE_template_bundle() : nullptr;
  KOF_String *path = bundle && template_name ? bundle->KOT_path_for_book_resource_in_directory(template_name, nullptr)
                                             : nullptr;
  if (!path) return;
  auto *document = static_cast<ZQPUBLIC_GraphicDocument *>(
      (new ZQPUBLIC_GraphicDocument)->KOTN_init_with_user_facility(user_facility));
  template_document = document;
  ZQ_Root *view = document->KOTN_load_from_data_controller_type_option(path, this, ZQPUBLIC_DOCUMENT_TYPE_PANEL, 1);
  // Takes a reference of its own on the view, beside the document's, which the destructor gives
  // back.
  ZQ_assign_retained(template_view, view);
  KOT_View_Master *master = HK_panel_view_master(view);
  if (!master) return;
  // Done before the page test below, so the graphics are connected even when the view has no page
  // layer.
  if (control_registry) control_registry->HK_connect_named_graphics_of(master->get_KOT_root_layer());
  KOT_Page_Layer *page = master->get_KOT_page_layer();
  KOT_Animation_Layer *animation = master->get_KOT_animation_layer();
  if (!page) return;
  // Both names are cleared first; without a registry name the page is left with none. Otherwise it
  // gets the same name that KOT_editor_for_registration_name compares with.
  page->KOT_set_registration_name_controller_name(nullptr, nullptr);
  if (control_registry && control_registry->get_KOT_registry_name()) {
    ZQ_Ref<KOF_String> copy(KOF_new_string(KOF_text(control_registry->get_KOT_registry_name())));
    page->KOT_set_registration_name_controller_name(copy.get(), nullptr);
  }
  // Cache mode 0 holds just for the one animation step, and mode 3 is what the page keeps. The
  // step therefore has to stay between the two calls.
  page->set_KOT_page_cache_mode(0);
  if (animation) animation->KOT_perform_animation_step();
  page->set_KOT_page_cache_mode(3);
  auto *root = dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_root_layer());
  if (KOT_Graphic_Edit *edit = root ? root->get_KOT_edit_part() : nullptr) edit->set_KOT_cache_role(2);
}

// ---- Refresh ----

void HKE_Editor_Surrogate::HKE_update_controls() {
  // Runs before the view is looked up, so an unhosted tab host has the registrations released even
  // when no template was loaded.
  if (tab_host && !tab_host->get_HKE_is_hosted() && control_registry) control_registry->KOI_release_registrations();
  KOT_View_Master *master = HK_panel_view_master(template_view);
  if (!master) return;
  // The sub-inspector's view draws no background of its own.
  HK_clear_panel_fills(nullptr, master);
  // With its fills cleared the layer no longer covers its whole area, so it must not be declared
  // opaque.
  if (KOT_Display_Layer *display = master->get_KOT_display_layer()) display->set_KOT_is_opaque(0);
}

void HKE_Editor_Surrogate::HKE_clear_host_view() {
  // The view and document stay loaded; the call only has the registry configure its controls.
  if (control_registry) control_registry->KOT_configure_controls();
}

void HKE_Editor_Surrogate::HKE_refresh() {
  KOT_View_Master *master = HK_panel_view_master(template_view);
  KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr;
  auto *controller = dynamic_cast<KOT_Inspector_Controller *>(host_editor ? host_editor->get_KOT_owner() : nullptr);
  // Without an inspector controller as the host's owner, the page keeps the selector manager it
  // had; the theme update at the end needs only the page.
  if (page && controller) {
    ZQ_Root *selector_manager = nullptr;
    switch (controller->get_KOT_inspector_kind()) {
      case KOT_INSPECTOR_SHARED_WINDOW: selector_manager = controller->get_KOT_attachment_list(); break;
      case KOT_INSPECTOR_POPOVER:
        // A popover takes the list from its editor view placement, asked by selector name, where
        // the other kinds ask the controller directly.
        selector_manager = hke_surrogate_send_get(reinterpret_cast<ZQ_Root *>(controller->get_KOT_editor_view_placement()),
                                                  "get_KOT_attachment_list");
        break;
      default: selector_manager = controller->get_KOT_attachment_list(); break;
    }
    // The cast gives null for an object of another class, which then clears the page's manager
    // instead of leaving the old one.
    page->set_KOT_selector_manager(dynamic_cast<KOT_Selector_Manager *>(selector_manager));
  }
  if (page) page->KOT_update_interface_theme();
}

void HKE_Editor_Surrogate::HKE_reset_selector_manager() {
  KOT_View_Master *master = HK_panel_view_master(template_view);
  // Undoes the assignment made by HKE_refresh; the next refresh with a controller sets a manager
  // again.
  if (KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr) page->set_KOT_selector_manager(nullptr);
}

// ---- Connections and look-ups ----

void HKE_Editor_Surrogate::KOI_connect_graphic_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context) {
  if (control_registry) control_registry->KOI_connect_graphic_named_context(graphic, name, context);
}

void HKE_Editor_Surrogate::KOI_connect_public_control_named_context(ZQ_Root *graphic, KOF_String *name,
                                                                    uint32_t context) {
  if (control_registry) control_registry->KOI_connect_public_control_named_context(graphic, name, context);
}

void HKE_Editor_Surrogate::KOI_connect_control_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context) {
  if (control_registry) control_registry->KOI_connect_control_named_context(graphic, name, context);
}

void HKE_Editor_Surrogate::KOI_connect_view_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context) {
  if (control_registry) control_registry->KOI_connect_view_named_context(graphic, name, context);
}

ZQ_Root *HKE_Editor_Surrogate::KOT_editor_for_registration_name(KOF_String *name) {
  KOF_String *own = control_registry ? control_registry->get_KOT_registry_name() : nullptr;
  // Lengths are compared first, so memcmp reads no further than either name: "ab" against "abc"
  // fails on 2 and 3 before a character is read. A missing name on either side never matches.
  if (!name || !own || name->length != own->length) return nullptr;
  return std::memcmp(name->characters, own->characters, name->length) == 0 ? this : nullptr;
}

ZQ_Root *HKE_Editor_Surrogate::KOT_take_text_registration_name_enter_type(KOF_Widestring *text, KOF_String *name,
                                                                          uint32_t enter_type) {
  // Null covers a missing registry, an unknown name and a component that is not a text field
  // alike.
  auto *field = dynamic_cast<KOI_Text_Field *>(control_registry ? control_registry->KOI_final_component_named(name) : nullptr);
  if (!field || !text) return nullptr;
  // The browser front's session holds its window and delivers to its
  // views itself: the field takes the text as a typed entry.
  field->KOI_update_to_widestring_value_enter_type(text, enter_type);
  return field;
}

ZQ_Root *HKE_Editor_Surrogate::KOT_set_field_text_named_mode(KOF_Widestring *text, KOF_String *name, uint32_t mode) {
  ZQ_Root *element = control_registry ? control_registry->KOI_final_component_named(name) : nullptr;
  ZQ_Class *field_class = KOI_Text_Field::KOI_exposed_class();
  ZQ_Class *secure_class = KOI_Text_Field::KOI_secure_exposed_class();
  // Either exposed class may be null and is then skipped. The runtime class has to match as well
  // as the C++ type, so other components are refused.
  const bool is_field = element && ((field_class && element->KOF_is_kind_of_class(field_class)) ||
                                    (secure_class && element->KOF_is_kind_of_class(secure_class)));
  auto *field = is_field ? dynamic_cast<KOI_Text_Field *>(element) : nullptr;
  if (!field) return nullptr;
  std::function<void()> work;
  // An unknown mode returns the field with nothing done, so a non-null answer says that the field
  // was found, not that its text changed. The first-responder mode ignores the text and needs the
  // field to be in a window.
  switch (mode) {
    case HKE_FIELD_TEXT_ENTER:
    case HKE_FIELD_TEXT_ENTER_AGAIN: work = [field, text] { field->KOI_perform_default_action_with_widestring(text); }; break;
    case HKE_FIELD_TEXT_VALUE_ONLY: work = [field, text] { field->KOI_update_to_widestring_value(text); }; break;
    case HKE_FIELD_TEXT_FIRST_RESPONDER:
      work = [field] {
        if (auto *window = dynamic_cast<KOI_Window *>(field->get_KOI_window())) window->KOI_update_to_first_responder(field);
      };
      break;
    default: return field;
  }
  // Field changes run on the main thread while the caller waits, for a limited time. The field is
  // returned however the wait ended.
  ZQP_perform_on_main_thread_and_wait(work, HKE_FIELD_TEXT_WAIT_SECONDS, "KOT_set_field_text:named:mode:");
  return field;
}

void HKE_Editor_Surrogate::register_with_name(ZQ_Root *object, const char *name) {
  // Reported on each call, even when the connection below succeeds.
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      ZQ_SEL("register:withName:"), this, KOF_note("Method not being mapped."));
  if (!object || !name) return;
  ZQ_Ref<KOF_String> text(
      (new KOF_String)->KOF_init_link_to_c_string(KOF_C_String{name, static_cast<uint32_t>(std::strlen(name))}));
  ZQ_Root *self = this;
  KOF_String *wrapped = text.get();
  // The call takes the address of each argument, hence the local copy of this; both variables have
  // to live until it returns.
  void *args[] = {&self, &wrapped};
  // The control selector is tried before the general one, and the first that the object responds
  // to ends the loop, so an object offering both is connected once.
  for (const char *selector : {"HK_connect_control_to_registry:name:", "HK_connect_to_registry:name:"}) {
    ZQ_Selector connect = KOF_selector_from_name(selector);
    if (!object->KOF_responds_to_selector(connect)) continue;
    object->KOF_perform_selector_with_arguments(connect, "v@@", args, nullptr);
    return;
  }
}

void HKE_Editor_Surrogate::register_with_name_recursion_index(ZQ_Root *, KOF_String *, uint32_t) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      ZQ_SEL("register:withName:recursionIndex:"), this, KOF_note("Public method needs to be overloaded by third party"));
}

// ---- The stubs ----

HKE_Editor_Surrogate_Stub *HKE_Editor_Surrogate_Stub::HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) {
  HKE_Editor_Surrogate::HKE_init_with_editor_index(host, index);
  // Set after the base initialiser, so that initialising again also returns the flag to its start
  // value.
  is_focus_axis = 0;
  return this;
}

void HKE_Editor_Surrogate_Stub::HKE_attach_to_axis_auto_scaler_editor(ZQ_Root *, ZQ_Root *, HKE_Editor *host) {
  // Only the host pointer changes; the user facility and the registry's name remain those from
  // initialisation. Axis and scaler are ignored.
  set_HKE_host_editor(host);
}

HKE_Editor_Surrogate_Stub_B *HKE_Editor_Surrogate_Stub_B::HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) {
  HKE_Editor_Surrogate::HKE_init_with_editor_index(host, index);
  // Starts as the focus axis, unlike the other stub. Direction 0 is neither x nor y until the
  // setter is called.
  is_focus_axis = 1;
  axis_direction = 0;
  return this;
}

void HKE_Editor_Surrogate_Stub_B::HKE_attach_to_axis_graph_object_auto_scaler_editor(ZQ_Root *, ZQ_Root *, ZQ_Root *,
                                                                                     HKE_Editor *host) {
  set_HKE_host_editor(host);
}

extern "C" void HKE_editor_surrogate_class_setup(int32_t mode) {
  // Any mode other than 1 changes nothing, and a repeated call leaves the flag set.
  if (mode == 1) hke_surrogate_class_ready = true;
}
extern "C" void HKE_editor_surrogate_stub_class_setup(int32_t mode) {
  if (mode == 1) hke_surrogate_stub_class_ready = true;
}
extern "C" void HKE_editor_surrogate_stub_b_class_setup(int32_t mode) {
  if (mode == 1) hke_surrogate_stub_b_class_ready = true;
}
