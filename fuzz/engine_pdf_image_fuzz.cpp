// Fuzzes drawing outside bytes through the engine's cairo drawing context:
// the bytes drawn as PDF data (read piece by piece by the context) and, as
// every image type the image facade decodes, drawn as an image with a
// composite code and a transform taken from the first bytes, and as a
// cached image. Whatever the bytes, nothing reads outside them and the
// context stays usable.
#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/render/hk_cg_drawing_context.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "platform/images/zqp_images.h"
#include "toolkit/kit/koi_image.h"

// The system's font and PDF libraries keep caches for the life of the
// process that the leak checker cannot see through (read only under it).
extern "C" const char *__lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libpango-1.0.so\nleak:libpangocairo-1.0.so\nleak:libpangoft2-1.0.so\n"
         "leak:libharfbuzz.so\nleak:libfreetype.so\nleak:libcairo.so\nleak:libpoppler\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 1 << 18) return 0;
  static bool limited = (ZQP_set_image_pixel_limit(1 << 20), true);
  (void)limited;
  std::vector<uint8_t> exact(data, data + size);  // ASan sees reads past the end

  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 32);
  HK_CG_Drawing_Context *context = (new HK_CG_Drawing_Context)->KOF_init();
  context->set_HK_cg_context(cairo_create(surface));
  context->HK_reset_graphics_state();

  KOF_String *pdf = (new KOF_String)->KOF_init_with_capacity(uint32_t(size) + 1);
  pdf->KOF_append_characters_length(reinterpret_cast<const char *>(exact.data()), uint32_t(size));
  context->HK_draw_pdf_bytes_in_rect(pdf, KOT_Float_Box{{0, 0}, {32, 32}});
  if (context->get_HK_pdf_source() != nullptr || context->get_HK_pdf_read_position() != 0) std::abort();
  pdf->KOF_release();

  KOF_Bytes *bytes = (new KOF_Bytes)->KOF_init_with_length(uint32_t(size));
  if (size) memcpy(bytes->elements, exact.data(), size);
  const uint32_t operation = size ? exact[0] % 12 : 2;
  const float shear = size > 1 ? float(int(exact[1]) - 128) / 64 : 0;
  for (int32_t hint : {2, 3}) {
    KOI_Image *image = (new KOI_Image)->KOI_init_with_bytes_type(bytes, hint);
    context->KOT_draw_image_data_type_operation_size_alpha_transform(
        image, 0, operation, KOT_Float_Point{20, 10}, 0.5f, KOT_Affine{1, shear, 0, 1, 2, 3});
    context->set_KOT_ghosted(uint8_t(hint == 3));
    context->KOT_draw_image_data_type_highlighted_from_to(image, 0, 0, KOT_Float_Box{{0.5f, 0.5f}, {9, 9}},
                                                          KOT_Float_Box{{0.5f, 0.5f}, {30.2f, 12.7f}});
    image->KOF_release();
  }
  bytes->KOF_release();
  if (cairo_status(context->get_HK_cg_context()) != CAIRO_STATUS_SUCCESS) std::abort();
  context->KOF_release();
  cairo_surface_destroy(surface);
  return 0;
}
