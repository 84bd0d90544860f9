// Images in the interface: the image drawing view, the image drag helper
// on a headless window with its slide back on the virtual clock, the
// embedded selector host view, and the page-setup panel's answers.
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "platform/ui/panels/zqp_file_panel.h"
#include "platform/ui/zqp_clock.h"
#include "platform/ui/zqp_run_loop.h"
#include "toolkit/coding/kot_copy_service.h"
#include "toolkit/documents/kot_image_drag_helper.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_cell.h"
#include "toolkit/kit/koi_facades.h"
#include "toolkit/kit/koi_image.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_image_drawing_view.h"
#include "toolkit/kit/kot_run_loop.h"
#include "toolkit/model/view/kot_selector_presenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace image_drag_test {

// ---------------------------------------------------------------------------
// Image drawing view.

class ZQT_Drawing_Device : public KOT_Drawing_Device_Interface {
  ZQ_DECLARE_CLASS(ZQT_Drawing_Device)
 public:
  // The calls are kept as text in the order they arrive, so one comparison checks both what was
  // drawn and that it lies between begin and end.
  std::vector<std::string> calls;
  ZQ_Root *background = nullptr;
  void KOT_begin_embedded_view_kind_color_frame_bounds(ZQ_Root *, uint32_t, ZQ_Root *color, KOT_Rectangle,
                                                      KOT_Rectangle) override {
    background = color;
    calls.push_back("begin");
  }
  void KOT_end_embedded_view_kind(ZQ_Root *, uint32_t) override { calls.push_back("end"); }
  void KOT_draw_image_composite_type_in_rectangle(KOI_Image *, int32_t composite, KOT_Rectangle) override {
    calls.push_back("image " + std::to_string(composite));
  }
};
ZQ_DEFINE_CLASS(ZQT_Drawing_Device, KOT_Drawing_Device_Interface, {}, {})

// A drawing representation: counts the draws it is asked for.
class ZQT_Drawing_Representation : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Drawing_Representation)
 public:
  std::vector<ZQ_Root *> drawn_in;
  void HK_draw_pdf_data(ZQ_Root *view) { drawn_in.push_back(view); }
};
// The method is entered under its name, so that code holding the object as a plain ZQ_Root can
// still call it. The string has to match the name the caller uses.
const ZQ_Method_Entry k_representation_methods[] = {
    ZQ_METHOD("HK_draw_pdf_data:", &ZQT_Drawing_Representation::HK_draw_pdf_data)};
ZQ_DEFINE_CLASS(ZQT_Drawing_Representation, ZQ_Root, k_representation_methods, {})

class ZQT_Sized_Cell : public KOI_Cell {
  ZQ_DECLARE_CLASS(ZQT_Sized_Cell)
 public:
  int draws = 0;
  // The width of 30 differs from the image's 40, so the size check after the cell is shown can't
  // pass on a frame left over from the image.
  KOT_Point KOI_cell_size() override { return {30, 12}; }
  void KOI_draw_with_frame_in_view(KOT_Rectangle, KOI_View *) override { ++draws; }
};
ZQ_DEFINE_CLASS(ZQT_Sized_Cell, KOI_Cell, {}, {})

TEST(ImageDrawingView, ClassifiesSizesAndDrawsWhatItShows) {
  ZQ_Ref<KOT_Image_Drawing_View> view((new KOT_Image_Drawing_View)->KOF_init());
  EXPECT_EQ(view->get_KOT_shown_kind(), KOT_SHOWN_NONE);
  EXPECT_EQ(view->get_KOT_does_draw_background(), 0);
  ASSERT_NE(view->get_KOT_background_color(), nullptr);
  const KOT_Rectangle unit = view->get_KOI_frame();
  EXPECT_EQ(unit.maximum.x - unit.minimum.x, 1);

  // Nothing shown: only the view's frame, and a background only when asked.
  ZQ_Ref<ZQT_Drawing_Device> device(static_cast<ZQT_Drawing_Device *>((new ZQT_Drawing_Device)->KOF_init()));
  view->KOI_draw_using_context(device.get());
  EXPECT_EQ(device->calls, (std::vector<std::string>{"begin", "end"}));
  // The view has a background colour from the start, as checked above, but hands the device null
  // until drawing the background is switched on.
  EXPECT_EQ(device->background, nullptr);
  view->set_KOT_does_draw_background(1);
  view->KOI_draw_using_context(device.get());
  EXPECT_EQ(device->background, view->get_KOT_background_color());

  ZQ_Ref<KOI_Image> image((new KOI_Image)->KOI_init_with_size(40, 25));
  view->KOT_show_object(image.get());
  EXPECT_EQ(view->get_KOT_shown_kind(), KOT_SHOWN_IMAGE);
  view->KOT_size_to_fit();
  const KOT_Rectangle fitted = view->get_KOI_frame();
  EXPECT_EQ(fitted.maximum.x - fitted.minimum.x, 40);
  EXPECT_EQ(fitted.maximum.y - fitted.minimum.y, 25);
  // The earlier draws are cleared away so that the list can be compared as a whole.
  device->calls.clear();
  view->KOI_draw_using_context(device.get());
  EXPECT_EQ(device->calls, (std::vector<std::string>{"begin", "image 2", "end"})) << "source over";

  ZQ_Ref<ZQT_Sized_Cell> cell(static_cast<ZQT_Sized_Cell *>((new ZQT_Sized_Cell)->KOF_init()));
  view->KOT_show_object(cell.get());
  EXPECT_EQ(view->get_KOT_shown_kind(), KOT_SHOWN_CELL);
  view->KOT_size_to_fit();
  EXPECT_EQ(view->get_KOI_frame().maximum.x - view->get_KOI_frame().minimum.x, 30);
  view->KOI_draw_using_context(device.get());
  // A cell draws itself through its own method, so the count is kept in the cell and not in the
  // device.
  EXPECT_EQ(cell->draws, 1);

  ZQ_Ref<ZQT_Drawing_Representation> representation(
      static_cast<ZQT_Drawing_Representation *>((new ZQT_Drawing_Representation)->KOF_init()));
  view->KOT_show_object(representation.get());
  EXPECT_EQ(view->get_KOT_shown_kind(), KOT_SHOWN_OTHER);
  view->KOT_size_to_fit();
  // The 30 is the width left by the cell: sizing to fit does nothing for this kind of object.
  EXPECT_EQ(view->get_KOI_frame().maximum.x - view->get_KOI_frame().minimum.x, 30) << "other kinds keep their size";
  view->KOI_draw_using_context(device.get());
  // The representation is handed the view itself to draw in, once for the one draw.
  EXPECT_EQ(representation->drawn_in, (std::vector<ZQ_Root *>{view.get()}));

  // The view owns its background colour: a new one replaces the old.
  ZQ_Ref<KOT_Color_Value> red((new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(1, 0, 0, 1));
  view->set_KOT_background_color(red.get());
  EXPECT_EQ(view->get_KOT_background_color(), red.get());
  // One reference is held by this test and one by the view.
  EXPECT_EQ(red->get_KOF_retain_count(), 2u);
}

// ---------------------------------------------------------------------------
// Image drag helper.

// The user facility's part the helper asks for: its event loop.
class ZQT_Drag_Owner : public ZQ_Root {
  // Stands in for the user facility with the two answers below. They are entered in a method table
  // because the helper gets its owner as a general object.
  ZQ_DECLARE_CLASS(ZQT_Drag_Owner)
 public:
  KOT_Run_Loop_Driver *loop = nullptr;
  ZQ_Root *get_KOT_event_loop() { return loop; }
  ZQ_Root *get_KOT_cursor_set() { return nullptr; }
};
const ZQ_Method_Entry k_drag_owner_methods[] = {
    ZQ_METHOD("get_KOT_event_loop", &ZQT_Drag_Owner::get_KOT_event_loop),
    ZQ_METHOD("get_KOT_cursor_set", &ZQT_Drag_Owner::get_KOT_cursor_set)};
ZQ_DEFINE_CLASS(ZQT_Drag_Owner, ZQ_Root, k_drag_owner_methods, {})

// A drop target that takes drags or not, and keeps what it was handed.
class ZQT_Drop_View : public KOI_View {
  ZQ_DECLARE_CLASS(ZQT_Drop_View)
 public:
  // Starts at 0, so the view refuses drops until a test sets it.
  uint8_t accepts = 0;
  int taken = 0;
  ZQ_Root *item = nullptr;
  // The point is compared with the frame, so it is in the superview's coordinates, and the edges
  // count as inside. The answer is this view or null, without a look at subviews.
  KOI_View *KOI_quorvel_view_at_point(KOT_Point point) override {
    const KOT_Rectangle f = get_KOI_frame();
    return point.x >= f.minimum.x && point.x <= f.maximum.x && point.y >= f.minimum.y && point.y <= f.maximum.y
               ? this
               : nullptr;
  }
  uint8_t KOT_accepts_drag_from(ZQ_Root *) { return accepts; }
  void KOT_take_drag_from(ZQ_Root *helper) {
    ++taken;
    // The item is read during the call because the helper lets go of it once the drop is over. The
    // cast relies on the sender being the drag helper.
    item = static_cast<KOT_Image_Drag_Helper *>(helper)->get_KOT_dragged_item();
  }
};
const ZQ_Method_Entry k_drop_view_methods[] = {
    ZQ_METHOD("KOT_accepts_drag_from:", &ZQT_Drop_View::KOT_accepts_drag_from),
    ZQ_METHOD("KOT_take_drag_from:", &ZQT_Drop_View::KOT_take_drag_from)};
ZQ_DEFINE_CLASS(ZQT_Drop_View, KOI_View, k_drop_view_methods, {})

struct Drag_Clock {
  Drag_Clock() { ZQP_clock_use_virtual_time(30000.0); }
  ~Drag_Clock() { ZQP_clock_use_real_time(); }
  // One call is one step of the slide back: a tenth of a second passes, and then the run loop runs
  // so that the step is carried out.
  void tick() {
    ZQP_clock_advance(0.1);
    ZQP_Run_Loop::current().run_mode_before(ZQP_MODE_DEFAULT, 0);
  }
};

// A 400 x 300 window with a source view at the lower left and a drop view
// at the right.
struct Drag_Window {
  ZQ_Ref<KOT_Platform_Window> window{static_cast<KOT_Platform_Window *>(
      (new KOT_Platform_Window)
          ->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer({{0, 0}, {400, 300}}, 1, 2, 0))};
  ZQ_Ref<KOI_View> source{(new KOI_View)->KOI_init_with_frame({{0, 0}, {100, 100}})};
  // Rectangles are given by their two corners, so this view is 200 wide and 300 high. Between it
  // and the source view lies a strip from x = 100 to 200 where nothing takes a drop.
  ZQ_Ref<ZQT_Drop_View> target{
      static_cast<ZQT_Drop_View *>((new ZQT_Drop_View)->KOI_init_with_frame({{200, 0}, {400, 300}}))};
  ZQ_Ref<KOT_Run_Loop_Driver> loop{(new KOT_Run_Loop_Driver)->KOF_init()};
  ZQ_Ref<ZQT_Drag_Owner> owner{static_cast<ZQT_Drag_Owner *>((new ZQT_Drag_Owner)->KOF_init())};
  ZQ_Ref<KOT_Image_Drag_Helper> helper;
  ZQ_Ref<KOI_Image> image{(new KOI_Image)->KOI_init_with_size(20, 20)};
  ZQ_Ref<ZQ_Root> item{(new ZQ_Root)->KOF_init()};

  Drag_Window() {
    window->get_KOI_content_view()->KOI_add_subview(source.get());
    window->get_KOI_content_view()->KOI_add_subview(target.get());
    // The owner gets its loop before the helper is made, so the helper can't find an owner without
    // one.
    owner->loop = loop.get();
    helper = ZQ_Ref<KOT_Image_Drag_Helper>((new KOT_Image_Drag_Helper)->KOT_init_with_owner_holder(owner.get(), nullptr));
  }
  // Makes a mouse record by hand, without a native event. The location is in window coordinates,
  // and the rest keeps its initial values.
  ZQ_Ref<KOT_Event_Record> record(double x, double y) {
    ZQ_Ref<KOT_Event_Record> r((new KOT_Event_Record)->KOF_init());
    r->location = {x, y};
    r->window = window.get();
    return r;
  }
  // Starts a drag of the image shown at (10,10)-(30,30) of the source view.
  void begin() {
    // The mouse goes down at (20,20) in a rectangle that starts at (10,10), which gives the grab
    // offset of (10,10) that later positions are reduced by.
    auto r = record(20, 20);
    helper->KOT_begin_image_drag_from_view_event_rectangle_item(image.get(), source.get(), r.get(),
                                                               {{10, 10}, {30, 30}}, item.get());
  }
  // Call this only while the helper has an image view, since the frame is read from it. The tests
  // follow the centre because it shows the offset from the mouse directly.
  KOT_Point image_center() {
    const KOT_Rectangle f = helper->get_KOT_drag_image_view()->get_KOI_frame();
    return {(f.minimum.x + f.maximum.x) / 2, (f.minimum.y + f.maximum.y) / 2};
  }
};

TEST(ImageDragHelper, ARefusedDropSlidesBackInEightTicksAndLeavesNoImage) {
  Drag_Clock clock;
  Drag_Window w;
  w.begin();
  ASSERT_NE(w.helper->get_KOT_drag_image_view(), nullptr);
  EXPECT_EQ(w.helper->get_KOT_is_active(), 1);
  EXPECT_EQ(w.image_center().x, 20);
  // The image hangs in the window's content view and not in the source view, so it can be moved
  // across the whole window.
  EXPECT_EQ(w.helper->get_KOT_drag_image_view()->get_KOI_superview(), w.window->get_KOI_content_view());
  // Grab offset (10,10): the image follows the mouse 10 points behind.
  auto moved = w.record(110, 60);
  EXPECT_EQ(w.helper->KOT_window_mouse_dragged_using_record(moved.get()), 1);
  // The mouse is at (110,60), and less the grab offset that gives a centre of (100,50).
  EXPECT_EQ(w.image_center().x, 100);
  EXPECT_EQ(w.image_center().y, 50);
  auto up = w.record(110, 60);
  EXPECT_EQ(w.helper->KOT_window_mouse_up_using_record(up.get()), 0) << "nothing there takes it";
  EXPECT_EQ(w.helper->get_KOT_dragged_item(), nullptr);
  // The count is back to the fixture's own reference, so the helper released the item at the mouse
  // up, before the slide back has run.
  EXPECT_EQ(w.item->get_KOF_retain_count(), 1u);
  std::vector<double> xs;
  for (int tick = 0; tick < 7; ++tick) {
    clock.tick();
    // The image has to exist before its centre is read, so this stops the test instead of going on
    // with a null view.
    ASSERT_NE(w.helper->get_KOT_drag_image_view(), nullptr) << tick;
    xs.push_back(w.image_center().x);
  }
  // The way back from x = 100 to x = 20 is 80 points, or 10 for each of eight ticks. The first
  // seven end at 90 down to 30.
  EXPECT_EQ(xs, (std::vector<double>{90, 80, 70, 60, 50, 40, 30})) << "7/8 to 1/8 of the way back";
  // The eighth tick would reach the start at 20. The image is removed there, and the step count
  // returns to zero.
  clock.tick();
  EXPECT_EQ(w.helper->get_KOT_drag_image_view(), nullptr);
  EXPECT_EQ(w.helper->get_KOT_step(), 0u);
  EXPECT_EQ(w.target->taken, 0);
  EXPECT_EQ(w.helper->get_KOT_is_active(), 0);
}

TEST(ImageDragHelper, WithoutASourceRectangleTheImageIsHeldByItsCentreUnderTheMouse) {
  Drag_Clock clock;
  Drag_Window w;
  // The form without a rectangle is also looked up by name, since callers may reach it that way.
  ASSERT_TRUE(w.helper->KOF_responds_to_selector(ZQ_SEL("KOT_begin_image_drag:from_view:event:item:")));
  auto down = w.record(50, 40);
  w.helper->KOT_begin_image_drag_from_view_event_item(w.image.get(), w.source.get(), down.get(), w.item.get());
  ASSERT_NE(w.helper->get_KOT_drag_image_view(), nullptr);
  EXPECT_EQ(w.image_center().x, 50);
  EXPECT_EQ(w.image_center().y, 40);
  EXPECT_EQ(w.helper->get_KOT_dragged_item(), w.item.get());
  auto moved = w.record(110, 60);
  w.helper->KOT_window_mouse_dragged_using_record(moved.get());
  EXPECT_EQ(w.image_center().x, 110) << "no grab offset";
  EXPECT_EQ(w.image_center().y, 60);
  // With the slide back switched off, the mouse up removes the image at once and no tick is needed
  // to finish the test.
  w.helper->set_KOT_does_slide_back(0);
  EXPECT_EQ(w.helper->KOT_window_mouse_up_using_record(moved.get()), 0);
  EXPECT_EQ(w.helper->get_KOT_drag_image_view(), nullptr);
}

TEST(ImageDragHelper, WithoutSlideBackTheImageGoesAtOnceAndAnAcceptedDropHandsTheItemOver) {
  Drag_Clock clock;
  Drag_Window w;
  w.helper->set_KOT_does_slide_back(0);
  w.begin();
  // The point lies in the strip between the two views, so the drop is refused. With no slide back
  // the image is gone without a tick of the clock.
  auto up = w.record(110, 60);
  EXPECT_EQ(w.helper->KOT_window_mouse_up_using_record(up.get()), 0);
  EXPECT_EQ(w.helper->get_KOT_drag_image_view(), nullptr);

  w.target->accepts = 1;
  // The same helper starts a second drag, which shows that the refused one left nothing behind
  // that blocks it.
  w.begin();
  auto drop = w.record(310, 160);
  EXPECT_EQ(w.helper->KOT_window_mouse_up_using_record(drop.get()), 1);
  EXPECT_EQ(w.target->taken, 1);
  EXPECT_EQ(w.target->item, w.item.get()) << "the item is readable while the target takes it";
  EXPECT_EQ(w.helper->get_KOT_dragged_item(), nullptr);
  EXPECT_EQ(w.helper->get_KOT_drag_image_view(), nullptr);
  // The helper writes the view that took the drop into the record it was given.
  EXPECT_EQ(drop->view, w.target.get());
  // (310,160) in the window is (110,160) in the target; less the grab
  // offset and half the image size.
  EXPECT_EQ(w.helper->get_KOT_drop_origin().x, 90);
  EXPECT_EQ(w.helper->get_KOT_drop_origin().y, 140);
}

TEST(ImageDragHelper, MouseCallsWithoutARecordAnswerNoAndMoveNothing) {
  Drag_Window w;
  w.begin();
  // A drag is under way and the image is shown, so an unchanged centre means that the null record
  // was turned away and not that there was nothing to move.
  const KOT_Point before = w.image_center();
  EXPECT_EQ(w.helper->KOT_window_mouse_down_using_record(nullptr), 0);
  EXPECT_EQ(w.helper->KOT_window_mouse_dragged_using_record(nullptr), 0);
  EXPECT_EQ(w.image_center().x, before.x);
  EXPECT_EQ(w.image_center().y, before.y);
  EXPECT_EQ(w.helper->get_KOT_current_event_record(), nullptr);
}

TEST(ImageDragHelper, TheFacilityMakesOneHelperWithTheSharedCopyServiceAHolderGetsItsOwn) {
  ZQ_Ref<KOT_User_Facility> facility((new KOT_User_Facility)->KOT_init_with_kind(1));
  auto *helper = dynamic_cast<KOT_Image_Drag_Helper *>(facility->get_KOT_image_helper());
  ASSERT_NE(helper, nullptr);
  // A second request gives the same helper, so the facility makes it once and keeps it.
  EXPECT_EQ(facility->get_KOT_image_helper(), helper);
  EXPECT_EQ(helper->owner, facility.get());
  EXPECT_EQ(helper->get_KOT_copy_service(), KOT_Copy_Service::get_KOT_general_copy_service());
  ZQ_Ref<ZQ_Root> holder((new ZQ_Root)->KOF_init());
  ZQ_Ref<KOT_Image_Drag_Helper> own((new KOT_Image_Drag_Helper)->KOT_init_with_owner_holder(facility.get(), holder.get()));
  ASSERT_NE(own->get_KOT_copy_service(), nullptr);
  // A helper made with a holder gets a copy service apart from the shared one, so what it copies
  // doesn't go through the general service.
  EXPECT_NE(own->get_KOT_copy_service(), KOT_Copy_Service::get_KOT_general_copy_service());
  // Sliding back is on from the start. The test of the refused drop depends on this, as it doesn't
  // switch it on.
  EXPECT_EQ(own->get_KOT_does_slide_back(), 1);
}

// ---------------------------------------------------------------------------
// Embedded selector host view.

class ZQT_Hit_Owner : public KOT_Selector_Presenter_Interface {
  ZQ_DECLARE_CLASS(ZQT_Hit_Owner)
 public:
  std::vector<KOT_Point> asked;
  std::vector<uint32_t> types;
  ZQ_Root *answer = nullptr;
  // Keeps the place and type of the record it is asked about and gives back whatever view the test
  // has put in answer.
  ZQ_Root *KOT_hit_view_for_event(KOT_Event_Record *record) override {
    asked.push_back(record->location);
    types.push_back(record->type);
    return answer;
  }
};
ZQ_DEFINE_CLASS(ZQT_Hit_Owner, KOT_Selector_Presenter_Interface, {}, {})

TEST(SelectorInspectorView, PassesClicksWhileInactiveAndHandsItsBackgroundToTheOwner) {
  ZQ_Ref<ZQT_Hit_Owner> owner(static_cast<ZQT_Hit_Owner *>((new ZQT_Hit_Owner)->KOF_init()));
  ZQ_Ref<KOI_View> page((new KOI_View)->KOI_init_with_frame({{0, 0}, {500, 500}}));
  ZQ_Ref<KOT_Selector_Inspector_View> view(
      (new KOT_Selector_Inspector_View)->KOT_init_with_owner_size(owner.get(), 200, 100));
  // The view is moved away from the origin so that its own coordinates and those of the page
  // differ, by 50 across and 60 up.
  view->KOI_move_to_frame_origin({50, 60});
  page->KOI_add_subview(view.get());
  ZQ_Ref<KOI_View> control((new KOI_View)->KOI_init_with_frame({{10, 10}, {40, 30}}));
  view->KOI_add_subview(control.get());
  ZQ_Ref<KOF_String> name((new KOF_String)->KOF_init());
  // The length is passed separately: "selector_inspector" has 18 characters.
  name->KOF_append_characters_length("selector_inspector", 18);
  EXPECT_EQ(view->KOI_view_with_registration_name(name.get()), view.get());

  struct Mode {
    uint32_t mode;
    uint8_t active_after;
  };
  // The modes are set one after another on the same view, so a row starts from the state the row
  // before left. Mode 2 switches an active view off and mode 3 switches it on again, while the
  // rows for 0 and 4 expect the state they find. The last row leaves the view inactive for the
  // checks that follow.
  const Mode modes[] = {{1, 1}, {0, 1}, {2, 0}, {4, 0}, {3, 1}, {2, 0}};
  for (const Mode &m : modes) {
    view->KOT_set_presentation_mode(m.mode);
    EXPECT_EQ(view->get_KOT_accepts_events(), m.active_after) << m.mode;
  }
  // This point lies on the control inside, so an inactive view hides its subviews from clicks as
  // well.
  EXPECT_EQ(view->KOI_hit_test({20, 20}), nullptr) << "inactive: invisible to clicks";
  EXPECT_EQ(view->KOI_quorvel_view_at_point({100, 100}), nullptr);
  EXPECT_TRUE(owner->asked.empty());

  view->set_KOT_accepts_events(1);
  // Hit points are in the view's own coordinates.
  EXPECT_EQ(view->KOI_hit_test({20, 20}), control.get()) << "a control inside takes its click";
  EXPECT_TRUE(owner->asked.empty());
  owner->answer = page.get();
  // The point is outside the control, which ends at (40,30), so the view asks its owner and passes
  // on the owner's answer.
  EXPECT_EQ(view->KOI_hit_test({100, 50}), page.get());
  ASSERT_EQ(owner->asked.size(), 1u);
  EXPECT_EQ(owner->types[0], 1u) << "a left mouse-down record";
  // The view's origin is added to the point: 100 + 50 = 150 across and 50 + 60 = 110 up.
  EXPECT_EQ(owner->asked[0].x, 150) << "in window coordinates";
  EXPECT_EQ(owner->asked[0].y, 110);
  // The view declines the keyboard even while it accepts events.
  EXPECT_EQ(view->KOI_become_first_responder(), 0);
}

// ---------------------------------------------------------------------------
// Panel facades.

// Records the order in which page setup talks to it and its target.
class ZQT_Page_Setup_Log : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Page_Setup_Log)
 public:
  // Points to the test's own list, which must be set before the first call, as the methods write
  // through it unchecked.
  std::vector<std::string> *log = nullptr;
  void KOT_make_system_print_info() { log->push_back("make"); }
  void KOT_take_system_print_info() { log->push_back("take"); }
  void KOT_page_layout_did_end(uint8_t accepted) { log->push_back(accepted ? "ended YES" : "ended NO"); }
};
const ZQ_Method_Entry k_page_setup_methods[] = {
    ZQ_METHOD("KOT_make_system_print_info", &ZQT_Page_Setup_Log::KOT_make_system_print_info),
    ZQ_METHOD("KOT_take_system_print_info", &ZQT_Page_Setup_Log::KOT_take_system_print_info),
    ZQ_METHOD("KOT_page_layout_did_end:", &ZQT_Page_Setup_Log::KOT_page_layout_did_end)};
ZQ_DEFINE_CLASS(ZQT_Page_Setup_Log, ZQ_Root, k_page_setup_methods, {})

TEST(PanelFacades, PageSetupTakesTheSettingsOnlyWhenAcceptedAndAlwaysTellsTheTarget) {
  // The list is declared before the object that writes to it, so it is still there when that
  // object is released.
  std::vector<std::string> log;
  ZQ_Ref<ZQT_Page_Setup_Log> info(static_cast<ZQT_Page_Setup_Log *>((new ZQT_Page_Setup_Log)->KOF_init()));
  info->log = &log;
  KOI_Page_Layout *layout = KOI_Page_Layout::KOI_shared_page_layout();
  EXPECT_EQ(layout, KOI_Page_Layout::KOI_shared_page_layout());
  // The answers are queued for the whole process, so those left by an earlier test are dropped
  // first.
  ZQP_file_panel_clear_answers();
  ZQP_file_panel_queue_cancel();
  // The same object serves as print information and as target, so its one list shows the order of
  // the calls to both.
  EXPECT_EQ(layout->KOI_acquire_attributes_for_print_information_target(info.get(), info.get()), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"make", "ended NO"}));
  log.clear();
  // An empty list of paths still counts as accepting the panel; page setup has no use for a path.
  ZQP_file_panel_queue_paths({});
  EXPECT_EQ(layout->KOI_acquire_attributes_for_print_information_target(info.get(), info.get()), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"make", "take", "ended YES"}));
  log.clear();
  EXPECT_EQ(layout->KOI_acquire_attributes_for_print_information_target(info.get(), nullptr), 0)
      << "no answer queued: cancelled";
  // Without a target there is no "ended" call, and since the panel counts as cancelled the
  // settings aren't taken either.
  EXPECT_EQ(log, (std::vector<std::string>{"make"}));

  ZQ_Ref<KOI_Panel> panel((new KOI_Panel)->KOF_init());
  EXPECT_EQ(panel->get_KOI_is_floating_panel(), 0);
  panel->set_KOI_is_floating_panel(1);
  panel->set_KOI_can_become_key_only_if_needed(1);
  // The sum is 2 only if both flags are set, so setting the second didn't clear the first.
  EXPECT_EQ(panel->get_KOI_is_floating_panel() + panel->get_KOI_can_become_key_only_if_needed(), 2);
  ZQ_Ref<KOI_Notification> note((new KOI_Notification)->KOF_init());
  note->set_KOI_object(info.get());
  EXPECT_EQ(note->get_KOI_object(), info.get());
  EXPECT_EQ(info->get_KOF_retain_count(), 2u) << "the notification holds its object";
}

}  // namespace image_drag_test
