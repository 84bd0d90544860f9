// Networks: the vertex index helper's links from the owner's centre and
// its label, the reverse vertex index's point-by-point modes, drawn with
// a real line graphic into a recording context.
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/canvas/hk_vertex_index_helper.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_label_text_coder.h"
#include "engine/kinds/hk_line.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/hk_polygon_edit.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_recording_context.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace network_test {

// Shared setup for the tests below: a list of vertices, one line graphic used as the link, and a
// mapping the draw parts use. The destructor body runs before the members are destroyed, so the
// link is released while the mapping still exists.
struct Network_Scene {
  // Declared before the graphics so that it is destroyed after them: members go in reverse order,
  // and the draw parts are handed this mapping as a plain pointer.
  ZQ_Ref<HK_Page_Point_Mapping> mapping{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<KOF_Object_Array> graphics{(new KOF_Object_Array)->KOF_init_with_capacity(4)};
  // The scene's own reference; each helper it is handed to adopts one more.
  KOT_Graphic_Master *link = nullptr;
  ~Network_Scene() {
    if (link) link->KOF_release();
  }
  Network_Scene() {
    // Data and view rectangles are equal, so a point keeps its numbers when mapped and the
    // recorded calls can be compared directly with the frames. The maps are updated once both
    // rectangles are set.
    mapping->HK_set_data_rect({{0, 0}, {300, 300}});
    mapping->HK_set_view_rect({{0, 0}, {300, 300}});
    mapping->HK_update_maps();
    KOT_set_run_mode(1);
    link = HK_Line::HK_class_information()->HK_new_graphic_with_parent(nullptr);
    static_cast<HK_Graphic_Draw *>(link->draw_part)->coordinate_mapping = mapping.get();
    link->edit_part->does_draw_through_edit_part = 0;
    // A 10 by 4 frame with its corner at the origin. The tests rely on these numbers: the first
    // checks that the maximum x is still 10 after drawing, and mode 1004 below draws a link of
    // this size.
    link->source_part->HK_set_frame(KOT_Rectangle{{0, 0}, {10, 4}});
    link->draw_part->HK_pull_source_data();
  }
  // Makes a graphic of the given kind and appends it to the list. The returned pointer is
  // borrowed: the local reference is given up after the append, so the array keeps the graphic
  // alive.
  template <class Kind>
  KOT_Graphic_Master *add() {
    KOT_Graphic_Master *g = Kind::HK_class_information()->HK_new_graphic_with_parent(nullptr);
    static_cast<HK_Graphic_Draw *>(g->draw_part)->coordinate_mapping = mapping.get();
    // Read before the append, so the index equals the position the graphic is about to take: with
    // two graphics in the list, the third gets 2.
    g->draw_part->set_KOT_list_index(graphics->length);
    graphics->KOF_object_array_append_element(g);
    g->KOF_release();
    return g;
  }
  // Returns the calls recorded while the helper draws its links. A new context is made for each
  // call, so nothing from an earlier drawing appears, and culling is off so that an empty string
  // means the helper drew nothing.
  std::string links_of(HK_Vertex_Index_Helper *helper) {
    ZQ_Ref<HK_Recording_Context> c((new HK_Recording_Context)->KOF_init());
    c->culling = 0;
    helper->HK_draw_network_links_in_context(graphics.get(), c.get());
    return KOF_text(c->get_HK_recorded_calls());
  }
};

}  // namespace network_test

using namespace network_test;

TEST(VertexIndexHelper, LinksRunFromTheOwnersCentreInTheDirectionOfEachVertex) {
  Network_Scene s;
  KOT_Graphic_Master *owner = s.add<HK_Rectangle>();
  owner->source_part->HK_set_frame(KOT_Rectangle{{0, 0}, {20, 20}});  // centre (10, 10)
  KOT_Graphic_Master *other = s.add<HK_Rectangle>();
  ZQ_Ref<HK_Vertex_Index_Helper> helper((new HK_Vertex_Index_Helper)->HK_init_with_network_owner(owner));
  // The helper takes over a reference, so one is added first. Without it the helper and the
  // scene's destructor would both release the same one.
  s.link->KOF_retain();
  helper->set_HK_link_graphic(s.link);
  // Type 0 draws and marks nothing.
  EXPECT_EQ(s.links_of(helper.get()), "");
  helper->HK_mark_networked_graphics(s.graphics.get());
  helper->set_HK_connection_type(HK_NETWORK_FROM_CENTRE);
  struct Case {
    KOT_Rectangle vertex;
    const char *line;
  } cases[] = {{{{20, -10}, {40, 10}}, "move_to 10 10\nline_to 30 0\n"},   // (30, 0): falling
               {{{20, 10}, {40, 30}}, "move_to 10 10\nline_to 30 20\n"}};  // (30, 20): rising
  // Helper and link are reused for both cases. The second vertex has its centre at ((20 + 40) / 2,
  // (10 + 30) / 2) = (30, 20), so the link must turn from falling to rising between two draws.
  for (const Case &k : cases) {
    other->source_part->HK_set_frame(k.vertex);
    const std::string drawn = s.links_of(helper.get());
    // Searched for rather than compared whole, since the recording may hold other calls around the
    // segment.
    EXPECT_NE(drawn.find(k.line), std::string::npos) << drawn;
  }
  // The link keeps its own frame and direction after drawing.
  EXPECT_DOUBLE_EQ(s.link->bounds_part->bounds.reference.maximum.x, 10);
  EXPECT_EQ(static_cast<HK_Line_Source *>(s.link->source_part)->get_HK_line_rising(), 1);
  // A vertex excluded from networks gets no link; marking leaves it alone.
  other->draw_part->set_KOT_is_excluded_from_network(1);
  // Cleared by hand so that a mark set by the call below would show. The other rectangle is the
  // sole vertex besides the owner, so excluding it must leave the drawing empty.
  other->draw_part->set_KOT_is_networked(0);
  EXPECT_EQ(s.links_of(helper.get()), "");
  helper->HK_mark_networked_graphics(s.graphics.get());
  EXPECT_EQ(other->draw_part->get_KOT_is_networked(), 0);
}

TEST(ReverseVertexIndex, PointModesLinkNeighboursVertexByVertex) {
  Network_Scene s;
  // Builds a polygon from its points and adds it to the scene, so the order of calls is the order
  // of the list. The points go straight into the source's array, which is why the geometry update
  // and the pull into the draw part follow, in that order.
  auto polygon = [&](std::vector<std::pair<double, double>> points) {
    KOT_Graphic_Master *g = s.add<HK_Polygon>();
    auto *source = static_cast<HK_Polygon_Source *>(g->source_part);
    for (auto [x, y] : points) source->get_HK_points()->KOG_append_point(KOG_Point{x, y});
    source->HK_update_geometry();
    g->draw_part->HK_pull_source_data();
    return g;
  };
  polygon({{5, 0}, {50, 50}});                            // A, longer
  // The owner stands between A and B in the list, which makes those two its neighbours. It has a
  // single point while they have two, so one vertex is linked and (50, 50) and (60, 60) are left
  // out.
  KOT_Graphic_Master *owner = polygon({{10, 10}});       // O
  polygon({{15, 30}, {60, 60}});                         // B
  ZQ_Ref<HK_Reverse_Vertex_Index> index((new HK_Reverse_Vertex_Index)->HK_init_with_network_owner(owner));
  s.link->KOF_retain();
  index->set_HK_link_graphic(s.link);
  // Mode 1001 goes from A's point to the owner's and on to B's, as two segments. Modes 1002 and
  // 1003 join A to B directly. Mode 1004 gives the link's own 10 by 4 size centred on the owner's
  // point: (10 - 5, 10 - 2) = (5, 8) to (10 + 5, 10 + 2) = (15, 12).
  struct Case {
    uint32_t mode;
    std::vector<const char *> lines;
  } cases[] = {{1001, {"move_to 5 0\nline_to 10 10\n", "move_to 10 10\nline_to 15 30\n"}},
               {1002, {"move_to 5 0\nline_to 15 30\n"}},
               {1003, {"move_to 5 0\nline_to 15 30\n"}},
               {1004, {"move_to 5 8\nline_to 15 12\n"}}};
  for (const Case &k : cases) {
    // One index serves all four modes, so the network is reset after the mode changes and before
    // the list is marked again; drawing comes last.
    index->set_HK_connection_type(k.mode);
    index->HK_reset_network();
    index->HK_mark_networked_graphics(s.graphics.get());
    const std::string drawn = s.links_of(index.get());
    for (const char *line : k.lines) EXPECT_NE(drawn.find(line), std::string::npos) << k.mode << "\n" << drawn;
    // Only one vertex is linked: the shortest run decides.
    EXPECT_EQ(drawn.find("line_to 50 50"), std::string::npos) << drawn;
    // A layout refresh keeps the neighbours of the point modes.
    index->HK_refresh_links();
    // The whole recording is compared, so a lost, added or moved link after the refresh would fail
    // here.
    EXPECT_EQ(s.links_of(index.get()), drawn) << k.mode;
  }
  // These are looked up by string at run time, so renaming a method would still compile and show
  // up here.
  for (const char *name : {"HK_init_link_with_owner:", "HK_refresh_links", "HK_draw_links_in_graphic_list:context:"})
    EXPECT_TRUE(index->KOF_responds_to_selector(KOF_selector_from_name(name))) << name;
  // The polygon's edit part gives its draw part a reverse index.
  static_cast<HK_Polygon_Edit *>(owner->edit_part)->HK_ensure_vertex_index_helper();
  // The cast gives null both when no helper was made and when it is a plain vertex index helper,
  // so one check covers both.
  EXPECT_NE(dynamic_cast<HK_Reverse_Vertex_Index *>(static_cast<HK_Graphic_Draw *>(owner->draw_part)->vertex_index_helper),
            nullptr);
  // The first and last graphics of the list draw no links.
  ZQ_Ref<HK_Reverse_Vertex_Index> end((new HK_Reverse_Vertex_Index)->HK_init_with_network_owner(
      static_cast<KOT_Graphic_Master *>(s.graphics->elements[0])));
  s.link->KOF_retain();
  end->set_HK_link_graphic(s.link);
  // The owner here is A, at index 0, with nothing before it. Mode 1001 drew to both sides for the
  // middle polygon, but here not even the link to the following one is expected.
  end->set_HK_connection_type(1001);
  end->HK_mark_networked_graphics(s.graphics.get());
  EXPECT_EQ(s.links_of(end.get()), "");
}

// A helper read from an archive without a label (or a link) graphic
// releases the one it had: absent graphic keys read as nil.
TEST(VertexIndexHelper, AnArchiveWithoutGraphicsReleasesTheOldOnes) {
  Network_Scene s;
  KOT_Graphic_Master *owner = s.add<HK_Rectangle>();
  ZQ_Ref<HK_Vertex_Index_Helper> helper((new HK_Vertex_Index_Helper)->HK_init_with_network_owner(owner));
  s.link->KOF_retain();
  helper->set_HK_link_graphic(s.link);
  // The same graphic fills both roles, so the helper needs a second reference. The count taken
  // below includes both, and must fall by exactly two.
  s.link->KOF_retain();
  helper->set_HK_edited_graphic(s.link);
  const uint32_t before = s.link->get_KOF_retain_count();
  KOT_Encoding_Options_Record o = {};
  o.does_decode_class = 1;
  ZQ_Ref<KOT_Dictionary_Coder> reader(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
  // Neither graphic has a key here. The connection type is given as 1, so the check further down
  // shows that the text was really read into this helper.
  const char *text = "{\narchive_class = HK_Vertex_Index_Helper;\nnetwork_connection_type = 1;\n}";
  ZQ_Ref<KOF_String> bytes((new KOF_String)->KOF_init());
  bytes->KOF_copy_characters_length(text, static_cast<uint32_t>(std::strlen(text)));
  // The decoder hands back the helper it was given, and the reference holding the result releases
  // it at the end. This retain balances that release.
  helper->KOF_retain();
  ZQ_Ref<ZQ_Root> back(reader->KOT_decode_root_object_from_string(helper.get(), bytes.get()));
  ASSERT_EQ(back.get(), static_cast<ZQ_Root *>(helper.get()));
  EXPECT_EQ(helper->get_HK_connection_type(), 1u);
  EXPECT_EQ(helper->get_HK_link_graphic(), nullptr);
  EXPECT_EQ(helper->get_HK_edited_graphic(), nullptr);
  EXPECT_EQ(s.link->get_KOF_retain_count(), before - 2);
}

// A label read back with the helper takes the network label's mode (7)
// whatever mode it was archived with, and a box that fits its text.
TEST(VertexIndexHelper, ALabelReadBackTakesModeSevenAndFitsItsText) {
  Network_Scene s;
  KOT_Graphic_Master *owner = s.add<HK_Rectangle>();
  KOT_Graphic_Master *label = HK_Label::HK_class_information()->HK_new_graphic_with_parent(nullptr);
  auto *label_source = static_cast<HK_Label_Source *>(label->source_part);
  label_source->font = KOT_User_Facility::KOT_shared_user_facility_of_kind(1)->get_KOT_font_cover()
                           ->KOT_font_named_utf8_size("Helvetica", 12);
  {
    ZQ_Ref<HK_Label_Text_Coder> text((new HK_Label_Text_Coder)->HK_init_with_graphic(label));
    ZQ_Ref<KOF_Widestring> words((new KOF_Widestring)->KOF_init_from_utf8("Node label"));
    text->HK_set_text_wide(words.get());
  }
  label_source->HK_set_frame(KOT_Rectangle{{10, 20}, {310, 120}});  // far larger than its text
  auto *label_draw = static_cast<HK_Label_Draw *>(label->draw_part);
  ZQ_Ref<HK_Vertex_Index_Helper> helper((new HK_Vertex_Index_Helper)->HK_init_with_network_owner(owner));
  helper->set_HK_connection_type(HK_NETWORK_FROM_CENTRE);
  // No retain here: the test gives up its own reference. The label pointers used in the loop stay
  // valid because the helper holds the label until the test ends.
  helper->set_HK_edited_graphic(label);  // taken over
  KOT_Encoding_Options_Record o = {};
  o.does_decode_class = 1;
  struct Case {
    // Modes 3, 1 and 9 must change to 7 and shrink the 300 by 100 box. Mode 7 is the contrast:
    // nothing changes, so the box stays as stored.
    uint32_t mode;
  } cases[] = {{3}, {1}, {9}, {7}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mode);
    label_draw->set_HK_label_mode(c.mode);
    ZQ_Ref<KOT_Dictionary_Coder> out(
        (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
    out->KOT_encode_root_object(helper.get());
    ZQ_Ref<KOF_String> bytes((new KOF_String)->KOF_init());
    bytes->KOF_copy_characters_length(out->encoding->characters, out->encoding->length);
    ZQ_Ref<KOT_Dictionary_Coder> reader(
        (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o));
    // With no object passed in, the reader makes a new helper, so the original label is untouched
    // and can be given the next mode. The decoded label is borrowed from this result and lasts for
    // the round.
    ZQ_Ref<ZQ_Root> back(reader->KOT_decode_root_object_from_string(nullptr, bytes.get()));
    auto *decoded = dynamic_cast<HK_Vertex_Index_Helper *>(back.get());
    ASSERT_NE(decoded, nullptr);
    KOT_Graphic_Master *read = decoded->get_HK_edited_graphic();
    ASSERT_NE(read, nullptr);
    auto *read_draw = dynamic_cast<HK_Label_Draw *>(read->draw_part);
    ASSERT_NE(read_draw, nullptr);
    EXPECT_EQ(read_draw->get_HK_label_mode(), 7u);
    auto *read_source = static_cast<HK_Label_Source *>(read->source_part);
    EXPECT_EQ(read_source->text->KOF_utf8_value(), "Node label");
    const KOT_Rectangle frame = read->bounds_part->bounds.reference;
    const double width = frame.maximum.x - frame.minimum.x, height = frame.maximum.y - frame.minimum.y;
    const KOT_Rectangle text = read_source->text_bounds;
    // Empty text bounds would let the width comparison below pass without proving anything.
    ASSERT_GT(text.maximum.x - text.minimum.x, 0);
    if (c.mode == 7) {
      // Already in mode 7: the label keeps the box it was stored with.
      EXPECT_DOUBLE_EQ(width, 300);
      EXPECT_DOUBLE_EQ(height, 100);
      continue;
    }
    // The box is the text's bounds and the margin, at the stored corner.
    EXPECT_LT(width, 300);
    EXPECT_LT(height, 100);
    EXPECT_NEAR(width, read_source->shape_rect.maximum.x - read_source->shape_rect.minimum.x, 1e-3);
    EXPECT_NEAR(height, read_source->shape_rect.maximum.y - read_source->shape_rect.minimum.y, 1e-3);
    EXPECT_GE(width, text.maximum.x - text.minimum.x);
    // The box shrinks from its far side: the minimum corner stays at the stored (10, 20) while the
    // maximum moves in from (310, 120).
    EXPECT_DOUBLE_EQ(frame.minimum.x, 10);
    EXPECT_DOUBLE_EQ(frame.minimum.y, 20);
  }
}
