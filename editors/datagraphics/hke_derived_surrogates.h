// The "Derived" page of the function inspector: from the function's points
// and two settings, the segment length L and the segment increment I, an
// average curve (the mean of each segment of L points, segments starting
// every I points) and the upper and lower range-limit curves through the
// local maxima and minima of the data (of the segments' extremes when L or
// I is above 1). The page changes nothing in the document; L and I live as
// long as the inspector.
#pragma once

#include "editors/datagraphics/hke_data_graphic_editor.h"
#include "editors/framework/hke_editor_surrogate.h"
#include "arrays/core/kog_types.h"

#include <cstdint>

class KOG_Point_Array;

// A change of L or I is refused when L·N ÷ I reaches this (I above 1).
inline constexpr uint64_t HKE_DERIVED_WORK_LIMIT = 100000001;

// What a check of L and I found: 0 accepted, else the message.
enum HKE_Derived_Check : uint32_t {
  HKE_DERIVED_ACCEPTED = 0,
  HKE_DERIVED_LENGTH_ZERO = 1,
  HKE_DERIVED_LENGTH_ABOVE_COUNT = 2,
  HKE_DERIVED_INCREMENT_ZERO = 3,
  HKE_DERIVED_INCREMENT_ABOVE_COUNT = 4,
  HKE_DERIVED_TOO_MUCH_WORK = 5,
};
// The checks of a new length (length first) or of a new increment
// (increment first) over N points.
uint32_t HKE_derived_check_length(uint32_t length, uint32_t increment, uint32_t count);
uint32_t HKE_derived_check_increment(uint32_t length, uint32_t increment, uint32_t count);
// The sentence of a check's result (nil for accepted).
const char *HKE_derived_check_message(uint32_t check);
// The title of a derivation ("Identity", "Running Mean", ...).
const char *HKE_derivation_title(uint32_t length, uint32_t increment);
// The curves of N points; the arrays are resized to what was produced.
void HKE_compute_average_points(const KOG_Point *points, uint32_t count, uint32_t length, uint32_t increment,
                                KOG_Point_Array *average);
void HKE_compute_range_limit_points(const KOG_Point *points, uint32_t count, uint32_t length, uint32_t increment,
                                    KOG_Point_Array *upper, KOG_Point_Array *lower);

class HKE_Derived_Data_Editor_Surrogate : public HKE_Editor_Surrogate, public HKE_Data_Page_Surrogate_Interface {
  ZQ_DECLARE_CLASS(HKE_Derived_Data_Editor_Surrogate)

  ZQ_Root *segment_length_text_field = nullptr;  // outlets
  ZQ_Root *segment_length_stepper = nullptr;
  ZQ_Root *segment_increment_text_field = nullptr;
  ZQ_Root *segment_increment_stepper = nullptr;
  ZQ_Root *average_graph = nullptr;
  ZQ_Root *range_limits_graph = nullptr;
  ZQ_Root *graph_pair[2] = {nullptr, nullptr};
  uint32_t number_of_data_values = 0;
  KOG_Point_Array *average_curve = nullptr;  // owned
  KOG_Point_Array *lower_curve = nullptr;    // owned
  KOG_Point_Array *upper_curve = nullptr;    // owned
  uint32_t segment_length = 1;
  uint32_t segment_increment = 1;
  ZQ_Root *host_inspector = nullptr;  // not retained
  ZQ_Root *edited_graphic = nullptr;  // not retained

  void HKE_bind_controls() override;
  void HKE_configure_controls() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  virtual void HKE_attach_to_graphic_inspector(ZQ_Root *graphic, ZQ_Root *host) override;
  void KOT_update_controls() override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  virtual void HKE_begin_change();
  virtual void HKE_end_change();

  virtual void HKE_compute_derived_curves() {}
  virtual void HKE_compute_average_curve(KOG_Point_Array *points);
  virtual void HKE_compute_range_limit_curves(KOG_Point_Array *points);
  virtual void HKE_update_derivation_title();
  virtual void HKE_update_axis_titles();
  virtual void HKE_show_segment_length();
  virtual void HKE_show_segment_increment();
  virtual void HKE_refresh_derived_graphs();
  virtual void calculateAverageCurve(ZQ_Root *graphic);
  virtual void calculateUpperCurve(ZQ_Root *graphic);
  virtual void calculateLowerCurve(ZQ_Root *graphic);
  virtual void HKE_take_segment_length(ZQ_Root *sender);
  virtual void HKE_take_segment_increment(ZQ_Root *sender);

  uint32_t get_HKE_number_of_data_values() { return number_of_data_values; }
  void set_HKE_number_of_data_values(uint32_t value) { number_of_data_values = value; }
  KOG_Point_Array *get_HKE_average_curve() { return average_curve; }
  void set_HKE_average_curve(KOG_Point_Array *value) { average_curve = value; }
  KOG_Point_Array *get_HKE_lower_curve() { return lower_curve; }
  void set_HKE_lower_curve(KOG_Point_Array *value) { lower_curve = value; }
  KOG_Point_Array *get_HKE_upper_curve() { return upper_curve; }
  void set_HKE_upper_curve(KOG_Point_Array *value) { upper_curve = value; }
  uint32_t get_HKE_segment_length() { return segment_length; }
  uint32_t get_HKE_segment_increment() { return segment_increment; }
  // The title the last update gave the average graph.
  const char *get_HKE_derivation_title() { return HKE_derivation_title(segment_length, segment_increment); }

 protected:
  ~HKE_Derived_Data_Editor_Surrogate() override;
  void take(ZQ_Root *sender, bool length);
  void set_layer_mode(uint32_t mode);
};

class HKE_Derived_Data_Editor_Surrogate_Variant : public HKE_Derived_Data_Editor_Surrogate {
  ZQ_DECLARE_CLASS(HKE_Derived_Data_Editor_Surrogate_Variant)
  void HKE_compute_derived_curves() override;
  void KOT_update_controls() override;
};

extern "C" {
void HKE_derived_data_editor_surrogate_class_setup(int32_t mode);
void HKE_derived_data_editor_surrogate_variant_class_setup(int32_t mode);
}
