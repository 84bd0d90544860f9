// The change bracket of the graphic inspector base: one-shot history type,
// what each redisplay mode reaches, deferral to a parent inspector, and
// the table edit bracket of the editor table source on top of it.
#include "editors/framework/hke_graphic_editor.h"
#include "editors/framework/hke_table_sources.h"
#include "engine/parts/hk_page_display_interface.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// An edit part that notes what the change bracket asks of it.
class HKET_Noting_Edit : public KOT_Graphic_Edit {
  ZQ_DECLARE_CLASS(HKET_Noting_Edit)
 public:
  // Calls in the order they arrive, so a test can check the sequence as well as the content. The
  // recorded types are also kept on their own, one for each record call.
  std::vector<std::string> notes;
  std::vector<uint32_t> recorded_types;
  // Does not call the base class, so nothing reaches a real history. A null title is noted as
  // "record " with nothing behind it, and the result 1 reports the step as recorded.
  uint8_t HK_record_history_type(KOF_Widestring *title, uint32_t type) override {
    notes.push_back("record " + (title ? title->KOF_utf8_value() : std::string()));
    recorded_types.push_back(type);
    return 1;
  }
  void HK_begin_change() override { notes.push_back("begin"); }
  void HK_end_change(uint32_t) override { notes.push_back("end"); }
};
ZQ_DEFINE_CLASS(HKET_Noting_Edit, KOT_Graphic_Edit, {}, {})

// A page that counts the graphic frames it redisplays.
class HKET_Counting_Page : public KOT_Page_Layer, public HK_Page_Display_Interface {
  ZQ_DECLARE_CLASS(HKET_Counting_Page)
 public:
  int frames = 0;
  // Counts calls and ignores which graphic is passed, so a count of 1 means one redisplay request.
  void HK_display_graphic_frame(KOT_Graphic_Master *) override { ++frames; }
  void set_HK_pending_display_rect(KOT_Rectangle) override {}
};
ZQ_DEFINE_CLASS(HKET_Counting_Page, KOT_Page_Layer, {}, {})

// A document that counts its change marks.
class HKET_Counting_Document : public KOT_Controls_Holder {
  ZQ_DECLARE_CLASS(HKET_Counting_Document)
 public:
  int marks = 0;
  // The base class is not called, so the count is the only trace of a change here.
  void KOTN_mark_changed() override { ++marks; }
};
ZQ_DEFINE_CLASS(HKET_Counting_Document, KOT_Controls_Holder, {}, {})

namespace graphic_editor_test {

// A graphic with a noting edit part, attached to a graphic inspector whose
// page and document count.
struct Bracket_Scene {
  ZQ_Ref<KOT_Graphic_Master> graphic{(new KOT_Graphic_Master)->KOF_init()};
  HKET_Noting_Edit *edit = nullptr;
  ZQ_Ref<HKET_Counting_Page> page{static_cast<HKET_Counting_Page *>((new HKET_Counting_Page)->KOT_init_with_view_master(nullptr))};
  ZQ_Ref<HKET_Counting_Document> document{static_cast<HKET_Counting_Document *>((new HKET_Counting_Document)->KOF_init())};
  ZQ_Ref<HKE_Graphic_Editor> editor{static_cast<HKE_Graphic_Editor *>(
      (new HKE_Graphic_Editor)->KOT_init_with_user_facility_index(nullptr, 0))};

  Bracket_Scene() {
    // The noting edit part is put in place before the editor attaches, so the editor meets it and
    // not another edit part.
    edit = static_cast<HKET_Noting_Edit *>((new HKET_Noting_Edit)->KOT_init_with_master(graphic.get()));
    graphic->edit_part = edit;  // the master releases it
    editor->KOT_attach_to_graphic(graphic.get());
    // The page and document are set after the attach, so nothing done while attaching can replace
    // the counting ones.
    editor->page_layer = page.get();
    editor->set_HKE_edited_document(document.get());
  }
  // Writes into the editor's own label object. The length leaves out the closing zero byte.
  void label(const char *text) { editor->get_HKE_history_label()->KOF_copy_characters_length(text, uint32_t(std::strlen(text))); }
  // A whole bracket with no edit between its two halves; all that a test sees comes from the
  // bracket itself.
  void change() {
    editor->HKE_begin_change();
    editor->HKE_end_change();
  }
};

}  // namespace graphic_editor_test

using namespace graphic_editor_test;

TEST(ChangeBracket, HistoryTypeIsOneShotAndTheLabelIsUsedOnce) {
  Bracket_Scene scene;
  scene.label("Fill Color");
  scene.editor->set_HKE_history_type(HKE_HISTORY_ATTRIBUTES);
  scene.change();
  // The type was set for a single change. The end of that change puts it back to the default,
  // which the second change then records as 1, while the first was recorded as 101.
  EXPECT_EQ(scene.editor->get_HKE_history_type(), HKE_HISTORY_DEFAULT);
  // The label is emptied as well, so a later change without a label of its own cannot be recorded
  // under an old title.
  EXPECT_EQ(scene.editor->get_HKE_history_label()->length, 0u);
  EXPECT_TRUE(scene.editor->get_HKE_history_recorded());
  scene.label("Stroke Width");
  scene.change();
  ASSERT_EQ(scene.edit->recorded_types.size(), 2u);
  EXPECT_EQ(scene.edit->recorded_types[0], 101u);
  EXPECT_EQ(scene.edit->recorded_types[1], 1u);
  EXPECT_EQ(scene.edit->notes[0], "record Fill Color");
  // Without a label or with type -1 nothing is recorded, yet the graphic
  // is still redisplayed.
  scene.change();
  scene.label("Font");
  scene.editor->set_HKE_history_type(HKE_HISTORY_NONE);
  scene.change();
  EXPECT_EQ(scene.edit->recorded_types.size(), 2u);
  EXPECT_FALSE(scene.editor->get_HKE_history_recorded());
  // Four changes were made and two of them recorded; the redisplay and the document mark happened
  // for all four.
  EXPECT_EQ(scene.page->frames, 4);
  EXPECT_EQ(scene.document->marks, 4);
}

TEST(ChangeBracket, RedisplayModeZeroSkipsTheEditPartButRedisplaysAndMarks) {
  const struct {
    uint32_t mode;
    std::vector<std::string> notes;
  } cases[] = {
      {HKE_REDISPLAY_NOTHING, {}},
      {HKE_REDISPLAY_VIEW_FRAME, {"begin", "end"}},
      {HKE_REDISPLAY_PULL_SOURCE_DATA, {"begin", "end"}},
      {HKE_REDISPLAY_EDIT_PART, {"begin", "end"}},
  };
  for (const auto &c : cases) {
    // A new scene for every mode, so the counts start at 0 and no setting carries over from the
    // mode before.
    Bracket_Scene scene;
    scene.editor->set_HKE_redisplay_mode(c.mode);
    scene.change();
    // No label is set in these cases, so a "record" note is not expected in any mode.
    EXPECT_EQ(scene.edit->notes, c.notes) << "mode " << c.mode;
    EXPECT_EQ(scene.page->frames, 1) << "mode " << c.mode;
    EXPECT_EQ(scene.document->marks, 1) << "mode " << c.mode;
  }
}

TEST(ChangeBracket, SuppressedChangesDoNothing) {
  Bracket_Scene scene;
  // With a label set, a history step would otherwise be due, so the empty notes below are down to
  // the suppression.
  scene.label("Name");
  scene.editor->set_HKE_changes_suppressed(1);
  scene.change();
  EXPECT_TRUE(scene.edit->notes.empty());
  EXPECT_EQ(scene.page->frames, 0);
  EXPECT_EQ(scene.document->marks, 0);
}

TEST(ChangeBracket, ADeferredChangeLeavesThisInspectorsLabelAlone) {
  // Parent and child each have their own edit part, page and document, so the notes and counts
  // tell which of the two did the work.
  Bracket_Scene parent;
  Bracket_Scene child;
  child.editor->set_KOT_defers_changes(1);
  child.editor->set_KOT_parent_inspector(parent.editor.get());
  child.label("Child Label");
  parent.label("Parent Label");
  // The child's begin is passed up: the parent remembers which inspector deferred to it and that a
  // change is pending. The child's end then completes the parent's bracket.
  child.editor->HKE_begin_change();
  EXPECT_EQ(parent.editor->get_KOT_deferring_inspector(), child.editor.get());
  EXPECT_TRUE(parent.editor->get_KOT_deferred_change_pending());
  child.editor->HKE_end_change();
  // The child's label is neither used nor emptied, and the step is recorded under the parent's
  // label.
  EXPECT_EQ(child.editor->get_HKE_history_label()->KOF_utf8_value(), "Child Label");
  EXPECT_TRUE(child.edit->notes.empty());
  EXPECT_EQ(child.page->frames, 0);
  EXPECT_EQ(child.document->marks, 0);
  ASSERT_FALSE(parent.edit->notes.empty());
  EXPECT_EQ(parent.edit->notes[0], "record Parent Label");
  EXPECT_EQ(parent.document->marks, 1);
  // The parent's end of the change clears the pending state.
  EXPECT_EQ(parent.editor->get_KOT_deferring_inspector(), nullptr);
  EXPECT_FALSE(parent.editor->get_KOT_deferred_change_pending());
  // Forgetting the object clears the deferral.
  child.editor->KOT_forget_edited_object(child.graphic.get());
  EXPECT_FALSE(child.editor->get_KOT_defers_changes());
  EXPECT_EQ(child.editor->get_KOT_parent_inspector(), nullptr);
  EXPECT_EQ(child.editor->get_HKE_edit_part(), nullptr);
}

TEST(TableEditBracket, OnlyDataEditsBracketAndModeOneLabelsTableEdit) {
  Bracket_Scene scene;
  ZQ_Ref<HKE_Editor_Table_Source> source(
      static_cast<HKE_Editor_Table_Source *>((new HKE_Editor_Table_Source)->KOF_init()));
  source->set_HKE_editor(scene.editor.get());
  // Rows 3 and 4 are given as pending so that the test can see which kind of edit resets them.
  source->set_HKE_pending_rows(3, 4);
  // Kinds 1 and 2 are not data edits: the bracket is not opened and the pending rows stay.
  for (uint32_t kind : {1u, 2u}) {
    source->HK_begin_table_edit(kind);
    source->HK_end_table_edit(kind);
  }
  EXPECT_TRUE(scene.edit->notes.empty());
  EXPECT_EQ(source->get_HKE_first_pending_row(), 3);
  // A data edit with the default type -1: the label is set, nothing is
  // recorded, the graphic is still redisplayed and the document marked.
  source->HK_begin_table_edit(HK_TABLE_ACCESS_EDIT);
  // The pending rows are reset when the data edit begins, before its end is reached.
  EXPECT_EQ(source->get_HKE_first_pending_row(), -1);
  EXPECT_EQ(scene.editor->get_HKE_history_label()->KOF_utf8_value(), "Table Edit");
  source->HK_end_table_edit(HK_TABLE_ACCESS_EDIT);
  EXPECT_TRUE(scene.edit->recorded_types.empty());
  // A count of 1 also shows that the two brackets of the other kinds above redisplayed nothing.
  EXPECT_EQ(scene.page->frames, 1);
  EXPECT_EQ(scene.document->marks, 1);
  // With a history type the edit is recorded under "Table Edit".
  source->set_HKE_history_type(14);
  source->HK_begin_table_edit(HK_TABLE_ACCESS_EDIT);
  source->HK_end_table_edit(HK_TABLE_ACCESS_EDIT);
  ASSERT_EQ(scene.edit->recorded_types.size(), 1u);
  // The type set on the table source reaches the edit part through the editor's bracket.
  EXPECT_EQ(scene.edit->recorded_types[0], 14u);
  // Searched for and not taken by position, because the earlier edit has already left notes in the
  // list.
  EXPECT_NE(std::find(scene.edit->notes.begin(), scene.edit->notes.end(), "record Table Edit"), scene.edit->notes.end());
}

TEST(TableEditBracket, PanelModeNeverTouchesTheHistoryLabel) {
  Bracket_Scene scene;
  ZQ_Ref<HKE_Editor_Table_Source> source(
      static_cast<HKE_Editor_Table_Source *>((new HKE_Editor_Table_Source)->KOF_init()));
  source->set_HKE_editor(scene.editor.get());
  // In this mode even a data edit leaves the editor's bracket alone: no label, no notes for the
  // edit part and no mark on the document.
  source->set_HKE_edit_mode(HKE_TABLE_EDIT_PANEL);
  source->HK_begin_table_edit(HK_TABLE_ACCESS_EDIT);
  source->HK_end_table_edit(HK_TABLE_ACCESS_EDIT);
  EXPECT_EQ(scene.editor->get_HKE_history_label()->length, 0u);
  EXPECT_TRUE(scene.edit->notes.empty());
  EXPECT_EQ(scene.document->marks, 0);
  // Other modes show no description.
  ZQ_Ref<KOF_Widestring> description((new KOF_Widestring)->KOF_init_from_utf8("kept"));
  // The caller passes the string to be filled. Finding its old text afterwards shows that the
  // source wrote nothing into it.
  source->HK_copy_column_description_into_at_index(description.get(), 0);
  EXPECT_EQ(description->KOF_utf8_value(), "kept");
}
