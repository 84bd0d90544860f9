// Folder access managers: each keeps the user's grant of one folder (the
// standard folder, the palettes folder, the server folder). The folder's
// path and its bookmark record live in the standard user defaults under
// the manager's two keys; a manager takes the saved grant over once per
// run and lets the user choose another folder in an open panel. Bookmarks
// are tagged path records (KOI_URL): "resolving" one gives the stored
// path, and starting or stopping access does nothing here.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Bytes;
class KOF_String;
class KOF_Widestring;
class KOI_URL;

class EX_Directory_Access_Manager : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_Directory_Access_Manager)

  KOF_String *EX_directory_path = nullptr;                    // owned
  KOF_String *EX_default_directory_path = nullptr;            // owned
  KOF_String *EX_directory_path_key = nullptr;                // owned
  KOF_String *EX_directory_path_bookmark_data_key = nullptr;  // owned
  KOI_URL *EX_security_scoped_url = nullptr;                  // retained
  KOF_Widestring *EX_title_widestring = nullptr;              // owned
  KOF_String *EX_instruction_string = nullptr;                // owned
  uint8_t EX_did_access_directory = 0;

  // Empty strings, the title "Authorize Folder", no URL, not accessed.
  EX_Directory_Access_Manager *KOF_init() override;

  // Takes the saved grant over, once per run; without a saved path and
  // bookmark the folder in use stays as it is.
  virtual void EX_access_directory();
  // Saves both under the manager's keys and makes the path the folder in use.
  virtual void EX_access_directory_at_path_bookmark_data(KOF_String *path, KOF_Bytes *bookmark_data);
  // Lets the user choose a folder in an application-modal open panel; a
  // chosen folder is saved and in use at once, a cancel changes nothing.
  virtual void EX_open_directory(ZQ_Root *sender);

  KOF_String *get_EX_directory_path() { return EX_directory_path; }
  // Replaces the string object (retained) without copying.
  void set_EX_directory_path(KOF_String *path);
  KOF_String *get_EX_default_directory_path() { return EX_default_directory_path; }
  KOF_String *get_EX_directory_path_key() { return EX_directory_path_key; }
  KOF_String *get_EX_directory_path_bookmark_data_key() { return EX_directory_path_bookmark_data_key; }
  KOI_URL *get_EX_security_scoped_url() { return EX_security_scoped_url; }
  KOF_Widestring *get_EX_title_widestring() { return EX_title_widestring; }
  KOF_String *get_EX_instruction_string() { return EX_instruction_string; }
  uint8_t get_EX_did_access_directory() { return EX_did_access_directory; }

 protected:
  ~EX_Directory_Access_Manager() override;
  // A subclass's set-up: the default folder (under the home root), the two
  // keys, the panel title and the instructions.
  void configure(const char *subfolder, const char *path_key, const char *bookmark_key, const char *title,
                 const char *instructions);
  void stop_access();
};

class EX_Standard_Directory_Access_Manager : public EX_Directory_Access_Manager {
  ZQ_DECLARE_CLASS(EX_Standard_Directory_Access_Manager)
  EX_Standard_Directory_Access_Manager *KOF_init() override;
  static EX_Standard_Directory_Access_Manager *EX_shared();
};

class EX_Palettes_Directory_Access_Manager : public EX_Directory_Access_Manager {
  ZQ_DECLARE_CLASS(EX_Palettes_Directory_Access_Manager)
  EX_Palettes_Directory_Access_Manager *KOF_init() override;
  static EX_Palettes_Directory_Access_Manager *EX_shared();
};

class EX_Server_Directory_Access_Manager : public EX_Directory_Access_Manager {
  ZQ_DECLARE_CLASS(EX_Server_Directory_Access_Manager)
  EX_Server_Directory_Access_Manager *KOF_init() override;
  static EX_Server_Directory_Access_Manager *EX_shared();
};
