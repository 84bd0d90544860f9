#include "toolkit/model/image/kot_image_data.h"

#include "foundation/core/kof_console.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"

KOT_Image_Data *KOT_Image_Data::KOF_init() {
  ZQ_Root::KOF_init();
  bounds = {{0, 0}, {0, 0}};
  culling = 1;
  representation_flag = 0;
  ghosted = 0;
  edit_paint = 1;
  draws_from_image_caches = 0;
  builds_image_caches = 1;
  tile_index = tile_column = tile_row = 0;
  return this;
}

void KOT_Image_Data::KOT_copy_image_attributes_from(KOT_Image_Data *other) {
  if (!other) return;
  bounds = other->bounds;
  culling = other->culling;
  representation_flag = other->representation_flag;
  ghosted = other->ghosted;
  edit_paint = other->edit_paint;
  draws_from_image_caches = other->draws_from_image_caches;
  builds_image_caches = other->builds_image_caches;
}

bool KOT_Image_Data::KOT_rect_is_visible(KOT_Float_Box box) const {
  if (culling != 1) return true;
  return box.minimum.x <= bounds.maximum.x && box.maximum.x >= bounds.minimum.x &&
         box.minimum.y <= bounds.maximum.y && box.maximum.y >= bounds.minimum.y;
}

bool KOT_Image_Data::KOT_graphic_is_visible(ZQ_Root *graphic) {
  if (culling != 1) return true;
  KOT_Float_Box box;
  if (!KOT_graphic_rect_of(graphic, &box)) return true;
  return KOT_rect_is_visible(box);
}

bool KOT_Image_Data::KOT_graphic_rect_of(ZQ_Root *, KOT_Float_Box *) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      ZQ_SEL("KOT_graphic_rect_of:box:"), this, KOF_note("Graphic rectangles come from the engine."));
  return false;
}

void KOT_Image_Data::KOT_draw_bitmap_bytes_operation_size_alpha_transform(KOF_String *, uint32_t,
                                                                          KOT_Float_Point, float,
                                                                          KOT_Affine) {}
void KOT_Image_Data::KOT_draw_image_data_type_operation_size_alpha_transform(ZQ_Root *, uint32_t, uint32_t,
                                                                             KOT_Float_Point, float,
                                                                             KOT_Affine) {}
void KOT_Image_Data::KOT_draw_image_data_type_highlighted_from_to(ZQ_Root *, uint32_t, uint8_t,
                                                                  KOT_Float_Box, KOT_Float_Box) {}

void KOT_Image_Data::KOT_draw_layer_highlighted_box(ZQP_Graphics_Device *, uint8_t, KOT_Rectangle) {}

KOT_Rectangle KOT_Image_Data::KOT_convert_rectangle(KOT_Rectangle rectangle) { return rectangle; }

void KOT_Image_Data::KOT_copy_drawing_settings_from(KOT_Image_Data *other) { KOT_copy_image_attributes_from(other); }

extern "C" void KOT_image_data_class_setup(int32_t) {}

ZQ_DEFINE_CLASS(KOT_Image_Data, ZQ_Root, {}, {})
