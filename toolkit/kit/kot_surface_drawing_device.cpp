/*
 * Paints views onto a Cairo surface, turning view coordinates, where y grows upward, into surface
 * coordinates, where y grows downward. Beginning an embedded view pushes a mapping and saves and
 * clips the Cairo context; ending it pops both. Images, swatches and text drawn in between are
 * placed through the top mapping, so begins and ends must be paired and properly nested.
 */
#include "toolkit/kit/kot_surface_drawing_device.h"

#include "toolkit/kit/koi_color.h"
#include "toolkit/kit/koi_menu.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "platform/graphics/zqp_graphics.h"
#include "toolkit/kit/koi_text.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_font.h"

namespace {

// Pango's alignment of a kit alignment code: 0 left, 1 right, 2 center, 3 justified.
int32_t text_alignment(uint32_t code) {
  // Code 1 and any unlisted code fall to left.
  switch (code) {
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    default: return 0;
  }
}

// Wrapping of a line-break code: 0 words, 1 characters, 2 one clipped line.
int32_t text_wrap(uint32_t code) {
  // Codes 3 to 6 all give one clipped line; 0, 1 and anything above 6 wrap at words.
  if (code == 2) return 1;
  if (code >= 3 && code <= 6) return 2;
  return 0;
}

}  // namespace

ZQ_DEFINE_CLASS(KOT_Surface_Drawing_Device, KOT_Drawing_Device, {}, {})

KOT_Surface_Drawing_Device *KOT_Surface_Drawing_Device::KOF_init() {
  KOT_Drawing_Device::KOF_init();
  return this;
}

// Takes a reference to the device that the destructor gives back. The height must be in the same
// units as the mapped coordinates, because each y is subtracted from it.
KOT_Surface_Drawing_Device *KOT_Surface_Drawing_Device::KOT_init_with_device_height(ZQP_Graphics_Device *target,
                                                                                    double height) {
  KOF_init();
  device = ZQP_graphics_device_retain(target);
  surface_height = height;
  does_use_cached_images = 1;
  return this;
}

KOT_Surface_Drawing_Device::~KOT_Surface_Drawing_Device() { ZQP_graphics_device_release(device); }

KOT_Mapping KOT_Surface_Drawing_Device::current() const {
  // With no view open the mapping is the identity, so rectangles count directly from the surface's
  // bottom left corner.
  return depth ? mappings[depth - 1] : KOT_Mapping{1, 1, 0, 0};
}

void KOT_Surface_Drawing_Device::surface_rectangle(KOT_Rectangle r, double *x, double *y, double *width,
                                                   double *height) const {
  KOT_Mapping m = current();
  // Both corners are mapped before they are sorted, so a negative scale still gives a positive
  // width and height. On a surface 800 high with the identity mapping, y from 100 to 150 becomes a
  // top of 800 - 150 = 650 and a height of 50.
  double x0 = r.minimum.x * m.sx + m.tx, x1 = r.maximum.x * m.sx + m.tx;
  double y0 = r.minimum.y * m.sy + m.ty, y1 = r.maximum.y * m.sy + m.ty;
  *x = std::min(x0, x1);
  *width = std::fabs(x1 - x0);
  *y = surface_height - std::max(y0, y1);
  *height = std::fabs(y1 - y0);
}

void KOT_Surface_Drawing_Device::KOT_begin_embedded_view_name_flags_frame_bounds(ZQ_Root *view, KOF_String *,
                                                                                 uint32_t flags,
                                                                                 KOT_Rectangle frame,
                                                                                 KOT_Rectangle bounds) {
  // The flags travel as the kind, which the callee ignores, and the null color means no background
  // is painted.
  KOT_begin_embedded_view_kind_color_frame_bounds(view, flags, nullptr, frame, bounds);
}

void KOT_Surface_Drawing_Device::KOT_end_embedded_view(ZQ_Root *view) { KOT_end_embedded_view_kind(view, 0); }

void KOT_Surface_Drawing_Device::KOT_begin_embedded_view_kind_color_frame_bounds(ZQ_Root *, uint32_t,
                                                                                 ZQ_Root *color,
                                                                                 KOT_Rectangle frame,
                                                                                 KOT_Rectangle bounds) {
  cairo_t *context = ZQP_graphics_device_context(device);
  // A begin that cannot be carried out is only counted, so that its matching end does not pop a
  // mapping or Cairo state belonging to an enclosing view.
  if (!context || depth == k_depth) {
    ++skipped;
    return;
  }
  // The view's bounds map onto its frame in the enclosing view.
  double bw = bounds.maximum.x - bounds.minimum.x, bh = bounds.maximum.y - bounds.minimum.y;
  // Empty bounds get a scale of 1 instead of a division by zero.
  double sx = bw != 0 ? (frame.maximum.x - frame.minimum.x) / bw : 1;
  double sy = bh != 0 ? (frame.maximum.y - frame.minimum.y) / bh : 1;
  KOT_Mapping parent = current();
  // Bounds from 0 to 100 on a frame from 50 to 250 give a scale of 2 and an offset of 50, so x =
  // 10 lands at 70 in the enclosing view.
  KOT_Mapping local = {sx, sy, frame.minimum.x - bounds.minimum.x * sx, frame.minimum.y - bounds.minimum.y * sy};
  // The local mapping applies first and the parent's second, which folds the whole chain of views
  // into one entry. With a parent scale of 1 and offset of 20, that 70 becomes 90.
  mappings[depth++] = {parent.sx * local.sx, parent.sy * local.sy, parent.sx * local.tx + parent.tx,
                       parent.sy * local.ty + parent.ty};
  // The new mapping is already on top here, so the bounds come out where the frame lies. Cairo
  // intersects the clip with the current one, which keeps a view inside its ancestors until the
  // matching restore.
  double x, y, width, height;
  surface_rectangle(bounds, &x, &y, &width, &height);
  cairo_save(context);
  cairo_rectangle(context, x, y, width, height);
  cairo_clip(context);
  if (auto *value = dynamic_cast<KOT_Color_Value *>(color)) {
    const KOT_Color_Record &c = value->color;
    // The paint fills the whole clip, that is, the visible part of the view. A color of another
    // model, or one with zero alpha, leaves what lies beneath untouched.
    if (c.type == KOT_COLOR_MODEL_RGB && c.component_4 > 0) {
      cairo_set_source_rgba(context, c.component_1, c.component_2, c.component_3, c.component_4);
      cairo_paint(context);
    }
  }
}

void KOT_Surface_Drawing_Device::KOT_end_embedded_view_kind(ZQ_Root *, uint32_t) {
  // Skipped begins are the innermost ones, so their ends arrive first. Two begins past the limit
  // raise the count to 2; the next two ends only lower it, and the third pops a real mapping.
  if (skipped) {
    --skipped;
    return;
  }
  // A surplus end is ignored, since a restore without a matching save would put the Cairo context
  // into an error state.
  if (!depth) return;
  --depth;
  cairo_restore(ZQP_graphics_device_context(device));
}

void KOT_Surface_Drawing_Device::KOT_draw_cg_image_data_type_composite_type_size_in_rectangle(
    ZQP_Image *image, int32_t, int32_t composite, KOT_Point, KOT_Rectangle rectangle) {
  if (!image || !device) return;
  double x, y, width, height;
  surface_rectangle(rectangle, &x, &y, &width, &height);
  // Codes outside 1 to 10 become 2, so both 0 and 11 are drawn as 2.
  int32_t code = composite >= 1 && composite <= 10 ? composite : 2;
  ZQP_draw_image_in_rectangle(ZQP_graphics_device_context(device), image, x, y, width, height, code, 1.0);
}

// Draws a view's own content in its bounds coordinates, so the view's embedding must be open for
// it to land in the right place. The casts also accept subclasses, and the first match decides. A
// view of no listed kind leaves the text null and draws nothing.
void KOT_Surface_Drawing_Device::KOT_draw_view_content(ZQ_Root *view) {
  if (!device) return;
  if (auto *swatch = dynamic_cast<KOT_Color_Swatch_View *>(view)) {
    const KOT_Swatch_Paint paint = swatch->KOT_swatch_paint();
    ZQP_Swatch_Style style;
    style.red = paint.red;
    style.green = paint.green;
    style.blue = paint.blue;
    style.alpha = paint.alpha;
    style.triangles = paint.draws_triangles;
    style.fill = paint.draws_fill;
    style.border_gray = paint.border_gray;
    double x, y, width, height;
    surface_rectangle(swatch->KOI_bounds, &x, &y, &width, &height);
    ZQP_draw_swatch(ZQP_graphics_device_context(device), x, y, width, height, style);
    return;
  }
  KOF_Widestring *text = nullptr;
  KOT_Font *font = nullptr;
  KOT_Color_Value *color = nullptr;
  // These defaults mean left aligned and wrapped at words. A pop-up button keeps both, and with no
  // font or color set it is drawn in Helvetica 12.
  uint32_t alignment = 1, line_break = 0;
  KOT_Rectangle bounds{};
  if (auto *label = dynamic_cast<KOI_Label *>(view)) {
    text = label->KOI_text_widestring;
    font = label->KOI_content_text_font;
    color = label->KOI_text_color;
    alignment = label->KOI_text_alignment_type;
    line_break = label->KOI_line_break_type;
    bounds = label->KOI_bounds;
  } else if (auto *pop_up = dynamic_cast<KOI_Pop_Up_Button *>(view)) {
    // A pop-up button shows the title of its selection.
    text = pop_up->get_KOI_title();
    bounds = pop_up->KOI_bounds;
  } else if (auto *plain = dynamic_cast<KOI_Text *>(view)) {
    text = plain->KOI_widestring_value;
    font = plain->KOI_content_text_font;
    color = plain->KOI_text_color;
    alignment = plain->KOI_text_alignment_type;
    bounds = plain->KOI_bounds;
  }
  if (!text || text->length == 0) return;
  std::string utf8 = text->KOF_utf8_value();
  std::string font_name = font && font->font_name ? font->font_name->KOF_utf8_value() : "Helvetica";
  ZQP_Text_Style style;
  // The style holds only a pointer into the local string, which must therefore live until the draw
  // call below.
  style.font_name = font_name.c_str();
  style.font_size = font && font->font_size > 0 ? font->font_size : 12;
  style.alignment = text_alignment(alignment);
  style.wrap = text_wrap(line_break);
  // Without an RGB color the style keeps its own initial color.
  if (color && color->color.type == KOT_COLOR_MODEL_RGB) {
    style.red = color->color.component_1;
    style.green = color->color.component_2;
    style.blue = color->color.component_3;
    style.alpha = color->color.component_4;
  }
  double x, y, width, height;
  surface_rectangle(bounds, &x, &y, &width, &height);
  ZQP_draw_text(ZQP_graphics_device_context(device), utf8.data(), utf8.size(), x, y, width, height, style);
}
