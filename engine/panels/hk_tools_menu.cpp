/*
 * Rebuilds a pull-down's items from the state of a document and carries out the chosen one on that
 * document's page. HK_control_did_begin_panel works out whether the document is usable, replaces
 * the items, and then lets the HK_update methods set their enabling and titles.
 * HK_perform_tool_at_index later turns a reported index into one of the HK_tool methods. Both
 * halves find the view, page, root layer or animation layer anew from the document at each call,
 * so nothing but the document and the items is held between calls, and a missing link in that
 * chain makes a tool do nothing.
 */
#include "engine/panels/hk_tools_menu.h"

#include "engine/canvas/hk_layer_commands.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/panels/hk_panel_sends.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/controls/hk_button_behavior.h"
#include "engine/kinds/hk_graphic_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cstring>

namespace {

// A null document, or one that holds no page widget of this type, gives null; the helpers below
// pass that null on instead of failing.
KOT_View_Master *tools_view_master(ZQ_Root *document) {
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  return holder ? dynamic_cast<KOT_View_Master *>(holder->get_KOT_page_widget()) : nullptr;
}
KOT_Page_Layer *tools_page_layer(ZQ_Root *document) {
  KOT_View_Master *view = tools_view_master(document);
  return view ? view->get_KOT_page_layer() : nullptr;
}
KOT_Graphic_Master *tools_root_layer(ZQ_Root *document) {
  KOT_View_Master *view = tools_view_master(document);
  return view ? dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_root_layer()) : nullptr;
}
HK_Layer_Commands *tools_layer_commands(ZQ_Root *document) {
  KOT_Graphic_Master *root = tools_root_layer(document);
  auto *edit = root ? dynamic_cast<HK_Layer_Edit *>(root->get_KOT_edit_part()) : nullptr;
  return edit ? edit->get_HK_layer_commands() : nullptr;
}
// A null title leaves the present title alone, for items whose wording never changes. Otherwise
// the characters are copied into the title string the item already has.
void tools_set_item(HK_Control_Item *item, uint8_t enabled, const char *title) {
  if (!item) return;
  item->set_HK_qualifier_enabled(enabled);
  if (title && item->get_HK_title()) item->get_HK_title()->KOF_copy_c_string(KOF_C_String{title, uint32_t(std::strlen(title))});
}
void tools_mark_changed(ZQ_Root *document) {
  if (auto *doc = dynamic_cast<KOT_Document *>(document)) doc->KOTN_mark_changed();
}

}  // namespace

ZQ_DEFINE_CLASS(HK_Tools_Menu, ZQ_Root, {}, {})

extern "C" void HK_tools_menu_class_setup(int32_t phase) {
  if (phase == 1) (void)HK_Tools_Menu::KOF_class_record();
}

HK_Tools_Menu *HK_Tools_Menu::init_HK_with_document(ZQ_Root *for_document) {
  KOF_init();
  document = for_document;
  // Stays 0 until the pop-up first opens; the item pointers are null until then too, which
  // tools_set_item allows for.
  usable = 0;
  return this;
}

void HK_Tools_Menu::HK_control_did_begin_panel(ZQ_Root *control) {
  auto *popup = dynamic_cast<HK_Popup_Button_Qualifier *>(HK_panel_control_behaviour(control));
  auto *graphic_document = dynamic_cast<HK_Graphic_Document *>(document);
  // Worked out before the pop-up check, so the flag is refreshed even when the control has no
  // pop-up behaviour. Only an auxiliary graphic document is ruled out; a document of another class
  // counts as usable.
  usable = document && !(graphic_document && graphic_document->get_KOTN_is_auxiliary()) ? 1 : 0;
  if (!popup) return;
  // The pop-up owns its items, so the five pointers from the last opening must not be used after
  // this; each is assigned again below.
  popup->HK_remove_all_items();
  auto add = [popup](const char *title) {
    ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(title));
    HK_Control_Item *item = popup->HK_add_item_with_title(text.get());
    if (item) item->set_HK_qualifier_enabled(1);
    return item;
  };
  // The pull-down's own title comes first and is not counted in the reported indices: "Make
  // Legend", added second, is index 0. The items after it must be added in the order of
  // HK_Tools_Item, or a choice would run the wrong tool.
  add("Tools");
  legend_item = add("Make Legend");
  trends_item = add("Make Trends");
  qualifier_item = add("Enable Event Qualifier");
  execute_item = add("Execute");
  animation_item = add("Start Animation");
  HK_update_legend_item();
  HK_update_trends_item();
  HK_update_qualifier_item();
  HK_update_execute_item();
  HK_update_animation_item();
}

// There must be at least one graphic directly in the root layer for a legend to be offered.
void HK_Tools_Menu::HK_update_legend_item() {
  KOT_Graphic_Master *root = tools_root_layer(document);
  HK_Graphic_List *children = root ? HK_children_of(root) : nullptr;
  tools_set_item(legend_item, usable && children && children->get_HK_graphic_count() > 0, nullptr);
}

void HK_Tools_Menu::HK_update_trends_item() {
  KOT_Graphic_Master *root = tools_root_layer(document);
  HK_Graphic_List *children = root ? HK_children_of(root) : nullptr;
  tools_set_item(trends_item, usable && children && children->get_HK_graphic_count() > 0, nullptr);
}

void HK_Tools_Menu::HK_update_qualifier_item() {
  KOT_Page_Layer *page = tools_page_layer(document);
  const bool uses = usable && page && page->get_KOT_does_use_event_qualifiers();
  // The title names what choosing the item will do, so it is the opposite of the page's present
  // setting. It also replaces the provisional wording given when the item was added.
  tools_set_item(qualifier_item, usable, uses ? "Disable Event Qualifiers" : "Enable Event Qualifiers");
}

void HK_Tools_Menu::HK_update_execute_item() { tools_set_item(execute_item, usable, nullptr); }

void HK_Tools_Menu::HK_update_animation_item() {
  KOT_View_Master *view = tools_view_master(document);
  KOT_Animation_Layer *animation = view ? view->get_KOT_animation_layer() : nullptr;
  // Without an animation layer the item reads "Start Animation", and choosing it does nothing.
  const bool animating = animation && animation->get_KOT_is_animating();
  tools_set_item(animation_item, usable, animating ? "Stop Animation" : "Start Animation");
}

// The index counts from the item after the title, as HK_Tools_Item does; an index outside the five
// is ignored.
void HK_Tools_Menu::HK_perform_tool_at_index(uint32_t index) {
  switch (index) {
    case HK_TOOLS_MAKE_LEGEND: HK_tool_make_legend(); break;
    case HK_TOOLS_MAKE_TRENDS: HK_tool_make_trends(); break;
    case HK_TOOLS_EVENT_QUALIFIERS: HK_tool_toggle_event_qualifiers(); break;
    case HK_TOOLS_EXECUTE: HK_tool_execute(); break;
    case HK_TOOLS_ANIMATION: HK_tool_toggle_animation(); break;
    default: break;
  }
}

void HK_Tools_Menu::HK_tool_make_legend() {
  if (HK_Layer_Commands *commands = tools_layer_commands(document)) commands->HK_make_legend();
}

void HK_Tools_Menu::HK_tool_make_trends() {
  if (HK_Layer_Commands *commands = tools_layer_commands(document)) commands->HK_make_trends();
}

void HK_Tools_Menu::HK_tool_toggle_event_qualifiers() {
  KOT_Page_Layer *page = tools_page_layer(document);
  if (!page) return;
  page->set_KOT_does_use_event_qualifiers(page->get_KOT_does_use_event_qualifiers() ? 0 : 1);
  tools_mark_changed(document);
}

void HK_Tools_Menu::HK_tool_execute() {
  KOT_View_Master *view = tools_view_master(document);
  KOT_Animation_Layer *animation = view ? view->get_KOT_animation_layer() : nullptr;
  if (!animation) return;
  // Calls the timer's handler directly, with no timer, to run one step; the animating flag is left
  // as it is.
  animation->KOT_animation_timer_fired(nullptr);
  tools_mark_changed(document);
}

void HK_Tools_Menu::HK_tool_toggle_animation() {
  KOT_View_Master *view = tools_view_master(document);
  KOT_Animation_Layer *animation = view ? view->get_KOT_animation_layer() : nullptr;
  if (!animation) return;
  if (animation->get_KOT_is_animating()) {
    // In both branches the flag changes before the layer is told to stop or start, so code run by
    // that call already sees the new state.
    animation->set_KOT_is_animating(0);
    animation->KOT_stop_animation(1);
  } else {
    animation->set_KOT_is_animating(1);
    animation->set_KOT_animation_timing(1);
    animation->KOT_start_animation();
  }
  tools_mark_changed(document);
}
