// The point map kind without a mapping (data = view): cell geometry with
// half edge cells, vectors, the value range and its clipping, the cell
// colours from cell colours, a colour map or greys (an empty range taking
// record 0), alpha 0 cells left out, the archive round trip, set frame,
// and what reaches the drawing context.
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/controls/hk_graphic_control_qualifiers.h"
#include "engine/kinds/hk_point_map.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/public/zqpublic_controls.h"
#include "engine/public/zqpublic_data.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_recording_context.h"
#include "engine/kinds/hk_fill_gradient.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace point_map_test {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Notes the colour of every painted cell.
class ZQT_Cell_Recorder : public HK_Recording_Context {
 public:
  std::vector<KOT_Color_Record> fills;
  void HK_set_fill_color_value(const KOT_Color_Record *r) override { fills.push_back(*r); }
};

// The fill colour of every cell the draw part paints.
std::vector<KOT_Color_Record> painted_cells(HK_Point_Map_Draw *draw) {
  ZQ_Ref<ZQT_Cell_Recorder> c(static_cast<ZQT_Cell_Recorder *>((new ZQT_Cell_Recorder)->KOF_init()));
  c->culling = 0;
  draw->HK_draw_in_context(c.get());
  return c->fills;
}

// The kind's record keeps the run mode of the first graphic made: every
// scene makes its graphics with edit parts.
struct Map_Scene {
  ZQ_Ref<KOT_Graphic_Master> g;
  Map_Scene() {
    KOT_set_run_mode(1);
    g.reset(HK_Point_Map::HK_class_information()->HK_new_graphic_with_parent(nullptr));
    static_cast<HK_Graphic_Draw *>(g->draw_part)->attributes->set_HK_fill_mode(HK_FILL_WINDING);
  }
  HK_Point_Map_Source *source() const { return static_cast<HK_Point_Map_Source *>(g->source_part); }
  HK_Point_Map_Draw *draw() const { return static_cast<HK_Point_Map_Draw *>(g->draw_part); }
  void grid(uint32_t nx, uint32_t ny, KOT_Rectangle range, std::vector<double> values,
            std::vector<double> angles = {}) const {
    HK_Point_Map_Source *s = source();
    s->set_HK_map_x_length(nx);
    s->set_HK_map_y_length(ny);
    s->set_HK_map_x_minimum(range.minimum.x);
    s->set_HK_map_x_maximum(range.maximum.x);
    s->set_HK_map_y_minimum(range.minimum.y);
    s->set_HK_map_y_maximum(range.maximum.y);
    s->get_HK_values()->KOF_double_array_copy_elements_count(values.data(), static_cast<uint32_t>(values.size()));
    s->get_HK_angles()->KOF_double_array_copy_elements_count(angles.data(), static_cast<uint32_t>(angles.size()));
    refresh();
  }
  void refresh() const {
    source()->HK_update_geometry();
    draw()->HK_pull_source_data();
  }
  std::vector<KOT_Color_Record> painted() const { return painted_cells(draw()); }
  std::string drawn() const {
    ZQ_Ref<ZQT_Cell_Recorder> c(static_cast<ZQT_Cell_Recorder *>((new ZQT_Cell_Recorder)->KOF_init()));
    c->culling = 0;
    draw()->HK_draw_in_context(c.get());
    return KOF_text(c->get_HK_recorded_calls());
  }
  std::vector<KOG_Point> cells() const {
    KOG_Point_Array *p = source()->get_HK_cell_rectangles();
    return std::vector<KOG_Point>(p->elements, p->elements + p->count);
  }
};

KOG_Color_Record record(double r, double g, double b, double a) { return KOG_Color_Record{0, r, g, b, a, 0, 0}; }

TEST(PointMap, CellsAreHalfCellsAtTheEdgesAndVectorsStartAtTheCentres) {
  Map_Scene s;
  s.grid(2, 2, {{0, 0}, {2, 2}}, {1, 2, 3, 4});
  const std::vector<KOG_Point> c = s.cells();
  ASSERT_EQ(c.size(), 16u);
  const double expected[4][4] = {{0, 0, 1, 1}, {1, 0, 2, 1}, {0, 1, 1, 2}, {1, 1, 2, 2}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(c[4 * i].x, expected[i][0]);
    EXPECT_EQ(c[4 * i].y, expected[i][1]);
    EXPECT_EQ(c[4 * i + 2].x, expected[i][2]);
    EXPECT_EQ(c[4 * i + 2].y, expected[i][3]);
  }
  EXPECT_EQ(s.source()->get_HK_points_status(), 1u);
  EXPECT_EQ(s.source()->get_HK_value_minimum(), 1);
  EXPECT_EQ(s.source()->get_HK_value_maximum(), 4);

  // One cell over 0..4: the whole square, its vector from the middle.
  s.grid(1, 1, {{0, 0}, {4, 4}}, {1}, {0});
  ASSERT_EQ(s.cells().size(), 4u);
  EXPECT_EQ(s.cells()[2].x, 4);
  EXPECT_EQ(s.cells()[2].y, 4);
  KOG_Point_Array *centres = s.source()->get_HK_points();
  ASSERT_EQ(centres->count, 1u);
  EXPECT_EQ(centres->elements[0].x, 2);
  EXPECT_EQ(centres->elements[0].y, 2);
  EXPECT_DOUBLE_EQ(s.source()->get_HK_vector_tips()->elements[0].x, 3);
  // A one-column grid: the centre is finite, in the middle of the range.
  s.grid(1, 2, {{2, 0}, {2, 4}}, {1, 2}, {0, 0});
  EXPECT_EQ(s.source()->get_HK_points()->elements[1].x, 2);
  EXPECT_EQ(s.source()->get_HK_points()->elements[1].y, 4);
}

TEST(PointMap, ColoursComeFromCellColoursTheColourMapOrGreys) {
  Map_Scene s;
  s.grid(3, 1, {{0, 0}, {2, 1}}, {0, 0.5, 1});
  KOG_Hepta_Array *map = s.draw()->get_HK_color_map();
  map->KOG_append_hepta(record(1, 0, 0, 1));
  map->KOG_append_hepta(record(0, 1, 0, 1));
  map->KOG_append_hepta(record(0, 0, 1, 1));
  std::vector<KOT_Color_Record> p = s.painted();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].component_1, 1);
  EXPECT_EQ(p[1].component_2, 1);
  EXPECT_EQ(p[2].component_3, 1);
  EXPECT_EQ(p[0].index, -1);

  // Two cell colours for four cells: cells 2 and 3 take the last; a
  // transparent colour leaves its cell unpainted.
  s.grid(2, 2, {{0, 0}, {2, 2}}, {1, 2, 3, 4});
  KOG_Hepta_Array *colors = s.draw()->get_HK_cell_colors();
  colors->KOG_append_hepta(record(1, 1, 1, 0));
  colors->KOG_append_hepta(record(0.25, 0, 0, 1));
  p = s.painted();
  ASSERT_EQ(p.size(), 3u);
  for (const KOT_Color_Record &r : p) EXPECT_FLOAT_EQ(r.component_1, 0.25f);

  // No colours: greys by value; all values equal give record 0 / grey 0.
  colors->count = 0;
  map->count = 0;
  s.grid(2, 1, {{0, 0}, {1, 1}}, {5, 5});
  p = s.painted();
  ASSERT_EQ(p.size(), 2u);
  for (const KOT_Color_Record &r : p) {
    EXPECT_EQ(r.component_1, 0);
    EXPECT_EQ(r.component_4, 1);
  }
  map->KOG_append_hepta(record(0.5, 0.5, 0.5, 1));
  map->KOG_append_hepta(record(1, 1, 1, 1));
  p = s.painted();
  ASSERT_EQ(p.size(), 2u);
  for (const KOT_Color_Record &r : p) EXPECT_EQ(r.component_1, 0.5f);
}

TEST(PointMap, ClippingAndMissingValuesLeaveCellsOutWithStatusThree) {
  Map_Scene s;
  s.source()->set_HK_clips_values(1);
  s.source()->set_HK_clip_minimum(2);
  s.source()->set_HK_clip_maximum(3);
  s.grid(2, 2, {{0, 0}, {2, 2}}, {1, 2, 3, 4});
  EXPECT_EQ(s.source()->get_HK_points_status(), 3u);
  EXPECT_EQ(s.cells().size(), 8u);
  EXPECT_EQ(s.painted().size(), 2u);
  s.source()->set_HK_clips_values(0);
  // Values and angles shorter than the grid, or not finite.
  s.grid(2, 2, {{0, 0}, {2, 2}}, {1, kNaN, 3}, {0});
  EXPECT_EQ(s.source()->get_HK_points_status(), 3u);
  EXPECT_EQ(s.cells().size(), 8u);
  KOG_Point_Array *centres = s.source()->get_HK_points();
  ASSERT_EQ(centres->count, 4u);
  EXPECT_TRUE(std::isnan(centres->elements[2].x));
  // An empty grid: status 2, zero bounds, nothing drawn.
  s.grid(0, 2, {{0, 0}, {2, 2}}, {1, 2});
  EXPECT_EQ(s.source()->get_HK_points_status(), 2u);
  EXPECT_TRUE(s.cells().empty());
  EXPECT_EQ(s.drawn(), "");
}

TEST(PointMap, ArchiveKeepsTheGridAndSetFrameMovesIt) {
  Map_Scene s;
  s.source()->set_HK_amplitude_units(HK_Dimension_Unit{7, 3});
  s.source()->set_HK_clips_values(1);
  s.source()->set_HK_clip_maximum(9);
  s.draw()->set_HK_closes_seams(0);
  s.draw()->get_HK_cell_colors()->KOG_append_hepta(record(0.25, 0, 0, 1));
  s.grid(2, 2, {{0, 0}, {2, 2}}, {1, 2, 3, 4}, {0, 1, 2, 3});
  ZQ_Ref<KOT_Encoding_Options> options((new KOT_Encoding_Options)->KOF_init());
  ZQ_Ref<ZQ_Root> copy(options->KOT_copy_object_document_owner(s.g.get(), nullptr, nullptr));
  auto *m = dynamic_cast<HK_Point_Map *>(copy.get());
  ASSERT_TRUE(m);
  auto *source = static_cast<HK_Point_Map_Source *>(m->source_part);
  auto *draw = static_cast<HK_Point_Map_Draw *>(m->draw_part);
  EXPECT_EQ(source->get_HK_map_x_length(), 2u);
  EXPECT_EQ(source->get_HK_map_y_maximum(), 2);
  EXPECT_EQ(source->get_HK_values()->length, 4u);
  EXPECT_EQ(source->get_HK_angles()->length, 4u);
  EXPECT_EQ(source->get_HK_amplitude_units().dimension, 7u);
  EXPECT_EQ(source->get_HK_angle_units().dimension, 201u);
  EXPECT_EQ(source->get_HK_angle_units().unit, 8u);
  EXPECT_EQ(source->get_HK_clips_values(), 1);
  EXPECT_EQ(source->get_HK_clip_maximum(), 9);
  EXPECT_EQ(draw->get_HK_closes_seams(), 0);
  EXPECT_EQ(draw->get_HK_cell_colors()->count, 1u);
  // The colour map is not archived: the decoded edit part refills it.
  EXPECT_EQ(s.draw()->get_HK_color_map()->count, 0u);
  EXPECT_GT(draw->get_HK_color_map()->count, 0u);

  s.source()->HK_set_frame({{10, 10}, {30, 50}});
  EXPECT_EQ(s.source()->get_HK_map_x_minimum(), 10);
  EXPECT_EQ(s.source()->get_HK_map_y_maximum(), 50);
  EXPECT_EQ(s.cells()[2].x, 20);
  EXPECT_EQ(s.cells()[2].y, 30);
  s.source()->KOT_reverse_path_direction();
  EXPECT_EQ(s.cells()[0].x, 20);  // the last cell's last corner first
  EXPECT_EQ(s.cells()[0].y, 50);
}

TEST(PointMap, ThePublicPointMapReachesTheSource) {
  Map_Scene s;
  ZQ_Ref<ZQPUBLIC_PointMap> map(
      static_cast<ZQPUBLIC_PointMap *>((new ZQPUBLIC_PointMap)->init_HK_with_master(s.g.get())));
  map->setGridXLengthXMinimumXMaximumYLengthYMinimumYMaximum(2, 0, 2, 1, 0, 1);
  map->appendAmplitudeAngle(1, 0);
  map->appendAmplitudeAngle(2, 0);
  s.refresh();
  EXPECT_EQ(s.source()->get_HK_map_x_length(), 2u);
  EXPECT_EQ(s.source()->get_HK_values()->length, 2u);
  EXPECT_EQ(s.source()->get_HK_points()->count, 2u);
  EXPECT_EQ(s.source()->get_HK_points_status(), 1u);
  map->emptyData();
  EXPECT_EQ(s.source()->get_HK_angles()->length, 0u);
}

// A point map made by its creation tool (run mode 1: with its edit part).
struct Edit_Scene {
  int32_t saved = KOT_run_mode();
  ZQ_Ref<KOT_Graphic_Master> g;
  Edit_Scene() {
    KOT_set_run_mode(1);
    g.reset(static_cast<KOT_Graphic_Master *>(HK_Point_Map_Edit::HK_new_graphic_of_kind_variant_parent(
        HK_Point_Map::KOF_class_record(), 0, nullptr)));
  }
  ~Edit_Scene() { KOT_set_run_mode(saved); }
  HK_Point_Map_Source *source() const { return static_cast<HK_Point_Map_Source *>(g->source_part); }
  HK_Point_Map_Draw *draw() const { return static_cast<HK_Point_Map_Draw *>(g->draw_part); }
  HK_Point_Map_Edit *edit() const { return static_cast<HK_Point_Map_Edit *>(g->edit_part); }
  bool hit(double x, double y) const {
    ZQ_Ref<HK_Hit_Test_Context> c(static_cast<HK_Hit_Test_Context *>((new HK_Hit_Test_Context)->KOF_init()));
    c->hit_point = KOG_Point{x, y};
    return edit()->KOT_hit_test(c.get()) != 0;
  }
};

TEST(PointMapEdit, ANewPointMapIsA64By64CosineGridWithAColourMap) {
  Edit_Scene s;
  ASSERT_TRUE(s.edit());
  EXPECT_EQ(s.source()->get_HK_values()->length, 4096u);
  EXPECT_EQ(s.source()->get_HK_cell_rectangles()->count, 4u * 4096u);
  EXPECT_EQ(s.source()->get_HK_values()->elements[0], 1);
  EXPECT_NEAR(s.source()->get_HK_value_minimum(), -1, 1e-12);
  EXPECT_NEAR(s.source()->get_HK_value_maximum(), 1, 1e-12);
  EXPECT_GT(s.draw()->get_HK_color_map()->count, 0u);
  EXPECT_EQ(s.draw()->attributes->get_HK_stroke_mode(), 0u);
  EXPECT_EQ(s.edit()->get_HK_is_closed(), 0);

  // Point editing is refused by the event's input kind.
  const struct {
    uint32_t kind;
    const char *text;
  } cases[] = {{2, "Point Map does not have touch edit capability."},
               {1, "Point Map does not have mouse edit capability."},
               {0, "Point Map does not have direct edit capability."}};
  for (const auto &c : cases) {
    ZQ_Ref<KOT_Event_Record> event((new KOT_Event_Record)->KOF_init());
    event->category = c.kind;
    ZQ_Ref<KOF_Widestring> message((new KOF_Widestring)->KOF_init());
    EXPECT_EQ(s.edit()->KOT_describe_missing_edit_capability_event(message.get(), event.get()), 0);
    EXPECT_EQ(message->KOF_utf8_value(), c.text);
  }

  // The data text: one value a line, read back into the grid.
  ZQ_Ref<HK_Point_Map_Data_Text> text(
      static_cast<HK_Point_Map_Data_Text *>((new HK_Point_Map_Data_Text)->HK_init_with_graphic(s.g.get())));
  s.source()->set_HK_map_x_length(2);
  s.source()->set_HK_map_y_length(1);
  ZQ_Ref<KOF_String> values(KOF_new_string("3\n-2\n"));
  text->HK_read_data_text(values.get());
  EXPECT_EQ(s.source()->get_HK_values()->length, 2u);
  EXPECT_EQ(s.source()->get_HK_value_minimum(), -2);
  EXPECT_EQ(s.source()->get_HK_cell_rectangles()->count, 8u);
  ZQ_Ref<KOF_String> written(KOF_new_string(""));
  text->HK_write_data_text(written.get());
  EXPECT_NE(KOF_text(written.get()).find("-2"), std::string::npos);
}

TEST(PointMapEdit, HitsTheNearestVisibleCellAndCentresOnIt) {
  Edit_Scene s;
  s.source()->set_HK_map_x_length(3);
  s.source()->set_HK_map_y_length(1);
  s.source()->set_HK_map_x_minimum(0);
  s.source()->set_HK_map_x_maximum(2);
  s.source()->set_HK_map_y_minimum(0);
  s.source()->set_HK_map_y_maximum(1);
  const double v[] = {1, 2, 3};
  s.source()->get_HK_values()->KOF_double_array_copy_elements_count(v, 3);
  s.source()->HK_update_geometry();
  // Exactly between the centres 0 and 1: the higher cell.
  EXPECT_TRUE(s.hit(0.5, 0.5));
  EXPECT_EQ(s.edit()->get_KOT_hit_flag_one() + s.edit()->get_KOT_hit_flag_two(), 2);  // every hit flag
  EXPECT_EQ(s.edit()->get_HK_hit_column(), 1u);
  EXPECT_EQ(s.edit()->get_HK_hit_row(), 0u);
  const KOT_Point centre = s.edit()->KOT_frame_center(nullptr);
  EXPECT_EQ(centre.x, 1);
  EXPECT_EQ(centre.y, 0.5);  // one row: the middle of the range
  EXPECT_FALSE(s.hit(2.5, 0.5));
  EXPECT_EQ(s.edit()->get_HK_hit_column(), HK_POINT_MAP_NO_CELL);
  // A transparent cell colour: not hit.
  KOG_Hepta_Array *colors = s.draw()->get_HK_cell_colors();
  colors->KOG_append_hepta(KOG_Color_Record{0, 1, 1, 1, 1, 0, 0});
  colors->KOG_append_hepta(KOG_Color_Record{0, 1, 1, 1, 0, 0, 0});
  EXPECT_TRUE(s.hit(0.2, 0.5));
  EXPECT_FALSE(s.hit(1.9, 0.5));
  // A one-column grid: column 0 and a finite centre.
  colors->count = 0;
  s.source()->set_HK_map_x_length(1);
  s.source()->set_HK_map_x_maximum(0);
  s.source()->HK_update_geometry();
  EXPECT_TRUE(s.hit(0, 0.7));
  EXPECT_EQ(s.edit()->get_HK_hit_column(), 0u);
  const KOT_Point single = s.edit()->KOT_frame_center(nullptr);
  EXPECT_TRUE(std::isfinite(single.x));
  EXPECT_TRUE(std::isfinite(single.y));
}

TEST(PointMapEdit, DecodingRefillsAnEmptyColourMapFromTheGradient) {
  Edit_Scene s;
  const uint32_t colors = s.draw()->get_HK_color_map()->count;
  ASSERT_GT(colors, 0u);
  ZQ_Ref<KOT_Encoding_Options> options((new KOT_Encoding_Options)->KOF_init());
  ZQ_Ref<ZQ_Root> copy(options->KOT_copy_object_document_owner(s.g.get(), nullptr, nullptr));
  auto *m = dynamic_cast<HK_Point_Map *>(copy.get());
  ASSERT_TRUE(m);
  EXPECT_TRUE(dynamic_cast<HK_Point_Map_Edit *>(m->edit_part));
  EXPECT_EQ(static_cast<HK_Point_Map_Draw *>(m->draw_part)->get_HK_color_map()->count, colors);
  EXPECT_EQ(static_cast<HK_Point_Map_Source *>(m->source_part)->get_HK_values()->length, 4096u);
}

// The colour panel's spectrum: a point map made by its creation tool (its
// colour map from the fill gradient) whose public object is a colour
// point map. Its behaviour fills the grid with the spectrum, one cell
// colour per cell, and the map paints every cell in its own colour.
TEST(PointMapEdit, AColourPointMapPaintsTheSpectrumInItsCells) {
  Edit_Scene s;
  s.source()->HK_set_frame({{0, 0}, {10, 10}});
  ZQ_Ref<ZQPUBLIC_ColorPointMap> control(
      static_cast<ZQPUBLIC_ColorPointMap *>((new ZQPUBLIC_ColorPointMap)->init_HK_with_master(s.g.get())));
  control->HK_ensure_event_qualifier();
  ASSERT_NE(dynamic_cast<HK_Color_Map_Behavior *>(control->get_HK_control_behavior()), nullptr);

  HK_Point_Map_Source *source = s.source();
  EXPECT_EQ(source->get_HK_map_x_length(), HK_COLOR_MAP_SIDE);
  EXPECT_EQ(source->get_HK_map_y_length(), HK_COLOR_MAP_SIDE);
  EXPECT_EQ(source->get_HK_map_x_minimum(), 0);
  EXPECT_EQ(source->get_HK_map_x_maximum(), 10);
  EXPECT_EQ(source->get_HK_map_y_maximum(), 10);
  EXPECT_EQ(source->get_HK_angles()->length, 0u);
  ASSERT_EQ(source->get_HK_values()->length, HK_COLOR_MAP_ENTRIES);
  ASSERT_EQ(source->get_HK_map_color_count(), HK_COLOR_MAP_ENTRIES);
  EXPECT_EQ(source->get_HK_cell_rectangles()->count, 4 * HK_COLOR_MAP_ENTRIES);
  EXPECT_EQ(source->get_HK_points_status(), 1u);

  // Cell (row, column) holds the spectrum's entry; painted in value order.
  const std::vector<KOT_Color_Record> painted = painted_cells(s.draw());
  ASSERT_EQ(painted.size(), size_t(HK_COLOR_MAP_ENTRIES));
  KOG_Hepta_Array *cells = s.draw()->get_HK_cell_colors();
  uint32_t differing = 0;
  for (uint32_t row = 0; row < HK_COLOR_MAP_SIDE; ++row)
    for (uint32_t column = 0; column < HK_COLOR_MAP_SIDE; ++column) {
      const uint32_t index = row * HK_COLOR_MAP_SIDE + column;
      const KOT_Color_Record entry = HK_color_map_entry(row, column);
      const KOG_Color_Record &kept = cells->elements[index];
      const KOT_Color_Record &drawn = painted[index];
      if (kept.c0 != entry.component_1 || kept.c1 != entry.component_2 || kept.c2 != entry.component_3 ||
          kept.c3 != 1.0 || drawn.component_1 != entry.component_1 || drawn.component_2 != entry.component_2 ||
          drawn.component_3 != entry.component_3)
        ++differing;
    }
  EXPECT_EQ(differing, 0u);
  // Not one colour over the whole map: the first row runs from white to black.
  EXPECT_EQ(painted.front().component_1, 1.0f);
  EXPECT_EQ(painted[HK_COLOR_MAP_SIDE - 1].component_1, 0.0f);
}

}  // namespace point_map_test
