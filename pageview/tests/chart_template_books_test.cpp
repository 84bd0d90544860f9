// The chart makers' installed books, written by the library's own writer
// into a configuration folder: every line, area and scatter book of every
// graph type loads with its graph named "DRU_graph" and draws the request's
// series (from the book's prototype where it holds one; in the two-axis
// books the second axis's series through the second coordinate), the colour tables
// read back as the ten colours of the table, and the attributes
// definitions decode as the makers' records. In process, updates of one
// graph type keep the loaded book; another type loads its own. Shown at
// another size than the book's page, a book is laid out for that size.
#include "dru_test_support.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"

#include "engine/documents/hk_graphic_view_master.h"
#include "engine/graphs/hk_graph.h"
#include "engine/graphs/hk_multiple_coordinate_graph.h"
#include "engine/graphs/hk_single_coordinate_graph.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/hk_scatter.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/files/kof_file.h"
#include "foundation/tests/support/zq_test_support.h"
#include "pageview/charts/dru_chart_template_books.h"
#include "pageview/charts/dru_line_graph_maker.h"
#include "pageview/charts/dru_pie_chart_maker.h"
#include "pageview/core/dru_image_maker.h"
#include "pageview/core/dru_maker_attributes.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/core/dru_server_view_host.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace chart_template_books_test {

// The books a maker opens make the shared user facility; it goes with
// each test, so nothing it holds outlives the test.
struct Books_Shared_Facility {
  bool had = KOT_User_Facility::get_KOT_shared_user_facility() != nullptr;
  KOT_Font_Cover *cover = KOT_Font_Cover::get_KOT_default_cover();
  ~Books_Shared_Facility() {
    if (had) return;
    KOT_User_Facility *made = KOT_User_Facility::get_KOT_shared_user_facility();
    if (!made) return;
    KOT_User_Facility::KOT_shared_user_facility_of_class_kind(nullptr, KOT_FACILITY_FORGET_SHARED);
    KOT_Font_Cover::set_KOT_default_cover(cover);
    made->KOF_release();
  }
};

struct Books_Test : ::testing::Test {
  Books_Shared_Facility facility_scope;
  ZQ_Temporary_Folder configuration{"dru_chart_books"};
  std::string console;

  void SetUp() override {
    ZQ_Ref<KOF_String> folder(KOF_new_string(configuration.path() + "/" + DRU_TEMPLATES_SUBFOLDER));
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const uint8_t written = DRU_write_chart_template_books(folder.get());
    console = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(written) << console;
  }

  template <class M>
  ZQ_Ref<M> new_maker(DRU_Page_View_Request *request) {
    ZQ_Ref<M> maker(static_cast<M *>((new M)->init_DRU_with_request(request)));
    ZQ_Ref<KOF_String> folder(KOF_new_string(configuration.path()));
    maker->set_DRU_configuration_folder(folder.get());
    maker->set_DRU_image_width_height(640, 480);
    return maker;
  }
  // One request read and rendered; the console lines it printed.
  static std::string serve(DRU_Page_View_Request *request, DRU_Line_Graph_Maker *maker, const std::string &keys,
                           uint32_t subtype) {
    ZQ_Ref<KOF_Bytes> bytes(test_payload(keys));
    request->NEV_read_input(bytes.get());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    maker->set_DRU_chart_subtype(subtype);
    maker->DRU_read_request();
    maker->DRU_render();
    return ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  }
  static KOT_Rectangle coordinates_of(DRU_Image_Maker *maker) {
    KOT_View_Master *view = maker->get_DRU_view();
    KOT_Coordinate_Layer *coordinates = view ? view->get_KOT_coordinate_layer() : nullptr;
    return coordinates ? coordinates->get_KOT_view_rectangle() : KOT_Rectangle{};
  }
  static HK_Graphic_List *series_of(DRU_Line_Graph_Maker *maker) {
    auto *graph = dynamic_cast<HK_Graph *>(maker->get_DRU_graph());
    KOT_Graphic_Master *layer = graph ? graph->get_HK_data_foreground_layer() : nullptr;
    return layer ? HK_graphic_list_of(layer) : nullptr;
  }
  static HK_Graphic_Attributes *attributes(KOT_Graphic_Master *graphic) {
    auto *draw = graphic ? dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part) : nullptr;
    return draw ? draw->attributes : nullptr;
  }
};

TEST_F(Books_Test, EveryBookOfEveryGraphTypeLoadsItsGraphAndDrawsTheSeries) {
  for (uint32_t family = 0; family < 3; ++family) {
    for (uint32_t type = 0; type < DRU_LINE_TEMPLATE_COUNT; ++type) {
      ZQ_Ref<DRU_Page_View_Request> request((new DRU_Page_View_Request)->KOF_init());
      ZQ_Ref<DRU_Line_Graph_Maker> maker;
      if (family == 0) maker.reset(new_maker<DRU_Line_Graph_Variant_Maker>(request.get()).take());
      else if (family == 1) maker.reset(new_maker<DRU_Area_Graph_Maker>(request.get()).take());
      else maker.reset(new_maker<DRU_Scatter_Graph_Maker>(request.get()).take());
      const bool two_axis = type == DRU_TWO_AXIS_GRAPH_TYPE;
      // Positive data: the logarithmic axes take it in.
      const std::string keys = two_axis ? "y1_data_1=1%202%202%204%203%209&y2_data_1=1%2050%202%2010"
                                        : "data_1=1%201%202%204%203%209";
      const std::string lines = serve(request.get(), maker.get(), keys, two_axis ? 0 : type);
      const std::string name = maker->DRU_template_names()[type];
      SCOPED_TRACE(name);
      EXPECT_EQ(std::string(KOF_view(maker->get_DRU_template_name())), name);
      EXPECT_EQ(lines.find("does not exist"), std::string::npos) << lines;
      EXPECT_EQ(lines.find("DRU_graph not found."), std::string::npos) << lines;
      EXPECT_EQ(lines.find("cannot be read"), std::string::npos) << lines;
      if (two_axis)
        EXPECT_NE(dynamic_cast<HK_Multiple_Coordinate_Graph *>(maker->get_DRU_graph()), nullptr);
      else
        EXPECT_NE(dynamic_cast<HK_Single_Coordinate_Graph *>(maker->get_DRU_graph()), nullptr);
      // The prototype was taken out of the layer: the series are all it holds.
      HK_Graphic_List *list = series_of(maker.get());
      ASSERT_NE(list, nullptr);
      ASSERT_EQ(list->get_HK_graphic_count(), two_axis ? 2u : 1u);
      auto *series = static_cast<KOT_Graphic_Master *>(list->get_HK_graphic_array()->elements[0]);
      if (two_axis) {
        // The second-axis series (drawn first) maps through the second
        // coordinate, the first-axis one through the first.
        auto *y1 = static_cast<KOT_Graphic_Master *>(list->get_HK_graphic_array()->elements[1]);
        auto *y2_draw = dynamic_cast<HK_Graphic_Draw *>(series->draw_part);
        auto *y1_draw = dynamic_cast<HK_Graphic_Draw *>(y1->draw_part);
        ASSERT_TRUE(y1_draw && y2_draw);
        EXPECT_NE(y2_draw->coordinate_mapping, nullptr);
        EXPECT_NE(y2_draw->coordinate_mapping, y1_draw->coordinate_mapping);
      }
      auto *source = dynamic_cast<HK_Polygon_Source *>(series->source_part);
      ASSERT_NE(source, nullptr);
      EXPECT_EQ(source->get_HK_points()->count, two_axis ? 2u : 3u);
      HK_Graphic_Attributes *made = attributes(series);
      ASSERT_NE(made, nullptr);
      if (family == 0) {
        // The book's prototype (round joins and caps), stroked in the
        // table's first colour.
        EXPECT_EQ(made->line_join, 1u);
        EXPECT_EQ(made->line_cap, 1u);
        ASSERT_NE(made->stroke_color, nullptr);
        EXPECT_NEAR(made->stroke_color->get_KOT_red(), 248 / 255.0, 1e-3);
      } else if (family == 1) {
        EXPECT_EQ(made->stroke_mode, 0u);
        EXPECT_EQ(made->fill_mode, uint32_t(HK_FILL_WINDING));
      } else {
        EXPECT_NE(dynamic_cast<HK_Scatter_Draw *>(series->draw_part), nullptr);
      }
    }
  }
}

TEST_F(Books_Test, InProcessUpdatesOfOneGraphTypeLoadTheTemplateOnce) {
  ZQ_Ref<DRU_Page_View_Request> request((new DRU_Page_View_Request)->KOF_init());
  ZQ_Ref<DRU_Line_Graph_Variant_Maker> maker(new_maker<DRU_Line_Graph_Variant_Maker>(request.get()));
  // In process the request is never ended: only the series are dropped.
  serve(request.get(), maker.get(), "data_1=1%201%202%204", 0);
  maker->DRU_finish_render();
  ZQ_Root *view = maker->get_DRU_view();
  KOT_Graphic_Master *graph = maker->get_DRU_graph();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(graph, nullptr);
  const std::string second = serve(request.get(), maker.get(), "data_1=1%203%202%201%203%202", 0);
  maker->DRU_finish_render();
  EXPECT_EQ(maker->get_DRU_view(), view);
  EXPECT_EQ(maker->get_DRU_graph(), graph);
  HK_Graphic_List *list = series_of(maker.get());
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->get_HK_graphic_count(), 1u);
  auto *source = dynamic_cast<HK_Polygon_Source *>(
      static_cast<KOT_Graphic_Master *>(list->get_HK_graphic_array()->elements[0])->source_part);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->get_HK_points()->count, 3u);
  // Another graph type loads its own book.
  serve(request.get(), maker.get(), "data_1=1%201%202%204", 1);
  maker->DRU_finish_render();
  EXPECT_NE(maker->get_DRU_view(), view);
  EXPECT_EQ(std::string(KOF_view(maker->get_DRU_template_name())), "DRUT_Y_Log_Line_Graph");
  // Over a socket every request ends, and the next loads the book anew.
  maker->DRU_end_request();
  EXPECT_EQ(maker->get_DRU_view(), nullptr);
  EXPECT_EQ(maker->get_DRU_graph(), nullptr);
  const std::string anew = serve(request.get(), maker.get(), "data_1=1%201%202%204", 1);
  EXPECT_NE(maker->get_DRU_view(), nullptr);
  EXPECT_NE(dynamic_cast<HK_Single_Coordinate_Graph *>(maker->get_DRU_graph()), nullptr);
  EXPECT_EQ(anew.find("DRU_graph not found."), std::string::npos) << anew;
}

// Each colour table reads back as table 0 (the ten built-in colours) and
// table 1 (the alternate colours), the one the alternate formats ask for.
TEST_F(Books_Test, ColourTablesReadBackAsTheTenColours) {
  for (const char *table : DRU_COLOR_TABLE_BOOK_NAMES) {
    ZQ_Ref<DRU_Page_View_Request> request((new DRU_Page_View_Request)->KOF_init());
    ZQ_Ref<DRU_Line_Graph_Variant_Maker> maker(new_maker<DRU_Line_Graph_Variant_Maker>(request.get()));
    const std::string lines =
        serve(request.get(), maker.get(), std::string("color_table_template_name=") + table + "&data_1=0%201", 0);
    EXPECT_EQ(std::string(KOF_view(maker->get_DRU_current_color_table_name())), table);
    for (uint32_t index : {0u, 1u}) {
      SCOPED_TRACE(std::string(table) + ", table " + std::to_string(index));
      ::testing::internal::CaptureStdout();
      ::testing::internal::CaptureStderr();
      KOF_Object_Array *colors = maker->DRU_color_table_at(index);
      const std::string more = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
      EXPECT_EQ((lines + more).find("does not exist"), std::string::npos) << lines << more;
      ASSERT_NE(colors, nullptr);
      ASSERT_EQ(colors->length, DRU_BUILT_IN_COLOR_COUNT);
      for (uint32_t i = 0; i < DRU_BUILT_IN_COLOR_COUNT; ++i) {
        auto *color = static_cast<KOT_Color_Value *>(colors->elements[i]);
        const uint32_t packed = index == 0 ? DRU_BUILT_IN_COLORS[i] : DRU_alternate_color(i);
        EXPECT_EQ(std::lround(color->get_KOT_red() * 255), long(packed & 0xFF)) << i;
        EXPECT_EQ(std::lround(color->get_KOT_green() * 255), long((packed >> 8) & 0xFF)) << i;
        EXPECT_EQ(std::lround(color->get_KOT_blue() * 255), long((packed >> 16) & 0xFF)) << i;
        EXPECT_EQ(std::lround(color->get_KOT_alpha() * 255), long(packed >> 24)) << i;
      }
    }
  }
}

TEST_F(Books_Test, AttributesDefinitionsDecodeAsTheMakersRecords) {
  for (const char *name : DRU_ATTRIBUTES_FILE_NAMES) {
    SCOPED_TRACE(name);
    const std::filesystem::path file = std::filesystem::path(configuration.path()) / DRU_TEMPLATES_SUBFOLDER /
                                       (std::string(name) + "." + DRU_ATTRIBUTES_EXTENSION);
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    ZQ_Ref<KOF_File> source((new KOF_File)->KOF_init());
    source->KOF_set_path_text(file.string().c_str());
    ZQ_Ref<KOT_Dictionary_Coder> coder((new KOT_Text_Dictionary_Coder)
                                           ->KOT_init_with_level_document_owner_options(
                                               0, nullptr, nullptr, KOT_encoding_options_record_for(KOT_ENCODING_TEXT)));
    ZQ_Ref<ZQ_Root> read(coder->KOT_decode_root_object_from_file(nullptr, source.get()));
    auto *record = dynamic_cast<DRU_Maker_Attributes *>(read.get());
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->get_DRU_color_table_is_circular());
  }
}

// A book is laid out for the asked size when the server's host shows it:
// the graph keeps the book's margins (60 left, 50 bottom, 30 right and
// top) at every size, the pie's title stays at the top across the page,
// and the view's rectangle is the asked one.
TEST_F(Books_Test, ShownAtAnotherSizeABookIsLaidOutForIt) {
  ZQ_Ref<DRU_Server_View_Host> host((new DRU_Server_View_Host)->KOF_init());
  struct Case {
    float width, height;
  } cases[] = {{400, 300}, {800, 600}, {360, 520}, {640, 480}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(int(c.width)) + "x" + std::to_string(int(c.height)));
    ZQ_Ref<DRU_Page_View_Request> request((new DRU_Page_View_Request)->KOF_init());
    request->set_DRU_view_host(host.get());
    ZQ_Ref<DRU_Line_Graph_Variant_Maker> line(new_maker<DRU_Line_Graph_Variant_Maker>(request.get()));
    line->set_DRU_image_width_height(c.width, c.height);
    const std::string lines = serve(request.get(), line.get(), "title=Sales&data_1=1%201%202%204", 0);
    ASSERT_NE(line->get_DRU_graph(), nullptr) << lines;
    EXPECT_EQ(host->get_DRU_shown_view(), line->get_DRU_view());
    KOT_Coordinate_Layer *coordinates = line->get_DRU_view()->get_KOT_coordinate_layer();
    ASSERT_NE(coordinates, nullptr);
    EXPECT_EQ(coordinates->get_KOT_view_rectangle().maximum.x, c.width);
    EXPECT_EQ(coordinates->get_KOT_view_rectangle().maximum.y, c.height);
    const KOT_Rectangle graph = line->get_DRU_graph()->bounds_part->bounds.reference;
    EXPECT_DOUBLE_EQ(graph.minimum.x, 60);
    EXPECT_DOUBLE_EQ(graph.minimum.y, 50);
    EXPECT_DOUBLE_EQ(graph.maximum.x, c.width - 30);
    EXPECT_DOUBLE_EQ(graph.maximum.y, c.height - 30);
    line->DRU_end_request();

    ZQ_Ref<DRU_Pie_Chart_Image_Maker> pie(new_maker<DRU_Pie_Chart_Image_Maker>(request.get()));
    pie->set_DRU_image_width_height(c.width, c.height);
    ZQ_Ref<KOF_Bytes> bytes(test_payload("title=Shares&data_values=3%205%202%207"));
    request->NEV_read_input(bytes.get());
    ::testing::internal::CaptureStdout();
    pie->DRU_read_request();
    pie->DRU_render();
    const std::string pie_lines = ::testing::internal::GetCapturedStdout();
    KOT_Graphic_Master *title = pie->get_DRU_main_title_label();
    ASSERT_NE(title, nullptr) << pie_lines;
    const KOT_Rectangle label = title->bounds_part->bounds.reference;
    EXPECT_DOUBLE_EQ(label.minimum.x, 60);
    EXPECT_DOUBLE_EQ(label.maximum.x, c.width - 30);
    EXPECT_DOUBLE_EQ(label.maximum.y, c.height - 8);
    EXPECT_DOUBLE_EQ(label.minimum.y, c.height - 28);
    // The pie fills the view less the insets measured at load.
    const KOT_Rectangle frame = pie->DRU_pie_frame_in(coordinates_of(pie.get()));
    EXPECT_DOUBLE_EQ(frame.maximum.x, c.width - 30);
    EXPECT_DOUBLE_EQ(frame.maximum.y, c.height - 30);
    pie->DRU_end_request();
    EXPECT_EQ(host->get_DRU_shown_view(), nullptr);
  }
}

}  // namespace chart_template_books_test
