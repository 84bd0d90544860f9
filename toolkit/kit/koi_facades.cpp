#include "toolkit/kit/koi_facades.h"

#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_once.h"

namespace {
KOT_Once facades_once("KOI_Facades");
}  // namespace

extern "C" void KOI_facades_class_setup(int32_t command) {
  if (command == 1) KOT_run_once(facades_once, [] {});
}

ZQ_DEFINE_CLASS(KOI_Progress_Indicator, KOI_View, {}, {})

KOI_Progress_Indicator *KOI_Progress_Indicator::KOF_init() {
  KOI_View::KOF_init();
  return this;
}

ZQ_Class *KOI_Progress_Indicator::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOI_Tab_View, KOI_View, {}, {})

KOI_Tab_View *KOI_Tab_View::KOF_init() {
  KOI_View::KOF_init();
  return this;
}

ZQ_Class *KOI_Tab_View::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOI_Web_View, KOI_View, {}, {})

KOI_Web_View *KOI_Web_View::KOF_init() {
  KOI_View::KOF_init();
  return this;
}

ZQ_Class *KOI_Web_View::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOI_Color_Well, KOI_Control, {}, {})

KOI_Color_Well *KOI_Color_Well::KOF_init() {
  KOI_Control::KOF_init();
  return this;
}

ZQ_Class *KOI_Color_Well::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOI_Slider, KOI_Control, {}, {})

KOI_Slider *KOI_Slider::KOF_init() {
  KOI_Control::KOF_init();
  return this;
}

ZQ_Class *KOI_Slider::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOI_Segmented_Control, KOI_Control, {}, {})

KOI_Segmented_Control *KOI_Segmented_Control::KOF_init() {
  KOI_Control::KOF_init();
  return this;
}

ZQ_Class *KOI_Segmented_Control::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOI_Stepper, KOI_Control, {}, {})

KOI_Stepper *KOI_Stepper::KOF_init() {
  KOI_Control::KOF_init();
  return this;
}

ZQ_Class *KOI_Stepper::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOI_Pop_Up_Button, KOI_Button, {}, {})

KOI_Pop_Up_Button *KOI_Pop_Up_Button::KOF_init() {
  KOI_Button::KOF_init();
  return this;
}

ZQ_Class *KOI_Pop_Up_Button::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOI_Panel, KOI_Window, {}, {})

KOI_Panel *KOI_Panel::KOF_init() {
  KOI_Window::KOF_init();
  return this;
}

ZQ_Class *KOI_Panel::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOI_Color_Panel, KOI_Panel, {}, {})

KOI_Color_Panel *KOI_Color_Panel::KOF_init() {
  KOI_Panel::KOF_init();
  return this;
}

ZQ_Class *KOI_Color_Panel::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOI_Menu_Item_Cell, KOI_Button_Cell, {}, {})

KOI_Menu_Item_Cell *KOI_Menu_Item_Cell::KOF_init() {
  KOI_Button_Cell::KOF_init();
  return this;
}

ZQ_Class *KOI_Menu_Item_Cell::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOI_Pop_Up_Button_Cell, KOI_Menu_Item_Cell, {}, {})

KOI_Pop_Up_Button_Cell *KOI_Pop_Up_Button_Cell::KOF_init() {
  KOI_Menu_Item_Cell::KOF_init();
  return this;
}

ZQ_Class *KOI_Pop_Up_Button_Cell::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOI_Color, KOI_Object, {}, {})

KOI_Color *KOI_Color::KOF_init() {
  KOI_Object::KOF_init();
  return this;
}

ZQ_Class *KOI_Color::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOI_Cursor, KOI_Object, {}, {})

KOI_Cursor *KOI_Cursor::KOF_init() {
  KOI_Object::KOF_init();
  return this;
}

ZQ_Class *KOI_Cursor::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOI_Menu, KOI_Object, {}, {})

KOI_Menu *KOI_Menu::KOF_init() {
  KOI_Object::KOF_init();
  return this;
}

ZQ_Class *KOI_Menu::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOI_Menu_Item, KOI_Object, {}, {})

KOI_Menu_Item *KOI_Menu_Item::KOF_init() {
  KOI_Object::KOF_init();
  return this;
}

ZQ_Class *KOI_Menu_Item::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOI_Notification, KOI_Object, {}, {})

KOI_Notification *KOI_Notification::KOF_init() {
  KOI_Object::KOF_init();
  return this;
}

ZQ_Class *KOI_Notification::KOI_exposed_class() { return KOF_class_record(); }

ZQ_DEFINE_CLASS(KOI_Page_Layout, KOI_Object, {}, {})

KOI_Page_Layout *KOI_Page_Layout::KOF_init() {
  KOI_Object::KOF_init();
  return this;
}

ZQ_Class *KOI_Page_Layout::KOI_exposed_class() { return KOF_class_record(); }

