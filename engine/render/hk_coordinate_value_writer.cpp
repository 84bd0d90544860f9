/*
 * Turns one coordinate value into text in a wide string supplied by the caller. The base writer
 * formats both axes as plain numbers through write_number; the date writer overrides only the x
 * side, so its y values still come out as numbers. Both replace what the output held and do
 * nothing when it is null.
 */
#include "engine/render/hk_coordinate_value_writer.h"

#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_method.h"
#include "foundation/text/kof_date.h"
#include "foundation/text/kof_date_text_converter.h"
#include "foundation/base/kof_number_text.h"

#include <cstring>

void HK_set_widestring_cells(KOF_Widestring *target, const uint32_t *cells, uint32_t count) {
  target->KOF_widestring_copy_elements_count(cells, count);
}

namespace {
void write_number(double value, KOF_Widestring *output) {
  if (!output) return;
  char buffer[72];
  std::memset(buffer, 0, sizeof buffer);
  QC_pretty_format_double(buffer, value);
  uint32_t cells[72];
  uint32_t n = 0;
  // Stops at the first zero byte or at 72 characters, the size of both arrays. The unsigned cast
  // keeps a byte such as 0xE9 at 233 instead of sign-extending it.
  for (; n < sizeof buffer && buffer[n]; ++n) cells[n] = static_cast<unsigned char>(buffer[n]);
  HK_set_widestring_cells(output, cells, n);
}
}  // namespace

HK_Coordinate_Value_Writer *HK_Coordinate_Value_Writer::KOF_init() {
  ZQ_Root::KOF_init();
  const uint32_t x = 'X', y = 'Y';
  // Made only when absent, so a repeated init reuses the strings.
  if (!x_axis_name) x_axis_name = (new KOF_Widestring)->KOF_init_with_capacity(4);
  if (!y_axis_name) y_axis_name = (new KOF_Widestring)->KOF_init_with_capacity(4);
  HK_set_widestring_cells(x_axis_name, &x, 1);
  HK_set_widestring_cells(y_axis_name, &y, 1);
  return this;
}

HK_Coordinate_Value_Writer::~HK_Coordinate_Value_Writer() {
  ZQ_RELEASE(x_axis_name);
  ZQ_RELEASE(y_axis_name);
}

void HK_Coordinate_Value_Writer::HK_append_x_value_to(double value, KOF_Widestring *output) {
  write_number(value, output);
}
void HK_Coordinate_Value_Writer::HK_append_y_value_to(double value, KOF_Widestring *output) {
  write_number(value, output);
}

HK_Date_Coordinate_Value_Writer *HK_Date_Coordinate_Value_Writer::KOF_init() {
  HK_Coordinate_Value_Writer::KOF_init();
  const uint32_t t = 'T';
  // Overwrites the X set by the base init, which therefore has to run first.
  HK_set_widestring_cells(x_axis_name, &t, 1);
  if (!date) date = (new KOF_Date)->KOF_init();
  if (!date_converter) date_converter = (new KOF_Date_Text_Converter)->KOF_init();
  date_converter->set_KOF_date(date);
  return this;
}

HK_Date_Coordinate_Value_Writer::~HK_Date_Coordinate_Value_Writer() {
  ZQ_RELEASE(date_converter);
  ZQ_RELEASE(date);
}

void HK_Date_Coordinate_Value_Writer::HK_append_x_value_to(double value, KOF_Widestring *output) {
  if (!output) return;
  output->length = 0;
  date->set_KOF_seconds_since_1970(value);
  date_converter->set_KOF_text(output);
  date_converter->KOF_update_text_from_date();
  // The converter outlives this call, so it is detached from the caller's string.
  date_converter->set_KOF_text(nullptr);
}

extern "C" void HK_coordinate_value_writer_class_setup(int32_t) {}
extern "C" void HK_date_coordinate_value_writer_class_setup(int32_t) {}

ZQ_DEFINE_CLASS(HK_Coordinate_Value_Writer, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HK_Date_Coordinate_Value_Writer, HK_Coordinate_Value_Writer, {}, {})
