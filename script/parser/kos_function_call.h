// Function calls: a name followed by a parenthesised argument list. The
// name binds once, after parsing, to a built-in math function or printf,
// a special function of the language, or (outside protective security) a
// function the running process exports; execution evaluates the arguments
// into registers and calls the function, directly for the math functions
// and through libffi for the others.
#pragma once

#include "script/core/rtk_callables.h"
#include "script/core/xbi_context.h"
#include "script/parser/kos_form.h"

struct KOS_Call_Description;
class KOS_Function_Body_Form;
class KOM_Context_State;
class RTK_Type;

// A function the script defines ("int twice(int n) { ... }"): registered
// with the script context when its body opens, or earlier by a prototype
// ("int twice(int n);"), so that calls inside the body (recursion), after
// it, and after the prototype (functions calling each other) bind to it.
// The definition form is not retained: it sets and clears itself here.
class KOS_Script_Function : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOS_Script_Function)
  KOF_String *KOS_function_name = nullptr;  // owned
  RTK_Type *KOS_result_type = nullptr;      // the header's type; not owned
  uint32_t KOS_parameter_count = 0;
  KOS_Function_Body_Form *KOS_definition = nullptr;  // not retained; nil until made, and once gone
  uint32_t KOS_active_calls = 0;  // calls of it now running (more than one when it recurses)
  uint8_t KOS_has_body = 0;       // a body took it (a prototype's record waits for one)

  KOS_Script_Function *KOF_init() override;

 protected:
  ~KOS_Script_Function() override;
};

// The latest function the context's text defines under the name; nil
// when there is none.
KOS_Script_Function *KOS_script_function_named(KOM_Context_State *context, KOF_String *name);
// Registers a new function with the context (made and answered with one
// reference for the caller).
KOS_Script_Function *KOS_register_script_function(KOM_Context_State *context, KOF_String *name, RTK_Type *result_type);

// Calls of script functions nest at most this deep, and within this much
// of the stack from the outermost one; deeper calls fail with a report.
constexpr uint32_t KOS_MAXIMUM_CALL_DEPTH = 1000;
constexpr uintptr_t KOS_MAXIMUM_CALL_STACK_BYTES = uintptr_t(1) << 20;

// Whether a call may nest one deeper where the caller's frame is at
// `here`; the outermost call notes where the stack starts.
inline bool KOS_call_nesting_allowed(XBI_Context *thread, uintptr_t here) {
  if (thread->XBI_call_depth == 0) thread->XBI_call_stack_base = here;
  const uintptr_t used = thread->XBI_call_stack_base > here ? thread->XBI_call_stack_base - here : 0;
  return thread->XBI_call_depth < KOS_MAXIMUM_CALL_DEPTH && used <= KOS_MAXIMUM_CALL_STACK_BYTES;
}

class KOS_Function_Call : public KOS_Form {
  ZQ_DECLARE_CLASS(KOS_Function_Call)

  KOS_Node *KOS_name_node = nullptr;  // in the prefix; not owned
  RTK_Function KOS_function_address = nullptr;
  uint32_t KOS_function_kind = RTK_FUNCTION_NOT_FOUND;
  int32_t KOS_function_index = -1;
  uint8_t KOS_is_bound = 0;
  KOF_Object_Array *KOS_arguments = nullptr;  // owned, not retaining: the argument nodes, in order
  KOS_Script_Function *KOS_script_function = nullptr;  // retained; a script function's record

  KOS_Function_Call *KOS_init_with_context(KOM_Context_State *context) override;
  // Finds the name node, binds it and sets the call's type: double for
  // the math and special functions, int for printf, else the name's type
  // (int when that cannot be resolved).
  uint8_t KOS_resolve_type() override;
  // Binds the name (once), checks the argument list and then the
  // arguments themselves (never the function's name, which is no variable).
  uint8_t KOS_verify_node() override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  uint32_t get_KOS_leading_spacing() override { return 1; }
  // Binding alone (also run by the check).
  void KOS_bind_function();
  // The argument-list check: the shape (arguments separated by commas)
  // and, for the math, special and printf calls, how many arguments they
  // read. Reports "Incorrect arguments for function call".
  uint8_t KOS_check_arguments();
  // The number of arguments written between the parentheses.
  uint32_t KOS_argument_count();
  KOS_Node *get_KOS_name_node() const { return KOS_name_node; }
  // The checked argument at `index` (0 first); nil past the last.
  KOS_Node *KOS_argument_node(uint32_t index) { return argument(index); }
  KOS_Script_Function *get_KOS_script_function() const { return KOS_script_function; }
  uint32_t get_KOS_function_kind() const { return KOS_function_kind; }
  // A call of the script's own function whose arguments a typed program
  // evaluated and converted to the parameters' types (one value each): the
  // step, the checks and the run of the general evaluation after its
  // arguments.
  uint8_t run_script_call_with_values(const RTK_Register *values, XBI_Context *thread);
  int32_t get_KOS_function_index() const { return KOS_function_index; }

 protected:
  ~KOS_Function_Call() override;

 private:
  // The prepared foreign call of the last argument types, reused while
  // the arguments keep those types; owned.
  KOS_Call_Description *prepared_ = nullptr;
  KOS_Node *argument_at(uint32_t position);
  KOS_Node *argument(uint32_t index) const;
  uint8_t run_foreign_call(XBI_Context *thread);
  // The foreign call with its first `start` arguments already evaluated
  // into `evaluated` (ints or doubles, for a call made directly before).
  uint8_t run_foreign_call_from(XBI_Context *thread, uint32_t start, const RTK_Register *evaluated);
  uint8_t run_special(XBI_Context *thread);
};

extern "C" void KOS_function_call_class_setup(uint32_t mode);
