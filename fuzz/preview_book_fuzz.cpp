// Fuzzes a book folder made from arbitrary bytes: the input up to its
// first 0xFF byte is the book's format file, the rest its page's
// definition. The book goes to the index attribute path and the thumbnail
// path. Nothing may fault; a thumbnail is only ever flushed into a context
// the request handed out.
#include "preview/plugins/exql_plugins.h"
#include "preview/quicklook/zqql_generator.h"
#include "daq/zdaq_start.h"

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
  const std::string &book = preview_book_fuzz_folder();
  std::error_code error;
  std::filesystem::remove_all(book, error);
  std::filesystem::create_directories(book + "/page1.page", error);
  size_t split = 0;
  while (split < size && data[split] != 0xFF) ++split;
  preview_book_fuzz_write(book + "/format", data, split);
  const size_t rest = split < size ? split + 1 : size;
  preview_book_fuzz_write(book + "/page1.page/page.zqidefinition", data + rest, size - rest);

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
  return 0;
}
