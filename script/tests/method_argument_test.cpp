// Method header pieces as method declarations cut them, the body inside
// its argument interface, the argument-interface and C function writers
// and the three intros.
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kos_syntax_kinds.h"
#include "script/core/rtk_type.h"
#include "script/parser/kos_identifier.h"
#include "script/session/kom_global.h"
#include "script/session/kos_class_declaration.h"
#include "script/parser/kos_declaration_statement.h"
#include "script/session/kos_method_argument.h"
#include "script/tests/support/kom_test_doubles.h"

#include <string>

// The file's own names, apart from those of the test files built with it.
namespace method_argument_test {

namespace {

// A translator context whose current class is a double named Shape; every
// report is recorded quietly.
struct Translator {
  KOM_Global *g = (new KOM_Global)->KOM_init_with_context_mode(nullptr, KOM_MODE_TRANSLATOR);
  Declaration_Double *shape = nullptr;
  Translator() {
    g->KOM_reset_with_builtin_declaration();
    KOS_Fault_List *list = g->get_KOM_compiler_faults();
    list->threshold = 1;
    list->record_mode = KOM_RECORD_MESSAGE;
    g->protective_security = 1;
    shape = Declaration_Double::make(g, "Shape", "ZQ_Root");
    g->current_class = shape;
  }
  ~Translator() {
    g->current_class = nullptr;
    shape->KOF_release();
    g->KOF_release();
  }
  KOS_Method_Declaration *header(const std::string &text) {
    ZQ_Ref<KOF_String> source(zq_string(text));
    uint8_t read = 0;
    return KOS_Method_Declaration::KOS_method_declaration_for_text_parent(source.get(), g->global_declaration, &read);
  }
  std::string faults() { return KOF_text(g->get_KOM_compiler_faults()->get_KOM_fault_text()); }
};

KOS_Method_Argument *argument(KOS_Method_Declaration *d, uint32_t i) {
  return dynamic_cast<KOS_Method_Argument *>(d->get_KOS_arguments()->elements[i]);
}

template <class Writer>
std::string written(Writer writer) {
  ZQ_Ref<KOF_String> out(zq_string(""));
  writer(out.get());
  return KOF_text(out.get());
}

}  // namespace

TEST(MethodArguments, PiecesOfAMethodHeader) {
  Translator t;
  ZQ_Ref<KOS_Method_Declaration> d(t.header("- (void) set_value: (int) v with: (double) w take: x;"));
  ASSERT_NE(d.get(), nullptr) << t.faults();
  ASSERT_EQ(d->get_KOS_arguments()->length, 3u);
  KOS_Method_Argument *typed = argument(d.get(), 0);
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(KOF_text(typed->get_KOS_selector_part()->get_KOS_token_symbol()), "set_value");
  EXPECT_EQ(typed->get_KOS_argument_symbol()->KOS_type, RTK_type_int);
  EXPECT_EQ(argument(d.get(), 1)->get_KOS_argument_symbol()->KOS_type, RTK_type_double);
  EXPECT_EQ(argument(d.get(), 2)->get_KOS_argument_symbol()->KOS_type, RTK_type_id);  // no type: id
  EXPECT_EQ(argument(d.get(), 2)->get_KOS_argument_type(), nullptr);
  // The method type takes its argument types from the pieces.
  EXPECT_EQ(KOF_text(d->get_KOS_selector_name()), "set_value:with:take:");

  ZQ_Ref<KOS_Method_Declaration> bare(t.header("- (void) : (int) v;"));
  ASSERT_NE(bare.get(), nullptr);
  ASSERT_EQ(bare->get_KOS_arguments()->length, 1u);
  EXPECT_EQ(argument(bare.get(), 0)->get_KOS_selector_part(), nullptr);
  EXPECT_EQ(argument(bare.get(), 0)->get_KOS_argument_symbol()->KOS_type, RTK_type_int);

  // Piece faults, on pieces read by themselves.
  auto piece = [&](std::initializer_list<KOS_Node *> nodes) {
    auto *made = (new KOS_Method_Argument)->KOS_init_with_context(t.g);
    for (KOS_Node *node : nodes) made->KOS_add_subnode(node);
    return made;
  };
  auto word = [&](KOS_Token *token, const char *text) {
    token->KOS_init_with_context(t.g);
    ZQ_Ref<KOF_String> s(zq_string(text));
    token->KOS_form_node_from_string(s.get());
    return token;
  };
  auto colon = [&]() {
    auto *node = (new KOS_Node)->KOS_init_with_context(t.g);
    node->KOS_syntax_kind = KOS_SK_METHOD_SEPARATOR;
    return node;
  };
  ZQ_Ref<KOS_Method_Argument> ends(piece({word(new KOS_Keyword, "take"), colon()}));
  EXPECT_FALSE(ends->KOS_finish_parse());
  EXPECT_NE(t.faults().find("No mandatory argument symbol."), std::string::npos);
  ZQ_Ref<KOS_Method_Argument> no_colon(piece({word(new KOS_Keyword, "take"), word(new KOS_Common_Identifier, "x")}));
  no_colon->KOS_finish_parse();
  EXPECT_NE(t.faults().find("Mandatory ':' not found."), std::string::npos);
}

// A type block holds the declaration statement of its type, which
// declares the argument's symbol and writes the argument's HTML line.
// A class body's statement becomes a method prototype when a method word
// opens it and ";" ends it.
TEST(MethodArguments, PrototypesFromAClassBodyStatement) {
  Translator t;
  struct Case {
    const char *text;
    const char *selector;  // nullptr: no prototype
  };
  for (const Case &c : {Case{"- (void) set_value: (int) v with: w;", "set_value:with:"},
                        Case{"@@method (int) area;", "area"}, Case{"x = 1;", nullptr},
                        Case{"- (void) f", nullptr}, Case{";", nullptr}}) {
    ZQ_Ref<KOS_Expression> statement(new KOS_Expression);
    statement->KOS_init_with_context(t.g);
    ZQ_Ref<KOF_String> text(zq_string(c.text));
    statement->KOS_tokenize_text(text.get());
    ZQ_Ref<KOS_Statement> prototype(
        KOS_Class_Declaration::KOS_method_prototype_for_tokens_parent(statement->KOS_subnodes, t.g->global_declaration));
    if (!c.selector) {
      EXPECT_EQ(prototype.get(), nullptr) << c.text;
      continue;
    }
    auto *declaration = dynamic_cast<KOS_Method_Declaration *>(prototype.get());
    ASSERT_NE(declaration, nullptr) << c.text << t.faults();
    EXPECT_EQ(KOF_text(declaration->get_KOS_selector_name()), c.selector);
  }
}

TEST(MethodArguments, TypeBlocksHoldTheirDeclarations) {
  Translator t;
  ZQ_Ref<KOS_Method_Declaration> d(t.header("- (void) set_value: (unsigned int) v with: (double *) w take: x;"));
  ASSERT_NE(d.get(), nullptr) << t.faults();
  struct Case {
    uint32_t index;
    const char *line;
    const char *c_type;
  } cases[] = {
      {0, "unsigned<b>v</b>;<br>\n", "unsigned int"},
      {1, "double *<b>w</b>;<br>\n", "double*"},
      {2, "id<b>x</b>;<br>\n", nullptr},
  };
  for (const Case &c : cases) {
    KOS_Method_Argument *a = argument(d.get(), c.index);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(written([&](KOF_String *o) { a->KOS_write_documentation(o); }), c.line) << c.index;
    if (!c.c_type) continue;
    KOS_Method_Type_Block *block = a->get_KOS_argument_type();
    ASSERT_NE(block->KOS_type_declaration(), nullptr);
    EXPECT_EQ(a->get_KOS_argument_declaration(), block->KOS_type_declaration());
    EXPECT_EQ(block->KOS_type_declaration()->get_KOS_symbol(), a->get_KOS_argument_symbol());
    EXPECT_EQ(written([&](KOF_String *o) { block->KOS_write_c_type(o); }), c.c_type);
  }
  EXPECT_EQ(argument(d.get(), 0)->get_KOS_argument_symbol()->KOS_type, RTK_type_unsigned);
  // A class named before it is declared keeps its words and reads as id,
  // without a fault.
  const std::string before = t.faults();
  ZQ_Ref<KOS_Method_Declaration> later(t.header("- (void) add: (Later *) item;"));
  ASSERT_NE(later.get(), nullptr);
  EXPECT_EQ(argument(later.get(), 0)->get_KOS_argument_declaration(), nullptr);
  EXPECT_EQ(argument(later.get(), 0)->get_KOS_argument_symbol()->KOS_type, RTK_type_id);
  EXPECT_EQ(t.faults(), before);
  // A segment of type text reads as flat tokens.
  ZQ_Ref<KOS_Method_Type_Block> block(KOS_Method_Type_Block::KOS_new_block_under(t.g->global_declaration));
  ZQ_Ref<KOF_String> segment(zq_string("(long)"));
  EXPECT_EQ(block->KOS_form_segment_position(segment.get(), 7), 7);
  EXPECT_EQ(block->KOS_subnodes->length, 3u);
  EXPECT_TRUE(block->KOS_declare());
  EXPECT_EQ(block->get_KOS_declared_type(), RTK_type_long);
  for (const char *name : {"KOS_form_segment:position:", "KOS_declare"})
    EXPECT_TRUE(block->KOF_responds_to_selector(KOF_selector_from_name(name))) << name;
}

TEST(MethodArguments, IntroSignatureAndRows) {
  Translator t;
  ZQ_Ref<KOS_Method_Declaration> d(t.header("- (void) set_value: (int) v;"));
  ASSERT_NE(d.get(), nullptr) << t.faults();
  KOS_Method_Argument *typed = argument(d.get(), 0);
  EXPECT_EQ(written([&](KOF_String *o) { typed->KOS_write_standard_intro(o); }), "int v = va_arg(ZQRT_ap, int);\n");
  EXPECT_EQ(written([&](KOF_String *o) { typed->KOS_write_html_signature_part(o); }),
            "<b>set_value</b>:(int)<i>v</i> ");
  EXPECT_EQ(written([&](KOF_String *o) { typed->KOS_write_html_argument_row_into(1, o); }),
            "<TR BGCOLOR=\"#F5F5F5\">\n<TD VALIGN=TOP NOWRAP><I>v</I>\n</TD>\n<TD VALIGN=TOP WIDTH=10>\n"
            " </TD><TD VALIGN=TOP>Argument description forthcoming.\n</TD>\n</TR>\n");
  EXPECT_EQ(written([&](KOF_String *o) { typed->KOS_write_html_argument_row_into(2, o); }).substr(0, 22),
            "<TR BGCOLOR=\"#EDEDED\">");

  EXPECT_EQ(std::string(KOS_intro_with_arguments).size(), 124u);
  EXPECT_EQ(std::string(KOS_intro_without_arguments).size(), 54u);
  EXPECT_EQ(std::string(KOS_intro_method_body).size(), 131u);
  ZQ_Ref<KOF_String> cls(zq_string("Shape"));
  EXPECT_EQ(written([&](KOF_String *o) { KOS_write_standard_intro(d.get(), cls.get(), o); }),
            std::string(KOS_intro_with_arguments) +
                "if(ZQRT_Trace) {ZQRT_LogMethod(Shape, Shape_set_value, ZQRT_ap, NULL);}\n\n"
                "int v = va_arg(ZQRT_ap, int);\n\nva_end(ZQRT_ap);\n\n" + KOS_intro_method_body);
  ZQ_Ref<KOS_Method_Declaration> plain(t.header("- count;"));
  ASSERT_NE(plain.get(), nullptr) << t.faults();
  EXPECT_EQ(written([&](KOF_String *o) { KOS_write_standard_intro(plain.get(), cls.get(), o); }),
            std::string(KOS_intro_without_arguments) +
                "if(ZQRT_Trace) {ZQRT_LogMethod(Shape, Shape_count, NULL, NULL);}\n\n" + KOS_intro_method_body);
  // No arguments but a return type block: the popping intro, no va_arg lines.
  ZQ_Ref<KOS_Method_Declaration> typed_count(t.header("- (int) count;"));
  EXPECT_EQ(written([&](KOF_String *o) { KOS_write_standard_intro(typed_count.get(), cls.get(), o); }),
            std::string(KOS_intro_with_arguments) +
                "if(ZQRT_Trace) {ZQRT_LogMethod(Shape, Shape_count, ZQRT_ap, NULL);}\n\n\nva_end(ZQRT_ap);\n\n" +
                KOS_intro_method_body);
  EXPECT_EQ(written([&](KOF_String *o) { KOS_write_function_header(d.get(), o); }),
            "static void Shape_set_value(ZQRTInstance mySelf, ...)\n");
}

TEST(MethodArguments, ArgumentInterface) {
  Translator t;
  ZQ_Ref<KOS_Method_Declaration> d(t.header("+ (double) set_value: (int) v with: x;"));
  ASSERT_NE(d.get(), nullptr) << t.faults();
  EXPECT_EQ(written([&](KOF_String *o) { KOS_write_argument_unpacking(d.get(), o); }),
            "double XBI_return_value;\nvoid *XBI_return_pointer = va_arg(XBI_args, void *);\n"
            "int v = va_arg(XBI_args, int);\nid x = va_arg(XBI_args, id);\n");
  ZQ_Ref<KOS_Method_Declaration> v(t.header("- (void) set_value: (int) v;"));
  EXPECT_EQ(written([&](KOF_String *o) { KOS_write_argument_unpacking(v.get(), o); }),
            "int v = va_arg(XBI_args, int);\n");
  EXPECT_EQ(written([&](KOF_String *o) { KOS_write_argument_interface_header(d.get(), o); }),
            "+ (void)" + KOF_text(d->get_KOS_interface_selector()) + "(va_list)XBI_args");
  EXPECT_EQ(written([&](KOF_String *o) { KOS_write_argument_interface_header(v.get(), o); }).substr(0, 8), "- (void)");

  // The translator context owns a helper; it is set only while a body is
  // written inside its interface.
  auto *helper = dynamic_cast<KOS_Documentation_Helper *>(t.g->documentation_helper);
  ASSERT_NE(helper, nullptr);
  ZQ_Ref<KOS_Method_Body> body(KOS_Method_Body::KOS_new_block_under(t.g->global_declaration));
  for (const char *brace : {"{", "}"}) {
    auto *token = (new KOS_Grouping_Token)->KOS_init_with_context(t.g);
    ZQ_Ref<KOF_String> s(zq_string(brace));
    token->KOS_form_node_from_string(s.get());
    body->KOS_add_subnode(token);
  }
  EXPECT_EQ(written([&](KOF_String *o) { body->KOS_write_with_argument_interface_for(o, v.get()); }),
            "{\n\n\n/* START: XBI argument interface */\n\nint v = va_arg(XBI_args, int);\n\nva_end(XBI_args);\n\n"
            "/* END: XBI argument interface */\n\n{ /* artificial XBI-start */\n\n\n} /* artificial XBI-end */\n\n"
            "return;\n}\n\n");
  EXPECT_EQ(helper->get_KOS_in_argument_interface(), 0);
  EXPECT_EQ(helper->get_KOS_interface_method(), nullptr);
}

}  // namespace method_argument_test
