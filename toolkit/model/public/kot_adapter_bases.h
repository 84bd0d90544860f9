// The adapter graphic bases: a native object (a view such as a text field)
// placed on a page as if it were a graphic, with a master, parts and a
// public object (ZQPUBLIC_Adapter) like any other. The draw part holds the
// native object and keeps it over the graphic's bounds instead of drawing.
// One base per role; the graph engine's adapter kind finds the native
// class by name, makes, places and removes the view.
#pragma once

#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/parts/kot_graphic_source.h"

class KOT_Model_Object_Adapter : public KOT_Graphic_Master {
  ZQ_DECLARE_CLASS(KOT_Model_Object_Adapter)

  KOT_Model_Object_Adapter *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  // One key, not written.
  static KOF_String_List *get_KOF_key_table();
};

class KOT_Mapping_Adapter : public KOT_Graphic_Source {
  ZQ_DECLARE_CLASS(KOT_Mapping_Adapter)

  // The name of the native class to make; owned.
  KOF_String *adapter_class_name = nullptr;

  KOT_Mapping_Adapter *KOT_init_with_master(ZQ_Root *master) override;
  // The source part's keys, then adapter_class_name.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  KOF_String *get_KOT_adapter_class_name() const { return adapter_class_name; }
  // Copies the name (nil empties it).
  void set_KOT_adapter_class_name(KOF_String *name);

 protected:
  ~KOT_Mapping_Adapter() override;
};

class KOT_Native_Widget_Adapter : public KOT_Graphic_Draw {
  ZQ_DECLARE_CLASS(KOT_Native_Widget_Adapter)

  ZQ_Root *adapter_value = nullptr;  // the native object; not retained here

  KOT_Native_Widget_Adapter *KOT_init_with_master(ZQ_Root *master) override;
  static KOF_String_List *get_KOF_key_table();
  // Abstract: each reports.
  virtual void KOT_update_native_view();
  virtual void KOT_draw_native(ZQ_Root *context);
  void HK_draw_in_context(ZQ_Root *context) override;
  ZQ_Root *get_HK_adapter_value() const { return adapter_value; }
  void set_HK_adapter_value(ZQ_Root *value) { adapter_value = value; }

 protected:
  // Reports that the native object needs dereferencing (the subclass drops
  // it before).
  ~KOT_Native_Widget_Adapter() override;
};

class KOT_Graphic_Adapter : public KOT_Graphic_Edit {
  ZQ_DECLARE_CLASS(KOT_Graphic_Adapter)

  ZQ_Root *adapter_delegate = nullptr;  // not retained
  ZQ_Root *adapter_object = nullptr;    // not retained
  uint32_t adapter_state = 0;

  KOT_Graphic_Adapter *KOT_init_with_master(ZQ_Root *master) override;
  static KOF_String_List *get_KOF_key_table();
  // The edit part's hit test, kept as was_hit too.
  uint8_t KOT_hit_test(KOT_Point point) override;
  // YES: the native text views send it when they begin editing.
  virtual uint8_t KOT_native_view_did_begin_editing(ZQ_Root *view);
  ZQ_Root *get_HK_adapter_delegate() const { return adapter_delegate; }
  void set_HK_adapter_delegate(ZQ_Root *value) { adapter_delegate = value; }
  ZQ_Root *get_KOT_adapter_object() const { return adapter_object; }
  void set_KOT_adapter_object(ZQ_Root *value) { adapter_object = value; }
  void set_HK_adapter_object(ZQ_Root *value) { set_KOT_adapter_object(value); }
  uint32_t get_KOT_adapter_state() const { return adapter_state; }
};

class KOT_Archivable_Adapter : public KOT_Graphic_Script {
  ZQ_DECLARE_CLASS(KOT_Archivable_Adapter)

  static KOF_String_List *get_KOF_key_table();
  // The script part's, then the draw part updates the native view.
  void KOT_will_run_program() override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

extern "C" void KOT_adapter_bases_class_setup(int32_t mode);
