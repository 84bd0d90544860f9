/*
 * Strokes five bounds rectangles of a graphic as a drawing aid, and supplies delegates that
 * decline or ignore whatever they are sent. The overlay keeps one set of line attributes for all
 * five strokes and overwrites its colour before each, so the colour must be set and applied before
 * the path is stroked. The drawing method does not look at HK_show_bounds_outlines; testing that
 * switch is left to the caller. Callers normally share one overlay through
 * HK_shared_bounds_outline_overlay.
 */
#include "engine/kinds/hk_bounds_outline_overlay.h"
#include "engine/parts/hk_event_qualifier_interface.h"

#include "arrays/families/kog_float_point_array.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/render/hk_color.h"
#include "engine/render/hk_drawing_context.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/kot_color_table.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <mutex>

extern "C" {
// Plain C linkage gives the switch an unmangled name, so it can be found and set from outside C++.
int32_t HK_show_bounds_outlines = 0;
}

namespace {

// A colour value of the colour table's simple colour at the index.
KOT_Color_Value *overlay_color(KOT_Color_Table *table, uint32_t index) {
  KOT_Color_Value *color = HK_new_color();
  // The record is copied by value, so the colour does not depend on the table afterwards. An index
  // without a record leaves the colour as HK_new_color made it.
  if (const KOT_Color_Record *record = table->KOT_simple_record(index)) color->color = *record;
  return color;
}

}  // namespace

HK_Bounds_Outline_Overlay *HK_Bounds_Outline_Overlay::KOF_init() {
  if (!ZQ_Root::KOF_init()) return nullptr;
  // Needed only while the colours are filled in; the reference lets go of the table when this
  // method returns.
  ZQ_Ref<KOT_Color_Table> table((new KOT_Color_Table)->KOF_init());
  line_attributes = (new HK_Graphic_Attributes)->KOF_init();
  reference_color = overlay_color(table.get(), 11);
  graphic_color = overlay_color(table.get(), 7);
  indicator_color = overlay_color(table.get(), 1);
  hit_color = overlay_color(table.get(), 8);
  auto_resize_color = overlay_color(table.get(), 0);
  return this;
}

HK_Bounds_Outline_Overlay::~HK_Bounds_Outline_Overlay() {
  ZQ_RELEASE(line_attributes);
  ZQ_RELEASE(reference_color);
  ZQ_RELEASE(graphic_color);
  ZQ_RELEASE(indicator_color);
  ZQ_RELEASE(hit_color);
  ZQ_RELEASE(auto_resize_color);
}

HK_Bounds_Outline_Overlay *HK_Bounds_Outline_Overlay::HK_shared_bounds_outline_overlay() {
  static std::once_flag once;
  static HK_Bounds_Outline_Overlay *shared = nullptr;
  // Concurrent first callers wait here until the one initialisation is done. If it yields null,
  // that null is kept and not tried again. The overlay is not released by this code and lasts as
  // long as the process.
  std::call_once(once, [] { shared = (new HK_Bounds_Outline_Overlay)->KOF_init(); });
  return shared;
}

void HK_Bounds_Outline_Overlay::HK_draw_bounds_outline_of_in_context(KOT_Graphic_Draw *draw,
                                                                     HK_Drawing_Context *context) {
  if (!context || context->is_printing || !draw) return;
  auto *m = dynamic_cast<KOT_Graphic_Master *>(draw->master);
  // The rectangles come from the master's bounds part, so a draw part without such a master draws
  // nothing.
  if (!m || !m->bounds_part) return;
  const KOT_Bounds_Record &b = m->bounds_part->bounds;
  // Without a container part a default rectangle takes its place, and the fifth pass still runs.
  const KOT_Rectangle auto_resize =
      m->container_part ? m->container_part->get_KOT_auto_resize_reference_bounds() : KOT_Rectangle{};
  // The order is the painting order: where two rectangles coincide, the later one is stroked on
  // top, so a hit rectangle equal to the reference rectangle hides it.
  const struct {
    KOT_Rectangle rect;
    KOT_Color_Value *color;
  } outlines[] = {{b.reference, reference_color},
                  {b.graphic, graphic_color},
                  {b.indicator, indicator_color},
                  {b.hit, hit_color},
                  {auto_resize, auto_resize_color}};
  // One array serves all five passes; each pass replaces its four points.
  ZQ_Ref<KOG_Float_Point_Array> corners((new KOG_Float_Point_Array)->KOF_init_with_capacity(4));
  for (const auto &outline : outlines) {
    const KOT_Rectangle &r = outline.rect;
    // Four corners are enough because closing the path adds the last side. A rectangle from (0, 0)
    // to (10, 5) gives (0, 0), (10, 0), (10, 5), (0, 5). Coordinates are narrowed from double to
    // float here.
    const KOG_Float_Point points[4] = {
        {static_cast<float>(r.minimum.x), static_cast<float>(r.minimum.y)},
        {static_cast<float>(r.maximum.x), static_cast<float>(r.minimum.y)},
        {static_cast<float>(r.maximum.x), static_cast<float>(r.maximum.y)},
        {static_cast<float>(r.minimum.x), static_cast<float>(r.maximum.y)}};
    corners->KOG_set_float_points_count(points, 4);
    // Copies the record into the attributes' own colour object, leaving the overlay's five colours
    // untouched. The attributes keep the last colour after the loop, which does no harm since
    // every pass sets its own.
    line_attributes->stroke_color->color = outline.color->color;
    line_attributes->HK_apply_stroke_attributes_to(context);
    context->HK_begin_path();
    context->HK_add_polyline(corners.get());
    context->HK_close_path();
    context->HK_stroke_path();
  }
}

// ---- Null event qualifier and button delegate ----

HK_Null_Event_Qualifier *HK_Null_Event_Qualifier::KOF_init() {
  if (!ZQ_Root::KOF_init()) return nullptr;
  // The flag is only stored and reported: the answers below are 0 whether it is on or off.
  is_enabled = 1;
  return this;
}

// Zero declines the event or command, and the did-handle and did-perform notices further down are
// dropped, so this object can fill a delegate's place without taking part.
uint8_t HK_Null_Event_Qualifier::HK_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) { return 0; }
uint8_t HK_Null_Event_Qualifier::HK_validate_command_edit_number(uint32_t, ZQ_Root *, uint32_t) { return 0; }
uint8_t HK_Null_Event_Qualifier::HK_should_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t) { return 0; }
uint8_t HK_Null_Event_Qualifier::HK_handle_graph_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) { return 0; }
void HK_Null_Event_Qualifier::HK_did_handle_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {}
void HK_Null_Event_Qualifier::HK_did_perform_command_edit_number(uint32_t, ZQ_Root *, uint32_t) {}
void HK_Null_Event_Qualifier::HK_did_handle_graph_event_edit_event(uint32_t, ZQ_Root *, ZQ_Root *) {}
uint8_t HK_Null_Event_Qualifier::KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle,
                                                                                         KOT_Rectangle) {
  return 0;
}

void HK_Null_Button_Delegate::HK_button_did_activate(ZQ_Root *) {}

extern "C" void HK_bounds_outline_overlay_class_setup(int32_t phase) {
  // The class records are set up in phase 1 only; calls for other phases return at once.
  if (phase != 1) return;
  HK_Null_Event_Qualifier::KOF_class_record();
  HK_Null_Button_Delegate::KOF_class_record();
  HK_Frame_Outline_Painter::KOF_class_record();
}

ZQ_DEFINE_CLASS(HK_Bounds_Outline_Overlay, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HK_Null_Event_Qualifier, HK_Event_Qualifier_Interface, {}, {})
ZQ_DEFINE_CLASS(HK_Null_Button_Delegate, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HK_Frame_Outline_Painter, HK_Bounds_Outline_Overlay, {}, {})
