/*
 * Defines the six concrete layer classes and registers their initialisers so they can be found by
 * selector name. Each initialiser passes straight to KOT_View_Layer and adds no state, so a
 * layer's behaviour here is that of the base. The page layer also registers its document getter,
 * which a subclass is expected to override.
 */
#include "toolkit/model/view/kot_view_layers.h"

#include "foundation/core/zq_method.h"
#include "toolkit/model/internal/kot_part_support.h"

namespace {
const ZQ_Method_Entry k_coordinate_methods[] = {
    ZQ_METHOD("KOT_init_with_view_master:", &KOT_Coordinate_Layer::KOT_init_with_view_master)};
const ZQ_Method_Entry k_display_methods[] = {
    ZQ_METHOD("KOT_init_with_view_master:", &KOT_Display_Layer::KOT_init_with_view_master)};
const ZQ_Method_Entry k_page_swapping_methods[] = {
    ZQ_METHOD("KOT_init_with_view_master:", &KOT_Page_Swapping_Layer::KOT_init_with_view_master)};
const ZQ_Method_Entry k_animation_methods[] = {
    ZQ_METHOD("KOT_init_with_view_master:", &KOT_Animation_Layer::KOT_init_with_view_master)};
// The getter is listed beside the initialiser so that the document can be asked for by name,
// without knowing the C++ class.
const ZQ_Method_Entry k_page_methods[] = {
    ZQ_METHOD("KOT_init_with_view_master:", &KOT_Page_Layer::KOT_init_with_view_master),
    ZQ_METHOD("get_KOT_document", &KOT_Page_Layer::get_KOT_document)};
const ZQ_Method_Entry k_control_methods[] = {
    ZQ_METHOD("KOT_init_with_view_master:", &KOT_Control_Layer::KOT_init_with_view_master)};
}  // namespace

// Each class is paired with its own method table; a mismatched table would register another
// class's member functions.
ZQ_DEFINE_CLASS(KOT_Coordinate_Layer, KOT_View_Layer, k_coordinate_methods, {})
ZQ_DEFINE_CLASS(KOT_Display_Layer, KOT_View_Layer, k_display_methods, {})
ZQ_DEFINE_CLASS(KOT_Page_Swapping_Layer, KOT_View_Layer, k_page_swapping_methods, {})
ZQ_DEFINE_CLASS(KOT_Animation_Layer, KOT_View_Layer, k_animation_methods, {})
ZQ_DEFINE_CLASS(KOT_Page_Layer, KOT_View_Layer, k_page_methods, {})
ZQ_DEFINE_CLASS(KOT_Control_Layer, KOT_View_Layer, k_control_methods, {})

KOT_Coordinate_Layer *KOT_Coordinate_Layer::KOT_init_with_view_master(ZQ_Root *v) {
  // The base's result is ignored and this is returned with the derived type, so the base
  // initialiser must keep working on the same object. The five initialisers below follow the same
  // pattern.
  KOT_View_Layer::KOT_init_with_view_master(v);
  return this;
}
KOT_Display_Layer *KOT_Display_Layer::KOT_init_with_view_master(ZQ_Root *v) {
  KOT_View_Layer::KOT_init_with_view_master(v);
  return this;
}
KOT_Page_Swapping_Layer *KOT_Page_Swapping_Layer::KOT_init_with_view_master(ZQ_Root *v) {
  KOT_View_Layer::KOT_init_with_view_master(v);
  return this;
}
KOT_Animation_Layer *KOT_Animation_Layer::KOT_init_with_view_master(ZQ_Root *v) {
  KOT_View_Layer::KOT_init_with_view_master(v);
  return this;
}
KOT_Page_Layer *KOT_Page_Layer::KOT_init_with_view_master(ZQ_Root *v) {
  KOT_View_Layer::KOT_init_with_view_master(v);
  return this;
}
KOT_Control_Layer *KOT_Control_Layer::KOT_init_with_view_master(ZQ_Root *v) {
  KOT_View_Layer::KOT_init_with_view_master(v);
  return this;
}

ZQ_Root *KOT_Page_Layer::get_KOT_document() {
  // Reports and answers nil, so callers such as KOT_View_Master::KOT_page_layer_document must
  // accept nil.
  kot_report_overload(ZQ_SEL("get_KOT_document"), this, "This method always needs to be overloaded.");
  return nullptr;
}
