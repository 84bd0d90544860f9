// Casts read from "(type) operand", composite constants inside sends, and
// the synthesised-accessor form a send is translated into.
#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/rtk_register.h"
#include "script/core/rtk_type.h"
#include "script/core/rtk_type_composite.h"
#include "script/core/rtk_type_database.h"
#include "script/core/rtk_type_derived.h"
#include "script/parser/kos_composite_constant.h"
#include "script/parser/kos_method_call.h"
#include "script/parser/kos_operator_misc.h"
#include "script/session/kom_global.h"
#include "script/tests/support/kom_test_doubles.h"
#include "script/tests/support/kom_test_script.h"

#include <cstring>
#include <string>

// Sums the float array it is sent.
class Sum_Target : public ZQ_Root {
  ZQ_DECLARE_CLASS(Sum_Target)
 public:
  static Sum_Target *shared() {
    static Sum_Target *one = new Sum_Target;
    return one;
  }
  double sum(ZQ_Root *values) {
    auto *array = dynamic_cast<KOF_Float_Array *>(values);
    double total = 0;
    for (uint32_t i = 0; array && i < array->length; ++i) total += array->elements[i];
    return total;
  }
};
static const ZQ_Method_Entry k_sum_methods[] = {
    ZQ_METHOD("sum:", &Sum_Target::sum),
};
static const ZQ_Method_Entry k_sum_class_methods[] = {
    ZQ_METHOD("shared", &Sum_Target::shared),
};
ZQ_DEFINE_CLASS(Sum_Target, ZQ_Root, k_sum_methods, k_sum_class_methods)

namespace {

KOS_Node *first_node(ZQ_Root *node, int levels) {
  for (int i = 0; i < levels && node; ++i) {
    auto *e = dynamic_cast<KOS_Expression *>(node);
    node = e && e->KOS_subnodes->length ? e->KOS_subnodes->elements[0] : nullptr;
  }
  return dynamic_cast<KOS_Node *>(node);
}

// The last statement of the text's body.
KOS_Node *last_statement(KOM_Global *g) {
  auto *body = dynamic_cast<KOS_Expression *>(first_node(g->root_node, 1));
  return body && body->KOS_subnodes->length
             ? dynamic_cast<KOS_Node *>(body->KOS_subnodes->elements[body->KOS_subnodes->length - 1])
             : nullptr;
}

TEST(Casts, ParenthesisedTypeNameBeforeAnOperand) {
  // The translator resolves a cast; running it is not implemented.
  KOM_Test_Script t(0, KOM_MODE_TRANSLATOR);
  struct Case {
    const char *text;
    const char *source;
  } cases[] = {
      {"double d = 2.5; (int) d;", "(int)d"},
      {"double d = 2.5; (int) -d;", "(int)-d"},
      {"double d = 2.5; (unsigned int) d + 1;", ""},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(t.compile(c.text)) << c.text << t.compiler_faults();
    auto *statement = dynamic_cast<KOS_Expression *>(last_statement(t.g));
    ASSERT_NE(statement, nullptr) << c.text;
    KOS_Node *node = first_node(statement, 1);
    if (!*c.source) {
      // The cast binds tighter than "+": it is the sum's left operand.
      auto *sum = dynamic_cast<KOS_Operation *>(node);
      ASSERT_NE(sum, nullptr) << c.text;
      ASSERT_GT(sum->KOS_subnodes->length, 0u);
      EXPECT_NE(dynamic_cast<KOS_OP_Type_Conversion *>(sum->KOS_subnodes->elements[0]), nullptr) << c.text;
      continue;
    }
    auto *cast = dynamic_cast<KOS_OP_Type_Conversion *>(node);
    ASSERT_NE(cast, nullptr) << c.text;
    EXPECT_EQ(cast->KOS_subnodes->length, 2u) << c.text;  // the parentheses and the operand
    ZQ_Ref<KOF_String> out(zq_string(""));
    cast->KOS_write_source_text(out.get());
    EXPECT_EQ(KOF_text(out.get()), c.source) << c.text;
  }
  ASSERT_TRUE(t.compile("double d = 2.5; (int) d;"));
  RTK_Register r{};
  EXPECT_FALSE(t.run(&r));
  EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_ERROR));

  // Protective security refuses a cast and stops the build.
  KOM_Test_Script s;
  EXPECT_FALSE(s.compile("double d = 2.5; (int) d;"));
  EXPECT_NE(s.compiler_faults().find("Type convert not allowed during protective security"), std::string::npos)
      << s.compiler_faults();
  // A parenthesised value stays a value; "(int)" with nothing after it is
  // no cast.
  RTK_Register v{};
  ASSERT_TRUE(s.compile("int x = 5; (x) - 1;")) << s.compiler_faults();
  ASSERT_TRUE(s.run(&v));
  EXPECT_EQ(v.RTK_register_value.RTK_int, 4);
  s.compile("int x = 5; x = (int);");
  EXPECT_EQ(s.compiler_faults().find("Type convert"), std::string::npos) << s.compiler_faults();
}

RTK_Type_Class *new_float_class() {
  ZQ_Ref<KOF_String> name(zq_string("KOF_Float_Array"));
  return (new RTK_Type_Class)->RTK_init_with_name(name.get());
}

RTK_Type_Composition *new_pointer_to(RTK_Type *type) {
  auto *pointer = static_cast<RTK_Type_Composition *>((new RTK_Type_Composition)->KOF_init());
  pointer->RTK_add_type(type);
  pointer->RTK_add_resultant_type(RTK_type_pointer);
  return pointer;
}

struct Send_Script : KOM_Test_Script {
  bool with_prototype = true;
  ZQ_Ref<RTK_Type_Class> float_class{new_float_class()};
  ZQ_Ref<RTK_Type_Composition> float_pointer{new_pointer_to(float_class.get())};
  Send_Script() : KOM_Test_Script(0) {}
  // "sum:" answers a double and takes a float array.
  void prepare() override {
    for (const char *selector : {"shared", "sum:"}) {
      if (!with_prototype && std::strcmp(selector, "sum:") == 0) continue;
      auto *method = (new RTK_Type_Method)->RTK_init_from_method_prototype(nullptr);
      const KOF_C_String name{selector, uint32_t(std::strlen(selector))};
      method->RTK_name->KOF_copy_c_string(name);
      method->RTK_pattern->KOF_copy_c_string(name);
      const bool sum = std::strcmp(selector, "sum:") == 0;
      method->RTK_add_component_named("", 0, sum ? RTK_type_double : RTK_type_id);
      if (sum) method->RTK_add_component_named("values", 6, float_pointer.get());
      g->RTK_method_type_database->RTK_append_base_type(method);
    }
  }
};

TEST(CompositeConstantsInSends, BuildTheParameterObject) {
  Send_Script s;
  RTK_Register r{};
  ASSERT_TRUE(s.compile("[[Sum_Target shared] sum: {1.5, 2.5, 4.0}]")) << s.compiler_faults();
  auto *send = dynamic_cast<KOS_Method_Call *>(first_node(s.g->root_node, 3));
  ASSERT_NE(send, nullptr);
  ASSERT_EQ(send->get_KOS_argument_nodes()->length, 1u);
  auto *constant = dynamic_cast<KOS_Composite_Constant *>(send->get_KOS_argument_nodes()->elements[0]);
  ASSERT_NE(constant, nullptr);
  EXPECT_EQ(constant->get_KOS_target_type(), s.float_pointer.get());
  auto *built = dynamic_cast<KOF_Float_Array *>(constant->get_KOS_built_object());
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->length, 3u);
  // The constant hands its object to the send, every run.
  for (int k = 0; k < 2; ++k) {
    ASSERT_TRUE(s.run(&r)) << s.runtime_faults();
    EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_DOUBLE));
    EXPECT_EQ(r.RTK_register_value.RTK_double, 8.0);
  }
  // Items reduce on their own; a statement end inside the braces is no
  // constant.
  ASSERT_TRUE(s.compile("[[Sum_Target shared] sum: {1.0 + 1.0, 3.0}]")) << s.compiler_faults();
  EXPECT_FALSE(s.compile("[[Sum_Target shared] sum: {1.0; 3.0}]"));
  EXPECT_NE(s.compiler_faults().find("Block did not close properly"), std::string::npos);
}

TEST(CompositeConstantsInSends, WithoutAPrototypeTheConstantStaysUntyped) {
  Send_Script s;
  s.with_prototype = false;
  s.compile("[[Sum_Target shared] sum: {1.5}]");
  EXPECT_NE(s.compiler_faults().find("Cannot resolve a composite constant without a method prototype."),
            std::string::npos)
      << s.compiler_faults();
}

TEST(AccessorSends, TranslatedAsTheSynthesisedAccessor) {
  KOM_Test_Script t(0, KOM_MODE_TRANSLATOR);
  ZQ_Ref<KOF_String> point_name(zq_string("Point"));
  ZQ_Ref<RTK_Type_Class> point_class((new RTK_Type_Class)->RTK_init_with_name(point_name.get()));
  ZQ_Ref<RTK_Type_Composition> point_pointer(new_pointer_to(point_class.get()));
  const std::string declarations =
      "@@class (access = public) Point : KOF_Object\n"
      "@@variables (access = public) int x; @@end\n"
      "@@variables (access = protected) int y; @@end\n"
      "@@end\n"
      "id p;\n";
  struct Case {
    const char *send, *text;
  } cases[] = {
      {"[p get_x];", "p->x"},
      {"[p set_x: 3];", "p->x = 3"},
      {"[p get_y];", "p->y"},
      {"[p set_y: 3];", "[p set_y:3]"},  // a protected block synthesises the getter alone
      {"[p get_z];", "[p get_z]"},       // no such variable
      {"[p total];", "[p total]"},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(t.compile(declarations + c.send)) << c.send << t.compiler_faults();
    auto *statement = dynamic_cast<KOS_Expression *>(last_statement(t.g));
    ASSERT_NE(statement, nullptr) << c.send;
    auto *send = dynamic_cast<KOS_Method_Call *>(first_node(statement, 1));
    ASSERT_NE(send, nullptr) << c.send;
    // The receiver as an object of the declared class.
    send->get_KOS_receiver_node()->KOS_type = point_pointer.get();
    ZQ_Ref<KOF_String> out(zq_string(""));
    send->KOS_write_implementation_text(out.get());
    EXPECT_EQ(KOF_text(out.get()), c.text) << c.send;
  }
  // The context's answer for an accessor function.
  KOM_Accessor_Translation translation;
  translation.kind = 7;
  ZQ_Ref<KOF_String> selector(zq_string("get_x"));
  EXPECT_EQ(t.g->KOM_accessor_translation_for_type_selector(RTK_type_int, selector.get(), &translation), 0);
  EXPECT_EQ(translation.kind, KOM_ACCESSOR_NONE);
}

}  // namespace
