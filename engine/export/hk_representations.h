// Pictures of graphics leaving the engine: the image representation of one
// graphic and the PDF representation of a graphic list, each as a one-page
// PDF (cairo's PDF surface, the page box at the origin with the content
// translated) or an SVG-with-HTML page (the page writer), and drawn back
// into the current platform device. Both derive from the toolkit's image
// export converter, which holds the bytes and the run state.
#pragma once

#include "toolkit/kit/kot_image_export_converter.h"
#include "toolkit/model/image/kot_geometry_records.h"

class HK_Drawing_Context;
class HK_Graphic_List;
class KOT_Graphic_Bounds_Part;
class KOT_Graphic_Draw;
class KOT_Graphic_Master;
class KOT_Graphic_Source;

// The box widened about its centre so that its size at `resolution` dots
// per inch is a whole number of pixels: floor(size * d + 0.5) / d points,
// d = resolution / 72. A resolution that is not positive leaves it.
KOT_Float_Box HK_whole_pixel_box(KOT_Float_Box box, double resolution);

class HK_Image_Representation : public KOT_Image_Export_Converter {
  ZQ_DECLARE_CLASS(HK_Image_Representation)

  // None owned.
  KOT_Graphic_Bounds_Part *bounds_part = nullptr;
  KOT_Graphic_Source *source_part = nullptr;
  KOT_Graphic_Draw *draw_part = nullptr;
  KOT_Graphic_Master *owner_graphic = nullptr;

  HK_Image_Representation *KOT_init_with_user_facility(ZQ_Root *facility) override;
  // Binds a graphic (empties the bytes), or none (run state 3).
  void HK_bind_graphic_output(ZQ_Root *graphic, ZQ_Root *document) override;
  // A one-page PDF of the graphic's graphic rectangle.
  void HK_render() override;
  // An SVG-with-HTML page of the graphic.
  virtual void KOT_write_svg_representation();
  // The converter's hooks: the native image is the PDF (the bitmap kinds
  // rasterise it), the web page the SVG page.
  void KOT_make_native_image_into(KOF_String *target) override;
  void KOT_make_web_page_data() override;
  // Draws the PDF bytes into the thread's current platform device.
  void HK_draw_pdf_data(ZQ_Root *view) override;
  // The picture's box: the bound graphic's graphic rectangle.
  KOT_Float_Box HK_picture_box() const;
};

class HK_PDF_Representation : public KOT_Image_Export_Converter {
  ZQ_DECLARE_CLASS(HK_PDF_Representation)

  HK_PDF_Representation *KOT_init_with_user_facility(ZQ_Root *facility) override;
  // Binds a graphic list: run state 3 without one, 5 when it is empty, 0
  // otherwise; the bytes are emptied.
  void HK_bind_graphic_output(ZQ_Root *list, ZQ_Root *document) override;
  void HK_render() override;
  // The PDF of the list's union graphic rectangle (whole pixels at the
  // resolution when the converter aligns to pixels) into `output`.
  virtual void KOT_write_pdf_data_to(KOF_String *output);
  virtual void KOT_write_svg_representation();
  void KOT_make_native_image_into(KOF_String *target) override;
  void KOT_make_web_page_data() override;
  void HK_draw_pdf_data(ZQ_Root *view) override;
  // The list's union graphic rectangle (zero without a list).
  KOT_Float_Box HK_list_box() const;

 private:
  HK_Graphic_List *graphic_list() const;
};

