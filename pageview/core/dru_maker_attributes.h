// The attributes record every image maker carries: made by the maker
// (makers with a richer record make their own subclass) and read from the
// maker's attributes definition file in its templates folder. The base
// record holds one archived flag, how a graph's colour list wraps.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_String_List;

class DRU_Maker_Attributes : public ZQ_Root {
  ZQ_DECLARE_CLASS(DRU_Maker_Attributes)

  // More series than colours: YES wraps to the first colour, NO repeats
  // the last one.
  uint8_t color_table_is_circular = 0;

  static KOF_String_List *get_KOF_key_table();
  DRU_Maker_Attributes *KOF_init() override;
  // A key is written only when its value differs from the default; an
  // absent key keeps the current value.
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint8_t get_DRU_color_table_is_circular() const { return color_table_is_circular; }
  void set_DRU_color_table_is_circular(uint8_t flag) { color_table_is_circular = flag; }
};

// The bar and column chart makers' record: the base's keys, then the half
// width of a bar in category units.
class DRU_Bar_Chart_Attributes : public DRU_Maker_Attributes {
  ZQ_DECLARE_CLASS(DRU_Bar_Chart_Attributes)

  double bar_half_width = 0.25;

  // The base's keys followed by "bar_half_width".
  static KOF_String_List *get_KOF_key_table();
  DRU_Bar_Chart_Attributes *KOF_init() override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  double get_DRU_bar_half_width() const { return bar_half_width; }
  void set_DRU_bar_half_width(double value) { bar_half_width = value; }
};

// The records' key tables, in order (the base's first); run by the
// library's set-up with 1.
void DRU_set_up_attributes_records(int32_t mode);
