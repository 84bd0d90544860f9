// The base of the data-text coders: an object bound to one graphic that
// writes the graphic's data as editable text and reads it back (each
// kind's coder fills both in), and exchanges the archived state of two
// graphics of one kind.
#pragma once

#include "foundation/core/zq_root.h"

class KOF_String;
class KOT_Font;
class KOT_Graphic_Bounds_Part;
class KOT_Graphic_Container;
class KOT_Graphic_Draw;
class KOT_Graphic_Edit;
class KOT_Graphic_Master;
class KOT_Graphic_Source;

class HK_Data_Text : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Data_Text)

  // None retained.
  KOT_Graphic_Master *graphic = nullptr;
  KOT_Graphic_Bounds_Part *bounds_part = nullptr;
  KOT_Graphic_Source *source_part = nullptr;
  KOT_Graphic_Draw *draw_part = nullptr;
  KOT_Graphic_Container *container_part = nullptr;
  KOT_Graphic_Edit *edit_part = nullptr;

  HK_Data_Text *KOF_init() override;
  virtual HK_Data_Text *HK_init_with_graphic(KOT_Graphic_Master *graphic);
  // The graphic and five of its parts; nil unbinds all six.
  virtual void HK_bind_to_graphic(KOT_Graphic_Master *graphic);
  // Nothing in the base.
  virtual void HK_write_data_text(KOF_String *text);
  virtual void HK_read_data_text(KOF_String *text);
  // Swaps the archived state of the bound graphic and `other`.
  void HK_exchange_contents_with(KOT_Graphic_Master *other);
  // Sets the bound label's font and remeasures it (refit 1: the box is
  // fitted to the text). The label's coder does it; kinds without a font
  // ignore it.
  virtual void HK_set_label_font_refit(KOT_Font *font, uint8_t refit);
};

// The label text coder is a graphic kind above the parts: the edit base
// reaches it by name. A new coder (the caller owns it) bound to the label,
// of the loaded "HK_Label_Text_Coder" or of the class a test names; nil
// when neither is loaded.
HK_Data_Text *HK_new_label_text_coder(KOT_Graphic_Master *label);
void HK_set_label_text_coder_class(ZQ_Class *cls);
