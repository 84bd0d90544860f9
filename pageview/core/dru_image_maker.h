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
class KOF_File;
class KOF_String;
class DRU_Error_Report_Page;
class DRU_Maker_Attributes;
class DRU_View_Host;
class HK_Graphic_View_Master;
class KOT_Graphic_Master;

enum : uint32_t {
  // Limits of an image side; a size of 0 by 0 asks for the default.
  DRU_MINIMUM_IMAGE_SIDE = 100,
  DRU_MAXIMUM_IMAGE_SIDE = 10000,
};

// The folder configuration files and templates are looked for under (a
// setting), its templates subfolder, the template every maker starts with
// and the extension of template books.
constexpr const char *DRU_CONFIGURATION_FOLDER_KEY = "DRU_configuration_folder";
constexpr const char *DRU_DEFAULT_CONFIGURATION_FOLDER = "/Library/Quorvel/Configuration/Tarnel_Quisp_Server";
constexpr const char *DRU_TEMPLATES_SUBFOLDER = "templates";
constexpr const char *DRU_DEFAULT_TEMPLATE_NAME = "DRU_default_template";
constexpr const char *DRU_TEMPLATE_EXTENSION = "zqibook";
// The maker's attributes definition file (a text dictionary file) in the
// templates folder.
constexpr const char *DRU_DEFAULT_ATTRIBUTES_NAME = "DRU_default_attributes";
constexpr const char *DRU_ATTRIBUTES_EXTENSION = "zqidefinition";

class HK_Frame_Geometry_Adapter;
class KOT_View_Master;

class DRU_Image_Maker : public ZQ_Root, public DRU_Maker_Protocol {
  ZQ_DECLARE_CLASS(DRU_Image_Maker)

  DRU_Page_View_Request *request = nullptr;   // not owned
  DRU_Request_Key_Reader *key_reader = nullptr;  // the request's, not owned
  float image_width = 0;
  float image_height = 0;
  // YES when the size was set as 0 by 0.
  uint8_t is_default_size = 0;
  uint32_t reply_expiration = 0;
  // The HTTP status of a reply that shows a failure (404 for a book or page
  // that does not exist); 0 for a page that serves what was asked.
  uint32_t failure_status = 0;
  HK_Graphic_View_Master *view = nullptr;       // owned, none until rendered
  KOT_Graphic_Master *default_graphic = nullptr;  // of a default view, not owned
  DRU_Error_Report_Page *error_page = nullptr;   // owned, bound to this maker
  KOF_String *configuration_folder = nullptr;    // owned, from the setting
  KOF_String *templates_folder = nullptr;        // owned, the "templates" key
  KOF_String *template_name = nullptr;           // owned
  KOF_String *default_template_name = nullptr;   // owned
  KOF_String *primary_template_name = nullptr;   // owned, "primary_template_name"
  // Tell the makers built on this one to (re)load their template.
  uint8_t templates_folder_changed = 1;
  uint8_t template_changed = 1;
  int32_t template_index = -1;
  KOF_String *attributes_file_name = nullptr;          // owned
  DRU_Maker_Attributes *default_attributes = nullptr;  // owned, made at initialisation
  // Places graphics for the makers built on this one and the error report
  // page; it has the bound graphic pull its data after every change.
  HK_Frame_Geometry_Adapter *frame_adapter = nullptr;  // owned, made at initialisation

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
  uint32_t get_DRU_failure_status() const { return failure_status; }
  void set_DRU_failure_status(uint32_t status) { failure_status = status; }
  DRU_Page_View_Request *get_DRU_request() const { return request; }
  void set_DRU_request(DRU_Page_View_Request *owner) { request = owner; }
  DRU_Request_Key_Reader *get_DRU_key_reader() const { return key_reader; }
  DRU_Error_Report_Page *get_DRU_error_page() const { return error_page; }
  HK_Graphic_View_Master *get_DRU_view() const { return view; }
  // Retains the view.
  void set_DRU_view(HK_Graphic_View_Master *value);
  KOT_Graphic_Master *get_DRU_default_graphic() const { return default_graphic; }
  void set_DRU_default_graphic(KOT_Graphic_Master *graphic) { default_graphic = graphic; }
  HK_Frame_Geometry_Adapter *get_DRU_frame_adapter() const { return frame_adapter; }
  // Retains the adapter (nil leaves the maker without one).
  void set_DRU_frame_adapter(HK_Frame_Geometry_Adapter *adapter);
  // The innermost layer of the graphic: its children are searched from the
  // last to the first for a layer, and the first one found is searched the
  // same way; the graphic itself when it holds no layer.
  static KOT_Graphic_Master *DRU_innermost_layer_of(KOT_Graphic_Master *graphic);
  KOF_String *get_DRU_configuration_folder() const { return configuration_folder; }
  void set_DRU_configuration_folder(KOF_String *folder);
  KOF_String *get_DRU_templates_folder() const { return templates_folder; }
  void set_DRU_templates_folder(KOF_String *folder);
  KOF_String *get_DRU_template_name() const { return template_name; }
  KOF_String *get_DRU_primary_template_name() const { return primary_template_name; }
  uint8_t get_DRU_templates_folder_changed() const { return templates_folder_changed; }
  uint8_t get_DRU_template_changed() const { return template_changed; }
  int32_t get_DRU_template_index() const { return template_index; }
  void set_DRU_template_index(int32_t index) { template_index = index; }
  // The host of the request the maker serves (nil without one).
  DRU_View_Host *get_DRU_view_host() const;

  // The view the SVG, PDF, document and definition outputs are made of:
  // the maker's view (makers that show a view of their own answer it).
  virtual KOT_View_Master *get_DRU_output_view();

  // A plain view of the image size, shown through the view host: its root
  // layer holds one filled rectangle over the whole page (the default
  // graphic), resizing with it.
  virtual void DRU_make_default_view();

  // A new attributes record of the maker's kind (one reference, the
  // caller's); makers with a richer record override it.
  virtual DRU_Maker_Attributes *DRU_make_default_attributes();
  // Reads the attributes file "DRU_default_attributes.zqidefinition" of
  // the templates folder, when there is one, into a record that replaces
  // the current one. A missing file, or one that holds no record of the
  // current record's class, leaves the current record as it is.
  virtual void DRU_load_default_attributes();
  DRU_Maker_Attributes *get_DRU_default_attributes() const { return default_attributes; }
  // Retains the record.
  void set_DRU_default_attributes(DRU_Maker_Attributes *record);

  // Reads "templates" (the templates folder, below the configuration
  // folder; a new one reads the default attributes again) and
  // "primary_template_name" (empty: the default template again); the
  // makers built on this one call it from DRU_read_request.
  virtual void DRU_apply_template_keys();
  // Opens the template book of the name in the templates folder as the
  // view, shown at the maker's size. A missing or unreadable book leaves a
  // default view with the failure on the error report page.
  virtual void DRU_load_template_named(KOF_String *name);
  // Points the file at the configuration file of the name (with ".ext"
  // when an extension is given) and refreshes it; its exists flag tells
  // the result. Looked for in <configuration>/<folder>, then
  // <configuration>/templates, then the templates of the class's bundle.
  // Names and folders come from requests, so they stay inside the
  // configuration folder: one that starts with "/" or "~", holds a ".."
  // step or leads out through a link is missing (path emptied).
  void DRU_locate_file_folder_name_extension(KOF_File *file, KOF_String *folder, KOF_String *name,
                                             KOF_String *extension);
  // Puts the text on the error report page as an error shown on the image.
  void DRU_report_severe_error(const char *text);
  // The page view of a book file, opened under the facility; nil when it
  // cannot be read. Reading books belongs to the graphic documents.
  virtual HK_Graphic_View_Master *DRU_open_book_view_with_facility(KOF_String *path, ZQ_Root *facility);

 protected:
  ~DRU_Image_Maker() override;
  // Hides the view and drops it.
  void drop_view();
};
