// Opening and saving a 500-page book (each page a record of 10,000
// points) through the document, beside the same archives written and read
// with the binary dictionary coder and the foundation's atomic whole-file
// writes alone (the work a book save cannot avoid), in the same run.
//   build-bench/bench/Quorvel_book_bench [pages] [points]
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/kot_toolkit.h"
#include "toolkit/tests/support/kot_points_page.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
KOF_String *text(const std::string &value) {
  KOF_String *s = (new KOF_String)->KOF_init_with_capacity(static_cast<uint32_t>(value.size() + 1));
  s->KOF_copy_c_string(KOF_C_String{value.data(), static_cast<uint32_t>(value.size())});
  s->KOF_null_terminate();
  return s;
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void fill(KOT_Document *document, uint32_t pages, uint32_t points, uint32_t generation) {
  for (uint32_t k = 1; k <= pages; ++k) {
    auto *page = dynamic_cast<ZQT_Points_Page *>(document->KOTN_page_at(k));
    page->ZQT_fill(generation, points);
    page->set_KOTN_is_changed(1);
  }
  document->KOTN_mark_changed();
}

// The peer: each page record encoded by the binary coder and written whole
// through a file object; the book's main archive likewise.
double peer_save(const fs::path &folder, KOT_Document *document, uint32_t pages,
                 const KOT_Encoding_Options_Record &options) {
  auto start = Clock::now();
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  ZQ_Ref<KOF_String> archive((new KOF_String)->KOF_init_with_capacity(1 << 20));
  for (uint32_t k = 1; k <= pages; ++k) {
    fs::create_directories(folder / ("page" + std::to_string(k) + ".page"));
    archive->KOF_remove_all_elements();
    KOT_Binary_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(
        document->KOTN_page_at(k), archive.get(), document, options);
    file->KOF_set_path_text((folder / ("page" + std::to_string(k) + ".page") / "page.zqidefinition").c_str());
    file->KOF_write_contents_from_string(archive.get());
  }
  archive->KOF_remove_all_elements();
  KOT_Binary_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(document->get_KOTN_page_link(),
                                                                                   archive.get(), document, options);
  file->KOF_set_path_text((folder / "document.zqidefinition").c_str());
  file->KOF_write_contents_from_string(archive.get());
  return seconds_since(start);
}

// The pages read are kept until the end, as an open book keeps them.
double peer_open(const fs::path &folder, uint32_t pages, const KOT_Encoding_Options_Record &options) {
  std::vector<ZQ_Root *> kept;
  auto start = Clock::now();
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  for (uint32_t k = 1; k <= pages; ++k) {
    file->KOF_set_path_text((folder / ("page" + std::to_string(k) + ".page") / "page.zqidefinition").c_str());
    file->KOF_refresh_attributes();
    ZQ_Ref<KOF_String> bytes((new KOF_String)->KOF_init_with_capacity(16));
    file->KOF_read_contents_into_string(bytes.get());
    ZQ_Ref<KOT_Dictionary_Coder> coder(
        (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options));
    kept.push_back(coder->KOT_decode_root_object_from_string(nullptr, bytes.get()));
  }
  double took = seconds_since(start);
  for (ZQ_Root *page : kept)
    if (page) page->KOF_release();
  return took;
}
}  // namespace

int main(int argc, char **argv) {
  const uint32_t pages = argc > 1 ? static_cast<uint32_t>(std::atoi(argv[1])) : 500;
  const uint32_t points = argc > 2 ? static_cast<uint32_t>(std::atoi(argv[2])) : 10000;
  KOT_start_toolkit(1, 0);
  char pattern[] = "/tmp/book_bench_XXXXXX";
  fs::path root = ::mkdtemp(pattern);
  ZQ_Ref<KOF_String> backstore(text(root.string()));
  KOT_Document::set_KOTN_default_backstore_directory(backstore.get());

  KOT_Document *document = KOT_Document::KOTN_create_document_for_placement_window_type(nullptr, 0, 5);
  document->set_KOTN_page_class(ZQT_Points_Page::KOF_class_record());
  fill(document, pages, points, 1);
  ZQ_Ref<KOF_String> target(text((root / "bench.zqibook").string()));
  document->KOTN_write_document_to(target.get());

  // Save in place with every page changed.
  fill(document, pages, points, 2);
  auto start = Clock::now();
  bool saved = document->KOTN_write_document_to(nullptr);
  double save = seconds_since(start);

  KOT_Encoding_Options_Record options = document->KOTN_writing_options();
  double peer_saving = peer_save(root / "peer.zqibook", document, pages, options);

  // Open with every page read; each side twice, alternating, the best
  // counted (the first run also pays for growing the heap).
  double open = 1e30, peer_opening = 1e30;
  bool opened_ok = true;
  for (int round = 0; round < 2; ++round) {
    start = Clock::now();
    ZQ_Ref<KOF_File> folder((new KOF_File)->KOF_init());
    folder->KOF_set_path_text((root / "bench.zqibook").c_str());
    KOT_Document *opened = KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, folder.get(), 0, 5);
    for (uint32_t k = 1; opened && k <= pages; ++k) opened->KOTN_page_at(k);
    double took = seconds_since(start);
    if (took < open) open = took;
    // (the document's pages are released outside the timing, like the peer's)
    opened_ok = opened_ok && opened;
    if (opened) opened->KOF_release();
    took = peer_open(root / "peer.zqibook", pages, options);
    if (took < peer_opening) peer_opening = took;
  }

  std::printf("book of %u pages x %u points (%s)\n", pages, points, saved && opened_ok ? "ok" : "FAILED");
  std::printf("save: document %.3f s, coder + atomic writes %.3f s, ratio %.2f\n", save, peer_saving,
              save / peer_saving);
  std::printf("open: document %.3f s, coder + whole-file reads %.3f s, ratio %.2f\n", open, peer_opening,
              open / peer_opening);
  document->KOF_release();
  fs::remove_all(root);
  return 0;
}
