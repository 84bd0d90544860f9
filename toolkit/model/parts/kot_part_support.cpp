/*
 * Small lookup and dispatch helpers, most of which answer null when given null or a mismatched
 * object. Keyed decoding takes one of two routes, by whether the coder is a dictionary coder.
 * Widget services are reached through a getter sent by selector, so the master's class need not be
 * known here.
 */
#include "toolkit/model/internal/kot_part_support.h"

#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/model/parts/kot_part_interfaces.h"

KOF_String *kot_key_at(KOF_String_List *table, uint32_t index) {
  return table && index < table->length ? table->elements[index] : nullptr;
}

KOT_Dictionary_Coder *kot_dictionary_coder(KOF_Keyed_Coder *coder) {
  if (!coder || !coder->KOF_is_kind_of_class(KOT_Dictionary_Coder::KOF_class_record())) return nullptr;
  return static_cast<KOT_Dictionary_Coder *>(coder);
}

ZQ_Root *kot_coder_owner(KOF_Keyed_Coder *coder) {
  KOT_Dictionary_Coder *c = kot_dictionary_coder(coder);
  return c ? c->owner : nullptr;
}

// The signature is checked before the call, because invoke writes its result into an object
// pointer: a getter with another result type, or one that takes arguments, is refused with null.
ZQ_Root *kot_send_object_getter(ZQ_Root *receiver, ZQ_Selector selector) {
  if (!receiver) return nullptr;
  const ZQ_Method_Entry *entry = receiver->get_KOF_class()->KOF_instance_method_for_selector(selector);
  if (!entry || entry->result_type() != '@' || entry->argument_count() != 0) return nullptr;
  ZQ_Root *result = nullptr;
  entry->invoke(receiver, nullptr, &result);
  return result;
}

KOT_Widget_Interface *kot_widget_services_of(ZQ_Root *master) {
  ZQ_Root *widget = kot_send_object_getter(master, ZQ_SEL("get_KOT_widget"));
  return widget ? dynamic_cast<KOT_Widget_Interface *>(widget) : nullptr;
}

void kot_report_overload(ZQ_Selector selector, const ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(selector, object,
                                                                                 KOF_note(note));
}

// The coder must not be null. A dictionary coder is told the wanted class up front; other coders
// decode first and are checked afterwards. The status is dropped, so callers see failure as null.
ZQ_Root *kot_decode_typed_object(KOF_Keyed_Coder *coder, ZQ_Root *field, ZQ_Class *cls,
                                 KOF_String *key) {
  uint32_t status = 0;
  if (KOT_Dictionary_Coder *c = kot_dictionary_coder(coder))
    return c->KOT_decode_object_of_class_for_key_status(field, cls, key, &status);
  ZQ_Root *result = coder->KOF_decode_object_for_key_status(field, key, &status);
  if (!result || result->KOF_is_kind_of_class(cls)) return result;
  // An object of the wrong kind is given up here, so the caller never receives it.
  result->KOF_release();
  return nullptr;
}
