// A property list fetched into a chart task: a dictionary of keyed values
// (read by the data sets and the task's graph preferences).
#pragma once

#include "foundation/core/zq_root.h"

#include <cstdint>
#include <memory>
#include <string>

struct ZQP_Plist_Value;

class EX_Fetch_Dictionary : public ZQ_Root {
  ZQ_DECLARE_CLASS(EX_Fetch_Dictionary)

  EX_Fetch_Dictionary *KOF_init() override;
  // Takes the parsed list; nil unless its root is a dictionary.
  EX_Fetch_Dictionary *EX_init_with_plist(std::unique_ptr<ZQP_Plist_Value> root);
  // The value under the key, or nil.
  const ZQP_Plist_Value *EX_value_for_key(const char *key) const;
  // Whether the key holds any value.
  bool EX_has_key(const char *key) const;
  // The string under the key (false when missing or not a string).
  bool EX_string_for_key(const char *key, std::string *text) const;
  // The integer value of a number or a string under the key.
  bool EX_integer_for_key(const char *key, int64_t *value) const;

 protected:
  ~EX_Fetch_Dictionary() override;

 private:
  std::unique_ptr<ZQP_Plist_Value> root_;
};
