// Fonts of a user facility: KOT_Font (a shared font object per platform
// font: metrics, text widths, fitting text to a width with ellipses),
// KOT_Font_Cover (the facility's cache and its standard fonts),
// KOT_Font_Family_Set (font names, families and members; remote users get
// a fixed list of web families and every name rewritten onto it) and
// KOTN_Font_Manager (stepping through names for scripts).
#pragma once

#include "foundation/core/zq_root.h"
#include "toolkit/coding/kot_coded_values.h"

class KOF_Index_Record;
class KOF_String_List;
class KOF_Object_Array;
class KOF_Unsigned_Array;
class KOF_Widestring;
class KOF_Widestring_List;
class KOT_Font_Cover;
struct ZQP_Font_Panel;
class KOTN_Font_Manager;
struct ZQP_Font;

// Fitting modes of KOT_fit_text:into:mode:kind:width:max_width:.
enum KOT_Fit_Mode : uint32_t {
  KOT_FIT_NONE = 0,
  KOT_FIT_CUT_END = 1,
  KOT_FIT_CUT_MIDDLE = 2,
  KOT_FIT_ELLIPSES_AROUND = 3,
  KOT_FIT_ELLIPSIS_MIDDLE = 4,
  KOT_FIT_CUT_START = 7,
  KOT_FIT_CUT_END_2 = 8,
  KOT_FIT_ELLIPSIS_START = 9,
  KOT_FIT_ELLIPSIS_END = 10,
};

class KOT_Font : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Font)

  KOF_Widestring *font_name = nullptr;       // owned
  KOF_Widestring *preferred_name = nullptr;  // owned; archived instead of the name when not empty
  KOF_Widestring *family_name = nullptr;     // owned
  KOF_Widestring *display_name = nullptr;    // owned
  float font_size = 0;
  uint32_t family_index = 0xFFFFFFFFu;
  uint32_t member_index = 0xFFFFFFFFu;
  uint32_t first_layout_value = 0;
  uint32_t second_layout_value = 0;
  ZQP_Font *platform_font = nullptr;  // lives for the process
  KOT_Font_Cover *cover = nullptr;    // not owned
  double bounds[4] = {0, 0, 0, 0};    // minimum x, y; maximum x, y
  float ascender = 0;
  float descent = 0;
  float ellipsis_width = 0;
  float *width_table = nullptr;  // 256 widths, owned; made on first need

  virtual KOT_Font *KOT_init_with_cover_font_name_size(KOT_Font_Cover *owner, ZQP_Font *font,
                                                       KOF_Widestring *name, float size);
  // (0, descender) to (width, ascender).
  virtual void KOT_text_bounds(KOF_Widestring *text, double *rectangle);
  virtual double KOT_width_of_text(KOF_Widestring *text);
  // Width and line height (ascender plus descent) of the text.
  virtual KOT_Point KOT_size_of_text(KOF_Widestring *text);
  KOT_Point KOT_size_of_widestring(KOF_Widestring *text) { return KOT_size_of_text(text); }
  // The text bounds as a rectangle: (0, descender) to (width, ascender).
  KOT_Rectangle KOT_bounds_of_text(KOF_Widestring *text) {
    double r[4] = {0, 0, 0, 0};
    KOT_text_bounds(text, r);
    return KOT_Rectangle{{r[0], r[1]}, {r[2], r[3]}};
  }
  // Shortens `source` into `result` to fit `max_width`; YES when shortened.
  virtual uint8_t KOT_fit_text_into_mode_kind_width_max_width(KOF_Widestring *source, KOF_Widestring *result,
                                                               uint32_t mode, uint32_t kind, float width,
                                                               float max_width);
  virtual uint32_t get_KOT_family_index();
  virtual uint32_t get_KOT_member_index();
  // Makes the platform font the current font for drawing: the thread's
  // current drawing device takes it, and the engine's contexts draw their
  // text in it when they name no font of their own (nothing without a
  // current device).
  virtual void KOT_set_in_context();

  KOF_Widestring *get_KOT_font_name() { return font_name; }
  KOF_Widestring *get_KOT_preferred_name() { return preferred_name; }
  KOF_Widestring *get_KOT_family_name() { return family_name; }
  KOF_Widestring *get_KOT_display_name() { return display_name; }
  float get_KOT_font_size() { return font_size; }
  uint32_t get_KOT_cached_family_index() { return family_index; }
  uint32_t get_KOT_cached_member_index() { return member_index; }
  uint32_t get_KOT_first_layout_value() { return first_layout_value; }
  uint32_t get_KOT_second_layout_value() { return second_layout_value; }
  ZQP_Font *get_KOT_platform_font() { return platform_font; }
  KOT_Font_Cover *get_KOT_cover() { return cover; }

  // Archive: the name (preferred name when set) and the size. Decoding
  // answers the cover's shared font, never a new one.
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;
  ZQ_Root *KOF_decode_with_coder(KOF_Keyed_Coder *coder) override;
  // A new font made to decode into: reports, releases the receiver and
  // answers the shared font (with a reference for the caller).
  ZQ_Root *KOF_init_and_decode_with_coder(KOF_Keyed_Coder *coder) override;
  // Class operation: the shared font an archive names (the cover of the
  // coder's document's facility, else the default cover), not retained.
  static KOT_Font *KOT_decoded_font_with(KOF_Keyed_Coder *coder);
  // Class operation the coder sends: the shared font, retained for the
  // caller; no new font is made.
  static ZQ_Root *KOT_decoded_instance_with(KOF_Keyed_Coder *coder);

 protected:
  ~KOT_Font() override;

 private:
  void make_width_table();
};

class KOT_Font_Cover : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Font_Cover)

  KOF_Index_Record *user_facility = nullptr;  // not owned
  KOT_Font *default_font = nullptr, *small_font = nullptr, *fixed_font = nullptr, *graphic_font = nullptr,
           *large_font = nullptr, *alternate_font = nullptr, *bold_font = nullptr, *label_font = nullptr;
  KOF_Object_Array *fonts = nullptr;  // owned, capacity 1024

  virtual KOT_Font_Cover *KOT_init_with_user_facility(KOF_Index_Record *facility);
  // The shared font of the name (resolved through the facility's family
  // set) and size, or nil with "Did not retrieve font cover.".
  virtual KOT_Font *KOT_font_named_size(KOF_Widestring *name, float size);
  KOT_Font *KOT_font_named_utf8_size(const char *name, float size);

  KOF_Index_Record *get_KOT_user_facility() { return user_facility; }
  KOT_Font *get_KOT_default_font() { return default_font; }
  KOT_Font *get_KOT_small_font() { return small_font; }
  KOT_Font *get_KOT_fixed_font() { return fixed_font; }
  KOT_Font *get_KOT_graphic_font() { return graphic_font; }
  KOT_Font *get_KOT_large_font() { return large_font; }
  KOT_Font *get_KOT_alternate_font() { return alternate_font; }
  KOT_Font *get_KOT_bold_font() { return bold_font; }
  // The font of small labels the engine makes (point tags, data labels):
  // HelveticaNeue 12 in resource modes 1 to 3, nil otherwise.
  KOT_Font *get_KOT_label_font() { return label_font; }

  // The cover fonts decode into when an archive names no facility.
  static KOT_Font_Cover *get_KOT_default_cover();
  static void set_KOT_default_cover(KOT_Font_Cover *cover);

 protected:
  ~KOT_Font_Cover() override;
};

// The window system's font panel (platform/ui/fonts), one per process.
class KOT_Font_Panel : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Font_Panel)

  ZQP_Font_Panel *platform_panel = nullptr;  // lives for the process

  // The shared panel; made when `create` is YES, else nil until then.
  static KOT_Font_Panel *KOT_shared_font_panel(uint8_t create);
  uint8_t get_KOT_is_visible();
  ZQP_Font_Panel *get_KOT_platform_panel() { return platform_panel; }
};

class KOT_Font_Family_Set : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOT_Font_Family_Set)

  KOF_Index_Record *user_facility = nullptr;  // not owned
  KOF_Widestring_List *font_names = nullptr;
  KOF_Widestring_List *family_names = nullptr;
  KOF_Widestring_List *member_names = nullptr;
  KOF_Widestring_List *member_display_names = nullptr;
  KOF_Unsigned_Array *member_traits = nullptr;
  KOT_Font *selected_font = nullptr;  // not owned
  KOTN_Font_Manager *font_manager = nullptr;  // owned
  KOF_Widestring_List *family_keys = nullptr;  // lower-cased families (remote)
  KOF_Unsigned_Array *family_key_order = nullptr;

  virtual KOT_Font_Family_Set *KOT_init_with_user_facility(KOF_Index_Record *facility);
  KOF_Widestring_List *get_KOT_font_names();
  KOF_Widestring_List *get_KOT_family_names();
  KOF_Widestring_List *get_KOT_existing_font_names() { return font_names; }
  KOF_Widestring_List *get_KOT_existing_family_names() { return family_names; }
  KOF_Widestring_List *get_KOT_member_names() { return member_names; }
  KOF_Widestring_List *get_KOT_member_display_names() { return member_display_names; }
  KOF_Unsigned_Array *get_KOT_member_traits() { return member_traits; }
  virtual void KOT_load_members_of_family(KOF_Widestring *family);
  virtual uint32_t KOT_member_index_of_font(KOT_Font *font);
  // The family becomes the current one: its members are loaded (nil: none).
  void KOT_select_family(KOF_Widestring *family) { KOT_load_members_of_family(family); }
  // The font's position among the current family's typefaces.
  uint32_t KOT_typeface_index_of_font(KOT_Font *font) { return KOT_member_index_of_font(font); }
  virtual uint32_t KOT_traits_of_font(KOT_Font *font);
  // YES when the preferred name was taken unchanged.
  virtual uint8_t KOT_resolve_font_name_into(KOF_Widestring *preferred, KOF_Widestring *result);
  // Remembers the font; a font also becomes the font panel's selection.
  void KOI_set_selected_font_is_multiple(KOT_Font *font, uint8_t is_multiple);
  // Shows the font panel (made when needed).
  virtual void KOT_order_front_font_panel();
  // The inspectors' name: the font panel comes to the front.
  void KOT_show_font_panel() { KOT_order_front_font_panel(); }
  // The font panel, made when the flag is YES (else nil until made).
  virtual KOT_Font_Panel *KOT_font_panel_creating(uint8_t create);
  KOT_Font *KOT_selected_font_or(KOT_Font *font) { return selected_font ? selected_font : font; }
  KOTN_Font_Manager *get_KOT_font_manager() { return font_manager; }
  void set_KOT_font_manager(KOTN_Font_Manager *manager);

 protected:
  ~KOT_Font_Family_Set() override;
};

// Script access to the names of a family set.
class KOTN_Font_Manager : public ZQ_Root {
  ZQ_DECLARE_CLASS(KOTN_Font_Manager)

  ZQ_Root *script_context = nullptr;               // not owned
  KOF_Widestring_List *filtered_families = nullptr;  // owned
  KOT_Font_Family_Set *font_family_set = nullptr;    // not owned
  uint32_t font_index = 0, family_index = 0, typeface_index = 0;

  KOTN_Font_Manager *KOF_init() override;
  virtual KOTN_Font_Manager *KOTN_init_with_font_family_set(KOT_Font_Family_Set *set);
  // Class operation, the toolkit's half of the script call: the manager of
  // the facility whose document shows `graphic` (the script state's
  // graphic: get_KOT_owner_graphic, get_KOT_widget, get_KOT_page_layer,
  // get_KOT_document, get_KOT_user_facility, each answered by name), made
  // and stored in its family set when missing; records the context. Nil
  // when the chain breaks.
  static KOTN_Font_Manager *KOTN_font_manager_for_script_graphic(ZQ_Root *graphic, ZQ_Root *context);
  // The same for a script's context state: its graphic is the object the
  // script runs for (the state's caller object), the state the context.
  static KOTN_Font_Manager *KOTN_font_manager_for_script(ZQ_Root *state);
  uint32_t numberOfFonts();
  KOF_Widestring *fontName();
  KOF_Widestring *nextFontName();
  uint32_t numberOfFamilies();
  KOF_Widestring *familyName();
  KOF_Widestring *nextFamilyName();
  KOF_Widestring *typefaceNameForCurrentFamily();
  KOF_Widestring *nextTypefaceNameForCurrentFamily();
  void KOTN_filter_families(KOF_Widestring *text);
  // The search text of the family list: empty removes the filter.
  void KOT_set_search_text(KOF_Widestring *text) { KOTN_filter_families(text); }
  ZQ_Root *get_KOTN_script_context() { return script_context; }
  void set_KOTN_script_context(ZQ_Root *context) { script_context = context; }
  KOF_Widestring_List *get_KOTN_filtered_families() { return filtered_families; }

 protected:
  ~KOTN_Font_Manager() override;
};

// The remote families of a system type (16 names) and every remote font
// name (192: each family, then the family with each of the eleven styles).
extern "C" {
uint32_t KOT_remote_family_count(void);
const char *KOT_remote_family_at(uint32_t system_type, uint32_t index);
void KOT_init_font(int32_t command);
void KOT_init_font_family_set(int32_t command);
void KOT_init_font_cover(int32_t command);
void KOTN_init_font_manager(int32_t command);
}

// The font-name comparator: 1 when the names are equal ignoring case, 2
// when the first sorts after the second, 3 when before.
extern "C" uint32_t KOT_compare_case_insensitively(KOF_Widestring *first, KOF_Widestring *second);
