// The preview and search-index extensions' classes, without a platform
// view controller: the view-based preview controller (which completes at
// once), the data-based preview helper (a reply sized by the coordinate
// layer's view rectangle, titled with the document's name, drawing later
// through the document and facility it keeps), and the import helper that
// fills a book's index attributes. Each request opens the book itself
// under a kind-3 acquisition user facility in run mode 1.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

#include <functional>
#include <string>

typedef struct _cairo cairo_t;
class HK_Graphic_Document;
class ZDAQ_DAQ_User_Facilities;

// The failure of a request: the URL error domain, code 4, the URL under
// the URL key.
inline constexpr const char *EXQL_URL_ERROR_DOMAIN = "URL";
inline constexpr const char *EXQL_URL_ERROR_KEY = "URL";
inline constexpr int64_t EXQL_FILE_DOES_NOT_EXIST_CODE = 4;

struct EXQL_Error {
  std::string domain;
  int64_t code = 0;
  std::string url;  // under EXQL_URL_ERROR_KEY
};

// The attributes a book gives the search index; the optional ones are
// present only when the page layer has them and they are not empty.
struct EXSL_Attributes {
  double page_width = 0;
  double page_height = 0;
  uint32_t page_count = 0;
  bool has_title = false;
  std::string title, headline;
  bool has_content_description = false;
  std::string content_description;
};

// A book opened for one request: the facility and the document (both
// retained), or neither with the failure error.
struct EXQL_Opened_Book {
  ZDAQ_DAQ_User_Facilities *facility = nullptr;
  HK_Graphic_Document *document = nullptr;
  EXQL_Opened_Book() = default;
  EXQL_Opened_Book(const EXQL_Opened_Book &) = delete;
  EXQL_Opened_Book &operator=(const EXQL_Opened_Book &) = delete;
  ~EXQL_Opened_Book();
};
// Opens the book a file URL (or an absolute path) names; false with the
// failure error for any other URL, a missing file or a book that does not
// decode.
bool EXQL_open_book(const std::string &url, EXQL_Opened_Book *book, EXQL_Error *error);

class EXQL_Preview_View_Controller : public ZQ_Root {
  ZQ_DECLARE_CLASS(EXQL_Preview_View_Controller)

 public:
  // "EXQL_Preview_View_Controller".
  static const char *EXQL_nib_name();
  // Call the handler at once with no error.
  virtual void EXQL_prepare_preview_of_file(const std::string &url, const std::function<void(const EXQL_Error *)> &done);
  virtual void EXQL_prepare_preview_of_searchable_item(const std::string &identifier, const std::string &query,
                                                       const std::function<void(const EXQL_Error *)> &done);
};

// A data-based preview reply: the context size, not a bitmap, the title,
// and the drawing (answers true, also without a context).
class EXQL_Preview_Reply : public ZQ_Root {
  ZQ_DECLARE_CLASS(EXQL_Preview_Reply)

 public:
  double width = 0, height = 0;
  uint8_t is_bitmap = 0;
  std::string title;
  EXQL_Opened_Book *kept = nullptr;  // owned: the book the drawing uses

  virtual uint8_t EXQL_draw_in_context(cairo_t *context);

 protected:
  ~EXQL_Preview_Reply() override;
};

class EXQL_Preview_Provider_Helper : public ZQ_Root {
  ZQ_DECLARE_CLASS(EXQL_Preview_Provider_Helper)

 public:
  // The handler gets a reply (its own reference) and no error, or no reply
  // and the failure error.
  virtual void EXQL_provide_preview_for_file(const std::string &url,
                                             const std::function<void(EXQL_Preview_Reply *, const EXQL_Error *)> &done);
};

class EXSL_Import_Extension_Helper : public ZQ_Root {
  ZQ_DECLARE_CLASS(EXSL_Import_Extension_Helper)

 public:
  // Fills the attributes from the book; false with the failure error.
  virtual uint8_t EXSL_update_attributes_for_file(EXSL_Attributes *attributes, const std::string &url,
                                                  EXQL_Error *error);
};

extern "C" {
// Answers its argument; nothing else.
void *EXQL_class_initialiser(void *argument);
extern const double Quorvel_PluginsVersionNumber;
extern const unsigned char Quorvel_PluginsVersionString[];
}
