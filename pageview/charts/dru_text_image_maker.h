#pragma once

// The text maker ("text") and the button maker ("button"): one line of text
// in a font of the requested size, centred on a default view of the image
// size; text images and button faces for web pages. Components from the
// request's form index s: the text maker reads the font size (4 to 64, 12
// without digits) at s + 2 and the text (UTF-8) at s + 3, the button maker
// at s + 0 and s + 1 and also draws the error page's text.

#include "pageview/core/dru_image_maker.h"

class KOF_Widestring;
class KOT_Font;
class KOT_Graphic_Master;

constexpr float DRU_TEXT_DEFAULT_FONT_SIZE = 12;
constexpr uint32_t DRU_TEXT_SMALLEST_FONT_SIZE = 4;
constexpr uint32_t DRU_TEXT_LARGEST_FONT_SIZE = 64;

class DRU_Text_Image_Maker : public DRU_Image_Maker {
  ZQ_DECLARE_CLASS(DRU_Text_Image_Maker)

  KOT_Graphic_Master *label_graphic = nullptr;  // inside the view, not retained
  KOF_Widestring *text = nullptr;               // owned
  KOF_Widestring *font_name = nullptr;          // owned
  float font_size = DRU_TEXT_DEFAULT_FONT_SIZE;
  KOT_Font *font = nullptr;  // the font cover's, not retained

  DRU_Text_Image_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  uint32_t DRU_read_request() override;
  // The view at the image size, then the label; no error text.
  void DRU_render() override;
  // The text's label, centred in the view (none for an empty text).
  void DRU_make_label();
  void DRU_end_request() override;

  KOT_Graphic_Master *get_DRU_label_graphic() const { return label_graphic; }
  void set_DRU_label_graphic(KOT_Graphic_Master *graphic) { label_graphic = graphic; }
  KOF_Widestring *get_DRU_text() const { return text; }
  void set_DRU_text(KOF_Widestring *value);
  KOF_Widestring *get_DRU_font_name() const { return font_name; }
  void set_DRU_font_name(KOF_Widestring *value);
  float get_DRU_font_size() const { return font_size; }
  void set_DRU_font_size(float size) { font_size = size; }
  KOT_Font *get_DRU_font() const { return font; }
  void set_DRU_font(KOT_Font *value) { font = value; }

 protected:
  ~DRU_Text_Image_Maker() override;
};

class DRU_Button_Image_Maker : public DRU_Image_Maker {
  ZQ_DECLARE_CLASS(DRU_Button_Image_Maker)

  KOT_Graphic_Master *label_graphic = nullptr;  // inside the view, not retained
  KOF_Widestring *text = nullptr;               // owned
  KOF_Widestring *font_name = nullptr;          // owned
  float font_size = DRU_TEXT_DEFAULT_FONT_SIZE;
  KOT_Font *font = nullptr;  // the font cover's, made once per request

  DRU_Button_Image_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  uint32_t DRU_read_request() override;
  // The view at the image size, the error page's text, then the label.
  void DRU_render() override;
  void DRU_make_label();
  void DRU_end_request() override;

  KOT_Graphic_Master *get_DRU_label_graphic() const { return label_graphic; }
  void set_DRU_label_graphic(KOT_Graphic_Master *graphic) { label_graphic = graphic; }
  KOF_Widestring *get_DRU_text() const { return text; }
  void set_DRU_text(KOF_Widestring *value);
  KOF_Widestring *get_DRU_font_name() const { return font_name; }
  void set_DRU_font_name(KOF_Widestring *value);
  float get_DRU_font_size() const { return font_size; }
  void set_DRU_font_size(float size) { font_size = size; }
  KOT_Font *get_DRU_font() const { return font; }
  void set_DRU_font(KOT_Font *value) { font = value; }

 protected:
  ~DRU_Button_Image_Maker() override;
};
