// Helpers the part bases and the view classes share: key tables, the
// dictionary coder behind a keyed coder, getters sent by name and the
// need-to-overload report.
#pragma once

#include "foundation/tables/kof_name_table.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/core/zq_root.h"

#include <cstddef>

class KOT_Dictionary_Coder;
class KOT_Widget_Interface;

// A key record over a string literal.
template <size_t N>
constexpr KOF_C_String kot_key_record(const char (&text)[N]) {
  return KOF_C_String{text, static_cast<uint32_t>(N - 1)};
}

// Key `index` of a class's table (nil past its end).
KOF_String *kot_key_at(KOF_String_List *table, uint32_t index);

// The dictionary coder behind a keyed coder, nil for any other coder.
KOT_Dictionary_Coder *kot_dictionary_coder(KOF_Keyed_Coder *coder);
// The object a coder decodes for (its owner), nil for other coders.
ZQ_Root *kot_coder_owner(KOF_Keyed_Coder *coder);

// Sends an object getter with no argument ("get_KOT_widget") by name: the
// object answered, or nil when the receiver does not list the operation
// with that form.
ZQ_Root *kot_send_object_getter(ZQ_Root *receiver, ZQ_Selector selector);

// The view services of the view a master is shown in: the master's widget
// (get_KOT_widget sent by name) seen through the widget interface; nil
// when there is none.
KOT_Widget_Interface *kot_widget_services_of(ZQ_Root *master);

// The console's need-to-overload report for an operation of `object`.
void kot_report_overload(ZQ_Selector selector, const ZQ_Root *object, const char *note);

// Decodes a part-like field of class `cls` under `key`: the field's object
// (its reference handed in) is decoded in place or replaced; an archived
// object of another class is dropped with the coder's report. Answers the
// object with one reference for the caller, or nil.
ZQ_Root *kot_decode_typed_object(KOF_Keyed_Coder *coder, ZQ_Root *field, ZQ_Class *cls,
                                 KOF_String *key);
