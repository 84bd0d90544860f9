/*
 * Carries out the Tools, Inspector, Palettes and Laboratory menus. Updating the Tools menu sets
 * the enabled state, titles and check marks from the current document, and its actions walk from
 * that document to the layer or command object that does the work. A missing link in such a walk
 * makes the action do nothing. The Palettes menu is filled on its first update and then opens and
 * closes palettes as the highlight moves. The Inspector and Laboratory menus hand their actions on
 * to other interface objects.
 */
#include "app/ex_tools_menus.h"

#include "app/ex_directory_access_manager.h"
#include "app/ex_general_preferences.h"
#include "app/ex_zentrac_app.h"
#include "engine/canvas/hk_layer_commands.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/documents/hk_graphic_document_manager.h"
#include "engine/kinds/hk_graphic_list.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "tasks/windows/ex_tasks_ui.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_manager.h"
#include "toolkit/documents/kot_document_windows.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

ZQ_DEFINE_CLASS(EX_Tools_Menu_Manager, EX_Menu_Manager, {}, {})
ZQ_DEFINE_CLASS(EX_Inspector_Menu_Manager, EX_Menu_Manager, {}, {})
ZQ_DEFINE_CLASS(EX_Palettes_Menu_Manager, EX_Menu_Manager, {}, {})
ZQ_DEFINE_CLASS(EX_Laboratory_Menu_Manager, EX_Menu_Manager, {}, {})

namespace {

// The Window Type menu: tag, the window type it sets and shows.
struct Ex_Window_Type_Entry {
  uint32_t tag;
  uint32_t window_type;
};
// Tags and types are each unique here, so the table reads in both directions. Type 1006 has no
// row, and lookups that find nothing fall back to tag 0 or type 1008, which belong to the same
// row.
constexpr Ex_Window_Type_Entry ex_window_types[] = {{0, 1008}, {1, 1007}, {2, 1005},
                                                    {3, 1004}, {4, 1003}, {5, 1002}};
// The default layout, and the type it also stands for in the menu.
constexpr uint32_t EX_DEFAULT_WINDOW_TYPE = 1008;
constexpr uint32_t EX_PLAIN_WINDOW_TYPE = 1006;
// Animation steps re-arm a one-shot timer after each step.
constexpr uint8_t EX_ANIMATION_ONE_SHOT_TIMING = 1;

KOT_View_Master *ex_tools_view_master(KOT_Document *document) {
  // Null for no document and also for a page widget of another kind, so callers need just one
  // test. The helpers below build on this and pass the null along.
  return document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
}

KOT_Graphic_Master *ex_tools_root_layer(KOT_Document *document) {
  KOT_View_Master *master = ex_tools_view_master(document);
  return master ? dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_root_layer()) : nullptr;
}

HK_Layer_Commands *ex_tools_layer_commands(KOT_Document *document) {
  KOT_Graphic_Master *root = ex_tools_root_layer(document);
  auto *edit = root ? dynamic_cast<HK_Layer_Edit *>(root->get_KOT_edit_part()) : nullptr;
  if (!edit) return nullptr;
  // Must run before the commands are fetched; before it the edit part may have none to give.
  edit->HK_ensure_edit_helpers();  // the commands are made on first need
  return dynamic_cast<HK_Layer_Commands *>(edit->get_HK_layer_commands());
}

// The number of graphics the document's root layer draws.
uint32_t ex_tools_graphic_count(KOT_Document *document) {
  KOT_Graphic_Master *root = ex_tools_root_layer(document);
  auto *draw = root ? dynamic_cast<HK_Layer_Draw *>(root->get_HK_draw_part()) : nullptr;
  HK_Graphic_List *list = draw ? draw->get_HK_graphic_list() : nullptr;
  return list ? list->get_HK_graphic_count() : 0;
}

void ex_tools_set_title(KOI_Menu_Item *item, const char *title) {
  // An item that is not connected is skipped. The text object lives just for this call.
  if (!item) return;
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(title));
  item->KOI_update_to_title_widestring(text.get());
}

}  // namespace

uint32_t EX_window_type_for_tag(uint32_t tag) {
  // Tag 3 gives 1004; a tag outside the table, such as 9, gives the default 1008.
  for (const auto &entry : ex_window_types)
    if (entry.tag == tag) return entry.window_type;
  return EX_DEFAULT_WINDOW_TYPE;
}

uint32_t EX_tag_for_window_type(uint32_t window_type) {
  // Type 1004 gives tag 3. Both 1008 and 1006 give tag 0, so the way back is not exact: 1006 shows
  // as tag 0, and tag 0 stands for 1008.
  for (const auto &entry : ex_window_types)
    if (entry.window_type == window_type && window_type != EX_PLAIN_WINDOW_TYPE) return entry.tag;
  return 0;
}

// ---------------------------------------------------------------------------
// Tools

void EX_Tools_Menu_Manager::EX_update_menu() {
  // The base update runs first; the inherited document and its modifiable flag are read after it.
  EX_Menu_Manager::EX_update_menu();
  const bool can_modify = EX_can_modify_current_document != 0;
  KOT_Document *document = EX_current_document;
  // Trends and legends need something to work on, so a modifiable document with 0 graphics leaves
  // both items disabled. The count is not taken when the document cannot be modified.
  const bool has_graphics = can_modify && ex_tools_graphic_count(document) > 0;
  enable(EX_make_trends_menu_item, has_graphics);
  enable(EX_make_legend_menu_item, has_graphics);
  // Without a modifiable document the master stays null, so the animation and page layers do too,
  // and the titles fall back to "Start Animation" and "Enable Event Qualifiers".
  KOT_View_Master *master = can_modify ? ex_tools_view_master(document) : nullptr;
  KOT_Animation_Layer *animation = master ? master->get_KOT_animation_layer() : nullptr;
  enable(EX_animate_menu_item, can_modify);
  // The title names what the next choice will do, the opposite of the present state: a running
  // animation shows "Stop Animation".
  ex_tools_set_title(EX_animate_menu_item,
                     animation && animation->get_KOT_is_animating() ? "Stop Animation" : "Start Animation");
  KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr;
  enable(EX_event_qualifiers_menu_item, can_modify);
  ex_tools_set_title(EX_event_qualifiers_menu_item, page && page->get_KOT_does_use_event_qualifiers()
                                                        ? "Disable Event Qualifiers"
                                                        : "Enable Event Qualifiers");
  enable(EX_execute_program_menu_item, can_modify);
  enable(EX_graphic_selector_menu_item, can_modify);
  enable(EX_graphic_navigator_menu_item, can_modify);
  if (!EX_window_type_menu) return;
  // The document is used here without a null test, so a non-zero modifiable flag has to go
  // together with a non-null document.
  const uint32_t chosen = can_modify ? EX_tag_for_window_type(document->get_KOTN_window_type()) : 0;
  for (uint32_t i = 0; i < EX_window_type_menu->KOI_number_of_items(); ++i) {
    KOI_Menu_Item *item = EX_window_type_menu->KOI_item_at_index(i);
    item->set_KOI_is_enabled(can_modify ? 1 : 0);
    // Each mark is cleared before one is set below, so no mark from a previous document stays. For
    // type 1004 the item with tag 3 ends up marked; with no modifiable document the items are
    // disabled and unmarked.
    item->set_KOI_state(0);
  }
  if (can_modify)
    if (KOI_Menu_Item *item = EX_window_type_menu->KOI_item_with_tag(chosen)) item->set_KOI_state(1);
}

void EX_Tools_Menu_Manager::EX_forward_graphic_selector(ZQ_Root *) {
  // The cast gives null for no manager or one of another kind, and the action then does nothing.
  if (auto *manager = dynamic_cast<HK_Graphic_Document_Manager *>(document_manager()))
    manager->HKFN_forward_graphic_selector(nullptr);
}

void EX_Tools_Menu_Manager::EX_forward_graphic_navigator(ZQ_Root *) {
  if (auto *manager = dynamic_cast<HK_Graphic_Document_Manager *>(document_manager()))
    manager->HKFN_forward_graphic_navigator(nullptr);
}

void EX_Tools_Menu_Manager::EX_change_current_document_window_type(ZQ_Root *sender) {
  KOT_Document_Manager *manager = document_manager();
  // Asks the manager for the current document at the time of the click instead of using the one
  // remembered by the last menu update.
  auto *document = manager ? dynamic_cast<KOT_Document *>(manager->get_KOTN_current_document()) : nullptr;
  auto *item = dynamic_cast<KOI_Menu_Item *>(sender);
  if (!document || !item) return;
  const uint32_t window_type = EX_window_type_for_tag(item->get_KOI_tag());
  // Choosing the type the document already has ends here, so it is neither redrawn nor marked as
  // changed. A document of type 1006 shows tag 0 as marked, yet choosing that item passes this
  // test and changes it to 1008.
  if (document->get_KOTN_window_type() == window_type) return;
  // The type is set before the status, title and window are refreshed, as those steps follow the
  // new type.
  document->KOTN_set_window_type_display(window_type, 0);
  if (auto *controls = dynamic_cast<KOTN_Document_UI *>(document->get_KOTN_controls())) controls->KOTN_update_status();
  document->KOTN_update_window_title();
  // The window is fetched after the type change, so the one brought to the front is the one the
  // document has now.
  if (auto *window = dynamic_cast<KOI_Window *>(document->get_KOTN_window())) {
    window->KOI_make_key_and_order_front();
    window->KOI_display();
  }
  static const ZQ_Selector show_selectors = ZQ_SEL("KOT_show_open_selectors");
  // The selector is optional: it is sent just to documents that respond to it, so other document
  // classes pass through unchanged.
  if (document->KOF_responds_to_selector(show_selectors)) document->KOF_perform_selector(show_selectors);
  document->KOTN_mark_changed();
  document->KOTN_inspect_selection();
}

void EX_Tools_Menu_Manager::EX_make_trends(ZQ_Root *) {
  // The commands are reached through the document's root layer and its edit part; if a step of
  // that walk gives null, nothing is made. The legend action takes the same way.
  if (HK_Layer_Commands *commands = ex_tools_layer_commands(EX_current_document)) commands->HK_make_trends();
}

void EX_Tools_Menu_Manager::EX_make_legend(ZQ_Root *) {
  if (HK_Layer_Commands *commands = ex_tools_layer_commands(EX_current_document)) commands->HK_make_legend();
}

void EX_Tools_Menu_Manager::EX_toggle_animation(ZQ_Root *) {
  KOT_View_Master *master = ex_tools_view_master(EX_current_document);
  KOT_Animation_Layer *animation = master ? master->get_KOT_animation_layer() : nullptr;
  // A non-null animation layer also proves that EX_current_document is set, because
  // ex_tools_view_master gives null for a null document. The change mark at the end relies on
  // this, as do the next two actions.
  if (!animation) return;
  if (!animation->get_KOT_is_animating()) {
    // The flag and the timing are in place before the start, so the first step already finds them.
    // The flag is also what the menu update reads for the title.
    animation->set_KOT_is_animating(1);
    animation->set_KOT_animation_timing(EX_ANIMATION_ONE_SHOT_TIMING);
    animation->KOT_start_animation();
  } else {
    animation->set_KOT_is_animating(0);
    animation->KOT_stop_animation(1);
  }
  EX_current_document->KOTN_mark_changed();
}

void EX_Tools_Menu_Manager::EX_execute_program(ZQ_Root *) {
  KOT_View_Master *master = ex_tools_view_master(EX_current_document);
  KOT_Animation_Layer *animation = master ? master->get_KOT_animation_layer() : nullptr;
  if (!animation) return;
  // Runs one animation step by calling the timer's own handler directly, with no timer. The
  // animating flag is not changed here, so the menu title stays as it was.
  animation->KOT_animation_timer_fired(nullptr);
  EX_current_document->KOTN_mark_changed();
}

void EX_Tools_Menu_Manager::EX_toggle_does_use_event_qualifiers(ZQ_Root *) {
  KOT_View_Master *master = ex_tools_view_master(EX_current_document);
  KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr;
  if (!page) return;
  // Stores exactly 0 or 1, whatever non-zero value was there. The item's title follows at the next
  // menu update.
  page->set_KOT_does_use_event_qualifiers(page->get_KOT_does_use_event_qualifiers() ? 0 : 1);
  EX_current_document->KOTN_mark_changed();
}

void EX_Tools_Menu_Manager::EX_show_standard_directory_access_manager(ZQ_Root *) {
  EX_Standard_Directory_Access_Manager::EX_shared()->EX_open_directory(nullptr);
}

void EX_Tools_Menu_Manager::EX_show_palettes_directory_access_manager(ZQ_Root *) {
  EX_Palettes_Directory_Access_Manager::EX_shared()->EX_open_directory(nullptr);
}

void EX_Tools_Menu_Manager::EX_show_server_directory_access_manager(ZQ_Root *) {
  EX_Server_Directory_Access_Manager::EX_shared()->EX_open_directory(nullptr);
}

// ---------------------------------------------------------------------------
// Inspector

void EX_Inspector_Menu_Manager::EX_forward_inspector(ZQ_Root *sender) {
  // The document manager interface's own action does exactly this.
  ZQ_Ref<HKFN_Document_Manager_UI> ui((new HKFN_Document_Manager_UI)->KOF_init());
  // The interface object is made for this one call and released on return, so it must not be
  // needed afterwards.
  ui->HKFN_forward_inspector(sender);
}

// ---------------------------------------------------------------------------
// Palettes

EX_Palettes_Menu_Manager *EX_Palettes_Menu_Manager::KOF_init() {
  EX_Menu_Manager::KOF_init();
  EX_did_load_menu = 0;
  EX_previous_menu_item = nullptr;
  return this;
}

void EX_Palettes_Menu_Manager::EX_update_menu() {
  // Forgets the highlighted item on each update, before the early return, so that the first
  // highlight after it counts as new even on the same item.
  EX_previous_menu_item = nullptr;
  if (EX_did_load_menu) return;
  // Set before the work, so an update that arrives while the menu is being built does not build it
  // again. Later updates skip the directory and the build; a refresh has to call
  // EX_update_palette_menu itself.
  EX_did_load_menu = 1;
  EX_Palettes_Directory_Access_Manager *access = EX_Palettes_Directory_Access_Manager::EX_shared();
  // The order matters: access to the directory comes first, then its path is read and given to the
  // manager, and the menu is built last from that folder. With no path the manager keeps the
  // folder it has, and the menu is still built.
  access->EX_access_directory();
  auto *manager = dynamic_cast<HK_Graphic_Document_Manager *>(document_manager());
  KOF_String *folder = access->get_EX_directory_path();
  if (manager && folder) manager->set_HK_palettes_folder_path(folder);
  EX_update_palette_menu();
}

void EX_Palettes_Menu_Manager::EX_update_palette_menu() {
  if (auto *manager = dynamic_cast<HK_Graphic_Document_Manager *>(document_manager()))
    manager->HK_build_palettes_menu();
}

void EX_Palettes_Menu_Manager::menu_willHighlightItem(ZQ_Root *, ZQ_Root *item) {
  auto *entry = dynamic_cast<KOI_Menu_Item *>(item);
  // Moving from palette A to B closes A and opens B; staying on A does nothing. A highlight of no
  // item returns here as well, so the last palette stays open when the pointer leaves the items.
  if (!entry || entry == EX_previous_menu_item) return;
  auto *manager = dynamic_cast<HK_Graphic_Document_Manager *>(document_manager());
  if (EX_previous_menu_item) {
    if (manager) manager->HK_close_palette(EX_previous_menu_item);
    EX_previous_menu_item = nullptr;
  }
  // An item with a submenu is a group, not a palette: the previous palette has been closed by now,
  // and none is opened or remembered.
  if (entry->get_KOI_submenu()) return;
  // Kept without a retain, for comparison and for closing the palette later. It is recorded even
  // when there is no manager to open it.
  EX_previous_menu_item = entry;
  if (manager) manager->HK_open_palette(entry);
}

// ---------------------------------------------------------------------------
// Laboratory

namespace {
// Fetched from the shared preferences for each action and not kept, so the actions below follow
// whichever tasks interface is there at that moment and do nothing while it is null.
EX_Chart_Tasks_UI *ex_laboratory_window() { return EX_General_Preferences::EX_shared_preferences()->EX_chart_tasks_ui(); }
}  // namespace

void EX_Laboratory_Menu_Manager::EX_forward_current_controller(ZQ_Root *sender) {
  if (EX_Chart_Tasks_UI *tasks = ex_laboratory_window()) tasks->EX_forward_current_controller(sender);
}
void EX_Laboratory_Menu_Manager::EX_forward_export(ZQ_Root *sender) {
  if (EX_Chart_Tasks_UI *tasks = ex_laboratory_window()) tasks->EX_forward_export(sender);
}
void EX_Laboratory_Menu_Manager::EX_forward_import(ZQ_Root *sender) {
  if (EX_Chart_Tasks_UI *tasks = ex_laboratory_window()) tasks->EX_forward_import(sender);
}
void EX_Laboratory_Menu_Manager::EX_forward_root_directory_controller(ZQ_Root *sender) {
  if (EX_Chart_Tasks_UI *tasks = ex_laboratory_window()) tasks->EX_forward_root_directory_controller(sender);
}
void EX_Laboratory_Menu_Manager::EX_show_graph_user_manual(ZQ_Root *sender) {
  if (EX_Chart_Tasks_UI *tasks = ex_laboratory_window()) tasks->EX_show_graph_user_manual(sender);
}
void EX_Laboratory_Menu_Manager::EX_show_quorvel_code_reference_manual(ZQ_Root *sender) {
  if (EX_Chart_Tasks_UI *tasks = ex_laboratory_window()) tasks->EX_show_quorvel_code_reference_manual(sender);
}
void EX_Laboratory_Menu_Manager::EX_show_quorvel_server_reference_manual(ZQ_Root *sender) {
  // The sender goes through unchanged here, as in the other Laboratory actions, so the tasks
  // interface sees the menu item itself.
  if (EX_Chart_Tasks_UI *tasks = ex_laboratory_window()) tasks->EX_show_quorvel_server_reference_manual(sender);
}
