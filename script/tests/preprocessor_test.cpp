// The preprocessor through the script context: macros, conditional and
// pass-through sections, and the pass block the parser carries through.
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/rtk_register.h"
#include "script/parser/kos_pass_block.h"
#include "script/session/kom_global.h"
#include "script/session/kos_preprocessor.h"
#include "script/tests/support/kom_test_doubles.h"
#include "script/tests/support/kom_test_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace preprocessor_test {

// The preprocessed text ("<nil>" when the context answers none).
std::string preprocess(KOM_Test_Script &s, const std::string &text) {
  ZQ_Ref<KOF_String> source(zq_string(text));
  ZQ_Ref<KOF_String> output(s.g->KOM_preprocess_text(source.get()));
  return output.get() ? KOF_text(output.get()) : std::string("<nil>");
}

// What follows the last pass-through section.
std::string tail(const std::string &text) {
  const size_t at = text.rfind("@@end\n");
  return at == std::string::npos ? text : text.substr(at + 6);
}

TEST(Preprocessor, TextWithoutDirectivesIsLeftAlone) {
  KOM_Test_Script s;
  for (const char *text : {"y = 1;\n", "a # b", "  #define X 1\nX", "s = \"\n#x\";"})
    EXPECT_EQ(preprocess(s, text), "<nil>") << text;
}

// The sessions' name of the preprocessor's whole-text pass, sent by name:
// 1 and the output untouched without a directive, else 0 and the text.
TEST(Preprocessor, PreprocessIntoAnswersWhetherTheTextHadNoDirective) {
  KOM_Test_Script s;
  ZQ_Ref<KOS_Preprocessor> preprocessor((new KOS_Preprocessor)->KOS_init_preprocessor_with_context(s.g));
  struct Case {
    const char *text;
    uint32_t answer;
    const char *after;
  };
  for (const Case &c : {Case{"y = 1;\n", 1, ""}, Case{"#define A 1\nx = A;", 0, "x = 1;"}}) {
    ZQ_Ref<KOF_String> source(zq_string(c.text));
    ZQ_Ref<KOF_String> output(zq_string(""));
    KOF_String *in = source.get(), *out = output.get();
    void *args[] = {&in, &out};
    uint32_t answer = 9;
    ASSERT_TRUE(preprocessor->KOF_perform_selector_with_arguments(ZQ_SEL("KOS_preprocess:into:"), "I@@", args, &answer));
    EXPECT_EQ(answer, c.answer) << c.text;
    EXPECT_EQ(tail(KOF_text(output.get())), c.after) << c.text;
  }
}

TEST(Preprocessor, Macros) {
  struct Case {
    const char *text;
    const char *after;  // the text after the last pass-through section
    uint32_t target = KOM_TARGET_PACKAGE_SOURCES;
  };
  const Case cases[] = {
      {"#define A 1\nx = A;", "x = 1;"},
      {"#define F(a) (a+a)\ny = F(2);", "y = (2+2);"},
      {"#define F(a, b) [a|b]\nF(1,(2,3)) F(x, y)", "[1|(2,3)] [x|y]"},
      {"#define F (a) a\nF", "(a) a"},
      // Self reference ends, directly and through another macro.
      {"#define A A\nA", "A"},
      {"#define A B\n#define B A + 1\nA", "A + 1"},
      // A body uses the definitions in force where it is expanded.
      {"#define T U\n#define U 7\nT", "7"},
      // Strings, character constants and comments are not expanded.
      {"#define N 5\nN \"N\" 'N' /* N */ N_1 N", "5 \"N\" 'N' /* N */ N_1 5"},
      {"#define A 1\n#undef A\nA", "A"},
      {"#define A 1\n#define A 2\nA", "2"},
      {"#define S(x) x + \\\n  x\nS(3)", "3 +   3"},
      // Interface files name their SDK through the SDK macro's first token.
      {"#define ZQ_CURRENT_SDK_TYPE ZQ_MAC_SDK_TYPE + 1\nZQ_CURRENT_SDK_TYPE", "ZQ_WINOBJC_SDK_TYPE + 1",
       KOM_TARGET_INTERFACE_FILES},
      {"#define ZQ_CURRENT_SDK_TYPE ZQ_MAC_SDK_TYPE\nZQ_CURRENT_SDK_TYPE", "ZQ_MAC_SDK_TYPE"},
  };
  for (const Case &c : cases) {
    KOM_Test_Script s;
    s.g->set_KOM_translation_target(c.target);
    EXPECT_EQ(tail(preprocess(s, c.text)), c.after) << c.text;
  }
}

TEST(Preprocessor, DefinitionLinesPassThroughAndRedefinitionIsReported) {
  KOM_Test_Script s;
  EXPECT_EQ(preprocess(s, "#define A 1\nx = A;"), "@@pass\n#define A 1\n@@end\nx = 1;");
  s.g->get_KOM_compiler_faults()->record_mode = KOM_RECORD_FULL_LINE;
  preprocess(s, "#define A 1\n#define A 2\n");
  EXPECT_NE(s.compiler_faults().find(std::string(KOM_fault_severity_name(3)) +
                                     ":(NO PACKAGE) Macro declaration symbol is being redefined."),
            std::string::npos)
      << s.compiler_faults();
}

TEST(Preprocessor, ExpansionThatMultipliesStopsAtTheTextLimit) {
  std::string text;
  for (char c = 'A'; c < 'A' + 25; ++c) text += std::string("#define ") + c + " " + char(c + 1) + " " + char(c + 1) + "\n";
  text += "A\n";
  KOM_Test_Script s;
  const std::string out = preprocess(s, text);
  EXPECT_LE(out.size(), size_t(KOS_MAXIMUM_TEXT_LENGTH) + 4096);
  EXPECT_NE(s.compiler_faults().find("Macro expansion too long."), std::string::npos);
}

TEST(Preprocessor, FewerArgumentsThanParametersExpandNothing) {
  KOM_Test_Script s;
  const std::string out = preprocess(s, "#define G(a, b) a*b\nG(1) G(2, 3)");
  EXPECT_EQ(tail(out), "G(1) 2*3");
  EXPECT_NE(s.compiler_faults().find("There is a mismatch in the number of arguments"), std::string::npos);
  // A function-like name without arguments is reported.
  KOM_Test_Script t;
  preprocess(t, "#define H(a) a\nH;");
  EXPECT_NE(t.compiler_faults().find("unterminated complex macro argument list"), std::string::npos);
}

TEST(Preprocessor, BlankMacroArgumentNamesAreReported) {
  const struct {
    const char *text;
    bool reported;
  } cases[] = {
      {"#define F() 1\nF()", true},      {"#define F( ) 1\nF()", true},     {"#define F(a,) a\nF(1,2)", true},
      {"#define F(,a) a\nF(1,2)", true}, {"#define F(a,,b) a\n", true},     {"#define F(a, b) a\nF(1,2)", false},
      {"#define F(a) a\nF(1)", false},
  };
  for (const auto &c : cases) {
    KOM_Test_Script s;
    preprocess(s, c.text);
    EXPECT_EQ(s.compiler_faults().find("Macro argument name is blank.") != std::string::npos, c.reported)
        << c.text << "\n" << s.compiler_faults();
  }
}

TEST(Preprocessor, ConditionalSections) {
  struct Case {
    const char *text;
    const char *after;
  };
  const Case cases[] = {
      {"#if 0\nx\n#else\ny\n#endif\n", "y\n"},
      {"#if 1\nx\n#else\ny\n#endif\n", "x\n"},
      {"#if 1\na\n#elif 1\nb\n#else\nc\n#endif\n", "a\n"},
      {"#if 0\na\n#elif 1\nb\n#else\nc\n#endif\n", "b\n"},
      {"#if 0\na\n#elif 0\nb\n#else\nc\n#endif\n", "c\n"},
      // A conditional inside a dropped branch stays dropped through its
      // own #else, and the outer #else still applies.
      {"#if 0\n#if 1\na\n#else\nb\n#endif\nc\n#else\nd\n#endif\n", "d\n"},
      // Inside the dropped rest of a chain too.
      {"#if 1\na\n#elif 1\n#if 0\nb\n#else\nc\n#endif\n#else\ne\n#endif\nf\n", "a\nf\n"},
      // Conditions are expressions after macro replacement.
      {"#define N 3\n#if N > 2 && N < 5\nyes\n#endif\n", "yes\n"},
      {"#if UNDEFINED_NAME\nno\n#else\nzero\n#endif\n", "zero\n"},
  };
  for (const Case &c : cases) {
    KOM_Test_Script s;
    EXPECT_EQ(tail(preprocess(s, c.text)), c.after) << c.text << "\n" << s.compiler_faults();
  }
}

TEST(Preprocessor, AnElifAfterAKeptBranchIsNeverEvaluated) {
  KOM_Test_Script s;
  // "1 / 0" would fail if it ran.
  EXPECT_EQ(tail(preprocess(s, "#if 1\na\n#elif 1 / 0\nb\n#endif\n")), "a\n");
  EXPECT_EQ(s.compiler_faults().find("Unable to process"), std::string::npos) << s.compiler_faults();
}

TEST(Preprocessor, UnmatchedAndUnknownDirectivesAreReported) {
  struct Case {
    const char *text;
    const char *output;
    const char *fault;
  };
  const Case cases[] = {
      {"a\n#endif\nb", "a\nb", ":(NO PACKAGE) #endif encountered with no #if state."},
      {"a\n#else\nb", "a\nb", ":(NO PACKAGE) #else encountered with no #if state."},
      {"#ifdef X\ny", "@@pass\n#ifdef X\n@@end\ny", "Preprocessor keyword not recognized."},
      {"#define_x 1\ny", "@@pass\n#define_x 1\n@@end\ny", "Preprocessor keyword not recognized."},
      {"a\n#endpass\nb", "a\nb", "#endpass encountered with no #pass state."},
      {"#pass\na\n#pass\nb\n#endpass\nc", "@@pass\na\n#pass\nb\n\n@@end\nc", "#pass encountered inside a #pass state."},
      {"#if 0\na\n", "", "Source coded ended with skipping on."},
  };
  for (const Case &c : cases) {
    KOM_Test_Script s;
    s.g->get_KOM_compiler_faults()->record_mode = KOM_RECORD_FULL_LINE;
    EXPECT_EQ(preprocess(s, c.text), c.output) << c.text;
    EXPECT_NE(s.compiler_faults().find(c.fault), std::string::npos) << c.text << "\n" << s.compiler_faults();
    // The unmatched conditionals report at severity 3.
    if (c.fault[0] == ':') {
      EXPECT_NE(s.compiler_faults().find(std::string(KOM_fault_severity_name(3)) + c.fault), std::string::npos);
    }
  }
}

TEST(Preprocessor, PassSectionsAndOtherDirectives) {
  KOM_Test_Script s;
  EXPECT_EQ(preprocess(s, "#define A 1\n#pass\nA\n#if 0\nB\n#endpass\nA"),
            "@@pass\n#define A 1\n@@end\n@@pass\nA\n#if 0\nB\n\n@@end\n1");
  EXPECT_EQ(preprocess(s, "#depends (Graphs)\n"), "@@depends (Graphs, preprocess_only);\n");
  // A quote on a directive line ends with the line; a block comment goes on.
  EXPECT_EQ(preprocess(s, "#error don't\nA"), "@@pass\n#error don't\n@@end\nA");
  EXPECT_EQ(preprocess(s, "#warning /* a\nb */ c\nA"), "@@pass\n#warning /* a\nb */ c\n@@end\nA");
  preprocess(s, "#language OBJC\n");
  EXPECT_EQ(KOS_source_language, uint32_t(KOS_LANGUAGE_OBJC));
  preprocess(s, "#language KOM\n");
  EXPECT_EQ(KOS_source_language, uint32_t(KOS_LANGUAGE_KOM));
  preprocess(s, "#language Other\n");
  EXPECT_EQ(int32_t(KOS_source_language), KOS_LANGUAGE_UNKNOWN);
  KOS_source_language = KOS_LANGUAGE_KOM;
}

TEST(Preprocessor, RepeatedCallsOnOneContextKeepNothingBehind) {
  // A long-lived context preprocesses again and again: each call gives the
  // same text and leaves no object waiting on the thread.
  KOM_Test_Script s;
  ZQ_Autorelease_Scope scope;
  for (const char *text : {"#define A 1\nA\n", "#foo bar\nx\n", "#if 1\nx\n#endif\n", "#pass\na\n#endpass\nb\n"}) {
    const size_t held = ZQ_autorelease_pending_count();
    const std::string first = preprocess(s, text);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(preprocess(s, text), first) << text;
    EXPECT_EQ(ZQ_autorelease_pending_count(), held) << text;
  }
  EXPECT_NE(s.compiler_faults().find("Preprocessor keyword not recognized."), std::string::npos);
}

TEST(Preprocessor, OutputRunsInTheInterpreterAndPassesThroughTheTranslator) {
  {
    KOM_Test_Script s;
    const std::string out = preprocess(s, "#define TWICE(v) ((v) * 2)\n#if 1\nint x = TWICE(21);\n#endif\nx;");
    ASSERT_TRUE(s.compile(out)) << out << "\n" << s.compiler_faults();
    RTK_Register r{};
    ASSERT_TRUE(s.run(&r)) << s.runtime_faults();
    EXPECT_EQ(r.RTK_register_value.RTK_int, 42);
  }
  KOM_Test_Script t(0, KOM_MODE_TRANSLATOR);
  const std::string out = preprocess(t, "#pass\nraw { text ( kept\n#endpass\n");
  ASSERT_TRUE(t.compile(out)) << out << "\n" << t.compiler_faults();
  ZQ_Ref<KOF_String> written((new KOF_String)->KOF_init_with_capacity(64));
  dynamic_cast<KOS_Node *>(t.g->root_node)->KOS_write_implementation_text(written.get());
  EXPECT_NE(KOF_text(written.get()).find("raw { text ( kept\n"), std::string::npos) << KOF_text(written.get());
}

// Expansion through nodes (a macro call holding the text as tokens) and
// the engine's walk over the text give the same text, and the one the
// definitions call for.
TEST(Preprocessor, NodeExpansionMatchesTheTextWalk) {
  struct Case {
    const char *definitions;
    const char *text;
    const char *expanded;
    const char *fault;  // expected in the compile-time faults, or nullptr
  };
  const Case cases[] = {
      {"#define A 1\n", "x = A;", "x = 1;", nullptr},
      {"#define F(a) (a+a)\n", "y = F(2);", "y = (2+2);", nullptr},
      {"#define F (a) a\n", "F", "(a) a", nullptr},
      {"#define M(a, b) a*b\n", "M(1, (2, 3)) M ( x , y )", "1*(2, 3) x*y", nullptr},
      {"#define A 1\n#define F(x) [x]\n", "F(A) F(F(A))", "[1] [F(1)]", nullptr},
      {"#define B 2\n#define A B*B\n", "A", "2*2", nullptr},
      {"#define A A+1\n", "A", "A+1", nullptr},
      {"#define A B\n#define B A\n", "A B", "A B", nullptr},
      {"#define A 1\n", "s = \"A\"; /* A */ A // A\nA", "s = \"A\"; /* A */ 1 // A\n1", nullptr},
      {"#define F(x) x\n", "F + 1", "x + 1", "unterminated complex macro argument list"},
      {"#define G(a, b) a-b\n", "G(1)", "G(1)", "mismatch in the number of arguments"},
      {"#define G(a) <a>\n", "G(1, 2)", "<1>", "mismatch in the number of arguments"},
      {"#define E() e\n", "E() E( )", "e e", nullptr},
  };
  for (const Case &c : cases) {
    KOM_Test_Script s;
    ZQ_Ref<KOS_Preprocessor> engine((new KOS_Preprocessor)->KOS_init_preprocessor_with_context(s.g));
    ZQ_Ref<KOF_String> definitions(zq_string(c.definitions));
    ZQ_Ref<KOF_String> ignored(zq_string(""));
    ASSERT_EQ(engine->KOS_preprocess_text_into(definitions.get(), ignored.get()), 0u) << c.definitions;
    ZQ_Ref<KOF_String> by_nodes(zq_string(c.text));
    engine->KOS_expand_text(by_nodes.get());
    EXPECT_EQ(KOF_text(by_nodes.get()), c.expanded) << c.definitions << c.text;
    ZQ_Ref<KOF_String> by_walk(zq_string(""));
    const std::string text = c.text;
    engine->KOS_expand_run_end_into(text.data(), text.data() + text.size(), by_walk.get());
    EXPECT_EQ(KOF_text(by_walk.get()), c.expanded) << c.definitions << c.text;
    if (c.fault) {
      EXPECT_NE(s.compiler_faults().find(c.fault), std::string::npos) << c.text;
    }
  }
}

// The call's steps sent by name: the uses of function-like macros are
// grouped with their arguments, one container per argument.
TEST(Preprocessor, MacroCallStepsGroupArgumentsByName) {
  KOM_Test_Script s;
  ZQ_Ref<KOS_Preprocessor> engine((new KOS_Preprocessor)->KOS_init_preprocessor_with_context(s.g));
  ZQ_Ref<KOF_String> definitions(zq_string("#define F(a, b) a\n"));
  ZQ_Ref<KOF_String> ignored(zq_string(""));
  engine->KOS_preprocess_text_into(definitions.get(), ignored.get());
  KOM_Session_Part *saved = s.g->preprocessor;
  s.g->preprocessor = engine.get();
  ZQ_Ref<KOS_Macro_Call> call(new KOS_Macro_Call);
  call->KOS_init_with_context(s.g);
  ZQ_Ref<KOF_String> text(zq_string("x F(1, (2, 3)) y F (q,)"));
  call->KOS_tokenize_macro_text(text.get());
  call->KOF_perform_selector(ZQ_SEL("KOS_expand_macro_calls"));
  std::vector<KOS_Macro_Call_With_Arguments *> uses;
  for (uint32_t i = 0; i < call->KOS_subnodes->length; ++i)
    if (auto *use = dynamic_cast<KOS_Macro_Call_With_Arguments *>(static_cast<ZQ_Root *>(call->KOS_subnodes->elements[i])))
      uses.push_back(use);
  ASSERT_EQ(uses.size(), 2u);
  const std::vector<std::vector<std::string>> wanted = {{"1", " (2, 3)"}, {"q", ""}};
  for (size_t u = 0; u < uses.size(); ++u) {
    uses[u]->KOF_perform_selector(ZQ_SEL("KOS_split_arguments"));  // again: the same grouping
    ASSERT_EQ(uses[u]->get_KOS_argument_count(), wanted[u].size());
    for (size_t a = 0; a < wanted[u].size(); ++a) {
      ZQ_Ref<KOF_String> written(zq_string(""));
      static_cast<KOS_Node *>(static_cast<ZQ_Root *>(uses[u]->get_KOS_arguments()->elements[a]))
          ->KOS_write_straight_text(written.get());
      EXPECT_EQ(KOF_text(written.get()), wanted[u][a]) << u << " " << a;
    }
  }
  ZQ_Ref<KOF_String> out(zq_string(""));
  call->KOS_write_preprocessed_text(out.get());
  EXPECT_EQ(KOF_text(out.get()), "x 1 y q");
  s.g->preprocessor = saved;
}

}  // namespace preprocessor_test
