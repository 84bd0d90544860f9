// Public objects on a real graphic document page: programs the view's
// animation pass runs (a child listed twice, step intervals, a scatter's
// tag range), a graph page's autoscale after each step with custom tick
// labels and its archived flag, a graph focused and unfocused by its
// public object, and the hover and hit hooks of the page's public layer.
#include "engine/hk_library.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_number_formatter.h"
#include "engine/canvas/hk_layer_content_index.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_page_layer.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_sample_graph_book.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/kinds/hk_circle.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_point_tag.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_scatter.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/kinds/hk_trajectory.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_qualifier_codes.h"
#include "engine/public/hk_script_parts.h"
#include "engine/public/zqpublic_data.h"
#include "engine/public/zqpublic_graphs.h"
#include "engine/tests/support/hk_public_hook_logger.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "platform/ui/zqp_clock.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <string>

namespace public_page_test {

// 90 degrees in radians, the unit rotationAngle answers in, while the programs give degrees.
constexpr double k_quarter_turn = 1.5707963267948966;

// The program every animated rectangle runs: a quarter turn per run.
constexpr const char *k_turn_program =
    "@@method(scope = class) (id) stored;\n"
    "[[Graphic stored] rotateAboutCenterByAngle: 90.0];";

// A single-coordinate graph's public object answering a text for the
// first tick of each axis only.
class ZQT_First_Tick_Graph : public ZQPUBLIC_SingleCoordinateGraph {
 public:
  KOF_String *stringForXAxisLabelValueLabelIndex(double, uint32_t index) override {
    return index == 0 ? text("first x") : nullptr;
  }
  // No y label is replaced here, so x labels are the only ones this class changes.
  KOF_String *stringForYAxisLabelValueLabelIndex(double, uint32_t) override { return nullptr; }
  // The string is owned by kept and lasts until the next call; the caller only borrows it.
  KOF_String *text(const char *value) {
    kept.reset(KOF_new_string(value));
    return kept.get();
  }
  ZQ_Ref<KOF_String> kept{nullptr};
};

using ZQT_Logging_Rectangle = ZQT_Hook_Logger<ZQPUBLIC_Rectangle>;

// A new white 400 x 400 page (a real graphic document) whose active layer
// takes graphics, on the virtual clock.
struct Page_Scene {
  // Read while the members are being built, before the constructor's body sets mode 1, and
  // restored as the destructor's last step.
  int32_t saved_mode = KOT_run_mode();
  // The sample graph page takes its fonts from the shared user facility,
  // making one when there is none: the scene lets go of one it made, so
  // tests after it start without.
  KOT_User_Facility *shared_before = KOT_User_Facility::get_KOT_shared_user_facility();
  Console_Reports quiet;
  Quiet_Log quiet_log;
  ZQ_Temporary_Folder folder{"public_page"};
  // The view, page and layer pointers below are borrowed from this document and go stale when it
  // is replaced or released.
  ZQ_Ref<HK_Graphic_Document> document;
  KOT_View_Master *view = nullptr;
  HK_Page_Layer *page = nullptr;
  HK_Layer *layer = nullptr;  // the page's active layer

  Page_Scene() {
    // What programs may send to public objects: the engine's start-up.
    HK_initialize_library(1, uint32_t(KOT_run_mode()));
    // Time starts at 1000 and moves only when a test advances it, so whether a step is due does
    // not depend on how fast the test runs.
    ZQP_clock_use_virtual_time(1000.0);
    KOT_set_run_mode(1);
    ZQ_Ref<KOF_String> backstore(KOF_new_string(folder.path()));
    // Set before the first document is made, so that the document already uses the scene's own
    // folder.
    KOT_Document::set_KOTN_default_backstore_directory(backstore.get());
    // The look-up of the page's parts sits in open because ASSERT_NE works only in a function
    // returning void, which a constructor is not.
    open(HK_new_white_page_document(400, 400));
  }
  ~Page_Scene() {
    // The document goes first, while the folder, the facility, the virtual clock and the run mode
    // it worked with are still in place.
    document.reset(nullptr);
    KOT_User_Facility *shared = KOT_User_Facility::get_KOT_shared_user_facility();
    // Only a facility that appeared after the scene began is released; one that was there before
    // is not the scene's to let go.
    if (shared && shared != shared_before) shared->KOF_release();
    // The folder goes with the scene: new documents go back to the
    // temporary folder.
    ZQ_Ref<KOF_String> none(KOF_new_string(""));
    KOT_Document::set_KOTN_default_backstore_directory(none.get());
    ZQP_clock_use_real_time();
    KOT_set_run_mode(saved_mode);
  }
  // Takes over the document, releasing the one held before, and walks from it to its view, page
  // layer and active layer. Each step gives null if the one before did, so a null document or a
  // part of another class ends at the assertion. Pointers into the former document must not be
  // used after this call.
  void open(HK_Graphic_Document *made) {
    document.reset(made);
    view = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
    page = view ? dynamic_cast<HK_Page_Layer *>(view->get_KOT_page_layer()) : nullptr;
    layer = page ? dynamic_cast<HK_Layer *>(page->get_KOT_active_layer()) : nullptr;
    ASSERT_NE(layer, nullptr);
  }
  // Null if the layer's edit part is of another class, which is why the tests assert on it before
  // use.
  HK_Layer_Edit *edit() const { return dynamic_cast<HK_Layer_Edit *>(layer->get_KOT_edit_part()); }
  HK_Layer_Script_Part *layer_script() const {
    return dynamic_cast<HK_Layer_Script_Part *>(layer->get_KOT_script_part());
  }
  // A graphic made in the active layer, framed, registered and listed.
  KOT_Graphic_Master *add(KOT_Graphic_Master *graphic, KOT_Rectangle frame) {
    auto *draw = dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part);
    auto *layer_draw = dynamic_cast<HK_Graphic_Draw *>(layer->draw_part);
    // The graphic shares the layer's mapping, so its frame is read in the layer's coordinates.
    // This comes before the draw part pulls its data.
    if (draw && layer_draw) draw->coordinate_mapping = layer_draw->coordinate_mapping;
    if (graphic->edit_part) graphic->edit_part->does_draw_through_edit_part = 0;
    graphic->source_part->HK_set_frame(frame);
    graphic->draw_part->HK_pull_source_data();
    // The index is only a tool for registering and is released on return; the graphic stays in the
    // layer's list. The rebuild after it brings the layer's part lists up to date with the new
    // member.
    ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
    index->HK_register_graphic(graphic);
    layer->HK_rebuild_part_lists_recompute(1);
    return graphic;
  }
  // The rectangle is 40 x 40 at y 100 to 140, so y 120 runs through its middle.
  KOT_Graphic_Master *add_rectangle(double x) {
    return add(HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer), {{x, 100}, {x + 40, 140}});
  }
  // The graphic's public object, of the class its kind names.
  static ZQPUBLIC_Graphic *public_of(KOT_Graphic_Master *graphic) {
    KOT_Graphic_Script *script = graphic->get_KOT_script_part();
    // The public object is made on the first call and found again by later ones. A test that wants
    // an object of its own class has to set it on the script part before calling this for that
    // graphic.
    if (!script->get_KOT_public_object()) HK_class_information_of(graphic->get_KOF_class())->HK_attach_public_object(graphic);
    return dynamic_cast<ZQPUBLIC_Graphic *>(script->get_KOT_public_object());
  }
  // One pass of the view's animation.
  void step() { view->get_KOT_animation_layer()->KOT_perform_animation_step(); }
  // The first graph of the page (the sample graph page's linear graph).
  HK_Single_Coordinate_Graph *first_graph() const {
    // Goes through the list in order and answers null when the layer has no list or the list has
    // no such graph.
    HK_Graphic_List *list = HK_graphic_list_of(layer);
    for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i)
      if (auto *graph = dynamic_cast<HK_Single_Coordinate_Graph *>(list->HK_graphic_at_index(i))) return graph;
    return nullptr;
  }
};

TEST(PublicPage, TheAnimationPassRunsEachChildOnceAndOnlyWhenDue) {
  Page_Scene s;
  KOT_Graphic_Master *twice = s.add_rectangle(20);
  KOT_Graphic_Master *slow = s.add_rectangle(100);
  for (KOT_Graphic_Master *g : {twice, slow}) s.public_of(g)->setSourceCode(k_turn_program);
  slow->get_KOT_script_part()->set_KOT_step_interval(10);
  // Rebuilt after the programs are set, because the pass works from the layer's script list, which
  // must hold both rectangles.
  s.layer->HK_rebuild_part_lists_recompute(1);
  // Passes at 1000 (the first step is always due), 1001 and 1011 of the
  // virtual clock; the first rectangle stands twice in the layer's list.
  const struct {
    // advance is added to the clock before the pass; the turns are totals since the start, counted
    // in quarter turns.
    double advance;
    double twice_turns, slow_turns;
  } passes[] = {{0, 1, 1}, {1, 2, 1}, {10, 3, 2}};
  for (const auto &pass : passes) {
    // At 1001 the slow rectangle is 1 past its step at 1000 and rests; at 1011 it is 11 past, more
    // than its interval of 10, and turns again. The other one turns in each pass.
    ZQP_clock_advance(pass.advance);
    HK_Graphic_List *children = s.layer_script()->get_HK_graphic_list();
    // Two children again at the start of each pass: the extra entry of the pass before is gone, so
    // the duplicate must be added anew every time.
    ASSERT_EQ(children->get_HK_graphic_count(), 2u);
    children->HK_add_graphic(twice);
    s.step();
    // Had the duplicate entry run as well, the first pass would already show two quarter turns.
    EXPECT_NEAR(s.public_of(twice)->rotationAngle(), pass.twice_turns * k_quarter_turn, 1e-12) << pass.advance;
    EXPECT_NEAR(s.public_of(slow)->rotationAngle(), pass.slow_turns * k_quarter_turn, 1e-12) << pass.advance;
  }
  EXPECT_EQ(twice->get_KOT_script_part()->get_KOT_last_run_state(), uint32_t(KOT_RUN_STATE_STEPPED));
}

TEST(PublicPage, AScatterProgramLeavesTheTagRangeOfItsValues) {
  Page_Scene s;
  KOT_Graphic_Master *scatter = s.add(static_cast<KOT_Graphic_Master *>(HK_Scatter_Edit::HK_new_graphic_of_kind_variant_parent(
                                          HK_Scatter::KOF_class_record(), 0, s.layer)),
                                      {{50, 50}, {250, 250}});
  HK_Point_List_Tag *tag = static_cast<HK_Scatter_Draw *>(scatter->draw_part)->get_HK_point_tag();
  ASSERT_NE(tag, nullptr);
  // emptyData comes first, so only 3, 1 and 7 count. The smallest value is neither the first nor
  // the last, so the range has to come from comparing them and not from their order.
  s.public_of(scatter)->setSourceCode(
      "@@method(scope = class) (id) stored;\n"
      "[[Graphic stored] emptyData];\n"
      "[[Graphic stored] appendBubbleValue: 3.0];\n"
      "[[Graphic stored] appendBubbleValue: 1.0];\n"
      "[[Graphic stored] appendBubbleValue: 7.0];");
  s.layer->HK_rebuild_part_lists_recompute(1);
  s.step();
  EXPECT_EQ(scatter->get_KOT_script_part()->get_KOT_last_run_state(), uint32_t(KOT_RUN_STATE_STEPPED));
  EXPECT_EQ(tag->get_HK_marker_value_minimum(), 1);
  EXPECT_EQ(tag->get_HK_marker_value_maximum(), 7);
}

TEST(PublicPage, AGraphAutoscalesAfterEachDueStepWithItsFlagWhichTheBookKeeps) {
  Page_Scene s;
  HK_fill_sample_graph_page(s.layer, 50);
  HK_Single_Coordinate_Graph *graph = s.first_graph();
  ASSERT_NE(graph, nullptr);
  auto *labels = new ZQT_First_Tick_Graph;
  labels->init_HK_with_master(graph);
  // Put in place before anything calls public_of on the graph, which would otherwise attach an
  // object of the kind's own class.
  graph->get_KOT_script_part()->set_KOT_public_object(labels);
  // A point far to the right, appended through the function's public object.
  HK_Graphic_List *data = HK_graphic_list_of(graph->get_HK_data_foreground_layer());
  ASSERT_EQ(data->get_HK_graphic_count(), 1u);
  auto *function = dynamic_cast<ZQPUBLIC_Function *>(s.public_of(data->HK_graphic_at_index(0)));
  ASSERT_NE(function, nullptr);
  // x 50 lies beyond the axis maximum, as the assertion below makes sure, so an autoscale that
  // takes in this point has to raise the maximum.
  function->appendXValueYValue(50, 0.5);
  auto *x_source = static_cast<HK_Axis_Source *>(graph->get_HK_x_axis()->get_KOT_source_part());
  const double before = x_source->get_HK_axis_maximum();
  ASSERT_LT(before, 50);
  s.step();
  // The flag is still off in this pass: a new point alone does not move the axis.
  EXPECT_EQ(x_source->get_HK_axis_maximum(), before);
  // With the flag (the low byte of the value), without a program of its own.
  labels->setDoesAutoscaleAfterExecution(0x101);
  // The graph had its pass at 1000; moving the clock on makes its next step due.
  ZQP_clock_advance(1);
  s.step();
  EXPECT_GE(x_source->get_HK_axis_maximum(), 50);
  auto *formatter = static_cast<HK_Number_Tick_Label_Formatter *>(
      HK_axis_draw_of(graph->get_HK_x_axis())->get_HK_tick_label_formatter());
  KOF_Widestring_List *texts = formatter->get_HK_tick_label_texts();
  ASSERT_NE(texts, nullptr);
  // At least two labels are needed for the loop below to show that the others were left alone.
  ASSERT_GT(texts->length, 1u);
  EXPECT_EQ(texts->elements[0]->KOF_utf8_value(), "first x");
  // An entry may be null and is then compared as an empty text.
  for (uint32_t j = 1; j < texts->length; ++j)
    EXPECT_NE(texts->elements[j] ? texts->elements[j]->KOF_utf8_value() : "", "first x") << j;
  // The book keeps the flag.
  const std::string book = s.folder.file("Graphs.zqibook");
  ZQ_Ref<KOF_String> path(KOF_new_string(book));
  s.document->KOTN_mark_all_pages_changed(0);
  s.document->KOTN_mark_changed();
  ASSERT_EQ(s.document->KOTN_write_document_to(path.get()), 1);
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(book.c_str());
  KOT_Document *opened = nullptr;
  // The decoding runs inside stderr_of, which keeps its output out of the test's. opened is set
  // through the captured reference.
  stderr_of([&] { opened = KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5); });
  // The written document is replaced by the one read back, so graph, labels, function and x_source
  // are not touched from here on. If the decoding gave no graphic document, the cast yields null
  // and open's assertion fails.
  s.open(dynamic_cast<HK_Graphic_Document *>(opened));
  ASSERT_NE(s.first_graph(), nullptr);
  auto *script = dynamic_cast<HK_Graph_Script_Part *>(s.first_graph()->get_KOT_script_part());
  ASSERT_NE(script, nullptr);
  // Read from the graph found in the reopened book, so the 1 comes from the file and not from the
  // object it was set on.
  EXPECT_EQ(script->get_HK_does_autoscale_after_execution(), 1);
}

TEST(PublicPage, ProgramsReachCirclesTrajectoriesGraphTitlesAndHitMessages) {
  Page_Scene s;
  HK_fill_sample_graph_page(s.layer, 10);
  KOT_Graphic_Master *circle = s.add(HK_Circle::HK_class_information()->HK_new_graphic_with_parent(s.layer),
                                     {{20, 20}, {60, 60}});
  KOT_Graphic_Master *trajectory = s.add(static_cast<KOT_Graphic_Master *>(ZQPUBLIC_Trajectory::HK_new_engine_graphic_in(s.layer)),
                                         {{70, 20}, {110, 60}});
  HK_Single_Coordinate_Graph *graph = s.first_graph();
  ASSERT_NE(graph, nullptr);
  // Each program belongs to the graphic beside it, and a single pass runs all three.
  const struct {
    KOT_Graphic_Master *graphic;
    const char *program;
  } programs[] = {
      {circle, "[[Graphic stored] setWedgeStartAngle: -1.5707963267948966 endAngle: 1.5707963267948966];"},
      {trajectory, "[[Graphic stored] emptyData]; [[Graphic stored] appendXValue: 2.0 yValue: 3.0];"},
      {graph, "[[Graphic stored] updateXTitleToUFT8String: \"T (\xC2\xB0" "C)\"];"
              "[[Graphic stored] resetHitParameters]; [[Graphic stored] encodeHitMessage];"},
  };
  // The shared declaration is put in front of each program. The joined string is a temporary that
  // lasts until setSourceCode has returned.
  for (const auto &p : programs)
    s.public_of(p.graphic)->setSourceCode((std::string("@@method(scope = class) (id) stored;\n") + p.program).c_str());
  s.layer->HK_rebuild_part_lists_recompute(1);
  s.step();
  for (const auto &p : programs)
    EXPECT_EQ(p.graphic->get_KOT_script_part()->get_KOT_last_run_state(), uint32_t(KOT_RUN_STATE_STEPPED)) << p.program;
  auto *arc = static_cast<HK_Circle_Source *>(circle->get_KOT_source_part());
  // The start angle went in as -1.5708 and comes back one full turn higher: -1.5708 + 6.2832 =
  // 4.7124, three quarter turns. The end angle of one quarter turn is kept as given.
  EXPECT_NEAR(arc->get_HK_start_angle(), 3 * k_quarter_turn, 1e-15);
  EXPECT_NEAR(arc->get_HK_end_angle(), k_quarter_turn, 1e-15);
  auto *segments = static_cast<HK_Trajectory_Source *>(trajectory->get_KOT_source_part())->get_HK_bezier_segments();
  // One appended point makes one Bezier segment whose three points all lie at 2, 3.
  ASSERT_EQ(segments->get_KOF_length(), 1u);
  for (const KOG_Point &p : {segments->elements[0].first, segments->elements[0].second, segments->elements[0].third}) {
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, 3);
  }
  KOT_Graphic_Master *title = HK_axis_draw_of(graph->get_HK_x_axis())->get_HK_axis_title_graphic();
  KOF_Widestring *text = static_cast<HK_Label_Source *>(title->source_part)->get_HK_text();
  // The title's bytes C2 B0 arrive as the single character U+00B0, also when the text comes from a
  // program's string.
  EXPECT_EQ(std::u32string(reinterpret_cast<const char32_t *>(text->characters), text->length), U"T (\u00B0C)");
  // The program resets the hit values before it encodes the message, so the text shows zeros; it
  // is read from the same public object the program reached.
  EXPECT_EQ(KOF_text(s.public_of(graph)->hitMessage), "Graphic # 0\nx = 0,y = 0");
}

TEST(PublicPage, ARecurringProgramKeepsOneCopyAfterItsGraphicAndSetsItsTheme) {
  Page_Scene s;
  KOT_Graphic_Master *g = s.add_rectangle(20);
  // Only the graphic itself (recursionCount 1) recurs; its copy answers 2.
  s.public_of(g)->setSourceCode(
      "@@method(scope = class) (id) stored;\n"
      "@@method(scope = instance) (unsigned int) recursionCount;\n"
      "[[Graphic stored] setInterfaceThemeBehaviorType: 7];\n"
      "if ([[Graphic stored] recursionCount] == 1) [[Graphic stored] recur];");
  s.layer->HK_rebuild_part_lists_recompute(1);
  HK_Graphic_List *list = HK_graphic_list_of(s.layer);
  // Filled in the first pass and compared by address in the later ones, so a copy that was thrown
  // away and made again would be noticed.
  KOT_Graphic_Master *copy = nullptr;
  // The first pass appends a copy after the (last) graphic; the later
  // ones find it after the (now first) graphic and reuse it.
  for (int pass = 0; pass < 3; ++pass) {
    ZQP_clock_advance(1);
    s.step();
    // The count stays at 2: the copy runs the same program, but its condition keeps it from making
    // a copy of its own.
    ASSERT_EQ(list->get_HK_graphic_count(), 2u) << pass;
    EXPECT_EQ(list->HK_graphic_at_index(0), g);
    if (!copy) copy = list->HK_graphic_at_index(1);
    EXPECT_EQ(list->HK_graphic_at_index(1), copy) << pass;
    EXPECT_EQ(copy->get_KOF_class(), g->get_KOF_class());
    // The script part counts from 0 and the program's recursionCount from 1: the graphic has 0 and
    // reads 1, its copy has 1 and reads 2.
    EXPECT_EQ(copy->get_KOT_script_part()->get_KOT_recursion_count(), 1u) << pass;
    EXPECT_EQ(g->get_KOT_script_part()->get_KOT_recursion_count(), 0u) << pass;
  }
  // The program's 7 is stored as 1, on the graphic and on its copy.
  for (KOT_Graphic_Master *each : {g, copy})
    EXPECT_EQ(static_cast<HK_Graphic_Edit *>(each->get_KOT_edit_part())->get_HK_highlight_style(), 1u);
}

TEST(PublicPage, AProgramRecurringWithoutAConditionStopsAtTheDeepestCopy) {
  Page_Scene s;
  KOT_Graphic_Master *g = s.add_rectangle(20);
  // Each copy carries this program too and recurs in its turn, so it is the engine's limit that
  // ends the chain and not the program.
  s.public_of(g)->setSourceCode("@@method(scope = class) (id) stored;\n[[Graphic stored] recur];");
  s.layer->HK_rebuild_part_lists_recompute(1);
  HK_Graphic_List *list = HK_graphic_list_of(s.layer);
  for (int pass = 0; pass < 2; ++pass) {
    ZQP_clock_advance(1);
    s.step();
    // The graphic itself has count 0 and its copies 1 up to the limit, which makes limit + 1
    // entries. The second pass must find the same number, so the copies are reused and not added
    // again.
    ASSERT_EQ(list->get_HK_graphic_count(), HK_MAXIMUM_RECURSION_COUNT + 1) << pass;
    for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i)
      EXPECT_EQ(list->HK_graphic_at_index(i)->get_KOT_script_part()->get_KOT_recursion_count(), i) << pass;
  }
}

TEST(PublicPage, FocusMakesTheDataLayerThePagesRootAndUnfocusUndoesIt) {
  Page_Scene s;
  HK_fill_sample_graph_page(s.layer, 10);
  HK_Single_Coordinate_Graph *graph = s.first_graph();
  ASSERT_NE(graph, nullptr);
  auto *object = dynamic_cast<ZQPUBLIC_Graph *>(s.public_of(graph));
  ASSERT_NE(object, nullptr);
  // This layer plays both parts below: it is the layer focused on the page and the one whose edit
  // part remembers the graph.
  KOT_Graphic_Master *data = graph->get_HK_data_foreground_layer();
  auto *data_edit = dynamic_cast<HK_Layer_Edit *>(data->get_KOT_edit_part());
  ASSERT_NE(data_edit, nullptr);
  ASSERT_NE(s.edit(), nullptr);
  // Twice is harmless.
  for (int i = 0; i < 2; ++i) {
    // Three links are made: the active layer's edit part points to the data layer, the data
    // layer's edit part points to the graph, and the page takes the data layer as its root.
    object->focus();
    EXPECT_EQ(s.edit()->get_HK_focused_layer(), data);
    EXPECT_EQ(data_edit->get_HK_focusing_graph(), graph);
    EXPECT_EQ(s.page->get_HK_root_layer(), data);
  }
  // One unfocus undoes both calls of focus, so focusing is a state and not a count.
  object->unfocus();
  EXPECT_EQ(s.edit()->get_HK_focused_layer(), nullptr);
  EXPECT_EQ(data_edit->get_HK_focusing_graph(), nullptr);
  EXPECT_EQ(s.page->get_HK_root_layer(), s.layer);
}

TEST(PublicPage, ThePagesPublicLayerSendsHoverAndHitHooksInOrder) {
  Page_Scene s;
  ASSERT_NE(s.edit(), nullptr);
  std::string log;
  // Borrowed pointers; the objects are handed to the graphics' script parts below.
  ZQT_Logging_Rectangle *rectangles[2] = {};
  const char *names[] = {"A", "B"};
  for (int i = 0; i < 2; ++i) {
    // A spans x 20 to 60 and B x 120 to 160, so 30 and 35 fall in A, 130 in B, and the point 300,
    // 300 in neither.
    KOT_Graphic_Master *g = s.add_rectangle(20 + 100 * i);
    // The events hit the rectangles in their interior, which is therefore filled.
    static_cast<HK_Graphic_Draw *>(g->draw_part)->attributes->fill_mode = HK_FILL_WINDING;
    auto *p = new ZQT_Logging_Rectangle;
    p->init_HK_with_master(g);
    p->name = names[i];
    p->log = &log;
    g->get_KOT_script_part()->set_KOT_public_object(p);
    rectangles[i] = p;
  }
  auto *layer_public = (new ZQPUBLIC_Layer)->init_HK_with_master(s.layer);
  s.layer->get_KOT_script_part()->set_KOT_public_object(layer_public);
  s.page->set_KOT_does_use_event_qualifiers(1);
  // Dispatch needs both settings: the page's switch just above and this object in the edit part's
  // qualifier slot.
  layer_public->enableEventQualifier();
  EXPECT_EQ(s.edit()->get_HK_event_qualifier(), static_cast<ZQ_Root *>(layer_public));
  // Sends one event and returns the answer together with the hooks it caused. The log is emptied
  // each time, so no entry is carried over to the next event.
  auto send = [&](uint32_t kind, double x, double y) {
    ZQ_Ref<KOT_Event_Record> e((new KOT_Event_Record)->KOF_init());
    e->location = KOT_Point{x, y};
    e->click_count = 1;
    const uint8_t answer = layer_public->HK_handle_event_edit_event(kind, s.edit(), e.get());
    std::string out = log;
    log.clear();
    return std::make_pair(answer, out);
  };
  const struct {
    uint32_t kind;
    double x;
    const char *hooks;
  } moves[] = {{HK_QUALIFIER_MOUSE_MOVED, 30, "A.retrieve A.hover "},
               // A onto A: no unhover.
               {HK_QUALIFIER_MOUSE_MOVED, 35, "A.retrieve A.hover "},
               {HK_QUALIFIER_MOUSE_MOVED, 130, "A.unhover B.retrieve B.hover "},
               {HK_QUALIFIER_MOUSE_DOWN, 130, "B.retrieve B.hit "}};
  // The moves build on each other: the second finds A already hovered, the third leaves A, and the
  // press finds the pointer on B, so it sends no unhover.
  for (const auto &move : moves) EXPECT_EQ(send(move.kind, move.x, 120).second, move.hooks) << move.x;
  EXPECT_EQ(layer_public->get_HK_hit_graphic(), rectangles[1]->get_KOT_graphic_master());
  // A graphic that does not process hits: 1, and the hit is kept.
  rectangles[0]->doesProcessHit = 0;
  // x 30 is inside A, which now declines hits; B, pressed in the loop above, stays the hit
  // graphic.
  EXPECT_EQ(send(HK_QUALIFIER_MOUSE_DOWN, 30, 120).first, 1);
  EXPECT_EQ(layer_public->get_HK_hit_graphic(), rectangles[1]->get_KOT_graphic_master());
  // Released over empty space: the hit is gone.
  send(HK_QUALIFIER_MOUSE_UP, 300, 300);
  EXPECT_EQ(layer_public->get_HK_hit_graphic(), nullptr);
  // The slot is emptied while the page still exists, before the scene releases the document with
  // its layers and their parts.
  layer_public->disableEventQualifier();
}

}  // namespace public_page_test
