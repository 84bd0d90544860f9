// The HTML documentation's records: one record per class (a class and its
// categories share it, found by class name), filled while the text is
// parsed and declared, and the registry of all records, which is also the
// writer of the contents page and of the class pages. The context owns one
// contents writer as its documentation writer.
#pragma once

#include "script/session/kos_documentation_block.h"

class KOF_Object_Array;
class KOF_String;
class KOS_Class_Declaration;

class KOS_Class_Documentation_Writer : public KOS_Documentation_Record {
  ZQ_DECLARE_CLASS(KOS_Class_Documentation_Writer)

  KOS_Class_Declaration *documented_class = nullptr;  // not retained; a node of the tree
  KOS_Node_Protocol *declaring_package = nullptr;     // not retained
  KOS_Class_Documentation_Writer *superclass_record = nullptr;  // not retained; a record of the registry
  KOF_String *record_class_name = nullptr;            // owned
  KOF_String *record_superclass_name = nullptr;       // owned
  // The lists hold nodes of the tree and do not retain them.
  KOF_Object_Array *documented_variables_blocks = nullptr;
  KOF_Object_Array *run_time_instance_methods = nullptr;
  KOF_Object_Array *compile_time_instance_methods = nullptr;
  KOM_Context_State *context = nullptr;  // not retained
  KOF_Object_Array *class_methods = nullptr;
  KOF_Object_Array *declaration_blocks = nullptr;
  // The registry (on the contents writer): the records it owns.
  KOF_Object_Array *class_records = nullptr;

  KOS_Class_Documentation_Writer *KOM_init_with_context(KOM_Context_State *context) override;
  KOS_Class_Documentation_Writer *KOS_init_writer_with_context(KOM_Context_State *context);

  // Filling.
  void KOS_add_documented_variables_block(KOS_Node_Protocol *block) override;
  // Compile, indirection and inline methods are filed apart from run-time
  // ones (casttime run, unspecified, or no attribute list).
  void KOS_add_instance_method_record(KOS_Node_Protocol *method) override;
  void KOS_add_class_method_record(KOS_Node_Protocol *method) override;
  void KOS_add_declaration_block(KOS_Node_Protocol *declaration);
  void KOS_append_class_name(KOF_C_String name) override;

  // Registry: the record of the declaration's class name, made when
  // missing; the record of a name (nil when none); the ancestor of the
  // record with that name, up the superclass chain (nil when none; a chain
  // that comes back to a record already visited stops there, reported).
  KOS_Class_Documentation_Writer *KOS_record_for_class(KOS_Class_Declaration *declaration);
  KOS_Class_Documentation_Writer *KOS_record_named(KOF_String *name);
  KOS_Class_Documentation_Writer *KOS_record_named_from(KOF_String *name, KOS_Class_Documentation_Writer *record);

  // Writing: the link chain up the superclasses (each record once); the
  // class page; the contents entry.
  void KOS_write_inheritance_links(KOF_String *output);
  virtual void KOS_write_class_page(KOF_String *output);
  void KOS_write_contents_entry(KOF_String *output);

  KOS_Class_Declaration *get_KOS_documented_class() const { return documented_class; }
  void set_KOS_documented_class(KOS_Class_Declaration *declaration) { documented_class = declaration; }
  KOS_Node_Protocol *get_KOS_declaring_package() const { return declaring_package; }
  void set_KOS_declaring_package(KOS_Node_Protocol *package) { declaring_package = package; }
  KOS_Class_Documentation_Writer *get_KOS_superclass_record() const { return superclass_record; }
  void set_KOS_superclass_record(KOS_Class_Documentation_Writer *record) { superclass_record = record; }
  KOF_String *get_KOS_record_class_name() const { return record_class_name; }
  KOF_String *get_KOS_record_superclass_name() const { return record_superclass_name; }
  KOF_Object_Array *get_KOS_documented_variables_blocks() const { return documented_variables_blocks; }
  KOF_Object_Array *get_KOS_run_time_instance_methods() const { return run_time_instance_methods; }
  KOF_Object_Array *get_KOS_compile_time_instance_methods() const { return compile_time_instance_methods; }
  KOF_Object_Array *get_KOS_class_methods() const { return class_methods; }
  KOF_Object_Array *get_KOS_declaration_blocks() const { return declaration_blocks; }
  KOF_Object_Array *get_KOS_class_records() const { return class_records; }
  KOM_Context_State *get_KOS_context() const { return context; }

 protected:
  ~KOS_Class_Documentation_Writer() override;
  void write_links(KOF_String *output, KOF_Object_Array *visited);
  void report_cycle(ZQ_Selector selector);
};

class KOS_Contents_Documentation_Writer : public KOS_Class_Documentation_Writer {
  ZQ_DECLARE_CLASS(KOS_Contents_Documentation_Writer)

  KOS_Contents_Documentation_Writer *KOM_init_with_context(KOM_Context_State *context) override;
  KOS_Contents_Documentation_Writer *KOS_init_writer_with_context(KOM_Context_State *context);
  // Every class page but the first record's (the built-in global class).
  void KOS_write_class_page(KOF_String *output) override;
  // The contents page of the collection (a KOF_String) into the output.
  void KOS_write_contents_with(KOF_String *output, ZQ_Root *collection) override;
  // Drops every record and the own lists.
  void KOS_reset_documentation() override;
  // A node of the tree that goes: no record keeps it (as class, package or
  // list entry) past its end.
  void KOS_forget_node(KOS_Node_Protocol *node);
};

// The context's contents writer forgets the node (nodes call it when they
// go; nothing without a writer).
void KOS_documentation_forget_node(KOM_Context_State *context, KOS_Node_Protocol *node);

// The class page sections both the class declaration and the record
// write: the two variables tables, the method index and the definitions
// (sorted by selector name, case ignored, on a copy).
void KOS_write_class_page_sections(KOF_String *output, KOF_Object_Array *variables_blocks,
                                   KOF_Object_Array *class_methods, KOF_Object_Array *run_time_methods);

extern "C" {
void KOS_class_documentation_writer_class_setup(uint32_t mode);
void KOS_contents_documentation_writer_class_setup(uint32_t mode);
}
