/*
 * Carries the state of script evaluation: the registers, the way to the script context's run-time
 * faults, the optional budget and the supply of run numbers. XBI_charge_step calls into this code
 * just while a budget is set; the first charge that finds the budget spent reports a fault and
 * puts the error code in the result register, and later charges fail quietly until the budget ends
 * or a new one begins. Run numbers come from process-wide atomic counters, mostly in blocks, so
 * contexts on different threads do not share a number. XBI_Context_Variant changes what happens to
 * an identifier that cannot be loaded, and XBI_Bind traces its calls on standard output.
 */
#include "script/core/xbi_context.h"
#include "script/core/kos_node_protocol.h"

#include "foundation/core/zq_method.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {
std::once_flag g_context_setup, g_variant_setup;
}

XBI_Context *XBI_Context::XBI_init_with_script_context(KOM_Context_State *context) {
  KOF_init();
  XBI_context_class_setup(1);
  XBI_script_context = context;
  // Points into this object, so the pointer is good for as long as the context lives at this
  // address.
  XBI_current_register = &XBI_result_register;
  XBI_reset_registers();
  return this;
}

void XBI_Context::XBI_reset_registers() {
  RTK_reset_register(&XBI_result_register);
  RTK_reset_register(&XBI_spare_register_a);
  RTK_reset_register(&XBI_spare_register_b);
}

void XBI_Context::XBI_report_unresolved_unary_operation_thread(KOS_Node_Protocol *node,
                                                               XBI_Context *) {
  // Without a script context, or without a run-time fault list, the fault is dropped silently.
  XBI_Fault_List *list = XBI_script_context ? XBI_script_context->get_KOM_runtime_faults() : nullptr;
  if (list)
    list->XBI_report_unresolved_unary_operation_selector(
        node, ZQ_SEL("XBI_report_unresolved_unary_operation:thread:"));
}

void XBI_Context::XBI_report_unresolved_binary_operation_thread(KOS_Node_Protocol *node,
                                                                XBI_Context *) {
  XBI_Fault_List *list = XBI_script_context ? XBI_script_context->get_KOM_runtime_faults() : nullptr;
  if (list)
    list->XBI_report_unresolved_binary_operation_selector(
        node, ZQ_SEL("XBI_report_unresolved_binary_operation:thread:"));
}

uint8_t XBI_Context::XBI_report_identifier_load_fault_thread(KOS_Node_Protocol *node,
                                                             XBI_Context *) {
  XBI_Fault_List *list = XBI_script_context ? XBI_script_context->get_KOM_runtime_faults() : nullptr;
  if (list)
    list->XBI_report_value_loading_error_selector(node,
                                                  ZQ_SEL("XBI_report_identifier_load_fault:thread:"));
  // The answer does not depend on the list: evaluation fails even when there was nowhere to
  // report.
  return 0;
}

namespace {
constexpr uint32_t k_budget_clock_interval = 4096;  // steps between two looks at the clock

double budget_thread_seconds() {
  timespec now{};
  // This clock counts the processor time of the calling thread, so time spent waiting is free.
  // Each thread has its own clock, so a budget has to be begun and charged on the same thread.
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}
}  // namespace

void XBI_Context::XBI_begin_budget_seconds_steps(double seconds, uint64_t steps) {
  XBI_budgeted = 1;
  XBI_budget_exhausted = 0;
  // Zero becomes the largest count, so the charging code needs no separate case for an unlimited
  // run.
  XBI_steps_left = steps ? steps : UINT64_MAX;
  // Stored as a point on the thread's clock: 2 seconds begun at 1.5 gives 3.5. Zero or negative
  // seconds store 0, which the charging code reads as no time limit.
  XBI_processor_time_limit = seconds > 0 ? budget_thread_seconds() + seconds : 0;
  XBI_clock_countdown = k_budget_clock_interval;
}

void XBI_Context::XBI_end_budget() {
  XBI_budgeted = 0;
  // Cleared as well, so that the context can be used again after a run that was stopped.
  XBI_budget_exhausted = 0;
}

uint8_t XBI_Context::XBI_charge_budgeted_step() {
  if (XBI_budget_exhausted) return 0;
  const char *message = nullptr;
  // The charge that brings the count to 0 is the one that stops: with 3 steps, two charges return
  // 1 and the third reports. Testing for 0 first keeps the decrement from wrapping round.
  if (XBI_steps_left == 0 || --XBI_steps_left == 0) {
    message = "Program stopped: it ran past its step budget.";
  } else if (XBI_processor_time_limit > 0 && --XBI_clock_countdown == 0) {
    // The clock is read on every 4096th charge, as reading it each time would slow the run. A run
    // can therefore pass its time limit by up to 4095 further charges before it is noticed.
    XBI_clock_countdown = k_budget_clock_interval;
    if (budget_thread_seconds() >= XBI_processor_time_limit)
      message = "Program stopped: it ran past its processor time budget.";
  }
  if (!message) return 1;
  // Set before the report, so another charge made from here on returns 0 at the top and adds no
  // second fault.
  XBI_budget_exhausted = 1;
  KOM_runtime_fault(XBI_script_context, message, KOM_SEVERITY_CRITICAL, nullptr, this,
                    ZQ_SEL("XBI_charge_step"));
  // The old value is cleared before the type is overwritten, while the register still says what it
  // holds.
  RTK_clear_register_value(XBI_current_register);
  XBI_current_register->RTK_register_type = RTK_R_ERROR;
  return 0;
}

namespace {
std::atomic<uint64_t> g_run_serial_blocks{0};
}  // namespace

uint64_t XBI_next_run_serial() {
  // Block 0 holds the numbers handed out one at a time (0 itself never).
  static std::atomic<uint64_t> last{0};
  // Relaxed order is enough, because the counter has to give distinct numbers and orders no other
  // memory.
  const uint64_t serial = last.fetch_add(1, std::memory_order_relaxed) + 1;
  // The first 65535 calls get 1 to 65535. After that each call takes a whole block and uses its
  // first number.
  return serial < XBI_RUN_SERIAL_BLOCK ? serial : XBI_take_run_serials(nullptr);
}

uint64_t XBI_take_run_serials(XBI_Context *thread) {
  // The added 1 leaves block 0 to the numbers handed out singly, so the first block covers 65536
  // to 131071.
  const uint64_t first = (g_run_serial_blocks.fetch_add(1, std::memory_order_relaxed) + 1) * XBI_RUN_SERIAL_BLOCK;
  if (!thread) return first;
  // The first number goes to the caller, so the context goes on from the one after it: next 65537,
  // end 131072 for the first block. The end itself is not handed out; reaching it makes the inline
  // XBI_next_run_serial fetch another block. A new context has both at 0, so its first request
  // comes here too.
  thread->XBI_run_serial_next = first + 1;
  thread->XBI_run_serial_end = first + XBI_RUN_SERIAL_BLOCK;
  return first;
}

ZQ_DEFINE_CLASS(XBI_Context, ZQ_Root, {}, {})

XBI_Context_Variant *XBI_Context_Variant::XBI_init_with_script_context(KOM_Context_State *context) {
  // The qualified name runs the base version; a plain call would be virtual and enter this
  // override again without end.
  XBI_Context::XBI_init_with_script_context(context);
  XBI_context_variant_class_setup(1);
  return this;
}

uint8_t XBI_Context_Variant::XBI_report_identifier_load_fault_thread(KOS_Node_Protocol *,
                                                                     XBI_Context *) {
  // The earlier value is cleared before the int 0 is written, and the answer 1 lets evaluation go
  // on with it. No fault list is touched.
  RTK_clear_register_value(&XBI_result_register);
  XBI_result_register.RTK_register_type = RTK_R_INT;
  XBI_result_register.RTK_register_value.RTK_int = 0;
  return 1;
}

ZQ_DEFINE_CLASS(XBI_Context_Variant, XBI_Context, {}, {})

extern "C" void XBI_context_class_setup(uint32_t mode) {
  KOM_class_setup_once(mode, g_context_setup, nullptr);
}
extern "C" void XBI_context_variant_class_setup(uint32_t mode) {
  KOM_class_setup_once(mode, g_variant_setup, nullptr);
}

// ---- Test fixture ----

XBI_Bind *XBI_Bind::KOF_alloc() {
  auto *bind = new XBI_Bind;
  std::puts("Called: +[XBI_Bind alloc]");
  return bind;
}
XBI_Bind *XBI_Bind::KOF_init() {
  ZQ_Root::KOF_init();
  std::puts("Called: -[XBI_Bind init]");
  return this;
}
XBI_Bind::~XBI_Bind() { std::puts("Called: -[XBI_Bind dealloc]"); }
void XBI_Bind::XBI_test() { std::puts("Called: -[XBI_Bind XBI_test]"); }
void XBI_Bind::XBI_test_with_int1_int2(int32_t a, int32_t b) {
  std::printf("Called: -[XBI_Bind XBI_test_with_int1:%d int2:%d]\n", a, b);
}
void XBI_Bind::XBI_test_with_double1_double2(double a, double b) {
  // The %g format drops trailing zeros: 1.5 and 2.0 print as double1:1.5 double2:2.
  std::printf("Called: -[XBI_Bind XBI_test_with_double1:%g double2:%g]\n", a, b);
}
XBI_Bind *XBI_Bind::XBI_test_with_return_int1_int2(int32_t a, int32_t b) {
  std::printf("Called: -[XBI_Bind XBI_test_with_return_int1:%d int2:%d]\n", a, b);
  // Returned without a retain, so the caller gains no reference of its own.
  return this;
}
XBI_Bind *XBI_Bind::XBI_test_with_return() {
  std::puts("Called: -[XBI_Bind XBI_test_with_return]");
  return this;
}
void XBI_Bind::XBI_class_test() { std::puts("Called: +[XBI_Bind XBI_test]"); }
void XBI_Bind::XBI_class_test_with_int1_int2(int32_t a, int32_t b) {
  std::printf("Called: +[XBI_Bind XBI_test_with_int1:%d int2:%d]\n", a, b);
}
void XBI_Bind::XBI_class_test_with_double1_double2(double a, double b) {
  std::printf("Called: +[XBI_Bind XBI_test_with_double1:%g double2:%g]\n", a, b);
}
ZQ_Class *XBI_Bind::XBI_class_test_with_return_int1_int2(int32_t a, int32_t b) {
  std::printf("Called: +[XBI_Bind XBI_test_with_return_int1:%d int2:%d]\n", a, b);
  // The class record stands where the instance form returns the object.
  return KOF_class_record();
}
ZQ_Class *XBI_Bind::XBI_class_test_with_return() {
  std::puts("Called: +[XBI_Bind XBI_test_with_return]");
  return KOF_class_record();
}

ZQ_DEFINE_CLASS(XBI_Bind, ZQ_Root, {}, {})
