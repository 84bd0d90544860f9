// A book page holding a dynamic and a palette graphic beside its other
// graphics exports by extension to the same PNG as the page without them.
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/export/hk_representations.h"
#include "engine/kinds/ex_palette.h"
#include "engine/kinds/hk_dynamic.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/tests/support/zq_test_support.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace dynamic_palette_page_test {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes, with no newline translation, so two exports can be compared
// exactly. A file that cannot be opened reads as an empty string.
std::string page_bytes(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace dynamic_palette_page_test

using namespace dynamic_palette_page_test;

TEST(PlaceholderKindsOnAPage, ThePngIsTheSameWithAndWithoutThem) {
  Shared_Facility_Scope facility;  // the book writer makes the shared facility
  ZQ_Temporary_Folder folder{"placeholder_page"};
  Quiet_Log quiet;
  // The run mode is set through a free function and outlasts the test body, so the value found
  // here is put back on the last line.
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(0);
  HK_Layer::HK_class_information();
  KOT_set_run_mode(1);
  fs::create_directories(fs::path(folder.path()) / "backstore");
  Backstore_Folder::set(folder.file("backstore"));
  const fs::path book = fs::path(folder.path()) / "Sample.zqibook";
  ZQ_Ref<KOF_String> book_path(KOF_new_string(book.string()));
  stderr_of([&] { ASSERT_EQ(HK_write_sample_book(book_path.get()), 1); });
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(book.c_str());
  KOT_Document *opened = nullptr;
  stderr_of([&] { opened = KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5); });
  ZQ_Ref<KOT_Document> held(opened);
  // The cast of a null pointer is null too, so the one check below covers both a book that did not
  // open and a document of another type.
  auto *document = dynamic_cast<HK_Graphic_Document *>(opened);
  ASSERT_NE(document, nullptr);
  // The export kind follows from the extension, so both names must end in .png for the two results
  // to be comparable.
  auto export_png = [&](const char *name) {
    const std::string path = folder.file(name);
    ZQ_Ref<KOF_String> text(KOF_new_string(path));
    stderr_of([&] { document->HK_export_to_path_kind(text.get(), HK_Graphic_Document::HK_export_kind_for_path(text.get())); });
    return page_bytes(path);
  };
  const std::string without = export_png("without.png");
  // A PNG file starts with one non-text byte followed by the letters PNG, hence offset 1. The
  // check keeps two equally wrong exports from passing as equal.
  ASSERT_EQ(without.substr(1, 3), "PNG");

  auto *master = static_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_page_layer()->get_KOT_active_layer());
  ASSERT_NE(layer, nullptr);
  HK_Graphic_List *list = HK_graphic_list_of(layer);
  const uint32_t count = list->get_HK_graphic_count();
  // Graphic 0 lends its rectangle to the added ones, so the list must not be empty.
  ASSERT_GT(count, 0u);
  // Both placed over the first graphic, inside what the page already covers.
  const KOT_Rectangle over = list->HK_graphic_at_index(0)->bounds_part->bounds.reference;
  for (HK_Class_Information *(*information)() : {&HK_Dynamic::HK_class_information, &EX_Palette::HK_class_information}) {
    KOT_Graphic_Master *g = information()->HK_new_graphic_with_parent(layer);
    ASSERT_NE(g, nullptr);
    g->bounds_part->bounds.reference = over;
    g->draw_part->HK_pull_source_data();
    list->HK_add_graphic_once(g);
  }
  // Shows that both graphics really joined the page; otherwise the comparison below would match a
  // page nobody had changed.
  ASSERT_EQ(list->get_HK_graphic_count(), count + 2);
  // The same open document is exported again, so the two added graphics are the difference between
  // the runs.
  EXPECT_EQ(export_png("with.png"), without);
  Backstore_Folder::set("");
  KOT_set_run_mode(saved_mode);
}
