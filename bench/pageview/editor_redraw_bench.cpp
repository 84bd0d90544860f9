// The editor's redraw after Enter in an inspector field, in headless
// Chromium against the real program: the sample book open, its blue
// rectangle selected, a new stroke width typed and Enter pressed, and the
// time from the key until the page has drawn the change (the frame after
// the reply was put in), and of that the time past the reply's arrival.
// Two sides, round by round in the same session: the page's own update
// (only what changed) and the peer, the same replies put in whole as the
// page body. Prints each side's median and range and the ratio (goals:
// ≤ 30 ms in all and ≤ 15 ms past the reply).
//   build-bench/bench/Quorvel_editor_redraw_bench [rounds]
#include "pageview/tests/zentrac_browser_support.h"
#include "pageview/tests/web_book_support.h"

#include "foundation/tests/support/zq_test_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace zentrac_browser;

namespace {

// Wraps the page's reply handler: the reply's arrival, and the frame drawn
// after it (a frame callback, then a task after that frame's paint).
const char k_timing_hook[] =
    "(function() { if (window.bench_hooked) return 1; window.bench_hooked = 1;"
    "  var applied = dru_finish_html_text;"
    "  dru_finish_html_text = function(text) {"
    "    var at = performance.now(); applied(text);"
    "    if (window.bench_key === undefined || window.bench_reply !== undefined) return;"
    "    window.bench_reply = at;"
    "    requestAnimationFrame(function() { setTimeout(function() { window.bench_shown = performance.now(); }, 0); });"
    "  };"
    "  document.addEventListener('keydown', function(e) {"
    "    if (e.key == 'Enter') { window.bench_key = performance.now(); window.bench_reply = undefined;"
    "      window.bench_shown = undefined; } }, true);"
    "  return 1; })()";

struct Round {
  double total = 0, past_reply = 0;
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void print_side(const char *name, const std::vector<Round> &rounds) {
  std::vector<double> total, past;
  for (const Round &r : rounds) {
    total.push_back(r.total);
    past.push_back(r.past_reply);
  }
  std::printf("%-34s Enter to drawn %6.1f ms (%.1f-%.1f), past the reply %6.1f ms (%.1f-%.1f)\n", name,
              median(total), *std::min_element(total.begin(), total.end()), *std::max_element(total.begin(), total.end()),
              median(past), *std::min_element(past.begin(), past.end()), *std::max_element(past.begin(), past.end()));
}

}  // namespace

int main(int argc, char **argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  if (chromium_missing()) {
    std::fprintf(stderr, "chromium not installed\n");
    return 1;
  }
  ZQ_Temporary_Folder home{"zentrac_redraw_bench"};
  Served_Account server{home.path(), "ben", "Ben-bench-pass1"};
  Web_Browser browser;
  if (!server.add_account() || !test_write_sample_book(server.folder / "Sample.zqibook") || !server.start()) {
    std::fprintf(stderr, "the program did not start\n%s\n", text_of(server.run_log).c_str());
    return 1;
  }
  const uint16_t port = server.wait_serving();
  if (!port || !server.log_in(browser, port, 1280, 841) || !open_account_sample(browser)) {
    std::fprintf(stderr, "no session\n%s\n", text_of(server.run_log).c_str());
    return 1;
  }
  // The blue rectangle selected, its inspector shown.
  const Screen_Point blue = on_screen(browser, 300, 500);
  mouse(browser, "mouseMoved", blue, 0);
  click(browser, blue);
  browser.wait_for(settled, 20);
  browser.evaluate(k_timing_hook);
  std::vector<Round> own, whole;
  for (int i = 0; i < 2 * rounds + 2; ++i) {
    const bool whole_swap = i % 2 == 1;
    browser.evaluate(std::string("dru_whole_body_swap = ") + (whole_swap ? "true" : "false") + "; 1");
    enter_into(browser, "stroke_width_text_field", std::to_string(2 + i % 7));
    if (!browser.wait_for("window.bench_shown !== undefined", 20)) {
      std::fprintf(stderr, "round %d: the change was not drawn\n", i);
      return 1;
    }
    const double key = std::atof(browser.evaluate("window.bench_key").c_str());
    const double reply = std::atof(browser.evaluate("window.bench_reply").c_str());
    const double shown = std::atof(browser.evaluate("window.bench_shown").c_str());
    if (i < 2) continue;  // the first of each side warms the page up
    (whole_swap ? whole : own).push_back(Round{shown - key, shown - reply});
  }
  std::printf("Editor redraw after Enter (stroke width of a rectangle, sample book, %d rounds a side)\n", rounds);
  print_side("own update (only what changed)", own);
  print_side("peer: the reply put in whole", whole);
  std::vector<double> own_total, whole_total, own_past, whole_past;
  for (const Round &r : own) own_total.push_back(r.total), own_past.push_back(r.past_reply);
  for (const Round &r : whole) whole_total.push_back(r.total), whole_past.push_back(r.past_reply);
  std::printf("ratio (own / peer): %.2f in all, %.2f past the reply (goals: own <= 30 ms in all, <= 15 ms past the reply)\n",
              median(own_total) / median(whole_total), median(own_past) / median(whole_past));
  return 0;
}
