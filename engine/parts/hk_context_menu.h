// The items of a graphic's context menu as the edit part builds them: a
// title, the key it was localised under and whether it is enabled. The
// pop-up menu behaviour made for the graphic takes a copy of them and
// stays with the menu, which the page pops up.
#pragma once

#include "engine/parts/hk_popup_behaviour_interface.h"
#include "foundation/core/zq_root.h"

class HK_Popup_Behaviour_Interface;
class KOF_Object_Array;
class KOF_String;
class KOF_Widestring;

class HK_Context_Menu_Item : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Context_Menu_Item)
  KOF_Widestring *title = nullptr;  // owned
  KOF_String *key = nullptr;        // owned, nil for the title item
  uint8_t is_enabled = 1;
  ZQ_Selector action = nullptr;  // the canvas's action for the key

  HK_Context_Menu_Item *KOF_init() override;
  KOF_Widestring *get_HK_title() const { return title; }
  KOF_String *get_HK_key() const { return key; }
  uint8_t get_HK_is_enabled() const { return is_enabled; }
  ZQ_Selector get_HK_action() const { return action; }
  void set_HK_action(ZQ_Selector value) { action = value; }
  // The canvas action an item of the key sends (nil for the title and
  // unknown keys).
  static ZQ_Selector HK_action_for_key(KOF_String *key);

 protected:
  ~HK_Context_Menu_Item() override;
};

class HK_Context_Menu : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Context_Menu)
  KOF_Object_Array *items = nullptr;  // owned, of HK_Context_Menu_Item
  HK_Popup_Behaviour_Interface *popup = nullptr;  // owned; shows the items

  HK_Context_Menu *KOF_init() override;
  // Appends an item with a copy of the title and the key (nil for none);
  // the item takes the canvas action of its key.
  HK_Context_Menu_Item *HK_add_item_key_enabled(KOF_Widestring *title, KOF_String *key, uint8_t enabled);
  uint32_t get_HK_item_count() const;
  // Nil past the end.
  HK_Context_Menu_Item *HK_item_at(uint32_t index) const;
  // Once every item is in: a pop-up behaviour made for the graphic takes
  // the items and is kept with the menu.
  void HK_attach_popup_for_graphic(ZQ_Root *graphic);
  HK_Popup_Behaviour_Interface *get_HK_popup() const { return popup; }

 protected:
  ~HK_Context_Menu() override;
};
