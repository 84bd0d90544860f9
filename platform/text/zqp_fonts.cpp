/*
 * Finds installed faces through fontconfig and measures and draws text in them through pango.
 * Names pass through the alias table and a match without case and spaces to an installed family;
 * the style then picks a face, and the resulting font is cached for good and handed out as a plain
 * pointer. Widths are measured on a FreeType font map at 72 dpi, while drawing lays the text out
 * for the cairo context it is given. One lock covers the face list, the font cache, the remembered
 * widths and the measuring; the line observer has its own. Without pango fonts are still found,
 * but measure 0 and draw nothing.
 */
#include "platform/text/zqp_fonts.h"

#include "platform/loader/zqp_optional_library.h"
#include "platform/text/zqp_pango.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <glib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>

// Made in ZQP_font_named and owned by its cache. Both descriptions stay null without pango, which
// the measuring and drawing functions test for. The widths fill up one character at a time, under
// font_lock.
struct ZQP_Font {
  std::string family;
  std::string style;  // the face's own style word ("Bold", "Regular")
  double size = 0;
  uint32_t traits = 0;
  double ascender = 0, descender = 0;
  PangoFontDescription *description = nullptr;           // points at 72 per inch
  PangoFontDescription *absolute_description = nullptr;  // one point per unit of a cairo context
  std::map<char32_t, double> widths;
};

namespace {

// It also guards the font cache and each font's widths. It is not recursive: a function that holds
// it must not call one that takes it, such as ZQP_font_text_width.
std::mutex font_lock;  // pango's font map is not thread-safe

std::string lower(std::string s) {
  // The cast matters for bytes above 127, which may be negative as char, and tolower does not
  // accept those.
  for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool less_ignoring_case(const std::string &a, const std::string &b) {
  // Names that differ only in case fall back to the exact comparison, so the order stays definite
  // for "Foo" and "foo".
  const std::string la = lower(a), lb = lower(b);
  return la != lb ? la < lb : a < b;
}

// The font map and context of measuring (nil without the layout library).
PangoFontMap *font_map(const ZQP_Pango *p) {
  static PangoFontMap *map = [p] {
    PangoFontMap *m = p->pango_ft2_font_map_new();
    // At 72 dpi one point is one pixel, so measured widths come out in points.
    p->pango_ft2_font_map_set_resolution(reinterpret_cast<PangoFT2FontMap *>(m), 72, 72);
    return m;
  }();
  return map;
}

PangoContext *context(const ZQP_Pango *p) {
  static PangoContext *c = p->pango_font_map_create_context(font_map(p));
  return c;
}

// Sets no size: the caller adds a point size or an absolute one, and owns the result.
PangoFontDescription *fonts_new_description(const ZQP_Pango *p, const std::string &family, uint32_t traits) {
  PangoFontDescription *d = p->pango_font_description_new();
  p->pango_font_description_set_family(d, family.c_str());
  p->pango_font_description_set_weight(d, traits & ZQP_FONT_BOLD ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  p->pango_font_description_set_style(d, traits & ZQP_FONT_ITALIC ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return d;
}

// Weight, slant and spacing are on fontconfig's scales, not pango's.
struct Face {
  std::string family, style;
  int weight, slant, spacing;
};

// Every installed face (family names as fontconfig gives their first one).
const std::vector<Face> &faces() {
  // Built once, on the first call; fonts installed later are not seen until the program restarts.
  static std::vector<Face> all = [] {
    std::vector<Face> list;
    FcInit();
    FcPattern *pattern = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_SPACING, nullptr);
    FcFontSet *set = FcFontList(nullptr, pattern, objects);
    for (int i = 0; set && i < set->nfont; ++i) {
      FcChar8 *family = nullptr, *style = nullptr;
      // These values stand when a face does not state the property. A face without a family name
      // is left out, as nothing could look it up.
      int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, spacing = FC_PROPORTIONAL;
      if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
      FcPatternGetString(set->fonts[i], FC_STYLE, 0, &style);
      FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &weight);
      FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &slant);
      FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing);
      // The strings belong to the pattern, so they are copied here before the set is destroyed.
      list.push_back({reinterpret_cast<const char *>(family), style ? reinterpret_cast<const char *>(style) : "Regular",
                      weight, slant, spacing});
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return list;
  }();
  return all;
}

uint32_t traits_of(const Face &f) {
  uint32_t t = 0;
  if (f.slant != FC_SLANT_ROMAN) t |= ZQP_FONT_ITALIC;
  // Fontconfig's bold is 200: a demibold face (180) does not count as bold, a black one (210)
  // does.
  if (f.weight >= FC_WEIGHT_BOLD) t |= ZQP_FONT_BOLD;
  if (f.spacing == FC_MONO) t |= ZQP_FONT_MONOSPACE;
  return t;
}

std::string squeeze(const std::string &s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

// The installed family of a name, compared without case and spaces.
std::string installed_family(const std::string &wanted) {
  // "DejaVu Sans Mono" and "dejavusansmono" both become the same key. The result is the family's
  // installed spelling, or empty when none matches.
  const std::string key = lower(squeeze(wanted));
  for (const Face &f : faces())
    if (lower(squeeze(f.family)) == key) return f.family;
  return "";
}

// Traits a style word asks for; false for a word that names no style.
bool style_traits(const std::string &style, uint32_t *traits) {
  // An empty style counts as regular, so a bare family name works. The traits are written only on
  // success.
  const std::string s = lower(style);
  static const std::map<std::string, uint32_t> words = {
      {"", 0}, {"regular", 0}, {"normal", 0}, {"roman", 0}, {"book", 0}, {"medium", 0},
      {"italic", ZQP_FONT_ITALIC}, {"oblique", ZQP_FONT_ITALIC},
      {"bold", ZQP_FONT_BOLD}, {"bolder", ZQP_FONT_BOLD},
      {"bolditalic", ZQP_FONT_BOLD | ZQP_FONT_ITALIC}, {"boldoblique", ZQP_FONT_BOLD | ZQP_FONT_ITALIC},
      {"bolderitalic", ZQP_FONT_BOLD | ZQP_FONT_ITALIC}, {"bolderoblique", ZQP_FONT_BOLD | ZQP_FONT_ITALIC},
      {"lighter", 0}, {"lighteritalic", ZQP_FONT_ITALIC}, {"lighteroblique", ZQP_FONT_ITALIC},
  };
  auto it = words.find(s);
  if (it == words.end()) return false;
  *traits = it->second;
  return true;
}

}  // namespace

std::string ZQP_font_alias(const std::string &family) {
  static const std::map<std::string, std::string> aliases = {
      {"helvetica", "FreeSans"},       {"helveticaneue", "FreeSans"}, {"arial", "FreeSans"},
      {"lucidagrande", "FreeSans"},    {"geneva", "FreeSans"},        {"times", "FreeSerif"},
      {"timesnewroman", "FreeSerif"},  {"georgia", "FreeSerif"},      {"courier", "FreeMono"},
      {"couriernew", "FreeMono"},      {"menlo", "DejaVu Sans Mono"}, {"monaco", "DejaVu Sans Mono"},
  };
  // The table's keys are lower case without spaces, so "Times New Roman" is looked up as
  // "timesnewroman". Whether the target is installed is left to the caller. No lock is taken, so
  // this may be called with font_lock held.
  auto it = aliases.find(lower(squeeze(family)));
  return it == aliases.end() ? family : it->second;
}

std::vector<std::string> ZQP_font_families() {
  std::lock_guard<std::mutex> hold(font_lock);
  // A family occurs once for each of its faces; the set drops the repeats. It orders by bytes,
  // capitals first, hence the second sort.
  std::set<std::string> unique;
  for (const Face &f : faces()) unique.insert(f.family);
  std::vector<std::string> list(unique.begin(), unique.end());
  std::sort(list.begin(), list.end(), less_ignoring_case);
  return list;
}

std::vector<std::string> ZQP_font_names() {
  std::lock_guard<std::mutex> hold(font_lock);
  std::set<std::string> unique;
  // Spaces go from both halves: "DejaVu Sans Mono" with "Bold Oblique" gives
  // "DejaVuSansMono-BoldOblique". ZQP_font_named accepts such names because it ignores spaces too.
  for (const Face &f : faces()) unique.insert(squeeze(f.family) + "-" + squeeze(f.style));
  std::vector<std::string> list(unique.begin(), unique.end());
  std::sort(list.begin(), list.end(), less_ignoring_case);
  return list;
}

std::vector<ZQP_Font_Member> ZQP_font_members(const std::string &family) {
  std::lock_guard<std::mutex> hold(font_lock);
  std::vector<ZQP_Font_Member> members;
  std::set<std::string> seen;
  const std::string name = installed_family(ZQP_font_alias(family));
  for (const Face &f : faces()) {
    // The family is tested first, so that styles of other families never enter the seen set. Of
    // several faces with one style word the first is kept.
    if (f.family != name || !seen.insert(f.style).second) continue;
    members.push_back({squeeze(f.family) + "-" + squeeze(f.style), f.style, traits_of(f)});
  }
  return members;
}

ZQP_Font *ZQP_font_named(const std::string &name, double size) {
  // Written as a negation so that NaN is refused too; it would upset the order of the cache's
  // keys. The upper bound keeps the size within pango's int: 100000 * 1024 is 102400000.
  if (!(size > 0) || size > 100000 || name.empty()) return nullptr;
  std::string family = name, style;
  // "Family-Style"; a family that itself holds a dash ("Foo-Bar") is
  // tried whole first.
  const size_t dash = name.find('-');
  std::lock_guard<std::mutex> hold(font_lock);
  std::string installed = installed_family(ZQP_font_alias(name));
  if (installed.empty() && dash != std::string::npos) {
    family = name.substr(0, dash);
    style = name.substr(dash + 1);
    installed = installed_family(ZQP_font_alias(family));
  }
  if (installed.empty()) return nullptr;
  uint32_t wanted = 0;
  if (!style_traits(style, &wanted)) {
    // The face's own style word ("FreeSans-BoldOblique" from the list).
    bool found = false;
    // A word outside the table, such as "ExtraBold", is matched against the family's own faces and
    // takes their traits. Monospace is masked out, because wanted holds only bold and italic.
    for (const Face &f : faces())
      if (f.family == installed && lower(squeeze(f.style)) == lower(style)) {
        wanted = traits_of(f) & (ZQP_FONT_BOLD | ZQP_FONT_ITALIC);
        found = true;
      }
    if (!found) return nullptr;
  }
  static std::map<std::tuple<std::string, uint32_t, double>, std::unique_ptr<ZQP_Font>> cache;
  // The key holds the installed family, not the name asked for: "Helvetica" and "Arial" at 12 both
  // resolve to FreeSans and share one font.
  auto key = std::make_tuple(installed, wanted, size);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second.get();

  auto font = std::make_unique<ZQP_Font>();
  font->family = installed;
  font->size = size;
  font->traits = wanted;
  font->style = "Regular";
  // Takes the style word and the full traits of the first face with the wanted bold and italic
  // bits. A bold monospace face gives traits 1026 (1024 + 2), while the cache key keeps 2. Without
  // such a face the values set above remain.
  for (const Face &f : faces())
    if (f.family == installed && (traits_of(f) & (ZQP_FONT_BOLD | ZQP_FONT_ITALIC)) == wanted) {
      font->style = f.style;
      font->traits = traits_of(f);
      break;
    }
  // Without the layout library the font has no metrics and measures 0.
  if (const ZQP_Pango *p = ZQP_pango()) {
    font->description = fonts_new_description(p, installed, wanted);
    // Pango counts in 1/1024 of a point, so 12 points are 12288. This size is scaled by the font
    // map's resolution; the absolute one below is not, which keeps one point per user unit
    // whatever resolution cairo's font map has.
    p->pango_font_description_set_size(font->description, static_cast<gint>(size * PANGO_SCALE));
    font->absolute_description = fonts_new_description(p, installed, wanted);
    p->pango_font_description_set_absolute_size(font->absolute_description, size * PANGO_SCALE);
    // If the face does not load, ascender and descender stay 0.
    if (PangoFont *loaded = p->pango_font_map_load_font(font_map(p), context(p), font->description)) {
      PangoFontMetrics *metrics = p->pango_font_get_metrics(loaded, nullptr);
      font->ascender = static_cast<double>(p->pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE;
      // Pango gives the descent as a positive distance; the sign is turned so that it lies below
      // the base line.
      font->descender = -static_cast<double>(p->pango_font_metrics_get_descent(metrics)) / PANGO_SCALE;
      p->pango_font_metrics_unref(metrics);
      p->g_object_unref(loaded);
    }
  }
  // Taken before the move, which leaves the unique_ptr empty.
  ZQP_Font *result = font.get();
  cache.emplace(key, std::move(font));
  return result;
}

std::string ZQP_font_family(const ZQP_Font *font) { return font ? font->family : ""; }
std::string ZQP_font_display_name(const ZQP_Font *font) {
  // The plain styles are left out: "FreeSans" for the regular face, "FreeSans Bold" for the bold
  // one.
  if (!font) return "";
  return font->style == "Regular" || font->style == "Book" || font->style == "Medium" ? font->family
                                                                                       : font->family + " " + font->style;
}
double ZQP_font_size(const ZQP_Font *font) { return font ? font->size : 0; }
uint32_t ZQP_font_traits(const ZQP_Font *font) { return font ? font->traits : 0; }
double ZQP_font_ascender(const ZQP_Font *font) { return font ? font->ascender : 0; }
double ZQP_font_descender(const ZQP_Font *font) { return font ? font->descender : 0; }

double ZQP_font_text_width(const ZQP_Font *font, const std::string &utf8) {
  // A description exists only if ZQP_pango() gave its table when the font was made.
  if (!font || utf8.empty() || !font->description) return 0;
  const ZQP_Pango *p = ZQP_pango();
  std::lock_guard<std::mutex> hold(font_lock);
  PangoLayout *layout = p->pango_layout_new(context(p));
  p->pango_layout_set_font_description(layout, font->description);
  p->pango_layout_set_text(layout, utf8.data(), static_cast<int>(ZQP_utf8_valid_length(utf8.data(), utf8.size())));
  PangoRectangle logical;
  // The logical rectangle is the advance, so trailing spaces count; the ink rectangle would leave
  // them out.
  p->pango_layout_get_extents(layout, nullptr, &logical);
  p->g_object_unref(layout);
  return static_cast<double>(logical.width) / PANGO_SCALE;
}

namespace {

// GLib's UTF-8 steps, opened on first use (pango, which draws the text,
// brings GLib too, but a length check needs no fonts).
#define ZQP_FONTS_GLIB_FUNCTIONS(X) X(g_unichar_to_utf8) X(g_utf8_validate)
// The one list makes both the slots and their binding, so a function added to it gets both.
struct Fonts_Glib {
  ZQP_FONTS_GLIB_FUNCTIONS(ZQP_OPTIONAL_SLOT)
  void bind(ZQP_Optional_Library &found) { ZQP_FONTS_GLIB_FUNCTIONS(ZQP_OPTIONAL_BIND) }
};
#undef ZQP_FONTS_GLIB_FUNCTIONS

const Fonts_Glib *fonts_glib() {
  return ZQP_optional_table<Fonts_Glib>("Text measuring", ZQP_GLIB_SONAME, nullptr);
}

}  // namespace

double ZQP_font_character_width(const ZQP_Font *font, char32_t character) {
  // Surrogates (0xD800 to 0xDFFF) and values above 0x10FFFF are not characters and have no valid
  // UTF-8 form.
  if (!font || character == 0 || character > 0x10FFFF || (character >= 0xD800 && character < 0xE000)) return 0;
  {
    // The lock is released before measuring, because ZQP_font_text_width takes it itself. Two
    // threads may then measure the same character; they store the same width.
    std::lock_guard<std::mutex> hold(font_lock);
    auto it = font->widths.find(character);
    if (it != font->widths.end()) return it->second;
  }
  const Fonts_Glib *glib = fonts_glib();
  if (!glib) return 0;
  // GLib writes at most 6 bytes and no closing zero, so the string below is made with the length.
  char buffer[8];
  const int length = glib->g_unichar_to_utf8(static_cast<gunichar>(character), buffer);
  const double width = ZQP_font_text_width(font, std::string(buffer, static_cast<size_t>(length)));
  std::lock_guard<std::mutex> hold(font_lock);
  // The font is const to callers, but the widths are only a memory of measured results. The
  // objects themselves are made non-const in ZQP_font_named.
  const_cast<ZQP_Font *>(font)->widths[character] = width;
  return width;
}

size_t ZQP_utf8_valid_length(const char *utf8, size_t length) {
  const Fonts_Glib *glib = fonts_glib();
  if (!utf8 || length == 0 || !glib) return 0;
  // Keeps the result within an int, to which the callers cast it for pango.
  if (length > 0x7FFFFFFF) length = 0x7FFFFFFF;
  const gchar *end = nullptr;
  // The end is set whether or not the bytes are valid: it points at the first bad byte, or past
  // the last one. "ab", 0xFF, "c" gives 2. A zero byte ends the valid part too.
  glib->g_utf8_validate(utf8, static_cast<gssize>(length), &end);
  return static_cast<size_t>(end - utf8);
}

namespace {

// Whether the context's matrix keeps shapes as they are up to size and
// position: the same scale on both axes (either may be mirrored), neither
// turned nor sheared.
bool fonts_matrix_is_upright(cairo_t *context) {
  cairo_matrix_t m;
  cairo_get_matrix(context, &m);
  // Absolute values let mirrored axes pass: scales 2 and -2 are upright, 2 and 2.1 are not. The
  // tolerance is relative, so it holds at any zoom.
  const double x = std::fabs(m.xx), y = std::fabs(m.yy);
  return m.xy == 0 && m.yx == 0 && std::fabs(x - y) <= 1e-9 * std::max(x, y);
}

// The layout of a line drawn into the context. Under an upright matrix the
// layout follows the context, as text set for its device. Under any other
// (a page stretched to a size of other proportions, a turned or sheared
// label) the glyphs are placed as in the unturned text at one point per
// unit, without the device's rounding, and the context's matrix then
// carries them, outlines and spacing alike: the device neither squeezes
// nor spreads them, and an image places them where a PDF does.
PangoLayout *fonts_line_layout(const ZQP_Pango *p, cairo_t *context) {
  if (fonts_matrix_is_upright(context)) return p->pango_cairo_create_layout(context);
  // The font map is cairo's shared one and is not released here; the context made from it is ours.
  PangoContext *layout_context = p->pango_font_map_create_context(p->pango_cairo_font_map_get_default());
  if (!layout_context) return nullptr;
  cairo_font_options_t *options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  p->pango_cairo_context_set_font_options(layout_context, options);
  cairo_font_options_destroy(options);
  p->pango_context_set_round_glyph_positions(layout_context, FALSE);
  PangoLayout *layout = p->pango_layout_new(layout_context);
  // The layout holds its own reference to the context, so ours can go.
  p->g_object_unref(layout_context);
  return layout;
}

}  // namespace

namespace {

std::mutex text_observer_lock;
ZQP_Text_Line_Observer text_observer = nullptr;
void *text_observer_info = nullptr;
// One flag per thread: an observer running on one thread does not hide lines that another draws.
thread_local bool text_observer_running = false;

}  // namespace

void ZQP_set_text_line_observer(ZQP_Text_Line_Observer observer, void *info) {
  // Both values change under one lock, so a drawing thread never pairs a new observer with the old
  // info.
  std::lock_guard<std::mutex> hold(text_observer_lock);
  text_observer = observer;
  text_observer_info = info;
}

void ZQP_font_draw_line(cairo_t *context, const ZQP_Font *font, const std::string &utf8, bool glyph_runs) {
  if (!context || !font || !font->absolute_description) return;
  if (!text_observer_running) {
    ZQP_Text_Line_Observer observer = nullptr;
    void *info = nullptr;
    {
      // Copied out and unlocked before the call, so the observer may itself set another observer
      // without a deadlock.
      std::lock_guard<std::mutex> hold(text_observer_lock);
      observer = text_observer;
      info = text_observer_info;
    }
    if (observer) {
      text_observer_running = true;
      observer(info, context, font, utf8, glyph_runs);
      text_observer_running = false;
    }
  }
  const size_t length = ZQP_utf8_valid_length(utf8.data(), utf8.size());
  if (length == 0) return;
  const ZQP_Pango *p = ZQP_pango();
  PangoLayout *layout = fonts_line_layout(p, context);
  if (!layout) return;
  p->pango_layout_set_font_description(layout, font->absolute_description);
  p->pango_layout_set_text(layout, utf8.data(), static_cast<int>(length));
  p->pango_layout_set_single_paragraph_mode(layout, TRUE);
  if (PangoLayoutLine *line = p->pango_layout_get_line_readonly(layout, 0)) {
    if (!glyph_runs) {
      cairo_move_to(context, 0, 0);
      p->pango_cairo_show_layout_line(context, line);
    } else {
      // Each run starts where the advances of those before it end: runs 10.5 and 4 wide start at 0
      // and 10.5, and a third would start at 14.5.
      double x = 0;
      for (GSList *item = line->runs; item; item = item->next) {
        auto *run = static_cast<PangoGlyphItem *>(item->data);
        cairo_move_to(context, x, 0);
        p->pango_cairo_show_glyph_string(context, run->item->analysis.font, run->glyphs);
        x += double(p->pango_glyph_string_get_width(run->glyphs)) / PANGO_SCALE;
      }
    }
  }
  p->g_object_unref(layout);
}
