// The accessor synthesiser's storage steps: structure members, which have
// no storage of their own, laid out packed in a scope's frame, and the
// declared types it keeps when it lets go of the others.
#include "foundation/core/zq_ref.h"
#include "script/core/rtk_type.h"
#include "script/parser/kos_expression.h"
#include "script/parser/kos_identifier.h"
#include "script/session/kom_global.h"
#include "script/session/kos_variables_block.h"
#include "script/tests/support/kom_test_script.h"

#include <gtest/gtest.h>

namespace accessor_layout_test {

namespace {

// The first declaration statement under the node whose names have no
// storage (a structure's members), of a base type or not as asked.
KOS_Accessor_Synthesizer *find_members(KOS_Node_Protocol *node, bool base = true, uint32_t depth = 0) {
  if (auto *statement = dynamic_cast<KOS_Accessor_Synthesizer *>(node)) {
    auto *first = statement->declared_variables->length
                      ? dynamic_cast<KOS_Common_Identifier *>(statement->declared_variables->elements[0])
                      : nullptr;
    RTK_Type *type = statement->get_KOS_first_declared_type();
    if (first && !first->KOS_symbol_storage && type && (type->RTK_is_base_type() != 0) == base) return statement;
  }
  auto *expression = dynamic_cast<KOS_Expression *>(node);
  if (!expression || depth > 16) return nullptr;
  for (uint32_t i = 0; i < expression->KOS_subnodes->length; ++i)
    if (KOS_Accessor_Synthesizer *found =
            find_members(dynamic_cast<KOS_Node_Protocol *>(expression->KOS_subnodes->elements[i]), base, depth + 1))
      return found;
  return nullptr;
}

}  // namespace

TEST(AccessorLayout, MembersArePackedAfterWhatTheFrameHolds) {
  KOM_Test_Script s;
  ASSERT_TRUE(s.compile("struct pair { char c; double d; int n; };")) << s.compiler_faults();
  KOS_Accessor_Synthesizer *members = find_members(s.g->root_node);
  ASSERT_NE(members, nullptr);
  ASSERT_EQ(members->declared_variables->length, 1u);  // "char c;" is the first statement
  ZQ_Ref<KOS_Directive_Block> scope((new KOS_Directive_Block)->KOS_init_with_context(s.g));
  ASSERT_NE(scope->KOS_reserve_storage(3, 1), 0xFFFFFFFFu);
  ASSERT_TRUE(members->KOS_lay_out_in(scope.get()));
  auto *c = dynamic_cast<KOS_Common_Identifier *>(members->declared_variables->elements[0]);
  EXPECT_EQ(c->KOS_storage_offset, 3u);
  EXPECT_EQ(scope->get_KOS_frame_size(), 4u);
  // Laid out once: a second call changes nothing.
  ASSERT_TRUE(members->KOS_lay_out_in(scope.get()));
  EXPECT_EQ(scope->get_KOS_frame_size(), 4u);
  // No directive block, no layout.
  EXPECT_FALSE(members->KOS_lay_out_in(nullptr));
}

TEST(AccessorLayout, BaseTypesAreKept) {
  KOM_Test_Script s;
  ASSERT_TRUE(s.compile("typedef int counter; struct outer { counter i; int k; };")) << s.compiler_faults();
  KOS_Accessor_Synthesizer *members = find_members(s.g->root_node);
  ASSERT_NE(members, nullptr);
  RTK_Type *type = members->get_KOS_first_declared_type();
  members->KOS_release_declared_types();
  EXPECT_EQ(members->get_KOS_first_declared_type(), type);
}

}  // namespace accessor_layout_test
