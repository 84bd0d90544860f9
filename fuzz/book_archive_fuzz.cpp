// Fuzzes the opening of a book from arbitrary bytes: the first four bytes
// give the length of the document's archive (little-endian), the rest
// after it is the archive of page 1. Both are written into a book folder
// with a valid marker, the book is opened as the document manager opens
// it, and every page the archive names is shown (and so read from its
// file). The page bytes are also opened as a flat (compressed) widget
// file.
#include "foundation/collections/kof_string.h"
#include "foundation/files/kof_file.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/kot_toolkit.h"

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::string book_folder() {
  static std::string path = [] {
    char pattern[] = "/tmp/book_fuzz_XXXXXX";
    static std::string made = ::mkdtemp(pattern);
    std::atexit([] { std::filesystem::remove_all(made); });
    return made + "/book.zqibook";
  }();
  return path;
}

void write_all(const std::string &path, const uint8_t *bytes, size_t length) {
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  if (length) std::fwrite(bytes, 1, length, f);
  std::fclose(f);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool started = [] {
    KOT_start_toolkit(1, 0);
    return true;
  }();
  (void)started;
  if (size < 4) return 0;
  uint32_t first = uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
  size_t rest = size - 4;
  size_t document_length = first <= rest ? first : rest;
  const std::string book = book_folder();
  ::mkdir(book.c_str(), 0700);
  ::mkdir((book + "/page1.page").c_str(), 0700);
  write_all(book + "/format", reinterpret_cast<const uint8_t *>("Quorvel Book\n"), 13);
  write_all(book + "/document.zqidefinition", data + 4, document_length);
  write_all(book + "/page1.page/page.zqidefinition", data + 4 + document_length, rest - document_length);

  KOF_File *folder = (new KOF_File)->KOF_init();
  folder->KOF_set_path_text(book.c_str());
  KOT_Document *document = KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, folder, 0, 5);
  folder->KOF_release();
  if (document) {
    uint32_t last = document->get_KOTN_highest_page_number();
    for (uint32_t k = 0; k <= last && k < 4; ++k) document->KOTN_page_at(k);
    document->KOTN_show_page(1);
    document->KOF_release();
  }
  const std::string flat = book + ".flat";
  write_all(flat, data + 4 + document_length, rest - document_length);
  KOF_File *flat_file = (new KOF_File)->KOF_init();
  flat_file->KOF_set_path_text(flat.c_str());
  if (ZQ_Root *widget = KOT_Document::KOTN_load_widget_from_file_holder_mode(flat_file, nullptr, 1)) widget->KOF_release();
  flat_file->KOF_release();
  return 0;
}
