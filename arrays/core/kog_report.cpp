/*
 * Passes problem reports and plain notes on to the shared console, which is fetched again on each
 * call, so no state is kept here. Callers hand in C strings; the selector name and the note text
 * are converted just before the console method runs.
 */
#include "arrays/core/kog_report.h"

#include "foundation/core/kof_console.h"

#include <cstdio>
#include <cstring>

void KOG_report_fix_algorithm(const char *selector, const ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      KOF_selector_from_name(selector), object, KOF_note(note));
}

void KOG_report_need_to_implement(const char *selector, const ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_implement_object_note(
      KOF_selector_from_name(selector), object, KOF_note(note));
}

void KOG_report_need_to_overload(const char *selector, const ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(selector), object, KOF_note(note));
}

// Takes no selector or object, so the text itself must say what it concerns.
void KOG_write_note_to_standard_error(const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_print_characters(KOF_note(note));
}
