// The formula object: evaluates a one-line numeric formula of the scripting
// language and keeps its result, the cursor value. The formula text is a
// single expression; it is wrapped in a fixed program (a prelude of the
// mathematical functions, the FormulaContext class declaration and a block
// that assigns the expression to the cursor value) and run in a fresh
// protected script session. A text that is more than one expression
// (statement separators, braces, preprocessor lines, "@@" directives or
// message sends) is refused before anything runs.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_String;
class KOM_Global;

// Results of an evaluation.
enum HK_Formula_Status : uint32_t {
  HK_FORMULA_OK = 0,           // success, or an empty text
  HK_FORMULA_NOT_COMPILED = 1, // the program did not compile, or the text was refused
  HK_FORMULA_NOT_RUN = 2,      // the program failed while it ran
};

class HK_Formula : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Formula)

  // Fields in their fixed order.
  uint32_t formula_mode = 1;
  double cursor_value = 0;
  KOF_String *formula_text = nullptr;    // not owned
  uint32_t status = HK_FORMULA_OK;
  KOM_Global *script_session = nullptr;  // owned, the last evaluation's
  ZQ_Root *context_object = nullptr;     // not owned, handed to each session
  KOF_String *source_buffer = nullptr;   // owned, the last program text
  KOF_String *refusal_text = nullptr;    // owned, why the last text was refused

  HK_Formula *KOF_init() override;
  // The plain initialiser with the context object of the sessions.
  HK_Formula *HK_init_with_text(ZQ_Root *context);

  // Status 0 with cursor 0 for an empty text; else a new session runs the
  // program made from the text.
  virtual void HK_evaluate();
  // The source buffer := prelude, block head, the text, block tail.
  virtual void HK_prelude_text(KOF_String *text);
  virtual uint8_t HK_compile_formula();
  virtual uint8_t HK_run_formula();
  // The cursor value as text (replaces the string's contents).
  virtual void HK_write_cursor_value_text(KOF_String *string);
  // The same under the names panels and tables send.
  void HK_write_cursor_value(KOF_String *string) { HK_write_cursor_value_text(string); }
  uint8_t HK_compile_program() { return HK_compile_formula(); }
  // Nil when the text may run; else why it may not (a single expression
  // only).
  static const char *HK_refusal_for_text(const KOF_String *text);

  // Called by the running program.
  double cursorValue() { return cursor_value; }
  void replaceCursorWithValue(double value) { cursor_value = value; }

  KOF_String *get_HK_formula_text() const { return formula_text; }
  void set_HK_formula_text(KOF_String *value) { formula_text = value; }
  uint32_t get_HK_formula_mode() const { return formula_mode; }
  void set_HK_formula_mode(uint32_t value) { formula_mode = value; }
  uint32_t get_HK_formula_status() const { return status; }
  KOM_Global *get_HK_script_session() const { return script_session; }
  KOF_String *get_HK_source_buffer() const { return source_buffer; }
  // The refusal of the last text, nil when it was not refused.
  KOF_String *get_HK_refusal_text() const { return refusal_text; }
  double get_HK_cursor_value() const { return cursor_value; }
  void set_HK_cursor_value(double value) { cursor_value = value; }

 protected:
  ~HK_Formula() override;
};

// The script class FormulaContext: the running program reaches the formula
// being evaluated through its class operation "stored".
class ZQPUBLIC_FormulaContext : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQPUBLIC_FormulaContext)
  // The stored object of the session that runs the program.
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *session);
  // The scripting language's "init": the receiver, plainly initialised
  // (the context is not used).
  ZQ_Root *ZQPUBLIC_init(ZQ_Root *) { return KOF_init(); }
};

// The three fixed texts of the program, in their exact bytes.
extern const char HK_formula_prelude[];
extern const char HK_formula_block_head[];
extern const char HK_formula_block_tail[];
