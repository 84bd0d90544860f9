// Fuzzes the point map kind. The first byte chooses what the rest is read
// as: the data text of a new point map (one value a line) or an archive of
// a point map (text coder for even, binary for odd); the grid lengths, the
// angles and the cell colours the choice byte sets disagree with the
// values on purpose. What was read is then updated, pulled, drawn into a
// recording context, hit-tested, framed, reversed and written back.
#include "arrays/families/kog_hepta_array.h"
#include "engine/kinds/hk_point_map.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_recording_context.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "fuzz/coder_fuzz_support.h"
#include "platform/log/zqp_system_log.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cstdio>

namespace {

KOF_String *point_map_fuzz_text(const uint8_t *data, size_t size) {
  KOF_String *s = (new KOF_String)->KOF_init_with_capacity(16);
  if (size) s->KOF_append_characters_length(reinterpret_cast<const char *>(data), uint32_t(size));
  return s;
}

void point_map_fuzz_use(KOT_Graphic_Master *g, uint8_t choice, bool reshape) {
  auto *source = dynamic_cast<HK_Point_Map_Source *>(g->source_part);
  auto *draw = dynamic_cast<HK_Point_Map_Draw *>(g->draw_part);
  auto *edit = dynamic_cast<HK_Point_Map_Edit *>(g->edit_part);
  if (!source || !draw || !edit) return;
  if (reshape) {
    source->set_HK_map_x_length(choice & 7);
    source->set_HK_map_y_length((choice >> 3) & 3);
    source->set_HK_map_x_maximum(choice & 0x10 ? 0 : 4);
    source->set_HK_map_y_maximum(2);
    source->set_HK_clips_values((choice >> 5) & 1);
    source->set_HK_clip_maximum(0.5);
    if (choice & 0x40) source->get_HK_angles()->KOF_double_array_append_element(1.0);
    if (choice & 0x80) draw->get_HK_cell_colors()->KOG_append_hepta(KOG_Color_Record{0, 1, 0, 0, 0, 0, 0});
  }
  draw->set_HK_representation(choice & 0x20 ? 2 : 1);
  if (draw->attributes) draw->attributes->stroke_mode = 2;
  edit->is_tracking = (choice >> 6) & 1;
  source->HK_update_geometry();
  draw->HK_pull_source_data();
  HK_Recording_Context *c = (new HK_Recording_Context)->KOF_init();
  c->culling = 0;
  draw->HK_draw_in_context(c);
  edit->HK_draw_in_context(c);
  c->KOF_release();
  HK_Hit_Test_Context *h = (new HK_Hit_Test_Context)->KOF_init();
  h->HK_begin_hit_test_in_at(nullptr, KOG_Point{1, 1});
  edit->KOT_hit_test(h);
  edit->KOT_frame_center(nullptr);
  h->KOF_release();
  source->HK_set_frame(KOT_Rectangle{{0, 0}, {10, 10}});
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
  KOF_String *text = point_map_fuzz_text(data, size);
  auto *g = static_cast<KOT_Graphic_Master *>(
      HK_Point_Map_Edit::HK_new_graphic_of_kind_variant_parent(HK_Point_Map::KOF_class_record(), 0, nullptr));
  if (choice % 3 == 0) {  // the data text
    HK_Point_Data_Text *coder = (new HK_Point_Map_Data_Text)->HK_init_with_graphic(g);
    coder->HK_read_data_text(text);
    point_map_fuzz_use(g, choice, true);
    KOF_String *out = (new KOF_String)->KOF_init_with_capacity(16);
    coder->HK_write_data_text(out);
    out->KOF_release();
    coder->KOF_release();
  } else {  // an archive
    KOT_Dictionary_Coder *coder = fuzz_new_dictionary_coder(choice % 2, nullptr, true);
    g->KOF_retain();
    ZQ_Root *made = coder->KOT_decode_root_object_from_string(g, text);
    coder->KOF_release();
    if (auto *decoded = dynamic_cast<KOT_Graphic_Master *>(made)) point_map_fuzz_use(decoded, choice, choice & 1);
    if (made) made->KOF_release();
  }
  g->KOF_release();
  text->KOF_release();
  return 0;
}
