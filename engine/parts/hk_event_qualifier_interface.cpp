/*
 * Supplies the fallback bodies of the event-qualifier protocol: each one reports its own selector
 * and the receiving object through hk_parts::interface_need_to_overload. The questions then return
 * 0, which edit parts read as a refusal, and the notices return nothing. The bodies exist twice
 * because the protocol class is not itself a ZQ_Root, while HK_Event_Qualifier_Interface is one
 * and overrides all seven. No state is kept between calls.
 */
#include "engine/parts/hk_event_qualifier_interface.h"

#include "engine/parts/hk_part_helpers.h"

// The protocol has no ZQ_Root base, so the receiver is found by a cast across to the ZQ_Root side
// of the complete object. The cast gives null when the object has no such side.
uint8_t HK_Event_Qualifier_Protocol::HK_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_handle_event:edit:event:"), dynamic_cast<ZQ_Root *>(this));
  return 0;
}
void HK_Event_Qualifier_Protocol::HK_did_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_did_handle_event:edit:event:"), dynamic_cast<ZQ_Root *>(this));
}
uint8_t HK_Event_Qualifier_Protocol::HK_handle_graph_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_handle_graph_event:edit:event:"), dynamic_cast<ZQ_Root *>(this));
  return 0;
}
void HK_Event_Qualifier_Protocol::HK_did_handle_graph_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_did_handle_graph_event:edit:event:"), dynamic_cast<ZQ_Root *>(this));
}
// The 0 here means the command is not enabled; in the should-perform question below it stops the
// command.
uint8_t HK_Event_Qualifier_Protocol::HK_validate_command_edit_number(uint32_t, ZQ_Root *, uint32_t) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_validate_command:edit:number:"), dynamic_cast<ZQ_Root *>(this));
  return 0;
}
uint8_t HK_Event_Qualifier_Protocol::HK_should_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_should_perform_command:edit:number:"), dynamic_cast<ZQ_Root *>(this));
  return 0;
}
void HK_Event_Qualifier_Protocol::HK_did_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_did_perform_command:edit:number:"), dynamic_cast<ZQ_Root *>(this));
}
// From here on `this` converts to ZQ_Root directly, without a cast. The selector text repeats the
// protocol's, so a report reads the same from either class.
uint8_t HK_Event_Qualifier_Interface::HK_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_handle_event:edit:event:"), this);
  return 0;
}
void HK_Event_Qualifier_Interface::HK_did_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_did_handle_event:edit:event:"), this);
}
// The header's inline script names forward to this operation and its notice, so a report for them
// carries the selector written here.
uint8_t HK_Event_Qualifier_Interface::HK_handle_graph_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_handle_graph_event:edit:event:"), this);
  return 0;
}
void HK_Event_Qualifier_Interface::HK_did_handle_graph_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_did_handle_graph_event:edit:event:"), this);
}
uint8_t HK_Event_Qualifier_Interface::HK_validate_command_edit_number(uint32_t, ZQ_Root *, uint32_t) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_validate_command:edit:number:"), this);
  return 0;
}
uint8_t HK_Event_Qualifier_Interface::HK_should_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_should_perform_command:edit:number:"), this);
  return 0;
}
void HK_Event_Qualifier_Interface::HK_did_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_did_perform_command:edit:number:"), this);
}
// Has no counterpart in the protocol, so an object that takes on the protocol alone does not
// answer it.
uint8_t HK_Event_Qualifier_Interface::KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle,
                                                                                              KOT_Rectangle) {
  hk_parts::interface_need_to_overload(ZQ_SEL("KOT_auto_resize_from_container_bounds:to_container_bounds:"), this);
  return 0;
}

ZQ_DEFINE_CLASS(HK_Event_Qualifier_Interface, ZQ_Root, {}, {})
