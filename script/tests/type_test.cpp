// The run-time type system and the type database.
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/rtk_register.h"
#include "script/core/rtk_type.h"
#include "script/core/rtk_type_composite.h"
#include "script/core/rtk_type_database.h"
#include "script/core/rtk_type_derived.h"
#include "script/session/kom_global.h"
#include "script/tests/support/kom_test_doubles.h"

namespace {

// A translator context (no protection) whose lists print nothing unless
// asked; with Expression_Double as its builder.
struct Context {
  // Holds the one reference taken by new in the constructor and given up in the destructor. The
  // pointers from db() and faults() are not released by the tests. Each test that needs a Context
  // declares it first, so the ZQ_Ref locals after it are destroyed, and drop their references,
  // while g still exists.
  KOM_Global *g;
  Context() {
    // The class is registered through a static call, so it outlives this object until the
    // destructor sets it back to null. It is in place before KOM_init_with_context_mode runs.
    KOM_Global::KOM_set_class_for_part(KOM_Part_Role::expression,
                                       Expression_Double::KOF_class_record());
    Expression_Double::reset_script();
    g = (new KOM_Global)->KOM_init_with_context_mode(nullptr, KOM_MODE_TRANSLATOR);
  }
  // Undoes the constructor in reverse: the global goes first, while the builder class is still
  // registered, and then the registration is cleared so that it does not carry over into the next
  // test.
  ~Context() {
    g->KOF_release();
    KOM_Global::KOM_set_class_for_part(KOM_Part_Role::expression, nullptr);
  }
  RTK_Type_Database *db() const { return g->RTK_type_database; }
  KOS_Fault_List *faults() const { return g->get_KOM_compiler_faults(); }
};

// Builds one token per name and type pair; a type may be null, as the enumeration test passes. The
// caller owns the returned array and wraps it in a ZQ_Ref.
KOF_Object_Array *symbols(KOM_Context_State *context,
                          std::initializer_list<std::pair<const char *, RTK_Type *>> list) {
  auto *array = (new KOF_Object_Array)->KOF_init_with_capacity(4);
  // Set before the first append. No reference to the new tokens is kept here, so the array is what
  // has to give them up.
  array->set_KOF_ownership_mode(1);
  for (auto &[name, type] : list) KOF_object_array_append(array, Token_Double::make(context, name, type));
  return array;
}

RTK_Type_Composite *make_struct(KOM_Context_State *context, const char *a, RTK_Type *ta,
                                const char *b, RTK_Type *tb) {
  auto *type = (new RTK_Type_Composite)->KOF_init();
  // The symbol list is released when this function returns, while the type lives on. Later lookups
  // by component name therefore rest on what the type kept for itself.
  ZQ_Ref<KOF_Object_Array> list(symbols(context, {{a, ta}, {b, tb}}));
  type->RTK_add_components_using_symbols(list.get());
  return type;
}

TEST(Types, PrebuiltTypes) {
  // This test makes neither a Context nor a database, so it asks for the prebuilt types itself
  // before reading the RTK_type_ globals.
  RTK_Type::RTK_prebuild_system_types();
  EXPECT_EQ(KOF_text(RTK_type_void->RTK_name), "void");
  EXPECT_EQ(RTK_type_void->RTK_byte_size, 1u);
  EXPECT_EQ(RTK_type_ulonglong->RTK_r_type, RTK_R_ULONGLONG);
  EXPECT_EQ(RTK_type_float->RTK_arithmetic_type, 1u);
  EXPECT_EQ(RTK_type_int->RTK_arithmetic_type, 2u);
  EXPECT_EQ(KOF_text(RTK_type_deferred->RTK_name), "NEEDS_RESOLVED");
  EXPECT_EQ(RTK_type_deferred->RTK_r_type, RTK_R_UNKNOWN);
  // Both id and the plain pointer type are pointers, but only id counts as an object pointer; code
  // that needs an object has to ask the second question.
  EXPECT_TRUE(RTK_type_id->RTK_is_a_pointer());
  EXPECT_TRUE(RTK_type_id->RTK_is_an_object_pointer());
  EXPECT_TRUE(RTK_type_pointer->RTK_is_a_pointer());
  EXPECT_FALSE(RTK_type_pointer->RTK_is_an_object_pointer());
  EXPECT_EQ(RTK_type_int->get_KOS_node_class(), 3u);
}

TEST(Types, SystemDatabaseAndReset) {
  ZQ_Ref<RTK_Type_Database> db((new RTK_Type_Database)->RTK_init_as_system_database());
  EXPECT_EQ(db->get_RTK_type_count(), 18u);
  // The preloaded length marks where the system types end. RTK_reset below returns the count to
  // this 18.
  EXPECT_EQ(db->RTK_preloaded_length, 18u);
  ZQ_Ref<KOF_String> ulong_name(zq_string("unsigned long"));
  EXPECT_EQ(db->RTK_type_with_name(ulong_name.get()), RTK_type_ulong);
  ZQ_Ref<KOF_String> other(zq_string("other"));
  EXPECT_EQ(db->RTK_type_with_name(other.get()), nullptr);
  auto *added = (new RTK_Type)->RTK_init_with_elements_of_char_c_array_length("mine", 4);
  db->RTK_append_base_type(added);
  EXPECT_EQ(db->RTK_type_with_name_characters("mine", 4), added);
  // Drops what was appended after the preloaded types: "mine" is no longer found, while "int"
  // still answers the very same object. The added pointer is not used after this point; the checks
  // go by count and name.
  db->RTK_reset();
  EXPECT_EQ(db->get_RTK_type_count(), 18u);
  EXPECT_EQ(db->RTK_type_with_name_characters("mine", 4), nullptr);
  EXPECT_EQ(db->RTK_type_with_name_characters("int", 3), RTK_type_int);
  ZQ_Ref<RTK_Type_Database> empty((new RTK_Type_Database)->RTK_init());
  EXPECT_EQ(empty->get_RTK_type_count(), 0u);
}

TEST(Types, StructsArePackedAndCompareByComponentTypes) {
  Context c;
  ZQ_Ref<RTK_Type_Composite> s(make_struct(c.g, "c", RTK_type_char, "i", RTK_type_int));
  // No padding is put in: the char takes byte 0 and the int bytes 1 to 4, so the size is 1 + 4 =
  // 5, where an aligned C struct would usually take 8.
  EXPECT_EQ(s->RTK_byte_size, 5u);
  ASSERT_EQ(s->RTK_component_offsets->length, 2u);
  EXPECT_EQ(s->RTK_component_offsets->elements[0], 0u);
  EXPECT_EQ(s->RTK_component_offsets->elements[1], 1u);
  EXPECT_EQ(s->RTK_r_type, RTK_R_OTHER);
  ZQ_Ref<KOF_String> i(zq_string("i")), missing(zq_string("x"));
  EXPECT_EQ(s->RTK_component_type_named(i.get()), RTK_type_int);
  // A name that is not a component answers RTK_type_none rather than null, so callers must compare
  // with that type.
  EXPECT_EQ(s->RTK_component_type_named(missing.get()), RTK_type_none);

  ZQ_Ref<RTK_Type_Composite> renamed(make_struct(c.g, "x", RTK_type_char, "y", RTK_type_int));
  ZQ_Ref<RTK_Type_Composite> different(make_struct(c.g, "c", RTK_type_int, "i", RTK_type_int));
  // Equality looks at the component types in order and not at their names: {char c, int i} equals
  // {char x, int y}, but not {int c, int i}.
  EXPECT_TRUE(s->RTK_is_equal_to_type(renamed.get()));
  EXPECT_FALSE(s->RTK_is_equal_to_type(different.get()));
  ZQ_Ref<RTK_Type_Composition> composition((new RTK_Type_Composition)->KOF_init());
  EXPECT_FALSE(s->RTK_is_equal_to_type(composition.get()));

  // A named copy keeps the components.
  ZQ_Ref<RTK_Type_Composite> copy(new RTK_Type_Composite);
  copy->RTK_init_base_type_from_type(s.get());
  EXPECT_EQ(copy->RTK_byte_size, 5u);
  EXPECT_TRUE(copy->RTK_is_equal_to_type(s.get()));
  EXPECT_EQ(copy->RTK_component_type_named(i.get()), RTK_type_int);
}

TEST(Types, ClassTypesByTokenAndByDeclaration) {
  Context c;
  ZQ_Ref<Token_Double> token(Token_Double::make(c.g, "Shape"));
  // No class named Shape is known yet, so the token alone creates a by-reference type. Asking
  // again with the token must answer that same object, as types are compared by pointer here.
  RTK_Type_Class *by_reference = RTK_Type_Class::RTK_base_type_using_token(token.get());
  ASSERT_NE(by_reference, nullptr);
  EXPECT_TRUE(by_reference->RTK_by_reference_only);
  EXPECT_EQ(by_reference->RTK_r_type, RTK_R_CLASS);
  EXPECT_EQ(RTK_Type_Class::RTK_base_type_using_token(token.get()), by_reference);

  ZQ_Ref<Declaration_Double> declaration(Declaration_Double::make(c.g, "Shape"));
  RTK_Type_Class *declared = RTK_Type_Class::RTK_base_type_using_class_block(declaration.get());
  ASSERT_NE(declared, nullptr);
  EXPECT_NE(declared, by_reference);
  EXPECT_FALSE(declared->RTK_by_reference_only);
  // The 18 system types plus two for Shape: the declaration adds a second type and does not
  // complete the first. A lookup by name still finds the earlier, by-reference one.
  EXPECT_EQ(c.db()->get_RTK_type_count(), 20u);
  EXPECT_EQ(c.db()->RTK_type_with_name_characters("Shape", 5), by_reference);

  // Declaring it again reports and answers the first declaration's type.
  c.faults()->set_KOM_fault_threshold(1);
  c.faults()->set_KOM_record_mode(KOM_RECORD_MESSAGE);
  // The answer is the declared type, although a lookup of "Shape" by name gives the by-reference
  // one, so a repeated declaration cannot be resolved by that lookup alone.
  EXPECT_EQ(RTK_Type_Class::RTK_base_type_using_class_block(declaration.get()), declared);
  EXPECT_EQ(KOF_text(c.faults()->text), "Class name token name has already been used. ; Node = \"Shape\"");

  // A name that is another kind of type.
  ZQ_Ref<Token_Double> int_token(Token_Double::make(c.g, "int"));
  EXPECT_EQ(RTK_Type_Class::RTK_base_type_using_token(int_token.get()), nullptr);
  // Searched for rather than compared whole, because the same fault list has already taken the
  // report of the repeated declaration.
  EXPECT_NE(KOF_text(c.faults()->text).find("Class name is already used for another type"),
            std::string::npos);
}

TEST(Types, CompositionsAndInverses) {
  Context c;
  ZQ_Ref<Token_Double> token(Token_Double::make(c.g, "Node"));
  RTK_Type_Class *node = RTK_Type_Class::RTK_base_type_using_token(token.get());
  ZQ_Ref<RTK_Type_Composition> pointer((new RTK_Type_Composition)->KOF_init());
  EXPECT_EQ(KOF_text(pointer->RTK_name), "COMPOSITION");
  EXPECT_FALSE(pointer->RTK_is_base_type());
  EXPECT_EQ(pointer->RTK_inverse_type(), nullptr);
  // Order matters: the root type goes in first and each pointer level after it. The last one added
  // decides the code and size, here a pointer of 8 bytes.
  pointer->RTK_add_type(node);
  pointer->RTK_add_type(RTK_type_pointer);
  EXPECT_EQ(pointer->RTK_r_type, RTK_R_POINTER);
  EXPECT_EQ(pointer->RTK_byte_size, 8u);
  EXPECT_TRUE(pointer->RTK_is_a_typed_object_pointer());
  EXPECT_EQ(pointer->RTK_root_type(), node);
  // The inverse takes off the last level. With only the root left it answers the node type itself,
  // not a composition holding one type.
  EXPECT_EQ(pointer->RTK_inverse_type(), node);
  EXPECT_EQ(pointer->RTK_size_of_inverse_type(), 0u);  // a class type has size 0

  ZQ_Ref<RTK_Type_Composition> pointer_to_pointer((new RTK_Type_Composition)->KOF_init());
  pointer_to_pointer->RTK_add_type(RTK_type_int);
  pointer_to_pointer->RTK_add_type(RTK_type_pointer);
  pointer_to_pointer->RTK_add_type(RTK_type_pointer);
  EXPECT_FALSE(pointer_to_pointer->RTK_is_a_typed_object_pointer());
  // Taking one level off int, pointer, pointer leaves int, pointer: still a composition, still 8
  // bytes, and unequal to the type it came from because it is one level shorter.
  RTK_Type *inverse = pointer_to_pointer->RTK_inverse_type();
  ASSERT_NE(inverse, nullptr);
  EXPECT_TRUE(inverse->RTK_is_a_composition_type());
  EXPECT_EQ(inverse->RTK_r_type, RTK_R_POINTER);
  EXPECT_EQ(pointer_to_pointer->RTK_size_of_inverse_type(), 8u);
  EXPECT_FALSE(inverse->RTK_is_equal_to_type(pointer_to_pointer.get()));

  ZQ_Ref<RTK_Type_Composition> same((new RTK_Type_Composition)->KOF_init());
  same->RTK_add_type(node);
  same->RTK_add_type(RTK_type_pointer);
  // Two separately built compositions are equal when they hold the same types in the same order;
  // identity is not needed.
  EXPECT_TRUE(same->RTK_is_equal_to_type(pointer.get()));
}

// A method prototype and its arguments.
class Argument_Double : public KOS_Node_Protocol {
 public:
  // Stays null for an argument without a label. Both tokens are owned by this object and released
  // in its destructor.
  Token_Double *label = nullptr;
  Token_Double *type = nullptr;
  KOS_Node_Protocol *KOS_argument_label_node() override { return label; }
  KOS_Node_Protocol *KOS_argument_type_node() override { return type; }
  ~Argument_Double() override {
    ZQ_RELEASE(label);
    ZQ_RELEASE(type);
  }
};

class Prototype_Double : public KOS_Node_Protocol {
 public:
  KOF_String *selector = nullptr;
  // Not released by the destructor, unlike the selector and the arguments: the test points it at a
  // shared prebuilt type without taking a reference.
  RTK_Type *result = nullptr;
  KOF_Object_Array *arguments = nullptr;
  KOF_String *KOS_prototype_selector_string() override { return selector; }
  RTK_Type *KOS_prototype_return_type() override { return result; }
  KOF_Object_Array *KOS_prototype_arguments() override { return arguments; }
  ~Prototype_Double() override {
    ZQ_RELEASE(selector);
    ZQ_RELEASE(arguments);
  }
};

TEST(Types, MethodTypeOfAPrototype) {
  Context c;
  ZQ_Ref<Prototype_Double> prototype(new Prototype_Double);
  prototype->selector = zq_string("add:to:");
  prototype->result = RTK_type_double;
  prototype->arguments = (new KOF_Object_Array)->KOF_init_with_capacity(2);
  prototype->arguments->set_KOF_ownership_mode(1);
  // The empty string makes the second argument one without a label, matching the bare "to:" case
  // where only a type is given.
  for (const char *label : {"add", ""}) {
    auto *argument = new Argument_Double;
    if (*label) argument->label = Token_Double::make(c.g, label);
    argument->type = Token_Double::make(c.g, "int", RTK_type_int);
    KOF_object_array_append(prototype->arguments, argument);
  }
  ZQ_Ref<RTK_Type_Method> method((new RTK_Type_Method)->RTK_init_from_method_prototype(prototype.get()));
  EXPECT_EQ(KOF_text(method->RTK_name), "add:to:");
  // The result comes first and the arguments follow it: 8 bytes of double, then two ints at 8 and
  // 12, which ends at 16.
  EXPECT_EQ(method->RTK_byte_size, 16u);
  // Three types but two offsets: the result is counted among the types, while only the arguments
  // have an offset. The two arrays must not be walked with one shared length.
  EXPECT_EQ(method->RTK_component_types->length, 3u);
  ASSERT_EQ(method->RTK_component_offsets->length, 2u);
  EXPECT_EQ(method->RTK_component_offsets->elements[0], 8u);
  EXPECT_EQ(method->RTK_component_offsets->elements[1], 12u);
  EXPECT_EQ(method->RTK_return_type(), RTK_type_double);
  EXPECT_EQ(method->RTK_r_type, RTK_R_OTHER);
}

TEST(Types, Enumerations) {
  Context c;
  ZQ_Ref<RTK_Type_Enumeration> colours((new RTK_Type_Enumeration)->KOF_init());
  ZQ_Ref<KOF_Object_Array> list(symbols(c.g, {{"red", nullptr}, {"green", nullptr}}));
  colours->RTK_add_components_using_symbols(list.get());
  ZQ_Ref<KOF_String> green(zq_string("green")), blue(zq_string("blue"));
  // The symbols were given null types, yet a known enumerator answers int; an unknown one answers
  // RTK_type_none, as for a struct.
  EXPECT_EQ(colours->RTK_component_type_named(green.get()), RTK_type_int);
  EXPECT_EQ(colours->RTK_component_type_named(blue.get()), RTK_type_none);
  EXPECT_EQ(colours->RTK_lower_limit, 0xFFFFFFFFu);
  ZQ_Ref<RTK_Type_Enumeration> other((new RTK_Type_Enumeration)->KOF_init());
  // Equality goes by kind and ignores the enumerators: colours has two and other has none, and
  // they are still equal. An enumeration is nevertheless not equal to int.
  EXPECT_TRUE(colours->RTK_is_equal_to_type(other.get()));
  EXPECT_FALSE(colours->RTK_is_equal_to_type(RTK_type_int));
}

TEST(Types, TypeNamesFromDeclarators) {
  Context c;
  ZQ_Ref<Token_Double> declarator(Token_Double::make(c.g, "real"));
  declarator->defined_type = RTK_type_double;
  // Registers the declarator's name as a type made from its defined_type and marks the declarator
  // itself by changing its type field, which the next check reads.
  c.db()->RTK_append_reformed_type_identifier(declarator.get());
  EXPECT_EQ(declarator->type, RTK_type_defines_a_type);
  RTK_Type *real = c.db()->RTK_type_with_name_characters("real", 4);
  ASSERT_NE(real, nullptr);
  // The new name gets an object of its own with the code of double. Naming the shared prebuilt
  // type instead would change it for all its users.
  EXPECT_NE(real, RTK_type_double);
  EXPECT_EQ(real->RTK_r_type, RTK_R_DOUBLE);
  EXPECT_EQ(KOF_text(RTK_type_double->RTK_name), "double");  // the prebuilt type is untouched
  EXPECT_TRUE(c.db()->RTK_does_define_a_type_for_node(declarator.get()));
  // A fresh token with no defined_type set, so the answer has to come from its name being in the
  // database and not from a mark on the token.
  ZQ_Ref<Token_Double> use(Token_Double::make(c.g, "real"));
  EXPECT_TRUE(c.db()->RTK_does_define_a_type_for_node(use.get()));
  ZQ_Ref<Token_Double> unknown(Token_Double::make(c.g, "nothing"));
  EXPECT_FALSE(c.db()->RTK_does_define_a_type_for_node(unknown.get()));
}

}  // namespace
