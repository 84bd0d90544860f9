// The window system's scrolling text view: the kit's scroll text view,
// whose document view is a text view. It adds no fields.
#pragma once

#include "toolkit/kit/koi_text.h"

class KOT_Scroll_Text_View : public KOI_Scroll_Text_View {
  ZQ_DECLARE_CLASS(KOT_Scroll_Text_View)
  KOT_Scroll_Text_View *KOF_init() override;
};
