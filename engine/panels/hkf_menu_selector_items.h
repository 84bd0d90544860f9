// The menu panel of engine-drawn pop-up buttons: one item button per item
// of the pop-up, stacked in a column (item 0 at the top) inside a kind-3
// inspector background, scrolling when the list is taller than 0.7 of the
// window. The template book "HKF_Menu_Selector_Items" holds one item
// button whose program repeats it through updateButton: while the answer
// is not nil.
#pragma once

#include "engine/controls/hk_value_panels.h"
#include "toolkit/kit/kot_color_value.h"

class HK_Popup_Button_Qualifier;
class KOF_Object_Array;
class KOF_String;
class KOI_Scroll_View;
class KOI_View;

// The menu's measures: the list height of n rows, the row height for n
// items (30 for fewer than 6, else 24) and the panel width for the widest
// title.
double HKF_menu_list_height(uint32_t count, double row_height);
double HKF_menu_row_height(uint32_t count);
double HKF_menu_width(double widest_title);
// The list's height limit: 0.7 of the available height.
constexpr double HKF_MENU_HEIGHT_FRACTION = 0.7;

class HKF_Menu_Selector_Items : public HK_Menu_Panel_Interface {
  ZQ_DECLARE_CLASS(HKF_Menu_Selector_Items)

  KOI_Scroll_View *scroll_view = nullptr;  // owned; the scrolling variant's
  uint8_t shown = 0;
  uint32_t presentation = 1;
  double maximum_height = 159.0;
  HK_Popup_Button_Qualifier *popup = nullptr;  // not owned; also the panel session
  double width = 60.0;
  double row_height = 30.0;
  ZQ_Root *checked_button = nullptr;   // public control; not owned
  uint32_t item_count = 0;
  KOF_Object_Array *item_buttons = nullptr;  // owned array (public controls, in connection order)
  uint32_t button_counter = 0;
  KOF_String *button_name = nullptr;  // owned: "item_button"
  KOT_Color_Record title_color = {};    // the titles' colour as the book has it
  uint8_t has_title_color = 0;

  HKF_Menu_Selector_Items *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                                 uint32_t code) override;
  void KOT_register_outlets() override;
  virtual void HK_build_panel();
  virtual void HKF_build_plain_list();
  virtual void HKF_build_scrolling_list();
  virtual void HKF_resize_list();
  void KOT_update_labels() override;
  // The item button's program asks for its item: the next item while there
  // is one, nil when all are made.
  virtual ZQ_Root *updateButton(ZQ_Root *button);
  // Present beside the pop-up's control, or at a point of a view; 1 when
  // presented. A pop-up without items is not presented.
  virtual uint8_t HKF_present_items_of(ZQ_Root *popup_behaviour);
  virtual uint8_t HKF_present_items_of_in_view_at_point(ZQ_Root *popup_behaviour, ZQ_Root *view, KOT_Point point);
  uint8_t HK_present_menu_for(ZQ_Root *behaviour) override { return HKF_present_items_of(behaviour); }
  uint8_t HK_present_context_menu_for_view_at(ZQ_Root *behaviour, ZQ_Root *view, KOT_Point point) override {
    return HKF_present_items_of_in_view_at_point(behaviour, view, point);
  }
  virtual void HKF_scroll_to_selected_item();
  virtual void HKF_item_chosen(ZQ_Root *button);
  virtual uint8_t KOT_finish_panel();
  void KOT_close_panel() override;
  virtual void HKF_popup_session_did_end(ZQ_Root *popup_behaviour);
  virtual void KOT_popover_will_close(ZQ_Root *controller);
  virtual void KOT_popover_did_close(ZQ_Root *controller);

  double get_HKF_width() const { return width; }
  double get_HKF_row_height() const { return row_height; }
  double get_HKF_maximum_height() const { return maximum_height; }
  uint32_t get_HKF_item_count() const { return item_count; }
  KOF_Object_Array *get_HKF_item_buttons() const { return item_buttons; }
  ZQ_Root *get_HKF_checked_button() const { return checked_button; }
  HK_Popup_Button_Qualifier *get_HKF_popup() const { return popup; }
  uint8_t get_HKF_shown() const { return shown; }
  KOI_Scroll_View *get_HKF_scroll_view() const { return scroll_view; }
  void set_KOT_variant(uint32_t value) { variant = value; }

 protected:
  ~HKF_Menu_Selector_Items() override;

 private:
  // The list height of the current item count and row height.
  double list_height() const { return HKF_menu_list_height(item_count, row_height); }
  void load_list(bool scrolls);
  uint8_t prepare_items(ZQ_Root *popup_behaviour, ZQ_Root *view);
  void did_present(ZQ_Root *page, ZQ_Root *subject_view);
};

extern "C" void HKF_menu_selector_items_class_setup(int32_t phase);
