// The run-time interface context: the object every node evaluation
// receives. It carries the result register that evaluation writes and
// forwards run-time faults to its script context's run-time fault list.
#pragma once

#include "foundation/core/zq_root.h"
#include "script/core/rtk_register.h"

class KOM_Context_State;
class KOS_Node_Protocol;

class XBI_Context : public ZQ_Root {
  ZQ_DECLARE_CLASS(XBI_Context)

  KOM_Context_State *XBI_script_context = nullptr;  // not owned
  RTK_Register *XBI_current_register = nullptr;     // always the result register
  RTK_Register XBI_result_register{};
  RTK_Register XBI_spare_register_a{};
  RTK_Register XBI_spare_register_b{};

  // Keeps the script context; the three registers start unset (code 22).
  virtual XBI_Context *XBI_init_with_script_context(KOM_Context_State *context);
  // Zeroes the three registers and sets their codes to 22.
  void XBI_reset_registers();
  KOM_Context_State *get_XBI_script_context() const { return XBI_script_context; }
  RTK_Register *get_XBI_current_register() const { return XBI_current_register; }

  // Forwarded to the script context's run-time fault list.
  void XBI_report_unresolved_unary_operation_thread(KOS_Node_Protocol *node, XBI_Context *thread);
  void XBI_report_unresolved_binary_operation_thread(KOS_Node_Protocol *node, XBI_Context *thread);
  // Reports "Identifier value loading error." and answers NO, so that the
  // identifier's evaluation fails.
  virtual uint8_t XBI_report_identifier_load_fault_thread(KOS_Node_Protocol *node,
                                                          XBI_Context *thread);

  // The budget of one run: loop passes, calls and sends each charge a
  // step; a run past its steps or its processor time stops with one
  // report ("Program stopped: ..."). Without a budget nothing is counted.
  uint8_t XBI_budgeted = 0;
  uint8_t XBI_budget_exhausted = 0;
  uint64_t XBI_steps_left = 0;
  double XBI_processor_time_limit = 0;  // the thread's processor time at which the run stops
  uint32_t XBI_clock_countdown = 0;
  // Starts a budget of `seconds` of this thread's processor time and
  // `steps` steps (0: no limit on that count).
  void XBI_begin_budget_seconds_steps(double seconds, uint64_t steps);
  void XBI_end_budget();
  // Charges one step; NO (after the report) when the run is out of budget.
  uint8_t XBI_charge_step() { return !XBI_budgeted || XBI_charge_budgeted_step(); }
  uint8_t XBI_charge_budgeted_step();

  // Calls of the script's own functions: how deep they are nested, the
  // stack address of the outermost one (the nesting is bounded by both),
  // and the value a return statement hands back to its call (returning is
  // set while the return unwinds the body).
  uint32_t XBI_call_depth = 0;
  uintptr_t XBI_call_stack_base = 0;
  uint8_t XBI_returning = 0;
  RTK_Register XBI_return_value{};

  // The number of the run in progress: each run of a script context's
  // tree (KOM_execute_node) takes a number of its own, and the tree does
  // not change during a run, so work decided from the tree (a typed
  // program's variable slots) is checked once per run. 0 outside such a
  // run: checked every time.
  uint64_t XBI_run_serial = 0;
  // The numbers this context hands its runs next (see XBI_next_run_serial):
  // a block taken at once, so that a host running a script many times does
  // not pay a locked add per run.
  uint64_t XBI_run_serial_next = 0, XBI_run_serial_end = 0;
};

// A number no run has had before (never 0).
uint64_t XBI_next_run_serial();
// Numbers are taken in blocks of this many.
inline constexpr uint64_t XBI_RUN_SERIAL_BLOCK = uint64_t(1) << 16;
// Takes a new block for the context (its first number answered, the rest
// kept in the context); nil takes a block for one number.
uint64_t XBI_take_run_serials(XBI_Context *thread);
// A number no run has had before, from the context's block.
inline uint64_t XBI_next_run_serial(XBI_Context *thread) {
  if (thread->XBI_run_serial_next == thread->XBI_run_serial_end) return XBI_take_run_serials(thread);
  return thread->XBI_run_serial_next++;
}

// The context on which preprocessor conditions run: an undefined
// identifier evaluates to the int 0 without a fault.
class XBI_Context_Variant : public XBI_Context {
  ZQ_DECLARE_CLASS(XBI_Context_Variant)

  XBI_Context_Variant *XBI_init_with_script_context(KOM_Context_State *context) override;
  uint8_t XBI_report_identifier_load_fault_thread(KOS_Node_Protocol *node,
                                                  XBI_Context *thread) override;
};

// A test fixture: each operation prints one line naming itself on standard
// output ("+[" for the class form, "-[" for the instance form).
class XBI_Bind : public ZQ_Root {
  ZQ_DECLARE_CLASS(XBI_Bind)

  static XBI_Bind *KOF_alloc();
  XBI_Bind *KOF_init() override;
  void XBI_test();
  void XBI_test_with_int1_int2(int32_t a, int32_t b);
  void XBI_test_with_double1_double2(double a, double b);
  XBI_Bind *XBI_test_with_return_int1_int2(int32_t a, int32_t b);
  XBI_Bind *XBI_test_with_return();
  // The class forms (listed under the same selectors in the class table).
  static void XBI_class_test();
  static void XBI_class_test_with_int1_int2(int32_t a, int32_t b);
  static void XBI_class_test_with_double1_double2(double a, double b);
  static ZQ_Class *XBI_class_test_with_return_int1_int2(int32_t a, int32_t b);
  static ZQ_Class *XBI_class_test_with_return();

 protected:
  ~XBI_Bind() override;
};

extern "C" void XBI_context_class_setup(uint32_t mode);
extern "C" void XBI_context_variant_class_setup(uint32_t mode);
