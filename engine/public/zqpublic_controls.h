// The public controls: the programmable face of the engine-drawn controls
// (buttons, steppers, formatter buttons, menus, dials, colour wells, group
// controls and the colour point map). Each forwards to the control
// behaviour it owns; the plain control makes none of its own and waits for
// one to attach itself. Controls register under a name with the page's
// controller or a given registry, which connects target and action.
#pragma once

#include "engine/public/zqpublic_graphic.h"
#include "toolkit/coding/kot_coded_values.h"

class KOF_String;
class KOF_Widestring;
class HK_Control_Qualifier;

class ZQPUBLIC_Control : public ZQPUBLIC_Graphic {
  ZQ_DECLARE_CLASS(ZQPUBLIC_Control)

  // Controls never show the information panel (selectorType 0).
  ZQPUBLIC_Control *init_HK_with_master(ZQ_Root *master) override;
  // Makes no behaviour: one is attached from outside.
  void HK_ensure_event_qualifier() override;

  // ---- What programs send ----
  // The behaviour's modifier mode; values above 3 are taken as 3.
  virtual void applyControlType(uint32_t type);
  virtual void setTarget(ZQ_Root *target);
  virtual void setAction(ZQ_Selector action);
  // Types other than 0, 2 and 101 become 1.
  virtual void setInterfaceThemeBehaviorTypeForComponentIndex(uint32_t type, uint32_t component);
  // Reports that the name is not mapped, then registers it.
  void registerWidgetWithName(const char *name) override;

  // ---- Engine operations ----
  // The page's controller connects the control under the name (nothing
  // without a controller).
  virtual void HK_register_widget_name(KOF_String *name);
  virtual void HK_connect_control_to_registry_name(ZQ_Root *registry, KOF_String *name);
  // The behaviour's answer; without one, the public object's own.
  uint32_t KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from, KOT_Rectangle to) override;
  // A copy made through the control copy coder, in the page's theme.
  KOT_Graphic_Master *HK_copy_engine_graphic() override;
  // No information panel on hover or unhover.
  void performHover() override;
  void performUnhover() override;

  // The behaviour as a control behaviour, nil when none or of another kind.
  HK_Control_Qualifier *HK_control_qualifier();
  // The script part's recursion count of the graphic, 0 without one.
  uint32_t HK_recursion_count();
};

class ZQPUBLIC_Button : public ZQPUBLIC_Control {
  ZQ_DECLARE_CLASS(ZQPUBLIC_Button)

  const char *HK_public_title() override { return "Button"; }
  void HK_ensure_event_qualifier() override;

  virtual void applyButtonType(uint32_t type);
  virtual void updateState(uint8_t value);
  virtual uint8_t state();
  virtual void updateIsEnabled(uint8_t value);
  virtual uint8_t isEnabled();
  // The public wide string's value becomes the title.
  virtual void setTitleString(ZQ_Root *text);
  virtual void setTitleWidestringValue(KOF_Widestring *text);
  // Decoded as UTF-8 when the text holds a byte of 128 or more or a
  // backslash, else one character per byte.
  virtual void setTitleUTF8String(const char *text);
};

class ZQPUBLIC_Stepper : public ZQPUBLIC_Button {
  ZQ_DECLARE_CLASS(ZQPUBLIC_Stepper)
  const char *HK_public_title() override { return "Stepper"; }
  void HK_ensure_event_qualifier() override;
};

class ZQPUBLIC_Formatter : public ZQPUBLIC_Button {
  ZQ_DECLARE_CLASS(ZQPUBLIC_Formatter)
  const char *HK_public_title() override { return "Formatter"; }
  void HK_ensure_event_qualifier() override;
};

class ZQPUBLIC_Menu : public ZQPUBLIC_Button {
  ZQ_DECLARE_CLASS(ZQPUBLIC_Menu)
  const char *HK_public_title() override { return "Menu"; }
  void HK_ensure_event_qualifier() override;
  // 1 makes a pull-down menu, anything else a pop-up menu.
  virtual void setMenuType(uint32_t type);
  virtual void appendItemWithTitleString(ZQ_Root *text);
  virtual void appendItemWithTitleUTF8String(const char *text);
};

class ZQPUBLIC_Dial : public ZQPUBLIC_Control {
  ZQ_DECLARE_CLASS(ZQPUBLIC_Dial)
  const char *HK_public_title() override { return "Dial"; }
  void HK_ensure_event_qualifier() override;
  virtual void applyDialType(uint32_t type);
  // Degrees in and out; the behaviour keeps radians.
  virtual void updateAngle(double degrees);
  virtual double angle();
};

class ZQPUBLIC_ColorWell : public ZQPUBLIC_Control {
  ZQ_DECLARE_CLASS(ZQPUBLIC_ColorWell)
  const char *HK_public_title() override { return "Color Well"; }
  void HK_ensure_event_qualifier() override;
};

class ZQPUBLIC_GroupControl : public ZQPUBLIC_Control {
  ZQ_DECLARE_CLASS(ZQPUBLIC_GroupControl)
  const char *HK_public_title() override { return "Group Control"; }
  void HK_ensure_event_qualifier() override;
};

class ZQPUBLIC_ColorPointMap : public ZQPUBLIC_Control {
  ZQ_DECLARE_CLASS(ZQPUBLIC_ColorPointMap)
  const char *HK_public_title() override { return "Color Point Map"; }
  void HK_ensure_event_qualifier() override;
};

// The level control: its behaviour is the scroller, made on first need.
class ZQPUBLIC_ProgressIndicator : public ZQPUBLIC_Control {
  ZQ_DECLARE_CLASS(ZQPUBLIC_ProgressIndicator)
  const char *HK_public_title() override { return "Progress Indicator"; }
  ZQPUBLIC_ProgressIndicator *init_HK_with_master(ZQ_Root *master) override;
  // Makes the scroller once; an existing behaviour stays.
  void HK_ensure_event_qualifier() override;
  // The scroller's value (unrounded unless it rounds, not limited to its
  // range); nothing before the scroller is made.
  virtual void updateValue(double value);
  // 0 before the scroller is made.
  virtual double value();
};

// The slider: its behaviour is the slider behaviour, made on first need.
class ZQPUBLIC_Slider : public ZQPUBLIC_Control {
  ZQ_DECLARE_CLASS(ZQPUBLIC_Slider)
  const char *HK_public_title() override { return "Slider"; }
  ZQPUBLIC_Slider *init_HK_with_master(ZQ_Root *master) override;
  void HK_ensure_event_qualifier() override;
  // Moves the knob; nothing before the behaviour is made.
  virtual void updateValue(double value);
  virtual double value();
};

// Fills the wide string from NUL-terminated 8-bit text: decoded as UTF-8
// when the text holds a byte of 128 or more or a backslash, else widened
// byte by byte.
void HK_fill_widestring_from_text(KOF_Widestring *target, const char *text);

extern "C" void ZQPUBLIC_controls_class_setup(int32_t phase);
