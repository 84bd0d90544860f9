// The view edit part: what inspectors show for a page view as a whole.
// Its master is the view master. It says whether the view can be
// inspected, which editor variant and editor it has, and which inspector
// page was asked for; the engine's subclass names the editor class.
#pragma once

#include "toolkit/model/parts/kot_edit_object.h"

class KOF_Bytes;
class KOF_Widestring;

class KOT_View_Edit_Part : public KOT_Edit_Object {
  ZQ_DECLARE_CLASS(KOT_View_Edit_Part)

  uint8_t is_inspectable = 1;
  uint32_t editor_variant = 0;
  ZQ_Root *attached_editor = nullptr;  // not retained
  // Read by the inspector controller.
  uint32_t is_prototype = 0;
  uint32_t inspector_page = 0;
  KOF_Widestring *prototypes_menu_title = nullptr;  // owned, empty at first

  KOT_View_Edit_Part *KOT_init_with_master(ZQ_Root *master) override;
  // "Introduction/index.html", made once.
  static KOF_String *HK_help_page();
  virtual void KOT_reset_inspector_page();
  // When inspectable: the controller's answer to KOT_inspect: with the
  // view master; else 0.
  virtual uint8_t KOT_show_in_inspector(ZQ_Root *inspector);
  // The engine's subclass names its editor (the base reports, nil).
  virtual ZQ_Root *KOT_editor_for_inspector(ZQ_Root *inspector);
  virtual void KOT_update_editor();
  // Appends the prototypes menu title to the text.
  virtual void HK_prototypes_menu_title(KOF_Widestring *title);

  // is_inspectable (after the base's keys).
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint8_t get_KOT_is_inspectable() { return is_inspectable; }
  void set_KOT_is_inspectable(uint8_t value) { is_inspectable = value; }
  uint32_t get_KOT_editor_variant() { return editor_variant; }
  void set_KOT_editor_variant(uint32_t value) { editor_variant = value; }
  ZQ_Root *get_KOT_attached_editor() { return attached_editor; }
  void set_KOT_attached_editor(ZQ_Root *value) { attached_editor = value; }
  uint32_t get_KOT_is_prototype() { return is_prototype; }
  void set_KOT_is_prototype(uint32_t value) { is_prototype = value; }
  uint32_t get_KOT_inspector_page() { return inspector_page; }
  void set_KOT_inspector_page(uint32_t value) { inspector_page = value; }
  KOF_Widestring *get_KOT_prototypes_menu_title() { return prototypes_menu_title; }

 protected:
  ~KOT_View_Edit_Part() override;
};

// Class set-up: with 1 builds the key table once.
extern "C" void KOT_view_edit_part_class_setup(int32_t mode);
