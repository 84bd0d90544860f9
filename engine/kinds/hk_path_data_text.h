// The path text: a path's element codes and the values they consume as
// readable drawing commands, one a line ("move to point: 0 0", "close
// path", ...), or as a list with one command an element. Numbers are
// written as "%g" writes them (six significant digits) and read back as
// written. Lines of any length are read whole.
#pragma once

#include "engine/parts/hk_data_text.h"

#include <cstdint>

class KOF_Double_Array;
class KOF_String_List;
class KOF_Unsigned_Array;

class HK_Path_Data_Text : public HK_Data_Text {
  ZQ_DECLARE_CLASS(HK_Path_Data_Text)

  // Kept for the inspector; the conversions use neither.
  uint8_t closed = 1;
  uint32_t text_mode = 1;

  HK_Path_Data_Text *KOF_init() override;
  HK_Path_Data_Text *HK_init_with_graphic(KOT_Graphic_Master *graphic) override;

  // ---- Conversions (the mode is not used) ----
  static void HK_write_path_values_codes_to_text_mode(KOF_Double_Array *values, KOF_Unsigned_Array *codes,
                                                      KOF_String *text, uint32_t mode);
  static void HK_read_text_into_path_values_codes_mode(KOF_String *text, KOF_Double_Array *values,
                                                       KOF_Unsigned_Array *codes, uint32_t mode);
  static void HK_write_path_values_codes_to_list(KOF_Double_Array *values, KOF_Unsigned_Array *codes,
                                                 KOF_String_List *list);
  static void HK_read_list_into_path_values_codes(KOF_String_List *list, KOF_Double_Array *values,
                                                  KOF_Unsigned_Array *codes);

  // ---- On the bound path's values and codes ----
  void HK_write_data_text(KOF_String *text) override;
  void HK_read_data_text(KOF_String *text) override;
  void HK_write_data_list(KOF_String_List *list);
  void HK_read_data_list(KOF_String_List *list);

  uint8_t get_HK_closed() const { return closed; }
  void set_HK_closed(uint8_t value) { closed = value; }
  uint32_t get_HK_text_mode() const { return text_mode; }
  void set_HK_text_mode(uint32_t mode) { text_mode = mode; }

 private:
  bool bound_arrays(KOF_Double_Array **values, KOF_Unsigned_Array **codes) const;
  void refresh_bound_graphic();
};

extern "C" void HK_path_data_text_class_setup(int32_t phase);
