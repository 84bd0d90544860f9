#include "pageview/charts/dru_text_image_maker.h"

#include "engine/documents/hk_graphic_view_master.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/core/dru_server_view_host.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_container.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"

#include <cctype>

namespace {

constexpr uint32_t dru_text_size_component = 2;
constexpr uint32_t dru_text_text_component = 3;

// The decimal digits at the start of the text (after blanks); NO without.
bool dru_text_read_unsigned(KOF_String *text, uint64_t *value) {
  std::string_view view = KOF_view(text);
  size_t at = 0;
  while (at < view.size() && (view[at] == ' ' || view[at] == '\t')) ++at;
  if (at == view.size() || !std::isdigit(static_cast<unsigned char>(view[at]))) return false;
  uint64_t number = 0;
  for (; at < view.size() && std::isdigit(static_cast<unsigned char>(view[at])); ++at)
    number = number > 1000000 ? number : number * 10 + uint64_t(view[at] - '0');
  *value = number;
  return true;
}

// The font size and the text of the request's components at the two
// places after the form index (12 and empty when absent).
void dru_text_read_size_and_text(DRU_Page_View_Request *owner, uint32_t size_place, uint32_t text_place,
                                 float *font_size, KOF_Widestring *text) {
  *font_size = DRU_TEXT_DEFAULT_FONT_SIZE;
  text->KOF_set_from_utf8("");
  const int32_t form = owner ? owner->get_DRU_request_form() : 0;
  KOF_String_List *components = owner ? owner->get_NEV_components() : nullptr;
  if (form <= 0 || !components) return;
  const uint32_t size_at = uint32_t(form) + size_place;
  const uint32_t text_at = uint32_t(form) + text_place;
  uint64_t size = 0;
  if (size_at < components->length && components->elements[size_at]->length &&
      dru_text_read_unsigned(components->elements[size_at], &size))
    *font_size = float(size < 5 ? DRU_TEXT_SMALLEST_FONT_SIZE
                                : size > DRU_TEXT_LARGEST_FONT_SIZE ? DRU_TEXT_LARGEST_FONT_SIZE : size);
  if (text_at < components->length && components->elements[text_at]->length)
    text->KOF_set_from_utf8(KOF_view(components->elements[text_at]));
}

// The text's label in the view's root layer, centred on the middle of the
// image (the previous one taken out first); nil for an empty text. The
// font is asked of the default font cover when none is given.
KOT_Graphic_Master *dru_text_make_label(HK_Graphic_View_Master *view, KOT_Graphic_Master *previous,
                                        KOF_Widestring *text, KOF_Widestring *font_name, float font_size,
                                        KOT_Font **font, float width, float height) {
  auto *root = view ? dynamic_cast<KOT_Graphic_Master *>(view->get_KOT_root_layer()) : nullptr;
  if (!root) return nullptr;
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(root));
  if (previous) index->HK_unregister_graphic(previous);
  if (!text->length) return nullptr;
  if (!*font)
    if (KOT_Font_Cover *cover = KOT_Font_Cover::get_KOT_default_cover()) *font = cover->KOT_font_named_size(font_name, font_size);
  KOT_Graphic_Master *label = HK_Label::HK_class_information()->HK_new_graphic_with_parent(root);
  if (!label) return nullptr;
  auto *source = dynamic_cast<HK_Label_Source *>(label->source_part);
  if (source) {
    if (*font) source->set_HK_font(*font);
    source->HK_set_text(text);
  }
  if (label->container_part) label->container_part->set_KOT_auto_resize_flags(0);
  if (auto *edit = dynamic_cast<HK_Label_Edit *>(label->edit_part)) edit->HK_size_to_fit();
  if (source) {
    const KOT_Rectangle box = source->get_HK_text_bounds();
    const double w = box.maximum.x - box.minimum.x, h = box.maximum.y - box.minimum.y;
    const double cx = width / 2.0, cy = height / 2.0;
    source->HK_set_frame(KOT_Rectangle{{cx - w / 2, cy - h / 2}, {cx + w / 2, cy + h / 2}});
    source->HK_update_geometry();
  }
  if (label->draw_part) label->draw_part->HK_pull_source_data();
  index->HK_register_graphic(label);  // the layer's list takes it
  index->HK_recompute_all_bounds();
  return label;
}

void dru_text_replace(KOF_Widestring *&slot, KOF_Widestring *value) {
  if (value) value->KOF_retain();
  ZQ_RELEASE(slot);
  slot = value;
}

}  // namespace

ZQ_DEFINE_CLASS(DRU_Text_Image_Maker, DRU_Image_Maker, {}, {})

DRU_Text_Image_Maker::~DRU_Text_Image_Maker() {
  ZQ_RELEASE(text);
  ZQ_RELEASE(font_name);
}

DRU_Text_Image_Maker *DRU_Text_Image_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  DRU_Image_Maker::init_DRU_with_request(owner);
  label_graphic = nullptr;
  if (!text) text = (new KOF_Widestring)->KOF_init_with_capacity(1024);
  if (!font_name) font_name = (new KOF_Widestring)->KOF_init_with_capacity(128);
  font_name->KOF_set_from_utf8("Helvetica");
  font_size = DRU_TEXT_DEFAULT_FONT_SIZE;
  font = nullptr;
  return this;
}

uint32_t DRU_Text_Image_Maker::DRU_read_request() {
  dru_text_read_size_and_text(get_DRU_request(), dru_text_size_component, dru_text_text_component, &font_size, text);
  font_name->KOF_set_from_utf8("Helvetica");
  return 2;
}

void DRU_Text_Image_Maker::DRU_render() {
  if (view) {
    if (DRU_View_Host *host = get_DRU_view_host()) host->DRU_show_view_width_height(view, image_width, image_height);
  } else {
    DRU_make_default_view();
  }
  DRU_make_label();
}

void DRU_Text_Image_Maker::DRU_make_label() {
  font = nullptr;
  label_graphic = dru_text_make_label(view, label_graphic, text, font_name, font_size, &font, image_width, image_height);
}

void DRU_Text_Image_Maker::DRU_end_request() {
  label_graphic = nullptr;
  text->KOF_set_from_utf8("");
  font_name->KOF_set_from_utf8("");
  font = nullptr;
  DRU_Image_Maker::DRU_end_request();
}

void DRU_Text_Image_Maker::set_DRU_text(KOF_Widestring *value) { dru_text_replace(text, value); }
void DRU_Text_Image_Maker::set_DRU_font_name(KOF_Widestring *value) { dru_text_replace(font_name, value); }

// ---- DRU_Button_Image_Maker -------------------------------------------------

ZQ_DEFINE_CLASS(DRU_Button_Image_Maker, DRU_Image_Maker, {}, {})

DRU_Button_Image_Maker::~DRU_Button_Image_Maker() {
  ZQ_RELEASE(text);
  ZQ_RELEASE(font_name);
}

DRU_Button_Image_Maker *DRU_Button_Image_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  DRU_Image_Maker::init_DRU_with_request(owner);
  label_graphic = nullptr;
  if (!text) text = (new KOF_Widestring)->KOF_init_with_capacity(1024);
  if (!font_name) font_name = (new KOF_Widestring)->KOF_init_with_capacity(128);
  font_name->KOF_set_from_utf8("Helvetica");
  font_size = DRU_TEXT_DEFAULT_FONT_SIZE;
  font = nullptr;
  return this;
}

uint32_t DRU_Button_Image_Maker::DRU_read_request() {
  dru_text_read_size_and_text(get_DRU_request(), 0, 1, &font_size, text);
  font_name->KOF_set_from_utf8("Helvetica");
  return 2;
}

void DRU_Button_Image_Maker::DRU_render() {
  if (view) {
    if (DRU_View_Host *host = get_DRU_view_host()) host->DRU_show_view_width_height(view, image_width, image_height);
  } else {
    DRU_make_default_view();
  }
  if (DRU_Error_Report_Page *page = get_DRU_error_page()) page->DRU_draw_on_view();
  DRU_make_label();
}

void DRU_Button_Image_Maker::DRU_make_label() {
  label_graphic = dru_text_make_label(view, label_graphic, text, font_name, font_size, &font, image_width, image_height);
}

void DRU_Button_Image_Maker::DRU_end_request() {
  label_graphic = nullptr;
  text->KOF_set_from_utf8("");
  font_name->KOF_set_from_utf8("");
  font = nullptr;
  DRU_Image_Maker::DRU_end_request();
}

void DRU_Button_Image_Maker::set_DRU_text(KOF_Widestring *value) { dru_text_replace(text, value); }
void DRU_Button_Image_Maker::set_DRU_font_name(KOF_Widestring *value) { dru_text_replace(font_name, value); }
