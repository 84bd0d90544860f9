#include "script/parser/kos_constant.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/base/kof_number_text.h"
#include "script/core/kom_class_setup.h"
#include "script/core/kom_context_state.h"
#include "script/core/kom_fault_lists.h"
#include "script/core/kos_syntax_kinds.h"
#include "script/core/rtk_register.h"
#include "script/core/rtk_type.h"
#include "script/core/xbi_context.h"
#include "script/parser/kos_scanner.h"

#include <cctype>
#include <cstring>
#include <type_traits>

namespace {

bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The base of the three kinds of an integral class: decimal, hex, octal.
int32_t base_of(uint32_t kind, uint32_t first) {
  static const int32_t bases[] = {10, 16, 8};
  return kind >= first && kind < first + 3 ? bases[kind - first] : 0;
}

uint32_t length_of(KOF_String *s) { return s->length < 31 ? s->length : 31; }

template <class T>
void put(RTK_Register *r, uint32_t code, T value) {
  RTK_put_register(r, code, value);
}

// The register code of a numeric constant's value type.
template <class T>
constexpr uint32_t register_code_of() {
  if constexpr (std::is_same_v<T, int32_t>) return RTK_R_INT;
  else if constexpr (std::is_same_v<T, uint32_t>) return RTK_R_UNSIGNED;
  else if constexpr (std::is_same_v<T, int64_t>) return RTK_R_LONG;
  else if constexpr (std::is_same_v<T, uint64_t>) return RTK_R_ULONG;
  else if constexpr (std::is_same_v<T, float>) return RTK_R_FLOAT;
  else if constexpr (std::is_same_v<T, double>) return RTK_R_DOUBLE;
  else {
    static_assert(std::is_same_v<T, long double>, "a numeric constant's value type");
    return RTK_R_LONGDOUBLE;
  }
}

// A numeric constant's value into a register, with the code of its type.
template <class T>
uint8_t put_value(RTK_Register *r, T value) {
  put(r, register_code_of<T>(), value);
  return 1;
}

// The closing quote of a quoted constant opened at `open`: for double
// quotes the first one preceded by an even number of backslashes; for
// single quotes the first one not preceded by a backslash or preceded by
// a doubled one.
const char *closing_quote(const char *open, const char *end, char quote) {
  for (const char *p = open + 1; p < end; ++p) {
    if (*p != quote) continue;
    uint32_t backslashes = 0;
    for (const char *q = p - 1; q > open && *q == '\\'; --q) ++backslashes;
    if (backslashes % 2 == 0) return p;
  }
  return nullptr;
}

}  // namespace

// ---- General constant ----

KOS_Constant *KOS_Constant::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Token::KOS_init_with_context(context);
  KOS_constant_class_setup(1);
  KOS_token_class = KOS_TC_CONSTANT;
  KOS_syntax_kind = KOS_SK_CONSTANTS;
  KOS_is_constant = 1;
  KOS_is_prefix_part = 0;
  KOS_constant_category = KOS_CONSTANT_GENERAL;
  return this;
}

const char *KOS_Constant::KOS_multi_segment_message() {
  return "Constant is composed of more than one non-white segment.";
}

uint8_t KOS_Constant::KOS_form_node_from_string(KOF_String *text) {
  const uint8_t formed = KOS_form_common(text);
  if (KOS_token_class == KOS_TC_CHARACTER) {
    KOS_type = RTK_type_char;
    KOS_token_class = KOS_TC_CONSTANT;
    KOS_constant_category = KOS_CONSTANT_CHARACTER;
  }
  return formed;
}

uint8_t KOS_Constant::KOS_execute_node_with_thread(XBI_Context *thread) {
  put<void *>(thread->XBI_current_register, RTK_R_POINTER, this);
  return 1;
}

uint8_t KOS_Constant::KOS_choice_for_keyword(KOF_String *keyword) { return KOS_token_equals_string(keyword); }

KOS_Node_Protocol *KOS_Constant::KOS_value_node_for_keyword(KOF_String *keyword) {
  return KOS_token_equals_string(keyword) ? this : nullptr;
}

ZQ_DEFINE_CLASS(KOS_Constant, KOS_Token, {}, {})

// ---- Character and string constants ----

namespace {

// Forms a quoted constant: leading white space skipped, the constant runs
// to its closing quote, only white space may follow. Answers the body
// (between the quotes) through the out arguments; false on a fault.
bool form_quoted(KOS_Token *token, KOF_String *text, char quote, const char **body, uint32_t *length) {
  const char *start = text ? text->characters : "";
  const char *end = start + (text ? text->length : 0);
  const char *p = start;
  while (p < end && is_space(*p)) ++p;
  const char *close = (p < end && *p == quote) ? closing_quote(p, end, quote) : nullptr;
  const char *after = close ? close + 1 : end;
  bool clean = close != nullptr;
  for (const char *q = after; q < end; ++q)
    if (!is_space(*q)) clean = false;
  token->KOS_source_text->KOF_copy_characters_length(start, uint32_t(end - start));
  token->KOS_source_start = 0;
  token->KOS_source_length = uint32_t(end - start);
  if (!clean) return false;
  token->KOS_token_string->KOF_copy_characters_length(p, uint32_t(after - p));
  *body = p + 1;
  *length = uint32_t(close - p - 1);
  return true;
}

}  // namespace

KOS_Character_Constant *KOS_Character_Constant::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Constant::KOS_init_with_context(context);
  KOS_character_constant_class_setup(1);
  KOS_constant_category = KOS_CONSTANT_CHARACTER;
  return this;
}

uint8_t KOS_Character_Constant::KOS_form_node_from_string(KOF_String *text) {
  const char *body = nullptr;
  uint32_t length = 0;
  if (!form_quoted(this, text, '\'', &body, &length)) {
    KOM_compiler_fault(KOS_context, KOS_multi_segment_message(), KOM_SEVERITY_ALGORITHM_ERROR, nullptr,
                       this, ZQ_SEL("KOS_form_node_from_string:"));
    return KOS_form_fault_answer();
  }
  KOS_type = RTK_type_char;
  KOS_token_class = KOS_TC_CONSTANT;
  KOS_constant_category = KOS_CONSTANT_CHARACTER;
  KOS_value = int8_t(KOS_character_constant_value(body, length));
  return 1;
}

uint8_t KOS_Character_Constant::KOS_execute_node_with_thread(XBI_Context *thread) {
  put<int8_t>(thread->XBI_current_register, RTK_R_CHAR, KOS_value);
  return 1;
}

ZQ_DEFINE_CLASS(KOS_Character_Constant, KOS_Constant, {}, {})

KOS_String_Constant *KOS_String_Constant::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Constant::KOS_init_with_context(context);
  KOS_string_constant_class_setup(1);
  KOS_constant_category = KOS_CONSTANT_STRING;
  return this;
}

KOS_String_Constant::~KOS_String_Constant() { ZQ_RELEASE(KOS_decoded_string); }

uint8_t KOS_String_Constant::KOS_form_node_from_string(KOF_String *text) {
  const char *body = nullptr;
  uint32_t length = 0;
  if (!form_quoted(this, text, '"', &body, &length)) {
    KOM_compiler_fault(KOS_context, KOS_multi_segment_message(), KOM_SEVERITY_ALGORITHM_ERROR, nullptr,
                       this, ZQ_SEL("KOS_form_node_from_string:"));
    return KOS_form_fault_answer();
  }
  KOS_type = RTK_type_pointer;
  KOS_token_class = KOS_TC_CONSTANT;
  KOS_constant_category = KOS_CONSTANT_STRING;
  ZQ_RELEASE(KOS_decoded_string);
  KOS_decoded_string = (new KOF_String)->KOF_init_with_capacity(length + 1);
  KOS_decode_string_escapes(KOS_decoded_string, body, length);
  return 1;
}

uint8_t KOS_String_Constant::KOS_execute_node_with_thread(XBI_Context *thread) {
  RTK_Register *r = thread->XBI_current_register;
  if (!KOS_decoded_string || !KOS_decoded_string->characters) {
    KOM_runtime_fault(KOS_context, "Trying to execute on a malformed c string", KOM_SEVERITY_ALGORITHM_ERROR,
                      nullptr, this, ZQ_SEL("KOS_execute_node_with_thread:"));
    r->RTK_register_type = RTK_R_ERROR;
    return 0;
  }
  put<void *>(r, RTK_R_POINTER, KOS_decoded_string->characters);
  return 1;
}

ZQ_DEFINE_CLASS(KOS_String_Constant, KOS_Constant, {}, {})

// ---- Numeric constants ----

KOS_Numeric_Constant *KOS_Numeric_Constant::KOS_init_with_context(KOM_Context_State *context) {
  KOS_Constant::KOS_init_with_context(context);
  KOS_numeric_constant_class_setup(1);
  KOS_token_class = KOS_TC_NUMERIC;
  KOS_constant_category = KOS_CONSTANT_NUMERIC;
  KOS_constant_format = KOS_FORMAT_UNSET;
  return this;
}

const char *KOS_Numeric_Constant::KOS_multi_segment_message() {
  return "Numeric is composed of more than one non-white segment.";
}

uint8_t KOS_Numeric_Constant::KOS_form_numeric(KOF_String *text) {
  const uint8_t formed = KOS_form_common(text);
  KOS_token_class = KOS_TC_NUMERIC;
  KOS_is_prefix_part = 0;
  return formed;
}

bool KOS_Numeric_Constant::form_integral(uint32_t kind, uint32_t first_kind, uint32_t first_format, RTK_Type *type,
                                         uint64_t *bits) {
  const int32_t base = base_of(kind, first_kind);
  if (!base) return false;
  KOS_type = type;
  KOS_constant_format = first_format + (kind - first_kind);
  KOF_unsigned_long_from_text_base(KOS_token_string->characters, length_of(KOS_token_string), bits, base);
  return true;
}

uint8_t KOS_Numeric_Constant::KOS_form_node_from_string(KOF_String *text) {
  const uint32_t kind = KOS_token_class;
  const uint8_t formed = KOS_form_numeric(text);
  if (base_of(kind, KOS_TC_INT_DECIMAL)) {
    KOS_type = RTK_type_int;
    KOS_constant_format = KOS_FORMAT_INT_DECIMAL + (kind - KOS_TC_INT_DECIMAL);
  } else if (base_of(kind, KOS_TC_LONG_DECIMAL)) {
    KOS_type = RTK_type_long;
    KOS_constant_format = KOS_FORMAT_LONG_DECIMAL + (kind - KOS_TC_LONG_DECIMAL);
  } else if (kind == KOS_TC_DOUBLE) {
    KOS_type = RTK_type_double;
    KOS_constant_format = KOS_FORMAT_DOUBLE;
  } else {
    KOS_type = RTK_type_deferred;
    KOS_constant_format = KOS_FORMAT_UNSET;
  }
  return formed;
}

uint8_t KOS_Numeric_Constant::KOS_load_value(RTK_Register *r) {
  const char *t = KOS_token_string ? KOS_token_string->characters : nullptr;
  const uint32_t n = KOS_token_string ? length_of(KOS_token_string) : 0;
  if (KOS_constant_format == read_format_ && t == read_text_ && n == read_length_ && read_format_ != KOS_FORMAT_UNSET) {
    *r = read_value_;
    return 1;
  }
  RTK_Register value{};
  switch (KOS_constant_format) {
    case KOS_FORMAT_INT_DECIMAL:
    case KOS_FORMAT_INT_HEX:
    case KOS_FORMAT_INT_OCTAL: {
      int32_t number = 0;
      KOF_int_from_text_base(t, n, &number, base_of(KOS_constant_format - 1 + KOS_TC_INT_DECIMAL, KOS_TC_INT_DECIMAL));
      put(&value, RTK_R_INT, number);
      break;
    }
    case KOS_FORMAT_LONG_DECIMAL:
    case KOS_FORMAT_LONG_HEX:
    case KOS_FORMAT_LONG_OCTAL: {
      int64_t number = 0;
      KOF_long_from_text_base(t, n, &number,
                              base_of(KOS_constant_format - KOS_FORMAT_LONG_DECIMAL + KOS_TC_LONG_DECIMAL,
                                      KOS_TC_LONG_DECIMAL));
      put(&value, RTK_R_LONG, number);
      break;
    }
    case KOS_FORMAT_DOUBLE: {
      double number = 0;
      KOF_double_from_text(t, n, &number);
      put(&value, RTK_R_DOUBLE, number);
      break;
    }
    default: return 0;
  }
  read_value_ = value;
  read_format_ = KOS_constant_format;
  read_text_ = t;
  read_length_ = n;
  *r = value;
  return 1;
}

uint8_t KOS_Numeric_Constant::KOS_execute_node_with_thread(XBI_Context *thread) {
  RTK_Register *r = thread->XBI_current_register;
  if (KOS_load_value(r)) return 1;
  KOM_runtime_fault(KOS_context, "Evaluation failed, constant type format unknown.", KOM_SEVERITY_CRITICAL, nullptr,
                    this, ZQ_SEL("KOS_execute_node_with_thread:"));
  r->RTK_register_type = RTK_R_ERROR;
  return 0;
}

KOS_Numeric_Constant *KOS_Numeric_Constant::KOS_numeric_constant_with_parent_kind(KOS_Node_Protocol *parent,
                                                                                 uint32_t kind) {
  KOS_Numeric_Constant *made = nullptr;
  if (kind == KOS_TC_NUMERIC_GENERAL || kind == KOS_TC_NUMERIC) made = new KOS_Numeric_Constant;
  else if (base_of(kind, KOS_TC_INT_DECIMAL)) made = new KOS_Int_Constant;
  else if (base_of(kind, KOS_TC_UNSIGNED_DECIMAL)) made = new KOS_Unsigned_Int_Constant;
  else if (base_of(kind, KOS_TC_LONG_DECIMAL)) made = new KOS_Long_Constant;
  else if (base_of(kind, KOS_TC_ULONG_DECIMAL)) made = new KOS_Unsigned_Long_Constant;
  else if (kind == KOS_TC_FLOAT) made = new KOS_Float_Constant;
  else if (kind == KOS_TC_DOUBLE) made = new KOS_Double_Constant;
  else if (kind == KOS_TC_LONG_DOUBLE) made = new KOS_Long_Double_Constant;
  if (!made) return nullptr;
  made->KOS_init_with_parent(parent);
  made->KOS_token_class = kind;
  return made;
}

ZQ_DEFINE_CLASS(KOS_Numeric_Constant, KOS_Constant, {}, {})

// The seven value classes: type, format and value from the kind.

uint8_t KOS_Int_Constant::KOS_form_node_from_string(KOF_String *text) {
  const uint32_t kind = KOS_token_class;
  const uint8_t formed = KOS_form_numeric(text);
  KOS_type = RTK_type_int;
  // A hexadecimal or octal int keeps its bits (0xFFFFFFFF is -1).
  uint64_t bits = 0;
  if (form_integral(kind, KOS_TC_INT_DECIMAL, KOS_FORMAT_INT_DECIMAL, RTK_type_int, &bits)) KOS_value = int32_t(uint32_t(bits));
  return formed;
}
uint8_t KOS_Int_Constant::KOS_execute_node_with_thread(XBI_Context *thread) {
  return put_value(thread->XBI_current_register, KOS_value);
}
uint8_t KOS_Int_Constant::KOS_load_value(RTK_Register *r) { return put_value(r, KOS_value); }
ZQ_DEFINE_CLASS(KOS_Int_Constant, KOS_Numeric_Constant, {}, {})

uint8_t KOS_Unsigned_Int_Constant::KOS_form_node_from_string(KOF_String *text) {
  const uint32_t kind = KOS_token_class;
  const uint8_t formed = KOS_form_numeric(text);
  uint64_t bits = 0;
  if (form_integral(kind, KOS_TC_UNSIGNED_DECIMAL, KOS_FORMAT_UNSIGNED_DECIMAL, RTK_type_unsigned, &bits)) KOS_value = uint32_t(bits);
  return formed;
}
uint8_t KOS_Unsigned_Int_Constant::KOS_execute_node_with_thread(XBI_Context *thread) {
  return put_value(thread->XBI_current_register, KOS_value);
}
uint8_t KOS_Unsigned_Int_Constant::KOS_load_value(RTK_Register *r) { return put_value(r, KOS_value); }
ZQ_DEFINE_CLASS(KOS_Unsigned_Int_Constant, KOS_Numeric_Constant, {}, {})

uint8_t KOS_Long_Constant::KOS_form_node_from_string(KOF_String *text) {
  const uint32_t kind = KOS_token_class;
  const uint8_t formed = KOS_form_numeric(text);
  uint64_t bits = 0;
  if (form_integral(kind, KOS_TC_LONG_DECIMAL, KOS_FORMAT_LONG_DECIMAL, RTK_type_long, &bits)) KOS_value = int64_t(bits);
  return formed;
}
uint8_t KOS_Long_Constant::KOS_execute_node_with_thread(XBI_Context *thread) {
  return put_value(thread->XBI_current_register, KOS_value);
}
uint8_t KOS_Long_Constant::KOS_load_value(RTK_Register *r) { return put_value(r, KOS_value); }
ZQ_DEFINE_CLASS(KOS_Long_Constant, KOS_Numeric_Constant, {}, {})

uint8_t KOS_Unsigned_Long_Constant::KOS_form_node_from_string(KOF_String *text) {
  const uint32_t kind = KOS_token_class;
  const uint8_t formed = KOS_form_numeric(text);
  uint64_t bits = KOS_value;
  if (form_integral(kind, KOS_TC_ULONG_DECIMAL, KOS_FORMAT_ULONG_DECIMAL, RTK_type_ulong, &bits)) KOS_value = bits;
  return formed;
}
uint8_t KOS_Unsigned_Long_Constant::KOS_execute_node_with_thread(XBI_Context *thread) {
  return put_value(thread->XBI_current_register, KOS_value);
}
uint8_t KOS_Unsigned_Long_Constant::KOS_load_value(RTK_Register *r) { return put_value(r, KOS_value); }
ZQ_DEFINE_CLASS(KOS_Unsigned_Long_Constant, KOS_Numeric_Constant, {}, {})

uint8_t KOS_Float_Constant::KOS_form_node_from_string(KOF_String *text) {
  const uint8_t formed = KOS_form_numeric(text);
  KOS_type = RTK_type_float;
  KOS_constant_format = KOS_FORMAT_FLOAT;
  KOF_float_from_text(KOS_token_string->characters, length_of(KOS_token_string), &KOS_value);
  return formed;
}
uint8_t KOS_Float_Constant::KOS_execute_node_with_thread(XBI_Context *thread) {
  return put_value(thread->XBI_current_register, KOS_value);
}
uint8_t KOS_Float_Constant::KOS_load_value(RTK_Register *r) { return put_value(r, KOS_value); }
ZQ_DEFINE_CLASS(KOS_Float_Constant, KOS_Numeric_Constant, {}, {})

uint8_t KOS_Double_Constant::KOS_form_node_from_string(KOF_String *text) {
  const uint8_t formed = KOS_form_numeric(text);
  KOS_type = RTK_type_double;
  KOS_constant_format = KOS_FORMAT_DOUBLE;
  KOF_double_from_text(KOS_token_string->characters, length_of(KOS_token_string), &KOS_value);
  return formed;
}
uint8_t KOS_Double_Constant::KOS_execute_node_with_thread(XBI_Context *thread) {
  return put_value(thread->XBI_current_register, KOS_value);
}
uint8_t KOS_Double_Constant::KOS_load_value(RTK_Register *r) { return put_value(r, KOS_value); }
ZQ_DEFINE_CLASS(KOS_Double_Constant, KOS_Numeric_Constant, {}, {})

uint8_t KOS_Long_Double_Constant::KOS_form_node_from_string(KOF_String *text) {
  const uint8_t formed = KOS_form_numeric(text);
  KOS_type = RTK_type_longdouble;
  KOS_constant_format = KOS_FORMAT_LONG_DOUBLE;
  double value = 0;  // read at double precision
  KOF_double_from_text(KOS_token_string->characters, length_of(KOS_token_string), &value);
  KOS_value = value;
  return formed;
}
uint8_t KOS_Long_Double_Constant::KOS_execute_node_with_thread(XBI_Context *thread) {
  return put_value(thread->XBI_current_register, KOS_value);
}
uint8_t KOS_Long_Double_Constant::KOS_load_value(RTK_Register *r) { return put_value(r, KOS_value); }
ZQ_DEFINE_CLASS(KOS_Long_Double_Constant, KOS_Numeric_Constant, {}, {})

extern "C" {
void KOS_constant_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Constant>(mode); }
void KOS_character_constant_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Character_Constant>(mode); }
void KOS_string_constant_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_String_Constant>(mode); }
void KOS_numeric_constant_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Numeric_Constant>(mode); }
void KOS_int_constant_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Int_Constant>(mode); }
void KOS_double_constant_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Double_Constant>(mode); }
void KOS_float_constant_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Float_Constant>(mode); }
void KOS_long_constant_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Long_Constant>(mode); }
void KOS_long_double_constant_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Long_Double_Constant>(mode); }
void KOS_unsigned_int_constant_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Unsigned_Int_Constant>(mode); }
void KOS_unsigned_long_constant_class_setup(uint32_t mode) { KOM_mark_class_set_up<KOS_Unsigned_Long_Constant>(mode); }
}
