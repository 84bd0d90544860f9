// Page-view request parsing beside liburiparser's query dissection of the
// same texts: a keyed payload (ten pairs) and a positional one (five fields
// and five pairs), each parsed and then read for its keys (an integer, a
// double and a colour), in the same run. Prints each figure, the peer's and
// the ratio (goal: within 2x).
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "pageview/core/dru_image_maker.h"
#include "pageview/core/dru_maker_protocol.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/core/dru_request_key_reader.h"

#include <uriparser/Uri.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// The maker the payloads name: an image maker found by its class name.
class bench_Image_Maker : public DRU_Image_Maker {
  ZQ_DECLARE_CLASS(bench_Image_Maker)
};
ZQ_DEFINE_CLASS(bench_Image_Maker, DRU_Image_Maker, {}, {})

namespace {

using Clock = std::chrono::steady_clock;

// Nanoseconds per round of one trial.
template <class Run>
double page_view_time(int rounds, Run &run) {
  auto start = Clock::now();
  run(rounds);
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / rounds;
}

// The best of eleven trials of each, taken in turn so that both see the
// same machine.
template <class Ours, class Peer>
void page_view_best_interleaved(int rounds, Ours ours, Peer peer, double *ours_ns, double *peer_ns) {
  *ours_ns = *peer_ns = 1e300;
  for (int trial = 0; trial < 11; ++trial) {
    *ours_ns = std::min(*ours_ns, page_view_time(rounds, ours));
    *peer_ns = std::min(*peer_ns, page_view_time(rounds, peer));
  }
}

const char k_keyed[] =
    "dru_version=1&image_maker=bench&image_width=640&image_height=480&image_output_type=1006"
    "&image_expiration=60&session_name=s1&request_name=r1&count=125&fill=0000ff80";
const char k_positional[] = "1&d&bench&1&400,300&count=125&ratio=2.5&fill=ff0000&session_name=s1&request_name=r1";

volatile long g_page_view_sink = 0;

void run_pair(const char *label, const char *text) {
  std::string bytes(128, '\0');
  bytes[0] = '1';
  bytes[1] = '1';
  bytes[2] = 2;
  bytes += text;
  KOF_Bytes *payload =
      (new KOF_Bytes)->KOF_bytes_init_with_elements_count(reinterpret_cast<const uint8_t *>(bytes.data()), uint32_t(bytes.size()));
  DRU_Page_View_Request *request = (new DRU_Page_View_Request)->KOF_init();
  DRU_Request_Key_Reader *reader = request->get_DRU_key_reader();
  KOF_String *count = reader->DRU_key_named(KOF_C_String{"count", 5});
  KOF_String *width = reader->DRU_key_named(KOF_C_String{"image_width", 11});
  KOF_String *fill = reader->DRU_key_named(KOF_C_String{"fill", 4});
  const int rounds = 20000;
  auto ours_run = [&](int n) {
    for (int i = 0; i < n; ++i) {
      request->DRU_parse_request(payload);
      int32_t value = 0;
      double real = 0;
      uint8_t rgba[4];
      reader->DRU_read_int_for_key(&value, count);
      reader->DRU_read_double_for_key(&real, width);
      reader->DRU_read_color_bytes_for_key(rgba, fill);
      if (DRU_Maker_Protocol *maker = request->DRU_chosen_maker()) maker->DRU_end_request();
      g_page_view_sink = g_page_view_sink + value + long(real) + rgba[2];
    }
  };
  size_t length = std::strlen(text);
  auto peer_run = [&](int n) {
    for (int i = 0; i < n; ++i) {
      UriQueryListA *list = nullptr;
      int items = 0;
      if (uriDissectQueryMallocA(&list, &items, text, text + length) != URI_SUCCESS) std::abort();
      int32_t value = 0;
      double real = 0;
      uint8_t rgba[4] = {255, 255, 255, 255};
      for (UriQueryListA *at = list; at; at = at->next) {
        if (!at->value) continue;
        if (std::strcmp(at->key, "count") == 0) value = std::atoi(at->value);
        else if (std::strcmp(at->key, "image_width") == 0) real = std::strtod(at->value, nullptr);
        else if (std::strcmp(at->key, "fill") == 0) {
          for (int c = 0; c < 4 && at->value[2 * c] && at->value[2 * c + 1]; ++c) {
            unsigned v = 0;
            char pair[3] = {at->value[2 * c], at->value[2 * c + 1], 0};
            if (std::sscanf(pair, "%2x", &v) == 1) rgba[c] = uint8_t(v);
          }
        }
      }
      uriFreeQueryListA(list);
      g_page_view_sink = g_page_view_sink + value + long(real) + rgba[2];
    }
  };
  double ours = 0, peer = 0;
  page_view_best_interleaved(rounds, ours_run, peer_run, &ours, &peer);
  std::printf("%-44s %9.0f ns   uriparser %9.0f ns   ratio %.2f\n", label, ours, peer, ours / peer);
  request->KOF_release();
  payload->KOF_release();
}

}  // namespace

int main() {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  run_pair("keyed request, parse + 3 key reads", k_keyed);
  run_pair("positional request, parse + 3 key reads", k_positional);
  return 0;
}
