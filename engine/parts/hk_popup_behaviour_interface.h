// The pop-up menu a graphic's context menu is handed to. The context menu
// (parts) calls it; HK_Context_Menu_Popup (controls) provides it and is
// made by name. The base operations that show a menu send the
// need-to-overload report.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

class HK_Context_Menu;

inline constexpr const char *HK_POPUP_BEHAVIOUR_CLASS = "HK_Context_Menu_Popup";

// The pop-up menu of a graphic, which shows a built context menu.
class HK_Popup_Behaviour_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Popup_Behaviour_Interface)
  virtual HK_Popup_Behaviour_Interface *HK_init_with_graphic(ZQ_Root *graphic);
  // Takes the items to show (the menu keeps this behaviour, so the items
  // are copied, not retained).
  virtual void HK_set_context_menu(HK_Context_Menu *menu);
  // Pops the menu up in the view at the point (the first argument is not
  // read).
  virtual void HK_open_context_menu_view_at(ZQ_Root *sender, ZQ_Root *view, KOT_Point point);
  // Whether the menu is presented now.
  virtual uint8_t get_HK_menu_is_open();
  // Hides the menu and lets the graphic go.
  virtual void HK_dismiss_context_menu();
};

// A new pop-up for the graphic (the caller owns it): of the loaded class of
// the name above when it takes the interface on, otherwise of the
// interface itself. A test may name another class.
HK_Popup_Behaviour_Interface *HK_new_popup_behaviour(ZQ_Root *graphic);
void HK_set_popup_behaviour_class(ZQ_Class *cls);
