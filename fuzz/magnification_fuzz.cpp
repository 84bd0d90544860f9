// Fuzzes the decoding of magnifications from arbitrary archive bytes: the
// text and the binary coder read the bytes as a root object (a page view's
// magnification, the base class's old archives, or any listed class the
// bytes name). A magnification read is checked (its factor a number within
// the zoom limits, one history entry of 1.0) and then used: factors set
// and remembered, stepped back, reset, zoomed to rectangles with and
// without a view, its tool dragged, and archived again.
#include "engine/canvas/hk_magnification.h"
#include "engine/documents/hk_magnification_layer.h"
#include "engine/documents/hk_magnifier_tool.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "fuzz/coder_fuzz_support.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/kit/kot_event_record.h"

#include <cmath>
#include <cstdlib>

namespace {

KOT_Dictionary_Coder *magnification_fuzz_coder(uint32_t type) {
  return fuzz_new_dictionary_coder(type, nullptr, true);
}

void magnification_fuzz_check(HK_Magnification *m) {
  const double f = m->get_HK_magnification_factor();
  KOF_Double_Array *history = m->get_HK_magnification_history();
  if (!(f >= HK_MAGNIFICATION_MINIMUM && f <= HK_MAGNIFICATION_MAXIMUM)) std::abort();
  if (!history || history->length != 1 || history->elements[0] != 1.0) std::abort();
}

void magnification_fuzz_drag(HK_Magnification *m) {
  auto *tool = dynamic_cast<HK_Magnifier_Tool *>(m->get_KOT_edit_part());
  if (!tool) return;
  KOT_Event_Record *e = (new KOT_Event_Record)->KOF_init();
  const uint32_t types[] = {KOT_EVENT_LEFT_MOUSE_DOWN, KOT_EVENT_LEFT_MOUSE_DRAGGED, KOT_EVENT_LEFT_MOUSE_UP};
  for (uint32_t type : types) {
    e->type = type;
    e->location = KOT_Point{e->location.x + 7, e->location.y + 5};
    tool->HK_track_magnify_event(e);
  }
  e->KOF_release();
}

void magnification_fuzz_use(HK_Magnification *m) {
  magnification_fuzz_check(m);
  m->HK_set_magnification_remember(m->get_HK_magnification_factor() * 2, 1);
  m->HK_set_magnification_remember(0, 1);
  m->HK_magnify_previous();
  m->HK_magnify_to_actual_size();
  if (auto *layer = dynamic_cast<HK_Magnification_Layer *>(m)) {
    layer->HK_magnify_visible_rect_to_rect_remember({{0, 0}, {100, 50}}, {{3, 3}, {3, 1e300}}, 1);
    layer->HK_magnify_visible_rect_to_rect_remember({{0, 0}, {100, 50}}, {{0, 0}, {0, 0}}, 0);
    layer->HK_save_unmagnified_rect();
    layer->HK_magnified_rect(2);
  }
  m->HK_magnify_to_content();
  magnification_fuzz_drag(m);
  m->HK_reset_magnification();
  for (uint32_t type : {0u, 1u}) {
    KOT_Dictionary_Coder *again = magnification_fuzz_coder(type);
    again->KOT_encode_root_object(m);
    again->KOF_release();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool quiet = [] {
    KOF_Console::get_KOF_shared_console()->set_KOF_printing_enabled(0);
    KOT_set_decodable_class_log_handler([](const char *) {});
    return true;
  }();
  (void)quiet;
  KOF_String *bytes = (new KOF_String)->KOF_init_with_capacity(uint32_t(size));
  if (size) bytes->KOF_copy_characters_length(reinterpret_cast<const char *>(data), uint32_t(size));
  for (uint32_t type : {0u, 1u}) {
    KOT_Dictionary_Coder *coder = magnification_fuzz_coder(type);
    ZQ_Root *read = coder->KOT_decode_root_object_from_string(nullptr, bytes);
    if (auto *m = dynamic_cast<HK_Magnification *>(read)) magnification_fuzz_use(m);
    if (read) read->KOF_release();
    coder->KOF_release();
  }
  bytes->KOF_release();
  return 0;
}
