/*
 * Opens books for previews and for the search index. One function turns a URL into a facility and
 * a decoded document held together. The preview helper hands that pair to a reply, which keeps it
 * so that the page can be drawn later, while the import helper reads the attributes and lets the
 * book go on return. Both take the page size from the coordinate layer's view rectangle. The
 * view-based controller opens nothing and only reports completion.
 */
#include "preview/plugins/exql_plugins.h"

#include "daq/strip/zdaq_user_facilities.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/hk_library.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/files/kof_file.h"
#include "foundation/files/kof_path_confinement.h"
#include "preview/quicklook/zqql_platform.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cairo.h>

extern "C" {
const double Quorvel_PluginsVersionNumber = 1.0;
const unsigned char Quorvel_PluginsVersionString[] = "@(#)PROGRAM:Quorvel_Plugins  PROJECT:Quorvel_Plugins-1\n";
void *EXQL_class_initialiser(void *argument) { return argument; }
}

namespace {

// Every cause gives the same domain and code, so a caller cannot tell a missing book from one that
// does not decode. A null error is allowed.
void exql_fail(const std::string &url, EXQL_Error *error) {
  if (!error) return;
  error->domain = EXQL_URL_ERROR_DOMAIN;
  error->code = EXQL_FILE_DOES_NOT_EXIST_CODE;
  error->url = url;
}

// Null for a missing document and also for a page widget of another type, so callers must test the
// result.
KOT_View_Master *exql_view_master(HK_Graphic_Document *document) {
  return document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
}

KOT_Rectangle exql_view_rectangle(HK_Graphic_Document *document) {
  KOT_View_Master *master = exql_view_master(document);
  KOT_Coordinate_Layer *layer = master ? master->get_KOT_coordinate_layer() : nullptr;
  return layer ? layer->get_KOT_view_rectangle() : KOT_Rectangle{};
}

}  // namespace

// The document goes before the facility whose document manager decoded it.
EXQL_Opened_Book::~EXQL_Opened_Book() {
  ZQ_RELEASE(document);
  ZQ_RELEASE(facility);
}

// The book must be non-null and still empty, since its two fields are overwritten without a
// release. They are set only on success, so a failed call leaves the book as it came.
bool EXQL_open_book(const std::string &url, EXQL_Opened_Book *book, EXQL_Error *error) {
  ZQ_Autorelease_Scope scope;
  ZQQL_URL *made = ZQQL_url_create(url.c_str());
  char path[1024];
  // Only a local file: "file://…" or an absolute path.
  const bool local = url.rfind("file://", 0) == 0 || (!url.empty() && url[0] == '/');
  // The && skips the conversion for an address that is not local, and path is read only after this
  // has succeeded.
  const bool has_path = local && ZQQL_url_file_system_path(made, path, sizeof path);
  // Released ahead of the test, so both outcomes are covered.
  ZQQL_url_release(made);
  if (!has_path) {
    exql_fail(url, error);
    return false;
  }
  auto *file = (new KOF_File)->KOF_init();
  file->KOF_set_path_text(path);
  file->KOF_refresh_attributes();
  // A book holding a FIFO, device or socket, or a link out of it, is not
  // read (as the thumbnail generator refuses it).
  const std::string refusal = file->get_KOF_exists() ? KOF_folder_tree_refusal(path) : std::string("missing");
  // "missing" stands in for a refusal when the file does not exist, so one test covers both cases.
  // The text itself is not passed on.
  if (!refusal.empty()) {
    file->KOF_release();
    exql_fail(url, error);
    return false;
  }
  KOT_set_run_mode(1);
  // The engine's set-up and the font pool a kept document draws with.
  HK_prepare_drawing();
  auto *facility = static_cast<ZDAQ_DAQ_User_Facilities *>(
      (new ZDAQ_DAQ_User_Facilities)->KOT_init_with_kind(KOT_FACILITY_RENDERER));
  facility->KOT_prepare_resources_mode(facility->get_KOF_system_type(), facility->get_KOF_units_mode());
  auto *document = dynamic_cast<HK_Graphic_Document *>(
      KOT_Document::KOTN_decode_document_path_kind_mode(facility->get_KOT_plain_document_manager(), file, 0, 5));
  // The file is needed only for decoding; releasing it before the test serves success and failure
  // alike.
  file->KOF_release();
  if (!document) {
    facility->KOF_release();
    exql_fail(url, error);
    return false;
  }
  // Both references pass to the book, whose destructor releases them.
  book->facility = facility;
  book->document = document;
  return true;
}

// ---- The view-based preview controller ----

ZQ_DEFINE_CLASS(EXQL_Preview_View_Controller, ZQ_Root, {}, {})

const char *EXQL_Preview_View_Controller::EXQL_nib_name() { return "EXQL_Preview_View_Controller"; }

void EXQL_Preview_View_Controller::EXQL_prepare_preview_of_file(const std::string &,
                                                                const std::function<void(const EXQL_Error *)> &done) {
  // Calling an empty std::function would throw, hence the test.
  if (done) done(nullptr);
}

void EXQL_Preview_View_Controller::EXQL_prepare_preview_of_searchable_item(
    const std::string &, const std::string &, const std::function<void(const EXQL_Error *)> &done) {
  if (done) done(nullptr);
}

// ---- The data-based preview ----

ZQ_DEFINE_CLASS(EXQL_Preview_Reply, ZQ_Root, {}, {})

EXQL_Preview_Reply::~EXQL_Preview_Reply() { delete kept; }

// Draws the page into an image of its own and then paints that on the context. The answer is 1
// even when nothing was drawn, so it says nothing about success.
uint8_t EXQL_Preview_Reply::EXQL_draw_in_context(cairo_t *context) {
  ZQ_Autorelease_Scope scope;
  if (!context || !kept || !kept->document) return 1;
  // A size that rounds to no pixel, or beyond what a page draws at, draws nothing.
  if (!(width >= 0.5 && width <= 16384 && height >= 0.5 && height <= 16384)) return 1;
  // Adding a half and cutting off rounds to the nearest pixel: 612.4 gives 612 and 612.5 gives
  // 613. The range test above keeps the result between 1 and 16384 and also turns away NaN.
  const uint32_t w = static_cast<uint32_t>(width + 0.5), h = static_cast<uint32_t>(height + 0.5);
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(h));
  // A failed drawing ends here, before the caller's context has been touched.
  if (!HK_draw_document_page_into_surface(kept->document, kept->document->KOTN_current_page_number(), surface)) {
    cairo_surface_destroy(surface);
    return 1;
  }
  // Tells cairo that the pixels may have changed outside its own calls, so that it does not rely
  // on cached content.
  cairo_surface_mark_dirty(surface);
  // Save and restore give the caller's context its own source back.
  cairo_save(context);
  cairo_set_source_surface(context, surface, 0, 0);
  cairo_paint(context);
  cairo_restore(context);
  cairo_surface_destroy(surface);
  return 1;
}

ZQ_DEFINE_CLASS(EXQL_Preview_Provider_Helper, ZQ_Root, {}, {})

void EXQL_Preview_Provider_Helper::EXQL_provide_preview_for_file(
    const std::string &url, const std::function<void(EXQL_Preview_Reply *, const EXQL_Error *)> &done) {
  // On the heap because it must outlive this call: deleted here on failure, otherwise by the reply
  // that takes it over.
  auto *book = new EXQL_Opened_Book;
  EXQL_Error error;
  if (!EXQL_open_book(url, book, &error)) {
    delete book;
    if (done) done(nullptr, &error);
    return;
  }
  const KOT_Rectangle rectangle = exql_view_rectangle(book->document);
  auto *reply = static_cast<EXQL_Preview_Reply *>((new EXQL_Preview_Reply)->KOF_init());
  reply->width = rectangle.maximum.x - rectangle.minimum.x;
  reply->height = rectangle.maximum.y - rectangle.minimum.y;
  reply->is_bitmap = 0;
  if (KOF_String *name = book->document->get_KOTN_name())
    reply->title.assign(name->characters ? name->characters : "", name->length);
  reply->kept = book;
  if (done) done(reply, nullptr);
  // Drops the creating reference once the handler has returned; a handler that wants to draw later
  // must have retained the reply by then.
  reply->KOF_release();
}

// ---- The index attributes ----

ZQ_DEFINE_CLASS(EXSL_Import_Extension_Helper, ZQ_Root, {}, {})

uint8_t EXSL_Import_Extension_Helper::EXSL_update_attributes_for_file(EXSL_Attributes *attributes,
                                                                     const std::string &url, EXQL_Error *error) {
  EXQL_Opened_Book book;
  if (!EXQL_open_book(url, &book, error)) return 0;
  // Without attributes the call only answers whether the book opens.
  if (!attributes) return 1;
  // Declared after the book, so it closes first, while the document and facility are still held.
  ZQ_Autorelease_Scope scope;
  attributes->page_count = book.document->KOT_page_count();
  const KOT_Rectangle rectangle = exql_view_rectangle(book.document);
  attributes->page_width = rectangle.maximum.x - rectangle.minimum.x;
  attributes->page_height = rectangle.maximum.y - rectangle.minimum.y;
  KOT_View_Master *master = exql_view_master(book.document);
  KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr;
  KOF_Widestring *title = page ? page->get_KOT_document_title() : nullptr;
  // The flags are only raised here, never lowered, so the caller should pass a fresh structure. A
  // missing or empty title leaves flag and text alone.
  if (title && title->length) {
    attributes->has_title = true;
    // The one title fills both fields.
    attributes->title = attributes->headline = title->KOF_utf8_value();
  }
  KOF_Widestring *description = page ? page->get_KOT_document_description() : nullptr;
  if (description && description->length) {
    attributes->has_content_description = true;
    attributes->content_description = description->KOF_utf8_value();
  }
  return 1;
}
