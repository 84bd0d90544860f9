// Constant tokens: the general constant, character and string constants,
// and the numeric constants with one class per value type.
#pragma once

#include "script/core/rtk_register.h"
#include "script/parser/kos_token.h"

enum KOS_Constant_Category : uint32_t {
  KOS_CONSTANT_GENERAL = 0,
  KOS_CONSTANT_NUMERIC = 1,
  KOS_CONSTANT_CHARACTER = 3,
  KOS_CONSTANT_STRING = 4,
};

// Constant formats: how the text of a numeric constant is read.
enum KOS_Constant_Format : uint32_t {
  KOS_FORMAT_UNSET = 0,
  KOS_FORMAT_INT_DECIMAL = 1, KOS_FORMAT_INT_HEX = 2, KOS_FORMAT_INT_OCTAL = 3,
  KOS_FORMAT_UNSIGNED_DECIMAL = 4, KOS_FORMAT_UNSIGNED_HEX = 5, KOS_FORMAT_UNSIGNED_OCTAL = 6,
  KOS_FORMAT_LONG_DECIMAL = 7, KOS_FORMAT_LONG_HEX = 8, KOS_FORMAT_LONG_OCTAL = 9,
  KOS_FORMAT_ULONG_DECIMAL = 10, KOS_FORMAT_ULONG_HEX = 11, KOS_FORMAT_ULONG_OCTAL = 12,
  KOS_FORMAT_FLOAT = 14, KOS_FORMAT_DOUBLE = 15, KOS_FORMAT_LONG_DOUBLE = 16,
};

class KOS_Constant : public KOS_Token {
  ZQ_DECLARE_CLASS(KOS_Constant)

  uint32_t KOS_constant_category = KOS_CONSTANT_GENERAL;

  KOS_Constant *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_form_node_from_string(KOF_String *text) override;
  // The node itself, as a pointer.
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  uint8_t KOS_choice_for_keyword(KOF_String *keyword) override;
  KOS_Node_Protocol *KOS_value_node_for_keyword(KOF_String *keyword) override;
  uint32_t get_KOS_constant_category() const { return KOS_constant_category; }

 protected:
  const char *KOS_multi_segment_message() override;
};

class KOS_Character_Constant : public KOS_Constant {
  ZQ_DECLARE_CLASS(KOS_Character_Constant)
  int8_t KOS_value = 0;
  KOS_Character_Constant *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_form_node_from_string(KOF_String *text) override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  int8_t get_KOS_value() const { return KOS_value; }
};

class KOS_String_Constant : public KOS_Constant {
  ZQ_DECLARE_CLASS(KOS_String_Constant)
  KOF_String *KOS_decoded_string = nullptr;  // owned; nil until formed
  KOS_String_Constant *KOS_init_with_context(KOM_Context_State *context) override;
  uint8_t KOS_form_node_from_string(KOF_String *text) override;
  // A pointer at the decoded characters (zero-terminated).
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  KOF_String *get_KOS_decoded_string() const { return KOS_decoded_string; }
  // The string's value: its contents with the escapes resolved.
  KOF_String *get_KOS_string_value() const { return KOS_decoded_string; }

 protected:
  ~KOS_String_Constant() override;
};

class KOS_Numeric_Constant : public KOS_Constant {
  ZQ_DECLARE_CLASS(KOS_Numeric_Constant)

  uint32_t KOS_constant_format = KOS_FORMAT_UNSET;

  KOS_Numeric_Constant *KOS_init_with_context(KOM_Context_State *context) override;
  // Kinds 40-42, 50-52 and 61 set type and format; the text is read once
  // per format (and token text), not at every execution.
  uint8_t KOS_form_node_from_string(KOF_String *text) override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  // Writes the constant's value into `r` (what an execution writes); NO,
  // with `r` untouched, when the format is unknown. Operations load their
  // constant operands through it once.
  virtual uint8_t KOS_load_value(RTK_Register *r);
  uint32_t get_KOS_leading_spacing() override { return KOS_SPACING_WORD; }
  uint32_t get_KOS_trailing_spacing() override { return KOS_SPACING_WORD; }
  uint32_t get_KOS_constant_format() const { return KOS_constant_format; }
  void set_KOS_constant_format(uint32_t value) { KOS_constant_format = value; }

  // A new, unformed constant of the class the kind calls for; nil for a
  // kind that is no numeric constant.
  static KOS_Numeric_Constant *KOS_numeric_constant_with_parent_kind(KOS_Node_Protocol *parent,
                                                                     uint32_t kind);

 protected:
  const char *KOS_multi_segment_message() override;
  // Common forming, then class 31 and no prefix part.
  uint8_t KOS_form_numeric(KOF_String *text);
  // An integral class's forming when the kind is one of its three (decimal,
  // hex, octal from first_kind): its type and format, and the text's bits
  // (NO for another kind: nothing set).
  bool form_integral(uint32_t kind, uint32_t first_kind, uint32_t first_format, RTK_Type *type, uint64_t *bits);

 private:
  // The value read from the text for `read_format_` (and that text).
  RTK_Register read_value_{};
  uint32_t read_format_ = KOS_FORMAT_UNSET;
  const char *read_text_ = nullptr;
  uint32_t read_length_ = 0;
};

class KOS_Int_Constant : public KOS_Numeric_Constant {
  ZQ_DECLARE_CLASS(KOS_Int_Constant)
  int32_t KOS_value = 0;
  uint8_t KOS_form_node_from_string(KOF_String *text) override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  uint8_t KOS_load_value(RTK_Register *r) override;
};

class KOS_Unsigned_Int_Constant : public KOS_Numeric_Constant {
  ZQ_DECLARE_CLASS(KOS_Unsigned_Int_Constant)
  uint32_t KOS_value = 0;
  uint8_t KOS_form_node_from_string(KOF_String *text) override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  uint8_t KOS_load_value(RTK_Register *r) override;
};

class KOS_Long_Constant : public KOS_Numeric_Constant {
  ZQ_DECLARE_CLASS(KOS_Long_Constant)
  int64_t KOS_value = 0;
  uint8_t KOS_form_node_from_string(KOF_String *text) override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  uint8_t KOS_load_value(RTK_Register *r) override;
};

class KOS_Unsigned_Long_Constant : public KOS_Numeric_Constant {
  ZQ_DECLARE_CLASS(KOS_Unsigned_Long_Constant)
  uint64_t KOS_value = 0;
  uint8_t KOS_form_node_from_string(KOF_String *text) override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  uint8_t KOS_load_value(RTK_Register *r) override;
};

class KOS_Float_Constant : public KOS_Numeric_Constant {
  ZQ_DECLARE_CLASS(KOS_Float_Constant)
  float KOS_value = 0;
  uint8_t KOS_form_node_from_string(KOF_String *text) override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  uint8_t KOS_load_value(RTK_Register *r) override;
};

class KOS_Double_Constant : public KOS_Numeric_Constant {
  ZQ_DECLARE_CLASS(KOS_Double_Constant)
  double KOS_value = 0;
  uint8_t KOS_form_node_from_string(KOF_String *text) override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  uint8_t KOS_load_value(RTK_Register *r) override;
  int64_t get_KOS_value_as_long() const { return int64_t(KOS_value); }
  int32_t get_KOS_value_as_int() const { return int32_t(KOS_value); }
  float get_KOS_value_as_float() const { return float(KOS_value); }
  double get_KOS_value_as_double() const { return KOS_value; }
};

class KOS_Long_Double_Constant : public KOS_Numeric_Constant {
  ZQ_DECLARE_CLASS(KOS_Long_Double_Constant)
  long double KOS_value = 0;
  uint8_t KOS_form_node_from_string(KOF_String *text) override;
  uint8_t KOS_execute_node_with_thread(XBI_Context *thread) override;
  uint8_t KOS_load_value(RTK_Register *r) override;
};

extern "C" {
void KOS_constant_class_setup(uint32_t mode);
void KOS_character_constant_class_setup(uint32_t mode);
void KOS_string_constant_class_setup(uint32_t mode);
void KOS_numeric_constant_class_setup(uint32_t mode);
void KOS_int_constant_class_setup(uint32_t mode);
void KOS_double_constant_class_setup(uint32_t mode);
void KOS_float_constant_class_setup(uint32_t mode);
void KOS_long_constant_class_setup(uint32_t mode);
void KOS_long_double_constant_class_setup(uint32_t mode);
void KOS_unsigned_int_constant_class_setup(uint32_t mode);
void KOS_unsigned_long_constant_class_setup(uint32_t mode);
}
