/*
 * Collects key/value pairs in one growing buffer whose first four bytes are set aside for the pair
 * count. The public appends reduce their value to a pointer and a length for append_pair, which
 * makes room, writes the pair and then raises the count. The count reaches the buffer only in
 * QC_updated_component_data, so a caller appends first, calls that, and then reads the length. A
 * pair that cannot be stored is dropped without a report, leaving count and length as they were.
 */
#include "net/client/qc_dictionary_constructor.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_runtime.h"
#include "net/client/internal/qc_number_text.h"
#include "net/client/qc_input_string_constructor.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr uint32_t k_qc_dictionary_initial_allocation = 65536;
}

ZQ_DEFINE_CLASS(QuorvelCodeDictionaryConstructor, ZQ_Root, {}, {})

QuorvelCodeDictionaryConstructor *QuorvelCodeDictionaryConstructor::KOF_init() {
  ZQ_Root::KOF_init();
  QC_component_bytes = static_cast<uint8_t *>(std::malloc(k_qc_dictionary_initial_allocation));
  // If malloc fails the allocation length stays 0, so the first append goes to realloc with a null
  // pointer and tries the allocation again.
  if (QC_component_bytes) QC_component_bytes_allocation_length = k_qc_dictionary_initial_allocation;
  // The base reset: a subclass's reset appends its own entries, and those
  // belong to the subclass's init.
  QuorvelCodeDictionaryConstructor::QC_reset();
  return this;
}

QuorvelCodeDictionaryConstructor::~QuorvelCodeDictionaryConstructor() {
  std::free(QC_component_bytes);
  std::free(QC_working_bytes);
}

void QuorvelCodeDictionaryConstructor::QC_reset() {
  QC_number_of_components = 0;
  QC_component_bytes_length = 4;
  if (QC_component_bytes) std::memset(QC_component_bytes, 0, 4);
}

// Does no bounds check: append_pair has to make the room first.
void QuorvelCodeDictionaryConstructor::put_uint32(uint32_t value) {
  std::memcpy(QC_component_bytes + QC_component_bytes_length, &value, 4);
  QC_component_bytes_length += 4;
}

void QuorvelCodeDictionaryConstructor::append_pair(const char *key, const char *value, uint32_t value_length) {
  uint32_t key_length = uint32_t(std::strlen(key));
  // The body counts the key, the value and their two length words; needed adds the kind and
  // body-length words. With key "ab" and value "xyz" on an empty buffer, body is 13 and needed is
  // 4 + 13 + 8 = 25.
  uint64_t body = uint64_t(key_length) + value_length + 8;
  uint64_t needed = uint64_t(QC_component_bytes_length) + body + 8;
  if (needed > 0xFFFFFFFFu) return;
  if (needed > QC_component_bytes_allocation_length) {
    // Grows at least twofold, so a long run of appends copies little.
    uint64_t grown = uint64_t(QC_component_bytes_allocation_length) * 2;
    if (grown < needed + 8) grown = needed + 8;
    // Past 32 bits the doubled size would not fit the length field, so this falls back to the
    // exact need, already checked above.
    if (grown > 0xFFFFFFFFu) grown = needed;
    auto *more = static_cast<uint8_t *>(std::realloc(QC_component_bytes, size_t(grown)));
    if (!more) return;
    QC_component_bytes = more;
    QC_component_bytes_allocation_length = uint32_t(grown);
  }
  put_uint32(QC_COMPONENT_PAIR);
  put_uint32(uint32_t(body));
  put_uint32(key_length);
  std::memcpy(QC_component_bytes + QC_component_bytes_length, key, key_length);
  QC_component_bytes_length += key_length;
  put_uint32(value_length);
  if (value_length) std::memcpy(QC_component_bytes + QC_component_bytes_length, value, value_length);
  QC_component_bytes_length += value_length;
  ++QC_number_of_components;
}

void QuorvelCodeDictionaryConstructor::QC_append_key_string_value(const char *key, KOF_String *value) {
  if (!key || !value) return;
  std::string_view bytes = value->KOF_string_view();
  append_pair(key, bytes.data(), uint32_t(bytes.size()));
}

void QuorvelCodeDictionaryConstructor::QC_append_key_data_value(const char *key, KOF_Bytes *data) {
  if (key && data && data->get_KOF_length())
    append_pair(key, reinterpret_cast<const char *>(data->elements), data->get_KOF_length());
}

void QuorvelCodeDictionaryConstructor::QC_append_key_char_c_array_value_length(const char *key,
                                                                               const char *bytes,
                                                                               uint32_t length) {
  if (key && bytes) append_pair(key, bytes, length);
}

void QuorvelCodeDictionaryConstructor::QC_append_key_unsigned_value(const char *key, uint32_t value) {
  if (!key) return;
  char text[32];
  // The digits are written while the arguments are evaluated, so text is filled before append_pair
  // reads it.
  append_pair(key, text, qc_number_text::write_unsigned(text, value));
}

void QuorvelCodeDictionaryConstructor::QC_append_key_double_value(const char *key, double value) {
  if (!key) return;
  char text[32];
  append_pair(key, text, qc_number_text::write_general(text, value));
}

const uint8_t *QuorvelCodeDictionaryConstructor::QC_updated_component_data() {
  if (!QC_component_bytes) return nullptr;
  std::memcpy(QC_component_bytes, &QC_number_of_components, 4);
  return QC_component_bytes;
}

uint8_t *QuorvelCodeDictionaryConstructor::QC_working_bytes_with_length(uint32_t n) {
  if (n > QC_working_bytes_allocation_length || !QC_working_bytes) {
    // Growing may move the block, so a pointer from an earlier call is no longer valid. A request
    // for 0 bytes allocates one, since realloc to size 0 may free the block.
    auto *more = static_cast<uint8_t *>(std::realloc(QC_working_bytes, n ? n : 1));
    if (!more) return nullptr;
    QC_working_bytes = more;
    QC_working_bytes_allocation_length = n;
  }
  return QC_working_bytes;
}
