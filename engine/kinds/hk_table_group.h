// The table group's source and master: a group whose children are the
// cells of a rows-by-columns grid. Resizing its frame can add or remove
// whole rows and columns (by the grid's resize policy) instead of only
// scaling the cells, and its geometry is always laid out again by the grid.
// The cell list and the grid are the group's own pieces, kept here until
// the plain group classes take them over.
#pragma once

#include "engine/kinds/hk_later_kinds.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_graphic_parts.h"

class HK_Class_Information;
class HK_Graphic_List;

// A change of frame width or height no larger than this leaves the counts.
inline constexpr double HK_TABLE_GROUP_RESIZE_EPSILON = 1e-12;
// The grid's layout kind of a table group.
inline constexpr uint32_t HK_TABLE_GROUP_LAYOUT_KIND = 2;
inline constexpr uint32_t HK_TABLE_GROUP_CELL_CAPACITY = 64;

enum HK_Table_Resize_Policy : uint32_t {
  HK_TABLE_RESIZE_SCALE = 0,
  HK_TABLE_RESIZE_COLUMNS = 1,
  HK_TABLE_RESIZE_ROWS = 2,
  HK_TABLE_RESIZE_ROWS_AND_COLUMNS = 3,
};

class HK_Table_Group_Source : public HK_Graphic_Source, public HK_Group_Source_Interface {
  ZQ_DECLARE_CLASS(HK_Table_Group_Source)

  HK_Graphic_List *cell_list = nullptr;           // owned; owns its cells
  HK_Cell_Grid_Interface *layout_cells = nullptr;  // owned

  HK_Table_Group_Source *KOT_init_with_master(ZQ_Root *master) override;
  // Adds or removes columns and rows by the resize policy, keeping the
  // anchor cell at the frame's left and top edges, then scales the cells.
  void HK_set_frame(KOT_Rectangle frame) override;
  // The grid lays its cells out; the reference rectangle is their union.
  void HK_update_geometry() override;
  void KOT_compute_linear_mapping(KOT_Transform map) override;
  void KOT_reverse_path_direction() override;

  HK_Graphic_List *get_HK_graphic_list() override { return cell_list; }
  void set_HK_graphic_list(HK_Graphic_List *list) override { cell_list = list; }
  HK_Cell_Grid_Interface *get_HK_layout_cells() override { return layout_cells; }
  // Takes the grid over (the one replaced is released).
  void set_HK_layout_cells(HK_Cell_Grid_Interface *grid);

  static KOF_String_List *get_KOF_key_table();

 protected:
  ~HK_Table_Group_Source() override;

 private:
  // Lays the grid out, recomputes the list and takes its union rectangle.
  void relayout();
  void take_union_reference();
  // The cells' frames scaled by (sx, tx) and (sy, ty).
  void scale_cells(double sx, double tx, double sy, double ty);
};

class HK_Table_Group : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(HK_Table_Group)

  static HK_Class_Information *HK_class_information();
  // Base initialisation and container kind 201.
  HK_Table_Group *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

extern "C" void HK_table_group_class_setup(int32_t phase);
