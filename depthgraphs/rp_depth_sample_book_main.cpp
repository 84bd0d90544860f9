// Quorvel_RP_sample_book <path> [surface-path volume-path]: writes the
// sample perspective book (one page, one perspective graph with its three
// minimum planes and the example scatter) at the path, and with two more
// paths the sample surface and volume books. The build runs it to make
// build/depthgraphs/sample/sample_depth_graph.zqibook and its siblings.
#include "depthgraphs/graph/rp_depth_sample_book.h"
#include "depthgraphs/rp_start.h"
#include "engine/hk_library.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cstdio>

int main(int argc, char **argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: %s <book path> [<surface book path> <volume book path>]\n",
                 argc > 0 ? argv[0] : "Quorvel_RP_sample_book");
    return 2;
  }
  KOT_set_run_mode(1);
  HK_prepare_drawing();
  RP_start_library(1, 1);
  ZQ_Ref<KOF_String> path(KOF_new_string(argv[1]));
  if (!RP_write_sample_perspective_book(path.get())) return 1;
  for (int i = 2; i < argc; ++i) {
    ZQ_Ref<KOF_String> more(KOF_new_string(argv[i]));
    if (!RP_write_sample_perspective_book_kind(more.get(), i == 2 ? RP_SAMPLE_SURFACE : RP_SAMPLE_VOLUME)) return 1;
  }
  return 0;
}
