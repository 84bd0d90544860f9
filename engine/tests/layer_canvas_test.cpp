// The layer content index and the layer draw part: deleting the history
// way and purging, committing a pending order of the wrong length, the
// renumbering notices, transient masters leaving a pending order, and a
// layer drawn onto a PNG surface against its reference image.
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/parts/hk_content_index_interface.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_layer_draw_interface.h"
#include "engine/parts/hk_layer_edit_interface.h"
#include "engine/parts/hk_vertex_index_helper_interface.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_graphic_reference.h"
#include "engine/render/hk_recording_context.h"
#include "engine/tests/support/hk_cairo_test_support.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "platform/images/zqp_images.h"
#include "platform/graphics/zqp_graphics.h"
#include "toolkit/model/parts/kot_arranger.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <tuple>
#include <string>
#include <vector>

// The file's own names, apart from those of the test files built with it.
namespace layer_canvas_test {

namespace {

KOT_Rectangle rect(double x0, double y0, double x1, double y1) { return KOT_Rectangle{{x0, y0}, {x1, y1}}; }

// The index is initialised with the layer, so the layer must stay declared above it: members are
// built in this order and destroyed in reverse. The boxes are plain pointers that keep nothing
// alive.
struct Indexed_Layer {
  ZQ_Ref<HK_Layer> layer{zqt_new_layer()};
  ZQ_Ref<HK_Layer_Content_Index> index{(new HK_Layer_Content_Index)->init_HK_with_graphic(layer.get())};
  std::vector<ZQT_Box *> boxes;
  // Creating a box on the layer and registering it with the index are two separate steps. With n =
  // 0 the fixture starts empty, for tests that need boxes of their own sizes or parts set up
  // before registration.
  explicit Indexed_Layer(int n) {
    for (int i = 0; i < n; ++i) {
      boxes.push_back(zqt_new_box(layer.get(), rect(0, 0, 1, 1)));
      index->HK_register_graphic(boxes.back());
    }
  }
  // Reads the layer's list afresh on each call, so a test can compare the whole order before and
  // after an operation.
  std::vector<KOT_Graphic_Master *> masters() const {
    std::vector<KOT_Graphic_Master *> out;
    HK_Graphic_List *list = layer->get_HK_graphic_list();
    for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i) out.push_back(list->HK_graphic_at_index(i));
    return out;
  }
};

TEST(LayerContentIndex, RetiredMastersStayUntilAPurgeRemovesThem) {
  Indexed_Layer f(3);
  f.index->HK_capture_states();
  EXPECT_EQ(f.index->get_HK_flagged_graphic_count(), 3u);
  // Retiring changes state and leaves the list alone: three masters remain, the flagged count
  // falls from 3 to 2, and the box itself turns inactive.
  f.index->HK_retire_graphic(f.boxes[1]);
  EXPECT_EQ(f.masters().size(), 3u);
  EXPECT_EQ(f.index->get_HK_flagged_graphic_count(), 2u);
  EXPECT_FALSE(f.boxes[1]->get_KOT_is_active());
  EXPECT_EQ(f.index->get_HK_state_flags()->elements[1] & HK_CONTENT_STATE_ACTIVE, 0u);

  // Made on the same layer but never registered, so the index has no active entry for it and must
  // report instead of retiring something else.
  ZQ_Ref<ZQT_Box> stranger(zqt_new_box(f.layer.get(), rect(0, 0, 1, 1)));
  EXPECT_EQ(stderr_of([&] { f.index->HK_retire_graphic(stranger.get()); }), "Active graphic index is invalid.\n");

  // The counter is shared by the whole test program, so the check below compares against its value
  // here and not against a fixed number.
  const int destroyed = zqt_boxes_destroyed;
  // This command and the purge both answer 1 here. The list sizes tell them apart: counting leaves
  // three masters, purging leaves two.
  EXPECT_EQ(f.index->HK_apply_history_command_count(HK_CONTENT_HISTORY_COUNT_DELETED_ALSO, 0), 1u);
  EXPECT_EQ(f.masters().size(), 3u);
  EXPECT_EQ(f.index->HK_apply_history_command_count(HK_CONTENT_HISTORY_PURGE, 0), 1u);
  EXPECT_EQ(f.masters(), (std::vector<KOT_Graphic_Master *>{f.boxes[0], f.boxes[2]}));
  // From here on boxes[1] points to a destroyed object and must not be used.
  EXPECT_EQ(zqt_boxes_destroyed, destroyed + 1);
  EXPECT_EQ(f.index->HK_apply_history_command_count(HK_CONTENT_HISTORY_IGNORED, 0), 0u);
}

TEST(LayerContentIndex, RestoringAnOlderSnapshotBringsARetiredMasterBack) {
  Indexed_Layer f(2);
  f.index->HK_capture_states();
  // The getter hands out the index's own array, which the retire below alters, so the earlier
  // state has to be kept as a separate copy.
  ZQ_Ref<KOF_Unsigned_Array> snapshot(static_cast<KOF_Unsigned_Array *>(f.index->get_HK_state_flags()->KOF_copy()));
  f.index->HK_retire_graphic(f.boxes[0]);
  ZQT_Box *newer = zqt_new_box(f.layer.get(), rect(0, 0, 1, 1));
  f.index->HK_register_graphic(newer);
  // The copy holds two entries while the layer now has three masters. The trim must come after it,
  // to bring flags and masters back in step: the two old boxes end active and the newer one
  // inactive, which gives the count of 2.
  f.index->get_HK_state_flags()->KOF_copy_contents_of(snapshot.get());
  f.index->HK_trim_state_array();
  EXPECT_TRUE(f.boxes[0]->get_KOT_is_active());
  EXPECT_FALSE(newer->get_KOT_is_active());  // added after the snapshot
  EXPECT_EQ(f.index->get_HK_flagged_graphic_count(), 2u);
}

TEST(LayerContentIndex, CommittingAnOrderOfTheWrongLengthRepairsAndStillReorders) {
  Indexed_Layer f(3);
  // This is the index's own array, written to directly. Each entry is a current position in the
  // master list, and its place in the array is the position that master will take.
  KOF_Unsigned_Array *order = f.index->get_HK_pending_order();
  KOF_unsigned_array_append(order, 1);
  KOF_unsigned_array_append(order, 0);
  EXPECT_EQ(stderr_of([&] { f.index->HK_commit_pending_order(1); }),
            "master and order array length out of synch (3 vs 2).\n");
  // The missing position 2 is added at the end, so 1 0 becomes 1 0 2 and the masters come out as
  // b1 b0 b2.
  EXPECT_EQ(f.masters(), (std::vector<KOT_Graphic_Master *>{f.boxes[1], f.boxes[0], f.boxes[2]}));
  // A commit empties the order, so the next appends start from nothing and refer to the new master
  // positions.
  EXPECT_EQ(order->length, 0u);
  EXPECT_EQ(f.boxes[0]->get_KOT_list_index(), 1u);

  // A repeated entry never duplicates a master.
  KOF_unsigned_array_append(order, 2);
  KOF_unsigned_array_append(order, 2);
  KOF_unsigned_array_append(order, 0);
  // The masters now stand b1 b0 b2 and the order is 2 2 0. The first 2 takes b2, the second is
  // passed over, 0 takes b1, and the unnamed b0 goes last.
  f.index->HK_commit_pending_order(1);
  EXPECT_EQ(f.masters(), (std::vector<KOT_Graphic_Master *>{f.boxes[2], f.boxes[1], f.boxes[0]}));
}

TEST(LayerContentIndex, OrderingMovesEntriesAmongDrawnGraphics) {
  Indexed_Layer f(4);
  f.boxes[2]->draw_part->set_KOT_does_draw(0);
  // The rebuild has to follow the change of visibility, since the ordering calls below work among
  // the graphics that are drawn.
  f.index->HK_rebuild_part_lists();
  f.index->HK_order_graphic_forward(f.boxes[1]);  // jumps over the hidden one
  f.index->HK_order_graphic_back(f.boxes[3]);
  // Forward turns 0 1 2 3 into 0 2 3 1, because b1 passes hidden b2 and then the drawn b3. Back
  // then puts b3 first, giving 3 0 2 1.
  f.index->HK_commit_pending_order(1);
  EXPECT_EQ(f.masters(), (std::vector<KOT_Graphic_Master *>{f.boxes[3], f.boxes[0], f.boxes[2], f.boxes[1]}));
}

// An arranger that wants a refresh when its graphic is renumbered and
// counts the notices after it.
class ZQT_Order_Arranger : public KOT_Arranger {
  ZQ_DECLARE_CLASS(ZQT_Order_Arranger)
 public:
  // Zero asks for no refresh, so an arranger stays quiet unless a test sets this.
  uint8_t answer = 0;
  int told = 0;
  uint8_t KOT_will_change_list_index() override { return answer; }
  void KOT_did_change_list_indices() override { ++told; }
};
ZQ_DEFINE_CLASS(ZQT_Order_Arranger, KOT_Arranger, {}, {})

TEST(LayerContentIndex, RenumberingNotifiesFromTheFirstSourceThatAskedToTheEnd) {
  Indexed_Layer f(4);
  std::vector<ZQT_Order_Arranger *> arrangers;
  for (ZQT_Box *b : f.boxes) {
    auto *a = static_cast<ZQT_Order_Arranger *>((new ZQT_Order_Arranger)->KOF_init());
    b->source_part->set_KOT_arranger(a);
    arrangers.push_back(a);
  }
  arrangers[2]->answer = 1;
  f.index->HK_order_graphic_front(f.boxes[0]);  // every graphic moves
  f.index->HK_rebuild_part_lists();
  // Display order b1 b2 b3 b0: b2 asked at position 1.
  EXPECT_EQ(arrangers[1]->told, 0);
  EXPECT_EQ(arrangers[2]->told, 1);
  // b3 and b0 answered 0 and are told all the same, because they come after b2 in the new order.
  // b1 comes before it and hears nothing.
  EXPECT_EQ(arrangers[3]->told, 1);
  EXPECT_EQ(arrangers[0]->told, 1);
  f.index->HK_rebuild_part_lists();  // nothing renumbered: no notice
  EXPECT_EQ(arrangers[2]->told, 1);
}

TEST(LayerContentIndex, DroppedTransientMastersLeaveThePendingOrderRenumbered) {
  Indexed_Layer f(3);
  f.index->HK_order_graphic_back(f.boxes[2]);  // order 2 0 1
  f.boxes[0]->set_KOT_is_transient(1);
  f.index->HK_rebuild_part_lists();
  KOF_Unsigned_Array *order = f.index->get_HK_pending_order();
  ASSERT_EQ(order->length, 2u);
  // Dropping b0 takes entry 0 out of 2 0 1, leaving 2 1. The positions above the gap then fall by
  // one, giving 1 0, which counts among the remaining masters b1 and b2.
  EXPECT_EQ(order->elements[0], 1u);
  EXPECT_EQ(order->elements[1], 0u);
  HK_Graphic_List *draw = HK_graphic_list_of(f.layer->draw_part);
  // The draw list already follows the pending order here, although nothing has been committed.
  EXPECT_EQ(draw->HK_graphic_at_index(0), f.boxes[2]);
  EXPECT_EQ(draw->HK_graphic_at_index(1), f.boxes[1]);
}

// ---- Drawing ----

const std::string k_layer_reference = std::string(ZQ_TEST_DATA_DIR) + "/layer_draw_reference.png";

ZQP_Bitmap draw_layer(HK_Layer *layer, int *draws = nullptr) {
  Pixel_Context p(40, 30);
  layer->draw_part->HK_draw_in_context(p.c.get());
  // Cairo may still hold drawing back, so the surface is flushed before its pixels are read
  // directly.
  cairo_surface_flush(p.surface);
  ZQP_Bitmap bitmap;
  // An ASSERT would not compile here, as it returns without a value and this function answers a
  // bitmap.
  EXPECT_TRUE(ZQP_pixel_surface_read(p.surface, &bitmap));
  (void)draws;
  return bitmap;
}

TEST(LayerDraw, ChildrenDrawInOrderAsTheReferenceImageShows) {
  Indexed_Layer f(0);
  // The rectangles overlap on purpose, so the order shows in the pixels: the first two share x 12
  // to 22, y 8 to 18, and all three share x 18 to 22, y 8 to 12.
  for (auto [r, cr, cg, cb] : {std::tuple{rect(2, 2, 22, 18), 1.f, 0.f, 0.f}, std::tuple{rect(12, 8, 32, 26), 0.f, 0.f, 1.f},
                              std::tuple{rect(18, 4, 38, 12), 0.f, 0.6f, 0.f}}) {
    ZQT_Box *b = zqt_new_box(f.layer.get(), r, cr, cg, cb);
    f.index->HK_register_graphic(b);
    f.boxes.push_back(b);
  }
  const ZQP_Bitmap drawn = draw_layer(f.layer.get());
  std::vector<uint8_t> png;
  ASSERT_TRUE(ZQP_image_write(drawn, ZQP_IMAGE_PNG, {}, &png));
  // With the variable set, this run's image replaces the reference before it is read back below.
  if (std::getenv("ZQ_WRITE_LAYER_REFERENCE"))
    std::ofstream(k_layer_reference, std::ios::binary).write(reinterpret_cast<const char *>(png.data()), png.size());
  std::ifstream in(k_layer_reference, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ZQP_Bitmap reference;
  ASSERT_TRUE(ZQP_image_read(bytes.data(), bytes.size(), ZQP_IMAGE_PNG, &reference)) << k_layer_reference;
  // The loops below index both bitmaps with one counter, so a difference in size has to end the
  // test here.
  ASSERT_EQ(reference.pixels.size(), drawn.pixels.size());
  size_t differing = 0;
  // A byte counts as differing when it is more than 8 away: 250 against 242 passes, 250 against
  // 241 counts. Up to 8 such bytes are accepted.
  for (size_t i = 0; i < drawn.pixels.size(); ++i)
    if (std::abs(int(drawn.pixels[i]) - int(reference.pixels[i])) > 8) ++differing;
  EXPECT_LE(differing, 8u);

  // Drawn the other way round, the overlap changes colour.
  f.index->HK_order_graphic_back(f.boxes[2]);
  f.index->HK_order_graphic_back(f.boxes[1]);
  // The two moves turn 0 1 2 into 2 0 1 and then 1 2 0, so the first rectangle is now drawn last
  // and covers the parts it shares with the others.
  f.index->HK_commit_pending_order(1);
  size_t changed = 0;
  const ZQP_Bitmap reordered = draw_layer(f.layer.get());
  for (size_t i = 0; i < drawn.pixels.size(); ++i) changed += reordered.pixels[i] != drawn.pixels[i];
  EXPECT_GT(changed, 0u);

  // A hidden layer draws nothing, and runs no pass.
  f.layer->draw_part->set_KOT_does_draw(0);
  const int before = zqt_draw(f.boxes[0])->draws;
  const ZQP_Bitmap hidden = draw_layer(f.layer.get());
  // The child's draw count must not move either, which shows that the pass was skipped and not
  // merely that no pixel was touched.
  EXPECT_EQ(zqt_draw(f.boxes[0])->draws, before);
  for (uint8_t byte : hidden.pixels) ASSERT_EQ(byte, 0);
}

TEST(LayerDraw, SubcoordinatesOutOfRangeReportAndFallBack) {
  ZQ_Ref<HK_Layer> layer(zqt_new_layer());
  auto *draw = static_cast<HK_Layer_Draw *>(layer->draw_part);
  {
    // The inner scope gives this half its own report counter, apart from the one declared for the
    // second half.
    Console_Reports reports;
    HK_Coordinate_Mapping *found = nullptr;
    EXPECT_EQ(stderr_of([&] { found = draw->HK_subcoordinate_at_index(3); }),
              "an_index: 3, [HKB_subcoordinates get_KOF_length]: 1\n");
    // Index 3 lies past the single mapping, so the call reports it and still answers the page
    // mapping.
    EXPECT_EQ(found, zqt_page_mapping());
    EXPECT_EQ(reports.count(), 1u);
  }
  // This layer gets a draw part that has been given no mapping, so there is nothing to fall back
  // to and even index 0 answers null.
  ZQ_Ref<HK_Layer> bare((new HK_Layer)->KOF_init());
  auto *empty = static_cast<HK_Layer_Draw *>((new HK_Layer_Draw)->KOT_init_with_master(bare.get()));
  bare->set_KOT_draw_part(empty);
  Console_Reports reports;
  // Starts as a non-null value that is never dereferenced, so a null afterwards must have come
  // from the call.
  HK_Coordinate_Mapping *none = reinterpret_cast<HK_Coordinate_Mapping *>(1);
  stderr_of([&] { none = empty->HK_subcoordinate_at_index(0); });
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(reports.count(), 1u);
}

TEST(LayerDraw, BoundsAreTheUnionOfTheVisibleChildren) {
  Indexed_Layer f(0);
  for (KOT_Rectangle r : {rect(0, 0, 2, 2), rect(5, 1, 6, 9)}) {
    f.boxes.push_back(zqt_new_box(f.layer.get(), r));
    f.index->HK_register_graphic(f.boxes.back());
  }
  auto *draw = static_cast<HK_Layer_Draw *>(f.layer->draw_part);
  draw->HK_update_view_frame();
  const KOT_Rectangle frame = f.layer->bounds_part->bounds.frame;
  EXPECT_EQ(frame.minimum.x, 0);
  // The union runs from 0, 0 to 6, 9: the left edge comes from the first box and the 9 from the
  // second.
  EXPECT_EQ(frame.maximum.y, 9);
  f.boxes[0]->draw_part->set_KOT_does_draw(0);
  f.boxes[1]->draw_part->set_KOT_does_draw(0);
  f.index->HK_rebuild_part_lists();
  draw->HK_update_view_frame();  // nothing visible: the bounds stay
  EXPECT_EQ(f.layer->bounds_part->bounds.frame.maximum.y, 9);
}

}  // namespace

namespace {

// ---- The declared seams, with doubles ----

// A data operation that wants a refresh and counts the notices.
class ZQT_Order_Operation : public HK_Graphic_Reference {
  ZQ_DECLARE_CLASS(ZQT_Order_Operation)
 public:
  int told = 0;
  uint8_t HK_will_change_list_index() override { return 1; }
  void HK_did_change_list_indices() override { ++told; }
};
ZQ_DEFINE_CLASS(ZQT_Order_Operation, HK_Graphic_Reference, {}, {})

// A source that holds a data operation, answered by name.
class ZQT_Operation_Source : public HK_Graphic_Source {
  ZQ_DECLARE_CLASS(ZQT_Operation_Source)
 public:
  // This class neither retains nor releases the operation, so the test must hold its own
  // reference.
  ZQ_Root *operation = nullptr;
  ZQ_Root *get_HK_data_operation() { return operation; }
};
// The getter is no override of a base method. The table publishes it under its string name, which
// has to stay the same for a lookup by name to find it.
const ZQ_Method_Entry k_operation_source_methods[] = {
    ZQ_METHOD("get_HK_data_operation", &ZQT_Operation_Source::get_HK_data_operation),
};
ZQ_DEFINE_CLASS(ZQT_Operation_Source, HK_Graphic_Source, k_operation_source_methods, {})

TEST(SourceRenumbering, TheDataOperationIsAskedAndToldBesideTheArranger) {
  ZQ_Ref<ZQT_Operation_Source> source(
      static_cast<ZQT_Operation_Source *>((new ZQT_Operation_Source)->KOT_init_with_master(nullptr)));
  EXPECT_EQ(source->KOT_will_change_list_index(), 0);  // neither
  ZQ_Ref<ZQT_Order_Operation> operation(static_cast<ZQT_Order_Operation *>((new ZQT_Order_Operation)->KOF_init()));
  source->operation = operation.get();
  auto *arranger = static_cast<ZQT_Order_Arranger *>((new ZQT_Order_Arranger)->KOF_init());
  source->set_KOT_arranger(arranger);  // the arranger answers 0
  // One willing party is enough: the arranger answers 0 and the operation 1, so the source answers
  // 1. Both are told afterwards.
  EXPECT_EQ(source->KOT_will_change_list_index(), 1);
  source->KOT_did_change_list_indices();
  EXPECT_EQ(operation->told, 1);
  EXPECT_EQ(arranger->told, 1);
}

// The layer edit part as a double: a selection list and a focused graphic.
class ZQT_Layer_Edit : public HK_Graphic_Edit, public HK_Layer_Edit_Interface {
  ZQ_DECLARE_CLASS(ZQT_Layer_Edit)
 public:
  HK_Graphic_List *selection = (new HK_Graphic_List)->init_HK_with_capacity_frame_adapter(0, 0);
  KOT_Graphic_Master *focused = nullptr;
  HK_Graphic_List *get_HK_graphic_list() override { return selection; }
  KOT_Graphic_Master *get_HK_focused_graphic() override { return focused; }
  void set_HK_focused_graphic(KOT_Graphic_Master *g) override { focused = g; }

 protected:
  // Gives back the reference that the member initialiser created together with the list.
  ~ZQT_Layer_Edit() override { selection->KOF_release(); }
};
ZQ_DEFINE_CLASS(ZQT_Layer_Edit, HK_Graphic_Edit, {}, {})

TEST(LayerEditSeam, SelectionFollowsTheIndexAndDestructionEndsTheFocus) {
  Console_Reports quiet;  // the focused graphic's editor refresh has no facility
  KOT_Graphic_Master *focused_box = nullptr;
  {
    Indexed_Layer f(0);
    auto *edit = static_cast<ZQT_Layer_Edit *>((new ZQT_Layer_Edit)->KOT_init_with_master(f.layer.get()));
    f.layer->set_KOT_edit_part(edit);
    // The index was initialised before the layer had this edit part, so it is bound again before
    // any box is registered.
    f.index->HK_rebind_to_graphic(f.layer.get());
    for (int i = 0; i < 3; ++i) f.boxes.push_back(zqt_new_box(f.layer.get(), rect(0, 0, 1, 1)));
    f.boxes[1]->edit_part->set_KOT_is_selected(1);
    // The flag on boxes[1] was set beforehand, so registering alone has to put that box into the
    // selection list, at position 0.
    for (ZQT_Box *b : f.boxes) f.index->HK_register_graphic(b);
    EXPECT_EQ(edit->selection->get_HK_graphic_count(), 1u);
    EXPECT_EQ(f.boxes[1]->edit_part->get_KOT_list_index(), 0u);
    f.boxes[2]->edit_part->set_KOT_is_selected(1);
    f.boxes[1]->draw_part->set_KOT_does_draw(0);  // hidden: out of the rebuilt selection
    // The flags set above reach the list through this rebuild. b2 is selected and drawn, so it
    // takes position 0, while b1 is still selected but hidden and loses its position.
    f.index->HK_rebuild_part_lists();
    EXPECT_EQ(edit->selection->HK_graphic_at_index(0), f.boxes[2]);
    EXPECT_EQ(f.boxes[1]->edit_part->get_KOT_list_index(), KOF_NOT_FOUND);

    focused_box = f.boxes[0];
    // The extra reference lets the box outlive the layer and the index, so its state can be read
    // after the scope ends. The release at the end of the test pairs with it.
    focused_box->KOF_retain();
    focused_box->edit_part->set_KOT_is_being_edited(1);
    edit->focused = focused_box;
  }
  // Nothing in the test cleared this flag, so it was the teardown at the end of the scope that
  // ended the editing.
  EXPECT_FALSE(focused_box->edit_part->get_KOT_is_being_edited());
  focused_box->KOF_release();
}

TEST(KindSeams, TheDeclaredOperationsReportUntilOverridden) {
  // Overrides nothing, so each call below reaches the interface's own default body.
  struct Bare : HK_Layer_Edit_Interface, HK_Content_Index_Interface, HK_Layer_Draw_Interface {};
  Bare bare;
  Console_Reports reports;
  HK_Layer_Edit_Interface &edit = bare;
  HK_Layer_Draw_Interface &draw = bare;
  EXPECT_EQ(edit.get_HK_graphic_list(), nullptr);
  EXPECT_EQ(edit.get_HK_content_index(), nullptr);
  EXPECT_EQ(edit.get_HK_unit_scale(), nullptr);
  bare.HK_rebuild_part_lists();
  draw.HK_add_subcoordinate(nullptr);
  // One report for each of the five calls: three getters, the rebuild and the added subcoordinate.
  // The null part is tried after this count.
  EXPECT_EQ(reports.count(), 5u);
  EXPECT_EQ(HK_graphic_list_of(nullptr), nullptr);
}

}  // namespace

namespace {

// A vertex index helper double: marks its draw part networked when asked
// to, and counts the passes around the children.
class ZQT_Vertex_Helper : public ZQ_Root, public HK_Vertex_Index_Helper_Interface {
  ZQ_DECLARE_CLASS(ZQT_Vertex_Helper)
 public:
  KOT_Graphic_Draw *draw = nullptr;
  bool networks = false;
  int under = 0, over = 0;
  // Sets the flag when the test wants a networked child and never clears it, so one run of the
  // loop stands for one fixed state.
  void HK_mark_networked_in(KOF_Object_Array *) override {
    if (networks) draw->set_KOT_is_networked(1);
  }
  void HK_reset_network_state() override {}
  void HK_draw_network_under_in_context(KOF_Object_Array *, HK_Drawing_Context *) override { ++under; }
  void HK_draw_network_over_in_context(KOF_Object_Array *, HK_Drawing_Context *) override { ++over; }
};
ZQ_DEFINE_CLASS(ZQT_Vertex_Helper, ZQ_Root, {}, {})

TEST(LayerDraw, VertexPassesRunOnlyWhileAChildIsNetworked) {
  for (bool networks : {false, true}) {
    Indexed_Layer f(2);
    auto *helper = static_cast<ZQT_Vertex_Helper *>((new ZQT_Vertex_Helper)->KOF_init());
    helper->draw = f.boxes[1]->draw_part;
    helper->networks = networks;
    zqt_draw(f.boxes[1])->set_HK_vertex_index_helper(helper);
    auto *draw = static_cast<HK_Layer_Draw *>(f.layer->draw_part);
    draw->set_HK_has_vertex_index_passes(1);
    // Marked stale, so drawing has to find out again whether a child is networked. The flag for
    // having passes starts at 1 and drops to 0 when none is.
    draw->set_HK_vertex_index_passes_stale(1);
    ZQ_Ref<HK_Recording_Context> context((new HK_Recording_Context)->KOF_init());
    draw->HK_draw_in_context(context.get());
    // The second draw starts with the stale mark already cleared. Counts of 2 show that the passes
    // go on running, and counts of 0 that they stay off.
    draw->HK_draw_in_context(context.get());
    EXPECT_FALSE(draw->get_HK_vertex_index_passes_stale());
    EXPECT_EQ(draw->get_HK_has_vertex_index_passes(), networks ? 1 : 0);
    EXPECT_EQ(helper->under, networks ? 2 : 0);
    EXPECT_EQ(helper->over, networks ? 2 : 0);
    // The children are drawn once per draw whether or not the passes run.
    EXPECT_EQ(zqt_draw(f.boxes[0])->draws, 2);
  }
}

}  // namespace

}  // namespace layer_canvas_test
