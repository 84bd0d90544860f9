// The script context: creation by mode, resets, preprocessing, executing
// text and nodes, class declarations, the session lock and the library's
// start-up.
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/rtk_type.h"
#include "script/core/rtk_type_composite.h"
#include "script/core/rtk_type_database.h"
#include "script/core/rtk_type_derived.h"
#include "script/core/xbi_context.h"
#include "script/kom_library.h"
#include "script/session/kom_directive_search.h"
#include "script/session/kom_global.h"
#include "script/tests/support/kom_test_doubles.h"

#include <cstdlib>
#include <cstring>

// The file's own names, apart from those of the test files built with it.
namespace global_test {

// A documentation writer and a preprocessor for the context to make.
class Writer_Double : public KOM_Session_Part {
  ZQ_DECLARE_CLASS(Writer_Double)
  std::string class_name;
  int resets = 0;
  void KOS_reset_documentation() override { ++resets; }
  void KOS_append_class_name(KOF_C_String name) override {
    class_name.append(name.char_c_array, name.length);
  }
};
ZQ_DEFINE_CLASS(Writer_Double, KOM_Session_Part, {}, {})

class Preprocessor_Double : public KOM_Session_Part {
  ZQ_DECLARE_CLASS(Preprocessor_Double)
  static uint32_t last_position;
  static KOS_Node_Protocol *seen_block;
  Token_Double *block = nullptr;
  KOM_Context_State *context = nullptr;
  KOM_Session_Part *KOM_init_with_context(KOM_Context_State *c) override {
    KOF_init();
    context = c;
    block = Token_Double::make(c, "macros");
    return this;
  }
  KOS_Node_Protocol *get_KOS_directive_block() override { return block; }
  void KOS_preprocess_into_from(KOF_String *source, KOF_String *output, uint32_t position) override {
    last_position = position;
    seen_block = context->current_directive_block;
    output->KOF_append_characters_length(source->characters + position, source->length - position);
  }
  ~Preprocessor_Double() override { ZQ_RELEASE(block); }
};
uint32_t Preprocessor_Double::last_position = 0;
KOS_Node_Protocol *Preprocessor_Double::seen_block = nullptr;
ZQ_DEFINE_CLASS(Preprocessor_Double, KOM_Session_Part, {}, {})

namespace {

struct Fixture {
  KOM_Global *g = nullptr;
  explicit Fixture(uint32_t mode = KOM_MODE_INTERPRETER, bool with_builder = true) {
    if (with_builder)
      KOM_Global::KOM_set_class_for_part(KOM_Part_Role::expression,
                                         Expression_Double::KOF_class_record());
    KOM_Global::KOM_set_class_for_part(KOM_Part_Role::documentation_writer,
                                       Writer_Double::KOF_class_record());
    KOM_Global::KOM_set_class_for_part(KOM_Part_Role::preprocessor,
                                       Preprocessor_Double::KOF_class_record());
    Expression_Double::reset_script();
    g = (new KOM_Global)->KOM_init_with_context_mode(nullptr, mode);
  }
  ~Fixture() {
    if (g) g->KOF_release();
    for (uint32_t r = 0; r < uint32_t(KOM_Part_Role::count); ++r)
      KOM_Global::KOM_set_class_for_part(KOM_Part_Role(r), nullptr);
  }
  Writer_Double *writer() const { return static_cast<Writer_Double *>(g->documentation_writer); }
};

TEST(ScriptContext, CreationByMode) {
  Fixture interpreter(KOM_MODE_INTERPRETER);
  KOM_Global *g = interpreter.g;
  EXPECT_EQ(g->protective_security, 1u);
  EXPECT_EQ(g->continue_after_resolution_faults, 0);
  EXPECT_EQ(g->continue_after_syntax_faults, 0);
  EXPECT_FALSE(g->get_KOM_is_tolerant());
  EXPECT_EQ(g->translation_target, 1u);
  EXPECT_EQ(g->alias_database, nullptr);
  EXPECT_EQ(g->collection_paths, nullptr);
  EXPECT_EQ(g->RTK_type_database->get_RTK_type_count(), 18u);
  EXPECT_EQ(g->RTK_method_type_database->get_RTK_type_count(), 0u);
  EXPECT_EQ(g->interface_context->XBI_script_context, g);
  EXPECT_EQ(g->interface_context_variant->XBI_script_context, g);
  EXPECT_EQ(g->class_declarations->length, 0u);
  EXPECT_EQ(g->compiler_faults, nullptr);
  EXPECT_EQ(g->runtime_faults, nullptr);
  EXPECT_EQ(g->root_node, nullptr);
  ASSERT_NE(g->global_declaration, nullptr);
  EXPECT_EQ(Expression_Double::last_parsed, KOM_builtin_declaration_text);
  EXPECT_EQ(std::strlen(KOM_builtin_declaration_text), 67u);
  EXPECT_EQ(interpreter.writer()->class_name, "KOM_Global");
  EXPECT_EQ(g->current_documentation_writer, g->documentation_writer);

  Fixture translator(KOM_MODE_TRANSLATOR);
  EXPECT_EQ(translator.g->protective_security, 0u);
  EXPECT_TRUE(translator.g->get_KOM_is_tolerant());
  EXPECT_EQ(translator.g->continue_after_resolution_faults, 1);
}

TEST(ScriptContext, FaultListsAreMadeOnFirstUse) {
  Fixture f;
  EXPECT_EQ(f.g->get_KOM_compiler_fault_list(), nullptr);
  KOS_Fault_List *list = f.g->get_KOM_compiler_faults();
  EXPECT_EQ(f.g->get_KOM_compiler_faults(), list);
  EXPECT_EQ(f.g->get_KOM_compiler_fault_list(), list);
  EXPECT_EQ(list->context, f.g);
  EXPECT_EQ(f.g->get_KOM_runtime_faults()->context, f.g);
}

TEST(ScriptContext, CompileAndEvaluate) {
  Fixture f;
  ZQ_Ref<KOF_String> source(zq_string("1 + 2"));
  EXPECT_EQ(f.g->KOM_preprocess_text(source.get()), nullptr);
  f.g->KOM_set_mode(KOM_mode);
  EXPECT_EQ(f.g->protective_security, 1u);
  EXPECT_TRUE(f.g->KOM_execute_text(source.get()));
  EXPECT_EQ(Expression_Double::last_parsed, "1 + 2");
  ASSERT_NE(f.g->root_node, nullptr);
  auto *root = static_cast<Expression_Double *>(f.g->root_node);
  EXPECT_EQ(root->parent, f.g->global_declaration);
  EXPECT_EQ(root->subnodes->length, 1u);
  EXPECT_EQ(f.g->execution_thread, nullptr);
  EXPECT_EQ(f.g->current_class, f.g->global_declaration);

  XBI_Context *thread = f.g->interface_context;
  EXPECT_TRUE(f.g->KOM_execute_node(thread));
  EXPECT_EQ(thread->XBI_result_register.RTK_register_value.RTK_int, 7);
  EXPECT_TRUE(f.g->KOM_execute_node(thread));
  EXPECT_EQ(Expression_Double::executions, 2);

  // An error left in the register fails the evaluation, even when the
  // root answered YES.
  Expression_Double::execute_value.RTK_register_type = RTK_R_ERROR;
  XBI_Fault_List *runtime = f.g->get_KOM_runtime_faults();
  EXPECT_FALSE(f.g->KOM_execute_node(thread));
  EXPECT_TRUE(runtime->get_XBI_evaluation_succeeded());
  Expression_Double::execute_value.RTK_register_type = RTK_R_INT;
  Expression_Double::execute_answer = 0;
  EXPECT_FALSE(f.g->KOM_execute_node(thread));
  EXPECT_FALSE(runtime->get_XBI_evaluation_succeeded());

  // A failed parse marks the compiler list.
  KOS_Fault_List *compiler = f.g->get_KOM_compiler_faults();
  Expression_Double::parse_answer = 0;
  EXPECT_FALSE(f.g->KOM_execute_text(source.get()));
  EXPECT_FALSE(compiler->get_KOM_parse_succeeded());
}

TEST(ScriptContext, ResetsAndReleases) {
  const int live_before = Expression_Double::live;
  {
    Fixture f;
    f.g->caller_object = f.g;
    ZQ_Ref<KOF_String> source(zq_string("x"));
    ASSERT_TRUE(f.g->KOM_execute_text(source.get()));
    auto *declaration = static_cast<Declaration_Double *>(f.g->global_declaration);
    declaration->KOF_retain();
    f.g->KOM_reset();
    EXPECT_EQ(declaration->removed_declarations, 1);
    declaration->KOF_release();
    EXPECT_EQ(f.g->root_node, nullptr);
    EXPECT_EQ(f.g->global_declaration, nullptr);
    EXPECT_EQ(f.g->current_class, nullptr);
    EXPECT_EQ(f.writer()->resets, 1);
    EXPECT_EQ(f.g->caller_object, f.g);  // kept by a plain reset

    // Executing after a plain reset reports and answers NO.
    f.g->protective_security = 0;
    std::string shown = stderr_of([&] { EXPECT_FALSE(f.g->KOM_execute_text(source.get())); });
    EXPECT_NE(shown.find("No global declaration"), std::string::npos);
    EXPECT_FALSE(f.g->KOM_execute_node(f.g->interface_context));

    f.g->KOM_reset_with_builtin_declaration();
    EXPECT_NE(f.g->global_declaration, nullptr);
    EXPECT_EQ(f.g->caller_object, nullptr);
    EXPECT_EQ(f.g->compiler_faults->count, 0u);
    EXPECT_TRUE(f.g->KOM_execute_text(source.get()));
  }
  EXPECT_EQ(Expression_Double::live, live_before);
}

TEST(ScriptContext, WithoutNodeClassesTheProtocolReports) {
  // The expression role set to the protocol base stands for a library
  // without its node classes.
  KOM_Global::KOM_set_class_for_part(KOM_Part_Role::expression, KOS_Node_Protocol::KOF_class_record());
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  const uint32_t reports = console->message_count;
  Fixture f(KOM_MODE_INTERPRETER, false);
  EXPECT_EQ(f.g->global_declaration, nullptr);
  EXPECT_GT(console->message_count, reports);  // KOS_parse_string: needs overloading
}

TEST(ScriptContext, TheLoadedExpressionClassBuildsTheGlobalDeclaration) {
  Fixture f(KOM_MODE_INTERPRETER, false);
  EXPECT_EQ(KOM_Global::KOM_class_for_part(KOM_Part_Role::expression), KOF_class_from_name("KOS_Expression"));
  EXPECT_NE(f.g->global_declaration, nullptr);
}

TEST(ScriptContext, Preprocessing) {
  Fixture f;
  for (const char *text : {"", "a = 1;\nb = \"#x\";", "x # y", "/*\n#*/ z", "s = '#';",
                           "// c\n  #define"}) {
    ZQ_Ref<KOF_String> source(zq_string(text));
    EXPECT_EQ(f.g->KOM_preprocess_text(source.get()), nullptr) << text;
  }
  ZQ_Ref<KOF_String> source(zq_string("a;\n#define X 1\nX"));
  KOS_Node_Protocol *scope = f.g->current_directive_block;
  ZQ_Ref<KOF_String> output(f.g->KOM_preprocess_text(source.get()));
  ASSERT_NE(output.get(), nullptr);
  EXPECT_EQ(KOF_text(output.get()), "#define X 1\nX");
  EXPECT_EQ(Preprocessor_Double::last_position, 3u);
  // The preprocessor's own block was in force while it ran, and the
  // fields are restored afterwards.
  EXPECT_NE(Preprocessor_Double::seen_block, nullptr);
  EXPECT_NE(Preprocessor_Double::seen_block, scope);
  EXPECT_EQ(f.g->current_directive_block, scope);
  EXPECT_EQ(f.g->preprocessor, nullptr);
  EXPECT_EQ(f.g->execution_thread, nullptr);
}

TEST(ScriptContext, DirectiveSearch) {
  struct Case {
    const char *text;
    uint32_t position;
  } cases[] = {
      {"#if", 0},
      {"a\n#b", 2},
      {"\"a\n#b\"\n#c", 7},
      {"'\\'' \n#x", 6},
      {"/* /* */ \n# */\n#y", 15},
      {"// x\n#y", 5},
      {"x #y", 0xFFFFFFFFu},
      {"\"unclosed\n#", 0xFFFFFFFFu},
      {"/* unclosed\n#", 0xFFFFFFFFu},
      {"\"\\", 0xFFFFFFFFu},
  };
  for (const Case &c : cases)
    EXPECT_EQ(KOM_find_directive(c.text, uint32_t(std::strlen(c.text))), c.position) << c.text;
  // Only the given range is read.
  EXPECT_EQ(KOM_find_directive("ab\n#", 3), 0xFFFFFFFFu);
}

TEST(ScriptContext, ClassDeclarationsLinkToTheFirstOfAName) {
  Fixture f;
  ZQ_Ref<Declaration_Double> first(Declaration_Double::make(f.g, "Shape"));
  ZQ_Ref<Declaration_Double> second(Declaration_Double::make(f.g, "Shape"));
  ZQ_Ref<Declaration_Double> circle(Declaration_Double::make(f.g, "Circle", "Shape"));
  ZQ_Ref<Declaration_Double> orphan(Declaration_Double::make(f.g, "Orphan", "Missing"));
  for (Declaration_Double *d : {first.get(), second.get(), circle.get(), orphan.get()})
    f.g->KOM_register_class_declaration(d);
  EXPECT_EQ(f.g->class_declarations->length, 4u);
  EXPECT_EQ(circle->superclass_declaration, first.get());
  EXPECT_EQ(orphan->superclass_declaration, nullptr);
  f.g->KOM_reset_with_builtin_declaration();
  EXPECT_EQ(f.g->class_declarations->length, 0u);
}

TEST(ScriptContext, InstanceVariableOfAnUnnamedClassIsReported) {
  Fixture f;
  f.g->protective_security = 0;
  ZQ_Ref<RTK_Type_Class> unnamed((new RTK_Type_Class)->RTK_init_with_name(nullptr));
  ZQ_Ref<RTK_Type_Composition> pointer((new RTK_Type_Composition)->KOF_init());
  pointer->RTK_add_type(unnamed.get());
  pointer->RTK_add_type(RTK_type_pointer);
  ZQ_Ref<KOF_String> name(zq_string("x"));
  std::string shown = stderr_of([&] {
    EXPECT_EQ(f.g->KOM_instance_variable_for_type_named(pointer.get(), name.get()), nullptr);
  });
  EXPECT_NE(shown.find("CRITICAL:(NO PACKAGE) [KOM_Global KOM_instance_variable_for_type:named:]: "
                       "The inverse class name is empty"),
            std::string::npos);
  EXPECT_EQ(f.g->KOM_instance_variable_for_type_named(RTK_type_int, name.get()), nullptr);
}

TEST(ScriptContext, OneSessionLock) {
  KOF_Lock *lock = KOM_Global::get_KOM_session_lock();
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(KOM_Global::get_KOM_session_lock(), lock);
}

TEST(LibraryStartDeathTest, ModeZeroSetsUpNothingAndOneSetsUpOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        KOM_library_start(0);
        const bool nothing = KOM_class_setups_performed() == 0 && RTK_type_int == nullptr;
        KOM_library_start(1);
        const uint32_t once = KOM_class_setups_performed();
        KOM_library_start(1);
        const bool same = KOM_class_setups_performed() == once && once >= 12 && RTK_type_int;
        std::_Exit(nothing && same ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace

}  // namespace global_test
