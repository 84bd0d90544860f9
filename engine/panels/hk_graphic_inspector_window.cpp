/*
 * Runs the inspector panel: one content view with a strip of template controls (name label, main
 * pop-up, component pop-up, tab selector) and a tab area in which the editors show their pages.
 * The content view and strip are made on the first load of a kind; later loads move the same
 * content between an own window, a popover and the document window. Editors lend behaviours, which
 * the setters install on the strip's controls, and a disabled default from the template stands in
 * when an editor has none. Editors, pages and delegates are mostly asked by operation name, so one
 * that lacks the operation answers nil or 0 and the step is skipped.
 */
#include "engine/panels/hk_graphic_inspector_window.h"

#include "engine/controls/hk_public_graphic_interface.h"
#include "engine/controls/hk_group_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/panels/hk_template_outlet_binder.h"
#include "engine/panels/hkf_selector_inspector_background.h"
#include "engine/panels/zqpublic_graphic_document.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_index_record.h"
#include "foundation/core/zq_ref.h"
#include "platform/ui/window/zqp_main_thread.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_windows.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_notification_center.h"
#include "toolkit/kit/kot_run_loop.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_presenter.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cstring>
#include <functional>
#include <string>

ZQ_DEFINE_CLASS(HK_Graphic_Inspector_Window, KOT_Inspector_Controller, {}, {})

namespace {

// Puts a note on the shared console and returns, so the caller still has to leave or fall back by
// itself.
void inspector_window_report_fix(const char *selector, const ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(KOF_selector_from_name(selector),
                                                                                     object, KOF_note(note));
}

// Sends a no-argument operation by name when the receiver answers it; the
// object answer, or nil (also for a void operation).
ZQ_Root *inspector_window_send(ZQ_Root *receiver, const char *name) {
  if (!receiver) return nullptr;
  const ZQ_Method_Entry *entry =
      receiver->get_KOF_class()->KOF_instance_method_for_selector(KOF_selector_from_name(name));
  // A method of the same name that takes arguments counts as not answered, because no argument
  // array is passed here.
  if (!entry || entry->argument_count() != 0) return nullptr;
  if (entry->result_type() == '@') {
    ZQ_Root *result = nullptr;
    entry->invoke(receiver, nullptr, &result);
    return result;
  }
  // A method whose answer is neither an object nor void is not invoked at all and gives nil. Byte
  // and number answers have to go through inspector_window_number.
  if (entry->result_type() == 'v') entry->invoke(receiver, nullptr, nullptr);
  return nullptr;
}

// The same with one object argument (void or object answers).
ZQ_Root *inspector_window_send_with(ZQ_Root *receiver, const char *name, ZQ_Root *argument) {
  if (!receiver) return nullptr;
  const ZQ_Method_Entry *entry =
      receiver->get_KOF_class()->KOF_instance_method_for_selector(KOF_selector_from_name(name));
  if (!entry || entry->argument_count() != 1 || entry->argument_type(0) != '@') return nullptr;
  // The array holds the address of each argument, not its value, so argument has to stay in scope
  // during the invocation.
  void *arguments[] = {&argument};
  if (entry->result_type() == '@') {
    ZQ_Root *result = nullptr;
    entry->invoke(receiver, arguments, &result);
    return result;
  }
  if (entry->result_type() == 'v') entry->invoke(receiver, arguments, nullptr);
  return nullptr;
}


// A byte or number answer of a no-argument operation; 0 when not answered.
uint64_t inspector_window_number(ZQ_Root *receiver, const char *name) {
  // The result types are tried in the order byte, 32-bit, 64-bit, and the first that is accepted
  // gives the answer. An answer of 0 and no answer look the same to the caller, so callers compare
  // with 1 or with > 0.
  uint8_t byte = 0;
  if (KOT_send_for(receiver, name, 'C', &byte)) return byte;
  uint32_t word = 0;
  if (KOT_send_for(receiver, name, 'I', &word)) return word;
  uint64_t wide = 0;
  if (KOT_send_for(receiver, name, 'Q', &wide)) return wide;
  return 0;
}

// Sends an operation of one unsigned 32-bit argument by name when the
// receiver answers it so.
void inspector_window_send_number(ZQ_Root *receiver, const char *name, uint32_t number) {
  if (!receiver) return;
  const ZQ_Method_Entry *entry =
      receiver->get_KOF_class()->KOF_instance_method_for_selector(KOF_selector_from_name(name));
  // An operation that takes another type or number of arguments is skipped without a report, so
  // selecting a tab in an editor that has no such operation does nothing.
  if (!entry || entry->argument_count() != 1 || entry->argument_type(0) != 'I') return;
  void *arguments[] = {&number};
  entry->invoke(receiver, arguments, nullptr);
}

// Gives 0 for nil and for an object that is no index record, which the caller compares with
// KOT_FACILITY_LOCAL.
uint32_t inspector_window_facility_kind(ZQ_Root *facility) {
  auto *record = dynamic_cast<KOF_Index_Record *>(facility);
  return record ? record->kind : 0;
}

// The cast gives nil for nil as well, so this and the two helpers built on it can be handed an
// outlet that was never connected.
HK_Public_Graphic_Interface *inspector_window_public(ZQ_Root *control) {
  return dynamic_cast<HK_Public_Graphic_Interface *>(control);
}

// Answers nil in four cases: no control, a control that is no public graphic, one without a
// behaviour, and one whose behaviour is of another type. Callers can't tell them apart.
HK_Control_Qualifier *inspector_window_behaviour_of(ZQ_Root *control) {
  HK_Public_Graphic_Interface *graphic = inspector_window_public(control);
  return graphic ? dynamic_cast<HK_Control_Qualifier *>(graphic->get_HK_control_behavior()) : nullptr;
}

KOT_Graphic_Master *inspector_window_master_of(ZQ_Root *control) {
  HK_Public_Graphic_Interface *graphic = inspector_window_public(control);
  return graphic ? graphic->get_KOT_graphic_master() : nullptr;
}

// A control of the template without a behaviour of its own gets one of
// the class (the template's drawing is plain).
template <class Behaviour>
void inspector_window_give_behaviour(ZQ_Root *control) {
  HK_Public_Graphic_Interface *graphic = inspector_window_public(control);
  // A behaviour that came with the template is kept, whatever its class, so the casts to a certain
  // class elsewhere can still give nil.
  if (!graphic || graphic->get_HK_control_behavior()) return;
  ZQ_Ref<Behaviour> made(static_cast<Behaviour *>((new Behaviour)->HK_init_with_public_graphic(control)));
  made->HK_attach_public_graphic(control);
}

// With with_look the control also gets the disabled look. load_strip leaves it out for the main
// pop-up and asks for it for the tab selector.
void inspector_window_disable(HK_Control_Qualifier *behaviour, bool with_look) {
  if (!behaviour) return;
  if (with_look) behaviour->set_HK_disabled_look(1);
  behaviour->set_HK_control_enabled(0);
}

// The behaviour takes over the control: it replaces the control's present
// behaviour and redisplays it.
void inspector_window_install(HK_Control_Qualifier *behaviour, ZQ_Root *control) {
  // The replacement comes first because the refresh is asked of the new behaviour, which must
  // already have the control. A nil on either side leaves the control as it was.
  if (!behaviour || !control) return;
  behaviour->HK_replace_qualifier_of(control);
  behaviour->HK_refresh_control();
}

KOT_Selector_Manager *inspector_window_manager(ZQ_Root *list) { return dynamic_cast<KOT_Selector_Manager *>(list); }

}  // namespace

// ---------------------------------------------------------------------------
// Creation

HK_Graphic_Inspector_Window *HK_Graphic_Inspector_Window::KOF_init() {
  return KOT_init_with_user_facility_index(nullptr, 0);
}

// The other two initializers end here. No view is made at this point: the outlets stay nil until
// KOT_load_inspector_kind_holder loads a first kind, so methods called before that must bear nil
// views.
HK_Graphic_Inspector_Window *HK_Graphic_Inspector_Window::KOT_init_with_user_facility_index(KOF_Index_Record *facility,
                                                                                          uint32_t number) {
  KOT_Inspector_Controller::KOT_init_with_user_facility_index(facility, number);
  HKFN_selectors_view = nullptr;
  selectors_page_view = nullptr;
  widget_name_label = main_pub = component_main_pub = tabloid_selector = nullptr;
  panel_session = nullptr;
  outlet_binder = nullptr;
  tabloid_selector_laid_out = 0;
  return this;
}

// The switch view is ignored and the index is 0. A document that is no controls holder gives an
// inspector with neither a facility nor a holder.
HK_Graphic_Inspector_Window *HK_Graphic_Inspector_Window::KOT_init_with_switch_view_document(ZQ_Root *,
                                                                                           ZQ_Root *document) {
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  KOT_init_with_user_facility_index(holder ? dynamic_cast<KOF_Index_Record *>(holder->get_KOT_user_facility()) : nullptr,
                                    0);
  controls_holder = holder;
  return this;
}

HK_Graphic_Inspector_Window::~HK_Graphic_Inspector_Window() {
  // The notification centre must drop this object before anything is torn down, or a late window
  // notification would reach a half-destroyed inspector.
  stop_observing_window();
  const struct {
    ZQ_Root *control;
    HK_Control_Qualifier *fallback;
  } controls[] = {{main_pub, main_popup_default},
                  {component_main_pub, component_popup_default},
                  {tabloid_selector, tabloid_selector_default},
                  {nullptr, expert_default}};
  // A strip control that still carries an editor's behaviour has it taken off, while the default
  // may stay on its control. This runs before the releases below because it compares with the
  // defaults. The last row has no control, so the loop passes over it.
  for (const auto &entry : controls) {
    HK_Public_Graphic_Interface *graphic = inspector_window_public(entry.control);
    if (graphic && entry.fallback && graphic->get_HK_control_behavior() != entry.fallback)
      graphic->set_HK_control_behavior(nullptr);
  }
  ZQ_RELEASE(main_popup_default);
  ZQ_RELEASE(expert_default);
  ZQ_RELEASE(component_popup_default);
  ZQ_RELEASE(tabloid_selector_default);
  // The base closes a window of its own; this window's content is ours.
  if (auto *window = dynamic_cast<KOI_Window *>(KOTN_window)) window->KOI_update_to_content_view(nullptr);
  ZQ_RELEASE(selectors_document);
  ZQ_RELEASE(owned_content_view);
  ZQ_RELEASE(owned_attachment_list);
}

// ---------------------------------------------------------------------------
// Building

void HK_Graphic_Inspector_Window::HK_build_inspector_views() {
  // The content view is built once and reused by each later host, so a second call must not
  // replace it.
  if (owned_content_view) return;
  owned_content_view = (new KOI_View)->KOI_init_with_frame({{0, 0}, {HK_INSPECTOR_WIDTH, HK_INSPECTOR_CONTENT_HEIGHT}});
  owned_content_view->set_KOI_auto_resizing_mask(KOT_INSPECTOR_TAB_AREA_MASK);
  owned_content_view->set_KOI_does_autoresizes_subviews(1);
  // The base reads content_view, while owned_content_view holds the reference that the destructor
  // gives up. Both name the same view.
  content_view = owned_content_view;
  ZQ_Ref<KOI_View> tab_area((new KOI_View)->KOI_init_with_frame({{0, 0}, {HK_INSPECTOR_WIDTH, HK_INSPECTOR_TAB_AREA_HEIGHT}}));
  tab_area->set_KOI_auto_resizing_mask(KOT_INSPECTOR_TAB_AREA_MASK);
  owned_content_view->KOI_add_subview(tab_area.get());
  // This field is a plain pointer. After the local reference ends, the view lives through its
  // place among the content view's subviews.
  KOTN_tabloid_clip_view = tab_area.get();
  // Rectangles are pairs of corners, not origin and size. If the tab area height were 500 and the
  // content height 560, the strip would run from y 500 to y 560 and be 60 high.
  ZQ_Ref<KOI_View> strip((new KOI_View)->KOI_init_with_frame(
      {{0, HK_INSPECTOR_TAB_AREA_HEIGHT}, {HK_INSPECTOR_WIDTH, HK_INSPECTOR_CONTENT_HEIGHT}}));
  strip->set_KOI_auto_resizing_mask(KOT_INSPECTOR_STRIP_MASK);
  owned_content_view->KOI_add_subview(strip.get());
  HKFN_selectors_view = strip.get();
  // This window has none of the toolkit's strip views.
  KOTN_main_pub_clip_view = nullptr;
  KOTN_tabloid_selector_clip_view = nullptr;
  KOTN_widget_name_text_field = nullptr;
  KOTN_manual_chapter_button = nullptr;
  KOTN_inspector_content_view = owned_content_view;
}

void HK_Graphic_Inspector_Window::HK_register_template_outlets() {
  // Without a binder there is nothing to register with; load_strip therefore makes the binder
  // before it calls this.
  if (!outlet_binder) return;
  struct Entry {
    const char *name;
    ZQ_Root **outlet;
  };
  // The names have to match the component names in the template. The binder gets the address of
  // each outlet, so it can fill the field when it connects a graphic of that name; a name that
  // never turns up leaves the outlet nil.
  const Entry entries[] = {{"widget_name_label", &widget_name_label},
                           {"main_pub", &main_pub},
                           {"component_main_pub", &component_main_pub},
                           {"tabloid_selector", &tabloid_selector}};
  for (const Entry &entry : entries)
    outlet_binder->KOI_register_component_length_outlet_action(
        entry.name, static_cast<uint32_t>(std::strlen(entry.name)), entry.outlet, nullptr);
}

// Gives the view master behind the strip's page. The callers test it for nil, since the page view
// is missing when the template could not be loaded.
KOT_View_Master *HK_Graphic_Inspector_Window::HK_selectors_view_master() { return HK_panel_view_master(selectors_page_view); }

// Without a coordinate layer the rectangle is empty, so widths worked out from it come to 0.
KOT_Rectangle HK_Graphic_Inspector_Window::HK_selectors_view_rectangle() {
  KOT_View_Master *master = HK_selectors_view_master();
  KOT_Coordinate_Layer *layer = master ? master->get_KOT_coordinate_layer() : nullptr;
  return layer ? layer->get_KOT_view_rectangle() : KOT_Rectangle{};
}

void HK_Graphic_Inspector_Window::load_strip() {
  KOF_String *path = HK_panel_template_path(user_facility, "HKF_Inspector_Selectors");
  auto *binder = (new HK_Template_Outlet_Binder)->KOI_init_with_owner_suffix_number(this, nullptr, index);
  // The registry setter has to keep the binder, because the reference from new is given up on the
  // next line. outlet_binder is then a second, unretained name for the same object.
  set_KOT_component_registry(binder);
  binder->KOF_release();
  outlet_binder = binder;
  // Registering and sorting come before the template is loaded, since its graphics are connected
  // by name from then on.
  HK_register_template_outlets();
  binder->KOI_sort_components();
  // Without the template the outlets and the page view stay nil. The setters of the strip return
  // on a nil control, so the inspector goes on without working strip controls.
  if (!path) {
    inspector_window_report_fix("KOT_load_inspector_kind:holder:", this, "Inspector selectors tabloid not found.");
    return;
  }
  auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility);
  ZQ_RELEASE(selectors_document);
  auto *document =
      static_cast<ZQPUBLIC_GraphicDocument *>((new ZQPUBLIC_GraphicDocument)->KOTN_init_with_user_facility(facility));
  // The document is owned through the reference from new; the destructor or the next load_strip
  // gives it up.
  selectors_document = document;
  selectors_page_view = dynamic_cast<KOI_View *>(
      document->KOTN_load_from_data_controller_type_option(path, this, ZQPUBLIC_DOCUMENT_TYPE_PANEL, 1));
  KOT_View_Master *master = HK_selectors_view_master();
  if (master) binder->HK_connect_named_graphics_of(master->get_KOT_root_layer());
  if (selectors_page_view) {
    selectors_page_view->set_KOI_auto_resizing_mask(KOT_INSPECTOR_RESIZE_WIDTH);
    // The page view does not resize subviews by itself. KOT_view_master_resized_from_to moves the
    // graphics of the strip when its size changes.
    selectors_page_view->set_KOI_does_autoresizes_subviews(0);
    if (HKFN_selectors_view) {
      const KOT_Rectangle strip = HKFN_selectors_view->get_KOI_bounds();
      selectors_page_view->KOI_update_to_frame(strip);
      HKFN_selectors_view->KOI_add_subview(selectors_page_view);
    }
  }
  if (master) {
    if (KOT_Page_Swapping_Layer *swapping = master->get_KOT_page_swapping_layer()) swapping->set_KOT_swapping_delegate(this);
    HK_prepare_panel_page(master, attachment_list, nullptr, false);
  }
  // The controls are configured after the named graphics have been connected, when the outlets are
  // filled.
  binder->KOT_configure_controls();
  // The template's controls are plain graphics: the pop-ups and the tab
  // selector get the behaviours the strip works with.
  inspector_window_give_behaviour<HK_Popup_Button_Qualifier>(main_pub);
  // Only a control that still lacks a behaviour gets one, and it has to have it before the
  // defaults are taken from the controls below.
  inspector_window_give_behaviour<HK_Popup_Button_Qualifier>(component_main_pub);
  inspector_window_give_behaviour<HK_Group_Control_Qualifier>(tabloid_selector);
  // The behaviour now on the control becomes the default and is retained, because an editor's
  // behaviour will later take its place on the control. It is disabled, as it stands for no
  // editor's menu.
  ZQ_assign_retained(main_popup_default, inspector_window_behaviour_of(main_pub));
  inspector_window_disable(main_popup_default, false);
  ZQ_assign_retained(tabloid_selector_default, inspector_window_behaviour_of(tabloid_selector));
  inspector_window_disable(tabloid_selector_default, true);
  // The component pop-up's default is left open here. KOT_set_component_popup takes it from the
  // control on its first call, and until then KOT_refresh_for_selection leaves that control alone.
  ZQ_RELEASE(component_popup_default);
}

// Works in two halves: the first switch undoes what the old host needed, the second sets up the
// new one. It answers 1 on the first load only. Loading embedded first builds the views and gives
// 1; going on to the shared window drops the document's list, builds the window and gives 0.
uint8_t HK_Graphic_Inspector_Window::KOT_load_inspector_kind_holder(uint32_t kind, ZQ_Root *holder) {
  // The holder is taken over even when the kind stays the same and the rest is skipped.
  controls_holder = dynamic_cast<KOT_Controls_Holder *>(holder);
  if (kind == inspector_kind) return 0;
  const uint32_t previous = inspector_kind;
  auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility);
  switch (previous) {
    case KOT_INSPECTOR_NOT_LOADED:
      HK_build_inspector_views();
      // An embedded inspector counts as shown from the start, any other kind as not shown.
      // KOT_end_editing and KOT_finish_panel do nothing while the flag is 0.
      is_shown = kind == KOT_INSPECTOR_EMBEDDED ? 1 : 0;
      inspector_kind = kind;  // the registration name depends on it
      load_strip();
      if (KOT_View_Master *master = HK_selectors_view_master()) {
        if (KOT_Page_Layer *page = master->get_KOT_page_layer()) {
          // The page was registered under the name it got while loading. For these two kinds that
          // name is cleared and a new one set: a fixed one for embedded, the binder's registry
          // name (or an empty text without a binder) for a popover. The shared window keeps the
          // name from loading.
          if (kind == KOT_INSPECTOR_POPOVER || kind == KOT_INSPECTOR_EMBEDDED) {
            page->KOT_set_registration_name_controller_name(nullptr, nullptr);
            KOF_String *own = outlet_binder ? outlet_binder->get_KOT_registry_name() : nullptr;
            ZQ_Ref<KOF_String> name(KOF_new_string(kind == KOT_INSPECTOR_EMBEDDED ? std::string("onboard_inspector_selectors")
                                                                                 : (own ? KOF_text(own) : std::string())));
            page->KOT_set_registration_name_controller_name(name.get(), nullptr);
          }
        }
      }
      break;
    // The list belonged to the document, so it is forgotten and not released.
    case KOT_INSPECTOR_EMBEDDED: attachment_list = nullptr; break;
    case KOT_INSPECTOR_POPOVER:
      if (editor_view_placement) {
        // The popover controller was made here with new, so its reference is given up; the content
        // view has its own and can move to the next host.
        editor_view_placement->KOF_release();
        editor_view_placement = nullptr;
      }
      attachment_list = nullptr;
      break;
    case KOT_INSPECTOR_SHARED_WINDOW:
      // The window goes first, then the pointer to the list, then the list itself, so that
      // attachment_list never names a released manager.
      give_up_window();
      attachment_list = nullptr;
      ZQ_RELEASE(owned_attachment_list);
      break;
    default: break;
  }
  inspector_kind = kind;
  // The page is nil when the template failed to load, so the cases below test it before they give
  // it a manager.
  KOT_Page_Layer *page = HK_selectors_view_master() ? HK_selectors_view_master()->get_KOT_page_layer() : nullptr;
  switch (kind) {
    case KOT_INSPECTOR_SHARED_WINDOW: {
      // A manager left from an earlier window is dropped before the new one is made. The reference
      // from new stays in owned_attachment_list; attachment_list is a plain pointer to the same
      // manager.
      ZQ_RELEASE(owned_attachment_list);
      auto *manager = (new KOT_Selector_Manager)->KOT_init_with_user_facility(facility);
      // The window notification handlers at the end test for this presentation kind before they
      // touch the selectors.
      manager->set_KOT_presentation_kind(KOT_PRESENTATION_OWN_WINDOW);
      owned_attachment_list = manager;
      attachment_list = manager;
      HK_build_inspector_window();
      if (page) page->set_KOT_selector_manager(manager);
      break;
    }
    case KOT_INSPECTOR_POPOVER:
      // Another host may have left the content view at its own size, so it goes back to the full
      // inspector size before the popover takes it.
      if (owned_content_view)
        owned_content_view->KOI_update_to_frame({{0, 0}, {HK_INSPECTOR_WIDTH, HK_INSPECTOR_CONTENT_HEIGHT}});
      if (!editor_view_placement && owned_content_view)
        editor_view_placement = (new KOT_Popover_Controller)->KOT_init_with_content_view(owned_content_view);
      // A popover has no selector manager of its own, so both the inspector and the strip's page
      // are left without one.
      attachment_list = nullptr;
      if (page) page->set_KOT_selector_manager(nullptr);
      break;
    case KOT_INSPECTOR_EMBEDDED: {
      // The window is the document window that shows the content view; the
      // inspector keeps no reference to it (the window keeps the document,
      // which keeps the inspector).
      auto *document = dynamic_cast<KOT_Document *>(controls_holder);
      // A holder that is no document gives a nil list, and the page below then gets no manager
      // either.
      attachment_list = document ? document->get_KOT_attachment_list() : nullptr;
      auto *controls = dynamic_cast<ZQPUBLIC_GraphicDocument *>(selectors_document);
      // The strip's document takes the cursor set, event loop and image helper of the holder that
      // now hosts it. Without a holder all three are cleared, so none remains from an earlier
      // host.
      if (KOT_Controls_Holder *engine = controls ? controls->get_HK_graphic_document() : nullptr) {
        engine->set_KOT_cursor_set(controls_holder ? controls_holder->get_KOT_cursor_set() : nullptr);
        engine->set_KOT_event_loop(controls_holder ? controls_holder->get_KOT_event_loop() : nullptr);
        engine->set_KOT_image_helper_field(controls_holder ? controls_holder->get_KOT_image_helper_field() : nullptr);
      }
      if (page) page->set_KOT_selector_manager(inspector_window_manager(attachment_list));
      break;
    }
    default: break;
  }
  // The editor views are cleared on the first load alone; a later change of host leaves the
  // editors shown in the content view as they are.
  if (previous == KOT_INSPECTOR_NOT_LOADED) KOT_clear_editor_views(nullptr);
  return previous == KOT_INSPECTOR_NOT_LOADED ? 1 : 0;
}

// Makes the inspector's own window around the existing content view. The document behind the strip
// then takes its cursor set and event loop from the facility, not from a controls holder as it
// does when embedded.
void HK_Graphic_Inspector_Window::HK_build_inspector_window() {
  ZQ_Ref<KOTN_Inspector_Window> window(static_cast<KOTN_Inspector_Window *>(
      (new KOTN_Inspector_Window)
          ->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
              {{0, 0}, {HK_INSPECTOR_WIDTH, HK_INSPECTOR_WINDOW_HEIGHT}}, 15, 0, 0)));
  // The window keeps itself while the inspector has it.
  window->set_KOI_will_release_when_closed(0);
  const bool local = inspector_window_facility_kind(user_facility) == KOT_FACILITY_LOCAL;
  if (local) {
    // The index is part of the name, so each inspector number keeps a frame of its own: index 2
    // uses KOT_shared_inspector_2_frame.
    ZQ_Ref<KOF_String> name(KOF_new_string("KOT_shared_inspector_" + std::to_string(index) + "_frame"));
    // The first call names the frame for later saving, the second applies a frame saved under that
    // name.
    window->KOI_update_to_frame_autosave_name(name.get());
    window->KOI_update_to_frame_using_name(name.get());
  }
  window->set_KOI_minimum_size({HK_INSPECTOR_WIDTH, HK_INSPECTOR_WINDOW_HEIGHT});
  ZQ_Ref<KOF_String> title(KOF_new_string("Inspector"));
  window->KOI_update_title(title.get());
  window->KOI_update_to_content_view(owned_content_view);
  // The window points back at its inspector here; give_up_window clears the link before it closes
  // the window.
  window->set_KOT_owner(this);
  // The setter has to keep the window, because the local reference ends with this method.
  set_KOTN_window(window.get());
  content_view = owned_content_view;
  if (local) {
    // The handlers are registered by name and for this window alone, so notifications of other
    // windows do not arrive. Becoming key, becoming main and coming back from the Dock share one
    // handler. Each name must match an operation that takes one argument, the notification.
    KOT_Notification_Center *center = KOT_Notification_Center::get_KOT_default_center();
    const struct {
      uint32_t which;
      const char *handler;
    } observed[] = {{KOI_WINDOW_DID_BECOME_KEY, "KOT_window_did_activate:"},
                    {KOI_WINDOW_DID_BECOME_MAIN, "KOT_window_did_activate:"},
                    {KOI_WINDOW_DID_DEMINIATURIZE, "KOT_window_did_activate:"},
                    {KOI_WINDOW_DID_MINIATURIZE, "KOTN_window_did_miniaturize:"},
                    {KOI_WINDOW_DID_MOVE, "KOTN_window_did_move:"},
                    {KOI_WINDOW_WILL_CLOSE, "KOTN_window_will_close:"}};
    for (const auto &entry : observed)
      center->KOT_add_observer_selector_name_object(this, KOF_selector_from_name(entry.handler),
                                                    KOI_window_notification_name(entry.which), window.get());
    // Records that there is something to remove, so stop_observing_window can be called at any
    // time and more than once.
    observes_window = 1;
  }
  auto *controls = dynamic_cast<ZQPUBLIC_GraphicDocument *>(selectors_document);
  if (KOT_Controls_Holder *engine = controls ? controls->get_HK_graphic_document() : nullptr) {
    auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility);
    engine->set_KOT_cursor_set(facility ? facility->get_KOT_cursor_set() : nullptr);
    engine->set_KOT_event_loop(facility ? facility->get_KOT_event_loop() : nullptr);
    // The own window has no document's image helper to use, so one left from an embedded host is
    // cleared.
    engine->set_KOT_image_helper_field(nullptr);
  }
}

void HK_Graphic_Inspector_Window::stop_observing_window() {
  if (!observes_window) return;
  KOT_Notification_Center::get_KOT_default_center()->KOT_remove_observer(this);
  observes_window = 0;
}

void HK_Graphic_Inspector_Window::give_up_window() {
  // Observing stops before the window is closed below, so that this closing does not run
  // KOTN_window_will_close and close the selectors. It also happens when there is no window to
  // give up.
  stop_observing_window();
  auto *window = dynamic_cast<KOI_Window *>(KOTN_window);
  if (!window) return;
  if (auto *inspector_window = dynamic_cast<KOTN_Inspector_Window *>(window)) inspector_window->set_KOT_owner(nullptr);
  // The content view is taken out before the close because it is used again in the next host.
  window->KOI_update_to_content_view(nullptr);
  window->KOI_close();
  set_KOTN_window(nullptr);
}

// Nil until a first kind has been loaded.
ZQ_Root *HK_Graphic_Inspector_Window::get_KOT_inspector_view() { return owned_content_view; }

// ---------------------------------------------------------------------------
// The editors' controls

uint32_t HK_Graphic_Inspector_Window::KOT_show_object_editor(ZQ_Root *object, ZQ_Root *editor) {
  // The base goes first because it settles main_editor and current_editor, which the lines below
  // read.
  const uint32_t shown = KOT_Inspector_Controller::KOT_show_object_editor(object, editor);
  // The main editor's controls have precedence; the current editor supplies them when there is no
  // main editor.
  ZQ_Root *shown_editor = main_editor ? main_editor : current_editor;
  ZQ_Root *main_popup = inspector_window_send(shown_editor, "get_KOT_main_popup");
  // The main editor shown on its own (an object inspected anew): its
  // pop-up names its own page, the first item, whatever page of its menu
  // was shown before.
  if (current_editor && current_editor == main_editor)
    if (auto *menu = dynamic_cast<HK_Popup_Button_Qualifier *>(main_popup);
        menu && menu->get_HK_item_count() > 0 && menu->get_HK_selected_index() != 0)
      menu->HK_select_item_at_index(0);
  // The order matters: KOT_set_component_popup compares its value with the behaviour on the main
  // pop-up and divides the width between the two, so the main pop-up has to be in place first. An
  // editor that lacks an operation gives nil, and the setter then falls back to its default.
  KOT_set_main_popup(main_popup);
  KOT_set_expert_view(inspector_window_send(shown_editor, "get_KOT_expert_view"));
  KOT_set_component_popup(inspector_window_send(shown_editor, "get_KOT_component_popup"));
  KOT_set_tabloid_selector(inspector_window_send(shown_editor, "get_KOT_tabloid_selector"));
  KOT_update_title_field();
  // Comes last, since it may disable the pop-up that was installed above.
  KOT_reset_page_popup();
  return shown;
}

void HK_Graphic_Inspector_Window::KOT_show_editor_object_sender(ZQ_Root *editor, ZQ_Root *object, ZQ_Root *sender) {
  KOT_Inspector_Controller::KOT_show_editor_object_sender(editor, object, sender);
  // A sub-inspector chosen from the main pop-up (a graph's "Titles &
  // Labels") has tabs of its own or none; the main inspector again shows
  // its own.
  KOT_set_tabloid_selector(inspector_window_send(current_editor, "get_KOT_tabloid_selector"));
}

// Closes selectors opened from the strip. The setters call it before they swap a behaviour, so
// that no open selector is left serving a behaviour that has gone from its control.
void HK_Graphic_Inspector_Window::dismiss_strip_selectors() {
  KOT_View_Master *master = HK_selectors_view_master();
  if (KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr) page->KOT_dismiss_selectors();
}

void HK_Graphic_Inspector_Window::KOT_set_main_popup(ZQ_Root *value) {
  if (!main_pub) return;
  // Nil asks for the default. A value that is no control behaviour gives nil after the cast, and
  // the control then keeps what it has.
  auto *behaviour = value ? dynamic_cast<HK_Control_Qualifier *>(value) : main_popup_default;
  // The behaviour already installed is not installed again, which also leaves an open selector of
  // the strip open.
  if (!behaviour || behaviour == inspector_window_behaviour_of(main_pub)) return;
  dismiss_strip_selectors();
  inspector_window_install(behaviour, main_pub);
}

void HK_Graphic_Inspector_Window::KOT_set_tabloid_selector(ZQ_Root *value) {
  if (!tabloid_selector) return;
  auto *behaviour = value ? dynamic_cast<HK_Control_Qualifier *>(value) : tabloid_selector_default;
  if (!behaviour || behaviour == inspector_window_behaviour_of(tabloid_selector)) return;
  dismiss_strip_selectors();
  inspector_window_install(behaviour, tabloid_selector);
  // The new behaviour may be enabled where the old one was not, and the height of the strip
  // depends on that.
  KOT_layout_tabloid_selector();
}

// The strip has no control for an expert view, so what the editor offers is dropped here.
void HK_Graphic_Inspector_Window::KOT_set_expert_view(ZQ_Root *) {}

// Installs the editor's component behaviour and divides the strip's width: with one, the two
// pop-ups share it in halves; without one, the main pop-up spans it. The checks in between keep
// the two controls from sharing one behaviour.
void HK_Graphic_Inspector_Window::KOT_set_component_popup(ZQ_Root *value) {
  if (!component_main_pub) return;
  HK_Control_Qualifier *main = inspector_window_behaviour_of(main_pub);
  HK_Control_Qualifier *current = inspector_window_behaviour_of(component_main_pub);
  auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(value);
  bool just_made = false;
  // On the first call the behaviour still on the control is the template's, so it is kept as the
  // default and disabled. With a nil value it is also the one chosen below, and the main pop-up is
  // then laid out at full width.
  if (!component_popup_default && current) {
    ZQ_assign_retained(component_popup_default, current);
    inspector_window_disable(component_popup_default, true);
    just_made = true;
  }
  // One behaviour can't serve two controls, so an editor that gives the same one for both gets the
  // default on the component pop-up.
  if (behaviour && behaviour == main) {
    inspector_window_report_fix("KOT_set_component_popup:", this,
                                "Confused main and new component event qualifier. This needs to be fixed and is an error.");
    inspector_window_disable(component_popup_default, true);
    behaviour = component_popup_default;
  }
  // Here both controls already carry the same behaviour. The default is attached straight to the
  // component control, and current is set along with it, so the install below is skipped.
  if (main && main == current && component_popup_default) {
    KOF_Console::get_KOF_shared_console()->KOF_report_algorithm_warning_object_note(
        ZQ_SEL("KOT_set_component_popup:"), this, KOF_note("Main and old component event qualifier will be differentiated."));
    component_popup_default->HK_attach_public_graphic(component_main_pub);
    component_popup_default->set_HK_disabled_look(1);
    component_popup_default->set_HK_qualifier_enabled(1);
    component_popup_default->set_HK_control_enabled(0);
    behaviour = current = component_popup_default;
  }
  if (!behaviour) behaviour = component_popup_default;
  // Three ways lead on from here: a new behaviour is installed and laid out, an editor's behaviour
  // that is already in place returns early, and the default is laid out again so that the main
  // pop-up gets back the full width.
  if (behaviour && behaviour != current) {
    dismiss_strip_selectors();
    inspector_window_install(behaviour, component_main_pub);
  } else if (!just_made && behaviour == current && behaviour != component_popup_default) {
    return;
  }
  const KOT_Rectangle area = HK_selectors_view_rectangle();
  HK_Control_Qualifier *main_now = inspector_window_behaviour_of(main_pub);
  if (!behaviour || behaviour == component_popup_default) {
    HK_place_control_mode_frame_reference(
        main_now, HK_INSPECTOR_PLACE_SPAN,
        {{HK_INSPECTOR_POPUP_MARGIN, 0}, {area.maximum.x - HK_INSPECTOR_POPUP_MARGIN, 0}}, area);
  } else {
    // The y values are 0 because placing keeps the control's own y range. With an area from 0 to
    // 260 and a margin of 10, half is 130: the main pop-up runs from 10 to 120 and the component
    // pop-up from 140 to 250.
    const double half = (area.maximum.x - area.minimum.x) / 2;
    HK_place_control_mode_frame_reference(main_now, HK_INSPECTOR_PLACE_LEFT,
                                          {{HK_INSPECTOR_POPUP_MARGIN, 0}, {half - HK_INSPECTOR_POPUP_MARGIN, 0}}, area);
    HK_place_control_mode_frame_reference(
        behaviour, HK_INSPECTOR_PLACE_RIGHT,
        {{half + HK_INSPECTOR_POPUP_MARGIN, 0}, {area.maximum.x - HK_INSPECTOR_POPUP_MARGIN, 0}}, area);
  }
}

// Moves a control in x alone and then brings everything that depends on its frame up to date:
// source, drawing data, resize reference and display, in that order. Reference is the area that
// later automatic resizing starts from.
void HK_Graphic_Inspector_Window::HK_place_control_mode_frame_reference(ZQ_Root *value, uint32_t mode,
                                                                      KOT_Rectangle frame, KOT_Rectangle reference) {
  auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(value);
  KOT_Graphic_Master *graphic = behaviour ? behaviour->get_HK_control_graphic() : nullptr;
  // A nil value ends here as well as a behaviour without a graphic; both are reported and nothing
  // is moved.
  if (!graphic) {
    inspector_window_report_fix("HK_place_control:mode:frame:reference:", this,
                                "Attempting to resize an unattached event qualifier");
    return;
  }
  // KOT_view_master_resized_from_to passes the keep mode, as it only moves controls whose flags
  // were chosen when they were first placed.
  if (mode != HK_INSPECTOR_PLACE_KEEP_FLAGS && graphic->container_part) {
    // Bytes: x low margin, x size, x high margin, y low margin, y size,
    // y high margin.
    const uint64_t top_only = uint64_t{1} << 24;
    // Counting bytes from 0 at the low end, the shift by 24 sets byte 3, the y low margin, and the
    // shift by 8 sets byte 1, the x size. So a spanning control follows the strip's width, while a
    // control in one half keeps its width until it is placed again.
    const uint64_t top_and_width = top_only | (uint64_t{1} << 8);
    graphic->container_part->set_KOT_auto_resize_flags(
        mode == HK_INSPECTOR_PLACE_LEFT || mode == HK_INSPECTOR_PLACE_RIGHT ? top_only : top_and_width);
  }
  const KOT_Rectangle present =
      graphic->bounds_part ? graphic->bounds_part->get_KOT_reference_rectangle() : KOT_Rectangle{};
  // The frame gives x and the present bounds give y. A frame with x from 10 to 120 on a control
  // that stands at y 4 to 26 gives the corners (10, 4) and (120, 26).
  const KOT_Rectangle placed{{frame.minimum.x, present.minimum.y}, {frame.maximum.x, present.maximum.y}};
  behaviour->HK_set_frame(placed);
  if (graphic->source_part) {
    // The control's bounds follow the faces the behaviour moved; a plain
    // control graphic (nothing moved) follows the frame itself.
    graphic->source_part->HK_update_geometry();
    const KOT_Rectangle now = graphic->bounds_part ? graphic->bounds_part->get_KOT_reference_rectangle() : placed;
    // The source gets the frame directly only if the behaviour's move did not bring the control to
    // the wanted x range; the geometry is then worked out a second time.
    if (now.minimum.x != placed.minimum.x || now.maximum.x != placed.maximum.x) {
      graphic->source_part->HK_set_frame(placed);
      graphic->source_part->HK_update_geometry();
    }
  }
  if (graphic->draw_part) graphic->draw_part->HK_pull_source_data();
  // Taken after the move, so that later automatic resizing works from this placement and not from
  // the previous one.
  if (graphic->container_part) graphic->container_part->KOT_capture_auto_resize_reference(reference);
  behaviour->HK_redisplay_control();
}

// Centres the tab selector, shows or hides it by its enabled state, and makes the strip taller or
// shorter to match, with the tab area giving or taking the difference. It can be called
// repeatedly, since the height changes only when the enabled state did.
void HK_Graphic_Inspector_Window::KOT_layout_tabloid_selector() {
  HK_Control_Qualifier *behaviour = inspector_window_behaviour_of(tabloid_selector);
  const uint8_t enabled = behaviour ? behaviour->get_HK_is_enabled() : 0;
  KOT_Graphic_Master *graphic = inspector_window_master_of(tabloid_selector);
  const KOT_Rectangle area = HK_selectors_view_rectangle();
  if (graphic && graphic->bounds_part) {
    KOT_Rectangle rectangle = graphic->bounds_part->get_KOT_reference_rectangle();
    // The shift is the distance between the two centres. In an area from 0 to 260 a selector from
    // 20 to 120 has its centre at 70, so it moves by 130 - 70 = 60 and ends at 80 to 180.
    const double shift = (area.minimum.x + area.maximum.x) / 2 - (rectangle.minimum.x + rectangle.maximum.x) / 2;
    rectangle.minimum.x += shift, rectangle.maximum.x += shift;
    // A disabled selector stays in its place but is not drawn.
    if (graphic->draw_part) graphic->draw_part->set_KOT_does_draw(enabled);
    if (graphic->container_part) graphic->container_part->set_KOT_auto_resize_reference_bounds(rectangle);
    if (graphic->source_part) graphic->source_part->HK_set_frame(rectangle);
    if (graphic->draw_part) graphic->draw_part->HK_pull_source_data();
  }
  // tabloid_selector_laid_out holds the state the frames were last set for. Without this test each
  // call would add or take the height once more.
  if (enabled != tabloid_selector_laid_out && HKFN_selectors_view && KOTN_tabloid_clip_view) {
    KOT_Rectangle strip = HKFN_selectors_view->get_KOI_frame();
    KOT_Rectangle area_frame = KOTN_tabloid_clip_view->get_KOI_frame();
    const double amount = enabled ? HK_INSPECTOR_TAB_SELECTOR_HEIGHT : -HK_INSPECTOR_TAB_SELECTOR_HEIGHT;
    // The two frames share an edge, and which corner that is depends on the direction of y. Not
    // flipped, with a selector height of 30, a strip at 500 to 560 over an area at 0 to 500
    // becomes 470 to 560 over 0 to 470, so the total height stays the same.
    if (KOTN_tabloid_clip_view->get_KOI_is_flipped()) {
      strip.maximum.y += amount;
      area_frame.minimum.y += amount;
    } else {
      strip.minimum.y -= amount;
      area_frame.maximum.y -= amount;
    }
    HKFN_selectors_view->KOI_update_to_frame(strip);
    KOTN_tabloid_clip_view->KOI_update_to_frame(area_frame);
    tabloid_selector_laid_out = enabled;
  }
  // The page view keeps its origin and takes the size of the strip, which may just have changed.
  if (selectors_page_view && HKFN_selectors_view) {
    const KOT_Rectangle strip = HKFN_selectors_view->get_KOI_bounds();
    KOT_Rectangle page = selectors_page_view->get_KOI_frame();
    page.maximum.x = page.minimum.x + (strip.maximum.x - strip.minimum.x);
    page.maximum.y = page.minimum.y + (strip.maximum.y - strip.minimum.y);
    selectors_page_view->KOI_update_to_frame(page);
  }
  if (graphic) {
    // The selector's frame and drawing flag have changed, so the part lists of the owner's content
    // are rebuilt and then the bounds are computed again. A graphic without such an index skips
    // both calls.
    ZQ_Root *layer_index = inspector_window_send(graphic->get_KOT_owner_graphic(), "get_HK_content_index");
    inspector_window_send(layer_index, "HK_rebuild_part_lists");
    inspector_window_send(layer_index, "HK_recompute_all_bounds");
  }
  if (HKFN_selectors_view) HKFN_selectors_view->set_KOI_does_need_displayed(1);
  if (selectors_page_view) selectors_page_view->set_KOI_does_need_displayed(1);
}

void HK_Graphic_Inspector_Window::KOT_resize_widgets_of_from_to(ZQ_Root *view_master, KOT_Rectangle from,
                                                                KOT_Rectangle to) {
  KOT_view_master_resized_from_to(view_master, from, to);
}

void HK_Graphic_Inspector_Window::KOT_view_master_resized_from_to(ZQ_Root *view_master, KOT_Rectangle from,
                                                                  KOT_Rectangle to) {
  auto *master = dynamic_cast<KOT_View_Master *>(view_master);
  if (!master) return;
  auto *root = dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_root_layer());
  // The graphics of any view master passed in are resized by their flags; the lines below concern
  // the strip alone.
  if (root && root->container_part) root->container_part->KOT_auto_resize_from_container_bounds_to_container_bounds(from, to);
  if (master != HK_selectors_view_master()) return;
  HK_Control_Qualifier *component = inspector_window_behaviour_of(component_main_pub);
  // With the default in place the main pop-up spans the strip, and its resize flags have already
  // fitted it to the new width.
  if (!component || component == component_popup_default) return;
  // Halves can't be kept by flags, so both pop-ups are placed again. With a margin of 10, a strip
  // that grows from 260 to 300 gives a half of 150: the main pop-up from 10 to 140 and the
  // component pop-up from 160 to 290.
  const double half = (to.maximum.x - to.minimum.x) / 2;
  HK_place_control_mode_frame_reference(inspector_window_behaviour_of(main_pub), HK_INSPECTOR_PLACE_KEEP_FLAGS,
                                        {{HK_INSPECTOR_POPUP_MARGIN, 0}, {half - HK_INSPECTOR_POPUP_MARGIN, 0}}, to);
  HK_place_control_mode_frame_reference(component, HK_INSPECTOR_PLACE_KEEP_FLAGS,
                                        {{half + HK_INSPECTOR_POPUP_MARGIN, 0}, {to.maximum.x - HK_INSPECTOR_POPUP_MARGIN, 0}},
                                        to);
}

// Writes the name of the main editor's object into the strip's label. KOT_close_panel forgets the
// main editor, so a later call shows the text for no editor.
void HK_Graphic_Inspector_Window::KOT_update_title_field() {
  KOT_Graphic_Master *label = inspector_window_master_of(widget_name_label);
  if (!label) return;
  ZQ_Ref<KOF_Widestring> text(static_cast<KOF_Widestring *>((new KOF_Widestring)->KOF_init()));
  ZQ_Root *edited = inspector_window_send(main_editor, "get_KOT_edited_object");
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(edited);
  // The edit part writes the title into text. If any link is missing (no main editor, no edited
  // graphic, no such edit part), text stays empty and the fallback below is used.
  if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(graphic ? graphic->get_KOT_edit_part() : nullptr))
    edit->HK_prototypes_menu_title(text.get());
  const bool empty = text->length == 0;
  if (empty) text->KOF_set_from_utf8("No Editor");
  // The name stays in the label's box (a label fits itself to a new text
  // at its origin).
  if (auto *source = dynamic_cast<HK_Label_Source *>(label->source_part)) {
    // The box is read before the new text is set, because setting the text changes the bounds.
    const KOT_Rectangle box = label->bounds_part ? label->bounds_part->bounds.reference : KOT_Rectangle{};
    source->HK_set_text(text.get());
    source->HK_update_text_bounds(empty ? 3 : 0);
    // A box without width or height is not put back, since it would squeeze the label to nothing.
    if (box.maximum.x > box.minimum.x && box.maximum.y > box.minimum.y) source->HK_set_frame(box);
    source->HK_update_geometry();
  }
  // The drawing takes its data from the source, so it is brought up to date after the last change
  // to the text and its frame.
  if (label->draw_part) label->draw_part->HK_pull_source_data();
  if (auto *behaviour = inspector_window_behaviour_of(widget_name_label)) behaviour->HK_redisplay_control();
}

void HK_Graphic_Inspector_Window::KOT_reset_page_popup() {
  ZQ_Root *pages = inspector_window_send(main_editor, "get_KOT_page_list");
  auto *popup = dynamic_cast<HK_Popup_Button_Qualifier *>(inspector_window_send(main_editor, "get_KOT_main_popup"));
  if (!popup) return;
  // A list that is missing, empty or doesn't answer the count is treated as having no pages.
  const bool has_pages = pages && inspector_window_number(pages, "get_KOF_count") > 0;
  if (has_pages) {
    // An editor with pages starts on its first item with the pop-up disabled;
    // KOT_select_popup_item enables it again. Without pages it is simply enabled.
    popup->HK_select_item_at_index(0);
    popup->set_HK_control_enabled(0);
  } else {
    popup->set_HK_control_enabled(1);
  }
}

uint8_t HK_Graphic_Inspector_Window::KOT_select_popup_item(ZQ_Root *item) {
  HK_Control_Qualifier *behaviour = inspector_window_behaviour_of(main_pub);
  // Lifts the disabling done by KOT_reset_page_popup, and does so before the item is looked up, so
  // the pop-up is enabled even when the answer is 0.
  if (behaviour) behaviour->set_HK_control_enabled(1);
  // The pop-up's own control passed as the item means no particular choice: it answers 1 and the
  // selection stays.
  if (item && item == main_pub) return 1;
  auto *control_item = dynamic_cast<HK_Control_Item *>(item);
  auto *popup = dynamic_cast<HK_Popup_Button_Qualifier *>(behaviour);
  if (!control_item || !popup) return 0;
  const uint32_t found = popup->HK_index_of_item(control_item);
  if (found == HK_NO_INDEX) return 0;
  // An item that is already selected is not selected again, yet the answer is still 1.
  if (popup->get_HK_selected_index() != found) popup->HK_select_item_at_index(found);
  return 1;
}

// Copies the items of the main editor's pop-up into the application's inspector menu, which it
// gets by name from the application delegate. Nothing happens when the delegate offers no such
// item.
void HK_Graphic_Inspector_Window::KOT_update_inspector_menu() {
  auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility);
  ZQ_Root *delegate = facility ? facility->get_KOT_application_delegate() : nullptr;
  auto *item = dynamic_cast<KOI_Menu_Item *>(inspector_window_send(delegate, "get_KOT_inspector_menu_item"));
  // The submenu is held as the target of its menu item, so a target of another kind means there is
  // no menu to fill.
  auto *menu = item ? dynamic_cast<KOI_Menu *>(item->get_KOI_target()) : nullptr;
  if (!menu) return;
  auto *popup = dynamic_cast<HK_Popup_Button_Qualifier *>(inspector_window_send(main_editor, "get_KOT_main_popup"));
  // The pop-up's delegate is told that the panel begins, just as when the pop-up is opened, so
  // that it can bring the items up to date before they are counted.
  if (popup) inspector_window_send_with(popup->get_HK_delegate(), "HK_control_did_begin_panel:", popup);
  // Emptied even when there is no pop-up, so that no items of an earlier editor remain.
  menu->KOI_empty();
  const uint32_t count = popup ? popup->get_HK_item_count() : 0;
  for (uint32_t i = 0; i < count; ++i) {
    HK_Control_Item *source = popup->HK_item_at_index(i);
    ZQ_Ref<KOF_Widestring> key(static_cast<KOF_Widestring *>((new KOF_Widestring)->KOF_init()));
    // The first items get the digits from 1 as their keys: item 0 gets "1", item 1 gets "2". From
    // index HK_INSPECTOR_MENU_KEYS on the key stays empty.
    if (i < HK_INSPECTOR_MENU_KEYS) key->KOF_set_from_utf8(std::to_string(i + 1).c_str());
    ZQ_Ref<KOF_Widestring> title(static_cast<KOF_Widestring *>((new KOF_Widestring)->KOF_init()));
    if (source && source->get_HK_title()) title->KOF_widestring_copy_from(source->get_HK_title());
    KOI_Menu_Item *added = menu->KOI_append_item_with_title_widestring_action_key_equivalent(
        title.get(), ZQ_SEL("KOT_inspector_menu_action:"), key.get());
    if (!added) continue;
    added->set_KOI_is_enabled(source ? source->get_HK_is_enabled() : 1);
    // The tag carries the item's index back to KOT_inspector_menu_action, which passes it on as
    // the tab to select, so the order of the two menus has to stay the same.
    added->set_KOI_tag(i);
    added->set_KOI_target(this);
  }
}

void HK_Graphic_Inspector_Window::KOT_select_tab_at_index(uint32_t index) {
  // Sent by name to the main editor, or to the current one when there is no main editor; with
  // neither, nothing happens.
  inspector_window_send_number(main_editor ? main_editor : current_editor, "KOT_select_tab_at_index:", index);
}

void HK_Graphic_Inspector_Window::KOT_inspector_menu_action(ZQ_Root *item) {
  // Brings the inspector into view before it changes the tab: a popover is attached to the widget
  // of the edited object, and an own window is ordered to the front. For an embedded inspector
  // this step does nothing. The theme is sent out first, so the panel appears with it.
  if (inspector_kind == KOT_INSPECTOR_POPOVER) {
    ZQ_Root *edited = inspector_window_send(current_editor, "get_KOT_edited_object");
    if (ZQ_Root *widget = inspector_window_send(edited, "get_KOT_widget")) {
      KOT_broadcast_interface_theme();
      KOT_show_attached_to_widget(widget);
    }
  } else if (inspector_kind == KOT_INSPECTOR_SHARED_WINDOW) {
    KOT_broadcast_interface_theme();
    if (auto *window = dynamic_cast<KOI_Window *>(KOTN_window)) window->KOI_order_front();
  }
  auto *menu_item = dynamic_cast<KOI_Menu_Item *>(item);
  // Without a main editor the choice ends with the panel being shown.
  if (!menu_item || !main_editor) return;
  inspector_window_send_number(main_editor, "KOT_select_tab_at_index:", menu_item->get_KOI_tag());
}

// This setter and the three after it only record the view; the layout is done by
// KOT_layout_tabloid_selector.
void HK_Graphic_Inspector_Window::KOT_place_main_selector(KOI_View *view) { main_selector_view = view; }
void HK_Graphic_Inspector_Window::KOT_place_expert_selector(KOI_View *view) { expert_selector_view = view; }
void HK_Graphic_Inspector_Window::KOT_place_tab_selector(KOI_View *view) { tab_selector_view = view; }
void HK_Graphic_Inspector_Window::KOT_place_page_selector(KOI_View *view) { page_selector_view = view; }
void HK_Graphic_Inspector_Window::KOT_adjust_selector_strip() { KOT_layout_tabloid_selector(); }

void HK_Graphic_Inspector_Window::KOT_refresh_for_selection() {
  KOT_Inspector_Controller::KOT_refresh_for_selection();
  const struct {
    ZQ_Root *control;
    HK_Control_Qualifier *fallback;
    bool only_with_default;
  } controls[] = {{main_pub, main_popup_default, false},
                  {component_main_pub, component_popup_default, true},
                  {tabloid_selector, tabloid_selector_default, false}};
  for (const auto &entry : controls) {
    // Until the component pop-up has a default, the behaviour on it is the template's own. Without
    // this test it would be taken for an editor's and detached.
    if (entry.only_with_default && !entry.fallback) continue;
    HK_Control_Qualifier *behaviour = inspector_window_behaviour_of(entry.control);
    // Editor behaviours let go of the strip's graphics, while the defaults stay attached.
    if (behaviour && behaviour != entry.fallback) behaviour->HK_attach_public_graphic(nullptr);
  }
}

// ---------------------------------------------------------------------------
// Showing

void HK_Graphic_Inspector_Window::set_HK_is_showing(uint8_t flag) {
  // The flag is the one the status bar reads back to know whether the
  // pane's inspector is shown (get_KOT_does_follow_selection), so that a
  // pane hidden while parked comes back shown.
  if (flag == follows_selection) return;
  // A repeated flag has already returned above, so the controls are updated only on a real change
  // from hidden to shown.
  follows_selection = flag;
  // Any value other than 1 hides the view.
  if (flag != 1) {
    if (owned_content_view) owned_content_view->set_KOI_is_hidden(1);
    return;
  }
  // The view is made visible before the controls are updated.
  if (owned_content_view) owned_content_view->set_KOI_is_hidden(0);
  KOT_update_controls();
}

// What showing means depends on the host: a popover is attached again to the edited object's
// widget, and an own window comes to the front. An embedded inspector does nothing, as its
// document window shows it.
void HK_Graphic_Inspector_Window::KOT_show_inspector() {
  if (inspector_kind == KOT_INSPECTOR_POPOVER) {
    ZQ_Root *edited = inspector_window_send(current_editor, "get_KOT_edited_object");
    if (ZQ_Root *widget = inspector_window_send(edited, "get_KOT_widget")) {
      KOT_broadcast_interface_theme();
      KOT_show_attached_to_widget(widget);
    }
    // Without an edited widget there is nothing to attach to, and the popover is not opened.
    return;
  }
  if (inspector_kind != KOT_INSPECTOR_SHARED_WINDOW) return;
  KOT_broadcast_interface_theme();
  if (auto *window = dynamic_cast<KOI_Window *>(KOTN_window)) window->KOI_order_front();
}

void HK_Graphic_Inspector_Window::KOT_show_inspector_key() {
  // Only the own window can become key here; the other kinds are shown in the ordinary way.
  if (inspector_kind != KOT_INSPECTOR_SHARED_WINDOW) {
    KOT_show_inspector();
    return;
  }
  KOT_broadcast_interface_theme();
  if (auto *window = dynamic_cast<KOI_Window *>(KOTN_window)) window->KOI_make_key_and_order_front();
}

void HK_Graphic_Inspector_Window::KOT_remember_visibility(uint8_t shown) {
  KOT_Inspector_Controller::KOT_remember_visibility(shown);
  // The rest concerns an embedded inspector that is being shown. The strip's page gets the
  // document's selector manager again and the current editor shows its page or tab once more.
  if (shown != 1 || inspector_kind != KOT_INSPECTOR_EMBEDDED) return;
  KOT_View_Master *master = HK_selectors_view_master();
  if (KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr)
    page->set_KOT_selector_manager(inspector_window_manager(attachment_list));
  if (!current_editor) return;
  ZQ_Root *edit_part = inspector_window_send(inspector_window_send(current_editor, "get_KOT_edited_object"), "get_KOT_edit_part");
  // The edited object decides between pages and tabs. An edit part that doesn't answer gives 0,
  // which means tabs.
  const bool pages = inspector_window_number(edit_part, "get_KOT_uses_page_popup") == 1;
  inspector_window_send(current_editor, pages ? "KOT_show_selected_page" : "KOT_show_selected_tab");
}

void HK_Graphic_Inspector_Window::KOT_broadcast_interface_theme() {
  KOT_Inspector_Controller::KOT_broadcast_interface_theme();
  KOT_View_Master *master = HK_selectors_view_master();
  // The strip is a page of its own, so its theme has to be updated besides what the base does for
  // the editors.
  if (KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr) page->KOT_update_interface_theme();
}

uint8_t HK_Graphic_Inspector_Window::present_attached(ZQ_Root *behaviour, ZQ_Root *graphic, ZQ_Root *view) {
  // The session is recorded before the popover opens and stays recorded if the opening fails;
  // KOT_close_panel clears it.
  panel_session = behaviour;
  if (!editor_view_placement && owned_content_view)
    editor_view_placement = (new KOT_Popover_Controller)->KOT_init_with_content_view(owned_content_view);
  if (!editor_view_placement) return 0;
  // The editor is brought to its page or tab before the popover is presented, so the popover opens
  // with its content in place.
  if (current_editor) {
    ZQ_Root *edit_part = inspector_window_send(inspector_window_send(current_editor, "get_KOT_edited_object"), "get_KOT_edit_part");
    const bool pages = inspector_window_number(edit_part, "get_KOT_uses_page_popup") == 1;
    inspector_window_send(current_editor, pages ? "KOT_show_selected_page" : "KOT_show_selected_tab");
  }
  if (editor_view_placement->KOT_present_at_in_view_mode(graphic, view, 1) != 1) return 0;
  // The page the inspector stands on takes it as its input selector, the
  // page's widget as the panel's subject.
  auto *widget = dynamic_cast<KOT_View_Master *>(graphic);
  // Graphic is either the widget itself, as KOT_show_attached_to_widget passes it, or the graphic
  // of a control; in that case the widget is found through the owner graphic.
  if (!widget)
    if (auto *master = dynamic_cast<KOT_Graphic_Master *>(graphic))
      if (KOT_Graphic_Master *owner = master->get_KOT_owner_graphic())
        widget = dynamic_cast<KOT_View_Master *>(owner->get_KOT_widget());
  if (KOT_Page_Layer *page = widget ? widget->get_KOT_page_layer() : nullptr) {
    // The subject is what KOT_close_panel later uses to find this page and take the input selector
    // off it, so the two are set together. Without a page neither changes.
    subject = widget;
    page->set_KOT_input_selector(this);
  }
  return 1;
}

uint8_t HK_Graphic_Inspector_Window::KOT_present_for_session_at_in_view(ZQ_Root *behaviour, ZQ_Root *graphic,
                                                                       ZQ_Root *view) {
  return present_attached(behaviour, graphic, view);
}

uint8_t HK_Graphic_Inspector_Window::KOT_show_attached_to_widget(ZQ_Root *widget) {
  if (!widget) {
    inspector_window_report_fix("KOT_show_attached_to_widget:", this,
                                "Reporting an exception on a widget which is not defined.\n");
    return 0;
  }
  ZQ_Root *page = inspector_window_send(widget, "get_KOT_page_layer");
  // The page's selector manager records the inspector as attached there.
  if (auto *page_layer = dynamic_cast<KOT_Page_Layer *>(page))
    if (KOT_Selector_Manager *manager = page_layer->KOT_selector_manager_if_any()) manager->KOT_add_attached_selector(this);
  // A widget has no control behaviour behind it, so the session is nil and
  // HK_panel_session_did_end will ignore whatever ends.
  return present_attached(nullptr, widget, inspector_window_send(page, "get_KOT_host_view"));
}

uint8_t HK_Graphic_Inspector_Window::KOT_show_attached_to_control(ZQ_Root *control) {
  if (!control) {
    inspector_window_report_fix("KOT_show_attached_to_control:", this,
                                "Reporting an exception on a control which is not defined.\n");
    return 0;
  }
  HK_Control_Qualifier *behaviour = inspector_window_behaviour_of(control);
  // The graphic comes from the behaviour when there is one, otherwise from the control itself.
  // Unlike the widget case, the inspector is not recorded with the page's selector manager here.
  KOT_Graphic_Master *graphic = behaviour ? behaviour->get_HK_control_graphic() : inspector_window_master_of(control);
  ZQ_Root *page = graphic ? inspector_window_send(graphic->get_KOT_owner_graphic(), "get_KOT_page_layer") : nullptr;
  return present_attached(behaviour, graphic, inspector_window_send(page, "get_KOT_host_view"));
}

void HK_Graphic_Inspector_Window::KOT_end_editing() {
  if (!is_shown) return;
  // Editing ends from the outside in: the popover, then the text input of the strip, then the
  // current editor. Each step is skipped when its receiver is nil.
  inspector_window_send(editor_view_placement, "KOT_finish_panel");
  KOT_View_Master *master = HK_selectors_view_master();
  if (KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr) page->KOT_end_input_editing();
  inspector_window_send(current_editor, "KOT_end_editing");
}

// Ends only the strip's own input and answers 1 while the inspector is shown; KOT_end_editing is
// the one that reaches the editor.
uint8_t HK_Graphic_Inspector_Window::KOT_finish_panel() {
  if (!is_shown) return 0;
  KOT_View_Master *master = HK_selectors_view_master();
  if (KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr) page->KOT_end_input_editing();
  return 1;
}

uint8_t HK_Graphic_Inspector_Window::KOT_is_panel_visible() {
  // A popover controller decides by itself, so the window is not looked at while one exists.
  // Having neither a controller nor a window gives 0.
  if (editor_view_placement) return editor_view_placement->get_KOT_popover() ? KOT_is_presented() : 0;
  auto *window = dynamic_cast<KOI_Window *>(KOTN_window);
  return window ? window->get_KOI_is_visible() : 0;
}

void HK_Graphic_Inspector_Window::KOT_close_panel() {
  // The control that opened the panel is told to end its session while the inspector still knows
  // it. Further down, the page's input selector is cleared only if it is still this inspector, so
  // one that has taken over in the meantime stays.
  if (auto *session = dynamic_cast<HK_Control_Qualifier *>(panel_session)) session->HK_end_panel_session();
  panel_session = nullptr;
  // The page it stood on no longer routes its input here.
  if (auto *widget = dynamic_cast<KOT_View_Master *>(subject))
    if (KOT_Page_Layer *page = widget->get_KOT_page_layer(); page && page->get_KOT_input_selector() == this)
      page->set_KOT_input_selector(nullptr);
  dismiss_strip_selectors();
  if (editor_view_placement) editor_view_placement->KOT_close_panel();
  inspector_window_send(current_editor, "KOT_close_selectors");
  selector_manager = nullptr;
  // With the main editor gone, a choice in the inspector menu no longer selects a tab; the current
  // editor is kept.
  main_editor = nullptr;
}

// Milder than KOT_close_panel: the selectors of the strip are hidden, not dismissed, and the
// session, the subject and the main editor are kept.
void HK_Graphic_Inspector_Window::KOT_hide_panel() {
  KOT_View_Master *master = HK_selectors_view_master();
  if (KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr) page->KOT_hide_selectors();
  if (editor_view_placement) editor_view_placement->KOT_close_panel();
}

void HK_Graphic_Inspector_Window::HK_panel_session_did_end(ZQ_Root *behaviour) {
  // Nil is refused separately, since it would otherwise match a panel that was opened without a
  // session. The end of some other control's session is ignored.
  if (!behaviour || behaviour != panel_session) return;
  if (selector_manager) selector_manager->KOT_dismiss_selector(this);
}

// Finds a text field of the strip by name and acts on it on the main thread. The answer tells that
// the field was found, not what the action did; nil means that the name is unknown or the
// component is no text field.
ZQ_Root *HK_Graphic_Inspector_Window::KOT_apply_text_to_field_named_action(KOF_Widestring *text, KOF_String *name,
                                                                          uint32_t action) {
  ZQ_Root *component = outlet_binder && name ? outlet_binder->KOI_final_component_named(name) : nullptr;
  if (!component) return nullptr;
  ZQ_Class *cls = component->get_KOF_class();
  // The classes are compared exactly, so a subclass of either field is refused. This comparison is
  // also what allows the static cast below.
  if (cls != KOI_Text_Field::KOI_exposed_class() && cls != KOI_Secure_Text_Field::KOI_exposed_class()) return nullptr;
  auto *field = static_cast<KOI_Text_Field *>(component);
  // The work captures plain pointers, so the caller has to keep text alive until the work has run.
  std::function<void()> work;
  switch (action) {
    case 1: work = [field, text] { field->KOI_update_to_widestring_value(text); }; break;
    case 2:
      work = [field] {
        if (auto *window = dynamic_cast<KOI_Window *>(field->get_KOI_window())) window->KOI_update_to_first_responder(field);
      };
      break;
    case 3: work = [field, text] { field->KOI_perform_default_action_with_widestring(text); }; break;
    // An unknown action number changes nothing and gives the field, so it serves as a plain
    // lookup.
    default: return field;
  }
  ZQP_perform_on_main_thread_and_wait(work, 10.0, "KOT_apply_text:to_field_named:action:");
  return field;
}

// This and the three methods below hand named graphics to the binder, which matches them with the
// registered outlets. Before load_strip has made the binder, the connections are dropped.
void HK_Graphic_Inspector_Window::KOI_connect_control_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context) {
  if (outlet_binder) outlet_binder->KOI_connect_control_named_context(graphic, name, context);
}
void HK_Graphic_Inspector_Window::KOI_connect_widget_named_tag(ZQ_Root *graphic, KOF_String *name, uint32_t tag) {
  if (outlet_binder) outlet_binder->KOI_connect_widget_named_tag(graphic, name, tag);
}
void HK_Graphic_Inspector_Window::KOI_connect_control_widget_named_tag(ZQ_Root *graphic, KOF_String *name, uint32_t tag) {
  if (outlet_binder) outlet_binder->KOI_connect_control_widget_named_tag(graphic, name, tag);
}
void HK_Graphic_Inspector_Window::KOI_connect_view_named_context(ZQ_Root *graphic, KOF_String *name, uint32_t context) {
  if (outlet_binder) outlet_binder->KOI_connect_view_named_context(graphic, name, context);
}

// ---------------------------------------------------------------------------
// Window notifications

namespace {
bool inspector_window_manager_is_window(ZQ_Root *list) {
  // A nil list gives false, so the handlers below do nothing once the inspector has let go of its
  // manager.
  auto *manager = dynamic_cast<KOT_Selector_Manager *>(list);
  return manager && manager->get_KOT_presentation_kind() == KOT_PRESENTATION_OWN_WINDOW;
}
}  // namespace

void HK_Graphic_Inspector_Window::KOT_window_did_activate(ZQ_Root *) {
  // Runs when the window becomes key or main, comes back from the Dock or is moved: editing ends
  // in the selectors, but they are not closed.
  if (inspector_window_manager_is_window(attachment_list)) inspector_window_manager(attachment_list)->KOT_end_editing_all_selectors();
}
void HK_Graphic_Inspector_Window::KOTN_window_did_move(ZQ_Root *notification) { KOT_window_did_activate(notification); }
void HK_Graphic_Inspector_Window::KOTN_window_did_miniaturize(ZQ_Root *) {
  // A window put in the Dock hides its selectors, while closing it closes them for good.
  if (inspector_window_manager_is_window(attachment_list)) inspector_window_manager(attachment_list)->KOT_hide_visible_selectors();
}
void HK_Graphic_Inspector_Window::KOTN_window_will_close(ZQ_Root *) {
  if (inspector_window_manager_is_window(attachment_list)) inspector_window_manager(attachment_list)->KOT_close_selectors();
}

extern "C" void HK_graphic_inspector_window_class_setup(int32_t phase) {
  // Registration is done in phase 1 and other phases change nothing. From then on the interface
  // class has this class as its implementation.
  if (phase != 1) return;
  KOT_Inspector_Controller_Interface::set_KOT_implementation_class(HK_Graphic_Inspector_Window::KOF_class_record());
}
