// Fuzzes the document window a book asks for, from arbitrary bytes: the
// first byte picks a local (even) or web (odd) user; the rest is a book's
// document archive (text or binary dictionary), from which the window type
// and window frame are read under the document's keys. A graphic document
// holding that stored type and frame is asked to keep its type (a request
// for 2), as opening the book does: the document's own type rules choose
// the window, which the window layout builds (the engine's bundle gives
// the templates when it is found); a window it builds must come with its
// page view, whatever the frame; the document then goes with its window.
#include "engine/documents/hk_document_window_layout.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_canvas_view.h"
#include "engine/documents/hk_graphic_view.h"
#include "toolkit/kit/koi_window.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/hk_library.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "fuzz/coder_fuzz_support.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_bundle_loader.h"

#include <cstdlib>

namespace {

KOT_Dictionary_Coder *window_frame_type_coder(uint32_t type) {
  return fuzz_new_dictionary_coder(type, nullptr, false);
}

void window_frame_type_build(uint32_t kind, uint32_t type, KOT_Rectangle frame) {
  static KOT_User_Facility *facilities[2] = {
      static_cast<KOT_User_Facility *>((new KOT_Server_User_Facility)->KOT_init_with_kind(1)),
      static_cast<KOT_User_Facility *>((new KOT_Server_User_Facility)->KOT_init_with_kind(2))};
  ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(612, 792));
  if (!document) return;
  KOT_User_Facility *saved = document->user_facility;
  document->user_facility = facilities[kind];
  // What the book's archive gave the document: its type and frame.
  document->window_type = type;
  document->document_type = type;
  document->window_frame = frame;
  document->KOTN_set_window_type_display(HK_DOCUMENT_TYPE_KEEP, 0);
  auto *window = dynamic_cast<KOI_Window *>(document->get_KOTN_window());
  if (window && !dynamic_cast<HKFN_NSView *>(document->get_HK_page_view())) std::abort();
  document->user_facility = saved;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool started = [] {
    HK_initialize_library(1, 1);
    KOF_Console::get_KOF_shared_console()->set_KOF_printing_enabled(0);
    KOT_set_decodable_class_log_handler([](const char *) {});
#ifdef ZQ_FUZZ_ENGINE_BUNDLES
    KOF_String *bundles = KOF_new_string(ZQ_FUZZ_ENGINE_BUNDLES);
    KOT_Bundle_Loader::KOT_set_frameworks_directory(bundles);
    bundles->KOF_release();
#endif
    return true;
  }();
  (void)started;
  if (size < 1) return 0;
  const uint32_t kind = data[0] & 1;
  KOF_String *bytes = (new KOF_String)->KOF_init_with_capacity(uint32_t(size));
  bytes->KOF_copy_characters_length(reinterpret_cast<const char *>(data + 1), uint32_t(size - 1));
  KOF_String *type_key = KOF_new_string("KOT_document_window_type");
  KOF_String *frame_key = KOF_new_string("KOT_document_window_frame");
  for (uint32_t encoding : {0u, 1u}) {
    KOT_Dictionary_Coder *coder = window_frame_type_coder(encoding);
    coder->KOT_read_archive(bytes);
    if (!coder->parse_failed) {
      uint32_t status = 0;
      const uint32_t type = coder->KOF_decode_unsigned_for_key_status(500, type_key, &status);
      KOT_Rectangle frame = {{0, 0}, {400, 400}};
      coder->KOT_decode_rect_for_key_status(&frame, frame_key, &status);
      window_frame_type_build(kind, type, frame);
    }
    coder->KOF_release();
  }
  type_key->KOF_release();
  frame_key->KOF_release();
  bytes->KOF_release();
  return 0;
}
