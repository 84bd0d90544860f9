#include "platform/text/zqp_fonts.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangoft2.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>

struct ZQP_Font {
  std::string family;
  std::string style;  // the face's own style word ("Bold", "Regular")
  double size = 0;
  uint32_t traits = 0;
  double ascender = 0, descender = 0;
  PangoFontDescription *description = nullptr;
  std::map<char32_t, double> widths;
};

namespace {

std::mutex font_lock;  // pango's font map is not thread-safe

std::string lower(std::string s) {
  for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool less_ignoring_case(const std::string &a, const std::string &b) {
  const std::string la = lower(a), lb = lower(b);
  return la != lb ? la < lb : a < b;
}

PangoFontMap *font_map() {
  static PangoFontMap *map = [] {
    PangoFontMap *m = pango_ft2_font_map_new();
    pango_ft2_font_map_set_resolution(PANGO_FT2_FONT_MAP(m), 72, 72);
    return m;
  }();
  return map;
}

PangoContext *context() {
  static PangoContext *c = pango_font_map_create_context(font_map());
  return c;
}

struct Face {
  std::string family, style;
  int weight, slant, spacing;
};

// Every installed face (family names as fontconfig gives their first one).
const std::vector<Face> &faces() {
  static std::vector<Face> all = [] {
    std::vector<Face> list;
    FcInit();
    FcPattern *pattern = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_SPACING, nullptr);
    FcFontSet *set = FcFontList(nullptr, pattern, objects);
    for (int i = 0; set && i < set->nfont; ++i) {
      FcChar8 *family = nullptr, *style = nullptr;
      int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, spacing = FC_PROPORTIONAL;
      if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
      FcPatternGetString(set->fonts[i], FC_STYLE, 0, &style);
      FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &weight);
      FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &slant);
      FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing);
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
  const std::string key = lower(squeeze(wanted));
  for (const Face &f : faces())
    if (lower(squeeze(f.family)) == key) return f.family;
  return "";
}

// Traits a style word asks for; false for a word that names no style.
bool style_traits(const std::string &style, uint32_t *traits) {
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
  auto it = aliases.find(lower(squeeze(family)));
  return it == aliases.end() ? family : it->second;
}

std::vector<std::string> ZQP_font_families() {
  std::lock_guard<std::mutex> hold(font_lock);
  std::set<std::string> unique;
  for (const Face &f : faces()) unique.insert(f.family);
  std::vector<std::string> list(unique.begin(), unique.end());
  std::sort(list.begin(), list.end(), less_ignoring_case);
  return list;
}

std::vector<std::string> ZQP_font_names() {
  std::lock_guard<std::mutex> hold(font_lock);
  std::set<std::string> unique;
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
    if (f.family != name || !seen.insert(f.style).second) continue;
    members.push_back({squeeze(f.family) + "-" + squeeze(f.style), f.style, traits_of(f)});
  }
  return members;
}

ZQP_Font *ZQP_font_named(const std::string &name, double size) {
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
    for (const Face &f : faces())
      if (f.family == installed && lower(squeeze(f.style)) == lower(style)) {
        wanted = traits_of(f) & (ZQP_FONT_BOLD | ZQP_FONT_ITALIC);
        found = true;
      }
    if (!found) return nullptr;
  }
  static std::map<std::tuple<std::string, uint32_t, double>, std::unique_ptr<ZQP_Font>> cache;
  auto key = std::make_tuple(installed, wanted, size);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second.get();

  auto font = std::make_unique<ZQP_Font>();
  font->family = installed;
  font->size = size;
  font->traits = wanted;
  font->style = "Regular";
  for (const Face &f : faces())
    if (f.family == installed && (traits_of(f) & (ZQP_FONT_BOLD | ZQP_FONT_ITALIC)) == wanted) {
      font->style = f.style;
      font->traits = traits_of(f);
      break;
    }
  font->description = pango_font_description_new();
  pango_font_description_set_family(font->description, installed.c_str());
  pango_font_description_set_weight(font->description, wanted & ZQP_FONT_BOLD ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(font->description, wanted & ZQP_FONT_ITALIC ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_font_description_set_size(font->description, static_cast<gint>(size * PANGO_SCALE));
  if (PangoFont *loaded = pango_font_map_load_font(font_map(), context(), font->description)) {
    PangoFontMetrics *metrics = pango_font_get_metrics(loaded, nullptr);
    font->ascender = static_cast<double>(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE;
    font->descender = -static_cast<double>(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE;
    pango_font_metrics_unref(metrics);
    g_object_unref(loaded);
  }
  ZQP_Font *result = font.get();
  cache.emplace(key, std::move(font));
  return result;
}

std::string ZQP_font_family(const ZQP_Font *font) { return font ? font->family : ""; }
std::string ZQP_font_display_name(const ZQP_Font *font) {
  if (!font) return "";
  return font->style == "Regular" || font->style == "Book" || font->style == "Medium" ? font->family
                                                                                       : font->family + " " + font->style;
}
double ZQP_font_size(const ZQP_Font *font) { return font ? font->size : 0; }
uint32_t ZQP_font_traits(const ZQP_Font *font) { return font ? font->traits : 0; }
double ZQP_font_ascender(const ZQP_Font *font) { return font ? font->ascender : 0; }
double ZQP_font_descender(const ZQP_Font *font) { return font ? font->descender : 0; }

double ZQP_font_text_width(const ZQP_Font *font, const std::string &utf8) {
  if (!font || utf8.empty()) return 0;
  std::lock_guard<std::mutex> hold(font_lock);
  PangoLayout *layout = pango_layout_new(context());
  pango_layout_set_font_description(layout, font->description);
  // Invalid UTF-8 is laid out as far as it is valid.
  const gchar *end = nullptr;
  g_utf8_validate(utf8.data(), static_cast<gssize>(utf8.size()), &end);
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(end - utf8.data()));
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  g_object_unref(layout);
  return static_cast<double>(logical.width) / PANGO_SCALE;
}

double ZQP_font_character_width(const ZQP_Font *font, char32_t character) {
  if (!font || character == 0 || character > 0x10FFFF || (character >= 0xD800 && character < 0xE000)) return 0;
  {
    std::lock_guard<std::mutex> hold(font_lock);
    auto it = font->widths.find(character);
    if (it != font->widths.end()) return it->second;
  }
  char buffer[8];
  const int length = g_unichar_to_utf8(static_cast<gunichar>(character), buffer);
  const double width = ZQP_font_text_width(font, std::string(buffer, static_cast<size_t>(length)));
  std::lock_guard<std::mutex> hold(font_lock);
  const_cast<ZQP_Font *>(font)->widths[character] = width;
  return width;
}
