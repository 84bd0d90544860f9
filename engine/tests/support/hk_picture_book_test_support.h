// Books of large placed pictures for the tests: a picture of some content
// (bands and gradients, so that decoding it is real work, yet small enough
// as a PNG file to be taken by an import), and the sample book with such
// pictures placed on its first page as the image tool leaves them (the
// file's bytes embedded in the book) and saved.
#pragma once

#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/kinds/hk_image.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "platform/images/zqp_images.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_link.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// A side x side PNG: horizontal bands whose colour changes every 64 rows,
// a gradient across them and a grid of lines every 256 pixels; `shade`
// tells pictures apart. Some hundreds of KB of file for 4096 x 4096.
inline std::vector<uint8_t> hk_test_banded_picture_png(uint32_t side, uint8_t shade = 0) {
  ZQP_Bitmap bitmap;
  bitmap.width = bitmap.height = side;
  bitmap.pixels.resize(size_t(side) * side * 4);
  for (uint32_t y = 0; y < side; ++y) {
    uint8_t *row = bitmap.pixels.data() + size_t(y) * side * 4;
    const uint8_t band = uint8_t((y / 64) * 37 + shade);
    for (uint32_t x = 0; x < side; ++x) {
      uint8_t *p = row + size_t(x) * 4;
      const bool line = x % 256 < 2 || y % 256 < 2;
      p[0] = line ? 0 : band;
      p[1] = line ? 0 : uint8_t(x * 255 / (side > 1 ? side - 1 : 1));
      p[2] = line ? 0 : uint8_t(255 - band);
      p[3] = 255;
    }
  }
  std::vector<uint8_t> png;
  ZQP_image_write(bitmap, ZQP_IMAGE_PNG, ZQP_Image_Write_Options{}, &png);
  return png;
}

// The book at `book` opened on its first page: the document, held by
// `document`, and that page's active layer (nil when either fails).
inline KOT_Graphic_Master *hk_test_open_first_page_layer(const std::filesystem::path &book,
                                                         ZQ_Ref<HK_Graphic_Document> *document) {
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(book.c_str());
  document->reset(
      dynamic_cast<HK_Graphic_Document *>(KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5)));
  if (!*document) return nullptr;
  (*document)->KOTN_show_page(1);
  auto *view = dynamic_cast<KOT_View_Master *>((*document)->get_KOT_page_widget());
  KOT_Page_Layer *page = view ? view->get_KOT_page_layer() : nullptr;
  return page ? dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer()) : nullptr;
}

// The document written whole at `path`, every page marked changed.
inline bool hk_test_write_document_whole(HK_Graphic_Document *document, const std::filesystem::path &path) {
  document->KOTN_mark_all_pages_changed(0);
  document->KOTN_mark_changed();
  ZQ_Ref<KOF_String> target(KOF_new_string(path.string()));
  return document->KOTN_write_document_to(target.get()) != 0;
}

// The sample book (written at `scratch`) with each picture placed on its
// first page over its box (page units), its bytes embedded as the image
// tool embeds a chosen file, saved at `path`. Whether both were written.
inline bool hk_test_write_book_with_pictures(const std::filesystem::path &scratch, const std::filesystem::path &path,
                                             const std::vector<std::vector<uint8_t>> &pictures,
                                             const std::vector<KOT_Rectangle> &boxes) {
  if (pictures.size() != boxes.size()) return false;
  {
    ZQ_Ref<KOF_String> sample(KOF_new_string(scratch.string()));
    if (!HK_write_sample_book(sample.get())) return false;
  }
  ZQ_Ref<HK_Graphic_Document> document;
  KOT_Graphic_Master *layer = hk_test_open_first_page_layer(scratch, &document);
  if (!layer) return false;
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  for (size_t i = 0; i < pictures.size(); ++i) {
    KOT_Graphic_Master *image = HK_Image::HK_class_information()->HK_new_graphic_with_parent(layer);
    auto *source = image ? dynamic_cast<HK_Image_Source *>(image->source_part) : nullptr;
    auto *draw = image ? dynamic_cast<HK_Image_Draw *>(image->draw_part) : nullptr;
    if (!source || !draw) return false;
    source->HK_set_frame(boxes[i]);
    source->set_HK_image_link((new KOT_Document_Link)->KOT_init_with_owner_document(nullptr, nullptr));
    KOT_Document_Link *link = source->get_HK_image_link();
    ZQ_Ref<KOF_Bytes> bytes(
        (new KOF_Bytes)->KOF_bytes_init_with_elements_count(pictures[i].data(), uint32_t(pictures[i].size())));
    link->set_KOTN_link_data(bytes.get());
    ZQ_Ref<KOF_String> name(KOF_new_string("content"));
    link->set_KOTN_internal_link_target(name.get());
    link->set_KOTN_link_kind(KOT_LINK_UNSET);
    if (!draw->HK_reload_image_from_link()) return false;
    draw->HK_pull_source_data();
    index->HK_register_graphic(image);
  }
  return hk_test_write_document_whole(document.get(), path);
}

// Six 4096 x 4096 pictures (one file placed six times) at 200 x 150 units
// each, in two columns down the first page.
inline bool hk_test_write_six_picture_book(const std::filesystem::path &scratch, const std::filesystem::path &path) {
  const std::vector<uint8_t> png = hk_test_banded_picture_png(4096);
  std::vector<std::vector<uint8_t>> pictures;
  std::vector<KOT_Rectangle> boxes;
  for (int i = 0; i < 6; ++i) {
    pictures.push_back(png);
    const double x = 60 + (i % 2) * 260, y = 80 + (i / 2) * 200;
    boxes.push_back(KOT_Rectangle{{x, y}, {x + 200, y + 150}});
  }
  return hk_test_write_book_with_pictures(scratch, path, pictures, boxes);
}
