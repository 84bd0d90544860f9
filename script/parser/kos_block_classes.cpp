// Block selection, the blocks' factories, attribute and documentation
// look-ups, and the argument, parameter and subscript blocks.
#include "script/parser/kos_block_classes.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kos_syntax_kinds.h"
#include "script/core/rtk_type_composite.h"
#include "script/parser/kos_declaration.h"
#include "script/parser/kos_pass_block.h"
#include "script/parser/kos_scanner.h"
#include "script/parser/kos_token.h"

#include <cstring>

namespace {

// Answers nil for a nil array, an index past the end or an element that is no KOS_Node, so the
// scans below may step beyond the last subnode without a bounds test of their own.
KOS_Node *block_classes_node_at(KOF_Object_Array *nodes, uint32_t i) {
  return nodes && i < nodes->length ? dynamic_cast<KOS_Node *>(static_cast<ZQ_Root *>(nodes->elements[i])) : nullptr;
}

// Nil is no filler. The look-ahead loops that skip fillers depend on this: past the end they get
// nil and stop.
bool block_classes_is_filler(KOS_Node *node) { return node && node->KOS_syntax_kind == KOS_SK_FILLER; }

// A node that is no token, nil included, matches no word, so callers pass look-up results straight
// in without a test.
bool block_classes_word_is(KOS_Node *node, const char *word) {
  auto *token = dynamic_cast<KOS_Token *>(node);
  return token && token->KOS_token_equals_bytes_length(word, uint32_t(std::strlen(word)));
}

bool block_classes_word_in(KOS_Node *node, const char *const *words) {
  for (const char *const *w = words; *w; ++w)
    if (block_classes_word_is(node, *w)) return true;
  return false;
}

// A new block of the class registered under the name when it is loaded
// (and is a block), else of the fallback.
template <class Fallback>
KOS_Block *block_classes_new(const char *name) {
  ZQ_Class *cls = name ? KOF_class_from_name(name) : nullptr;
  // The test is against KOS_Block, not against Fallback, so a registered class may be a block that
  // does not derive from Fallback. That is why the result is typed KOS_Block. The block comes back
  // before its KOS_init_with_parent call, which the caller must make.
  if (cls && cls->KOF_is_subclass_of_class(KOS_Block::KOF_class_record()))
    return static_cast<KOS_Block *>(cls->KOF_alloc());
  return new Fallback;
}

// Shared by the KOS_block_with_parent_text factories. The text is left on the block as pending
// text after the init; no nodes are formed from it by this function.
template <class T>
T *block_classes_make(KOS_Expression *parent, KOF_String *text) {
  auto *block = new T;
  block->KOS_init_with_parent(parent);
  block->set_KOS_pending_text(text);
  return block;
}

}  // namespace

// ---- The block base ----

KOS_Block *KOS_Block::KOS_block_with_parent_text(KOS_Expression *parent, KOF_String *text) {
  return block_classes_make<KOS_Block>(parent, text);
}

KOS_Expression *KOS_Block::KOS_attribute_list() {
  // A list counts as the block's own only among the first three subnodes. One standing further
  // back is not found, so code that places a list must keep it at index 0, 1 or 2.
  for (uint32_t i = 0; i < KOS_subnodes->length && i < 3; ++i)
    if (auto *list = dynamic_cast<KOS_Block_Attributes *>(block_classes_node_at(KOS_subnodes, i))) return list;
  return nullptr;
}

KOS_Node_Protocol *KOS_Block::KOS_attribute_value_for_keyword(KOF_String *keyword) {
  if (!keyword) return nullptr;
  // Up the parents (at most as deep as nesting goes: the root scope and
  // the text's root refer to each other).
  uint32_t steps = 0;
  // The walk begins at this block, so the nearest list that knows the keyword wins. A block
  // without a list, or whose list gives nil, is passed over and its parent asked. The `continue`
  // below still runs the step count, so the bound holds on that path too, and a parent that is no
  // KOS_Node ends the walk.
  for (KOS_Node_Protocol *at = this; at && steps < 2 * KOS_MAXIMUM_NESTING + 8;
       at = dynamic_cast<KOS_Node *>(at) ? dynamic_cast<KOS_Node *>(at)->KOS_parent : nullptr, ++steps) {
    auto *block = dynamic_cast<KOS_Block *>(at);
    KOS_Expression *list = block ? block->KOS_attribute_list() : nullptr;
    if (!list) continue;
    if (KOS_Node_Protocol *value = list->KOS_value_node_for_keyword(keyword)) return value;
  }
  return nullptr;
}

namespace {

// The first block from `start` up its parents whose decoded list answers
// `found` (bounded like the keyword walk above).
template <class Found>
bool block_classes_walk_decoded_lists(KOS_Node_Protocol *start, Found found) {
  uint32_t steps = 0;
  // `found` is called for one list after another, from the inside out, until it returns true. It
  // may store what it saw even when it declines, so callers must make sure that a declined value
  // equals their "no answer" value.
  for (KOS_Node_Protocol *at = start; at && steps < 2 * KOS_MAXIMUM_NESTING + 8;
       at = dynamic_cast<KOS_Node *>(at) ? dynamic_cast<KOS_Node *>(at)->KOS_parent : nullptr, ++steps) {
    auto *block = dynamic_cast<KOS_Block *>(at);
    KOS_Node_Protocol *list = block ? block->KOS_decoded_attribute_list() : nullptr;
    if (list && found(list)) return true;
  }
  return false;
}

}  // namespace

// -1 stands for "not stated": a list that decodes to -1 does not stop the walk, and an enclosing
// block's list is asked next. The captured value is overwritten at each list, so after a walk
// without an answer it is -1 again.
int32_t KOS_Block::get_KOS_access() {
  int32_t access = -1;
  block_classes_walk_decoded_lists(this, [&](KOS_Node_Protocol *list) {
    access = list->KOS_decoded_access();
    return access != -1;
  });
  return access;
}

// Works like get_KOS_access, with nil as the value that sends the walk on to the enclosing block.
KOS_Node_Protocol *KOS_Block::get_KOS_collection() {
  KOS_Node_Protocol *collection = nullptr;
  block_classes_walk_decoded_lists(this, [&](KOS_Node_Protocol *list) {
    collection = list->KOS_decoded_collection();
    return collection != nullptr;
  });
  return collection;
}

namespace {

// The first documentation block among the subnodes that answers.
template <class Query>
KOS_Node *block_classes_ask_documentation(KOF_Object_Array *nodes, Query query) {
  // Looks at direct subnodes in source order. A documentation block that answers nil does not end
  // the search, so a later sibling can still answer; a nil array gives nil. The four look-ups
  // below differ just in the question they put to the block.
  for (uint32_t i = 0; nodes && i < nodes->length; ++i) {
    auto *block = dynamic_cast<KOS_Block *>(block_classes_node_at(nodes, i));
    if (!block || block->KOS_block_kind != KOS_BLOCK_KIND_DOCUMENTATION) continue;
    if (KOS_Node *answer = query(block)) return answer;
  }
  return nullptr;
}

}  // namespace

KOS_Node *KOS_Block::KOS_find_documentation_with(KOF_String *description, KOF_String *encoding) {
  return block_classes_ask_documentation(
      KOS_subnodes, [&](KOS_Block *b) { return b->KOS_find_documentation_with(description, encoding); });
}

KOS_Node *KOS_Block::KOS_find_documentation(KOF_String *description) {
  return block_classes_ask_documentation(KOS_subnodes, [&](KOS_Block *b) { return b->KOS_find_documentation(description); });
}

KOS_Node *KOS_Block::KOS_find_default_documentation() {
  return block_classes_ask_documentation(KOS_subnodes, [](KOS_Block *b) { return b->KOS_find_default_documentation(); });
}

KOS_Node *KOS_Block::KOS_find_documentation_named(KOF_String *name) {
  return block_classes_ask_documentation(KOS_subnodes, [&](KOS_Block *b) { return b->KOS_find_documentation_named(name); });
}

KOS_Node_Protocol *KOS_Block_Attributes::KOS_value_node_for_keyword(KOF_String *keyword) {
  if (!keyword) return nullptr;
  // The first match decides, so with a keyword given twice the earlier one counts. For "access =
  // public" the scan stops at "access", steps over fillers to "=", steps over fillers again and
  // returns the node "public". With nothing after the "=" the answer is nil, which a caller
  // walking the parents treats as not found.
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i) {
    auto *token = dynamic_cast<KOS_Token *>(block_classes_node_at(KOS_subnodes, i));
    if (!token || !token->KOS_token_equals_string(keyword)) continue;
    // "keyword = value": the value; a bare keyword answers itself.
    uint32_t j = i + 1;
    while (block_classes_is_filler(block_classes_node_at(KOS_subnodes, j))) ++j;
    KOS_Node *next = block_classes_node_at(KOS_subnodes, j);
    // The sign is accepted by syntax kind or by spelling, so a "=" token that does not carry the
    // assignment kind is still recognised.
    if (next && (next->KOS_syntax_kind == KOS_SK_ASSIGN || block_classes_word_is(next, "="))) {
      uint32_t k = j + 1;
      while (block_classes_is_filler(block_classes_node_at(KOS_subnodes, k))) ++k;
      return block_classes_node_at(KOS_subnodes, k);
    }
    return token;
  }
  return nullptr;
}

// ---- Block selection ----

KOS_Node *KOS_Expression::KOS_block_for_entry_start_count_text(uint32_t entry, uint32_t start, uint32_t count,
                                                               KOF_String *text) {
  const KOS_Block_Table *table = get_KOS_block_table();
  // Without a table or with an entry outside it there is no separator to go by, so this reports
  // the fault and returns nil. Callers must expect nil here, unlike the unknown kind below, which
  // still yields a block.
  if (!table || entry >= table->count) {
    KOM_compiler_fault(KOS_context, "Did not select block type correctly.", KOM_SEVERITY_CRITICAL, this, this,
                       ZQ_SEL("KOS_block_for_entry:start:count:text:"));
    return nullptr;
  }
  const KOS_Block_Separator &separator = table->entries[entry];
  // The statement's last node (a trailing filler stepped over) and the
  // non-filler node before it.
  KOS_Node *last = nullptr, *previous = nullptr;
  // The range is cut off at the end of the subnodes. For "struct Foo {" the loop ends with last =
  // "Foo" and previous = "struct"; for "struct {" it ends with last = "struct". Both places are
  // needed to tell a tagged body from a plain one.
  bool empty = true;
  for (uint32_t i = start; i < start + count && i < KOS_subnodes->length; ++i) {
    KOS_Node *node = block_classes_node_at(KOS_subnodes, i);
    if (block_classes_is_filler(node)) continue;
    empty = false;
    previous = last;
    last = node;
  }
  // The declaration mode and phase come from the context's current directive block, not from this
  // expression. Without such a block both read as 0, which none of the tests below looks for.
  auto *scope = KOS_context ? dynamic_cast<KOS_Directive_Block *>(KOS_context->current_directive_block) : nullptr;
  const uint32_t mode = scope ? scope->KOS_declaration_mode : 0;
  const uint32_t phase = scope ? scope->KOS_declaration_phase : 0;
  static const char *const k_bodies[] = {"enum", "struct", "union", nullptr};
  static const char *const k_methods[] = {"@@cmethod", "@@imethod", "@@method", nullptr};
  static const char *const k_attribute_heads[] = {"@@attributes", "@@constant", "@@depends", "@@refer",
                                                 "@@function",  "@@line",     "@@tag",     nullptr};
  static const char *const k_keywords[] = {"if", "while", "switch", "return", "sizeof", nullptr};
  KOS_Block *block = nullptr;
  uint32_t kind = separator.block_kind;
  switch (separator.block_kind) {
    case KOS_BLOCK_KIND_COMPOUND: {
      // The order of the tests matters: a statement that begins with a method word makes a method
      // body even if "struct", "enum" or "union" stands just before the brace. `first` is the
      // first non-filler node of the statement, while `tagged` looks at its last two.
      KOS_Node *first = nullptr;
      for (uint32_t i = start; i < start + count && !first; ++i)
        if (!block_classes_is_filler(block_classes_node_at(KOS_subnodes, i))) first = block_classes_node_at(KOS_subnodes, i);
      KOS_Node *tagged = block_classes_word_in(last, k_bodies) ? last
                         : block_classes_word_in(previous, k_bodies) ? previous : nullptr;
      if (first && block_classes_word_in(first, k_methods)) {
        block = block_classes_new<KOS_Compound_Block>("KOS_Method_Body");
        kind = KOS_BLOCK_KIND_BODY;
      } else if (tagged) {
        // `tagged` is known to be one of the three words in k_bodies, so what is neither "enum"
        // nor "struct" must be "union".
        const char *name = block_classes_word_is(tagged, "enum")    ? "KOS_Enum_Body"
                           : block_classes_word_is(tagged, "struct") ? "KOS_Struct_Body"
                                                                     : "KOS_Union_Body";
        block = block_classes_new<KOS_Block>(name);
        kind = KOS_BLOCK_KIND_BODY;
      } else if (last && last->KOS_syntax_kind == KOS_SK_ASSIGN) {
        // A brace straight after "=", as in "int a[] = {1, 2}", opens a value list and not
        // statements.
        block = block_classes_new<KOS_Block>("KOS_Composite_Constant");
        kind = KOS_BLOCK_KIND_BODY;
      } else {
        block = new KOS_Compound_Block;
      }
      break;
    }
    case KOS_BLOCK_KIND_RAW:
      block = new KOS_Block_Type;
      break;
    case KOS_BLOCK_KIND_PARENTHESIS: {
      auto *token = dynamic_cast<KOS_Token *>(last);
      auto *inner = dynamic_cast<KOS_Block *>(last);
      // Mode 4 is tested before anything that depends on the preceding nodes, so there the words
      // before the parenthesis have no say.
      if (mode == 4 && phase == 3) {
        block = block_classes_new<KOS_Block>("KOS_Attribute_Block");
        kind = KOS_BLOCK_KIND_BODY;
        // Phase 3 is used up by one parenthesis: it becomes the attribute block and the phase
        // drops to 1, so the next parenthesis in mode 4 takes the branch below and becomes a
        // method type. Without this reset that one would be read as attributes as well.
        if (scope) scope->KOS_declaration_phase = 1;
      } else if (mode == 4) {
        block = block_classes_new<KOS_Block>("KOS_Method_Type_Block");
        kind = KOS_BLOCK_KIND_METHOD_TYPE;
      } else if (empty) {
        block = new KOS_Parenthesis_Block;
      } else if (block_classes_word_in(last, k_attribute_heads)) {
        block = block_classes_new<KOS_Block>("KOS_Attribute_Block");
        kind = KOS_BLOCK_KIND_BODY;
      } else if (block_classes_word_is(last, "for")) {
        block = block_classes_new<KOS_Block>("KOS_For_Statement");
        // Keywords and reserved words must be sorted out before the identifier test below;
        // otherwise "if (x)" or "sizeof (x)" could be taken for a call or a parameter list.
        kind = KOS_BLOCK_KIND_FOR;
      } else if (block_classes_word_in(last, k_keywords) || (token && token->KOS_token_class == KOS_TC_RESERVED)) {
        block = new KOS_Parenthesis_Block;
      } else if ((token && token->KOS_token_class == KOS_TC_IDENTIFIER) ||
                 (inner && inner->KOS_block_kind == KOS_BLOCK_KIND_PARENTHESIS)) {
        // A name or a closed plain parenthesis stands before, as in "f(x)" or "(*p)(x)". The same
        // text means a call in mode 1 and a declarator's parameters elsewhere, so the mode alone
        // decides between them.
        if (mode == 1) {
          block = new KOS_Argument_List;
          kind = KOS_BLOCK_KIND_ARGUMENTS;
        } else {
          block = new KOS_Parameter_List;
          kind = KOS_BLOCK_KIND_PARAMETERS;
        }
      } else {
        block = new KOS_Parenthesis_Block;
      }
      // `kind` still has the separator's value just on the branches that made a
      // KOS_Parenthesis_Block; the specialised branches have changed it by now.
      if (kind == KOS_BLOCK_KIND_PARENTHESIS) block->KOS_is_parenthesis = 1;
      break;
    }
    case KOS_BLOCK_KIND_CLASS: block = block_classes_new<KOS_Directive_Block>("KOS_Class_Declaration"); break;
    case KOS_BLOCK_KIND_VARIABLES: block = block_classes_new<KOS_Directive_Block>("KOS_Variables_Block"); break;
    case KOS_BLOCK_KIND_DOCUMENTATION: block = block_classes_new<KOS_Block>("KOS_Documentation_Block"); break;
    case KOS_BLOCK_KIND_BRACKET: {
      auto *token = dynamic_cast<KOS_Token *>(last);
      // A bracket is a subscript when something that can be indexed stands before it, and a
      // message send otherwise. In "a[i]" the name before it makes a subscript; in "x = [obj run]"
      // the operator makes a send, and so does a type cast or an empty statement start. A
      // preceding block is no token, so "f(x)[2]" gives a subscript.
      const bool subscript = last && !(token && (token->KOS_token_class == KOS_TC_OPERATOR ||
                                                 token->KOS_token_class == KOS_TC_RESERVED)) &&
                             last->KOS_syntax_kind != KOS_SK_TYPE_CAST;
      if (subscript) {
        block = new KOS_Subscript_Block;
        kind = KOS_BLOCK_KIND_SUBSCRIPT;
      } else {
        block = block_classes_new<KOS_Block>("KOS_Method_Call");
        kind = KOS_BLOCK_KIND_SEND;
      }
      break;
    }
    case KOS_BLOCK_KIND_PASS: block = new KOS_Pass_Block; break;
    case KOS_BLOCK_KIND_PACKAGE: block = block_classes_new<KOS_Directive_Block>("KOS_Package"); break;
    case KOS_BLOCK_KIND_CONTENT: block = new KOS_Content_Block; break;
    case KOS_BLOCK_KIND_ATTRIBUTED: block = block_classes_new<KOS_Directive_Block>("KOS_Attributed_Block"); break;
    default:
      // The fault is reported, yet a raw block is still made, so the setup below has a block to
      // work on. `kind` is changed with it to agree with the class.
      KOM_compiler_fault(KOS_context, "block_type unknown.", KOM_SEVERITY_CRITICAL, this, this,
                         ZQ_SEL("KOS_block_for_entry:start:count:text:"));
      block = new KOS_Block_Type;
      kind = KOS_BLOCK_KIND_RAW;
      break;
  }
  // The init comes first because class inits write some of the same fields: KOS_Struct_Body sets
  // its kind and brace flag, KOS_Block_Type its table. The assignments after it carry the values
  // selected here, and these must be the ones that stand.
  block->KOS_init_with_parent(this);
  block->set_KOS_pending_text(text);
  block->KOS_block_kind = kind;
  block->KOS_is_brace_body = uint8_t(separator.brace_body);
  block->KOS_is_prefix_part = uint8_t(separator.prefix_part);
  // Replaces the table the block was initialised with by this expression's own, so the same
  // separators open blocks inside it. Without the flag the block keeps the table from its init.
  if (separator.inherit_table) block->set_KOS_block_table(get_KOS_block_table());
  block->set_KOS_opening_length(separator.opening_length);
  // Must follow the opening length, because KOS_note_block_text starts measuring behind the
  // opening.
  if (separator.keep_text) block->KOS_note_block_text(text);
  KOS_adopt_node(block);
  return block;
}

// Measures a parenthesised list that directly follows the opening, counted from the end of the
// opening so that blanks before the "(" are included. For "@@class (access = public) Foo" with an
// opening length of 7, one blank and 17 characters of list give 18. The length is 0 when the first
// thing after blanks and comments is no "(".
void KOS_Block::KOS_note_block_text(KOF_String *text) {
  KOS_attribute_text_length = 0;
  if (!text || !text->characters) return;
  const char *end = text->characters + text->length;
  // An opening length beyond the text is cut to the text's length. `start` then equals `end` and
  // the length stays 0, instead of the pointer running past the text.
  const char *start = text->characters + (KOS_opening_length < text->length ? KOS_opening_length : text->length);
  uint32_t white = 1;
  const char *open = KOS_skip_white_and_comments(start, end, &white);
  if (open >= end || *open != '(') return;
  const char *close = KOS_forward_search_balanced(')', open, end);
  // A search that reaches the end found no matching ")", so an unclosed list leaves the length at
  // 0.
  if (close < end) KOS_attribute_text_length = uint32_t(close + 1 - start);
}

// ---- Argument, parameter and subscript blocks ----

KOS_Argument_List *KOS_Argument_List::KOS_init_with_context(KOM_Context_State *context) {
  // The base init runs first so that the kind and comma rule set below are not overwritten by it.
  // The other block inits here keep the same order.
  KOS_Block::KOS_init_with_context(context);
  KOS_argument_list_class_setup(1);
  KOS_block_kind = KOS_BLOCK_KIND_ARGUMENTS;
  KOS_comma_separation_type = KOS_COMMA_EXPRESSIONS;
  return this;
}

KOS_Argument_List *KOS_Argument_List::KOS_block_with_parent_text(KOS_Expression *parent, KOF_String *text) {
  return block_classes_make<KOS_Argument_List>(parent, text);
}

ZQ_DEFINE_CLASS(KOS_Argument_List, KOS_Block, {}, {})

KOS_Parameter_List *KOS_Parameter_List::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Block::KOS_init_with_context(context);
  KOS_parameter_list_class_setup(1);
  KOS_block_kind = KOS_BLOCK_KIND_PARAMETERS;
  KOS_comma_separation_type = KOS_COMMA_DECLARATION_STATEMENTS;
  return this;
}

KOS_Parameter_List *KOS_Parameter_List::KOS_block_with_parent_text(KOS_Expression *parent, KOF_String *text) {
  return block_classes_make<KOS_Parameter_List>(parent, text);
}

void KOS_Parameter_List::KOS_collect_parameters(KOF_Object_Array *parameters) {
  if (!parameters) return;
  // Guards the unsigned subtraction: with fewer subnodes than the trailing skip the end is 0 and
  // nothing is collected, where a plain difference would wrap to a huge count.
  const uint32_t end = KOS_subnodes->length > KOS_trailing_skip ? KOS_subnodes->length - KOS_trailing_skip : 0;
  // Elements and commas alternate, hence the step of 2. With both skips at 1, "(int a, int b)" has
  // five subnodes, so end is 4 and indexes 1 and 3 are taken; "()" has end 1 and yields nothing.
  for (uint32_t i = KOS_leading_skip; i < end; i += 2) {
    KOS_Node *node = block_classes_node_at(KOS_subnodes, i);
    if (node && !block_classes_is_filler(node)) KOF_object_array_append(parameters, node);
  }
}

ZQ_DEFINE_CLASS(KOS_Parameter_List, KOS_Block, {}, {})

KOS_Subscript_Block *KOS_Subscript_Block::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Block::KOS_init_with_context(context);
  KOS_subscript_block_class_setup(1);
  KOS_block_kind = KOS_BLOCK_KIND_SUBSCRIPT;
  return this;
}

KOS_Subscript_Block *KOS_Subscript_Block::KOS_block_with_parent_text(KOS_Expression *parent, KOF_String *text) {
  return block_classes_make<KOS_Subscript_Block>(parent, text);
}

ZQ_DEFINE_CLASS(KOS_Subscript_Block, KOS_Block, {}, {})

// ---- Parenthesis blocks ----

KOS_Parenthesis_Block *KOS_Parenthesis_Block::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Block::KOS_init_with_context(context);
  KOS_parenthesis_block_class_setup(1);
  KOS_block_kind = KOS_BLOCK_KIND_PARENTHESIS;
  KOS_is_parenthesis = 1;
  KOS_syntax_kind = KOS_SK_PARENTHESES;
  return this;
}

KOS_Parenthesis_Block *KOS_Parenthesis_Block::KOS_block_with_parent_text(KOS_Expression *parent, KOF_String *text) {
  return block_classes_make<KOS_Parenthesis_Block>(parent, text);
}

ZQ_DEFINE_CLASS(KOS_Parenthesis_Block, KOS_Block, {}, {})

// ---- Raw text blocks ----

namespace {

// The raw block's one scanner: blanks only.
const char *block_type_skip_blanks(const char *start, const char *end, uint32_t *only_white) {
  const char *p = start;
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
  // The flag is 1 when the scan reached the end, which includes an empty range. The pointer may be
  // nil for callers that need the position alone.
  if (only_white) *only_white = p == end ? 1 : 0;
  return p;
}

const KOS_Block_Separator k_block_type_entries[] = {
    {"", "", 0, 0, 0, 0, 1, KOS_BLOCK_KIND_RAW, 0, 0, 1, &block_type_skip_blanks},
};
// Blocks are given the address of this table, so it has static storage and outlives them.
const KOS_Block_Table k_block_type_table = {1, k_block_type_entries};

}  // namespace

KOS_Block_Type *KOS_Block_Type::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Block::KOS_init_with_context(context);
  KOS_block_type_class_setup(1);
  KOS_block_kind = KOS_BLOCK_KIND_RAW;
  // Both skips are 0 because the runs are added from index 0 on with no bracket tokens around
  // them: the first and last subnodes are content too.
  KOS_leading_skip = 0;
  KOS_trailing_skip = 0;
  set_KOS_block_table(&k_block_type_table);
  return this;
}

KOS_Block_Type *KOS_Block_Type::KOS_block_with_parent_text(KOS_Expression *parent, KOF_String *text) {
  return block_classes_make<KOS_Block_Type>(parent, text);
}

KOS_Block_Type *KOS_Block_Type::KOS_block_of_kind_parent_text(uint32_t kind, KOS_Expression *parent, KOF_String *text) {
  if (kind != KOS_BLOCK_KIND_RAW)
    KOM_compiler_fault(parent ? parent->KOS_context : nullptr, "block_type unknown.", KOM_SEVERITY_CRITICAL, nullptr,
                       parent, ZQ_SEL("KOS_block_of_kind:parent:text:"));
  return KOS_block_with_parent_text(parent, text);
}

// Splits at the four blank characters, so "a  b" followed by a newline gives the tokens "a" and
// "b". Nil, empty or blank text adds no token and still returns 1. The set of blanks here must
// match block_type_skip_blanks, or a run could come out empty and end the loop early.
uint8_t KOS_Block_Type::KOS_form_node_from_string(KOF_String *text) {
  if (!text) return 1;
  const char *p = text->characters, *end = p + text->length;
  while (p < end) {
    p = block_type_skip_blanks(p, end, nullptr);
    const char *q = p;
    while (q < end && *q != ' ' && *q != '\t' && *q != '\n' && *q != '\r') ++q;
    // An empty run means the skip reached the end of the text, as it does after trailing blanks.
    if (q == p) break;
    ZQ_Ref<KOF_String> run((new KOF_String)->KOF_string_init_with_elements_count(p, uint32_t(q - p)));
    auto *token = new KOS_Token_Variant_A;
    token->KOS_init_with_parent(this);
    token->KOS_form_node_from_string(run.get());
    KOS_add_subnode(token);
    p = q;
  }
  return 1;
}

ZQ_DEFINE_CLASS(KOS_Block_Type, KOS_Block, {}, {})

// ---- The head of a block directive ----

KOS_Node_Variant_A *KOS_Node_Variant_A::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Expression::KOS_init_with_context(context);
  KOS_node_variant_a_class_setup(1);
  KOS_type = RTK_type_none;
  return this;
}

// Sorts one head node at a time, so the nodes must come in source order. For "(access = public)
// Foo (Extras)" the first "(" opens the attribute list, its ")" closes it, "Foo" is added directly
// and the second "(" opens a plain group, which leaves the group count at 2.
void KOS_Node_Variant_A::KOS_take_head_node(KOS_Node *node) {
  if (!node) return;
  auto *grouping = dynamic_cast<KOS_Grouping_Token *>(node);
  // An open group is served before a new one can start, so a nested "(" deepens the group instead
  // of opening another. In "(a (b) c)" the depth runs 1, 2, 1, 0, and the last ")" still goes into
  // the group before it closes.
  if (open_group_) {
    // KOS_add_subnode takes over a reference, as the new nodes handed to it without a release
    // show. This node stays in the block's subnodes as well, so it needs a second one; dropping
    // the retain would release it twice.
    node->KOF_retain();
    open_group_->KOS_add_subnode(node);
    if (block_classes_word_is(grouping, "(")) ++open_depth_;
    if (block_classes_word_is(grouping, ")") && --open_depth_ == 0) open_group_ = nullptr;
    return;
  }
  if (block_classes_word_is(grouping, "(")) {
    KOS_Expression *group = nullptr;
    if (KOS_group_count == 0) {
      group = new KOS_Block_Attributes;
    } else {
      group = new KOS_Parenthesis_Block;
    }
    group->KOS_init_with_parent(this);
    group->KOS_source_start = node->KOS_source_start;
    // The reference from `new` goes to the subnodes here. KOS_attribute_block and open_group_ are
    // plain pointers to the same group, valid as long as it stays among the subnodes.
    KOS_add_subnode(group);
    if (KOS_group_count++ == 0) KOS_attribute_block = group;
    open_group_ = group;
    open_depth_ = 1;
    node->KOF_retain();
    group->KOS_add_subnode(node);
    return;
  }
  node->KOF_retain();
  KOS_add_subnode(node);
  if (!dynamic_cast<KOS_Token *>(node) && KOS_group_count == 0) {
    // A list the block made already.
    KOS_attribute_block = node;
    // Counting the ready-made list as the first group makes a later "(" open a plain group rather
    // than a second attribute list.
    KOS_group_count = 1;
  }
}

KOS_Node *KOS_Node_Variant_A::KOS_group_at_index(uint32_t index) {
  uint32_t at = 0;
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i) {
    KOS_Node *node = block_classes_node_at(KOS_subnodes, i);
    // The attribute list is recognised by its pointer, since it is no KOS_Parenthesis_Block. The
    // position advances on groups alone: in "(access = public) Foo (Extras)" index 1 is "(Extras)"
    // although "Foo" stands between them, and index 2 gives nil.
    const bool group = node && (node == KOS_attribute_block || dynamic_cast<KOS_Parenthesis_Block *>(node));
    if (group && at++ == index) return node;
  }
  return nullptr;
}

ZQ_DEFINE_CLASS(KOS_Node_Variant_A, KOS_Expression, {}, {})

KOS_Block::~KOS_Block() { ZQ_RELEASE(KOS_head); }

void KOS_Block::KOS_add_to_head(KOS_Node *node) {
  if (!node) return;
  // The head is made when the first node arrives, so a block with an empty head keeps KOS_head nil
  // and readers must allow for that. The block owns it through KOS_head, not through its subnodes,
  // and releases it in the destructor.
  if (!KOS_head) KOS_head = static_cast<KOS_Node_Variant_A *>((new KOS_Node_Variant_A)->KOS_init_with_parent(this));
  KOS_head->KOS_take_head_node(node);
}

void KOS_Block::KOS_gather_head() {
  if (KOS_head) return;  // gathered once
  // Begins at 1 to pass over the directive word and stops at the first node that is neither a
  // token nor an attribute list, which is where the body starts. Call it when the head's nodes are
  // all present: once a head exists, later nodes are not picked up.
  for (uint32_t i = 1; i < KOS_subnodes->length; ++i) {
    KOS_Node *node = block_classes_node_at(KOS_subnodes, i);
    if (!dynamic_cast<KOS_Token *>(node) && !dynamic_cast<KOS_Block_Attributes *>(node)) break;
    KOS_add_to_head(node);
  }
}

// ---- Structure and union bodies ----

KOS_Struct_Body *KOS_Struct_Body::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Directive_Block::KOS_init_with_context(context);
  KOS_struct_body_class_setup(1);
  KOS_block_kind = KOS_BLOCK_KIND_BODY;
  KOS_is_brace_body = 1;
  return this;
}

void KOS_Struct_Body::KOS_add_members_to(RTK_Type_Composite *type) {
  if (!type) return;
  // The order of the subnodes becomes the order of the components. Subnodes that are no type-root
  // declaration are passed over.
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i)
    if (auto *member = dynamic_cast<KOS_Type_Root_Declaration *>(KOS_subnodes->elements[i]))
      type->RTK_add_components_using_symbols(member->get_KOS_symbols());
}

ZQ_DEFINE_CLASS(KOS_Struct_Body, KOS_Directive_Block, {}, {})

KOS_Union_Body *KOS_Union_Body::KOS_init_with_context(KOM_Context_State *context) {
  // Takes its kind and brace flag from the struct init. Members are also added by the inherited
  // method, so the body treats a union like a struct and any difference in layout rests with the
  // composite type.
  KOS_Struct_Body::KOS_init_with_context(context);
  KOS_union_body_class_setup(1);
  return this;
}

ZQ_DEFINE_CLASS(KOS_Union_Body, KOS_Struct_Body, {}, {})

void KOS_add_members_of_body_to(KOS_Node_Protocol *body, RTK_Type_Composite *type) {
  if (!type) return;
  // A body class does its own adding; another expression is walked here by the same rule. A nil
  // body, or one that is no expression, fails both casts and adds nothing.
  if (auto *members = dynamic_cast<KOS_Struct_Body *>(body)) return members->KOS_add_members_to(type);
  auto *block = dynamic_cast<KOS_Expression *>(body);
  for (uint32_t i = 0; block && i < block->KOS_subnodes->length; ++i)
    if (auto *member = dynamic_cast<KOS_Type_Root_Declaration *>(block->KOS_subnodes->elements[i]))
      type->RTK_add_components_using_symbols(member->get_KOS_symbols());
}

extern "C" {
// The inits above call these with mode 1 for each new object, so marking a class must stand being
// repeated.
void KOS_parenthesis_block_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Parenthesis_Block>(mode); }
void KOS_node_variant_a_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Node_Variant_A>(mode); }
void KOS_block_type_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Block_Type>(mode); }
void KOS_struct_body_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Struct_Body>(mode); }
void KOS_union_body_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Union_Body>(mode); }
void KOS_argument_list_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Argument_List>(mode); }
void KOS_parameter_list_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Parameter_List>(mode); }
void KOS_subscript_block_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Subscript_Block>(mode); }
}

void KOS_Block::set_KOS_attribute_list(KOS_Expression *list) {
  if (!KOS_subnodes) return;
  KOS_Expression *old = KOS_attribute_list();
  // Setting the list already in place must change nothing: going on would remove it first, which
  // could drop its last reference before it is inserted again. Nil over no list ends here as well.
  if (old == list) return;
  // A new list goes right behind the opening word, or to index 0 in an empty block; a replacement
  // takes the old list's index. Either way it lands among the first three subnodes, where
  // KOS_attribute_list looks.
  uint32_t at = KOS_subnodes->length ? 1 : 0;
  if (old) {
    for (uint32_t i = 0; i < KOS_subnodes->length; ++i)
      if (KOS_subnodes->elements[i] == old) at = i;
    KOS_subnodes->KOF_remove_element_at_index(at);
  }
  // With nil the removal above was the whole task.
  if (!list) return;
  list->set_KOS_parent(this);
  KOS_subnodes->KOF_object_array_insert_element_at_index(list, at);
}

// Appends a fresh, empty list at the end of the subnodes. KOS_attribute_list finds it there if at
// most two subnodes came before, so this belongs at the start of forming the block. The subnodes
// hold the reference; the returned pointer is for filling the list in.
KOS_Block_Attributes *KOS_Block::KOS_attribute_prefix_node() {
  auto *list = new KOS_Block_Attributes;
  list->KOS_init_with_parent(this);
  KOS_add_subnode(list);
  return list;
}
