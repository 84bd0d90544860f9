// A small archived generator of colour ramps: two segments, each from a
// start to an end colour over a number of steps with an interpolation
// kind, written one after the other into a colour-record array (the colour
// map of point maps, the polygon point editor's ramp).
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

class KOG_Hepta_Array;

// How a segment moves from its start to its end colour (t = i / (n - 1)).
enum HK_Ramp_Interpolation : uint32_t {
  HK_RAMP_CONSTANT = 0,   // every step is the start colour
  HK_RAMP_LINEAR = 1,     // weight t
  HK_RAMP_SLOW_START = 2, // weight t * t
  HK_RAMP_SLOW_END = 3,   // weight 1 - (1 - t)^2
};

// The most colours one fill writes; counts read from outside that ask for
// more are refused with a report.
inline constexpr uint64_t HK_FILL_GRADIENT_MAX_COLORS = 1u << 20;

class HK_Fill_Gradient : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Fill_Gradient)

  uint32_t first_kind = HK_RAMP_LINEAR;
  uint32_t second_kind = HK_RAMP_LINEAR;
  uint32_t first_count = 128;
  uint32_t second_count = 128;
  KOT_Component_Record first_start_color = {0, 1, 0, 0, 1, 0, 0xFFFFFFFFu};
  KOT_Component_Record first_end_color = {0, 1, 1, 1, 1, 0, 0xFFFFFFFFu};
  KOT_Component_Record second_start_color = {0, 1, 1, 1, 1, 0, 0xFFFFFFFFu};
  KOT_Component_Record second_end_color = {0, 0, 0, 1, 1, 0, 0xFFFFFFFFu};
  uint8_t is_opaque = 1;

  // Red to white, then white to blue, 128 linear steps each.
  HK_Fill_Gradient *KOF_init() override;
  HK_Fill_Gradient *KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) override;

  // Sets the opaque flag from the four alphas, sizes the array to both
  // counts and writes the two segments. A segment of one step writes its
  // start colour; kinds above 3 write like kind 0. NO (nothing written)
  // when the counts ask for more than HK_FILL_GRADIENT_MAX_COLORS.
  uint8_t HK_fill_color_records(KOG_Hepta_Array *records);
  // The same for a map's colour list.
  uint8_t HK_fill_color_list(KOG_Hepta_Array *list) { return HK_fill_color_records(list); }
  // The same for a 3-D point map's colour table.
  uint8_t HK_fill_color_table(KOG_Hepta_Array *table) { return HK_fill_color_records(table); }
  // The inspectors' name of the same computation.
  uint8_t HK_compute_colors(KOG_Hepta_Array *colors) { return HK_fill_color_records(colors); }

  // Twelve keys: kinds, counts, the four colour records, then the four
  // packed colours older archives hold (read only).
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint32_t get_HK_first_kind() const { return first_kind; }
  void set_HK_first_kind(uint32_t value) { first_kind = value; }
  uint32_t get_HK_second_kind() const { return second_kind; }
  void set_HK_second_kind(uint32_t value) { second_kind = value; }
  uint32_t get_HK_first_count() const { return first_count; }
  void set_HK_first_count(uint32_t value) { first_count = value; }
  uint32_t get_HK_second_count() const { return second_count; }
  void set_HK_second_count(uint32_t value) { second_count = value; }
  KOT_Component_Record get_HK_first_start_color() const { return first_start_color; }
  void set_HK_first_start_color(KOT_Component_Record value) { first_start_color = value; }
  KOT_Component_Record get_HK_first_end_color() const { return first_end_color; }
  void set_HK_first_end_color(KOT_Component_Record value) { first_end_color = value; }
  KOT_Component_Record get_HK_second_start_color() const { return second_start_color; }
  void set_HK_second_start_color(KOT_Component_Record value) { second_start_color = value; }
  KOT_Component_Record get_HK_second_end_color() const { return second_end_color; }
  void set_HK_second_end_color(KOT_Component_Record value) { second_end_color = value; }
  uint8_t get_HK_is_opaque() const { return is_opaque; }
  void set_HK_is_opaque(uint8_t value) { is_opaque = value; }
};

// The weight of the end colour at step i of n steps for a kind: 0 for one
// step, kind 0 and kinds above 3.
double HK_gradient_weight(uint32_t kind, uint32_t step, uint32_t count);

extern "C" void HK_fill_gradient_class_setup(int32_t mode);
