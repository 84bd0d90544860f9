// The acquired-data graphics: kinds that read one channel of a row store
// (the data repository) instead of their own points. The curve is a
// function graphic whose draw part thins the mapped points to the pixel
// grid; the spectrum plots the transform of the newest rows (magnitude,
// 20·ln magnitude or phase against frequency); the scatter joins the same
// points as the curve, in row order, into one polyline. A part with no
// repository attached behaves as its base kind's part.
//
// Loading reads the store's stored arrays: the caller holds its flush lock.
#pragma once

#include "arrays/families/kog_float_point_array.h"
#include "engine/kinds/hk_function.h"
#include "engine/kinds/hk_scatter.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"

class HK_Backstore_Row_Store;

// The x channel value that stands for the row's ordinal number.
inline constexpr uint32_t HK_ORDINAL_X_CHANNEL = 0xFFFFFFFFu;
// The x kind of the store's time axis.
inline constexpr int32_t HK_ACQUIRED_X_TIME = 3;
// The draw parts' default pixel tolerance and line width.
inline constexpr double HK_ACQUIRED_FILTER_TOLERANCE = 1.0;
inline constexpr float HK_ACQUIRED_LINE_WIDTH = 0.5f;

// Spectrum modes, and the default transform order (2^(order+1) inputs).
enum HK_Spectrum_Mode : int32_t {
  HK_SPECTRUM_MAGNITUDE = 1,
  HK_SPECTRUM_LOG_MAGNITUDE = 2,
  HK_SPECTRUM_PHASE = 3,
};
inline constexpr uint32_t HK_SPECTRUM_DEFAULT_ORDER = 9;

// ---- Curve ----

class HK_Acquired_Data_Curve_Source : public HK_Function_Source {
  ZQ_DECLARE_CLASS(HK_Acquired_Data_Curve_Source)
#include "engine/acquisition/hk_acquired_source_members.inc"

  HK_Acquired_Data_Curve_Source *KOT_init_with_master(ZQ_Root *master) override;
  // The rows of the range as points; the box becomes the data box, the
  // display box and the master's bounds reference rectangle.
  virtual void HK_load_points_from_repository();
};

class HK_Acquired_Data_Curve_Draw : public HK_Function_Draw {
  ZQ_DECLARE_CLASS(HK_Acquired_Data_Curve_Draw)

  double filter_tolerance = HK_ACQUIRED_FILTER_TOLERANCE;

  HK_Acquired_Data_Curve_Draw *KOT_init_with_master(ZQ_Root *master) override;
  void HK_pull_source_data() override;
  void HK_draw_in_context(ZQ_Root *context) override;
  double get_HK_filter_tolerance() const { return filter_tolerance; }
  void set_HK_filter_tolerance(double value) { filter_tolerance = value; }

  // filter_tolerance.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

class HK_Acquired_Data_Curve : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(HK_Acquired_Data_Curve)

  static HK_Class_Information *HK_class_information();
  HK_Acquired_Data_Curve *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

// ---- Spectrum ----

class HK_Spectrum_Source : public HK_Function_Source {
  ZQ_DECLARE_CLASS(HK_Spectrum_Source)
#include "engine/acquisition/hk_acquired_source_members.inc"

  uint32_t fft_order = HK_SPECTRUM_DEFAULT_ORDER;
  int32_t spectrum_mode = HK_SPECTRUM_MAGNITUDE;
  double sample_interval = 1.0;
  int32_t frequency_scaling = 1;

  HK_Spectrum_Source *KOT_init_with_master(ZQ_Root *master) override;
  // The newest 2^(order+1) rows up to the range's last position, zero
  // padded, transformed; N/2 points of the mode against frequency.
  virtual void HK_load_points_from_repository();

  uint32_t get_HK_fft_order() const { return fft_order; }
  void set_HK_fft_order(uint32_t value) { fft_order = value; }
  int32_t get_HK_spectrum_mode() const { return spectrum_mode; }
  void set_HK_spectrum_mode(int32_t value) { spectrum_mode = value; }
  double get_HK_sample_interval() const { return sample_interval; }
  void set_HK_sample_interval(double value) { sample_interval = value; }
  int32_t get_HK_frequency_scaling() const { return frequency_scaling; }
  void set_HK_frequency_scaling(int32_t value) { frequency_scaling = value; }
};

class HK_Acquired_Data_Spectrum_Draw : public HK_Function_Draw {
  ZQ_DECLARE_CLASS(HK_Acquired_Data_Spectrum_Draw)

  double filter_tolerance = HK_ACQUIRED_FILTER_TOLERANCE;

  HK_Acquired_Data_Spectrum_Draw *KOT_init_with_master(ZQ_Root *master) override;
  void HK_pull_source_data() override;
  void HK_draw_in_context(ZQ_Root *context) override;
  double get_HK_filter_tolerance() const { return filter_tolerance; }
  void set_HK_filter_tolerance(double value) { filter_tolerance = value; }

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

class HK_Acquired_Data_Spectrum : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(HK_Acquired_Data_Spectrum)

  static HK_Class_Information *HK_class_information();
  HK_Acquired_Data_Spectrum *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

// ---- Scatter ----

class HK_Acquired_Data_Scatter_Source : public HK_Scatter_Source {
  ZQ_DECLARE_CLASS(HK_Acquired_Data_Scatter_Source)
#include "engine/acquisition/hk_acquired_source_members.inc"

  // The centre-point mode starts at 0 (no centre point).
  HK_Acquired_Data_Scatter_Source *KOT_init_with_master(ZQ_Root *master) override;
  // The curve's rows and points; the box becomes the display box only.
  virtual void HK_load_points_from_repository();
};

class HK_Acquired_Data_Scatter_Draw : public HK_Scatter_Draw {
  ZQ_DECLARE_CLASS(HK_Acquired_Data_Scatter_Draw)

  double filter_tolerance = HK_ACQUIRED_FILTER_TOLERANCE;  // kept and archived

  HK_Acquired_Data_Scatter_Draw *KOT_init_with_master(ZQ_Root *master) override;
  void HK_pull_source_data() override;
  void HK_draw_in_context(ZQ_Root *context) override;
  double get_HK_filter_tolerance() const { return filter_tolerance; }
  void set_HK_filter_tolerance(double value) { filter_tolerance = value; }

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
};

class HK_Acquired_Data_Scatter : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(HK_Acquired_Data_Scatter)

  static HK_Class_Information *HK_class_information();
  HK_Acquired_Data_Scatter *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

extern "C" void HK_acquired_data_kinds_class_setup(int32_t phase);
