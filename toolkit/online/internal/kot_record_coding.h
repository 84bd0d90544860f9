// What the online records share in their archive code: key tables from
// plain name lists, and nested objects decoded into the field they fill.
#pragma once

#include <cstdint>

class KOF_Keyed_Coder;
class KOF_String;
class KOF_String_List;
class ZQ_Root;
struct ZQ_Class;

// A new key list (owned by the caller) of the names.
KOF_String_List *KOT_record_key_table(const char *const *names, uint32_t count);

// Reads the nested object under `key` and copies its contents into
// `field` (a string, wide string, string list or date); an absent key, or
// an archived object of another class, leaves the field as it is.
void KOT_record_decode_into(KOF_Keyed_Coder *coder, KOF_String *key, ZQ_Root *field);
