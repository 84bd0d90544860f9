// The document-book makers: serve a stored book's page view as the image
// instead of filling a template. "document" finds the book under the web
// deployment folder, "reference" under the documentation's figures folder;
// each falls back once to a development folder when that setting names one
// (none by default). A request names the book relative to the folder, by
// "file_path" or by the positional components after the maker; whatever it
// names must stay inside the folder: a name that starts with "/" or "~",
// holds a ".." step or leads out through a link is a missing book.
//
// A loaded book is drawn whole by the graphic documents' page render: the
// page the book was saved on, or the one a "page" key names (1 the first),
// at the image size (the page's own size for a 0 by 0 request) as PNG, the
// other image types re-encoded from it, SVG and PDF by the same call. A
// page the book does not have is "The page does not exist." on the image.
#pragma once

#include "pageview/core/dru_image_maker.h"

#include <string>
#include <string_view>
#include <vector>

class HK_Graphic_Document;
class KOF_Bytes;
class KOF_String;
class KOT_Graphic_Master;

// The settings (user defaults) naming the folders, and their defaults.
constexpr const char *DRU_DOCUMENT_DEPLOYMENT_FOLDER_KEY = "DRU_document_deployment_folder";
constexpr const char *DRU_DOCUMENT_DEVELOPMENT_FOLDER_KEY = "DRU_document_development_folder";
constexpr const char *DRU_REFERENCE_DEPLOYMENT_FOLDER_KEY = "DRU_reference_deployment_folder";
constexpr const char *DRU_REFERENCE_DEVELOPMENT_FOLDER_KEY = "DRU_reference_development_folder";
constexpr const char *DRU_DEFAULT_DOCUMENT_DEPLOYMENT_FOLDER = "/Library/WebServer/Documents";
constexpr const char *DRU_DEFAULT_REFERENCE_DEPLOYMENT_FOLDER = "/Library/Quorvel/Documentation/.figures";
constexpr const char *DRU_BOOK_EXTENSION = "zqibook";
// The name of the graphic over which a book routes events.
constexpr const char *DRU_GROUP_GRAPHIC_NAME = "DRU_group";

// Seconds a document or reference reply may be kept.
constexpr uint32_t DRU_DOCUMENT_EXPIRATION = 86400;
// A "page" value that names no page (not a whole number from 1).
constexpr uint32_t DRU_NO_SUCH_PAGE = 0xFFFFFFFFu;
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
  HK_Graphic_Document *document = nullptr;    // owned, the loaded book
  KOF_Bytes *encoded_image = nullptr;         // owned, made on demand
  // The page a "page" key names (0: none named; DRU_NO_SUCH_PAGE: a value
  // that names no page) and the page drawn.
  uint32_t requested_page = 0;
  uint32_t shown_page = 1;
  // 1: this maker changes the book it draws, so it never shares a kept one.
  uint8_t works_on_copy = 0;
  // The graphic named "DRU_group" in the loaded book's root layer; nil
  // without a book or when the book has none (not owned).
  KOT_Graphic_Master *group_graphic = nullptr;

  DRU_Document_Book_Image_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  // Reads "file_path" and "page"; "templates" and the template names do
  // not apply.
  void DRU_apply_template_keys() override;
  uint32_t DRU_read_request() override;
  // As the base, held within 10 .. 10000.
  void set_DRU_image_width_height(float width, float height) override;
  // Loads the book at the document path; a failure leaves a plain view
  // with the failure text on the error report page.
  void DRU_make_default_view() override;
  // Loads the book when it is not loaded yet.
  void DRU_render() override;
  // Page 1 of the loaded book in the request's image type (PNG, JPEG, GIF
  // or TIFF); nil without a book or when it cannot be drawn.
  KOF_Bytes *DRU_encoded_image() override;
  // Page 1 of the loaded book, else the base's.
  void DRU_write_svg_output(KOF_String *output) override;
  void DRU_write_pdf_output(KOF_String *output) override;
  // The loaded book's view encoded (document) or its graphics (definition),
  // as the base makes them of a view; without a book the base's view.
  void DRU_write_document_output(KOF_String *output) override;
  void DRU_write_definition_output(KOF_String *output) override;
  // The loaded book's page view, else the base's view.
  KOT_View_Master *get_DRU_output_view() override;
  void DRU_end_request() override;
  // Looks up the group graphic of the loaded book again.
  void DRU_find_group_graphic();
  KOT_Graphic_Master *get_DRU_group_graphic() const { return group_graphic; }
  // The book at the path opened as a graphic document with a view of its
  // own (one reference, the caller's); nil when it cannot be read. The
  // decoded book is kept between requests and read again only when one of
  // its files changed (size, time or identity); every use of it is under
  // the books' lock. A maker that changes the book (`works_on_copy`) gets
  // a copy of its own, read afresh.
  virtual HK_Graphic_Document *DRU_open_book_document(KOF_String *path);
  // Books read from their files so far (kept books not counted), and the
  // kept ones let go of (tests, and a configuration change).
  static uint64_t DRU_book_read_count();
  static void DRU_forget_kept_books();
  uint8_t get_DRU_works_on_copy() const { return works_on_copy; }
  void set_DRU_works_on_copy(uint8_t flag) { works_on_copy = flag; }

  KOF_String *get_DRU_document_path() const { return document_path; }
  void set_DRU_document_path(KOF_String *path);
  uint8_t get_DRU_is_loaded() const { return is_loaded; }
  HK_Graphic_Document *get_DRU_document() const { return document; }
  void set_DRU_is_loaded(uint8_t flag) { is_loaded = flag; }
  KOF_String *get_DRU_requested_file_path() const { return requested_file_path; }
  uint32_t get_DRU_requested_page() const { return requested_page; }
  uint32_t get_DRU_shown_page() const { return shown_page; }

 protected:
  ~DRU_Document_Book_Image_Maker() override;
  // The texts that name the book: "file_path" split at "/", else the
  // positional components after the maker's.
  std::vector<std::string> requested_parts() const;
  // Loads the book; YES when it is loaded.
  bool load_book();
  // Drops the loaded book and its image.
  void drop_book();
  // Records the failure text and makes the default view it is drawn on.
  void show_failure(const char *text);
  // The size a page is drawn at: the image size, or the page's own for a
  // default-size request.
  void page_output_size(uint32_t *width, uint32_t *height) const;
  // Page 1 of the book drawn as the kind into the output; NO without a book.
  bool render_book_page(uint32_t kind, KOF_String *output) const;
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
  // The document makers' deployment folder when no setting names one (the
  // built-in default until set; nil or empty restores it). For the process.
  static void set_DRU_default_document_deployment_folder(KOF_String *folder);
  static std::string DRU_default_document_deployment_folder();

 protected:
  ~DRU_Folder_Book_Image_Maker() override;
  // The folders from the settings of the keys (or the default).
  void take_folder_settings(const char *deployment_key, const char *deployment_default, const char *development_key);
};

class DRU_Document_Image_Maker : public DRU_Folder_Book_Image_Maker {
  ZQ_DECLARE_CLASS(DRU_Document_Image_Maker)
  DRU_Document_Image_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  // A request that names a book the program has open (below) by its name
  // alone loads that book; any other is looked for in the folders.
  void DRU_make_default_view() override;

  // Books the program opened (those named on its command line) are served
  // while they are open under their file name without the extension,
  // before a book of that name in the deployment folder. A name another
  // open book holds gets "-2", "-3" ... after it, in the order the books
  // were opened. Answers the name the book at the (absolute) path is
  // served under (a new string), nil when the path names no book.
  static KOF_String *DRU_serve_open_book(KOF_String *path);
  // The book at the path is no longer served by its name.
  static void DRU_stop_serving_open_book(KOF_String *path);
  // The path of the open book served under the name; nil when none is
  // (a new string).
  static KOF_String *DRU_new_open_book_path_named(KOF_String *name);
  // Why the path cannot be served as a book ("" when it can): nothing is
  // there, it is a file or a folder that is not a book, or the book holds
  // a file the makers refuse (a FIFO, a link out of it). The same checks
  // a request for the book runs. Names from the book are escaped as a log
  // line escapes outside text.
  static std::string DRU_book_refusal(const std::string &path);
};

class DRU_Reference_Image_Maker : public DRU_Folder_Book_Image_Maker {
  ZQ_DECLARE_CLASS(DRU_Reference_Image_Maker)
  DRU_Reference_Image_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  // Every request loads the figure book again.
  void DRU_render() override;
};
