/*
 * Keeps a piece of raw documentation text with its attribute list, finds it again by description,
 * encoding or variable, and writes it into translated sources and documentation pages. The parser
 * side fills a block through a factory or a later hand-over of text; both put the list in the
 * block's head and copy the body. Queries compare list values with a small set of shared keyword
 * strings and answer the block itself or nil, and the free functions at the end run the same
 * queries over a parent's subnodes. The record class supplies placeholder operations for a
 * documentation writer to override.
 */
#include "script/session/kos_documentation_block.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "script/core/kom_class_setup.h"
#include "script/parser/kos_block_classes.h"
#include "script/session/kos_attribute_block.h"

#include <cstring>
#include <mutex>

namespace {

// Guards the one construction of g_words, which all blocks share and which stays alive for the
// whole run.
std::once_flag g_words_once;
// "description", "encoding", "variable", "overview", "html".
KOF_String *g_words[5] = {};

void make_words() {
  static const char *const words[5] = {"description", "encoding", "variable", "overview", "html"};
  for (uint32_t i = 0; i < 5; ++i)
    g_words[i] = (new KOF_String)->KOF_string_init_with_elements_count(words[i], uint32_t(std::strlen(words[i])));
}

// The index is the position in g_words: 0 to 2 serve as keywords, 3 and 4 as values to compare
// with. Going through call_once lets a query work even before the class setup has run.
KOF_String *word(uint32_t i) {
  std::call_once(g_words_once, make_words);
  return g_words[i];
}

// Nil equals nothing, so an attribute that is missing cannot match a query argument that is nil as
// well.
bool equal(KOF_String *a, KOF_String *b) {
  return a && b && a->length == b->length && std::memcmp(a->characters, b->characters, a->length) == 0;
}

bool equal(KOF_String *a, const char *b) {
  return a && a->length == std::strlen(b) && std::memcmp(a->characters, b, a->length) == 0;
}

// Reads one attribute of the list by its keyword index; nil covers a missing list, a missing
// keyword and a keyword without a value alike.
KOF_String *value_text(KOS_Attribute_Block *list, uint32_t key) {
  KOS_Node_Protocol *value = list ? list->KOS_value_node_for_keyword(word(key)) : nullptr;
  KOF_String *text = value ? value->get_KOS_token_string() : nullptr;
  // A bare word answers itself: no value.
  return text && !equal(text, word(key)) ? text : nullptr;
}

// Does nothing without an output string, so the writers need no test around their fixed text.
void append(KOF_String *output, const char *text) {
  if (output) output->KOF_append_characters_length(text, uint32_t(std::strlen(text)));
}

// Looks at the direct subnodes only and does not descend. Nodes of other classes are skipped, and
// a documentation block whose query answers nil lets the search go on to the next one.
template <class Query>
KOS_Documentation_Block *first_in(KOS_Node_Protocol *block, Query query) {
  KOF_Object_Array *nodes = block ? block->get_KOS_subnodes() : nullptr;
  for (uint32_t i = 0; nodes && i < nodes->length; ++i)
    if (auto *documentation = dynamic_cast<KOS_Documentation_Block *>(nodes->elements[i]))
      if (KOS_Documentation_Block *found = query(documentation)) return found;
  return nullptr;
}

}  // namespace

// The kind is set after the base init, so this value is the one that stays.
KOS_Documentation_Block *KOS_Documentation_Block::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Block::KOS_init_with_context(context);
  KOS_documentation_block_class_setup(1);
  KOS_block_kind = KOS_BLOCK_DOCUMENTATION;
  return this;
}

// This and the next three overrides let code that holds only a general node ask for documentation;
// each forwards to the typed query that does the comparing.
KOS_Node *KOS_Documentation_Block::KOS_find_documentation_with(KOF_String *description, KOF_String *encoding) {
  return KOS_documentation_for_description_encoding(description, encoding);
}

KOS_Node *KOS_Documentation_Block::KOS_find_documentation(KOF_String *description) {
  return KOS_html_documentation_for_description(description);
}

KOS_Node *KOS_Documentation_Block::KOS_find_default_documentation() { return KOS_overview_documentation(); }

KOS_Node *KOS_Documentation_Block::KOS_find_documentation_named(KOF_String *name) {
  return KOS_documentation_for_variable(name);
}

KOS_Documentation_Block::~KOS_Documentation_Block() {
  ZQ_RELEASE(attribute_block);
  ZQ_RELEASE(KOS_raw_text);
}

KOS_Documentation_Block *KOS_Documentation_Block::KOS_block_with_list_text_parent(KOS_Attribute_Block *list,
                                                                                 KOF_String *text,
                                                                                 KOS_Node_Protocol *parent) {
  auto *block = new KOS_Documentation_Block;
  block->KOS_init_with_parent(parent);
  // This reference belongs to attribute_block and is given back by the destructor.
  if (list) list->KOF_retain();
  block->attribute_block = list;
  block->KOS_add_to_head(list);  // the head's attribute list
  // The body is copied, so the caller keeps its own string. A nil text becomes an empty string
  // rather than a nil KOS_raw_text.
  block->KOS_raw_text = (new KOF_String)->KOF_string_init_with_elements_count(text ? text->characters : "",
                                                                               text ? text->length : 0);
  return block;
}

void KOS_Documentation_Block::KOS_take_raw_text(KOF_String *attributes, KOF_String *text) {
  // The former list and head are dropped before the new list is parsed, so a second hand-over
  // replaces the first instead of adding to it.
  ZQ_RELEASE(attribute_block);
  ZQ_RELEASE(KOS_head);
  // Empty attribute text makes no list at all, and a block without a list answers nil to every
  // query.
  if (attributes && attributes->length)
    attribute_block = KOS_Attribute_Block::KOS_attribute_block_from_text_parent(attributes, this);
  KOS_add_to_head(attribute_block);  // the head's attribute list
  ZQ_RELEASE(KOS_raw_text);
  KOS_raw_text = (new KOF_String)->KOF_string_init_with_elements_count(text ? text->characters : "",
                                                                       text ? text->length : 0);
}

// Both values must match byte for byte. A list with description "overview" and encoding "html"
// answers the overview query; with encoding "HTML" it does not.
KOS_Documentation_Block *KOS_Documentation_Block::KOS_documentation_for_description_encoding(KOF_String *description,
                                                                                            KOF_String *encoding) {
  if (!attribute_block) return nullptr;
  return equal(value_text(attribute_block, 0), description) &&
                 equal(value_text(attribute_block, 1), encoding)
             ? this
             : nullptr;
}

KOS_Documentation_Block *KOS_Documentation_Block::KOS_html_documentation_for_description(KOF_String *description) {
  return KOS_documentation_for_description_encoding(description, word(4));
}

KOS_Documentation_Block *KOS_Documentation_Block::KOS_overview_documentation() {
  return KOS_documentation_for_description_encoding(word(3), word(4));
}

// The encoding must have a value here, but which one is not checked, so the caller has to look at
// it if the format matters.
KOS_Documentation_Block *KOS_Documentation_Block::KOS_documentation_for_variable(KOF_String *name) {
  if (!attribute_block || !value_text(attribute_block, 1)) return nullptr;
  return equal(value_text(attribute_block, 2), name) ? this : nullptr;
}

// A notice needs exactly the encoding "ASCII" and the description "proprietary_notice". A true
// answer also proves that attribute_block is set, which the header writer relies on.
bool KOS_Documentation_Block::is_notice() const {
  return attribute_block && equal(value_text(attribute_block, 1), "ASCII") &&
         equal(value_text(attribute_block, 0), "proprietary_notice");
}

void KOS_Documentation_Block::KOS_write_interface_text(KOF_String *) {}

void KOS_Documentation_Block::KOS_write_objc_header_text(KOF_String *output) {
  // The order matters: KOS_access may be read only once is_notice() has shown that there is a
  // list. Private notices stay out of the header.
  if (!is_notice() || attribute_block->KOS_access == KOS_ACCESS_PRIVATE) return;
  append(output, "#ifdef KOM_DOCUMENTATION\n--->Start Of Proprietary Notice\n\n");
  if (output && KOS_raw_text) output->KOF_append_characters_length(KOS_raw_text->characters, KOS_raw_text->length);
  append(output, "\n--->End Of Proprietary Notice\n#endif\n\n");
}

void KOS_Documentation_Block::KOS_write_implementation_text(KOF_String *output) {
  // Access is not tested here, so a private notice that the header leaves out still appears in the
  // implementation.
  if (!is_notice()) return;
  append(output, "#ifdef KOM_DOCUMENTATION\n--->Start Of Proprietary Notice:\n\n");
  if (output && KOS_raw_text) output->KOF_append_characters_length(KOS_raw_text->characters, KOS_raw_text->length);
  append(output, "\n--->End Of Proprietary Notice\n#endif\n\n");
}

// Writes the body unescaped and whatever its encoding, so callers pick a block by an html query
// first if the text goes into a page.
void KOS_Documentation_Block::KOS_write_documentation(KOF_String *output) {
  if (output && KOS_raw_text) output->KOF_append_characters_length(KOS_raw_text->characters, KOS_raw_text->length);
}

KOS_Documentation_Block *KOS_overview_documentation_in(KOS_Node_Protocol *block) {
  return first_in(block, [](KOS_Documentation_Block *d) { return d->KOS_overview_documentation(); });
}

KOS_Documentation_Block *KOS_documentation_for_variable_in(KOS_Node_Protocol *block, KOF_String *name) {
  return first_in(block, [name](KOS_Documentation_Block *d) { return d->KOS_documentation_for_variable(name); });
}

KOS_Documentation_Block *KOS_html_documentation_for_description_in(KOS_Node_Protocol *block,
                                                                   KOF_String *description) {
  return first_in(block,
                  [description](KOS_Documentation_Block *d) { return d->KOS_html_documentation_for_description(description); });
}

ZQ_DEFINE_CLASS(KOS_Documentation_Block, KOS_Block, {}, {})

// ---- Documentation record ----

void KOS_Documentation_Record::KOS_add_instance_method_record(KOS_Node_Protocol *) {
  // Reached only when a subclass has not overridden the operation; the selector tells the report
  // which one is lacking.
  KOS_report_need_to_overload(ZQ_SEL("KOS_add_instance_method_record:"));
}
void KOS_Documentation_Record::KOS_add_class_method_record(KOS_Node_Protocol *) {
  KOS_report_need_to_overload(ZQ_SEL("KOS_add_class_method_record:"));
}
void KOS_Documentation_Record::KOS_add_documented_variables_block(KOS_Node_Protocol *) {
  KOS_report_need_to_overload(ZQ_SEL("KOS_add_documented_variables_block:"));
}

ZQ_DEFINE_CLASS(KOS_Documentation_Record, KOM_Session_Part, {}, {})

extern "C" void KOS_documentation_block_class_setup(uint32_t mode) {
  static std::once_flag flag;
  // Asking for one word builds all five.
  KOM_class_setup_once(mode, flag, [] { word(0); });
}
extern "C" void KOS_documentation_record_class_setup(uint32_t mode) {
  KOM_mark_class_set_up<KOS_Documentation_Record>(mode);
}
