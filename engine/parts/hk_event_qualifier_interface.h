// The event-qualifier protocol the layer and graph edit parts (canvas,
// graphs) ask before and after they handle editing events and commands.
// Its fillers sit in many places: the engine's qualifiers (controls,
// tables, documents, kinds), the public objects (public) and the page-view
// makers' qualifiers. A filler provides every operation by design; the
// base operations send the need-to-overload report and answer 0.
#pragma once

#include "engine/parts/hk_qualifier_codes.h"
#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

// The event-qualifier protocol the layer and graph edit parts ask before
// and after they handle editing events and commands. Edit parts reach
// their qualifier through this plain interface, so an object of another
// family (a public layer or graph, which are public objects first) can
// take it on; each operation here sends the need-to-overload report.
class HK_Event_Qualifier_Protocol {
 public:
  // YES: the edit part handles the event itself and then sends the notice
  // (kind plus HK_QUALIFIER_NOTICE); NO: the qualifier took the event.
  virtual uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event);
  virtual void HK_did_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event);
  // The same pair as a graph's edit part sends it (mouse down and up).
  virtual uint8_t HK_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event);
  virtual void HK_did_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event);
  // Whether the command of the group is enabled; NO from should-perform
  // stops it; the notice carries the group plus HK_QUALIFIER_NOTICE.
  virtual uint8_t HK_validate_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number);
  virtual uint8_t HK_should_perform_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number);
  virtual void HK_did_perform_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number);

 protected:
  virtual ~HK_Event_Qualifier_Protocol() = default;
};

// The qualifiers of the engine's own family (trap qualifiers, control
// behaviours), with the auto-resize question of their graphic.
class HK_Event_Qualifier_Interface : public ZQ_Root, public HK_Event_Qualifier_Protocol {
  ZQ_DECLARE_CLASS(HK_Event_Qualifier_Interface)
  uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  void HK_did_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  uint8_t HK_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  void HK_did_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  uint8_t HK_validate_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  uint8_t HK_should_perform_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  void HK_did_perform_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  virtual uint8_t KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from, KOT_Rectangle to);
  // The graph edit part's pair under the names scripts send: whether the
  // qualifier lets the event through (0 stops it), and the notice after it
  // was handled (the code plus HK_QUALIFIER_NOTICE).
  uint8_t HK_qualifier_allows_event_edit_part_record(uint32_t code, ZQ_Root *edit, ZQ_Root *record) {
    return HK_handle_graph_event_edit_event(code, edit, record);
  }
  void HK_qualifier_did_handle_event_edit_part_record(uint32_t code, ZQ_Root *edit, ZQ_Root *record) {
    HK_did_handle_graph_event_edit_event(code, edit, record);
  }
  // The protocol's own names of the same three: the graph-event question,
  // the qualifier's query and its notice.
  uint8_t HK_should_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) {
    return HK_handle_graph_event_edit_event(kind, edit, event);
  }
  uint8_t HK_qualifier_query_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) {
    return HK_handle_graph_event_edit_event(kind, edit, event);
  }
  void HK_qualifier_notice_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) {
    HK_did_handle_graph_event_edit_event(kind, edit, event);
  }
};
