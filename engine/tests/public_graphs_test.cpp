// The public graphs, group and label: axis retitling by graph kind with
// UTF-8 decoded per character, custom tick labels from the hooks, the
// group's hit message and the label's text.
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_number_formatter.h"
#include "engine/canvas/hk_layer_draw.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/graphs/hk_multiple_coordinate_graph_template.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph_assembler.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/public/hk_script_parts.h"
#include "engine/public/zqpublic_graphs.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <string>

namespace public_graphs_test {

// Answers a text for the first tick of each axis only.
class ZQT_First_Tick_Graph : public ZQPUBLIC_SingleCoordinateGraph {
 public:
  // A null answer leaves the label the formatter made; a string takes its place.
  KOF_String *stringForXAxisLabelValueLabelIndex(double, uint32_t index) override {
    return index == 0 ? text("first x") : nullptr;
  }
  KOF_String *stringForYAxisLabelValueLabelIndex(double, uint32_t index) override {
    return index == 0 ? text("first y") : nullptr;
  }
  // kept owns just the latest string, so each call releases the one before. The caller gets a
  // borrowed pointer that holds until the next call, whichever axis that call is for.
  KOF_String *text(const char *value) {
    kept.reset(KOF_new_string(value));
    return kept.get();
  }
  ZQ_Ref<KOF_String> kept{nullptr};
};

// Sets up a single-coordinate graph in a root layer on a 600 x 800 page. The run mode is saved by
// a member initializer, which runs before the constructor's body changes the mode, and the
// destructor puts it back.
struct Graph_Scene {
  Console_Reports quiet;
  int32_t saved_mode = KOT_run_mode();
  ZQ_Ref<HK_Page_Point_Mapping> page{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<KOT_View_Master> view{(new KOT_View_Master)->KOF_init()};
  ZQ_Ref<HK_Layer> root;
  ZQ_Ref<KOT_Graphic_Master> graph;

  Graph_Scene() {
    page->HK_set_data_rect({{0, 0}, {600, 800}});
    page->HK_set_view_rect({{0, 0}, {600, 800}});
    page->HK_update_maps();
    // The layer record keeps the run mode of the first layer made: 1.
    KOT_set_run_mode(1);
    HK_Layer::HK_class_information();
    root.reset(zqt_new_layer());
    root->widget = view.get();
    auto *draw = static_cast<HK_Layer_Draw *>(root->draw_part);
    draw->coordinate_mapping = page.get();
    // The layer's own subcoordinates are dropped first, which leaves the page's mapping as the
    // only one.
    draw->get_HK_subcoordinates()->KOF_truncate_to_length(0);
    draw->HK_add_subcoordinate(page.get());
    KOT_set_run_mode(1);
    // The assembler is needed only for this step and is released when the constructor ends; the
    // finished graph is kept by the graph member.
    ZQ_Ref<HK_Single_Coordinate_Graph_Assembler> assembler((new HK_Single_Coordinate_Graph_Assembler)->KOF_init());
    graph.reset(assembler->HK_assemble_graph_of_kind_parent(0, root.get()));
    // The draw part pulls its data from the source part, so the frame has to be set before the
    // pull.
    graph->source_part->HK_set_frame({{100, 100}, {400, 300}});
    graph->draw_part->HK_pull_source_data();
  }
  ~Graph_Scene() {
    // The graph is let go here by hand, while its root layer still exists and before the saved run
    // mode comes back.
    graph.reset(nullptr);
    KOT_set_run_mode(saved_mode);
  }
  HK_Single_Coordinate_Graph *single() const { return static_cast<HK_Single_Coordinate_Graph *>(graph.get()); }
  // Reads the title from the label the x axis draws, as 32-bit characters. The length therefore
  // counts characters and not UTF-8 bytes, and it is passed on so that no end mark is needed.
  std::u32string x_title() const {
    KOT_Graphic_Master *label = HK_axis_draw_of(single()->x_axis)->get_HK_axis_title_graphic();
    KOF_Widestring *text = static_cast<HK_Label_Source *>(label->source_part)->get_HK_text();
    return std::u32string(reinterpret_cast<const char32_t *>(text->characters), text->length);
  }
  // The result belongs to the formatter and can be null, so the tests check it before use and
  // fetch it after the labels were rewritten. The cast is unchecked and relies on the axis having
  // a number formatter.
  KOF_Widestring_List *tick_texts(KOT_Graphic_Master *axis) const {
    auto *formatter = static_cast<HK_Number_Tick_Label_Formatter *>(HK_axis_draw_of(axis)->get_HK_tick_label_formatter());
    return formatter->get_HK_tick_label_texts();
  }
};

// An entry without a text reads as "(nil)", so a list with empty places can be compared without a
// null access.
std::string utf8_of(KOF_Widestring *text) { return text ? text->KOF_utf8_value() : "(nil)"; }

TEST(PublicGraphs, XTitlesFollowTheGraphKindAndDecodeUtf8PerCharacter) {
  Graph_Scene s;
  ASSERT_NE(s.graph.get(), nullptr);
  ZQ_Ref<ZQPUBLIC_Graph> plain(static_cast<ZQPUBLIC_Graph *>((new ZQPUBLIC_Graph)->init_HK_with_master(s.graph.get())));
  const std::u32string before = s.x_title();
  plain->updateXTitleToUFT8String("Nothing");
  // A plain ZQPUBLIC_Graph leaves the title alone; the single-coordinate object made below changes
  // it on the very same graphic.
  EXPECT_EQ(s.x_title(), before);
  ZQ_Ref<ZQPUBLIC_SingleCoordinateGraph> single(static_cast<ZQPUBLIC_SingleCoordinateGraph *>(
      (new ZQPUBLIC_SingleCoordinateGraph)->init_HK_with_master(s.graph.get())));
  // The literal is split before the C because a hex escape takes in every hex digit that follows,
  // and C is one. The bytes C2 B0 form one character, so 7 bytes become a title of 6 characters.
  single->updateXTitleToUFT8String("T (\xC2\xB0" "C)");
  EXPECT_EQ(s.x_title(), U"T (\u00B0C)");
  EXPECT_EQ(KOF_text(single->hitTitle), "Single Coordinate Graph");
}

TEST(PublicGraphs, HooksAnsweringOnlyForTheFirstTickReplaceOnlyTheFirstLabel) {
  Graph_Scene s;
  auto *graph = new ZQT_First_Tick_Graph;
  graph->init_HK_with_master(s.graph.get());
  s.graph->get_KOT_script_part()->set_KOT_public_object(graph);
  auto *x_source = static_cast<HK_Axis_Source *>(s.single()->x_axis->get_KOT_source_part());
  const uint32_t ticks = x_source->get_HK_tick_count();
  // With a single tick the loop over the other labels would check nothing.
  ASSERT_GT(ticks, 1u);
  // The graph's script part rewrites the labels after an autoscale.
  auto *script = static_cast<HK_Graph_Script_Part *>(s.graph->get_KOT_script_part());
  // Only the low byte of the value counts: 0x101 is kept as 1.
  graph->setDoesAutoscaleAfterExecution(0x101);
  EXPECT_EQ(script->get_HK_does_autoscale_after_execution(), 1);
  // No source has been set; the flag alone makes this run autoscale the graph and rewrite its
  // labels.
  graph->execute();
  KOF_Widestring_List *x = s.tick_texts(s.single()->x_axis);
  ASSERT_NE(x, nullptr);
  // The tick count is asked for again, as the autoscale may have changed it since ticks was read.
  ASSERT_EQ(x->length, x_source->get_HK_tick_count());
  EXPECT_EQ(utf8_of(x->elements[0]), "first x");
  for (uint32_t j = 1; j < x->length; ++j) EXPECT_NE(utf8_of(x->elements[j]), "first x") << j;
  EXPECT_EQ(utf8_of(s.tick_texts(s.single()->y_axis)->elements[0]), "first y");
}

// A multiple-coordinate template that writes down what it is told: axis,
// index, character count and text.
class ZQT_Axis_List_Template : public HK_Multiple_Coordinate_Graph_Template {
 public:
  std::string told;
  void HK_set_x_axis_title_at(KOF_Widestring *title, uint32_t index) override { note("x", title, index); }
  void HK_set_y_axis_title_at(KOF_Widestring *title, uint32_t index) override { note("y", title, index); }
  // An entry is axis, index, character count and text, closed by a space: "y2:1:b " is the
  // one-character title b for y axis 2. The title must not be null, since its length is read
  // directly.
  void note(const char *axis, KOF_Widestring *title, uint32_t index) {
    told += std::string(axis) + std::to_string(index) + ":" + std::to_string(title->length) + ":" + utf8_of(title) + " ";
  }
};

// Answers a text for the first tick of the axis at index 1 only.
class ZQT_Second_Axis_Graph : public ZQPUBLIC_MultipleCoordinateGraph {
 public:
  // Both numbers are tested, so a text that turns up on the first axis or on a later tick means
  // the wrong axis or index was passed.
  KOF_String *stringForXAxisIndexLabelValueLabelIndex(uint32_t axis, double, uint32_t index) override {
    if (axis != 1 || index != 0) return nullptr;
    kept.reset(KOF_new_string("second"));
    return kept.get();
  }
  ZQ_Ref<KOF_String> kept{nullptr};
};

TEST(PublicGraphs, MultipleCoordinateTitlesGoByAxisIndexAndLabelsAskPerAxis) {
  Graph_Scene s;
  KOT_set_run_mode(1);
  ZQ_Ref<HK_Multiple_Coordinate_Graph> multiple(static_cast<HK_Multiple_Coordinate_Graph *>(
      HK_Multiple_Coordinate_Graph::HK_class_information()->HK_new_graphic_with_parent(nullptr)));
  ASSERT_NE(multiple.get(), nullptr);
  auto *object = new ZQT_Second_Axis_Graph;
  object->init_HK_with_master(multiple.get());
  // Takes over the reference made by new, since this object is not handed to a script part.
  ZQ_Ref<ZQT_Second_Axis_Graph> held(object);
  // Another kind of template: reported, nothing more.
  const uint32_t before = s.quiet.count();
  object->updateXTitleToUFT8String("t");
  EXPECT_EQ(s.quiet.count(), before + 1);
  auto *titles = new ZQT_Axis_List_Template;
  titles->KOF_init();
  // The field owns its template: the old one is released before the pointer is overwritten, and
  // the reference made by new passes to the field without a further retain. titles stays usable as
  // long as the graph keeps it.
  ZQ_RELEASE(multiple->graph_template);
  multiple->graph_template = titles;
  object->updateXTitleToUFT8String("T (\xC2\xB0" "C)");
  object->updateYTitleToUFT8String("a");
  object->updateYTitleAtAxisIndexToUFT8String(2, "b");
  // The calls without an index go to axis 0. The first title counts 6 characters although it has 7
  // bytes.
  EXPECT_EQ(titles->told, "x0:6:T (\xC2\xB0" "C) y0:1:a y2:1:b ");
  // Two x axes, lent by the single-coordinate graph: only the first label
  // of the second one is replaced.
  for (KOT_Graphic_Master *axis : {s.single()->x_axis, s.single()->y_axis}) {
    // The extra reference is for the array, as the single-coordinate graph keeps its own. Its y
    // axis serves here as x axis 1: the place in the array decides the index passed to the hook,
    // not the axis's role in the other graph.
    axis->KOF_retain();
    multiple->get_HK_x_axes()->KOF_object_array_append_element(axis);
  }
  object->updateCustomLabels();
  KOF_Widestring_List *first = s.tick_texts(s.single()->x_axis);
  KOF_Widestring_List *second = s.tick_texts(s.single()->y_axis);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_GT(second->length, 1u);
  EXPECT_EQ(utf8_of(second->elements[0]), "second");
  for (uint32_t j = 1; j < second->length; ++j) EXPECT_NE(utf8_of(second->elements[j]), "second") << j;
  for (uint32_t j = 0; j < first->length; ++j) EXPECT_NE(utf8_of(first->elements[j]), "second") << j;
}

TEST(PublicGraphs, GroupMessageAndLabelText) {
  Console_Reports quiet;
  ZQ_Ref<ZQPUBLIC_Group> group(static_cast<ZQPUBLIC_Group *>((new ZQPUBLIC_Group)->KOF_init()));
  group->hitIndex = 2;
  // Numbers in the message start at 1, so index 2 gives # 3. The subgraphic line appears only once
  // a subgraphic index is set, where 0 gives # 1; the reset brings back 0xFFFFFFFF for none.
  group->encodeHitMessage();
  EXPECT_EQ(KOF_text(group->hitMessage), "Graphic # 3\n");
  group->hitSubgraphicIndex = 0;
  group->encodeHitMessage();
  EXPECT_EQ(KOF_text(group->hitMessage), "Graphic # 3\nSubgraphic # 1\n");
  group->resetHitParameters();
  EXPECT_EQ(group->hitSubgraphicIndex, 0xFFFFFFFFu);

  KOT_set_run_mode(1);
  ZQ_Ref<KOT_Graphic_Master> label(static_cast<KOT_Graphic_Master *>(ZQPUBLIC_Label::HK_new_engine_graphic_in(nullptr)));
  ASSERT_NE(label.get(), nullptr);
  ZQ_Ref<ZQPUBLIC_Label> object(static_cast<ZQPUBLIC_Label *>((new ZQPUBLIC_Label)->init_HK_with_master(label.get())));
  auto *source = static_cast<HK_Label_Source *>(label->get_KOT_source_part());
  object->updateToUFT8String("ab");
  EXPECT_EQ(source->get_HK_text()->KOF_utf8_value(), "ab");
  // A null text empties the label and does not keep "ab"; the text object itself is still there,
  // with length 0.
  object->updateToUFT8String(nullptr);
  EXPECT_EQ(source->get_HK_text()->length, 0u);
}

}  // namespace public_graphs_test
