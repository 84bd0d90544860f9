#include "pageview/core/dru_error_image_maker.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"

#include <string_view>
#include <vector>
#include "foundation/files/kof_user_defaults.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_color.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_coordinate_layer.h"

namespace {

// Takes the label out of the layer (it goes with it).
void report_page_remove_label(HK_Layer *root, KOT_Graphic_Master **label) {
  if (*label && root) {
    root->get_HK_graphic_list()->HK_remove_graphic(*label);
    root->HK_rebuild_part_lists_recompute(1);
  }
  *label = nullptr;
}

// The default font of the user facility of the view's document, else the
// default pool's; nil (reported) when there is no pool at all.
KOT_Font *report_page_default_font(HK_Graphic_View_Master *view) {
  ZQ_Root *page_layer = nullptr, *document = nullptr, *facility = nullptr, *cover = nullptr;
  KOT_Font_Cover *pool = nullptr;
  if (KOT_send_for(view, "get_KOT_page_layer", '@', &page_layer) &&
      KOT_send_for(page_layer, "get_KOT_document", '@', &document) &&
      KOT_send_for(document, "get_KOT_user_facility", '@', &facility) &&
      KOT_send_for(facility, "get_KOT_font_cover", '@', &cover))
    pool = dynamic_cast<KOT_Font_Cover *>(cover);
  if (!pool || !pool->get_KOT_default_font()) pool = KOT_Font_Cover::get_KOT_default_cover();
  if (!pool || !pool->get_KOT_default_font()) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        KOF_selector_from_name("DRU_draw_on_view"), view, KOF_note("The font pool must not be nil."));
    return nullptr;
  }
  return pool->get_KOT_default_font();
}

// The label's text, frame, font and colour; made in the layer when missing.
void report_page_place_label(HK_Layer *root, KOT_Graphic_Master **label, KOF_Widestring *text, KOT_Rectangle frame,
                             const KOT_Color_Record &color, KOT_Font *font) {
  if (!*label) {
    *label = HK_Label::HK_class_information()->HK_new_graphic_with_parent(root);
    if (!*label) return;
    root->get_HK_graphic_list()->HK_add_graphic(*label);  // the list takes the reference
  }
  if (auto *source = dynamic_cast<HK_Label_Source *>((*label)->source_part)) {
    if (font) source->set_HK_font(font);
    source->HK_set_text(text);
    source->HK_set_frame(frame);
    source->HK_update_geometry();
  }
  if (auto *draw = dynamic_cast<HK_Label_Draw *>((*label)->draw_part)) {
    if (draw->get_HK_text_color()) HK_set_color_record(draw->get_HK_text_color(), color);
    draw->HK_pull_source_data();
  }
}

}  // namespace

ZQ_DEFINE_CLASS(DRU_Error_Report_Page, ZQ_Root, {}, {})
ZQ_DEFINE_CLASS(DRU_Error_Image_Maker, DRU_Image_Maker, {}, {})

DRU_Error_Report_Page *DRU_Error_Report_Page::init_DRU_with_image_maker(DRU_Image_Maker *owner) {
  ZQ_Root::KOF_init();
  maker = owner;
  return this;
}

DRU_Error_Report_Page::~DRU_Error_Report_Page() {
  if (note) note->KOF_release();
  if (errors) errors->KOF_release();
}

void DRU_Error_Report_Page::DRU_report_error_length_level(const uint32_t *characters, uint32_t length,
                                                          uint32_t level) {
  status = level;
  switch (level) {
    case DRU_REPORT_NOTHING:
      if (errors) errors->KOF_release();
      errors = nullptr;
      break;
    case DRU_REPORT_NOTE:
      if (!note) note = (new KOF_Widestring)->KOF_init_with_capacity(length + 1);
      note->KOF_widestring_copy_elements_count(characters, characters ? length : 0);
      break;
    case DRU_REPORT_ERROR:
    case DRU_REPORT_SEVERE_ERROR:
      if (!errors) errors = (new KOF_Widestring)->KOF_init_with_capacity(length + 1);
      if (characters) errors->KOF_widestring_append_elements_count(characters, length);
      break;
    default:
      break;
  }
}

void DRU_Error_Report_Page::DRU_clear_errors() {
  if (errors) errors->KOF_release();
  errors = nullptr;
  status = note ? DRU_REPORT_NOTE : DRU_REPORT_NOTHING;
}

void DRU_Error_Report_Page::DRU_end_request() {
  DRU_clear_errors();
  message_label = request_label = nullptr;
}

void DRU_Error_Report_Page::DRU_draw_on_view() {
  HK_Graphic_View_Master *view = maker ? maker->get_DRU_view() : nullptr;
  auto *root = view ? dynamic_cast<HK_Layer *>(view->get_KOT_root_layer()) : nullptr;
  if (!root) return;
  KOF_Widestring *text = DRU_shown_text();
  if (!text || !text->length) {
    report_page_remove_label(root, &message_label);
    report_page_remove_label(root, &request_label);
    return;
  }
  if (!font) font = report_page_default_font(view);
  double width = maker->get_DRU_image_width();
  if (KOT_Coordinate_Layer *coordinates = view->get_KOT_coordinate_layer()) {
    const KOT_Rectangle shown = coordinates->get_KOT_view_rectangle();
    width = shown.maximum.x - shown.minimum.x;
  }
  if (status == DRU_REPORT_NOTE) {
    report_page_remove_label(root, &request_label);
    report_page_place_label(root, &message_label, text, {{0, 0}, {width, 18}}, {KOT_COLOR_MODEL_RGB, 0, 0, 0, 1, 0, 0, -1}, font);
  } else {
    // Errors in red, severe ones darker.
    const KOT_Color_Record color = status == DRU_REPORT_SEVERE_ERROR
                                       ? KOT_Color_Record{KOT_COLOR_MODEL_RGB, 0.6f, 0, 0, 1, 0, 0, -1}
                                       : KOT_Color_Record{KOT_COLOR_MODEL_RGB, 0.9f, 0.1f, 0.1f, 1, 0, 0, -1};
    ZQ_Ref<KOF_String> line(DRU_new_request_line());
    const std::string_view characters = KOF_view(line.get());
    std::vector<uint32_t> wide(characters.begin(), characters.end());
    ZQ_Ref<KOF_Widestring> request_text((new KOF_Widestring)->KOF_init_with_capacity(uint32_t(wide.size()) + 1));
    request_text->KOF_widestring_append_elements_count(wide.data(), uint32_t(wide.size()));
    report_page_place_label(root, &request_label, request_text.get(), {{0, 18}, {width, 36}}, color, font);
    report_page_place_label(root, &message_label, text, {{0, 0}, {width, 18}}, color, font);
  }
  root->HK_rebuild_part_lists_recompute(1);
}

KOF_Widestring *DRU_Error_Report_Page::DRU_shown_text() const {
  if (status == DRU_REPORT_NOTE) return note;
  if (status == DRU_REPORT_ERROR || status == DRU_REPORT_SEVERE_ERROR) return errors;
  return nullptr;
}

KOF_String *DRU_Error_Report_Page::DRU_new_request_line() {
  ZQ_Ref<KOF_String> key(KOF_new_string(DRU_CONTACT_ADDRESS_KEY));
  KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults();
  KOF_String *value = defaults ? defaults->KOF_string_for_key(key.get()) : nullptr;
  const std::string address = value && value->length ? KOF_text(value) : std::string(DRU_DEFAULT_CONTACT_ADDRESS);
  return KOF_new_string(("Please email " + address + " with the following:").c_str());
}

void DRU_Error_Image_Maker::set_DRU_image_expiration(uint32_t) { reply_expiration = 0; }
