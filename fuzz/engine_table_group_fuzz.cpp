// Fuzzes the table group kind: an archive of a table group (text coder for
// even choice bytes, binary for odd) is decoded and then pulled (header
// cells made from its grid), drawn into a recording context, hit-tested
// through its three lists with a point and a rectangle, its hit results
// saved, walked by the navigator, framed by a resize policy chosen by the
// first byte and reversed.
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_table_group.h"
#include "engine/parts/hk_class_information.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_recording_context.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "fuzz/coder_fuzz_support.h"
#include "platform/log/zqp_system_log.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cstdio>

namespace {

void table_group_fuzz_use(KOT_Graphic_Master *g, uint8_t choice) {
  auto *source = dynamic_cast<HK_Table_Group_Source *>(g->source_part);
  auto *draw = dynamic_cast<HK_Table_Group_Draw *>(g->draw_part);
  auto *edit = dynamic_cast<HK_Table_Group_Edit *>(g->edit_part);
  if (!source || !draw || !edit) return;
  source->HK_update_geometry();
  draw->HK_pull_source_data();
  HK_Recording_Context *c = (new HK_Recording_Context)->KOF_init();
  c->culling = 0;
  draw->HK_draw_in_context(c);
  c->KOF_release();
  HK_Hit_Test_Context *h = (new HK_Hit_Test_Context)->KOF_init();
  h->HK_begin_hit_test_in_at(nullptr, KOG_Point{1, 1});
  edit->KOT_hit_test(h);
  h->KOF_release();
  edit->KOT_save_hit_results();
  edit->HK_hit_test_point(KOT_Rectangle{{0, 0}, {5, 5}}, nullptr);
  edit->KOT_save_hit_results();
  for (int i = 0; i < 6; ++i) edit->HK_next_child_edit_part();
  source->HK_set_frame(KOT_Rectangle{{0, 0}, {double(choice & 0x3f), double(choice >> 2)}});
  source->KOT_reverse_path_direction();
  draw->HK_pull_source_data();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOT_set_decodable_class_log_handler([](const char *) {});
  ZQP_set_system_log_sink([](const char *) {});
  KOT_set_maximum_inflated_size(1 << 20);
  KOT_set_run_mode(1);
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  ++data, --size;
  KOF_String *text = (new KOF_String)->KOF_init_with_capacity(16);
  if (size) text->KOF_append_characters_length(reinterpret_cast<const char *>(data), uint32_t(size));
  auto *g = static_cast<KOT_Graphic_Master *>(HK_Table_Group::HK_class_information()->HK_new_graphic_with_parent(nullptr));
  table_group_fuzz_use(g, choice);
  KOT_Dictionary_Coder *coder = fuzz_new_dictionary_coder(choice % 2, nullptr, true);
  g->KOF_retain();
  ZQ_Root *made = coder->KOT_decode_root_object_from_string(g, text);
  coder->KOF_release();
  if (auto *decoded = dynamic_cast<KOT_Graphic_Master *>(made)) table_group_fuzz_use(decoded, choice);
  if (made) made->KOF_release();
  g->KOF_release();
  text->KOF_release();
  return 0;
}
