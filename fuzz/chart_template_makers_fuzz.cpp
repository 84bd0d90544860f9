// Fuzzes the bar, column, pie, point map, date graph and stock chart makers
// on arbitrary request text over their installed template books (written
// once by the library's own writer into a temporary configuration folder):
// the first byte picks the maker, the second its chart subtype and format
// type, and whether the request ends (as over a socket) or the maker keeps
// its book for the next input (as in process); the rest is the request's
// keys (values, labels, colours, grid, clip, period and stock keys). The
// stock chart's days stay within its bound, the point map's grid within
// its values, and every graphic left in the graph holds points that fit
// their storage.
#include "arrays/families/kog_point_array.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/graphs/hk_graph.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_point_map.h"
#include "engine/kinds/hk_polygon.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "pageview/charts/dru_bar_chart_maker.h"
#include "pageview/charts/dru_chart_template_books.h"
#include "pageview/charts/dru_date_graph_maker.h"
#include "pageview/charts/dru_pie_chart_maker.h"
#include "pageview/charts/dru_point_map_maker.h"
#include "pageview/charts/dru_stock_chart_maker.h"
#include "pageview/core/dru_image_maker.h"
#include "pageview/core/dru_page_view_request.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string chart_fuzz_configuration;

void chart_fuzz_remove_configuration() {
  std::error_code error;
  if (!chart_fuzz_configuration.empty()) std::filesystem::remove_all(chart_fuzz_configuration, error);
}

const std::string &chart_fuzz_folder() {
  if (chart_fuzz_configuration.empty()) {
    char pattern[] = "/tmp/dru_chart_makers_fuzz_XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    chart_fuzz_configuration = pattern;
    std::atexit(chart_fuzz_remove_configuration);
    ZQ_Ref<KOF_String> templates(KOF_new_string(chart_fuzz_configuration + "/" + DRU_TEMPLATES_SUBFOLDER));
    if (!DRU_write_chart_template_books(templates.get())) std::abort();
  }
  return chart_fuzz_configuration;
}

template <class M>
DRU_Data_Graph_Image_Maker *chart_fuzz_maker(DRU_Page_View_Request *request) {
  DRU_Data_Graph_Image_Maker *maker = (new M)->init_DRU_with_request(request);
  ZQ_Ref<KOF_String> folder(KOF_new_string(chart_fuzz_folder()));
  maker->set_DRU_configuration_folder(folder.get());
  maker->set_DRU_image_width_height(200, 150);
  return maker;
}

// The stock chart's bound is kept small so that long ranges stay quick.
constexpr uint32_t chart_fuzz_stock_days = 400;

void chart_fuzz_check_points(KOT_Graphic_Master *layer) {
  HK_Graphic_List *list = layer ? HK_graphic_list_of(layer) : nullptr;
  for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i) {
    auto *graphic = static_cast<KOT_Graphic_Master *>(list->get_HK_graphic_array()->elements[i]);
    auto *source = graphic ? dynamic_cast<HK_Polygon_Source *>(graphic->source_part) : nullptr;
    KOG_Point_Array *points = source ? source->get_HK_points() : nullptr;
    if (points && points->count > points->get_KOF_capacity()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2 || size > (1u << 16)) return 0;
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  static DRU_Page_View_Request *request = (new DRU_Page_View_Request)->KOF_init();
  static DRU_Data_Graph_Image_Maker *makers[6] = {
      chart_fuzz_maker<DRU_Bar_Chart_Maker>(request),        chart_fuzz_maker<DRU_Column_Chart_Maker>(request),
      chart_fuzz_maker<DRU_Pie_Chart_Image_Maker>(request),  chart_fuzz_maker<DRU_Point_Map_Chart_Maker>(request),
      chart_fuzz_maker<DRU_Date_Graph_Image_Maker>(request), chart_fuzz_maker<DRU_Stock_Chart_Image_Maker>(request)};
  static const bool bounded = [] {
    static_cast<DRU_Stock_Chart_Image_Maker *>(makers[5])->set_DRU_maximum_days(chart_fuzz_stock_days);
    return true;
  }();
  (void)bounded;
  DRU_Data_Graph_Image_Maker *maker = makers[data[0] % 6];
  const uint8_t types = data[1];
  std::string payload(128, '\0');
  payload[0] = '1';
  payload[1] = '1';
  payload[2] = 2;
  payload.append(reinterpret_cast<const char *>(data + 2), size - 2);
  ZQ_Ref<KOF_Bytes> bytes((new KOF_Bytes)->KOF_bytes_init_with_elements_count(
      reinterpret_cast<const uint8_t *>(payload.data()), uint32_t(payload.size())));
  request->NEV_read_input(bytes.get());
  maker->set_DRU_chart_subtype(types & 7);
  maker->set_DRU_chart_format_type((types >> 3) & 7);
  maker->DRU_read_request();
  if (auto *stock = dynamic_cast<DRU_Stock_Chart_Image_Maker *>(maker))
    if (stock->get_DRU_close_points()->count > chart_fuzz_stock_days) std::abort();
  maker->DRU_render();
  if (auto *map = dynamic_cast<DRU_Point_Map_Chart_Maker *>(maker)) {
    KOT_Graphic_Master *shown = map->get_DRU_point_map();
    auto *source = shown ? dynamic_cast<HK_Point_Map_Source *>(shown->source_part) : nullptr;
    const uint64_t cells = source ? uint64_t(source->get_HK_map_x_length()) * source->get_HK_map_y_length() : 0;
    if (cells > DRU_POINT_MAP_FREE_CELLS && cells > map->get_DRU_z_values()->length) std::abort();
  }
  auto *graph = dynamic_cast<HK_Graph *>(maker->get_DRU_graph());
  chart_fuzz_check_points(graph ? graph->get_HK_data_foreground_layer() : nullptr);
  maker->DRU_finish_render();
  if (types & 0x80) maker->DRU_end_request();
  return 0;
}
