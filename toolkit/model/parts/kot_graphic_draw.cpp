/*
 * Holds a graphic's visibility flags and archives them by walking one table, k_flags, in both
 * encoding and decoding, so the two directions cannot drift apart. Drawing and pulling source data
 * only report here, because a subclass has to supply them. KOT_update_drawing_data forwards to
 * HK_pull_source_data, so overriding the latter serves both calls.
 */
#include "toolkit/model/parts/kot_graphic_draw.h"

#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_method.h"
#include "toolkit/model/internal/kot_part_support.h"

#include <mutex>

namespace {

std::once_flag class_once;
KOF_String_List *key_table = nullptr;

// The list is built on the first call, from whichever thread comes first, and the same pointer is
// returned from then on. Callers share it and must not release it.
KOF_String_List *keys() {
  std::call_once(class_once, [] {
    const KOF_C_String records[] = {
        kot_key_record("does_draw"), kot_key_record("does_print"),
        kot_key_record("does_draw_when_networked"), kot_key_record("does_draw_locally"),
        kot_key_record("is_excluded_from_network")};
    key_table = KOF_string_list_from_records(records, 5);
  });
  return key_table;
}

// The flags in the order they are archived, with their key-table entries
// and defaults.
struct Flag {
  uint8_t KOT_Graphic_Draw::*field;
  uint32_t key;
  uint8_t default_value;
};
// Each key is a position in the records above, not a position in this table: does_draw_locally is
// the third entry here but uses key 3, the fourth record. Renumbering either side alone would
// store flags under the wrong names.
constexpr Flag k_flags[] = {
    {&KOT_Graphic_Draw::does_draw, 0, 1},
    {&KOT_Graphic_Draw::does_print, 1, 1},
    {&KOT_Graphic_Draw::does_draw_locally, 3, 1},
    {&KOT_Graphic_Draw::does_draw_when_networked, 2, 1},
    {&KOT_Graphic_Draw::is_excluded_from_network, 4, 0},
};

}  // namespace

extern "C" void KOT_graphic_draw_class_setup(int32_t mode) {
  if (mode == 1) keys();
}

ZQ_DEFINE_CLASS(KOT_Graphic_Draw, KOT_Edit_Object, {}, {})

KOF_String_List *KOT_Graphic_Draw::get_KOF_key_table() { return keys(); }

KOT_Graphic_Draw *KOT_Graphic_Draw::KOT_init_with_master(ZQ_Root *value) {
  keys();
  KOT_Edit_Object::KOT_init_with_master(value);
  does_draw = does_print = does_draw_locally = does_draw_when_networked = 1;
  is_excluded_from_network = 0;
  is_networked = 1;
  draw_mode = 0;
  return this;
}

void KOT_Graphic_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOT_Edit_Object::KOF_encode_with_coder(coder);
  for (const Flag &f : k_flags)
    coder->KOF_encode_bool_for_key_default(this->*f.field, kot_key_at(keys(), f.key), f.default_value);
}

void KOT_Graphic_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOT_Edit_Object::KOF_decode_values_from_coder(coder);
  uint32_t status = 0;
  for (const Flag &f : k_flags)
    this->*f.field = coder->KOF_decode_bool_for_key_status(f.default_value, kot_key_at(keys(), f.key), &status);
}

void KOT_Graphic_Draw::HK_draw_in_context(ZQ_Root *) {
  kot_report_overload(ZQ_SEL("HK_draw_in_context:"), this, "Need to draw a widget.");
}

void KOT_Graphic_Draw::HK_pull_source_data() {
  kot_report_overload(ZQ_SEL("HK_pull_source_data"), this, "Need to pull data from the widget source.");
}

void KOT_Graphic_Draw::KOT_update_drawing_data() { HK_pull_source_data(); }

void KOT_Graphic_Draw::KOT_restore_local_drawing() {
  is_networked = 0;
  // The previous does_draw is overwritten, not saved: with does_draw 1 and does_draw_locally 0 the
  // graphic becomes hidden.
  does_draw = does_draw_locally;
}

void KOT_Graphic_Draw::KOT_network_mode_did_change(uint32_t) {}
