/*
 * Turns the words of a script into nodes for identifiers, reserved words, type names and keywords,
 * and gives variable names their run-time loads and stores. The factory looks at the token class
 * and the trimmed word to choose a node class, then leaves the token class on the node. Forming
 * the node branches on that class and afterwards collapses it to the plain identifier or keyword
 * class, so the factory's choice has to come first. Two word tables and their parallel property
 * tables drive the classification, with a word's position serving as its code. For variables,
 * checking stores the symbol's storage and offset in the node, and execution and update then work
 * from those without another lookup.
 */
#include "script/parser/kos_identifier.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kos_storage_frame.h"
#include "script/core/kos_syntax_kinds.h"
#include "script/core/rtk_register.h"
#include "script/core/rtk_type.h"
#include "script/core/rtk_type_database.h"
#include "script/core/xbi_context.h"
#include "script/parser/kos_scanner.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

// The length comes from sizeof less the terminating zero, so "int" gives 3. This works on string
// literals only; a char pointer would yield the size of the pointer.
#define ZQ_WORD(text) KOS_Word_Entry{text, sizeof(text) - 1}

// A word's position is its code: "auto" is 0, "else" is 9, "while" is 31. The rows of
// k_reserved_columns follow the same order, and KOS_ends_statement compares against a literal
// code, so inserting or moving a word means changing those as well as the count in
// KOS_reserved_word_table. The words are kept in ascending order.
const KOS_Word_Entry k_reserved_words[] = {
    ZQ_WORD("auto"),     ZQ_WORD("break"),    ZQ_WORD("case"),   ZQ_WORD("char"),
    ZQ_WORD("const"),    ZQ_WORD("continue"), ZQ_WORD("default"), ZQ_WORD("do"),
    ZQ_WORD("double"),   ZQ_WORD("else"),     ZQ_WORD("enum"),   ZQ_WORD("extern"),
    ZQ_WORD("float"),    ZQ_WORD("for"),      ZQ_WORD("goto"),   ZQ_WORD("if"),
    ZQ_WORD("int"),      ZQ_WORD("long"),     ZQ_WORD("register"), ZQ_WORD("return"),
    ZQ_WORD("short"),    ZQ_WORD("signed"),   ZQ_WORD("sizeof"), ZQ_WORD("static"),
    ZQ_WORD("struct"),   ZQ_WORD("switch"),   ZQ_WORD("typedef"), ZQ_WORD("union"),
    ZQ_WORD("unsigned"), ZQ_WORD("void"),     ZQ_WORD("volatile"), ZQ_WORD("while"),
};

// Per reserved word: T type word, S declaration specifier, P prefix part
// (reserved-word form), G prefix part (generic identifier form).
struct Reserved_Columns {
  uint8_t type, specifier, prefix, generic_prefix;
};
// One row per entry of k_reserved_words, in the same order. Row 16, "int", is {1, 1, 1, 0}: a type
// word, a specifier, and a prefix part only when formed as a reserved word. Row 26, "typedef", is
// {0, 1, 0, 0}: a specifier that is no prefix part in either form. Row 13, "for", is a prefix part
// in both forms but no specifier.
const Reserved_Columns k_reserved_columns[32] = {
    {0, 1, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 0}, {0, 1, 1, 0}, {0, 0, 0, 0},
    {0, 0, 0, 0}, {0, 0, 1, 1}, {1, 1, 1, 0}, {0, 0, 1, 1}, {0, 1, 1, 1}, {0, 1, 1, 0},
    {1, 1, 1, 0}, {0, 0, 1, 1}, {0, 0, 0, 0}, {0, 0, 1, 1}, {1, 1, 1, 0}, {1, 1, 1, 0},
    {0, 1, 1, 0}, {0, 0, 0, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}, {0, 0, 1, 1}, {0, 1, 1, 0},
    {0, 1, 1, 1}, {0, 0, 1, 1}, {0, 1, 0, 0}, {0, 1, 1, 1}, {1, 1, 1, 0}, {1, 1, 1, 0},
    {0, 1, 1, 0}, {0, 0, 1, 1},
};

// The "@@" is part of each stored word, so lookups must pass the text with it. Positions index
// k_directive_starts_form and are also added to KOS_DIRECTIVE_CODE_BASE to make a directive's
// code, so the order matters here too.
const KOS_Word_Entry k_directive_words[] = {
    ZQ_WORD("@@attributed"), ZQ_WORD("@@attributes"),    ZQ_WORD("@@class"),
    ZQ_WORD("@@cmethod"),    ZQ_WORD("@@constant"),      ZQ_WORD("@@content_end"),
    ZQ_WORD("@@content_start"), ZQ_WORD("@@depends"),    ZQ_WORD("@@documentation"),
    ZQ_WORD("@@end"),        ZQ_WORD("@@function"),      ZQ_WORD("@@imethod"),
    ZQ_WORD("@@line"),       ZQ_WORD("@@method"),        ZQ_WORD("@@package"),
    ZQ_WORD("@@pass"),       ZQ_WORD("@@refer"),         ZQ_WORD("@@tag"),
    ZQ_WORD("@@variables"),
};
#undef ZQ_WORD

// Parallel to k_directive_words. The ones stand at positions 3, 10, 11 and 13, which are
// "@@cmethod", "@@function", "@@imethod" and "@@method".
const uint8_t k_directive_starts_form[19] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0};

// The cast is needed because isspace is undefined for negative values other than EOF, and a plain
// char may be negative for bytes above 127.
bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The trimmed characters of a text.
std::string_view trimmed(KOF_String *text) {
  // A null text gives an empty view, so callers can use the result without a test of their own.
  if (!text) return {};
  uint32_t first = 0, last = text->length;
  while (first < last && is_space(text->characters[first])) ++first;
  while (last > first && is_space(text->characters[last - 1])) --last;
  // The view points into the text's own characters and copies nothing, so it must not outlive the
  // text or a change to it. For "  int " first stops at 2 and last at 5, giving the 3 characters
  // "int"; a text of blanks alone gives length 0.
  return std::string_view(text->characters + first, last - first);
}

// The comparison is against the whole word, with no trimming here. Callers treat a negative answer
// as "not reserved" and any other as an index into the reserved tables.
int32_t reserved_code(std::string_view word) {
  return KOS_search_word(word.data(), uint32_t(word.size()), &KOS_reserved_word_table);
}

int32_t directive_position(std::string_view word) {
  return KOS_search_word(word.data(), uint32_t(word.size()), &KOS_directive_word_table);
}

}  // namespace

// The count must equal the number of words above, and the accessors below repeat it as their upper
// bound.
const KOS_Word_Table KOS_reserved_word_table = {32, k_reserved_words};
const KOS_Word_Table KOS_directive_word_table = {19, k_directive_words};

// Takes any code, including the -1 of a word that was not found: the range test runs before the
// table is read, so such codes answer false. The three accessors that follow guard their tables in
// the same way.
bool KOS_reserved_word_is_type(int32_t code) {
  return code >= 0 && code < 32 && k_reserved_columns[code].type;
}
bool KOS_reserved_word_is_declaration_specifier(int32_t code) {
  return code >= 0 && code < 32 && k_reserved_columns[code].specifier;
}
uint8_t KOS_reserved_word_prefix_part(int32_t code) {
  return code >= 0 && code < 32 ? k_reserved_columns[code].prefix : 0;
}
uint8_t KOS_reserved_word_generic_prefix_part(int32_t code) {
  return code >= 0 && code < 32 ? k_reserved_columns[code].generic_prefix : 0;
}
uint8_t KOS_directive_word_starts_form(int32_t position) {
  return position >= 0 && position < 19 ? k_directive_starts_form[position] : 0;
}

const char *KOS_identifier_category_name(uint32_t category) {
  // Indexed directly by the category value, so the strings must stay in the order of the
  // KOS_CATEGORY constants, ending with the preprocessor token that the bound below tests against.
  static const char *const names[] = {"Unknown",  "Common",          "Common-Type",
                                      "Reserved-Word", "Reserved-Type", "X-Common",
                                      "X-Reserved-Word", "Template",  "Preprocessor Token"};
  return category <= KOS_CATEGORY_PREPROCESSOR_TOKEN ? names[category] : "Unknown";
}

// ---- Identifier ----

KOS_Identifier *KOS_Identifier::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Token::KOS_init_with_context(context);
  KOS_identifier_class_setup(1);
  // These assignments come after the base initialiser so that they replace whatever it set. The
  // category stays unknown until the node is formed from its text.
  KOS_token_class = KOS_TC_IDENTIFIER;
  KOS_syntax_kind = KOS_SK_IDENTIFIER;
  KOS_identifier_category = KOS_CATEGORY_UNKNOWN;
  return this;
}

const char *KOS_Identifier::KOS_multi_segment_message() {
  return "Identifier is composed of more than one non-white segment.";
}

// The shared first step of forming for the identifier classes. Text of any other token class goes
// straight to KOS_form_common; template text is first rewritten in a private copy, leaving the
// caller's string as it was. Callers must not change KOS_token_class before this call, since it
// decides whether any expansion happens.
uint8_t KOS_Identifier::KOS_form_template_text(KOF_String *text, bool replace_class_marker) {
  if (KOS_token_class != KOS_TC_TEMPLATE_IDENTIFIER || !text) return KOS_form_common(text);
  std::string rewritten(text->characters, text->length);
  if (replace_class_marker && KOS_context && KOS_context->current_block) {
    if (KOF_String *name = KOS_context->current_block->KOS_template_class_name()) {
      const std::string class_name(name->characters, name->length);
      // The search resumes after the inserted name, so a class name that itself contained "<C>"
      // could not make the loop run forever. With class name "Foo", "<C>_<C>" becomes "Foo_<C>",
      // the search goes on from position 3, and the result is "Foo_Foo".
      for (size_t at = rewritten.find("<C>"); at != std::string::npos;
           at = rewritten.find("<C>", at + class_name.size()))
        rewritten.replace(at, 3, class_name);
    }
  }
  ZQ_Ref<KOF_String> expanded(
      (new KOF_String)->KOF_string_init_with_elements_count(rewritten.data(), uint32_t(rewritten.size())));
  // Aliases are expanded after the class marker, so they see the text with the class name already
  // in place.
  if (KOS_context && KOS_context->alias_database)
    KOS_context->alias_database->KOS_expand_template_text(expanded.get());
  return KOS_form_common(expanded.get());
}

// Looks up KOS_token_string, so it says something useful only once the text has been formed.
// Without a context or a type database the answer is false, and the callers' fault for a mistaken
// type is then not raised.
bool KOS_Identifier::KOS_names_a_known_type() {
  return KOS_context && KOS_context->RTK_type_database &&
         KOS_context->RTK_type_database->RTK_type_with_name(KOS_token_string);
}

// Classifies by the token class the node carried on entry, and each branch leaves it as
// KOS_TC_IDENTIFIER. An unknown directive or a name that is really a type is reported as a fault,
// yet the method still answers 1: 0 is kept for text that could not be formed at all.
uint8_t KOS_Identifier::KOS_form_node_from_string(KOF_String *text) {
  const uint8_t formed = KOS_form_template_text(text, true);
  if (!formed) return 0;
  const std::string_view word(KOS_token_string->characters, KOS_token_string->length);
  switch (KOS_token_class) {
    case KOS_TC_IDENTIFIER: {
      const int32_t code = reserved_code(word);
      if (code >= 0) {
        KOS_identifier_category = KOS_CATEGORY_RESERVED_WORD;
        KOS_type = RTK_type_none;
        KOS_is_prefix_part = KOS_reserved_word_generic_prefix_part(code);
      } else {
        KOS_identifier_category = KOS_CATEGORY_COMMON;
      }
      break;
    }
    case KOS_TC_DIRECTIVE_WORD: {
      const int32_t position = directive_position(word);
      if (position >= 0) {
        KOS_identifier_category = KOS_CATEGORY_X_RESERVED_WORD;
        KOS_starts_form = KOS_directive_word_starts_form(position);
      } else {
        KOM_compiler_fault(KOS_context, "Found an nonreserved extended-identifier.", KOM_SEVERITY_ERROR,
                           nullptr, this, ZQ_SEL("KOS_form_node_from_string:"));
        KOS_identifier_category = KOS_CATEGORY_X_COMMON;
      }
      KOS_type = RTK_type_none;
      KOS_token_class = KOS_TC_IDENTIFIER;
      break;
    }
    // A template identifier counts as common without a search of the reserved words, even if its
    // expanded text should equal one.
    case KOS_TC_TEMPLATE_IDENTIFIER:
      KOS_identifier_category = KOS_CATEGORY_COMMON;
      KOS_token_class = KOS_TC_IDENTIFIER;
      break;
    default:
      KOS_token_class = KOS_TC_IDENTIFIER;
      KOS_type = RTK_type_none;
      break;
  }
  if (KOS_names_a_known_type()) {
    KOM_compiler_fault(KOS_context, "Type mistaken for an identifier.", KOM_SEVERITY_CRITICAL, nullptr,
                       this, ZQ_SEL("KOS_form_node_from_string:"));
    KOS_type = RTK_type_defines_a_type;
  }
  return 1;
}

void KOS_Identifier::KOS_write_trace(KOF_String *output) {
  KOS_write_trace_frame(output, KOS_identifier_category_name(KOS_identifier_category), nullptr);
}

// Chooses the node class for a word but does not form the node: the text is read only to make the
// choice, and forming is a separate step. For plain identifiers the order of tests is reserved
// words first, then known types, then common names, so a type registered as "int" still yields a
// KOS_Type_Identifier and not a KOS_Type_Name_Token.
KOS_Token *KOS_Identifier::KOS_identifier_node_with_parent_token_class_text(KOS_Node_Protocol *parent,
                                                                           uint32_t token_class,
                                                                           KOF_String *text) {
  KOM_Context_State *context = parent ? parent->get_KOS_context() : nullptr;
  KOS_Node_Protocol *scope = context ? context->current_directive_block : nullptr;
  const uint32_t mode = scope ? scope->get_KOS_declaration_mode() : 0;
  const uint32_t phase = scope ? scope->get_KOS_declaration_phase() : 0;
  RTK_Type_Database *database = context ? context->RTK_type_database : nullptr;
  const std::string_view word = trimmed(text);
  KOS_Token *made = nullptr;
  bool common = false;
  if (token_class == KOS_TC_IDENTIFIER) {
    const int32_t code = reserved_code(word);
    if (code < 0) {
      RTK_Type *known =
          database ? database->RTK_type_with_name_characters(word.data(), uint32_t(word.size())) : nullptr;
      // In declaration mode 3 an unknown word also becomes a type name. It has no defined type yet
      // and keeps the deferred type its initialiser gave it, while a known one is marked at once
      // as defining a type.
      if (known || mode == 3) {
        auto *name = new KOS_Type_Name_Token;
        name->KOS_init_with_parent(parent);
        if (known) {
          name->KOS_defined_type = known;
          name->KOS_type = RTK_type_defines_a_type;
        }
        made = name;
      } else {
        common = true;
      }
    } else if (KOS_reserved_word_is_type(code)) {
      auto *type_word = new KOS_Type_Identifier;
      type_word->KOS_init_with_parent(parent);
      type_word->KOS_defined_type =
          database ? database->RTK_type_with_name_characters(word.data(), uint32_t(word.size())) : nullptr;
      made = type_word;
    } else {
      made = new KOS_Reserved_Word;
      made->KOS_init_with_parent(parent);
    }
  } else if (token_class == KOS_TC_RESERVED || token_class == KOS_TC_TYPE_WORD) {
    made = new KOS_Reserved_Word;
      made->KOS_init_with_parent(parent);
  } else if (token_class == KOS_TC_DIRECTIVE_WORD) {
    if (directive_position(word) >= 0) {
      made = new KOS_Reserved_Word;
      made->KOS_init_with_parent(parent);
    } else {
      // The fault text is added piece by piece with explicit lengths, because the word is a view
      // into the source and need not end in a zero. The word is then carried on as a common
      // identifier, so a node is made in this case too.
      if (context) {
        KOS_Fault_List *list = context->get_KOM_compiler_faults();
        if (list) {
          static const char k_line[] = "Found a non-reserved extended-identifier. Token: ";
          list->KOM_fault_text_append_length(k_line, sizeof(k_line) - 1);
          list->KOM_fault_text_append_length(word.data(), uint32_t(word.size()));
          list->KOM_fault_text_append_length("\n", 1);
        }
      }
      common = true;
    }
  } else {
    common = true;
  }
  if (common) {
    auto *identifier = new KOS_Common_Identifier;
    identifier->KOS_init_with_parent(parent);
    // In mode 2, phase 1, the name is the one being introduced. The flag makes KOS_verify_node
    // accept it without a lookup, which would otherwise look for a symbol that need not exist yet.
    if (mode == 2 && phase == 1) identifier->KOS_is_being_declared = 1;
    made = identifier;
  }
  // Set last because the initialisers put KOS_TC_IDENTIFIER here. Forming needs the true class to
  // recognise template text and directive words.
  made->KOS_token_class = token_class;
  return made;
}

ZQ_DEFINE_CLASS(KOS_Identifier, KOS_Token, {}, {})

// ---- Common identifier ----

KOS_Common_Identifier *KOS_Common_Identifier::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Identifier::KOS_init_with_context(context);
  KOS_common_identifier_class_setup(1);
  KOS_is_lvalue = 1;
  KOS_is_being_declared = 0;
  // No storage means not bound yet: loading or storing in this state ends in the identifier load
  // fault.
  KOS_symbol_storage = nullptr;
  KOS_storage_offset = 0;
  return this;
}

uint8_t KOS_Common_Identifier::KOS_form_node_from_string(KOF_String *text) {
  if (!KOS_form_template_text(text, true)) return 0;
  KOS_identifier_category = KOS_CATEGORY_COMMON;
  KOS_token_class = KOS_TC_IDENTIFIER;
  if (KOS_names_a_known_type()) {
    KOM_compiler_fault(KOS_context, "Type mistaken for a common identifier.", KOM_SEVERITY_CRITICAL,
                       nullptr, this, ZQ_SEL("KOS_form_node_from_string:"));
    KOS_type = RTK_type_deferred_defines_a_type;
  }
  return 1;
}

// Called on a name in a declarator, it marks the name as being declared, so the later check skips
// the lookup of an earlier definition.
KOS_Node_Protocol *KOS_Common_Identifier::KOS_declarator_identifier(KOS_Node_Protocol *) {
  KOS_is_being_declared = 1;
  return this;
}

// Searches from the directive block that is current at the time of the call, so the answer can
// differ between calls. Null covers a missing context, a missing block and an unknown name alike.
KOS_Node_Protocol *KOS_Common_Identifier::bound_symbol() {
  KOS_Node_Protocol *scope = KOS_context ? KOS_context->current_directive_block : nullptr;
  return scope ? scope->KOS_symbol_named_by_node(this) : nullptr;
}

// Binds the name by copying the symbol's storage and offset into this node. It must run before
// execution, which never looks the symbol up. A symbol found without storage and a name not found
// are separate faults, and in both cases KOS_check_fault_answer decides the result.
uint8_t KOS_Common_Identifier::KOS_verify_node() {
  if (KOS_is_being_declared) return 1;
  const ZQ_Selector selector = ZQ_SEL("KOS_verify_node");
  if (KOS_Node_Protocol *symbol = bound_symbol()) {
    KOS_symbol_storage = symbol->get_KOS_symbol_storage();
    KOS_storage_offset = symbol->get_KOS_storage_offset();
    if (KOS_symbol_storage) return 1;
    KOM_compiler_fault(KOS_context, "Scope of identifier is unknown.", KOM_SEVERITY_ALGORITHM_ERROR,
                       nullptr, this, selector);
    return KOS_check_fault_answer();
  }
  auto *thread = KOS_context ? dynamic_cast<KOS_Execution_Thread *>(KOS_context->execution_thread) : nullptr;
  // An undefined name is reported unless an execution thread exists and has switched such reports
  // off.
  if (!thread || thread->KOS_reports_undefined_identifiers)
    KOM_compiler_fault(KOS_context, "Identifier not previously defined.", KOM_SEVERITY_ALGORITHM_ERROR,
                       nullptr, this, selector);
  return KOS_check_fault_answer();
}

// Works only while the type is still deferred, so a type settled earlier is kept. It answers 1
// even for an unknown name, which takes the thread's substitute type or, with no thread,
// RTK_type_not_resolvable; reporting the name is left to KOS_verify_node.
uint8_t KOS_Common_Identifier::KOS_resolve_type() {
  if (KOS_type != RTK_type_deferred) return 1;
  if (KOS_Node_Protocol *symbol = bound_symbol()) {
    KOS_type = symbol->get_KOS_type();
    return 1;
  }
  auto *thread = KOS_context ? dynamic_cast<KOS_Execution_Thread *>(KOS_context->execution_thread) : nullptr;
  KOS_type = thread ? thread->KOS_unresolved_identifier_type : RTK_type_not_resolvable;
  return 1;
}

// Loads the variable into the current register. The node must be bound and typed, must not name a
// defined function, and the storage must yield an address for the whole size; failing any of
// these, the register is marked as an error and the thread's fault report supplies the answer.
uint8_t KOS_Common_Identifier::KOS_execute_node_with_thread(XBI_Context *thread) {
  RTK_Register *r = thread->XBI_current_register;
  if (KOS_symbol_storage && KOS_type && KOS_type->RTK_special_type != RTK_SPECIAL_DEFINED_FUNCTION) {
    const uint32_t size = KOS_type->RTK_byte_size;
    if (uint8_t *bytes = KOS_symbol_storage->KOS_bytes_at(KOS_storage_offset, size)) {
      const uint32_t code = uint32_t(KOS_type->RTK_r_type);
      switch (size) {  // the common widths as fixed moves
        case 4: {
          uint32_t word;
          // Copying through a local word avoids any demand on the alignment of the storage.
          std::memcpy(&word, bytes, 4);
          RTK_put_register(r, code, word);
          return 1;
        }
        case 8: {
          uint64_t word;
          std::memcpy(&word, bytes, 8);
          RTK_put_register(r, code, word);
          return 1;
        }
        default: break;
      }
      // Clearing first keeps bytes of the previous value from lingering beside a narrow one: a
      // 1-byte char fills only the first byte of the payload.
      RTK_clear_register_value(r);
      if (size <= sizeof(r->RTK_register_value)) {
        std::memcpy(r->RTK_register_value.RTK_bytes, bytes, size);
      } else {
        // Wider than the payload (a struct): held by reference.
        r->RTK_register_value.RTK_pointer = bytes;
      }
      r->RTK_register_type = uint32_t(KOS_type->RTK_r_type);
      return 1;
    }
  }
  r->RTK_register_type = RTK_R_ERROR;
  return thread->XBI_report_identifier_load_fault_thread(this, thread);
}

// The counterpart of the load: writes the current register back to the variable. The bytes are
// copied with no conversion, and the register's type is not consulted, so the value must already
// be in the variable's own type.
uint8_t KOS_Common_Identifier::KOS_update_value_with_thread(XBI_Context *thread) {
  RTK_Register *r = thread->XBI_current_register;
  if (KOS_symbol_storage && KOS_type && KOS_type->RTK_special_type != RTK_SPECIAL_DEFINED_FUNCTION) {
    const uint32_t size = KOS_type->RTK_byte_size;
    if (uint8_t *bytes = KOS_symbol_storage->KOS_bytes_at(KOS_storage_offset, size)) {
      if (size == 4) {
        std::memcpy(bytes, r->RTK_register_value.RTK_bytes, 4);  // the common widths inline
      } else if (size == 8) {
        std::memcpy(bytes, r->RTK_register_value.RTK_bytes, 8);
      } else if (size <= sizeof(r->RTK_register_value)) {
        // A value wider than the payload arrives as a pointer, matching what the load leaves
        // there. Assigning a struct to itself gives a pointer equal to the destination, and the
        // copy is skipped; memmove allows for source and destination that partly overlap.
        std::memcpy(bytes, r->RTK_register_value.RTK_bytes, size);
      } else if (r->RTK_register_value.RTK_pointer && r->RTK_register_value.RTK_pointer != bytes) {
        std::memmove(bytes, r->RTK_register_value.RTK_pointer, size);
      }
      return 1;
    }
  }
  r->RTK_register_type = RTK_R_ERROR;
  return thread->XBI_report_identifier_load_fault_thread(this, thread);
}

ZQ_DEFINE_CLASS(KOS_Common_Identifier, KOS_Identifier, {}, {})

// ---- Reserved word ----

KOS_Reserved_Word *KOS_Reserved_Word::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Identifier::KOS_init_with_context(context);
  KOS_reserved_word_class_setup(1);
  KOS_type = RTK_type_none;
  // -1 marks a word without a code. The table accessors answer 0 for it, so an unformed node is
  // neither a specifier nor the end of a statement.
  KOS_reserved_word_code = -1;
  return this;
}

const char *KOS_Reserved_Word::KOS_multi_segment_message() {
  return "Reserved word is composed of more than one non-white segment.";
}

// Unlike the other identifier classes it passes false for the class marker, so "<C>" is not
// replaced in template text. The token class must be tested before it is overwritten, since it
// alone separates directive words from ordinary reserved words.
uint8_t KOS_Reserved_Word::KOS_form_node_from_string(KOF_String *text) {
  if (!KOS_form_template_text(text, false)) return 0;
  const std::string_view word(KOS_token_string->characters, KOS_token_string->length);
  const ZQ_Selector selector = ZQ_SEL("KOS_form_node_from_string:");
  if (KOS_token_class == KOS_TC_DIRECTIVE_WORD) {
    const int32_t position = directive_position(word);
    KOS_token_class = KOS_TC_IDENTIFIER;
    if (position >= 0) {
      KOS_identifier_category = KOS_CATEGORY_X_RESERVED_WORD;
      KOS_starts_form = KOS_directive_word_starts_form(position);
      // Directive codes are offset by the base so that they share one field with the reserved
      // codes: "@@end", at position 9, becomes the base plus 9, distinct from plain 9 for "else".
      KOS_reserved_word_code = KOS_DIRECTIVE_CODE_BASE + position;
    } else {
      KOM_compiler_fault(KOS_context, "Common identifier mistaken for an extended reserved word identifier.",
                         KOM_SEVERITY_CRITICAL, nullptr, this, selector);
      KOS_identifier_category = KOS_CATEGORY_X_COMMON;
    }
  } else if (KOS_token_class == KOS_TC_IDENTIFIER) {
    const int32_t code = reserved_code(word);
    if (code >= 0) {
      KOS_identifier_category = KOS_CATEGORY_RESERVED_WORD;
      KOS_is_prefix_part = KOS_reserved_word_prefix_part(code);
      KOS_reserved_word_code = code;
    } else {
      KOM_compiler_fault(KOS_context, "Common identifier mistaken for a reserved word identifier.",
                         KOM_SEVERITY_CRITICAL, nullptr, this, selector);
    }
  } else {
    KOM_compiler_fault(KOS_context, "reserved word token type unaccounted for.", KOM_SEVERITY_CRITICAL,
                       nullptr, this, selector);
  }
  if (KOS_names_a_known_type()) {
    KOM_compiler_fault(KOS_context, "Type mistaken for a reserved word identifier.", KOM_SEVERITY_CRITICAL,
                       nullptr, this, selector);
    KOS_type = RTK_type_deferred_defines_a_type;
  }
  return 1;
}

// Code 9 is the position of "else" in k_reserved_words.
uint8_t KOS_Reserved_Word::KOS_ends_statement() { return KOS_reserved_word_code == 9; }

KOS_Node_Protocol *KOS_Reserved_Word::KOS_name_node() {
  return KOS_type == RTK_type_defines_a_type ? this : nullptr;
}

uint8_t KOS_Reserved_Word::KOS_is_declaration_specifier() {
  return KOS_reserved_word_is_declaration_specifier(KOS_reserved_word_code) ? 1 : 0;
}

ZQ_DEFINE_CLASS(KOS_Reserved_Word, KOS_Identifier, {}, {})

// ---- Type words and type names ----

KOS_Type_Identifier *KOS_Type_Identifier::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Identifier::KOS_init_with_context(context);
  KOS_type_identifier_class_setup(1);
  KOS_type = RTK_type_defines_a_type;
  KOS_identifier_category = KOS_CATEGORY_RESERVED_TYPE;
  return this;
}

// The category picks the wording, so KOS_Type_Name_Token, which only changes the category, gets
// the second message without an override.
const char *KOS_Type_Identifier::KOS_multi_segment_message() {
  return KOS_identifier_category == KOS_CATEGORY_RESERVED_TYPE
             ? "Type Reserved Word is composed of more than one non-white segment."
             : "Type Identifier is composed of more than one non-white segment.";
}

// There is no known-type fault here, as naming a type is what this node is for. Category and type
// stay as the initialiser or the factory set them.
uint8_t KOS_Type_Identifier::KOS_form_node_from_string(KOF_String *text) {
  if (!KOS_form_template_text(text, true)) return 0;
  KOS_token_class = KOS_TC_IDENTIFIER;
  KOS_is_prefix_part = 1;
  return 1;
}

void KOS_Type_Identifier::KOS_write_trace(KOF_String *output) {
  std::string after = "; type_defined=";
  if (KOS_defined_type && KOS_defined_type->RTK_name)
    after.append(KOS_defined_type->RTK_name->characters, KOS_defined_type->RTK_name->length);
  KOS_write_trace_frame(output, KOS_identifier_category_name(KOS_identifier_category), after.c_str());
}

ZQ_DEFINE_CLASS(KOS_Type_Identifier, KOS_Identifier, {}, {})

KOS_Type_Name_Token *KOS_Type_Name_Token::KOS_init_with_context(KOM_Context_State *context) {
  // The base initialiser marks the node as a reserved type with a settled type; the lines after it
  // must follow to turn that into a common type whose definition is still deferred.
  KOS_Type_Identifier::KOS_init_with_context(context);
  KOS_type_name_token_class_setup(1);
  KOS_identifier_category = KOS_CATEGORY_COMMON_TYPE;
  KOS_type = RTK_type_deferred_defines_a_type;
  return this;
}

ZQ_DEFINE_CLASS(KOS_Type_Name_Token, KOS_Type_Identifier, {}, {})

// ---- Keyword ----

KOS_Keyword *KOS_Keyword::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Token::KOS_init_with_context(context);
  KOS_keyword_class_setup(1);
  KOS_type = RTK_type_keyword;
  KOS_token_class = KOS_TC_KEYWORD;
  KOS_keyword_role = KOS_KEYWORD_ORDINARY;
  return this;
}

const char *KOS_Keyword::KOS_multi_segment_message() {
  return "Keyword is composed of more than one non-white segment.";
}

// A keyword is not a KOS_Identifier, so for template text it borrows a temporary one to do the
// expansion. Whatever the outcome, the token class ends as KOS_TC_KEYWORD.
uint8_t KOS_Keyword::KOS_form_node_from_string(KOF_String *text) {
  uint8_t formed;
  if (KOS_token_class == KOS_TC_TEMPLATE_IDENTIFIER && text) {
    // Keywords take the template handling of identifiers.
    ZQ_Ref<KOS_Identifier> helper((new KOS_Identifier)->KOS_init_with_context(KOS_context));
    helper->KOS_token_class = KOS_TC_TEMPLATE_IDENTIFIER;
    helper->KOS_parent = KOS_parent;
    formed = helper->KOS_form_node_from_string(text);
    // The helper is released at the end of this block, so the texts are copied and not shared.
    // Only the texts and the source length are taken over; the helper's category and type are
    // dropped.
    KOS_source_text->KOF_string_copy_from(helper->KOS_source_text);
    KOS_token_string->KOF_string_copy_from(helper->KOS_token_string);
    KOS_source_length = helper->KOS_source_length;
  } else {
    formed = KOS_form_common(text);
  }
  KOS_token_class = KOS_TC_KEYWORD;
  return formed;
}

uint8_t KOS_Keyword::KOS_choice_for_keyword(KOF_String *keyword) { return KOS_token_equals_string(keyword); }

KOS_Node_Protocol *KOS_Keyword::KOS_value_node_for_keyword(KOF_String *keyword) {
  return KOS_token_equals_string(keyword) ? this : nullptr;
}

uint8_t KOS_Keyword::KOS_update_value_with_thread(XBI_Context *) {
  KOM_compiler_fault(KOS_context, "Trying to update the value of a keyword.", KOM_SEVERITY_CRITICAL,
                     nullptr, this, ZQ_SEL("KOS_update_value_with_thread:"));
  return 0;
}

uint8_t KOS_Keyword::KOS_execute_node_with_thread(XBI_Context *) {
  KOM_runtime_fault(KOS_context, "Trying to execute upon a keyword.", KOM_SEVERITY_CRITICAL, nullptr,
                    this, ZQ_SEL("KOS_execute_node_with_thread:"));
  return 1;
}

// The text is not used here. The given token class replaces the keyword class set by the
// initialiser, because forming must still be able to see that the text is a template.
KOS_Keyword *KOS_Keyword::KOS_keyword_with_parent_token_class_text(KOS_Node_Protocol *parent,
                                                                   uint32_t token_class, KOF_String *) {
  auto *keyword = new KOS_Keyword;
  keyword->KOS_init_with_parent(parent);
  keyword->KOS_token_class = token_class;
  return keyword;
}

ZQ_DEFINE_CLASS(KOS_Keyword, KOS_Token, {}, {})

extern "C" {
// Each initialiser above calls its own class's function with mode 1, after the base initialiser
// has run, so base classes are marked before the classes derived from them.
void KOS_identifier_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Identifier>(mode); }
void KOS_common_identifier_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Common_Identifier>(mode); }
void KOS_reserved_word_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Reserved_Word>(mode); }
void KOS_type_identifier_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Type_Identifier>(mode); }
void KOS_type_name_token_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Type_Name_Token>(mode); }
void KOS_keyword_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Keyword>(mode); }
}
