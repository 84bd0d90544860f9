// The compiler and run-time fault lists.
#include "foundation/collections/kof_string.h"
#include "foundation/files/kof_preferences.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/rtk_type.h"
#include "script/session/kom_global.h"
#include "script/tests/support/kom_test_doubles.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A context of either mode with the protection chosen by the test.
struct Fixture {
  KOM_Global *g;
  // Protection defaults to 0, which lets reports reach standard error; the test for protective
  // security passes 1.
  explicit Fixture(uint32_t mode, uint32_t protection = 0) {
    // The class for a part is a static setting, so it is made before the context that will use it.
    // The destructor releases the context first and then sets the part back to null.
    KOM_Global::KOM_set_class_for_part(KOM_Part_Role::expression,
                                       Expression_Double::KOF_class_record());
    g = (new KOM_Global)->KOM_init_with_context_mode(nullptr, mode);
    g->protective_security = protection;
  }
  ~Fixture() {
    g->KOF_release();
    KOM_Global::KOM_set_class_for_part(KOM_Part_Role::expression, nullptr);
  }
};

// Shortens the report call: by default there is neither node nor object, and the length the list
// wants is counted from the message.
void add(KOS_Fault_List *list, const char *message, uint32_t severity,
         KOS_Node_Protocol *node = nullptr, ZQ_Root *object = nullptr,
         ZQ_Selector selector = ZQ_SEL("sel")) {
  list->KOM_add_fault_severity_node_object_selector(message, uint32_t(std::strlen(message)),
                                                    severity, node, object, selector);
}

// An operation node: operands with types, a name and a symbol.
class Operation_Double : public KOS_Node_Protocol {
 public:
  // The operands and the text are owned and released in the destructor. Each may stay null, and
  // the first report on unresolved operations relies on that.
  Token_Double *left = nullptr;
  Token_Double *right = nullptr;
  KOF_String *text = nullptr;
  KOS_Node_Protocol *get_KOS_operand() override { return left; }
  KOS_Node_Protocol *get_KOS_right_operand() override { return right; }
  // The number is the length of the text beside it, so the two must be changed together.
  KOF_C_String KOS_operation_name() override { return {"Add", 3}; }
  KOF_C_String KOS_operation_symbol() override { return {"+", 1}; }
  KOF_String *KOS_normal_form_string() override { return text; }
  ~Operation_Double() override {
    ZQ_RELEASE(left);
    ZQ_RELEASE(right);
    ZQ_RELEASE(text);
  }
};

TEST(FaultLists, LineLayout) {
  Fixture f(KOM_MODE_INTERPRETER);
  KOS_Fault_List *list = f.g->get_KOM_compiler_faults();
  EXPECT_EQ(list->threshold, 1u);
  EXPECT_EQ(list->record_mode, uint32_t(KOM_RECORD_MESSAGE));
  // With neither node nor object the bracket says "No Node Given" before the selector. The plain
  // ERROR below has no bracket at all and puts the node's text after the message instead.
  EXPECT_EQ(stderr_of([&] { add(list, "msg", KOM_SEVERITY_ALGORITHM_ERROR); }),
            "ALGORITHM ERROR:(NO PACKAGE) [No Node Given sel]: msg\n");
  ZQ_Ref<Token_Double> node(Token_Double::make(f.g, "a + b"));
  EXPECT_EQ(stderr_of([&] { add(list, "Bad.", KOM_SEVERITY_ERROR, node.get()); }),
            "ERROR:(NO PACKAGE) Bad. ; Node = \"a + b\"\n");
  // 9 is no known severity and prints as UNSPECIFIED. The token is passed as the object here, not
  // as the node, so the line shows its class and not its text.
  EXPECT_EQ(stderr_of([&] { add(list, "odd", 9, nullptr, node.get()); }),
            "UNSPECIFIED:(NO PACKAGE) [Token_Double sel]: odd\n");
  EXPECT_EQ(stderr_of([&] {
              list->KOM_add_token_text_fault_severity_node_token_selector(
                  "Token.", 6, KOM_SEVERITY_CRITICAL, nullptr, node.get(), ZQ_SEL("scan"));
            }),
            "CRITICAL:(NO PACKAGE) [Token_Double scan]: Token. (\"a + b\")\n");
  EXPECT_EQ(list->count, 4u);
  // Record mode 1: messages with their node parts, a newline between them,
  // none at the end.
  EXPECT_EQ(KOF_text(list->text),
            "msg\nBad. ; Node = \"a + b\"\nodd\nToken. (\"a + b\")");
}

TEST(FaultLists, PackageNameComesFromTheCurrentPackage) {
  class Package_Double : public KOS_Node_Protocol {
   public:
    Token_Double *name = nullptr;
    KOS_Node_Protocol *KOS_name_node() override { return name; }
    ~Package_Double() override { ZQ_RELEASE(name); }
  };
  Fixture f(KOM_MODE_INTERPRETER);
  ZQ_Ref<Package_Double> package(new Package_Double);
  package->name = Token_Double::make(f.g, "Charts");
  // The package name is looked up when a report is written, so setting the field is enough to
  // replace "(NO PACKAGE)" with "(Charts)".
  f.g->current_package = package.get();
  EXPECT_EQ(stderr_of([&] { add(f.g->get_KOM_compiler_faults(), "m", KOM_SEVERITY_ERROR); }),
            "ERROR:(Charts) m\n");
  // The package is declared after the fixture and so destroyed before it. Clearing the field keeps
  // the context from going into its own release with a pointer to an object already gone.
  f.g->current_package = nullptr;
}

TEST(FaultLists, ThresholdsAndRecordModes) {
  Fixture translator(KOM_MODE_TRANSLATOR);
  KOS_Fault_List *quiet = translator.g->get_KOM_compiler_faults();
  EXPECT_EQ(quiet->threshold, KOM_THRESHOLD_NONE_PASS);
  EXPECT_EQ(stderr_of([&] { add(quiet, "hidden", KOM_SEVERITY_CRITICAL); }), "");
  // A report below the threshold is still counted, although it is neither shown nor recorded.
  EXPECT_EQ(quiet->count, 1u);
  EXPECT_EQ(quiet->text->length, 0u);

  Fixture interpreter(KOM_MODE_INTERPRETER);
  XBI_Fault_List *runtime = interpreter.g->get_KOM_runtime_faults();
  // This report stays below the interpreter's run-time threshold while the notice after it passes,
  // which places the limit between the two severities.
  EXPECT_EQ(stderr_of([&] {
              runtime->XBI_add_fault_severity_node_object_selector("any", 3, KOM_SEVERITY_ANY,
                                                                   nullptr, nullptr, ZQ_SEL("s"));
            }),
            "");
  std::string shown = stderr_of([&] {
    runtime->XBI_add_fault_severity_node_object_selector("note", 4, KOM_SEVERITY_NOTICE, nullptr,
                                                         nullptr, ZQ_SEL("s"));
  });
  EXPECT_EQ(shown, "NOTICE:(NO PACKAGE) note\n");
  // The first recorded report follows one below the threshold: it starts
  // with a newline.
  EXPECT_EQ(KOF_text(runtime->text), "\nnote");
  EXPECT_EQ(runtime->count, 2u);

  // Record mode 2 keeps exactly what standard error showed.
  runtime->XBI_reset();
  EXPECT_EQ(runtime->count, 0u);
  EXPECT_EQ(runtime->text->length, 0u);
  runtime->set_XBI_record_mode(KOM_RECORD_FULL_LINE);
  std::string lines = stderr_of([&] {
    runtime->XBI_add_fault_severity_node_object_selector("one", 3, KOM_SEVERITY_ERROR, nullptr,
                                                         nullptr, ZQ_SEL("s"));
    runtime->XBI_report_value_loading_error_selector(nullptr, ZQ_SEL("load"));
  });
  // Both lines come from one capture, so the record must match the shown text to the last newline.
  // In this mode each line brings its own newline and no separator is added.
  EXPECT_EQ(KOF_text(runtime->text), lines);
  EXPECT_EQ(lines,
            "ERROR:(NO PACKAGE) one\nALGORITHM ERROR:(NO PACKAGE) [No Node Given load]: "
            "Identifier value loading error.\n");
}

TEST(FaultLists, ProtectiveSecurityPrintsNothing) {
  Fixture f(KOM_MODE_INTERPRETER, 1);
  KOS_Fault_List *list = f.g->get_KOM_compiler_faults();
  EXPECT_EQ(list->get_KOF_printing_enabled(), 0u);
  std::string shown = stderr_of([&] {
    add(list, "secret", KOM_SEVERITY_CRITICAL);
    // Printing straight through the list has to be silent as well, not just the reports that pass
    // the threshold.
    list->KOM_print_fault_characters_length("x", 1);
    // The console's own developer reports are silenced too.
    list->KOF_report_need_to_overload_object_note(ZQ_SEL("x"), nullptr, KOF_note(nullptr));
  });
  EXPECT_EQ(shown, "");
  EXPECT_EQ(KOF_text(list->text), "secret");  // still recorded
}

TEST(FaultLists, UnresolvedOperations) {
  Fixture f(KOM_MODE_INTERPRETER);
  XBI_Fault_List *list = f.g->get_KOM_runtime_faults();
  ZQ_Ref<Operation_Double> op(new Operation_Double);
  op->text = zq_string("a + b");
  // The double has no class record of its own: the line names its base.
  EXPECT_EQ(stderr_of([&] { list->XBI_report_unresolved_binary_operation_selector(op.get(), ZQ_SEL("r")); }),
            "ALGORITHM ERROR:(NO PACKAGE) [KOS_Node_Protocol r]: Operation \"Add\" (+) does not "
            "resolve for types \"(NONE)\" and \"(NONE)\". [a + b]\n");
  // The first report ran with null operands and showed "(NONE)" for both types. With typed tokens
  // in place the same call prints the type names.
  op->left = Token_Double::make(f.g, "a", RTK_type_int);
  op->right = Token_Double::make(f.g, "b", RTK_type_pointer);
  EXPECT_NE(stderr_of([&] { list->XBI_report_unresolved_binary_operation_selector(op.get(), ZQ_SEL("r")); })
                .find("for types \"int\" and \"pointer\". [a + b]"),
            std::string::npos);
  // The unary report reads the one operand from get_KOS_operand, so the pointer type on the right
  // does not appear.
  EXPECT_NE(stderr_of([&] { list->XBI_report_unresolved_unary_operation_selector(op.get(), ZQ_SEL("r")); })
                .find("does not resolve for type \"int\". [a + b]"),
            std::string::npos);
  // From threshold 5 on the report is only counted.
  list->set_XBI_fault_threshold(5);
  // Earlier reports have already raised the count and filled the text, so both are noted here and
  // compared as differences.
  const uint32_t before = list->count;
  const uint32_t recorded = list->text->length;
  EXPECT_EQ(stderr_of([&] { list->XBI_report_unresolved_unary_operation_selector(op.get(), ZQ_SEL("r")); }), "");
  EXPECT_EQ(list->count, before + 1);
  EXPECT_EQ(list->text->length, recorded);
}

TEST(FaultLists, ResetKeepsThresholdAndMode) {
  Fixture f(KOM_MODE_INTERPRETER);
  KOS_Fault_List *list = f.g->get_KOM_compiler_faults();
  // The threshold 3 and the full-line mode differ from the interpreter's starting values of 1 and
  // message mode, so a reset that restored defaults would be noticed.
  list->set_KOM_fault_threshold(3);
  list->set_KOM_record_mode(KOM_RECORD_FULL_LINE);
  // Set to 0 so that the 1 read after the reset shows that this flag, unlike the threshold and the
  // mode, goes back to its start value.
  list->set_KOM_parse_succeeded(0);
  stderr_of([&] { add(list, "m", KOM_SEVERITY_ERROR); });
  list->KOM_fault_text_append_length("!", 1);
  f.g->KOM_reset_with_builtin_declaration();
  EXPECT_EQ(list->count, 0u);
  EXPECT_EQ(list->text->length, 0u);
  EXPECT_EQ(list->get_KOM_parse_succeeded(), 1);
  EXPECT_EQ(list->threshold, 3u);
  EXPECT_EQ(list->record_mode, uint32_t(KOM_RECORD_FULL_LINE));
}

// The class defaults are read once per process from the user defaults, so
// each case runs in a child process of its own.
TEST(FaultListsDeathTest, ThresholdDefaultsComeFromUserDefaults) {
  // In this style the child process runs the test program afresh, so it has not read the defaults
  // yet, even if other tests in the parent have.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ZQ_Temporary_Folder folder("kom_defaults");
  // The variable must be set before the preferences are first asked for, so that they live in the
  // temporary folder. The stored 4 reaches the run-time list alone; the compiler list keeps the
  // translator's threshold. The child ends through _Exit, and its code carries the result back.
  EXPECT_EXIT(
      {
        setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
        KOF_Preferences *preferences = KOF_Preferences::get_KOF_standard_preferences();
        KOF_String *key = zq_string("XBI_threshold_fault_message_type");
        preferences->KOF_set_integer_for_key(4, key);
        key->KOF_release();
        KOM_Global *g = (new KOM_Global)->KOM_init_with_context_mode(nullptr, KOM_MODE_TRANSLATOR);
        const bool ok = g->get_KOM_runtime_faults()->threshold == 4 &&
                        g->get_KOM_compiler_faults()->threshold == KOM_THRESHOLD_NONE_PASS;
        std::_Exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
