#include "pageview/books/dru_document_book_maker.h"

#include "engine/documents/hk_graphic_view_master.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_user_defaults.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/core/dru_request_key_reader.h"
#include "pageview/core/dru_server_view_host.h"
#include "toolkit/model/view/kot_coordinate_layer.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <sys/stat.h>

ZQ_DEFINE_CLASS(DRU_Document_Book_Image_Maker, DRU_Image_Maker, {}, {})
ZQ_DEFINE_CLASS(DRU_Folder_Book_Image_Maker, DRU_Document_Book_Image_Maker, {}, {})
ZQ_DEFINE_CLASS(DRU_Document_Image_Maker, DRU_Folder_Book_Image_Maker, {}, {})
ZQ_DEFINE_CLASS(DRU_Reference_Image_Maker, DRU_Folder_Book_Image_Maker, {}, {})

namespace {

constexpr char book_missing_text[] = "The document does not exist.";
constexpr char book_unreadable_text[] = "The document can not be read.";

void book_set_text(KOF_String *string, std::string_view text) {
  string->KOF_remove_all_elements();
  string->KOF_append_characters_length(text.data(), uint32_t(text.size()));
}

// The real path of an existing file or folder ("" when it has none).
std::string book_real_path(const std::string &path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

}  // namespace

bool DRU_confine_book_path(std::string_view root, const std::vector<std::string> &parts, std::string *path) {
  path->clear();
  if (root.empty()) return false;
  std::string relative;
  for (const std::string &part : parts) {
    if (part.empty() || part.find('=') != std::string::npos) continue;
    if (part.front() == '/' || part.front() == '~' || part.find('\0') != std::string::npos) return false;
    size_t at = 0;
    while (at <= part.size()) {
      size_t end = part.find('/', at);
      if (end == std::string::npos) end = part.size();
      std::string_view step(part.data() + at, end - at);
      if (step == "..") return false;
      if (!step.empty() && step != ".") {
        if (!relative.empty()) relative.push_back('/');
        relative.append(step);
      }
      at = end + 1;
    }
  }
  if (relative.empty()) return false;
  std::string candidate(root);
  while (candidate.size() > 1 && candidate.back() == '/') candidate.pop_back();
  candidate += "/" + relative + "." + DRU_BOOK_EXTENSION;
  // A link inside the folder may not lead out of it.
  const std::string real = book_real_path(candidate);
  if (!real.empty()) {
    const std::string real_root = book_real_path(std::string(root));
    if (real_root.empty() || real.compare(0, real_root.size() + 1, real_root + "/") != 0) return false;
  }
  *path = candidate;
  return true;
}

// ---- Document book ----

DRU_Document_Book_Image_Maker *DRU_Document_Book_Image_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  DRU_Image_Maker::init_DRU_with_request(owner);
  if (!document_path) document_path = (new KOF_String)->KOF_init_with_capacity(128);
  if (!requested_file_path) requested_file_path = (new KOF_String)->KOF_init_with_capacity(128);
  is_loaded = 0;
  return this;
}

DRU_Document_Book_Image_Maker::~DRU_Document_Book_Image_Maker() {
  if (document_path) document_path->KOF_release();
  if (requested_file_path) requested_file_path->KOF_release();
}

void DRU_Document_Book_Image_Maker::set_DRU_document_path(KOF_String *path) {
  book_set_text(document_path, KOF_view(path));
}

void DRU_Document_Book_Image_Maker::DRU_apply_template_keys() {
  KOF_String *value = key_reader ? key_reader->DRU_value_for_key_named_length("file_path", 9) : nullptr;
  if (value && value->length) {
    book_set_text(requested_file_path, KOF_view(value));
    is_loaded = 0;
  }
}

uint32_t DRU_Document_Book_Image_Maker::DRU_read_request() {
  DRU_apply_template_keys();
  return 2;
}

void DRU_Document_Book_Image_Maker::set_DRU_image_width_height(float width, float height) {
  is_default_size = width == 0 && height == 0;
  auto side = [](float value) {
    const float whole = std::floor(value);
    if (!(whole >= DRU_MINIMUM_BOOK_SIDE)) return DRU_MINIMUM_BOOK_SIDE;
    return std::min(whole, float(DRU_MAXIMUM_IMAGE_SIDE));
  };
  image_width = side(width);
  image_height = side(height);
}

std::vector<std::string> DRU_Document_Book_Image_Maker::requested_parts() const {
  std::vector<std::string> parts;
  if (requested_file_path && requested_file_path->length) {
    const std::string_view text = KOF_view(requested_file_path);
    // Kept whole: a leading "/" or "~" must still be seen.
    parts.emplace_back(text);
    return parts;
  }
  if (!request || request->get_DRU_request_form() <= 0) return parts;
  KOF_String_List *components = request->get_NEV_components();
  if (!components) return parts;
  for (uint32_t i = uint32_t(request->get_DRU_request_form()); i < components->length; ++i)
    parts.emplace_back(KOF_view(components->elements[i]));
  return parts;
}

bool DRU_Document_Book_Image_Maker::load_book() {
  const std::string path = KOF_text(document_path);
  struct stat info;
  const bool exists = !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
  HK_Graphic_View_Master *opened = nullptr;
  const char *failure = nullptr;
  if (!exists) {
    KOF_console_printf("Document book at path: %s does not exist!\n", path.c_str());
    failure = book_missing_text;
  } else {
    DRU_View_Host *host = get_DRU_view_host();
    opened = DRU_open_book_view_with_facility(document_path, host ? host->get_DRU_controls_holder() : nullptr);
    if (!opened) {
      KOF_console_printf("Document book at path: %s cannot be read!\n", path.c_str());
      failure = book_unreadable_text;
    }
  }
  if (view) {
    drop_view();
    if (error_page) error_page->DRU_end_request();
  }
  if (!opened) {
    is_loaded = 0;
    DRU_Image_Maker::DRU_make_default_view();
    DRU_report_severe_error(failure);
    return false;
  }
  set_DRU_view(opened);
  opened->KOF_release();
  float width = image_width, height = image_height;
  if (is_default_size) {
    if (KOT_Coordinate_Layer *coordinates = opened->get_KOT_coordinate_layer()) {
      const KOT_Rectangle page = coordinates->get_KOT_page_rectangle();
      width = float(page.maximum.x - page.minimum.x);
      height = float(page.maximum.y - page.minimum.y);
    }
  }
  if (DRU_View_Host *host = get_DRU_view_host()) host->DRU_show_view_width_height(view, width, height);
  is_loaded = 1;
  return true;
}

void DRU_Document_Book_Image_Maker::DRU_make_default_view() { load_book(); }

void DRU_Document_Book_Image_Maker::DRU_render() {
  if (is_loaded) return;
  if (error_page) error_page->DRU_clear_errors();
  DRU_make_default_view();
  if (error_page && error_page->DRU_shown_text()) error_page->DRU_draw_on_view();
}

void DRU_Document_Book_Image_Maker::DRU_end_request() {
  is_loaded = 0;
  if (requested_file_path) requested_file_path->KOF_remove_all_elements();
  DRU_Image_Maker::DRU_end_request();
}

// ---- Folder books ----

DRU_Folder_Book_Image_Maker::~DRU_Folder_Book_Image_Maker() {
  if (deployment_folder) deployment_folder->KOF_release();
  if (development_folder) development_folder->KOF_release();
}

void DRU_Folder_Book_Image_Maker::take_folder_settings(const char *deployment_key, const char *deployment_default,
                                                       const char *development_key) {
  KOF_User_Defaults *defaults = KOF_User_Defaults::get_KOF_standard_defaults();
  auto setting = [defaults](const char *key_text, const char *fallback) {
    ZQ_Ref<KOF_String> key(KOF_new_string(key_text));
    KOF_String *value = defaults ? defaults->KOF_string_for_key(key.get()) : nullptr;
    return value && value->length ? KOF_text(value) : std::string(fallback);
  };
  if (!deployment_folder) deployment_folder = (new KOF_String)->KOF_init_with_capacity(128);
  if (!development_folder) development_folder = (new KOF_String)->KOF_init_with_capacity(128);
  book_set_text(deployment_folder, setting(deployment_key, deployment_default));
  book_set_text(development_folder, setting(development_key, ""));
}

void DRU_Folder_Book_Image_Maker::set_DRU_deployment_folder(KOF_String *folder) {
  book_set_text(deployment_folder, KOF_view(folder));
}

void DRU_Folder_Book_Image_Maker::set_DRU_development_folder(KOF_String *folder) {
  book_set_text(development_folder, KOF_view(folder));
}

void DRU_Folder_Book_Image_Maker::set_DRU_image_expiration(uint32_t) { reply_expiration = DRU_DOCUMENT_EXPIRATION; }

void DRU_Folder_Book_Image_Maker::DRU_set_document_path_under(KOF_String *root) {
  std::string path;
  DRU_confine_book_path(KOF_view(root), requested_parts(), &path);
  book_set_text(document_path, path);
}

void DRU_Folder_Book_Image_Maker::DRU_make_default_view() {
  DRU_set_document_path_under(deployment_folder);
  if (load_book() || !development_folder || !development_folder->length) return;
  KOF_console_printf("Not a deployment configuration, trying development configuration.\n");
  DRU_set_document_path_under(development_folder);
  if (!load_book()) KOF_console_printf("Development configuration failed.\n");
}

DRU_Document_Image_Maker *DRU_Document_Image_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  DRU_Folder_Book_Image_Maker::init_DRU_with_request(owner);
  take_folder_settings(DRU_DOCUMENT_DEPLOYMENT_FOLDER_KEY, DRU_DEFAULT_DOCUMENT_DEPLOYMENT_FOLDER,
                       DRU_DOCUMENT_DEVELOPMENT_FOLDER_KEY);
  return this;
}

DRU_Reference_Image_Maker *DRU_Reference_Image_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  DRU_Folder_Book_Image_Maker::init_DRU_with_request(owner);
  take_folder_settings(DRU_REFERENCE_DEPLOYMENT_FOLDER_KEY, DRU_DEFAULT_REFERENCE_DEPLOYMENT_FOLDER,
                       DRU_REFERENCE_DEVELOPMENT_FOLDER_KEY);
  return this;
}

void DRU_Reference_Image_Maker::DRU_render() {
  if (error_page) error_page->DRU_clear_errors();
  DRU_make_default_view();
  if (error_page) error_page->DRU_draw_on_view();
}
