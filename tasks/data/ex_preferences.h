// The chart tasks' preferences archives: named objects stored as
// "<name>.preferences" in the current project's folder under the root
// folder's "Preferences" (EX_Preferences, the project's own
// EX_Project_Preferences), or, for the project list (EX_Main_Preferences),
// directly in "Preferences". Archives go through the binary dictionary
// coder, whose decoding makes only the preferences family and project
// references, and are written whole (temporary file renamed into place).
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"

#include <cstdint>
#include <string>
#include <vector>

class KOF_String;
class KOF_Keyed_Coder;
class EX_Project_Reference;

// The coder of preferences and skin archives.
class EX_Preferences_Coder : public KOT_Binary_Dictionary_Coder {
  ZQ_DECLARE_CLASS(EX_Preferences_Coder)
  static EX_Preferences_Coder *EX_new_root_coder();
  ZQ_Root *KOT_decode_root_object_from_lists(ZQ_Root *object) override;
};

class EX_Preferences : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_Preferences)
  // File name "Unassigned".
  EX_Preferences *KOF_init() override;
  virtual EX_Preferences *EX_init_with_file_name(KOF_String *name);
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // ---- Class operations ----
  // The current project becomes the reference's file name ("Unassigned"
  // for nil); the cached folder is forgotten.
  static void EX_update_to_project_reference(EX_Project_Reference *reference);
  // The current project's folder under the root's "Preferences", made when
  // missing; nil when it cannot be found or made (tried again next time).
  static KOF_String *EX_current_project_preferences_directory();
  static KOF_String *EX_project_file_name();
  // Removes the named project's preferences folder with everything in it.
  static void EX_delete_preferences_for_project_file_name(KOF_String *project_file_name);
  static EX_Preferences *EX_new_preferences_with_file_name(KOF_String *name);
  // The stored preferences of the class named `name` in the current
  // project, else new ones of the class (one reference for the caller); a
  // class outside the preferences family makes plain preferences.
  static EX_Preferences *EX_new_preferences_of_class_with_file_name(ZQ_Class *cls, KOF_String *name);
  // Archive bytes of a preferences object and the object read back (nil
  // unless the root is of the preferences family).
  static KOF_String *EX_new_archive_of(EX_Preferences *preferences);
  static EX_Preferences *EX_new_preferences_from_archive(KOF_String *bytes);

  // ---- Instance operations ----
  // The folder the object is stored in ("" for none).
  virtual std::string EX_preferences_folder();
  virtual void EX_save_to_file();
  virtual ZQ_Root *EX_manager();
  virtual void setEX_manager(ZQ_Root *manager);
  virtual KOF_String *EX_file_name();
  virtual void setEX_file_name(KOF_String *name);

  ZQ_Root *manager_object = nullptr;      // not retained: the manager owns these preferences
  KOF_String *file_name_string = nullptr;  // owned

 protected:
  ~EX_Preferences() override;
};

class EX_Main_Preferences : public EX_Preferences {
  ZQ_DECLARE_CLASS(EX_Main_Preferences)
  // One project: number 0, short name "Default".
  EX_Main_Preferences *KOF_init() override;
  EX_Main_Preferences *EX_init_with_file_name(KOF_String *name) override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // Stored in the root "Preferences" folder; the stored name is kept.
  static EX_Preferences *EX_new_preferences_with_file_name(KOF_String *name);

  EX_Project_Reference *EX_append_project_reference();
  EX_Project_Reference *EX_insert_project_reference_at_index(uint32_t index);
  void EX_delete_project_reference_at_index(uint32_t index);
  void EX_update_to_current_project_index(uint32_t index);
  void EX_update_project();
  EX_Project_Reference *EX_current_project_reference();
  EX_Project_Reference *EX_project_reference_with_short_name(KOF_String *name);
  uint8_t EX_is_unique_project_short_name(KOF_String *name);
  std::string EX_preferences_folder() override;

  uint32_t EX_project_reference_count() { return uint32_t(EX_project_references.size()); }
  EX_Project_Reference *EX_project_reference_at_index(uint32_t index);
  int32_t get_EX_current_project_index() { return EX_current_project_index; }
  int32_t get_EX_next_file_index() { return EX_next_file_index; }

  std::vector<EX_Project_Reference *> EX_project_references;  // retained
  uint8_t has_project_references = 1;  // NO when an archive lacked the list
  int32_t EX_current_project_index = 0;
  int32_t EX_next_file_index = 0;

 protected:
  ~EX_Main_Preferences() override;
};

class EX_Project_Preferences : public EX_Preferences {
  ZQ_DECLARE_CLASS(EX_Project_Preferences)
  EX_Project_Preferences *KOF_init() override;
  EX_Project_Preferences *EX_init_with_file_name(KOF_String *name) override;
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  static EX_Preferences *EX_new_preferences_with_file_name(KOF_String *name);

  // The picked controllers' class names and subnames, saved within five
  // seconds by one timer of this object (each pick restarts it).
  void EX_update_with_saved_project_controller(ZQ_Root *controller);
  void EX_update_with_saved_task_controller(ZQ_Root *controller);
  void EX_save_controller_names(ZQ_Root *timer);
  // The pending save's timer (0 for none).
  uint64_t EX_save_timer() { return save_timer; }

  KOF_String *get_EX_short_name() { return EX_short_name; }
  void setEX_short_name(KOF_String *value);
  KOF_String *get_EX_description() { return EX_description; }
  void setEX_description(KOF_String *value);
  KOF_String *get_EX_notes() { return EX_notes; }
  void setEX_notes(KOF_String *value);
  KOF_String *get_EX_saved_project_controller_class_name() { return EX_saved_project_controller_class_name; }
  void setEX_saved_project_controller_class_name(KOF_String *value);
  KOF_String *get_EX_saved_task_controller_class_name() { return EX_saved_task_controller_class_name; }
  void setEX_saved_task_controller_class_name(KOF_String *value);
  KOF_String *get_EX_saved_project_controller_subname() { return EX_saved_project_controller_subname; }
  void setEX_saved_project_controller_subname(KOF_String *value);
  KOF_String *get_EX_saved_task_controller_subname() { return EX_saved_task_controller_subname; }
  void setEX_saved_task_controller_subname(KOF_String *value);
  uint8_t get_EX_does_have_new_saved_controllers() { return EX_does_have_new_saved_controllers; }
  void setEX_does_have_new_saved_controllers(uint8_t flag) { EX_does_have_new_saved_controllers = flag; }

  KOF_String *EX_short_name = nullptr;
  KOF_String *EX_description = nullptr;
  KOF_String *EX_notes = nullptr;
  KOF_String *EX_saved_project_controller_class_name = nullptr;
  KOF_String *EX_saved_task_controller_class_name = nullptr;
  KOF_String *EX_saved_project_controller_subname = nullptr;
  KOF_String *EX_saved_task_controller_subname = nullptr;
  uint8_t EX_does_have_new_saved_controllers = 0;
  uint64_t save_timer = 0;

 protected:
  ~EX_Project_Preferences() override;

 private:
  void schedule_save();
};

// The interval within which picked controllers are saved together.
inline constexpr double EX_PREFERENCES_SAVE_INTERVAL = 5.0;
