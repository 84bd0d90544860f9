// Books for the browser tests: the sample book written quietly, and the
// sample book with a text field a browser user types into.
#pragma once

#include "engine/documents/hk_graphic_document.h"
#include "engine/tests/support/hk_picture_book_test_support.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/kinds/hk_adapter.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_draw.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <gtest/gtest.h>

#include <filesystem>

// The sample book written at `path`, what its writing prints kept out of
// the test's output; whether it was written.
inline bool test_write_sample_book(const std::filesystem::path &path) {
  ZQ_Ref<KOF_String> book(KOF_new_string(path.string()));
  ::testing::internal::CaptureStderr();
  const uint8_t written = HK_write_sample_book(book.get());
  ::testing::internal::GetCapturedStderr();
  return written != 0;
}

// The sample book, written at `scratch`, with a text field under the curve
// of its first page as a user places one (an adapter showing the kit's
// text field), saved at `path`; it shows caution notices. Whether both
// were written.
inline bool test_write_book_with_text_field(const std::filesystem::path &scratch, const std::filesystem::path &path) {
  if (!test_write_sample_book(scratch)) return false;
  ZQ_Ref<HK_Graphic_Document> document;
  KOT_Graphic_Master *layer = hk_test_open_first_page_layer(scratch, &document);
  if (!layer) return false;
  KOT_Graphic_Master *field = HK_Adapter_Graphic::HK_class_information()->HK_new_graphic_with_parent(layer);
  auto *source = field ? dynamic_cast<HK_Adapter_Source *>(field->source_part) : nullptr;
  if (!source) return false;
  source->HK_set_frame({{72, 50}, {300, 74}});
  ZQ_Ref<KOF_String> name(KOF_new_string("KOI_Text_Field"));
  source->set_HK_view_class_name(name.get());
  source->set_HK_view_mode(HK_ADAPTER_NAMED_CLASS);
  if (field->draw_part) field->draw_part->HK_pull_source_data();
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  index->HK_register_graphic(field);
  return hk_test_write_document_whole(document.get(), path);
}
