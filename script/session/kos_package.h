// A package: "@@package (name = N, collection = C, ...) ... @@end", the unit
// of source of the "@@" layer, kept in a file named N.KOM. Its head is the
// attribute list; in translator mode the package registers itself as
// imported with the context's collection paths, so that a package read
// before is not read again: its body is then skipped by the builder before
// any of it is built (nothing inside is declared or registered). While it
// is read or written it is the context's current package; the outermost
// one of a run is the primary package.
#pragma once

#include "script/parser/kos_expression.h"

class KOS_Attribute_Block;

constexpr uint32_t KOS_BLOCK_PACKAGE = 36;

class KOS_Package : public KOS_Directive_Block {
  ZQ_DECLARE_CLASS(KOS_Package)

  // 1: the body is formed and declared; 0: the package has no name or was
  // imported before, and its body is skipped.
  uint8_t reads_contents = 1;
  KOS_Attribute_Block *attribute_block = nullptr;  // retained; nil without a head list

  KOS_Package *KOS_init_with_context(KOM_Context_State *context) override;
  // A new package under the parent (not yet one of its subnodes).
  static KOS_Package *KOS_new_block_under(KOS_Expression *parent);
  // The builder's passes: the head is the attribute list alone; when it
  // is complete it is parsed (KOS_parse_head:) and, when the body is read,
  // the package becomes the current package until "@@end".
  uint8_t KOS_head_wants_token(KOS_Node *token) override;
  void KOS_head_complete() override;
  void KOS_block_closed() override;
  uint8_t KOS_skips_body() override { return reads_contents ? 0 : 1; }
  // Its declarations belong to the enclosing scope.
  uint8_t KOS_is_scope() override { return 0; }
  // Decodes the head list (the given text, or the block's own list when
  // nil) and decides `reads_contents`: no list or no name reports and
  // skips; in translator mode the name is registered with the collection
  // paths and a package imported before reports and skips. Answers YES
  // when the head was read.
  uint8_t KOS_parse_head(KOF_String *text);
  // Declaring: nothing left to do for a skipped package; YES.
  uint8_t KOS_declare();

  // The value node of "name" in the head list; nil without one.
  KOS_Node_Protocol *get_KOS_package_name();
  // Fault messages quote the package by this node: the name's value.
  KOS_Node_Protocol *KOS_name_node() override { return get_KOS_package_name(); }
  // The package name's text; nil without one.
  KOF_String *get_KOS_package_name_string();
  // The value node of "collection"; nil without one.
  KOS_Node_Protocol *get_KOS_package_collection();
  KOS_Attribute_Block *get_KOS_attribute_block() const { return attribute_block; }
  KOS_Node_Protocol *KOS_decoded_attribute_list() override;
  uint8_t get_KOS_reads_contents() const { return reads_contents; }

  // Outputs: the interface file (nothing for a private package), the
  // header (its body; nothing when private), the source (its own header's
  // import line, then its body) and its HTML page (frame, heading table,
  // its classes and attributed blocks, footer with the time of writing).
  void KOS_write_interface(KOF_String *output);
  void KOS_write_objc_header(KOF_String *output);
  void KOS_write_objc_source(KOF_String *output);
  void KOS_write_interface_text(KOF_String *output) override { KOS_write_interface(output); }
  void KOS_write_source_text(KOF_String *output) override { KOS_write_objc_header(output); }
  void KOS_write_implementation_text(KOF_String *output) override { KOS_write_objc_source(output); }
  void KOS_write_documentation(KOF_String *output) override;

  // Reads "N.KOM" (N a plain file name: no "/", not starting with "."),
  // preprocesses it with the context (a text without directive lines is
  // parsed as read), and parses it into a new expression under the
  // context's root node. YES when it was read and parsed; a missing file,
  // a name that is no plain file name or a context without a program tree
  // is reported on the compiler list and answers NO.
  static uint8_t KOS_import_package_named_into(KOF_String *name, KOM_Context_State *context);

 protected:
  ~KOS_Package() override;

 private:
  bool is_private() const;
  uint32_t body_start() const;
  KOS_Node_Protocol *previous_package_ = nullptr;
  uint8_t is_current_ = 0;
};

// Appends text with "&", "<", ">" and "\"" written as HTML entities.
void KOS_append_html_escaped(KOF_String *output, const char *text, uint32_t length);
void KOS_append_html_escaped_string(KOF_String *output, KOF_String *text);
// The local time of writing as the page footers carry it
// ("%m/%d/%Y %H:%M:%S %Z").
void KOS_append_time_of_writing(KOF_String *output);

extern "C" void KOS_package_class_setup(uint32_t mode);
