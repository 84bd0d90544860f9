// The selector-table tests' check of spellings: each row names a class, a
// spelling it must answer (on its instance or class side) with one argument
// per colon, and optionally a misplaced spelling of the same operation that
// it must not answer. Answers one line per fault, empty when all hold.
#pragma once

#include "foundation/core/zq_runtime.h"

#include <cstddef>
#include <string>

struct ZQT_Spelling {
  const char *class_name;
  const char *selector;
  const char *misplaced;  // nullptr: none to refuse
};

inline const ZQ_Method_Entry *zqt_entry_for(ZQ_Class *cls, const char *spelling) {
  ZQ_Selector selector = KOF_selector_from_name(spelling);
  const ZQ_Method_Entry *e = cls->KOF_instance_method_for_selector(selector);
  return e ? e : cls->KOF_class_method_for_selector(selector);
}

template <size_t N>
std::string zqt_spelling_faults(const ZQT_Spelling (&rows)[N]) {
  std::string faults;
  for (const ZQT_Spelling &row : rows) {
    ZQ_Class *cls = KOF_class_from_name(row.class_name);
    if (!cls) {
      faults += std::string(row.class_name) + ": no such class\n";
      continue;
    }
    const ZQ_Method_Entry *e = zqt_entry_for(cls, row.selector);
    unsigned colons = 0;
    for (const char *c = row.selector; *c; ++c) colons += *c == ':';
    if (!e)
      faults += std::string(row.class_name) + " does not answer " + row.selector + "\n";
    else if (e->argument_count() != colons)
      faults += std::string(row.class_name) + " " + row.selector + " takes " +
                std::to_string(e->argument_count()) + " argument(s)\n";
    if (row.misplaced && zqt_entry_for(cls, row.misplaced))
      faults += std::string(row.class_name) + " answers the misplaced " + row.misplaced + "\n";
  }
  return faults;
}
