// A program outside the build, compiled by the install test against the
// installed headers and libraries (pkg-config): it opens a book, draws its
// page 1 as a PNG through the engine's page-rendering call and checks that
// the page's text is there: at least 95 in 100 of the pixels that are dark
// in the reference image are dark in the drawing too.
//   zentrac_outside_render book.zqibook out.png reference.png
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/hk_library.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "platform/images/zqp_images.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool outside_dark(const ZQP_Bitmap &bitmap, size_t i) {
  return bitmap.pixels[i + 3] > 128 && (int(bitmap.pixels[i]) + bitmap.pixels[i + 1] + bitmap.pixels[i + 2]) / 3 < 128;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: %s book out.png reference.png\n", argv[0]);
    return 2;
  }
  KOT_set_run_mode(1);
  // The engine's start-up for drawing, before the book is read: the font
  // pool its labels take their fonts from.
  HK_prepare_drawing();
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(argv[1]);
  ZQ_Ref<KOT_Document> opened(KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5));
  auto *document = dynamic_cast<HK_Graphic_Document *>(opened.get());
  if (!document) {
    fprintf(stderr, "the book %s does not open\n", argv[1]);
    return 1;
  }
  ZQ_Ref<KOF_String> png((new KOF_String)->KOF_init());
  if (!HK_render_document_page(document, 1, HK_PAGE_OUTPUT_PNG, HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT,
                               png.get())) {
    fprintf(stderr, "the page does not draw\n");
    return 1;
  }
  std::ofstream(argv[2], std::ios::binary).write(png->characters, png->length);
  std::ifstream in(argv[3], std::ios::binary);
  const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ZQP_Bitmap got, reference;
  if (!ZQP_image_read(reinterpret_cast<const uint8_t *>(png->characters), png->length, ZQP_IMAGE_PNG, &got) ||
      !ZQP_image_read(reinterpret_cast<const uint8_t *>(stored.data()), stored.size(), ZQP_IMAGE_PNG, &reference) ||
      got.width != reference.width || got.height != reference.height) {
    fprintf(stderr, "the drawing and the reference do not compare\n");
    return 1;
  }
  size_t wanted = 0, found = 0;
  for (size_t i = 0; i + 3 < reference.pixels.size(); i += 4)
    if (outside_dark(reference, i)) {
      ++wanted;
      if (outside_dark(got, i)) ++found;
    }
  printf("%zu of %zu dark pixels of the reference are dark\n", found, wanted);
  return wanted > 0 && found * 100 >= wanted * 95 ? 0 : 1;
}
