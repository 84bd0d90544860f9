#include "engine/parts/hk_widget_controller.h"

#include "foundation/core/zq_runtime.h"

void HK_Widget_Controller::set_KOT_public_object(ZQ_Root *object) { KOT_Graphic_Script::set_KOT_public_object(object); }

ZQ_DEFINE_CLASS(HK_Widget_Controller, KOT_Graphic_Script, {}, {})
