// The engine's graphic master: the base class of every master class of the
// engine. It adds the container kind to the toolkit's master, re-binds its
// draw part when it moves to another owner, and gains a script part on
// decoding when its kind has one and the archive had none.
#pragma once

#include "toolkit/model/parts/kot_graphic_master.h"

class HK_Class_Information;

// How a master contains other graphics.
enum HK_Container_Kind : uint32_t {
  HK_CONTAINER_PLAIN = 0,
  HK_CONTAINER_LAYER = 1,
  HK_CONTAINER_GRAPH = 2,
  HK_CONTAINER_GROUP = 101,
  HK_CONTAINER_TABLE_GROUP = 201,
  HK_CONTAINER_DATA_TABLE = 202,
  HK_CONTAINER_ARRANGED_GROUP = 203,  // the last of the group kinds
};

class HK_Graphic_Master : public KOT_Graphic_Master {
  ZQ_DECLARE_CLASS(HK_Graphic_Master)

  uint32_t container_kind = HK_CONTAINER_PLAIN;

  HK_Graphic_Master *KOF_init() override;
  HK_Graphic_Master *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  // The new owner and its widget first, then the draw part re-derives its
  // mapping from them.
  void KOT_move_to_owner_graphic(KOT_Graphic_Master *owner) override;

  // The shared record of the class (every master class has its own).
  static HK_Class_Information *HK_class_information();

  // One key, "placeholder", never written.
  static KOF_String_List *get_KOF_key_table();
  // The base's decode, then a script part made from the kind's record when
  // the archive held none.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint32_t get_HK_container_kind() const { return container_kind; }
};

// The record a master class answers to HK_class_information (sent by name,
// so each class answers its own); nil for a class without one.
HK_Class_Information *HK_class_information_of(const ZQ_Class *cls);

// Class set-up: with 1 builds the key table and the class's record once.
extern "C" void HK_graphic_master_class_setup(int32_t mode);
