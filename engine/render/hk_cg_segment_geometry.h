// The polyline and segment geometry of the cairo drawing context, as free
// functions over a cairo context and a small record of the context's state:
// plain polylines, polylines with gaps at non-finite points, data polylines
// cut to the bounds' x range, culled (and optionally pixel-snapped) segment
// pairs, segments between two arrays, bands, Bézier node curves and
// per-segment coloured polylines and curves. Counts and indices are
// checked against the lengths given; a count that does not fit the
// operation is reported through the target and only what fits is drawn.
#pragma once

#include <cstdint>

#include "arrays/core/kog_types.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/image/kot_geometry_records.h"

typedef struct _cairo cairo_t;

// What a segment operation reads of its drawing context and how it paints.
struct HK_Segment_Target {
  cairo_t *device = nullptr;
  void *info = nullptr;
  // Strokes the whole current path at once in the stroke colour and
  // clears it.
  void (*stroke_now)(void *info) = nullptr;
  // Fills the whole current path at once (non-zero rule) in the fill colour
  // and clears it.
  void (*fill_now)(void *info) = nullptr;
  // Sends a stroke colour to the device without recording it.
  void (*send_stroke_color)(void *info, const KOT_Color_Record &record) = nullptr;
  // Reports a count or index that does not fit (one line on the console).
  void (*report)(void *info, const char *note) = nullptr;

  bool segmentwise = false;
  bool pixel_alignment = false;
  bool culling = true;
  KOT_Float_Box bounds = {{0, 0}, {0, 0}};
  float line_width = 0;
  KOT_Affine transform = KOT_identity_affine();
  KOT_Affine inverse = KOT_identity_affine();
  // Elements added to the path: in and out.
  uint32_t element_count = 0;
  // The context's stroke colour: in; out when a coloured polyline leaves
  // the device in the colour of its last record.
  KOT_Color_Record stroke_color = {};
};

// Modes of the gap polylines and curves.
enum HK_Gap_Mode : uint8_t {
  HK_GAP_SKIP = 0,   // join across non-finite points
  HK_GAP_BREAK = 1,  // start a new subpath after them
};

// Modes of the band.
enum HK_Band_Mode : uint8_t {
  HK_BAND_OPEN = 0,
  HK_BAND_RING = 1,  // one more quadrilateral closes the band
};

// The alpha of a double colour record that decides whether its segment is
// drawn: component 4 for RGB, 5 for CMYK, 2 for gray, 0 for other types.
double HK_segment_color_alpha(const KOG_Color_Record &record);
// The record narrowed to a colour record (index type 0, the record's index).
KOT_Color_Record HK_segment_color_record(const KOG_Color_Record &record);

void HK_segments_add_line_segments(HK_Segment_Target &t, const KOG_Float_Point *points, uint32_t n);
void HK_segments_add_polyline(HK_Segment_Target &t, const KOG_Float_Point *points, uint32_t n);
void HK_segments_add_polyline_with_gaps(HK_Segment_Target &t, const KOG_Float_Point *points, uint32_t n,
                                        uint8_t mode);
void HK_segments_add_segment_pairs(HK_Segment_Target &t, const KOG_Float_Point *points, uint32_t n);
void HK_segments_add_aligned_segments(HK_Segment_Target &t, const KOG_Float_Point *points, uint32_t n);
void HK_segments_add_polyline_culled(HK_Segment_Target &t, const KOG_Float_Point *points, uint32_t n);
void HK_segments_add_segments_between(HK_Segment_Target &t, const KOG_Float_Point *first, uint32_t a,
                                      const KOG_Float_Point *second, uint32_t b, bool finite_only);
void HK_segments_add_band(HK_Segment_Target &t, const KOG_Float_Point *first, uint32_t a,
                          const KOG_Float_Point *second, uint32_t b, uint8_t mode);
void HK_segments_add_bezier_nodes(HK_Segment_Target &t, const KOG_Float_Bezier_Segment *nodes, uint32_t n);
void HK_segments_add_bezier_nodes_with_gaps(HK_Segment_Target &t, const KOG_Float_Bezier_Segment *nodes,
                                            uint32_t n, uint8_t mode);
// Step 0 draws every segment, else every (step + 1)-th; each colour serves
// `stride` consecutive segments (a stride of 0 is refused with a report).
void HK_segments_add_colored_polyline(HK_Segment_Target &t, const KOG_Float_Point *points, uint32_t n,
                                      const KOG_Color_Record *colors, uint32_t c, uint32_t step,
                                      uint32_t stride);
void HK_segments_add_colored_bezier_nodes(HK_Segment_Target &t, const KOG_Float_Bezier_Segment *nodes,
                                          uint32_t n, const KOG_Color_Record *colors, uint32_t c);
