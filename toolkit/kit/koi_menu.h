// Menus, menu items, pop-up buttons and their cells, and the context-menu
// builder. On this platform the facades are the model: a menu keeps its
// items, a pop-up button its menu and selection, and popping a menu up is
// recorded by the window layer's menu tracking (platform/ui/menu).
//
// Conventions: indexes are unsigned 32-bit with 0xFFFFFFFF for none, item
// states 0 off and 1 on, the pop-up type 0 (list) or 1 (pull-down);
// _string members take UTF-8 byte strings, _widestring members wide ones.
#pragma once

#include "toolkit/kit/koi_cell.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_object.h"

class KOF_Object_Array;
class KOF_String;
class KOF_Widestring;
class KOI_Menu_Item;
class KOT_Event_Record;


// Platform item states.
enum KOI_Menu_Item_State : int32_t {
  KOI_MENU_ITEM_MIXED = -1,
  KOI_MENU_ITEM_OFF = 0,
  KOI_MENU_ITEM_ON = 1,
};

enum KOI_Pop_Up_Type : uint32_t {
  KOI_POP_UP_LIST = 0,
  KOI_POP_UP_PULL_DOWN = 1,
};

class KOI_Menu : public KOI_Object {
  ZQ_DECLARE_CLASS(KOI_Menu)

  ZQ_Root *KOI_delegate = nullptr;  // not owned
  uint8_t KOI_is_visible = 1;
  uint8_t KOI_auto_enables_items = 1;
  KOF_Widestring *KOI_title = nullptr;     // owned
  KOF_Object_Array *KOI_items = nullptr;   // retaining
  KOI_Menu_Item *KOI_highlighted = nullptr;  // not owned

  KOI_Menu *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
  virtual KOI_Menu *KOI_init_with_title_string(KOF_String *title);
  virtual KOI_Menu *KOI_init_with_title_widestring(KOF_Widestring *title);
  // Pops the menu up at the record's location in the view.
  static void KOI_popup_context_menu_with_user_record_for_view(KOI_Menu *menu, KOT_Event_Record *record,
                                                               ZQ_Root *view);
  // Places the item (nil: none) at the point of the view.
  virtual void KOI_popup_menu_positioning_item_at_location_in_view(KOI_Menu_Item *item, KOT_Point point,
                                                                  ZQ_Root *view);
  ZQ_Root *get_KOI_delegate() { return KOI_delegate; }
  void set_KOI_delegate(ZQ_Root *value) { KOI_delegate = value; }
  uint8_t get_KOI_is_visible() { return 1; }
  void set_KOI_is_visible(uint8_t) {}
  uint8_t get_KOI_auto_enables_items() { return KOI_auto_enables_items; }
  void set_KOI_auto_enables_items(uint8_t value) { KOI_auto_enables_items = value; }
  KOF_Widestring *get_KOI_title() { return KOI_title; }
  virtual void KOI_append_item(KOI_Menu_Item *item);
  virtual KOI_Menu_Item *KOI_append_item_with_title_string_action_key_equivalent(KOF_String *title, ZQ_Selector action,
                                                                                KOF_String *key);
  virtual KOI_Menu_Item *KOI_append_item_with_title_widestring_action_key_equivalent(KOF_Widestring *title,
                                                                                    ZQ_Selector action,
                                                                                    KOF_Widestring *key);
  virtual KOI_Menu_Item *KOI_append_item_with_title_string_action(KOF_String *title, ZQ_Selector action);
  virtual KOI_Menu_Item *KOI_append_item_with_title_widestring_action(KOF_Widestring *title, ZQ_Selector action);
  // The key equivalent is n in decimal: every digit for the byte-string
  // form, only the first for the wide-string form.
  virtual KOI_Menu_Item *KOI_append_item_with_title_string_action_command_key_index(KOF_String *title,
                                                                                   ZQ_Selector action, uint32_t n);
  virtual KOI_Menu_Item *KOI_append_item_with_title_widestring_action_command_key_index(KOF_Widestring *title,
                                                                                       ZQ_Selector action,
                                                                                       uint32_t n);
  virtual KOI_Menu_Item *KOI_item_with_title_string(KOF_String *title);
  virtual KOI_Menu_Item *KOI_item_with_title_widestring(KOF_Widestring *title);
  // A new item with the title and a submenu of the same title; answers the
  // submenu (the item keeps it).
  virtual KOI_Menu *KOI_append_menu_with_title_string(KOF_String *title);
  virtual KOI_Menu *KOI_append_menu_with_title_widestring(KOF_Widestring *title);
  // Empties the receiver, then one item per source item: its title, the
  // selector, key equivalents "1".."9" for the first nine items, the
  // source's enabled state, tag = position, the target.
  virtual void KOI_duplicate_items_from_menu_using_redirect_selector_redirect_target(KOI_Menu *source,
                                                                                    ZQ_Selector selector,
                                                                                    ZQ_Root *target);
  virtual void KOI_empty();
  virtual KOI_Menu_Item *KOI_item_with_tag(uint32_t tag);
  virtual KOI_Menu_Item *KOI_highlighted_item() { return KOI_highlighted; }
  // Ends the tracking; 1: animated.
  virtual void KOI_dismiss_with_animation(uint32_t animated);
  // Tracking, as the window layer (or a test) drives it: the delegate hears
  // that the menu is about to show (menuNeedsUpdate:, then
  // menu:updateItem:atIndex:shouldCancel: for each item until one answers
  // NO), that an item is highlighted (menu:willHighlightItem:) and that the
  // menu closed (menuDidClose:). A delegate that does not answer a call is
  // skipped for it.
  virtual void KOT_track_menu_opening();
  virtual void KOT_track_highlight_item(KOI_Menu_Item *item);
  virtual void KOT_track_menu_closing();
  uint32_t KOI_number_of_items();
  KOI_Menu_Item *KOI_item_at_index(uint32_t index);
  // Index of the identical item, else 0xFFFFFFFF.
  uint32_t KOI_index_of_item(KOI_Menu_Item *item);

 protected:
  ~KOI_Menu() override;
};

class KOI_Menu_Item : public KOI_Object {
  ZQ_DECLARE_CLASS(KOI_Menu_Item)

  ZQ_Root *KOI_target = nullptr;  // not owned
  ZQ_Selector KOI_action = nullptr;
  uint32_t KOI_tag = 0;
  uint8_t KOI_is_enabled = 1;
  uint8_t KOI_state = 0;
  KOI_Menu *KOI_submenu = nullptr;  // retained
  int32_t KOI_platform_state = KOI_MENU_ITEM_OFF;
  uint8_t KOI_is_separator = 0;
  KOF_Widestring *KOI_title = nullptr;           // owned
  KOF_Widestring *KOI_key_equivalent = nullptr;  // owned
  uint8_t KOI_is_hidden = 0;  // a hidden item is kept but not shown

  KOI_Menu_Item *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
  // A new separator item (the caller owns it).
  static KOI_Menu_Item *KOI_separator_item();
  // Nil titles and key equivalents are empty.
  virtual KOI_Menu_Item *KOI_init_with_title_widestring_action_key_equivalent(KOF_Widestring *title, ZQ_Selector action,
                                                                             KOF_Widestring *key);
  virtual KOI_Menu_Item *KOI_init_with_title_widestring_action(KOF_Widestring *title, ZQ_Selector action);
  ZQ_Root *get_KOI_target() { return KOI_target; }
  void set_KOI_target(ZQ_Root *value) { KOI_target = value; }
  ZQ_Selector get_KOI_action() { return KOI_action; }
  void set_KOI_action(ZQ_Selector value) { KOI_action = value; }
  // Target and action; the type is not used.
  virtual void KOI_append_target_action_type(ZQ_Root *target, ZQ_Selector action, uint32_t type);
  uint32_t get_KOI_tag() { return KOI_tag; }
  void set_KOI_tag(uint32_t value) { KOI_tag = value; }
  // YES when on or mixed.
  uint8_t get_KOI_state() { return KOI_platform_state != KOI_MENU_ITEM_OFF; }
  // On for 1, off for anything else.
  void set_KOI_state(uint32_t value);
  // The platform state as given.
  void KOI_update_to_state(uint32_t value);
  int32_t get_KOI_platform_state() { return KOI_platform_state; }
  uint8_t get_KOI_is_enabled() { return KOI_is_enabled; }
  void set_KOI_is_enabled(uint8_t value) { KOI_is_enabled = value; }
  KOI_Menu *get_KOI_submenu() { return KOI_submenu; }
  void set_KOI_submenu(KOI_Menu *menu);
  void KOI_update_to_title_widestring(KOF_Widestring *title);
  KOF_Widestring *get_KOI_title() { return KOI_title; }
  KOF_Widestring *get_KOI_key_equivalent() { return KOI_key_equivalent; }
  uint8_t get_KOI_is_separator() { return KOI_is_separator; }
  uint8_t get_KOI_is_hidden() { return KOI_is_hidden; }
  void set_KOI_is_hidden(uint8_t value) { KOI_is_hidden = value ? 1 : 0; }

 protected:
  ~KOI_Menu_Item() override;
};

// The kit's answers to a pop-up button's menu; the defaults here.
class KOT_Pop_Up_Button_Delegate : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Pop_Up_Button_Delegate)
  // YES.
  virtual uint8_t KOI_pop_up_button_update_item_at_index_should_cancel(ZQ_Root *button, KOI_Menu_Item *item,
                                                                      uint32_t index, uint8_t should_cancel);
  virtual void KOI_update_pop_up_button(ZQ_Root *button);
  virtual void KOI_pop_up_button_will_highlight_item(ZQ_Root *button, KOI_Menu_Item *item);
};

// What a pop-up button and its cell share: the menu, the selection and
// the title shown.
struct KOI_Pop_Up_State {
  KOI_Menu *menu = nullptr;  // retained
  uint32_t selected = KOI_NO_INDEX;
  KOF_Widestring *title = nullptr;  // owned
};

class KOI_Pop_Up_Button : public KOI_Button {
  ZQ_DECLARE_CLASS(KOI_Pop_Up_Button)

  uint8_t KOI_auto_enables_items = 1;
  uint32_t KOI_pop_up_type = KOI_POP_UP_LIST;
  ZQ_Root *KOI_menu_delegate = nullptr;  // not owned
  KOI_Pop_Up_State pop_up;

  KOI_Pop_Up_Button *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
  uint8_t get_KOI_auto_enables_items() { return KOI_auto_enables_items; }
  void set_KOI_auto_enables_items(uint8_t value) { KOI_auto_enables_items = value; }
  KOI_Menu *get_KOI_menu() { return pop_up.menu; }
  KOI_Menu *KOI_menu() { return pop_up.menu; }
  void set_KOI_menu(KOI_Menu *menu);
  ZQ_Root *get_KOI_menu_delegate() { return KOI_menu_delegate; }
  // Stores the delegate and makes the button its menu's delegate.
  void set_KOI_menu_delegate(ZQ_Root *value);
  // The window system's pop-up view names the same object so.
  ZQ_Root *get_KOI_menu_delegate_object() { return KOI_menu_delegate; }
  void set_KOI_menu_delegate_object(ZQ_Root *value) { set_KOI_menu_delegate(value); }
  uint32_t get_KOI_pop_up_type() { return KOI_pop_up_type == KOI_POP_UP_PULL_DOWN ? 1 : 0; }
  void set_KOI_pop_up_type(uint32_t value) { KOI_pop_up_type = value == 1 ? KOI_POP_UP_PULL_DOWN : KOI_POP_UP_LIST; }
  virtual uint32_t KOI_number_of_items();
  virtual uint32_t KOI_index_of_item_with_title_widestring(KOF_Widestring *title);
  virtual uint32_t KOI_index_of_item_with_target_action(ZQ_Root *target, ZQ_Selector action);
  // 0xFFFFFFFF (or any index past the items) selects nothing.
  virtual void KOI_select_item_at_index(uint32_t index);
  virtual uint32_t KOI_index_of_selected_item();
  virtual KOI_Menu_Item *KOI_selected_item();
  virtual KOI_Menu_Item *KOI_item_at_index(uint32_t index);
  virtual void KOI_update_item_having_title_string_to_choice(KOF_String *title, uint8_t choice);
  void KOI_update_to_title_widestring(KOF_Widestring *title) override;
  KOF_Widestring *get_KOI_title() override;
  // The title of the first item with the tag, else of item `value`; a
  // need-to-fix report when neither exists.
  virtual void KOI_update_to_tag_index(uint32_t value);
  virtual uint32_t KOI_index_of_item(KOI_Menu_Item *item);
  virtual KOI_Menu_Item *KOI_append_item_with_title_string(KOF_String *title);
  virtual KOI_Menu_Item *KOI_append_item_with_title_widestring(KOF_Widestring *title);
  // The menu's delegate calls, forwarded to the kit delegate when it
  // answers them (defaults otherwise).
  virtual uint8_t KOT_menu_update_item_at_index_should_cancel(KOI_Menu *menu, KOI_Menu_Item *item, uint32_t index,
                                                              uint8_t should_cancel);
  virtual void KOT_menu_needs_update(KOI_Menu *menu);
  virtual void KOT_menu_will_highlight_item(KOI_Menu *menu, KOI_Menu_Item *item);
  // Draws the shown title through the device (an embedded view of kind 2).
  void KOI_draw_using_context(KOT_Drawing_Device_Interface *context) override;

 protected:
  ~KOI_Pop_Up_Button() override;
};

// The window system's pop-up button: the facade's button, which holds the
// menu delegate object and is the delegate of its own menu (forwarding the
// menu's delegate calls to the kit's delegate).
class KOT_Pop_Up_Button_View : public KOI_Pop_Up_Button {
  ZQ_DECLARE_CLASS(KOT_Pop_Up_Button_View)
  KOT_Pop_Up_Button_View *KOF_init() override;
};

class KOI_Menu_Item_Cell : public KOI_Button_Cell {
  ZQ_DECLARE_CLASS(KOI_Menu_Item_Cell)
  KOI_Menu_Item_Cell *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
};

class KOI_Pop_Up_Button_Cell : public KOI_Menu_Item_Cell {
  ZQ_DECLARE_CLASS(KOI_Pop_Up_Button_Cell)

  uint8_t KOI_auto_enables_items = 1;
  KOI_Pop_Up_State pop_up;

  KOI_Pop_Up_Button_Cell *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
  uint8_t get_KOI_auto_enables_items() { return KOI_auto_enables_items; }
  void set_KOI_auto_enables_items(uint8_t value) { KOI_auto_enables_items = value; }
  // The cell's own menu (made on first need).
  KOI_Menu *KOT_cell_menu();
  virtual uint32_t KOI_number_of_items();
  virtual uint32_t KOI_index_of_item_with_title_widestring(KOF_Widestring *title);
  virtual void KOI_select_item_at_index(uint32_t index);
  virtual uint32_t KOI_index_of_selected_item();
  virtual KOI_Menu_Item *KOI_selected_item();
  virtual KOI_Menu_Item *KOI_item_at_index(uint32_t index);
  virtual void KOI_update_item_having_title_to_choice(KOF_String *title, uint8_t choice);
  virtual void KOI_update_to_title_widestring(KOF_Widestring *title);
  KOF_Widestring *get_KOT_shown_title() { return pop_up.title; }
  virtual void KOI_update_to_tag_index(uint32_t value);
  virtual uint32_t KOI_index_of_item(KOI_Menu_Item *item);
  virtual KOI_Menu_Item *KOI_append_item_with_title_string(KOF_String *title);
  virtual KOI_Menu_Item *KOI_append_item_with_title_widestring(KOF_Widestring *title);

 protected:
  ~KOI_Pop_Up_Button_Cell() override;
};

// Builds a context menu from items added one by one; popping it up hands
// the pending items to a new menu, so the next context menu starts empty.
class KOT_Context_Menu_Builder : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Context_Menu_Builder)

  KOF_Object_Array *pending_items = nullptr;  // owns the items
  KOI_Menu *last_menu = nullptr;              // owned

  KOT_Context_Menu_Builder *KOF_init() override;
  // A new builder the caller owns.
  static KOT_Context_Menu_Builder *KOT_new_context_menu_builder();
  // The one shared builder.
  static KOT_Context_Menu_Builder *get_KOT_shared_instance();
  virtual KOI_Menu_Item *KOT_add_item_with_title_widestring_action_key_equivalent(KOF_Widestring *title,
                                                                                 ZQ_Selector action,
                                                                                 KOF_Widestring *key);
  virtual KOI_Menu_Item *KOT_add_item_with_title_widestring_action(KOF_Widestring *title, ZQ_Selector action);
  virtual KOI_Menu_Item *KOT_add_separator_item();
  virtual void KOT_pop_up_menu_positioning_item_at_location_in_view(KOI_Menu_Item *item, KOT_Point point,
                                                                   ZQ_Root *view);
  virtual void KOT_dismiss_with_animation(uint32_t animated);
  virtual void KOT_hide_panel();
  KOI_Menu *get_KOT_last_menu() { return last_menu; }
  uint32_t get_KOT_pending_count();

 protected:
  ~KOT_Context_Menu_Builder() override;
};
