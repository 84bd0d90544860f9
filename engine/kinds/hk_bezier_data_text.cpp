/*
 * Converts a Bezier graphic's node array to text and back, and recomputes the nodes' handles from
 * their points. The instance methods ask the bound source for its array through bound_nodes on
 * each call and do nothing when there is none; the two static routines work on an array handed to
 * them, with no graphic bound. Text is built or parsed completely in a local buffer before the
 * target is replaced. Once nodes have changed, the source must update its geometry, and after a
 * reading the draw part pulls from the source, in that order.
 */
#include "engine/kinds/hk_bezier_data_text.h"

#include "arrays/families/kog_bezier_segment_array.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The cast matters: isspace is undefined for a negative char, which a byte above 127 becomes where
// char is signed.
bool bezier_text_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

void bezier_text_number(std::string &out, double value) {
  char buffer[32];
  const char *end = QC_pretty_format_double(buffer, value);
  // The formatter returns the end of what it wrote, so the length comes from the two pointers and
  // no terminator is relied on.
  out.append(buffer, static_cast<size_t>(end - buffer));
}

// NaN never counts as equal.
bool same_point(KOG_Point a, KOG_Point b) { return a.x == b.x && a.y == b.y; }

// One handle at C toward `side` along the direction `theta`; C itself when
// the neighbour is C, or when the handle would run off to infinity (the
// neighbour square to the direction).
KOG_Point handle_toward(KOG_Point c, KOG_Point side, double theta, double smoothness) {
  if (same_point(side, c)) return c;
  const double dx = side.x - c.x, dy = side.y - c.y;
  const double cosine = std::cos(theta - std::atan2(dy, dx));
  if (std::fabs(cosine) < 1e-12) return c;
  // Dividing by the cosine makes the handle's projection on the line to the neighbour equal to
  // half the distance times the smoothness. With C (0, 0), side (4, 0), theta 60 degrees and
  // smoothness 1, d is 4 * 0.5 / 0.5 = 4 and the handle lies at about (2, 3.46), above the
  // midpoint. A negative cosine makes d negative, which keeps the handle on the neighbour's side.
  const double d = std::hypot(dx, dy) * 0.5 * smoothness / cosine;
  return KOG_Point{c.x + std::cos(theta) * d, c.y + std::sin(theta) * d};
}

// Both handles of a node at C between B and D.
void handles_between(KOG_Point b, KOG_Point c, KOG_Point d, double smoothness, KOG_Point *in, KOG_Point *out) {
  // Coinciding neighbours give no direction to follow, so both handles collapse onto the point.
  if (same_point(b, d)) {
    *in = *out = c;
    return;
  }
  // Both handles lie on one line through C parallel to B-D, so the two segments share a tangent
  // there; their lengths still differ with the distance to each neighbour.
  const double theta = std::atan2(d.y - b.y, d.x - b.x);
  *out = handle_toward(c, d, theta, smoothness);
  *in = handle_toward(c, b, theta + M_PI, smoothness);
}

}  // namespace

HK_Bezier_Data_Text *HK_Bezier_Data_Text::KOF_init() {
  if (!HK_Data_Text::KOF_init()) return nullptr;
  is_closed = 1;
  text_mode = 1;
  return this;
}

HK_Bezier_Data_Text *HK_Bezier_Data_Text::HK_init_with_graphic(KOT_Graphic_Master *bound) {
  if (!HK_Data_Text::HK_init_with_graphic(bound)) return nullptr;
  is_closed = 1;
  text_mode = 1;
  return this;
}

void HK_Bezier_Data_Text::HK_write_nodes_to_text_mode(KOG_Bezier_Segment_Array *nodes, KOF_String *text, uint32_t) {
  if (!text) return;
  std::string out;
  // A null array counts as one without nodes and leaves the text empty.
  const uint32_t n = nodes ? nodes->count : 0;
  out.reserve(size_t(n) * HK_BEZIER_TEXT_NODE_ROOM);
  for (uint32_t i = 0; i < n; ++i) {
    if (i) out.push_back('\n');
    const KOG_Bezier_Segment &s = nodes->elements[i];
    const double values[6] = {s.first.x, s.first.y, s.second.x, s.second.y, s.third.x, s.third.y};
    for (int k = 0; k < 6; ++k) {
      if (k) out.push_back(' ');
      bezier_text_number(out, values[k]);
    }
  }
  text->set_KOF_length(0);
  if (!out.empty()) text->KOF_append_characters_length(out.data(), static_cast<uint32_t>(out.size()));
}

void HK_Bezier_Data_Text::HK_read_nodes_from_text_into_mode(KOF_String *text, KOG_Bezier_Segment_Array *nodes,
                                                           uint32_t) {
  if (!nodes) return;
  std::vector<KOG_Bezier_Segment> read;
  read.reserve(HK_BEZIER_TEXT_READ_ROOM);
  const char *chars = text ? text->get_KOF_characters() : nullptr;
  const uint32_t length = text && chars ? text->length : 0;
  uint32_t at = 0;
  // The next token as a number; false at the end or when it does not parse.
  auto next = [&](double *value) {
    while (at < length && bezier_text_space(chars[at])) ++at;
    if (at >= length) return false;
    const uint32_t start = at;
    while (at < length && !bezier_text_space(chars[at])) ++at;
    // A longer token is cut for parsing only; the position has already passed all of it, so its
    // tail is not taken for the next number.
    const uint32_t n = std::min(at - start, HK_BEZIER_TEXT_TOKEN_LIMIT);
    return KOF_double_from_text(chars + start, n, value) != 0;
  };
  for (;;) {
    double v[6];
    bool whole = true;
    for (double &x : v)
      if (!(whole = next(&x))) break;
    // A node counts only with all six numbers: from 14 numbers come two nodes, and the last two
    // are dropped.
    if (!whole) break;
    read.push_back(KOG_Bezier_Segment{{v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}});
  }
  if (!read.empty()) read.front().first = read.front().second;
  if (read.size() > 1) read.back().third = read.back().second;
  // Runs for null, empty or unreadable text too, so the array then ends up with no nodes.
  nodes->KOG_set_bezier_segments_count(read.data(), static_cast<uint32_t>(read.size()));
}

KOG_Bezier_Segment_Array *HK_Bezier_Data_Text::bound_nodes() const {
  if (!source_part) return nullptr;
  // The spline's accessor; the trajectory answers it under its own name too.
  const ZQ_Selector selector = ZQ_SEL("get_HK_bezier_nodes");
  // Asked before performing, since the bound source can be of a kind that has no nodes. An answer
  // of another class becomes null in the cast below.
  if (!source_part->KOF_responds_to_selector(selector)) return nullptr;
  ZQ_Root *answer = nullptr;
  if (!source_part->KOF_perform_selector_with_arguments(selector, "@", nullptr, &answer)) return nullptr;
  return dynamic_cast<KOG_Bezier_Segment_Array *>(answer);
}

void HK_Bezier_Data_Text::HK_write_data_text(KOF_String *text) {
  // Without a node array the text is left as it was, whereas an empty array clears it.
  if (KOG_Bezier_Segment_Array *nodes = bound_nodes()) HK_write_nodes_to_text_mode(nodes, text, text_mode);
}

void HK_Bezier_Data_Text::HK_read_data_text(KOF_String *text) {
  KOG_Bezier_Segment_Array *nodes = bound_nodes();
  if (!nodes) return;
  HK_read_nodes_from_text_into_mode(text, nodes, text_mode);
  // A node array was found, so source_part is not null here. The geometry comes first because the
  // draw part pulls from the source.
  source_part->HK_update_geometry();
  if (draw_part) draw_part->HK_pull_source_data();
}

void HK_Bezier_Data_Text::HK_smooth_nodes(double smoothness) {
  KOG_Bezier_Segment_Array *nodes = bound_nodes();
  if (!nodes) return;
  const uint32_t n = nodes->count;
  KOG_Bezier_Segment *s = nodes->elements;
  if (n == 1 || n == 2) {
    // One or two nodes get no curvature whatever the smoothness: each handle goes on its point.
    for (uint32_t i = 0; i < n; ++i) s[i].first = s[i].third = s[i].second;
  } else if (n > 2) {
    auto *draw = dynamic_cast<HK_Graphic_Draw *>(draw_part);
    HK_Coordinate_Mapping *mapping = draw ? draw->coordinate_mapping : nullptr;
    const bool warp = mapping && mapping->get_HK_warp_kind() == HK_WARP_DATA_POINTS;
    // With a warp on the data points the handles are computed in warped space, then converted back
    // below, so the curve is smooth as mapped.
    if (warp) mapping->HK_warp_segments_into(nodes, nodes);
    // Fetched again because the mapping was given the array to write into and its storage may have
    // moved.
    s = nodes->elements;
    std::vector<KOG_Point> p(n);
    for (uint32_t i = 0; i < n; ++i) p[i] = s[i].second;
    KOG_Point ignored{};
    // First node: the in handle on the point.
    s[0].first = p[0];
    // In a closed outline the last node repeats the first, so the node before p[0] is p[n - 2];
    // with n = 5 that is p[3]. In an open one p[0] stands in for it, and the handle points
    // straight at p[1]: from (0, 0) to (10, 0) with smoothness 0.6 it lands on (3, 0).
    const KOG_Point b0 = is_closed ? p[n - 2] : p[0];
    if (same_point(b0, p[1]) || same_point(p[1], p[0])) s[0].third = p[0];
    else handles_between(b0, p[0], p[1], smoothness, &ignored, &s[0].third);
    for (uint32_t i = 1; i + 1 < n; ++i) handles_between(p[i - 1], p[i], p[i + 1], smoothness, &s[i].first, &s[i].third);
    // Last node: the out handle on the point.
    s[n - 1].third = p[n - 1];
    // Mirrors the first node: past the repeated end of a closed outline comes p[1].
    const KOG_Point dn = is_closed ? p[1] : p[n - 1];
    if (same_point(dn, p[n - 2]) || same_point(p[n - 1], p[n - 2])) s[n - 1].first = p[n - 1];
    else handles_between(p[n - 2], p[n - 1], dn, smoothness, &s[n - 1].first, &ignored);
    if (warp) mapping->HK_unwarp_segments_into(nodes, nodes);
  }
  source_part->HK_update_geometry();
}

extern "C" void HK_bezier_data_text_class_setup(int32_t phase) {
  // Other phases do nothing.
  if (phase == 1) HK_Bezier_Data_Text::KOF_class_record();
}

ZQ_DEFINE_CLASS(HK_Bezier_Data_Text, HK_Data_Text, {}, {})
