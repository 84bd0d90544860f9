// Name tokens: identifiers (variables and function names, reserved words,
// type words and type names) and the keywords of attribute lists, with the
// factories that choose the class of a scanned word.
#pragma once

#include "script/parser/kos_token.h"

class KOS_Storage_Frame;

enum KOS_Identifier_Category : uint32_t {
  KOS_CATEGORY_UNKNOWN = 0,
  KOS_CATEGORY_COMMON = 1,
  KOS_CATEGORY_COMMON_TYPE = 2,
  KOS_CATEGORY_RESERVED_WORD = 3,
  KOS_CATEGORY_RESERVED_TYPE = 4,
  KOS_CATEGORY_X_COMMON = 5,
  KOS_CATEGORY_X_RESERVED_WORD = 6,
  KOS_CATEGORY_TEMPLATE = 7,
  KOS_CATEGORY_PREPROCESSOR_TOKEN = 8,
};

// Codes of "@@" directive words start here (1000 + position).
constexpr int32_t KOS_DIRECTIVE_CODE_BASE = 1000;

// The reserved words (32, sorted) and the "@@" directive words (19, sorted).
extern const KOS_Word_Table KOS_reserved_word_table;
extern const KOS_Word_Table KOS_directive_word_table;
// Columns of the reserved-word list: made as a type word; a declaration
// specifier; the prefix-part flag of the reserved-word form and of the
// generic identifier form. Directive words: the starts-form flag.
bool KOS_reserved_word_is_type(int32_t code);
bool KOS_reserved_word_is_declaration_specifier(int32_t code);
uint8_t KOS_reserved_word_prefix_part(int32_t code);
uint8_t KOS_reserved_word_generic_prefix_part(int32_t code);
uint8_t KOS_directive_word_starts_form(int32_t position);
// The name a trace writes for a category ("Unknown" above 8).
const char *KOS_identifier_category_name(uint32_t category);

class KOS_Identifier : public KOS_Token {
  ZQ_DECLARE_CLASS(KOS_Identifier)

  uint32_t KOS_identifier_category = KOS_CATEGORY_UNKNOWN;

  KOS_Identifier *KOS_init_with_context(KOM_Context_State *context) override;
  // The generic identifier form.
  uint8_t KOS_form_node_from_string(KOF_String *text) override;
  uint32_t get_KOS_leading_spacing() override { return KOS_SPACING_WORD; }
  uint32_t get_KOS_trailing_spacing() override { return KOS_SPACING_WORD; }
  void KOS_write_trace(KOF_String *output) override;
  uint32_t get_KOS_identifier_category() const { return KOS_identifier_category; }
  void set_KOS_identifier_category(uint32_t value) { KOS_identifier_category = value; }

  // A new identifier token of the class the word calls for, not yet formed.
  static KOS_Token *KOS_identifier_node_with_parent_token_class_text(KOS_Node_Protocol *parent,
                                                                     uint32_t token_class,
                                                                     KOF_String *text);

 protected:
  const char *KOS_multi_segment_message() override;
  // Template handling ("<C>", then the alias database) and trimming.
  uint8_t KOS_form_template_text(KOF_String *text, bool replace_class_marker);
  // Whether the context's type database knows the token string.
  bool KOS_names_a_known_type();
};

class KOS_Common_Identifier : public KOS_Identifier {
  ZQ_DECLARE_CLASS(KOS_Common_Identifier)

  uint8_t KOS_is_being_declared = 0;
  KOS_Storage_Frame *KOS_symbol_storage = nullptr;  // not owned
  uint32_t KOS_storage_offset = 0;

  KOS_Common_Identifier *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_form_node_from_string(KOF_String *text) override;
  KOS_Node_Protocol *KOS_declarator_identifier(KOS_Node_Protocol *node) override;
  KOS_Node_Protocol *KOS_name_node() override { return this; }
  // Binds the name to its declared symbol's storage.
  uint8_t KOS_verify_node() override;
  uint8_t KOS_resolve_type() override;
  // Loads the value from the storage into the result register; a value
  // wider than the register's payload is held by reference.
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  // Stores the result register into the storage.
  uint8_t KOS_update_value_with_thread(XBI_Context *thread) override;
  uint8_t get_KOS_is_being_declared() const { return KOS_is_being_declared; }
  void set_KOS_is_being_declared(uint8_t value) { KOS_is_being_declared = value; }
  KOS_Storage_Frame *get_KOS_symbol_storage() override { return KOS_symbol_storage; }
  void set_KOS_symbol_storage(KOS_Storage_Frame *storage) { KOS_symbol_storage = storage; }
  uint32_t get_KOS_storage_offset() override { return KOS_storage_offset; }
  void set_KOS_storage_offset(uint32_t value) { KOS_storage_offset = value; }

 private:
  KOS_Node_Protocol *bound_symbol();
};

class KOS_Reserved_Word : public KOS_Identifier {
  ZQ_DECLARE_CLASS(KOS_Reserved_Word)

  int32_t KOS_reserved_word_code = -1;

  KOS_Reserved_Word *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_form_node_from_string(KOF_String *text) override;
  uint8_t KOS_ends_statement() override;
  KOS_Node_Protocol *KOS_declarator_identifier(KOS_Node_Protocol *) override { return this; }
  KOS_Node_Protocol *KOS_name_node() override;
  uint8_t KOS_verify_node() override { return 1; }
  uint8_t KOS_resolve_type() override { return 1; }
  uint8_t KOS_execute_node_with_thread(XBI_Context *) override { return 1; }
  uint8_t KOS_update_value_with_thread(XBI_Context *) override { return 1; }
  int32_t get_KOS_reserved_word_code() const { return KOS_reserved_word_code; }
  void set_KOS_reserved_word_code(int32_t value) { KOS_reserved_word_code = value; }
  uint8_t KOS_is_declaration_specifier();

 protected:
  const char *KOS_multi_segment_message() override;
};

class KOS_Type_Identifier : public KOS_Identifier {
  ZQ_DECLARE_CLASS(KOS_Type_Identifier)

  RTK_Type *KOS_defined_type = nullptr;  // not owned

  KOS_Type_Identifier *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_form_node_from_string(KOF_String *text) override;
  void KOS_write_trace(KOF_String *output) override;
  RTK_Type *get_KOS_defined_type() override { return KOS_defined_type; }
  void set_KOS_defined_type(RTK_Type *type) { KOS_defined_type = type; }

 protected:
  const char *KOS_multi_segment_message() override;
};

class KOS_Type_Name_Token : public KOS_Type_Identifier {
  ZQ_DECLARE_CLASS(KOS_Type_Name_Token)
  KOS_Type_Name_Token *KOS_init_with_context(KOM_Context_State *context) override;
  KOS_Node_Protocol *KOS_declarator_identifier(KOS_Node_Protocol *) override { return this; }
};

// Keyword roles.
enum KOS_Keyword_Role : uint32_t {
  KOS_KEYWORD_ORDINARY = 0,
  KOS_KEYWORD_CLASS_NAME = 2,
};

class KOS_Keyword : public KOS_Token {
  ZQ_DECLARE_CLASS(KOS_Keyword)

  uint32_t KOS_keyword_role = KOS_KEYWORD_ORDINARY;
  KOS_Storage_Frame *KOS_symbol_storage = nullptr;  // not owned
  uint32_t KOS_storage_offset = 0;

  KOS_Keyword *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_form_node_from_string(KOF_String *text) override;
  // YES / itself when the keyword's text is the word.
  uint8_t KOS_choice_for_keyword(KOF_String *keyword) override;
  KOS_Node_Protocol *KOS_value_node_for_keyword(KOF_String *keyword) override;
  uint8_t KOS_verify_node() override { return 1; }
  uint8_t KOS_update_value_with_thread(XBI_Context *thread) override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  uint32_t get_KOS_leading_spacing() override { return KOS_SPACING_WORD; }
  uint32_t get_KOS_trailing_spacing() override { return KOS_SPACING_WORD; }
  uint32_t get_KOS_keyword_role() const { return KOS_keyword_role; }
  void set_KOS_keyword_role(uint32_t value) { KOS_keyword_role = value; }
  KOS_Storage_Frame *get_KOS_symbol_storage() override { return KOS_symbol_storage; }
  uint32_t get_KOS_storage_offset() override { return KOS_storage_offset; }

  static KOS_Keyword *KOS_keyword_with_parent_token_class_text(KOS_Node_Protocol *parent,
                                                               uint32_t token_class, KOF_String *text);

 protected:
  const char *KOS_multi_segment_message() override;
};

extern "C" {
void KOS_identifier_class_setup(uint32_t mode);
void KOS_common_identifier_class_setup(uint32_t mode);
void KOS_reserved_word_class_setup(uint32_t mode);
void KOS_type_identifier_class_setup(uint32_t mode);
void KOS_type_name_token_class_setup(uint32_t mode);
void KOS_keyword_class_setup(uint32_t mode);
}
