// The object runtime: interned selectors, class records with their
// selector tables, look-up of classes by name and autorelease scopes.
#pragma once

#include "foundation/base/zq_types.h"

#include <cstddef>

// An interned selector name, spelled with its colons
// ("KOF_perform_selector:with_object:"). Two selectors are the same
// operation exactly when their pointers are equal.
struct ZQ_Selector_Record {
  const char *name;
  uint32_t length;
};

// Interns a selector by name; never answers nil for a non-nil name.
extern "C" ZQ_Selector KOF_selector_from_name(const char *name);
// Finds a registered class by name; nil when no such class is loaded.
extern "C" ZQ_Class *KOF_class_from_name(const char *name);

// A selector interned once at its first use: ZQ_SEL("KOF_init").
#define ZQ_SEL(text) ([]() -> ZQ_Selector {                      \
  static const ZQ_Selector zq_sel_once = KOF_selector_from_name(text); \
  return zq_sel_once; }())

// Calls one operation with arguments given as addresses. `target` is the
// receiving object (nil for a class operation); args[i] points at the i-th
// argument of the type the entry's type string gives; the result is stored
// at `result` when both are non-nil.
typedef void (*ZQ_Invoke)(ZQ_Root *target, void *const *args, void *result);

// One operation that may be sent by name. `types` spells the result type
// then the argument types, one character each:
//   v void  @ object  # class  : selector  c int8  C uint8 (bool)
//   s int16 S uint16  i int32  I uint32    q int64 Q uint64
//   f float d double  * char pointer  r KOF_C_String record  ^ other pointer
//   P point (two doubles)  p float point  R rectangle (two points)
//   T 3-D point  { any other plain record, passed by address like the rest
//   $ a C++ library value (std::string, ...), for callers written in C++
//   ? a type a generic caller cannot hand over (never in a generated table)
struct ZQ_Method_Entry {
  const char *name;
  const char *types;
  ZQ_Invoke invoke;

  unsigned argument_count() const;
  char result_type() const { return types[0]; }
  char argument_type(unsigned i) const { return types[i + 1]; }
};

// A view on a table of entries.
struct ZQ_Method_List {
  const ZQ_Method_Entry *entries = nullptr;
  size_t count = 0;
  constexpr ZQ_Method_List() = default;
  template <size_t N>
  constexpr ZQ_Method_List(const ZQ_Method_Entry (&table)[N]) : entries(table), count(N) {}
  constexpr ZQ_Method_List(const ZQ_Method_Entry *table, size_t length) : entries(table), count(length) {}
};

typedef ZQ_Root *(*ZQ_Factory)();

// The operations a library's build writes for a class from its header
// (every public operation member).
struct ZQ_Generated_Methods {
  ZQ_Method_List instance_methods;
  ZQ_Method_List class_methods;
};

// The generated function zq_generated_methods_<Name> that writes a class's
// generated lists into `out` when the class's tables are first needed. The
// lists are written by code rather than laid out as data: a table of
// pointers would have to be relocated, page by page, every time a program
// loads the library, while code that takes addresses relative to itself
// needs nothing done at load. It is hidden inside its library and found by
// the class's record through a weak reference (nil for a class the
// generator has not seen).
typedef void (*ZQ_Generated_Writer)(ZQ_Generated_Methods *out);

// For a generated writer: room for the class's entries, `instance_count`
// instance entries then `class_count` class entries, which `out`'s lists
// then cover. The entries live as long as the process.
ZQ_Method_Entry *ZQ_generated_entries(ZQ_Generated_Methods *out, size_t instance_count, size_t class_count);

struct ZQ_Class_Tables;

// The name of the library a class is compiled into, as its build names it
// ("Quorvel_KOT"): each library's target defines ZQ_LIBRARY_NAME, programs
// do not. Several libraries can share one shared object, so the file a
// class's code lies in does not tell its library.
#ifdef ZQ_LIBRARY_NAME
#define ZQ_THIS_LIBRARY ZQ_LIBRARY_NAME
#else
#define ZQ_THIS_LIBRARY nullptr
#endif

// The record of one class: its name, superclass, factory and the operations
// it lets callers send by name, and the library that defines it (nil for a
// class of a program).
struct ZQ_Class {
  const char *name;
  ZQ_Class *superclass;
  ZQ_Factory factory;
  ZQ_Method_List instance_methods;
  ZQ_Method_List class_methods;
  const char *library;

  ZQ_Class(const char *name, ZQ_Class *superclass, ZQ_Factory factory,
           ZQ_Method_List instance_methods, ZQ_Method_List class_methods,
           ZQ_Generated_Writer generated = nullptr, const char *library = nullptr);
  ZQ_Class(const ZQ_Class &) = delete;
  ZQ_Class &operator=(const ZQ_Class &) = delete;

  // A new instance (count 1, not yet initialised with KOF_init).
  ZQ_Root *KOF_alloc() const { return factory(); }
  // Whether this class is `other` or one of its subclasses.
  bool KOF_is_subclass_of_class(const ZQ_Class *other) const;
  // Whether the class itself answers the operation (class operations).
  bool KOF_responds_to_selector(ZQ_Selector selector) const;
  // Whether instances of the class answer the operation.
  bool KOF_instances_respond_to_selector(ZQ_Selector selector) const;
  // The entry that answers `selector`, looked up through the superclasses;
  // nil when none does.
  const ZQ_Method_Entry *KOF_instance_method_for_selector(ZQ_Selector selector) const;
  const ZQ_Method_Entry *KOF_class_method_for_selector(ZQ_Selector selector) const;
  // Sends a class operation with no argument / one object argument.
  void KOF_perform_selector(ZQ_Selector selector) const;
  void KOF_perform_selector_with_object(ZQ_Selector selector, ZQ_Root *object) const;
  // Sends a class operation with arguments given by address (see
  // ZQ_Root::KOF_perform_selector_with_arguments).
  bool KOF_perform_selector_with_arguments(ZQ_Selector selector, const char *types,
                                           void *const *args, void *result) const;
  // The generated lists, written on first use; nil when the class has
  // none. Hand-written entries of the same selector take precedence over
  // generated ones.
  const ZQ_Generated_Methods *generated_methods() const;
  // Drops the flattened tables (a category was added); called with the
  // tables' lock held.
  void forget_tables_locked() const;

 private:
  const ZQ_Class_Tables &tables() const;
  const ZQ_Generated_Methods *generated_methods_locked() const;
  ZQ_Generated_Writer generated_writer_;
  mutable ZQ_Generated_Methods *generated_ = nullptr;
  mutable ZQ_Class_Tables *flattened_ = nullptr;
};

// Registers a class by name when its library is loaded. Its record is made
// when the class is first looked up by name (or listed), not at load: a
// program pays at start only for noting the name.
struct ZQ_Class_Registrar {
  ZQ_Class_Registrar(const char *name, ZQ_Class *(*record)());
};

// A category: operations a library adds to a class that another (lower)
// library defines, under a name of its own ("KOM_Additions"). The class
// and its subclasses answer the category's selectors as their own; an
// entry of the class's own tables with the same selector is replaced.
// Categories are added while libraries set themselves up; tables already
// looked up are made again (the old ones stay valid for whoever holds them).
void ZQ_add_category(ZQ_Class *cls, const char *category_name, ZQ_Method_List instance_methods,
                     ZQ_Method_List class_methods);
// The categories added to exactly this class, in the order they were
// added: their number, and the name of one (nil past the end).
size_t ZQ_category_count(const ZQ_Class *cls);
const char *ZQ_category_name(const ZQ_Class *cls, size_t index);

// Calls `visit` with every registered class, in no set order.
void ZQ_for_each_class(void (*visit)(ZQ_Class *cls, void *context), void *context);

// Declares a class's record inside its C++ class.
#define ZQ_DECLARE_CLASS(Name)                     \
 public:                                           \
  static ZQ_Class *KOF_class_record();             \
  ZQ_Class *get_KOF_class() const override;

// Defines the record in the class's .cpp file and registers it.
// The method lists are static ZQ_Method_Entry tables (see zq_method.h) or {}.
// It also finds the function that writes the class's generated lists,
// zq_generated_methods_<Name>, written by the library's build (weak: absent
// for a class not generated; hidden: found within the library without a
// look-up at load).
#define ZQ_DEFINE_CLASS(Name, Super, InstanceMethods, ClassMethods)             \
  extern "C" void zq_generated_methods_##Name(ZQ_Generated_Methods *)           \
      __attribute__((weak, visibility("hidden")));                              \
  ZQ_Class *Name::KOF_class_record() {                                          \
    static ZQ_Class zq_record(#Name, Super::KOF_class_record(),                 \
                              []() -> ZQ_Root * { return new Name; },           \
                              ZQ_Method_List(InstanceMethods),                  \
                              ZQ_Method_List(ClassMethods),                     \
                              &zq_generated_methods_##Name, ZQ_THIS_LIBRARY);   \
    return &zq_record;                                                          \
  }                                                                             \
  ZQ_Class *Name::get_KOF_class() const { return KOF_class_record(); }         \
  static const ZQ_Class_Registrar zq_registrar_##Name(#Name, &Name::KOF_class_record);

// An autorelease scope: objects sent KOF_autorelease while it is the
// innermost scope of the thread are released when it ends. Scopes nest
// strictly on one thread. Objects autoreleased outside any scope are
// released when the thread ends.
class ZQ_Autorelease_Scope {
 public:
  ZQ_Autorelease_Scope();
  ~ZQ_Autorelease_Scope();
  ZQ_Autorelease_Scope(const ZQ_Autorelease_Scope &) = delete;
  ZQ_Autorelease_Scope &operator=(const ZQ_Autorelease_Scope &) = delete;
  // Releases what was autoreleased in this scope so far; the scope stays open.
  void KOF_drain();

 private:
  size_t mark_;
};

// Number of objects waiting in the autorelease scopes of this thread.
size_t ZQ_autorelease_pending_count();
