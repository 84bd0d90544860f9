// The layer's last-state snapshot: registering children with history,
// recording one step across them, dropping only last-state steps, going
// back to the remembered steps, and the archive of its two arrays.
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/documents/hk_last_state.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/tests/support/hk_test_support.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_view_layers.h"

#include <gtest/gtest.h>

namespace last_state_test {

namespace {

// A rectangle record made here in the run mode with edit parts, whatever
// run mode the shared rectangle record was first made in.
HK_Class_Information *edited_rectangle_record() {
  // The position in the table chooses the part and the number is the length of the name without
  // its terminator, such as 12 for "HK_Rectangle". The edit class must stay at index 7; empty
  // slots name no class.
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Rectangle", 12}, {"HK_Rectangle_Source", 19}, {"HK_Rectangle_Draw", 17}, {nullptr, 0},
      {nullptr, 0},         {nullptr, 0},                {nullptr, 0},              {"HK_Rectangle_Edit", 17},
      {nullptr, 0},         {nullptr, 0},                {nullptr, 0}};
  // The lambda runs once, on the first call. It switches to run mode 1 just while the record is
  // made and puts the earlier mode back, so the caller's mode is not disturbed and later calls get
  // the same record.
  static HK_Class_Information *information = [] {
    int32_t saved = KOT_run_mode();
    KOT_set_run_mode(1);
    HK_Class_Information *made = HK_new_engine_class_information(table);
    KOT_set_run_mode(saved);
    return made;
  }();
  return information;
}

// A page whose root layer holds three rectangles with edit parts and a
// page layer that keeps history.
struct History_Page {
  // Initialised before the constructor's body sets the mode to 1, so it holds the mode from before
  // the page. The destructor puts that back, which keeps one test from changing the next.
  int32_t saved_mode = KOT_run_mode();
  ZQ_Ref<HK_Graphic_View_Master> master{(new HK_Graphic_View_Master)->KOF_init()};
  ZQ_Ref<KOT_Document> document{(new KOT_Document)->KOF_init()};
  ZQ_Ref<HK_Simple_Content_Index> index;
  ZQ_Ref<HK_Last_State> snapshot;
  KOT_Graphic_Master *children[3] = {};
  History_Page() {
    Quiet_Log quiet;
    KOT_set_run_mode(1);
    // The layers must exist first: the page layer takes the document and the history setting, and
    // the index, the children and the snapshot are all built on the root layer.
    master->KOT_make_layers();
    master->get_KOT_page_layer()->set_KOT_document(document.get());
    master->get_KOT_page_layer()->set_KOT_does_use_history(100);
    index = ZQ_Ref<HK_Simple_Content_Index>((new HK_Simple_Content_Index)->init_HK_with_graphic(root()));
    EXPECT_NE(root(), nullptr);
    for (auto &child : children) {
      child = edited_rectangle_record()->HK_new_graphic_with_parent(root());
      child->widget = master.get();
      // Children are registered in order and so get the indices 0, 1 and 2. The snapshot names its
      // entries by these indices, which lets the tests compare them with array positions.
      index->HK_register_graphic(child);
    }
    snapshot = ZQ_Ref<HK_Last_State>((new HK_Last_State)->init_HK_with_graphic(root()));
  }
  ~History_Page() { KOT_set_run_mode(saved_mode); }
  KOT_Graphic_Master *root() const { return static_cast<KOT_Graphic_Master *>(master->get_KOT_root_layer()); }
  KOT_Graphic_Edit *edit(int i) const {
    KOT_Graphic_Edit *e = children[i]->get_KOT_edit_part();
    EXPECT_NE(e, nullptr);
    return e;
  }
  void record(int i, uint32_t type) {
    ZQ_Ref<KOF_Widestring> title{(new KOF_Widestring)->KOF_init()};
    title->KOF_set_from_utf8("Step");
    // A failed ASSERT leaves this helper alone and not the test that called it; the test goes on
    // with its next line.
    ASSERT_EQ(edit(i)->HK_record_history_type(title.get(), type), 1);
  }
};

}  // namespace

TEST(LastState, RegistersOnlyChildrenWithHistoryAndRecordsOneStepAcrossThem) {
  History_Page p;
  EXPECT_EQ(p.snapshot->HK_record_last_states(), 0);  // no entries
  // A child without a history step is passed over quietly: no entry is added and the flag stays
  // clear.
  p.snapshot->HK_register_graphic(p.children[0]);     // no history yet
  EXPECT_EQ(p.snapshot->get_HK_has_snapshot(), 0);
  EXPECT_EQ(p.snapshot->get_HK_graphic_indices()->length, 0u);

  p.record(0, HK_HISTORY_GRAPHIC);
  p.record(2, HK_HISTORY_GRAPHIC);
  p.snapshot->HK_register_graphic(p.children[0]);
  p.snapshot->HK_register_graphic(p.children[2]);
  EXPECT_EQ(p.snapshot->get_HK_has_snapshot(), 1);
  ASSERT_EQ(p.snapshot->get_HK_graphic_indices()->length, 2u);
  // The entry holds the child's index in the list, 2, and beside it the index of its last step
  // when it was registered. After one recorded step that is 0.
  EXPECT_EQ(p.snapshot->get_HK_graphic_indices()->elements[1], 2u);
  EXPECT_EQ(p.snapshot->get_HK_history_steps()->elements[1], 0u);

  // Each registered child gets one more step, so child 0 goes from 1 to 2. Child 1 was not
  // registered and stays at 0. The remembered step moves along to the new last one, here from 0 to
  // 1.
  EXPECT_EQ(p.snapshot->HK_record_last_states(), 1);
  EXPECT_EQ(p.edit(0)->KOT_history_step_count(), 2u);
  EXPECT_EQ(p.edit(1)->KOT_history_step_count(), 0u);
  EXPECT_EQ(p.snapshot->get_HK_history_steps()->elements[0], p.edit(0)->get_KOT_last_history_index());

  // Dropping removes only last-state steps; the current index at the
  // removed step becomes none.
  p.record(2, HK_HISTORY_GRAPHIC);  // child 2's last step is of another type now
  // Index 1 is the last-state step just recorded for child 0. Pointing the current index at it
  // shows what happens when that step is removed: the count falls from 2 to 1 and the index
  // becomes UINT32_MAX.
  p.edit(0)->set_KOT_history_index(1);
  p.snapshot->HK_drop_last_states();
  EXPECT_EQ(p.edit(0)->KOT_history_step_count(), 1u);
  EXPECT_EQ(p.edit(0)->get_KOT_history_index(), UINT32_MAX);
  // Child 2 has a last-state step at index 1 under the ordinary one at index 2. Dropping looks at
  // the last step, finds another type and leaves all three.
  EXPECT_EQ(p.edit(2)->KOT_history_step_count(), 3u);

  // Entries whose child left the list are skipped.
  p.snapshot->get_HK_graphic_indices()->elements[1] = 40;
  EXPECT_EQ(p.snapshot->HK_record_last_states(), 1);
  EXPECT_EQ(p.edit(2)->KOT_history_step_count(), 3u);

  // Resetting clears the flag and the remembered steps, so new children have to be registered
  // before the snapshot can be used again.
  p.snapshot->HK_reset_snapshot();
  EXPECT_EQ(p.snapshot->get_HK_has_snapshot(), 0);
  EXPECT_EQ(p.snapshot->get_HK_history_steps()->length, 0u);
}

TEST(LastState, ArchiveKeepsBothArraysInOrderAndTheFlagStaysClear) {
  ZQ_Ref<HK_Last_State> snapshot{(new HK_Last_State)->KOF_init()};
  // The values are out of order, so a sorted result would show. The steps are ten times the
  // indices, 40, 10 and 70, so exchanged arrays would show as well.
  for (uint32_t i : {4u, 1u, 7u}) {
    KOF_unsigned_array_append(snapshot->get_HK_graphic_indices(), i);
    KOF_unsigned_array_append(snapshot->get_HK_history_steps(), i * 10);
  }
  // Set before writing so that a clear flag after reading proves that it is not carried over by
  // the archive.
  snapshot->has_snapshot = 1;
  KOT_Encoding_Options_Record o{};
  o.encoding_type = 1;
  // Needed because the reader below gets no object to fill: it has to find the class in the
  // archive to make the snapshot.
  o.does_decode_class = 1;
  ZQ_Ref<KOT_Dictionary_Coder> writer{
      (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o)};
  writer->KOT_encode_root_object(snapshot.get());
  ZQ_Ref<KOT_Dictionary_Coder> reader{
      (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, o)};
  // The writer's encoding is read directly, without a copy, as the writer is still alive here.
  ZQ_Ref<ZQ_Root> back{reader->KOT_decode_root_object_from_string(nullptr, writer->get_KOT_encoding())};
  auto *read = dynamic_cast<HK_Last_State *>(back.get());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->get_HK_has_snapshot(), 0);
  ASSERT_EQ(read->get_HK_graphic_indices()->length, 3u);
  ASSERT_EQ(read->get_HK_history_steps()->length, 3u);
  EXPECT_EQ(read->get_HK_graphic_indices()->elements[0], 4u);
  EXPECT_EQ(read->get_HK_graphic_indices()->elements[2], 7u);
  EXPECT_EQ(read->get_HK_history_steps()->elements[1], 10u);
}

}  // namespace last_state_test
