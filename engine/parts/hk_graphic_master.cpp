/*
 * Sets up the plain graphic master and finds a class's information by sending the class a selector
 * by name. Both init paths mark the master as a plain container, and a move to another owner is
 * passed on to its draw part. After decoding, a master without a script part gets one, made from
 * the script class its information names.
 */
#include "engine/parts/hk_graphic_master.h"

#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/internal/hk_parts_support.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/model/parts/kot_graphic_script.h"

#include <mutex>

namespace {

KOF_String_List *keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] { table = hk_parts::make_placeholder_table(); });
  return table;
}

// The record of the plain master: master, source and draw base, the
// public graphic class; every other slot empty.
HK_Class_Information *record() {
  // The position picks the slot, so unused ones stay as empty entries. The number is the name's
  // length, 15 for "HK_Graphic_Draw", and must follow a change of name.
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Graphic_Master", 17}, {"HK_Graphic_Source", 17}, {"HK_Graphic_Draw", 15},
      {nullptr, 0},           {nullptr, 0},           {nullptr, 0},
      {nullptr, 0},           {nullptr, 0},           {nullptr, 0},
      {nullptr, 0},           {"ZQPUBLIC_Graphic", 16}};
  return HK_engine_class_information_for_run_mode(table);
}

}  // namespace

HK_Graphic_Master *HK_Graphic_Master::KOF_init() {
  keys();
  if (!KOT_Graphic_Master::KOF_init()) return nullptr;
  container_kind = HK_CONTAINER_PLAIN;
  return this;
}

HK_Graphic_Master *HK_Graphic_Master::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  if (!KOT_Graphic_Master::KOT_init_with_owner_graphic(owner)) return nullptr;
  container_kind = HK_CONTAINER_PLAIN;
  return this;
}

void HK_Graphic_Master::KOT_move_to_owner_graphic(KOT_Graphic_Master *owner) {
  KOT_Graphic_Master::KOT_move_to_owner_graphic(owner);
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(draw_part)) draw->KOT_move_to_owner_graphic(owner);
}

HK_Class_Information *HK_Graphic_Master::HK_class_information() { return record(); }

KOF_String_List *HK_Graphic_Master::get_KOF_key_table() { return keys(); }

void HK_Graphic_Master::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  KOT_Graphic_Master::KOF_decode_values_from_coder(coder);
  // A script part that is already there is kept.
  if (script_part) return;
  HK_Class_Information *information = HK_class_information_of(get_KOF_class());
  ZQ_Class *script_class = information ? information->get_HK_script_class() : nullptr;
  if (!script_class) return;
  // The reference owns the new object, so each early return below frees it.
  ZQ_Ref<ZQ_Root> made(script_class->KOF_alloc());
  auto *script = dynamic_cast<KOT_Graphic_Script *>(made.get());
  if (!script || !script->KOT_init_with_master(this)) return;
  // Ownership is let go only once the slot has accepted the script; otherwise the reference
  // releases it.
  if (KOT_set_part_for_slot(KOT_SLOT_SCRIPT, script)) (void)made.take();
}

// Answers nil for a nil class, one that does not respond, a failed send or an answer of another
// type, so callers need a single test.
HK_Class_Information *HK_class_information_of(const ZQ_Class *cls) {
  if (!cls) return nullptr;
  ZQ_Root *answer = nullptr;
  if (!cls->KOF_responds_to_selector(ZQ_SEL("HK_class_information"))) return nullptr;
  if (!cls->KOF_perform_selector_with_arguments(ZQ_SEL("HK_class_information"), "@", nullptr, &answer))
    return nullptr;
  return dynamic_cast<HK_Class_Information *>(answer);
}

extern "C" void HK_graphic_master_class_setup(int32_t mode) {
  if (mode != 1) return;
  keys();
  record();
}

ZQ_DEFINE_CLASS(HK_Graphic_Master, KOT_Graphic_Master, {}, {})
