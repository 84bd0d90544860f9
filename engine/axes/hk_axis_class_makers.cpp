/*
 * Turns a recorded class name into a new axis or grid graphic: both public makers hand the root
 * class of their family to one shared helper, which looks the name up, checks its ancestry and
 * lets the class's information record build the graphic.
 */
#include "engine/axes/hk_axis_class_makers.h"

#include "engine/axes/hk_axis.h"
#include "engine/axes/hk_grid.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_part_helpers.h"
#include "foundation/core/zq_runtime.h"

namespace {

KOT_Graphic_Master *axis_makers_new_of_family(const char *master_class, ZQ_Class *family, KOT_Graphic_Master *parent,
                                         const char *selector) {
  ZQ_Class *cls = master_class ? KOF_class_from_name(master_class) : nullptr;
  HK_Class_Information *information =
      cls && cls->KOF_is_subclass_of_class(family) ? HK_class_information_of(cls) : nullptr;
  // A null or unknown name, a class outside the family and a class without an information record
  // all end here, with a report and a null result.
  if (!information) {
    hk_parts::fix_algorithm(KOF_selector_from_name(selector), nullptr, "Class is no master of this kind, nothing made.");
    return nullptr;
  }
  return information->HK_new_graphic_with_parent(parent);
}

}  // namespace

KOT_Graphic_Master *HK_new_axis_of_class_named(const char *master_class, KOT_Graphic_Master *parent) {
  return axis_makers_new_of_family(master_class, HK_Axis::KOF_class_record(), parent, "HK_new_axis_of_class_named");
}

KOT_Graphic_Master *HK_new_grid_of_class_named(const char *master_class, KOT_Graphic_Master *parent) {
  return axis_makers_new_of_family(master_class, HK_Grid::KOF_class_record(), parent, "HK_new_grid_of_class_named");
}
