// The name part (slot 4): the graphic's name, its description and the class
// names it is archived under, all in the inherited name table, keyed by the
// identifiers of the view the graphic is shown in.
#pragma once

#include "toolkit/model/parts/kot_edit_object.h"

class KOT_Graphic_Master;

class KOT_Graphic_Name_Part : public KOT_Edit_Object {
  ZQ_DECLARE_CLASS(KOT_Graphic_Name_Part)

  // One entry, neither written nor read.
  static KOF_String_List *get_KOF_key_table();
  KOT_Graphic_Name_Part *KOT_init_with_master(ZQ_Root *master) override;
  // The base's decode; then the class-name and widget-name entries become
  // the equal names interned in the view's graphic-name table.
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // The wide-string entry under the widget-name identifier, nil when none.
  KOF_Widestring *get_KOT_widget_name();
  // Nil or empty removes the name; otherwise the name interned in the
  // view's graphic-name table is stored as a borrowed entry.
  void set_KOT_widget_name(KOF_Widestring *name);
  void set_KOT_graphic_name(KOF_Widestring *name) { set_KOT_widget_name(name); }
  // Stores the given string itself as a borrowed entry.
  void KOT_set_interned_widget_name(KOF_Widestring *name);
  void KOT_remove_widget_name();
  // The same, as the chart makers drop a prototype's name.
  void KOT_drop_widget_name() { KOT_remove_widget_name(); }
  // The description (the text shown for the graphic), nil when none.
  KOF_Widestring *get_HK_name();
  // Nil or empty removes it; an existing entry's characters are replaced;
  // otherwise an owned copy is stored.
  void set_KOT_widget_description(KOF_Widestring *text);
  // The master when its widget name is the name (compared by the indexes
  // of both in the view's graphic-name table), else nil.
  virtual ZQ_Root *HK_graphic_named(KOF_Widestring *name);

 private:
  // The table, made (keyed by the view's key-name table) when absent.
  KOT_Key_Name_Manager *table_for_storing();
  void remove_entry(uint32_t identifier);
};

extern "C" void KOT_graphic_name_part_class_setup(int32_t mode);
