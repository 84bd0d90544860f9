/*
 * Implements the token nodes, each made from one piece of text, and writes them back out in
 * several forms. Forming a token stores the text twice: as given in KOS_source_text, and in
 * KOS_token_string with the white space around it cut off, or unchanged for filler. Comparisons
 * and table look-ups use the second, and the writers choose between the two. The base initialiser
 * must run before forming because it creates both strings. Operators may still change their syntax
 * kind once the types of their neighbours are known.
 */
#include "script/parser/kos_token.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kos_syntax_kinds.h"
#include "script/core/rtk_register.h"
#include "script/core/rtk_type.h"
#include "script/core/xbi_context.h"
#include "script/parser/kos_scanner.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

void append(KOF_String *output, KOF_String *text) {
  if (output && text && text->length) output->KOF_append_characters_length(text->characters, text->length);
}

void append_text(KOF_String *output, const char *text) {
  if (output) output->KOF_append_characters_length(text, uint32_t(std::strlen(text)));
}

// A zero length is settled before memcmp, so the pointer is not read for empty text; a null string
// equals nothing.
bool equals(KOF_String *s, const char *characters, uint32_t length) {
  return s && s->length == length && (length == 0 || std::memcmp(s->characters, characters, length) == 0);
}

}  // namespace

// ---- Token ----

KOS_Token *KOS_Token::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Node::KOS_init_with_context(context);
  KOS_token_class_setup(1);
  KOS_node_class = KOS_NODE_TOKEN;
  KOS_token_class = 0;
  // Created only when absent, so a second initialisation keeps the strings; the destructor
  // releases them.
  if (!KOS_source_text) KOS_source_text = (new KOF_String)->KOF_init_with_capacity(16);
  if (!KOS_token_string) KOS_token_string = (new KOF_String)->KOF_init_with_capacity(16);
  return this;
}

KOS_Token::~KOS_Token() {
  ZQ_RELEASE(KOS_source_text);
  ZQ_RELEASE(KOS_token_string);
}

const char *KOS_Token::KOS_multi_segment_message() {
  return "Token is composed of more than one non-white segment.";
}

// Stores the whole text, then trims it and accepts what is left only if it has no white space
// inside. For " ab " first is 1 and last is 3, giving a token string of two characters; "a b" is a
// fault. Null, empty or all-white text passes with an empty token string.
uint8_t KOS_Token::KOS_form_common(KOF_String *text) {
  const char *characters = text ? text->characters : "";
  const uint32_t length = text ? text->length : 0;
  KOS_source_text->KOF_copy_characters_length(characters, length);
  KOS_source_start = 0;
  KOS_source_length = length;
  uint32_t first = 0, last = length;
  while (first < last && is_space(characters[first])) ++first;
  while (last > first && is_space(characters[last - 1])) --last;
  for (uint32_t i = first; i < last; ++i) {
    if (is_space(characters[i])) {
      const char *message = KOS_multi_segment_message();
      KOM_compiler_fault(KOS_context, message, KOM_SEVERITY_ALGORITHM_ERROR, nullptr, this,
                         ZQ_SEL("KOS_form_node_from_string:"));
      return KOS_form_fault_answer();
    }
  }
  KOS_token_string->KOF_copy_characters_length(characters + first, last - first);
  return 1;
}

// Takes the text as it is, without the steps of KOS_form_common, which would empty a run of blanks
// and reject text with inner gaps.
void KOS_Token::KOS_keep_text(KOF_String *text) {
  const char *characters = text ? text->characters : "";
  const uint32_t length = text ? text->length : 0;
  KOS_source_text->KOF_copy_characters_length(characters, length);
  KOS_token_string->KOF_copy_characters_length(characters, length);
  KOS_source_start = 0;
  KOS_source_length = KOS_source_text->length;
}

uint8_t KOS_Token::KOS_form_node_from_string(KOF_String *text) { return KOS_form_common(text); }

uint8_t KOS_Token::KOS_is_statement_part() { return KOS_syntax_kind != KOS_SK_STATEMENT_TERMINATOR; }
uint8_t KOS_Token::KOS_ends_statement() { return KOS_syntax_kind == KOS_SK_STATEMENT_TERMINATOR; }

void KOS_Token::KOS_write_preprocessed_text(KOF_String *output) {
  // A leading "$" is dropped and the rest set between blanks, so "$abc" becomes " abc " whatever
  // spacing the source had. Other tokens go out with their original spacing.
  if (KOS_token_string->length && KOS_token_string->characters[0] == '$') {
    append_text(output, " ");
    output->KOF_append_characters_length(KOS_token_string->characters + 1, KOS_token_string->length - 1);
    append_text(output, " ");
  } else {
    append(output, KOS_source_text);
  }
}

void KOS_Token::KOS_write_straight_text(KOF_String *output) { append(output, KOS_source_text); }
void KOS_Token::KOS_write_source_text(KOF_String *output) { append(output, KOS_token_string); }
void KOS_Token::KOS_write_interface_text(KOF_String *output) { append(output, KOS_token_string); }
void KOS_Token::KOS_write_implementation_text(KOF_String *output) { append(output, KOS_token_string); }
void KOS_Token::KOS_write_documentation(KOF_String *) {}

void KOS_Token::KOS_write_trace_frame(KOF_String *output, const char *extra, const char *after_type) {
  if (!output) return;
  char header[512];
  auto *parent = dynamic_cast<KOS_Node *>(KOS_parent);
  const int position = parent ? parent->get_KOS_output_position() : -1;
  const char *class_name = get_KOF_class()->name;
  const char *kind_name = KOS_syntax_kind_record(KOS_syntax_kind).name;
  int n = extra ? std::snprintf(header, sizeof header, "\n*START-T-NODE-{%d, %d; %s}: %s; %s; type=",
                                int(KOS_depth), position, class_name, extra, kind_name)
                : std::snprintf(header, sizeof header, "\n*START-T-NODE-{%d, %d; %s}: %s; type=",
                                int(KOS_depth), position, class_name, kind_name);
  // snprintf answers the length the full text would need, so a cut header is clamped to the 511
  // characters really stored: an answer of 600 appends 511. A negative answer appends nothing.
  if (n > 0) output->KOF_append_characters_length(header, uint32_t(n < int(sizeof header) ? n : sizeof header - 1));
  if (KOS_type && KOS_type->RTK_name) append(output, KOS_type->RTK_name);
  if (after_type) append_text(output, after_type);
  append_text(output, "\n");
  append(output, KOS_source_text);
  n = std::snprintf(header, sizeof header, "\n*END-T-NODE-{%d, %d; %s}", int(KOS_depth), position,
                    class_name);
  if (n > 0) output->KOF_append_characters_length(header, uint32_t(n < int(sizeof header) ? n : sizeof header - 1));
}

void KOS_Token::KOS_write_trace(KOF_String *output) { KOS_write_trace_frame(output, nullptr, nullptr); }

uint8_t KOS_Token::KOS_choice_for_keyword(KOF_String *keyword) {
  // The notice goes to standard output on each call, and the comparison is still answered after
  // it.
  std::puts("(OBSOLETE KOS_choice_for_keyword:) USE KOS_Keyword class instead!");
  return KOS_token_equals_string(keyword);
}

KOS_Node_Protocol *KOS_Token::KOS_value_node_for_keyword(KOF_String *keyword) {
  std::puts("(OBSOLETE KOS_value_node_for_keyword:) USE KOS_Keyword class instead!");
  return KOS_token_equals_string(keyword) ? this : nullptr;
}

int32_t KOS_Token::KOS_index_in_word_table(const KOS_Word_Table *table) {
  return KOS_search_word(KOS_token_string->characters, KOS_token_string->length, table);
}

uint8_t KOS_Token::KOS_token_equals_bytes_length(const char *characters, uint32_t length) {
  return equals(KOS_token_string, characters, length);
}

uint8_t KOS_Token::KOS_token_equals_string(KOF_String *string) {
  return string && equals(KOS_token_string, string->characters, string->length);
}

ZQ_DEFINE_CLASS(KOS_Token, KOS_Node, {}, {})

// ---- Filler and verbatim text ----

namespace {
// Answers 0 when anything but white space occurs, 1 for white space with a line feed and 2 for the
// rest. So a blank and a line feed give 1, two blanks give 2, a line feed before a letter gives 0,
// and null or empty text gives 2.
uint32_t white_space_kind_of(KOF_String *text) {
  bool line_feed = false;
  for (uint32_t i = 0; text && i < text->length; ++i) {
    const char c = text->characters[i];
    if (!is_space(c)) return 0;
    if (c == '\n') line_feed = true;
  }
  return line_feed ? 1 : 2;
}
}  // namespace

KOS_Filler_Token *KOS_Filler_Token::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Token::KOS_init_with_context(context);
  KOS_filler_token_class_setup(1);
  KOS_node_class = KOS_NODE_FILLER;
  KOS_token_class = 4;
  KOS_syntax_kind = KOS_SK_FILLER;
  KOS_type = RTK_type_none;
  KOS_is_prefix_part = 0;
  return this;
}

uint8_t KOS_Filler_Token::KOS_form_node_from_string(KOF_String *text) {
  KOS_keep_text(text);
  KOS_white_space_kind = white_space_kind_of(text);
  return 1;
}

int32_t KOS_Filler_Token::KOS_index_in_word_table(const KOS_Word_Table *) { return -1; }
// The text is kept but left out of these three outputs, whereas KOS_Token_Variant_A writes it.
void KOS_Filler_Token::KOS_write_source_text(KOF_String *) {}
void KOS_Filler_Token::KOS_write_interface_text(KOF_String *) {}
void KOS_Filler_Token::KOS_write_implementation_text(KOF_String *) {}

ZQ_DEFINE_CLASS(KOS_Filler_Token, KOS_Token, {}, {})

KOS_Token_Variant_A *KOS_Token_Variant_A::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Token::KOS_init_with_context(context);
  KOS_token_variant_a_class_setup(1);
  KOS_node_class = KOS_NODE_FILLER;
  KOS_token_class = 4;
  KOS_syntax_kind = KOS_SK_FILLER;
  KOS_type = RTK_type_none;
  return this;
}

uint8_t KOS_Token_Variant_A::KOS_form_node_from_string(KOF_String *text) {
  KOS_keep_text(text);
  KOS_white_space_kind = white_space_kind_of(text);
  return 1;
}

int32_t KOS_Token_Variant_A::KOS_index_in_word_table(const KOS_Word_Table *) { return -1; }
void KOS_Token_Variant_A::KOS_write_source_text(KOF_String *output) { append(output, KOS_source_text); }
void KOS_Token_Variant_A::KOS_write_interface_text(KOF_String *output) { append(output, KOS_source_text); }
void KOS_Token_Variant_A::KOS_write_implementation_text(KOF_String *output) {
  append(output, KOS_source_text);
}

ZQ_DEFINE_CLASS(KOS_Token_Variant_A, KOS_Token, {}, {})

// ---- Terminator ----

KOS_Terminator_Token *KOS_Terminator_Token::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Token::KOS_init_with_context(context);
  KOS_terminator_token_class_setup(1);
  KOS_token_class = 7;
  KOS_type = RTK_type_none;
  KOS_is_prefix_part = 0;
  return this;
}

// Adds a line feed after the token, so whatever follows a terminator starts on a new line; the
// interface and implementation writers below share this.
void KOS_Terminator_Token::KOS_write_source_text(KOF_String *output) {
  append(output, KOS_token_string);
  append_text(output, "\n");
}
void KOS_Terminator_Token::KOS_write_interface_text(KOF_String *output) { KOS_write_source_text(output); }
void KOS_Terminator_Token::KOS_write_implementation_text(KOF_String *output) {
  KOS_write_source_text(output);
}

ZQ_DEFINE_CLASS(KOS_Terminator_Token, KOS_Token, {}, {})

// ---- Grouping ----

KOS_Grouping_Token *KOS_Grouping_Token::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Token::KOS_init_with_context(context);
  KOS_grouping_token_class_setup(1);
  KOS_token_class = 6;
  KOS_syntax_kind = KOS_SK_GROUPING;
  KOS_type = RTK_type_none;
  KOS_is_prefix_part = 0;
  KOS_grouping_code = KOS_GROUPING_UNKNOWN;
  return this;
}

const char *KOS_Grouping_Token::KOS_multi_segment_message() {
  return "Grouping Token is composed of more than one non-white segment.";
}

// Runs the common trim and check first, then turns the single character into its code. An empty,
// longer or unlisted token matches no code.
uint8_t KOS_Grouping_Token::KOS_form_node_from_string(KOF_String *text) {
  if (!KOS_form_common(text)) return 0;
  // The literals join into "(){}[]" and the code is the position plus 1: "(" gives 1, "}" gives 4,
  // "]" gives 6. The order here must therefore match the grouping code constants.
  static const char k_codes[] = "()" "{}" "[]";
  if (KOS_token_string->length == 1) {
    const char *at = std::strchr(k_codes, KOS_token_string->characters[0]);
    // strchr also finds the zero byte that closes the string; the test of *at keeps a zero
    // character from getting code 7.
    if (at && *at) KOS_grouping_code = uint32_t(at - k_codes) + 1;
  }
  if (KOS_grouping_code == KOS_GROUPING_UNKNOWN) {
    KOM_compiler_fault(KOS_context, "Grouping Token not identified.", KOM_SEVERITY_ALGORITHM_ERROR,
                       nullptr, this, ZQ_SEL("KOS_form_node_from_string:"));
    return KOS_form_fault_answer();
  }
  return 1;
}

// Executing a grouping token is a run-time fault. The answer is 1 even then, so the fault shows
// through the context and not through the result.
uint8_t KOS_Grouping_Token::KOS_execute_node_with_thread(XBI_Context *) {
  KOM_runtime_fault(KOS_context, "Trying to execute on a grouping token", KOM_SEVERITY_ALGORITHM_ERROR,
                    nullptr, this, ZQ_SEL("KOS_execute_node_with_thread:"));
  return 1;
}

ZQ_DEFINE_CLASS(KOS_Grouping_Token, KOS_Token, {}, {})

// ---- Operator ----

KOS_Operator_Token *KOS_Operator_Token::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Token::KOS_init_with_context(context);
  KOS_operator_token_class_setup(1);
  KOS_token_class = 2;
  KOS_type = RTK_type_none;
  KOS_is_prefix_part = 0;
  return this;
}

uint32_t KOS_Operator_Token::get_KOS_trailing_spacing() {
  return KOS_syntax_kind == KOS_SK_COMMA_SEPARATOR ? KOS_SPACING_ALWAYS : KOS_SPACING_NONE;
}

namespace {
// A missing neighbour, or one without a type, counts as not arithmetic, which is how an operator
// at the start of an expression keeps its prefix meaning.
bool is_arithmetic(KOS_Node_Protocol *node) {
  RTK_Type *type = node ? node->get_KOS_type() : nullptr;
  return type && type->RTK_arithmetic_type != 0;
}
bool is_pointer(KOS_Node_Protocol *node) {
  RTK_Type *type = node ? node->get_KOS_type() : nullptr;
  return type && type->RTK_r_type == RTK_R_POINTER;
}
}  // namespace

// Settles operators whose text has two meanings, using the types of both neighbours, which must be
// known by now. The token comes in with one reading (postfix for ++ and --, one operand for -, &
// and *) and changes only when the types call for the other. The new kinds are not among the
// cases, so a second call changes nothing.
void KOS_Operator_Token::KOS_disambiguate_between_and(KOS_Node_Protocol *previous,
                                                      KOS_Node_Protocol *next) {
  switch (KOS_syntax_kind) {
    case KOS_SK_POST_DECREMENT:
    case KOS_SK_POST_INCREMENT:
      // With nothing arithmetic on the left and a number on the right, as in "++i", it becomes
      // prefix; "i++", or arithmetic on both sides, stays postfix.
      if (!is_arithmetic(previous) && is_arithmetic(next))
        KOS_syntax_kind = KOS_syntax_kind == KOS_SK_POST_DECREMENT ? KOS_SK_PRE_DECREMENT
                                                                   : KOS_SK_PRE_INCREMENT;
      break;
    case KOS_SK_ARITHMETIC_NEGATE:
      // "a - b" and "p - 1" become a subtraction; "-b", with no left operand, stays a negation.
      if (is_arithmetic(next) && (is_arithmetic(previous) || is_pointer(previous))) {
        KOS_syntax_kind = KOS_SK_SUBTRACT;
      } else if (is_pointer(next) && is_arithmetic(previous)) {
        // Number minus pointer, as in "1 - p", is reported, yet the kind still becomes
        // subtraction, so the token is left as a two-operand operator.
        KOM_compiler_fault(KOS_context, "Ooops, left arithmetic, right pointer. That needs to be reversed.",
                           KOM_SEVERITY_ERROR, nullptr, this, ZQ_SEL("KOS_disambiguate_between:and:"));
        KOS_syntax_kind = KOS_SK_SUBTRACT;
      }
      break;
    case KOS_SK_ADDRESS_OF:
      // Both sides must be arithmetic: "a & b" becomes a bitwise and, while "&b" keeps taking an
      // address. The star below follows the same rule.
      if (is_arithmetic(previous) && is_arithmetic(next)) KOS_syntax_kind = KOS_SK_BITWISE_AND;
      break;
    case KOS_SK_INDIRECTION:
      if (is_arithmetic(previous) && is_arithmetic(next)) KOS_syntax_kind = KOS_SK_MULTIPLY;
      break;
    default: break;
  }
}

ZQ_DEFINE_CLASS(KOS_Operator_Token, KOS_Token, {}, {})

extern "C" {
// Derived initialisers go through that of KOS_Token, so creating a filler token runs this setup
// and then its own.
void KOS_token_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Token>(mode); }
void KOS_filler_token_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Filler_Token>(mode); }
void KOS_token_variant_a_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Token_Variant_A>(mode); }
void KOS_terminator_token_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Terminator_Token>(mode); }
void KOS_grouping_token_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Grouping_Token>(mode); }
void KOS_operator_token_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Operator_Token>(mode); }
}
