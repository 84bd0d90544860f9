// The public graphic and layer: the public layer as its edit part's event
// qualifier turning mouse events into the hit, hover and drag hooks of
// the graphics under the pointer, the hit message, the geometry and theme
// operations, and recursion copies.
#include "engine/hk_library.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_qualifier_codes.h"
#include "engine/public/zqpublic_graphic.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "engine/tests/support/hk_public_hook_logger.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <string>

namespace public_graphic_test {

using ZQT_Logging_Public = ZQT_Hook_Logger<ZQPUBLIC_Graphic>;

// Builds one layer holding two 40 x 40 rectangles, A at x 0 to 40 and B at x 100 to 140, both at y
// 0 to 40. So x 70 is empty space and x 500 lies outside the 300 x 300 host view. Members are
// destroyed in reverse order of declaration, so the layer goes before the mapping, view and page
// that were handed to it or its parts as plain pointers.
struct Public_Scene {
  Console_Reports quiet;
  ZQ_Ref<HK_Page_Point_Mapping> mapping{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<KOT_View_Master> view{(new KOT_View_Master)->KOF_init()};
  ZQ_Ref<KOT_Page_Layer> page{(new KOT_Page_Layer)->KOT_init_with_view_master(view.get())};
  ZQ_Ref<KOT_Document> document{(new KOT_Document)->KOF_init()};
  ZQ_Ref<KOI_View> host{(new KOI_View)->KOI_init_with_frame(KOT_Rectangle{{0, 0}, {300, 300}})};
  ZQ_Ref<HK_Layer> layer;
  ZQPUBLIC_Layer *layer_public = nullptr;  // the layer's script part's
  ZQT_Logging_Public *a = nullptr;         // the graphics' script parts'
  ZQT_Logging_Public *b = nullptr;
  // One string for both loggers, which hold its address. Entries of A and B land in it in the
  // order the hooks ran, so a test can check the order across the two graphics.
  std::string log;

  Public_Scene() {
    // What start-up does: the public objects' operations for programs.
    HK_initialize_library(1, uint32_t(KOT_run_mode()));
    // The two rectangles are equal, so data and view coordinates coincide and an event at 10, 10
    // falls on the graphic whose frame holds 10, 10. The maps are updated only after both are set.
    mapping->HK_set_data_rect({{0, 0}, {300, 300}});
    mapping->HK_set_view_rect({{0, 0}, {300, 300}});
    mapping->HK_update_maps();
    // The page is lent to the view by plain assignment, without a retain here; the destructor sets
    // the field back to null before either reference is released.
    view->page_layer = page.get();
    page->set_KOT_document(document.get());
    page->set_KOT_host_view(host.get());
    page->set_KOT_does_use_event_qualifiers(1);
    // The layer record keeps the run mode of the first layer made: 1.
    KOT_set_run_mode(1);
    HK_Layer::HK_class_information();
    layer.reset(zqt_new_layer());
    KOT_set_run_mode(1);
    // The layer gets this edit part before anything calls edit(), which casts without a check and
    // so depends on the part being an HK_Layer_Edit.
    auto *made = (new HK_Layer_Edit)->KOT_init_with_master(layer.get());
    made->is_owned = 1;
    layer->set_KOT_edit_part(made);
    layer->widget = view.get();
    auto *layer_draw = static_cast<HK_Layer_Draw *>(layer->draw_part);
    // The mapping is appended, so its index is length - 1; choosing that index makes it the
    // current one whatever the list held before.
    layer_draw->HK_add_subcoordinate(mapping.get());
    layer_draw->set_HK_current_subcoordinate_index(layer_draw->get_HK_subcoordinates()->length - 1);
    // Runs before the first add_rectangle, which takes the content index from this edit part and
    // uses it without a null check.
    edit()->HK_ensure_edit_helpers();
    // A goes in first and so has list index 0, B index 1; the tests read these values back from
    // hitIndex.
    a = add_rectangle("A", 0);
    b = add_rectangle("B", 100);
    layer_public = (new ZQPUBLIC_Layer)->init_HK_with_master(layer.get());
    layer->get_KOT_script_part()->set_KOT_public_object(layer_public);
    // Needs the edit part in place, since it puts layer_public in that part's qualifier slot.
    layer_public->enableEventQualifier();
  }
  ~Public_Scene() {
    // The slot is emptied in the destructor's body, while the layer and its edit part still exist,
    // so the edit part holds no pointer to the public layer during the release of the members.
    edit()->set_HK_event_qualifier(nullptr);
    view->page_layer = nullptr;
  }
  HK_Layer_Edit *edit() const { return static_cast<HK_Layer_Edit *>(layer->edit_part); }
  // Makes a rectangle in the layer, connects its parts by hand and hangs a logging public object
  // on its script part. The order counts: the frame goes to the source part, the draw part pulls
  // it from there, and only then does the content index register the graphic and rebuild its
  // lists. The caller gets a borrowed pointer.
  ZQT_Logging_Public *add_rectangle(const char *name, double x) {
    KOT_Graphic_Master *g = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer.get());
    g->widget = view.get();
    auto *draw = static_cast<HK_Graphic_Draw *>(g->draw_part);
    draw->coordinate_mapping = mapping.get();
    // The test points, such as 10, 10, lie inside the frame and not on its outline, so the
    // rectangle is given a filled interior.
    draw->attributes->fill_mode = HK_FILL_WINDING;
    if (g->edit_part) g->edit_part->does_draw_through_edit_part = 0;
    g->source_part->HK_set_frame(KOT_Rectangle{{x, 0}, {x + 40, 40}});
    draw->HK_pull_source_data();
    auto *index = static_cast<HK_Layer_Content_Index *>(edit()->get_HK_content_index());
    index->HK_register_graphic(g);
    index->HK_rebuild_part_lists();
    auto *p = new ZQT_Logging_Public;
    p->init_HK_with_master(g);
    p->name = name;
    p->log = &log;
    g->get_KOT_script_part()->set_KOT_public_object(p);
    return p;
  }
  // Hands a one-click event straight to the public layer, in place of the edit part. The result is
  // the qualifier's answer and does not tell whether a hook ran: a drag with no press before it
  // answers 1 and logs nothing.
  uint8_t send(uint32_t kind, double x, double y, uint32_t buttons = 0) {
    ZQ_Ref<KOT_Event_Record> e((new KOT_Event_Record)->KOF_init());
    e->location = KOT_Point{x, y};
    e->click_count = 1;
    e->pressed_buttons = buttons;
    return layer_public->HK_handle_event_edit_event(kind, edit(), e.get());
  }
  // Empties the log as it returns it, so an expectation sees only the hooks run since the last
  // call. Tests also call it just to drop the entries of a set-up event.
  std::string take_log() {
    std::string out = log;
    log.clear();
    return out;
  }
};

TEST(PublicLayer, TakesTheQualifierSlotAndGivesItBack) {
  Public_Scene s;
  EXPECT_EQ(s.edit()->get_HK_event_qualifier(), static_cast<ZQ_Root *>(s.layer_public));
  s.layer_public->disableEventQualifier();
  EXPECT_EQ(s.edit()->get_HK_event_qualifier(), nullptr);
  s.layer_public->enableEventQualifier();
  // Without event qualifiers in use the edit part goes on by itself.
  s.page->set_KOT_does_use_event_qualifiers(0);
  // The point is inside A and the qualifier has been enabled again, so only the page's switch
  // differs from a normal press; the empty log is due to that switch and not to a miss.
  EXPECT_EQ(s.send(HK_QUALIFIER_MOUSE_DOWN, 10, 10), 1);
  EXPECT_EQ(s.take_log(), "");
}

TEST(PublicLayer, HoverMovesSendTheUnhoverOfThePreviousGraphicFirst) {
  Public_Scene s;
  EXPECT_EQ(s.send(HK_QUALIFIER_MOUSE_MOVED, 10, 10), 1);
  // The retrieve hook runs before the hover hook, so whatever a graphic fetches in the first is
  // there for the second.
  EXPECT_EQ(s.take_log(), "A.retrieve A.hover ");
  EXPECT_EQ(s.layer_public->get_HK_hit_graphic(), s.a->get_KOT_graphic_master());
  EXPECT_EQ(s.layer_public->hitIndex, 0u);
  // A onto A: no unhover.
  s.send(HK_QUALIFIER_MOUSE_MOVED, 12, 12);
  EXPECT_EQ(s.take_log(), "A.retrieve A.hover ");
  // x 110 is inside B's 100 to 140. A is told that the pointer has left before B hears anything.
  s.send(HK_QUALIFIER_MOUSE_MOVED, 110, 10);
  EXPECT_EQ(s.take_log(), "A.unhover B.retrieve B.hover ");
  EXPECT_EQ(s.layer_public->hitIndex, 1u);
  // The index is written to the public object of the graphic as well as to that of the layer.
  EXPECT_EQ(s.b->hitIndex, 1u);
  // Empty space, then outside the view.
  s.send(HK_QUALIFIER_MOUSE_MOVED, 70, 10);
  // x 70 lies between A's right edge at 40 and B's left edge at 100, so B is left and no graphic
  // is entered.
  EXPECT_EQ(s.take_log(), "B.unhover ");
  EXPECT_EQ(s.layer_public->get_HK_hit_graphic(), nullptr);
  s.send(HK_QUALIFIER_MOUSE_MOVED, 10, 10);
  s.take_log();
  // x 500 is beyond the 300 wide view. The move just before put the pointer back on A, so there is
  // a hover to end.
  EXPECT_EQ(s.send(HK_QUALIFIER_MOUSE_MOVED, 500, 10), 1);
  EXPECT_EQ(s.take_log(), "A.unhover ");
  // The pointer leaving (a nil move) answers 0.
  s.send(HK_QUALIFIER_MOUSE_MOVED, 10, 10);
  s.take_log();
  // send makes an event in each call, so a nil one has to go to the handler directly. A is still
  // the hovered graphic and must get its unhover even without a location.
  EXPECT_EQ(s.layer_public->HK_handle_event_edit_event(HK_QUALIFIER_MOUSE_MOVED, s.edit(), nullptr), 0);
  EXPECT_EQ(s.take_log(), "A.unhover ");
}

TEST(PublicLayer, PressDragAndReleaseOverGraphicsAndEmptySpace) {
  Public_Scene s;
  EXPECT_EQ(s.send(HK_QUALIFIER_MOUSE_DOWN, 10, 10), 1);
  EXPECT_EQ(s.take_log(), "A.retrieve A.hit ");
  EXPECT_EQ(s.send(HK_QUALIFIER_MOUSE_DRAGGED, 12, 12), 1);
  EXPECT_EQ(s.a->didDrag, 1);
  // Released over the graphic: the hit stays.
  s.send(HK_QUALIFIER_MOUSE_UP, 12, 12);
  // The log was not taken after the drag, so it holds the drag's entry followed by that of the
  // release.
  EXPECT_EQ(s.take_log(), "A.dragged A.unhit ");
  EXPECT_EQ(s.layer_public->get_HK_hit_graphic(), s.a->get_KOT_graphic_master());
  // Released over empty space: the hit is cleared.
  s.send(HK_QUALIFIER_MOUSE_UP, 70, 10);
  EXPECT_EQ(s.layer_public->get_HK_hit_graphic(), nullptr);
  // No hit is stored as the largest uint32_t value, because 0 is the index of a real graphic, here
  // A.
  EXPECT_EQ(s.layer_public->hitIndex, 0xFFFFFFFFu);
  s.take_log();
  // A graphic that does not process hits: 1, and the hit is kept.
  s.send(HK_QUALIFIER_MOUSE_DOWN, 10, 10);
  s.take_log();
  // A was pressed again just above and is the current hit. Without that press, a kept hit could
  // not be told from one that was never set.
  s.b->doesProcessHit = 0;
  EXPECT_EQ(s.send(HK_QUALIFIER_MOUSE_DOWN, 110, 10), 1);
  EXPECT_EQ(s.take_log(), "");
  EXPECT_EQ(s.layer_public->get_HK_hit_graphic(), s.a->get_KOT_graphic_master());
}

// Every kind is sent at 10, 10, which is inside A, so an empty log comes from the kind or the
// missing press and not from the position. The pointer readout and the drag answer 1, the other
// kinds 0.
TEST(PublicLayer, KindsAnsweredWithoutDispatch) {
  Public_Scene s;
  struct Case {
    uint32_t kind;
    uint32_t buttons;
    uint8_t answer;
  };
  const Case cases[] = {{HK_QUALIFIER_KEY_EQUIVALENT, 0, 0}, {HK_QUALIFIER_POINTER_READOUT, 0, 1},
                        {HK_QUALIFIER_CURSOR_UPDATE, 0, 0},  {HK_QUALIFIER_SCROLL_WHEEL, 0, 0},
                        {HK_QUALIFIER_MOUSE_EXITED, 1, 0},   {HK_QUALIFIER_MOUSE_DRAGGED, 0, 1}};
  for (const Case &c : cases) EXPECT_EQ(s.send(c.kind, 10, 10, c.buttons), c.answer) << c.kind;
  EXPECT_EQ(s.take_log(), "");
}

TEST(PublicGraphic, HitMessageThemeAndRotation) {
  Public_Scene s;
  // The planted 4 and 1.5 would show in the message if the reset did not clear them.
  s.a->hitIndex = 4;
  s.a->hitXValue = 1.5;
  s.a->resetHitParameters();
  s.a->encodeHitMessage();
  EXPECT_EQ(KOF_text(s.a->hitMessage), "Graphic # 0\nx = 0,y = 0");
  auto *edit = static_cast<HK_Graphic_Edit *>(s.a->get_KOT_graphic_master()->get_KOT_edit_part());
  // Only 7 is translated, to highlight style 1; the other types are stored as given. The expected
  // styles run 1, 2, 101, 0, 1, each different from the one before, so a call without effect would
  // show.
  for (uint32_t type : {7u, 2u, 101u, 0u, 1u}) {
    s.a->setInterfaceThemeBehaviorType(type);
    EXPECT_EQ(edit->get_HK_highlight_style(), type == 7 ? 1u : type);
  }
  // Angles go in as degrees and come back as radians, 90 giving 1.5707963. A turn adds to the
  // present rotation, so the later turn by 0 keeps the quarter turn and does not reset it.
  s.a->rotateAboutCenterByAngle(0);
  EXPECT_EQ(s.a->rotationAngle(), 0);
  s.a->rotateAboutCenterByAngle(90);
  EXPECT_NEAR(s.a->rotationAngle(), 1.5707963267948966, 1e-15);
  s.a->rotateAboutCenterByAngle(0);
  EXPECT_NEAR(s.a->rotationAngle(), 1.5707963267948966, 1e-15);
}

TEST(PublicGraphic, GeometryHidingAndColours) {
  Public_Scene s;
  KOT_Graphic_Master *g = s.a->get_KOT_graphic_master();
  s.a->moveCenterToXValueYValue(100, 100);
  KOT_Rectangle r = g->bounds_part->bounds.reference;
  EXPECT_DOUBLE_EQ((r.minimum.x + r.maximum.x) / 2, 100);
  EXPECT_DOUBLE_EQ((r.minimum.y + r.maximum.y) / 2, 100);
  // Moving an edge keeps the size: with a height of 40 the other edge lands at 7 + 40 = 47. The
  // bottom edge is the minimum y.
  s.a->moveBottomEdgeToValue(7);
  r = g->bounds_part->bounds.reference;
  EXPECT_DOUBLE_EQ(r.minimum.y, 7);
  EXPECT_DOUBLE_EQ(r.maximum.y, 47);
  // A negative width counts as 0 and does not flip the rectangle. The centre stays at x 100, so
  // left and right edges meet there.
  s.a->sizeToCenteredWidthHeight(-3, 10);
  r = g->bounds_part->bounds.reference;
  EXPECT_DOUBLE_EQ(r.maximum.x - r.minimum.x, 0);
  EXPECT_DOUBLE_EQ(r.minimum.x, 100);
  EXPECT_DOUBLE_EQ(r.maximum.y - r.minimum.y, 10);
  EXPECT_EQ(s.a->isHidden(), 0);
  s.a->setIsHidden(1);
  EXPECT_EQ(s.a->isHidden(), 1);
  // The curve's colour is the stroke colour of the attributes; green arrives in component_2 and
  // alpha in component_4.
  s.a->setCurveRedGreenBlueAlpha(1, 0.5, 0, 0.25);
  const KOT_Color_Record c = static_cast<HK_Graphic_Draw *>(g->draw_part)->attributes->stroke_color->color;
  EXPECT_EQ(c.type, 0);
  EXPECT_FLOAT_EQ(c.component_2, 0.5f);
  EXPECT_FLOAT_EQ(c.component_4, 0.25f);
  EXPECT_EQ(c.index, -1);
  // Removed: nothing more happens and the answers are the neutral ones.
  ZQ_Autorelease_Scope scope;
  // The autorelease scope opened just above lasts to the end of the test, so objects that remove
  // autoreleases outlive the calls made on s.a below.
  s.a->remove();
  EXPECT_EQ(s.a->get_KOT_graphic_master(), nullptr);
  EXPECT_EQ(s.a->isHidden(), 1);
  EXPECT_EQ(s.a->rotationAngle(), 0);
  s.a->moveBottomEdgeToValue(1);
  // Only B is left of the two graphics, and the move just above had no graphic to act on.
  EXPECT_EQ(HK_graphic_list_of(s.layer.get())->get_HK_graphic_count(), 1u);
}

TEST(PublicGraphic, RecurAppendsAtTheEndThenReusesItsCopy) {
  Public_Scene s;
  HK_Graphic_List *list = HK_graphic_list_of(s.layer.get());
  ASSERT_EQ(list->get_HK_graphic_count(), 2u);
  KOT_Graphic_Master *b = s.b->get_KOT_graphic_master();
  auto recursion_at = [&](uint32_t i) {
    return list->HK_graphic_at_index(i)->get_KOT_script_part()->get_KOT_recursion_count();
  };
  s.b->recur();
  ASSERT_EQ(list->get_HK_graphic_count(), 3u);
  KOT_Graphic_Master *copy = list->HK_graphic_at_index(2);
  EXPECT_NE(copy, b);
  EXPECT_EQ(copy->get_KOF_class(), b->get_KOF_class());
  // A copy counts one more than the graphic it was made from: B has 0, its copy 1.
  EXPECT_EQ(recursion_at(2), 1u);
  // Again: the copy after it is reused.
  s.b->recur();
  EXPECT_EQ(list->get_HK_graphic_count(), 3u);
  EXPECT_EQ(list->HK_graphic_at_index(2), copy);
  // A graphic followed by one that is no copy gets a new copy inserted.
  s.a->recur();
  // A is followed by B, which is not its copy, so the new one goes in at index 1 and B moves to 2,
  // with B's own copy at 3.
  ASSERT_EQ(list->get_HK_graphic_count(), 4u);
  EXPECT_EQ(recursion_at(1), 1u);
  EXPECT_EQ(list->HK_graphic_at_index(2), b);
  // stopRecur marks the copies after the graphic transient.
  s.b->stopRecur();
  // The list now reads A, copy of A, B, copy of B. stopRecur on B marks what follows B and leaves
  // B itself as it was.
  EXPECT_EQ(copy->get_KOT_is_transient(), 1);
  EXPECT_EQ(copy->get_KOT_script_part()->get_KOT_last_run_state(), uint32_t(KOT_RUN_STATE_STEPPED));
  EXPECT_EQ(b->get_KOT_is_transient(), 0);
}

TEST(PublicGraphic, AProtectedProgramReachesItsPublicObjectByName) {
  Public_Scene s;
  KOT_Graphic_Master *g = s.a->get_KOT_graphic_master();
  KOT_Graphic_Script *script = g->get_KOT_script_part();
  s.a->setSourceCode(
      "@@method(scope = class) (id) stored;\n"
      "[[Graphic stored] rotateAboutCenterByAngle: 90.0];\n"
      "[[Graphic stored] moveCenterToXValue: 50.0 yValue: 60.0];");
  // Setting the source is enough to switch animation on; execute has not been called yet.
  EXPECT_EQ(script->get_KOT_is_animating(), 1);
  s.a->execute();
  EXPECT_EQ(script->get_KOT_compile_state(), uint32_t(KOT_COMPILE_STATE_COMPILED));
  EXPECT_EQ(script->get_KOT_last_run_state(), uint32_t(KOT_RUN_STATE_STEPPED));
  EXPECT_NEAR(s.a->rotationAngle(), 1.5707963267948966, 1e-15);
  const KOT_Rectangle r = g->bounds_part->bounds.reference;
  EXPECT_DOUBLE_EQ((r.minimum.x + r.maximum.x) / 2, 50);
  EXPECT_DOUBLE_EQ((r.minimum.y + r.maximum.y) / 2, 60);
  // An operation outside the public list is refused in protective mode.
  s.a->setSourceCode("[[Graphic stored] KOF_retain];");
  s.a->execute();
  EXPECT_EQ(script->get_KOT_last_run_state(), uint32_t(KOT_RUN_STATE_FAILED));
}

}  // namespace public_graphic_test

namespace public_graphic_test {

// Byte, short and unsigned parameters of the public operations take the
// script's integers as a C call converts them; a value the parameter cannot
// hold is refused with a report and nothing is set.
TEST(PublicGraphic, IntegerArgumentsReachNarrowParameters) {
  // runs chooses the expected run state, hidden the value read afterwards. A uint8_t holds 0 to
  // 255: cut down to a byte, -1 would become 255 and show in hidden, but 256 would become 0, the
  // starting value, so for that row only the failed run state tells a refusal from a silent cut.
  struct Row {
    const char *send;
    bool runs;
    uint8_t hidden;
  } rows[] = {{"[[Graphic stored] setIsHidden: 1];", true, 1},
              {"[[Graphic stored] setIsHidden: 0];", true, 0},
              {"unsigned char b = 1; [[Graphic stored] setIsHidden: b];", true, 1},
              {"short h = 1; [[Graphic stored] setIsHidden: h];", true, 1},
              {"unsigned int u = 1; [[Graphic stored] setIsHidden: u];", true, 1},
              {"long v = 1; [[Graphic stored] setIsHidden: v];", true, 1},
              {"[[Graphic stored] setIsHidden: 256];", false, 0},
              {"[[Graphic stored] setIsHidden: -1];", false, 0}};
  for (const Row &row : rows) {
    Public_Scene s;
    KOT_Graphic_Script *script = s.a->get_KOT_graphic_master()->get_KOT_script_part();
    // Starting from 0, an accepted 1 must change the value, while a refused row must leave this 0
    // in place.
    s.a->setIsHidden(0);
    const std::string text = std::string("@@method(scope = class) (id) stored;\n") + row.send;
    s.a->setSourceCode(text.c_str());
    s.a->execute();
    EXPECT_EQ(script->get_KOT_last_run_state(),
              uint32_t(row.runs ? KOT_RUN_STATE_STEPPED : KOT_RUN_STATE_FAILED))
        << row.send;
    EXPECT_EQ(s.a->isHidden(), row.hidden) << row.send;
  }
}

}  // namespace public_graphic_test
