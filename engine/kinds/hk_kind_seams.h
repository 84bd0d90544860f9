// Declared interfaces between the graphic kinds and the classes that hold
// their lists: the content index protocol both content indexes answer and
// the layer's draw part as the layer kind and its indexes use it (the list
// holder and the layer's edit part are the edit parts' interfaces). The
// concrete classes take the interface on beside their part base; every
// operation here sends the need-to-overload report and answers 0/nil.
#pragma once

#include "engine/parts/hk_edit_seams.h"
#include "foundation/core/zq_root.h"

class HK_Coordinate_Mapping;
class HK_Graphic_List;
class HK_Position_Readout;
class KOF_Object_Array;
class KOT_Graphic_Master;

// The list of a master or part, nil (without a report) when it keeps none.
HK_Graphic_List *HK_graphic_list_of(ZQ_Root *holder);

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

// The layer's draw part as the layer kind and the content indexes use it.
class HK_Layer_Draw_Interface : public HK_Graphic_List_Holder_Interface {
 public:
  virtual void HK_add_subcoordinate(HK_Coordinate_Mapping *mapping);
  virtual void set_HK_has_vertex_index_passes(uint8_t flag);
  virtual void set_HK_vertex_index_passes_stale(uint8_t flag);

 protected:
  ~HK_Layer_Draw_Interface() override = default;
};
