// Fuzzes a book folder made from arbitrary bytes: the input is the book's
// files in a fixed order (its format, the document's, page view's and pages'
// definitions, the page's and layer's formats), each a two-byte big-endian
// length and that many bytes (the last one cut where the input ends; the
// files after it absent). The book goes to the index attribute path, the thumbnail
// path and the thumbnail file writer. Nothing may fault; a thumbnail is
// only ever flushed into a context the request handed out; a thumbnail
// file that is not written leaves no file (nor a temporary one) behind.
#include "preview/plugins/exql_plugins.h"
#include "preview/quicklook/zqql_generator.h"
#include "preview/quicklook/zqql_thumbnail_file.h"
#include "daq/zdaq_start.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::string &preview_book_fuzz_folder() {
  static const std::string folder = [] {
    ZDAQ_start_library(1, 1);
    char pattern[] = "/tmp/zqql_preview_book_fuzz_XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    return std::string(pattern) + "/fuzz.zqibook";
  }();
  return folder;
}

void preview_book_fuzz_write(const std::string &path, const uint8_t *data, size_t size) {
  if (FILE *file = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const char *const files[] = {
      "format",           "document.zqidefinition", "page_view.zqidefinition", "page0.page/page.zqidefinition",
      "page1.page/format", "page1.page/page.zqidefinition", "page1.page/overlay1.layer/format", "zqibook.zqibook",
  };
  const std::string &book = preview_book_fuzz_folder();
  std::error_code error;
  std::filesystem::remove_all(book, error);
  std::filesystem::create_directories(book + "/page0.page", error);
  std::filesystem::create_directories(book + "/page1.page/overlay1.layer", error);
  size_t at = 0;
  for (const char *name : files) {
    if (at + 2 > size) break;
    const size_t length = std::min(size - at - 2, size_t(data[at]) << 8 | data[at + 1]);
    preview_book_fuzz_write(book + "/" + name, data + at + 2, length);
    at += 2 + length;
  }

  auto *helper = static_cast<EXSL_Import_Extension_Helper *>((new EXSL_Import_Extension_Helper)->KOF_init());
  EXSL_Attributes attributes;
  EXQL_Error failure;
  if (!helper->EXSL_update_attributes_for_file(&attributes, book, &failure) && failure.code != 4) std::abort();
  helper->KOF_release();

  ZQQL_URL *url = ZQQL_url_create(book.c_str());
  ZQQL_Request *request = ZQQL_request_create();
  GenerateThumbnailForURL(nullptr, request, url, nullptr, nullptr, 64, 64);
  if (ZQQL_request_flush_count(request) > ZQQL_request_context_count(request)) std::abort();
  ZQQL_request_release(request);
  ZQQL_url_release(url);

  const std::filesystem::path folder = std::filesystem::path(book).parent_path();
  const std::string png = (folder / "thumbnail.png").string();
  const ZQQL_Thumbnail_Status status = ZQQL_write_thumbnail_png(book.c_str(), 32, png.c_str());
  if (status != ZQQL_THUMBNAIL_WRITTEN && status != ZQQL_THUMBNAIL_UNREADABLE) std::abort();
  if (status != ZQQL_THUMBNAIL_WRITTEN && std::filesystem::exists(png, error)) std::abort();
  for (const auto &entry : std::filesystem::directory_iterator(folder, error))
    if (entry.path().filename().string().rfind("thumbnail.png.", 0) == 0) std::abort();
  std::filesystem::remove(png, error);
  return 0;
}
