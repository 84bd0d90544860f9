// The translator's import registry and its template and alias database,
// made by the real script context.
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/session/kom_global.h"
#include "script/session/kos_alias_database.h"
#include "script/session/kos_collection_paths.h"
#include "script/tests/support/kom_test_doubles.h"
#include "script/tests/support/kom_test_script.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace collection_alias_test {

std::string text_of(KOF_String *s) { return s ? KOF_text(s) : std::string("<nil>"); }

KOF_String *name(const char *text) { return zq_string(text); }

struct Translator : KOM_Test_Script {
  Translator() : KOM_Test_Script(0, KOM_MODE_TRANSLATOR) {}
  KOS_Collection_Paths *paths() { return dynamic_cast<KOS_Collection_Paths *>(g->collection_paths); }
  KOS_Alias_Database *aliases() { return dynamic_cast<KOS_Alias_Database *>(g->alias_database); }
};

TEST(CollectionPaths, RegistryByNameAndTemplateType) {
  Translator t;
  ASSERT_NE(t.paths(), nullptr);
  ASSERT_NE(t.aliases(), nullptr);
  ZQ_Ref<KOF_String> graphs(name("Graphs")), a(name("A")), b(name("B"));
  KOS_Collection_Paths *paths = t.paths();
  EXPECT_TRUE(paths->KOS_register_import_name(nullptr, graphs.get()));
  EXPECT_FALSE(paths->KOS_register_import_name(nullptr, graphs.get()));
  // The same package with two template types: two entries, and neither
  // is the untyped one.
  ZQ_Ref<KOF_String> lists(name("Lists"));
  const char *with_a[] = {"translator", "-t", "A"};
  t.aliases()->KOS_read_arguments_count(with_a, 3);
  EXPECT_TRUE(paths->KOS_register_import_name(nullptr, lists.get()));
  const char *with_b[] = {"translator", "-t", "B"};
  t.aliases()->KOS_read_arguments_count(with_b, 3);
  EXPECT_TRUE(paths->KOS_register_import_name(nullptr, lists.get()));
  EXPECT_FALSE(paths->KOS_register_import_name(nullptr, lists.get()));
  EXPECT_EQ(paths->get_KOS_imported_names()->get_KOF_length(), 3u);
  EXPECT_EQ(paths->KOS_import_index_for_type(lists.get(), nullptr), 0xFFFFFFFFu);
  EXPECT_EQ(paths->KOS_import_index_for_type(lists.get(), a.get()), 1u);
  EXPECT_EQ(paths->KOS_import_index_for_type(lists.get(), b.get()), 2u);
  EXPECT_EQ(text_of(paths->get_KOS_import_types()->KOF_string_list_element_at_index(0)), "NO TYPE SPECIFIED");
  // The context's reset forgets the imports of the last text.
  t.g->KOM_reset();
  EXPECT_EQ(paths->get_KOS_imported_names()->get_KOF_length(), 0u);
  EXPECT_TRUE(paths->KOS_register_import_name(nullptr, graphs.get()));
}

TEST(CollectionPaths, FoldersAreSettingsAndTheDefaultComesBack) {
  Translator t;
  KOS_Collection_Paths *paths = t.paths();
  const std::string folder = text_of(paths->get_KOS_collection_path());
  EXPECT_NE(folder.find("Quorvel/Collections"), std::string::npos) << folder;
  EXPECT_NE(text_of(paths->get_KOS_interface_path()).find("Quorvel/Interfaces"), std::string::npos);
  ZQ_Ref<KOF_String> other(name("/srv/packages"));
  paths->set_KOS_collection_path(other.get());
  EXPECT_EQ(text_of(paths->KOS_folder_for_target(KOM_TARGET_PACKAGE_SOURCES)), "/srv/packages");
  EXPECT_EQ(paths->KOS_folder_for_target(KOM_TARGET_INTERFACE_FILES), paths->get_KOS_interface_path());
  paths->set_KOS_collection_path(nullptr);
  EXPECT_EQ(text_of(paths->get_KOS_collection_path()), folder);
  // An interpreter has neither part.
  KOM_Test_Script interpreter;
  EXPECT_EQ(interpreter.g->collection_paths, nullptr);
  EXPECT_EQ(interpreter.g->alias_database, nullptr);
}

TEST(AliasDatabase, CommandLineOptions) {
  struct Case {
    std::vector<const char *> arguments;
    const char *type, *type_class, *collection;
    uint8_t type_given;
    const char *printed;
  };
  const Case cases[] = {
      {{"translator"}, "ZQTYPE", "ZQTYPE", "KOF", 0, ""},
      {{"translator", "-t", "Point", "-i"}, "Indirect_Point", "Point", "KOF", 1, ""},
      {{"translator", "--type", "Point", "--indirection"}, "Indirect_Point", "Point", "KOF", 1, ""},
      {{"translator", "-tPoint"}, "Point", "Point", "KOF", 1, ""},
      {{"translator", "-c", "Shapes", "-cGeometry"}, "ZQTYPE", "ZQTYPE", "Geometry", 0, ""},
      {{"translator", "--collection", "Shapes", "-x", "plain"}, "ZQTYPE", "ZQTYPE", "Shapes", 0, ""},
      {{"translator", "-t", "Point", "-c"}, "Point", "Point", "KOF", 1, "Mandatory collection name not found.\n"},
      {{"translator", "-c", "Shapes", "-t"}, "ZQTYPE", "ZQTYPE", "Shapes", 0, "Mandatory type name not found.\n"},
  };
  Translator t;
  for (const Case &c : cases) {
    ZQ_Ref<KOS_Alias_Database> aliases((new KOS_Alias_Database)->KOS_init_defaults_with_context(t.g));
    testing::internal::CaptureStderr();
    aliases->KOS_read_arguments_count(c.arguments.data(), uint32_t(c.arguments.size()));
    const std::string printed = testing::internal::GetCapturedStderr();
    const std::string label = c.arguments.size() > 1 ? c.arguments[1] : "(none)";
    EXPECT_EQ(text_of(aliases->get_KOS_template_type()), c.type) << label;
    EXPECT_EQ(text_of(aliases->get_KOS_template_class()), c.type_class) << label;
    EXPECT_EQ(text_of(aliases->get_KOS_template_collection()), c.collection) << label;
    EXPECT_EQ(aliases->get_KOS_type_given(), c.type_given) << label;
    EXPECT_EQ(printed, c.printed) << label;
  }
}

TEST(AliasDatabase, ExpandsMarkersThenTheLibrarysAliasTable) {
  Translator t;
  KOS_Alias_Database *aliases = t.aliases();
  // The library's table is read when the context makes the database.
  ASSERT_GT(aliases->KOS_alias_count(), 0u);
  const char *arguments[] = {"translator", "-t", "Point", "-c", "Shapes"};
  aliases->KOS_read_arguments_count(arguments, 5);
  struct Case {
    const char *text, *expanded;
  };
  const Case cases[] = {
      {"List<T>Of<C>", "ListPointOfShapes"},
      {"<TC>_<T>", "Point_Point"},
      {"KOF_Point_Array", "KOG_Point_Array"},
      {"plain", "plain"},
  };
  for (const Case &c : cases) {
    ZQ_Ref<KOF_String> text(name(c.text));
    aliases->KOS_expand_templates(text.get());
    EXPECT_EQ(text_of(text.get()), c.expanded) << c.text;
  }
}

TEST(AliasDatabase, TableRowsOfAnyLengthAndALastRowWithoutLineFeed) {
  ZQ_Temporary_Folder folder("kom_alias");
  const std::string long_word(5000, 'w');
  const std::string path = folder.path() + "/table";
  std::ofstream(path) << "AB x ab y z\n" << long_word << " x LONG y z\nlate x early y z";
  Translator t;
  ZQ_Ref<KOS_Alias_Database> aliases((new KOS_Alias_Database)->KOS_init_defaults_with_context(t.g));
  ZQ_Ref<KOF_String> table(name(path.c_str()));
  ASSERT_TRUE(aliases->KOS_read_alias_table_at_path(table.get()));
  EXPECT_EQ(aliases->KOS_alias_count(), 3u);
  ZQ_Ref<KOF_String> text(name(("AB " + long_word + " late").c_str()));
  aliases->KOS_expand_templates(text.get());
  EXPECT_EQ(text_of(text.get()), "ab LONG early");
  // An incomplete row is not taken.
  ZQ_Ref<KOF_String> partial(name("p q r"));
  aliases->KOS_read_alias_text(partial.get());
  EXPECT_EQ(aliases->KOS_alias_count(), 3u);
  ZQ_Ref<KOF_String> missing(name((folder.path() + "/none").c_str()));
  // The line goes to standard output (the shared stream), not the console.
  std::string out;
  const std::string err = stderr_of([&] { out = stdout_of([&] { EXPECT_FALSE(aliases->KOS_read_alias_table_at_path(missing.get())); }); });
  EXPECT_EQ(out, "Alias file can not be opened.\n");
  EXPECT_EQ(err, "");
}

}  // namespace collection_alias_test
