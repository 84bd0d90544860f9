// The page's own click tracking as the root layer's edit part drives it:
// the event qualifier is asked whether the page may track a click, and a
// right click on a layer in editing pops up the layer's context menu
// through the pop-up behaviour, at the press point in the host view.
#include "engine/canvas/hk_layer_edit.h"
#include "engine/parts/hk_event_qualifier_interface.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_value_panels.h"
#include "engine/documents/hk_graphic_view.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_context_menu.h"
#include "engine/parts/hk_qualifier_codes.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_widestring.h"
#include "platform/ui/zqp_clock.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace page_click_test {

// An event qualifier that lets the layer handle every event and answers
// the page's question as told, noting what it was asked.
class ZQT_Click_Qualifier : public HK_Event_Qualifier_Interface {
  ZQ_DECLARE_CLASS(ZQT_Click_Qualifier)
 public:
  uint8_t may_track = 1;
  std::vector<std::pair<uint32_t, uint32_t>> asked;
  ZQ_Root *asked_by = nullptr;
  uint8_t HK_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) override { return 1; }
  void HK_did_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) override {}
  uint8_t HK_validate_command_edit_number(uint32_t group, ZQ_Root *edit, uint32_t number) override {
    asked.emplace_back(group, number);
    asked_by = edit;
    return may_track;
  }
};
ZQ_DEFINE_CLASS(ZQT_Click_Qualifier, HK_Event_Qualifier_Interface, {}, {})

// The menu panel: presents a context menu and stays up until told.
class ZQT_Context_Panel : public HK_Menu_Panel_Interface {
  ZQ_DECLARE_CLASS(ZQT_Context_Panel)
 public:
  static inline ZQ_Root *shown_for = nullptr, *shown_in = nullptr;
  static inline KOT_Point shown_at{};
  static inline bool up = false;
  uint8_t HK_present_context_menu_for_view_at(ZQ_Root *behaviour, ZQ_Root *view, KOT_Point point) override {
    shown_for = behaviour;
    shown_in = view;
    shown_at = point;
    up = true;
    return 1;
  }
  uint8_t KOT_is_presented() override { return up ? 1 : 0; }
};
ZQ_DEFINE_CLASS(ZQT_Context_Panel, HK_Menu_Panel_Interface, {}, {})

// A page whose root layer is edited (interaction mode 1), on a virtual
// clock, with a selector manager whose menu panel is the double above.
struct Click_Page : ::testing::Test {
  Console_Reports console;  // the base message panel's reports are not looked at here
  int32_t saved_mode = KOT_run_mode();
  ZQ_Ref<KOT_User_Facility> facility{
      static_cast<KOT_User_Facility *>((new KOT_Server_User_Facility)->KOT_init_with_kind(3))};
  ZQ_Ref<HK_Graphic_View_Master> master{(new HK_Graphic_View_Master)->KOF_init()};
  ZQ_Ref<KOI_View> content{static_cast<KOI_View *>((new KOI_View)->KOI_init_with_frame({{0, 0}, {200, 100}}))};
  ZQ_Ref<HK_Graphic_View> view{
      static_cast<HK_Graphic_View *>((new HK_Graphic_View)->KOI_init_with_frame({{0, 0}, {200, 100}}))};
  ZQ_Ref<KOT_Selector_Manager> manager{(new KOT_Selector_Manager)->KOT_init_with_user_facility(nullptr)};
  HK_Page_Layer *page = nullptr;
  HK_Layer_Edit *edit = nullptr;

  void SetUp() override {
    ZQP_clock_use_virtual_time(50000.0);
    HK_controls_class_setup(1);
    {
      Quiet_Log quiet;
      KOT_set_run_mode(0);
      master->KOT_make_layers();
    }
    content->KOI_add_subview(view.get());
    master->KOF_retain();  // the view adopts the master it hosts
    view->set_KOT_hosted_layer(master.get());
    KOT_set_run_mode(1);
    page = static_cast<HK_Page_Layer *>(master->get_KOT_page_layer());
    auto *root = static_cast<HK_Layer *>(master->get_KOT_root_layer());
    edit = (new HK_Layer_Edit)->KOT_init_with_master(root);
    edit->is_owned = 1;
    if (root->edit_part && root->edit_part->is_owned) root->edit_part->KOF_release();
    root->set_KOT_edit_part(edit);
    edit->HK_ensure_edit_helpers();
    page->set_HK_root_layer(root);
    page->set_KOT_selector_manager(manager.get());
    KOT_selector_panel_set_implementation_of(HK_Menu_Panel_Interface::KOF_class_record(),
                                             ZQT_Context_Panel::KOF_class_record());
    ZQT_Context_Panel::shown_for = ZQT_Context_Panel::shown_in = nullptr;
    ZQT_Context_Panel::up = false;
  }
  void TearDown() override {
    edit->set_HK_event_qualifier(nullptr);
    page->HK_track_press_drag(nullptr);  // lets a menu go while the page is whole
    page->set_KOT_selector_manager(nullptr);
    KOT_selector_panel_set_implementation_of(HK_Menu_Panel_Interface::KOF_class_record(), nullptr);
    KOT_set_run_mode(saved_mode);
    ZQP_clock_use_real_time();
  }
  // A click-count-1 event sent the way the window sends it: to the host
  // view, which hands it to the page; answers the event.
  ZQ_Ref<KOT_Event_Record> send(uint32_t type, double x, double y) {
    ZQ_Ref<KOT_Event_Record> e((new KOT_Event_Record)->KOF_init());
    e->type = type;
    e->location = KOT_Point{x, y};
    e->click_count = 1;
    if (type == KOT_EVENT_LEFT_MOUSE_DOWN || type == KOT_EVENT_RIGHT_MOUSE_DOWN)
      view->KOT_window_mouse_down_using_record(e.get());
    else
      view->KOT_window_mouse_up_using_record(e.get());
    return e;
  }
};

TEST_F(Click_Page, ThePageTracksAClickOnlyWhenTheQualifierSaysYes) {
  ZQ_Ref<ZQT_Click_Qualifier> qualifier(static_cast<ZQT_Click_Qualifier *>((new ZQT_Click_Qualifier)->KOF_init()));
  struct Case {
    bool attached;
    uint8_t answer;
    uint32_t state;
  };
  const Case cases[] = {{false, 1, HK_PRESS_PRESSING}, {true, 1, HK_PRESS_PRESSING}, {true, 0, HK_PRESS_IDLE},
                        {true, 2, HK_PRESS_IDLE}};
  for (const Case &c : cases) {
    qualifier->asked.clear();
    qualifier->may_track = c.answer;
    edit->set_HK_event_qualifier(c.attached ? qualifier.get() : nullptr);
    send(KOT_EVENT_LEFT_MOUSE_DOWN, 10, 10);
    EXPECT_EQ(page->get_HK_press_state(), c.state) << c.attached << int(c.answer);
    if (c.attached) {
      EXPECT_EQ(qualifier->asked, (std::vector<std::pair<uint32_t, uint32_t>>{
                                      {HK_COMMAND_GROUP_PAGE, HK_PAGE_COMMAND_MAY_TRACK_CLICK}}));
      EXPECT_EQ(qualifier->asked_by, edit);
    }
    // The left release ends the press.
    send(KOT_EVENT_LEFT_MOUSE_UP, 10, 10);
    EXPECT_NE(page->get_HK_press_state(), uint32_t(HK_PRESS_PRESSING));
  }
  // A control in the slot takes the press and refuses the page its
  // tracking, noting the question as its last command.
  ZQ_Ref<HK_Control_Qualifier> control((new HK_Control_Qualifier)->HK_init_with_public_graphic(nullptr));
  edit->set_HK_event_qualifier(control.get());
  send(KOT_EVENT_LEFT_MOUSE_DOWN, 10, 10);
  EXPECT_EQ(page->get_HK_press_state(), uint32_t(HK_PRESS_IDLE));
  EXPECT_EQ(control->get_HK_event_kind(), uint32_t(HK_COMMAND_GROUP_PAGE));
  EXPECT_EQ(control->get_HK_command_number(), uint32_t(HK_PAGE_COMMAND_MAY_TRACK_CLICK));
  EXPECT_EQ(page->get_HK_context_menu_opens(), 0u);
}

TEST_F(Click_Page, ARightClickPopsUpTheLayersContextMenuAtThePressPoint) {
  send(KOT_EVENT_RIGHT_MOUSE_DOWN, 30, 20);
  EXPECT_EQ(page->get_HK_press_state(), uint32_t(HK_PRESS_PRESSING));
  EXPECT_NE(send(KOT_EVENT_RIGHT_MOUSE_UP, 30, 20)->is_handled, 0u);  // the page took the release
  ASSERT_EQ(page->get_HK_context_menu_opens(), 1u);
  EXPECT_EQ(page->get_HK_press_timer(), nullptr);

  // The menu the layer built went to a pull-down for the layer, which the
  // menu panel presented in the host view at the press point.
  HK_Context_Menu *menu = page->get_HK_context_menu();
  ASSERT_NE(menu, nullptr);
  auto *holder = dynamic_cast<HK_Context_Menu_Popup *>(menu->get_HK_popup());
  ASSERT_NE(holder, nullptr);
  HK_Popup_Button_Qualifier *popup = holder->get_HK_popup_button();
  EXPECT_EQ(ZQT_Context_Panel::shown_for, popup);
  EXPECT_EQ(ZQT_Context_Panel::shown_in, page->get_KOT_host_view());
  EXPECT_EQ(ZQT_Context_Panel::shown_at.x, 30);
  EXPECT_EQ(ZQT_Context_Panel::shown_at.y, 20);
  EXPECT_EQ(popup->get_HK_popup_mode(), uint32_t(HK_POPUP_PULL_DOWN));
  EXPECT_EQ(popup->get_HK_owner_graphic(), master->get_KOT_root_layer());
  // An empty layer: its disabled title item, then Paste.
  ASSERT_EQ(popup->get_HK_item_count(), menu->get_HK_item_count());
  ASSERT_EQ(popup->get_HK_item_count(), 2u);
  EXPECT_EQ(popup->HK_item_at_index(0)->enabled, 0);
  EXPECT_EQ(popup->HK_item_at_index(1)->get_HK_title()->KOF_utf8_value(), "Paste");
  EXPECT_EQ(holder->get_HK_menu_is_open(), 1);

  // While it is up a press neither drops it nor starts a second one.
  EXPECT_NE(send(KOT_EVENT_RIGHT_MOUSE_UP, 30, 20)->is_handled, 0u);
  EXPECT_EQ(page->get_HK_context_menu_opens(), 1u);
  // Once it has closed, the next press lets it go, detached from the layer.
  ZQ_Ref<HK_Popup_Button_Qualifier> kept = ZQ_Ref<HK_Popup_Button_Qualifier>::retaining(popup);
  ZQT_Context_Panel::up = false;
  send(KOT_EVENT_LEFT_MOUSE_DOWN, 50, 50);
  EXPECT_EQ(page->get_HK_context_menu(), nullptr);
  EXPECT_EQ(kept->get_HK_owner_graphic(), nullptr);
  send(KOT_EVENT_LEFT_MOUSE_UP, 50, 50);
}

TEST_F(Click_Page, APressUnderWayEndsWhenThePageDetaches) {
  send(KOT_EVENT_LEFT_MOUSE_DOWN, 10, 10);
  ASSERT_EQ(page->get_HK_press_state(), uint32_t(HK_PRESS_PRESSING));
  ASSERT_NE(page->get_HK_press_timer(), nullptr);
  page->KOT_page_will_detach(KOT_SHUT_DOWN_CLOSE_AND_UNREGISTER);
  EXPECT_EQ(page->get_HK_press_timer(), nullptr);
  EXPECT_EQ(page->get_HK_press_state(), uint32_t(HK_PRESS_IDLE));
  EXPECT_EQ(page->get_HK_context_menu_opens(), 0u);
}

// The window's hit test reaches the graphic view only where the event hits
// what it shows: an opaque page takes every point, a transparent one only
// points on a graphic (an empty page has none); the rest falls through to
// the view below.
TEST_F(Click_Page, HitTestsFallThroughWhereThePageShowsNothing) {
  KOT_Display_Layer *display = master->get_KOT_display_layer();
  ASSERT_NE(display, nullptr);
  KOI_View *const graphic_view = view.get();
  display->set_KOT_is_opaque(1);
  EXPECT_EQ(content->KOI_hit_test(KOT_Point{40, 30}), graphic_view);
  display->set_KOT_is_opaque(0);
  EXPECT_EQ(content->KOI_hit_test(KOT_Point{40, 30}), content.get());  // nothing under the pointer
  display->set_KOT_is_opaque(1);
  EXPECT_EQ(content->KOI_hit_test(KOT_Point{40, 30}), graphic_view);
}

}  // namespace page_click_test
