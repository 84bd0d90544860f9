// The graph master, source, container, draw and edit parts and the
// template: the graph box and its corners, the archive with and without
// the data layers, the lock texts, focusing by double-click on a page, the
// painting order on the recording context, the walk over the layers' edit
// parts, and the template's furniture and plot-area fitting.
#include "engine/canvas/hk_layer_edit.h"
#include "engine/parts/hk_event_qualifier_interface.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_graph_draw.h"
#include "engine/graphs/hk_graph_edit.h"
#include "engine/graphs/hk_graph_template.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "engine/render/hk_position_readout.h"
#include "engine/render/hk_recording_context.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include "toolkit/kit/kot_font.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace graph_test {

namespace {

// Exercises a graph with its four layers and its template: geometry, archiving, history, hit
// testing, focusing, painting, resizing and plot-area fitting. Graph_Scene builds the whole tree
// by hand, from view and page through a root layer to the graph, and the tests then call the
// graph's parts directly. The archive tests pass the graph through encode and decode, in text and
// binary form, either whole or as a history entry of the outer layers. Small subclasses watch the
// painting and refuse events. Most expected numbers follow from the scene's frames: the graph at 0
// to 100 and each rectangle at 10 to 20.
KOT_Rectangle rect(double x0, double y0, double x1, double y1) { return KOT_Rectangle{{x0, y0}, {x1, y1}}; }

// Installs an edit part of the class when the graphic's record (built once
// per process in the run mode of that moment) gave it none.
template <class Edit>
Edit *ensure_edit(KOT_Graphic_Master *g) {
  // A part that already has the class is kept, so calling this twice on a graphic changes nothing.
  if (auto *edit = dynamic_cast<Edit *>(g->edit_part)) return edit;
  auto *made = static_cast<Edit *>((new Edit)->KOT_init_with_master(g));
  made->is_owned = 1;
  // The old part is released only when it is marked as owned, and before the setter replaces the
  // pointer, since afterwards it could no longer be reached from the graphic.
  if (g->edit_part && g->edit_part->is_owned) g->edit_part->KOF_release();
  g->set_KOT_edit_part(made);
  return made;
}

// A graph in a root layer of a view with a toolkit page layer; its four
// layers hold one rectangle each (the data foreground layer two).
struct Graph_Scene {
  // Declared first and so destroyed last: the draw parts of the layers are given plain pointers to
  // it.
  ZQ_Ref<HK_Page_Point_Mapping> mapping{(new HK_Page_Point_Mapping)->KOF_init()};
  ZQ_Ref<KOT_View_Master> view{(new KOT_View_Master)->KOF_init()};
  ZQ_Ref<KOT_Page_Layer> page{(new KOT_Page_Layer)->KOT_init_with_view_master(view.get())};
  ZQ_Ref<HK_Layer> root;
  ZQ_Ref<HK_Graph> graph;
  Console_Reports quiet;

  // The order matters. The mapping and the page come before the first layer, the layers before
  // add_rectangle fills them, and the template is bound once the graph has all four layers.
  Graph_Scene() {
    view->page_layer = page.get();
    // Equal data and view rectangles make the mapping an identity: the point 15,15 is the same in
    // both. The maps are worked out by HK_update_maps, so it follows both rectangles.
    mapping->HK_set_data_rect({{0, 0}, {300, 300}});
    mapping->HK_set_view_rect({{0, 0}, {300, 300}});
    mapping->HK_update_maps();
    root.reset(new_layer());
    graph.reset(static_cast<HK_Graph *>(HK_Graph::HK_class_information()->HK_new_graphic_with_parent(root.get())));
    // Needed because edit() casts without a check; the graph must have an HK_Graph_Edit whatever
    // its class record supplied.
    ensure_edit<HK_Graph_Edit>(graph.get());
    // The root layer holds a reference of its own, as a page does.
    graph->KOF_retain();
    HK_graphic_list_of(root.get())->HK_add_graphic(graph.get());
    graph->source_part->HK_set_frame(rect(0, 0, 100, 100));
    graph->background_layer = new_layer();
    graph->foreground_layer = new_layer();
    graph->data_background_layer = new_layer();
    graph->data_foreground_layer = new_layer();
    for (KOT_Graphic_Master *layer : layers()) {
      layer->owning_graph = graph.get();
      add_rectangle(layer);
    }
    // The second rectangle makes this layer tell itself apart by its count: the layers hold 1, 1,
    // 1 and 2 graphics, 5 in all.
    add_rectangle(graph->data_foreground_layer);
    graph->graph_template = (new HK_Graph_Template)->KOF_init();
    graph->graph_template->HK_bind_template_to_graph(graph.get());
    page->set_KOT_active_layer(root.get());
  }
  // The view has only a plain pointer to the page, and the page member is destroyed before the
  // view, so the pointer is cleared here first.
  ~Graph_Scene() {
    graph.reset(nullptr);
    view->page_layer = nullptr;
  }
  // Answers a layer whose reference belongs to the caller: root keeps it in a ZQ_Ref, and the
  // graph's layer fields are assigned it directly.
  HK_Layer *new_layer() {
    HK_Layer *layer = zqt_new_layer();
    KOT_set_run_mode(1);
    ensure_edit<HK_Layer_Edit>(layer)->HK_ensure_edit_helpers();
    layer->widget = view.get();
    // Children draw through one identity mapping.
    auto *draw = static_cast<HK_Layer_Draw *>(layer->draw_part);
    draw->coordinate_mapping = mapping.get();
    draw->HK_add_subcoordinate(mapping.get());
    // Selects the mapping just added, the last in the list: with one entry the index is 0, with
    // three it is 2.
    draw->set_HK_current_subcoordinate_index(draw->get_HK_subcoordinates()->length - 1);
    return layer;
  }
  // Gives the layer a filled rectangle from 10,10 to 20,20. The list takes over the new graphic's
  // reference, so nothing is released here.
  void add_rectangle(KOT_Graphic_Master *layer) {
    KOT_Graphic_Master *g = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer);
    g->widget = view.get();
    static_cast<HK_Graphic_Draw *>(g->draw_part)->attributes->fill_mode = HK_FILL_WINDING;
    if (g->edit_part) g->edit_part->does_draw_through_edit_part = 0;
    g->source_part->HK_set_frame(rect(10, 10, 20, 20));
    // The frame is set on the source part; the draw part sees it only after this pull, so the pull
    // has to follow HK_set_frame.
    g->draw_part->HK_pull_source_data();
    HK_graphic_list_of(layer)->HK_add_graphic(g);
    // The layer keeps part lists beside its graphic list, so they are rebuilt after each change to
    // the graphics.
    static_cast<HK_Layer *>(layer)->HK_rebuild_part_lists_recompute(1);
  }
  // The order counts: the two outer layers come first, with one graphic each, and an archive test
  // relies on the first two graphics collected being the outer ones.
  std::array<KOT_Graphic_Master *, 4> layers() const {
    return {graph->background_layer, graph->foreground_layer, graph->data_background_layer,
            graph->data_foreground_layer};
  }
  HK_Graph_Edit *edit() const { return static_cast<HK_Graph_Edit *>(graph->edit_part); }
  HK_Graph_Draw *draw() const { return static_cast<HK_Graph_Draw *>(graph->draw_part); }
  static uint32_t count_of(KOT_Graphic_Master *layer) { return HK_graphic_list_of(layer)->get_HK_graphic_count(); }
  // Releases the layer's children; its part lists follow.
  static void empty(KOT_Graphic_Master *layer) {
    // Releasing the graphics alone would leave the part lists naming parts of graphics that may be
    // gone, so the rebuild belongs to the same step.
    HK_graphic_list_of(layer)->HK_release_all_graphics();
    static_cast<HK_Layer *>(layer)->HK_rebuild_part_lists_recompute(1);
  }
};

// Type 0 makes a text coder and any other type a binary one. The caller owns the result.
KOT_Dictionary_Coder *new_coder(uint32_t type) {
  KOT_Encoding_Options_Record o{};
  o.encoding_type = type;
  o.does_decode_class = 1;
  KOT_Dictionary_Coder *c = type ? static_cast<KOT_Dictionary_Coder *>(new KOT_Binary_Dictionary_Coder)
                                 : static_cast<KOT_Dictionary_Coder *>(new KOT_Text_Dictionary_Coder);
  return c->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o);
}

// With the default history type of -1 the whole graph is written; HK_GRAPH_HISTORY_OUTER_LAYERS
// limits the archive to the outer layers.
ZQ_Ref<KOF_String> encode(ZQ_Root *object, uint32_t type, int32_t history_type = -1) {
  ZQ_Ref<KOT_Dictionary_Coder> writer(new_coder(type));
  writer->set_KOT_coder_history_type(history_type);
  writer->KOT_encode_root_object(object);
  // The encoding belongs to the writer, which is released on return, so the result retains it.
  return ZQ_Ref<KOF_String>::retaining(writer->get_KOT_encoding());
}

// With a null target a new object is made, which the caller must release. With an existing one the
// archive is read into it and the same pointer comes back.
ZQ_Root *decode(ZQ_Root *into, KOF_String *bytes, uint32_t type) {
  ZQ_Ref<KOT_Dictionary_Coder> reader(new_coder(type));
  return reader->KOT_decode_root_object_from_string(into, bytes);
}

// Only the click count and the modifiers are filled in. That is enough here because the tests hand
// the record straight to the graph's edit part, with no hit test on the way.
ZQ_Ref<KOT_Event_Record> double_click(uint32_t modifiers) {
  ZQ_Ref<KOT_Event_Record> record((new KOT_Event_Record)->KOF_init());
  record->click_count = 2;
  record->modifier_flags = modifiers;
  return record;
}

// A recording context that keeps its bounds box as it was at the clip.
class ZQT_Clip_Watch : public HK_Recording_Context {
 public:
  KOT_Float_Box at_clip = {};
  uint8_t segmentwise_at_clip = 0;
  // The state is copied before the base method runs, so it is what the clip was made with,
  // whatever happens to the context afterwards.
  void HK_clip_to_path() override {
    at_clip = get_KOT_bounds();
    // Or-ed in, so one clip made with segmentwise stroking shows even if later clips are made
    // without it. The bounds box, by contrast, is that of the latest clip.
    segmentwise_at_clip |= segmentwise_stroking;
    HK_Recording_Context::HK_clip_to_path();
  }
};

// A qualifier that refuses every event and remembers the codes it saw.
class ZQT_Refusing_Qualifier : public HK_Event_Qualifier_Interface {
 public:
  // Both methods below add to this one string, so it shows the order of the calls as well as the
  // codes.
  std::string seen;
  // Zero is the refusal: the double click then stops before any focus is set.
  uint8_t HK_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *, ZQ_Root *) override {
    seen += std::to_string(kind) + " ";
    return 0;
  }
  void HK_did_handle_graph_event_edit_event(uint32_t kind, ZQ_Root *, ZQ_Root *) override {
    seen += std::to_string(kind) + " ";
  }
};


}  // namespace

// The box, its corners and the reference bounds are separate values, and only HK_update_geometry
// brings them into step.
TEST(GraphSource, NewBoxAndCornersAndTheBoxSetterAloneChangesNothingElse) {
  Graph_Scene s;
  ZQ_Ref<HK_Graph> graph(static_cast<HK_Graph *>(HK_Graph::HK_class_information()->HK_new_graphic_with_parent(s.root.get())));
  auto *source = static_cast<HK_Graph_Source *>(graph->source_part);
  // Lists the corners in stored order, starting at the minimum and going by way of maximum x.
  // Casting to int keeps the text short and loses nothing, as the coordinates used are whole.
  auto corners = [&] {
    std::string out;
    for (uint32_t i = 0; i < source->box_corners->count; ++i)
      out += std::to_string(int(source->box_corners->elements[i].x)) + "," +
             std::to_string(int(source->box_corners->elements[i].y)) + " ";
    return out;
  };
  EXPECT_EQ(graph->container_kind, HK_CONTAINER_GRAPH);
  EXPECT_EQ(source->graph_box.maximum.x, 100);
  EXPECT_EQ(corners(), "0,0 100,0 100,100 0,100 ");
  graph->bounds_part->bounds.reference = rect(0, 0, 100, 100);
  // Until the update below, the box is already 10,20 to 50,60 while the corners and the bounds
  // still describe 0 to 100. Code that reads them straight after the setter gets the old shape.
  source->set_HK_graph_box(rect(10, 20, 50, 60));
  EXPECT_EQ(corners(), "0,0 100,0 100,100 0,100 ");
  EXPECT_EQ(graph->bounds_part->bounds.reference.minimum.x, 0);
  source->HK_update_geometry();
  EXPECT_EQ(corners(), "10,20 50,20 50,60 10,60 ");
  EXPECT_EQ(graph->bounds_part->bounds.reference.maximum.y, 60);
}

TEST(GraphArchive, SavedGraphHoldsEverythingAndAnOuterLayerEntryOnlyTheOuterLayers) {
  for (uint32_t type : {0u, 1u}) {
    SCOPED_TRACE(type);
    Graph_Scene s;
    // These three values, one in the draw part and two in the edit part, are looked for again in
    // the copy, to show that the parts are archived along with the graph.
    s.draw()->title_alignment = 1;
    s.edit()->crosshair_type = 3;
    s.edit()->crosshair_flag = 1;
    ZQ_Ref<KOF_String> saved = encode(s.graph.get(), type);
    ZQ_Ref<HK_Graph> copy(static_cast<HK_Graph *>(decode(nullptr, saved.get(), type)));
    ASSERT_NE(copy.get(), nullptr);
    for (KOT_Graphic_Master *layer : {copy->background_layer, copy->foreground_layer, copy->data_background_layer,
                                      copy->data_foreground_layer}) {
      ASSERT_NE(layer, nullptr);
      EXPECT_EQ(layer->bounds_part->bounds_state, 2);
    }
    EXPECT_EQ(Graph_Scene::count_of(copy->data_foreground_layer), 2u);
    ASSERT_NE(copy->graph_template, nullptr);
    // The template's link back has to lead to the copy and not to the graph that was saved.
    EXPECT_EQ(copy->graph_template->get_HK_autoscaled_graph(), copy.get());
    auto *copy_edit = dynamic_cast<HK_Graph_Edit *>(copy->edit_part);
    ASSERT_NE(copy_edit, nullptr);
    EXPECT_EQ(copy_edit->crosshair_type, 3u);
    EXPECT_EQ(copy_edit->crosshair_flag, 1);
    EXPECT_EQ(static_cast<HK_Graph_Draw *>(copy->draw_part)->title_alignment, 1u);
    // Key names are searched for in the text form only; the binary form is checked through what it
    // decodes to.
    if (type == 0) {
      EXPECT_NE(KOF_text(saved.get()).find("axis_title_alignment"), std::string::npos);
    }

    // Recorded while the layers are still full, so that applying it after they are emptied has
    // something to bring back.
    ZQ_Ref<KOF_String> entry = encode(s.graph.get(), type, HK_GRAPH_HISTORY_OUTER_LAYERS);
    if (type == 0) {
      const std::string text = KOF_text(entry.get());
      EXPECT_EQ(text.find("data_background_layer"), std::string::npos);
      EXPECT_EQ(text.find("data_foreground_layer"), std::string::npos);
      EXPECT_EQ(text.find("graph_template"), std::string::npos);
      // This name is also the tail of data_background_layer. The find proves something only
      // because the longer name was just shown to be absent.
      EXPECT_NE(text.find("background_layer"), std::string::npos);
    }
    // Applying the entry brings the outer layers back; the data layers and
    // the template stay the objects they are.
    KOT_Graphic_Master *data_foreground = s.graph->data_foreground_layer;
    // Both pointers are kept so the checks after decoding can compare identity: objects replaced
    // by equal ones would fail.
    HK_Graph_Template *graph_template = s.graph->graph_template;
    // One outer and one data layer are emptied. After the entry is applied the outer one holds 1
    // graphic again and the data one still 0, which shows which layers the entry reaches.
    Graph_Scene::empty(s.graph->foreground_layer);
    Graph_Scene::empty(s.graph->data_foreground_layer);
    ASSERT_EQ(Graph_Scene::count_of(s.graph->foreground_layer), 0u);
    EXPECT_EQ(decode(s.graph.get(), entry.get(), type), s.graph.get());
    EXPECT_EQ(Graph_Scene::count_of(s.graph->foreground_layer), 1u);
    EXPECT_EQ(s.graph->data_foreground_layer, data_foreground);
    EXPECT_EQ(Graph_Scene::count_of(s.graph->data_foreground_layer), 0u);
    EXPECT_EQ(s.graph->graph_template, graph_template);
  }
}

// An archive decoded into a built graph whose layers hold graphics: the
// graphics the layers held are released (nothing else keeps them), and
// the layers hold what the archive holds.
TEST(GraphArchive, DecodingIntoABuiltGraphReleasesTheGraphicsItsLayersHeld) {
  for (uint32_t type : {0u, 1u}) {
    // Together with the outer loop this gives four cases: text and binary, each as a whole archive
    // and as an outer-layer entry.
    for (int32_t history_type : {-1, int32_t(HK_GRAPH_HISTORY_OUTER_LAYERS)}) {
      SCOPED_TRACE(std::to_string(type) + " " + std::to_string(history_type));
      Graph_Scene source;
      // The archive's background layer is a graphic of another kind.
      source.graph->background_layer->KOF_release();
      // A rectangle in place of a layer means the decoder cannot simply refill the old background
      // layer; the object has to be replaced. The class check at the end of the loop confirms it.
      source.graph->background_layer =
          HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(source.root.get());
      ZQ_Ref<KOF_String> saved = encode(source.graph.get(), type, history_type);
      Graph_Scene s;
      // Each graphic now has two references, its list's and this one. After decoding, a count of 1
      // means the list let go, and 2 that it still holds the graphic. The extra reference also
      // keeps a released graphic valid to ask.
      std::vector<ZQ_Ref<KOT_Graphic_Master>> held;
      for (KOT_Graphic_Master *layer : s.layers()) {
        HK_Graphic_List *list = HK_graphic_list_of(layer);
        for (uint32_t i = 0; i < list->get_HK_graphic_count(); ++i)
          held.push_back(ZQ_Ref<KOT_Graphic_Master>::retaining(list->HK_graphic_at_index(i)));
      }
      ASSERT_EQ(held.size(), 5u);
      ZQ_Root *back = decode(s.graph.get(), saved.get(), type);
      ASSERT_EQ(back, s.graph.get());
      // Outer layers only: the data layers keep their graphics.
      const size_t replaced = history_type == -1 ? held.size() : 2;
      // For an outer-layer entry replaced is 2, so graphics 0 and 1 must be down to 1 reference
      // while graphics 2 to 4 stay at 2. For a whole archive all five must be at 1.
      for (size_t k = 0; k < held.size(); ++k)
        EXPECT_EQ(held[k]->get_KOF_retain_count(), k < replaced ? 1u : 2u) << k;
      EXPECT_EQ(s.graph->background_layer->get_KOF_class(), HK_Rectangle::KOF_class_record());
      // Two in either case: read from the whole archive, or never touched by an outer-layer entry.
      EXPECT_EQ(Graph_Scene::count_of(s.graph->data_foreground_layer), 2u);
    }
  }
}

// The order of reading decides who gets the readout. Data layers are read once the graph's edit
// part is there and share its unit scale; the background layer is read earlier and has none.
TEST(GraphArchive, DataLayersAreReadUnderTheAttachmentWithTheGraphsReadout) {
  Graph_Scene s;
  ZQ_Ref<KOF_String> saved = encode(s.graph.get(), 1);
  ZQ_Ref<HK_Graph> copy(static_cast<HK_Graph *>(decode(nullptr, saved.get(), 1)));
  ASSERT_NE(copy.get(), nullptr);
  HK_Position_Readout *scale = static_cast<HK_Graph_Edit *>(copy->edit_part)->get_HK_unit_scale();
  ASSERT_NE(scale, nullptr);
  auto layer_scale = [](KOT_Graphic_Master *layer) { return static_cast<HK_Layer_Edit *>(layer->edit_part)->get_HK_unit_scale(); };
  EXPECT_EQ(layer_scale(copy->data_foreground_layer), scale);
  EXPECT_EQ(layer_scale(copy->data_background_layer), scale);
  EXPECT_EQ(layer_scale(copy->background_layer), nullptr) << "read before the graph's parts";
}

TEST(GraphArchive, AnOuterLayerHistoryEntryIsRecordedAndApplied) {
  Graph_Scene s;
  // History is switched on at the page first, since both recordings below are expected to succeed.
  s.page->set_KOT_does_use_history(100);
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init());
  ASSERT_EQ(s.edit()->HK_record_history_type(title.get(), HK_GRAPH_HISTORY_OUTER_LAYERS), 1);
  Graph_Scene::empty(s.graph->background_layer);
  Graph_Scene::empty(s.graph->data_background_layer);
  // The second entry holds the emptied background layer. Applying a step then goes back to the
  // first entry, where that layer still had its rectangle.
  ASSERT_EQ(s.edit()->HK_record_history_type(title.get(), HK_GRAPH_HISTORY_OUTER_LAYERS), 1);
  EXPECT_EQ(s.edit()->HK_apply_history_step_mode(0, 1), 1);
  EXPECT_EQ(Graph_Scene::count_of(s.graph->background_layer), 1u);
  EXPECT_EQ(Graph_Scene::count_of(s.graph->data_background_layer), 0u) << "data layers are not in the entry";
}

TEST(GraphEdit, LockTextsAndWhyAGraphCannotBeFocused) {
  struct Case {
    uint8_t inspectable, locked, geometry_editable;
    const char *text;
  };
  // The rows show which flag wins. A graph that is not inspectable gets the first text even when
  // locked; a locked one gets a text that depends on whether its geometry is editable; an unlocked
  // one gets the hint on how to focus.
  const Case cases[] = {
      {0, 1, 0, "Graph focusing is disabled."},
      {1, 1, 1, "Unlock to focus within the graph."},
      {1, 1, 0, "This graph is permanently locked and can not be focused."},
      {1, 0, 1, "Graph focus (an edit modal state) is achieved by double-clicking on it."},
  };
  Graph_Scene s;
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init());
  for (const Case &c : cases) {
    s.edit()->is_inspectable = c.inspectable;
    s.edit()->is_locked = c.locked;
    s.edit()->is_geometry_editable = c.geometry_editable;
    // Text left in the string shows that the method replaces what it is given: appending would
    // leave old in front of the answer.
    text->KOF_append_c_string(KOF_note("old"));
    EXPECT_EQ(s.edit()->KOT_describe_missing_edit_capability_event(text.get(), nullptr), 0);
    EXPECT_EQ(text->KOF_utf8_value(), c.text);
  }
  // The text argument may be null; the answer is still 0.
  EXPECT_EQ(s.edit()->KOT_describe_missing_edit_capability_event(nullptr, nullptr), 0);
}

TEST(GraphEdit, HitsTheTitleFirstThenTheDataForegroundLayer) {
  Graph_Scene s;
  ZQ_Ref<HK_Hit_Test_Context> context((new HK_Hit_Test_Context)->KOF_init());
  // The graph's bounds are left out of this test, so the outcome depends on the children alone.
  context->bounds_precheck = 0;
  // The point 15,15 lies inside the rectangle of every layer, so the layer reported is the one
  // that is tried first.
  context->HK_begin_hit_test_in_at(nullptr, KOG_Point{15, 15});
  EXPECT_EQ(s.edit()->KOT_hit_test(context.get()), 1);
  EXPECT_EQ(s.edit()->get_HK_hit_child(), s.graph->data_foreground_layer);
  EXPECT_EQ(s.edit()->get_KOT_was_hit(), 1);
  // Copies the present hit aside, where a later hit test does not have to preserve it.
  s.edit()->KOT_save_hit_results();
  EXPECT_EQ(s.edit()->get_HK_saved_hit_child(), s.graph->data_foreground_layer);

  KOT_Graphic_Master *title = s.graph->graph_template->HK_show_title();
  ASSERT_NE(title, nullptr);
  // The title now covers 0 to 40 and thus the same point, though it sits in the background layer.
  // That it is reported shows that it is tried before the data foreground layer.
  title->source_part->HK_set_frame(rect(0, 0, 40, 40));
  title->draw_part->HK_pull_source_data();
  context->HK_begin_hit_test_in_at(nullptr, KOG_Point{15, 15});
  EXPECT_EQ(s.edit()->KOT_hit_test(context.get()), 1);
  EXPECT_EQ(s.edit()->get_HK_hit_child(), title);

  // Far from every child, the graph itself is painted: the plain graph's
  // outline is empty, so nothing is hit.
  context->HK_begin_hit_test_in_at(nullptr, KOG_Point{90, 90});
  // A miss also clears the hit child, so the title found just before does not linger.
  EXPECT_EQ(s.edit()->KOT_hit_test(context.get()), 0);
  EXPECT_EQ(s.edit()->get_HK_hit_child(), nullptr);
}

TEST(GraphEdit, BoundsPrecheckWidensByTheToleranceInViewUnits) {
  Graph_Scene s;
  // The graph draws through a mapping ten times finer than the view; its
  // page-point mapping is the view's.
  ZQ_Ref<HK_Coordinate_Mapping> fine = zqt_ten_times_finer_mapping(s.mapping.get(), 30, 30);
  // Kept so that the scene's mapping can be put back at the end: fine is released before the scene
  // is, and the draw part must not be left with it.
  HK_Coordinate_Mapping *was = s.draw()->coordinate_mapping;
  s.draw()->coordinate_mapping = fine.get();
  // Bounds end at 20 and the probe is at 21.5. Widened by 10 they reach 30 and include it; widened
  // by a tenth of that, they would end at 21 and the layers would never be asked.
  s.graph->bounds_part->bounds.graphic = rect(0, 0, 20, 20);
  ZQ_Ref<HK_Hit_Test_Context> context((new HK_Hit_Test_Context)->KOF_init());
  context->hit_tolerance = 10;
  // 1.5 view units beyond the graph, next to the edge of a data rectangle:
  // ten pixels reach it, one tenth of them in the graph's units would not.
  context->HK_begin_hit_test_in_at(nullptr, KOG_Point{21.5, 15});
  EXPECT_EQ(s.edit()->KOT_hit_test(context.get()), 1);
  EXPECT_EQ(s.edit()->get_HK_hit_child(), s.graph->data_foreground_layer);
  s.draw()->coordinate_mapping = was;
}

TEST(GraphEdit, DoubleClickFocusesADataLayerAndAgainDefocuses) {
  struct Case {
    uint32_t modifiers;
    bool background;
  };
  // Without a modifier the data foreground layer is focused, with the alternate key the data
  // background layer.
  for (const Case &c : {Case{0, false}, Case{HK_EDIT_EVENT_ALTERNATE_KEY, true}}) {
    Graph_Scene s;
    KOT_Graphic_Master *target = c.background ? s.graph->data_background_layer : s.graph->data_foreground_layer;
    auto record = double_click(c.modifiers);
    // The answer is 0 whether or not the click did something; is_handled on the record is what
    // tells the two apart, as the refusing qualifier's test shows too.
    EXPECT_EQ(s.edit()->KOT_window_mouse_down_using_record(record.get()), 0);
    EXPECT_EQ(record->is_handled, 1u);
    EXPECT_EQ(s.edit()->get_HK_focused_layer(), target);
    EXPECT_EQ(s.edit()->get_HK_focus_kind(), 0u);
    EXPECT_EQ(s.page->get_KOT_active_layer(), target);
    // A focus is recorded in several places: the graph's edit part, the root layer's edit part,
    // the page's active layer and the focused layer's link to the graph. Code that changes one has
    // to change them all.
    auto *root_edit = static_cast<HK_Layer_Edit *>(s.root->edit_part);
    EXPECT_EQ(root_edit->get_HK_focused_layer(), target);
    EXPECT_EQ(static_cast<HK_Layer_Edit *>(target->edit_part)->get_HK_focusing_graph(), s.graph.get());

    // Sent without a modifier in both cases: ending a focus does not need the key that began it.
    auto again = double_click(0);
    EXPECT_EQ(s.edit()->KOT_window_mouse_down_using_record(again.get()), 0);
    EXPECT_EQ(s.edit()->get_HK_focused_layer(), nullptr);
    EXPECT_EQ(root_edit->get_HK_focused_layer(), nullptr);
    EXPECT_EQ(s.page->get_KOT_active_layer(), s.root.get());
    EXPECT_EQ(static_cast<HK_Layer_Edit *>(target->edit_part)->get_HK_focusing_graph(), nullptr);
  }
}

TEST(GraphEdit, ARefusingQualifierStopsTheDoubleClickBeforeAnyFocusChange) {
  Graph_Scene s;
  ZQ_Ref<ZQT_Refusing_Qualifier> qualifier(static_cast<ZQT_Refusing_Qualifier *>((new ZQT_Refusing_Qualifier)->KOF_init()));
  s.edit()->set_HK_event_qualifier(qualifier.get());
  auto record = double_click(0);
  EXPECT_EQ(s.edit()->KOT_window_mouse_down_using_record(record.get()), 0);
  // A single code means that the qualifier was asked once and nothing was reported as done
  // afterwards, since that call would have added to the string too.
  EXPECT_EQ(qualifier->seen, "1 ");
  EXPECT_EQ(record->is_handled, 0u);
  EXPECT_EQ(s.edit()->get_HK_focused_layer(), nullptr);
  EXPECT_EQ(s.page->get_KOT_active_layer(), s.root.get());
  // The qualifier is declared after the scene and so released before it; taking it out first
  // leaves the edit part without a stale pointer.
  s.edit()->set_HK_event_qualifier(nullptr);
}

TEST(GraphDraw, PaintsFrameLayersClipsAndFocusFrameInOrder) {
  Graph_Scene s;
  s.draw()->attributes->fill_mode = HK_FILL_WINDING;
  s.draw()->clips_data_background = 1;
  // The foreground layer, drawn just before the clipped data foreground
  // layer, strokes segment by segment as axes do.
  s.draw()->clips_data_foreground = 1;
  KOT_Graphic_Master *stroked = HK_graphic_list_of(s.graph->foreground_layer)->HK_graphic_at_index(0);
  // This is the flag that could leak into the following clip, which is why the watch context looks
  // at segmentwise stroking.
  static_cast<HK_Graphic_Draw *>(stroked->draw_part)->attributes->does_segmentation_stroke = 1;
  // Sets the corners by index: 0 is 0,0; 1 is 100,0; 2 is 100,100; 3 is 0,100. Points 0 and 2 are
  // therefore opposite corners, from which the clip box is taken.
  for (uint32_t i = 0; i < 4; ++i)
    s.draw()->outline_points->elements[i] = KOG_Float_Point{float(i == 1 || i == 2 ? 100 : 0), float(i >= 2 ? 100 : 0)};
  ZQ_Ref<ZQT_Clip_Watch> context(static_cast<ZQT_Clip_Watch *>((new ZQT_Clip_Watch)->KOF_init()));
  context->set_KOT_culling(0);
  // A box unlike any in the scene, so that finding its maximum y of 4 after drawing means the
  // bounds were put back and not just left at the clip box.
  const KOT_Float_Box before{{1, 2}, {3, 4}};
  context->set_KOT_bounds(before);
  // Clears the calls first, so each returned text describes one drawing only.
  auto draw_and_record = [&](uint8_t printing) {
    context->HK_clear_recorded_calls();
    context->is_printing = printing;
    s.draw()->HK_draw_in_context(context.get());
    return KOF_text(context->get_HK_recorded_calls());
  };
  const std::string calls = draw_and_record(0);
  // Frame fill, then the clipped data background layer between save and
  // restore, then the foreground and the data foreground layers.
  const size_t fill = calls.find("fill_path");
  // find gives the first match, so these positions belong to the data background layer's clip even
  // though the data foreground layer is clipped later on.
  const size_t save = calls.find("save");
  const size_t clip = calls.find("clip_to_path");
  const size_t restore = calls.find("restore");
  ASSERT_NE(fill, std::string::npos) << calls;
  ASSERT_NE(clip, std::string::npos) << calls;
  EXPECT_LT(fill, save);
  EXPECT_LT(save, clip);
  EXPECT_LT(clip, restore);
  // The search starts at the first restore, so it takes a reset that comes after the clipped
  // layer, not an earlier one.
  EXPECT_NE(calls.find("reset_graphics_state", restore), std::string::npos);
  EXPECT_NE(calls.find("stroke_path", restore), std::string::npos) << "layers after the clipped one:\n" << calls;
  EXPECT_EQ(context->get_KOT_bounds().maximum.y, before.maximum.y);
  EXPECT_EQ(context->at_clip.maximum.x, 100.0f) << "the box of outline points 0 and 2";
  EXPECT_EQ(context->at_clip.minimum.y, 0.0f);
  EXPECT_EQ(context->segmentwise_at_clip, 0u) << "the clip outline is one path, not stroked segments";
  EXPECT_EQ(calls.find("set_line_width 15"), std::string::npos) << "no focus frame without an active layer";

  struct Case {
    KOT_Graphic_Master *layer;
    const char *color;
  };
  // The focus frame's colour depends on which outer layer is active. The line width of 15 marks
  // the frame in the recorded calls.
  for (const Case &c : {Case{s.graph->foreground_layer, "set_stroke_color 0 1 1 0 0.5"},
                        Case{s.graph->background_layer, "set_stroke_color 0 1 0.5 0 0.5"}}) {
    s.edit()->set_KOT_active_layer(c.layer);
    const std::string framed = draw_and_record(0);
    EXPECT_NE(framed.find("set_line_width 15"), std::string::npos) << framed;
    EXPECT_NE(framed.find(c.color), std::string::npos) << framed;
    // The layer is still active here; only the printing flag differs from the drawing before.
    EXPECT_EQ(draw_and_record(1).find("set_line_width 15"), std::string::npos) << "printing shows no overlay";
  }
  s.edit()->set_KOT_active_layer(s.graph->data_foreground_layer);
  EXPECT_EQ(s.edit()->get_HK_focus_kind(), 0u);
}

// Each call moves on by one layer, starting with the data foreground. After the fourth comes a
// null that ends the walk, and the next call begins again, so a caller should go on until the
// null.
TEST(GraphEdit, ChildWalkAndHistoryCommands) {
  Graph_Scene s;
  std::vector<ZQ_Root *> walked;
  for (int i = 0; i < 6; ++i) walked.push_back(s.edit()->HK_next_child_edit_part());
  EXPECT_EQ(walked[0], s.graph->data_foreground_layer->edit_part);
  EXPECT_EQ(walked[1], s.graph->data_background_layer->edit_part);
  EXPECT_EQ(walked[2], s.graph->background_layer->edit_part);
  EXPECT_EQ(walked[3], s.graph->foreground_layer->edit_part);
  EXPECT_EQ(walked[4], nullptr);
  EXPECT_EQ(walked[5], s.graph->data_foreground_layer->edit_part);
  // Code 14 answers whether the master is active, from the graph alone.
  EXPECT_EQ(s.edit()->KOT_history_command_count(KOT_HISTORY_IS_ACTIVE, 0), 1u);
}

TEST(GraphContainer, ResizePassesToTheOuterLayersAndMaySkipThePull) {
  Graph_Scene s;
  s.graph->bounds_part->bounds.reference = rect(0, 0, 100, 100);
  auto *container = static_cast<HK_Graph_Container *>(s.graph->container_part);
  // The 64-bit constants are needed: shifting a plain int by 32 is undefined where int has 32
  // bits.
  container->set_KOT_auto_resize_flags((uint64_t{1} << 8) | (uint64_t{1} << 32));
  // The resize works from the captured reference, so it is taken while the container still
  // measures 200 by 200.
  container->KOT_capture_auto_resize_reference(rect(0, 0, 200, 200));
  container->set_HK_skips_data_pull_on_resize(1);
  // Made only now, so that reports from building the scene are not counted.
  Console_Reports reports;
  EXPECT_EQ(container->KOT_auto_resize_from_container_bounds_to_container_bounds(rect(0, 0, 200, 200),
                                                                                 rect(0, 0, 400, 400)), 1);
  EXPECT_EQ(reports.count(), 0u) << "the plain graph's pull only reports, and it was skipped";
  // The container doubled from 200 to 400, and the graph box must have grown past its old right
  // edge at 100.
  EXPECT_GT(static_cast<HK_Graph_Source *>(s.graph->source_part)->graph_box.maximum.x, 100);
}

TEST(GraphTemplate, FurnitureIsMadeOnceAndThePlotAreaFitsHorizontally) {
  Graph_Scene s;
  HK_Graph_Template *t = s.graph->graph_template;
  // The background layer starts with its one rectangle; the counts below are measured from there.
  const uint32_t before = Graph_Scene::count_of(s.graph->background_layer);
  Console_Reports reports;
  KOT_Graphic_Master *title = t->HK_show_title();
  ASSERT_NE(title, nullptr);
  // The view's document has no facility: the title takes the default pool's
  // font, and only without any pool is that reported.
  if (!KOT_Font_Cover::get_KOT_default_cover()) {
    EXPECT_GE(reports.count(), 1u) << "no font pool at all";
  } else if (auto *source = dynamic_cast<HK_Label_Source *>(title->source_part)) {
    EXPECT_EQ(source->get_HK_font(), KOT_Font_Cover::get_KOT_default_cover()->get_KOT_large_font());
  }
  EXPECT_EQ(t->HK_show_title(), title);
  EXPECT_EQ(t->get_HK_title_graphic(), title);
  EXPECT_EQ(Graph_Scene::count_of(s.graph->background_layer), before + 1);
  // Clears only the template's link. The title graphic stays in the background layer, and
  // HK_show_title finds it there again instead of making a second one, so the count does not rise.
  t->set_HK_graph_title(nullptr);
  EXPECT_EQ(t->get_HK_title_graphic(), nullptr);
  EXPECT_EQ(t->HK_show_title(), title);
  EXPECT_EQ(Graph_Scene::count_of(s.graph->background_layer), before + 1);

  t->HK_show_background();
  t->HK_show_frame();
  KOT_Graphic_Master *background = t->get_HK_background_graphic();
  KOT_Graphic_Master *frame = t->get_HK_frame_graphic();
  ASSERT_NE(background, nullptr);
  ASSERT_NE(frame, nullptr);
  HK_Graphic_Attributes *b = static_cast<HK_Graphic_Draw *>(background->draw_part)->attributes;
  HK_Graphic_Attributes *f = static_cast<HK_Graphic_Draw *>(frame->draw_part)->attributes;
  // Background and frame share the work: the first is filled and not stroked, the second stroked
  // and not filled, so the frame does not cover the background.
  EXPECT_EQ(b->fill_mode, uint32_t(HK_FILL_WINDING));
  EXPECT_EQ(b->stroke_mode, 0u);
  EXPECT_EQ(b->fill_color->color.type, 2u);
  EXPECT_FLOAT_EQ(b->fill_color->color.component_1, 0.95f);
  EXPECT_EQ(f->fill_mode, uint32_t(HK_FILL_NONE));
  EXPECT_EQ(f->stroke_mode, 2u);
  EXPECT_EQ(f->line_width, 1.0f);
  t->HK_show_frame();
  // Title, background and frame make three additions, and the second HK_show_frame adds none.
  EXPECT_EQ(Graph_Scene::count_of(s.graph->background_layer), before + 3);

  // The plot area is the frame here (no axes): the target moves it
  // horizontally; 50 high is too low, so the vertical extent stays.
  s.graph->bounds_part->bounds.reference = rect(0, 0, 100, 100);
  s.draw()->set_HK_content_view_rect(rect(0, 0, 100, 100));
  // The target is 300 wide and 50 high. Horizontally the box takes 10 to 310; vertically it keeps
  // 0 to 100.
  t->HK_fit_plot_area_to_rect(rect(10, 20, 310, 70));
  const KOT_Rectangle box = static_cast<HK_Graph_Source *>(s.graph->source_part)->graph_box;
  EXPECT_EQ(box.minimum.x, 10);
  EXPECT_EQ(box.maximum.x, 310);
  EXPECT_EQ(box.minimum.y, 0);
  EXPECT_EQ(box.maximum.y, 100);

  // Title alignment 0 leaves the title where it is; 1 centres it above.
  const KOT_Rectangle placed = title->bounds_part->bounds.reference;
  s.draw()->title_alignment = 0;
  s.draw()->HK_place_title();
  EXPECT_EQ(title->bounds_part->bounds.reference.minimum.x, placed.minimum.x);
  s.draw()->title_alignment = 1;
  s.draw()->HK_place_title();
  const KOT_Rectangle centred = title->bounds_part->bounds.reference;
  // The middle of the fitted box is (10 + 310) / 2 = 160, so the title follows the moved plot area
  // and not the old one from 0 to 100.
  EXPECT_NEAR((centred.minimum.x + centred.maximum.x) / 2, 160, 1e-6);
  // The box ends at 100 and the title starts 2 above it.
  EXPECT_NEAR(centred.minimum.y, 102, 1e-6);
}

}  // namespace graph_test
