// Images of the SVG writer: base64 data URIs for PNG, JPEG, PDF and SVG
// data, or an escaped reference, as an SVG image element inside SVG
// content and an XHTML img element inside XHTML content. Each image object
// keeps its base64 text in its draw-bytes slot, filled once under a lock,
// so that two threads drawing the same image encode it once.
#include "engine/pagewriter/hk_decimal_text.h"
#include "engine/pagewriter/hk_web_representation_device.h"
#include "engine/pagewriter/internal/hk_svg_cursor.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "platform/graphics/zqp_graphics.h"
#include "platform/images/zqp_images.h"
#include "toolkit/kit/koi_image.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

using HK_SVG_Image_Writer = HK_Web_Representation_Device;

// One lock serves the slots of images and of bounds parts alike, so different images encoded
// through it also take turns. The local static is constructed once, even if two threads arrive
// together.
std::mutex &svgimg_slot_lock() {
  static std::mutex lock;
  return lock;
}

// A new byte array with the base64 text of the bytes (nil for none).
KOF_Bytes *svgimg_new_base64(const uint8_t *bytes, size_t length) {
  // Base64 writes 4 characters for every 3 bytes, so the limit of 2^30 bytes gives 1431655768
  // characters, which still fits the 32-bit length.
  if (!bytes || length == 0 || length > (size_t(1) << 30)) return nullptr;
  const size_t n = ZQP_base64_length(length);
  // One byte more than the text is reserved; the length set below does not count it.
  auto *text = (new KOF_Bytes)->KOF_init_with_capacity(static_cast<uint32_t>(n) + 1);
  ZQP_base64_encode(bytes, length, reinterpret_cast<char *>(text->elements));
  text->length = static_cast<uint32_t>(n);
  return text;
}

// A new byte array with the base64 text of the platform image encoded as
// PNG or JPEG (nil when it does not encode).
KOF_Bytes *svgimg_encode_picture(const ZQP_Image *picture, ZQP_Image_Format format) {
  std::vector<uint8_t> file;
  if (!picture || !ZQP_image_encode(picture, format, &file)) return nullptr;
  return svgimg_new_base64(file.data(), file.size());
}

// The base64 text of an image object by its data type, from its slot or
// encoded now into it; nil for types that are not written.
KOF_Bytes *svgimg_base64_of(KOI_Image *image) {
  // The lock is held during the encoding too, so a second thread wanting the same image waits and
  // then finds the slot filled. Callers use the returned array after the lock is gone, relying on
  // the image to keep it, and do not release it.
  std::lock_guard<std::mutex> guard(svgimg_slot_lock());
  // A slot holding an empty array answers nil at once, without another attempt to encode.
  if (KOF_Bytes *kept = image->get_KOI_draw_context_bytes()) return kept->length ? kept : nullptr;
  KOF_Bytes *text = nullptr;
  // A PNG or JPEG picture read from a file is written with the file's own
  // bytes; others are encoded from their pixels (a picture kept compressed
  // decoded for that only).
  const int32_t type = image->get_KOI_data_type();
  KOF_Bytes *file = image->get_KOI_data_bytes();
  // Taking the file's bytes avoids a second lossy JPEG pass. If they cannot be turned into base64,
  // for instance because they are over the size limit, nil is returned and the pixels are not
  // tried.
  if ((type == 2 || type == 3) && file && file->length) {
    text = svgimg_new_base64(file->elements, file->length);
    if (text) image->set_KOI_draw_context_bytes(text);  // the image keeps it
    return text;
  }
  auto encoded = [image](ZQP_Image_Format format) {
    // The picture comes with a reference of its own, which is given back only after the encoder
    // has read the pixels.
    ZQP_Image *picture = image->KOI_retained_picture();
    KOF_Bytes *made = svgimg_encode_picture(picture, format);
    ZQP_image_release(picture);
    return made;
  };
  // Types 2 and 3 get here only when the image has no file bytes.
  switch (image->get_KOI_data_type()) {
    case 2: text = encoded(ZQP_IMAGE_JPEG); break;
    case 3:
    // The encoding must agree with svgimg_media_type, which labels 1001 as image/png through its
    // default case.
    case 1001: text = encoded(ZQP_IMAGE_PNG); break;
    case 5:
    // PDF and SVG data are embedded as they are, with no pixels involved.
    case 6: {
      KOF_Bytes *data = image->get_KOI_data_bytes();
      if (data) text = svgimg_new_base64(data->elements, data->length);
      break;
    }
    default: return nullptr;
  }
  // When encoding fails the slot stays unset, so the next draw tries again.
  if (text) image->set_KOI_draw_context_bytes(text);  // the image keeps it
  return text;
}

const char *svgimg_media_type(uint32_t type) {
  switch (type) {
    case 2: return "image/jpeg";
    case 5: return "image/pdf";
    case 6: return "image/svg+xml";
    default: return "image/png";
  }
}

// A size truncated to an unsigned pixel count (negative and NaN: 0).
uint32_t svgimg_pixels(double v) {
  // Written as a negated comparison so that NaN, for which every ordering test is false, also ends
  // here.
  if (!(v > 0)) return 0;
  // Converting a double beyond the 32-bit range is undefined in C++, hence the clamp before the
  // cast. In range, 12.9 becomes 12.
  if (v >= 4294967295.0) return 4294967295u;
  return static_cast<uint32_t>(v);
}

// The transform that fills the box, rounded outwards to whole units, with
// an image of the size; false when the size has no area.
bool svgimg_box_transform(KOT_Float_Box box, double width, double height, KOT_Affine *out) {
  if (!(width > 0) || !(height > 0)) return false;
  // Rounding outwards makes the image cover the whole box. A box from (10.2, 20.7) to (59.5,
  // 100.1) becomes (10, 20) to (60, 101); a 100 by 40 image is then scaled by 50/100 = 0.5 and
  // 81/40 = 2.025 and placed at (10, 20).
  const double x0 = std::floor(box.minimum.x), y0 = std::floor(box.minimum.y);
  const double x1 = std::ceil(box.maximum.x), y1 = std::ceil(box.maximum.y);
  *out = KOT_Affine{(x1 - x0) / width, 0, 0, (y1 - y0) / height, x0, y0};
  return true;
}

}  // namespace

bool HK_Web_Representation_Device::HK_in_svg_content() const {
  // The innermost open frame decides; with no frame open the content counts as not SVG.
  return frame_kind_stack->length && frame_kind_stack->elements[frame_kind_stack->length - 1] == HK_FRAME_SVG;
}

void HK_Web_Representation_Device::HK_write_image_frame(const char *source_start, uint32_t source_start_length,
                                                        const char *source, uint32_t source_length, bool escape,
                                                        const char *width, const char *height, float opacity,
                                                        KOT_Affine image_transform, double lift, bool data) {
  // Outside SVG content the transform and the lift are not used: the img element gets only its
  // size, opacity and source. The frame stack is not changed in this method, so the tests below
  // choose the ending that matches this opening.
  if (!HK_in_svg_content()) {
    HK_append_text("<img width=\"", 12);
  } else {
    // An integer_scale of 0 means no scaling and counts as 1.
    const double s = integer_scale ? integer_scale : 1;
    const KOT_Affine &c = transform;
    const KOT_Affine &d = image_transform;
    // Linear part of the product in which the image transform acts first and the device transform
    // second.
    const double p11 = c.a11 * d.a11 + c.a12 * d.a21, p12 = c.a11 * d.a12 + c.a12 * d.a22;
    const double p21 = c.a21 * d.a11 + c.a22 * d.a21, p22 = c.a21 * d.a12 + c.a22 * d.a22;
    KOT_Affine element;
    // The second column is negated and the origin is lifted, which turns the image upside down
    // within its height. With both transforms the identity, scale 1 and lift 40, image y 0 lands
    // on 40 and y 40 on 0.
    element.a11 = s * p11;
    element.a21 = s * p21;
    element.a12 = -s * p12;
    element.a22 = -s * p22;
    element.tx = lift * p12 + (c.a11 * d.tx + c.a12 * d.ty + c.tx);
    element.ty = lift * p22 + (c.a21 * d.tx + c.a22 * d.ty + c.ty);
    // The transform sits on a group around the image. It may be left out as an identity, but the
    // group is written anyway because the ending always closes it.
    HK_append_text("<g", 2);
    HK_write_transform_attribute(element);
    HK_append_text("><image width=\"", 15);
  }
  HK_append_text(width, static_cast<uint32_t>(std::strlen(width)));
  HK_append_text("\" height=\"", 10);
  HK_append_text(height, static_cast<uint32_t>(std::strlen(height)));
  // An opacity of 1 is the default and is omitted. Each literal first closes the quote its
  // predecessor left open, so this attribute can be skipped without upsetting the quoting.
  if (!(opacity == 1.0f)) {
    HK_SVG_Cursor c(document_text, 64);
    c.literal("\" opacity=\"");
    c.p = HK_format_float_decimal(c.p, 2, opacity);
  }
  if (HK_in_svg_content())
    HK_append_text("\" xlink:href=\"", 14);
  else
    HK_append_text("\" src=\"", 7);
  HK_append_text(source_start, source_start_length);
  // Base64 uses only letters, digits, "+", "/" and "=", so it needs no escaping; a reference may
  // contain "&" or quotes.
  if (escape)
    HK_append_escaped(source, source_length);
  else
    HK_append_text(source, source_length);
  if (HK_in_svg_content())
    HK_append_text("\"/></g>", 7);
  else if (data)
    HK_append_text("\"/>\n", 4);
  else
    HK_append_text("\"/>", 3);
}

void HK_Web_Representation_Device::HK_write_encoded_image(KOF_Bytes *base64, uint32_t type, KOT_Point size,
                                                          float opacity, KOT_Affine image_transform, double lift) {
  if (!base64 || base64->length == 0) return;
  // The pixel count has at most ten digits, so 16 characters hold it with the NUL, which has to be
  // stored by hand because the number writers add none.
  char width[16], height[16];
  *HK_format_unsigned_decimal(width, svgimg_pixels(size.x)) = 0;
  *HK_format_unsigned_decimal(height, svgimg_pixels(size.y)) = 0;
  // The longest prefix, the one for image/svg+xml, takes 26 characters, so it is not cut and n is
  // its true length.
  char start[48];
  const char *media = svgimg_media_type(type);
  const int n = std::snprintf(start, sizeof start, "data:%s;base64,", media);
  HK_write_image_frame(start, static_cast<uint32_t>(n), reinterpret_cast<const char *>(base64->elements),
                       base64->length, false, width, height, opacity, image_transform, lift, true);
}

void HK_Web_Representation_Device::HK_draw_encoded_image_type_blend_mode_size_opacity_transform(
    KOF_Bytes *base64, uint32_t type, uint32_t, KOT_Point size, float opacity, KOT_Affine image_transform) {
  HK_write_encoded_image(base64, type, size, opacity, image_transform, size.y);
}

void HK_Web_Representation_Device::KOT_draw_cg_image_type_blend_mode_size_opacity_transform(
    ZQP_Image *picture, uint32_t, uint32_t, KOT_Point size, float opacity, KOT_Affine image_transform) {
  if (!picture) return;
  // A bare platform image has no slot to keep the text in, so it is encoded on each call and
  // released below. The result is PNG whatever type was passed, hence the 3.
  KOF_Bytes *text = svgimg_encode_picture(picture, ZQP_IMAGE_PNG);
  if (!text) return;
  // The lift uses the same truncated height as the height attribute: a size.y of 40.7 gives 40 for
  // both.
  HK_write_encoded_image(text, 3, size, opacity, image_transform, svgimg_pixels(size.y));
  text->KOF_release();
}

void HK_Web_Representation_Device::KOT_draw_cg_image_in_box_type_blend_mode_size_box(ZQP_Image *picture,
                                                                                    uint32_t type, uint32_t,
                                                                                    KOT_Point size,
                                                                                    KOT_Float_Box box) {
  KOT_Affine t;
  // The scale is worked out from the truncated size because that is what the element will state. A
  // size below one pixel truncates to 0 and draws nothing.
  if (!svgimg_box_transform(box, svgimg_pixels(size.x), svgimg_pixels(size.y), &t)) return;
  KOT_draw_cg_image_type_blend_mode_size_opacity_transform(picture, type, 2, size, 1.0f, t);
}

void HK_Web_Representation_Device::KOT_draw_image_reference_blend_mode_size_opacity_transform(
    KOF_String *reference, uint32_t, KOT_Point size, float opacity, KOT_Affine image_transform) {
  char width[40], height[40];
  *HK_format_double_decimal(width, 2, size.x) = 0;
  *HK_format_double_decimal(height, 2, size.y) = 0;
  // A nil reference still writes the element, with an empty source. Unlike embedded images, the
  // size keeps up to two decimals.
  HK_write_image_frame("", 0, reference ? reference->characters : "", reference ? reference->length : 0, true, width,
                       height, opacity, image_transform, size.y, false);
}

void HK_Web_Representation_Device::KOT_draw_image_data_type_operation_size_alpha_transform(
    ZQ_Root *image, uint32_t, uint32_t, KOT_Float_Point size, float alpha, KOT_Affine image_transform) {
  auto *kit_image = dynamic_cast<KOI_Image *>(image);
  if (!kit_image) return;
  KOF_Bytes *text = svgimg_base64_of(kit_image);
  if (!text) return;
  const KOT_Point s{size.x, size.y};
  HK_write_encoded_image(text, static_cast<uint32_t>(kit_image->get_KOI_data_type()), s, alpha, image_transform, s.y);
}

void HK_Web_Representation_Device::KOT_draw_image_data_type_highlighted_from_to(ZQ_Root *image, uint32_t,
                                                                                uint8_t highlighted,
                                                                                KOT_Float_Box from, KOT_Float_Box to) {
  auto *kit_image = dynamic_cast<KOI_Image *>(image);
  if (!kit_image) return;
  const KOT_Point length = kit_image->get_KOI_length();
  KOT_Affine t;
  // The image is stretched over the span from the first box's minimum corner to the second box's
  // maximum corner. An image without area returns here, before anything is encoded.
  if (!svgimg_box_transform(KOT_Float_Box{from.minimum, to.maximum}, length.x, length.y, &t)) return;
  KOF_Bytes *text = svgimg_base64_of(kit_image);
  if (!text) return;
  // Ghosted pages dim what is not highlighted, as the cairo context does.
  const float opacity = ghosted == 1 ? (highlighted == 1 ? 1.0f : 0.2f) : 1.0f;
  HK_write_encoded_image(text, static_cast<uint32_t>(kit_image->get_KOI_data_type()), length, opacity, t, length.y);
}

void HK_Web_Representation_Device::KOT_draw_bounds_part_image_blend_mode_box(ZQ_Root *part_object, uint32_t,
                                                                            KOT_Float_Box box) {
  auto *part = dynamic_cast<KOT_Graphic_Bounds_Part *>(part_object);
  auto *image = part ? dynamic_cast<KOI_Image *>(part->get_KOT_cached_image()) : nullptr;
  const ZQP_Image *picture = image ? image->KOI_cg_image() : nullptr;
  if (!picture) return;
  // The size comes from the pixels that are encoded below, not from the image's own length.
  const double width = ZQP_image_pixel_width(picture), height = ZQP_image_pixel_height(picture);
  KOT_Affine t;
  if (!svgimg_box_transform(box, width, height, &t)) return;
  KOF_Bytes *text = nullptr;
  {
    // Looking and storing happen under one lock, so two threads drawing the part do not both
    // encode it. The text is kept by the part, not by the image.
    std::lock_guard<std::mutex> guard(svgimg_slot_lock());
    text = part->get_KOT_cached_image_data();
    if (!text) {
      text = svgimg_encode_picture(picture, ZQP_IMAGE_PNG);
      if (text) part->set_KOT_cached_image_data(text);  // the part keeps it
    }
  }
  if (!text || !text->length) return;
  HK_write_encoded_image(text, 3, KOT_Point{width, height}, 1.0f, t, height);
}

void HK_Web_Representation_Device::KOT_draw_image_blend_mode_opacity_transform(ZQ_Root *image, uint32_t,
                                                                             float opacity, KOT_Affine transform) {
  // The parameter hides the device's transform field; HK_write_image_frame combines the two later.
  auto *kit_image = dynamic_cast<KOI_Image *>(image);
  if (!kit_image) return;
  KOF_Bytes *text = svgimg_base64_of(kit_image);
  if (!text) return;
  const KOT_Point length = kit_image->get_KOI_length();
  HK_write_encoded_image(text, static_cast<uint32_t>(kit_image->get_KOI_data_type()), length, opacity, transform,
                         length.y);
}

void HK_Web_Representation_Device::KOT_draw_image_in_box_blend_mode_box(ZQ_Root *image, uint32_t, KOT_Float_Box box) {
  auto *kit_image = dynamic_cast<KOI_Image *>(image);
  if (!kit_image) return;
  const KOT_Point length = kit_image->get_KOI_length();
  KOT_Affine t;
  // The size is tested before the call below could start an encoding.
  if (!svgimg_box_transform(box, length.x, length.y, &t)) return;
  KOT_draw_image_blend_mode_opacity_transform(image, 2, 1.0f, t);
}
