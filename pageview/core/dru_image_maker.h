// The base of every maker that renders a graphic (template, graph, document,
// text, button, marker, calendar and error makers): bound to its request,
// it holds the image size and the expiration. Rendering and the outputs
// that are not images belong to the makers built on it; here they send the
// need-to-overload report. A class "<name>_Image_Maker" that a request
// names is served only when it derives from this class.
#pragma once

#include "foundation/core/zq_root.h"
#include "pageview/core/dru_maker_protocol.h"

class DRU_Request_Key_Reader;
class DRU_Error_Report_Page;
class DRU_View_Host;
class HK_Graphic_View_Master;
class KOT_Graphic_Master;

enum : uint32_t {
  // Limits of an image side; a size of 0 by 0 asks for the default.
  DRU_MINIMUM_IMAGE_SIDE = 100,
  DRU_MAXIMUM_IMAGE_SIDE = 10000,
};

class DRU_Image_Maker : public ZQ_Root, public DRU_Maker_Protocol {
  ZQ_DECLARE_CLASS(DRU_Image_Maker)

  DRU_Page_View_Request *request = nullptr;   // not owned
  DRU_Request_Key_Reader *key_reader = nullptr;  // the request's, not owned
  float image_width = 0;
  float image_height = 0;
  // YES when the size was set as 0 by 0.
  uint8_t is_default_size = 0;
  uint32_t reply_expiration = 0;
  HK_Graphic_View_Master *view = nullptr;       // owned, none until rendered
  KOT_Graphic_Master *default_graphic = nullptr;  // of a default view, not owned
  DRU_Error_Report_Page *error_page = nullptr;   // owned, bound to this maker

  DRU_Image_Maker *KOF_init() override;
  DRU_Image_Maker *init_DRU_with_request(DRU_Page_View_Request *owner) override;
  void DRU_begin_request() override;
  // Each side rounded down and held within 100 .. 10000; 0 by 0 also sets
  // the default-size flag.
  void set_DRU_image_width_height(float width, float height) override;
  void set_DRU_image_expiration(uint32_t seconds) override;
  uint32_t DRU_read_request() override;
  KOF_Bytes *DRU_prepared_reply() override;
  void DRU_take_client_record(NEV_Server_Client_Record *record) override;
  // Makes the default view when there is none, else shows the view at the
  // maker's size.
  void DRU_render() override;
  void DRU_write_text_output(KOF_String *output) override;
  void DRU_write_pdf_output(KOF_String *output) override;
  void DRU_write_svg_output(KOF_String *output) override;
  void DRU_write_html_output(KOF_String *output) override;
  void DRU_write_raw_output(KOF_String *output) override;
  void DRU_write_document_output(KOF_String *output) override;
  void DRU_write_definition_output(KOF_String *output) override;
  uint8_t DRU_export_to_builder() override;
  void DRU_write_redirect_location(KOF_String *location) override;
  void DRU_finish_render() override;
  uint32_t get_DRU_reply_expiration() override { return reply_expiration; }
  // Shows nothing and drops the view; size 0 by 0 without the default
  // flag, expiration 0.
  void DRU_end_request() override;

  float get_DRU_image_width() const { return image_width; }
  void set_DRU_image_width(float width) { image_width = width; }
  float get_DRU_image_height() const { return image_height; }
  void set_DRU_image_height(float height) { image_height = height; }
  uint8_t get_DRU_is_default_size() const { return is_default_size; }
  void set_DRU_is_default_size(uint8_t flag) { is_default_size = flag; }
  void set_DRU_reply_expiration(uint32_t seconds) { reply_expiration = seconds; }
  DRU_Page_View_Request *get_DRU_request() const { return request; }
  void set_DRU_request(DRU_Page_View_Request *owner) { request = owner; }
  DRU_Request_Key_Reader *get_DRU_key_reader() const { return key_reader; }
  DRU_Error_Report_Page *get_DRU_error_page() const { return error_page; }
  HK_Graphic_View_Master *get_DRU_view() const { return view; }
  // Retains the view.
  void set_DRU_view(HK_Graphic_View_Master *value);
  KOT_Graphic_Master *get_DRU_default_graphic() const { return default_graphic; }
  void set_DRU_default_graphic(KOT_Graphic_Master *graphic) { default_graphic = graphic; }
  // The host of the request the maker serves (nil without one).
  DRU_View_Host *get_DRU_view_host() const;

  // A plain view of the image size, shown through the view host: its root
  // layer holds one filled rectangle over the whole page (the default
  // graphic), resizing with it.
  virtual void DRU_make_default_view();

 protected:
  ~DRU_Image_Maker() override;
  // Hides the view and drops it.
  void drop_view();
};
