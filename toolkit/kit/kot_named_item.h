// A named item: an object that is only a name (a copy of the foundation
// string it was made with). The CSS cursor set's cursors are named items
// whose name is the CSS declaration; document windows list them too.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_String;

class KOT_Named_Item : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Named_Item)

  KOF_String *name = nullptr;  // owned

  KOT_Named_Item *KOF_init() override;
  // Keeps a copy of the name (nil: empty).
  virtual KOT_Named_Item *KOT_init_with_name(KOF_String *text);
  // 1 when both names have the same length and bytes, else 2.
  virtual uint32_t KOT_compare_name(KOT_Named_Item *other);
  KOF_String *get_KOT_name() { return name; }
  // The name under the name its users ask by (a CSS cursor's style text).
  KOF_String *get_KOT_item_name() { return name; }

 protected:
  ~KOT_Named_Item() override;
};
