// The Parser tab of every graphic inspector: the edited graphic shown in
// one of five representations chosen in a pop-up (0 and 1 a live copy on a
// small editable page, the edit view; 2 its point data as text; 3 the
// graphic rendered as PDF; 4 the graphic in the text dictionary format).
// The apply button parses the representation back into the graphic, or
// replaces the graphic by the edit view's content.
//
// Every apply is one bracketed change that one undo takes back. Dictionary
// text is decoded only from the classes archives may name, first into a
// scratch graphic: the edited graphic is written only when the whole text
// decoded there into an object of its own class, so a failing text leaves
// it untouched.
#pragma once

#include "editors/framework/hke_graphic_editor.h"

#include <cstdint>

class HKE_Editor_Action_Proxy;
class HK_Event_Action_Relay;
class HK_Image_Representation;
class KOF_String;
class KOT_Graphic_Master;
class KOT_Text_Dictionary_Coder;

inline constexpr uint32_t HKE_PARSER_REPRESENTATION_COUNT = 5;
inline constexpr uint32_t HKE_PARSER_DATA_TEXT = 2;

inline constexpr const char *HKE_PARSER_NOT_PAGE_MAPPED = "Refusing to parse from non-pageview coordinate.\n";
inline constexpr const char *HKE_PARSER_EMPTY_TEXT = "Will not parse from empty string.\n";
inline constexpr const char *HKE_PARSER_NON_CONFORMING = "Will not parse from non-conforming dictionary.\n";
inline constexpr const char *HKE_PARSER_NOT_FOUND =
    "Can not find the graphic to replace with the parsed representation.\n";

class HKE_Parser_Editor : public HKE_Graphic_Editor {
  ZQ_DECLARE_CLASS(HKE_Parser_Editor)

  ZQ_Root *build_view = nullptr;  // outlets
  ZQ_Root *parse_type_popup = nullptr;
  ZQ_Root *apply_button = nullptr;
  uint32_t representation_index = 0;
  ZQ_Root *shown_view = nullptr;                        // the text view or the edit container; not retained
  KOT_Text_Dictionary_Coder *dictionary_coder = nullptr;  // owned
  HK_Image_Representation *image_representation = nullptr;  // owned
  HKE_Editor_Action_Proxy *edit_view_holder = nullptr;  // owned
  HK_Event_Action_Relay *event_relay = nullptr;         // owned
  ZQ_Root *text_view = nullptr;                         // owned
  ZQ_Root *edit_container = nullptr;                    // owned
  ZQ_Root *edit_document = nullptr;                     // owned
  KOT_Graphic_Master *edit_root_layer = nullptr;        // not retained

  HKE_Parser_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_update_controls() override;
  void HKE_build_tabs() override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  virtual void HKE_show_main_template_tab();

  // ---- Choosing and showing ----
  virtual void HKE_choose_representation(ZQ_Root *sender);
  virtual void HKE_apply_representation(ZQ_Root *sender);
  virtual void HKE_show_representation();
  virtual void HKE_show_default_representation();
  virtual void HKE_show_edit_view();
  virtual void HKE_show_data_text();
  virtual void HKE_show_pdf_text();
  virtual void HKE_show_dictionary_text();
  virtual void HKE_install_edit_container();
  virtual void HKE_load_edit_view();
  virtual void HKE_install_text_view();
  virtual void HKE_setup_code_text_view();
  // The relay's action: the edit view is edited as any page is.
  virtual void HKE_parser_view_event(ZQ_Root *relay);

  // ---- Applying ----
  virtual void HKE_apply_edit_view();
  virtual void HKE_parse_data_text();
  // The PDF cannot be parsed back: nothing.
  virtual void HKE_apply_pdf_text() {}
  virtual void HKE_parse_dictionary_text();

  // Whether the graphic sits on a page (not inside a graph's data area).
  virtual uint8_t HKE_is_page_mapped();
  // The data-text coder of the inspector the host shows (nil: none).
  virtual ZQ_Root *HKE_data_text_coder();
  // The text the text view holds (a new string; empty without a view).
  virtual KOF_String *HKE_new_text_of_view();
  virtual void HKE_show_text(KOF_String *text);

  uint32_t get_HKE_representation_index() { return representation_index; }
  void set_HKE_representation_index(uint32_t value) { representation_index = value < 5 ? value : 0; }
  ZQ_Root *get_HKE_text_view() { return text_view; }
  ZQ_Root *get_HKE_shown_view() { return shown_view; }
  ZQ_Root *get_HKE_edit_document() { return edit_document; }
  KOT_Graphic_Master *get_HKE_edit_root_layer() { return edit_root_layer; }

 protected:
  ~HKE_Parser_Editor() override;

 private:
  void place_in_build_view(ZQ_Root *view);
  void replace_edited_graphic(KOT_Graphic_Master *made);
};

extern "C" void HKE_parser_editor_class_setup(int32_t mode);
