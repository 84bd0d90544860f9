// The SVG writer of served views: everything the writer writes, and an
// invisible file-upload form over every graphic whose control behaviour
// asks for one (its form role), so that a click on the graphic in the
// browser opens the file chooser and the chosen file is posted to the
// page-view server as an import for that graphic's view.
#pragma once

#include "engine/pagewriter/hk_web_representation_device.h"

// Form roles of a control behaviour and the files their inputs accept.
enum HK_Form_Role : uint32_t {
  HK_FORM_ROLE_NONE = 0,
  HK_FORM_ROLE_ANY_FILE = 1,
  HK_FORM_ROLE_TEXT = 2,
  HK_FORM_ROLE_IMAGE = 3,
  HK_FORM_ROLE_TABLE = 4,
};

class HK_Web_Form_Representation_Device : public HK_Web_Representation_Device {
  ZQ_DECLARE_CLASS(HK_Web_Form_Representation_Device)

  KOF_Unsigned_Array *form_role_stack = nullptr;  // owned; one role per open graphic
  KOF_Bytes *tip_stack = nullptr;                 // owned; 1 per open graphic written in a titled group

  HK_Web_Form_Representation_Device *KOF_init() override;
  HK_Web_Form_Representation_Device *HK_init_with_output_string(KOF_String *output);
  // Called by a layer around each child graphic it draws. The role comes
  // from the graphic's public object's control behaviour (0 without one);
  // the end writes the overlay for roles 1 to 4 over the graphic just
  // drawn. An end without a begin is reported and changes nothing. A
  // graphic whose control behaviour has a tool tip is written inside a
  // group whose SVG title is that text, so the browser shows it over the
  // control.
  void KOT_begin_graphic(ZQ_Root *graphic) override;
  // Asked by name by the layers: they bracket each graphic they draw with
  // the two calls above, on which the overlays and the tool tips hang.
  uint8_t get_KOT_does_group_graphics() { return 1; }
  void KOT_end_graphic() override;
  KOF_Unsigned_Array *get_HK_form_role_stack() const { return form_role_stack; }
  // The form role a graphic asks for (0: none).
  static uint32_t HK_form_role_of_graphic(ZQ_Root *graphic);
  // The tool tip a graphic's control behaviour carries (nil: none).
  static KOF_String *HK_tool_tip_of_graphic(ZQ_Root *graphic);

 protected:
  ~HK_Web_Form_Representation_Device() override;
  void HK_write_form_overlay(ZQ_Root *graphic, uint32_t role);
};

extern "C" void HK_web_form_representation_device_class_setup(int32_t phase);
