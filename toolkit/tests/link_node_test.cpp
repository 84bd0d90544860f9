// Link nodes: two-sided links, the walk to the root (a first-parent cycle
// ends it with nil and a report), nodes that go away, and the archive of
// the three texts in both dictionary formats.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/kit/kot_link_node.h"
#include "toolkit/tests/support/kot_test_support.h"

namespace {

ZQ_Ref<KOT_Link_Node> link_node_new() { return ZQ_Ref<KOT_Link_Node>((new KOT_Link_Node)->KOF_init()); }

std::vector<ZQ_Root *> link_elements(KOF_Object_Array *list) {
  return list ? std::vector<ZQ_Root *>(list->elements, list->elements + list->length) : std::vector<ZQ_Root *>{};
}

uint32_t link_console_reports() { return KOF_Console::get_KOF_shared_console()->get_KOF_message_count(); }

TEST(LinkNodes, LinksAreRecordedOnBothSidesAndRemovedOnOne) {
  ZQ_Ref<KOT_Link_Node> a = link_node_new(), b = link_node_new(), c = link_node_new();
  a->KOT_add_child(b.get());
  EXPECT_EQ(b->get_KOT_has_parents(), 1);
  EXPECT_EQ(a->get_KOT_has_no_children(), 0);
  EXPECT_EQ(a->get_KOT_has_no_parents(), 1);
  EXPECT_EQ(b->get_KOT_root_node(), a.get());
  ZQ_Ref<KOF_Object_Array> path(b->KOT_path_to_root());
  EXPECT_EQ(link_elements(path.get()), (std::vector<ZQ_Root *>{b.get(), a.get()}));

  a->KOT_add_child(b.get());
  EXPECT_EQ(link_elements(a->get_KOT_children()), (std::vector<ZQ_Root *>{b.get(), b.get()}));
  EXPECT_EQ(link_elements(b->get_KOT_parents()), (std::vector<ZQ_Root *>{a.get(), a.get()}));
  a->KOT_remove_child(b.get());
  EXPECT_TRUE(link_elements(a->get_KOT_children()).empty());
  EXPECT_EQ(b->get_KOT_parents()->length, 2u);

  c->KOT_add_child(b.get());
  b->KOT_detach_from_parents();
  EXPECT_EQ(b->get_KOT_has_no_parents(), 1);
  EXPECT_TRUE(link_elements(c->get_KOT_children()).empty());
}

TEST(LinkNodes, AFirstParentCycleEndsTheWalkWithNilAndAReport) {
  ZQ_Ref<KOT_Link_Node> a = link_node_new(), b = link_node_new(), c = link_node_new();
  a->KOT_add_child(b.get());
  b->KOT_add_child(c.get());
  c->KOT_add_child(a.get());  // a's first parent is now c
  const uint32_t before = link_console_reports();
  EXPECT_EQ(c->get_KOT_root_node(), nullptr);
  EXPECT_EQ(a->KOT_path_to_root(), nullptr);
  EXPECT_EQ(link_console_reports(), before + 2);
  // A node that is its own first parent.
  ZQ_Ref<KOT_Link_Node> self = link_node_new();
  self->KOT_add_child(self.get());
  EXPECT_EQ(self->get_KOT_root_node(), nullptr);
  self->KOT_remove_parent(self.get());
  EXPECT_EQ(self->get_KOT_root_node(), self.get());
}

TEST(LinkNodes, ANodeThatGoesAwayLeavesNoReferenceBehind) {
  ZQ_Ref<KOT_Link_Node> parent = link_node_new(), child = link_node_new();
  KOT_Link_Node *middle = (new KOT_Link_Node)->KOF_init();
  parent->KOT_add_child(middle);
  middle->KOT_add_child(child.get());
  middle->KOF_retain();
  middle->KOT_release_if_orphaned();  // has a parent: kept
  middle->KOF_release();
  middle->KOF_release();
  EXPECT_TRUE(link_elements(parent->get_KOT_children()).empty());
  EXPECT_TRUE(link_elements(child->get_KOT_parents()).empty());
  EXPECT_EQ(child->get_KOT_root_node(), child.get());

  KOT_Link_Node *orphan = (new KOT_Link_Node)->KOF_init();
  orphan->KOT_release_if_orphaned();  // released (the sanitizer build checks nothing leaks)
}

TEST(LinkNodes, ArchivesHoldTheThreeTextsOnly) {
  ZQ_Ref<KOT_Link_Node> a = link_node_new(), b = link_node_new();
  a->KOT_add_child(b.get());
  a->set_KOT_node_value(7);
  ZQ_Ref<KOF_String> one(owned("first; {braced}")), two(owned("")), three(owned(" third"));
  a->KOT_copy_first_text(one.get());
  a->KOT_copy_second_text(two.get());
  a->KOT_copy_third_text(three.get());
  for (int binary = 0; binary < 2; ++binary) {
    SCOPED_TRACE(binary);
    KOT_Encoding_Options_Record o = {};
    o.does_encode_class = 1;
    o.does_decode_class = 1;
    ZQ_Ref<KOF_String> archive(owned(""));
    if (binary) {
      KOT_Binary_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(a.get(), archive.get(), nullptr, o);
    } else {
      KOT_Text_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(a.get(), archive.get(), nullptr, o);
    }
    ZQ_Ref<KOT_Dictionary_Coder> coder(binary ? new_root_coder<KOT_Binary_Dictionary_Coder>(o)
                                              : new_root_coder<KOT_Dictionary_Coder>(o));
    coder->set_KOT_context(b.get());
    ZQ_Ref<ZQ_Root> decoded(coder->KOT_decode_root_object_from_string(nullptr, archive.get()));
    auto *back = dynamic_cast<KOT_Link_Node *>(decoded.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(KOF_text(back->get_KOT_first_text()), "first; {braced}");
    EXPECT_EQ(KOF_text(back->get_KOT_second_text()), "");
    EXPECT_EQ(KOF_text(back->get_KOT_third_text()), " third");
    EXPECT_EQ(back->get_KOT_node_value(), 0u);
    EXPECT_EQ(back->get_KOT_has_no_children(), 1);
    EXPECT_EQ(back->get_KOT_coder_context(), b.get());
  }
}

}  // namespace
