/*
 * A preview and thumbnail generator built as a reference-counted plug-in object with a table of
 * functions. The factory makes an instance, query interface completes its table and takes a
 * reference, and the last release frees it. Preview and thumbnail requests run the same drawing
 * routine, which opens the book afresh, draws its current page into the request's context and lets
 * everything go before it returns.
 */
#include "preview/quicklook/zqql_generator.h"

#include "daq/strip/zdaq_user_facilities.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/hk_library.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/files/kof_file.h"
#include "foundation/files/kof_path_confinement.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" {
const double QuorvelQuickLookVersionNumber = 1.0;
const unsigned char QuorvelQuickLookVersionString[] = "@(#)PROGRAM:QuorvelQuickLook  PROJECT:QuorvelQuickLook-1\n";
}

namespace {

// The first four slots; query interface fills the generator's four.
const ZQQL_Generator_Interface zqql_interface_template = {
    nullptr, &QuickLookGeneratorQueryInterface, &QuickLookGeneratorPluginAddRef, &QuickLookGeneratorPluginRelease,
    nullptr, nullptr,                            nullptr,                         nullptr,
};

// Steps 1-10 of a preview or thumbnail: the book's current page drawn into
// the request's context of the page view's size.
void zqql_draw(ZQQL_Request *request, const ZQQL_URL *url) {
  // Opened first and so closed last, after the references held below have been dropped.
  ZQ_Autorelease_Scope scope;
  KOT_set_run_mode(1);
  char path[ZQQL_PATH_CAPACITY];
  // Every return before the context is made leaves the request without a drawing, and the callers
  // are not told.
  if (!ZQQL_url_file_system_path(url, path, sizeof path)) return;
  // Held by a ZQ_Ref, so the early returns below need no release of their own.
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(path);
  file->KOF_refresh_attributes();
  if (!file->get_KOF_exists()) return;
  // Only a book of regular files and folders is read: a FIFO, device or
  // socket, or a page folder or file that links out of the book, refuses
  // the whole book (nothing is drawn).
  const std::string refusal = KOF_folder_tree_refusal(path);
  // A refusal is reported on stderr, whereas a missing file ends silently above.
  if (!refusal.empty()) {
    std::fprintf(stderr, "Book %s is not read: %s\n", path, refusal.c_str());
    return;
  }
  // The engine's set-up and the font pool the page's labels are drawn with.
  HK_prepare_drawing();
  ZQ_Ref<ZDAQ_DAQ_User_Facilities> facility(static_cast<ZDAQ_DAQ_User_Facilities *>(
      (new ZDAQ_DAQ_User_Facilities)->KOT_init_with_kind(KOT_FACILITY_RENDERER)));
  facility->KOT_prepare_resources_mode(facility->get_KOF_system_type(), facility->get_KOF_units_mode());
  ZQ_Ref<HK_Graphic_Document> document(dynamic_cast<HK_Graphic_Document *>(
      KOT_Document::KOTN_decode_document_path_kind_mode(facility->get_KOT_plain_document_manager(), file.get(), 0, 5)));
  // Each step passes null along, so a book that does not decode ends with the default rectangle.
  // The context is still asked for, and only the drawing is skipped.
  auto *master = document ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
  KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr;
  auto *view = page ? dynamic_cast<KOI_View *>(page->get_KOT_host_view()) : nullptr;
  const KOT_Rectangle bounds = view ? view->get_KOI_bounds() : KOT_Rectangle{};
  // The bounds need not start at zero: from 10 to 605 the width is 595.
  const double width = bounds.maximum.x - bounds.minimum.x;
  const double height = bounds.maximum.y - bounds.minimum.y;
  cairo_t *context = ZQQL_request_create_context(request, width, height);
  if (!context) return;
  // The engine draws the page straight into the context's image, rows top
  // down as the request shows them (unflipped).
  if (document) HK_draw_document_page_into_surface(document.get(), document->KOTN_current_page_number(),
                                                   cairo_get_target(context));
  // Flushed while the context still exists, since the request takes the finished drawing from it.
  ZQQL_request_flush_context(request, context);
  cairo_destroy(context);
}

}  // namespace

extern "C" {

// Any type other than the generator's gets null and no instance. The factory's own id goes along
// so that the new instance is registered under it.
void *QuickLookGeneratorPluginFactory(void *, const ZQQL_UUID *type_id) {
  ZQQL_UUID generator{};
  ZQQL_uuid_from_string(ZQQL_GENERATOR_TYPE_ID, &generator);
  if (!ZQQL_uuid_equal(type_id, &generator)) return nullptr;
  ZQQL_UUID factory{};
  ZQQL_uuid_from_string(ZQQL_FACTORY_ID, &factory);
  return AllocQuickLookGeneratorPluginType(&factory);
}

// The new instance carries one reference, which belongs to the caller. Its table still lacks the
// four generator functions.
ZQQL_Generator_Instance *AllocQuickLookGeneratorPluginType(const ZQQL_UUID *factory_id) {
  auto *instance = static_cast<ZQQL_Generator_Instance *>(std::calloc(1, sizeof(ZQQL_Generator_Instance)));
  auto *table = static_cast<ZQQL_Generator_Interface *>(std::malloc(sizeof(ZQQL_Generator_Interface)));
  // Either allocation may have failed; free accepts null, so one branch covers both.
  if (!instance || !table) {
    std::free(instance);
    std::free(table);
    return nullptr;
  }
  // Each instance gets its own copy because query interface writes into the table, while the
  // template is constant.
  std::memcpy(table, &zqql_interface_template, sizeof *table);
  instance->interface = table;
  if (factory_id) {
    instance->factory_id = *factory_id;
    // Remembers the registration so that it is undone exactly when it was made; without an id,
    // calloc has left this 0.
    instance->has_factory_id = 1;
    ZQQL_plugin_add_instance_for_factory(factory_id);
  }
  instance->reference_count = 1;
  return instance;
}

// Frees without looking at the count, so it is meant to be reached through the last release. The
// factory id lies inside the instance, which is therefore freed last.
void DeallocQuickLookGeneratorPluginType(ZQQL_Generator_Instance *instance) {
  if (!instance) return;
  std::free(instance->interface);
  if (instance->has_factory_id) ZQQL_plugin_remove_instance_for_factory(&instance->factory_id);
  std::free(instance);
}

int32_t QuickLookGeneratorQueryInterface(void *object, ZQQL_UUID interface_id, void **out) {
  auto *instance = static_cast<ZQQL_Generator_Instance *>(object);
  ZQQL_UUID callbacks{};
  ZQQL_uuid_from_string(ZQQL_CALLBACKS_INTERFACE_ID, &callbacks);
  // Another interface, or a null object, gets a null result and no new reference.
  if (!instance || !ZQQL_uuid_equal(&interface_id, &callbacks)) {
    if (out) *out = nullptr;
    return ZQQL_E_NOINTERFACE;
  }
  ZQQL_Generator_Interface *table = instance->interface;
  // These four slots are null until this point, so a caller must query the interface before it
  // asks for a preview or thumbnail.
  table->GenerateThumbnailForURL = &GenerateThumbnailForURL;
  table->CancelThumbnailGeneration = &CancelThumbnailGeneration;
  table->GeneratePreviewForURL = &GeneratePreviewForURL;
  table->CancelPreviewGeneration = &CancelPreviewGeneration;
  // The reference is for the caller: after the factory and one query the count is 2, and two
  // releases are needed to free the instance.
  table->AddRef(instance);
  if (out) *out = instance;
  return ZQQL_S_OK;
}

uint32_t QuickLookGeneratorPluginAddRef(void *object) {
  auto *instance = static_cast<ZQQL_Generator_Instance *>(object);
  return instance ? ++instance->reference_count : 0;
}

uint32_t QuickLookGeneratorPluginRelease(void *object) {
  auto *instance = static_cast<ZQQL_Generator_Instance *>(object);
  if (!instance || instance->reference_count == 0) return 0;
  // Copied out because the instance may be gone by the time the count is returned.
  const uint32_t count = --instance->reference_count;
  if (count == 0) DeallocQuickLookGeneratorPluginType(instance);
  return count;
}

// Answers 0 whether or not anything was drawn; the instance, content type and options play no
// part.
int32_t GeneratePreviewForURL(void *, ZQQL_Request *request, const ZQQL_URL *url, const char *, const void *) {
  zqql_draw(request, url);
  return 0;
}

// The two sizes at the end are not used, so a thumbnail is drawn at the page view's size, just
// like a preview.
int32_t GenerateThumbnailForURL(void *, ZQQL_Request *request, const ZQQL_URL *url, const char *, const void *, double,
                                double) {
  zqql_draw(request, url);
  return 0;
}

// Cancelling has no effect: the drawing runs to its end inside the generate call and checks no
// flag on the way.
void CancelPreviewGeneration(void *, ZQQL_Request *) {}
void CancelThumbnailGeneration(void *, ZQQL_Request *) {}

}  // extern "C"
