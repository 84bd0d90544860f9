#include "engine/kinds/hk_fill_gradient.h"

#include "arrays/families/kog_hepta_array.h"
#include "engine/parts/hk_part_helpers.h"

#include <mutex>

namespace {

enum {
  gradient_key_first_kind, gradient_key_second_kind, gradient_key_first_count, gradient_key_second_count,
  gradient_key_packed_first_start, gradient_key_packed_first_end, gradient_key_packed_second_start,
  gradient_key_packed_second_end, gradient_key_first_start, gradient_key_first_end, gradient_key_second_start,
  gradient_key_second_end, gradient_key_total,
};

KOF_String_List *gradient_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    static const char *const names[] = {
        "first_kind",         "second_kind",           "first_count",
        "second_count",       "packed_first_start_color", "packed_first_end_color",
        "packed_second_start_color", "packed_second_end_color", "first_start_color",
        "first_end_color",    "second_start_color",    "second_end_color"};
    table = hk_parts::make_key_table(names, gradient_key_total);
  });
  return table;
}

KOF_String *gradient_key(int i) { return gradient_keys()->elements[i]; }

bool gradient_opaque(const KOT_Component_Record *const (&colors)[4]) {
  for (const KOT_Component_Record *c : colors)
    if (c->component_4 != 1.0) return false;
  return true;
}

void gradient_segment(KOG_Color_Record *out, uint32_t kind, uint32_t count, const KOT_Component_Record &start,
                      const KOT_Component_Record &end) {
  for (uint32_t i = 0; i < count; ++i) {
    const double w = HK_gradient_weight(kind, i, count);
    out[i] = KOG_Color_Record{0,
                              (1 - w) * start.component_1 + w * end.component_1,
                              (1 - w) * start.component_2 + w * end.component_2,
                              (1 - w) * start.component_3 + w * end.component_3,
                              (1 - w) * start.component_4 + w * end.component_4,
                              0,
                              0xFFFFFFFFu};
  }
}

// An older archive's packed colour: bytes red, green, blue, alpha, each
// taken as b / 255.
KOT_Component_Record gradient_unpacked(const KOT_Byte_Quad &q) {
  return KOT_Component_Record{0, q.component[0] / 255.0, q.component[1] / 255.0, q.component[2] / 255.0,
                              q.component[3] / 255.0, 0, 0xFFFFFFFFu};
}

}  // namespace

HK_Fill_Gradient *HK_Fill_Gradient::KOF_init() {
  gradient_keys();
  if (!ZQ_Root::KOF_init()) return nullptr;
  first_kind = second_kind = HK_RAMP_LINEAR;
  first_count = second_count = 128;
  first_start_color = {0, 1, 0, 0, 1, 0, 0xFFFFFFFFu};
  first_end_color = {0, 1, 1, 1, 1, 0, 0xFFFFFFFFu};
  second_start_color = {0, 1, 1, 1, 1, 0, 0xFFFFFFFFu};
  second_end_color = {0, 0, 0, 1, 1, 0, 0xFFFFFFFFu};
  is_opaque = 1;
  return this;
}

HK_Fill_Gradient *HK_Fill_Gradient::KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) {
  if (!KOF_init()) return nullptr;
  KOF_decode_values_from_coder(coder);
  return this;
}

double HK_gradient_weight(uint32_t kind, uint32_t step, uint32_t count) {
  if (count <= 1 || kind == HK_RAMP_CONSTANT || kind > HK_RAMP_SLOW_END) return 0;
  const double t = static_cast<double>(step) / static_cast<double>(count - 1);
  const double s = 1 - t;
  switch (kind) {
    case HK_RAMP_LINEAR: return t;
    case HK_RAMP_SLOW_START: return t * t;
    default: return 1 - s * s;
  }
}

uint8_t HK_Fill_Gradient::HK_fill_color_records(KOG_Hepta_Array *records) {
  const KOT_Component_Record *const colors[4] = {&first_start_color, &first_end_color, &second_start_color,
                                                 &second_end_color};
  is_opaque = gradient_opaque(colors) ? 1 : 0;
  if (!records) return 0;
  const uint64_t total = static_cast<uint64_t>(first_count) + second_count;
  if (total > HK_FILL_GRADIENT_MAX_COLORS) {
    hk_parts::fix_algorithm(ZQ_SEL("HK_fill_color_records:"), this, "Gradient counts ask for too many colours.");
    return 0;
  }
  records->KOF_resize_to_length(static_cast<uint32_t>(total));
  if (records->get_KOF_length() < total) return 0;
  KOG_Color_Record *out = records->get_KOG_hepta_storage();
  gradient_segment(out, first_kind, first_count, first_start_color, first_end_color);
  gradient_segment(out + first_count, second_kind, second_count, second_start_color, second_end_color);
  return 1;
}

KOF_String_List *HK_Fill_Gradient::get_KOF_key_table() { return gradient_keys(); }

void HK_Fill_Gradient::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  ZQ_Root::KOF_encode_with_coder(coder);
  auto *c = hk_parts::dictionary_coder(coder);
  coder->KOF_encode_unsigned_for_key_default(first_kind, gradient_key(gradient_key_first_kind), 1);
  coder->KOF_encode_unsigned_for_key_default(second_kind, gradient_key(gradient_key_second_kind), 1);
  coder->KOF_encode_unsigned_for_key_default(first_count, gradient_key(gradient_key_first_count), 128);
  coder->KOF_encode_unsigned_for_key_default(second_count, gradient_key(gradient_key_second_count), 128);
  if (!c) return;
  c->KOT_encode_color_record_for_key(&first_start_color, gradient_key(gradient_key_first_start));
  c->KOT_encode_color_record_for_key(&first_end_color, gradient_key(gradient_key_first_end));
  c->KOT_encode_color_record_for_key(&second_start_color, gradient_key(gradient_key_second_start));
  c->KOT_encode_color_record_for_key(&second_end_color, gradient_key(gradient_key_second_end));
}

void HK_Fill_Gradient::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  ZQ_Root::KOF_decode_values_from_coder(coder);
  auto *c = hk_parts::dictionary_coder(coder);
  uint32_t s = 0;
  first_kind = coder->KOF_decode_unsigned_for_key_status(1, gradient_key(gradient_key_first_kind), &s);
  second_kind = coder->KOF_decode_unsigned_for_key_status(1, gradient_key(gradient_key_second_kind), &s);
  first_count = coder->KOF_decode_unsigned_for_key_status(128, gradient_key(gradient_key_first_count), &s);
  second_count = coder->KOF_decode_unsigned_for_key_status(128, gradient_key(gradient_key_second_count), &s);
  if (!c) return;
  KOT_Byte_Quad packed[4] = {};
  uint32_t status = 0;
  c->KOT_decode_packed_color_for_key_status(&packed[0], gradient_key(gradient_key_packed_first_start), &status);
  if (status == KOF_NOT_FOUND) {
    KOT_Component_Record *const fields[4] = {&first_start_color, &first_end_color, &second_start_color,
                                             &second_end_color};
    for (int i = 0; i < 4; ++i)
      c->KOT_decode_color_record_for_key_status(fields[i], gradient_key(gradient_key_first_start + i), &s);
    const KOT_Component_Record *const colors[4] = {fields[0], fields[1], fields[2], fields[3]};
    is_opaque = gradient_opaque(colors) ? 1 : 0;
    return;
  }
  for (int i = 1; i < 4; ++i)
    c->KOT_decode_packed_color_for_key_status(&packed[i], gradient_key(gradient_key_packed_first_start + i), &s);
  first_start_color = gradient_unpacked(packed[0]);
  first_end_color = gradient_unpacked(packed[1]);
  second_start_color = gradient_unpacked(packed[2]);
  second_end_color = gradient_unpacked(packed[3]);
  is_opaque = 1;
  for (const KOT_Byte_Quad &q : packed)
    if (q.component[3] != 255) is_opaque = 0;
}

extern "C" void HK_fill_gradient_class_setup(int32_t mode) {
  if (mode == 1) gradient_keys();
}

ZQ_DEFINE_CLASS(HK_Fill_Gradient, ZQ_Root, {}, {})
