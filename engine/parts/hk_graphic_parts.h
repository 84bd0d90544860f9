// The engine's default parts: the bounds part, the name part and the
// container a kind gets when its record leaves their slot empty, and the
// source base every kind's source part derives from. Each behaves as its
// toolkit base; the name part, container and source archive nothing of
// their own (one "placeholder" key each, never written).
#pragma once

#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_source.h"

class HK_Graphic_Bounds_Part : public KOT_Graphic_Bounds_Part {
  ZQ_DECLARE_CLASS(HK_Graphic_Bounds_Part)
  HK_Graphic_Bounds_Part *KOT_init_with_master(ZQ_Root *master) override;
};

class HK_Graphic_Name_Part : public KOT_Graphic_Name_Part {
  ZQ_DECLARE_CLASS(HK_Graphic_Name_Part)
  HK_Graphic_Name_Part *KOT_init_with_master(ZQ_Root *master) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_Graphic_Container : public KOT_Graphic_Container {
  ZQ_DECLARE_CLASS(HK_Graphic_Container)
  HK_Graphic_Container *KOT_init_with_master(ZQ_Root *master) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_Graphic_Source : public KOT_Graphic_Source {
  ZQ_DECLARE_CLASS(HK_Graphic_Source)
  HK_Graphic_Source *KOT_init_with_master(ZQ_Root *master) override;
  static KOF_String_List *get_KOF_key_table();
};

// Class set-up: with 1 builds the placeholder key tables once.
extern "C" void HK_graphic_parts_class_setup(int32_t mode);
