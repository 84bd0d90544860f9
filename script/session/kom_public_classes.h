// The public-class table: the names of the classes scripts reach as public
// (programmable) classes, and the look-up the graph engine's kinds use to
// bind their public class by name.
#pragma once

#include "foundation/base/zq_types.h"

extern "C" {
// One-time set-up of the table (mode 1); later calls do nothing.
void KOM_init_public_class_table(int32_t mode);
// The class of a listed name when it is loaded; otherwise the class of that
// name among all classes of the process; nil when there is none. Nothing is
// logged either way.
ZQ_Class *KOM_public_class_named(KOF_String *name);
// Whether the name is in the table.
uint8_t KOM_is_public_class_name(KOF_String *name);
// The number of names in the table.
uint32_t KOM_public_class_name_count(void);
}
