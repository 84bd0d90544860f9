// The value wrappers through which programs of the public programming
// interface pass text and bytes: a byte string, a wide string and a byte
// array. Their camel-case operations are the names programs send.
#pragma once

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_root.h"

class KOF_Widestring_Decoder;

class ZQPUBLIC_String : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQPUBLIC_String)

  KOF_String *value = nullptr;  // owned

  ZQPUBLIC_String *KOF_init() override;
  // As KOF_init (the context is not used).
  virtual ZQPUBLIC_String *KOT_init_with_context(ZQ_Root *context);
  // The scripting language's "init".
  ZQPUBLIC_String *ZQPUBLIC_init(ZQ_Root *context) { return KOT_init_with_context(context); }
  KOF_String *get_KOT_string_value() const { return value; }
  void set_KOT_string_value(KOF_String *string);
  // The string itself.
  ZQ_Root *value_object() { return value; }
  // Removes every character.
  void empty();
  void copyCString(const char *text);
  void appendCString(const char *text);
  // The general real text ("inf"/"nan" spelled out, exponent form below
  // 1e-4 and from 1e6).
  void appendDoubleValue(double number);
  // Decimal, with "-" for negatives.
  void appendIntValue(int32_t number);

 protected:
  ~ZQPUBLIC_String() override;
};

class ZQPUBLIC_Widestring : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQPUBLIC_Widestring)

  KOF_Widestring *value = nullptr;                   // owned, capacity 128
  KOF_String *utf8_scratch = nullptr;                // owned; linked to the text being copied
  KOF_Widestring_Decoder *value_decoder = nullptr;   // owned; decodes into value
  KOF_Widestring *append_buffer = nullptr;           // owned
  KOF_Widestring_Decoder *append_decoder = nullptr;  // owned; decodes into append_buffer

  ZQPUBLIC_Widestring *KOF_init() override;
  virtual ZQPUBLIC_Widestring *KOT_init_with_context(ZQ_Root *context);
  ZQPUBLIC_Widestring *ZQPUBLIC_init(ZQ_Root *context) { return KOT_init_with_context(context); }
  KOF_Widestring *get_KOT_widestring_value() const { return value; }
  void set_KOT_widestring_value(KOF_Widestring *string);
  ZQ_Root *value_object() { return value; }
  void empty();
  // C strings and numbers go in character by character (bytes widened).
  void copyCString(const char *text);
  void appendCString(const char *text);
  void appendDoubleValue(double number);
  void appendIntValue(int32_t number);
  // UTF-8 text decoded.
  void copyUTF8String(const char *text);
  void appendUTF8String(const char *text);

 protected:
  ~ZQPUBLIC_Widestring() override;
};

class ZQPUBLIC_Bytes : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQPUBLIC_Bytes)

  KOF_Bytes *value = nullptr;  // owned; nil at creation
  // The length the bytes may reach through the object (0: no bound); an
  // append past it adds nothing and marks the object over its limit.
  uint64_t maximum_length = 0;
  uint8_t over_limit = 0;

  virtual ZQPUBLIC_Bytes *KOT_init_with_context(ZQ_Root *context);
  ZQPUBLIC_Bytes *ZQPUBLIC_init(ZQ_Root *context) { return KOT_init_with_context(context); }
  KOF_Bytes *get_KOT_bytes_value() const { return value; }
  // Keeps the byte array as the object's bytes (retained while kept; nil
  // lets it go).
  void set_KOT_bytes_value(KOF_Bytes *bytes);
  // The same under the names the page-view server's programs use.
  KOF_Bytes *get_ZQPUBLIC_bytes() const { return value; }
  void set_ZQPUBLIC_bytes(KOF_Bytes *bytes) { set_KOT_bytes_value(bytes); }
  ZQ_Root *value_object() { return value; }
  uint64_t get_KOT_maximum_length() const { return maximum_length; }
  void set_KOT_maximum_length(uint64_t length) { maximum_length = length; }
  uint8_t get_KOT_over_limit() const { return over_limit; }
  // Removes every element.
  void empty();
  // Appends the text's bytes (no terminating zero).
  void appendCString(const char *text);
  int32_t length();
  // The byte data of the program's script context (its caller object when
  // that is a byte object), nil otherwise: "[Bytes stored]" in a program.
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *session);
  // Not mapped on this system: says so on standard error, answers nil.
  static ZQ_Root *focus();

 protected:
  ~ZQPUBLIC_Bytes() override;
};
