// Attribute lists: decoding, look-ups by name, inheritance along the chain
// of enclosing blocks, and the straight translation.
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/kos_syntax_kinds.h"
#include "script/parser/kos_constant.h"
#include "script/parser/kos_identifier.h"
#include "script/parser/kos_scanner.h"
#include "script/parser/kos_token.h"
#include "script/session/kom_global.h"
#include "script/session/kos_attribute_block.h"
#include "script/tests/support/kom_test_doubles.h"

#include <string>
#include <vector>

namespace {

// An associate pair "word = value": answers its value for its word; a true
// choice when the value is the token "YES".
class Pair_Double : public KOS_Node {
 public:
  // The pair owns one reference to each token and releases it in the destructor. Both must be set
  // before the pair is asked anything, as the methods use them without a null test.
  KOS_Token *left = nullptr;
  KOS_Token *right = nullptr;
  KOS_Node_Protocol *KOS_value_node_for_keyword(KOF_String *keyword) override {
    // A null answer means that the word is not this pair's, which lets a search go on to other
    // items.
    return left->KOS_token_equals_string(keyword) ? right : nullptr;
  }
  uint8_t KOS_choice_for_keyword(KOF_String *keyword) override {
    // The comparison is with the exact bytes "YES", so "yes" is not a true choice.
    return left->KOS_token_equals_string(keyword) && right->KOS_token_equals_bytes_length("YES", 3);
  }
  void KOS_write_straight_text(KOF_String *output) override {
    left->KOS_write_straight_text(output);
    // No space follows the equals sign because the value token carries its own leading space,
    // given to it when the list is built. The source form below writes the space itself.
    output->KOF_append_characters_length(" =", 2);
    right->KOS_write_straight_text(output);
  }
  void KOS_write_source_text(KOF_String *output) override {
    left->KOS_write_source_text(output);
    output->KOF_append_characters_length(" = ", 3);
    right->KOS_write_source_text(output);
  }
  ~Pair_Double() override {
    ZQ_RELEASE(left);
    ZQ_RELEASE(right);
  }
};

// Holds the context that the lists are built with. Tests declare it before their lists, so reverse
// destruction releases the lists first and the context last.
struct Fixture {
  KOM_Global *g;
  Fixture() { g = (new KOM_Global)->KOM_init_with_context_mode(nullptr, KOM_MODE_INTERPRETER); }
  ~Fixture() { g->KOF_release(); }

  // Gives the token its text and returns the same token, so that creating and forming can be
  // nested in one expression. The temporary string's reference is dropped on return.
  KOS_Token *formed(KOS_Token *token, const std::string &text) {
    ZQ_Ref<KOF_String> source(zq_string(text));
    token->KOS_form_node_from_string(source.get());
    return token;
  }
  KOS_Token *keyword(KOS_Node *parent, const std::string &text) {
    return formed(KOS_Keyword::KOS_keyword_with_parent_token_class_text(parent, KOS_TC_IDENTIFIER, nullptr), text);
  }
  KOS_Token *grouping(KOS_Node *parent, const std::string &text) {
    auto *token = new KOS_Grouping_Token;
    token->KOS_init_with_parent(parent);
    return formed(token, text);
  }
  KOS_Token *operator_token(KOS_Node *parent, const std::string &text) {
    auto *token = new KOS_Operator_Token;
    token->KOS_init_with_parent(parent);
    // The kind is set by hand to mark the token as the comma between items.
    token->KOS_syntax_kind = KOS_SK_COMMA_SEPARATOR;
    return formed(token, text);
  }

  // A list from items written "word" or "word=value" (a value in double
  // quotes becomes a string constant), decoded.
  KOS_Attribute_Block *list(const std::vector<std::string> &items) {
    // Builds by hand the nodes of a parenthesized list: the opening token, the items with
    // separators between them, and the closing token. The caller gets a reference to release,
    // which the tests leave to ZQ_Ref.
    auto *block = (new KOS_Attribute_Block)->KOS_init_with_context(g);
    block->KOS_add_subnode(grouping(block, "("));
    for (size_t i = 0; i < items.size(); ++i) {
      if (i) block->KOS_add_subnode(operator_token(block, ", "));
      const std::string &item = items[i];
      // Only the first equals sign splits an item; a later one would stay in the value.
      const size_t equals = item.find('=');
      if (equals == std::string::npos) {
        block->KOS_add_subnode(keyword(block, item));
        continue;
      }
      auto *pair = new Pair_Double;
      pair->KOS_init_with_parent(block);
      pair->left = keyword(pair, item.substr(0, equals));
      const std::string value = item.substr(equals + 1);
      // A quoted value becomes a constant rather than a keyword, and the difference matters to
      // decoding: casttime=inline gives 2, while the same word in quotes leaves casttime at -1.
      if (!value.empty() && value[0] == '"') {
        auto *constant = new KOS_String_Constant;
        constant->KOS_init_with_parent(pair);
        pair->right = formed(constant, " " + value);
      } else {
        pair->right = keyword(pair, " " + value);
      }
      block->KOS_add_subnode(pair);
    }
    block->KOS_add_subnode(grouping(block, ")"));
    // Finishing comes after the closing parenthesis, once the list is whole; the settings the
    // tests read are available after this call.
    block->KOS_finish_parse();
    return block;
  }
};

TEST(Attributes, Decoding) {
  Fixture f;
  // The numbers are the expected settings after decoding. A list that says nothing about a setting
  // gives type -1, access 2, scope 0, casttime -1 and logging 1, and unknown words such as
  // "secret" or "getters" leave those values. With two access words the first one holds, but
  // "class" followed by "instance" gives the instance scope, 2.
  struct Case {
    std::vector<std::string> items;
    int32_t type, access, scope, casttime, logging;
  } cases[] = {
      {{"access=secret"}, -1, 2, 0, -1, 1},
      {{"private", "protected"}, -1, 0, 0, -1, 1},
      {{"access=protected", "private"}, -1, 1, 0, -1, 1},
      {{"protected"}, -1, 1, 0, -1, 1},
      {{"type=getters"}, -1, 2, 0, -1, 1},
      {{"type=setter"}, 4, 2, 0, -1, 1},
      {{"logging=some"}, -1, 2, 0, -1, 1},
      {{"logging=all"}, -1, 2, 0, -1, 0},
      {{"class", "instance"}, -1, 2, 2, -1, 1},
      {{"scope=instance"}, -1, 2, 2, -1, 1},
      {{"scope=anything"}, -1, 2, 2, -1, 1},
      {{"scope=class"}, -1, 2, 1, -1, 1},
      {{"casttime=inline"}, -1, 2, 0, 2, 1},
      {{"casttime=\"inline\""}, -1, 2, 0, -1, 1},
      {{"cloakable"}, -1, 2, 0, 3, 1},
      {{"noncloakable"}, -1, 2, 0, 0, 1},
  };
  for (const Case &c : cases) {
    ZQ_Ref<KOS_Attribute_Block> list(f.list(c.items));
    // The first item alone labels a failure, even for a row with two items.
    const std::string name = c.items[0];
    EXPECT_EQ(list->get_KOS_type_attribute(), c.type) << name;
    EXPECT_EQ(list->get_KOS_access(), c.access) << name;
    EXPECT_EQ(list->get_KOS_scope(), c.scope) << name;
    EXPECT_EQ(list->get_KOS_casttime(), c.casttime) << name;
    EXPECT_EQ(list->get_KOS_logging(), c.logging) << name;
  }
  // An empty list is not decoded.
  ZQ_Ref<KOS_Attribute_Block> empty(f.list({}));
  EXPECT_EQ(empty->get_KOS_scope(), 0);
  // Access -1 tells an undecoded list from a decoded one without an access word, which answers 2.
  EXPECT_EQ(empty->get_KOS_access(), -1);
  EXPECT_EQ(empty->KOS_item_count(), 0u);
}

// An attribute whose value is a whole text goes before the closing
// parenthesis (after a separator when the list has items); a word the
// list has already is not added again.
TEST(Attributes, AddedContentAttributeHoldsTheWholeText) {
  Fixture f;
  struct Case {
    std::vector<std::string> items;
    const char *written;
  };
  // The added text "x = 1;" is expected between a start and an end marker, each on its own line.
  const std::string content = "@@content_start()\nx = 1;\n@@content_end";
  // The cases are an empty list, which needs no separator, a list with an item, which needs one,
  // and a list that already has the word and so keeps its value YES.
  for (const Case &c : {Case{{}, "(content = @@content_start()\nx = 1;\n@@content_end)"},
                        Case{{"access=public"}, "(access = public, content = @@content_start()\nx = 1;\n@@content_end)"},
                        Case{{"content=YES"}, "(content = YES)"}}) {
    ZQ_Ref<KOS_Attribute_Block> list(f.list(c.items));
    ZQ_Ref<KOF_String> word(zq_string("content")), text(zq_string("x = 1;"));
    list->KOS_add_attribute_content(word.get(), text.get());
    ZQ_Ref<KOF_String> written(zq_string(""));
    list->KOS_write_interface_text(written.get());
    EXPECT_EQ(KOF_text(written.get()), c.written);
    KOS_Node_Protocol *value = list->KOS_value_node_for_keyword(word.get());
    ASSERT_NE(value, nullptr);
    // The whole token text is compared only for the list that started empty; the other two are
    // covered by the written text above.
    if (c.items.empty()) {
      EXPECT_EQ(KOF_text(value->get_KOS_token_string()), content);
    }
  }
}

TEST(Attributes, CollectionOnlyWithoutType) {
  Fixture f;
  // With a type attribute present the collection is not reported, although the list names one; the
  // same item alone is.
  ZQ_Ref<KOS_Attribute_Block> typed(f.list({"type=getter", "collection=KOF"}));
  EXPECT_EQ(typed->get_KOS_collection(), nullptr);
  ZQ_Ref<KOS_Attribute_Block> plain(f.list({"collection=KOF"}));
  ASSERT_NE(plain->get_KOS_collection(), nullptr);
  EXPECT_EQ(KOF_text(plain->get_KOS_collection()->get_KOS_token_string()), "KOF");
}

TEST(Attributes, LookUpsByName) {
  Fixture f;
  // The items cover the ways a choice can be read: "flag" is true by its value, "bare" is true by
  // being present without a value, and "other" and "lower" are false because their values are not
  // exactly "YES".
  ZQ_Ref<KOS_Attribute_Block> list(f.list({"flag=YES", "other=NO", "lower=yes", "bare"}));
  auto choice = [&](const char *word) {
    ZQ_Ref<KOF_String> key(zq_string(word));
    return list->KOS_choice_for_keyword(key.get()) != 0;
  };
  EXPECT_TRUE(choice("flag"));
  EXPECT_TRUE(choice("bare"));
  EXPECT_FALSE(choice("other"));
  EXPECT_FALSE(choice("lower"));
  EXPECT_FALSE(choice("missing"));
  ZQ_Ref<KOF_String> other(zq_string("other"));
  // The value look-up is independent of the choice: "other" is a false choice, but its value node
  // is still found.
  ASSERT_NE(list->KOS_value_node_for_keyword(other.get()), nullptr);
  EXPECT_EQ(KOF_text(list->KOS_value_node_for_keyword(other.get())->get_KOS_token_string()), "NO");
  ZQ_Ref<KOS_Attribute_Block> empty(f.list({}));
  EXPECT_EQ(empty->KOS_value_node_for_keyword(other.get()), nullptr);
  EXPECT_FALSE(empty->KOS_choice_for_keyword(other.get()));
}

TEST(Attributes, InheritanceAlongEnclosingBlocks) {
  Fixture f;
  ZQ_Ref<KOS_Attribute_Block> private_list(f.list({"access=private", "collection=KOF"}));
  ZQ_Ref<KOS_Attribute_Block> unspecified(f.list({"scope=class"}));
  // A list without an access word decodes as public, which would end the search at the inner
  // block. Clearing it to none makes the inherited access come from the outer block.
  unspecified->KOS_access = KOS_ACCESS_NONE;
  ZQ_Ref<KOS_Attributed_Block> outer((new KOS_Attributed_Block)->KOS_init_with_context(f.g));
  outer->KOS_set_head_attribute_block_enclosing(1, private_list.get(), nullptr);
  ZQ_Ref<KOS_Attributed_Block> inner((new KOS_Attributed_Block)->KOS_init_with_context(f.g));
  inner->KOS_set_head_attribute_block_enclosing(1, unspecified.get(), outer.get());
  EXPECT_EQ(inner->KOS_inherited_access(), KOS_ACCESS_PRIVATE);
  ASSERT_NE(inner->KOS_inherited_collection(), nullptr);
  ZQ_Ref<KOF_String> scope(zq_string("scope"));
  // This word is on the inner block's own list, so the look-up has to begin there and not only at
  // the enclosing block.
  EXPECT_NE(inner->KOS_inherited_value_node_for_keyword(scope.get()), nullptr);
  // A class head without a list reads access 0, whatever encloses it.
  ZQ_Ref<KOS_Attribute_Block> public_list(f.list({"public"}));
  // The outer block is made public first, so the private answer expected below cannot have come
  // from it.
  outer->KOS_set_head_attribute_block_enclosing(1, public_list.get(), nullptr);
  ZQ_Ref<KOS_Attributed_Block> bare((new KOS_Attributed_Block)->KOS_init_with_context(f.g));
  bare->KOS_set_head_attribute_block_enclosing(1, nullptr, outer.get());
  EXPECT_EQ(bare->KOS_inherited_access(), KOS_ACCESS_PRIVATE);
  // This block is never given a head, unlike the one above whose head has no list, and it answers
  // none instead of private.
  ZQ_Ref<KOS_Attributed_Block> headless((new KOS_Attributed_Block)->KOS_init_with_context(f.g));
  EXPECT_EQ(headless->KOS_inherited_access(), KOS_ACCESS_NONE);

  // Merging a list into another.
  ZQ_Ref<KOS_Attribute_Block> target(f.list({"access=public", "logging=all"}));
  target->KOS_inherit_attributes_from(private_list.get());
  EXPECT_EQ(target->get_KOS_access(), KOS_ACCESS_PRIVATE);
  // The merged list says nothing about logging, yet its decoded default replaces the target's
  // "all". A merge takes settings, not just the words written.
  EXPECT_EQ(target->get_KOS_logging(), KOS_LOGGING_NONE);
  EXPECT_NE(target->get_KOS_collection(), nullptr);
}

TEST(Attributes, StraightTranslationDropsTranslatorWords) {
  Fixture f;
  auto straight = [&](const std::vector<std::string> &items) {
    ZQ_Ref<KOS_Attribute_Block> list(f.list(items));
    ZQ_Ref<KOF_String> out((new KOF_String)->KOF_init_with_capacity(64));
    list->KOS_write_straight_text(out.get());
    return KOF_text(out.get());
  };
  // The content item goes together with its separator, so no stray comma is left between the two
  // items that stay.
  EXPECT_EQ(straight({"package=P", "content=C", "collection=K"}), "(package = P, collection = K)");
  // A true preprocess_only keeps the content item, but is itself left out of the text. With the
  // value NO, as in the next case, both are dropped.
  EXPECT_EQ(straight({"package=P", "content=C", "preprocess_only"}), "(package = P, content = C)");
  EXPECT_EQ(straight({"package=P", "content=C", "preprocess_only=NO"}), "(package = P)");
  EXPECT_EQ(straight({}), "()");
  ZQ_Ref<KOS_Attribute_Block> list(f.list({"access=public", "x"}));
  EXPECT_EQ(KOF_text(list->KOS_normal_form_string()), "(access = public, x)");
}

}  // namespace
