// The layer kind: the graphic that holds other graphics. Its master owns
// the ordered list of all its children (the master list); its source,
// container and script parts, its draw part and its edit part each keep a
// derived list of the children that concern them, rebuilt from the master
// list. Frames, transforms, geometry and data refreshes, container
// resizes, name look-ups and path reversals are forwarded to the children.
#pragma once

#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_graphic_parts.h"
#include "toolkit/model/parts/kot_graphic_script.h"

class HK_Graphic_List;
class KOF_Widestring;

class HK_Layer : public HK_Graphic_Master, public HK_Graphic_List_Holder_Interface {
  ZQ_DECLARE_CLASS(HK_Layer)

  // Owns its graphics (a new layer's list: capacity 0, no adapter).
  HK_Graphic_List *graphic_list = nullptr;
  // 1 at creation and after HK_will_update_data; written only when not 1,
  // and an archive without it reads 0.
  uint32_t data_updated = 1;

  HK_Layer *KOF_init() override;
  // Base initialisation, container kind 1, a new master list.
  HK_Layer *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static HK_Class_Information *HK_class_information();

  HK_Graphic_List *get_HK_graphic_list() override { return graphic_list; }
  // A plain store (no retain, no release).
  void set_HK_graphic_list(HK_Graphic_List *list) override { graphic_list = list; }
  uint32_t get_HK_data_updated() const { return data_updated; }

  // The first answer of the active children.
  ZQ_Root *KOT_arranger_with_identifier(uint64_t identifier) override;
  // The array (the master list's own when nil) to every active child,
  // then to the layer's own arranger.
  void KOT_resolve_arranger_references(KOF_Object_Array *graphics) override;
  // The name layers are also sent this under.
  void KOT_resolve_arranger_links_in(KOF_Object_Array *graphics) { KOT_resolve_arranger_references(graphics); }
  // To every active child, then data_updated becomes 1.
  void HK_will_update_data() override;
  void HK_did_update_data(uint32_t change) override;
  // The derived lists rebuilt from the master list (list indices given to
  // every part put into one), then the union bounds recomputed when
  // `recompute` is 1.
  void HK_rebuild_part_lists_recompute(uint8_t recompute);

  // graphic_list, data_updated after the base master's entries.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Layer() override;
};

class HK_Layer_Source : public HK_Graphic_Source, public HK_Graphic_List_Holder_Interface {
  ZQ_DECLARE_CLASS(HK_Layer_Source)

  HK_Graphic_List *graphic_list = nullptr;  // owned; refers to the children

  HK_Layer_Source *KOT_init_with_master(ZQ_Root *master) override;
  void HK_set_frame(KOT_Rectangle frame) override;
  void KOT_compute_linear_mapping(KOT_Transform mapping) override;
  void HK_update_geometry() override;
  void KOT_reverse_path_direction() override;
  static KOF_String_List *get_KOF_key_table();

  HK_Graphic_List *get_HK_graphic_list() override { return graphic_list; }
  void set_HK_graphic_list(HK_Graphic_List *list) override { graphic_list = list; }

 protected:
  ~HK_Layer_Source() override;
};

class HK_Layer_Container : public HK_Graphic_Container, public HK_Graphic_List_Holder_Interface {
  ZQ_DECLARE_CLASS(HK_Layer_Container)

  HK_Graphic_List *graphic_list = nullptr;  // owned; refers to the children

  HK_Layer_Container *KOT_init_with_master(ZQ_Root *master) override;
  // 1 when any child's container part answered 1.
  uint8_t KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from, KOT_Rectangle to) override;
  void KOT_container_resize_did_end() override;
  static KOF_String_List *get_KOF_key_table();

  HK_Graphic_List *get_HK_graphic_list() override { return graphic_list; }
  void set_HK_graphic_list(HK_Graphic_List *list) override { graphic_list = list; }

 protected:
  ~HK_Layer_Container() override;
};

class HK_Layer_Name_Registry : public HK_Graphic_Name_Part {
  ZQ_DECLARE_CLASS(HK_Layer_Name_Registry)

  HK_Layer_Name_Registry *KOT_init_with_master(ZQ_Root *master) override;
  // The layer itself when it carries the name, else the first child found
  // depth-first in drawing order.
  ZQ_Root *HK_graphic_named(KOF_Widestring *name) override;
  // Stores the name, interned in the view's graphic-name table, under the
  // view's layer-name key.
  void HK_set_layer_name(KOF_Widestring *name);
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  static KOF_String_List *get_KOF_key_table();
};

// Whether the graphic is exactly a plain layer (not a subclass).
bool HK_is_plain_layer(const ZQ_Root *graphic);

extern "C" void HK_layer_class_setup(int32_t mode);
