/*
 * Binds a control behaviour to an engine graphic, reacts to pointer and key events over it and
 * sends the action to its target. Binding fills the graphic pointers and caches the document's
 * units and the cursor set; releasing the pointer to the owner drops the cursor set again until
 * the control is installed or its view activated. The panel session state ties the panel calls to
 * the action: it decides whether an action is sent, dropped or skipped once, and a pointer move
 * can clear it. The hover message and the read-outs share one text buffer in the owner's edit
 * part, so whichever writes last replaces the other's text.
 */
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_public_graphic_interface.h"
#include "engine/parts/hk_event_qualifier_interface.h"
#include "engine/parts/hk_page_display_interface.h"

#include <string_view>

#include "engine/canvas/hk_layer_edit.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "arrays/families/kog_point_array.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <limits>
#include <string>

namespace {

// By hand: the registry's camel-case name, outside the naming rule.
const ZQ_Method_Entry k_control_name_registry_methods[] = {
    ZQ_METHOD("register:withName:recursionIndex:", &HK_Name_Registry::register_with_name_recursion_index),
};

void control_fix_report(const char *selector, const ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      KOF_selector_from_name(selector), object, KOF_note(note));
}

// Gives null both for a null object and for one without the public graphic interface, so callers
// test the result instead of the argument.
HK_Public_Graphic_Interface *control_public(ZQ_Root *object) {
  return dynamic_cast<HK_Public_Graphic_Interface *>(object);
}

// Runs the body with the redisplay mode at 0, restoring it afterwards.
template <typename Body>
void control_without_redisplay(uint32_t &mode, Body body) {
  // Calls may nest: HK_replace_qualifier_of wraps HK_take_enabled_from, which wraps again. The
  // inner call saves and restores 0, and only the outer one brings back the real mode. A mode set
  // inside the body is lost on return.
  const uint32_t saved = mode;
  mode = HK_REDISPLAY_NONE;
  body();
  mode = saved;
}

}  // namespace

ZQ_DEFINE_CLASS(HK_Control_Qualifier, HK_Owned_Qualifier, {}, {})
ZQ_DEFINE_CLASS(HK_Control_Delegate, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HK_Name_Registry, ZQ_Root, k_control_name_registry_methods, {})

double HK_Control_Qualifier::HK_no_value() { return std::numeric_limits<double>::max(); }

// Only the two strings belong to the behaviour. The delegate, target, formatter, value owner and
// cached document objects are borrowed and must not be released here.
HK_Control_Qualifier::~HK_Control_Qualifier() {
  ZQ_RELEASE(message_text);
  ZQ_RELEASE(tool_tip);
}

HK_Control_Qualifier *HK_Control_Qualifier::HK_init_with_public_graphic(ZQ_Root *public_object) {
  // When the base refuses the object, null is returned before any field below is touched.
  if (!HK_Owned_Qualifier::HK_init_with_public_graphic(public_object)) return nullptr;
  ZQ_RELEASE(message_text);
  cursor_set = nullptr;
  // The document is asked for only when there is an owner graphic; without a document or user
  // facility the units stay null.
  KOT_Controls_Holder *document = owner_graphic ? owner_document() : nullptr;
  KOT_User_Facility *facility = document ? document->get_KOT_user_facility() : nullptr;
  units = facility ? facility->get_KOT_units() : nullptr;
  continuous = 1;
  disabled_look = 0;
  delegate = target = nullptr;
  action = nullptr;
  tag = UINT32_MAX;
  control_type = event_kind = change_kind = command_number = 0;
  segment_shape = button_type = 0;
  formatter = value_owner = nullptr;
  value_type = KOF_make_unit(0, 0);
  redisplay_mode = HK_REDISPLAY_GRAPHIC;
  panel_session_state = HK_PANEL_SESSION_NONE;
  pending_selector = nullptr;
  hover_state = tracking_state = pressed_key = 0;
  pointer_point = press_point = last_point = KOT_Point{0, 0};
  return this;
}

// Run whenever the behaviour is bound to a graphic, since both values belong to that graphic's
// surroundings and would be stale after a move to another document.
void HK_Control_Qualifier::cache_from_document() {
  cursor_set = owner_cursor_set();
  KOT_Controls_Holder *document = owner_document();
  KOT_User_Facility *facility = document ? document->get_KOT_user_facility() : nullptr;
  units = facility ? facility->get_KOT_units() : nullptr;
}

// ---- Binding ----

void HK_Control_Qualifier::HK_attach_public_graphic(ZQ_Root *public_object) {
  // Unbinding clears this side only. The public object's behaviour slot is left alone, which
  // HK_replace_qualifier_of relies on: by then the slot already holds the new behaviour.
  if (!public_object) {
    public_graphic = nullptr;
    control_graphic = owner_graphic = nullptr;
    cursor_set = nullptr;
    units = nullptr;
    return;
  }
  HK_Public_Graphic_Interface *object = control_public(public_object);
  public_graphic = public_object;
  control_graphic = object ? object->get_KOT_graphic_master() : nullptr;
  owner_graphic = control_graphic ? control_graphic->owner_graphic : nullptr;
  // The previous behaviour has to be read before the slot is overwritten at the end of this
  // method.
  auto *previous = object ? dynamic_cast<HK_Owned_Qualifier *>(object->get_HK_control_behavior()) : nullptr;
  HK_Layer_Edit *edit = owner_edit();
  // If the edit part is still sending events to the displaced behaviour, that one gives the
  // pointer back first; otherwise events would go on reaching a behaviour that no longer holds the
  // slot.
  if (previous && edit && edit->get_HK_event_qualifier() == previous) previous->HK_release_to_owner(nullptr);
  // Comes after the release on purpose. When a behaviour is attached again to its own object, the
  // previous one is this one, and the release has just cleared cursor_set.
  cache_from_document();
  // The public object holds this behaviour with a reference of its own.
  if (object) object->set_HK_control_behavior(this);
}

// With only an owner graphic, control_graphic stays null, so HK_redisplay_control returns at once
// and perform_target_action passes a null sender.
void HK_Control_Qualifier::HK_attach_owner_graphic(KOT_Graphic_Master *graphic) {
  public_graphic = nullptr;
  control_graphic = nullptr;
  owner_graphic = graphic;
  if (graphic) cache_from_document();
  else cursor_set = nullptr, units = nullptr;
}

void HK_Control_Qualifier::HK_replace_qualifier_of(ZQ_Root *public_object) {
  HK_Public_Graphic_Interface *object = control_public(public_object);
  if (!object) {
    control_fix_report("HK_replace_qualifier_of:", this, "Public state should never be nil.");
    return;
  }
  ZQ_Root *current = object->get_HK_control_behavior();
  // Replacing a behaviour by itself is silently accepted, while a missing public object or a
  // current behaviour of another kind is reported and changes nothing.
  if (current == this) return;
  auto *old = dynamic_cast<HK_Control_Qualifier *>(current);
  if (!old) {
    control_fix_report("HK_replace_qualifier_of:", this, "The old event qualifier is nil.");
    return;
  }
  // Kept alive through the exchange: the public object lets it go.
  ZQ_Ref<HK_Control_Qualifier> held = ZQ_Ref<HK_Control_Qualifier>::retaining(old);
  // Redisplay is off so that taking over the look and the enabled state does not draw the control
  // in between states. Attaching comes first because the other two steps work on the newly bound
  // graphic.
  control_without_redisplay(redisplay_mode, [&] {
    HK_attach_public_graphic(public_object);
    HK_take_appearance_from(old);
    HK_take_enabled_from(old);
  });
  // The old behaviour gives up its appearance while it is still bound, and only then loses its
  // graphic pointers.
  old->HK_take_appearance_from(nullptr);
  old->HK_attach_public_graphic(nullptr);
}

// The base has no appearance to take over. Overrides must accept null, which
// HK_replace_qualifier_of passes to the behaviour being replaced.
void HK_Control_Qualifier::HK_take_appearance_from(HK_Control_Qualifier *) {}

// The setter ignores an unchanged value, so the field is first given the state the graphic
// currently shows and the wanted state is then set through the setter. With own 1 and other 0,
// enabled becomes 0 and the setter moves it to 1 and switches drawing on; with 1 and 1 nothing
// happens. The behaviour's own state wins in both cases.
void HK_Control_Qualifier::HK_take_enabled_from(HK_Control_Qualifier *other) {
  control_without_redisplay(redisplay_mode, [&] {
    if (other) {
      const uint8_t own = enabled;
      enabled = other->enabled;
      set_HK_control_enabled(own);
    } else {
      // Forcing 0 first makes the following call a real change, so the draw part is switched on
      // even if enabled was already 1.
      enabled = 0;
      set_HK_control_enabled(1);
    }
  });
}

// ---- Enabling and look ----

void HK_Control_Qualifier::set_HK_control_enabled(uint8_t value) {
  // Because of this early return, writing the field directly and then calling with the same value
  // leaves the draw part as it was.
  if (value == enabled) return;
  enabled = value;
  if (control_graphic && control_graphic->draw_part) control_graphic->draw_part->set_KOT_does_draw(value);
  // The two update modes do not redisplay here; their pending refresh waits for the next explicit
  // HK_redisplay_control.
  if (redisplay_mode == HK_REDISPLAY_RECTANGLE || redisplay_mode == HK_REDISPLAY_GRAPHIC) HK_redisplay_control();
}

// The update modes work once. With mode 4 the first call refreshes geometry and data, displays the
// graphic and sets the mode to 2, so the second call only displays. Mode 3 falls back to 1 in the
// same way, and mode 0 draws nothing.
void HK_Control_Qualifier::HK_redisplay_control() {
  if (!control_graphic) return;
  auto *view = dynamic_cast<KOT_View_Master *>(control_graphic->widget);
  auto show_rectangle = [&] {
    // A graphic whose widget is no view, or whose view has no display layer, is skipped without
    // error.
    KOT_Display_Layer *display = view ? view->get_KOT_display_layer() : nullptr;
    if (display && control_graphic->bounds_part) display->KOT_display_in_rectangle(control_graphic->bounds_part->bounds.graphic);
  };
  auto update = [&] {
    // The geometry is brought up to date before the draw part pulls its data.
    if (control_graphic->source_part) control_graphic->source_part->HK_update_geometry();
    if (control_graphic->draw_part) control_graphic->draw_part->HK_pull_source_data();
  };
  switch (redisplay_mode) {
    case HK_REDISPLAY_RECTANGLE: show_rectangle(); break;
    case HK_REDISPLAY_GRAPHIC: HK_page_display_graphic_frame(owner_page(), control_graphic); break;
    case HK_REDISPLAY_UPDATE_RECTANGLE:
      update();
      show_rectangle();
      redisplay_mode = HK_REDISPLAY_RECTANGLE;
      break;
    case HK_REDISPLAY_UPDATE_GRAPHIC:
      update();
      HK_page_display_graphic_frame(owner_page(), control_graphic);
      redisplay_mode = HK_REDISPLAY_GRAPHIC;
      break;
    default: break;
  }
}

void HK_Control_Qualifier::set_HK_modifier_mode(uint32_t type) { control_type = type; }
void HK_Control_Qualifier::HK_set_theme_behavior_component(uint32_t, uint32_t) {}
void HK_Control_Qualifier::HK_fit_to_contents() {}
void HK_Control_Qualifier::HK_set_frame(KOT_Rectangle) {}

// ---- Action and panels ----

void HK_Control_Qualifier::perform_target_action() {
  // The target receives the public graphic as argument, not this behaviour; without a target or an
  // action nothing is sent.
  if (target && action) target->KOF_perform_selector_with_object(action, public_graphic);
}

// An open session drops the action and stays open. An ended session swallows exactly one: with
// state 2 the first call only resets the state to 0, and the second reaches the target.
void HK_Control_Qualifier::HK_send_action() {
  if (panel_session_state == HK_PANEL_SESSION_OPEN) return;
  if (panel_session_state == HK_PANEL_SESSION_ENDED) {
    panel_session_state = HK_PANEL_SESSION_NONE;
    return;
  }
  perform_target_action();
}

// Neither reads nor changes the session state, so an ended session still skips the next
// HK_send_action afterwards.
void HK_Control_Qualifier::HK_perform_action() { perform_target_action(); }

void HK_Control_Qualifier::HK_begin_panel_session() { panel_session_state = HK_PANEL_SESSION_OPEN; }

// The delegate gets this behaviour as argument, unlike the target, which gets the public graphic.
// A delegate that does not answer the selector is passed over.
void HK_Control_Qualifier::tell_delegate(const char *selector) {
  ZQ_Selector sel = KOF_selector_from_name(selector);
  if (delegate && delegate->KOF_responds_to_selector(sel)) delegate->KOF_perform_selector_with_object(sel, this);
}

void HK_Control_Qualifier::HK_end_panel_session() {
  // State and panel pointer are settled before the delegate is told, so a delegate that asks back
  // sees an ended session without a panel.
  panel_session_state = HK_PANEL_SESSION_ENDED;
  pending_selector = nullptr;
  tell_delegate("HK_control_did_end_panel:");
}

// ---- Message ----

void HK_Control_Qualifier::set_HK_message_text(KOF_Widestring *text) {
  // An empty text is stored as null, never as an empty string. HK_mouse_moved depends on this when
  // it tests the pointer alone.
  if (!text || text->length == 0) {
    ZQ_RELEASE(message_text);
    return;
  }
  if (!message_text) message_text = (new KOF_Widestring)->KOF_init();
  // The contents are copied into the behaviour's own string, so later changes to the caller's text
  // do not show here.
  message_text->KOF_widestring_copy_from(text);
}

void HK_Control_Qualifier::set_HK_tool_tip(KOF_String *text) {
  if (!text || text->length == 0) {
    ZQ_RELEASE(tool_tip);
    return;
  }
  if (!tool_tip) tool_tip = (new KOF_String)->KOF_init();
  tool_tip->KOF_string_copy_from(text);
}

// ENTER fills the shared buffer and then goes on to show it; SHOW only shows what the buffer
// already holds; HIDE empties it and clears the edit part's message selector without a read-out
// call.
void HK_Control_Qualifier::HK_show_message_phase(KOT_Event_Record *event, uint32_t phase) {
  HK_Layer_Edit *edit = owner_edit();
  KOF_String *buffer = edit ? edit->get_HK_message_text_buffer() : nullptr;
  // This check covers HIDE too: without a message of its own, a control leaves the shared buffer
  // as it is.
  if (!message_text || message_text->length == 0 || !buffer) return;
  if (phase == HK_MESSAGE_ENTER) {
    buffer->length = 0;
    // The message is appended as UTF-8 bytes, so a character outside ASCII takes several steps of
    // this loop and the buffer's length counts bytes.
    for (char c : message_text->KOF_utf8_value()) KOF_string_append_growing(buffer, c);
  }
  auto *panel = dynamic_cast<KOT_Cursor_Selector *>(
      HK_selector_of_class_kind(KOT_Cursor_Selector::get_KOT_implementation_class(), HK_MESSAGE_PANEL_KIND));
  if (!panel || panel->get_KOT_dismiss_kind() == 0) return;
  if (phase == HK_MESSAGE_HIDE) {
    // Nulling the panel makes the common ending below store null as the message selector and skip
    // the read-out.
    buffer->length = 0;
    panel = nullptr;
    event = nullptr;
  }
  edit->set_HK_message_selector(panel);
  if (panel) panel->KOT_show_cursor_readout_graphic(event, owner_graphic);
}

// ---- Event protocol ----

uint8_t HK_Control_Qualifier::HK_handle_event_edit_event(uint32_t kind, ZQ_Root *, ZQ_Root *event_object) {
  auto *event = dynamic_cast<KOT_Event_Record *>(event_object);
  if (event) {
    // Flags containing 0x80000 give type 2, any others type 1. Since control_type starts at 0, the
    // first event always differs and calls set_HK_modifier_mode once; after that only a change of
    // the Option key does.
    const uint32_t type = (event->modifier_flags & HK_CONTROL_OPTION_KEY) ? HK_CONTROL_TYPE_OPTION : HK_CONTROL_TYPE_PLAIN;
    if (type != control_type) set_HK_modifier_mode(type);
  }
  switch (kind) {
    case HK_QUALIFIER_MOUSE_ENTERED: HK_mouse_entered(event); break;
    case HK_QUALIFIER_MOUSE_EXITED:
      HK_mouse_exited(event);
      mark_handled(event);
      break;
    // The cursor set is held only while the view is active; without it show_control_cursor and
    // make_cursor_current do nothing.
    case HK_QUALIFIER_VIEW_ACTIVATED: cursor_set = owner_cursor_set(); break;
    case HK_QUALIFIER_VIEW_DEACTIVATED: cursor_set = nullptr; break;
    case HK_QUALIFIER_KEY_DOWN: HK_key_down(event); break;
    case HK_QUALIFIER_KEY_UP: HK_key_up(event); break;
    default: break;
  }
  return 0;
}

// Only notes which command was asked about; the group number lands in event_kind. The answer is 0
// whatever the command.
uint8_t HK_Control_Qualifier::HK_validate_command_edit_number(uint32_t group, ZQ_Root *, uint32_t number) {
  event_kind = group;
  command_number = number;
  return 0;
}

uint8_t HK_Control_Qualifier::HK_should_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t number) {
  // The page's pointer-released command has no event of its own, so the release is made with null,
  // which overrides of HK_release_to_owner must accept.
  if (number == HK_PAGE_COMMAND_POINTER_RELEASED) HK_release_to_owner(nullptr);
  return 0;
}

void HK_Control_Qualifier::HK_mouse_entered(KOT_Event_Record *event) {
  if (tracking_state == 1) mark_handled(event);
}

void HK_Control_Qualifier::HK_mouse_exited(KOT_Event_Record *event) {
  // While a press is tracked, leaving the graphic is ignored, so the control keeps the pointer
  // until the tracking ends.
  if (tracking_state == 1) return;
  HK_Owned_Qualifier::HK_mouse_exited(event);
}

void HK_Control_Qualifier::HK_mouse_moved(KOT_Event_Record *event) {
  // Limits the skipped action to a click that arrives before the pointer moves again. After a
  // move, the next HK_send_action reaches the target as usual.
  if (panel_session_state == HK_PANEL_SESSION_ENDED) panel_session_state = HK_PANEL_SESSION_NONE;
  KOT_Graphic_Master *hit = refresh_hit(event, true);
  if (hit != control_graphic) {
    // Clearing the hover state before the release makes the next visit start with ENTER again,
    // which refills the shared message buffer.
    hover_state = 0;
    HK_release_to_owner(event);
    return;
  }
  // The first move over the control sends ENTER and then SHOW in the same call; later moves find
  // hover_state at 4 and send SHOW alone.
  if (hover_state != HK_HOVER_OVER) {
    if (message_text) HK_show_message_phase(event, HK_MESSAGE_ENTER);
    hover_state = HK_HOVER_OVER;
  }
  if (message_text) HK_show_message_phase(event, HK_MESSAGE_SHOW);
}

// Walks from the control graphic to its owning graph, to the public object of the graph's script
// part and to the behaviour stored there. Any missing link gives null, which callers take as no
// enclosing graph behaviour.
HK_Control_Qualifier *HK_Control_Qualifier::graph_behaviour() const {
  KOT_Graphic_Master *graph = control_graphic ? control_graphic->owning_graph : nullptr;
  ZQ_Root *object = graph && graph->script_part ? graph->script_part->get_KOT_public_object() : nullptr;
  HK_Public_Graphic_Interface *graph_public = control_public(object);
  return graph_public ? dynamic_cast<HK_Control_Qualifier *>(graph_public->get_HK_control_behavior()) : nullptr;
}

// The base handles no keys itself but passes them to the enclosing graph's behaviour; without one
// the key is dropped.
void HK_Control_Qualifier::HK_key_down(KOT_Event_Record *event) {
  if (HK_Control_Qualifier *behaviour = graph_behaviour()) behaviour->HK_key_down(event);
}

void HK_Control_Qualifier::HK_key_up(KOT_Event_Record *event) {
  if (HK_Control_Qualifier *behaviour = graph_behaviour()) behaviour->HK_key_up(event);
}

// Clears the press and tracking state first, then hands the events over: to the enclosing graph's
// behaviour when there is one, otherwise by the base class's rule. The cursor set goes last, so no
// control cursor can be set through it after a release.
void HK_Control_Qualifier::HK_release_to_owner(KOT_Event_Record *event) {
  pressed_key = 0;
  tracking_state = 0;
  HK_Layer_Edit *edit = owner_edit();
  if (HK_Control_Qualifier *behaviour = graph_behaviour()) {
    if (edit) edit->set_HK_event_qualifier(behaviour);
  } else {
    HK_Owned_Qualifier::HK_release_to_owner(event);
  }
  cursor_set = nullptr;
}

void HK_Control_Qualifier::HK_install_in_edit_part() {
  // A disabled control never becomes the event qualifier through this method, and so gets no
  // cursor set either.
  if (!enabled) return;
  HK_Owned_Qualifier::HK_install_in_edit_part();
  cursor_set = owner_cursor_set();
}

void HK_Control_Qualifier::HK_hide_readout() {
  HK_Layer_Edit *edit = owner_edit();
  auto *panel = dynamic_cast<KOT_Cursor_Selector *>(
      HK_selector_of_class_kind(KOT_Cursor_Selector::get_KOT_implementation_class(), HK_MESSAGE_PANEL_KIND));
  // The null event stands for no pointer position. The panel's dismiss kind is not consulted here,
  // unlike when a message is shown.
  if (panel) panel->KOT_show_cursor_readout_graphic(nullptr, owner_graphic);
  if (edit) edit->set_HK_message_selector(nullptr);
}

// ---- The delegate and name-registry protocols ----

void HK_Control_Delegate::HK_control_did_begin_panel(ZQ_Root *) {}
void HK_Control_Delegate::HK_control_did_end_panel(ZQ_Root *) {}

// The base operations are empty, so a registry overrides just the connections it supports.
void HK_Name_Registry::register_with_name_recursion_index(ZQ_Root *, KOF_String *, uint32_t) {}
void HK_Name_Registry::KOI_connect_control_named_context(ZQ_Root *, KOF_String *, uint32_t) {}
void HK_Name_Registry::KOI_connect_graphic_named_context(ZQ_Root *, KOF_String *, uint32_t) {}
void HK_Name_Registry::KOI_connect_public_control_named_context(ZQ_Root *, KOF_String *, uint32_t) {}
void HK_Name_Registry::KOI_connect_view_named_context(ZQ_Root *, KOF_String *, uint32_t) {}

void HK_connect_to_name_registry(ZQ_Root *receiver, const char *selector, ZQ_Root *graphic, KOF_String *name,
                                 uint32_t context) {
  if (!receiver || !selector) return;
  // The null check must come first, because a string_view cannot be built from a null pointer.
  const std::string_view which(selector);
  // A registry is called directly, and only the two selectors compared here lead anywhere; for any
  // other the call returns without trying it by name.
  if (auto *registry = dynamic_cast<HK_Name_Registry *>(receiver)) {
    if (which == "KOI_connect_view:named:context:") registry->KOI_connect_view_named_context(graphic, name, context);
    else if (which == "KOI_connect_public_control:named:context:")
      registry->KOI_connect_public_control_named_context(graphic, name, context);
    return;
  }
  const ZQ_Selector sel = KOF_selector_from_name(selector);
  if (!receiver->KOF_responds_to_selector(sel)) return;
  // The array holds the addresses of the arguments in the order of the signature: two objects and
  // an unsigned number. They point at this function's parameters and are valid only during the
  // call.
  void *args[] = {&graphic, &name, &context};
  receiver->KOF_perform_selector_with_arguments(sel, "v@@I", args, nullptr);
}

// ---- Shared by the value controls ----

KOT_Cursor_Selector *HK_Control_Qualifier::active_readout_panel() {
  auto *panel = dynamic_cast<KOT_Cursor_Selector *>(
      HK_selector_of_class_kind(KOT_Cursor_Selector::get_KOT_implementation_class(), HK_MESSAGE_PANEL_KIND));
  return panel && panel->get_KOT_dismiss_kind() != 0 ? panel : nullptr;
}

// Without an event the last stored point is returned. Otherwise the location is converted in place
// by the owner's coordinate mapping; with no mapping it is stored in view coordinates unchanged.
KOT_Point HK_Control_Qualifier::data_point_for(KOT_Event_Record *event) {
  if (!event) return pointer_point;
  KOG_Point p{event->location.x, event->location.y};
  auto *draw = owner_graphic ? dynamic_cast<HK_Graphic_Draw *>(owner_graphic->draw_part) : nullptr;
  if (HK_Coordinate_Mapping *mapping = draw ? draw->get_HK_coordinate_mapping() : nullptr) mapping->HK_point_from_view(&p);
  pointer_point = KOT_Point{p.x, p.y};
  return pointer_point;
}

// Has no effect after HK_release_to_owner, which drops the cursor set.
void HK_Control_Qualifier::show_control_cursor(ZQ_Root *cursor, bool selection_fallback) {
  auto *cursors = dynamic_cast<KOT_Cursor_Set *>(cursor_set);
  if (!cursors) return;
  if (selection_fallback) cursors->KOT_set_cursor_or_selection_cursor(cursor);
  else cursors->KOT_set_cursor_or_arrow(cursor);
}

void HK_Control_Qualifier::make_cursor_current(ZQ_Root *cursor) {
  if (auto *cursors = dynamic_cast<KOT_Cursor_Set *>(cursor_set)) cursors->current_cursor = cursor;
}

ZQ_Root *HK_Control_Qualifier::owner_current_cursor() const {
  HK_Layer_Edit *edit = owner_edit();
  return edit ? edit->get_HK_status_text() : nullptr;
}

void HK_Control_Qualifier::release_and_pass_up(KOT_Event_Record *event) {
  // Owner and edit part are looked up before the release, so the hand-over does not depend on what
  // the release changes. The owner hears of the mouse-up only after this control has let go.
  auto *owner_object = dynamic_cast<HK_Event_Qualifier_Interface *>(owner_public_object());
  HK_Layer_Edit *edit = owner_edit();
  HK_release_to_owner(event);
  if (owner_object) owner_object->HK_handle_event_edit_event(HK_QUALIFIER_MOUSE_UP, edit, event);
}

uint32_t HK_Control_Qualifier::formatter_number_kind() const {
  uint32_t kind = 0;
  // The formatter is held as a plain root object, so its number type is asked for by name, and
  // kind starts at 0 for the case without one.
  if (formatter) KOT_send_for(formatter, "get_KOT_number_type", 'I', &kind);
  return kind;
}

// Goes from document to user facility to application companion to edit object, giving null as soon
// as one is absent or of another type.
KOT_Application_Edit_Object *HK_Control_Qualifier::application_edit() const {
  KOT_Controls_Holder *document = owner_graphic ? owner_document() : nullptr;
  KOT_User_Facility *facility = document ? document->get_KOT_user_facility() : nullptr;
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->get_KOT_application_companion()) : nullptr;
  return companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object()) : nullptr;
}

// A null text empties the buffer and still returns it; null comes back only when there is no
// buffer. This replaces a hover message, which SHOW does not write again before the next ENTER.
KOF_String *HK_Control_Qualifier::write_message_buffer(const KOF_String *text) {
  HK_Layer_Edit *edit = owner_edit();
  KOF_String *buffer = edit ? edit->get_HK_message_text_buffer() : nullptr;
  if (!buffer) return nullptr;
  buffer->length = 0;
  for (uint32_t i = 0; text && i < text->length; ++i) KOF_string_append_growing(buffer, text->characters[i]);
  return buffer;
}

void HK_Control_Qualifier::set_graphic_emphasis(KOT_Graphic_Master *graphic, uint32_t code) {
  if (graphic && graphic->edit_part) graphic->edit_part->HK_set_emphasis(code);
}

// Returns 0 for no event, no characters or an empty string, so callers can compare the result with
// the key constants directly.
uint32_t HK_Control_Qualifier::first_key_of(KOT_Event_Record *event) {
  KOF_Widestring *text = event ? event->characters : nullptr;
  return text && text->length ? text->characters[0] : 0;
}

KOT_Graphic_Master *HK_Control_Qualifier::hit_graphic_for(KOT_Event_Record *event) {
  // The hit parameters are reset before the new test so that nothing from an earlier one remains
  // in them. With a null event no test is made and the edit part's last hit graphic is returned.
  if (HK_Public_Graphic_Interface *object = control_public(public_graphic)) object->resetHitParameters();
  HK_Layer_Edit *edit = owner_edit();
  if (edit && event) edit->HK_hit_test_event(event);
  return edit ? edit->get_HK_hit_graphic() : nullptr;
}

void HK_Control_Qualifier::show_readout_text(KOT_Cursor_Selector *panel, KOT_Event_Record *event,
                                             const KOF_String *text, int how) {
  if (!panel) return;
  // The text must be in the buffer before the panel is shown. Without a panel the method has
  // already returned and the buffer keeps its contents.
  write_message_buffer(text);
  if (how == 0) panel->KOT_show_pointer_readout_graphic(event, owner_graphic);
  else if (how == 1) panel->KOT_show_cursor_readout_graphic(event, owner_graphic);
  else panel->KOT_show_selection_readout_graphic(event, owner_graphic);
}
