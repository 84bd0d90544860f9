#pragma once

// The attribute qualifier of in-process chart code: tells the makers where
// the legend goes and which trends to draw, and decorates each series
// graphic as it is filled (description, tag values, tag texts). The base
// answers neutrally; subclasses fill the current values per data index.

#include "foundation/core/zq_root.h"

class KOF_Object_Array;
class KOF_String;
class KOF_Widestring;
class KOT_Graphic_Master;

// The data index of no data.
constexpr uint32_t QC_NO_DATA_INDEX = 99999999;

enum QC_Bubble_Label_Type : uint32_t {
  QC_BUBBLE_LABELS_NONE = 0,
  QC_BUBBLE_LABELS_KEEP = 1,
  QC_BUBBLE_LABELS_VALUES = 2,
  QC_BUBBLE_LABELS_TEXTS = 3,
};

class QuorvelCodeAttributeQualifier : public ZQ_Root {
  ZQ_DECLARE_CLASS(QuorvelCodeAttributeQualifier)

  KOT_Graphic_Master *current_graphic = nullptr;  // not retained
  uint32_t current_data_index = QC_NO_DATA_INDEX;
  KOF_String *description_string = nullptr;  // not retained
  uint32_t bubble_label_type = QC_BUBBLE_LABELS_KEEP;
  const double *label_values = nullptr;  // not owned
  uint32_t label_values_length = 0;
  KOF_Object_Array *label_strings = nullptr;  // strings, not retained
  double bubble_scale_factor = 0;
  double label_values_minimum = 0;
  double label_values_maximum = 0;

  QuorvelCodeAttributeQualifier *KOF_init() override;

  // The makers' protocol.
  uint32_t get_DRU_legend_position();
  uint32_t get_DRU_trend_type();
  void DRU_begin_series();
  void DRU_end_series();
  void DRU_note_series_graphic_index(KOT_Graphic_Master *graphic, uint32_t index);
  void DRU_copy_description_into_at_index(KOF_Widestring *text, uint32_t index);

  // For subclasses.
  virtual uint32_t QC_legend_position_type();
  virtual uint32_t QC_trend_type();
  virtual void QC_start_update_graphics();
  virtual void QC_end_update_graphics();
  virtual KOF_String *QC_description_at_data_index(uint32_t index);
  virtual void QC_update_current_data_at_data_index(uint32_t index);
  virtual void QC_update_description();
  virtual void QC_update_label_values();
  virtual void QC_update_label_strings();

 protected:
  void reset_current_values();
};
