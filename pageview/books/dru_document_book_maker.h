// The document-book makers: serve a stored book's page view as the image
// instead of filling a template. "document" finds the book under the web
// deployment folder, "reference" under the documentation's figures folder;
// each falls back once to a development folder when that setting names one
// (none by default). A request names the book relative to the folder, by
// "file_path" or by the positional components after the maker; whatever it
// names must stay inside the folder: a name that starts with "/" or "~",
// holds a ".." step or leads out through a link is a missing book.
#pragma once

#include "pageview/core/dru_image_maker.h"

#include <string>
#include <string_view>
#include <vector>

class KOF_String;

// The settings (user defaults) naming the folders, and their defaults.
constexpr const char *DRU_DOCUMENT_DEPLOYMENT_FOLDER_KEY = "DRU_document_deployment_folder";
constexpr const char *DRU_DOCUMENT_DEVELOPMENT_FOLDER_KEY = "DRU_document_development_folder";
constexpr const char *DRU_REFERENCE_DEPLOYMENT_FOLDER_KEY = "DRU_reference_deployment_folder";
constexpr const char *DRU_REFERENCE_DEVELOPMENT_FOLDER_KEY = "DRU_reference_development_folder";
constexpr const char *DRU_DEFAULT_DOCUMENT_DEPLOYMENT_FOLDER = "/Library/WebServer/Documents";
constexpr const char *DRU_DEFAULT_REFERENCE_DEPLOYMENT_FOLDER = "/Library/Quorvel/Documentation/.figures";
constexpr const char *DRU_BOOK_EXTENSION = "zqibook";

// Seconds a document or reference reply may be kept.
constexpr uint32_t DRU_DOCUMENT_EXPIRATION = 86400;
// Sides of a document-book image.
constexpr float DRU_MINIMUM_BOOK_SIDE = 10;

// The book the parts name inside the root folder: root/part/.../part.zqibook
// into `path`; NO (path emptied) when the root is empty, no part names
// anything, or a part would lead outside the root. Parts holding "=" are
// keys, never path; empty parts are skipped.
bool DRU_confine_book_path(std::string_view root, const std::vector<std::string> &parts, std::string *path);

class DRU_Document_Book_Image_Maker : public DRU_Image_Maker {
  ZQ_DECLARE_CLASS(DRU_Document_Book_Image_Maker)

  KOF_String *document_path = nullptr;        // owned; empty: no book named
  uint8_t is_loaded = 0;
  KOF_String *requested_file_path = nullptr;  // owned, "file_path"

  DRU_Document_Book_Image_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  // Reads "file_path"; "templates" and the template names do not apply.
  void DRU_apply_template_keys() override;
  uint32_t DRU_read_request() override;
  // As the base, held within 10 .. 10000.
  void set_DRU_image_width_height(float width, float height) override;
  // Loads the book at the document path; a failure leaves a plain view
  // with the failure text on the error report page.
  void DRU_make_default_view() override;
  // Loads the book when it is not loaded yet.
  void DRU_render() override;
  void DRU_end_request() override;

  KOF_String *get_DRU_document_path() const { return document_path; }
  void set_DRU_document_path(KOF_String *path);
  uint8_t get_DRU_is_loaded() const { return is_loaded; }
  void set_DRU_is_loaded(uint8_t flag) { is_loaded = flag; }
  KOF_String *get_DRU_requested_file_path() const { return requested_file_path; }

 protected:
  ~DRU_Document_Book_Image_Maker() override;
  // The texts that name the book: "file_path" split at "/", else the
  // positional components after the maker's.
  std::vector<std::string> requested_parts() const;
  // Loads the book; YES when it is loaded.
  bool load_book();
};

// The deployment and development folders of a folder-based book maker.
class DRU_Folder_Book_Image_Maker : public DRU_Document_Book_Image_Maker {
  ZQ_DECLARE_CLASS(DRU_Folder_Book_Image_Maker)

  KOF_String *deployment_folder = nullptr;   // owned
  KOF_String *development_folder = nullptr;  // owned; empty: none

  // Replies may be kept a day, whatever the request says.
  void set_DRU_image_expiration(uint32_t seconds) override;
  // The book under the deployment folder, else (with a development folder)
  // under that one.
  void DRU_make_default_view() override;
  // The document path becomes the requested book under the folder, or
  // empty when the request names none inside it.
  void DRU_set_document_path_under(KOF_String *root);

  KOF_String *get_DRU_deployment_folder() const { return deployment_folder; }
  void set_DRU_deployment_folder(KOF_String *folder);
  KOF_String *get_DRU_development_folder() const { return development_folder; }
  void set_DRU_development_folder(KOF_String *folder);

 protected:
  ~DRU_Folder_Book_Image_Maker() override;
  // The folders from the settings of the keys (or the default).
  void take_folder_settings(const char *deployment_key, const char *deployment_default, const char *development_key);
};

class DRU_Document_Image_Maker : public DRU_Folder_Book_Image_Maker {
  ZQ_DECLARE_CLASS(DRU_Document_Image_Maker)
  DRU_Document_Image_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
};

class DRU_Reference_Image_Maker : public DRU_Folder_Book_Image_Maker {
  ZQ_DECLARE_CLASS(DRU_Reference_Image_Maker)
  DRU_Reference_Image_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  // Every request loads the figure book again.
  void DRU_render() override;
};
