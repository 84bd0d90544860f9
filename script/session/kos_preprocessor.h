// The preprocessor: program text whose lines begin with "#" is rewritten
// before it is parsed. Definitions ("#define", "#undef"), conditional
// sections ("#if", "#elif", "#else", "#endif", conditions run by the
// interpreter), pass-through sections ("#pass" ... "#endpass", written as
// "@@pass" ... "@@end"), "#depends" (rewritten as the language's
// "@@depends") and "#language" are resolved; ordinary text between them
// has its macros expanded.
//
//   KOS_Preprocessor                       the engine, one per text
//   KOS_Macro_Call                         a run of text being expanded
//     KOS_Macro_Call_With_Arguments        one use of a function-like macro
//     KOS_Preprocessor_Statement           one directive line
//       KOS_Define_Statement               a simple macro
//         KOS_Macro_Definition_With_Arguments   a function-like macro
//   KOS_PP_Token                           a name that has a definition
//
// Definitions live in the engine's macro block (a directive block, so the
// scope look-ups find them) and are owned by the engine; they last for
// the one text. Expansion keeps the text as written (white space,
// comments, strings and character constants untouched); a macro is not
// expanded again inside its own expansion, and expansion nests at most
// KOS_MAXIMUM_MACRO_DEPTH deep, so a self-referring macro ends.
#pragma once

#include "script/core/kos_node_protocol.h"
#include "script/parser/kos_expression.h"
#include "script/parser/kos_token.h"

#include <string>
#include <unordered_map>
#include <vector>

class KOS_Define_Statement;
class KOS_Preprocessor_Statement;

constexpr uint32_t KOS_MAXIMUM_MACRO_DEPTH = 64;

// The directive keywords, in the order they are matched.
enum KOS_Directive_Keyword : int32_t {
  KOS_DIRECTIVE_UNKNOWN = -1,
  KOS_DIRECTIVE_DEFINE = 0,
  KOS_DIRECTIVE_DEPENDS = 1,
  KOS_DIRECTIVE_ELIF = 2,
  KOS_DIRECTIVE_ELSE = 3,
  KOS_DIRECTIVE_ENDIF = 4,
  KOS_DIRECTIVE_ENDPASS = 5,
  KOS_DIRECTIVE_ERROR = 6,
  KOS_DIRECTIVE_IF = 7,
  KOS_DIRECTIVE_IMPORT = 8,
  KOS_DIRECTIVE_INCLUDE = 9,
  KOS_DIRECTIVE_LANGUAGE = 10,
  KOS_DIRECTIVE_PASS = 11,
  KOS_DIRECTIVE_UNDEF = 12,
  KOS_DIRECTIVE_WARNING = 13,
};

enum KOS_Pass_State : int32_t {
  KOS_PASS_NONE = 0,
  KOS_PASS_INSIDE = 1,
  KOS_PASS_CLOSED = 2,
  KOS_PASS_OPENED = 3,
};

enum KOS_Skip_State : int32_t {
  KOS_SKIP_NONE = 0,
  KOS_SKIP_DROPPING = 1,
  KOS_SKIP_CHAIN_DONE = 2,
};

// Source languages "#language" names.
enum KOS_Source_Language : int32_t {
  KOS_LANGUAGE_UNKNOWN = -1,
  KOS_LANGUAGE_OBJC = 0,
  KOS_LANGUAGE_PREPROCESSOR = 1,
  KOS_LANGUAGE_KOM = 2,
};

extern "C" {
// The keyword index of the text after "#" and any white space.
int32_t KOS_directive_keyword_index(const char *start, const char *end);
int32_t KOS_source_language_code(const char *characters, uint32_t length);
}

class KOS_Preprocessor : public KOM_Session_Part {
  ZQ_DECLARE_CLASS(KOS_Preprocessor)

  KOM_Context_State *KOS_context = nullptr;      // not retained
  KOS_Directive_Block *KOS_macro_block = nullptr;  // owned
  int32_t KOS_pass_state = KOS_PASS_NONE;
  int32_t KOS_skip_state = KOS_SKIP_NONE;
  // Per conditional level: its own skip flag, and its flag or any
  // enclosing level's. Level 0 is the base.
  std::vector<uint32_t> KOS_own_skip_stack;
  std::vector<uint32_t> KOS_effective_skip_stack;

  KOS_Preprocessor *KOM_init_with_context(KOM_Context_State *context) override;
  KOS_Preprocessor *KOS_init_preprocessor_with_context(KOM_Context_State *context);
  // 1 when the source holds no directive line (nothing written), else 0
  // after writing the preprocessed text.
  uint32_t KOS_preprocess_text_into(KOF_String *source, KOF_String *output);
  // The same under the name the sessions send: 1 when the text holds no
  // directive, else the preprocessed text in the output and 0.
  uint32_t KOS_preprocess_into(KOF_String *source, KOF_String *output) { return KOS_preprocess_text_into(source, output); }
  // The main loop from the first directive at `position`.
  uint32_t KOS_preprocess_text_into_from(KOF_String *source, KOF_String *output, uint32_t position);
  void KOS_preprocess_into_from(KOF_String *source, KOF_String *output, uint32_t position) override {
    KOS_preprocess_text_into_from(source, output, position);
  }
  // One directive line: the statement whose output is to be appended
  // (autoreleased), or nil.
  KOS_Preprocessor_Statement *KOS_process_directive_line(KOF_String *line);
  void KOS_push_if(uint32_t skip);
  void KOS_apply_elif(uint32_t skip);
  void KOS_apply_else();
  void KOS_apply_endif();
  // The text rewritten in place with its macros expanded.
  void KOS_expand_text(KOF_String *text);
  KOS_Directive_Block *get_KOS_macro_block() const { return KOS_macro_block; }
  KOS_Node_Protocol *get_KOS_directive_block() override { return KOS_macro_block; }
  int32_t get_KOS_pass_state() const { return KOS_pass_state; }
  int32_t get_KOS_skip_state() const { return KOS_skip_state; }
  uint32_t get_KOS_conditional_depth() const { return uint32_t(KOS_own_skip_stack.size() - 1); }

  // Definitions: the one in force for the name (nil when none); adding
  // one replaces an earlier one of the name (reported); removing one by
  // name answers YES when there was one.
  KOS_Define_Statement *KOS_definition_named_length(const char *characters, uint32_t length);
  void KOS_register_definition(KOS_Define_Statement *definition);
  uint8_t KOS_remove_definition_named_length(const char *characters, uint32_t length);
  // Expansion of a run of text into the output (the engine's own walk).
  void KOS_expand_run_end_into(const char *start, const char *end, KOF_String *output);

 protected:
  ~KOS_Preprocessor() override;

 private:
  friend struct KOS_Macro_Expansion_Guard;
  // The node expansion's guard: NO when the definition is being expanded
  // already (or expansion nests too deep); else it is marked until
  // macro_expansion_end.
  bool macro_expansion_begin(const KOS_Define_Statement *definition);
  void macro_expansion_end() { active_.pop_back(); }
  struct Definitions;
  Definitions *definitions_ = nullptr;
  std::vector<const KOS_Define_Statement *> active_;  // being expanded
  bool overflowed_ = false;
  size_t produced_ = 0;  // bytes the expansions wrote
  void expand_into(const char *start, const char *end, std::string &out);
  bool expand_call(KOS_Define_Statement *definition, const char *name_end, const char *end, std::string &out,
                   const char **resume);
};

// A run of text being expanded: tokenised with the documentation block
// table, so brackets stay grouping tokens.
class KOS_Macro_Call : public KOS_Expression {
  ZQ_DECLARE_CLASS(KOS_Macro_Call)
  KOS_Macro_Call *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_prepare_reduction() override { return 1; }
  uint8_t KOS_reduce_operators() override { return 1; }
  void KOS_write_interface_text(KOF_String *) override {}
  void KOS_write_implementation_text(KOF_String *) override {}
  // Each subnode's text as written, in order.
  void KOS_write_straight_text(KOF_String *output) override;
  // The text as tokens under the call, white space and comments kept as
  // fillers so that the text writes back as it was; a name with a
  // definition in the current preprocessor becomes a KOS_PP_Token.
  uint8_t KOS_tokenize_macro_text(KOF_String *text);
  // Each use of a function-like macro followed by its parenthesised
  // arguments becomes a KOS_Macro_Call_With_Arguments holding them.
  void KOS_expand_macro_calls();
  // Every identifier equal to a parameter (token nodes) is replaced by
  // the tokens of the argument at the same position (argument nodes);
  // inserted tokens are not searched again.
  void KOS_substitute_parameters_arguments(KOF_Object_Array *parameters, KOF_Object_Array *arguments);
  // Each subnode's preprocessed text: macros written as their expansion.
  void KOS_write_preprocessed_text(KOF_String *output) override;
};

class KOS_Macro_Call_With_Arguments : public KOS_Macro_Call {
  ZQ_DECLARE_CLASS(KOS_Macro_Call_With_Arguments)
  uint32_t KOS_argument_count = 0;
  KOF_Object_Array *KOS_arguments = nullptr;  // owned array, not owning its entries
  KOS_Macro_Call_With_Arguments *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_verify_node() override { return 1; }
  uint32_t get_KOS_argument_count() const { return KOS_argument_count; }
  // One KOS_Macro_Call per argument, in order.
  KOF_Object_Array *get_KOS_arguments() const { return KOS_arguments; }
  // Groups the nodes between the parentheses into one container per
  // argument (commas at the outer level separate them): YES unless the
  // brackets do not balance.
  uint8_t KOS_split_arguments();
  // The definition's expansion for these arguments, or the call as
  // written (its arguments expanded) when the name has none.
  void KOS_write_preprocessed_text(KOF_String *output) override;

 protected:
  ~KOS_Macro_Call_With_Arguments() override;
};

// One directive line: "#", the keyword and the rest, as tokens.
class KOS_Preprocessor_Statement : public KOS_Macro_Call {
  ZQ_DECLARE_CLASS(KOS_Preprocessor_Statement)

  KOF_String *KOS_output_text = nullptr;  // owned
  KOS_Preprocessor *KOS_preprocessor = nullptr;  // not retained
  KOF_String *KOS_line = nullptr;         // owned: the line as read

  KOS_Preprocessor_Statement *KOS_init_with_context(KOM_Context_State *context) override;
  // Keeps the line; its tokens are made when a directive needs them.
  uint8_t KOS_take_line_preprocessor(KOF_String *line, KOS_Preprocessor *preprocessor);
  uint8_t KOS_tokenize_line();
  // The output text, made on first use.
  KOF_String *KOS_prepared_output_text();
  uint8_t KOS_process_directive(int32_t keyword);
  uint8_t KOS_process_define();
  uint8_t KOS_process_depends();
  uint8_t KOS_process_elif();
  uint8_t KOS_process_else();
  uint8_t KOS_process_endif();
  uint8_t KOS_process_if();
  uint8_t KOS_process_language();
  uint8_t KOS_process_undef();
  uint8_t KOS_process_pass_through();
  // Expands and runs the condition (the nodes after the keyword) on the
  // thread: YES when it ran.
  uint8_t KOS_evaluate_directive_expression_with_thread(XBI_Context *thread);
  void KOS_write_straight_text(KOF_String *output) override;
  KOF_String *get_KOS_output_text() const { return KOS_output_text; }
  void set_KOS_output_text(KOF_String *text);

 protected:
  ~KOS_Preprocessor_Statement() override;
  // The node after the keyword (one filler stepped over); nil with the
  // truncation report when there is none.
  KOS_Node *operand_node(const char *truncation_message);
  // Where the text after the keyword starts in the line.
  uint32_t operand_offset();
  bool tokenized_ = false;
};

// A simple macro: its name and body text.
class KOS_Define_Statement : public KOS_Preprocessor_Statement {
  ZQ_DECLARE_CLASS(KOS_Define_Statement)

  KOS_Node *KOS_symbol = nullptr;  // a subnode
  uint32_t KOS_macro_kind = 0;     // 0 simple, 1 function-like
  KOF_String *KOS_body = nullptr;  // owned: the body as written, trimmed

  KOS_Define_Statement *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_is_declaration() override { return 1; }
  KOS_Node_Protocol *KOS_name_node() override { return KOS_symbol; }
  // Reads the definition from the line text after the directive keyword
  // (the name first): the symbol, then the parameters and the body.
  uint8_t KOS_take_definition_end(const char *start, const char *end);
  // The parameters (function-like) and the body from the text after the
  // name.
  uint8_t KOS_collect_macro_body();
  // The body with the macros now in force expanded (not this one again).
  void KOS_write_expansion(KOF_String *output);
  // The body with the call's arguments in place of the parameters, then
  // expanded; a call with too few arguments is written as it stands.
  void KOS_write_expansion_for_call(KOF_String *output, KOS_Macro_Call_With_Arguments *call);
  KOS_Node_Protocol *KOS_symbol_named_by_node(KOS_Node_Protocol *node) override;
  KOS_Node_Protocol *KOS_symbol_named(KOF_String *name);
  KOS_Node *get_KOS_symbol() const { return KOS_symbol; }
  uint32_t get_KOS_macro_kind() const { return KOS_macro_kind; }
  KOF_String *get_KOS_body() const { return KOS_body; }
  const std::string &KOS_name() const { return name_; }

 protected:
  ~KOS_Define_Statement() override;
  std::string name_;
  std::string rest_;  // the text after the name
  friend class KOS_Preprocessor;
};

class KOS_Macro_Definition_With_Arguments : public KOS_Define_Statement {
  ZQ_DECLARE_CLASS(KOS_Macro_Definition_With_Arguments)
  KOS_Macro_Definition_With_Arguments *KOS_init_with_context(KOM_Context_State *context) override;
  KOF_Object_Array *KOS_arguments = nullptr;  // the parameter tokens (subnodes), not owning
  uint32_t get_KOS_argument_count() const { return uint32_t(parameters_.size()); }
  KOF_Object_Array *get_KOS_arguments() const { return KOS_arguments; }
  const std::vector<std::string> &KOS_parameters() const { return parameters_; }

 protected:
  ~KOS_Macro_Definition_With_Arguments() override;

 private:
  std::vector<std::string> parameters_;
  friend class KOS_Define_Statement;
  friend class KOS_Preprocessor;
};

// A name with a definition, met where a node is run: a fault.
class KOS_PP_Token : public KOS_Token {
  ZQ_DECLARE_CLASS(KOS_PP_Token)
  KOS_PP_Token *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  void KOS_write_implementation_text(KOF_String *output) override;
  // The definition's expansion; the name as written when there is none
  // now, or while the definition is being expanded.
  void KOS_write_preprocessed_text(KOF_String *output) override;
};

extern "C" {
void KOS_preprocessor_class_setup(uint32_t mode);
void KOS_macro_call_class_setup(uint32_t mode);
void KOS_macro_call_with_arguments_class_setup(uint32_t mode);
void KOS_preprocessor_statement_class_setup(uint32_t mode);
void KOS_define_statement_class_setup(uint32_t mode);
void KOS_macro_definition_with_arguments_class_setup(uint32_t mode);
void KOS_pp_token_class_setup(uint32_t mode);
}
