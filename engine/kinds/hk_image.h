// The image kind: a picture (JPEG, PNG, GIF, TIFF, PDF or SVG bytes, or
// raw bitmap bytes) stretched over the shape box, with the shape's fill and
// stroke under it, a compositing operation and an opacity. The picture's
// bytes travel with the document in the source's document link; the draw
// part rebuilds the image object from them when it is decoded.
#pragma once

#include "engine/kinds/hk_shape.h"

class KOF_Bytes;
class KOF_String;
class KOI_Image;
class KOT_Document_Link;
class KOT_Link_Owner;

class HK_Image_Source : public HK_Shape_Source {
  ZQ_DECLARE_CLASS(HK_Image_Source)

  uint32_t image_kind = 0;
  KOT_Document_Link *image_link = nullptr;  // owned

  HK_Image_Source *KOT_init_with_master(ZQ_Root *master) override;

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint32_t get_HK_image_kind() const { return image_kind; }
  void set_HK_image_kind(uint32_t value) { image_kind = value; }
  KOT_Document_Link *get_HK_image_link() const { return image_link; }
  // Takes over the caller's reference; the link it replaces is released.
  void set_HK_image_link(KOT_Document_Link *link);

 protected:
  ~HK_Image_Source() override;
};

class HK_Image_Draw : public HK_Shape_Draw {
  ZQ_DECLARE_CLASS(HK_Image_Draw)

  uint32_t image_kind = 0;
  uint32_t composite_operation = 2;
  float image_alpha = 1.0f;
  KOI_Image *image = nullptr;          // owned
  KOF_String *bitmap_bytes = nullptr;  // not owned
  uint32_t image_data_type = 0;
  KOT_Point image_size = {0, 0};
  double image_scale = 1.0;
  uint32_t image_scaling = 0;  // not archived: set by whoever shows the picture
  // Where a remote viewer's page loads the picture from (a path of the
  // page-view server, such as a tool's "/sio/..." image); owned, not
  // archived.
  KOF_String *image_path = nullptr;

  HK_Image_Draw *KOT_init_with_master(ZQ_Root *master) override;
  void HK_pull_source_data() override;
  void HK_draw_in_context(ZQ_Root *context) override;
  // Rebuilds the image object from the source's link: its bytes when it
  // holds them, else the file it names. A relative target must stay in the
  // book; an absolute one is read only when its bytes are an image. A link
  // that gives no image prints the missing-image line. YES with an image.
  virtual uint8_t HK_reload_image_from_link();
  // The picture transform for a picture of `size`: the draw transform after
  // a scale onto the shape box and a move to its minimum corner.
  KOT_Affine HK_picture_transform(KOT_Point size) const;

  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint32_t get_HK_image_kind() const { return image_kind; }
  void set_HK_image_kind(uint32_t value) { image_kind = value; }
  uint32_t get_HK_composite_operation() const { return composite_operation; }
  void set_HK_composite_operation(uint32_t value) { composite_operation = value; }
  // The inspector's name for the compositing operation.
  uint32_t get_HK_composite_type() const { return composite_operation; }
  void set_HK_composite_type(uint32_t value) { composite_operation = value; }
  float get_HK_image_alpha() const { return image_alpha; }
  void set_HK_image_alpha(float value) { image_alpha = value; }
  KOI_Image *get_HK_image() const { return image; }
  // Takes over the caller's reference; the image it replaces is released.
  void set_HK_image(KOI_Image *value);
  KOF_String *get_HK_bitmap_bytes() const { return bitmap_bytes; }
  void set_HK_bitmap_bytes(KOF_String *value) { bitmap_bytes = value; }
  uint32_t get_HK_image_data_type() const { return image_data_type; }
  void set_HK_image_data_type(uint32_t value) { image_data_type = value; }
  KOT_Point get_HK_image_size() const { return image_size; }
  void set_HK_image_size(KOT_Point value) { image_size = value; }
  double get_HK_image_scale() const { return image_scale; }
  void set_HK_image_scale(double value) { image_scale = value; }
  KOF_String *get_HK_image_path() const { return image_path; }
  // Keeps a copy of the path (nil forgets it).
  void set_HK_image_path(KOF_String *path);
  // The opacity the picture is drawn with (0 to 1).
  void set_HK_image_opacity(double value) { image_alpha = float(value < 0 ? 0 : value > 1 ? 1 : value); }
  // How the picture fills the frame (3: at its own size) and that size.
  uint32_t get_HK_image_scaling() const { return image_scaling; }
  void set_HK_image_scaling(uint32_t mode) { image_scaling = mode; }
  void set_HK_image_width_height(double width, double height) { image_size = {width, height}; }

 protected:
  ~HK_Image_Draw() override;

 public:
  // Takes over the caller's reference to a decoded picture: its size (when
  // neither side is 0) and data type become the draw part's.
  void take_image_from(KOI_Image *picture);
};

class HK_Image_Edit : public HK_Shape_Edit {
  ZQ_DECLARE_CLASS(HK_Image_Edit)

  static HK_Kind_Descriptor *HK_kind_descriptor();
  // A new image under the parent showing the bundle's default picture
  // (JPEG), selected, with neither fill nor stroke.
  static ZQ_Root *HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t variant, ZQ_Root *parent);
  // Gives the source's link the document, so paths in the book resolve.
  void HK_set_user_facility(ZQ_Root *document) override;
  uint8_t KOT_hit_test(HK_Hit_Test_Context *context) override;
  static KOF_String_List *get_KOF_key_table();
};

class HK_Image : public HK_Graphic_Master {
  ZQ_DECLARE_CLASS(HK_Image)

  static HK_Class_Information *HK_class_information();
  HK_Image *KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) override;
  static KOF_String_List *get_KOF_key_table();
};

// The missing-image line: "The image at the path: <path> was not found on
// the file system.\n".
void HK_report_missing_image(KOF_String *path);

extern "C" void HK_image_class_setup(int32_t phase);
