/*
 * Implements the base panel, which holds state and links but leaves the visible work to its
 * presenter and its named controls to a component registry. Presenter, registry and page layer are
 * reached through casts that give nil when the link is absent, and most operations then do nothing
 * or answer 0. Closing and hiding deal with the page layer's nested selectors before the panel
 * itself. Forgetting is a separate step, KOT_close_container, so a closed panel still knows its
 * subject until then. A process-wide table maps panel classes to the classes registered to stand
 * for them.
 */
#include "toolkit/model/view/kot_selector_panel.h"

#include <cstring>
#include <map>
#include <mutex>

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "platform/ui/window/zqp_main_thread.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_component_registry.h"
#include "toolkit/model/internal/kot_part_support.h"
#include "toolkit/model/view/internal/kot_view_support.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"

namespace {
constexpr const char *k_panel_overload = "This method always needs to be overloaded.";
// How long a request thread waits for the main thread to feed a field.
constexpr double k_panel_delivery_wait = 30.0;

// Guards the table below, and both readers and writers take it. Lock and table are made on first
// use, so a class may register itself during static initialisation in whatever order that runs.
std::mutex &panel_implementation_lock() {
  static std::mutex lock;
  return lock;
}
std::map<ZQ_Class *, ZQ_Class *> &panel_implementation_classes() {
  static std::map<ZQ_Class *, ZQ_Class *> classes;
  return classes;
}
}  // namespace

ZQ_DEFINE_CLASS(KOT_Selector_Panel, ZQ_Root, {}, {})

KOT_Selector_Panel *KOT_Selector_Panel::KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                                               uint32_t code) {
  ZQ_Root::KOF_init();
  presentation_style = 1;
  panel_state = 0;
  subject = nullptr;
  client = nullptr;
  variant = code;
  dismiss_kind = KOT_DISMISS_TRANSIENT;
  // Stored without a retain, so the manager has to outlive the panel's use of it. The presenter,
  // registry and panel view are not touched here and are set separately.
  selector_manager = manager;
  return this;
}

KOT_Selector_Panel *KOT_Selector_Panel::KOF_init() { return KOT_init_with_selector_manager_variant(nullptr, 0); }

KOT_Selector_Panel::~KOT_Selector_Panel() {
  // These three are the references the panel owns; manager, panel view, subject and client are
  // borrowed and stay out of this list.
  ZQ_RELEASE(component_registry);
  ZQ_RELEASE(controls_context);
  ZQ_RELEASE(presenter);
}

ZQ_Class *KOT_selector_panel_implementation_of(ZQ_Class *panel_class) {
  std::lock_guard<std::mutex> hold(panel_implementation_lock());
  auto found = panel_implementation_classes().find(panel_class);
  // A class without an entry stands for itself. The lookup takes a single step: with A registered
  // to B and B to C, asking for A gives B.
  return found == panel_implementation_classes().end() ? panel_class : found->second;
}

void KOT_selector_panel_set_implementation_of(ZQ_Class *panel_class, ZQ_Class *implementation) {
  std::lock_guard<std::mutex> hold(panel_implementation_lock());
  if (implementation) {
    panel_implementation_classes()[panel_class] = implementation;
  } else {
    // A nil implementation removes the entry, so the class stands for itself again.
    panel_implementation_classes().erase(panel_class);
  }
}

ZQ_Class *KOT_Selector_Panel::get_KOT_implementation_class() {
  return KOT_selector_panel_implementation_of(KOF_class_record());
}
void KOT_Selector_Panel::set_KOT_implementation_class(ZQ_Class *cls) {
  KOT_selector_panel_set_implementation_of(KOF_class_record(), cls);
}

void KOT_Selector_Panel::set_KOT_owner(ZQ_Root *value) {
  if (value == presenter) return;
  // The new presenter is retained before the old one is released, because the old one might hold
  // the last other reference to it. Setting nil just gives up the old presenter, after which the
  // panel counts as not presented.
  if (value) value->KOF_retain();
  ZQ_RELEASE(presenter);
  presenter = value;
}

void KOT_Selector_Panel::set_KOT_component_registry(ZQ_Root *value) {
  if (value == component_registry) return;
  if (value) value->KOF_retain();
  ZQ_RELEASE(component_registry);
  component_registry = value;
}

KOT_Selector_Presenter_Interface *KOT_panel_presenter(const KOT_Selector_Panel *panel) {
  return dynamic_cast<KOT_Selector_Presenter_Interface *>(panel->presenter);
}

KOT_Component_Registry *KOT_panel_registry(const KOT_Selector_Panel *panel) {
  return dynamic_cast<KOT_Component_Registry *>(panel->component_registry);
}

KOT_Page_Layer *KOT_panel_page_layer_of_view(ZQ_Root *view) {
  // The view is asked for its master by method name, so it needs no particular type here; an
  // answer that isn't a view master gives no page layer.
  auto *master = dynamic_cast<KOT_View_Master *>(kot_view_get_object(view, "get_KOT_view_master"));
  return master ? master->get_KOT_page_layer() : nullptr;
}

// ---- Template and controls ----

uint8_t KOT_Selector_Panel::KOT_load_interface(KOF_String *) {
  kot_report_overload(ZQ_SEL("KOT_load_interface:"), this, k_panel_overload);
  return 0;
}

void KOT_Selector_Panel::KOT_register_outlets() {
  // An existing registry is kept, whether made by an earlier call or set from outside, so
  // components already registered survive. A new one isn't retained again: its creation reference
  // is the one the destructor releases.
  if (component_registry) return;
  component_registry = (new KOT_Component_Registry)->KOI_init_with_owner_suffix_variant(this, nullptr, variant);
}

void KOT_Selector_Panel::KOT_configure_controls() {
  if (KOT_Component_Registry *registry = KOT_panel_registry(this)) registry->KOT_configure_controls();
}

void KOT_Selector_Panel::KOT_update_labels() {
  kot_report_overload(ZQ_SEL("KOT_update_labels"), this, k_panel_overload);
}

namespace {

// The registry's final component of the name when it is a text field: a
// kit text field, or a field of a panel's own kind made from one (the
// table cell editor's).
KOI_Text_Field *kot_panel_text_field(KOT_Selector_Panel *panel, KOF_String *name) {
  KOT_Component_Registry *registry = KOT_panel_registry(panel);
  ZQ_Root *component = registry && name ? registry->KOI_final_component_named(name) : nullptr;
  // The kind test also admits subclasses of the text field and is what makes the static cast below
  // valid.
  if (!component || !component->KOF_is_kind_of_class(KOI_Text_Field::KOI_exposed_class())) return nullptr;
  return static_cast<KOI_Text_Field *>(component);
}

// What delivering the text in the mode does to the field (nothing for
// another mode).
std::function<void()> kot_panel_text_work(KOI_Text_Field *field, KOF_Widestring *text, uint32_t mode) {
  // The work is only built here; the caller decides on which thread it runs. Another mode, say 7,
  // gives an empty function, which tests false and is not run.
  switch (mode) {
    case 0:
    case 3: return [field, text] { field->KOI_perform_default_action_with_widestring(text); };
    case 1: return [field, text] { field->KOI_update_to_widestring_value(text); };
    case 2:
      return [field] {
        // The window is looked up when the work runs, not when it is built; a field outside a
        // window is left alone.
        if (auto *window = dynamic_cast<KOI_Window *>(field->get_KOI_window())) window->KOI_update_to_first_responder(field);
      };
    default: return {};
  }
}

}  // namespace

ZQ_Root *KOT_Selector_Panel::KOT_deliver_text_to_field_named_mode(KOF_Widestring *text, KOF_String *name,
                                                                  uint32_t mode) {
  KOI_Text_Field *field = kot_panel_text_field(this, name);
  if (!field) return nullptr;
  // Only the field operation moves to the main thread; the lookup above ran on the caller's. The
  // field is returned for an unknown mode too, so a non-nil answer means it was found, not that it
  // changed.
  if (std::function<void()> work = kot_panel_text_work(field, text, mode))
    ZQP_perform_on_main_thread_and_wait(work, k_panel_delivery_wait, "KOT_deliver_text:to_field_named:mode:");
  return field;
}

ZQ_Root *KOT_Selector_Panel::KOT_take_text_registration_name_enter_type(KOF_Widestring *text, KOF_String *name,
                                                                        uint32_t enter_type) {
  // Asked by the browser front's session, which delivers its events to the
  // window's views itself: the field takes the text here and now, as a
  // served page's field does (waiting for the main thread would wait on
  // the session that asks).
  KOI_Text_Field *field = kot_panel_text_field(this, name);
  if (!field) return nullptr;
  if (std::function<void()> work = kot_panel_text_work(field, text, enter_type)) work();
  return field;
}

void KOT_Selector_Panel::KOI_connect_control_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context) {
  // Without a registry the connection is silently dropped, so KOT_register_outlets has to run, or
  // a registry be set, before controls are connected. The three methods below behave alike.
  if (KOT_Component_Registry *registry = KOT_panel_registry(this))
    registry->KOI_connect_control_named_context(graphic, name, context);
}
void KOT_Selector_Panel::KOI_connect_view_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context) {
  if (KOT_Component_Registry *registry = KOT_panel_registry(this))
    registry->KOI_connect_view_named_context(graphic, name, context);
}
void KOT_Selector_Panel::KOI_connect_widget_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context) {
  if (KOT_Component_Registry *registry = KOT_panel_registry(this))
    registry->KOI_connect_widget_named_context(graphic, name, context);
}
void KOT_Selector_Panel::KOI_connect_behavior_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context) {
  if (KOT_Component_Registry *registry = KOT_panel_registry(this))
    registry->KOI_connect_behavior_named_context(graphic, name, context);
}

// ---- Presenting ----

uint8_t KOT_Selector_Panel::KOT_is_presented() {
  KOT_Selector_Presenter_Interface *owner = KOT_panel_presenter(this);
  return owner ? owner->get_KOT_is_shown() : 0;
}

void KOT_Selector_Panel::KOT_close_panel() {
  // Nested selectors are dismissed while the panel is still up. This step depends on the panel
  // view alone, so it is done even without a presenter.
  if (KOT_Page_Layer *page = KOT_panel_page_layer_of_view(panel_view)) page->KOT_dismiss_selectors();
  if (KOT_Selector_Presenter_Interface *owner = KOT_panel_presenter(this)) {
    owner->KOT_close_panel();
    // Passing nil takes the controls context back from the presenter; the panel keeps its own
    // reference to it.
    owner->KOT_adopt_controls_context_for(nullptr, controls_context);
  }
}

void KOT_Selector_Panel::KOT_hide_panel() {
  if (KOT_Page_Layer *page = KOT_panel_page_layer_of_view(panel_view)) page->KOT_hide_selectors();
  // Unlike closing, this leaves the controls context with the presenter.
  if (KOT_Selector_Presenter_Interface *owner = KOT_panel_presenter(this)) owner->KOT_hide_panel();
}

uint8_t KOT_Selector_Panel::KOT_update_presentation() {
  KOT_Selector_Presenter_Interface *owner = KOT_panel_presenter(this);
  // The input selector is placed only after the presenter has accepted, since it goes by where the
  // panel now stands; a refusal leaves it where it was.
  if (!owner || !owner->KOT_update_presentation()) return 0;
  if (KOT_Page_Layer *page = KOT_panel_page_layer_of_view(panel_view)) page->KOT_update_input_selector_placement();
  return 1;
}

void KOT_Selector_Panel::KOT_order_front() {
  if (KOT_is_presented()) KOT_update_presentation();
}

uint32_t KOT_Selector_Panel::KOT_take_dismissal_count() {
  KOT_Selector_Presenter_Interface *owner = KOT_panel_presenter(this);
  // The presenter's attachment list counts only if it is a selector manager. That manager asks its
  // own panels in turn, so the call runs down all nesting levels and clears each count on the way.
  auto *nested = owner ? dynamic_cast<KOT_Selector_Manager *>(owner->get_KOT_attachment_list()) : nullptr;
  return nested ? nested->KOT_take_dismissal_count() : 0;
}

ZQ_Root *KOT_Selector_Panel::KOT_object_with_registration_name(KOF_String *name) {
  if (!name) return nullptr;
  if (controls_context) {
    KOT_Page_Layer *page = KOT_panel_page_layer_of_view(panel_view);
    if (KOT_Selector_Panel *input = page ? page->get_KOT_input_selector() : nullptr) {
      // The page's input selector may be this very panel, and asking it again would recurse
      // without end.
      if (input != this) {
        if (ZQ_Root *found = input->KOT_object_with_registration_name(name)) return found;
      }
    }
  }
  KOT_Component_Registry *registry = KOT_panel_registry(this);
  KOF_String *own = registry ? registry->get_KOT_registry_name() : nullptr;
  // The panel answers to its registry's name, so without a registry it can't be found, though a
  // nested input selector may still have answered above.
  if (!own || own->length != name->length) return nullptr;
  return std::memcmp(own->characters, name->characters, name->length) == 0 ? this : nullptr;
}

uint8_t KOT_Selector_Panel::KOT_commit_editing() {
  kot_report_overload(ZQ_SEL("KOT_commit_editing"), this, k_panel_overload);
  return 0;
}

void KOT_Selector_Panel::KOT_prepare_panel() {}

void KOT_Selector_Panel::KOT_close_container() {
  // The client comes first: when both are set, the subject's page layer is not told.
  if (client) {
    kot_view_send_object(client, "HK_forget_selector:", this);
  } else if (auto *view = dynamic_cast<KOT_View_Master *>(subject)) {
    if (KOT_Page_Layer *page = view->get_KOT_page_layer()) page->HK_forget_selector(this);
  }
  // Both are cleared whoever was told, so a second call, as for a panel in both lists of a
  // manager, finds nobody to notify.
  subject = nullptr;
  client = nullptr;
}

void KOT_Selector_Panel::KOT_broadcast_color_state(ZQ_Root *) {}
