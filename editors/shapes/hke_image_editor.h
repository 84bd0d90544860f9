// The image inspector and its relink operation. The inspector edits where
// an image graphic's picture comes from (its document link: embedded, a
// file in the document's folder, or an outside file), how it is composited,
// its opacity and declared data type, and resets it to its natural size.
// The relink operation does every change of the link: it moves, copies or
// writes the picture file as the link changes and then has the inspector
// reload the picture. Internal targets stay inside the document folder;
// files are copied into place before any source is removed.
#pragma once

#include "editors/shapes/hke_shape_support.h"

#include <cstdint>
#include <string>

class HKE_Image_Editor;
class KOF_Bytes;
class KOT_Document_Link;
class KOT_Editor_Information;
class KOT_Open_Panel;

// Link kinds as the path-type pop-up shows them.
inline constexpr uint32_t HKE_IMAGE_LINK_EMBEDDED = 0;
inline constexpr uint32_t HKE_IMAGE_LINK_INTERNAL = 1;
inline constexpr uint32_t HKE_IMAGE_LINK_EXTERNAL = 2;
// Items of the path-type pop-up.
enum HKE_Image_Path_Item : uint32_t {
  HKE_IMAGE_PATH_EXTERNAL_ITEM = 0,
  HKE_IMAGE_PATH_INTERNAL_ITEM = 1,
  HKE_IMAGE_PATH_EMBEDDED_ITEM = 2,
  HKE_IMAGE_PATH_RECACHE_ITEM = 3,
};
// The declared data type meaning the internal cache.
inline constexpr uint32_t HKE_IMAGE_TYPE_INTERNAL_CACHE = 1001;
// Opacity entries: the stepper's press and release, and a field's accepted
// formatter states.
inline constexpr uint32_t HKE_IMAGE_EVENT_PRESS = 1, HKE_IMAGE_EVENT_KEY_DOWN = 111;
inline constexpr uint32_t HKE_IMAGE_EVENT_RELEASE = 6, HKE_IMAGE_EVENT_KEY_UP = 112;
// The largest picture file a link reads.
inline constexpr uint64_t HKE_IMAGE_FILE_LIMIT = 64ull << 20;

// The info label's text and the data-type pop-up's item for a data type.
const char *HKE_image_data_type_text(uint32_t type);
uint32_t HKE_image_data_type_item(uint32_t type);
// The data type of a data-type pop-up item (1 to 7), else 0.
uint32_t HKE_image_data_type_of_item(uint32_t item);
// The data type of picture bytes by their leading bytes (0: not a picture
// that the decoders accept).
uint32_t HKE_image_data_type_of_bytes(const uint8_t *bytes, uint32_t length);
// The alert text of uploaded data of a data type (nil: shown by browsers).
const char *HKE_image_upload_warning(uint32_t type);

class HKE_Relink_Operation : public ZQ_Root {
  ZQ_DECLARE_CLASS(HKE_Relink_Operation)

  ZQ_Root *user_facility = nullptr;  // none retained
  ZQ_Root *tab_host = nullptr;
  HKE_Image_Editor *editor = nullptr;
  ZQ_Root *graphic = nullptr;
  ZQ_Root *source_part = nullptr;
  ZQ_Root *draw_part = nullptr;
  KOT_Document_Link *link = nullptr;
  ZQ_Root *owner_graphic = nullptr;
  ZQ_Root *widget = nullptr;
  ZQ_Root *page_layer = nullptr;
  ZQ_Root *document = nullptr;

  virtual HKE_Relink_Operation *HKE_init_with_editor_index(HKE_Image_Editor *inspector, uint32_t index);
  void set_HKE_tab_host(ZQ_Root *host) { tab_host = host; }
  virtual void HKE_attach_link_editor(KOT_Document_Link *new_link, HKE_Image_Editor *inspector);
  virtual void HKE_begin_change();
  virtual void HKE_end_change();
  // Retargets the link to typed text: a name inside the document folder
  // (the picture file follows it there) or an outside picture file (read
  // only); no text embeds the picture. A refused target changes nothing.
  virtual void HKE_relink_to_path(KOF_String *text);
  virtual void HKE_relink_to_chosen_path(KOF_String *path);
  virtual void HKE_relink_to_content(KOF_String *content);
  virtual void HKE_open_panel_did_end(ZQ_Root *panel);
  KOT_Document_Link *get_HKE_link() const { return link; }
  // The path the link names now, inside the document folder for an
  // internal link ("" when it names none).
  std::string HKE_target_path_now() const { return target_path(); }

 protected:
  // The document folder's path ("" without one).
  std::string folder_path() const;
  // The path the link's target resolves to now ("" when none).
  std::string target_path() const;
  void set_undo_title();
  void report(const std::string &message, ZQ_Root *view);
};

class HKE_Image_Editor : public HKE_Shape_Editor_Base {
  ZQ_DECLARE_CLASS(HKE_Image_Editor)

  HKE_Relink_Operation *relink_operation = nullptr;  // owned
  KOT_Open_Panel *open_panel = nullptr;              // owned, made on first use
  uint8_t selection_hidden = 0;
  ZQ_Root *link_path_text_field = nullptr;  // outlets, in binding order
  ZQ_Root *open_button = nullptr;
  ZQ_Root *path_type_popup = nullptr;
  ZQ_Root *data_type_popup = nullptr;
  ZQ_Root *composite_type_popup = nullptr;
  ZQ_Root *normal_form_button = nullptr;
  ZQ_Root *normal_form_width_label = nullptr;
  ZQ_Root *normal_form_height_label = nullptr;
  ZQ_Root *info_label = nullptr;
  ZQ_Root *alpha_text_field = nullptr;
  ZQ_Root *alpha_stepper = nullptr;

  HKE_Image_Editor *KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) override;
  static KOT_Editor_Information *get_KOT_class_editor_information();
  static KOT_Editor_Information *get_HKE_editor_information() { return get_KOT_class_editor_information(); }
  ZQ_Class *get_KOT_edited_class() override;
  KOF_String *HKE_overview_template_name() override;
  void HKE_bind_controls() override;
  void HKE_build_tabs() override;
  void HKE_update_controls() override;
  void HKE_collect_key_views(KOF_Object_Array *list) override;
  void KOT_attach_to_graphic(ZQ_Root *object) override;
  void KOT_detach_from_graphic() override;
  void KOT_release_edit_part() override;
  void HK_control_did_begin_panel(ZQ_Root *sender) override;
  virtual void HKE_show_main_template_tab();
  // Rebuilds the picture from the link; a link that gives no picture
  // reports and leaves the previous picture.
  virtual void HKE_reload_image();
  virtual void HKE_update_link_controls();
  virtual void HKE_update_path_type_items();
  virtual void HKE_update_data_type_items();
  virtual void HKE_update_data_type_popup();
  virtual void HKE_update_normal_form_labels();
  virtual void HKE_update_alpha_controls();
  virtual void HKE_link_path_changed(ZQ_Root *sender);
  virtual void HKE_open_image(ZQ_Root *sender);
  virtual void HKE_path_type_changed(ZQ_Root *sender);
  virtual void HKE_data_type_changed(ZQ_Root *sender);
  virtual void HKE_composite_type_changed(ZQ_Root *sender);
  virtual void HKE_apply_normal_form(ZQ_Root *sender);
  virtual void HKE_alpha_changed(ZQ_Root *sender);
  virtual void HKE_content_did_arrive(ZQ_Root *sender);
  virtual void HKE_upload_alert_answered(ZQ_Root *answer);
  // Typed opacity: 0 valid, 201 a number outside 0 to 1 or no number.
  virtual uint32_t KOT_validate_input_for_control(KOF_String *text, ZQ_Root *control);
  virtual void KOT_copy_message_for_invalid_input_for_control(KOF_String *message, ZQ_Root *control);

  HKE_Relink_Operation *get_HKE_relink_operation() const { return relink_operation; }
  KOF_Widestring *get_HKE_undo_title() { return get_HKE_history_label(); }
  // Whether the facility serves pages to browsers (kind 2).
  uint8_t HKE_is_remote() const;
  // The link of the edited picture (nil without one).
  KOT_Document_Link *HKE_link() const;

 protected:
  ~HKE_Image_Editor() override;
};

extern "C" void HKE_image_editor_class_setup(int32_t mode);
