// The translator's outputs through the script context: the banners, the
// header's notice and guard, the current-node set-up, the literal
// translations of "@@constant", "@@refer" forward declarations and the
// translation statements that carry such forms.
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/kom_fault_lists.h"
#include "script/parser/kos_declaration_statement.h"
#include "script/parser/kos_expression.h"
#include "script/parser/kos_identifier.h"
#include "script/session/kom_global.h"
#include "script/core/rtk_type.h"
#include "script/parser/kos_token.h"
#include "script/session/kos_collection_paths.h"
#include "script/session/kos_import_statement.h"
#include "script/session/kos_translation_forms.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace translator_output_test {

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
  KOS_Expression *body() {
    auto *root = dynamic_cast<KOS_Expression *>(g->root_node);
    return dynamic_cast<KOS_Expression *>(root->KOS_subnodes->elements[0]);
  }
  std::string straight() { return write([this](KOF_String *o) { g->KOM_translate_straight(o); }); }
  std::string header(const char *guard = "G") {
    ZQ_Ref<KOF_String> name(zq_string(guard));
    return write([&](KOF_String *o) { g->KOM_translate_objc_header_to(o, name.get()); });
  }
  std::string source() { return write([this](KOF_String *o) { g->KOM_translate_objc_source(o); }); }
  std::string interface() { return write([this](KOF_String *o) { g->KOM_translate_interface(o); }); }
  template <class Writer>
  static std::string write(Writer writer) {
    ZQ_Ref<KOF_String> out(zq_string(""));
    writer(out.get());
    return KOF_text(out.get());
  }
};

}  // namespace

// The four source translations open with their banner line and an empty
// line; the header carries the notice and the include guard and ends with
// "#endif"; the Objective-C outputs give the current class back.
TEST(TranslatorOutputs, BannersNoticeAndGuard) {
  Translator t;
  ASSERT_TRUE(t.compile("@@refer (class = Bar);")) << t.faults();
  const std::string straight = t.straight();
  EXPECT_EQ(straight.substr(0, 42), "/* KOM2 [V0.802] Straight Translation */\n\n");
  EXPECT_EQ(straight.find('\n'), 40u);
  EXPECT_EQ(t.interface().substr(0, 37), "/* KOM2 [V0.802] KOI Translation */\n\n");
  EXPECT_EQ(t.source().substr(0, 46), "/* KOM2 [V0.802] Obj-C Source Translation */\n\n");

  KOS_Node_Protocol *sentinel = t.g->root_node;
  t.g->current_class = sentinel;
  const std::string header = t.header("Shapes_Geometry");
  const KOF_C_String notice = KOM_Global::get_ZQI_proprietary_software_notice();
  const std::string opening = "/* KOM2 [V0.802] Obj-C Header Translation */\n\n/*\n" +
                              std::string(notice.char_c_array, notice.length) +
                              "\n*/\n\n#if !defined(KOM_H_Shapes_Geometry)\n#define KOM_H_Shapes_Geometry 1\n\n";
  EXPECT_EQ(header.substr(0, opening.size()), opening);
  EXPECT_EQ(header.substr(opening.size()), "@class Bar;\n\n#endif\n");
  EXPECT_EQ(t.g->current_class, sentinel);  // restored
  EXPECT_EQ(t.g->current_block, t.g->global_declaration);
  EXPECT_EQ(t.g->current_package, nullptr);
  EXPECT_EQ(t.g->current_documentation_writer, t.g->documentation_writer);
  // The straight translation leaves the global class current.
  t.straight();
  EXPECT_EQ(t.g->current_class, t.g->global_declaration);
  EXPECT_EQ(t.g->current_directive_block, t.g->global_declaration);
  // Several outputs from one parse: each the same again.
  EXPECT_EQ(t.header("Shapes_Geometry"), header);
}

// "@@constant": each kind's source translation (nothing in the header).
TEST(TranslatorOutputs, LiteralKinds) {
  struct Case {
    const char *list;
    int32_t kind;
    const char *source;
  } cases[] = {
      {"(class = \"Foo\")", KOS_LITERAL_CLASS, "KOF_class_from_string_cover(@\"Foo\")"},
      {"(class_entry = \"Foo\")", KOS_LITERAL_CLASS_ENTRY, "{\"Foo\", 3U}"},
      {"(class_name = \"Foo\")", KOS_LITERAL_CLASS_NAME,
       "KOF_String_Segment_KOF_link_to_char_c_array_length(a_string_link, \"Foo\", 3U)"},
      {"(key = \"width\")", KOS_LITERAL_KEY, "{\"width\", 5}"},
      {"(key)", KOS_LITERAL_KEY, "{key, 1}"},  // the bare word is its own argument
      {"(method = \"count:with:\")", KOS_LITERAL_METHOD, "@selector(count:with:)"},
      {"(method_name = \"count:\")", KOS_LITERAL_METHOD_NAME, "\"count:\""},
      {"(string = \"abc\")", KOS_LITERAL_STRING,
       "KOF_String_Segment_KOF_link_to_char_c_array_length(a_string_link, \"abc\", 3U)"},
      {"(string = \"a\\tb\")", KOS_LITERAL_STRING,  // the length of the resolved value
       "KOF_String_Segment_KOF_link_to_char_c_array_length(a_string_link, \"a\tb\", 3U)"},
      {"(access = public, string)", KOS_LITERAL_STRING, ""},  // a bare value word has no string
      {"(access = public)", KOS_LITERAL_NONE, ""},
  };
  for (const Case &c : cases) {
    Translator t;
    ASSERT_TRUE(t.compile(std::string("@@constant ") + c.list + ";")) << c.list << t.faults();
    auto *statement = dynamic_cast<KOS_Translation_Statement *>(t.body()->KOS_subnodes->elements[0]);
    ASSERT_NE(statement, nullptr) << c.list;
    auto *literal = dynamic_cast<KOS_Literal_Translation *>(statement->KOS_subnodes->elements[0]);
    ASSERT_NE(literal, nullptr) << c.list;
    EXPECT_EQ(literal->get_KOS_literal_kind(), c.kind) << c.list;
    const std::string banner = "/* KOM2 [V0.802] Obj-C Source Translation */\n\n";
    EXPECT_EQ(t.source(), banner + c.source) << c.list;
    EXPECT_EQ(Translator::write([&](KOF_String *o) { statement->KOS_write_source_text(o); }), "") << c.list;
    if (c.kind == KOS_LITERAL_METHOD) {
      EXPECT_EQ(literal->get_KOS_selector(), KOF_selector_from_name("count:with:"));
    }
    if (c.kind == KOS_LITERAL_STRING || c.kind == KOS_LITERAL_KEY) {
      EXPECT_EQ(literal->KOS_type, RTK_type_pointer);
    }
  }
}

// Inside an attributed block a literal stays a literal: only "@@attributes"
// lists merge into the block's list.
TEST(TranslatorOutputs, LiteralsInAttributedBlocks) {
  Translator t;
  ASSERT_TRUE(t.compile("@@attributed (access = protected) @@constant (string = \"in\"); @@end")) << t.faults();
  EXPECT_NE(t.source().find("a_string_link, \"in\", 2U)"), std::string::npos) << t.source();
}

// A value kind without a string constant, and a method name that is no
// selector, are reported as errors; the literal then writes nothing.
TEST(TranslatorOutputs, LiteralFaults) {
  for (const char *text : {"@@constant (class = Foo);", "@@constant (method = \"1 + 2\");"}) {
    Translator t;
    t.g->get_KOM_compiler_faults()->threshold = 1;
    t.compile(text);
    const std::string faults = t.faults();
    EXPECT_TRUE(faults.find("Literal value is not a string constant.") != std::string::npos ||
                faults.find("Selector is not in the program's image.") != std::string::npos)
        << text << faults;
    EXPECT_EQ(t.source(), "/* KOM2 [V0.802] Obj-C Source Translation */\n\n") << text;
  }
}

// "@@refer": the class name becomes a type name; the "@class" line goes
// into the header at the top level, into the source inside a private
// block, nowhere with its own access private or without a class.
TEST(TranslatorOutputs, ForwardDeclarations) {
  Translator t;
  ASSERT_TRUE(t.compile("@@refer (class = Later); Later *p;")) << t.faults();
  const std::string tail = t.header().substr(t.header().find("1\n\n") + 3);
  EXPECT_EQ(tail.substr(0, 13), "@class Later;") << tail;
  EXPECT_EQ(t.source().find("@class"), std::string::npos);

  ASSERT_TRUE(t.compile("@@attributed (access = private) @@refer (class = Hidden); @@end")) << t.faults();
  EXPECT_EQ(t.header().find("@class"), std::string::npos);
  EXPECT_NE(t.source().find("@class Hidden;"), std::string::npos) << t.source();

  ASSERT_TRUE(t.compile("@@refer (class = Nowhere, access = private);")) << t.faults();
  EXPECT_EQ(t.header().find("@class"), std::string::npos);
  EXPECT_EQ(t.source().find("@class"), std::string::npos);

  ASSERT_TRUE(t.compile("@@refer (access = public);")) << t.faults();
  EXPECT_EQ(t.header().find("@class"), std::string::npos);
}

// A translation statement that holds only a blank reports it and writes
// nothing.
TEST(TranslatorOutputs, TranslationStatementWithoutPrimaryNode) {
  Translator t;
  t.compile("");
  ZQ_Ref<KOS_Translation_Statement> statement(
      static_cast<KOS_Translation_Statement *>((new KOS_Translation_Statement)->KOS_init_with_parent(t.body())));
  auto *blank = new KOS_Filler_Token;
  blank->KOS_init_with_parent(statement.get());
  statement->KOS_add_subnode(blank);
  EXPECT_EQ(Translator::write([&](KOF_String *o) { statement->KOS_write_implementation_text(o); }), "");
  EXPECT_NE(t.faults().find("Translation statement without primary node"), std::string::npos) << t.faults();
}

// "@@function": static definitions go into the source only.
TEST(TranslatorOutputs, FunctionDefinitions) {
  Translator t;
  ASSERT_TRUE(t.compile("@@function static int once(int n) { return n; }\n"
                        "@@function int twice(int n) { return n; }"))
      << t.faults();
  const std::string header = t.header(), source = t.source();
  EXPECT_EQ(header.find("once"), std::string::npos) << header;
  EXPECT_NE(header.find("int twice(int n)"), std::string::npos) << header;
  EXPECT_NE(source.find("static int once(int n)"), std::string::npos) << source;
  EXPECT_NE(source.find("int twice(int n)"), std::string::npos) << source;
  auto *definition = dynamic_cast<KOS_Function_Definition *>(t.body()->KOS_subnodes->elements[0]);
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(definition->get_KOS_access(), 0u);
  RTK_Register r{};
  EXPECT_TRUE(definition->KOS_execute_node_with_thread(t.g->get_KOM_interface_context()));
  (void)r;
}

// Filing a definition's declarations with a scope binds each symbol to
// it; taking them out again unbinds them.
TEST(TranslatorOutputs, RegisteredDeclarationsBindTheirSymbols) {
  Translator t;
  ASSERT_TRUE(t.compile("@@function int twice(int n) { return n; }")) << t.faults();
  auto *definition = dynamic_cast<KOS_Function_Definition *>(t.body()->KOS_subnodes->elements[0]);
  ASSERT_NE(definition, nullptr);
  KOF_Object_Array *declarations = definition->get_KOS_declarations();
  const uint32_t held = declarations->length;
  ZQ_Ref<KOS_Declaration_Statement> declaration(new KOS_Declaration_Statement);
  declaration->KOS_init_with_context(t.g);
  ZQ_Ref<KOS_Common_Identifier> name(new KOS_Common_Identifier);
  name->KOS_init_with_context(t.g);
  declaration->set_KOS_symbol(name.get());
  declarations->KOF_object_array_append_element(declaration.get());
  ZQ_Ref<KOS_Directive_Block> scope(new KOS_Directive_Block);
  scope->KOS_init_with_context(t.g);
  definition->KOS_register_declarations_in(scope.get());
  EXPECT_EQ(name->get_KOS_binding(), scope.get());
  definition->KOS_unregister_declarations_from(scope.get());
  EXPECT_EQ(name->get_KOS_binding(), nullptr);
  declarations->length = held;
  declaration->set_KOS_symbol(nullptr);
}

// The shared writers of translated functions: the name, the header and
// the two standard intros (with the arguments unpacked in order).
TEST(TranslatorOutputs, FunctionHeaderAndStandardIntros) {
  Translator t;
  ASSERT_TRUE(t.compile("@@function void f() { }")) << t.faults();
  auto *definition = dynamic_cast<KOS_Function_Definition *>(t.body()->KOS_subnodes->elements[0]);
  ASSERT_NE(definition, nullptr);
  t.g->current_class = t.g->global_declaration;  // "KOF_Global"
  ZQ_Ref<KOF_String> name(zq_string("area"));
  definition->KOS_append_function_name(name.get());
  EXPECT_EQ(KOF_text(definition->get_KOS_function_name()), "KOF_Global_area");
  definition->KOS_append_function_name(name.get());  // appends again
  EXPECT_EQ(KOF_text(definition->get_KOS_function_name()), "KOF_Global_areaKOF_Global_area");
  definition->get_KOS_function_name()->length = 0;
  definition->KOS_append_function_name(name.get());
  EXPECT_EQ(Translator::write([&](KOF_String *o) { definition->KOS_write_function_header(o); }),
            "static void KOF_Global_area(ZQRTInstance mySelf, ...)\n");

  const std::string body_intro =
      "\nstruct ZQRTU_InstanceValueStruct ZQRT_myValues;\nZQRT_AssignInstanceValueStruct(&ZQRT_myValues, mySelf);"
      "\n\n/*\nZQRT: Method body\n*/\n\n";
  EXPECT_EQ(body_intro.size(), 131u);
  const std::string no_arguments = "\n/*\nZQRT: Method With No Arguments Standard Intro\n*/\n\n";
  EXPECT_EQ(no_arguments.size(), 54u);
  EXPECT_EQ(Translator::write([&](KOF_String *o) { definition->KOS_write_standard_intro(o); }),
            no_arguments + "if(ZQRT_Trace) {ZQRT_LogMethod(KOF_Global, KOF_Global_area, NULL, NULL);}\n\n" + body_intro);

  ZQ_Ref<KOF_String> width(zq_string("width")), height(zq_string("height")), type_int(zq_string("int")),
      type_double(zq_string("double"));
  definition->KOS_add_argument_named_type(width.get(), type_double.get());
  definition->KOS_add_argument_named_type(height.get(), type_int.get());
  const std::string with_arguments =
      "\n/*\nZQRT: Method With Arguments Standard Intro\nPop variable argument stack\n*/\n\n"
      "va_list ZQRT_ap;\nva_start(ZQRT_ap, mySelf);\n\n";
  EXPECT_EQ(with_arguments.size(), 124u);
  EXPECT_EQ(Translator::write([&](KOF_String *o) { definition->KOS_write_standard_intro(o); }),
            with_arguments + "if(ZQRT_Trace) {ZQRT_LogMethod(KOF_Global, KOF_Global_area, ZQRT_ap, NULL);}\n\n" +
                "double width = va_arg(ZQRT_ap, double);\nint height = va_arg(ZQRT_ap, int);\n" +
                "\nva_end(ZQRT_ap);\n\n" + body_intro);
}


namespace {

void write_file(const std::string &path, const std::string &text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A translator whose collections and interface folders are in a
// temporary folder.
struct Import_Translator : Translator {
  ZQ_Temporary_Folder folder{"kom_import"};
  Import_Translator() {
    auto *paths = dynamic_cast<KOS_Collection_Paths *>(g->collection_paths);
    ZQ_Ref<KOF_String> collections(zq_string(folder.file("Collections")));
    paths->set_KOS_collection_path(collections.get());
    paths->interface_path->length = 0;
    paths->interface_path->KOF_append_characters_length(folder.file("Interfaces").data(),
                                                        uint32_t(folder.file("Interfaces").size()));
  }
  // The import statements at the top level, in order.
  std::vector<KOS_Import_Statement *> imports() {
    std::vector<KOS_Import_Statement *> found;
    KOF_Object_Array *nodes = body()->KOS_subnodes;
    for (uint32_t i = 0; i < nodes->length; ++i)
      if (auto *statement = dynamic_cast<KOS_Statement *>(static_cast<ZQ_Root *>(nodes->elements[i])))
        if (auto *import = dynamic_cast<KOS_Import_Statement *>(statement->KOS_subnodes->elements[0]))
          found.push_back(import);
    return found;
  }
};

}  // namespace

// "@@depends": the package source is found by its file attribute in the
// collection, parsed once per name and type, and written as "#import".
TEST(TranslatorImports, PackagesAreReadOnceAndWrittenAsImports) {
  Import_Translator t;
  write_file(t.folder.file("Collections/Shapes/Point.KOM"), "@@refer (class = Point);\n");
  const char *text =
      "@@depends (package = Geometry, collection = Shapes, file = Point);\n"
      "@@depends (package = Geometry, collection = Shapes, file = Point);\n"
      "@@depends (package = Geometry, collection = Shapes, file = Point, type_name = Size);\n";
  ASSERT_TRUE(t.compile(text)) << t.faults();
  std::vector<KOS_Import_Statement *> imports = t.imports();
  ASSERT_EQ(imports.size(), 3u);
  EXPECT_EQ(imports[0]->KOS_subnodes->length, 3u);  // word, list, the parsed package
  EXPECT_EQ(imports[1]->KOS_subnodes->length, 2u);  // already imported
  EXPECT_EQ(imports[2]->KOS_subnodes->length, 3u);  // another type: imported again
  EXPECT_EQ(KOF_text(imports[0]->get_KOS_collection_name()), "Shapes");
  auto *paths = dynamic_cast<KOS_Collection_Paths *>(t.g->collection_paths);
  EXPECT_EQ(paths->import_states->length, 2u);
  EXPECT_EQ(paths->import_states->elements[0], uint32_t(KOS_IMPORT_PARSED));

  const std::string header = t.header();
  EXPECT_NE(header.find("#import <Shapes/Geometry.h>\n"), std::string::npos) << header;
  EXPECT_EQ(header.find("Point"), std::string::npos) << header;  // the line alone
  EXPECT_NE(t.straight().find("@@refer(class=Point);"), std::string::npos) << t.straight();  // the parsed package
  // Public at the top level: nothing in the source.
  EXPECT_EQ(t.source().find("#import"), std::string::npos);
  t.g->translation_target = KOM_TARGET_INTERFACE_FILES;
  EXPECT_NE(t.header().find("#import \"Geometry.h\"\n"), std::string::npos);
  EXPECT_NE(t.straight().find("\n#depends"), std::string::npos);
}

// An interface file in the collection is taken before the source; with
// target 2 the interface folder is read.
TEST(TranslatorImports, InterfaceFilesComeFirst) {
  Import_Translator t;
  write_file(t.folder.file("Collections/Shapes/Geometry.KOI"), "@@refer (class = FromInterface);\n");
  write_file(t.folder.file("Interfaces/Geometry.KOI"), "@@refer (class = FromTarget2);\n");
  ASSERT_TRUE(t.compile("@@depends (package = \"Geometry\", collection = Shapes);")) << t.faults();
  EXPECT_NE(t.straight().find("class=FromInterface"), std::string::npos) << t.straight();
  t.g->translation_target = KOM_TARGET_INTERFACE_FILES;
  ASSERT_TRUE(t.compile("@@depends (package = \"Geometry\", collection = Shapes);")) << t.faults();
  EXPECT_NE(t.straight().find("class=FromTarget2"), std::string::npos) << t.straight();
  // Forward references import nothing while parsing.
  t.g->translation_target = KOM_TARGET_PACKAGE_SOURCES;
  ASSERT_TRUE(t.compile("@@depends (package = Geometry, collection = Shapes, reference = forward);")) << t.faults();
  EXPECT_EQ(t.imports()[0]->KOS_subnodes->length, 2u);
  EXPECT_NE(t.header().find("#import <Shapes/Geometry.h>"), std::string::npos);
}

// Names that could leave the folders are refused before any file is read.
TEST(TranslatorImports, NamesStayInsideTheFolders) {
  Import_Translator t;
  write_file(t.folder.file("outside.KOI"), "@@refer (class = Escaped);\n");
  write_file(t.folder.file("Collections/a/b/Geometry.KOI"), "@@refer (class = Nested);\n");
  for (const char *text : {"@@depends (package = \"../outside\");", "@@depends (package = \"../../etc/passwd\");",
                           "@@depends (package = Geometry, collection = \"a/b\");",
                           "@@depends (package = Geometry, file = \"../outside\");"}) {
    t.compile(text);
    EXPECT_NE(t.faults().find("Import name is not a single name"), std::string::npos) << text << t.faults();
    ASSERT_EQ(t.imports().size(), 1u) << text;
    EXPECT_EQ(t.imports()[0]->KOS_subnodes->length, 2u) << text;  // nothing parsed
  }
  // A missing list or package name is reported.
  t.compile("@@depends (collection = Shapes);");
  EXPECT_NE(t.faults().find("No package attribute in import statement"), std::string::npos) << t.faults();
}

// A package or file value that is no single token (an expression, a
// parenthesised group, an unquoted path) is refused with the one level-3
// report and nothing is imported; a single token of any kind is taken.
TEST(TranslatorImports, APackageValueThatIsNoTokenIsRefused) {
  const char *const k_limit =
      "Package name needs to be a token or string constant (implementation limit needs to be fixed).";
  const char *const k_file_limit =
      "File name needs to be a token or string constant (implementation limit needs to be fixed).";
  const struct {
    const char *text, *report;
  } cases[] = {{"@@depends (package = (a));", k_limit},
               {"@@depends (package = a + b);", k_limit},
               {"@@depends (package = a + b, collection = Shapes, file = Point);", k_limit},
               {"@@depends (package = Missing, collection = Shapes, file = (Point));", k_file_limit}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    Import_Translator t;
    write_file(t.folder.file("Collections/Shapes/Point.KOM"), "@@refer (class = Point);\n");
    t.compile(c.text);
    const std::string faults = t.faults();
    EXPECT_NE(faults.find(c.report), std::string::npos) << faults;
    EXPECT_EQ(faults.find("more than one non-white segment"), std::string::npos) << faults;
    EXPECT_EQ(faults.find("Import name is not a single name"), std::string::npos) << faults;
    KOS_Fault_List *list = t.g->get_KOM_compiler_faults();
    ASSERT_EQ(list->get_KOM_fault_count(), 1u) << faults;
    ASSERT_EQ(t.imports().size(), 1u);
    EXPECT_EQ(t.imports()[0]->KOS_subnodes->length, 2u);  // nothing parsed
  }
  // A number is a single token: taken by its text.
  Import_Translator t;
  write_file(t.folder.file("Collections/42.KOI"), "@@refer (class = Numbered);\n");
  ASSERT_TRUE(t.compile("@@depends (package = 42);")) << t.faults();
  EXPECT_NE(t.straight().find("class=Numbered"), std::string::npos) << t.straight();
}

// A package written without quotes (a path) is no single token and is
// refused, and each output that asks for the import line reports the
// missing name once:
// that report quotes the statement's own text, whose writing asks for the
// import line again, which must not report again from inside the report
// (it used to recurse until the stack ran out).
TEST(TranslatorImports, AnUnquotedPathIsRefusedWithOneReport) {
  const auto occurrences = [](const std::string &text, const std::string &part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
  };
  for (const char *text : {"@@depends (package = a/b);", "@@depends (package = ../../etc/passwd, collection = Shapes);",
                           "@@depends (package = a/b, file = c);"}) {
    SCOPED_TRACE(text);
    Import_Translator t;
    t.compile(text);
    EXPECT_EQ(occurrences(t.faults(), "Package name needs to be a token or string constant"), 1u) << t.faults();
    ASSERT_EQ(t.imports().size(), 1u);
    EXPECT_EQ(t.imports()[0]->KOS_subnodes->length, 2u);  // nothing parsed
    // The header writes the import line (one report); the source does not
    // (none).
    for (int output = 0; output < 2; ++output) {
      t.g->get_KOM_compiler_faults()->KOM_reset_faults();
      if (output == 0) t.header();
      else t.source();
      const uint32_t expected = output == 0 ? 1u : 0u;
      EXPECT_EQ(t.g->get_KOM_compiler_faults()->get_KOM_fault_count(), expected) << output << ": " << t.faults();
      EXPECT_EQ(occurrences(t.faults(), "Import statement without a package name"), expected) << output << ": "
                                                                                           << t.faults();
    }
  }
}

// Content given in the statement is parsed under it; inlining without a
// preprocessor at work imports nothing and says so.
TEST(TranslatorImports, ContentAndPreprocessOnly) {
  Import_Translator t;
  ASSERT_TRUE(t.compile("@@depends (package = Inline, content = \"@@refer(class=Given);\");")) << t.faults();
  EXPECT_EQ(t.imports()[0]->KOS_subnodes->length, 3u);
  write_file(t.folder.file("Collections/Graphs.KOI"), "@@refer (class = Graph);\n");
  t.compile("@@depends (package = Graphs, preprocess_only);");
  EXPECT_NE(t.faults().find("Package inlining needs a preprocessor at work"), std::string::npos) << t.faults();
  EXPECT_EQ(t.imports()[0]->KOS_subnodes->length, 2u);
}

// The statement's two imports are sendable by name: a forward reference is
// imported when asked later, and content already parsed is not parsed again.
TEST(TranslatorImports, TheStatementImportsWhenAskedByName) {
  Import_Translator t;
  ASSERT_TRUE(t.compile("@@depends (package = Graphs, reference = forward);")) << t.faults();
  KOS_Import_Statement *later = t.imports()[0];
  EXPECT_EQ(later->KOS_subnodes->length, 2u);
  write_file(t.folder.file("Collections/Graphs.KOI"), "@@refer (class = Graph);\n");
  uint8_t imported = 0;
  ASSERT_TRUE(later->KOF_perform_selector_with_arguments(ZQ_SEL("KOS_import_package"), "C", nullptr, &imported));
  EXPECT_EQ(imported, 1) << t.faults();
  EXPECT_EQ(later->KOS_subnodes->length, 3u);
  EXPECT_NE(t.straight().find("class=Graph"), std::string::npos) << t.straight();

  ASSERT_TRUE(t.compile("@@depends (package = Inline, content = \"@@refer(class=Given);\");")) << t.faults();
  KOS_Import_Statement *inline_import = t.imports()[0];
  ASSERT_EQ(inline_import->KOS_subnodes->length, 3u);
  struct Case {
    const char *text;
    uint8_t answer;
  } cases[] = {{"\"@@refer(class=Given);\"", 1}, {"\"", 0}};
  for (const Case &c : cases) {
    ZQ_Ref<KOF_String> text(zq_string(c.text));
    KOF_String *argument = text.get();
    void *args[1] = {&argument};
    uint8_t answer = 2;
    ASSERT_TRUE(inline_import->KOF_perform_selector_with_arguments(ZQ_SEL("KOS_import_content_string:"), "C@", args,
                                                                   &answer));
    EXPECT_EQ(answer, c.answer) << c.text;
    EXPECT_EQ(inline_import->KOS_subnodes->length, 3u) << c.text;  // nothing parsed again
  }
}

}  // namespace translator_output_test
