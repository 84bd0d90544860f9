// The edit object: the base of every part of a graphic and of the objects
// that sit beside a graphic or a view and archive themselves the same way.
// It keeps a back-reference to its master (never retained), its position
// in its parent's list, whether the master owns it, and an optional table
// of names (class names to archive under, widget name, description) whose
// identifiers come from the view the master is shown in.
#pragma once

#include "foundation/core/zq_root.h"

class KOT_Key_Name_Manager;
class KOT_Widget_Interface;

// The values of an edit object's name-table state key.
enum KOT_Name_Table_State : uint32_t {
  KOT_NAME_TABLE_STATE_UNWRITTEN = 0,  // archives written before the key existed
  KOT_NAME_TABLE_STATE_PRESENT = 1,
  KOT_NAME_TABLE_STATE_ABSENT = 2,
};

class KOT_Edit_Object : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Edit_Object)

  // The graphic master (or other owner) this object belongs to; not retained.
  ZQ_Root *master = nullptr;
  // Position in the parent's ordered list; 0xFFFFFFFF when in none.
  uint32_t list_index = 0xFFFFFFFFu;
  // The master releases the object at its end only while this is set.
  uint8_t is_owned = 1;
  // Owned; nil whenever it would be empty.
  KOT_Key_Name_Manager *name_table = nullptr;

  // The designated initialiser of every part: the master is stored, the
  // other fields take their initial values.
  virtual KOT_Edit_Object *KOT_init_with_master(ZQ_Root *master);
  // KOT_init_with_master: with nil.
  KOT_Edit_Object *KOF_init() override;
  // KOT_init_with_master: with the coder's owner, then KOF_decode_with_coder:.
  ZQ_Root *KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) override;

  // is_owned, name_table_state, name_table.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  // The byte-string entry of the name table under the view's standard /
  // preferred class-name identifier; nil without a table or entry.
  KOF_String *KOF_archive_class_name_for_coder(KOF_Keyed_Coder *coder) override;
  KOF_String *KOF_archive_preferred_class_name_for_coder(KOF_Keyed_Coder *coder) override;

  // The services of the view the master is shown in (the master's
  // get_KOT_widget), nil when there is none.
  KOT_Widget_Interface *KOT_widget_services() const;

  ZQ_Root *get_KOT_master() const { return master; }
  void set_KOT_master(ZQ_Root *value) { master = value; }
  uint32_t get_KOT_list_index() const { return list_index; }
  void set_KOT_list_index(uint32_t value) { list_index = value; }
  uint8_t get_KOT_is_owned() const { return is_owned; }
  // Whether the master releases the edit object (YES by default).
  uint8_t get_KOT_is_owned_by_master() const { return get_KOT_is_owned(); }
  void set_KOT_is_owned(uint8_t value) { is_owned = value; }
  KOT_Key_Name_Manager *get_KOT_name_table() const { return name_table; }
  // Stores the table as given (no retain, no release of the one before).
  void set_KOT_name_table(KOT_Key_Name_Manager *value) { name_table = value; }
  // 1 when the object's editor is paged through with the inspector's page
  // pop-up rather than its tab pop-up; parts whose editors page answer 1.
  virtual uint8_t get_KOT_uses_page_popup() { return 0; }

 protected:
  ~KOT_Edit_Object() override;
  // The table's string entry under the identifier the view answers.
  KOF_String *name_table_string(uint32_t (KOT_Widget_Interface::*identifier)());
};

// Class set-up: with 1 builds the key table once.
extern "C" void KOT_edit_object_class_setup(int32_t mode);
