// The base of every drawing device: the clip rectangle and the device
// flags, the visibility tests, the facade image requests turned into the
// image primitives, and an empty default for every other drawing operation
// so a device ignores what it does not support. Also the graphics context
// helper, which pushes drawn work to the screen during long operations.
#pragma once

#include "toolkit/kit/koi_view.h"

struct ZQP_Graphics_Device;
struct ZQP_Image;

// What keeps a graphic's cached picture (the bounds part of the part
// model): the picture while it is valid, nil otherwise. The base answers
// nil after the need-to-overload report.
class KOT_Cached_Picture_Source {
 public:
  virtual ZQP_Image *KOT_cached_picture();

 protected:
  virtual ~KOT_Cached_Picture_Source() = default;
};

class KOT_Drawing_Device : public KOT_Drawing_Device_Interface {
  ZQ_DECLARE_CLASS(KOT_Drawing_Device)

  KOT_Float_Box clip_rectangle = {{0, 0}, {0, 0}};
  uint8_t does_clip = 1;
  uint8_t does_write_groups = 0;
  uint8_t does_dim_layers = 0;
  uint8_t does_inline_views = 1;
  uint8_t does_use_cached_images = 0;
  uint8_t is_screen_device = 1;
  int32_t tile_column = 0;
  int32_t tile_row = 0;

  KOT_Drawing_Device *KOF_init() override;

  // YES when clipping is off or the rectangle meets the clip rectangle
  // (touching its edge counts).
  virtual uint8_t KOT_rect_is_visible(KOT_Rectangle rectangle);
  // The same test on the graphic rectangle of the graphic's bounds part;
  // YES for an object without one.
  virtual uint8_t KOT_graphic_is_visible(ZQ_Root *graphic);
  // Copies the clip rectangle and the six flags (not the tile numbers).
  virtual void KOT_copy_device_settings_from(KOT_Drawing_Device *device);
  virtual KOT_Rectangle KOT_device_rectangle_for(KOT_Rectangle rectangle) { return rectangle; }
  virtual uint8_t KOT_has_context() { return 0; }

  KOT_Float_Box get_KOT_clip_rectangle() { return clip_rectangle; }
  void set_KOT_clip_rectangle(KOT_Float_Box value) { clip_rectangle = value; }
  uint8_t get_KOT_does_clip() { return does_clip; }
  void set_KOT_does_clip(uint8_t value) { does_clip = value; }
  uint8_t get_KOT_does_write_groups() { return does_write_groups; }
  void set_KOT_does_write_groups(uint8_t value) { does_write_groups = value; }
  // Whether drawers enclose each graphic in begin and end graphic.
  uint8_t get_KOT_groups_graphics() { return get_KOT_does_write_groups(); }
  uint8_t get_KOT_does_group_graphics() { return get_KOT_does_write_groups(); }
  uint8_t get_KOT_does_dim_layers() { return does_dim_layers; }
  void set_KOT_does_dim_layers(uint8_t value) { does_dim_layers = value; }
  uint8_t get_KOT_does_inline_views() { return does_inline_views; }
  void set_KOT_does_inline_views(uint8_t value) { does_inline_views = value; }
  uint8_t get_KOT_does_use_cached_images() { return does_use_cached_images; }
  void set_KOT_does_use_cached_images(uint8_t value) { does_use_cached_images = value; }
  uint8_t get_KOT_is_screen_device() { return is_screen_device; }
  void set_KOT_is_screen_device(uint8_t value) { is_screen_device = value; }
  int32_t get_KOT_tile_column() { return tile_column; }
  void set_KOT_tile_column(int32_t value) { tile_column = value; }
  int32_t get_KOT_tile_row() { return tile_row; }
  void set_KOT_tile_row(int32_t value) { tile_row = value; }

  // Image requests of the facades, turned into the primitives below.
  void KOT_draw_image_composite_type_in_rectangle(KOI_Image *image, int32_t composite,
                                                  KOT_Rectangle rectangle) override;
  virtual void KOT_draw_image_composite_type_fraction_using_mapping(KOI_Image *image, int32_t composite,
                                                                    double fraction, KOT_Transform mapping);
  // The cached picture of `owner` (a cached-picture source), type 1001;
  // nothing without one.
  virtual void KOT_draw_cached_image_of_composite_type_in_rectangle(ZQ_Root *owner, int32_t composite,
                                                                    KOT_Rectangle rectangle);

  // The image primitives and every other drawing operation: nothing here.
  virtual void KOT_draw_cg_image_data_type_composite_type_size_in_rectangle(ZQP_Image *, int32_t, int32_t,
                                                                            KOT_Point, KOT_Rectangle) {}
  virtual void KOT_draw_cg_image_data_type_composite_type_size_fraction_using_mapping(ZQP_Image *, int32_t,
                                                                                      int32_t, KOT_Point,
                                                                                      double, KOT_Transform) {}
  virtual void KOT_draw_representation_composite_type_size_fraction_using_mapping(ZQ_Root *, int32_t, KOT_Point,
                                                                                  double, KOT_Transform) {}
  virtual void KOT_draw_layer_dimmed_in_rectangle(ZQ_Root *, uint8_t, KOT_Rectangle) {}
  virtual void KOT_begin_graphic(ZQ_Root *) {}
  virtual void KOT_end_graphic() {}
  virtual void HK_bind_current_context() {}
  virtual void HK_apply_page_scaling() {}
  virtual void HK_reset_graphics_state() {}
  virtual void HK_clip_to_bounds() {}
  virtual void HK_concat_transform(KOT_Transform) {}
  virtual void HK_paint_for_hit_test(ZQ_Root *) {}
  void KOT_begin_embedded_view_name_flags_frame_bounds(ZQ_Root *, KOF_String *, uint32_t, KOT_Rectangle,
                                                      KOT_Rectangle) override {}
  void KOT_end_embedded_view(ZQ_Root *) override {}
  void KOT_begin_embedded_view_kind_color_frame_bounds(ZQ_Root *, uint32_t, ZQ_Root *, KOT_Rectangle,
                                                      KOT_Rectangle) override {}
  void KOT_end_embedded_view_kind(ZQ_Root *, uint32_t) override {}
  virtual void KOT_begin_scrolling_view_frame_bounds_offset(ZQ_Root *, KOT_Rectangle, KOT_Rectangle, KOT_Point) {}
  void KOT_end_scrolling_view(ZQ_Root *) override {}
  virtual void KOT_begin_overflow_block_kind_color_frame_bounds(ZQ_Root *, uint32_t, ZQ_Root *, KOT_Rectangle,
                                                               KOT_Rectangle) {}
  void KOT_end_overflow_block() override {}
  void KOT_draw_view_content(ZQ_Root *) override {}
};

class KOT_Graphics_Context_Helper : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Graphics_Context_Helper)

  ZQP_Graphics_Device *context = nullptr;  // one reference, or nil

  KOT_Graphics_Context_Helper *KOF_init() override;
  // A new autoreleased helper holding the thread's current device.
  static KOT_Graphics_Context_Helper *KOT_helper_for_current_context();
  // Nil when the window is nil or answers no device (get_KOT_graphics_device);
  // otherwise a new helper owned by the caller.
  static KOT_Graphics_Context_Helper *KOT_helper_for_window(ZQ_Root *window);
  virtual KOT_Graphics_Context_Helper *KOT_init_with_current_context();
  virtual KOT_Graphics_Context_Helper *KOT_init_with_window(ZQ_Root *window);
  virtual KOT_Graphics_Context_Helper *KOT_init_with_device(ZQP_Graphics_Device *device);
  // Pushes what was drawn to the surface now.
  virtual void KOT_synchronize();

 protected:
  ~KOT_Graphics_Context_Helper() override;
};

extern "C" void KOT_drawing_device_class_setup(int32_t command);
