// Fuzzes the edit part's archive and the formula text. The first byte
// chooses: even, the rest is read by the text and the binary coder into a
// circle's edit part and into a whole circle, whose highlight, emphasis and
// history are then used; odd, the rest is a formula evaluated in a fresh
// protected session.
#include "engine/kinds/hk_circle.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_formula.h"
#include "engine/parts/hk_graphic_edit.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "fuzz/coder_fuzz_support.h"
#include "platform/log/zqp_system_log.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cstdio>

namespace {

KOT_Dictionary_Coder *edit_fuzz_coder(uint32_t type, ZQ_Root *owner) {
  return fuzz_new_dictionary_coder(type, owner, false);
}

void edit_fuzz_use(KOT_Graphic_Master *g) {
  auto *edit = dynamic_cast<HK_Graphic_Edit *>(g->edit_part);
  if (!edit) return;
  for (uint32_t mode : {4u, 3u, 0u, 2u, 1u}) edit->HK_set_highlight(mode);
  for (uint32_t mode : {8u, 5u, 3u, 2u}) edit->HK_set_emphasis(mode);
  KOF_Widestring *title = (new KOF_Widestring)->KOF_init();
  edit->HK_record_history_type(title, HK_HISTORY_DRAW_PART);
  edit->HK_record_history_type(title, HK_HISTORY_EDIT_PART);
  edit->HK_apply_history_step_mode(0, 1);
  title->KOF_release();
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
  KOF_String *bytes = (new KOF_String)->KOF_init_with_capacity(16);
  if (size > 1) bytes->KOF_append_characters_length(reinterpret_cast<const char *>(data + 1), uint32_t(size - 1));
  if (data[0] % 2 == 1) {
    HK_Formula *formula = (new HK_Formula)->HK_init_with_text(nullptr);
    formula->set_HK_formula_text(bytes);
    formula->HK_evaluate();
    formula->HK_evaluate();
    formula->KOF_release();
    bytes->KOF_release();
    return 0;
  }
  HK_Class_Information *record = HK_Circle::HK_class_information();
  for (uint32_t type : {0u, 1u}) {
    KOT_Graphic_Master *g = record->HK_new_graphic_with_widget(nullptr);
    if (g->edit_part) {
      // The decode takes a reference and answers one: the part itself.
      ZQ_Root *edit = g->edit_part;
      edit->KOF_retain();
      KOT_Dictionary_Coder *c = edit_fuzz_coder(type, g);
      ZQ_Root *made = c->KOT_decode_root_object_from_string(edit, bytes);
      c->KOF_release();
      if (made) made->KOF_release();
      edit_fuzz_use(g);
    }
    KOT_Dictionary_Coder *c = edit_fuzz_coder(type, nullptr);
    ZQ_Root *made = c->KOT_decode_root_object_from_string(g, bytes);
    c->KOF_release();
    if (auto *graphic = dynamic_cast<KOT_Graphic_Master *>(made)) edit_fuzz_use(graphic);
    if (made) made->KOF_release();
  }
  bytes->KOF_release();
  return 0;
}
