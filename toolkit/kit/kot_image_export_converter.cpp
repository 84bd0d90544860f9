/*
 * Converts a bound graphic and document into the bytes of one export, held in a single output
 * string. HK_bind_graphic_output supplies the inputs and clears the output, then
 * KOT_run_conversion picks a maker by conversion type. The dictionary and archive makers encode
 * objects through coders. The TIFF, JPEG, PNG and format 4 makers record a format and share
 * KOT_convert_native_image, which lets an overridden hook fill the output with a native image and
 * then replaces those bytes with the finished file. When that conversion fails, the output is left
 * empty.
 */
#include "toolkit/kit/kot_image_export_converter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_keyed_coder.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_compression.h"
#include "platform/images/zqp_images.h"
#include "platform/log/zqp_system_log.h"
#include "platform/pdf/zqp_pdf.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_once.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/kit/kot_color_value.h"

namespace {

KOT_Once converter_once("KOT_Image_Export_Converter");
KOF_String_List *key_table = nullptr;
// Each record pairs a key with its length in characters. The position matters: encoding and
// decoding refer to the keys by index 0 to 5 through key_at, so a reordering here must be matched
// in both.
const KOF_C_String k_key_records[6] = {{"image_type", 10},       {"resolution", 10},
                                       {"destination_space", 17}, {"archived_flag", 13},
                                       {"background_color", 16},  {"compression_factor", 18}};

void class_setup() {
  KOT_run_once(converter_once, [] { key_table = KOF_string_list_from_records(k_key_records, 6); });
}
// Needs class_setup to have run, since the table is null until then, and does not check the index.
KOF_String *key_at(uint32_t i) { return key_table->elements[i]; }

void need_to_overload(const char *selector, const ZQ_Root *object) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(selector), object, KOF_note("This method always needs to be overloaded."));
}

void print_line(const char *text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

void empty(KOF_String *output) { output->KOF_remove_all_elements(); }

void replace_contents(KOF_String *output, const std::vector<uint8_t> &bytes) {
  output->KOF_copy_c_string(
      KOF_C_String{reinterpret_cast<const char *>(bytes.data()), uint32_t(bytes.size())});
}

// One separated pixel from premultiplied bytes (alpha above 0).
void separate(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha, uint8_t *out) {
  // Undoes the multiplication by alpha, then moves the ink shared by all three colours into black.
  // For example (64, 32, 0) at alpha 128 becomes (127, 63, 0), which inverts to (128, 192, 255);
  // black is the smallest, 128, and the result is (0, 64, 127, 128). The cap at 255 catches a
  // colour byte larger than its alpha: 200 at alpha 100 would give 510. Alpha 0 would divide by
  // zero, so callers have to exclude it.
  if (alpha < 255) {
    red = std::min<uint32_t>(255, uint32_t(std::floor(red * 255.0 / alpha)));
    green = std::min<uint32_t>(255, uint32_t(std::floor(green * 255.0 / alpha)));
    blue = std::min<uint32_t>(255, uint32_t(std::floor(blue * 255.0 / alpha)));
  }
  int32_t c = 255 - int32_t(red), m = 255 - int32_t(green), y = 255 - int32_t(blue);
  int32_t k = std::min(c, std::min(m, y));
  if (k > 0) {
    c = std::max(0, c - k);
    m = std::max(0, m - k);
    y = std::max(0, y - k);
  }
  out[0] = uint8_t(c), out[1] = uint8_t(m), out[2] = uint8_t(y), out[3] = uint8_t(k);
}

}  // namespace

// The background is packed with red in the lowest byte and alpha in the highest, so 0xFF0000FF is
// opaque red and separates to (0, 255, 255, 0). Only pixels with alpha 0 take the background;
// partly transparent ones are separated by their own colour and not blended with it. A background
// with alpha 0 leaves such pixels without ink.
extern "C" void KOT_separate_cmyk(const uint8_t *source, uint32_t source_row_bytes, uint32_t width,
                                  uint32_t height, uint32_t background_rgba, uint8_t *cmyk) {
  uint8_t background[4] = {0, 0, 0, 0};
  uint32_t background_alpha = background_rgba >> 24;
  if (background_alpha != 0)
    separate(background_rgba & 0xFF, background_rgba >> 8 & 0xFF, background_rgba >> 16 & 0xFF, background_alpha,
             background);
  for (uint32_t row = 0; row < height; ++row) {
    // Source rows may be padded, while the result is packed at four bytes a pixel. Widening to
    // size_t before multiplying keeps the offsets of large images from wrapping at 32 bits.
    const uint8_t *p = source + size_t(row) * source_row_bytes;
    uint8_t *out = cmyk + size_t(row) * width * 4;
    for (uint32_t x = 0; x < width; ++x, p += 4, out += 4) {
      if (p[3] == 0) memcpy(out, background, 4);
      else separate(p[0], p[1], p[2], p[3], out);
    }
  }
}

extern "C" void KOT_image_export_converter_class_setup(int32_t command) {
  if (command == 1) class_setup();
}

ZQ_DEFINE_CLASS(KOT_Image_Export_Converter, ZQ_Root, {}, {})

KOF_String_List *KOT_Image_Export_Converter::get_KOF_key_table() {
  class_setup();
  return key_table;
}

KOT_Image_Export_Converter *KOT_Image_Export_Converter::KOF_init() {
  ZQ_Root::KOF_init();
  class_setup();
  // The guard lets init run again without leaking: an existing output string and background colour
  // are kept as they are.
  if (!output) {
    output = (new KOF_String)->KOF_init_with_capacity(1024);
    background_color = (new KOT_Color_Value)->KOT_init_with_red_green_blue_alpha(1, 1, 1, 1);
  }
  return this;
}

KOT_Image_Export_Converter *KOT_Image_Export_Converter::KOT_init_with_user_facility(ZQ_Root *facility) {
  KOF_init();
  // Stored without a retain, and the destructor does not release it, so the facility has to
  // outlive its use here.
  user_facility = facility;
  return this;
}

KOT_Image_Export_Converter::~KOT_Image_Export_Converter() {
  if (output) output->KOF_release();
  if (background_color) background_color->KOF_release();
}

void KOT_Image_Export_Converter::set_KOT_background_color(KOT_Color_Value *value) {
  // Returning early for the colour already held avoids needless reference changes; for a different
  // one the new reference is taken before the old is dropped.
  if (value == background_color) return;
  if (value) value->KOF_retain();
  if (background_color) background_color->KOF_release();
  background_color = value;
}

void KOT_Image_Export_Converter::HK_bind_graphic_output(ZQ_Root *new_graphic, ZQ_Root *new_document) {
  // No reference is taken to either object, so the caller must keep both alive until the
  // conversion has run. Clearing the output keeps the bytes of an earlier export from being taken
  // for this one.
  graphic = new_graphic;
  document = new_document;
  empty(output);
  run_state = KOT_RUN_READY;
}

// A type without a case leaves the output untouched, so it is still empty if
// HK_bind_graphic_output came just before.
void KOT_Image_Export_Converter::KOT_run_conversion() {
  run_state = KOT_RUN_READY;
  switch (conversion_type) {
    case KOT_CONVERSION_TEXT_DICTIONARY: KOT_make_text_dictionary_data(); break;
    case KOT_CONVERSION_BINARY_DICTIONARY: KOT_make_binary_dictionary_data(); break;
    case KOT_CONVERSION_COMPRESSED_ARCHIVE: KOT_make_compressed_archive_data(); break;
    case KOT_CONVERSION_NATIVE_IMAGE: HK_render(); break;
    case KOT_CONVERSION_WEB_PAGE: KOT_make_web_page_data(); break;
    case KOT_CONVERSION_TYPE_103: KOT_make_type_103_data(); break;
    case KOT_CONVERSION_TIFF: KOT_make_tiff_data(); break;
    case KOT_CONVERSION_JPEG: KOT_make_jpeg_data(); break;
    case KOT_CONVERSION_PNG: KOT_make_png_data(); break;
    case KOT_CONVERSION_FORMAT_4: KOT_make_format_4_data(); break;
    default: break;
  }
}

ZQ_Root *KOT_Root_Object_Interface::get_KOT_root_object() {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name("get_KOT_root_object"), nullptr, KOF_note("This method always needs to be overloaded."));
  // The null answer makes KOT_make_compressed_archive_data stop with an empty output.
  return nullptr;
}

void KOT_Image_Export_Converter::KOT_make_native_image_into(KOF_String *) {
  need_to_overload("KOT_make_native_image_into:", this);
}
// Hands over the native image unconverted. A subclass has to override KOT_make_native_image_into,
// because the base version only reports and writes nothing.
void KOT_Image_Export_Converter::HK_render() { KOT_make_native_image_into(output); }
void KOT_Image_Export_Converter::KOT_make_web_page_data() { need_to_overload("KOT_make_web_page_data", this); }
void KOT_Image_Export_Converter::KOT_make_type_103_data() { need_to_overload("KOT_make_type_103_data", this); }
void KOT_Image_Export_Converter::HK_draw_pdf_data(ZQ_Root *) { need_to_overload("HK_draw_pdf_data:", this); }

void KOT_Image_Export_Converter::write_dictionary(bool binary) {
  // Starts from a zeroed record that carries only the encoding type. If the facility answers with
  // encoding options, the whole record is overwritten by a copy of them, type included: the
  // document options for binary, the text options for text.
  KOT_Encoding_Options_Record record{};
  record.encoding_type = binary ? 1 : 0;
  ZQ_Root *options = nullptr;
  if (KOT_send_for(user_facility, "get_KOT_encoding_options", '@', &options))
    if (auto *encoding = dynamic_cast<KOT_Encoding_Options *>(options))
      record = binary ? *encoding->get_KOT_document_options() : *encoding->get_KOT_text_options();
  if (binary) KOT_Binary_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(graphic, output,
                                                                                               document, record);
  else KOT_Text_Dictionary_Coder::KOT_encode_root_object_into_string_document_options(graphic, output, document,
                                                                                    record);
}

void KOT_Image_Export_Converter::KOT_make_text_dictionary_data() { write_dictionary(false); }
void KOT_Image_Export_Converter::KOT_make_binary_dictionary_data() { write_dictionary(true); }

void KOT_Image_Export_Converter::KOT_make_compressed_archive_data() {
  // Emptied first so that each early exit below leaves no stale bytes. Unlike the dictionary
  // makers, this one encodes the root object of the document and not the graphic, and it needs a
  // document that implements KOT_Root_Object_Interface; a null or other document ends here.
  empty(output);
  auto *source = dynamic_cast<KOT_Root_Object_Interface *>(document);
  ZQ_Root *root = source ? source->get_KOT_root_object() : nullptr;
  if (!root) return;
  KOT_Encoding_Options_Record record{};
  record.encoding_type = KOT_ENCODING_TYPE_BINARY;
  ZQ_Root *options = nullptr;
  if (KOT_send_for(user_facility, "get_KOT_encoding_options", '@', &options))
    if (auto *encoding = dynamic_cast<KOT_Encoding_Options *>(options)) record = *encoding->get_KOT_document_options();
  ZQ_Ref<KOT_Binary_Dictionary_Coder> coder(
      (new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, record));
  coder->KOT_encode_root_object(root);
  // The coder collects the uncompressed archive in its own string, and only the compressed form
  // reaches the output. Without an encoding the output stays empty.
  if (coder->encoding) KOF_compress_string_to_string(coder->encoding, output);
}

void KOT_Image_Export_Converter::KOT_make_tiff_data() {
  // The format must be set before the call, because KOT_convert_native_image takes no argument and
  // reads it from the field.
  output_format = KOT_OUTPUT_TIFF;
  KOT_convert_native_image();
}
void KOT_Image_Export_Converter::KOT_make_jpeg_data() {
  output_format = KOT_OUTPUT_JPEG;
  KOT_convert_native_image();
}
void KOT_Image_Export_Converter::KOT_make_png_data() {
  output_format = KOT_OUTPUT_PNG;
  KOT_convert_native_image();
}
void KOT_Image_Export_Converter::KOT_make_format_4_data() {
  output_format = KOT_OUTPUT_FORMAT_4;
  KOT_convert_native_image();
}

void KOT_Image_Export_Converter::KOT_log_bitmap_information(const KOT_Bitmap_Information *information) {
  // Null information prints nothing, and a null colour space name prints as empty text. Lines
  // longer than 255 characters are cut by snprintf.
  if (!information) return;
  uint32_t bits_per_sample = information->bits_per_sample, samples_per_pixel = information->samples_per_pixel;
  uint8_t has_alpha = information->has_alpha, is_planar = information->is_planar;
  const char *color_space_name = information->color_space_name;
  uint32_t bits_per_pixel = information->bits_per_pixel;
  char line[256];
  print_line("Image Information:\n");
  std::snprintf(line, sizeof line, "Bits per sample: %d\n", int(bits_per_sample));
  print_line(line);
  std::snprintf(line, sizeof line, "Samples per pixel: %d\n", int(samples_per_pixel));
  print_line(line);
  std::snprintf(line, sizeof line, "Has alpha: %d\n", int(has_alpha));
  print_line(line);
  std::snprintf(line, sizeof line, "Is planar: %d\n", int(is_planar));
  print_line(line);
  std::snprintf(line, sizeof line, "Color space name: %s (%d, %d, %d)\n", color_space_name ? color_space_name : "",
                int(bits_per_sample), int(samples_per_pixel), int(has_alpha));
  // This line goes to the system log, while the others go to standard output.
  ZQP_system_log(line);
  std::snprintf(line, sizeof line, "Bits per pixel: %d\n", int(bits_per_pixel));
  print_line(line);
}

void KOT_Image_Export_Converter::KOT_convert_native_image() {
  // Raised before the hook runs so that an override can read it; it is not lowered again here.
  does_align_to_pixels = 1;
  KOT_make_native_image_into(output);
  // The native image at the resolution: a PDF page, or an image file as it is.
  const auto *bytes = reinterpret_cast<const uint8_t *>(output->characters);
  // The bytes point into the output string itself, so the string must not be changed until the
  // page has been rasterized or the image read.
  uint32_t length = output->length;
  ZQP_Bitmap bitmap;
  double width = 0, height = 0;
  // The page test comes first because only a page is rasterized at the chosen resolution. An image
  // file keeps its own pixels, and its size in points comes from the bitmap. Bytes that are
  // neither end the conversion with an empty output.
  if (ZQP_pdf_page_size(bytes, length, &width, &height)) {
    if (!ZQP_pdf_rasterize(bytes, length, resolution, &bitmap)) {
      empty(output);
      return;
    }
  } else if (ZQP_image_read_any(bytes, length, &bitmap)) {
    width = bitmap.point_width();
    height = bitmap.point_height();
  } else {
    empty(output);
    return;
  }
  ZQP_Bitmap result;
  if (destination_color_space == KOT_DESTINATION_RGB) {
    result = std::move(bitmap);
  } else if (destination_color_space == KOT_DESTINATION_CMYK) {
    // Only RGBA can go on, since the loop below steps four bytes at a time and reads the fourth as
    // alpha. The loop multiplies because separate expects multiplied colours. Rounding can cost a
    // step: 200 at alpha 128 is stored as 100 and comes back as 199.
    if (bitmap.layout != ZQP_PIXELS_RGBA) {
      print_line("Can not convert from native image\n");
      KOT_Bitmap_Information information = {8, 4, 0, 0, "DeviceCMYK", 32};
      KOT_log_bitmap_information(&information);
      empty(output);
      return;
    }
    // The window system's bitmaps hold colours multiplied by alpha.
    for (size_t i = 0; i < bitmap.pixels.size(); i += 4)
      for (int c = 0; c < 3; ++c) bitmap.pixels[i + c] = uint8_t((bitmap.pixels[i + c] * bitmap.pixels[i + 3] + 127) / 255);
    result.width = bitmap.width;
    result.height = bitmap.height;
    result.layout = ZQP_PIXELS_CMYK;
    // Both layouts take four bytes a pixel, so the buffer sizes match.
    result.pixels.resize(bitmap.pixels.size());
    // Without a background colour 0 is passed, whose alpha of 0 leaves fully transparent pixels
    // without ink.
    KOT_separate_cmyk(bitmap.pixels.data(), bitmap.width * 4, bitmap.width, bitmap.height,
                      background_color ? background_color->KOT_RGB() : 0, result.pixels.data());
  } else {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        ZQ_SEL("KOT_convert_native_image"), this, KOF_note("Unaccounted for destination space."));
    empty(output);
    return;
  }
  // The file records the size in points: the resolution of pixels over points.
  result.x_resolution = width > 0 ? result.width * 72.0 / width : resolution;
  // A page 792 points high rasterized to 3300 pixels gives 3300 * 72 / 792 = 300. A size of zero
  // points falls back to the requested resolution and avoids the division.
  result.y_resolution = height > 0 ? result.height * 72.0 / height : resolution;
  // Each format other than JPEG and PNG is written as TIFF, format 4 included.
  ZQP_Image_Format format = output_format == KOT_OUTPUT_JPEG  ? ZQP_IMAGE_JPEG
                            : output_format == KOT_OUTPUT_PNG ? ZQP_IMAGE_PNG
                                                              : ZQP_IMAGE_TIFF;
  ZQP_Image_Write_Options options;
  options.compression_factor = compression_factor;
  // The file is built apart from the output, which still holds the native image until it is
  // replaced or emptied below.
  std::vector<uint8_t> file;
  if (!ZQP_image_write(result, format, options, &file)) {
    empty(output);
    return;
  }
  replace_contents(output, file);
}

void KOT_Image_Export_Converter::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  class_setup();
  // The last argument is the default handed to the coder. Decoding passes the current field value
  // in that place instead, so the two sides do not share these numbers.
  coder->KOF_encode_unsigned_for_key_default(uint32_t(conversion_type), key_at(0), 101);
  coder->KOF_encode_double_for_key_default(resolution, key_at(1), 600.0);
  coder->KOF_encode_unsigned_for_key_default(uint32_t(destination_color_space), key_at(2), 0);
  coder->KOF_encode_bool_for_key_default(archived_flag, key_at(3), 1);
  // A missing colour writes no key at all.
  if (background_color) coder->KOF_encode_object_for_key(background_color, key_at(4));
  coder->KOF_encode_float_for_key_default(compression_factor, key_at(5), 0.0f);
}

void KOT_Image_Export_Converter::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  if (!coder) return;
  class_setup();
  // Each call gets the same status variable, and its value is not examined; a decoded field is
  // whatever the coder answers.
  uint32_t status = 0;
  conversion_type = int32_t(coder->KOF_decode_unsigned_for_key_status(uint32_t(conversion_type), key_at(0), &status));
  resolution = coder->KOF_decode_double_for_key_status(resolution, key_at(1), &status);
  destination_color_space =
      int32_t(coder->KOF_decode_unsigned_for_key_status(uint32_t(destination_color_space), key_at(2), &status));
  archived_flag = coder->KOF_decode_bool_for_key_status(archived_flag, key_at(3), &status);
  // Decoding needs a colour object to decode into, so one is made when there is none.
  if (!background_color) background_color = (new KOT_Color_Value)->KOF_init();
  // Decoded into the existing colour value. The coder takes the reference
  // handed in and answers one: hand it an extra one so ours stays valid.
  background_color->KOF_retain();
  ZQ_Root *decoded = coder->KOF_decode_object_for_key_status(background_color, key_at(4), &status);
  // If the coder answers a different object, only its colour is copied across, so background_color
  // keeps pointing at the same instance. An answer that is not a colour value is ignored.
  if (decoded && decoded != background_color)
    if (auto *color = dynamic_cast<KOT_Color_Value *>(decoded)) background_color->color = color->color;
  // Gives back the answered reference. When the answer is our own object, this balances the extra
  // retain above.
  if (decoded) decoded->KOF_release();
  compression_factor = coder->KOF_decode_float_for_key_status(compression_factor, key_at(5), &status);
}
