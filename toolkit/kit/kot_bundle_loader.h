// One bundle: the main application's resources, the bundle of the library
// that holds a class, or a deliverable's bundle by name. Bundles are
// resource folders under one resources root (the suite preference
// "KOT_path_for_bundles", else "<resources folder>/Bundles"); see
// platform/ui/layout/zqp_bundle.h for the folder layout and the
// localisation fall-back. Interface files are "nib" resources holding
// layouts (kot_layout_reader.h); template documents are "zqibook"
// resources; localised strings are "<table>.strings" dictionaries.
#pragma once

#include "foundation/core/zq_root.h"

#include <string>

class KOF_File;
class KOF_Index_Record;
class KOF_Object_Array;
class KOF_String;
class KOF_String_List;

class KOT_Bundle_Loader : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Bundle_Loader)

  KOF_String *bundle_name = nullptr;  // owned
  KOF_String *bundle_path = nullptr;  // owned; empty when the bundle does not exist
  KOF_Index_Record *user_facility = nullptr;  // not owned
  KOF_String_List *localizations = nullptr;   // owned, made on first request
  uint8_t has_bundle = 0;
  // What the loaded interface files made, kept alive with the loader.
  KOF_Object_Array *top_level_objects = nullptr;

  // Class operations.
  static KOF_String *KOT_frameworks_directory();
  static void KOT_set_frameworks_directory(KOF_String *path);
  static KOT_Bundle_Loader *get_KOT_shared_bundle_loader();

  virtual KOT_Bundle_Loader *KOT_init_with_user_facility(KOF_Index_Record *facility);
  virtual KOT_Bundle_Loader *KOT_init_for_class(ZQ_Class *cls);
  virtual KOT_Bundle_Loader *KOT_init_with_user_facility_class(KOF_Index_Record *facility, ZQ_Class *cls);
  virtual KOT_Bundle_Loader *KOT_init_with_user_facility_bundle_name(KOF_Index_Record *facility, KOF_String *name);

  KOF_String *get_KOT_bundle_name() { return bundle_name; }
  KOF_String *get_KOT_bundle_path() { return bundle_path; }
  KOF_Index_Record *get_KOT_user_facility() { return user_facility; }

  // A new autoreleased path of the "zqibook" resource, or nil.
  KOF_String *KOT_path_for_book_resource_in_directory(KOF_String *name, KOF_String *subdirectory);
  void KOT_get_path_for_resource_of_type_in_directory(KOF_File *file, KOF_String *name, KOF_String *type,
                                                      KOF_String *subdirectory);
  void KOT_get_resource_file_named(KOF_File *file, KOF_String *name);
  void KOT_set_file_to_resource_named(KOF_File *file, KOF_String *name) { KOT_get_resource_file_named(file, name); }
  KOF_String_List *get_KOT_preferred_localizations();
  // YES when the layout loaded; otherwise "Could not load nib named: ..."
  // on the console and NO. Once a layout loaded, its owner (outlets and
  // actions connected) is sent awakeFromNib when it answers it.
  uint8_t KOT_load_nib_named_in_directory_owner(KOF_String *name, KOF_String *subdirectory, ZQ_Root *owner);
  uint8_t KOT_load_nib_named_owner(KOF_String *name, ZQ_Root *owner);
  uint8_t KOT_load_nib_named_characters_owner(const char *name, ZQ_Root *owner);
  // Replaces `string` by the table's localisation of `key` when there is one.
  void KOT_localize_string_key_table(KOF_String *string, KOF_String *key, KOF_String *table);
  KOF_Object_Array *get_KOT_top_level_objects() { return top_level_objects; }

 protected:
  ~KOT_Bundle_Loader() override;

 private:
  void open_named(const std::string &name);
  uint8_t load(const std::string &name, const std::string &subdirectory, bool with_directory, ZQ_Root *owner);
};

// The name of the bundle that holds a class's resources: its library's
// ("Quorvel_KOT"), or for a class of a program the program's; "" for nil.
std::string KOT_bundle_name_of_class(const ZQ_Class *cls);

extern "C" void KOT_init_bundle_loader(int32_t command);
