/*
 * Checks and runs function calls in a script, leaving the result in the thread's current register.
 * Binding looks a name up once, first among the script's own functions and then in the callable
 * tables, and the kind found there steers the result type, the argument check and the way the call
 * runs. Checking has to come before running, because it fills the argument list that evaluation
 * reads. Maths and special functions work on doubles, script functions run through their
 * definition, and the remaining kinds go through a plain function pointer or libffi.
 */
#include "script/parser/kos_function_call.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kos_syntax_kinds.h"
#include "script/core/rtk_register.h"
#include "script/core/rtk_type.h"
#include "script/core/xbi_context.h"
#include "script/parser/kos_constant.h"
#include "script/parser/kos_control_form.h"
#include "script/parser/kos_identifier.h"
#include "script/parser/kos_scanner.h"

#include <ffi.h>

#include <cmath>
#include <cstring>
#include <vector>

// A prepared foreign call and the argument codes it was prepared for.
struct KOS_Call_Description {
  // Calls with more arguments still run, but their description is built anew each time instead of
  // being kept here.
  static constexpr uint32_t k_codes = 16;
  ffi_cif cif;
  // libffi keeps a pointer to the type array inside the cif, so the array has to live as long as
  // the cif; that is why both are stored together.
  ffi_type *types[k_codes];
  uint32_t codes[k_codes];
  uint32_t count = 0;
  bool ready = false;  // prepared successfully for these codes
  // Numeric constant arguments, read once (the first k_codes arguments).
  bool arguments_read = false;
  uint32_t arguments_read_count = 0;  // the argument count they were read for
  bool constant[k_codes] = {};
  RTK_Register constant_values[k_codes];
  // The call last went straight through a pointer of the function's exact
  // type: the code all its arguments had (RTK_R_INT or RTK_R_DOUBLE, 0:
  // none), for the argument count, result type and address it had then.
  // A call whose arguments have that code again goes the same way.
  uint32_t direct_code = 0;
  uint32_t direct_count = 0;
  const void *direct_type = nullptr;
  RTK_Function direct_function = nullptr;
};

namespace {

// The first argument stands after the opening parenthesis.
constexpr uint32_t k_leading_skip = 1;
const char k_incorrect_arguments[] = "Incorrect arguments for function call";

typedef double (*Math_1)(double);
typedef double (*Math_2)(double, double);

bool is_comma(KOS_Node *node) { return node && node->KOS_syntax_kind == KOS_SK_COMMA_SEPARATOR; }

// factorial: the argument rounded to a whole number in 0...50. The product
// starts at n and takes 2, 3, ..., n - 1 in that order (so the double
// rounds as the language defines); 0! is 1.
bool factorial(double t, double *result) {
  // Written as a negated test so that NaN is refused too: every comparison with NaN is false.
  if (!(t >= 0 && t <= 50)) return false;
  // Rounds halves up: 4.4 gives 4 and 4.5 gives 5.
  const uint32_t n = uint32_t(std::floor(t + 0.5));
  double value = n == 0 ? 1 : double(n);
  // For n = 5 the value goes 5, 10, 30, 120. For 1 and 2 the loop does not run.
  for (uint32_t k = 2; k < n; ++k) value *= k;
  *result = value;
  return true;
}

// Marks the register only; the caller still has to return 0.
void fail(RTK_Register *r) {
  r->RTK_register_type = RTK_R_ERROR;
}

}  // namespace

KOS_Function_Call *KOS_Function_Call::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Form::KOS_init_with_context(context);
  KOS_function_call_class_setup(1);
  // Replaces the syntax kind that KOS_Form's init has just stored, so it has to follow that call.
  KOS_syntax_kind = KOS_SK_CALL;
  KOS_form_kind = KOS_FORM_FUNCTION_CALL;
  return this;
}

KOS_Function_Call::~KOS_Function_Call() {
  // The name node is not released here, because binding stores it without a retain.
  ZQ_RELEASE(KOS_arguments);
  ZQ_RELEASE(KOS_script_function);
  delete prepared_;
}

// The checked argument nodes (the check lists them); evaluation reads
// them without a type test.
KOS_Node *KOS_Function_Call::argument(uint32_t index) const {
  // Null before the first check and past the end, so the runners test the node before they use it.
  return KOS_arguments && index < KOS_arguments->length ? static_cast<KOS_Node *>(KOS_arguments->elements[index])
                                                        : nullptr;
}

// The position counts all subnodes of the body, parentheses and commas included, unlike the index
// that argument() takes.
KOS_Node *KOS_Function_Call::argument_at(uint32_t position) {
  auto *body = dynamic_cast<KOS_Expression *>(KOS_body);
  if (!body || position >= body->KOS_subnodes->length) return nullptr;
  return dynamic_cast<KOS_Node *>(body->KOS_subnodes->elements[position]);
}

// Worked out from the node count alone: (a, b) has five nodes and gives (5 - 1) / 2 = 2, while ()
// has two and gives 0. The number can be relied on only once KOS_check_arguments has accepted the
// layout.
uint32_t KOS_Function_Call::KOS_argument_count() {
  auto *body = dynamic_cast<KOS_Expression *>(KOS_body);
  const uint32_t count = body ? uint32_t(body->KOS_subnodes->length) : 0;
  // "(" a "," b ... ")": 2n + 1 nodes for n arguments.
  return count > k_leading_skip + 1 ? (count - k_leading_skip) / 2 : 0;
}

void KOS_Function_Call::KOS_bind_function() {
  if (KOS_is_bound) return;
  // Set before the lookup, so a name that is not found is not looked up again, and a script
  // function registered after this point is not picked up by this node.
  KOS_is_bound = 1;
  if (!KOS_name_node) {
    auto *prefix = dynamic_cast<KOS_Expression *>(KOS_prefix());
    // A prefix that is an expression gives its first node that is no filler as the name; any other
    // prefix node is the name itself.
    KOS_Node *first = prefix ? nullptr : KOS_prefix();
    for (size_t i = 0; prefix && i < prefix->KOS_subnodes->length && !first; ++i) {
      auto *node = dynamic_cast<KOS_Node *>(prefix->KOS_subnodes->elements[i]);
      if (node && node->KOS_node_class != KOS_NODE_FILLER) first = node;
    }
    KOS_name_node = first;
  }
  auto *name = dynamic_cast<KOS_Common_Identifier *>(KOS_name_node);
  KOF_String *text = name ? name->get_KOS_token_string() : nullptr;
  if (!name || name->KOS_token_class != KOS_TC_IDENTIFIER ||
      name->KOS_identifier_category != KOS_CATEGORY_COMMON || !text || !text->characters)
    return;  // not a plain name: never looked up
  // The script's own functions come first: a script may define a name
  // the tables hold ("factorial"), and protection never refuses its own
  // code.
  if (KOS_Script_Function *function = KOS_script_function_named(KOS_context, text)) {
    // The node holds its own reference, released in the destructor, so the function lives at least
    // as long as the call bound to it.
    function->KOF_retain();
    KOS_script_function = function;
    KOS_function_kind = RTK_FUNCTION_SCRIPT;
    KOS_function_index = 0;
    return;
  }
  // Having no context counts as protected, as it does in run_foreign_call.
  const uint32_t security = KOS_context ? KOS_context->protective_security : 1;
  // The address and the kind come back through the pointers. The index matters to the special
  // functions, where run_special uses it to choose the operation.
  KOS_function_index = int32_t(RTK_callable_lookup(text->characters, uint32_t(text->length),
                                                   &KOS_function_address, &KOS_function_kind, security));
}

uint8_t KOS_Function_Call::KOS_resolve_type() {
  // Only a deferred type is worked out, so a second call changes nothing.
  if (KOS_type != RTK_type_deferred) return 1;
  KOS_bind_function();
  switch (KOS_function_kind) {
    case RTK_FUNCTION_MATH_1:
    case RTK_FUNCTION_MATH_2:
    case RTK_FUNCTION_SPECIAL_1:
    case RTK_FUNCTION_SPECIAL_2: KOS_type = RTK_type_double; break;
    case RTK_FUNCTION_PRINTF: KOS_type = RTK_type_int; break;
    case RTK_FUNCTION_SCRIPT: KOS_type = KOS_script_function->KOS_result_type; break;
    default: {
      RTK_Type *named = KOS_name_node ? KOS_name_node->KOS_type : nullptr;
      // Other functions take the type already on their name node; when there is none, or it is
      // still unresolved, the result counts as int.
      KOS_type = !named || named == RTK_type_not_resolvable || named == RTK_type_deferred ? RTK_type_int : named;
    }
  }
  return 1;
}

uint8_t KOS_Function_Call::KOS_check_arguments() {
  auto *body = dynamic_cast<KOS_Expression *>(KOS_body);
  const uint32_t count = body ? uint32_t(body->KOS_subnodes->length) : 0;
  // The two parentheses are nodes as well, so even an empty list has two.
  bool sound = count >= k_leading_skip + 1;
  // Arguments at the odd positions, commas between them.
  for (uint32_t p = k_leading_skip; sound && p + 1 < count; ++p) {
    // In (a, b) position 1 is an argument place, 2 a comma place and 3 an argument place again. (a
    // b) fails at position 2, where a comma is due, and (, a) at position 1.
    const bool separator_place = (p - k_leading_skip) % 2 == 1;
    if (is_comma(argument_at(p)) != separator_place) sound = false;
  }
  // The loop alone lets (a,) through. It has four nodes and 4 - 1 = 3 is odd, while (a, b) has
  // five and 4 is even.
  if (sound && count > k_leading_skip + 1 && (count - k_leading_skip) % 2 == 1) sound = false;  // a trailing comma
  const uint32_t arguments = KOS_argument_count();
  switch (KOS_function_kind) {
    case RTK_FUNCTION_PRINTF:
    case RTK_FUNCTION_MATH_1:
    // A lower bound only: further arguments to a one-argument function pass, though the runner
    // does not evaluate them, while printf hands all of its arguments on.
    case RTK_FUNCTION_SPECIAL_1: sound = sound && arguments >= 1; break;
    case RTK_FUNCTION_MATH_2:
    case RTK_FUNCTION_SPECIAL_2: sound = sound && arguments >= 2; break;
    // Script functions need the exact number, with no optional arguments.
    case RTK_FUNCTION_SCRIPT: sound = sound && arguments == KOS_script_function->KOS_parameter_count; break;
    default: break;
  }
  if (sound) return 1;
  KOM_compiler_fault(KOS_context, k_incorrect_arguments, KOM_SEVERITY_ALGORITHM_ERROR, KOS_name_node, this,
                     ZQ_SEL("KOS_verify_node"));
  return 0;
}

// Binds the name, checks the layout and then checks each argument, listing it for evaluation. It
// may run again, since the list is emptied and refilled. A failing argument ends it at once and
// leaves the list short, so a call must not be run after a failed check.
uint8_t KOS_Function_Call::KOS_verify_node() {
  if (KOS_type == RTK_type_deferred) KOS_resolve_type();
  KOS_bind_function();
  if (!KOS_check_arguments()) return 0;
  const uint32_t arguments = KOS_argument_count();
  if (!KOS_arguments) {
    KOS_arguments = (new KOF_Object_Array)->KOF_init_with_capacity(arguments ? arguments : 1);
    KOS_arguments->set_KOF_ownership_mode(0);
  }
  // The arguments stay in the body's subnodes and this list only indexes them, so it is emptied by
  // resetting the length, with no release.
  KOS_arguments->length = 0;
  for (uint32_t a = 0; a < arguments; ++a) {
    // Commas take the places between, so arguments 0, 1 and 2 stand at positions 1, 3 and 5.
    KOS_Node *node = argument_at(k_leading_skip + 2 * a);
    if (!node || !KOS_verify_subtree(node, KOS_context)) return 0;
    KOF_object_array_append(KOS_arguments, node);
  }
  return 1;
}

// Runs the special functions by index. One numbering serves both kinds: 0 and 1 take one argument,
// 2 takes two. An index that does not fit the kind marks the register as an error.
uint8_t KOS_Function_Call::run_special(XBI_Context *thread) {
  RTK_Register *r = thread->XBI_current_register;
  KOS_Node *first = argument(0);
  if (!first || !first->KOS_execute_node_with_thread(thread)) return 0;
  // Taken out of the register now, because evaluating the second argument writes to the same one.
  const double x = RTK_register_double_value(r);
  double result = 0;
  if (KOS_function_kind == RTK_FUNCTION_SPECIAL_1) {
    if (KOS_function_index == 1) {
      result = std::log10(x) / 0.3010299956639812;
    } else if (KOS_function_index != 0 || !factorial(x, &result)) {
      // Reached for an unknown index, and for a factorial argument that is NaN or outside 0...50.
      fail(r);
      return 0;
    }
  } else {
    KOS_Node *second = argument(1);
    if (!second || !second->KOS_execute_node_with_thread(thread)) return 0;
    const double y = RTK_register_double_value(r);
    if (KOS_function_index != 2) {
      fail(r);
      return 0;
    }
    // The y-th root of x: 8 and 3 give about 2.
    result = std::pow(x, 1.0 / y);
  }
  RTK_clear_register_value(r);
  r->RTK_register_type = RTK_R_DOUBLE;
  r->RTK_register_value.RTK_double = result;
  return 1;
}

namespace {

// Direct calls of the plainest process functions: up to four arguments,
// all int or all double, with an int, long, double or no result. The call
// is made through a pointer of exactly the function type the libffi
// description would give, so the result is the same; anything else goes
// through libffi.
constexpr uint32_t k_direct_arguments = 4;

// Calls the function with every argument of the one type T. Each register must already hold a
// value of that type, since its bytes are copied without conversion.
template <class R, class T>
R call_direct(RTK_Function function, uint32_t count, const RTK_Register *arguments) {
  auto at = [&](uint32_t i) {
    T value;
    std::memcpy(&value, arguments[i].RTK_register_value.RTK_bytes, sizeof value);
    return value;
  };
  switch (count) {
    case 0: return reinterpret_cast<R (*)()>(function)();
    case 1: return reinterpret_cast<R (*)(T)>(function)(at(0));
    case 2: return reinterpret_cast<R (*)(T, T)>(function)(at(0), at(1));
    case 3: return reinterpret_cast<R (*)(T, T, T)>(function)(at(0), at(1), at(2));
    // Stands for exactly four. Callers keep count within k_direct_arguments; a larger one would
    // lose its last arguments here.
    default: return reinterpret_cast<R (*)(T, T, T, T)>(function)(at(0), at(1), at(2), at(3));
  }
}

// False means that the result code has no direct form and that nothing was called, so the caller
// can go on to libffi without running the function twice.
template <class T>
bool call_direct_with_result(RTK_Function function, uint32_t count, const RTK_Register *arguments, bool is_void,
                             uint32_t result_code, RTK_Register *r) {
  if (is_void) {
    call_direct<void, T>(function, count, arguments);
    RTK_put_register(r, RTK_R_VOID, uint64_t(0));
    return true;
  }
  switch (result_code) {
    case RTK_R_INT: RTK_put_register(r, RTK_R_INT, call_direct<int32_t, T>(function, count, arguments)); return true;
    case RTK_R_LONG: RTK_put_register(r, RTK_R_LONG, call_direct<int64_t, T>(function, count, arguments)); return true;
    case RTK_R_DOUBLE: RTK_put_register(r, RTK_R_DOUBLE, call_direct<double, T>(function, count, arguments)); return true;
    default: return false;
  }
}

// True when the call was made directly (the result is in `r`).
bool call_directly(RTK_Function function, uint32_t count, const RTK_Register *arguments, bool is_void,
                   uint32_t result_code, RTK_Register *r) {
  if (count > k_direct_arguments) return false;
  if (!is_void && result_code != RTK_R_INT && result_code != RTK_R_LONG && result_code != RTK_R_DOUBLE) return false;
  uint32_t ints = 0, doubles = 0;
  for (uint32_t a = 0; a < count; ++a) {
    // Each comparison adds 0 or 1. An int and a double give one of each for a count of 2, so
    // neither total matches and the call is left to libffi.
    ints += arguments[a].RTK_register_type == RTK_R_INT;
    doubles += arguments[a].RTK_register_type == RTK_R_DOUBLE;
  }
  // With no arguments both totals are 0 and equal the count, so this branch also takes f(); the
  // argument type is not used then.
  if (ints == count) return call_direct_with_result<int32_t>(function, count, arguments, is_void, result_code, r);
  if (doubles == count) return call_direct_with_result<double>(function, count, arguments, is_void, result_code, r);
  return false;
}

}  // namespace

// The way in for each call that is neither a maths, special nor script function. It refuses under
// protection, tries the shortcut left by the last direct call and otherwise hands over to
// run_foreign_call_from.
uint8_t KOS_Function_Call::run_foreign_call(XBI_Context *thread) {
  RTK_Register *r = thread->XBI_current_register;
  // Tested at each call and not only at binding, so protection turned on after the name was bound
  // still stops it.
  if (!KOS_context || KOS_context->protective_security) {
    KOM_runtime_fault(KOS_context, "Attempted to execute unanauthorized function.", KOM_SEVERITY_CRITICAL, this,
                      this, ZQ_SEL("KOS_execute_node_with_thread:"));
    fail(r);
    return 0;
  }
  // A call site whose last call went directly: its arguments are read as
  // then, and while each has the code they had, the call goes the same way.
  const KOS_Call_Description *prepared = prepared_;
  const uint32_t count = KOS_arguments ? uint32_t(KOS_arguments->length) : 0;
  // Everything the shortcut rests on has to match still. direct_code is set only after a direct
  // call, which also means that count fits the small array below.
  if (prepared && prepared->direct_code && prepared->direct_count == count && prepared->direct_type == KOS_type &&
      prepared->direct_function == KOS_function_address && prepared->arguments_read_count == count) {
    RTK_Register copies[k_direct_arguments];
    const uint32_t code = prepared->direct_code;
    for (uint32_t a = 0; a < count; ++a) {
      if (prepared->constant[a]) {
        RTK_copy_register(&copies[a], &prepared->constant_values[a]);
      } else {
        KOS_Node *node = argument(a);
        if (!node || !node->KOS_execute_node_with_thread(thread)) return 0;
        // Copied at once, because the next argument is evaluated into the same register.
        RTK_copy_register(&copies[a], r);
      }
      // Another code ends the shortcut, but arguments 0 to a are handed over as done. If the
      // second of three differs, start is 2 and only the third is still to be evaluated, so no
      // side effect happens twice.
      if (copies[a].RTK_register_type != code) return run_foreign_call_from(thread, a + 1, copies);
    }
    const bool is_void = KOS_type == RTK_type_void;
    const uint32_t result_code = uint32_t(KOS_type->RTK_r_type);
    if (code == RTK_R_INT) {
      if (call_direct_with_result<int32_t>(KOS_function_address, count, copies, is_void, result_code, r)) return 1;
    } else if (call_direct_with_result<double>(KOS_function_address, count, copies, is_void, result_code, r)) {
      return 1;
    }
    // All arguments are evaluated by now, so start is count and none runs again.
    return run_foreign_call_from(thread, count, copies);
  }
  return run_foreign_call_from(thread, 0, nullptr);
}

// Does the whole call: gathers the arguments, promotes those of printf, picks their libffi types,
// tries the direct way and then libffi. The first `start` arguments are copied from `evaluated`;
// with start 0 that pointer is not read and may be null.
uint8_t KOS_Function_Call::run_foreign_call_from(XBI_Context *thread, uint32_t start, const RTK_Register *evaluated) {
  RTK_Register *r = thread->XBI_current_register;
  const ZQ_Selector selector = ZQ_SEL("KOS_execute_node_with_thread:");
  const bool is_printf = KOS_function_kind == RTK_FUNCTION_PRINTF;
  const uint32_t count = KOS_arguments ? uint32_t(KOS_arguments->length) : 0;
  // Small calls use the stack; longer ones the heap (never per call for
  // the usual few arguments).
  constexpr uint32_t k_inline = 16;
  RTK_Register inline_copies[k_inline];
  ffi_type *inline_types[k_inline];
  void *inline_values[k_inline];
  std::vector<RTK_Register> heap_copies;
  std::vector<ffi_type *> heap_types;
  std::vector<void *> heap_values;
  // Sized before the data pointers are taken and not changed afterwards, since growing a vector
  // could move what types and values point to.
  if (count > k_inline) {
    heap_copies.resize(count);
    heap_types.resize(count);
    heap_values.resize(count);
  }
  RTK_Register *copies = count > k_inline ? heap_copies.data() : inline_copies;
  ffi_type **types = count > k_inline ? heap_types.data() : inline_types;
  void **values = count > k_inline ? heap_values.data() : inline_values;
  if (!prepared_) prepared_ = new KOS_Call_Description;
  if (!prepared_->arguments_read || prepared_->arguments_read_count != count) {
    for (uint32_t a = 0; a < count && a < KOS_Call_Description::k_codes; ++a) {
      auto *constant = dynamic_cast<KOS_Numeric_Constant *>(argument(a));
      // A constant whose value cannot be loaded is treated as an ordinary argument and evaluated
      // at each call.
      prepared_->constant[a] = constant && constant->KOS_load_value(&prepared_->constant_values[a]);
    }
    prepared_->arguments_read = true;
    prepared_->arguments_read_count = count;
  }
  // The codes of the prepared description, when there is one for this count.
  const KOS_Call_Description *known = prepared_->ready && prepared_->count == count ? prepared_ : nullptr;
  for (uint32_t a = 0; a < count; ++a) {
    RTK_Register &copy = copies[a];
    if (a < start) {
      RTK_copy_register(&copy, &evaluated[a]);
    } else if (a < KOS_Call_Description::k_codes && prepared_->constant[a]) {
      RTK_copy_register(&copy, &prepared_->constant_values[a]);
    } else {
      KOS_Node *node = argument(a);
      if (!node || !node->KOS_execute_node_with_thread(thread)) return 0;
      RTK_copy_register(&copy, r);
    }
    uint32_t code = copy.RTK_register_type;
    // Points into the copy, so the promotions below, which write in place, are seen by the call.
    values[a] = &copy.RTK_register_value;
    if (is_printf && a > 0) {
      // The variable arguments take C's promotions: float to double, the
      // narrow whole numbers to int.
      if (code == RTK_R_FLOAT) {
        copy.RTK_register_value.RTK_double = copy.RTK_register_value.RTK_float;
        code = copy.RTK_register_type = RTK_R_DOUBLE;
      } else if (code >= RTK_R_CHAR && code <= RTK_R_USHORT) {
        // Relies on the narrow codes lying together from RTK_R_CHAR to RTK_R_USHORT. Going through
        // a double loses nothing, as it holds each 16-bit value exactly.
        copy.RTK_register_value.RTK_int = int32_t(RTK_register_double_value(&copy));
        code = copy.RTK_register_type = RTK_R_INT;
      }
    }
    // A code the prepared description holds passed the checks below when
    // it was prepared.
    if (known && known->codes[a] == code) {
      types[a] = known->types[a];
      continue;
    }
    // The first code that differs drops the description for the rest of the loop. The types
    // already taken from it stay right, and the later ones are looked up one by one.
    known = nullptr;
    // The two commonest codes without the table's call.
    ffi_type *type = code == RTK_R_INT      ? &ffi_type_sint32
                     : code == RTK_R_DOUBLE ? &ffi_type_double
                                            : RTK_register_ffi_type(code);
    // A format must be a character pointer; no argument is passed as void.
    const bool refused = type == &ffi_type_void || (is_printf && a == 0 && code != RTK_R_POINTER);
    if (refused) {
      KOM_runtime_fault(KOS_context, "Error executing function call.", KOM_SEVERITY_CRITICAL, this, this, selector);
      fail(r);
      return 0;
    }
    types[a] = type;
  }
  // printf gives an int whatever type the node carries.
  const uint32_t result_code = is_printf ? uint32_t(RTK_R_INT) : uint32_t(KOS_type->RTK_r_type);
  if (!is_printf &&
      call_directly(KOS_function_address, count, copies, KOS_type == RTK_type_void, result_code, r)) {
    // Remembered only after a direct call has worked. A call without arguments has no code to
    // store, so RTK_R_INT fills the place and lets the next call take the shortcut.
    prepared_->direct_code = count ? copies[0].RTK_register_type : uint32_t(RTK_R_INT);
    prepared_->direct_count = count;
    prepared_->direct_type = KOS_type;
    prepared_->direct_function = KOS_function_address;
    return 1;
  }
  // This call needs libffi, so the next one must not take the shortcut.
  prepared_->direct_code = 0;
  // Reuse the description prepared for the same argument codes.
  const bool reuse = known != nullptr;
  ffi_type *result_type = reuse ? nullptr : is_printf ? &ffi_type_sint32 : RTK_register_ffi_type(result_code);
  ffi_cif local_cif;
  ffi_cif *cif = &local_cif;
  ffi_status status = FFI_OK;
  if (reuse) {
    cif = &prepared_->cif;
  } else if (count <= KOS_Call_Description::k_codes) {
    if (!prepared_) prepared_ = new KOS_Call_Description;
    prepared_->ready = false;  // valid again only once prepared
    prepared_->count = count;
    for (uint32_t a = 0; a < count; ++a) {
      prepared_->types[a] = types[a];
      // The code after promotion, which is also what the loop above compares with on the next
      // call: a float passed to printf is kept as a double.
      prepared_->codes[a] = copies[a].RTK_register_type;
    }
    cif = &prepared_->cif;
    // The 1 is the number of fixed arguments, the format alone. The variadic form is needed
    // because some platforms pass variable arguments differently from fixed ones.
    status = is_printf ? ffi_prep_cif_var(cif, FFI_DEFAULT_ABI, 1, count, result_type, prepared_->types)
                       : ffi_prep_cif(cif, FFI_DEFAULT_ABI, count, result_type, prepared_->types);
    prepared_->ready = status == FFI_OK;
  } else {
    // Too many arguments to keep: the cif and the types it points to last only for this call, and
    // the kept description is left alone.
    status = is_printf ? ffi_prep_cif_var(cif, FFI_DEFAULT_ABI, 1, count, result_type, types)
                       : ffi_prep_cif(cif, FFI_DEFAULT_ABI, count, result_type, types);
  }
  if (status != FFI_OK) {
    KOM_runtime_fault(KOS_context, "Error executing function call.", KOM_SEVERITY_CRITICAL, this, this, selector);
    fail(r);
    return 0;
  }
  // libffi may write a full register word even for a char result, so the buffer is not sized by
  // the result type.
  alignas(16) unsigned char result[32] = {};
  ffi_call(cif, KOS_function_address, result, values);
  if (KOS_type == RTK_type_void && !is_printf) {
    r->RTK_register_type = RTK_R_VOID;
    RTK_clear_register_value(r);
    return 1;
  }
  r->RTK_register_type = result_code;
  RTK_clear_register_value(r);
  // libffi widens a narrow whole-number result to a full register word.
  if (result_code >= RTK_R_CHAR && result_code <= RTK_R_UNSIGNED) {
    // Read as the whole word it was written as, then cut down. A char result of -1 arrives
    // widened, becomes -1 as an int32_t and stays -1 as an int8_t.
    const ffi_arg word = *reinterpret_cast<ffi_arg *>(result);
    const int32_t narrow = int32_t(word);
    switch (result_code) {
      case RTK_R_CHAR: r->RTK_register_value.RTK_char = int8_t(narrow); break;
      case RTK_R_UCHAR: r->RTK_register_value.RTK_uchar = uint8_t(narrow); break;
      case RTK_R_SHORT: r->RTK_register_value.RTK_short = int16_t(narrow); break;
      case RTK_R_USHORT: r->RTK_register_value.RTK_ushort = uint16_t(narrow); break;
      default: r->RTK_register_value.RTK_int = narrow; break;
    }
    return 1;
  }
  // The other results lie in the buffer in their own size. The register's type was set above
  // because this call is given nothing else to tell it how to read them.
  RTK_assign_register_from_native(r, result);
  return 1;
}

// Charges a step, refuses a function that cannot run, and then dispatches on its kind. The
// arguments come from the list that KOS_verify_node fills, so that check has to have succeeded
// first.
uint8_t KOS_Function_Call::KOS_execute_node_with_thread(XBI_Context *thread) {
  RTK_Register *r = thread->XBI_current_register;
  const ZQ_Selector selector = ZQ_SEL("KOS_execute_node_with_thread:");
  // Charged before anything else, so a call that is then refused has still used a step.
  if (!thread->XBI_charge_step()) return 0;
  const char *refusal = nullptr;
  switch (KOS_function_kind) {
    case RTK_FUNCTION_SPECIAL_1:
    case RTK_FUNCTION_SPECIAL_2:
      if (KOS_function_index == -1) refusal = "Unrecognized script function encountered";
      break;
    case RTK_FUNCTION_NOT_FOUND:
      // Under protection no name outside the built-in and special tables
      // is ever looked up: it is refused as unauthorised.
      refusal = !KOS_context || KOS_context->protective_security ? "Attempted to execute unanauthorized function."
                                                                 : "Error function encountered";
      break;
    case RTK_FUNCTION_SCRIPT:
      // Registering a function does not give it a definition, so a name can be bound before there
      // is a body to run.
      if (!KOS_script_function->KOS_definition) refusal = "Function not available";
      break;
    default:
      // Covers the maths kinds as well, whose address is called below with no further test.
      if (!KOS_function_address) refusal = "Function not available";
  }
  if (refusal) {
    KOM_runtime_fault(KOS_context, refusal, KOM_SEVERITY_CRITICAL, this, this, selector);
    fail(r);
    return 0;
  }
  switch (KOS_function_kind) {
    case RTK_FUNCTION_MATH_1: {
      KOS_Node *first = argument(0);
      if (!first || !first->KOS_execute_node_with_thread(thread)) return 0;
      const double value = reinterpret_cast<Math_1>(KOS_function_address)(RTK_register_double_value(r));
      RTK_clear_register_value(r);
      r->RTK_register_type = RTK_R_DOUBLE;
      r->RTK_register_value.RTK_double = value;
      return 1;
    }
    case RTK_FUNCTION_MATH_2: {
      KOS_Node *first = argument(0);
      KOS_Node *second = argument(1);
      if (!first || !first->KOS_execute_node_with_thread(thread)) return 0;
      // Kept aside before the second argument is evaluated into the same register.
      const double x = RTK_register_double_value(r);
      if (!second || !second->KOS_execute_node_with_thread(thread)) return 0;
      const double y = RTK_register_double_value(r);
      const double value = reinterpret_cast<Math_2>(KOS_function_address)(x, y);
      RTK_clear_register_value(r);
      r->RTK_register_type = RTK_R_DOUBLE;
      r->RTK_register_value.RTK_double = value;
      return 1;
    }
    case RTK_FUNCTION_SPECIAL_1:
    case RTK_FUNCTION_SPECIAL_2: return run_special(thread);
    // The definition gets this node and not values, as no argument has been evaluated at this
    // point.
    case RTK_FUNCTION_SCRIPT: return KOS_script_function->KOS_definition->KOS_run_call_with_thread(this, thread);
    default: return run_foreign_call(thread);
  }
}

// Enters a script function with argument values that are already worked out. It does not pass
// through KOS_execute_node_with_thread, so it charges the step and tests for a definition itself.
// No count goes with `values`, so the caller must supply one register for each parameter.
uint8_t KOS_Function_Call::run_script_call_with_values(const RTK_Register *values, XBI_Context *thread) {
  if (!thread->XBI_charge_step()) return 0;
  if (KOS_function_kind != RTK_FUNCTION_SCRIPT || !KOS_script_function->KOS_definition) {
    KOM_runtime_fault(KOS_context, "Function not available", KOM_SEVERITY_CRITICAL, this, this,
                      ZQ_SEL("KOS_execute_node_with_thread:"));
    fail(thread->XBI_current_register);
    return 0;
  }
  return KOS_script_function->KOS_definition->run_call_with_values(this, values, thread);
}

ZQ_DEFINE_CLASS(KOS_Function_Call, KOS_Form, {}, {})

// ---- Script functions ----

KOS_Script_Function *KOS_Script_Function::KOF_init() {
  ZQ_Root::KOF_init();
  KOS_function_name = (new KOF_String)->KOF_init();
  // The default, kept when KOS_register_script_function is given no type.
  KOS_result_type = RTK_type_int;
  return this;
}

KOS_Script_Function::~KOS_Script_Function() { ZQ_RELEASE(KOS_function_name); }

// Searches from the newest entry back, so a later function hides an earlier one of the same name.
// A null context, list or name finds nothing.
KOS_Script_Function *KOS_script_function_named(KOM_Context_State *context, KOF_String *name) {
  KOF_Object_Array *list = context ? context->script_functions : nullptr;
  // The test comes before the decrement: a length of 3 visits 2, 1 and 0, and a length of 0 stops
  // at once without reading the list.
  for (uint32_t i = list && name ? list->length : 0; i-- > 0;) {
    auto *function = static_cast<KOS_Script_Function *>(list->elements[i]);
    const KOF_String *own = function->KOS_function_name;
    if (own->length == name->length && std::memcmp(own->characters, name->characters, name->length) == 0)
      return function;
  }
  return nullptr;
}

// Adds a new entry without looking for the name first, which is how a redefinition comes to hide
// the older one. Without a context the function is still made and returned, but no lookup will
// find it.
KOS_Script_Function *KOS_register_script_function(KOM_Context_State *context, KOF_String *name, RTK_Type *result_type) {
  auto *function = (new KOS_Script_Function)->KOF_init();
  // The text is copied into the function's own string, so later changes to the caller's string do
  // not reach it.
  if (name) function->KOS_function_name->KOF_string_copy_from(name);
  if (result_type) function->KOS_result_type = result_type;
  if (context) {
    if (!context->script_functions) context->script_functions = (new KOF_Object_Array)->KOF_init_with_capacity(8);
    KOF_object_array_append(context->script_functions, function);
  }
  return function;
}

ZQ_DEFINE_CLASS(KOS_Script_Function, ZQ_Root, {}, {})

extern "C" void KOS_function_call_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Function_Call>(mode); }
