// Whole-file access for programs of the public programming interface: any
// file by path, or a file inside a book of a page-view server account once
// the account's password has been checked against the password file the
// server keeps in the account folder (<users folder>/<user>/password.txt).
#pragma once

#include "foundation/core/zq_root.h"

class KOF_File;
class ZQPUBLIC_Bytes;
class ZQPUBLIC_String;

class ZQPUBLIC_File : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQPUBLIC_File)

  KOF_File *file = nullptr;    // owned
  uint8_t is_authorised = 1;   // reads and writes act only while set
  uint8_t is_account_file = 0;

  ZQPUBLIC_File *KOF_init() override;
  ZQPUBLIC_File *KOT_init_public_file() { return KOF_init(); }
  // The scripting language's "init" (the context is not used).
  ZQPUBLIC_File *ZQPUBLIC_init(ZQ_Root *) { return KOF_init(); }

  // Checks the account's password, then points at
  // users folder / user / book ".zqibook" / path. A user or book that is
  // not a single name, or a path that leaves the book, is refused with a
  // report and leaves no file to read or write.
  void updateToPath_documentName_username_password(ZQPUBLIC_String *path, ZQPUBLIC_String *book,
                                                   ZQPUBLIC_String *user, ZQPUBLIC_String *password);
  void updateToPath(ZQPUBLIC_String *path);
  // YES when the whole file was written.
  uint8_t createFileWithContentString(ZQPUBLIC_String *text);
  uint8_t createFileWithContentBytes(ZQPUBLIC_Bytes *bytes);
  void readFileContentToBytes(ZQPUBLIC_Bytes *bytes);

  KOF_File *get_KOT_public_file_object() const { return file; }
  void set_KOT_public_file_object(KOF_File *object);
  uint8_t get_KOT_is_authorised() const { return is_authorised; }

  // The folder that holds the accounts (default: the user's Library folder
  // followed by "/Quorvel/Server/Users"); replaced for every instance.
  static void KOT_set_users_folder(KOF_String *folder);
  static KOF_String *KOT_users_folder();

 protected:
  ~ZQPUBLIC_File() override;

 private:
  void refuse(const char *why);
};

extern "C" void KOT_init_public_file_class(void);
