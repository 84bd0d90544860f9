// Images of the interface kit: the image type codes and the two detection
// functions, the image facade KOI_Image (decodes PNG and JPEG itself, keeps
// PDF and SVG as bytes and reads an SVG's declared size) and the image view
// facade KOI_Image_View.
#pragma once

#include "toolkit/kit/koi_view.h"

class KOF_Bytes;
class KOF_File;
class KOF_String;
class KOT_Bundle_Loader;
struct ZQP_Image;

// Image type codes.
enum KOT_Image_Type : int32_t {
  KOT_IMAGE_TYPE_NONE = 0,
  KOT_IMAGE_TYPE_TIFF = 1,
  KOT_IMAGE_TYPE_JPEG = 2,
  KOT_IMAGE_TYPE_PNG = 3,
  KOT_IMAGE_TYPE_GIF = 4,
  KOT_IMAGE_TYPE_PDF = 5,
  KOT_IMAGE_TYPE_SVG = 6,
  KOT_IMAGE_TYPE_IN_MEMORY = 1001,  // a decoded image handed over, no file form
};

extern "C" {
// The type of a path by its extension (case-sensitive, after the last ".").
int32_t KOT_image_type_for_path(KOF_String *path);
inline uint32_t KOT_image_data_type_for_path(KOF_String *path) { return uint32_t(KOT_image_type_for_path(path)); }
// The type of file bytes by their leading bytes (TIFF only by extension).
int32_t KOT_image_type_for_bytes(KOF_Bytes *bytes);
// The image data type codes of a path's extension and of leading bytes.
inline uint32_t KOT_image_data_type_of_path(KOF_String *path) { return uint32_t(KOT_image_type_for_path(path)); }
inline uint32_t KOT_image_data_type_of_bytes(KOF_Bytes *bytes) { return uint32_t(KOT_image_type_for_bytes(bytes)); }
// The declared width and height of SVG text (0 where missing); the
// attribute names are matched whole.
void KOT_svg_declared_size(const uint8_t *bytes, uint32_t length, double *width, double *height);
void KOI_image_class_setup(int32_t command);
}

// ---- Budgets of decoded pictures ----
// Every decode of a PNG or JPEG picture takes what it needs from the
// program's budget (and the account of the thread's scope, when one is
// set) before it begins, and gives it back when its pixels are freed: the
// decoder's working memory while it works, the pixels while they live. A
// decode that finds no room lets go of drawn copies (below), the least
// recently used first, and fails when none is left.
//
// A small picture (up to 1024 x 1024 pixels) keeps its whole pixels while
// the budgets have room. A larger one never has them in memory: it is
// drawn from copies decoded at the size it is drawn at (the rows averaged
// down as they are decoded), each kept among the drawn copies while the
// budgets have room, so that drawing it again at that size decodes
// nothing. Made from bytes, a picture is checked with a small copy.
//
// The most pixels one picture may have: a picture whose file header gives
// more is refused before anything is decoded. Default 4096 x 4096; 0
// restores the default. Each setter returns the previous value.
constexpr uint64_t KOI_DEFAULT_PICTURE_PIXEL_BUDGET = 4096ull * 4096ull;
uint64_t KOI_set_picture_pixel_budget(uint64_t pixels);
uint64_t KOI_picture_pixel_budget();
// The bytes (4 a pixel) decoded pictures may keep in all; default 256 MiB,
// 0 restores the default.
constexpr uint64_t KOI_DEFAULT_PICTURE_MEMORY_BUDGET = 256ull << 20;
uint64_t KOI_set_picture_memory_budget(uint64_t bytes);
uint64_t KOI_picture_memory_budget();
// The bytes decoded pictures keep now.
uint64_t KOI_picture_memory_held();

// What the pictures of one user (a session) keep, against its own budget.
// Counted: made with a count of 1; each picture that keeps pixels on it
// holds a reference until it ends.
struct KOI_Picture_Account;
KOI_Picture_Account *KOI_picture_account_create(uint64_t budget);
void KOI_picture_account_retain(KOI_Picture_Account *account);
void KOI_picture_account_release(KOI_Picture_Account *account);
uint64_t KOI_picture_account_held(const KOI_Picture_Account *account);
uint64_t KOI_picture_account_budget(const KOI_Picture_Account *account);

// While one lives, pictures made on its thread count against the account
// as well as against the program's budget; scopes nest.
class KOI_Picture_Account_Scope {
 public:
  explicit KOI_Picture_Account_Scope(KOI_Picture_Account *account);
  ~KOI_Picture_Account_Scope();
  KOI_Picture_Account_Scope(const KOI_Picture_Account_Scope &) = delete;
  KOI_Picture_Account_Scope &operator=(const KOI_Picture_Account_Scope &) = delete;

 private:
  KOI_Picture_Account *previous_;
};

// Told of each picture decoded on the thread while its scope lives (a
// render counts what its decodes cost): the bytes the decode took from the
// budgets.
class KOI_Picture_Decode_Meter {
 public:
  virtual ~KOI_Picture_Decode_Meter() = default;
  virtual void KOI_picture_decoded(uint64_t bytes) = 0;
};
class KOI_Picture_Decode_Meter_Scope {
 public:
  explicit KOI_Picture_Decode_Meter_Scope(KOI_Picture_Decode_Meter *meter);
  ~KOI_Picture_Decode_Meter_Scope();
  KOI_Picture_Decode_Meter_Scope(const KOI_Picture_Decode_Meter_Scope &) = delete;
  KOI_Picture_Decode_Meter_Scope &operator=(const KOI_Picture_Decode_Meter_Scope &) = delete;

 private:
  KOI_Picture_Decode_Meter *previous_;
};

// The pixels of pictures fed to decoders so far (their own sizes, however
// small the copies made), and the bytes the drawn copies keep now.
uint64_t KOI_picture_source_pixels_decoded();
uint64_t KOI_picture_drawn_copy_bytes();

class KOI_Image : public KOI_Object {
  ZQ_DECLARE_CLASS(KOI_Image)

  ZQP_Image *KOI_data = nullptr;          // the decoded image (types 2, 3, 1001)
  KOF_Bytes *KOI_data_bytes = nullptr;    // owned
  int32_t KOI_data_type = 0;
  uint8_t KOI_is_data_retained = 0;
  uint8_t KOI_does_scale_when_resized = 0;
  KOT_Point KOI_length = {0, 0};  // width, height
  KOF_String *KOI_name = nullptr;                // owned
  KOF_Bytes *KOI_draw_context_bytes = nullptr;   // owned

  KOI_Image *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();
  // No images are registered by name on this platform: nil.
  static KOI_Image *KOI_image_with_name(KOF_String *name);
  // A new image (owned by the caller) of the resource `name` of type "png",
  // else "jpg", in the subfolder of the collection; nil when neither exists.
  static KOI_Image *KOI_image_from_name_resource_name_collection(KOF_String *name, KOF_String *resource_name,
                                                                 KOT_Bundle_Loader *collection);
  // As above with the collection the user facility loads by name.
  static KOI_Image *KOI_image_from_name_resource_name_collection_name_user_facilities(
      KOF_String *name, KOF_String *resource_name, KOF_String *collection_name, ZQ_Root *user_facility);

  virtual KOI_Image *KOI_init_with_size(double width, double height);
  // The form the system sends it in: the size as one record.
  KOI_Image *sent_init_with_size(KOT_Point size) { return KOI_init_with_size(size.x, size.y); }
  virtual KOI_Image *KOI_init_with_contents_of_path(KOF_String *path);
  virtual KOI_Image *KOI_init_with_contents_of_file_manager(KOF_File *file);
  virtual KOI_Image *KOI_init_with_bytes_type(KOF_Bytes *bytes, int32_t type);
  virtual KOI_Image *KOI_init_with_cg_image_scale(ZQP_Image *image, double scale);

  // The whole pixels the image keeps (nil for a picture kept compressed).
  virtual ZQP_Image *KOI_cg_image() { return KOI_data; }
  // The picture to draw, with a reference for the caller (who releases it
  // with ZQP_image_release): the whole pixels kept, or a copy at least
  // `width` x `height` pixels (its own size where that is smaller; 0 x 0
  // for the whole picture) and at most about twice that: a drawn copy kept,
  // else one decoded now within the budgets (and kept). Nil when there is
  // none, or no room in the budgets.
  ZQP_Image *KOI_retained_picture_width_height(uint32_t width, uint32_t height);
  // The whole picture, as above.
  ZQP_Image *KOI_retained_picture();
  // YES while the image keeps its decoded pixels.
  virtual uint8_t KOI_keeps_decoded_pixels() { return KOI_data ? 1 : 0; }
  virtual KOT_Point get_KOI_length() { return KOI_length; }
  virtual void KOI_update_to_length(KOT_Point) {}
  virtual int32_t get_KOI_data_type() { return KOI_data_type; }
  virtual KOF_Bytes *get_KOI_data_bytes() { return KOI_data_bytes; }
  virtual uint8_t get_KOI_is_data_retained() { return KOI_is_data_retained; }
  virtual void set_KOI_is_data_retained(uint8_t value) { KOI_is_data_retained = value; }
  virtual uint8_t get_KOI_does_scale_when_resized() { return KOI_does_scale_when_resized; }
  virtual void set_KOI_does_scale_when_resized(uint8_t value) { KOI_does_scale_when_resized = value; }
  virtual KOF_Bytes *get_KOI_draw_context_bytes() { return KOI_draw_context_bytes; }
  // Takes over the caller's reference.
  virtual void set_KOI_draw_context_bytes(KOF_Bytes *bytes);
  virtual KOF_String *get_KOI_name() { return KOI_name; }
  virtual void KOI_update_to_name(KOF_String *name);
  virtual void KOI_lock_focus() {}
  virtual void KOI_unlock_focus() {}
  virtual void KOI_add_representation(ZQ_Root *) {}
  virtual void KOI_draw_in_rectangle_using_composite_type_fraction(KOT_Rectangle, int32_t, double) {}
  virtual void KOI_draw_to_point_from_rectangle_using_composite_type_fraction(KOT_Point, KOT_Rectangle, int32_t,
                                                                              double) {}
  virtual void KOI_draw_to_point_using_composite_type_fraction(KOT_Point, int32_t, double) {}
  virtual void KOI_draw_using_linear_mapping_composite_type_fraction(KOT_Transform, int32_t, double) {}

 protected:
  ~KOI_Image() override;
  KOI_Image *finish_loading(KOF_Bytes *bytes, int32_t hint);

 private:
  bool read_picture(const uint8_t *bytes, uint32_t length, int32_t type, ZQP_Image **whole, uint32_t *width,
                    uint32_t *height);
};

class KOI_Image_View : public KOI_View {
  ZQ_DECLARE_CLASS(KOI_Image_View)

  KOI_Image *KOI_image = nullptr;  // owned
  uint8_t KOI_can_edit = 0;
  int32_t KOI_image_scaling_type = 0;

  KOI_Image_View *KOF_init() override;
  static ZQ_Class *KOI_exposed_class();

  virtual KOI_Image *get_KOI_image() { return KOI_image; }
  // Takes the new image (retained) and gives up the old one.
  virtual void KOI_update_using_image(KOI_Image *image);
  virtual void set_KOI_image(KOI_Image *image) { KOI_update_using_image(image); }
  virtual uint8_t get_KOI_can_edit() { return KOI_can_edit; }
  virtual void set_KOI_can_edit(uint8_t value) { KOI_can_edit = value; }
  virtual int32_t get_KOI_image_scaling_type() { return KOI_image_scaling_type; }
  virtual void set_KOI_image_scaling_type(int32_t value) { KOI_image_scaling_type = value; }
  virtual void KOI_center_at_point(double x, double y);
  void sent_center_at_point(KOT_Point point) { KOI_center_at_point(point.x, point.y); }
  void KOI_draw_using_context(KOT_Drawing_Device_Interface *context) override;

 protected:
  ~KOI_Image_View() override;
};
