// The bounds part: the five rectangles the rest of the system asks about a
// graphic (read in place through the record) and a cached image of the
// rendered graphic with the state of that cache. Neither is archived: the
// graph engine recomputes them.
#pragma once

#include "toolkit/coding/kot_coded_values.h"
#include "toolkit/kit/kot_drawing_device.h"
#include "toolkit/model/parts/kot_edit_object.h"

class KOF_Bytes;

// Five rectangles; NaN components mean "not computed yet".
struct KOT_Bounds_Record {
  KOT_Rectangle reference;  // the geometry set by the source; the auto-resize reference
  KOT_Rectangle frame;      // the frame the graphic is placed in
  KOT_Rectangle graphic;    // what the rendered graphic covers
  KOT_Rectangle hit;        // where the graphic can be hit
  KOT_Rectangle indicator;  // where the selection indicator goes
};

// States of the cached image.
enum KOT_Image_Cache_State : uint32_t {
  KOT_IMAGE_CACHE_NONE = 0,
  KOT_IMAGE_CACHE_VALID = 1,
  KOT_IMAGE_CACHE_STALE = 2,
  KOT_IMAGE_CACHE_RENDERING = 3,
};

class KOT_Graphic_Bounds_Part : public KOT_Edit_Object, public KOT_Cached_Picture_Source {
  ZQ_DECLARE_CLASS(KOT_Graphic_Bounds_Part)

  KOT_Bounds_Record bounds = {};
  // Kept for the graph engine, which writes it directly; not archived.
  uint8_t bounds_state = 1;
  uint32_t image_cache_state = KOT_IMAGE_CACHE_NONE;
  // Owned; an object answering the pixel-image interface.
  ZQ_Root *cached_image = nullptr;
  // Owned.
  KOF_Bytes *cached_image_data = nullptr;

  // reference and frame (0, 0)-(1, 1), the other three NaN.
  KOT_Graphic_Bounds_Part *KOT_init_with_master(ZQ_Root *master) override;
  // One entry, neither written nor read.
  static KOF_String_List *get_KOF_key_table();

  KOT_Rectangle get_KOT_reference_rectangle() const { return bounds.reference; }
  void set_KOT_reference_rectangle(KOT_Rectangle value) { bounds.reference = value; }
  KOT_Rectangle get_KOT_frame_rectangle() const { return bounds.frame; }
  KOT_Rectangle get_KOT_graphic_rectangle() const { return bounds.graphic; }
  KOT_Rectangle get_KOT_hit_rectangle() const { return bounds.hit; }
  KOT_Rectangle get_KOT_indicator_rectangle() const { return bounds.indicator; }
  KOT_Bounds_Record get_KOT_bounds() const { return bounds; }
  void set_KOT_bounds(KOT_Bounds_Record value) { bounds = value; }
  // The record itself, read and written in place.
  KOT_Bounds_Record *get_KOT_bounds_record() { return &bounds; }

  // Widens the target's frame, graphic, hit and indicator rectangles by
  // this part's, component by component (a NaN never wins either way).
  void KOT_union_bounds_into(KOT_Bounds_Record *target) const;

  // Takes the caller's reference over. An image makes the cache valid and
  // drops the cached data; nil empties the cache state and keeps the data.
  void set_KOT_cached_image(ZQ_Root *image);
  // Draws the valid cached image into the graphic rectangle through the
  // context's image drawing; NO (nothing drawn) otherwise.
  uint8_t KOT_draw_cached_image_flag(ZQ_Root *context, uint8_t flag);
  void KOT_clear_image_cache();
  // A valid cache becomes stale; image and data are dropped.
  void KOT_invalidate_image_cache();
  // The picture of a valid cached image (an image facade), nil otherwise.
  ZQP_Image *KOT_cached_picture() override;

  uint32_t get_KOT_image_cache_state() const { return image_cache_state; }
  void set_KOT_image_cache_state(uint32_t value) { image_cache_state = value; }
  ZQ_Root *get_KOT_cached_image() const { return cached_image; }
  KOF_Bytes *get_KOT_cached_image_data() const { return cached_image_data; }
  // Takes the caller's reference over (the one before is released).
  void set_KOT_cached_image_data(KOF_Bytes *value);
  uint8_t get_KOT_bounds_state() const { return bounds_state; }
  void set_KOT_bounds_state(uint8_t value) { bounds_state = value; }
  void set_KOT_bounds_kind(uint8_t value) { set_KOT_bounds_state(value); }
  // The graphs' name of the same setting (2 on the layers they own).
  void set_KOT_bounds_mode(uint8_t value) { set_KOT_bounds_state(value); }

 protected:
  ~KOT_Graphic_Bounds_Part() override;
};

extern "C" {
// KOT_union_bounds_into: for callers holding the part as a plain pointer.
void KOT_union_bounds(KOT_Graphic_Bounds_Part *part, KOT_Bounds_Record *target);
// Class set-up: with 1 builds the key table once.
void KOT_graphic_bounds_part_class_setup(int32_t mode);
}
