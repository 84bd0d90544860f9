/*
 * Keeps graph nodes linked in both directions through two non-retaining lists and archives their
 * three texts under fixed keys. KOT_add_child writes a link on both sides, and the destructor uses
 * those mutual entries to find the lists that still mention the dying node. Upward walks follow
 * only the first entry of each parents list, so further parents never affect the root or the path.
 * The key table is shared by all nodes and is built once, by whichever of initialisation, class
 * setup or a key request comes first.
 */
#include "toolkit/kit/kot_link_node.h"

#include <unordered_set>

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_once.h"

namespace {

KOT_Once link_node_once("KOT_Link_Node");
KOF_String_List *link_node_keys = nullptr;
// The order is what encoding and decoding index by: 0, 1, 2 for the first, second and third text.
// Each 11 is the length of its name.
const KOF_C_String k_link_node_key_records[3] = {{"node_text_1", 11}, {"node_text_2", 11}, {"node_text_3", 11}};

void link_node_setup() {
  KOT_run_once(link_node_once, [] { link_node_keys = KOF_string_list_from_records(k_link_node_key_records, 3); });
}

// Ownership mode 0 keeps the list from retaining its elements; parents and children that retained
// each other would never be freed.
KOF_Object_Array *link_node_new_list(uint32_t capacity) {
  auto *list = (new KOF_Object_Array)->KOF_init_with_capacity(capacity);
  list->set_KOF_ownership_mode(0);
  return list;
}

void link_node_remove_all(KOF_Object_Array *list, ZQ_Root *node) {
  if (!list || !node) return;
  // Runs from the end so that a removal shifts only entries already checked: with A, B, A,
  // removing A takes out index 2, then index 0. An empty list ends the loop before the index is
  // used.
  for (uint32_t i = list->length; i-- > 0;)
    if (list->elements[i] == node) list->KOF_remove_element_at_index(i);
}

void link_node_copy(KOF_String *&text, KOF_String *from) {
  if (!text) text = (new KOF_String)->KOF_init();
  if (from) {
    text->KOF_string_copy_from(from);
  } else {
    text->KOF_remove_all_elements();
  }
}

void link_node_take(KOF_String *&text, KOF_String *replacement) {
  // Passing the string already held must change nothing, since releasing it would drop the
  // reference the field still relies on. A null replacement leaves the field null until
  // link_node_copy makes a new string.
  if (replacement == text) return;
  ZQ_RELEASE(text);
  text = replacement;
}

void link_node_report_cycle(const char *selector, const ZQ_Root *node) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      KOF_selector_from_name(selector), node, KOF_note("The first parents of the link node run in a cycle."));
}

KOT_Link_Node *link_node_first_parent(const KOT_Link_Node *node) {
  KOF_Object_Array *up = node->parents;
  // An element that is not a link node gives null, which the walks treat as having reached the
  // root.
  return up && up->length ? dynamic_cast<KOT_Link_Node *>(up->elements[0]) : nullptr;
}

}  // namespace

ZQ_DEFINE_CLASS(KOT_Link_Node, ZQ_Root, {}, {})

void KOT_link_node_class_setup(int32_t command) {
  if (command == 1) link_node_setup();
}

KOT_Link_Node *KOT_Link_Node::KOF_init() {
  ZQ_Root::KOF_init();
  link_node_setup();
  // Existing texts and lists survive a repeated initialisation; only the associated object is
  // cleared.
  if (!first_text) first_text = (new KOF_String)->KOF_init();
  if (!second_text) second_text = (new KOF_String)->KOF_init();
  if (!third_text) third_text = (new KOF_String)->KOF_init();
  if (!parents) parents = link_node_new_list(4);
  if (!children) children = link_node_new_list(4);
  associated_object = nullptr;
  return this;
}

KOT_Link_Node::~KOT_Link_Node() {
  // Nobody keeps a reference to a node that is gone.
  for (uint32_t i = 0; parents && i < parents->length; ++i) {
    auto *parent = dynamic_cast<KOT_Link_Node *>(parents->elements[i]);
    if (parent && parent != this) link_node_remove_all(parent->children, this);
  }
  for (uint32_t i = 0; children && i < children->length; ++i) {
    auto *child = dynamic_cast<KOT_Link_Node *>(children->elements[i]);
    if (child && child != this) link_node_remove_all(child->parents, this);
  }
  ZQ_RELEASE(first_text);
  ZQ_RELEASE(second_text);
  ZQ_RELEASE(third_text);
  ZQ_RELEASE(parents);
  ZQ_RELEASE(children);
}

ZQ_Root *KOT_Link_Node::KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) {
  KOF_init();
  // Stored before decoding starts, so the context is already there while values are read. Other
  // kinds of coder leave the field as it was.
  if (auto *dictionary = dynamic_cast<KOT_Dictionary_Coder *>(coder)) coder_context = dictionary->get_KOT_context();
  return KOF_decode_with_coder(coder);
}

KOF_String_List *KOT_Link_Node::get_KOF_key_table() {
  link_node_setup();
  return link_node_keys;
}

void KOT_Link_Node::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(nullptr);
  KOF_String_List *keys = get_KOF_key_table();
  coder->KOF_encode_string_for_key(first_text, keys->elements[0]);
  coder->KOF_encode_string_for_key(second_text, keys->elements[1]);
  coder->KOF_encode_string_for_key(third_text, keys->elements[2]);
}

void KOT_Link_Node::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  coder->KOF_prepare_nested_coder_for(this);
  KOF_String_List *keys = get_KOF_key_table();
  uint32_t status = 0;
  first_text = coder->KOF_decode_string_for_key_status(first_text, keys->elements[0], &status);
  second_text = coder->KOF_decode_string_for_key_status(second_text, keys->elements[1], &status);
  third_text = coder->KOF_decode_string_for_key_status(third_text, keys->elements[2], &status);
}

void KOT_Link_Node::KOT_add_child(KOT_Link_Node *node) {
  if (!node) return;
  // Linking the same pair twice leaves two entries on both sides; one KOT_remove_child then drops
  // both from the children but leaves the parents of the other node alone.
  children->KOF_object_array_append_element(node);
  node->KOT_add_parent(this);
}

void KOT_Link_Node::KOT_add_parent(KOT_Link_Node *node) {
  if (node) parents->KOF_object_array_append_element(node);
}

void KOT_Link_Node::KOT_remove_child(KOT_Link_Node *node) { link_node_remove_all(children, node); }
void KOT_Link_Node::KOT_remove_parent(KOT_Link_Node *node) { link_node_remove_all(parents, node); }

void KOT_Link_Node::KOT_detach_from_parents() {
  for (uint32_t i = 0; i < parents->length; ++i)
    if (auto *parent = dynamic_cast<KOT_Link_Node *>(parents->elements[i])) parent->KOT_remove_child(this);
  // Emptied only after the loop, which reads this list while each parent edits its own children.
  parents->KOF_remove_all_elements();
}

void KOT_Link_Node::KOT_release_if_orphaned() {
  // This may destroy the receiver, so a caller without another reference must not use it
  // afterwards.
  if (parents->length == 0) KOF_release();
}

uint8_t KOT_Link_Node::get_KOT_has_no_children() { return children->length == 0; }
uint8_t KOT_Link_Node::get_KOT_has_no_parents() { return parents->length == 0; }
uint8_t KOT_Link_Node::get_KOT_has_parents() { return parents->length != 0; }

KOT_Link_Node *KOT_Link_Node::get_KOT_root_node() {
  // Starting with the receiver in the set catches loops back to it: for A with first parent B,
  // whose first parent is A, B is inserted, then A is refused and the answer is null.
  std::unordered_set<const KOT_Link_Node *> seen{this};
  KOT_Link_Node *node = this;
  while (KOT_Link_Node *up = link_node_first_parent(node)) {
    if (!seen.insert(up).second) {
      link_node_report_cycle("get_KOT_root_node", this);
      return nullptr;
    }
    node = up;
  }
  return node;
}

KOF_Object_Array *KOT_Link_Node::KOT_path_to_root() {
  std::unordered_set<const KOT_Link_Node *> seen{this};
  // The path holds plain references, and a node's destructor does not remove it from paths, so use
  // the path only while its nodes live.
  KOF_Object_Array *path = link_node_new_list(16);
  path->KOF_object_array_append_element(this);
  for (KOT_Link_Node *up = link_node_first_parent(this); up; up = link_node_first_parent(up)) {
    if (!seen.insert(up).second) {
      link_node_report_cycle("KOT_path_to_root", this);
      path->KOF_release();
      return nullptr;
    }
    path->KOF_object_array_append_element(up);
  }
  return path;
}

void KOT_Link_Node::KOT_copy_first_text(KOF_String *text) { link_node_copy(first_text, text); }
void KOT_Link_Node::KOT_copy_second_text(KOF_String *text) { link_node_copy(second_text, text); }
void KOT_Link_Node::KOT_copy_third_text(KOF_String *text) { link_node_copy(third_text, text); }

void KOT_Link_Node::set_KOT_first_text(KOF_String *text) { link_node_take(first_text, text); }
void KOT_Link_Node::set_KOT_second_text(KOF_String *text) { link_node_take(second_text, text); }
void KOT_Link_Node::set_KOT_third_text(KOF_String *text) { link_node_take(third_text, text); }

void KOT_Link_Node::set_KOT_parents(KOF_Object_Array *list) {
  if (list == parents) return;
  ZQ_RELEASE(parents);
  // Null becomes a fresh empty list because the other methods use the list unchecked. Only this
  // side changes; the nodes listed are not told.
  parents = list ? list : link_node_new_list(4);
}

void KOT_Link_Node::set_KOT_children(KOF_Object_Array *list) {
  if (list == children) return;
  ZQ_RELEASE(children);
  children = list ? list : link_node_new_list(4);
}
