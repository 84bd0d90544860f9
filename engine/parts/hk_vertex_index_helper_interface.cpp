/*
 * Creates a draw part's vertex index helper by class name and gives the helper's operations
 * fallback bodies. A class stored through the setter wins over any name, for both creating
 * functions.
 */
#include "engine/parts/hk_vertex_index_helper_interface.h"

#include "engine/parts/hk_part_helpers.h"

#include <atomic>

namespace {

std::atomic<ZQ_Class *> vertex_index_helper_class{nullptr};

}  // namespace

void HK_Vertex_Index_Helper_Interface::HK_draw_network_under_in_context(KOF_Object_Array *,
                                                                        HK_Drawing_Context *) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_draw_network_under:in_context:"), nullptr);
}
void HK_Vertex_Index_Helper_Interface::HK_draw_network_over_in_context(KOF_Object_Array *,
                                                                       HK_Drawing_Context *) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_draw_network_over:in_context:"), nullptr);
}
void HK_Vertex_Index_Helper_Interface::HK_reset_network_state() {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_reset_network_state"), nullptr);
}
void HK_Vertex_Index_Helper_Interface::HK_mark_networked_in(KOF_Object_Array *) {
  hk_parts::interface_need_to_overload(ZQ_SEL("HK_mark_networked_in:"), nullptr);
}
void HK_Vertex_Index_Helper_Interface::HK_outset_bounds(KOT_Bounds_Record *) {}

ZQ_Root *HK_new_vertex_index_helper(ZQ_Root *master) {
  return HK_new_vertex_index_helper_named(master, HK_VERTEX_INDEX_HELPER_CLASS);
}

ZQ_Root *HK_new_vertex_index_helper_named(ZQ_Root *master, const char *name) {
  ZQ_Class *cls = vertex_index_helper_class.load();
  if (!cls) cls = KOF_class_from_name(name);
  ZQ_Root *helper = cls ? cls->KOF_alloc() : nullptr;
  if (!helper) return nullptr;
  // The initialiser is looked up by name at run time because a class found by name has no static
  // type here. A class that does not answer it gets the plain init and never sees the master.
  const ZQ_Selector init = ZQ_SEL("HK_init_with_master:");
  if (!helper->KOF_responds_to_selector(init)) return helper->KOF_init();
  void *args[] = {&master};
  ZQ_Root *answer = nullptr;
  // Success means that the initialiser was performed and answered the same object. Otherwise the
  // reference from the allocation is given up here and the caller gets nil, so it has nothing to
  // release.
  if (!helper->KOF_perform_selector_with_arguments(init, "@@", args, &answer) || answer != helper) {
    helper->KOF_release();
    return nullptr;
  }
  return helper;
}

void HK_set_vertex_index_helper_class(ZQ_Class *cls) { vertex_index_helper_class.store(cls); }
