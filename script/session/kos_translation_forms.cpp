/*
 * Turns parsed literal, forward-declaration, translation and function forms into Objective-C text.
 * For the two attribute forms, KOS_finish_parse decodes the form's parenthesised list into an
 * owned attribute block, and the writers later read what it found, so parsing has to come first. A
 * translation statement only forwards each writer to its main subnode. A function definition
 * collects declarations and access from its header at parse time, and builds separate method text
 * from a name and argument lists that callers fill in beforehand. Class names and enclosing access
 * are read from the shared context at the moment of the call, so they depend on where the session
 * then stands.
 */
#include "script/session/kos_translation_forms.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_names.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/rtk_type.h"
#include "script/core/rtk_type_composite.h"
#include "script/core/xbi_context.h"
#include "script/parser/kos_declaration_statement.h"
#include "script/parser/kos_scanner.h"
#include "script/parser/kos_identifier.h"
#include "script/parser/kos_token.h"
#include "script/session/kos_attribute_block.h"
#include "script/session/kos_class_declaration.h"

#include <cstring>
#include <string>

namespace {

// The index is the literal kind itself, so the order must match the KOS_LITERAL_ constants. It is
// also the order of preference when a list answers to several of these words.
const char *const k_literal_kind_words[KOS_LITERAL_KIND_COUNT] = {
    "class", "class_entry", "class_name", "key", "method", "method_name", "string",
};

// The text must not be null when there is an output, because its length is measured with strlen.
void forms_append(KOF_String *output, const char *text) {
  if (output) output->KOF_append_characters_length(text, uint32_t(std::strlen(text)));
}

// A null or empty string adds nothing, which lets callers pass current_class_name() without
// testing it first.
void forms_append(KOF_String *output, const KOF_String *text) {
  if (output && text && text->length) output->KOF_append_characters_length(text->characters, text->length);
}

// The temporary string lives until the end of the full expression, so the pointer from c_str()
// stays valid during the append.
void forms_append_unsigned(KOF_String *output, uint32_t value) { forms_append(output, std::to_string(value).c_str()); }

// Key is the one real kind left out: its symbol is written as it stands and need not be a quoted
// string, so neither the parse check nor the decoding applies to it.
bool forms_kind_uses_value(int32_t kind) {
  return kind == KOS_LITERAL_CLASS || kind == KOS_LITERAL_CLASS_ENTRY || kind == KOS_LITERAL_CLASS_NAME ||
         kind == KOS_LITERAL_METHOD || kind == KOS_LITERAL_METHOD_NAME || kind == KOS_LITERAL_STRING;
}

// The form's list as written (its body, the parenthesis group), decoded.
KOS_Attribute_Block *forms_decoded_list(KOS_Form *form) {
  // Null when the form has no body. The callers store the result in a member that their
  // destructors release, so the reference passes to them.
  KOS_Node *group = form->get_KOS_form_body();
  return group ? KOS_Attribute_Block::KOS_attribute_block_from_group_parent(group, form) : nullptr;
}

}  // namespace

// ---- Literal translation ----

KOS_Literal_Translation *KOS_Literal_Translation::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Form::KOS_init_with_context(context);
  KOS_literal_translation_class_setup(1);
  KOS_form_kind = KOS_FORM_ATTRIBUTES;
  return this;
}

// The argument is not released here: it points at a node reached through the attribute block and
// is of use only while that block lives.
KOS_Literal_Translation::~KOS_Literal_Translation() { ZQ_RELEASE(attribute_block); }

const char *KOS_Literal_Translation::KOS_literal_kind_word(int32_t kind) {
  return kind >= 0 && kind < KOS_LITERAL_KIND_COUNT ? k_literal_kind_words[kind] : nullptr;
}

// The first item gets priority over table order. With method = "run" followed by class = "Shape",
// the first pass picks method; the table-order search alone would have picked class, which comes
// earlier. When nothing matches, the kind stays KOS_LITERAL_NONE and the argument null, and the
// writer then produces no text.
void KOS_Literal_Translation::KOS_determine_literal_kind() {
  literal_kind = KOS_LITERAL_NONE;
  argument = nullptr;
  // A first item that is a plain token has no "word = value" shape, so it skips this pass and is
  // left to the search over the whole list.
  if (!attribute_block || attribute_block->KOS_item_count() == 0) return;
  // A first item "word = value" whose word is a kind word.
  if (KOS_Node_Protocol *first = attribute_block->KOS_item_at(0); first && !dynamic_cast<KOS_Token *>(first)) {
    for (int32_t kind = 0; kind < KOS_LITERAL_KIND_COUNT; ++kind) {
      ZQ_Ref<KOF_String> word(KOF_new_string(k_literal_kind_words[kind]));
      if (KOS_Node_Protocol *value = first->KOS_value_node_for_keyword(word.get())) {
        literal_kind = kind;
        argument = value;
        return;
      }
    }
  }
  // Otherwise the first kind word, in table order, the list answers.
  for (int32_t kind = 0; kind < KOS_LITERAL_KIND_COUNT; ++kind) {
    ZQ_Ref<KOF_String> word(KOF_new_string(k_literal_kind_words[kind]));
    if (KOS_Node_Protocol *value = attribute_block->KOS_value_node_for_keyword(word.get())) {
      literal_kind = kind;
      argument = value;
      return;
    }
  }
}

// Returns a new string that the caller must release, or null when the argument is not a
// double-quoted constant. Both callers hold it in a ZQ_Ref.
KOF_String *KOS_Literal_Translation::value_string() {
  KOF_String *symbol = argument ? argument->get_KOS_token_symbol() : nullptr;
  // The length test has to come first. A lone quote character would pass as both opening and
  // closing quote, and length - 2 would then wrap round to a huge unsigned count.
  if (!symbol || symbol->length < 2 || symbol->characters[0] != '"' || symbol->characters[symbol->length - 1] != '"')
    return nullptr;
  KOF_String *value = (new KOF_String)->KOF_init_with_capacity(symbol->length);
  KOS_decode_string_escapes(value, symbol->characters + 1, symbol->length - 2);
  return value;
}

// The order matters: the kind and argument are derived from the new block, so they are worked out
// again as soon as it replaces the old one. Faults are reported through the context, yet the
// result is still 1, so a bad literal does not stop the parse by its return value.
uint8_t KOS_Literal_Translation::KOS_finish_parse() {
  ZQ_RELEASE(attribute_block);
  attribute_block = forms_decoded_list(this);
  KOS_determine_literal_kind();
  // These three kinds are typed as pointers; for the other kinds KOS_type is left as it was.
  if (literal_kind == KOS_LITERAL_KEY || literal_kind == KOS_LITERAL_STRING || literal_kind == KOS_LITERAL_METHOD)
    KOS_type = RTK_type_pointer;
  if (forms_kind_uses_value(literal_kind)) {
    ZQ_Ref<KOF_String> value(value_string());
    if (!value) {
      KOM_compiler_fault(KOS_context, "Literal value is not a string constant.", KOM_SEVERITY_ERROR, this, this,
                         ZQ_SEL("KOS_finish_parse"));
    } else if (literal_kind == KOS_LITERAL_METHOD) {
      // A selector name: a word, or words each closed by ":".
      bool well_formed = value->length > 0;
      // The loop stops at the first character outside letters, digits, "_" and ":". So "add:to:"
      // passes, while "add to" fails at the space.
      for (uint32_t i = 0; well_formed && i < value->length; ++i) {
        const char c = value->characters[i];
        well_formed = c == '_' || c == ':' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      }
      // The loop accepts digits in every position, so a leading one is ruled out separately:
      // "draw2" passes and "2draw" does not.
      if (well_formed && value->characters[0] >= '0' && value->characters[0] <= '9') well_formed = false;
      // A malformed name is never looked up. It ends with a null selector, just like a name the
      // look-up does not find, and both get the same report.
      selector = well_formed ? KOF_selector_from_string(value.get()) : nullptr;
      if (!selector)
        KOM_compiler_fault(KOS_context, "Selector is not in the program's image.", KOM_SEVERITY_ERROR, this, this,
                           ZQ_SEL("KOS_finish_parse"));
    }
  }
  return 1;
}

// Running the form does nothing and reports success; its work is done at parse time and in the
// writer.
uint8_t KOS_Literal_Translation::KOS_execute_node_with_thread(XBI_Context *) { return 1; }

void KOS_Literal_Translation::KOS_write_implementation_text(KOF_String *output) {
  if (!output || literal_kind == KOS_LITERAL_NONE || !argument) return;
  ZQ_Ref<KOF_String> value(forms_kind_uses_value(literal_kind) ? value_string() : nullptr);
  // KOS_finish_parse reports a value that is not a string constant, so the writer just leaves it
  // out without a second report.
  if (forms_kind_uses_value(literal_kind) && !value) return;
  const char *quote = "\"";
  switch (literal_kind) {
    case KOS_LITERAL_CLASS:
      forms_append(output, "KOF_class_from_string_cover(@");
      forms_append(output, quote);
      forms_append(output, value.get());
      forms_append(output, quote);
      forms_append(output, ")");
      break;
    // The value "Shape" is written as {"Shape", 5U}; the count is the length of the decoded value,
    // without the quotes.
    case KOS_LITERAL_CLASS_ENTRY:
      forms_append(output, "{");
      forms_append(output, quote);
      forms_append(output, value.get());
      forms_append(output, quote);
      forms_append(output, ", ");
      forms_append_unsigned(output, value->length);
      forms_append(output, "U}");
      break;
    // Both kinds produce the same call. For "Shape" its arguments after a_string_link are "Shape"
    // and 5U.
    case KOS_LITERAL_CLASS_NAME:
    case KOS_LITERAL_STRING:
      forms_append(output, "KOF_String_Segment_KOF_link_to_char_c_array_length(a_string_link, ");
      forms_append(output, quote);
      forms_append(output, value.get());
      forms_append(output, quote);
      forms_append(output, ", ");
      forms_append_unsigned(output, value->length);
      forms_append(output, "U)");
      break;
    // The symbol already carries its own quotes, so none are added, and the two are taken off the
    // count: the six characters of "name" give {"name", 4}. Unlike the other counts, this one has
    // no U suffix.
    case KOS_LITERAL_KEY: {
      KOF_String *symbol = argument->get_KOS_token_symbol();
      const uint32_t length = symbol ? symbol->length : 0;
      forms_append(output, "{");
      forms_append(output, symbol);
      forms_append(output, ", ");
      forms_append_unsigned(output, length >= 3 ? length - 2 : length);
      forms_append(output, "}");
      break;
    }
    // The text comes from the decoded value and not from the selector found at parse time:
    // "add:to:" becomes @selector(add:to:).
    case KOS_LITERAL_METHOD:
      forms_append(output, "@selector(");
      forms_append(output, value.get());
      forms_append(output, ")");
      break;
    case KOS_LITERAL_METHOD_NAME:
      forms_append(output, quote);
      forms_append(output, value.get());
      forms_append(output, quote);
      break;
    default: break;
  }
}

ZQ_DEFINE_CLASS(KOS_Literal_Translation, KOS_Form, {}, {})

// ---- Class forward declaration ----

KOS_Class_Forward_Declaration *KOS_Class_Forward_Declaration::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Form::KOS_init_with_context(context);
  KOS_class_forward_declaration_class_setup(1);
  KOS_form_kind = KOS_FORM_FORWARD_DECLARATION;
  return this;
}

KOS_Class_Forward_Declaration::~KOS_Class_Forward_Declaration() { ZQ_RELEASE(attribute_block); }

// The node named by the list's "class" item, still belonging to the list. Null means there is
// nothing to declare, and the parse step and both writers then do nothing.
KOS_Node *KOS_Class_Forward_Declaration::class_value() {
  if (!attribute_block) return nullptr;
  ZQ_Ref<KOF_String> word(KOF_new_string("class"));
  auto *value = dynamic_cast<KOS_Node *>(attribute_block->KOS_value_node_for_keyword(word.get()));
  // A bare "class" answers itself: no class is named.
  if (auto *token = dynamic_cast<KOS_Token *>(value); token && token->KOS_token_equals_bytes_length("class", 5))
    return nullptr;
  return value;
}

uint8_t KOS_Class_Forward_Declaration::KOS_finish_parse() {
  ZQ_RELEASE(attribute_block);
  attribute_block = forms_decoded_list(this);
  // The returned type is dropped, so the call is made purely for its effect, and only when a class
  // is really named.
  if (KOS_Node *value = class_value()) RTK_Type_Class::RTK_base_type_using_token(value);
  return 1;
}

uint8_t KOS_Class_Forward_Declaration::KOS_execute_node_with_thread(XBI_Context *) { return 1; }

// Looks at the context's current block when called, so the writers must run while the enclosing
// block is current. The first cast that succeeds decides, which makes an attributed block answer
// with its inherited access. With no block of a known type the answer is -1.
int32_t KOS_Class_Forward_Declaration::enclosing_access() {
  KOS_Node_Protocol *block = KOS_context ? KOS_context->current_block : nullptr;
  if (auto *attributed = dynamic_cast<KOS_Attributed_Block *>(block)) return attributed->KOS_inherited_access();
  if (auto *declaration = dynamic_cast<KOS_Class_Declaration *>(block)) return declaration->get_KOS_access();
  if (auto *plain = dynamic_cast<KOS_Block *>(block)) return plain->get_KOS_access();
  return -1;
}

// Header counterpart of KOS_write_objc_source_text. A private enclosing block keeps the "@class"
// out of the header, and a public one keeps it out of the source; an access that is neither passes
// that test in both writers. Only "@class " and the name are written, with no semicolon or line
// end.
void KOS_Class_Forward_Declaration::KOS_write_objc_header_text(KOF_String *output) {
  if (!attribute_block || enclosing_access() == KOS_ACCESS_PRIVATE || attribute_block->get_KOS_access() == KOS_ACCESS_PRIVATE)
    return;
  if (KOS_Node *value = class_value()) {
    forms_append(output, "@class ");
    value->KOS_write_source_text(output);
  }
}

void KOS_Class_Forward_Declaration::KOS_write_objc_source_text(KOF_String *output) {
  if (!attribute_block || enclosing_access() == KOS_ACCESS_PUBLIC || attribute_block->get_KOS_access() == KOS_ACCESS_PRIVATE)
    return;
  if (KOS_Node *value = class_value()) {
    forms_append(output, "@class ");
    value->KOS_write_implementation_text(output);
  }
}

ZQ_DEFINE_CLASS(KOS_Class_Forward_Declaration, KOS_Form, {}, {})

// ---- Translation statement ----

KOS_Translation_Statement *KOS_Translation_Statement::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Statement::KOS_init_with_context(context);
  KOS_translation_statement_class_setup(1);
  return this;
}

// The main subnode is the first one, or the second when the first is filler. No subnodes at all
// gives null silently, while a lone filler is reported as a fault. The selector is that of the
// calling writer, so the report names the method that needed the node.
KOS_Node *KOS_Translation_Statement::KOS_primary_node(ZQ_Selector selector) {
  KOF_Object_Array *nodes = KOS_subnodes;
  if (!nodes || nodes->length == 0) return nullptr;
  auto *first = dynamic_cast<KOS_Node *>(static_cast<ZQ_Root *>(nodes->elements[0]));
  if (!first || first->KOS_node_class != KOS_NODE_FILLER) return first;
  if (nodes->length == 1) {
    KOM_compiler_fault(KOS_context, "Translation statement without primary node", KOM_SEVERITY_ALGORITHM_ERROR, first,
                       this, selector);
    return nullptr;
  }
  return dynamic_cast<KOS_Node *>(static_cast<ZQ_Root *>(nodes->elements[1]));
}

void KOS_Translation_Statement::KOS_write_interface_text(KOF_String *output) {
  if (KOS_Node *node = KOS_primary_node(ZQ_SEL("KOS_write_interface_text:"))) node->KOS_write_interface_text(output);
}

void KOS_Translation_Statement::KOS_write_source_text(KOF_String *output) {
  if (KOS_Node *node = KOS_primary_node(ZQ_SEL("KOS_write_source_text:"))) node->KOS_write_source_text(output);
}

void KOS_Translation_Statement::KOS_write_implementation_text(KOF_String *output) {
  if (KOS_Node *node = KOS_primary_node(ZQ_SEL("KOS_write_implementation_text:")))
    node->KOS_write_implementation_text(output);
}

ZQ_DEFINE_CLASS(KOS_Translation_Statement, KOS_Statement, {}, {})

extern "C" {
void KOS_literal_translation_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Literal_Translation>(mode); }
void KOS_class_forward_declaration_class_setup(uint32_t mode) {
  KOM_mark_class_set_up<KOS_Class_Forward_Declaration>(mode);
}
void KOS_translation_statement_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Translation_Statement>(mode); }
}

// ---- Function definition ----

namespace {

constexpr uint32_t k_function_argument_capacity = 28;
constexpr uint32_t k_function_declaration_capacity = 24;
constexpr uint32_t k_function_name_capacity = 1024;

// Null, or a node that is not a token, simply answers false, so callers can pass an element that
// may not exist.
bool function_is_word(KOS_Node *node, const char *word) {
  auto *token = dynamic_cast<KOS_Token *>(node);
  return token && token->KOS_token_equals_bytes_length(word, uint32_t(std::strlen(word)));
}

}  // namespace

KOS_Function_Definition *KOS_Function_Definition::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Form::KOS_init_with_context(context);
  KOS_function_definition_class_setup(1);
  KOS_form_kind = KOS_FORM_FUNCTION_DEFINITION;
  // Public is the default; KOS_finish_parse changes it only when it meets "static".
  access = KOS_ACCESS_PUBLIC;
  argument_names = (new KOF_String_List)->KOF_init_with_capacity(k_function_argument_capacity);
  argument_types = (new KOF_String_List)->KOF_init_with_capacity(k_function_argument_capacity);
  declarations = (new KOF_Object_Array)->KOF_init_with_capacity(k_function_declaration_capacity);
  // Set before any entry goes in. KOS_finish_parse empties this array by setting its length to 0,
  // which releases nothing, so the array must not hold references to its entries.
  declarations->set_KOF_ownership_mode(0);
  function_name = (new KOF_String)->KOF_init_with_capacity(k_function_name_capacity);
  return this;
}

KOS_Function_Definition::~KOS_Function_Definition() {
  ZQ_RELEASE(argument_names);
  ZQ_RELEASE(argument_types);
  ZQ_RELEASE(declarations);
  ZQ_RELEASE(function_name);
}

// A prefix that is not an expression leaves the function public with its declarations untouched,
// and still counts as success.
uint8_t KOS_Function_Definition::KOS_finish_parse() {
  auto *prefix = dynamic_cast<KOS_Expression *>(KOS_prefix());
  if (!prefix) return 1;
  // Cleared first so that a repeated parse does not list the same declarations twice.
  declarations->length = 0;
  prefix->KOS_collect_declarations_into(declarations);
  // The first element after the word (and one blank) decides the access.
  uint32_t i = 0;
  // An index past the end gives null, so the tests below stay in bounds for a header that is short
  // or empty.
  auto at = [prefix](uint32_t index) {
    return index < prefix->KOS_subnodes->length
               ? dynamic_cast<KOS_Node *>(static_cast<ZQ_Root *>(prefix->KOS_subnodes->elements[index]))
               : nullptr;
  };
  // For the elements "@@function", blank, "static", the index goes from 0 to 1 past the word and
  // to 2 past the blank, where "static" makes the function private. At most one filler is stepped
  // over at each place, and "static" further along is not noticed.
  if (at(i) && at(i)->KOS_node_class == KOS_NODE_FILLER) ++i;
  if (function_is_word(at(i), "@@function")) ++i;
  if (at(i) && at(i)->KOS_node_class == KOS_NODE_FILLER) ++i;
  if (function_is_word(at(i), "static")) access = KOS_ACCESS_PRIVATE;
  return 1;
}

uint8_t KOS_Function_Definition::KOS_execute_node_with_thread(XBI_Context *) { return 1; }

// Changes the given type in place and returns the same object: a pattern "int" becomes "int()". A
// second call on it would give "int()()", so each type should pass through once.
RTK_Type *KOS_Function_Definition::KOS_build_declared_type(RTK_Type *type) {
  if (!type) return nullptr;
  type->RTK_special_type = 1;
  if (type->RTK_pattern) type->RTK_pattern->KOF_append_characters_length("()", 2);
  return type;
}

// Makes the header's declarations known to the scope and points each symbol token back at it.
// KOS_unregister_declarations_from undoes both and needs the same scope. A scope that is not a
// directive block makes either call do nothing.
void KOS_Function_Definition::KOS_register_declarations_in(KOS_Node_Protocol *scope) {
  auto *block = dynamic_cast<KOS_Directive_Block *>(scope);
  for (uint32_t i = 0; block && i < declarations->length; ++i) {
    auto *declaration = dynamic_cast<KOS_Declaration_Statement *>(static_cast<ZQ_Root *>(declarations->elements[i]));
    // A declaration without a symbol is reported and skipped, and the rest are still registered.
    if (!declaration || !declaration->get_KOS_symbol()) {
      KOM_compiler_fault(KOS_context, "Cannot register a declaration that doesn't have a symbol.",
                         KOM_SEVERITY_ALGORITHM_ERROR, declaration, this, ZQ_SEL("KOS_register_declarations_in:"));
      continue;
    }
    block->KOS_add_declaration(declaration);
    if (auto *symbol = dynamic_cast<KOS_Token *>(declaration->get_KOS_symbol())) symbol->set_KOS_binding(block);
  }
}

void KOS_Function_Definition::KOS_unregister_declarations_from(KOS_Node_Protocol *scope) {
  auto *block = dynamic_cast<KOS_Directive_Block *>(scope);
  for (uint32_t i = 0; block && i < declarations->length; ++i) {
    auto *declaration = dynamic_cast<KOS_Declaration_Statement *>(static_cast<ZQ_Root *>(declarations->elements[i]));
    block->KOS_remove_declaration(declaration);
    auto *symbol = declaration ? dynamic_cast<KOS_Token *>(declaration->get_KOS_symbol()) : nullptr;
    // The binding is cleared only while it still points at this block, so a symbol since bound to
    // another scope keeps that binding.
    if (symbol && symbol->get_KOS_binding() == block) symbol->set_KOS_binding(nullptr);
  }
}

// A missing name or type is added as an empty string. Both lists must grow together, because
// KOS_write_standard_intro uses one index for the two and takes its count from the names.
void KOS_Function_Definition::KOS_add_argument_named_type(KOF_String *name, KOF_String *type) {
  argument_names->KOF_append_c_string(KOF_C_String{name ? name->characters : "", name ? name->length : 0});
  argument_types->KOF_append_c_string(KOF_C_String{type ? type->characters : "", type ? type->length : 0});
}

// Null when there is no context, no current class or no name token. The string belongs to the
// token, so callers must not release it.
KOF_String *KOS_Function_Definition::current_class_name() {
  auto *cls = dynamic_cast<KOS_Class_Declaration *>(KOS_context ? KOS_context->current_class : nullptr);
  KOS_Node_Protocol *token = cls ? cls->get_KOS_class_name_token() : nullptr;
  return token ? token->get_KOS_token_symbol() : nullptr;
}

// In class Shape the text "draw" gives "Shape_draw"; with no current class it gives "_draw". The
// name is added to and never cleared here, so a second call with "fill" would leave
// "Shape_drawShape_fill".
void KOS_Function_Definition::KOS_append_function_name(KOF_String *text) {
  forms_append(function_name, current_class_name());
  forms_append(function_name, "_");
  forms_append(function_name, text);
}

// The function name must have been built by then. The signature is variadic whatever the arguments
// are, and KOS_write_standard_intro writes the code that fetches them. It also relies on the
// parameter name mySelf, for va_start and for the instance values.
void KOS_Function_Definition::KOS_write_function_header(KOF_String *output) {
  forms_append(output, "static void ");
  forms_append(output, function_name);
  forms_append(output, "(ZQRTInstance mySelf, ...)\n");
}

// Writes the opening part of the generated method: trace call, argument variables, instance
// values. Neither this nor the header writes a brace, so the caller must place the opening one
// between them.
void KOS_Function_Definition::KOS_write_standard_intro(KOF_String *output) {
  KOF_String *class_name = current_class_name();
  const uint32_t count = argument_names->length;
  if (count > 0) {
    forms_append(output,
                 "\n/*\nZQRT: Method With Arguments Standard Intro\nPop variable argument stack\n*/\n\n"
                 "va_list ZQRT_ap;\nva_start(ZQRT_ap, mySelf);\n\n");
    forms_append(output, "if(ZQRT_Trace) {ZQRT_LogMethod(");
    forms_append(output, class_name);
    forms_append(output, ", ");
    forms_append(output, function_name);
    forms_append(output, ", ZQRT_ap, NULL);}\n\n");
    // An argument "count" of type "int" becomes "int count = va_arg(ZQRT_ap, int);". Since va_arg
    // takes values in sequence, arguments must have been added in the order in which they are
    // passed.
    for (uint32_t i = 0; i < count; ++i) {
      forms_append(output, argument_types->elements[i]);
      forms_append(output, " ");
      forms_append(output, argument_names->elements[i]);
      forms_append(output, " = va_arg(ZQRT_ap, ");
      forms_append(output, argument_types->elements[i]);
      forms_append(output, ");\n");
    }
    forms_append(output, "\nva_end(ZQRT_ap);\n\n");
  } else {
    forms_append(output, "\n/*\nZQRT: Method With No Arguments Standard Intro\n*/\n\n");
    forms_append(output, "if(ZQRT_Trace) {ZQRT_LogMethod(");
    forms_append(output, class_name);
    forms_append(output, ", ");
    forms_append(output, function_name);
    forms_append(output, ", NULL, NULL);}\n\n");
  }
  // Written with or without arguments, and last, so the method body can follow directly and use
  // ZQRT_myValues.
  forms_append(output,
               "\nstruct ZQRTU_InstanceValueStruct ZQRT_myValues;\n"
               "ZQRT_AssignInstanceValueStruct(&ZQRT_myValues, mySelf);\n\n/*\nZQRT: Method body\n*/\n\n");
}

// The shared walk behind the header and implementation writers, which differ in the node method
// they pass. Without a usable header or subnodes it reports the fault under the caller's selector
// and writes nothing, not even the line end.
void KOS_Function_Definition::write_elements(KOF_String *output, void (KOS_Node::*writer)(KOF_String *),
                                             ZQ_Selector selector) {
  auto *prefix = dynamic_cast<KOS_Expression *>(KOS_prefix());
  if (!prefix || KOS_subnodes->length == 0) {
    KOM_compiler_fault(KOS_context, "Encountered no subnodes in an expression. Will continue.",
                       KOM_SEVERITY_ALGORITHM_ERROR, nullptr, this, selector);
    return;
  }
  // The header's elements after the word, then the body.
  KOS_Node *previous = nullptr;
  // Original blanks are dropped and spacing is worked out afresh from each pair of neighbours. One
  // space goes in when either side asks for KOS_SPACING_ALWAYS, or when both ask for
  // KOS_SPACING_WORD; a word beside a node that asks for neither is joined to it.
  auto write = [&](KOS_Node *node) {
    if (!node || node->KOS_node_class == KOS_NODE_FILLER) return;
    if (previous) {
      const uint32_t after = previous->get_KOS_trailing_spacing(), before = node->get_KOS_leading_spacing();
      if (after == KOS_SPACING_ALWAYS || before == KOS_SPACING_ALWAYS ||
          (after == KOS_SPACING_WORD && before == KOS_SPACING_WORD))
        forms_append(output, " ");
    }
    (node->*writer)(output);
    previous = node;
  };
  for (uint32_t i = 0; i < prefix->KOS_subnodes->length; ++i) {
    auto *node = dynamic_cast<KOS_Node *>(static_cast<ZQ_Root *>(prefix->KOS_subnodes->elements[i]));
    // Skipped before the write step, so the word never becomes the previous node and cannot cause
    // a space at the start of the line.
    if (function_is_word(node, "@@function")) continue;
    write(node);
  }
  if (KOS_body) {
    if (previous) forms_append(output, " ");
    // The separating space has just been written; forgetting the previous node keeps the spacing
    // rule from adding a second one before the body.
    previous = nullptr;
    write(KOS_body);
  }
  forms_append(output, "\n");
}

void KOS_Function_Definition::KOS_write_objc_header_text(KOF_String *output) {
  // A function found to be static at parse time stays out of the header.
  // KOS_write_implementation_text has no such test, so it still appears there.
  if (access == KOS_ACCESS_PRIVATE) return;
  write_elements(output, &KOS_Node::KOS_write_source_text, ZQ_SEL("KOS_write_objc_header_text:"));
}

void KOS_Function_Definition::KOS_write_implementation_text(KOF_String *output) {
  write_elements(output, &KOS_Node::KOS_write_implementation_text, ZQ_SEL("KOS_write_implementation_text:"));
}

ZQ_DEFINE_CLASS(KOS_Function_Definition, KOS_Form, {}, {})

extern "C" void KOS_function_definition_class_setup(uint32_t mode) {
  KOM_mark_class_set_up<KOS_Function_Definition>(mode);
}
