#include "engine/controls/hk_trap_qualifier.h"
#include "engine/controls/hk_public_graphic_interface.h"
#include "engine/parts/hk_event_qualifier_interface.h"
#include "engine/parts/hk_page_display_interface.h"

#include "engine/canvas/hk_layer_edit.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_arranger.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/public/zqpublic_state.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "engine/tables/listings/hk_data_listing.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"

ZQ_DEFINE_CLASS(HK_Owned_Qualifier, HK_Event_Qualifier_Interface, {}, {})
ZQ_DEFINE_CLASS(HK_Trap_Qualifier, HK_Owned_Qualifier, {}, {})
ZQ_DEFINE_CLASS(HK_Graphic_Trap_Qualifier, HK_Owned_Qualifier, {}, {})

namespace {

void trap_graph_pair_report(const char *selector, const ZQ_Root *object) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(selector), object, KOF_note("Trap qualifier method called, please report to the maintainers.\n"));
}

HK_Public_Graphic_Interface *trap_public(ZQ_Root *object) {
  return dynamic_cast<HK_Public_Graphic_Interface *>(object);
}

// The engine graphic a public object stands for.
KOT_Graphic_Master *trap_master_of(ZQ_Root *object) {
  if (HK_Public_Graphic_Interface *graphic = trap_public(object)) return graphic->get_KOT_graphic_master();
  auto *state = dynamic_cast<ZQPUBLIC_State *>(object);
  return state ? dynamic_cast<KOT_Graphic_Master *>(state->get_KOT_graphic_master()) : nullptr;
}

}  // namespace

uint32_t HK_index_of_pointer(const void *pointer, const void *const *array, uint32_t count) {
  for (uint32_t i = 0; array && i < count; ++i)
    if (array[i] == pointer) return i;
  return count;
}

// ---- The shared base ----

HK_Owned_Qualifier *HK_Owned_Qualifier::HK_init_with_public_graphic(ZQ_Root *public_object) {
  // The root's own init: subclasses' plain inits come back here.
  if (!ZQ_Root::KOF_init()) return nullptr;
  public_graphic = public_object;
  control_graphic = trap_master_of(public_object);
  owner_graphic = control_graphic ? control_graphic->owner_graphic : nullptr;
  enabled = 1;
  form_role = 0;
  return this;
}

HK_Layer_Edit *HK_Owned_Qualifier::owner_edit() const {
  return owner_graphic ? dynamic_cast<HK_Layer_Edit *>(owner_graphic->edit_part) : nullptr;
}

KOT_Page_Layer *HK_Owned_Qualifier::owner_page() const {
  auto *view = owner_graphic ? dynamic_cast<KOT_View_Master *>(owner_graphic->widget) : nullptr;
  return view ? view->get_KOT_page_layer() : nullptr;
}

KOT_Controls_Holder *HK_Owned_Qualifier::owner_document() const {
  KOT_Page_Layer *page = owner_page();
  return page ? dynamic_cast<KOT_Controls_Holder *>(page->get_KOT_document()) : nullptr;
}

ZQ_Root *HK_Owned_Qualifier::owner_cursor_set() const {
  KOT_Controls_Holder *document = owner_document();
  return document ? document->get_KOT_cursor_set() : nullptr;
}

ZQ_Root *HK_Owned_Qualifier::owner_public_object() const {
  return owner_graphic && owner_graphic->script_part ? owner_graphic->script_part->get_KOT_public_object() : nullptr;
}

void HK_Owned_Qualifier::dismiss_hit_selector() const {
  KOT_Page_Layer *page = owner_page();
  KOT_Selector_Panel *panel = page ? page->get_KOT_hit_selector() : nullptr;
  if (!panel) return;
  if (KOT_Selector_Manager *manager = panel->get_KOT_selector_manager()) manager->KOT_dismiss_selector(panel);
  page->set_KOT_hit_selector(nullptr);
}

KOT_Graphic_Master *HK_Owned_Qualifier::refresh_hit(KOT_Event_Record *event, bool skip_for_graph) {
  HK_Public_Graphic_Interface *object = trap_public(public_graphic);
  if (object) object->resetHitParameters();
  HK_Layer_Edit *edit = owner_edit();
  const bool in_graph = control_graphic && control_graphic->owning_graph;
  if (edit && event && !(skip_for_graph && in_graph)) edit->HK_hit_test_event(event);
  KOT_Graphic_Master *hit = edit ? edit->get_HK_hit_graphic() : nullptr;
  if (object) object->retrieveHitParameters();
  return hit;
}

void HK_Owned_Qualifier::mark_handled(KOT_Event_Record *event) {
  if (event) event->is_handled = HK_EVENT_HANDLED;
}

KOT_Selector_Panel *HK_Owned_Qualifier::HK_selector_of_class_kind(ZQ_Class *panel_class, uint32_t kind) {
  KOT_Page_Layer *page = owner_page();
  KOT_Selector_Manager *manager = page ? page->get_KOT_selector_manager_if_any() : nullptr;
  return manager && panel_class ? manager->KOT_selector_of_class_variant(panel_class, kind) : nullptr;
}

KOT_Selector_Panel *HK_Owned_Qualifier::HK_alert_selector_with_kind(uint32_t kind) {
  return HK_selector_of_class_kind(KOT_Alert_Selector::KOF_class_record(), kind);
}

void HK_Owned_Qualifier::HK_install_in_edit_part() {
  if (HK_Layer_Edit *edit = owner_edit()) edit->set_HK_event_qualifier(this);
}

void HK_Owned_Qualifier::HK_release_to_owner(KOT_Event_Record *event) {
  HK_Layer_Edit *edit = owner_edit();
  if (!edit) return;
  edit->set_HK_event_qualifier(owner_public_object());
  edit->HK_update_pointer_message(event);
}

void HK_Owned_Qualifier::HK_hide_readout() {
  HK_Layer_Edit *edit = owner_edit();
  if (!edit) return;
  if (KOT_Cursor_Selector *panel = edit->get_HK_message_selector())
    panel->KOT_show_cursor_readout_graphic(nullptr, owner_graphic);
  edit->set_HK_message_selector(nullptr);
}

void HK_Owned_Qualifier::HK_redisplay_control() {
  if (!control_graphic) return;
  if (control_graphic->source_part) control_graphic->source_part->HK_update_geometry();
  if (control_graphic->draw_part) control_graphic->draw_part->HK_pull_source_data();
  HK_page_display_graphic_frame(owner_page(), control_graphic);
}

void HK_Owned_Qualifier::HK_mouse_down(KOT_Event_Record *) {}
void HK_Owned_Qualifier::HK_mouse_moved(KOT_Event_Record *) {}
void HK_Owned_Qualifier::HK_mouse_dragged(KOT_Event_Record *) {}
void HK_Owned_Qualifier::HK_mouse_entered(KOT_Event_Record *) {}
void HK_Owned_Qualifier::HK_mouse_up(KOT_Event_Record *) {}
void HK_Owned_Qualifier::HK_cursor_update(KOT_Event_Record *) {}
void HK_Owned_Qualifier::HK_key_down(KOT_Event_Record *) {}
void HK_Owned_Qualifier::HK_key_up(KOT_Event_Record *) {}

void HK_Owned_Qualifier::HK_mouse_exited(KOT_Event_Record *event) {
  // Taken before the release, which changes the slot.
  auto *owner_object = dynamic_cast<HK_Event_Qualifier_Protocol *>(owner_public_object());
  HK_Layer_Edit *edit = owner_edit();
  HK_release_to_owner(nullptr);
  if (owner_object) owner_object->HK_handle_event_edit_event(HK_QUALIFIER_MOUSE_EXITED, edit, event);
}

void HK_Owned_Qualifier::HK_did_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {}

uint8_t HK_Owned_Qualifier::HK_handle_graph_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {
  trap_graph_pair_report("HK_handle_graph_event:edit:event:", this);
  return 1;
}

void HK_Owned_Qualifier::HK_did_handle_graph_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {
  trap_graph_pair_report("HK_did_handle_graph_event:edit:event:", this);
}

void HK_Owned_Qualifier::HK_did_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t) {}

uint8_t HK_Owned_Qualifier::KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle, KOT_Rectangle) {
  HK_hide_readout();
  return 0;
}

// ---- The trap qualifier of listings ----

HK_Trap_Qualifier *HK_Trap_Qualifier::HK_init_with_public_graphic(ZQ_Root *public_object) {
  if (!HK_Owned_Qualifier::HK_init_with_public_graphic(public_object)) return nullptr;
  event_kind = command_number = 0;
  dragged = 0;
  redisplay_mode = 2;
  cursor_set = owner_cursor_set();
  return this;
}

uint8_t HK_Trap_Qualifier::HK_handle_event_edit_event(uint32_t kind, ZQ_Root *, ZQ_Root *event_object) {
  if (!enabled) return 1;
  auto *event = dynamic_cast<KOT_Event_Record *>(event_object);
  event_kind = kind;
  command_number = 0;
  switch (kind) {
    case HK_QUALIFIER_MOUSE_DOWN: mark_handled(event); HK_mouse_down(event); break;
    case HK_QUALIFIER_MOUSE_MOVED:
      if (event) {
        mark_handled(event);
        HK_mouse_moved(event);
      } else {
        HK_hide_readout();
        HK_release_to_owner(nullptr);
      }
      break;
    case HK_QUALIFIER_MOUSE_DRAGGED: mark_handled(event); HK_mouse_dragged(event); break;
    case HK_QUALIFIER_MOUSE_EXITED: mark_handled(event); HK_mouse_exited(event); break;
    case HK_QUALIFIER_MOUSE_UP: mark_handled(event); HK_mouse_up(event); break;
    case HK_QUALIFIER_CURSOR_UPDATE: HK_cursor_update(event); mark_handled(event); break;
    case HK_QUALIFIER_VIEW_ACTIVATED: cursor_set = owner_cursor_set(); break;
    case HK_QUALIFIER_VIEW_DEACTIVATED: cursor_set = nullptr; break;
    case HK_QUALIFIER_KEY_DOWN: HK_key_down(event); break;
    case HK_QUALIFIER_KEY_UP: HK_key_up(event); break;
    default: break;
  }
  return 0;
}

uint8_t HK_Trap_Qualifier::HK_validate_command_edit_number(uint32_t group, ZQ_Root *, uint32_t number) {
  event_kind = group;
  command_number = number;
  return 0;
}

uint8_t HK_Trap_Qualifier::HK_should_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t number) {
  if (number == HK_PAGE_COMMAND_POINTER_RELEASED) HK_release_to_owner(nullptr);
  return 0;
}

void HK_Trap_Qualifier::HK_install_in_edit_part() {
  if (!enabled) return;
  HK_Owned_Qualifier::HK_install_in_edit_part();
  cursor_set = owner_cursor_set();
}

void HK_Trap_Qualifier::HK_release_to_owner(KOT_Event_Record *event) {
  HK_Owned_Qualifier::HK_release_to_owner(event);
  cursor_set = nullptr;
}

void HK_Trap_Qualifier::HK_redisplay_control() {
  if (redisplay_mode == 1 || redisplay_mode == 2) HK_Owned_Qualifier::HK_redisplay_control();
}

void HK_Trap_Qualifier::HK_mouse_down(KOT_Event_Record *event) {
  refresh_hit(event, true);
  dismiss_hit_selector();
}

void HK_Trap_Qualifier::HK_mouse_dragged(KOT_Event_Record *) { dragged = 1; }

void HK_Trap_Qualifier::HK_mouse_up(KOT_Event_Record *event) {
  refresh_hit(event, true);
  if (dragged) {
    dragged = 0;
    return;
  }
  KOT_Arranger *arranger = control_graphic && control_graphic->source_part
                               ? control_graphic->source_part->get_KOT_arranger()
                               : nullptr;
  if (auto *listing = dynamic_cast<HK_Data_Listing *>(arranger)) listing->HK_listing_click(event);
}

void HK_Trap_Qualifier::show_selection_cursor() const {
  if (auto *cursors = dynamic_cast<KOT_Cursor_Set *>(cursor_set))
    cursors->KOT_set_cursor_or_selection_cursor(cursors->get_KOT_selection_cursor());
}

void HK_Trap_Qualifier::HK_mouse_moved(KOT_Event_Record *event) {
  KOT_Graphic_Master *hit = refresh_hit(event, true);
  if (hit != control_graphic) {
    dismiss_hit_selector();
    HK_release_to_owner(event);
  } else {
    auto *panel = dynamic_cast<KOT_Information_Selector *>(
        HK_selector_of_class_kind(KOT_Information_Selector::KOF_class_record(), 1));
    KOT_Arranger *arranger = control_graphic->source_part ? control_graphic->source_part->get_KOT_arranger() : nullptr;
    auto *listing = dynamic_cast<HK_Data_Listing *>(arranger);
    if (panel && panel->get_KOT_dismiss_kind() != 0) {
      KOF_Widestring *title = panel->get_KOT_title_string();
      KOF_Widestring *message = panel->get_KOT_message_string();
      if (title) title->length = 0;
      if (message) message->length = 0;
      if (listing && title) listing->HK_listing_title_into(title);
      if (listing && message) listing->HK_listing_description_into(message);
      if (KOT_Page_Layer *page = owner_page()) page->set_KOT_hit_selector(panel);
      panel->KOT_present_at_event(event);
    }
    show_selection_cursor();
  }
  mark_handled(event);
}

void HK_Trap_Qualifier::HK_cursor_update(KOT_Event_Record *) { show_selection_cursor(); }

// ---- The trap qualifier of draggable graphics ----

HK_Graphic_Trap_Qualifier *HK_Graphic_Trap_Qualifier::HK_init_with_public_graphic(ZQ_Root *public_object) {
  return HK_Owned_Qualifier::HK_init_with_public_graphic(public_object) ? this : nullptr;
}

uint8_t HK_Graphic_Trap_Qualifier::HK_handle_event_edit_event(uint32_t kind, ZQ_Root *, ZQ_Root *event_object) {
  auto *event = dynamic_cast<KOT_Event_Record *>(event_object);
  switch (kind) {
    case HK_QUALIFIER_MOUSE_DOWN: mark_handled(event); HK_mouse_down(event); break;
    case HK_QUALIFIER_MOUSE_DRAGGED: mark_handled(event); HK_mouse_dragged(event); break;
    case HK_QUALIFIER_MOUSE_UP: mark_handled(event); HK_mouse_up(event); break;
    case HK_QUALIFIER_MOUSE_MOVED:
      if (event) {
        mark_handled(event);
        HK_mouse_moved(event);
      } else {
        HK_hide_readout();
        HK_release_to_owner(nullptr);
      }
      break;
    case HK_QUALIFIER_MOUSE_EXITED: mark_handled(event); HK_mouse_exited(event); break;
    case HK_QUALIFIER_CURSOR_UPDATE: HK_cursor_update(event); mark_handled(event); break;
    case HK_QUALIFIER_KEY_DOWN: HK_key_down(event); break;
    case HK_QUALIFIER_KEY_UP: HK_key_up(event); break;
    default: break;
  }
  return 1;
}

uint8_t HK_Graphic_Trap_Qualifier::HK_validate_command_edit_number(uint32_t, ZQ_Root *, uint32_t) { return 1; }

uint8_t HK_Graphic_Trap_Qualifier::HK_should_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t) {
  return 1;
}

void HK_Graphic_Trap_Qualifier::HK_mouse_moved(KOT_Event_Record *event) {
  KOT_Graphic_Master *hit = refresh_hit(event, false);
  HK_Layer_Edit *edit = owner_edit();
  if (hit != control_graphic) HK_release_to_owner(event);
  else if (edit && !edit->get_HK_message_selector()) edit->HK_update_pointer_message(event);
}
