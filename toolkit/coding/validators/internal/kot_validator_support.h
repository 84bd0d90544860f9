// Archive helpers the validators share.
#pragma once

#include "foundation/text/kof_units.h"

class KOF_Keyed_Coder;
class KOF_String;
class KOF_String_List;
class KOF_Widestring;

// A new list: the base class's keys (may be nil) followed by `own`.
KOF_String_List *KOT_key_table_after(KOF_String_List *base, KOF_String_List *own);
// A unit as an unsigned pair (kind, code); other coders write nothing.
void KOT_encode_unit_for_key(KOF_Keyed_Coder *coder, KOF_Unit unit, KOF_String *key);
KOF_Unit KOT_decode_unit_for_key(KOF_Keyed_Coder *coder, KOF_Unit current, KOF_String *key);
// Reads an owned wide-string field: a decoded wide string replaces it; a
// missing key or an archived object of another class keeps it.
void KOT_decode_widestring_for_key(KOF_Keyed_Coder *coder, KOF_Widestring **field, KOF_String *key);
