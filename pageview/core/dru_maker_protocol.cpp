/*
 * Gives the maker operations their fallbacks: apart from DRU_encoded_image, each one names itself
 * to the console as needing an overload and then answers zero, nil or itself. The two casts at the
 * top lead from a maker's protocol side to its root object and back, which is how the request
 * object can store makers as plain roots and still call them.
 */
#include "pageview/core/dru_maker_protocol.h"

#include "foundation/core/kof_console.h"
#include "foundation/core/zq_root.h"
#include "foundation/core/zq_runtime.h"

// ZQ_Root and the protocol are unrelated bases, so the cast has to go through the complete object
// at run time; it gives nil when that object is no ZQ_Root.
ZQ_Root *DRU_Maker_Protocol::DRU_maker_object() { return dynamic_cast<ZQ_Root *>(this); }

// A nil object gives nil, so a caller may pass a maker that has not been chosen yet.
DRU_Maker_Protocol *DRU_Maker_Protocol::DRU_protocol_of(ZQ_Root *object) {
  return dynamic_cast<DRU_Maker_Protocol *>(object);
}

// The selector is text typed by each caller, with one colon for each argument, so renaming an
// operation means changing its string by hand.
void DRU_Maker_Protocol::DRU_report_need_to_overload(const char *selector) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(
      KOF_selector_from_name(selector), DRU_maker_object(), KOF_note(""));
}

DRU_Maker_Protocol *DRU_Maker_Protocol::init_DRU_with_request(DRU_Page_View_Request *) {
  DRU_report_need_to_overload("init_DRU_with_request:");
  return this;
}
KOF_Bytes *DRU_Maker_Protocol::get_DRU_reply_bytes() {
  DRU_report_need_to_overload("get_DRU_reply_bytes");
  return nullptr;
}
// Sends no report, because nil is an ordinary answer here: it leaves the drawing to the server's
// renderer.
KOF_Bytes *DRU_Maker_Protocol::DRU_encoded_image() { return nullptr; }
void DRU_Maker_Protocol::DRU_begin_request() { DRU_report_need_to_overload("DRU_begin_request"); }
void DRU_Maker_Protocol::set_DRU_image_width_height(float, float) {
  DRU_report_need_to_overload("set_DRU_image_width:height:");
}
void DRU_Maker_Protocol::set_DRU_image_expiration(uint32_t) {
  DRU_report_need_to_overload("set_DRU_image_expiration:");
}
uint32_t DRU_Maker_Protocol::DRU_read_request() {
  DRU_report_need_to_overload("DRU_read_request");
  return 0;
}
KOF_Bytes *DRU_Maker_Protocol::DRU_prepared_reply() {
  DRU_report_need_to_overload("DRU_prepared_reply");
  return nullptr;
}
void DRU_Maker_Protocol::DRU_take_client_record(NEV_Server_Client_Record *) {
  DRU_report_need_to_overload("DRU_take_client_record:");
}
void DRU_Maker_Protocol::DRU_render() { DRU_report_need_to_overload("DRU_render"); }
void DRU_Maker_Protocol::DRU_write_text_output(KOF_String *) {
  DRU_report_need_to_overload("DRU_write_text_output:");
}
void DRU_Maker_Protocol::DRU_write_pdf_output(KOF_String *) {
  DRU_report_need_to_overload("DRU_write_pdf_output:");
}
void DRU_Maker_Protocol::DRU_write_svg_output(KOF_String *) {
  DRU_report_need_to_overload("DRU_write_svg_output:");
}
void DRU_Maker_Protocol::DRU_write_html_output(KOF_String *) {
  DRU_report_need_to_overload("DRU_write_html_output:");
}
void DRU_Maker_Protocol::DRU_write_raw_output(KOF_String *) {
  DRU_report_need_to_overload("DRU_write_raw_output:");
}
void DRU_Maker_Protocol::DRU_write_document_output(KOF_String *) {
  DRU_report_need_to_overload("DRU_write_document_output:");
}
void DRU_Maker_Protocol::DRU_write_definition_output(KOF_String *) {
  DRU_report_need_to_overload("DRU_write_definition_output:");
}
uint8_t DRU_Maker_Protocol::DRU_export_to_builder() {
  DRU_report_need_to_overload("DRU_export_to_builder");
  return 0;
}
void DRU_Maker_Protocol::DRU_write_redirect_location(KOF_String *) {
  DRU_report_need_to_overload("DRU_write_redirect_location:");
}
void DRU_Maker_Protocol::DRU_finish_render() { DRU_report_need_to_overload("DRU_finish_render"); }
uint32_t DRU_Maker_Protocol::get_DRU_reply_expiration() {
  DRU_report_need_to_overload("get_DRU_reply_expiration");
  return 0;
}
void DRU_Maker_Protocol::DRU_end_request() { DRU_report_need_to_overload("DRU_end_request"); }
void DRU_Maker_Protocol::DRU_perform_with_cache(DRU_Response_Cache *) {
  DRU_report_need_to_overload("DRU_perform_with_cache:");
}
