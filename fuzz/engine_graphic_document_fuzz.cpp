// Fuzzes the opening of a book as a graphic document from arbitrary bytes.
// Input: one byte giving the length of the marker, the marker's bytes, then
// three archives each preceded by its length (four bytes, little-endian):
// the document's archive, its page view's archive and page 0's archive;
// the rest is page 1's archive. They are written into a book folder, the
// book is checked with the whole-marker check and, when accepted, decoded
// into a graphic document (a view, no window); its pages are shown and
// page 1 is drawn small as a PNG.
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/hk_library.h"
#include "foundation/collections/kof_string.h"
#include "foundation/files/kof_file.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string graphic_document_fuzz_book() {
  static std::string path = [] {
    char pattern[] = "/tmp/graphic_document_fuzz_XXXXXX";
    static std::string made = ::mkdtemp(pattern);
    std::atexit([] { std::filesystem::remove_all(made); });
    return made + "/book.zqibook";
  }();
  return path;
}

void graphic_document_fuzz_write(const std::string &path, const uint8_t *bytes, size_t length) {
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  if (length) std::fwrite(bytes, 1, length, f);
  std::fclose(f);
}

// The next length-prefixed piece; empty once the input ends.
struct Graphic_Document_Fuzz_Reader {
  const uint8_t *data;
  size_t size, at = 0;
  std::pair<const uint8_t *, size_t> piece() {
    if (size - at < 4) {
      at = size;
      return {data + at, 0};
    }
    const uint32_t n = uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
                       uint32_t(data[at + 3]) << 24;
    at += 4;
    const size_t length = n <= size - at ? n : size - at;
    const uint8_t *start = data + at;
    at += length;
    return {start, length};
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool started = [] {
    HK_initialize_library(1, 1);
    return true;
  }();
  (void)started;
  if (size < 1) return 0;
  const size_t marker_length = data[0] <= size - 1 ? data[0] : size - 1;
  Graphic_Document_Fuzz_Reader reader{data, size, 1 + marker_length};
  const std::string book = graphic_document_fuzz_book();
  std::filesystem::remove_all(book);
  ::mkdir(book.c_str(), 0700);
  ::mkdir((book + "/page0.page").c_str(), 0700);
  ::mkdir((book + "/page1.page").c_str(), 0700);
  graphic_document_fuzz_write(book + "/format", data + 1, marker_length);
  auto document_archive = reader.piece();
  graphic_document_fuzz_write(book + "/document.zqidefinition", document_archive.first, document_archive.second);
  auto view_archive = reader.piece();
  graphic_document_fuzz_write(book + "/page_view.zqidefinition", view_archive.first, view_archive.second);
  auto background_archive = reader.piece();
  graphic_document_fuzz_write(book + "/page0.page/page.zqidefinition", background_archive.first,
                              background_archive.second);
  graphic_document_fuzz_write(book + "/page1.page/page.zqidefinition", data + reader.at, size - reader.at);

  KOF_File *folder = (new KOF_File)->KOF_init();
  folder->KOF_set_path_text(book.c_str());
  if (HK_Graphic_Document::HK_check_book_quiet_level(folder, 3) == 0) {
    KOT_Document *opened = HK_Graphic_Document::KOTN_decode_document_path_kind_mode(nullptr, folder, 0, 5);
    if (auto *document = dynamic_cast<HK_Graphic_Document *>(opened)) {
      for (uint32_t page = 0; page < 3; ++page) document->KOTN_show_page(page);
      KOF_String *png = (new KOF_String)->KOF_init();
      HK_render_document_page(document, 1, HK_PAGE_OUTPUT_PNG, 31, 41, png);
      png->KOF_release();
    }
    if (opened) opened->KOF_release();
  }
  folder->KOF_release();
  return 0;
}
