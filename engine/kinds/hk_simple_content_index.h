// The simple content index: keeps a layer's master list and its five
// derived part lists consistent while graphics are registered,
// unregistered, transferred, grouped and ungrouped, without the state and
// order arrays of the layer's full index. Callers make one over a layer
// for a few changes, or keep it; it never owns the layer or its parts.
// Also here: the leaf walk that flattens nested plain layers.
#pragma once

#include "engine/parts/hk_content_index_interface.h"

class HK_Graphic_List;
class KOT_Edit_Object;
class KOT_Graphic_Container;
class KOT_Graphic_Draw;
class KOT_Graphic_Edit;
class KOT_Graphic_Script;
class KOT_Graphic_Source;

class HK_Simple_Content_Index : public ZQ_Root, public HK_Content_Index_Interface {
  ZQ_DECLARE_CLASS(HK_Simple_Content_Index)

  // Plain references.
  KOT_Graphic_Master *graphic = nullptr;
  KOT_Graphic_Source *source_part = nullptr;
  KOT_Graphic_Draw *draw_part = nullptr;
  KOT_Graphic_Script *script_part = nullptr;
  KOT_Graphic_Container *container_part = nullptr;
  KOT_Graphic_Edit *edit_part = nullptr;

  HK_Simple_Content_Index *KOF_init() override;
  HK_Simple_Content_Index *init_HK_with_graphic(KOT_Graphic_Master *layer);
  // Stores the layer and caches its source, draw, script, container and
  // edit parts.
  void set_HK_indexed_graphic(KOT_Graphic_Master *layer) override;
  // The owner's draw part's mapping becomes the layer's mapping and
  // subcoordinate; the owner's unit scale and magnifier are shared.
  void HK_adopt_owner_coordinate_mapping();
  void HK_adopt_owner_mapping() { HK_adopt_owner_coordinate_mapping(); }
  // Follows the active sub-layers of the edit parts inward.
  KOT_Graphic_Master *get_HK_innermost_active_graphic();
  // The document manager's name for the same walk.
  KOT_Graphic_Master *HK_deepest_active_layer() { return get_HK_innermost_active_graphic(); }
  // The layer's rebuild without the bounds.
  void HK_rebuild_part_lists() override;
  void HK_recompute_all_bounds() override;
  void HK_recompute_master_bounds() override;
  // The creation reference of the graphic passes to the master list.
  void HK_register_graphic(KOT_Graphic_Master *graphic) override;
  // Out of every list; released once when it was in the master list.
  void HK_unregister_graphic(KOT_Graphic_Master *graphic) override;
  // The graph template's names: the layer the index is pointed at, and
  // taking one graphic out of every list.
  void set_HK_cached_graphic(KOT_Graphic_Master *layer) { set_HK_indexed_graphic(layer); }
  void HK_remove_from_part_lists(KOT_Graphic_Master *graphic) { HK_unregister_graphic(graphic); }
  void HK_transfer_graphics_to(KOF_Object_Array *graphics) override;
  void HK_empty_part_lists() override;
  // The drawn, selected graphics move into the children array (their
  // ownership with them); the group takes the place of the back-most.
  void HK_group_selection_into_container(KOF_Object_Array *children, KOT_Graphic_Master *group);
  // Dissolves the selected groups in place; counts that do not match the
  // selected groups are refused with a report and nothing changes.
  void HK_ungroup_selection_children(uint32_t group_count, uint32_t child_count);

 private:
  HK_Graphic_List *master_list() const;
};

// Appends the leaves of a layer (its drawn children, nested plain layers
// flattened in their place, depth first in drawing order) to the array.
extern "C" void HK_collect_leaf_graphics(KOF_Object_Array *array, KOT_Graphic_Master *layer);
