// Diagnostics and do-nothing delegates: the bounds outline overlay, which
// strokes a graphic's bounds rectangles in fixed colours while the exported
// switch is on; the null event qualifier, which answers no to every
// question of the event-qualifier protocol; and the null button delegate,
// which ignores the button behaviour's activation notice.
#pragma once

#include "engine/parts/hk_event_qualifier_interface.h"

class HK_Drawing_Context;
class HK_Graphic_Attributes;
class KOT_Color_Value;
class KOT_Graphic_Draw;

// Not 0: the draw parts that support it outline their bounds after their
// content. Nothing in the system sets it; a program or debugger does.
extern "C" int32_t HK_show_bounds_outlines;

class HK_Bounds_Outline_Overlay : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Bounds_Outline_Overlay)

  HK_Graphic_Attributes *line_attributes = nullptr;  // owned, default settings
  KOT_Color_Value *reference_color = nullptr;        // owned: red
  KOT_Color_Value *graphic_color = nullptr;          // green
  KOT_Color_Value *indicator_color = nullptr;        // blue
  KOT_Color_Value *hit_color = nullptr;              // magenta
  KOT_Color_Value *auto_resize_color = nullptr;      // black

  HK_Bounds_Outline_Overlay *KOF_init() override;
  // The one overlay of the process, made on first use.
  static HK_Bounds_Outline_Overlay *HK_shared_bounds_outline_overlay();
  // Strokes the reference, graphic, indicator and hit rectangles and the
  // container part's auto-resize reference bounds, each as a closed
  // polyline in its colour; nothing while printing.
  virtual void HK_draw_bounds_outline_of_in_context(KOT_Graphic_Draw *draw, HK_Drawing_Context *context);

 protected:
  ~HK_Bounds_Outline_Overlay() override;
};

// The bounds outline overlay under the name the engine's start-up sets it
// up by: the painter of a graphic's frame outlines.
class HK_Frame_Outline_Painter : public HK_Bounds_Outline_Overlay {
  ZQ_DECLARE_CLASS(HK_Frame_Outline_Painter)
};

class HK_Null_Event_Qualifier : public HK_Event_Qualifier_Interface {
  ZQ_DECLARE_CLASS(HK_Null_Event_Qualifier)

  uint8_t is_enabled = 1;

  HK_Null_Event_Qualifier *KOF_init() override;
  uint8_t HK_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  uint8_t HK_validate_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  uint8_t HK_should_perform_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  uint8_t HK_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  void HK_did_handle_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  void HK_did_perform_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override;
  void HK_did_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *edit, ZQ_Root *event) override;
  uint8_t KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from, KOT_Rectangle to) override;

  uint8_t get_HK_is_enabled() const { return is_enabled; }
  void set_HK_qualifier_enabled(uint8_t value) { is_enabled = value; }
};

class HK_Null_Button_Delegate : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Null_Button_Delegate)
  virtual void HK_button_did_activate(ZQ_Root *behaviour);
};

extern "C" void HK_bounds_outline_overlay_class_setup(int32_t phase);
