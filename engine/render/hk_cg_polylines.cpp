// Polylines and segments of the cairo drawing context: each operation
// checks its arrays, hands the context's state to the segment geometry
// (engine/render/hk_cg_segment_geometry.h) and takes back the
// element count and stroke colour.
#include <cairo.h>

#include "arrays/families/kog_float_bezier_segment_array.h"
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "engine/render/hk_cg_device_bounds.h"
#include "engine/render/hk_cg_drawing_context.h"
#include "engine/render/hk_cg_segment_geometry.h"
#include "foundation/core/kof_console.h"

#include <type_traits>

// The context's side of the segment target (a friend of the context).
struct HK_CG_Segment_Access {
  // Cairo keeps one current source for strokes and fills alike, so the stroke source is selected
  // again before each stroke; a preceding fill would otherwise lend the stroke its colour.
  static void stroke_now(HK_CG_Drawing_Context *c) {
    c->HK_use_stroke_source();
    HK_device_stroke(c->device, c, "HK_stroke_path");
  }
  // The fill rule is lasting cairo state, so winding is set on each call rather than assumed. The
  // check has to come before cairo_fill, because cairo_fill consumes the path.
  static void fill_now(HK_CG_Drawing_Context *c) {
    c->HK_use_fill_source();
    cairo_set_fill_rule(c->device, CAIRO_FILL_RULE_WINDING);
    HK_device_check_before_paint(c->device, c, "HK_fill_path", false);
    cairo_fill(c->device);
  }
  // The type passed is that of the colour the context holds at this moment, not that of the record
  // being sent. The walk keeps its own colour in the target, and the context's copy is rewritten
  // by take_back after the walk.
  static void send_stroke(HK_CG_Drawing_Context *c, const KOT_Color_Record &record) {
    c->HK_send_stroke_record(uint32_t(HK_color_record(c->stroke_color).type), record);
  }
};

namespace {

// The context and the operation a target reports for.
struct Call {
  // Lives on the stack of with_target, and the target's info pointer refers to it, so neither the
  // target nor its callbacks may be kept after the operation returns.
  HK_CG_Drawing_Context *context;
  ZQ_Selector selector;
};

void report(HK_CG_Drawing_Context *context, ZQ_Selector selector, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_algorithm_warning_object_note(selector, context,
                                                                                  KOF_note(note));
}

// Copies the context's state into a target. The lambdas capture nothing, which lets them become
// plain function pointers; the context reaches them through info alone. Changes an operation makes
// to the target stay invisible to the context until take_back.
HK_Segment_Target target_of(HK_CG_Drawing_Context *c, Call *call) {
  HK_Segment_Target t;
  t.device = c->device;
  t.info = call;
  t.stroke_now = [](void *info) { HK_CG_Segment_Access::stroke_now(static_cast<Call *>(info)->context); };
  t.fill_now = [](void *info) { HK_CG_Segment_Access::fill_now(static_cast<Call *>(info)->context); };
  t.send_stroke_color = [](void *info, const KOT_Color_Record &record) {
    HK_CG_Segment_Access::send_stroke(static_cast<Call *>(info)->context, record);
  };
  t.report = [](void *info, const char *note) {
    auto *call = static_cast<Call *>(info);
    report(call->context, call->selector, note);
  };
  t.segmentwise = c->segmentwise_stroking != 0;
  t.pixel_alignment = c->pixel_alignment != 0;
  // Culling is on for the value 1 alone, whereas the two flags above count as on for any non-zero
  // value.
  t.culling = c->culling == 1;
  t.bounds = c->bounds;
  t.line_width = c->line_width;
  t.transform = c->transform;
  t.inverse = c->inverse_transform;
  t.element_count = c->path_element_count;
  t.stroke_color = HK_color_record(c->stroke_color);
  return t;
}

// These two fields are the whole way back: a change to any other target field is lost when the
// operation ends. The colour is written even when no operation changed it, in which case it is the
// value target_of read.
void take_back(HK_CG_Drawing_Context *c, const HK_Segment_Target &t) {
  c->path_element_count = t.element_count;
  HK_set_color_record(c->stroke_color, t.stroke_color);
}

// The elements and count of an array, checked against its storage: nil is
// empty; a count its storage does not hold is reported and refused.
template <typename Array, typename Element>
bool elements_of(HK_CG_Drawing_Context *c, ZQ_Selector selector, Array *array, const Element **elements,
                 uint32_t *count) {
  *elements = nullptr;
  *count = 0;
  // The outputs are already null and 0 here, so the operation still runs, with a length of 0, and
  // its own length checks decide what that means.
  if (!array) return true;
  // The order of the tests matters: the capacity is asked for only when there are elements, and a
  // count of 0 passes without storage. A count equal to the capacity is accepted; with a capacity
  // of 4, a count of 5 is refused.
  if (array->count > 0 && (!array->elements || array->count > array->get_KOF_capacity())) {
    report(c, selector, "The array's count passes its storage: nothing is drawn.");
    return false;
  }
  *elements = array->elements;
  *count = array->count;
  return true;
}

// Runs `draw` on a target of the context when the device is there.
template <typename Draw>
void with_target(HK_CG_Drawing_Context *c, ZQ_Selector selector, Draw draw) {
  // Without a device the operation ends silently, with no report and the context's count and
  // colour untouched.
  if (!c->device) return;
  Call call{c, selector};
  HK_Segment_Target t = target_of(c, &call);
  // Runs synchronously between the copy out and the copy back, so draw works on t and must not
  // rely on the context's own count or colour being current.
  draw(t);
  take_back(c, t);
}

// Runs `draw` on a target with the checked elements of one list.
template <typename Array, typename Draw>
void with_elements(HK_CG_Drawing_Context *c, ZQ_Selector selector, Array *array, Draw draw) {
  // The element type is derived from the array's elements member, so one template serves points,
  // Bézier nodes and colour records. decltype does not evaluate its operand, so a null array does
  // no harm here.
  const std::remove_pointer_t<decltype(array->elements)> *e;
  uint32_t n;
  // A refused array ends the operation before a target exists, so nothing is painted and no state
  // is written back.
  if (!elements_of(c, selector, array, &e, &n)) return;
  with_target(c, selector, [&](HK_Segment_Target &t) { draw(t, e, n); });
}

// The same with two lists (segments between point lists, bands, colours).
template <typename First, typename Second, typename Draw>
void with_element_pair(HK_CG_Drawing_Context *c, ZQ_Selector selector, First *first, Second *second, Draw draw) {
  const std::remove_pointer_t<decltype(first->elements)> *e;
  uint32_t n;
  // Both lists are checked before a target is made, so a bad second list also keeps the first from
  // being drawn. A null list counts as length 0: for point pairs that draws nothing, and for
  // colours it leaves the segments in the current stroke colour.
  if (!elements_of(c, selector, first, &e, &n)) return;
  const std::remove_pointer_t<decltype(second->elements)> *f;
  uint32_t m;
  if (!elements_of(c, selector, second, &f, &m)) return;
  with_target(c, selector, [&](HK_Segment_Target &t) { draw(t, e, n, f, m); });
}

}  // namespace

// Differs from HK_add_polyline for a single point: here it still moves the current point, there it
// has no effect.
void HK_CG_Drawing_Context::HK_add_line_segments(KOG_Float_Point_Array *points) {
  with_elements(this, ZQ_SEL("HK_add_line_segments:"), points,
                [&](HK_Segment_Target &t, const KOG_Float_Point *p, uint32_t n) { HK_segments_add_line_segments(t, p, n); });
}

void HK_CG_Drawing_Context::HK_add_polyline(KOG_Float_Point_Array *points) {
  with_elements(this, ZQ_SEL("HK_add_polyline:"), points,
                [&](HK_Segment_Target &t, const KOG_Float_Point *p, uint32_t n) { HK_segments_add_polyline(t, p, n); });
}

// The mode is passed on unchecked. HK_GAP_BREAK splits the line at non-finite points, any other
// value joins across them, and segment-wise stroking ignores it.
void HK_CG_Drawing_Context::HK_add_polyline_with_gaps_mode(KOG_Float_Point_Array *points, uint8_t mode) {
  with_elements(this, ZQ_SEL("HK_add_polyline_with_gaps:mode:"), points,
                [&](HK_Segment_Target &t, const KOG_Float_Point *p, uint32_t n) { HK_segments_add_polyline_with_gaps(t, p, n, mode); });
}

// The points must be in ascending x order, because the geometry finds the visible range by binary
// search. The range is then drawn as one connected line.
void HK_CG_Drawing_Context::HK_add_segment_pairs(KOG_Float_Point_Array *points) {
  with_elements(this, ZQ_SEL("HK_add_segment_pairs:"), points,
                [&](HK_Segment_Target &t, const KOG_Float_Point *p, uint32_t n) { HK_segments_add_segment_pairs(t, p, n); });
}

// Takes points two by two: 0 to 1, then 2 to 3, with no line from 1 to 2.
void HK_CG_Drawing_Context::HK_add_aligned_segments(KOG_Float_Point_Array *points) {
  with_elements(this, ZQ_SEL("HK_add_aligned_segments:"), points,
                [&](HK_Segment_Target &t, const KOG_Float_Point *p, uint32_t n) { HK_segments_add_aligned_segments(t, p, n); });
}

// Reads its points in separate pairs as well, not as a connected line, and drops pairs with a
// non-finite end.
void HK_CG_Drawing_Context::HK_add_polyline_culled(KOG_Float_Point_Array *points) {
  with_elements(this, ZQ_SEL("HK_add_polyline_culled:"), points,
                [&](HK_Segment_Target &t, const KOG_Float_Point *p, uint32_t n) { HK_segments_add_polyline_culled(t, p, n); });
}

void HK_CG_Drawing_Context::HK_add_segments_between_and(KOG_Float_Point_Array *first,
                                                        KOG_Float_Point_Array *second) {
  with_element_pair(this, ZQ_SEL("HK_add_segments_between:and:"), first, second,
                    [&](HK_Segment_Target &t, const KOG_Float_Point *p, uint32_t a,
                        const KOG_Float_Point *q, uint32_t b) { HK_segments_add_segments_between(t, p, a, q, b, false); });
}

// Shares its geometry with HK_add_segments_between_and; the final true adds the rule that both
// ends must be finite.
void HK_CG_Drawing_Context::HK_add_finite_segments_between_and(KOG_Float_Point_Array *first,
                                                               KOG_Float_Point_Array *second) {
  with_element_pair(this, ZQ_SEL("HK_add_finite_segments_between:and:"), first, second,
                    [&](HK_Segment_Target &t, const KOG_Float_Point *p, uint32_t a,
                        const KOG_Float_Point *q, uint32_t b) { HK_segments_add_segments_between(t, p, a, q, b, true); });
}

// HK_BAND_RING asks for the closing quadrilateral; other mode values leave the band open.
void HK_CG_Drawing_Context::HK_add_band_between_and_mode(KOG_Float_Point_Array *first,
                                                         KOG_Float_Point_Array *second, uint8_t mode) {
  with_element_pair(this, ZQ_SEL("HK_add_band_between:and:mode:"), first, second,
                    [&](HK_Segment_Target &t, const KOG_Float_Point *p, uint32_t a,
                        const KOG_Float_Point *q, uint32_t b) { HK_segments_add_band(t, p, a, q, b, mode); });
}

// Step 0 and stride 1 mean that every segment is considered and each takes the next colour record.
void HK_CG_Drawing_Context::HK_add_colored_polyline_colors(KOG_Float_Point_Array *points,
                                                           KOG_Hepta_Array *colors) {
  with_element_pair(this, ZQ_SEL("HK_add_colored_polyline:colors:"), points, colors,
                    [&](HK_Segment_Target &t, const KOG_Float_Point *p, uint32_t n,
                        const KOG_Color_Record *records, uint32_t c) { HK_segments_add_colored_polyline(t, p, n, records, c, 0, 1); });
}

void HK_CG_Drawing_Context::HK_add_colored_polyline_colors_step_stride(KOG_Float_Point_Array *points,
                                                                      KOG_Hepta_Array *colors, uint32_t step,
                                                                      uint32_t stride) {
  with_element_pair(this, ZQ_SEL("HK_add_colored_polyline:colors:step:stride:"), points, colors,
                    [&](HK_Segment_Target &t, const KOG_Float_Point *p, uint32_t n,
                        const KOG_Color_Record *records, uint32_t c) { HK_segments_add_colored_polyline(t, p, n, records, c, step, stride); });
}

void HK_CG_Drawing_Context::HK_add_bezier_nodes(KOG_Float_Bezier_Segment_Array *nodes) {
  with_elements(this, ZQ_SEL("HK_add_bezier_nodes:"), nodes,
                [&](HK_Segment_Target &t, const KOG_Float_Bezier_Segment *b, uint32_t n) { HK_segments_add_bezier_nodes(t, b, n); });
}

// Unlike HK_add_bezier_nodes, this replaces non-finite handle coordinates, so a curve is lost only
// through its nodes' points.
void HK_CG_Drawing_Context::HK_add_bezier_nodes_with_gaps_mode(KOG_Float_Bezier_Segment_Array *nodes,
                                                               uint8_t mode) {
  with_elements(this, ZQ_SEL("HK_add_bezier_nodes_with_gaps:mode:"), nodes,
                [&](HK_Segment_Target &t, const KOG_Float_Bezier_Segment *b, uint32_t n) { HK_segments_add_bezier_nodes_with_gaps(t, b, n, mode); });
}

void HK_CG_Drawing_Context::HK_add_colored_bezier_nodes_colors(KOG_Float_Bezier_Segment_Array *nodes,
                                                               KOG_Hepta_Array *colors) {
  with_element_pair(this, ZQ_SEL("HK_add_colored_bezier_nodes:colors:"), nodes, colors,
                    [&](HK_Segment_Target &t, const KOG_Float_Bezier_Segment *b, uint32_t n,
                        const KOG_Color_Record *records, uint32_t c) { HK_segments_add_colored_bezier_nodes(t, b, n, records, c); });
}
