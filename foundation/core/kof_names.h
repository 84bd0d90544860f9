// Class and selector names as foundation strings, and look-ups of classes
// and selectors by the name a string holds (exactly its length characters;
// no terminator needed). KOF_class_from_name and KOF_selector_from_name
// (zq_runtime.h) take zero-terminated UTF-8 names.
#pragma once

#include "foundation/core/zq_runtime.h"

extern "C" {
// Sets the string to the class's name; a nil class empties it.
void KOF_assign_class_name(KOF_String *text, const ZQ_Class *cls);
// Sets the string to the selector's name; a nil selector empties it.
void KOF_assign_selector_name(KOF_String *text, ZQ_Selector selector);
// A new autoreleased string linked on the class's name (no copy; valid
// within the current autorelease scope); nil for a nil class.
KOF_String *KOF_class_name_string(const ZQ_Class *cls);
// The same for a selector's name.
KOF_String *KOF_selector_name_string(ZQ_Selector selector);
// The class named by the string's characters, or nil.
ZQ_Class *KOF_class_from_string(KOF_String *name);
// The selector named by the string's characters (interned on first use);
// nil for a nil string or one holding a zero.
ZQ_Selector KOF_selector_from_string(KOF_String *name);
}
