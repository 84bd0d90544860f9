// The magnification base: its history of remembered factors, the reports
// of the operations a subclass provides, zooming to a graphic's content
// and its archive; the page view's magnification, the magnifier tool and
// the page's image cache, on one small page.
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/canvas/hk_magnification.h"
#include "engine/documents/hk_cached_page_renderer.h"
#include "engine/documents/hk_graphic_view.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/documents/hk_magnification_layer.h"
#include "engine/documents/hk_magnifier_tool.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "toolkit/kit/koi_scroll_view.h"
#include "toolkit/kit/kot_color_value.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_layer.h"
#include "engine/documents/hk_display_layer.h"
#include "engine/render/hk_cg_drawing_context.h"
#include "platform/graphics/zqp_graphics.h"
#include "platform/images/zqp_images.h"
#include "toolkit/model/image/kot_bitmap_image.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_user_facility.h"
#include "platform/dispatch/zqp_dispatch.h"
#include "platform/ui/zqp_clock.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_run_loop.h"
#include "toolkit/model/parts/kot_edit_object.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_view_layers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <initializer_list>
#include <limits>
#include <vector>

namespace magnification_test {

namespace {

// A magnification that applies factors the way a view's does: it records
// each call and appends remembered factors to the history.
class ZQT_Recording_Magnification : public HK_Magnification {
  ZQ_DECLARE_CLASS(ZQT_Recording_Magnification)
 public:
  // Each entry is a factor with its remember flag, in call order. Tests clear the list before the
  // step they examine, so its size counts the calls made by that step.
  std::vector<std::pair<double, uint8_t>> applied;
  std::vector<KOT_Rectangle> zoomed;
  // The base method is not called, so no report is printed. The factor is stored whether or not it
  // is remembered; the flag decides only about the history entry.
  void HK_set_magnification_remember(double magnification, uint8_t remember) override {
    applied.push_back({magnification, remember});
    factor = magnification;
    if (remember) KOF_double_array_append(history, magnification);
  }
  // Only the rectangle is recorded. The factor stays as it was, so tests of the tool and of
  // zooming to content can check the requested rectangle on its own.
  void HK_magnify_to_rect_remember(KOT_Rectangle rectangle, uint8_t) override { zoomed.push_back(rectangle); }
  // As every subclass does: no report of an old archive.
  ZQ_Root *KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) override {
    // The owner is known only to a dictionary coder. With another kind of keyed coder the cast
    // gives null and the object is initialised without an owner.
    auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
    // Initialising comes before decoding, because it sets up the starting state that the archived
    // values then overwrite. A null result ends the decoding.
    HK_Magnification *made = init_HK_with_owner(c ? c->get_KOT_owner() : nullptr);
    return made ? made->KOF_decode_with_coder(coder) : nullptr;
  }
};
ZQ_DEFINE_CLASS(ZQT_Recording_Magnification, HK_Magnification, {}, {})

std::vector<double> history_of(HK_Magnification *m) {
  // The elements are copied into a vector, so the result can be compared freely and does not
  // change when the history later grows or shrinks.
  KOF_Double_Array *h = m->get_HK_magnification_history();
  return std::vector<double>(h->elements, h->elements + h->length);
}

// The caller takes over the new coder and wraps it in a ZQ_Ref. The owner matters on the reading
// side, where the decoded magnification asks the coder for it; writers in these tests pass null.
KOT_Dictionary_Coder *new_coder(ZQ_Root *owner) {
  KOT_Encoding_Options_Record o{};
  o.encoding_type = 1;
  o.does_decode_class = 1;
  return (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, owner, o);
}

// A 200 × 100 graphic view in a 200 × 100 content view, hosting a view
// master made while a server facility of kind 3 stands for the process.
struct Zoom_Page {
  // Members are initialised in the order they are declared, before the constructor body runs. This
  // one therefore captures the run mode before the body changes it, and the destructor can restore
  // it.
  int32_t saved_mode = KOT_run_mode();
  // It is declared ahead of the master, so the facility exists while the master is made and is
  // destroyed after it.
  ZQ_Ref<KOT_User_Facility> facility{
      static_cast<KOT_User_Facility *>((new KOT_Server_User_Facility)->KOT_init_with_kind(3))};
  ZQ_Ref<HK_Graphic_View_Master> master{(new HK_Graphic_View_Master)->KOF_init()};
  ZQ_Ref<KOI_View> content{static_cast<KOI_View *>((new KOI_View)->KOI_init_with_frame({{0, 0}, {200, 100}}))};
  ZQ_Ref<HK_Graphic_View> view{
      static_cast<HK_Graphic_View *>((new HK_Graphic_View)->KOI_init_with_frame({{0, 0}, {200, 100}}))};
  Zoom_Page() {
    Quiet_Log quiet;
    // The layers are made in run mode 0; the mode changes to 1 only after they exist. Moving the
    // second switch up would alter the conditions under which the layers are built.
    KOT_set_run_mode(0);
    master->KOT_make_layers();
    content->KOI_add_subview(view.get());
    // Two holders will each give up a reference, the ZQ_Ref above and the view. Without this extra
    // one the master would be released once too often.
    master->KOF_retain();  // the view adopts the master it hosts
    view->set_KOT_hosted_layer(master.get());
    // Kind records made from here on (rubber bands, context menus, scroll
    // bars) carry edit parts, as other tests of the process expect.
    KOT_set_run_mode(1);
  }
  ~Zoom_Page() { KOT_set_run_mode(saved_mode); }
  HK_Magnification_Layer *zoom() const {
    return static_cast<HK_Page_Layer *>(master->get_KOT_page_layer())->get_HK_magnification();
  }
  KOT_Rectangle page_rect() const { return master->get_KOT_coordinate_layer()->get_KOT_page_rectangle(); }
  // The dynamic cast gives null if the page layer's image cache is of another class, which tests
  // check before they use it.
  HK_Cached_Page_Renderer *cache() const {
    return dynamic_cast<HK_Cached_Page_Renderer *>(master->get_KOT_page_layer()->get_KOT_page_image_cache());
  }
};

ZQ_Ref<KOT_Event_Record> mouse(uint32_t type, double x, double y) {
  ZQ_Ref<KOT_Event_Record> e((new KOT_Event_Record)->KOF_init());
  e->type = type;
  e->location = KOT_Point{x, y};
  return e;
}

// Press at the first point, drag through the others, release at the last.
void drag_through(HK_Magnifier_Tool *tool, std::initializer_list<KOT_Point> points) {
  // The list must hold at least one point, since the first and the last are read without a check.
  // With two equal points the tool still receives a drag event, but one without motion.
  const KOT_Point *first = points.begin();
  tool->HK_track_magnify_event(mouse(KOT_EVENT_LEFT_MOUSE_DOWN, first->x, first->y).get());
  for (const KOT_Point *p = first + 1; p != points.end(); ++p)
    tool->HK_track_magnify_event(mouse(KOT_EVENT_LEFT_MOUSE_DRAGGED, p->x, p->y).get());
  const KOT_Point *last = points.end() - 1;
  tool->HK_track_magnify_event(mouse(KOT_EVENT_LEFT_MOUSE_UP, last->x, last->y).get());
}

}  // namespace

TEST(Magnification, StartsAtActualSizeWithOneHistoryEntryAndItsTool) {
  ZQ_Ref<ZQ_Root> owner{(new ZQ_Root)->KOF_init()};
  ZQ_Ref<HK_Magnification> m{(new HK_Magnification)->init_HK_with_owner(owner.get())};
  EXPECT_EQ(m->get_HK_magnification_factor(), 1.0);
  EXPECT_EQ(m->get_HK_owner(), owner.get());
  EXPECT_EQ(history_of(m.get()), std::vector<double>{1.0});
  EXPECT_GE(m->get_HK_magnification_history()->capacity, 64u);
  // The tool is there exactly when its class is loaded, with the
  // magnification as master.
  const bool tool_loaded = KOF_class_from_name("HK_Magnifier_Tool") != nullptr;
  // The two conditions are compared with each other, so the test holds whether or not the tool
  // class is linked in, and the master is checked only when there is a tool.
  ASSERT_EQ(m->get_KOT_edit_part() != nullptr, tool_loaded);
  if (tool_loaded) { EXPECT_EQ(m->get_KOT_edit_part()->get_KOT_master(), m.get()); }
}

TEST(Magnification, HistoryStepsBackAndResets) {
  ZQ_Ref<ZQT_Recording_Magnification> m{
      static_cast<ZQT_Recording_Magnification *>((new ZQT_Recording_Magnification)->KOF_init())};
  // Previous with a single entry does nothing.
  m->HK_magnify_previous();
  EXPECT_TRUE(m->applied.empty());

  // The history is now 1, 2, 4. The first step back removes 4 and applies 2, the second removes 2
  // and applies 1, and the entry 1 remains.
  m->HK_set_magnification_remember(2, 1);
  m->HK_set_magnification_remember(4, 1);
  // The two calls above were recorded too; clearing the list leaves only those made by stepping
  // back.
  m->applied.clear();
  m->HK_magnify_previous();
  EXPECT_EQ(m->get_HK_magnification_factor(), 2.0);
  m->HK_magnify_previous();
  EXPECT_EQ(m->get_HK_magnification_factor(), 1.0);
  EXPECT_EQ(history_of(m.get()), std::vector<double>{1.0});
  // Going back applies without remembering.
  ASSERT_EQ(m->applied.size(), 2u);
  EXPECT_EQ(m->applied[0].second, 0);
  EXPECT_EQ(m->applied[1].second, 0);

  // Actual size drops every remembered step.
  m->HK_set_magnification_remember(3, 1);
  m->HK_set_magnification_remember(6, 1);
  m->applied.clear();
  // The history holds 1, 3, 6 at this point. The return to 1 happens in a single application and
  // does not pass through 3.
  m->HK_magnify_to_actual_size();
  EXPECT_EQ(m->get_HK_magnification_factor(), 1.0);
  EXPECT_EQ(history_of(m.get()), std::vector<double>{1.0});
  ASSERT_EQ(m->applied.size(), 1u);
  EXPECT_EQ(m->applied[0].second, 0);
  // ... also from a factor that was applied without being remembered, and
  // not at all when already at actual size.
  m->HK_set_magnification_remember(5, 0);
  m->HK_magnify_to_actual_size();
  EXPECT_EQ(m->get_HK_magnification_factor(), 1.0);
  m->applied.clear();
  m->HK_magnify_to_actual_size();
  EXPECT_TRUE(m->applied.empty());

  // Reset is a plain store: factor 1 and one entry, nothing applied.
  m->HK_set_magnification_remember(7, 1);
  m->applied.clear();
  // Unlike the return to actual size, this does not go through the setting method, which is why
  // the recorder stays empty although the factor changes from 7 to 1.
  m->HK_reset_magnification();
  EXPECT_EQ(m->get_HK_magnification_factor(), 1.0);
  EXPECT_EQ(history_of(m.get()), std::vector<double>{1.0});
  EXPECT_TRUE(m->applied.empty());
}

TEST(Magnification, OperationsOfSubclassesReportOnTheBase) {
  ZQ_Ref<HK_Magnification> m{(new HK_Magnification)->KOF_init()};
  struct Case {
    const char *selector;
    // The lambdas below capture nothing, so they convert to this plain function pointer.
    void (*call)(HK_Magnification *);
  };
  const Case cases[] = {
      {"HK_save_unmagnified_rect", [](HK_Magnification *x) { x->HK_save_unmagnified_rect(); }},
      {"HK_magnified_rect:",
       [](HK_Magnification *x) {
         // The base has no rectangle to give: besides its report it returns one whose maximum
         // corner is zero.
         KOT_Rectangle r = x->HK_magnified_rect(3);
         EXPECT_EQ(r.maximum.x, 0);
         EXPECT_EQ(r.maximum.y, 0);
       }},
      {"HK_magnify_to_rect:remember:", [](HK_Magnification *x) { x->HK_magnify_to_rect_remember({{0, 0}, {5, 5}}, 1); }},
      {"HK_set_magnification:remember:", [](HK_Magnification *x) { x->HK_set_magnification_remember(2.5, 1); }},
  };
  for (const Case &c : cases) {
    std::string said = stderr_of([&] { c.call(m.get()); });
    // The whole captured text is compared, so each call must print its one report and nothing
    // else. The selector is spelled with colons, unlike the C++ method name.
    EXPECT_EQ(said, std::string("Need to overload selector: ") + c.selector +
                        " for object of class: HK_Magnification.\n");
  }
  // Setting still stores the factor, without a history entry.
  EXPECT_EQ(m->get_HK_magnification_factor(), 2.5);
  EXPECT_EQ(history_of(m.get()), std::vector<double>{1.0});
}

TEST(Magnification, ZoomsToTheUnionOfTheContentOrSelection) {
  ZQ_Ref<HK_Layer> layer{zqt_new_layer()};
  ZQ_Ref<HK_Layer_Content_Index> index{(new HK_Layer_Content_Index)->init_HK_with_graphic(layer.get())};
  index->HK_register_graphic(zqt_new_box(layer.get(), {{10, 20}, {30, 40}}));
  index->HK_register_graphic(zqt_new_box(layer.get(), {{50, 0}, {60, 25}}));
  // The part lists are rebuilt after both boxes are registered and before the union of the content
  // is asked for.
  index->HK_rebuild_part_lists();
  ZQ_Ref<ZQT_Recording_Magnification> m{
      static_cast<ZQT_Recording_Magnification *>((new ZQT_Recording_Magnification)->KOF_init())};

  m->HK_magnify_to_content();  // no magnified graphic
  EXPECT_TRUE(m->zoomed.empty());
  m->set_HK_magnified_graphic(layer.get());
  m->HK_magnify_to_content();
  ASSERT_EQ(m->zoomed.size(), 1u);
  // The expected rectangle is taken from the graphic list itself. The two bounds checks further
  // down use inequalities, since the union needs to contain the frames from x = 10 to 60 but may
  // reach beyond them.
  const KOT_Rectangle expected = HK_graphic_list_of(layer->draw_part)->get_HK_union_graphic_rect();
  EXPECT_EQ(m->zoomed[0].minimum.x, expected.minimum.x);
  EXPECT_EQ(m->zoomed[0].maximum.y, expected.maximum.y);
  EXPECT_LE(m->zoomed[0].minimum.x, 10);
  EXPECT_GE(m->zoomed[0].maximum.x, 60);
  // The layer made here has no edit part, so there is no selection.
  m->HK_magnify_to_selection();
  // The size is still 1 from the zoom to the content, so the selection call added nothing.
  EXPECT_EQ(m->zoomed.size(), 1u);
}

TEST(Magnification, ArchiveKeepsFactorAndContinuousFlagWithinLimits) {
  struct Case {
    double written;
    double read;
  };
  // Zero, negative values and NaN cannot serve as a factor and come back as 1. Positive values
  // outside the range are moved to the nearer limit, so 1e9 gives the maximum and 1e-9 the
  // minimum.
  const Case cases[] = {{2.5, 2.5},
                        {0, 1},
                        {-3, 1},
                        {std::numeric_limits<double>::quiet_NaN(), 1},
                        {1e9, HK_MAGNIFICATION_MAXIMUM},
                        {1e-9, HK_MAGNIFICATION_MINIMUM}};
  Quiet_Log quiet;
  ZQ_Ref<ZQ_Root> owner{(new ZQ_Root)->KOF_init()};
  for (const Case &c : cases) {
    ZQ_Ref<HK_Magnification> m{(new ZQT_Recording_Magnification)->KOF_init()};
    // The unusable values go in through the plain setter, so the expected value is checked on the
    // object that comes out of the archive.
    m->set_HK_magnification_factor(c.written);
    m->set_HK_does_magnify_continuously(1);
    ZQ_Ref<KOT_Dictionary_Coder> writer{new_coder(nullptr)};
    writer->KOT_encode_root_object(m.get());
    // The writer has no owner and the reader has one, so an owner found after decoding can only
    // come from the reader.
    ZQ_Ref<KOT_Dictionary_Coder> reader{new_coder(owner.get())};
    ZQ_Ref<ZQ_Root> back{reader->KOT_decode_root_object_from_string(nullptr, writer->get_KOT_encoding())};
    auto *read = dynamic_cast<ZQT_Recording_Magnification *>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->get_HK_magnification_factor(), c.read) << c.written;
    EXPECT_EQ(read->get_HK_does_magnify_continuously(), 1);
    // The history starts again with its single entry 1, even where the factor read back is 2.5.
    EXPECT_EQ(history_of(read), std::vector<double>{1.0});
  }
}

TEST(Magnification, DecodingTheBaseClassReportsAnOldArchive) {
  Quiet_Log quiet;
  ZQ_Ref<HK_Magnification> m{(new HK_Magnification)->KOF_init()};
  m->set_HK_magnification_factor(3);
  ZQ_Ref<KOT_Dictionary_Coder> writer{new_coder(nullptr)};
  writer->KOT_encode_root_object(m.get());
  ZQ_Ref<ZQ_Root> owner{(new ZQ_Root)->KOF_init()};
  ZQ_Ref<KOT_Dictionary_Coder> reader{new_coder(owner.get())};
  ZQ_Ref<ZQ_Root> back;
  // Only the decoding is captured, so a report found in the text cannot stem from making or
  // encoding the magnification.
  std::string said = stderr_of([&] {
    back = ZQ_Ref<ZQ_Root>(reader->KOT_decode_root_object_from_string(nullptr, writer->get_KOT_encoding()));
  });
  EXPECT_NE(said.find("Need to overload selector: KOF_init_and_decode_with_coder: for object of class: "
                      "HK_Magnification. ACK! old magnifier in coding\n"),
            std::string::npos)
      << said;
  auto *read = dynamic_cast<HK_Magnification *>(back.get());
  ASSERT_NE(read, nullptr);
  // The report does not stop the decoding: the factor 3 and the reader's owner are both in place
  // afterwards.
  EXPECT_EQ(read->get_HK_magnification_factor(), 3.0);
  EXPECT_EQ(read->get_HK_owner(), owner.get());
}

TEST(MagnificationLayer, ZoomFactorIsTheAxisRatioCloserToOneWithinLimits) {
  Zoom_Page page;
  HK_Magnification_Layer *zoom = page.zoom();
  ASSERT_NE(zoom, nullptr);
  EXPECT_EQ(zoom->get_HK_owner(), page.master.get());
  struct Case {
    KOT_Rectangle target;
    double factor;
  };
  // The visible rectangle is 200 by 100. Each ratio is a visible side divided by the matching
  // target side, and a target side of zero counts as ratio 1.
  const KOT_Rectangle visible{{0, 0}, {200, 100}};
  const Case cases[] = {
      {{{50, 25}, {150, 50}}, 2},       // half as wide (2), a quarter as high (4)
      {{{10, 10}, {10, 60}}, 1},        // no width: ratio 1 beside 2
      {{{0, 0}, {1e-4, 5e-5}}, 1e6},    // 2e6 is kept to the largest factor
      {{{0, 0}, {2e8, 1e8}}, 1e-5},     // 1e-6 to the smallest
      {{{0, 0}, {400, 100}}, 1},        // y ratio 1 is closer than 0.5
  };
  for (const Case &c : cases) {
    // Ratios are applied on top of the current factor, so without the reset each case would start
    // from the result of the one before.
    zoom->HK_reset_magnification();
    zoom->HK_magnify_visible_rect_to_rect_remember(visible, c.target, 0);
    EXPECT_DOUBLE_EQ(zoom->get_HK_magnification_factor(), c.factor) << c.target.maximum.x;
  }
  // The current factor scales the ratio.
  zoom->HK_set_magnification_remember(3, 0);
  zoom->HK_magnify_visible_rect_to_rect_remember(visible, {{0, 0}, {100, 50}}, 0);
  EXPECT_DOUBLE_EQ(zoom->get_HK_magnification_factor(), 6);
}

TEST(MagnificationLayer, FactorEnlargesThePageRectangleAndTheHistoryStepsBack) {
  Zoom_Page page;
  HK_Magnification_Layer *zoom = page.zoom();
  // A zoom to a rectangle reads the visible rectangle of the host view.
  zoom->HK_magnify_to_rect_remember({{20, 20}, {120, 45}}, 1);
  EXPECT_EQ(zoom->get_HK_magnification_factor(), 2);
  EXPECT_EQ(page.page_rect().maximum.x, 400);
  EXPECT_EQ(page.page_rect().maximum.y, 200);
  // The frame grows with the factor while the bounds stay at 200. That difference is what scales
  // the view's content.
  EXPECT_EQ(page.view->KOI_frame.maximum.x, 400);
  EXPECT_EQ(page.view->KOI_bounds.maximum.x, 200);  // bounds keep the unmagnified view
  EXPECT_EQ(history_of(zoom), (std::vector<double>{1, 2}));
  zoom->HK_magnify_previous();
  EXPECT_EQ(zoom->get_HK_magnification_factor(), 1);
  EXPECT_EQ(history_of(zoom), std::vector<double>{1});
  EXPECT_EQ(page.page_rect().maximum.x, 200);
  EXPECT_EQ(page.view->KOI_frame.maximum.y, 100);

  zoom->HK_save_unmagnified_rect();
  EXPECT_EQ(zoom->get_HK_unmagnified_rect().maximum.x, 200);
  // The saved rectangle is 200 by 100, so a factor of 1.5 gives a height of 150.
  EXPECT_EQ(zoom->HK_magnified_rect(1.5).maximum.y, 150);
}

TEST(MagnificationLayer, RefusesAFactorNotAboveZeroAndChangesNothing) {
  Zoom_Page page;
  HK_Magnification_Layer *zoom = page.zoom();
  // A valid remembered factor is set first, so that a refused call has a factor, a history and a
  // page rectangle it could have disturbed.
  zoom->HK_set_magnification_remember(2, 1);
  for (double bad : {0.0, -1.0}) {
    std::string said = stderr_of([&] { zoom->HK_set_magnification_remember(bad, 1); });
    EXPECT_EQ(said,
              "Need to fix algorithm in selector: HK_set_magnification:remember: for object of class: "
              "HK_Magnification_Layer. Check that magnification > 0 at the UI controller level.\n");
  }
  EXPECT_EQ(zoom->get_HK_magnification_factor(), 2);
  EXPECT_EQ(history_of(zoom), (std::vector<double>{1, 2}));
  EXPECT_EQ(page.page_rect().maximum.x, 400);
}

TEST(MagnificationLayer, TravelsWithThePageLayerAndTakesTheNewViewMaster) {
  Zoom_Page page;
  // The plain setters store the values directly, without the remembering method and its history.
  // They are chosen to differ from the factor and flag of a new magnification.
  page.zoom()->set_HK_magnification_factor(2.5);
  page.zoom()->set_HK_does_magnify_continuously(1);
  ZQ_Ref<KOT_Dictionary_Coder> writer{new_coder(nullptr)};
  writer->KOT_encode_root_object(page.master.get());
  ZQ_Ref<KOT_Dictionary_Coder> reader{new_coder(nullptr)};
  Quiet_Log quiet;
  ZQ_Ref<ZQ_Root> back;
  std::string said = stderr_of([&] {
    back = ZQ_Ref<ZQ_Root>(reader->KOT_decode_root_object_from_string(nullptr, writer->get_KOT_encoding()));
  });
  // The layer decodes through its own method, so the report that the base class prints for an old
  // archive must not appear.
  EXPECT_EQ(said.find("old magnifier"), std::string::npos) << said;
  auto *master = dynamic_cast<HK_Graphic_View_Master *>(back.get());
  ASSERT_NE(master, nullptr);
  auto *zoom = static_cast<HK_Page_Layer *>(master->get_KOT_page_layer())->get_HK_magnification();
  ASSERT_NE(zoom, nullptr);
  EXPECT_EQ(zoom->get_HK_magnification_factor(), 2.5);
  EXPECT_EQ(zoom->get_HK_does_magnify_continuously(), 1);
  // The owner is the decoded master. Keeping the original one would tie the copy to a different
  // page.
  EXPECT_EQ(zoom->get_HK_owner(), master);
}

TEST(MagnifierTool, MagnifiesOnlyAShownRectangleLargerThanTwoByTwo) {
  ZQ_Ref<ZQT_Recording_Magnification> m{
      static_cast<ZQT_Recording_Magnification *>((new ZQT_Recording_Magnification)->KOF_init())};
  auto *tool = dynamic_cast<HK_Magnifier_Tool *>(m->get_KOT_edit_part());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->get_KOT_master(), m.get());
  ZQ_Ref<HK_Layer> layer{zqt_new_layer()};
  tool->set_KOT_owner_graphic(layer.get());
  struct Case {
    std::initializer_list<KOT_Point> points;
    bool magnifies;
  };
  // A rectangle must exceed 2.0 in both directions. The size at the release decides: in the fifth
  // case the drag reaches (40, 40), but it ends at (11, 11), one by one from the start, and
  // nothing is magnified.
  const Case cases[] = {
      {{{10, 10}, {10, 10}}, false},                          // press and release, no motion
      {{{10, 10}, {12, 12}}, false},                          // exactly 2.0 by 2.0
      {{{10, 10}, {12.0001, 12.0001}}, true},                 // just larger
      {{{10, 10}, {40, 12}}, false},                          // wide but 2.0 high
      {{{10, 10}, {40, 40}, {11, 11}}, false},                // shown, then back near the start
      {{{10, 10}, {40, 40}, {4, 30}}, true},                  // ends left of the start
  };
  for (const Case &c : cases) {
    m->zoomed.clear();
    // One tool serves every case in turn, so a rectangle left over from one drag would show up as
    // a wrong result in the next.
    drag_through(tool, c.points);
    ASSERT_EQ(m->zoomed.size(), c.magnifies ? 1u : 0u) << (c.points.end() - 1)->x;
    if (!c.magnifies) continue;
    const KOT_Point last = *(c.points.end() - 1);
    // The rectangle is put in order whatever the direction of the drag. From (10, 10) to (4, 30)
    // its minimum x is 4 and its maximum y is 30.
    EXPECT_DOUBLE_EQ(m->zoomed[0].minimum.x, std::min(10.0, last.x));
    EXPECT_DOUBLE_EQ(m->zoomed[0].maximum.y, std::max(10.0, last.y));
  }
  // A release without a press that showed a rectangle does nothing, and
  // other events are not taken.
  m->zoomed.clear();
  EXPECT_EQ(tool->HK_track_magnify_event(mouse(KOT_EVENT_MOUSE_MOVED, 90, 90).get()), 0);
  // The last drag has already ended, so this release finds no rectangle to magnify to.
  tool->HK_track_magnify_event(mouse(KOT_EVENT_LEFT_MOUSE_UP, 90, 90).get());
  EXPECT_TRUE(m->zoomed.empty());
}

TEST(MagnifierTool, DragOnAPageZoomsItsViewAndIsRemembered) {
  Zoom_Page page;
  auto *tool = dynamic_cast<HK_Magnifier_Tool *>(page.zoom()->get_KOT_edit_part());
  ASSERT_NE(tool, nullptr);
  // The layer edit part sends the events under the other spelling.
  EXPECT_TRUE(tool->KOF_responds_to_selector(ZQ_SEL("HK_magnify_with_event:")));
  tool->set_KOT_owner_graphic(static_cast<KOT_Graphic_Master *>(page.master->get_KOT_root_layer()));
  // Half the view's width and a quarter of its height: factor 2.
  drag_through(tool, {{50, 25}, {150, 50}});
  EXPECT_EQ(page.zoom()->get_HK_magnification_factor(), 2);
  EXPECT_EQ(history_of(page.zoom()), (std::vector<double>{1, 2}));
  EXPECT_EQ(page.page_rect().maximum.x, 400);
  ZQ_Ref<KOF_Widestring> title{(new KOF_Widestring)->KOF_init()};
  tool->HK_prototypes_menu_title(title.get());
  EXPECT_EQ(title->KOF_utf8_value(), "Magnifier");
}

TEST(CachedPageRenderer, ScalesComeFromTheWindowAndTheMagnification) {
  Zoom_Page page;
  HK_Cached_Page_Renderer *cache = page.cache();
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->get_KOT_page_widget(), page.master.get());
  // No window: nothing to recache; setting up reports and uses 1.0.
  EXPECT_EQ(cache->KOT_needs_recache(), 0);
  // A density of 3 is set beforehand, so that the 1.0 found after the setup must have been written
  // by it.
  cache->set_KOT_pixel_density(3);
  std::string said = stderr_of([&] { cache->KOT_setup_cache_bounds(); });
  EXPECT_NE(said.find("KOT_setup_cache_bounds for object of class: HK_Cached_Page_Renderer. The window has not been set."),
            std::string::npos)
      << said;
  EXPECT_EQ(cache->get_KOT_pixel_density(), 1.0);
  EXPECT_EQ(cache->get_KOT_bounds_cache_rectangle().maximum.x, 200);

  ZQ_Ref<KOI_Window> window((new KOI_Window)->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(
      {{0, 0}, {200, 100}}, 15, 0, 1));
  // The page view sits inside this content view, so placing the content in the window is what lets
  // the cache find its host window.
  window->KOI_update_to_content_view(page.content.get());
  ASSERT_EQ(cache->HK_host_window(), window.get());
  // The cache was last set up with a density of 1.0, so a backing scale of 2 makes it out of date
  // until the next setup takes the new value over.
  window->set_KOI_backing_scale_factor(2);
  EXPECT_EQ(cache->KOT_needs_recache(), 1);  // a new backing scale
  EXPECT_EQ(stderr_of([&] { cache->KOT_setup_cache_bounds(); }), "");
  EXPECT_EQ(cache->get_KOT_pixel_density(), 2.0);
  EXPECT_EQ(cache->KOT_needs_recache(), 0);
  // The scale is given here and not read from the window. The setup leaves the visible rectangle
  // empty and records 1.0, which disagrees with the window's 2 and calls for another recache.
  cache->KOT_setup_cache_bounds_with_backing_scale(1.0);
  EXPECT_EQ(cache->get_KOT_visible_cache_rectangle().maximum.x, 0);
  EXPECT_EQ(cache->KOT_needs_recache(), 1);  // the window's 2 against 1
  // The window is declared after the page and is destroyed first, so it gives up the page's
  // content view while both still exist.
  window->KOI_update_to_content_view(nullptr);
}

TEST(CachedPageRenderer, ARenderStillOutAfterTheWaitIsDroppedAndThePageUntouched) {
  Zoom_Page page;
  HK_Cached_Page_Renderer *cache = page.cache();
  ZQ_Ref<HK_Layer> layer{zqt_new_layer()};
  ZQ_Ref<HK_Layer_Content_Index> index{(new HK_Layer_Content_Index)->init_HK_with_graphic(layer.get())};
  ZQT_Box *box = zqt_new_box(layer.get(), {{10, 10}, {60, 40}}, 1, 0, 0);
  index->HK_register_graphic(box);
  // One worker, held busy: the render cannot start before the wait ends.
  ZQP_Worker_Pool pool(1);
  // The promise keeps the worker waiting until the test sets it. If an assertion returns early,
  // the promise is destroyed before the pool, which makes the shared state ready and ends the
  // worker's wait.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // The shared future is captured by value, so the job has its own handle to the state and does
  // not refer to a local variable.
  pool.submit([released] { released.wait(); });
  cache->KOT_use_worker_pool(&pool);
  // The limit is very short because the wait is meant to run out: the only worker is blocked, so
  // waiting longer could not help.
  cache->set_KOT_wait_limit(0.01);
  cache->KOT_setup_cache_bounds_with_backing_scale(1.0);
  cache->HK_cache_graphics(layer->get_HK_graphic_list());
  // The state changes as soon as the render is handed to the pool, before any worker has begun it.
  // The checks below depend on starting from here.
  ASSERT_EQ(box->bounds_part->image_cache_state, uint32_t(KOT_IMAGE_CACHE_RENDERING));
  std::string said = stderr_of([&] { cache->KOT_wait_for_caching(); });
  EXPECT_NE(said.find("Dispatching timed out."), std::string::npos) << said;
  // The graphic goes back to stale and not to valid, so a later stale pass will pick it up again.
  EXPECT_EQ(box->bounds_part->image_cache_state, uint32_t(KOT_IMAGE_CACHE_STALE));
  // The render ends later; what it made never reaches the graphic.
  release.set_value();
  // The limit is raised before the second wait, since this time the freed worker is expected to
  // finish within it.
  cache->set_KOT_wait_limit(10);
  cache->KOT_wait_for_caching();
  EXPECT_EQ(cache->get_KOT_renders_in_flight(), 0u);
  EXPECT_EQ(box->bounds_part->image_cache_state, uint32_t(KOT_IMAGE_CACHE_STALE));
  // The late render has ended, as the count of zero shows, yet its picture was discarded and not
  // stored in the graphic.
  EXPECT_EQ(box->bounds_part->cached_image, nullptr);
  // A render that is not held finishes into the graphic.
  cache->HK_cache_stale_graphics(layer->get_HK_graphic_list());
  cache->KOT_wait_for_caching();
  EXPECT_EQ(box->bounds_part->image_cache_state, uint32_t(KOT_IMAGE_CACHE_VALID));
  EXPECT_NE(box->bounds_part->cached_image, nullptr);
  // The pool is a local variable and is destroyed before the page. Detaching it keeps the cache
  // from holding a pointer to a pool that is gone.
  cache->KOT_use_worker_pool(nullptr);
}

namespace {

// A page whose root layer has a layer edit part, on a virtual clock; the
// press timer runs on the stand-in run loop of this thread.
struct Press_Page : Zoom_Page {
  double t0 = 40000.0;
  // The base struct has built the master and its layers by the time this initialiser runs, so the
  // page layer can be read here.
  HK_Page_Layer *layer = static_cast<HK_Page_Layer *>(master->get_KOT_page_layer());
  Press_Page() {
    // The clock must be virtual before the first press, since run_to measures its times from t0.
    ZQP_clock_use_virtual_time(t0);
    auto *root = static_cast<HK_Layer *>(master->get_KOT_root_layer());
    auto *made = (new HK_Layer_Edit)->KOT_init_with_master(root);
    made->is_owned = 1;
    // An edit part that the layer owns is released before the new one takes its place; one it does
    // not own is left alone. The new part is marked as owned, so the same rule applies to it.
    if (root->edit_part && root->edit_part->is_owned) root->edit_part->KOF_release();
    root->set_KOT_edit_part(made);
    made->HK_ensure_edit_helpers();
    layer->set_HK_root_layer(root);
  }
  // This runs before the base destructor, so the page is taken down with the real clock in place.
  ~Press_Page() { ZQP_clock_use_real_time(); }
  void event(uint32_t type, double x = 10, double y = 10) {
    ZQ_Ref<KOT_Event_Record> e = mouse(type, x, y);
    e->click_count = 1;
    // Drags go only to the drag tracker and presses only to the edit tracker, while a left release
    // goes to both, the drag tracker first. Right button events reach only the edit tracker.
    if (type == KOT_EVENT_LEFT_MOUSE_DRAGGED || type == KOT_EVENT_LEFT_MOUSE_UP) layer->HK_track_press_drag(e.get());
    if (type != KOT_EVENT_LEFT_MOUSE_DRAGGED) layer->HK_track_press_edit(e.get(), nullptr);
  }
  // The clock to `seconds` after the press, firing the timer's ticks on the way.
  void run_to(double seconds) {
    // The time is counted from t0 and not from the previous call, so run_to(0.5) followed by
    // run_to(1.9) ends at 1.9. The 1e-9 absorbs the rounding of repeated 0.1 steps, which could
    // otherwise cause one tick too many.
    while (ZQP_clock_now() + 1e-9 < t0 + seconds) {
      ZQP_clock_advance(0.1);
      // The clock in whole nanoseconds, rounded: the timer's dates are too.
      const uint64_t ns = uint64_t(std::llround(ZQP_clock_now() * 1e9));
      // The whole nanoseconds are split into seconds and the remainder, the form in which the
      // timer takes a time.
      const KOF_Time_Value at{ns / 1000000000u, ns % 1000000000u};
      ZQ_Autorelease_Scope scope;
      // The timer is fetched again on every step because a tick may stop it, after which the layer
      // returns null and the loop only moves the clock.
      if (KOT_Timer_Source *timer = layer->get_HK_press_timer()) timer->KOT_fire_if_due(at);
    }
  }
};

}  // namespace

TEST(PagePress, AHeldPressOpensTheMenuAtPointEightSecondsAReleasedOneNever) {
  {
    // Each half has its own page in its own scope, so the second starts with the clock back at t0
    // and no menu opened.
    Press_Page page;
    page.event(KOT_EVENT_LEFT_MOUSE_DOWN);
    EXPECT_EQ(page.layer->get_HK_press_state(), uint32_t(HK_PRESS_PRESSING));
    ASSERT_NE(page.layer->get_HK_press_timer(), nullptr);
    // Ticks come every 0.1 s, so 0.7 is the last one before the menu is due and 0.8 the one that
    // opens it.
    page.run_to(0.7);
    EXPECT_EQ(page.layer->get_HK_context_menu_opens(), 0u);
    page.run_to(0.8);
    EXPECT_EQ(page.layer->get_HK_context_menu_opens(), 1u);
    EXPECT_EQ(page.layer->get_HK_press_timer(), nullptr);  // stopped
  }
  {
    Press_Page page;
    page.event(KOT_EVENT_LEFT_MOUSE_DOWN);
    page.run_to(0.5);
    page.event(KOT_EVENT_LEFT_MOUSE_UP);
    // A release leaves the press in the same state as a motion that cancels it, and the timer goes
    // on running for a while without opening the menu.
    EXPECT_EQ(page.layer->get_HK_press_state(), uint32_t(HK_PRESS_MOVED));
    page.run_to(4);
    EXPECT_EQ(page.layer->get_HK_context_menu_opens(), 0u);
    EXPECT_EQ(page.layer->get_HK_press_timer(), nullptr);  // stopped after 3.5 s
  }
}

TEST(PagePress, MotionDoubleClicksAndRightReleases) {
  Press_Page page;
  // Moving less than the touch radius keeps the press; farther cancels it.
  page.event(KOT_EVENT_LEFT_MOUSE_DOWN);
  // The pointer is now about 2.24 from the press at (10, 10), which still counts as holding still.
  // The next drag takes it 3.5 away.
  page.event(KOT_EVENT_LEFT_MOUSE_DRAGGED, 12, 11);
  EXPECT_EQ(page.layer->get_HK_press_state(), uint32_t(HK_PRESS_PRESSING));
  page.event(KOT_EVENT_LEFT_MOUSE_DRAGGED, 13.5, 10);
  EXPECT_EQ(page.layer->get_HK_press_state(), uint32_t(HK_PRESS_MOVED));
  // The clock passes the 0.8 s at which a held press would have opened the menu, so the count of
  // zero is due to the motion.
  page.run_to(1);
  EXPECT_EQ(page.layer->get_HK_context_menu_opens(), 0u);
  // A double click never starts a press.
  ZQ_Ref<KOT_Event_Record> twice = mouse(KOT_EVENT_LEFT_MOUSE_DOWN, 10, 10);
  twice->click_count = 2;
  // The event goes straight to the layer because the helper sets the click count to 1.
  page.layer->HK_track_press_edit(twice.get(), nullptr);
  EXPECT_EQ(page.layer->get_HK_press_state(), uint32_t(HK_PRESS_IDLE));
  // A right mouse up after a still press opens the menu at once.
  page.event(KOT_EVENT_RIGHT_MOUSE_DOWN);
  page.event(KOT_EVENT_RIGHT_MOUSE_UP);
  // The clock did not move between press and release, so this menu comes from the release itself
  // and not from the timer.
  EXPECT_EQ(page.layer->get_HK_context_menu_opens(), 1u);
  EXPECT_EQ(page.layer->get_HK_press_state(), uint32_t(HK_PRESS_IDLE));
}

TEST(PagePress, ATouchPressShowsItsIndicatorUntilTwoSecondsAPointerOrTheServerNone) {
  struct Case {
    double radius;
    uint32_t facility_kind;
    bool shown;
  };
  // The indicator needs both a large touch radius and facility kind 1. The first case fails on the
  // radius of 3, the last on kind 2.
  const Case cases[] = {{3, 1, false}, {8, 1, true}, {8, 2, false}};
  for (const Case &c : cases) {
    Press_Page page;
    ZQ_Ref<KOT_User_Facility> facility(
        static_cast<KOT_User_Facility *>((new KOT_Server_User_Facility)->KOT_init_with_kind(c.facility_kind)));
    ZQ_Ref<KOT_Document> document((new KOT_Document)->KOF_init());
    document->user_facility = facility.get();
    page.layer->document = document.get();
    ZQ_Ref<KOT_Event_Record> touch = mouse(KOT_EVENT_LEFT_MOUSE_DOWN, 50, 40);
    touch->click_count = 1;
    touch->hit_tolerance = c.radius;
    page.layer->HK_track_press_edit(touch.get(), nullptr);
    // The indicator is looked up on each call, because it may not exist yet or may have been
    // removed; a missing one counts as not drawn.
    auto draws = [&] {
      KOT_Graphic_Master *indicator = page.layer->get_HK_press_indicator();
      return indicator && indicator->draw_part->get_KOT_does_draw();
    };
    EXPECT_EQ(draws(), c.shown) << c.radius;
    if (c.shown) {
      const KOT_Rectangle square = page.layer->get_HK_press_indicator()->bounds_part->bounds.graphic;
      // The side is twice the touch radius, 2·8 = 16, and the centre lies at the height of the
      // touch, y = 40.
      EXPECT_NEAR(square.maximum.x - square.minimum.x, 16, 1e-6);
      EXPECT_NEAR((square.minimum.y + square.maximum.y) / 2, 40, 1e-6);
    }
    // Released at 0.5 s: no menu; the indicator stays until the first tick
    // past 2 s.
    page.run_to(0.5);
    page.event(KOT_EVENT_LEFT_MOUSE_UP, 50, 40);
    // At 1.9 s the indicator must still show, although the release came at 0.5 s. The second
    // check, at 2.3 s, leaves room for the first tick after 2 s.
    page.run_to(1.9);
    EXPECT_EQ(draws(), c.shown) << c.radius;
    page.run_to(2.3);
    EXPECT_FALSE(draws()) << c.radius;
    EXPECT_EQ(page.layer->get_HK_context_menu_opens(), 0u);
    // The document and the facility are locals declared after the page and are destroyed before
    // it, so the plain pointers to them are cleared first.
    page.layer->document = nullptr;
    document->user_facility = nullptr;
  }
}

TEST(PageHighlight, ThemeFourDarkensAScrollingPagesBackgroundAndScrollViewOthersOnlyTheScrollView) {
  struct Case {
    uint32_t type;
    float scroll_red, background_red;  // afterwards
  };
  // Type 4 turns both backgrounds to red 0. Type 2 changes only the scroll view, to 0.878431, and
  // type 0 leaves the scroll view at the 0.5 set below. In both of these the page keeps its 1.
  const Case cases[] = {{4, 0, 0}, {2, 0.878431f, 1}, {0, 0.5f, 1}};
  for (const Case &c : cases) {
    const int32_t saved_mode = KOT_run_mode();
    KOT_set_run_mode(1);
    ZQ_Ref<HK_Graphic_Document> document;
    {
      Quiet_Log quiet;
      document.reset(HK_new_white_page_document(200, 100));
    }
    ASSERT_NE(document.get(), nullptr);
    auto *master = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
    auto *layer = static_cast<HK_Page_Layer *>(master->get_KOT_page_layer());
    // Scrolling is switched on before the highlight is set, as the darkening under test is that of
    // a scrolling page.
    master->get_KOT_page_swapping_layer()->set_KOT_does_scroll(1);
    ZQ_Ref<KOI_Scroll_View> scroll(
        static_cast<KOI_Scroll_View *>((new KOI_Scroll_View)->KOI_init_with_frame({{0, 0}, {100, 50}})));
    scroll->KOI_update_to_document_view(document->get_HK_page_view());
    ZQ_Ref<KOT_Color_Value> grey((new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(0.5f, 0.5f, 0.5f, 1));
    // A middle grey is used as the starting colour, since its 0.5 differs from the results
    // expected for types 4 and 2.
    scroll->KOI_update_background_color(grey.get());
    layer->HK_set_highlight(c.type);
    EXPECT_EQ(layer->get_KOT_interface_theme_type(), c.type);
    EXPECT_NEAR(static_cast<KOT_Color_Value *>(scroll->get_KOI_background_color())->color.component_1, c.scroll_red,
                1e-5) << c.type;
    auto *draw = static_cast<HK_Graphic_Draw *>(layer->get_HK_standard_background()->draw_part);
    EXPECT_NEAR(draw->attributes->fill_color->color.component_1, c.background_red, 1e-5) << c.type;
    // The page view is taken out of the scroll view while both are alive, and before the run mode
    // is restored.
    document->get_HK_page_view()->KOI_remove_from_superview();
    KOT_set_run_mode(saved_mode);
  }
}

TEST(CachedPageRenderer, WhileThePageCachesTheViewShowsCachedImagesElseItDrawsLive) {
  Zoom_Page page;
  auto *root = static_cast<HK_Layer *>(page.master->get_KOT_root_layer());
  KOT_Graphic_Master *g = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(root);
  ASSERT_NE(g, nullptr);
  auto *draw = static_cast<HK_Graphic_Draw *>(g->draw_part);
  draw->coordinate_mapping = static_cast<HK_Display_Layer *>(page.master->get_KOT_display_layer())->get_HK_display_mapping();
  // The frame is 40 by 40 and so covers 1600 pixels at scale 1, the number to which the pixel
  // counts below relate.
  g->source_part->HK_set_frame({{20, 20}, {60, 60}});
  draw->attributes->fill_mode = HK_FILL_WINDING;
  draw->attributes->fill_color->color = KOT_Color_Record{0, 0, 0, 1, 1, 0, 0, -1};  // blue
  // The frame was set on the source part, so the draw part has to fetch it before the graphic is
  // added and drawn.
  g->draw_part->HK_pull_source_data();
  root->get_HK_graphic_list()->HK_add_graphic(g);
  root->HK_rebuild_part_lists_recompute(1);
  // A red picture stands as the graphic's valid cached image.
  ZQP_Bitmap red;
  red.width = red.height = 40;
  red.pixels.assign(40 * 40 * 4, 0);
  // Pixels take four bytes each. The comma joins two assignments, red and alpha, while green and
  // blue keep the 0 from the line above.
  for (size_t i = 0; i < red.pixels.size(); i += 4) red.pixels[i] = 255, red.pixels[i + 3] = 255;
  ZQP_Image *picture = ZQP_image_from_bitmap(red);
  g->bounds_part->set_KOT_cached_image((new KOT_Bitmap_Image)->KOT_init_with_picture_density(picture, 1));
  // The test gives up its own reference once the bitmap image has been made from the picture.
  ZQP_image_release(picture);
  KOT_Page_Layer *layer = page.master->get_KOT_page_layer();
  // The graphic is blue when drawn live and its cached image is red, so the colour on the surface
  // tells which of the two was used.
  for (uint32_t mode : {uint32_t(KOT_PAGE_CACHE_NONE), uint32_t(KOT_PAGE_CACHE_ALL)}) {
    layer->set_KOT_page_cache_mode(mode);
    cairo_surface_t *surface = ZQP_pixel_surface_create(200, 100);
    {
      // The context lives in an inner scope and is flushed there, so drawing is complete and the
      // context gone before the surface is read and destroyed.
      ZQ_Ref<HK_CG_Drawing_Context> c((new HK_CG_Drawing_Context)->HK_init_with_surface_width_height(surface, 200, 100));
      page.view->HK_draw_using_device(c.get());
      EXPECT_EQ(c->draws_from_image_caches, 0);  // the pass restores the flag
      c->HK_flush();
    }
    ZQP_Bitmap drawn;
    ASSERT_TRUE(ZQP_pixel_surface_read(surface, &drawn));
    ZQP_surface_destroy(surface);
    uint32_t reds = 0, blues = 0;
    for (size_t i = 0; i < drawn.pixels.size(); i += 4) {
      // The conditions count as 0 or 1. Requiring one channel above 200 and the other below 60
      // leaves out white, which is high in both, and blended edge pixels.
      reds += drawn.pixels[i] > 200 && drawn.pixels[i + 2] < 60;
      blues += drawn.pixels[i + 2] > 200 && drawn.pixels[i] < 60;
    }
    const bool caching = mode != KOT_PAGE_CACHE_NONE;
    // More than 1000 of the 1600 pixels must have the expected colour, which allows for losses at
    // the edges. The other colour must not appear at all.
    EXPECT_GT(caching ? reds : blues, 1000u) << mode;
    EXPECT_EQ(caching ? blues : reds, 0u) << mode;
  }
  layer->set_KOT_page_cache_mode(KOT_PAGE_CACHE_NONE);
}

// A page whose graphics went stale is cached again by the stale pass, in
// the caching mode set before it, and the pass returns only once every
// render is stored: on the virtual clock no time passes and nothing times
// out. While focus caching (mode 1) stale passes do nothing.
TEST(CachedPageRenderer, AStalePassStoresEveryRenderOfTheStaleGraphicsBeforeItReturns) {
  Press_Page page;
  HK_Cached_Page_Renderer *cache = page.cache();
  auto *root = static_cast<HK_Layer *>(page.master->get_KOT_root_layer());
  std::vector<ZQT_Box *> stale;
  for (int i = 0; i < 6; ++i) {
    // The boxes are 15 wide and start 20 apart, from 10 to 25 up to 110 to 125, so no two overlap.
    ZQT_Box *box = zqt_new_box(root, {{10.0 + 20 * i, 10}, {25.0 + 20 * i, 40}}, 1, 0, 0);
    root->get_HK_graphic_list()->HK_add_graphic(box);
    stale.push_back(box);
  }
  // This box is never marked stale. Its state must remain NONE after the pass, which shows that
  // the pass selects by state and does not render the whole page.
  ZQT_Box *untouched = zqt_new_box(root, {{10, 50}, {30, 70}}, 0, 0, 1);
  root->get_HK_graphic_list()->HK_add_graphic(untouched);
  root->HK_rebuild_part_lists_recompute(1);
  // There are fewer workers than boxes, so some renders must queue, and the pass has to wait for
  // those too.
  ZQP_Worker_Pool pool(3);
  cache->KOT_use_worker_pool(&pool);
  cache->KOT_setup_cache_bounds_with_backing_scale(1.0);
  cache->KOT_set_caching_mode(0);
  ASSERT_EQ(cache->get_KOT_chain_state(), uint32_t(KOT_CHAIN_IDLE));
  for (ZQT_Box *box : stale) box->bounds_part->image_cache_state = KOT_IMAGE_CACHE_STALE;
  // The clock is virtual and moves only when told to, so an equal time afterwards shows that the
  // pass did not wait by advancing it.
  const double before = ZQP_clock_now();
  std::string said = stderr_of([&] { cache->KOT_cache_stale(); });
  EXPECT_EQ(said.find("Dispatching timed out."), std::string::npos) << said;
  EXPECT_EQ(cache->get_KOT_renders_in_flight(), 0u);
  for (ZQT_Box *box : stale) {
    EXPECT_EQ(box->bounds_part->image_cache_state, uint32_t(KOT_IMAGE_CACHE_VALID));
    EXPECT_NE(box->bounds_part->cached_image, nullptr);
  }
  EXPECT_EQ(untouched->bounds_part->image_cache_state, uint32_t(KOT_IMAGE_CACHE_NONE)) << "only stale images render";
  EXPECT_EQ(ZQP_clock_now(), before);

  // Every valid image goes stale; in focus caching a stale pass leaves
  // them so, and a mode back to 0 clears the focus caching.
  cache->KOT_invalidate_all();
  for (ZQT_Box *box : stale) EXPECT_EQ(box->bounds_part->image_cache_state, uint32_t(KOT_IMAGE_CACHE_STALE));
  // The state is forced directly, without starting a focus caching, to test how the stale pass
  // reacts to it.
  cache->chain_state = KOT_CHAIN_ACTIVE;
  cache->KOT_cache_stale();
  EXPECT_EQ(cache->get_KOT_renders_in_flight(), 0u);
  for (ZQT_Box *box : stale) EXPECT_EQ(box->bounds_part->image_cache_state, uint32_t(KOT_IMAGE_CACHE_STALE));
  cache->KOT_set_caching_mode(0);
  EXPECT_EQ(cache->get_KOT_chain_state(), uint32_t(KOT_CHAIN_IDLE));
  for (ZQT_Box *box : stale) {
    // Both the stale state and the cache role are set again after the mode change, so the last
    // pass starts from the same point for every box.
    box->bounds_part->image_cache_state = KOT_IMAGE_CACHE_STALE;
    box->edit_part->set_KOT_cache_role(KOT_CACHE_ROLE_NONE);
  }
  // The captured text is discarded; this pass is judged by the image states alone.
  stderr_of([&] { cache->KOT_cache_stale(); });
  for (ZQT_Box *box : stale) EXPECT_EQ(box->bounds_part->image_cache_state, uint32_t(KOT_IMAGE_CACHE_VALID));
  // The pool ends before the page does, so the cache must let go of it here.
  cache->KOT_use_worker_pool(nullptr);
}

TEST(PageScrollIndicators, EachBarShowsOnlyWhilePartOfItsExtentIsHidden) {
  Zoom_Page page;
  auto *layer = static_cast<HK_Page_Layer *>(page.master->get_KOT_page_layer());
  // A page that does not scroll shows no bars.
  layer->HK_show_scroll_indicators(0);
  EXPECT_EQ(layer->get_HK_horizontal_scroll_bar(), nullptr);
  page.master->get_KOT_page_swapping_layer()->set_KOT_does_scroll(1);
  page.content->KOI_does_clip_to_bounds = 1;  // as a scroll view's clip view does
  struct Case {
    double width, height;  // of the page view in its 200 x 100 superview
    bool horizontal, vertical;
  };
  const Case cases[] = {{200, 300, false, true}, {400, 100, true, false}, {400, 300, true, true}};
  for (const Case &c : cases) {
    // Frame and bounds get the same size, so the view is enlarged without being scaled. A width of
    // 400 against the 200 of the superview hides half the page, while a height of 100 hides
    // nothing.
    page.view->KOI_update_to_frame_bounds({{0, 0}, {c.width, c.height}}, {{0, 0}, {c.width, c.height}});
    layer->HK_show_scroll_indicators(1);
    EXPECT_EQ(layer->get_HK_press_state(), uint32_t(HK_PRESS_SCROLLED));
    for (auto [bar, shown] : {std::pair{layer->get_HK_horizontal_scroll_bar(), c.horizontal},
                              std::pair{layer->get_HK_vertical_scroll_bar(), c.vertical}}) {
      // A bar that is not needed may be missing altogether or, if an earlier case made it, exist
      // without being drawn. Both count as not shown.
      if (!shown && !bar) continue;
      ASSERT_NE(bar, nullptr) << c.width << " x " << c.height;
      EXPECT_EQ(bar->draw_part->get_KOT_does_draw(), shown ? 1 : 0) << c.width << " x " << c.height;
      if (shown) { EXPECT_EQ(bar->draw_part->get_KOT_does_print(), 0); }
    }
  }
  // The horizontal bar spans the visible half of the width.
  const KOT_Rectangle along = layer->get_HK_horizontal_scroll_bar()->bounds_part->bounds.reference;
  // The last case left a page width of 400 with 200 visible. Half of the visible 200 is 100, and
  // the bar is 5 shorter than that.
  EXPECT_NEAR(along.maximum.x - along.minimum.x, 100 - 5, 1e-9);
  EXPECT_EQ(layer->HK_remove_scroll_indicators(), 1);
  EXPECT_EQ(layer->get_HK_horizontal_scroll_bar(), nullptr);
  // The return value tells whether there was anything to remove: 1 the first time and 0 once the
  // bars are gone.
  EXPECT_EQ(layer->HK_remove_scroll_indicators(), 0);
}

}  // namespace magnification_test
