/*
 * Packs arrays of doubles and lists of texts into one byte string per coder key and unpacks them
 * again. Both decoders empty the caller's vector first and answer false when the key yields no
 * string; otherwise they keep what the bytes can supply, so a short value gives fewer elements and
 * not a failure.
 */
#include "tasks/internal/ex_archive.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/kof_keyed_coder.h"
#include "platform/log/zqp_system_log.h"
#include "tasks/internal/ex_text.h"

#include <cstring>

void ex_encode_doubles(KOF_Keyed_Coder *coder, const char *key, const double *values, size_t count) {
  coder->KOF_encode_c_string_for_key(
      KOF_C_String{reinterpret_cast<const char *>(values), uint32_t(count * sizeof(double))}, EX_data_key(key));
}

bool ex_decode_doubles(KOF_Keyed_Coder *coder, const char *key, uint32_t expected, const char *defect,
                       std::vector<double> *values) {
  uint32_t status = 0;
  KOF_String *bytes = coder->KOF_decode_string_for_key_status(nullptr, EX_data_key(key), &status);
  values->clear();
  if (!bytes) return false;
  ZQ_Ref<KOF_String> held(bytes);
  // Counts whole values: 20 stored bytes with 3 expected give 2 present, a logged defect and two
  // values kept.
  size_t present = bytes->length / sizeof(double);
  if (bytes->length % sizeof(double) != 0 || present != expected) ZQP_system_log(defect);
  size_t n = present < expected ? present : expected;
  values->resize(n);
  if (n) std::memcpy(values->data(), bytes->characters, n * sizeof(double));
  return true;
}

uint32_t ex_capacity_for(uint32_t count) {
  if (count <= 128) return 128;
  // Doubling a count above 0x7FFFFFFF would wrap in 32 bits, so the capacity stops at 0xFFFFFFFF;
  // 129 gives 258.
  return count > 0x7FFFFFFFu ? 0xFFFFFFFFu : count * 2;
}

void ex_encode_texts(KOF_Keyed_Coder *coder, const char *key, const std::vector<std::string> &texts) {
  std::string blob;
  for (const std::string &t : texts) {
    uint32_t n = uint32_t(t.size());
    blob.append(reinterpret_cast<const char *>(&n), 4);
    blob += t;
  }
  coder->KOF_encode_c_string_for_key(KOF_C_String{blob.data(), uint32_t(blob.size())}, EX_data_key(key));
}

bool ex_decode_texts(KOF_Keyed_Coder *coder, const char *key, uint32_t limit, std::vector<std::string> *texts) {
  uint32_t status = 0;
  KOF_String *bytes = coder->KOF_decode_string_for_key_status(nullptr, EX_data_key(key), &status);
  texts->clear();
  if (!bytes) return false;
  ZQ_Ref<KOF_String> held(bytes);
  size_t at = 0, length = bytes->length;
  while (at + 4 <= length && texts->size() < limit) {
    uint32_t n;
    // Copied and not cast, because the offset after a text of odd length is not aligned for a
    // uint32_t.
    std::memcpy(&n, bytes->characters + at, 4);
    at += 4;
    if (n > length - at) break;  // a length that lies ends the list
    texts->emplace_back(bytes->characters + at, n);
    at += n;
  }
  return true;
}
