// The data-to-graph presenters over a graph whose data foreground layer
// they fill: which slots get graphics of which kind, the coordinate layout
// and the y axes it configures, the row ranges of rescaling (the signal's
// time window, the spectrum's whole store) and the quick path of a
// scroll-only redraw; the data controller makes both variants by name.
#include "arrays/families/kog_point_array.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/acquisition/hk_acquired_data_kinds.h"
#include "engine/acquisition/hk_backstore_row_store.h"
#include "engine/acquisition/hk_data_graph_presenter.h"
#include "engine/acquisition/hk_data_source.h"
#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_axis_scalers.h"
#include "engine/documents/hk_graph_templates.h"
#include "engine/graphs/hk_graph.h"
#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/render/hk_pdf_device.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace presenter_test {

// Used for both lists of a slot: as a y axis it hides the slot, as a channel it leaves the slot
// without data.
constexpr uint32_t NONE = HK_SLOT_NONE;

// The caller owns the result; the callers here hand it to a ZQ_Ref at once.
KOF_Unsigned_Array *unsigned_array(const std::vector<uint32_t> &values) {
  auto *a = static_cast<KOF_Unsigned_Array *>((new KOF_Unsigned_Array)->KOF_init_with_capacity(128));
  for (uint32_t v : values) KOF_unsigned_array_append(a, v);
  return a;
}

// A store of three channels (a sine, a ramp, a constant) over 40 rows one
// second apart, and a graph in a root layer whose data foreground layer
// the presenter fills.
struct Scene {
  // Declared first and so destroyed last, after the graph and the root layer are gone.
  Run_Mode_Scope mode{KOT_run_mode()};
  Console_Reports quiet;
  // The store and the source are plain pointers with one reference each, released by hand in the
  // destructor.
  HK_Backstore_Row_Store *store = (new HK_Backstore_Row_Store)->HK_init_with_maximum_channel_count(8);
  HK_Data_Source *source = nullptr;
  ZQ_Ref<HK_Layer> root{zqt_new_layer()};
  ZQ_Ref<HK_Graph> graph;

  Scene() {
    store->set_HK_channel_count(3);
    store->set_HK_is_ring(0);
    source = (new HK_Data_Source)->HK_init_with_data_repository_threaded(store, 0);
    source->set_HK_channel_count(3);
    // The same source object is filled again for each row and added to the store. Times run from
    // 1000 to 1039, and channel 1 equals the row number, so a loaded point can be traced back to
    // its row: row 39 has time 1039 and value 39.
    for (int i = 0; i < 40; ++i) {
      source->sample_time = 1000 + i;
      source->row_state = HK_ROW_ORDINARY;
      source->sample_values[0] = std::sin(i * 0.3);
      source->sample_values[1] = i;
      source->sample_values[2] = 7;
      store->HK_add_row_from_source(source);
    }
    // The rows are flushed before any presenter reads the store.
    store->HK_flush_under_lock();
    graph.reset(static_cast<HK_Graph *>(HK_Graph::HK_class_information()->HK_new_graphic_with_parent(root.get())));
    graph->data_foreground_layer = zqt_new_layer(graph.get());
  }
  ~Scene() {
    // The graph goes first, as its graphics read the data; then the source, which was made over
    // the store; then the store. For the same reason a presenter has to be declared after the
    // scene, so that it is destroyed before it.
    graph.reset(nullptr);
    source->KOF_release();
    store->KOF_release();
  }
  // Makes either variant over the scene's graph and returns it as the base class. It only sets the
  // inputs: axis kinds, graphics and drawing are left to the test. The two arrays lose this
  // function's reference on return, so the setters have to keep a hold or a copy.
  template <class Presenter>
  ZQ_Ref<HK_Data_Graph_Presenter> presenter(int32_t x_kind, std::vector<uint32_t> y_axes,
                                           std::vector<uint32_t> channels) {
    ZQ_Ref<HK_Data_Graph_Presenter> p((new Presenter)->HK_init_with_graph(graph.get()));
    p->set_HK_data_repository(store);
    p->set_HK_x_kind(x_kind);
    ZQ_Ref<KOF_Unsigned_Array> y(unsigned_array(y_axes)), c(unsigned_array(channels));
    p->set_HK_slot_y_axes(y.get());
    p->set_HK_slot_channels(c.get());
    return p;
  }
};

// Lists class names in slot order. A slot without a graphic leaves no gap, so the index here is
// not the slot's number.
std::vector<std::string> kinds_of(HK_Data_Graph_Presenter *p) {
  std::vector<std::string> names;
  KOF_Object_Array *graphics = p->get_HK_data_graphics();
  for (uint32_t i = 0; i < graphics->length; ++i) names.push_back(graphics->elements[i]->get_KOF_class()->name);
  return names;
}

}  // namespace presenter_test

using namespace presenter_test;

TEST(DataGraphPresenter, LayoutAndTheYAxesItConfiguresFollowTheShownSlots) {
  // Layout 1 stands while no shown slot uses an axis other than 0; hidden slots don't count. In
  // layout 2 the axes from 0 up to the highest one used are configured, also those between: slots
  // on 0 and 2 make axis 1 linear too. A kind that isn't known, such as 7, removes its axis, and
  // an index of 40 is cut to the 16 axes there are.
  struct Case {
    const char *name;
    std::vector<uint32_t> slot_y_axes;
    std::vector<uint32_t> kinds;  // y-axis kinds 0.. (the rest 1)
    int32_t layout;
    std::vector<uint32_t> actions;  // axes 0..; the rest removed (layout 2) or untouched
  };
  const std::vector<Case> cases = {
      {"no slots", {}, {}, 1, {}},
      {"every slot hidden", {NONE, NONE}, {}, 1, {}},
      {"all on axis 0", {0, 0, NONE}, {}, 1, {}},
      {"axes 0 and 2", {0, 2}, {}, 2, {HK_Y_AXIS_LINEAR, HK_Y_AXIS_LINEAR, HK_Y_AXIS_LINEAR}},
      {"kinds per axis", {2, NONE, 0}, {2, 1, 7}, 2, {HK_Y_AXIS_LOG, HK_Y_AXIS_LINEAR, HK_Y_AXIS_REMOVE}},
      {"an index past the axes", {40}, {}, 2, std::vector<uint32_t>(16, HK_Y_AXIS_LINEAR)},
  };
  for (const Case &c : cases) {
    ZQ_Ref<KOF_Unsigned_Array> slots(unsigned_array(c.slot_y_axes));
    std::vector<uint32_t> kind_values(16, HK_Y_KIND_LINEAR);
    // The case's kinds replace the first entries only; the others stay linear, so each axis has a
    // valid kind to look up.
    for (size_t i = 0; i < c.kinds.size(); ++i) kind_values[i] = c.kinds[i];
    ZQ_Ref<KOF_Unsigned_Array> kinds(unsigned_array(kind_values));
    EXPECT_EQ(HK_layout_for_slot_y_axes(slots.get()), c.layout) << c.name;
    // One entry more than the axis count, and the loop below checks that last entry as well.
    uint32_t actions[HK_PRESENTER_Y_AXIS_COUNT + 1];
    HK_y_axis_actions(slots.get(), kinds.get(), actions);
    for (uint32_t i = 0; i <= HK_PRESENTER_Y_AXIS_COUNT; ++i) {
      // Past the listed axes the layout decides: layout 2 removes what it doesn't use, layout 1
      // leaves the y axes alone. The layout 1 cases list no actions, so each of their entries must
      // be untouched.
      const uint32_t expected = i < c.actions.size() ? c.actions[i]
                                : c.layout == 2      ? uint32_t(HK_Y_AXIS_REMOVE)
                                                     : uint32_t(HK_Y_AXIS_UNTOUCHED);
      EXPECT_EQ(actions[i], expected) << c.name << " axis " << i;
    }
  }
}

TEST(DataGraphPresenter, SlotsGetGraphicsOfTheKindTheXKindAsks) {
  Scene s;
  // A slot gets a graphic when it has a y axis, has a channel and its own number is below the
  // store's channel count. In the last case the fourth slot gets none although it asks for channel
  // 0, which exists: the slot's number counts there, not the channel it names. The x kind picks
  // the class, 3 for curves and 1 for scatters.
  struct Case {
    const char *name;
    int32_t x_kind;
    std::vector<uint32_t> y_axes, channels;
    int32_t layout;
    std::vector<std::string> kinds;
  };
  const std::vector<Case> cases = {
      {"curves against time", 3, {0, NONE, 0}, {0, 1, 2}, 1, {"HK_Acquired_Data_Curve", "HK_Acquired_Data_Curve"}},
      {"scatters on a linear x", 1, {0, 0}, {0, 1}, 1, {"HK_Acquired_Data_Scatter", "HK_Acquired_Data_Scatter"}},
      {"a slot without a channel", 3, {0, 0}, {NONE, 1}, 1, {"HK_Acquired_Data_Curve"}},
      {"y axes 0 and 2", 3, {0, 2}, {0, 1}, 2, {"HK_Acquired_Data_Curve", "HK_Acquired_Data_Curve"}},
      {"every slot hidden", 3, {NONE, NONE}, {0, 1}, 1, {}},
      {"slots past the channels", 3, {0, 0, 0, 0}, {0, 1, 2, 0}, 1,
       {"HK_Acquired_Data_Curve", "HK_Acquired_Data_Curve", "HK_Acquired_Data_Curve"}},
  };
  for (const Case &c : cases) {
    auto p = s.presenter<HK_Data_Graph_Presenter_A>(c.x_kind, c.y_axes, c.channels);
    // The layout is settled here, before the graphics are built into the graph.
    p->HK_update_axis_kinds();
    EXPECT_EQ(p->get_HK_coordinate_layout(), c.layout) << c.name;
    p->HK_build_channel_graphics();
    EXPECT_EQ(kinds_of(p.get()), c.kinds) << c.name;
    // Each graphic is registered in the layer and reads its slot's channel.
    KOF_Object_Array *graphics = p->get_HK_data_graphics();
    // All cases fill the same layer, so equal counts also show that the graphics of the presenter
    // before have left it.
    EXPECT_EQ(HK_graphic_list_of(s.graph->data_foreground_layer)->get_HK_graphic_count(), graphics->length) << c.name;
    for (uint32_t i = 0; i < graphics->length; ++i) {
      auto *g = static_cast<KOT_Graphic_Master *>(graphics->elements[i]);
      // Whether there is an edit part depends on the run mode; a graphic without one passes.
      EXPECT_EQ(g->edit_part ? g->edit_part->is_locked : 1, 1) << c.name;
    }
    p->HK_redraw();  // no crash, whatever the slots
  }
}

TEST(DataGraphPresenter, SlotGraphicsAreLockedAtTheirSizeAndHitWithoutTheBoundsPrecheck) {
  Scene s;
  // The edit part is what this test looks at, so the graphics must be made in run mode 1.
  Run_Mode_Scope editing(1);
  for (int32_t x_kind : {3, 1}) {
    auto p = s.presenter<HK_Data_Graph_Presenter_A>(x_kind, {0}, {0});
    // Asks for one graphic directly, without a build, so the settings are seen as they are when
    // the graphic is created.
    ZQ_Ref<KOT_Graphic_Master> g(p->HK_new_data_graphic_with_parent(s.graph->data_foreground_layer));
    ASSERT_NE(g.get(), nullptr) << x_kind;
    KOT_Graphic_Edit *edit = g->edit_part;
    ASSERT_NE(edit, nullptr) << x_kind;
    EXPECT_EQ(edit->edit_option_flag, 0) << x_kind;
    EXPECT_EQ(edit->size_state, 2u) << x_kind;
    EXPECT_EQ(edit->is_locked, 1) << x_kind;
    // Locked and with fixed geometry, but still open to inspection and shown as selected: a user
    // can pick a data graphic without being able to move or reshape it.
    EXPECT_EQ(edit->is_geometry_editable, 0) << x_kind;
    EXPECT_EQ(edit->is_inspectable, 1) << x_kind;
    EXPECT_EQ(edit->does_show_selection, 1) << x_kind;
  }
}

TEST(DataGraphPresenter, SignalRescaleLoadsTheTimeWindowAndAScrollOnlyTickTakesTheQuickPath) {
  Scene s;
  auto p = s.presenter<HK_Data_Graph_Presenter_A>(3, {0, 0}, {0, 1});
  // This first redraw also clears the two change flags. Without it the rescale below would still
  // see changed axes and could not report that the layout was kept. With no window chosen, start
  // and end both become the time of the last row, 1039.
  p->HK_redraw();  // the flags: axes and channels handled, graph redisplayed
  EXPECT_EQ(p->get_HK_axes_changed(), 0);
  EXPECT_EQ(p->get_HK_channels_changed(), 0);
  EXPECT_EQ(p->get_HK_window_end(), 1039);
  EXPECT_EQ(p->get_HK_window_start(), 1039);
  p->HK_build_channel_graphics();
  // Nothing moved the axes: the rescale keeps the layout (quick path) and
  // the visible rectangle spans the window.
  p->set_HK_window_start(1030);
  p->set_HK_window_end(1039);
  // The result tells whether the graph must be laid out again: 0 keeps the layout, 1 asks for a
  // new one.
  EXPECT_EQ(p->HK_rescale_single_coordinate(), 0);
  EXPECT_EQ(p->get_HK_visible_data_rect().minimum.x, 1030);
  EXPECT_EQ(p->get_HK_visible_data_rect().maximum.x, 1039);
  // The row range of the window is kept, and each source loaded its rows.
  EXPECT_EQ(p->get_HK_row_range(), s.store->HK_index_range_for_times_to(1000, 1039));
  // Element 1 belongs to the second slot, which shows channel 1, the ramp. All 40 rows are loaded
  // although the window from 1030 to 1039 covers just ten of them, so the curve goes on beyond the
  // window's left edge.
  auto *curve = static_cast<KOT_Graphic_Master *>(p->get_HK_data_graphics()->elements[1]);
  auto *source = static_cast<HK_Acquired_Data_Curve_Source *>(curve->source_part);
  EXPECT_EQ(source->points->count, 40u);
  EXPECT_EQ(source->points->elements[39].y, 39);
  // A redraw on the quick path hands the visible rectangle to the device.
  p->HK_redraw();
  // The device keeps its bounds as floats, so the doubles are narrowed before comparing; 1039 is
  // exact in both.
  const KOT_Float_Box bounds = p->get_HK_drawing_device()->bounds;
  EXPECT_EQ(bounds.minimum.x, float(p->get_HK_visible_data_rect().minimum.x));
  EXPECT_EQ(bounds.maximum.x, float(p->get_HK_visible_data_rect().maximum.x));
  EXPECT_EQ(bounds.maximum.x, 1039.0f);
  // A linear x always lays the graph out again.
  p->set_HK_x_kind(1);
  EXPECT_EQ(p->HK_rescale_single_coordinate(), 1);
}

TEST(DataGraphPresenter, ASpectrumPresenterWithAnAllOnesRangeUsesTheWholeStore) {
  Scene s;
  auto p = s.presenter<HK_Data_Graph_Presenter_B>(1, {0}, {0});
  auto *b = static_cast<HK_Data_Graph_Presenter_B *>(p.get());
  EXPECT_EQ(b->get_HK_frequency_scaling(), 1);
  // Changed from its starting value of 1 before the graphics are built, so the 2 found in the
  // source below must have come from the presenter.
  b->set_HK_frequency_scaling(2);
  p->HK_update_axis_kinds();
  p->HK_build_channel_graphics();
  // Stops the test unless there is exactly one spectrum, as element 0 is cast and used next.
  ASSERT_EQ(kinds_of(p.get()), std::vector<std::string>{"HK_Acquired_Data_Spectrum"});
  auto *g = static_cast<KOT_Graphic_Master *>(p->get_HK_data_graphics()->elements[0]);
  auto *source = static_cast<HK_Spectrum_Source *>(g->source_part);
  EXPECT_EQ(source->frequency_scaling, 2);
  // All bits set means that no range was chosen. The spectrum's range is then worked out from the
  // store, and the rescale hands that resolved range to the source, not the marker.
  ASSERT_EQ(p->get_HK_row_range(), ~uint64_t{0});
  EXPECT_EQ(b->HK_spectrum_row_range(), s.store->get_HK_index_range());
  EXPECT_EQ(p->HK_rescale_single_coordinate(), 1);
  EXPECT_EQ(source->get_HK_row_range(), s.store->get_HK_index_range());
  // The store has 40 rows but the spectrum 512 points, so the point count does not follow the row
  // count.
  EXPECT_EQ(source->points->count, 512u);
  // A range of its own is used as it stands.
  p->set_HK_row_range(KOF_make_range(0, 9));
  EXPECT_EQ(b->HK_spectrum_row_range(), KOF_make_range(0, 9));
}

namespace presenter_test {

// The eight template books in a bundle root of their own while it lives.
struct Template_Books {
  // Members are built in this order and destroyed in reverse, so the shared facility and run mode
  // scopes outlast the folders and strings below them.
  Shared_Facility_Scope shared;
  Run_Mode_Scope mode{KOT_run_mode()};
  Quiet_Log quiet;
  Console_Reports reports;
  ZQ_Temporary_Folder folder{"presenter_templates"};
  Backstore_Folder backstore{folder.path()};
  // Copies the present root as text while the members are set up, before the constructor's body
  // replaces it.
  ZQ_Ref<KOF_String> saved_root{KOF_new_string(KOF_text(KOT_Bundle_Loader::KOT_frameworks_directory()))};
  Template_Books() {
    KOT_set_run_mode(1);
    ZQ_Ref<KOF_String> path(KOF_new_string(folder.file("bundles/Quorvel_HK/Resources/MXT_templates")));
    // Runs the writer inside stderr_of, whose captured text is not used; what counts is the result
    // 1. The books must be written before the root is switched to the folder that holds them.
    stderr_of([&] { EXPECT_EQ(HK_write_graph_template_books(path.get()), 1); });
    ZQ_Ref<KOF_String> root(KOF_new_string(folder.file("bundles")));
    KOT_Bundle_Loader::KOT_set_frameworks_directory(root.get());
  }
  // The body of a destructor runs before the members go, so the old root is back before the
  // temporary folder is destroyed.
  ~Template_Books() { KOT_Bundle_Loader::KOT_set_frameworks_directory(saved_root.get()); }
};

}  // namespace presenter_test

TEST(DataGraphPresenter, WithGraphTemplatesTheGraphIsRebuiltOnlyWhenTheKindsChangeOrInLayoutTwo) {
  // Comes first, so that the presenter finds the templates when it is made and is destroyed while
  // they are still there.
  Template_Books books;
  // Made without a graph, the presenter has its templates from the start but no graph until the
  // first update of the axis kinds.
  ZQ_Ref<HK_Data_Graph_Presenter> p((new HK_Data_Graph_Presenter_A)->KOF_init());
  ASSERT_NE(p->get_HK_graph_templates(), nullptr);
  EXPECT_NE(p->get_HK_second_event_qualifier(), nullptr);
  EXPECT_EQ(p->get_HK_graph(), nullptr);
  ZQ_Ref<KOF_Unsigned_Array> slots(unsigned_array({0, 0}));
  p->set_HK_slot_y_axes(slots.get());
  // One presenter goes through all the steps, so "rebuilt" is always meant against the step before
  // and the order matters. Step 2 repeats step 1 in layout 1 and keeps the graph; step 5 repeats
  // step 4 in layout 2 and still loads a new one.
  struct Step {
    const char *name;
    int32_t x_kind;
    std::vector<uint32_t> y_axes;
    bool rebuilt;
    const char *graph_class;
  };
  const std::vector<Step> steps = {
      {"first: the date template", 3, {0, 0}, true, "HK_Single_Coordinate_Graph"},
      {"nothing changed in layout 1", 3, {0, 0}, false, "HK_Single_Coordinate_Graph"},
      {"a linear x", 1, {0, 0}, true, "HK_Single_Coordinate_Graph"},
      {"two y axes", 1, {0, 1}, true, "HK_Multiple_Coordinate_Graph"},
      {"layout 2 always rebuilds", 1, {0, 1}, true, "HK_Multiple_Coordinate_Graph"},
  };
  // Compared by address only, and only when the graph must have been kept. After a rebuild a new
  // graph could lie at the same address, so the loaded flag is what proves the rebuild.
  KOT_Graphic_Master *previous = nullptr;
  for (const Step &step : steps) {
    p->set_HK_x_kind(step.x_kind);
    ZQ_Ref<KOF_Unsigned_Array> y(unsigned_array(step.y_axes));
    p->set_HK_slot_y_axes(y.get());
    // Both the x kind and the y axes must be set by now, because this call compares them with the
    // last ones and decides whether to load a template.
    p->HK_update_axis_kinds();
    EXPECT_EQ(p->get_HK_graph_templates()->get_HK_template_was_loaded(), step.rebuilt ? 1 : 0) << step.name;
    ASSERT_NE(p->get_HK_graph(), nullptr) << step.name;
    EXPECT_STREQ(p->get_HK_graph()->get_KOF_class()->name, step.graph_class) << step.name;
    EXPECT_NE(p->get_HK_widget(), nullptr) << step.name;
    if (!step.rebuilt) {
      EXPECT_EQ(p->get_HK_graph(), previous) << step.name;
    }
    // The frame adapter must point to the present graph after each step, also when the one it had
    // before was replaced.
    EXPECT_EQ(p->get_HK_frame_adapter()->graphic, p->get_HK_graph()) << step.name;
    previous = p->get_HK_graph();
    // Only the first step meets both conditions; the second has x kind 3 too but loads no
    // template.
    if (step.rebuilt && step.x_kind == 3) {
      // The signal presenter's time axis autoscales in mode 5.
      HK_Axis_Draw *draw = HK_axis_draw_of(p->get_HK_graph_templates()->get_HK_template_x_axis());
      ASSERT_NE(draw, nullptr);
      EXPECT_EQ(draw->get_HK_axis_autoscaler()->get_HK_autoscale_mode(), HK_SIGNAL_TIME_AUTOSCALE_MODE);
    }
  }
}
