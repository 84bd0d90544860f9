/*
 * Collects the items of a graphic's context menu and gives each the canvas action that belongs to
 * its key. HK_add_item_key_enabled copies the title and key into a new item, looks up the action
 * and appends the item. HK_attach_popup_for_graphic comes last, because it hands the filled menu
 * to the pop-up.
 */
#include "engine/parts/hk_context_menu.h"

#include "engine/parts/hk_popup_behaviour_interface.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"

#include <string_view>

HK_Context_Menu_Item *HK_Context_Menu_Item::KOF_init() {
  ZQ_Root::KOF_init();
  // The title exists from the start, so adding an item can copy into it directly; the key stays
  // null until one is given.
  title = (new KOF_Widestring)->KOF_init();
  return this;
}

HK_Context_Menu_Item::~HK_Context_Menu_Item() {
  ZQ_RELEASE(title);
  ZQ_RELEASE(key);
}

namespace {

// The canvas actions of the context menu's items, by the key their title
// was localised under.
struct Context_Menu_Action {
  const char *key;
  const char *action;
};
// Titles that swap with the state share one action: "edit_title" and "stop_edit_title" both give
// HK_stop_edit:, so the selector alone does not tell which title was shown.
constexpr Context_Menu_Action k_context_menu_actions[] = {
    {"cut_title", "HK_post_cut_key:"},
    {"copy_title", "HK_post_copy_key:"},
    {"paste_title", "HK_post_paste_key:"},
    {"delete_title", "HK_post_delete_key:"},
    {"stop_edit_title", "HK_stop_edit:"},
    {"edit_title", "HK_stop_edit:"},
    {"focus_title", "HK_post_focus_key:"},
    {"defocus_title", "HK_post_focus_key:"},
    {"select_all_title", "HK_post_select_all_key:"},
    {"inspector_title", "HK_post_inspector_key:"},
    {"disable_scrolling_title", "HK_toggle_scrolling:"},
    {"enable_scrolling_title", "HK_toggle_scrolling:"},
};

}  // namespace

ZQ_Selector HK_Context_Menu_Item::HK_action_for_key(KOF_String *key) {
  if (!key) return nullptr;
  // The view carries the string's length, so only a whole key matches: "cut" does not find
  // "cut_title".
  const std::string_view text(key->get_KOF_characters() ? key->get_KOF_characters() : "", key->get_KOF_length());
  for (const Context_Menu_Action &entry : k_context_menu_actions)
    if (text == entry.key) return KOF_selector_from_name(entry.action);
  return nullptr;
}

HK_Context_Menu *HK_Context_Menu::KOF_init() {
  ZQ_Root::KOF_init();
  items = (new KOF_Object_Array)->KOF_init_with_capacity(8);
  return this;
}

HK_Context_Menu::~HK_Context_Menu() {
  ZQ_RELEASE(popup);
  ZQ_RELEASE(items);
}

void HK_Context_Menu::HK_attach_popup_for_graphic(ZQ_Root *graphic) {
  // Drops an earlier pop-up, so a second call replaces it. If none can be made for the graphic,
  // popup stays null.
  ZQ_RELEASE(popup);
  popup = HK_new_popup_behaviour(graphic);
  if (popup) popup->HK_set_context_menu(this);
}

HK_Context_Menu_Item *HK_Context_Menu::HK_add_item_key_enabled(KOF_Widestring *title, KOF_String *key,
                                                               uint8_t enabled) {
  ZQ_Ref<HK_Context_Menu_Item> item((new HK_Context_Menu_Item)->KOF_init());
  // Without a title the item keeps the empty one from KOF_init.
  if (title) item->title->KOF_copy_contents_of(title);
  if (key) {
    item->key = (new KOF_String)->KOF_init();
    item->key->KOF_copy_contents_of(key);
  }
  item->action = HK_Context_Menu_Item::HK_action_for_key(key);
  item->is_enabled = enabled;
  items->KOF_object_array_append_element(item.get());
  // The caller gets a borrowed pointer: the local reference ends here and the item lives on
  // through the array.
  return item.get();
}

uint32_t HK_Context_Menu::get_HK_item_count() const { return items ? items->length : 0; }

HK_Context_Menu_Item *HK_Context_Menu::HK_item_at(uint32_t index) const {
  // The index is unsigned, so one comparison covers the range: with 3 items, 0 to 2 are valid and
  // 3 gives null.
  if (!items || index >= items->length) return nullptr;
  return static_cast<HK_Context_Menu_Item *>(items->elements[index]);
}

ZQ_DEFINE_CLASS(HK_Context_Menu_Item, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HK_Context_Menu, ZQ_Root, {}, {})
