#include "pageview/core/dru_image_maker.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/render/hk_color.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/core/dru_server_view_host.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_layer.h"

#include <algorithm>
#include <cmath>

namespace {

float image_maker_side(float value) {
  float whole = std::floor(value);
  if (!(whole >= float(DRU_MINIMUM_IMAGE_SIDE))) return float(DRU_MINIMUM_IMAGE_SIDE);
  return std::min(whole, float(DRU_MAXIMUM_IMAGE_SIDE));
}


}  // namespace

ZQ_DEFINE_CLASS(DRU_Image_Maker, ZQ_Root, {}, {})

DRU_Image_Maker *DRU_Image_Maker::KOF_init() { return init_DRU_with_request(nullptr); }

DRU_Image_Maker *DRU_Image_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  ZQ_Root::KOF_init();
  request = owner;
  key_reader = owner ? owner->get_DRU_key_reader() : nullptr;
  image_width = image_height = 0;
  is_default_size = 0;
  reply_expiration = 0;
  if (!error_page) error_page = (new DRU_Error_Report_Page)->init_DRU_with_image_maker(this);
  return this;
}

void DRU_Image_Maker::DRU_begin_request() {}

void DRU_Image_Maker::set_DRU_image_width_height(float width, float height) {
  is_default_size = width == 0 && height == 0;
  image_width = image_maker_side(width);
  image_height = image_maker_side(height);
}

void DRU_Image_Maker::set_DRU_image_expiration(uint32_t seconds) { reply_expiration = seconds; }
uint32_t DRU_Image_Maker::DRU_read_request() { return 2; }
KOF_Bytes *DRU_Image_Maker::DRU_prepared_reply() { return nullptr; }
void DRU_Image_Maker::DRU_take_client_record(NEV_Server_Client_Record *) {}
void DRU_Image_Maker::DRU_render() {
  if (!view) {
    DRU_make_default_view();
    return;
  }
  if (DRU_View_Host *host = get_DRU_view_host()) host->DRU_show_view_width_height(view, image_width, image_height);
}

DRU_Image_Maker::~DRU_Image_Maker() {
  drop_view();
  if (error_page) error_page->KOF_release();
}

void DRU_Image_Maker::set_DRU_view(HK_Graphic_View_Master *value) {
  if (value) value->KOF_retain();
  if (view) view->KOF_release();
  view = value;
}

DRU_View_Host *DRU_Image_Maker::get_DRU_view_host() const {
  return request ? dynamic_cast<DRU_View_Host *>(request->get_DRU_view_host()) : nullptr;
}

void DRU_Image_Maker::drop_view() {
  if (!view) return;
  if (DRU_View_Host *host = get_DRU_view_host())
    if (host->get_DRU_shown_view() == view) host->DRU_show_view_width_height(nullptr, 0, 0);
  set_DRU_view(nullptr);
  default_graphic = nullptr;
  // The report page's labels went with the view.
  if (error_page) error_page->message_label = error_page->request_label = nullptr;
}

void DRU_Image_Maker::DRU_make_default_view() {
  drop_view();
  HK_Graphic_View_Master *master = (new HK_Graphic_View_Master)->KOF_init();
  master->KOT_make_layers();
  DRU_View_Host *host = get_DRU_view_host();
  if (host && master->get_KOT_page_layer() && host->get_DRU_controls_holder())
    master->get_KOT_page_layer()->HK_set_user_facility(static_cast<ZQ_Root *>(host->get_DRU_controls_holder()));
  const KOT_Rectangle page = {{0, 0}, {double(image_width), double(image_height)}};
  if (KOT_Coordinate_Layer *coordinates = master->get_KOT_coordinate_layer()) {
    coordinates->set_KOT_view_rectangle(page);
    coordinates->set_KOT_page_rectangle(page);
  }
  set_DRU_view(master);
  master->KOF_release();
  if (host) host->DRU_show_view_width_height(view, image_width, image_height);
  auto *root = dynamic_cast<HK_Layer *>(master->get_KOT_root_layer());
  if (!root) return;
  KOT_Graphic_Master *background = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(root);
  if (!background) return;
  background->bounds_part->bounds.reference = page;
  if (background->source_part) {
    background->source_part->HK_set_frame(page);
    background->source_part->HK_update_geometry();
  }
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(background->draw_part)) {
    if (HK_Graphic_Attributes *attributes = draw->attributes) {
      attributes->fill_mode = HK_FILL_WINDING;
      attributes->stroke_mode = 0;
      if (attributes->fill_color)
        HK_set_color_record(attributes->fill_color, {KOT_COLOR_MODEL_RGB, 1, 1, 1, 1, 0, 0, -1});
    }
    draw->HK_pull_source_data();
  }
  // The list takes the new graphic's reference.
  root->get_HK_graphic_list()->HK_add_graphic(background);
  root->HK_rebuild_part_lists_recompute(1);
  default_graphic = background;
}
void DRU_Image_Maker::DRU_write_text_output(KOF_String *) {}
void DRU_Image_Maker::DRU_write_pdf_output(KOF_String *) { DRU_report_need_to_overload("DRU_write_pdf_output:"); }
void DRU_Image_Maker::DRU_write_svg_output(KOF_String *) { DRU_report_need_to_overload("DRU_write_svg_output:"); }
void DRU_Image_Maker::DRU_write_html_output(KOF_String *) {}
void DRU_Image_Maker::DRU_write_raw_output(KOF_String *) {}
void DRU_Image_Maker::DRU_write_document_output(KOF_String *) {
  DRU_report_need_to_overload("DRU_write_document_output:");
}
void DRU_Image_Maker::DRU_write_definition_output(KOF_String *) {
  DRU_report_need_to_overload("DRU_write_definition_output:");
}
uint8_t DRU_Image_Maker::DRU_export_to_builder() {
  DRU_report_need_to_overload("DRU_export_to_builder");
  return 0;
}
void DRU_Image_Maker::DRU_write_redirect_location(KOF_String *location) {
  if (location) location->KOF_remove_all_elements();
}
void DRU_Image_Maker::DRU_finish_render() {}

void DRU_Image_Maker::DRU_end_request() {
  drop_view();
  if (error_page) error_page->DRU_end_request();
  image_width = image_height = 0;
  is_default_size = 0;
  reply_expiration = 0;
}
