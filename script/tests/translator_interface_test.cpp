// The context's translator outputs and the package: the state base reports
// that its outputs need overloading, and the classes that write them are
// reached through it and by name; a package imported by name.
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/tests/support/zq_test_support.h"
#include "foundation/streams/kof_file_streams.h"
#include "script/core/xbi_context.h"
#include "script/session/kom_global.h"
#include "script/session/kos_package.h"
#include "script/tests/support/kom_test_script.h"

#include <fstream>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace translator_interface_test {

namespace {

// A context whose straight translation writes a fixed text.
class Context_Double : public KOM_Global {
 public:
  void KOM_translate_straight(KOF_String *output) override { output->KOF_append_characters_length("int x;\n", 7); }
};

std::string report(const char *selector, const char *class_name) {
  return std::string("Need to overload selector: ") + selector + " for object of class: " + class_name + ".\n";
}

}  // namespace

TEST(TranslatorInterfaces, BasesReportTheNeedToOverload) {
  // The state base: the context's outputs are its class's to write.
  ZQ_Ref<KOM_Context_State> context((new KOM_Context_State)->KOM_init_with_context_mode(nullptr, KOM_MODE_TRANSLATOR));
  ZQ_Ref<KOF_String> text(KOF_new_string("@@class (public) A : ZQ_Root @@end"));
  ZQ_Ref<KOF_String> output(KOF_new_string(""));
  struct Case {
    std::function<void()> call;
    std::string line;
  } cases[] = {
      {[&] { context->KOM_translate_straight(output.get()); }, report("KOM_translate_straight:", "KOM_Context_State")},
      {[&] { context->KOM_translate_interface(output.get()); }, report("KOM_translate_interface:", "KOM_Context_State")},
      {[&] { context->KOM_translate_objc_header_to(output.get(), text.get()); },
       report("KOM_translate_objc_header:to:", "KOM_Context_State")},
      {[&] { context->KOM_translate_objc_source(output.get()); }, report("KOM_translate_objc_source:", "KOM_Context_State")},
      {[&] { context->KOM_write_html_documentation(output.get()); },
       report("KOM_write_html_documentation:", "KOM_Context_State")},
      {[&] { context->KOM_write_node_tree(output.get()); }, report("KOM_write_node_tree:", "KOM_Context_State")},
      {[&] { context->KOM_write_documentation_contents_with(output.get(), text.get()); },
       report("KOM_write_documentation_contents:with:", "KOM_Context_State")},
  };
  for (const Case &c : cases) EXPECT_EQ(stderr_of(c.call), c.line);
  EXPECT_EQ(KOF_text(output.get()), "");  // and nothing was written
}

TEST(TranslatorInterfaces, ImplementationsAreReachedThroughThemAndByName) {
  // The package's head reading and outputs are sendable by name.
  ZQ_Ref<KOS_Package> package((new KOS_Package)->KOS_init_with_context(nullptr));
  for (const char *name : {"KOS_parse_head:", "KOS_write_interface:", "KOS_write_objc_header:", "KOS_write_objc_source:",
                           "KOS_declare", "get_KOS_package_name"})
    EXPECT_TRUE(package->KOF_responds_to_selector(KOF_selector_from_name(name))) << name;

  ZQ_Ref<Context_Double> context(
      static_cast<Context_Double *>((new Context_Double)->KOM_init_with_context_mode(nullptr, KOM_MODE_TRANSLATOR)));
  KOM_Context_State *state = context.get();
  ZQ_Ref<KOF_String> output(KOF_new_string(""));
  EXPECT_EQ(stderr_of([&] { state->KOM_translate_straight(output.get()); }), "");
  EXPECT_EQ(KOF_text(output.get()), "int x;\n");
  for (const char *name : {"KOM_translate_straight:", "KOM_translate_objc_header:to:", "KOM_write_node_tree:"})
    EXPECT_TRUE(state->KOF_responds_to_selector(KOF_selector_from_name(name))) << name;
}

// A package imported by name: its file is read from the file folder,
// preprocessed, and parsed into the program beside what is there.
TEST(PackageImport, ReadsPreprocessesAndParsesTheNamedFile) {
  ZQ_Temporary_Folder folder("kom_package");
  std::ofstream(folder.file("Geometry.KOM")) << "#define SIDE 4\nint area(int w) { return w * SIDE; }\narea(2);\n";
  std::ofstream(folder.file("Plain.KOM")) << "int plain = 7; plain;";
  ZQ_Ref<KOF_String> directory(KOF_new_string(folder.path() + "/"));
  KOF_String *saved = KOF_File_Stream::get_KOF_default_directory();
  KOF_File_Stream::set_KOF_default_directory(directory.get());
  KOM_Test_Script s;
  auto import = [&](const char *name) {
    ZQ_Ref<KOF_String> text(KOF_new_string(name));
    return KOS_Package::KOS_import_package_named_into(text.get(), s.g) != 0;
  };
  // Without a program there is nothing to import into.
  s.g->KOM_reset_with_builtin_declaration();
  EXPECT_FALSE(import("Plain"));
  ASSERT_TRUE(s.compile("int x = 1;"));
  for (const char *refused : {"Missing", "../Geometry", "sub/Geometry", ".hidden", ""})
    EXPECT_FALSE(import(refused)) << refused;
  EXPECT_NE(s.compiler_faults().find("Package name is not a plain file name."), std::string::npos);
  EXPECT_NE(s.compiler_faults().find("Package file could not be read."), std::string::npos);
  ASSERT_TRUE(import("Geometry")) << s.compiler_faults();
  RTK_Register r{};
  ASSERT_TRUE(s.run(&r)) << s.runtime_faults();
  EXPECT_EQ(r.RTK_register_value.RTK_int, 8);
  ASSERT_TRUE(import("Plain")) << s.compiler_faults();
  ASSERT_TRUE(s.run(&r)) << s.runtime_faults();
  EXPECT_EQ(r.RTK_register_value.RTK_int, 7);
  KOF_File_Stream::set_KOF_default_directory(saved);
  EXPECT_TRUE(KOS_Package::KOF_class_record()->KOF_responds_to_selector(
      KOF_selector_from_name("KOS_import_package_named:into:")));
}

}  // namespace translator_interface_test
