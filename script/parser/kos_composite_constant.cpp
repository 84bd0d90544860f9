/*
 * Turns a braced list of items in a script into an object, into a run of evaluated items, or back
 * into text. KOS_prepare_for_type comes first: for an object pointer type it finds the class by
 * name, builds an object from the constant and keeps it in the node. Execution then hands out that
 * object, or runs the items one by one if there is none. Float arrays gain the needed init method
 * through a category added at class setup, and read their numbers directly from the item nodes.
 */
#include "script/parser/kos_composite_constant.h"

#include "foundation/collections/kof_float_array.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_runtime.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/rtk_register.h"
#include "script/core/rtk_type.h"
#include "script/core/xbi_context.h"
#include "script/parser/kos_constant.h"

#include <string>

namespace {

// KOF_Float_Array(KOM_Additions): the float array is built from a
// composite constant.
KOF_Float_Array *float_array_init_using_composite_constant(KOF_Float_Array *array, KOS_Composite_Constant *constant) {
  return XBI_float_array_init_using_composite_constant(array, constant);
}

const ZQ_Method_Entry k_float_array_additions[] = {
    ZQ_CATEGORY_METHOD("XBI_init_using_composite_constant:", &float_array_init_using_composite_constant),
};

// Built on first use and shared by the check in KOS_prepare_for_type and the lookup that makes the
// call, so both ask for the same method.
const ZQ_Selector &init_using_composite_constant() {
  static const ZQ_Selector selector = ZQ_SEL("XBI_init_using_composite_constant:");
  return selector;
}

// The item's value: the item itself or its first significant subnode, when
// that is a double constant.
float item_value(KOS_Node *item) {
  if (auto *constant = dynamic_cast<KOS_Double_Constant *>(item)) return constant->get_KOS_value_as_float();
  auto *expression = dynamic_cast<KOS_Expression *>(item);
  for (uint32_t i = 0; expression && i < expression->KOS_subnodes->length; ++i) {
    auto *node = dynamic_cast<KOS_Node *>(expression->KOS_subnodes->elements[i]);
    // Fillers are skipped, and the first other subnode settles the value: if it is no double
    // constant the item counts as 0.0, whatever follows it.
    if (!node || node->get_KOS_node_class() == KOS_NODE_FILLER) continue;
    auto *constant = dynamic_cast<KOS_Double_Constant *>(node);
    return constant ? constant->get_KOS_value_as_float() : 0.0f;
  }
  return 0.0f;
}

}  // namespace

KOS_Composite_Constant *KOS_Composite_Constant::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Block::KOS_init_with_context(context);
  // Makes sure the float array category is in place before this constant can be prepared for a
  // type.
  KOS_composite_constant_class_setup(1);
  return this;
}

// The node owns the object it built.
KOS_Composite_Constant::~KOS_Composite_Constant() { ZQ_RELEASE(KOS_built_object); }

void KOS_Composite_Constant::KOS_prepare_for_type(RTK_Type *type) {
  KOS_target_type = type;
  // Other types build nothing, so such a constant is executed item by item.
  if (!type || !type->RTK_is_a_typed_object_pointer()) return;
  RTK_Type *root = type->RTK_root_type();
  KOF_String *name = root ? root->RTK_name : nullptr;
  // The name is a pointer with a length, so it is copied to get the terminated text the lookup
  // takes.
  ZQ_Class *cls = name ? KOF_class_from_name(std::string(name->characters, name->length).c_str()) : nullptr;
  if (!cls || !cls->KOF_instances_respond_to_selector(init_using_composite_constant())) {
    KOM_compiler_fault(KOS_context,
                       "Composite constant representing object does not implement XBI_init_using_composite_constant:",
                       KOM_SEVERITY_ERROR, nullptr, this, ZQ_SEL("KOS_prepare_for_type:"));
    return;
  }
  ZQ_Root *object = cls->KOF_alloc();
  ZQ_Root *built = XBI_init_using_composite_constant(object, this);
  if (!built) {
    // If the init method has the wrong signature it is not called and nothing has taken over the
    // allocation, so it is released here.
    object->KOF_release();
    return;
  }
  // The earlier object is dropped only once its replacement exists, so a failed second preparation
  // keeps the first one.
  ZQ_RELEASE(KOS_built_object);
  KOS_built_object = built;
}

uint8_t KOS_Composite_Constant::KOS_execute_node_with_thread(XBI_Context *thread) {
  RTK_Register *r = thread->XBI_current_register;
  // Every execution yields the same object, and no reference is added here: it stays owned by the
  // node.
  if (KOS_built_object) {
    r->RTK_register_type = RTK_R_ID;
    r->RTK_register_value.RTK_object = KOS_built_object;
    return 1;
  }
  // The items stand at 1, 3, 5, ... between the braces and the commas.
  for (uint32_t i = 1; i + 1 < KOS_subnodes->length; i += 2) {
    // In {1, 2} the five subnodes put the items at 1 and 3. Each item uses the same register, so
    // after success it holds what the last one left.
    auto *item = static_cast<KOS_Node_Protocol *>(KOS_subnodes->elements[i]);
    if (item && (!item->KOS_execute_node_with_thread(thread) || r->RTK_register_type == RTK_R_ERROR)) return 0;
  }
  return 1;
}

void KOS_Composite_Constant::KOS_write_items_text(KOF_String *output) {
  const uint32_t count = KOS_subnodes->length;
  if (!output || count < 3) return;
  auto node_at = [&](uint32_t i) { return dynamic_cast<KOS_Node *>(KOS_subnodes->elements[i]); };
  KOS_Node *first = node_at(0);
  // A leading filler moves the opening brace to index 1, so the items then start at 2. The loop
  // stops before the last subnode, and commas are written like any other node.
  uint32_t i = first && first->get_KOS_node_class() == KOS_NODE_FILLER ? 2 : 1;
  KOS_Node *previous = nullptr;
  for (; i + 1 < count; ++i) {
    KOS_Node *node = node_at(i);
    if (!node || node->get_KOS_node_class() == KOS_NODE_FILLER) continue;
    if (previous) {
      const uint32_t after = previous->get_KOS_trailing_spacing(), before = node->get_KOS_leading_spacing();
      // One space at most: when either side asks with 2, or when both have 1. A 1 facing a 0 gives
      // none.
      if (after == 2 || (after == 1 && before == 1) || before == 2) KOF_string_append(output, ' ');
    }
    node->KOS_write_interface_text(output);
    previous = node;
  }
}

extern "C" ZQ_Root *XBI_init_using_composite_constant(ZQ_Root *object, KOS_Composite_Constant *constant) {
  const ZQ_Method_Entry *entry =
      object ? object->get_KOF_class()->KOF_instance_method_for_selector(init_using_composite_constant()) : nullptr;
  // The call passes untyped pointers, so the signature is checked first: one object argument and
  // an object result. Anything else returns null without a call.
  if (!entry || entry->argument_count() != 1 || entry->result_type() != '@' || entry->argument_type(0) != '@')
    return nullptr;
  // The array holds the address of each argument, here of the pointer variable and not of the
  // constant itself.
  void *args[1] = {&constant};
  ZQ_Root *built = nullptr;
  entry->invoke(object, args, &built);
  return built;
}

extern "C" KOF_Float_Array *XBI_float_array_init_using_composite_constant(KOF_Float_Array *array,
                                                                            KOS_Composite_Constant *constant) {
  if (!array) return nullptr;
  const uint32_t count = constant ? constant->KOS_subnodes->length : 0;
  // Seven subnodes, as in {1, 2, 3}, give room for 3, and bare braces give 0. A count of 0 is
  // handled apart because the unsigned subtraction would wrap.
  array->KOF_init_with_capacity(count ? (count - 1) / 2 : 0);
  // The items stand at 1, 3, 5, ...; the closing brace is no item.
  for (uint32_t i = 1; i + 1 < count; i += 2)
    KOF_float_array_append_growing(array, item_value(dynamic_cast<KOS_Node *>(constant->KOS_subnodes->elements[i])));
  return array;
}

ZQ_DEFINE_CLASS(KOS_Composite_Constant, KOS_Block, {}, {})

extern "C" void KOS_composite_constant_class_setup(uint32_t mode) {
  KOM_mark_class_set_up<KOS_Composite_Constant>(mode);
  // Setup runs again for each new constant, but the static initializer adds the category only
  // once.
  static const bool added = [] {
    ZQ_add_category(KOF_Float_Array::KOF_class_record(), "KOM_Additions", k_float_array_additions, {});
    return true;
  }();
  (void)added;
}
