// Scripts send the parser's and the session's operations by their own
// spellings: each send below goes through the receiver's selector table
// by name, as any script's does, and changes or reads the real object.
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/tests/support/zq_test_support.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kos_storage_frame.h"
#include "script/core/rtk_register.h"
#include "script/core/rtk_type.h"
#include "script/core/rtk_type_database.h"
#include "script/parser/kos_expression.h"
#include "script/parser/kos_form.h"
#include "script/session/kom_global.h"
#include "script/session/kos_attribute_block.h"
#include "script/session/kos_class_declaration.h"
#include "script/tests/support/kom_test_script.h"

#include <cstring>
#include <string>

// The objects the scripts below are handed (made by each test, released
// at its end).
class Spelling_Host : public ZQ_Root {
  ZQ_DECLARE_CLASS(Spelling_Host)
 public:
  // These pointers hold no reference of their own: the test's ZQ_Ref variables keep the objects
  // alive, and the pointers are valid only between their setting and their clearing in that test.
  static inline ZQ_Root *the_scope = nullptr;
  static inline ZQ_Root *the_form = nullptr;
  static inline ZQ_Root *the_node = nullptr;
  static inline ZQ_Root *the_class = nullptr;
  static inline ZQ_Root *the_attributed = nullptr;
  static inline ZQ_Root *the_faults = nullptr;
  static ZQ_Root *scope() { return the_scope; }
  static ZQ_Root *form() { return the_form; }
  static ZQ_Root *node() { return the_node; }
  static ZQ_Root *declaration() { return the_class; }
  static ZQ_Root *attributed() { return the_attributed; }
  static ZQ_Root *faults() { return the_faults; }
};
// The names on the left are what a script sends. Note that declaration answers the_class, so the
// selector and the field differ there.
static const ZQ_Method_Entry k_spelling_host_class_methods[] = {
    ZQ_METHOD("scope", &Spelling_Host::scope),           ZQ_METHOD("form", &Spelling_Host::form),
    ZQ_METHOD("node", &Spelling_Host::node),             ZQ_METHOD("declaration", &Spelling_Host::declaration),
    ZQ_METHOD("attributed", &Spelling_Host::attributed), ZQ_METHOD("faults", &Spelling_Host::faults),
};
// The instance table is empty and the class table is filled, because scripts send to the class
// itself, as in [Spelling_Host scope].
ZQ_DEFINE_CLASS(Spelling_Host, ZQ_Root, {}, k_spelling_host_class_methods)

namespace spelling_sends_test {

// A selector without arguments and the type of its result, from which prepare builds a method
// type.
struct Prototype {
  const char *selector;
  RTK_Type *result;
};

// The base class calls prepare in every compile, after the reset and before the text is read, so
// the prototypes are registered afresh for each script.
struct Script : KOM_Test_Script {
  Script() : KOM_Test_Script(0) {}
  void prepare() override {
    // The result types correspond to the register codes expected below: unsigned for
    // get_KOS_frame_size, uchar for KOS_is_category. The setters and XBI_fault_added have no row,
    // and no script uses what they return.
    const Prototype prototypes[] = {
        {"scope", RTK_type_id},          {"form", RTK_type_id},
        {"node", RTK_type_id},           {"declaration", RTK_type_id},
        {"attributed", RTK_type_id},     {"faults", RTK_type_id},
        {"get_KOS_frame_size", RTK_type_unsigned}, {"get_KOS_frame_storage", RTK_type_id},
        {"get_KOS_form_body", RTK_type_id},        {"get_KOS_attribute_list", RTK_type_id},
        {"KOS_attribute_prefix_node", RTK_type_id}, {"KOS_is_category", RTK_type_uchar},
        {"get_KOS_enclosing_block", RTK_type_id},  {"get_KOS_normal_form", RTK_type_id},
        {"get_KOS_node_type", RTK_type_id},
    };
    for (const Prototype &p : prototypes) {
      // The method type starts from a null prototype, so its name, pattern and result are filled
      // in by hand before it is registered.
      auto *method = (new RTK_Type_Method)->RTK_init_from_method_prototype(nullptr);
      // KOF_C_String carries its length beside the pointer, so the length is counted here.
      const KOF_C_String name{p.selector, uint32_t(std::strlen(p.selector))};
      method->RTK_name->KOF_copy_c_string(name);
      method->RTK_pattern->KOF_copy_c_string(name);
      // The single component carries the result type. No argument components follow, since none of
      // the selectors in the table has a colon.
      method->RTK_add_component_named("", 0, p.result);
      g->RTK_method_type_database->RTK_append_base_type(method);
    }
  }
};

// One 64-bit field holds numbers and addresses alike; the code tells the loop which register
// member to compare it with.
struct Send {
  const char *text;
  uint32_t code;    // the result register's code
  uint64_t value;   // its payload (whole numbers and object addresses)
};

// One context and one set of objects serve all the sends. Compiling resets the context but does
// not replace the objects, so what one script sets is still there for the later checks.
TEST(SpellingSends, ScriptsReachTheOperationsByTheirSpellings) {
  Script s;
  // The objects are declared after the script, so they are released before its destructor releases
  // the context they were made with.
  ZQ_Ref<KOS_Directive_Block> scope((new KOS_Directive_Block)->KOS_init_with_context(s.g));
  ZQ_Ref<KOS_Form> form((new KOS_Form)->KOS_init_with_context(s.g));
  ZQ_Ref<KOS_Node> node((new KOS_Node)->KOS_init_with_context(s.g));
  ZQ_Ref<KOS_Class_Declaration> declaration((new KOS_Class_Declaration)->KOS_init_with_context(s.g));
  ZQ_Ref<KOS_Attributed_Block> attributed((new KOS_Attributed_Block)->KOS_init_with_context(s.g));
  ZQ_Ref<KOS_Attributed_Block> outer((new KOS_Attributed_Block)->KOS_init_with_context(s.g));
  ZQ_Ref<XBI_Fault_List> faults((new XBI_Fault_List)->XBI_init_with_context(s.g));
  Spelling_Host::the_scope = scope.get();
  Spelling_Host::the_form = form.get();
  Spelling_Host::the_node = node.get();
  Spelling_Host::the_class = declaration.get();
  Spelling_Host::the_attributed = attributed.get();
  Spelling_Host::the_faults = faults.get();
  // Gives the get_KOS_node_type send below a known type to answer with.
  node->set_KOS_type(RTK_type_double);
  auto address = [](const void *p) { return uint64_t(reinterpret_cast<uintptr_t>(p)); };

  // A text with two statements leaves the value of the last one in the register: the first row
  // sets 24, then reads 24 back. The frame storage row expects address 0 because
  // KOS_allocate_frame is called only after the loop. The last row ends in 7 so that it has a
  // plain int to check; it shows only that the send before it runs.
  const Send sends[] = {
      {"[[Spelling_Host scope] set_KOS_frame_size: 24]; [[Spelling_Host scope] get_KOS_frame_size]", RTK_R_UNSIGNED,
       24},
      {"[[Spelling_Host scope] get_KOS_frame_storage]", RTK_R_ID, 0},
      {"[[Spelling_Host form] set_KOS_form_body: [Spelling_Host node]]; [[Spelling_Host form] get_KOS_form_body]",
       RTK_R_ID, address(node.get())},
      {"[[Spelling_Host declaration] KOS_is_category]", RTK_R_UCHAR, 0},
      {"[[Spelling_Host attributed] set_KOS_enclosing_block: [Spelling_Host attributed]]; "
       "[[Spelling_Host attributed] get_KOS_enclosing_block]",
       RTK_R_ID, address(attributed.get())},
      {"[[Spelling_Host node] get_KOS_node_type]", RTK_R_ID, address(RTK_type_double)},
      {"[[Spelling_Host faults] XBI_fault_added]; 7", RTK_R_INT, 7},
  };
  for (const Send &k : sends) {
    ASSERT_TRUE(s.compile(k.text)) << k.text << "\n" << s.compiler_faults();
    RTK_Register r{};
    ASSERT_TRUE(s.run(&r)) << k.text << "\n" << s.runtime_faults();
    // The code is checked before the value, since it tells which member of the register was
    // written.
    EXPECT_EQ(r.RTK_register_type, k.code) << k.text;
    // Each branch reads the member that belongs to the code, so a narrow answer is not read
    // through a wider member.
    if (k.code == RTK_R_UCHAR) {
      EXPECT_EQ(r.RTK_register_value.RTK_uchar, k.value) << k.text;
    } else if (k.code == RTK_R_UNSIGNED) {
      EXPECT_EQ(r.RTK_register_value.RTK_unsigned, k.value) << k.text;
    } else if (k.code == RTK_R_INT) {
      // The int is widened to the unsigned type of the table's value; the only int row expects 7,
      // which converts unchanged.
      EXPECT_EQ(uint64_t(r.RTK_register_value.RTK_int), k.value) << k.text;
    } else {
      EXPECT_EQ(address(r.RTK_register_value.RTK_object), k.value) << k.text;
    }
  }
  // The sends changed the objects themselves.
  EXPECT_EQ(scope->get_KOS_frame_size(), 24u);
  EXPECT_EQ(form->get_KOS_form_body(), node.get());
  // The block was made its own enclosing block, which is enough to show that the setter stored the
  // pointer it was given.
  EXPECT_EQ(attributed->get_KOS_enclosing_block(), attributed.get());

  // A made frame is answered by its own spelling; a block's attribute
  // prefix node becomes its attribute list.
  scope->KOS_allocate_frame();
  RTK_Register r{};
  ASSERT_TRUE(s.compile("[[Spelling_Host scope] get_KOS_frame_storage]"));
  ASSERT_TRUE(s.run(&r)) << s.runtime_faults();
  // The script and the direct call must name the same frame, the one allocated after a script had
  // set the size to 24.
  EXPECT_EQ(address(r.RTK_register_value.RTK_object), address(scope->get_KOS_frame_storage()));
  ASSERT_TRUE(s.compile("[[Spelling_Host scope] KOS_attribute_prefix_node]"));
  ASSERT_TRUE(s.run(&r)) << s.runtime_faults();
  // Without this check, two null answers would pass the comparison with the attribute list below.
  ASSERT_NE(r.RTK_register_value.RTK_object, nullptr);
  ASSERT_TRUE(s.compile("[[Spelling_Host scope] get_KOS_attribute_list]"));
  // A second register keeps the prefix node in r, so that both answers can be compared.
  RTK_Register list{};
  ASSERT_TRUE(s.run(&list)) << s.runtime_faults();
  EXPECT_EQ(list.RTK_register_value.RTK_object, r.RTK_register_value.RTK_object);

  // The renamed operations answer responds-to under their spellings.
  for (const char *selector : {"get_KOS_frame_size", "set_KOS_frame_size:", "get_KOS_frame_storage",
                               "set_KOS_frame_storage:", "KOS_attribute_prefix_node", "get_KOS_attribute_list",
                               "set_KOS_attribute_list:", "get_KOS_normal_form"})
    EXPECT_TRUE(scope->KOF_responds_to_selector(KOF_selector_from_name(selector))) << selector;
  EXPECT_TRUE(declaration->KOF_responds_to_selector(ZQ_SEL("KOS_is_category")));
  EXPECT_TRUE(faults->KOF_responds_to_selector(ZQ_SEL("XBI_add_fault:severity:node:object:selector:")));
  EXPECT_TRUE(faults->KOF_instances_respond_to_selector(ZQ_SEL("XBI_fault_added")));
  // A spelling asked of the wrong class must be refused, which shows that the lookup does not
  // simply accept every name.
  EXPECT_FALSE(faults->KOF_instances_respond_to_selector(ZQ_SEL("KOS_is_category")));

  // Walks the addresses of the static pointers so that each can be cleared before the references
  // above go out of scope and release the objects.
  for (ZQ_Root **held : {&Spelling_Host::the_scope, &Spelling_Host::the_form, &Spelling_Host::the_node,
                         &Spelling_Host::the_class, &Spelling_Host::the_attributed, &Spelling_Host::the_faults})
    *held = nullptr;
}

}  // namespace spelling_sends_test
