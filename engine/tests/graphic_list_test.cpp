// The frame-geometry adapter and the graphic list: rectangle and transform
// operations on a bound box, order and membership, union bounds, the
// placement of graphics around a centre, forwarding, prototype copies and
// the list's archive in both dictionary formats.
#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "arrays/families/kog_float_point_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string_list.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// The file's own names, apart from those of the test files built with it.
namespace graphic_list_test {

namespace {

// The four numbers are the two corners, minimum then maximum, not an origin and a size: rect(1, 2,
// 3, 4) is 2 wide and 2 high.
KOT_Rectangle rect(double x0, double y0, double x1, double y1) { return KOT_Rectangle{{x0, y0}, {x1, y1}}; }

// Each edge is its own non-fatal check, so one failure still reports the other three. The
// comparison allows a few units in the last place, and a NaN edge would fail it.
void expect_rect(const KOT_Rectangle &r, double x0, double y0, double x1, double y1) {
  EXPECT_DOUBLE_EQ(r.minimum.x, x0);
  EXPECT_DOUBLE_EQ(r.minimum.y, y0);
  EXPECT_DOUBLE_EQ(r.maximum.x, x1);
  EXPECT_DOUBLE_EQ(r.maximum.y, y1);
}

// A list of boxes under one layer; the layer owns them.
struct Boxes {
  // Members go in reverse order, so the list, which holds the boxes without owning them, is gone
  // before the layer releases them. Keep the layer declared first.
  ZQ_Ref<HK_Layer> layer{zqt_new_layer()};
  ZQ_Ref<HK_Graphic_List> list{(new HK_Graphic_List)->init_HK_with_capacity_frame_adapter(4, 0)};
  std::vector<ZQT_Box *> boxes;
  // All boxes start with the same 4 x 2 frame at the origin, so any difference between them later
  // comes from the test itself.
  explicit Boxes(int n) {
    for (int i = 0; i < n; ++i) {
      ZQT_Box *b = zqt_new_box(layer.get(), rect(0, 0, 4, 2));
      // The reference made by zqt_new_box passes to the layer's list here. The second list below
      // gets the same pointer and takes no share in the ownership.
      layer->get_HK_graphic_list()->HK_add_graphic(b);
      list->HK_add_graphic(b);
      boxes.push_back(b);
    }
  }
};

// The cases form a chain: each starts from the frame the one before it left, so reordering or
// removing one changes the numbers expected of those after it. From 0, 0, 4, 2, putting the top
// centre at (10, 10) gives 8, 8, 12, 10, and putting the right centre there then gives 6, 9, 10,
// 11.
TEST(FrameAdapter, RectangleOperationsSendTheComputedFrameAndPull) {
  Boxes f(1);
  ZQT_Box *box = f.boxes[0];
  ZQ_Ref<HK_Frame_Geometry_Adapter> a((new HK_Frame_Geometry_Adapter)->KOF_init());
  // Without this flag the operations would not have to reach the draw part, and the pull count
  // checked below would not have to move.
  a->set_HK_adapter_pulls_draw_data(1);
  a->HK_bind_to_graphic(box);
  // The lambdas capture nothing, so they convert to plain function pointers and the cases can sit
  // in an array.
  struct Case {
    void (*apply)(HK_Frame_Geometry_Adapter *);
    double x0, y0, x1, y1;
  } cases[] = {
      {[](HK_Frame_Geometry_Adapter *x) { x->HK_adapter_move_top_center_to({10, 10}); }, 8, 8, 12, 10},
      {[](HK_Frame_Geometry_Adapter *x) { x->HK_adapter_move_right_center_to({10, 10}); }, 6, 9, 10, 11},
      {[](HK_Frame_Geometry_Adapter *x) { x->HK_adapter_move_top_left_to({1, 5}); }, 1, 3, 5, 5},
      {[](HK_Frame_Geometry_Adapter *x) { x->HK_adapter_move_bottom_right_to({4, 0}); }, 0, 0, 4, 2},
      {[](HK_Frame_Geometry_Adapter *x) { x->HK_adapter_center_frame_on({0, 0}); }, -2, -1, 2, 1},
      // The top-right corner never passes the bottom-left one.
      {[](HK_Frame_Geometry_Adapter *x) { x->HK_adapter_grow_by({-10, 1}); }, -2, -1, -2, 2},
      {[](HK_Frame_Geometry_Adapter *x) { x->HK_adapter_set_size({3, 3}); }, -2, -1, 1, 2},
      {[](HK_Frame_Geometry_Adapter *x) { x->HK_adapter_move_left_edge_to(5); }, 5, -1, 8, 2},
  };
  // The counts are read after the box is made and bound, so only what the operations send is
  // measured.
  int frames = zqt_source(box)->frames, pulls = zqt_draw(box)->pulls;
  for (const Case &c : cases) {
    c.apply(a.get());
    expect_rect(box->bounds_part->bounds.reference, c.x0, c.y0, c.x1, c.y1);
    // The expected count advances with each case, so an operation that sends its frame twice, or
    // not at all, fails at its own row of the table.
    EXPECT_EQ(zqt_source(box)->frames, ++frames);
    EXPECT_EQ(zqt_draw(box)->pulls, ++pulls);
  }
}

// The transforms are read back from the box's source part, which notes the last one it was sent
// and how many there were.
TEST(FrameAdapter, TransformsRotateAboutAPointAndFlipOnlyForKnownKinds) {
  Boxes f(1);
  ZQT_Box *box = f.boxes[0];
  ZQ_Ref<HK_Frame_Geometry_Adapter> a((new HK_Frame_Geometry_Adapter)->KOF_init());
  a->HK_bind_to_graphic(box);
  // A quarter turn about (1, 1) carries the point (2, 1) to (1, 2): its offset (1, 0) from the
  // centre becomes (0, 1). The two checks below apply the matrix to that point.
  a->HK_adapter_rotate_about_by({1, 1}, M_PI / 2);
  const KOT_Transform t = zqt_source(box)->last_transform;
  // The tolerance is needed because the cosine of M_PI / 2 is a tiny number and not exactly zero.
  EXPECT_NEAR(t.a11 * 2 + t.a12 * 1 + t.tx, 1, 1e-12);
  EXPECT_NEAR(t.a21 * 2 + t.a22 * 1 + t.ty, 2, 1e-12);
  a->HK_adapter_flip(HK_FLIP_HORIZONTAL);
  const KOT_Transform h = zqt_source(box)->last_transform;
  // With a11 at -1 and tx at 4 the flip is x' = 4 - x, which swaps the edges 0 and 4 of the box's
  // frame. The centre is that of the first frame, so the rotation before must have left the bounds
  // alone.
  EXPECT_EQ(h.a11, -1);
  EXPECT_EQ(h.tx, 4);  // about x = 2
  // Both counts are taken before the unknown kinds are tried, and pulling is then switched on, so
  // that a flip which did nothing but still pulled would be caught.
  const int transforms = zqt_source(box)->transforms, pulls = zqt_draw(box)->pulls;
  a->set_HK_adapter_pulls_draw_data(1);
  a->HK_adapter_flip(0);
  a->HK_adapter_flip(3);
  EXPECT_EQ(zqt_source(box)->transforms, transforms);
  EXPECT_EQ(zqt_draw(box)->pulls, pulls);
}

// Indices run from back to front: index 0 is the back-most graphic and the last index the
// front-most. The first half fills a second list with boxes from the first, and the second half
// reorders the first list.
TEST(GraphicList, InsertionOrderAndMembershipNeverRetain) {
  Boxes f(3);
  HK_Graphic_List *l = f.list.get();
  ZQT_Box *a = f.boxes[0], *b = f.boxes[1], *c = f.boxes[2];
  // A capacity of 0 is only a starting size; the list has to grow as graphics are inserted.
  ZQ_Ref<HK_Graphic_List> other((new HK_Graphic_List)->init_HK_with_capacity_frame_adapter(0, 0));
  other->HK_insert_graphic_at_index(a, 1);  // beyond the count: nothing
  EXPECT_EQ(other->get_HK_graphic_count(), 0u);
  other->HK_insert_graphic_at_index(a, 0);
  other->HK_insert_graphic_at_index(b, 1);  // at the count: appends
  EXPECT_EQ(other->HK_graphic_at_index(1), b);
  // Setting replaces an entry that exists and never appends, unlike inserting, which accepts the
  // count as an index.
  other->HK_set_graphic_at_index_to(2, c);  // at the count: nothing
  EXPECT_EQ(other->get_HK_graphic_count(), 2u);
  other->HK_insert_graphic_at_start(c);
  EXPECT_EQ(other->HK_graphic_at_index(0), c);
  EXPECT_EQ(other->HK_graphic_at_index(1), a);
  EXPECT_EQ(other->HK_graphic_at_index(2), b);
  // This leaves a and b, both also in the first list, which is what the sharing check needs.
  other->HK_remove_graphic(c);
  EXPECT_TRUE(l->HK_shares_graphic_with(other.get()));
  EXPECT_FALSE(other->HK_add_graphic_once(a));

  // The move operations return the index the graphic had before the move. Sending c to the back
  // gives 2 although it ends at 0, and bringing it to the front again gives 0 although it ends at
  // 2.
  EXPECT_EQ(l->HK_move_graphic_forward(c), 2u);  // front-most stays
  EXPECT_EQ(l->HK_graphic_at_index(2), c);
  EXPECT_EQ(l->HK_move_graphic_to_back(c), 2u);
  EXPECT_EQ(l->HK_graphic_at_index(0), c);
  EXPECT_EQ(l->HK_graphic_at_index(1), a);
  EXPECT_EQ(l->HK_move_graphic_to_front(c), 0u);
  EXPECT_EQ(l->get_HK_last_graphic(), c);
  EXPECT_EQ(l->HK_move_graphic_backward(a), 0u);  // back-most stays
  // The argument is an object that was never added, and not even a graphic; the answer is the
  // not-found value and not an index.
  EXPECT_EQ(l->HK_index_of_graphic(other.get()), KOF_NOT_FOUND);

  // Emptying one list and removing from the other must leave the destroyed count as it was,
  // because the layer still holds every box. A list that released what it never retained would
  // show here.
  const int destroyed = zqt_boxes_destroyed;
  l->HK_remove_all_graphics();
  other->HK_remove_graphic(a);
  EXPECT_EQ(zqt_boxes_destroyed, destroyed);
}

TEST(GraphicList, UnionBoundsCoverDrawnGraphicsOnly) {
  Boxes f(3);
  // The record's order matters: reference comes first, frame second, hit fourth and indicator
  // last. Only the hit rectangle is larger than the rest here, so mixing it up with another would
  // change the union.
  f.boxes[0]->bounds_part->bounds = KOT_Bounds_Record{rect(0, 0, 1, 1), rect(0, 0, 1, 1), rect(0, 0, 1, 1),
                                                      rect(-1, -1, 2, 2), rect(0, 0, 1, 1)};
  // The NaN sits in the upper edge of the indicator rectangle alone, which leaves the other three
  // edges of that rectangle to take part in the union.
  f.boxes[1]->bounds_part->bounds = KOT_Bounds_Record{rect(5, 5, 6, 6), rect(5, 5, 6, 6), rect(5, 5, 6, 6),
                                                      rect(5, 5, 6, 6), rect(5, 5, 6, NAN)};
  // Only the frame is made huge, so it is the frame check further down, expecting 0, 0, 6, 6, that
  // would show a graphic that is not drawn being counted.
  f.boxes[2]->bounds_part->bounds.frame = rect(-50, -50, 50, 50);
  f.boxes[2]->draw_part->set_KOT_does_draw(0);
  // The union is stored on the list and not worked out on reading, so it has to be recomputed
  // after any change to the bounds or to what is drawn.
  f.list->HK_recompute_bounds();
  ASSERT_TRUE(f.list->get_HK_union_bounds_valid());
  expect_rect(f.list->get_HK_union_reference_rect(), 0, 0, 6, 6);
  expect_rect(f.list->get_HK_union_hit_rect(), -1, -1, 6, 6);
  // The right edge is the larger of 1 and 6. The top edge compares 1 with NaN and stays at 1,
  // since a comparison with NaN is false.
  expect_rect(f.list->get_HK_union_indicator_rect(), 0, 0, 6, 1);  // a NaN never wins

  // The reference is set to a value no box has, to show that the copy leaves that field of the
  // receiver alone while the frame takes the union.
  KOT_Bounds_Record mine{rect(9, 9, 9, 9), rect(3, 3, 4, 4), {}, {}, {}};
  f.list->HK_copy_union_bounds_to(&mine);
  expect_rect(mine.reference, 9, 9, 9, 9);
  expect_rect(mine.frame, 0, 0, 6, 6);

  // With nothing drawn there is no union, so the flag turns false. Both widening and copying must
  // then leave the caller's record as it was, and not write an empty or stale rectangle into it.
  f.list->HK_set_all_does_draw(0);
  f.list->HK_recompute_bounds();
  EXPECT_FALSE(f.list->get_HK_union_bounds_valid());
  KOT_Bounds_Record untouched{rect(1, 2, 3, 4), rect(1, 2, 3, 4), {}, {}, {}};
  f.list->HK_widen_bounds(&untouched);
  f.list->HK_copy_union_bounds_to(&untouched);
  expect_rect(untouched.frame, 1, 2, 3, 4);
}

// Each pair gives an inner and an outer point. The box is put at the outer point, held by the side
// or corner that faces the centre, so it extends away from it.
TEST(GraphicList, PlacementAroundACentreAnchorsEachGraphicOutward) {
  Boxes f(9);  // one more graphic than pairs
  // Eight pairs make 16 points, stored flat: the inner point of pair k is at index 2k and the
  // outer at 2k + 1.
  ZQ_Ref<KOG_Float_Point_Array> pairs((new KOG_Float_Point_Array)->KOF_init_with_capacity(16));
  for (int k = 0; k < 8; ++k) {
    const double angle = k * M_PI / 4;
    // The inner point lies at radius 0.3 and the outer at 0.4 about (0.5, 0.5), so the step from
    // one to the other gives the direction of the angle. Only the outer point enters the expected
    // positions below.
    KOG_float_point_array_append(pairs.get(), {float(0.5 + 0.3 * std::cos(angle)), float(0.5 + 0.3 * std::sin(angle))});
    KOG_float_point_array_append(pairs.get(), {float(0.5 + 0.4 * std::cos(angle)), float(0.5 + 0.4 * std::sin(angle))});
  }
  // The transform scales by 100. For k = 0 the outer point (0.9, 0.5) becomes (90, 50) and the
  // box's left centre goes there, giving about 90, 49, 94, 51.
  f.list->HK_place_around_center_transform(pairs.get(), KOT_Transform{100, 0, 0, 100, 0, 0});
  // Which point of its 4 x 2 frame each box was anchored by, in order:
  // left centre, bottom-left, bottom centre, bottom-right, right centre,
  // top-right, top centre, top-left.
  const double anchors[8][2] = {{0, 1}, {0, 0}, {2, 0}, {4, 0}, {4, 1}, {4, 2}, {2, 2}, {0, 2}};
  for (int k = 0; k < 8; ++k) {
    const double angle = k * M_PI / 4;
    // The array stores floats, so the expected value is rounded to float before it is scaled.
    // Worked out in double throughout it could differ by around a millionth, far above the 1e-9
    // allowed.
    const double qx = 100 * double(float(0.5 + 0.4 * std::cos(angle)));
    const double qy = 100 * double(float(0.5 + 0.4 * std::sin(angle)));
    const KOT_Rectangle r = f.boxes[k]->bounds_part->bounds.reference;
    // Adding the anchor's offset within the 4 x 2 frame to the lower left corner gives the
    // anchored point, so one formula serves all eight directions. The index is printed on failure
    // to tell which direction was wrong.
    EXPECT_NEAR(r.minimum.x + anchors[k][0], qx, 1e-9) << k;
    EXPECT_NEAR(r.minimum.y + anchors[k][1], qy, 1e-9) << k;
  }
  // The ninth box has no pair, so it keeps its frame and is sent none. Placement stops at the
  // shorter of the two counts.
  expect_rect(f.boxes[8]->bounds_part->bounds.reference, 0, 0, 4, 2);
  EXPECT_EQ(zqt_source(f.boxes[8])->frames, 0);
  EXPECT_EQ(zqt_draw(f.boxes[0])->pulls, 1);  // the list's adapter pulls

  // This call goes by pairs too: the 16 points would have been enough for nine boxes at one point
  // each, yet the ninth still gets no frame.
  f.list->HK_place_top_centers_at_transform(pairs.get(), KOT_Transform{1, 0, 0, 1, 0, 0});
  EXPECT_EQ(zqt_source(f.boxes[7])->frames, 2);
  EXPECT_EQ(zqt_source(f.boxes[8])->frames, 0);
}

// An edit part whose flag operation notes the receiver.
std::vector<ZQ_Root *> zqt_flagged;
class ZQT_Flag_Edit : public HK_Graphic_Edit {
  ZQ_DECLARE_CLASS(ZQT_Flag_Edit)
 public:
  // A zero flag leaves no trace, so an entry in the vector shows both that the operation was
  // reached and that the flag's value came through.
  void mark(uint8_t flag) {
    if (flag) zqt_flagged.push_back(this);
  }
};
// The operation is found at run time by this name, so the string must match the selector the test
// sends, colon included.
const ZQ_Method_Entry k_flag_methods[] = {ZQ_METHOD("ZQT_mark:", &ZQT_Flag_Edit::mark)};
ZQ_DEFINE_CLASS(ZQT_Flag_Edit, HK_Graphic_Edit, k_flag_methods, {})

TEST(GraphicList, FlagForwardingReachesEveryEditPartThatAnswers) {
  Boxes f(3);
  // The first graphic's edit part does not answer; the others still do.
  auto replace_edit = [](KOT_Graphic_Master *g) {
    // The old part is read before the new one is set and released only afterwards, so the graphic
    // never refers to a released part. The lambda does the release itself.
    auto *edit = static_cast<ZQT_Flag_Edit *>((new ZQT_Flag_Edit)->KOT_init_with_master(g));
    KOT_Graphic_Edit *old = g->edit_part;
    g->set_KOT_edit_part(edit);
    if (old) old->KOF_release();
    return edit;
  };
  ZQT_Flag_Edit *edit = replace_edit(f.boxes[1]);
  ZQT_Flag_Edit *edit2 = replace_edit(f.boxes[2]);
  // The vector is shared by the whole file and holds bare pointers, so it is emptied before use;
  // otherwise entries from an earlier run of the test could remain.
  zqt_flagged.clear();
  f.list->HK_make_edit_parts_perform_with_flag(ZQ_SEL("ZQT_mark:"), 1);
  // Comparing whole vectors checks the order as well as the members: the parts are called in list
  // order, and the first box adds nothing.
  EXPECT_EQ(zqt_flagged, (std::vector<ZQ_Root *>{edit, edit2}));
}

TEST(GraphicList, ResizeCopiesThePrototypeAndAnOwningListReleasesWhatItDrops) {
  // No boxes are wanted here, only the layer and its own list, which owns what it holds.
  Boxes f(0);
  ZQ_Ref<ZQT_Box> prototype(zqt_new_box(f.layer.get(), rect(1, 2, 3, 4)));
  // The owning graph is set on the prototype so that the copies can be checked for having it as
  // well.
  prototype->set_KOT_owning_graph(f.layer.get());
  HK_Graphic_List *master = f.layer->get_HK_graphic_list();
  // The list grows from 0 to 3 and the result is true because copies were made. The prototype
  // itself must not become one of them, which the loop checks by pointer.
  ASSERT_TRUE(master->HK_resize_to_with_prototype(3, prototype.get()));
  ASSERT_EQ(master->get_HK_graphic_count(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    KOT_Graphic_Master *copy = master->HK_graphic_at_index(i);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, prototype.get());
    EXPECT_EQ(copy->get_KOF_class(), ZQT_Box::KOF_class_record());
    EXPECT_EQ(copy->get_KOT_owning_graph(), f.layer.get());
  }
  const int destroyed = zqt_boxes_destroyed;
  // The result tells whether anything was copied, not whether the list changed: going from 3 to 1
  // returns false and still drops two graphics, each destroyed because this list held its last
  // reference.
  EXPECT_FALSE(master->HK_resize_to_with_prototype(1, prototype.get()));  // nothing to copy
  EXPECT_EQ(zqt_boxes_destroyed, destroyed + 2);
  // A list that does not own its graphics drops them without releasing.
  ZQ_Ref<HK_Graphic_List> view((new HK_Graphic_List)->init_HK_with_capacity_frame_adapter(0, 0));
  // The remaining box is now in both lists. Resizing the view to 0 takes it out of the view only,
  // so the destroyed count stays where it was.
  view->HK_add_graphic(master->HK_graphic_at_index(0));
  view->HK_resize_to_with_prototype(0, prototype.get());
  EXPECT_EQ(zqt_boxes_destroyed, destroyed + 2);
}

// The list archived alone through a level-0 coder.
std::string encoded_list(HK_Graphic_List *list, uint32_t type) {
  // The braces zero all options, so only the two set below differ from zero. The tests pass 0 as
  // the type for the text format and 1 for the binary one.
  KOT_Encoding_Options_Record o{};
  o.encoding_type = type;
  o.does_decode_class = 1;
  ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init_with_capacity(64));
  KOT_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(list, out.get(), nullptr, o);
  return KOF_text(out.get());
}

size_t occurrences(const std::string &text, const std::string &word) {
  size_t n = 0;
  // The search resumes one character after the last match, so overlapping matches count: "aa"
  // occurs twice in "aaa".
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

TEST(GraphicListArchive, TextHoldsTheNoteAndOneEntryPerSavedGraphicBinaryNoNote) {
  ZQ_Ref<HK_Layer> layer(zqt_new_layer());
  HK_Graphic_List *list = layer->get_HK_graphic_list();
  for (int i = 0; i < 3; ++i) {
    auto *g = static_cast<KOT_Graphic_Master *>(HK_Graphic_Master::HK_class_information()->HK_new_graphic_with_parent(layer.get()));
    // The middle graphic is the one kept out of the archive, so the two saved entries lie on
    // either side of the gap.
    if (i == 1) g->set_KOT_is_archivable(0);
    list->HK_add_graphic(g);
  }
  const std::string text = encoded_list(list, 0);
  // The note is matched word for word and must come before the first entry.
  const size_t note = text.find("Any element entry is optional. Element order is an intrinsic attribute.");
  ASSERT_NE(note, std::string::npos);
  EXPECT_LT(note, text.find("graphic ="));
  EXPECT_EQ(occurrences(text, "graphic ="), 2u);
  // Encoding does not write the append flag, so a plain archive replaces what the receiving list
  // holds.
  EXPECT_EQ(text.find("append_elements"), std::string::npos);
  const std::string binary = encoded_list(list, 1);
  EXPECT_EQ(binary.find("Any element entry"), std::string::npos);
  // The binary form is searched for the class name instead of the text key; one occurrence for
  // each saved graphic gives 2.
  EXPECT_EQ(occurrences(binary, "HK_Graphic_Master"), 2u);
}

// A layer archive whose list holds three entries, decoded into a layer
// that already holds two children (appending or not), and one whose
// elements name a class off the decodable list or no graphic.
TEST(GraphicListArchive, DecodingReplacesOrAppendsAndMakesOnlyListedGraphicMasters) {
  for (uint32_t type : {0u, 1u}) {
    ZQ_Ref<HK_Layer> source(zqt_new_layer());
    for (int i = 0; i < 3; ++i)
      source->get_HK_graphic_list()->HK_add_graphic(
          HK_Graphic_Master::HK_class_information()->HK_new_graphic_with_parent(source.get()));
    KOT_Encoding_Options_Record o{};
    o.encoding_type = type;
    o.does_decode_class = 1;
    ZQ_Ref<KOF_String> archive((new KOF_String)->KOF_init_with_capacity(64));
    KOT_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(source->get_HK_graphic_list(), archive.get(),
                                                                            nullptr, o);
    // Three of the four combinations run: text replacing, text appending and binary replacing.
    for (uint8_t append : {0, 1}) {
      if (append && type == 1) continue;  // the flag is added as text
      Boxes f(2);
      HK_Graphic_List *target = f.layer->get_HK_graphic_list();
      // The fixture's second list points at the same two boxes without owning them. It is emptied
      // first, because decoding in replacing mode destroys them and would leave it with dangling
      // pointers.
      f.list->HK_remove_all_graphics();
      const int destroyed = zqt_boxes_destroyed;
      // The layer is given as the owner so that the decoded graphics have a parent.
      ZQ_Ref<KOT_Dictionary_Coder> c((new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, f.layer.get(), o));
      c->KOT_read_archive(archive.get());
      // The key is added after the archive is read and before the list decodes, so the list sees
      // it as if it had been in the archive. The length 15 counts the characters of the key and
      // has to change with it.
      if (append) {
        KOF_String *value = c->KOT_append_key_characters("append_elements", 15);
        value->KOF_append_characters_length("YES", 3);
      }
      target->KOF_decode_with_coder(c.get());
      // Appending gives the 2 present plus the 3 decoded; replacing leaves the 3 decoded. The
      // destroyed count sees test boxes only, so it rises by 2 on replacing, for the old children,
      // and not at all on appending.
      EXPECT_EQ(target->get_HK_graphic_count(), append ? 5u : 3u) << type;
      EXPECT_EQ(zqt_boxes_destroyed, destroyed + (append ? 0 : 2)) << type;
    }
  }
  // Off the list (the test box) or not a graphic master: nothing decodes.
  Quiet_Log quiet;
  ZQ_Ref<HK_Layer> layer(zqt_new_layer());
  // The test box is archived like any other graphic; it is the decoding side that must refuse its
  // class.
  layer->get_HK_graphic_list()->HK_add_graphic(zqt_new_box(layer.get(), rect(0, 0, 1, 1)));
  std::string text = encoded_list(layer->get_HK_graphic_list(), 0);
  ZQ_Ref<HK_Graphic_List> back((new HK_Graphic_List)->init_HK_with_capacity_frame_adapter(0, 0));
  KOT_Encoding_Options_Record o{};
  o.does_decode_class = 1;
  ZQ_Ref<KOT_Dictionary_Coder> c((new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
  ZQ_Ref<KOF_String> in((new KOF_String)->KOF_init_with_capacity(uint32_t(text.size())));
  in->KOF_append_characters_length(text.data(), uint32_t(text.size()));
  c->KOT_read_archive(in.get());
  const int destroyed = zqt_boxes_destroyed;
  back->KOF_decode_with_coder(c.get());
  EXPECT_EQ(back->get_HK_graphic_count(), 0u);
  // The count also stays the same if no box is made at all, which is the point: one that was
  // decoded and then thrown away would raise it.
  EXPECT_EQ(zqt_boxes_destroyed, destroyed);
}

}  // namespace

}  // namespace graphic_list_test
