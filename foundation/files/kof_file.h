// The file object: a path in the local file system, a cached copy of what
// is there (type, size, times, owner, permission bits, the process user's
// rights), option flags, and the file-system operations every library uses:
// path building, creating files, folders and symbolic links, copying,
// moving, backing up and restoring, removing, and whole-file reading and
// writing, raw or as one zlib stream.
//
// Failures answer 0 (or leave the destination of a read empty) and write a
// line on the shared console when `reports_errors` is on; actions write a
// line on the shared stream when `reports_actions` is on.
//
// A whole-file write goes to a temporary file beside the target, which is
// renamed into place only when everything was written: a failed write
// leaves the old contents as they were.
//
// The fields are read directly by other libraries: keep their order.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_File_Service;
class KOF_String_List;

// The nine permission flags, owner read (0400) down to other execute (0001).
struct KOF_Permission_Flags {
  uint8_t owner_read, owner_write, owner_execute;
  uint8_t group_read, group_write, group_execute;
  uint8_t other_read, other_write, other_execute;
};

// The seven option flags in field order.
struct KOF_Option_Flags {
  uint8_t first_option, second_option, third_option;
  uint8_t keeps_details, compressed, reports_actions, reports_errors;
};

// File types.
constexpr uint32_t KOF_FILE_TYPE_OTHER = 0;
constexpr uint32_t KOF_FILE_TYPE_REGULAR = 1;
constexpr uint32_t KOF_FILE_TYPE_LINK = 2;
constexpr uint32_t KOF_FILE_TYPE_DIRECTORY = 3;

// A permission mode as the process's file-creation mask leaves it: the
// modes set on what the system makes (files, folders, copies) keep to the
// mask as a plain open() or mkdir() does, so a program that makes its
// files private keeps them private.
uint32_t KOF_mode_within_umask(uint32_t mode);

class KOF_File : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOF_File)

  // Owned; kept zero-terminated after every change the object makes.
  KOF_String *path = nullptr;
  uint8_t exists = 0;
  uint32_t file_type = 0;
  uint8_t owner_read = 1, owner_write = 1, owner_execute = 0;
  uint8_t group_read = 0, group_write = 0, group_execute = 0;
  uint8_t other_read = 0, other_write = 0, other_execute = 0;
  uint64_t size = 0;
  KOF_Time_Value access_time{0, 0};
  KOF_Time_Value modification_time{0, 0};
  KOF_Time_Value status_change_time{0, 0};
  int32_t owner_id = 0;
  int32_t group_id = 0;
  uint8_t may_read = 0, may_write = 0, may_execute = 0;
  uint8_t first_option = 1, second_option = 1, third_option = 1;
  uint8_t keeps_details = 1, compressed = 0, reports_actions = 0, reports_errors = 1;
  // Forwarding target; not retained.
  KOF_File_Service *file_service = nullptr;

  // ---- Creation and settings ----
  KOF_File *KOF_init() override;
  KOF_File *KOF_init_with_attributes_of(KOF_File *other);
  void KOF_set_permission_flags(const KOF_Permission_Flags *flags);
  void KOF_get_permission_flags(KOF_Permission_Flags *flags) const;
  void KOF_set_option_flags(const KOF_Option_Flags *flags);
  void KOF_get_option_flags(KOF_Option_Flags *flags) const;
  static char get_KOF_path_separator() { return '/'; }
  // The archive keys: one, "path".
  static KOF_String_List *get_KOF_key_table();
  static void KOF_report_unimplemented(ZQ_Root *object);
  uint8_t KOF_matches_object(ZQ_Root *) const { return 0; }

  // ---- Path building (each leaves the path zero-terminated) ----
  void set_KOF_path(KOF_String *value);
  void set_KOF_path_string(KOF_String *value) { set_KOF_path(value); }
  void KOF_set_path_component(KOF_String *directory, KOF_String *name);
  void KOF_append_path_component(KOF_String *component);
  void KOF_append_path_extension(KOF_String *extension);
  void KOF_append_backup_suffix();
  void KOF_remove_last_path_component();
  void KOF_copy_parent_path_into(KOF_String *destination) const;
  void KOF_copy_last_path_component_into(KOF_String *destination) const;
  // A new zero-terminated copy of the path; the caller releases it.
  KOF_String *KOF_copy_path() const;
  KOF_String *get_KOF_path() const { return path; }
  // Path building from UTF-8 text (the same as set_KOF_path:).
  void KOF_set_path_text(const char *text);

  // ---- Queries ----
  virtual void KOF_refresh_attributes();
  void KOF_invalidate();
  uint8_t KOF_exists_now() const;
  uint8_t KOF_is_same_path(KOF_String *other) const;
  virtual uint8_t KOF_may_execute_write_read(uint8_t execute, uint8_t write, uint8_t read);
  uint8_t KOF_may_write_read(uint8_t write, uint8_t read);
  void KOF_resolve_link_target();
  void KOF_make_unique_path_extension(KOF_String *name, KOF_String *extension);
  // The document manager's name for the same search.
  void KOF_make_unique_path_tries(KOF_String *name, KOF_String *extension) {
    KOF_make_unique_path_extension(name, extension);
  }

  // ---- File-system operations ----
  // Creation results: 0 failed (or switched off), 1 created, 2 already there.
  virtual uint32_t KOF_create_file();
  virtual uint32_t KOF_create_directory();
  virtual uint32_t KOF_create_directory_path();
  uint8_t KOF_make_symbolic_link_at_to(KOF_String *link, KOF_String *target);
  uint8_t KOF_make_symbolic_link_at(KOF_String *link);
  uint8_t KOF_make_symbolic_link_to(KOF_String *target);
  virtual uint8_t KOF_copy_contents_to(KOF_String *destination);
  virtual uint8_t KOF_move_to(KOF_String *destination);
  virtual uint8_t KOF_backstore();
  uint8_t KOF_restore();
  virtual uint8_t KOF_remove();
  virtual uint8_t KOF_apply_permissions_and_owner();

  // ---- Whole-file contents (reads use the cached size) ----
  virtual void KOF_read_contents_into_string(KOF_String *destination);
  virtual void KOF_read_contents_into_bytes(KOF_Bytes *destination);
  virtual uint8_t KOF_write_contents_length(const char *characters, uint32_t length);
  uint8_t KOF_write_contents_from_string(KOF_String *text);
  uint8_t KOF_write_contents_from_bytes(KOF_Bytes *bytes);

  // ---- Archiving ----
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  KOF_File *KOF_decode_with_coder(KOF_Keyed_Coder *coder) override;
  KOF_File *KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) override;

  // ---- Accessors ----
  uint8_t get_KOF_exists() const { return exists; }
  void set_KOF_exists(uint8_t v) { exists = v; }
  uint32_t get_KOF_file_type() const { return file_type; }
  void set_KOF_file_type(uint32_t v) { file_type = v; }
  uint8_t get_KOF_owner_read() const { return owner_read; }
  void set_KOF_owner_read(uint8_t v) { owner_read = v; }
  uint8_t get_KOF_owner_write() const { return owner_write; }
  void set_KOF_owner_write(uint8_t v) { owner_write = v; }
  uint8_t get_KOF_owner_execute() const { return owner_execute; }
  void set_KOF_owner_execute(uint8_t v) { owner_execute = v; }
  uint8_t get_KOF_group_read() const { return group_read; }
  void set_KOF_group_read(uint8_t v) { group_read = v; }
  uint8_t get_KOF_group_write() const { return group_write; }
  void set_KOF_group_write(uint8_t v) { group_write = v; }
  uint8_t get_KOF_group_execute() const { return group_execute; }
  void set_KOF_group_execute(uint8_t v) { group_execute = v; }
  uint8_t get_KOF_other_read() const { return other_read; }
  void set_KOF_other_read(uint8_t v) { other_read = v; }
  uint8_t get_KOF_other_write() const { return other_write; }
  void set_KOF_other_write(uint8_t v) { other_write = v; }
  uint8_t get_KOF_other_execute() const { return other_execute; }
  void set_KOF_other_execute(uint8_t v) { other_execute = v; }
  uint64_t get_KOF_size() const { return size; }
  void set_KOF_size(uint64_t v) { size = v; }
  KOF_Time_Value get_KOF_access_time() const { return access_time; }
  void set_KOF_access_time(KOF_Time_Value v) { access_time = v; }
  KOF_Time_Value get_KOF_modification_time() const { return modification_time; }
  void set_KOF_modification_time(KOF_Time_Value v) { modification_time = v; }
  KOF_Time_Value get_KOF_status_change_time() const { return status_change_time; }
  void set_KOF_status_change_time(KOF_Time_Value v) { status_change_time = v; }
  int32_t get_KOF_owner_id() const { return owner_id; }
  void set_KOF_owner_id(int32_t v) { owner_id = v; }
  int32_t get_KOF_group_id() const { return group_id; }
  void set_KOF_group_id(int32_t v) { group_id = v; }
  uint8_t get_KOF_may_read() const { return may_read; }
  void set_KOF_may_read(uint8_t v) { may_read = v; }
  uint8_t get_KOF_may_write() const { return may_write; }
  void set_KOF_may_write(uint8_t v) { may_write = v; }
  uint8_t get_KOF_may_execute() const { return may_execute; }
  void set_KOF_may_execute(uint8_t v) { may_execute = v; }
  uint8_t get_KOF_first_option() const { return first_option; }
  void set_KOF_first_option(uint8_t v) { first_option = v; }
  uint8_t get_KOF_second_option() const { return second_option; }
  void set_KOF_second_option(uint8_t v) { second_option = v; }
  uint8_t get_KOF_third_option() const { return third_option; }
  void set_KOF_third_option(uint8_t v) { third_option = v; }
  uint8_t get_KOF_keeps_details() const { return keeps_details; }
  void set_KOF_keeps_details(uint8_t v) { keeps_details = v; }
  uint8_t get_KOF_compressed() const { return compressed; }
  void set_KOF_compressed(uint8_t v) { compressed = v; }
  uint8_t get_KOF_reports_actions() const { return reports_actions; }
  void set_KOF_reports_actions(uint8_t v) { reports_actions = v; }
  uint8_t get_KOF_reports_errors() const { return reports_errors; }
  void set_KOF_reports_errors(uint8_t v) { reports_errors = v; }
  KOF_File_Service *get_KOF_file_service() const { return file_service; }
  void set_KOF_file_service(KOF_File_Service *v) { file_service = v; }

  // The process's user and group ids, read once by the class set-up.
  static int32_t get_KOF_process_user_id();
  static int32_t get_KOF_process_group_id();

 protected:
  ~KOF_File() override;

 private:
  void local_refresh();
  uint32_t local_create_file();
  uint32_t local_create_directory();
  uint32_t local_create_directory_path();
  uint8_t local_copy_contents_to(KOF_String *destination);
  uint8_t local_move_to(KOF_String *destination);
  uint8_t local_backstore();
  uint8_t local_remove();
  template <class Target>
  void local_read_contents(Target *destination);
  uint8_t local_write_contents(const char *characters, uint32_t length);
};

extern "C" void KOF_file_class_setup(int32_t mode);
