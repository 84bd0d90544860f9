// Declarations and assignment through the script context: type words in
// any order, storage, initialisers, typedef names, structures, the eleven
// assignment operators with their store-back and their faults.
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kos_syntax_kinds.h"
#include "script/core/rtk_register.h"
#include "script/core/rtk_type.h"
#include "script/core/rtk_type_composite.h"
#include "script/core/rtk_type_database.h"
#include "script/core/rtk_type_derived.h"
#include "script/core/xbi_context.h"
#include "foundation/collections/kof_float_array.h"
#include "script/parser/kos_assignment.h"
#include "script/parser/kos_composite_constant.h"
#include "script/parser/kos_constant.h"
#include "script/parser/kos_declaration.h"
#include "script/parser/kos_declaration_statement.h"
#include "script/parser/kos_scanner.h"
#include "script/parser/kos_token.h"
#include "script/parser/kos_form.h"
#include "script/parser/kos_identifier.h"
#include "script/parser/kos_type_words.h"
#include "script/session/kom_global.h"
#include "script/tests/support/kom_test_doubles.h"
#include "script/tests/support/kom_test_script.h"

#include <climits>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

// The file's own names, apart from those of the test files built with it.
namespace declaration_test {

namespace {

// Adds nothing to its base, only gives the tests a short local name. A test makes one Script and
// puts several texts through it in turn: compile takes a text, run then executes it and leaves the
// last statement's value in a register. Names and compiler faults read after a compile belong to
// that latest text.
struct Script : KOM_Test_Script {};


// Splits the words at blanks and collects them one by one, then asks for the type they make
// together. The order therefore matters only if the collector makes it matter: "long unsigned
// long" hands over three words and must give the same type as "unsigned long long". Words that
// make no type give null.
RTK_Type *type_of(const char *words) {
  KOS_Type_Words w;
  std::string text(words);
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    // The last word has no blank after it, so it runs to the end of the text. The step to end + 1
    // then leaves the loop.
    if (end == std::string::npos) end = text.size();
    // An empty stretch, as between two blanks in a row, is passed over and not added as a word.
    // The word goes over as a start and a length, since it has no terminator of its own.
    if (end > at) KOS_type_words_add(&w, text.c_str() + at, uint32_t(end - at));
    at = end + 1;
  }
  return KOS_type_for_words(&w, nullptr);
}

TEST(Declarations, TypeWordsCombineInAnyOrder) {
  // Has to come before the table, which copies the type pointers when it is built. This test makes
  // no Script, so it asks for the system types itself.
  RTK_Type::RTK_prebuild_system_types();
  struct Case {
    const char *words;
    // Null marks words that must be refused, such as a repeated "int", a third "long" or a sign
    // word before "float".
    RTK_Type *type;
  } cases[] = {
      {"char unsigned", RTK_type_uchar},        {"unsigned char", RTK_type_uchar},
      {"unsigned long long", RTK_type_ulonglong}, {"long unsigned long", RTK_type_ulonglong},
      {"long long", RTK_type_longlong},          {"unsigned long int", RTK_type_ulong},
      {"unsigned", RTK_type_unsigned},           {"signed", RTK_type_int},
      {"short int unsigned", RTK_type_ushort},  {"long double", RTK_type_longdouble},
      {"int *", RTK_type_pointer},               {"id", RTK_type_id},
      {"short double", nullptr},                 {"int int", nullptr},
      {"unsigned float", nullptr},               {"long long long", nullptr},
  };
  // Types are compared by address: both spellings of a type must lead to the very same object, not
  // to an equal one.
  for (const Case &c : cases) EXPECT_EQ(type_of(c.words), c.type) << c.words;
}

// Declare, assign, read back: the value the last statement leaves.
TEST(Declarations, AssignmentStoresInTheLeftType) {
  Script s;
  // The narrowing cases keep the low bits: 300 stored in a char leaves 300 - 256 = 44, and 200 +
  // 100 in an unsigned char gives 44 as well. A floating value first loses its fraction towards
  // zero, so -3.9 becomes -3. The largest int plus 1 wraps to the smallest.
  struct Case {
    const char *text;
    // The register code must be that of the left side, whatever the right side was. For "i *= 1.5"
    // the product is formed as 10.5 and only the store back turns it into the int 10.
    uint32_t code;
    // Wide enough for one column to hold a fraction, a negative number and the largest 64-bit
    // unsigned value. Mixed signs follow C: in "i /= 2u" the -1 becomes 4294967295, and half of
    // that is 2147483647. In "u /= -1" the divisor becomes 4294967295, so 7 gives 0. A shift of an
    // int by 33 acts as one by 1, giving 2.
    long double value;
  } cases[] = {
      {"char c; c = 300; c;", RTK_R_CHAR, 44},
      {"char c; c = 3.9; c;", RTK_R_CHAR, 3},
      {"char c; c = -3.9; c;", RTK_R_CHAR, -3},
      {"int i; i = 7; i /= 2; i;", RTK_R_INT, 3},
      {"int i; i = 7; i /= 2.0; i;", RTK_R_INT, 3},
      {"int i; i = 7; i *= 1.5; i;", RTK_R_INT, 10},
      {"unsigned u; u = 7; u /= -1; u;", RTK_R_UNSIGNED, 0},
      {"int i; i = -1; i /= 2u; i;", RTK_R_INT, 2147483647},
      {"unsigned char c; c = 200; c += 100; c;", RTK_R_UCHAR, 44},
      {"long l; l = -8; l >>= 1; l;", RTK_R_LONG, -4},
      {"unsigned long l; l = 8; l >>= 1; l;", RTK_R_ULONG, 4},
      {"int i; i = 1; i <<= 33; i;", RTK_R_INT, 2},
      {"int i; i = 7; i %= 4; i;", RTK_R_INT, 3},
      {"int i; i = 12; i &= 10; i |= 1; i ^= 2; i;", RTK_R_INT, 11},
      {"int i = 5, j = i + 1; j;", RTK_R_INT, 6},
      {"double d; d = 1; d -= 0.25; d;", RTK_R_DOUBLE, 0.75},
      {"unsigned long long x; x = 0; x -= 1; x;", RTK_R_ULONGLONG, 18446744073709551615.0L},
      {"int i; i = 2147483647; i += 1; i;", RTK_R_INT, -2147483648.0L},
      {"char c; c = 5; c = 300;", RTK_R_CHAR, 44},  // the assignment's own value
  };
  for (const Case &c : cases) {
    // A text that fails to compile or to run ends the whole test here, so the cases after it are
    // not tried.
    ASSERT_TRUE(s.compile(c.text)) << c.text << s.compiler_faults();
    RTK_Register r{};
    ASSERT_TRUE(s.run(&r)) << c.text << s.runtime_faults();
    EXPECT_EQ(r.RTK_register_type, c.code) << c.text;
    long double value = 0;
    // The value lies in the union member that belongs to the code. A code not listed leaves value
    // at 0, but the type check above has then already reported the case.
    switch (r.RTK_register_type) {
      case RTK_R_CHAR: value = r.RTK_register_value.RTK_char; break;
      case RTK_R_UCHAR: value = r.RTK_register_value.RTK_uchar; break;
      case RTK_R_INT: value = r.RTK_register_value.RTK_int; break;
      case RTK_R_UNSIGNED: value = r.RTK_register_value.RTK_unsigned; break;
      case RTK_R_LONG: value = r.RTK_register_value.RTK_long; break;
      // Both codes are read through the one member, which relies on unsigned long being as wide as
      // unsigned long long. The case that takes 1 from 0 needs all 64 bits of it.
      case RTK_R_ULONG:
      case RTK_R_ULONGLONG: value = r.RTK_register_value.RTK_ulong; break;
      case RTK_R_DOUBLE: value = r.RTK_register_value.RTK_double; break;
    }
    // Exact comparison is sound even for the double case, since 0.75 has an exact binary form.
    EXPECT_EQ(value, c.value) << c.text;
  }
}

// These divisions must get through the compiler and fail only when run, so each text is compiled
// with success first. The run then has to return false, mark the register as an error and leave a
// report, instead of trapping in the processor.
TEST(Declarations, UndefinedIntegerDivisionFailsWithAReport) {
  Script s;
  // The most negative int is written as -2147483647 - 1 because 2147483648 does not fit an int.
  // Divided by -1 it would give just that number. The remainder by -1 is refused too, although it
  // would be 0 in arithmetic.
  for (const char *text : {"int i; i = 7; i /= 0;", "int i; i = 7; i %= 0;", "int i; i = -2147483647 - 1; i /= -1;",
                           "long l; l = -9223372036854775807 - 1; l %= -1;"}) {
    ASSERT_TRUE(s.compile(text)) << text << s.compiler_faults();
    RTK_Register r{};
    EXPECT_FALSE(s.run(&r)) << text;
    EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_ERROR)) << text;
    EXPECT_NE(s.runtime_faults().find("Integer division by zero, or of the most negative value by -1, has no result."),
              std::string::npos)
        << text;
  }
}

TEST(Declarations, AssignmentFaults) {
  // The results of the compile calls are not looked at in this test; only the wording of the
  // faults is. Each text is wrong in one way, so the fault found can be tied to one check.
  Script s;
  s.compile("5 = 3;");
  EXPECT_NE(s.compiler_faults().find("Cannot assign to a non-lvalue node."), std::string::npos) << s.compiler_faults();
  // A compound operator names itself in its report, so this wording differs from that of the plain
  // assignment above.
  s.compile("5 += 3;");
  EXPECT_NE(s.compiler_faults().find("Cannot assign-add to a non-lvalue node."), std::string::npos);
  // Here the left operand is at fault and the right one is fine. The next text turns this round,
  // so the two operand checks are told apart.
  s.compile("double d; d &= 1;");
  EXPECT_NE(s.compiler_faults().find("Assign-Bitwise-And with non-whole-number left operand"), std::string::npos)
      << s.compiler_faults();
  s.compile("int i; i ^= 1.5;");
  EXPECT_NE(s.compiler_faults().find("Assign-Bitwise-XOr with non-whole-number right operand"), std::string::npos)
      << s.compiler_faults();
  // Id and pointer copy their word; id from pointer is no assignment.
  EXPECT_NE(KOS_assignment_pair_function(KOS_ASSIGN, RTK_R_ID, RTK_R_ID), nullptr);
  // The arguments are the operator, the left code and the right code. Swapping the two codes asks
  // about another assignment.
  EXPECT_NE(KOS_assignment_pair_function(KOS_ASSIGN, RTK_R_POINTER, RTK_R_POINTER), nullptr);
  EXPECT_EQ(KOS_assignment_pair_function(KOS_ASSIGN, RTK_R_ID, RTK_R_POINTER), nullptr);
  // An id can be assigned but has no arithmetic, so the lookup gives null for the same pair under
  // another operator.
  EXPECT_EQ(KOS_assignment_pair_function(KOS_ASSIGN_ADD, RTK_R_ID, RTK_R_ID), nullptr);
  // This lookup goes by the operator and the left code alone. A double on the left rules out the
  // remainder without a look at the right side.
  EXPECT_EQ(KOS_assignment_left_code_function(KOS_ASSIGN_REMAINDER, RTK_R_DOUBLE), nullptr);
}

TEST(Declarations, CharFromDoubleTruncatesAndWrapsLikeTheTableEntry) {
  // The table entry and the function called by name below must act alike. Both get the same right
  // register, and each result is held against one expected value.
  const KOS_Assignment_Function entry = KOS_assignment_pair_function(KOS_ASSIGN, RTK_R_CHAR, RTK_R_DOUBLE);
  ASSERT_NE(entry, nullptr);
  const struct {
    double value;
    // The fraction goes first, then the low eight bits are kept as a signed value: -129.5 becomes
    // -129, and -129 + 256 = 127. Rounding down instead would turn -2.7 into -3 and fail.
    int8_t expected;
  } cases[] = {{3.9, 3}, {-2.7, -2}, {300.0, 44}, {-129.5, 127}, {0.0, 0}};
  for (const auto &c : cases) {
    // Each function writes to a register of its own, so a function that stored nothing could not
    // pass on the result of the other.
    RTK_Register right{}, named{}, listed{};
    RTK_put_register<double>(&right, RTK_R_DOUBLE, c.value);
    ZQEX_rf_char_double(&named, &right);
    entry(&listed, &right);
    EXPECT_EQ(named.RTK_register_type, uint32_t(RTK_R_CHAR)) << c.value;
    EXPECT_EQ(RTK_get_register<int8_t>(&named), c.expected) << c.value;
    EXPECT_EQ(RTK_get_register<int8_t>(&listed), c.expected) << c.value;
  }
}

TEST(Declarations, DeclaredTypesAndNames) {
  Script s;
  ASSERT_TRUE(s.compile("char unsigned c; unsigned long long x; static int a, *p; x;")) << s.compiler_faults();
  // The root node's first subnode is the body, and the statements are the body's subnodes in the
  // order of the text. So elements 0, 1 and 2 are the three declarations.
  auto *root = dynamic_cast<KOS_Expression *>(s.g->root_node);
  auto *body = dynamic_cast<KOS_Expression *>(root->KOS_subnodes->elements[0]);
  // Gives null when the statement is no type-root declaration, which the next check catches for
  // the first one.
  auto declaration = [&](uint32_t i) { return dynamic_cast<KOS_Type_Root_Declaration *>(body->KOS_subnodes->elements[i]); };
  ASSERT_NE(declaration(0), nullptr);
  EXPECT_EQ(declaration(0)->get_KOS_first_declared_type(), RTK_type_uchar);
  EXPECT_EQ(declaration(1)->get_KOS_first_declared_type(), RTK_type_ulonglong);
  auto *both = declaration(2);
  ASSERT_EQ(both->get_KOS_symbols()->length, 2u);
  // The storage class is held once for the declaration and so covers both a and p.
  EXPECT_EQ(both->get_KOS_storage_class(), uint32_t(KOS_STORAGE_STATIC));
  // Of "static int a, *p" the second symbol has the general pointer type. The int it points to
  // does not show in this comparison.
  EXPECT_EQ(dynamic_cast<KOS_Node *>(both->get_KOS_symbols()->elements[1])->KOS_type, RTK_type_pointer);
  // The symbols list is taken over by name; the names it holds are found.
  KOF_Object_Array *symbols = both->get_KOS_symbols();
  // The list is handed back to the object that already holds it. The extra retain keeps it alive
  // throughout, even if the setter lets go of its old list before it takes the new one.
  symbols->KOF_retain();
  ASSERT_TRUE(both->KOF_responds_to_selector(ZQ_SEL("set_KOS_symbols:")));
  both->set_KOS_symbols(symbols);
  symbols->KOF_release();
  EXPECT_EQ(both->get_KOS_symbols(), symbols);
  ZQ_Ref<KOF_String> a_name(KOF_new_string("a"));
  // The lookup has to give the node that stands in the list, so the address is compared and not
  // just the name.
  EXPECT_EQ(both->KOS_symbol_named(a_name.get()), dynamic_cast<KOS_Node_Protocol *>(symbols->elements[0]));
  RTK_Register r{};
  ASSERT_TRUE(s.run(&r));
  // Nothing was assigned to x, so only the type of the result is checked and not its value.
  EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_ULONGLONG));
  // A second text starts over: the names of the first are gone.
  EXPECT_FALSE(s.compile("c;"));
  EXPECT_NE(s.compiler_faults().find("Identifier not previously defined."), std::string::npos);
}

// The type words of a type-root declaration go into a storage root, its
// first subnode; the declarators follow it. The root gives the base type
// and the storage class.
TEST(Declarations, StorageRootTakesTheTypeWords) {
  Script s;
  struct Case {
    const char *text;
    const char *words;  // the root's significant words, blank-separated
    RTK_Type *base;
    // "static" counts only as the leading word. In "long static int d" it stays among the root's
    // words and does not disturb the base type, but the storage is automatic.
    uint32_t storage;
    // Counts declarators and not subnodes: "a, *b = 0" makes two, with the star and the
    // initialiser belonging to b.
    uint32_t symbols;
  } cases[] = {
      {"static unsigned long a, *b = 0;", "static unsigned long", RTK_type_ulong, KOS_STORAGE_STATIC, 2},
      {"unsigned long c;", "unsigned long", RTK_type_ulong, KOS_STORAGE_AUTOMATIC, 1},
      {"long static int d;", "long static int", RTK_type_long, KOS_STORAGE_AUTOMATIC, 1},
      {"double e = 1, f;", "double", RTK_type_double, KOS_STORAGE_AUTOMATIC, 2},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(s.compile(c.text)) << c.text << s.compiler_faults();
    // Fetched anew for each case, since every compile makes its own tree.
    auto *body = dynamic_cast<KOS_Expression *>(dynamic_cast<KOS_Expression *>(s.g->root_node)->KOS_subnodes->elements[0]);
    auto *declaration = dynamic_cast<KOS_Type_Root_Declaration *>(body->KOS_subnodes->elements[0]);
    ASSERT_NE(declaration, nullptr) << c.text;
    auto *root = dynamic_cast<KOS_Storage_Declaration_Root *>(declaration->KOS_subnodes->elements[0]);
    ASSERT_NE(root, nullptr) << c.text;
    // Parents are checked along with the subnode lists. A word moved from the declaration into the
    // root must point to the root afterwards, or a walk upwards would skip a level.
    EXPECT_EQ(root->KOS_parent, declaration) << c.text;
    std::string words;
    for (uint32_t i = 0; i < root->KOS_subnodes->length; ++i) {
      auto *word = dynamic_cast<KOS_Node *>(root->KOS_subnodes->elements[i]);
      ASSERT_NE(word, nullptr) << c.text;
      EXPECT_EQ(word->KOS_parent, root) << c.text;
      // Blanks between the words are kept as filler nodes in the root. They are left out here so
      // that the joined text holds the significant words alone.
      if (word->get_KOS_node_class() == KOS_NODE_FILLER) continue;
      words += (words.empty() ? "" : " ") + KOF_text(word->get_KOS_token_string());
    }
    EXPECT_EQ(words, c.words) << c.text;
    // No type word is left among the declarators.
    for (uint32_t i = 1; i < declaration->KOS_subnodes->length; ++i)
      EXPECT_EQ(dynamic_cast<KOS_Type_Identifier *>(declaration->KOS_subnodes->elements[i]), nullptr) << c.text;
    // The root works out the type and storage from its words. The declaration is asked the same
    // two questions below and has to agree with it.
    EXPECT_EQ(root->KOS_root_type(), c.base) << c.text;
    EXPECT_EQ(root->KOS_storage_class(), c.storage) << c.text;
    EXPECT_EQ(declaration->get_KOS_base_type(), c.base) << c.text;
    EXPECT_EQ(declaration->get_KOS_storage_class(), c.storage) << c.text;
    EXPECT_EQ(declaration->get_KOS_symbols()->length, c.symbols) << c.text;
    EXPECT_TRUE(root->KOF_responds_to_selector(ZQ_SEL("KOS_storage_class"))) << c.text;
  }
  // The root always has a blank after it in the written declaration.
  ASSERT_TRUE(s.compile("int *p;")) << s.compiler_faults();
  auto *body = dynamic_cast<KOS_Expression *>(dynamic_cast<KOS_Expression *>(s.g->root_node)->KOS_subnodes->elements[0]);
  auto *pointer = dynamic_cast<KOS_Expression *>(body->KOS_subnodes->elements[0]);
  ASSERT_NE(pointer, nullptr);
  // Looks for the text inside the normal form and does not compare the whole, so anything written
  // around the declaration is of no concern.
  EXPECT_NE(KOF_text(pointer->KOS_normal_form_string()).find("int *p;"), std::string::npos)
      << KOF_text(pointer->KOS_normal_form_string());
  // A typedef name the root reads is taken as naming a type.
  ASSERT_TRUE(s.compile("typedef double real; real r;")) << s.compiler_faults();
  body = dynamic_cast<KOS_Expression *>(dynamic_cast<KOS_Expression *>(s.g->root_node)->KOS_subnodes->elements[0]);
  KOS_Node *second = nullptr;
  // The counter moves only for type-root declarations, because the && stops before n++ on other
  // nodes. The typedef is itself such a declaration and is number 0, so number 1 is "real r;".
  for (uint32_t i = 0, n = 0; i < body->KOS_subnodes->length; ++i)
    if (dynamic_cast<KOS_Type_Root_Declaration *>(body->KOS_subnodes->elements[i]) && n++ == 1)
      second = dynamic_cast<KOS_Node *>(body->KOS_subnodes->elements[i]);
  auto *declaration = dynamic_cast<KOS_Type_Root_Declaration *>(second);
  ASSERT_NE(declaration, nullptr);
  auto *root = dynamic_cast<KOS_Storage_Declaration_Root *>(declaration->KOS_subnodes->elements[0]);
  ASSERT_NE(root, nullptr);
  // The first word that is no blank, which is the typedef name itself.
  KOS_Node *real = root->KOS_first_nonfiller_subnode();
  ASSERT_NE(real, nullptr);
  // Two different types are involved: the root answers with the type that "real" stands for, while
  // the word node carries only the mark that it names a type.
  EXPECT_EQ(root->KOS_root_type(), s.g->get_RTK_type_database()->RTK_type_with_name_characters("real", 4));
  EXPECT_EQ(real->KOS_type, RTK_type_defines_a_type);
}

// A first comma-separated item made of the type words alone ("int, x;")
// is reported once, with no node, at severity 4, and dropped: the items
// after it are still declared and the text runs. A declaration of type
// words alone ("int;") declares nothing and reports nothing.
TEST(Declarations, FirstItemWithoutASymbolIsReportedAndDropped) {
  struct Lines : KOM_Test_Script {
    // The checks on severity, method name and line end below depend on faults being recorded as
    // full lines.
    void prepare() override { g->get_KOM_compiler_faults()->set_KOM_record_mode(KOM_RECORD_FULL_LINE); }
  } s;
  const std::string message = "The first node of a comma separated declaration does not contain a symbol.";
  struct Case {
    const char *text;
    bool reported;
    // For "unsigned long, *p, x" the names are "p x": the star is part of the declarator and not
    // of the symbol's own text.
    const char *symbols;  // the first declaration's names, blank-separated
  } cases[] = {
      {"int, x; x = 3; x;", true, "x"},
      {"static int, x, y; x = 3; x;", true, "x y"},
      {"unsigned long, *p, x; x = 3; x;", true, "p x"},
      {"int x, y; x = 3; x;", false, "x y"},
      {"int; 3;", false, ""},
  };
  for (const Case &c : cases) {
    // The fault does not stop the compile, which has to succeed for the reported cases as well as
    // for the others.
    ASSERT_TRUE(s.compile(c.text)) << c.text << s.compiler_faults();
    const std::string faults = s.compiler_faults();
    const size_t at = faults.find(message);
    EXPECT_EQ(at != std::string::npos, c.reported) << c.text << faults;
    if (at != std::string::npos) {
      EXPECT_EQ(faults.find(message, at + 1), std::string::npos) << c.text << faults;  // once
      // The line names the severity and the type-root parsing, and no node.
      const size_t start = faults.rfind('\n', at) == std::string::npos ? 0 : faults.rfind('\n', at) + 1;
      // Cuts the one line holding the message out of the fault text, from just after the line
      // break before it, or from 0 if there is none, up to the next break or the end.
      const size_t end = faults.find('\n', at);
      const std::string line = faults.substr(start, end == std::string::npos ? std::string::npos : end - start);
      // A search backwards from position 0 can match only at the start of the line, so a result of
      // 0 means that the line begins with the severity name.
      EXPECT_EQ(line.rfind(std::string(KOM_fault_severity_name(KOM_SEVERITY_ALGORITHM_ERROR)) + ":(", 0), 0u)
          << line;
      EXPECT_NE(line.find(" KOS_parse_type_root]: " + message), std::string::npos) << line;
      // The message must be the last thing on the line. Any node description after it would make
      // the line longer than the end of the message.
      EXPECT_EQ(line.size(), line.find(message) + message.size()) << line;  // no "; Node = ..."
    }
    auto *body = dynamic_cast<KOS_Expression *>(dynamic_cast<KOS_Expression *>(s.g->root_node)->KOS_subnodes->elements[0]);
    auto *declaration = dynamic_cast<KOS_Type_Root_Declaration *>(body->KOS_subnodes->elements[0]);
    ASSERT_NE(declaration, nullptr) << c.text;
    std::string names;
    for (uint32_t i = 0; i < declaration->get_KOS_symbols()->length; ++i) {
      auto *symbol = dynamic_cast<KOS_Node_Protocol *>(declaration->get_KOS_symbols()->elements[i]);
      names += (names.empty() ? "" : " ") + KOF_text(symbol->get_KOS_token_string());
    }
    // For "int; 3;" both sides are empty: the declaration is there, with a list of symbols that
    // holds nothing.
    EXPECT_EQ(names, c.symbols) << c.text;
    // The type words stand in the root, nothing else does.
    auto *root = dynamic_cast<KOS_Storage_Declaration_Root *>(declaration->KOS_subnodes->elements[0]);
    ASSERT_NE(root, nullptr) << c.text;
    // A comma taken over into the root would show that the dropped item was not cut off cleanly
    // from the type words.
    for (uint32_t i = 0; i < root->KOS_subnodes->length; ++i)
      EXPECT_NE(dynamic_cast<KOS_Node *>(root->KOS_subnodes->elements[i])->KOS_syntax_kind,
                uint32_t(KOS_SK_COMMA_SEPARATOR))
          << c.text;
    RTK_Register r{};
    ASSERT_TRUE(s.run(&r)) << c.text << s.runtime_faults();
    // Every text ends in a value of 3, so this one check also shows that x was really declared and
    // could be assigned after the fault.
    EXPECT_EQ(r.RTK_register_value.RTK_int, 3) << c.text;
  }
}

TEST(Declarations, TypedefAndStructure) {
  Script s;
  // The result 3.5 shows that "real" acts as a double all through: stored as an int, 7 / 2 would
  // have left 3.
  ASSERT_TRUE(s.compile("typedef double real; real r; r = 7; r /= 2; r;")) << s.compiler_faults();
  // The name is passed with its length. The lookup goes to the database of the script's context,
  // where the compile has entered the typedef.
  RTK_Type *real = s.g->get_RTK_type_database()->RTK_type_with_name_characters("real", 4);
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(real->RTK_r_type, int32_t(RTK_R_DOUBLE));
  EXPECT_EQ(real->RTK_byte_size, 8u);
  RTK_Register r{};
  ASSERT_TRUE(s.run(&r));
  EXPECT_EQ(r.RTK_register_type, uint32_t(RTK_R_DOUBLE));
  EXPECT_EQ(r.RTK_register_value.RTK_double, 3.5);

  // The int after the structure variable shows that storage laid out behind v works and that the
  // run gets past both declarations.
  ASSERT_TRUE(s.compile("struct s {int a; double b;}; struct s v; int after; after = 3; after;"))
      << s.compiler_faults();
  // The tag is entered under its bare name, without the word "struct".
  auto *type = dynamic_cast<RTK_Type_Composite *>(s.g->get_RTK_type_database()->RTK_type_with_name_characters("s", 1));
  ASSERT_NE(type, nullptr);
  ASSERT_EQ(type->get_RTK_component_types()->length, 2u);
  EXPECT_EQ(type->get_RTK_component_types()->elements[0], RTK_type_int);
  EXPECT_EQ(type->get_RTK_component_types()->elements[1], RTK_type_double);
  // An int of 4 and a double of 8 follow each other without padding. The usual alignment in C
  // would make it 16.
  EXPECT_EQ(type->RTK_byte_size, 12u);  // packed
  ZQ_Ref<KOF_String> a(zq_string("a")), b(zq_string("b"));
  EXPECT_EQ(type->RTK_component_type_named(a.get()), RTK_type_int);
  EXPECT_EQ(type->RTK_component_type_named(b.get()), RTK_type_double);
  // The members are no variables of the scope.
  EXPECT_FALSE(s.compile("struct t {int member;}; member;"));
  // The first text is compiled again after one that failed, so a failed compile must leave nothing
  // behind that spoils the next.
  ASSERT_TRUE(s.compile("struct s {int a; double b;}; struct s v; int after; after = 3; after;"));
  ASSERT_TRUE(s.run(&r));
  EXPECT_EQ(r.RTK_register_value.RTK_int, 3);
}

TEST(Declarations, UnionAndEnumerationMakeNamedTypes) {
  Script s;
  ASSERT_TRUE(s.compile("union u {int a; double b;}; int after; after = 3; after;")) << s.compiler_faults();
  // A union is held in the same composite class as a structure, with its members' types in the
  // order written.
  auto *type = dynamic_cast<RTK_Type_Composite *>(s.g->get_RTK_type_database()->RTK_type_with_name_characters("u", 1));
  ASSERT_NE(type, nullptr);
  ASSERT_EQ(type->get_RTK_component_types()->length, 2u);
  EXPECT_EQ(type->get_RTK_component_types()->elements[0], RTK_type_int);
  EXPECT_EQ(type->get_RTK_component_types()->elements[1], RTK_type_double);
  RTK_Register r{};
  ASSERT_TRUE(s.run(&r)) << s.runtime_faults();
  EXPECT_EQ(r.RTK_register_value.RTK_int, 3);

  // The enumeration is made and entered empty; its names are not read.
  ASSERT_TRUE(s.compile("enum e {red, green}; int after; after = 4; after;")) << s.compiler_faults();
  auto *enumeration =
      dynamic_cast<RTK_Type_Enumeration *>(s.g->get_RTK_type_database()->RTK_type_with_name_characters("e", 1));
  ASSERT_NE(enumeration, nullptr);
  EXPECT_EQ(enumeration->get_RTK_component_names()->get_KOF_length(), 0u);
  // The compile and the run both get past the enumeration, and the statements after it work as
  // usual.
  ASSERT_TRUE(s.run(&r)) << s.runtime_faults();
  EXPECT_EQ(r.RTK_register_value.RTK_int, 4);

  // A tag defined twice in one text is reported.
  s.compile("struct s {int a;}; struct s {int b;};");
  // The word at the head of the message follows the kind of tag, so the union below has a message
  // of its own. Only the report is checked, not whether the compile succeeded.
  EXPECT_NE(s.compiler_faults().find("struct tag symbol type was already defined, will redefine it."),
            std::string::npos)
      << s.compiler_faults();
  s.compile("union w {int a;}; union w {int b;};");
  EXPECT_NE(s.compiler_faults().find("union tag symbol type was already defined, will redefine it."),
            std::string::npos)
      << s.compiler_faults();
}

// A brace initialiser of double constants, as the parser lays it out: the
// opening brace, the items with commas between them, the closing brace.
KOS_Composite_Constant *new_constant(KOM_Context_State *context, std::initializer_list<double> values) {
  // The caller gets the new constant and holds it, as the tests do with a ZQ_Ref.
  auto *constant = (new KOS_Composite_Constant)->KOS_init_with_context(context);
  // A plain node stands in for a brace or a comma. It has no value, so a builder must pass over it
  // to reach the numbers.
  auto add_plain = [&] {
    auto *node = new KOS_Node;
    node->KOS_init_with_context(context);
    constant->KOS_add_subnode(node);
  };
  add_plain();
  bool first = true;
  for (double value : values) {
    // A comma goes before every item but the first. The values 1.5, 2.5 and 3.5 thus give seven
    // subnodes: brace, item, comma, item, comma, item, brace.
    if (!first) add_plain();
    first = false;
    auto *item = new KOS_Double_Constant;
    item->KOS_init_with_context(context);
    item->KOS_value = value;
    constant->KOS_add_subnode(item);
  }
  add_plain();
  return constant;
}

TEST(Declarations, CompositeConstantBuildsAFloatArray) {
  Script s;
  ZQ_Ref<KOS_Composite_Constant> constant(new_constant(s.g, {1.5, 2.5, 3.5}));
  // The array is only allocated here. The call below is its initialiser, so it must not be used
  // before that.
  ZQ_Ref<KOF_Float_Array> array(static_cast<KOF_Float_Array *>(KOF_Float_Array::KOF_class_record()->KOF_alloc()));
  // The initialiser returns the object it was given, so a change that built and returned another
  // one would fail here.
  ASSERT_EQ(XBI_float_array_init_using_composite_constant(array.get(), constant.get()), array.get());
  ASSERT_EQ(array->length, 3u);
  // All three values have exact float forms, so the step from double to float loses nothing and
  // they can be compared for equality.
  EXPECT_EQ(array->elements[0], 1.5f);
  EXPECT_EQ(array->elements[1], 2.5f);
  EXPECT_EQ(array->elements[2], 3.5f);
  // The float array answers the initialiser through the scripting library's
  // category; a node does not.
  const ZQ_Class *float_array = KOF_Float_Array::KOF_class_record();
  EXPECT_TRUE(float_array->KOF_instances_respond_to_selector(ZQ_SEL("XBI_init_using_composite_constant:")));
  ASSERT_EQ(ZQ_category_count(float_array), 1u);
  EXPECT_STREQ(ZQ_category_name(float_array, 0), "KOM_Additions");
  // An index past the last category gives null, which tells a caller that the list has ended.
  EXPECT_EQ(ZQ_category_name(float_array, 1), nullptr);
  EXPECT_FALSE(KOS_Node::KOF_class_record()->KOF_instances_respond_to_selector(
      ZQ_SEL("XBI_init_using_composite_constant:")));
  // The class-offered initialiser: the float array builds, a node offers none.
  ZQ_Ref<KOF_Float_Array> offered(static_cast<KOF_Float_Array *>(KOF_Float_Array::KOF_class_record()->KOF_alloc()));
  // This general form takes any object and leaves the building to its class. For the float array
  // it must do the same as the direct call above.
  ASSERT_EQ(XBI_init_using_composite_constant(offered.get(), constant.get()), offered.get());
  EXPECT_EQ(offered->length, 3u);
  ZQ_Ref<ZQ_Root> node(KOS_Node::KOF_class_record()->KOF_alloc());
  EXPECT_EQ(XBI_init_using_composite_constant(node.get(), constant.get()), nullptr);
  // A type that is no object pointer is only taken.
  constant->KOS_prepare_for_type(RTK_type_int);
  // Taking the type alone builds nothing, so the same constant can still be prepared for an object
  // type further down.
  EXPECT_EQ(constant->get_KOS_target_type(), RTK_type_int);
  EXPECT_EQ(constant->get_KOS_built_object(), nullptr);
  // A pointer to a class with a builder builds the object; any other class
  // is reported.
  auto object_pointer = [](const char *class_name) {
    ZQ_Ref<KOF_String> name(zq_string(class_name));
    // The class type is made from a name only, which is enough for the constant to find the class
    // to build.
    auto *cls = (new RTK_Type_Class)->RTK_init_with_name(name.get());
    auto *pointer = static_cast<RTK_Type_Composition *>((new RTK_Type_Composition)->KOF_init());
    // The order gives the meaning: the class first and then the pointer make a pointer to that
    // class.
    pointer->RTK_add_type(cls);
    pointer->RTK_add_resultant_type(RTK_type_pointer);
    // Both references go back together, so the class type stays alive for as long as the pointer
    // type made from it is in use.
    return std::make_pair(ZQ_Ref<RTK_Type_Class>(cls), ZQ_Ref<RTK_Type_Composition>(pointer));
  };
  auto floats = object_pointer("KOF_Float_Array");
  constant->KOS_prepare_for_type(floats.second.get());
  auto *built = dynamic_cast<KOF_Float_Array *>(constant->get_KOS_built_object());
  ASSERT_NE(built, nullptr);
  ASSERT_EQ(built->length, 3u);
  EXPECT_EQ(built->elements[2], 3.5f);
  auto nodes = object_pointer("KOS_Node");
  // A fresh constant is needed, since the first one already holds a built array and could not show
  // that nothing was built.
  ZQ_Ref<KOS_Composite_Constant> other(new_constant(s.g, {1.0}));
  other->KOS_prepare_for_type(nodes.second.get());
  EXPECT_EQ(other->get_KOS_built_object(), nullptr);
  // No text was compiled here. The constant reports through the context it was made with, so its
  // fault turns up in the script's compiler faults.
  EXPECT_NE(s.compiler_faults().find(
                "Composite constant representing object does not implement XBI_init_using_composite_constant:"),
            std::string::npos);
  // An empty constant builds an empty array.
  ZQ_Ref<KOS_Composite_Constant> empty(new_constant(s.g, {}));
  ZQ_Ref<KOF_Float_Array> none(static_cast<KOF_Float_Array *>(KOF_Float_Array::KOF_class_record()->KOF_alloc()));
  // With no items the constant consists of its two braces alone, and neither may be counted as an
  // element.
  XBI_float_array_init_using_composite_constant(none.get(), empty.get());
  EXPECT_EQ(none->length, 0u);
}

// The storage class of a type-root's words: "static" first (fillers
// skipped) gives 0, anything else 2.
TEST(Declarations, StorageClassIsStaticOnlyForALeadingStatic) {
  Script s;
  struct Case {
    std::vector<const char *> words;  // "" stands for a filler
    uint32_t storage;
  };
  // The case of "unsigned static" shows that a later "static" does not count, and the last case
  // that a root without words gives 2 and not a failure.
  const Case cases[] = {{{"static", "int"}, 0}, {{"", "static", "double"}, 0}, {{"unsigned", "static"}, 2},
                        {{"int"}, 2},           {{}, 2}};
  for (const Case &c : cases) {
    ZQ_Ref<KOS_Declaration_Root> root(
        static_cast<KOS_Declaration_Root *>((new KOS_Declaration_Root)->KOS_init_with_context(s.g)));
    for (const char *word : c.words) {
      // The kind of token is settled by its class. The root skips a filler for being one, so the
      // right class matters more here than the text.
      KOS_Token *token = *word ? new KOS_Token : new KOS_Filler_Token;
      token->KOS_init_with_context(s.g);
      ZQ_Ref<KOF_String> text(zq_string(*word ? word : " "));
      // The token takes its text only after it has its context, and both happen before it joins
      // the root.
      token->KOS_form_node_from_string(text.get());
      root->KOS_add_subnode(token);  // the root's subnodes adopt it
    }
    EXPECT_EQ(root->KOS_storage_class(), c.storage) << c.words.size();
  }
}

TEST(Declarations, ArrayBracketsDeclareTheirNameAsAPointer) {
  Script s;
  auto *name = new KOS_Common_Identifier;
  name->KOS_init_with_context(s.g);
  // The name is wrapped in an expression, so the brackets have to look inside their prefix to find
  // what is being declared.
  auto *prefix = new KOS_Expression;
  prefix->KOS_init_with_context(s.g);
  prefix->KOS_add_subnode(name);
  // The form is made from its kind and prefix alone. Without a body these are empty brackets, as
  // in "name[]".
  ZQ_Ref<KOS_Form> form(KOS_Form::KOS_form_for_kind_prefix_body(KOS_FORM_ARRAY_BRACKETS, prefix, nullptr, nullptr));
  auto *brackets = dynamic_cast<KOS_Array_Brackets *>(form.get());
  ASSERT_NE(brackets, nullptr);
  ZQ_Ref<RTK_Type_Composition> composition(static_cast<RTK_Type_Composition *>((new RTK_Type_Composition)->KOF_init()));
  // The base type has to be in the composition first. The brackets then add the pointer behind it,
  // which is why it is looked for at index 1 below.
  composition->RTK_add_type(RTK_type_int);
  // The returned node is the very identifier inside the prefix. It is also marked as being
  // declared, so it is not treated as a use of a name.
  EXPECT_EQ(brackets->KOS_declare_in_composition(composition.get()), static_cast<KOS_Node_Protocol *>(name));
  EXPECT_EQ(name->get_KOS_is_being_declared(), 1);
  ASSERT_EQ(composition->get_RTK_map_types()->length, 2u);
  EXPECT_EQ(composition->get_RTK_map_types()->elements[1], RTK_type_pointer);
  const KOF_String *pattern = composition->RTK_pattern;
  // Ends the test on a shorter pattern, since the unsigned length minus 2 would wrap around in the
  // next line.
  ASSERT_GE(pattern->length, 2u);
  EXPECT_EQ(std::string(pattern->characters + pattern->length - 2, 2), "[]");
}

// A declaration statement over the tokens of the text, as a parameter
// list hands them over.
KOS_Declaration_Statement *declaration_of(KOM_Context_State *context, const std::string &text) {
  auto *statement = (new KOS_Declaration_Statement)->KOS_init_with_context(context);
  // The tokens are cut out of this one buffer, and its start is passed along with each of them, so
  // p and q must stay pointers into it.
  const char *p = text.c_str(), *end = p + text.size();
  while (p < end) {
    uint32_t white = 1;
    p = KOS_skip_white_and_comments(p, end, &white);
    // Blanks or a comment at the end of the text leave nothing to scan.
    if (p >= end) break;
    uint32_t kind = 0, token_class = 0;
    const char *q = KOS_scan_token(p, end, &kind, &token_class);
    // A scan that fails or does not move forward ends the loop, which would otherwise stay at the
    // same place for ever. The tokens gathered so far are kept.
    if (!q || q <= p) break;
    // Text that makes no node is passed over, and the scan still goes on behind it.
    if (KOS_Node *token = KOS_new_token_for_text(statement, context, text.c_str(), p, q, kind, token_class))
      statement->KOS_add_subnode(token);
    p = q;
  }
  return statement;
}

TEST(Declarations, DeclarationStatementDeclaresOneSymbol) {
  Script s;
  // The statements below are put together by hand in this script's context. A small text that
  // declares nothing goes through it first.
  ASSERT_TRUE(s.compile("1;"));
  struct Case {
    const char *text;
    const char *symbol;  // nil: none
    // For the pointer cases the type is composed anew, so there is no fixed object to compare with
    // and its parts are checked instead.
    RTK_Type *type;      // nil: a composed pointer type
    const char *html;
  } cases[] = {
      {"int count", "count", RTK_type_int, "int<b>count</b>;<br>\n"},
      {"char unsigned c;", "c", RTK_type_uchar, nullptr},
      {"unsigned long long n", "n", RTK_type_ulonglong, nullptr},
      {"double *values", "values", nullptr, nullptr},
      {"int *", nullptr, nullptr, "NO TYPE<b>NO SYMBOL</b>;<br>\n"},
      {"int", nullptr, RTK_type_int, nullptr},
  };
  for (const Case &c : cases) {
    ZQ_Ref<KOS_Declaration_Statement> statement(declaration_of(s.g, c.text));
    ASSERT_TRUE(statement->KOS_parse_type_root()) << c.text << s.compiler_faults();
    ASSERT_TRUE(statement->KOS_parse_type_root()) << c.text;  // a second pass changes nothing
    // After parsing, the type words are gathered under one node, so at most that node and the
    // declarator remain.
    EXPECT_LE(statement->KOS_subnodes->length, 2u);
    KOS_Common_Identifier *symbol = statement->get_KOS_symbol();
    if (c.symbol) {
      ASSERT_NE(symbol, nullptr) << c.text;
      EXPECT_EQ(KOF_text(symbol->get_KOS_token_string()), c.symbol);
      // The symbol and the statement must share one type object, so that what is read from either
      // is the same.
      EXPECT_EQ(symbol->KOS_type, statement->get_KOS_defined_type()) << c.text;
      EXPECT_NE(statement->KOS_symbol_named(symbol->get_KOS_token_string()), nullptr);
    } else {
      EXPECT_EQ(symbol, nullptr) << c.text;
    }
    RTK_Type *type = statement->get_KOS_defined_type();
    if (c.type) {
      EXPECT_EQ(type, c.type) << c.text;
    } else {
      auto *composition = dynamic_cast<RTK_Type_Composition *>(type);
      ASSERT_NE(composition, nullptr) << c.text;
      EXPECT_EQ(composition->get_RTK_map_types()->elements[1], RTK_type_pointer);
      // The size is that of the pointer and not of what it points to. For "int *" the int's 4
      // bytes would be wrong.
      EXPECT_EQ(composition->RTK_byte_size, RTK_type_pointer->RTK_byte_size);
    }
    if (c.html) {
      // The documentation is added to the string passed in, so each case starts with a new one.
      ZQ_Ref<KOF_String> html(zq_string(""));
      statement->KOS_write_documentation(html.get());
      EXPECT_EQ(KOF_text(html.get()), c.html) << c.text;
    }
  }
  // Frame offsets follow one another.
  ZQ_Ref<KOS_Declaration_Statement> a(declaration_of(s.g, "double a")), b(declaration_of(s.g, "int b"));
  ASSERT_TRUE(a->KOS_parse_type_root() && b->KOS_parse_type_root());
  ZQ_Ref<KOS_Directive_Block> block(static_cast<KOS_Directive_Block *>((new KOS_Directive_Block)->KOS_init_with_context(s.g)));
  // Allocation moves the block's frame size forward, so the order of the calls settles the
  // offsets: a takes bytes 0 to 7, b starts at 8, and its 4 bytes bring the frame to 12 with no
  // rounding up at the end.
  a->KOS_allocate_in_frame(block.get());
  b->KOS_allocate_in_frame(block.get());
  EXPECT_EQ(a->get_KOS_symbol()->KOS_storage_offset, 0u);
  EXPECT_EQ(b->get_KOS_symbol()->KOS_storage_offset, 8u);
  EXPECT_EQ(block->KOS_frame_size, 12u);
  // Words that spell no type are reported.
  ZQ_Ref<KOS_Declaration_Statement> bad(declaration_of(s.g, "short double x"));
  // An impossible mix of type words makes the parse itself fail, whereas a missing symbol, as in
  // "int", still lets it succeed.
  EXPECT_FALSE(bad->KOS_parse_type_root());
  EXPECT_NE(s.compiler_faults().find("Declaration root has no type information."), std::string::npos);
}

}  // namespace

}  // namespace declaration_test
