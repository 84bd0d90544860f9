#include "arrays/core/kog_report.h"

#include "foundation/core/zq_root.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void report(const char *opening, const char *selector, const ZQ_Root *object, const char *note) {
  std::string line = opening;
  line += selector ? selector : "";
  line += " for object of class: ";
  if (object) line += object->get_KOF_class()->name;
  line += ".";
  if (note && *note) {
    line += ' ';
    line += note;
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

void KOG_report_fix_algorithm(const char *selector, const ZQ_Root *object, const char *note) {
  report("Need to fix algorithm in selector: ", selector, object, note);
}

void KOG_report_need_to_implement(const char *selector, const ZQ_Root *object, const char *note) {
  report("Need to implement selector: ", selector, object, note);
}

void KOG_report_need_to_overload(const char *selector, const ZQ_Root *object, const char *note) {
  report("Need to overload selector: ", selector, object, note);
}

void KOG_write_note_to_standard_error(const char *note) {
  std::fwrite(note, 1, std::strlen(note), stderr);
}
