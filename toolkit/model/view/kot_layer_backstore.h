// The layer backstore: renders one graphic off-screen into a bitmap, as an
// image (a graphic's cached image) or as a layer (a drawing surface of its
// own). It fixes the geometry (the graphic's rectangle through the drawing
// context's conversion, the clip, the scale, the 2048-pixel limit) and the
// bitmap (a 32-bit premultiplied pixel surface); drawing the graphic into
// it is the graph engine's subclass's work.
//
// A render has two halves. Preparing (KOT_prepare_render_of_graphic_form)
// reads the graphic and computes the geometry; it runs where the graphic
// lives, the main thread, and ends with KOT_capture_graphic, where a
// subclass takes what its drawing needs. Drawing (KOT_draw_prepared_image,
// KOT_draw_prepared_layer) touches only the backstore and may run on a
// worker thread. KOT_render_image_of_graphic does both at once.
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"
#include "toolkit/model/image/kot_geometry_records.h"

typedef struct _cairo cairo_t;
struct ZQP_Image;
struct ZQP_Graphics_Device;
class KOT_Image_Data;

// What the bitmap of a render becomes.
enum KOT_Render_Form : uint32_t {
  KOT_RENDER_IMAGE = 0,
  KOT_RENDER_LAYER = 1,
};

// Whether the last render's size was limited.
enum KOT_Clamp_State : uint32_t {
  KOT_CLAMP_NONE = 0,
  KOT_CLAMP_WIDTH = 1,   // the width was limited to 2048 pixels
  KOT_CLAMP_HEIGHT = 2,  // the height was
};

// The largest width or height of a rendered bitmap, in pixels.
constexpr double KOT_BACKSTORE_PIXEL_LIMIT = 2048;

class KOT_Layer_Backstore : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Layer_Backstore)

  // Fields in their fixed order.
  KOT_Image_Data *drawing_context_prototype = nullptr;  // owned
  ZQ_Root *edited_object = nullptr;                     // the graphic; not retained
  ZQ_Root *owner_cache = nullptr;                       // not retained
  uint8_t does_clip = 0;
  double render_scale = 1.0;   // 1 / magnification
  double pixel_density = 1.0;  // device pixels per point
  KOT_Rectangle clip_box = {};
  KOT_Point pixel_size = {};    // of the last bitmap
  KOT_Float_Box pixel_box = {};  // the rendered area rounded outward
  KOT_Rectangle graphic_box = {};  // the rendered area before rounding
  uint32_t clamp_state = KOT_CLAMP_NONE;

  KOT_Layer_Backstore *KOF_init() override;
  // Takes the caller's reference of the context (nil: none).
  virtual KOT_Layer_Backstore *KOT_init_with_drawing_context(KOT_Image_Data *context);

  // ---- What the subclass draws ----
  // Draws the edited graphic into the context, whose transform already
  // maps the pixel box onto the whole bitmap (y upward, in points); may
  // run on a worker thread. Abstract: reports.
  virtual void KOT_draw_into_cg_context(cairo_t *context);
  // Abstract: reports.
  virtual void KOT_draw_into_image_rep(ZQ_Root *representation);
  // Takes what the drawing needs from the edited graphic; called at the
  // end of a successful preparation, on the thread that prepares. Empty.
  virtual void KOT_capture_graphic();

  // ---- Rendering ----
  // The geometry of a render of the graphic in the form: YES when there is
  // a bitmap to draw; NO with the form's report for a size below one
  // pixel, and silently for a clip that leaves nothing.
  virtual uint8_t KOT_prepare_render_of_graphic_form(ZQ_Root *graphic, uint32_t form);
  // The bitmap of the prepared geometry, drawn; a new image owned by the
  // caller, or nil with the report. Touches only this backstore.
  ZQP_Image *KOT_draw_prepared_image();
  // The same as a layer: a drawing device on a surface of its own.
  ZQP_Graphics_Device *KOT_draw_prepared_layer();
  // Prepares and draws on the calling thread; owned by the caller or nil.
  ZQP_Image *KOT_render_image_of_graphic(ZQ_Root *graphic);
  ZQP_Graphics_Device *KOT_render_layer_of_graphic(ZQ_Root *graphic);
  // An image object of the graphic: its valid cached image's picture, or
  // else a fresh render; its size in points is the pixel size divided by
  // the pixel density. Owned by the caller; nil when nothing renders.
  virtual ZQ_Root *KOT_image_of_graphic(ZQ_Root *graphic);
  // Renders at once on the calling thread: the graphic's cache goes stale,
  // then holds the new image (valid) or none.
  virtual void KOT_cache_graphic_async(ZQ_Root *graphic);
  // Renders the edited graphic and stores the image as its cached image.
  virtual void KOT_render_and_store();
  // The same, under the name a render task's work goes by.
  void KOT_render_into_bounds_part() { KOT_render_and_store(); }
  // A render task's drawing: the prepared image, kept until taken.
  void KOT_draw_rendered_image();
  // The kept image, handed to the caller (nil when none was drawn).
  ZQP_Image *KOT_take_rendered_image();

  // ---- Accessors ----
  KOT_Image_Data *get_KOT_drawing_context_prototype() const { return drawing_context_prototype; }
  // Retains the context.
  void set_KOT_drawing_context_prototype(KOT_Image_Data *context);
  ZQ_Root *get_KOT_edited_object() const { return edited_object; }
  void set_KOT_edited_object(ZQ_Root *graphic) { edited_object = graphic; }
  ZQ_Root *get_KOT_owner_cache() const { return owner_cache; }
  void set_KOT_owner_cache(ZQ_Root *cache) { owner_cache = cache; }
  uint8_t get_KOT_does_clip() const { return does_clip; }
  void set_KOT_does_clip(uint8_t flag) { does_clip = flag; }
  double get_KOT_render_scale() const { return render_scale; }
  void set_KOT_render_scale(double scale) { render_scale = scale; }
  double get_KOT_pixel_density() const { return pixel_density; }
  void set_KOT_pixel_density(double density) { pixel_density = density; }
  KOT_Rectangle get_KOT_clip_box() const { return clip_box; }
  void set_KOT_clip_box(KOT_Rectangle box) { clip_box = box; }
  KOT_Point get_KOT_pixel_size() const { return pixel_size; }
  KOT_Float_Box get_KOT_pixel_box() const { return pixel_box; }
  KOT_Rectangle get_KOT_graphic_box() const { return graphic_box; }
  uint32_t get_KOT_clamp_state() const { return clamp_state; }

 protected:
  ~KOT_Layer_Backstore() override;
  // The bitmap surface of the prepared size, its context set up to draw
  // the pixel box; nil with the form's report.
  cairo_t *prepared_context(uint32_t form);

 private:
  // Pixels per point along each axis of the prepared bitmap (below the
  // full scale along both when the size was limited).
  KOT_Point draw_scale = {1, 1};
  ZQP_Image *rendered_image = nullptr;  // owned until taken
};
