// The controller of the status bar's "Tools" pull-down: it fills the
// pop-up each time it opens (titles and enabling from the document's
// state) and performs the chosen item on the document's page: make a
// legend, make trend lines, switch event qualifiers, execute one animation
// step, start or stop the animation.
#pragma once

#include "foundation/core/zq_root.h"

class HK_Control_Item;

// The selectable items, as the pull-down reports them (after the title).
enum HK_Tools_Item : uint32_t {
  HK_TOOLS_MAKE_LEGEND = 0,
  HK_TOOLS_MAKE_TRENDS = 1,
  HK_TOOLS_EVENT_QUALIFIERS = 2,
  HK_TOOLS_EXECUTE = 3,
  HK_TOOLS_ANIMATION = 4,
};

class HK_Tools_Menu : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Tools_Menu)

  ZQ_Root *document = nullptr;  // not owned
  uint8_t usable = 0;
  // The pop-up's items (owned by the pop-up).
  HK_Control_Item *legend_item = nullptr;
  HK_Control_Item *trends_item = nullptr;
  HK_Control_Item *qualifier_item = nullptr;
  HK_Control_Item *execute_item = nullptr;
  HK_Control_Item *animation_item = nullptr;

  virtual HK_Tools_Menu *init_HK_with_document(ZQ_Root *for_document);
  // The pop-up (its behaviour or its public graphic) is about to open.
  virtual void HK_control_did_begin_panel(ZQ_Root *control);
  virtual void HK_update_legend_item();
  virtual void HK_update_trends_item();
  virtual void HK_update_qualifier_item();
  virtual void HK_update_execute_item();
  virtual void HK_update_animation_item();
  virtual void HK_perform_tool_at_index(uint32_t index);
  virtual void HK_tool_make_legend();
  virtual void HK_tool_make_trends();
  virtual void HK_tool_toggle_event_qualifiers();
  virtual void HK_tool_execute();
  virtual void HK_tool_toggle_animation();

  ZQ_Root *get_HK_document() { return document; }
  uint8_t get_HK_is_usable() { return usable; }
};

extern "C" void HK_tools_menu_class_setup(int32_t phase);
