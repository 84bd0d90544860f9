/*
 * Lets a user choose, relink and restyle the picture of an image graphic, keeping a document link,
 * the picture's bytes and the draw part in step. Handlers for the path field, the path pop-up, the
 * open panel and uploaded content hand the request to a relink operation, which changes the link
 * and then calls HKE_reload_image to decode the bytes and pass the image to the draw part. The
 * operation works on pointers captured when the inspector attaches to a graphic, so it has to be
 * attached again for each new one. Control values are read back from the link and the draw part,
 * so a refused entry returns to the stored value. Edits set an undo title before they open a
 * change.
 */
#include "editors/shapes/hke_image_editor.h"

#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_inspector_tab_host.h"
#include "editors/shapes/hke_relink_files.h"
#include "engine/controls/hk_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/controls/hk_stepper_behavior.h"
#include "engine/controls/hk_trap_qualifier.h"
#include "engine/kinds/hk_image.h"
#include "engine/kinds/hk_label.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_edit.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "foundation/base/kof_number_text.h"
#include "foundation/text/kof_units.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/documents/kot_document_link.h"
#include "toolkit/documents/kot_facility_interfaces.h"
#include "toolkit/documents/kot_file_panels.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_image.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/online/kot_application_edit_object.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

ZQ_DEFINE_CLASS(HKE_Relink_Operation, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(HKE_Image_Editor, HKE_Shape_Editor_Base, {}, {})

namespace {

// Set by the first class setup with mode 1, so later calls return at once. Each new inspector
// makes such a call.
std::atomic<bool> hke_image_editor_ready{false};

// Ties a stored type number to its label and to its pop-up row. The rows follow the order of
// k_hke_image_type_items, not of the type numbers: TIFF is type 1 but row 6, GIF is type 4 but row
// 1. A new type needs an entry here and a title at the matching row.
const struct {
  uint32_t type;
  const char *text;
  uint32_t item;
} k_hke_image_types[] = {{1, "TIFF image type", 6}, {2, "JPEG image type", 2}, {3, "PNG image type", 4},
                         {4, "GIF image type", 1},  {5, "PDF image type", 3},  {6, "SVG image type", 5},
                         {HKE_IMAGE_TYPE_INTERNAL_CACHE, "Internal cache", 7}};
// Row 0 has no entry in k_hke_image_types, so choosing it yields type 0, the same value as for an
// unknown type.
const char *const k_hke_image_type_items[8] = {"Not Defined", "GIF", "JPEG", "PDF", "PNG", "SVG", "TIFF", "Internal Cache"};
// The order is shared with the enabled array in HKE_update_path_type_items, which also adds the
// data mark to the first two titles by position. Reordering the titles means changing both.
const char *const k_hke_image_path_items[4] = {"External Path", "Internal Document Path", "Embedded (No Path)", "Recache"};
// U+00B9, superscript one: the link holds the picture's bytes.
constexpr const char *k_hke_image_holds_data_mark = "\u00B9";

KOT_User_Facility *hke_image_facility(ZQ_Root *object) { return dynamic_cast<KOT_User_Facility *>(object); }

// An outlet can be the pop-up itself or a page graphic whose behaviour is the pop-up, so both are
// tried. The result is null when neither fits, and callers must test for it.
HK_Popup_Button_Qualifier *hke_image_popup(ZQ_Root *outlet) {
  if (auto *popup = dynamic_cast<HK_Popup_Button_Qualifier *>(outlet)) return popup;
  return dynamic_cast<HK_Popup_Button_Qualifier *>(HKE_shape_behavior_of(outlet));
}

// Makes the string on first use and rewrites it in place afterwards. The new string's reference
// stays in the slot, so the slot's owner has to release it.
void hke_image_set_text(KOF_Widestring **slot, const std::string &text) {
  if (!*slot) *slot = (new KOF_Widestring)->KOF_init();
  (*slot)->KOF_set_from_utf8(text);
}

// A label control's text replaced and refitted (a kit control shows it as
// its value).
void hke_image_set_label(ZQ_Root *outlet, const std::string &utf8) {
  if (!outlet) return;
  auto *label = dynamic_cast<KOT_Graphic_Master *>(outlet);
  // An outlet that is not itself a graphic is asked by selector name for the graphic behind it. If
  // that leaves no label source, the text goes to the outlet as a kit control's value instead.
  if (!label) KOT_send_for(outlet, "get_KOT_graphic_master", '@', reinterpret_cast<ZQ_Root **>(&label));
  auto *source = label ? dynamic_cast<HK_Label_Source *>(label->source_part) : nullptr;
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(utf8));
  if (!source) {
    if (auto *control = dynamic_cast<KOI_Control *>(outlet)) control->KOI_update_to_widestring_value(text.get());
    return;
  }
  // The order matters: the bounds are refitted to the new text, and only then does the draw part
  // pull from the source. Pulling earlier would draw the old text or the old size.
  source->HK_set_text(text.get());
  source->HK_update_text_bounds(3);
  if (label->draw_part) label->draw_part->HK_pull_source_data();
}

// A missing outlet, a control without text and an empty field all give an empty string, so callers
// can't tell them apart.
std::string hke_image_field_text(ZQ_Root *outlet) {
  auto *field = dynamic_cast<KOI_Control *>(outlet);
  KOF_Widestring *text = field ? field->KOI_widestring_value() : nullptr;
  return text ? text->KOF_utf8_value() : std::string();
}

void hke_image_show_field_text(ZQ_Root *outlet, const std::string &utf8) {
  auto *field = dynamic_cast<KOI_Control *>(outlet);
  if (!field) return;
  ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(utf8));
  field->KOI_update_to_widestring_value(text.get());
}

// The bytes of a regular file of at most the link limit; false when it is
// missing, not a regular file, empty or too large.
bool hke_image_read_file(const std::string &path, std::string *bytes) {
  // The size is tested before the file is opened, so a file over the limit is never loaded into
  // memory. stat follows symbolic links, so a link to a regular file is accepted.
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
      uint64_t(info.st_size) > HKE_IMAGE_FILE_LIMIT)
    return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A file that passed the size test can still give no bytes, for instance when it is truncated in
  // between or the read fails, so the result is tested again.
  return !bytes->empty();
}

void hke_image_report(HKE_Image_Editor *editor, const std::string &message, ZQ_Root *view) {
  // The open button and the path type pop-up are engine controls of the
  // page: messages go beside them as beside controls.
  if (editor && view && (view == editor->open_button || view == editor->path_type_popup))
    HKE_shape_report_at_control(editor, message.c_str(), view);
  else
    HKE_shape_report(editor, message.c_str(), view);
}

// Returns a new object whose reference belongs to the caller; the callers here hold it in a
// ZQ_Ref.
KOF_Bytes *hke_image_new_bytes(const std::string &bytes) {
  return (new KOF_Bytes)->KOF_bytes_init_with_elements_count(reinterpret_cast<const uint8_t *>(bytes.data()),
                                                             uint32_t(bytes.size()));
}

}  // namespace

// ---- Data types ----

const char *HKE_image_data_type_text(uint32_t type) {
  for (const auto &entry : k_hke_image_types)
    if (entry.type == type) return entry.text;
  return "No image type";
}

uint32_t HKE_image_data_type_item(uint32_t type) {
  for (const auto &entry : k_hke_image_types)
    if (entry.type == type) return entry.item;
  return 0;
}

// The reverse of HKE_image_data_type_item: row 2 gives type 2 (JPEG), row 3 gives type 5 (PDF).
// Row 0 and rows outside the table give 0.
uint32_t HKE_image_data_type_of_item(uint32_t item) {
  for (const auto &entry : k_hke_image_types)
    if (entry.item == item) return entry.type;
  return 0;
}

// The type comes from decoding the bytes, with 0 passed as the type hint, so a misleading file
// extension has no influence. A failed decode and a type below 1 both become 0, which lets callers
// use the result as a test for a valid picture.
uint32_t HKE_image_data_type_of_bytes(const uint8_t *bytes, uint32_t length) {
  if (!bytes || length == 0) return 0;
  ZQ_Ref<KOF_Bytes> copy((new KOF_Bytes)->KOF_bytes_init_with_elements_count(bytes, length));
  ZQ_Ref<KOI_Image> image((new KOI_Image)->KOI_init_with_bytes_type(copy.get(), 0));
  const int32_t type = image ? image->get_KOI_data_type() : 0;
  return type > 0 ? uint32_t(type) : 0;
}

// Returns null for JPEG, PNG and SVG, which need no warning. Type 0 counts as invalid data, and a
// number outside the cases, such as the internal cache type, gets the general text.
const char *HKE_image_upload_warning(uint32_t type) {
  switch (type) {
    case 2: case 3: case 6: return nullptr;
    case 0: return "The image data is invalid.";
    case 1: return "TIFF data will not image in a web browser.";
    case 4: return "gif data will not image in a web browser.";
    case 5: return "PDF data will not image in a web browser.";
    default: return "The data will not image in a web browser.";
  }
}

// ---- The relink operation ----

HKE_Relink_Operation *HKE_Relink_Operation::HKE_init_with_editor_index(HKE_Image_Editor *inspector, uint32_t) {
  // Only the facility is known at this point. The link and the graphic's parts come with
  // HKE_attach_link_editor, and until then the relink methods return without doing anything.
  KOF_init();
  user_facility = inspector ? inspector->get_KOT_user_facility() : nullptr;
  return this;
}

// Takes a snapshot of the inspector's current graphic, parts, page layer and document. The
// pointers don't follow later changes, so this runs at each attach. A null inspector clears them
// all, and a null link turns the relink methods into no-ops.
void HKE_Relink_Operation::HKE_attach_link_editor(KOT_Document_Link *new_link, HKE_Image_Editor *inspector) {
  editor = inspector;
  link = new_link;
  graphic = inspector ? inspector->get_KOT_edited_object() : nullptr;
  source_part = inspector ? inspector->get_HKE_source_part() : nullptr;
  draw_part = inspector ? inspector->get_HKE_draw_part() : nullptr;
  owner_graphic = inspector ? inspector->get_HKE_owner_graphic() : nullptr;
  widget = inspector ? inspector->get_HKE_widget() : nullptr;
  auto *page = inspector ? inspector->get_HKE_page_layer() : nullptr;
  page_layer = page;
  document = page ? page->get_KOT_document() : nullptr;
}

void HKE_Relink_Operation::HKE_begin_change() {
  if (editor) editor->HKE_begin_change();
}

void HKE_Relink_Operation::HKE_end_change() {
  if (editor) editor->HKE_end_change();
}

std::string HKE_Relink_Operation::folder_path() const {
  KOT_Link_Owner *owner = link ? link->get_KOTN_document() : nullptr;
  KOT_Document_Folder *folder = owner ? owner->get_KOTN_document_folder() : nullptr;
  KOF_String *path = folder ? folder->get_KOF_path() : nullptr;
  if (!path) return {};
  const std::string full = KOF_text(path);
  // The base length cuts the folder's path back to its root: with "/docs/report/images" and a base
  // of 12 the root is "/docs/report". A base of 0 or one longer than the path keeps the whole
  // path. Trailing slashes are then dropped, except for a lone "/".
  const uint32_t base = folder->get_KOTN_base_length();
  std::string root = base && base <= full.size() ? full.substr(0, base) : full;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

// Answers from the link's present kind and target: an external target is already a full path, an
// internal one is joined to the document folder, and an embedded link has none. Callers that need
// the old file must therefore ask before they change the link.
std::string HKE_Relink_Operation::target_path() const {
  if (!link) return {};
  const uint32_t kind = link->get_KOTN_link_kind();
  KOF_String *target = link->get_KOTN_link_target();
  if (!target || target->length == 0) return {};
  if (kind == HKE_IMAGE_LINK_EXTERNAL) return KOF_text(target);
  if (kind == HKE_IMAGE_LINK_INTERNAL) {
    const std::string folder = folder_path();
    return folder.empty() ? std::string() : HKE_internal_link_path(folder, KOF_text(target));
  }
  return {};
}

void HKE_Relink_Operation::set_undo_title() {
  if (editor) HKE_shape_set_undo_title(editor, "Link Path", -1);
}

void HKE_Relink_Operation::report(const std::string &message, ZQ_Root *view) {
  if (editor) hke_image_report(editor, message, view);
}

// The text selects the new kind of link: empty or null embeds the picture, a leading "/" links to
// an outside file, and anything else names a file inside the document folder. Refused paths are
// reported and leave the link as it was.
void HKE_Relink_Operation::HKE_relink_to_path(KOF_String *text) {
  if (!link || !editor) return;
  const uint32_t old_kind = link->get_KOTN_link_kind();
  if (text && text->length > 0) {
    const std::string typed = KOF_text(text);
    // Taken before the link is touched, because target_path would afterwards name the new file. An
    // embedded link has no file, so its old path is empty.
    const std::string old_path = old_kind != HKE_IMAGE_LINK_EMBEDDED ? target_path() : std::string();
    if (typed[0] == '/') {
      // An outside file is only ever read: it must already be a picture.
      std::string bytes;
      if (!hke_image_read_file(typed, &bytes) ||
          !HKE_image_data_type_of_bytes(reinterpret_cast<const uint8_t *>(bytes.data()), uint32_t(bytes.size()))) {
        report("The image data at path: " + typed + " is not valid and will not be used.\n", editor->open_button);
        return;
      }
      // Linking again to the same outside file ends here, so no undo step or reload results from
      // confirming an unchanged field.
      if (old_kind == HKE_IMAGE_LINK_EXTERNAL && old_path == typed) return;
      link->set_KOTN_external_link_target(text);
      link->set_KOTN_link_kind(HKE_IMAGE_LINK_EXTERNAL);
    } else {
      const std::string folder = folder_path();
      const std::string new_path = folder.empty() ? std::string() : HKE_internal_link_path(folder, typed);
      // A target that leaves the document folder names no file: refused.
      if (new_path.empty()) {
        report("The image data at path: " + typed + " is not valid and will not be used.\n", editor->link_path_text_field);
        return;
      }
      // Both paths are resolved before they are compared, so an unchanged internal target ends
      // here before any file is handled.
      if (!old_path.empty() && old_path == new_path) return;
      struct stat info {};
      // lstat doesn't follow symbolic links, so a name taken by a dangling link also counts as
      // existing and nothing is written over it.
      const bool exists = ::lstat(new_path.c_str(), &info) == 0;
      if (exists) {
        // The file is already in the folder: the link only takes its name.
        link->set_KOTN_internal_link_target(text);
        link->set_KOTN_link_kind(HKE_IMAGE_LINK_INTERNAL);
        return;
      }
      bool placed = false;
      // The new name needs a file behind it. A link that had a file goes through
      // HKE_relink_file_step; one without a file path, such as an embedded one, has its stored
      // bytes written out instead. With neither a path nor bytes, placed stays false and the
      // relink is refused.
      if (!old_path.empty()) {
        placed = HKE_relink_file_step(old_path, old_kind, new_path);
      } else if (KOF_Bytes *data = link->get_KOTN_link_data(); data && data->length > 0) {
        placed = HKE_write_file_into_place(new_path,
                                           std::string_view(reinterpret_cast<const char *>(data->elements), data->length));
      }
      if (!placed) {
        report("The image data at path: " + new_path + " is not valid and will not be used.\n", editor->open_button);
        return;
      }
      // The link changes only after the file is in place, so a failed write leaves it pointing at
      // the old picture.
      link->set_KOTN_internal_link_target(text);
      link->set_KOTN_link_kind(HKE_IMAGE_LINK_INTERNAL);
    }
    set_undo_title();
    HKE_begin_change();
    // The reload belongs inside the change, so that the new image, size and type are part of the
    // same step as the new path. It takes its path from the link, which is why the link must be
    // set first.
    editor->HKE_reload_image();
    HKE_end_change();
    return;
  }
  if (old_kind == HKE_IMAGE_LINK_EMBEDDED) return;
  // Embedding: the file's bytes move into the link.
  const std::string path = target_path();
  std::string bytes;
  const bool read = hke_image_read_file(path, &bytes);
  set_undo_title();
  HKE_begin_change();
  // If the file can't be read, the link keeps the bytes it already holds and the reload below uses
  // those. With no bytes at all, the reload reports that there is nothing to embed.
  if (read) {
    ZQ_Ref<KOF_Bytes> data(hke_image_new_bytes(bytes));
    link->set_KOTN_link_data(data.get());
  }
  link->set_KOTN_link_kind(HKE_IMAGE_LINK_EMBEDDED);
  editor->HKE_reload_image();
  HKE_end_change();
  // The document folder's copy goes only once its bytes are in the link.
  if (read && old_kind == HKE_IMAGE_LINK_INTERNAL) {
    ::unlink(path.c_str());
  }
}

void HKE_Relink_Operation::HKE_relink_to_chosen_path(KOF_String *path) {
  if (!path || path->length == 0) {
    KOF_console_printf("Can not relink to empty path.\n");
    return;
  }
  if (!link || !editor) return;
  const uint32_t old_kind = link->get_KOTN_link_kind();
  // Only an internal link yields a path here, so an outside file is not the one unlinked at the
  // end. It has to be read before the target is replaced; afterwards target_path would give the
  // file just chosen.
  const std::string old_path = old_kind == HKE_IMAGE_LINK_INTERNAL ? target_path() : std::string();
  link->set_KOTN_external_link_target(path);
  link->set_KOTN_link_kind(HKE_IMAGE_LINK_EXTERNAL);
  set_undo_title();
  HKE_begin_change();
  editor->HKE_reload_image();
  HKE_end_change();
  if (!old_path.empty()) ::unlink(old_path.c_str());
}

// Stores the given content in the link itself, so the picture no longer depends on a file. Empty
// content is refused with a console message before the link is touched.
void HKE_Relink_Operation::HKE_relink_to_content(KOF_String *content) {
  if (!content || content->length == 0) {
    KOF_console_printf("Can not relink to empty content.\n");
    return;
  }
  if (!link || !editor) return;
  // Remembered while the link is still internal, because the kind changes below and the path could
  // not be worked out any more.
  const std::string old_path = link->get_KOTN_link_kind() == HKE_IMAGE_LINK_INTERNAL ? target_path() : std::string();
  set_undo_title();
  HKE_begin_change();
  link->set_KOTN_link_kind(HKE_IMAGE_LINK_EMBEDDED);
  ZQ_Ref<KOF_Bytes> data(hke_image_new_bytes(KOF_text(content)));
  link->set_KOTN_link_data(data.get());
  // Content that arrives this way has no file name, so the link gets a fixed one as its target,
  // which is then what the path field shows.
  ZQ_Ref<KOF_String> name(KOF_new_string("content"));
  link->set_KOTN_internal_link_target(name.get());
  link->set_KOTN_link_kind(HKE_IMAGE_LINK_EMBEDDED);
  editor->HKE_reload_image();
  HKE_end_change();
  if (!old_path.empty()) ::unlink(old_path.c_str());
}

void HKE_Relink_Operation::HKE_open_panel_did_end(ZQ_Root *panel) {
  auto *open = dynamic_cast<KOT_Open_Panel *>(panel);
  // A result code of 0 leaves the link alone. An accepted panel without paths passes null on,
  // which HKE_relink_to_chosen_path refuses.
  if (!open || open->get_KOT_result_code() == 0) return;
  KOF_String_List *paths = open->get_KOT_chosen_paths();
  HKE_relink_to_chosen_path(paths && paths->length > 0 ? paths->elements[0] : nullptr);
}

// ---- The image inspector ----

HKE_Image_Editor *HKE_Image_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  HKE_image_editor_class_setup(1);
  HKE_Shape_Editor_Base::KOT_init_with_user_facility_index(facility, index);
  // Releases an operation left from an earlier initialisation before a new one takes its place, so
  // that repeated initialisation doesn't leak.
  ZQ_RELEASE(relink_operation);
  relink_operation = (new HKE_Relink_Operation)->HKE_init_with_editor_index(this, index);
  return this;
}

HKE_Image_Editor::~HKE_Image_Editor() {
  ZQ_RELEASE(relink_operation);
  ZQ_RELEASE(open_panel);
}

KOT_Editor_Information *HKE_Image_Editor::get_KOT_class_editor_information() {
  return HKE_shape_family_information("HKE_Image_Editor", 0);
}

ZQ_Class *HKE_Image_Editor::get_KOT_edited_class() { return HK_Image::KOF_class_record(); }

KOF_String *HKE_Image_Editor::HKE_overview_template_name() {
  // Created on the first call and returned by each later one. The caller gets a shared string, not
  // a reference of its own to release.
  static KOF_String *name = KOF_new_string("HKB_Image_Overview");
  return name;
}

// Facility type code 2 is treated as remote. In that mode the open panel, the recache item and the
// data type pop-up are off, and pictures arrive as uploaded content instead.
uint8_t HKE_Image_Editor::HKE_is_remote() const {
  auto *facility = hke_image_facility(const_cast<HKE_Image_Editor *>(this)->get_KOT_user_facility());
  return facility && facility->get_KOT_type_code() == 2 ? 1 : 0;
}

// Looks the link up from the current source part on each call, so it follows the attached graphic.
// It is null when that part isn't an image source, and callers have to allow for this.
KOT_Document_Link *HKE_Image_Editor::HKE_link() const {
  auto *source = dynamic_cast<HK_Image_Source *>(source_part);
  return source ? source->get_HK_image_link() : nullptr;
}


void HKE_Image_Editor::HKE_bind_controls() {
  HKE_Shape_Editor_Base::HKE_bind_controls();
  if (!control_registry) return;
  // Each row ties a control's registered name to the member that receives it and to the action it
  // sends; the labels only display, so they have no action. The opacity field and stepper share
  // one action, which is why HKE_alpha_changed has to work out its sender.
  const struct {
    const char *name;
    ZQ_Root **outlet;
    const char *action;
  } bindings[] = {{"link_path_text_field", &link_path_text_field, "HKE_link_path_changed:"},
                  {"open_button", &open_button, "HKE_open_image:"},
                  {"path_type_pub", &path_type_popup, "HKE_path_type_changed:"},
                  {"data_type_pub", &data_type_popup, "HKE_data_type_changed:"},
                  {"composite_type_pub", &composite_type_popup, "HKE_composite_type_changed:"},
                  {"normal_form_button", &normal_form_button, "HKE_apply_normal_form:"},
                  {"normal_form_width_label", &normal_form_width_label, nullptr},
                  {"normal_form_height_label", &normal_form_height_label, nullptr},
                  {"info_label", &info_label, nullptr},
                  {"alpha_text_field", &alpha_text_field, "HKE_alpha_changed:"},
                  {"alpha_stepper", &alpha_stepper, "HKE_alpha_changed:"}};
  for (const auto &binding : bindings)
    control_registry->KOI_register_component_length_outlet_action(
        binding.name, uint32_t(std::strlen(binding.name)), binding.outlet,
        binding.action ? KOF_selector_from_name(binding.action) : nullptr);
}

void HKE_Image_Editor::HKE_build_tabs() {
  HKE_shape_build_tabs(this, get_KOT_class_editor_information(), {"Image", "Image", 0, 0, 0, 1});
  if (edit_menu) edit_menu->set_HKE_tab_host(get_HKE_tab_host());
  if (relink_operation) relink_operation->set_HKE_tab_host(get_HKE_tab_host());
}

void HKE_Image_Editor::HKE_update_controls() {
  HKE_Shape_Editor_Base::HKE_update_controls();
  // There is nothing to set up while the path field is missing or its view is outside the tab
  // host.
  if (!link_path_text_field || (tab_host && !tab_host->HKE_is_view_in_host(link_path_text_field))) return;
  auto *facility = hke_image_facility(get_KOT_user_facility());
  // The facility, its companion and the edit object can each be absent. The text fields then keep
  // their present formatter, and the font is passed as null when there is no font cover.
  KOT_Font_Cover *fonts = facility ? facility->get_KOT_font_cover() : nullptr;
  auto *companion =
      facility ? dynamic_cast<KOT_Application_Companion_Interface *>(facility->KOT_application_companion()) : nullptr;
  auto *edit = companion ? dynamic_cast<KOT_Application_Edit_Object *>(companion->get_KOT_application_edit_object())
                         : nullptr;
  if (auto *field = dynamic_cast<KOI_Text_Field *>(link_path_text_field))
    field->KOI_update_to_format_type_font_formatter(1, fonts ? fonts->get_KOT_default_font() : nullptr,
                                                    edit ? edit->get_KOT_text_formatter() : field->get_KOI_formatter());
  if (HKE_is_remote())
    if (auto *button = dynamic_cast<HK_Owned_Qualifier *>(HKE_shape_behavior_of(open_button)))
      button->set_HK_web_input_kind(3);  // a file input accepting ".png, .jpg, .svg, .pdf"
  // The stepper moves in steps of 0.01 between 0 and 1, the same range that HKE_alpha_changed
  // accepts, so one step takes 0.50 to 0.51. A change to one range has to be made in the other.
  if (auto *stepper = dynamic_cast<HK_Stepper_Behavior *>(HKE_shape_behavior_of(alpha_stepper))) {
    stepper->set_HK_formatter(edit ? edit->get_KOT_number_formatter_kind_9() : nullptr);
    stepper->set_HK_value_type(KOF_make_unit(1001, 9));
    stepper->set_HK_increment(0.01);
    stepper->set_HK_control_minimum(0);
    stepper->set_HK_control_maximum(1);
  }
  if (auto *field = dynamic_cast<KOI_Text_Field *>(alpha_text_field))
    field->KOI_update_to_format_type_font_formatter(2, fonts ? fonts->get_KOT_default_font() : nullptr,
                                                    edit ? edit->get_KOT_number_formatter_kind_9() : field->get_KOI_formatter());
  HKE_update_data_type_items();
}

void HKE_Image_Editor::HKE_collect_key_views(KOF_Object_Array *list) {
  HKE_Shape_Editor_Base::HKE_collect_key_views(list);
  HKE_append_key_view(list, link_path_text_field);
  HKE_append_key_view(list, alpha_text_field);
}

void HKE_Image_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Shape_Editor_Base::KOT_attach_to_graphic(object);
  // Runs after the base has attached, because HKE_link reads the source part of the new graphic.
  // Without this call the operation would go on changing the previous graphic's link.
  if (relink_operation) relink_operation->HKE_attach_link_editor(HKE_link(), this);
}

void HKE_Image_Editor::KOT_detach_from_graphic() {
  // The facility has a single reply target, so it is cleared only while it still names this
  // inspector; another one may have claimed it since. Leaving it set would send later content to
  // an inspector that has let go of its graphic.
  if (auto *facility = hke_image_facility(get_KOT_user_facility()); facility && HKE_is_remote() &&
                                                                     facility->get_KOT_reply_target() == this) {
    facility->set_KOT_reply_target(nullptr);
    facility->set_KOT_reply_action(nullptr);
    facility->set_KOT_reply_text(nullptr);
  }
  HKE_Shape_Editor_Base::KOT_detach_from_graphic();
}

void HKE_Image_Editor::KOT_release_edit_part() {
  if (auto *facility = hke_image_facility(get_KOT_user_facility()); facility && facility->get_KOT_reply_target() == this) {
    facility->set_KOT_reply_target(nullptr);
    facility->set_KOT_reply_action(nullptr);
    facility->set_KOT_reply_text(nullptr);
  }
  HKE_Shape_Editor_Base::KOT_release_edit_part();
}

void HKE_Image_Editor::HK_control_did_begin_panel(ZQ_Root *sender) {
  // The items are refreshed as the pop-up opens, because what they allow depends on text typed in
  // the path field and on files on disk, both of which can change without telling this inspector.
  if (HKE_shape_sender_is(sender, path_type_popup)) HKE_update_path_type_items();
  else if (HKE_shape_sender_is(sender, data_type_popup)) HKE_update_data_type_items();
  else HKE_Shape_Editor_Base::HK_control_did_begin_panel(sender);
}

void HKE_Image_Editor::HKE_show_main_template_tab() {
  HKE_Shape_Editor_Base::HKE_show_graphic_tab();
  HKE_update_link_controls();
  if (HKE_is_remote())
    if (auto *facility = hke_image_facility(get_KOT_user_facility())) {
      // Uploaded content is delivered to HKE_content_did_arrive on the inspector shown last. The
      // reply text is cleared at the same time so that content left from an earlier upload isn't
      // taken for this graphic.
      facility->set_KOT_reply_target(this);
      facility->set_KOT_reply_action(KOF_selector_from_name("HKE_content_did_arrive:"));
      facility->set_KOT_reply_text(nullptr);
    }
  auto *draw = dynamic_cast<HK_Image_Draw *>(draw_part);
  // Composite operations 1 to 10 match their pop-up rows directly; any other value is shown as row
  // 0.
  const uint32_t composite = draw ? draw->get_HK_composite_operation() : 0;
  HKE_shape_show_popup_index(composite_type_popup, composite >= 1 && composite <= 10 ? composite : 0);
  HKE_update_alpha_controls();
}

void HKE_Image_Editor::HKE_update_link_controls() {
  KOT_Document_Link *link = HKE_link();
  KOF_String *target = link ? link->get_KOTN_link_target() : nullptr;
  // The field is filled before the path items are updated, because HKE_update_path_type_items
  // reads the field's text to decide which items to enable.
  hke_image_show_field_text(link_path_text_field, target ? KOF_text(target) : std::string());
  HKE_update_path_type_items();
  const uint32_t kind = link ? link->get_KOTN_link_kind() : 0;
  // A missing link or an unknown kind is shown as an external path.
  HKE_shape_show_popup_index(path_type_popup, kind == HKE_IMAGE_LINK_EMBEDDED   ? HKE_IMAGE_PATH_EMBEDDED_ITEM
                                              : kind == HKE_IMAGE_LINK_INTERNAL ? HKE_IMAGE_PATH_INTERNAL_ITEM
                                                                                : HKE_IMAGE_PATH_EXTERNAL_ITEM);
  HKE_update_normal_form_labels();
  HKE_update_data_type_popup();
  auto *draw = dynamic_cast<HK_Image_Draw *>(draw_part);
  hke_image_set_label(info_label, HKE_image_data_type_text(draw ? draw->get_HK_image_data_type() : 0));
}

void HKE_Image_Editor::HKE_update_path_type_items() {
  HK_Popup_Button_Qualifier *popup = hke_image_popup(path_type_popup);
  if (!popup) return;
  while (popup->get_HK_item_count() < 4) popup->HK_add_item();
  KOT_Document_Link *link = HKE_link();
  const bool local = !HKE_is_remote();
  const uint32_t kind = link ? link->get_KOTN_link_kind() : 0;
  // This is the text now in the field, which may not have been applied yet, so the items follow
  // what the user is typing as well as the stored link.
  const std::string typed = hke_image_field_text(link_path_text_field);
  const bool holds_data = link && link->get_KOTN_link_data() && link->get_KOTN_link_data()->length > 0;
  bool recache = false;
  // Recache needs a file to read again, so it is offered only for a local link that isn't embedded
  // and whose file exists with a size above 0. The path is resolved here from the link itself, cut
  // to the folder's base length as folder_path does.
  if (local && relink_operation && kind != HKE_IMAGE_LINK_EMBEDDED) {
    struct stat info {};
    KOF_String *target = link->get_KOTN_link_target();
    std::string path = kind == HKE_IMAGE_LINK_EXTERNAL && target ? KOF_text(target) : std::string();
    if (kind == HKE_IMAGE_LINK_INTERNAL && target) {
      KOT_Link_Owner *owner = link->get_KOTN_document();
      KOT_Document_Folder *folder = owner ? owner->get_KOTN_document_folder() : nullptr;
      if (folder && folder->get_KOF_path()) {
        std::string full = KOF_text(folder->get_KOF_path());
        const uint32_t base = folder->get_KOTN_base_length();
        if (base && base <= full.size()) full.resize(base);
        path = HKE_internal_link_path(full, KOF_text(target));
      }
    }
    recache = !path.empty() && ::stat(path.c_str(), &info) == 0 && info.st_size > 0;
  }
  // In the order of the titles. "/pics/logo.png" enables the external item but not the internal
  // one; "logo.png" enables the internal item, and the external one only if the link is already
  // external. A remote page is left with the embedded item alone.
  const bool enabled[4] = {local && (kind == HKE_IMAGE_LINK_EXTERNAL || (!typed.empty() && typed[0] == '/')),
                           local && typed.find('/') == std::string::npos, true, recache};
  for (uint32_t i = 0; i < 4; ++i) {
    HK_Control_Item *item = popup->HK_item_at_index(i);
    if (!item) continue;
    std::string title = k_hke_image_path_items[i];
    // The mark is added to a fresh copy of the base title on each update, so it doesn't pile up
    // and disappears once the link has no bytes.
    if (holds_data && i < 2) title += k_hke_image_holds_data_mark;
    if (!item->get_HK_title()) {
      ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(title));
      item->HK_init_with_title(text.get());
    } else {
      item->get_HK_title()->KOF_set_from_utf8(title);
    }
    item->set_KOI_is_enabled(enabled[i] ? 1 : 0);
  }
}

void HKE_Image_Editor::HKE_update_data_type_items() {
  HK_Popup_Button_Qualifier *popup = hke_image_popup(data_type_popup);
  if (!popup) return;
  // The items are made once, and later calls only set whether the pop-up is enabled. Of the eight
  // rows just "Not Defined" (0) and "TIFF" (6) can be chosen; the others serve to show the current
  // type.
  if (popup->get_HK_item_count() == 0)
    for (uint32_t i = 0; i < 8; ++i) {
      ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(k_hke_image_type_items[i]));
      if (HK_Control_Item *item = popup->HK_add_item_with_title(title.get())) item->set_KOI_is_enabled(i == 0 || i == 6);
    }
  popup->set_HK_control_enabled(HKE_is_remote() ? 0 : 1);
}

void HKE_Image_Editor::HKE_update_data_type_popup() {
  auto *draw = dynamic_cast<HK_Image_Draw *>(draw_part);
  const uint32_t type = draw ? draw->get_HK_image_data_type() : 0;
  HKE_shape_show_popup_index(data_type_popup, HKE_image_data_type_item(type));
  HK_Popup_Button_Qualifier *popup = hke_image_popup(data_type_popup);
  if (!popup) return;
  KOT_Document_Link *link = HKE_link();
  KOF_Bytes *data = link ? link->get_KOTN_link_data() : nullptr;
  // The type can be set by hand only when the stored bytes don't settle it: there are none, the
  // recorded type is 0, or the two disagree. PNG bytes with recorded type 3 therefore disable the
  // pop-up.
  const bool enabled = !HKE_is_remote() && (!data || data->length == 0 || type == 0 ||
                                            type != KOT_image_data_type_of_bytes(data));
  popup->set_HK_control_enabled(enabled ? 1 : 0);
}

// Shows the image's own size as kept by the draw part, which is not the size of the graphic's box.
// HKE_apply_normal_form is what makes the box follow it.
void HKE_Image_Editor::HKE_update_normal_form_labels() {
  auto *draw = dynamic_cast<HK_Image_Draw *>(draw_part);
  const KOT_Point size = draw ? draw->get_HK_image_size() : KOT_Point{0, 0};
  char width[64], height[64];
  hke_image_set_label(normal_form_width_label, QC_pretty_format_double(width, size.x));
  hke_image_set_label(normal_form_height_label, QC_pretty_format_double(height, size.y));
}

void HKE_Image_Editor::HKE_update_alpha_controls() {
  auto *draw = dynamic_cast<HK_Image_Draw *>(draw_part);
  const double alpha = draw ? draw->get_HK_image_alpha() : 1.0;
  HKE_shape_show_field_double(alpha_text_field, alpha);
  HKE_shape_show_control_value(alpha_stepper, alpha);
}

// Decodes the picture that the link now names and hands it to the draw part. File links are read
// from disk, embedded ones from the link's bytes. On failure the draw part keeps its earlier
// image, and each way out refreshes the link controls so that they match the link.
void HKE_Image_Editor::HKE_reload_image() {
  KOT_Document_Link *link = HKE_link();
  auto *draw = dynamic_cast<HK_Image_Draw *>(draw_part);
  if (!link || !draw) {
    HKE_update_link_controls();
    return;
  }
  const uint32_t kind = link->get_KOTN_link_kind();
  ZQ_Ref<KOI_Image> image;
  uint32_t extension_type = 0;
  if (kind == HKE_IMAGE_LINK_INTERNAL || kind == HKE_IMAGE_LINK_EXTERNAL) {
    const std::string path = relink_operation ? relink_operation->HKE_target_path_now() : std::string();
    KOF_String *target = link->get_KOTN_link_target();
    // Used for the message only. When the path can't be resolved, the raw target is shown so that
    // the user still sees which name failed.
    const std::string shown = !path.empty() ? path : target ? KOF_text(target) : std::string();
    std::string bytes;
    if (hke_image_read_file(path, &bytes)) {
      // The type suggested by the path's extension is passed to the decoder as a hint; whether the
      // file is accepted depends on the type the image reports afterwards.
      extension_type = HKE_image_data_type_of_path(path);
      ZQ_Ref<KOF_Bytes> data(hke_image_new_bytes(bytes));
      image = ZQ_Ref<KOI_Image>((new KOI_Image)->KOI_init_with_bytes_type(data.get(), int32_t(extension_type)));
      // The link keeps the bytes only of a picture, so a failed reload
      // never replaces what the document holds.
      if (image && image->get_KOI_data_type() > 0) link->set_KOTN_link_data(data.get());
    }
    if (!image || image->get_KOI_data_type() <= 0) {
      hke_image_report(this, "The image data at path: " + shown + " is not valid and will not be used.\n", open_button);
      HKE_update_link_controls();
      return;
    }
  } else if (kind == HKE_IMAGE_LINK_EMBEDDED) {
    KOF_Bytes *data = link->get_KOTN_link_data();
    if (!data || data->length == 0) {
      hke_image_report(this, "The image inline data store does not exist so the image can not be embedded.\n", path_type_popup);
      HKE_update_link_controls();
      return;
    }
    // Embedded bytes have no file extension to go by, so the type hint is 0 and the decoder has to
    // recognise them itself.
    image = ZQ_Ref<KOI_Image>((new KOI_Image)->KOI_init_with_bytes_type(data, 0));
    if (!image || image->get_KOI_data_type() <= 0) {
      hke_image_report(this, "The image inline data store is invalid and will not be used.\n", path_type_popup);
      HKE_update_link_controls();
      return;
    }
  } else {
    HKE_update_link_controls();
    return;
  }
  const int32_t image_type = image->get_KOI_data_type();
  if (image_type > 0) draw->set_HK_image_data_type(uint32_t(image_type));
  else if (extension_type) draw->set_HK_image_data_type(extension_type);
  image->set_KOI_is_data_retained(1);
  image->set_KOI_does_scale_when_resized(1);
  // The size goes to the draw part along with the image, since the normal form and its labels read
  // it from there and not from the image.
  draw->set_HK_image_size(image->get_KOI_length());
  // The local reference ends with this method, so the extra retain keeps the image alive for the
  // draw part.
  image->KOF_retain();
  draw->set_HK_image(image.get());
  // The source's geometry is updated before the draw part pulls from it; the other way round the
  // draw part would work from the old geometry.
  if (source_part) source_part->HK_update_geometry();
  draw->HK_pull_source_data();
  HKE_update_link_controls();
}

void HKE_Image_Editor::HKE_link_path_changed(ZQ_Root *sender) {
  // Clearing the field gives an empty string, which HKE_relink_to_path takes as a request to embed
  // the picture.
  ZQ_Ref<KOF_String> text(KOF_new_string(hke_image_field_text(sender ? sender : link_path_text_field)));
  if (relink_operation) relink_operation->HKE_relink_to_path(text.get());
  // Also puts the stored target back into the field after a refused path.
  HKE_update_link_controls();
}

void HKE_Image_Editor::HKE_open_image(ZQ_Root *) {
  if (HKE_is_remote() || !relink_operation) return;
  // The panel is built on first use and kept for later openings. Its completion goes to the relink
  // operation, not to the inspector, so the chosen path reaches the link without passing through
  // the path field.
  if (!open_panel) {
    open_panel = static_cast<KOT_Open_Panel *>((new KOT_Open_Panel)->KOF_init());
    open_panel->set_KOT_allows_multiple_selection(0);
    open_panel->KOT_set_completion_target_action(relink_operation, KOF_selector_from_name("HKE_open_panel_did_end:"));
    for (const char *type : {"gif", "jpeg", "jpg", "pdf", "png", "svg", "tiff"}) {
      ZQ_Ref<KOF_String> name(KOF_new_string(type));
      open_panel->KOT_add_allowed_file_type(name.get());
    }
  }
  open_panel->KOT_run_open_panel_for_document(get_HKE_edited_document());
}

void HKE_Image_Editor::HKE_path_type_changed(ZQ_Root *sender) {
  if (!relink_operation) return;
  KOT_Document_Link *link = HKE_link();
  if (!link) return;
  const uint32_t item = HKE_shape_popup_index(sender ? sender : path_type_popup);
  if (item == HKE_IMAGE_PATH_INTERNAL_ITEM) {
    if (link->get_KOTN_link_kind() == HKE_IMAGE_LINK_INTERNAL) return;
    KOF_String *target = link->get_KOTN_link_target();
    std::string name;
    if (link->get_KOTN_link_kind() == HKE_IMAGE_LINK_EXTERNAL && target) {
      const std::string path = KOF_text(target);
      // Keeps the part after the last slash, so "/pics/logo.png" becomes "logo.png" and lands at
      // the top of the document folder. A path without a slash is used whole, and one that ends in
      // a slash leaves the name empty, so the field's text is tried next.
      name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    }
    if (name.empty()) name = hke_image_field_text(link_path_text_field);
    ZQ_Ref<KOF_String> text(KOF_new_string(name));
    relink_operation->HKE_relink_to_path(text.get());
  } else if (item == HKE_IMAGE_PATH_EMBEDDED_ITEM) {
    // A null path is the operation's request to embed.
    relink_operation->HKE_relink_to_path(nullptr);
  } else if (item == HKE_IMAGE_PATH_RECACHE_ITEM) {
    // Recaching leaves the link's kind and target alone and only reads the picture again, so it
    // calls the reload directly, inside a change of its own.
    HKE_begin_change();
    HKE_reload_image();
    HKE_end_change();
  }
  // The external item has no branch of its own, since an outside path comes from the field or the
  // open panel. This refresh sets the pop-up back to the link's real kind after that choice or
  // after a refused relink.
  HKE_update_link_controls();
}

void HKE_Image_Editor::HKE_data_type_changed(ZQ_Root *sender) {
  auto *draw = dynamic_cast<HK_Image_Draw *>(draw_part);
  if (!draw) return;
  // The choice changes only the recorded type; the picture's bytes are not converted. "Not
  // Defined" records 0.
  const uint32_t type = HKE_image_data_type_of_item(HKE_shape_popup_index(sender ? sender : data_type_popup));
  HKE_shape_set_undo_title(this, "Data Type", HKE_HISTORY_DRAW_PART);
  HKE_begin_change();
  draw->set_HK_image_data_type(type);
  HKE_end_change();
  hke_image_set_label(info_label, HKE_image_data_type_text(type));
}

void HKE_Image_Editor::HKE_composite_type_changed(ZQ_Root *sender) {
  auto *draw = dynamic_cast<HK_Image_Draw *>(draw_part);
  if (!draw) return;
  const uint32_t item = HKE_shape_popup_index(sender ? sender : composite_type_popup);
  HKE_shape_set_undo_title(this, "Composite Type", HKE_HISTORY_DRAW_PART);
  HKE_begin_change();
  // Values outside 1 to 10 are stored as 0, the same rule by which the pop-up is filled.
  draw->set_HK_composite_type(item >= 1 && item <= 10 ? item : 0);
  HKE_end_change();
}

// Gives the graphic the image's natural size and sets its rotation to 0, keeping the minimum
// corner where it is. It needs the draw part, a shape source and the bounds part, and does nothing
// if one is missing.
void HKE_Image_Editor::HKE_apply_normal_form(ZQ_Root *) {
  auto *draw = dynamic_cast<HK_Image_Draw *>(draw_part);
  auto *source = dynamic_cast<HK_Shape_Source *>(source_part);
  if (!draw || !source || !bounds_part) return;
  KOG_Point size = {draw->get_HK_image_size().x, draw->get_HK_image_size().y};
  // The image size is converted from device units to those of the drawing's mapping. Without a
  // mapping the numbers are used as they are.
  if (auto *mapping = dynamic_cast<HK_Coordinate_Mapping *>(draw->get_HK_coordinate_mapping()))
    mapping->HK_scale_size_from_device(&size);
  const KOT_Point corner = bounds_part->bounds.reference.minimum;
  HKE_shape_set_undo_title(this, "Normal Form", HKE_HISTORY_SOURCE_PART);
  HKE_begin_change();
  // With the corner at (10, 20) and a size of 100 by 50, the new box runs to (110, 70).
  source->HK_set_shape_box({corner, {corner.x + size.x, corner.y + size.y}});
  draw->HK_pull_source_data();
  if (auto *edit = dynamic_cast<HK_Graphic_Edit *>(edit_part)) edit->set_HK_rotation_angle(0);
  HKE_end_change();
  // The box and the angle were changed without going through their own controls, so those are
  // asked by selector name to refresh.
  HKE_shape_send_refresh(this, "HKE_clear_coordinate_index");
  HKE_shape_send_refresh(this, "HKE_update_rotation_controls");
}

void HKE_Image_Editor::HKE_alpha_changed(ZQ_Root *sender) {
  auto *draw = dynamic_cast<HK_Image_Draw *>(draw_part);
  if (!draw) return;
  // Both opacity controls send this action, so the sender decides which value is read. Calls from
  // anything else are ignored.
  const bool from_stepper = HKE_shape_sender_is(sender, alpha_stepper);
  const bool from_field = !from_stepper && HKE_shape_sender_is(sender, alpha_text_field);
  if (!from_stepper && !from_field) return;
  double value = 0;
  // A field entry is a whole change by itself, so it both begins and ends. The stepper begins on a
  // press or key down and ends on the release or key up; the steps in between do neither, which
  // spares each of them an undo title.
  bool begins = true, ends = true, readable = true;
  if (from_stepper) {
    value = HKE_shape_control_value(alpha_stepper);
    const uint32_t kind = HKE_shape_control_event_kind(alpha_stepper);
    begins = kind == HKE_IMAGE_EVENT_PRESS || kind == HKE_IMAGE_EVENT_KEY_DOWN;
    ends = kind == HKE_IMAGE_EVENT_RELEASE || kind == HKE_IMAGE_EVENT_KEY_UP;
  } else {
    const std::string text = hke_image_field_text(alpha_text_field);
    char *end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // strtod moves the end pointer only if it read a number, so an empty field or "abc" is
    // unreadable while "0.5" gives 0.5.
    readable = end && end != text.c_str();
  }
  const char *refusal = nullptr;
  // strtod also accepts text such as "nan" and "inf", so finiteness is tested before the range; a
  // NaN would pass both comparisons below.
  if (!readable || !std::isfinite(value)) refusal = "The image opacity (alpha) must be a valid positive decimal number.\n";
  else if (value < 0) refusal = "The image opacity (alpha) must be greater than or equal to 0.\n";
  else if (value > 1) refusal = "The image opacity (alpha) must be less than or equal to 1.\n";
  if (refusal) {
    hke_image_report(this, refusal, alpha_text_field);
    HKE_update_alpha_controls();
    return;
  }
  if (begins) {
    HKE_shape_set_undo_title(this, "Image Opacity", HKE_HISTORY_DRAW_PART);
    HKE_begin_change();
    // The selection marks are hidden while the stepper is held, so the picture can be judged
    // without them. The flag records that this code hid them, so that the release shows them again
    // only in that case.
    if (!ends) {
      selection_hidden = 1;
      if (edit_part) edit_part->set_KOT_does_show_selection(0);
    }
  } else if (ends && selection_hidden) {
    selection_hidden = 0;
    if (edit_part) edit_part->set_KOT_does_show_selection(1);
  }
  // The value is copied to the other control only, so the one in use isn't overwritten while the
  // user is working with it.
  if (from_stepper) HKE_shape_show_field_double(alpha_text_field, value);
  else HKE_shape_show_control_value(alpha_stepper, value);
  draw->set_HK_image_alpha(float(value));
  draw->HK_update_view_frame();
  HKE_end_change();
}

void HKE_Image_Editor::HKE_content_did_arrive(ZQ_Root *) {
  auto *facility = hke_image_facility(get_KOT_user_facility());
  // Missing content skips the relink, but the check below still runs on the type the draw part has
  // now.
  if (KOF_String_Implementation *content = facility ? facility->get_KOT_reply_text() : nullptr) {
    ZQ_Ref<KOF_String> copy(KOF_new_string(KOF_text(content)));
    if (relink_operation) relink_operation->HKE_relink_to_content(copy.get());
  }
  auto *draw = dynamic_cast<HK_Image_Draw *>(draw_part);
  // Read after the relink, so the warning is about the picture that was just taken in. The picture
  // is kept either way; the message only informs.
  const char *warning = HKE_image_upload_warning(draw ? draw->get_HK_image_data_type() : 0);
  if (!warning) return;
  auto *behaviour = dynamic_cast<HK_Control_Qualifier *>(HKE_shape_behavior_of(open_button));
  auto *alert = behaviour ? dynamic_cast<KOT_Alert_Selector *>(behaviour->HK_alert_selector_with_kind(1)) : nullptr;
  // Without an alert panel for the open button, the same warning is shown as an ordinary message
  // beside it.
  if (!alert) {
    hke_image_report(this, warning, open_button);
    return;
  }
  alert->KOT_prepare_alert_with_target_action(this, KOF_selector_from_name("HKE_upload_alert_answered:"));
  hke_image_set_text(&alert->title_string, "Incompatible Image Data");
  hke_image_set_text(&alert->message_string, warning);
  hke_image_set_text(&alert->first_button_title, "OK");
  alert->HK_run_for_control(behaviour);
}

void HKE_Image_Editor::HKE_upload_alert_answered(ZQ_Root *answer) {
  // The answer is the alert's own record; there is nothing to decide.
  (void)answer;
}

uint32_t HKE_Image_Editor::KOT_validate_input_for_control(KOF_String *text, ZQ_Root *) {
  // 201 marks the text as refused and 0 accepts it. The rule lives in HKE_opacity_input_message,
  // which also supplies the wording for the refusal, so the two can't drift apart.
  return HKE_opacity_input_message(text ? KOF_text(text) : std::string()) ? 201 : 0;
}

void HKE_Image_Editor::KOT_copy_message_for_invalid_input_for_control(KOF_String *message, ZQ_Root *control) {
  if (!message) return;
  // The message is worked out again from the text now in the control, with the opacity field as
  // the default. Text that is valid by then gives an empty message.
  const char *text = HKE_opacity_input_message(hke_image_field_text(control ? control : alpha_text_field));
  const std::string copy = text ? text : "";
  message->KOF_copy_characters_length(copy.c_str(), uint32_t(copy.size()));
}

extern "C" void HKE_image_editor_class_setup(int32_t mode) {
  // exchange sets the flag and returns its old value in one step, so of several threads arriving
  // together only one goes on. Modes other than 1 leave the flag untouched.
  if (mode != 1 || hke_image_editor_ready.exchange(true)) return;
  HKE_Image_Editor::get_KOT_class_editor_information();
}
