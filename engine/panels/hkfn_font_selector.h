// The engine's font panel: an inspector's font button opens it for its
// control behaviour. Three areas side by side: the installed families
// (searchable), the chosen family's typefaces, and the controls (point
// size by slider, stepper and field, the font name, the counts, the
// preferred font name). Choosing a typeface or a size applies the font at
// once: the facility's font family set selects it and goes to the button's
// target and action, or, without a client control, to whatever answers
// HKFN_change_font: (the canvas view). Choosing a family alone applies
// nothing.
#pragma once

#include "foundation/base/zq_types.h"
#include "toolkit/model/view/kot_selector_panels.h"

class KOF_Object_Array;
class KOF_String;
class KOF_Widestring;
class KOF_Widestring_List;
class KOI_View;
class KOT_Font;
class KOT_Font_Family_Set;

// Validation codes of the point size.
constexpr uint32_t HKFN_POINT_SIZE_WARNING = 101;  // above 256
constexpr uint32_t HKFN_POINT_SIZE_ERROR = 201;    // not a number, or below one
constexpr double HKFN_POINT_SIZE_MINIMUM = 1.0;
constexpr double HKFN_POINT_SIZE_MAXIMUM = 256.0;

class HKFN_Font_Selector : public KOT_Selector_Panel {
  ZQ_DECLARE_CLASS(HKFN_Font_Selector)

  KOT_Font *font = nullptr;  // not owned
  // The three template views and the scroll views around the lists.
  ZQ_Root *family_view = nullptr;
  ZQ_Root *typeface_view = nullptr;
  ZQ_Root *controls_view = nullptr;
  ZQ_Root *family_scroll_view = nullptr;    // owned
  ZQ_Root *typeface_scroll_view = nullptr;  // owned
  ZQ_Root *container_view = nullptr;        // owned
  // Outlets.
  ZQ_Root *point_size_slider = nullptr;
  ZQ_Root *point_size_stepper = nullptr;
  ZQ_Root *point_size_field = nullptr;
  ZQ_Root *point_size_label = nullptr;
  ZQ_Root *font_name_label = nullptr;
  ZQ_Root *number_of_families_label = nullptr;
  ZQ_Root *number_of_typefaces_label = nullptr;
  ZQ_Root *preferred_name_field = nullptr;
  ZQ_Root *search_field = nullptr;
  uint8_t presented = 0;
  ZQ_Root *client_control = nullptr;           // not retained
  ZQ_Root *selected_family_label = nullptr;    // not retained
  ZQ_Root *selected_typeface_label = nullptr;  // not retained
  KOF_Widestring *font_name = nullptr;         // owned
  KOF_Widestring *family_name = nullptr;       // owned
  KOF_Widestring *typeface_name = nullptr;     // owned
  float point_size = 16.0f;
  KOF_Object_Array *family_labels = nullptr;    // owned, not owning its labels
  KOF_Object_Array *typeface_labels = nullptr;  // owned, not owning its labels
  ZQ_Root *family_document = nullptr;           // owned
  ZQ_Root *typeface_document = nullptr;         // owned
  ZQ_Root *controls_document = nullptr;         // owned
  uint8_t is_built = 0;
  uint8_t controls_configured = 0;
  // What the panel shows, for its readers: the counts' texts, the name
  // label's text, the position of the chosen family and typeface and the
  // last refusal.
  KOF_Widestring *families_text = nullptr;   // owned
  KOF_Widestring *typefaces_text = nullptr;  // owned
  KOF_Widestring *font_name_text = nullptr;  // owned
  uint32_t selected_family = UINT32_MAX;
  uint32_t selected_typeface = UINT32_MAX;
  const char *last_message = nullptr;

  HKFN_Font_Selector *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager, uint32_t code) override;
  virtual HKFN_Font_Selector *KOT_init_with_host_attachment_list_variant(KOT_Selector_Manager *manager, uint32_t code);

  void set_HK_initial_font(KOT_Font *value) { font = value; }
  KOT_Font *get_HK_initial_font() const { return font; }
  virtual uint8_t HK_run_for_control(ZQ_Root *control);
  void KOT_update_labels() override;
  virtual ZQ_Root *KOT_selector_with_registry_name(KOF_String *name);
  virtual uint8_t KOT_finish_panel();
  void KOT_close_panel() override;
  virtual void HK_panel_session_did_end(ZQ_Root *control);
  virtual uint32_t KOT_validate_text_for_control(KOF_Widestring *text, ZQ_Root *control);
  virtual void KOT_write_validation_message_for_control(KOF_Widestring *message, ZQ_Root *control);
  void KOT_register_outlets() override;

  // ---- Building ----
  virtual uint8_t HK_build_panel();
  virtual uint8_t HKFN_make_font_views();

  // ---- Lists ----
  // The family names the list shows (the search's while one is set).
  virtual KOF_Widestring_List *HKFN_shown_family_names();
  virtual void HKFN_rebuild_family_list();
  virtual void HKFN_rebuild_typeface_list();
  virtual void HKFN_family_picked(ZQ_Root *label);
  virtual void HKFN_typeface_picked(ZQ_Root *label);
  // What the two pick actions do with the label's position.
  virtual void HKFN_pick_family_at_label(uint32_t tag, ZQ_Root *label);
  virtual void HKFN_pick_typeface_at_label(uint32_t tag, ZQ_Root *label);
  virtual void HKFN_select_font_scrolling(uint8_t scrolls);
  virtual void HK_search_changed(ZQ_Root *sender);
  virtual void HKFN_apply_search_text(KOF_Widestring *text);

  // ---- Labels, size and applying ----
  virtual void HKFN_update_font_labels();
  virtual void HKFN_point_size_changed(ZQ_Root *sender);
  // The point-size action's work: the value and its formatter status.
  virtual void HKFN_take_point_size_status(double value, uint32_t status);
  virtual void HKFN_preferred_name_changed(ZQ_Root *sender);
  virtual void HKFN_apply_font(KOT_Font_Family_Set *family_set);

  // ---- The list templates' programs ----
  // Label k of the family template (k: its program's recursion count)
  // shows family k of the facility's font manager (the filtered families
  // while a search is set), one 20-point row below the other, tagged k and
  // bound to the panel; answers the next family's name while there is one
  // (the program then repeats the label), nil at the end. With no family
  // at all the label shows nothing and is not bound.
  virtual ZQ_Root *updateFamilyLabel(ZQ_Root *label);
  // The same for the typeface template and the current family's typefaces.
  virtual ZQ_Root *updateTypefaceLabel(ZQ_Root *label);

  // ---- Accessors ----
  float get_HKFN_point_size() const { return point_size; }
  KOF_Widestring *get_HKFN_font_name() const { return font_name; }
  KOF_Widestring *get_HKFN_family_name() const { return family_name; }
  KOF_Widestring *get_HKFN_typeface_name() const { return typeface_name; }
  KOF_Widestring *get_HKFN_families_text() const { return families_text; }
  KOF_Widestring *get_HKFN_typefaces_text() const { return typefaces_text; }
  KOF_Widestring *get_HKFN_font_name_text() const { return font_name_text; }
  uint32_t get_HKFN_selected_family() const { return selected_family; }
  uint32_t get_HKFN_selected_typeface() const { return selected_typeface; }
  const char *get_HKFN_last_message() const { return last_message; }
  ZQ_Root *get_HKFN_client_control() const { return client_control; }
  void set_HKFN_client_control(ZQ_Root *control) { client_control = control; }
  KOF_Object_Array *get_HKFN_family_labels() const { return family_labels; }
  KOF_Object_Array *get_HKFN_typeface_labels() const { return typeface_labels; }
  // The facility's family set (nil without a facility).
  KOT_Font_Family_Set *HKFN_family_set();

 protected:
  ~HKFN_Font_Selector() override;

 private:
  // The controls' formatters, placeholder, the stepper's range and kind,
  // once the controls are bound.
  void configure_controls_once();
  void refuse_point_size(const char *message);
  void show_count_texts();
  ZQ_Root *update_list_label(ZQ_Root *label, uint8_t typefaces);
};

extern "C" void HKFN_font_selector_class_setup(int32_t phase);
