// The graph engine's user facilities. HK_Graphics_User_Facility fills the
// toolkit facility's document managers, editor tables, event loop and the
// cache of tool prototypes (one prototype graphic per graphic class and
// tool variant, made on demand in a hidden document).
// HK_Screen_User_Facility is the desktop facility: the application
// companion (and through it the engine preferences) when a companion class
// is registered, the client traits, the native cursor set, and the desktop
// services (pointer location, opening URLs, the shared copy service, the
// shared inspector's colour state and theme).
#pragma once

#include "toolkit/documents/kot_user_facility.h"

// The facility's device kind (read by the document window layout and the
// status bar): 1 the desktop, 2 and 3 the tablet variants.
enum HK_Device_Kind : uint32_t {
  HK_DEVICE_NONE = 0,
  HK_DEVICE_DESKTOP = 1,
  HK_DEVICE_TABLET = 2,
  HK_DEVICE_TABLET_LARGE = 3,
};

// The number of tool variants a graphic class has prototypes for.
constexpr uint32_t HK_TOOL_VARIANT_COUNT = 32;

class HK_Graphics_User_Facility : public KOT_User_Facility {
  ZQ_DECLARE_CLASS(HK_Graphics_User_Facility)

  HK_Graphics_User_Facility *KOT_init_with_kind(uint32_t new_kind) override;
  // The prototype of the class and variant, made in the hidden document on
  // first request; nil for a variant of 32 or more, or when the class makes
  // no graphic.
  ZQ_Root *KOT_prototype_for_class_variant(ZQ_Class *cls, uint32_t variant) override;
  // The older name of the operation above.
  ZQ_Root *KOT_tool_prototype_for_variant(ZQ_Class *cls, uint32_t variant) {
    return KOT_prototype_for_class_variant(cls, variant);
  }
  // The hidden document of the prototypes, made on first need.
  virtual ZQ_Root *HK_prototype_document();
  // The device kind (kept in the toolkit's agent style field).
  uint32_t get_HK_device_kind() { return get_KOT_agent_style_type(); }
};

class HK_Screen_User_Facility : public HK_Graphics_User_Facility {
  ZQ_DECLARE_CLASS(HK_Screen_User_Facility)

  HK_Screen_User_Facility *KOT_init_with_kind(uint32_t new_kind) override;
  void KOT_broadcast_color_state(ZQ_Root *state) override;
  void KOT_apply_interface_theme() override;
  // Always the shared copy service of the general pasteboard.
  ZQ_Root *get_KOT_copy_service() override;
  uint8_t KOT_open_url(KOF_String *url) override;
  void KOT_mouse_location_in_window_of(ZQ_Root *record) override;

 private:
  // The shared inspector when it is loaded as the application's own
  // inspector (kind 3) and its window shows; nil otherwise.
  ZQ_Root *visible_shared_inspector();
};

extern "C" {
void HK_graphics_user_facility_class_setup(int32_t phase);
void HK_screen_user_facility_class_setup(int32_t phase);
}
