#include "toolkit/kit/koi_facades.h"

#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_once.h"

namespace {
KOT_Once facades_once("KOI_Facades");
}  // namespace

extern "C" void KOI_facades_class_setup(int32_t command) {
  if (command == 1) KOT_run_once(facades_once, [] {});
}

namespace {
const ZQ_Method_Entry k_KOI_Progress_Indicator_class_methods[] = {
    ZQ_METHOD("KOI_exposed_class", &KOI_Progress_Indicator::KOI_exposed_class),
};
}  // namespace

ZQ_DEFINE_CLASS(KOI_Progress_Indicator, KOI_View, {}, k_KOI_Progress_Indicator_class_methods)

KOI_Progress_Indicator *KOI_Progress_Indicator::KOF_init() {
  KOI_View::KOF_init();
  return this;
}

ZQ_Class *KOI_Progress_Indicator::KOI_exposed_class() { return KOF_class_record(); }

namespace {
const ZQ_Method_Entry k_KOI_Tab_View_class_methods[] = {
    ZQ_METHOD("KOI_exposed_class", &KOI_Tab_View::KOI_exposed_class),
};
}  // namespace

ZQ_DEFINE_CLASS(KOI_Tab_View, KOI_View, {}, k_KOI_Tab_View_class_methods)

KOI_Tab_View *KOI_Tab_View::KOF_init() {
  KOI_View::KOF_init();
  return this;
}

ZQ_Class *KOI_Tab_View::KOI_exposed_class() { return KOF_class_record(); }

namespace {
const ZQ_Method_Entry k_KOI_Web_View_class_methods[] = {
    ZQ_METHOD("KOI_exposed_class", &KOI_Web_View::KOI_exposed_class),
};
}  // namespace

ZQ_DEFINE_CLASS(KOI_Web_View, KOI_View, {}, k_KOI_Web_View_class_methods)

KOI_Web_View *KOI_Web_View::KOF_init() {
  KOI_View::KOF_init();
  return this;
}

ZQ_Class *KOI_Web_View::KOI_exposed_class() { return KOF_class_record(); }

namespace {
const ZQ_Method_Entry k_KOI_Color_Well_class_methods[] = {
    ZQ_METHOD("KOI_exposed_class", &KOI_Color_Well::KOI_exposed_class),
};
}  // namespace

ZQ_DEFINE_CLASS(KOI_Color_Well, KOI_Control, {}, k_KOI_Color_Well_class_methods)

KOI_Color_Well *KOI_Color_Well::KOF_init() {
  KOI_Control::KOF_init();
  return this;
}

ZQ_Class *KOI_Color_Well::KOI_exposed_class() { return KOF_class_record(); }

namespace {
const ZQ_Method_Entry k_KOI_Slider_class_methods[] = {
    ZQ_METHOD("KOI_exposed_class", &KOI_Slider::KOI_exposed_class),
};
}  // namespace

ZQ_DEFINE_CLASS(KOI_Slider, KOI_Control, {}, k_KOI_Slider_class_methods)

KOI_Slider *KOI_Slider::KOF_init() {
  KOI_Control::KOF_init();
  return this;
}

ZQ_Class *KOI_Slider::KOI_exposed_class() { return KOF_class_record(); }

namespace {
const ZQ_Method_Entry k_KOI_Segmented_Control_class_methods[] = {
    ZQ_METHOD("KOI_exposed_class", &KOI_Segmented_Control::KOI_exposed_class),
};
}  // namespace

ZQ_DEFINE_CLASS(KOI_Segmented_Control, KOI_Control, {}, k_KOI_Segmented_Control_class_methods)

KOI_Segmented_Control *KOI_Segmented_Control::KOF_init() {
  KOI_Control::KOF_init();
  return this;
}

ZQ_Class *KOI_Segmented_Control::KOI_exposed_class() { return KOF_class_record(); }

namespace {
const ZQ_Method_Entry k_KOI_Stepper_class_methods[] = {
    ZQ_METHOD("KOI_exposed_class", &KOI_Stepper::KOI_exposed_class),
};
}  // namespace

ZQ_DEFINE_CLASS(KOI_Stepper, KOI_Control, {}, k_KOI_Stepper_class_methods)

KOI_Stepper *KOI_Stepper::KOF_init() {
  KOI_Control::KOF_init();
  return this;
}

ZQ_Class *KOI_Stepper::KOI_exposed_class() { return KOF_class_record(); }

namespace {
const ZQ_Method_Entry k_KOI_Pop_Up_Button_class_methods[] = {
    ZQ_METHOD("KOI_exposed_class", &KOI_Pop_Up_Button::KOI_exposed_class),
};
}  // namespace

ZQ_DEFINE_CLASS(KOI_Pop_Up_Button, KOI_Button, {}, k_KOI_Pop_Up_Button_class_methods)

KOI_Pop_Up_Button *KOI_Pop_Up_Button::KOF_init() {
  KOI_Button::KOF_init();
  return this;
}

ZQ_Class *KOI_Pop_Up_Button::KOI_exposed_class() { return KOF_class_record(); }

namespace {
const ZQ_Method_Entry k_KOI_Panel_class_methods[] = {
    ZQ_METHOD("KOI_exposed_class", &KOI_Panel::KOI_exposed_class),
};
}  // namespace

ZQ_DEFINE_CLASS(KOI_Panel, KOI_Window, {}, k_KOI_Panel_class_methods)

KOI_Panel *KOI_Panel::KOF_init() {
  KOI_Window::KOF_init();
  return this;
}

ZQ_Class *KOI_Panel::KOI_exposed_class() { return KOF_class_record(); }

namespace {
const ZQ_Method_Entry k_KOI_Color_Panel_class_methods[] = {
    ZQ_METHOD("KOI_exposed_class", &KOI_Color_Panel::KOI_exposed_class),
};
}  // namespace

ZQ_DEFINE_CLASS(KOI_Color_Panel, KOI_Panel, {}, k_KOI_Color_Panel_class_methods)

KOI_Color_Panel *KOI_Color_Panel::KOF_init() {
  KOI_Panel::KOF_init();
  return this;
}

ZQ_Class *KOI_Color_Panel::KOI_exposed_class() { return KOF_class_record(); }

namespace {
const ZQ_Method_Entry k_KOI_Menu_Item_Cell_class_methods[] = {
    ZQ_METHOD("KOI_exposed_class", &KOI_Menu_Item_Cell::KOI_exposed_class),
};
}  // namespace

ZQ_DEFINE_CLASS(KOI_Menu_Item_Cell, KOI_Button_Cell, {}, k_KOI_Menu_Item_Cell_class_methods)

KOI_Menu_Item_Cell *KOI_Menu_Item_Cell::KOF_init() {
  KOI_Button_Cell::KOF_init();
  return this;
}

ZQ_Class *KOI_Menu_Item_Cell::KOI_exposed_class() { return KOF_class_record(); }

namespace {
const ZQ_Method_Entry k_KOI_Pop_Up_Button_Cell_class_methods[] = {
    ZQ_METHOD("KOI_exposed_class", &KOI_Pop_Up_Button_Cell::KOI_exposed_class),
};
}  // namespace

ZQ_DEFINE_CLASS(KOI_Pop_Up_Button_Cell, KOI_Menu_Item_Cell, {}, k_KOI_Pop_Up_Button_Cell_class_methods)

KOI_Pop_Up_Button_Cell *KOI_Pop_Up_Button_Cell::KOF_init() {
  KOI_Menu_Item_Cell::KOF_init();
  return this;
}

ZQ_Class *KOI_Pop_Up_Button_Cell::KOI_exposed_class() { return KOF_class_record(); }

namespace {
const ZQ_Method_Entry k_KOI_Color_class_methods[] = {
    ZQ_METHOD("KOI_exposed_class", &KOI_Color::KOI_exposed_class),
};
}  // namespace

ZQ_DEFINE_CLASS(KOI_Color, KOI_Object, {}, k_KOI_Color_class_methods)

KOI_Color *KOI_Color::KOF_init() {
  KOI_Object::KOF_init();
  return this;
}

ZQ_Class *KOI_Color::KOI_exposed_class() { return KOF_class_record(); }

namespace {
const ZQ_Method_Entry k_KOI_Cursor_class_methods[] = {
    ZQ_METHOD("KOI_exposed_class", &KOI_Cursor::KOI_exposed_class),
};
}  // namespace

ZQ_DEFINE_CLASS(KOI_Cursor, KOI_Object, {}, k_KOI_Cursor_class_methods)

KOI_Cursor *KOI_Cursor::KOF_init() {
  KOI_Object::KOF_init();
  return this;
}

ZQ_Class *KOI_Cursor::KOI_exposed_class() { return KOF_class_record(); }

namespace {
const ZQ_Method_Entry k_KOI_Menu_class_methods[] = {
    ZQ_METHOD("KOI_exposed_class", &KOI_Menu::KOI_exposed_class),
};
}  // namespace

ZQ_DEFINE_CLASS(KOI_Menu, KOI_Object, {}, k_KOI_Menu_class_methods)

KOI_Menu *KOI_Menu::KOF_init() {
  KOI_Object::KOF_init();
  return this;
}

ZQ_Class *KOI_Menu::KOI_exposed_class() { return KOF_class_record(); }

namespace {
const ZQ_Method_Entry k_KOI_Menu_Item_class_methods[] = {
    ZQ_METHOD("KOI_exposed_class", &KOI_Menu_Item::KOI_exposed_class),
};
}  // namespace

ZQ_DEFINE_CLASS(KOI_Menu_Item, KOI_Object, {}, k_KOI_Menu_Item_class_methods)

KOI_Menu_Item *KOI_Menu_Item::KOF_init() {
  KOI_Object::KOF_init();
  return this;
}

ZQ_Class *KOI_Menu_Item::KOI_exposed_class() { return KOF_class_record(); }

namespace {
const ZQ_Method_Entry k_KOI_Notification_class_methods[] = {
    ZQ_METHOD("KOI_exposed_class", &KOI_Notification::KOI_exposed_class),
};
}  // namespace

ZQ_DEFINE_CLASS(KOI_Notification, KOI_Object, {}, k_KOI_Notification_class_methods)

KOI_Notification *KOI_Notification::KOF_init() {
  KOI_Object::KOF_init();
  return this;
}

ZQ_Class *KOI_Notification::KOI_exposed_class() { return KOF_class_record(); }

namespace {
const ZQ_Method_Entry k_KOI_Page_Layout_class_methods[] = {
    ZQ_METHOD("KOI_exposed_class", &KOI_Page_Layout::KOI_exposed_class),
};
}  // namespace

ZQ_DEFINE_CLASS(KOI_Page_Layout, KOI_Object, {}, k_KOI_Page_Layout_class_methods)

KOI_Page_Layout *KOI_Page_Layout::KOF_init() {
  KOI_Object::KOF_init();
  return this;
}

ZQ_Class *KOI_Page_Layout::KOI_exposed_class() { return KOF_class_record(); }

