// The public data graphics: function, scatter and trajectory plots,
// polygons, cubic Bézier curves, paths, point maps, circles and the shapes
// without data of their own. Appends write straight into the engine
// graphic's arrays (nothing redisplays; the caller asks once afterwards);
// the point classes name the data point under the pointer in their hit
// message.
#pragma once

#include "engine/public/zqpublic_graphic.h"

class HK_Point_Map_Source;
class HK_Point_Tag;
class KOF_Double_Array;
class KOG_Bezier_Segment_Array;
class KOG_Hepta_Array;
class KOG_Point_Array;

// The hit fields of the point classes: the data point under the pointer.
class ZQPUBLIC_Point_Hits {
 public:
  uint32_t hitVertexIndex = 0xFFFFFFFFu;
  uint32_t hitSegmentIndex = 0xFFFFFFFFu;
  double hitDataXValue = 0;
  double hitDataYValue = 0;

 protected:
  virtual ~ZQPUBLIC_Point_Hits() = default;
};

// What the point classes share: where their points live and how they are
// appended and emptied (points or curve segments; with colours and tags
// or without).
class ZQPUBLIC_Point_Graphic : public ZQPUBLIC_Graphic, public ZQPUBLIC_Point_Hits {
  ZQ_DECLARE_CLASS(ZQPUBLIC_Point_Graphic)

  ZQPUBLIC_Point_Graphic *init_HK_with_master(ZQ_Root *master) override;
  void emptyData() override;
  virtual void appendXValueYValue(double x, double y);
  virtual void appendSegmentRedGreenBlueAlpha(double red, double green, double blue, double alpha);
  virtual void appendMarkerRedGreenBlueAlpha(double red, double green, double blue, double alpha);
  virtual void appendBubbleValue(double value);
  void retrieveHitParameters() override;
  void resetHitParameters() override;
  void encodeHitMessage() override;

  // 1 when the data are curve segments (the middle point is the data point).
  virtual uint8_t HK_uses_curve_segments();
  // 1 when the kind has segment colours and a point tag.
  virtual uint8_t HK_has_colors_and_tags();
  // The engine graphic's arrays (nil when it has none).
  virtual KOG_Point_Array *HK_point_array();
  virtual KOG_Bezier_Segment_Array *HK_segment_array();
  virtual KOG_Hepta_Array *HK_segment_colors();
  virtual HK_Point_Tag *HK_point_tag();
};

class ZQPUBLIC_Function : public ZQPUBLIC_Point_Graphic {
  ZQ_DECLARE_CLASS(ZQPUBLIC_Function)
  const char *HK_public_title() override { return "Function"; }
  static ZQ_Root *HK_new_engine_graphic_in(ZQ_Root *parent);
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *context);
  static ZQ_Root *ZQPUBLIC_insert(ZQ_Root *context);
  static ZQ_Root *ZQPUBLIC_append(ZQ_Root *context);
  // Sorts the points by ascending x.
  virtual void sort();
  uint8_t HK_has_colors_and_tags() override { return 1; }
  KOG_Hepta_Array *HK_segment_colors() override;
  HK_Point_Tag *HK_point_tag() override;
};

class ZQPUBLIC_Scatter : public ZQPUBLIC_Point_Graphic {
  ZQ_DECLARE_CLASS(ZQPUBLIC_Scatter)
  const char *HK_public_title() override { return "Scatter"; }
  static ZQ_Root *HK_new_engine_graphic_in(ZQ_Root *parent);
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *context);
  static ZQ_Root *ZQPUBLIC_insert(ZQ_Root *context);
  static ZQ_Root *ZQPUBLIC_append(ZQ_Root *context);
  uint8_t HK_has_colors_and_tags() override { return 1; }
  KOG_Hepta_Array *HK_segment_colors() override;
  HK_Point_Tag *HK_point_tag() override;
};

class ZQPUBLIC_Trajectory : public ZQPUBLIC_Point_Graphic {
  ZQ_DECLARE_CLASS(ZQPUBLIC_Trajectory)
  const char *HK_public_title() override { return "Trajectory"; }
  static ZQ_Root *HK_new_engine_graphic_in(ZQ_Root *parent);
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *context);
  static ZQ_Root *ZQPUBLIC_insert(ZQ_Root *context);
  static ZQ_Root *ZQPUBLIC_append(ZQ_Root *context);
  uint8_t HK_uses_curve_segments() override { return 1; }
  uint8_t HK_has_colors_and_tags() override { return 1; }
  KOG_Bezier_Segment_Array *HK_segment_array() override;
  KOG_Hepta_Array *HK_segment_colors() override;
  HK_Point_Tag *HK_point_tag() override;
};

class ZQPUBLIC_Polygon : public ZQPUBLIC_Point_Graphic {
  ZQ_DECLARE_CLASS(ZQPUBLIC_Polygon)
  const char *HK_public_title() override { return "Polygon"; }
  static ZQ_Root *HK_new_engine_graphic_in(ZQ_Root *parent);
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *context);
  static ZQ_Root *ZQPUBLIC_insert(ZQ_Root *context);
  static ZQ_Root *ZQPUBLIC_append(ZQ_Root *context);
};

class ZQPUBLIC_CubicBezier : public ZQPUBLIC_Point_Graphic {
  ZQ_DECLARE_CLASS(ZQPUBLIC_CubicBezier)
  const char *HK_public_title() override { return "Cubic Bezier"; }
  static ZQ_Root *HK_new_engine_graphic_in(ZQ_Root *parent);
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *context);
  static ZQ_Root *ZQPUBLIC_insert(ZQ_Root *context);
  static ZQ_Root *ZQPUBLIC_append(ZQ_Root *context);
  uint8_t HK_uses_curve_segments() override { return 1; }
  KOG_Point_Array *HK_point_array() override { return nullptr; }
  KOG_Bezier_Segment_Array *HK_segment_array() override;
};

class ZQPUBLIC_Path : public ZQPUBLIC_Graphic {
  ZQ_DECLARE_CLASS(ZQPUBLIC_Path)
  const char *HK_public_title() override { return "Path"; }
  static ZQ_Root *HK_new_engine_graphic_in(ZQ_Root *parent);
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *context);
  static ZQ_Root *ZQPUBLIC_insert(ZQ_Root *context);
  static ZQ_Root *ZQPUBLIC_append(ZQ_Root *context);
  void emptyData() override;
  virtual void moveToXValueYValue(double x, double y);
  virtual void lineToXValueYValue(double x, double y);
  virtual void closePath();
  // 0 an octagon, 1 a rounded frame with a pointer in the reference
  // rectangle; other values do nothing.
  virtual void applyExampleType(uint32_t type);

 private:
  void append_point(uint32_t code, double x, double y);
};

class ZQPUBLIC_PointMap : public ZQPUBLIC_Graphic {
  ZQ_DECLARE_CLASS(ZQPUBLIC_PointMap)
  const char *HK_public_title() override { return "Point Map"; }
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *context);
  void emptyData() override;
  virtual void setGridXLengthXMinimumXMaximumYLengthYMinimumYMaximum(uint32_t x_length, double x_minimum,
                                                                     double x_maximum, uint32_t y_length,
                                                                     double y_minimum, double y_maximum);
  virtual void appendValue(double value);
  virtual void appendAmplitudeAngle(double amplitude, double angle);
  HK_Point_Map_Source *HK_point_map_source();
};

class ZQPUBLIC_Circle : public ZQPUBLIC_Graphic {
  ZQ_DECLARE_CLASS(ZQPUBLIC_Circle)
  const char *HK_public_title() override { return "Circle"; }
  static ZQ_Root *HK_new_engine_graphic_in(ZQ_Root *parent);
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *context);
  // Radians, each normalised into 0..2π; a start at 0 with an end at 0 or
  // 2π is the full circle, anything else a wedge.
  virtual void setWedgeStartAngleEndAngle(double start, double end);
};

class ZQPUBLIC_Curve : public ZQPUBLIC_Graphic {
  ZQ_DECLARE_CLASS(ZQPUBLIC_Curve)
  const char *HK_public_title() override { return "Curve"; }
  static ZQ_Root *HK_new_engine_graphic_in(ZQ_Root *parent);
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *context);
};

class ZQPUBLIC_Line : public ZQPUBLIC_Graphic {
  ZQ_DECLARE_CLASS(ZQPUBLIC_Line)
  const char *HK_public_title() override { return "Line"; }
  static ZQ_Root *HK_new_engine_graphic_in(ZQ_Root *parent);
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *context);
};

class ZQPUBLIC_Rectangle : public ZQPUBLIC_Graphic {
  ZQ_DECLARE_CLASS(ZQPUBLIC_Rectangle)
  const char *HK_public_title() override { return "Rectangle"; }
  static ZQ_Root *HK_new_engine_graphic_in(ZQ_Root *parent);
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *context);
  static ZQ_Root *ZQPUBLIC_insert(ZQ_Root *context);
  static ZQ_Root *ZQPUBLIC_append(ZQ_Root *context);
};

class ZQPUBLIC_Table : public ZQPUBLIC_Graphic {
  ZQ_DECLARE_CLASS(ZQPUBLIC_Table)
  const char *HK_public_title() override { return "Table"; }
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *context);
};

class ZQPUBLIC_GraphicAdapter : public ZQPUBLIC_Graphic {
  ZQ_DECLARE_CLASS(ZQPUBLIC_GraphicAdapter)
  const char *HK_public_title() override { return "Graphic Adapter"; }
  ZQPUBLIC_GraphicAdapter *init_HK_with_master(ZQ_Root *master) override;
  static ZQ_Root *ZQPUBLIC_stored(ZQ_Root *context);
  // The native view or value the adapter graphic's draw part wraps.
  virtual ZQ_Root *value();
};

// Wedge angles as the circle takes them: normalised into 0..2π.
double HK_normalized_wedge_angle(double angle);

extern "C" void ZQPUBLIC_data_class_setup(int32_t phase);
