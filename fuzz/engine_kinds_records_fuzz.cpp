// Fuzzes the line and rectangle kinds, the placeholder kinds (dynamic and
// palette) and the records they share. The first byte chooses what the rest
// is read into, by the text coder (even) or the binary coder (odd): a whole
// line, a whole rectangle, line attributes, a fill gradient, a depth effect,
// a whole dynamic graphic or a whole palette graphic. What was read is then used: graphics are
// pulled, transformed, drawn (with a shadow and the bounds outlines) into a
// recording context and hit-tested; gradients fill a colour array; effects
// paint their copies of a small graphic.
#include "arrays/families/kog_hepta_array.h"
#include "engine/kinds/ex_palette.h"
#include "engine/kinds/hk_bounds_outline_overlay.h"
#include "engine/kinds/hk_depth_effect.h"
#include "engine/kinds/hk_dynamic.h"
#include "engine/kinds/hk_fill_gradient.h"
#include "engine/kinds/hk_line.h"
#include "engine/kinds/hk_line_attributes.h"
#include "engine/kinds/hk_rectangle.h"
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

KOT_Dictionary_Coder *kinds_fuzz_coder(uint32_t type, ZQ_Root *owner) {
  return fuzz_new_dictionary_coder(type, owner, false);
}

// Decodes into the object (which keeps its own reference) and releases
// what the coder answered.
void kinds_fuzz_decode(ZQ_Root *into, KOF_String *bytes, uint32_t type, ZQ_Root *owner) {
  into->KOF_retain();
  KOT_Dictionary_Coder *c = kinds_fuzz_coder(type, owner);
  ZQ_Root *made = c->KOT_decode_root_object_from_string(into, bytes);
  c->KOF_release();
  if (made) made->KOF_release();
}

void kinds_fuzz_use_graphic(KOT_Graphic_Master *g) {
  g->edit_part->does_draw_through_edit_part = 0;
  g->draw_part->HK_pull_source_data();
  if (auto *style = dynamic_cast<HK_Graphic_Style_Attributes *>(static_cast<HK_Graphic_Draw *>(g->draw_part)->attributes))
    style->shadow_type = 1;
  HK_show_bounds_outlines = 1;
  HK_Recording_Context *c = (new HK_Recording_Context)->KOF_init();
  c->culling = 0;
  g->draw_part->HK_draw_in_context(c);
  c->paint_pass_mode = 2;
  g->draw_part->HK_draw_in_context(c);
  c->KOF_release();
  HK_show_bounds_outlines = 0;
  g->source_part->KOT_compute_linear_mapping(KOT_Transform{0, -1, 1, 0, 3, 4});
  g->draw_part->HK_pull_source_data();
  HK_Hit_Test_Context *h = (new HK_Hit_Test_Context)->KOF_init();
  h->HK_begin_hit_test_in_at(nullptr, KOG_Point{5, 5});
  if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(g->edit_part)) {
    edit->KOT_hit_test(h);
    edit->HK_hit_test_point(KOT_Rectangle{{4, 4}, {6, 6}}, nullptr);
  }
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
  switch ((data[0] / 2) % 7) {
    case 0:
    case 1: {
      HK_Class_Information *record =
          (data[0] / 2) % 7 == 0 ? HK_Line::HK_class_information() : HK_Rectangle::HK_class_information();
      KOT_Graphic_Master *g = record->HK_new_graphic_with_widget(nullptr);
      kinds_fuzz_decode(g, bytes, type, nullptr);
      kinds_fuzz_use_graphic(g);
      g->KOF_release();
      break;
    }
    case 2: {
      HK_Line_Attributes *a = (new HK_Line_Attributes)->KOF_init();
      kinds_fuzz_decode(a, bytes, type, nullptr);
      HK_Recording_Context *c = (new HK_Recording_Context)->KOF_init();
      a->HK_apply_line_attributes_to(c);
      a->HK_apply_stroke_attributes_to(c);
      a->HK_paint_visible();
      c->KOF_release();
      a->KOF_release();
      break;
    }
    case 3: {
      HK_Fill_Gradient *g = (new HK_Fill_Gradient)->KOF_init();
      kinds_fuzz_decode(g, bytes, type, nullptr);
      KOG_Hepta_Array *colors = (new KOG_Hepta_Array)->KOF_init();
      g->HK_fill_color_records(colors);
      colors->KOF_release();
      g->KOF_release();
      break;
    }
    case 5:
    case 6: {
      HK_Class_Information *record =
          (data[0] / 2) % 7 == 5 ? HK_Dynamic::HK_class_information() : EX_Palette::HK_class_information();
      KOT_Graphic_Master *g = record->HK_new_graphic_with_widget(nullptr);
      kinds_fuzz_decode(g, bytes, type, nullptr);
      kinds_fuzz_use_graphic(g);
      g->KOF_release();
      break;
    }
    default: {
      HK_Depth_Effect *e = (new HK_Depth_Effect)->KOF_init();
      kinds_fuzz_decode(e, bytes, type, nullptr);
      KOT_Graphic_Master *g = HK_Line::HK_class_information()->HK_new_graphic_with_widget(nullptr);
      e->set_KOT_draw_part(g->draw_part);
      HK_Recording_Context *c = (new HK_Recording_Context)->KOF_init();
      e->HK_draw_depth_copies_in_context_selector(c, ZQ_SEL("HK_draw_in_context:"));
      c->KOF_release();
      e->KOF_release();
      g->KOF_release();
      break;
    }
  }
  bytes->KOF_release();
  return 0;
}
