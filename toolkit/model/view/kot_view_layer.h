// The view layer: the base of the six layers through which a view master
// runs one concern each of a page view. It keeps the back-pointer to the
// view master (never retained), an owned flag and an optional name table
// keyed by the view master's key-name table.
#pragma once

#include "foundation/core/zq_root.h"

class KOT_Key_Name_Manager;

class KOT_View_Layer : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_View_Layer)

  // Not retained.
  ZQ_Root *view_master = nullptr;
  // The view master releases the layer only while this is set.
  uint8_t is_owned = 1;
  // Owned; nil until a name is set and whenever it would be empty.
  KOT_Key_Name_Manager *name_table = nullptr;

  // The designated initialiser of every layer.
  virtual KOT_View_Layer *KOT_init_with_view_master(ZQ_Root *view_master);
  KOT_View_Layer *KOF_init() override;
  // KOT_init_with_view_master: with the coder's owner, then the archive.
  ZQ_Root *KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) override;
  // is_owned, name_table.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  // The name table's byte-string entry under the view master's standard /
  // preferred class-name key; nil without a table or entry.
  KOF_String *KOF_archive_class_name_for_coder(KOF_Keyed_Coder *coder) override;
  KOF_String *KOF_archive_preferred_class_name_for_coder(KOF_Keyed_Coder *coder) override;

  ZQ_Root *get_KOT_view_master_of_layer() const { return view_master; }
  void set_KOT_view_master_of_layer(ZQ_Root *value) { view_master = value; }
  uint8_t get_KOT_is_owned() const { return is_owned; }
  void set_KOT_is_owned(uint8_t value) { is_owned = value; }
  KOT_Key_Name_Manager *get_KOT_name_table() const { return name_table; }
  void set_KOT_name_table(KOT_Key_Name_Manager *value) { name_table = value; }

 protected:
  ~KOT_View_Layer() override;
};

extern "C" void KOT_view_layer_class_setup(int32_t mode);
