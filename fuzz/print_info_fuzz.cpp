// Print settings and full-screen state as a document archives them (its
// keys 10 and 11), from arbitrary bytes. The first byte chooses the coder
// (even: text dictionary, odd: binary dictionary); the rest is read as a
// root archive. A print info read back must keep its tile functions inside
// their grid and survive being written and read again; a full-screen
// controller read back is active without a document and toggles cleanly.
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "fuzz/coder_fuzz_support.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/documents/kot_full_screen_controller.h"
#include "toolkit/documents/kot_print_info.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

KOT_Dictionary_Coder *print_fuzz_coder(bool binary, const KOT_Encoding_Options_Record &options) {
  return binary ? (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options)
                : (new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options);
}

void print_fuzz_check_info(KOT_Print_Info *info, const KOT_Encoding_Options_Record &options) {
  // Tile look-ups answer a tile of the grid or none.
  const uint64_t tiles = static_cast<uint64_t>(info->tile_columns) * info->tile_rows;
  for (double x : {0.0, 150.0, 1e6}) {
    for (double y : {0.0, 150.0, -1.0}) {
      const uint32_t tile = KOT_tile_index_at_point(info, x, y);
      if (tile != 0xFFFFFFFFu && tile >= tiles) std::abort();
      KOT_point_in_tile(info, x, y);
    }
  }
  for (uint32_t tile : {0u, 1u, 5u, 0xFFFFFFFFu}) {
    KOT_Point p = {0, 0};
    KOT_move_point_into_tile(&p, tile, info);
  }
  uint32_t orientation = 0;
  const uint32_t kind = KOT_match_paper_size(&orientation, info, info->paper_size.x, info->paper_size.y);
  if (kind > KOT_PAPER_CUSTOM || !KOT_paper_name_of_kind(kind).char_c_array) std::abort();
  // Written and read again: the fields stay.
  ZQ_Ref<KOF_String> again((new KOF_String)->KOF_init());
  KOT_Text_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(info, again.get(), nullptr, options);
  ZQ_Ref<KOT_Dictionary_Coder> reader(print_fuzz_coder(false, options));
  ZQ_Ref<ZQ_Root> back(reader->KOT_decode_root_object_from_string(nullptr, again.get()));
  auto *copy = dynamic_cast<KOT_Print_Info *>(back.get());
  if (!copy || copy->variant != info->variant || copy->copies != info->copies ||
      copy->tile_columns != info->tile_columns || copy->first_page != info->first_page)
    std::abort();
  for (uint32_t preset : {1u, 2u, 3u, 101u, 102u, 103u, 104u}) copy->KOT_apply_preset(preset);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  std::vector<char> bytes(data + 1, data + size);
  ZQ_Ref<KOF_String> archive(exact_string_of(bytes));
  KOT_Encoding_Options_Record options = {};
  options.does_decode_class = 1;
  options.does_encode_class = 1;
  options.security_type = 2;
  options.does_keep_silent = 1;
  ZQ_Ref<KOT_Dictionary_Coder> coder(print_fuzz_coder(data[0] & 1, options));
  ZQ_Ref<ZQ_Root> decoded(coder->KOT_decode_root_object_from_string(nullptr, archive.get()));
  if (auto *info = dynamic_cast<KOT_Print_Info *>(decoded.get())) print_fuzz_check_info(info, options);
  if (auto *controller = dynamic_cast<KOT_Full_Screen_Controller *>(decoded.get())) {
    const uint8_t was = controller->get_KOT_is_full_screen();
    controller->KOT_toggle_full_screen();
    if (controller->get_KOT_is_full_screen() == was) std::abort();
    controller->KOT_apply_full_screen_state();  // no document: nothing to do
  }
  return 0;
}
