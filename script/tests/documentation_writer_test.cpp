// The documentation writers: class records found by name (a class and its
// categories share one), the registry's contents page (sorted on a copy,
// case ignored, first record left out), link chains that stop at a record
// already visited, and the reset.
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "script/core/kom_fault_lists.h"
#include "script/session/kom_global.h"
#include "script/session/kos_class_declaration.h"
#include "script/session/kos_documentation_writer.h"
#include "script/tests/support/kom_test_doubles.h"

#include <gtest/gtest.h>

#include <string>

namespace documentation_writer_test {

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
  KOS_Contents_Documentation_Writer *writer() {
    return dynamic_cast<KOS_Contents_Documentation_Writer *>(g->documentation_writer);
  }
  KOS_Class_Documentation_Writer *record(const char *name) {
    ZQ_Ref<KOF_String> n(zq_string(name));
    return writer()->KOS_record_named(n.get());
  }
  std::string contents(const char *collection) {
    ZQ_Ref<KOF_String> out(zq_string("")), c(zq_string(collection));
    g->KOM_write_documentation_contents_with(out.get(), c.get());
    return KOF_text(out.get());
  }
};

size_t count(const std::string &text, const std::string &part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

// A class and its category share one record, made by the class with its
// superclass and package; a category read first makes a record without.
TEST(DocumentationWriters, RecordsByClassName) {
  Translator t;
  ASSERT_TRUE(t.compile("@@package (name = Geometry, collection = Shapes)\n"
                        "@@class (access = public) Foo : Bar @@end\n@@class () Foo (Extras) @@end\n@@end\n"))
      << t.faults();
  ASSERT_NE(t.writer(), nullptr);
  KOS_Class_Documentation_Writer *foo = t.record("Foo");
  ASSERT_NE(foo, nullptr);
  EXPECT_EQ(KOF_text(foo->get_KOS_record_superclass_name()), "Bar");
  EXPECT_NE(foo->get_KOS_declaring_package(), nullptr);
  EXPECT_EQ(foo->get_KOS_declaration_blocks()->length, 2u);
  EXPECT_EQ(foo->get_KOS_documented_class(), foo->get_KOS_declaration_blocks()->elements[0]);
  EXPECT_EQ(t.writer()->get_KOS_class_records()->length, 2u);  // the global class, Foo

  ASSERT_TRUE(t.compile("@@class () Foo (Extras) @@end\n@@class (access = public) Foo : Bar @@end\n")) << t.faults();
  foo = t.record("Foo");
  ASSERT_NE(foo, nullptr);
  EXPECT_EQ(foo->get_KOS_record_superclass_name()->length, 0u);
  EXPECT_EQ(foo->get_KOS_documented_class(), nullptr);
  EXPECT_EQ(foo->get_KOS_declaring_package(), nullptr);
}

// The contents table lists the collection's classes sorted without regard
// to case, never the first (global) record, and leaves the registry's
// order alone; another collection's page has an empty table.
TEST(DocumentationWriters, ContentsPage) {
  Translator t;
  ASSERT_TRUE(t.compile("@@package (name = Geometry, collection = Shapes)\n"
                        "@@class (access = public) Zeta : Bar @@end\n@@class (access = public) alpha : Bar @@end\n"
                        "@@end\n@@class (access = public) Loose : Bar @@end\n"))
      << t.faults();
  const std::string page = t.contents("Shapes");
  EXPECT_EQ(page.rfind("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>\n<head>\n"
                       "<title>Table Of Contents</title>\n",
                       0),
            0u);
  const std::string table =
      "<tr><td align=left valign=top nowrap>&bull; <A HREF=\"Geometry.html\" TARGET=\"_right\">alpha</A></td></tr>\n"
      "<tr><td align=left valign=top nowrap>&bull; <A HREF=\"Geometry.html\" TARGET=\"_right\">Zeta</A></td></tr>\n"
      "\n</table>\n";
  EXPECT_NE(page.find(table), std::string::npos) << page;
  EXPECT_EQ(page.find("Loose"), std::string::npos);  // no package
  EXPECT_EQ(page.find("KOM_Global"), std::string::npos);
  EXPECT_NE(page.find("\n</font>\n\n</body>\n</html>\n"), std::string::npos);
  KOF_Object_Array *records = t.writer()->get_KOS_class_records();
  ASSERT_EQ(records->length, 4u);
  EXPECT_EQ(KOF_text(static_cast<KOS_Class_Documentation_Writer *>(records->elements[1])->get_KOS_record_class_name()),
            "Zeta");
  const std::string other = t.contents("Elsewhere");
  EXPECT_NE(other.find("TOCSmall\">\n\n</table>\n"), std::string::npos) << other;

  t.writer()->KOS_reset_documentation();
  EXPECT_EQ(records->length, 0u);
  ZQ_Ref<KOF_String> out(zq_string(""));
  t.writer()->KOS_write_class_page(out.get());
  EXPECT_EQ(out->length, 0u);
}

// A class named as its own ancestor, and a two-class cycle: the link chain
// writes each record once and reports; the ancestor search ends.
TEST(DocumentationWriters, CyclesStop) {
  Translator t;
  ASSERT_TRUE(t.compile("@@package (name = Geometry, collection = Shapes)\n"
                        "@@class (access = public) Self : Self @@end\n"
                        "@@class (access = public) A : B @@end\n@@class (access = public) B : A @@end\n@@end\n"))
      << t.faults();
  struct Case {
    const char *name;
    const char *links;
  } cases[] = {
      {"Self", "<A HREF=\"../Shapes/Geometry.html\">Self</A>"},
      {"A", "<A HREF=\"../Shapes/Geometry.html\">A</A> : <A HREF=\"../Shapes/Geometry.html\">B</A>"},
  };
  for (const Case &c : cases) {
    KOS_Class_Documentation_Writer *record = t.record(c.name);
    ASSERT_NE(record, nullptr) << c.name;
    const size_t before = count(t.faults(), "already visited");
    ZQ_Ref<KOF_String> out(zq_string(""));
    record->KOS_write_inheritance_links(out.get());
    EXPECT_EQ(KOF_text(out.get()), c.links);
    EXPECT_EQ(count(t.faults(), "already visited"), before + 1) << t.faults();
    ZQ_Ref<KOF_String> missing(zq_string("Nowhere"));
    EXPECT_EQ(t.writer()->KOS_record_named_from(missing.get(), record), nullptr);
    EXPECT_EQ(count(t.faults(), "already visited"), before + 2) << t.faults();
  }
  ZQ_Ref<KOF_String> b(zq_string("B"));
  EXPECT_EQ(t.writer()->KOS_record_named_from(b.get(), t.record("A")), t.record("B"));
  // The package page ends, with each class page once.
  ZQ_Ref<KOF_String> html(zq_string(""));
  t.g->KOM_write_html_documentation(html.get());
  const std::string page = KOF_text(html.get());
  EXPECT_EQ(count(page, "<FONT SIZE=\"+2\">\nSelf</FONT>"), 1u) << page;
  EXPECT_EQ(count(page, "<B>Inherits from:</B> <A HREF=\"../Shapes/Geometry.html\">Self</A><P>"), 1u) << page;
  EXPECT_NE(page.find("</HTML>\n"), std::string::npos);
}

}  // namespace documentation_writer_test
