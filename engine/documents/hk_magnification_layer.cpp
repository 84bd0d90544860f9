/*
 * Magnifies a page by giving the coordinate layer a page rectangle that is a multiple of its view
 * rectangle, then updating the host view and the page image cache to match. The layers are looked
 * up again from the owner on each call, and the steps that need a missing one are skipped. Fitting
 * to a rectangle derives a factor from the visible and target sizes, hands it to the magnification
 * setter, then centres the page. The current factor and the history carry over between calls.
 */
#include "engine/documents/hk_magnification_layer.h"

#include "engine/parts/hk_part_helpers.h"
#include "foundation/collections/kof_double_array.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_image_cache.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"
#include "toolkit/model/view/kot_widget_host_view.h"

#include <cmath>
#include <mutex>

namespace {

// Built on first use under call_once, so concurrent first callers share one table.
KOF_String_List *magnification_layer_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] { table = hk_parts::make_placeholder_table(); });
  return table;
}

}  // namespace

ZQ_DEFINE_CLASS(HK_Magnification_Layer, HK_Magnification, {}, {})

KOT_View_Master *HK_Magnification_Layer::HK_view_master() const { return dynamic_cast<KOT_View_Master *>(owner); }

KOT_Coordinate_Layer *HK_Magnification_Layer::HK_coordinate_layer() const {
  KOT_View_Master *master = HK_view_master();
  return master ? master->get_KOT_coordinate_layer() : nullptr;
}

KOT_Page_Layer *HK_Magnification_Layer::HK_page_layer() const {
  KOT_View_Master *master = HK_view_master();
  return master ? master->get_KOT_page_layer() : nullptr;
}

// Null too when the page layer's host view is of another class.
KOT_Widget_Host_View *HK_Magnification_Layer::HK_host_view() const {
  KOT_Page_Layer *page = HK_page_layer();
  return page ? dynamic_cast<KOT_Widget_Host_View *>(page->get_KOT_host_view()) : nullptr;
}

HK_Magnification_Layer *HK_Magnification_Layer::init_HK_with_owner(ZQ_Root *owner_object) {
  if (!HK_Magnification::init_HK_with_owner(owner_object)) return nullptr;
  magnification_type = HK_MAGNIFICATION_SCALING_PAGE;
  return this;
}

void HK_Magnification_Layer::HK_save_unmagnified_rect() {
  KOT_Coordinate_Layer *coordinates = HK_coordinate_layer();
  unmagnified_rect = coordinates ? coordinates->get_KOT_view_rectangle() : KOT_Rectangle{};
}

// Changes no state. Both corners are multiplied, so the origin stays fixed: (10, 20)-(110, 220) at
// 2 gives (20, 40)-(220, 440).
KOT_Rectangle HK_Magnification_Layer::HK_magnified_rect(double magnification) {
  KOT_Coordinate_Layer *coordinates = HK_coordinate_layer();
  KOT_Rectangle r = coordinates ? coordinates->get_KOT_view_rectangle() : KOT_Rectangle{};
  return KOT_Rectangle{{r.minimum.x * magnification, r.minimum.y * magnification},
                       {r.maximum.x * magnification, r.maximum.y * magnification}};
}

void HK_Magnification_Layer::HK_set_magnification_remember(double magnification, uint8_t remember) {
  // The negated test refuses not-a-number as well as zero and negatives, before any state changes.
  if (!(magnification > 0)) {
    hk_parts::fix_algorithm(ZQ_SEL("HK_set_magnification:remember:"), this,
                            "Check that magnification > 0 at the UI controller level.");
    return;
  }
  // Factor and history are updated even when there is no coordinate layer to resize.
  factor = magnification;
  if (remember) KOF_double_array_append(history, magnification);
  KOT_Coordinate_Layer *coordinates = HK_coordinate_layer();
  if (!coordinates) return;
  const KOT_Rectangle view = coordinates->get_KOT_view_rectangle();
  const KOT_Rectangle page = coordinates->get_KOT_page_rectangle();
  // Sized from the view rectangle, not the current page, so repeated calls do not compound. With a
  // 600 by 800 view, page minimum (10, 20) and magnification 2, the maximum becomes (1210, 1620).
  const KOT_Rectangle grown{page.minimum,
                            {page.minimum.x + magnification * (view.maximum.x - view.minimum.x),
                             page.minimum.y + magnification * (view.maximum.y - view.minimum.y)}};
  coordinates->set_KOT_view_rectangle(view);
  coordinates->set_KOT_page_rectangle(grown);
  if (KOT_Widget_Host_View *host = HK_host_view()) host->KOI_update_to_super_bounds_self_bounds(grown, view);
  if (KOT_Page_Layer *page_layer = HK_page_layer()) {
    if (auto *cache = dynamic_cast<KOT_Page_Image_Cache *>(page_layer->get_KOT_page_image_cache()))
      cache->KOT_setup_cache_bounds();
    page_layer->KOT_apply_page_cache_mode();
  }
}

void HK_Magnification_Layer::HK_magnify_visible_rect_to_rect_remember(KOT_Rectangle visible, KOT_Rectangle target,
                                                                      uint8_t remember) {
  auto ratio = [](double visible_size, double target_size) {
    return target_size == 0 ? 1.0 : visible_size / target_size;
  };
  const double wx = factor * ratio(visible.maximum.x - visible.minimum.x, target.maximum.x - target.minimum.x);
  const double wy = factor * ratio(visible.maximum.y - visible.minimum.y, target.maximum.y - target.minimum.y);
  // The candidate nearer to 1 wins, and a tie goes to the width. At factor 1, 800 by 600 visible
  // and a 400 by 200 target give 2 and 3, so 2 is used.
  double w = std::fabs(wy - 1) < std::fabs(wx - 1) ? wy : wx;
  // Not a number (an infinite target) keeps the current factor.
  if (std::isnan(w)) w = factor;
  // Clamping must follow the not-a-number test, because fmax would turn such a value into the
  // minimum.
  w = std::fmin(std::fmax(w, HK_MAGNIFICATION_MINIMUM), HK_MAGNIFICATION_MAXIMUM);
  HK_set_magnification_remember(w, remember);
  if (KOT_Page_Layer *page = HK_page_layer())
    page->KOT_center_on_point({(target.minimum.x + target.maximum.x) / 2, (target.minimum.y + target.maximum.y) / 2});
}

void HK_Magnification_Layer::HK_magnify_to_rect_remember(KOT_Rectangle target, uint8_t remember) {
  KOT_Rectangle visible{};
  if (KOT_Widget_Host_View *host = HK_host_view()) {
    visible = host->KOI_visible_rectangle();
    // Rescaled in place before its size is compared with the target's.
    host->KOT_scale_rectangle_from_view(&visible);
  }
  HK_magnify_visible_rect_to_rect_remember(visible, target, remember);
}

KOF_String_List *HK_Magnification_Layer::get_KOF_key_table() { return magnification_layer_keys(); }

// Initialisation runs first, so decoding starts on an object that already has its owner and the
// page-scaling type.
ZQ_Root *HK_Magnification_Layer::KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) {
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  HK_Magnification *object = init_HK_with_owner(c ? c->get_KOT_owner() : nullptr);
  return object ? object->KOF_decode_with_coder(coder) : nullptr;
}
