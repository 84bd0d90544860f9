/*
 * Forwards event and command callbacks to a single target through one selector. Each callback
 * copies its arguments into the relay's fields and the target then performs the action with the
 * relay as its argument, reading the details from there. The methods that return a verdict give
 * back `answer` as it stands after that call, while the HK_did_ methods ignore it. Validation and
 * container resizing are answered without calling the target.
 */
#include "engine/documents/hk_event_action_relay.h"
#include "engine/parts/hk_event_qualifier_interface.h"

ZQ_DEFINE_CLASS(HK_Event_Action_Relay, HK_Event_Qualifier_Interface, {}, {})

extern "C" void HK_event_action_relay_class_setup(int32_t) {}

HK_Event_Action_Relay *HK_Event_Action_Relay::KOF_init() {
  if (!HK_Event_Qualifier_Interface::KOF_init()) return nullptr;
  target = nullptr;
  action = nullptr;
  event_kind = 0;
  edit_part = nullptr;
  event_record = nullptr;
  command_number = 0;
  event_phase = 0;
  // With no target or action set, the handlers therefore return 1.
  answer = 1;
  return this;
}

// The fields are filled before the action runs, since the relay is all the target receives.
// `answer` is not reset, so a 0 left by one call also holds for the next ones until it is changed.
void HK_Event_Action_Relay::relay(uint32_t kind, ZQ_Root *edit, ZQ_Root *event, uint32_t number, uint32_t phase) {
  if (!target || !action) return;
  event_kind = kind;
  edit_part = edit;
  event_record = event;
  command_number = number;
  event_phase = phase;
  target->KOF_perform_selector_with_object(action, this);
}

uint8_t HK_Event_Action_Relay::HK_handle_view_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) {
  relay(kind, edit, event, 0, HK_EVENT_RELAY_VIEW);
  return answer;
}
void HK_Event_Action_Relay::HK_did_handle_view_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) {
  relay(kind, edit, event, 0, HK_EVENT_RELAY_VIEW);
}
uint8_t HK_Event_Action_Relay::HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) {
  relay(kind, edit, event, 0, HK_EVENT_RELAY_EVENT);
  return answer;
}
void HK_Event_Action_Relay::HK_did_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) {
  relay(kind, edit, event, 0, HK_EVENT_RELAY_EVENT);
}
uint8_t HK_Event_Action_Relay::HK_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) {
  relay(kind, edit, event, 0, HK_EVENT_RELAY_GRAPH);
  return answer;
}
void HK_Event_Action_Relay::HK_did_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) {
  relay(kind, edit, event, 0, HK_EVENT_RELAY_GRAPH);
}
uint8_t HK_Event_Action_Relay::HK_should_perform_command_edit_number(uint32_t group, ZQ_Root *edit,
                                                                     uint32_t number) {
  // A command travels in the same fields as an event: its group takes the place of the kind, the
  // event is null and the number is filled in.
  relay(group, edit, nullptr, number, HK_EVENT_RELAY_EVENT);
  return answer;
}
void HK_Event_Action_Relay::HK_did_perform_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) {
  relay(group, edit, nullptr, number, HK_EVENT_RELAY_EVENT);
}

// Only numbers 1, 2, 4, 5 and 6 of the layer and edit groups get the current `answer`; number 3,
// for example, gives 0.
uint8_t HK_Event_Action_Relay::HK_validate_command_edit_number(uint32_t group, ZQ_Root *, uint32_t number) {
  if (group != HK_EVENT_RELAY_LAYER_GROUP && group != HK_EVENT_RELAY_EDIT_GROUP) return 0;
  switch (number) {
    case 1: case 2: case 4: case 5: case 6:
      return answer;
    default:
      return 0;
  }
}

uint8_t HK_Event_Action_Relay::KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle,
                                                                                         KOT_Rectangle) {
  return 0;
}
