/*
 * Turns attribute lists in parentheses, and the "@@attributed" blocks that carry them, into nodes
 * with decoded fields, and writes them out again as text. List text is scanned into words, split
 * into items at commas and stored as a parenthesis, items with separators between them, and a
 * closing parenthesis; a group that is already parsed is first turned back into text and takes the
 * same path. A block decodes its list when its head is complete and makes itself the context's
 * current block; when it closes, it hands that place back, gathers its body and merges the
 * "@@attributes" lists found there. What a block does not settle itself is asked of its enclosing
 * blocks, from the inside outwards.
 */
#include "script/session/kos_attribute_block.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/rtk_type.h"
#include "script/parser/kos_form.h"
#include "script/parser/kos_identifier.h"
#include "script/session/kos_translation_forms.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "script/core/kos_syntax_kinds.h"
#include "script/parser/kos_scanner.h"
#include "script/parser/kos_token.h"

namespace {

void append_text(KOF_String *output, const char *text) {
  if (output) output->KOF_append_characters_length(text, uint32_t(std::strlen(text)));
}
void append_text(KOF_String *output, KOF_String *text) {
  if (output && text && text->length) output->KOF_append_characters_length(text->characters, text->length);
}

// "word = value" in an attribute list: answers its value for its word.
class Attribute_Pair : public KOS_Node {
 public:
  KOS_Token *left = nullptr;   // owned
  KOS_Token *right = nullptr;  // owned
  KOS_Node_Protocol *KOS_value_node_for_keyword(KOF_String *keyword) override {
    return left && left->KOS_token_equals_string(keyword) ? right : nullptr;
  }
  // A pair counts as chosen when its value is exactly YES; with any other value the answer is 0,
  // although the pair still has a value node for the word.
  uint8_t KOS_choice_for_keyword(KOF_String *keyword) override {
    return left && right && left->KOS_token_equals_string(keyword) && right->KOS_token_equals_bytes_length("YES", 3);
  }
  void KOS_write_straight_text(KOF_String *output) override { write(output); }
  void KOS_write_source_text(KOF_String *output) override { write(output); }
  void KOS_write_interface_text(KOF_String *output) override { write(output); }
  void KOS_write_implementation_text(KOF_String *output) override { write(output); }

 protected:
  ~Attribute_Pair() override {
    ZQ_RELEASE(left);
    ZQ_RELEASE(right);
  }

 private:
  void write(KOF_String *output) {
    if (left) append_text(output, left->get_KOS_token_string());
    append_text(output, " = ");
    if (right) append_text(output, right->get_KOS_token_string());
  }
};

// The caller takes over the token's reference and stores it in a pair or a list, which releases it
// later. The text is the range from p up to but not including q.
KOS_Token *keyword_token(KOS_Node_Protocol *parent, const char *p, const char *q) {
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_string_init_with_elements_count(p, uint32_t(q - p)));
  // A braces list ("{A, B}") is one value: its text without blanks.
  if (q > p && *p == '{') {
    text->length = 0;
    // The characters come from p and not from the string, which is being rebuilt: "{A, B}" is
    // stored as "{A,B}".
    for (const char *r = p; r < q; ++r)
      if (*r != ' ' && *r != '\t' && *r != '\n' && *r != '\r') text->KOF_append_characters_length(r, 1);
  }
  KOS_Token *token = KOS_Keyword::KOS_keyword_with_parent_token_class_text(parent, KOS_TC_IDENTIFIER, nullptr);
  if (!token) return nullptr;
  token->KOS_form_node_from_string(text.get());
  return token;
}

// A pair's value of several words (an expression or a parenthesised group)
// is no single word: its node keeps the text as written and holds no symbol,
// so no attribute takes it as a word; formed without a report of its own,
// the owner of the list says what it needs instead.
KOS_Token *expression_value_token(KOS_Node_Protocol *parent, const char *p, const char *q) {
  KOS_Token *token = KOS_Keyword::KOS_keyword_with_parent_token_class_text(parent, KOS_TC_IDENTIFIER, nullptr);
  if (!token) return nullptr;
  token->KOS_source_text->KOF_copy_characters_length(p, uint32_t(q - p));
  // The range covers the token's own copy from its beginning, not a place in the script.
  token->KOS_source_start = 0;
  token->KOS_source_length = token->KOS_source_text->length;
  token->KOS_token_string->length = 0;
  return token;
}

KOS_Token *grouping_token(KOS_Node_Protocol *parent, const char *text) {
  auto *token = new KOS_Grouping_Token;
  token->KOS_init_with_parent(parent);
  ZQ_Ref<KOF_String> s((new KOF_String)->KOF_string_init_with_elements_count(text, uint32_t(std::strlen(text))));
  token->KOS_form_node_from_string(s.get());
  return token;
}

// The pointers refer to the text being scanned and own nothing, so that text must outlive the
// words.
struct Scanned {
  const char *p, *q;
  uint32_t kind, token_class;
};

// The attribute list of the scanned words between its parentheses.
KOS_Attribute_Block *attribute_list(KOS_Node_Protocol *parent, const std::vector<Scanned> &words) {
  KOM_Context_State *context = parent ? parent->get_KOS_context() : nullptr;
  auto *list = (new KOS_Attribute_Block)->KOS_init_with_context(context);
  list->KOS_parent = parent;
  list->KOS_add_subnode(grouping_token(list, "("));
  // One item is open from the start. A list without words, or one with commas in a row, therefore
  // leaves empty items, which are skipped below: "(a, , b)" yields the two items a and b with one
  // separator.
  std::vector<std::vector<Scanned>> items(1);
  // Commas inside a braces list belong to the value.
  int32_t braces = 0;
  for (const Scanned &s : words) {
    const bool one = s.q - s.p == 1;
    if (one && *s.p == '{') ++braces;
    // A closing brace without an opening one is not counted. A negative depth would keep later
    // commas from splitting items.
    if (one && *s.p == '}' && braces > 0) --braces;
    if (one && *s.p == ',' && braces == 0) items.emplace_back();
    else items.back().push_back(s);
  }
  bool first = true;
  for (const std::vector<Scanned> &item : items) {
    if (item.empty()) continue;
    // One separator between neighbours puts the items at the odd positions 1, 3, 5, on which
    // KOS_item_count and KOS_item_at rely.
    if (!first) {
      auto *comma = new KOS_Operator_Token;
      comma->KOS_init_with_parent(list);
      comma->KOS_syntax_kind = KOS_SK_COMMA_SEPARATOR;
      ZQ_Ref<KOF_String> text((new KOF_String)->KOF_string_init_with_elements_count(", ", 2));
      comma->KOS_form_node_from_string(text.get());
      list->KOS_add_subnode(comma);
    }
    first = false;
    // A pair needs a word, "=" and at least one value word. "access = public" has three words and
    // becomes a pair; "access =" falls through and becomes a single token with that text.
    if (item.size() >= 3 && item[1].q - item[1].p == 1 && *item[1].p == '=') {
      auto *pair = new Attribute_Pair;
      pair->KOS_init_with_parent(list);
      pair->left = keyword_token(pair, item[0].p, item[0].q);
      // "a = b + c" has five words and its value is kept as an expression. "a = {B, C}" has seven,
      // but its value opens with a brace and stays one keyword.
      const bool several_words = item.size() > 3 && !(item[2].q - item[2].p == 1 && *item[2].p == '{');
      pair->right = several_words ? expression_value_token(pair, item[2].p, item.back().q)
                                  : keyword_token(pair, item[2].p, item.back().q);
      list->KOS_add_subnode(pair);
    } else {
      list->KOS_add_subnode(keyword_token(list, item[0].p, item.back().q));
    }
  }
  list->KOS_add_subnode(grouping_token(list, ")"));
  // Decoding has to wait for the closing parenthesis: KOS_item_at answers an item only when
  // another subnode follows it, so the last item would be missed.
  list->KOS_finish_parse();
  return list;
}

}  // namespace

// Returns a new list that the caller must release. A null text or "()" gives a list without items,
// not null. Scanning stops at the parenthesis that closes the first one, and whatever follows it
// is ignored.
KOS_Attribute_Block *KOS_Attribute_Block::KOS_attribute_block_from_text_parent(KOF_String *text,
                                                                              KOS_Node_Protocol *parent) {
  std::vector<Scanned> words;
  const char *p = text ? text->characters : nullptr, *end = p ? p + text->length : nullptr;
  int32_t depth = 0;
  bool opened = false;
  while (p && p < end) {
    uint32_t white = 1;
    p = KOS_skip_white_and_comments(p, end, &white);
    if (p >= end) break;
    uint32_t kind = KOS_SK_UNKNOWN, token_class = KOS_TC_UNRECOGNISED;
    const char *q = KOS_scan_token(p, end, &kind, &token_class);
    // A scanner that makes no progress, or runs past the end, ends the loop here; the words found
    // so far still form the list.
    if (!q || q <= p || q > end) break;
    const bool one = q - p == 1;
    if (one && *p == '(') {
      // The depth is counted inside the condition, so inner parentheses raise it too. In "(a,
      // (b))" the outer pair is dropped, the inner pair is kept as words, and the last ")" brings
      // the depth from 1 to 0 and ends the scan.
      if (depth++ == 0 && !opened) {
        opened = true;
        p = q;
        continue;
      }
    } else if (one && *p == ')') {
      if (--depth == 0) break;
    }
    words.push_back(Scanned{p, q, kind, token_class});
    p = q;
  }
  return attribute_list(parent, words);
}

namespace {

// The source texts of the group's tokens, each followed by a blank,
// nested groups included.
void attribute_group_text(KOS_Node_Protocol *node, KOF_String *text, uint32_t depth) {
  // The blank after each token keeps neighbouring words apart when the text is scanned again.
  // Groups nested deeper than KOS_MAXIMUM_NESTING add nothing, which bounds the recursion.
  auto *expression = dynamic_cast<KOS_Expression *>(node);
  if (!expression || depth > KOS_MAXIMUM_NESTING) return;
  KOF_Object_Array *nodes = expression->KOS_subnodes;
  for (uint32_t i = 0; nodes && i < nodes->length; ++i) {
    if (auto *token = dynamic_cast<KOS_Token *>(static_cast<ZQ_Root *>(nodes->elements[i]))) {
      if (token->KOS_syntax_kind == KOS_SK_FILLER) continue;
      append_text(text, token->get_KOS_source_text());
      append_text(text, " ");
    } else {
      attribute_group_text(dynamic_cast<KOS_Node_Protocol *>(static_cast<ZQ_Root *>(nodes->elements[i])), text,
                           depth + 1);
    }
  }
}

}  // namespace

// Answers null when the group is null or no expression; otherwise the caller owns the new list.
KOS_Attribute_Block *KOS_Attribute_Block::KOS_attribute_block_from_group_parent(KOS_Node_Protocol *group,
                                                                               KOS_Node_Protocol *parent) {
  if (!dynamic_cast<KOS_Expression *>(group)) return nullptr;
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_init_with_capacity(64));
  attribute_group_text(group, text.get(), 0);
  return KOS_attribute_block_from_text_parent(text.get(), parent);
}
#include <string_view>

namespace {

KOF_String *word(const char *text) {
  return (new KOF_String)->KOF_init_link_to_c_string(KOF_C_String{text, uint32_t(std::strlen(text))});
}

bool text_is(KOF_String *s, std::string_view text) {
  return s && s->length == text.size() && std::memcmp(s->characters, text.data(), text.size()) == 0;
}

// The index of a keyword value's text in the word list, or -1.
int32_t index_in(KOS_Keyword *value, std::initializer_list<const char *> words) {
  int32_t i = 0;
  for (const char *w : words) {
    if (text_is(value->KOS_token_string, w)) return i;
    ++i;
  }
  return -1;
}

// For arrays in ownership mode 0, whose elements are released by hand. The length drops to 0 so
// that a second call finds nothing to release twice.
void release_all(KOF_Object_Array *array) {
  if (!array) return;
  for (uint32_t i = 0; i < array->length; ++i)
    if (array->elements[i]) array->elements[i]->KOF_release();
  array->length = 0;
}

void append_string(KOF_String *output, KOF_String *text) {
  if (output && text && text->length) output->KOF_append_characters_length(text->characters, text->length);
}

}  // namespace

// ---- Attribute list ----

KOS_Attribute_Block *KOS_Attribute_Block::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Node::KOS_init_with_context(context);
  KOS_attribute_block_class_setup(1);
  KOS_node_class = KOS_NODE_CONTAINER;
  KOS_is_prefix_part = 0;
  if (!KOS_subnodes) {
    KOS_subnodes = (new KOF_Object_Array)->KOF_init_with_capacity(8);
    // In this mode KOS_add_subnode takes over the caller's reference: new nodes are passed in
    // without a release afterwards, and the destructor gives up that one reference.
    KOS_subnodes->set_KOF_ownership_mode(0);
  }
  return this;
}

// The collection, encoding and description nodes are not released here. They are borrowed from the
// items of this list or of a list merged into it.
KOS_Attribute_Block::~KOS_Attribute_Block() {
  release_all(KOS_subnodes);
  ZQ_RELEASE(KOS_subnodes);
  ZQ_RELEASE(normal_form);
}

void KOS_Attribute_Block::KOS_add_subnode(KOS_Node_Protocol *node) {
  if (node) KOF_object_array_append(KOS_subnodes, node);
}

uint32_t KOS_Attribute_Block::KOS_item_count() {
  // Items at 1, 3, 5, ... between the two parentheses.
  return KOS_subnodes->length >= 3 ? (KOS_subnodes->length - 1) / 2 : 0;
}

KOS_Node_Protocol *KOS_Attribute_Block::KOS_item_at(uint32_t index) {
  const uint32_t position = 1 + 2 * index;
  // The last subnode is the closing parenthesis and never an item. With five subnodes, index 1
  // reads position 3, while index 2 would need position 5 and answers null.
  if (position + 1 >= KOS_subnodes->length) return nullptr;
  return dynamic_cast<KOS_Node_Protocol *>(KOS_subnodes->elements[position]);
}

// The first item that answers wins, so of two pairs with the same word the earlier one gives the
// value.
KOS_Node_Protocol *KOS_Attribute_Block::KOS_value_node_for_keyword(KOF_String *keyword) {
  for (uint32_t i = 0; i < KOS_item_count(); ++i) {
    KOS_Node_Protocol *item = KOS_item_at(i);
    if (KOS_Node_Protocol *value = item ? item->KOS_value_node_for_keyword(keyword) : nullptr) return value;
  }
  return nullptr;
}

// Unlike the value look-up, this goes on past an item that says no: "x = NO, x = YES" is chosen
// here, while its value node is NO.
uint8_t KOS_Attribute_Block::KOS_choice_for_keyword(KOF_String *keyword) {
  for (uint32_t i = 0; i < KOS_item_count(); ++i) {
    KOS_Node_Protocol *item = KOS_item_at(i);
    if (item && item->KOS_choice_for_keyword(keyword)) return 1;
  }
  return 0;
}

// Several attributes have two spellings, a pair such as "access = private" or the bare word
// "private". The pair is tried first, and the bare words count only when there is no usable pair.
void KOS_Attribute_Block::KOS_parse_attributes() {
  // A value counts only when it is a single word (a keyword token).
  auto value_of = [this](const char *name) -> KOS_Keyword * {
    ZQ_Ref<KOF_String> key(word(name));
    auto *value = dynamic_cast<KOS_Keyword *>(KOS_value_node_for_keyword(key.get()));
    // A bare word answers itself: that is no value of the attribute.
    return value && !text_is(value->KOS_token_string, name) ? value : nullptr;
  };
  auto chosen = [this](const char *name) {
    ZQ_Ref<KOF_String> key(word(name));
    return KOS_choice_for_keyword(key.get()) != 0;
  };
  KOS_Keyword *value = value_of("type");
  KOS_type_attribute = value ? index_in(value, {"action", "general", "getter", "outlet", "setter"}) : -1;

  if ((value = value_of("access"))) {
    const int32_t i = index_in(value, {"private", "protected", "public"});
    // A word outside the list counts as public: "access = private" gives index 0, "access = other"
    // gives -1 and so KOS_ACCESS_PUBLIC.
    KOS_access = i >= 0 ? i : KOS_ACCESS_PUBLIC;
  } else {
    // A list with items but no word on access is decoded as public, not as undecided. Such a block
    // therefore answers for itself in KOS_inherited_access and does not ask the enclosing one.
    KOS_access = chosen("private") ? KOS_ACCESS_PRIVATE : chosen("protected") ? KOS_ACCESS_PROTECTED
                                                                               : KOS_ACCESS_PUBLIC;
  }

  if ((value = value_of("scope"))) {
    // Any value other than "class" means instance scope.
    KOS_scope = text_is(value->KOS_token_string, "class") ? KOS_SCOPE_CLASS : KOS_SCOPE_INSTANCE;
  } else {
    KOS_scope = KOS_SCOPE_UNSPECIFIED;
    // The two tests run one after the other, so when both bare words are present "instance" wins.
    if (chosen("class")) KOS_scope = KOS_SCOPE_CLASS;
    if (chosen("instance")) KOS_scope = KOS_SCOPE_INSTANCE;
  }

  if ((value = value_of("casttime"))) {
    // An unlisted word gives -1, which KOS_inherit_attributes_from treats as not set.
    KOS_casttime = index_in(value, {"compile", "indirection", "inline", "run"});
  } else {
    KOS_casttime = chosen("cloakable") ? KOS_CASTTIME_RUN
                   : chosen("noncloakable") ? KOS_CASTTIME_COMPILE
                                            : KOS_CASTTIME_UNSPECIFIED;
  }

  if ((value = value_of("logging"))) {
    const int32_t i = index_in(value, {"all", "none"});
    KOS_logging = i >= 0 ? i : KOS_LOGGING_NONE;
  }

  // These three are read when the list has no recognised type: "type = getter" gives index 2 and
  // leaves them untouched. The fields borrow the value nodes, which belong to the list's items.
  if (KOS_type_attribute == -1) {
    if ((value = value_of("collection"))) KOS_collection = value;
    if ((value = value_of("encoding"))) KOS_encoding = value;
    if ((value = value_of("description"))) KOS_description = value;
  }
}

uint8_t KOS_Attribute_Block::KOS_finish_parse() {
  // An empty list is not decoded and keeps its initial field values; decoding it would set the
  // access to public.
  if (KOS_item_count() > 0) KOS_parse_attributes();
  return 1;
}

// Fields that are set in the other list replace those here, so the list merged last wins; -1,
// scope 0 and null mean not set and change nothing. The node pointers are copied without a retain,
// so the other list must stay alive as long as this one uses them.
void KOS_Attribute_Block::KOS_inherit_attributes_from(KOS_Attribute_Block *other) {
  if (!other) return;
  if (other->KOS_type_attribute != -1) KOS_type_attribute = other->KOS_type_attribute;
  if (other->KOS_access != -1) KOS_access = other->KOS_access;
  if (other->KOS_casttime != -1) KOS_casttime = other->KOS_casttime;
  if (other->KOS_logging != -1) KOS_logging = other->KOS_logging;
  if (other->KOS_scope != 0) KOS_scope = other->KOS_scope;
  if (other->KOS_collection) KOS_collection = other->KOS_collection;
  if (other->KOS_encoding) KOS_encoding = other->KOS_encoding;
  if (other->KOS_description) KOS_description = other->KOS_description;
}

void KOS_Attribute_Block::write_items(KOF_String *output, bool straight) {
  const uint32_t count = KOS_item_count();
  auto *open = dynamic_cast<KOS_Node *>(KOS_subnodes->length ? KOS_subnodes->elements[0] : nullptr);
  auto *close = dynamic_cast<KOS_Node *>(KOS_subnodes->length ? KOS_subnodes->elements[KOS_subnodes->length - 1]
                                                              : nullptr);
  // The normal form is built afresh with its own parentheses and ", " between items, whatever
  // separators the list holds. The straight form of a list without items writes its subnodes as
  // they stand.
  if (!straight || count == 0) {
    if (!straight) {
      output->KOF_append_characters_length("(", 1);
      for (uint32_t i = 0; i < count; ++i) {
        if (i) output->KOF_append_characters_length(", ", 2);
        if (auto *item = dynamic_cast<KOS_Node *>(KOS_item_at(i))) item->KOS_write_source_text(output);
      }
      output->KOF_append_characters_length(")", 1);
      return;
    }
    for (uint32_t i = 0; i < KOS_subnodes->length; ++i)
      if (auto *node = dynamic_cast<KOS_Node *>(KOS_subnodes->elements[i])) node->KOS_write_straight_text(output);
    return;
  }
  // The straight translation drops what only steers the translator:
  // preprocess_only always; content when a package item exists and
  // preprocess_only is not a true choice.
  ZQ_Ref<KOF_String> preprocess_only(word("preprocess_only")), content(word("content")),
      package(word("package"));
  int32_t preprocess_item = -1, content_item = -1, package_item = -1;
  for (uint32_t i = 0; i < count; ++i) {
    KOS_Node_Protocol *item = KOS_item_at(i);
    if (!item) continue;
    if (preprocess_item < 0 && item->KOS_value_node_for_keyword(preprocess_only.get())) {
      preprocess_item = int32_t(i);
      // The item that answers for preprocess_only is not tested for the other two words, since it
      // is dropped in any case.
      continue;
    }
    if (content_item < 0 && item->KOS_value_node_for_keyword(content.get())) content_item = int32_t(i);
    if (package_item < 0 && item->KOS_value_node_for_keyword(package.get())) package_item = int32_t(i);
  }
  const bool preprocess_chosen =
      preprocess_item >= 0 && KOS_item_at(uint32_t(preprocess_item))->KOS_choice_for_keyword(preprocess_only.get());
  // With "(content = A, package = B, preprocess_only = NO)" the output is "(package = B)"; with
  // YES the content stays and the output is "(content = A, package = B)".
  const bool drop_content = content_item >= 0 && package_item >= 0 && !preprocess_chosen;
  if (open) open->KOS_write_straight_text(output);
  bool first = true;
  KOS_Node *separator = nullptr;
  for (uint32_t i = 0; i < count; ++i) {
    if (int32_t(i) == preprocess_item || (drop_content && int32_t(i) == content_item)) continue;
    // The separator remembered from the last written item is put out just before the next one.
    // Dropping an item at the beginning, in the middle or at the end thus leaves no stray comma.
    if (!first && separator) separator->KOS_write_straight_text(output);
    if (auto *item = dynamic_cast<KOS_Node *>(KOS_item_at(i))) item->KOS_write_straight_text(output);
    first = false;
    // The separator of item i stands at 2 + 2 * i. After the last item that position holds the
    // closing parenthesis, which the bound keeps from being taken for a separator: with three
    // items and seven subnodes, 6 + 1 < 7 fails.
    const uint32_t after = 2 + 2 * i;
    separator = after + 1 < KOS_subnodes->length ? dynamic_cast<KOS_Node *>(KOS_subnodes->elements[after]) : nullptr;
  }
  if (close) close->KOS_write_straight_text(output);
}

void KOS_Attribute_Block::KOS_write_straight_text(KOF_String *output) { if (output) write_items(output, true); }
void KOS_Attribute_Block::KOS_write_interface_text(KOF_String *output) { if (output) write_items(output, false); }
void KOS_Attribute_Block::KOS_write_source_text(KOF_String *output) { if (output) write_items(output, false); }
void KOS_Attribute_Block::KOS_write_implementation_text(KOF_String *output) {
  if (output) write_items(output, false);
}

// Adds a pair of the word and the given text to a finished list. The decoded fields are not worked
// out again, so the new value is reached through the keyword look-up. A null text gives an empty
// content between the two markers.
void KOS_Attribute_Block::KOS_add_attribute_content(KOF_String *word_text, KOF_String *text) {
  if (!word_text || !word_text->length) return;
  if (KOS_value_node_for_keyword(word_text)) {
    std::printf("------> NOT IMPLEMENTED! simply remove existing attribute then add it again.\n");
    return;
  }
  KOF_Object_Array *nodes = KOS_subnodes;
  // Before the closing parenthesis (the end of a list without one).
  uint32_t close = nodes->length;
  if (close) {
    auto *last = dynamic_cast<KOS_Token *>(static_cast<ZQ_Root *>(nodes->elements[close - 1]));
    if (last && last->KOS_token_equals_bytes_length(")", 1)) --close;
  }
  auto *first = nodes->length ? dynamic_cast<KOS_Token *>(static_cast<ZQ_Root *>(nodes->elements[0])) : nullptr;
  const uint32_t first_item = first && first->KOS_token_equals_bytes_length("(", 1) ? 1 : 0;
  // A comma is needed only after an existing item. For "(a)" close is 2 and first_item 1, so the
  // comma goes in at 2 and the pair at 3; for "()" both are 1 and the pair goes in at 1 alone.
  if (close > first_item) {
    auto *comma = new KOS_Operator_Token;
    comma->KOS_init_with_parent(this);
    comma->KOS_syntax_kind = KOS_SK_COMMA_SEPARATOR;
    comma->KOS_type = RTK_type_none;
    ZQ_Ref<KOF_String> separator((new KOF_String)->KOF_string_init_with_elements_count(", ", 2));
    comma->KOS_form_node_from_string(separator.get());
    nodes->KOF_object_array_insert_element_at_index(comma, close++);
  }
  auto *pair = new Attribute_Pair;
  pair->KOS_init_with_parent(this);
  pair->left = keyword_token(pair, word_text->characters, word_text->characters + word_text->length);
  // The token is formed from a short quoted string and then given the real content. That content
  // may be long and hold quotes or line feeds, and this way it is never scanned as a token.
  static const char k_placeholder[] = "\"placeholder_string\"";
  pair->right = keyword_token(pair, k_placeholder, k_placeholder + sizeof k_placeholder - 1);
  if (pair->right) {
    // The two markers take 18 + 14 = 32 bytes, so the extra 40 leave room for them without growing
    // the string.
    ZQ_Ref<KOF_String> content((new KOF_String)->KOF_init_with_capacity(text ? text->length + 40 : 40));
    content->KOF_append_characters_length("@@content_start()\n", 18);
    if (text) append_string(content.get(), text);
    content->KOF_append_characters_length("\n@@content_end", 14);
    pair->right->KOS_source_text->KOF_copy_characters_length(content->characters, content->length);
    pair->right->KOS_token_string->KOF_copy_characters_length(content->characters, content->length);
  }
  nodes->KOF_object_array_insert_element_at_index(pair, close);
}

// The string belongs to the list and is rewritten by the next call, so a caller has to use it up
// or copy it before asking again.
KOF_String *KOS_Attribute_Block::KOS_normal_form_string() {
  if (!normal_form) normal_form = (new KOF_String)->KOF_init_with_capacity(32);
  normal_form->length = 0;
  write_items(normal_form, false);
  return normal_form;
}

ZQ_DEFINE_CLASS(KOS_Attribute_Block, KOS_Node, {}, {})

// ---- Attributed block ----

KOS_Attributed_Block *KOS_Attributed_Block::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Directive_Block::KOS_init_with_context(context);
  KOS_attributed_block_class_setup(1);
  KOS_block_kind = KOS_BLOCK_ATTRIBUTED;
  if (!KOS_body) {
    KOS_body = (new KOF_Object_Array)->KOF_init_with_capacity(8);
    KOS_body->set_KOF_ownership_mode(0);
  }
  // This array keeps its default ownership mode, unlike the body: KOS_block_closed drops its own
  // reference to a merged list right after the merge, and the array has to keep the list alive.
  if (!KOS_merged_lists) KOS_merged_lists = (new KOF_Object_Array)->KOF_init_with_capacity(2);
  return this;
}

KOS_Attributed_Block::~KOS_Attributed_Block() {
  // A block destroyed before it was closed takes itself off the context here; otherwise
  // current_block would point to freed memory.
  if (is_current_ && KOS_context && KOS_context->current_block == this) KOS_context->current_block = previous_block_;
  release_all(KOS_body);
  ZQ_RELEASE(KOS_body);
  ZQ_RELEASE(KOS_merged_lists);
  ZQ_RELEASE(attribute_block);
}

void KOS_Attributed_Block::KOS_set_head_attribute_block_enclosing(uint8_t has_head, KOS_Attribute_Block *list,
                                                                  KOS_Attributed_Block *enclosing) {
  KOS_has_head = has_head;
  ZQ_assign_retained(attribute_block, list);
  KOS_enclosing_block = enclosing;
}

// The body takes over one reference to the node, so a caller that shares the node retains it
// first.
void KOS_Attributed_Block::KOS_add_body_node(KOS_Node_Protocol *node) {
  if (node) KOF_object_array_append(KOS_body, node);
}

// Only decoded fields are merged; the items stay in their own list, which the interface text
// writes separately. Keeping that list in KOS_merged_lists also keeps the value nodes alive that
// the block's list has borrowed from it.
void KOS_Attributed_Block::KOS_merge_attribute_list(KOS_Attribute_Block *list) {
  if (!list) return;
  if (!attribute_block) {
    // A block without a list of its own gets an empty one to receive the fields. It belongs to the
    // block from its creation, so no further retain is needed.
    ZQ_Ref<KOF_String> empty(KOF_new_string("()"));
    attribute_block = KOS_Attribute_Block::KOS_attribute_block_from_text_parent(empty.get(), this);
  }
  if (attribute_block) attribute_block->KOS_inherit_attributes_from(list);
  KOF_object_array_append(KOS_merged_lists, list);
}

KOS_Node_Protocol *KOS_Attributed_Block::KOS_decoded_attribute_list() { return attribute_block; }

uint8_t KOS_Attributed_Block::KOS_head_wants_token(KOS_Node *) { return 0; }

void KOS_Attributed_Block::KOS_head_complete() {
  auto *list = KOS_subnodes->length > 1 ? dynamic_cast<KOS_Block_Attributes *>(KOS_subnodes->elements[1]) : nullptr;
  // The enclosing block is read before this one becomes current. Read afterwards, it would be this
  // block itself, and the inherited look-ups would call themselves without end.
  KOS_Attributed_Block *enclosing =
      KOS_context ? dynamic_cast<KOS_Attributed_Block *>(KOS_context->current_block) : nullptr;
  ZQ_Ref<KOS_Attribute_Block> decoded(list ? KOS_Attribute_Block::KOS_attribute_block_from_group_parent(list, this)
                                           : nullptr);
  KOS_set_head_attribute_block_enclosing(list ? 1 : 0, decoded.get(), enclosing);
  // The flag keeps a later call from storing this block as its own predecessor.
  if (KOS_context && !is_current_) {
    previous_block_ = KOS_context->current_block;
    KOS_context->current_block = this;
    is_current_ = 1;
  }
}

KOF_String *KOS_Attributed_Block::KOS_template_class_name() {
  // The block names no class: "<C>" is the enclosing block's.
  return previous_block_ && previous_block_ != this ? previous_block_->KOS_template_class_name() : nullptr;
}

void KOS_Attributed_Block::KOS_block_closed() {
  // No class or superclass name is noted: the block names none.
  if (is_current_ && KOS_context) {
    // The place is handed back only while this block still holds it, so a block that became
    // current in the meantime is not pushed out.
    if (KOS_context->current_block == this) KOS_context->current_block = previous_block_;
    is_current_ = 0;
  }
  // The body: from after the head (the word and its list) up to "@@end".
  release_all(KOS_body);
  uint32_t first = 1;
  if (KOS_subnodes->length > 1 && dynamic_cast<KOS_Block_Attributes *>(KOS_subnodes->elements[1])) first = 2;
  // The last subnode is "@@end" and is left out. For the word, a list, two statements and "@@end"
  // the length is 5, first is 2 and end is 4, so positions 2 and 3 are taken; a block too short
  // for a body gives an empty range.
  const uint32_t end = KOS_subnodes->length > first ? KOS_subnodes->length - 1 : first;
  for (uint32_t i = first; i < end; ++i) {
    auto *node = dynamic_cast<KOS_Node *>(static_cast<ZQ_Root *>(KOS_subnodes->elements[i]));
    if (!node || node->KOS_syntax_kind == KOS_SK_FILLER) continue;
    // "@@attributes (...)" as a statement of its own or the form itself.
    KOS_Node *form_node = node;
    if (auto *statement = dynamic_cast<KOS_Statement *>(node)) form_node = statement->KOS_first_nonfiller_subnode();
    // "@@attributes" lists only: "@@constant" literals share their kind.
    if (auto *form = dynamic_cast<KOS_Form *>(form_node);
        form && form->KOS_form_kind == KOS_FORM_ATTRIBUTES && !dynamic_cast<KOS_Literal_Translation *>(form)) {
      // Lists are merged in source order, so a later "@@attributes" overrides an earlier one. They
      // do not enter the body and are therefore neither run nor written with it.
      ZQ_Ref<KOS_Attribute_Block> list(KOS_Attribute_Block::KOS_attribute_block_from_group_parent(form->get_KOS_body(), this));
      KOS_merge_attribute_list(list.get());
      continue;
    }
    // The node remains in KOS_subnodes too, so the body needs a reference of its own for
    // release_all to give up.
    node->KOF_retain();
    KOS_add_body_node(node);
  }
}

// Runs the body in order and stops at the first node that fails; the nodes after it are not run.
// An empty body succeeds.
uint8_t KOS_Attributed_Block::KOS_execute_node_with_thread(XBI_Context *thread) {
  for (uint32_t i = 0; i < KOS_body->length; ++i) {
    auto *node = dynamic_cast<KOS_Node *>(static_cast<ZQ_Root *>(KOS_body->elements[i]));
    if (node && !node->KOS_execute_node_with_thread(thread)) return 0;
  }
  return 1;
}

// The nearest decided access wins: the block's own list first, then the enclosing blocks outwards,
// and KOS_ACCESS_NONE when none of them decides.
int32_t KOS_Attributed_Block::KOS_inherited_access() {
  if (attribute_block && attribute_block->KOS_access != KOS_ACCESS_NONE)
    return attribute_block->KOS_access;
  // A head without a list (only a class declaration has one) reads the
  // access of the missing list: private.
  if (KOS_has_head && !attribute_block) return KOS_ACCESS_PRIVATE;
  return KOS_enclosing_block ? KOS_enclosing_block->KOS_inherited_access() : KOS_ACCESS_NONE;
}
KOS_Node_Protocol *KOS_Attributed_Block::KOS_inherited_collection() {
  if (attribute_block && attribute_block->KOS_collection) return attribute_block->KOS_collection;
  return KOS_enclosing_block ? KOS_enclosing_block->KOS_inherited_collection() : nullptr;
}

// This searches the items of the lists as written, not the decoded fields, so a value from a
// merged "@@attributes" list is not found here.
KOS_Node_Protocol *KOS_Attributed_Block::KOS_inherited_value_node_for_keyword(KOF_String *keyword) {
  if (attribute_block)
    if (KOS_Node_Protocol *value = attribute_block->KOS_value_node_for_keyword(keyword)) return value;
  return KOS_enclosing_block ? KOS_enclosing_block->KOS_inherited_value_node_for_keyword(keyword) : nullptr;
}

// Looks at the block's own list alone. A block nested in a private one need not be private itself,
// yet it stays out of the interface because the outer block writes none of its body there.
bool KOS_Attributed_Block::is_private() const {
  return attribute_block && attribute_block->KOS_access == KOS_ACCESS_PRIVATE;
}

void KOS_Attributed_Block::write_body(KOF_String *output, bool header) {
  // An empty body is reported to the context's fault list under the selector of the running
  // output, and nothing is written.
  if (KOS_body->length == 0) {
    KOM_compiler_fault(KOS_context, "Encountered no subnodes in an expression. Will continue.",
                       KOM_SEVERITY_ALGORITHM_ERROR, nullptr, this,
                       header ? ZQ_SEL("KOS_write_objc_header:") : ZQ_SEL("KOS_write_objc_source:"));
    return;
  }
  // The block is the context's current block while its body writes.
  KOS_Node_Protocol *saved_block = KOS_context ? KOS_context->current_block : nullptr;
  if (KOS_context) KOS_context->current_block = this;
  KOS_Node *previous = nullptr;
  for (uint32_t i = 0; i < KOS_body->length; ++i) {
    auto *node = dynamic_cast<KOS_Node *>(KOS_body->elements[i]);
    if (!node) continue;
    if (previous) {
      // A blank goes between two nodes when either side demands one, or when both sides are words
      // that would otherwise run together. Nothing is put before the first node.
      const uint32_t after = previous->get_KOS_trailing_spacing(), before = node->get_KOS_leading_spacing();
      if (after == KOS_SPACING_ALWAYS || before == KOS_SPACING_ALWAYS ||
          (after == KOS_SPACING_WORD && before == KOS_SPACING_WORD))
        output->KOF_append_characters_length(" ", 1);
    }
    if (header) node->KOS_write_interface_text(output);
    else node->KOS_write_implementation_text(output);
    previous = node;
  }
  // The former block is put back after the last node, so nested blocks each restore the one around
  // them.
  if (KOS_context) KOS_context->current_block = saved_block;
}

void KOS_Attributed_Block::KOS_write_interface_text(KOF_String *output) {
  if (!output || is_private()) return;
  // The second argument is the byte count of the literal, here 13, and has to change together with
  // the text.
  output->KOF_append_characters_length("\n@@attributed", 13);
  if (attribute_block) append_string(output, attribute_block->KOS_normal_form_string());
  output->KOF_append_characters_length("\n\n", 2);
  // The "@@attributes" lists of the body, item by item.
  for (uint32_t i = 0; i < KOS_merged_lists->length; ++i) {
    auto *list = dynamic_cast<KOS_Attribute_Block *>(static_cast<ZQ_Root *>(KOS_merged_lists->elements[i]));
    if (!list) continue;
    output->KOF_append_characters_length("@@attributes", 12);
    append_string(output, list->KOS_normal_form_string());
    output->KOF_append_characters_length(";\n", 2);
  }
  for (uint32_t i = 0; i < KOS_body->length; ++i)
    if (auto *node = dynamic_cast<KOS_Node *>(KOS_body->elements[i])) node->KOS_write_interface_text(output);
  output->KOF_append_characters_length("\n@@end\n\n", 8);
}

// The block's own words do not appear in this output; just the body is written, and a private
// block adds nothing to the header.
void KOS_Attributed_Block::KOS_write_objc_header_text(KOF_String *output) {
  if (output && !is_private()) write_body(output, true);
}

// Private blocks are written too: privacy keeps a block out of the interface and the header, while
// its implementation is still needed.
void KOS_Attributed_Block::KOS_write_implementation_text(KOF_String *output) {
  if (output) write_body(output, false);
}

ZQ_DEFINE_CLASS(KOS_Attributed_Block, KOS_Directive_Block, {}, {})

extern "C" void KOS_attribute_block_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Attribute_Block>(mode); }
extern "C" void KOS_attributed_block_class_setup(uint32_t mode) {
  KOM_mark_class_set_up<KOS_Attributed_Block>(mode);
}
