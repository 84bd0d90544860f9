#include "toolkit/model/parts/kot_graphic_bounds_part.h"

#include "toolkit/kit/koi_image.h"

#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/zq_method.h"
#include "toolkit/model/internal/kot_part_support.h"
#include "toolkit/model/parts/kot_part_interfaces.h"

#include <cmath>
#include <mutex>

namespace {

std::once_flag class_once;
KOF_String_List *key_table = nullptr;

KOF_String_List *keys() {
  std::call_once(class_once, [] {
    const KOF_C_String records[] = {kot_key_record("bounds_part")};
    key_table = KOF_string_list_from_records(records, 1);
  });
  return key_table;
}

constexpr KOT_Rectangle k_unit = {{0, 0}, {1, 1}};
constexpr KOT_Rectangle k_not_computed = {{NAN, NAN}, {NAN, NAN}};

void widen(KOT_Rectangle &target, const KOT_Rectangle &r) {
  if (r.minimum.x < target.minimum.x) target.minimum.x = r.minimum.x;
  if (r.minimum.y < target.minimum.y) target.minimum.y = r.minimum.y;
  if (r.maximum.x > target.maximum.x) target.maximum.x = r.maximum.x;
  if (r.maximum.y > target.maximum.y) target.maximum.y = r.maximum.y;
}

}  // namespace

extern "C" void KOT_graphic_bounds_part_class_setup(int32_t mode) {
  if (mode == 1) keys();
}

extern "C" void KOT_union_bounds(KOT_Graphic_Bounds_Part *part, KOT_Bounds_Record *target) {
  if (part) part->KOT_union_bounds_into(target);
}

ZQ_DEFINE_CLASS(KOT_Graphic_Bounds_Part, KOT_Edit_Object, {}, {})

KOF_String_List *KOT_Graphic_Bounds_Part::get_KOF_key_table() { return keys(); }

KOT_Graphic_Bounds_Part *KOT_Graphic_Bounds_Part::KOT_init_with_master(ZQ_Root *value) {
  keys();
  KOT_Edit_Object::KOT_init_with_master(value);
  bounds = {k_unit, k_unit, k_not_computed, k_not_computed, k_not_computed};
  bounds_state = 1;
  image_cache_state = KOT_IMAGE_CACHE_NONE;
  ZQ_RELEASE(cached_image);
  ZQ_RELEASE(cached_image_data);
  return this;
}

KOT_Graphic_Bounds_Part::~KOT_Graphic_Bounds_Part() {
  ZQ_RELEASE(cached_image);
  ZQ_RELEASE(cached_image_data);
}

void KOT_Graphic_Bounds_Part::KOT_union_bounds_into(KOT_Bounds_Record *target) const {
  if (!target) return;
  widen(target->frame, bounds.frame);
  widen(target->graphic, bounds.graphic);
  widen(target->hit, bounds.hit);
  widen(target->indicator, bounds.indicator);
}

void KOT_Graphic_Bounds_Part::set_KOT_cached_image(ZQ_Root *image) {
  ZQ_RELEASE(cached_image);
  cached_image = image;
  if (image) {
    image_cache_state = KOT_IMAGE_CACHE_VALID;
    ZQ_RELEASE(cached_image_data);
  } else {
    image_cache_state = KOT_IMAGE_CACHE_NONE;
  }
}

uint8_t KOT_Graphic_Bounds_Part::KOT_draw_cached_image_flag(ZQ_Root *context, uint8_t flag) {
  if (image_cache_state != KOT_IMAGE_CACHE_VALID || !cached_image) return 0;
  auto *drawing = dynamic_cast<KOT_Image_Drawing_Context *>(context);
  if (!drawing) return 0;
  auto *pixels = dynamic_cast<KOT_Pixel_Image *>(cached_image);
  KOT_Point size = {pixels ? double(pixels->get_KOT_pixel_width()) : 0.0,
                    pixels ? double(pixels->get_KOT_pixel_height()) : 0.0};
  drawing->KOT_draw_image_kind_flag_size_rect(cached_image, KOT_IMAGE_KIND_CACHED_GRAPHIC, flag, size,
                                              bounds.graphic);
  return 1;
}

void KOT_Graphic_Bounds_Part::KOT_clear_image_cache() {
  image_cache_state = KOT_IMAGE_CACHE_NONE;
  ZQ_RELEASE(cached_image);
  ZQ_RELEASE(cached_image_data);
}

void KOT_Graphic_Bounds_Part::KOT_invalidate_image_cache() {
  if (image_cache_state == KOT_IMAGE_CACHE_VALID) image_cache_state = KOT_IMAGE_CACHE_STALE;
  ZQ_RELEASE(cached_image);
  ZQ_RELEASE(cached_image_data);
}

void KOT_Graphic_Bounds_Part::set_KOT_cached_image_data(KOF_Bytes *value) {
  if (value == cached_image_data) return;
  ZQ_RELEASE(cached_image_data);
  cached_image_data = value;
}

ZQP_Image *KOT_Graphic_Bounds_Part::KOT_cached_picture() {
  if (image_cache_state != KOT_IMAGE_CACHE_VALID) return nullptr;
  auto *image = dynamic_cast<KOI_Image *>(cached_image);
  return image ? image->KOI_cg_image() : nullptr;
}
