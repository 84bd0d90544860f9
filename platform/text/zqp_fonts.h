// Fonts of the platform layer, on fontconfig and pango (loaded on first
// use): the installed
// families and their members, fonts looked up by the system's own font
// names through an alias table, their metrics and text widths. Sizes are
// points and widths are points (one point per unit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;

// A font: the same pointer for the same family, face and size for the life
// of the process (fonts are never freed).
struct ZQP_Font;

struct ZQP_Font_Member {
  std::string name;          // "Family-Style" ("FreeSans-Bold")
  std::string display_name;  // "Bold"
  uint32_t traits;           // ZQP_FONT_* bits
};

enum ZQP_Font_Trait : uint32_t {
  ZQP_FONT_ITALIC = 1,
  ZQP_FONT_BOLD = 2,
  ZQP_FONT_MONOSPACE = 1024,
};

// The installed family a document's family name maps to ("Helvetica" ->
// "FreeSans", "Times" -> "FreeSerif", "Courier" -> "FreeMono", "Menlo" ->
// "DejaVu Sans Mono"); the name itself when it has no alias.
std::string ZQP_font_alias(const std::string &family);
// Installed families, sorted without regard to case.
std::vector<std::string> ZQP_font_families();
// Every installed face as "Family-Style", sorted without regard to case.
std::vector<std::string> ZQP_font_names();
std::vector<ZQP_Font_Member> ZQP_font_members(const std::string &family);

// The font of a name ("Helvetica", "Helvetica-Bold", "HelveticaNeue",
// "Menlo-Regular", "FreeSerif-Italic") at a size, or nil when its family
// (after the alias table) is not installed or the size is not positive.
ZQP_Font *ZQP_font_named(const std::string &name, double size);
std::string ZQP_font_family(const ZQP_Font *font);
std::string ZQP_font_display_name(const ZQP_Font *font);
double ZQP_font_size(const ZQP_Font *font);
uint32_t ZQP_font_traits(const ZQP_Font *font);
double ZQP_font_ascender(const ZQP_Font *font);
// Negative: below the base line.
double ZQP_font_descender(const ZQP_Font *font);
// Advance width of UTF-8 text laid out in one line.
double ZQP_font_text_width(const ZQP_Font *font, const std::string &utf8);
// Advance width of one character.
double ZQP_font_character_width(const ZQP_Font *font, char32_t character);

// The length of the longest start of the bytes that is valid UTF-8 (text
// is laid out as far as it is valid).
size_t ZQP_utf8_valid_length(const char *utf8, size_t length);
// Lays out one line of UTF-8 text (as far as it is valid) in the font, one
// point per user unit of the context, and draws it with the start of its
// base line at the origin, in the context's current source. With
// `glyph_runs` each run of the line is drawn on its own, else the line in
// one piece.
void ZQP_font_draw_line(cairo_t *context, const ZQP_Font *font, const std::string &utf8, bool glyph_runs);

// Sees every line ZQP_font_draw_line is about to draw, with the context as
// the line will be drawn into it (its matrix, its target) and the other
// arguments; lines drawn while the observer runs (on its thread) are not
// shown to it. For tests that look at where text lands on a page. Nil
// stops it.
using ZQP_Text_Line_Observer = void (*)(void *info, cairo_t *context, const ZQP_Font *font, const std::string &utf8,
                                        bool glyph_runs);
void ZQP_set_text_line_observer(ZQP_Text_Line_Observer observer, void *info);
