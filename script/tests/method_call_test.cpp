// Message sends through the script context: the selector scan, receiver
// kinds, prototypes from the method type database, sends through the
// selector tables with their type checks, and the script class and
// method names.
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/rtk_register.h"
#include "script/core/rtk_type.h"
#include "script/core/rtk_type_composite.h"
#include "script/core/rtk_type_database.h"
#include "script/core/xbi_context.h"
#include "script/parser/kos_control_form.h"
#include "script/parser/kos_method_call.h"
#include "script/parser/kos_token.h"
#include "script/parser/kos_operation.h"
#include "script/session/kom_global.h"
#include "script/session/kom_public_classes.h"
#include "script/tests/support/kom_test_doubles.h"
#include "script/tests/support/kom_test_script.h"

#include <cstring>
#include <string>
#include <vector>

// The object scripts send to.
class Send_Target : public ZQ_Root {
  ZQ_DECLARE_CLASS(Send_Target)
 public:
  int32_t x = 0, y = 0, bumps = 0;
  void set_x_y(int32_t a, int32_t b) { x = a, y = b; }
  void bump() { ++bumps; }
  int32_t total() { return x + y + bumps; }
  double half(double value) { return value / 2; }
  // The value an integer parameter of each width and sign received.
  std::string received;
  void set_small(int8_t v) { received = std::to_string(v); }
  void set_byte(uint8_t v) { received = std::to_string(v); }
  void set_short(int16_t v) { received = std::to_string(v); }
  void set_unsigned_short(uint16_t v) { received = std::to_string(v); }
  void set_unsigned(uint32_t v) { received = std::to_string(v); }
  void set_long(int64_t v) { received = std::to_string(v); }
  void set_unsigned_long(uint64_t v) { received = std::to_string(v); }
  void note(const char *text) { received += text ? text : "(nil)"; }
  void note_char(int8_t c) { received += char(c); }
  static Send_Target *shared() {
    static Send_Target *one = new Send_Target;
    return one;
  }
  static Send_Target *none() { return nullptr; }
  static Send_Target *other() {
    static Send_Target *one = new Send_Target;
    return one;
  }
  // Takes another target's x and y.
  void copy_from(Send_Target *source) { x = source->x, y = source->y; }
  // Results of each width and sign.
  int8_t small_result() { return -5; }
  uint8_t byte_result() { return 200; }
  int16_t short_result() { return -300; }
  uint16_t unsigned_short_result() { return 60000; }
  uint32_t unsigned_result() { return 4000000000u; }
  int64_t long_result() { return -5000000000; }
  float float_result() { return 1.5f; }
  // Answers the shared target, then an object that cannot bump, in turn.
  static ZQ_Root *alternate();
  // Answers the object set last by in_turn_next.
  static ZQ_Root *in_turn();
  static inline ZQ_Root *in_turn_next = nullptr;
  // Runs the context's tree again from within a send (once: the send the
  // nested run reaches does nothing).
  static inline KOM_Global *run_again_in = nullptr;
  void again() {
    static bool running = false;
    if (!run_again_in || running) return;
    running = true;
    run_again_in->KOM_execute_node(run_again_in->interface_context);
    running = false;
  }
};

// A C++ type of its own whose objects answer Send_Target's class (it has no
// class record of its own).
class Send_Target_Kind : public Send_Target {};
static const ZQ_Method_Entry k_target_methods[] = {
    ZQ_METHOD("setX:y:", &Send_Target::set_x_y),
    ZQ_METHOD("set::", &Send_Target::set_x_y),
    ZQ_METHOD("bump", &Send_Target::bump),
    ZQ_METHOD("total", &Send_Target::total),
    ZQ_METHOD("half:", &Send_Target::half),
    ZQ_METHOD("setSmall:", &Send_Target::set_small),
    ZQ_METHOD("setByte:", &Send_Target::set_byte),
    ZQ_METHOD("setShort:", &Send_Target::set_short),
    ZQ_METHOD("setUnsignedShort:", &Send_Target::set_unsigned_short),
    ZQ_METHOD("setUnsigned:", &Send_Target::set_unsigned),
    ZQ_METHOD("setLong:", &Send_Target::set_long),
    ZQ_METHOD("setUnsignedLong:", &Send_Target::set_unsigned_long),
    ZQ_METHOD("note:", &Send_Target::note),
    ZQ_METHOD("noteChar:", &Send_Target::note_char),
    ZQ_METHOD("smallResult", &Send_Target::small_result),
    ZQ_METHOD("byteResult", &Send_Target::byte_result),
    ZQ_METHOD("shortResult", &Send_Target::short_result),
    ZQ_METHOD("unsignedShortResult", &Send_Target::unsigned_short_result),
    ZQ_METHOD("unsignedResult", &Send_Target::unsigned_result),
    ZQ_METHOD("longResult", &Send_Target::long_result),
    ZQ_METHOD("floatResult", &Send_Target::float_result),
    ZQ_METHOD("copyFrom:", &Send_Target::copy_from),
    ZQ_METHOD("again", &Send_Target::again),
};
static const ZQ_Method_Entry k_target_class_methods[] = {
    ZQ_METHOD("shared", &Send_Target::shared),
    ZQ_METHOD("none", &Send_Target::none),
    ZQ_METHOD("other", &Send_Target::other),
    ZQ_METHOD("alternate", &Send_Target::alternate),
    ZQ_METHOD("inTurn", &Send_Target::in_turn),
};
ZQ_DEFINE_CLASS(Send_Target, ZQ_Root, k_target_methods, k_target_class_methods)

class Mute_Target : public ZQ_Root {
  ZQ_DECLARE_CLASS(Mute_Target)
};
ZQ_DEFINE_CLASS(Mute_Target, ZQ_Root, {}, {})

ZQ_Root *Send_Target::alternate() {
  static Mute_Target *mute = new Mute_Target;
  static int turn = 0;
  return turn++ % 2 ? static_cast<ZQ_Root *>(mute) : shared();
}

ZQ_Root *Send_Target::in_turn() { return in_turn_next; }

// A public class of a library these tests do not load (the strip charts'),
// as a double registered by name; a name the loaded libraries define
// would clash with their class.
class ZQPUBLIC_StripChart : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQPUBLIC_StripChart)
 public:
  static inline ZQ_Root *appended_for = nullptr;
  static void ZQPUBLIC_append(ZQ_Root *context) { appended_for = context; }
};
static const ZQ_Method_Entry k_graphic_class_methods[] = {
    ZQ_METHOD("ZQPUBLIC_append:", &ZQPUBLIC_StripChart::ZQPUBLIC_append),
};
ZQ_DEFINE_CLASS(ZQPUBLIC_StripChart, ZQ_Root, {}, k_graphic_class_methods)

namespace {

struct Prototype {
  const char *selector;
  RTK_Type *result;
};

struct Script : KOM_Test_Script {
  std::vector<Prototype> prototypes;
  explicit Script(uint32_t security = 0) : KOM_Test_Script(security) {
    prototypes = {{"shared", RTK_type_id}, {"none", RTK_type_id}, {"other", RTK_type_id}, {"alternate", RTK_type_id}, {"inTurn", RTK_type_id},
                  {"total", RTK_type_int}, {"half:", RTK_type_double}, {"smallResult", RTK_type_char},
                  {"byteResult", RTK_type_uchar}, {"shortResult", RTK_type_short},
                  {"unsignedShortResult", RTK_type_ushort}, {"unsignedResult", RTK_type_unsigned},
                  {"longResult", RTK_type_longlong}, {"floatResult", RTK_type_float}};
  }
  // The method types the sends in the tests are checked against.
  void prepare() override {
    for (const Prototype &p : prototypes) {
      auto *method = (new RTK_Type_Method)->RTK_init_from_method_prototype(nullptr);
      const KOF_C_String name{p.selector, uint32_t(std::strlen(p.selector))};
      method->RTK_name->KOF_copy_c_string(name);
      method->RTK_pattern->KOF_copy_c_string(name);
      method->RTK_add_component_named("", 0, p.result);
      g->RTK_method_type_database->RTK_append_base_type(method);
    }
  }
  KOS_Method_Call *first_send() {
    auto first = [](ZQ_Root *node) -> ZQ_Root * {
      auto *e = dynamic_cast<KOS_Expression *>(node);
      return e && e->KOS_subnodes->length ? e->KOS_subnodes->elements[0] : nullptr;
    };
    return dynamic_cast<KOS_Method_Call *>(first(first(first(g->root_node))));
  }
};

}  // namespace

TEST(MethodCalls, SelectorScan) {
  Script s;
  struct Case {
    const char *text;
    const char *selector;
    uint32_t arguments;
    const char *fault;  // "" when none
  } cases[] = {
      {"[Send_Target shared]", "shared", 0, ""},
      {"[[Send_Target shared] setX: 1 y: 2]", "setX:y:", 2, ""},
      {"[[Send_Target shared] set: 1 : 2]", "set::", 2, ""},
      {"[[Send_Target shared] half: 1.5 * 2]", "half:", 1, ""},
      {"[[Send_Target shared] setX 1]", "setX", 0, "Did not find mandatory : separator"},
      {"[[Send_Target shared] setX: ]", "setX:", 0, "Argument not found"},
      {"[[Send_Target shared] 5]", "", 0, "Premature decoding of method call arguments"},
      {"[[Send_Target shared]]", "", 0, "Mandatory method name not encountered"},
  };
  for (const Case &k : cases) {
    const bool built = s.compile(k.text);
    if (*k.fault) {
      EXPECT_NE(s.compiler_faults().find(k.fault), std::string::npos) << k.text << "\n" << s.compiler_faults();
    }
    if (!built && *k.fault) continue;  // an interpreter context stops at a send without a name
    KOS_Method_Call *send = s.first_send();
    ASSERT_NE(send, nullptr) << k.text << "\n" << s.compiler_faults();
    EXPECT_EQ(KOF_text(send->get_KOS_selector_name()), k.selector) << k.text;
    EXPECT_EQ(send->get_KOS_argument_nodes()->length, k.arguments) << k.text;
    if (!*k.fault) {
      EXPECT_EQ(s.compiler_faults(), "") << k.text;
    }
  }
  s.compile("[[Send_Target shared] set: 1 : 2]");
  KOF_Object_Array *parts = s.first_send()->get_KOS_selector_parts();
  ASSERT_EQ(parts->length, 2u);
  EXPECT_NE(parts->elements[0], nullptr);
  EXPECT_EQ(parts->elements[1], nullptr);  // the absent part
  // The plain written form.
  ZQ_Ref<KOF_String> out(zq_string(""));
  s.compile("[[Send_Target shared] setX: 1 y: 2]");
  s.first_send()->KOS_write_implementation_text(out.get());
  EXPECT_EQ(KOF_text(out.get()), "[[Send_Target shared] setX:1 y:2]");
}

TEST(MethodCalls, SendsThroughTheSelectorTables) {
  Script s;
  RTK_Register r{};
  ASSERT_TRUE(s.compile("[[Send_Target shared] setX: 3 y: 4]")) << s.compiler_faults();
  ASSERT_TRUE(s.evaluate(&r)) << s.runtime_faults();
  EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_VOID));  // no prototype: void
  EXPECT_EQ(Send_Target::shared()->x, 3);
  EXPECT_EQ(Send_Target::shared()->y, 4);
  ASSERT_TRUE(s.compile("[[Send_Target shared] set: 5 : 6]"));
  ASSERT_TRUE(s.evaluate(&r));
  EXPECT_EQ(Send_Target::shared()->x, 5);
  ASSERT_TRUE(s.compile("[[Send_Target shared] total] + 1")) << s.compiler_faults();
  ASSERT_TRUE(s.evaluate(&r));
  EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_INT));
  EXPECT_EQ(r.RTK_register_value.RTK_int, 5 + 6 + Send_Target::shared()->bumps + 1);
  ASSERT_TRUE(s.compile("[[Send_Target shared] half: 5.0]"));
  ASSERT_TRUE(s.evaluate(&r));
  EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_DOUBLE));
  EXPECT_EQ(r.RTK_register_value.RTK_double, 2.5);
  // One compiled send, run many times.
  const int before = Send_Target::shared()->bumps;
  ASSERT_TRUE(s.compile("[[Send_Target shared] bump]"));
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(s.evaluate(&r));
  EXPECT_EQ(Send_Target::shared()->bumps, before + 3);
}

TEST(MethodCalls, ResultsOfEveryWidthFillTheRegisterWhole) {
  // The result in its code, the payload past its width zero, every time
  // the send runs; and a prototype whose result changes under a compiled
  // send is checked as it now is.
  struct Case {
    const char *selector;
    uint32_t code;
    uint64_t bits;  // the value's bytes
  } cases[] = {
      {"smallResult", RTK_R_CHAR, 0xFB},
      {"byteResult", RTK_R_UCHAR, 200},
      {"shortResult", RTK_R_SHORT, 0xFED4},
      {"unsignedShortResult", RTK_R_USHORT, 60000},
      {"unsignedResult", RTK_R_UNSIGNED, 4000000000u},
      {"longResult", RTK_R_LONGLONG, uint64_t(int64_t(-5000000000))},
      {"floatResult", RTK_R_FLOAT, 0x3FC00000},
  };
  Script s;
  for (const Case &c : cases) {
    // (The statement before leaves a double's bytes in the register.)
    const std::string text = std::string("-1.0 / 3.0; [[Send_Target shared] ") + c.selector + "]";
    ASSERT_TRUE(s.compile(text.c_str())) << text << s.compiler_faults();
    for (int run = 0; run < 2; ++run) {
      RTK_Register r{};
      ASSERT_TRUE(s.evaluate(&r)) << text << s.runtime_faults();
      EXPECT_EQ(r.RTK_register_type, c.code) << text;
      unsigned char expected[16] = {};
      std::memcpy(expected, &c.bits, 8);
      EXPECT_EQ(0, std::memcmp(r.RTK_register_value.RTK_bytes, expected, 16)) << text;
    }
  }
  ASSERT_TRUE(s.compile("[[Send_Target shared] total]"));
  RTK_Register r{};
  ASSERT_TRUE(s.evaluate(&r));
  KOF_Object_Array *components = s.first_send()->get_KOS_method_prototype()->get_RTK_component_types();
  ASSERT_GT(components->length, 0u);
  components->elements[0] = RTK_type_double;
  EXPECT_FALSE(s.evaluate(&r));
  EXPECT_NE(s.runtime_faults().find("Error executing method call."), std::string::npos);
  components->elements[0] = RTK_type_int;
  EXPECT_TRUE(s.evaluate(&r));
  EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_INT));
  // The same for the receiver's own send, which a decided outer send runs
  // in its place.
  auto *inner = dynamic_cast<KOS_Method_Call *>(s.first_send()->get_KOS_receiver_node());
  ASSERT_NE(inner, nullptr);
  KOF_Object_Array *inner_components = inner->get_KOS_method_prototype()->get_RTK_component_types();
  ASSERT_GT(inner_components->length, 0u);
  inner_components->elements[0] = RTK_type_int;
  EXPECT_FALSE(s.evaluate(&r));
  EXPECT_NE(s.runtime_faults().find("Error executing method call."), std::string::npos);
  inner_components->elements[0] = RTK_type_id;
  EXPECT_TRUE(s.evaluate(&r)) << s.runtime_faults();
  EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_INT));
}

TEST(MethodCalls, SendsRunInPlaceAsReceiverAndArgumentAnswerAsTheirOwnRuns) {
  // Class sends without arguments as the receiver and the first argument
  // of a decided send run in its place, their answers going straight to
  // where it takes them: each run sees the objects they answer then, and a
  // prototype whose result changes under the argument's send is checked
  // as it now is, on every run.
  Script s;
  RTK_Register r{};
  ASSERT_TRUE(s.compile("[[Send_Target shared] copyFrom: [Send_Target other]]")) << s.compiler_faults();
  KOS_Method_Call *outer = s.first_send();
  ASSERT_NE(outer, nullptr);
  auto *argument = dynamic_cast<KOS_Method_Call *>(outer->get_KOS_argument_nodes()->elements[0]);
  ASSERT_NE(argument, nullptr);
  KOF_Object_Array *components = argument->get_KOS_method_prototype()->get_RTK_component_types();
  ASSERT_GT(components->length, 0u);
  struct Step {
    RTK_Type *argument_result;  // the argument's prototype result for this run
    int32_t x, y;               // the other target's fields before the run
    bool sent;
  } steps[] = {
      {RTK_type_id, 7, 8, true},   {RTK_type_id, 9, 10, true},   {RTK_type_id, 11, 12, true},
      {RTK_type_int, 13, 14, false}, {RTK_type_id, 15, 16, true}, {RTK_type_double, 17, 18, false},
      {RTK_type_id, 19, 20, true},
  };
  for (const Step &step : steps) {
    Send_Target::shared()->x = Send_Target::shared()->y = -1;
    Send_Target::other()->x = step.x;
    Send_Target::other()->y = step.y;
    components->elements[0] = step.argument_result;
    EXPECT_EQ(s.evaluate(&r), step.sent) << step.x << s.runtime_faults();
    if (step.sent) {
      EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_VOID)) << step.x;
      EXPECT_EQ(Send_Target::shared()->x, step.x);
      EXPECT_EQ(Send_Target::shared()->y, step.y);
    } else {
      EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_ERROR)) << step.x;
      EXPECT_EQ(Send_Target::shared()->x, -1) << step.x;
      EXPECT_NE(s.runtime_faults().find("Error executing method call."), std::string::npos) << step.x;
    }
  }
}

TEST(MethodCalls, ADecidedSendToInstancesChecksEachReceiversClass) {
  // One compiled send to receivers in turn: objects of its class, of
  // another C++ type answering the same class, and of a class that does
  // not answer the selector; each run sends to the receiver it has then.
  static Send_Target_Kind kind;
  static Mute_Target *mute = new Mute_Target;
  Send_Target *shared = Send_Target::shared();
  struct Step {
    ZQ_Root *receiver;
    Send_Target *bumped;  // nil: refused
  } steps[] = {
      {shared, shared}, {shared, shared}, {&kind, &kind}, {shared, shared}, {mute, nullptr},
      {&kind, &kind},   {mute, nullptr},  {shared, shared}, {&kind, &kind}, {&kind, &kind},
  };
  Script s;
  RTK_Register r{};
  ASSERT_TRUE(s.compile("[[Send_Target inTurn] bump]")) << s.compiler_faults();
  int index = 0;
  for (const Step &step : steps) {
    Send_Target::in_turn_next = step.receiver;
    const int shared_before = shared->bumps, kind_before = kind.bumps;
    EXPECT_EQ(s.evaluate(&r), step.bumped != nullptr) << index;
    EXPECT_EQ(shared->bumps - shared_before, step.bumped == shared ? 1 : 0) << index;
    EXPECT_EQ(kind.bumps - kind_before, step.bumped == &kind ? 1 : 0) << index;
    if (!step.bumped) {
      EXPECT_NE(s.runtime_faults().find("Receiver of class: Mute_Target does not respond to method: bump"),
                std::string::npos)
          << index;
    }
    ++index;
  }
  Send_Target::in_turn_next = nullptr;
}

TEST(MethodCalls, VariablesAsReceiversAndArguments) {
  Script s;
  RTK_Register r{};
  ASSERT_TRUE(s.compile("id t = [Send_Target shared]; int a = 20; [t setX: a y: a + 2]; [t total]"))
      << s.compiler_faults();
  ASSERT_TRUE(s.evaluate(&r)) << s.runtime_faults();
  EXPECT_EQ(r.RTK_register_value.RTK_int, 42 + Send_Target::shared()->bumps);
  ASSERT_TRUE(s.compile("[[Send_Target shared] half: 2.0 * 3]")) << s.compiler_faults();
  ASSERT_TRUE(s.evaluate(&r));
  EXPECT_EQ(r.RTK_register_value.RTK_double, 3.0);
  ASSERT_TRUE(s.compile("id t = [Send_Target none]; [t bump]")) << s.compiler_faults();
  EXPECT_TRUE(s.evaluate(&r));  // nil receiver: nothing sent
}

TEST(MethodCalls, VariablesAndConstantsReadInPlaceAnswerAsTheirNodes) {
  // A send in a loop of the script whose receiver is a variable and whose
  // arguments are variables and constants reads them where they stand:
  // each turn sees the values the loop wrote last (the receiver changed to
  // another object and to nil, a char and a short computed, a value that
  // does not fit the parameter refused), as the nodes' own runs would.
  Script s;
  RTK_Register r{};
  Send_Target *shared = Send_Target::shared(), *other = Send_Target::other();
  shared->received.clear();
  other->received.clear();
  const uint64_t before = KOS_sends_reading_in_place;
  ASSERT_TRUE(s.compile("id t; id u; id n; int i; char c; short h; t = [Send_Target shared]; u = [Send_Target other];"
                        " n = [Send_Target none];"
                        " for (i = 0; i < 6; i += 1) { c = 65 + i; [t note: \"<\"]; [t noteChar: c];"
                        " [t noteChar: 'z']; h = 300 * i; if (i % 3 == 0) t = u; if (i == 4) t = n; }"
                        " t = [Send_Target shared]; [t setShort: h]; [t note: \"!\"]; [t setByte: h];"))
      << s.compiler_faults();
  EXPECT_FALSE(s.evaluate(&r));  // 1500 does not fit a byte
  EXPECT_GT(KOS_sends_reading_in_place, before);
  // Turn 0 to the shared target, then 1 to 3 to the other, 4 too (it
  // changes to nil after its sends), 5 to nil: nothing sent.
  EXPECT_EQ(other->received, "<Bz<Cz<Dz<Ez");
  EXPECT_EQ(shared->received, "1500!");
  EXPECT_NE(s.runtime_faults().find("Error executing method call."), std::string::npos);
  // The same program with typed evaluation off answers alike.
  KOS_fast_evaluation = 0;
  shared->received.clear();
  other->received.clear();
  EXPECT_FALSE(s.evaluate(&r));
  KOS_fast_evaluation = 1;
  EXPECT_EQ(other->received, "<Bz<Cz<Dz<Ez");
  EXPECT_EQ(shared->received, "1500!");
}

namespace {

// The for forms of a tree that compile into a typed program.
int typed_loops_of(KOS_Node_Protocol *node) {
  if (!node || dynamic_cast<KOS_Token *>(node)) return 0;
  int typed = 0;
  if (auto *form = dynamic_cast<KOS_For_Form *>(node)) typed += form->KOS_compiles_to_typed_program();
  KOF_Object_Array *subnodes = node->get_KOS_subnodes();
  for (uint32_t i = 0; subnodes && i < subnodes->length; ++i)
    typed += typed_loops_of(static_cast<KOS_Node_Protocol *>(subnodes->elements[i]));
  return typed;
}

}  // namespace

TEST(MethodCalls, LoopsOfSendsAnswerAsTheirGeneralRun) {
  // A loop whose statements are sends (and "=" of a char from int work)
  // runs as one typed program; run twice with typed evaluation on and
  // twice with it off, each script makes the same sends with the same
  // values, stops at the same send and leaves the same register and fault
  // reports: a refused argument, a receiver that does not answer, nil
  // receivers, an argument without a result, a typed statement without a
  // result between sends, sends in branches and nested loops, chars that
  // wrap, and a send that runs the context's tree again.
  static Mute_Target *mute = new Mute_Target;
  struct Case {
    const char *loop;
    int typed_loops;  // for forms compiling into a typed program
  } cases[] = {
      {"for (i = 0; i < 12; i += 1) { [t note: \"ab\"]; c = 48 + i % 10; [t noteChar: c]; }", 1},
      {"for (i = 0; i < 5; i += 1) { c = 120 + i * 70; [t noteChar: c]; c = -(i * 1000) - 7; [t noteChar: c]; }", 1},
      {"for (i = 250; i < 260; i += 1) { [t setX: s y: i]; [t setByte: i]; s += 1; }", 1},
      {"for (i = 0; i < 5; i += 1) { [t bump]; if (i == 3) [u bump]; [t note: \"-\"]; }", 1},
      {"for (i = 0; i < 3; i += 1) { [n bump]; [n note: \"x\"]; [t bump]; }", 1},
      {"k = 3; for (i = 0; i < 5; i += 1) { k -= 1; [t setX: 6 / k y: i]; }", 1},
      {"for (i = 0; i < 5; i += 1) { [t note: \"a\"]; s = 6 / (2 - i); [t note: \"b\"]; }", 1},
      {"for (i = 0; i < 4; i += 1) { if (i % 2 == 0) [t note: \"e\"]; else { [t note: \"o\"];"
       " for (j = 0; j < i; j += 1) [t noteChar: 'x']; } }",
       2},
      {"for (i = 0; i < 3; i += 1) [t note: \"one\"];", 1},
      {"for (i = 0; i < 3; i += 1) { s += 1; [t again]; [t setX: s y: i]; }", 1},
      // Left to the general walk: a short "=", and a char from a char.
      {"for (i = 0; i < 3; i += 1) { h = 300 * i; [t setShort: h]; }", 0},
      {"for (i = 0; i < 3; i += 1) { c = 'q'; [t noteChar: c]; }", 0},
  };
  Send_Target *target = Send_Target::shared();
  for (const Case &c : cases) {
    const std::string text = std::string("id t; id u; id n; int i; int j; int k; int s; char c; short h;"
                                         " t = [Send_Target shared]; u = [Send_Target inTurn]; n = [Send_Target none];"
                                         " s = 0; ") +
                             c.loop;
    std::string seen[2];
    for (int fast : {1, 0}) {
      KOS_fast_evaluation = uint8_t(fast);
      Send_Target::in_turn_next = mute;
      Script s;
      ASSERT_TRUE(s.compile(text)) << text << "\n" << s.compiler_faults();
      if (fast) {
        EXPECT_EQ(typed_loops_of(s.g->root_node), c.typed_loops) << text;
      }
      Send_Target::run_again_in = s.g;
      for (int run = 0; run < 2; ++run) {
        target->received.clear();
        target->x = target->y = target->bumps = 0;
        RTK_Register r{};
        const bool ran = s.evaluate(&r);
        seen[fast] += std::to_string(ran) + " " + std::to_string(r.RTK_register_type) + " " +
                      std::to_string(r.RTK_register_value.RTK_int) + " [" + target->received + "] " +
                      std::to_string(target->x) + "," + std::to_string(target->y) + "," +
                      std::to_string(target->bumps) + " " + s.runtime_faults() + "\n";
      }
      Send_Target::run_again_in = nullptr;
    }
    KOS_fast_evaluation = 1;
    EXPECT_EQ(seen[1], seen[0]) << text;
  }
  Send_Target::in_turn_next = nullptr;
}

TEST(MethodCalls, IntegerArgumentsConvertWhenTheyFitOtherTypesAreRefused) {
  // An integer argument reaches an integer parameter of another width or
  // sign when its value fits, as a C call converts it; a value that does
  // not fit, a double for an integer and an integer for a double are
  // refused and nothing is sent.
  struct Case {
    const char *send;
    const char *received;  // nil: refused
  } cases[] = {
      {"setByte: 1", "1"},
      {"setByte: 255", "255"},
      {"setByte: 256", nullptr},
      {"setByte: -1", nullptr},
      {"setByte: 1.0", nullptr},
      {"setSmall: -128", "-128"},
      {"setSmall: 128", nullptr},
      {"setShort: -32768", "-32768"},
      {"setShort: 40000", nullptr},
      {"setUnsignedShort: 65535", "65535"},
      {"setUnsignedShort: 65536", nullptr},
      {"setUnsigned: 4294967295", "4294967295"},
      {"setUnsigned: -1", nullptr},
      {"setLong: -7", "-7"},
      {"setUnsignedLong: 5000000000", "5000000000"},
      {"setUnsignedLong: -5", nullptr},
      {"setUnsignedLong: 2.5", nullptr},
      {"setX: 1.5 y: 2", nullptr},
      {"half: 3", nullptr},
  };
  Script s;
  RTK_Register r{};
  Send_Target *target = Send_Target::shared();
  target->x = 0;
  for (const Case &c : cases) {
    const std::string text = std::string("[[Send_Target shared] ") + c.send + "]";
    target->received = "(none)";
    ASSERT_TRUE(s.compile(text.c_str())) << text;
    EXPECT_EQ(s.evaluate(&r), c.received != nullptr) << text;
    EXPECT_EQ(target->received, c.received ? c.received : "(none)") << text;
    if (!c.received) {
      EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_ERROR)) << text;
      EXPECT_NE(s.runtime_faults().find("Error executing method call."), std::string::npos) << text;
    }
  }
  EXPECT_EQ(target->x, 0);
  // One send run again and again converts each value afresh: the loop's
  // third value does not fit and stops the run there.
  ASSERT_TRUE(s.compile("int i; for (i = 254; i < 258; i++) [[Send_Target shared] setByte: i];"))
      << s.compiler_faults();
  target->received = "(none)";
  EXPECT_FALSE(s.evaluate(&r));
  EXPECT_EQ(target->received, "255");
  EXPECT_NE(s.runtime_faults().find("Error executing method call."), std::string::npos);
  // A prototype whose result the thunk does not give.
  s.prototypes.push_back({"bump", RTK_type_double});
  ASSERT_TRUE(s.compile("[[Send_Target shared] bump]"));
  EXPECT_FALSE(s.evaluate(&r));
}

TEST(MethodCalls, NilAndUnansweringReceivers) {
  Script s;
  RTK_Register r{};
  ASSERT_TRUE(s.compile("[[Send_Target none] bump]"));
  ASSERT_TRUE(s.evaluate(&r));
  EXPECT_EQ(r.RTK_register_value.RTK_object, nullptr);
  EXPECT_EQ(s.runtime_faults(), "");
  // A decided send whose receiver (run in place) answers nil leaves the
  // nil receiver in the register, whatever the register held before.
  ASSERT_TRUE(s.compile("-1.0 / 3.0; [[Send_Target inTurn] bump]"));
  for (ZQ_Root *receiver : {static_cast<ZQ_Root *>(Send_Target::shared()), static_cast<ZQ_Root *>(Send_Target::shared()),
                            static_cast<ZQ_Root *>(nullptr), static_cast<ZQ_Root *>(Send_Target::shared()),
                            static_cast<ZQ_Root *>(nullptr)}) {
    Send_Target::in_turn_next = receiver;
    RTK_Register after{};
    ASSERT_TRUE(s.evaluate(&after)) << s.runtime_faults();
    EXPECT_EQ(after.RTK_register_type, receiver ? uint32_t(RTK_R_VOID) : uint32_t(RTK_R_ID));
    EXPECT_EQ(after.RTK_register_value.RTK_object, nullptr);
  }
  Send_Target::in_turn_next = nullptr;

  ASSERT_TRUE(s.compile("[[Send_Target shared] fly]"));
  EXPECT_FALSE(s.evaluate(&r));
  EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_ERROR));
  EXPECT_NE(s.runtime_faults().find("Receiver of class: Send_Target does not respond to method: fly"),
            std::string::npos);

  // The selector stored at the first send is not sent to a later receiver
  // that lacks it.
  ASSERT_TRUE(s.compile("[[Send_Target alternate] bump]"));
  const int before = Send_Target::shared()->bumps;
  int sent = 0;
  for (int k = 0; k < 4; ++k) sent += s.evaluate(&r);
  EXPECT_EQ(sent, 2);
  EXPECT_EQ(Send_Target::shared()->bumps, before + 2);
  EXPECT_NE(s.runtime_faults().find("Receiver of class: Mute_Target does not respond to method: bump"),
            std::string::npos);

  ASSERT_TRUE(s.compile("[1 bump]"));
  EXPECT_NE(s.compiler_faults().find("Receiver of method call is not an object pointer type (will continue)!"),
            std::string::npos);
  EXPECT_FALSE(s.evaluate(&r));
  EXPECT_NE(s.runtime_faults().find("Receiver is not of type id"), std::string::npos);
}

TEST(MethodCalls, ScriptClassNamesAndProtectiveSecurity) {
  uint8_t listed = 0;
  EXPECT_EQ(KOS_Method_Call::KOS_script_class_named("StripChart", 10, &listed), ZQPUBLIC_StripChart::KOF_class_record());
  EXPECT_TRUE(listed);
  // A listed name whose class is in no loaded library (the depth graphs').
  EXPECT_EQ(KOS_Method_Call::KOS_script_class_named("PerspectiveGraph", 16, &listed), nullptr);
  EXPECT_TRUE(listed);
  EXPECT_EQ(KOS_Method_Call::KOS_script_class_named("Send_Target", 11, &listed), nullptr);
  EXPECT_FALSE(listed);
  // The engine's public-class table is the same list, by class name.
  EXPECT_EQ(KOM_public_class_name_count(), KOS_SCRIPT_CLASS_COUNT);
  for (const char *name : {"ZQPUBLIC_Graphic", "ZQPUBLIC_Widestring", "ZQPUBLIC_Adapter"}) {
    ZQ_Ref<KOF_String> text(zq_string(name));
    EXPECT_TRUE(KOM_is_public_class_name(text.get())) << name;
  }
  ZQ_Ref<KOF_String> script_word(zq_string("Graphic"));
  EXPECT_FALSE(KOM_is_public_class_name(script_word.get()));
  EXPECT_EQ(KOS_Method_Call::KOS_script_method_index("register:withName:", 18), 3);
  EXPECT_EQ(KOS_Method_Call::KOS_script_method_index("append:", 7), -1);

  Script guarded(1);
  RTK_Register r{};
  // A name outside the script table is no class under protection.
  guarded.compile("[Send_Target shared]");
  EXPECT_NE(guarded.compiler_faults().find("Identifier not previously defined."), std::string::npos);
  // A script class name still is; one not loaded fails at run time.
  ASSERT_TRUE(guarded.compile("[PerspectiveGraph new]"));
  EXPECT_FALSE(guarded.evaluate(&r));
  EXPECT_NE(guarded.runtime_faults().find("Receiver class not in runtime"), std::string::npos);

  // With a host object, "append" sends the public class operation with
  // the script context; without one, the plain selector.
  ZQ_Ref<ZQ_Root> host(new ZQ_Root);
  ZQPUBLIC_StripChart::appended_for = nullptr;
  ASSERT_TRUE(guarded.compile("[StripChart append]"));
  guarded.g->caller_object = host.get();  // a reset clears the host
  ASSERT_TRUE(guarded.evaluate(&r)) << guarded.runtime_faults();
  EXPECT_EQ(ZQPUBLIC_StripChart::appended_for, guarded.g);
  guarded.g->caller_object = nullptr;
  ASSERT_TRUE(guarded.compile("[StripChart append]"));
  EXPECT_FALSE(guarded.evaluate(&r));
  EXPECT_NE(guarded.runtime_faults().find("does not respond to method: append"), std::string::npos);
}

TEST(MethodCalls, CachedClassNamedAnswersAsTheRuntime) {
  for (const char *name : {"ZQPUBLIC_Graphic", "Send_Target", "KOS_Method_Call", "ZQPUBLIC_Graph", "No_Such_Class"}) {
    ZQ_Ref<KOF_String> text(zq_string(name));
    EXPECT_EQ(KOS_cached_class_named(text.get()), KOF_class_from_name(name)) << name;
  }
  EXPECT_EQ(KOS_cached_class_named(nullptr), nullptr);
}
