// Protected scripts (books, templates, requests) against their host: what
// they may send, the functions they may call, the size of their text and
// the processor time and steps of one run.
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/kom_script_protection.h"
#include "script/core/rtk_register.h"
#include "script/core/rtk_type.h"
#include "script/core/rtk_type_composite.h"
#include "script/core/rtk_type_database.h"
#include "script/parser/kos_control_form.h"
#include "script/parser/kos_operation.h"
#include "script/parser/kos_token.h"
#include "script/session/kom_global.h"
#include "script/tests/support/kom_test_script.h"

#include <cstring>
#include <string>

// A public class of a later wave as scripts name it ("StripChartSpectrum",
// a class of a library these tests do not load, so that the double clashes
// with no loaded class): it hands out a string the host shares and keeps.
class ZQPUBLIC_StripChartSpectrum : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQPUBLIC_StripChartSpectrum)
 public:
  static KOF_String *shared_folder() {
    static KOF_String *folder = zq_string("/home/user/Documents");
    return folder;
  }
  static ZQPUBLIC_StripChartSpectrum *shared_state() {
    static ZQPUBLIC_StripChartSpectrum *one = new ZQPUBLIC_StripChartSpectrum;
    return one;
  }
  // The shared state again, through a class operation that is not listed.
  static ZQPUBLIC_StripChartSpectrum *unlisted_state() { return shared_state(); }
  // An object of a class that lists nothing, answering `bump` too.
  static ZQ_Root *shared_other();
  static void unlisted_class_operation() { ++unlisted_calls; }
  static inline int unlisted_calls = 0;
  void bump() { ++bumps; }
  void unlisted() { ++unlisted_calls; }
  int bumps = 0;
};
static const ZQ_Method_Entry k_state_methods[] = {
    ZQ_METHOD("bump", &ZQPUBLIC_StripChartSpectrum::bump),
    ZQ_METHOD("unlisted", &ZQPUBLIC_StripChartSpectrum::unlisted),
};
static const ZQ_Method_Entry k_state_class_methods[] = {
    ZQ_METHOD("sharedFolder", &ZQPUBLIC_StripChartSpectrum::shared_folder),
    ZQ_METHOD("sharedState", &ZQPUBLIC_StripChartSpectrum::shared_state),
    ZQ_METHOD("sharedOther", &ZQPUBLIC_StripChartSpectrum::shared_other),
    ZQ_METHOD("unlistedClassOperation", &ZQPUBLIC_StripChartSpectrum::unlisted_class_operation),
    ZQ_METHOD("unlistedState", &ZQPUBLIC_StripChartSpectrum::unlisted_state),
};
ZQ_DEFINE_CLASS(ZQPUBLIC_StripChartSpectrum, ZQ_Root, k_state_methods, k_state_class_methods)

class Protection_Unlisted_Host : public ZQ_Root {
  ZQ_DECLARE_CLASS(Protection_Unlisted_Host)
 public:
  void bump() { ++bumps; }
  int bumps = 0;
};
static const ZQ_Method_Entry k_unlisted_host_methods[] = {ZQ_METHOD("bump", &Protection_Unlisted_Host::bump)};
ZQ_DEFINE_CLASS(Protection_Unlisted_Host, ZQ_Root, k_unlisted_host_methods, {})

ZQ_Root *ZQPUBLIC_StripChartSpectrum::shared_other() {
  static Protection_Unlisted_Host *one = new Protection_Unlisted_Host;
  return one;
}

namespace script_protection_test {

// Settings back to their defaults whatever a test changed.
struct Protection : ::testing::Test {
  void SetUp() override {
    static const char *const instance_side[] = {"bump", "KOF_release", "KOF_retain"};
    static const char *const class_side[] = {"sharedFolder", "sharedState", "sharedOther", "KOF_alloc", "KOF_new"};
    // The host lists reference counting and creation too: they stay refused.
    KOM_register_script_operations(ZQPUBLIC_StripChartSpectrum::KOF_class_record(), instance_side, 3, 0);
    KOM_register_script_operations(ZQPUBLIC_StripChartSpectrum::KOF_class_record(), class_side, 5, 1);
  }
  void TearDown() override {
    KOM_set_script_time_budget(0);
    KOM_set_script_node_budget(0);
    KOM_set_script_text_limit(0);
  }
};

// A script context that knows the prototypes of the host's operations.
struct Script : KOM_Test_Script {
  explicit Script(uint32_t security) : KOM_Test_Script(security) {}
  void prepare() override {
    for (const char *selector : {"sharedFolder", "sharedState", "sharedOther", "unlistedState"}) {
      auto *method = (new RTK_Type_Method)->RTK_init_from_method_prototype(nullptr);
      const KOF_C_String name{selector, uint32_t(std::strlen(selector))};
      method->RTK_name->KOF_copy_c_string(name);
      method->RTK_pattern->KOF_copy_c_string(name);
      method->RTK_add_component_named("", 0, RTK_type_id);
      g->RTK_method_type_database->RTK_append_base_type(method);
    }
  }
};

struct Hostile {
  const char *text;
  const char *fault;  // the run-time report, "" when the run succeeds
};

TEST_F(Protection, HostileScriptsNeitherHurtTheHostNorRunPastTheirBudget) {
  KOM_set_script_node_budget(20000);
  KOF_String *folder = ZQPUBLIC_StripChartSpectrum::shared_folder();
  const uint32_t references = folder->get_KOF_retain_count();
  const Hostile cases[] = {
      {"[[StripChartSpectrum sharedFolder] KOF_release]", "does not let protected scripts send method: KOF_release"},
      {"id f = [StripChartSpectrum sharedFolder]; [f KOF_release]; [f KOF_release]", "send method: KOF_release"},
      {"[[StripChartSpectrum sharedFolder] KOF_retain]", "send method: KOF_retain"},
      {"[StripChartSpectrum KOF_alloc]", "send method: KOF_alloc"},
      {"[StripChartSpectrum unlistedClassOperation]", "send method: unlistedClassOperation"},
      {"[[StripChartSpectrum sharedState] unlisted]", "send method: unlisted"},
      {"getpid()", "Attempted to execute unanauthorized function."},
      {"printf(\"%d\", 1)", "Attempted to execute unanauthorized function."},
      {"no_such_function(1)", "Attempted to execute unanauthorized function."},
      {"int i; for (i = 0; i < 1; i = 0) { }", "ran past its step budget"},
      {"int i; for (i = 0; i >= 0; i = i + 1) { }", "ran past its step budget"},
      {"double x; int i; int j; for (i = 0; i < 100000; i = i + 1) { for (j = 0; j < 100000; j = j + 1) { x = x + sqrt(2.0); } }",
       "ran past its step budget"},
      {"int i; for (i = 0; i < 1; i = 0) { [[StripChartSpectrum sharedState] bump]; }", "ran past its step budget"},
      // What the host lists still works.
      {"[[StripChartSpectrum sharedState] bump]; sqrt(16.0) + 1", ""},
  };
  for (const Hostile &k : cases) {
    Script s(1);
    ASSERT_TRUE(s.compile(k.text)) << k.text << "\n" << s.compiler_faults();
    RTK_Register r{};
    const bool ran = s.run(&r);
    if (*k.fault) {
      EXPECT_FALSE(ran) << k.text;
      EXPECT_NE(s.runtime_faults().find(k.fault), std::string::npos) << k.text << "\n" << s.runtime_faults();
    } else {
      EXPECT_TRUE(ran) << k.text << "\n" << s.runtime_faults();
      EXPECT_EQ(r.RTK_register_value.RTK_double, 5.0) << k.text;
    }
  }
  EXPECT_EQ(folder->get_KOF_retain_count(), references);
  EXPECT_EQ(ZQPUBLIC_StripChartSpectrum::unlisted_calls, 0);
  // The budget is per run: the next run starts afresh.
  KOM_Test_Script again(1);
  ASSERT_TRUE(again.compile("int i; int n; n = 0; for (i = 0; i < 100; i = i + 1) { n = n + 1; } n"));
  for (int run = 0; run < 3; ++run) {
    RTK_Register r{};
    EXPECT_TRUE(again.run(&r)) << again.runtime_faults();
    EXPECT_EQ(r.RTK_register_value.RTK_int, 100);
  }
}

// One send reaching a listed class and then a class that lists nothing:
// what the first class allowed is not taken for the second.
TEST_F(Protection, AnAllowedSendIsAskedAgainForAnotherClass) {
  auto *other = static_cast<Protection_Unlisted_Host *>(ZQPUBLIC_StripChartSpectrum::shared_other());
  const int state_bumps = ZQPUBLIC_StripChartSpectrum::shared_state()->bumps, other_bumps = other->bumps;
  Script s(1);
  ASSERT_TRUE(s.compile("id t; int i; for (i = 0; i < 2; i++) { if (i == 0) t = [StripChartSpectrum sharedState]; "
                        "else t = [StripChartSpectrum sharedOther]; [t bump]; }"))
      << s.compiler_faults();
  RTK_Register r{};
  EXPECT_FALSE(s.run(&r));
  EXPECT_NE(s.runtime_faults().find("Protection_Unlisted_Host does not let protected scripts send method: bump"),
            std::string::npos)
      << s.runtime_faults();
  EXPECT_EQ(ZQPUBLIC_StripChartSpectrum::shared_state()->bumps, state_bumps + 1);
  EXPECT_EQ(other->bumps, other_bumps);
}

// A send that ran in an open context is refused once the same context is
// protected: what it was allowed then is not kept for the protected run.
TEST_F(Protection, ASendThatRanOpenIsAskedAgainOnceTheContextIsProtected) {
  Script s(0);
  ASSERT_TRUE(s.compile("[[ZQPUBLIC_StripChartSpectrum sharedState] unlisted]")) << s.compiler_faults();
  RTK_Register r{};
  for (int run = 0; run < 2; ++run) EXPECT_TRUE(s.run(&r)) << s.runtime_faults();
  EXPECT_EQ(ZQPUBLIC_StripChartSpectrum::unlisted_calls, 2);
  s.g->protective_security = 1;
  EXPECT_FALSE(s.run(&r));
  EXPECT_NE(s.runtime_faults().find("does not let protected scripts send method: unlisted"), std::string::npos)
      << s.runtime_faults();
  EXPECT_EQ(ZQPUBLIC_StripChartSpectrum::unlisted_calls, 2);
  ZQPUBLIC_StripChartSpectrum::unlisted_calls = 0;
  // So is a receiver's own send (run in the outer send's place once decided).
  Script nested(0);
  ASSERT_TRUE(nested.compile("[[ZQPUBLIC_StripChartSpectrum unlistedState] bump]")) << nested.compiler_faults();
  const int bumps = ZQPUBLIC_StripChartSpectrum::shared_state()->bumps;
  for (int run = 0; run < 2; ++run) EXPECT_TRUE(nested.run(&r)) << nested.runtime_faults();
  EXPECT_EQ(ZQPUBLIC_StripChartSpectrum::shared_state()->bumps, bumps + 2);
  nested.g->protective_security = 1;
  EXPECT_FALSE(nested.run(&r));
  EXPECT_NE(nested.runtime_faults().find("does not let protected scripts send method: unlistedState"),
            std::string::npos)
      << nested.runtime_faults();
  EXPECT_EQ(ZQPUBLIC_StripChartSpectrum::shared_state()->bumps, bumps + 2);
}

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

// A loop of sends runs as a typed program and stops where the general walk
// stops: at the same send when the step budget runs out (each turn and
// each send a step), and at the send a class that lists nothing refuses.
TEST_F(Protection, ALoopOfSendsStopsWhereTheGeneralRunStops) {
  auto *state = ZQPUBLIC_StripChartSpectrum::shared_state();
  const char *const loops[] = {
      "for (i = 0; i < 1000; i += 1) { [t bump]; n += 1; [t bump]; }",
      "for (i = 0; i < 1000; i += 1) { if (i % 3 == 0) [t bump]; else { n += 2; [t bump]; [t bump]; } }",
      "for (i = 0; i < 6; i += 1) { [t bump]; if (i == 4) [o bump]; n += 1; }",
  };
  for (const char *loop : loops) {
    for (uint64_t steps : {9u, 10u, 11u, 12u, 13u, 40u}) {
      const std::string text = std::string("id t; id o; int i; int n; t = [StripChartSpectrum sharedState];"
                                           " o = [StripChartSpectrum sharedOther]; n = 0; ") +
                               loop;
      std::string seen[2];
      for (int fast : {1, 0}) {
        KOS_fast_evaluation = uint8_t(fast);
        KOM_set_script_node_budget(steps);
        Script s(1);
        ASSERT_TRUE(s.compile(text)) << text << "\n" << s.compiler_faults();
        if (fast) {
          EXPECT_EQ(typed_loops_of(s.g->root_node), 1) << text;
        }
        for (int run = 0; run < 2; ++run) {
          const int before = state->bumps;
          RTK_Register r{};
          const bool ran = s.run(&r);
          seen[fast] += std::to_string(ran) + " " + std::to_string(r.RTK_register_type) + " " +
                        std::to_string(state->bumps - before) + " " + s.runtime_faults() + "\n";
        }
      }
      KOS_fast_evaluation = 1;
      KOM_set_script_node_budget(0);
      EXPECT_EQ(seen[1], seen[0]) << text << " (" << steps << " steps)";
      EXPECT_TRUE(seen[1].find("step budget") != std::string::npos ||
                  seen[1].find("does not let protected scripts send method: bump") != std::string::npos)
          << text << "\n" << seen[1];
    }
  }
}

TEST_F(Protection, ProcessorTimeBudgetStopsARun) {
  KOM_set_script_time_budget(0.02);
  KOM_Test_Script s(1);
  ASSERT_TRUE(s.compile("int i; for (i = 0; i < 1; i = 0) { }"));
  RTK_Register r{};
  EXPECT_FALSE(s.run(&r));
  EXPECT_NE(s.runtime_faults().find("ran past its processor time budget"), std::string::npos) << s.runtime_faults();
  EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_ERROR));
}

TEST_F(Protection, UnprotectedContextsKeepTheirFreedom) {
  KOM_set_script_node_budget(100);
  Script open(0);
  ASSERT_TRUE(open.compile("int i; int n; for (i = 0; i < 1000; i = i + 1) { n = n + 1; } n"));
  RTK_Register r{};
  EXPECT_TRUE(open.run(&r)) << open.runtime_faults();
  EXPECT_EQ(r.RTK_register_value.RTK_int, 1000);
  ASSERT_TRUE(open.compile("[[ZQPUBLIC_StripChartSpectrum sharedState] unlisted]"));
  EXPECT_TRUE(open.run(&r)) << open.runtime_faults();
  EXPECT_EQ(ZQPUBLIC_StripChartSpectrum::unlisted_calls, 1);
  ZQPUBLIC_StripChartSpectrum::unlisted_calls = 0;
}

TEST_F(Protection, LongProgramTextIsRefusedBeforeItExpands) {
  KOM_set_script_text_limit(4096);
  const std::string macro = "#define A 1\n" + std::string(5000, ' ') + "A";
  KOM_Test_Script s(1);
  ZQ_Ref<KOF_String> text(zq_string(macro));
  EXPECT_EQ(s.g->KOM_preprocess_text(text.get()), nullptr);
  EXPECT_FALSE(s.compile(macro));
  EXPECT_NE(s.compiler_faults().find("Program text too long."), std::string::npos) << s.compiler_faults();
  // Within the limit, and without protection, it builds.
  EXPECT_TRUE(s.compile("1 + " + std::string(3000, ' ') + "1")) << s.compiler_faults();
  KOM_Test_Script open(0);
  EXPECT_TRUE(open.compile(std::string(5000, ' ') + "1")) << open.compiler_faults();
}

TEST_F(Protection, LevelTwoIsNeverWeakerThanLevelOne) {
  const char *const forms[] = {"int a; int *p; p = &a;", "int *p; *p;", "struct q { int x; } s; s.x;",
                               "int *p; p->x;", "(double) 1;", "getpid();", "[Send_Target shared];"};
  for (const char *form : forms) {
    KOM_Test_Script one(1), two(2);
    const bool built_one = one.compile(form);
    const bool built_two = two.compile(form);
    EXPECT_EQ(built_one, built_two) << form;
    EXPECT_EQ(one.compiler_faults(), two.compiler_faults()) << form;
    RTK_Register r1{}, r2{};
    if (built_one && built_two) {
      EXPECT_EQ(one.run(&r1), two.run(&r2)) << form;
      EXPECT_EQ(one.runtime_faults(), two.runtime_faults()) << form;
    }
  }
}

}  // namespace script_protection_test
