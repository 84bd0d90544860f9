// The facade classes whose operations later parts of the kit fill in.
// Each exposes its own model class; the view and responder facades have
// files of their own (koi_view.h).
#pragma once

#include "toolkit/kit/koi_alert.h"
#include "toolkit/kit/koi_cell.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_image.h"
#include "toolkit/kit/koi_scroll_view.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"

class KOI_Progress_Indicator : public KOI_View {
  ZQ_DECLARE_CLASS(KOI_Progress_Indicator)
  KOI_Progress_Indicator *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
};

class KOI_Tab_View : public KOI_View {
  ZQ_DECLARE_CLASS(KOI_Tab_View)
  KOI_Tab_View *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
};

class KOI_Web_View : public KOI_View {
  ZQ_DECLARE_CLASS(KOI_Web_View)
  KOI_Web_View *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
};

class KOI_Color_Well : public KOI_Control {
  ZQ_DECLARE_CLASS(KOI_Color_Well)
  KOI_Color_Well *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
};

class KOI_Slider : public KOI_Control {
  ZQ_DECLARE_CLASS(KOI_Slider)
  KOI_Slider *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
};

class KOI_Segmented_Control : public KOI_Control {
  ZQ_DECLARE_CLASS(KOI_Segmented_Control)
  KOI_Segmented_Control *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
};

class KOI_Stepper : public KOI_Control {
  ZQ_DECLARE_CLASS(KOI_Stepper)
  KOI_Stepper *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
};

class KOI_Pop_Up_Button : public KOI_Button {
  ZQ_DECLARE_CLASS(KOI_Pop_Up_Button)
  KOI_Pop_Up_Button *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
};

class KOI_Panel : public KOI_Window {
  ZQ_DECLARE_CLASS(KOI_Panel)
  KOI_Panel *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
};

class KOI_Color_Panel : public KOI_Panel {
  ZQ_DECLARE_CLASS(KOI_Color_Panel)
  KOI_Color_Panel *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
};

class KOI_Menu_Item_Cell : public KOI_Button_Cell {
  ZQ_DECLARE_CLASS(KOI_Menu_Item_Cell)
  KOI_Menu_Item_Cell *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
};

class KOI_Pop_Up_Button_Cell : public KOI_Menu_Item_Cell {
  ZQ_DECLARE_CLASS(KOI_Pop_Up_Button_Cell)
  KOI_Pop_Up_Button_Cell *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
};

class KOI_Color : public KOI_Object {
  ZQ_DECLARE_CLASS(KOI_Color)
  KOI_Color *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
};

class KOI_Cursor : public KOI_Object {
  ZQ_DECLARE_CLASS(KOI_Cursor)
  KOI_Cursor *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
};

class KOI_Menu : public KOI_Object {
  ZQ_DECLARE_CLASS(KOI_Menu)
  KOI_Menu *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
};

class KOI_Menu_Item : public KOI_Object {
  ZQ_DECLARE_CLASS(KOI_Menu_Item)
  KOI_Menu_Item *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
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
