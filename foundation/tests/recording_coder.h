// A keyed coder for tests: encoding records each value under its key (in
// order), decoding answers the recorded values and the defaults for keys
// it does not hold.
#pragma once

#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_keyed_coder.h"

#include <string>
#include <vector>

// Entries stay in the order of the encode calls, so a test can check both the values and their
// sequence, or fill entries itself before decoding.
class Test_Recording_Coder : public KOF_Keyed_Coder {
 public:
  struct Entry {
    std::string key;
    // Tag set by the encode method used: i, I, C or r. Decoding ignores it and goes by key alone.
    char type;
    // Wide enough for both int32_t and uint32_t values without loss.
    int64_t number;
    std::string text;
  };
  std::vector<Entry> entries;
  int nested_requests = 0;

  static std::string name(KOF_String *key) { return key ? std::string(key->KOF_string_view()) : std::string("<nil>"); }
  // The first entry with the key wins when there are duplicates. status, which may be null,
  // receives its index or 0xFFFFFFFF. The pointer is valid only until entries changes.
  const Entry *find(KOF_String *key, uint32_t *status) const {
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].key == name(key)) {
        if (status) *status = static_cast<uint32_t>(i);
        return &entries[i];
      }
    if (status) *status = 0xFFFFFFFFu;
    return nullptr;
  }
  std::string keys() const {
    std::string all;
    for (const Entry &e : entries) all += (all.empty() ? "" : ",") + e.key;
    return all;
  }

  KOF_Keyed_Coder *KOF_prepare_nested_coder_for(ZQ_Root *) override {
    ++nested_requests;
    return nullptr;
  }
  // The default is ignored, so a value equal to it is recorded too.
  void KOF_encode_int_for_key_default(int32_t value, KOF_String *key, int32_t) override {
    entries.push_back({name(key), 'i', value, {}});
  }
  void KOF_encode_unsigned_for_key_default(uint32_t value, KOF_String *key, uint32_t) override {
    entries.push_back({name(key), 'I', value, {}});
  }
  void KOF_encode_bool_for_key_default(uint8_t value, KOF_String *key, uint8_t) override {
    entries.push_back({name(key), 'C', value, {}});
  }
  // A null text is recorded as an empty one, and decoding cannot tell them apart.
  void KOF_encode_string_for_key(KOF_String *text, KOF_String *key) override {
    entries.push_back({name(key), 'r', 0, text ? std::string(text->KOF_string_view()) : std::string()});
  }
  int32_t KOF_decode_int_for_key_status(int32_t default_value, KOF_String *key, uint32_t *status) override {
    const Entry *e = find(key, status);
    return e ? static_cast<int32_t>(e->number) : default_value;
  }
  uint32_t KOF_decode_unsigned_for_key_status(uint32_t default_value, KOF_String *key, uint32_t *status) override {
    const Entry *e = find(key, status);
    return e ? static_cast<uint32_t>(e->number) : default_value;
  }
  uint8_t KOF_decode_bool_for_key_status(uint8_t default_value, KOF_String *key, uint32_t *status) override {
    const Entry *e = find(key, status);
    return e ? static_cast<uint8_t>(e->number) : default_value;
  }
  // Fills the caller's string and returns it. With a missing key its contents stay as they were
  // and serve as the default.
  KOF_String *KOF_decode_string_for_key_status(KOF_String *text, KOF_String *key, uint32_t *status) override {
    const Entry *e = find(key, status);
    if (e && text) text->KOF_copy_characters_length(e->text.data(), static_cast<uint32_t>(e->text.size()));
    return text;
  }
};
