#include "toolkit/kit/koi_menu.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "platform/ui/menu/zqp_menu_tracking.h"
#include "toolkit/kit/kot_event_record.h"

namespace {


// UTF-8 bytes as a new wide string (nil gives an empty one).
KOF_Widestring *menu_widestring_of_utf8(KOF_String *text) {
  auto *copy = (new KOF_Widestring)->KOF_init();
  if (text) copy->KOF_set_from_utf8(std::string_view(text->characters, text->length));
  return copy;
}

KOF_Widestring *menu_widestring_of_text(const std::string &text) {
  auto *copy = (new KOF_Widestring)->KOF_init();
  copy->KOF_set_from_utf8(text);
  return copy;
}

bool menu_same_text(const KOF_Widestring *a, const KOF_Widestring *b) {
  const uint32_t la = a ? a->length : 0, lb = b ? b->length : 0;
  if (la != lb) return false;
  return la == 0 || std::memcmp(a->characters, b->characters, la * sizeof(uint32_t)) == 0;
}

void menu_replace_text(KOF_Widestring *&field, KOF_Widestring *text) {
  if (!field) field = (new KOF_Widestring)->KOF_init();
  if (text) {
    field->KOF_widestring_copy_from(text);
  } else {
    field->KOF_remove_all_elements();
  }
}

// The key equivalents of duplicated items, made once: "1".."9", "0", "".
KOF_Widestring *menu_digit_key(uint32_t index) {
  static KOF_Widestring *const keys[11] = {
      menu_widestring_of_text("1"), menu_widestring_of_text("2"), menu_widestring_of_text("3"),
      menu_widestring_of_text("4"), menu_widestring_of_text("5"), menu_widestring_of_text("6"),
      menu_widestring_of_text("7"), menu_widestring_of_text("8"), menu_widestring_of_text("9"),
      menu_widestring_of_text("0"), menu_widestring_of_text("")};
  return keys[index < 9 ? index : 10];
}

// The shared pop-up behaviour of the button and its cell.
uint32_t pop_up_count(const KOI_Pop_Up_State &state) {
  return state.menu ? state.menu->KOI_number_of_items() : 0;
}

KOI_Menu_Item *pop_up_item(const KOI_Pop_Up_State &state, uint32_t index) {
  return state.menu ? state.menu->KOI_item_at_index(index) : nullptr;
}

uint32_t pop_up_index_of_title(const KOI_Pop_Up_State &state, KOF_Widestring *title) {
  for (uint32_t i = 0; i < pop_up_count(state); ++i)
    if (menu_same_text(pop_up_item(state, i)->get_KOI_title(), title)) return i;
  return KOI_NO_INDEX;
}

void pop_up_select(KOI_Pop_Up_State &state, uint32_t index) {
  state.selected = index < pop_up_count(state) ? index : KOI_NO_INDEX;
  if (KOI_Menu_Item *item = pop_up_item(state, state.selected)) menu_replace_text(state.title, item->get_KOI_title());
}

void pop_up_enable_titled(KOI_Pop_Up_State &state, KOF_String *title, uint8_t choice) {
  ZQ_Ref<KOF_Widestring> wide(menu_widestring_of_utf8(title));
  if (KOI_Menu_Item *item = pop_up_item(state, pop_up_index_of_title(state, wide.get())))
    item->set_KOI_is_enabled(choice ? 1 : 0);
}

void pop_up_show_tag(KOI_Pop_Up_State &state, uint32_t value, const ZQ_Root *reporter) {
  for (uint32_t i = 0; i < pop_up_count(state); ++i) {
    KOI_Menu_Item *item = pop_up_item(state, i);
    if (item->get_KOI_tag() == value) {
      menu_replace_text(state.title, item->get_KOI_title());
      return;
    }
  }
  if (value < pop_up_count(state)) {
    menu_replace_text(state.title, pop_up_item(state, value)->get_KOI_title());
    return;
  }
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      ZQ_SEL("KOI_update_to_tag_index:"), reporter, KOF_note("Editor pop up button cell tag or index not present."));
}

KOI_Menu_Item *pop_up_append(KOI_Menu *menu, KOF_Widestring *title) {
  return menu ? menu->KOI_append_item_with_title_widestring_action_key_equivalent(title, nullptr, nullptr) : nullptr;
}

void pop_up_release(KOI_Pop_Up_State &state) {
  ZQ_RELEASE(state.menu);
  ZQ_RELEASE(state.title);
}

}  // namespace

// ---------------------------------------------------------------------------
// KOI_Menu

ZQ_DEFINE_CLASS(KOI_Menu, KOI_Object, {}, {})

KOI_Menu *KOI_Menu::KOF_init() {
  KOI_Object::KOF_init();
  KOI_is_visible = 1;
  KOI_auto_enables_items = 1;
  if (!KOI_title) KOI_title = (new KOF_Widestring)->KOF_init();
  if (!KOI_items) KOI_items = (new KOF_Object_Array)->KOF_init();
  return this;
}

KOI_Menu::~KOI_Menu() {
  ZQ_RELEASE(KOI_items);
  ZQ_RELEASE(KOI_title);
}

ZQ_Class *KOI_Menu::KOI_exposed_class() { return KOF_class_record(); }

KOI_Menu *KOI_Menu::KOI_init_with_title_string(KOF_String *title) {
  KOF_init();
  ZQ_Ref<KOF_Widestring> wide(menu_widestring_of_utf8(title));
  menu_replace_text(KOI_title, wide.get());
  return this;
}

KOI_Menu *KOI_Menu::KOI_init_with_title_widestring(KOF_Widestring *title) {
  KOF_init();
  menu_replace_text(KOI_title, title);
  return this;
}

void KOI_Menu::KOI_popup_context_menu_with_user_record_for_view(KOI_Menu *menu, KOT_Event_Record *record,
                                                                ZQ_Root *view) {
  if (!menu) return;
  const KOT_Point at = record ? record->get_KOT_location() : KOT_Point{0, 0};
  ZQP_menu_pop_up(menu, menu->KOI_number_of_items(), -1, at.x, at.y, view);
}

void KOI_Menu::KOI_popup_menu_positioning_item_at_location_in_view(KOI_Menu_Item *item, KOT_Point point,
                                                                   ZQ_Root *view) {
  // The owner of a pop-up button's menu hears that it is about to show.
  if (auto *button = dynamic_cast<KOI_Pop_Up_Button *>(KOI_delegate)) {
    button->KOT_menu_needs_update(this);
    for (uint32_t i = 0; i < KOI_number_of_items(); ++i)
      if (!button->KOT_menu_update_item_at_index_should_cancel(this, KOI_item_at_index(i), i, 0)) break;
  }
  const uint32_t index = KOI_index_of_item(item);
  ZQP_menu_pop_up(this, KOI_number_of_items(), index == KOI_NO_INDEX ? -1 : static_cast<int32_t>(index), point.x,
                  point.y, view);
}

uint32_t KOI_Menu::KOI_number_of_items() { return KOI_items ? KOI_items->length : 0; }

KOI_Menu_Item *KOI_Menu::KOI_item_at_index(uint32_t index) {
  if (!KOI_items || index >= KOI_items->length) return nullptr;
  return static_cast<KOI_Menu_Item *>(KOI_items->elements[index]);
}

uint32_t KOI_Menu::KOI_index_of_item(KOI_Menu_Item *item) {
  for (uint32_t i = 0; item && i < KOI_number_of_items(); ++i)
    if (KOI_items->elements[i] == item) return i;
  return KOI_NO_INDEX;
}

void KOI_Menu::KOI_append_item(KOI_Menu_Item *item) {
  if (item) KOI_items->KOF_object_array_append_element(item);
}

KOI_Menu_Item *KOI_Menu::KOI_append_item_with_title_widestring_action_key_equivalent(KOF_Widestring *title,
                                                                                     ZQ_Selector action,
                                                                                     KOF_Widestring *key) {
  ZQ_Ref<KOI_Menu_Item> item(
      (new KOI_Menu_Item)->KOI_init_with_title_widestring_action_key_equivalent(title, action, key));
  KOI_append_item(item.get());
  return item.get();
}

KOI_Menu_Item *KOI_Menu::KOI_append_item_with_title_string_action_key_equivalent(KOF_String *title,
                                                                                 ZQ_Selector action,
                                                                                 KOF_String *key) {
  ZQ_Ref<KOF_Widestring> wide(menu_widestring_of_utf8(title));
  ZQ_Ref<KOF_Widestring> wide_key(menu_widestring_of_utf8(key));
  return KOI_append_item_with_title_widestring_action_key_equivalent(wide.get(), action, wide_key.get());
}

KOI_Menu_Item *KOI_Menu::KOI_append_item_with_title_string_action(KOF_String *title, ZQ_Selector action) {
  return KOI_append_item_with_title_string_action_key_equivalent(title, action, nullptr);
}

KOI_Menu_Item *KOI_Menu::KOI_append_item_with_title_widestring_action(KOF_Widestring *title, ZQ_Selector action) {
  return KOI_append_item_with_title_widestring_action_key_equivalent(title, action, nullptr);
}

KOI_Menu_Item *KOI_Menu::KOI_append_item_with_title_string_action_command_key_index(KOF_String *title,
                                                                                    ZQ_Selector action, uint32_t n) {
  ZQ_Ref<KOF_Widestring> wide(menu_widestring_of_utf8(title));
  ZQ_Ref<KOF_Widestring> key(menu_widestring_of_text(std::to_string(n)));
  return KOI_append_item_with_title_widestring_action_key_equivalent(wide.get(), action, key.get());
}

KOI_Menu_Item *KOI_Menu::KOI_append_item_with_title_widestring_action_command_key_index(KOF_Widestring *title,
                                                                                        ZQ_Selector action,
                                                                                        uint32_t n) {
  ZQ_Ref<KOF_Widestring> key(menu_widestring_of_text(std::to_string(n).substr(0, 1)));
  return KOI_append_item_with_title_widestring_action_key_equivalent(title, action, key.get());
}

KOI_Menu_Item *KOI_Menu::KOI_item_with_title_widestring(KOF_Widestring *title) {
  for (uint32_t i = 0; i < KOI_number_of_items(); ++i)
    if (menu_same_text(KOI_item_at_index(i)->get_KOI_title(), title)) return KOI_item_at_index(i);
  return nullptr;
}

KOI_Menu_Item *KOI_Menu::KOI_item_with_title_string(KOF_String *title) {
  ZQ_Ref<KOF_Widestring> wide(menu_widestring_of_utf8(title));
  return KOI_item_with_title_widestring(wide.get());
}

KOI_Menu *KOI_Menu::KOI_append_menu_with_title_widestring(KOF_Widestring *title) {
  KOI_Menu_Item *item =
      KOI_append_item_with_title_widestring_action_key_equivalent(title, ZQ_SEL("submenuAction:"), nullptr);
  ZQ_Ref<KOI_Menu> submenu((new KOI_Menu)->KOI_init_with_title_widestring(title));
  item->set_KOI_submenu(submenu.get());
  return submenu.get();
}

KOI_Menu *KOI_Menu::KOI_append_menu_with_title_string(KOF_String *title) {
  ZQ_Ref<KOF_Widestring> wide(menu_widestring_of_utf8(title));
  return KOI_append_menu_with_title_widestring(wide.get());
}

void KOI_Menu::KOI_duplicate_items_from_menu_using_redirect_selector_redirect_target(KOI_Menu *source,
                                                                                     ZQ_Selector selector,
                                                                                     ZQ_Root *target) {
  KOI_empty();
  if (!source || source == this) return;
  for (uint32_t i = 0; i < source->KOI_number_of_items(); ++i) {
    KOI_Menu_Item *from = source->KOI_item_at_index(i);
    KOI_Menu_Item *item =
        KOI_append_item_with_title_widestring_action_key_equivalent(from->get_KOI_title(), selector, menu_digit_key(i));
    item->set_KOI_is_enabled(from->get_KOI_is_enabled());
    item->set_KOI_tag(i);
    item->set_KOI_target(target);
  }
}

void KOI_Menu::KOI_empty() {
  KOI_highlighted = nullptr;
  if (KOI_items) KOI_items->KOF_remove_all_elements();
}

KOI_Menu_Item *KOI_Menu::KOI_item_with_tag(uint32_t tag) {
  for (uint32_t i = 0; i < KOI_number_of_items(); ++i)
    if (KOI_item_at_index(i)->get_KOI_tag() == tag) return KOI_item_at_index(i);
  return nullptr;
}

void KOI_Menu::KOI_dismiss_with_animation(uint32_t animated) { ZQP_menu_cancel_tracking(this, animated == 1); }

void KOI_Menu::KOT_track_menu_opening() {
  if (auto *button = dynamic_cast<KOI_Pop_Up_Button *>(KOI_delegate)) {
    button->KOT_menu_needs_update(this);
    for (uint32_t i = 0; i < KOI_number_of_items(); ++i)
      if (!button->KOT_menu_update_item_at_index_should_cancel(this, KOI_item_at_index(i), i, 0)) break;
    return;
  }
  static const ZQ_Selector needs_update = ZQ_SEL("menuNeedsUpdate:");
  static const ZQ_Selector update_item = ZQ_SEL("menu:updateItem:atIndex:shouldCancel:");
  if (!KOI_delegate) return;
  KOI_delegate->KOF_retain();  // held for the opening
  ZQ_Ref<ZQ_Root> delegate(KOI_delegate);
  if (delegate->KOF_responds_to_selector(needs_update)) delegate->KOF_perform_selector_with_object(needs_update, this);
  if (!delegate->KOF_responds_to_selector(update_item)) return;
  // The items of this opening: an update may rebuild the list.
  for (uint32_t i = 0; i < KOI_number_of_items(); ++i) {
    ZQ_Root *menu = this;
    ZQ_Root *item = KOI_item_at_index(i);
    uint32_t index = i;
    uint8_t cancel = 0, answer = 1;
    void *args[] = {&menu, &item, &index, &cancel};
    if (!delegate->KOF_perform_selector_with_arguments(update_item, "C@@IC", args, &answer) || !answer) break;
  }
}

void KOI_Menu::KOT_track_highlight_item(KOI_Menu_Item *item) {
  KOI_highlighted = item;
  if (auto *button = dynamic_cast<KOI_Pop_Up_Button *>(KOI_delegate)) {
    button->KOT_menu_will_highlight_item(this, item);
    return;
  }
  static const ZQ_Selector will_highlight = ZQ_SEL("menu:willHighlightItem:");
  if (!KOI_delegate || !KOI_delegate->KOF_responds_to_selector(will_highlight)) return;
  ZQ_Root *menu = this;
  ZQ_Root *entry = item;
  void *args[] = {&menu, &entry};
  KOI_delegate->KOF_perform_selector_with_arguments(will_highlight, "v@@", args, nullptr);
}

void KOI_Menu::KOT_track_menu_closing() {
  KOI_highlighted = nullptr;
  static const ZQ_Selector did_close = ZQ_SEL("menuDidClose:");
  if (KOI_delegate && KOI_delegate->KOF_responds_to_selector(did_close))
    KOI_delegate->KOF_perform_selector_with_object(did_close, this);
}

// ---------------------------------------------------------------------------
// KOI_Menu_Item

ZQ_DEFINE_CLASS(KOI_Menu_Item, KOI_Object, {}, {})

KOI_Menu_Item *KOI_Menu_Item::KOF_init() {
  KOI_Object::KOF_init();
  KOI_is_enabled = 1;
  if (!KOI_title) KOI_title = (new KOF_Widestring)->KOF_init();
  if (!KOI_key_equivalent) KOI_key_equivalent = (new KOF_Widestring)->KOF_init();
  return this;
}

KOI_Menu_Item::~KOI_Menu_Item() {
  ZQ_RELEASE(KOI_submenu);
  ZQ_RELEASE(KOI_title);
  ZQ_RELEASE(KOI_key_equivalent);
}

ZQ_Class *KOI_Menu_Item::KOI_exposed_class() { return KOF_class_record(); }

KOI_Menu_Item *KOI_Menu_Item::KOI_separator_item() {
  KOI_Menu_Item *item = (new KOI_Menu_Item)->KOF_init();
  item->KOI_is_separator = 1;
  item->KOI_is_enabled = 0;
  return item;
}

KOI_Menu_Item *KOI_Menu_Item::KOI_init_with_title_widestring_action_key_equivalent(KOF_Widestring *title,
                                                                                   ZQ_Selector action,
                                                                                   KOF_Widestring *key) {
  KOF_init();
  menu_replace_text(KOI_title, title);
  menu_replace_text(KOI_key_equivalent, key);
  KOI_action = action;
  return this;
}

KOI_Menu_Item *KOI_Menu_Item::KOI_init_with_title_widestring_action(KOF_Widestring *title, ZQ_Selector action) {
  return KOI_init_with_title_widestring_action_key_equivalent(title, action, nullptr);
}

void KOI_Menu_Item::KOI_append_target_action_type(ZQ_Root *target, ZQ_Selector action, uint32_t) {
  KOI_target = target;
  KOI_action = action;
}

void KOI_Menu_Item::set_KOI_state(uint32_t value) {
  KOI_platform_state = value == 1 ? KOI_MENU_ITEM_ON : KOI_MENU_ITEM_OFF;
  KOI_state = get_KOI_state();
}

void KOI_Menu_Item::KOI_update_to_state(uint32_t value) {
  KOI_platform_state = static_cast<int32_t>(value);
  KOI_state = get_KOI_state();
}

void KOI_Menu_Item::set_KOI_submenu(KOI_Menu *menu) {
  if (menu == KOI_submenu) return;
  if (menu) menu->KOF_retain();
  ZQ_RELEASE(KOI_submenu);
  KOI_submenu = menu;
}

void KOI_Menu_Item::KOI_update_to_title_widestring(KOF_Widestring *title) { menu_replace_text(KOI_title, title); }

// ---------------------------------------------------------------------------
// Pop-up button delegate

ZQ_DEFINE_CLASS(KOT_Pop_Up_Button_Delegate, ZQ_Root, {}, {})

uint8_t KOT_Pop_Up_Button_Delegate::KOI_pop_up_button_update_item_at_index_should_cancel(ZQ_Root *, KOI_Menu_Item *,
                                                                                        uint32_t, uint8_t) {
  return 1;
}
void KOT_Pop_Up_Button_Delegate::KOI_update_pop_up_button(ZQ_Root *) {}
void KOT_Pop_Up_Button_Delegate::KOI_pop_up_button_will_highlight_item(ZQ_Root *, KOI_Menu_Item *) {}

// ---------------------------------------------------------------------------
// KOI_Pop_Up_Button

ZQ_DEFINE_CLASS(KOI_Pop_Up_Button, KOI_Button, {}, {})
ZQ_DEFINE_CLASS(KOT_Pop_Up_Button_View, KOI_Pop_Up_Button, {}, {})

KOT_Pop_Up_Button_View *KOT_Pop_Up_Button_View::KOF_init() {
  KOI_Pop_Up_Button::KOF_init();
  // No menu delegate until one is set.
  KOI_menu_delegate = nullptr;
  return this;
}

KOI_Pop_Up_Button *KOI_Pop_Up_Button::KOF_init() {
  KOI_Button::KOF_init();
  KOI_auto_enables_items = 1;
  KOI_pop_up_type = KOI_POP_UP_LIST;
  if (!pop_up.menu) {
    pop_up.menu = (new KOI_Menu)->KOF_init();
    pop_up.menu->set_KOI_delegate(this);
  }
  if (!pop_up.title) pop_up.title = (new KOF_Widestring)->KOF_init();
  return this;
}

KOI_Pop_Up_Button::~KOI_Pop_Up_Button() {
  if (pop_up.menu && pop_up.menu->get_KOI_delegate() == this) pop_up.menu->set_KOI_delegate(nullptr);
  pop_up_release(pop_up);
}

ZQ_Class *KOI_Pop_Up_Button::KOI_exposed_class() { return KOF_class_record(); }

void KOI_Pop_Up_Button::set_KOI_menu(KOI_Menu *menu) {
  if (menu == pop_up.menu) return;
  if (menu) menu->KOF_retain();
  if (pop_up.menu && pop_up.menu->get_KOI_delegate() == this) pop_up.menu->set_KOI_delegate(nullptr);
  ZQ_RELEASE(pop_up.menu);
  pop_up.menu = menu;
  pop_up.selected = KOI_NO_INDEX;
  if (menu && KOI_menu_delegate) menu->set_KOI_delegate(this);
}

void KOI_Pop_Up_Button::set_KOI_menu_delegate(ZQ_Root *value) {
  KOI_menu_delegate = value;
  if (pop_up.menu) pop_up.menu->set_KOI_delegate(this);
}

uint32_t KOI_Pop_Up_Button::KOI_number_of_items() { return pop_up_count(pop_up); }

uint32_t KOI_Pop_Up_Button::KOI_index_of_item_with_title_widestring(KOF_Widestring *title) {
  return pop_up_index_of_title(pop_up, title);
}

uint32_t KOI_Pop_Up_Button::KOI_index_of_item_with_target_action(ZQ_Root *target, ZQ_Selector action) {
  for (uint32_t i = 0; i < pop_up_count(pop_up); ++i) {
    KOI_Menu_Item *item = pop_up_item(pop_up, i);
    if (item->get_KOI_target() == target && item->get_KOI_action() == action) return i;
  }
  return KOI_NO_INDEX;
}

void KOI_Pop_Up_Button::KOI_select_item_at_index(uint32_t index) { pop_up_select(pop_up, index); }
uint32_t KOI_Pop_Up_Button::KOI_index_of_selected_item() {
  return pop_up.selected < pop_up_count(pop_up) ? pop_up.selected : KOI_NO_INDEX;
}
KOI_Menu_Item *KOI_Pop_Up_Button::KOI_selected_item() { return pop_up_item(pop_up, KOI_index_of_selected_item()); }
KOI_Menu_Item *KOI_Pop_Up_Button::KOI_item_at_index(uint32_t index) { return pop_up_item(pop_up, index); }

void KOI_Pop_Up_Button::KOI_update_item_having_title_string_to_choice(KOF_String *title, uint8_t choice) {
  pop_up_enable_titled(pop_up, title, choice);
}

void KOI_Pop_Up_Button::KOI_update_to_title_widestring(KOF_Widestring *title) { menu_replace_text(pop_up.title, title); }
KOF_Widestring *KOI_Pop_Up_Button::get_KOI_title() { return pop_up.title; }

void KOI_Pop_Up_Button::KOI_update_to_tag_index(uint32_t value) { pop_up_show_tag(pop_up, value, this); }

uint32_t KOI_Pop_Up_Button::KOI_index_of_item(KOI_Menu_Item *item) {
  return pop_up.menu ? pop_up.menu->KOI_index_of_item(item) : KOI_NO_INDEX;
}

KOI_Menu_Item *KOI_Pop_Up_Button::KOI_append_item_with_title_widestring(KOF_Widestring *title) {
  return pop_up_append(pop_up.menu, title);
}

KOI_Menu_Item *KOI_Pop_Up_Button::KOI_append_item_with_title_string(KOF_String *title) {
  ZQ_Ref<KOF_Widestring> wide(menu_widestring_of_utf8(title));
  return pop_up_append(pop_up.menu, wide.get());
}

uint8_t KOI_Pop_Up_Button::KOT_menu_update_item_at_index_should_cancel(KOI_Menu *, KOI_Menu_Item *item, uint32_t index,
                                                                      uint8_t should_cancel) {
  if (auto *kit = dynamic_cast<KOT_Pop_Up_Button_Delegate *>(KOI_menu_delegate))
    return kit->KOI_pop_up_button_update_item_at_index_should_cancel(this, item, index, should_cancel);
  ZQ_Selector selector = ZQ_SEL("KOI_pop_up_button:update_item:at_index:should_cancel:");
  if (!KOI_menu_delegate || !KOI_menu_delegate->KOF_responds_to_selector(selector)) return 1;
  ZQ_Root *button = this;
  ZQ_Root *entry = item;
  void *args[] = {&button, &entry, &index, &should_cancel};
  uint8_t answer = 1;
  if (!KOI_menu_delegate->KOF_perform_selector_with_arguments(selector, "C@@IC", args, &answer)) return 1;
  return answer;
}

void KOI_Pop_Up_Button::KOT_menu_needs_update(KOI_Menu *) {
  if (auto *kit = dynamic_cast<KOT_Pop_Up_Button_Delegate *>(KOI_menu_delegate)) {
    kit->KOI_update_pop_up_button(this);
    return;
  }
  ZQ_Selector selector = ZQ_SEL("KOI_update_pop_up_button:");
  if (KOI_menu_delegate && KOI_menu_delegate->KOF_responds_to_selector(selector))
    KOI_menu_delegate->KOF_perform_selector_with_object(selector, this);
}

void KOI_Pop_Up_Button::KOT_menu_will_highlight_item(KOI_Menu *menu, KOI_Menu_Item *item) {
  if (menu) menu->KOI_highlighted = item;
  if (auto *kit = dynamic_cast<KOT_Pop_Up_Button_Delegate *>(KOI_menu_delegate)) {
    kit->KOI_pop_up_button_will_highlight_item(this, item);
    return;
  }
  ZQ_Selector selector = ZQ_SEL("KOI_pop_up_button:will_highlight_item:");
  if (!KOI_menu_delegate || !KOI_menu_delegate->KOF_responds_to_selector(selector)) return;
  ZQ_Root *button = this;
  ZQ_Root *entry = item;
  void *args[] = {&button, &entry};
  KOI_menu_delegate->KOF_perform_selector_with_arguments(selector, "v@@", args, nullptr);
}

void KOI_Pop_Up_Button::KOI_draw_using_context(KOT_Drawing_Device_Interface *context) {
  KOI_does_need_displayed = 0;
  if (KOI_is_hidden || !context) return;
  context->KOT_begin_embedded_view_kind_color_frame_bounds(this, 2, nullptr, KOI_frame, KOI_bounds);
  context->KOT_draw_view_content(this);
  context->KOT_end_embedded_view_kind(this, 2);
}

// ---------------------------------------------------------------------------
// Cells

ZQ_DEFINE_CLASS(KOI_Menu_Item_Cell, KOI_Button_Cell, {}, {})

KOI_Menu_Item_Cell *KOI_Menu_Item_Cell::KOF_init() {
  KOI_Button_Cell::KOF_init();
  return this;
}

ZQ_Class *KOI_Menu_Item_Cell::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOI_Pop_Up_Button_Cell, KOI_Menu_Item_Cell, {}, {})

KOI_Pop_Up_Button_Cell *KOI_Pop_Up_Button_Cell::KOF_init() {
  KOI_Menu_Item_Cell::KOF_init();
  KOI_auto_enables_items = 1;
  if (!pop_up.title) pop_up.title = (new KOF_Widestring)->KOF_init();
  return this;
}

KOI_Pop_Up_Button_Cell::~KOI_Pop_Up_Button_Cell() { pop_up_release(pop_up); }

ZQ_Class *KOI_Pop_Up_Button_Cell::KOI_exposed_class() { return KOF_class_record(); }

KOI_Menu *KOI_Pop_Up_Button_Cell::KOT_cell_menu() {
  if (!pop_up.menu) pop_up.menu = (new KOI_Menu)->KOF_init();
  return pop_up.menu;
}

uint32_t KOI_Pop_Up_Button_Cell::KOI_number_of_items() { return pop_up_count(pop_up); }
uint32_t KOI_Pop_Up_Button_Cell::KOI_index_of_item_with_title_widestring(KOF_Widestring *title) {
  return pop_up_index_of_title(pop_up, title);
}
void KOI_Pop_Up_Button_Cell::KOI_select_item_at_index(uint32_t index) { pop_up_select(pop_up, index); }
uint32_t KOI_Pop_Up_Button_Cell::KOI_index_of_selected_item() {
  return pop_up.selected < pop_up_count(pop_up) ? pop_up.selected : KOI_NO_INDEX;
}
KOI_Menu_Item *KOI_Pop_Up_Button_Cell::KOI_selected_item() { return pop_up_item(pop_up, KOI_index_of_selected_item()); }
KOI_Menu_Item *KOI_Pop_Up_Button_Cell::KOI_item_at_index(uint32_t index) { return pop_up_item(pop_up, index); }
void KOI_Pop_Up_Button_Cell::KOI_update_item_having_title_to_choice(KOF_String *title, uint8_t choice) {
  pop_up_enable_titled(pop_up, title, choice);
}
void KOI_Pop_Up_Button_Cell::KOI_update_to_title_widestring(KOF_Widestring *title) {
  menu_replace_text(pop_up.title, title);
}
void KOI_Pop_Up_Button_Cell::KOI_update_to_tag_index(uint32_t value) { pop_up_show_tag(pop_up, value, this); }
uint32_t KOI_Pop_Up_Button_Cell::KOI_index_of_item(KOI_Menu_Item *item) {
  return pop_up.menu ? pop_up.menu->KOI_index_of_item(item) : KOI_NO_INDEX;
}
KOI_Menu_Item *KOI_Pop_Up_Button_Cell::KOI_append_item_with_title_widestring(KOF_Widestring *title) {
  return pop_up_append(KOT_cell_menu(), title);
}
KOI_Menu_Item *KOI_Pop_Up_Button_Cell::KOI_append_item_with_title_string(KOF_String *title) {
  ZQ_Ref<KOF_Widestring> wide(menu_widestring_of_utf8(title));
  return pop_up_append(KOT_cell_menu(), wide.get());
}

// ---------------------------------------------------------------------------
// KOT_Context_Menu_Builder

ZQ_DEFINE_CLASS(KOT_Context_Menu_Builder, ZQ_Root, {}, {})

KOT_Context_Menu_Builder *KOT_Context_Menu_Builder::KOF_init() {
  ZQ_Root::KOF_init();
  if (!pending_items) pending_items = (new KOF_Object_Array)->KOF_init();
  return this;
}

KOT_Context_Menu_Builder::~KOT_Context_Menu_Builder() {
  ZQ_RELEASE(pending_items);
  ZQ_RELEASE(last_menu);
}

KOT_Context_Menu_Builder *KOT_Context_Menu_Builder::KOT_new_context_menu_builder() {
  return (new KOT_Context_Menu_Builder)->KOF_init();
}

KOT_Context_Menu_Builder *KOT_Context_Menu_Builder::get_KOT_shared_instance() {
  static KOT_Context_Menu_Builder *const shared = KOT_new_context_menu_builder();
  return shared;
}

KOI_Menu_Item *KOT_Context_Menu_Builder::KOT_add_item_with_title_widestring_action_key_equivalent(
    KOF_Widestring *title, ZQ_Selector action, KOF_Widestring *key) {
  ZQ_Ref<KOI_Menu_Item> item(
      (new KOI_Menu_Item)->KOI_init_with_title_widestring_action_key_equivalent(title, action, key));
  pending_items->KOF_object_array_append_element(item.get());
  return item.get();
}

KOI_Menu_Item *KOT_Context_Menu_Builder::KOT_add_item_with_title_widestring_action(KOF_Widestring *title,
                                                                                  ZQ_Selector action) {
  ZQ_Ref<KOI_Menu_Item> item((new KOI_Menu_Item)->KOI_init_with_title_widestring_action(title, action));
  pending_items->KOF_object_array_append_element(item.get());
  return item.get();
}

KOI_Menu_Item *KOT_Context_Menu_Builder::KOT_add_separator_item() {
  ZQ_Ref<KOI_Menu_Item> item(KOI_Menu_Item::KOI_separator_item());
  pending_items->KOF_object_array_append_element(item.get());
  return item.get();
}

void KOT_Context_Menu_Builder::KOT_pop_up_menu_positioning_item_at_location_in_view(KOI_Menu_Item *item,
                                                                                    KOT_Point point, ZQ_Root *view) {
  ZQ_RELEASE(last_menu);
  ZQ_Ref<KOF_Widestring> empty((new KOF_Widestring)->KOF_init());
  last_menu = (new KOI_Menu)->KOI_init_with_title_widestring(empty.get());
  for (uint32_t i = 0; i < pending_items->length; ++i)
    last_menu->KOI_append_item(static_cast<KOI_Menu_Item *>(pending_items->elements[i]));
  pending_items->KOF_remove_all_elements();
  last_menu->KOI_popup_menu_positioning_item_at_location_in_view(item, point, view);
}

void KOT_Context_Menu_Builder::KOT_dismiss_with_animation(uint32_t animated) {
  if (last_menu) last_menu->KOI_dismiss_with_animation(animated);
}

void KOT_Context_Menu_Builder::KOT_hide_panel() {
  if (last_menu) last_menu->KOI_dismiss_with_animation(1);
}

uint32_t KOT_Context_Menu_Builder::get_KOT_pending_count() { return pending_items ? pending_items->length : 0; }
