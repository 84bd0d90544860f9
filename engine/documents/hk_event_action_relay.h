// The event action relay: an event qualifier that handles nothing itself.
// It records what an edit part asks it (kind or command group, edit part,
// event, command number and the phase of the call) and sends its action to
// its target with itself as the argument, so that an ordinary object (an
// inspector, an editor) can follow what happens on an edited page and read
// the recorded values back during the action. Its answer to handle and
// validate requests is a settable flag. It retains nothing.
#pragma once

#include "engine/parts/hk_event_qualifier_interface.h"

// The call a relay recorded last.
enum HK_Event_Relay_Phase : uint32_t {
  HK_EVENT_RELAY_VIEW = 1,     // a view event
  HK_EVENT_RELAY_EVENT = 2,    // an edit part's event or command
  HK_EVENT_RELAY_GRAPH = 3,    // a graph's event
};

// The command groups whose pasteboard and selection commands a relay may
// enable, and those commands' numbers.
enum : uint32_t {
  HK_EVENT_RELAY_LAYER_GROUP = 122,
  HK_EVENT_RELAY_EDIT_GROUP = 6,
};

class HK_Event_Action_Relay : public HK_Event_Qualifier_Interface {
  ZQ_DECLARE_CLASS(HK_Event_Action_Relay)

  ZQ_Root *target = nullptr;        // not retained
  ZQ_Selector action = nullptr;
  uint32_t event_kind = 0;
  ZQ_Root *edit_part = nullptr;     // not retained
  ZQ_Root *event_record = nullptr;  // not retained; nil for commands
  uint32_t command_number = 0;
  uint32_t event_phase = 0;
  uint8_t answer = 1;

  HK_Event_Action_Relay *KOF_init() override;

  // ---- The qualifier's questions ----
  virtual uint8_t HK_handle_view_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event);
  virtual void HK_did_handle_view_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event);
  uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  void HK_did_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  uint8_t HK_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  void HK_did_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  uint8_t HK_should_perform_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  void HK_did_perform_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  // The answer for Select All, Copy, Paste and Cut (numbers 1, 2, 4, 5,
  // 6) of the layer and edit command groups; NO for everything else.
  // Nothing is recorded or sent.
  uint8_t HK_validate_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  // The relay never resizes: 0.
  uint8_t KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from, KOT_Rectangle to) override;

  // ---- Accessors ----
  ZQ_Root *get_HK_target() const { return target; }
  void set_HK_target(ZQ_Root *value) { target = value; }
  ZQ_Selector get_HK_action() const { return action; }
  void set_HK_action(ZQ_Selector value) { action = value; }
  uint32_t get_HK_event_kind() const { return event_kind; }
  void set_HK_event_kind(uint32_t value) { event_kind = value; }
  ZQ_Root *get_HK_edit_part() const { return edit_part; }
  void set_HK_edit_part(ZQ_Root *value) { edit_part = value; }
  ZQ_Root *get_HK_event_record() const { return event_record; }
  void set_HK_event_record(ZQ_Root *value) { event_record = value; }
  uint32_t get_HK_command_number() const { return command_number; }
  void set_HK_command_number(uint32_t value) { command_number = value; }
  uint32_t get_HK_event_phase() const { return event_phase; }
  void set_HK_event_phase(uint32_t value) { event_phase = value; }
  uint8_t get_HK_answer() const { return answer; }
  void set_HK_answer(uint8_t value) { answer = value; }
  // Whether the layer goes on with its own handling of the event.
  void set_HK_passes_event(uint8_t value) { set_HK_answer(value); }

 protected:
  // Records the call and sends the action, when target and action are set.
  void relay(uint32_t kind, ZQ_Root *edit, ZQ_Root *event, uint32_t number, uint32_t phase);
};

extern "C" void HK_event_action_relay_class_setup(int32_t mode);
