// The polygon kind's edit part: the kind's tool entry, the hit test by
// painting (a polygon without a finite point is never hit) and the
// creation tool's default octagon.
#pragma once

#include "engine/parts/hk_graphic_edit.h"

class HK_Kind_Descriptor;

class HK_Polygon_Edit : public HK_Graphic_Edit {
  ZQ_DECLARE_CLASS(HK_Polygon_Edit)

  static HK_Kind_Descriptor *HK_kind_descriptor();
  // The base's new graphic, closed, with nine points around an octagon
  // (the first repeated at the end).
  static ZQ_Root *HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent);
  // The pre-check, then the polygon painted into the hit-test context.
  uint8_t KOT_hit_test(HK_Hit_Test_Context *context) override;
  static KOF_String_List *get_KOF_key_table();
};

extern "C" void HK_polygon_edit_class_setup(int32_t phase);
