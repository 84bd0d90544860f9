/*
 * Starts the four default parts by handing the master to the toolkit base, and keeps one key table
 * each for the name part, container and source. The tables are built together on first use,
 * whether that comes from class set-up, an init or a key table request. The bounds part has no
 * table of its own.
 */
#include "engine/parts/hk_graphic_parts.h"

#include "engine/parts/internal/hk_parts_support.h"
#include "foundation/core/zq_method.h"

#include <mutex>

namespace {

// One placeholder table per class: they stay distinct objects.
struct Placeholder_Tables {
  KOF_String_List *name_part = nullptr;
  KOF_String_List *container = nullptr;
  KOF_String_List *source = nullptr;
};

const Placeholder_Tables &tables() {
  static std::once_flag once;
  static Placeholder_Tables t;
  // call_once lets several threads ask first at the same time; one of them builds the tables and
  // the others wait.
  std::call_once(once, [] {
    t.name_part = hk_parts::make_placeholder_table();
    t.container = hk_parts::make_placeholder_table();
    t.source = hk_parts::make_placeholder_table();
  });
  return t;
}

}  // namespace

HK_Graphic_Bounds_Part *HK_Graphic_Bounds_Part::KOT_init_with_master(ZQ_Root *master) {
  // The base's answer serves only as success or failure; returning this gives the caller the
  // derived type.
  return KOT_Graphic_Bounds_Part::KOT_init_with_master(master) ? this : nullptr;
}

HK_Graphic_Name_Part *HK_Graphic_Name_Part::KOT_init_with_master(ZQ_Root *master) {
  tables();
  return KOT_Graphic_Name_Part::KOT_init_with_master(master) ? this : nullptr;
}
KOF_String_List *HK_Graphic_Name_Part::get_KOF_key_table() { return tables().name_part; }

HK_Graphic_Container *HK_Graphic_Container::KOT_init_with_master(ZQ_Root *master) {
  tables();
  return KOT_Graphic_Container::KOT_init_with_master(master) ? this : nullptr;
}
KOF_String_List *HK_Graphic_Container::get_KOF_key_table() { return tables().container; }

HK_Graphic_Source *HK_Graphic_Source::KOT_init_with_master(ZQ_Root *master) {
  tables();
  return KOT_Graphic_Source::KOT_init_with_master(master) ? this : nullptr;
}
KOF_String_List *HK_Graphic_Source::get_KOF_key_table() { return tables().source; }

extern "C" void HK_graphic_parts_class_setup(int32_t mode) {
  if (mode == 1) tables();
}

ZQ_DEFINE_CLASS(HK_Graphic_Bounds_Part, KOT_Graphic_Bounds_Part, {}, {})
ZQ_DEFINE_CLASS(HK_Graphic_Name_Part, KOT_Graphic_Name_Part, {}, {})
ZQ_DEFINE_CLASS(HK_Graphic_Container, KOT_Graphic_Container, {}, {})
ZQ_DEFINE_CLASS(HK_Graphic_Source, KOT_Graphic_Source, {}, {})
