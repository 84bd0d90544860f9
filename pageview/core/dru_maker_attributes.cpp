/*
 * Archives and restores the settings records that makers carry: one flag in the base record, plus
 * a bar half width in the bar chart record. Each class has one key table, built once and shared by
 * its instances, and the coding methods pick keys from it by position. The bar record runs the
 * base's coding first and then handles its own key, so slot 0 of its table repeats the base's key.
 */
#include "pageview/core/dru_maker_attributes.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_keyed_coder.h"

#include <mutex>

namespace {

KOF_String_List *maker_attributes_keys = nullptr;
std::once_flag maker_attributes_once;
KOF_String_List *bar_attributes_keys = nullptr;
std::once_flag bar_attributes_once;
constexpr double DRU_DEFAULT_BAR_HALF_WIDTH = 0.25;

}  // namespace

ZQ_DEFINE_CLASS(DRU_Maker_Attributes, ZQ_Root, {}, {})

KOF_String_List *DRU_Maker_Attributes::get_KOF_key_table() {
  // Threads that arrive together wait for a single build, and later calls get the same list. The
  // number beside a name is its length without the terminator: 23 characters here.
  std::call_once(maker_attributes_once, [] {
    const KOF_C_String names[] = {{"color_table_is_circular", 23}};
    maker_attributes_keys = KOF_string_list_from_records(names, 1);
  });
  return maker_attributes_keys;
}

DRU_Maker_Attributes *DRU_Maker_Attributes::KOF_init() {
  ZQ_Root::KOF_init();
  get_KOF_key_table();
  color_table_is_circular = 0;
  return this;
}

void DRU_Maker_Attributes::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  // The default passed here has to match the value KOF_init sets, because an unwritten key leaves
  // the reader with its own initial value.
  coder->KOF_encode_bool_for_key_default(color_table_is_circular, keys[0], 0);
}

void DRU_Maker_Attributes::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  color_table_is_circular = coder->KOF_decode_bool_for_key_status(color_table_is_circular, keys[0], &status);
}

ZQ_DEFINE_CLASS(DRU_Bar_Chart_Attributes, DRU_Maker_Attributes, {}, {})

KOF_String_List *DRU_Bar_Chart_Attributes::get_KOF_key_table() {
  std::call_once(bar_attributes_once, [] {
    const KOF_C_String names[] = {{"color_table_is_circular", 23}, {"bar_half_width", 14}};
    bar_attributes_keys = KOF_string_list_from_records(names, 2);
  });
  return bar_attributes_keys;
}

DRU_Bar_Chart_Attributes *DRU_Bar_Chart_Attributes::KOF_init() {
  DRU_Maker_Attributes::KOF_init();
  get_KOF_key_table();
  bar_half_width = DRU_DEFAULT_BAR_HALF_WIDTH;
  return this;
}

void DRU_Bar_Chart_Attributes::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  DRU_Maker_Attributes::KOF_encode_with_coder(coder);
  // The table getter is static, so the base method just run used the one-key table while this call
  // gets the two-key one.
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_double_for_key_default(bar_half_width, keys[1], DRU_DEFAULT_BAR_HALF_WIDTH);
}

void DRU_Bar_Chart_Attributes::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  DRU_Maker_Attributes::KOF_decode_values_from_coder(coder);
  KOF_String *const *keys = get_KOF_key_table()->elements;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  bar_half_width = coder->KOF_decode_double_for_key_status(bar_half_width, keys[1], &status);
}

// Building the tables early is optional, since the getters build them on demand; a repeated call
// changes nothing.
void DRU_set_up_attributes_records(int32_t mode) {
  if (mode != 1) return;
  DRU_Maker_Attributes::get_KOF_key_table();
  DRU_Bar_Chart_Attributes::get_KOF_key_table();
}
