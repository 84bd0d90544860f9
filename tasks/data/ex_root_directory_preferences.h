// Where the chart tasks keep their files: a root folder ("ZQI/Graph" in the
// library folder, or a folder the user chose, remembered in the standard
// user defaults by its path) with the subfolders "Data", "Preferences",
// "Skins" and "Templates". A subfolder that neither exists nor can be made
// reads nil, and its users skip storing and fall back to defaults.
#pragma once

#include "foundation/core/zq_root.h"

#include <cstdint>

class KOF_String;

class EX_Root_Directory_Preferences : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_Root_Directory_Preferences)
  // Root none, default flag YES; then EX_initialize_root_directory.
  EX_Root_Directory_Preferences *KOF_init() override;
  ~EX_Root_Directory_Preferences() override;
  // The shared object, made on the first call.
  static EX_Root_Directory_Preferences *EX_shared();
  // Installs another shared object; nil drops it (the next EX_shared makes
  // one again).
  static void EX_set_shared(EX_Root_Directory_Preferences *preferences);
  // The library folder the default root lies in (the application sets its
  // run root's "Library" at launch); nil leaves the default root none.
  static void EX_set_library_directory(KOF_String *path);
  static KOF_String *EX_library_directory();

  // Reads the chosen folder from the user defaults, else takes the default
  // root, then makes the subfolders.
  virtual void EX_initialize_root_directory();
  virtual void EX_make_root_subdirectories();
  // A file URL ("file://...") or an absolute path chooses that folder;
  // nil or any other text returns to the default root.
  virtual void EX_change_root_folder_to_url(KOF_String *url);

  virtual KOF_String *EX_root_directory();
  virtual void setEX_root_directory(KOF_String *path);
  virtual KOF_String *EX_root_data_directory();
  virtual void setEX_root_data_directory(KOF_String *path);
  virtual KOF_String *EX_root_preferences_directory();
  virtual void setEX_root_preferences_directory(KOF_String *path);
  virtual KOF_String *EX_root_skins_directory();
  virtual void setEX_root_skins_directory(KOF_String *path);
  virtual KOF_String *EX_root_templates_directory();
  virtual void setEX_root_templates_directory(KOF_String *path);
  virtual uint8_t EX_is_default_root_directory();
  virtual void setEX_is_default_root_directory(uint8_t flag);

  KOF_String *root_directory_path = nullptr;
  KOF_String *root_data_directory_path = nullptr;
  KOF_String *root_preferences_directory_path = nullptr;
  KOF_String *root_skins_directory_path = nullptr;
  KOF_String *root_templates_directory_path = nullptr;
  uint8_t is_default_root_directory = 1;
};

// The user-defaults keys of a chosen root folder.
inline constexpr char EX_ROOT_DIRECTORY_DEFAULTS_KEY[] = "EX_chart_tasks_root_directory";
inline constexpr char EX_ROOT_DIRECTORY_BOOKMARK_DEFAULTS_KEY[] = "EX_chart_tasks_root_directory_bookmark_data";
