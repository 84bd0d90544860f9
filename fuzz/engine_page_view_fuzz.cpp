// Fuzzes the decoding of the page view's records from arbitrary archive
// bytes: the text and the binary coder read the bytes as a view master
// (with its layers and root layer), a page record with its overlays, a
// stacking data operation and a last-state snapshot. What was read is then
// used: the view master's page drawn by its display layer into a recording
// context, the page record's overlays counted and activated, and everything
// archived again.
#include "engine/documents/hk_display_layer.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/documents/hk_last_state.h"
#include "engine/documents/hk_layer_manager.h"
#include "engine/documents/hk_stacking_data_operation.h"
#include "engine/render/hk_recording_context.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "fuzz/coder_fuzz_support.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"

#include <cstdio>

namespace {

KOT_Dictionary_Coder *page_view_fuzz_coder(uint32_t type) {
  return fuzz_new_dictionary_coder(type, nullptr, true);
}

void page_view_fuzz_encode_again(ZQ_Root *object) {
  for (uint32_t type : {0u, 1u}) {
    KOT_Dictionary_Coder *again = page_view_fuzz_coder(type);
    again->KOT_encode_root_object(object);
    again->KOF_release();
  }
}

void page_view_fuzz_use(ZQ_Root *made, HK_Recording_Context *context) {
  if (auto *master = dynamic_cast<HK_Graphic_View_Master *>(made)) {
    if (auto *display = dynamic_cast<HK_Display_Layer *>(master->get_KOT_display_layer()))
      display->HK_draw_in_context(context);
  }
  if (auto *manager = dynamic_cast<HK_Layer_Manager *>(made)) {
    manager->get_KOTN_graphic_count();
    manager->get_KOTN_printable_graphic_count();
    KOF_Object_Array *overlays = manager->get_HK_overlays();
    for (uint32_t i = 0; overlays && i < overlays->length; ++i)
      if (overlays->elements[i]) manager->KOTN_activate_overlay(overlays->elements[i]);
  }
  if (auto *stacking = dynamic_cast<HK_Stacking_Data_Operation *>(made)) {
    stacking->HK_apply_offsets();
    stacking->get_HK_is_independent();
  }
  if (auto *snapshot = dynamic_cast<HK_Last_State *>(made)) {
    snapshot->HK_record_last_states();
    snapshot->HK_drop_last_states();
  }
  page_view_fuzz_encode_again(made);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOT_set_decodable_class_log_handler([](const char *) {});
  KOT_set_maximum_inflated_size(1 << 20);
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  KOF_String *bytes = (new KOF_String)->KOF_init_with_capacity(16);
  if (size) bytes->KOF_append_characters_length(reinterpret_cast<const char *>(data), static_cast<uint32_t>(size));
  HK_Recording_Context *context = (new HK_Recording_Context)->KOF_init();
  for (uint32_t type : {0u, 1u}) {
    ZQ_Root *targets[] = {(new HK_Layer_Manager)->KOT_init_with_document(nullptr),
                          (new HK_Stacking_Data_Operation)->KOF_init(), (new HK_Last_State)->KOF_init(), nullptr};
    for (ZQ_Root *target : targets) {
      KOT_Dictionary_Coder *c = page_view_fuzz_coder(type);
      ZQ_Root *made = c->KOT_decode_root_object_from_string(target, bytes);
      c->KOF_release();
      if (made) {
        page_view_fuzz_use(made, context);
        made->KOF_release();
      }
      context->HK_clear_recorded_calls();
    }
  }
  context->KOF_release();
  bytes->KOF_release();
  return 0;
}
