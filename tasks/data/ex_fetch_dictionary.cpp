/*
 * Wraps a parsed property list and reads typed values from it by key. EX_init_with_plist takes
 * ownership of the tree, and the lookups then read from it without changing it.
 */
#include "tasks/data/ex_fetch_dictionary.h"

#include "foundation/core/zq_method.h"
#include "platform/plist/zqp_plist.h"

#include <cmath>
#include <cstdlib>

// Defined here because deleting the tree needs the complete ZQP_Plist_Value, which the header only
// declares.
EX_Fetch_Dictionary::~EX_Fetch_Dictionary() = default;

EX_Fetch_Dictionary *EX_Fetch_Dictionary::KOF_init() {
  ZQ_Root::KOF_init();
  return this;
}

EX_Fetch_Dictionary *EX_Fetch_Dictionary::EX_init_with_plist(std::unique_ptr<ZQP_Plist_Value> root) {
  KOF_init();
  if (!root || root->kind != ZQP_PLIST_DICTIONARY) {
    // A failed creation releases the receiver, so callers must use the returned pointer.
    KOF_release();
    return nullptr;
  }
  root_ = std::move(root);
  return this;
}

const ZQP_Plist_Value *EX_Fetch_Dictionary::EX_value_for_key(const char *key) const {
  return root_ && key ? root_->find(key) : nullptr;
}
bool EX_Fetch_Dictionary::EX_has_key(const char *key) const { return root_ && root_->find(key); }

bool EX_Fetch_Dictionary::EX_string_for_key(const char *key, std::string *text) const {
  const ZQP_Plist_Value *v = root_ ? root_->find(key) : nullptr;
  if (!v || v->kind != ZQP_PLIST_STRING) return false;
  *text = v->text;
  return true;
}

bool EX_Fetch_Dictionary::EX_integer_for_key(const char *key, int64_t *value) const {
  const ZQP_Plist_Value *v = root_ ? root_->find(key) : nullptr;
  if (!v) return false;
  double d;
  if (v->kind == ZQP_PLIST_STRING) {
    // Reads the leading number: "12abc" gives 12 and "abc" gives 0, both reported as found.
    d = std::strtod(v->text.c_str(), nullptr);
  } else if (v->kind == ZQP_PLIST_INTEGER || v->kind == ZQP_PLIST_REAL || v->kind == ZQP_PLIST_BOOLEAN) {
    d = v->number;
  } else {
    return false;
  }
  // Checked before the cast, which is undefined for unrepresentable values. Out-of-range numbers
  // become 0; fractions are cut, 2.9 to 2.
  if (!std::isfinite(d) || d < -2147483648.0 || d > 4294967295.0) d = 0;
  *value = int64_t(d);
  return true;
}

ZQ_DEFINE_CLASS(EX_Fetch_Dictionary, ZQ_Root, {}, {})
