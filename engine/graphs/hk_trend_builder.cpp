/*
 * Fits a least-squares line to the points of each graphic on a layer and adds that line to the
 * layer as a new graphic. A run takes the layer, prepares a coder for the prototype if there is
 * one, then for each graphic with points or segments stores a fit in the builder and makes a trend
 * from it. The fit travels only through the builder's fields, so a trend uses whatever slope,
 * intercept and correlation were stored last. Data already on a line gives no trend points, and
 * the attempt is counted as rejected.
 */
#include "engine/graphs/hk_trend_builder.h"

#include "arrays/families/kog_bezier_segment_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_content_index_interface.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/parts/hk_layer_edit_interface.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "foundation/collections/kof_float_array.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_edit.h"

#include <cmath>
#include <vector>

namespace {

// The stride is in bytes, so one loop can walk a plain point array or the points embedded in
// larger segment records.
const KOG_Point *point_at(const KOG_Point *first, uint32_t i, size_t stride) {
  return reinterpret_cast<const KOG_Point *>(reinterpret_cast<const char *>(first) + i * stride);
}

// Before (2) with the smaller x, after (3) with the larger, else equal (1).
int32_t trend_by_x(const KOG_Point *a, const KOG_Point *b) { return a->x < b->x ? 2 : a->x > b->x ? 3 : 1; }

// The second point of the first segment record, with the record's stride.
const KOG_Point *segment_points(KOG_Bezier_Segment_Array *segments) {
  // An empty array answers null, since it has no first element whose address could be taken.
  return segments && segments->count ? &segments->elements[0].second : nullptr;
}

// Asks by name, so any kind of source part can answer; null when the send fails or the answer is
// of another class.
KOG_Point_Array *points_of_source(ZQ_Root *source) {
  ZQ_Root *answer = nullptr;
  return KOT_send_for(source, "get_HK_points", '@', &answer) ? dynamic_cast<KOG_Point_Array *>(answer) : nullptr;
}

KOG_Bezier_Segment_Array *segments_of_source(ZQ_Root *source) {
  ZQ_Root *answer = nullptr;
  return KOT_send_for(source, "get_HK_bezier_segments", '@', &answer)
             ? dynamic_cast<KOG_Bezier_Segment_Array *>(answer)
             : nullptr;
}

// The encoding options of the layer's document, asked by name; nil when
// the chain breaks.
KOT_Encoding_Options *trend_document_options(KOT_Graphic_Master *layer, ZQ_Root **document) {
  *document = nullptr;
  // Each link is asked of the previous answer. The document stays filled in when a later link
  // fails, and HK_prepare_prototype still hands it to the coder.
  ZQ_Root *page_layer = nullptr, *facility = nullptr, *options = nullptr;
  if (!layer || !KOT_send_for(layer->get_KOT_widget(), "get_KOT_page_layer", '@', &page_layer)) return nullptr;
  if (!KOT_send_for(page_layer, "get_KOT_document", '@', document)) return nullptr;
  if (!KOT_send_for(*document, "get_KOT_user_facility", '@', &facility)) return nullptr;
  if (!KOT_send_for(facility, "get_KOT_encoding_options", '@', &options)) return nullptr;
  return dynamic_cast<KOT_Encoding_Options *>(options);
}

}  // namespace

// New trends are opaque black until another default colour is set.
HK_Trend_Builder *HK_Trend_Builder::KOF_init() {
  if (!HK_Trend_Builder_Interface::KOF_init()) return nullptr;
  default_color = (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(0, 0, 0, 1);
  return this;
}

HK_Trend_Builder::~HK_Trend_Builder() {
  HK_release_prototype();
  ZQ_RELEASE(default_color);
}

// Taking a layer also starts both counts again, so they cover the time since the last call, even
// when the layer is the same.
void HK_Trend_Builder::set_HK_trend_layer(ZQ_Root *value) {
  layer = dynamic_cast<KOT_Graphic_Master *>(value);
  trends_made = 0;
  trends_rejected = 0;
}

// Takes effect at the next HK_prepare_prototype; a coder already prepared still holds the earlier
// prototype.
void HK_Trend_Builder::set_HK_prototype_graphic(ZQ_Root *value) {
  prototype_graphic = dynamic_cast<KOT_Graphic_Master *>(value);
}

// The colour is copied into the builder's own object, so later changes to the caller's colour do
// not reach it. Null keeps the present colour.
void HK_Trend_Builder::set_HK_default_color(KOT_Color_Value *value) {
  if (!value) return;
  if (!default_color) default_color = (new KOT_Color_Value)->KOF_init();
  default_color->KOT_copy_from_color(value);
}

// ---- Fit ----

void HK_Trend_Builder::fit(const KOG_Point *points, uint32_t count, size_t stride) {
  // Gathers the sums and ranges in one pass, then solves for the line. For (0,0), (1,1), (2,1): n
  // 3, sx 3, sy 2, sxy 3, sxx 5, syy 2, so d is 6 and cross 3, giving slope 0.5, intercept 1/6 and
  // r = sqrt(9/12), about 0.866.
  double n = 0, sx = 0, sy = 0, sxy = 0, sxx = 0, syy = 0;
  double lo_x = 0, hi_x = 0, lo_y = 0, hi_y = 0;
  for (uint32_t i = 0; points && i < count; ++i) {
    const KOG_Point p = *point_at(points, i, stride);
    // One NaN or infinity would spoil every sum, so the whole point is left out.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    if (n == 0) {
      lo_x = hi_x = p.x;
      lo_y = hi_y = p.y;
    } else {
      lo_x = std::fmin(lo_x, p.x);
      hi_x = std::fmax(hi_x, p.x);
      lo_y = std::fmin(lo_y, p.y);
      hi_y = std::fmax(hi_y, p.y);
    }
    n += 1;
    sx += p.x;
    sy += p.y;
    sxy += p.x * p.y;
    sxx += p.x * p.x;
    syy += p.y * p.y;
  }
  // All four ranges are 0 when no finite point was found.
  x_minimum = lo_x;
  x_maximum = hi_x;
  y_minimum = lo_y;
  y_maximum = hi_y;
  // Set before the early returns, so a failed fit leaves no values from the previous graphic. With
  // r at 1, make_points then adds nothing.
  slope = 0;
  intercept = 0;
  correlation = 1;
  // No point, one point or a vertical run: no line can be fitted.
  if (n == 0 || hi_x == lo_x) return;
  const double d = n * sxx - sx * sx;
  // Written as a negation so that NaN, from sums that overflowed, also stops here, as does a
  // spread lost to rounding.
  if (!(d > 0)) return;
  const double cross = n * sxy - sx * sy;
  slope = cross / d;
  intercept = (sy * sxx - sx * sxy) / d;
  // Points all at one y lie on a line already: r stays 1 rather than 0/0.
  const double spread_y = n * syy - sy * sy;
  // The range is compared as well, because rounding can leave a tiny positive spread for level
  // data.
  if (!(spread_y > 0) || hi_y == lo_y) return;
  // The square drops the sign, so r is never negative: (0,2), (1,1), (2,0) has cross -6, d 6 and
  // spread 6, giving r 1, and a perfect falling line counts as linear too.
  const double r = std::sqrt(cross * cross / (d * spread_y));
  correlation = std::isfinite(r) ? r : 1;
}

void HK_Trend_Builder::HK_fit_points(KOG_Point_Array *points) {
  fit(points ? points->elements : nullptr, points ? points->count : 0, sizeof(KOG_Point));
}

// Starts at the first record's second point and steps by whole records, so the first points of the
// segments take no part in the fit.
void HK_Trend_Builder::HK_fit_bezier_segments(KOG_Bezier_Segment_Array *segments) {
  fit(segment_points(segments), segments ? segments->count : 0, sizeof(KOG_Bezier_Segment));
}

// ---- Trend points ----

void HK_Trend_Builder::make_points(const KOG_Point *points, uint32_t count, size_t stride, KOG_Point_Array *trend) {
  // Leaves the trend empty for linear data, which add_trend then takes as a rejection.
  if (!trend || std::fabs(correlation - 1) < HK_TREND_LINEAR_TOLERANCE) return;
  for (uint32_t i = 0; points && i < count; ++i) {
    const double x = point_at(points, i, stride)->x;
    // A point without a finite x has no place on the line.
    if (!std::isfinite(x)) continue;
    // Only x is needed here, so a point whose y was not finite, and which the fit skipped, still
    // gets its place on the line. Repeated x values give repeated points.
    KOG_point_array_append(trend, KOG_Point{x, slope * x + intercept});
  }
  // The data may come in any order; sorting makes the line run from left to right.
  trend->KOG_sort_with_compare(trend_by_x);
}

void HK_Trend_Builder::HK_make_trend_points_from_into(KOG_Point_Array *points, KOG_Point_Array *trend) {
  make_points(points ? points->elements : nullptr, points ? points->count : 0, sizeof(KOG_Point), trend);
}

void HK_Trend_Builder::HK_make_trend_points_from_bezier_segments_into(KOG_Bezier_Segment_Array *segments,
                                                                      KOG_Point_Array *trend) {
  make_points(segment_points(segments), segments ? segments->count : 0, sizeof(KOG_Bezier_Segment), trend);
}

// ---- Prototype ----

void HK_Trend_Builder::HK_prepare_prototype() {
  // Drops the coder of an earlier run first, so preparing twice does not leak it, and a builder
  // without a prototype ends with none.
  HK_release_prototype();
  if (!prototype_graphic) return;
  ZQ_Root *document = nullptr;
  KOT_Encoding_Options *options = trend_document_options(layer, &document);
  // Keeps the fallback options alive until the coder has been made from them.
  ZQ_Ref<KOT_Encoding_Options> own;
  if (!options) {
    own = ZQ_Ref<KOT_Encoding_Options>((new KOT_Encoding_Options)->KOF_init());
    options = own.get();
  }
  prototype_coder = options ? options->KOT_binary_copy_coder_for_document_owner(prototype_graphic, document, layer)
                            : nullptr;
  // Coder and class are set and cleared together; add_trend needs both to copy the prototype.
  prototype_class = prototype_coder ? prototype_graphic->get_KOF_class() : nullptr;
}

void HK_Trend_Builder::HK_release_prototype() {
  ZQ_RELEASE(prototype_coder);
  prototype_class = nullptr;
}

// ---- Adding trend graphics ----

void HK_Trend_Builder::add_trend(KOT_Graphic_Master *data, KOG_Point_Array *points, KOG_Bezier_Segment_Array *segments) {
  // Makes one trend from the stored fit. Without a data graphic or a layer it returns and counts
  // nothing; after that, each call raises exactly one of the two counts.
  if (!data || !layer) return;
  KOT_Graphic_Master *trend = nullptr;
  if (prototype_coder && prototype_class) {
    // One coder serves the whole run, so it is rewound for each copy; otherwise the second trend
    // would start reading where the first stopped.
    prototype_coder->set_KOT_read_cursor(0);
    ZQ_Root *made = ZQ_Root::KOT_decoded_instance_with(prototype_class, prototype_coder);
    trend = HK_graphic_master_of(made);
    // A decoded object that is no graphic is released here, and the null trend is then counted as
    // rejected.
    if (!trend && made) made->KOF_release();
  } else {
    trend = HK_Function::HK_class_information()->HK_new_graphic_with_parent(layer);
  }
  KOG_Point_Array *trend_points = trend ? points_of_source(trend->source_part) : nullptr;
  if (trend_points) {
    // A copied prototype brings its own points, which must not mix with the trend's.
    trend_points->KOG_set_points_count(nullptr, 0);
    if (segments)
      HK_make_trend_points_from_bezier_segments_into(segments, trend_points);
    else
      HK_make_trend_points_from_into(points, trend_points);
  }
  // Covers a graphic that could not be made, a source without points, linear data and data with no
  // finite x.
  if (!trend_points || trend_points->count == 0) {
    ++trends_rejected;
    if (trend) trend->KOF_release();
    return;
  }
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(trend->draw_part);
  HK_Graphic_Attributes *attributes = draw ? draw->attributes : nullptr;
  // Width, dash, cap and join are set only on a new function graphic; a copy keeps the prototype's
  // own.
  if (attributes && !prototype_coder) {
    attributes->set_HK_stroke_mode(HK_STROKE_VIEW_POINTS);
    attributes->set_HK_line_cap(0);
    attributes->set_HK_line_join(0);
    attributes->set_HK_line_width(line_width);
    if (!attributes->line_dash) attributes->line_dash = (new KOF_Float_Array)->KOF_init();
    attributes->line_dash->KOF_float_array_append_element(HK_TREND_DASH_LENGTH);
    attributes->line_dash->KOF_float_array_append_element(HK_TREND_DASH_LENGTH);
  }
  if (attributes) {
    // The stroke colour is replaced on copies too: the data graphic's paint colour, or the default
    // when it has none. It goes into a new colour object, so the trend does not share one with its
    // data.
    auto *data_edit = dynamic_cast<HK_Graphic_Edit *>(data->edit_part);
    KOT_Color_Value *paint = data_edit ? data_edit->HK_paint_color() : nullptr;
    KOT_Color_Value *color = (new KOT_Color_Value)->KOF_init();
    color->KOT_copy_from_color(paint ? paint : default_color);
    ZQ_RELEASE(attributes->stroke_color);
    attributes->stroke_color = color;
  }
  if (KOT_Graphic_Edit *edit = trend->edit_part) {
    // Set for both kinds of trend, since a copy may carry the prototype's selection, editing or
    // locked state.
    edit->set_KOT_is_inspectable(1);
    edit->set_KOT_is_being_edited(0);
    edit->set_KOT_is_selected(0);
    edit->does_show_selection = 1;
    edit->set_KOT_is_locked(0);
    edit->set_KOT_size_state(KOT_SIZE_STATE_FIXED);
  }
  if (trend->container_part) trend->container_part->set_KOT_auto_resize_flags(0);
  // The points are final by now; the source part updates its geometry before the draw part pulls
  // from it.
  if (trend->source_part) trend->source_part->HK_update_geometry();
  if (trend->draw_part) trend->draw_part->HK_pull_source_data();
  auto *layer_edit = dynamic_cast<HK_Layer_Edit_Interface *>(layer->edit_part);
  auto *index = layer_edit ? dynamic_cast<HK_Content_Index_Interface *>(layer_edit->get_HK_content_index()) : nullptr;
  // The layer's content index is preferred when its edit part offers one.
  if (index) {
    index->HK_register_graphic(trend);
  } else if (HK_Graphic_List *list = HK_graphic_list_of(layer)) {
    // A layer without edit helpers keeps its graphics in its master list.
    list->HK_add_graphic(trend);
  } else {
    ++trends_rejected;
    trend->KOF_release();
    return;
  }
  ++trends_made;
}

// Uses the slope, intercept and correlation as they stand, so they must be fitted or set first,
// and the prototype prepared if copies are wanted.
void HK_Trend_Builder::HK_add_trend_for_graphic(ZQ_Root *graphic) {
  auto *data = dynamic_cast<KOT_Graphic_Master *>(graphic);
  add_trend(data, data ? points_of_source(data->source_part) : nullptr, nullptr);
}

void HK_Trend_Builder::HK_add_trend_for_bezier_graphic(ZQ_Root *graphic) {
  auto *data = dynamic_cast<KOT_Graphic_Master *>(graphic);
  KOG_Bezier_Segment_Array *segments = data ? segments_of_source(data->source_part) : nullptr;
  if (!data) return;
  // Counted here, because add_trend without segments would take the point path instead.
  if (!segments) {
    ++trends_rejected;
    return;
  }
  add_trend(data, nullptr, segments);
}

void HK_Trend_Builder::HK_add_trends_to_layer(ZQ_Root *value) {
  set_HK_trend_layer(value);
  if (!layer) return;
  // Done before any trend is added, since add_trend looks for the content index through the
  // layer's edit part.
  if (auto *edit = dynamic_cast<HK_Layer_Edit *>(layer->edit_part)) edit->HK_ensure_edit_helpers();
  HK_prepare_prototype();
  HK_Graphic_List *list = HK_graphic_list_of(layer);
  // The graphics held when the run starts; the trends it adds are not visited.
  std::vector<KOT_Graphic_Master *> graphics;
  for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i)
    if (KOT_Graphic_Master *g = list->HK_graphic_at_index(i)) graphics.push_back(g);
  for (KOT_Graphic_Master *g : graphics) {
    // Points are preferred when a source answers both. A graphic with neither is passed over
    // without being counted. The fit must come right before add_trend, which reads it from the
    // fields.
    if (KOG_Point_Array *points = points_of_source(g->source_part)) {
      HK_fit_points(points);
      add_trend(g, points, nullptr);
    } else if (KOG_Bezier_Segment_Array *segments = segments_of_source(g->source_part)) {
      HK_fit_bezier_segments(segments);
      add_trend(g, nullptr, segments);
    }
  }
  // The copy coder lasts for one run only, so the next run encodes the prototype as it is then.
  HK_release_prototype();
}

void HK_Trend_Builder::HK_build_trends_for_layer(ZQ_Root *value) { HK_add_trends_to_layer(value); }

ZQ_DEFINE_CLASS(HK_Trend_Builder, HK_Trend_Builder_Interface, {}, {})
