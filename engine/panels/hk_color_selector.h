// The engine's colour panel: a colour well opens it through its page
// layer's selector manager. It shows the well's colour and changes it
// through a spectrum, five component rows (slider, stepper and field) in
// one of four colour models, a pop-up of simple colours, the colour
// table's three named palettes and the user's own (custom) palette, which
// the user edits, names, searches, resets, imports from and exports to
// palette files ("zqicolors"). Every change goes straight back into the
// well, which performs its action; revert restores the colour the session
// began with.
//
// A palette file is a binary dictionary archive whose root is an object
// array of exactly two elements: a wide-string list of names and an object
// array of colour values, one per entry. Reading one decodes only those
// three classes and takes the palette only when both elements are of the
// expected kinds; anything else is ignored silently.
#pragma once

#include "foundation/base/zq_types.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/view/kot_selector_panels.h"

class HK_Color_Well_Behavior;
class KOF_Object_Array;
class KOF_Unsigned_Array;
class KOF_Widestring;
class KOF_Widestring_List;
class KOT_Color_Table;
class KOT_Number_Validator;

// Panel types (the type pop-ups' item + 1).
enum HK_Color_Panel_Type : uint32_t {
  HK_COLOR_PANEL_TYPE_NONE = 0,
  HK_COLOR_PANEL_TYPE_SPECTRUM = 1,
  HK_COLOR_PANEL_TYPE_SIMPLE = 2,
  HK_COLOR_PANEL_TYPE_OFFICIAL = 3,
  HK_COLOR_PANEL_TYPE_SVG = 4,
  HK_COLOR_PANEL_TYPE_PALETTE = 5,
  HK_COLOR_PANEL_TYPE_ARCHIVE = 6,
};

// Reset choices of the custom palette (the reset pop-up's items): what a
// refill takes its missing entries from and how it sorts them.
enum HK_Palette_Reset_Choice : uint32_t {
  HK_PALETTE_RESET_OFFICIAL_BY_WEIGHT = 0,
  HK_PALETTE_RESET_OFFICIAL_BY_NAME = 1,
  HK_PALETTE_RESET_SIMPLE = 2,
  HK_PALETTE_RESET_BLACK = 3,
};

// Answers of the panel's two questions (the alert's buttons).
enum HK_Color_Alert_Answer : uint32_t {
  HK_COLOR_ALERT_FIRST = 1,
  HK_COLOR_ALERT_SECOND = 2,
};

// The panel variant a palette well opens (only the spectrum is offered).
constexpr uint32_t HK_COLOR_SELECTOR_PALETTE_VARIANT = 11;
// The event kind a component field reports, and the one of a simple colour.
constexpr uint32_t HK_COLOR_FIELD_EVENT_KIND = 112;
constexpr uint32_t HK_COLOR_SIMPLE_EVENT_KIND = 6;
// The largest palette file the import reads.
constexpr uint64_t HK_PALETTE_FILE_LIMIT = 16u << 20;

class HK_Color_Selector : public KOT_Color_Selector {
  ZQ_DECLARE_CLASS(HK_Color_Selector)

  // ---- Outlets (filled by name from the loaded templates) ----
  ZQ_Root *spectrum_type_popup = nullptr;
  ZQ_Root *focused_type_popup = nullptr;
  ZQ_Root *archive_type_popup = nullptr;
  ZQ_Root *background_graphic = nullptr;
  ZQ_Root *revert_button = nullptr;
  ZQ_Root *depiction_popup = nullptr;
  ZQ_Root *color_model_popup = nullptr;
  ZQ_Root *component_labels[5] = {};
  ZQ_Root *component_sliders[5] = {};
  ZQ_Root *component_steppers[5] = {};
  ZQ_Root *component_fields[5] = {};
  ZQ_Root *name_field = nullptr;
  ZQ_Root *simple_colors_popup = nullptr;
  ZQ_Root *affiliation_popup = nullptr;
  ZQ_Root *spectrum = nullptr;
  ZQ_Root *color_graph = nullptr;
  ZQ_Root *color_rectangle = nullptr;
  ZQ_Root *palette_wells_group = nullptr;
  ZQ_Root *color_names_popup = nullptr;
  ZQ_Root *edit_button = nullptr;
  ZQ_Root *search_field = nullptr;
  ZQ_Root *export_button = nullptr;
  ZQ_Root *import_button = nullptr;
  ZQ_Root *reset_popup = nullptr;

  // ---- Session and state ----
  HK_Color_Well_Behavior *client_well = nullptr;  // not retained
  uint32_t panel_type = HK_COLOR_PANEL_TYPE_NONE;
  // The loaded templates by slot (spectrum, focused, archive): document
  // and view, each owned once loaded.
  ZQ_Root *template_documents[3] = {};
  ZQ_Root *template_views[3] = {};
  KOT_Color_Record revert_color = {KOT_COLOR_MODEL_RGB, 1, 1, 1, 1, 0, KOT_COLOR_PALETTE_NONE, -1};
  uint8_t edit_mode = 0;
  uint8_t broadcasting = 0;
  uint8_t palette_modified = 0;
  uint32_t name_target = UINT32_MAX;
  KOF_Unsigned_Array *filter_flags = nullptr;  // owned; nil without search text
  uint32_t located_position = UINT32_MAX;
  uint32_t located_name_position = UINT32_MAX;
  // The list the palette wells show (not retained: the colour table's or
  // the custom palette's), its palette code and how it may change.
  KOF_Widestring_List *shown_names = nullptr;
  KOF_Object_Array *shown_colors = nullptr;
  uint32_t shown_palette = 0;
  uint8_t shown_is_editable = 0;
  uint8_t shown_is_custom = 0;
  uint32_t reset_choice = HK_PALETTE_RESET_OFFICIAL_BY_WEIGHT;
  // The custom palette (the engine preferences' lists, else the panel's
  // own; retained either way).
  KOF_Widestring_List *custom_names = nullptr;
  KOF_Object_Array *custom_colors = nullptr;
  // The number validator the component rows share (owned).
  KOT_Number_Validator *component_formatter = nullptr;
  // What the panel last showed, for its readers: the component labels, the
  // rows shown, the names pop-up's titles and whether it is enabled, the
  // colour name and the last refusal.
  const char *component_titles[5] = {};
  uint8_t row_visible[5] = {};
  KOF_Widestring_List *name_menu_titles = nullptr;  // owned
  uint8_t name_menu_enabled = 0;
  uint32_t name_menu_selection = UINT32_MAX;
  KOF_Widestring *color_name = nullptr;  // owned
  const char *last_message = nullptr;
  uint32_t model_item = 1;
  uint32_t simple_item = 0;
  uint32_t affiliation_item = 0;
  uint8_t affiliation_enabled = 0;
  uint8_t name_field_enabled = 1;
  // The file panels (made on first use, owned).
  ZQ_Root *import_panel = nullptr;
  ZQ_Root *export_panel = nullptr;

  // ---- Creation ----
  HK_Color_Selector *KOT_init_with_selector_manager_variant(KOT_Selector_Manager *manager, uint32_t code) override;
  virtual HK_Color_Selector *KOT_init_with_host_attachment_list_variant(KOT_Selector_Manager *manager, uint32_t code);

  // ---- Sessions ----
  virtual void KOT_begin_for_color_well(ZQ_Root *well);
  virtual void KOT_end_for_color_well(ZQ_Root *well);
  // The toolkit base's entry for a well: a session for it.
  void KOT_run_for_color_well(ZQ_Root *well) override;
  void KOT_close_panel() override;
  // The panel let go by its manager, presented or not: a well it still
  // serves ends its panel session.
  void KOT_close_container() override;
  virtual uint8_t KOT_finish_panel();
  void KOT_broadcast_color_state(ZQ_Root *state) override;
  void KOT_register_outlets() override;
  void KOT_update_labels() override;

  // ---- Display ----
  virtual void HK_show_panel_type(uint32_t type);
  virtual void HK_update_color_display();
  // The simple colours pop-up of a fresh template lists the simple
  // palette's names and a closing item, disabled.
  virtual void HK_fill_simple_colors_popup();
  virtual void HK_update_component_controls();
  virtual void HK_set_component_value_type(uint32_t kind);
  virtual void HK_refresh_palette_wells();
  virtual void HK_update_palette_well_editing();
  virtual void HK_store_custom_palette();
  virtual void HK_locate_current_color();
  virtual void HK_rebuild_name_menu();
  virtual void HK_select_current_name();
  virtual void HK_select_current_well();
  virtual void HK_update_color_name();

  // ---- Actions (each takes the sending control graphic) ----
  virtual void HK_panel_type_changed(ZQ_Root *sender);
  virtual void HK_revert_color(ZQ_Root *sender);
  virtual void HK_depiction_type_changed(ZQ_Root *sender);
  virtual void HK_color_model_changed(ZQ_Root *sender);
  virtual void HK_component_1_changed(ZQ_Root *sender);
  virtual void HK_component_2_changed(ZQ_Root *sender);
  virtual void HK_component_3_changed(ZQ_Root *sender);
  virtual void HK_component_4_changed(ZQ_Root *sender);
  virtual void HK_component_5_changed(ZQ_Root *sender);
  virtual void HK_spectrum_color_picked(ZQ_Root *sender);
  virtual void HK_color_name_changed(ZQ_Root *sender);
  virtual void HK_simple_color_picked(ZQ_Root *sender);
  virtual void HK_affiliation_changed(ZQ_Root *sender);
  virtual void HK_affiliation_answered(ZQ_Root *answer);
  virtual void HK_palette_well_picked(ZQ_Root *sender);
  virtual void HK_color_name_picked(ZQ_Root *sender);
  virtual void HK_edit_mode_changed(ZQ_Root *sender);
  virtual void HK_search_changed(ZQ_Root *sender);
  virtual void HK_export_palette(ZQ_Root *sender);
  virtual void HK_import_palette(ZQ_Root *sender);
  virtual void HK_reset_palette(ZQ_Root *sender);
  virtual void HK_reset_answered(ZQ_Root *answer);
  // The file panels' completions (the panel; result code 0: cancelled).
  virtual void HK_export_panel_ended(ZQ_Root *panel);
  virtual void HK_import_panel_ended(ZQ_Root *panel);

  // ---- Pop-up delegate ----
  virtual uint8_t HK_control_will_show_item_at_index_option(ZQ_Root *control, ZQ_Root *item, uint32_t index,
                                                            uint32_t option);
  virtual void HK_control_did_begin_panel(ZQ_Root *behaviour);
  virtual void HK_control_did_highlight_item(ZQ_Root *control, ZQ_Root *item);

  // ---- Palette wells (the wells group's members) ----
  virtual uint32_t HK_palette_well_count();
  virtual HK_Color_Well_Behavior *HK_palette_well_at(uint32_t index);

  // ---- The edits, by value (what the actions do once their input is read) ----
  // Row n (1 to 5) takes the value; a value that is not finite is refused
  // with the row's message. The event kind goes to the well.
  virtual void HK_take_component_value_event_kind(uint32_t row, double value, uint32_t event_kind);
  // The model item of the colour-model pop-up (1 RGB, 2 CMYK, 3 HSI, else grey).
  virtual void HK_take_color_model_item_event_kind(uint32_t item, uint32_t event_kind);
  // The shown list for a palette type (2 to 5).
  virtual void HK_show_palette_lists(uint32_t type);
  // Search text (nil or empty: no search).
  virtual void HK_apply_search_text(KOF_Widestring *text);
  // Palette files: YES when written; the import answers YES when it took
  // the file's palette.
  virtual uint8_t HK_write_palette_file(KOF_String *path);
  virtual uint8_t HK_read_palette_file(KOF_String *path);

  // ---- Accessors ----
  KOT_Color_Record get_HK_current_color();
  void set_HK_current_color(KOT_Color_Record record);
  KOT_Color_Record get_HK_revert_color() const { return revert_color; }
  uint32_t get_HK_panel_type() const { return panel_type; }
  HK_Color_Well_Behavior *get_HK_client_well() const { return client_well; }
  void set_HK_client_well(HK_Color_Well_Behavior *well) { client_well = well; }
  uint8_t get_HK_edit_mode() const { return edit_mode; }
  uint8_t get_HK_palette_modified() const { return palette_modified; }
  uint32_t get_HK_name_target() const { return name_target; }
  uint32_t get_HK_located_position() const { return located_position; }
  uint32_t get_HK_located_name_position() const { return located_name_position; }
  KOF_Widestring_List *get_HK_custom_names() const { return custom_names; }
  KOF_Object_Array *get_HK_custom_colors() const { return custom_colors; }
  KOF_Widestring_List *get_HK_shown_names() const { return shown_names; }
  KOF_Object_Array *get_HK_shown_colors() const { return shown_colors; }
  uint32_t get_HK_shown_palette() const { return shown_palette; }
  uint32_t get_HK_reset_choice() const { return reset_choice; }
  void set_HK_reset_choice(uint32_t value) { reset_choice = value; }
  // The number validator of the component rows (the panel's own).
  KOT_Number_Validator *get_KOT_component_formatter() const { return component_formatter; }
  // The current colour value (the base's), and a copy of a colour into it.
  KOT_Color_Value *get_KOT_color() { return get_KOT_color_value(); }
  void set_KOT_color(KOT_Color_Value *value);
  const char *get_HK_component_title(uint32_t row) const { return row >= 1 && row <= 5 ? component_titles[row - 1] : nullptr; }
  uint8_t get_HK_row_visible(uint32_t row) const { return row >= 1 && row <= 5 ? row_visible[row - 1] : 0; }
  KOF_Widestring_List *get_HK_name_menu_titles() const { return name_menu_titles; }
  uint8_t get_HK_name_menu_enabled() const { return name_menu_enabled; }
  uint32_t get_HK_name_menu_selection() const { return name_menu_selection; }
  KOF_Widestring *get_HK_color_name() const { return color_name; }
  const char *get_HK_last_message() const { return last_message; }
  uint32_t get_HK_model_item() const { return model_item; }
  uint32_t get_HK_simple_item() const { return simple_item; }
  KOF_Unsigned_Array *get_HK_filter_flags() const { return filter_flags; }
  // The titles the panel-type pop-up of the spectrum template offers.
  uint32_t HK_spectrum_type_title_count() const;

 protected:
  ~HK_Color_Selector() override;

 private:
  KOT_Color_Value *current();
  KOT_Color_Table *color_table();
  void tell_client(uint32_t event_kind, bool with_kind);
  void broadcast_custom_palette(uint32_t palette, uint32_t index);
  void refuse_component(uint32_t row);
  bool keeps_affiliation() const;
  void clear_affiliation_unless_kept(const KOT_Color_Record &old);
  uint8_t load_template(uint32_t slot);
  void set_shown_lists(KOF_Widestring_List *names, KOF_Object_Array *colors, uint32_t palette, uint8_t editable,
                       uint8_t custom);
  void top_up_custom_palette();
};

// The orders of the custom palette's sorts: by weight, alpha x (red + green
// + blue), ascending; by name, ignoring case.
int HK_compare_color_weights(KOT_Color_Value *a, KOT_Color_Value *b);
int HK_compare_color_names(KOF_Widestring *a, KOF_Widestring *b);

// Registers the panel as the implementation of the toolkit's colour
// selector.
extern "C" void HK_color_selector_class_setup(int32_t phase);
