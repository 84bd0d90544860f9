// The container part (slot 5): how a graphic follows when the rectangle of
// the graphic that contains it changes. From six flexibility flags, inset
// margins, a remembered reference and an optional aspect rule it computes
// the graphic's new reference rectangle, stores it through the source part
// and asks the draw part for fresh data. The graphic's public object may
// take the decision over first.
#pragma once

#include "toolkit/coding/kot_coded_values.h"
#include "toolkit/model/parts/kot_edit_object.h"

class KOT_Graphic_Container : public KOT_Edit_Object {
  ZQ_DECLARE_CLASS(KOT_Graphic_Container)

  uint8_t flexible_min_x_margin = 0;
  uint8_t flexible_width = 0;
  uint8_t flexible_max_x_margin = 0;
  uint8_t flexible_min_y_margin = 0;
  uint8_t flexible_height = 0;
  uint8_t flexible_max_y_margin = 0;
  // Inner margins taken off the graphic before scaling.
  KOT_Rectangle margin_insets = {};
  // Non-zero: keep the graphic's width-to-height ratio.
  uint32_t maintain_aspect_type = 0;
  // The reference rectangle when the reference was captured.
  KOT_Rectangle reference_bounds = {};
  // Distances to the container then: minimum = graphic minimum - container
  // minimum, maximum = container maximum - graphic maximum.
  KOT_Rectangle reference_margins = {};
  uint8_t needs_reference_capture = 1;

  KOT_Graphic_Container *KOT_init_with_master(ZQ_Root *master) override;
  // The six flags, margin_insets, maintain_aspect_type, reference_bounds,
  // reference_margins.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // The six flags as bytes 0 to 5 of one value (lowest first: minimum x
  // margin, width, maximum x margin, minimum y margin, height, maximum y
  // margin); a byte other than 0 counts as 1.
  void set_KOT_auto_resize_flags(uint64_t flags);
  // Copies the six flags into a 6-byte buffer in the same order.
  void get_KOT_auto_resize_flags(uint8_t *flags) const;

  // The reference becomes the bounds part's reference rectangle and its
  // distances to the container rectangle.
  virtual void KOT_capture_auto_resize_reference(KOT_Rectangle container);
  // The graphic's new rectangle in `out` for a container that goes from
  // `from` to `to` (YES), or NO with `out` untouched. An axis along which
  // the new container is empty or inverted, or along which the rule would
  // divide by zero, is left alone.
  virtual uint8_t KOT_auto_resize_bounds_from_container_bounds_to_container_bounds(
      KOT_Rectangle *out, KOT_Rectangle from, KOT_Rectangle to);
  // The public object's decision first; then the computed rectangle goes to
  // the source part (HK_set_frame:) and the draw part pulls its data.
  virtual uint8_t KOT_auto_resize_from_container_bounds_to_container_bounds(KOT_Rectangle from,
                                                                           KOT_Rectangle to);
  // Hook sent when a live resize of the view ends; empty in the base.
  virtual void KOT_container_resize_did_end();
  // The layer's name for the same hook.
  void KOT_container_did_resize() { KOT_container_resize_did_end(); }

  uint8_t get_KOT_flexible_min_x_margin() const { return flexible_min_x_margin; }
  void set_KOT_flexible_min_x_margin(uint8_t value) { flexible_min_x_margin = value; }
  uint8_t get_KOT_flexible_width() const { return flexible_width; }
  void set_KOT_flexible_width(uint8_t value) { flexible_width = value; }
  uint8_t get_KOT_flexible_max_x_margin() const { return flexible_max_x_margin; }
  void set_KOT_flexible_max_x_margin(uint8_t value) { flexible_max_x_margin = value; }
  uint8_t get_KOT_flexible_min_y_margin() const { return flexible_min_y_margin; }
  void set_KOT_flexible_min_y_margin(uint8_t value) { flexible_min_y_margin = value; }
  uint8_t get_KOT_flexible_height() const { return flexible_height; }
  void set_KOT_flexible_height(uint8_t value) { flexible_height = value; }
  uint8_t get_KOT_flexible_max_y_margin() const { return flexible_max_y_margin; }
  void set_KOT_flexible_max_y_margin(uint8_t value) { flexible_max_y_margin = value; }
  // The inspectors' names of the six flags above, in the same order.
  uint8_t get_KOT_does_auto_resize_left_margin() const { return flexible_min_x_margin; }
  void set_KOT_does_auto_resize_left_margin(uint8_t value) { flexible_min_x_margin = value; }
  uint8_t get_KOT_does_auto_resize_horizontally() const { return flexible_width; }
  void set_KOT_does_auto_resize_horizontally(uint8_t value) { flexible_width = value; }
  uint8_t get_KOT_does_auto_resize_right_margin() const { return flexible_max_x_margin; }
  void set_KOT_does_auto_resize_right_margin(uint8_t value) { flexible_max_x_margin = value; }
  uint8_t get_KOT_does_auto_resize_bottom_margin() const { return flexible_min_y_margin; }
  void set_KOT_does_auto_resize_bottom_margin(uint8_t value) { flexible_min_y_margin = value; }
  uint8_t get_KOT_does_auto_resize_vertically() const { return flexible_height; }
  void set_KOT_does_auto_resize_vertically(uint8_t value) { flexible_height = value; }
  uint8_t get_KOT_does_auto_resize_top_margin() const { return flexible_max_y_margin; }
  void set_KOT_does_auto_resize_top_margin(uint8_t value) { flexible_max_y_margin = value; }
  KOT_Rectangle get_KOT_auto_resize_margin_insets() const { return margin_insets; }
  void set_KOT_auto_resize_margin_insets(KOT_Rectangle value) { margin_insets = value; }
  uint32_t get_KOT_maintain_aspect_type() const { return maintain_aspect_type; }
  void set_KOT_maintain_aspect_type(uint32_t value) { maintain_aspect_type = value; }
  KOT_Rectangle get_KOT_auto_resize_reference_bounds() const { return reference_bounds; }
  void set_KOT_auto_resize_reference_bounds(KOT_Rectangle value) { reference_bounds = value; }
};

extern "C" void KOT_graphic_container_class_setup(int32_t mode);
