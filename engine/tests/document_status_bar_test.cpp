// The document status bar: its rules (layout, background colours,
// magnification texts, page stepper, crosshairs, pane widths and fitting)
// and its controls, driven through behaviours on public-object doubles.

#include "engine/controls/hk_button_behavior.h"
#include "engine/kinds/hk_graphic_list.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "engine/controls/hk_public_graphic_interface.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_magnification_layer.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/documents/hk_document_window_controller.h"
#include "engine/panels/hk_cursor_selector.h"
#include "engine/render/hk_linear_mapping.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_position_readout.h"
#include "foundation/core/zq_method.h"
#include "engine/panels/hk_print_export_panel.h"
#include "toolkit/kit/koi_text.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "engine/parts/hk_class_information.h"
#include "engine/panels/hk_shortcuts_menu.h"
#include "platform/pdf/zqp_pdf.h"
#include "platform/ui/workspace/zqp_workspace.h"
#include "toolkit/online/kot_online_addresses.h"
#include "toolkit/online/kot_server_preferences.h"
#include "toolkit/online/kot_update_request.h"
#include "platform/ui/print/zqp_print_runner.h"
#include "toolkit/documents/kot_print_info.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/kit/kot_answer_callback.h"
#include "foundation/collections/kof_string.h"
#include "engine/panels/hk_tools_menu.h"
#include "engine/panels/hkfn_document_status_bar.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_test_support.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/documents/kot_inspector_controller.h"
#include "engine/canvas/hk_layer_edit.h"

#include <gtest/gtest.h>

#include <cstring>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace document_status_bar_test {

// The public object of a control graphic: it only holds the behaviour.
class ZQT_Bar_Public : public ZQ_Root, public HK_Public_Graphic_Interface {
  ZQ_DECLARE_CLASS(ZQT_Bar_Public)
 public:
  // Holds a counted reference, so the behaviour lives as long as its graphic. The tests reach the
  // behaviour through this field with behaviour_of.
  ZQ_Ref<ZQ_Root> behaviour;
  KOT_Graphic_Master *get_KOT_graphic_master() override { return nullptr; }
  ZQ_Root *get_HK_control_behavior() override { return behaviour.get(); }
  // Takes a reference of its own with retaining, so the caller keeps whatever reference it had.
  // The plain ZQ_Ref constructor is used in these tests for freshly made objects, where the
  // reference from new is taken over instead.
  void set_HK_control_behavior(ZQ_Root *b) override { behaviour = ZQ_Ref<ZQ_Root>::retaining(b); }
  void resetHitParameters() override {}
  void retrieveHitParameters() override {}
};
ZQ_DEFINE_CLASS(ZQT_Bar_Public, ZQ_Root, {}, {})

template <class B>
ZQ_Ref<ZQT_Bar_Public> control_with() {
  // KOF_init answers a base class pointer, hence the cast back. The graphic has to exist first
  // because the behaviour is initialised with a pointer to it.
  ZQ_Ref<ZQT_Bar_Public> graphic(static_cast<ZQT_Bar_Public *>((new ZQT_Bar_Public)->KOF_init()));
  ZQ_Ref<B> behaviour(static_cast<B *>((new B)->HK_init_with_public_graphic(graphic.get())));
  // The graphic takes its own reference here. The local one ends when the function returns, and
  // without this line behaviour_of could not rely on finding the behaviour in the returned
  // graphic.
  graphic->behaviour = ZQ_Ref<ZQ_Root>::retaining(behaviour.get());
  return graphic;
}
template <class B>
B *behaviour_of(ZQT_Bar_Public *graphic) {
  // Answers null when the graphic holds a behaviour of another class. Most callers use the result
  // at once, so B must be the class that was given to control_with.
  return dynamic_cast<B *>(graphic->behaviour.get());
}

std::u16string units_of(KOF_Widestring *text) {
  std::u16string units;
  // The test of text inside the loop condition makes a null text come out as an empty string.
  // Characters are compared as 16-bit units, so one outside the basic plane takes two entries, as
  // in the tabs title below.
  for (uint32_t i = 0; text && i < text->length; ++i) units.push_back(static_cast<char16_t>(text->characters[i]));
  return units;
}
std::u16string u16(const char *ascii) {
  std::u16string units;
  // Widens byte by byte without decoding UTF-8, so it suits plain ASCII titles. Expected texts
  // with other characters are written as u"" literals in the tests.
  for (; *ascii; ++ascii) units.push_back(static_cast<char16_t>(*ascii));
  return units;
}
std::u16string item_title(HK_Popup_Button_Qualifier *popup, uint32_t index) {
  HK_Control_Item *item = popup->HK_item_at_index(index);
  // A missing item gives a visible text instead of a null access, so a comparison with a real
  // title fails with a readable message.
  return item ? units_of(item->get_HK_title()) : u"<none>";
}

ZQ_Ref<HKFN_Document_Status_Bar> new_bar() {
  return ZQ_Ref<HKFN_Document_Status_Bar>(static_cast<HKFN_Document_Status_Bar *>((new HKFN_Document_Status_Bar)->KOF_init()));
}

// ---- Rules ----

TEST(DocumentStatusBarRules, MagnificationTextsAndItemFactors) {
  // The factor is multiplied by 100 and written with no more decimals than it needs: 1.234 gives
  // "123.4%", 2.5 gives "250%". The last row fixes the rounding to two decimals, since 12.345
  // becomes "12.35%".
  const struct {
    double factor;
    const char *text;
  } texts[] = {{0.5, "50%"}, {1.234, "123.4%"}, {2.5, "250%"}, {0.333, "33.3%"}, {150, "15000%"}, {1.0, "100%"},
               {0.12345, "12.35%"}};
  for (const auto &c : texts) EXPECT_EQ(HK_status_magnification_text(c.factor), c.text) << c.factor;
  // Items count after the title: 7 is "300%"; 0 keeps the current factor.
  EXPECT_EQ(HKFN_Document_Status_Bar::HKFN_factor_for_item_current(7, 9), 3.0);
  EXPECT_EQ(HKFN_Document_Status_Bar::HKFN_factor_for_item_current(0, 1.7), 1.7);
  EXPECT_EQ(HKFN_Document_Status_Bar::HKFN_factor_for_item_current(10, 1.7), 10.0);
  // An absent selection and an index past the last item both answer actual size, 1.0. They do not
  // fall back to the current factor of 1.7, which is what index 0 does.
  EXPECT_EQ(HKFN_Document_Status_Bar::HKFN_factor_for_item_current(HK_NO_INDEX, 1.7), 1.0);
  EXPECT_EQ(HKFN_Document_Status_Bar::HKFN_factor_for_item_current(11, 1.7), 1.0);
}

TEST(DocumentStatusBarRules, PageStepperValues) {
  const char *positive = "Page number must be positive (0 is the background page).\n";
  const char *limit = "Page number must less than or equal to 25000.\n";
  // Halves round up, so 2.5 is page 3, and the limit applies to the rounded value: 25000.4 becomes
  // 25000 and passes, 25000.5 becomes 25001 and is refused. The sign is judged before rounding,
  // because -0.1 would otherwise round to the valid page 0. Not-a-number and infinity are refused
  // with the "positive" message, not with the limit one.
  const struct {
    double value;
    uint8_t accepted;
    uint32_t page;
    const char *message;
  } cases[] = {{2.4, 1, 2, nullptr},
               {2.5, 1, 3, nullptr},
               {0, 1, 0, nullptr},
               {25000, 1, 25000, nullptr},
               {25000.4, 1, 25000, nullptr},
               {25000.5, 0, 0, limit},
               {25001, 0, 0, limit},
               {-0.1, 0, 0, positive},
               {std::numeric_limits<double>::quiet_NaN(), 0, 0, positive},
               {std::numeric_limits<double>::infinity(), 0, 0, positive}};
  for (const auto &c : cases) {
    const HK_Status_Page_Choice choice = HK_status_page_for_value(c.value);
    EXPECT_EQ(choice.accepted, c.accepted) << c.value;
    // The page is compared for accepted values alone, so the table says nothing about what a
    // refused choice holds there.
    if (c.accepted) {
      EXPECT_EQ(choice.page, c.page) << c.value;
    }
    // EXPECT_STREQ takes null pointers and matches null with null alone, so the accepted rows also
    // check that no message is given.
    EXPECT_STREQ(choice.message, c.message) << c.value;
  }
}

TEST(DocumentStatusBarRules, CrosshairTypesAndLights) {
  // The third button decides first: with it lit, the second one chooses between 4 and 3 and the
  // first one is ignored, so 1,0,1 and 0,0,1 are both type 3. Without it the first button is
  // needed, and the second alone gives type 0.
  const struct {
    uint8_t b1, b2, b3;
    uint32_t type;
  } buttons[] = {{0, 0, 0, 0}, {1, 0, 0, 1}, {1, 1, 0, 2}, {0, 0, 1, 3}, {1, 0, 1, 3},
                 {0, 1, 1, 4}, {1, 1, 1, 4}, {0, 1, 0, 0}};
  for (const auto &c : buttons)
    EXPECT_EQ(HKFN_Document_Status_Bar::HKFN_crosshair_type_for_first_second_third(c.b1, c.b2, c.b3), c.type)
        << int(c.b1) << int(c.b2) << int(c.b3);
  // The way back from a type to its lit buttons. For types 1 to 4 the lit pattern fed into the
  // previous rule gives the same type again, for example 4 lights 0,1,1, which reads as 4. Type 5
  // is out of range and lights nothing.
  const struct {
    uint32_t type;
    uint8_t lit[3];
  } lights[] = {{0, {0, 0, 0}}, {1, {1, 0, 0}}, {2, {1, 1, 0}}, {3, {0, 0, 1}}, {4, {0, 1, 1}}, {5, {0, 0, 0}}};
  for (const auto &c : lights)
    for (uint32_t button = 1; button <= 3; ++button)
      EXPECT_EQ(HKFN_Document_Status_Bar::HKFN_crosshair_button_type(button, c.type), c.lit[button - 1])
          << "type " << c.type << " button " << button;
}

TEST(DocumentStatusBarRules, LayoutByFacilityDeviceAndSplitView) {
  // For kind 1 the desktop layout needs both the split view and device 0 or 1; losing either one
  // gives the tablet layout. Kinds 2 and 3 get the web layout whatever the device and split values
  // are.
  const struct {
    uint32_t kind, device;
    uint8_t split;
    const char *name;
  } cases[] = {{1, 1, 1, "HKF_Document_Status_Bar_desktop"}, {1, 0, 1, "HKF_Document_Status_Bar_desktop"},
               {1, 1, 0, "HKF_Document_Status_Bar_tablet"},  {1, 2, 1, "HKF_Document_Status_Bar_tablet"},
               {1, 3, 1, "HKF_Document_Status_Bar_tablet"},  {2, 1, 1, "HKF_Document_Status_Bar_web"},
               {2, 2, 0, "HKF_Document_Status_Bar_web"},     {3, 1, 1, "HKF_Document_Status_Bar_web"}};
  for (const auto &c : cases)
    EXPECT_STREQ(HK_status_template_name(HKFN_Document_Status_Bar::HKFN_layout_for_kind_device_split(c.kind, c.device, c.split)),
                 c.name)
        << c.kind << "/" << c.device << "/" << int(c.split);
}

TEST(DocumentStatusBarRules, BackgroundStatesAndColours) {
  // The first argument is the changed flag. While it is 0 the state is 0, whatever the other two
  // say.
  EXPECT_EQ(HKFN_Document_Status_Bar::HKFN_background_state_for_changed_kind_links(0, 1, 0), 0u);
  EXPECT_EQ(HKFN_Document_Status_Bar::HKFN_background_state_for_changed_kind_links(0, 0, 1), 0u);
  // Once changed, the kind and links flags choose among three states: kind 0 gives 1, kind 1 with
  // links gives 2, and kind 1 without links gives 3.
  EXPECT_EQ(HKFN_Document_Status_Bar::HKFN_background_state_for_changed_kind_links(1, 0, 1), 1u);
  EXPECT_EQ(HKFN_Document_Status_Bar::HKFN_background_state_for_changed_kind_links(1, 1, 1), 2u);
  EXPECT_EQ(HKFN_Document_Status_Bar::HKFN_background_state_for_changed_kind_links(1, 1, 0), 3u);
  // Theme 1 leaves state 0 uncoloured, while theme 4 colours it black, so the answer "not
  // coloured" depends on the theme as well as on the state. Theme 4 also gives states 1 and 3 the
  // same red.
  const struct {
    uint32_t state, theme;
    uint8_t coloured;
    double rgb[3];
  } cases[] = {{0, 1, 0, {0, 0, 0}},           {0, 4, 1, {0, 0, 0}},      {1, 1, 1, {0.9804, 0.5020, 0.4471}},
               {2, 0, 1, {1.0, 0.6471, 0.0}}, {3, 2, 1, {1.0, 0.0, 1.0}}, {1, 4, 1, {0.8, 0, 0}},
               {3, 4, 1, {0.8, 0, 0}}};
  for (const auto &c : cases) {
    // -1 lies outside the range of a colour component, so a component that the function failed to
    // write would show up in the comparison below.
    double rgb[3] = {-1, -1, -1};
    EXPECT_EQ(HK_status_background_color(c.state, c.theme, rgb), c.coloured) << c.state << "/" << c.theme;
    // Nothing is expected of the components when the function answers 0, so they are not looked
    // at.
    if (!c.coloured) continue;
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(rgb[i], c.rgb[i]) << c.state << "/" << c.theme << " #" << i;
  }
}

TEST(DocumentStatusBarRules, NavigatorWidths) {
  // Rectangles are written as the minimum corner, then the maximum corner. Pane and centre share
  // the edge at x = 100, and the changes below have to keep them touching.
  const KOT_Rectangle pane{{0, 35}, {100, 400}};
  const KOT_Rectangle center{{100, 35}, {700, 400}};
  // 60 shows the pane at its least width of 100.
  HK_Status_Pane_Change shown = HK_status_navigator_change(60, pane, center, 0);
  // The change flag says that the request was taken, not that an edge moved: the pane was already
  // 100 wide and the edges below come out where they were.
  EXPECT_EQ(shown.changed, 1);
  EXPECT_EQ(shown.width, 100);
  EXPECT_EQ(shown.collapsed, 0);
  EXPECT_EQ(shown.pane_x1, 100);
  EXPECT_EQ(shown.center_x0, 100);
  EXPECT_EQ(shown.center_x1, 700);
  // 20 hides it, parked left of the window; the centre takes the room.
  HK_Status_Pane_Change hidden = HK_status_navigator_change(20, pane, center, 0);
  EXPECT_EQ(hidden.width, 0);
  EXPECT_EQ(hidden.collapsed, 1);
  // The hidden pane keeps its width of 100 while parked, running from -100 to 0, although the
  // reported width is 0.
  EXPECT_EQ(hidden.pane_x0, -100);
  EXPECT_EQ(hidden.pane_x1, 0);
  EXPECT_EQ(hidden.center_x0, 0);
  EXPECT_EQ(hidden.center_x1, 700);
  // A pane that would leave the centre under 100 points changes nothing.
  HK_Status_Pane_Change refused = HK_status_navigator_change(650, pane, center, 0);
  // With 650 points for the pane the centre would be left with 700 - 650 = 50, under the least
  // 100. The width reported is then the present one, not the one asked for.
  EXPECT_EQ(refused.changed, 0);
  EXPECT_EQ(refused.width, 100);
}

TEST(DocumentStatusBarRules, InspectorWidthsAndFitting) {
  // The inspector mirrors the navigator: it lies against the right edge at 800 and its left edge
  // is the centre's right edge. A new width therefore moves the pane's left edge.
  const KOT_Rectangle pane{{480, 35}, {800, 400}};
  const KOT_Rectangle center{{100, 35}, {480, 400}};
  // 200 is raised to 320, which puts the left edge at 800 - 320 = 480. The last argument is the
  // right edge of the window that the pane is measured from.
  HK_Status_Pane_Change shown = HK_status_inspector_change(200, pane, center, 0, 800);
  EXPECT_EQ(shown.changed, 1);
  EXPECT_EQ(shown.width, 320);
  EXPECT_EQ(shown.pane_x0, 480);
  EXPECT_EQ(shown.pane_x1, 800);
  HK_Status_Pane_Change hidden = HK_status_inspector_change(10, pane, center, 0, 800);
  EXPECT_EQ(hidden.collapsed, 1);
  // Parking is on the right side this time: the pane starts at the window's edge and keeps its 320
  // points, so it ends at 1120. The centre grows to 800, and its left edge at the navigator stays
  // at 100.
  EXPECT_EQ(hidden.pane_x0, 800);
  EXPECT_EQ(hidden.pane_x1, 1120);
  EXPECT_EQ(hidden.center_x0, 100);
  EXPECT_EQ(hidden.center_x1, 800);
  // A 500-point window with a 100-point navigator and a 320-point
  // inspector: only the navigator has to go.
  EXPECT_EQ(HK_status_panes_fitting(500, 100, 320), 2u);
  // The answer is a set of bits, 2 for the inspector and both bits for both panes. The centre
  // needs 100 points, so both panes fit from 100 + 320 + 100 = 520 on.
  EXPECT_EQ(HK_status_panes_fitting(520, 100, 320), 3u);
  // The inspector with the centre needs 420 points, so 419 is one too few. The answer is then 0,
  // although the navigator with the centre would take 200: the navigator is not kept when the
  // inspector has to go.
  EXPECT_EQ(HK_status_panes_fitting(419, 100, 320), 0u);
}

// ---- The bar's controls ----

struct Status_Bar_Fixture : testing::Test {
  ZQ_Ref<HKFN_Document_Status_Bar> bar = new_bar();
  ZQ_Ref<ZQT_Bar_Public> magnification = control_with<HK_Popup_Button_Qualifier>();
  ZQ_Ref<ZQT_Bar_Public> tabs = control_with<HK_Popup_Button_Qualifier>();
  ZQ_Ref<ZQT_Bar_Public> exports = control_with<HK_Popup_Button_Qualifier>();
  ZQ_Ref<ZQT_Bar_Public> pages = control_with<HK_Stepper_Behavior>();
  ZQ_Ref<ZQT_Bar_Public> navigator = control_with<HK_Stepper_Behavior>();
  ZQ_Ref<ZQT_Bar_Public> inspector = control_with<HK_Stepper_Behavior>();
  // SetUp does not give the document to the bar. A test that needs it calls set_HK_document
  // itself, and a test that leaves it out sees how the bar behaves without a document.
  ZQ_Ref<KOT_Document> document{(new KOT_Document)->KOF_init()};

  void SetUp() override {
    // The bar gets plain pointers to the graphics while the fixture holds references to them for
    // the length of the test. The controls are wired but not yet connected: menus and stepper
    // ranges are checked after KOTN_connect_controls.
    bar->magnification_pub = magnification.get();
    bar->tabs_pub = tabs.get();
    bar->export_pub = exports.get();
    bar->page_index_stepper = pages.get();
    bar->navigator_stepper = navigator.get();
    bar->inspector_stepper = inspector.get();
  }
};

TEST_F(Status_Bar_Fixture, ConnectingControlsFillsMenusAndSteppers) {
  bar->KOTN_connect_controls();
  auto *menu = behaviour_of<HK_Popup_Button_Qualifier>(magnification.get());
  const char *titles[] = {"Current", "25%", "50%", "75%", "100%", "150%", "200%", "300%", "400%", "500%", "1000%"};
  // Stops the test on a wrong count, because the loop below reads exactly these eleven items. The
  // order matters beyond the look of the menu: the factor rule maps an item's index to its factor,
  // so item 7 must be "300%".
  ASSERT_EQ(menu->get_HK_items()->get_KOF_length(), 11u);
  for (uint32_t i = 0; i < 11; ++i) EXPECT_EQ(item_title(menu, i), u16(titles[i])) << i;
  auto *tab_menu = behaviour_of<HK_Popup_Button_Qualifier>(tabs.get());
  ASSERT_EQ(tab_menu->get_HK_items()->get_KOF_length(), 1u);
  // One code point, U+1F4D6, written as its two UTF-16 units because units_of compares units and
  // not code points.
  EXPECT_EQ(item_title(tab_menu, 0), (std::u16string{0xD83D, 0xDCD6}));
  auto *page_stepper = behaviour_of<HK_Stepper_Behavior>(pages.get());
  // No document has been set, so the stepper runs up to the general page limit. With a document
  // its highest page takes that place, as the next test shows.
  EXPECT_EQ(page_stepper->get_HK_control_maximum(), 25000.0);
  EXPECT_EQ(page_stepper->get_HK_is_integer(), 1);
  EXPECT_EQ(page_stepper->get_HK_delegate(), bar.get());
  // The inspector widens towards the left and the navigator towards the right, so just the
  // inspector's stepper runs in reverse.
  EXPECT_EQ(behaviour_of<HK_Stepper_Behavior>(inspector.get())->get_HK_is_reversed(), 1);
  EXPECT_EQ(behaviour_of<HK_Stepper_Behavior>(navigator.get())->get_HK_is_reversed(), 0);

  // The read-out writes item 0 and selects it.
  bar->HKFN_show_magnification(2.5);
  EXPECT_EQ(item_title(menu, 0), u"250%");
  // Selecting item 0 keeps the menu and the factor in step, since item 0 stands for the current
  // factor. An odd value such as 250% has no item of its own among the fixed ones.
  EXPECT_EQ(menu->get_HK_selected_index(), 0u);
}

TEST_F(Status_Bar_Fixture, ThePageStepperOffersTheDocumentsPagesAtItsCurrentPage) {
  // The document comes before the connecting, because connecting takes the stepper's range and
  // value from it.
  bar->set_HK_document(document.get());
  document->KOTN_show_page(1);
  bar->KOTN_connect_controls();
  auto *page_stepper = behaviour_of<HK_Stepper_Behavior>(pages.get());
  // One page: the background page and page 1, at page 1.
  EXPECT_EQ(page_stepper->get_HK_control_minimum(), 0.0);
  EXPECT_EQ(page_stepper->get_HK_control_maximum(), 1.0);
  EXPECT_EQ(page_stepper->get_HK_control_value(), 1.0);
  // A page added further on widens the range.
  document->set_KOTN_highest_page_number(3);
  // The controls are connected a second time so that the stepper takes the new highest page from
  // the document. Pages 0 to 3 are then on offer, although page 2 was never made here.
  bar->KOTN_connect_controls();
  EXPECT_EQ(page_stepper->get_HK_control_maximum(), 3.0);
}

TEST_F(Status_Bar_Fixture, ExportAndTabsMenusAreBuiltWhenTheyOpen) {
  bar->KOTN_connect_controls();
  auto *export_menu = behaviour_of<HK_Popup_Button_Qualifier>(exports.get());
  // The test plays the opening of the pop-up by calling the delegate method itself. The items are
  // counted after this call, and the first of them is the title, not a choice.
  bar->HK_control_did_begin_panel(export_menu);
  ASSERT_EQ(export_menu->get_HK_items()->get_KOF_length(), 4u);
  EXPECT_EQ(item_title(export_menu, 0), u"Export");
  EXPECT_EQ(item_title(export_menu, 1), u"Print\u2026");
  EXPECT_EQ(item_title(export_menu, 2), u"Export To\u2026");
  EXPECT_EQ(item_title(export_menu, 3), u"Paste Board\u2026");
  // Without a document manager there is nothing to list: the pop-up is
  // disabled and keeps its title item only.
  auto *tab_menu = behaviour_of<HK_Popup_Button_Qualifier>(tabs.get());
  // The document is there but no document manager stands behind it, which is the case tested. The
  // bar has to cope with that while the menu opens.
  bar->set_HK_document(document.get());
  bar->HK_control_did_begin_panel(tab_menu);
  EXPECT_EQ(tab_menu->get_HK_items()->get_KOF_length(), 1u);
  EXPECT_EQ(tab_menu->get_HK_is_enabled(), 0);
}

TEST_F(Status_Bar_Fixture, PageStepperRefusesPastTheLimitAndReturnsToTheCurrentPage) {
  bar->set_HK_document(document.get());
  auto *stepper = behaviour_of<HK_Stepper_Behavior>(pages.get());
  // The stepper takes the value as it is, since no range has been set without connecting. That
  // lets the test hand the bar a page number past the limit.
  stepper->set_HK_control_value(25001);
  // The action is called directly with the stepper's graphic as sender. stderr_of runs the lambda
  // and answers what was written to the error output meanwhile, which is where the refusal is
  // reported.
  const std::string err = stderr_of([&] { bar->HKFN_page_index_changed(pages.get()); });
  EXPECT_NE(err.find("Page number must less than or equal to 25000.\n"), std::string::npos) << err;
  // A refused number must not stay in the control: the stepper is set back to the page the
  // document really shows.
  EXPECT_EQ(stepper->get_HK_control_value(), document->KOTN_current_page_number());
  stepper->set_HK_control_value(-3);
  const std::string negative = stderr_of([&] { bar->HKFN_page_index_changed(pages.get()); });
  EXPECT_NE(negative.find("Page number must be positive (0 is the background page).\n"), std::string::npos);
}

TEST_F(Status_Bar_Fixture, BackgroundStateFollowsTheDocumentsChanges) {
  bar->set_HK_document(document.get());
  bar->KOTN_update_status();
  EXPECT_EQ(bar->get_HK_background_state(), 0u);
  // A plain changed document gives state 1, the first of the three changed states of the rule
  // tested above.
  document->set_KOTN_is_changed(1);
  bar->KOTN_update_status();
  EXPECT_EQ(bar->get_HK_background_state(), 1u);
  // Clearing the flag brings state 0 back, so the state is worked out anew at each update and does
  // not stick once it has been raised.
  document->set_KOTN_is_changed(0);
  bar->KOTN_update_status();
  EXPECT_EQ(bar->get_HK_background_state(), 0u);
}

TEST_F(Status_Bar_Fixture, PaneSettersWithoutPanesLeaveTheStoredWidths) {
  // No window: no navigator (answer 0) and the widths stay as made.
  EXPECT_EQ(bar->HKFN_set_navigator_width(200), 0.0);
  EXPECT_EQ(bar->get_HKFN_navigator_width(), 100.0);
  EXPECT_EQ(bar->get_HKFN_inspector_width(), 320.0);
  // The registry name is the binder's; a bar not loaded answers nil, and
  // has no field to take a text.
  EXPECT_EQ(bar->KOT_selector_with_registry_name(nullptr), nullptr);
  ZQ_Ref<KOF_String> name(KOF_new_string("data_text_field"));
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8("12"));
  EXPECT_EQ(bar->KOT_apply_text_to_field_named_action(text.get(), name.get(), 1), nullptr);
}

}  // namespace document_status_bar_test

// ---- The tools and shortcuts menus ----

namespace document_status_bar_test {

struct Menu_Fixture : testing::Test {
  // Declared first, so it is destroyed last, after the document and the pop-up that may still use
  // the facility.
  Shared_Facility_Scope facility_scope;
  // Read while the fixture is being made, before SetUp switches to mode 1. TearDown puts it back,
  // because the run mode is shared by the whole process.
  int32_t saved_mode = KOT_run_mode();
  ZQ_Ref<HK_Graphic_Document> document;
  ZQ_Ref<ZQT_Bar_Public> popup_graphic = control_with<HK_Popup_Button_Qualifier>();
  HK_Popup_Button_Qualifier *popup = nullptr;

  void SetUp() override {
    KOT_set_run_mode(1);
    {
      // Keeps the log quiet for the making of the document and no longer: the inner block ends it
      // before the tests start, so later messages are not hidden.
      Quiet_Log quiet;
      document.reset(HK_new_white_page_document(200, 100));
    }
    // A fatal failure in SetUp makes the test framework skip the test body, so the tests can use
    // the document without checking it again.
    ASSERT_NE(document.get(), nullptr);
    // A plain pointer into popup_graphic, which owns the behaviour and lives as long as the
    // fixture.
    popup = behaviour_of<HK_Popup_Button_Qualifier>(popup_graphic.get());
  }
  void TearDown() override { KOT_set_run_mode(saved_mode); }
  // Includes the title at index 0, so the expected lists begin with a 1 that belongs to the title.
  // The entry at position n + 1 is choice n.
  std::vector<uint8_t> enabled_items() {
    std::vector<uint8_t> flags;
    for (uint32_t i = 0; i < popup->get_HK_items()->get_KOF_length(); ++i)
      flags.push_back(popup->HK_item_at_index(i)->get_HK_is_enabled());
    return flags;
  }
  KOT_Page_Layer *page() {
    // The cast is unchecked: it relies on the document's page widget being a view master, as it is
    // for the document made in SetUp.
    return static_cast<KOT_View_Master *>(document->get_KOT_page_widget())->get_KOT_page_layer();
  }
};

TEST_F(Menu_Fixture, ToolsOnAnAuxiliaryDocumentAreAllDisabled) {
  document->set_KOTN_is_auxiliary(1);
  ZQ_Ref<HK_Tools_Menu> tools((new HK_Tools_Menu)->init_HK_with_document(document.get()));
  tools->HK_control_did_begin_panel(popup_graphic.get());
  // The leading 1 is the title; the five tools after it are off. The titles are still filled in,
  // as the next lines check.
  EXPECT_EQ(enabled_items(), (std::vector<uint8_t>{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(item_title(popup, 0), u"Tools");
  EXPECT_EQ(item_title(popup, 3), u"Enable Event Qualifiers");
  EXPECT_EQ(item_title(popup, 5), u"Start Animation");
}

TEST_F(Menu_Fixture, ToolsOnAnEmptyPageAndTheQualifierToggle) {
  document->set_KOTN_is_auxiliary(0);
  ZQ_Ref<HK_Tools_Menu> tools((new HK_Tools_Menu)->init_HK_with_document(document.get()));
  tools->HK_control_did_begin_panel(popup_graphic.get());
  EXPECT_EQ(enabled_items(), (std::vector<uint8_t>{1, 1, 1, 1, 1, 1}));
  // Nothing on the root layer: no legend, no trends.
  auto *root = static_cast<KOT_Graphic_Master *>(
      static_cast<KOT_View_Master *>(document->get_KOT_page_widget())->get_KOT_root_layer());
  HK_Graphic_List *children = HK_children_of(root);
  ASSERT_NE(children, nullptr);
  // The pointers are collected before the list is emptied, since they could not be read from it
  // afterwards. They go back in the same order below.
  std::vector<KOT_Graphic_Master *> taken;
  for (uint32_t i = 0; i < children->get_HK_graphic_count(); ++i) taken.push_back(children->HK_graphic_at_index(i));
  children->HK_remove_all_graphics();
  tools->HK_control_did_begin_panel(popup_graphic.get());
  // Two tools depend on the root layer having content, so items 1 and 2 go off. The other three
  // stay available on an empty layer. The menu was opened again for this, because the flags are
  // set while it opens.
  EXPECT_EQ(enabled_items(), (std::vector<uint8_t>{1, 0, 0, 1, 1, 1}));
  for (KOT_Graphic_Master *graphic : taken) children->HK_add_graphic(graphic);
  // The starting value is read and not assumed, so the rest of the test holds whichever way the
  // page was set up.
  const uint8_t first = page()->get_KOT_does_use_event_qualifiers();
  // Cleared so that the changed flag found after the tool has run can come from the tool alone.
  document->set_KOTN_is_changed(0);
  tools->HK_perform_tool_at_index(HK_TOOLS_EVENT_QUALIFIERS);
  EXPECT_NE(page()->get_KOT_does_use_event_qualifiers(), first);
  EXPECT_EQ(document->get_KOTN_is_changed(), 1);
  tools->HK_control_did_begin_panel(popup_graphic.get());
  // The title offers the opposite of the present state. If the qualifiers were on at first, the
  // tool has now switched them off and the item reads "Enable".
  EXPECT_EQ(item_title(popup, 3), first ? u"Enable Event Qualifiers" : u"Disable Event Qualifiers");
  // Running the tool twice restores the first state, which shows that it toggles and does not just
  // set.
  tools->HK_perform_tool_at_index(HK_TOOLS_EVENT_QUALIFIERS);
  EXPECT_EQ(page()->get_KOT_does_use_event_qualifiers(), first);
  // Past the last item nothing happens.
  document->set_KOTN_is_changed(0);
  // Tool indexes leave out the title: "Start Animation" is item 5 but tool 4, so 5 is one past the
  // end. Confusing the two ways of counting would run the wrong tool.
  tools->HK_perform_tool_at_index(5);
  EXPECT_EQ(page()->get_KOT_does_use_event_qualifiers(), first);
  EXPECT_EQ(document->get_KOTN_is_changed(), 0);
}

TEST_F(Menu_Fixture, ShortcutsWithoutInspectorKeepOnlyTheManualAndHintsFollowTheFacility) {
  ZQ_Ref<HK_Shortcuts_Menu> shortcuts((new HK_Shortcuts_Menu)->init_HK_with_document(document.get()));
  // A selection before the first opening does nothing.
  popup->set_HK_stored_selected_index(HK_SHORTCUT_MANUAL);
  shortcuts->HK_shortcut_selected(popup_graphic.get());
  // The mode is 0 until the menu has been opened once. That is how the selection above, made
  // before any opening, comes to be ignored.
  EXPECT_EQ(shortcuts->get_HK_shortcuts_mode(), 0u);
  shortcuts->HK_control_did_begin_panel(popup_graphic.get());
  EXPECT_EQ(shortcuts->get_HK_shortcuts_mode(), HK_SHORTCUTS_BUILT);
  // No inspector controller: only the title and the manual item; no
  // support address set: no "Email Support" item.
  EXPECT_EQ(enabled_items(), (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
  ZQ_Ref<KOF_String> address(KOF_new_string("help@support.test.invalid"));
  // The address is a setting of the whole process. It is set just for the next opening and cleared
  // right after, so that other tests find it absent again.
  KOT_set_online_address(KOT_ADDRESS_SUPPORT_MAIL, address.get());
  shortcuts->HK_control_did_begin_panel(popup_graphic.get());
  KOT_set_online_address(KOT_ADDRESS_SUPPORT_MAIL, nullptr);
  // The added item is there but disabled, since the document still has no inspector. Showing an
  // item and enabling it are two separate decisions.
  EXPECT_EQ(enabled_items(), (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
  // The shortcut constants count without the title, so 1 is added to turn one into an item index.
  EXPECT_EQ(item_title(popup, HK_SHORTCUT_EMAIL_SUPPORT + 1), u"Email Support");
  EXPECT_EQ(item_title(popup, 0), u"Shortcuts");
  EXPECT_EQ(item_title(popup, 6), std::u16string(u"Login (") + char16_t(0x2318) + u"l)");
  EXPECT_EQ(item_title(popup, 7), u"Cloud Documents");
  EXPECT_EQ(item_title(popup, 9), u"Manual \u2026");
  // The hint depends on the kind of facility: a local one shows the command sign, U+2318, a remote
  // one shows "^" before the key.
  EXPECT_EQ(HK_shortcut_key_hint(KOT_FACILITY_LOCAL, u','), std::u16string(u" (") + char16_t(0x2318) + u",)");
  EXPECT_EQ(HK_shortcut_key_hint(KOT_FACILITY_REMOTE, u'o'), u" (^o)");
}

// The shortcuts are free only while the document's inspector is visible,
// not pinned and following the selection, and the root layer's commands
// are not locked; "Graph" needs the root layer's current graph as well.
TEST_F(Menu_Fixture, ShortcutsFollowTheInspectorsAvailabilityAndTheCommandLock) {
  ZQ_Ref<KOT_Inspector_Controller> inspector(
      static_cast<KOT_Inspector_Controller *>((new KOT_Inspector_Controller)->KOF_init()));
  // The document is a fixture member and outlives this inspector reference, so the field is
  // cleared again at the end of the test.
  document->set_KOTN_inspector_controller_field(inspector.get());
  auto *root = static_cast<KOT_Graphic_Master *>(
      static_cast<KOT_View_Master *>(document->get_KOT_page_widget())->get_KOT_root_layer());
  auto *edit = dynamic_cast<HK_Layer_Edit *>(root->get_KOT_edit_part());
  ASSERT_NE(edit, nullptr);
  // The edit helpers are made before the loop, which sets the interaction mode and the focus graph
  // through this edit part.
  edit->HK_ensure_edit_helpers();
  ZQ_Ref<HK_Shortcuts_Menu> shortcuts((new HK_Shortcuts_Menu)->init_HK_with_document(document.get()));
  struct Case {
    uint8_t visible, pinned, follows;
    uint32_t mode;
    KOT_Graphic_Master *graph;
    uint8_t free, graph_item;
  };
  // The second row meets every condition and has a graph. The first row lacks only the graph, so
  // just "Graph" is off. The last four each break one condition and keep the graph, so a 0 there
  // can be put down to that condition.
  const Case cases[] = {
      {1, 0, 1, HK_INTERACTION_EDITING, nullptr, 1, 0}, {1, 0, 1, HK_INTERACTION_EDITING, root, 1, 1},
      {0, 0, 1, HK_INTERACTION_EDITING, root, 0, 0},    {1, 1, 1, HK_INTERACTION_EDITING, root, 0, 0},
      {1, 0, 0, HK_INTERACTION_EDITING, root, 0, 0},    {1, 0, 1, HK_INTERACTION_PALETTE, root, 0, 0},
  };
  for (const Case &c : cases) {
    inspector->set_KOT_is_shown(c.visible);
    inspector->set_KOT_is_pinned(c.pinned);
    inspector->set_KOT_does_follow_selection(c.follows);
    edit->set_HK_interaction_mode(c.mode);
    edit->set_HK_focus_graph(c.graph);
    shortcuts->HK_control_did_begin_panel(popup_graphic.get());
    const std::vector<uint8_t> items = enabled_items();
    // The manual is item 9 and is read below, so at least ten items are needed before indexing the
    // vector.
    ASSERT_GT(items.size(), 9u);
    SCOPED_TRACE(testing::Message() << int(c.visible) << int(c.pinned) << int(c.follows) << " mode " << c.mode);
    EXPECT_EQ(items[HK_SHORTCUT_GRAPHIC_VIEW + 1], c.free);
    EXPECT_EQ(items[HK_SHORTCUT_GRAPH + 1], c.graph_item);
    // The manual stays available in all six cases; the inspector and the command lock have no say
    // over it.
    EXPECT_EQ(items[HK_SHORTCUT_MANUAL + 1], 1);
  }
  // Undoes what the loop left behind: its last row had put the mode to the palette and the focus
  // graph to the root layer.
  edit->set_HK_focus_graph(nullptr);
  edit->set_HK_interaction_mode(HK_INTERACTION_EDITING);
  document->set_KOTN_inspector_controller_field(nullptr);
}

// The manual opens through the manual page locator. On a desktop facility
// the workspace is handed the manual's address (the online manual address
// followed by the manual name), from the shortcuts' manual item and from
// the status bar's manual button alike, with or without a focused
// graphic; a server-side facility opens the online manual address itself.
class ZQT_Remote_Facility : public KOT_User_Facility {
  ZQ_DECLARE_CLASS(ZQT_Remote_Facility)
 public:
  std::vector<std::string> opened;
  uint8_t KOT_open_url(KOF_String *url) override {
    // Records the address and answers success, so no browser is started and the test can compare
    // the addresses in their order.
    opened.push_back(KOF_text(url));
    return 1;
  }
};
ZQ_DEFINE_CLASS(ZQT_Remote_Facility, KOT_User_Facility, {}, {})

struct Recording_Workspace : ZQP_Workspace_Handler {
  std::vector<std::string> opened;
  // The handler is registered for the whole process and taken back in the destructor. The object
  // therefore has to stay in scope while the manual is opened.
  Recording_Workspace() { ZQP_set_workspace_handler(this); }
  ~Recording_Workspace() override { ZQP_set_workspace_handler(nullptr); }
  bool open_url(const std::string &url) override {
    opened.push_back(url);
    return true;
  }
};

TEST_F(Menu_Fixture, TheManualOpensThroughTheLocator) {
  ZQ_Ref<KOF_String> address(KOF_new_string("https://manual.test.invalid/pages"));
  KOT_set_online_address(KOT_ADDRESS_ONLINE_MANUAL, address.get());
  Recording_Workspace workspace;
  // Made early but not yet in use: the document goes on with its own facility until the field is
  // switched further down.
  ZQ_Ref<ZQT_Remote_Facility> remote(
      static_cast<ZQT_Remote_Facility *>((new ZQT_Remote_Facility)->KOT_init_with_kind(KOT_FACILITY_REMOTE)));
  auto *edit = dynamic_cast<HK_Layer_Edit *>(static_cast<KOT_Graphic_Master *>(
      static_cast<KOT_View_Master *>(document->get_KOT_page_widget())->get_KOT_root_layer())->get_KOT_edit_part());
  ASSERT_NE(edit, nullptr);
  KOT_User_Facility *local = document->get_KOT_user_facility();
  // The first half needs a facility that is not remote, or none at all. With a remote one the
  // addresses would go to the facility and the workspace list would stay empty.
  ASSERT_TRUE(local == nullptr || local->get_KOT_type_code() != KOT_FACILITY_REMOTE);
  const std::string manual = "https://manual.test.invalid/pages/Zentrac";

  ZQ_Ref<HK_Shortcuts_Menu> shortcuts((new HK_Shortcuts_Menu)->init_HK_with_document(document.get()));
  // The menu is opened first because a selection before the first opening is ignored, as an
  // earlier test shows.
  shortcuts->HK_control_did_begin_panel(popup_graphic.get());
  popup->set_HK_stored_selected_index(HK_SHORTCUT_MANUAL);
  shortcuts->HK_shortcut_selected(popup_graphic.get());
  // Again with a focused graphic: the manual opens at the same address.
  edit->set_HK_focused_graphic(static_cast<KOT_Graphic_Master *>(
      static_cast<KOT_View_Master *>(document->get_KOT_page_widget())->get_KOT_root_layer()));
  shortcuts->HK_shortcut_selected(popup_graphic.get());
  edit->set_HK_focused_graphic(nullptr);
  // Both openings are recorded, so asking for the same address twice is not swallowed as a repeat.
  EXPECT_EQ(workspace.opened, (std::vector<std::string>{manual, manual}));

  ZQ_Ref<HKFN_Document_Status_Bar> bar = new_bar();
  bar->set_HK_document(document.get());
  // The button's action works without a sender. The new bar has been given a document and nothing
  // else, and that is enough to reach the manual.
  bar->HKFN_show_manual(nullptr);
  EXPECT_EQ(workspace.opened.size(), 3u);
  EXPECT_EQ(workspace.opened.back(), manual);

  // The facility is switched while the menu and the bar already exist, so both must ask the
  // document for it at the moment of opening.
  document->user_facility = remote.get();
  shortcuts->HK_shortcut_selected(popup_graphic.get());
  bar->HKFN_show_manual(nullptr);
  // Put back before the test ends: remote is a local reference, and the fixture's document lives
  // longer.
  document->user_facility = local;
  EXPECT_EQ(remote->opened, (std::vector<std::string>{"https://manual.test.invalid/pages",
                                                       "https://manual.test.invalid/pages"}));
  // The browser opens the address in a tab of its own: the editor's page
  // is not reloaded over it.
  EXPECT_NE(remote->get_KOT_response_kind(), HK_STATUS_REPLY_RELOAD);
  // Still the three openings from the first half, so nothing was handed to the workspace while the
  // remote facility was in place.
  EXPECT_EQ(workspace.opened.size(), 3u);
  KOT_set_online_address(KOT_ADDRESS_ONLINE_MANUAL, nullptr);
}

// The release-notes item follows the release state the facility's update
// poller has received: only a new version (2) or an expired one (4) offer
// the notes, and a server-side facility never asks.
TEST_F(Menu_Fixture, ReleaseNotesFollowTheUpdatePollersReleaseState) {
  ZQ_Ref<KOT_Inspector_Controller> inspector(
      static_cast<KOT_Inspector_Controller *>((new KOT_Inspector_Controller)->KOF_init()));
  // These three settings make the inspector available, as in the free rows of the test above, so a
  // missing notes item cannot be blamed on the inspector.
  inspector->set_KOT_is_shown(1);
  inspector->set_KOT_is_pinned(0);
  inspector->set_KOT_does_follow_selection(1);
  document->set_KOTN_inspector_controller_field(inspector.get());
  ZQ_Ref<KOT_User_Facility> facility((new KOT_User_Facility)->KOT_init_with_kind(KOT_FACILITY_LOCAL));
  auto *messenger = static_cast<KOT_Thread_Messenger *>(
      (new KOT_Thread_Messenger)->KOT_init_with_user_facility(facility.get()));
  facility->set_KOT_rendezvous_center(messenger);  // the facility takes it over
  // The poller is made now but registered with the messenger later, which lets the first check run
  // without one.
  ZQ_Ref<KOT_Update_Request> poller((new KOT_Update_Request)->KOT_init_with_user_facility(facility.get()));
  KOT_User_Facility *saved = document->get_KOT_user_facility();
  document->user_facility = facility.get();
  ZQ_Ref<HK_Shortcuts_Menu> shortcuts((new HK_Shortcuts_Menu)->init_HK_with_document(document.get()));
  ZQ_Ref<KOF_String> address(KOF_new_string("help@support.test.invalid"));
  KOT_set_online_address(KOT_ADDRESS_SUPPORT_MAIL, address.get());
  // Opens the menu afresh on each call, since the items are worked out at opening. With the
  // support address set, the notes come last, so the count must be the notes index plus one for
  // the title and one because indexes start at 0. The count is tested first, so a missing item is
  // not looked up.
  auto offers_notes = [&] {
    shortcuts->HK_control_did_begin_panel(popup_graphic.get());
    const uint32_t count = popup->get_HK_items()->get_KOF_length();
    return count == HK_SHORTCUT_RELEASE_NOTES + 2 &&
           item_title(popup, HK_SHORTCUT_RELEASE_NOTES + 1) == u"\u26A0\uFE0F Show Update Release Notes \u2026";
  };
  // No poller registered, then one without release information.
  EXPECT_FALSE(offers_notes());
  messenger->set_KOT_update_request(poller.get());
  EXPECT_FALSE(offers_notes());
  poller->release_information =
      static_cast<KOT_Release_Information *>((new KOT_Release_Information)->KOF_init());
  // All rows use the same poller and change only its status, so the offer follows the status at
  // the time of opening.
  const std::pair<uint32_t, bool> states[] = {{KOT_RELEASE_NONE_YET, false},    {KOT_RELEASE_UP_TO_DATE, false},
                                              {KOT_RELEASE_NEW_VERSION, true},  {KOT_RELEASE_NEWER_THAN_PUBLISHED, false},
                                              {KOT_RELEASE_EXPIRED, true}};
  for (const auto &[state, offered] : states) {
    poller->release_information->status = state;
    EXPECT_EQ(offers_notes(), offered) << state;
  }
  // The status is still "expired" from the last row, which offered the notes a moment ago. The
  // refusal here can therefore come from the facility's kind alone.
  facility->kind = KOT_FACILITY_REMOTE;
  EXPECT_FALSE(offers_notes());
  facility->kind = KOT_FACILITY_LOCAL;
  // Without a support address the notes take the support item's place,
  // and choosing them there shows the notes, not the support page.
  KOT_set_online_address(KOT_ADDRESS_SUPPORT_MAIL, nullptr);
  poller->release_information->status = KOT_RELEASE_NEW_VERSION;
  shortcuts->HK_control_did_begin_panel(popup_graphic.get());
  // One item fewer than before, because the support item is gone. The notes move up into its
  // index, so an index alone no longer tells which item it is.
  ASSERT_EQ(popup->get_HK_items()->get_KOF_length(), HK_SHORTCUT_RELEASE_NOTES + 1);
  EXPECT_EQ(item_title(popup, HK_SHORTCUT_EMAIL_SUPPORT + 1), u"\u26A0\uFE0F Show Update Release Notes \u2026");
  // Overrides the two actions to note which one was reached, so neither the mail nor the notes are
  // really opened.
  struct Chosen : HK_Shortcuts_Menu {
    std::vector<std::string> shown;
    void HK_shortcut_email_support() override { shown.push_back("support"); }
    void HK_shortcut_release_notes() override { shown.push_back("notes"); }
  };
  ZQ_Ref<Chosen> chosen(static_cast<Chosen *>((new Chosen)->init_HK_with_document(document.get())));
  chosen->HK_control_did_begin_panel(popup_graphic.get());
  // The same index is chosen twice, here and after the next opening. Without the address it must
  // lead to the notes, with it to the support page, so the menu has to go by what it built and not
  // by the fixed index.
  popup->set_HK_stored_selected_index(HK_SHORTCUT_EMAIL_SUPPORT);
  chosen->HK_shortcut_selected(popup_graphic.get());
  KOT_set_online_address(KOT_ADDRESS_SUPPORT_MAIL, address.get());
  chosen->HK_control_did_begin_panel(popup_graphic.get());
  popup->set_HK_stored_selected_index(HK_SHORTCUT_EMAIL_SUPPORT);
  chosen->HK_shortcut_selected(popup_graphic.get());
  KOT_set_online_address(KOT_ADDRESS_SUPPORT_MAIL, nullptr);
  EXPECT_EQ(chosen->shown, (std::vector<std::string>{"notes", "support"}));
  // The messenger, the document and the inspector field are freed of this test's objects before
  // their references end with the scope.
  messenger->set_KOT_update_request(nullptr);
  document->user_facility = saved;
  document->set_KOTN_inspector_controller_field(nullptr);
}

}  // namespace document_status_bar_test

// ---- Printing from the export pop-up ----

namespace document_status_bar_test {

TEST_F(Menu_Fixture, PrintingFromTheExportPopUpHonoursTheMagnification) {
  ZQ_Temporary_Folder folder("hk_status_print");
  ZQ_Ref<KOT_Platform_Window> window(static_cast<KOT_Platform_Window *>(
      (new KOT_Platform_Window)
          ->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer({{10, 20}, {410, 320}}, 15, 2, 0)));
  // The test's own reference owns the window, so closing must not release it a second time.
  window->set_KOI_will_release_when_closed(0);
  document->set_KOTN_window(window.get());
  auto *info = dynamic_cast<KOT_Print_Info *>(document->get_KOTN_print_info());
  // The document may come without print information or with one of another class. In both cases
  // one is made here, so the settings below have an object to go to.
  if (!info) {
    info = static_cast<KOT_Print_Info *>((new KOT_Print_Info)->KOF_init());
    document->set_KOTN_print_info(info);  // owned by the document
  }
  info->set_KOT_variant(1);
  info->set_KOT_page_selection_mode(1);
  ZQ_Ref<KOF_String> out(KOF_new_string(folder.path().c_str()));
  // The output folder and the queued dialog answers belong to the whole process. Both are reset at
  // the end so that later printing tests do not inherit them.
  KOT_Printing::set_KOT_output_folder(out.get());
  ZQP_print_clear_answers();

  ZQ_Ref<HK_Print_Export_Panel> panel(static_cast<HK_Print_Export_Panel *>((new HK_Print_Export_Panel)->KOF_init()));
  panel->set_KOTN_document(document.get());
  panel->set_HK_export_pop_up(popup_graphic.get());
  panel->HK_bind_export_pop_up();
  panel->HK_control_did_begin_panel(popup);
  ASSERT_EQ(popup->get_HK_items()->get_KOF_length(), 4u);
  // Selection indexes leave out the title: 0 is "Print", which is item 1 of the four.
  popup->set_HK_stored_selected_index(0);

  // One rectangle on the page, so that there is something to print.
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(page()->get_KOT_active_layer());
  ASSERT_NE(layer, nullptr);
  KOT_Graphic_Master *box = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer);
  ASSERT_NE(box, nullptr);
  box->source_part->HK_set_frame({{20, 20}, {80, 60}});
  // The frame was set on the source part, and the drawing part takes it over by pulling. The
  // drawing part may be absent, hence the check.
  if (box->draw_part) box->draw_part->HK_pull_source_data();
  // Making the graphic does not finish the job for this test: it is also registered in the layer's
  // content index, so that the page has content to find.
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  index->HK_register_graphic(box);

  // At actual size the page is printed.
  HK_Magnification *zoom = static_cast<HK_Page_Layer *>(page())->get_HK_magnification();
  ASSERT_NE(zoom, nullptr);
  zoom->set_HK_magnification_factor(1.0);
  panel->HK_export_selected(popup_graphic.get());
  // The helper is fetched from the document after the first print and then kept. The later
  // attempts change the run state of this same object.
  auto *helper = dynamic_cast<HK_Print_Helper *>(document->get_KOTN_printing());
  ASSERT_NE(helper, nullptr);
  EXPECT_EQ(helper->get_KOT_run_state(), KOT_PRINT_PRINTED);
  const std::string pdf = helper->KOT_last_output_path();
  EXPECT_GE(ZQP_pdf_file_page_count(pdf), 1);
  // Removed so that a file at this path later on would mean that a print took place. The checks
  // after the magnified attempts depend on this.
  std::filesystem::remove(pdf);

  // Magnified, nothing is printed and the report offers to demagnify.
  zoom->set_HK_magnification_factor(1.5);
  const std::string magnified = stderr_of([&] { panel->HK_export_selected(popup_graphic.get()); });
  EXPECT_EQ(helper->get_KOT_run_state(), KOT_PRINT_MAGNIFIED);
  EXPECT_NE(magnified.find("Printing only makes sense if there is no magnification."), std::string::npos) << magnified;
  // The refusal comes before any output is written, not after.
  EXPECT_FALSE(std::filesystem::exists(pdf));
  ZQ_Ref<KOT_Answer_Callback> answer((new KOT_Answer_Callback)->KOF_init());
  answer->set_KOT_result_code(1);
  panel->HK_print_error_answered(answer.get());
  EXPECT_EQ(zoom->get_HK_magnification_factor(), 1.5);  // "OK" leaves it
  // This answer resets the magnification to 1.0 but does not print by itself: the file is still
  // missing two lines on. The user has to choose "Print" again.
  answer->set_KOT_result_code(HK_PRINT_ANSWER_DEMAGNIFY);
  panel->HK_print_error_answered(answer.get());
  EXPECT_EQ(zoom->get_HK_magnification_factor(), 1.0);
  EXPECT_FALSE(std::filesystem::exists(pdf));

  // A cancelled dialog says so.
  ZQP_print_queue_answer(0);
  const std::string cancelled = stderr_of([&] { panel->HK_export_selected(popup_graphic.get()); });
  EXPECT_EQ(helper->get_KOT_run_state(), KOT_PRINT_CANCELLED);
  EXPECT_NE(cancelled.find("Printing Cancelled."), std::string::npos) << cancelled;

  ZQP_print_clear_answers();
  KOT_Printing::set_KOT_output_folder(nullptr);
  // The window reference is a local of this test, and the document lives on in the fixture, so the
  // link is cut first.
  document->set_KOTN_window(nullptr);
}

// A browser user's "Export SVG" choice: the page's figure becomes the
// facility's export text (kind 4) with the response kind that opens the
// export page; an empty page still opens it, with nothing to offer.
TEST_F(Menu_Fixture, ExportSvgOfABrowserUserOffersTheFigureOnTheExportPage) {
  ZQ_Ref<ZQT_Remote_Facility> remote(
      static_cast<ZQT_Remote_Facility *>((new ZQT_Remote_Facility)->KOT_init_with_kind(KOT_FACILITY_REMOTE)));
  KOT_User_Facility *local = document->get_KOT_user_facility();
  // Switched before the menu is opened, because the items depend on the facility: the fourth one
  // reads "Export SVG" here and "Paste Board" on a desktop.
  document->user_facility = remote.get();
  ZQ_Ref<HK_Print_Export_Panel> panel(static_cast<HK_Print_Export_Panel *>((new HK_Print_Export_Panel)->KOF_init()));
  panel->set_KOTN_document(document.get());
  panel->set_HK_export_pop_up(popup_graphic.get());
  panel->HK_bind_export_pop_up();
  panel->HK_control_did_begin_panel(popup);
  ASSERT_EQ(popup->get_HK_items()->get_KOF_length(), 4u);
  EXPECT_EQ(item_title(popup, 3), u"Export SVG\u2026");
  popup->set_HK_stored_selected_index(2);

  panel->HK_export_selected(popup_graphic.get());
  EXPECT_EQ(remote->get_KOT_response_kind(), HK_RESPONSE_EXPORT_PAGE);
  EXPECT_EQ(remote->get_KOT_response_variant(), uint32_t(HK_EXPORT_TEXT_SVG_FIGURE));
  ASSERT_NE(remote->get_KOT_response_text(), nullptr);
  // The text object exists but is empty. The response kind is set all the same, so the export page
  // opens and can say that there is nothing to offer.
  EXPECT_EQ(remote->get_KOT_response_text()->length, 0u) << "an empty page has no figure";

  auto *layer = dynamic_cast<KOT_Graphic_Master *>(page()->get_KOT_active_layer());
  ASSERT_NE(layer, nullptr);
  KOT_Graphic_Master *box = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer);
  ASSERT_NE(box, nullptr);
  box->source_part->HK_set_frame({{20, 20}, {80, 60}});
  if (box->draw_part) box->draw_part->HK_pull_source_data();
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  index->HK_register_graphic(box);
  // Reset so that the check after the second export cannot pass on the value left by the first
  // one.
  remote->set_KOT_response_kind(0);
  panel->HK_export_selected(popup_graphic.get());
  const std::string figure = KOF_text(remote->get_KOT_response_text());
  EXPECT_EQ(remote->get_KOT_response_kind(), HK_RESPONSE_EXPORT_PAGE);
  // The figure is checked by its opening and closing tags alone, so the test does not depend on
  // how the drawing is written out. The message is cut to 400 characters to keep a failure
  // readable.
  EXPECT_NE(figure.find("<svg"), std::string::npos) << figure.substr(0, 400);
  EXPECT_NE(figure.find("</svg>"), std::string::npos);
  // A desktop facility's panel offers nothing to a browser.
  document->user_facility = local;
  EXPECT_EQ(panel->HK_export_svg_for_browser(), 0);
}

TEST(DocumentStatusBarRules, PrintErrorMessages) {
  // Code 1 stands for no error and answers null, so a caller must test for null before showing the
  // text.
  EXPECT_EQ(HK_print_error_message(1), nullptr);
  EXPECT_STREQ(HK_print_error_message(2), "Printing Cancelled.");
  EXPECT_STREQ(HK_print_error_message(7), "The print helper is not assigned thus printing can not occur.");
  EXPECT_STREQ(HK_print_error_message(8), "The print information type has not been set.");
  EXPECT_STREQ(HK_print_error_message(101), "Printing encountered a system error.");
  // Code 4 has no text of its own here and falls through to the general message, so an unexpected
  // code still gives a readable report.
  EXPECT_STREQ(HK_print_error_message(4), "Unknown printer error.");
}

}  // namespace document_status_bar_test

// ---- The pointer read-out ----

namespace document_status_bar_test {

TEST(PointerReadout, TileIndexes) {
  ZQ_Ref<KOT_Print_Info> info(static_cast<KOT_Print_Info *>((new KOT_Print_Info)->KOF_init()));
  // Three columns and two rows of 100 by 100 cover 300 by 200 points. Tiles count from the top
  // row, left to right, with y growing upwards: (250, 150) is the top right tile, 2, and (50, 50)
  // is the bottom left one, 3. In reverse order an index i becomes 5 - i, so these two become 3
  // and 2. The right edge at 300 already lies outside.
  info->set_KOT_variant(2);
  info->set_KOT_tile_size({100, 100});
  info->set_KOT_tile_columns(3);
  info->set_KOT_tile_rows(2);
  const struct {
    double x, y;
    uint8_t reverse;
    uint32_t index;
  } cases[] = {{250, 150, 0, 2}, {50, 50, 0, 3}, {250, 150, 1, 3}, {50, 50, 1, 2},
               {300, 50, 0, UINT32_MAX}, {-1, 50, 0, UINT32_MAX}, {50, -1, 0, UINT32_MAX}};
  for (const auto &c : cases) {
    info->reverses_page_order = c.reverse;
    // Passed by address, since the function may rewrite the point. A fresh copy for each case
    // keeps one result from reaching the next.
    KOT_Point point{c.x, c.y};
    EXPECT_EQ(HK_tile_index_of_point(&point, info.get()), c.index) << c.x << "," << c.y << " reverse " << int(c.reverse);
    EXPECT_EQ(point.x, c.x);  // border style 0 leaves the point alone
  }
  // Border style 2: the point becomes tile-relative.
  info->reverses_page_order = 0;
  info->tile_mapping_mode = KOT_TILE_MAPPING_INTO_TILE;
  KOT_Point point{250, 150};
  EXPECT_EQ(HK_tile_index_of_point(&point, info.get()), 2u);
  // The tile's corner is taken off: tile 2 starts at (200, 100), so (250, 150) becomes (50, 50).
  // The index is still worked out from the original point.
  EXPECT_EQ(point.x, 50);
  EXPECT_EQ(point.y, 50);
  // Layout 11 (and every layout but 2 and 3) has no tiles.
  info->set_KOT_variant(11);
  KOT_Point other{50, 50};
  EXPECT_EQ(HK_tile_index_of_point(&other, info.get()), UINT32_MAX);
  // Missing print information gives the same answer as a layout without tiles, so callers need
  // just one check.
  EXPECT_EQ(HK_tile_index_of_point(&other, nullptr), UINT32_MAX);
}

TEST(PointerReadout, PositionTextInDataOrPageUnits) {
  // The page's own mapping, and a graph's data mapping of (0, 0)-(1000, 100)
  // onto the 100 × 100 view.
  ZQ_Ref<HK_Page_Point_Mapping> page{(new HK_Page_Point_Mapping)->KOF_init()};
  // Equal data and view rectangles make this mapping the identity, so page values in the expected
  // texts are the input values unless a tile changes them.
  page->HK_set_data_rect({{0, 0}, {100, 100}});
  page->HK_set_view_rect({{0, 0}, {100, 100}});
  page->HK_update_maps();
  ZQ_Ref<HK_Linear_Mapping> graph{static_cast<HK_Linear_Mapping *>((new HK_Linear_Mapping)->KOF_init())};
  graph->set_HK_device_mapping(page.get());
  graph->set_HK_page_point_mapping(page.get());
  // With 1000 data units over 100 view points, x is multiplied by 10, while y has a factor of 1.
  // That is why 25 reads as 250 and y stays 50.
  graph->HK_set_data_rect({{0, 0}, {1000, 100}});
  graph->HK_set_view_rect({{0, 0}, {100, 100}});
  // The maps are updated after both rectangles have been set, since the factors come from the two
  // together.
  graph->HK_update_maps();
  ZQ_Ref<HK_Position_Readout> readout{(new HK_Position_Readout)->KOF_init()};
  ZQ_Ref<KOT_Print_Info> info(static_cast<KOT_Print_Info *>((new KOT_Print_Info)->KOF_init()));
  info->set_KOT_tile_size({100, 100});
  info->set_KOT_tile_columns(3);
  info->set_KOT_tile_rows(2);
  ZQ_Ref<KOF_Widestring> text{(new KOF_Widestring)->KOF_init()};
  // The page's own axis names: P with a mathematical italic x or y.
  const std::u16string px = u"P\xD835\xDC65 = ", py = u"P\xD835\xDC66 = ";
  // The tile number shown is the index plus one: (250, 150) has index 2 and reads "Tile #3". When
  // the point is mapped into its tile, the coordinates are relative to that tile and a square
  // marks this. At x = 300 there is no tile, so the tile line is left out. A data point outside
  // the view, such as x = 250, is still converted, to 2500.
  const struct {
    bool data_mapping;
    int32_t layout;
    bool into_tile;
    uint8_t converts;
    KOT_Point point;
    std::u16string expected;
  } cases[] = {
      // Data units: converted from the view, never a tile number.
      {true, 2, false, 1, {25, 50}, u"X = 250\nY = 50"},
      {true, 2, false, 1, {250, 150}, u"X = 2500\nY = 150"},
      // A point that is already in data units is written as it is.
      {true, 2, false, 0, {25, 50}, u"X = 25\nY = 50"},
      // Page units (the page's own names) carry the print tile.
      {false, 2, false, 1, {250, 150}, px + u"250\n" + py + u"150\nTile #3"},
      {false, 3, false, 1, {50, 50}, px + u"50\n" + py + u"50\nTile #4"},
      {false, 2, true, 1, {250, 150}, px + u"50\n" + py + u"50\n\u25A1Tile #3"},
      {false, 2, false, 1, {300, 50}, px + u"300\n" + py + u"50"},
      {false, 11, false, 1, {50, 50}, px + u"50\n" + py + u"50"},
  };
  for (const auto &c : cases) {
    // The two mappings have different classes, so the choice needs one cast to their common base
    // to compile.
    readout->set_HK_readout_mapping(c.data_mapping ? static_cast<HK_Coordinate_Mapping *>(graph.get()) : page.get());
    info->set_KOT_variant(c.layout);
    info->tile_mapping_mode = c.into_tile ? KOT_TILE_MAPPING_INTO_TILE : 0;
    HK_write_readout_position(text.get(), readout.get(), c.point, info.get(), c.converts);
    EXPECT_EQ(units_of(text.get()), c.expected)
        << (c.data_mapping ? "data " : "page ") << c.point.x << "," << c.point.y << " layout " << c.layout;
  }
  // Without a readout the text is emptied and stays empty.
  HK_write_readout_position(text.get(), nullptr, {50, 50}, info.get(), 1);
  // The text still held the last case's string before this call, so the check shows that old text
  // is cleared and does not stay on screen.
  EXPECT_EQ(text->length, 0u);
}

TEST(PointerReadout, BackgroundEdgesAndPlacement) {
  // The override message wins over the subject: both rows with it give the same colour. Without
  // it, the subject chooses between the other two colours.
  const struct {
    uint8_t override_message, subject;
    float r, g, b;
  } colours[] = {{0, 1, 1.0f, 1.0f, 0.8f}, {1, 1, 1.0f, 0.8f, 1.0f}, {1, 0, 1.0f, 0.8f, 1.0f}, {0, 0, 0.8f, 1.0f, 1.0f}};
  for (const auto &c : colours) {
    const KOT_Color_Record colour = HK_readout_background(c.override_message, c.subject);
    EXPECT_EQ(colour.type, 0);
    EXPECT_FLOAT_EQ(colour.component_1, c.r);
    EXPECT_FLOAT_EQ(colour.component_2, c.g);
    EXPECT_FLOAT_EQ(colour.component_3, c.b);
    EXPECT_FLOAT_EQ(colour.component_4, 0.7f);
    EXPECT_EQ(colour.index, -1);
  }
  const KOT_Rectangle visible{{0, 0}, {200, 100}};
  // Both corners count as inside, so a point right on an edge still shows the read-out. A
  // thousandth of a point beyond is outside.
  EXPECT_EQ(HK_readout_point_is_inside(visible, {200, 100}), 1);
  EXPECT_EQ(HK_readout_point_is_inside(visible, {0, 0}), 1);
  EXPECT_EQ(HK_readout_point_is_inside(visible, {200.001, 50}), 0);
  EXPECT_EQ(HK_readout_point_is_inside(visible, {50, -0.001}), 0);
  // A mouse puts the panel lower right of the point, a touch upper left.
  const KOT_Rectangle mouse = HK_readout_frame({100, 100}, {15, 15}, 40, 20, 0);
  EXPECT_EQ(mouse.minimum.x, 115);
  EXPECT_EQ(mouse.maximum.y, 85);
  EXPECT_EQ(mouse.minimum.y, 65);
  // The signs turn round for a touch: the right edge is 100 - 15 = 85, the left one 85 - 40 = 45,
  // and the bottom is at 115. The panel then lies clear of the point on the other side.
  const KOT_Rectangle finger = HK_readout_frame({100, 100}, {15, 15}, 40, 20, 1);
  EXPECT_EQ(finger.maximum.x, 85);
  EXPECT_EQ(finger.minimum.x, 45);
  EXPECT_EQ(finger.minimum.y, 115);
}

TEST(PointerReadout, ComposedTextsAndTheLeastWidth) {
  Shared_Facility_Scope facility_scope;
  // The shared facility is made only if there is none yet.
  if (!KOT_User_Facility::get_KOT_shared_user_facility()) {
    Quiet_Log quiet;
    KOT_User_Facility::KOT_shared_user_facility_of_kind(KOT_FACILITY_LOCAL);
  }
  KOT_Font_Cover *cover = KOT_Font_Cover::get_KOT_default_cover();
  KOT_Font *font = cover ? cover->KOT_font_named_utf8_size("HelveticaNeue", 10) : nullptr;
  ASSERT_NE(font, nullptr);
  ZQ_Ref<HK_Cursor_Selector> panel(static_cast<HK_Cursor_Selector *>(
      (new HK_Cursor_Selector)->KOT_init_with_selector_manager_variant(nullptr, 103)));
  ZQ_Ref<KOI_View> content(static_cast<KOI_View *>((new KOI_View)->KOI_init_with_frame({{0, 0}, {100, 40}})));
  ZQ_Ref<KOI_Label> label(static_cast<KOI_Label *>((new KOI_Label)->KOI_init_with_frame({{0, 0}, {100, 20}})));
  // The label needs a real font because the panel's width is worked out from the text. This is why
  // a missing font stops the test earlier.
  label->set_KOI_content_text_font(font);
  ZQ_Ref<ZQ_Root> edit((new ZQ_Root)->KOF_init());
  panel->panel_view = content.get();
  panel->message_label = label.get();
  // The panel gets an edit part as well as a text. Any root object will do here; the last check of
  // this test looks at whether this field has been cleared.
  panel->edit_part = edit.get();
  // Variant 103 shows the action text; one character still makes a panel
  // 15 points wide.
  panel->get_KOT_title_line()->KOF_set_from_utf8("x");
  panel->HK_compose_readout();
  EXPECT_EQ(panel->KOT_is_panel_visible(), 1);
  EXPECT_EQ(units_of(panel->get_HK_display_text()), u"x");
  const KOT_Rectangle frame = content->get_KOI_frame();
  // The view started out 100 wide, so composing really resized it, down to the least width.
  EXPECT_EQ(frame.maximum.x - frame.minimum.x, 15.0);
  // Variant 0 composes nothing and never shows.
  ZQ_Ref<HK_Cursor_Selector> silent(static_cast<HK_Cursor_Selector *>(
      (new HK_Cursor_Selector)->KOT_init_with_selector_manager_variant(nullptr, 0)));
  // The second panel gets the same edit part and text as the first, so having something to show is
  // not enough for variant 0.
  silent->edit_part = edit.get();
  silent->get_KOT_title_line()->KOF_set_from_utf8("x");
  silent->HK_compose_readout();
  EXPECT_EQ(silent->KOT_is_panel_visible(), 0);
  EXPECT_EQ(silent->get_HK_display_text()->length, 0u);
  // A nil event record forgets the graphic.
  panel->HK_forget_graphic(nullptr);
  panel->KOT_show_cursor_readout_graphic(nullptr, nullptr);
  EXPECT_EQ(panel->edit_part, nullptr);
}

}  // namespace document_status_bar_test

// ---- The panes, through a navigator double ----

namespace document_status_bar_test {

// The navigator pane as the bar reaches it: shown flag and scroll view.
class ZQT_Navigator_Double : public ZQ_Root, public HK_Document_Panel_Interface {
  ZQ_DECLARE_CLASS(ZQT_Navigator_Double)
 public:
  uint8_t showing = 1;
  // The bar moves this view when the pane's width changes. The test keeps the reference and must
  // outlive its use here.
  ZQ_Root *scroll = nullptr;  // not owned
  uint8_t get_HK_is_showing() override { return showing; }
  void set_HK_is_showing(uint8_t value) override { showing = value; }
  ZQ_Root *get_HKFN_scroll_view() { return scroll; }
};
// The scroll view getter belongs to no interface the class implements, so it is listed in the
// method table, where it can be found by name. Without this entry the bar would have no way to it
// through a general object pointer.
const ZQ_Method_Entry k_navigator_double_methods[] = {
    ZQ_METHOD("get_HKFN_scroll_view", &ZQT_Navigator_Double::get_HKFN_scroll_view),
};
ZQ_DEFINE_CLASS(ZQT_Navigator_Double, ZQ_Root, k_navigator_double_methods, {})

TEST(DocumentStatusBarPanes, NavigatorStepperWidthsAndTheFittingPass) {
  ZQ_Ref<KOT_Document> document{(new KOT_Document)->KOF_init()};
  ZQ_Ref<HKFN_Graphic_Document_UI> ui(static_cast<HKFN_Graphic_Document_UI *>((new HKFN_Graphic_Document_UI)->KOF_init()));
  ZQ_Ref<KOI_View> scroll(static_cast<KOI_View *>((new KOI_View)->KOI_init_with_frame({{0, 35}, {100, 600}})));
  ZQ_Ref<KOI_View> centre(static_cast<KOI_View *>((new KOI_View)->KOI_init_with_frame({{100, 35}, {700, 600}})));
  // The double starts out as showing, so the 0 found after hiding must come from the bar.
  ZQ_Ref<ZQT_Navigator_Double> navigator(static_cast<ZQT_Navigator_Double *>((new ZQT_Navigator_Double)->KOF_init()));
  navigator->scroll = scroll.get();
  ui->set_HKFN_graphic_navigator(navigator.get());
  ui->set_HKFN_center_view(centre.get());
  document->KOTN_controls = ui.get();
  ZQ_Ref<KOI_View> strip(static_cast<KOI_View *>((new KOI_View)->KOI_init_with_frame({{0, 0}, {700, 35}})));
  ZQ_Ref<HKFN_Document_Status_Bar> bar = new_bar();
  bar->set_HK_document(document.get());
  // The strip is as wide as the two panes together, 700 points. The resizing step below widens
  // this view, since the bar is given no window here.
  bar->set_HKFN_status_view(strip.get());
  ZQ_Ref<ZQT_Bar_Public> stepper = control_with<HK_Stepper_Behavior>();
  bar->navigator_stepper = stepper.get();
  auto *behaviour = behaviour_of<HK_Stepper_Behavior>(stepper.get());

  // 60 shows the pane 100 wide.
  behaviour->set_HK_control_value(60);
  bar->HKFN_navigator_width_changed(stepper.get());
  EXPECT_EQ(bar->get_HKFN_navigator_width(), 100.0);
  EXPECT_EQ(scroll->get_KOI_frame().maximum.x, 100);
  EXPECT_EQ(centre->get_KOI_frame().minimum.x, 100);
  // 20 hides it (parked left of the window) and stores 0.
  behaviour->set_HK_control_value(20);
  bar->HKFN_navigator_width_changed(stepper.get());
  // The stored width becomes 0 and not the last visible width. The fitting pass relies on this to
  // tell a pane hidden by the user from one that lacks room.
  EXPECT_EQ(bar->get_HKFN_navigator_width(), 0.0);
  EXPECT_EQ(bar->get_HKFN_is_navigator_collapsed(), 1);
  EXPECT_EQ(navigator->showing, 0);
  EXPECT_EQ(scroll->get_KOI_frame().minimum.x, -100);
  EXPECT_EQ(centre->get_KOI_frame().minimum.x, 0);
  EXPECT_EQ(centre->get_KOI_frame().maximum.x, 700);
  // A wider window does not bring it back: the stored width is 0.
  strip->KOI_update_to_frame({{0, 0}, {1200, 35}});
  // With 1200 points there is room for navigator and centre many times over, so lack of space
  // cannot be what keeps the pane hidden.
  bar->KOTN_window_did_resize();
  EXPECT_EQ(bar->get_HKFN_is_navigator_collapsed(), 1);
  EXPECT_EQ(navigator->showing, 0);
  // The links between document, controls and navigator are cut before the local references end, so
  // that none of them is left pointing at an object already gone.
  document->KOTN_controls = nullptr;
  ui->set_HKFN_graphic_navigator(nullptr);
}

}  // namespace document_status_bar_test

namespace document_status_bar_test {

// A presenter whose own selector manager has dismissals counted.
class ZQT_Counting_Presenter : public KOT_Selector_Presenter_Interface {
 public:
  ZQ_Ref<KOT_Selector_Manager> nested{(new KOT_Selector_Manager)->KOF_init()};
  // Hands out the nested manager as the attachment list, which is how a panel could get at the
  // count through its presenter.
  ZQ_Root *get_KOT_attachment_list() override { return nested.get(); }
};

}  // namespace document_status_bar_test

// The cursor selector counts no dismissals, also when asked as any panel
// is (the selector manager asks so): its presenter's manager keeps its
// count for whoever takes it.
TEST(PointerReadout, TheCursorSelectorTakesNoDismissalsWhenAskedAsAPanel) {
  ZQ_Ref<HK_Cursor_Selector> panel(static_cast<HK_Cursor_Selector *>(
      (new HK_Cursor_Selector)->KOT_init_with_selector_manager_variant(nullptr, 103)));
  auto *presenter = new document_status_bar_test::ZQT_Counting_Presenter;
  presenter->KOF_init();
  presenter->nested->dismissal_count = 3;
  // The field is a plain owning pointer, so the presenter already there is released by hand before
  // being replaced. The new one keeps the reference it got from new, which is why it is not held
  // in a ZQ_Ref here.
  ZQ_RELEASE(panel->presenter);
  panel->presenter = presenter;  // the panel owns it
  // Asked through the base class, so the answer comes from the virtual method. A method that
  // merely hid the base one would pass when called on the cursor selector itself but not here.
  KOT_Selector_Panel *plain = panel.get();
  EXPECT_EQ(plain->KOT_take_dismissal_count(), 0u);
  // The count of 3 is untouched. Had the panel taken the dismissals, this would read 0 and the
  // manager's real taker would miss them.
  EXPECT_EQ(presenter->nested->get_KOT_dismissal_count(), 3u);
}

// Each one-letter button says what it does, and only those; a Books item's
// unsaved marker is plain text the served fonts have.
TEST(Status_Bar_Texts, LetterButtonsHaveToolTipsAndMarkersArePlainText) {
  const char *const lettered[] = {"display_grid_button",     "snap_to_grid_button",     "crosshair_type_1_button",
                                  "crosshair_type_2_button", "crosshair_type_3_button", "is_palette_button",
                                  "show_manual_button"};
  for (const char *name : lettered) {
    const char *tip = HK_status_button_tool_tip(name);
    // Stops before strlen, which must not be given a null pointer.
    ASSERT_NE(tip, nullptr) << name;
    EXPECT_GT(std::strlen(tip), 20u) << name;
  }
  // A control that is not in the list answers null, and so does a null name, so callers can ask
  // for whatever control they have.
  EXPECT_EQ(HK_status_button_tool_tip("tabs_pub"), nullptr);
  EXPECT_EQ(HK_status_button_tool_tip(nullptr), nullptr);
  EXPECT_NE(std::string(HK_status_button_tool_tip("is_palette_button")).find("Click again"), std::string::npos);
  for (uint32_t state = 1; state <= 3; ++state) {
    const std::string marker = HK_status_unsaved_marker(state);
    EXPECT_FALSE(marker.empty()) << state;
    // Read as unsigned char: where plain char is signed, a byte of 0x80 or more would be negative
    // and pass this comparison unnoticed.
    for (unsigned char c : marker) EXPECT_LT(c, 0x80u) << state;
  }
  EXPECT_STREQ(HK_status_unsaved_marker(0), "");
  // The lit and the resting fills differ, and both let the letter show.
  EXPECT_LT(HK_status_button_fill(1).component_4, 1.0f);
  // The fourth component is the opacity: the resting fill is fainter than the lit one, and the lit
  // one stays under 1, so the order is resting, lit, solid.
  EXPECT_LT(HK_status_button_fill(0).component_4, HK_status_button_fill(1).component_4);
}
