// The draw part (slot 2): renders the graphic's geometry into a drawing
// context and carries the visibility flags: drawn, printed, and the
// separate visibility while the page is shown through the page-view server.
#pragma once

#include "toolkit/model/parts/kot_edit_object.h"

class KOT_Graphic_Draw : public KOT_Edit_Object {
  ZQ_DECLARE_CLASS(KOT_Graphic_Draw)

  uint8_t does_draw = 1;
  uint8_t does_print = 1;
  // What does_draw becomes when the page is shown locally / networked.
  uint8_t does_draw_locally = 1;
  uint8_t does_draw_when_networked = 1;
  // The graphic keeps its visibility when the page is networked.
  uint8_t is_excluded_from_network = 0;
  // Not archived.
  uint8_t is_networked = 1;
  // Set by the graph engine's table groups; not archived.
  uint32_t draw_mode = 0;

  KOT_Graphic_Draw *KOT_init_with_master(ZQ_Root *master) override;
  // does_draw, does_print, does_draw_when_networked, does_draw_locally,
  // is_excluded_from_network (the archive takes the third and fourth the
  // other way round).
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // Abstract: draws the graphic into the context.
  virtual void HK_draw_in_context(ZQ_Root *context);
  // Abstract: brings the drawing data up to date from the source part.
  virtual void HK_pull_source_data();
  // Sends HK_pull_source_data.
  virtual void KOT_update_drawing_data();
  // Not networked any more: does_draw takes does_draw_locally.
  virtual void KOT_restore_local_drawing();
  // Hook, empty in the base.
  virtual void KOT_network_mode_did_change(uint32_t mode);

  uint8_t get_KOT_does_draw() const { return does_draw; }
  void set_KOT_does_draw(uint8_t value) { does_draw = value; }
  uint8_t get_KOT_does_print() const { return does_print; }
  void set_KOT_does_print(uint8_t value) { does_print = value; }
  uint8_t get_KOT_does_draw_locally() const { return does_draw_locally; }
  void set_KOT_does_draw_locally(uint8_t value) { does_draw_locally = value; }
  uint8_t get_KOT_does_draw_when_networked() const { return does_draw_when_networked; }
  void set_KOT_does_draw_when_networked(uint8_t value) { does_draw_when_networked = value; }
  uint8_t get_KOT_is_excluded_from_network() const { return is_excluded_from_network; }
  void set_KOT_is_excluded_from_network(uint8_t value) { is_excluded_from_network = value; }
  // The same flag under the name the network tab reads and writes it by.
  uint8_t get_KOT_does_exclude_from_network() const { return is_excluded_from_network; }
  void set_KOT_does_exclude_from_network(uint8_t value) { is_excluded_from_network = value; }
  uint8_t get_KOT_is_networked() const { return is_networked; }
  void set_KOT_is_networked(uint8_t value) { is_networked = value; }
  uint32_t get_KOT_draw_mode() const { return draw_mode; }
  void set_KOT_draw_mode(uint32_t value) { draw_mode = value; }
};

extern "C" void KOT_graphic_draw_class_setup(int32_t mode);
