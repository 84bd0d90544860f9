// Control forms through the script context: for loops, if / else chains,
// while, switch and labels, return, and the words that do nothing.
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "script/parser/kos_token.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/rtk_register.h"
#include "script/core/rtk_type.h"
#include "script/core/xbi_context.h"
#include "script/parser/kos_control_form.h"
#include "script/session/kom_global.h"
#include "script/tests/support/kom_test_doubles.h"
#include "script/tests/support/kom_test_script.h"

#include <string>

// The file's own names, apart from those of the test files built with it.
namespace control_form_test {

namespace {

// Fixes the first constructor argument at 1 and leaves the mode open, so that ReturnTranslations
// can ask for the translator while the other tests take the interpreter.
struct Script : KOM_Test_Script {
  explicit Script(uint32_t mode = KOM_MODE_INTERPRETER) : KOM_Test_Script(1, mode) {}
};

// Makes a node of class T, gives it its context and adds it at the end of the owner's list. The
// order of the calls is therefore the order of the siblings, which the attachment tests depend on.
template <class T>
T *new_node_in(KOS_Expression *list_owner, KOM_Context_State *context) {
  auto *node = new T;
  node->KOS_init_with_context(context);
  list_owner->KOS_adopt_node(node);
  return node;
}

// Attachment over a list of siblings: each form takes the node after it
// (a filler before it comes along) out of the list, and hands the list on.
TEST(ControlForms, AttachmentTakesFollowingSiblingsOutOfTheList) {
  Script s;
  {
    ZQ_Ref<KOS_Expression> list_owner(new KOS_Expression);
    list_owner->KOS_init_with_context(s.g);
    // The list built here is if, filler, then node, else, else body, after: six siblings, as a
    // parser would leave them for "if (..) a; else b; c;".
    auto *if_form = new_node_in<KOS_If_Form>(list_owner.get(), s.g);
    auto *filler = new_node_in<KOS_Filler_Token>(list_owner.get(), s.g);
    auto *then_node = new_node_in<KOS_Expression>(list_owner.get(), s.g);
    auto *else_form = new_node_in<KOS_Else_Form>(list_owner.get(), s.g);
    auto *else_body = new_node_in<KOS_Expression>(list_owner.get(), s.g);
    auto *after = new_node_in<KOS_Expression>(list_owner.get(), s.g);
    KOF_Object_Array *list = list_owner->KOS_subnodes;
    // Arguments are passed by address: each entry points at a variable holding the value, so the
    // first is the address of list and not list itself.
    void *args[] = {&list, nullptr};
    uint32_t zero = 0;
    args[1] = &zero;
    // The selector is sent by name, and "v@I" describes it: no result, an object and an unsigned
    // int.
    ASSERT_TRUE(if_form->KOF_perform_selector_with_arguments(ZQ_SEL("KOS_attach_following_node:at_index:"), "v@I",
                                                              args, nullptr));
    // Four of the six siblings have left the list: the filler, the then node, the else form and
    // its body.
    ASSERT_EQ(list->length, 2u);
    EXPECT_EQ(list->elements[0], if_form);
    EXPECT_EQ(list->elements[1], after);
    // The node taken is the one behind the filler, not the filler itself.
    EXPECT_EQ(if_form->KOS_then_node, then_node);
    // The filler is kept, with the if form as its new parent, so it is not lost from the tree.
    EXPECT_EQ(filler->KOS_parent, if_form);
    EXPECT_EQ(if_form->KOS_else_node, else_form);
    // The if form took only the else form. That form got the list in its turn and took its own
    // body, which is why the body's parent is the else form.
    EXPECT_EQ(else_form->KOS_else_body, else_body);
    EXPECT_EQ(else_body->KOS_parent, else_form);
  }
  {
    // A label hands the list to the form it takes.
    ZQ_Ref<KOS_Expression> list_owner(new KOS_Expression);
    list_owner->KOS_init_with_context(s.g);
    auto *label = new_node_in<KOS_Label_Statement>(list_owner.get(), s.g);
    auto *for_form = new_node_in<KOS_For_Form>(list_owner.get(), s.g);
    auto *body = new_node_in<KOS_Expression>(list_owner.get(), s.g);
    // Only the label is asked to attach. It takes the for form, which then takes the body, so
    // three siblings shrink to one.
    label->KOS_attach_following_node_at_index(list_owner->KOS_subnodes, 0);
    EXPECT_EQ(list_owner->KOS_subnodes->length, 1u);
    EXPECT_EQ(label->KOS_labelled_statement, for_form);
    EXPECT_EQ(for_form->KOS_attached_body, body);
  }
  // A form class by name, and the fault it reports when nothing but a filler follows it.
  struct Case {
    const char *form;
    const char *fault;
  };
  for (const Case &c : {Case{"KOS_If_Form", "If-form does not have a node to execute."},
                        Case{"KOS_For_Form", "For-form does not have a node to loop over."},
                        Case{"KOS_Switch_Form", "Switch-form does not have a node to switch upon."},
                        Case{"KOS_Else_Form", "Else-form does not have a node to execute."},
                        Case{"KOS_Label_Statement", "Label does not have a statement to jump to."}}) {
    ZQ_Ref<KOS_Expression> list_owner(new KOS_Expression);
    list_owner->KOS_init_with_context(s.g);
    // Made through the class record, so that one loop covers all five classes. The cast holds
    // because each of them is a KOS_Node.
    auto *form = static_cast<KOS_Node *>(KOF_class_from_name(c.form)->KOF_alloc());
    form->KOS_init_with_context(s.g);
    list_owner->KOS_adopt_node(form);
    // A filler does not count as a node to execute, so the form has nothing to take.
    new_node_in<KOS_Filler_Token>(list_owner.get(), s.g);
    KOF_Object_Array *list = list_owner->KOS_subnodes;
    uint32_t zero = 0;
    void *args[] = {&list, &zero};
    ASSERT_TRUE(form->KOF_perform_selector_with_arguments(ZQ_SEL("KOS_attach_following_node:at_index:"), "v@I", args,
                                                           nullptr))
        << c.form;
    // A failed attachment changes nothing: the form and the filler are both still in the list.
    EXPECT_EQ(list->length, 2u) << c.form;
    EXPECT_NE(s.compiler_faults().find(c.fault), std::string::npos) << c.form;
  }
}

// Each text leaves an int in n, read by its last statement.
TEST(ControlForms, RunsAsDesigned) {
  Script s;
  // The switch text gives 1 + 2 + 4 = 7, because the statements under every label run whatever the
  // value switched on. In the nested loops the first outer pass raises n to 5, and the second
  // finds n < 5 false at once, so n stays 5. In "if (0) if (1) n = 1; else n = 2;" the else
  // belongs to the inner if, which is never reached, so n stays 0. A while runs its body once even
  // with the condition 0.
  struct Case {
    const char *text;
    int32_t n;
  } cases[] = {
      {"int n = 0; int i; for (i = 0; i < 3; i = i + 1) n = n + 1; n;", 3},
      {"int n = 0; int i; for (i = 0; i < 3; i += 1) { n += 10; } n;", 30},
      {"int n = 0; int i; for (i = 0; i < 3; i += 1) { break; n += 1; } n;", 3},  // break does nothing
      {"int n = 0; int i; for (i = 0; i < 3; i += 1) { continue; n += 1; } n;", 3},
      {"int n = 0; int i; for (i = 0; i < 2; i += 1) for (n = n; n < 5; n += 1) 0; n;", 5},
      {"int n = 0; int i; for (i = 0; 0; i += 1) n = 9; n;", 0},
      {"int n = 0; for (n = 4; ; n += 1) 0; n;", 4},  // an empty condition ends the loop at once
      {"int n = 0; if (1) n = 1; else n = 2; n;", 1},
      {"int n = 0; if (0) n = 1; else n = 2; n;", 2},
      {"int n = 0; int x = 2; if (x == 1) n = 1; else if (x == 2) n = 2; else n = 3; n;", 2},
      {"int n = 0; int x = 5; if (x == 1) n = 1; else if (x == 2) n = 2; else n = 3; n;", 3},
      {"int n = 0; int x = 1; if (x == 1) { n = 1; } else if (x == 2) { n = 2; } else { n = 3; } n;", 1},
      {"int n = 0; if (1) if (0) n = 1; else n = 2; n;", 2},  // else with the nearest if
      {"int n = 0; if (0) if (1) n = 1; else n = 2; n;", 0},
      {"int x = 0; while (1) x = x + 1; x;", 1},  // runs its parts once
      {"int x = 0; while (0) x = x + 1; x;", 1},
      {"int n = 0; switch (3) { case 1: n += 1; case 2: n += 2; default: n += 4; } n;", 7},
      {"int n = 0; here: n = 5; n;", 5},
      {"int n = 0; goto here; do; n = 8; n;", 8},
      {"int n = 0; do n = 6; n;", 6},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(s.compile(c.text)) << c.text << s.compiler_faults();
    RTK_Register r{};
    ASSERT_TRUE(s.run(&r)) << c.text << s.runtime_faults();
    // Checked before the value, since RTK_int is the right union member only for this code.
    EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_INT)) << c.text;
    EXPECT_EQ(r.RTK_register_value.RTK_int, c.n) << c.text;
  }
}

// A brace block runs its statements, never its braces: a loop body of
// braces leaves no run-time fault however often it runs.
TEST(ControlForms, BraceBodiesRunWithoutFaults) {
  Script s;
  ASSERT_TRUE(s.compile("int n = 0; int i; for (i = 0; i < 4; i += 1) { n += 10; { n += 1; } } { n += 100; } n;"))
      << s.compiler_faults();
  RTK_Register r{};
  ASSERT_TRUE(s.run(&r)) << s.runtime_faults();
  // Four passes add 10 + 1 each, which makes 44, and the block after the loop adds 100 once.
  EXPECT_EQ(r.RTK_register_value.RTK_int, 144);
  // A run can succeed and still leave faults behind, as ReturnReportsAndGoesOn shows, so the
  // result of the run alone would not prove this.
  EXPECT_EQ(s.runtime_faults(), "");
}

// Operations read their variable operands afresh at every evaluation and
// their constant operands converted once: the same compiled text run
// again goes on from the stored values.
TEST(ControlForms, RerunReadsCurrentValues) {
  Script s;
  ASSERT_TRUE(s.compile("int x; double d; x = x + 2; d = d * 2 + x; x * 0.5 + d;")) << s.compiler_faults();
  // Both variables start at 0 and keep their values between runs. Run 1: x = 2, d = 0 * 2 + 2 = 2.
  // Run 2: x = 4, d = 2 * 2 + 4 = 8. Run 3: x = 6, d = 8 * 2 + 6 = 22. The last statement then
  // adds half of x to d, giving 3, 10 and 25.
  const double expected[] = {2 * 0.5 + 2, 4 * 0.5 + 8, 6 * 0.5 + 22};
  // Only the run is repeated. Compiling again inside the loop would no longer test that the
  // operands are read afresh.
  for (double value : expected) {
    RTK_Register r{};
    ASSERT_TRUE(s.run(&r)) << s.runtime_faults();
    EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_DOUBLE));
    EXPECT_EQ(r.RTK_register_value.RTK_double, value);
  }
}

// A return at the top level has no function to leave. It reports a fault, the run still counts as
// successful, and the statements after it run, so the result is 7 and not n + 1 = 2.
TEST(ControlForms, ReturnReportsAndGoesOn) {
  Script s;
  ASSERT_TRUE(s.compile("int n = 1; return n + 1; n = 7; n;")) << s.compiler_faults();
  RTK_Register r{};
  ASSERT_TRUE(s.run(&r));
  EXPECT_EQ(r.RTK_register_value.RTK_int, 7);
  EXPECT_NE(s.runtime_faults().find("Need to pop the function off a return statement!!!"), std::string::npos);
}

// A header with one semicolon and a header with none get the same report. A complete header, or an
// if, at the very end of the text fails later instead, when the form looks for the node to attach.
TEST(ControlForms, MalformedForHeaders) {
  Script s;
  EXPECT_FALSE(s.compile("int i; for (i = 0; i < 3) i;"));
  EXPECT_NE(s.compiler_faults().find("Malformed for block (first semicolon not found)"), std::string::npos)
      << s.compiler_faults();
  EXPECT_FALSE(s.compile("int i; for (i = 0) i;"));
  EXPECT_NE(s.compiler_faults().find("Malformed for block (first semicolon not found)"), std::string::npos);
  EXPECT_FALSE(s.compile("int i; for (i = 0; i < 3; i += 1)"));
  EXPECT_NE(s.compiler_faults().find("For-form does not have a node to loop over."), std::string::npos)
      << s.compiler_faults();
  EXPECT_FALSE(s.compile("if (1)"));
  EXPECT_NE(s.compiler_faults().find("If-form does not have a node to execute."), std::string::npos);
}

TEST(ControlForms, SwitchCollectsItsLabels) {
  Script s;
  ASSERT_TRUE(s.compile("int n; switch (n) { case 1: n = 1; case 2: n = 2; default: n = 0; }")) << s.compiler_faults();
  auto *root = dynamic_cast<KOS_Expression *>(s.g->root_node);
  auto *body = dynamic_cast<KOS_Expression *>(root->KOS_subnodes->elements[0]);
  // Element 0 of the body is the declaration of n, so the switch is element 1.
  auto *form = dynamic_cast<KOS_Switch_Form *>(body->KOS_subnodes->elements[1]);
  ASSERT_NE(form, nullptr);
  // The default label is kept apart from the case labels, so three labels in the text count as 2
  // here.
  EXPECT_EQ(form->get_KOS_case_labels()->length, 2u);
  EXPECT_NE(form->get_KOS_default_label(), nullptr);
  // n is a variable, and a case value has to be a constant, so this is refused when compiling and
  // not when run.
  EXPECT_FALSE(s.compile("int n; switch (n) { case n: n = 1; }"));
  EXPECT_NE(s.compiler_faults().find("Case value is not a constant node."), std::string::npos);
}

TEST(ControlForms, ReturnTranslations) {
  Script s(KOM_MODE_TRANSLATOR);
  ASSERT_TRUE(s.compile("int x; return x + 1; return;")) << s.compiler_faults();
  auto *root = dynamic_cast<KOS_Expression *>(s.g->root_node);
  auto *body = dynamic_cast<KOS_Expression *>(root->KOS_subnodes->elements[0]);
  // Element 0 is the declaration of x, and the two return statements follow it.
  auto *value = dynamic_cast<KOS_Return_Statement *>(body->KOS_subnodes->elements[1]);
  auto *empty = dynamic_cast<KOS_Return_Statement *>(body->KOS_subnodes->elements[2]);
  ASSERT_NE(value, nullptr);
  ASSERT_NE(empty, nullptr);
  // One string for each of the four texts, so that each is compared by itself.
  ZQ_Ref<KOF_String> a(zq_string("")), b(zq_string("")), c(zq_string("")), d(zq_string(""));
  value->KOS_write_implementation_text(a.get());
  empty->KOS_write_implementation_text(b.get());
  value->KOS_write_xbi_return_type(c.get(), RTK_type_double);
  // The same statement as above, but with a void return type: its value x + 1 is dropped and only
  // a bare return is written.
  value->KOS_write_xbi_return_type(d.get(), RTK_type_void);
  EXPECT_EQ(KOF_text(a.get()), "return x + 1;\n");
  EXPECT_EQ(KOF_text(b.get()), "return;\n");
  EXPECT_EQ(KOF_text(c.get()),
            "{XBI_return_value = (x + 1); memcpy(XBI_return_pointer, &XBI_return_value, sizeof(8)); return;}\n");
  EXPECT_EQ(KOF_text(d.get()), "return;\n");
}

// Deep chains stay within the nesting bound.
TEST(ControlForms, DeepChainsAreBounded) {
  Script s;
  std::string ifs;
  // Each if is the body of the one before it, so the nesting grows by at least one level for each.
  for (int i = 0; i < 2000; ++i) ifs += "if (1) ";
  // The compile has to end with a report. Following 2000 levels by recursion is what the bound
  // prevents.
  EXPECT_FALSE(s.compile(ifs + "1;"));
  EXPECT_NE(s.compiler_faults().find("Nesting deeper than 256 levels."), std::string::npos);
  std::string chain = "int n; if (0) n = 0;";
  // The chain looks flat but is nested as well: each else has the next if as its body, so it meets
  // the same bound.
  for (int i = 0; i < 2000; ++i) chain += " else if (0) n = 0;";
  EXPECT_FALSE(s.compile(chain));
  EXPECT_NE(s.compiler_faults().find("Nesting deeper than 256 levels."), std::string::npos);
}

}  // namespace

namespace {

// Finds the first form of the given kind at the top level of the body and does not search deeper.
// It returns null when there is no tree, an empty root or no match. The callers' dynamic_cast
// passes that null on to their ASSERT_NE.
KOS_Node *find_form(KOM_Global *g, uint32_t kind) {
  auto *root = dynamic_cast<KOS_Expression *>(g->root_node);
  auto *body = root && root->KOS_subnodes->length ? dynamic_cast<KOS_Expression *>(root->KOS_subnodes->elements[0])
                                                  : nullptr;
  // A null body ends the loop before its list is touched.
  for (uint32_t i = 0; body && i < body->KOS_subnodes->length; ++i) {
    auto *form = dynamic_cast<KOS_Form *>(body->KOS_subnodes->elements[i]);
    if (form && form->get_KOS_form_kind() == kind) return form;
    // A directive form heads its statement.
    auto *statement = dynamic_cast<KOS_Statement *>(body->KOS_subnodes->elements[i]);
    // An element that is no statement, or an empty one, sets form to null, so the next check
    // passes over it.
    form = statement && statement->KOS_subnodes->length ? dynamic_cast<KOS_Form *>(statement->KOS_subnodes->elements[0])
                                                        : nullptr;
    if (form && form->get_KOS_form_kind() == kind) return form;
  }
  return nullptr;
}

TEST(FunctionBodyAndDirectiveForms, FunctionBodiesAreNotRunWhereTheyStand) {
  KOM_Test_Script s;
  RTK_Register r{};
  // The body would set x to 99 and make the result 100 if it ran where it stands.
  ASSERT_TRUE(s.compile("int x = 1; int twice(int n) { x = 99; } x + 1;")) << s.compiler_faults();
  auto *form = dynamic_cast<KOS_Function_Body_Form *>(find_form(s.g, KOS_FORM_FUNCTION_BODY));
  ASSERT_NE(form, nullptr);
  EXPECT_NE(form->get_KOS_prototype_node(), nullptr);
  ASSERT_TRUE(s.run(&r)) << s.runtime_faults();
  EXPECT_EQ(r.RTK_register_value.RTK_int, 2);  // the body did not run
  // A head that is no type is no function header.
  EXPECT_FALSE(s.compile("int x = 1; x = twice(1) { x = 99; }"));
  // The translator's texts: the prototype line, and header then body.
  KOM_Test_Script t(0, KOM_MODE_TRANSLATOR);
  ASSERT_TRUE(t.compile("int twice(int n) { return n * 2; }")) << t.compiler_faults();
  form = dynamic_cast<KOS_Function_Body_Form *>(find_form(t.g, KOS_FORM_FUNCTION_BODY));
  ASSERT_NE(form, nullptr);
  ZQ_Ref<KOF_String> header(zq_string("")), implementation(zq_string(""));
  form->KOS_write_interface_text(header.get());
  form->KOS_write_implementation_text(implementation.get());
  // Only the start and the end of the prototype line are checked, so the spacing in between is
  // left open.
  EXPECT_EQ(KOF_text(header.get()).substr(0, 3), "int");
  EXPECT_EQ(KOF_text(header.get()).substr(KOF_text(header.get()).size() - 2), ";\n") << KOF_text(header.get());
  EXPECT_NE(KOF_text(implementation.get()).find("\n{"), std::string::npos) << KOF_text(implementation.get());
  // A static function is written nowhere.
  ASSERT_TRUE(t.compile("static int once(int n) { return n; }")) << t.compiler_faults();
  // Compiling builds a new tree, so the form is looked up again and the earlier pointer is not
  // used any more.
  form = dynamic_cast<KOS_Function_Body_Form *>(find_form(t.g, KOS_FORM_FUNCTION_BODY));
  ASSERT_NE(form, nullptr);
  ZQ_Ref<KOF_String> none(zq_string(""));
  form->KOS_write_interface_text(none.get());
  EXPECT_EQ(KOF_text(none.get()), "");
}

// The three directives compile to nodes that have no effect on a run, so the result is the 7 after
// them.
TEST(FunctionBodyAndDirectiveForms, AttributesAndLineTagsWriteTheirTexts) {
  KOM_Test_Script s;
  RTK_Register r{};
  ASSERT_TRUE(s.compile("@@attributes (access = public); @@line (12); @@tag (name); 7;")) << s.compiler_faults();
  auto *attributes = dynamic_cast<KOS_Attributes_Form *>(find_form(s.g, KOS_FORM_ATTRIBUTES));
  auto *line = dynamic_cast<KOS_Line_Tag_Form *>(find_form(s.g, KOS_FORM_LINE_TAG));
  ASSERT_NE(attributes, nullptr);
  ASSERT_NE(line, nullptr);
  EXPECT_NE(attributes->KOS_attribute_list(), nullptr);
  ASSERT_TRUE(s.run(&r)) << s.runtime_faults();
  EXPECT_EQ(r.RTK_register_value.RTK_int, 7);
  // Both forms write into the one implementation string, so finding it empty at the end shows that
  // neither adds anything.
  ZQ_Ref<KOF_String> source(zq_string("")), implementation(zq_string(""));
  line->KOS_write_source_text(source.get());
  line->KOS_write_implementation_text(implementation.get());
  attributes->KOS_write_implementation_text(implementation.get());
  // The text is rebuilt from the form and not copied: the blank before the bracket in the script
  // is gone.
  EXPECT_EQ(KOF_text(source.get()), "@@line(12);\n");
  EXPECT_EQ(KOF_text(implementation.get()), "");
}

}  // namespace

}  // namespace control_form_test
