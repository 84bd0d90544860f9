// The link node: a small archivable node of a graph whose nodes refer to
// each other both ways. Each node keeps its parents and its children
// (plain references, never retained); linking a child records the link on
// both sides. A node carries three texts (what it archives), an associated
// object, an unsigned value and the context object of the coder that
// decoded it.
//
// Sound behaviour beyond the plain algorithm: a node that goes away takes
// itself out of the lists of the nodes it is linked with, so no list keeps
// a dangling reference; the walk to the root stops at a first-parent cycle
// with nil and the console's need-to-fix-algorithm report.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Keyed_Coder;
class KOF_Object_Array;
class KOF_String;
class KOF_String_List;

class KOT_Link_Node : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Link_Node)

  ZQ_Root *coder_context = nullptr;       // not owned
  KOF_String *first_text = nullptr;       // owned
  KOF_String *second_text = nullptr;      // owned
  KOF_String *third_text = nullptr;       // owned
  KOF_Object_Array *parents = nullptr;    // owned, elements not retained
  KOF_Object_Array *children = nullptr;   // owned, elements not retained
  uint32_t node_value = 0;
  ZQ_Root *associated_object = nullptr;   // not owned

  KOT_Link_Node *KOF_init() override;
  // Plain initialisation, the coder's context object kept, then decoding.
  ZQ_Root *KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) override;
  // The three texts, in this order.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  // Each text read into the existing one (kept when the key is absent).
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // Appends the node to the children and the receiver to its parents.
  virtual void KOT_add_child(KOT_Link_Node *node);
  virtual void KOT_add_parent(KOT_Link_Node *node);
  // Every occurrence, on this side only.
  virtual void KOT_remove_child(KOT_Link_Node *node);
  virtual void KOT_remove_parent(KOT_Link_Node *node);
  // Every parent forgets the receiver as a child; the parents are emptied.
  virtual void KOT_detach_from_parents();
  // Releases the receiver once when it has no parent.
  virtual void KOT_release_if_orphaned();
  uint8_t get_KOT_has_no_children();
  uint8_t get_KOT_has_no_parents();
  uint8_t get_KOT_has_parents();
  // The node reached through first parents; nil (with a report) when the
  // first parents run in a cycle.
  virtual KOT_Link_Node *get_KOT_root_node();
  // A new non-retaining list: the receiver, then each first parent up to
  // the root; the caller owns it. Nil (with a report) on a cycle.
  virtual KOF_Object_Array *KOT_path_to_root();
  void KOT_copy_first_text(KOF_String *text);
  void KOT_copy_second_text(KOF_String *text);
  void KOT_copy_third_text(KOF_String *text);
  // Hooks for subclasses: nothing, NO.
  virtual void KOT_node_hook(ZQ_Root *) {}
  virtual uint8_t get_KOT_node_test() { return 0; }

  KOF_String *get_KOT_first_text() { return first_text; }
  // The setters replace the text object without retaining it: the node
  // takes over the caller's reference.
  void set_KOT_first_text(KOF_String *text);
  KOF_String *get_KOT_second_text() { return second_text; }
  void set_KOT_second_text(KOF_String *text);
  KOF_String *get_KOT_third_text() { return third_text; }
  void set_KOT_third_text(KOF_String *text);
  KOF_Object_Array *get_KOT_parents() { return parents; }
  // The lists are taken over like the texts.
  void set_KOT_parents(KOF_Object_Array *list);
  KOF_Object_Array *get_KOT_children() { return children; }
  void set_KOT_children(KOF_Object_Array *list);
  ZQ_Root *get_KOT_associated_object() { return associated_object; }
  void set_KOT_associated_object(ZQ_Root *object) { associated_object = object; }
  ZQ_Root *get_KOT_coder_context() { return coder_context; }
  void set_KOT_coder_context(ZQ_Root *object) { coder_context = object; }
  uint32_t get_KOT_node_value() { return node_value; }
  void set_KOT_node_value(uint32_t value) { node_value = value; }

 protected:
  ~KOT_Link_Node() override;
};

extern "C" void KOT_link_node_class_setup(int32_t command);
