// Running scripts: the interpreter beside Lua 5.4 and CPython 3, each peer
// run as its own process (/usr/bin/lua5.4, /usr/bin/python3) in the same
// run, timing itself around the work so that start-up is left out.
// Prints each time (best of 5 rounds, the three taking turns) and the
// ratios; the goal is to be faster than CPython and within 2x of Lua on
// each line. All three count the processor time of their own process
// (Lua's os.clock, Python's process_time, the process CPU clock here), so
// that a busy machine weighs on them alike.
//
//   loops    nested loops of int and double arithmetic (1000 x 1000)
//   calls    635,621 calls of a C function of two integers from a
//            counted loop of the script's own: here a for form calling a
//            process function (through libffi), in the peers a for loop
//            calling a built-in C function bound to a local beforehand
//            (Lua's math.max, Python's operator.sub)
//   strings  200,000 appends of "abc" to a string object by sends (three
//            per append: the buffer, the piece and the append itself)
//   sends    1,000,000 sends to a test object
//
//   for      the loops line's work as a script of its own: declared
//            variables and two nested for forms, evaluated once
//   if       1000 x 1000 nested loops whose body is an if/else of int
//            arithmetic (a whole script here; the peers' loops in a function)
//   and      the same loops with an if of two comparisons joined by &&
//   math     the same loops adding a square root and a sine per iteration
//            (the peers call math.sqrt and math.sin bound to locals)
//
// Whole small programs with functions of their own:
//   recurse  a recursive fib(27) (635,621 calls of the script's function)
//   callloop 1,000,000 passes of a loop that calls a function of the
//            script's own and adds its result
//   build    a function of the script's own that builds a 200,000-piece
//            string by sends (the peers append to a list and join it)
//   mandel   a function of the script's own counting the points of a
//            200 x 200 grid that stay in the Mandelbrot set for 50 steps
//            (double arithmetic, a loop with a two-part condition)
//   collatz  a function of the script's own counting the steps of the
//            Collatz sequences of 1 to 30,000 down to 1 (int arithmetic,
//            a loop whose condition is the number itself, a branch a step)
//   textloop a loop of the script's own, 500,000 turns of two sends to a
//            string object the host hands out ([Bench_Target fresh]): a
//            3-character constant and one digit character computed from
//            the counter (2,000,000 characters; the peers append to a list
//            and join it)
//
// The other lines' loops are driven by this program, which evaluates the
// compiled body (one statement, its calls and sends) once per iteration
// through the context's execute node.
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "script/core/rtk_type.h"
#include "script/core/rtk_type_composite.h"
#include "script/core/rtk_type_database.h"
#include "script/core/xbi_context.h"
#include "script/kom_library.h"
#include "script/session/kom_global.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <time.h>
#include <unistd.h>

// What the scripts call and send to.
static long bench_step_calls = 0;
extern "C" __attribute__((visibility("default"), used)) int zq_bench_step(int n, int k) {
  ++bench_step_calls;
  return n - k;
}

// What a whole program hands back, checked against the same work in C.
static int bench_result = -1;
extern "C" __attribute__((visibility("default"), used)) int zq_bench_result(int value) {
  bench_result = value;
  return value;
}

// The points of a size x size grid that stay in the Mandelbrot set for 50
// steps, as the mandel line's scripts count them.
static int mandel_count(int size) {
  int count = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double cr = 2.0 * x / size - 1.5, ci = 2.0 * y / size - 1.0;
      double zr = 0.0, zi = 0.0;
      int n = 0;
      for (; n < 50 && zr * zr + zi * zi < 4.0; ++n) {
        const double t = zr * zr - zi * zi + cr;
        zi = 2.0 * zr * zi + ci;
        zr = t;
      }
      if (n == 50) ++count;
    }
  return count;
}

// The steps of the Collatz sequences of 1 to limit down to 1, as the
// collatz line's scripts count them.
static int collatz_steps(int limit) {
  int steps = 0;
  for (int i = 1; i <= limit; ++i)
    for (int n = i; n != 1; ++steps) n = n % 2 == 0 ? n / 2 : 3 * n + 1;
  return steps;
}

// A string object that appends another by a send.
class Bench_Text : public KOF_String {
  ZQ_DECLARE_CLASS(Bench_Text)
 public:
  void append(KOF_String *piece) { KOF_append_c_string(piece->KOF_c_string()); }
};
static const ZQ_Method_Entry k_text_methods[] = {
    ZQ_METHOD("append:", &Bench_Text::append),
};
ZQ_DEFINE_CLASS(Bench_Text, KOF_String, k_text_methods, {})

class Bench_Target : public ZQ_Root {
  ZQ_DECLARE_CLASS(Bench_Target)
 public:
  static inline long ticks = 0;
  static void tick() { ++ticks; }
  static Bench_Text *buffer() {
    static Bench_Text *text = static_cast<Bench_Text *>((new Bench_Text)->KOF_init_with_capacity(16));
    return text;
  }
  // A new, empty string for a script's own loop to fill (the one made
  // before is let go).
  static inline KOF_String *fresh_text = nullptr;
  static KOF_String *fresh() {
    if (fresh_text) fresh_text->KOF_release();
    fresh_text = (new KOF_String)->KOF_init();
    return fresh_text;
  }
  static KOF_String *piece() {
    static KOF_String *text = (new KOF_String)->KOF_string_init_with_elements_count("abc", 3);
    return text;
  }
};
static const ZQ_Method_Entry k_bench_class_methods[] = {
    ZQ_METHOD("tick", &Bench_Target::tick),
    ZQ_METHOD("buffer", &Bench_Target::buffer),
    ZQ_METHOD("piece", &Bench_Target::piece),
    ZQ_METHOD("fresh", &Bench_Target::fresh),
};
ZQ_DEFINE_CLASS(Bench_Target, ZQ_Root, {}, k_bench_class_methods)

namespace {

constexpr long k_appends = 200000;
constexpr long k_sends = 1000000;

struct Peer_Programs {
  const char *loops, *calls, *strings, *sends, *branches, *logic, *math, *recurse, *callloop, *build, *mandel, *collatz,
      *textloop;
};

const Peer_Programs k_lua = {
    "local t=os.clock() local s=0 local d=0.0 for i=1,1000 do for j=1,1000 do s=(s+i*j)%1000003 d=d+i*0.5-j*0.25 "
    "end end print(os.clock()-t)",
    "local f=math.max local t=os.clock() for i=1,635621 do f(27,1) end print(os.clock()-t)",
    "local t=os.clock() local p={} for i=1,200000 do p[#p+1]='abc' end local s=table.concat(p) "
    "print(os.clock()-t)",
    "local o={n=0} function o:tick() self.n=self.n+1 end local t=os.clock() for i=1,1000000 do o:tick() end "
    "print(os.clock()-t)",
    "local t=os.clock() local s=0 local u=0 for i=1,1000 do for j=1,1000 do if (i+j)%3==0 then s=(s+i)%1000003 "
    "else u=(u+j)%1000003 end end end print(os.clock()-t)",
    "local t=os.clock() local s=0 for i=1,1000 do for j=1,1000 do if i<j and (i+j)%5~=0 then s=s+1 end end end "
    "print(os.clock()-t)",
    "local sqrt=math.sqrt local sin=math.sin local t=os.clock() local d=0.0 for i=1,1000 do for j=1,1000 do "
    "d=d+sqrt(i*1.0+j)+sin(j*0.001) end end print(os.clock()-t)",
    "local function fib(n) if n<2 then return n end return fib(n-1)+fib(n-2) end local t=os.clock() "
    "local r=fib(27) print(os.clock()-t)",
    "local function sq(x) return x*x%1000 end local t=os.clock() local s=0 for i=0,999999 do "
    "s=(s+sq(i))%1000003 end print(os.clock()-t)",
    "local function build(n) local p={} for i=1,n do p[#p+1]='abc' end return table.concat(p) end "
    "local t=os.clock() local s=build(200000) print(os.clock()-t)",
    "local function mandel(size) local count=0 for y=0,size-1 do for x=0,size-1 do "
    "local cr=2.0*x/size-1.5 local ci=2.0*y/size-1.0 local zr=0.0 local zi=0.0 local n=0 "
    "while n<50 and zr*zr+zi*zi<4.0 do local t=zr*zr-zi*zi+cr zi=2.0*zr*zi+ci zr=t n=n+1 end "
    "if n==50 then count=count+1 end end end return count end "
    "local t=os.clock() local r=mandel(200) print(os.clock()-t)",
    "local function collatz(limit) local steps=0 for i=1,limit do local n=i while n~=1 do "
    "if n%2==0 then n=n//2 else n=3*n+1 end steps=steps+1 end end return steps end "
    "local t=os.clock() local r=collatz(30000) print(os.clock()-t)",
    "local t0=os.clock() local parts,n={},0 local char=string.char for i=0,499999 do parts[n+1]='abc' "
    "parts[n+2]=char(48+i%10) n=n+2 end local s=table.concat(parts) print(os.clock()-t0)",
};

const Peer_Programs k_python = {
    "import time\nt=time.process_time()\ns=0\nd=0.0\nfor i in range(1,1001):\n for j in range(1,1001):\n"
    "  s=(s+i*j)%1000003\n  d=d+i*0.5-j*0.25\nprint(time.process_time()-t)",
    "import time,operator\ndef run():\n f=operator.sub\n for i in range(635621):\n  f(27,1)\n"
    "t=time.process_time()\nrun()\nprint(time.process_time()-t)",
    "import time\nt=time.process_time()\np=[]\nfor i in range(200000):\n p.append('abc')\ns=''.join(p)\n"
    "print(time.process_time()-t)",
    "import time\nclass O:\n def __init__(self): self.n=0\n def tick(self): self.n+=1\no=O()\n"
    "t=time.process_time()\nfor i in range(1000000):\n o.tick()\nprint(time.process_time()-t)",
    "import time\ndef run():\n s=0\n u=0\n for i in range(1,1001):\n  for j in range(1,1001):\n"
    "   if (i+j)%3==0:\n    s=(s+i)%1000003\n   else:\n    u=(u+j)%1000003\n"
    "t=time.process_time()\nrun()\nprint(time.process_time()-t)",
    "import time\ndef run():\n s=0\n for i in range(1,1001):\n  for j in range(1,1001):\n"
    "   if i<j and (i+j)%5!=0:\n    s+=1\nt=time.process_time()\nrun()\nprint(time.process_time()-t)",
    "import time\nfrom math import sqrt,sin\ndef run():\n d=0.0\n for i in range(1,1001):\n"
    "  for j in range(1,1001):\n   d=d+sqrt(i*1.0+j)+sin(j*0.001)\n"
    "t=time.process_time()\nrun()\nprint(time.process_time()-t)",
    "import time\ndef fib(n):\n if n<2:\n  return n\n return fib(n-1)+fib(n-2)\n"
    "t=time.process_time()\nr=fib(27)\nprint(time.process_time()-t)",
    "import time\ndef sq(x):\n return x*x%1000\ndef run():\n s=0\n for i in range(1000000):\n"
    "  s=(s+sq(i))%1000003\nt=time.process_time()\nrun()\nprint(time.process_time()-t)",
    "import time\ndef build(n):\n p=[]\n for i in range(n):\n  p.append('abc')\n return ''.join(p)\n"
    "t=time.process_time()\ns=build(200000)\nprint(time.process_time()-t)",
    "import time\ndef mandel(size):\n count=0\n for y in range(size):\n  for x in range(size):\n"
    "   cr=2.0*x/size-1.5\n   ci=2.0*y/size-1.0\n   zr=0.0\n   zi=0.0\n   n=0\n"
    "   while n<50 and zr*zr+zi*zi<4.0:\n    t=zr*zr-zi*zi+cr\n    zi=2.0*zr*zi+ci\n    zr=t\n    n+=1\n"
    "   if n==50:\n    count+=1\n return count\n"
    "t=time.process_time()\nr=mandel(200)\nprint(time.process_time()-t)",
    "import time\ndef collatz(limit):\n steps=0\n for i in range(1,limit+1):\n  n=i\n  while n!=1:\n"
    "   if n%2==0:\n    n=n//2\n   else:\n    n=3*n+1\n   steps+=1\n return steps\n"
    "t=time.process_time()\nr=collatz(30000)\nprint(time.process_time()-t)",
    "import time\ndef run():\n p=[]\n for i in range(500000):\n  p.append('abc')\n  p.append(chr(48+i%10))\n"
    " return ''.join(p)\nt=time.process_time()\ns=run()\nprint(time.process_time()-t)",
};

// Runs a peer program once as its own process; its printed time, or -1.
// ZQ_BENCH_NO_PEERS=1 leaves the peers out (profiling the interpreter).
double run_peer(const char *interpreter, const char *flag, const char *program) {
  if (std::getenv("ZQ_BENCH_NO_PEERS")) return -1;
  const std::string path = std::string("/tmp/zq_script_run_bench_") + std::to_string(getpid()) + ".txt";
  FILE *file = std::fopen(path.c_str(), "w");
  if (!file) return -1;
  std::fputs(program, file);
  std::fclose(file);
  const std::string command = std::string(interpreter) + " " + flag + " " + path;
  double seconds = -1;
  if (FILE *pipe = popen(command.c_str(), "r")) {
    if (std::fscanf(pipe, "%lf", &seconds) != 1) seconds = -1;
    pclose(pipe);
  }
  std::remove(path.c_str());
  return seconds;
}

// The processor time this process has used, in seconds.
double processor_seconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

struct Interpreter {
  KOM_Global *g = (new KOM_Global)->KOM_init_with_context_mode(nullptr, KOM_MODE_INTERPRETER);
  ~Interpreter() { g->KOF_release(); }

  bool compile(const char *text) {
    g->KOM_reset_with_builtin_declaration();
    for (const char *selector : {"buffer", "piece"}) {
      auto *method = (new RTK_Type_Method)->RTK_init_from_method_prototype(nullptr);
      const KOF_C_String name{selector, uint32_t(std::strlen(selector))};
      method->RTK_name->KOF_copy_c_string(name);
      method->RTK_pattern->KOF_copy_c_string(name);
      method->RTK_add_component_named("", 0, RTK_type_id);
      g->RTK_method_type_database->RTK_append_base_type(method);
    }
    KOF_String *source = (new KOF_String)->KOF_string_init_with_elements_count(text, uint32_t(std::strlen(text)));
    const bool ok = g->KOM_execute_text(source);
    source->KOF_release();
    if (!ok) std::fprintf(stderr, "does not compile: %s\n", text);
    return ok;
  }

  // The time of outer x inner evaluations of the compiled text; -1 on a fault.
  double run(long outer, long inner) {
    XBI_Context *thread = g->interface_context;
    const double start = processor_seconds();
    for (long i = 0; i < outer; ++i)
      for (long j = 0; j < inner; ++j)
        if (!g->KOM_execute_node(thread)) return -1;
    return processor_seconds() - start;
  }
};

void print_line(const char *name, double ours, double lua, double python) {
  auto ratio = [](double a, double b) { return a > 0 && b > 0 ? a / b : 0.0; };
  std::printf("%-8s  interpreter %9.5f s   lua5.4 %9.5f s   python3 %9.5f s   vs lua %5.2fx   vs python %5.2fx\n",
              name, ours, lua, python, ratio(ours, lua), ratio(ours, python));
}

// One line of the table: the script, how often the driver evaluates it,
// and the peers' program of the same work.
struct Bench_Line {
  const char *name;
  const char *script;
  long outer, inner;
  const char *Peer_Programs::*peer;
  // The same work in C, for a program that hands back its answer.
  int (*answer)() = nullptr;
};

const Bench_Line k_lines[] = {
    {"loops", "(1000 * 999 + 7) % 1000003 + 500 * 0.5 - 999 * 0.25", 1000, 1000, &Peer_Programs::loops},
    // The same work with the script's own variables and for forms.
    {"for",
     "int i; int j; int s; double d; s = 0; d = 0.0;"
     "for (i = 1; i <= 1000; i += 1) for (j = 1; j <= 1000; j += 1) {"
     " s = (s + i * j) % 1000003; d = d + i * 0.5 - j * 0.25; }",
     1, 1, &Peer_Programs::loops},
    // The same calls from a loop of the script's own, as the peers make them.
    {"calls", "int i; for (i = 0; i < 635621; i += 1) zq_bench_step(27, 1);", 1, 1, &Peer_Programs::calls},
    {"strings", "[[Bench_Target buffer] append: [Bench_Target piece]]", 1, k_appends, &Peer_Programs::strings},
    {"sends", "[Bench_Target tick]", 1, k_sends, &Peer_Programs::sends},
    // Branches, short-circuit conditions and math calls in loops of the
    // script's own, evaluated once as whole scripts.
    {"if",
     "int i; int j; int s; int u; s = 0; u = 0;"
     "for (i = 1; i <= 1000; i += 1) for (j = 1; j <= 1000; j += 1) {"
     " if ((i + j) % 3 == 0) s = (s + i) % 1000003; else u = (u + j) % 1000003; }",
     1, 1, &Peer_Programs::branches},
    {"and",
     "int i; int j; int s; s = 0;"
     "for (i = 1; i <= 1000; i += 1) for (j = 1; j <= 1000; j += 1) if (i < j && (i + j) % 5 != 0) s += 1;",
     1, 1, &Peer_Programs::logic},
    {"math",
     "int i; int j; double d; d = 0.0;"
     "for (i = 1; i <= 1000; i += 1) for (j = 1; j <= 1000; j += 1) d = d + sqrt(i * 1.0 + j) + sin(j * 0.001);",
     1, 1, &Peer_Programs::math},
    // Whole programs with functions of their own, evaluated once.
    {"recurse", "int fib(int n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); } fib(27);", 1, 1,
     &Peer_Programs::recurse},
    {"callloop",
     "int sq(int x) { return x * x % 1000; } int i; int s; s = 0;"
     "for (i = 0; i < 1000000; i += 1) s = (s + sq(i)) % 1000003;",
     1, 1, &Peer_Programs::callloop},
    {"build",
     "void build(int n) { int i; for (i = 0; i < n; i += 1) [[Bench_Target buffer] append: [Bench_Target piece]]; }"
     " build(200000);",
     1, 1, &Peer_Programs::build},
    {"mandel",
     "int mandel(int size) { int x; int y; int n; int count; double cr; double ci; double zr; double zi; double t;"
     " count = 0; for (y = 0; y < size; y += 1) for (x = 0; x < size; x += 1) {"
     " cr = 2.0 * x / size - 1.5; ci = 2.0 * y / size - 1.0; zr = 0.0; zi = 0.0;"
     " for (n = 0; n < 50 && zr * zr + zi * zi < 4.0; n += 1) { t = zr * zr - zi * zi + cr; zi = 2.0 * zr * zi + ci;"
     " zr = t; } if (n == 50) count += 1; } return count; } zq_bench_result(mandel(200));",
     1, 1, &Peer_Programs::mandel, [] { return mandel_count(200); }},
    {"collatz",
     "int collatz(int limit) { int i; int n; int steps; steps = 0;"
     " for (i = 1; i <= limit; i += 1) for (n = i; n != 1; steps += 1) { if (n % 2 == 0) n = n / 2; else n = 3 * n + 1; }"
     " return steps; } zq_bench_result(collatz(30000));",
     1, 1, &Peer_Programs::collatz, [] { return collatz_steps(30000); }},
    // A loop in the script with two sends a turn to a string object the
    // host hands out, building 2,000,000 characters (the peers append to a
    // list and join it).
    {"textloop",
     "@@cmethod(scope = class) (id) fresh;"
     "@@imethod(scope = instance) (void) KOF_append_characters: (char *) c length: (unsigned int) n;"
     "@@imethod(scope = instance) (void) KOF_string_append_element: (char) c;"
     "id s; int i; char c; s = [Bench_Target fresh];"
     "for (i = 0; i < 500000; i += 1) { [s KOF_append_characters: \"abc\" length: 3u];"
     " c = 48 + i % 10; [s KOF_string_append_element: c]; }",
     1, 1, &Peer_Programs::textloop},
};

}  // namespace

int main() {
  KOM_library_start(1);
  Interpreter script;
  // The local translator mode runs unprotected: process functions may be called.
  script.g->protective_security = 0;
  // ZQ_BENCH_ONLY=name runs that line alone (profiling one program).
  const char *only = std::getenv("ZQ_BENCH_ONLY");
  for (const Bench_Line &line : k_lines) {
    if (only && std::strcmp(only, line.name) != 0) continue;
    script.compile(line.script);
    // Best of 5 rounds, the three taking turns, so that a change in the
    // machine's load weighs on all of them.
    double ours = -1, lua = -1, python = -1;
    auto keep = [](double *best, double seconds) {
      if (seconds >= 0 && (*best < 0 || seconds < *best)) *best = seconds;
    };
    for (int round = 0; round < 5; ++round) {
      keep(&ours, script.run(line.outer, line.inner));
      keep(&lua, run_peer("/usr/bin/lua5.4", "", k_lua.*line.peer));
      keep(&python, run_peer("/usr/bin/python3", "", k_python.*line.peer));
    }
    print_line(line.name, ours, lua, python);
    if (line.answer) std::printf("(%s answered %d, %d in C)\n", line.name, bench_result, line.answer());
    bench_result = -1;
  }
  std::printf("(appended %u characters, %ld ticks, %ld calls, the script's own loop built %u characters)\n",
              unsigned(Bench_Target::buffer()->length), Bench_Target::ticks, bench_step_calls,
              Bench_Target::fresh_text ? unsigned(Bench_Target::fresh_text->length) : 0u);
  return 0;
}
