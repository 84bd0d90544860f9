// What callers of a layer's content index rely on, whichever index it is:
// the layer kind's simple index (HK_Simple_Content_Index, kinds) or the
// layer's edit index (HK_Layer_Content_Index, canvas). Each index provides
// every operation; the base sends the need-to-overload report.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

class KOF_Object_Array;
class KOT_Graphic_Master;

// What callers of a layer's content index rely on, whichever index it is.
class HK_Content_Index_Interface {
 public:
  virtual void set_HK_indexed_graphic(KOT_Graphic_Master *layer);
  virtual void HK_rebuild_part_lists();
  virtual void HK_recompute_all_bounds();
  virtual void HK_recompute_master_bounds();
  virtual void HK_register_graphic(KOT_Graphic_Master *graphic);
  virtual void HK_unregister_graphic(KOT_Graphic_Master *graphic);
  virtual void HK_transfer_graphics_to(KOF_Object_Array *graphics);
  virtual void HK_empty_part_lists();

 protected:
  virtual ~HK_Content_Index_Interface() = default;
};
