// The document window layout: the window each document type gets, the
// full window's columns on wide and narrow windows, and a document asking
// for a type that builds no window.
#include "engine/documents/hk_document_window_layout.h"
#include "engine/tests/support/hk_test_support.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_scroll_view.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace document_window_layout_test {

namespace {

// The four numbers are edges, not an origin and a size: rect(-100, 35, 0, H) is 100 wide and ends
// at x = 0.
KOT_Rectangle rect(double x0, double y0, double x1, double y1) { return KOT_Rectangle{{x0, y0}, {x1, y1}}; }

// Compares exactly, with no tolerance. That works because the expected edges here are whole
// numbers, which a double holds without rounding.
bool same_rect(KOT_Rectangle a, KOT_Rectangle b) {
  return a.minimum.x == b.minimum.x && a.minimum.y == b.minimum.y && a.maximum.x == b.maximum.x &&
         a.maximum.y == b.maximum.y;
}

// A document of a local (kind 1) or web (kind 2) user and a layout for it.
struct Layout_Fixture {
  // Members are destroyed in reverse order, so the layout goes first, then the document, then the
  // facility. Keep this order: the layout is made from the document, and the document is pointed
  // at the facility.
  ZQ_Ref<KOT_User_Facility> facility;
  ZQ_Ref<KOT_Document> document{(new KOT_Document)->KOF_init()};
  ZQ_Ref<HK_Document_Window_Layout> layout;
  explicit Layout_Fixture(uint32_t kind, double width = 700, double height = 900)
      : facility(static_cast<KOT_User_Facility *>((new KOT_Server_User_Facility)->KOT_init_with_kind(kind))) {
    // Linked before the layout is made and before a window is built, so the user's kind can be
    // read at either point.
    document->user_facility = facility.get();
    layout = ZQ_Ref<HK_Document_Window_Layout>(
        static_cast<HK_Document_Window_Layout *>((new HK_Document_Window_Layout)->KOT_init_with_document(document.get())));
    // The frames must be set before KOTN_build_window_for_type. A test that wants another window
    // frame sets it again between making the fixture and building.
    layout->set_KOTN_window_frame(rect(0, 0, width, height));
    layout->set_KOTN_page_frame(rect(0, 0, 612, 792));
  }
  // This body runs while all three members are still held, so window() can still go through the
  // layout. A type that built no window leaves nothing to close.
  ~Layout_Fixture() {
    if (auto *window = this->window()) window->KOI_close();
    document->user_facility = nullptr;
  }
  HKFN_Graphic_Document_UI *ui() const { return static_cast<HKFN_Graphic_Document_UI *>(layout->get_KOTN_window_controller()); }
  // Null means either no controller or a controller without a window of this class, so tests can
  // check this one result for "no window".
  HKFN_Graphic_Document_Window *window() const {
    return ui() ? dynamic_cast<HKFN_Graphic_Document_Window *>(ui()->get_KOTN_window()) : nullptr;
  }
  // A null object or one that is not a view gives null, so callers can pass a getter's result
  // straight in and test once.
  KOI_View *view(ZQ_Root *object) const { return dynamic_cast<KOI_View *>(object); }
};

}  // namespace

TEST(DocumentWindowLayout, FullWindowColumnsFollowTheContentWidth) {
  struct Case {
    double width;
    bool navigator_shown, inspector_shown;
  };
  // With both columns, 520 leaves 520 - 100 - 320 = 100 for the centre. At 500 that would be 80,
  // so the navigator goes and 180 is left. At 400 the inspector alone would leave 80, so it goes
  // too.
  const Case cases[] = {{500, false, true}, {400, false, false}, {520, true, true}};
  for (const Case &c : cases) {
    Layout_Fixture f(1, c.width, 600);
    f.layout->KOTN_build_window_for_type(1008);
    ASSERT_NE(f.window(), nullptr) << c.width;
    const double W = c.width, H = 600;
    KOI_View *status = f.view(f.ui()->get_HKFN_status_bar());
    ASSERT_NE(status, nullptr);
    // The status bar takes the lowest 35 across the whole width, which is why the columns below
    // start at y = 35.
    EXPECT_TRUE(same_rect(status->KOI_frame, rect(0, 0, W, 35)));
    KOI_View *navigator = f.view(f.ui()->get_HKFN_graphic_navigator());
    ASSERT_NE(navigator, nullptr);
    // The navigator's scroll view: the document view's superview's superview.
    KOI_View *column = navigator->KOI_superview ? navigator->KOI_superview->KOI_superview : nullptr;
    ASSERT_NE(column, nullptr);
    // A navigator that does not fit keeps its width of 100 and is parked just left of the window,
    // as well as being marked hidden.
    EXPECT_TRUE(same_rect(column->KOI_frame, c.navigator_shown ? rect(0, 35, 100, H) : rect(-100, 35, 0, H))) << W;
    EXPECT_EQ(column->get_KOI_is_hidden(), c.navigator_shown ? 0 : 1);
    KOI_View *inspector = f.view(f.ui()->get_KOTN_document_inspector_switch_view());
    ASSERT_NE(inspector, nullptr);
    // The inspector is parked the same way past the right edge, still 320 wide: for 400 it runs
    // from 400 to 720.
    EXPECT_TRUE(same_rect(inspector->KOI_frame, c.inspector_shown ? rect(W - 320, 35, W, H) : rect(W, 35, W + 320, H)))
        << W;
    KOI_View *center = f.view(f.ui()->get_HKFN_center_view());
    // The centre takes what the shown columns leave: 0 to 180 for width 500, 0 to 400 for 400, and
    // 100 to 200 for 520.
    EXPECT_TRUE(same_rect(center->KOI_frame, rect(c.navigator_shown ? 100 : 0, 35, c.inspector_shown ? W - 320 : W, H)));
    auto *page = dynamic_cast<HKFN_NSView *>(f.ui()->get_KOTN_page_view());
    ASSERT_NE(page, nullptr);
    // The page view keeps the fixture's page frame even where the centre is narrower than 612.
    EXPECT_TRUE(same_rect(page->KOI_frame, rect(0, 0, 612, 792)));
    EXPECT_EQ(f.window()->get_KOI_minimum_size().x, 300);
  }
}

// The selector strip (640 high) stands at the bottom of its column while
// the column is as high, and at its top when the window is shorter, also
// after the window is resized either way.
TEST(DocumentWindowLayout, TheSelectorStripKeepsItsTopInAShortWindow) {
  struct Case {
    double height, strip_bottom;
  };
  // The column is the window height less the 35 of the status bar. At 675 it is exactly 640, so
  // the strip still fits with its bottom at 0; at 600 it is 565, and the bottom drops to -75.
  const Case cases[] = {{900, 0}, {675, 0}, {600, 565 - 640}, {400, 365 - 640}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.height);
    Layout_Fixture f(2, 900, c.height);
    f.layout->KOTN_build_window_for_type(1008);
    ASSERT_NE(f.window(), nullptr);
    KOI_View *strip = f.view(f.ui()->get_HKFN_graphic_selector());
    ASSERT_NE(strip, nullptr);
    auto *column = dynamic_cast<HKFN_Selector_Column *>(strip->KOI_superview);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->KOI_superview, f.view(f.ui()->get_HKFN_center_view()));
    EXPECT_TRUE(same_rect(column->KOI_frame, rect(0, 0, 80, c.height - 35)));
    // In a short window the strip's top equals the column's: for 600, -75 + 640 = 565. The
    // overflow is cut off at the bottom.
    EXPECT_TRUE(same_rect(strip->KOI_frame, rect(0, c.strip_bottom, 80, c.strip_bottom + 640)));
    // Resized to 600 high and back to 900: the strip follows.
    f.window()->KOI_update_to_content_size(900, 600);
    EXPECT_TRUE(same_rect(column->KOI_frame, rect(0, 0, 80, 565)));
    // Checked by the top edge, because every starting height must end in the same place: the 400
    // window's strip rises from 365 and the 900 window's sinks from 640.
    EXPECT_EQ(strip->KOI_frame.maximum.y, 565);
    f.window()->KOI_update_to_content_size(900, 900);
    EXPECT_EQ(strip->KOI_frame.minimum.y, 0);
  }
}

TEST(DocumentWindowLayout, EachTypeGetsItsWindow) {
  struct Case {
    uint32_t kind, type;
    bool window;
    uint32_t mask, backing;
    uint8_t on_menu;
  };
  // Kind matters as well as type: 1003 gives mask 15 for a local user but mask 0 and backing 1 for
  // a web user. Type 9 stands for the types that build nothing.
  const Case cases[] = {
      {2, 1003, true, 0, 1, 0},   // a web user's 1003 is the single view of 1002
      {1, 1002, true, 7, 0, 1},   {1, 2001, true, 7, 0, 1},  {1, 1003, true, 15, 0, 1},
      {1, 1008, true, 15, 0, 1},  {1, 1, true, 15, 0, 1},    {2, 1005, true, 0, 1, 0},  // web: the full window
      {1, 9, false, 0, 0, 0},
  };
  for (const Case &c : cases) {
    Layout_Fixture f(c.kind);
    f.layout->KOTN_build_window_for_type(c.type);
    // An ASSERT, since the checks below go through the window. The type without one must leave by
    // the continue before them.
    ASSERT_EQ(f.window() != nullptr, c.window) << c.type;
    if (!c.window) continue;
    EXPECT_EQ(f.window()->get_HKFN_style_mask(), c.mask) << c.type;
    EXPECT_EQ(f.window()->get_HKFN_backing_type(), c.backing) << c.type;
    EXPECT_EQ(f.window()->get_KOI_is_on_windows_menu(), c.on_menu) << c.type;
    EXPECT_NE(dynamic_cast<HKFN_NSView *>(f.ui()->get_KOTN_page_view()), nullptr);
    // The window's delegate is the document itself, not the layout or the controller.
    EXPECT_EQ(f.window()->KOI_delegate, f.document.get());
  }
}

// Full screen: the window covers the headless main screen (1440 x 900) and
// centres the page view in it.
TEST(DocumentWindowLayout, FullScreenCoversTheMainScreenAndCentresThePage) {
  Layout_Fixture f(1);
  f.layout->KOTN_build_window_for_type(1001);
  ASSERT_NE(f.window(), nullptr);
  EXPECT_EQ(f.window()->get_HKFN_style_mask(), 15u);
  EXPECT_EQ(f.window()->get_KOI_is_on_windows_menu(), 0);
  KOI_View *content = f.window()->get_KOI_content_view();
  ASSERT_NE(content, nullptr);
  // The fixture's 700 x 900 window frame plays no part here; the content takes its size from the
  // screen.
  EXPECT_TRUE(same_rect(content->KOI_bounds, rect(0, 0, 1440, 900)));
  KOI_View *page = f.view(f.ui()->get_KOTN_page_view());
  ASSERT_NE(page, nullptr);
  // The margins are (1440 - 612) / 2 = 414 and (900 - 792) / 2 = 54, so the far edges are 414 +
  // 612 = 1026 and 54 + 792 = 846.
  EXPECT_TRUE(same_rect(page->KOI_frame, rect(414, 54, 1026, 846)));
  EXPECT_EQ(page->get_KOI_auto_resizing_mask(), 45u);
}

// A companion whose application edit object answers a theme type.
class ZQT_Theme_Companion : public KOT_Application_Companion_Interface {
  ZQ_DECLARE_CLASS(ZQT_Theme_Companion)
 public:
  // The companion holds the edit object, and the getter returns a plain pointer that is good for
  // as long as the companion lives.
  ZQ_Ref<KOT_Application_Edit_Object> edit{static_cast<KOT_Application_Edit_Object *>((new KOT_Application_Edit_Object)->KOF_init())};
  ZQ_Root *get_KOT_application_edit_object() override { return edit.get(); }
};
ZQ_DEFINE_CLASS(ZQT_Theme_Companion, KOT_Application_Companion_Interface, {}, {})

// The window background follows the application's interface theme: black
// for theme 4, the light grey otherwise.
TEST(DocumentWindowLayout, TheBackgroundFollowsTheInterfaceTheme) {
  const struct {
    uint32_t theme;
    float red;
  } cases[] = {{4, 0}, {0, 224 / 255.0f}, {2, 224 / 255.0f}};
  for (const auto &c : cases) {
    for (uint32_t type : {1002u, 1003u, 1008u}) {
      Layout_Fixture f(1);
      auto *companion = static_cast<ZQT_Theme_Companion *>((new ZQT_Theme_Companion)->KOF_init());
      // The theme is set before the build, because the background is read straight afterwards with
      // nothing to refresh it.
      companion->edit->set_KOT_interface_theme_type(c.theme);
      f.facility->set_KOT_application_companion(companion);  // the facility takes it over
      f.layout->KOTN_build_window_for_type(type);
      ASSERT_NE(f.window(), nullptr);
      KOT_Color_Value *background = f.window()->get_KOI_background_color();
      ASSERT_NE(background, nullptr);
      EXPECT_FLOAT_EQ(background->color.component_1, c.red) << c.theme << " " << type;
      EXPECT_FLOAT_EQ(background->color.component_4, 1) << c.theme << " " << type;
    }
  }
}

// The engine's bundle as the frameworks directory while a test loads
// templates.
struct Engine_Bundles {
  // The old directory is copied character by character, so restoring it does not depend on the
  // earlier string outliving its replacement. If there was none, this string goes back as KOF_init
  // left it.
  ZQ_Ref<KOF_String> saved{(new KOF_String)->KOF_init()};
  Engine_Bundles() {
    if (KOF_String *old = KOT_Bundle_Loader::KOT_frameworks_directory())
      saved->KOF_copy_characters_length(old->characters, old->length);
    // Two parent steps turn a/b/c into a, giving a/resources/Bundles. A trailing slash on the data
    // directory would use up one of the steps.
    const std::string bundles =
        (std::filesystem::path(ZQ_TEST_DATA_DIR).parent_path().parent_path() / "resources" / "Bundles").string();
    ZQ_Ref<KOF_String> root(KOF_new_string(bundles));
    KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
  }
  // Runs on an early return from a failed ASSERT too, so later tests find the earlier directory
  // again.
  ~Engine_Bundles() { KOT_Bundle_Loader::KOT_set_frameworks_directory(saved.get()); }
};

TEST(DocumentWindowLayout, TemplatesGiveWindowPageViewAndZoomButton) {
  struct Case {
    uint32_t type;
    uint8_t zoom;
    bool selector;
    KOT_Rectangle frame;  // the window's frame from a stored 200 x 200 one
  };
  // The lower left corner stays at (10, 10) while the size changes from the stored 200 x 200: to
  // 300 x 300 for four types, and to 380 x 660 for 1007.
  const Case cases[] = {
      {1004, 0, false, rect(10, 10, 310, 310)}, {1005, 0, false, rect(10, 10, 310, 310)},
      {500, 0, false, rect(10, 10, 310, 310)},  {1006, 1, false, rect(10, 10, 310, 310)},
      {1007, 0, true, rect(10, 10, 390, 670)},
  };
  // Declared outside the loop so that the directory is set before the first build and outlasts
  // each fixture.
  Engine_Bundles bundles;
  for (const Case &c : cases) {
    Layout_Fixture f(1);
    f.layout->set_KOTN_window_frame(rect(10, 10, 210, 210));
    f.layout->KOTN_build_window_for_type(c.type);
    ASSERT_NE(f.window(), nullptr) << c.type;
    EXPECT_EQ(f.window()->get_HKFN_is_zoom_enabled(), c.zoom) << c.type;
    EXPECT_TRUE(same_rect(f.window()->get_KOI_frame(), c.frame)) << c.type;
    auto *page = dynamic_cast<HKFN_NSView *>(f.ui()->get_KOTN_page_view());
    ASSERT_NE(page, nullptr) << c.type;
    // The page view follows the content view it fills.
    EXPECT_EQ(page->KOI_frame.maximum.y, c.frame.maximum.y - c.frame.minimum.y) << c.type;
    KOI_View *selector = f.view(f.ui()->get_HKFN_graphic_selector());
    EXPECT_EQ(selector != nullptr, c.selector) << c.type;
    if (selector) { EXPECT_EQ(selector->get_KOI_auto_resizing_mask(), 36u); }
    EXPECT_EQ(f.window()->KOI_delegate, f.document.get());
  }
}

TEST(DocumentWindowLayout, AMissingTemplateLeavesNoWindow) {
  ZQ_Ref<KOF_String> saved((new KOF_String)->KOF_init());
  if (KOF_String *old = KOT_Bundle_Loader::KOT_frameworks_directory())
    saved->KOF_copy_characters_length(old->characters, old->length);
  ZQ_Ref<KOF_String> nowhere(KOF_new_string("/nonexistent-bundles"));
  KOT_Bundle_Loader::KOT_set_frameworks_directory(nowhere.get());
  {
    // The inner block destroys the fixture before the directory is put back.
    Layout_Fixture f(1);
    const std::string out = stderr_of([&] { f.layout->KOTN_build_window_for_type(1004); });
    EXPECT_NE(out.find("Could not load nib named: HKF_Graphic_Document_type_4"), std::string::npos);
    EXPECT_EQ(f.window(), nullptr);
    // The controller is asked for its page view, so this relies on the layout having made one
    // although the template failed to load.
    EXPECT_EQ(f.ui()->get_KOTN_page_view(), nullptr);
  }
  // The checks above are EXPECTs, which do not leave the test, so a failed one still reaches this
  // restore.
  KOT_Bundle_Loader::KOT_set_frameworks_directory(saved.get());
}

}  // namespace document_window_layout_test
