// The graph kind's master and the parts every graph kind shares: the
// master owns the four layers (background, foreground, data background,
// data foreground) and the graph template; the source keeps the graph box
// and its corners; the container passes auto-resizes on to the outer
// layers; the parameter record holds the four layers for callers that
// hand them around. The coordinate graphs subclass these classes.
#pragma once

#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_graphic_parts.h"

class HK_Graph_Template;
class KOG_Point_Array;

// The undo-history entry type whose archive of a graph holds only its
// background and foreground layers.
inline constexpr int32_t HK_GRAPH_HISTORY_OUTER_LAYERS = 31;

class HK_Graph : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(HK_Graph)

  // Owned; the setters store without retaining or releasing.
  KOT_Graphic_Master *background_layer = nullptr;
  KOT_Graphic_Master *foreground_layer = nullptr;
  KOT_Graphic_Master *data_background_layer = nullptr;
  KOT_Graphic_Master *data_foreground_layer = nullptr;
  HK_Graph_Template *graph_template = nullptr;

  HK_Graph *KOF_init() override;
  // The base initialisation, container kind 2 (graph); no layers yet.
  HK_Graph *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static HK_Class_Information *HK_class_information();

  KOT_Graphic_Master *get_HK_background_layer() const { return background_layer; }
  void set_HK_background_layer(KOT_Graphic_Master *layer) { background_layer = layer; }
  KOT_Graphic_Master *get_HK_foreground_layer() const { return foreground_layer; }
  void set_HK_foreground_layer(KOT_Graphic_Master *layer) { foreground_layer = layer; }
  KOT_Graphic_Master *get_HK_data_background_layer() const { return data_background_layer; }
  void set_HK_data_background_layer(KOT_Graphic_Master *layer) { data_background_layer = layer; }
  KOT_Graphic_Master *get_HK_data_foreground_layer() const { return data_foreground_layer; }
  void set_HK_data_foreground_layer(KOT_Graphic_Master *layer) { data_foreground_layer = layer; }
  HK_Graph_Template *get_HK_graph_template() const { return graph_template; }
  void set_HK_graph_template(HK_Graph_Template *value) { graph_template = value; }

  // The graph's own arranger first, then the data foreground layer, then
  // the data background layer.
  ZQ_Root *KOT_arranger_with_identifier(uint64_t identifier) override;
  // The list goes to the data foreground layer, the data background layer,
  // then the graph's own arranger.
  void KOT_resolve_arranger_references(KOF_Object_Array *graphics) override;
  // To the graph's own arranger only when it has one, else to the data
  // foreground and then the data background layer.
  void HK_will_update_data() override;
  void HK_did_update_data(uint32_t change) override;

  // background_layer, foreground_layer, data_background_layer,
  // data_foreground_layer, graph_template after the master base's keys.
  static KOF_String_List *get_KOF_key_table();
  // The data layers and the template are left out of a history entry of
  // type 31.
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  // The layers are read under a graph attachment that gives the data
  // layers their coordinate context; the template is rebound afterwards.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Graph() override;
};

// The four layers as a plain record (nothing owned, nothing archived).
class HK_Graph_Parameters : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Graph_Parameters)

  KOT_Graphic_Master *background_layer = nullptr;
  KOT_Graphic_Master *foreground_layer = nullptr;
  KOT_Graphic_Master *data_background_layer = nullptr;
  KOT_Graphic_Master *data_foreground_layer = nullptr;

  KOT_Graphic_Master *get_HK_background_layer() const { return background_layer; }
  void set_HK_background_layer(KOT_Graphic_Master *layer) { background_layer = layer; }
  KOT_Graphic_Master *get_HK_foreground_layer() const { return foreground_layer; }
  void set_HK_foreground_layer(KOT_Graphic_Master *layer) { foreground_layer = layer; }
  KOT_Graphic_Master *get_HK_data_background_layer() const { return data_background_layer; }
  void set_HK_data_background_layer(KOT_Graphic_Master *layer) { data_background_layer = layer; }
  KOT_Graphic_Master *get_HK_data_foreground_layer() const { return data_foreground_layer; }
  void set_HK_data_foreground_layer(KOT_Graphic_Master *layer) { data_foreground_layer = layer; }
};

class HK_Graph_Source : public HK_Graphic_Source {
  ZQ_DECLARE_CLASS(HK_Graph_Source)

  KOT_Rectangle graph_box = {{0, 0}, {100, 100}};
  // Owned: the box's corners (x1,y1) (x2,y1) (x2,y2) (x1,y2).
  KOG_Point_Array *box_corners = nullptr;

  HK_Graph_Source *KOT_init_with_master(ZQ_Root *master) override;
  // Stores the box, refills the corners and copies the box into the
  // bounds part's reference rectangle.
  void HK_set_frame(KOT_Rectangle frame) override;
  // The corners and the reference rectangle again from the stored box.
  void HK_update_geometry() override;
  // Nothing: a graph box is not transformed or reversed.
  void KOT_compute_linear_mapping(KOT_Transform mapping) override;
  void KOT_reverse_path_direction() override;

  KOT_Rectangle get_HK_graph_box() const { return graph_box; }
  // A plain store: corners and reference rectangle follow only with
  // HK_update_geometry or HK_set_frame:.
  void set_HK_graph_box(KOT_Rectangle box) { graph_box = box; }
  KOG_Point_Array *get_HK_box_corners() const { return box_corners; }
  // Stores the new array without releasing the old one.
  void set_HK_box_corners(KOG_Point_Array *corners) { box_corners = corners; }

  // graph_box, always written.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Graph_Source() override;

 private:
  void refill_corners();
};

class HK_Graph_Container : public HK_Graphic_Container {
  ZQ_DECLARE_CLASS(HK_Graph_Container)

  uint8_t resizes_foreground_layer = 1;
  uint8_t resizes_background_layer = 1;
  uint8_t skips_data_pull_on_resize = 0;

  HK_Graph_Container *KOT_init_with_master(ZQ_Root *master) override;
  // The graph's own new bounds first (source frame, then a data pull
  // unless skipped), then the foreground and the background layer; 1 when
  // any of them changed. The data layers follow through their mappings.
  uint8_t KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from, KOT_Rectangle to) override;

  uint8_t get_HK_resizes_foreground_layer() const { return resizes_foreground_layer; }
  void set_HK_resizes_foreground_layer(uint8_t value) { resizes_foreground_layer = value; }
  uint8_t get_HK_resizes_background_layer() const { return resizes_background_layer; }
  void set_HK_resizes_background_layer(uint8_t value) { resizes_background_layer = value; }
  uint8_t get_HK_skips_data_pull_on_resize() const { return skips_data_pull_on_resize; }
  void set_HK_skips_data_pull_on_resize(uint8_t value) { skips_data_pull_on_resize = value; }
  // The resize-refresh option: the graph's data pull after a resize.
  uint8_t get_HK_skips_refresh_on_resize() const { return skips_data_pull_on_resize; }
  void set_HK_skips_refresh_on_resize(uint8_t value) { skips_data_pull_on_resize = value; }

  // resizes_foreground_layer, resizes_background_layer,
  // skips_data_pull_on_resize.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

// The graph master of a graphic or of one of its parts; nil otherwise.
HK_Graph *HK_graph_of(ZQ_Root *object);

extern "C" void HK_graph_class_setup(int32_t phase);
