// Fuzzes the line, area and scatter makers on arbitrary request text over
// their installed template books (written once by the library's own writer
// into a temporary configuration folder): the first byte picks the maker,
// the graph type and whether the request ends (as over a socket) or the
// maker keeps its book for the next input (as in process); the rest is the
// request's keys. Every series graphic the maker leaves must hold points
// that fit their storage.
#include "arrays/families/kog_point_array.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/graphs/hk_graph.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_polygon.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "pageview/charts/dru_chart_template_books.h"
#include "pageview/charts/dru_line_graph_maker.h"
#include "pageview/core/dru_image_maker.h"
#include "pageview/core/dru_page_view_request.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string fuzz_configuration;

void remove_configuration() {
  std::error_code error;
  if (!fuzz_configuration.empty()) std::filesystem::remove_all(fuzz_configuration, error);
}

const std::string &configuration_folder() {
  if (fuzz_configuration.empty()) {
    char pattern[] = "/tmp/dru_line_fuzz_XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    fuzz_configuration = pattern;
    std::atexit(remove_configuration);
    ZQ_Ref<KOF_String> templates(KOF_new_string(fuzz_configuration + "/" + DRU_TEMPLATES_SUBFOLDER));
    if (!DRU_write_chart_template_books(templates.get())) std::abort();
  }
  return fuzz_configuration;
}

template <class M>
DRU_Line_Graph_Maker *new_maker(DRU_Page_View_Request *request) {
  DRU_Line_Graph_Maker *maker = (new M)->init_DRU_with_request(request);
  ZQ_Ref<KOF_String> folder(KOF_new_string(configuration_folder()));
  maker->set_DRU_configuration_folder(folder.get());
  maker->set_DRU_image_width_height(320, 240);
  return maker;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > (1u << 18)) return 0;
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  static DRU_Page_View_Request *request = (new DRU_Page_View_Request)->KOF_init();
  static DRU_Line_Graph_Maker *makers[3] = {new_maker<DRU_Line_Graph_Variant_Maker>(request),
                                            new_maker<DRU_Area_Graph_Maker>(request),
                                            new_maker<DRU_Scatter_Graph_Maker>(request)};
  const uint8_t mode = data[0];
  DRU_Line_Graph_Maker *maker = makers[(mode & 3) % 3];
  std::string payload(128, '\0');
  payload[0] = '1';
  payload[1] = '1';
  payload[2] = 2;
  payload.append(reinterpret_cast<const char *>(data + 1), size - 1);
  ZQ_Ref<KOF_Bytes> bytes((new KOF_Bytes)->KOF_bytes_init_with_elements_count(
      reinterpret_cast<const uint8_t *>(payload.data()), uint32_t(payload.size())));
  request->NEV_read_input(bytes.get());
  maker->set_DRU_chart_subtype((mode >> 2) & 15);
  maker->DRU_read_request();
  maker->DRU_render();
  auto *graph = dynamic_cast<HK_Graph *>(maker->get_DRU_graph());
  KOT_Graphic_Master *layer = graph ? graph->get_HK_data_foreground_layer() : nullptr;
  HK_Graphic_List *list = layer ? HK_graphic_list_of(layer) : nullptr;
  for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i) {
    auto *graphic = static_cast<KOT_Graphic_Master *>(list->get_HK_graphic_array()->elements[i]);
    auto *source = graphic ? dynamic_cast<HK_Polygon_Source *>(graphic->source_part) : nullptr;
    KOG_Point_Array *points = source ? source->get_HK_points() : nullptr;
    if (points && points->count > points->get_KOF_capacity()) std::abort();
  }
  maker->DRU_finish_render();
  if (mode & 0x80) maker->DRU_end_request();
  return 0;
}
