// The run-time interface context and its test fixture class.
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/xbi_context.h"
#include "script/session/kom_global.h"
#include "script/tests/support/kom_test_doubles.h"

// The file's own names, apart from those of the test files built with it.
namespace context_test {

namespace {

// An interpreter context without protective security whose expression part is made from
// Expression_Double. The class setting is static, so the destructor has to undo it as well as
// release the context.
struct Fixture {
  KOM_Global *g;
  Fixture() {
    // Set before the context is made, so that it already holds when KOM_init_with_context_mode
    // runs.
    KOM_Global::KOM_set_class_for_part(KOM_Part_Role::expression,
                                       Expression_Double::KOF_class_record());
    g = (new KOM_Global)->KOM_init_with_context_mode(nullptr, KOM_MODE_INTERPRETER);
    g->protective_security = 0;
  }
  ~Fixture() {
    // The context goes first and the class setting after it, the reverse of the constructor.
    g->KOF_release();
    KOM_Global::KOM_set_class_for_part(KOM_Part_Role::expression, nullptr);
  }
};

TEST(InterfaceContext, RegistersStartAndResetUnset) {
  Fixture f;
  XBI_Context *c = f.g->interface_context;
  EXPECT_EQ(c->XBI_current_register, &c->XBI_result_register);
  EXPECT_EQ(c->get_XBI_script_context(), f.g);
  // 3.0 has non-zero bytes, so a reset that changed only the type code would show below.
  c->XBI_result_register.RTK_register_type = RTK_R_DOUBLE;
  c->XBI_result_register.RTK_register_value.RTK_double = 3.0;
  c->XBI_spare_register_b.RTK_register_type = RTK_R_INT;
  c->XBI_reset_registers();
  for (RTK_Register *r : {&c->XBI_result_register, &c->XBI_spare_register_a, &c->XBI_spare_register_b}) {
    EXPECT_EQ(r->RTK_register_type, uint32_t(RTK_R_UNSET));
    // Checked byte by byte, so the whole union must be zero and not just the member last written.
    for (unsigned char b : r->RTK_register_value.RTK_bytes) EXPECT_EQ(b, 0);
  }
}

// The same call is made on both contexts of one global: the run-time context reports a fault and
// returns 0, the variant returns 1 and supplies a value.
TEST(InterfaceContext, IdentifierLoadFaults) {
  Fixture f;
  ZQ_Ref<Token_Double> name(Token_Double::make(f.g, "undefined_name"));
  XBI_Context *plain = f.g->interface_context;
  std::string shown = stderr_of([&] {
    EXPECT_EQ(plain->XBI_report_identifier_load_fault_thread(name.get(), plain), 0);
  });
  EXPECT_EQ(shown,
            "ALGORITHM ERROR:(NO PACKAGE) [No Node Given XBI_report_identifier_load_fault:thread:]: "
            "Identifier value loading error. ; Node = \"undefined_name\"\n");
  // Taken after the first fault, so the comparison at the end shows that the variant added none.
  const uint32_t count = f.g->runtime_faults->count;

  // The preprocessor's context: the identifier is the int 0, no fault.
  XBI_Context *variant = f.g->interface_context_variant;
  // Sets all the bits of the long. If only the int half were written afterwards, the upper half
  // would stay set and the check for a long of 0 would fail.
  variant->XBI_result_register.RTK_register_value.RTK_long = -1;
  EXPECT_EQ(stderr_of([&] { EXPECT_EQ(variant->XBI_report_identifier_load_fault_thread(name.get(), variant), 1); }),
            "");
  EXPECT_EQ(variant->XBI_result_register.RTK_register_type, uint32_t(RTK_R_INT));
  EXPECT_EQ(variant->XBI_result_register.RTK_register_value.RTK_long, 0);
  EXPECT_EQ(f.g->runtime_faults->count, count);
}

// The class prints a line for each call, + for the class and - for an instance, so the captured
// text proves both that the calls arrived and their order.
TEST(InterfaceContext, BindFixturePrintsItsCalls) {
  std::string out = stdout_of([] {
    XBI_Bind *bind = XBI_Bind::KOF_alloc()->KOF_init();
    bind->XBI_test_with_int1_int2(1, 2);
    EXPECT_EQ(bind->XBI_test_with_return(), bind);
    XBI_Bind::XBI_class_test_with_double1_double2(0.5, 2);
    EXPECT_EQ(XBI_Bind::XBI_class_test_with_return(), XBI_Bind::KOF_class_record());
    // The release has to happen inside the captured function, since it is what brings out the
    // dealloc line expected last.
    bind->KOF_release();
  });
  EXPECT_EQ(out,
            "Called: +[XBI_Bind alloc]\n"
            "Called: -[XBI_Bind init]\n"
            "Called: -[XBI_Bind XBI_test_with_int1:1 int2:2]\n"
            "Called: -[XBI_Bind XBI_test_with_return]\n"
            "Called: +[XBI_Bind XBI_test_with_double1:0.5 double2:2]\n"
            "Called: +[XBI_Bind XBI_test_with_return]\n"
            "Called: -[XBI_Bind dealloc]\n");
  // Both forms can be sent by name.
  ZQ_Class *cls = XBI_Bind::KOF_class_record();
  EXPECT_TRUE(cls->KOF_responds_to_selector(ZQ_SEL("XBI_test_with_int1:int2:")));
  EXPECT_TRUE(cls->KOF_instances_respond_to_selector(ZQ_SEL("XBI_test_with_int1:int2:")));
}

}  // namespace

}  // namespace context_test
