// Method header pieces, the body inside its argument interface, the
// argument-interface and C function writers and the intros.
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kos_syntax_kinds.h"
#include "script/core/rtk_type.h"
#include "script/parser/kos_identifier.h"
#include "script/session/kom_global.h"
#include "script/session/kos_method_argument.h"
#include "script/tests/support/kom_test_doubles.h"

#include <string>

// The declaration statement inside a method type block: "int".
class Type_Declaration_Double : public KOS_Node {
  ZQ_DECLARE_CLASS(Type_Declaration_Double)
  KOF_String *text = nullptr;
  KOF_String *KOS_normal_form_string() override { return text; }
  RTK_Type *get_KOS_defined_type() override { return RTK_type_int; }

 protected:
  ~Type_Declaration_Double() override { ZQ_RELEASE(text); }
};
ZQ_DEFINE_CLASS(Type_Declaration_Double, KOS_Node, {}, {})

namespace {

struct Translator {
  KOM_Global *g = (new KOM_Global)->KOM_init_with_context_mode(nullptr, KOM_MODE_TRANSLATOR);
  // Record the reports (a translator's list passes none by default).
  Translator() {
    g->get_KOM_compiler_faults()->set_KOM_fault_threshold(1);
    g->get_KOM_compiler_faults()->set_KOM_record_mode(1);
  }
  ~Translator() { g->KOF_release(); }
  std::string faults() { return zq_text(g->get_KOM_compiler_faults()->get_KOM_fault_text()); }
};

template <class T>
T *under(KOS_Expression *parent, T *node) {
  node->KOS_init_with_parent(parent);
  parent->KOS_add_subnode(node);
  return node;
}

KOS_Node *word(KOS_Expression *parent, KOS_Token *token, const char *text) {
  under(parent, token);
  Held<KOF_String> s(zq_string(text));
  token->KOS_form_node_from_string(s.p);
  return token;
}

KOS_Node *separator(KOS_Expression *parent) {
  KOS_Node *colon = under(parent, new KOS_Node);
  colon->KOS_syntax_kind = KOS_SK_METHOD_SEPARATOR;
  return colon;
}

void type_block(KOS_Expression *parent) {
  auto *block = under(parent, new KOS_Block);
  block->KOS_is_parenthesis = 1;
  word(block, new KOS_Grouping_Token, "(");
  auto *declaration = under(block, new Type_Declaration_Double);
  declaration->text = zq_string("int");
  word(block, new KOS_Grouping_Token, ")");
}

// A piece "[part] : [(int)] [symbol]" under a fresh argument node.
KOS_Method_Argument *piece(KOM_Global *g, const char *part, bool typed, const char *symbol, bool colon = true) {
  auto *argument = (new KOS_Method_Argument)->KOS_init_with_context(g);
  if (part) word(argument, new KOS_Keyword, part);
  if (colon) separator(argument);
  if (typed) type_block(argument);
  if (symbol) word(argument, new KOS_Common_Identifier, symbol);
  return argument;
}

}  // namespace

TEST(MethodArguments, PiecesOfAMethodHeader) {
  Translator t;
  Held<KOS_Method_Argument> typed(piece(t.g, "set_value", true, "v"));
  ASSERT_TRUE(typed.p->KOS_finish_parse()) << t.faults();
  EXPECT_EQ(zq_text(typed.p->get_KOS_selector_part()->get_KOS_token_symbol()), "set_value");
  EXPECT_EQ(typed.p->get_KOS_argument_symbol()->KOS_type, RTK_type_int);
  EXPECT_EQ(typed.p->KOS_argument_label_node(), typed.p->get_KOS_selector_part());

  Held<KOS_Method_Argument> bare(piece(t.g, nullptr, true, "v"));
  ASSERT_TRUE(bare.p->KOS_finish_parse());
  EXPECT_EQ(bare.p->get_KOS_selector_part(), nullptr);

  Held<KOS_Method_Argument> untyped(piece(t.g, "take", false, "x"));
  ASSERT_TRUE(untyped.p->KOS_finish_parse());
  EXPECT_EQ(untyped.p->get_KOS_argument_symbol()->KOS_type, RTK_type_id);

  Held<KOS_Method_Argument> ends(piece(t.g, "take", false, nullptr));
  EXPECT_FALSE(ends.p->KOS_finish_parse());
  EXPECT_NE(t.faults().find("No mandatory argument symbol."), std::string::npos);
  Held<KOS_Method_Argument> no_colon(piece(t.g, "take", false, "x", false));
  no_colon.p->KOS_finish_parse();
  EXPECT_NE(t.faults().find("Mandatory ':' not found."), std::string::npos);
}

TEST(MethodArguments, IntroAndSignatureTexts) {
  Translator t;
  Held<KOS_Method_Argument> typed(piece(t.g, "set_value", true, "v"));
  ASSERT_TRUE(typed.p->KOS_finish_parse());
  Held<KOF_String> out(zq_string(""));
  typed.p->KOS_write_standard_intro(out.p);
  EXPECT_EQ(zq_text(out.p), "int v = va_arg(ZQRT_ap, int);\n");
  Held<KOF_String> html(zq_string(""));
  typed.p->KOS_write_html_signature_part(html.p);
  EXPECT_EQ(zq_text(html.p), "<b>set_value</b>:(int)<i>v</i> ");
  Held<KOF_String> row(zq_string(""));
  typed.p->KOS_write_html_argument_row_into(1, row.p);
  EXPECT_EQ(zq_text(row.p),
            "<TR BGCOLOR=\"#F5F5F5\">\n<TD VALIGN=TOP NOWRAP><I>v</I>\n</TD>\n<TD VALIGN=TOP WIDTH=10>\n"
            " </TD><TD VALIGN=TOP>Argument description forthcoming.\n</TD>\n</TR>\n");

  EXPECT_EQ(std::string(KOS_intro_with_arguments).size(), 124u);
  EXPECT_EQ(std::string(KOS_intro_without_arguments).size(), 54u);
  EXPECT_EQ(std::string(KOS_intro_method_body).size(), 131u);
  Held<KOF_String> cls(zq_string("Shape")), name(zq_string("Shape_set_value"));
  Held<KOF_Object_Array> subnodes((new KOF_Object_Array)->KOF_init_with_capacity(2));
  subnodes.p->set_KOF_ownership_mode(0);
  KOF_object_array_append(subnodes.p, typed.p);
  Held<KOF_String> intro(zq_string(""));
  KOS_write_standard_intro(intro.p, cls.p, name.p, true, subnodes.p);
  EXPECT_EQ(zq_text(intro.p), std::string(KOS_intro_with_arguments) +
                                  "if(ZQRT_Trace) {ZQRT_LogMethod(Shape, Shape_set_value, ZQRT_ap, NULL);}\n\n"
                                  "int v = va_arg(ZQRT_ap, int);\n\nva_end(ZQRT_ap);\n\n" + KOS_intro_method_body);
  Held<KOF_String> plain(zq_string(""));
  KOS_write_standard_intro(plain.p, cls.p, name.p, false, nullptr);
  EXPECT_EQ(zq_text(plain.p), std::string(KOS_intro_without_arguments) +
                                  "if(ZQRT_Trace) {ZQRT_LogMethod(Shape, Shape_set_value, NULL, NULL);}\n\n" +
                                  KOS_intro_method_body);
  Held<KOF_String> head(zq_string(""));
  KOS_write_function_header(head.p, name.p);
  EXPECT_EQ(zq_text(head.p), "static void Shape_set_value(ZQRTInstance mySelf, ...)\n");
}

TEST(MethodArguments, ArgumentInterface) {
  Translator t;
  Held<KOS_Method_Argument> typed(piece(t.g, "set_value", true, "v"));
  Held<KOS_Method_Argument> untyped(piece(t.g, "with", false, "x"));
  ASSERT_TRUE(typed.p->KOS_finish_parse() && untyped.p->KOS_finish_parse());
  Held<KOF_Object_Array> arguments((new KOF_Object_Array)->KOF_init_with_capacity(2));
  arguments.p->set_KOF_ownership_mode(0);
  KOF_object_array_append(arguments.p, typed.p);
  KOF_object_array_append(arguments.p, untyped.p);
  Held<KOF_String> out(zq_string(""));
  KOS_write_argument_unpacking(t.g, out.p, RTK_type_double, arguments.p);
  EXPECT_EQ(zq_text(out.p),
            "double XBI_return_value;\nvoid *XBI_return_pointer = va_arg(XBI_args, void *);\n"
            "int v = va_arg(XBI_args, int);\nid x = va_arg(XBI_args, id);\n");
  Held<KOF_String> unpack_void(zq_string(""));
  KOS_write_argument_unpacking(t.g, unpack_void.p, RTK_type_void, arguments.p);
  EXPECT_EQ(zq_text(unpack_void.p).rfind("int v = ", 0), 0u);

  Held<KOF_String> head(zq_string("")), selector(zq_string("XBI_set_value:with:"));
  KOS_write_argument_interface_header(t.g, head.p, KOS_METHOD_SCOPE_CLASS, selector.p);
  EXPECT_EQ(zq_text(head.p), "+ (void)XBI_set_value:with:(va_list)XBI_args");
  Held<KOF_String> odd(zq_string(""));
  KOS_write_argument_interface_header(t.g, odd.p, 7, selector.p);
  EXPECT_EQ(zq_text(odd.p).substr(0, 8), "- (void)");
  EXPECT_NE(t.faults().find("Unknown method type."), std::string::npos);

  // The translator context owns a helper; it is set only while a body is
  // written inside its interface.
  auto *helper = dynamic_cast<KOS_Documentation_Helper *>(t.g->documentation_helper);
  ASSERT_NE(helper, nullptr);
  Held<KOS_Method_Body> body(KOS_Method_Body::KOS_new_block_under(t.g->global_declaration));
  word(body.p, new KOS_Grouping_Token, "{");
  word(body.p, new KOS_Grouping_Token, "}");
  Held<KOF_String> text(zq_string(""));
  body.p->KOS_write_with_argument_interface_for(text.p, nullptr);
  EXPECT_EQ(zq_text(text.p),
            "{\n\n\n/* START: XBI argument interface */\n\n\nva_end(XBI_args);\n\n/* END: XBI argument interface */"
            "\n\n{ /* artificial XBI-start */\n\n\n} /* artificial XBI-end */\n\nreturn;\n}\n\n");
  EXPECT_EQ(helper->get_KOS_in_argument_interface(), 0);
  EXPECT_EQ(helper->get_KOS_interface_method(), nullptr);
}
