// Fuzzes the acquired-data curve, spectrum and scatter. The first byte
// chooses the kind (its value mod 3), the coder (text or binary, bit 2)
// and whether a row store is attached (bit 3); bits 4 to 7 shape the
// store's rows and the row range. The rest is decoded as an archive of
// that kind; what was read is loaded, pulled and drawn, with and without
// the store, through a recording and a hit-test context.
#include "arrays/families/kog_point_array.h"
#include "engine/acquisition/hk_acquired_data_kinds.h"
#include "engine/acquisition/hk_backstore_row_store.h"
#include "engine/acquisition/hk_data_source.h"
#include "engine/parts/hk_class_information.h"
#include "engine/render/hk_hit_test_context.h"
#include "engine/render/hk_recording_context.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "fuzz/coder_fuzz_support.h"
#include "platform/log/zqp_system_log.h"
#include "toolkit/coding/kot_decodable_classes.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cmath>
#include <cstdio>

namespace {

// A store of two channels; a ring of 16 (wrapped) when `shape` is odd,
// else plain; `shape` also sets the row count.
HK_Backstore_Row_Store *acquired_fuzz_store(uint8_t shape) {
  auto *store = (new HK_Backstore_Row_Store)->HK_init_with_maximum_channel_count(4);
  store->set_HK_channel_count(2);
  store->set_HK_ring_capacity(16);
  store->set_HK_is_ring(shape & 1);
  auto *source = (new HK_Data_Source)->HK_init_with_data_repository_threaded(store, 0);
  source->set_HK_channel_count(2);
  const int rows = 3 * (shape >> 1);
  for (int i = 0; i < rows; ++i) {
    source->sample_time = i * 0.5;
    source->row_state = HK_ROW_ORDINARY;
    source->sample_values[0] = std::sin(i);
    source->sample_values[1] = i % 3 == 0 ? NAN : double(rows - i);
    store->HK_add_row_from_source(source);
  }
  store->HK_flush_under_lock();
  source->KOF_release();
  return store;
}

template <class Source>
void acquired_fuzz_attach(Source *s, HK_Backstore_Row_Store *store, uint8_t shape) {
  s->set_HK_data_repository(store);
  if (!store) return;
  // Ranges past the rows, wrapped ones and the store's own.
  const uint64_t ranges[4] = {store->get_HK_index_range(), KOF_make_range(40, 3), KOF_make_range(7, 2),
                              KOF_make_range(0, 0xFFFFFFFFu)};
  s->set_HK_row_range(ranges[shape & 3]);
  if (shape & 4) s->set_HK_x_channel(HK_ORDINAL_X_CHANNEL);
  s->HK_load_points_from_repository();
}

void acquired_fuzz_use(KOT_Graphic_Master *g, HK_Backstore_Row_Store *store, uint8_t shape) {
  if (auto *s = dynamic_cast<HK_Acquired_Data_Curve_Source *>(g->source_part)) acquired_fuzz_attach(s, store, shape);
  if (auto *s = dynamic_cast<HK_Acquired_Data_Scatter_Source *>(g->source_part)) acquired_fuzz_attach(s, store, shape);
  if (auto *s = dynamic_cast<HK_Spectrum_Source *>(g->source_part)) {
    if (s->fft_order > 12) s->set_HK_fft_order(shape % 12);
    acquired_fuzz_attach(s, store, shape);
  }
  if (!store) g->source_part->HK_update_geometry();
  g->draw_part->HK_pull_source_data();
  HK_Recording_Context *c = (new HK_Recording_Context)->KOF_init();
  c->culling = 0;
  g->draw_part->HK_draw_in_context(c);
  c->KOF_release();
  HK_Hit_Test_Context *h = (new HK_Hit_Test_Context)->KOF_init();
  h->HK_begin_hit_test_in_at(nullptr, KOG_Point{1, 1});
  g->draw_part->HK_draw_in_context(h);
  h->KOF_release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  KOF_Console::get_KOF_shared_console()->printing_enabled = 0;
  KOT_set_decodable_class_log_handler([](const char *) {});
  ZQP_set_system_log_sink([](const char *) {});
  KOT_set_maximum_inflated_size(1 << 20);
  KOT_set_run_mode(1);
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  ++data, --size;
  KOF_String *text = (new KOF_String)->KOF_init_with_capacity(16);
  if (size) text->KOF_append_characters_length(reinterpret_cast<const char *>(data), uint32_t(size));
  const uint32_t which = choice % 3;
  HK_Class_Information *record = which == 0   ? HK_Acquired_Data_Curve::HK_class_information()
                                 : which == 1 ? HK_Acquired_Data_Spectrum::HK_class_information()
                                              : HK_Acquired_Data_Scatter::HK_class_information();
  KOT_Graphic_Master *g = record->HK_new_graphic_with_widget(nullptr);
  KOT_Dictionary_Coder *coder = fuzz_new_dictionary_coder((choice >> 2) & 1, nullptr, true);
  g->KOF_retain();
  ZQ_Root *made = coder->KOT_decode_root_object_from_string(g, text);
  coder->KOF_release();
  HK_Backstore_Row_Store *store = (choice & 8) ? acquired_fuzz_store(choice >> 4) : nullptr;
  if (auto *decoded = dynamic_cast<KOT_Graphic_Master *>(made);
      decoded && decoded->source_part && decoded->draw_part) {
    acquired_fuzz_use(decoded, store, choice >> 4);
    acquired_fuzz_use(decoded, nullptr, choice >> 4);
  }
  if (made) made->KOF_release();
  if (store) store->KOF_release();
  g->KOF_release();
  text->KOF_release();
  return 0;
}
