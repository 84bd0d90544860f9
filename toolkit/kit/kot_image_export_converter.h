// Turns a graphic or a document into bytes: its native image (a PDF made by
// the graphics engine's representations, which derive from this class and
// fill the native-image hook), a text or binary dictionary, a compressed
// archive, or a TIFF, JPEG or PNG bitmap rasterised from the native image at
// a resolution, in RGB or separated into CMYK.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_String;
class KOF_String_List;
class KOT_Color_Value;
struct ZQP_Bitmap;

// What a failed bitmap check prints about the bitmap.
struct KOT_Bitmap_Information {
  uint32_t bits_per_sample;
  uint32_t samples_per_pixel;
  uint8_t has_alpha;
  uint8_t is_planar;
  const char *color_space_name;
  uint32_t bits_per_pixel;
};

// Conversion types (KOT_run_conversion).
enum KOT_Conversion_Type : int32_t {
  KOT_CONVERSION_TEXT_DICTIONARY = 1,
  KOT_CONVERSION_BINARY_DICTIONARY = 2,
  KOT_CONVERSION_COMPRESSED_ARCHIVE = 3,
  KOT_CONVERSION_NATIVE_IMAGE = 101,
  KOT_CONVERSION_WEB_PAGE = 102,
  KOT_CONVERSION_TYPE_103 = 103,
  KOT_CONVERSION_TIFF = 204,
  KOT_CONVERSION_JPEG = 205,
  KOT_CONVERSION_PNG = 206,
  KOT_CONVERSION_FORMAT_4 = 207,
};

// Bitmap output formats.
enum KOT_Output_Format : int32_t {
  KOT_OUTPUT_TIFF = 1,
  KOT_OUTPUT_JPEG = 2,
  KOT_OUTPUT_PNG = 3,
  KOT_OUTPUT_FORMAT_4 = 4,  // written as TIFF
};

// Destination colour spaces.
enum KOT_Destination_Color_Space : int32_t { KOT_DESTINATION_RGB = 0, KOT_DESTINATION_CMYK = 1 };

// Run states the engine's representations set when binding.
enum KOT_Run_State : int32_t { KOT_RUN_READY = 0, KOT_RUN_NO_GRAPHIC = 3, KOT_RUN_NOTHING_TO_DRAW = 5 };

extern "C" {
// The CMYK separation of RGBA pixels whose colours are multiplied by their
// alpha (as the window system's bitmaps hold them): transparent pixels take
// the background's separation (`background_rgba` packed red in the lowest
// byte). `source` rows are `source_row_bytes` apart; `cmyk` gets 4 * width
// bytes per row in the order C, M, Y, K.
void KOT_separate_cmyk(const uint8_t *source, uint32_t source_row_bytes, uint32_t width, uint32_t height,
                       uint32_t background_rgba, uint8_t *cmyk);
void KOT_image_export_converter_class_setup(int32_t command);
}

// What the compressed archive asks of the document it exports: the object
// that stands for the whole document (the graphic document's page view).
// The engine's graphic document takes it on; the base answers nil after the
// need-to-overload report.
class KOT_Root_Object_Interface {
 public:
  virtual ZQ_Root *get_KOT_root_object();

 protected:
  virtual ~KOT_Root_Object_Interface() = default;
};

class KOT_Image_Export_Converter : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Image_Export_Converter)

  ZQ_Root *user_facility = nullptr;  // not owned
  ZQ_Root *graphic = nullptr;        // not owned
  ZQ_Root *document = nullptr;       // not owned
  int32_t conversion_type = KOT_CONVERSION_NATIVE_IMAGE;
  double resolution = 600.0;
  int32_t destination_color_space = KOT_DESTINATION_RGB;
  uint8_t archived_flag = 1;
  KOT_Color_Value *background_color = nullptr;  // owned; white
  float compression_factor = 0;
  uint8_t does_align_to_pixels = 0;
  int32_t output_format = 0;
  ZQ_Root *view_master = nullptr;  // not owned
  KOF_String *output = nullptr;    // owned
  int32_t run_state = KOT_RUN_READY;

  KOT_Image_Export_Converter *KOF_init() override;
  virtual KOT_Image_Export_Converter *KOT_init_with_user_facility(ZQ_Root *facility);
  static KOF_String_List *get_KOF_key_table();

  virtual void HK_bind_graphic_output(ZQ_Root *graphic, ZQ_Root *document);
  virtual void KOT_run_conversion();

  // The hooks the engine's representations fill (need-to-overload here).
  virtual void KOT_make_native_image_into(KOF_String *output);
  virtual void HK_render();
  virtual void KOT_make_web_page_data();
  virtual void KOT_make_type_103_data();
  virtual void HK_draw_pdf_data(ZQ_Root *view);

  virtual void KOT_make_text_dictionary_data();
  virtual void KOT_make_binary_dictionary_data();
  virtual void KOT_make_compressed_archive_data();
  virtual void KOT_make_tiff_data();
  virtual void KOT_make_jpeg_data();
  virtual void KOT_make_png_data();
  virtual void KOT_make_format_4_data();
  // The bitmap renderings a paste or a drop asks for: the TIFF, JPEG and
  // PNG data of the bound graphic into the output.
  void KOT_render_tiff() { KOT_make_tiff_data(); }
  void KOT_render_jpeg() { KOT_make_jpeg_data(); }
  void KOT_render_png() { KOT_make_png_data(); }
  // Rasterises the native image and writes the bitmap file into the output;
  // the output is left empty when any step fails.
  virtual void KOT_convert_native_image();
  // Prints the bitmap's layout after a failed check.
  static void KOT_log_bitmap_information(const KOT_Bitmap_Information *information);

  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  ZQ_Root *get_KOT_user_facility() { return user_facility; }
  int32_t get_KOT_image_type() { return conversion_type; }
  void set_KOT_image_type(int32_t value) { conversion_type = value; }
  double get_KOT_resolution() { return resolution; }
  void set_KOT_resolution(double value) { resolution = value; }
  int32_t get_KOT_destination_color_space() { return destination_color_space; }
  void set_KOT_destination_color_space(int32_t value) { destination_color_space = value; }
  uint8_t get_KOT_archived_flag() { return archived_flag; }
  void set_KOT_archived_flag(uint8_t value) { archived_flag = value; }
  KOT_Color_Value *get_KOT_background_color() { return background_color; }
  void set_KOT_background_color(KOT_Color_Value *value);
  float get_KOT_compression_factor() { return compression_factor; }
  void set_KOT_compression_factor(float value) { compression_factor = value; }
  int32_t get_KOT_output_format() { return output_format; }
  void set_KOT_output_format(int32_t value) { output_format = value; }
  uint8_t get_KOT_does_align_to_pixels() { return does_align_to_pixels; }
  void set_KOT_does_align_to_pixels(uint8_t value) { does_align_to_pixels = value; }
  ZQ_Root *get_KOT_view_master() { return view_master; }
  void set_KOT_view_master(ZQ_Root *value) { view_master = value; }
  // The export settings by the names the preferences pass them with: the
  // representation (output format), colour space, resolution in dots per
  // inch and compression factor.
  void set_KOT_export_representation_type(uint32_t value) { set_KOT_output_format(static_cast<int32_t>(value)); }
  void set_KOT_export_color_space_type(uint32_t value) { set_KOT_destination_color_space(static_cast<int32_t>(value)); }
  void set_KOT_export_dpi(uint32_t value) { set_KOT_resolution(static_cast<double>(value)); }
  void set_KOT_export_compression_factor(float value) { set_KOT_compression_factor(value); }
  // The widget whose view master the export draws with.
  void set_KOT_export_widget(ZQ_Root *widget) { set_KOT_view_master(widget); }
  KOF_String *get_KOT_output_data() { return output; }
  // The output buffer by the name the paste steps use.
  KOF_String *get_KOT_path_string() { return get_KOT_output_data(); }
  int32_t get_KOT_run_state() { return run_state; }

 protected:
  ~KOT_Image_Export_Converter() override;
  // The encoding options record of the facility's options (text or binary
  // purpose), or the defaults when the facility has none.
  void write_dictionary(bool binary);
};
