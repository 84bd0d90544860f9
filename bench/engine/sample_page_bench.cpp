// The sample book's page exported as a PNG at 144 dpi (1224 x 1584 pixels)
// through HK_render_document_page, beside librsvg's rsvg-convert turning the
// page's own SVG export into a PNG of the same pixel size, measured in the
// same run (best of 5 each; the goal is within 1.2 times rsvg-convert).
//   build-bench/bench/engine/Quorvel_sample_page_bench
// rsvg-convert comes from Debian's librsvg2-bin (scripts/install-bench-deps.sh).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/hk_library.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"

extern char **environ;

namespace {

double sample_page_seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs rsvg-convert without a shell; -1 when it is not installed or fails.
double sample_page_run_rsvg(const std::string &svg, const std::string &png) {
  const char *argv[] = {"rsvg-convert", "-w", "1224", "-h", "1584", "-o", png.c_str(), svg.c_str(), nullptr};
  auto start = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, "rsvg-convert", nullptr, nullptr, const_cast<char *const *>(argv), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return sample_page_seconds_since(start);
}

}  // namespace

int main() {
  HK_initialize_library(1, 1);
  char folder[] = "/tmp/quorvel_sample_page_bench_XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string book = std::string(folder) + "/Sample.zqibook";
  ZQ_Ref<KOF_String> path(KOF_new_string(book));
  if (!HK_write_sample_book(path.get())) return 1;
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(book.c_str());
  ZQ_Ref<KOT_Document> document(HK_Graphic_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, 5));
  auto *graphic = dynamic_cast<HK_Graphic_Document *>(document.get());
  if (!graphic) return 1;
  ZQ_Ref<KOF_String> svg((new KOF_String)->KOF_init());
  if (!HK_render_document_page(graphic, 1, HK_PAGE_OUTPUT_SVG, 1224, 1584, svg.get())) return 1;
  const std::string svg_path = std::string(folder) + "/page.svg", peer_png = std::string(folder) + "/peer.png";
  if (FILE *out = std::fopen(svg_path.c_str(), "wb")) {
    std::fwrite(svg->characters, 1, svg->length, out);
    std::fclose(out);
  }
  ZQ_Ref<KOF_String> png((new KOF_String)->KOF_init());
  double ours = 1e30, peer = 1e30;
  for (int run = 0; run < 5; ++run) {
    auto start = std::chrono::steady_clock::now();
    HK_render_document_page(graphic, 1, HK_PAGE_OUTPUT_PNG, 1224, 1584, png.get());
    ours = std::min(ours, sample_page_seconds_since(start));
    const double t = sample_page_run_rsvg(svg_path, peer_png);
    if (t >= 0) peer = std::min(peer, t);
  }
  std::printf("Sample page as PNG at 144 dpi (1224 x 1584 px)\n");
  std::printf("  Quorvel HK_render_document_page: %8.1f ms (%u bytes)\n", ours * 1000, png->length);
  if (peer < 1e30) {
    std::printf("  rsvg-convert of its SVG export:  %8.1f ms\n", peer * 1000);
    std::printf("  ratio (Quorvel / rsvg-convert): %.2f (goal 1.2 or less)\n", ours / peer);
  } else {
    std::printf("  rsvg-convert not available (Debian librsvg2-bin); no peer figure\n");
  }
  document.reset(nullptr);
  std::filesystem::remove_all(folder);
  return 0;
}
