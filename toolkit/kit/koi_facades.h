// The facade classes of the kit, each over its model class.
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

// A utility panel: a window that may float above the others and may take
// the keyboard only when a control in it needs it.
class KOI_Panel : public KOI_Window {
  ZQ_DECLARE_CLASS(KOI_Panel)
  uint8_t KOI_is_floating_panel = 0;
  uint8_t KOI_can_become_key_only_if_needed = 0;

  KOI_Panel *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
  uint8_t get_KOI_is_floating_panel() { return KOI_is_floating_panel; }
  void set_KOI_is_floating_panel(uint8_t value) { KOI_is_floating_panel = value; }
  uint8_t get_KOI_can_become_key_only_if_needed() { return KOI_can_become_key_only_if_needed; }
  void set_KOI_can_become_key_only_if_needed(uint8_t value) { KOI_can_become_key_only_if_needed = value; }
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

// A notification: the object it is about (retained).
class KOI_Notification : public KOI_Object {
  ZQ_DECLARE_CLASS(KOI_Notification)
  ZQ_Root *KOI_object = nullptr;

  KOI_Notification *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
  ZQ_Root *get_KOI_object() { return KOI_object; }
  void set_KOI_object(ZQ_Root *value);

 protected:
  ~KOI_Notification() override;
};

// The page-setup panel. Its one piece of logic runs the panel for a print
// info object: the print info builds its system settings, the panel runs
// modally (answered from the window layer's panel queue), an accepted panel
// has the print info take the settings back, and a target hears the outcome
// ("KOT_page_layout_did_end:" with YES or NO) in every case.
class KOI_Page_Layout : public KOI_Object {
  ZQ_DECLARE_CLASS(KOI_Page_Layout)
  ZQ_Root *KOI_accessory_view = nullptr;  // retained

  KOI_Page_Layout *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
  // The one shared panel, made on first request.
  static KOI_Page_Layout *KOI_shared_page_layout();
  // Accessory controllers have nowhere to show on the headless layer.
  virtual void KOI_add_accessory_controller(ZQ_Root *controller) { (void)controller; }
  ZQ_Root *get_KOI_accessory_view() { return KOI_accessory_view; }
  void set_KOI_accessory_view(ZQ_Root *value);
  virtual uint8_t KOI_acquire_attributes_for_print_information_target(ZQ_Root *print_info, ZQ_Root *target);

 protected:
  ~KOI_Page_Layout() override;
};

// Set-up of the facades (they keep no class-wide data).
extern "C" void KOI_facades_class_setup(int32_t command);
