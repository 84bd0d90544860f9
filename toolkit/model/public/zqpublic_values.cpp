#include "toolkit/model/public/zqpublic_values.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"

#include <cstring>

namespace {
// By hand: the public values' camel-case names (outside the generator's
// naming rule), which outside callers send.
const ZQ_Method_Entry k_string_methods[] = {
    ZQ_METHOD("empty", &ZQPUBLIC_String::empty),
    ZQ_METHOD("copyCString:", &ZQPUBLIC_String::copyCString),
    ZQ_METHOD("appendCString:", &ZQPUBLIC_String::appendCString),
};
const ZQ_Method_Entry k_bytes_methods[] = {
    ZQ_METHOD("empty", &ZQPUBLIC_Bytes::empty),
};
}  // namespace

ZQ_DEFINE_CLASS(ZQPUBLIC_String, ZQ_Root, k_string_methods, {})
ZQ_DEFINE_CLASS(ZQPUBLIC_Bytes, ZQ_Root, k_bytes_methods, {})

ZQPUBLIC_String *ZQPUBLIC_String::KOF_init() {
  ZQ_Root::KOF_init();
  if (!value) value = (new KOF_String)->KOF_init();
  return this;
}

ZQPUBLIC_String::~ZQPUBLIC_String() { ZQ_RELEASE(value); }

void ZQPUBLIC_String::set_KOT_string_value(KOF_String *string) { ZQ_assign_retained(value, string); }

void ZQPUBLIC_String::empty() {
  if (value) value->KOF_remove_all_elements();
}

void ZQPUBLIC_String::copyCString(const char *text) {
  if (value && text) value->KOF_copy_characters_length(text, uint32_t(std::strlen(text)));
}

void ZQPUBLIC_String::appendCString(const char *text) {
  if (value && text) value->KOF_append_characters_length(text, uint32_t(std::strlen(text)));
}

ZQPUBLIC_Bytes::~ZQPUBLIC_Bytes() { ZQ_RELEASE(value); }

void ZQPUBLIC_Bytes::set_KOT_bytes_value(KOF_Bytes *bytes) { ZQ_assign_retained(value, bytes); }

void ZQPUBLIC_Bytes::empty() {
  if (value) value->KOF_remove_all_elements();
}
