#include "engine/acquisition/hk_acquired_data_kinds.h"

#include "arrays/families/kog_float_point_array.h"
#include "arrays/families/kog_point_array.h"
#include "engine/acquisition/hk_backstore_row_store.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_part_helpers.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_drawing_context.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string_list.h"
#include "platform/fft/zqp_fft.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace hk_acquired_kinds {

// ---- Records and key tables (made once by the class set-up) ----

KOF_String_List *draw_keys() {
  static KOF_String_List *keys = hk_parts::make_key_table({"filter_tolerance"});
  return keys;
}

KOF_String_List *master_keys() {
  static KOF_String_List *keys = hk_parts::make_placeholder_table();
  return keys;
}

HK_Class_Information *curve_record() {
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Acquired_Data_Curve", 22}, {"HK_Acquired_Data_Curve_Source", 29}, {"HK_Acquired_Data_Curve_Draw", 27},
      {nullptr, 0},                   {nullptr, 0},                          {nullptr, 0},
      {nullptr, 0},                   {"HK_Function_Edit", 16},              HK_UNDEFINED_CLASS(HK_Function_Control),
      {nullptr, 0},                   {"ZQPUBLIC_Function", 17}};
  return HK_engine_class_information_for_run_mode(table);
}

HK_Class_Information *spectrum_record() {
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Acquired_Data_Spectrum", 25}, {"HK_Spectrum_Source", 18}, {"HK_Acquired_Data_Spectrum_Draw", 30},
      {nullptr, 0},                      {nullptr, 0},               {nullptr, 0},
      {nullptr, 0},                      {"HK_Function_Edit", 16},   HK_UNDEFINED_CLASS(HK_Function_Control),
      {nullptr, 0},                      {"ZQPUBLIC_Function", 17}};
  return HK_engine_class_information_for_run_mode(table);
}

HK_Class_Information *scatter_record() {
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Acquired_Data_Scatter", 24}, {"HK_Acquired_Data_Scatter_Source", 31},
      {"HK_Acquired_Data_Scatter_Draw", 29}, {nullptr, 0}, {nullptr, 0}, {nullptr, 0},
      {nullptr, 0}, {"HK_Scatter_Edit", 15}, HK_UNDEFINED_CLASS(HK_Scatter_Control),
      {nullptr, 0}, {"ZQPUBLIC_Scatter", 16}};
  return HK_engine_class_information_for_run_mode(table);
}

// ---- Rows of a store ----

KOF_Double_Array *channel_array(HK_Backstore_Row_Store *store, uint32_t channel) {
  if (!store || !store->channel_arrays || channel >= store->maximum_channel_count) return nullptr;
  return store->channel_arrays[channel];
}

KOF_Double_Array *time_array(HK_Backstore_Row_Store *store) {
  return store->time_axis_mode == 2 ? store->elapsed_times : store->times;
}

// The arrays a source reads: y, and x (nil for the ordinal number); the
// usable row count is the shortest of them.
struct Row_Arrays {
  KOF_Double_Array *y = nullptr;
  KOF_Double_Array *x = nullptr;
  uint32_t count = 0;
};

Row_Arrays row_arrays(HK_Backstore_Row_Store *store, int32_t x_kind, uint32_t x_channel, uint32_t y_channel) {
  Row_Arrays a;
  a.y = channel_array(store, y_channel);
  a.count = a.y ? a.y->length : 0;
  if (x_kind == HK_ACQUIRED_X_TIME)
    a.x = time_array(store);
  else if (x_channel != HK_ORDINAL_X_CHANNEL)
    a.x = channel_array(store, x_channel);
  if (a.x) a.count = std::min(a.count, a.x->length);
  else if (x_kind == HK_ACQUIRED_X_TIME || x_channel != HK_ORDINAL_X_CHANNEL)
    a.count = 0;  // the named x array does not exist: nothing to plot
  return a;
}

// The storage positions of a row range among `count` stored rows, in age
// order. In ring mode a range whose last position lies below its first
// wraps (first to the end, then from 0); positions are taken modulo the
// row count. Outside ring mode such a range names no rows.
std::vector<uint32_t> positions_of_range(HK_Backstore_Row_Store *store, uint32_t count, uint64_t range) {
  std::vector<uint32_t> rows;
  if (count == 0) return rows;
  uint32_t first = static_cast<uint32_t>(range), last = static_cast<uint32_t>(range >> 32);
  if (store->is_ring) {
    first %= count;
    last %= count;
    if (last < first) {
      rows.reserve(size_t(count - first) + last + 1);
      for (uint32_t i = first; i < count; ++i) rows.push_back(i);
      for (uint32_t i = 0; i <= last; ++i) rows.push_back(i);
      return rows;
    }
  } else {
    if (first >= count || last < first) return rows;
    last = std::min(last, count - 1);
  }
  rows.reserve(size_t(last - first) + 1);
  for (uint32_t i = first; i <= last; ++i) rows.push_back(i);
  return rows;
}

// The box of points (zero when there are none); NaN values are left out.
KOT_Rectangle box_of(const std::vector<KOG_Point> &points) {
  if (points.empty()) return {};
  KOT_Rectangle box = {{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
  for (const KOG_Point &p : points) {
    box.minimum.x = std::fmin(box.minimum.x, p.x);
    box.minimum.y = std::fmin(box.minimum.y, p.y);
    box.maximum.x = std::fmax(box.maximum.x, p.x);
    box.maximum.y = std::fmax(box.maximum.y, p.y);
  }
  if (!(box.minimum.x <= box.maximum.x)) box.minimum.x = box.maximum.x = 0;
  if (!(box.minimum.y <= box.maximum.y)) box.minimum.y = box.maximum.y = 0;
  return box;
}

// The points of the source's rows: (x, y) per row in age order, x the
// ordinal number without an x array.
template <class Source>
std::vector<KOG_Point> load_range_points(Source *source, bool *empty_channel) {
  Row_Arrays a = row_arrays(source->data_repository, source->x_kind, source->x_channel, source->y_channel);
  *empty_channel = a.count == 0;
  std::vector<KOG_Point> points;
  if (a.count == 0) return points;
  const std::vector<uint32_t> rows = positions_of_range(source->data_repository, a.count, source->row_range);
  points.resize(rows.size());
  for (size_t i = 0; i < rows.size(); ++i)
    points[i] = {a.x ? a.x->elements[rows[i]] : double(i), a.y->elements[rows[i]]};
  return points;
}

void store_points(KOG_Point_Array *array, const std::vector<KOG_Point> &points) {
  if (array) array->KOG_set_points_count(points.data(), static_cast<uint32_t>(points.size()));
}

void set_reference(ZQ_Root *master, const KOT_Rectangle &box) {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  if (m && m->bounds_part) m->bounds_part->bounds.reference = box;
}

template <class Source>
Source *source_of(ZQ_Root *master) {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  return m ? dynamic_cast<Source *>(m->source_part) : nullptr;
}

// Points into view coordinates through the mapping; copied as they stand
// without one.
void map_to_view(HK_Coordinate_Mapping *mapping, KOG_Point_Array *points, KOG_Float_Point_Array *output) {
  if (!points || !output) return;
  if (mapping) {
    mapping->HK_map_points_to_view_into(points, output);
    return;
  }
  std::vector<KOG_Float_Point> v(points->count);
  for (uint32_t i = 0; i < points->count; ++i)
    v[i] = {static_cast<float>(points->elements[i].x), static_cast<float>(points->elements[i].y)};
  output->KOG_set_float_points_count(v.data(), static_cast<uint32_t>(v.size()));
}

void empty_view_points(KOG_Float_Point_Array *view_points) {
  if (view_points) view_points->KOG_set_float_points_count(nullptr, 0);
}

// Line width 0.5 and segment-wise stroking, as the draw parts start.
void start_draw_attributes(HK_Graphic_Attributes *attributes) {
  if (!attributes) return;
  attributes->line_width = HK_ACQUIRED_LINE_WIDTH;
  attributes->does_segmentation_stroke = 1;
}

// The curve's and the spectrum's drawing: the edit part's cache or its
// tracking first on screen, then the view points stroked as x-ordered
// segments clipped to the visible range.
void draw_segments(HK_Function_Draw *draw, ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  auto *m = dynamic_cast<KOT_Graphic_Master *>(draw->master);
  if (!c || !m || !draw->does_draw || (c->is_printing && !draw->does_print)) return;
  if (KOT_Graphic_Edit *edit = m->edit_part; edit && !c->is_printing) {
    if (edit->KOT_draw_from_cache(c)) return;
    if (edit->is_tracking && edit->does_draw_through_edit_part) {
      edit->HK_draw_in_context(c);
      return;
    }
  }
  KOG_Float_Point_Array *points = draw->view_points;
  if (!points || points->count == 1) return;
  if (draw->attributes) draw->attributes->HK_apply_stroke_attributes_to(c);
  c->HK_begin_path();
  c->HK_add_segment_pairs(points);
  c->HK_stroke_path();
}

// An acquired source's repository members as it starts: no repository,
// channels 0 of the x kind, nothing loaded.
template <class Source>
void start_repository_members(Source *source, int32_t x_kind) {
  source->data_repository = nullptr;
  source->x_kind = x_kind;
  source->x_channel = source->y_channel = 0;
  source->is_loading = 0;
  source->row_range = 0;
  source->data_box = source->display_box = {};
}

// The curve's and the spectrum's pull from their repository: no points
// draw nothing; otherwise the points mapped into the view points (through
// the mapping's point filter at the tolerance when `filtered`), the data
// box as the reference rectangle and the view frame updated. NO when the
// source has no repository (the function draw's own pull is then due).
template <class Source>
bool pull_repository_points(HK_Function_Draw *draw, Source *source, bool filtered, double tolerance) {
  if (!source || !source->data_repository) return false;
  if (!source->points || source->points->count == 0) {
    draw->does_draw = 0;
    empty_view_points(draw->view_points);
    return true;
  }
  draw->does_draw = 1;
  if (!draw->view_points) return true;
  if (filtered && draw->coordinate_mapping)
    draw->coordinate_mapping->HK_map_points_filtered_into_tolerance(source->points, draw->view_points, tolerance);
  else
    map_to_view(draw->coordinate_mapping, source->points, draw->view_points);
  set_reference(draw->master, source->data_box);
  draw->HK_update_view_frame();
  return true;
}

template <class Source>
bool has_repository(Source *source) {
  return source && source->data_repository;
}

void encode_tolerance(KOF_Keyed_Coder *coder, double tolerance) {
  coder->KOF_prepare_nested_coder_for(nullptr);
  coder->KOF_encode_double_for_key_default(tolerance, draw_keys()->elements[0], HK_ACQUIRED_FILTER_TOLERANCE);
}

double decode_tolerance(KOF_Keyed_Coder *coder, double tolerance) {
  uint32_t status = 0;
  return coder->KOF_decode_double_for_key_status(tolerance, draw_keys()->elements[0], &status);
}

}  // namespace hk_acquired_kinds

using namespace hk_acquired_kinds;

// ---- Curve ----

HK_Acquired_Data_Curve_Source *HK_Acquired_Data_Curve_Source::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Function_Source::KOT_init_with_master(master_object)) return nullptr;
  start_repository_members(this, HK_ACQUIRED_X_TIME);
  return this;
}

void HK_Acquired_Data_Curve_Source::HK_load_points_from_repository() {
  if (!data_repository) return;
  bool empty = false;
  const std::vector<KOG_Point> points = load_range_points(this, &empty);
  store_points(this->points, points);
  data_box = display_box = box_of(points);
  set_reference(master, data_box);
}

HK_Acquired_Data_Curve_Draw *HK_Acquired_Data_Curve_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Function_Draw::KOT_init_with_master(master_object)) return nullptr;
  filter_tolerance = HK_ACQUIRED_FILTER_TOLERANCE;
  start_draw_attributes(attributes);
  return this;
}

void HK_Acquired_Data_Curve_Draw::HK_pull_source_data() {
  if (!pull_repository_points(this, source_of<HK_Acquired_Data_Curve_Source>(master), true, filter_tolerance))
    HK_Function_Draw::HK_pull_source_data();
}

void HK_Acquired_Data_Curve_Draw::HK_draw_in_context(ZQ_Root *context) {
  if (has_repository(source_of<HK_Acquired_Data_Curve_Source>(master)))
    draw_segments(this, context);
  else
    HK_Function_Draw::HK_draw_in_context(context);
}

KOF_String_List *HK_Acquired_Data_Curve_Draw::get_KOF_key_table() { return draw_keys(); }

void HK_Acquired_Data_Curve_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Function_Draw::KOF_encode_with_coder(coder);
  encode_tolerance(coder, filter_tolerance);
}

void HK_Acquired_Data_Curve_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Function_Draw::KOF_decode_values_from_coder(coder);
  filter_tolerance = decode_tolerance(coder, filter_tolerance);
}

HK_Class_Information *HK_Acquired_Data_Curve::HK_class_information() { return curve_record(); }

HK_Acquired_Data_Curve *HK_Acquired_Data_Curve::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  curve_record();
  if (!HK_Graphic_Master::KOT_init_with_owner_graphic(owner)) return nullptr;
  return this;
}

KOF_String_List *HK_Acquired_Data_Curve::get_KOF_key_table() { return master_keys(); }
KOF_String_List *HK_Acquired_Data_Curve_Source::get_KOF_key_table() { return master_keys(); }

// ---- Spectrum ----

HK_Spectrum_Source *HK_Spectrum_Source::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Function_Source::KOT_init_with_master(master_object)) return nullptr;
  start_repository_members(this, 1);
  fft_order = HK_SPECTRUM_DEFAULT_ORDER;
  spectrum_mode = HK_SPECTRUM_MAGNITUDE;
  sample_interval = 1.0;
  frequency_scaling = 1;
  return this;
}

void HK_Spectrum_Source::HK_load_points_from_repository() {
  if (!data_repository) return;
  auto nothing = [this] {
    store_points(points, {});
    data_box = display_box = {};
    set_reference(master, data_box);
  };
  // x only fills scratch points the transform overwrites: any x channel
  // that is missing reads as the ordinal number.
  const uint32_t x = x_channel == HK_ORDINAL_X_CHANNEL || channel_array(data_repository, x_channel) ? x_channel
                                                                                                   : HK_ORDINAL_X_CHANNEL;
  Row_Arrays a = row_arrays(data_repository, 1, x, y_channel);
  const uint32_t n = a.count;
  if (n == 0) return nothing();
  ZQP_FFT_Setup *setup = ZQP_fft_setup(fft_order + 1 > fft_order ? fft_order + 1 : 0);
  if (!setup) {
    std::printf("Spectral setup failed to create.\n");
    std::fflush(stdout);
    return nothing();
  }
  const size_t length = ZQP_fft_length(setup);
  // The newest rows up to the last position, at most `length`, in age order.
  uint32_t last = static_cast<uint32_t>(row_range >> 32);
  const uint32_t first = static_cast<uint32_t>(row_range);
  const bool ring = data_repository->is_ring;
  if (ring) last %= n;
  else last = std::min(last, n - 1);
  const uint32_t oldest = ring ? data_repository->ring_index % n : 0;
  const bool wrapped = ring && last < (first % n) && last < oldest;
  std::vector<uint32_t> rows;
  rows.reserve(std::min<size_t>(length, n));
  for (uint32_t i = last + 1; i-- > 0 && rows.size() < length;) rows.push_back(i);
  if (wrapped)
    for (uint32_t i = n; i-- > oldest && rows.size() < length;) rows.push_back(i);
  std::reverse(rows.begin(), rows.end());
  float *real = ZQP_fft_alloc(length);
  float *imaginary = ZQP_fft_alloc(length);
  if (!real || !imaginary) {
    std::printf("Spectral setup failed to make buffers.\n");
    std::fflush(stdout);
    ZQP_fft_free(real);
    ZQP_fft_free(imaginary);
    return nothing();
  }
  std::fill(real, real + length, 0.0f);
  std::fill(imaginary, imaginary + length, 0.0f);
  for (size_t k = 0; k < rows.size(); ++k) real[k] = static_cast<float>(a.y->elements[rows[k]]);
  ZQP_fft_forward_split(setup, real, imaginary);
  const size_t half = length / 2;
  const double step = frequency_scaling == 1 ? 1.0 / (double(length) * sample_interval) : 1.0;
  std::vector<KOG_Point> spectrum(half);
  for (size_t k = 0; k < half; ++k) {
    const double re = real[k], im = imaginary[k];
    double y;
    if (spectrum_mode == HK_SPECTRUM_PHASE)
      y = std::atan2(im, re);
    else if (spectrum_mode == HK_SPECTRUM_LOG_MAGNITUDE)
      y = 20.0 * std::log(std::sqrt(re * re + im * im));
    else
      y = std::sqrt(re * re + im * im);
    spectrum[k] = {double(k) * step, y};
  }
  ZQP_fft_free(real);
  ZQP_fft_free(imaginary);
  store_points(points, spectrum);
  data_box = display_box = box_of(spectrum);
  set_reference(master, data_box);
}

HK_Acquired_Data_Spectrum_Draw *HK_Acquired_Data_Spectrum_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Function_Draw::KOT_init_with_master(master_object)) return nullptr;
  filter_tolerance = HK_ACQUIRED_FILTER_TOLERANCE;
  start_draw_attributes(attributes);
  return this;
}

void HK_Acquired_Data_Spectrum_Draw::HK_pull_source_data() {
  if (!pull_repository_points(this, source_of<HK_Spectrum_Source>(master), false, filter_tolerance))
    HK_Function_Draw::HK_pull_source_data();
}

void HK_Acquired_Data_Spectrum_Draw::HK_draw_in_context(ZQ_Root *context) {
  if (has_repository(source_of<HK_Spectrum_Source>(master)))
    draw_segments(this, context);
  else
    HK_Function_Draw::HK_draw_in_context(context);
}

KOF_String_List *HK_Acquired_Data_Spectrum_Draw::get_KOF_key_table() { return draw_keys(); }

void HK_Acquired_Data_Spectrum_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Function_Draw::KOF_encode_with_coder(coder);
  encode_tolerance(coder, filter_tolerance);
}

void HK_Acquired_Data_Spectrum_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Function_Draw::KOF_decode_values_from_coder(coder);
  filter_tolerance = decode_tolerance(coder, filter_tolerance);
}

HK_Class_Information *HK_Acquired_Data_Spectrum::HK_class_information() { return spectrum_record(); }

HK_Acquired_Data_Spectrum *HK_Acquired_Data_Spectrum::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  spectrum_record();
  if (!HK_Graphic_Master::KOT_init_with_owner_graphic(owner)) return nullptr;
  return this;
}

KOF_String_List *HK_Acquired_Data_Spectrum::get_KOF_key_table() { return master_keys(); }
KOF_String_List *HK_Spectrum_Source::get_KOF_key_table() { return master_keys(); }

// ---- Scatter ----

HK_Acquired_Data_Scatter_Source *HK_Acquired_Data_Scatter_Source::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Scatter_Source::KOT_init_with_master(master_object)) return nullptr;
  center_type = HK_SCATTER_CENTER_OUTLINE;
  start_repository_members(this, HK_ACQUIRED_X_TIME);
  return this;
}

void HK_Acquired_Data_Scatter_Source::HK_load_points_from_repository() {
  if (!data_repository) return;
  bool empty = false;
  const std::vector<KOG_Point> points = load_range_points(this, &empty);
  store_points(this->points, points);
  display_box = box_of(points);
}

HK_Acquired_Data_Scatter_Draw *HK_Acquired_Data_Scatter_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  if (!HK_Scatter_Draw::KOT_init_with_master(master_object)) return nullptr;
  filter_tolerance = HK_ACQUIRED_FILTER_TOLERANCE;
  start_draw_attributes(attributes);
  return this;
}

void HK_Acquired_Data_Scatter_Draw::HK_pull_source_data() {
  auto *source = source_of<HK_Acquired_Data_Scatter_Source>(master);
  if (!source || !source->data_repository) {
    HK_Scatter_Draw::HK_pull_source_data();
    return;
  }
  if (!view_points) return;
  map_to_view(coordinate_mapping, source->points, view_points);
  set_reference(master, source->display_box);
}

void HK_Acquired_Data_Scatter_Draw::HK_draw_in_context(ZQ_Root *context) {
  auto *source = source_of<HK_Acquired_Data_Scatter_Source>(master);
  if (!source || !source->data_repository) {
    HK_Scatter_Draw::HK_draw_in_context(context);
    return;
  }
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  if (!c || !does_draw || (c->is_printing && !does_print)) return;
  // One point makes no line, and no points leave nothing to stroke.
  if (!view_points || view_points->count < 2) return;
  if (attributes) attributes->HK_apply_stroke_attributes_to(c);
  c->HK_begin_path();
  c->HK_add_polyline(view_points);
  c->HK_stroke_path();
}

KOF_String_List *HK_Acquired_Data_Scatter_Draw::get_KOF_key_table() { return draw_keys(); }

void HK_Acquired_Data_Scatter_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Scatter_Draw::KOF_encode_with_coder(coder);
  encode_tolerance(coder, filter_tolerance);
}

void HK_Acquired_Data_Scatter_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Scatter_Draw::KOF_decode_values_from_coder(coder);
  filter_tolerance = decode_tolerance(coder, filter_tolerance);
}

HK_Class_Information *HK_Acquired_Data_Scatter::HK_class_information() { return scatter_record(); }

HK_Acquired_Data_Scatter *HK_Acquired_Data_Scatter::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  scatter_record();
  if (!HK_Graphic_Master::KOT_init_with_owner_graphic(owner)) return nullptr;
  return this;
}

KOF_String_List *HK_Acquired_Data_Scatter::get_KOF_key_table() { return master_keys(); }
KOF_String_List *HK_Acquired_Data_Scatter_Source::get_KOF_key_table() { return master_keys(); }

extern "C" void HK_acquired_data_kinds_class_setup(int32_t phase) {
  if (phase != 1) return;
  draw_keys();
  master_keys();
  curve_record();
  spectrum_record();
  scatter_record();
}

ZQ_DEFINE_CLASS(HK_Acquired_Data_Curve_Source, HK_Function_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Acquired_Data_Curve_Draw, HK_Function_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_Acquired_Data_Curve, HK_Graphic_Master, {}, {})
ZQ_DEFINE_CLASS(HK_Spectrum_Source, HK_Function_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Acquired_Data_Spectrum_Draw, HK_Function_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_Acquired_Data_Spectrum, HK_Graphic_Master, {}, {})
ZQ_DEFINE_CLASS(HK_Acquired_Data_Scatter_Source, HK_Scatter_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Acquired_Data_Scatter_Draw, HK_Scatter_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_Acquired_Data_Scatter, HK_Graphic_Master, {}, {})
