// Tokens, the leaves of the syntax tree: the token base and the tokens
// that are not names or constants (fillers, verbatim text, terminators,
// grouping characters, operators).
#pragma once

#include "script/parser/kos_node.h"

struct KOS_Word_Table;

class KOS_Token : public KOS_Node {
  ZQ_DECLARE_CLASS(KOS_Token)

  uint32_t KOS_token_class = 0;
  KOF_String *KOS_source_text = nullptr;   // owned: the text as formed
  KOF_String *KOS_token_string = nullptr;  // owned: trimmed
  KOS_Node_Protocol *KOS_binding = nullptr;  // not owned: the scope a declared name is filed in

  KOS_Token *KOS_init_with_context(KOM_Context_State *context) override;
  // Common forming: the text is kept, trimmed into the token string; more
  // than one non-white segment is a fault.
  uint8_t KOS_form_node_from_string(KOF_String *text) override;
  uint8_t KOS_is_statement_part() override;
  uint8_t KOS_ends_statement() override;
  KOF_String *KOS_normal_form_string() override { return KOS_token_string; }
  void KOS_write_preprocessed_text(KOF_String *output) override;
  void KOS_write_straight_text(KOF_String *output) override;
  void KOS_write_source_text(KOF_String *output) override;
  void KOS_write_trace(KOF_String *output) override;
  void KOS_write_interface_text(KOF_String *output) override;
  void KOS_write_implementation_text(KOF_String *output) override;
  void KOS_write_documentation(KOF_String *output) override;
  uint8_t KOS_choice_for_keyword(KOF_String *keyword) override;
  KOS_Node_Protocol *KOS_value_node_for_keyword(KOF_String *keyword) override;

  KOF_String *get_KOS_token_text() override { return KOS_source_text; }
  KOF_String *get_KOS_token_symbol() override { return KOS_token_string; }
  KOF_String *get_KOS_token_string() override { return KOS_token_string; }
  KOS_Node_Protocol *get_KOS_binding() const { return KOS_binding; }
  void set_KOS_binding(KOS_Node_Protocol *scope) { KOS_binding = scope; }
  KOF_String *get_KOS_source_text() const { return KOS_source_text; }
  uint32_t get_KOS_token_class() const { return KOS_token_class; }
  void set_KOS_token_class(uint32_t value) { KOS_token_class = value; }
  // The token string's index in a sorted word table, -1 when absent.
  virtual int32_t KOS_index_in_word_table(const KOS_Word_Table *table);
  uint8_t KOS_token_equals_bytes_length(const char *characters, uint32_t length);
  uint8_t KOS_token_equals_string(KOF_String *string);

 protected:
  ~KOS_Token() override;
  // The fault text of a token made of more than one word.
  virtual const char *KOS_multi_segment_message();
  // Common forming with this class's message.
  uint8_t KOS_form_common(KOF_String *text);
  // Keeps the text as it stands (fillers, verbatim text).
  void KOS_keep_text(KOF_String *text);
  // The trace frame around the source text; `extra` goes between the class
  // name and the syntax kind's name, `after_type` after the type's name.
  void KOS_write_trace_frame(KOF_String *output, const char *extra, const char *after_type);
};

class KOS_Filler_Token : public KOS_Token {
  ZQ_DECLARE_CLASS(KOS_Filler_Token)
  // 0 the text holds more than white space (a comment), 1 white space with
  // a line feed, 2 white space without one.
  uint32_t KOS_white_space_kind = 0;
  KOS_Filler_Token *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_form_node_from_string(KOF_String *text) override;
  int32_t KOS_index_in_word_table(const KOS_Word_Table *table) override;
  void KOS_write_source_text(KOF_String *output) override;
  void KOS_write_interface_text(KOF_String *output) override;
  void KOS_write_implementation_text(KOF_String *output) override;
  uint32_t get_KOS_white_space_kind() const { return KOS_white_space_kind; }
  void set_KOS_white_space_kind(uint32_t value) { KOS_white_space_kind = value; }
};

// Verbatim text (documentation and block-type bodies).
class KOS_Token_Variant_A : public KOS_Token {
  ZQ_DECLARE_CLASS(KOS_Token_Variant_A)
  uint32_t KOS_white_space_kind = 0;
  KOS_Token_Variant_A *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_form_node_from_string(KOF_String *text) override;
  int32_t KOS_index_in_word_table(const KOS_Word_Table *table) override;
  void KOS_write_source_text(KOF_String *output) override;
  void KOS_write_interface_text(KOF_String *output) override;
  void KOS_write_implementation_text(KOF_String *output) override;
  uint32_t get_KOS_white_space_kind() const { return KOS_white_space_kind; }
  void set_KOS_white_space_kind(uint32_t value) { KOS_white_space_kind = value; }
};

// ";" and the ":" that ends a label.
class KOS_Terminator_Token : public KOS_Token {
  ZQ_DECLARE_CLASS(KOS_Terminator_Token)
  KOS_Terminator_Token *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_is_statement_part() override { return 1; }
  uint8_t KOS_ends_statement() override { return 1; }
  uint8_t KOS_resolve_type() override { return 1; }
  void KOS_write_source_text(KOF_String *output) override;
  void KOS_write_interface_text(KOF_String *output) override;
  void KOS_write_implementation_text(KOF_String *output) override;
};

enum KOS_Grouping_Code : uint32_t {
  KOS_GROUPING_UNKNOWN = 0,
  KOS_GROUPING_OPEN_PARENTHESIS = 1,
  KOS_GROUPING_CLOSE_PARENTHESIS = 2,
  KOS_GROUPING_OPEN_BRACE = 3,
  KOS_GROUPING_CLOSE_BRACE = 4,
  KOS_GROUPING_OPEN_BRACKET = 5,
  KOS_GROUPING_CLOSE_BRACKET = 6,
};

class KOS_Grouping_Token : public KOS_Token {
  ZQ_DECLARE_CLASS(KOS_Grouping_Token)
  uint32_t KOS_grouping_code = KOS_GROUPING_UNKNOWN;
  KOS_Grouping_Token *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_form_node_from_string(KOF_String *text) override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  uint32_t get_KOS_grouping_code() const { return KOS_grouping_code; }
  void set_KOS_grouping_code(uint32_t value) { KOS_grouping_code = value; }

 protected:
  const char *KOS_multi_segment_message() override;
};

class KOS_Operator_Token : public KOS_Token {
  ZQ_DECLARE_CLASS(KOS_Operator_Token)
  KOS_Operator_Token *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_resolve_type() override { return 1; }
  uint32_t get_KOS_trailing_spacing() override;
  // Settles a text that names two operators from the previous and next
  // non-filler nodes (either may be nil).
  void KOS_disambiguate_between_and(KOS_Node_Protocol *previous, KOS_Node_Protocol *next);
};

extern "C" {
void KOS_token_class_setup(uint32_t mode);
void KOS_filler_token_class_setup(uint32_t mode);
void KOS_token_variant_a_class_setup(uint32_t mode);
void KOS_terminator_token_class_setup(uint32_t mode);
void KOS_grouping_token_class_setup(uint32_t mode);
void KOS_operator_token_class_setup(uint32_t mode);
}
