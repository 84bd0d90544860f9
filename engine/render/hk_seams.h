// Declared interfaces for classes that later parts of the engine and the
// toolkit provide (fonts, text layout attributes, images, HTML text
// escaping, output devices). The drawing contexts hold and call these;
// every operation here sends the need-to-overload report and answers
// 0/NO/nil until a real class overrides it.
#pragma once

#include "foundation/core/zq_root.h"
#include "foundation/streams/kof_widestring_coders.h"
#include "toolkit/model/image/kot_geometry_records.h"

// A font: its point size and the box of a text set in it.
class HK_Font_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Font_Interface)
  virtual float get_KOT_point_size();
  // Minimum x 0, minimum y the descent line, maximum x the width, maximum
  // y the ascent line.
  virtual KOT_Float_Box KOT_text_bounds(KOF_Widestring *text);
  // The font family name (appended to `name`).
  virtual void KOT_append_family_name(KOF_String *name);
  // Weight code: 0 normal, 1 bold, 2 bolder, 3 lighter.
  virtual uint32_t get_KOT_weight_code();
  // Style code: 0 normal, 1 italic, 2 oblique.
  virtual uint32_t get_KOT_style_code();
};

// The cached attributes of the text layout (font and foreground colour).
class HK_Text_Attributes_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Text_Attributes_Interface)
  virtual HK_Font_Interface *get_HK_attributes_font();
};

// An image the contexts draw.
class HK_Image_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Image_Interface)
  // Pixel width and height.
  virtual KOT_Float_Point get_KOI_length();
  virtual uint32_t get_KOI_data_type();
};

// Escapes text for markup; labels escape their text with the context's.
// Every escaper turns wide strings into UTF-8 first, so the interface is a
// wide-string encoder.
class HK_Text_Escaper_Interface : public KOF_Widestring_Encoder {
  ZQ_DECLARE_CLASS(HK_Text_Escaper_Interface)
  // Appends the escaped form of `text` to `output`.
  virtual void HK_append_escaped_text_to(KOF_String *text, KOF_String *output);
};

// An output device that binds to a platform surface (PDF, window, view).
class HK_Output_Device_Interface : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Output_Device_Interface)
  virtual void HK_bind_current_context();
  virtual void HK_draw_pdf_bytes_in_rect(KOF_String *bytes, KOT_Float_Box rect);
  virtual void HK_finish_document();
};
