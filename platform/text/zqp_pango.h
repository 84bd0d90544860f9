// The text layout library (pango, with its cairo and FreeType font maps) is
// loaded on first use like the layer's other optional libraries: a program
// that lays out no text does not map it, nor harfbuzz, fribidi and the rest
// it pulls in, at start-up. Only the layer's text and drawing files use this
// table; its slots carry the functions' own names. The object library the
// layout library brings with it is reached through it too (its objects'
// release), so the layer does not link it.
#pragma once

#include <pango/pangocairo.h>
#include <pango/pangoft2.h>

#include <string>

#define ZQP_PANGO_FUNCTIONS(X)            \
  X(pango_font_description_new)           \
  X(pango_font_description_free)          \
  X(pango_font_description_set_family)    \
  X(pango_font_description_set_weight)    \
  X(pango_font_description_set_style)     \
  X(pango_font_description_set_size)      \
  X(pango_font_description_set_absolute_size) \
  X(pango_font_map_create_context)        \
  X(pango_font_map_load_font)             \
  X(pango_font_get_metrics)               \
  X(pango_font_metrics_get_ascent)        \
  X(pango_font_metrics_get_descent)       \
  X(pango_font_metrics_unref)             \
  X(pango_layout_new)                     \
  X(pango_layout_set_font_description)    \
  X(pango_layout_set_text)                \
  X(pango_layout_get_extents)             \
  X(pango_layout_set_single_paragraph_mode) \
  X(pango_layout_get_line_readonly)       \
  X(pango_layout_set_alignment)           \
  X(pango_layout_set_justify)             \
  X(pango_layout_set_width)               \
  X(pango_layout_set_wrap)                \
  X(pango_glyph_string_get_width)         \
  X(pango_context_set_round_glyph_positions) \
  X(g_object_unref)

#define ZQP_PANGO_FT2_FUNCTIONS(X) \
  X(pango_ft2_font_map_new)        \
  X(pango_ft2_font_map_set_resolution)

#define ZQP_PANGO_CAIRO_FUNCTIONS(X) \
  X(pango_cairo_create_layout)       \
  X(pango_cairo_font_map_get_default) \
  X(pango_cairo_context_set_font_options) \
  X(pango_cairo_show_layout)         \
  X(pango_cairo_show_layout_line)    \
  X(pango_cairo_show_glyph_string)

struct ZQP_Pango {
#define ZQP_PANGO_SLOT(name) decltype(&::name) name = nullptr;
  ZQP_PANGO_FUNCTIONS(ZQP_PANGO_SLOT)
  ZQP_PANGO_FT2_FUNCTIONS(ZQP_PANGO_SLOT)
  ZQP_PANGO_CAIRO_FUNCTIONS(ZQP_PANGO_SLOT)
#undef ZQP_PANGO_SLOT
};

// The table, loaded by the first caller; nil (with the report naming what
// is missing in `error`, when given) if a library or function is missing.
const ZQP_Pango *ZQP_pango(std::string *error = nullptr);
