/*
 * Reads a package block, keeps track of which package is current while its body is formed, and
 * writes it out as an interface file, Objective-C header, Objective-C source or HTML page. Once
 * the head is complete, KOS_parse_head decodes the attribute list and settles reads_contents; if
 * the body is to be read, the package becomes the context's current one until KOS_block_closed.
 * The writers run later over the finished subnodes and set the same context fields for the length
 * of one output. KOS_import_package_named_into is the way in from disk: it loads a named file and
 * parses its text under the context's root node.
 */
#include "script/session/kos_package.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/streams/kof_file_streams.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/session/kom_global.h"
#include "script/session/kos_attribute_block.h"
#include "script/session/kos_class_declaration.h"
#include "script/session/kos_collection_paths.h"
#include "script/session/kos_documentation_writer.h"

#include <cstring>
#include <ctime>

namespace {

// Text must be a non-null, zero-terminated string, since its length is measured here; a null
// output is ignored.
void append(KOF_String *output, const char *text) {
  if (output) output->KOF_append_characters_length(text, uint32_t(std::strlen(text)));
}

void append_string(KOF_String *output, KOF_String *text) {
  if (output && text && text->length) output->KOF_append_characters_length(text->characters, text->length);
}

// The text a value node of an attribute list names (a word's symbol).
KOF_String *value_text(KOS_Node_Protocol *value) {
  // The symbol comes first; the token's own string is the fallback for values that have none.
  if (!value) return nullptr;
  if (KOF_String *symbol = value->get_KOS_token_symbol()) return symbol;
  return value->get_KOS_token_string();
}

void package_fault(KOS_Package *package, const char *message, uint32_t severity, KOS_Node_Protocol *node,
                   ZQ_Selector selector) {
  KOM_compiler_fault(package->KOS_context, message, severity, node, package, selector);
}

// The maker's line of the page footers.
const char k_page_notice[] = "Documentation written by the Quorvel script translator.";

}  // namespace

// Escapes by length, not by terminator, so zero bytes are copied like other characters. The single
// quote passes through unchanged, so the result suits element text and double-quoted attribute
// values.
void KOS_append_html_escaped(KOF_String *output, const char *text, uint32_t length) {
  if (!output || !text) return;
  uint32_t start = 0;
  // Unescaped characters are copied in runs, with start marking the first one not yet written. For
  // "a<b&c", i = 1 writes "a" and "&lt;" and sets start to 2, i = 3 writes "b" and "&amp;" and
  // sets start to 4, and the tail after the loop writes "c".
  for (uint32_t i = 0; i < length; ++i) {
    const char *entity = text[i] == '&'   ? "&amp;"
                         : text[i] == '<' ? "&lt;"
                         : text[i] == '>' ? "&gt;"
                         : text[i] == '"' ? "&quot;"
                                          : nullptr;
    if (!entity) continue;
    if (i > start) output->KOF_append_characters_length(text + start, i - start);
    append(output, entity);
    start = i + 1;
  }
  if (length > start) output->KOF_append_characters_length(text + start, length - start);
}

void KOS_append_html_escaped_string(KOF_String *output, KOF_String *text) {
  if (text) KOS_append_html_escaped(output, text->characters, text->length);
}

void KOS_append_time_of_writing(KOF_String *output) {
  char stamp[128];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // strftime answers 0 when the result does not fit, and the buffer's contents are then
  // unspecified, so nothing is appended in that case. The time is local, with the zone name at the
  // end.
  const size_t length = std::strftime(stamp, sizeof stamp, "%m/%d/%Y %H:%M:%S %Z", &local);
  if (output && length) output->KOF_append_characters_length(stamp, uint32_t(length));
}

KOS_Package *KOS_Package::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Directive_Block::KOS_init_with_context(context);
  KOS_package_class_setup(1);
  // Set after the base initialiser has run, so that these values are the ones that stand. The body
  // counts as readable until KOS_parse_head decides otherwise.
  KOS_block_kind = KOS_BLOCK_PACKAGE;
  reads_contents = 1;
  return this;
}

KOS_Package *KOS_Package::KOS_new_block_under(KOS_Expression *parent) {
  auto *package = new KOS_Package;
  package->KOS_init_with_parent(parent);
  return package;
}

// The context holds plain pointers to this package, so they must be cleared before it goes. If its
// body is still open, the enclosing package becomes current again; otherwise previous_package_ may
// be out of date and null is stored instead.
KOS_Package::~KOS_Package() {
  KOS_documentation_forget_node(KOS_context, this);
  if (KOS_context) {
    if (KOS_context->current_package == this) KOS_context->current_package = is_current_ ? previous_package_ : nullptr;
    if (KOS_context->primary_package == this) KOS_context->primary_package = nullptr;
  }
  ZQ_RELEASE(attribute_block);
}

uint8_t KOS_Package::KOS_head_wants_token(KOS_Node *) { return 0; }

void KOS_Package::KOS_head_complete() {
  // Must come before the test below, because it is what settles reads_contents. A package whose
  // body is skipped never becomes current, and KOS_block_closed then has nothing to undo.
  KOS_parse_head(nullptr);
  if (!reads_contents || !KOS_context) return;
  // The body is formed with the package current; the first package of a
  // run is the primary one.
  previous_package_ = KOS_context->current_package;
  KOS_context->current_package = this;
  // For package B inside package A: A becomes current and primary, then B becomes current while A
  // stays primary. Closing B makes A current again, and closing A leaves none current. A remains
  // primary until it is destroyed, so a later package at the top level does not replace it.
  if (!previous_package_ && !KOS_context->primary_package) KOS_context->primary_package = this;
  is_current_ = 1;
}

void KOS_Package::KOS_block_closed() {
  if (is_current_ && KOS_context) {
    // Restores only if this package is still the current one, so a value set by someone else in
    // the meantime is left alone.
    if (KOS_context->current_package == this) KOS_context->current_package = previous_package_;
    is_current_ = 0;
  }
}

// Takes the parameters from the given text if there is one, else from the attribute group that
// follows the keyword. The answer is 1 on every path, so callers must look at reads_contents to
// learn whether the body is to be formed.
uint8_t KOS_Package::KOS_parse_head(KOF_String *text) {
  auto *list = KOS_subnodes->length > 1 ? dynamic_cast<KOS_Block_Attributes *>(KOS_subnodes->elements[1]) : nullptr;
  // An earlier reading's list is given up before a new one is stored, so the head can be read more
  // than once.
  ZQ_RELEASE(attribute_block);
  if (text) attribute_block = KOS_Attribute_Block::KOS_attribute_block_from_text_parent(text, this);
  else if (list) attribute_block = KOS_Attribute_Block::KOS_attribute_block_from_group_parent(list, this);
  const ZQ_Selector selector = ZQ_SEL("KOS_parse_head:");
  if (!attribute_block) {
    reads_contents = 0;
    package_fault(this, "Package is parameterless (has no name) and cannot be imported",
                  KOM_SEVERITY_ALGORITHM_ERROR, nullptr, selector);
    return 1;
  }
  KOF_String *name = get_KOS_package_name_string();
  if (!name || !name->length) {
    reads_contents = 0;
    package_fault(this, "Package is nameless and cannot be imported", KOM_SEVERITY_ALGORITHM_ERROR, nullptr, selector);
    return 1;
  }
  auto *paths = KOS_context ? dynamic_cast<KOS_Collection_Paths *>(KOS_context->collection_paths) : nullptr;
  if (paths) {
    // Registration decides whether the body is read: when the name is refused, the body is skipped
    // and the fault is reported.
    reads_contents = paths->KOS_register_import_name(this, name) ? 1 : 0;
    if (!reads_contents)
      package_fault(this, "Cannot import primary package. It must have been imported before", KOM_SEVERITY_ERROR,
                    nullptr, selector);
  } else {
    package_fault(this, "Cannot import primary package into an embedded state.", KOM_SEVERITY_ERROR, nullptr,
                  selector);
  }
  return 1;
}

uint8_t KOS_Package::KOS_declare() {
  // The builder declares the body while it forms it; a skipped body has
  // nothing to declare.
  return 1;
}

KOS_Node_Protocol *KOS_Package::KOS_decoded_attribute_list() { return attribute_block; }

// Null until the head has been read, and also when the list has no "name" entry.
KOS_Node_Protocol *KOS_Package::get_KOS_package_name() {
  if (!attribute_block) return nullptr;
  ZQ_Ref<KOF_String> keyword(KOF_new_string("name"));
  return attribute_block->KOS_value_node_for_keyword(keyword.get());
}

KOF_String *KOS_Package::get_KOS_package_name_string() { return value_text(get_KOS_package_name()); }

KOS_Node_Protocol *KOS_Package::get_KOS_package_collection() {
  if (!attribute_block) return nullptr;
  // The collection the attribute block already holds wins over a lookup by keyword.
  if (KOS_Node_Protocol *collection = attribute_block->get_KOS_collection()) return collection;
  ZQ_Ref<KOF_String> keyword(KOF_new_string("collection"));
  return attribute_block->KOS_value_node_for_keyword(keyword.get());
}

// Consulted by the interface and Objective-C header writers, which then write nothing; the source
// and documentation writers do not ask. A package without an attribute block counts as not
// private.
bool KOS_Package::is_private() const { return attribute_block && attribute_block->KOS_access == KOS_ACCESS_PRIVATE; }

// Index of the first body subnode: subnode 0 is the keyword, and subnode 1 belongs to the head
// only if it is an attribute group. An answer of 2 therefore also tells the writers that the
// package has parameters.
uint32_t KOS_Package::body_start() const {
  return KOS_subnodes->length > 1 && dynamic_cast<KOS_Block_Attributes *>(KOS_subnodes->elements[1]) ? 2 : 1;
}

namespace {

// Sets a context field for the time of an output and puts it back.
class Field_Setting {
 public:
  // With set false the value is not stored, but the old one is still saved and put back, which
  // undoes changes made by nodes written in between.
  Field_Setting(KOS_Node_Protocol **field, KOS_Node_Protocol *value, bool set = true)
      : field_(field), saved_(field ? *field : nullptr) {
    if (field_ && set) *field_ = value;
  }
  // Runs on early returns too, so a writer can leave at any point without restoring the fields by
  // hand.
  ~Field_Setting() {
    if (field_) *field_ = saved_;
  }
  // A copy would restore the field a second time, possibly over a newer value.
  Field_Setting(const Field_Setting &) = delete;
  Field_Setting &operator=(const Field_Setting &) = delete;

 private:
  KOS_Node_Protocol **field_;
  KOS_Node_Protocol *saved_;
};

// Null for an index out of range as well as for an element of another type; the loops below pass
// over both.
KOS_Node *subnode_at(KOF_Object_Array *nodes, uint32_t index) {
  return nodes && index < nodes->length ? dynamic_cast<KOS_Node *>(static_cast<ZQ_Root *>(nodes->elements[index]))
                                        : nullptr;
}

}  // namespace

void KOS_Package::KOS_write_interface(KOF_String *output) {
  if (!output || !KOS_context || is_private()) return;
  const bool has_head = body_start() == 2;
  Field_Setting package(&KOS_context->current_package, this);
  Field_Setting block(&KOS_context->current_block, this, has_head);
  append(output, "\n");
  if (KOS_Node *word = subnode_at(KOS_subnodes, 0)) word->KOS_write_interface_text(output);
  // The keyword is already in the output at this point; without parameters neither a body nor
  // "@@end" follows it.
  if (!has_head) {
    package_fault(this, "No parameters encountered", KOM_SEVERITY_ALGORITHM_ERROR, nullptr,
                  ZQ_SEL("KOS_write_interface:"));
    return;
  }
  if (KOS_Node *head = subnode_at(KOS_subnodes, 1)) head->KOS_write_interface_text(output);
  append(output, "\n\n");
  // The last subnode closes the block and is left out, since "@@end" is written below. With
  // keyword, list, two classes and the closing word, length is 5 and i runs over 2 and 3. The test
  // for zero keeps the unsigned subtraction from wrapping.
  const uint32_t end = KOS_subnodes->length ? KOS_subnodes->length - 1 : 0;
  for (uint32_t i = body_start(); i < end; ++i)
    if (KOS_Node *node = subnode_at(KOS_subnodes, i)) node->KOS_write_interface_text(output);
  append(output, "\n@@end\n\n");
}

// The header translation of a node is its KOS_write_source_text; the text for the source file
// comes from KOS_write_implementation_text. The two are easily mixed up.
void KOS_Package::KOS_write_objc_header(KOF_String *output) {
  if (!output || !KOS_context || is_private()) return;
  Field_Setting package(&KOS_context->current_package, this);
  Field_Setting block(&KOS_context->current_block, nullptr, false);
  const uint32_t end = KOS_subnodes->length ? KOS_subnodes->length - 1 : 0;
  for (uint32_t i = body_start(); i < end; ++i)
    if (KOS_Node *node = subnode_at(KOS_subnodes, i)) node->KOS_write_source_text(output);
}

void KOS_Package::KOS_write_objc_source(KOF_String *output) {
  if (!output || !KOS_context) return;
  const bool has_head = body_start() == 2;
  Field_Setting package(&KOS_context->current_package, this);
  Field_Setting block(&KOS_context->current_block, this, has_head);
  KOF_String *name = get_KOS_package_name_string();
  KOF_String *collection = value_text(get_KOS_package_collection());
  // A package "Circle" in collection "Shapes" gives <Shapes/Circle.h>. The quoted form "Circle.h"
  // is used when the target is interface files or no collection is named.
  if (KOS_context->translation_target != KOM_TARGET_INTERFACE_FILES && collection && collection->length) {
    append(output, "\n#import <");
    append_string(output, collection);
    append(output, "/");
    append_string(output, name);
    append(output, ".h>\n");
  } else {
    append(output, "\n#import \"");
    append_string(output, name);
    append(output, ".h\"\n");
  }
  const uint32_t end = KOS_subnodes->length ? KOS_subnodes->length - 1 : 0;
  for (uint32_t i = body_start(); i < end; ++i)
    if (KOS_Node *node = subnode_at(KOS_subnodes, i)) node->KOS_write_implementation_text(output);
}

void KOS_Package::KOS_write_documentation(KOF_String *output) {
  if (!output || !KOS_context) return;
  Field_Setting package(&KOS_context->current_package, this);
  KOS_Node_Protocol *name_node = get_KOS_package_name();
  // Uses the node's normal form, unlike the source writer, which takes the symbol or token string.
  // A null name or collection leaves its place in the page empty.
  KOF_String *name = name_node ? name_node->KOS_normal_form_string() : nullptr;
  KOF_String *collection = value_text(get_KOS_package_collection());
  append(output, "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<HTML>\n");
  append(output, "<HEAD>\n");
  append(output, "<TITLE>");
  KOS_append_html_escaped_string(output, name);
  append(output, " - ");
  KOS_append_html_escaped_string(output, collection);
  append(output, "</TITLE>\n");
  append(output, "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">\n");
  append(output, "<link href=\"../package/toc.css\" rel=\"stylesheet\" type=\"text/css\">\n");
  append(output, "</HEAD>\n");
  append(output, "<BODY BGCOLOR=\"#FFFFFF\">\n\n");
  append(output, "<TABLE BORDER=\"0\" CELLPADDING=\"3\" CELLSPACING=\"1\" WIDTH=400>\n");
  append(output, "<TR><TD ALIGN=RIGHT VALIGN=TOP BGCOLOR=\"#CCCCFF\" NOWRAP>Package:</TD><TD VALIGN=TOP "
                 "BGCOLOR=\"#CCCCFF\" NOWRAP>");
  KOS_append_html_escaped_string(output, name);
  append(output, "</TD><TD VALIGN=TOP BGCOLOR=\"#FFFFFF\" NOWRAP>   </TD><TD ALIGN=RIGHT VALIGN=TOP "
                 "BGCOLOR=\"#CCCCFF\" NOWRAP>Collection:</TD><TD VALIGN=TOP BGCOLOR=\"#CCCCFF\" NOWRAP>");
  KOS_append_html_escaped_string(output, collection);
  append(output, "</TD>\n</TR>\n");
  append(output, "\n</TABLE><BR>\n");
  // Starts at 0 rather than at body_start because the type test does the choosing; other subnodes,
  // null ones included, leave no trace in the page.
  for (uint32_t i = 0; i < KOS_subnodes->length; ++i) {
    KOS_Node *node = subnode_at(KOS_subnodes, i);
    if (dynamic_cast<KOS_Class_Declaration *>(node) || dynamic_cast<KOS_Attributed_Block *>(node))
      node->KOS_write_documentation(output);
  }
  append(output, "\n<BR>\n<HR><BR>\n<FONT SIZE=1>\n");
  append(output, k_page_notice);
  append(output, "\n");
  append(output, "(KOM2 ");
  append(output, "[V0.802]");
  append(output, ": Synthesized by KOM2 on ");
  // Makes the page differ from run to run even when the package has not changed.
  KOS_append_time_of_writing(output);
  append(output, ")\n</FONT>\n");
  append(output, "\n</BODY>\n</HTML>\n");
}

namespace {

// A package name is a file name in the working folder: never a path.
bool package_name_is_plain(const KOF_String *name) {
  // The leading dot rules out "." and "..", as well as hidden files. "Shapes" passes; "../Shapes"
  // and "lib/Shapes" do not.
  if (!name || !name->length || !name->characters || name->characters[0] == '.') return false;
  // A zero byte is refused because the string carries its own length, while a C file call would
  // stop at the zero and open a different name.
  return !std::memchr(name->characters, '/', name->length) && !std::memchr(name->characters, '\0', name->length);
}

// Answers 0 so that the importer can report and return in one statement.
uint8_t package_refuse(KOM_Context_State *context, const char *message) {
  KOM_compiler_fault(context, message, KOM_SEVERITY_ERROR, nullptr, nullptr,
                     ZQ_SEL("KOS_import_package_named:into:"));
  return 0;
}

}  // namespace

// All refusals come before a node is added to the root, so a bad name or an unreadable file leaves
// the program tree as it was. The name "Shapes" is read from "Shapes.KOM", relative to the working
// folder.
uint8_t KOS_Package::KOS_import_package_named_into(KOF_String *name, KOM_Context_State *context) {
  if (!context) return 0;
  if (!package_name_is_plain(name)) return package_refuse(context, "Package name is not a plain file name.");
  auto *root = dynamic_cast<KOS_Expression *>(context->root_node);
  if (!root) return package_refuse(context, "No program to import the package into.");
  ZQ_Ref<KOF_String> path(KOF_new_string(KOF_view(name)));
  path->KOF_append_characters_length(".KOM", 4);
  ZQ_Ref<KOF_File_Stream> file((new KOF_File_Stream)->KOF_init_for_reading_path(path.get()));
  ZQ_Ref<KOF_String> text(KOF_new_string(""));
  if (file->file_handle) file->KOF_read_whole_file_into(text.get());
  // Covers both a file that did not open and one that failed during reading; the stream's state is
  // asked for before it is closed.
  if (!file->file_handle || !file->KOF_is_ok()) return package_refuse(context, "Package file could not be read.");
  file->KOF_close();
  // The preprocessed text, when the package has directive lines; without
  // them (or without a preprocessor) the text is parsed as read.
  ZQ_Ref<KOF_String> preprocessed(context->KOM_preprocess_text(text.get()));
  context->KOM_set_mode(KOM_mode);
  // The root owns its subnodes.
  auto *node = new KOS_Expression;
  node->KOS_init_with_parent(root);
  root->KOS_add_subnode(node);
  // The node is already under the root when parsing starts, and it stays there even if the answer
  // is 0.
  return node->KOS_parse_string(preprocessed ? preprocessed.get() : text.get()) ? 1 : 0;
}

ZQ_DEFINE_CLASS(KOS_Package, KOS_Directive_Block, {}, {})

extern "C" void KOS_package_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Package>(mode); }
