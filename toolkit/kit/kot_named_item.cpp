/*
 * Builds and compares objects that hold one owned string. The string is allocated once by the base
 * initialiser and then filled or emptied, so a name is present after either initialiser.
 */
#include "toolkit/kit/kot_named_item.h"

#include <cstring>

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"

ZQ_DEFINE_CLASS(KOT_Named_Item, ZQ_Root, {}, {})

KOT_Named_Item *KOT_Named_Item::KOF_init() {
  ZQ_Root::KOF_init();
  if (!name) name = (new KOF_String)->KOF_init();
  return this;
}

KOT_Named_Item::~KOT_Named_Item() { ZQ_RELEASE(name); }

KOT_Named_Item *KOT_Named_Item::KOT_init_with_name(KOF_String *text) {
  KOF_init();
  if (text) {
    name->KOF_string_copy_from(text);
  } else {
    name->KOF_remove_all_elements();
  }
  return this;
}

uint32_t KOT_Named_Item::KOT_compare_name(KOT_Named_Item *other) {
  KOF_String *theirs = other ? other->name : nullptr;
  // A missing name on either side gives 2, even when both are missing.
  if (!name || !theirs || name->length != theirs->length) return 2;
  return name->length == 0 || std::memcmp(name->characters, theirs->characters, name->length) == 0 ? 1 : 2;
}
