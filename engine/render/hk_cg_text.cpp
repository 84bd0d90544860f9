// Text and PDF data of the cairo drawing context: text laid out with pango
// in the cached text attributes (engine/render/hk_cg_text_attributes.h) at
// the text matrix, rotated text run by run; PDF bytes read sequentially by
// the context and drawn through the platform's PDF layer.
#include <cairo.h>

#include <cstring>

#include "engine/render/hk_cg_drawing_context.h"
#include "engine/render/hk_cg_text_attributes.h"
#include "foundation/collections/kof_string.h"
#include "platform/graphics/zqp_graphics.h"
#include "platform/pdf/zqp_pdf.h"

void HK_CG_Drawing_Context::HK_show_text_kind_box(ZQ_Root *text, uint32_t, KOG_Rect) {
  auto *attributes = dynamic_cast<HK_CG_Text_Attributes *>(text_attributes);
  // Without a font of the context's own, text follows the font the kit set
  // on the drawing device (KOT_set_in_context), also when it changes.
  ZQP_Font *device_font = font ? nullptr : ZQP_context_font(device);
  if (attributes && !font && attributes->context_font != device_font) attributes = nullptr;
  if (!attributes) {
    HK_drop_text_attributes();
    attributes = HK_new_text_attributes(font, HK_color_record(text_color), device_font);
    if (!attributes) return;
    text_attributes = attributes;
  }
  if (device) HK_draw_text_line(device, attributes, HK_text_utf8_value(text), text_matrix, draws_glyph_runs != 0);
  // The text leaves the device's fill colour at the text colour.
  const KOT_Color_Record &text_record = HK_color_record(text_color);
  if (!HK_color_records_equal(&text_record, &HK_color_record(fill_color))) {
    if (device && attributes->has_color) HK_send_fill_record(uint32_t(HK_color_record(fill_color).type), text_record);
    HK_set_color_record(fill_color, text_record);
  }
}

void HK_CG_Drawing_Context::HK_draw_text_outline_kind_origin_margin_bounds_frame_transform(
    ZQ_Root *text, KOG_Float_Point_Array *, uint32_t kind, KOG_Point origin, KOG_Point, KOG_Rect bounds,
    KOG_Rect frame, KOT_Affine m) {
  draws_glyph_runs = (m.a12 != 0 || m.a21 != 0) ? 1 : 0;
  const double ax = m.a11 * origin.x + m.a12 * origin.y;
  const double ay = m.a21 * origin.x + m.a22 * origin.y;
  const KOT_Affine matrix{m.a11, m.a12, m.a21, m.a22, m.tx + ax, m.ty + ay};
  text_matrix = matrix;
  const double dx = frame.first.x + ax, dy = frame.first.y + ay;
  const KOG_Rect box{{bounds.first.x + dx, bounds.first.y + dy}, {bounds.second.x + dx, bounds.second.y + dy}};
  HK_show_text_kind_box(text, kind, box);
  text_matrix = HK_inverse_affine(matrix);
  draws_glyph_runs = 0;
}

uint32_t HK_CG_Drawing_Context::HK_pdf_get_bytes_count(void *buffer, uint32_t count) {
  if (!pdf_source || !buffer) return 0;
  const uint32_t length = pdf_source->length;
  if (pdf_read_position >= length) return 0;
  const uint32_t remaining = length - pdf_read_position;
  const uint32_t n = count < remaining ? count : remaining;
  memcpy(buffer, pdf_source->characters + pdf_read_position, n);
  pdf_read_position += n;
  return n;
}

uint32_t HK_CG_Drawing_Context::HK_pdf_skip_forward(uint32_t count) {
  const uint32_t length = pdf_source ? pdf_source->length : 0;
  const uint32_t remaining = pdf_read_position < length ? length - pdf_read_position : 0;
  const uint32_t n = count < remaining ? count : remaining;
  pdf_read_position += n;
  return n;
}

void HK_CG_Drawing_Context::HK_pdf_rewind() { pdf_read_position = 0; }

void HK_CG_Drawing_Context::HK_draw_pdf_bytes_in_rect(KOF_String *bytes, KOT_Float_Box) {
  if (!bytes || bytes->length == 0 || !device) return;
  pdf_read_position = 0;
  pdf_source = bytes;
  ZQP_Pdf_Byte_Source source;
  source.info = this;
  source.get_bytes = [](void *info, void *buffer, size_t count) -> size_t {
    const uint32_t request = count > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(count);
    return static_cast<HK_CG_Drawing_Context *>(info)->HK_pdf_get_bytes_count(buffer, request);
  };
  source.skip_forward = [](void *info, size_t count) -> size_t {
    const uint32_t request = count > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(count);
    return static_cast<HK_CG_Drawing_Context *>(info)->HK_pdf_skip_forward(request);
  };
  source.rewind = [](void *info) { static_cast<HK_CG_Drawing_Context *>(info)->HK_pdf_rewind(); };
  ZQP_pdf_draw_first_page(device, source);
  pdf_read_position = 0;
  pdf_source = nullptr;
}
