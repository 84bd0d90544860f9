// The kind descriptor of an edit class: what the user interface says about
// the graphics that class edits. For each tool variant a title, an
// identifier (the selector cell's title), a tool description (its help
// text), the inspector class (named only in run mode 2) and the selector
// images, light and dark; one help page for the kind. Built once per edit
// class from its row of the kind table (hk_kind_table.h).
#pragma once

#include "foundation/core/zq_root.h"

class KOF_String;
class KOF_String_List;
class KOF_Widestring;
class KOF_Widestring_List;
class KOF_Object_Array;
class KOT_Graphic_Master;

// The interface theme whose selector images are the dark ones.
constexpr uint32_t HK_THEME_DARK = 4;
// Variants a descriptor may have (the image-name suffix table's length).
constexpr uint32_t HK_KIND_MAXIMUM_VARIANTS = 36;

class HK_Kind_Descriptor : public ZQ_Root {
  ZQ_DECLARE_CLASS(HK_Kind_Descriptor)

  uint32_t variant_count = 0;
  KOF_String *bundle_name = nullptr;               // owned
  KOF_Widestring_List *titles = nullptr;           // owned
  KOF_String *selection_image_name = nullptr;      // owned
  KOF_String *help_page_path = nullptr;            // owned
  KOF_String_List *editor_class_names = nullptr;   // owned
  KOF_Widestring_List *identifiers = nullptr;      // owned
  KOF_Widestring_List *tool_descriptions = nullptr;  // owned
  KOF_String *second_selection_image_name = nullptr;  // owned
  ZQ_Class **editor_classes = nullptr;             // owned array, cache
  KOF_Object_Array *selection_images[2] = {};      // light, dark; caches
  KOF_String_List *selection_image_paths[2] = {};  // light, dark
  KOF_Object_Array *second_selection_images[2] = {};
  KOF_String_List *second_selection_image_paths[2] = {};

  HK_Kind_Descriptor *KOF_init() override;
  // Every list with one empty entry per variant; more than 36 variants are
  // refused with a report and the descriptor keeps 36.
  HK_Kind_Descriptor *HK_init_with_bundle_name_length_variant_count(const char *bundle, uint32_t length,
                                                                     uint32_t count);
  // The same with the bundle name as one text record.
  HK_Kind_Descriptor *HK_init_with_bundle_name_variant_count(KOF_C_String bundle, uint32_t count) {
    return HK_init_with_bundle_name_length_variant_count(bundle.char_c_array, bundle.length, count);
  }
  // Resolves editor classes (run mode 2), makes missing tool descriptions
  // and the image paths.
  void HK_finish_descriptor(uint32_t run_mode);

  // Texts; out of range the defaults. Each answer is the descriptor's own.
  KOF_Widestring *HK_title_at(uint32_t variant);
  KOF_Widestring *HK_identifier_at(uint32_t variant);
  KOF_Widestring *HK_tool_description_at(uint32_t variant);
  ZQ_Class *HK_editor_class_at(uint32_t variant);
  // Selector images (theme 4 dark, else light), loaded on first request.
  ZQ_Root *HK_set_selection_image_name_at(uint32_t variant, uint32_t theme);
  // The same, through the second selection image name when there is one.
  ZQ_Root *HK_set_selection_image_at(uint32_t variant, uint32_t theme);
  KOF_String *HK_image_path_for_at(uint32_t variant, uint32_t theme);
  KOF_String *HK_selector_image_path_for_at(uint32_t variant, uint32_t theme);
  // The selection image's path of the variant for a theme ("/sid/" for the
  // dark theme, "/sio/" otherwise), as the tool palette's cells take it.
  KOF_String *HK_selection_image_path_for_theme(uint32_t variant, uint32_t theme) {
    return HK_image_path_for_at(variant, theme);
  }
  // Shows the inspector of the variant for the graphic (only a resolved
  // editor class is used).
  void HK_open_editor_for_variant(KOT_Graphic_Master *graphic, uint32_t variant);

  // One key, "titles".
  static KOF_String_List *get_KOF_key_table();
  void KOF_encode_with_coder(KOF_Keyed_Coder *coder) override;
  void KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) override;

  uint32_t get_HK_variant_count() const { return variant_count; }
  KOF_String *get_HK_bundle_name() const { return bundle_name; }
  KOF_Widestring_List *get_HK_titles() const { return titles; }
  KOF_String *get_HK_selection_image_name() const { return selection_image_name; }
  KOF_String *get_HK_help_page_path() const { return help_page_path; }
  KOF_String_List *get_HK_editor_class_names() const { return editor_class_names; }
  KOF_Widestring_List *get_HK_identifiers() const { return identifiers; }
  KOF_Widestring_List *get_HK_tool_descriptions() const { return tool_descriptions; }
  KOF_String *get_HK_second_selection_image_name() const { return second_selection_image_name; }

 protected:
  ~HK_Kind_Descriptor() override;

 private:
  void release_fields();
  KOF_String *make_path(uint32_t variant, uint32_t theme, KOF_String *name, KOF_String_List *paths);
  ZQ_Root *load_image(uint32_t variant, uint32_t theme, KOF_String *name, KOF_Object_Array *cache);
};

// Shared texts: "Graphic" and "Click To Create A\nGraphic Of This Type.".
KOF_Widestring *HK_default_kind_title();
KOF_Widestring *HK_default_tool_description();

// The descriptor a class answers for HK_kind_descriptor, sent by name
// (null when the class answers none).
HK_Kind_Descriptor *HK_kind_descriptor_of_class(const ZQ_Class *cls);

extern "C" void HK_kind_descriptor_class_setup(int32_t mode);
