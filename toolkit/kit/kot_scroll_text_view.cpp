/*
 * Sets itself up entirely through the base class's initializer, adding nothing.
 */
#include "toolkit/kit/kot_scroll_text_view.h"

ZQ_DEFINE_CLASS(KOT_Scroll_Text_View, KOI_Scroll_Text_View, {}, {})

KOT_Scroll_Text_View *KOT_Scroll_Text_View::KOF_init() {
  KOI_Scroll_Text_View::KOF_init();
  return this;
}
