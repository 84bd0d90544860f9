// Composite constants: a brace initialiser, its comma-separated items
// between the braces ("{1.5, 2.5, 3.5}"). Given the type it initialises,
// a constant for a typed object pointer builds the object from its items
// when the object's class offers a builder (the float array does), and
// keeps it until the constant goes. Running the constant answers the built
// object, or runs its items like any block when it built none.
#pragma once

#include "script/parser/kos_expression.h"

class KOF_Float_Array;
struct ZQ_Class;

class KOS_Composite_Constant : public KOS_Block {
  ZQ_DECLARE_CLASS(KOS_Composite_Constant)

  RTK_Type *KOS_target_type = nullptr;  // not owned
  ZQ_Root *KOS_built_object = nullptr;  // owned

  KOS_Composite_Constant *KOS_init_with_context(KOM_Context_State *context) override;
  // Takes the type; for a typed object pointer, builds the object of the
  // class its root type names, or reports that the class has no builder.
  void KOS_prepare_for_type(RTK_Type *type);
  // The built object (code 15) when there is one; otherwise the items run
  // in order and the last one's value stays in the register.
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  // The items as written, without the braces (a class's protocol list).
  void KOS_write_items_text(KOF_String *output);
  RTK_Type *get_KOS_target_type() const { return KOS_target_type; }
  ZQ_Root *get_KOS_built_object() const { return KOS_built_object; }

 protected:
  ~KOS_Composite_Constant() override;
};

extern "C" {
// The float array's builder: room for (n - 1) / 2 elements, n the
// constant's subnode count, and the value of each item at 1, 3, 5, ...
// before the closing brace appended as a float (a double constant's value; 0 for any other item).
KOF_Float_Array *XBI_float_array_init_using_composite_constant(KOF_Float_Array *array,
                                                                 KOS_Composite_Constant *constant);
// Sends the object (allocated, not yet initialised) the initialiser its
// class offers for a composite constant, XBI_init_using_composite_constant:
// (the float array's comes with the scripting library, set up with the
// composite constant class); nil, the object untouched, when its class
// offers none or refuses.
ZQ_Root *XBI_init_using_composite_constant(ZQ_Root *object, KOS_Composite_Constant *constant);
void KOS_composite_constant_class_setup(uint32_t mode);
}
