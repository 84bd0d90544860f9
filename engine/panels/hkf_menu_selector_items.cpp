/*
 * Shows the items of a pop-up button as a panel holding a column of repeated buttons. A
 * presentation call first runs prepare_items, which measures the list, builds or resizes the panel
 * and refreshes the buttons; the panel's owner then places it on screen, and the list scrolls to
 * the checked item. The page's program sends updateButton once for each row, and a click comes
 * back through the row's tag to HKF_item_chosen, which passes the item to the pop-up. Rows count
 * from the bottom while items count from the top, so the code keeps turning one into the other as
 * n - 1 - i. The pop-up, the item count and the button counter are shared by all these steps, and
 * closing clears the pop-up before telling it that its session is over.
 */
#include "engine/panels/hkf_menu_selector_items.h"
#include "engine/controls/hk_public_graphic_interface.h"

#include "engine/controls/hk_button_behavior.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/kinds/hk_label.h"
#include "engine/panels/hk_engine_selector_panels.h"
#include "engine/panels/hk_template_outlet_binder.h"
#include "engine/panels/hkf_selector_inspector_background.h"
#include "engine/panels/zqpublic_graphic_document.h"
#include "engine/public/zqpublic_graphic.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_scroll_view.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_view_master.h"

#include <algorithm>
#include <iterator>
#include <cmath>

namespace {

// The same table serves twice: it defines the class's methods, and the class setup registers it as
// public operations so that the page's program can send updateButton.
const ZQ_Method_Entry k_menu_items_methods[] = {
    ZQ_METHOD("updateButton:", &HKF_Menu_Selector_Items::updateButton),
};

}  // namespace

ZQ_DEFINE_CLASS(HKF_Menu_Selector_Items, HK_Menu_Panel_Interface, k_menu_items_methods, {})

extern "C" void HKF_menu_selector_items_class_setup(int32_t phase) {
  // The registrations belong to phase 1 alone; a call for another phase changes nothing.
  if (phase != 1) return;
  KOT_selector_panel_set_implementation_of(HK_Menu_Panel_Interface::KOF_class_record(),
                                           HKF_Menu_Selector_Items::KOF_class_record());
  KOT_Menu_Items_Selector::set_KOT_implementation_class(HKF_Menu_Selector_Items::KOF_class_record());
  // The item button's program in the menu book sends it.
  HK_register_public_operations(HKF_Menu_Selector_Items::KOF_class_record(), k_menu_items_methods,
                                std::size(k_menu_items_methods));
}

// Each row takes its height plus a gap of 2, and the last gap is cut to 1. Four rows of 30 give 4
// * 32 - 1 = 127. The placing of rows in updateButton uses the same step of row_height + 2, so the
// two must change together. A count of 0 gives -1, which prepare_items avoids by refusing an empty
// pop-up.
double HKF_menu_list_height(uint32_t count, double row_height) { return count * (row_height + 2) - 1; }
// Longer menus get lower rows: 5 items take 30 each, for a list of 159, while 6 items take 24
// each, for a list of 155.
double HKF_menu_row_height(uint32_t count) { return count < 6 ? 30.0 : 24.0; }
// The title's width is rounded up before the 18 of side room is added: 73.2 becomes 74 + 18 = 92.
// Titles of up to 42 get the minimum of 60.
double HKF_menu_width(double widest_title) { return std::max(60.0, std::ceil(widest_title) + 18.0); }

namespace {

// A null object, or one that is not a public graphic, gives null through the casts, so callers
// test the result alone.
HK_Control_Qualifier *menu_behaviour(ZQ_Root *public_object) {
  auto *p = dynamic_cast<HK_Public_Graphic_Interface *>(public_object);
  return p ? dynamic_cast<HK_Control_Qualifier *>(p->get_HK_control_behavior()) : nullptr;
}

// Accepts null as menu_behaviour does, which HKF_scroll_to_selected_item relies on when no item is
// checked.
KOT_Graphic_Master *menu_master(ZQ_Root *public_object) {
  auto *p = dynamic_cast<HK_Public_Graphic_Interface *>(public_object);
  return p ? p->get_KOT_graphic_master() : nullptr;
}

}  // namespace

// Sets the state of a panel that has not been shown. The button array and name are made here,
// before any build, because registering the outlets hands the array to the binder.
HKF_Menu_Selector_Items *HKF_Menu_Selector_Items::KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager,
                                                                                       uint32_t code) {
  KOT_Selector_Panel::KOT_init_with_selector_manager_variant(manager, code);
  shown = 0;
  presentation = 1;
  // Room for exactly five rows of 30 (5 * 32 - 1). It stands until a presentation sets another
  // limit.
  maximum_height = 159.0;
  popup = nullptr;
  width = 60.0;
  row_height = 30.0;
  checked_button = nullptr;
  item_count = 0;
  // Released first so that a second call of the initializer does not leak the earlier array.
  ZQ_RELEASE(item_buttons);
  item_buttons = (new KOF_Object_Array)->KOF_init_with_capacity(64);
  item_buttons->set_KOF_ownership_mode(0);
  button_counter = 0;
  ZQ_RELEASE(button_name);
  button_name = KOF_new_string("item_button");
  return this;
}

// The pop-up and the checked button are plain references that this class does not own, so they are
// not released here.
HKF_Menu_Selector_Items::~HKF_Menu_Selector_Items() {
  ZQ_RELEASE(item_buttons);
  ZQ_RELEASE(scroll_view);
  ZQ_RELEASE(button_name);
}

// Ties the name item_button (11 characters) to the item_buttons array and to the choice action, so
// that buttons connected under that name are collected there. The registry must already be in
// place, else nothing is registered.
void HKF_Menu_Selector_Items::KOT_register_outlets() {
  KOT_Selector_Panel::KOT_register_outlets();
  if (auto *binder = dynamic_cast<HK_Template_Outlet_Binder *>(KOT_panel_registry(this)))
    binder->KOI_register_component_list_length_list_action("item_button", 11, item_buttons,
                                                           KOF_selector_from_name("HKF_item_chosen:"));
}

// Loads the panel's page from its template and sizes it to the whole list. When the template is
// missing or yields no view, it returns without setting panel_view, and callers must allow for a
// null view.
void HKF_Menu_Selector_Items::load_list(bool scrolls) {
  ZQ_Root *facility = get_KOT_selector_manager() ? get_KOT_selector_manager()->get_KOT_user_facility() : nullptr;
  KOF_String *path = HK_panel_template_path(facility, "HKF_Menu_Selector_Items");
  if (!path) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("HK_build_panel"), this, KOF_note("Menu selector items template not found."));
    return;
  }
  auto *document = static_cast<ZQPUBLIC_GraphicDocument *>(
      (new ZQPUBLIC_GraphicDocument)->KOTN_init_with_user_facility(facility));
  // The context's reference keeps the document, and with it the loaded page, alive once the local
  // reference is released on the next line.
  ZQ_assign_retained(controls_context, static_cast<ZQ_Root *>(document));
  document->KOF_release();
  auto *view = dynamic_cast<KOI_View *>(
      document->KOTN_load_from_data_controller_type_option(path, this, ZQPUBLIC_DOCUMENT_TYPE_PANEL, 1));
  if (!view) return;
  panel_view = view;
  KOT_View_Master *master = HK_panel_view_master(view);
  if (auto *binder = dynamic_cast<HK_Template_Outlet_Binder *>(KOT_panel_registry(this)))
    binder->HK_connect_named_graphics_of(master ? master->get_KOT_root_layer() : nullptr);
  HK_clear_panel_fills(nullptr, master);
  HK_prepare_panel_page(master, nullptr, nullptr, scrolls);
  if (KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr) page->set_KOT_page_cache_mode(0);
  // Inside a scroll view the page must keep the full list height whatever the visible part
  // measures, so it does not follow its container. A plain list does.
  view->set_KOI_auto_resizing_mask(scrolls ? 0 : 18);
  view->set_KOI_does_autoresizes_subviews(scrolls ? 0 : 1);
  view->KOI_update_to_frame(KOT_Rectangle{{0, 0}, {width, list_height()}});
}

void HKF_Menu_Selector_Items::HKF_build_plain_list() { load_list(false); }

// Puts the full-height page into a scroll view whose height stops at maximum_height. A list
// shorter than the limit gets a scroll view of its own height.
void HKF_Menu_Selector_Items::HKF_build_scrolling_list() {
  load_list(true);
  auto *content = dynamic_cast<KOI_View *>(panel_view);
  if (!content) return;
  ZQ_RELEASE(scroll_view);
  scroll_view = static_cast<KOI_Scroll_View *>((new KOI_Scroll_View)->KOI_init_with_frame(
      KOT_Rectangle{{0, 0}, {width, std::min(maximum_height, list_height())}}));
  scroll_view->set_KOI_auto_resizing_mask(18);
  scroll_view->set_KOI_does_autoresizes_subviews(1);
  scroll_view->set_KOI_border_type(0);
  scroll_view->set_KOI_does_draw_background(0);
  scroll_view->set_KOI_does_use_vertical_scroller(1);
  scroll_view->set_KOI_does_use_horizontal_scroller(0);
  scroll_view->set_KOI_does_auto_hide_scrollers(1);
  scroll_view->set_KOI_is_scroll_enabled(1);
  scroll_view->set_KOI_does_bounce(0);
  scroll_view->set_KOI_horizontal_elasticity_type(0);
  scroll_view->set_KOI_vertical_elasticity_type(0);
  scroll_view->KOI_update_to_document_view(content);
}

// Makes the whole panel anew: registry, outlets, page, then the owner that shows it. The order
// matters, because load_list connects the page's graphics through the registry and the owner needs
// the finished content view.
void HKF_Menu_Selector_Items::HK_build_panel() {
  // An earlier build is taken down first. The array is emptied as well, since its buttons belong
  // to the page that goes away, and panel_view is just cleared because no reference was taken on
  // it.
  if (presenter) {
    ZQ_RELEASE(controls_context);
    ZQ_RELEASE(scroll_view);
    set_KOT_owner(nullptr);
    set_KOT_component_registry(nullptr);
    panel_view = nullptr;
    item_buttons->KOF_remove_all_elements();
  }
  // The new page brings its own title colour, so updateButton has to read it again.
  has_title_color = 0;
  auto *binder = (new HK_Template_Outlet_Binder)->KOI_init_with_owner_suffix_number(this, nullptr, variant);
  set_KOT_component_registry(binder);
  binder->KOF_release();
  KOT_register_outlets();
  binder->KOI_sort_components();
  if (variant == HK_MENU_SCROLLING_LIST) HKF_build_scrolling_list();
  else HKF_build_plain_list();
  // The owner shows the outermost view: the scroll view when there is one, else the page view
  // itself.
  KOI_View *content = variant == HK_MENU_SCROLLING_LIST ? scroll_view : dynamic_cast<KOI_View *>(panel_view);
  ZQ_Root *facility = get_KOT_selector_manager() ? get_KOT_selector_manager()->get_KOT_user_facility() : nullptr;
  auto *owner = (new HKF_Selector_Inspector_Background)->KOT_init_with_panel_user_facility(this, facility);
  set_KOT_owner(owner);
  owner->KOF_release();
  owner->KOT_load_background_for_kind_name(this, 3, binder->get_KOT_registry_name());
  if (content) owner->set_KOT_content_view(content);
  KOT_configure_controls();
}

// Fits an existing panel to new items without loading the template again. When scrolling, the
// visible frame stops at maximum_height while the document inside keeps the full list height. The
// content view is handed to the owner again after its size has changed.
void HKF_Menu_Selector_Items::HKF_resize_list() {
  auto *content = dynamic_cast<KOI_View *>(panel_view);
  auto *owner = HK_panel_background(this);
  if (variant == HK_MENU_SCROLLING_LIST && scroll_view) {
    scroll_view->KOI_update_to_frame(KOT_Rectangle{{0, 0}, {width, std::min(maximum_height, list_height())}});
    scroll_view->KOI_update_document_size(width, list_height());
    scroll_view->KOI_display();
    if (content) content->KOI_display();
    if (owner) owner->set_KOT_content_view(scroll_view);
  } else if (content) {
    content->KOI_update_to_frame(KOT_Rectangle{{0, 0}, {width, list_height()}});
    content->KOI_display();
    if (owner) owner->set_KOT_content_view(content);
  }
}

// Dresses one repeated button as the next item and returns the item after it, or null after the
// last. With 3 items the calls show items 2, 1 and 0 and return item 1, item 0 and null, and the
// counter is then back at 0 for the next run.
ZQ_Root *HKF_Menu_Selector_Items::updateButton(ZQ_Root *button) {
  const uint32_t n = item_count;
  const uint32_t c = button_counter;
  HK_Control_Item *item = popup && c < n ? popup->HK_item_at_index(n - 1 - c) : nullptr;
  if (!item) return nullptr;
  KOT_Graphic_Master *master = menu_master(button);
  // The buttons the program repeats are copies whose public objects come
  // without behaviour, and the book's own button was bound with a plain
  // one: each gets a button behaviour to show its item and send its
  // choice, keeping the target, action and tag it was bound with.
  HK_Control_Qualifier *bound = menu_behaviour(button);
  if (!dynamic_cast<HK_Button_Behavior *>(bound))
    if (auto *p = dynamic_cast<HK_Public_Graphic_Interface *>(button)) {
      ZQ_Ref<HK_Button_Behavior> made(
          static_cast<HK_Button_Behavior *>((new HK_Button_Behavior)->HK_init_with_public_graphic(button)));
      if (bound) {
        made->set_HK_target(bound->get_HK_target());
        made->set_HK_action(bound->get_HK_action());
        made->set_HK_tag(bound->get_HK_tag());
      }
      p->set_HK_control_behavior(made.get());
    }
  // Looked up again, because the button may have been given a new behaviour just above and the
  // earlier pointer would be the old one.
  auto *behaviour = dynamic_cast<HK_Button_Behavior *>(menu_behaviour(button));
  // The book's own button, before any item's look: its title's colour.
  if (!has_title_color)
    if (KOT_Graphic_Master *title = HK_label_of_face(master))
      if (auto *draw = dynamic_cast<HK_Label_Draw *>(title->draw_part); draw && draw->get_HK_text_color()) {
        title_color = draw->get_HK_text_color()->color;
        has_title_color = 1;
      }
  if (behaviour) behaviour->set_HK_title(item->get_HK_title());
  // The row comes from the script's recursion count where there is a script part, else from the
  // call counter. It sets both the button's place and its tag, so it has to agree with the item
  // picked by the counter.
  const uint32_t k = master && master->get_KOT_script_part() ? master->get_KOT_script_part()->get_KOT_recursion_count() : c;
  if (master && master->source_part && master->get_KOT_bounds_part()) {
    // Row k from the bottom, as wide as the list.
    KOT_Rectangle frame = master->get_KOT_bounds_part()->get_KOT_frame_rectangle();
    frame.minimum.x = 0;
    frame.maximum.x = width - 1;  // the bezel's outline inside the list
    // Row 0 lies at the bottom. With rows of 30, row 2 spans 2 * 32 = 64 to 94, which leaves 1
    // free below the list height of 95 for three items.
    frame.minimum.y = k * (row_height + 2);
    frame.maximum.y = frame.minimum.y + row_height;
    master->source_part->HK_set_frame(frame);
    // The behaviour lays its bezel and title out in the row; the button
    // then bounds them.
    if (behaviour) {
      behaviour->HK_set_frame(frame);
      // The title sits inside its bezel, its line centred in the row.
      KOT_Graphic_Master *title = HK_label_of_face(master);
      if (auto *text = title ? dynamic_cast<HK_Label_Source *>(title->source_part) : nullptr) {
        // Takes 15 as the height of the title's line: a row of 30 gets a margin of 7.5, a row of
        // 24 gets 4.5, and rows under 15 get 0 instead of a negative margin.
        text->set_HK_text_margin(KOT_Point{5, std::max(0.0, (row_height - 15) / 2)});
        text->HK_update_geometry();
        if (title->draw_part) title->draw_part->HK_pull_source_data();
      }
      master->source_part->HK_update_geometry();
    }
    if (master->draw_part) master->draw_part->HK_pull_source_data();
  }
  if (behaviour) behaviour->set_HK_modifier_mode(1);
  // Connects the button under the registered name with its row as the tag. HKF_item_chosen later
  // finds the item from this tag alone.
  if (auto *binder = dynamic_cast<HK_Template_Outlet_Binder *>(KOT_panel_registry(this)))
    binder->KOI_connect_control_widget_named_tag(master, button_name, k);
  ++button_counter;
  if (button_counter < n) return popup->HK_item_at_index(n - 1 - button_counter);
  button_counter = 0;
  return nullptr;
}

// Runs the page's program again for the current items, then gives each button the state of its
// item. Buttons from an earlier run are reset first, since they are what the program copies.
void HKF_Menu_Selector_Items::KOT_update_labels() {
  auto *owner = HK_panel_background(this);
  KOT_View_Master *master = HK_panel_view_master(panel_view);
  KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr;
  if (page && owner) page->set_KOT_selector_manager(dynamic_cast<KOT_Selector_Manager *>(owner->get_KOT_attachment_list()));
  if (page) {
    page->KOT_set_registration_name_controller_name(nullptr, nullptr);
    if (KOT_Component_Registry *registry = KOT_panel_registry(this))
      page->KOT_set_registration_name_controller_name(registry->get_KOT_registry_name(), nullptr);
  }
  // Clearing the execution count has to come before the animation step below, so that the buttons'
  // scripts start counting afresh.
  for (uint32_t i = 0; i < item_buttons->length; ++i) {
    if (KOT_Graphic_Master *g = menu_master(item_buttons->elements[i]))
      if (g->get_KOT_script_part()) g->get_KOT_script_part()->set_KOT_execution_count(0);
    // The buttons look normal again before the list repeats them: a copy
    // takes the look of the button it copies.
    if (auto *b = dynamic_cast<HK_Button_Behavior *>(menu_behaviour(item_buttons->elements[i])))
      b->set_HK_control_enabled(1);
  }
  // The array and the counter restart together. The animation step then runs the program, whose
  // updateButton calls connect the buttons again, so the array's length is read only after it.
  item_buttons->KOF_remove_all_elements();
  button_counter = 0;
  if (KOT_Animation_Layer *animation = master ? master->get_KOT_animation_layer() : nullptr)
    animation->KOT_perform_animation_step();
  if (page) page->KOT_update_interface_theme();
  // The pop-up's delegate is passed on only if it answers the highlight message; otherwise the
  // buttons get none.
  ZQ_Root *delegate = popup ? popup->get_HK_delegate() : nullptr;
  if (delegate && !delegate->KOF_responds_to_selector(KOF_selector_from_name("HK_control:did_highlight_item:")))
    delegate = nullptr;
  checked_button = nullptr;
  const uint32_t n = item_buttons->length;
  for (uint32_t i = 0; i < n; ++i) {
    // Button i stands for item n - 1 - i, as in updateButton, which holds while the array keeps
    // the buttons in row order with one for each item.
    HK_Control_Item *item = popup ? popup->HK_item_at_index(n - 1 - i) : nullptr;
    auto *b = dynamic_cast<HK_Button_Behavior *>(menu_behaviour(item_buttons->elements[i]));
    if (!item || !b) continue;
    // The loop runs from the last item to the first, so when several items have state 1 the
    // topmost one is kept as the place to scroll to.
    if (item->get_HK_state() == 1) checked_button = item_buttons->elements[i];
    // The redisplay mode stays 0 through the changes below; mode 2 is set at the end, followed by
    // one explicit redisplay.
    b->set_HK_redisplay_mode(0);
    b->set_HK_modifier_mode(1);
    b->set_HK_button_type(11);
    b->set_HK_disabled_look(item->disabled_look);
    // The title starts from the book's colour: a repeated button is a copy
    // of one that may have shown a disabled item.
    if (KOT_Graphic_Master *title = HK_label_of_face(menu_master(item_buttons->elements[i])); title && has_title_color) {
      auto *draw = dynamic_cast<HK_Label_Draw *>(title->draw_part);
      if (draw && draw->get_HK_text_color()) draw->get_HK_text_color()->color = title_color;
      if (title->edit_part) title->edit_part->HK_set_emphasis(0);
    }
    b->set_HK_delegate(delegate);
    // Disabled items keep the pointer's qualifier so that clicks stop there.
    b->set_HK_qualifier_enabled(item->enabled ? 0 : 1);
    // Both ways, so that the look follows the item even where the button
    // was copied from one that showed another item's.
    b->set_HK_control_enabled(item->enabled ? 0 : 1);
    b->set_HK_control_enabled(item->enabled);
    b->set_HK_item_style(item->form_role);
    // Goes through a different state first, so that the second call is a real change even when the
    // copied button already had the item's state: for state 1 it sets 0, then 1.
    b->HK_update_state(item->get_HK_state() ? 0 : 1);
    b->HK_update_state(item->get_HK_state());
    b->set_HK_redisplay_mode(2);
    b->HK_redisplay_control();
  }
}

// Takes over the pop-up's items and leaves the panel measured, built and labelled, but not yet on
// screen. It returns 0 when there is nothing to show or no window to measure against, and the
// presenting calls then stop.
uint8_t HKF_Menu_Selector_Items::prepare_items(ZQ_Root *popup_behaviour, ZQ_Root *view) {
  auto *p = dynamic_cast<HK_Popup_Button_Qualifier *>(popup_behaviour);
  // A pop-up without items shows no (empty) panel.
  if (!p || p->get_HK_item_count() == 0) return 0;
  shown = 1;
  popup = p;
  item_count = p->get_HK_item_count();
  auto *facility = dynamic_cast<KOT_User_Facility *>(
      get_KOT_selector_manager() ? get_KOT_selector_manager()->get_KOT_user_facility() : nullptr);
  width = HKF_menu_width(p->get_HK_widest_item_width(facility ? static_cast<ZQ_Root *>(facility->get_KOT_font_cover()) : nullptr));
  KOT_Selector_Manager *host = get_KOT_selector_manager();
  const uint32_t kind = host ? host->get_KOT_presentation_kind() : 0;
  // The first presentation chooses between the plain and the scrolling list. The choice stays in
  // variant, so later presentations take the other branch and keep it.
  if (variant != HK_MENU_LIST && variant != HK_MENU_SCROLLING_LIST) {
    auto *kit_view = dynamic_cast<KOI_View *>(view);
    auto *window = kit_view ? dynamic_cast<KOI_Window *>(kit_view->get_KOI_window()) : nullptr;
    if ((kind != 1 && kind != 2) || !window) return 0;
    const KOT_Rectangle frame = window->get_KOI_frame();
    // The row height has to be settled before the list is measured against the limit. A list
    // exactly as tall as the limit stays plain.
    row_height = HKF_menu_row_height(item_count);
    maximum_height = HKF_MENU_HEIGHT_FRACTION * (frame.maximum.y - frame.minimum.y);
    variant = list_height() > maximum_height ? HK_MENU_SCROLLING_LIST : HK_MENU_LIST;
    HK_build_panel();
  } else {
    // A positive height set on the pop-up wins. Without one, the row height follows the item
    // count, and the height limit stays as the last presentation left it.
    row_height = p->get_HK_menu_row_height() > 0 ? p->get_HK_menu_row_height() : HKF_menu_row_height(item_count);
    maximum_height = p->get_HK_menu_max_height() > 0 ? p->get_HK_menu_max_height() : maximum_height;
    auto *owner = HK_panel_background(this);
    // The built panel is reused only while its owner has the host's presentation kind; otherwise a
    // new owner and page are made.
    if (owner && owner->get_KOT_presentation_kind() == kind) HKF_resize_list();
    else HK_build_panel();
  }
  if (auto *owner = HK_panel_background(this)) {
    // The pop-up's placement, also when this presentation made the owner.
    owner->set_KOT_placement(popup->get_HK_menu_placement());
    // A pop-up without an owner graphic has no page to follow, so the owner is given a null
    // document.
    KOT_Page_Layer *page = popup->get_HK_owner_graphic()
                               ? KOT_panel_page_layer_of_view(view)
                               : nullptr;
    owner->KOT_adopt_controls_context_for(page ? page->get_KOT_document() : nullptr, controls_context);
  }
  // Comes last because the program needs the width, row height and item count set above and a page
  // that is already built.
  KOT_update_labels();
  return 1;
}

// Runs only after the owner reports success. Scrolling waits until now, when the labels have been
// updated and checked_button is known.
void HKF_Menu_Selector_Items::did_present(ZQ_Root *page_object, ZQ_Root *subject_view) {
  if (auto *page = dynamic_cast<KOT_Page_Layer *>(page_object)) page->set_KOT_input_selector(this);
  subject = subject_view;
  HKF_scroll_to_selected_item();
}

// Presents beside the control, whose place on the page is worked out from the pop-up. Returns 1
// only if the owner really showed the panel.
uint8_t HKF_Menu_Selector_Items::HKF_present_items_of(ZQ_Root *popup_behaviour) {
  const HK_Panel_Run_Place place = HK_panel_run_place(popup_behaviour);
  if (!prepare_items(popup_behaviour, place.host_view)) return 0;
  auto *owner = HK_panel_background(this);
  if (!owner || owner->KOT_present_at_in_view_mode(place.control_graphic, place.host_view, 1) != 1) return 0;
  did_present(place.page, place.widget);
  return 1;
}

// Presents at a given point of a view in place of the control's own position; the steps are
// otherwise those of HKF_present_items_of.
uint8_t HKF_Menu_Selector_Items::HKF_present_items_of_in_view_at_point(ZQ_Root *popup_behaviour, ZQ_Root *view,
                                                                       KOT_Point point) {
  if (!prepare_items(popup_behaviour, view)) return 0;
  auto *owner = HK_panel_background(this);
  if (!owner || owner->KOT_present_at_point_in_view(point, view) != 1) return 0;
  KOT_Page_Layer *page = KOT_panel_page_layer_of_view(view);
  did_present(page, HK_panel_view_master(view));
  return 1;
}

// Does nothing when no item is checked, since checked_button is then null and gives no master.
void HKF_Menu_Selector_Items::HKF_scroll_to_selected_item() {
  KOT_Graphic_Master *master = menu_master(checked_button);
  auto *content = dynamic_cast<KOI_View *>(panel_view);
  KOT_View_Master *view = HK_panel_view_master(content);
  KOT_Page_Swapping_Layer *swapping = view ? view->get_KOT_page_swapping_layer() : nullptr;
  if (!master || !swapping || !master->get_KOT_bounds_part()) return;
  swapping->KOT_scroll_rect_to_visible(master->get_KOT_bounds_part()->get_KOT_frame_rectangle());
}

void HKF_Menu_Selector_Items::HKF_item_chosen(ZQ_Root *button) {
  HK_Control_Qualifier *behaviour = menu_behaviour(button);
  if (!behaviour) return;
  const uint32_t kind = behaviour->get_HK_event_kind();
  const uint32_t t = behaviour->get_HK_tag();
  const uint32_t n = item_count;
  // Turns the row tag back into an item index: with 3 items, tag 0 is item 2. The subtraction is
  // unsigned and wraps for a tag of 3 or more, so the index must not be used for a lookup before
  // the range check below.
  const uint32_t index = n - 1 - t;
  if (t >= n) {
    KOF_console_printf("Item selection index: %u is out of range and must be less than %u.\n", index, n);
    return;
  }
  HK_Control_Item *item = popup ? popup->HK_item_at_index(index) : nullptr;
  if (!item || !item->enabled) return;
  // Holds the panel until this method returns, because the choice may close it and drop the other
  // references.
  ZQ_Ref<KOT_Selector_Panel> keep = ZQ_Ref<KOT_Selector_Panel>::retaining(this);
  // Set before the choice, so that whatever the pop-up does in answer already sees the kind of the
  // event that caused it.
  popup->set_HK_event_kind(kind);
  popup->HK_choose_item(item);
}

// Only commits the editing and hands back its result; the panel is not closed and the pop-up's
// session goes on.
uint8_t HKF_Menu_Selector_Items::KOT_finish_panel() {
  const uint8_t done = KOT_commit_editing();
  return done;
}

// Ends the presentation and then the pop-up's session. The panel keeps itself alive throughout,
// since the calls it makes may release it.
void HKF_Menu_Selector_Items::KOT_close_panel() {
  ZQ_Ref<KOT_Selector_Panel> keep = ZQ_Ref<KOT_Selector_Panel>::retaining(this);
  KOT_Selector_Panel::KOT_close_panel();
  if (auto *owner = HK_panel_background(this)) owner->KOT_adopt_controls_context_for(nullptr, nullptr);
  // The pop-up is forgotten before it is told. If it answers by calling HKF_popup_session_did_end,
  // the comparison there fails and the panel is not dismissed a second time.
  HK_Popup_Button_Qualifier *session = popup;
  popup = nullptr;
  shown = 0;
  if (session) session->HK_end_panel_session();
}

// Dismisses the panel only for the pop-up it is showing now; a null or another pop-up is ignored.
void HKF_Menu_Selector_Items::HKF_popup_session_did_end(ZQ_Root *popup_behaviour) {
  if (popup_behaviour && popup_behaviour == popup)
    if (KOT_Selector_Manager *manager = get_KOT_selector_manager()) manager->KOT_dismiss_selector(this);
}

// Stops the page's animation while the view still exists; a panel with no page is left as it is.
void HKF_Menu_Selector_Items::KOT_popover_will_close(ZQ_Root *) {
  KOT_View_Master *master = HK_panel_view_master(panel_view);
  if (KOT_Animation_Layer *animation = master ? master->get_KOT_animation_layer() : nullptr)
    animation->KOT_stop_animation(0);
}

// Nothing is left to do here: KOT_close_panel ends the pop-up's session.
void HKF_Menu_Selector_Items::KOT_popover_did_close(ZQ_Root *) {}
