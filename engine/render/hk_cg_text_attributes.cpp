#include "engine/render/hk_cg_text_attributes.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <mutex>

#include "engine/render/hk_cg_drawing_context.h"
#include "engine/render/internal/hk_cg_device_state.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "platform/text/zqp_fonts.h"

namespace {

std::mutex g_address_lock;
std::string &support_address() {
  static std::string address = "support@example.invalid";
  return address;
}

// The platform font of the context's font: its family name and point size
// through the alias table; nil when it is not installed.
ZQP_Font *platform_font(HK_Font_Interface *font) {
  if (!font) return nullptr;
  ZQ_Ref<KOF_String> family((new KOF_String)->KOF_init());
  font->KOT_append_family_name(family.get());
  const float size = font->get_KOT_point_size();
  const std::string name = family->KOF_utf8_value();
  if (name.empty() || !(size > 0)) return nullptr;
  return ZQP_font_named(name, size);
}

}  // namespace

void HK_set_support_address(const std::string &address) {
  std::lock_guard<std::mutex> hold(g_address_lock);
  support_address() = address;
}

std::string HK_support_address() {
  std::lock_guard<std::mutex> hold(g_address_lock);
  return support_address();
}

std::string HK_text_utf8_value(ZQ_Root *text) {
  if (auto *wide = dynamic_cast<KOF_Widestring *>(text)) return wide->KOF_utf8_value();
  auto *string = dynamic_cast<KOF_String *>(text);
  if (!string || string->length == 0) return std::string();
  std::string utf8 = string->KOF_utf8_value();
  if (!utf8.empty()) return utf8;
  // Byte text that is not UTF-8: each byte is its own character.
  for (uint32_t i = 0; i < string->length; i++) {
    const unsigned char c = static_cast<unsigned char>(string->characters[i]);
    if (c < 0x80) {
      utf8 += char(c);
    } else {
      utf8 += char(0xC0 | (c >> 6));
      utf8 += char(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

HK_CG_Text_Attributes *HK_CG_Text_Attributes::KOF_init() {
  ZQ_Root::KOF_init();
  return this;
}

HK_CG_Text_Attributes::~HK_CG_Text_Attributes() {}

HK_CG_Text_Attributes *HK_new_text_attributes(HK_Font_Interface *font, KOT_Color_Record color,
                                              ZQP_Font *context_font) {
  ZQP_Font *installed = font ? platform_font(font) : context_font;
  if (!installed) {
    KOF_console_printf("Font is nil trap. Please report this condition to %s.\n", HK_support_address().c_str());
    return nullptr;
  }
  auto *attributes = (new HK_CG_Text_Attributes)->KOF_init();
  attributes->font = font;
  if (!font) attributes->context_font = context_font;
  attributes->drawn_font = installed;
  HK_Device_Color rgba;
  if (HK_device_color_for_record(color, &rgba)) {
    attributes->has_color = 1;
    attributes->red = rgba.red;
    attributes->green = rgba.green;
    attributes->blue = rgba.blue;
    attributes->alpha = rgba.alpha;
  } else {
    fputs("Cannot convert color space (ZQ_make_cg_color:)\n", stdout);
    fflush(stdout);
  }
  return attributes;
}

void HK_draw_text_line(cairo_t *device, const HK_CG_Text_Attributes *attributes, const std::string &utf8,
                       const KOT_Affine &m, bool glyph_runs) {
  if (!device || !attributes || utf8.empty() || utf8.size() > 0x7FFFFFFF) return;
  // Invalid UTF-8 is laid out as far as it is valid.
  if (ZQP_utf8_valid_length(utf8.data(), utf8.size()) == 0) return;
  if (!HK_affine_is_sendable(m)) return;  // text of no extent
  cairo_matrix_t matrix;
  HK_cairo_matrix_of_affine(m, &matrix);
  cairo_save(device);
  cairo_transform(device, &matrix);
  // Glyphs are laid out downward: on a device whose y axis points up (a
  // page drawn with its origin at the bottom left) they are turned back
  // upright about the baseline, as the page writer writes them.
  cairo_matrix_t user_to_device;
  cairo_get_matrix(device, &user_to_device);
  if (user_to_device.xx * user_to_device.yy - user_to_device.xy * user_to_device.yx < 0) cairo_scale(device, 1, -1);
  if (attributes->has_color)
    cairo_set_source_rgba(device, attributes->red, attributes->green, attributes->blue, attributes->alpha);
  ZQP_font_draw_line(device, attributes->drawn_font, utf8, glyph_runs);
  cairo_restore(device);
}

extern "C" void HK_cg_text_attributes_class_setup(int32_t) {}

ZQ_DEFINE_CLASS(HK_CG_Text_Attributes, ZQ_Root, {}, {})
