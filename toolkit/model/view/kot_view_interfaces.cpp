/*
 * Gives each drawing context operation a base version that reports the missing overload under its
 * own selector and returns without drawing.
 */
#include "toolkit/model/view/kot_view_interfaces.h"

#include "toolkit/model/internal/kot_part_support.h"

namespace {
constexpr const char *k_overload = "This method always needs to be overloaded.";

// The interface does not derive from ZQ_Root, so this casts across to the other base of the
// complete object; the result is null if it has none.
template <class I>
const ZQ_Root *object_of(const I *self) {
  return dynamic_cast<const ZQ_Root *>(self);
}
}  // namespace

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
