// The base of the interface kit's facades. The system makes windows, views
// and controls by asking a facade class for its exposed class, allocating
// an object of it and from then on sending only KOI_ operations. On Linux
// each facade's exposed class is its own model class.
#pragma once

#include "foundation/core/zq_root.h"

class KOI_Object : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOI_Object)

  KOI_Object *KOF_init() override;
  // Class operation: KOI_Object itself is abstract (need-to-overload
  // report, nil).
  static ZQ_Class *KOI_exposed_class();
  // Class operation: an uninitialised object of KOI_Object's exposed class.
  static ZQ_Root *KOI_exposed_alloc();
};

extern "C" {
// The class a facade exposes (its KOI_exposed_class class operation), or
// nil for an abstract facade or a class that is no facade.
ZQ_Class *KOI_exposed_class_of(ZQ_Class *facade);
// An uninitialised object of the facade's exposed class, or nil.
ZQ_Root *KOI_exposed_alloc_of(ZQ_Class *facade);
void KOI_object_class_setup(int32_t command);
// The root's archive defaults live on ZQ_Root itself; this set-up entry
// keeps their place in the start-up order.
void KOT_archive_defaults_class_setup(int32_t command);
}
