#include "engine/kinds/hk_polygon_edit.h"

#include "arrays/families/kog_point_array.h"
#include "engine/kinds/hk_line.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/internal/hk_kinds_support.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_kind_table.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <mutex>

namespace {

KOF_String_List *polygon_edit_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] { table = hk_kinds::make_placeholder_table(); });
  return table;
}

HK_Kind_Descriptor *polygon_edit_descriptor(uint8_t finish) {
  static std::once_flag once;
  static HK_Kind_Descriptor *descriptor = nullptr;
  std::call_once(once, [&] {
    descriptor = HK_describe_kind("HK_Polygon_Edit", finish, static_cast<uint32_t>(KOT_run_mode()));
  });
  return descriptor;
}

HK_Polygon_Source *polygon_edit_source(KOT_Graphic_Master *m) {
  return m ? dynamic_cast<HK_Polygon_Source *>(m->source_part) : nullptr;
}

}  // namespace

HK_Kind_Descriptor *HK_Polygon_Edit::HK_kind_descriptor() { return polygon_edit_descriptor(0); }

ZQ_Root *HK_Polygon_Edit::HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent) {
  ZQ_Root *made = HK_Graphic_Edit::HK_new_graphic_of_kind_variant_parent(kind, variant, parent);
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(made);
  HK_Polygon_Source *source = polygon_edit_source(graphic);
  if (!source || !source->points) return made;
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part); draw && draw->attributes)
    draw->attributes->is_closed = 1;
  static const KOG_Point octagon[] = {{30, 0},  {70, 0},  {100, 30}, {100, 70}, {70, 100},
                                      {30, 100}, {0, 70}, {0, 30},   {30, 0}};
  source->points->KOG_set_points_count(octagon, 9);
  source->HK_update_geometry();
  return made;
}

uint8_t HK_Polygon_Edit::KOT_hit_test(HK_Hit_Test_Context *context) {
  HK_Polygon_Source *source = polygon_edit_source(dynamic_cast<KOT_Graphic_Master *>(master));
  if (!HK_Graphic_Edit::KOT_hit_test(context)) return 0;  // the pre-check
  if (!source || source->points_status == HK_POINTS_STATUS_NO_FINITE) {
    was_hit = hit_flag_one = hit_flag_two = 0;
    return 0;
  }
  return HK_hit_test_by_painting(this, context);
}

KOF_String_List *HK_Polygon_Edit::get_KOF_key_table() { return polygon_edit_keys(); }

extern "C" void HK_polygon_edit_class_setup(int32_t phase) {
  if (phase != 1) return;
  polygon_edit_keys();
  polygon_edit_descriptor(1);
}

ZQ_DEFINE_CLASS(HK_Polygon_Edit, HK_Graphic_Edit, {}, {})
