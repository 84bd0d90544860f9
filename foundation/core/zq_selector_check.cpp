/*
 * Finds selector table entries that could not be sent by name or that a class does not answer
 * itself. The entry point at the end builds one Check on its stack, reports the unsendable list,
 * then has that Check visit the registered classes. Findings pass through one counter, which
 * counts even when there is no callback to receive the text.
 */
#include "foundation/core/zq_selector_check.h"

#include "foundation/core/zq_runtime.h"

#include <dlfcn.h>

#include <cstring>
#include <string>

namespace {

const void *library_base(const void *address) {
  Dl_info info;
  if (!dladdr(address, &info)) return nullptr;
  return info.dli_fbase;
}

// Two null names match, which is how a program's own classes are selected; null against a name
// does not.
bool same_library(const char *a, const char *b) { return a == b || (a && b && std::strcmp(a, b) == 0); }

// Membership goes by address, so an equally spelled entry in a superclass's list is outside the
// range.
bool in_list(const ZQ_Method_List &list, const ZQ_Method_Entry *e) {
  return e >= list.entries && e < list.entries + list.count;
}

struct Check {
  const void *base;
  const char *library;
  void (*note)(const char *, void *);
  void *context;
  uint32_t faults = 0;

  void fault(const std::string &line) {
    ++faults;
    if (note) note(line.c_str(), context);
  }

  void check_types(const ZQ_Class *cls, const ZQ_Method_List &list) {
    for (size_t i = 0; i < list.count; ++i) {
      const ZQ_Method_Entry &e = list.entries[i];
      if (std::strchr(e.types, '?'))
        fault(std::string(cls->name) + " " + e.name + ": type string \"" + e.types +
              "\" holds a type no caller can hand over");
      // A selector has one colon per argument: a spelling with another
      // count can never be sent with types that fit.
      unsigned colons = 0;
      // Each comparison adds 0 or 1: "at:put:" gives 2, so the entry must take 2 arguments.
      for (const char *c = e.name; *c; ++c) colons += *c == ':';
      if (colons != e.argument_count())
        fault(std::string(cls->name) + " " + e.name + ": spelled with " + std::to_string(colons) +
              " colon(s) for " + std::to_string(e.argument_count()) + " argument(s)");
    }
  }

  void check_class(ZQ_Class *cls) {
    // Classes of other loaded objects or other libraries are passed over without a fault.
    if (library_base(cls) != base || !same_library(cls->library, library)) return;
    check_types(cls, cls->instance_methods);
    check_types(cls, cls->class_methods);
    const ZQ_Generated_Methods *g = cls->generated_methods();
    if (!g) {
      fault(std::string(cls->name) +
            ": no generated selector table (its header must sit beside a source the "
            "library lists: x.cpp and x.h)");
      // The remaining checks all read through g, so a class without a table ends here with one
      // fault.
      return;
    }
    check_types(cls, g->instance_methods);
    check_types(cls, g->class_methods);
    for (size_t i = 0; i < g->instance_methods.count; ++i) {
      const ZQ_Method_Entry &e = g->instance_methods.entries[i];
      // The lookup may answer an inherited entry. An entry from either of the class's own instance
      // lists passes, so it need not be e itself.
      const ZQ_Method_Entry *found = cls->KOF_instance_method_for_selector(KOF_selector_from_name(e.name));
      if (!found || !(in_list(g->instance_methods, found) || in_list(cls->instance_methods, found)))
        fault(std::string(cls->name) + " " + e.name + ": instances do not answer it from their own class");
    }
    for (size_t i = 0; i < g->class_methods.count; ++i) {
      const ZQ_Method_Entry &e = g->class_methods.entries[i];
      const ZQ_Method_Entry *found = cls->KOF_class_method_for_selector(KOF_selector_from_name(e.name));
      if (!found || !(in_list(g->class_methods, found) || in_list(cls->class_methods, found)))
        fault(std::string(cls->name) + " " + e.name + ": the class does not answer it itself");
    }
  }
};

}  // namespace

uint32_t ZQ_check_selector_tables(const void *anchor, const char *library, const char *const *unsendable,
                                  void (*note)(const char *line, void *context), void *context) {
  Check check{library_base(anchor), library, note, context};
  // Stops before the walk, since a null base would equal the null base of any class dladdr cannot
  // place.
  if (!check.base) {
    check.fault("the library holding the anchor address is not loaded");
    return check.faults;
  }
  // Accepts a null list as well as an empty one.
  for (const char *const *u = unsendable; u && *u; ++u) check.fault(std::string("not sendable: ") + *u);
  ZQ_for_each_class([](ZQ_Class *cls, void *c) { static_cast<Check *>(c)->check_class(cls); }, &check);
  return check.faults;
}
