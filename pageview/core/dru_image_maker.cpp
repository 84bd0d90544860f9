#include "pageview/core/dru_image_maker.h"

#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "pageview/core/dru_page_view_request.h"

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
void DRU_Image_Maker::DRU_render() { DRU_report_need_to_overload("DRU_render"); }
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
  image_width = image_height = 0;
  is_default_size = 0;
  reply_expiration = 0;
}
