/*
 * Decides whether a rectangle or graphic meets the clip rectangle, and turns requests for facade
 * or cached images into calls of the overridable image primitives. Those primitives are empty in
 * the base device, so a subclass has to override them for an image to appear. The test on a
 * graphic asks for its rectangle by message name and then goes through the plain rectangle test. A
 * separate helper object holds a reference on a graphics device from its initialiser to its
 * destructor and synchronizes that device on request.
 */
#include "toolkit/kit/kot_drawing_device.h"

#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "platform/graphics/zqp_graphics.h"
#include "toolkit/coding/kot_once.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/kit/koi_image.h"

namespace {
KOT_Once device_once("KOT_Drawing_Device");

}  // namespace

// Commands other than 1 are ignored. Repeated calls with 1 go through the same once guard, whose
// body is empty.
extern "C" void KOT_drawing_device_class_setup(int32_t command) {
  if (command == 1) KOT_run_once(device_once, [] {});
}

ZQ_DEFINE_CLASS(KOT_Drawing_Device, KOT_Drawing_Device_Interface, {}, {})

KOT_Drawing_Device *KOT_Drawing_Device::KOF_init() {
  KOT_Drawing_Device_Interface::KOF_init();
  return this;
}

uint8_t KOT_Drawing_Device::KOT_rect_is_visible(KOT_Rectangle r) {
  // Clipping applies only while the flag is exactly 1; with another value every rectangle counts
  // as visible.
  if (does_clip != 1) return 1;
  double cx0 = clip_rectangle.minimum.x, cy0 = clip_rectangle.minimum.y;
  double cx1 = clip_rectangle.maximum.x, cy1 = clip_rectangle.maximum.y;
  // The comparisons are strict so that touching edges still count. With a clip from 0 to 100 in
  // both directions, a rectangle starting at x = 100 can be visible, while one starting at x =
  // 100.5 is not.
  if (r.minimum.x > cx1 || cx0 > r.maximum.x || r.minimum.y > cy1 || cy0 > r.maximum.y) return 0;
  return 1;
}

uint8_t KOT_Drawing_Device::KOT_graphic_is_visible(ZQ_Root *graphic) {
  ZQ_Root *bounds_part = nullptr;
  KOT_Rectangle rectangle{};
  // A graphic that cannot supply its bounds part or rectangle counts as visible: at worst it is
  // drawn needlessly, but it never goes missing. The bounds part is tested for nil before it is
  // sent a message.
  if (!KOT_send_for(graphic, "get_KOT_bounds_part", '@', &bounds_part) || !bounds_part ||
      !KOT_send_for(bounds_part, "get_KOT_graphic_rectangle", 'R', &rectangle))
    return 1;
  return KOT_rect_is_visible(rectangle);
}

void KOT_Drawing_Device::KOT_copy_device_settings_from(KOT_Drawing_Device *device) {
  // A nil device leaves the present settings as they are; nothing is reset to defaults.
  if (!device) return;
  clip_rectangle = device->clip_rectangle;
  does_clip = device->does_clip;
  does_write_groups = device->does_write_groups;
  does_dim_layers = device->does_dim_layers;
  does_inline_views = device->does_inline_views;
  does_use_cached_images = device->does_use_cached_images;
  is_screen_device = device->is_screen_device;
}

void KOT_Drawing_Device::KOT_draw_image_composite_type_in_rectangle(KOI_Image *image, int32_t composite,
                                                                    KOT_Rectangle rectangle) {
  if (!image) return;
  // A picture kept compressed is decoded for this drawing only.
  ZQP_Image *picture = image->KOI_retained_picture();
  KOT_draw_cg_image_data_type_composite_type_size_in_rectangle(picture, image->get_KOI_data_type(), composite,
                                                               image->get_KOI_length(), rectangle);
  // Balances the reference obtained from KOI_retained_picture. An override of the primitive that
  // needs the picture after returning must hold its own reference.
  ZQP_image_release(picture);
}

void KOT_Drawing_Device::KOT_draw_image_composite_type_fraction_using_mapping(KOI_Image *image, int32_t composite,
                                                                              double fraction,
                                                                              KOT_Transform mapping) {
  if (!image) return;
  ZQP_Image *picture = image->KOI_retained_picture();
  KOT_draw_cg_image_data_type_composite_type_size_fraction_using_mapping(
      picture, image->get_KOI_data_type(), composite, image->get_KOI_length(), fraction, mapping);
  ZQP_image_release(picture);
}

void KOT_Drawing_Device::KOT_draw_cached_image_of_composite_type_in_rectangle(ZQ_Root *owner, int32_t composite,
                                                                              KOT_Rectangle rectangle) {
  // The source class does not derive from ZQ_Root, so this is a run-time cross cast. It gives nil
  // for a nil owner as well as for an owner that is no picture source, and then nothing is drawn.
  auto *source = dynamic_cast<KOT_Cached_Picture_Source *>(owner);
  ZQP_Image *image = source ? source->KOT_cached_picture() : nullptr;
  if (!image) return;
  // The size passed on is the pixel size, such as (200, 100) for a picture of 200 by 100 pixels,
  // whatever the target rectangle. The picture is only borrowed from its source, so no release
  // follows.
  KOT_Point size = {double(ZQP_image_pixel_width(image)), double(ZQP_image_pixel_height(image))};
  KOT_draw_cg_image_data_type_composite_type_size_in_rectangle(image, KOT_IMAGE_TYPE_IN_MEMORY, composite, size,
                                                               rectangle);
}

ZQP_Image *KOT_Cached_Picture_Source::KOT_cached_picture() {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      ZQ_SEL("KOT_cached_picture"), dynamic_cast<const ZQ_Root *>(this),
      KOF_note("This method always needs to be overloaded."));
  return nullptr;
}

// ---------------------------------------------------------------------------
// KOT_Graphics_Context_Helper

ZQ_DEFINE_CLASS(KOT_Graphics_Context_Helper, ZQ_Root, {}, {})

KOT_Graphics_Context_Helper *KOT_Graphics_Context_Helper::KOF_init() {
  ZQ_Root::KOF_init();
  return this;
}

KOT_Graphics_Context_Helper::~KOT_Graphics_Context_Helper() { ZQP_graphics_device_release(context); }

KOT_Graphics_Context_Helper *KOT_Graphics_Context_Helper::KOT_helper_for_current_context() {
  auto *helper = (new KOT_Graphics_Context_Helper)->KOT_init_with_current_context();
  helper->KOF_autorelease();
  return helper;
}

KOT_Graphics_Context_Helper *KOT_Graphics_Context_Helper::KOT_helper_for_window(ZQ_Root *window) {
  void *device = nullptr;
  // The device is looked up before a helper is allocated, so a failure returns nil with nothing to
  // release. KOT_init_with_window differs: it goes on to initialise its helper without this check.
  if (!KOT_send_for(window, "get_KOT_graphics_device", '^', &device) || !device) return nullptr;
  return (new KOT_Graphics_Context_Helper)->KOT_init_with_device(static_cast<ZQP_Graphics_Device *>(device));
}

KOT_Graphics_Context_Helper *KOT_Graphics_Context_Helper::KOT_init_with_current_context() {
  return KOT_init_with_device(ZQP_graphics_device_current());
}

KOT_Graphics_Context_Helper *KOT_Graphics_Context_Helper::KOT_init_with_window(ZQ_Root *window) {
  void *device = nullptr;
  KOT_send_for(window, "get_KOT_graphics_device", '^', &device);
  return KOT_init_with_device(static_cast<ZQP_Graphics_Device *>(device));
}

KOT_Graphics_Context_Helper *KOT_Graphics_Context_Helper::KOT_init_with_device(ZQP_Graphics_Device *device) {
  KOF_init();
  // The initialisers for the current context and for a window both end here, so this is the one
  // place that takes the reference the destructor gives back.
  context = ZQP_graphics_device_retain(device);
  return this;
}

void KOT_Graphics_Context_Helper::KOT_synchronize() {
  if (context) ZQP_graphics_device_synchronize(context);
}
