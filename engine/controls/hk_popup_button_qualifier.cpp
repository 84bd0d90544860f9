#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/parts/hk_popup_behaviour_interface.h"

#include "engine/controls/hk_value_panels.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_context_menu.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"

#include <algorithm>

ZQ_DEFINE_CLASS(HK_Control_Item, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HK_Popup_Button_Qualifier, HK_Button_Behavior, {}, {})

// ---- Items ----

HK_Control_Item *HK_Control_Item::KOF_init() {
  ZQ_Root::KOF_init();
  if (!title) title = (new KOF_Widestring)->KOF_init();
  return this;
}

HK_Control_Item *HK_Control_Item::HK_init_with_title(KOF_Widestring *text) {
  if (!KOF_init()) return nullptr;
  if (text) title->KOF_widestring_copy_from(text);
  return this;
}

HK_Control_Item::~HK_Control_Item() { ZQ_RELEASE(title); }

// ---- The pop-up ----

HK_Popup_Button_Qualifier *HK_Popup_Button_Qualifier::HK_popup_menu_for_graphic(KOT_Graphic_Master *graphic) {
  auto *menu = (new HK_Popup_Button_Qualifier)->KOF_init();
  if (!menu) return nullptr;
  menu->HK_attach_owner_graphic(graphic);
  menu->set_HK_popup_mode(HK_POPUP_PULL_DOWN);
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Edit"));
  menu->HK_add_item_with_title(title.get());
  return menu;
}

void HK_Popup_Button_Qualifier::set_up_fields() {
  popup_mode = HK_POPUP_CHOICE;
  selected_index = HK_NO_INDEX;
  popup_option = 0;
  menu_placement = 2;
  menu_kind = HK_MENU_NO_LAYOUT;
  menu_height_limit = menu_row_height = 0;
  if (!items) items = (new KOF_Object_Array)->KOF_init_with_capacity(16);
}

HK_Popup_Button_Qualifier *HK_Popup_Button_Qualifier::KOF_init() {
  return HK_init_with_public_graphic(nullptr);
}

HK_Popup_Button_Qualifier *HK_Popup_Button_Qualifier::HK_init_with_public_graphic(ZQ_Root *public_object) {
  if (!HK_Button_Behavior::HK_init_with_public_graphic(public_object)) return nullptr;
  set_up_fields();
  return this;
}

HK_Popup_Button_Qualifier::~HK_Popup_Button_Qualifier() {
  ZQ_RELEASE(open_menu);
  ZQ_RELEASE(items);
}

uint32_t HK_Popup_Button_Qualifier::offset() const { return popup_mode == HK_POPUP_PULL_DOWN ? 1 : 0; }

uint32_t HK_Popup_Button_Qualifier::get_HK_item_count() const {
  const uint32_t n = items ? items->length : 0;
  return n && popup_mode == HK_POPUP_PULL_DOWN ? n - 1 : n;
}

HK_Control_Item *HK_Popup_Button_Qualifier::HK_item_at_index(uint32_t index) const {
  if (!items || index == HK_NO_INDEX) return nullptr;
  const uint64_t at = uint64_t(index) + offset();
  return at < items->length ? static_cast<HK_Control_Item *>(items->elements[at]) : nullptr;
}

HK_Control_Item *HK_Popup_Button_Qualifier::append_item(KOF_Widestring *title, ZQ_Selector item_action) {
  ZQ_Ref<HK_Control_Item> item((new HK_Control_Item)->HK_init_with_title(title));
  item->tag = items->length;
  item->action = item_action;
  items->KOF_object_array_append_element(item.get());
  return item.get();
}

HK_Control_Item *HK_Popup_Button_Qualifier::HK_add_item() { return append_item(nullptr, nullptr); }

HK_Control_Item *HK_Popup_Button_Qualifier::HK_add_item_with_title(KOF_Widestring *title) {
  return HK_add_item_with_title_action(title, nullptr);
}

HK_Control_Item *HK_Popup_Button_Qualifier::HK_add_item_with_title_action(KOF_Widestring *title,
                                                                          ZQ_Selector item_action) {
  if (items->length == 0 && popup_mode == HK_POPUP_PULL_DOWN) set_HK_title(title);
  return append_item(title, item_action);
}

HK_Control_Item *HK_Popup_Button_Qualifier::HK_add_titled_item_action(KOF_Widestring *title, ZQ_Selector item_action) {
  return HK_add_item_with_title_action(title, item_action);
}

HK_Control_Item *HK_Popup_Button_Qualifier::HK_add_item_with_title_action_option(KOF_Widestring *title,
                                                                                 ZQ_Selector item_action, uint32_t) {
  return HK_add_item_with_title_action(title, item_action);
}

void HK_Popup_Button_Qualifier::HK_remove_all_items() {
  if (items) items->KOF_truncate_to_length(0);
  selected_index = HK_NO_INDEX;
}

uint32_t HK_Popup_Button_Qualifier::HK_index_of_title(KOF_Widestring *title) const {
  for (uint32_t i = offset(); title && i < items->length; ++i) {
    auto *item = static_cast<HK_Control_Item *>(items->elements[i]);
    if (item->title && item->title->KOF_widestring_equals(title)) return i - offset();
  }
  return HK_NO_INDEX;
}

uint32_t HK_Popup_Button_Qualifier::HK_index_of_target_action(ZQ_Root *item_target, ZQ_Selector item_action) const {
  for (uint32_t i = 0; i < items->length; ++i) {
    auto *item = static_cast<HK_Control_Item *>(items->elements[i]);
    if (item->target == item_target && item->action == item_action) return i < offset() ? HK_NO_INDEX : i - offset();
  }
  return HK_NO_INDEX;
}

uint32_t HK_Popup_Button_Qualifier::HK_index_of_item(HK_Control_Item *item) const {
  if (!item) return HK_NO_INDEX;
  uint32_t at = item->tag;
  if (at >= items->length) return HK_NO_INDEX;
  if (items->elements[at] != item) at = items->KOF_object_array_index_of_element(item);
  if (at >= items->length || at < offset()) return HK_NO_INDEX;
  return at - offset();
}

// ---- Selection ----

void HK_Popup_Button_Qualifier::HK_take_appearance_from(HK_Control_Qualifier *other) {
  HK_Button_Behavior::HK_take_appearance_from(other);
  if (HK_Control_Item *item = get_HK_selected_item()) set_HK_title(item->title);
}

void HK_Popup_Button_Qualifier::HK_select_item_at_index(uint32_t index) {
  if (popup_mode == HK_POPUP_CHOICE)
    if (HK_Control_Item *previous = get_HK_selected_item()) previous->on_state = 0;
  HK_Control_Item *item = HK_item_at_index(index);
  if (!item) {
    selected_index = HK_NO_INDEX;
    return;
  }
  if (popup_mode == HK_POPUP_CHOICE) item->on_state = 1;
  set_HK_title(item->title);
  selected_index = index;
}

HK_Control_Item *HK_Popup_Button_Qualifier::get_HK_selected_item() const { return HK_item_at_index(selected_index); }

void HK_Popup_Button_Qualifier::HK_update_state(uint8_t) {}

void HK_Popup_Button_Qualifier::HK_set_frame(KOT_Rectangle frame) {
  HK_Button_Behavior::HK_set_frame(frame);
  HK_Graphic_List *children = HK_children_of(control_graphic);
  if (!children || children->get_HK_graphic_count() < 3 || !control_graphic->bounds_part) return;
  const double old_minimum_y = control_graphic->bounds_part->bounds.reference.minimum.y;
  for (uint32_t i = 2; i < children->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *child = children->HK_graphic_at_index(i);
    if (!child || !child->bounds_part || !child->source_part) continue;
    const KOT_Rectangle r = child->bounds_part->bounds.reference;
    const double width = r.maximum.x - r.minimum.x, height = r.maximum.y - r.minimum.y;
    const double x1 = frame.maximum.x - 5 - width;
    const double y1 = frame.minimum.y + (r.minimum.y - old_minimum_y);
    child->source_part->HK_set_frame(KOT_Rectangle{{x1, y1}, {x1 + width, y1 + height}});
  }
}

void HK_Popup_Button_Qualifier::HK_take_enabled_from(HK_Control_Qualifier *other) {
  HK_Control_Qualifier::HK_take_enabled_from(other);
  const uint32_t index = selected_index == HK_NO_INDEX ? 0 : selected_index;
  const uint32_t saved = redisplay_mode;
  redisplay_mode = HK_REDISPLAY_NONE;
  selected_index = HK_NO_INDEX;
  HK_select_item_at_index(index);
  redisplay_mode = saved;
}

void HK_Popup_Button_Qualifier::HK_perform_action() { HK_Control_Qualifier::HK_perform_action(); }

// ---- Menu layout ----

void HK_Popup_Button_Qualifier::HK_size_menu_for_view_mode(ZQ_Root *view, uint32_t mode) {
  const uint32_t n = get_HK_item_count();
  menu_row_height = n < 6 ? 30 : 24;
  KOT_Rectangle available = {};
  if (mode == HK_MENU_IN_WINDOW || mode == HK_MENU_ON_SCREEN) {
    auto *kit_view = dynamic_cast<KOI_View *>(view);
    auto *window = kit_view ? dynamic_cast<KOI_Window *>(kit_view->get_KOI_window()) : nullptr;
    auto *screen = window && mode == HK_MENU_ON_SCREEN ? dynamic_cast<KOI_Screen *>(window->get_KOI_screen()) : nullptr;
    if (screen) {
      // On screen: the screen's visible frame in the window's coordinates.
      available = screen->get_KOI_visible_frame();
      window->KOI_convert_from_screen_rectangle(&available);
    } else if (window) {
      // In the window, and on screen for a window without a screen of its
      // own (a headless one): the window's frame.
      available = window->get_KOI_frame();
    }
  } else {
    menu_kind = HK_MENU_NO_LAYOUT;
    return;
  }
  menu_height_limit = 0.7 * (available.maximum.y - available.minimum.y);
  menu_kind = menu_height_limit < n * (menu_row_height + 2) - 1 ? HK_MENU_SCROLLING_LIST : HK_MENU_LIST;
}

double HK_Popup_Button_Qualifier::HK_menu_width_for_font(ZQ_Root *font) {
  // Set in the font, the widest title; without one, seven units a character.
  auto *measurer = dynamic_cast<KOT_Font *>(font);
  uint32_t longest = 0;
  double widest = 0;
  for (uint32_t i = offset(); items && i < items->length; ++i) {
    auto *item = static_cast<HK_Control_Item *>(items->elements[i]);
    if (!item->title) continue;
    longest = std::max(longest, item->title->length);
    if (measurer) widest = std::max(widest, measurer->KOT_width_of_text(item->title));
  }
  return measurer ? widest : 7.0 * longest;
}

// ---- Opening and choosing ----

void HK_Popup_Button_Qualifier::release_menu(bool dismiss) {
  if (!open_menu) return;
  if (dismiss)
    if (auto *panel = dynamic_cast<KOT_Selector_Panel *>(open_menu))
      if (KOT_Selector_Manager *manager = panel->get_KOT_selector_manager()) manager->KOT_dismiss_selector(panel);
  ZQ_RELEASE(open_menu);
}

ZQ_Root *HK_Popup_Button_Qualifier::prepare_menu(ZQ_Root *view) {
  KOT_Page_Layer *page = owner_page();
  KOT_Selector_Manager *manager = page ? page->get_KOT_selector_manager_if_any() : nullptr;
  if (!manager) {
    panel_session_state = HK_PANEL_SESSION_NONE;
    return nullptr;
  }
  manager->KOT_close_selectors();
  release_menu(false);
  HK_size_menu_for_view_mode(view, manager->get_KOT_presentation_kind());
  auto *panel = dynamic_cast<HK_Menu_Panel_Interface *>(manager->KOT_selector_of_class_variant(
      KOT_selector_panel_implementation_of(HK_Menu_Panel_Interface::KOF_class_record()), menu_kind));
  if (!panel) return nullptr;
  ZQ_Selector placement = KOF_selector_from_name("set_KOT_placement:");
  if (ZQ_Root *presenter = panel->get_KOT_owner(); presenter && presenter->KOF_responds_to_selector(placement)) {
    void *args[] = {&menu_placement};
    presenter->KOF_perform_selector_with_arguments(placement, "vI", args, nullptr);
  }
  panel->KOF_retain();
  open_menu = panel;
  tell_delegate("HK_control_did_begin_panel:");
  ZQ_Selector should_select = KOF_selector_from_name("HKE_popup_should_select:item:");
  if (delegate && delegate->KOF_responds_to_selector(should_select))
    for (uint32_t i = 0; i < items->length; ++i) {
      ZQ_Root *self = this;
      ZQ_Root *item = items->elements[i];
      uint8_t answer = 1;
      void *args[] = {&self, &item};
      delegate->KOF_perform_selector_with_arguments(should_select, "C@@", args, &answer);
      if (!answer) break;
    }
  return panel;
}

void HK_Popup_Button_Qualifier::HK_send_action() { HK_open_menu(); }

void HK_Popup_Button_Qualifier::HK_open_menu() {
  if (panel_session_state == HK_PANEL_SESSION_OPEN) return;
  if (panel_session_state == HK_PANEL_SESSION_ENDED) {
    panel_session_state = HK_PANEL_SESSION_NONE;
    return;
  }
  KOT_Page_Layer *page = owner_page();
  auto *panel = dynamic_cast<HK_Menu_Panel_Interface *>(prepare_menu(page ? page->get_KOT_host_view() : nullptr));
  if (panel && panel->HK_present_menu_for(this) == 1) {
    panel_session_state = HK_PANEL_SESSION_OPEN;
    pending_selector = panel;
  }
}

void HK_Popup_Button_Qualifier::HK_open_context_menu_view_at(ZQ_Root *, ZQ_Root *view, KOT_Point point) {
  auto *panel = dynamic_cast<HK_Menu_Panel_Interface *>(prepare_menu(view));
  if (!panel) return;
  if (!target) target = view;
  if (panel->HK_present_context_menu_for_view_at(this, view, point) == 1) {
    panel_session_state = HK_PANEL_SESSION_OPEN;
    pending_selector = panel;
  }
}

void HK_Popup_Button_Qualifier::HK_choose_item(HK_Control_Item *item) {
  release_menu(true);
  if (!item || item->tag == HK_NO_INDEX) return;
  // The item's tag is its stored position; the chosen index counts without
  // the title item.
  const uint32_t stored = item->tag;
  if (stored >= items->length || stored < offset()) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        KOF_selector_from_name("HK_choose_item:"), this, KOF_note("Pop up button index out of bounds."));
    return;
  }
  const uint32_t index = stored - offset();
  auto *chosen = static_cast<HK_Control_Item *>(items->elements[stored]);
  if (popup_mode == HK_POPUP_CHOICE) {
    if (HK_Control_Item *previous = get_HK_selected_item()) previous->on_state = 0;
    chosen->on_state = 1;
    set_HK_title(chosen->title);
  }
  selected_index = index;
  ZQ_Root *receiver = chosen->target ? chosen->target : target;
  ZQ_Selector sent = chosen->action ? chosen->action : action;
  ZQ_Root *sender = chosen->action ? static_cast<ZQ_Root *>(chosen) : public_graphic;
  // Without a receiver there is no responder chain here to send along.
  if (receiver && sent) receiver->KOF_perform_selector_with_object(sent, sender);
}

void HK_Popup_Button_Qualifier::HK_close_menu() { release_menu(true); }

void HK_Popup_Button_Qualifier::HK_dismiss_menu() { release_menu(true); }

uint8_t HK_Popup_Button_Qualifier::get_HK_menu_is_open() {
  uint8_t presented = 0;
  ZQ_Selector is_presented = KOF_selector_from_name("KOT_is_presented");
  if (open_menu && open_menu->KOF_responds_to_selector(is_presented))
    open_menu->KOF_perform_selector_with_arguments(is_presented, "C", nullptr, &presented);
  return presented;
}

void HK_Popup_Button_Qualifier::HK_end_panel_session() {
  ZQ_RELEASE(open_menu);
  HK_Control_Qualifier::HK_end_panel_session();
}

void HK_Popup_Button_Qualifier::HK_control_did_hover(ZQ_Root *control) {
  ZQ_Selector did_select = KOF_selector_from_name("HKE_popup_did_select:item:");
  if (!delegate || !delegate->KOF_responds_to_selector(did_select) || !items || !items->length) return;
  const uint32_t n = items->length;
  uint32_t t = UINT32_MAX;
  if (auto *item = dynamic_cast<HK_Control_Item *>(control)) t = item->tag;
  else if (auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(control)) t = behaviour->get_HK_tag();
  if (t >= n) {
    KOF_console_printf("Item highlight index: %u is out of range and must be less than %u.\n", n - 1 - t, n);
    return;
  }
  ZQ_Root *self = this;
  ZQ_Root *item = items->elements[n - 1 - t];
  void *args[] = {&self, &item};
  delegate->KOF_perform_selector_with_arguments(did_select, "v@@", args, nullptr);
}

// ---- Context menus of edit parts ----

ZQ_DEFINE_CLASS(HK_Context_Menu_Popup, HK_Popup_Behaviour_Interface, {}, {})

HK_Context_Menu_Popup *HK_Context_Menu_Popup::HK_init_with_graphic(ZQ_Root *graphic) {
  if (!KOF_init()) return nullptr;
  popup = HK_Popup_Button_Qualifier::HK_popup_menu_for_graphic(dynamic_cast<KOT_Graphic_Master *>(graphic));
  return this;
}

HK_Context_Menu_Popup::~HK_Context_Menu_Popup() { ZQ_RELEASE(popup); }

void HK_Context_Menu_Popup::HK_set_context_menu(HK_Context_Menu *menu) {
  if (!popup || !menu) return;
  for (uint32_t i = 0; i < menu->get_HK_item_count(); ++i) {
    HK_Context_Menu_Item *entry = menu->HK_item_at(i);
    if (HK_Control_Item *item = popup->HK_add_item_with_title(entry->get_HK_title())) {
      item->enabled = entry->get_HK_is_enabled();
      item->action = entry->get_HK_action();
    }
  }
}

void HK_Context_Menu_Popup::HK_open_context_menu_view_at(ZQ_Root *sender, ZQ_Root *view, KOT_Point point) {
  if (!popup) return;
  // The canvas the menu opens in takes the items' actions.
  for (uint32_t i = 0; popup->items && i < popup->items->length; ++i) {
    auto *item = static_cast<HK_Control_Item *>(popup->items->elements[i]);
    if (item->action && !item->target) item->target = view;
  }
  popup->HK_open_context_menu_view_at(sender, view, point);
}

uint8_t HK_Context_Menu_Popup::get_HK_menu_is_open() { return popup ? popup->get_HK_menu_is_open() : 0; }

void HK_Context_Menu_Popup::HK_dismiss_context_menu() {
  if (!popup) return;
  popup->HK_dismiss_menu();
  popup->HK_attach_owner_graphic(nullptr);
}

extern "C" void HK_controls_class_setup(int32_t phase) {
  if (phase != 1) return;
  for (ZQ_Class *cls : {HK_Trap_Qualifier::KOF_class_record(), HK_Graphic_Trap_Qualifier::KOF_class_record(),
                        HK_Control_Qualifier::KOF_class_record(), HK_Control_Delegate::KOF_class_record(),
                        HK_Name_Registry::KOF_class_record(), HK_Button_Behavior::KOF_class_record(),
                        HK_Stepper_Behavior::KOF_class_record(), HK_Formatter_Behavior::KOF_class_record(),
                        HK_Control_Item::KOF_class_record(), HK_Popup_Button_Qualifier::KOF_class_record(),
                        HK_Number_Selector_Interface::KOF_class_record(), HK_Date_Selector_Interface::KOF_class_record(),
                        HK_Calculator_Panel_Interface::KOF_class_record(), HK_Scientific_Calculator_Panel_Interface::KOF_class_record(),
                        HK_Widestring_Formatter_Selector_Interface::KOF_class_record(),
                        HK_Number_Formatter_Selector_Interface::KOF_class_record(),
                        HKF_Date_Formatter_Selector_Interface::KOF_class_record(),
                        HK_Formula_Formatter_Selector_Interface::KOF_class_record(),
                        HKF_Unit_Formatter_Selector_Interface::KOF_class_record(),
                        HK_Menu_Panel_Interface::KOF_class_record(), HK_Context_Menu_Popup::KOF_class_record()})
    (void)cls;
}
