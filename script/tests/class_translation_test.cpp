// Class translation: the "@interface" and "@implementation" sections
// (protocols, categories, casttime placement, a private class's interface
// in the source) and the HTML class page's method order.
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "script/core/kom_fault_lists.h"
#include "script/session/kom_global.h"
#include "script/tests/support/kom_test_doubles.h"

#include <gtest/gtest.h>

#include <string>

namespace class_translation_test {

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
  template <class Writer>
  static std::string write(Writer writer) {
    ZQ_Ref<KOF_String> out(zq_string(""));
    writer(out.get());
    return KOF_text(out.get());
  }
  std::string header() {
    ZQ_Ref<KOF_String> guard(zq_string("G"));
    return write([&](KOF_String *o) { g->KOM_translate_objc_header_to(o, guard.get()); });
  }
  std::string source() { return write([this](KOF_String *o) { g->KOM_translate_objc_source(o); }); }
  std::string html() { return write([this](KOF_String *o) { g->KOM_write_html_documentation(o); }); }
};

const char k_classes[] =
    "@@package (name = Geometry, collection = Shapes)\n"
    "@@class(access = public) Bar : ZQ_Root @@end\n"
    "@@class(access = public, protocols = {A, B}) Foo : Bar\n"
    "@@cmethod(access = public) (int) b;\n"
    "@@cmethod(access = public) (int) A;\n"
    "@@imethod(casttime = run) (int) area { return 1; }\n"
    "@@imethod(casttime = compile) (int) twice: (int) n { return n; }\n"
    "@@imethod(casttime = inline) (int) fast { return 2; }\n"
    "@@end\n"
    "@@class() Foo (Extras) @@end\n"
    "@@end\n";

}  // namespace

// The header: superclass and protocols, the instance-variable braces and
// accessor section, the body's prototypes, and after "@end" the
// compile-time declaration and the inline definition. A category has no
// braces and reports the missing superclass.
TEST(ClassTranslation, Header) {
  Translator t;
  t.compile(k_classes);
  const std::string header = t.header();
  const std::string foo =
      "\n\n@interface Foo:Bar <A,B>\n{\n}\n\n/* Start Of Synthesized Public Access Methods */\n\n\n"
      "/* End Of Synthesized Public Access Methods */\n\n+ (int)b;\n+ (int)A;\n- (int)area;\n@end\n\n"
      "extern int Foo_twice(Foo* self, int n);\ninline int Foo_fast(Foo* self)\n";
  EXPECT_NE(header.find(foo), std::string::npos) << header;
  EXPECT_NE(header.find("\n\n@interface Foo(Extras)\n@end\n"), std::string::npos) << header;
  EXPECT_EQ(header.find("return n"), std::string::npos) << header;  // compile-time body: source only
  // Bar is known; ZQ_Root (no record) and the category are reported.
  size_t reports = 0;
  const std::string faults = t.faults();
  for (size_t at = faults.find("Could not find superclass name."); at != std::string::npos;
       at = faults.find("Could not find superclass name.", at + 1))
    ++reports;
  EXPECT_EQ(reports, 2u) << faults;
}

// The source: the package import, the compile-time definition ahead of
// "@implementation", the run-time definition inside, the inline one
// nowhere; prototypes write nothing.
TEST(ClassTranslation, Source) {
  Translator t;
  t.compile(k_classes);
  const std::string source = t.source();
  const size_t twice = source.find("int Foo_twice(Foo* self, int n)\n{return n;\n}");
  const size_t implementation = source.find("\n@implementation Foo\n\n");
  ASSERT_NE(twice, std::string::npos) << source;
  ASSERT_NE(implementation, std::string::npos) << source;
  EXPECT_LT(twice, implementation);
  EXPECT_NE(source.find("- (int)area\n{return 1;\n}", implementation), std::string::npos) << source;
  EXPECT_EQ(source.find("Foo_fast"), std::string::npos) << source;
  EXPECT_EQ(source.find("(int)b"), std::string::npos) << source;
  EXPECT_NE(source.find("\n@implementation Foo(Extras)\n\n@end\n"), std::string::npos) << source;
  // Public classes keep their interface out of the source.
  EXPECT_EQ(source.find("@interface"), std::string::npos) << source;
}

// A private class, and one without an attribute list (access 0), write
// their "@interface" section into the source ahead of "@implementation".
TEST(ClassTranslation, PrivateClassInterfaceInSource) {
  for (const char *head : {"@@class(access = private) Foo : ZQ_Root @@end", "@@class Foo : ZQ_Root @@end"}) {
    Translator t;
    t.compile(head);
    const std::string source = t.source();
    const size_t interface = source.find("\n\n@interface Foo:ZQ_Root\n{\n}\n");
    ASSERT_NE(interface, std::string::npos) << head << "\n" << source;
    EXPECT_LT(interface, source.find("\n@implementation Foo\n"));
  }
}

// The HTML page: class methods listed in the order they declared
// themselves (b, A), documented sorted without regard to case (A, b); the
// superclass is a link into the package page.
TEST(ClassTranslation, HtmlPage) {
  Translator t;
  t.compile(k_classes);
  const std::string html = t.html();
  const size_t page = html.find("<P><FONT SIZE=\"+2\">\nFoo</FONT><P>\n<B>Inherits from:</B> "
                                "<A HREF=\"../Shapes/Geometry.html\">Bar</A><P>\n<B>Declared in:</B> "
                                "Shapes/Geometry.h\n\n\n<UL>\n<P>Description forthcoming.\n</UL>\n\n");
  ASSERT_NE(page, std::string::npos) << html;
  const size_t index_b = html.find("<A HREF=\"#Foo_b\">b</A>", page);
  const size_t index_a = html.find("<A HREF=\"#Foo_A\">A</A>", page);
  const size_t definitions = html.find("<B>Class Method Definitions</B>", page);
  const size_t doc_a = html.find("<a name=\"Foo_A\">A</a>", page);
  const size_t doc_b = html.find("<a name=\"Foo_b\">b</a>", page);
  ASSERT_NE(definitions, std::string::npos);
  EXPECT_LT(index_b, index_a);
  EXPECT_LT(index_a, definitions);
  EXPECT_LT(definitions, doc_a);
  EXPECT_LT(doc_a, doc_b);
  EXPECT_EQ(html.find("Foo_twice"), std::string::npos);  // compile-time methods stay off the page
}

}  // namespace class_translation_test
