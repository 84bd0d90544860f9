// The multiple-coordinate graph's magnifier: the magnification state the
// graph's edit part and its layers share. It keeps the archived factor and
// marks itself as a graph magnifier (kind 2); zooming a graph of several
// coordinates is not offered, so every zoom request only writes the
// need-to-implement report and changes nothing, and a factor not above 0
// is refused with the need-to-fix report.
#pragma once

#include "engine/canvas/hk_magnification.h"

class HK_Multiple_Coordinate_Graph;

class HK_Multiple_Coordinate_Graph_Magnifier : public HK_Magnification {
  ZQ_DECLARE_CLASS(HK_Multiple_Coordinate_Graph_Magnifier)

  uint32_t magnification_kind = 2;

  // The base's set-up, then kind 2.
  HK_Multiple_Coordinate_Graph_Magnifier *KOF_init() override;
  HK_Multiple_Coordinate_Graph_Magnifier *init_HK_with_owner(ZQ_Root *owner_object) override;
  HK_Multiple_Coordinate_Graph_Magnifier *init_HK_with_graph(ZQ_Root *graph) { return init_HK_with_owner(graph); }
  // Initialised with the coder's owner graph, then decoded (the base's
  // values), without a report.
  ZQ_Root *KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) override;
  HK_Multiple_Coordinate_Graph *get_HK_graph() const;
  uint32_t get_HK_magnification_kind() const { return magnification_kind; }

  // Each writes the need-to-implement report and changes nothing.
  void HK_reset_magnification() override;
  void HK_zoom_to_start();
  void HK_zoom_back();
  void HK_zoom_to_edited_contents();
  void HK_zoom_to_drawn_contents();
  void HK_magnify_to_actual_size() override { HK_zoom_to_start(); }
  void HK_magnify_previous() override { HK_zoom_back(); }
  void HK_magnify_to_selection() override { HK_zoom_to_edited_contents(); }
  void HK_magnify_to_content() override { HK_zoom_to_drawn_contents(); }
  void HK_magnify_to_rect_remember(KOT_Rectangle rectangle, uint8_t remember) override;
  // A factor above 0 is stored (the history does not change, whatever the
  // flag) with the need-to-implement report; any other factor is refused
  // with the need-to-fix report and nothing changes.
  void HK_set_magnification_add_to_history(double magnification, uint8_t add_to_history);
  void HK_set_magnification_remember(double magnification, uint8_t remember) override {
    HK_set_magnification_add_to_history(magnification, remember);
  }

  // A key table of one unwritten entry; only the base's values are kept.
  static KOF_String_List *get_KOF_key_table();

 private:
  void report_unimplemented(const char *selector);
};

extern "C" void HK_multiple_coordinate_graph_magnifier_class_setup(int32_t phase);
