/*
 * Converts points and single numbers to text and back, and builds closed or stepped outlines from
 * two curves. Reading goes through a small tokenizer that splits at white space, and at commas in
 * the comma mode, and it ends at the first token that is not a number. Writers collect the whole
 * text before they replace the target's contents. The instance methods look up the bound source's
 * point array by name, pass it to the static conversions, and after a change refresh the source
 * first and the draw part second.
 */
#include "engine/kinds/hk_point_data_text.h"

#include "arrays/families/kog_point_array.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_double_array.h"
#include "foundation/collections/kof_string.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

// Tokens longer than this are cut; the rest starts the next token.
constexpr uint32_t kPointTextTokenLimit = 127;
// Only the start of a token is read as a number.
constexpr uint32_t kPointTextNumberLimit = 31;

// Points into the caller's characters without copying them, so the string must stay alive and
// unchanged while the reader is in use. `at` only moves forward.
struct Point_Text_Reader {
  const char *text;
  uint32_t length;
  uint32_t at = 0;
  bool commas;

  // The cast is needed because isspace is undefined for negative char values. Runs of separators
  // count as one, so "1,,2" in the comma mode gives 1 and 2 with no empty field between them.
  bool separator(char c) const { return std::isspace(static_cast<unsigned char>(c)) || (commas && c == ','); }
  bool used_up() {
    while (at < length && separator(text[at])) ++at;
    return at >= length;
  }
  // The next token as a number; false at the end or when it does not convert.
  bool next(double *value) {
    if (used_up()) return false;
    const uint32_t start = at;
    while (at < length && at - start < kPointTextTokenLimit && !separator(text[at])) ++at;
    uint32_t n = at - start;
    // Only the parse is shortened. `at` already stands behind the whole token, so its remaining
    // characters are not read as another number.
    if (n > kPointTextNumberLimit) n = kPointTextNumberLimit;
    double v = 0;
    if (KOF_double_from_text(text + start, n, &v) == 0) return false;
    *value = v;
    return true;
  }
};

Point_Text_Reader point_text_reader(KOF_String *text, bool commas) {
  // A null string becomes length 0, so used_up() answers true before the null pointer is ever
  // read.
  return Point_Text_Reader{text ? text->get_KOF_characters() : nullptr, text ? text->length : 0, 0, commas};
}

void point_text_append_number(std::string &out, double value) {
  char buffer[32];
  const char *end = QC_pretty_format_double(buffer, value);  // answers the end of the text
  out.append(buffer, static_cast<size_t>(end - buffer));
}

void point_text_store(KOF_String *text, const std::string &out) {
  text->set_KOF_length(0);
  if (!out.empty()) text->KOF_append_characters_length(out.data(), static_cast<uint32_t>(out.size()));
}

}  // namespace

HK_Point_Data_Text *HK_Point_Data_Text::KOF_init() {
  if (!HK_Data_Text::KOF_init()) return nullptr;
  text_mode = HK_POINT_TEXT_MODE_PLAIN;
  return this;
}

HK_Point_Data_Text *HK_Point_Data_Text::HK_init_with_graphic(KOT_Graphic_Master *bound) {
  if (!HK_Data_Text::HK_init_with_graphic(bound)) return nullptr;
  text_mode = HK_POINT_TEXT_MODE_PLAIN;
  return this;
}

// ---- Conversions ----

void HK_Point_Data_Text::HK_write_points_to_text_mode(KOG_Point_Array *points, KOF_String *text, uint32_t) {
  if (!text) return;
  std::string out;
  const uint32_t n = points ? points->count : 0;
  out.reserve(static_cast<size_t>(n) * 40);
  for (uint32_t i = 0; i < n; ++i) {
    if (i) out += '\n';
    point_text_append_number(out, points->elements[i].x);
    out += ' ';
    point_text_append_number(out, points->elements[i].y);
  }
  point_text_store(text, out);
}

void HK_Point_Data_Text::HK_write_values_to_text_mode(KOF_Double_Array *values, KOF_String *text, uint32_t) {
  if (!text) return;
  std::string out;
  const uint32_t n = values ? values->length : 0;
  out.reserve(static_cast<size_t>(n) * 20);
  for (uint32_t i = 0; i < n; ++i) {
    if (i) out += '\n';
    point_text_append_number(out, values->elements[i]);
  }
  point_text_store(text, out);
}

void HK_Point_Data_Text::HK_read_text_into_points_mode(KOF_String *text, KOG_Point_Array *points, uint32_t mode) {
  if (!points) return;
  points->count = 0;
  points->KOF_ensure_capacity(128);
  // Any mode other than the comma mode separates at white space only, so "1,2" is then a single
  // token.
  Point_Text_Reader reader = point_text_reader(text, mode == HK_POINT_TEXT_MODE_COMMAS);
  // A point is appended only when both of its numbers were read: "1 2 3" gives the point (1, 2)
  // and drops the 3.
  double x = 0, y = 0;
  while (reader.next(&x) && reader.next(&y)) points->KOG_append_point(KOG_Point{x, y});
}

void HK_Point_Data_Text::HK_read_text_into_values_mode(KOF_String *text, KOF_Double_Array *values, uint32_t mode) {
  if (!values) return;
  values->set_KOF_length(0);
  Point_Text_Reader reader = point_text_reader(text, mode == HK_POINT_TEXT_MODE_COMMAS);
  double v = 0;
  while (reader.next(&v)) KOF_double_array_append(values, v);
}

void HK_Point_Data_Text::HK_read_x_text_y_text_into_points_mode(KOF_String *x_text, KOF_String *y_text,
                                                                KOG_Point_Array *points, uint32_t mode) {
  if (!points) return;
  // Emptied before the mode and the y text are checked, so an early return leaves no points rather
  // than the old ones.
  points->count = 0;
  if (mode != HK_POINT_TEXT_MODE_COMMAS || !y_text || y_text->length == 0) return;
  uint32_t commas = 0;
  for (uint32_t i = 0; i < y_text->length; ++i) commas += y_text->get_KOF_characters()[i] == ',';
  // A y text of "1,2,3" holds two commas and makes room for three points.
  points->KOF_ensure_capacity(commas + 1);
  Point_Text_Reader ys = point_text_reader(y_text, true);
  Point_Text_Reader xs = point_text_reader(x_text, true);
  double running_x = 0, y = 0, x = 0;
  while (ys.next(&y)) {
    // The y list decides how many points there are. With x "5" and y "1,2,3" the result is (5, 1),
    // (6, 2), (7, 3), and with no x text the x values are 1, 2, 3. An x token that does not
    // convert is used up and counts as missing.
    if (xs.next(&x))
      running_x = x;
    else
      running_x += 1;
    points->KOG_append_point(KOG_Point{running_x, y});
    if (ys.used_up()) break;
  }
}

void HK_step_outline_of_curves(KOG_Point_Array *a, KOG_Point_Array *b, double f, KOG_Point_Array *out) {
  if (!out) return;
  const uint32_t na = a ? a->count : 0, nb = b ? b->count : 0;
  std::vector<KOG_Point> steps;  // `out` may be one of the curves
  // This is the exact maximum: a curve of n points gives its first point, two for each of the n -
  // 1 gaps, and its last, which makes 2n.
  steps.reserve(2 * (static_cast<size_t>(na) + nb));
  // A curve with fewer than two points adds nothing. For (0, 0) and (10, 5) with f = 0.5 the steps
  // are (0, 0), (5, 0), (5, 5), (10, 5).
  if (na >= 2) {
    const KOG_Point *p = a->elements;
    steps.push_back(p[0]);
    for (uint32_t i = 1; i < na; ++i) {
      const double xs = p[i - 1].x + (p[i].x - p[i - 1].x) * f;
      steps.push_back({xs, p[i - 1].y});
      steps.push_back({xs, p[i].y});
    }
    steps.push_back(p[na - 1]);
  }
  if (nb >= 2) {
    const KOG_Point *q = b->elements;
    steps.push_back(q[nb - 1]);
    for (uint32_t i = nb - 1; i-- > 0;) {
      // Walking backward turns the fraction round. Between x = 0 and x = 10 with f = 0.25 the
      // forward riser is at 2.5, and backward 10 - 10 * 0.75 is 2.5 too, so both edges step at the
      // same place.
      const double xs = q[i + 1].x + (q[i].x - q[i + 1].x) * (1 - f);
      steps.push_back({xs, q[i + 1].y});
      steps.push_back({xs, q[i].y});
    }
    steps.push_back(q[0]);
  }
  out->KOG_set_points_count(steps.data(), static_cast<uint32_t>(steps.size()));
}

// ---- On the bound graphic ----

KOG_Point_Array *HK_Point_Data_Text::bound_points() const {
  ZQ_Root *answer = nullptr;
  if (!source_part || !KOT_send_for(source_part, "get_HK_points", '@', &answer)) return nullptr;
  return dynamic_cast<KOG_Point_Array *>(answer);
}

void HK_Point_Data_Text::refresh_bound_graphic() {
  if (source_part) source_part->HK_update_geometry();
  if (draw_part) draw_part->HK_pull_source_data();
}

void HK_Point_Data_Text::HK_write_data_text(KOF_String *text) {
  // Without bound points the writer gets null and leaves the text empty.
  HK_write_points_to_text_mode(bound_points(), text, text_mode);
}

void HK_Point_Data_Text::HK_read_data_text(KOF_String *text) {
  KOG_Point_Array *points = bound_points();
  if (!points) return;
  HK_read_text_into_points_mode(text, points, text_mode);
  refresh_bound_graphic();
}

void HK_Point_Data_Text::HK_read_x_text_y_text(KOF_String *x_text, KOF_String *y_text) {
  KOG_Point_Array *points = bound_points();
  if (!points) return;
  // In the plain mode this conversion only empties the points, and the refresh then shows an empty
  // graphic.
  HK_read_x_text_y_text_into_points_mode(x_text, y_text, points, text_mode);
  refresh_bound_graphic();
}

void HK_Point_Data_Text::HK_set_points_from_curve_and_reversed_curve(KOG_Point_Array *curve, KOG_Point_Array *reversed) {
  KOG_Point_Array *points = bound_points();
  if (!points) return;
  // Joined in a separate list, because either curve may be the bound array that is replaced below.
  std::vector<KOG_Point> joined;
  if (curve) joined.assign(curve->elements, curve->elements + curve->count);
  if (reversed)
    for (uint32_t i = reversed->count; i-- > 0;) joined.push_back(reversed->elements[i]);
  points->KOG_set_points_count(joined.data(), static_cast<uint32_t>(joined.size()));
  refresh_bound_graphic();
}

void HK_Point_Data_Text::HK_set_step_points_from_curve_and_reversed_curve_fraction(KOG_Point_Array *curve,
                                                                                   KOG_Point_Array *reversed,
                                                                                   double fraction) {
  KOG_Point_Array *points = bound_points();
  if (!points) return;
  HK_step_outline_of_curves(curve, reversed, fraction, points);
  refresh_bound_graphic();
}

extern "C" void HK_point_data_text_class_setup(int32_t phase) {
  if (phase == 1) HK_Point_Data_Text::KOF_class_record();
}

ZQ_DEFINE_CLASS(HK_Point_Data_Text, HK_Data_Text, {}, {})
