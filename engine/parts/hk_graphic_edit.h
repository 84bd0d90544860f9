// The engine's edit part, as far as it exists so far: the fallback edit
// class a record installs when its kind's edit class cannot be found, the
// drag type (the base's) the public object creation keeps, and the class operations
// every edit class has (its kind descriptor, its help page, where the kind
// may be created by dragging). The editing behaviour comes with the edit
// base proper.
#pragma once

#include "toolkit/model/parts/kot_graphic_edit.h"

class HK_Kind_Descriptor;
class KOF_String;

// Where a layer may create a kind by dragging.
enum HK_Drag_Create_Restriction : uint32_t {
  HK_DRAG_CREATE_ANYWHERE = 0,
  HK_DRAG_CREATE_FROM_PALETTE_ONLY = 1,
  HK_DRAG_CREATE_NOT_IN_GRAPH = 2,
};

class HK_Graphic_Edit : public KOT_Graphic_Edit {
  ZQ_DECLARE_CLASS(HK_Graphic_Edit)

  HK_Graphic_Edit *KOT_init_with_master(ZQ_Root *master) override;

  // The class's descriptor, described on first use with the current run
  // mode (not finished).
  static HK_Kind_Descriptor *HK_kind_descriptor();
  static KOF_String *HK_help_page();
  static uint32_t HK_drag_create_restriction();
};

// Class set-up: with 1 describes the kind, finished, in the run mode.
void HK_graphic_edit_class_setup(int32_t mode, uint32_t run_mode);
