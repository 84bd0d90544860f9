// Method declarations: header reading and its scope reports, the four
// names, the method type in the context's database, filing with the class,
// and the interface, header, source and HTML writers.
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/rtk_type.h"
#include "script/core/rtk_type_composite.h"
#include "script/core/rtk_type_database.h"
#include "script/parser/kos_expression.h"
#include "script/session/kom_global.h"
#include "script/session/kos_class_declaration.h"
#include "script/session/kos_method_declaration.h"
#include "script/tests/support/kom_test_doubles.h"

#include <string>

namespace {

// Every report is recorded (quietly), whatever the mode.
void record_everything(KOM_Global *g) {
  // Tests look for reports as text through this list, so a context has to be set up here before
  // the first header or class text is read.
  KOS_Fault_List *list = g->get_KOM_compiler_faults();
  list->threshold = 1;
  list->record_mode = KOM_RECORD_MESSAGE;
  g->protective_security = 1;  // nothing on standard error
}

// A translator context whose current class is a double named Foo.
struct Methods {
  KOM_Global *g;
  Declaration_Double *foo;
  // The double is made current before any header is read because the function names take their
  // prefix from the current class: with Foo current, "- (int) count;" becomes Foo_count.
  explicit Methods(uint32_t mode = KOM_MODE_TRANSLATOR) {
    g = (new KOM_Global)->KOM_init_with_context_mode(nullptr, mode);
    g->KOM_reset_with_builtin_declaration();
    record_everything(g);
    foo = Declaration_Double::make(g, "Foo", "ZQ_Root");
    g->current_class = foo;
  }
  // The context stops pointing at the double before the double is released, and the context itself
  // goes last because the double was made with it.
  ~Methods() {
    g->current_class = nullptr;
    foo->KOF_release();
    g->KOF_release();
  }
  // A declaration read from the header text; *read is its reading's answer.
  KOS_Method_Declaration *header(const std::string &text, uint8_t *read = nullptr) {
    // The text is held just for the length of the reading. The caller owns the returned
    // declaration and wraps it in a ZQ_Ref.
    ZQ_Ref<KOF_String> source(zq_string(text));
    // Stands in as the place for the answer when the caller does not ask for it.
    uint8_t ignored = 0;
    return KOS_Method_Declaration::KOS_method_declaration_for_text_parent(source.get(), g->global_declaration,
                                                                         read ? read : &ignored);
  }
  // Reports pile up until clear_faults(), so a test that expects an exact text or count has to
  // clear first.
  std::string faults() { return KOF_text(g->get_KOM_compiler_faults()->get_KOM_fault_text()); }
  void clear_faults() { g->get_KOM_compiler_faults()->KOM_reset_record(); }
};


// Hands a fresh empty string to a writer and returns what it put there. Starting empty each time
// lets the outputs be compared whole, including the case where a writer adds nothing.
template <class Writer>
std::string written(Writer writer) {
  ZQ_Ref<KOF_String> out(zq_string(""));
  writer(out.get());
  return KOF_text(out.get());
}

// The four names grow out of one header. For "set_value: with:" the selector keeps its colons, the
// joined name turns the inner one into "_" and drops the last, and the function name puts the
// class in front. The interface selector adds "XBI_args:" to the joined name, with an extra "_"
// when there are no arguments, so take: gives takeXBI_args: and count gives count_XBI_args:. The
// third header also shows that the closing ";" may be left out, and the fourth that an argument
// needs no type.
TEST(MethodDeclarations, NamesOfSimpleAndArgumentHeaders) {
  Methods m;
  struct Case {
    const char *header, *selector, *joined, *function, *interface;
    int32_t arguments;
  } cases[] = {
      {"- (void) set_value: (int) v with: (double) w;", "set_value:with:", "set_value_with", "Foo_set_value_with",
       "set_value_withXBI_args:", 2},
      {"- (int) count;", "count", "count", "Foo_count", "count_XBI_args:", 0},
      {"+ (id) make", "make", "make", "Foo_make", "make_XBI_args:", 0},
      {"- (void) take: x;", "take:", "take", "Foo_take", "takeXBI_args:", 1},
  };
  for (const Case &c : cases) {
    uint8_t read = 0;
    ZQ_Ref<KOS_Method_Declaration> d(m.header(c.header, &read));
    ASSERT_NE(d.get(), nullptr) << c.header;
    EXPECT_EQ(read, 1) << c.header << m.faults();
    EXPECT_EQ(KOF_text(d->get_KOS_selector_name()), c.selector);
    EXPECT_EQ(KOF_text(d->get_KOS_joined_name()), c.joined);
    EXPECT_EQ(KOF_text(d->get_KOS_function_name()), c.function);
    EXPECT_EQ(KOF_text(d->get_KOS_interface_selector()), c.interface);
    EXPECT_EQ(d->get_KOS_argument_count(), c.arguments);
    EXPECT_EQ(d->get_KOS_arguments()->length, uint32_t(c.arguments));
    // The node's own type marks it as a declaration that defines a type; the return type is found
    // inside the method type instead.
    EXPECT_EQ(d->get_KOS_type(), RTK_type_defines_a_type);
  }
}

TEST(MethodDeclarations, MethodTypeGoesToTheContextDatabase) {
  Methods m;
  RTK_Type_Database *database = m.g->get_RTK_method_type_database();
  // The count is taken first and compared as a difference, so entries the context already holds do
  // not matter.
  const uint32_t before = database->get_RTK_type_count();
  ZQ_Ref<KOS_Method_Declaration> d(m.header("- (double) scale: (int) by with: (double) factor;"));
  ASSERT_NE(d.get(), nullptr);
  EXPECT_EQ(database->get_RTK_type_count(), before + 1);
  // Reading the header is enough to register the type; KOS_declare() is not called here. The key
  // is the selector, colons included, and 11 is the length of "scale:with:".
  RTK_Type *found = database->RTK_type_with_name_characters("scale:with:", 11);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found, d->get_KOS_declared_type());
  auto *method = dynamic_cast<RTK_Type_Method *>(found);
  ASSERT_NE(method, nullptr);
  EXPECT_EQ(method->RTK_return_type(), RTK_type_double);
  // Return value, then the two arguments with their types and labels.
  ASSERT_EQ(method->get_RTK_component_types()->length, 3u);
  // Component 0 is the return value, so argument n sits at index n + 1: by is at 1 and factor at
  // 2.
  EXPECT_EQ(method->get_RTK_component_types()->elements[1], RTK_type_int);
  EXPECT_EQ(method->get_RTK_component_types()->elements[2], RTK_type_double);
  // A component is looked up by its selector label, "with", and not by the parameter name,
  // "factor".
  ZQ_Ref<KOF_String> with(zq_string("with"));
  EXPECT_EQ(method->RTK_component_type_named(with.get()), RTK_type_double);
  // The type outlives the declaration: the database holds it.
  d.reset();
  EXPECT_EQ(database->RTK_type_with_name_characters("scale:with:", 11), found);
}

// The scope can come from the method word, from the attribute list, or from both. When the two
// disagree the attribute wins and a report is made; the plain @@method word says nothing about
// scope. An attribute list without a scope falls back to instance, whereas no list at all leaves
// the scope unknown.
TEST(MethodDeclarations, ScopeFromWordAndAttributeList) {
  Methods m;
  // The common part of the message ends just before the chosen scope, so each check below adds
  // "class)" or "instance)".
  const std::string mismatch = "Mismatch between method keyword token and attribute scope keyword. Choosing to use "
                               "attribute (scope = ";
  struct Case {
    const char *header;
    int32_t scope;
    const char *report;  // "" for none
  } cases[] = {
      {"@@imethod(scope = class) (void) reset", KOS_METHOD_SCOPE_CLASS, "(scope = class)"},
      {"@@cmethod(scope = instance) (void) reset", KOS_METHOD_SCOPE_INSTANCE, "(scope = instance)"},
      {"@@imethod(scope = instance) (void) reset", KOS_METHOD_SCOPE_INSTANCE, ""},
      {"@@method(scope = class) (void) reset", KOS_METHOD_SCOPE_CLASS, ""},
      {"@@method(access = public) (void) reset", KOS_METHOD_SCOPE_INSTANCE,
       "Unable to figure out method scope, will default to instance scope."},
      {"@@method (void) reset", KOS_METHOD_SCOPE_UNKNOWN, "Attribute block missing."},
      {"+ (void) reset", KOS_METHOD_SCOPE_CLASS, ""},
      {"- (void) reset", KOS_METHOD_SCOPE_INSTANCE, ""},
  };
  for (const Case &c : cases) {
    // The context is shared by all the cases, so a report left from one would break the next case
    // that expects none.
    m.clear_faults();
    ZQ_Ref<KOS_Method_Declaration> d(m.header(c.header));
    ASSERT_NE(d.get(), nullptr) << c.header;
    EXPECT_EQ(d->get_KOS_scope(), c.scope) << c.header;
    const std::string faults = m.faults();
    // An empty expectation demands that nothing at all was reported; the others need just contain
    // the given text.
    if (*c.report == 0) EXPECT_EQ(faults, "") << c.header;
    else EXPECT_NE(faults.find(c.report), std::string::npos) << c.header << faults;
  }
  m.clear_faults();
  ZQ_Ref<KOS_Method_Declaration> to_class(m.header("@@imethod(scope = class) (void) reset"));
  EXPECT_NE(m.faults().find(mismatch + "class)"), std::string::npos) << m.faults();
  // A mismatch makes exactly one report, and the line written next starts with "+", although the
  // word was @@imethod.
  EXPECT_EQ(m.g->get_KOM_compiler_faults()->count, 1u);
  EXPECT_EQ(written([&](KOF_String *o) { to_class->KOS_write_objc_header_text(o); }), "+ (void)reset;\n");
  m.clear_faults();
  ZQ_Ref<KOS_Method_Declaration> to_instance(m.header("@@cmethod(scope = instance) (void) reset"));
  EXPECT_NE(m.faults().find(mismatch + "instance)"), std::string::npos) << m.faults();
}

TEST(MethodDeclarations, UnknownScopeIsDocumentedAsInstanceButNotFiled) {
  Methods m;
  // Filing is checked on a real class declaration, whose method lists can be counted, so it takes
  // the place of the double as current class.
  ZQ_Ref<KOS_Class_Declaration> cls((new KOS_Class_Declaration)->KOS_init_with_context(m.g));
  m.g->current_class = cls.get();
  ZQ_Ref<KOS_Method_Declaration> d(m.header("@@method (void) reset"));
  // Reading this header already reports the missing attribute block. Clearing here leaves the
  // report of KOS_declare() to be seen alone.
  m.clear_faults();
  // Declaring answers 1 even though the unknown scope keeps the method out of the class's lists.
  EXPECT_EQ(d->KOS_declare(), 1);
  EXPECT_NE(m.faults().find("Cannot identify method type."), std::string::npos);
  // The lengths are unsigned, so a sum of 0 means that both lists are empty.
  EXPECT_EQ(cls->get_KOS_run_time_instance_methods()->length + cls->get_KOS_class_methods()->length, 0u);
  m.clear_faults();
  EXPECT_EQ(written([&](KOF_String *o) { d->KOS_write_objc_header_text(o); }), "- (void)reset;\n");
  // The writer falls back to "-" for an unknown scope and makes a report of its own, separate from
  // the one made on declaring.
  EXPECT_NE(m.faults().find("Unknown method type."), std::string::npos);

  // Scoped methods file themselves by scope and casttime.
  ZQ_Ref<KOS_Method_Declaration> instance(m.header("- (void) a;"));
  ZQ_Ref<KOS_Method_Declaration> compiled(m.header("@@imethod(casttime = inline) (void) b;"));
  ZQ_Ref<KOS_Method_Declaration> class_method(m.header("+ (void) c;"));
  // Each declaration goes to a different list: the plain "-" method to the run-time instance
  // methods, the inline one to the compile-time instance methods, and the "+" method to the class
  // methods.
  for (KOS_Method_Declaration *each : {instance.get(), compiled.get(), class_method.get()}) each->KOS_declare();
  EXPECT_EQ(cls->get_KOS_run_time_instance_methods()->length, 1u);
  EXPECT_EQ(cls->get_KOS_compile_time_instance_methods()->length, 1u);
  EXPECT_EQ(cls->get_KOS_class_methods()->length, 1u);
  // cls is destroyed before m, so the context is pointed back at the double, which lives until m's
  // destructor.
  m.g->current_class = m.foo;
}

TEST(MethodDeclarations, HeaderFaults) {
  struct Case {
    const char *header, *report;
    // 0 means the reading answers NO in both modes, 1 that the translator tolerates the fault, and
    // 2 that the report is a mere warning. Rows whose report says "will continue" are warnings
    // too, although they carry a 1.
    uint8_t read_translator;
  } cases[] = {
      {"- (void)", "Truncated after method return value.", 0},
      {"- (void);", "Truncated after method return value.", 0},
      {"* (void) x", "Did not recognize method token.", 1},
      {"-", "Premature termination after method token.", 1},
      {"@@method(scope = class)", "Premature termination of method.", 1},
      {"- (void) set: (int) v with:", "Truncated at argument separator (':').", 2},
      {"- (void) set: (int)", "Truncated after argument type node.", 2},
      {"- (void) set: 3", "argument node is not a common identifier, will continue.", 1},
      {"- (void) 3", "simple method name is not a keyword, will continue.", 1},
  };
  // The same headers are read in both modes because the tolerance for a fault depends on the mode.
  for (uint32_t mode : {uint32_t(KOM_MODE_TRANSLATOR), uint32_t(KOM_MODE_INTERPRETER)}) {
    Methods m(mode);
    for (const Case &c : cases) {
      m.clear_faults();
      // 9 is no expected answer, so a reading that leaves the answer unwritten fails the
      // comparison.
      uint8_t read = 9;
      ZQ_Ref<KOS_Method_Declaration> d(m.header(c.header, &read));
      EXPECT_NE(m.faults().find(c.report), std::string::npos) << c.header << m.faults();
      // Reports that only warn complete the declaration; the others give
      // up with the context's tolerance, the truncated return type with NO.
      const bool warns = c.read_translator == 2 || std::string(c.report).find("will continue") != std::string::npos;
      // For example, "* (void) x" gives 1 in the translator and 0 in the interpreter, "- (void)"
      // gives 0 in both, and "- (void) 3" gives 1 in both because its report is a warning.
      const uint8_t expected = warns ? 1 : mode == KOM_MODE_TRANSLATOR ? c.read_translator : 0;
      EXPECT_EQ(read, expected) << c.header;
    }
  }
}

TEST(MethodDeclarations, TranslatorOutputs) {
  Methods m;
  struct Case {
    // An empty objc_header expects that nothing is written, but an empty interface means that the
    // interface text is not compared for that row. In the rows, an action type shows as IBAction
    // in the header while the source keeps int, and a casttime of compile or inline turns the
    // method into a C function that takes the object as self. The inline one has no header line.
    const char *header, *interface, *objc_header, *source;
  } cases[] = {
      {"- (int) count;", "-(int)count;\n", "- (int)count;\n", "- (int)count"},
      {"- (void) set_value: (int) v with: (double) w;", "-(void)set_value:(int)v with:(double)w;\n",
       "- (void) set_value:(int)v with:(double)w;\n", "- (void) set_value:(int)v with:(double)w"},
      {"@@imethod(access = private) (void) hidden;", "", "", "- (void)hidden"},
      {"@@imethod(type = action) (int) press: (id) sender;", "", "- (IBAction) press:(id)sender;\n",
       "- (int) press:(id)sender"},
      {"@@imethod(casttime = compile) (void) name: (int) x;", "", "extern void Foo_name(Foo* self, int x);\n",
       "void Foo_name(Foo* self, int x)"},
      {"@@imethod(casttime = inline) (void) name: (int) x;", "", "", "inline void Foo_name(Foo* self, int x)"},
      {"- (void) take: x;", "-(void)take:x;\n", "- (void) take:x;\n", "- (void) take:x"},
  };
  for (const Case &c : cases) {
    ZQ_Ref<KOS_Method_Declaration> d(m.header(c.header));
    ASSERT_NE(d.get(), nullptr);
    if (*c.interface) {
      EXPECT_EQ(written([&](KOF_String *o) { d->KOS_write_interface_text(o); }), c.interface);
    }
    EXPECT_EQ(written([&](KOF_String *o) { d->KOS_write_objc_header_text(o); }), c.objc_header) << c.header;
    // The source writer gives the signature alone, without a ";" or a body.
    EXPECT_EQ(written([&](KOF_String *o) { d->KOS_write_implementation_text(o); }), c.source) << c.header;
  }
  // A private method is left out of the interface and the header, while the table above shows that
  // its source is still written.
  ZQ_Ref<KOS_Method_Declaration> hidden(m.header("@@imethod(access = private) (void) hidden;"));
  EXPECT_EQ(written([&](KOF_String *o) { hidden->KOS_write_interface_text(o); }), "");
  ZQ_Ref<KOS_Method_Declaration> count(m.header("- (int) count;"));
  // The link uses the function name, the same name that the documentation writer gives its anchor,
  // so the two have to change together.
  EXPECT_EQ(written([&](KOF_String *o) { count->KOS_write_html_index_entry(o); }),
            "\n<A HREF=\"#Foo_count\">count</A><BR>\n");
}

TEST(MethodDeclarations, HtmlArgumentTable) {
  Methods m;
  ZQ_Ref<KOS_Method_Declaration> plain(m.header("- (void) reset;"));
  const std::string reset = written([&](KOF_String *o) { plain->KOS_write_documentation(o); });
  // With no arguments and a void return there is nothing to list, so no table is written.
  EXPECT_EQ(reset.find("<TABLE"), std::string::npos);
  EXPECT_NE(reset.find("<a name=\"Foo_reset\">reset</a>"), std::string::npos);
  EXPECT_NE(reset.find("<code>- (void)<b>reset</b></code>"), std::string::npos) << reset;
  EXPECT_NE(reset.find("Method description forthcoming.\n"), std::string::npos);

  ZQ_Ref<KOS_Method_Declaration> two(m.header("@@imethod(read_only) (int) add: (int) a to: (int) b;"));
  const std::string add = written([&](KOF_String *o) { two->KOS_write_documentation(o); });
  // Each search joins the row colour to the label, so it checks the alternating colours as well as
  // the text: Return, a and b take EDEDED, F5F5F5 and EDEDED.
  const size_t ret = add.find("<TR BGCOLOR=\"#EDEDED\">\n<TD VALIGN=TOP NOWRAP><I>Return</I>");
  const size_t first = add.find("<TR BGCOLOR=\"#F5F5F5\">\n<TD VALIGN=TOP NOWRAP><I>a</I>");
  const size_t second = add.find("<TR BGCOLOR=\"#EDEDED\">\n<TD VALIGN=TOP NOWRAP><I>b</I>");
  ASSERT_NE(ret, std::string::npos) << add;
  ASSERT_NE(first, std::string::npos) << add;
  ASSERT_NE(second, std::string::npos) << add;
  // The rows follow the header: the return value first, then the arguments in their order.
  EXPECT_LT(ret, first);
  EXPECT_LT(first, second);
  // Two spaces follow every argument, the last one included.
  EXPECT_NE(add.find("<b>add</b>:(int)<i>a</i>  <b>to</b>:(int)<i>b</i>  </code>"), std::string::npos) << add;
  // This sentence comes from the read_only attribute in the header.
  EXPECT_NE(add.find("This method does not alter the receiver."), std::string::npos);
}

// Inside a class body a statement starting with "-" and ending in ";" is a
// method prototype, filed with its class as the class is built.
TEST(MethodDeclarations, PrototypesInAClassBody) {
  // The context is set up by hand, without the double, because the class itself has to come from
  // the text.
  KOM_Global *g = (new KOM_Global)->KOM_init_with_context_mode(nullptr, KOM_MODE_TRANSLATOR);
  g->KOM_reset_with_builtin_declaration();
  record_everything(g);
  ZQ_Ref<KOF_String> text(zq_string(
      "@@class(access = public) Foo : ZQ_Root\n- (void) set_value: (int) v with: (double) w;\n+ (id) make;\n@@end"));
  ASSERT_TRUE(g->KOM_execute_text(text.get())) << KOF_text(g->get_KOM_compiler_faults()->get_KOM_fault_text());
  // The class is reached through the tree: the root holds the expression for the text, whose first
  // subnode is the class. These pointers are borrowed from the context and must not be used after
  // it is released.
  auto *root = dynamic_cast<KOS_Expression *>(g->root_node);
  auto *body = dynamic_cast<KOS_Expression *>(root->KOS_subnodes->elements[0]);
  auto *cls = dynamic_cast<KOS_Class_Declaration *>(body->KOS_subnodes->elements[0]);
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(KOF_text(cls->get_KOS_class_name()), "Foo");
  EXPECT_EQ(KOF_text(cls->get_KOS_superclass_name()), "ZQ_Root");
  // The "-" prototype and the "+" prototype land in different lists without a call to
  // KOS_declare() from the test.
  ASSERT_EQ(cls->get_KOS_run_time_instance_methods()->length, 1u);
  ASSERT_EQ(cls->get_KOS_class_methods()->length, 1u);
  auto *method = dynamic_cast<KOS_Method_Declaration *>(cls->get_KOS_run_time_instance_methods()->elements[0]);
  ASSERT_NE(method, nullptr);
  // The prefix now comes from the class being parsed, since no double is current.
  EXPECT_EQ(KOF_text(method->get_KOS_function_name()), "Foo_set_value_with");
  EXPECT_NE(g->get_RTK_method_type_database()->RTK_type_with_name_characters("make", 4), nullptr);
  EXPECT_EQ(g->current_class, g->global_declaration);  // restored after the class
  g->KOF_release();
}

}  // namespace
