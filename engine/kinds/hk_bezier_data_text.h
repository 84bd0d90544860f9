// The text form of a cubic Bezier's nodes and their smoothing. One line per
// node, six numbers (in handle, point, out handle) separated by one blank,
// lines joined by one line feed; reading stops at the first token that is
// not a number. Smoothing recomputes every handle from the node points
// along the direction between the node's neighbours.
#pragma once

#include "engine/parts/hk_data_text.h"

class KOF_String;
class KOG_Bezier_Segment_Array;

// Room kept for one node's text and for the nodes a reading starts with.
inline constexpr uint32_t HK_BEZIER_TEXT_NODE_ROOM = 120;
inline constexpr uint32_t HK_BEZIER_TEXT_READ_ROOM = 128;
// The longest token a number is read from.
inline constexpr uint32_t HK_BEZIER_TEXT_TOKEN_LIMIT = 511;

class HK_Bezier_Data_Text : public HK_Data_Text {
  ZQ_DECLARE_CLASS(HK_Bezier_Data_Text)

  // The nodes describe a closed outline whose last node repeats the first.
  uint8_t is_closed = 1;
  // Handed to the text operations, which do not use it.
  uint32_t text_mode = 1;

  HK_Bezier_Data_Text *KOF_init() override;
  HK_Bezier_Data_Text *HK_init_with_graphic(KOT_Graphic_Master *graphic) override;

  static void HK_write_nodes_to_text_mode(KOG_Bezier_Segment_Array *nodes, KOF_String *text, uint32_t mode);
  // The array's contents become the nodes read; the first node's in handle
  // and the last one's out handle lie on their points.
  static void HK_read_nodes_from_text_into_mode(KOF_String *text, KOG_Bezier_Segment_Array *nodes, uint32_t mode);

  void HK_write_data_text(KOF_String *text) override;
  // Reads into the bound source's nodes; the source updates its geometry
  // and the draw part pulls.
  void HK_read_data_text(KOF_String *text) override;
  // Every handle from the node points with smoothness 0 (on the points) to
  // 1; then the source updates its geometry.
  void HK_smooth_nodes(double smoothness);
  // The inspectors' name of the same (one virtual: subclasses override
  // this one).
  virtual void HK_smooth_curve(double smoothness) { HK_smooth_nodes(smoothness); }

  uint8_t get_HK_is_closed() const { return is_closed; }
  void set_HK_is_closed(uint8_t value) { is_closed = value; }
  uint32_t get_HK_text_mode() const { return text_mode; }
  void set_HK_text_mode(uint32_t value) { text_mode = value; }

 protected:
  // The bound source's node array (nil when the graphic is no Bezier).
  KOG_Bezier_Segment_Array *bound_nodes() const;
};

extern "C" void HK_bezier_data_text_class_setup(int32_t phase);
