// The graph engine's application preferences: the application edit object
// a user facility holds through its companion, with the export settings
// (representation, colour space, resolution, compression) handed to the
// document manager's image export converter, the panel, audio, programmer
// and chart-tasks switches, and the user's own colour palette. A desktop
// facility reads them from the user defaults and writes every change back;
// any other facility starts the three panel and audio switches off and
// writes its changes to the user's account. HK_Engine_Edit_Companion is
// the companion class that makes it.
#pragma once

#include "toolkit/online/kot_application_companion.h"
#include "toolkit/online/kot_application_edit_object.h"

class KOF_Object_Array;
class KOF_Widestring_List;
class KOT_Palette_Resolver;

// The eleven settings, in the order of their archive keys.
enum HK_Engine_Preference_Key : uint32_t {
  HK_PREFERENCE_EXPORT_REPRESENTATION,
  HK_PREFERENCE_EXPORT_COLOR_SPACE,
  HK_PREFERENCE_EXPORT_DPI,
  HK_PREFERENCE_EXPORT_COMPRESSION,
  HK_PREFERENCE_CURSOR_SELECTOR,
  HK_PREFERENCE_INFORMATION_SELECTOR,
  HK_PREFERENCE_AUDIO_COMMANDS,
  HK_PREFERENCE_PROGRAMMER,
  HK_PREFERENCE_CHART_TASKS_INSPECTOR,
  HK_PREFERENCE_PALETTE_COLOR_NAMES,
  HK_PREFERENCE_PALETTE_COLORS,
  HK_PREFERENCE_KEY_COUNT,
};

// Accepted ranges of the export settings read from the user defaults.
constexpr uint32_t HK_EXPORT_COLOR_SPACE_MAXIMUM = 2;
constexpr uint32_t HK_EXPORT_DPI_MAXIMUM = 1200;

class HK_Engine_Preferences : public KOT_Application_Edit_Object {
  ZQ_DECLARE_CLASS(HK_Engine_Preferences)

  uint32_t export_representation_type = 0;
  uint32_t export_color_space_type = 0;
  uint32_t export_dpi = 600;
  double export_compression_factor = 1.0;
  uint8_t does_use_cursor_selector = 1;
  uint8_t does_use_information_selector = 1;
  uint8_t does_use_audio_commands = 1;
  uint8_t is_programmer = 0;
  uint8_t does_chart_tasks_standalone_inspector = 0;
  KOF_Widestring_List *palette_color_names = nullptr;  // owned
  KOF_Object_Array *palette_colors = nullptr;          // owned, its colour values retained
  KOT_Palette_Resolver *palette_resolver = nullptr;    // owned, made on first use

  // ---- Class data ----
  static KOF_String_List *get_KOF_key_table();
  // The application editor class (run mode 2 only; nil otherwise).
  static ZQ_Class *get_HK_application_editor_class();

  // ---- Creation (the master is the companion) ----
  HK_Engine_Preferences *KOT_init_with_master(ZQ_Root *master) override;

  virtual KOT_Palette_Resolver *get_KOT_palette_resolver();

  // ---- Apply and store, one setting each ----
  virtual void HK_apply_export_representation();
  virtual void HK_apply_export_color_space();
  virtual void HK_apply_export_dpi();
  virtual void HK_apply_export_compression();
  virtual void HK_store_does_use_cursor_selector();
  virtual void HK_store_does_use_information_selector();
  virtual void HK_store_does_use_audio_commands();
  virtual void HK_store_is_programmer();
  virtual void HK_store_does_chart_tasks_standalone_inspector();
  // The application inspector's names of the nine above.
  void HK_store_export_representation_type() { HK_apply_export_representation(); }
  void HK_store_export_color_space_type() { HK_apply_export_color_space(); }
  void HK_store_export_dpi() { HK_apply_export_dpi(); }
  void HK_store_export_compression_factor() { HK_apply_export_compression(); }
  void HK_store_uses_cursor_selector() { HK_store_does_use_cursor_selector(); }
  void HK_store_uses_information_selector() { HK_store_does_use_information_selector(); }
  void HK_store_uses_audio_commands() { HK_store_does_use_audio_commands(); }
  void HK_store_uses_chart_tasks_inspector() { HK_store_does_chart_tasks_standalone_inspector(); }
  // Nothing while the palette is empty.
  virtual void HK_store_palettes();
  // All ten, in order.
  void HK_apply_engine_settings();

  // The base's display preferences, then the ten without storing; the
  // older name KOT_apply_preferences forwards here.
  void KOT_apply_display_preferences() override;
  void KOT_apply_preferences() { KOT_apply_display_preferences(); }
  // The base's, then the ten, stored; the older name
  // KOT_apply_and_store_preferences forwards here.
  void KOT_apply_all_preferences() override;
  void KOT_apply_and_store_preferences() { KOT_apply_all_preferences(); }

  // ---- Edit-object protocol ----
  ZQ_Root *KOT_editor_for_inspector(ZQ_Root *inspector) override;
  void KOT_update_editor() override;

  // ---- Archive ----
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  // ---- Accessors (setters store only) ----
  uint32_t get_HK_export_representation_type() const { return export_representation_type; }
  void set_HK_export_representation_type(uint32_t value) { export_representation_type = value; }
  uint32_t get_HK_export_color_space_type() const { return export_color_space_type; }
  void set_HK_export_color_space_type(uint32_t value) { export_color_space_type = value; }
  uint32_t get_HK_export_dpi() const { return export_dpi; }
  void set_HK_export_dpi(uint32_t value) { export_dpi = value; }
  double get_HK_export_compression_factor() const { return export_compression_factor; }
  void set_HK_export_compression_factor(double value) { export_compression_factor = value; }
  uint8_t get_HK_does_use_cursor_selector() const { return does_use_cursor_selector; }
  void set_HK_does_use_cursor_selector(uint8_t value) { does_use_cursor_selector = value; }
  uint8_t get_HK_does_use_information_selector() const { return does_use_information_selector; }
  void set_HK_does_use_information_selector(uint8_t value) { does_use_information_selector = value; }
  uint8_t get_HK_does_use_audio_commands() const { return does_use_audio_commands; }
  void set_HK_does_use_audio_commands(uint8_t value) { does_use_audio_commands = value; }
  uint8_t get_HK_is_programmer() const { return is_programmer; }
  void set_HK_is_programmer(uint8_t value) { is_programmer = value; }
  uint8_t get_HK_does_chart_tasks_standalone_inspector() const { return does_chart_tasks_standalone_inspector; }
  void set_HK_does_chart_tasks_standalone_inspector(uint8_t value) { does_chart_tasks_standalone_inspector = value; }
  // The same four switches under the application inspector's names.
  uint8_t get_HK_uses_cursor_selector() const { return does_use_cursor_selector; }
  void set_HK_uses_cursor_selector(uint8_t value) { does_use_cursor_selector = value; }
  uint8_t get_HK_uses_information_selector() const { return does_use_information_selector; }
  void set_HK_uses_information_selector(uint8_t value) { does_use_information_selector = value; }
  uint8_t get_HK_uses_audio_commands() const { return does_use_audio_commands; }
  void set_HK_uses_audio_commands(uint8_t value) { does_use_audio_commands = value; }
  uint8_t get_HK_uses_chart_tasks_inspector() const { return does_chart_tasks_standalone_inspector; }
  void set_HK_uses_chart_tasks_inspector(uint8_t value) { does_chart_tasks_standalone_inspector = value; }
  KOF_Widestring_List *get_HK_palette_color_names() const { return palette_color_names; }
  // The user palette (colour index type 100): its names and colours.
  KOF_Widestring_List *get_HK_user_palette_names() const { return palette_color_names; }
  KOF_Object_Array *get_HK_user_palette_colors() const { return palette_colors; }
  KOF_Object_Array *get_HK_palette_colors() const { return palette_colors; }
  // The colours new charts take one by one (the user palette), or nil.
  KOF_Object_Array *get_HK_chart_colors() const { return palette_colors; }

  // The export converter of the facility's document manager, or nil.
  ZQ_Root *HK_export_converter();

 protected:
  ~HK_Engine_Preferences() override;

 private:
  void read_engine_defaults();
  // After an apply: nothing while storing is off; the account for a
  // facility not of kind 1; else the user default under the key.
  bool should_store_locally();
};

// The companion whose edit object is HK_Engine_Preferences.
class HK_Engine_Edit_Companion : public KOT_Application_Companion {
  ZQ_DECLARE_CLASS(HK_Engine_Edit_Companion)

  static KOF_String_List *get_KOF_key_table();
  HK_Engine_Edit_Companion *KOT_init_with_user_facility(ZQ_Root *facility) override;
  void KOT_make_layers() override;
};

extern "C" {
// The palette list and colour array decoded from the bytes a user default
// holds (zlib-compressed dictionary text); YES when the bytes decoded into
// the object given. The decoded bytes are capped at `maximum`.
uint8_t HK_decode_palette_bytes_into(KOF_Bytes *bytes, ZQ_Root *object, uint64_t maximum);
// The palette object as zlib-compressed dictionary text appended to the
// bytes; YES when written.
uint8_t HK_encode_palette_bytes(ZQ_Root *object, KOF_Bytes *bytes);
void HK_engine_preferences_class_setup(int32_t phase, uint32_t run_mode);
void HK_engine_edit_companion_class_setup(int32_t phase);
}
