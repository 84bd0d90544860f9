// The "@@" layer through the script context: class heads and their
// checks, registration and the superclass chain, variables blocks with
// their accessors and outputs, documentation blocks and their queries.
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kos_storage_frame.h"
#include "script/core/rtk_register.h"
#include "script/core/xbi_context.h"
#include "script/parser/kos_block_classes.h"
#include "script/parser/kos_expression.h"
#include "script/parser/kos_form.h"
#include "script/parser/kos_identifier.h"
#include "script/session/kom_global.h"
#include "script/session/kos_attribute_block.h"
#include "script/session/kos_class_declaration.h"
#include "script/session/kos_documentation_block.h"
#include "script/session/kos_method_argument.h"
#include "script/session/kos_method_declaration.h"
#include "script/session/kos_variables_block.h"
#include "script/tests/support/kom_test_doubles.h"
#include "script/tests/support/kom_test_script.h"

#include <cstring>
#include <string>

namespace {

struct Translator {
  KOM_Global *g;
  Translator() {
    g = (new KOM_Global)->KOM_init_with_context_mode(nullptr, KOM_MODE_TRANSLATOR);
    g->protective_security = 1;  // quiet
  }
  ~Translator() { g->KOF_release(); }
  bool compile(const std::string &text) {
    g->KOM_reset_with_builtin_declaration();
    KOS_Fault_List *list = g->get_KOM_compiler_faults();
    list->threshold = 1;
    list->record_mode = KOM_RECORD_MESSAGE;
    ZQ_Ref<KOF_String> source(zq_string(text));
    return g->KOM_execute_text(source.get());
  }
  std::string faults() { return KOF_text(g->get_KOM_compiler_faults()->get_KOM_fault_text()); }
  KOS_Expression *body() {
    auto *root = dynamic_cast<KOS_Expression *>(g->root_node);
    return dynamic_cast<KOS_Expression *>(root->KOS_subnodes->elements[0]);
  }
  template <class T>
  T *top(uint32_t i) {
    KOF_Object_Array *nodes = body()->KOS_subnodes;
    return i < nodes->length ? dynamic_cast<T *>(nodes->elements[i]) : nullptr;
  }
};

template <class Writer>
std::string written(Writer writer) {
  ZQ_Ref<KOF_String> out(zq_string(""));
  writer(out.get());
  return KOF_text(out.get());
}

TEST(ClassDeclarations, HeadsAndRegistration) {
  Translator t;
  ASSERT_TRUE(t.compile("@@class(access = public) Bar : ZQ_Root @@end @@class() Foo : Bar @@end")) << t.faults();
  auto *bar = t.top<KOS_Class_Declaration>(0);
  auto *foo = t.top<KOS_Class_Declaration>(1);
  ASSERT_NE(foo, nullptr);
  EXPECT_EQ(KOF_text(foo->get_KOS_class_name()), "Foo");
  EXPECT_EQ(foo->get_KOS_superclass_declaration(), bar);
  EXPECT_EQ(bar->get_KOS_access(), 2);

  struct Case {
    const char *text, *report;
    bool registered;
  } cases[] = {
      {"@@class Foo Bar @@end", "Class parameter does not include Class:Superclass ':' delimeter", false},
      {"@@class 3 : Bar @@end", "Class name is not an identifier.", false},
      {"@@class Foo (Extras) @@end", "Class:Superclass delimiter (:) not found", false},
      {"@@class () Foo (Extras) @@end", "", true},
      {"@@class Foo : @@end", "Superclass name not found", false},
      {"@@class Plain : ZQ_Root @@end", "", true},
  };
  for (const Case &c : cases) {
    t.compile(c.text);
    if (*c.report) EXPECT_NE(t.faults().find(c.report), std::string::npos) << c.text << t.faults();
    else EXPECT_EQ(t.faults(), "") << c.text;
    auto *cls = t.top<KOS_Class_Declaration>(0);
    ASSERT_NE(cls, nullptr) << c.text;
    EXPECT_EQ(cls->get_KOS_class_name() != nullptr, c.registered) << c.text;
  }
  t.compile("@@class () Foo (Extras) @@end");
  EXPECT_EQ(t.top<KOS_Class_Declaration>(0)->KOS_is_a_category(), 1);
  // Without an attribute list a class reads access 0.
  t.compile("@@class Plain : ZQ_Root @@end");
  EXPECT_EQ(t.top<KOS_Class_Declaration>(0)->get_KOS_access(), 0);
  // Measuring a head text.
  ZQ_Ref<KOS_Class_Declaration> probe((new KOS_Class_Declaration)->KOS_init_with_context(t.g));
  ZQ_Ref<KOF_String> good(zq_string(" (access = public) Foo : Bar rest")), bad(zq_string(" Foo Bar"));
  EXPECT_EQ(probe->KOS_find_attribute_extent(good.get()), 28u);
  EXPECT_EQ(probe->KOS_find_attribute_extent(bad.get()), 0u);
}

// The head of each block directive: its first parenthesised group is the
// attribute list, later ones are plain groups; the head's nodes stay the
// block's subnodes. A block with nothing between the word and the body has
// no head.
TEST(BlockHeads, AttributeListFirstThenPlainGroups) {
  Translator t;
  struct Case {
    const char *text;
    const char *keyword, *value;  // nil keyword: no head at all
    const char *plain_group;      // nil: none
  } cases[] = {
      {"@@class (attr = 1) Foo (Category) @@end", "attr", "1", "(Category)"},
      {"@@class (access = public) Foo : ZQ_Root @@end", "access", "public", nullptr},
      {"@@variables (access = private) int a; @@end", "access", "private", nullptr},
      {"@@attributed (access = protected) int x; @@end", "access", "protected", nullptr},
      {"@@documentation (encoding = html) Text. @@end", "encoding", "html", nullptr},
      {"@@variables int a; @@end", nullptr, nullptr, nullptr},
      {"@@attributed int x; @@end", nullptr, nullptr, nullptr},
      {"@@documentation Bare @@end", nullptr, nullptr, nullptr},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(t.compile(c.text)) << c.text << t.faults();
    auto *block = t.top<KOS_Block>(0);
    ASSERT_NE(block, nullptr) << c.text;
    KOS_Node_Variant_A *head = block->get_KOS_head();
    if (!c.keyword) {
      EXPECT_EQ(head, nullptr) << c.text;
      continue;
    }
    ASSERT_NE(head, nullptr) << c.text;
    ASSERT_TRUE(block->KOF_responds_to_selector(ZQ_SEL("get_KOS_head"))) << c.text;
    ASSERT_TRUE(head->KOF_responds_to_selector(ZQ_SEL("get_KOS_attribute_block"))) << c.text;
    auto *list = dynamic_cast<KOS_Node_Protocol *>(head->get_KOS_attribute_block());
    ASSERT_NE(list, nullptr) << c.text;
    EXPECT_EQ(head->KOS_group_at_index(0), head->get_KOS_attribute_block()) << c.text;
    ZQ_Ref<KOF_String> keyword(zq_string(c.keyword));
    KOS_Node_Protocol *value = list->KOS_value_node_for_keyword(keyword.get());
    ASSERT_NE(value, nullptr) << c.text;
    EXPECT_EQ(KOF_text(value->KOS_normal_form_string()), c.value) << c.text;
    KOS_Node *plain = head->KOS_group_at_index(1);
    if (c.plain_group) {
      ASSERT_NE(dynamic_cast<KOS_Parenthesis_Block *>(plain), nullptr) << c.text;
      EXPECT_EQ(KOF_text(plain->KOS_normal_form_string()), c.plain_group) << c.text;
    } else {
      EXPECT_EQ(plain, nullptr) << c.text;
    }
    EXPECT_EQ(head->KOS_group_at_index(2), nullptr) << c.text;
  }
  // The class reads its category from the plain group's place.
  ASSERT_TRUE(t.compile("@@class (attr = 1) Foo (Category) @@end")) << t.faults();
  EXPECT_EQ(t.top<KOS_Class_Declaration>(0)->KOS_is_a_category(), 1);
  // A superclass head holds the list and its words, in order: the very
  // nodes that follow the directive word among the block's subnodes.
  ASSERT_TRUE(t.compile("@@class (access = public) Foo : ZQ_Root @@end")) << t.faults();
  auto *cls = t.top<KOS_Block>(0);
  KOS_Node_Variant_A *head = cls->get_KOS_head();
  ASSERT_NE(head, nullptr);
  ASSERT_EQ(head->KOS_subnodes->length, 4u);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(head->KOS_subnodes->elements[i], cls->KOS_subnodes->elements[i + 1]) << i;
  EXPECT_EQ(KOF_text(dynamic_cast<KOS_Node *>(head->KOS_subnodes->elements[3])->get_KOS_token_string()), "ZQ_Root");
}

TEST(ClassDeclarations, SuperclassCycleIsRefused) {
  Translator t;
  ZQ_Ref<KOS_Class_Declaration> a((new KOS_Class_Declaration)->KOS_init_with_context(t.g));
  ZQ_Ref<KOS_Class_Declaration> b((new KOS_Class_Declaration)->KOS_init_with_context(t.g));
  b->set_KOS_superclass_declaration(a.get());
  a->set_KOS_superclass_declaration(b.get());  // would close a cycle
  EXPECT_EQ(a->get_KOS_superclass_declaration(), nullptr);
  a->set_KOS_superclass_declaration(a.get());
  EXPECT_EQ(a->get_KOS_superclass_declaration(), nullptr);
  ZQ_Ref<Token_Double> name(Token_Double::make(t.g, "missing"));
  EXPECT_EQ(b->KOS_symbol_named_by_node(name.get()), nullptr);  // the walk ends
}

TEST(VariablesBlocks, AccessAndScopeDecideTheOutputs) {
  Translator t;
  struct Case {
    const char *head;
    const char *section;       // instance-variable section
    uint32_t accessors;
    const char *source;        // source output
  } cases[] = {
      {"@@variables(access = private)", "\n@protected\nint count;\n", 0, ""},
      {"@@variables", "\n@public\nint count;\n", 2, ""},
      {"@@variables(access = protected)", "\n@public\nint count;\n", 1, ""},
      {"@@variables(scope = class)", "", 2, "static int count;\n"},
  };
  for (const Case &c : cases) {
    const std::string text = std::string("@@class(access = public) Foo : ZQ_Root ") + c.head + " int count; @@end @@end";
    t.compile(text);
    auto *cls = t.top<KOS_Class_Declaration>(0);
    ASSERT_NE(cls, nullptr) << text;
    ASSERT_EQ(cls->get_KOS_variables_blocks()->length, 1u) << text << t.faults();
    auto *block = dynamic_cast<KOS_Variables_Block *>(cls->get_KOS_variables_blocks()->elements[0]);
    EXPECT_EQ(written([&](KOF_String *o) { block->KOS_write_instance_variable_section(o); }), c.section) << c.head;
    EXPECT_EQ(block->get_KOS_accessors()->length, c.accessors) << c.head;
    EXPECT_EQ(written([&](KOF_String *o) { block->KOS_write_implementation_text(o); }), c.source) << c.head;
  }
  // The accessors are methods of the class: getter and setter.
  t.compile("@@class(access = public) Foo : ZQ_Root @@variables int count; @@end @@end");
  auto *cls = t.top<KOS_Class_Declaration>(0);
  auto *block = dynamic_cast<KOS_Variables_Block *>(cls->get_KOS_variables_blocks()->elements[0]);
  ZQ_Ref<KOF_String> getter(zq_string("get_count")), setter(zq_string("set_count:"));
  ASSERT_NE(block->KOS_variable_named(getter.get()), nullptr);
  EXPECT_NE(block->KOS_variable_named(setter.get()), nullptr);
  EXPECT_EQ(cls->get_KOS_compile_time_instance_methods()->length, 2u);  // casttime indirection
  // Indirection accessors are written inside the class's header section.
  t.g->current_class = cls;
  cls->set_KOS_output_position(2);
  const std::string prototypes = written([&](KOF_String *o) { block->KOS_write_accessor_prototypes(o); });
  cls->set_KOS_output_position(-1);
  EXPECT_NE(prototypes.find("- (int)get_count;\n"), std::string::npos) << prototypes;
  EXPECT_NE(prototypes.find("- (void) set_count:(int)a_value;\n"), std::string::npos) << prototypes;
}

TEST(VariablesBlocks, SynthesizedTexts) {
  ZQ_Ref<KOF_String> type(zq_string("NSString *")), name(zq_string("title")), cls(zq_string("Foo"));
  ZQ_Ref<KOF_String> getter(zq_string("")), setter(zq_string(""));
  KOS_synthesized_getter_text(getter.get(), false, true, type.get(), name.get(), cls.get(), true);
  KOS_synthesized_setter_text(setter.get(), false, type.get(), name.get(), cls.get(), true);
  const std::string g = KOF_text(getter.get()), s = KOF_text(setter.get());
  EXPECT_EQ(g.rfind("@@method(type=getter, access=public, scope=instance, casttime=indirection, read_only) (NSString "
                    "*)get_title\n{\n",
                    0),
            0u)
      << g;
  EXPECT_NE(g.find("variable = return, maintains_reference)"), std::string::npos);
  EXPECT_NE(g.find("<A HREF=\"#Foo_set_title_\"><B>set_title:</B></A>"), std::string::npos);
  EXPECT_NE(s.find("</B>. <I>a_value</I> is never retained by this simple accessor method.\n@@end\n"),
            std::string::npos)
      << s;
  EXPECT_NE(s.find("<A HREF=\"#Foo_get_title\"><B>get_title</B></A>"), std::string::npos);
  // Getter only: no see-also documentation; the class variant's blank.
  ZQ_Ref<KOF_String> only(zq_string(""));
  KOS_synthesized_getter_text(only.get(), true, false, type.get(), name.get(), cls.get(), false);
  EXPECT_EQ(KOF_text(only.get()).find("see_also"), std::string::npos);
  EXPECT_NE(KOF_text(only.get()).find("title </B>class variable value."), std::string::npos);
}

TEST(DocumentationBlocks, QueriesAndOutputs) {
  Translator t;
  ASSERT_TRUE(t.compile("@@class(access = public) Foo : ZQ_Root\n"
                        "@@documentation(encoding = html, description = overview) First. @@end\n"
                        "@@documentation(encoding = html, description = overview) Second. @@end\n"
                        "@@documentation(variable = a_value, encoding = html) The value. @@end\n"
                        "@@documentation(encoding = ASCII, description = proprietary_notice)Notice@@end\n"
                        "@@documentation(encoding = ascii, description = proprietary_notice)Quiet@@end\n"
                        "@@documentation Bare @@end\n"
                        "@@end"))
      << t.faults();
  auto *cls = t.top<KOS_Class_Declaration>(0);
  KOS_Documentation_Block *overview = KOS_overview_documentation_in(cls);
  ASSERT_NE(overview, nullptr);
  EXPECT_EQ(written([&](KOF_String *o) { overview->KOS_write_documentation(o); }), " First. ");
  ZQ_Ref<KOF_String> a_value(zq_string("a_value")), other(zq_string("other"));
  EXPECT_NE(KOS_documentation_for_variable_in(cls, a_value.get()), nullptr);
  EXPECT_EQ(KOS_documentation_for_variable_in(cls, other.get()), nullptr);
  std::vector<KOS_Documentation_Block *> blocks;
  for (uint32_t i = 0; i < cls->KOS_subnodes->length; ++i)
    if (auto *d = dynamic_cast<KOS_Documentation_Block *>(cls->KOS_subnodes->elements[i])) blocks.push_back(d);
  ASSERT_EQ(blocks.size(), 6u);
  EXPECT_EQ(written([&](KOF_String *o) { blocks[3]->KOS_write_objc_header_text(o); }),
            "#ifdef KOM_DOCUMENTATION\n--->Start Of Proprietary Notice\n\nNotice\n--->End Of Proprietary Notice\n#endif\n\n");
  EXPECT_EQ(written([&](KOF_String *o) { blocks[3]->KOS_write_implementation_text(o); }),
            "#ifdef KOM_DOCUMENTATION\n--->Start Of Proprietary Notice:\n\nNotice\n--->End Of Proprietary "
            "Notice\n#endif\n\n");
  EXPECT_EQ(written([&](KOF_String *o) { blocks[4]->KOS_write_objc_header_text(o); }), "");
  EXPECT_EQ(written([&](KOF_String *o) { blocks[4]->KOS_write_interface_text(o); }), "");
  EXPECT_EQ(blocks[5]->KOS_overview_documentation(), nullptr);
  EXPECT_EQ(written([&](KOF_String *o) { blocks[5]->KOS_write_documentation(o); }), " Bare ");
}

}  // namespace

namespace {

// A second text without a reset: the classes and accessors of the first are
// gone with its tree, and nothing keeps pointing at them.
TEST(ClassDeclarations, ASecondTextForgetsTheFirst) {
  Translator t;
  ASSERT_TRUE(t.compile("@@class(access = public) Bar : ZQ_Root @@end @@variables int top; @@end"));
  auto *global = dynamic_cast<KOS_Class_Declaration *>(t.g->global_declaration);
  ASSERT_NE(global, nullptr);
  EXPECT_EQ(global->get_KOS_variables_blocks()->length, 1u);
  ZQ_Ref<KOF_String> second(zq_string("@@class() Foo : Bar @@end"));
  ASSERT_TRUE(t.g->KOM_execute_text(second.get()));
  auto *foo = t.top<KOS_Class_Declaration>(0);
  ASSERT_NE(foo, nullptr);
  EXPECT_EQ(foo->get_KOS_superclass_declaration(), nullptr);
  EXPECT_EQ(global->get_KOS_variables_blocks()->length, 0u);
  EXPECT_EQ(global->get_KOS_compile_time_instance_methods()->length, 0u);
}

// The synthesized accessors are read in the scope of a method written
// beside them: the getter finds the variable, the setter the variable and
// its argument, in every access and scope of a class's block and in a
// block at file level; a method written by hand finds its own arguments.
TEST(VariablesBlocks, AccessorsTranslateWithoutFaults) {
  Translator t;
  struct Case {
    const char *text;
    const char *variable;
    uint32_t accessors;
  } cases[] = {
      {"@@class(access = public) Foo : ZQ_Root @@variables int n; @@end @@end", "n", 2},
      {"@@class(access = public) Foo : ZQ_Root @@variables(access = public) int n; @@end @@end", "n", 2},
      {"@@class(access = public) Foo : ZQ_Root @@variables(access = protected) int n; @@end @@end", "n", 1},
      {"@@class(access = public) Foo : ZQ_Root @@variables(scope = class) int n; @@end @@end", "n", 2},
      {"@@class(access = public) Foo : ZQ_Root @@variables double n, m; @@end @@end", "m", 4},
      {"@@variables int total; @@end", "total", 2},
      {"@@variables(access = protected) int total; @@end", "total", 1},
      // A subclass's block beside its superclass's.
      {"@@class(access = public) Bar : ZQ_Root @@variables int n; @@end @@end "
       "@@class(access = public) Foo : Bar @@variables int k; @@end @@end",
       "k", 2},
  };
  for (const Case &c : cases) {
    EXPECT_TRUE(t.compile(c.text)) << c.text;
    EXPECT_EQ(t.faults(), "") << c.text;
    // The block of the variable: the last class's of the text, or the
    // file's.
    KOS_Class_Declaration *cls = nullptr;
    for (uint32_t i = 0; KOS_Class_Declaration *next = t.top<KOS_Class_Declaration>(i); ++i) cls = next;
    if (!cls) cls = dynamic_cast<KOS_Class_Declaration *>(t.g->global_declaration);
    ASSERT_NE(cls, nullptr) << c.text;
    KOF_Object_Array *blocks = cls->get_KOS_variables_blocks();
    ASSERT_EQ(blocks->length, 1u) << c.text;
    auto *block = dynamic_cast<KOS_Variables_Block *>(blocks->elements[0]);
    EXPECT_EQ(block->get_KOS_accessors()->length, c.accessors) << c.text;
    ZQ_Ref<KOF_String> getter(zq_string(std::string("get_") + c.variable));
    EXPECT_NE(block->KOS_variable_named(getter.get()), nullptr) << c.text;
  }
  // Hand-written methods: a typed argument is a name of the body (read
  // and assigned), beside the class's variable.
  for (const char *text : {
           "@@class(access = public) Foo : ZQ_Root @@variables(access = private) int n; @@end "
           "@@imethod(access = public) (void) put: (int) v { n = v; v = 2; return; } @@end",
           "@@class(access = public) Foo : ZQ_Root @@variables(access = private) int n; @@end "
           "@@method(type=setter, access=public, scope=instance, casttime=indirection) (void)set_m:(int)a_value\n{\n"
           "n = a_value;\nreturn;\n}\n @@end",
           "@@class(access = public) Foo : ZQ_Root "
           "@@imethod(access = public) (double) scale: (double) x by: (int) k { x = x * k; return x; } @@end",
       }) {
    EXPECT_TRUE(t.compile(text)) << text;
    EXPECT_EQ(t.faults(), "") << text;
  }
}

// Runs a parsed accessor as a call runs a body: the value (when given) in
// the argument's place, the body, and the value its return hands back.
RTK_Register run_accessor(KOM_Global *g, KOS_Variables_Block *block, const std::string &selector,
                          const int32_t *value) {
  ZQ_Ref<KOF_String> name(zq_string(selector));
  auto *method = dynamic_cast<KOS_Method_Declaration *>(block->KOS_variable_named(name.get()));
  auto *form = method ? dynamic_cast<KOS_Form *>(method->KOS_parent) : nullptr;
  RTK_Register none{};
  if (!form || !form->get_KOS_body()) {
    ADD_FAILURE() << "no definition of " << selector;
    return none;
  }
  if (value) {
    KOF_Object_Array *arguments = method->get_KOS_arguments();
    auto *argument = arguments->length == 1 ? dynamic_cast<KOS_Method_Argument *>(arguments->elements[0]) : nullptr;
    KOS_Common_Identifier *symbol = argument ? argument->get_KOS_argument_symbol() : nullptr;
    KOS_Storage_Frame *frame = symbol ? symbol->KOS_symbol_storage : nullptr;
    uint8_t *slot = frame ? frame->KOS_bytes_at(symbol->KOS_storage_offset, sizeof *value) : nullptr;
    if (!slot) {
      ADD_FAILURE() << "no place for the argument of " << selector;
      return none;
    }
    std::memcpy(slot, value, sizeof *value);
  }
  XBI_Context *thread = g->interface_context;
  thread->XBI_reset_registers();
  ++thread->XBI_call_depth;
  form->get_KOS_body()->KOS_execute_node_with_thread(thread);
  --thread->XBI_call_depth;
  RTK_Register answer = thread->XBI_return_value;
  if (!thread->XBI_returning) ADD_FAILURE() << selector << " did not return";
  thread->XBI_returning = 0;
  return answer;
}

// The accessors set and read the variable itself: what the setter sets
// the getter answers and the script reads; what the script sets the
// getter answers.
TEST(VariablesBlocks, AccessorsSetAndReadTheVariable) {
  struct Case {
    const char *text;  // a script that reads the variable adds one to it
    const char *variable;
    bool script_reads;
  } cases[] = {
      {"@@variables int total; @@end total = total + 1", "total", true},
      {"@@class(access = public) Foo : ZQ_Root @@variables int n; @@end @@end 0", "n", false},
      {"@@class(access = public) Foo : ZQ_Root @@variables(scope = class) int n; @@end @@end 0", "n", false},
  };
  for (const Case &c : cases) {
    KOM_Test_Script s;
    ASSERT_TRUE(s.compile(c.text)) << c.text << s.compiler_faults();
    EXPECT_EQ(s.compiler_faults(), "") << c.text;
    auto *root = dynamic_cast<KOS_Expression *>(s.g->root_node);
    auto *body = dynamic_cast<KOS_Expression *>(root->KOS_subnodes->elements[0]);
    auto *cls = dynamic_cast<KOS_Class_Declaration *>(body->KOS_subnodes->elements[0]);
    if (!cls) cls = dynamic_cast<KOS_Class_Declaration *>(s.g->global_declaration);
    ASSERT_NE(cls, nullptr) << c.text;
    ASSERT_EQ(cls->get_KOS_variables_blocks()->length, 1u) << c.text;
    auto *block = dynamic_cast<KOS_Variables_Block *>(cls->get_KOS_variables_blocks()->elements[0]);
    const std::string getter = std::string("get_") + c.variable, setter = std::string("set_") + c.variable + ":";
    for (int32_t value : {41, -7}) {
      run_accessor(s.g, block, setter, &value);
      RTK_Register got = run_accessor(s.g, block, getter, nullptr);
      EXPECT_EQ(got.RTK_register_type, uint32_t(RTK_R_INT)) << c.text;
      EXPECT_EQ(got.RTK_register_value.RTK_int, value) << c.text;
      if (!c.script_reads) continue;
      RTK_Register r{};
      ASSERT_TRUE(s.run(&r)) << c.text << s.runtime_faults();
      EXPECT_EQ(r.RTK_register_value.RTK_int, value + 1) << c.text;
      EXPECT_EQ(run_accessor(s.g, block, getter, nullptr).RTK_register_value.RTK_int, value + 1) << c.text;
    }
  }
}

}  // namespace
