// Pop-up and pull-down buttons and the context menus of edit parts: a
// list of control items, the selected index and the menu's layout; the
// menu items panel shows them and reports the user's choice.
#pragma once

#include "engine/controls/hk_button_behavior.h"
#include "engine/parts/hk_popup_behaviour_interface.h"

class KOF_Object_Array;
class KOF_Widestring;

// A menu item or button item: target, action, the number it carries for
// its user, enabled state and disabled look, on state, tag (its place in
// its list), the action kind the button that shows it takes on, and title.
class HK_Control_Item : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Control_Item)

  ZQ_Root *target = nullptr;  // not owned
  ZQ_Selector action = nullptr;
  uint32_t index_value = 0;
  uint8_t enabled = 1;
  uint32_t disabled_look = 0;
  uint8_t on_state = 0;
  uint32_t tag = 0xFFFFFFFFu;
  uint32_t form_role = 0;  // the action kind
  KOF_Widestring *title = nullptr;  // owned

  // An item with an empty title.
  HK_Control_Item *KOF_init() override;
  // An item with a copy of the title.
  virtual HK_Control_Item *HK_init_with_title(KOF_Widestring *text);

  ZQ_Root *get_HK_target() const { return target; }
  void set_HK_target(ZQ_Root *value) { target = value; }
  ZQ_Root *get_KOI_target() const { return target; }
  void set_KOI_target(ZQ_Root *value) { target = value; }
  ZQ_Selector get_HK_action() const { return action; }
  void set_HK_action(ZQ_Selector value) { action = value; }
  ZQ_Selector get_KOI_action() const { return action; }
  void set_KOI_action(ZQ_Selector value) { action = value; }
  uint32_t get_HK_index_value() const { return index_value; }
  void set_HK_index_value(uint32_t value) { index_value = value; }
  uint8_t get_HK_state() const { return on_state; }
  void set_HK_state(uint8_t value) { on_state = value; }
  uint32_t get_HK_tag() const { return tag; }
  void set_HK_tag(uint32_t value) { tag = value; }
  uint32_t get_HK_disabled_look() const { return disabled_look; }
  void set_HK_disabled_look(uint32_t value) { disabled_look = value; }
  uint32_t get_HK_action_kind() const { return form_role; }
  void set_HK_action_kind(uint32_t value) { form_role = value; }
  KOF_Widestring *get_HK_title() const { return title; }
  uint8_t get_HK_is_enabled() const { return enabled; }
  void set_HK_qualifier_enabled(uint8_t value) { enabled = value; }
  uint8_t get_KOI_is_enabled() const { return enabled; }
  void set_KOI_is_enabled(uint8_t value) { enabled = value; }

 protected:
  ~HK_Control_Item() override;
};

enum HK_Popup_Mode : uint32_t {
  HK_POPUP_CHOICE = 0,     // each item a choice, the chosen one marked on
  HK_POPUP_PULL_DOWN = 1,  // item 0 titles the button and cannot be chosen
};

// The menu panel's variant.
enum HK_Menu_Kind : uint32_t {
  HK_MENU_NO_LAYOUT = 1,
  HK_MENU_LIST = 101,
  HK_MENU_SCROLLING_LIST = 102,
};

// Where the menu's rows are measured against.
enum HK_Menu_Layout_Mode : uint32_t {
  HK_MENU_IN_WINDOW = 1,
  HK_MENU_ON_SCREEN = 2,
};

inline constexpr uint32_t HK_NO_INDEX = UINT32_MAX;

class HK_Popup_Button_Qualifier : public HK_Button_Behavior {
  ZQ_DECLARE_CLASS(HK_Popup_Button_Qualifier)

  uint32_t popup_mode = HK_POPUP_CHOICE;
  uint32_t selected_index = HK_NO_INDEX;
  uint8_t popup_option = 0;
  uint32_t menu_placement = 2;
  uint32_t menu_kind = HK_MENU_NO_LAYOUT;
  double menu_height_limit = 0;
  double menu_row_height = 0;
  KOF_Object_Array *items = nullptr;  // owned, owns its items
  ZQ_Root *open_menu = nullptr;       // retained while open

  // A pull-down behaviour for a graphic's context menu with the title item
  // "Edit"; the caller owns it.
  static HK_Popup_Button_Qualifier *HK_popup_menu_for_graphic(KOT_Graphic_Master *graphic);

  HK_Popup_Button_Qualifier *KOF_init() override;
  HK_Popup_Button_Qualifier *HK_init_with_public_graphic(ZQ_Root *public_object) override;
  // The button's looks, then the chosen item's title on them: a pop-up that
  // takes over another control shows its choice there.
  void HK_take_appearance_from(HK_Control_Qualifier *other) override;

  // ---- Items (outside indexes count without the title item) ----
  uint32_t get_HK_item_count() const;
  KOF_Object_Array *get_HK_items() const { return items; }
  HK_Control_Item *HK_item_at_index(uint32_t index) const;
  HK_Control_Item *HK_add_item();
  HK_Control_Item *HK_add_item_with_title(KOF_Widestring *title);
  HK_Control_Item *HK_add_item_with_title_action(KOF_Widestring *title, ZQ_Selector action);
  HK_Control_Item *HK_add_titled_item_action(KOF_Widestring *title, ZQ_Selector action);
  // The third argument is not kept.
  HK_Control_Item *HK_add_item_with_title_action_option(KOF_Widestring *title, ZQ_Selector action, uint32_t option);
  void HK_remove_all_items();
  uint32_t HK_index_of_title(KOF_Widestring *title) const;
  uint32_t HK_index_of_target_action(ZQ_Root *target, ZQ_Selector action) const;
  uint32_t HK_index_of_item(HK_Control_Item *item) const;

  // ---- Selection ----
  void HK_select_item_at_index(uint32_t index);
  uint32_t get_HK_selected_index() const { return selected_index; }
  void set_HK_stored_selected_index(uint32_t index) { selected_index = index; }
  HK_Control_Item *get_HK_selected_item() const;

  // ---- Menu ----
  void HK_send_action() override;
  void HK_open_menu();
  // The first argument is not read.
  void HK_open_context_menu_view_at(ZQ_Root *unused, ZQ_Root *view, KOT_Point point);
  // The same under the name the table's context menu uses (the event is
  // not read).
  void HK_pop_up_for_event_in_view_at(ZQ_Root *event, ZQ_Root *view, KOT_Point point) {
    HK_open_context_menu_view_at(event, view, point);
  }
  // Called by the menu panel with the picked item.
  void HK_choose_item(HK_Control_Item *item);
  void HK_close_menu();
  void HK_dismiss_menu();
  uint8_t get_HK_menu_is_open();
  double HK_menu_width_for_font(ZQ_Root *font);
  // The width of the widest item title in the font (the menu panel's
  // measure).
  double get_HK_widest_item_width(ZQ_Root *font) { return HK_menu_width_for_font(font); }
  void HK_size_menu_for_view_mode(ZQ_Root *view, uint32_t mode);

  // ---- Overrides ----
  void HK_update_state(uint8_t value) override;
  void HK_take_enabled_from(HK_Control_Qualifier *other) override;
  void HK_perform_action() override;
  void HK_control_did_hover(ZQ_Root *control);
  // The button's frame change; the indicator children (from the third on)
  // keep their size and height above the bottom and end 5 inside the right.
  void HK_set_frame(KOT_Rectangle frame) override;
  void HK_end_panel_session() override;

  uint32_t get_HK_popup_mode() const { return popup_mode; }
  // 1 in pull-down mode.
  uint8_t get_HK_pulls_down() const { return popup_mode == HK_POPUP_PULL_DOWN ? 1 : 0; }
  void set_HK_popup_mode(uint32_t value) { popup_mode = value; }
  uint8_t get_HK_popup_option() const { return popup_option; }
  void set_HK_popup_option(uint8_t value) { popup_option = value; }
  uint32_t get_HK_menu_placement() const { return menu_placement; }
  void set_HK_menu_placement(uint32_t value) { menu_placement = value; }
  uint32_t get_HK_menu_kind() const { return menu_kind; }
  void set_HK_menu_kind(uint32_t value) { menu_kind = value; }
  double get_HK_menu_height_limit() const { return menu_height_limit; }
  // The largest list height before the menu scrolls (the height limit).
  double get_HK_menu_max_height() const { return menu_height_limit; }
  void set_HK_menu_height_limit(double value) { menu_height_limit = value; }
  double get_HK_menu_row_height() const { return menu_row_height; }
  void set_HK_menu_row_height(double value) { menu_row_height = value; }

 protected:
  ~HK_Popup_Button_Qualifier() override;

 private:
  void set_up_fields();
  uint32_t offset() const;
  HK_Control_Item *append_item(KOF_Widestring *title, ZQ_Selector action);
  // Fetches, places and remembers the menu panel; the delegate's steps.
  ZQ_Root *prepare_menu(ZQ_Root *view);
  void release_menu(bool dismiss);
};

// The pop-up behaviour of a context menu an edit part built: a pull-down
// for the graphic (title item "Edit") holding a copy of the menu's items,
// popped up in a view at a point. Edit parts make it by name.
class HK_Context_Menu_Popup : public HK_Popup_Behaviour_Interface {
  ZQ_DECLARE_CLASS(HK_Context_Menu_Popup)

  HK_Popup_Button_Qualifier *popup = nullptr;  // owned

  HK_Context_Menu_Popup *HK_init_with_graphic(ZQ_Root *graphic) override;
  // Each item of the menu, its title item first, becomes a real item.
  void HK_set_context_menu(HK_Context_Menu *menu) override;
  void HK_open_context_menu_view_at(ZQ_Root *sender, ZQ_Root *view, KOT_Point point) override;
  uint8_t get_HK_menu_is_open() override;
  void HK_dismiss_context_menu() override;
  HK_Popup_Button_Qualifier *get_HK_popup_button() const { return popup; }

 protected:
  ~HK_Context_Menu_Popup() override;
};

// Makes the class records of the qualifiers, control behaviours and the
// declared panel classes (phase 1), so they can be made by name.
extern "C" void HK_controls_class_setup(int32_t phase);
