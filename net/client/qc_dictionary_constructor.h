// Builds a dictionary of key/value pairs as binary components in one flat
// buffer: a count word, then per pair kind 2, the body length, the key
// length, the key, the value length and the value (integers in host order,
// texts without a terminating NUL). The chart tasks hand these bytes to
// the in-process request parser.
#pragma once

#include <stdint.h>

class QuorvelCodeDictionaryConstructor {
 public:
  QuorvelCodeDictionaryConstructor();
  virtual ~QuorvelCodeDictionaryConstructor();
  QuorvelCodeDictionaryConstructor(const QuorvelCodeDictionaryConstructor &) = delete;
  QuorvelCodeDictionaryConstructor &operator=(const QuorvelCodeDictionaryConstructor &) = delete;

  // Count word 0, length 4, count 0.
  void QC_reset();
  // `key` zero-terminated; nothing when the value is nil.
  void QC_append_key_string_value(const char *key, const char *value, uint32_t length);
  // Nothing when the data is nil or empty.
  void QC_append_key_data_value(const char *key, const uint8_t *data, uint32_t length);
  // Nothing when the bytes are nil.
  void QC_append_key_char_c_array_value_length(const char *key, const char *bytes, uint32_t length);
  void QC_append_key_unsigned_value(const char *key, uint32_t value);
  // Up to ten significant digits without padding: 1.5 gives "1.5", 1e-7 "1e-07".
  void QC_append_key_double_value(const char *key, double value);

  // The component bytes (count word written first) and their length; valid
  // until the next append or reset.
  const uint8_t *QC_updated_component_data(uint32_t *length);
  // A scratch buffer of at least n bytes, owned by the constructor; nil
  // when it cannot be had.
  uint8_t *QC_working_bytes_with_length(uint32_t n);

  uint32_t get_QC_number_of_components() const { return number_of_components_; }
  uint32_t get_QC_component_bytes_length() const { return component_bytes_length_; }

 protected:
  uint8_t *component_bytes_ = nullptr;
  uint32_t component_bytes_allocation_length_ = 0;
  uint32_t component_bytes_length_ = 4;
  uint32_t number_of_components_ = 0;
  uint8_t *working_bytes_ = nullptr;
  uint32_t working_bytes_allocation_length_ = 0;

 private:
  void append_pair(const char *key, const char *value, uint32_t value_length);
  void put_uint32(uint32_t value);
};
