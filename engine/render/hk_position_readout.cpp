/*
 * Snaps positions to a step grid, moves pasted graphics one step away, writes cursor positions as
 * text and archives the settings behind these. The point methods change the caller's point in
 * place and treat each axis on its own. The text method needs readout_mapping for the axis names,
 * number formatting and default units, while units_converter is optional. Encoding and decoding
 * look up their keys in one shared table, and decoding also accepts an older form with a single
 * display unit for both axes.
 */
#include "engine/render/hk_position_readout.h"

#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_coordinate_value_writer.h"
#include "engine/render/internal/hk_archive_support.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/text/kof_units.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/core/zq_method.h"

#include <cmath>

namespace {

std::once_flag key_table_once;
KOF_String_List *key_table = nullptr;

// Each value is the index of its name in keys(), so both lists must keep the same order. A name
// inserted in one list alone would make the later fields use a neighbour's key.
enum {
  k_x_snap, k_x_grid_origin, k_x_snap_step, k_x_major_step, k_y_grid_origin, k_y_snap, k_y_snap_step,
  k_y_major_step, k_x_display_unit, k_x_display_offset, k_x_display_factor, k_y_display_unit,
  k_y_display_offset, k_y_display_factor, k_readout_reserved, k_display_factor, k_display_unit_code,
};

// Builds the table on first use. std::call_once makes threads that arrive together wait for the
// one build, so callers need not rely on the class setup having run.
KOF_String_List *keys() {
  std::call_once(key_table_once, [] {
    static const char *const names[] = {
        "x_snap", "x_grid_origin", "x_snap_step", "x_major_step", "y_grid_origin", "y_snap",
        "y_snap_step", "y_major_step", "x_display_unit", "x_display_offset", "x_display_factor",
        "y_display_unit", "y_display_offset", "y_display_factor", "readout_reserved", "display_factor",
        "display_unit_code"};
    key_table = hk_archive::make_key_table(names, 17);
  });
  return key_table;
}

KOF_String *key(int i) { return keys()->elements[i]; }

// A step an archive may hold as 0, or one that is not finite, gives no
// grid to snap to.
bool snaps_with(uint8_t snapping, double step) { return snapping && step != 0 && std::isfinite(step); }

// Rounds to a multiple of step counted from 0, mirrored so that halves move outwards: with step 1,
// 2.5 gives floor(3.0) = 3 and -2.5 gives ceil(-3.0) = -3. Zero and NaN fail both tests and come
// back unchanged. The step must not be 0, which the caller rules out with snaps_with.
double snap(double v, double step) {
  if (v > 0) return std::floor(v / step + 0.5) * step;
  if (v < 0) return std::ceil(v / step - 0.5) * step;
  return v;
}

// The cast keeps bytes above 127 from turning negative where char is signed.
void append_ascii(KOF_Widestring *out, const char *text) {
  for (; *text; ++text) out->KOF_widestring_append_element(static_cast<unsigned char>(*text));
}

}  // namespace

HK_Position_Readout *HK_Position_Readout::KOF_init() {
  ZQ_Root::KOF_init();
  keys();
  x_snapping = y_snapping = 0;
  x_grid_origin = y_grid_origin = 0;
  x_snap_step = y_snap_step = 1;
  x_major_step = y_major_step = 1;
  x_display_unit = y_display_unit = KOF_Unit{0, 0};
  x_display_offset = y_display_offset = 0;
  x_display_factor = y_display_factor = 1;
  readout_mapping = nullptr;
  units_converter = nullptr;
  // A repeated init resets the settings but keeps the buffer, which would otherwise leak.
  if (!work_text) work_text = (new KOF_Widestring)->KOF_init_with_capacity(128);
  return this;
}

// The mapping and the converter are borrowed, so they are not released here.
HK_Position_Readout::~HK_Position_Readout() { ZQ_RELEASE(work_text); }

void HK_Position_Readout::HK_snap_point(KOG_Point *p) {
  if (snaps_with(x_snapping, x_snap_step)) p->x = snap(p->x, x_snap_step);
  if (snaps_with(y_snapping, y_snap_step)) p->y = snap(p->y, y_snap_step);
}

void HK_Position_Readout::HK_paste_offset_point(KOG_Point *p) {
  // Turns ten device pixels into a distance in the mapping's coordinates; without a mapping the
  // offset stays 10 in the point's own units.
  KOG_Point d{10, 10};
  if (readout_mapping) readout_mapping->HK_scale_size_from_device(&d);
  if (snaps_with(x_snapping, x_snap_step))
    p->x = std::floor((p->x - x_grid_origin) / x_snap_step + 1.5) * x_snap_step + x_grid_origin;
  else
    p->x += d.x;
  // The mirror image of x, since down is towards smaller y: with origin 0 and step 5, y = 12 gives
  // ceil(2.4 - 1.5) = 1, so 5.
  if (snaps_with(y_snapping, y_snap_step))
    p->y = std::ceil((p->y - y_grid_origin) / y_snap_step - 1.5) * y_snap_step + y_grid_origin;
  else
    p->y -= d.y;
}

void HK_Position_Readout::HK_write_position_to_kind_point(KOF_Widestring *output, int32_t kind,
                                                          KOG_Point point) {
  if (!output || !readout_mapping) return;
  HK_Coordinate_Value_Writer *writer = readout_mapping->get_HK_coordinate_value_writer();
  for (int axis = 0; axis < 2; ++axis) {
    const KOF_Unit display = axis == 0 ? x_display_unit : y_display_unit;
    double value = axis == 0 ? point.x : point.y;
    KOF_Unit unit = axis == 0 ? readout_mapping->x_unit : readout_mapping->y_unit;
    // Code 0 means no display unit of its own: the value stays as it is and carries the mapping's
    // unit. Otherwise the offset comes off before the division, so with offset 32 and factor 1.8 a
    // value of 212 reads as 100.
    if (display.code != 0) {
      value = axis == 0 ? (value - x_display_offset) / x_display_factor
                        : (value - y_display_offset) / y_display_factor;
      unit = display;
    }
    output->KOF_widestring_append_array(axis == 0 ? writer->x_axis_name : writer->y_axis_name);
    append_ascii(output, " = ");
    if (axis == 0)
      writer->HK_append_x_value_to(value, work_text);
    else
      writer->HK_append_y_value_to(value, work_text);
    if (units_converter)
      units_converter->KOF_append_to_unit_value_text(output, unit, work_text);
    else
      output->KOF_widestring_append_array(work_text);
    if (axis == 1) break;
    // Reached after the x text only. A kind not listed here puts nothing between the two texts.
    switch (kind) {
      case HK_SEPARATOR_SPACE:
      case HK_SEPARATOR_SPACE_2: append_ascii(output, " "); break;
      case HK_SEPARATOR_COMMA: append_ascii(output, ","); break;
      case HK_SEPARATOR_TAB: append_ascii(output, "\t"); break;
      case HK_SEPARATOR_LINE: append_ascii(output, "\n"); break;
      case HK_SEPARATOR_TWO_LINES: append_ascii(output, "\n\n"); break;
      default: break;
    }
  }
}

KOF_String_List *HK_Position_Readout::get_KOF_key_table() { return keys(); }

void HK_Position_Readout::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  ZQ_Root::KOF_encode_with_coder(coder);
  coder->KOF_encode_bool_for_key_default(x_snapping, key(k_x_snap), 0);
  coder->KOF_encode_double_for_key_default(x_grid_origin, key(k_x_grid_origin), 0);
  coder->KOF_encode_double_for_key_default(x_snap_step, key(k_x_snap_step), 1);
  // The default for the major steps is 0, not the 1 set by KOF_init, because decoding takes 0 to
  // mean "same as the snap step".
  coder->KOF_encode_double_for_key_default(x_major_step, key(k_x_major_step), 0);
  coder->KOF_encode_bool_for_key_default(y_snapping, key(k_y_snap), 0);
  coder->KOF_encode_double_for_key_default(y_grid_origin, key(k_y_grid_origin), 0);
  coder->KOF_encode_double_for_key_default(y_snap_step, key(k_y_snap_step), 1);
  coder->KOF_encode_double_for_key_default(y_major_step, key(k_y_major_step), 0);
  hk_archive::encode_unit(coder, x_display_unit, key(k_x_display_unit), KOF_Unit{0, 0});
  coder->KOF_encode_double_for_key_default(x_display_offset, key(k_x_display_offset), 0);
  coder->KOF_encode_double_for_key_default(x_display_factor, key(k_x_display_factor), 1);
  hk_archive::encode_unit(coder, y_display_unit, key(k_y_display_unit), KOF_Unit{0, 0});
  coder->KOF_encode_double_for_key_default(y_display_offset, key(k_y_display_offset), 0);
  coder->KOF_encode_double_for_key_default(y_display_factor, key(k_y_display_factor), 1);
}

void HK_Position_Readout::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  ZQ_Root::KOF_decode_values_from_coder(coder);
  // With a dictionary coder the mapping is replaced even when the owner is not one: the failed
  // cast then leaves it null. Other coders leave it untouched.
  if (auto *dictionary = dynamic_cast<KOT_Dictionary_Coder *>(coder))
    readout_mapping = dynamic_cast<HK_Coordinate_Mapping *>(dictionary->owner);
  uint32_t status = 0;
  x_snapping = coder->KOF_decode_bool_for_key_status(x_snapping, key(k_x_snap), &status);
  x_grid_origin = coder->KOF_decode_double_for_key_status(x_grid_origin, key(k_x_grid_origin), &status);
  x_snap_step = coder->KOF_decode_double_for_key_status(x_snap_step, key(k_x_snap_step), &status);
  y_grid_origin = coder->KOF_decode_double_for_key_status(y_grid_origin, key(k_y_grid_origin), &status);
  y_snapping = coder->KOF_decode_bool_for_key_status(y_snapping, key(k_y_snap), &status);
  y_snap_step = coder->KOF_decode_double_for_key_status(y_snap_step, key(k_y_snap_step), &status);
  // Must come after the snap step has been read, as a major step of 0 takes that value: a snap
  // step of 0.5 with a major step of 0 gives 0.5 for both.
  x_major_step = coder->KOF_decode_double_for_key_status(0, key(k_x_major_step), &status);
  if (x_major_step == 0) x_major_step = x_snap_step;
  y_major_step = coder->KOF_decode_double_for_key_status(0, key(k_y_major_step), &status);
  if (y_major_step == 0) y_major_step = y_snap_step;

  uint32_t code_status = KOF_NOT_FOUND;
  const uint32_t code =
      coder->KOF_decode_unsigned_for_key_status(0xFFFFFFFFu, key(k_display_unit_code), &code_status);
  // Without a usable old unit code the archive has the per-axis form, the one
  // KOF_encode_with_coder writes. Both the status and the value 0xFFFFFFFF can signal that.
  if (code_status == KOF_NOT_FOUND || code == 0xFFFFFFFFu) {
    x_display_unit = hk_archive::decode_unit(coder, x_display_unit, key(k_x_display_unit));
    x_display_offset = coder->KOF_decode_double_for_key_status(x_display_offset, key(k_x_display_offset), &status);
    x_display_factor = coder->KOF_decode_double_for_key_status(x_display_factor, key(k_x_display_factor), &status);
    y_display_unit = hk_archive::decode_unit(coder, y_display_unit, key(k_y_display_unit));
    y_display_offset = coder->KOF_decode_double_for_key_status(y_display_offset, key(k_y_display_offset), &status);
    y_display_factor = coder->KOF_decode_double_for_key_status(y_display_factor, key(k_y_display_factor), &status);
    return;
  }
  const double factor = coder->KOF_decode_double_for_key_status(1, key(k_display_factor), &status);
  KOF_Unit unit;
  // The old form sets both axes alike and has no offset. Code 2 with factor 0.5 gives each axis
  // KOF_Unit{1, 101}, so a value of 10 reads as 20. Unlisted codes fall to KOF_Unit{1, 33}.
  switch (code) {
    case HK_LEGACY_CENTIMETERS: unit = KOF_Unit{1, 9}; break;
    case HK_LEGACY_POINTS: unit = KOF_Unit{1, 101}; break;
    case HK_LEGACY_PICAS: unit = KOF_Unit{1, 102}; break;
    case HK_LEGACY_NO_UNIT: unit = KOF_Unit{0, 0}; break;
    default: unit = KOF_Unit{1, 33}; break;
  }
  x_display_unit = y_display_unit = unit;
  x_display_offset = y_display_offset = 0;
  x_display_factor = y_display_factor = factor;
}

// Phase 1 builds the key table ahead of its first use; other phases do nothing.
extern "C" void HK_position_readout_class_setup(int32_t phase) {
  if (phase == 1) keys();
}

ZQ_DEFINE_CLASS(HK_Position_Readout, ZQ_Root, {}, {})
