// The facade classes whose operations later parts of the kit fill in.
// Each exposes its own model class; the view and responder facades have
// files of their own (koi_view.h).
#pragma once

#include "toolkit/kit/koi_alert.h"
#include "toolkit/kit/koi_cell.h"
#include "toolkit/kit/koi_color.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_image.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_scroll_view.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/kit/koi_value_controls.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_web_view.h"
#include "toolkit/kit/koi_window.h"

class KOI_Panel : public KOI_Window {
  ZQ_DECLARE_CLASS(KOI_Panel)
  KOI_Panel *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
};

class KOI_Color_Panel : public KOI_Panel {
  ZQ_DECLARE_CLASS(KOI_Color_Panel)

  uint8_t KOI_is_continuous = 0;
  uint8_t KOI_does_show_alpha = 0;

  KOI_Color_Panel *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
  // The one shared panel, made on first request.
  static KOI_Color_Panel *KOI_shared();
  static uint8_t KOI_does_shared_exist();
  uint8_t get_KOI_is_continuous() { return KOI_is_continuous; }
  void set_KOI_is_continuous(uint8_t value) { KOI_is_continuous = value; }
  uint8_t get_KOI_does_show_alpha() { return KOI_does_show_alpha; }
  void set_KOI_does_show_alpha(uint8_t value) { KOI_does_show_alpha = value; }
};

class KOI_Notification : public KOI_Object {
  ZQ_DECLARE_CLASS(KOI_Notification)
  KOI_Notification *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
};

class KOI_Page_Layout : public KOI_Object {
  ZQ_DECLARE_CLASS(KOI_Page_Layout)
  KOI_Page_Layout *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
};

// Set-up of the facades (they keep no class-wide data).
extern "C" void KOI_facades_class_setup(int32_t command);
