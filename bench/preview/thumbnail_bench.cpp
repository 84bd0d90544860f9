// Thumbnails for file managers: zentrac-thumbnailer making a 256-pixel
// thumbnail of the sample graph book's page, beside pdftoppm scaling a PDF
// of the same page (exported by the engine) to 256 pixels, process start
// included for both, in the same run (median of 20 each; goal: at most 2.0
// times pdftoppm).
//   build-bench/bench/Quorvel_thumbnail_bench
// pdftoppm comes from Debian's poppler-utils (scripts/install-bench-deps.sh).
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int k_runs = 20;

// Each sample is the wall time of a whole shell command, so the shell's own start is counted for
// both programs alike. The first non-zero exit status ends the series with -1, a value no real
// time can take.
double thumbnail_bench_median_seconds(const std::string &command) {
  std::vector<double> times;
  for (int i = 0; i < k_runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) return -1;
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  // With 20 sorted times this is index 10, the eleventh smallest: the upper of the two middle
  // values, not their mean.
  return times[times.size() / 2];
}

}  // namespace

int main() {
  const std::string folder = std::filesystem::temp_directory_path() / "quorvel_thumbnail_bench";
  // The folder name is fixed, so whatever an earlier run left after an early return is cleared
  // first.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string book = folder + "/sample.zqibook";
  const std::string pdf = folder + "/sample.pdf";
  KOT_set_run_mode(1);
  ZQ_Ref<KOF_String> book_path(KOF_new_string(book));
  if (!HK_write_sample_book(book_path.get())) return 1;
  {
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    file->KOF_set_path_text(book.c_str());
    // The book is read back from disk, so the PDF shows the same file the thumbnailer opens. A
    // null or differently typed result becomes null here and is caught before rendering.
    ZQ_Ref<HK_Graphic_Document> document(dynamic_cast<HK_Graphic_Document *>(
        KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5)));
    ZQ_Ref<KOF_String> bytes((new KOF_String)->KOF_init_with_capacity(1024));
    if (!document || !HK_render_document_page(document.get(), document->KOTN_current_page_number(), HK_PAGE_OUTPUT_PDF,
                                              HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT, bytes.get()))
      return 1;
    // The temporary stream closes at the end of this statement, so the PDF is written out before
    // pdftoppm is started.
    std::ofstream(pdf, std::ios::binary).write(bytes->characters, bytes->length);
  }
  const double ours = thumbnail_bench_median_seconds(std::string(ZQ_THUMBNAILER) + " -s 256 file://" + book + " " +
                                                     folder + "/ours.png");
  // With -singlefile pdftoppm adds only the extension to the prefix, giving peer.png.
  const double peer =
      thumbnail_bench_median_seconds("pdftoppm -png -scale-to 256 -singlefile " + pdf + " " + folder + "/peer");
  // The peer time is the divisor below, so zero is refused for it too.
  if (ours < 0 || peer <= 0) {
    std::fprintf(stderr, "a command failed (is poppler-utils installed?)\n");
    return 1;
  }
  std::printf("thumbnail 256 px (median of %d): zentrac-thumbnailer %.1f ms, pdftoppm %.1f ms, ratio %.2f (goal <= 2.0)\n",
              k_runs, ours * 1000, peer * 1000, ours / peer);
  std::filesystem::remove_all(folder);
  return 0;
}
