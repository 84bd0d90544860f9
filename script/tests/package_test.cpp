// Packages: the head decides whether the body is read (a package read
// before is skipped without building any of it), the package is current
// while it is read, and it writes its interface, header, source and HTML
// page.
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/kom_fault_lists.h"
#include "script/parser/kos_expression.h"
#include "script/session/kom_global.h"
#include "script/session/kos_collection_paths.h"
#include "script/session/kos_package.h"
#include "script/tests/support/kom_test_doubles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ctime>
#include <regex>
#include <string>
#include <vector>

namespace package_test {

namespace {

struct Translator {
  KOM_Global *g;
  explicit Translator(uint32_t mode = KOM_MODE_TRANSLATOR) {
    g = (new KOM_Global)->KOM_init_with_context_mode(nullptr, mode);
    g->protective_security = 1;  // quiet
  }
  ~Translator() { g->KOF_release(); }
  bool compile(const std::string &text) {
    g->KOM_reset_with_builtin_declaration();
    return parse(text);
  }
  bool parse(const std::string &text) {
    KOS_Fault_List *list = g->get_KOM_compiler_faults();
    list->threshold = 1;
    list->record_mode = KOM_RECORD_MESSAGE;
    ZQ_Ref<KOF_String> source(zq_string(text));
    return g->KOM_execute_text(source.get());
  }
  std::string faults() { return KOF_text(g->get_KOM_compiler_faults()->get_KOM_fault_text()); }
  std::vector<KOS_Package *> packages() {
    std::vector<KOS_Package *> found;
    auto *root = dynamic_cast<KOS_Expression *>(g->root_node);
    auto *body = dynamic_cast<KOS_Expression *>(root->KOS_subnodes->elements[0]);
    for (uint32_t i = 0; i < body->KOS_subnodes->length; ++i)
      if (auto *p = dynamic_cast<KOS_Package *>(static_cast<ZQ_Root *>(body->KOS_subnodes->elements[i])))
        found.push_back(p);
    return found;
  }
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
  std::string interface() { return write([this](KOF_String *o) { g->KOM_translate_interface(o); }); }
  std::string html() { return write([this](KOF_String *o) { g->KOM_write_html_documentation(o); }); }
};

size_t count(const std::string &text, const std::string &part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

// A second package of the same name is reported and its body is neither
// built nor written; after a reset the name reads again.
TEST(Packages, ReadOncePerName) {
  Translator t;
  const std::string text =
      "@@package (name = Geometry, collection = Shapes)\n@@refer (class = Bar);\n@@end\n"
      "@@package (name = Geometry, collection = Shapes)\n@@refer (class = Baz);\n"
      "@@class (access = public) Foo : Bar\n@@end\n"
      "@@documentation(encoding = html, description = overview) Not a @@class here. @@end\n@@end\n"
      "@@refer (class = After);\n";
  ASSERT_TRUE(t.compile(text)) << t.faults();
  EXPECT_EQ(count(t.faults(), "Cannot import primary package. It must have been imported before"), 1u) << t.faults();
  std::vector<KOS_Package *> packages = t.packages();
  ASSERT_EQ(packages.size(), 2u);
  EXPECT_EQ(packages[0]->get_KOS_reads_contents(), 1);
  EXPECT_EQ(packages[1]->get_KOS_reads_contents(), 0);
  EXPECT_EQ(packages[1]->KOS_subnodes->length, 3u);  // word, head, "@@end": no body
  EXPECT_EQ(t.g->primary_package, packages[0]);
  EXPECT_EQ(t.g->current_package, nullptr);
  const std::string header = t.header();
  EXPECT_NE(header.find("@class Bar;"), std::string::npos) << header;
  EXPECT_EQ(header.find("Baz"), std::string::npos) << header;
  EXPECT_EQ(header.find("Foo"), std::string::npos) << header;
  EXPECT_NE(header.find("@class After;"), std::string::npos) << header;  // the text after the skipped body

  ASSERT_TRUE(t.compile("@@package (name = Geometry)\n@@refer (class = Baz);\n@@end\n")) << t.faults();
  EXPECT_EQ(t.faults().find("Cannot import"), std::string::npos) << t.faults();
  EXPECT_NE(t.header().find("@class Baz;"), std::string::npos);
}

// Heads without a list or a name are reported and skipped; in interpreter
// mode the package reports the embedded state and is read all the same.
TEST(Packages, HeadFaults) {
  struct Case {
    uint32_t mode;
    const char *text;
    const char *fault;
    uint8_t reads;
  } cases[] = {
      {KOM_MODE_TRANSLATOR, "@@package @@refer (class = Bar); @@end",
       "Package is parameterless (has no name) and cannot be imported", 0},
      {KOM_MODE_TRANSLATOR, "@@package (collection = Shapes) @@refer (class = Bar); @@end",
       "Package is nameless and cannot be imported", 0},
      {KOM_MODE_INTERPRETER, "@@package (name = Geometry) @@end",
       "Cannot import primary package into an embedded state.", 1},
  };
  for (const Case &c : cases) {
    Translator t(c.mode);
    t.compile(c.text);
    EXPECT_NE(t.faults().find(c.fault), std::string::npos) << c.text << "\n" << t.faults();
    std::vector<KOS_Package *> packages = t.packages();
    ASSERT_EQ(packages.size(), 1u) << c.text;
    EXPECT_EQ(packages[0]->get_KOS_reads_contents(), c.reads) << c.text;
  }
}

// The source opens with the package's own header import: by collection
// for target 1, by name for target 2. A private package writes no
// interface and no header, and its source all the same.
TEST(Packages, OutputsByTargetAndAccess) {
  Translator t;
  ASSERT_TRUE(t.compile("@@package (name = Geometry, collection = Shapes)\n@@refer (class = Bar);\n@@end\n"))
      << t.faults();
  const std::string source = t.source();
  EXPECT_NE(source.find("\n#import <Shapes/Geometry.h>\n"), std::string::npos) << source;
  const std::string interface = t.interface();
  EXPECT_NE(interface.find("\n@@package(name=Geometry,collection=Shapes)\n\n"), std::string::npos) << interface;
  EXPECT_NE(interface.find("\n@@end\n\n"), std::string::npos) << interface;
  t.g->translation_target = KOM_TARGET_INTERFACE_FILES;
  EXPECT_NE(t.source().find("\n#import \"Geometry.h\"\n"), std::string::npos) << t.source();

  Translator p;
  ASSERT_TRUE(p.compile("@@package (name = Hidden, access = private)\n@@refer (class = Bar);\n@@end\n"))
      << p.faults();
  EXPECT_EQ(p.interface().find("Hidden"), std::string::npos) << p.interface();
  EXPECT_EQ(p.header().find("@class Bar"), std::string::npos) << p.header();
  EXPECT_NE(p.source().find("#import \"Hidden.h\""), std::string::npos) << p.source();
}

// The HTML page: frame, heading table with both names (escaped), footer
// with the time of writing.
TEST(Packages, HtmlPage) {
  // The footer's zone name.
  const char *saved = std::getenv("TZ");
  const std::string saved_tz = saved ? saved : "";
  setenv("TZ", "UTC", 1);
  tzset();
  Translator t;
  ASSERT_TRUE(t.compile("@@package (name = Geometry, collection = Shapes)\n@@end\n")) << t.faults();
  const std::string html = t.html();
  EXPECT_EQ(html.rfind("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<HTML>\n<HEAD>\n"
                       "<TITLE>Geometry - Shapes</TITLE>\n",
                       0),
            0u)
      << html;
  EXPECT_NE(html.find("NOWRAP>Package:</TD><TD VALIGN=TOP BGCOLOR=\"#CCCCFF\" NOWRAP>Geometry</TD>"),
            std::string::npos);
  EXPECT_NE(html.find("NOWRAP>Collection:</TD><TD VALIGN=TOP BGCOLOR=\"#CCCCFF\" NOWRAP>Shapes</TD>\n</TR>\n"
                      "\n</TABLE><BR>\n"),
            std::string::npos);
  const std::regex footer(
      "\n<BR>\n<HR><BR>\n<FONT SIZE=1>\n[^\n]+\n\\(KOM2 \\[V0\\.802\\]: Synthesized by KOM2 on "
      "[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} UTC\\)\n</FONT>\n\n</BODY>\n</HTML>\n$");
  EXPECT_TRUE(std::regex_search(html, footer)) << html;
  if (saved) setenv("TZ", saved_tz.c_str(), 1);
  else unsetenv("TZ");
  tzset();

  ZQ_Ref<KOF_String> escaped(zq_string(""));
  KOS_append_html_escaped(escaped.get(), "a<b>&\"c", 7);
  EXPECT_EQ(KOF_text(escaped.get()), "a&lt;b&gt;&amp;&quot;c");
}

// A package inside another is current while it is read; the outer one
// stays primary.
TEST(Packages, NestedPackagesKeepThePrimary) {
  Translator t;
  ASSERT_TRUE(t.compile("@@package (name = Outer) @@package (name = Inner) @@refer (class = Bar); @@end @@end"))
      << t.faults();
  std::vector<KOS_Package *> packages = t.packages();
  ASSERT_EQ(packages.size(), 1u);
  EXPECT_EQ(t.g->primary_package, packages[0]);
  EXPECT_EQ(t.g->current_package, nullptr);
  EXPECT_NE(t.header().find("@class Bar;"), std::string::npos) << t.header();
}

}  // namespace package_test

namespace package_test {

// A package that an import statement reads registers itself while the
// import is under way and reads its body; importing it again reads
// nothing.
TEST(Packages, ImportedPackageReadsItsBody) {
  Translator t;
  auto write = [](auto writer) { return Translator::write(writer); };
  ZQ_Temporary_Folder folder("kom_package");
  auto *paths = dynamic_cast<KOS_Collection_Paths *>(t.g->collection_paths);
  ZQ_Ref<KOF_String> collections(zq_string(folder.file("Collections")));
  paths->set_KOS_collection_path(collections.get());
  std::filesystem::create_directories(folder.file("Collections/Shapes"));
  std::ofstream(folder.file("Collections/Shapes/Units.KOM"))
      << "@@package (name = Units, collection = Shapes)\n@@refer (class = Meter);\n@@end\n";
  ASSERT_TRUE(t.compile("@@depends (package = Units, collection = Shapes, file = Units);\n"
                        "@@depends (package = Units, collection = Shapes, file = Units);\n"))
      << t.faults();
  EXPECT_EQ(t.faults().find("Cannot import primary package"), std::string::npos) << t.faults();
  const std::string straight = write([this_g = t.g](KOF_String *o) { this_g->KOM_translate_straight(o); });
  EXPECT_EQ(count(straight, "@@refer(class=Meter);"), 1u) << straight;  // the body, read once
  EXPECT_EQ(count(t.header(), "#import <Shapes/Units.h>"), 2u) << t.header();
}

}  // namespace package_test
