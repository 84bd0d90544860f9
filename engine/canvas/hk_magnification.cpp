/*
 * Keeps a zoom factor beside a stack of remembered factors, and turns steps back, returns to
 * actual size and zooms to a graphic's parts into calls of two virtual operations,
 * HK_set_magnification_remember and HK_magnify_to_rect_remember. The code here appends nothing but
 * the base entry 1.0 to the history, so pushing a remembered factor is left to the overrides. That
 * base entry is put back after every truncation to zero, and the history steps count on it when
 * they test for a length of 1. Archiving carries the factor and the continuous flag, not the
 * history.
 */
#include "engine/canvas/hk_magnification.h"

#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/collections/kof_double_array.h"
#include "toolkit/model/parts/kot_edit_object.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <cmath>
#include <mutex>

namespace {

// Encoding and decoding pick keys by position, 0 for the factor and 1 for the continuous flag, so
// reordering the names would swap the archived values.
KOF_String_List *magnification_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    table = hk_parts::make_key_table({"magnification_factor", "magnifies_continuously", "placeholder"});
  });
  return table;
}

// The magnifier tool, made by name with the magnification as its master;
// nil while the tool's class is not loaded.
KOT_Edit_Object *magnification_new_tool(HK_Magnification *magnification) {
  ZQ_Class *cls = KOF_class_from_name("HK_Magnifier_Tool");
  ZQ_Root *made = cls ? cls->KOF_alloc() : nullptr;
  auto *tool = dynamic_cast<KOT_Edit_Object *>(made);
  // A class that loads but is not an edit object fails the cast; the instance just allocated is
  // then released here, since no caller ever sees it.
  if (!tool) {
    if (made) made->KOF_release();
    return nullptr;
  }
  return tool->KOT_init_with_master(magnification);
}

}  // namespace

ZQ_DEFINE_CLASS(HK_Magnification, ZQ_Root, {}, {})

HK_Magnification *HK_Magnification::KOF_init() { return init_HK_with_owner(nullptr); }

HK_Magnification *HK_Magnification::init_HK_with_owner(ZQ_Root *owner_object) {
  if (!ZQ_Root::KOF_init()) return nullptr;
  magnification_keys();
  factor = 1;
  enabled = 0;
  magnifies_continuously = 0;
  magnification_type = HK_MAGNIFICATION_AUTOSCALING;
  pinned_bounds = {};
  unmagnified_rect = {};
  magnified_graphic = nullptr;
  widget = nullptr;
  owner = owner_object;
  // The history and the tool are made only when missing, so running the initialiser again reuses
  // them instead of leaking the first pair.
  if (!history) history = (new KOF_Double_Array)->KOF_init_with_capacity(64);
  history->KOF_truncate_to_length(0);
  KOF_double_array_append(history, 1.0);
  if (!edit_part) edit_part = magnification_new_tool(this);
  return this;
}

HK_Magnification::~HK_Magnification() {
  // The tool may outlive its magnification in someone else's hands.
  if (edit_part) edit_part->set_KOT_master(nullptr);
  ZQ_RELEASE(edit_part);
  ZQ_RELEASE(history);
}

void HK_Magnification::set_KOT_edit_part(KOT_Edit_Object *value) {
  if (value == edit_part) return;
  // Retaining comes before releasing, so the new tool stays alive even if the old one held the
  // last other reference to it.
  if (value) value->KOF_retain();
  ZQ_RELEASE(edit_part);
  edit_part = value;
}

void HK_Magnification::HK_save_unmagnified_rect() {
  hk_parts::need_to_overload(ZQ_SEL("HK_save_unmagnified_rect"), this, nullptr);
}

KOT_Rectangle HK_Magnification::HK_magnified_rect(double) {
  hk_parts::need_to_overload(ZQ_SEL("HK_magnified_rect:"), this, nullptr);
  return KOT_Rectangle{};
}

void HK_Magnification::HK_magnify_to_rect_remember(KOT_Rectangle, uint8_t) {
  hk_parts::need_to_overload(ZQ_SEL("HK_magnify_to_rect:remember:"), this, nullptr);
}

void HK_Magnification::HK_set_magnification_remember(double magnification, uint8_t) {
  hk_parts::need_to_overload(ZQ_SEL("HK_set_magnification:remember:"), this, nullptr);
  factor = magnification;
}

void HK_Magnification::HK_reset_magnification() {
  factor = 1;
  history->KOF_truncate_to_length(0);
  KOF_double_array_append(history, 1.0);
}

// The history is cut back before the factor is applied, and remember is 0, so 1.0 is not entered
// twice.
void HK_Magnification::HK_magnify_to_actual_size() {
  // A factor applied without remembering it (the inspector's slider) still
  // goes back to actual size.
  if (history->length <= 1 && factor == 1) return;
  history->KOF_truncate_to_length(0);
  KOF_double_array_append(history, 1.0);
  HK_set_magnification_remember(1.0, 0);
}

// Goes by the history, not by the current factor: {1, 2, 4} becomes {1, 2} and 2 is applied.
// Passing remember as 1 would ask for a second 2, and the next step back would stay at 2.
void HK_Magnification::HK_magnify_previous() {
  if (history->length <= 1) return;
  double previous = history->elements[history->length - 2];
  history->KOF_truncate_to_length(history->length - 1);
  HK_set_magnification_remember(previous, 0);
}

void HK_Magnification::magnify_to_list_of(ZQ_Root *part) {
  HK_Graphic_List *list = part ? HK_graphic_list_of(part) : nullptr;
  if (!list) return;
  // The valid flag and the union rectangle are read only after this, so that they reflect the
  // list's present graphics.
  list->HK_recompute_bounds();
  if (list->get_HK_union_bounds_valid()) HK_magnify_to_rect_remember(list->get_HK_union_graphic_rect(), 1);
}

void HK_Magnification::HK_magnify_to_selection() {
  if (magnified_graphic) magnify_to_list_of(magnified_graphic->get_KOT_edit_part());
}

void HK_Magnification::HK_magnify_to_content() {
  if (magnified_graphic) magnify_to_list_of(magnified_graphic->draw_part);
}

KOF_String_List *HK_Magnification::get_KOF_key_table() { return magnification_keys(); }

ZQ_Root *HK_Magnification::KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) {
  hk_parts::need_to_overload(ZQ_SEL("KOF_init_and_decode_with_coder:"), this, "ACK! old magnifier in coding");
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  HK_Magnification *object = init_HK_with_owner(c ? c->get_KOT_owner() : nullptr);
  return object ? object->KOF_decode_with_coder(coder) : nullptr;
}

void HK_Magnification::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(nullptr);
  KOF_String_List *keys = magnification_keys();
  // The defaults 1.0 and 0 match those used in decoding; change them in both places together.
  coder->KOF_encode_double_for_key_default(factor, keys->elements[0], 1.0);
  coder->KOF_encode_bool_for_key_default(magnifies_continuously, keys->elements[1], 0);
}

void HK_Magnification::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(this);
  KOF_String_List *keys = magnification_keys();
  uint32_t status = 0;
  double read = coder->KOF_decode_double_for_key_status(1.0, keys->elements[0], &status);
  // A plain read <= 0 would let NaN through, and fmax would then turn it into the minimum factor
  // instead of 1. After this check, 5000000 is cut to 1000000.
  if (!(read > 0)) read = 1.0;  // NaN too
  factor = std::fmin(std::fmax(read, HK_MAGNIFICATION_MINIMUM), HK_MAGNIFICATION_MAXIMUM);
  magnifies_continuously = coder->KOF_decode_bool_for_key_status(0, keys->elements[1], &status) ? 1 : 0;
}

void HK_Magnification::HK_reset_pinned_bounds() {
  // Must run before the copy, which otherwise pins the rectangle of an earlier save.
  HK_save_unmagnified_rect();
  pinned_bounds = unmagnified_rect;
}
