// What the printing tests share: a filled box put on a page's layer, and a
// printed PDF's first sheet read back at 72 dots an inch.
#pragma once

#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "foundation/core/zq_ref.h"
#include "platform/images/zqp_images.h"
#include "platform/pdf/zqp_pdf.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A dark blue filled rectangle of the frame on the layer, drawn and
// registered with the layer's content index.
inline void HKT_add_filled_box(KOT_Graphic_Master *layer, KOT_Rectangle frame) {
  ASSERT_NE(layer, nullptr);
  KOT_Graphic_Master *box = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer);
  ASSERT_NE(box, nullptr);
  box->source_part->HK_set_frame(frame);
  auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(static_cast<HK_Graphic_Draw *>(box->draw_part)->attributes);
  ASSERT_NE(style, nullptr);
  style->fill_mode = 1;
  style->fill_color->color = KOT_Color_Record{0, 0.1f, 0.2f, 0.8f, 1, 0, 0, -1};
  box->draw_part->HK_pull_source_data();
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  index->HK_register_graphic(box);
}

// The first sheet of a printed PDF at 72 dots an inch, so that a pixel is a
// point; places are given in points from the sheet's bottom-left corner.
struct HKT_Printed_Sheet {
  ZQP_Bitmap bitmap;
  explicit HKT_Printed_Sheet(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_TRUE(ZQP_pdf_rasterize(bytes.data(), bytes.size(), 72, &bitmap)) << path;
  }
  bool dark_at(double x, double y) const {
    if (x < 0 || y < 0) return false;
    const size_t column = size_t(x), row_from_bottom = size_t(y);
    if (column >= bitmap.width || row_from_bottom >= bitmap.height) return false;
    const size_t at = (bitmap.height - 1 - row_from_bottom) * bitmap.bytes_per_row() + column * 4;
    if (bitmap.pixels.size() < at + 4) return false;
    const uint8_t *p = &bitmap.pixels[at];
    return p[3] > 128 && p[0] + p[1] + p[2] < 3 * 128;
  }
  // Dark pixels of the whole sheet.
  size_t dark() const {
    size_t count = 0;
    for (size_t y = 0; y < bitmap.height; ++y)
      for (size_t x = 0; x < bitmap.width; ++x) count += dark_at(double(x), double(y));
    return count;
  }
};
