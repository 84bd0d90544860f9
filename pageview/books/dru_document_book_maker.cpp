#include "pageview/books/dru_document_book_maker.h"

#include "toolkit/model/view/kot_view_master.h"

#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_graphic_view.h"
#include "engine/documents/hk_graphic_view_master.h"
#include "engine/documents/hk_sample_book.h"
#include "foundation/text/kof_log_text.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "foundation/files/kof_path_confinement.h"
#include "foundation/files/kof_user_defaults.h"
#include "pageview/core/dru_error_image_maker.h"
#include "pageview/core/dru_page_view_request.h"
#include "pageview/core/dru_request_key_reader.h"
#include "pageview/core/dru_server_view_host.h"
#include "net/server/nev_http_response_header.h"
#include "platform/images/zqp_images.h"
#include "toolkit/documents/kot_document.h"
#include "toolkit/documents/kot_document_folder.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

ZQ_DEFINE_CLASS(DRU_Document_Book_Image_Maker, DRU_Image_Maker, {}, {})
ZQ_DEFINE_CLASS(DRU_Folder_Book_Image_Maker, DRU_Document_Book_Image_Maker, {}, {})
ZQ_DEFINE_CLASS(DRU_Document_Image_Maker, DRU_Folder_Book_Image_Maker, {}, {})
ZQ_DEFINE_CLASS(DRU_Reference_Image_Maker, DRU_Folder_Book_Image_Maker, {}, {})

namespace {

constexpr char book_missing_text[] = "The document does not exist.";
constexpr char book_unreadable_text[] = "The document can not be read.";
constexpr char book_no_page_text[] = "The page does not exist.";

// A "page" value: a whole number from 1 (leading zeros allowed), else
// DRU_NO_SUCH_PAGE.
uint32_t book_page_number(std::string_view text) {
  if (text.empty() || text.size() > 10) return DRU_NO_SUCH_PAGE;
  uint64_t number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return DRU_NO_SUCH_PAGE;
    number = number * 10 + uint64_t(c - '0');
  }
  return number >= 1 && number <= KOT_MAXIMUM_PAGE_NUMBER ? uint32_t(number) : DRU_NO_SUCH_PAGE;
}

// A lock handed out in the order it was asked for: a thread that lets go
// and asks again queues behind the others, so no request waits for many
// turns of another (a plain mutex lets the thread that just let go take it
// again, which stretched the slowest replies far beyond the median). Each
// waiter sleeps on its own condition and a release hands the lock to the
// first of them alone: waking every waiter for each turn had dozens of
// delegates wake and sleep again per page.
class Book_Fifo_Lock {
 public:
  void lock() {
    std::unique_lock<std::mutex> hold(mutex);
    if (!held) {
      held = true;
      return;
    }
    Book_Lock_Waiter me;
    waiters.push_back(&me);
    me.turn.wait(hold, [&] { return me.granted; });
  }
  void unlock() {
    std::lock_guard<std::mutex> hold(mutex);
    if (waiters.empty()) {
      held = false;
      return;
    }
    // Handed over still held. Told under the mutex: the waiter's condition
    // lives on its stack and must outlive the notification.
    Book_Lock_Waiter *next = waiters.front();
    waiters.pop_front();
    next->granted = true;
    next->turn.notify_one();
  }

 private:
  struct Book_Lock_Waiter {
    std::condition_variable turn;
    bool granted = false;
  };
  std::mutex mutex;
  std::deque<Book_Lock_Waiter *> waiters;
  bool held = false;
};

// Books are decoded, drawn and let go one at a time: the delegates of a
// server share the toolkit's document and class state.
Book_Fifo_Lock book_document_lock;

// The application's deployment default, guarded by the lock above.
std::string book_default_deployment_folder;

void book_set_text(KOF_String *string, std::string_view text) {
  string->KOF_remove_all_elements();
  string->KOF_append_characters_length(text.data(), uint32_t(text.size()));
}

// The real path of an existing file or folder ("" when it has none).
std::string book_real_path(const std::string &path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// Outside text as one log line: the shared escapes, so a name cannot end
// the line or steer a terminal.
std::string book_log_text(std::string_view text) { return KOF_log_escaped(text); }

// The book a request named, its parts joined as given ("" for none).
std::string book_requested_name(const std::vector<std::string> &parts) {
  std::string name;
  for (const std::string &part : parts) {
    if (part.empty() || part.find('=') != std::string::npos) continue;
    if (!name.empty()) name += "/";
    name += part;
  }
  return name;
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
  drop_book();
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
  if (KOF_String *page = key_reader ? key_reader->DRU_value_for_key_named_length("page", 4) : nullptr) {
    requested_page = book_page_number(KOF_view(page));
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

namespace {

// A book kept decoded between requests: its path, the facts of its files
// when it was read, the document (one reference) and the page it was
// saved on (drawing another page must not change what "saved" means).
struct Kept_Book {
  std::string path;
  std::string files;
  HK_Graphic_Document *document = nullptr;
  uint32_t saved_page = 1;
  uint64_t last_use = 0;
};

// Guarded by the books' lock; made once and kept for the process's life
// (so the kept books stay reachable to its end).
std::vector<Kept_Book> &kept_books = *new std::vector<Kept_Book>;
uint64_t kept_book_uses = 0;
std::atomic<uint64_t> book_reads{0};
constexpr size_t k_kept_books = 16;

// Size, time and identity of every file and folder of the book, in path
// order; empty when the book cannot be looked at (then it is never kept).
std::string book_file_facts(const std::string &path) {
  namespace fs = std::filesystem;
  std::error_code error;
  std::vector<std::string> lines;
  auto note = [&lines](const std::string &name, const struct stat &info) {
    char line[160];
    snprintf(line, sizeof line, "|%llu:%llu:%lld:%lld.%09ld:%o", static_cast<unsigned long long>(info.st_dev),
             static_cast<unsigned long long>(info.st_ino), static_cast<long long>(info.st_size),
             static_cast<long long>(info.st_mtim.tv_sec), info.st_mtim.tv_nsec, unsigned(info.st_mode));
    lines.push_back(name + line);
  };
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return std::string();
  note(".", info);
  if (S_ISDIR(info.st_mode)) {
    fs::recursive_directory_iterator walk(path, fs::directory_options::none, error);
    if (error) return std::string();
    size_t count = 0;
    for (auto end = fs::recursive_directory_iterator(); walk != end; walk.increment(error)) {
      if (error || ++count > 10000) return std::string();
      const std::string name = walk->path().string();
      if (lstat(name.c_str(), &info) != 0) return std::string();
      note(name.substr(path.size()), info);
    }
  }
  std::sort(lines.begin(), lines.end());
  std::string facts;
  for (const std::string &line : lines) facts += line + "\n";
  return facts;
}

HK_Graphic_Document *book_decode(const std::string &path) {
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(path.c_str());
  ++book_reads;
  ZQ_Ref<KOT_Document> opened(
      KOT_Document::KOTN_decode_document_path_kind_mode(nullptr, file.get(), 0, HK_DOCUMENT_TYPE_VIEW));
  auto *graphic = dynamic_cast<HK_Graphic_Document *>(opened.get());
  if (!graphic) return nullptr;
  if (!graphic->get_HK_page_view()) graphic->KOTN_set_window_type_display(HK_DOCUMENT_TYPE_VIEW, 0);
  if (!graphic->get_HK_page_view()) return nullptr;
  return static_cast<HK_Graphic_Document *>(opened.take());
}

// The page a kept book was saved on; the document's current page for one
// not kept. Called under the books' lock.
uint32_t book_saved_page(HK_Graphic_Document *document) {
  for (const Kept_Book &kept : kept_books)
    if (kept.document == document) return kept.saved_page;
  return document->KOTN_current_page_number();
}

}  // namespace

uint64_t DRU_Document_Book_Image_Maker::DRU_book_read_count() { return book_reads.load(); }

void DRU_Document_Book_Image_Maker::DRU_forget_kept_books() {
  std::lock_guard<Book_Fifo_Lock> hold(book_document_lock);
  for (Kept_Book &kept : kept_books) kept.document->KOF_release();
  kept_books.clear();
}

HK_Graphic_Document *DRU_Document_Book_Image_Maker::DRU_open_book_document(KOF_String *path) {
  const std::string text = KOF_text(path);
  // Looked at before the lock: the facts of the files cost no decoding.
  const std::string facts = works_on_copy ? std::string() : book_file_facts(text);
  std::lock_guard<Book_Fifo_Lock> hold(book_document_lock);
  if (works_on_copy) return book_decode(text);
  for (auto at = kept_books.begin(); at != kept_books.end(); ++at) {
    if (at->path != text) continue;
    if (!facts.empty() && at->files == facts) {
      at->last_use = ++kept_book_uses;
      at->document->KOF_retain();
      return at->document;
    }
    // Changed on disk: read again.
    at->document->KOF_release();
    kept_books.erase(at);
    break;
  }
  HK_Graphic_Document *graphic = book_decode(text);
  if (!graphic || facts.empty()) return graphic;
  if (kept_books.size() >= k_kept_books) {
    auto oldest = std::min_element(kept_books.begin(), kept_books.end(),
                                   [](const Kept_Book &a, const Kept_Book &b) { return a.last_use < b.last_use; });
    oldest->document->KOF_release();
    kept_books.erase(oldest);
  }
  graphic->KOF_retain();
  kept_books.push_back(Kept_Book{text, facts, graphic, graphic->KOTN_current_page_number(), ++kept_book_uses});
  return graphic;
}

void DRU_Document_Book_Image_Maker::drop_book() {
  group_graphic = nullptr;
  if (encoded_image) encoded_image->KOF_release();
  encoded_image = nullptr;
  if (!document) return;
  std::lock_guard<Book_Fifo_Lock> hold(book_document_lock);
  document->KOF_release();
  document = nullptr;
}

bool DRU_Document_Book_Image_Maker::load_book() {
  const std::string path = KOF_text(document_path);
  drop_book();
  uint32_t check = 1;
  if (!path.empty()) {
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    file->KOF_set_path_text(path.c_str());
    check = HK_Graphic_Document::HK_check_book_quiet_level(file.get(), 3);
  }
  HK_Graphic_Document *opened = nullptr;
  const char *failure = nullptr;
  uint32_t status = 0;
  // The path comes from the request: escaped for the log, and the name
  // asked for when it was refused (no path was made of it).
  const std::string shown = book_log_text(path.empty() ? book_requested_name(requested_parts()) : path);
  if (check == 1) {
    KOF_console_notice_printf("Document book at path: %s does not exist!\n", shown.c_str());
    failure = book_missing_text;
    status = NEV_STATUS_NOT_FOUND;
  } else {
    // A book holding a FIFO, device or socket, or a link out of it, is
    // refused before the books' lock is taken: reading such a file could
    // wait forever while every other book request waits on the lock.
    const std::string refusal = check == 0 ? KOF_folder_tree_refusal(path) : std::string();
    if (!refusal.empty())
      KOF_console_printf("Document book at path: %s is refused: %s\n", path.c_str(), refusal.c_str());
    else if (check == 0)
      opened = DRU_open_book_document(document_path);
    if (!opened) {
      KOF_console_printf("Document book at path: %s cannot be read!\n", shown.c_str());
      failure = book_unreadable_text;
      status = NEV_STATUS_INTERNAL_ERROR;
    }
  }
  if (view) {
    drop_view();
    if (error_page) error_page->DRU_end_request();
  }
  if (!opened) {
    is_loaded = 0;
    show_failure(failure);
    failure_status = status;
    return false;
  }
  // The page the book was saved on, unless the request names one; a page
  // beyond the book's last is not made up as an empty one.
  uint32_t saved_page = 1;
  {
    std::lock_guard<Book_Fifo_Lock> hold(book_document_lock);
    saved_page = book_saved_page(opened);
  }
  const uint32_t page = requested_page ? requested_page : saved_page;
  if (page == DRU_NO_SUCH_PAGE || page > opened->get_KOTN_highest_page_number()) {
    if (page == DRU_NO_SUCH_PAGE)
      KOF_console_printf("Document book at path: %s has no such page!\n", shown.c_str());
    else
      KOF_console_notice_printf("Document book at path: %s has no page %u!\n", shown.c_str(), page);
    {
      std::lock_guard<Book_Fifo_Lock> hold(book_document_lock);
      opened->KOF_release();
    }
    is_loaded = 0;
    show_failure(book_no_page_text);
    failure_status = NEV_STATUS_NOT_FOUND;
    return false;
  }
  document = opened;
  shown_page = page;
  is_loaded = 1;
  return true;
}

void DRU_Document_Book_Image_Maker::show_failure(const char *text) {
  DRU_report_severe_error(text);
  // Asked for at the default size (or at none), the notice gets a page it
  // fits on.
  if ((is_default_size || !(image_width >= 1 && image_height >= 1)) && error_page) {
    image_width = float(DRU_DEFAULT_ERROR_PAGE_WIDTH);
    image_height = std::max(1.0f, float(std::ceil(error_page->DRU_height_for_width(image_width))));
  }
  DRU_Image_Maker::DRU_make_default_view();
}

void DRU_Document_Book_Image_Maker::page_output_size(uint32_t *width, uint32_t *height) const {
  *width = uint32_t(image_width);
  *height = uint32_t(image_height);
  HK_Graphic_View *page = document ? document->get_HK_page_view() : nullptr;
  if (!is_default_size || !page) return;
  const double page_width = page->KOI_bounds.maximum.x - page->KOI_bounds.minimum.x;
  const double page_height = page->KOI_bounds.maximum.y - page->KOI_bounds.minimum.y;
  if (page_width >= 1 && page_height >= 1) {
    *width = uint32_t(std::min(std::lround(page_width), long(DRU_MAXIMUM_IMAGE_SIDE)));
    *height = uint32_t(std::min(std::lround(page_height), long(DRU_MAXIMUM_IMAGE_SIDE)));
  }
}

bool DRU_Document_Book_Image_Maker::render_book_page(uint32_t kind, KOF_String *output) const {
  if (!document || !is_loaded) return false;
  uint32_t width = 0, height = 0;
  page_output_size(&width, &height);
  std::lock_guard<Book_Fifo_Lock> hold(book_document_lock);
  return HK_render_document_page(document, shown_page, kind, width, height, output) == 1;
}

KOF_Bytes *DRU_Document_Book_Image_Maker::DRU_encoded_image() {
  if (encoded_image) return encoded_image;
  const int32_t type = request ? request->get_DRU_image_output_type() : DRU_OUTPUT_DEFAULT;
  ZQP_Image_Format format = ZQP_IMAGE_PNG;
  ZQP_Image_Write_Options options;
  if (!DRU_image_encoding_for_output_type(type, &format, &options) || !document || !is_loaded) return nullptr;
  uint32_t width = 0, height = 0;
  page_output_size(&width, &height);
  // Only the drawing holds the book lock: the encoding (most of a page's
  // time) runs beside the other delegates' requests.
  ZQP_Bitmap bitmap;
  {
    std::lock_guard<Book_Fifo_Lock> hold(book_document_lock);
    if (!HK_draw_document_page_pixels(document, shown_page, width, height, &bitmap)) return nullptr;
  }
  std::vector<uint8_t> bytes;
  if (!ZQP_image_write(bitmap, format, options, &bytes) || bytes.empty()) return nullptr;
  encoded_image = (new KOF_Bytes)->KOF_bytes_init_with_elements_count(bytes.data(), uint32_t(bytes.size()));
  return encoded_image;
}

void DRU_Document_Book_Image_Maker::DRU_write_svg_output(KOF_String *output) {
  if (!render_book_page(HK_PAGE_OUTPUT_SVG, output)) DRU_Image_Maker::DRU_write_svg_output(output);
}

void DRU_Document_Book_Image_Maker::DRU_write_pdf_output(KOF_String *output) {
  if (!render_book_page(HK_PAGE_OUTPUT_PDF, output)) DRU_Image_Maker::DRU_write_pdf_output(output);
}

KOT_View_Master *DRU_Document_Book_Image_Maker::get_DRU_output_view() {
  if (document && is_loaded)
    if (auto *master = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget())) return master;
  return DRU_Image_Maker::get_DRU_output_view();
}

void DRU_Document_Book_Image_Maker::DRU_write_document_output(KOF_String *output) {
  std::lock_guard<Book_Fifo_Lock> hold(book_document_lock);
  DRU_Image_Maker::DRU_write_document_output(output);
}

void DRU_Document_Book_Image_Maker::DRU_write_definition_output(KOF_String *output) {
  std::lock_guard<Book_Fifo_Lock> hold(book_document_lock);
  DRU_Image_Maker::DRU_write_definition_output(output);
}

void DRU_Document_Book_Image_Maker::DRU_make_default_view() { load_book(); }

void DRU_Document_Book_Image_Maker::DRU_render() {
  if (is_loaded) return;
  if (error_page) error_page->DRU_clear_errors();
  DRU_make_default_view();
  DRU_find_group_graphic();
  if (error_page && error_page->DRU_shown_text()) error_page->DRU_draw_on_view();
}

void DRU_Document_Book_Image_Maker::DRU_find_group_graphic() {
  group_graphic = nullptr;
  auto *master = document && is_loaded ? dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget()) : nullptr;
  auto *root = master ? dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_root_layer()) : nullptr;
  if (!root || !root->get_KOT_name_part()) return;
  ZQ_Ref<KOF_Widestring> name((new KOF_Widestring)->KOF_init_from_utf8(DRU_GROUP_GRAPHIC_NAME));
  group_graphic = dynamic_cast<KOT_Graphic_Master *>(root->get_KOT_name_part()->HK_graphic_named(name.get()));
}

void DRU_Document_Book_Image_Maker::DRU_end_request() {
  is_loaded = 0;
  requested_page = 0;
  drop_book();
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

void DRU_Folder_Book_Image_Maker::set_DRU_default_document_deployment_folder(KOF_String *folder) {
  std::lock_guard<Book_Fifo_Lock> hold(book_document_lock);
  book_default_deployment_folder = folder ? KOF_text(folder) : std::string();
}

std::string DRU_Folder_Book_Image_Maker::DRU_default_document_deployment_folder() {
  std::lock_guard<Book_Fifo_Lock> hold(book_document_lock);
  return book_default_deployment_folder.empty() ? std::string(DRU_DEFAULT_DOCUMENT_DEPLOYMENT_FOLDER)
                                                : book_default_deployment_folder;
}

DRU_Document_Image_Maker *DRU_Document_Image_Maker::init_DRU_with_request(DRU_Page_View_Request *owner) {
  DRU_Folder_Book_Image_Maker::init_DRU_with_request(owner);
  const std::string fallback = DRU_default_document_deployment_folder();
  take_folder_settings(DRU_DOCUMENT_DEPLOYMENT_FOLDER_KEY, fallback.c_str(), DRU_DOCUMENT_DEVELOPMENT_FOLDER_KEY);
  return this;
}

namespace {

// The books served by name while they are open: name and absolute path,
// in the order they were opened.
struct Open_Book {
  std::string name, path;
};
std::mutex open_books_lock;
std::vector<Open_Book> &open_books = *new std::vector<Open_Book>;

// The file name of the path without its book extension ("" for none).
std::string open_book_stem(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string extension = std::string(".") + DRU_BOOK_EXTENSION;
  if (name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
    name.resize(name.size() - extension.size());
  return name == "." || name == ".." ? std::string() : name;
}

}  // namespace

KOF_String *DRU_Document_Image_Maker::DRU_serve_open_book(KOF_String *path) {
  if (!path || !path->length) return nullptr;
  std::string text = KOF_text(path);
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  const std::string stem = open_book_stem(text);
  if (stem.empty() || text.front() != '/') return nullptr;
  std::lock_guard<std::mutex> hold(open_books_lock);
  for (const Open_Book &book : open_books)
    if (book.path == text) return KOF_new_string(book.name.c_str());
  std::string name = stem;
  auto taken = [](const std::string &wanted) {
    return std::any_of(open_books.begin(), open_books.end(), [&](const Open_Book &book) { return book.name == wanted; });
  };
  for (uint32_t number = 2; taken(name); ++number) name = stem + "-" + std::to_string(number);
  open_books.push_back(Open_Book{name, text});
  return KOF_new_string(name.c_str());
}

std::string DRU_Document_Image_Maker::DRU_book_refusal(const std::string &path) {
  if (path.empty()) return "no path is given";
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->KOF_set_path_text(path.c_str());
  file->KOF_refresh_attributes();
  switch (HK_Graphic_Document::HK_check_book_quiet_level(file.get(), 3)) {
    case KOT_BOOK_CHECK_IS_BOOK: break;
    case KOT_BOOK_CHECK_MISSING: return "there is no file or folder at that path";
    default:
      if (file->get_KOF_file_type() != KOF_FILE_TYPE_DIRECTORY)
        return std::string("it is a file, not a book (a book is a folder such as \"report.") + DRU_BOOK_EXTENSION +
               "\")";
      return "the folder is not a book (it has no readable \"format\" file)";
  }
  // The refusal names files of the book: outside text, escaped for a log.
  return KOF_log_escaped(KOF_folder_tree_refusal(path));
}

void DRU_Document_Image_Maker::DRU_stop_serving_open_book(KOF_String *path) {
  if (!path) return;
  std::string text = KOF_text(path);
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  std::lock_guard<std::mutex> hold(open_books_lock);
  open_books.erase(std::remove_if(open_books.begin(), open_books.end(),
                                  [&](const Open_Book &book) { return book.path == text; }),
                   open_books.end());
}

KOF_String *DRU_Document_Image_Maker::DRU_new_open_book_path_named(KOF_String *name) {
  if (!name || !name->length) return nullptr;
  const std::string_view wanted = KOF_view(name);
  std::lock_guard<std::mutex> hold(open_books_lock);
  for (const Open_Book &book : open_books)
    if (book.name == wanted) return KOF_new_string(book.path.c_str());
  return nullptr;
}

void DRU_Document_Image_Maker::DRU_make_default_view() {
  // Only a name alone (one component, no folder) names an open book.
  const std::vector<std::string> parts = requested_parts();
  size_t named = 0;
  std::string name;
  for (const std::string &part : parts)
    if (!part.empty() && part.find('=') == std::string::npos) {
      ++named;
      name = part;
    }
  if (named == 1 && name.find('/') == std::string::npos) {
    ZQ_Ref<KOF_String> wanted(KOF_new_string(name.c_str()));
    if (ZQ_Ref<KOF_String> path(DRU_new_open_book_path_named(wanted.get())); path) {
      book_set_text(document_path, KOF_view(path.get()));
      load_book();
      return;
    }
  }
  DRU_Folder_Book_Image_Maker::DRU_make_default_view();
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
  if (error_page && !is_loaded) error_page->DRU_draw_on_view();
}
