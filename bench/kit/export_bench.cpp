// PNG export of a one-page PDF at 600 dpi (conversion type 206 of the image
// export converter) beside poppler's own pdftoppm -png -r 600 on the same
// file, measured in the same run. A small timed program: best of 3 runs each.
//   build-bench/bench/Quorvel_export_bench
#include <cairo.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/collections/kof_string.h"
#include "platform/graphics/zqp_graphics.h"
#include "toolkit/kit/kot_image_export_converter.h"

// POSIX leaves this declaration to the program. It is passed on so that pdftoppm runs with this
// process's environment.
extern char **environ;

namespace {

// A 6 by 4 inch page of vector work: filled and stroked shapes and text.
std::vector<uint8_t> sample_pdf() {
  std::vector<uint8_t> bytes;
  // The page size is in points, 72 to the inch: 432 by 288 is 6 by 4 inches. The surface writes
  // into bytes, which must outlive it.
  cairo_surface_t *surface = ZQP_pdf_surface_create(432, 288, &bytes);
  ZQP_Graphics_Device *device = ZQP_graphics_device_create(surface);
  cairo_t *cr = ZQP_graphics_device_context(device);
  unsigned seed = 7;
  // The shift binds tighter than the mask, so this yields 16 bits, 0 to 65535, and dividing by
  // 65535.0 covers 0 to 1 with both ends.
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8 & 0xFFFF; };
  for (int i = 0; i < 400; ++i) {
    cairo_set_source_rgba(cr, next() / 65535.0, next() / 65535.0, next() / 65535.0, 0.6);
    cairo_rectangle(cr, next() % 400, next() % 260, 4 + next() % 40, 4 + next() % 30);
    cairo_fill(cr);
  }
  cairo_set_line_width(cr, 0.75);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_move_to(cr, 0, 144);
  // Adds a point every 2 units across the full width, with y between 94 and 193.5, as one long
  // jagged path stroked once.
  for (int x = 0; x <= 432; x += 2) cairo_line_to(cr, x, 144 + 100 * ((next() % 200) / 200.0 - 0.5));
  cairo_stroke(cr);
  ZQP_Text_Style style;
  style.font_size = 18;
  ZQP_draw_text(cr, "Quorvel export benchmark", 24, 20, 20, 400, 40, style);
  ZQP_graphics_device_release(device);
  // Finishing the surface completes the PDF, so bytes may only be returned after this.
  ZQP_surface_finish(surface);
  ZQP_surface_destroy(surface);
  return bytes;
}

// Feeds the converter a ready-made PDF in place of a drawn graphic. The vector is borrowed, so pdf
// must be set before the conversion runs and stay alive until it ends.
class Bench_Representation : public KOT_Image_Export_Converter {
 public:
  const std::vector<uint8_t> *pdf = nullptr;
  void KOT_make_native_image_into(KOF_String *into) override {
    // The length is passed along because PDF data is binary and may contain zero bytes.
    into->KOF_copy_c_string(KOF_C_String{reinterpret_cast<const char *>(pdf->data()), uint32_t(pdf->size())});
  }
};

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs pdftoppm without a shell; -1 when it is not installed or fails.
double run_pdftoppm(const std::string &pdf_path, const std::string &out_root) {
  const char *argv[] = {"pdftoppm", "-png", "-r", "600", pdf_path.c_str(), out_root.c_str(), nullptr};
  // The clock starts before the spawn, so the peer's time includes process start-up, reading the
  // PDF and writing the PNG file.
  auto start = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, "pdftoppm", nullptr, nullptr, const_cast<char *const *>(argv), environ) != 0) return -1;
  int status = 0;
  // Some systems report a program that cannot be started only through the child's exit status, so
  // this check also catches a missing pdftoppm.
  if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return seconds_since(start);
}

}  // namespace

int main() {
  std::vector<uint8_t> pdf = sample_pdf();
  char folder[] = "/tmp/quorvel_export_bench_XXXXXX";
  // mkdtemp replaces the X characters in place, which is why folder is a writable array and not a
  // pointer to a literal.
  if (!mkdtemp(folder)) return 1;
  std::string pdf_path = std::string(folder) + "/page.pdf";
  FILE *file = std::fopen(pdf_path.c_str(), "wb");
  std::fwrite(pdf.data(), 1, pdf.size(), file);
  std::fclose(file);

  auto *converter = new Bench_Representation;
  converter->KOT_init_with_user_facility(nullptr);
  converter->pdf = &pdf;
  converter->set_KOT_image_type(KOT_CONVERSION_PNG);
  converter->set_KOT_resolution(600);
  double ours = 1e30, peer = 1e30;
  size_t our_bytes = 0;
  for (int run = 0; run < 3; ++run) {
    auto start = std::chrono::steady_clock::now();
    converter->KOT_run_conversion();
    ours = std::min(ours, seconds_since(start));
    // The size is copied out here because the output belongs to the converter, which is released
    // after the loop.
    our_bytes = converter->get_KOT_output_data()->length;
    double t = run_pdftoppm(pdf_path, std::string(folder) + "/peer");
    // A failed run returns -1 and is skipped. If all three fail, peer stays at 1e30, which selects
    // the message without a ratio below.
    if (t >= 0) peer = std::min(peer, t);
  }
  converter->KOF_release();
  std::printf("PNG of a 6 x 4 in PDF page at 600 dpi (3600 x 2400 px)\n");
  std::printf("  Quorvel conversion 206: %8.1f ms (%zu bytes)\n", ours * 1000, our_bytes);
  if (peer < 1e30) {
    std::printf("  pdftoppm -png -r 600:   %8.1f ms\n", peer * 1000);
    std::printf("  ratio (Quorvel / pdftoppm): %.2f\n", ours / peer);
  } else {
    std::printf("  pdftoppm not available (Debian poppler-utils); no peer figure\n");
  }
  // pdftoppm adds the page number to the output root, so peer becomes peer-1.png. Both files must
  // go first, since rmdir removes only an empty folder. If pdftoppm never ran, removing its PNG
  // just fails without effect.
  std::string cleanup_png = std::string(folder) + "/peer-1.png";
  std::remove(cleanup_png.c_str());
  std::remove(pdf_path.c_str());
  rmdir(folder);
  return 0;
}
