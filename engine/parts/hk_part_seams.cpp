/*
 * Base operations for the interfaces that lower engine classes call upward through, and the
 * process-wide slot for the image loader. Nearly all the bases report and answer 0 or nil, so a
 * class that leaves an operation out shows up on the console while its caller goes on with an
 * empty result.
 */
#include "engine/parts/hk_part_seams.h"

#include "foundation/core/kof_console.h"

#include <atomic>

namespace {

// The object is nil in these reports, so the selector alone tells which operation was left out.
void need_to_overload(ZQ_Selector selector) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      selector, nullptr, KOF_note("Provided by the class that takes the interface on."));
}

// The atomic covers the pointer only; it does not keep the loader alive.
std::atomic<HK_Image_Loader_Interface *> image_loader{nullptr};

}  // namespace

int32_t HK_Subcoordinate_Interface::get_HK_current_subcoordinate_index() {
  need_to_overload(ZQ_SEL("get_HK_current_subcoordinate_index"));
  return 0;
}
HK_Coordinate_Mapping *HK_Subcoordinate_Interface::HK_subcoordinate_at_index(int32_t) {
  need_to_overload(ZQ_SEL("HK_subcoordinate_at_index:"));
  return nullptr;
}

void HK_Vertex_Index_Helper_Interface::HK_draw_network_under_in_context(KOF_Object_Array *,
                                                                        HK_Drawing_Context *) {
  need_to_overload(ZQ_SEL("HK_draw_network_under:in_context:"));
}
void HK_Vertex_Index_Helper_Interface::HK_draw_network_over_in_context(KOF_Object_Array *,
                                                                       HK_Drawing_Context *) {
  need_to_overload(ZQ_SEL("HK_draw_network_over:in_context:"));
}
void HK_Vertex_Index_Helper_Interface::HK_reset_network_state() {
  need_to_overload(ZQ_SEL("HK_reset_network_state"));
}
void HK_Vertex_Index_Helper_Interface::HK_mark_networked_in(KOF_Object_Array *) {
  need_to_overload(ZQ_SEL("HK_mark_networked_in:"));
}
// Sends no report, unlike the other bases here, because widening nothing is a valid answer: the
// bounds stay as the caller passed them.
void HK_Vertex_Index_Helper_Interface::HK_outset_bounds(KOT_Bounds_Record *) {}

// The nil answer replaces the object the call was made on, so a caller must use the result and not
// its earlier pointer.
ZQ_Root *HK_Public_Object_Interface::init_HK_with_master(ZQ_Root *) {
  need_to_overload(ZQ_SEL("init_HK_with_master:"));
  return nullptr;
}
void HK_Public_Object_Interface::HK_ensure_event_qualifier() {
  need_to_overload(ZQ_SEL("HK_ensure_event_qualifier"));
}

void HK_Script_Part_Interface::set_KOT_public_object(ZQ_Root *) {
  need_to_overload(ZQ_SEL("set_KOT_public_object:"));
}

ZQ_Root *HK_Image_Loader_Interface::KOI_image_from_name_resource_name_collection(KOF_String *, KOF_String *,
                                                                                 ZQ_Root *) {
  need_to_overload(ZQ_SEL("KOI_image_from_name:resource_name:collection:"));
  return nullptr;
}

// Replaces the earlier loader without releasing it, and nil uninstalls. The installer must keep
// the loader alive while anyone may still use it.
void HK_set_image_loader(HK_Image_Loader_Interface *loader) { image_loader.store(loader); }
HK_Image_Loader_Interface *HK_image_loader() { return image_loader.load(); }
