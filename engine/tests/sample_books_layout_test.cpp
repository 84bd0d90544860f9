// Every sample book the build writes lays out inside its page: page 1 as
// SVG, drawn with room around the page (the document's view box widened on
// every side), paints nothing outside the page. The splines book's legend
// frame holds its labels, which are measured in a font.
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/documents/hk_sample_charts_book.h"
#include "engine/documents/hk_sample_graph_book.h"
#include "engine/documents/hk_sample_splines_book.h"
#include "engine/documents/hk_sample_strip_chart_book.h"
#include "engine/documents/hk_sample_table_book.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/public/hk_sample_web_book.h"
#include "engine/charts/hk_pie_chart_listing.h"
#include "engine/tables/hk_table_edit.h"
#include "engine/tables/listings/hk_legend.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "platform/svg/zqp_svg.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace sample_books_layout_test {

// The room drawn around the page, in points on each side.
constexpr int k_room = 60;

class Sample_Books_Layout : public ::testing::Test {
 protected:
  // The graphics the shown page's active layer draws (nil without).
  static HK_Graphic_List *drawn_graphics(HK_Graphic_Document *document) {
    auto *master = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
    KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr;
    auto *layer = page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
    return layer ? HK_graphic_list_of(layer->draw_part) : nullptr;
  }
  Shared_Facility_Scope shared;  // writing a book makes one
  int32_t saved_mode = KOT_run_mode();
  Quiet_Log quiet;
  ZQ_Temporary_Folder folder{"sample_books_layout"};

  void SetUp() override {
    KOT_set_run_mode(0);
    HK_Layer::HK_class_information();
    KOT_set_run_mode(1);
    Backstore_Folder::set(folder.path());
  }
  void TearDown() override {
    Backstore_Folder::set("");
    KOT_set_run_mode(saved_mode);
  }
  // Writes the book with the writer and reads it back as a reader would.
  ZQ_Ref<HK_Graphic_Document> written(const std::string &name, uint8_t (*write)(KOF_String *)) {
    const std::string book = folder.file(name + ".zqibook");
    ZQ_Ref<KOF_String> path(KOF_new_string(book));
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    file->KOF_set_path_text(book.c_str());
    KOT_Document *opened = nullptr;
    stderr_of([&] {
      EXPECT_EQ(write(path.get()), 1) << name;
      opened = KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5);
    });
    ZQ_Ref<HK_Graphic_Document> document(dynamic_cast<HK_Graphic_Document *>(opened));
    if (!document && opened) opened->KOF_release();
    return document;
  }
};

uint8_t write_sample(KOF_String *path) { return HK_write_sample_book(path); }
uint8_t write_graph(KOF_String *path) { return HK_write_sample_graph_book(path); }
uint8_t write_strip_chart(KOF_String *path) { return HK_write_sample_strip_chart_book(path); }
uint8_t write_splines(KOF_String *path) { return HK_write_sample_splines_book(path); }
uint8_t write_table(KOF_String *path) { return HK_write_sample_table_book(path); }
uint8_t write_charts(KOF_String *path) { return HK_write_sample_charts_book(path); }
uint8_t write_web(KOF_String *path) { return HK_write_sample_web_book(path); }

// The SVG's root made k_room points larger on every side, the page where it
// was: its size and view box widened.
std::string with_room(const std::string &svg, double *width, double *height) {
  static const std::regex root(R"re(<svg([^>]*?) width="([0-9.]+)" height="([0-9.]+)" viewBox="0(?:\.0+)? 0(?:\.0+)? ([0-9.]+) ([0-9.]+)")re");
  std::smatch found;
  if (!std::regex_search(svg, found, root)) return std::string();
  *width = std::stod(found[2]);
  *height = std::stod(found[3]);
  char widened[256];
  std::snprintf(widened, sizeof widened, R"f(<svg%s width="%g" height="%g" viewBox="%d %d %g %g")f",
                found[1].str().c_str(), *width + 2 * k_room, *height + 2 * k_room, -k_room, -k_room,
                *width + 2 * k_room, *height + 2 * k_room);
  return found.prefix().str() + widened + found.suffix().str();
}

}  // namespace sample_books_layout_test

using namespace sample_books_layout_test;

TEST_F(Sample_Books_Layout, EveryGraphicOfEverySampleBookLiesInsideItsPage) {
  const struct {
    const char *name;
    uint8_t (*write)(KOF_String *);
  } books[] = {{"Sample", write_sample},         {"sample_graph", write_graph},
               {"sample_strip_chart", write_strip_chart}, {"sample_splines", write_splines},
               {"sample_table", write_table},    {"sample_charts", write_charts},
               {"sample_web", write_web}};
  for (const auto &book : books) {
    ZQ_Ref<HK_Graphic_Document> document = written(book.name, book.write);
    ASSERT_NE(document.get(), nullptr) << book.name;
    ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init());
    ASSERT_EQ(HK_render_document_page(document.get(), 1, HK_PAGE_OUTPUT_SVG, HK_SAMPLE_PAGE_WIDTH,
                                      HK_SAMPLE_PAGE_HEIGHT, out.get()), 1) << book.name;
    double width = 0, height = 0;
    const std::string svg = with_room(KOF_text(out.get()), &width, &height);
    ASSERT_FALSE(svg.empty()) << book.name << ": no page frame in the SVG";
    ZQP_Bitmap drawn;
    std::string error;
    ASSERT_TRUE(ZQP_svg_rasterize(reinterpret_cast<const uint8_t *>(svg.data()), svg.size(), 72, &drawn, &error))
        << book.name << ": " << error;
    // Painted pixels more than a pixel outside the page (antialiasing may
    // reach the page's own edge row).
    uint32_t outside = 0, left = 0, right = 0, below = 0, above = 0;
    for (uint32_t y = 0; y < drawn.height; ++y)
      for (uint32_t x = 0; x < drawn.width; ++x) {
        const double px = double(x) - k_room, py = double(y) - k_room;
        const bool out_x = px < -1 || px > width + 1, out_y = py < -1 || py > height + 1;
        if (!(out_x || out_y) || drawn.pixels[(size_t(y) * drawn.width + x) * 4 + 3] < 32) continue;
        ++outside;
        left += px < -1, right += px > width + 1, above += py < -1, below += py > height + 1;
      }
    EXPECT_EQ(outside, 0u) << book.name << ": painted outside the page (left " << left << ", right " << right
                           << ", top " << above << ", bottom " << below << " pixels)";
  }
}

TEST_F(Sample_Books_Layout, TheSplinesLegendFrameHoldsItsLabels) {
  ZQ_Ref<HK_Graphic_Document> document = written("sample_splines", write_splines);
  ASSERT_NE(document.get(), nullptr);
  HK_Graphic_List *graphics = drawn_graphics(document.get());
  ASSERT_NE(graphics, nullptr);
  // The legend's group (its arranger the legend) and the rectangles beside it.
  KOT_Graphic_Master *legend = nullptr;
  std::vector<KOT_Graphic_Master *> rectangles;
  for (uint32_t i = 0; i < graphics->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *g = graphics->HK_graphic_at_index(i);
    if (dynamic_cast<HK_Group *>(g) && g->source_part && dynamic_cast<HK_Legend *>(g->source_part->get_KOT_arranger()))
      legend = g;
    if (dynamic_cast<HK_Rectangle *>(g)) rectangles.push_back(g);
  }
  ASSERT_NE(legend, nullptr);
  HK_Graphic_List *entries = HK_graphic_list_of(legend->source_part);
  ASSERT_NE(entries, nullptr);
  ASSERT_EQ(entries->get_HK_graphic_count(), 2u);  // "Spline": its symbol, then its label
  const KOT_Rectangle symbol = entries->HK_graphic_at_index(0)->bounds_part->bounds.reference;
  KOT_Graphic_Master *label = entries->HK_graphic_at_index(1);
  auto *text = dynamic_cast<HK_Label_Source *>(label->source_part);
  ASSERT_NE(text, nullptr);
  EXPECT_NE(text->get_HK_font(), nullptr) << "the legend's label has no font";
  const KOT_Rectangle words = label->bounds_part->bounds.reference;
  // "Spline" measures wider than the symbol in any font.
  EXPECT_GT(words.maximum.x - words.minimum.x, 20.0);
  // The frame: the rectangle of the layer around the legend's symbol.
  const KOT_Rectangle *frame = nullptr;
  for (KOT_Graphic_Master *r : rectangles) {
    const KOT_Rectangle &b = r->bounds_part->bounds.reference;
    if (b.minimum.x <= symbol.minimum.x && b.minimum.y <= symbol.minimum.y && b.maximum.x >= symbol.maximum.x &&
        b.maximum.y >= symbol.maximum.y)
      frame = &b;
  }
  ASSERT_NE(frame, nullptr) << "no frame around the legend";
  EXPECT_LE(frame->minimum.x, words.minimum.x);
  EXPECT_LE(frame->minimum.y, words.minimum.y);
  EXPECT_GE(frame->maximum.x, words.maximum.x) << "the label runs out of the frame on the right";
  EXPECT_GE(frame->maximum.y, words.maximum.y);
}

// A chart read back from its book lists its table again: the archive keeps
// only the table's identifier, and the listing finds the table by it among
// the page's graphics (left unbound, its next update would forget the
// identifier and the next save would lose the link).
TEST_F(Sample_Books_Layout, AChartReadBackListsItsTableAgain) {
  ZQ_Ref<HK_Graphic_Document> document = written("sample_charts", write_charts);
  ASSERT_NE(document.get(), nullptr);
  HK_Graphic_List *graphics = drawn_graphics(document.get());
  ASSERT_NE(graphics, nullptr);
  uint32_t listings = 0;
  for (uint32_t i = 0; i < graphics->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *g = graphics->HK_graphic_at_index(i);
    auto *pie = g->source_part ? dynamic_cast<HK_Pie_Chart_Listing *>(g->source_part->get_KOT_arranger()) : nullptr;
    if (!pie) continue;
    ++listings;
    EXPECT_NE(pie->get_HK_listed_table_identifier(), 0u);
    ASSERT_NE(pie->get_HK_listed_table(), nullptr);
    EXPECT_EQ(pie->get_HK_listed_table()->get_HK_table_identifier(), pie->get_HK_listed_table_identifier());
  }
  EXPECT_EQ(listings, 1u);
}
