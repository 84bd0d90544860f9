/*
 * Turns the flat token list of one declaration into a root of type words and an element of "*"s
 * and a name, then gives the name its type. KOS_parse_type_root drives this: it finds the split
 * point, moves the nodes into the two new containers, asks the root for the base type and passes
 * that to the element. The element wraps the base in a composed pointer type when it holds "*"s,
 * and the statement keeps the resulting symbol and type. Lookup, frame allocation and
 * documentation read that symbol, so they have nothing to work on until the parse has run.
 */
#include "script/parser/kos_declaration_statement.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/rtk_type.h"
#include "script/core/rtk_type_database.h"
#include "script/core/rtk_type_derived.h"
#include "script/parser/kos_identifier.h"
#include "script/parser/kos_token.h"
#include "script/parser/kos_type_words.h"

#include <cstring>

namespace {

// The cast answers null for an element that is not a KOS_Node, and the helpers below accept that
// null.
KOS_Node *node_at(KOS_Expression *expression, uint32_t i) {
  return dynamic_cast<KOS_Node *>(expression->KOS_subnodes->elements[i]);
}

// A null node counts as filler, so callers that skip filler need no null check of their own.
bool is_filler(KOS_Node *node) { return !node || node->get_KOS_node_class() == KOS_NODE_FILLER; }

bool text_is(KOS_Node *node, const char *word) {
  // Nodes that are not tokens, and tokens without a string, match no word. The lengths are
  // compared first, so memcmp stays within both texts.
  auto *token = dynamic_cast<KOS_Token *>(node);
  KOF_String *text = token ? token->get_KOS_token_string() : nullptr;
  return text && text->length == std::strlen(word) && std::memcmp(text->characters, word, text->length) == 0;
}

// A plain identifier that names no type of the context: a declared name.
bool is_declarable_name(KOS_Node *node, KOM_Context_State *context) {
  auto *identifier = dynamic_cast<KOS_Common_Identifier *>(node);
  if (!identifier) return false;
  KOF_String *text = identifier->get_KOS_token_string();
  if (!text || !text->length) return false;
  KOS_Type_Words words;
  KOS_type_words_add(&words, text->characters, text->length);
  // KOS_type_words_add sorts the word into the counts of `words`. With other_count still 0 the
  // identifier was a word such as "int", which cannot be a declared name.
  if (words.other_count == 0) return false;  // a C type word
  // Without a context or a database no type name can be recognised, so an identifier that is not a
  // C type word then counts as declarable.
  RTK_Type_Database *database = context ? context->get_RTK_type_database() : nullptr;
  return !(database && database->RTK_type_with_name(text));
}

void append_text(KOF_String *output, const char *text) {
  output->KOF_append_characters_length(text, uint32_t(std::strlen(text)));
}

}  // namespace

// ---- What the roots share ----

namespace {

bool is_storage_class_word(KOS_Node *node) {
  static const char *const words[] = {"static", "extern", "auto", "register", "typedef"};
  for (const char *word : words)
    if (text_is(node, word)) return true;
  return false;
}

}  // namespace

RTK_Type *KOS_type_of_root_words(KOS_Expression *root, bool promote_deferred) {
  if (!root) return RTK_type_unknown;
  const ZQ_Selector selector = ZQ_SEL("KOS_root_type");
  KOM_Context_State *context = root->KOS_context;
  if (!root->KOS_subnodes->length) {
    KOM_compiler_fault(context, "Declaration root is empty", KOM_SEVERITY_ALGORITHM_ERROR, nullptr, root, selector);
    return RTK_type_unknown;
  }
  KOS_Type_Words words;
  uint32_t significant = 0;
  for (uint32_t i = 0; i < root->KOS_subnodes->length; ++i) {
    KOS_Node *node = node_at(root, i);
    if (is_filler(node)) continue;
    ++significant;
    // The change is made on the node itself and outlasts this call. It comes before the
    // storage-class test, so it covers every significant node.
    if (promote_deferred && node->KOS_type == RTK_type_deferred_defines_a_type) node->KOS_type = RTK_type_defines_a_type;
    if (is_storage_class_word(node)) continue;
    auto *token = dynamic_cast<KOS_Token *>(node);
    KOF_String *text = token ? token->get_KOS_token_string() : nullptr;
    if (text) KOS_type_words_add(&words, text->characters, text->length);
  }
  // Storage-class words count as significant although they add nothing to `words`. A root of just
  // "static" therefore passes this check, and KOS_type_for_words decides on an empty word set.
  if (!significant) {
    KOM_compiler_fault(context, "Declaration root is made from filler only", KOM_SEVERITY_ALGORITHM_ERROR, nullptr,
                       root, selector);
    return RTK_type_unknown;
  }
  RTK_Type *type = KOS_type_for_words(&words, context);
  if (!type) {
    KOM_compiler_fault(context, "Declaration root has no type information.", KOM_SEVERITY_ALGORITHM_ERROR, nullptr,
                       root, selector);
    return RTK_type_unknown;
  }
  return type;
}

// The loop returns at the first node that is not filler, so later words have no influence. "static
// int" gives 0 and "int" gives 2; a null, empty or filler-only root also gives 2.
uint32_t KOS_storage_class_of_root_words(KOS_Expression *root) {
  for (uint32_t i = 0; root && i < root->KOS_subnodes->length; ++i) {
    KOS_Node *node = node_at(root, i);
    if (!is_filler(node)) return text_is(node, "static") ? 0 : 2;
  }
  return 2;
}

// ---- Root ----

KOS_Declaration_Root *KOS_Declaration_Root::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Expression::KOS_init_with_context(context);
  KOS_declaration_root_class_setup(1);
  KOS_type = RTK_type_none;
  return this;
}

RTK_Type *KOS_Declaration_Root::KOS_root_type() { return KOS_type_of_root_words(this, false); }

uint32_t KOS_Declaration_Root::KOS_storage_class() { return KOS_storage_class_of_root_words(this); }

ZQ_DEFINE_CLASS(KOS_Declaration_Root, KOS_Expression, {}, {})

// ---- Element ----

KOS_Declaration_Element *KOS_Declaration_Element::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Expression::KOS_init_with_context(context);
  KOS_declaration_element_class_setup(1);
  KOS_type = RTK_type_none;
  return this;
}

// The declared symbol needs no release here: it is one of the subnodes, which the KOS_Expression
// destructor releases.
KOS_Declaration_Element::~KOS_Declaration_Element() { ZQ_RELEASE(KOS_composed_type); }

// One pass counts the "*"s and picks the first identifier as the name; further identifiers are
// ignored. For "**p" with base type "int" the depth is 2, the composed type gets two pointer
// levels, its pattern and name read "int **", and p receives that type.
ZQ_Root *KOS_Declaration_Element::KOS_declare_with_type(RTK_Type *type) {
  uint32_t depth = 0;
  KOS_Common_Identifier *name = nullptr;
  KOS_Node *filler = nullptr;
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i) {
    KOS_Node *node = node_at(this, i);
    if (is_filler(node)) {
      // The first filler node is kept to give the fault below a position. An element with no nodes
      // at all returns null without a report from here.
      filler = filler ? filler : node;
      continue;
    }
    if (text_is(node, "*")) ++depth;
    else if (!name) name = dynamic_cast<KOS_Common_Identifier *>(node);
  }
  if (!name && !depth) {
    if (filler)
      KOM_compiler_fault(KOS_context, "Declaration Element with no detected symbol\n", KOM_SEVERITY_ALGORITHM_ERROR,
                         filler, this, ZQ_SEL("KOS_declare_with_type:"));
    return nullptr;
  }
  RTK_Type *declared = type;
  if (depth) {
    // A repeated call replaces the composed type of the earlier one, so that one is released
    // before the new one is stored.
    ZQ_RELEASE(KOS_composed_type);
    KOS_composed_type = static_cast<RTK_Type_Composition *>((new RTK_Type_Composition)->KOF_init());
    if (type) {
      KOS_composed_type->RTK_add_type(type);
      KOS_composed_type->RTK_pattern->KOF_string_copy_from(type->RTK_name);
    }
    KOF_string_append(KOS_composed_type->RTK_pattern, ' ');
    // Both the type chain and the printed pattern grow by one step per "*", which keeps the name
    // in line with the actual pointer depth.
    for (uint32_t i = 0; i < depth; ++i) {
      KOS_composed_type->RTK_add_resultant_type(RTK_type_pointer);
      KOF_string_append(KOS_composed_type->RTK_pattern, '*');
    }
    KOS_composed_type->RTK_name->KOF_string_copy_from(KOS_composed_type->RTK_pattern);
    declared = KOS_composed_type;
  }
  // Without a name this point is reached only with a depth above 0, so the composed type was built
  // just above and is not null.
  if (!name) return KOS_composed_type;  // a type with no name ("int *")
  name->KOS_is_being_declared = 1;
  // For a pointer, this is the object held by KOS_composed_type. The element keeps the owning
  // reference, and the name and the statement point at the same object.
  name->KOS_type = declared;
  KOS_declared_symbol = name;
  return name;
}

ZQ_DEFINE_CLASS(KOS_Declaration_Element, KOS_Expression, {}, {})

// ---- Statement ----

KOS_Declaration_Statement *KOS_Declaration_Statement::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Statement::KOS_init_with_context(context);
  KOS_declaration_statement_class_setup(1);
  KOS_type = RTK_type_none;
  return this;
}

// For "int *p;" count is 4, end is 3 and split is 1: the root gets "int", the element gets "*" and
// "p", and the ";" is released. Afterwards the statement holds just the root and, if there was a
// declarator, the element.
uint8_t KOS_Declaration_Statement::KOS_parse_type_root() {
  const ZQ_Selector selector = ZQ_SEL("KOS_parse_type_root");
  const uint32_t count = KOS_subnodes->length;
  if (!count) {
    KOM_compiler_fault(KOS_context, "No subexpressions in declaration node.", KOM_SEVERITY_CRITICAL, nullptr, this,
                       selector);
    return 0;
  }
  // Parsed once: the nodes are grouped already.
  if (dynamic_cast<KOS_Declaration_Root *>(node_at(this, 0))) return KOS_defined_type != RTK_type_unknown;
  // The type words run up to the first "*" or declarable name; the rest is
  // the declarator. A terminating ";" belongs to neither.
  uint32_t end = count;
  if (text_is(node_at(this, end - 1), ";")) --end;
  uint32_t split = end;
  for (uint32_t i = 0; i < end && split == end; ++i) {
    KOS_Node *node = node_at(this, i);
    // Node 0 is never a split point, so an unknown leading word still lands in the root: "Foo bar"
    // splits at 1 even when the context has no type Foo.
    if (i > 0 && (text_is(node, "*") || is_declarable_name(node, KOS_context))) split = i;
  }
  bool significant = false;
  for (uint32_t i = 0; i < split; ++i) significant = significant || !is_filler(node_at(this, i));
  // This test runs before any node is moved, so a failure here leaves the statement's subnodes as
  // they were. A lone ";" ends up here too, with split at 0.
  if (!significant) {
    KOM_compiler_fault(KOS_context, "Type node has no type information.", KOM_SEVERITY_ALGORITHM_ERROR,
                       node_at(this, 0), this, selector);
    return 0;
  }
  auto *root = static_cast<KOS_Declaration_Root *>((new KOS_Declaration_Root)->KOS_init_with_parent(this));
  auto *element =
      split < end ? static_cast<KOS_Declaration_Element *>((new KOS_Declaration_Element)->KOS_init_with_parent(this))
                  : nullptr;
  for (uint32_t i = 0; i < count; ++i) {
    KOS_Node *node = node_at(this, i);
    KOS_Expression *owner = i < split ? static_cast<KOS_Expression *>(root)
                            : i < end ? static_cast<KOS_Expression *>(element)
                                      : nullptr;
    if (!owner) {
      node->KOF_release();  // the terminator
      continue;
    }
    // Parent and list change together, since lookups climb through KOS_parent while release goes
    // through the subnode list.
    node->KOS_parent = owner;
    owner->KOS_add_subnode(node);
  }
  // The references have passed to the root and the element. Emptying the list by its length,
  // without releasing, keeps the nodes from being released twice.
  KOS_subnodes->length = 0;
  KOS_add_subnode(root);
  if (element) KOS_add_subnode(element);
  KOS_defined_type = root->KOS_root_type();
  // Type words alone, such as "void", make a complete declaration without a symbol.
  if (!element) return KOS_defined_type != RTK_type_unknown;
  ZQ_Root *declared = element->KOS_declare_with_type(KOS_defined_type);
  if (auto *symbol = dynamic_cast<KOS_Common_Identifier *>(declared)) {
    KOS_symbol = symbol;
    // The symbol's type replaces the base type: for "int *p" the defined type changes from "int"
    // to the composed "int *".
    KOS_defined_type = symbol->KOS_type;
  } else if (auto *type = dynamic_cast<RTK_Type *>(declared)) {
    KOS_defined_type = type;
  } else {
    KOM_compiler_fault(KOS_context, "Could not find declaration symbol.", KOM_SEVERITY_ALGORITHM_ERROR, element, this,
                       selector);
    return 0;
  }
  return KOS_defined_type != RTK_type_unknown;
}

// A match answers the symbol itself. A statement that is not parsed yet, or that declares no name,
// matches nothing.
KOS_Node_Protocol *KOS_Declaration_Statement::KOS_symbol_named(KOF_String *name) {
  KOF_String *text = KOS_symbol ? KOS_symbol->get_KOS_token_string() : nullptr;
  if (!name || !text || text->length != name->length) return nullptr;
  return std::memcmp(text->characters, name->characters, name->length) == 0 ? KOS_symbol : nullptr;
}

KOS_Node_Protocol *KOS_Declaration_Statement::KOS_symbol_named_by_node(KOS_Node_Protocol *node) {
  return node ? KOS_symbol_named(node->get_KOS_token_string()) : nullptr;
}

// The symbol starts where the frame ended: with a frame size of 8 and a 4-byte type, the offset is
// 8 and the frame grows to 12. A symbol without a type takes no room.
void KOS_Declaration_Statement::KOS_allocate_in_frame(KOS_Directive_Block *block) {
  if (!KOS_symbol || !block) return;
  KOS_symbol->KOS_storage_offset = block->KOS_frame_size;
  RTK_Type *type = KOS_symbol->KOS_type;
  block->KOS_frame_size += type ? type->RTK_byte_size : 0;
}

void KOS_Declaration_Statement::KOS_write_documentation(KOF_String *output) {
  if (!output) return;
  KOF_String *name = KOS_symbol ? KOS_symbol->get_KOS_token_string() : nullptr;
  RTK_Type *type = KOS_symbol ? KOS_symbol->KOS_type : nullptr;
  // An unnamed or unparsed declaration still produces a line, with placeholder text. A parsed "int
  // count" gives "int<b>count</b>;<br>".
  if (!name || !type) {
    append_text(output, "NO TYPE<b>NO SYMBOL</b>;<br>\n");
    return;
  }
  output->KOF_append_characters_length(type->RTK_name->characters, type->RTK_name->length);
  append_text(output, "<b>");
  output->KOF_append_characters_length(name->characters, name->length);
  append_text(output, "</b>;<br>\n");
}

ZQ_DEFINE_CLASS(KOS_Declaration_Statement, KOS_Statement, {}, {})

extern "C" void KOS_declaration_root_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Declaration_Root>(mode); }
// The matching KOS_init_with_context calls this with mode 1 after its base class has been
// initialised.
extern "C" void KOS_declaration_element_class_setup(uint32_t mode) {
  KOM_mark_class_set_up<KOS_Declaration_Element>(mode);
}
extern "C" void KOS_declaration_statement_class_setup(uint32_t mode) {
  KOM_mark_class_set_up<KOS_Declaration_Statement>(mode);
}
