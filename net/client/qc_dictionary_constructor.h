// Builds a dictionary of key/value pairs as binary components in one flat
// buffer: a count word, then per pair kind 2, the body length, the key
// length, the key, the value length and the value (integers in host order,
// texts without a terminating NUL). The chart tasks hand these bytes to
// the in-process request parser. A runtime class: made with
// (new QuorvelCodeDictionaryConstructor)->KOF_init(), released with
// KOF_release; every operation can be sent by name, and subclasses
// override the appends.
#pragma once

#include "foundation/core/zq_root.h"

#include <stdint.h>

class KOF_Bytes;
class KOF_String;

class QuorvelCodeDictionaryConstructor : public ZQ_Root {
  ZQ_DECLARE_CLASS(QuorvelCodeDictionaryConstructor)

 public:
  // Allocates the 64 KiB component buffer and resets.
  QuorvelCodeDictionaryConstructor *KOF_init() override;

  // Count word 0, length 4, count 0.
  virtual void QC_reset();
  // `key` zero-terminated; the value's UTF-8 bytes; nothing when it is nil.
  virtual void QC_append_key_string_value(const char *key, KOF_String *value);
  // Nothing when the data is nil or empty.
  virtual void QC_append_key_data_value(const char *key, KOF_Bytes *data);
  // Nothing when the bytes are nil.
  virtual void QC_append_key_char_c_array_value_length(const char *key, const char *bytes, uint32_t length);
  virtual void QC_append_key_unsigned_value(const char *key, uint32_t value);
  // Up to ten significant digits without padding: 1.5 gives "1.5", 1e-7 "1e-07".
  virtual void QC_append_key_double_value(const char *key, double value);

  // The component bytes with the count word written first, nil when the
  // buffer could not be had; their length is get_QC_component_bytes_length().
  // Valid until the next append or reset.
  const uint8_t *QC_updated_component_data();
  // A scratch buffer of at least n bytes, owned by the constructor; nil
  // when it cannot be had.
  uint8_t *QC_working_bytes_with_length(uint32_t n);

  uint32_t get_QC_number_of_components() const { return QC_number_of_components; }
  uint32_t get_QC_component_bytes_length() const { return QC_component_bytes_length; }

 protected:
  ~QuorvelCodeDictionaryConstructor() override;

  uint8_t *QC_component_bytes = nullptr;
  uint32_t QC_component_bytes_allocation_length = 0;
  uint32_t QC_component_bytes_length = 4;
  uint32_t QC_number_of_components = 0;
  uint8_t *QC_working_bytes = nullptr;
  uint32_t QC_working_bytes_allocation_length = 0;

 private:
  void append_pair(const char *key, const char *value, uint32_t value_length);
  void put_uint32(uint32_t value);
};
