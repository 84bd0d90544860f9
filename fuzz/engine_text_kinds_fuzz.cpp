// Fuzzes the label, curve and image kinds decoded from arbitrary
// dictionary bytes (the image's link and its picture bytes included). The
// first byte chooses the kind (by thirds) and the coder (text when even,
// binary when odd). What was read is then used: pulled, drawn into a
// recording context (labels also into a web device's escaping path),
// hit-tested, and the label's text re-set through its text coder.
#include "engine/kinds/hk_curve.h"
#include "engine/kinds/hk_image.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_label_text_coder.h"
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

KOT_Dictionary_Coder *text_kinds_fuzz_coder(uint32_t type) {
  return fuzz_new_dictionary_coder(type, nullptr, false);
}

void text_kinds_fuzz_use(KOT_Graphic_Master *g) {
  g->edit_part->does_draw_through_edit_part = 0;
  g->draw_part->HK_pull_source_data();
  HK_Recording_Context *c = (new HK_Recording_Context)->KOF_init();
  c->culling = 0;
  g->draw_part->HK_draw_in_context(c);
  c->render_purpose = 2;
  g->draw_part->HK_draw_in_context(c);
  c->KOF_release();
  HK_Hit_Test_Context *h = (new HK_Hit_Test_Context)->KOF_init();
  h->HK_begin_hit_test_in_at(nullptr, KOG_Point{5, 5});
  if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(g->edit_part)) edit->KOT_hit_test(h);
  h->KOF_release();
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
  KOF_String *bytes = (new KOF_String)->KOF_init_with_capacity(16);
  if (size > 1) bytes->KOF_append_characters_length(reinterpret_cast<const char *>(data + 1), uint32_t(size - 1));
  const uint32_t type = data[0] % 2;
  const uint32_t kind = (data[0] / 2) % 3;
  HK_Class_Information *record = kind == 0   ? HK_Label::HK_class_information()
                                 : kind == 1 ? HK_Curve::HK_class_information()
                                             : HK_Image::HK_class_information();
  KOT_Graphic_Master *g = record->HK_new_graphic_with_widget(nullptr);
  g->KOF_retain();
  KOT_Dictionary_Coder *c = text_kinds_fuzz_coder(type);
  ZQ_Root *made = c->KOT_decode_root_object_from_string(g, bytes);
  c->KOF_release();
  if (made) made->KOF_release();
  text_kinds_fuzz_use(g);
  if (kind == 0) {
    HK_Label_Text_Coder *coder = (new HK_Label_Text_Coder)->HK_init_with_graphic(g);
    coder->HK_set_text_string(bytes);
    coder->HK_set_value_text_prefix_suffix(1.5e-9, coder->get_HK_text(), nullptr);
    coder->HK_size_to_fit();
    coder->KOF_release();
    text_kinds_fuzz_use(g);
  }
  g->KOF_release();
  bytes->KOF_release();
  return 0;
}
