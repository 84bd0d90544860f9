// The widget host view on headless windows: which layer takes mouse and
// key events, first responder, the mouse-up guard, geometry changes, and
// autoscrolling on the virtual clock with the window's resizable bit
// taken away for the drag.
#include "foundation/core/zq_ref.h"
#include "platform/log/zqp_system_log.h"
#include "platform/ui/print/zqp_print_runner.h"
#include "platform/ui/window/zqp_window.h"
#include "platform/ui/zqp_clock.h"
#include "platform/ui/zqp_native_event.h"
#include "platform/ui/zqp_run_loop.h"
#include "toolkit/kit/koi_image.h"
#include "toolkit/kit/koi_scroll_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_run_loop.h"
#include "toolkit/model/view/kot_view_layers.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/view/kot_widget_host_view.h"
#include "toolkit/tests/support/kot_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace host_view_test {

// Layers that count what reaches them.
class ZQT_Host_Control_Layer : public KOT_Control_Layer {
  ZQ_DECLARE_CLASS(ZQT_Host_Control_Layer)
 public:
  int downs = 0, keys = 0;
  // The comma raises the count first and then answers 1, whatever the count is. The base layer
  // isn't called, so counting is all that a mouse down does here.
  uint8_t KOT_window_mouse_down_using_record(KOT_Event_Record *) override { return ++downs, 1; }
  void KOT_window_key_down_using_record(KOT_Event_Record *record) override {
    ++keys;
    // A key down has no return value, so the record itself carries the answer that the layer took
    // it.
    record->is_handled = 1;
  }
};
ZQ_DEFINE_CLASS(ZQT_Host_Control_Layer, KOT_Control_Layer, {}, {})

class ZQT_Host_Page_Layer : public KOT_Page_Layer {
  ZQ_DECLARE_CLASS(ZQT_Host_Page_Layer)
 public:
  // This layer also counts mouse ups and drags, because the tests that follow a whole drag set the
  // control layer's mode to none and expect the page layer to get the events.
  int downs = 0, ups = 0, drags = 0, keys = 0;
  uint8_t KOT_window_mouse_down_using_record(KOT_Event_Record *) override { return ++downs, 1; }
  uint8_t KOT_window_mouse_up_using_record(KOT_Event_Record *) override { return ++ups, 1; }
  uint8_t KOT_window_mouse_dragged_using_record(KOT_Event_Record *) override { return ++drags, 1; }
  void KOT_window_key_down_using_record(KOT_Event_Record *record) override {
    ++keys;
    record->is_handled = 1;
  }
};
ZQ_DEFINE_CLASS(ZQT_Host_Page_Layer, KOT_Page_Layer, {}, {})

// A host view that counts geometry changes.
class ZQT_Counting_Host_View : public KOT_Widget_Host_View {
  ZQ_DECLARE_CLASS(ZQT_Counting_Host_View)
 public:
  int geometry_changes = 0;
  // The base method isn't called, so a test sees how often the host view announced a change and
  // nothing else comes of it.
  void KOT_view_geometry_did_change() override { ++geometry_changes; }
};
ZQ_DEFINE_CLASS(ZQT_Counting_Host_View, KOT_Widget_Host_View, {}, {})

// A scroll view that keeps every rectangle it is asked to show.
class ZQT_Recording_Scroll_View : public KOI_Scroll_View {
  ZQ_DECLARE_CLASS(ZQT_Recording_Scroll_View)
 public:
  std::vector<KOT_Rectangle> shown;
  void KOI_scroll_so_view_shows_the_rectangle(KOI_View *view, KOT_Rectangle rectangle) override {
    KOT_Rectangle r = rectangle;
    // The rectangle is stored before the call is passed on, so the list keeps the order of the
    // requests.
    shown.push_back(r);
    // The real scrolling has to happen too: the autoscroll test expects later rectangles to lie
    // further right, which depends on the visible part having moved in between.
    KOI_Scroll_View::KOI_scroll_so_view_shows_the_rectangle(view, rectangle);
  }
};
ZQ_DEFINE_CLASS(ZQT_Recording_Scroll_View, KOI_Scroll_View, {}, {})

std::string logged;

// A window (content 400 x 300) whose 200 x 200 scroll view at the origin
// shows a 1000 x 1000 host view with counting layers.
struct Host_Window {
  // The three references are set up in this order and released in reverse, so the host view's
  // reference goes first and the window's last.
  ZQ_Ref<KOT_Platform_Window> window;
  ZQ_Ref<ZQT_Recording_Scroll_View> scroll;
  ZQ_Ref<ZQT_Counting_Host_View> host;
  KOT_View_Master *master = nullptr;  // owned by the host view
  // Plain pointers that the fixture doesn't release. The layers are handed to the master in the
  // constructor, and the tests read the counters through these pointers while the host view is
  // alive.
  ZQT_Host_Control_Layer *control = nullptr;
  ZQT_Host_Page_Layer *page = nullptr;

  explicit Host_Window(uint32_t style = ZQP_STYLE_TITLED | ZQP_STYLE_RESIZABLE)
      : window(static_cast<KOT_Platform_Window *>(
            (new KOT_Platform_Window)
                ->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer({{0, 0}, {400, 300}}, style, 2, 0))),
        scroll(static_cast<ZQT_Recording_Scroll_View *>(
            (new ZQT_Recording_Scroll_View)->KOI_init_with_frame({{0, 0}, {200, 200}}))),
        host(static_cast<ZQT_Counting_Host_View *>(
            (new ZQT_Counting_Host_View)->KOI_init_with_frame({{0, 0}, {1000, 1000}}))) {
    // The event queue is shared by the whole process. A button left pressed by an earlier test
    // would make the host view refuse the mouse ups sent here.
    ZQP_Event_Queue::shared().set_pressed_mouse_buttons(0);
    master = (new KOT_View_Master)->KOF_init();
    master->KOT_make_layers();
    // Both old layers are fetched before the setters run. Afterwards the master would answer with
    // the new layers, and no pointer to the old ones would be left to release.
    KOT_Control_Layer *old_control = master->get_KOT_control_layer();
    KOT_Page_Layer *old_page = master->get_KOT_page_layer();
    control = static_cast<ZQT_Host_Control_Layer *>((new ZQT_Host_Control_Layer)->KOT_init_with_view_master(master));
    page = static_cast<ZQT_Host_Page_Layer *>((new ZQT_Host_Page_Layer)->KOT_init_with_view_master(master));
    master->set_KOT_control_layer(control);
    master->set_KOT_page_layer(page);
    old_control->KOF_release();
    old_page->KOF_release();
    // The host view gets the master once the counting layers are in place, so no event can reach
    // the layers they replaced.
    host->set_KOT_hosted_layer(master);
    window->get_KOI_content_view()->KOI_add_subview(scroll.get());
    // The host view is 1000 points wide and 200 of them are visible, which leaves 800 points to
    // scroll to on each axis. Autoscrolling needs that room.
    scroll->KOI_update_to_document_view(host.get());
  }
  void modes(uint32_t control_mode, uint32_t page_mode) {
    control->set_KOT_event_mode(control_mode);
    page->set_KOT_event_mode(page_mode);
  }
  // A window-system event at a point of the window.
  ZQ_Ref<KOT_Native_Event> event(uint32_t type, double x = 50, double y = 50, char32_t character = 0) {
    ZQP_Native_Event e;
    e.type = type;
    e.x = x, e.y = y;
    e.window = window.get();
    e.click_count = 1;
    // A character of 0 means an event without text, as for the mouse events. For U'a' both strings
    // become "a", as when no modifier changes the key.
    if (character) e.characters = e.characters_ignoring_modifiers = std::u32string(1, character);
    return ZQ_Ref<KOT_Native_Event>((new KOT_Native_Event)->KOT_init_with_platform_event(&e));
  }
};

// The rows fix the priority between the layers. With both modes at all, the control layer takes
// the mouse and the key and the page layer gets neither; the page layer is reached when the
// control layer's mode is none. A control layer in mouse-only mode takes the click but not the
// key, and the host view then declines to be first responder.
TEST(HostView, EventModesChooseTheLayerThatTakesMouseAndKeyEvents) {
  struct Case {
    uint32_t control_mode, page_mode;
    int control_downs, page_downs, control_keys, page_keys;
    bool first_responder;
  };
  const Case cases[] = {
      {KOT_EVENT_MODE_MOUSE_ONLY, KOT_EVENT_MODE_NONE, 1, 0, 0, 0, false},  // cell editors
      {KOT_EVENT_MODE_NONE, KOT_EVENT_MODE_ALL, 0, 1, 0, 1, true},
      {KOT_EVENT_MODE_ALL, KOT_EVENT_MODE_ALL, 1, 0, 1, 0, true},
      {KOT_EVENT_MODE_NONE, KOT_EVENT_MODE_NONE, 0, 0, 0, 0, false},
  };
  for (const Case &c : cases) {
    // A new window for each row starts the counters at zero and keeps a first responder from
    // carrying over to the next row.
    Host_Window w;
    w.modes(c.control_mode, c.page_mode);
    w.host->KOT_mouse_down(w.event(ZQP_EVENT_LEFT_MOUSE_DOWN).get());
    // The key goes straight to the host view, not through the window, so the key counts show the
    // choice of layer even in rows where the host view isn't first responder.
    w.host->KOT_key_down(w.event(ZQP_EVENT_KEY_DOWN, 50, 50, U'a').get());
    const std::string at = "control " + std::to_string(c.control_mode) + ", page " + std::to_string(c.page_mode);
    EXPECT_EQ(w.control->downs, c.control_downs) << at;
    EXPECT_EQ(w.page->downs, c.page_downs) << at;
    EXPECT_EQ(w.control->keys, c.control_keys) << at;
    EXPECT_EQ(w.page->keys, c.page_keys) << at;
    // The window's actual first responder after the click and the host view's own answer are
    // checked separately, since they have to agree.
    EXPECT_EQ(w.window->get_KOI_first_responder() == w.host.get(), c.first_responder) << at;
    EXPECT_EQ(w.host->KOT_accepts_first_responder(), c.first_responder ? 1 : 0) << at;
  }
}

TEST(HostView, AMouseUpWithAButtonStillPressedIsRefusedAndLogged) {
  Host_Window w;
  w.modes(KOT_EVENT_MODE_NONE, KOT_EVENT_MODE_ALL);
  logged.clear();
  // The sink captures nothing and writes to the string at namespace scope. It is taken out again
  // before the checks, so later tests don't add to that string.
  ZQP_set_system_log_sink([](const char *line) { logged += line; });
  ZQP_Event_Queue::shared().set_pressed_mouse_buttons(1);
  EXPECT_EQ(w.host->KOT_handle_mouse_up_event(w.event(ZQP_EVENT_LEFT_MOUSE_UP).get()), 0);
  ZQP_Event_Queue::shared().set_pressed_mouse_buttons(0);
  EXPECT_EQ(w.host->KOT_handle_mouse_up_event(w.event(ZQP_EVENT_LEFT_MOUSE_UP).get()), 1);
  ZQP_set_system_log_sink(nullptr);
  // The sink appends, so this exact match also shows that one line was logged: the accepted mouse
  // up added nothing.
  EXPECT_EQ(logged, "mouse up while a button is depressed");
  // Two mouse ups were sent and one is counted, so the refused one stopped before the page layer.
  EXPECT_EQ(w.page->ups, 1);
}

TEST(HostView, OnlyARealChangeOfSizeOrOriginReachesTheLayers) {
  Host_Window w;
  // Size tracking is switched on so that a resize travels on through the page-swapping layer to
  // the coordinate layer and to a display request, which the end of the test checks.
  w.master->get_KOT_page_swapping_layer()->set_KOT_does_track_view_size(1);
  // Building the window may already have changed the geometry, so the count starts again here, and
  // the display requests are compared with a baseline taken on the next line.
  w.host->geometry_changes = 0;
  const uint32_t before = w.page->get_KOT_display_request_count();
  // The host view already has this size and this origin, so neither call may count as a change.
  w.host->KOI_update_to_frame_size(1000, 1000);
  w.host->KOI_move_to_frame_origin({0, 0});
  EXPECT_EQ(w.host->geometry_changes, 0);
  EXPECT_EQ(w.page->get_KOT_display_request_count(), before);
  w.host->KOI_update_to_frame_size(800, 600);
  EXPECT_EQ(w.host->geometry_changes, 1);
  EXPECT_EQ(w.page->get_KOT_display_request_count(), before + 1);
  const KOT_Rectangle view = w.master->get_KOT_coordinate_layer()->get_KOT_view_rectangle();
  EXPECT_EQ(view.maximum.x - view.minimum.x, 800) << "the page-swapping layer passed the new size on";
}

// Restoring real time in the destructor covers a test that leaves early through a failed ASSERT as
// well.
struct Virtual_Clock {
  Virtual_Clock() { ZQP_clock_use_virtual_time(20000.0); }
  ~Virtual_Clock() { ZQP_clock_use_real_time(); }
  // Time moves first and the run loop runs after it, so timers that fell due within the step can
  // fire before this returns.
  void advance(double seconds) {
    ZQP_clock_advance(seconds);
    ZQP_Run_Loop::current().run_mode_before(ZQP_MODE_DEFAULT, 0);
  }
};

TEST(HostView, ADragNearTheRightEdgeScrollsA25PointRectangleEveryQuarterSecond) {
  // The clock comes before the window, so virtual time is in force when the timer is made and ends
  // after the window is gone.
  Virtual_Clock clock;
  Host_Window w;
  w.modes(KOT_EVENT_MODE_NONE, KOT_EVENT_MODE_ALL);
  w.master->get_KOT_page_swapping_layer()->set_KOT_does_scroll(1);
  // In the middle there is nothing to scroll to.
  w.host->KOT_mouse_down(w.event(ZQP_EVENT_LEFT_MOUSE_DOWN, 100, 100).get());
  ASSERT_NE(w.host->get_KOT_drag_record(), nullptr);
  // The mouse is at (100,100), which is 100 points from each edge of the 200 x 200 visible part,
  // so there is no direction to scroll in.
  EXPECT_EQ(w.host->KOT_autoscroll(1), 0);
  EXPECT_TRUE(w.scroll->shown.empty());
  // 10 points inside the right edge of the 200-point visible part.
  w.host->KOT_mouse_dragged(w.event(ZQP_EVENT_LEFT_MOUSE_DRAGGED, 190, 100).get());
  ASSERT_NE(w.host->get_KOT_autoscroll_timer(), nullptr);
  // The drag scrolls once by itself, before the timer has ticked.
  ASSERT_EQ(w.scroll->shown.size(), 1u);
  clock.advance(0.2);
  EXPECT_EQ(w.scroll->shown.size(), 1u) << "no tick before 0.25 s";
  clock.advance(0.05);
  clock.advance(0.25);
  // The steps add up to 0.2, 0.25 and 0.5 seconds. That gives ticks at 0.25 and 0.5, and with the
  // scroll from the drag itself three rectangles.
  ASSERT_EQ(w.scroll->shown.size(), 3u);
  for (size_t i = 0; i < w.scroll->shown.size(); ++i) {
    const KOT_Rectangle r = w.scroll->shown[i];
    EXPECT_DOUBLE_EQ(r.maximum.x - r.minimum.x, 25) << i;
    if (i > 0) {
      EXPECT_GT(r.minimum.x, w.scroll->shown[i - 1].minimum.x) << "each tick scrolls further right";
    }
  }
  EXPECT_EQ(w.page->drags, 3) << "the drag and each tick reach the page layer";
  w.host->KOT_mouse_up(w.event(ZQP_EVENT_LEFT_MOUSE_UP, 190, 100).get());
  EXPECT_EQ(w.host->get_KOT_autoscroll_timer(), nullptr);
  EXPECT_EQ(w.host->get_KOT_drag_record(), nullptr);
  // One second would be room for four more ticks, so an unchanged count shows that the timer is
  // gone.
  clock.advance(1.0);
  EXPECT_EQ(w.scroll->shown.size(), 3u) << "the timer ended with the drag";
}

TEST(HostView, AResizableWindowLosesTheBitDuringADragAndAFullScreenOneIsLeftAlone) {
  struct Case {
    uint32_t style;
    bool resizable_during_drag;
  };
  const Case cases[] = {{ZQP_STYLE_TITLED | ZQP_STYLE_RESIZABLE, false},
                        {ZQP_STYLE_TITLED | ZQP_STYLE_RESIZABLE | ZQP_STYLE_FULL_SCREEN, true}};
  for (const Case &c : cases) {
    Host_Window w(c.style);
    w.modes(KOT_EVENT_MODE_NONE, KOT_EVENT_MODE_ALL);
    // The style is read from the platform window itself, because that is where the bit is taken
    // away and put back.
    ZQP_Window *platform = w.window->get_KOT_platform_window();
    w.host->KOT_mouse_down(w.event(ZQP_EVENT_LEFT_MOUSE_DOWN).get());
    w.host->KOT_mouse_dragged(w.event(ZQP_EVENT_LEFT_MOUSE_DRAGGED, 60, 60).get());
    EXPECT_EQ((platform->style_mask & ZQP_STYLE_RESIZABLE) != 0, c.resizable_during_drag) << c.style;
    w.host->KOT_mouse_up(w.event(ZQP_EVENT_LEFT_MOUSE_UP, 60, 60).get());
    // After the mouse up the bit is set in both rows: put back in the first, untouched in the
    // second. The saved style then returns to its empty value, so nothing remains to restore.
    EXPECT_NE(platform->style_mask & ZQP_STYLE_RESIZABLE, 0u) << c.style;
    EXPECT_EQ(w.host->get_KOT_saved_window_style(), KOT_SAVED_STYLE_NONE);
  }
}

TEST(HostView, DragSessionsGoToTheInstalledStarterWithTheItemAndItsEvent) {
  ZQ_Ref<KOT_Widget_Host_View> host(
      static_cast<KOT_Widget_Host_View *>((new KOT_Widget_Host_View)->KOI_init_with_frame({{0, 0}, {200, 100}})));
  ZQ_Ref<KOF_String> path(KOF_new_string("/tmp/page.zqibook"));
  // The starter is shared by the whole process, so one left by an earlier test is removed before
  // the case without a starter is tried.
  KOT_set_drag_session_starter(nullptr);
  EXPECT_EQ(host->KOI_drag_path_from_rectangle_slide_back_user_record(path.get(), {{0, 0}, {10, 10}}, 1, nullptr), 0)
      << "no session without a starter";

  std::vector<KOT_Drag_Session_Request> started;
  KOT_set_drag_session_starter([&](const KOT_Drag_Session_Request &request) -> uint8_t {
    started.push_back(request);
    return 1;
  });
  ZQ_Ref<KOI_Image> image((new KOI_Image)->KOI_init_with_size(30, 20));
  ZQP_Native_Event native{};
  native.type = ZQP_EVENT_LEFT_MOUSE_DRAGGED;
  ZQ_Ref<KOT_Native_Event> event((new KOT_Native_Event)->KOT_init_with_platform_event(&native));
  ZQ_Ref<KOT_Event_Record> record((new KOT_Event_Record)->KOT_init_with_native_event_view(event.get(), host.get()));
  // The frame starts at the given point and takes the image's size: 5 + 30 = 35 across and 6 + 20
  // = 26 up. The 0 at the end asks for no slide back, yet the request is expected to say 1.
  host->KOI_drag_image_at_point_initial_offset_user_record_copy_service_source_slide_back(
      image.get(), {5, 6}, {99, 99}, record.get(), nullptr, host.get(), 0);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].kind, KOT_Drag_Session_Request::ITEMS);
  EXPECT_EQ(started[0].image, image.get());
  EXPECT_EQ(started[0].frame.minimum.x, 5);
  EXPECT_EQ(started[0].frame.maximum.x, 35) << "the frame has the image's size; the offset is not used";
  EXPECT_EQ(started[0].frame.maximum.y, 26);
  // The event comes out of the record that was passed as user record, not from an argument of its
  // own.
  EXPECT_EQ(started[0].event, event.get());
  EXPECT_EQ(started[0].source, host.get());
  EXPECT_EQ(started[0].formation, 1u);
  EXPECT_EQ(started[0].slides_back, 1) << "it always animates back";

  // A path drag takes its frame from the rectangle as given, so the upper edge stays 13, and the
  // starter's 1 becomes the return value.
  EXPECT_EQ(host->KOI_drag_path_from_rectangle_slide_back_user_record(path.get(), {{2, 3}, {12, 13}}, 0, record.get()),
            1);
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[1].kind, KOT_Drag_Session_Request::FILE);
  EXPECT_EQ(started[1].path, "/tmp/page.zqibook");
  EXPECT_EQ(started[1].frame.maximum.y, 13);
  ZQ_Ref<KOF_String> empty(KOF_new_string(""));
  EXPECT_EQ(host->KOI_drag_path_from_rectangle_slide_back_user_record(empty.get(), {{0, 0}, {1, 1}}, 0, nullptr), 0);
  EXPECT_EQ(started.size(), 2u) << "an empty path starts nothing";
  // The starter holds a reference to the local list, so it must be removed before the list goes
  // out of scope.
  KOT_set_drag_session_starter(nullptr);
}

TEST(HostView, PrintingWritesOneSheetOfTheViewsSizeUnlessTheDialogIsCancelled) {
  ZQ_Temporary_Folder folder("host_view_print");
  ZQ_Ref<KOT_Widget_Host_View> host(
      static_cast<KOT_Widget_Host_View *>((new KOT_Widget_Host_View)->KOI_init_with_frame({{0, 0}, {200, 100}})));
  ZQ_Ref<KOF_String> path(KOF_new_string(folder.file("page.pdf").c_str()));
  ZQP_print_clear_answers();
  // The single queued answer cancels the first print. The second finds the queue used up and goes
  // through, so both outcomes come from the same view and path.
  ZQP_print_queue_answer(0);
  EXPECT_EQ(host->KOT_print_into_file(path.get()), ZQP_PRINT_CANCELLED);
  EXPECT_FALSE(std::ifstream(folder.file("page.pdf")).good());
  EXPECT_EQ(host->KOT_print_into_file(path.get()), ZQP_PRINT_DONE);
  std::stringstream pdf;
  pdf << std::ifstream(folder.file("page.pdf"), std::ios::binary).rdbuf();
  // Searching backwards from position 0 can match at the start alone, so this tests that the file
  // begins with the PDF mark.
  EXPECT_EQ(pdf.str().rfind("%PDF", 0), 0u);
  EXPECT_NE(pdf.str().find("MediaBox [ 0 0 200 100 ]"), std::string::npos);
  ZQP_print_clear_answers();
}

}  // namespace host_view_test
