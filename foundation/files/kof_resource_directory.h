// The resource directory: a file object for a folder and the whole tree
// under it (access test, deep creation, copy, removal, permissions, listing
// into an aggregate record), and the class-wide well-known folders.
//
// Tree walks never pass through a symbolic link: a link found inside the
// tree is removed as a link, copied as a link (same target), left alone by
// the permission walk, and tested or listed as an entry but not descended
// into. A tree operation answers 0 when any entry of the tree failed.
//
// Informative lines go to the shared stream when reports_actions is on,
// failure lines to the shared console when reports_errors is on ("Error
// creating deep destination directory: " and "Can not access path: " go to
// the shared stream).
#pragma once

#include "foundation/files/kof_file.h"

class KOF_Aggregate_Record;

class KOF_Resource_Directory : public KOF_File {
  ZQ_DECLARE_CLASS(KOF_Resource_Directory)

  // Tree operations descend into subdirectories.
  uint8_t recursive = 1;
  // A tree copy includes entries whose name begins with '.'.
  uint8_t includes_hidden = 1;
  // One file object reused for every entry; owned.
  KOF_File *entry_cursor = nullptr;
  // Carries a tree operation one level down; owned, made on first use.
  KOF_Resource_Directory *subdirectory = nullptr;

  // ---- Well-known folders: shared strings made on first request ----
  static KOF_String *get_KOF_home_directory_path();
  // $TMPDIR when it is absolute, else "/tmp", always ending in '/'.
  static KOF_String *get_KOF_temporary_directory_path();
  // The desktop's documents folder (KOF_user_documents_folder).
  static KOF_String *get_KOF_documents_directory_path();
  // The same folder under the name the account panels ask by.
  static KOF_String *get_KOF_documents_directory() { return get_KOF_documents_directory_path(); }
  // The suite preference "KOF_path_for_library", read once; the user's data
  // folder ($XDG_DATA_HOME, else ~/.local/share) when absent or empty.
  static KOF_String *get_KOF_library_directory_path();
  // The same folder under the name the server's account files use.
  static KOF_String *get_KOF_library_directory() { return get_KOF_library_directory_path(); }
  // The suite preference "KOF_path_for_resources" (else the older
  // "KOT_path_for_resources"), read once; "Quorvel" in
  // the user's data folder when it is absent or empty. Neither is made here.
  static KOF_String *get_KOF_resources_path();
  static void KOF_home_directory_into_for_user(KOF_String *destination, KOF_String *user);

  // Owner read, write and execute (mode 0700), recursive, includes hidden.
  KOF_Resource_Directory *KOF_init() override;
  KOF_Resource_Directory *KOF_init_with_directory_settings_of(KOF_Resource_Directory *other);
  KOF_Resource_Directory *KOF_prepare_subdirectory();

  // The rights test of the directory alone.
  uint8_t KOF_directory_may_execute_write_read(uint8_t execute, uint8_t write, uint8_t read);
  // The rights test of the whole tree: execute is asked of directories only.
  uint8_t KOF_may_execute_write_read(uint8_t execute, uint8_t write, uint8_t read) override;
  // Makes an absolute path and every missing level above it: 0 failed,
  // 1 made, 2 already there. Paths of 1024 bytes or more are refused.
  virtual uint32_t KOF_create_deep_directory(KOF_String *directory_path);
  // Copies the tree to the destination (made when absent); copying a tree
  // into itself skips the destination.
  virtual uint8_t KOF_copy_directory_to(KOF_String *destination);
  // Removes the whole tree.
  uint8_t KOF_remove() override;
  // Re-applies permissions and owner to the directory and its tree.
  uint8_t KOF_apply_permissions_and_owner() override;
  // Adds the names of the entries of the type to the record; a directory of
  // another type becomes a child record (when recursive) listed the same way.
  void KOF_list_entries_of_type_into(uint32_t file_type, KOF_Aggregate_Record *record);
  // The same listing under the name the server's administration uses.
  void KOF_collect_entries_of_type_into(uint32_t file_type, KOF_Aggregate_Record *record) {
    KOF_list_entries_of_type_into(file_type, record);
  }

  uint8_t get_KOF_recursive() const { return recursive; }
  void set_KOF_recursive(uint8_t value) { recursive = value; }
  uint8_t get_KOF_includes_hidden() const { return includes_hidden; }
  void set_KOF_includes_hidden(uint8_t value) { includes_hidden = value; }
  KOF_File *get_KOF_entry_cursor() const { return entry_cursor; }
  // Stores without retaining; the directory releases it when it goes.
  void set_KOF_entry_cursor(KOF_File *cursor) { entry_cursor = cursor; }
  KOF_Resource_Directory *get_KOF_subdirectory() const { return subdirectory; }
  void set_KOF_subdirectory(KOF_Resource_Directory *value) { subdirectory = value; }

 protected:
  ~KOF_Resource_Directory() override;

 private:
  uint8_t local_copy_directory_to(KOF_String *destination, uint64_t guard_device,
                                  uint64_t guard_inode);
  uint32_t local_create_deep_directory(KOF_String *directory_path);
  uint8_t local_remove();
};

extern "C" void KOF_resource_directory_class_setup(int32_t mode);
