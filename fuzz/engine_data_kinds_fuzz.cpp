// Fuzzes the function, scatter and trajectory kinds with their point tags.
// The first byte chooses what the rest is read as: point text into a new
// function or scatter (the function's sorted by x), or an archive of a
// function, a scatter, a trajectory or a lone point tag (text coder for
// even, binary for odd). What was read is then used: geometry updated,
// pulled, drawn into a recording context with labels and a marker on,
// hit-tested, framed, reversed and, for texts, written back.
#include "arrays/families/kog_point_array.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_point_tag.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_scatter.h"
#include "engine/kinds/hk_trajectory.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_recording_context.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "fuzz/coder_fuzz_support.h"
#include "platform/log/zqp_system_log.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cstdio>

namespace {

KOF_String *data_kinds_fuzz_text(const uint8_t *data, size_t size) {
  KOF_String *s = (new KOF_String)->KOF_init_with_capacity(16);
  if (size) s->KOF_append_characters_length(reinterpret_cast<const char *>(data), uint32_t(size));
  return s;
}

// Decodes `bytes` into `object` (or a new object when it is nil) with
// `owner` as the coder's owner; answers what the coder made.
ZQ_Root *data_kinds_fuzz_decode(ZQ_Root *object, KOT_Graphic_Master *owner, KOF_String *bytes, uint32_t type) {
  KOT_Dictionary_Coder *c = fuzz_new_dictionary_coder(type, owner, true);
  if (object) object->KOF_retain();
  ZQ_Root *made = c->KOT_decode_root_object_from_string(object, bytes);
  c->KOF_release();
  return made;
}

HK_Point_Tag *data_kinds_fuzz_tag(KOT_Graphic_Master *g) {
  if (auto *d = dynamic_cast<HK_Function_Draw *>(g->draw_part)) return d->point_tag;
  if (auto *d = dynamic_cast<HK_Scatter_Draw *>(g->draw_part)) return d->point_tag;
  if (auto *d = dynamic_cast<HK_Trajectory_Draw *>(g->draw_part)) return d->point_tag;
  return nullptr;
}

void data_kinds_fuzz_use(KOT_Graphic_Master *g, uint8_t choice) {
  g->edit_part->does_draw_through_edit_part = choice & 1;
  g->edit_part->is_tracking = (choice >> 1) & 1;
  if (auto *a = static_cast<HK_Graphic_Draw *>(g->draw_part)->attributes) a->fill_mode = (choice >> 2) & 1;
  if (HK_Point_Tag *tag = data_kinds_fuzz_tag(g)) {
    if (!tag->label_type) tag->set_HK_label_type(1 + choice % 7);
    if (!tag->marker_graphic)
      tag->set_HK_marker_graphic(HK_Rectangle::HK_class_information()->HK_new_graphic_with_widget(nullptr));
  }
  g->source_part->HK_update_geometry();
  g->draw_part->HK_pull_source_data();
  HK_Recording_Context *c = (new HK_Recording_Context)->KOF_init();
  c->culling = 0;
  g->draw_part->HK_draw_in_context(c);
  c->KOF_release();
  HK_Hit_Test_Context *h = (new HK_Hit_Test_Context)->KOF_init();
  h->HK_begin_hit_test_in_at(nullptr, KOG_Point{5, 5});
  g->draw_part->HK_draw_in_context(h);
  if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(g->edit_part)) edit->KOT_hit_test(h);
  h->KOF_release();
  g->source_part->HK_set_frame(KOT_Rectangle{{0, 0}, {10, 10}});
  g->source_part->KOT_reverse_path_direction();
  g->draw_part->HK_pull_source_data();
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
  KOF_String *text = data_kinds_fuzz_text(data, size);
  const uint32_t which = (choice / 2) % 6;
  const uint32_t type = choice % 2;
  if (which <= 1) {  // point text into a new function or scatter
    KOT_Graphic_Master *g = static_cast<KOT_Graphic_Master *>(
        which == 0 ? HK_Function_Edit::HK_new_graphic_of_kind_variant_parent(HK_Function::KOF_class_record(), 0, nullptr)
                   : HK_Scatter_Edit::HK_new_graphic_of_kind_variant_parent(HK_Scatter::KOF_class_record(), 0, nullptr));
    HK_Point_Data_Text *coder = which == 0 ? (new HK_Function_Data_Text)->HK_init_with_graphic(g)
                                           : (new HK_Scatter_Data_Text)->HK_init_with_graphic(g);
    coder->set_HK_text_mode(type ? HK_POINT_TEXT_MODE_COMMAS : HK_POINT_TEXT_MODE_PLAIN);
    coder->HK_read_data_text(text);
    data_kinds_fuzz_use(g, choice >> 4);
    KOF_String *out = (new KOF_String)->KOF_init_with_capacity(16);
    coder->HK_write_data_text(out);
    out->KOF_release();
    coder->KOF_release();
    g->KOF_release();
  } else if (which <= 4) {  // an archived kind
    HK_Class_Information *record = which == 2   ? HK_Function::HK_class_information()
                                   : which == 3 ? HK_Scatter::HK_class_information()
                                                : HK_Trajectory::HK_class_information();
    KOT_Graphic_Master *g = record->HK_new_graphic_with_widget(nullptr);
    if (ZQ_Root *made = data_kinds_fuzz_decode(g, nullptr, text, type)) {
      if (auto *decoded = dynamic_cast<KOT_Graphic_Master *>(made); decoded && decoded->source_part &&
                                                                   decoded->draw_part && decoded->edit_part)
        data_kinds_fuzz_use(decoded, choice >> 4);
      made->KOF_release();
    }
    g->KOF_release();
  } else {  // a point tag of a scatter
    KOT_Graphic_Master *g = static_cast<KOT_Graphic_Master *>(
        HK_Scatter_Edit::HK_new_graphic_of_kind_variant_parent(HK_Scatter::KOF_class_record(), 0, nullptr));
    if (ZQ_Root *made = data_kinds_fuzz_decode(nullptr, g, text, type)) {
      if (auto *tag = dynamic_cast<HK_Point_List_Tag *>(made))
        static_cast<HK_Scatter_Draw *>(g->draw_part)->set_HK_point_tag(tag);
      else
        made->KOF_release();
    }
    data_kinds_fuzz_use(g, choice >> 4);
    g->KOF_release();
  }
  text->KOF_release();
  return 0;
}
