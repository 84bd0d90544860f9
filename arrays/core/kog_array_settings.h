// The text stream that prints value-array elements: one printf format per
// element record. Printing a value array on it (KOF_print_to:) writes the
// braces and separators and hands each element to the printer below. The
// printers write to standard output in the C locale. Formats are borrowed:
// the stream keeps the pointer it is given.
#pragma once

#include "arrays/core/kog_types.h"
#include "foundation/core/kof_stream.h"

class KOG_Array_Settings : public KOF_Stream {
  ZQ_DECLARE_CLASS(KOG_Array_Settings)

  const char *float_point_format = "%g %g";
  const char *float_point_pair_format = "%g %g %g %g";
  const char *float_bezier_segment_format = "%g %g %g %g %g %g";
  const char *float3_format = "%g %g %g";
  const char *point_format = "%g %g";
  const char *rect_format = "%g %g %g %g";
  const char *bezier_segment_format = "%g %g %g %g %g %g";
  const char *point3d_format = "%g %g %g";
  const char *byte_quad_format = "%03u %03u %03u %03u";
  // Colour records: type, the five components, index.
  const char *hepta_format = "%u %g %g %g %g %g %u";

  // The class's one shared instance, made on first use.
  static KOG_Array_Settings *get_KOF_shared_stream();

  KOG_Array_Settings *KOF_init() override;

  const char *get_KOG_float_point_format() const { return float_point_format; }
  void set_KOG_float_point_format(const char *format) { float_point_format = format; }
  const char *get_KOG_float_point_pair_format() const { return float_point_pair_format; }
  void set_KOG_float_point_pair_format(const char *format) { float_point_pair_format = format; }
  const char *get_KOG_float_bezier_segment_format() const { return float_bezier_segment_format; }
  void set_KOG_float_bezier_segment_format(const char *format) { float_bezier_segment_format = format; }
  const char *get_KOG_float3_format() const { return float3_format; }
  void set_KOG_float3_format(const char *format) { float3_format = format; }
  const char *get_KOG_point_format() const { return point_format; }
  void set_KOG_point_format(const char *format) { point_format = format; }
  const char *get_KOG_rect_format() const { return rect_format; }
  void set_KOG_rect_format(const char *format) { rect_format = format; }
  const char *get_KOG_bezier_segment_format() const { return bezier_segment_format; }
  void set_KOG_bezier_segment_format(const char *format) { bezier_segment_format = format; }
  const char *get_KOG_point3d_format() const { return point3d_format; }
  void set_KOG_point3d_format(const char *format) { point3d_format = format; }
  const char *get_KOG_byte_quad_format() const { return byte_quad_format; }
  void set_KOG_byte_quad_format(const char *format) { byte_quad_format = format; }
  const char *get_KOG_hepta_format() const { return hepta_format; }
  void set_KOG_hepta_format(const char *format) { hepta_format = format; }

  // Printers with the stored format, and with a format given first (the
  // byte quad: element first, format second). A format must consume exactly
  // the numbers its printer passes (floats are widened to double).
  virtual void KOG_print_float_point(KOG_Float_Point e);
  virtual void KOG_print_with_format_float_point(const char *format, KOG_Float_Point e);
  virtual void KOG_print_float_point_pair(KOG_Float_Point_Pair e);
  virtual void KOG_print_with_format_float_point_pair(const char *format, KOG_Float_Point_Pair e);
  virtual void KOG_print_float_bezier_segment(KOG_Float_Bezier_Segment e);
  virtual void KOG_print_with_format_float_bezier_segment(const char *format, KOG_Float_Bezier_Segment e);
  virtual void KOG_print_float3(KOG_Float3 e);
  virtual void KOG_print_with_format_float3(const char *format, KOG_Float3 e);
  virtual void KOG_print_point(KOG_Point e);
  virtual void KOG_print_with_format_point(const char *format, KOG_Point e);
  virtual void KOG_print_rect(KOG_Rect e);
  virtual void KOG_print_with_format_rect(const char *format, KOG_Rect e);
  virtual void KOG_print_bezier_segment(KOG_Bezier_Segment e);
  virtual void KOG_print_with_format_bezier_segment(const char *format, KOG_Bezier_Segment e);
  virtual void KOG_print_point3d(KOG_Point3D e);
  virtual void KOG_print_with_format_point3d(const char *format, KOG_Point3D e);
  // The word's bytes from the lowest up.
  virtual void KOG_print_byte_quad(uint32_t word);
  virtual void KOG_print_byte_quad_format(uint32_t word, const char *format);
  virtual void KOG_print_hepta(KOG_Color_Record e);
  virtual void KOG_print_with_format_hepta(const char *format, KOG_Color_Record e);
};

extern "C" void KOG_array_settings_class_setup(int32_t mode);
