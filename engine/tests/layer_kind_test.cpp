// The layer kind and the simple content index: the record and parts, the
// derived lists and their indexes, forwarding to the children, the
// archive (data_updated), ownership of the children, the leaf walk, and
// registering, grouping and ungrouping through the simple index.
#include "toolkit/coding/kot_send_by_name.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/render/hk_position_readout.h"
#include "engine/graphs/hk_graph_edit.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// The file's own names, apart from those of the test files built with it.
namespace layer_kind_test {

namespace {

// Two corners, not an origin and a size: rect(1, 2, 3, 4) is 2 by 2 and its maximum y is 4.
KOT_Rectangle rect(double x0, double y0, double x1, double y1) { return KOT_Rectangle{{x0, y0}, {x1, y1}}; }

// A layer with `n` registered boxes.
struct Layer_With_Boxes {
  // Made by a member initializer, so before the constructor's body raises the run mode. The index
  // is built from this layer and must stay declared after it.
  ZQ_Ref<HK_Layer> layer{zqt_new_layer()};
  ZQ_Ref<HK_Simple_Content_Index> index{(new HK_Simple_Content_Index)->init_HK_with_graphic(layer.get())};
  std::vector<ZQT_Box *> boxes;
  explicit Layer_With_Boxes(int n) {
    KOT_set_run_mode(1);  // the layer was made without edit parts; its children get theirs
    for (int i = 0; i < n; ++i) boxes.push_back(add());
  }
  // The reference that comes with the new box passes to the layer's list when the box is
  // registered. That is why nothing here releases it, and why the boxes vector holds borrowed
  // pointers that end with the layer.
  ZQT_Box *add() {
    ZQT_Box *b = zqt_new_box(layer.get(), rect(0, 0, 1, 1));
    index->HK_register_graphic(b);
    return b;
  }
  HK_Graphic_List *list_of(ZQ_Root *part) const { return HK_graphic_list_of(part); }
};

// A null list gives an empty vector, so a part without a list fails a comparison instead of
// crashing the test.
std::vector<KOT_Graphic_Master *> graphics_of(HK_Graphic_List *list) {
  std::vector<KOT_Graphic_Master *> out;
  for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i) out.push_back(list->HK_graphic_at_index(i));
  return out;
}

TEST(LayerKind, RecordPartsAndDerivedListsFollowTheActiveChildren) {
  Layer_With_Boxes f(3);
  HK_Layer *layer = f.layer.get();
  EXPECT_EQ(layer->get_HK_container_kind(), uint32_t(HK_CONTAINER_LAYER));
  EXPECT_EQ(layer->get_HK_data_updated(), 1u);
  ASSERT_NE(dynamic_cast<HK_Layer_Source *>(layer->source_part), nullptr);
  ASSERT_NE(dynamic_cast<HK_Layer_Container *>(layer->container_part), nullptr);
  ASSERT_NE(dynamic_cast<HK_Layer_Draw *>(layer->draw_part), nullptr);
  ASSERT_NE(dynamic_cast<HK_Layer_Name_Registry *>(layer->name_part), nullptr);
  // This depends on the layer's record having been built in run mode 0. The fixture raises the
  // mode only after making its layer, which leaves the layer without an edit part while its boxes
  // have theirs.
  EXPECT_EQ(layer->edit_part, nullptr);  // run mode 0

  // Registration numbers the parts; only drawn graphics enter the draw list.
  zqt_draw(f.boxes[1])->set_KOT_does_draw(0);
  // Box 1 has just been told not to draw, but the draw list is not rebuilt by that. It still has
  // three entries, so the late box gets index 3 in it, the same as in the source list.
  ZQT_Box *late = f.add();
  EXPECT_EQ(late->source_part->get_KOT_list_index(), 3u);
  EXPECT_EQ(late->draw_part->get_KOT_list_index(), 3u);  // still three drawn before it

  f.boxes[0]->set_KOT_is_active(0);
  // The rebuild filters in two steps. Box 0 is inactive and leaves all the derived lists; box 1 is
  // active but not drawn and leaves the draw list alone. The source list becomes 1, 2, late, and
  // the draw list 2, late.
  layer->HK_rebuild_part_lists_recompute(1);
  HK_Graphic_List *source = f.list_of(layer->source_part);
  EXPECT_EQ(graphics_of(source), (std::vector<KOT_Graphic_Master *>{f.boxes[1], f.boxes[2], late}));
  EXPECT_EQ(graphics_of(f.list_of(layer->draw_part)), (std::vector<KOT_Graphic_Master *>{f.boxes[2], late}));
  // Parts are renumbered from their new positions: box 1 moves from index 1 to 0 once box 0 has
  // left. The layer's own list is not filtered and still counts four.
  EXPECT_EQ(f.boxes[1]->source_part->get_KOT_list_index(), 0u);
  EXPECT_EQ(f.boxes[1]->container_part->get_KOT_list_index(), 0u);
  EXPECT_EQ(layer->get_HK_graphic_list()->get_HK_graphic_count(), 4u);

  // The frame reaches every active child and no inactive one.
  layer->source_part->HK_set_frame(rect(1, 2, 3, 4));
  EXPECT_EQ(zqt_source(f.boxes[0])->frames, 0);
  EXPECT_EQ(zqt_source(f.boxes[2])->frames, 1);
  EXPECT_DOUBLE_EQ(f.boxes[2]->bounds_part->bounds.reference.maximum.y, 4);
}

// An active box stands in several lists at once, the inactive one only in the layer's own. Both
// must be released exactly once, which shows that the derived lists hold no references.
TEST(LayerKind, DestroyingALayerReleasesEachChildOnceAndItsPartsNone) {
  int destroyed = zqt_boxes_destroyed;
  {
    Layer_With_Boxes f(3);
    f.boxes[1]->set_KOT_is_active(0);
    f.layer->HK_rebuild_part_lists_recompute(1);
    // Read again as the last step inside the scope, so the difference checked below covers the
    // teardown and nothing that happened while the fixture was built.
    destroyed = zqt_boxes_destroyed;
  }
  EXPECT_EQ(zqt_boxes_destroyed, destroyed + 3);
}

// Type 0 makes a text coder and any other value a binary one. The same value goes into the
// options, so the coder's class and its declared encoding agree. The caller owns the result.
KOT_Dictionary_Coder *new_coder(uint32_t type) {
  KOT_Encoding_Options_Record o{};
  o.encoding_type = type;
  o.does_decode_class = 1;
  KOT_Dictionary_Coder *c = type ? static_cast<KOT_Dictionary_Coder *>(new KOT_Binary_Dictionary_Coder)
                                 : static_cast<KOT_Dictionary_Coder *>(new KOT_Text_Dictionary_Coder);
  return c->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o);
}

// Through the text (0) or binary (1) dictionary coder and back.
HK_Layer *round_trip(HK_Layer *layer, uint32_t type, std::string *archive = nullptr) {
  // The bytes come from the writer through a getter and are not retained here, so the writer has
  // to outlive the decoding; as a local of the whole function it does.
  ZQ_Ref<KOT_Dictionary_Coder> writer(new_coder(type));
  writer->KOT_encode_root_object(layer);
  KOF_String *bytes = writer->get_KOT_encoding();
  if (archive) *archive = KOF_text(bytes);
  ZQ_Ref<KOT_Dictionary_Coder> reader(new_coder(type));
  Console_Reports quiet;
  // Null when decoding fails or gives something other than a layer. On success the caller owns the
  // decoded layer, and the tests put it straight into a ZQ_Ref.
  return dynamic_cast<HK_Layer *>(reader->KOT_decode_root_object_from_string(nullptr, bytes));
}

TEST(LayerArchive, DataUpdatedIsWrittenOnlyWhenNotOneAndAnAbsentKeyReadsZero) {
  // value held when encoded -> written?, value read back
  struct Case {
    uint32_t held;
    bool written;
    uint32_t read;
  };
  // The value left out and the value read for an absent key differ. A layer holding 1 writes no
  // key and comes back as 0, while 0 and 7 are written and come back unchanged. A reader that
  // assumed 1 for a missing key would fail the first case.
  const Case cases[] = {{1, false, 0}, {0, true, 0}, {7, true, 7}};
  for (uint32_t type : {0u, 1u}) {
    for (const Case &k : cases) {
      ZQ_Ref<HK_Layer> layer(zqt_new_layer());
      // Two plain graphics whose references pass to the layer's list, so that the round trip also
      // has children to restore.
      for (int i = 0; i < 2; ++i)
        layer->get_HK_graphic_list()->HK_add_graphic(
            HK_Graphic_Master::HK_class_information()->HK_new_graphic_with_parent(layer.get()));
      EXPECT_EQ(layer->get_HK_data_updated(), 1u);
      layer->data_updated = k.held;
      std::string text;
      ZQ_Ref<HK_Layer> back(round_trip(layer.get(), type, &text));
      ASSERT_NE(back.get(), nullptr) << type;
      if (type == 0) {
        // The key is looked for in the text archive alone; for the binary one, the value read back
        // is the evidence.
        EXPECT_EQ(text.find("data_updated") != std::string::npos, k.written) << k.held;
      }
      EXPECT_EQ(back->get_HK_data_updated(), k.read) << type << " " << k.held;
      EXPECT_EQ(back->get_HK_graphic_list()->get_HK_graphic_count(), 2u);
      // The derived lists were rebuilt from the decoded children.
      EXPECT_EQ(HK_graphic_list_of(back->draw_part)->get_HK_graphic_count(), 2u);
      // The link from a child to its layer must point at the decoded layer, not at the one that
      // was encoded.
      EXPECT_EQ(back->get_HK_graphic_list()->HK_graphic_at_index(0)->get_KOT_owner_graphic(), back.get());
      // Whatever came back, 0 or 7, an announced update sets the value to 1 again.
      back->HK_will_update_data();
      EXPECT_EQ(back->get_HK_data_updated(), 1u);
    }
  }
}

// A layer's archive whose list entry names another class: the entry is
// refused and the layer decoded into is left with an empty list; the
// graphics its old list owned are released with that list.
TEST(LayerArchive, ARefusedListReleasesTheGraphicsTheOldListOwned) {
  ZQ_Ref<HK_Layer> layer(zqt_new_layer());
  std::string text;
  // The decoded layer is not used; this round trip serves to obtain the archive's text.
  ZQ_Ref<HK_Layer> back(round_trip(layer.get(), 0, &text));
  ASSERT_NE(text.find("HK_Graphic_List"), std::string::npos) << text;
  std::string changed = text;
  // Changes the first occurrence, the class named for the list entry. Both names are 15 characters
  // long, so the text after it keeps its position.
  changed.replace(changed.find("HK_Graphic_List"), std::strlen("HK_Graphic_List"), "KOT_Color_Value");
  ZQ_Ref<HK_Layer> built(zqt_new_layer());
  ZQ_Ref<KOT_Graphic_Master> held(
      HK_Graphic_Master::HK_class_information()->HK_new_graphic_with_parent(built.get()));
  built->get_HK_graphic_list()->HK_add_graphic(held.get());
  // Adding to the list does not retain, so the list's share is taken by hand. With the test's own
  // reference the count is 2, and the drop to 1 at the end can only be the old list's release.
  held->KOF_retain();  // the list's reference
  ASSERT_EQ(held->get_KOF_retain_count(), 2u);
  ZQ_Ref<KOT_Dictionary_Coder> reader(new_coder(0));
  ZQ_Ref<KOF_String> bytes(KOF_new_string(changed.c_str()));
  // Balanced by the release of the decoded root below. Decoding into an existing layer returns
  // that same layer, and without this pair the release would take away the reference that the
  // ZQ_Ref still counts on.
  built->KOF_retain();
  ZQ_Root *made = nullptr;
  {
    Console_Reports quiet;
    made = reader->KOT_decode_root_object_from_string(built.get(), bytes.get());
  }
  ASSERT_EQ(made, built.get());
  made->KOF_release();
  EXPECT_EQ(built->get_HK_graphic_list()->get_HK_graphic_count(), 0u);
  EXPECT_EQ(held->get_KOF_retain_count(), 1u);
}

// An owning list that goes releases what it still holds; a list that does
// not own its graphics leaves them alone.
TEST(GraphicListOwnership, AnOwningListReleasesItsGraphicsWhenItGoes) {
  // Both rounds start from a count of 2, the ZQ_Ref's reference and the one taken for the list. An
  // owning list brings it to 1 as it goes; the other leaves it at 2, and the test gives back the
  // spare one itself.
  for (uint8_t owns : {1, 0}) {
    ZQ_Ref<KOT_Graphic_Master> g(HK_Graphic_Master::HK_class_information()->HK_new_graphic_with_parent(nullptr));
    auto *list = (new HK_Graphic_List)->KOF_init();
    list->set_HK_owns_graphics(owns);
    list->HK_add_graphic(g.get());
    g->KOF_retain();  // what an owning list holds
    list->KOF_release();
    EXPECT_EQ(g->get_KOF_retain_count(), owns ? 1u : 2u) << int(owns);
    if (!owns) g->KOF_release();
  }
}

// A draw part that only holds a list, for deep nests of plain layers.
class ZQT_List_Draw : public KOT_Graphic_Draw, public HK_Graphic_List_Holder_Interface {
  // The walk finds children through HK_graphic_list_of, which this class serves by implementing
  // the holder interface. The nest below releases its layers one by one, so this list must not own
  // what is added to it.
  ZQ_DECLARE_CLASS(ZQT_List_Draw)
 public:
  HK_Graphic_List *list = (new HK_Graphic_List)->init_HK_with_capacity_frame_adapter(1, 0);
  HK_Graphic_List *get_HK_graphic_list() override { return list; }

 protected:
  ~ZQT_List_Draw() override { list->KOF_release(); }
};
ZQ_DEFINE_CLASS(ZQT_List_Draw, KOT_Graphic_Draw, {}, {})

std::vector<KOT_Graphic_Master *> leaves_of(KOT_Graphic_Master *layer) {
  ZQ_Ref<KOF_Object_Array> array((new KOF_Object_Array)->KOF_init_with_capacity(0));
  // Mode 0 means the array merely lists the leaves; in mode 1, which the transfer test uses, it
  // would take over references that the walk never gave it.
  array->set_KOF_ownership_mode(0);
  HK_collect_leaf_graphics(array.get(), layer);
  std::vector<KOT_Graphic_Master *> out;
  for (uint32_t i = 0; i < array->length; ++i) out.push_back(static_cast<KOT_Graphic_Master *>(array->elements[i]));
  return out;
}

TEST(LeafWalk, NestedPlainLayersFlattenInPlaceHiddenOnesAreSkipped) {
  Layer_With_Boxes root(0);
  ZQT_Box *a = root.add();
  ZQ_Ref<HK_Layer> inner_ref(zqt_new_layer(root.layer.get()));
  HK_Layer *inner = inner_ref.get();
  // One reference stays with inner_ref and this second one is handed to the root layer when the
  // inner layer is registered.
  inner->KOF_retain();
  root.index->HK_register_graphic(inner);
  ZQ_Ref<HK_Simple_Content_Index> inner_index((new HK_Simple_Content_Index)->init_HK_with_graphic(inner));
  ZQT_Box *b = zqt_new_box(inner, rect(0, 0, 1, 1)), *c = zqt_new_box(inner, rect(0, 0, 1, 1));
  inner_index->HK_register_graphic(b);
  inner_index->HK_register_graphic(c);
  ZQT_Box *d = root.add();
  // The inner layer is itself not a leaf. Its children appear where it stood, between a and d, and
  // not at the end.
  EXPECT_EQ(leaves_of(root.layer.get()), (std::vector<KOT_Graphic_Master *>{a, b, c, d}));

  inner->draw_part->set_KOT_does_draw(0);
  // The walk goes by the derived draw lists, so hiding the inner layer shows after this rebuild.
  // Its children b and c vanish with it, although neither of them was hidden.
  root.layer->HK_rebuild_part_lists_recompute(1);
  EXPECT_EQ(leaves_of(root.layer.get()), (std::vector<KOT_Graphic_Master *>{a, d}));
}

// A walk that called itself once per level would need 100,000 stack frames here and could exhaust
// the stack. The chain has a single leaf at its bottom, so the result also shows that the walk
// reached the last level.
TEST(LeafWalk, OneHundredThousandNestedLayersWalkWithoutRecursion) {
  const int depth = 100000;
  std::vector<HK_Layer *> layers;
  layers.reserve(depth);
  for (int i = 0; i < depth; ++i) {
    auto *layer = (new HK_Layer)->KOF_init();
    auto *draw = static_cast<ZQT_List_Draw *>((new ZQT_List_Draw)->KOT_init_with_master(layer));
    layer->set_KOT_draw_part(draw);
    // Each layer after the first goes into the list of the one before it, which makes a chain with
    // one child per level. The outermost has no parent.
    if (i) HK_graphic_list_of(layers.back()->draw_part)->HK_add_graphic(layer);
    layers.push_back(layer);
  }
  ZQ_Ref<ZQT_Box> leaf(zqt_new_box(nullptr, rect(0, 0, 1, 1)));
  HK_graphic_list_of(layers.back()->draw_part)->HK_add_graphic(leaf.get());
  EXPECT_EQ(leaves_of(layers.front()), (std::vector<KOT_Graphic_Master *>{leaf.get()}));
  // The lists own nothing, so each layer is released here exactly once. No release sets off the
  // next one, so the teardown does not recurse through the chain either.
  for (HK_Layer *layer : layers) layer->KOF_release();
}

TEST(LayerKind, NamesAreFoundTwoLayersDeepAndTheLayerItselfComesFirst) {
  ZQ_Ref<KOT_View_Master> view((new KOT_View_Master)->KOF_init());
  ZQ_Ref<HK_Layer> root(static_cast<HK_Layer *>(HK_Layer::HK_class_information()->HK_new_graphic_with_widget(view.get())));
  static_cast<HK_Layer_Draw *>(root->draw_part)->HK_add_subcoordinate(zqt_page_mapping());
  HK_Layer *middle = zqt_new_layer(root.get());
  root->get_HK_graphic_list()->HK_add_graphic(middle);
  ZQT_Box *deep = zqt_new_box(middle, rect(0, 0, 1, 1));
  middle->get_HK_graphic_list()->HK_add_graphic(deep);
  ZQ_Ref<KOF_Widestring> name((new KOF_Widestring)->KOF_init_from_utf8("Pressure"));
  deep->name_part->set_KOT_widget_name(name.get());
  // With the root still unnamed, the search passes through the middle layer and finds the box two
  // levels down.
  EXPECT_EQ(root->name_part->HK_graphic_named(name.get()), deep);
  root->name_part->set_KOT_widget_name(name.get());
  // Root and box now share the name, and the root wins because a layer checks itself before its
  // children. A name that nobody has gives null, not the root.
  EXPECT_EQ(root->name_part->HK_graphic_named(name.get()), root.get());
  ZQ_Ref<KOF_Widestring> other((new KOF_Widestring)->KOF_init_from_utf8("Flow"));
  EXPECT_EQ(root->name_part->HK_graphic_named(other.get()), nullptr);
  // The layer name goes under the view's layer-name key.
  static_cast<HK_Layer_Name_Registry *>(middle->name_part)->HK_set_layer_name(other.get());
  EXPECT_NE(middle->name_part->get_KOT_name_table(), nullptr);
}

TEST(SimpleContentIndex, AnInnerLayerAdoptsItsOwnersMapping) {
  ZQ_Ref<HK_Layer> outer(zqt_new_layer());
  ZQ_Ref<HK_Coordinate_Mapping> mapping((new HK_Page_Point_Mapping)->KOF_init());
  static_cast<HK_Layer_Draw *>(outer->draw_part)->set_HK_coordinate_mapping(mapping.get());
  ZQ_Ref<HK_Layer> inner(zqt_new_layer(outer.get()));
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(inner.get()));
  index->HK_adopt_owner_coordinate_mapping();
  auto *draw = static_cast<HK_Layer_Draw *>(inner->draw_part);
  EXPECT_EQ(draw->get_HK_coordinate_mapping(), mapping.get());
  KOF_Object_Array *mappings = draw->get_HK_subcoordinates();
  // The adopted mapping is also appended to the inner layer's own list of mappings, so it is
  // looked for at the last index.
  EXPECT_EQ(mappings->elements[mappings->length - 1], mapping.get());
  EXPECT_EQ(index->get_HK_innermost_active_graphic(), inner.get());  // no edit part: the layer itself
  ZQ_Root *deepest = nullptr;
  // Asks by method name instead of by a direct call. The assertion checks that the send succeeded,
  // and the layer it answers with arrives in deepest.
  ASSERT_TRUE(KOT_send_for(index.get(), "HK_deepest_active_layer", '@', &deepest));
  EXPECT_EQ(deepest, inner.get());
}

// Inside a graph the layer's edit part takes the graph edit part's unit
// scale, now on the adopted mapping, and its magnifier.
TEST(SimpleContentIndex, ALayerInAGraphAdoptsTheGraphsUnitScaleAndMagnifier) {
  ZQ_Ref<HK_Layer> outer(zqt_new_layer());
  ZQ_Ref<HK_Coordinate_Mapping> mapping((new HK_Page_Point_Mapping)->KOF_init());
  static_cast<HK_Layer_Draw *>(outer->draw_part)->set_HK_coordinate_mapping(mapping.get());
  ZQ_Ref<HK_Graph_Edit> graph_edit((new HK_Graph_Edit)->KOT_init_with_master(outer.get()));
  ZQ_Ref<KOF_String> magnifier((new KOF_String)->KOF_init());
  graph_edit->set_HK_graph_magnifier(magnifier.get());
  outer->set_KOT_edit_part(graph_edit.get());
  ZQ_Ref<HK_Layer> inner(zqt_new_layer(outer.get()));
  ZQ_Ref<HK_Layer_Edit> inner_edit((new HK_Layer_Edit)->KOT_init_with_master(inner.get()));
  inner->set_KOT_edit_part(inner_edit.get());
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(inner.get()));
  index->HK_adopt_owner_coordinate_mapping();
  // Compares pointers: the inner edit part shares the graph's unit scale object and does not get a
  // copy.
  EXPECT_EQ(inner_edit->get_HK_unit_scale(), graph_edit->get_HK_unit_scale());
  EXPECT_EQ(inner_edit->get_HK_graph_magnifier(), magnifier.get());
  // The comparison above would also hold if both scales were null, so this rules that out and
  // guards the call on the next line.
  ASSERT_NE(graph_edit->get_HK_unit_scale(), nullptr);
  EXPECT_EQ(graph_edit->get_HK_unit_scale()->get_HK_readout_mapping(), mapping.get());
  // The edit parts' references are declared after their layers and so are dropped first. Detaching
  // the parts here keeps either layer from being destroyed with a pointer to a part that has
  // already gone.
  inner->set_KOT_edit_part(nullptr);
  outer->set_KOT_edit_part(nullptr);
}

TEST(SimpleContentIndex, UnregisterReleasesOnceAndTransferReleasesNothing) {
  Layer_With_Boxes f(3);
  const int destroyed = zqt_boxes_destroyed;
  // Keeps the box alive through both calls, so that the second one still gets a valid pointer. The
  // release that follows then destroys it, and a count of exactly one more shows that the first
  // call released the layer's reference.
  f.boxes[1]->KOF_retain();
  f.index->HK_unregister_graphic(f.boxes[1]);
  f.index->HK_unregister_graphic(f.boxes[1]);  // no longer held: nothing
  f.boxes[1]->KOF_release();
  EXPECT_EQ(zqt_boxes_destroyed, destroyed + 1);
  EXPECT_FALSE(f.list_of(f.layer->source_part)->HK_contains_graphic(f.boxes[1]));

  ZQ_Ref<KOF_Object_Array> taken((new KOF_Object_Array)->KOF_init_with_capacity(0));
  taken->set_KOF_ownership_mode(1);  // takes the references over
  // The two remaining boxes move with their references. The layer's lists end up empty and the
  // counter does not move, since the boxes now live as long as the array does.
  f.index->HK_transfer_graphics_to(taken.get());
  EXPECT_EQ(taken->length, 2u);
  EXPECT_EQ(f.layer->get_HK_graphic_list()->get_HK_graphic_count(), 0u);
  EXPECT_EQ(f.list_of(f.layer->draw_part)->get_HK_graphic_count(), 0u);
  EXPECT_EQ(zqt_boxes_destroyed, destroyed + 1);
}

TEST(SimpleContentIndex, GroupingTheSecondAndFourthOfFive) {
  Layer_With_Boxes f(5);
  for (int i : {1, 3}) f.boxes[i]->edit_part->set_KOT_is_selected(1);
  auto *group = static_cast<KOT_Graphic_Master *>(ZQT_Group::HK_class_information()->HK_new_graphic_with_parent(f.layer.get()));
  // The test group keeps its children in its source part's list, and the array behind that list is
  // what the grouping fills.
  HK_Graphic_List *children = HK_graphic_list_of(group->source_part);
  ASSERT_NE(children, nullptr);
  // The group takes the place of the first selected box. From 0, 1, 2, 3, 4 with 1 and 3 selected,
  // the layer is left with 0, group, 2, 4, and the group holds 1 and 3 in their old order.
  f.index->HK_group_selection_into_container(children->get_HK_graphic_array(), group);
  EXPECT_EQ(graphics_of(f.layer->get_HK_graphic_list()),
            (std::vector<KOT_Graphic_Master *>{f.boxes[0], group, f.boxes[2], f.boxes[4]}));
  EXPECT_EQ(graphics_of(children), (std::vector<KOT_Graphic_Master *>{f.boxes[1], f.boxes[3]}));
  EXPECT_EQ(f.boxes[1]->get_KOT_owning_graph(), group);
  // Boxes that move into the group lose their own selection.
  EXPECT_FALSE(f.boxes[3]->edit_part->get_KOT_is_selected());
}

TEST(SimpleContentIndex, UngroupPutsTheChildrenInTheGroupsPlaceAndRefusesWrongCounts) {
  Layer_With_Boxes f(0);
  ZQT_Box *first = f.add();
  auto *group = static_cast<KOT_Graphic_Master *>(ZQT_Group::HK_class_information()->HK_new_graphic_with_parent(f.layer.get()));
  std::vector<KOT_Graphic_Master *> kids;
  Console_Reports no_subcoordinates;  // the test group offers none
  for (int i = 0; i < 3; ++i) {
    kids.push_back(zqt_new_box(group, rect(0, 0, 1, 1)));
    HK_graphic_list_of(group->source_part)->HK_add_graphic(kids.back());
  }
  // Ungrouping works on the selection, so the group is marked before the call; it is registered
  // between two boxes so that the children's landing place can be checked.
  group->edit_part->set_KOT_is_selected(1);
  f.index->HK_register_graphic(group);
  ZQT_Box *last = f.add();
  {
    Console_Reports reports;
    // The second argument is the number of children expected. The group has 3, so asking for 2 is
    // refused with one report and the layer keeps its three entries: first, group, last.
    f.index->HK_ungroup_selection_children(1, 2);
    EXPECT_EQ(reports.count(), 1u);
  }
  EXPECT_EQ(f.layer->get_HK_graphic_list()->get_HK_graphic_count(), 3u);
  // With the right count the three children replace the group where it stood, so the layer goes
  // from 3 entries to 5. The children come out selected and have the layer as their owner again.
  f.index->HK_ungroup_selection_children(1, 3);
  EXPECT_EQ(graphics_of(f.layer->get_HK_graphic_list()),
            (std::vector<KOT_Graphic_Master *>{first, kids[0], kids[1], kids[2], last}));
  EXPECT_TRUE(kids[1]->edit_part->get_KOT_is_selected());
  EXPECT_EQ(kids[1]->get_KOT_owner_graphic(), f.layer.get());
}

}  // namespace

}  // namespace layer_kind_test
