// The page record: its 32 overlay slots, activating and counting
// overlays, and the archive of overlays inline or linked, with overlay
// indexes from a book checked before any array is sized by them.
#include "engine/documents/hk_layer_manager.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_class_information.h"
#include "engine/tests/support/hk_layer_test_support.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <gtest/gtest.h>

#include <string>

namespace layer_manager_test {

namespace {

// Exercises the page record without a document: each test makes a manager, fills its slots by
// writing straight into the overlay array, and checks what activation, counting or archiving makes
// of them. Archive tests pass through new_coder, where type 0 selects the text form and any other
// type the binary one, and through decode, which reads the bytes back as a manager. Overlays,
// visibility flags and sources are parallel arrays indexed by one slot number, so the tests watch
// that their lengths agree.
KOT_Dictionary_Coder *new_coder(uint32_t type) {
  KOT_Encoding_Options_Record o{};
  o.encoding_type = type;
  o.does_decode_class = 1;
  // Both arms are cast to the base class because the two coder pointers have no common type for
  // the conditional operator.
  KOT_Dictionary_Coder *c = type ? static_cast<KOT_Dictionary_Coder *>(new KOT_Binary_Dictionary_Coder)
                                 : static_cast<KOT_Dictionary_Coder *>(new KOT_Text_Dictionary_Coder);
  return c->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o);
}

// Null means that nothing was decoded or that the root is of another class, so callers assert the
// result before using it. The manager outlives the reader, which is let go on return.
HK_Layer_Manager *decode(uint32_t type, KOF_String *bytes) {
  ZQ_Ref<KOT_Dictionary_Coder> reader{new_coder(type)};
  return dynamic_cast<HK_Layer_Manager *>(reader->KOT_decode_root_object_from_string(nullptr, bytes));
}

// A layer holding one rectangle, stored in the manager's slot.
HK_Layer *put_layer(HK_Layer_Manager *manager, uint32_t slot) {
  HK_Layer *layer = zqt_new_layer();
  // The shared rectangle record is made in the run mode with edit parts,
  // as other tests expect; the run mode is left as it was.
  int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  layer->get_HK_graphic_list()->HK_add_graphic(
      HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(layer));
  KOT_set_run_mode(saved_mode);
  // Only the overlay entry changes: the slot's visibility and the active index stay as they were.
  // The slot must lie within the array.
  manager->get_HK_overlays()->elements[slot] = layer;
  return layer;
}

}  // namespace

TEST(LayerManager, ANewPageHas32SlotsWithOnlySlotOneVisibleAndActive) {
  ZQ_Ref<HK_Layer_Manager> manager{(new HK_Layer_Manager)->KOT_init_with_document(nullptr)};
  ASSERT_EQ(manager->get_HK_overlay_slot_count(), 32u);
  EXPECT_EQ(manager->get_HK_overlay_sources()->length, 32u);
  // Asserted, not just expected, because the loop below reads 32 elements.
  ASSERT_EQ(manager->get_HK_overlay_visibility()->length, 32u);
  for (uint32_t i = 0; i < 32; ++i) {
    EXPECT_EQ(manager->get_HK_overlay_visibility()->elements[i], i == 1 ? 1u : 0u) << i;
    EXPECT_EQ(manager->get_HK_overlays()->elements[i], nullptr);
  }
  EXPECT_EQ(manager->get_HK_active_layer_index(), 1u);
  // The active index is only a slot number: it is 1 here although slot 1 holds no layer.
  EXPECT_EQ(manager->get_HK_root_layer(), nullptr);
  EXPECT_EQ(manager->get_KOTN_graphic_count(), 0u);
}

TEST(LayerManager, ActivatingFindsTheSlotAndCountsSkipHiddenOverlaysForPrinting) {
  ZQ_Ref<HK_Layer_Manager> manager{(new HK_Layer_Manager)->KOT_init_with_document(nullptr)};
  put_layer(manager.get(), 1);
  HK_Layer *third = put_layer(manager.get(), 3);
  third->HK_rebuild_part_lists_recompute(0);
  // Slot 3 starts hidden, so the visibility of 1 checked below comes from this call.
  manager->KOTN_activate_overlay(third);
  EXPECT_EQ(manager->get_HK_active_layer_index(), 3u);
  EXPECT_EQ(manager->get_HK_overlay_visibility()->elements[3], 1u);
  EXPECT_EQ(manager->get_KOTN_active_layer(), third);
  EXPECT_EQ(manager->get_KOTN_graphic_count(), 2u);
  EXPECT_EQ(manager->get_KOTN_printable_graphic_count(), 1u);  // slot 1's layer has no draw list yet
  manager->get_HK_overlay_visibility()->elements[3] = 0;
  // Slot 3's one graphic drops out with its flag, and slot 1 still adds none, so 1 becomes 0.
  EXPECT_EQ(manager->get_KOTN_printable_graphic_count(), 0u);

  // A layer in no slot is reported and changes nothing.
  ZQ_Ref<HK_Layer> stray{zqt_new_layer()};
  Console_Reports reports;
  manager->KOTN_activate_overlay(stray.get());
  EXPECT_EQ(reports.count(), 1u);
  EXPECT_EQ(manager->get_HK_active_layer_index(), 3u);
}

TEST(LayerManager, OverlaysRoundTripInlineSkippingSlotZeroAndEmptyLayers) {
  for (uint32_t type : {0u, 1u}) {
    ZQ_Ref<HK_Layer_Manager> manager{(new HK_Layer_Manager)->KOT_init_with_document(nullptr)};
    // This layer holds a rectangle, so its absence from the archive is due to slot 0 itself and
    // not to an empty layer.
    put_layer(manager.get(), 0);
    put_layer(manager.get(), 5);
    manager->get_HK_overlays()->elements[2] = zqt_new_layer();  // empty: not written
    manager->set_HK_active_layer_index(5);
    ZQ_Ref<KOT_Dictionary_Coder> writer{new_coder(type)};
    writer->KOT_encode_root_object(manager.get());
    std::string text = KOF_text(writer->get_KOT_encoding());
    if (type == 0) {
      EXPECT_NE(text.find("overlay_layer_5"), std::string::npos);
      EXPECT_EQ(text.find("overlay_layer_0"), std::string::npos);
      EXPECT_EQ(text.find("overlay_layer_2"), std::string::npos);
      EXPECT_NE(text.find("Any link to overlay layer # entry is optional."), std::string::npos);
    }
    Quiet_Log quiet;
    ZQ_Ref<HK_Layer_Manager> back{decode(type, writer->get_KOT_encoding())};
    ASSERT_NE(back.get(), nullptr) << type;
    // Index 5 needs at least 6 slots; the exact count is left open.
    EXPECT_GE(back->get_HK_overlay_slot_count(), 6u);
    EXPECT_EQ(back->get_HK_overlays()->elements[0], nullptr);
    EXPECT_EQ(back->get_HK_overlays()->elements[2], nullptr);
    auto *layer = dynamic_cast<HK_Layer *>(back->get_HK_overlays()->elements[5]);
    ASSERT_NE(layer, nullptr) << type;
    EXPECT_EQ(layer->get_HK_graphic_list()->get_HK_graphic_count(), 1u);
    EXPECT_EQ(back->get_HK_active_layer_index(), 5u);
    EXPECT_EQ(back->get_HK_overlay_visibility()->elements[1], 1u);
  }
}

TEST(LayerManager, OverlayIndexesFromABookGrowTheSlotsOnlyUpToTheLimit) {
  struct Case {
    const char *key;
    uint32_t slots;  // after decoding
    uint32_t reports;
  };
  // An accepted index needs index + 1 slots, but the count never drops below 32: 5 needs 6 and
  // stays at 32, while 40 gives 41. The last two are refused with one report each; the final
  // number does not fit even 64 bits.
  const Case cases[] = {
      {"overlay_layer_5", 32, 0},   // never shorter than before
      {"overlay_layer_40", 41, 0},  // grown to hold the index
      {"overlay_layer_2147483647", 32, 1},
      {"overlay_link_99999999999999999999", 32, 1},
  };
  for (const Case &k : cases) {
    // The layer in the entry is empty, so any growth comes from the number in the key alone.
    std::string text = std::string("{\narchive_class = HK_Layer_Manager;\n") + k.key +
                       " = {\narchive_class = HK_Layer;\n};\n}\n";
    ZQ_Ref<KOF_String> bytes{key(text.c_str())};
    Console_Reports reports;
    Quiet_Log quiet;
    ZQ_Ref<HK_Layer_Manager> back{decode(0, bytes.get())};
    // A refused index costs only its own entry: the manager itself must still decode.
    ASSERT_NE(back.get(), nullptr) << k.key;
    EXPECT_EQ(back->get_HK_overlay_slot_count(), k.slots) << k.key;
    // All three arrays must grow together, or a slot number valid in one would overrun another.
    EXPECT_EQ(back->get_HK_overlay_visibility()->length, k.slots) << k.key;
    EXPECT_EQ(back->get_HK_overlay_sources()->length, k.slots) << k.key;
    EXPECT_EQ(reports.count(), k.reports) << k.key;
  }
}

}  // namespace layer_manager_test
