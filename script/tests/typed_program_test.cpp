// Typed programs (for loops and typed operations compiled to machine-number
// instructions) against the general evaluation of the same scripts, run
// with the fast paths switched off: both must leave the same answer,
// register, fault reports and variable values, after a first run (which
// builds the programs) and a second (which reuses them). Wrapping, NaNs,
// divisions without a result in each part of a loop, a body changing its
// loop variable or bound, types changing between runs, if/else forms
// (in loops and on their own), short-circuit && and ||, unary - and !,
// plain values as conditions, calls of the built-in math functions,
// calls of the script's own functions from typed operations, and loops
// run the general way whose condition and step run their typed programs.
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/kom_script_protection.h"
#include "script/core/kos_storage_frame.h"
#include "script/core/rtk_register.h"
#include "script/core/rtk_type.h"
#include "script/parser/kos_operation.h"
#include "script/parser/kos_control_form.h"
#include "script/parser/kos_function_call.h"
#include "script/parser/kos_identifier.h"
#include "script/tests/support/kom_test_script.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// The file's own names, apart from those of the test files built with it.
namespace typed_program_test {

namespace {

// Every identifier node of the tree with that name.
void identifiers_named(KOS_Node_Protocol *node, const std::string &name, std::vector<KOS_Common_Identifier *> *out) {
  if (!node) return;
  if (auto *identifier = dynamic_cast<KOS_Common_Identifier *>(node)) {
    KOF_String *text = identifier->KOS_normal_form_string();
    if (text && std::string(text->KOF_c_string().char_c_array, text->length) == name) out->push_back(identifier);
    return;
  }
  KOF_Object_Array *subnodes = node->get_KOS_subnodes();
  for (uint32_t i = 0; subnodes && i < subnodes->length; ++i)
    identifiers_named(static_cast<KOS_Node_Protocol *>(subnodes->elements[i]), name, out);
}

// Every node of class T in the tree (for headers, for forms).
template <class T>
void nodes_of(KOS_Node_Protocol *node, std::vector<T *> *out) {
  if (!node) return;
  if (auto *found = dynamic_cast<T *>(node)) out->push_back(found);
  KOF_Object_Array *subnodes = dynamic_cast<KOS_Identifier *>(node) ? nullptr : node->get_KOS_subnodes();
  for (uint32_t i = 0; subnodes && i < subnodes->length; ++i)
    nodes_of(static_cast<KOS_Node_Protocol *>(subnodes->elements[i]), out);
}
void for_headers(KOS_Node_Protocol *node, std::vector<KOS_For_Statement *> *out) { nodes_of(node, out); }

// How many forms of the kind (for forms, function bodies) of the tree
// compile into a typed program.
template <class Form>
int typed_forms_of(KOS_Node_Protocol *root) {
  std::vector<Form *> forms;
  nodes_of(root, &forms);
  int typed = 0;
  for (Form *form : forms) typed += form->KOS_compiles_to_typed_program();
  return typed;
}

int typed_ifs_of(KOS_Node_Protocol *root) {
  std::vector<KOS_If_Form *> forms;
  nodes_of(root, &forms);
  int typed = 0;
  for (KOS_If_Form *form : forms) typed += form->KOS_compiles_to_typed_program();
  return typed;
}

// A variable's bytes as stored (its first identifier with storage).
std::string bytes_of(KOM_Global *g, const std::string &name) {
  std::vector<KOS_Common_Identifier *> found;
  identifiers_named(g->root_node, name, &found);
  for (KOS_Common_Identifier *identifier : found) {
    KOS_Storage_Frame *frame = identifier->KOS_symbol_storage;
    if (!frame || !identifier->KOS_type) continue;
    const uint32_t width = identifier->KOS_type->RTK_byte_size;
    const uint8_t *bytes = frame->KOS_bytes_at(identifier->KOS_storage_offset, width);
    if (bytes) return std::string(reinterpret_cast<const char *>(bytes), width);
  }
  return "(none)";
}

struct Script_Run {
  bool ran = false;
  RTK_Register result{};
  std::string faults, variables;
};

struct Outcome {
  bool compiled = false;
  int typed_loops = 0;  // for forms that compile into a typed program
  int typed_ifs = 0;    // if forms that do
  int typed_bodies = 0;  // function bodies that do
  int script_calls = 0;  // operations whose typed program calls the script's functions (after the runs)
  int typed_operations = 0;  // operations (loop parts included) that kept a typed program
  Script_Run first, second;
};

// Compiles and runs the text twice; `between` may change the tree between
// the runs.
Outcome outcome_of(const std::string &text, const std::vector<std::string> &variables, bool fast,
                   const std::function<void(KOM_Global *)> &between = {}) {
  KOS_fast_evaluation = fast ? 1 : 0;
  Outcome out;
  KOM_Test_Script s;
  stderr_of([&] {
    out.compiled = s.compile(text);
    if (!out.compiled) return;
    out.typed_loops = typed_forms_of<KOS_For_Form>(s.g->root_node);
    out.typed_ifs = typed_ifs_of(s.g->root_node);
    out.typed_bodies = typed_forms_of<KOS_Function_Body_Form>(s.g->root_node);
    for (Script_Run *run : {&out.first, &out.second}) {
      if (run == &out.second && between) between(s.g);
      run->ran = s.run(&run->result);
      run->faults = s.runtime_faults();
      for (const std::string &name : variables) run->variables += name + "=" + bytes_of(s.g, name) + ";";
    }
    std::vector<KOS_Binary_Operation *> operations;
    nodes_of(s.g->root_node, &operations);
    for (KOS_Binary_Operation *operation : operations) {
      out.script_calls += operation->typed_program_calls_script();
      out.typed_operations += operation->kept_typed_program() != nullptr;
    }
  });
  KOS_fast_evaluation = 1;
  return out;
}

void expect_same(const Script_Run &fast, const Script_Run &general, const std::string &label) {
  EXPECT_EQ(fast.ran, general.ran) << label;
  EXPECT_EQ(fast.result.RTK_register_type, general.result.RTK_register_type) << label;
  EXPECT_EQ(0, std::memcmp(fast.result.RTK_register_value.RTK_bytes, general.result.RTK_register_value.RTK_bytes, 16))
      << label;
  EXPECT_EQ(fast.faults, general.faults) << label;
  EXPECT_EQ(fast.variables, general.variables) << label;
}

const char *const k_declarations =
    "int i; int j; int n; int s; int t; int b; int k; double d; double x; double z; char c; "
    "int m; m = -2147483647 - 1; ";

}  // namespace

TEST(TypedPrograms, LoopsAgreeWithTheGeneralPath) {
  const char *const loops[] = {
      // The benchmark's work.
      "s = 0; d = 0.0; for (i = 1; i <= 40; i += 1) for (j = 1; j <= 30; j += 1) {"
      " s = (s + i * j) % 1000003; d = d + i * 0.5 - j * 0.25; }",
      // Wrapping.
      "s = 2147483000; for (n = 0; n < 1000; n += 1) s += 7;",
      "s = 3; for (n = 0; n < 40; n += 1) s *= 3;",
      "s = m; for (n = 0; n < 3; n += 1) s -= 1;",
      // NaNs and infinities: a NaN condition is false, a NaN is unequal to itself.
      "z = 0.0; x = 1.0; for (n = 0; n < 3; n += 1) x = x * (z / z);",
      "z = 0.0; s = 0; for (x = z / z; x < 5.0; x += 1.0) s += 1;",
      "z = 0.0; s = 0; for (x = z / z; x != x; x = 1.0) s += 1;",
      "d = 0.0; for (n = 0; n < 4; n += 1) d = d + 1.0 / (n - 2);",
      "s = 0; for (x = 0.0; x < 2.5; x += 0.5) s += 1;",
      // Int conditions that are not comparisons.
      "s = 0; for (n = 5; n - 2; n -= 1) s += n;",
      // Divisions without a result, in the body, the condition, the step and the first part.
      "s = 0; k = 3; for (n = 0; n < 10; n += 1) { k -= 1; s = s + 10 / k; }",
      "s = 0; for (n = 0; n < 10; n += 1) { s += 1; t = 5 / (3 - n); s += 100; }",
      "s = 0; for (n = 0; 10 / (3 - n) > 0; n += 1) s += 1;",
      "s = 0; for (n = 0; n < 5; n += 1 + 0 / (2 - n)) s += 1;",
      "s = 0; for (n = s / 0; n < 3; n += 1) s += 1;",
      "t = 0; for (n = 0; n < 2; n += 1) t = m / (n - 1);",
      "t = 0; for (n = 0; n < 2; n += 1) t = m % (n - 1);",
      // The body changes the loop variable or the bound.
      "s = 0; for (n = 0; n < 10; n += 1) { n += 2; s += n; }",
      "s = 0; b = 10; for (n = 0; n < b; n += 1) { b -= 1; s += b; }",
      "s = 0; for (i = 0; i < 5; i += 1) for (j = i; j < 5; j += 1) { i += 1; s += i * j; }",
      // Statements and loops mixed in a body.
      "s = 0; for (i = 0; i < 4; i += 1) { s += i; for (j = 0; j < i; j += 1) s += j * 10; s -= 1; }",
      "s = 0; for (i = 0; i < 4; i += 1) { for (j = 0; j < 3; j += 1) { s += 1; t = 7 / (j - i); } s += 100; }",
      // A plain assignment as the step.
      "s = 0; for (n = 0; n < 3; n = n + 1) s = n;",
      // If forms in the body, with and without else, nested, in braces or alone.
      "s = 0; t = 0; for (n = 0; n < 20; n += 1) { if (n % 3 == 0) s += n; else t += 1; }",
      "s = 0; for (n = 0; n < 20; n += 1) if (n < 10) s += 1;",
      "s = 0; t = 0; for (n = 0; n < 20; n += 1) if (n < 5) { s += 1; t += 2; } else if (n < 12) s += 10; else { t -= 1; }",
      "s = 0; for (i = 0; i < 6; i += 1) { if (i % 2) { for (j = 0; j < i; j += 1) s += j; } s += 100; }",
      "d = 0.0; x = 0.0; for (n = 0; n < 10; n += 1) { x += 0.7; if (x > 3.0) d = d + x; else d = d - 1.0; }",
      "z = 0.0; s = 0; for (n = 0; n < 4; n += 1) { if (z / z < 1.0) s += 1; else s += 100; if (z / z != z / z) t = 5; }",
      // && and ||, in conditions of ifs and of the loop: the right operand runs only when it decides.
      "s = 0; for (n = 0; n < 30; n += 1) if (n > 5 && n < 20 || n == 25) s += n;",
      "s = 0; for (n = 0; n < 30; n += 1) if (n >= 0 && (n < 3 || n > 27)) s += 1;",
      "s = 0; for (n = 0; n < 30; n += 1) if ((n < 3 || n > 27) && (n % 2 == 0 || n == 1)) s += 1;",
      "s = 0; for (n = 0; n < 100 && s < 50; n += 1) s += n;",
      "s = 0; for (n = 0; n > 50 || s < 50; n += 1) s += n;",
      "s = 0; for (n = 0; n < 10; n += 1) if (n > 2 && 10 / (n - 5) > 0) s += 1;",
      "s = 0; for (n = 0; n < 10; n += 1) if (n < 4 || 10 / (n - 5) > 0) s += 1;",
      "s = 0; z = 0.0; for (n = 0; n < 6; n += 1) if (z / z == 1.0 || n < 2) s += 1; else s -= 1;",
      // Calls of the built-in math functions (a double each, int arguments widened).
      "d = 0.0; for (n = 1; n <= 50; n += 1) d = d + sqrt(n) * sin(n * 0.5) + pow(0.5, (n % 7));",
      "d = 0.0; x = 0.25; for (n = 0; n < 20; n += 1) { x = cos(x) + 1.0; if (fabs(x - 1.5) < 0.2) d += x; }",
      "d = 0.0; z = 0.0; for (n = 0; n < 5; n += 1) d = d + sqrt(n - 2) + log(z) + atan2(1.0, z);",
      "s = 0; for (n = 0; n < 40; n += 1) if (sqrt(n) > 3.0 && floor(sin(n) * 4.0) == 1.0) s += n;",
      "d = 0.0; for (n = 0; n < 10; n += 1) d += exp((n - 5) * 1.5) - 2 * 3;",
      "s = 0; for (n = 0; n < 6; n += 1) { d = sqrt(16.0) + 1; if (d == 5.0) s += 1; t = 4 / (2 - n); }",
      // Divisions without a result in a branch: the branch goes on the general way.
      "s = 0; for (n = 0; n < 6; n += 1) { if (n < 3) { s += 1; t = 9 / (2 - n); s += 10; } else s -= 1; s += 1000; }",
      "s = 0; for (n = 0; n < 6; n += 1) { if (n < 3) s += 1; else { s += 2; t = 9 / (4 - n); } }",
      // Unary "-" and "!" (the most negative int negates to itself, "-"
      // of a double flips its sign bit, "!" of a NaN is 0), plain values
      // and "!" as conditions, a double condition in an if form.
      "s = 0; for (n = 0; n < 3; n += 1) s = -n;",
      "s = 0; t = m; for (n = 0; n < 3; n += 1) { t = -t; s = s + -(t + n); }",
      "z = 0.0; for (n = 0; n < 3; n += 1) { x = -(z * n); d = -(z / z); }",
      "z = 0.0; s = 0; for (n = 0; n < 4; n += 1) { t = !n + !(n - 2); x = !(z / z) + !z; s += t; }",
      "s = 0; for (n = 0; 0; n += 1) s = 9;",
      "s = 0; for (n = 5; n; n -= 1) s += n;",
      "s = 0; for (n = 5; !(n == 0); n -= 1) s += !s;",
      "s = 0; for (n = 0; n < 3; n += 1) if (n) s += 1;",
      "s = 0; for (n = 0; n < 3; n += 1) if (!n) s += 1; else s -= 5;",
      "s = 0; for (n = 0; n < 3; n += 1) if (n < 2 && d) s += 1;",
      "s = 0; z = 0.0; for (n = 0; n < 4; n += 1) { x = n - 1.5; if (x) s += 1; if (z / z) s += 10; if (!x || !(z / z)) s += 100; }",
      "s = 0; for (n = 0; n < 30; n += 1) if (!0 && (n < 3 || n > 27)) s += 1;",
      "s = 0; for (n = 0; n < 10; n += 1) if (!(n > 2 && 10 / (n - 5) > 0)) s += 1;",
      "d = 0.0; for (n = 0; n < 3; n += 1) d = d + sqrt(-n);",
      "d = 0.0; for (n = 0; n < 10; n += 1) d += exp((n - 5) * 1.5) - 2 * -3;",
      // Operations of constants, taken once when the program is built (the
      // value each run would compute), and those without a result (an int
      // division by 0, the most negative int by -1), which still run and
      // report the general way; the tail " s;" and " d;" runs the
      // benchmark's constant expression on its own.
      "s = 0; for (n = 0; n < 3; n += 1) s = s + (1000 * 999 + 7) % 1000003 + 2147483647 * 2 + 7 % -3 + 9 / 2;"
      " (1000 * 999 + 7) % 1000003 + 500 * 0.5 - 999 * 0.25;",
      "d = 0.0; for (n = 0; n < 3; n += 1) d = d + 500 * 0.5 - 999 * 0.25 + 1 / 3.0 + 1.0 / 0.0;",
      "s = 0; for (n = 0; n < 3; n += 1) if (3 < 4 && 2.5 >= 2.5 && 0.0 / 0.0 != 0.0 / 0.0) s += 1;",
      "s = 0; for (n = 0; n < 3; n += 1) { s += 1; t = 7 / (2 - 2); s += 10; }",
      "s = 0; for (n = 0; n < 3; n += 1) { s += 1; t = (0 - 2147483647 - 1) / (1 - 2); s += 10; }",
      "s = 0; for (n = 0; n < 3; n += 1) { s += 1; t = (0 - 2147483647 - 1) % (0 - 1); s += 10; }",
      // "=" of a char from int work keeps the int's low 8 bits.
      "for (n = 0; n < 5; n += 1) { c = 48 + n % 10; s += n; }",
      "for (n = 0; n < 300; n += 7) c = n * 3 - 400;",
      "for (n = 0; n < 3; n += 1) c = m + n * 129;",
      "s = 0; for (n = 0; n < 6; n += 1) { s += 1; c = 7 / (3 - n); s += 10; }",
      nullptr,  // the loops after this one are left to the general path
      "s = 0; for (n = 4; ; n += 1) 0;",
      "s = 0; for (n = 0; n < 3; n += 1) { s += 1; { s += 10; } }",
      "s = 0; for (x = 3.0; x; x -= 1.0) s += 1;",
      "s = 0; for (n = 0; n < 3; n += 1) s = ~n;",
      "d = 0.0; for (n = 0; n < 3; n += 1) d = d + sin(n, 2.0);",
      "d = 0.0; for (n = 0; n < 3; n += 1) d = d + factorial(n);",
      // General loops whose condition and step are typed work: the body
      // changes the loop variable or the bound, a part has no result on
      // some pass, the condition is a double or joins two tests, the loops
      // nest.
      "s = 0; for (n = 0; n < 10; n += 1) { n += 2; s = s + ~n; }",
      "s = 0; b = 10; for (n = 0; n < b; n += 1) { b -= 1; s = s + ~b; break; }",
      "s = 0; for (n = 0; 10 / (3 - n) > 0; n += 1) s = ~n;",
      "s = 0; for (n = 0; n < 5; n += 1 + 0 / (2 - n)) s = ~n;",
      "s = 0; for (n = 0; n < 4; n += 1) { s = ~s; t = 7 / (n - 2); }",
      "s = 0; for (x = 0.5; x < 40.0; x = x * 1.5 + sqrt(x)) s = ~s;",
      "s = 0; for (n = 2147483640; n > 0; n += 3) s = ~s;",
      "s = 0; for (n = 0; n < 10 && s > -20; n += 1) s = s + ~n;",
      "s = 0; for (i = 0; i < 4; i += 1) for (j = i; j < 4; j += 1) { s = s + ~j; i += j == 2; }",
  };
  const std::vector<std::string> variables = {"i", "j", "n", "s", "t", "b", "k", "d", "x", "c"};
  bool typed = true;
  for (const char *loop : loops) {
    if (!loop) {
      typed = false;
      continue;
    }
    for (const char *tail : {"", " s;", " d;"}) {
      const std::string text = std::string(k_declarations) + loop + tail;
      const Outcome fast = outcome_of(text, variables, true), general = outcome_of(text, variables, false);
      ASSERT_TRUE(fast.compiled) << text;
      if (typed)
        EXPECT_GT(fast.typed_loops, 0) << text;
      else
        EXPECT_EQ(fast.typed_loops, 0) << text;
      ASSERT_TRUE(general.compiled) << text;
      EXPECT_GT(fast.typed_operations, 0) << text;
      expect_same(fast.first, general.first, text + " (first run)");
      expect_same(fast.second, general.second, text + " (second run)");
    }
  }
}

TEST(TypedPrograms, IfFormsOutsideLoopsAgreeWithTheGeneralPath) {
  // An if form run on its own leaves in the register what the general run
  // leaves: the last statement's value, or the condition's where no
  // statement ran (an int 1 or 0, or the value itself: a plain variable,
  // a double's -0.0).
  const char *const forms[] = {
      "s = 5; if (s > 3) s += 1; else s -= 1;",
      "s = 1; if (s > 3) s += 1;",
      "s = 7; if (s > 3) ;",
      "s = 7; if (s) {} else s = 1;",
      "s = 0; if (s) s = 2;",
      "d = -0.0; if (d) s = 1;",
      "d = 2.5; if (d) ;",
      "z = 0.0; if (z / z) ;",
      "d = 0.0; if (!d) ;",
      "s = 3; if (!s) s = 1; else d = 0.5;",
      "s = 3; t = 0; if (s > 1 && t < 1) { s = -s; d = -d; } else if (t) s = 4; else { d = 1.5; s += 1; }",
      "s = 3; if (s > 1) if (s > 5) s = 1; else ;",
      "s = 0; if (s < 1) for (n = 0; n < 3; n += 1) s += n;",
      "s = 0; if (s < 1) { for (n = 0; n < 3; n += 1) s += n; s; }",
      "n = 0; if (n < 1) { s = 1; t = 4 / n; s = 2; }",
      "n = 0; if (n == 0 || 5 / n > 0) s = 1;",
      "n = 0; if (n != 0 && 5 / n > 0) s = 1; else s = 9;",
      "n = 0; if (5 / n > 0) s = 1;",
      "d = 9.0; if (sqrt(d) - 3.0) s = 1; else x = sqrt(d) * -1;",
      // A return outside a function is reported and the run goes on.
      "s = 5; if (s > 3) { s += 1; return s * 2; s = 0; } else return 1.5;",
      "s = 1; if (s > 3) return s; else if (s) return d;",
  };
  const std::vector<std::string> variables = {"n", "s", "t", "d", "x"};
  for (const char *form : forms) {
    for (const char *tail : {"", " s;"}) {
      const std::string text = std::string(k_declarations) + form + tail;
      const Outcome fast = outcome_of(text, variables, true), general = outcome_of(text, variables, false);
      ASSERT_TRUE(fast.compiled && general.compiled) << text;
      EXPECT_GT(fast.typed_ifs, 0) << text;
      expect_same(fast.first, general.first, text + " (first run)");
      expect_same(fast.second, general.second, text + " (second run)");
    }
  }
  // What the general path keeps: an if form with an untyped part.
  for (const char *form : {"s = 1; if (s) s = ~s;", "if (s) s = factorial(3);", "x = 1.0; if (x += 1.0) s = 1;"}) {
    const std::string text = std::string(k_declarations) + form;
    const Outcome fast = outcome_of(text, variables, true), general = outcome_of(text, variables, false);
    ASSERT_TRUE(fast.compiled) << text;
    EXPECT_EQ(fast.typed_ifs, 0) << text;
    expect_same(fast.first, general.first, text);
  }
}

TEST(TypedPrograms, KnownLoopResults) {
  // The fast path's own answers, as a script author expects them.
  struct Case {
    const char *loop;
    int32_t s;
    bool ran;
  } cases[] = {
      {"s = 0; for (i = 1; i <= 100; i += 1) for (j = 1; j <= 100; j += 1) s = (s + i * j) % 1000003;",
       int32_t((5050LL * 5050) % 1000003), true},
      {"s = 2147483647; for (n = 0; n < 2; n += 1) s += 1;", -2147483647, true},
      {"s = 0; for (n = 0; n < 10; n += 1) { n += 2; s += n; }", 2 + 5 + 8 + 11, true},
      {"s = 0; k = 3; for (n = 0; n < 10; n += 1) { k -= 1; s = s + 10 / k; }", 5 + 10, false},
      // The right operand of && and || runs only when the left does not decide.
      {"s = 0; for (n = 0; n < 10; n += 1) if (n == 5 || 10 / (n - 5) > 0) s += 1;", 5, true},
      {"s = 0; for (n = 0; n < 10; n += 1) if (n != 5 && 10 / (n - 5) > 0) s += 1; else s += 100;", 4 + 600, true},
      {"s = 0; for (n = 0; n < 10 && 10 / (n - 5) < 0; n += 1) s += 1;", 5, false},
      // A step without a result stops the loop before its next turn.
      {"s = 0; k = 3; for (n = 0; n < 100; n += 10 / k) { k -= 1; s += n; }", 0 + 5 + 15, false},
      // Nested loops: each turn back runs the step, then the condition.
      {"s = 0; for (i = 0; i < 4; i += 2) for (j = i; j < 5; j += 2) s = s * 10 + j;", 2424, true},
      // A built-in math call answers its own type: sqrt(16.0) + 1 is the double 5.
      {"s = 0; for (n = 0; n < 4; n += 1) if (sqrt(16.0) + 1 == 5.0 && pow(n, 2) >= 1.0) s += n;", 6, true},
  };
  for (const Case &c : cases) {
    const std::string text = std::string(k_declarations) + c.loop;
    const Outcome out = outcome_of(text, {"s"}, true);
    ASSERT_TRUE(out.compiled) << text;
    for (const Script_Run *run : {&out.first, &out.second}) {
      EXPECT_EQ(run->ran, c.ran) << text;
      std::string expected(4, '\0');
      std::memcpy(expected.data(), &c.s, 4);
      EXPECT_EQ(run->variables, "s=" + expected + ";") << text;
      if (!c.ran) {
        EXPECT_NE(run->faults.find("Integer division by zero"), std::string::npos) << run->faults;
      }
    }
  }
}

TEST(TypedPrograms, AStepBudgetStopsMathCallsWhereTheGeneralPathStops) {
  // Each call and each turn of a loop is a step: the budget runs out at
  // the same call, with the same variables, both ways.
  for (const char *loop : {"d = 0.0; s = 0; for (n = 0; n < 1000; n += 1) {"
                           " d = d + sqrt(n) * cos(d); if (sin(n) > 0.5 && floor(d) > 1.0) s += 1; }",
                           "s = 0; for (n = 0; n < 1000; n += 1) for (i = 0; i < 3; i += 1) s += i;",
                           "d = 0.0; for (n = 0; n < 1000; n += 1) { d = d + sqrt(n); t = 9 / (n - 700); }"})
  for (uint64_t steps : {40u, 41u, 42u, 43u, 300u}) {
    const std::string text = std::string(k_declarations) + loop;
    KOM_set_script_node_budget(steps);
    const Outcome fast = outcome_of(text, {"n", "s", "d"}, true), general = outcome_of(text, {"n", "s", "d"}, false);
    KOM_set_script_node_budget(0);
    ASSERT_TRUE(fast.compiled && general.compiled);
    EXPECT_GT(fast.typed_loops, 0);
    EXPECT_FALSE(fast.first.ran) << steps;
    EXPECT_NE(fast.first.faults.find("step budget"), std::string::npos) << fast.first.faults;
    expect_same(fast.first, general.first, "first run, budget " + std::to_string(steps));
    expect_same(fast.second, general.second, "second run, budget " + std::to_string(steps));
  }
}

TEST(TypedPrograms, ScriptFunctionCallsAgreeWithTheGeneralPath) {
  // Typed operations, loops and if forms that call the script's own
  // functions, run both ways, under step budgets that run out at
  // different calls too.
  struct Case {
    const char *text;
    bool typed;      // some operation's typed program calls a function
    int loops = -1;   // for forms that compile into a typed program (-1: not checked)
    int bodies = -1;  // function bodies that do
  } cases[] = {
      {"int fib(int n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); } s = fib(12);", true, 0, 1},
      // A recursion of int and double parameters, values read after the
      // nested calls; a body without a return; one that runs past its end.
      {"double h(double x, int k) { if (k <= 0) return x; return h(x * 0.5, k - 1) * k + x - h(x, k - 2); }"
       " d = h(3.0, 6) + h(-1.5, 3);",
       true, 0, 1},
      {"int g = 0; void note(int v) { g = g * 3 + v; } int at(int k) { if (k > 3) return k; g = g + k; }"
       " s = at(2) + at(5) * 10; note(4); note(s);",
       true, 0, 2},
      {"int sq(int x) { return x * x % 1000; } s = 0; for (n = 0; n < 60; n += 1) s = (s + sq(n)) % 1000003;",
       false, 1},
      // Calls in a loop's condition, step and body, in an if form's
      // condition and branches; a callee changing the loop's variable and
      // bound; a function whose loop calls the function itself.
      {"int g = 0; int bump(int by) { g = g + by; return g; } s = 0;"
       " for (n = 0; n < g + 5 && bump(0) < 40; n += bump(1) - g + 1) { s = s * 3 % 1001 + bump(2);"
       " if (bump(0) > 20) n = n + 2; else if (g % 2 == 0) s = s - bump(1); }",
       false, 1},
      {"int tri(int n) { int i; int r; r = 0; for (i = 0; i < n; i += 1) r = r + tri(i); return r + 1; }"
       " s = tri(7);",
       true, 1},
      // A variable read before a call that changes it keeps the value it
      // had (the general evaluation reads the left operand first), also as
      // a math call's first argument.
      {"int g = 0; int bump(int by) { g = g * 10 + by; return g; } s = g + bump(1); t = g * 100 - bump(2);"
       " d = pow(g, bump(0) - g + 2) + g;",
       true},
      {"int g = 1; int bump(int by) { g = g * 10 + by; return g; } s = 0;"
       " for (n = 0; n < 3; n += 1) { s = s + g - bump(n); if (g - bump(1) < 0) t = g + bump(0); }",
       false, 1},
      // Widened and mixed arguments; the calls run left to right.
      {"double half(double x) { return x / 2; } n = 3; d = half(n + 3) + half(2.5) * 2;", true},
      {"double mix(int a, double b) { return a * b; } n = 7; d = mix(3, 1.5) - mix(n, -2);", true},
      {"int g = 0; int bump(int by) { g = g * 10 + by; return g; } s = bump(1) + bump(2) * bump(3); t = g;", true},
      // Functions calling each other, locals kept across a recursion.
      {"int odd(int n); int even(int n) { if (n == 0) return 1; return odd(n - 1) + 0; }"
       " int odd(int n) { if (n == 0) return 0; return even(n - 1) + 0; } s = even(10) * 10 + odd(7);",
       true},
      {"int down(int n) { int k = n; if (n > 0) t = down(n - 1) * 1 + k; return k * 10 + n; } s = down(4) + 1;",
       true},
      // Returns from if forms: int and double values, converted to the
      // function's type, else-if chains, a division without a result.
      {"int sign(double x) { if (x > 0.0) return 1; else if (x < 0.0) return -1.5; return 0; }"
       " s = sign(2.5) * 100 + sign(-3) * 10 + sign(0);",
       true},
      {"double at(int k) { if (k > 2) { d = k; return k * 0.5; } if (k) return 10 / (k - 1); return k; }"
       " x = at(5) + at(0); x = at(1) + 1;",
       true},
      // A call that fails inside. (Runaway recursion stops where the
      // nesting bound or the stack allows, which the sanitizers' larger
      // frames move: script_function_test.cpp checks it on its own.)
      {"int inv(int x) { return 100 / x; } s = 5; s = inv(2) + inv(0); s = 7;", true},
      // Loops run the general way (their bodies are not typed work) whose
      // typed condition and step run bound on each pass: a recursion
      // through the loop, a return from its body, a condition calling a
      // function that moves the bound.
      {"int tri(int n) { int i; int r; r = 0; for (i = 0; i < n; i += 1) r = r + ~~tri(i); return r + 1; }"
       " s = tri(6);",
       true, 0},
      {"int first(int k) { int i; for (i = 0; i < 10; i += 1) { t = ~i; if (i * i > k) return i; } return -1; }"
       " s = first(20) * 100 + first(200);",
       true, 0},
      {"int g = 5; int bump(int by) { g = g + by; return g; } s = 0;"
       " for (n = 0; n < bump(0); n += bump(0) - g + 1) { s = s + ~n; if (n == 2) bump(-1); }",
       true, 0},
      // What stays general: a divisor that may be 0, a call among the
      // arguments, a long function.
      {"int one(int x) { return x; } k = 0; s = one(3) / k;", false},
      {"int one(int x) { return x; } s = one(one(2)) + 1;", false},
      {"long wide(int x) { return x; } s = wide(5) + 1;", false},
  };
  const std::vector<std::string> variables = {"n", "s", "t", "d", "g"};
  for (const Case &c : cases) {
    for (uint64_t steps : {0u, 3u, 10u, 57u}) {
      const std::string text = std::string(k_declarations) + c.text;
      KOM_set_script_node_budget(steps);
      const Outcome fast = outcome_of(text, variables, true), general = outcome_of(text, variables, false);
      KOM_set_script_node_budget(0);
      ASSERT_TRUE(fast.compiled && general.compiled) << text;
      const std::string label = text + ", budget " + std::to_string(steps);
      if (steps == 0) {
        EXPECT_EQ(fast.script_calls > 0, c.typed) << label;
        if (c.loops >= 0) {
          EXPECT_EQ(fast.typed_loops, c.loops) << label;
        }
        if (c.bodies >= 0) {
          EXPECT_EQ(fast.typed_bodies, c.bodies) << label;
        }
      }
      expect_same(fast.first, general.first, label + " (first run)");
      expect_same(fast.second, general.second, label + " (second run)");
    }
  }
}

// The fused instructions (a product handed into the sum that reads it, two
// products into their sum or difference and its third term or test, a
// loop's int step into its turn back and first test) against the same
// programs built unfused and against the general path: the same values to
// the bit, faults and budgets, with the edge cases of each shape.
struct Fused_Outcomes {
  Outcome fused, unfused, general;
  uint64_t fused_instructions = 0;  // written while building the fused programs
};

Fused_Outcomes fused_outcomes_of(const std::string &text, const std::vector<std::string> &variables) {
  Fused_Outcomes out;
  const uint64_t before = KOS_fused_typed_instructions.load();
  out.fused = outcome_of(text, variables, true);
  out.fused_instructions = KOS_fused_typed_instructions.load() - before;
  KOS_fuse_typed_instructions = 0;
  out.unfused = outcome_of(text, variables, true);
  KOS_fuse_typed_instructions = 1;
  out.general = outcome_of(text, variables, false);
  return out;
}

const char *const k_fused_declarations = "double y; double w; double u; double v; ";

TEST(TypedPrograms, FusedInstructionsAgreeWithUnfusedOnesAndTheGeneralPath) {
  struct Case {
    const char *text;
    bool fuses;  // the builder fuses some of its instructions
  } cases[] = {
      // A product into a sum or difference, on either side, the result
      // also an operand; int constants taken as doubles, ints widened first.
      {"x = 1.5; z = -0.75; for (n = 0; n < 5; n += 1) { x = x * x + x; z = z * x - z; d = z + x * z;"
       " y = x - z * x; x = x * 0.25; }",
       true},
      {"x = 0.5; for (n = 1; n < 5; n += 1) { d = n * 0.5 + x; y = x * n - n * x; w = x * 2 + 1; u = 3 - x * n; }",
       true},
      // Two products, then a third term.
      {"x = 0.3; z = 1.7; for (n = 0; n < 4; n += 1) { d = x * z + z * x; y = x * x - z * z; w = x * z + d * y - x;"
       " u = y * y - d * d + z; v = x * x - y * z - d; x = x * x + z * z + y; z = d * y - z * z + 0.5; }",
       true},
      // NaNs and infinities through every shape: inf - inf is a NaN, 0 * inf too.
      {"z = 0.0; y = 1.0 / z; x = z / z; for (n = 0; n < 2; n += 1) { d = y * y - y * y; w = z * y + x;"
       " u = x * x + z * z - y; v = y * 1.0 - y; }",
       true},
      // A loop's condition: the products tested before the body runs, the
      // first test of && and ||, and the loop's own variable as the operands.
      {"s = 0; x = 0.25; z = 0.5; for (n = 0; n < 50 && x * x + z * z < 4.0; n += 1) { y = x * x - z * z + 0.1;"
       " z = 2.0 * x * z + 0.2; x = y; s += 1; }",
       true},
      {"s = 0; for (n = 0; n > 50 || s < 50; n += 1) s += n;", true},
      {"s = 0; for (n = 0; n < 100 && s < 50; n += 1) s += n;", true},
      // The step of an int loop with each relation as the test, wrapping
      // past the largest int, a bound the body moves, the variable as
      // both operands, loops nested, a plain assignment as the step.
      {"s = 0; for (n = 2147483640; n > 0; n += 3) s += 1;", true},
      {"s = 0; for (n = -2147483647; n < 0; n += -1) s += 1;", true},
      {"s = 0; for (n = 0; n != 10; n += 2) s = s * 2 + n;", true},
      {"s = 0; for (n = 10; n >= 0; n += -3) s = s * 3 + n;", true},
      {"s = 0; for (n = 0; n == 0; n += 1) s += 7;", true},
      {"s = 0; for (n = -5; n <= 5; n += 1) s += n * n;", true},
      {"s = 0; b = 7; for (n = 0; n < b; n += 1) { b -= 1; s += b; }", true},
      {"s = 0; for (n = 1; n < 1000; n += n) s += 1;", true},
      {"s = 0; for (i = 0; i < 3; i += 1) for (j = i; j < 4; j += 1) s = s * 3 + j;", true},
      {"s = 0; for (n = 0; n < 3; n = n + 1) s = s * 5 + n;", true},
      // Within a function: the Mandelbrot count, and a recursion whose
      // products are read after the nested calls.
      {"int mandel(int size) { int x; int y; int n; int count; double cr; double ci; double zr; double zi; double t;"
       " count = 0; for (y = 0; y < size; y += 1) for (x = 0; x < size; x += 1) {"
       " cr = 2.0 * x / size - 1.5; ci = 2.0 * y / size - 1.0; zr = 0.0; zi = 0.0;"
       " for (n = 0; n < 50 && zr * zr + zi * zi < 4.0; n += 1) { t = zr * zr - zi * zi + cr; zi = 2.0 * zr * zi + ci;"
       " zr = t; } if (n == 50) count += 1; } return count; } s = mandel(16);",
       true},
      {"double f(double v, int k) { if (k <= 0) return v; return f(v * 0.5, k - 1) * 0.5 + v * v; }"
       " d = f(1.25, 6); x = d * d - 2.0 * f(0.5, 3); y = d * 3.0 + f(x, 2) * f(d, 1);",
       true},
      // A call's one int argument computed by the call (a sum or a
      // difference, of a constant or a variable, wrapping) and a return of
      // an int sum: the recursion's own shapes.
      {"int fib(int n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); } s = fib(15);", true},
      {"int r(int k) { if (k < 3) return k + 2147483647; return r(k - 1) + r(k - 3); } s = r(9);", true},
      {"int up(int k) { if (k < 0) return k; return up(k + t) + k; } t = 300000000; s = up(2000000000) + up(5);",
       true},
      // An int product into its sum, on either side, wrapping, and on into
      // a remainder: the benchmark's, by 1, by a power of two, and by
      // divisors that leave no result (0, and -1 of the most negative int).
      {"s = 7; t = 0; for (n = 0; n < 40; n += 1) { s = s + n * 104729; t = n * 65537 + s; }", true},
      {"s = 0; for (i = 1; i <= 30; i += 1) for (j = 1; j <= 30; j += 1) s = (s + i * j) % 1000003;", true},
      {"s = 0; t = 0; b = 1; for (n = -5; n < 5; n += 1) { s = (s + n * 2147483647) % 8; t = (t + n * n) % b; }",
       true},
      {"s = 0; k = 3; for (n = 0; n < 6; n += 1) { k -= 1; s = (s + n * 7) % k; }", true},
      {"s = 0; b = -1; for (n = 0; n < 3; n += 1) { s += 1; t = (m + n * 0) % b; s += 10; }", true},
      // A widened int into a product and its sum or difference, the int on
      // either side of the product; infinities and NaNs through it.
      {"d = 0.25; x = 1.0; for (n = -3; n < 5; n += 1) { d = d + n * 0.5; x = x - 1.25 * n; y = d - n * x; }", true},
      {"z = 0.0; w = 1.0 / z; for (n = -1; n < 2; n += 1) { d = w + n * w; x = z / z - n * w; y = x + n * 0.5; }",
       true},
      // Nothing to fuse: an int product widened before its sum, a division.
      {"x = 1.5; n = 3; d = n * n + x; y = x * x / 2.0;", false},
      {"d = 0.0; x = 1.5; for (x = 0.5; x < 3.0; x += 1.0) d = d / x - 1.0;", false},
  };
  const std::vector<std::string> variables = {"i", "j", "n", "s", "b", "d", "x", "z", "y", "w", "u", "v"};
  for (const Case &c : cases) {
    const std::string text = std::string(k_declarations) + k_fused_declarations + c.text;
    const Fused_Outcomes out = fused_outcomes_of(text, variables);
    ASSERT_TRUE(out.fused.compiled && out.unfused.compiled && out.general.compiled) << text;
    EXPECT_EQ(out.fused_instructions > 0, c.fuses) << text;
    EXPECT_GT(out.fused.typed_loops + out.fused.typed_bodies + out.fused.typed_operations, 0) << text;
    for (const Outcome *other : {&out.unfused, &out.general}) {
      const std::string label = text + (other == &out.unfused ? " (unfused)" : " (general)");
      expect_same(out.fused.first, other->first, label + " (first run)");
      expect_same(out.fused.second, other->second, label + " (second run)");
    }
  }
}

TEST(TypedPrograms, DivisionsByConstantPowersOfTwoRoundAsTheDivisionDoes) {
  // An int division or remainder by a constant power of two runs as a
  // shift and a mask: the same values as the unfused programs' division
  // and the general path's, toward zero, over the whole int range (k
  // wraps through it, the most negative int first), in loops and in a
  // function's body; other divisors keep the division.
  struct Case {
    const char *text;
    bool shifts;  // some division is built as a shift
  } cases[] = {
      {"s = 0; t = 0; for (n = 0; n <= 40; n += 1) { k = m + n * 107374183 + n % 3; s = s * 31 + k / 2;"
       " t = t * 31 + k % 2; }",
       true},
      {"s = 0; t = 0; for (n = 0; n <= 40; n += 1) { k = m + n * 107374183 - n % 5; s = s * 31 + k / 8 + k / 1024;"
       " t = t * 31 + k % 8 + k % 1024; }",
       true},
      {"s = 0; t = 0; for (n = 0; n <= 40; n += 1) { k = m + n * 107374183 + n; s = s * 31 + k / 1073741824;"
       " t = t * 31 + k % 1073741824; }",
       true},
      {"s = 0; t = 0; for (n = -9; n <= 9; n += 1) { s = s * 7 + n / 4 + (2147483647 - n) / 2; t = t * 7 + n % 4"
       " + (m + n + 9) % 4; }",
       true},
      // A remainder tested against 0, either way round, equal or not, in
      // an if form and a loop's condition.
      {"s = 0; t = 0; for (n = -20; n <= 20; n += 1) { if (n % 2 == 0) s += n; else t += 1; if (0 != n % 4) s = s * 3;"
       " if (m + n % 8 == m) t = t * 5 + 1; if (n % 4 == 0) t += 3; if (n % 8 != 0) s -= 2; }",
       true},
      {"s = 0; for (n = m; n % 1024 != 0 || s == 0; n += 1) s += 1; t = 0; for (k = 1; 0 == k % 2 || k < 9; k += 3)"
       " t += k;",
       true},
      // The Collatz steps, in a function of the script's own.
      {"int collatz(int limit) { int i; int n; int steps; steps = 0;"
       " for (i = 1; i <= limit; i += 1) for (n = i; n != 1; steps += 1) { if (n % 2 == 0) n = n / 2; else n = 3 * n + 1; }"
       " return steps; } s = collatz(60);",
       true},
      // Not powers of two, or not constants: the division.
      {"s = 0; t = 0; for (n = 0; n <= 40; n += 1) { k = m + n * 107374183; s = s * 31 + k / 6 + k / -2;"
       " t = t * 31 + k % 3 + k % -4 + k % 1; }",
       false},
      {"s = 0; b = 2; for (n = 0; n <= 40; n += 1) { k = m + n * 107374183; s = s * 31 + k / b; t = k % b; }", false},
  };
  const std::vector<std::string> variables = {"n", "s", "t", "k", "b"};
  for (const Case &c : cases) {
    const std::string text = std::string(k_declarations) + c.text;
    const uint64_t before = KOS_shifted_typed_divisions.load();
    const Fused_Outcomes out = fused_outcomes_of(text, variables);
    ASSERT_TRUE(out.fused.compiled && out.unfused.compiled && out.general.compiled) << text;
    EXPECT_EQ(KOS_shifted_typed_divisions.load() > before, c.shifts) << text;
    EXPECT_GT(out.fused.typed_loops + out.fused.typed_bodies, 0) << text;
    for (const Outcome *other : {&out.unfused, &out.general}) {
      const std::string label = text + (other == &out.unfused ? " (unfused)" : " (general)");
      expect_same(out.fused.first, other->first, label + " (first run)");
      expect_same(out.fused.second, other->second, label + " (second run)");
    }
  }
}

TEST(TypedPrograms, FusedProductTestsHoldAsTheirRelationsDo) {
  // "a * b + c * d REL e" as one instruction, each relation and sign, with
  // NaN operands (no relation but != holds), infinities whose difference
  // is a NaN, signed zeros and an exact tie, in an if form's condition and
  // as a loop's second test.
  const char *const relations[] = {"<", ">", "<=", ">=", "==", "!="};
  const char *const values[] = {"x = z / z; z = 1.0; y = 4.0;",     "x = 1.0 / z; z = x; y = 0.0;",
                                "x = 1.5; z = 0.5; y = 2.5;",       "x = -0.0; z = 0.0; y = 0.0;",
                                "x = 1.0 / z; z = 0.0; y = x;",     "x = 1.0 + 1.0 / 1073741824.0; z = x; y = 2.0;"};
  for (const char *relation : relations)
    for (const char *sign : {"+", "-"})
      for (const char *set : values) {
        const std::string test = std::string("x * x ") + sign + " z * z " + relation + " y";
        for (const std::string &form :
             {"s = 0; for (n = 0; n < 2; n += 1) if (" + test + ") s += 1; else s -= 3;",
              "s = 0; for (n = 0; n < 3 && " + test + "; n += 1) s += 1;"}) {
          const std::string text = std::string(k_declarations) + k_fused_declarations + "z = 0.0; " + set + form;
          const Fused_Outcomes out = fused_outcomes_of(text, {"n", "s", "x", "z", "y"});
          ASSERT_TRUE(out.fused.compiled) << text;
          EXPECT_GT(out.fused_instructions, 0u) << text;
          expect_same(out.fused.first, out.general.first, text + " (first run)");
          expect_same(out.fused.second, out.general.second, text + " (second run)");
          expect_same(out.fused.first, out.unfused.first, text + " (unfused)");
        }
      }
}

TEST(TypedPrograms, FusedInstructionsRoundEachOperation) {
  // x = 1 + 2^-30: x * x is 1 + 2^-29 + 2^-60, rounded to 1 + 2^-29 before
  // anything is added to it; a processor's fused multiply-add would keep
  // the 2^-60 (and x * x - 1 would be 2^-29 + 2^-60).
  const double x = 1.0 + 1.0 / 1073741824.0;
  const double product = x * x;
  struct Case {
    const char *text;
    const char *variable;
    double expected;
  } cases[] = {
      {"for (n = 0; n < 1; n += 1) d = x * x - 1.0;", "d", product - 1.0},
      {"for (n = 0; n < 1; n += 1) d = -1.0 + x * x;", "d", product - 1.0},
      {"for (n = 0; n < 1; n += 1) d = x * x - z * z;", "d", product - 1.0},
      {"for (n = 0; n < 1; n += 1) d = x * x + z * z - 2.0;", "d", product - 1.0},
      {"for (n = 0; n < 1; n += 1) d = 1.0 - x * x;", "d", 1.0 - product},
      // (2^-29 + 2^-60 would pass the test.)
      {"s = 0; for (n = 0; n < 1 && x * x - z * z > 1.0 / 536870912.0; n += 1) s += 1; d = s;", "d", 0.0},
  };
  ASSERT_EQ(product - 1.0, 1.0 / 536870912.0);  // this file's own arithmetic rounds the product too
  for (const Case &c : cases) {
    const std::string text = std::string(k_declarations) + "x = 1.0 + 1.0 / 1073741824.0; z = 1.0; " + c.text;
    const uint64_t before = KOS_fused_typed_instructions.load();
    const Outcome out = outcome_of(text, {c.variable}, true);
    ASSERT_TRUE(out.compiled) << text;
    EXPECT_GT(KOS_fused_typed_instructions.load() - before, 0u) << text;
    std::string expected(8, '\0');
    std::memcpy(expected.data(), &c.expected, 8);
    EXPECT_EQ(out.first.variables, std::string(c.variable) + "=" + expected + ";") << text;
  }
}

TEST(TypedPrograms, FusedLoopStepsStopAtTheBudgetWhereTheGeneralPathStops) {
  // The fused step charges the next turn's step before its test, as the
  // turn back did.
  for (const char *loop : {"s = 0; for (n = 0; n < 1000; n += 1) for (i = 0; i < 3; i += 1) s += i;",
                           "s = 0; x = 0.5; z = 0.25; for (n = 0; n < 1000 && x * x + z * z < 4.0; n += 1) {"
                           " d = x * x - z * z + 0.01; z = 2.0 * x * z + 0.01; x = d; s += 1; }"})
    for (uint64_t steps : {5u, 6u, 7u, 41u}) {
      const std::string text = std::string(k_declarations) + loop;
      KOM_set_script_node_budget(steps);
      const Fused_Outcomes out = fused_outcomes_of(text, {"n", "i", "s", "d", "x", "z"});
      KOM_set_script_node_budget(0);
      ASSERT_TRUE(out.fused.compiled);
      EXPECT_GT(out.fused_instructions, 0u);
      EXPECT_FALSE(out.fused.first.ran) << steps;
      EXPECT_NE(out.fused.first.faults.find("step budget"), std::string::npos) << out.fused.first.faults;
      expect_same(out.fused.first, out.general.first, text + ", budget " + std::to_string(steps));
      expect_same(out.fused.first, out.unfused.first, text + " unfused, budget " + std::to_string(steps));
    }
}

TEST(TypedPrograms, ChangesBetweenRunsAreReadAsTheyNowAre) {
  // Between the runs the loop's variables become unsigned, or the frame
  // goes away (the program no longer applies and the general path runs),
  // or the loop's first part becomes its step (the program is built again).
  // The same with a loop run the general way, its condition and step
  // typed (the loop variable too becomes unsigned).
  const std::vector<std::string> variables = {"n", "s", "t"};
  const std::function<void(KOM_Global *)> changes[] = {
      [](KOM_Global *g) {
        std::vector<KOS_Common_Identifier *> found;
        identifiers_named(g->root_node, "s", &found);
        for (KOS_Common_Identifier *identifier : found) identifier->set_KOS_type(RTK_type_unsigned);
      },
      [](KOM_Global *g) {
        std::vector<KOS_Common_Identifier *> found;
        identifiers_named(g->root_node, "t", &found);
        for (KOS_Common_Identifier *identifier : found) identifier->set_KOS_symbol_storage(nullptr);
      },
      [](KOM_Global *g) {
        std::vector<KOS_Common_Identifier *> found;
        identifiers_named(g->root_node, "n", &found);
        for (KOS_Common_Identifier *identifier : found) identifier->set_KOS_type(RTK_type_unsigned);
      },
      [](KOM_Global *g) {
        std::vector<KOS_For_Statement *> headers;
        for_headers(g->root_node, &headers);
        ASSERT_EQ(headers.size(), 1u);
        headers[0]->KOS_init_node = headers[0]->KOS_step_node;
      },
  };
  // A recursive function whose result type becomes double between the
  // runs: its callers' programs no longer apply.
  {
    const std::string text = std::string(k_declarations) +
                             "int fib(int n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); } s = fib(9);";
    const auto to_double = [](KOM_Global *g) {
      std::vector<KOS_Function_Body_Form *> bodies;
      nodes_of(g->root_node, &bodies);
      ASSERT_EQ(bodies.size(), 1u);
      ASSERT_NE(bodies[0]->KOS_function, nullptr);
      bodies[0]->KOS_function->KOS_result_type = RTK_type_double;
    };
    const Outcome fast = outcome_of(text, {"s"}, true, to_double), general = outcome_of(text, {"s"}, false, to_double);
    ASSERT_TRUE(fast.compiled);
    EXPECT_EQ(fast.typed_bodies, 1);
    expect_same(fast.first, general.first, text + " (first run)");
    expect_same(fast.second, general.second, text + " (second run)");
  }
  for (const char *loop : {"s = 0; t = 0; for (n = 0; n < 3; n += 1) { s += n; t = t * 2 + n; } s + 100;",
                           "s = 0; t = 0; for (n = 0; n < 3; n += 1) { s += n; t = t * 2 + ~n; } s + 100;"}) {
    const std::string text = std::string(k_declarations) + loop;
    for (const auto &change : changes) {
      const Outcome fast = outcome_of(text, variables, true, change);
      const Outcome general = outcome_of(text, variables, false, change);
      ASSERT_TRUE(fast.compiled);
      expect_same(fast.first, general.first, text + " (first run)");
      expect_same(fast.second, general.second, text + " (second run)");
    }
  }
}

}  // namespace typed_program_test
