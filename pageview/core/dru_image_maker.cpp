/*
 * Finds a template or book, opens it as the view of a page view request and writes that view out
 * as SVG, PDF, a compressed document or a definition. Template keys choose the folder and name,
 * the locator turns them into a file, and the opened view goes to the request's view host. When
 * opening fails, a plain white default view takes its place and the error page records the reason.
 * The view, frame adapter, error page and default graphic are tied together, so a view is let go
 * through drop_view, which clears the references into it. The maker is reused: DRU_end_request
 * resets the state of one request before the next begins.
 */
#include "pageview/core/dru_image_maker.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"

#include "foundation/text/kof_log_text.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/files/kof_file.h"
#include "foundation/files/kof_path_confinement.h"
#include "foundation/files/kof_user_defaults.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_method.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_frame_geometry_adapter.h"
#include "engine/kinds/hk_layer.h"
#include "engine/parts/hk_class_information.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/pagewriter/hk_web_representation_device.h"
#include "engine/render/hk_color.h"
#include "engine/render/hk_pdf_device.h"
#include "foundation/files/kof_compression.h"
#include "toolkit/coding/kot_binary_dictionary_coder.h"
#include "toolkit/model/view/kot_view_master.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_maker_attributes.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/core/dru_server_view_host.h"
#include "toolkit/coding/kot_coder_files.h"
#include "toolkit/coding/kot_encoding_options.h"
#include "toolkit/coding/kot_text_dictionary_coder.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_page_layer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Rounds down, then holds the side within the two limits: 640.7 becomes 640, and 0 or a negative
// value becomes the minimum. The test is written as a negated comparison so that a NaN, which
// fails every comparison, also ends as the minimum.
float image_maker_side(float value) {
  float whole = std::floor(value);
  if (!(whole >= float(DRU_MINIMUM_IMAGE_SIDE))) return float(DRU_MINIMUM_IMAGE_SIDE);
  return std::min(whole, float(DRU_MAXIMUM_IMAGE_SIDE));
}

// Creates the string on first use and afterwards refills the same object, so pointers to it stay
// good. The text must not point into that same string, because it is emptied before the append.
void image_maker_set_text(KOF_String *&string, std::string_view text) {
  if (!string) string = (new KOF_String)->KOF_init_with_capacity(128);
  string->KOF_remove_all_elements();
  string->KOF_append_characters_length(text.data(), uint32_t(text.size()));
}

// An absent setting and an empty one both give the default folder, so an empty result can only
// come from that default itself.
std::string image_maker_configuration_folder() {
  KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults();
  ZQ_Ref<KOF_String> key(KOF_new_string(DRU_CONFIGURATION_FOLDER_KEY));
  KOF_String *value = defaults ? defaults->KOF_string_for_key(key.get()) : nullptr;
  return value && value->length ? KOF_text(value) : std::string(DRU_DEFAULT_CONFIGURATION_FOLDER);
}

// A file to read, or a book: a book is a folder of its own files.
bool image_maker_is_file_or_book(const std::string &path, bool book) {
  struct stat info;
  return !path.empty() && stat(path.c_str(), &info) == 0 &&
         (S_ISREG(info.st_mode) || (book && S_ISDIR(info.st_mode)));
}


}  // namespace

// The maker keeps the request as a plain pointer, and the error page keeps the maker the same way,
// so neither link prolongs a lifetime.
ZQ_DEFINE_CLASS(DRU_Image_Maker, ZQ_Root, {}, {})

DRU_Image_Maker *DRU_Image_Maker::KOF_init() { return init_DRU_with_request(nullptr); }

// Sets every text and flag to its starting value, but creates the attributes, adapter and error
// page only where there is none, so a repeated call does not replace the objects it owns. The
// request may be null; then there is no key reader and no view host.
DRU_Image_Maker *DRU_Image_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  ZQ_Root::KOF_init();
  request = owner;
  key_reader = owner ? owner->get_DRU_key_reader() : nullptr;
  image_width = image_height = 0;
  is_default_size = 0;
  reply_expiration = 0;
  image_maker_set_text(configuration_folder, image_maker_configuration_folder());
  image_maker_set_text(templates_folder, "");
  image_maker_set_text(template_name, DRU_DEFAULT_TEMPLATE_NAME);
  image_maker_set_text(default_template_name, DRU_DEFAULT_TEMPLATE_NAME);
  image_maker_set_text(primary_template_name, "");
  templates_folder_changed = template_changed = 1;
  template_index = -1;
  image_maker_set_text(attributes_file_name, DRU_DEFAULT_ATTRIBUTES_NAME);
  if (!default_attributes) default_attributes = DRU_make_default_attributes();
  if (!frame_adapter) {
    frame_adapter = static_cast<HK_Frame_Geometry_Adapter *>((new HK_Frame_Geometry_Adapter)->KOF_init());
    frame_adapter->set_HK_adapter_pulls_draw_data(1);
  }
  // Names the keys that DRU_apply_template_keys looks up later. The numbers are the lengths of the
  // names (21 and 9 characters) and must change with them, here and in the lookups.
  if (key_reader) {
    key_reader->DRU_key_named(KOF_C_String{"primary_template_name", 21});
    key_reader->DRU_key_named(KOF_C_String{"templates", 9});
    key_reader->DRU_finish_keys();
  }
  if (!error_page) error_page = (new DRU_Error_Report_Page)->init_DRU_with_image_maker(this);
  return this;
}

void DRU_Image_Maker::DRU_begin_request() {}

// The new adapter is retained before the old one is released. Null is accepted and leaves the
// maker without an adapter, which drop_view allows for.
void DRU_Image_Maker::set_DRU_frame_adapter(HK_Frame_Geometry_Adapter *adapter) {
  if (adapter == frame_adapter) return;
  if (adapter) adapter->KOF_retain();
  if (frame_adapter) frame_adapter->KOF_release();
  frame_adapter = adapter;
}

// Goes down one level at a time, into the last layer of each list. For a root holding a rectangle,
// layer A and layer B, where B holds no layer, the answer is B. A graphic with no layer inside is
// answered itself, and null gives null.
KOT_Graphic_Master *DRU_Image_Maker::DRU_innermost_layer_of(KOT_Graphic_Master *graphic) {
  // Books nest layers only a few deep; the bound keeps a cycle from looping.
  for (uint32_t depth = 0; graphic && depth < 64; ++depth) {
    HK_Graphic_List *list = HK_graphic_list_of(graphic);
    KOT_Graphic_Master *inner = nullptr;
    // Counting from the count down to 1 and reading at i - 1 keeps the unsigned index from
    // wrapping below zero, and an empty or missing list skips the loop.
    for (uint32_t i = list ? list->get_HK_graphic_count() : 0; i > 0 && !inner; --i)
      if (auto *layer = dynamic_cast<HK_Layer *>(list->HK_graphic_at_index(i - 1))) inner = layer;
    if (!inner) return graphic;
    graphic = inner;
  }
  return graphic;
}

// The default size is recognised from the raw values, before the limits raise them. 0 by 0 sets
// the flag; 0 by 300 does not, and its width simply becomes the minimum side.
void DRU_Image_Maker::set_DRU_image_width_height(float width, float height) {
  is_default_size = width == 0 && height == 0;
  image_width = image_maker_side(width);
  image_height = image_maker_side(height);
}

void DRU_Image_Maker::set_DRU_image_expiration(uint32_t seconds) { reply_expiration = seconds; }
uint32_t DRU_Image_Maker::DRU_read_request() { return 2; }
KOF_Bytes *DRU_Image_Maker::DRU_prepared_reply() { return nullptr; }
void DRU_Image_Maker::DRU_take_client_record(NEV_Server_Client_Record *) {}
// Without a view the default one is made, and that method shows it on the host itself. An existing
// view is only shown again at the current size.
void DRU_Image_Maker::DRU_render() {
  if (!view) {
    DRU_make_default_view();
    return;
  }
  if (DRU_View_Host *host = get_DRU_view_host()) host->DRU_show_view_width_height(view, image_width, image_height);
}

// The view goes first, since drop_view still uses the adapter and the error page. If a view is
// set, it also asks the request for its host, so the request must outlive a maker that still holds
// a view.
DRU_Image_Maker::~DRU_Image_Maker() {
  drop_view();
  if (error_page) error_page->KOF_release();
  if (frame_adapter) frame_adapter->KOF_release();
  for (KOF_String *text : {configuration_folder, templates_folder, template_name, default_template_name,
                           primary_template_name, attributes_file_name})
    if (text) text->KOF_release();
  if (default_attributes) default_attributes->KOF_release();
}

DRU_Maker_Attributes *DRU_Image_Maker::DRU_make_default_attributes() {
  return static_cast<DRU_Maker_Attributes *>((new DRU_Maker_Attributes)->KOF_init());
}

// Takes a reference of its own to the record. The early return covers a record that was refilled
// in place and handed back.
void DRU_Image_Maker::set_DRU_default_attributes(DRU_Maker_Attributes *record) {
  if (record == default_attributes) return;
  if (record) record->KOF_retain();
  if (default_attributes) default_attributes->KOF_release();
  default_attributes = record;
}

// Looks in the templates folder for the attributes file and replaces the defaults with what it
// holds. A missing file or a record of the wrong kind leaves the present defaults in use.
void DRU_Image_Maker::DRU_load_default_attributes() {
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  ZQ_Ref<KOF_String> extension(KOF_new_string(DRU_ATTRIBUTES_EXTENSION));
  DRU_locate_file_folder_name_extension(file.get(), templates_folder, attributes_file_name, extension.get());
  if (!file->get_KOF_exists()) return;
  // The standard text options serve as the fallback; those of the shared user facility replace
  // them when it has any.
  KOT_Encoding_Options_Record options = KOT_encoding_options_record_for(KOT_ENCODING_TEXT);
  if (KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility())
    if (auto *shared = dynamic_cast<KOT_Encoding_Options *>(facility->get_KOT_encoding_options()))
      options = *shared->get_KOT_text_options();
  ZQ_Ref<KOT_Dictionary_Coder> coder(
      (new KOT_Text_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options));
  // The current record is handed to the decode, which answers the record
  // read (itself, refilled, when the file names its class).
  if (default_attributes) default_attributes->KOF_retain();
  ZQ_Ref<ZQ_Root> read(coder->KOT_decode_root_object_from_file(default_attributes, file.get()));
  // The file comes from the installation: a record of another kind would
  // leave the makers reading fields it does not have.
  auto *record = dynamic_cast<DRU_Maker_Attributes *>(read.get());
  // The class of the present record sets the requirement, so a maker whose defaults are of a
  // derived class accepts only that class or one derived from it.
  ZQ_Class *kind = default_attributes ? default_attributes->get_KOF_class() : DRU_Maker_Attributes::KOF_class_record();
  if (record && record->KOF_is_kind_of_class(kind)) set_DRU_default_attributes(record);
}

void DRU_Image_Maker::set_DRU_configuration_folder(KOF_String *folder) {
  image_maker_set_text(configuration_folder, KOF_view(folder));
}

// Changes the text alone: unlike the "templates" key, it neither marks the folder as changed nor
// reloads the attributes.
void DRU_Image_Maker::set_DRU_templates_folder(KOF_String *folder) {
  image_maker_set_text(templates_folder, KOF_view(folder));
}

// Takes the folder and template name from the request's keys. The folder flag is cleared first, so
// after this call it tells whether this request named a folder.
void DRU_Image_Maker::DRU_apply_template_keys() {
  templates_folder_changed = 0;
  if (!key_reader) return;
  KOF_String *folder = key_reader->DRU_value_for_key_named_length("templates", 9);
  if (folder && folder->length) {
    image_maker_set_text(templates_folder, KOF_view(folder));
    templates_folder_changed = 1;
    // Must follow the new folder text, because the attributes file is searched for in that folder.
    DRU_load_default_attributes();
  }
  KOF_String *primary = key_reader->DRU_value_for_key_named_length("primary_template_name", 21);
  // An absent key and an empty one differ: absent leaves the template name as it was, empty goes
  // back to the default template name.
  if (!primary) return;
  if (primary->length) {
    image_maker_set_text(primary_template_name, KOF_view(primary));
    image_maker_set_text(template_name, KOF_view(primary));
  } else {
    image_maker_set_text(primary_template_name, "");
    image_maker_set_text(template_name, KOF_view(default_template_name));
  }
  template_index = -1;
  template_changed = 1;
}

// Tries the given folder under the configuration folder, then the common templates subfolder, then
// the library's bundle. The result is left in the file object: its path, and an exists mark that
// callers must test. A name "b" with extension "x" is searched for as "b.x".
void DRU_Image_Maker::DRU_locate_file_folder_name_extension(KOF_File *file, KOF_String *folder, KOF_String *name,
                                                            KOF_String *extension) {
  if (!file) return;
  std::string leaf = KOF_text(name);
  if (extension && extension->length) leaf += "." + KOF_text(extension);
  const std::string sub = KOF_text(folder);
  const std::string configuration = KOF_text(configuration_folder);
  // Absolute names and folders would leave the configuration folder.
  const bool refused = leaf.empty() || leaf[0] == '/' || (!sub.empty() && sub[0] == '/') || configuration.empty();
  std::string found;
  if (!refused) {
    std::string candidate;
    if (!sub.empty()) candidate = KOF_confined_path(configuration, sub + "/" + leaf);
    // Only the template extension lets a folder count as a match; any other file, such as the
    // attributes, must be a regular file.
    const bool book = KOF_view(extension) == DRU_TEMPLATE_EXTENSION;
    // With no folder given the candidate is still empty, fails this test and so goes straight to
    // the common subfolder.
    if (!image_maker_is_file_or_book(candidate, book))
      candidate = KOF_confined_path(configuration + "/" + DRU_TEMPLATES_SUBFOLDER, leaf);
    // Tested again because the candidate may have just been replaced by the second location.
    if (image_maker_is_file_or_book(candidate, book)) found = candidate;
  }
  // The library's bundle holds the installed books: looked up by a single
  // name only, whether or not the configuration folder exists.
  if (found.empty() && !leaf.empty() && KOF_is_confined_name(leaf) && (sub.empty() || sub[0] != '/')) {
    ZQ_Ref<KOT_Bundle_Loader> bundle((new KOT_Bundle_Loader)->KOT_init_for_class(get_KOF_class()));
    ZQ_Ref<KOF_String> subdirectory(KOF_new_string(DRU_TEMPLATES_SUBFOLDER));
    if (bundle.get() && bundle->get_KOT_bundle_path() && bundle->get_KOT_bundle_path()->length) {
      bundle->KOT_get_path_for_resource_of_type_in_directory(file, name, extension, subdirectory.get());
      // A hit in the bundle keeps the path that the lookup put into the file; going on would
      // overwrite it with the empty one.
      if (file->get_KOF_exists()) return;
    }
  }
  file->KOF_set_path_text(found.c_str());
  file->KOF_refresh_attributes();
  // With nothing found the path is empty, and the mark is cleared explicitly so that callers see a
  // missing file.
  if (found.empty()) file->set_KOF_exists(0);
}

// The book (or flat document file) opened as a graphic document under the
// controls holder, showing its background; its page widget is answered,
// the caller's to release. Nil when the file holds no page widget.
HK_Graphic_View_Master *DRU_Image_Maker::DRU_open_book_view_with_facility(KOF_String *path, ZQ_Root *facility) {
  if (!path || path->length == 0) return nullptr;
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(KOF_text(path).c_str());
  // The loader may answer a widget of another kind; that one is released below, as nobody else
  // will receive it. A facility that is not a controls holder is passed as null.
  ZQ_Root *widget = HK_Graphic_Document::KOTN_load_widget_from_file_holder_mode(
      file.get(), dynamic_cast<KOT_Controls_Holder *>(facility), 1);
  if (auto *master = dynamic_cast<HK_Graphic_View_Master *>(widget)) return master;
  if (widget) widget->KOF_release();
  return nullptr;
}

// Opens the named template before the old view is dropped, then replaces that view whether or not
// the opening worked. A failure ends with the default view and a severe error on the report page,
// so a view is set in either case.
void DRU_Image_Maker::DRU_load_template_named(KOF_String *name) {
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  ZQ_Ref<KOF_String> extension(KOF_new_string(DRU_TEMPLATE_EXTENSION));
  DRU_locate_file_folder_name_extension(file.get(), templates_folder, name, extension.get());
  DRU_View_Host *host = get_DRU_view_host();
  HK_Graphic_View_Master *opened = nullptr;
  const char *failure = nullptr;
  const bool exists = file->get_KOF_exists();
  if (exists) {
    opened = DRU_open_book_view_with_facility(file->get_KOF_path(),
                                              host ? static_cast<ZQ_Root *>(host->get_DRU_controls_holder()) : nullptr);
    if (!opened) {
      KOF_console_printf("Template at path: %s cannot be read!\n", KOF_log_escaped(KOF_text(file->get_KOF_path())).c_str());
      failure = "The template can not be read.";
    }
  } else {
    KOF_console_printf("Graphic View template named: %s at path: %s%s", KOF_log_escaped(KOF_text(name)).c_str(),
                       KOF_text(templates_folder).c_str(),
                       view ? " does not exist.\n" : " does not exist and there is no existing one which is an error.\n");
    failure = "The template does not exist.";
  }
  // Errors from the earlier view are cleared here, before the new failure is reported; done later,
  // this would erase that report too.
  if (view) {
    drop_view();
    if (error_page) error_page->DRU_end_request();
  }
  if (opened) {
    set_DRU_view(opened);
    // set_DRU_view took a reference of its own, so the one received from opening is given back.
    opened->KOF_release();
    if (host) host->DRU_show_view_width_height(view, image_width, image_height);
    return;
  }
  DRU_make_default_view();
  // Reported after the default view is made. Making that view forgets the page's labels but not
  // its error texts.
  DRU_report_severe_error(failure);
}

// Each char becomes one 32-bit character, so "The template does not exist." is passed as 28 of
// them. The text must be plain ASCII, since a multi-byte UTF-8 sequence would be split into
// separate characters.
void DRU_Image_Maker::DRU_report_severe_error(const char *text) {
  if (!error_page || !text) return;
  std::vector<uint32_t> wide(text, text + std::char_traits<char>::length(text));
  error_page->DRU_report_error_length_level(wide.data(), uint32_t(wide.size()), DRU_REPORT_SEVERE_ERROR);
}

// Retaining first keeps the view alive when the value is the one already set. The host is not told
// here; callers do that through drop_view or by showing the new view.
void DRU_Image_Maker::set_DRU_view(HK_Graphic_View_Master *value) {
  if (value) value->KOF_retain();
  if (view) view->KOF_release();
  view = value;
}

// Null when there is no request or its host is of another kind, so callers test the answer before
// use.
DRU_View_Host *DRU_Image_Maker::get_DRU_view_host() const {
  return request ? dynamic_cast<DRU_View_Host *>(request->get_DRU_view_host()) : nullptr;
}

void DRU_Image_Maker::drop_view() {
  if (!view) return;
  // The host is told to stop showing the view while the view is still held, and only if it shows
  // this one, so a view put there by someone else stays.
  if (DRU_View_Host *host = get_DRU_view_host())
    if (host->get_DRU_shown_view() == view) host->DRU_show_view_width_height(nullptr, 0, 0);
  set_DRU_view(nullptr);
  // A plain pointer to a graphic that the view's root layer holds, so it must not outlast the
  // view.
  default_graphic = nullptr;
  // The adapter holds plain references into the view's graphics.
  if (frame_adapter) frame_adapter->HK_bind_to_graphic(nullptr);
  // The report page's labels went with the view.
  if (error_page) error_page->DRU_forget_labels();
}

// Builds a view with one white rectangle as large as the page. The view is set and shown before
// the background is made, so if the root layer or the rectangle is missing, an empty view remains
// and default_graphic stays null.
void DRU_Image_Maker::DRU_make_default_view() {
  drop_view();
  HK_Graphic_View_Master *master = (new HK_Graphic_View_Master)->KOF_init();
  master->KOT_make_layers();
  DRU_View_Host *host = get_DRU_view_host();
  if (host && master->get_KOT_page_layer() && host->get_DRU_controls_holder())
    master->get_KOT_page_layer()->HK_set_user_facility(static_cast<ZQ_Root *>(host->get_DRU_controls_holder()));
  // Runs from the origin to the image size, so 400 by 300 gives corners (0, 0) and (400, 300). The
  // same rectangle serves the view, the page and the background.
  const KOT_Rectangle page = {{0, 0}, {double(image_width), double(image_height)}};
  if (KOT_Coordinate_Layer *coordinates = master->get_KOT_coordinate_layer()) {
    coordinates->set_KOT_view_rectangle(page);
    coordinates->set_KOT_page_rectangle(page);
  }
  // The maker's reference replaces the one from creation, which is released next; master stays
  // usable below because view holds it.
  set_DRU_view(master);
  master->KOF_release();
  if (host) host->DRU_show_view_width_height(view, image_width, image_height);
  auto *root = dynamic_cast<HK_Layer *>(master->get_KOT_root_layer());
  if (!root) return;
  KOT_Graphic_Master *background = HK_Rectangle::HK_class_information()->HK_new_graphic_with_parent(root);
  if (!background) return;
  background->bounds_part->bounds.reference = page;
  if (background->container_part) background->container_part->set_KOT_auto_resize_flags(DRU_VIEW_AUTO_RESIZE_FLAGS);
  if (background->source_part) {
    background->source_part->HK_set_frame(page);
    background->source_part->HK_update_geometry();
  }
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(background->draw_part)) {
    if (HK_Graphic_Attributes *attributes = draw->attributes) {
      // Filled in opaque white with no outline.
      attributes->fill_mode = HK_FILL_WINDING;
      attributes->stroke_mode = 0;
      if (attributes->fill_color)
        HK_set_color_record(attributes->fill_color, {KOT_COLOR_MODEL_RGB, 1, 1, 1, 1, 0, 0, -1});
    }
    // Comes after the frame and geometry are set, as it pulls from that source data.
    draw->HK_pull_source_data();
  }
  // The list takes the new graphic's reference.
  root->get_HK_graphic_list()->HK_add_graphic(background);
  // The part lists are rebuilt after the background has joined the layer's list, so that they take
  // it in.
  root->HK_rebuild_part_lists_recompute(1);
  default_graphic = background;
}
void DRU_Image_Maker::DRU_write_text_output(KOF_String *) {}
// The SVG, PDF, document and definition writers all get their view from here.
KOT_View_Master *DRU_Image_Maker::get_DRU_output_view() { return view; }

namespace {

// The view's root layer, the box of its coordinate layer's view rectangle
// and the user facility of its page layer; NO without a root layer.
bool maker_output_scene(KOT_View_Master *master, KOT_Graphic_Master **root, KOT_Float_Box *box, ZQ_Root **facility) {
  *root = master ? dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_root_layer()) : nullptr;
  // On failure the box and facility are left untouched, so callers must stop when the answer is
  // false.
  if (!*root || !(*root)->draw_part) return false;
  KOT_Rectangle r{};
  // Without a coordinate layer the rectangle stays all zero, which the PDF writer turns away as an
  // empty page.
  if (KOT_Coordinate_Layer *coordinates = master->get_KOT_coordinate_layer()) r = coordinates->get_KOT_view_rectangle();
  *box = KOT_Float_Box{{float(r.minimum.x), float(r.minimum.y)}, {float(r.maximum.x), float(r.maximum.y)}};
  KOT_Page_Layer *page = master->get_KOT_page_layer();
  auto *holder = page ? dynamic_cast<KOT_Controls_Holder *>(page->get_KOT_document()) : nullptr;
  *facility = holder ? holder->get_KOT_user_facility() : nullptr;
  // The document's own facility comes first; the shared one serves views whose page layer leads to
  // no controls holder.
  if (!*facility) *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  return true;
}

// The binary options of the shared user facility for the purpose.
KOT_Encoding_Options_Record maker_binary_options(uint32_t purpose) {
  KOT_Encoding_Options_Record options = KOT_encoding_options_record_for(purpose);
  if (KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility())
    if (auto *shared = dynamic_cast<KOT_Encoding_Options *>(facility->get_KOT_encoding_options()))
      options = purpose == KOT_ENCODING_DEFINITION ? *shared->get_KOT_definition_options()
                                                   : *shared->get_KOT_document_options();
  // Set after the copy, since the shared options may carry another encoding type and the coders
  // here are binary.
  options.encoding_type = KOT_ENCODING_TYPE_BINARY;
  return options;
}

// Every graphic of the layer that is not a layer itself, descending into
// the layers it holds (each appended with a reference of the list's own).
void maker_collect_graphics(KOT_Graphic_Master *layer, HK_Graphic_List *into, uint32_t depth) {
  // A root holding a rectangle, a layer with a circle and a text, and then a line gives rectangle,
  // circle, text, line: flat and in list order. The depth limit of 64 ends the descent if layers
  // hold each other in a cycle.
  HK_Graphic_List *list = layer && depth < 64 ? HK_graphic_list_of(layer) : nullptr;
  for (uint32_t i = 0; list && i < list->get_HK_graphic_count(); ++i) {
    KOT_Graphic_Master *g = list->HK_graphic_at_index(i);
    if (!g) continue;
    if (dynamic_cast<HK_Layer *>(g)) {
      maker_collect_graphics(g, into, depth + 1);
      continue;
    }
    g->KOF_retain();
    into->HK_add_graphic(g);
  }
}

}  // namespace

// The output is emptied first, so a view that can not be drawn leaves it empty rather than with
// older text.
void DRU_Image_Maker::DRU_write_svg_output(KOF_String *output) {
  if (!output) return;
  output->KOF_remove_all_elements();
  KOT_Graphic_Master *root = nullptr;
  KOT_Float_Box box{};
  ZQ_Root *facility = nullptr;
  if (!maker_output_scene(get_DRU_output_view(), &root, &box, &facility)) return;
  ZQ_Ref<HK_Web_Representation_Device> device((new HK_Web_Representation_Device)->KOF_init());
  device->user_facility = facility;
  device->bounds = box;
  device->culling = 0;
  // The device is bound and its graphics state reset before the page begins, and the text is read
  // only after the page has ended.
  device->HK_bind_current_context();
  device->HK_reset_graphics_state();
  device->HK_begin_page();
  root->draw_part->HK_draw_in_context(device.get());
  device->HK_end_page();
  // Copied out because the device, held only by this method, is let go on return.
  if (KOF_String *page = device->get_HK_representation()) output->KOF_copy_contents_of(page);
}

void DRU_Image_Maker::DRU_write_pdf_output(KOF_String *output) {
  if (!output) return;
  output->KOF_remove_all_elements();
  KOT_Graphic_Master *root = nullptr;
  KOT_Float_Box box{};
  ZQ_Root *facility = nullptr;
  if (!maker_output_scene(get_DRU_output_view(), &root, &box, &facility)) return;
  // A page needs a width and a height above zero; otherwise the output stays empty. The SVG writer
  // has no such condition.
  if (!(box.maximum.x > box.minimum.x && box.maximum.y > box.minimum.y)) return;
  ZQ_Ref<HK_PDF_Device> device((new HK_PDF_Device)->KOF_init());
  device->bounds = box;
  device->culling = 0;
  device->HK_bind_current_context();
  device->HK_reset_graphics_state();
  device->HK_begin_page();
  root->draw_part->HK_draw_in_context(device.get());
  device->HK_end_page();
  // The device is closed before its bytes are read, a step the SVG device does not take.
  device->HK_close_device();
  if (KOF_String *bytes = device->get_HK_representation()) output->KOF_copy_contents_of(bytes);
}

void DRU_Image_Maker::DRU_write_html_output(KOF_String *) {}
void DRU_Image_Maker::DRU_write_raw_output(KOF_String *) {}

// Encodes the whole view in binary form and compresses it. Unlike the SVG and PDF writers it
// appends to the output without emptying it, and an empty encoding or a failed compression adds
// nothing.
void DRU_Image_Maker::DRU_write_document_output(KOF_String *output) {
  KOT_View_Master *master = get_DRU_output_view();
  if (!output || !master) return;
  ZQ_Ref<KOT_Binary_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, nullptr, nullptr, maker_binary_options(KOT_ENCODING_DOCUMENT)));
  coder->KOT_encode_root_object(master);
  KOF_String *encoding = coder->get_KOT_encoding();
  if (!encoding || !encoding->length) return;
  // The starting capacity is half the encoding plus 16, so 1000 bytes give 516.
  ZQ_Ref<KOF_String> deflated((new KOF_String)->KOF_init_with_capacity(encoding->length / 2 + 16));
  if (KOF_compress_string_to_string(encoding, deflated.get()) < 0) return;
  output->KOF_append_characters_length(deflated->characters, deflated->length);
}

// Encodes only the graphics, taken out of their layers into one flat list, and appends the result
// uncompressed.
void DRU_Image_Maker::DRU_write_definition_output(KOF_String *output) {
  KOT_View_Master *master = get_DRU_output_view();
  auto *root = master ? dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_root_layer()) : nullptr;
  if (!output || !root) return;
  ZQ_Ref<HK_Graphic_List> graphics((new HK_Graphic_List)->init_HK_with_capacity_frame_adapter(1024, 0));
  // The gathered graphics are retained: the list lets them go with itself.
  graphics->set_HK_owns_graphics(1);
  maker_collect_graphics(root, graphics.get(), 0);
  ZQ_Ref<KOT_Binary_Dictionary_Coder> coder((new KOT_Binary_Dictionary_Coder)->KOT_init_with_level_document_owner_options(
      0, nullptr, nullptr, maker_binary_options(KOT_ENCODING_DEFINITION)));
  coder->KOT_encode_root_object(graphics.get());
  KOF_String *encoding = coder->get_KOT_encoding();
  if (encoding && encoding->length) output->KOF_append_characters_length(encoding->characters, encoding->length);
}
// The base maker has no export: it reports that a derived class has to supply one and answers 0.
uint8_t DRU_Image_Maker::DRU_export_to_builder() {
  DRU_report_need_to_overload("DRU_export_to_builder");
  return 0;
}
void DRU_Image_Maker::DRU_write_redirect_location(KOF_String *location) {
  if (location) location->KOF_remove_all_elements();
}
// Clears both change marks, so whatever depends on them has to read them before this call.
void DRU_Image_Maker::DRU_finish_render() { templates_folder_changed = template_changed = 0; }

// Resets what belongs to one request but keeps the folder and template names, the default
// attributes and the adapter. The sides become 0, below the minimum that
// set_DRU_image_width_height allows, so the next request must set its size before rendering.
void DRU_Image_Maker::DRU_end_request() {
  // Needs the request's host to take the view off display, so it has to run while the request is
  // still alive.
  drop_view();
  if (error_page) error_page->DRU_end_request();
  image_width = image_height = 0;
  is_default_size = 0;
  reply_expiration = 0;
  failure_status = 0;
  templates_folder_changed = 1;
  template_changed = 0;
  template_index = -1;
}
