// The single-coordinate graph's magnifier: zooms the graph by changing its
// axis ranges. A factor shrinks (above 1) or widens (below 1) the visible
// range around the centre of the home range, taken in the data
// coordinate's linearised (for log axes: logarithmic) coordinates, so a
// zoom on a log axis is symmetric in decades; zooming to a rectangle or to
// the data sets the axes to that range and makes it the new home.
#pragma once

#include "engine/canvas/hk_magnification.h"

class HK_Graphic_List;
class HK_Single_Coordinate_Graph;

// The magnification kind of graph magnifiers.
inline constexpr uint32_t HK_MAGNIFICATION_KIND_GRAPH = 2;

class HK_Single_Coordinate_Graph_Magnifier : public HK_Magnification {
  ZQ_DECLARE_CLASS(HK_Single_Coordinate_Graph_Magnifier)

  uint32_t magnification_kind = HK_MAGNIFICATION_KIND_GRAPH;

  HK_Single_Coordinate_Graph_Magnifier *KOF_init() override;
  HK_Single_Coordinate_Graph_Magnifier *init_HK_with_owner(ZQ_Root *owner_object) override;
  HK_Single_Coordinate_Graph_Magnifier *init_HK_with_graph(ZQ_Root *graph) { return init_HK_with_owner(graph); }
  // Initialised with the coder's owner as the graph, then decoded (base
  // values only).
  ZQ_Root *KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) override;
  HK_Single_Coordinate_Graph *get_HK_graph() const;

  // The home rectangle's centre ± its half size divided by the factor.
  KOT_Rectangle HK_magnified_rect(double magnification) override;
  KOT_Rectangle HK_view_rect_for_magnification(double magnification) { return HK_magnified_rect(magnification); }
  // The home rectangle from the axes' ranges (linearised), factor 1 and
  // the history back to 1.0.
  void HK_reset_magnification() override;
  // A factor not above 0 is refused with a report and changes nothing;
  // otherwise the axes are autoscaled to the magnified rectangle (those
  // whose autoscaler is on), the factor remembered when asked.
  void HK_set_magnification_remember(double magnification, uint8_t remember) override;
  void HK_set_magnification_recording(double magnification, uint8_t record) {
    HK_set_magnification_remember(magnification, record);
  }
  // The rectangle (linearised) becomes the axes' range; with `reset` on it
  // is the new home.
  void HK_magnify_to_rect_remember(KOT_Rectangle rectangle, uint8_t reset) override;
  void HK_magnify_to_rect_reset(KOT_Rectangle rectangle, uint8_t reset) { HK_magnify_to_rect_remember(rectangle, reset); }
  // To the union of the data foreground layer's selection (its edit part's
  // list) or content (its draw part's list); nothing without valid bounds.
  void HK_magnify_to_selection() override;
  void HK_magnify_to_content() override;
  void HK_magnify_to_fit_edit_list() { HK_magnify_to_selection(); }
  void HK_magnify_to_fit_draw_list() { HK_magnify_to_content(); }

  uint32_t get_HK_magnification_kind() const { return magnification_kind; }

  // One placeholder key after the base's; only the base's values are kept.
  static KOF_String_List *get_KOF_key_table();

 private:
  void magnify_to_list(HK_Graphic_List *list);
};

extern "C" void HK_single_coordinate_graph_magnifier_class_setup(int32_t phase);
