// The real program draws the template makers' charts: Zentrac started on a
// free loopback port in a run root of the test's own; libcurl asks the
// direct endpoint for a date graph shaded by working hours, a stock chart
// layout, a point map chart, a pie ("t_pie"), a bar chart (chart type 3)
// and the positional "line", "bar" and "pie" graphs, two calendars, a
// perspective scatter (chart type 9) and the server statistics, and reads
// PNG images of the asked sizes.
// Those with a reference image match it within a small per-pixel
// tolerance. The template charts asked at other sizes than their books'
// page keep everything inside the image and still fill it.
#include "foundation/tests/support/zq_test_support.h"
#include "platform/images/zqp_images.h"
#include "platform/svg/zqp_svg.h"
#include "zentrac_chart_fetch.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace zentrac_chart_makers_test {

// A week of readings every three hours from 4 March 2024 (seconds since 1970).
std::string makers_date_series() {
  const long first = 1709510400;
  std::string text;
  for (int hour = 0; hour <= 7 * 24; hour += 3) {
    char pair[64];
    std::snprintf(pair, sizeof pair, "%s%ld%%20%.3f", hour ? "%20" : "", first + hour * 3600L,
                  10 + 5 * std::sin(hour / 24.0 * 2 * M_PI));
    text += pair;
  }
  return text;
}

// A 10 by 10 field of cos·cos values.
std::string makers_map_values() {
  std::string text;
  for (int row = 0; row < 10; ++row)
    for (int column = 0; column < 10; ++column) {
      char value[32];
      std::snprintf(value, sizeof value, "%s%.3f", row || column ? "%20" : "",
                    std::cos(column * 0.3) * std::cos(row * 0.3));
      text += value;
    }
  return text;
}

// Points of a helix, x y z triples.
std::string makers_helix_points() {
  std::string text;
  for (int i = 0; i < 40; ++i) {
    char triple[96];
    std::snprintf(triple, sizeof triple, "%s%.3f%%20%.3f%%20%.3f", i ? "%20" : "", 5 + 4 * std::cos(i * 0.4),
                  5 + 4 * std::sin(i * 0.4), i * 0.25);
    text += triple;
  }
  return text;
}

// Where a chart's painted pixels lie in its image: the box of the pixels
// that are neither clear nor near white, and how many of them lie within
// `edge` pixels of the image's sides (-1 when the image does not decode).
struct Makers_Painted {
  long near_sides = -1;
  uint32_t left = 0, right = 0, top = 0, bottom = 0;
};

Makers_Painted makers_painted_box(const std::string &png, uint32_t edge) {
  Makers_Painted out;
  ZQP_Bitmap image;
  if (!ZQP_image_read(reinterpret_cast<const uint8_t *>(png.data()), png.size(), ZQP_IMAGE_PNG, &image) ||
      !image.width || !image.height)
    return out;
  out.near_sides = 0;
  out.left = image.width;
  out.top = image.height;
  for (uint32_t y = 0; y < image.height; ++y)
    for (uint32_t x = 0; x < image.width; ++x) {
      const uint8_t *pixel = &image.pixels[size_t(y) * image.bytes_per_row() + size_t(x) * 4];
      if (pixel[3] <= 128 || (pixel[0] >= 235 && pixel[1] >= 235 && pixel[2] >= 235)) continue;
      out.left = std::min(out.left, x);
      out.right = std::max(out.right, x);
      out.top = std::min(out.top, y);
      out.bottom = std::max(out.bottom, y);
      if (x < edge || y < edge || x + edge >= image.width || y + edge >= image.height) ++out.near_sides;
    }
  return out;
}

struct Makers_Case {
  const char *name;
  std::string query;
  uint32_t width, height;
  const char *reference;  // nil: no reference image
};

TEST(Zentrac_Chart_Makers, TemplateMakersAnswerPngImages) {
  ZQ_Temporary_Folder run_root{"zentrac_makers_run"};
  const std::string log = run_root.path() + "/out.txt";
  pid_t pid = -1;
  uint16_t port = 0;
  ASSERT_TRUE(zentrac_chart_fetch::start_serving(run_root.path(), log, &pid, &port));
  const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/direct?1&d&";
  const Makers_Case cases[] = {
      {"date graph", "t_date&1&640,480&title=Temperature&data_1=" + makers_date_series(), 640, 480,
       "date_graph_reference.png"},
      {"stock chart",
       "stock_chart&1&640,480&ticker_symbol=QRV&start_year=2001&start_month=3&start_day_of_month=1&end_year=2001"
       "&end_month=4&end_day_of_month=15",
       640, 480, "stock_chart_reference.png"},
      {"point map", "chart&1&640,480&chart_type=7&title=Field&data_values=" + makers_map_values(), 640, 480,
       "point_map_chart_reference.png"},
      {"pie", "t_pie&1&400,300&title=Shares&data_values=3%205%202%207", 400, 300, "pie_chart_400x300_reference.png"},
      {"pie at the template's size", "t_pie&1&640,480&title=Shares&data_values=3%205%202%207", 640, 480,
       "pie_chart_reference.png"},
      {"bar", "chart&1&640,480&chart_type=3&title=Sales&data_values=4%202%207%205", 640, 480,
       "bar_chart_reference.png"},
      {"simple line", "line&1&640,480&Sales&Month&Units&1,2,3,4&4,6,5,8", 640, 480, "simple_line_reference.png"},
      {"calendar", "calendar&1&792,612&start_year=2025&start_month=3&selected_days_of_month=3,10,17", 792, 612,
       "calendar_reference.png"},
      {"small calendar", "calendar&1&200,200&start_year=2002&start_month=1", 140, 150, "small_calendar_reference.png"},
      {"simple bar", "bar&1&640,480&Sales&Region&Units&3,5,2", 640, 480, "simple_bar_reference.png"},
      {"simple pie", "pie&1&400,300&1,2,3", 400, 300, "simple_pie_reference.png"},
      {"perspective scatter",
       "chart&1&640,480&chart_type=9&title=Helix&observer_angles=0.5%201.2%200&data_values=" + makers_helix_points(),
       640, 480, "depth_scatter_reference.png"},
      // The statistics graph shows the machine's live load against the
      // clock: no reference image can hold it.
      {"statistics", "statistics&1&640,480", 640, 480, nullptr},
  };
  zentrac_chart_fetch::Reply replies[std::size(cases)];
  for (size_t i = 0; i < std::size(cases); ++i) replies[i] = zentrac_chart_fetch::fetch(base + cases[i].query, 30);
  // Each template chart at sizes other than its book's page: laid out
  // again for the asked size, so no more of it reaches the image's sides
  // than at the book's own size (where only the date axes' slanted labels
  // touch the bottom row), and the chart still spans the image (a chart
  // kept at the book's layout is cut off in a smaller image and leaves a
  // band empty in a larger one).
  struct Sized_Case {
    const char *name;
    std::string query;  // without the size
    bool is_pie;        // round: as wide as the smaller side of its frame
  };
  const Sized_Case sized_charts[] = {
      {"pie", "t_pie&1&SIZE&title=Shares&data_values=3%205%202%207", true},
      {"bar", "chart&1&SIZE&chart_type=3&title=Sales&data_values=4%202%207%205", false},
      {"column", "chart&1&SIZE&chart_type=4&title=Sales&data_values=4%202%207%205", false},
      {"date graph", "t_date&1&SIZE&title=Temperature&data_1=" + makers_date_series(), false},
      {"point map", "chart&1&SIZE&chart_type=7&title=Field&data_values=" + makers_map_values(), false},
      {"stock chart",
       "stock_chart&1&SIZE&ticker_symbol=QRV&start_year=2001&start_month=3&start_day_of_month=1&end_year=2001"
       "&end_month=4&end_day_of_month=15",
       false},
  };
  const uint32_t sizes[][2] = {{640, 480}, {400, 300}, {800, 600}, {360, 520}};  // the book's first
  std::vector<zentrac_chart_fetch::Reply> sized_replies;
  for (const Sized_Case &c : sized_charts)
    for (const auto &size : sizes) {
      std::string query = c.query;
      query.replace(query.find("SIZE"), 4, std::to_string(size[0]) + "," + std::to_string(size[1]));
      sized_replies.push_back(zentrac_chart_fetch::fetch(base + query, 30));
    }
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The launch started the statistics recording without a report.
  std::ifstream log_in(log);
  const std::string launch((std::istreambuf_iterator<char>(log_in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(launch.find("Need to overload selector: DRU_start_processor_statistics"), std::string::npos) << launch;
  EXPECT_EQ(launch.find("DRU_Statistics_Image_Maker"), std::string::npos) << launch;

  const char *write_to = std::getenv("ZQ_CHART_MAKERS_WRITE_REFERENCES");
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Makers_Case &c = cases[i];
    const zentrac_chart_fetch::Reply &reply = replies[i];
    SCOPED_TRACE(c.name);
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.content_type, "image/png");
    ASSERT_GT(reply.body.size(), 24u);
    EXPECT_EQ(reply.body.substr(1, 3), "PNG");
    EXPECT_EQ(zentrac_chart_fetch::big_endian(reply.body, 16), c.width);
    EXPECT_EQ(zentrac_chart_fetch::big_endian(reply.body, 20), c.height);
    if (!c.reference) continue;
    const std::string path = std::string(ZQ_CHART_MAKERS_REFERENCES) + "/" + c.reference;
    if (write_to && *write_to) {
      std::ofstream(path, std::ios::binary) << reply.body;
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string reference((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const long allowed = long(c.width) * c.height / 500;
    const long differ = zentrac_chart_fetch::differing_pixels(reply.body, reference);
    ASSERT_GE(differ, 0);
    EXPECT_LT(differ, allowed);
    printf("%s: %ld pixels differ from the reference (fewer than %ld allowed)\n", c.name, differ, allowed);
  }
  // The statistics graph is drawn: its frame, axes and curves leave many
  // pixels that are not white.
  {
    const zentrac_chart_fetch::Reply &statistics = replies[std::size(cases) - 1];
    ZQP_Bitmap image;
    ASSERT_TRUE(ZQP_image_read(reinterpret_cast<const uint8_t *>(statistics.body.data()), statistics.body.size(),
                               ZQP_IMAGE_PNG, &image));
    long drawn = 0;
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4)
      if (image.pixels[i + 3] > 128 && (image.pixels[i] < 200 || image.pixels[i + 1] < 200 || image.pixels[i + 2] < 200))
        ++drawn;
    EXPECT_GT(drawn, 640 * 480 / 100);
  }
  size_t at = 0;
  for (const Sized_Case &c : sized_charts) {
    long at_book_size = 0;
    for (const auto &size : sizes) {
      const zentrac_chart_fetch::Reply &reply = sized_replies[at++];
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size[0]) + "x" + std::to_string(size[1]));
      ASSERT_EQ(reply.status, 200);
      ASSERT_GT(reply.body.size(), 24u);
      EXPECT_EQ(zentrac_chart_fetch::big_endian(reply.body, 16), size[0]);
      EXPECT_EQ(zentrac_chart_fetch::big_endian(reply.body, 20), size[1]);
      const Makers_Painted painted = makers_painted_box(reply.body, 1);
      ASSERT_GE(painted.near_sides, 0);
      if (&size == &sizes[0]) at_book_size = painted.near_sides;
      EXPECT_LE(painted.near_sides, at_book_size);
      // Image rows run from the top; the title stands near it.
      EXPECT_LT(painted.top, size[1] * 15 / 100);
      if (c.is_pie) {
        // The pie's frame is the page less 60 left, 30 right, 50 below and
        // 30 above: the pie is as wide as the frame's smaller side.
        const uint32_t across = std::min(size[0] - 90, size[1] - 80);
        EXPECT_GE(painted.right - painted.left, across * 95 / 100);
        EXPECT_GE(painted.bottom - painted.top, across * 95 / 100);
        EXPECT_LE(painted.right, size[0] - 30);
      } else {
        EXPECT_GT(painted.bottom, size[1] * 80 / 100);
        EXPECT_LT(painted.left, size[0] * 15 / 100);
        EXPECT_GT(painted.right, size[0] * 85 / 100);
      }
    }
  }
  // Another chart than the reference's is well beyond the tolerance.
  std::ifstream in(std::string(ZQ_CHART_MAKERS_REFERENCES) + "/date_graph_reference.png", std::ios::binary);
  const std::string date_reference((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!write_to || !*write_to) {
    EXPECT_GT(zentrac_chart_fetch::differing_pixels(replies[1].body, date_reference), 640 * 480 / 500);
  }
}

// Every chart type in every colour-table format finds the colour tables it
// asks for (the numbered ones of the alternate formats among them), and so
// do the positional makers, which ask for none by name: no request reports
// a missing table. A table name that is not installed is
// reported with the whole path that was looked for.
TEST(Zentrac_Chart_Makers, EveryChartFormatFindsItsColourTables) {
  ZQ_Temporary_Folder run_root{"zentrac_tables_run"};
  const std::string log = run_root.path() + "/out.txt";
  pid_t pid = -1;
  uint16_t port = 0;
  ASSERT_TRUE(zentrac_chart_fetch::start_serving(run_root.path(), log, &pid, &port));
  const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/direct?1&d&chart&1&200,150";
  struct Asked {
    uint32_t type, format;
    long status;
  };
  std::vector<Asked> asked;
  for (uint32_t type = 1; type < 12; ++type)
    for (uint32_t format = 0; format <= 10; ++format) {
      const std::string query = base + "&chart_type=" + std::to_string(type) +
                                "&chart_format_type=" + std::to_string(format) + "&data_values=3%205%202%207";
      asked.push_back({type, format, zentrac_chart_fetch::fetch(query, 30).status});
    }
  // The positional makers read no template keys: they take the default
  // table and report no missing one either.
  const std::string positional = "http://127.0.0.1:" + std::to_string(port) + "/direct?1&d&";
  const char *const positional_queries[] = {
      "line&1&200,150&Sales&Month&Units&1,2,3,4&4,6,5,8", "area&1&200,150&T&X&Y&1,2,3&3,4,2",
      "bar&1&200,150&Sales&Region&Units&3,5,2",          "column&1&200,150&T&X&Y&1,2,3,4",
      "pie&1&200,150&1,2,3",
  };
  std::vector<std::pair<std::string, long>> positional_asked;
  for (int round = 0; round < 2; ++round)
    for (const char *query : positional_queries)
      positional_asked.emplace_back(query, zentrac_chart_fetch::fetch(positional + query, 30).status);
  // Only the missing table is reported from here on.
  std::ifstream before_in(log);
  const std::string before((std::istreambuf_iterator<char>(before_in)), std::istreambuf_iterator<char>());
  const zentrac_chart_fetch::Reply missing = zentrac_chart_fetch::fetch(
      base + "&chart_type=1&color_table_template_name=no_such_table&data_values=3%205%202%207", 30);
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream log_in(log);
  const std::string output((std::istreambuf_iterator<char>(log_in)), std::istreambuf_iterator<char>());

  for (const Asked &a : asked) EXPECT_EQ(a.status, 200) << "chart type " << a.type << ", format " << a.format;
  for (const auto &[query, code] : positional_asked) EXPECT_EQ(code, 200) << query;
  EXPECT_EQ(before.find("does not exist!"), std::string::npos) << before;
  EXPECT_EQ(before.find("Color table template at path"), std::string::npos) << before;
  EXPECT_EQ(missing.status, 200);
  const std::string said = output.substr(before.size());
  const std::string prefix = "Color table template at path: ";
  const size_t at = said.find(prefix);
  ASSERT_NE(at, std::string::npos) << said;
  const std::string path = said.substr(at + prefix.size(), said.find(" does not exist!", at) - at - prefix.size());
  EXPECT_EQ(path.rfind('/', 0), 0u) << path;
  const std::string leaf = "/no_such_table.zqibook";
  ASSERT_GT(path.size(), leaf.size()) << path;
  EXPECT_EQ(path.substr(path.size() - leaf.size()), leaf) << path;
}

}  // namespace zentrac_chart_makers_test

namespace zentrac_chart_makers_test {

// Where the dark (text and axis) pixels of a band of rows lie: their count
// and the width they span.
struct Makers_Dark_Band {
  long count = 0;
  uint32_t left = ~0u, right = 0;
};

Makers_Dark_Band makers_dark_band(const std::string &png, uint32_t first_row, uint32_t rows) {
  Makers_Dark_Band out;
  ZQP_Bitmap image;
  if (!ZQP_image_read(reinterpret_cast<const uint8_t *>(png.data()), png.size(), ZQP_IMAGE_PNG, &image)) return out;
  for (uint32_t y = first_row; y < first_row + rows && y < image.height; ++y)
    for (uint32_t x = 0; x < image.width; ++x) {
      const uint8_t *pixel = &image.pixels[size_t(y) * image.bytes_per_row() + size_t(x) * 4];
      if (pixel[3] <= 128 || pixel[0] > 90 || pixel[1] > 90 || pixel[2] > 90) continue;
      ++out.count;
      out.left = std::min(out.left, x);
      out.right = std::max(out.right, x);
    }
  return out;
}

}  // namespace zentrac_chart_makers_test

// The polar and radius-log line charts, wide and tall: the whole circle,
// its angle labels and the title lie inside the image (no painted pixel
// within a few pixels of its sides), the circle spans most of the image's
// shorter side, and the topmost painted rows are the title's (a wide run
// of text, not one angle label).
TEST(Zentrac_Chart_Makers, PolarChartsFitTheImageWithTheirTitle) {
  using namespace zentrac_chart_makers_test;
  ZQ_Temporary_Folder run_root{"zentrac_polar_run"};
  const std::string log = run_root.path() + "/out.txt";
  pid_t pid = -1;
  uint16_t port = 0;
  ASSERT_TRUE(zentrac_chart_fetch::start_serving(run_root.path(), log, &pid, &port));
  const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/direct?1&d&chart&1&";
  const std::string data =
      "&title=Polar%20Chart%20Title&data_1=0%201%2045%202%2090%203%20135%202.5%20180%201%20225%202%20270%203%20315%202";
  struct Case {
    const char *subtype;
    uint32_t width, height;
  } cases[] = {{"polar", 640, 480}, {"polar", 480, 640}, {"r-log", 640, 480}, {"r-log", 480, 640}};
  std::vector<zentrac_chart_fetch::Reply> replies;
  for (const Case &c : cases)
    replies.push_back(zentrac_chart_fetch::fetch(base + std::to_string(c.width) + "," + std::to_string(c.height) +
                                                     "&chart_type=line&chart_subtype=" + c.subtype + data,
                                                 30));
  zentrac_chart_fetch::stop_program(pid);
  const char *keep = std::getenv("ZQ_POLAR_CHARTS_FOLDER");  // where to leave the pictures to look at
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case &c = cases[i];
    const zentrac_chart_fetch::Reply &reply = replies[i];
    SCOPED_TRACE(std::string(c.subtype) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
    ASSERT_EQ(reply.status, 200);
    if (keep && *keep)
      std::ofstream(std::string(keep) + "/" + c.subtype + "_" + std::to_string(c.width) + "x" +
                        std::to_string(c.height) + ".png",
                    std::ios::binary)
          << reply.body;
    ASSERT_EQ(zentrac_chart_fetch::big_endian(reply.body, 16), c.width);
    ASSERT_EQ(zentrac_chart_fetch::big_endian(reply.body, 20), c.height);
    const Makers_Painted painted = makers_painted_box(reply.body, 3);
    ASSERT_GE(painted.near_sides, 0);
    EXPECT_EQ(painted.near_sides, 0) << painted.left << " " << painted.top << " " << painted.right << " "
                                     << painted.bottom;
    const uint32_t shorter = std::min(c.width, c.height);
    EXPECT_GE(painted.right - painted.left, shorter * 70 / 100);
    EXPECT_GE(painted.bottom - painted.top, shorter * 70 / 100);
    // The title: the top rows of the painted box hold a run of text wider
    // than any angle label.
    const Makers_Dark_Band title = makers_dark_band(reply.body, painted.top, 14);
    EXPECT_GT(title.count, 60);
    EXPECT_GT(title.right - title.left, 100u) << title.left << ".." << title.right;
  }
}

namespace zentrac_chart_makers_test {

// A reply's picture: a PNG decoded, an SVG drawn at its own size.
bool makers_picture(const zentrac_chart_fetch::Reply &reply, bool svg, ZQP_Bitmap *image) {
  const auto *bytes = reinterpret_cast<const uint8_t *>(reply.body.data());
  return svg ? ZQP_svg_rasterize(bytes, reply.body.size(), 72, image)
             : ZQP_image_read(bytes, reply.body.size(), ZQP_IMAGE_PNG, image);
}

// The rows and columns a kind of pixel covers in a picture.
struct Makers_Pixels {
  long count = 0;
  uint32_t left = ~0u, right = 0, top = ~0u, bottom = 0;
  bool near_sides = false;  // within 2 pixels of a side
};

enum class Makers_Kind { painted, red_text, dark };

Makers_Pixels makers_pixels(const ZQP_Bitmap &image, Makers_Kind kind) {
  Makers_Pixels out;
  for (uint32_t y = 0; y < image.height; ++y)
    for (uint32_t x = 0; x < image.width; ++x) {
      const uint8_t *p = &image.pixels[size_t(y) * image.bytes_per_row() + size_t(x) * 4];
      if (p[3] <= 128) continue;
      const bool white = p[0] >= 235 && p[1] >= 235 && p[2] >= 235;
      const bool red = p[0] >= 150 && p[1] <= 110 && p[2] <= 110;
      const bool dark = p[0] <= 90 && p[1] <= 90 && p[2] <= 90;
      if ((kind == Makers_Kind::painted && white) || (kind == Makers_Kind::red_text && !red) ||
          (kind == Makers_Kind::dark && !dark))
        continue;
      ++out.count;
      out.left = std::min(out.left, x);
      out.right = std::max(out.right, x);
      out.top = std::min(out.top, y);
      out.bottom = std::max(out.bottom, y);
      if (x < 2 || y < 2 || x + 2 >= image.width || y + 2 >= image.height) out.near_sides = true;
    }
  return out;
}

}  // namespace zentrac_chart_makers_test

// The perspective charts and the year-long stock chart at a wide, a small,
// a tall and a large size, as PNG and SVG: everything drawn (graph, tick
// labels, axis titles, title) lies inside the image, and the graph fills
// it rather than a corner or a strip of it. A volume chart whose values
// cannot fill its grid shows its reason below the title and nothing else.
TEST(Zentrac_Chart_Makers, DepthAndStockChartsFitEveryImageSize) {
  using namespace zentrac_chart_makers_test;
  ZQ_Temporary_Folder run_root{"zentrac_fit_run"};
  const std::string log = run_root.path() + "/out.txt";
  pid_t pid = -1;
  uint16_t port = 0;
  ASSERT_TRUE(zentrac_chart_fetch::start_serving(run_root.path(), log, &pid, &port));
  auto values = [](uint32_t count, double (*value)(uint32_t)) {
    std::string text;
    for (uint32_t i = 0; i < count; ++i) {
      char number[32];
      std::snprintf(number, sizeof number, "%s%.3f", i ? "%20" : "", value(i));
      text += number;
    }
    return text;
  };
  const std::string surface = values(64, [](uint32_t i) { return std::cos(i % 8 * 0.5) * std::sin(i / 8 * 0.5); });
  const std::string cells = values(27, [](uint32_t i) { return double(i * 7 % 11); });
  const std::string too_few = values(20, [](uint32_t i) { return double(i * 7 % 11); });
  struct Chart {
    const char *name;
    std::string query;  // after "chart&TYPE&W,H" or the stock maker's head
    bool stock, reason;
  } charts[] = {
      {"scatter", "&chart_type=9&title=Depth%20Chart%20Title&data_values=" + makers_helix_points(), false, false},
      {"surface", "&chart_type=8&title=Depth%20Chart%20Title&data_values=" + surface, false, false},
      {"volume", "&chart_type=11&title=Depth%20Chart%20Title&data_values=" + cells, false, false},
      {"stock year",
       "&ticker_symbol=QRV&start_year=2001&start_month=1&start_day_of_month=1&end_year=2001&end_month=12"
       "&end_day_of_month=31",
       true, false},
      {"volume too few", "&chart_type=11&title=Depth%20Chart%20Title&data_values=" + too_few, false, true},
  };
  const uint32_t sizes[][2] = {{640, 480}, {200, 150}, {480, 640}, {1920, 1080}};
  struct Asked {
    const Chart *chart;
    uint32_t width, height;
    bool svg;
    zentrac_chart_fetch::Reply reply;
  };
  std::vector<Asked> asked;
  const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/direct?1&d&";
  for (const Chart &chart : charts)
    for (const auto &size : sizes)
      for (bool svg : {false, true}) {
        const std::string head = std::string(chart.stock ? "stock_chart&" : "chart&") + (svg ? "1011&" : "1&") +
                                 std::to_string(size[0]) + "," + std::to_string(size[1]);
        asked.push_back({&chart, size[0], size[1], svg, zentrac_chart_fetch::fetch(base + head + chart.query, 60)});
      }
  zentrac_chart_fetch::stop_program(pid);
  const char *keep = std::getenv("ZQ_FIT_CHARTS_FOLDER");  // where to leave the pictures to look at
  for (const Asked &a : asked) {
    SCOPED_TRACE(std::string(a.chart->name) + " " + std::to_string(a.width) + "x" + std::to_string(a.height) +
                 (a.svg ? " SVG" : " PNG"));
    ASSERT_EQ(a.reply.status, 200);
    ZQP_Bitmap image;
    ASSERT_TRUE(makers_picture(a.reply, a.svg, &image));
    if (keep && *keep) {
      std::string name = std::string(keep) + "/" + a.chart->name + "_" + std::to_string(a.width) + "x" +
                         std::to_string(a.height) + (a.svg ? ".svg" : ".png");
      std::replace(name.begin() + std::string(keep).size(), name.end(), ' ', '_');
      std::ofstream(name, std::ios::binary) << a.reply.body;
    }
    ASSERT_EQ(image.width, a.width);
    ASSERT_EQ(image.height, a.height);
    const Makers_Pixels painted = makers_pixels(image, Makers_Kind::painted);
    EXPECT_FALSE(painted.near_sides) << painted.left << " " << painted.top << " " << painted.right << " "
                                     << painted.bottom;
    if (a.chart->reason) {
      // The reason's red lines stand below the title's dark text, and
      // below them nothing is drawn.
      const Makers_Pixels reason = makers_pixels(image, Makers_Kind::red_text);
      const Makers_Pixels dark = makers_pixels(image, Makers_Kind::dark);
      ASSERT_GT(reason.count, 50);
      ASSERT_GT(dark.count, 20);
      EXPECT_LT(dark.bottom, reason.top);
      EXPECT_LE(painted.bottom, reason.bottom + 1);
      continue;
    }
    // The chart reaches from its title near the top to near the bottom,
    // and across most of the image's shorter side.
    EXPECT_LT(painted.top, a.height * 15 / 100);
    EXPECT_GE(painted.bottom - painted.top, a.height * 60 / 100);
    EXPECT_GE(painted.right - painted.left, std::min(a.width, a.height) * 60 / 100);
  }
}

// The short "line", "bar", "column" and "pie" makers asked in the keyed
// form draw their "data_values", or answer a bad request whose page says
// what to give; the chart maker refuses a subtype name it does not know,
// naming the ones it knows, and takes the known names and numbers.
TEST(Zentrac_Chart_Makers, KeyedValuesAreDrawnOrTheReplySaysWhatIsMissing) {
  using namespace zentrac_chart_makers_test;
  ZQ_Temporary_Folder run_root{"zentrac_keyed_run"};
  const std::string log = run_root.path() + "/out.txt";
  pid_t pid = -1;
  uint16_t port = 0;
  ASSERT_TRUE(zentrac_chart_fetch::start_serving(run_root.path(), log, &pid, &port));
  const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/direct?";
  const std::string keyed = "dru_version=1&image_width=400&image_height=300&image_output_type=";
  struct Case {
    const char *name;
    std::string query;  // after the output type
    long status;
    long coloured;        // PNG: at least so many saturated pixels (the data); -1: not looked at
    const char *said[2];  // SVG: texts the page holds
  } cases[] = {
      {"line", "&image_maker=line&title=Sales&data_values=1%202%203%204%204%206%205%208", 200, 300, {"Sales"}},
      {"line, curves by number", "&image_maker=line&data_1=1%202%202%203&data_2=1%203%202%201", 200, 300, {}},
      {"bar", "&image_maker=bar&title=Sales&data_values=3%205%202", 200, 3000, {"Sales"}},
      {"column", "&image_maker=column&data_values=3,5,2", 200, 3000, {}},
      {"pie", "&image_maker=pie&data_values=1%202%203", 200, 3000, {}},
      {"line without values", "&image_maker=line&title=Sales", 400, -1, {"no values", "data_values"}},
      {"bar without values", "&image_maker=bar&data_values=none", 400, -1, {"no values", "data_values"}},
      {"pie without values", "&image_maker=pie", 400, -1, {"no values", "data_values"}},
  };
  struct Subtype {
    const char *subtype;
    long status;
  } subtypes[] = {{"x-log", 400}, {"x-log%20y-linear", 200}, {"2", 200}, {"99", 200}, {"Linear", 400}, {"linear", 200}};
  std::vector<std::pair<zentrac_chart_fetch::Reply, zentrac_chart_fetch::Reply>> replies;  // PNG, SVG
  for (const Case &c : cases)
    replies.emplace_back(zentrac_chart_fetch::fetch(base + keyed + "1" + c.query, 30),
                         zentrac_chart_fetch::fetch(base + keyed + "1011" + c.query, 30));
  std::vector<zentrac_chart_fetch::Reply> subtype_replies;
  for (const Subtype &s : subtypes)
    subtype_replies.push_back(zentrac_chart_fetch::fetch(
        base + "1&d&chart&1011&400,300&chart_type=line&chart_subtype=" + s.subtype + "&data_1=1%202%2010%203", 30));
  // Another graph type's name means a pie's one subtype, as it always did.
  const zentrac_chart_fetch::Reply pie_as_linear =
      zentrac_chart_fetch::fetch(base + "1&d&chart&1&400,300&chart_type=pie&chart_subtype=linear&data_values=1%202", 30);
  zentrac_chart_fetch::stop_program(pid);

  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case &c = cases[i];
    SCOPED_TRACE(c.name);
    const auto &[png, svg] = replies[i];
    EXPECT_EQ(png.status, c.status);
    EXPECT_EQ(svg.status, c.status);
    ZQP_Bitmap image;
    ASSERT_TRUE(makers_picture(png, false, &image));
    EXPECT_EQ(image.width, 400u);
    if (c.coloured >= 0) {
      long coloured = 0;
      for (size_t at = 0; at + 3 < image.pixels.size(); at += 4) {
        const uint8_t *p = &image.pixels[at];
        if (p[3] > 128 && std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 150) ++coloured;
      }
      EXPECT_GE(coloured, c.coloured);
    }
    for (const char *text : c.said) {
      if (!text) continue;
      EXPECT_NE(svg.body.find(text), std::string::npos) << text << "\n" << svg.body.substr(0, 4000);
    }
    if (c.status == 200) {
      EXPECT_EQ(svg.body.find("no values"), std::string::npos);
    }
  }
  for (size_t i = 0; i < std::size(subtypes); ++i) {
    SCOPED_TRACE(subtypes[i].subtype);
    const zentrac_chart_fetch::Reply &reply = subtype_replies[i];
    EXPECT_EQ(reply.status, subtypes[i].status);
    const bool refused = reply.body.find("is not one of this chart&#39;s subtypes") != std::string::npos;
    EXPECT_EQ(refused, subtypes[i].status == 400) << reply.body.substr(0, 4000);
    if (!refused) continue;
    for (const char *name : {"&quot;x-log y-linear&quot;", "&quot;linear-2y&quot;", "&quot;polar&quot;"})
      EXPECT_NE(reply.body.find(name), std::string::npos) << name;
  }
  EXPECT_NE(subtype_replies[0].body.find("&quot;x-log&quot;"), std::string::npos);
  EXPECT_EQ(pie_as_linear.status, 200);
}

// One program serves every request of the suite below.
class Zentrac_Chart_Layout : public ::testing::Test {
 protected:
  static inline ZQ_Temporary_Folder *run_root = nullptr;
  static inline pid_t pid = -1;
  static inline uint16_t port = 0;

  static void SetUpTestSuite() {
    run_root = new ZQ_Temporary_Folder{"zentrac_layout_run"};
    port = zentrac_chart_fetch::start_program(run_root->path(), run_root->path() + "/out.txt", &pid);
  }
  static void TearDownTestSuite() {
    zentrac_chart_fetch::stop_program(pid);
    delete run_root;
    run_root = nullptr;
  }
  void SetUp() override { ASSERT_NE(port, 0) << "the program does not serve"; }

  static zentrac_chart_fetch::Reply ask(const std::string &query) {
    return zentrac_chart_fetch::fetch("http://127.0.0.1:" + std::to_string(port) + "/direct?" + query, 60);
  }
};

namespace zentrac_chart_makers_test {

// A text element of an SVG page: its characters (entities left as they
// stand), size and transform into the page's y-up space.
struct Svg_Text {
  std::string text;
  double size = 0;
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  // The text's advance in ems, from the common sans-serif widths (digits
  // and most capitals and small letters at their own width, narrow ones
  // less), rounded up.
  double ems() const {
    double sum = 0;
    for (char ch : text) {
      const unsigned char u = static_cast<unsigned char>(ch);
      if (std::strchr("ijlI.,:;'!| ", ch)) sum += 0.3;
      else if (std::strchr("ftr/-()", ch)) sum += 0.36;
      else if (std::strchr("mwMW", ch)) sum += 0.95;
      else if (u >= 'A' && u <= 'Z') sum += 0.73;
      else sum += 0.57;
    }
    return sum;
  }
  // The box the text's glyphs can cover, in image pixels (y down): its
  // advance, an ascent of 0.75 and a descent of 0.22 of the size.
  void box(double image_height, double *left, double *top, double *right, double *bottom) const {
    const double width = ems() * size;
    *left = *top = 1e300;
    *right = *bottom = -1e300;
    for (double x : {0.0, width})
      for (double y : {-0.75 * size, 0.22 * size}) {
        const double px = a * x + c * y + e, py = image_height - (b * x + d * y + f);
        *left = std::min(*left, px);
        *right = std::max(*right, px);
        *top = std::min(*top, py);
        *bottom = std::max(*bottom, py);
      }
  }
  bool upright() const { return std::fabs(a) > 0.99 && std::fabs(b) < 0.01; }
  // Where the text starts, in image pixels.
  double x() const { return e; }
  double y(double image_height) const { return image_height - f; }
};

std::vector<Svg_Text> svg_texts(const std::string &page) {
  std::vector<Svg_Text> out;
  for (size_t at = page.find("<text"); at != std::string::npos; at = page.find("<text", at + 1)) {
    const size_t open_end = page.find('>', at), close = page.find("</text>", at);
    if (open_end == std::string::npos || close == std::string::npos) break;
    const std::string head = page.substr(at, open_end - at);
    Svg_Text text;
    text.text = page.substr(open_end + 1, close - open_end - 1);
    const size_t size_at = head.find("font-size=\"");
    if (size_at != std::string::npos) text.size = std::atof(head.c_str() + size_at + 11);
    const size_t matrix_at = head.find("matrix(");
    if (matrix_at != std::string::npos)
      std::sscanf(head.c_str() + matrix_at, "matrix(%lf %lf %lf %lf %lf %lf)", &text.a, &text.b, &text.c, &text.d,
                  &text.e, &text.f);
    out.push_back(text);
  }
  return out;
}

const Svg_Text *svg_text_named(const std::vector<Svg_Text> &texts, const std::string &name) {
  for (const Svg_Text &text : texts)
    if (text.text == name) return &text;
  return nullptr;
}

}  // namespace zentrac_chart_makers_test

// The two-axis line chart ("linear-2y") and the two-axis date chart at a
// small, a wide, a tall and a large size, as PNG and SVG: the title, both
// axis titles and every tick label (the second axis's four-digit values
// whole) lie inside the image, and the second axis's title stands beside
// its labels, right of them.
TEST_F(Zentrac_Chart_Layout, TwoAxisChartsKeepBothTitlesAndEveryLabelInside) {
  using namespace zentrac_chart_makers_test;
  const std::string titles = "&title=Two%20Axes&x_title=Day&y1_title=Left%20Axis&y2_title=Right%20Axis";
  const long day = 86400, first = 1714953600;  // 6 May 2024
  auto date = [&](int days) { return std::to_string(first + days * day); };
  const struct {
    const char *name;
    std::string query;
  } charts[] = {
      {"linear-2y",
       "chart_type=line&chart_subtype=linear-2y" + titles +
           "&y1_data_1=1%2010%202%2030%203%2020%204%2040&y2_data_1=1%205000%202%207000%203%206000%204%209000"},
      {"two-axis date", "chart_type=date" + titles + "&y1_data_1=" + date(0) + "%2010%20" + date(3) + "%2030%20" +
                            date(6) + "%2020&y2_data_1=" + date(0) + "%205000%20" + date(3) + "%209000%20" + date(6) +
                            "%207000"},
  };
  const uint32_t sizes[][2] = {{200, 150}, {640, 480}, {480, 640}, {1920, 1080}};
  for (const auto &chart : charts)
    for (const auto &size : sizes)
      for (bool svg : {false, true}) {
        const uint32_t width = size[0], height = size[1];
        SCOPED_TRACE(std::string(chart.name) + " " + std::to_string(width) + "x" + std::to_string(height) +
                     (svg ? " SVG" : " PNG"));
        const zentrac_chart_fetch::Reply reply = ask("1&d&chart&" + std::string(svg ? "1011&" : "1&") +
                                                     std::to_string(width) + "," + std::to_string(height) + "&" +
                                                     chart.query);
        ASSERT_EQ(reply.status, 200);
        ZQP_Bitmap image;
        ASSERT_TRUE(makers_picture(reply, svg, &image));
        ASSERT_EQ(image.width, width);
        ASSERT_EQ(image.height, height);
        // No ink cut at a side (a cut label's last digit).
        const Makers_Pixels painted = makers_pixels(image, Makers_Kind::painted);
        EXPECT_FALSE(painted.near_sides) << painted.left << " " << painted.top << " " << painted.right << " "
                                         << painted.bottom;
        if (!svg) continue;
        const std::vector<Svg_Text> texts = svg_texts(reply.body);
        for (const char *name : {"Two Axes", "Left Axis", "Right Axis", "5000", "7000", "9000"})
          EXPECT_NE(svg_text_named(texts, name), nullptr) << name;
        double second_labels_right = 0;
        for (const Svg_Text &text : texts) {
          double left, top, right, bottom;
          text.box(height, &left, &top, &right, &bottom);
          EXPECT_GE(left, 0) << text.text;
          EXPECT_GE(top, 0) << text.text;
          EXPECT_LE(right, width) << text.text;
          EXPECT_LE(bottom, height) << text.text;
          if (text.upright() && text.text.size() == 4 && text.text[1] == '0' && text.x() > width / 2.0)
            second_labels_right = std::max(second_labels_right, text.x());
        }
        const Svg_Text *right_title = svg_text_named(texts, "Right Axis");
        ASSERT_NE(right_title, nullptr);
        EXPECT_FALSE(right_title->upright());
        EXPECT_GT(right_title->x(), second_labels_right);
      }
}

// The circle marker fills the asked image inside a one-point frame, as the
// square marker does: a round spot of the first table colour from side to
// side, its corners left white.
TEST_F(Zentrac_Chart_Layout, TheCircleMarkerFillsTheAskedSize) {
  using namespace zentrac_chart_makers_test;
  const uint32_t sizes[][2] = {{10, 10}, {20, 20}, {300, 200}};
  for (const auto &size : sizes)
    for (bool svg : {false, true}) {
      const uint32_t width = size[0], height = size[1];
      SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + (svg ? " SVG" : " PNG"));
      const zentrac_chart_fetch::Reply reply = ask("1&d&marker&" + std::string(svg ? "1011&" : "1&") +
                                                   std::to_string(width) + "," + std::to_string(height) + "&0&1");
      ASSERT_EQ(reply.status, 200);
      ZQP_Bitmap image;
      ASSERT_TRUE(makers_picture(reply, svg, &image));
      ASSERT_EQ(image.width, width);
      ASSERT_EQ(image.height, height);
      // The outline reaches the frame's four sides.
      const Makers_Pixels painted = makers_pixels(image, Makers_Kind::painted);
      EXPECT_LE(painted.left, 2u);
      EXPECT_LE(painted.top, 2u);
      EXPECT_GE(painted.right, width - 3);
      EXPECT_GE(painted.bottom, height - 3);
      // Filled with the colour, and round: the frame's corners stay white.
      const Makers_Pixels red = makers_pixels(image, Makers_Kind::red_text);
      const double frame = double(width - 2) * double(height - 2);
      EXPECT_GT(double(red.count), (width < 20 ? 0.4 : 0.6) * frame);
      for (uint32_t x : {1u, width - 2})
        for (uint32_t y : {1u, height - 2}) {
          const uint8_t *p = &image.pixels[size_t(y) * image.bytes_per_row() + size_t(x) * 4];
          EXPECT_TRUE(p[0] >= 235 && p[1] >= 235 && p[2] >= 235) << x << "," << y;
        }
    }
}

// The bar and column charts, through the chart maker and the short makers:
// the category title ("Region") stands beside the category axis and the
// value title ("Units") beside the value axis: across the bottom under
// columns' categories and bars' values, up the left side beside columns'
// values and bars' categories.
TEST_F(Zentrac_Chart_Layout, BarTitlesStandBesideTheAxesTheyName) {
  using namespace zentrac_chart_makers_test;
  const struct {
    const char *name;
    std::string query;
    bool horizontal;
  } charts[] = {
      {"chart bar", "chart&1011&640,480&chart_type=bar&title=Sales&x_title=Region&y_title=Units&data_values=3%205%202",
       true},
      {"chart column",
       "chart&1011&640,480&chart_type=column&title=Sales&x_title=Region&y_title=Units&data_values=3%205%202", false},
      {"short bar", "bar&1011&640,480&Sales&Region&Units&3,5,2", true},
      {"short column", "column&1011&640,480&Sales&Region&Units&3,5,2", false},
  };
  for (const auto &chart : charts) {
    SCOPED_TRACE(chart.name);
    const zentrac_chart_fetch::Reply reply = ask("1&d&" + chart.query);
    ASSERT_EQ(reply.status, 200);
    const std::vector<Svg_Text> texts = svg_texts(reply.body);
    const Svg_Text *category = svg_text_named(texts, "Region");
    const Svg_Text *value = svg_text_named(texts, "Units");
    ASSERT_NE(category, nullptr);
    ASSERT_NE(value, nullptr);
    const Svg_Text *bottom = chart.horizontal ? value : category;
    const Svg_Text *side = chart.horizontal ? category : value;
    EXPECT_TRUE(bottom->upright()) << bottom->text;
    EXPECT_GT(bottom->y(480), 440) << bottom->text;
    EXPECT_FALSE(side->upright()) << side->text;
    EXPECT_LT(side->x(), 60) << side->text;
  }
}

// A chart value that is not a number as a whole makes the request a bad
// request whose page names the value, for the short makers and the chart
// maker's charts alike; an x list that is one word and no number still
// numbers the points.
TEST_F(Zentrac_Chart_Layout, AValueThatIsNoNumberIsABadRequestNamingIt) {
  using namespace zentrac_chart_makers_test;
  const struct {
    std::string query;  // after "1&d&"
    long status;
    const char *named;  // the value the page names
  } cases[] = {
      {"line&1011&640,480&Bad&x&y&1,2,x&1,4", 400, "x"},
      {"line&1011&640,480&Bad&x&y&1,2,3&1,4,5q", 400, "5q"},
      {"line&1011&640,480&Fine&x&y&none&4%205%206", 200, nullptr},
      {"line&1011&640,480&Fine&x&y&1,2,3&4,5,6", 200, nullptr},
      {"bar&1011&640,480&T&X&Y&3,5,12abc", 400, "12abc"},
      {"pie&1011&640,480&1,two,3", 400, "two"},
      {"chart&1011&640,480&chart_type=line&data_1=1%202%203%20zz", 400, "zz"},
      {"chart&1011&640,480&chart_type=line&chart_subtype=linear-2y&y1_data_1=1%202&y2_data_1=1%20q", 400, "q"},
      {"chart&1011&640,480&chart_type=bar&data_values=3%205%20w", 400, "w"},
      {"chart&1011&640,480&chart_type=pie&data_values=1%202%20w", 400, "w"},
      {"chart&1011&640,480&chart_type=8&data_values=1%202%203%20nope", 400, "nope"},
      {"chart&1011&640,480&chart_type=line&data_1=1%202%203%204", 200, nullptr},
      {"dru_version=1&image_maker=bar&image_width=400&image_height=300&image_output_type=1011&data_values=3%205%20x7",
       400, "x7"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.query);
    const std::string query = c.query.rfind("dru_version", 0) == 0 ? c.query : "1&d&" + c.query;
    const zentrac_chart_fetch::Reply reply = ask(query);
    EXPECT_EQ(reply.status, c.status);
    const bool refused = reply.body.find("is not a number.") != std::string::npos;
    EXPECT_EQ(refused, c.named != nullptr) << reply.body.substr(0, 3000);
    if (c.named) {
      EXPECT_NE(reply.body.find("The chart value &quot;" + std::string(c.named) + "&quot; is not a number."),
                std::string::npos)
          << reply.body.substr(0, 3000);
    }
  }
}

namespace zentrac_chart_makers_test {

// A text's box as the page shows it (the advance, ascent and descent of
// Svg_Text::box), its four corners in turn, in the page's y-up space.
struct Text_Quad {
  double x[4], y[4];
};

Text_Quad text_quad(const Svg_Text &text) {
  const double width = text.ems() * text.size, low = -0.22 * text.size, high = 0.75 * text.size;
  const double corners[4][2] = {{0, low}, {width, low}, {width, high}, {0, high}};
  Text_Quad quad;
  for (int i = 0; i < 4; ++i) {
    quad.x[i] = text.a * corners[i][0] + text.c * corners[i][1] + text.e;
    quad.y[i] = text.b * corners[i][0] + text.d * corners[i][1] + text.f;
  }
  return quad;
}

// Whether two convex quadrilaterals overlap by more than `slack` across
// every side of either.
bool quads_overlap(const Text_Quad &p, const Text_Quad &q, double slack) {
  for (const Text_Quad *side_of : {&p, &q})
    for (int i = 0; i < 4; ++i) {
      double nx = side_of->y[(i + 1) % 4] - side_of->y[i], ny = side_of->x[i] - side_of->x[(i + 1) % 4];
      const double length = std::hypot(nx, ny);
      if (!(length > 0)) continue;
      nx /= length, ny /= length;
      double p_low = 1e300, p_high = -1e300, q_low = 1e300, q_high = -1e300;
      for (int k = 0; k < 4; ++k) {
        p_low = std::min(p_low, p.x[k] * nx + p.y[k] * ny);
        p_high = std::max(p_high, p.x[k] * nx + p.y[k] * ny);
        q_low = std::min(q_low, q.x[k] * nx + q.y[k] * ny);
        q_high = std::max(q_high, q.x[k] * nx + q.y[k] * ny);
      }
      if (p_high - q_low <= slack || q_high - p_low <= slack) return false;
    }
  return true;
}

}  // namespace zentrac_chart_makers_test

// The perspective charts at a small, a wide, a tall and a large size: no
// two neighbouring tick labels of an axis run into each other (at 200x150
// they thin out), and the drawn box fills the image below the title: from
// just under the title to the bottom margin.
TEST_F(Zentrac_Chart_Layout, DepthChartsKeepTheirLabelsApartAndFillTheRoomBelowTheTitle) {
  using namespace zentrac_chart_makers_test;
  auto values = [](uint32_t count, double (*value)(uint32_t)) {
    std::string text;
    for (uint32_t i = 0; i < count; ++i) text += (i ? "%20" : "") + std::to_string(value(i));
    return text;
  };
  const struct {
    const char *name;
    std::string query;
  } charts[] = {
      {"scatter", "chart_type=9&title=Depth%20Chart&data_values=" + makers_helix_points()},
      {"surface", "chart_type=8&title=Depth%20Chart&data_values=" +
                      values(64, [](uint32_t i) { return std::cos(i % 8 * 0.5) * std::sin(i / 8 * 0.5); })},
      {"volume", "chart_type=11&title=Depth%20Chart&data_values=" +
                     values(27, [](uint32_t i) { return double(i * 7 % 11); })},
  };
  const uint32_t sizes[][2] = {{200, 150}, {640, 480}, {480, 640}, {1920, 1080}};
  for (const auto &chart : charts)
    for (const auto &size : sizes) {
      const uint32_t width = size[0], height = size[1];
      SCOPED_TRACE(std::string(chart.name) + " " + std::to_string(width) + "x" + std::to_string(height));
      const std::string at = std::to_string(width) + "," + std::to_string(height) + "&" + chart.query;
      const zentrac_chart_fetch::Reply svg = ask("1&d&chart&1011&" + at), png = ask("1&d&chart&1&" + at);
      ASSERT_EQ(svg.status, 200);
      ASSERT_EQ(png.status, 200);
      const std::vector<Svg_Text> texts = svg_texts(svg.body);
      ASSERT_GE(texts.size(), 6u);
      // An axis's tick labels come one after the other, in the smaller
      // size: no two neighbours overlap.
      for (size_t i = 0; i + 1 < texts.size(); ++i)
        if (texts[i].size == texts[i + 1].size && texts[i].size < 14) {
          EXPECT_FALSE(quads_overlap(text_quad(texts[i]), text_quad(texts[i + 1]), 0.5))
              << "\"" << texts[i].text << "\" runs into \"" << texts[i + 1].text << "\"";
        }
      // The title's rows, then a white band, then the graph down to the
      // bottom margin.
      ZQP_Bitmap image;
      ASSERT_TRUE(makers_picture(png, false, &image));
      ASSERT_EQ(image.height, height);
      std::vector<bool> painted_row(height, false);
      for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width && !painted_row[y]; ++x) {
          const uint8_t *p = &image.pixels[size_t(y) * image.bytes_per_row() + size_t(x) * 4];
          painted_row[y] = p[3] > 128 && !(p[0] >= 235 && p[1] >= 235 && p[2] >= 235);
        }
      uint32_t y = 0;
      while (y < height && !painted_row[y]) ++y;
      while (y < height && painted_row[y]) ++y;
      const uint32_t title_bottom = y;
      while (y < height && !painted_row[y]) ++y;
      const uint32_t graph_top = y;
      uint32_t graph_bottom = height;
      while (graph_bottom > graph_top && !painted_row[graph_bottom - 1]) --graph_bottom;
      EXPECT_LT(title_bottom, height / 4);
      // Filled from under the title to the bottom margin, or (a tall
      // image) from the left margin to the right one.
      const bool fills_height = graph_top - title_bottom <= 6 + height / 12 && graph_bottom + 8 + 3 >= height;
      const Makers_Pixels painted = makers_pixels(image, Makers_Kind::painted);
      const bool fills_width = painted.left <= 8 + 3 && painted.right + 8 + 3 >= width;
      EXPECT_TRUE(fills_height || fills_width) << title_bottom << " " << graph_top << " " << graph_bottom << " "
                                               << painted.left << " " << painted.right;
    }
}
