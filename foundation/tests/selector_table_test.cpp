// Every operation the foundation's classes define can be sent by name; the
// check that keeps it so lists what is missing; a send whose types do not fit
// is refused.
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_root.h"
#include "foundation/core/zq_selector_check.h"
#include "foundation/tests/support/zq_test_support.h"
#include "foundation/text/kof_date.h"

#include <gtest/gtest.h>

#include <string>

// Written by the build beside the library's generated tables.
extern "C" uint32_t zq_check_selector_tables_Quorvel_KOF(void (*note)(const char *, void *), void *context);

namespace {

void collect(const char *line, void *out) { *static_cast<std::string *>(out) += std::string(line) + "\n"; }

// A class of this test program: its record has no generated table, and one
// hand-written entry takes a type no caller can hand over.
class Selector_Probe : public ZQ_Root {
  ZQ_DECLARE_CLASS(Selector_Probe)
  int32_t kept = 0;
  void ZQT_take_field(int32_t Selector_Probe::*field) { kept = this->*field; }
  void ZQT_set_kept(int32_t value) { kept = value; }
};

const ZQ_Method_Entry k_probe_methods[] = {
    ZQ_METHOD("ZQT_take_field:", &Selector_Probe::ZQT_take_field),
    ZQ_METHOD("ZQT_set_kept:", &Selector_Probe::ZQT_set_kept),
};

}  // namespace

ZQ_DEFINE_CLASS(Selector_Probe, ZQ_Root, k_probe_methods, {})

TEST(SelectorTables, EveryFoundationOperationIsSendable) {
  std::string faults;
  uint32_t count = zq_check_selector_tables_Quorvel_KOF(collect, &faults);
  EXPECT_EQ(count, 0u) << faults;
}

TEST(SelectorTables, TheCheckListsWhatIsMissing) {
  static const char *const unsendable[] = {"Selector_Probe::ZQT_twice: two members answer the selector \"x:\"",
                                           nullptr};
  std::string faults;
  // Anchored in this test program: its own classes are checked.
  uint32_t count = ZQ_check_selector_tables(reinterpret_cast<const void *>(&collect), unsendable, collect, &faults);
  EXPECT_GE(count, 3u);
  EXPECT_NE(faults.find("not sendable: Selector_Probe::ZQT_twice"), std::string::npos) << faults;
  EXPECT_NE(faults.find("Selector_Probe: no generated selector table"), std::string::npos) << faults;
  EXPECT_NE(faults.find("Selector_Probe ZQT_take_field:: type string \"v?\""), std::string::npos) << faults;
  // The foundation's own classes are not the test program's.
  EXPECT_EQ(faults.find("KOF_Date"), std::string::npos) << faults;
}

TEST(SelectorTables, DateAndStringAnswerEveryOperation) {
  ZQ_Class *date_class = KOF_class_from_name("KOF_Date");
  ASSERT_NE(date_class, nullptr);
  for (const char *name : {"KOF_set_date:time:", "KOF_encode_with_coder:", "get_KOF_seconds_since_1970",
                           "KOF_init_with_date:time:", "KOF_decode_values_from_coder:"})
    EXPECT_TRUE(date_class->KOF_instances_respond_to_selector(KOF_selector_from_name(name))) << name;
  // A class operation is answered on the class side only.
  EXPECT_TRUE(date_class->KOF_responds_to_selector(ZQ_SEL("KOF_class_record")));
  EXPECT_FALSE(date_class->KOF_instances_respond_to_selector(ZQ_SEL("KOF_class_record")));
  ZQ_Class *answered = nullptr;
  EXPECT_TRUE(date_class->KOF_perform_selector_with_arguments(ZQ_SEL("KOF_class_record"), "#", nullptr, &answered));
  EXPECT_EQ(answered, date_class);
  stderr_of([&] {
    EXPECT_FALSE(date_class->KOF_perform_selector_with_arguments(ZQ_SEL("KOF_class_record"), "@", nullptr, &answered));
  });
  EXPECT_TRUE(KOF_class_from_name("KOF_String")->KOF_instances_respond_to_selector(ZQ_SEL("KOF_copy_characters:length:")));
  // An operation the subclass overrides is found once, on the subclass.
  const ZQ_Method_Entry *init = date_class->KOF_instance_method_for_selector(ZQ_SEL("KOF_init"));
  ASSERT_NE(init, nullptr);
  EXPECT_NE(init, ZQ_Root::KOF_class_record()->KOF_instance_method_for_selector(ZQ_SEL("KOF_init")));
  EXPECT_STREQ(init->types, "@");
}

TEST(SelectorTables, PerformReachesTheDateAsTheDirectCallDoes) {
  Held<KOF_Date> date((new KOF_Date)->KOF_init());
  KOF_Gregorian_Date day = {2026, 12, 14};
  KOF_Time_Value time = {3600 * 10 + 5, 250000000};
  void *args[] = {&day, &time};
  ASSERT_TRUE(date->KOF_perform_selector_with_arguments(ZQ_SEL("KOF_set_date:time:"), "v{{", args, nullptr));
  EXPECT_EQ(date->get_KOF_year(), 2026);
  double by_name = 0;
  ASSERT_TRUE(date->KOF_perform_selector_with_arguments(ZQ_SEL("get_KOF_seconds_since_1970"), "d", nullptr, &by_name));
  EXPECT_EQ(by_name, date->get_KOF_seconds_since_1970());
  EXPECT_NE(by_name, 0.0);
}

TEST(SelectorTables, ASendWhoseTypesDoNotFitIsRefused) {
  Held<Selector_Probe> probe(static_cast<Selector_Probe *>(Selector_Probe::KOF_class_record()->KOF_alloc()));
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  int32_t value = 9;
  void *args[] = {&value};
  struct Case {
    const char *types;
    bool sent;
  } cases[] = {{"vi", true}, {"vd", false}, {"v", false}, {"vii", false}, {"ii", false}, {"", false}, {nullptr, false}};
  for (const Case &c : cases) {
    probe->kept = 0;
    uint32_t reports = console->get_KOF_message_count();
    std::string err = stderr_of([&] {
      EXPECT_EQ(probe->KOF_perform_selector_with_arguments(ZQ_SEL("ZQT_set_kept:"), c.types, args, nullptr), c.sent);
    });
    EXPECT_EQ(probe->kept, c.sent ? 9 : 0) << (c.types ? c.types : "nil");
    EXPECT_EQ(console->get_KOF_message_count() - reports, c.sent ? 0u : 1u) << (c.types ? c.types : "nil");
    if (!c.sent) {
      EXPECT_NE(err.find("ZQT_set_kept:"), std::string::npos) << err;
    }
  }
  // An operation not answered at all: reported, nothing sent.
  uint32_t reports = console->get_KOF_message_count();
  stderr_of([&] { EXPECT_FALSE(probe->KOF_perform_selector_with_arguments(ZQ_SEL("ZQT_nothing:"), "vi", args, nullptr)); });
  EXPECT_EQ(console->get_KOF_message_count() - reports, 1u);
}
