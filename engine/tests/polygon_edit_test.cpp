// Point editing of the polygon kind: the refusal texts, vertex and segment
// hits, moves by drag and arrow keys with closed ends kept together, insert
// and remove with Shift, one "Point Edit" history entry per editing, the
// data operation kept in step and the status texts.
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/kinds/hk_data_operation_protocol.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/hk_polygon_edit.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_context_menu.h"
#include "engine/parts/hk_layer_edit_interface.h"
#include "engine/parts/hk_page_display_interface.h"
#include "engine/parts/hk_popup_behaviour_interface.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_position_readout.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/view/kot_widget_host_view.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <string>
#include <limits>
#include <utility>
#include <vector>

namespace polygon_edit_test {

using Pairs = std::vector<std::pair<double, double>>;

// A polygon graphic with its edit part, ready for point editing. The data rectangle and the view
// rectangle are both 0..200 on each axis, so an event at (50, 30) means the data point (50, 30)
// and the tests can compare mouse places with stored points directly.
struct Edit_Scene {
  // Declared before the graphic on purpose: members are destroyed in reverse order, so the
  // graphic, whose draw part points at this mapping, is let go first.
  ZQ_Ref<HK_Page_Point_Mapping> mapping{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<KOT_Graphic_Master> g{nullptr};

  Edit_Scene() {
    mapping->HK_set_data_rect({{0, 0}, {200, 200}});
    mapping->HK_set_view_rect({{0, 0}, {200, 200}});
    mapping->HK_update_maps();
    // Set before the graphic is made, because the parts are made along with it and edit() relies
    // on the edit part being there.
    KOT_set_run_mode(1);
    g.reset(HK_Polygon::HK_class_information()->HK_new_graphic_with_parent(nullptr));
    draw()->coordinate_mapping = mapping.get();
    draw()->attributes->stroke_mode = 2;
  }
  HK_Polygon_Source *source() const { return static_cast<HK_Polygon_Source *>(g->source_part); }
  HK_Polygon_Draw *draw() const { return static_cast<HK_Polygon_Draw *>(g->draw_part); }
  HK_Polygon_Edit *edit() const { return static_cast<HK_Polygon_Edit *>(g->edit_part); }
  // Replaces the points behind the edit part's back, so this adds no history entry and starts no
  // editing. The source's geometry is updated before the draw part pulls from it; the other way
  // round the draw part would keep the view points of the previous polygon.
  void set(const Pairs &pairs) {
    KOG_Point_Array *a = source()->get_HK_points();
    a->count = 0;
    for (auto [x, y] : pairs) a->KOG_append_point(KOG_Point{x, y});
    source()->HK_update_geometry();
    draw()->HK_pull_source_data();
  }
  Pairs points() const {
    Pairs out;
    KOG_Point_Array *a = source()->get_HK_points();
    for (uint32_t i = 0; i < a->count; ++i) out.emplace_back(a->elements[i].x, a->elements[i].y);
    return out;
  }
  // Counts the "Point Edit" titles in the edit part's own history; each comparison adds 0 or 1.
  // Other entries may be present without disturbing the count.
  uint32_t point_edits() const {
    uint32_t n = 0;
    for (uint32_t i = 0; i < edit()->KOT_history_step_count(); ++i)
      n += edit()->history_titles->elements[i]->KOF_utf8_value() == "Point Edit";
    return n;
  }
  // Hands a mouse event straight to the point editing method, with no view or tool in between. The
  // first left press only starts an editing, so tests that want to pick a vertex press twice. The
  // answer is the method's own: 1 where ending an editing reports a change.
  uint8_t send(uint32_t type, double x, double y, uint32_t flags = 0, uint32_t clicks = 1) {
    ZQ_Ref<KOT_Event_Record> e((new KOT_Event_Record)->KOF_init());
    e->type = type;
    e->location = KOT_Point{x, y};
    e->modifier_flags = flags;
    e->click_count = clicks;
    return edit()->HK_edit_points_with_mouse(e.get());
  }
  // The character serves as both the plain and the modifier-free one, and the key code is 0, so a
  // key has to be recognised by its character.
  uint8_t key(uint32_t character, uint32_t flags = 0) {
    ZQ_Ref<KOT_Event_Record> e(
        (new KOT_Event_Record)
            ->KOT_init_with_type_modifier_flags_character_character_ignoring_modifiers_is_repeat_key_code(
                KOT_EVENT_KEY_DOWN, flags, character, character, 0, 0));
    return edit()->HK_edit_points_with_mouse(e.get());
  }
};

// Closed by repeating its first point: indices 0 and 4 are one corner and have to move together.
// Segment i runs from point i to point i + 1, so segment 1 is the right side, x = 50 from y = 10
// to y = 50.
const Pairs kSquare = {{10, 10}, {50, 10}, {50, 50}, {10, 50}, {10, 10}};

// Records what the data operation is told.
class Recording_Data_Operation : public ZQ_Root, public HK_Data_Operation_Protocol {
 public:
  // One text in calling order, each call closed by a semicolon, so a single comparison checks the
  // order, the indices and the values together.
  std::string calls;
  void HK_prepare_frame_change() override { calls += "prepare;"; }
  void HK_resolve_neighbours() override { calls += "resolve;"; }
  void HK_remove_own_value_at(uint32_t i) override { calls += "remove " + std::to_string(i) + ";"; }
  // Coordinates are cut to whole numbers: 50.7 would be noted as 50. Tests that read this text
  // should use whole coordinates.
  void HK_set_own_value_at_to(uint32_t i, KOT_Point p) override {
    calls += "set " + std::to_string(i) + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ";";
  }
  // Notes the index first and then x alone, although the point comes first in the call: a point
  // (30, 50) put in at 2 reads "insert 2 30;".
  void HK_insert_own_value_at(KOT_Point p, uint32_t i) override {
    calls += "insert " + std::to_string(i) + " " + std::to_string(int(p.x)) + ";";
  }
  void HK_redisplay_page() override { calls += "redisplay;"; }
  // What the polygon's source never sends.
  void HK_recompute_from_neighbours() override { calls += "recompute;"; }
  void HK_rederive_own_values() override { calls += "rederive;"; }
  uint8_t HK_begin_dependent_update() override { return 0; }
  void HK_end_dependent_update() override {}
  uint32_t get_HK_x_operation() const override { return 0; }
  uint32_t get_HK_y_operation() const override { return 0; }
  KOT_Graphic_Master *get_HK_previous_graphic() const override { return nullptr; }
  KOT_Graphic_Master *get_HK_next_graphic() const override { return nullptr; }
};

// The owner layer's edit part: its message buffer, read-out and unit scale.
class ZQT_Point_Edit_Layer : public HK_Graphic_Edit, public HK_Layer_Edit_Interface {
  ZQ_DECLARE_CLASS(ZQT_Point_Edit_Layer)
 public:
  // The layer holds the one reference to this buffer and gives it back in its destructor. The two
  // pointers below are borrowed from the test, which has to keep their objects alive as long as
  // the layer may be asked for them.
  KOF_String *message = (new KOF_String)->KOF_init();
  KOT_Cursor_Selector *readout = nullptr;
  HK_Position_Readout *unit_scale = nullptr;
  KOF_String *get_HK_message_text_buffer() override { return message; }
  KOT_Cursor_Selector *get_HK_message_selector() override { return readout; }
  HK_Position_Readout *get_HK_unit_scale() override { return unit_scale; }

 protected:
  ~ZQT_Point_Edit_Layer() override { message->KOF_release(); }
};

// The read-out panel: which read-out each event asked for.
class ZQT_Point_Edit_Readout : public KOT_Cursor_Selector {
  ZQ_DECLARE_CLASS(ZQT_Point_Edit_Readout)
 public:
  std::string calls;
  // A null event is how the read-out is told to go away, hence "hide;". The other two methods note
  // their name without looking at the event.
  void KOT_show_pointer_readout_graphic(KOT_Event_Record *r, ZQ_Root *) override { calls += r ? "pointer;" : "hide;"; }
  void KOT_show_cursor_readout_graphic(KOT_Event_Record *, ZQ_Root *) override { calls += "cursor;"; }
  void KOT_show_move_readout_graphic(KOT_Event_Record *, ZQ_Root *) override { calls += "move;"; }
};

// A cursor set whose cursors are named by their role.
class ZQT_Point_Edit_Cursors : public KOT_Cursor_Set {
  ZQ_DECLARE_CLASS(ZQT_Point_Edit_Cursors)
 public:
  // Filled on demand, one plain object per role. The object has no content that matters; its
  // address is what stands for the cursor.
  ZQ_Root *named[KOT_CURSOR_ROLE_COUNT] = {};
  std::string current;
  ZQ_Root *KOT_cursor_for_role(uint32_t role) override {
    if (role >= KOT_CURSOR_ROLE_COUNT) return nullptr;
    // Kept after the first request, so asking for the same role twice gives the same pointer and
    // the comparison by address below works.
    if (!named[role]) named[role] = (new ZQ_Root)->KOF_init();
    return named[role];
  }
  // Turns the pointer back into the name of its role. It has to come from this very set; a foreign
  // cursor reads "other".
  void KOT_set_cursor_or_arrow(ZQ_Root *c) override {
    current = c == named[KOT_CURSOR_ROLE_MOVE]          ? "move"
              : c == named[KOT_CURSOR_ROLE_CROSS]       ? "cross"
              : c == named[KOT_CURSOR_ROLE_SELECTION]   ? "selection"
              : c == named[KOT_CURSOR_ROLE_NOT_ALLOWED] ? "not allowed"
              : c == named[KOT_CURSOR_ROLE_DEFAULT]     ? "default"
                                                        : "other";
  }

 protected:
  // Roles nobody asked for are still null and are skipped.
  ~ZQT_Point_Edit_Cursors() override {
    for (ZQ_Root *c : named)
      if (c) c->KOF_release();
  }
};

ZQ_DEFINE_CLASS(ZQT_Point_Edit_Layer, HK_Graphic_Edit, {}, {})
ZQ_DEFINE_CLASS(ZQT_Point_Edit_Cursors, KOT_Cursor_Set, {}, {})
ZQ_DEFINE_CLASS(ZQT_Point_Edit_Readout, KOT_Cursor_Selector, {}, {})

// An engine page layer that notes its display requests.
class ZQT_Display_Page : public KOT_Page_Layer, public HK_Page_Display_Interface {
  ZQ_DECLARE_CLASS(ZQT_Display_Page)
 public:
  std::string calls;
  KOT_Rectangle pending{};
  KOT_Rectangle get_HK_pending_display_rect() const override { return pending; }
  // Keeps the rectangle as well as noting the call, so a test can check both when the request came
  // and what it asked for.
  void set_HK_pending_display_rect(KOT_Rectangle r) override {
    pending = r;
    calls += "pending;";
  }
  // The two display requests leave only their names; their arguments are dropped.
  void HK_display_rect(KOT_Rectangle) override { calls += "rect;"; }
  void HK_display_graphic_frame(KOT_Graphic_Master *) override { calls += "frame;"; }
};
ZQ_DEFINE_CLASS(ZQT_Display_Page, KOT_Page_Layer, {}, {})

// A host view that notes the rectangles asked of it for deferred display.
class ZQT_Deferred_View : public KOT_Widget_Host_View {
  ZQ_DECLARE_CLASS(ZQT_Deferred_View)
 public:
  std::vector<KOT_Rectangle> deferred;
  // Takes the base's place and draws nothing, so the list holds the requests in order and back()
  // is the latest one.
  void KOI_deferred_display_in_rect(KOT_Rectangle r) override { deferred.push_back(r); }
};
ZQ_DEFINE_CLASS(ZQT_Deferred_View, KOT_Widget_Host_View, {}, {})

// The document's inspector controller: how often it refreshed.
class ZQT_Point_Edit_Inspector : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQT_Point_Edit_Inspector)
 public:
  uint32_t updates = 0;
  void KOT_update_controls() { ++updates; }
};
// The method is not virtual and the class has only the root as its base, so this table is what
// makes the method known by name.
const ZQ_Method_Entry k_point_edit_inspector_methods[] = {
    ZQ_METHOD("KOT_update_controls", &ZQT_Point_Edit_Inspector::KOT_update_controls),
};
ZQ_DEFINE_CLASS(ZQT_Point_Edit_Inspector, ZQ_Root, k_point_edit_inspector_methods, {})

// The pop-up behaviour: the graphic it is for and the menu it shows.
class ZQT_Point_Edit_Popup : public HK_Popup_Behaviour_Interface {
  ZQ_DECLARE_CLASS(ZQT_Point_Edit_Popup)
 public:
  // Static because the test registers only the class and holds no instance to ask afterwards. Both
  // pointers are borrowed: compare them while the graphic and the menu are still held.
  static inline ZQ_Root *last_graphic = nullptr;
  static inline HK_Context_Menu *last_menu = nullptr;
  // Notes the graphic before the base is initialised, and answers null if that initialisation
  // fails.
  ZQT_Point_Edit_Popup *HK_init_with_graphic(ZQ_Root *graphic) override {
    last_graphic = graphic;
    return KOF_init() ? this : nullptr;
  }
  void HK_set_context_menu(HK_Context_Menu *menu) override { last_menu = menu; }
};
ZQ_DEFINE_CLASS(ZQT_Point_Edit_Popup, HK_Popup_Behaviour_Interface, {}, {})

}  // namespace polygon_edit_test

using namespace polygon_edit_test;

// The obstacles in the second half are piled up rather than undone, which also fixes their
// precedence: permanently locked wins over locked, and disabled wins over both.
TEST(PolygonEdit, RefusesTooManyPointsAndLockedOrDisabledGraphics) {
  Edit_Scene s;
  ZQ_Ref<KOF_Widestring> message((new KOF_Widestring)->KOF_init());
  // Exactly the limit is still accepted; the single point added below tips it over.
  Pairs many(HK_POINT_EDIT_LIMIT, {1, 2});
  s.set(many);
  EXPECT_EQ(s.edit()->KOT_describe_missing_edit_capability_event(message.get(), nullptr), 1);
  many.emplace_back(3, 4);
  s.set(many);
  EXPECT_EQ(s.edit()->KOT_describe_missing_edit_capability_event(message.get(), nullptr), 0);
  EXPECT_EQ(message->KOF_utf8_value(),
            "The number of points is too large to graphically edit. Use the Data Table to edit points.");
  s.set(kSquare);
  // Three view points now stand against five source points. Setting the square again afterwards
  // pulls the source data anew and ends the mismatch.
  s.draw()->view_points->count = 3;  // as a filtering mapping leaves them
  EXPECT_EQ(s.edit()->KOT_describe_missing_edit_capability_event(message.get(), nullptr), 0);
  EXPECT_EQ(message->KOF_utf8_value(), "The points have been filtered and no longer represent the source values. "
                                       "Use the Data Table to edit points.");
  s.set(kSquare);
  s.edit()->is_locked = 1;
  EXPECT_EQ(s.edit()->KOT_describe_missing_edit_capability_event(message.get(), nullptr), 0);
  EXPECT_EQ(message->KOF_utf8_value(), "Unlock to point edit.");
  // is_locked is still 1 here; only the way out of the lock is taken away, which changes the text.
  s.edit()->set_HK_is_unlockable(0);
  EXPECT_EQ(s.edit()->KOT_describe_missing_edit_capability_event(message.get(), nullptr), 0);
  EXPECT_EQ(message->KOF_utf8_value(), "This graphic is permanently locked and can not be point edited.");
  // The lock from the steps above is still in force, so this text shows that the disabled state is
  // looked at first.
  s.edit()->is_geometry_editable = 0;
  EXPECT_EQ(s.edit()->KOT_describe_missing_edit_capability_event(message.get(), nullptr), 0);
  EXPECT_EQ(message->KOF_utf8_value(), "Editing is disabled.");
}

TEST(PolygonEdit, HitsVerticesOnlyWhileEditingAndSegmentsWithinTheTolerance) {
  Edit_Scene s;
  s.set(kSquare);
  ZQ_Ref<HK_Hit_Test_Context> h((new HK_Hit_Test_Context)->KOF_init());
  // The last two fields are the expected indices, with -1 for none. A vertex hit leaves the
  // segment at -1 and the other way round, so no case expects both.
  struct Case {
    double x, y;
    uint8_t vertices;
    int32_t point, segment;
  } cases[] = {
      {50, 30, 0, -1, 1},    // on the vertical right side
      {52.5, 30, 0, -1, 1},  // within 3 across it
      {54, 30, 0, -1, -1},   // beyond
      {30, 8, 0, -1, 0},     // below the bottom side, within
      {50, 10, 0, -1, 0},    // a corner without vertex hits: the first segment
      {50, 10, 1, 1, -1},    // with vertex hits: the vertex
      {10, 10, 1, 0, -1},    // the first of the two equal ends
      {50, 55, 0, -1, -1},   // beyond the segment's end
  };
  for (const Case &k : cases) {
    s.edit()->set_HK_hits_vertices_always(k.vertices);
    // One context serves all the cases, so each has to begin anew with its own point before the
    // hit test.
    h->HK_begin_hit_test_in_at(nullptr, KOG_Point{k.x, k.y});
    s.edit()->KOT_hit_test(h.get());
    EXPECT_EQ(s.edit()->get_HK_hit_point(), k.point) << k.x << "," << k.y;
    EXPECT_EQ(s.edit()->get_HK_hit_segment(), k.segment) << k.x << "," << k.y;
  }
  // Nothing at all for a polygon without a finite point.
  s.set({{std::numeric_limits<double>::quiet_NaN(), 1}, {std::numeric_limits<double>::quiet_NaN(), 2}});
  // Both points have a NaN coordinate, so there is no place to measure a distance from, and the
  // hit test itself answers 0.
  h->HK_begin_hit_test_in_at(nullptr, KOG_Point{0, 0});
  EXPECT_EQ(s.edit()->KOT_hit_test(h.get()), 0);
}

TEST(PolygonEdit, DraggingTheLastPointMovesTheFirstWithOneHistoryEntry) {
  Edit_Scene s;
  s.set(kSquare);
  // This press lies right on a corner, yet it only opens the editing; the next one at the same
  // place does the picking.
  EXPECT_EQ(s.send(KOT_EVENT_LEFT_MOUSE_DOWN, 10, 10), 0);  // starts point editing
  EXPECT_EQ(s.edit()->get_HK_is_point_editing(), 1);
  s.send(KOT_EVENT_LEFT_MOUSE_DOWN, 10, 10);
  ASSERT_EQ(s.edit()->get_HK_hit_point(), 0);
  // A press finds index 0 for this corner, so the index is set by hand to bring the drag in
  // through the other end.
  s.edit()->set_HK_hit_point(4);  // the last of the two equal ends
  // Two drags inside one editing: the corner ends at the last place, (4, 2), at index 0 and index
  // 4 alike, and the history still gains a single entry.
  s.send(KOT_EVENT_LEFT_MOUSE_DRAGGED, 5, 6);
  s.send(KOT_EVENT_LEFT_MOUSE_DRAGGED, 4, 2);
  EXPECT_EQ(s.points(), (Pairs{{4, 2}, {50, 10}, {50, 50}, {10, 50}, {4, 2}}));
  EXPECT_DOUBLE_EQ(s.g->bounds_part->bounds.reference.minimum.y, 2);  // geometry updated
  EXPECT_EQ(s.point_edits(), 1u);
  // Escape ends the editing and answers that something changed.
  EXPECT_EQ(s.key(KOT_ESCAPE_CHARACTER), 1);
  EXPECT_EQ(s.edit()->get_HK_is_point_editing(), 0);

  // A new editing whose drag lands on the point's own place changes nothing.
  s.send(KOT_EVENT_LEFT_MOUSE_DOWN, 50, 50);
  // The Escape above closed the editing, so two presses are needed again: one to start and one to
  // pick point 2.
  s.send(KOT_EVENT_LEFT_MOUSE_DOWN, 50, 50);
  ASSERT_EQ(s.edit()->get_HK_hit_point(), 2);
  s.send(KOT_EVENT_LEFT_MOUSE_DRAGGED, 50, 50);
  // The count is still the one entry of the first editing; dragging onto (50, 50) from (50, 50)
  // must not add another.
  EXPECT_EQ(s.point_edits(), 1u);
  EXPECT_EQ(s.send(KOT_EVENT_LEFT_MOUSE_DOWN, 0, 0, 0, 2), 0);  // a double click ends it, unchanged
}

// The starting point is (50, 50). Without modifiers a key moves it by 1, with Option by 2, with
// Shift by 5 and with both by 10, so Shift with the left arrow gives x = 45. Up raises y.
TEST(PolygonEdit, ArrowKeysStepByOneTwoFiveOrTen) {
  struct Case {
    uint32_t key, flags;
    double x, y;
  } cases[] = {
      {KOT_RIGHT_ARROW_FUNCTION_KEY, 0, 51, 50},
      {KOT_UP_ARROW_FUNCTION_KEY, KOT_ALTERNATE_KEY_MASK, 50, 52},
      {KOT_LEFT_ARROW_FUNCTION_KEY, KOT_SHIFT_KEY_MASK, 45, 50},
      {KOT_DOWN_ARROW_FUNCTION_KEY, KOT_SHIFT_KEY_MASK | KOT_ALTERNATE_KEY_MASK, 50, 40},
  };
  for (const Case &k : cases) {
    // A fresh scene for each case, so that every step starts from (50, 50) and the moves do not
    // add up.
    Edit_Scene s;
    s.set(kSquare);
    s.send(KOT_EVENT_LEFT_MOUSE_DOWN, 50, 50);
    s.send(KOT_EVENT_LEFT_MOUSE_DOWN, 50, 50);
    s.key(k.key, k.flags);
    EXPECT_EQ(s.points()[2], std::make_pair(k.x, k.y)) << k.key << " " << k.flags;
  }
}

TEST(PolygonEdit, ShiftClicksRemoveAndInsertAndTheDataOperationFollows) {
  Edit_Scene s;
  s.set(kSquare);
  ZQ_Ref<Recording_Data_Operation> op(static_cast<Recording_Data_Operation *>((new Recording_Data_Operation)->KOF_init()));
  op->KOF_retain();  // the source takes a reference over
  s.source()->set_HK_data_operation(op.get());
  // Starts the editing away from the polygon. Without it the Shift-press below would be the
  // opening press.
  s.send(KOT_EVENT_LEFT_MOUSE_DOWN, 0, 0);
  // Removing the first vertex of a closed polygon removes it from both ends.
  s.send(KOT_EVENT_LEFT_MOUSE_DOWN, 10, 10, KOT_SHIFT_KEY_MASK);
  // Taking out index 0 leaves (50, 10), (50, 50), (10, 50), (10, 10). The last point then takes
  // the place of the new first one, which closes the outline again.
  EXPECT_EQ(s.points(), (Pairs{{50, 10}, {50, 50}, {10, 50}, {50, 10}}));
  // The index in "set 3" counts in the shortened list: five points became four, so the closing
  // point is number 3. The operation is prepared before the first change and the page is
  // redisplayed after the last.
  EXPECT_EQ(op->calls, "prepare;resolve;remove 0;set 3 50,10;redisplay;");
  op->calls.clear();
  // Shift-click on the top side inserts a point after its first end.
  s.send(KOT_EVENT_LEFT_MOUSE_DOWN, 30, 50, KOT_SHIFT_KEY_MASK);
  // (30, 50) lies on segment 1, from (50, 50) to (10, 50), so the new point goes in at index 2.
  // Neither end is touched, and so no "set" follows.
  EXPECT_EQ(s.points(), (Pairs{{50, 10}, {50, 50}, {30, 50}, {10, 50}, {50, 10}}));
  EXPECT_EQ(op->calls, "prepare;resolve;insert 2 30;redisplay;");
  // The removal and the insertion belong to the same editing and share its entry.
  EXPECT_EQ(s.point_edits(), 1u);
}

TEST(PolygonEdit, CursorsAndStatusTextsNameThePointOrSegment) {
  Edit_Scene s;
  // Begins with some text so that the comparison also shows that the old content is replaced and
  // not added to.
  ZQ_Ref<KOF_String> status(key("old text"));
  ZQ_Ref<ZQT_Point_Edit_Cursors> cursors(static_cast<ZQT_Point_Edit_Cursors *>((new ZQT_Point_Edit_Cursors)->KOF_init()));
  // Indices count from 0 and the texts from 1, so point 2 reads "#3". The field can sets the move,
  // remove and insert permissions together.
  struct Case {
    int32_t point, segment;
    uint8_t insert, can;
    const char *text, *cursor;
  } cases[] = {
      {2, -1, 1, 1, "Click to remove point #3", "selection"},
      {2, -1, 1, 0, "Point #3", "move"},
      {-1, 4, 1, 1, "Click to add point #5", "move"},
      {-1, 4, 1, 0, "Segment #5", "cross"},
      {-1, 4, 0, 1, "Shift-click to add point #6", "cross"},
      {-1, 4, 0, 0, "Segment #5", "default"},
      {0, -1, 0, 1, "Mouse-down to move point #1", "move"},
      {0, -1, 0, 0, "Point #1", "cross"},
      {-1, -1, 1, 1, "Move cursor to curve for editing. Double-click to end editing.", "not allowed"},
      {-1, -1, 0, 1, "Move cursor to curve for editing. Double-click to end editing", "not allowed"},
      {-1, -1, 0, 0, "Move cursor to curve for information", "not allowed"},
  };
  for (const Case &k : cases) {
    // The hit state is written directly, so no outline has to be set and no event sent to reach a
    // given text.
    s.edit()->set_HK_hit_point(k.point);
    s.edit()->set_HK_hit_segment(k.segment);
    s.edit()->set_HK_can_move(k.can);
    s.edit()->set_HK_can_remove(k.can);
    s.edit()->set_HK_can_insert(k.can);
    s.edit()->HK_update_point_cursor_status_insert_mode(cursors.get(), status.get(), k.insert);
    EXPECT_EQ(cursors->current, std::string(k.cursor)) << k.text;
    EXPECT_EQ(KOF_text(status.get()), k.text);
  }
}

TEST(PolygonEdit, WhilePointEditingTheMenuOffersStopEdit) {
  Edit_Scene s;
  s.set(kSquare);
  Console_Reports quiet;  // no pop-up behaviour is registered
  // Built before the first press, while no editing is under way, to have the ordinary menu for
  // comparison.
  ZQ_Ref<HK_Context_Menu> outside(s.edit()->HK_build_context_menu(nullptr));
  s.send(KOT_EVENT_LEFT_MOUSE_DOWN, 0, 0);
  ZQ_Ref<HK_Context_Menu> editing(s.edit()->HK_build_context_menu(nullptr));
  // Exactly a heading, which cannot be chosen, and the entry that ends the editing. The item is
  // identified by its key as well as by its title, since the title depends on the language.
  ASSERT_EQ(editing->items->length, 2u);
  auto *title = static_cast<HK_Context_Menu_Item *>(editing->items->elements[0]);
  auto *stop = static_cast<HK_Context_Menu_Item *>(editing->items->elements[1]);
  EXPECT_EQ(title->get_HK_is_enabled(), 0);
  EXPECT_EQ(stop->get_HK_title()->KOF_utf8_value(), "Stop Edit");
  EXPECT_EQ(KOF_text(stop->get_HK_key()), "stop_edit_title");
  EXPECT_GT(outside->items->length, 2u);  // the base menu: cut, copy, delete, ...
}

TEST(PolygonEdit, TheOwnerLayersUnitScaleStatusBufferAndReadoutsAreUsed) {
  Edit_Scene s;
  s.set(kSquare);
  ZQ_Ref<HK_Graphic_Master> owner((new HK_Graphic_Master)->KOF_init());
  ZQ_Ref<ZQT_Point_Edit_Layer> layer(static_cast<ZQT_Point_Edit_Layer *>((new ZQT_Point_Edit_Layer)->KOT_init_with_master(owner.get())));
  ZQ_Ref<ZQT_Point_Edit_Readout> readout(static_cast<ZQT_Point_Edit_Readout *>((new ZQT_Point_Edit_Readout)->KOF_init()));
  ZQ_Ref<HK_Position_Readout> scale((new HK_Position_Readout)->KOF_init());
  readout->set_KOT_dismiss_kind(1);
  scale->set_HK_x_snapping(1);
  // Snapping is switched on for x alone, so the two axes behave differently below: x moves in
  // multiples of 5 and y moves freely.
  scale->x_snap_step = 5;
  layer->readout = readout.get();
  layer->unit_scale = scale.get();
  owner->edit_part = layer.get();
  s.g->owner_graphic = owner.get();
  s.send(KOT_EVENT_LEFT_MOUSE_DOWN, 50, 50);
  s.send(KOT_EVENT_MOUSE_MOVED, 50, 50);
  EXPECT_EQ(KOF_text(layer->message), "Mouse-down to move point #3");
  s.send(KOT_EVENT_LEFT_MOUSE_DOWN, 50, 50);
  // Shift and Option: ten x steps of 5; y without snapping steps by 10.
  s.key(KOT_LEFT_ARROW_FUNCTION_KEY, KOT_SHIFT_KEY_MASK | KOT_ALTERNATE_KEY_MASK);
  s.key(KOT_UP_ARROW_FUNCTION_KEY, KOT_SHIFT_KEY_MASK | KOT_ALTERNATE_KEY_MASK);
  // From (50, 50): ten steps of 5 to the left give x = 0, and 10 upwards gives y = 60.
  EXPECT_EQ(s.points()[2], std::make_pair(0.0, 60.0));
  s.send(KOT_EVENT_LEFT_MOUSE_DRAGGED, 30.6, 70.2);  // snapped in x only
  // 30.6 goes to the nearest multiple of 5, which is 30; the next one, 35, is farther away.
  EXPECT_EQ(s.points()[2].first, 30.0);
  EXPECT_EQ(KOF_text(layer->message), "Drag mouse to move point #3");
  EXPECT_EQ(s.key(KOT_ESCAPE_CHARACTER), 1);
  // Ending the editing empties the layer's buffer, so no hint about a point stays behind.
  EXPECT_EQ(KOF_text(layer->message), "");
  EXPECT_EQ(readout->calls, "cursor;cursor;move;move;move;hide;");
  // The owner and its layer are declared after the scene and are therefore released before it. The
  // plain pointers to them are cleared first, so that nothing points at a released object during
  // the clean-up.
  s.g->owner_graphic = nullptr;
  owner->edit_part = nullptr;
}

TEST(PolygonEdit, InADocumentEditsMarkItChangedAndTextsAreLocalised) {
  const std::string bundles =
      (std::filesystem::path(ZQ_TEST_DATA_DIR).parent_path().parent_path() / "resources" / "Bundles").string();
  // A copy of the characters, not the pointer, because the directory is replaced just below and
  // has to be put back at the end.
  ZQ_Ref<KOF_String> saved_root((new KOF_String)->KOF_init());
  if (KOF_String *root = KOT_Bundle_Loader::KOT_frameworks_directory())
    saved_root->KOF_copy_characters_length(root->characters, root->length);
  ZQ_Ref<KOF_String> root(key(bundles.c_str()));
  KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
  const char *saved_lang = std::getenv("LC_ALL");
  // The text is copied because a later setenv may change or free what getenv returned. After that
  // the pointer serves only to tell whether the variable was set at all.
  const std::string saved_lang_text = saved_lang ? saved_lang : "";
  Edit_Scene s;
  ZQ_Ref<KOT_View_Master> view((new KOT_View_Master)->KOF_init());
  ZQ_Ref<KOT_Page_Layer> page((new KOT_Page_Layer)->KOT_init_with_view_master(view.get()));
  ZQ_Ref<KOT_Document> document((new KOT_Document)->KOF_init());
  ZQ_Ref<KOT_User_Facility> facility((new KOT_User_Facility)->KOT_init_with_kind(1));
  // The edit part finds its document along this chain: the graphic's widget is the view, the view
  // has the page, and the page knows the document.
  view->page_layer = page.get();
  page->set_KOT_document(document.get());
  document->user_facility = facility.get();
  s.g->widget = view.get();
  s.set(kSquare);
  s.send(KOT_EVENT_LEFT_MOUSE_DOWN, 0, 0);
  ZQ_Ref<KOF_String> status(key(""));
  // The same scene is asked twice with only LC_ALL changed in between, so the texts have to be
  // looked up at each call rather than kept from the first.
  struct Case {
    const char *language, *status, *stop;
  } cases[] = {{"de_DE.UTF-8", "Maustaste dr\u00fccken, um Punkt zu bewegen: #3", "Bearbeiten beenden"},
               {"en_US.UTF-8", "Mouse-down to move point #3", "Stop Edit"}};
  // An editing that changed something marks the document changed.
  EXPECT_EQ(document->get_KOTN_is_changed(), 0);
  s.send(KOT_EVENT_LEFT_MOUSE_DOWN, 50, 50);
  s.send(KOT_EVENT_LEFT_MOUSE_DRAGGED, 45, 45);
  EXPECT_EQ(s.key(KOT_ESCAPE_CHARACTER), 1);
  // Read after Escape, once the editing with its one real move has ended; the check before the
  // drag showed 0.
  EXPECT_EQ(document->get_KOTN_is_changed(), 1);
  // A new editing is needed here, because the menu with the stop entry is offered only while one
  // is running.
  s.send(KOT_EVENT_LEFT_MOUSE_DOWN, 0, 0);
  s.edit()->set_HK_hit_point(2);
  for (const Case &k : cases) {
    setenv("LC_ALL", k.language, 1);
    // A null cursor set is accepted: the status text is still written.
    s.edit()->HK_update_point_cursor_status_insert_mode(nullptr, status.get(), 0);
    EXPECT_EQ(KOF_text(status.get()), k.status) << k.language;
    ZQ_Ref<HK_Context_Menu> menu(s.edit()->HK_build_context_menu(nullptr));
    EXPECT_EQ(static_cast<HK_Context_Menu_Item *>(menu->items->elements[1])->get_HK_title()->KOF_utf8_value(), k.stop);
  }
  // The locale variable belongs to the whole process, so later tests would see the last language.
  // The checks in this test are all EXPECT, because a failing ASSERT would return before this
  // restoring and the one at the end.
  if (saved_lang) setenv("LC_ALL", saved_lang_text.c_str(), 1);
  else unsetenv("LC_ALL");
  s.g->widget = nullptr;
  view->page_layer = nullptr;
  document->user_facility = nullptr;
  KOT_Bundle_Loader::KOT_set_frameworks_directory(saved_root.get());
}

TEST(PolygonEdit, TheFrameCentreFollowsTheLastHitPoint) {
  Edit_Scene s;
  s.set(kSquare);
  s.edit()->set_HK_hit_point(-1);
  // With no point hit so far there is nothing to follow, so this is the answer to tell the later
  // ones apart from.
  const KOT_Point middle = s.edit()->KOT_frame_center(nullptr);  // the base's answer
  s.edit()->set_HK_hit_point(2);
  KOT_Point c = s.edit()->KOT_frame_center(nullptr);
  EXPECT_DOUBLE_EQ(c.x, 50);
  EXPECT_DOUBLE_EQ(c.y, 50);
  s.edit()->set_HK_hit_point(-1);  // remembered
  c = s.edit()->KOT_frame_center(nullptr);
  EXPECT_DOUBLE_EQ(c.y, 50);
  // A corner is used because it differs from the middle of the square. Were the two equal, a
  // forgotten hit point would go unnoticed.
  EXPECT_FALSE(c.x == middle.x && c.y == middle.y);
}

TEST(PolygonEdit, EditingRedisplaysThePageRefreshesTheInspectorAndPopsUpItsMenu) {
  Edit_Scene s;
  ZQ_Ref<KOT_View_Master> view((new KOT_View_Master)->KOF_init());
  ZQ_Ref<ZQT_Display_Page> page(static_cast<ZQT_Display_Page *>((new ZQT_Display_Page)->KOT_init_with_view_master(view.get())));
  ZQ_Ref<KOT_Document> document((new KOT_Document)->KOF_init());
  ZQ_Ref<ZQT_Point_Edit_Inspector> inspector(static_cast<ZQT_Point_Edit_Inspector *>((new ZQT_Point_Edit_Inspector)->KOF_init()));
  ZQ_Ref<HK_Graphic_Master> owner((new HK_Graphic_Master)->KOF_init());
  view->page_layer = page.get();
  page->set_KOT_document(document.get());
  // The inspector is handed to the document without giving up the test's reference, and the field
  // is emptied again at the end before the inspector is released.
  document->set_KOTN_inspector_controller_field(inspector.get());
  s.g->widget = view.get();
  s.g->owner_graphic = owner.get();
  s.set(kSquare);
  // Starting: the indicator rectangle becomes the pending rectangle, then
  // the frame is redisplayed.
  s.send(KOT_EVENT_LEFT_MOUSE_DOWN, 0, 0);
  EXPECT_EQ(page->calls, "pending;frame;");
  const KOT_Rectangle indicator = s.g->bounds_part->get_KOT_indicator_rectangle();
  EXPECT_EQ(page->pending.minimum.x, indicator.minimum.x);
  EXPECT_EQ(page->pending.maximum.y, indicator.maximum.y);
  // Each move redisplays the frame and refreshes the inspector; a drag
  // onto the same place does neither.
  page->calls.clear();
  s.send(KOT_EVENT_LEFT_MOUSE_DOWN, 50, 50);
  // Taken after the press, so that a refresh caused by picking the point does not count towards
  // the drag.
  const uint32_t after_press = inspector->updates;
  s.send(KOT_EVENT_LEFT_MOUSE_DRAGGED, 45, 45);
  s.send(KOT_EVENT_LEFT_MOUSE_DRAGGED, 45, 45);
  // One request for a press and two drags: the press moves nothing and the second drag finds the
  // point already at (45, 45).
  EXPECT_EQ(page->calls, "frame;");
  EXPECT_EQ(inspector->updates, after_press + 1);
  // Shift-click on a point removes it and redisplays.
  s.send(KOT_EVENT_LEFT_MOUSE_DOWN, 10, 50, KOT_SHIFT_KEY_MASK);
  // The list was not cleared since the drag, so the second entry is the one of the removal.
  EXPECT_EQ(page->calls, "frame;frame;");
  // The menu while editing goes to the owner's pop-up behaviour.
  HK_set_popup_behaviour_class(ZQT_Point_Edit_Popup::KOF_class_record());
  ZQ_Ref<HK_Context_Menu> menu(s.edit()->HK_build_context_menu(nullptr));
  // The class is registered for everyone, so it is taken back right after the menu is built and
  // later tests find none.
  HK_set_popup_behaviour_class(nullptr);
  EXPECT_EQ(ZQT_Point_Edit_Popup::last_menu, menu.get());
  EXPECT_EQ(ZQT_Point_Edit_Popup::last_graphic, owner.get());
  // Ending an editing that changed something refreshes the inspector too.
  const uint32_t before_end = inspector->updates;
  EXPECT_EQ(s.key(KOT_ESCAPE_CHARACTER), 1);
  EXPECT_EQ(inspector->updates, before_end + 1);
  s.g->widget = nullptr;
  s.g->owner_graphic = nullptr;
  view->page_layer = nullptr;
  document->set_KOTN_inspector_controller_field(nullptr);
}

TEST(PolygonEdit, TheEnginePageLayerRedisplaysTheOldAndTheNewPlaceOfAMovedPoint) {
  // The graphic in a view whose page layer is the engine's, shown by a
  // host view.
  Edit_Scene s;
  ZQ_Ref<ZQT_Deferred_View> host(
      static_cast<ZQT_Deferred_View *>((new ZQT_Deferred_View)->KOI_init_with_frame({{0, 0}, {200, 200}})));
  // Held by a plain pointer because its reference passes to the host view; a ZQ_Ref here would
  // release it a second time.
  auto *view = (new KOT_View_Master)->KOF_init();  // the host view releases it
  view->KOT_make_layers();
  KOT_Page_Layer *toolkit_page = view->get_KOT_page_layer();
  auto *page = static_cast<HK_Page_Layer *>((new HK_Page_Layer)->KOT_init_with_view_master(view));
  view->set_KOT_page_layer(page);
  // The replaced page is released only after the view has the new one, so the view is not left
  // with a released page in between.
  toolkit_page->KOF_release();
  host->set_KOT_hosted_layer(view);
  s.g->widget = view;
  // A triangle whose apex is pulled down: the graphic shrinks.
  s.set({{10, 10}, {50, 10}, {30, 50}, {10, 10}});
  // Turns a rectangle into four numbers, so that one comparison covers all its sides and a failure
  // prints them.
  auto box = [](KOT_Rectangle r) {
    return std::vector<double>{r.minimum.x, r.minimum.y, r.maximum.x, r.maximum.y};
  };
  // The smallest rectangle around both: the lesser minimum and the greater maximum on each axis.
  auto join = [](KOT_Rectangle a, KOT_Rectangle b) {
    return KOT_Rectangle{{std::min(a.minimum.x, b.minimum.x), std::min(a.minimum.y, b.minimum.y)},
                         {std::max(a.maximum.x, b.maximum.x), std::max(a.maximum.y, b.maximum.y)}};
  };
  // Starting: the indicator rectangle becomes the pending one and is
  // redisplayed.
  s.send(KOT_EVENT_LEFT_MOUSE_DOWN, 0, 0);
  const KOT_Rectangle before = s.g->bounds_part->get_KOT_indicator_rectangle();
  EXPECT_EQ(box(page->get_HK_pending_display_rect()), box(before));
  ASSERT_EQ(host->deferred.size(), 1u);
  EXPECT_EQ(box(host->deferred.back()), box(before));
  // Moving the apex: the new place becomes the pending one and the union
  // of old and new is redisplayed, so the old place is cleared.
  s.send(KOT_EVENT_LEFT_MOUSE_DOWN, 30, 50);
  s.send(KOT_EVENT_LEFT_MOUSE_DRAGGED, 30, 20);
  const KOT_Rectangle after = s.g->bounds_part->get_KOT_indicator_rectangle();
  // A precondition of the last check: only if the graphic really shrank does the union reach
  // beyond the new place and show that the old one is included.
  ASSERT_LT(after.maximum.y, before.maximum.y);
  EXPECT_EQ(box(page->get_HK_pending_display_rect()), box(after));
  // At least two, since the number of requests does not matter here; what counts is the rectangle
  // of the last one.
  ASSERT_GE(host->deferred.size(), 2u);
  EXPECT_EQ(box(host->deferred.back()), box(join(before, after)));
  // The host view is released before the scene and takes the view with it, so the graphic must let
  // go of the view first.
  s.g->widget = nullptr;
}
