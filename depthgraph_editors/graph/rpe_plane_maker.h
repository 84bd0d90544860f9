// The sub-inspector of one pair of opposite faces of a perspective graph's
// data box: it makes, shows and hides the minimum and maximum plane graphs
// of its pair (a plane switched off is hidden, never deleted), and edits
// the quantity kind and unit of the data axis its planes leave out (the
// Y-Z maker the x axis, the X-Z maker y, the X-Y maker z), copying that
// unit into the other planes' mappings while synchronising is on.
#pragma once

#include "editors/framework/hke_editor_surrogate.h"
#include "foundation/base/zq_types.h"

#include <cstdint>

class HKE_Editor;
class KOT_Graphic_Master;
class RP_Perspective_Graph;
class RP_Perspective_Mapping;
class RP_Perspective_Planes;

class RPE_Plane_Maker : public HKE_Editor_Surrogate {
  ZQ_DECLARE_CLASS(RPE_Plane_Maker)

  uint32_t minimum_kind = 0xFFFFFFFFu;
  uint32_t maximum_kind = 0xFFFFFFFFu;
  uint8_t synch_flag = 1;
  ZQ_Root *dimension_popup = nullptr;        // "dimension_pub"
  ZQ_Root *unit_popup = nullptr;             // "unit_pub"
  ZQ_Root *host_inspector = nullptr;         // not retained
  RP_Perspective_Graph *graph = nullptr;     // not retained
  RP_Perspective_Mapping *data_mapping = nullptr;  // not retained
  KOT_Graphic_Master *minimum_plane = nullptr;     // not retained
  KOT_Graphic_Master *maximum_plane = nullptr;     // not retained
  KOT_Graphic_Master *owner_graphic = nullptr;     // not retained
  KOF_Unit axis_unit = {0, 0};
  uint32_t unit_popup_kind = 0xFFFFFFFFu;
  RP_Perspective_Planes *planes_assembler = nullptr;  // owned

  RPE_Plane_Maker *HKE_init_with_editor_index(HKE_Editor *host, uint32_t index) override;

  uint32_t get_RPE_minimum_kind() { return minimum_kind; }
  void RPE_set_minimum_kind(uint32_t kind) { minimum_kind = kind; }
  uint32_t get_RPE_maximum_kind() { return maximum_kind; }
  void RPE_set_maximum_kind(uint32_t kind) { maximum_kind = kind; }
  uint8_t get_RPE_synch_flag() { return synch_flag; }
  void RPE_set_synch_flag(uint8_t flag) { synch_flag = flag ? 1 : 0; }
  KOF_Unit get_RPE_axis_unit() { return axis_unit; }

  void HKE_bind_controls() override;
  void RPE_attach_to_graph_host(RP_Perspective_Graph *graph, ZQ_Root *host);
  virtual void HKE_begin_change();
  virtual void HKE_end_change();
  void KOT_update_controls() override;

  // Shows or hides the plane when it exists; makes it for state 1 when it
  // does not. Answers the plane, nil when none was there to switch off.
  KOT_Graphic_Master *RPE_make_minimum_plane(uint8_t state);
  KOT_Graphic_Master *RPE_make_maximum_plane(uint8_t state);
  // The axis unit into the mappings of the planes that show the axis.
  void RPE_synchronise_planes();

  void RPE_update_dimension_popup();
  void RPE_update_unit_popup();
  void RPE_dimension_action(ZQ_Root *sender);
  void RPE_unit_action(ZQ_Root *sender);

 protected:
  ~RPE_Plane_Maker() override;

 private:
  KOT_Graphic_Master *make_plane(uint32_t kind, uint8_t state);
  void store_axis_unit();
};

extern "C" void RPE_plane_maker_class_setup(int32_t mode);
