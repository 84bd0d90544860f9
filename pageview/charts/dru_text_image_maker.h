#pragma once

// The text maker ("text") and the button maker ("button"): one line of text
// in a font of the requested size, centred on a default view of the image
// size; text images and button faces for web pages. Components from the
// request's form index s: the text maker reads the font size (4 to 64, 12
// without digits) at s + 2 and the text (UTF-8) at s + 3, the button maker
// at s + 0 and s + 1 and also draws the error page's text. The marker
// maker ("marker") draws one legend marker (circle, square or number)
// coloured like a series of another maker's graph.

#include "pageview/core/dru_image_maker.h"

class KOF_Widestring;
class KOT_Font;
class HK_Class_Information;
class KOF_String;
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

// Marker types; above the last reads as a circle.
enum DRU_Marker_Type : uint32_t {
  DRU_MARKER_NONE = 0,
  DRU_MARKER_CIRCLE = 1,
  DRU_MARKER_SQUARE = 2,
  DRU_MARKER_NUMBER = 3,
};
// Markers expire after a day whatever the request asks; their sides run
// from 2 to 10000.
constexpr uint32_t DRU_MARKER_EXPIRATION = 86400;
constexpr float DRU_MARKER_SMALLEST_SIDE = 2;

class DRU_Marker_Image_Maker : public DRU_Image_Maker {
  ZQ_DECLARE_CLASS(DRU_Marker_Image_Maker)

  uint32_t marker_type = DRU_MARKER_CIRCLE;
  uint32_t graphic_index = 0;
  uint32_t background_color = 0xffffffffu;  // red in the low byte
  uint32_t fill_color = 0xffffffffu;
  uint8_t has_fill_color = 0;
  KOT_Graphic_Master *marker_graphic = nullptr;  // inside the view, not retained
  ZQ_Root *master_maker = nullptr;               // the request's, not owned
  KOF_String *graphic_index_key = nullptr;       // the request's index owns the keys
  KOF_String *marker_type_key = nullptr;
  KOF_String *master_key = nullptr;
  KOF_String *background_color_key = nullptr;
  KOF_String *fill_color_key = nullptr;
  KOT_Font *font = nullptr;  // the font cover's, made once per request

  DRU_Marker_Image_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  uint32_t DRU_read_request() override;
  void set_DRU_image_expiration(uint32_t seconds) override;
  void set_DRU_image_width_height(float width, float height) override;
  void DRU_render() override;
  void DRU_make_marker();
  KOT_Graphic_Master *DRU_make_circle_marker();
  KOT_Graphic_Master *DRU_make_square_marker();
  KOT_Graphic_Master *DRU_make_label();
  void DRU_end_request() override;

  uint32_t get_DRU_marker_type() const { return marker_type; }
  void set_DRU_marker_type(uint32_t value) { marker_type = value; }
  uint32_t get_DRU_graphic_index() const { return graphic_index; }
  void set_DRU_graphic_index(uint32_t value) { graphic_index = value; }
  uint32_t get_DRU_background_color() const { return background_color; }
  void set_DRU_background_color(uint32_t packed) { background_color = packed; }
  uint32_t get_DRU_fill_color() const { return fill_color; }
  void set_DRU_fill_color(uint32_t packed) { fill_color = packed; }
  uint8_t get_DRU_has_fill_color() const { return has_fill_color; }
  void set_DRU_has_fill_color(uint8_t flag) { has_fill_color = flag; }
  KOT_Graphic_Master *get_DRU_marker_graphic() const { return marker_graphic; }
  void set_DRU_marker_graphic(KOT_Graphic_Master *graphic) { marker_graphic = graphic; }
  ZQ_Root *get_DRU_master_maker() const { return master_maker; }
  void set_DRU_master_maker(ZQ_Root *maker) { master_maker = maker; }
  KOF_String *get_DRU_graphic_index_key() const { return graphic_index_key; }
  void set_DRU_graphic_index_key(KOF_String *key) { graphic_index_key = key; }
  KOF_String *get_DRU_marker_type_key() const { return marker_type_key; }
  void set_DRU_marker_type_key(KOF_String *key) { marker_type_key = key; }
  KOF_String *get_DRU_master_key() const { return master_key; }
  void set_DRU_master_key(KOF_String *key) { master_key = key; }
  KOF_String *get_DRU_background_color_key() const { return background_color_key; }
  void set_DRU_background_color_key(KOF_String *key) { background_color_key = key; }
  KOF_String *get_DRU_fill_color_key() const { return fill_color_key; }
  void set_DRU_fill_color_key(KOF_String *key) { fill_color_key = key; }

 protected:
  // A filled shape of the kind's class in the root layer, inset by one.
  KOT_Graphic_Master *make_shape(HK_Class_Information *kind);
};
