// Ten thousand labels (mixed lengths, a quarter of them with a raised
// exponent) drawn through their draw parts into the engine's cairo context
// on an ARGB surface, beside a direct pango-cairo program showing the same
// texts in the same font at the same places, measured in the same run.
// The labels are made and measured before the clock starts; the engine's
// time includes pulling them. Times are processor time, the best of the
// runs; the goal is within 1.5 times the direct program.
//   build-bench/bench/engine/Quorvel_labels_bench [count [runs]]
#include <cairo.h>
#include <pango/pangocairo.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/engine/engine_bench_support.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_class_information.h"
#include "engine/render/hk_cg_drawing_context.h"
#include "engine/render/hk_page_point_mapping.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_run_mode.h"

namespace {

using engine_bench::cpu_seconds;

constexpr int k_width = 1600, k_height = 1200;
// Font size for both programs; the direct one also derives the height of the raised text from it.
constexpr float k_size = 12;

// The texts are plain ASCII, so bytes and characters coincide and cutting two bytes off the end
// cannot split a character.
struct Item {
  std::string text;
  double x, y;
  bool raised;  // the last two characters raised
};

std::vector<Item> make_items(uint32_t count) {
  static const char *words[] = {"Time", "Voltage (mV)", "1.5x10-3", "Frequency", "Axis title of a graph", "0.25",
                                "Temperature in degrees", "e", "Pressure", "12345.678"};
  std::vector<Item> items(count);
  uint32_t seed = 77;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return double(seed >> 8) / double(1u << 24);
  };
  for (uint32_t i = 0; i < count; ++i) {
    Item &it = items[i];
    it.text = words[i % 10];
    // Every seventh label gets a second word to vary the lengths: i = 14 gives "Axis title of a
    // graph" followed by "1.5x10-3".
    if (i % 7 == 0) it.text += std::string(" ") + words[(i / 7) % 10];
    // Leaves 200 pixels at the right for the text to run into, and below, y stays between 20 and
    // 1180.
    it.x = next() * (k_width - 200);
    it.y = 20 + next() * (k_height - 40);
    // The length test guarantees some unraised text in front of the last two characters. It drops
    // nothing with the present words: the only one that short has an odd index, while raised
    // labels have even ones.
    it.raised = i % 4 == 0 && it.text.size() > 2;
  }
  return items;
}

// One layout is reused for all the texts, so the font is set up once and each label costs a text
// change, a shaping and a show. Creating the surface and writing the PNG are timed too.
double direct_pango(const std::vector<Item> &items, const char *png) {
  const double start = cpu_seconds();
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, k_width, k_height);
  cairo_t *cr = cairo_create(surface);
  PangoFontDescription *font = pango_font_description_new();
  pango_font_description_set_family(font, "FreeSans");
  // Pango counts in units of 1/1024, so 12 becomes 12288. An absolute size is in device units and
  // is not scaled by the screen resolution.
  pango_font_description_set_absolute_size(font, k_size * PANGO_SCALE);
  PangoLayout *layout = pango_cairo_create_layout(cr);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  // Rounds the rise to a whole pixel: 12 * 0.6667 + 0.5 is just under 8.5, giving 8.
  const double rise = std::floor(k_size * 0.666666666666 + 0.5);
  // Draws one piece of text and returns its advance in pixels, which the raised labels need to
  // place their second piece.
  auto show = [&](const std::string &text, double x, double y) {
    pango_layout_set_text(layout, text.data(), int(text.size()));
    // The current point is the left end of the baseline, not the top left corner of the text.
    cairo_move_to(cr, x, y);
    // The line belongs to the layout, so it is not freed here and must not be kept past the next
    // change of text.
    pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(layout, 0));
    int w = 0;
    pango_layout_get_size(layout, &w, nullptr);
    // A layout width of 20480 units is 20 pixels.
    return double(w) / PANGO_SCALE;
  };
  for (const Item &it : items) {
    if (!it.raised) {
      show(it.text, it.x, it.y);
      continue;
    }
    const size_t n = it.text.size();
    // The front piece has to be shown first because its width positions the tail. "Time" becomes
    // "Ti" at x and "me" at x plus that width, 8 pixels higher; y grows downwards, hence the
    // subtraction.
    const double w = show(it.text.substr(0, n - 2), it.x, it.y);
    show(it.text.substr(n - 2), it.x + w, it.y - rise);
  }
  g_object_unref(layout);
  pango_font_description_free(font);
  cairo_surface_write_to_png(surface, png);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return cpu_seconds() - start;
}

// Holds one reference to each label and to the mapping they share. The labels stand alone, without
// a layer, so engine() walks the vector itself.
struct Engine_Scene {
  HK_Page_Point_Mapping *mapping = (new HK_Page_Point_Mapping)->KOF_init();
  std::vector<KOT_Graphic_Master *> graphics;
  explicit Engine_Scene(const std::vector<Item> &items) {
    mapping->HK_set_data_rect({{0, 0}, {double(k_width), double(k_height)}});
    mapping->HK_set_view_rect({{0, 0}, {double(k_width), double(k_height)}});
    mapping->HK_update_maps();
    KOT_set_run_mode(0);  // drawn as a page renderer would: no edit parts
    // Looked up once and shared by the labels; the scene does not release it. The direct program
    // asks for FreeSans, so a like-for-like comparison needs both names to lead to the same face.
    KOT_Font *font = KOT_User_Facility::KOT_shared_user_facility_of_kind(1)->get_KOT_font_cover()->KOT_font_named_utf8_size(
        "Helvetica", k_size);
    for (const Item &it : items) {
      KOT_Graphic_Master *g = HK_Label::HK_class_information()->HK_new_graphic_with_widget(nullptr);
      auto *source = static_cast<HK_Label_Source *>(g->source_part);
      static_cast<HK_Label_Draw *>(g->draw_part)->coordinate_mapping = mapping;
      source->font = font;
      KOF_Widestring *text = (new KOF_Widestring)->KOF_init_from_utf8(it.text);
      const uint32_t n = text->length;
      // The range is inclusive: a raised text of length 4 gets {2, 3}. Raised texts have at least
      // three characters, so the unsigned n - 2 does not wrap, and for other labels it is not
      // evaluated.
      source->HK_set_text_superscript_range(text, it.raised ? HK_Superscript_Range{n - 2, n - 1} : HK_Superscript_Range{0, 0});
      text->KOF_release();
      // Measures the text with its font and raised range already set; the rectangle read next
      // depends on it.
      source->HK_update_text_bounds(0);
      const KOT_Rectangle b = source->shape_rect;
      // Moves the measured box to the item's place without changing its size: bounds from (2, 1)
      // to (52, 15) at (100, 200) give a frame from (100, 200) to (150, 214).
      source->HK_set_frame(KOT_Rectangle{{it.x, it.y}, {it.x + b.maximum.x - b.minimum.x, it.y + b.maximum.y - b.minimum.y}});
      graphics.push_back(g);
    }
  }
  // The labels go before the mapping their draw parts point at.
  ~Engine_Scene() {
    for (KOT_Graphic_Master *g : graphics) g->KOF_release();
    mapping->KOF_release();
  }
};

double engine(Engine_Scene &scene, const char *png) {
  const double start = cpu_seconds();
  {
    engine_bench::Drawing_Surface drawing(k_width, k_height);
    for (KOT_Graphic_Master *g : scene.graphics) {
      // Pulling precedes drawing for each label and is repeated in each run, so a run never
      // profits from data pulled by the one before.
      g->draw_part->HK_pull_source_data();
      g->draw_part->HK_draw_in_context(drawing.context());
    }
    drawing.write_png(png);
  }
  return cpu_seconds() - start;
}

}  // namespace

int main(int argc, char **argv) {
  const uint32_t count = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 10000;
  // Never less than one run, so both best times hold a measured value when the ratio is formed.
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 4;
  const std::vector<Item> items = make_items(count);
  // Built once, ahead of the loop; the runs reuse these labels.
  Engine_Scene scene(items);
  double best_direct = 1e30, best_engine = 1e30;
  for (int run = 0; run < runs; ++run) {
    best_direct = std::min(best_direct, direct_pango(items, "labels_direct.png"));
    best_engine = std::min(best_engine, engine(scene, "labels_engine.png"));
  }
  std::printf("%u labels (a quarter raised), best of %d runs (processor time)\n", count, runs);
  std::printf("  direct pango-cairo %8.3f s\n", best_direct);
  // The ratio is engine time over direct time, so smaller is better: 0.30 s against 0.20 s prints
  // 1.50 x.
  std::printf("  label draw parts   %8.3f s  (%.2f x, goal 1.5 x)\n", best_engine, best_engine / best_direct);
  return 0;
}
