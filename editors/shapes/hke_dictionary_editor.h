// The Dictionary tab of every graphic inspector: the dictionary (a key-name
// manager) of one part of the graphic, chosen in a pop-up (0 name part,
// 1 draw part, 2 source part, 3 container part, 4 edit part), shown as the
// lines of its text dictionary form in a table. The lines may be edited;
// the apply button decodes them back into the dictionary.
//
// Applied text is decoded with a closed list of classes: the key-name
// manager and what it holds (its lists and arrays, byte and wide strings),
// so that no other object is ever made from what a user typed. Text that
// names another class leaves the part's dictionary as it is; a successful
// apply marks the document changed.
#pragma once

#include "editors/framework/hke_graphic_editor.h"

#include <cstdint>

class HKE_Text_Lines_Table;
class KOF_Widestring_List;
class KOT_Key_Name_Manager;
class KOT_Text_Dictionary_Coder;

inline constexpr const char *HKE_DICTIONARY_TEMPLATE_NAME = "HKBE_Dictionary_Editor";
inline constexpr const char *HKE_DICTIONARY_OTHER_CLASS =
    "You made a mistake by setting the class of the current dictionary.\n";
inline constexpr const char *HKE_DICTIONARY_NOT_A_DICTIONARY =
    "You made a mistake by making the class other than a dictionary.\n";

// The classes a dictionary text may name, in a list for a decode scope.
uint32_t HKE_dictionary_decodable_class_count();
ZQ_Class *const *HKE_dictionary_decodable_classes();

class HKE_Dictionary_Editor : public HKE_Graphic_Editor {
  ZQ_DECLARE_CLASS(HKE_Dictionary_Editor)

  ZQ_Root *surrogate_type_pub = nullptr;       // outlets
  ZQ_Root *apply_dictionary_button = nullptr;
  ZQ_Root *dictionary_table = nullptr;
  int32_t part_choice = 0;                        // kept from graphic to graphic
  KOT_Key_Name_Manager *dictionary = nullptr;     // the chosen part's; not owned
  KOT_Text_Dictionary_Coder *text_coder_of_lines = nullptr;  // owned
  HKE_Text_Lines_Table *lines_table = nullptr;    // owned; holds the lines

  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  HKE_Dictionary_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  void HKE_bind_controls() override;
  void HKE_update_controls() override;
  void HKE_build_tabs() override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  virtual void HKE_show_single_template_tab();
  virtual void HKE_bind_table_controls();
  virtual void HKE_refresh_dictionary_table();
  virtual void HKE_part_chosen(ZQ_Root *sender);
  virtual void HKE_apply_dictionary(ZQ_Root *sender);
  // The chosen part (nil without one) and its dictionary.
  virtual ZQ_Root *HKE_chosen_part();

  int32_t get_HKE_part_choice() { return part_choice; }
  void set_HKE_part_choice(int32_t value) { part_choice = value; }
  KOT_Key_Name_Manager *get_HKE_dictionary() { return dictionary; }
  HKE_Text_Lines_Table *get_HKE_lines_table() { return lines_table; }
  KOF_Widestring_List *get_HKE_lines();

 protected:
  ~HKE_Dictionary_Editor() override;
};

extern "C" void HKE_dictionary_editor_class_setup(int32_t mode);
