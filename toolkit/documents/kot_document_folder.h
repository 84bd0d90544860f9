// The book folder: the path builder through which all code names the
// entries of a book (the marker file "format", the handle file, the root
// dictionary, page folders "page<N>.page" and overlay folders
// "overlay<M>.layer"), the writer of a new book's skeleton, the book check,
// unique names in a folder, and the removal of pages, overlays and books.
//
// The inherited path is the full path the last operation built, always
// NUL-terminated. The base is the prefix of the full path of `base_length`
// bytes; naming a file "in the base" leaves the base as it was.
#pragma once

#include "foundation/files/kof_file.h"

class KOF_Resource_Directory;
class KOF_String;

// The 36-byte marker text of every book and new page folder; a reader
// checks only its first 12 bytes.
extern const char KOT_book_format_text[];
constexpr uint32_t KOT_BOOK_FORMAT_LENGTH = 36;
constexpr uint32_t KOT_BOOK_FORMAT_CHECKED_LENGTH = 12;
// Unique names give up after this many tries.
constexpr uint32_t KOT_UNIQUE_NAME_TRIES = 4096;

// Answers of the book check.
enum KOT_Book_Check : uint32_t {
  KOT_BOOK_CHECK_IS_BOOK = 0,
  KOT_BOOK_CHECK_MISSING = 1,
  KOT_BOOK_CHECK_NOT_BOOK = 2,
};

class KOT_Document_Folder : public KOF_File {
  ZQ_DECLARE_CLASS(KOT_Document_Folder)

  ZQ_Root *document = nullptr;  // not retained
  int32_t page_number = -1;
  uint32_t overlay_number = 1;
  uint32_t unique_counter = 1;
  KOF_String *book_path = nullptr;  // owned
  uint32_t base_length = 0;
  uint32_t book_path_length = 0;
  KOF_Resource_Directory *remover = nullptr;  // owned
  KOF_String *scratch = nullptr;              // owned
  KOF_String *relative_page_path = nullptr;   // owned

  KOT_Document_Folder *KOF_init() override;
  KOT_Document_Folder *KOT_init_with_file(KOF_File *other);

  // ---- Path building ----
  void KOTN_set_book_path(KOF_String *path);
  void KOTN_reset_to_book();
  void KOTN_set_base_folder(KOF_String *name);
  void KOTN_set_path_in_base(KOF_String *name);
  void KOTN_set_path_in_base_extension(KOF_String *name, KOF_String *extension);
  // As KOTN_set_path_in_base: for a target given from outside (a relative
  // link): the target must stay inside the book after normalising ("."
  // segments dropped; "..", an absolute path, "~", NUL and a symbolic link
  // that leads out are refused). NO, with the path left empty, on refusal.
  uint8_t KOTN_set_confined_path_in_base(KOF_String *target);
  void KOTN_set_page_overlay(uint32_t page, uint32_t overlay);
  void KOTN_make_unique_path_in_base_extension(KOF_String *name, KOF_String *extension);
  void KOTN_remove_page_overlay(uint32_t page, uint32_t overlay);
  void KOTN_remove_page_file_overlay(uint32_t page, uint32_t overlay) { KOTN_remove_page_overlay(page, overlay); }
  // The overlay's folder of the page removed from the book.
  void KOTN_remove_overlay_folder_overlay(uint32_t page, uint32_t overlay) { KOTN_remove_page_overlay(page, overlay); }
  void KOTN_remove_book();

  // ---- The skeleton of a new book (the book path names the new folder):
  // the folder, "format", the handle file zqibook.<extension>, page1.page
  // and its "format". YES only when every step succeeded.
  uint8_t KOTN_write_skeleton_extension(KOF_String *extension);
  // Writes the marker text as the whole file at the current path.
  uint8_t KOTN_write_marker_file();

  // ---- The book check (0 a book, 1 nothing there, 2 something else):
  // quiet level 0 and 1 print every message, 2 only the format-file ones,
  // 3 and above nothing.
  static uint32_t KOTN_check_book_quiet_level(KOF_File *file, uint32_t quiet_level);
  static uint32_t KOTN_check_book_path_quiet_level(KOF_String *path, uint32_t quiet_level);

  // ---- Accessors ----
  ZQ_Root *get_KOTN_document() const { return document; }
  void set_KOTN_document(ZQ_Root *value) { document = value; }
  int32_t get_KOTN_page_number() const { return page_number; }
  int32_t get_KOT_page_number() const { return page_number; }
  void set_KOTN_page_number(int32_t value) { page_number = value; }
  uint32_t get_KOTN_overlay_number() const { return overlay_number; }
  void set_KOTN_overlay_number(uint32_t value) { overlay_number = value; }
  uint32_t get_KOTN_unique_counter() const { return unique_counter; }
  void set_KOTN_unique_counter(uint32_t value) { unique_counter = value; }
  KOF_String *get_KOTN_book_path() const { return book_path; }
  uint32_t get_KOTN_base_length() const { return base_length; }
  uint32_t get_KOTN_book_path_length() const { return book_path_length; }
  KOF_Resource_Directory *get_KOTN_remover() const { return remover; }

 protected:
  ~KOT_Document_Folder() override;

 private:
  void set_full_path(const char *characters, size_t length);
};

extern "C" void KOT_document_folder_class_setup(int32_t mode);
