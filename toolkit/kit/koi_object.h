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

// The category a facade's operations are written as on the window-system
// side, named by the window-system class it covers: a category ("KOI_Category")
// extends a class the toolkit uses as it is, a cover ("KOI_Cover", and the
// panel's and the text view's own covers) stands over one the toolkit
// replaces. On this platform the exposed classes carry the operations
// themselves; the name says which of the two a facade is.
enum KOI_Facade_Category : uint32_t {
  KOI_NO_CATEGORY,
  KOI_Category,
  KOI_Cover,
  KOI_Panel_Cover,
  KOI_Text_View_Cover,
};

// The category of a facade class ("KOI_Scroll_View"): KOI_NO_CATEGORY for
// the abstract facade, the web view and any class that is no facade. A
// facade without a row of its own (the secure text field, the label, the
// scroll text view, the action and menu item cells) is answered its
// nearest listed superclass's.
KOI_Facade_Category KOI_facade_category_of(ZQ_Class *facade);
// "KOI_Category", "KOI_Cover", "KOI_Panel_Cover", "KOI_Text_View_Cover";
// nil for KOI_NO_CATEGORY.
const char *KOI_facade_category_name(KOI_Facade_Category category);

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
