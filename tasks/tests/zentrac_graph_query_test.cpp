// The chart tasks' graph query reaches the real program: the 2-D points
// graph controller builds its query from a data set and preferences, the
// query goes as a chart request to Zentrac (started on a free loopback
// port) with libcurl, and the PNG that comes back is the line chart of
// that data: within tolerance of the page-view library's line chart
// reference for the same data and title, within tolerance of the
// controller's own graph view drawn in this process from the same query,
// and unlike the chart of other data. The program runs with a home, data
// and config folder of the test's own and ends cleanly on an interrupt.
#include "foundation/collections/kof_string.h"
#include "foundation/tests/support/zq_test_support.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/core/dru_server_view_host.h"
#include "pageview/charts/quorvel_code_dictionary_parser.h"
#include "pageview/server/dru_page_view_server.h"
#include "pageview/tests/zentrac_test_support.h"
#include "platform/images/zqp_images.h"
#include "tasks/data/ex_dictionary_constructor.h"
#include "tasks/data/ex_graph_preferences.h"
#include "tasks/data/ex_points_data.h"
#include "tasks/data/ex_protocols.h"
#include "tasks/graphs/ex_graph_views.h"
#include "tasks/graphs/ex_point_graph_controllers.h"
#include "tasks/tests/ex_test_support.h"
#include "toolkit/documents/kot_user_facility.h"

#include <gtest/gtest.h>

#include <curl/curl.h>


#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace zentrac_graph_query_test {

std::string escaped(const std::string &text) {
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += char(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

// The controller's query for the points as the parameters of a chart
// request (version and maker are the direct form's own fields): the
// program's installed templates stand for the template keys, which name
// this library's folder.
std::string query_parameters(const char *points) {
  ZQ_Ref<Test_Graph_Task> task(new Test_Graph_Task);
  task->KOF_init();
  ZQ_Ref<EX_2D_Graph_Preferences> preferences((new EX_2D_Graph_Preferences)->KOF_init());
  preferences->setEX_chart_type(str("line"));
  preferences->setEX_main_title(str("Sales"));
  preferences->setEX_x_title(str(""));
  preferences->setEX_y_title(str(""));
  ZQ_Ref<EX_2D_Points_Data> data((new EX_2D_Points_Data)->KOF_init());
  data->EX_update_from_c_string_length(points, uint32_t(std::strlen(points)));
  task->data = data.get();
  task->preferences = preferences.get();
  ZQ_Ref<EX_2D_Points_Graph_View_Controller> graph((new EX_2D_Points_Graph_View_Controller)->KOF_init());
  graph->setEX_manager(task.get());
  ZQ_Ref<Test_Query_Recorder> query(static_cast<Test_Query_Recorder *>((new Test_Query_Recorder)->KOF_init()));
  graph->EX_update_constructor(query.get());
  task->data = nullptr;
  std::string parameters;
  for (const auto &[key, value] : query->entries) {
    if (key == "dru_version" || key == "image_maker" || key == "templates" || key == "primary_template_name" ||
        key == "color_table_template_name")
      continue;
    parameters += "&" + key + "=" + escaped(value);
  }
  return parameters;
}

// The same query built by the controller into a graph view of the asked
// size inside this process (the in-process chart parser shows it there),
// drawn as the page-view server draws its views: PNG bytes, or "" when
// nothing is shown.
std::string in_process_png(const char *points, double width, double height) {
  ZQ_Ref<Test_Graph_Task> task(new Test_Graph_Task);
  task->KOF_init();
  ZQ_Ref<EX_2D_Graph_Preferences> preferences((new EX_2D_Graph_Preferences)->KOF_init());
  preferences->setEX_chart_type(str("line"));
  preferences->setEX_main_title(str("Sales"));
  preferences->setEX_x_title(str(""));
  preferences->setEX_y_title(str(""));
  ZQ_Ref<EX_2D_Points_Data> data((new EX_2D_Points_Data)->KOF_init());
  data->EX_update_from_c_string_length(points, uint32_t(std::strlen(points)));
  task->data = data.get();
  task->preferences = preferences.get();
  // The program takes the size from the request's address; here it goes
  // with the query.
  struct Sized_Graph : EX_2D_Points_Graph_View_Controller {
    double width = 0, height = 0;
    void EX_append_graph_limits_to_constructor() override {
      EX_2D_Points_Graph_View_Controller::EX_append_graph_limits_to_constructor();
      EX_constructor->QC_append_key_double_value("image_width", width);
      EX_constructor->QC_append_key_double_value("image_height", height);
    }
  };
  auto *sized = new Sized_Graph;
  sized->width = width;
  sized->height = height;
  ZQ_Ref<EX_2D_Points_Graph_View_Controller> graph(sized->KOF_init());
  graph->setEX_manager(task.get());
  // The application's shared facility has its resources (fonts) ready, as
  // the program's server facility has.
  ZQ_Ref<KOT_User_Facility> facility((new KOT_Server_User_Facility)->KOT_init_with_kind(3));
  facility->KOT_prepare_resources_mode(facility->resource_kind, facility->resource_mode);
  graph->get_EX_dictionary_parser()->get_QC_view_host()->init_DRU_with_user_facility(facility.get());
  ZQ_Ref<EX_Graph_View> view((new EX_Graph_View)->KOI_init_with_frame({{0, 0}, {width, height}}));
  graph->EX_update_with_graph_view(view.get());
  // The request to the program names no templates: neither does this one.
  graph->setEX_template_did_change(0);
  graph->EX_update_graph();
  std::string png;
  ZQ_Ref<DRU_Image_Renderer> renderer(static_cast<DRU_Image_Renderer *>((new DRU_Image_Renderer)->KOF_init()));
  const uint8_t *bytes = nullptr;
  uint32_t length = 0;
  renderer->DRU_render_view_of_output_type_bytes_length(graph->get_EX_dictionary_parser()->get_QC_view_host(),
                                                        DRU_OUTPUT_PNG, &bytes, &length);
  if (bytes) png.assign(reinterpret_cast<const char *>(bytes), length);
  graph->EX_update_with_graph_view(nullptr);
  task->data = nullptr;
  return png;
}

size_t collect(char *data, size_t size, size_t count, void *target) {
  static_cast<std::string *>(target)->append(data, size * count);
  return size * count;
}

std::pair<long, std::string> fetch(const std::string &url) {
  std::pair<long, std::string> reply{0, ""};
  CURL *curl = curl_easy_init();
  if (!curl) return reply;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.second);
  if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.first);
  curl_easy_cleanup(curl);
  return reply;
}

// Pixels where either image is painted and a channel differs by more than
// 64; -1 when an image does not decode or the sizes differ.
long differing_pixels(const std::string &png, const std::string &reference_png) {
  ZQP_Bitmap got, reference;
  if (!ZQP_image_read(reinterpret_cast<const uint8_t *>(png.data()), png.size(), ZQP_IMAGE_PNG, &got) ||
      !ZQP_image_read(reinterpret_cast<const uint8_t *>(reference_png.data()), reference_png.size(), ZQP_IMAGE_PNG,
                      &reference) ||
      got.width != reference.width || got.height != reference.height || got.pixels.size() != reference.pixels.size())
    return -1;
  long bad = 0;
  for (size_t i = 0; i + 3 < got.pixels.size(); i += 4) {
    if (got.pixels[i + 3] <= 128 && reference.pixels[i + 3] <= 128) continue;
    for (int k = 0; k < 4; ++k)
      if (std::abs(int(got.pixels[i + k]) - int(reference.pixels[i + k])) > 64) {
        ++bad;
        break;
      }
  }
  return bad;
}

TEST(Zentrac_Graph_Query, ThePointsGraphQueryIsAnsweredAsTheLineChartOfItsData) {
  const std::string rising = query_parameters("0 1\n1 4\n2 9\n");
  const std::string falling = query_parameters("0 9\n1 4\n2 1\n");
  EXPECT_NE(rising.find("&data_1=0%201%201%204%202%209"), std::string::npos) << rising;
  EXPECT_NE(rising.find("&chart_type=line"), std::string::npos) << rising;

  ZQ_Temporary_Folder home{"zentrac_graph_query"};
  const std::filesystem::path data = std::filesystem::path(home.path()) / "data";
  const std::filesystem::path config = std::filesystem::path(home.path()) / "config";
  const uint16_t base_port = zentrac_free_base_port();
  ASSERT_NE(base_port, 0);
  const std::string log = home.file("out.txt");
  const pid_t pid = zentrac_start(home.path(), data, config, log, base_port);
  ASSERT_GE(pid, 0);
  const uint16_t port = zentrac_wait_serving(pid, log);
  const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/direct?1&d&chart&1&640,480";
  curl_global_init(CURL_GLOBAL_DEFAULT);
  const auto up = fetch(base + rising);
  const auto down = fetch(base + falling);
  curl_global_cleanup();
  const Zentrac_Stopped stopped = zentrac_stop(pid, log);
  EXPECT_TRUE(stopped.clean()) << stopped.output;

  ASSERT_EQ(up.first, 200);
  ASSERT_EQ(down.first, 200);
  ASSERT_GT(up.second.size(), 24u);
  EXPECT_EQ(up.second.substr(1, 3), "PNG");
  std::ifstream in(ZQ_LINE_CHART_REFERENCE, std::ios::binary);
  const std::string reference((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const long allowed = 640 * 480 / 500;
  const long same = differing_pixels(up.second, reference);
  ASSERT_GE(same, 0);
  EXPECT_LT(same, allowed);
  EXPECT_GT(differing_pixels(down.second, reference), allowed);
  printf("points graph query: %ld pixels differ from the line chart reference, other data %ld (fewer than %ld allowed)\n",
         same, differing_pixels(down.second, reference), allowed);

  // The program's reply is the graph view's own rendering of the query.
  const std::string shown = in_process_png("0 1\n1 4\n2 9\n", 640, 480);
  ASSERT_FALSE(shown.empty());
  const long same_as_shown = differing_pixels(up.second, shown);
  ASSERT_GE(same_as_shown, 0);
  EXPECT_LT(same_as_shown, allowed);
  EXPECT_GT(differing_pixels(down.second, shown), allowed);
  printf("points graph query: %ld pixels differ from the graph view's own rendering\n", same_as_shown);
}

}  // namespace zentrac_graph_query_test
