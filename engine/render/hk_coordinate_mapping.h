// The base of every coordinate mapping: a data rectangle placed on a view
// rectangle of the enclosing mapping, the seven diagonal affine maps
// derived from them (enclosing, device and view coordinates), conversions
// of points, sizes, rectangles and arrays, the point filter that thins
// dense polylines, pixel snapping and stroke outsets. Subclasses add a warp
// of data values (scale and offset, absolute value, polar angle and
// radius); here the warp is the identity.
#pragma once

#include "arrays/core/kog_types.h"
#include "foundation/text/kof_units.h"
#include "toolkit/model/image/kot_geometry_records.h"

class KOF_Double_Array;
class KOF_Float_Array;
class KOF_Unsigned_Array;
class KOG_Point_Array;
class KOG_Point_Array_Algorithms;
class KOG_Float_Point_Array;
class KOG_Bezier_Segment_Array;
class KOG_Float_Bezier_Segment_Array;
class HK_Coordinate_Value_Writer;
class HK_Page_Point_Mapping;

// Scale kinds of an axis.
enum HK_Scale_Type : uint32_t {
  HK_SCALE_NONE = 0,
  HK_SCALE_LINEAR = 1,
  HK_SCALE_LOGARITHMIC = 2,
  HK_SCALE_DATE = 3,
};

// Warp kinds: data used as they are, or passed through the warp first.
enum HK_Warp_Kind : uint32_t {
  HK_WARP_NONE = 1,
  HK_WARP_DATA_POINTS = 3,
};

// Stroke units of the attributes records.
enum HK_Stroke_Unit : int32_t {
  HK_STROKE_NONE = 0,
  HK_STROKE_DEVICE_PIXELS = 1,
  HK_STROKE_VIEW_POINTS = 2,
};

class HK_Coordinate_Mapping : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Coordinate_Mapping)

  // Fields in their fixed order.
  HK_Coordinate_Mapping *device_mapping = nullptr;     // not owned
  HK_Page_Point_Mapping *page_point_mapping = nullptr;  // not owned
  KOF_Dimension_Unit x_unit = {0, 0};
  KOF_Dimension_Unit y_unit = {0, 0};
  KOT_Affine enclosing_to_data = KOT_identity_affine();
  KOT_Affine data_to_device = KOT_identity_affine();
  KOT_Affine device_to_data = KOT_identity_affine();
  KOT_Affine data_to_view = KOT_identity_affine();
  KOT_Affine view_to_data = KOT_identity_affine();
  KOT_Affine device_to_enclosing = KOT_identity_affine();
  KOT_Affine enclosing_to_device = KOT_identity_affine();
  uint32_t warp_kind = HK_WARP_NONE;
  HK_Coordinate_Value_Writer *value_writer = nullptr;  // owned, made on first request
  KOT_Scale_Translate data_rect = {1, 1, 0, 0};
  KOT_Scale_Translate view_rect = {1, 1, 0, 0};
  double pixel_width = 1;
  double pixel_height = 1;

  HK_Coordinate_Mapping *KOF_init() override;

  static uint32_t HK_x_scale_type() { return HK_SCALE_NONE; }
  static uint32_t HK_y_scale_type() { return HK_SCALE_NONE; }

  // ---- Links, rectangles and properties ----
  void set_HK_device_mapping(HK_Coordinate_Mapping *mapping) { device_mapping = mapping; }
  HK_Coordinate_Mapping *get_HK_device_mapping() const { return device_mapping; }
  void set_HK_page_point_mapping(HK_Page_Point_Mapping *mapping) { page_point_mapping = mapping; }
  HK_Page_Point_Mapping *get_HK_page_point_mapping() const { return page_point_mapping; }
  virtual void HK_set_view_rect(KOG_Rect rect);
  virtual void HK_set_data_rect(KOG_Rect rect);
  KOG_Rect get_HK_union_reference_rect() const;
  // Recomputes the maps. A zero-size (or not finite) data, view or device
  // rectangle is refused with one report; the maps keep their last state.
  virtual void HK_update_maps();
  KOF_Dimension_Unit get_HK_x_unit() const { return x_unit; }
  void set_HK_x_unit(KOF_Dimension_Unit unit) { x_unit = unit; }
  KOF_Dimension_Unit get_HK_y_unit() const { return y_unit; }
  void set_HK_y_unit(KOF_Dimension_Unit unit) { y_unit = unit; }
  virtual void HK_copy_x_mapping(HK_Coordinate_Mapping *other);
  virtual void HK_copy_y_mapping(HK_Coordinate_Mapping *other);
  uint32_t get_HK_warp_kind() const { return warp_kind; }
  // The warp mode: 3 when points are warped before they are mapped.
  uint32_t get_HK_warp_mode() const { return get_HK_warp_kind(); }
  void set_HK_warp_kind(uint32_t kind) { warp_kind = kind; }
  HK_Coordinate_Value_Writer *get_HK_coordinate_value_writer();
  HK_Coordinate_Value_Writer *get_HK_created_value_writer() const { return value_writer; }
  KOT_Scale_Translate get_HK_data_rect() const { return data_rect; }
  KOT_Scale_Translate get_HK_view_rect() const { return view_rect; }
  double get_HK_pixel_width() const { return pixel_width; }
  double get_HK_pixel_height() const { return pixel_height; }

  KOT_Affine get_HK_enclosing_to_data_map() const { return enclosing_to_data; }
  void set_HK_enclosing_to_data_map(KOT_Affine map) { enclosing_to_data = map; }
  KOT_Affine get_HK_data_to_device_map() const { return data_to_device; }
  void set_HK_data_to_device_map(KOT_Affine map) { data_to_device = map; }
  KOT_Affine get_HK_device_to_data_map() const { return device_to_data; }
  void set_HK_device_to_data_map(KOT_Affine map) { device_to_data = map; }
  KOT_Affine get_HK_data_to_view_map() const { return data_to_view; }
  void set_HK_data_to_view_map(KOT_Affine map) { data_to_view = map; }
  KOT_Affine get_HK_view_to_data_map() const { return view_to_data; }
  void set_HK_view_to_data_map(KOT_Affine map) { view_to_data = map; }
  KOT_Affine get_HK_device_to_enclosing_map() const { return device_to_enclosing; }
  void set_HK_device_to_enclosing_map(KOT_Affine map) { device_to_enclosing = map; }
  KOT_Affine get_HK_enclosing_to_device_map() const { return enclosing_to_device; }
  void set_HK_enclosing_to_device_map(KOT_Affine map) { enclosing_to_device = map; }

  // ---- Affine conversions, in place (sizes are KOG_Point width, height) ----
  virtual void HK_point_to_view(KOG_Point *point);
  virtual void HK_scale_size_to_view(KOG_Point *size);
  virtual void HK_rect_to_view(KOG_Rect *rect);
  virtual void HK_point_from_view(KOG_Point *point);
  virtual void HK_scale_size_from_view(KOG_Point *size);
  virtual void HK_rect_from_view(KOG_Rect *rect);
  // The magnifier's name: a rectangle in view coordinates into data.
  void HK_view_rect_to_data(KOG_Rect *rect) { HK_rect_from_view(rect); }
  void HK_point_to_device(KOG_Point *point);
  void HK_scale_size_to_device(KOG_Point *size);
  void HK_rect_to_device(KOG_Rect *rect);
  void HK_map_rect_to_device(KOT_Scale_Translate *frame);
  void HK_point_from_device(KOG_Point *point);
  void HK_scale_size_from_device(KOG_Point *size);
  // A size in device pixels in view units: the page's point mapping's
  // scale (this mapping's own without one). Hit tests compare tolerances
  // so with view points and graphic rectangles; a data mapping's own scale
  // would give data units.
  void HK_scale_view_size_from_device(KOG_Point *size);
  void HK_rect_from_device(KOG_Rect *rect);
  void HK_map_rect_from_device(KOT_Scale_Translate *frame);
  void HK_point_from_enclosing(KOG_Point *point);
  void HK_scale_size_from_enclosing(KOG_Point *size);
  void HK_rect_from_enclosing(KOG_Rect *rect);
  virtual void HK_point_from_view_mode(KOG_Point *point, uint32_t mode);
  virtual void HK_point_from_device_mode(KOG_Point *point, uint32_t mode);
  void HK_data_to_view_transform(KOT_Affine *out) const { *out = data_to_view; }
  void HK_concat_data_to_view(KOT_Affine *t) const;

  // ---- Between two mappings (through device coordinates) ----
  void HK_point_to_mapping_point(HK_Coordinate_Mapping *other, KOG_Point *point);
  void HK_size_to_mapping_size(HK_Coordinate_Mapping *other, KOG_Point *size);
  void HK_rect_to_mapping_rect(HK_Coordinate_Mapping *other, KOG_Rect *rect);
  void HK_point_from_mapping_point(HK_Coordinate_Mapping *other, KOG_Point *point);
  void HK_size_from_mapping_size(HK_Coordinate_Mapping *other, KOG_Point *size);
  void HK_rect_from_mapping_rect(HK_Coordinate_Mapping *other, KOG_Rect *rect);

  // ---- Pixels ----
  void HK_outset_rect_by_pixels(KOG_Rect *rect, double n);
  void HK_snap_rect_to_pixels(KOG_Rect *rect);
  // The outset (dx, dy) a stroke of that width adds around a shape.
  KOG_Float_Point HK_stroke_outset_for_unit_width(int32_t unit, float width);

  // ---- Point arrays (the output is resized first) ----
  virtual void HK_map_points_to_view_into(KOG_Point_Array *points, KOG_Float_Point_Array *output);
  virtual void HK_map_points_filtered_into_tolerance(KOG_Point_Array *points, KOG_Float_Point_Array *output,
                                                     double tolerance);
  virtual void HK_map_points_from_view_into(KOG_Float_Point_Array *points, KOG_Point_Array *output);
  virtual void HK_map_segments_to_view_into(KOG_Bezier_Segment_Array *segments,
                                            KOG_Float_Bezier_Segment_Array *output);
  // Codes whose values are not all there end the walk.
  virtual void HK_map_path_values_to_view_codes_into(KOF_Double_Array *values, KOF_Unsigned_Array *codes,
                                                     KOF_Float_Array *output);
  virtual void HK_project_view_points(KOG_Float_Point_Array *points);

  // ---- Warp hooks (identity here) ----
  virtual void HK_warp_data_points_into(KOG_Point_Array *points, KOG_Point_Array *output);
  virtual void HK_unwarp_data_points_into(KOG_Point_Array *points, KOG_Point_Array *output);
  virtual void HK_warp_segments_into(KOG_Bezier_Segment_Array *segments, KOG_Bezier_Segment_Array *output);
  virtual void HK_unwarp_segments_into(KOG_Bezier_Segment_Array *segments, KOG_Bezier_Segment_Array *output);
  virtual void HK_warp_point_mode(KOG_Point *point, uint32_t mode);
  // One point from data to warped coordinates (inverse 0) or back (1).
  void HK_convert_warped_point_inverse(KOG_Point *point, uint32_t inverse) { HK_warp_point_mode(point, inverse); }
  virtual void HK_unwarp_rect(KOG_Rect *rect);

  // ---- Archive: x_unit, y_unit ----
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

 protected:
  ~HK_Coordinate_Mapping() override;
  // The writer this class makes on first request.
  virtual HK_Coordinate_Value_Writer *HK_make_value_writer();
  // Refuses a size that would be divided by (one report, answers NO).
  bool HK_sizes_usable(const KOT_Scale_Translate &a, const KOT_Scale_Translate &b, const char *what);
  // Maps every point through data-to-view without a warp.
  void HK_map_points_plain(const KOG_Point *in, uint32_t n, KOG_Float_Point *out) const;

 public:
  // A warp the point filter applies to each point it keeps, just before the
  // data-to-view map (the choices are made on the points as passed in).
  using HK_Filter_Warp = void (*)(const void *context, KOG_Point &point);

 protected:
  // The point filter proper: `points` holds at least 4 points and the
  // tolerance is above 0.
  void HK_filter_points_to_view(KOG_Point_Array *points, KOG_Float_Point_Array *output, double tolerance,
                                HK_Filter_Warp warp, const void *warp_context);
};

extern "C" void HK_coordinate_mapping_class_setup(int32_t phase);
