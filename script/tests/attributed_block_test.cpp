// The "@@attributed" block built from program text: its head list, the
// "@@attributes" lists of its body merged item by item, the chain of
// enclosing blocks that get_KOS_access and get_KOS_collection walk, and
// the texts the translator writes back.
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "script/core/rtk_register.h"
#include "script/parser/kos_expression.h"
#include "script/session/kom_global.h"
#include "script/session/kos_attribute_block.h"
#include "script/tests/support/kom_test_script.h"

#include <gtest/gtest.h>

#include <string>

namespace attributed_block_test {

namespace {

// The first attributed block of the text's body, at any depth.
KOS_Attributed_Block *find_attributed(KOS_Node_Protocol *node, uint32_t depth = 0) {
  if (auto *block = dynamic_cast<KOS_Attributed_Block *>(node)) return block;
  auto *expression = dynamic_cast<KOS_Expression *>(node);
  if (!expression || depth > 16) return nullptr;
  for (uint32_t i = 0; i < expression->KOS_subnodes->length; ++i)
    if (KOS_Attributed_Block *found =
            find_attributed(dynamic_cast<KOS_Node_Protocol *>(expression->KOS_subnodes->elements[i]), depth + 1))
      return found;
  return nullptr;
}

std::string interface_of(KOS_Attributed_Block *block) {
  ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init_with_capacity(128));
  block->KOS_write_interface_text(out.get());
  return KOF_text(out.get());
}

std::string source_of(KOS_Attributed_Block *block) {
  ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init_with_capacity(128));
  block->KOS_write_implementation_text(out.get());
  return KOF_text(out.get());
}

}  // namespace

TEST(AttributedBlock, AttributesListsReachTheBlockItemByItem) {
  KOM_Test_Script t(0, KOM_MODE_TRANSLATOR);
  ASSERT_TRUE(t.compile("@@attributed (access = protected)\n"
                        "@@attributes (collection = KOF, logging = all, preprocess_only);\n"
                        "int shared_count;\n"
                        "@@end\n"))
      << t.compiler_faults();
  KOS_Attributed_Block *block = find_attributed(t.g->root_node);
  ASSERT_NE(block, nullptr);
  ASSERT_NE(block->get_KOS_attribute_block(), nullptr);
  // The "@@attributes" list, split into its three items, was merged.
  ASSERT_EQ(block->get_KOS_merged_lists()->length, 1u);
  auto *merged = dynamic_cast<KOS_Attribute_Block *>(block->get_KOS_merged_lists()->elements[0]);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->KOS_item_count(), 3u);
  KOS_Attribute_Block *own = block->get_KOS_attribute_block();
  // The head said protected; a list without an access word decodes as
  // public, and the merge takes every setting the merged list makes.
  ZQ_Ref<KOF_String> access(KOF_new_string("access"));
  ASSERT_NE(own->KOS_value_node_for_keyword(access.get()), nullptr);
  EXPECT_EQ(KOF_text(own->KOS_value_node_for_keyword(access.get())->get_KOS_token_string()), "protected");
  EXPECT_EQ(own->get_KOS_access(), KOS_ACCESS_PUBLIC);
  EXPECT_EQ(own->get_KOS_logging(), KOS_LOGGING_ALL);
  ASSERT_NE(own->get_KOS_collection(), nullptr);
  EXPECT_EQ(KOF_text(own->get_KOS_collection()->get_KOS_token_string()), "KOF");
  // The block's own answers along the chain.
  EXPECT_EQ(block->get_KOS_access(), KOS_ACCESS_PUBLIC);
  EXPECT_EQ(block->get_KOS_collection(), own->get_KOS_collection());
  // The translator writes the head and the merged list back, then the body.
  const std::string interface = interface_of(block);
  EXPECT_EQ(interface.rfind("\n@@attributed(access = protected)\n\n"
                            "@@attributes(collection = KOF, logging = all, preprocess_only);\n",
                            0),
            0u)
      << interface;
  EXPECT_NE(interface.find("shared_count"), std::string::npos) << interface;
  EXPECT_EQ(interface.substr(interface.size() - 8), "\n@@end\n\n") << interface;
  EXPECT_NE(source_of(block).find("shared_count"), std::string::npos);
  EXPECT_EQ(source_of(block).find("@@attributes"), std::string::npos);
}

TEST(AttributedBlock, PrivateBlocksAndEnclosingChains) {
  KOM_Test_Script t(0, KOM_MODE_TRANSLATOR);
  // A list merged into a head without one makes the block's own list; the
  // inner block, whose empty list decodes nothing, takes access and
  // collection from the outer one.
  ASSERT_TRUE(t.compile("@@attributed\n"
                        "@@attributes (private, collection = ZQ);\n"
                        "@@attributed () int hidden; @@end\n"
                        "@@end\n"))
      << t.compiler_faults();
  KOS_Attributed_Block *outer = find_attributed(t.g->root_node);
  ASSERT_NE(outer, nullptr);
  ASSERT_NE(outer->get_KOS_attribute_block(), nullptr);
  EXPECT_EQ(outer->get_KOS_access(), KOS_ACCESS_PRIVATE);
  KOS_Attributed_Block *inner = nullptr;
  for (uint32_t i = 0; i < outer->KOS_body->length && !inner; ++i)
    inner = find_attributed(dynamic_cast<KOS_Node_Protocol *>(outer->KOS_body->elements[i]));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->KOS_enclosing_block, outer);
  EXPECT_EQ(inner->get_KOS_access(), KOS_ACCESS_PRIVATE);
  EXPECT_EQ(inner->KOS_inherited_access(), KOS_ACCESS_PRIVATE);
  ASSERT_NE(inner->get_KOS_collection(), nullptr);
  EXPECT_EQ(KOF_text(inner->get_KOS_collection()->get_KOS_token_string()), "ZQ");
  // Private: nothing in the interface, the declarations in the source.
  EXPECT_EQ(interface_of(outer), "");
  EXPECT_NE(source_of(outer).find("hidden"), std::string::npos);
  // The context's current block is restored after the blocks close.
  EXPECT_EQ(dynamic_cast<KOS_Attributed_Block *>(t.g->current_block), nullptr);
  // A block without a list answers what encloses it: the built-in
  // declaration every text is parsed in is public.
  ASSERT_TRUE(t.compile("@@attributed int plain; @@end")) << t.compiler_faults();
  KOS_Attributed_Block *plain = find_attributed(t.g->root_node);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->get_KOS_attribute_block(), nullptr);
  EXPECT_EQ(plain->get_KOS_access(), KOS_ACCESS_PUBLIC);
}

TEST(AttributedBlock, TemplateNamesTakeTheEnclosingClass) {
  // "<C>" inside the block is the class of the block around it, as
  // outside.
  KOM_Test_Script t(0, KOM_MODE_TRANSLATOR);
  ASSERT_TRUE(t.compile("@@attributed (access = public) int Count<C>; @@end")) << t.compiler_faults();
  KOS_Attributed_Block *block = find_attributed(t.g->root_node);
  ASSERT_NE(block, nullptr);
  EXPECT_NE(interface_of(block).find("\nint CountKOF_Global;"), std::string::npos) << interface_of(block);
}

TEST(AttributedBlock, InterpreterRunsTheBodyInTheEnclosingScope) {
  KOM_Test_Script s;
  RTK_Register r{};
  ASSERT_TRUE(s.compile("@@attributed (access = private) int kept = 40; @@end kept + 2;")) << s.compiler_faults();
  ASSERT_TRUE(s.run(&r)) << s.runtime_faults();
  EXPECT_EQ(r.RTK_register_value.RTK_int, 42);
}

}  // namespace attributed_block_test
