/*
 * Reads a method header into a tree of nodes and writes it back as Objective-C, as a C function
 * head or as HTML documentation. Text is scanned into a flat list of tokens, type groups and
 * attribute list, then KOS_finish_parse settles scope, access and return type, folds each argument
 * into one piece, and builds the names and the method type. The writers depend on those results,
 * so parsing comes before any of them, and the context's current class must be set before parsing
 * because its name goes into the function name. Registering a method with its class and giving its
 * arguments storage in a body are separate later steps.
 */
#include "script/session/kos_method_declaration.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kos_syntax_kinds.h"
#include "script/core/rtk_type.h"
#include "script/core/rtk_type_composite.h"
#include "script/core/rtk_type_database.h"
#include "script/parser/kos_declaration_statement.h"
#include "script/parser/kos_identifier.h"
#include "script/parser/kos_scanner.h"
#include "script/parser/kos_token.h"
#include "script/parser/kos_type_words.h"
#include "script/session/kos_attribute_block.h"
#include "script/session/kos_class_declaration.h"
#include "script/session/kos_documentation_block.h"
#include "script/session/kos_documentation_writer.h"
#include "script/parser/kos_form.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace {

// A null output is ignored, but the text must be a real terminated string because its length is
// measured here. The overload below also ignores null and empty strings, which lets callers pass
// on an optional label or name unchecked.
void append(KOF_String *output, const char *text) {
  if (output) output->KOF_append_characters_length(text, uint32_t(std::strlen(text)));
}

void append(KOF_String *output, KOF_String *text) {
  if (output && text && text->length) output->KOF_append_characters_length(text->characters, text->length);
}

KOF_String *new_string(uint32_t capacity) {
  auto *s = new KOF_String;
  s->KOF_init_with_capacity(capacity);
  return s;
}

// Answers nullptr both past the end and for an object that is no KOS_Node. A dynamic_cast of
// nullptr is nullptr again, so is_blank, token_is and is_name_token can take the result directly
// and simply answer false.
KOS_Node *element(KOF_Object_Array *array, uint32_t i) {
  return array && i < array->length ? dynamic_cast<KOS_Node *>(array->elements[i]) : nullptr;
}

bool is_blank(KOS_Node *node) { return dynamic_cast<KOS_Filler_Token *>(node) != nullptr; }

bool token_is(KOS_Node *node, const char *word) {
  auto *token = dynamic_cast<KOS_Token *>(node);
  return token && token->KOS_token_equals_bytes_length(word, uint32_t(std::strlen(word)));
}

// A word of the header that names: an identifier or keyword token.
bool is_name_token(KOS_Node *node) {
  return dynamic_cast<KOS_Identifier *>(node) != nullptr || dynamic_cast<KOS_Keyword *>(node) != nullptr;
}

// The order matters, since KOS_finish_parse works with the index: 0 and 2 mean class scope, 1 and
// 3 instance scope, 4 leaves the scope to the attribute list, and 2 or more means that an
// attribute list is expected.
const char *const k_method_words[5] = {"+", "-", "@@cmethod", "@@imethod", "@@method"};

int32_t method_word_index(KOS_Node *node) {
  if (!dynamic_cast<KOS_Token *>(node)) return -1;
  for (int32_t i = 0; i < 5; ++i)
    if (token_is(node, k_method_words[i])) return i;
  return -1;
}

KOS_Attribute_Block *list_for(KOS_Node_Protocol *parent, const char *base, const char *p, const char *q) {
  (void)base;
  // The range is half open, q standing one past the last character. The string is only needed
  // while the block is read from it, so the reference holder drops it on return.
  ZQ_Ref<KOF_String> text((new KOF_String)->KOF_string_init_with_elements_count(p, uint32_t(q - p)));
  return KOS_Attribute_Block::KOS_attribute_block_from_text_parent(text.get(), parent);
}

// The plain piece node: stands for an argument piece until the argument
// class is loaded.
class KOS_Method_Piece : public KOS_Expression {
  ZQ_DECLARE_CLASS(KOS_Method_Piece)
  uint8_t KOS_resolve_type() override { return 1; }
  uint8_t KOS_verify_node() override { return 1; }
  KOS_Node_Protocol *KOS_argument_label_node() override { return KOS_method_piece_label(this); }
  // With a type block the block itself is the answer, resolved first so that its type can be read
  // at once. Without one the argument counts as an id, and that type is stored on the symbol as a
  // side effect. A piece with neither answers nullptr.
  KOS_Node_Protocol *KOS_argument_type_node() override {
    if (KOS_Method_Type_Block *block = KOS_method_piece_type_block(this)) {
      block->KOS_resolve_type();
      return block;
    }
    KOS_Node *symbol = KOS_method_piece_symbol(this);
    if (symbol) symbol->KOS_type = RTK_type_id;
    return symbol;
  }
  void KOS_write_html_signature_part(KOF_String *output) override;
  void KOS_write_html_argument_row_into(int32_t row, KOF_String *output) override;
};

}  // namespace

// Where a method's documentation blocks are looked for: the body of the
// definition form that holds the declaration; nil for a prototype.
KOS_Node_Protocol *documentation_place(KOS_Node *declaration) {
  // Only a direct parent counts: a declaration whose parent is not a form has no place for
  // documentation blocks, and the nil is handed on to the documentation queries.
  auto *form = declaration ? dynamic_cast<KOS_Form *>(declaration->KOS_parent) : nullptr;
  return form ? form->get_KOS_body() : nullptr;
}

namespace {
// The three marks stand in the order of method keys 1 to 3, that is read_only, maintains_reference
// and new_owned_by_caller. The loop that uses them pairs mark m with key m + 1, so both lists must
// change together.
const char *const k_marks[3] = {"<FONT COLOR=\"#0000FF\">&bull;</FONT>", "<FONT COLOR=\"#00FF00\">&bull;</FONT>",
                                "<FONT COLOR=\"#FF0000\">&bull;</FONT>"};
}  // namespace

// Label and type are optional, the colon is not. A piece "with:(int)y" gives
// "<b>with</b>:(int)<i>y</i> ", and the same piece without a label starts at the colon.
void KOS_Method_Piece::KOS_write_html_signature_part(KOF_String *output) {
  if (KOS_Node *label = KOS_method_piece_label(this)) {
    append(output, "<b>");
    append(output, label->get_KOS_token_symbol());
    append(output, "</b>");
  }
  append(output, ":");
  if (KOS_Method_Type_Block *type = KOS_method_piece_type_block(this)) {
    append(output, "(");
    type->KOS_write_c_type(output);
    append(output, ")");
  }
  if (KOS_Node *symbol = KOS_method_piece_symbol(this)) {
    append(output, "<i>");
    append(output, symbol->get_KOS_token_symbol());
    append(output, "</i>");
  }
  append(output, " ");
}

void KOS_Method_Piece::KOS_write_html_argument_row_into(int32_t row, KOF_String *output) {
  // Rows alternate by parity, even ones being the darker grey. The caller counts the return row as
  // row 0, so with a return value the first argument is row 1 and light.
  append(output, row % 2 ? "<TR BGCOLOR=\"#F5F5F5\">\n<TD VALIGN=TOP NOWRAP><I>"
                         : "<TR BGCOLOR=\"#EDEDED\">\n<TD VALIGN=TOP NOWRAP><I>");
  KOS_Node *symbol = KOS_method_piece_symbol(this);
  KOF_String *name = symbol ? symbol->get_KOS_token_symbol() : nullptr;
  append(output, name);
  append(output, "</I>\n</TD>\n<TD VALIGN=TOP WIDTH=10>\n");
  // The argument's documentation is found by its symbol name in the body of the definition. The
  // piece's parent has to be the method declaration for this, which holds because KOS_finish_parse
  // creates each piece under itself.
  KOS_Documentation_Block *block =
      KOS_documentation_for_variable_in(documentation_place(dynamic_cast<KOS_Node *>(KOS_parent)), name);
  if (block) {
    KOS_Attribute_Block *list = block->get_KOS_attribute_block();
    for (uint32_t m = 0; m < 3; ++m)
      if (list && list->KOS_choice_for_keyword(KOS_Method_Declaration::KOS_method_key(m + 1))) append(output, k_marks[m]);
    append(output, "</TD><TD VALIGN=TOP>");
    block->KOS_write_documentation(output);
  } else {
    append(output, " </TD><TD VALIGN=TOP>Argument description forthcoming.");
  }
  append(output, "\n</TD>\n</TR>\n");
}

// A class of this file only, without a header the build reads: it adds no
// operation of its own (its members override the expression's, which its
// base's table answers), so its generated table is empty by hand.
ZQ_DEFINE_CLASS(KOS_Method_Piece, KOS_Expression, {}, {})
extern "C" void zq_generated_methods_KOS_Method_Piece(ZQ_Generated_Methods *) {}

// ---- Pieces ----

KOS_Node *KOS_method_piece_label(KOS_Node_Protocol *piece) {
  // The first node that is not filler is the label, unless it is the separator: a piece such as
  // ":(int)y" has no label and answers nullptr, which the name builder turns into a bare colon in
  // the selector.
  KOF_Object_Array *elements = piece ? piece->get_KOS_subnodes() : nullptr;
  for (uint32_t i = 0; elements && i < elements->length; ++i) {
    KOS_Node *node = element(elements, i);
    if (!node || is_blank(node)) continue;
    if (node->KOS_syntax_kind == KOS_SK_METHOD_SEPARATOR) return nullptr;
    return node;
  }
  return nullptr;
}

// Searches from the end, because a piece is cut so that the argument's symbol is its last element.
// For "with:(int)y" this passes over nothing and answers "y". The node need not be an identifier,
// so callers that need one cast the result.
KOS_Node *KOS_method_piece_symbol(KOS_Node_Protocol *piece) {
  KOF_Object_Array *elements = piece ? piece->get_KOS_subnodes() : nullptr;
  for (uint32_t i = elements ? elements->length : 0; i-- > 0;) {
    KOS_Node *node = element(elements, i);
    if (node && !is_blank(node)) return node;
  }
  return nullptr;
}

KOS_Method_Type_Block *KOS_method_piece_type_block(KOS_Node_Protocol *piece) {
  KOF_Object_Array *elements = piece ? piece->get_KOS_subnodes() : nullptr;
  for (uint32_t i = 0; elements && i < elements->length; ++i)
    if (auto *block = dynamic_cast<KOS_Method_Type_Block *>(element(elements, i))) return block;
  return nullptr;
}

// ---- Method type block ----

KOS_Method_Type_Block *KOS_Method_Type_Block::KOS_init_with_context(KOM_Context_State *context) {
  // The type stays deferred here and is worked out by KOS_resolve_type, since at this point the
  // block has no words yet.
  KOS_Block::KOS_init_with_context(context);
  KOS_method_type_block_class_setup(1);
  KOS_is_parenthesis = 1;
  KOS_comma_separation_type = KOS_COMMA_DECLARATION_STATEMENTS;
  KOS_block_kind = KOS_BLOCK_METHOD_TYPE;
  KOS_type = RTK_type_deferred;
  return this;
}

KOS_Method_Type_Block *KOS_Method_Type_Block::KOS_new_block_under(KOS_Node_Protocol *parent) {
  auto *block = new KOS_Method_Type_Block;
  block->KOS_init_with_parent(parent);
  return block;
}

namespace {

// The tokens between a type block's parentheses in order, inside its
// declaration statements too.
void type_block_tokens(KOS_Node *node, std::vector<KOS_Node *> *tokens) {
  // Tokens are tested for separately and pushed as leaves, so that the walk goes down only into
  // composite nodes. A null node is dropped.
  auto *expression = dynamic_cast<KOS_Expression *>(node);
  if (!expression || dynamic_cast<KOS_Token *>(node)) {
    if (node) tokens->push_back(node);
    return;
  }
  for (uint32_t i = 0; i < expression->KOS_subnodes->length; ++i)
    type_block_tokens(element(expression->KOS_subnodes, i), tokens);
}

// Leaves out the first and last subnode, which are the parentheses. Because the walk goes through
// declaration statements, "(int)" gives the one token "int" both before and after KOS_declare has
// wrapped it in a statement. The bound i + 1 < length also keeps an empty list from wrapping
// around.
std::vector<KOS_Node *> type_block_content(KOF_Object_Array *subnodes) {
  std::vector<KOS_Node *> tokens;
  for (uint32_t i = 1; i + 1 < subnodes->length; ++i) type_block_tokens(element(subnodes, i), &tokens);
  return tokens;
}

}  // namespace

int32_t KOS_Method_Type_Block::KOS_form_segment_position(KOF_String *text, int32_t position) {
  return KOS_tokenize_text(text) ? position : -1;
}

// More than two subnodes means that something stands between the parentheses. A declaration
// statement can then only be at index 1, right after the opening one.
KOS_Declaration_Statement *KOS_Method_Type_Block::KOS_type_declaration() {
  return KOS_subnodes->length > 2 ? dynamic_cast<KOS_Declaration_Statement *>(element(KOS_subnodes, 1)) : nullptr;
}

// Can be called again: an existing declaration answers 1 at once. Empty parentheses and words that
// name no type answer 0 without a fault, and the tokens stay as they are, so the block can still
// be written and typed from its words.
uint8_t KOS_Method_Type_Block::KOS_declare() {
  if (KOS_type_declaration()) return 1;
  if (KOS_subnodes->length < 3) return 0;
  // Only words that name a type make declarations; reported faults of a
  // class name declared further on would be no fault of the text.
  KOS_Type_Words words;
  for (KOS_Node *node : type_block_content(KOS_subnodes)) {
    auto *token = dynamic_cast<KOS_Token *>(node);
    KOF_String *text = token && !is_blank(token) ? token->get_KOS_token_string() : nullptr;
    if (text && node->KOS_syntax_kind != KOS_SK_COMMA_OPERATOR) KOS_type_words_add(&words, text->characters, text->length);
  }
  // The lookup is a trial made before anything in the tree changes. Only when it finds a type are
  // the tokens reduced to a declaration statement, and the second look at index 1 confirms that
  // one came out.
  if (!KOS_type_for_words(&words, KOS_context)) return 0;
  return KOS_prepare_reduction() && KOS_type_declaration() ? 1 : 0;
}

// Empty parentheses mean id. One unknown word with a star, as in "(Shape *)", is also taken as id,
// while the same word without a star gives the unknown type. Callers therefore get a type in each
// case and have no nil to handle.
RTK_Type *KOS_Method_Type_Block::get_KOS_declared_type() {
  // From the words, as the method type records it (a pointer composed by
  // the declaration belongs to this tree; the method type outlives it).
  KOS_Type_Words words;
  bool any = false;
  for (KOS_Node *node : type_block_content(KOS_subnodes)) {
    auto *token = dynamic_cast<KOS_Token *>(node);
    KOF_String *text = token ? token->get_KOS_token_string() : nullptr;
    if (!text || is_blank(token)) continue;
    any = true;
    KOS_type_words_add(&words, text->characters, text->length);
  }
  if (!any) return RTK_type_id;
  RTK_Type *type = KOS_type_for_words(&words, KOS_context);
  // A class name not yet declared is an object all the same.
  if (!type && words.other_count == 1 && words.pointer_depth) type = RTK_type_id;
  return type ? type : RTK_type_unknown;
}

// Works the type out once and keeps the answer, so later calls are cheap and a type that was
// already set is not overwritten.
uint8_t KOS_Method_Type_Block::KOS_resolve_type() {
  if (KOS_type == RTK_type_deferred || !KOS_type) KOS_type = get_KOS_declared_type();
  return 1;
}

// Writes the words with spacing of its own, whatever the source had: "unsigned   char  *" comes
// out as "unsigned char*", and two stars in a row stay together. The parentheses are left to the
// callers, since a C function head needs the bare type.
void KOS_Method_Type_Block::KOS_write_c_type(KOF_String *output) {
  if (KOS_subnodes->length < 3) {
    KOM_compiler_fault(KOS_context, "Encountered no content in a method type block. Will continue.",
                       KOM_SEVERITY_ALGORITHM_ERROR, nullptr, this, ZQ_SEL("KOS_write_c_type:"));
    return;
  }
  KOS_Node *previous = nullptr;
  const std::vector<KOS_Node *> content = type_block_content(KOS_subnodes);
  for (size_t i = 0; i < content.size(); ++i) {
    KOS_Node *node = content[i];
    if (!node) continue;
    if (is_blank(node)) {
      if (i + 1 == content.size()) break;
      continue;
    }
    // While writing, the position is the word's index counted from one. It goes back to -1 after
    // the loop to show that nothing is being written.
    KOS_output_position = int32_t(i + 1);
    if (node->KOS_syntax_kind == KOS_SK_COMMA_SEPARATOR) {
      append(output, ", ");
      // The separator brings its own blank, so the next word must not see a previous one, or two
      // blanks would follow the comma.
      previous = nullptr;
      continue;
    }
    // Words are separated by one blank; "*" follows its word directly.
    if (previous && !token_is(node, "*")) append(output, " ");
    node->KOS_write_interface_text(output);
    previous = node;
  }
  KOS_output_position = -1;
}

void KOS_Method_Type_Block::KOS_write_interface_text(KOF_String *output) {
  append(output, "(");
  KOS_write_c_type(output);
  append(output, ")");
}

void KOS_Method_Type_Block::KOS_write_implementation_text(KOF_String *output) { KOS_write_interface_text(output); }

void KOS_Method_Type_Block::KOS_write_documentation(KOF_String *output) { KOS_write_interface_text(output); }

ZQ_DEFINE_CLASS(KOS_Method_Type_Block, KOS_Block, {}, {})

// ---- Method declaration ----

namespace {

// The keys are made once under call_once and then shared by all callers. They are handed out
// without an extra reference, so a caller must not release them.
std::once_flag g_keys_once;
KOF_String *g_keys[5] = {};

void make_keys() {
  static const char *const words[5] = {"return", "read_only", "maintains_reference", "new_owned_by_caller",
                                       "see_also"};
  for (uint32_t i = 0; i < 5; ++i)
    g_keys[i] = (new KOF_String)->KOF_string_init_with_elements_count(words[i], uint32_t(std::strlen(words[i])));
}

}  // namespace

// The index is the position in the word list of make_keys: 0 is return, 1 to 3 are the three
// marks, 4 is see_also. An index of 5 or more answers nullptr.
KOF_String *KOS_Method_Declaration::KOS_method_key(uint32_t index) {
  std::call_once(g_keys_once, make_keys);
  return index < 5 ? g_keys[index] : nullptr;
}

KOS_Method_Declaration *KOS_Method_Declaration::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Statement::KOS_init_with_context(context);
  KOS_method_declaration_class_setup(1);
  // The guard keeps a second init from replacing the array and the strings and losing the first
  // ones. The list of arguments is an extra view of pieces that also stand in the subnodes.
  if (!KOS_arguments) {
    KOS_arguments = (new KOF_Object_Array)->KOF_init_with_capacity(24);
    KOS_arguments->set_KOF_ownership_mode(0);
    KOS_selector_name = new_string(1024);
    joined_name = new_string(1024);
    KOS_function_name = new_string(1024);
    interface_selector = new_string(1024);
  }
  KOS_return_type = RTK_type_deferred;
  // This access value holds until an attribute list names another one; a list without an access
  // word leaves it alone.
  KOS_access = 2;
  return this;
}

KOS_Method_Declaration::~KOS_Method_Declaration() {
  // The documentation side is told first, while the declaration and its strings are still whole,
  // so that no record keeps pointing at a dead node.
  KOS_documentation_forget_node(KOS_context, this);
  ZQ_RELEASE(KOS_arguments);
  ZQ_RELEASE(KOS_selector_name);
  ZQ_RELEASE(joined_name);
  ZQ_RELEASE(KOS_function_name);
  ZQ_RELEASE(interface_selector);
  ZQ_RELEASE(method_type);
}

RTK_Type *KOS_Method_Declaration::get_KOS_type() { return RTK_type_defines_a_type; }

// Separates two outcomes. Nil means that there was no text, no parent or not a single node, while
// a declaration with *read at 0 is one that was formed but did not parse. The caller owns the
// returned declaration; on the early returns the reference holder frees it.
KOS_Method_Declaration *KOS_Method_Declaration::KOS_method_declaration_for_text_parent(KOF_String *text,
                                                                                      KOS_Node_Protocol *parent,
                                                                                      uint8_t *read) {
  if (read) *read = 0;
  if (!text || !parent) return nullptr;
  ZQ_Ref<KOS_Method_Declaration> declaration(new KOS_Method_Declaration);
  declaration->KOS_init_with_parent(parent);
  const uint8_t result = declaration->KOS_form_node_from_string(text);
  if (declaration->KOS_subnodes->length == 0) return nullptr;
  if (read) *read = result;
  return declaration.take();
}

// Scans the text once from left to right. Each token goes to one of three places: skipped as part
// of the attribute list, into the open type group, or straight into the declaration. For "-
// (int)at:(int)x;" the flat list becomes "-", type block, "at", ":", type block, "x", ";", which
// KOS_finish_parse then folds.
uint8_t KOS_Method_Declaration::KOS_form_node_from_string(KOF_String *text) {
  if (!text) return 0;
  KOM_Context_State *context = KOS_context;
  KOS_Method_Declaration *declaration = this;
  const char *base = text->characters, *p = base, *end = base + text->length;
  KOS_Method_Type_Block *group = nullptr;                // the type group being read
  const char *list_start = nullptr;           // the attribute list being read
  bool in_list = false, list_done = false;
  int32_t depth = 0;
  bool word_is_directive = false;
  const char *word_end = nullptr;
  for (;;) {
    uint32_t white = 1;
    p = KOS_skip_white_and_comments(p, end, &white);
    if (p >= end) break;
    uint32_t kind = KOS_SK_UNKNOWN, token_class = KOS_TC_UNRECOGNISED;
    const char *q = KOS_scan_token(p, end, &kind, &token_class);
    if (!q || q <= p || q > end) {
      KOM_compiler_fault(context, "Unrecognised token.", KOM_SEVERITY_ALGORITHM_ERROR, nullptr, this,
                         ZQ_SEL("KOS_form_node_from_string:"));
      // The group only joins the declaration when it closes, so on an early return it still
      // belongs to this function and has to be released here.
      if (group) group->KOF_release();
      return 0;
    }
    const bool open = q - p == 1 && *p == '(' && token_class == KOS_TC_GROUPING;
    const bool close = q - p == 1 && *p == ')' && token_class == KOS_TC_GROUPING;
    // Inside the list the tokens are only counted for parentheses, not kept. At the matching close
    // the characters from the first parenthesis through the last go to the attribute block as
    // text, and that block does its own reading. depth can serve both list and group because the
    // two are never open together.
    if (in_list) {
      if (open) ++depth;
      if (close && --depth == 0) {
        declaration->KOS_add_subnode(list_for(declaration, base, list_start, q));
        in_list = false;
        list_done = true;
      }
      p = q;
      continue;
    }
    // The attribute list stands right after the word ("@@method(...)").
    if (open && !group && word_is_directive && !list_done && declaration->KOS_subnodes->length == 1 &&
        p == word_end) {
      // Reached only when the parenthesis touches the directive word. "@@method(...)" opens a
      // list, but "@@method (...)" with a blank between is read as a type group, as is each later
      // parenthesis.
      in_list = true;
      list_start = p;
      depth = 1;
      p = q;
      continue;
    }
    KOS_Node_Protocol *owner = group ? static_cast<KOS_Node_Protocol *>(group) : declaration;
    KOS_Node *token = KOS_new_token_for_text(owner, context, base, p, q, kind, token_class);
    if (!token) {
      if (group) group->KOF_release();
      return 0;
    }
    if (declaration->KOS_subnodes->length == 0 && !group) {
      // Only the very first token is looked at, and its end is remembered so that the test for a
      // touching parenthesis can compare positions.
      word_end = q;
      word_is_directive = token_is(token, "@@cmethod") || token_is(token, "@@imethod") || token_is(token, "@@method");
    }
    if (open) {
      // Only the outermost parenthesis makes a block. Inner ones are plain tokens of the same
      // group: "(void (*)(int))" runs through the depths 1, 2, 1, 2, 1, 0 and closes at the last
      // one.
      if (!group) {
        group = KOS_Method_Type_Block::KOS_new_block_under(declaration);
        group->KOS_source_start = token->KOS_source_start;
        depth = 0;
      }
      ++depth;
      // The token was made before its group existed and still has the declaration as its parent,
      // so the parent is set over to the group.
      token->KOS_parent = group;
      group->KOS_add_subnode(token);
    } else if (close && group) {
      token->KOS_parent = group;
      group->KOS_add_subnode(token);
      if (--depth == 0) {
        // The result is not needed: a group whose words name no type yet is kept with its bare
        // tokens.
        group->KOS_declare();
        declaration->KOS_add_subnode(group);
        group = nullptr;
      }
    } else if (group) {
      group->KOS_add_subnode(token);
    } else {
      // The terminator is recorded and also kept as a subnode. KOS_build_method_names relies on
      // both when it steps back over the semicolon to find a simple name.
      if (token_class == KOS_TC_STATEMENT_TERMINATOR) declaration->KOS_termination_mode = KOS_TERMINATION_SEMICOLON;
      declaration->KOS_add_subnode(token);
    }
    p = q;
  }
  if (group) declaration->KOS_add_subnode(group);  // an unclosed type group is kept as it stands
  // A list that never closes still becomes an attribute block, made from all the text up to the
  // end.
  if (in_list) declaration->KOS_add_subnode(list_for(declaration, base, list_start, end));
  // Must run before KOS_finish_parse, which looks for method separators; the scanner delivers a
  // colon as the else part of a conditional.
  KOS_reduce_operators();
  return KOS_finish_parse();
}

// In a header a colon separates arguments and a comma separates parts, so both kinds are changed
// in place. Only the declaration's own subnodes are visited; tokens inside a type group keep their
// kinds.
uint8_t KOS_Method_Declaration::KOS_reduce_operators() {
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i) {
    KOS_Node *node = element(KOS_subnodes, i);
    if (!node) continue;
    if (node->KOS_syntax_kind == KOS_SK_CONDITIONAL_ELSE) node->KOS_syntax_kind = KOS_SK_METHOD_SEPARATOR;
    else if (node->KOS_syntax_kind == KOS_SK_COMMA_OPERATOR) node->KOS_syntax_kind = KOS_SK_COMMA_SEPARATOR;
  }
  return 1;
}

// The answer for a header that cannot be read further: the context's flag decides whether the
// caller should carry on as if it had parsed. Without a context the answer is 0.
uint8_t KOS_Method_Declaration::give_up() { return KOS_context ? KOS_context->continue_after_syntax_faults : 0; }

namespace {

void header_fault(KOS_Method_Declaration *declaration, const char *message, uint32_t severity,
                  KOS_Node_Protocol *node = nullptr) {
  KOM_compiler_fault(declaration->KOS_context, message, severity, node, declaration, ZQ_SEL("KOS_finish_parse"));
}

}  // namespace

// Expects the flat token list and walks it with i: method word, attribute list, return type, then
// the arguments. Folding changes the subnodes and hides the colons inside the pieces, so a second
// run over the same list would find no arguments. Lesser faults are reported and the walk goes on;
// a header that ends too early leaves through give_up.
uint8_t KOS_Method_Declaration::KOS_finish_parse() {
  KOS_scope = KOS_METHOD_SCOPE_UNKNOWN;
  KOF_Object_Array *e = KOS_subnodes;
  const uint32_t n = e->length;
  if (n == 0) {
    header_fault(this, "Empty method header.", KOM_SEVERITY_ALGORITHM_ERROR);
    return give_up();
  }
  uint32_t i = 0;
  if (is_blank(element(e, 0))) {
    if (n == 1) {
      header_fault(this, "Truncated at method keyword.", KOM_SEVERITY_ALGORITHM_ERROR);
      return give_up();
    }
    i = 1;
  }
  const int32_t word = method_word_index(element(e, i));
  if (word < 0) {
    header_fault(this, "Did not recognize method token.", KOM_SEVERITY_ALGORITHM_ERROR, element(e, i));
    return give_up();
  }
  // "@@method" matches neither line and stays unknown until its attribute list is read.
  if (word == 0 || word == 2) KOS_scope = KOS_METHOD_SCOPE_CLASS;
  if (word == 1 || word == 3) KOS_scope = KOS_METHOD_SCOPE_INSTANCE;
  ++i;
  if (i >= n) {
    header_fault(this, "Premature termination after method token.", KOM_SEVERITY_ALGORITHM_ERROR);
    return give_up();
  }
  // The index moves only when the node is filler, since the second half is not evaluated
  // otherwise. A single filler is passed over here and at the similar tests below.
  if (is_blank(element(e, i)) && ++i >= n) {
    header_fault(this, "Truncated after method token.", KOM_SEVERITY_ALGORITHM_ERROR);
    return give_up();
  }
  if (word >= 2) {
    if (auto *list = dynamic_cast<KOS_Attribute_Block *>(element(e, i))) {
      attribute_block = list;
      // A negative access means that the list does not name one, and the value set at init is
      // kept.
      if (list->KOS_access >= 0) KOS_access = uint32_t(list->KOS_access);
      const int32_t scope = list->KOS_scope;
      if (KOS_scope == KOS_METHOD_SCOPE_UNKNOWN) {
        if (scope == KOS_SCOPE_CLASS) {
          KOS_scope = KOS_METHOD_SCOPE_CLASS;
        } else if (scope == KOS_SCOPE_INSTANCE) {
          KOS_scope = KOS_METHOD_SCOPE_INSTANCE;
        } else {
          // Only a bare "@@method" whose list names neither scope comes here. Instance is assumed
          // so that the method can still be registered with its class.
          header_fault(this, "Unable to figure out method scope, will default to instance scope.",
                       KOM_SEVERITY_ALGORITHM_ERROR, list);
          KOS_scope = KOS_METHOD_SCOPE_INSTANCE;
        }
      } else if (KOS_scope == KOS_METHOD_SCOPE_INSTANCE && scope == KOS_SCOPE_CLASS) {
        header_fault(this,
                     "Mismatch between method keyword token and attribute scope keyword. Choosing to use attribute "
                     "(scope = class)",
                     KOM_SEVERITY_ERROR);
        // When word and list disagree the list wins, here and in the opposite case below.
        // "@@imethod" with a class scope in its list therefore becomes a class method, and the
        // fault is only a report.
        KOS_scope = KOS_METHOD_SCOPE_CLASS;
      } else if (KOS_scope == KOS_METHOD_SCOPE_CLASS && scope == KOS_SCOPE_INSTANCE) {
        header_fault(this,
                     "Mismatch between method keyword token and attribute scope keyword. Choosing to use attribute "
                     "(scope = instance)",
                     KOM_SEVERITY_ERROR);
        KOS_scope = KOS_METHOD_SCOPE_INSTANCE;
      }
      if (++i >= n) {
        header_fault(this, "Premature termination of method.", KOM_SEVERITY_ALGORITHM_ERROR);
        return give_up();
      }
    } else {
      // Parsing goes on without moving the index, so this same node is tried next as return type
      // or name. The scope of an "@@method" without a list stays unknown, which KOS_declare and
      // the writers report later.
      header_fault(this, "Attribute block missing.", KOM_SEVERITY_ERROR, element(e, i));
    }
  }
  if (is_blank(element(e, i)) && ++i >= n) {
    header_fault(this, "Truncated at method start.", KOM_SEVERITY_ALGORITHM_ERROR);
    return give_up();
  }
  return_type_block = nullptr;
  if (auto *block = dynamic_cast<KOS_Method_Type_Block *>(element(e, i))) {
    return_type_block = block;
    // Only a terminator after the return type: nothing names the method.
    const bool only_terminator = i + 2 == n && dynamic_cast<KOS_Terminator_Token *>(element(e, i + 1));
    if (i + 1 >= n || only_terminator) {
      header_fault(this, "Truncated after method return value.", KOM_SEVERITY_ALGORITHM_ERROR, block);
      // Answers 0 whatever the continue flag says, unlike the other early exits: "- (void);" has
      // nothing that could serve as a name.
      return 0;
    }
    ++i;
  }
  if (is_blank(element(e, i))) {
    if (i + 1 >= n) {
      header_fault(this, "Truncated at method start.", KOM_SEVERITY_ALGORITHM_ERROR);
      return give_up();
    }
    ++i;
  }
  uint32_t start = i;
  // Count and list start again from nothing. The count goes up at each colon but the list only
  // when a piece is finished, so after a truncated last argument the count is one higher, and
  // loops over the arguments must go by the list's length.
  KOS_argument_count = 0;
  KOS_arguments->length = 0;
  // The argument class is looked up by name at run time, so this code works without it and falls
  // back to the plain piece. The subclass test is what makes the static cast of the new object
  // below valid.
  ZQ_Class *argument_class = KOF_class_from_name("KOS_Method_Argument");
  if (argument_class && !argument_class->KOF_is_subclass_of_class(KOS_Expression::KOF_class_record()))
    argument_class = nullptr;
  for (uint32_t j = start; j < e->length; ++j) {
    KOS_Node *node = element(e, j);
    if (!node || node->KOS_syntax_kind != KOS_SK_METHOD_SEPARATOR) continue;
    ++KOS_argument_count;
    if (j + 1 >= e->length) {
      header_fault(this, "Truncated at argument separator (':').", KOM_SEVERITY_ALGORITHM_ERROR, node);
      break;
    }
    // k moves from the colon to the argument's symbol, passing a filler, a type block and another
    // filler if they are there. Each step checks the end first, and running out stops the folding
    // but not the parse.
    uint32_t k = j + 1;
    if (is_blank(element(e, k)) && ++k >= e->length) {
      header_fault(this, "No argument encountered.\n", KOM_SEVERITY_ALGORITHM_ERROR);
      break;
    }
    if (dynamic_cast<KOS_Method_Type_Block *>(element(e, k))) {
      if (k + 1 >= e->length) {
        header_fault(this, "Truncated after argument type node.", KOM_SEVERITY_ALGORITHM_ERROR);
        break;
      }
      ++k;
      if (is_blank(element(e, k)) && ++k >= e->length) {
        header_fault(this, "No argument encountered.\n", KOM_SEVERITY_ALGORITHM_ERROR);
        break;
      }
    }
    KOS_Node *symbol = element(e, k);
    // The node is still taken as the piece's last element, so the header can be written back;
    // KOS_register_declarations_in later passes over it because its cast fails.
    if (!dynamic_cast<KOS_Common_Identifier *>(symbol))
      header_fault(this, "argument node is not a common identifier, will continue.", KOM_SEVERITY_ALGORITHM_ERROR,
                   symbol);
    // Elements start..k become one piece.
    auto *piece = argument_class ? static_cast<KOS_Expression *>(argument_class->KOF_alloc())
                                 : static_cast<KOS_Expression *>(new KOS_Method_Piece);
    piece->KOS_init_with_parent(this);
    for (uint32_t m = start; m <= k; ++m) {
      KOS_Node *moved = element(e, m);
      if (!moved) continue;
      moved->KOS_parent = piece;
      piece->KOS_add_subnode(moved);
    }
    piece->KOS_source_start = element(piece->KOS_subnodes, 0)->KOS_source_start;
    // The piece takes the first slot and the rest closes up behind it. For "-", type, "set", ":",
    // type, "x", "with", ":", type, "y", ";" the start is 2 and k is 5, so three slots go and the
    // length falls from 11 to 8. The second piece runs from 3 to 6 and leaves 5.
    e->elements[start] = piece;
    const uint32_t removed = k - start;
    for (uint32_t m = start + 1; m + removed < e->length; ++m) e->elements[m] = e->elements[m + removed];
    e->length -= removed;
    // The plain piece has no such operation of its own, so it is asked for before it is sent. The
    // answer is dropped: a piece that did not parse still takes its place among the arguments.
    if (piece->KOF_responds_to_selector(ZQ_SEL("KOS_finish_parse"))) piece->KOS_send_selector(ZQ_SEL("KOS_finish_parse"));
    KOF_object_array_append(KOS_arguments, piece);
    start += 1;
    // The loop's own increment brings j back to start, the first node after the new piece, where
    // the next label or colon is expected.
    j = start - 1;
  }
  if (KOS_argument_count == 0) {
    KOS_Node *name = element(e, start);
    if (!is_name_token(name))
      header_fault(this, "simple method name is not a keyword, will continue.", KOM_SEVERITY_ALGORITHM_ERROR, name);
  }
  if (return_type_block) {
    return_type_block->KOS_resolve_type();
    KOS_return_type = return_type_block->KOS_type;
  } else {
    // A header without a return type counts as void, while an argument without a type counts as
    // id.
    KOS_return_type = RTK_type_void;
  }
  KOS_build_method_names();
  ZQ_RELEASE(method_type);
  // The type is made from this declaration, so it comes after return type, arguments and names are
  // settled. A type from an earlier parse is released first.
  method_type = (new RTK_Type_Method)->RTK_init_from_method_prototype(this);
  if (RTK_Type_Database *database = KOS_context ? KOS_context->get_RTK_method_type_database() : nullptr) {
    // The destructor gives up one reference to the type. This second one goes with the database
    // entry, so the type stays valid there after the declaration is gone.
    method_type->KOF_retain();
    database->RTK_append_base_type(method_type);
  }
  return 1;
}

// Read from the context at the time of the call, not stored. Without a current class it is nil,
// and the function name then begins with the bare underscore.
KOF_String *KOS_Method_Declaration::class_name_text() {
  KOS_Node_Protocol *cls = KOS_context ? KOS_context->current_class : nullptr;
  KOS_Node_Protocol *name = cls ? cls->get_KOS_class_name_token() : nullptr;
  return name ? name->get_KOS_token_symbol() : nullptr;
}

// The strings are emptied and filled again, so the method can be run repeatedly. In a class Shape,
// "set:(int)x with:(int)y" gives the selector "set:with:", the joined name "set_with" and the
// function name "Shape_set_with"; a simple "area" gives "area" and "Shape_area".
void KOS_Method_Declaration::KOS_build_method_names() {
  KOS_selector_name->length = 0;
  joined_name->length = 0;
  KOS_function_name->length = 0;
  interface_selector->length = 0;
  if (KOS_argument_count > 0) {
    for (uint32_t i = 0; i < KOS_arguments->length; ++i) {
      auto *argument = dynamic_cast<KOS_Node_Protocol *>(KOS_arguments->elements[i]);
      KOS_Node_Protocol *label = argument ? argument->KOS_argument_label_node() : nullptr;
      KOF_String *part = label ? label->get_KOS_token_string() : nullptr;
      if (i > 0) {
        append(joined_name, "_");
        append(interface_selector, "_");
      }
      // A missing label adds nothing, but the colon and the underscore are still written. The
      // labels "move" and none give the selector "move::" and the joined name "move_", so the
      // number of colons always matches the number of pieces.
      append(joined_name, part);
      append(KOS_selector_name, part);
      append(interface_selector, part);
      append(KOS_selector_name, ":");
    }
    append(interface_selector, "XBI_args:");
  } else {
    const uint32_t n = KOS_subnodes->length;
    // A simple name is found from the end: the last node, one earlier if a semicolon closed the
    // header, and one earlier again if that node is filler. For "-", type, "area", ";" that is
    // index 3, then 2.
    uint32_t at = n ? n - 1 : 0;
    if (KOS_termination_mode == KOS_TERMINATION_SEMICOLON && at > 0) --at;
    KOS_Node *name = element(KOS_subnodes, at);
    if (is_blank(name)) {
      if (at == 0) {
        header_fault(this, "Simple Method has no name, only filler.\n", KOM_SEVERITY_ALGORITHM_ERROR, name);
      } else {
        name = element(KOS_subnodes, at - 1);
      }
    }
    if (is_name_token(name)) {
      KOF_String *text = name->KOS_normal_form_string();
      append(joined_name, text);
      append(KOS_selector_name, text);
      append(interface_selector, text);
      append(interface_selector, "_XBI_args:");
    } else {
      header_fault(this, "Simple Method has no name.\n", KOM_SEVERITY_ALGORITHM_ERROR, name);
    }
  }
  append(KOS_function_name, class_name_text());
  append(KOS_function_name, "_");
  append(KOS_function_name, joined_name);
}

// Enters the method in the current class and in its documentation record, each only if there is
// one. An unknown scope is reported and goes into the record as an instance method, but not into
// the class. The answer is 1 in each case.
uint8_t KOS_Method_Declaration::KOS_declare() {
  KOS_Node_Protocol *current = KOS_context ? KOS_context->current_class : nullptr;
  auto *cls = dynamic_cast<KOS_Class_Declaration *>(current);
  KOS_Documentation_Record *record = cls ? cls->get_KOS_class_documentation() : nullptr;
  if (KOS_scope == KOS_METHOD_SCOPE_INSTANCE) {
    if (record) record->KOS_add_instance_method_record(this);
    if (cls) cls->KOS_add_instance_method(this);
  } else if (KOS_scope == KOS_METHOD_SCOPE_CLASS) {
    if (record) record->KOS_add_class_method_record(this);
    if (cls) cls->KOS_add_class_method(this);
  } else {
    KOM_compiler_fault(KOS_context, "Cannot identify method type.", KOM_SEVERITY_ALGORITHM_ERROR, nullptr, this,
                       ZQ_SEL("KOS_declare"));
    if (record) record->KOS_add_instance_method_record(this);
  }
  return 1;
}

// Makes the arguments visible to the statements of a body. It needs a parsed declaration, and a
// scope that is not a directive block is ignored. An argument already bound to this block is
// skipped, so a repeated call takes no second place in the frame.
void KOS_Method_Declaration::KOS_register_declarations_in(KOS_Node_Protocol *scope) {
  auto *block = dynamic_cast<KOS_Directive_Block *>(scope);
  if (!block) return;
  for (uint32_t i = 0; i < KOS_arguments->length; ++i) {
    auto *piece = dynamic_cast<KOS_Node_Protocol *>(KOS_arguments->elements[i]);
    auto *symbol = dynamic_cast<KOS_Common_Identifier *>(KOS_method_piece_symbol(piece));
    KOS_Method_Type_Block *type_block = KOS_method_piece_type_block(piece);
    // An argument written without a type declares nothing in the body.
    if (!symbol || !type_block || symbol->get_KOS_binding() == block) continue;
    // The type has to be known before storage is asked for, because its size decides how much is
    // taken. A missing type or one of size zero takes one unit, which gives each argument an
    // offset of its own.
    if (symbol->KOS_type == RTK_type_deferred) symbol->KOS_type = type_block->get_KOS_declared_type();
    // The body's statements read the argument where the body keeps it: a
    // place of its own in the body's frame, as a local variable has.
    RTK_Type *type = symbol->KOS_type;
    const uint32_t offset = block->KOS_declare_storage(type && type->RTK_byte_size ? type->RTK_byte_size : 1, 1);
    if (offset == 0xFFFFFFFFu) {
      KOM_compiler_fault(KOS_context, "Storage frame is full.", KOM_SEVERITY_ERROR, symbol, this,
                         ZQ_SEL("KOS_register_declarations_in:"));
      // This argument stays unbound, and the loop goes on to the next, which may be smaller and
      // still fit.
      continue;
    }
    symbol->KOS_symbol_storage = block->get_KOS_symbol_storage();
    symbol->KOS_storage_offset = offset;
    symbol->set_KOS_binding(block);
    block->KOS_add_declaration(symbol);
  }
}

// The reverse of the registration. Only symbols bound to this very block are touched, so arguments
// that were skipped or are bound to another block keep their state.
void KOS_Method_Declaration::KOS_unregister_declarations_from(KOS_Node_Protocol *scope) {
  auto *block = dynamic_cast<KOS_Directive_Block *>(scope);
  if (!block) return;
  KOF_Object_Array *list = block->KOS_declarations;
  for (uint32_t i = 0; i < KOS_arguments->length; ++i) {
    auto *piece = dynamic_cast<KOS_Node_Protocol *>(KOS_arguments->elements[i]);
    auto *symbol = dynamic_cast<KOS_Common_Identifier *>(KOS_method_piece_symbol(piece));
    if (!symbol || symbol->get_KOS_binding() != block) continue;
    for (uint32_t j = 0; j < list->length; ++j) {
      if (list->elements[j] != symbol) continue;
      // Closes the gap by moving the later entries down one place, which keeps the order of the
      // remaining declarations.
      for (uint32_t m = j; m + 1 < list->length; ++m) list->elements[m] = list->elements[m + 1];
      --list->length;
      break;
    }
    // Clearing the binding is what allows a later registration in the same block, since that step
    // skips symbols it finds bound there.
    symbol->set_KOS_binding(nullptr);
    symbol->KOS_symbol_storage = nullptr;
    symbol->KOS_storage_offset = 0;
  }
}

int32_t KOS_Method_Declaration::casttime() const {
  return attribute_block ? attribute_block->KOS_casttime : KOS_CASTTIME_UNSPECIFIED;
}

namespace {

// Writes the subnodes in the header translation, one blank between two
// nodes where the spacing rule asks for it.
void write_spaced(KOF_Object_Array *nodes, KOF_String *output) {
  KOS_Node *previous = nullptr;
  for (uint32_t i = 0; nodes && i < nodes->length; ++i) {
    KOS_Node *node = element(nodes, i);
    // The terminator is left out because the caller ends the line with its own semicolon.
    if (!node || dynamic_cast<KOS_Terminator_Token *>(node)) continue;
    if (previous) {
      // Each node says what spacing it wants on either side. One side asking for a blank always is
      // enough, while the word spacing needs both sides, so two names are parted but a name and a
      // colon need not be.
      const uint32_t after = previous->get_KOS_trailing_spacing(), before = node->get_KOS_leading_spacing();
      if (after == KOS_SPACING_ALWAYS || before == KOS_SPACING_ALWAYS ||
          (after == KOS_SPACING_WORD && before == KOS_SPACING_WORD))
        append(output, " ");
    }
    if (auto *piece = dynamic_cast<KOS_Expression *>(node); piece && !dynamic_cast<KOS_Block *>(node)) {
      // A piece is written by the same rule from the inside. The inner call starts without a
      // previous node, so the blank between two pieces is decided once, out here, by the pieces
      // themselves.
      write_spaced(piece->KOS_subnodes, output);
    } else {
      node->KOS_write_interface_text(output);
    }
    previous = node;
  }
}

// A piece in the header translation: "part:(type)symbol".
void write_piece(KOS_Node_Protocol *piece, KOF_String *output, bool header) {
  KOF_Object_Array *elements = piece ? piece->get_KOS_subnodes() : nullptr;
  for (uint32_t i = 0; elements && i < elements->length; ++i) {
    KOS_Node *node = element(elements, i);
    if (!node || is_blank(node)) continue;
    if (node->KOS_syntax_kind == KOS_SK_METHOD_SEPARATOR) {
      append(output, ":");
      continue;
    }
    if (header) node->KOS_write_interface_text(output);
    else node->KOS_write_implementation_text(output);
  }
}

}  // namespace

void KOS_Method_Declaration::KOS_write_interface_text(KOF_String *output) {
  if (KOS_access == KOS_ACCESS_PRIVATE) return;
  write_spaced(KOS_subnodes, output);
  append(output, ";\n");
}

// An unknown scope is reported but still written with "-", so the output remains a complete method
// head. Neither this form nor the C form below writes an ending; the header writer adds ";"
// itself.
void KOS_Method_Declaration::write_objc_form(KOF_String *output, bool header) {
  if (KOS_scope == KOS_METHOD_SCOPE_UNKNOWN) {
    const ZQ_Selector selector =
        header ? ZQ_SEL("KOS_write_objc_header_text:") : ZQ_SEL("KOS_write_implementation_text:");
    KOM_compiler_fault(KOS_context, "Unknown method type.", KOM_SEVERITY_ALGORITHM_ERROR, nullptr, this, selector);
  }
  append(output, KOS_scope == KOS_METHOD_SCOPE_CLASS ? "+ " : "- ");
  // The action type replaces the return type in the header only. In the source the same method is
  // written with its own return type, or void without one.
  if (header && attribute_block && attribute_block->KOS_type_attribute == 0) append(output, "(IBAction)");
  else if (return_type_block) header ? return_type_block->KOS_write_interface_text(output)
                                         : return_type_block->KOS_write_implementation_text(output);
  else append(output, "(void)");
  if (KOS_argument_count == 0) {
    append(output, KOS_selector_name);
    return;
  }
  for (uint32_t i = 0; i < KOS_arguments->length; ++i) {
    append(output, " ");
    write_piece(dynamic_cast<KOS_Node_Protocol *>(KOS_arguments->elements[i]), output, header);
  }
}

// The method as a C function with the receiver as first parameter. In a class Shape, "-
// (int)at:(int)x with:y" becomes "int Shape_at_with(Shape* self, int x, id y)", with "extern " in
// front for a header.
void KOS_Method_Declaration::write_c_function_form(KOF_String *output, bool header) {
  if (header) append(output, "extern ");
  if (return_type_block) {
    return_type_block->KOS_write_c_type(output);
    append(output, " ");
  } else {
    append(output, "void ");
  }
  append(output, KOS_function_name);
  append(output, "(");
  append(output, class_name_text());
  append(output, "* self");
  for (uint32_t i = 0; i < KOS_arguments->length; ++i) {
    auto *argument = dynamic_cast<KOS_Node_Protocol *>(KOS_arguments->elements[i]);
    append(output, ", ");
    if (KOS_Method_Type_Block *type = KOS_method_piece_type_block(argument)) {
      type->KOS_write_c_type(output);
      append(output, " ");
    } else {
      append(output, "id ");
    }
    if (KOS_Node *symbol = KOS_method_piece_symbol(argument))
      header ? symbol->KOS_write_interface_text(output) : symbol->KOS_write_implementation_text(output);
  }
  append(output, ")");
}

// Where a method may appear in the header depends on its cast time. Inline ones are never listed,
// compile ones appear as C functions only after the class's end, indirection ones only before it,
// and the rest are written wherever this is called. Private methods are left out altogether.
void KOS_Method_Declaration::KOS_write_objc_header_text(KOF_String *output) {
  if (KOS_access == KOS_ACCESS_PRIVATE) return;
  if (KOS_subnodes->length == 0) {
    KOM_compiler_fault(KOS_context, "Encountered no subnodes in method prototype. Will continue.",
                       KOM_SEVERITY_ALGORITHM_ERROR, nullptr, this, ZQ_SEL("KOS_write_objc_header_text:"));
    return;
  }
  auto *cls = dynamic_cast<KOS_Class_Declaration *>(KOS_context ? KOS_context->current_class : nullptr);
  // An output position of -1 is read as the class's part being finished, and a missing class
  // counts the same.
  const bool after_end = !cls || cls->get_KOS_output_position() == -1;
  const int32_t k = casttime();
  if (k == KOS_CASTTIME_INLINE) return;
  if (k == KOS_CASTTIME_COMPILE) {
    if (!after_end) return;
    write_c_function_form(output, true);
  } else if (k == KOS_CASTTIME_INDIRECTION) {
    if (after_end) return;
    write_objc_form(output, true);
  } else {
    write_objc_form(output, true);
  }
  append(output, ";\n");
}

void KOS_Method_Declaration::KOS_write_implementation_text(KOF_String *output) {
  if (KOS_subnodes->length == 0) {
    KOM_compiler_fault(KOS_context, "Encountered no subnodes in method prototype. Will continue.",
                       KOM_SEVERITY_ALGORITHM_ERROR, nullptr, this, ZQ_SEL("KOS_write_implementation_text:"));
    return;
  }
  const int32_t k = casttime();
  if (k == KOS_CASTTIME_INLINE) {
    append(output, "inline ");
    // Inline and compile differ only by the leading word. Indirection takes the last branch and
    // has an ordinary method in the source.
    write_c_function_form(output, false);
  } else if (k == KOS_CASTTIME_COMPILE) {
    write_c_function_form(output, false);
  } else {
    write_objc_form(output, false);
  }
}

void KOS_Method_Declaration::KOS_write_documentation(KOF_String *output) {
  // The body's documentation blocks (of a definition form) are looked up
  // through the documentation-block queries once the body is known.
  KOS_Node_Protocol *d = documentation_place(this);
  append(output, "\n<P><font size=+1><b><a name=\"");
  // The function name is the anchor, and KOS_write_html_index_entry links to the same name. Both
  // must use the same string or the index entries lead nowhere.
  append(output, KOS_function_name);
  append(output, "\">");
  append(output, KOS_selector_name);
  append(output, "</a>\n</b></font>\n<P>\n\n<ul>\n<code>");
  if (KOS_scope == KOS_METHOD_SCOPE_UNKNOWN)
    KOM_compiler_fault(KOS_context, "Unknown method type.", KOM_SEVERITY_ALGORITHM_ERROR, nullptr, this,
                       ZQ_SEL("KOS_write_documentation:"));
  append(output, KOS_scope == KOS_METHOD_SCOPE_CLASS ? "+" : "-");
  append(output, " ");
  if (return_type_block) return_type_block->KOS_write_documentation(output);
  else append(output, "(void)");
  if (KOS_argument_count == 0) {
    append(output, "<b>");
    append(output, KOS_selector_name);
    append(output, "</b>");
  } else {
    for (uint32_t i = 0; i < KOS_arguments->length; ++i) {
      auto *argument = dynamic_cast<KOS_Node_Protocol *>(KOS_arguments->elements[i]);
      if (argument) argument->KOS_write_html_signature_part(output);
      append(output, " ");
    }
  }
  append(output, "</code>");
  const bool returns = KOS_return_type && KOS_return_type != RTK_type_void;
  // A void method without arguments gets no table. The return row appears whenever the type is
  // anything but void, so a return type that could not be resolved is listed as well.
  if (KOS_argument_count > 0 || returns) {
    append(output,
           "<UL>\n<P>\n<TABLE BORDER=\"0\" CELLPADDING=\"3\" CELLSPACING=\"1\" WIDTH=600>\n"
           "<TR BGCOLOR=\"#FFFFFF\">\n<TD VALIGN=TOP ALIGN=LEFT COLSPAN=3><FONT SIZE=\"-1\">Argument "
           "Descriptions:</FONT>\n</TD>\n</TR>\n");
    uint32_t row = 0;
    if (returns) {
      append(output, "<TR BGCOLOR=\"#EDEDED\">\n<TD VALIGN=TOP NOWRAP><I>Return</I>\n</TD>\n<TD VALIGN=TOP WIDTH=10>\n");
      KOS_Documentation_Block *block = KOS_documentation_for_variable_in(d, KOS_method_key(0));
      if (block) {
        static const char *const marks[3] = {"<FONT COLOR=\"#0000FF\">&bull;</FONT>",
                                             "<FONT COLOR=\"#00FF00\">&bull;</FONT>",
                                             "<FONT COLOR=\"#FF0000\">&bull;</FONT>"};
        KOS_Attribute_Block *list = block->get_KOS_attribute_block();
        for (uint32_t m = 0; m < 3; ++m)
          if (list && list->KOS_choice_for_keyword(KOS_method_key(m + 1))) append(output, marks[m]);
        append(output, "</TD><TD VALIGN=TOP>");
        block->KOS_write_documentation(output);
      } else {
        append(output, " </TD><TD VALIGN=TOP>Argument description forthcoming.");
      }
      append(output, "\n</TD>\n</TR>\n");
      // The return row was row 0, so the arguments are numbered from 1 and the grey shades go on
      // alternating.
      row = 1;
    }
    for (uint32_t i = 0; i < KOS_arguments->length; ++i)
      if (auto *argument = dynamic_cast<KOS_Node_Protocol *>(KOS_arguments->elements[i]))
        argument->KOS_write_html_argument_row_into(int32_t(row + i), output);
    append(output,
           "<TR BGCOLOR=\"#FFFFFF\">\n<TD VALIGN=TOP ALIGN=RIGHT COLSPAN=3><FONT SIZE=\"-1\"><FONT "
           "COLOR=\"#0000FF\">&bull;</FONT>Read Only; <FONT COLOR=\"#00FF00\">&bull;</FONT>Maintains Reference; "
           "<FONT COLOR=\"#FF0000\">&bull;</FONT>New Owned By Caller</FONT></TD>\n</TR>\n");
    append(output, "</TABLE>\n</UL>");
  }
  append(output, "\n\n<P>\n");
  KOS_Documentation_Block *overview = KOS_overview_documentation_in(d);
  if (overview) overview->KOS_write_documentation(output);
  else append(output, "Method description forthcoming.\n");
  append(output, "\n");
  // This looks at the method's own attribute list, not at a documentation block: read_only there
  // speaks of the receiver, while the same key in a block above marks one argument or the return
  // value.
  if (attribute_block && attribute_block->KOS_choice_for_keyword(KOS_method_key(1)))
    append(output, "<P>\n<FONT COLOR=\"#0000FF\">&diams;</FONT> This method does not alter the receiver.");
  KOS_Documentation_Block *see_also = KOS_html_documentation_for_description_in(d, KOS_method_key(4));
  if (see_also) {
    append(output, "<P><B>See Also:</B> ");
    see_also->KOS_write_documentation(output);
    append(output, "\n");
  }
  append(output, "\n</UL>\n\n");
}

void KOS_Method_Declaration::KOS_write_html_index_entry(KOF_String *output) {
  append(output, "\n<A HREF=\"#");
  append(output, KOS_function_name);
  append(output, "\">");
  append(output, KOS_selector_name);
  append(output, "</A><BR>\n");
}

ZQ_DEFINE_CLASS(KOS_Method_Declaration, KOS_Statement, {}, {})

extern "C" void KOS_method_declaration_class_setup(uint32_t mode) {
  static std::once_flag flag;
  // Asking for one key makes all five, so they exist once the class is set up. KOS_method_key
  // would also make them on first use, so the order of set-up does not matter to its callers.
  KOM_class_setup_once(mode, flag, [] { KOS_Method_Declaration::KOS_method_key(0); });
}
extern "C" void KOS_method_type_block_class_setup(uint32_t mode) {
  KOM_mark_class_set_up<KOS_Method_Type_Block>(mode);
}
