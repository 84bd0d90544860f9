// The line kind: a straight segment along one diagonal of its reference
// rectangle. The source keeps the rectangle and whether the segment rises
// from left to right; the draw part strokes it with the graphic's stroke
// attributes (after the depth effect's shadow copies); the edit part
// hit-tests it by painting and publishes the kind's tool entry.
#pragma once

#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_graphic_parts.h"

class HK_Class_Information;
class HK_Kind_Descriptor;

class HK_Line_Source : public HK_Graphic_Source {
  ZQ_DECLARE_CLASS(HK_Line_Source)

  // 1: from (x0, y0) to (x1, y1) of the reference rectangle; 0: from
  // (x0, y1) to (x1, y0).
  uint8_t rising = 1;

  HK_Line_Source *KOT_init_with_master(ZQ_Root *master) override;
  // Stores the rectangle as given (no sorting).
  void HK_set_frame(KOT_Rectangle frame) override;
  // Maps both ends; the rectangle becomes their bounding box and rising
  // follows the mapped segment's direction.
  void KOT_compute_linear_mapping(KOT_Transform map) override;
  // Not supported: reports and changes nothing.
  void KOT_reverse_path_direction() override;
  // The segment's start and end by the rising flag.
  void HK_line_start_end(KOT_Point *start, KOT_Point *end) const;

  // rising (written only when 0), then frame.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint8_t get_HK_line_rising() const { return rising; }
  void set_HK_line_rising(uint8_t value) { rising = value; }
  // The direction: 1 rising from the minimum corner, 0 falling.
  uint8_t get_HK_line_direction() const { return get_HK_line_rising(); }
  void set_HK_line_direction(uint8_t value) { set_HK_line_rising(value); }
  // The slope under the names the edit part and scripts use.
  uint8_t get_HK_slope_positive() const { return rising; }
  void set_HK_slope_positive(uint8_t value) { rising = value; }
  uint8_t get_HK_is_slope_positive() const { return get_HK_slope_positive(); }
  void set_HK_is_slope_positive(uint8_t value) { set_HK_slope_positive(value); }
};

class HK_Line_Draw : public HK_Graphic_Draw {
  ZQ_DECLARE_CLASS(HK_Line_Draw)

  void HK_pull_source_data() override;
  void HK_draw_in_context(ZQ_Root *context) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_Line_Edit : public HK_Graphic_Edit {
  ZQ_DECLARE_CLASS(HK_Line_Edit)

  static HK_Kind_Descriptor *HK_kind_descriptor();
  // The pre-check, then the line painted into the hit-test context.
  uint8_t KOT_hit_test(HK_Hit_Test_Context *context) override;
  // With exactly one axis flipped by a resize drag, the slope turns over.
  void HK_did_flip_vertically(uint8_t x_flipped, uint8_t y_flipped) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_Line : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(HK_Line)

  static HK_Class_Information *HK_class_information();
  HK_Line *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

// Paints a graphic into the hit-test context with point editing off and
// sets the edit part's three hit results to the answer (the line's and the
// rectangle's hit test after the pre-check).
uint8_t HK_hit_test_by_painting(KOT_Graphic_Edit *edit, HK_Hit_Test_Context *context);

extern "C" void HK_line_class_setup(int32_t phase);
