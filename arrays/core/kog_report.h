// The one place through which the value arrays report refusals and faults.
// Selectors are spelled with their colons ("KOG_append_point:").
#pragma once

class ZQ_Root;

// "Need to fix algorithm in selector: ..." (refusals, allocation failures,
// range faults, unknown comparisons).
void KOG_report_fix_algorithm(const char *selector, const ZQ_Root *object, const char *note);
// "Need to implement selector: ...".
void KOG_report_need_to_implement(const char *selector, const ZQ_Root *object, const char *note);
// "Need to overload selector: ..." (abstract operations).
void KOG_report_need_to_overload(const char *selector, const ZQ_Root *object, const char *note);
// The fast-append functions' report: the note alone on the standard error
// stream, without a line end.
void KOG_write_note_to_standard_error(const char *note);
