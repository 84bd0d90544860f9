/*
 * Collects what is known about each class during translation and turns it into HTML: class pages,
 * inheritance links and a table of contents. A registry writer keeps one record per class name,
 * made on first request; methods, variables blocks and declarations are then appended to the
 * records, and the page writers read those lists later. Each record is itself a writer of the same
 * class, so the registry has the same lists as its entries. The lists point at syntax nodes
 * without owning them, so a node must be forgotten here before it goes away. Records, by contrast,
 * are owned by the registry and released by hand.
 */
#include "script/session/kos_documentation_writer.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/session/kos_attribute_block.h"
#include "script/session/kos_class_declaration.h"
#include "script/session/kos_method_declaration.h"
#include "script/session/kos_package.h"
#include "script/session/kos_variables_block.h"

#include <cstring>

namespace {

void append(KOF_String *output, const char *text) {
  if (output) output->KOF_append_characters_length(text, uint32_t(std::strlen(text)));
}

// Ownership mode 0 leaves references to the code here: class_records is released element by
// element, while the node lists are simply cut to length 0 or overwritten.
KOF_Object_Array *new_list(uint32_t capacity) {
  auto *list = (new KOF_Object_Array)->KOF_init_with_capacity(capacity);
  list->set_KOF_ownership_mode(0);
  return list;
}

// Case matters here, unlike in the two sort functions, so "List" and "list" are two classes that
// merely sort side by side.
bool same_name(KOF_String *a, KOF_String *b) {
  return a && b && a->length == b->length && (!a->length || std::memcmp(a->characters, b->characters, a->length) == 0);
}

// Compares identity, not names, which is what cycle detection needs.
bool listed(KOF_Object_Array *list, ZQ_Root *object) {
  for (uint32_t i = 0; list && i < list->length; ++i)
    if (list->elements[i] == object) return true;
  return false;
}

// Prefers the token's symbol and falls back to its string, so a collection can be given in either
// form.
KOF_String *value_text(KOS_Node_Protocol *value) {
  if (!value) return nullptr;
  if (KOF_String *symbol = value->get_KOS_token_symbol()) return symbol;
  return value->get_KOS_token_string();
}

// Nil for a missing package and for a node that is not a KOS_Package; callers take nil as "no page
// to link to".
KOF_String *package_name(KOS_Node_Protocol *package) {
  auto *p = dynamic_cast<KOS_Package *>(package);
  return p ? p->get_KOS_package_name_string() : nullptr;
}

KOF_String *package_collection(KOS_Node_Protocol *package) {
  auto *p = dynamic_cast<KOS_Package *>(package);
  return p ? value_text(p->get_KOS_package_collection()) : nullptr;
}

// The sort passes pointers to the array slots, hence the extra dereference. Case is ignored, so
// "add", "Bold" and "copy" come in that order.
int32_t compare_selectors(const KOF_Object_Reference *a, const KOF_Object_Reference *b) {
  auto *first = dynamic_cast<KOS_Method_Declaration *>(*a);
  auto *second = dynamic_cast<KOS_Method_Declaration *>(*b);
  KOF_String *x = first ? first->get_KOS_selector_name() : nullptr;
  KOF_String *y = second ? second->get_KOS_selector_name() : nullptr;
  if (!x || !y) return 1;
  return int32_t(x->KOF_string_compare_ignoring_case(y));
}

// The static casts hold because only elements of class_records are sorted with this.
int32_t compare_records(const KOF_Object_Reference *a, const KOF_Object_Reference *b) {
  auto *first = static_cast<KOS_Class_Documentation_Writer *>(*a);
  auto *second = static_cast<KOS_Class_Documentation_Writer *>(*b);
  return int32_t(first->get_KOS_record_class_name()->KOF_string_compare_ignoring_case(
      second->get_KOS_record_class_name()));
}

// Leaves the table open for the rows; the caller must append the closing tag.
const char k_table_head[] =
    "<P>\n<TABLE BORDER=\"0\" CELLPADDING=\"3\" CELLSPACING=\"1\" WIDTH=800>\n"
    "<TR>\n<TD VALIGN=TOP NOWRAP>Name\n</TD>\n<TD VALIGN=TOP NOWRAP>Type\n</TD>\n<TD VALIGN=TOP>\nDefinition\n</TD>\n"
    "</TR>\n";

void write_variable_tables(KOF_String *output, KOF_Object_Array *blocks, bool class_scope) {
  for (uint32_t i = 0; blocks && i < blocks->length; ++i) {
    auto *block = dynamic_cast<KOS_Variables_Block *>(blocks->elements[i]);
    KOS_Attribute_Block *list = block ? block->get_KOS_attribute_block() : nullptr;
    if (!list) continue;
    // Class scope goes into one table and every other scope into the other, so a block with a list
    // appears in exactly one of them. A block without a list is in neither.
    if ((list->get_KOS_scope() == KOS_SCOPE_CLASS) == class_scope) block->KOS_write_variable_table(output);
  }
}

// Keeps the order in which the methods were recorded; only the definitions further down the page
// are sorted.
void write_index(KOF_String *output, KOF_Object_Array *methods) {
  for (uint32_t i = 0; methods && i < methods->length; ++i)
    if (auto *method = dynamic_cast<KOS_Method_Declaration *>(methods->elements[i]))
      method->KOS_write_html_index_entry(output);
}

void write_definitions(KOF_String *output, KOF_Object_Array *methods) {
  if (!methods) return;
  // Sorting works on a temporary copy, so the record keeps its order for the index the next time a
  // page is written.
  ZQ_Ref<KOF_Object_Array> sorted(new_list(methods->length + 1));
  for (uint32_t i = 0; i < methods->length; ++i) KOF_object_array_append(sorted.get(), methods->elements[i]);
  sorted->KOF_object_array_sort_with_function(&compare_selectors);
  for (uint32_t i = 0; i < sorted->length; ++i)
    if (auto *method = dynamic_cast<KOS_Method_Declaration *>(sorted->elements[i]))
      method->KOS_write_documentation(output);
}

}  // namespace

// The two variable sections are written even when their tables have no rows, whereas a method
// section appears only if it has methods. Both indexes come before both groups of definitions, so
// the reader sees all declarations first.
void KOS_write_class_page_sections(KOF_String *output, KOF_Object_Array *variables_blocks,
                                   KOF_Object_Array *class_methods, KOF_Object_Array *run_time_methods) {
  append(output, "<P>\n<FONT SIZE=+1><B>Class Variables</B></FONT>\n<P>\n<UL>\n");
  append(output, k_table_head);
  write_variable_tables(output, variables_blocks, true);
  append(output, "\n</TABLE>\n</UL>\n");
  append(output, "<P>\n<FONT SIZE=+1><B>Instance Variables</B></FONT>\n<P>\n<UL>\n");
  append(output, k_table_head);
  write_variable_tables(output, variables_blocks, false);
  append(output, "\n</TABLE>\n</UL>\n");
  // Decided once and used for the index and the definitions, so that neither can appear without
  // the other.
  const bool class_side = class_methods && class_methods->length;
  const bool instance_side = run_time_methods && run_time_methods->length;
  if (class_side) {
    append(output, "\n<P>\n<FONT SIZE=\"+1\"><B>Class Method Declarations</B></FONT>\n<P>\n<UL>");
    write_index(output, class_methods);
    append(output, "\n</UL>\n");
  }
  if (instance_side) {
    append(output, "<P>\n<FONT SIZE=\"+1\"><B>Instance Method Declarations</B></FONT>\n<P>\n<UL>");
    write_index(output, run_time_methods);
    append(output, "</UL>\n");
  }
  if (class_side) {
    append(output, "<P>\n<hr>\n<FONT SIZE=\"+1\"><B>Class Method Definitions</B></FONT>\n<hr>\n");
    write_definitions(output, class_methods);
  }
  if (instance_side) {
    append(output, "\n<P>\n<hr>\n<FONT SIZE=\"+1\"><B>Instance Method Definitions</B></FONT>\n<hr>\n");
    write_definitions(output, run_time_methods);
  }
}

// ---- KOS_Class_Documentation_Writer ----

KOS_Class_Documentation_Writer *KOS_Class_Documentation_Writer::KOM_init_with_context(KOM_Context_State *ctx) {
  return KOS_init_writer_with_context(ctx);
}

KOS_Class_Documentation_Writer *KOS_Class_Documentation_Writer::KOS_init_writer_with_context(KOM_Context_State *ctx) {
  KOS_Documentation_Record::KOM_init_with_context(ctx);
  KOS_class_documentation_writer_class_setup(1);
  context = ctx;
  // Guards against a second init, which would otherwise leak the lists and lose what they hold.
  // Every record gets a class_records list of its own, though records made by KOS_record_for_class
  // are entered in the list of the writer that was asked.
  if (!record_class_name) {
    record_class_name = (new KOF_String)->KOF_init_with_capacity(32);
    record_superclass_name = (new KOF_String)->KOF_init_with_capacity(32);
    documented_variables_blocks = new_list(64);
    run_time_instance_methods = new_list(64);
    compile_time_instance_methods = new_list(64);
    class_methods = new_list(64);
    declaration_blocks = new_list(64);
    class_records = new_list(128);
  }
  return this;
}

KOS_Class_Documentation_Writer::~KOS_Class_Documentation_Writer() {
  ZQ_RELEASE(record_class_name);
  ZQ_RELEASE(record_superclass_name);
  ZQ_RELEASE(documented_variables_blocks);
  ZQ_RELEASE(run_time_instance_methods);
  ZQ_RELEASE(compile_time_instance_methods);
  ZQ_RELEASE(class_methods);
  ZQ_RELEASE(declaration_blocks);
  // The records go before the list that names them. The test covers a writer destroyed before its
  // init made the lists.
  if (class_records)
    for (uint32_t i = 0; i < class_records->length; ++i) class_records->elements[i]->KOF_release();
  ZQ_RELEASE(class_records);
}

void KOS_Class_Documentation_Writer::KOS_add_documented_variables_block(KOS_Node_Protocol *block) {
  if (block) KOF_object_array_append(documented_variables_blocks, block);
}

void KOS_Class_Documentation_Writer::KOS_add_instance_method_record(KOS_Node_Protocol *method) {
  if (!method) return;
  auto *declaration = dynamic_cast<KOS_Method_Declaration *>(method);
  KOS_Attribute_Block *list = declaration ? declaration->get_KOS_attribute_block() : nullptr;
  // A method without an attribute list, or a node that is not a method declaration, counts as
  // unspecified.
  const int32_t casttime = list ? list->get_KOS_casttime() : KOS_CASTTIME_UNSPECIFIED;
  // A range test that relies on the order of the enumeration: any value placed between compile and
  // inline counts as compile time too. Methods in that list do not reach the class page, which is
  // given the run-time list only.
  const bool compile_time = casttime >= KOS_CASTTIME_COMPILE && casttime <= KOS_CASTTIME_INLINE;
  KOF_object_array_append(compile_time ? compile_time_instance_methods : run_time_instance_methods, method);
}

void KOS_Class_Documentation_Writer::KOS_add_class_method_record(KOS_Node_Protocol *method) {
  if (method) KOF_object_array_append(class_methods, method);
}

// The first block added matters most, since KOS_write_class_page takes the class overview from
// element 0.
void KOS_Class_Documentation_Writer::KOS_add_declaration_block(KOS_Node_Protocol *declaration) {
  if (declaration) KOF_object_array_append(declaration_blocks, declaration);
}

// Adds to the name instead of replacing it, so two calls with "Foo" and "Bar" leave "FooBar".
void KOS_Class_Documentation_Writer::KOS_append_class_name(KOF_C_String name) {
  if (name.char_c_array && name.length) record_class_name->KOF_append_characters_length(name.char_c_array, name.length);
}

// Finds or makes the record of a class by name. The answer is borrowed: the registry holds the
// reference, and the caller must not release it. A declaration without a name gets no record.
KOS_Class_Documentation_Writer *KOS_Class_Documentation_Writer::KOS_record_for_class(
    KOS_Class_Declaration *declaration) {
  KOF_String *name = declaration ? declaration->get_KOS_class_name() : nullptr;
  if (!name) return nullptr;
  // An existing record is returned as it stands; nothing from the new declaration is merged into
  // it.
  if (KOS_Class_Documentation_Writer *found = KOS_record_named(name)) return found;
  // The new record shares the registry's context, which its inheritance links need later to find
  // their way back to a writer.
  auto *record = (new KOS_Class_Documentation_Writer)->KOS_init_writer_with_context(context);
  record->record_class_name->KOF_append_characters_length(name->characters, name->length);
  // A category only adds to a class, so its declaration supplies the name but not the superclass,
  // the documented class or the package.
  if (!declaration->KOS_is_category()) {
    if (KOF_String *superclass = declaration->get_KOS_superclass_name(); superclass && superclass->length)
      record->record_superclass_name->KOF_append_characters_length(superclass->characters, superclass->length);
    record->documented_class = declaration;
    // Takes the package that is current at this moment, so the record has to be requested while
    // the declaring package is still being worked on.
    record->declaring_package = context ? context->current_package : nullptr;
  }
  // The registry owns the record.
  KOF_object_array_append(class_records, record);
  return record;
}

// A linear search through this writer's own class_records, so it must be sent to the registry; it
// does not consider the receiver itself.
KOS_Class_Documentation_Writer *KOS_Class_Documentation_Writer::KOS_record_named(KOF_String *name) {
  if (!name) return nullptr;
  for (uint32_t i = 0; i < class_records->length; ++i) {
    auto *record = static_cast<KOS_Class_Documentation_Writer *>(class_records->elements[i]);
    if (same_name(record->record_class_name, name)) return record;
  }
  return nullptr;
}

// Only reports; each caller ends its own walk afterwards. The selector names the operation that
// met the cycle.
void KOS_Class_Documentation_Writer::report_cycle(ZQ_Selector selector) {
  KOM_compiler_fault(context, "Superclass chain comes back to a class already visited.", KOM_SEVERITY_ERROR,
                     nullptr, nullptr, selector);
}

// Walks up the superclass chain from the given record, that record included, until the name
// matches. With C under B under A, asking for A from C compares C, B and A and answers A's record.
// Nil means that the chain ended, a superclass has no record, or the chain loops.
KOS_Class_Documentation_Writer *KOS_Class_Documentation_Writer::KOS_record_named_from(
    KOF_String *name, KOS_Class_Documentation_Writer *record) {
  ZQ_Ref<KOF_Object_Array> visited(new_list(16));
  while (record) {
    if (same_name(record->record_class_name, name)) return record;
    // With A under B and B under A, a search for X visits A, then B, then meets A again and stops
    // here; without the list it would never end.
    if (listed(visited.get(), record)) {
      report_cycle(ZQ_SEL("KOS_record_named:from:"));
      return nullptr;
    }
    KOF_object_array_append(visited.get(), record);
    // The link is looked up when first needed, because a superclass may be recorded after its
    // subclass. Only a successful lookup is kept, so a failed one is tried again next time.
    if (!record->superclass_record) {
      if (!record->record_superclass_name->length) return nullptr;
      record->superclass_record = KOS_record_named(record->record_superclass_name);
      if (!record->superclass_record) return nullptr;
    }
    record = record->superclass_record;
  }
  return nullptr;
}

void KOS_Class_Documentation_Writer::KOS_write_inheritance_links(KOF_String *output) {
  ZQ_Ref<KOF_Object_Array> visited(new_list(16));
  write_links(output, visited.get());
}

// Writes the chain from the class upwards, as in "C : B : A". Superclasses are looked up through
// the context's current writer; without one, only this record's own name is written.
void KOS_Class_Documentation_Writer::write_links(KOF_String *output, KOF_Object_Array *visited) {
  // Iterative: each record of the chain once.
  auto *writer = context ? dynamic_cast<KOS_Class_Documentation_Writer *>(context->current_documentation_writer)
                         : nullptr;
  for (KOS_Class_Documentation_Writer *record = this; record;) {
    KOF_Object_Array *visited_list = visited;
    KOF_object_array_append(visited_list, record);
    KOF_String *name = package_name(record->declaring_package);
    if (name && name->length) {
      // The link climbs one folder first, so it works from a page inside a collection folder:
      // package "List" in collection "Base" gives "../Base/List.html", and without a collection
      // "../List.html". A record without a named package is written as plain text.
      append(output, "<A HREF=\"../");
      if (KOF_String *collection = package_collection(record->declaring_package); collection && collection->length) {
        KOS_append_html_escaped_string(output, collection);
        append(output, "/");
      }
      KOS_append_html_escaped_string(output, name);
      append(output, ".html\">");
      KOS_append_html_escaped_string(output, record->record_class_name);
      append(output, "</A>");
    } else {
      KOS_append_html_escaped_string(output, record->record_class_name);
    }
    KOS_Class_Documentation_Writer *next = writer ? writer->KOS_record_named(record->record_superclass_name) : nullptr;
    if (!next) break;
    // Tested before the separator is written, so a loop ends the line after the last class and
    // leaves no trailing " : ".
    if (listed(visited, next)) {
      report_cycle(ZQ_SEL("KOS_write_inheritance_links:"));
      break;
    }
    append(output, " : ");
    record = next;
  }
}

// Names are escaped, but the overview goes in as raw HTML, which is why it is fetched with the
// query that demands the html encoding. The "Declared in" name is built from the class name plus
// ".h", not from the package.
void KOS_Class_Documentation_Writer::KOS_write_class_page(KOF_String *output) {
  if (!output) return;
  append(output, "<P>");
  append(output, "<FONT SIZE=\"+2\">");
  append(output, "\n");
  KOS_append_html_escaped_string(output, record_class_name);
  append(output, "</FONT>");
  append(output, "<P>\n<B>Inherits from:</B> ");
  KOS_append_html_escaped_string(output, record_superclass_name);
  append(output, "<P>\n<B>Declared in:</B> ");
  KOS_append_html_escaped_string(output, record_class_name);
  append(output, ".h\n\n");
  append(output, "\n<UL>\n");
  append(output, "<P>");
  // Without a declaration block there is nothing to ask, and the page falls back to the
  // placeholder sentence.
  KOS_Documentation_Block *overview =
      declaration_blocks->length ? KOS_overview_documentation_in(dynamic_cast<KOS_Node_Protocol *>(declaration_blocks->elements[0])) : nullptr;
  if (overview) overview->KOS_write_documentation(output);
  else append(output, "Description forthcoming.");
  append(output, "\n</UL>\n\n");
  KOS_write_class_page_sections(output, documented_variables_blocks, class_methods, run_time_instance_methods);
}

void KOS_Class_Documentation_Writer::KOS_write_contents_entry(KOF_String *output) {
  KOF_String *name = package_name(declaring_package);
  // Writes nothing without a package name, since the link target is built from it. The target has
  // no folder part, so the contents page must lie beside the package pages.
  if (!output || !name || !name->length) return;
  append(output, "<A HREF=\"");
  KOS_append_html_escaped_string(output, name);
  append(output, ".html\" TARGET=\"_right\">");
  KOS_append_html_escaped_string(output, record_class_name);
  append(output, "</A>");
}

ZQ_DEFINE_CLASS(KOS_Class_Documentation_Writer, KOS_Documentation_Record, {}, {})

// ---- KOS_Contents_Documentation_Writer ----

KOS_Contents_Documentation_Writer *KOS_Contents_Documentation_Writer::KOM_init_with_context(KOM_Context_State *ctx) {
  return KOS_init_writer_with_context(ctx);
}

KOS_Contents_Documentation_Writer *KOS_Contents_Documentation_Writer::KOS_init_writer_with_context(
    KOM_Context_State *ctx) {
  // The base init makes the lists, including the class_records that serve as the registry.
  KOS_Class_Documentation_Writer::KOS_init_writer_with_context(ctx);
  KOS_contents_documentation_writer_class_setup(1);
  return this;
}

void KOS_Contents_Documentation_Writer::KOS_write_class_page(KOF_String *output) {
  // Element 0 gets no page, so at least two records are needed before there is anything to write;
  // three records give the pages of elements 1 and 2. The contents table starts at 1 as well, and
  // the two have to agree.
  if (!output || class_records->length < 2) return;
  for (uint32_t i = 1; i < class_records->length; ++i) {
    append(output, "<hr>");
    static_cast<KOS_Class_Documentation_Writer *>(class_records->elements[i])->KOS_write_class_page(output);
  }
}

void KOS_Contents_Documentation_Writer::KOS_write_contents_with(KOF_String *output, ZQ_Root *argument) {
  if (!output) return;
  // An argument that is not a string gives a nil collection, which matches no record, so the table
  // is left without rows.
  auto *collection = dynamic_cast<KOF_String *>(argument);
  append(output, "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>\n");
  append(output, "<head>\n");
  append(output, "<title>Table Of Contents</title>\n");
  append(output, "<meta HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">\n");
  append(output, "<link href=\"../css/toc.css\" rel=\"stylesheet\" type=\"text/css\">\n");
  append(output, "</head>\n");
  append(output, "<body bgcolor=\"#CCCC66\">\n\n");
  append(output, "\n<font class=\"BodyNormal\">\n\n");
  append(output, "<a href=\"Introduction.html\" target=\"_right\">");
  KOS_append_html_escaped_string(output, collection);
  append(output, "</a><br>\n<p>\n");
  append(output, "Classes\n<p>\n");
  if (class_records->length > 1) {
    // Sorted on a copy: the registry keeps its order.
    ZQ_Ref<KOF_Object_Array> sorted(new_list(class_records->length));
    for (uint32_t i = 1; i < class_records->length; ++i) KOF_object_array_append(sorted.get(), class_records->elements[i]);
    sorted->KOF_object_array_sort_with_function(&compare_records);
    append(output, "<p>\n<table border=\"0\" cellpadding=\"2\" cellspacing=\"1\" width=\"100%\" class=\"TOCSmall\">\n");
    // All records but the first are sorted, then filtered by collection, so the rows of one
    // collection come out in name order whatever else is registered.
    for (uint32_t i = 0; i < sorted->length; ++i) {
      auto *record = static_cast<KOS_Class_Documentation_Writer *>(sorted->elements[i]);
      // Also drops records without a package or whose package has no collection, because nil never
      // compares equal.
      if (!same_name(package_collection(record->get_KOS_declaring_package()), collection)) continue;
      append(output, "<tr><td align=left valign=top nowrap>");
      append(output, "&bull; ");
      record->KOS_write_contents_entry(output);
      append(output, "</td></tr>\n");
    }
    append(output, "\n</table>\n");
  }
  append(output, "\n<br>\n<hr><br>\n<font size=1>\n");
  append(output, "(KOM ");
  append(output, "[V0.802]");
  append(output, ": Synthesized by KOM on ");
  KOS_append_time_of_writing(output);
  append(output, ")\n</font>\n");
  append(output, "\n</font>\n");
  append(output, "\n</body>\n</html>\n");
}

// The writer's own node lists are cut to length 0 without a release, because they own nothing.
void KOS_Contents_Documentation_Writer::KOS_reset_documentation() {
  documented_variables_blocks->length = 0;
  run_time_instance_methods->length = 0;
  compile_time_instance_methods->length = 0;
  class_methods->length = 0;
  // Releases must come before the length is cleared, or the records could no longer be reached. A
  // record obtained earlier from KOS_record_for_class must not be used after this unless the
  // caller holds its own reference.
  for (uint32_t i = 0; i < class_records->length; ++i) class_records->elements[i]->KOF_release();
  class_records->length = 0;
}

namespace {

// Closes the gaps in one pass and keeps the order: removing x from a, x, b, x leaves a, b with
// kept at 2. Order matters because element 0 of the declaration blocks supplies the overview.
// Nothing is released.
void remove_all(KOF_Object_Array *list, ZQ_Root *object) {
  if (!list) return;
  uint32_t kept = 0;
  for (uint32_t i = 0; i < list->length; ++i)
    if (list->elements[i] != object) list->elements[kept++] = list->elements[i];
  list->length = kept;
}

// A node may be the class, its package or a member of any list, so every place that can hold a
// node pointer is checked. A new field or list of nodes in the record needs a line here too.
void forget_in_record(KOS_Class_Documentation_Writer *record, KOS_Node_Protocol *node) {
  // With the class or package pointer cleared, the record itself stays registered under its name;
  // once the package is gone, its links become plain text.
  if (record->get_KOS_documented_class() == node) record->set_KOS_documented_class(nullptr);
  if (record->get_KOS_declaring_package() == node) record->set_KOS_declaring_package(nullptr);
  remove_all(record->get_KOS_documented_variables_blocks(), node);
  remove_all(record->get_KOS_run_time_instance_methods(), node);
  remove_all(record->get_KOS_compile_time_instance_methods(), node);
  remove_all(record->get_KOS_class_methods(), node);
  remove_all(record->get_KOS_declaration_blocks(), node);
}

}  // namespace

void KOS_Contents_Documentation_Writer::KOS_forget_node(KOS_Node_Protocol *node) {
  if (!node) return;
  // The registry has node lists of its own, so it is cleaned like any other record. The loop then
  // starts at element 0, including the record that the page writers pass over.
  forget_in_record(this, node);
  for (uint32_t i = 0; i < class_records->length; ++i)
    forget_in_record(static_cast<KOS_Class_Documentation_Writer *>(class_records->elements[i]), node);
}

// Works through the context's documentation_writer, not the current_documentation_writer used for
// links. A missing context or a writer of another class means there is nothing to forget.
void KOS_documentation_forget_node(KOM_Context_State *context, KOS_Node_Protocol *node) {
  if (auto *writer = context ? dynamic_cast<KOS_Contents_Documentation_Writer *>(context->documentation_writer)
                             : nullptr)
    writer->KOS_forget_node(node);
}

ZQ_DEFINE_CLASS(KOS_Contents_Documentation_Writer, KOS_Class_Documentation_Writer, {}, {})

extern "C" void KOS_class_documentation_writer_class_setup(uint32_t mode) {
  KOM_mark_class_set_up<KOS_Class_Documentation_Writer>(mode);
}
extern "C" void KOS_contents_documentation_writer_class_setup(uint32_t mode) {
  KOM_mark_class_set_up<KOS_Contents_Documentation_Writer>(mode);
}
