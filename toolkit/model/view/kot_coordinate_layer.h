// The coordinate layer (the page rectangle shown and the same area in
// host-view units) and the display layer (the draw pass of the root
// graphic, opacity, redisplay requests to the host view). Both are thin
// here; the graph engine subclasses them.
#pragma once

#include "toolkit/coding/kot_coded_values.h"
#include "toolkit/model/view/kot_view_layer.h"

class KOT_Coordinate_Layer : public KOT_View_Layer {
  ZQ_DECLARE_CLASS(KOT_Coordinate_Layer)

  KOT_Rectangle page_rectangle = {};
  KOT_Rectangle view_rectangle = {};

  KOT_Coordinate_Layer *KOT_init_with_view_master(ZQ_Root *view_master) override;
  // Abstract: "Need to update coordinate mapping.". The engine's layer
  // takes the view rectangle and the page rectangle.
  virtual void KOT_update_coordinate_mapping_to(KOT_Rectangle view, KOT_Rectangle page);
  // Sent by the host view; nothing in the base.
  virtual void KOT_host_view_will_move_to_window(ZQ_Root *window);
  virtual void KOT_host_view_did_move_to_window();
  // The same two under the names the layer also answers to.
  void KOT_layer_will_move_to_window(ZQ_Root *window) { KOT_host_view_will_move_to_window(window); }
  void KOT_layer_did_move_to_window() { KOT_host_view_did_move_to_window(); }

  // view_rectangle, page_rectangle (after the base's keys).
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  KOT_Rectangle get_KOT_page_rectangle() const { return page_rectangle; }
  void set_KOT_page_rectangle(KOT_Rectangle value) { page_rectangle = value; }
  KOT_Rectangle get_KOT_view_rectangle() const { return view_rectangle; }
  void set_KOT_view_rectangle(KOT_Rectangle value) { view_rectangle = value; }
};

class KOT_Display_Layer : public KOT_View_Layer {
  ZQ_DECLARE_CLASS(KOT_Display_Layer)

  uint8_t is_opaque = 0;
  // Editing that changes much of the page sets it: the whole host view is
  // marked for display instead of a deferred partial display.
  uint8_t forces_full_display = 0;
  ZQ_Root *host_view = nullptr;  // not retained
  // Set when graphics showing vertex links were dropped onto the page
  // (not archived).
  uint8_t shows_network = 0;

  KOT_Display_Layer *KOT_init_with_view_master(ZQ_Root *view_master) override;
  // The root graphic's draw part pulls fresh data from its source.
  virtual void KOT_update_drawing_data();
  // Every graphic of the page refreshed from its source: the same.
  void HK_refresh_from_source() { KOT_update_drawing_data(); }
  // The draw pass without touching the host view's focus: clip, open the
  // root graphic, its draw part paints, close it.
  virtual void HK_draw_in_context(ZQ_Root *context);
  // The draw pass between locking and unlocking focus on the host view.
  virtual void KOT_draw_with_focus_lock(ZQ_Root *context);
  // The page rectangle in view units, displayed at once.
  virtual void KOT_display_in_rectangle(KOT_Rectangle rectangle);
  virtual void KOT_set_needs_display();
  virtual void KOT_deferred_display_in_rectangle(KOT_Rectangle rectangle);

  // is_opaque, forces_full_display (after the base's keys).
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint8_t get_KOT_is_opaque() const { return is_opaque; }
  void set_KOT_is_opaque(uint8_t value) { is_opaque = value; }
  uint8_t get_KOT_forces_full_display() const { return forces_full_display; }
  void set_KOT_forces_full_display(uint8_t value) { forces_full_display = value; }
  // The same flag as seen by whoever needs every page redisplay marked on
  // the host view at once rather than deferred.
  uint8_t get_KOT_displays_immediately() const { return forces_full_display; }
  void set_KOT_displays_immediately(uint8_t value) { forces_full_display = value; }
  ZQ_Root *get_KOT_host_view() const { return host_view; }
  void set_KOT_host_view(ZQ_Root *value) { host_view = value; }
  uint8_t get_KOT_shows_network() const { return shows_network; }
  void set_KOT_shows_network(uint8_t value) { shows_network = value; }
};

extern "C" void KOT_coordinate_layer_class_setup(int32_t mode);
