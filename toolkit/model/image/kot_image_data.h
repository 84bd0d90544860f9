// The image-data base of every drawing context: the drawable bounds and the
// flags that tell draw parts how to cull, ghost and cache, plus the page
// tile a printing pass draws. Image drawing entries and the draw pass's
// clip, reset and graphic brackets are empty here; the contexts that draw
// images or write groups override them.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"
#include "toolkit/model/image/kot_geometry_records.h"

struct ZQP_Graphics_Device;

class KOT_Image_Data : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Image_Data)

  // Fields in their fixed order.
  KOT_Float_Box bounds = {{0, 0}, {0, 0}};
  uint8_t culling = 1;
  // Set by the SVG writer.
  uint8_t representation_flag = 0;
  // Cached images are drawn dimmed when 1.
  uint8_t ghosted = 0;
  uint8_t edit_paint = 1;
  uint8_t draws_from_image_caches = 0;
  uint8_t builds_image_caches = 1;
  // Index of the page tile in its grid (printing).
  uint32_t tile_index = 0;
  uint32_t tile_column = 0;
  uint32_t tile_row = 0;

  KOT_Image_Data *KOF_init() override;

  KOT_Float_Box get_KOT_bounds() const { return bounds; }
  void set_KOT_bounds(KOT_Float_Box box) { bounds = box; }
  // The bounds as the visible bounds that draw parts cull against.
  KOT_Float_Box get_KOT_visible_bounds() const { return bounds; }
  void set_KOT_visible_bounds(KOT_Float_Box box) { bounds = box; }
  uint8_t get_KOT_culling() const { return culling; }
  void set_KOT_culling(uint8_t flag) { culling = flag; }
  uint8_t get_KOT_representation_flag() const { return representation_flag; }
  void set_KOT_representation_flag(uint8_t flag) { representation_flag = flag; }
  uint8_t get_KOT_ghosted() const { return ghosted; }
  void set_KOT_ghosted(uint8_t flag) { ghosted = flag; }
  uint8_t get_KOT_edit_paint() const { return edit_paint; }
  void set_KOT_edit_paint(uint8_t flag) { edit_paint = flag; }
  uint8_t get_KOT_draws_from_image_caches() const { return draws_from_image_caches; }
  void set_KOT_draws_from_image_caches(uint8_t flag) { draws_from_image_caches = flag; }
  uint8_t get_KOT_builds_image_caches() const { return builds_image_caches; }
  void set_KOT_builds_image_caches(uint8_t flag) { builds_image_caches = flag; }
  uint32_t get_KOT_tile_index() const { return tile_index; }
  void set_KOT_tile_index(uint32_t index) { tile_index = index; }
  uint32_t get_KOT_tile_column() const { return tile_column; }
  void set_KOT_tile_column(uint32_t column) { tile_column = column; }
  uint32_t get_KOT_tile_row() const { return tile_row; }
  void set_KOT_tile_row(uint32_t row) { tile_row = row; }

  // Bounds and the six flags of the other.
  void KOT_copy_image_attributes_from(KOT_Image_Data *other);
  // True when culling is off (not 1) or the box overlaps the bounds.
  // Contexts that draw in other coordinates than their bounds (the
  // projecting contexts) test the box as they draw it.
  virtual bool KOT_rect_is_visible(KOT_Float_Box box) const;
  // The same test on the graphic's rectangle, which KOT_graphic_rect_of
  // answers; a graphic whose rectangle is unknown counts as visible.
  bool KOT_graphic_is_visible(ZQ_Root *graphic);
  // The graphic's rectangle; the base knows no graphics: it reports that
  // the operation needs to be overloaded and answers NO.
  virtual bool KOT_graphic_rect_of(ZQ_Root *graphic, KOT_Float_Box *box);
  virtual bool KOT_has_device() const { return false; }

  // What a draw pass asks of every context: clip to the bounds, reset the
  // graphics state, and open and close a graphic (the page writers write
  // a group for it). Empty here; the contexts that need them override them.
  virtual void HK_clip_to_bounds() {}
  virtual void HK_reset_graphics_state() {}
  virtual void KOT_begin_graphic(ZQ_Root *graphic) { (void)graphic; }
  virtual void KOT_end_graphic() {}

  // Image drawing entries: empty here.
  virtual void KOT_draw_bitmap_bytes_operation_size_alpha_transform(KOF_String *bytes, uint32_t operation,
                                                                    KOT_Float_Point size, float alpha,
                                                                    KOT_Affine transform);
  virtual void KOT_draw_image_data_type_operation_size_alpha_transform(ZQ_Root *image, uint32_t data_type,
                                                                       uint32_t operation, KOT_Float_Point size,
                                                                       float alpha, KOT_Affine transform);
  virtual void KOT_draw_image_data_type_highlighted_from_to(ZQ_Root *image, uint32_t data_type,
                                                            uint8_t highlighted, KOT_Float_Box from,
                                                            KOT_Float_Box to);
  // Draws a rendered layer (a platform drawing device holding its own
  // surface) into the box widened to whole units; empty here.
  virtual void KOT_draw_layer_highlighted_box(ZQP_Graphics_Device *layer, uint8_t highlighted, KOT_Rectangle box);
  // The same with the flag by its other name.
  void KOT_draw_layer_flag_box(ZQP_Graphics_Device *layer, uint8_t flag, KOT_Rectangle box) {
    KOT_draw_layer_highlighted_box(layer, flag, box);
  }

  // The rectangle a graphic's rectangle covers in this context (unchanged
  // here; projecting contexts convert).
  virtual KOT_Rectangle KOT_convert_rectangle(KOT_Rectangle rectangle);
  // Takes the other context's drawing settings (here its bounds and
  // flags), so that a new context of the same class draws the same way.
  virtual void KOT_copy_drawing_settings_from(KOT_Image_Data *other);
};

extern "C" void KOT_image_data_class_setup(int32_t mode);
