/*
 * Draws a marker and a text label at the points of a data graphic, and also measures, caches and
 * archives what that drawing needs. One marker graphic and one label graphic serve for all points:
 * the loops move, resize, recolour or rewrite the shared graphic, pull its source data into its
 * draw part, then draw it. The base class holds the settings, the loops and the archive, and
 * learns about points through three queries that subclasses answer: count, view position and data
 * point. One subclass answers from a point list and a polygon source, the other from the segments
 * of a trajectory. View positions say where to draw and data points supply the coordinates a label
 * shows, so both must follow the same index order.
 */
#include "engine/kinds/hk_point_tag.h"

#include "arrays/families/kog_bezier_segment_array.h"
#include "arrays/families/kog_float_bezier_segment_array.h"
#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_hepta_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_polygon.h"
#include "engine/kinds/hk_trajectory.h"
#include "engine/kinds/internal/hk_data_kinds_support.h"
#include "engine/kinds/internal/hk_kinds_support.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_cg_segment_geometry.h"
#include "engine/render/hk_color.h"
#include "engine/render/hk_drawing_context.h"
#include "engine/render/hk_hit_test_context.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_attachment.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_image_cache.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

namespace {

// The archive's keys, in the order they are written.
enum Point_Tag_Key : uint32_t {
  // Each enumerator is an index into the name table in point_tag_keys, so the two lists must
  // change together and in the same order.
  k_tag_draws_markers,
  k_tag_draws_labels,
  k_tag_label_type,
  k_tag_label_vertical_offset,
  k_tag_label_distance,
  k_tag_label_angle,
  k_tag_label_rotation,
  k_tag_label_color,
  k_tag_label_prefix,
  k_tag_label_suffix,
  k_tag_marker_graphic,
  k_tag_label_graphic,
  k_tag_marker_size_factor,
  k_tag_marker_size_base,
  k_tag_marker_value_minimum,
  k_tag_marker_value_maximum,
  k_tag_tag_values,
  k_tag_tag_texts,
  k_tag_tags_edited,
  k_tag_marker_colors,
  // Must stay last, because it sizes the name and record arrays.
  k_tag_key_count,
};

// Builds the key list by pairing each name with its length. Enumerator i finds name i, so
// k_tag_label_type, with value 2, gives "label_type". The stored name can differ from the
// enumerator: k_tag_label_prefix is written as "tag_label_prefix".
KOF_String_List *point_tag_keys() {
  return hk_kinds::kept([] {
    static const char *const names[k_tag_key_count] = {
        "draws_markers",      "draws_labels",       "label_type",           "label_vertical_offset",
        "label_distance",     "label_angle",        "label_rotation",       "label_color",
        "tag_label_prefix",   "tag_label_suffix",   "marker_graphic",       "label_graphic",
        "marker_size_factor", "marker_size_base",   "marker_value_minimum", "marker_value_maximum",
        "tag_values",         "tag_texts",          "tags_edited",          "marker_colors"};
    KOF_C_String records[k_tag_key_count];
    // An enumerator without a name would leave a null entry here, and taking its length would read
    // through null.
    for (uint32_t i = 0; i < k_tag_key_count; ++i)
      records[i] = KOF_C_String{names[i], static_cast<uint32_t>(std::char_traits<char>::length(names[i]))};
    return KOF_string_list_from_records(records, k_tag_key_count);
  });
}

// Table 0 belongs to the point list tag and table 1 to the Bezier node tag; no other index is
// valid.
KOF_String_List *point_tag_kind_keys(int which) {
  return hk_kinds::kept([] { return hk_kinds::Placeholder_Tables<2>(); })[which];
}

// NaN stands for "no point here": the position queries return it for an index out of range, and
// the loops skip it.
bool point_tag_finite(KOG_Float_Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Gives null for a null graphic, for one without a draw part and for a draw part of another type,
// so callers need just one test.
HK_Graphic_Draw *point_tag_draw_of(KOT_Graphic_Master *g) {
  return g ? dynamic_cast<HK_Graphic_Draw *>(g->draw_part) : nullptr;
}

// The text is copied into the returned string, so nothing refers to the stack buffer afterwards.
std::string point_tag_number(double value) {
  char buffer[64] = {};
  QC_pretty_format_double(buffer, value);
  return buffer;
}

// The page-image cache of the page that shows the data graphic: its
// owner's widget, that widget's page layer, the layer's cache.
KOT_Page_Image_Cache *point_tag_page_cache(KOT_Graphic_Master *data_graphic) {
  KOT_Graphic_Master *owner = data_graphic ? data_graphic->owner_graphic : nullptr;
  // An owner's widget takes precedence even when it is null; the data graphic's own widget is used
  // just when there is no owner.
  ZQ_Root *widget = owner ? owner->widget : (data_graphic ? data_graphic->widget : nullptr);
  ZQ_Root *layer = nullptr, *cache = nullptr;
  // Both steps ask by method name, and either one failing ends the search with null. draw_markers
  // then goes on without filling the cache.
  if (!KOT_send_for(widget, "get_KOT_page_layer", '@', &layer)) return nullptr;
  if (!KOT_send_for(layer, "get_KOT_page_image_cache", '@', &cache)) return nullptr;
  return dynamic_cast<KOT_Page_Image_Cache *>(cache);
}

}  // namespace

// ---- Base ----

HK_Point_Tag *HK_Point_Tag::HK_init_with_data_graphic(KOT_Graphic_Master *graphic) {
  // Sets the defaults. Owned objects are created only where the field is still null, so running
  // this on a tag that already has them keeps them. No marker graphic is made here, so
  // draws_markers being 1 draws nothing until one is set or decoded.
  if (!KOF_init()) return nullptr;
  point_tag_keys();
  // A plain back pointer: the destructor does not release it, so the data graphic has to outlive
  // its use by the tag.
  data_graphic = graphic;
  draws_markers = draws_labels = 1;
  label_type = HK_TAG_LABEL_NONE;
  label_vertical_offset = 2.0f;
  label_distance = 0.0f;
  label_angle = label_rotation = 0.0;
  if (!label_color) label_color = (new KOT_Color_Value)->KOF_init();
  if (!label_prefix) label_prefix = (new KOF_String)->KOF_init_with_capacity(128);
  if (!label_suffix) label_suffix = (new KOF_String)->KOF_init_with_capacity(128);
  marker_size_factor = marker_size_base = 1.0;
  // Equal limits mean that markers are not scaled by value, see HK_scales_markers.
  marker_value_minimum = marker_value_maximum = 0.0;
  if (!tag_values) tag_values = (new KOF_Double_Array)->KOF_init_with_capacity(128);
  if (!tag_texts) tag_texts = (new KOF_Widestring_List)->KOF_init();
  tags_edited = 0;
  if (!marker_colors) marker_colors = static_cast<KOG_Hepta_Array *>((new KOG_Hepta_Array)->KOF_init());
  label_size = {0, 0};
  if (!label_graphic) {
    label_graphic = HK_Label::HK_class_information()->HK_new_graphic_with_widget(graphic ? graphic->widget : nullptr);
    auto *source = label_graphic ? dynamic_cast<HK_Label_Source *>(label_graphic->source_part) : nullptr;
    // The default label font is filled in just when the new label came without one.
    if (source && !source->font)
      if (KOT_Font_Cover *cover = KOT_Font_Cover::get_KOT_default_cover()) source->font = cover->get_KOT_label_font();
  }
  return this;
}

// The coder's owner becomes the data graphic; with another type of coder it stays null. The
// defaults have to be in place before decoding, because the decoder passes each field's current
// value as the fallback for its key.
ZQ_Root *HK_Point_Tag::KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) {
  auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  if (!HK_init_with_data_graphic(c ? dynamic_cast<KOT_Graphic_Master *>(c->owner) : nullptr)) return nullptr;
  return KOF_decode_with_coder(coder);
}

// Releases what the tag owns. data_graphic is left out because it is borrowed.
HK_Point_Tag::~HK_Point_Tag() {
  ZQ_RELEASE(label_color);
  ZQ_RELEASE(label_prefix);
  ZQ_RELEASE(label_suffix);
  ZQ_RELEASE(tag_values);
  ZQ_RELEASE(tag_texts);
  ZQ_RELEASE(marker_colors);
  ZQ_RELEASE(marker_graphic);
  ZQ_RELEASE(label_graphic);
}

// The fields behind these setters are released in the destructor, so each must hold a reference of
// its own. A bare pointer assignment in their place would unbalance that release.
void HK_Point_Tag::set_HK_marker_graphic(KOT_Graphic_Master *value) { hk_data_kinds::replace_owned(marker_graphic, value); }
void HK_Point_Tag::set_HK_label_graphic(KOT_Graphic_Master *value) { hk_data_kinds::replace_owned(label_graphic, value); }
void HK_Point_Tag::set_HK_label_color(KOT_Color_Value *value) { hk_data_kinds::replace_owned(label_color, value); }
void HK_Point_Tag::set_HK_tag_label_prefix(KOF_String *value) { hk_data_kinds::replace_owned(label_prefix, value); }
void HK_Point_Tag::set_HK_tag_label_suffix(KOF_String *value) { hk_data_kinds::replace_owned(label_suffix, value); }
void HK_Point_Tag::set_HK_tag_values(KOF_Double_Array *value) { hk_data_kinds::replace_owned(tag_values, value); }
void HK_Point_Tag::set_HK_tag_texts(KOF_Widestring_List *value) { hk_data_kinds::replace_owned(tag_texts, value); }
void HK_Point_Tag::set_HK_marker_colors(KOG_Hepta_Array *value) { hk_data_kinds::replace_owned(marker_colors, value); }

// Does nothing here, so label_size stays as it was; the subclasses run measure_tag_labels instead.
// HK_outset_bounds calls this before it reads label_size.
void HK_Point_Tag::HK_measure_labels() {}

// The base class has no points to draw, so a call that reaches it is reported on the console.
void HK_Point_Tag::HK_draw_tags_in_context(ZQ_Root *) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      ZQ_SEL("HK_draw_tags_in_context:"), this, KOF_note("Use the appropriate point tag subclass"));
}

// With a count of zero the shared loops do nothing, so a plain base tag is harmless to measure.
uint32_t HK_Point_Tag::tag_point_count() { return 0; }
KOG_Float_Point HK_Point_Tag::tag_view_position(uint32_t) { return {NAN, NAN}; }
KOG_Point HK_Point_Tag::tag_data_point(uint32_t) { return {NAN, NAN}; }

// Scaling needs a nonzero factor and limits that differ. The second test also keeps draw_markers
// from dividing by zero when it maps a value onto the range.
bool HK_Point_Tag::HK_scales_markers() const {
  return marker_size_factor != 0 && marker_value_maximum != marker_value_minimum;
}

// Writes the text for one point into the shared label, overwriting that of the point before.
// Measuring and drawing both call it, so they see the same text. The data point matters just for
// the coordinate types; the others work from the index, the affixes, tag_values or tag_texts.
void HK_Point_Tag::build_label_text(uint32_t index, KOG_Point point) {
  auto *source = label_graphic ? dynamic_cast<HK_Label_Source *>(label_graphic->source_part) : nullptr;
  if (!source) return;
  KOF_Widestring *text = source->get_HK_text();
  if (!text) return;
  const std::string prefix(label_prefix ? KOF_view(label_prefix) : std::string_view());
  const std::string suffix(label_suffix ? KOF_view(label_suffix) : std::string_view());
  std::string built;
  switch (label_type) {
    case HK_TAG_LABEL_NUMBER: {
      char buffer[32] = {};
      // Numbers shown start at 1 while indices start at 0, so index 0 is labelled 1.
      QC_pretty_format_unsigned(buffer, index + 1);
      built = prefix + buffer + suffix;
      break;
    }
    case HK_TAG_LABEL_X: built = prefix + point_tag_number(point.x) + suffix; break;
    case HK_TAG_LABEL_Y: built = prefix + point_tag_number(point.y) + suffix; break;
    case HK_TAG_LABEL_X_Y:
      // The affixes wrap the pair as a whole: prefix "(" and suffix ")" put both coordinates
      // inside one pair of parentheses.
      built = prefix + point_tag_number(point.x) + ", " + point_tag_number(point.y) + suffix;
      break;
    case HK_TAG_LABEL_AFFIXES: built = prefix + suffix; break;
    case HK_TAG_LABEL_VALUE:
      // A point beyond the end of the values gets a single space, without prefix or suffix.
      if (!tag_values || index >= tag_values->length) {
        built = " ";
      } else {
        const double v = tag_values->elements[index];
        // A NaN value drops just the number, so prefix "n=" and an empty suffix leave "n=".
        built = prefix + (std::isnan(v) ? std::string() : point_tag_number(v)) + suffix;
      }
      break;
    case HK_TAG_LABEL_TEXT:
      // Texts given per point are copied as wide strings and returned early, so the affixes are
      // not applied to them and the UTF-8 step below is skipped. A missing entry becomes a space.
      if (tag_texts && index < tag_texts->length && tag_texts->KOF_widestring_list_element_at_index(index)) {
        text->KOF_widestring_copy_from(tag_texts->KOF_widestring_list_element_at_index(index));
        source->HK_set_text(text);
        return;
      }
      built = " ";
      break;
    default: return;  // the label keeps its text
  }
  text->KOF_set_from_utf8(built);
  source->HK_set_text(text);
}

// Finds the largest width and the largest height over all labels. The two are tracked apart, so
// labels of 40 by 10 and 30 by 12 give 40 by 12, a size that no single label has. Afterwards the
// shared label still holds the last measured text.
void HK_Point_Tag::measure_tag_labels() {
  // Cleared before the early return, so labels that are switched off do not leave an old size
  // behind.
  label_size = {0, 0};
  if (!label_graphic || !draws_labels || label_type == HK_TAG_LABEL_NONE || !label_graphic->bounds_part) return;
  const uint32_t n = tag_point_count();
  for (uint32_t i = 0; i < n; ++i) {
    if (!point_tag_finite(tag_view_position(i))) continue;
    // The text has to be set before the bounds are read, since the size wanted is that of this
    // point's text.
    build_label_text(i, tag_data_point(i));
    const KOT_Rectangle &r = label_graphic->bounds_part->bounds.reference;
    label_size.x = std::max(label_size.x, r.maximum.x - r.minimum.x);
    label_size.y = std::max(label_size.y, r.maximum.y - r.minimum.y);
  }
}

// Draws the one marker graphic again at each finite view position. The marker must not be null, as
// it is dereferenced at once; draw_tags checks that first.
void HK_Point_Tag::draw_markers(HK_Drawing_Context *c) {
  HK_Graphic_Draw *draw = point_tag_draw_of(marker_graphic);
  KOT_Graphic_Bounds_Part *bounds = marker_graphic->bounds_part;
  KOT_Graphic_Source *source = marker_graphic->source_part;
  if (!draw || !bounds || !source) return;
  KOT_Color_Value *fill = draw->attributes ? draw->attributes->fill_color : nullptr;
  // Colours per point are written into the marker's own fill, so its colour is saved here and put
  // back at the end.
  const KOT_Color_Record kept_fill = fill ? HK_color_record(fill) : KOT_Color_Record{};
  // Taken as a copy, so w and h keep the unscaled size while the loop moves and resizes the
  // marker.
  const KOT_Rectangle ref = bounds->bounds.reference;
  const double w = ref.maximum.x - ref.minimum.x, h = ref.maximum.y - ref.minimum.y;
  const bool scaling = HK_scales_markers();
  const bool per_point_colors = tags_edited == 1 && marker_colors && marker_colors->count > 0;
  // One cached image can stand for the marker only if all points look alike. Colours per point or
  // scaling therefore clear it, as does a context that does not draw from caches. When the image
  // can be used but is not valid, it is made now. Values of builds_image_caches other than 0 and 1
  // leave the cache as it is.
  if (c->builds_image_caches == 0) {
    bounds->KOT_clear_image_cache();
  } else if (c->builds_image_caches == 1) {
    if (!c->draws_from_image_caches || per_point_colors || scaling) {
      bounds->KOT_clear_image_cache();
    } else if (bounds->image_cache_state != KOT_IMAGE_CACHE_VALID) {
      if (KOT_Page_Image_Cache *cache = point_tag_page_cache(data_graphic)) {
        // The draw part must match the source before the image is made, or the cache would hold an
        // outdated marker.
        draw->HK_pull_source_data();
        cache->KOT_cache_graphic_now(marker_graphic);
      }
    }
  }
  const uint32_t n = tag_point_count();
  const uint32_t value_count = tag_values ? tag_values->length : 0;
  const uint32_t color_count = marker_colors ? marker_colors->count : 0;
  for (uint32_t i = 0; i < n; ++i) {
    const KOG_Float_Point p = tag_view_position(i);
    if (!point_tag_finite(p)) continue;
    double s = 1.0;
    // Points past the end of the values are still drawn, at size factor 1.
    if (scaling && i < value_count) {
      const double v = tag_values->elements[i];
      // A value that is not finite or lies outside the limits hides the marker. draw_labels has no
      // such test, so the point's label can still appear.
      if (!std::isfinite(v) || v < marker_value_minimum || v > marker_value_maximum) continue;
      // Maps the range linearly onto sizes from base to base + factor. With limits 0 and 10,
      // factor 2 and base 1, a value of 5 gives 5 * 2 / 10 + 1 = 2, and the limits themselves give
      // 1 and 3.
      s = (v - marker_value_minimum) * marker_size_factor / (marker_value_maximum - marker_value_minimum) +
          marker_size_base;
    }
    if (tags_edited == 1 && fill) {
      if (i < color_count)
        HK_set_color_record(fill, HK_segment_color_record(marker_colors->elements[i]));
      else if (i == color_count)
        HK_set_color_record(fill, kept_fill);
    }
    // The frame is centred on the point. For p = (100, 50), w = 8, h = 6 and s = 2 it runs from
    // (92, 44) to (108, 56). The pull that follows carries the new frame and fill into the draw
    // part, so it has to come before the draw.
    source->HK_set_frame(KOT_Rectangle{{p.x - s * w / 2, p.y - s * h / 2}, {p.x + s * w / 2, p.y + s * h / 2}});
    draw->HK_pull_source_data();
    draw->HK_draw_in_context(c);
  }
  // Puts the marker back to its unscaled size about the origin. The next call takes w and h from
  // the marker's bounds, so leaving the last scaled frame would make that size the new starting
  // point.
  if (scaling) {
    source->HK_set_frame(KOT_Rectangle{{-w / 2, -h / 2}, {w / 2, h / 2}});
    draw->HK_pull_source_data();
  }
  if (fill) HK_set_color_record(fill, kept_fill);
}

// Draws the shared label once for each finite point, rewriting its text and moving it through a
// frame adapter that is released when the method returns.
void HK_Point_Tag::draw_labels(HK_Drawing_Context *c) {
  HK_Graphic_Draw *draw = point_tag_draw_of(label_graphic);
  if (!draw) return;
  ZQ_Ref<HK_Frame_Geometry_Adapter> adapter((new HK_Frame_Geometry_Adapter)->KOF_init());
  // The loop pulls once itself, after rotating and centring are both done.
  adapter->pulls_draw_data = 0;
  adapter->HK_bind_to_graphic(label_graphic);
  // The angle is in radians. Distance 10 at angle 0 with the default vertical offset 2 shifts the
  // label by (10, 2); at a quarter turn the shift is about (0, 12). The vertical offset applies
  // whatever the angle.
  const float dx = static_cast<float>(std::cos(label_angle) * label_distance);
  const float dy = static_cast<float>(std::sin(label_angle) * label_distance) + label_vertical_offset;
  const uint32_t n = tag_point_count();
  for (uint32_t i = 0; i < n; ++i) {
    const KOG_Float_Point p = tag_view_position(i);
    if (!point_tag_finite(p)) continue;
    build_label_text(i, tag_data_point(i));
    const KOT_Point centre{static_cast<double>(p.x + dx), static_cast<double>(p.y + dy)};
    if (label_rotation != 0) {
      // The label is reused, so the turn left by the previous point is reset first; otherwise the
      // rotations would add up from point to point.
      draw->HK_apply_default_frame();
      adapter->HK_adapter_rotate_about_by(centre, label_rotation);
    }
    // Centring comes last, so the label ends up on its target whether or not it was turned.
    adapter->HK_adapter_center_frame_on(centre);
    draw->HK_pull_source_data();
    draw->HK_draw_in_context(c);
  }
}

// Markers go first, so labels lie on top of them. A null context, which is also what the
// subclasses pass on when their cast fails, draws nothing.
void HK_Point_Tag::draw_tags(HK_Drawing_Context *c) {
  if (!c) return;
  const bool markers = marker_graphic && draws_markers == 1;
  // Labels are left out of hit tests, so just the markers can be hit there.
  const bool labels = label_graphic && draws_labels == 1 && label_type != HK_TAG_LABEL_NONE &&
                      !dynamic_cast<HK_Hit_Test_Context *>(c);
  if (markers) draw_markers(c);
  if (labels) draw_labels(c);
}

// Widens the graphic, hit and indicator rectangles so that they take in how far markers and labels
// reach beyond the data graphic's frame. With neither shown, the record is left alone.
void HK_Point_Tag::HK_outset_bounds(KOT_Bounds_Record *record) {
  if (!record) return;
  const bool markers = marker_graphic && draws_markers == 1;
  const bool labels = label_graphic && draws_labels == 1 && label_type != HK_TAG_LABEL_NONE;
  if (!markers && !labels) return;
  HK_measure_labels();
  KOT_Point below{0, 0}, above{0, 0};
  if (markers && marker_graphic->bounds_part) {
    // Brings the marker's view frame up to date before its bounds are read below.
    if (HK_Graphic_Draw *draw = point_tag_draw_of(marker_graphic)) draw->HK_update_view_frame();
    const KOT_Bounds_Record &m = marker_graphic->bounds_part->bounds;
    // The reach is measured from the middle of the marker's frame to the edges of its graphic
    // bounds, which may be larger. A frame from 0 to 10 with graphic bounds from -1 to 11 has its
    // centre at 5 and reaches 6 each way.
    const KOT_Point centre{(m.frame.minimum.x + m.frame.maximum.x) / 2, (m.frame.minimum.y + m.frame.maximum.y) / 2};
    below = {centre.x - m.graphic.minimum.x, centre.y - m.graphic.minimum.y};
    above = {m.graphic.maximum.x - centre.x, m.graphic.maximum.y - centre.y};
    if (marker_size_factor != 0) {
      below = {below.x * marker_size_factor, below.y * marker_size_factor};
      above = {above.x * marker_size_factor, above.y * marker_size_factor};
    }
  }
  if (labels) {
    const KOT_Point half{label_size.x / 2, label_size.y / 2};
    // The larger reach wins on each axis rather than the sum: a marker reach of 6 and a label 40
    // wide give 20.
    above = {std::max(above.x, half.x), std::max(above.y, half.y)};
    below = {std::max(below.x, half.x), std::max(below.y, half.y)};
  }
  // The limits start from the frame, which is not changed here, and the loop takes minima and
  // maxima. A second call with the same reach therefore does not widen the record further.
  const KOT_Point lo{record->frame.minimum.x - below.x, record->frame.minimum.y - below.y};
  const KOT_Point hi{record->frame.maximum.x + above.x, record->frame.maximum.y + above.y};
  for (KOT_Rectangle *r : {&record->graphic, &record->hit, &record->indicator}) {
    r->minimum = {std::min(r->minimum.x, lo.x), std::min(r->minimum.y, lo.y)};
    r->maximum = {std::max(r->maximum.x, hi.x), std::max(r->maximum.y, hi.y)};
  }
}

// Drops the old marker image first, even when no new one will follow. An image is queued just when
// markers are on and look alike at all points, the same condition under which draw_markers uses
// the cache.
void HK_Point_Tag::KOT_queue_cached_image(ZQ_Root *cache) {
  if (!marker_graphic) return;
  if (marker_graphic->bounds_part) marker_graphic->bounds_part->KOT_clear_image_cache();
  if (!draws_markers || HK_scales_markers() || (tags_edited == 1 && marker_colors && marker_colors->count > 0))
    return;
  // The pull comes before queueing so that the image is made from current source data.
  if (marker_graphic->draw_part) marker_graphic->draw_part->HK_pull_source_data();
  if (auto *c = dynamic_cast<KOT_Page_Image_Cache *>(cache)) c->KOT_cache_graphic_async(marker_graphic);
}

// Passes the request to the marker's edit part; the label graphic is not involved.
void HK_Point_Tag::KOT_clear_cached_image(ZQ_Root *object) {
  if (marker_graphic && marker_graphic->edit_part) marker_graphic->edit_part->KOT_clear_cached_image(object);
}

// The three attribute calls are empty here, so the base class changes nothing on them.
void HK_Point_Tag::HK_apply_line_attributes_to(ZQ_Root *) {}
void HK_Point_Tag::HK_apply_stroke_attributes_to(ZQ_Root *) {}
void HK_Point_Tag::HK_apply_fill_attributes_to(ZQ_Root *) {}

// Subclasses return their own tables, but encoding and decoding below fetch this list directly, so
// the base keys resolve for whichever subclass is archived.
KOF_String_List *HK_Point_Tag::get_KOF_key_table() { return point_tag_keys(); }

void HK_Point_Tag::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  KOF_String **k = point_tag_keys()->elements;
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_bool_for_key_default(draws_markers, k[k_tag_draws_markers], 1);
  coder->KOF_encode_bool_for_key_default(draws_labels, k[k_tag_draws_labels], 1);
  coder->KOF_encode_unsigned_for_key_default(label_type, k[k_tag_label_type], 0);
  coder->KOF_encode_float_for_key_default(label_vertical_offset, k[k_tag_label_vertical_offset], 2.0f);
  coder->KOF_encode_float_for_key_default(label_distance, k[k_tag_label_distance], 0.0f);
  coder->KOF_encode_double_for_key_default(label_angle, k[k_tag_label_angle], 0.0);
  coder->KOF_encode_double_for_key_default(label_rotation, k[k_tag_label_rotation], 0.0);
  // A null object writes no key. For the marker and label graphics, the decoder can read that
  // absence as "none".
  if (label_color) coder->KOF_encode_object_for_key(label_color, k[k_tag_label_color]);
  if (label_prefix) coder->KOF_encode_object_for_key(label_prefix, k[k_tag_label_prefix]);
  if (label_suffix) coder->KOF_encode_object_for_key(label_suffix, k[k_tag_label_suffix]);
  if (marker_graphic) coder->KOF_encode_object_for_key(marker_graphic, k[k_tag_marker_graphic]);
  if (label_graphic) coder->KOF_encode_object_for_key(label_graphic, k[k_tag_label_graphic]);
  coder->KOF_encode_double_for_key_default(marker_size_factor, k[k_tag_marker_size_factor], 1.0);
  coder->KOF_encode_double_for_key_default(marker_size_base, k[k_tag_marker_size_base], 1.0);
  coder->KOF_encode_double_for_key_default(marker_value_minimum, k[k_tag_marker_value_minimum], 0.0);
  coder->KOF_encode_double_for_key_default(marker_value_maximum, k[k_tag_marker_value_maximum], 0.0);
  if (tag_values) coder->KOF_encode_object_for_key(tag_values, k[k_tag_tag_values]);
  if (tag_texts) coder->KOF_encode_object_for_key(tag_texts, k[k_tag_tag_texts]);
  coder->KOF_encode_bool_for_key_default(tags_edited, k[k_tag_tags_edited], 0);
  if (marker_colors) coder->KOF_encode_object_for_key(marker_colors, k[k_tag_marker_colors]);
}

// Reads the fields back, passing each current value as the fallback. Another type of coder leaves
// the tag unchanged.
void HK_Point_Tag::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  if (!c) return;
  KOF_String **k = point_tag_keys()->elements;
  const int32_t mode = c->get_KOT_coder_history_type();
  KOT_Dictionary_Coder *nested = c->KOF_prepare_nested_coder_for(nullptr);
  ZQ_Ref<KOT_Graphic_Attachment> attachment((new KOT_Graphic_Attachment)->KOF_init());
  // Carries the data graphic's widget to the graphics that are decoded inside this tag.
  attachment->set_KOT_page_widget(data_graphic ? data_graphic->widget : nullptr);
  // The nested coder points at a local attachment while this method runs. The earlier reference
  // must be put back before returning, since the attachment is released then. An early return
  // added in between would leave a dangling pointer.
  ZQ_Root *saved_context = nested ? nested->attachment_reference : nullptr;
  if (nested) nested->attachment_reference = attachment.get();
  uint32_t s = 0;
  // An object of the wrong class is dropped by the coder; an owned field
  // then keeps a fresh object of its own.
  auto object = [&](auto *&field, ZQ_Class *cls, uint32_t key) {
    using T = std::remove_reference_t<decltype(*field)>;
    // The coder may hand back the object already in the field, and then there is nothing to
    // assign.
    ZQ_Root *read = c->KOT_decode_object_of_class_for_key_status(field, cls, k[key], &s);
    if (read != field) field = static_cast<T *>(read);
  };
  draws_markers = c->KOF_decode_bool_for_key_status(draws_markers, k[k_tag_draws_markers], &s);
  draws_labels = c->KOF_decode_bool_for_key_status(draws_labels, k[k_tag_draws_labels], &s);
  label_type = c->KOF_decode_unsigned_for_key_status(label_type, k[k_tag_label_type], &s);
  label_vertical_offset = c->KOF_decode_float_for_key_status(label_vertical_offset, k[k_tag_label_vertical_offset], &s);
  label_distance = c->KOF_decode_float_for_key_status(label_distance, k[k_tag_label_distance], &s);
  label_angle = c->KOF_decode_double_for_key_status(label_angle, k[k_tag_label_angle], &s);
  label_rotation = c->KOF_decode_double_for_key_status(label_rotation, k[k_tag_label_rotation], &s);
  object(label_color, KOT_Color_Value::KOF_class_record(), k_tag_label_color);
  if (!label_color) label_color = (new KOT_Color_Value)->KOF_init();
  object(label_prefix, KOF_String::KOF_class_record(), k_tag_label_prefix);
  if (!label_prefix) label_prefix = (new KOF_String)->KOF_init_with_capacity(128);
  object(label_suffix, KOF_String::KOF_class_record(), k_tag_label_suffix);
  if (!label_suffix) label_suffix = (new KOF_String)->KOF_init_with_capacity(128);
  object(marker_graphic, KOT_Graphic_Master::KOF_class_record(), k_tag_marker_graphic);
  // s holds the status of the latest read, so this test must directly follow the marker's. Unless
  // the mode is -1, a missing key means that the tag was saved without a marker.
  if (mode != -1 && s == KOF_NOT_FOUND) ZQ_RELEASE(marker_graphic);
  object(label_graphic, KOT_Graphic_Master::KOF_class_record(), k_tag_label_graphic);
  // This matters for a new tag, because initialising has already made a default label that the
  // archive may not have had.
  if (mode != -1 && s == KOF_NOT_FOUND) ZQ_RELEASE(label_graphic);
  marker_size_factor = c->KOF_decode_double_for_key_status(marker_size_factor, k[k_tag_marker_size_factor], &s);
  marker_size_base = c->KOF_decode_double_for_key_status(marker_size_base, k[k_tag_marker_size_base], &s);
  marker_value_minimum = c->KOF_decode_double_for_key_status(marker_value_minimum, k[k_tag_marker_value_minimum], &s);
  marker_value_maximum = c->KOF_decode_double_for_key_status(marker_value_maximum, k[k_tag_marker_value_maximum], &s);
  object(tag_values, KOF_Double_Array::KOF_class_record(), k_tag_tag_values);
  if (!tag_values) tag_values = (new KOF_Double_Array)->KOF_init_with_capacity(128);
  object(tag_texts, KOF_Widestring_List::KOF_class_record(), k_tag_tag_texts);
  if (!tag_texts) tag_texts = (new KOF_Widestring_List)->KOF_init();
  tags_edited = c->KOF_decode_bool_for_key_status(tags_edited, k[k_tag_tags_edited], &s);
  object(marker_colors, KOG_Hepta_Array::KOF_class_record(), k_tag_marker_colors);
  if (!marker_colors) marker_colors = static_cast<KOG_Hepta_Array *>((new KOG_Hepta_Array)->KOF_init());
  if (nested) nested->attachment_reference = saved_context;
  // Done last, when both the label graphic and label_color are settled: the tag's colour is copied
  // over the label's own text colour.
  if (HK_Graphic_Draw *draw = point_tag_draw_of(label_graphic))
    if (auto *label = dynamic_cast<HK_Label_Draw *>(draw); label && label->text_color && label_color)
      HK_set_color_record(label->text_color, HK_color_record(label_color));
}

// ---- Point list ----

HK_Point_List_Tag *HK_Point_List_Tag::HK_init_with_data_graphic(KOT_Graphic_Master *graphic) {
  if (!HK_Point_Tag::HK_init_with_data_graphic(graphic)) return nullptr;
  point_tag_kind_keys(0);
  // Until a list is supplied the count is zero and the tag draws nothing.
  view_point_list = nullptr;
  return this;
}

void HK_Point_List_Tag::HK_measure_labels() { measure_tag_labels(); }
void HK_Point_List_Tag::HK_draw_tags_in_context(ZQ_Root *context) {
  // A context that is not a drawing context casts to null, and draw_tags returns at once.
  draw_tags(dynamic_cast<HK_Drawing_Context *>(context));
}
KOF_String_List *HK_Point_List_Tag::get_KOF_key_table() { return point_tag_kind_keys(0); }

uint32_t HK_Point_List_Tag::tag_point_count() { return view_point_list ? view_point_list->count : 0; }

// The position comes straight from the list; an index past its end gives NaN, which the loops
// skip.
KOG_Float_Point HK_Point_List_Tag::tag_view_position(uint32_t index) {
  return view_point_list && index < view_point_list->count ? view_point_list->elements[index]
                                                           : KOG_Float_Point{NAN, NAN};
}

// Takes the coordinates from the polygon's source points, not from the view list, so entry i of
// both must describe the same point. If the source is shorter, the point is still drawn, but its
// coordinates are NaN.
KOG_Point HK_Point_List_Tag::tag_data_point(uint32_t index) {
  auto *source = data_graphic ? dynamic_cast<HK_Polygon_Source *>(data_graphic->source_part) : nullptr;
  KOG_Point_Array *points = source ? source->points : nullptr;
  return points && index < points->count ? points->elements[index] : KOG_Point{NAN, NAN};
}

// ---- Bezier nodes ----

HK_Bezier_Node_Tag *HK_Bezier_Node_Tag::HK_init_with_data_graphic(KOT_Graphic_Master *graphic) {
  // Keeps no list of its own: the queries below read the data graphic's parts on each call, so
  // they follow whatever segments those hold at that moment.
  if (!HK_Point_Tag::HK_init_with_data_graphic(graphic)) return nullptr;
  point_tag_kind_keys(1);
  return this;
}

void HK_Bezier_Node_Tag::HK_measure_labels() { measure_tag_labels(); }
void HK_Bezier_Node_Tag::HK_draw_tags_in_context(ZQ_Root *context) {
  draw_tags(dynamic_cast<HK_Drawing_Context *>(context));
}
KOF_String_List *HK_Bezier_Node_Tag::get_KOF_key_table() { return point_tag_kind_keys(1); }

// Counts one node for each view segment, and none when the graphic is not a trajectory or has no
// view segments yet.
uint32_t HK_Bezier_Node_Tag::tag_point_count() {
  auto *draw = data_graphic ? dynamic_cast<HK_Trajectory_Draw *>(data_graphic->draw_part) : nullptr;
  return draw && draw->view_segments ? draw->view_segments->count : 0;
}

KOG_Float_Point HK_Bezier_Node_Tag::tag_view_position(uint32_t index) {
  auto *draw = data_graphic ? dynamic_cast<HK_Trajectory_Draw *>(data_graphic->draw_part) : nullptr;
  KOG_Float_Bezier_Segment_Array *a = draw ? draw->view_segments : nullptr;
  // tag_data_point reads the same member of the source segment, so the coordinates shown belong to
  // the position drawn.
  return a && index < a->count ? a->elements[index].second : KOG_Float_Point{NAN, NAN};
}

KOG_Point HK_Bezier_Node_Tag::tag_data_point(uint32_t index) {
  auto *source = data_graphic ? dynamic_cast<HK_Trajectory_Source *>(data_graphic->source_part) : nullptr;
  KOG_Bezier_Segment_Array *a = source ? source->segments : nullptr;
  return a && index < a->count ? a->elements[index].second : KOG_Point{NAN, NAN};
}

// ---- What the tagged kinds' edit parts share ----

uint32_t HK_tagged_paint_kind(HK_Point_Tag *tag, HK_Graphic_Attributes *a) {
  if (tag && tag->draws_markers && tag->marker_graphic) return 3;
  if (a && a->fill_mode != 0) return 2;
  return a && a->stroke_mode != 0 ? 1 : 0;
}

// Follows the same order as HK_tagged_paint_kind, with the label colour added. The label is asked
// just when no marker is shown, so a marker without fill falls through to the graphic's own fill
// and then its stroke. The pointer returned is the one held by the tag or the attributes, with no
// new reference taken.
KOT_Color_Value *HK_tagged_paint_color(HK_Point_Tag *tag, HK_Graphic_Attributes *a) {
  if (tag && tag->marker_graphic && tag->draws_markers) {
    HK_Graphic_Draw *marker = point_tag_draw_of(tag->marker_graphic);
    if (marker && marker->attributes && marker->attributes->fill_mode != 0) return marker->attributes->fill_color;
  } else if (tag && tag->draws_labels && tag->label_type != HK_TAG_LABEL_NONE && tag->label_color) {
    return tag->label_color;
  }
  if (a && a->fill_mode != 0) return a->fill_color;
  if (a && a->stroke_mode != 0) return a->stroke_color;
  return nullptr;
}

// Returns the font held by the label's source, without taking a reference, or null when there is
// no tag, label or label source.
ZQ_Root *HK_point_tag_label_font(HK_Point_Tag *tag) {
  KOT_Graphic_Master *label = tag ? tag->label_graphic : nullptr;
  auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
  return source ? source->font : nullptr;
}

// Anything that is not a KOT_Font, null included, is ignored and the label keeps its font.
void HK_set_point_tag_label_font(HK_Point_Tag *tag, ZQ_Root *font) {
  KOT_Graphic_Master *label = tag ? tag->label_graphic : nullptr;
  auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
  if (auto *f = dynamic_cast<KOT_Font *>(font); source && f) source->set_HK_font(f);
}

// Passes the edit on to the marker and the label, either of which may be null or have no edit
// part.
void HK_point_tag_did_edit(HK_Point_Tag *tag, KOT_Palette_Resolver *resolver) {
  if (!tag) return;
  for (KOT_Graphic_Master *g : {tag->marker_graphic, tag->label_graphic})
    if (g && g->edit_part) g->edit_part->HK_did_edit(resolver);
}

// Acts on phase 1 alone, building the key tables and class records before a tag is first made or
// decoded.
extern "C" void HK_point_tag_class_setup(int32_t phase) {
  if (phase != 1) return;
  point_tag_keys();
  point_tag_kind_keys(0);
  point_tag_kind_keys(1);
  HK_Point_Tag_Variant_2::KOF_class_record();
  HK_Point_Tag_Variant_1::KOF_class_record();
}

ZQ_DEFINE_CLASS(HK_Point_Tag, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HK_Point_List_Tag, HK_Point_Tag, {}, {})
ZQ_DEFINE_CLASS(HK_Bezier_Node_Tag, HK_Point_Tag, {}, {})

void HK_point_tag_refresh_range(HK_Point_Tag *tag) {
  // Sets the scaling limits to the span of the values: 2, 8 and 5 give 2 and 8. Setting new values
  // does not do this, so it has to be called afterwards if the limits are to follow. Without
  // values the old limits stay, and if all values are equal the limits coincide, which turns
  // scaling off.
  KOF_Double_Array *values = tag ? tag->get_HK_tag_values() : nullptr;
  if (!values || values->length == 0) return;
  const KOF_Min_Max<double> range = values->KOF_double_array_minimum_and_maximum();
  tag->set_HK_marker_value_minimum(range.minimum);
  tag->set_HK_marker_value_maximum(range.maximum);
}
// Variant 2 derives from the point list tag and variant 1 from the Bezier node tag, so these
// numbers do not match the key table indices 0 and 1.
ZQ_DEFINE_CLASS(HK_Point_Tag_Variant_2, HK_Point_List_Tag, {}, {})
ZQ_DEFINE_CLASS(HK_Point_Tag_Variant_1, HK_Bezier_Node_Tag, {}, {})
