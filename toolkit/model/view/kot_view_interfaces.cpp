#include "toolkit/model/view/kot_view_interfaces.h"

#include "toolkit/model/internal/kot_part_support.h"

namespace {
constexpr const char *k_overload = "This method always needs to be overloaded.";

template <class I>
const ZQ_Root *object_of(const I *self) {
  return dynamic_cast<const ZQ_Root *>(self);
}
}  // namespace

// ---- Page-image cache ----
void KOT_Page_Image_Cache_Interface::KOT_begin_cache_chain_focus(ZQ_Root *, ZQ_Root *) {
  kot_report_overload(ZQ_SEL("KOT_begin_cache_chain:focus:"), object_of(this), k_overload);
}
void KOT_Page_Image_Cache_Interface::KOT_apply_cache_mode(uint32_t) {
  kot_report_overload(ZQ_SEL("KOT_apply_cache_mode:"), object_of(this), k_overload);
}
uint8_t KOT_Page_Image_Cache_Interface::KOT_needs_recache() {
  kot_report_overload(ZQ_SEL("KOT_needs_recache"), object_of(this), k_overload);
  return 0;
}
void KOT_Page_Image_Cache_Interface::KOT_invalidate_cached_images() {
  kot_report_overload(ZQ_SEL("KOT_invalidate_cached_images"), object_of(this), k_overload);
}
void KOT_Page_Image_Cache_Interface::KOT_set_up_cache_bounds() {
  kot_report_overload(ZQ_SEL("KOT_set_up_cache_bounds"), object_of(this), k_overload);
}
void KOT_Page_Image_Cache_Interface::KOT_refresh_cache() {
  kot_report_overload(ZQ_SEL("KOT_refresh_cache"), object_of(this), k_overload);
}

// ---- Drawing context ----
void KOT_View_Drawing_Context_Interface::HK_clip_to_bounds() {
  kot_report_overload(ZQ_SEL("HK_clip_to_bounds"), object_of(this), k_overload);
}
void KOT_View_Drawing_Context_Interface::HK_reset_graphics_state() {
  kot_report_overload(ZQ_SEL("HK_reset_graphics_state"), object_of(this), k_overload);
}
void KOT_View_Drawing_Context_Interface::KOT_begin_graphic(ZQ_Root *) {
  kot_report_overload(ZQ_SEL("KOT_begin_graphic:"), object_of(this), k_overload);
}
void KOT_View_Drawing_Context_Interface::KOT_end_graphic() {
  kot_report_overload(ZQ_SEL("KOT_end_graphic"), object_of(this), k_overload);
}
