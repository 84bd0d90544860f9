// The value wrappers through which programs of the public programming
// interface pass text and bytes: a byte string and a byte array.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Bytes;

class ZQPUBLIC_String : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQPUBLIC_String)

  KOF_String *value = nullptr;  // owned

  ZQPUBLIC_String *KOF_init() override;
  KOF_String *get_KOT_string_value() const { return value; }
  void set_KOT_string_value(KOF_String *string);
  // Removes every character.
  void empty();
  void copyCString(const char *text);
  void appendCString(const char *text);

 protected:
  ~ZQPUBLIC_String() override;
};

class ZQPUBLIC_Bytes : public ZQ_Root {
  ZQ_DECLARE_CLASS(ZQPUBLIC_Bytes)

  KOF_Bytes *value = nullptr;  // owned; nil at creation

  KOF_Bytes *get_KOT_bytes_value() const { return value; }
  void set_KOT_bytes_value(KOF_Bytes *bytes);
  // Removes every element.
  void empty();

 protected:
  ~ZQPUBLIC_Bytes() override;
};
