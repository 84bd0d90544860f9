// Writes one coordinate value as text and knows the names of the two axes
// as the user sees them. The date writer writes x values as dates.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_Date;
class KOF_Date_Text_Converter;

class HK_Coordinate_Value_Writer : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Coordinate_Value_Writer)

  KOF_Widestring *x_axis_name = nullptr;  // owned, "X"
  KOF_Widestring *y_axis_name = nullptr;  // owned, "Y"

  HK_Coordinate_Value_Writer *KOF_init() override;
  KOF_Widestring *get_HK_x_axis_name() const { return x_axis_name; }
  KOF_Widestring *get_HK_y_axis_name() const { return y_axis_name; }
  // Replace the output's contents with the value's text.
  virtual void HK_append_x_value_to(double value, KOF_Widestring *output);
  virtual void HK_append_y_value_to(double value, KOF_Widestring *output);

 protected:
  ~HK_Coordinate_Value_Writer() override;
};

class HK_Date_Coordinate_Value_Writer : public HK_Coordinate_Value_Writer {
  ZQ_DECLARE_CLASS(HK_Date_Coordinate_Value_Writer)

  KOF_Date *date = nullptr;                          // owned
  KOF_Date_Text_Converter *date_converter = nullptr;  // owned, converts `date`

  HK_Date_Coordinate_Value_Writer *KOF_init() override;
  // Seconds since 1970 written as the local date (time of day only when
  // it is not midnight).
  void HK_append_x_value_to(double value, KOF_Widestring *output) override;

 protected:
  ~HK_Date_Coordinate_Value_Writer() override;
};

// Sets a wide string to the characters (one cell each).
void HK_set_widestring_cells(KOF_Widestring *target, const uint32_t *cells, uint32_t count);

extern "C" void HK_coordinate_value_writer_class_setup(int32_t phase);
extern "C" void HK_date_coordinate_value_writer_class_setup(int32_t phase);
