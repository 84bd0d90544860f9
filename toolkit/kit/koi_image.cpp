#include "toolkit/kit/koi_image.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <list>
#include <mutex>
#include <string_view>

#include "foundation/base/kof_number_text.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "platform/graphics/zqp_graphics.h"
#include "toolkit/coding/kot_once.h"
#include "toolkit/kit/kot_bundle_loader.h"

namespace {

KOT_Once image_once("KOI_Image");

KOF_String *owned_copy(KOF_C_String text) {
  KOF_String *string = (new KOF_String)->KOF_init();
  string->KOF_copy_c_string(text);
  return string;
}
KOF_String *g_png_type = nullptr;
KOF_String *g_jpg_type = nullptr;

void make_resource_types() {
  KOT_run_once(image_once, [] {
    g_png_type = owned_copy(KOF_C_String{"png", 3});
    g_jpg_type = owned_copy(KOF_C_String{"jpg", 3});
  });
}

const uint8_t k_png_signature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

bool begins(const uint8_t *bytes, uint32_t length, const void *prefix, uint32_t prefix_length) {
  return length >= prefix_length && memcmp(bytes, prefix, prefix_length) == 0;
}

bool is_png(const uint8_t *b, uint32_t n) { return n > 8 && begins(b, n, k_png_signature, 8); }
bool is_svg(const uint8_t *b, uint32_t n) { return n >= 5 && begins(b, n, "<svg", 4); }
bool is_pdf(const uint8_t *b, uint32_t n) { return n >= 6 && begins(b, n, "%PDF-", 5); }

bool is_name_character(uint8_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == ':' || c == '.';
}

// The value of the first attribute named exactly `keyword`: after the name,
// up to and including the next "=", blanks, an optional double quote, then
// a decimal number (units end it). 0 when there is none.
double svg_attribute(std::string_view text, std::string_view keyword) {
  size_t at = 0;
  for (;;) {
    at = text.find(keyword, at);
    if (at == std::string_view::npos) return 0;
    bool starts_name = at == 0 || !is_name_character(uint8_t(text[at - 1]));
    size_t end = at + keyword.size();
    bool ends_name = end >= text.size() || !is_name_character(uint8_t(text[end]));
    if (starts_name && ends_name) break;
    at = end;
  }
  size_t i = text.find('=', at + keyword.size());
  i = i == std::string_view::npos ? text.size() : i + 1;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && text[i] == '"') ++i;
  double value = 0;
  uint32_t count = uint32_t(std::min<size_t>(31, text.size() - i));
  if (count == 0 || KOF_double_from_text(text.data() + i, count, &value) == 0 || !std::isfinite(value)) return 0;
  return value;
}

std::atomic<uint64_t> g_picture_pixel_budget{KOI_DEFAULT_PICTURE_PIXEL_BUDGET};
std::atomic<uint64_t> g_picture_memory_budget{KOI_DEFAULT_PICTURE_MEMORY_BUDGET};
std::atomic<uint64_t> g_picture_memory_held{0};
thread_local KOI_Picture_Account *t_picture_account = nullptr;

// Takes `bytes` of the budget when they fit beside what is held.
bool take_room(std::atomic<uint64_t> &held, uint64_t budget, uint64_t bytes) {
  uint64_t now = held.load();
  do {
    if (bytes > budget || now > budget - bytes) return false;
  } while (!held.compare_exchange_weak(now, now + bytes));
  return true;
}

}  // namespace

struct KOI_Picture_Account {
  std::atomic<uint32_t> count{1};
  std::atomic<uint64_t> held{0};
  uint64_t budget = 0;
};

namespace {

std::atomic<uint64_t> g_source_pixels_decoded{0};
thread_local KOI_Picture_Decode_Meter *t_decode_meter = nullptr;

// Pictures whose pixels are at most this many are kept whole while the
// budgets have room (icons, cursors, small placed pictures); larger ones
// keep only copies at the sizes they are drawn at.
constexpr uint64_t k_keep_whole_pixels = 1024 * 1024;
// The longest side of the copy a large picture is checked with as it is
// made (and which small drawings of it, thumbnails, then use).
constexpr uint32_t k_check_side = 256;

// What one decoded picture took from the budgets, given back when its
// pixels are freed.
struct Charge {
  uint64_t bytes;
  KOI_Picture_Account *account;  // retained while charged
};

void give_back(uint64_t bytes, KOI_Picture_Account *account) {
  g_picture_memory_held.fetch_sub(bytes);
  if (account) account->held.fetch_sub(bytes);
}

void charge_gone(void *info) {
  auto *charge = static_cast<Charge *>(info);
  give_back(charge->bytes, charge->account);
  KOI_picture_account_release(charge->account);
  delete charge;
}

// Copies of large pictures at the sizes they were drawn at, most recently
// used first; each holds a reference to its pixels, whose charge stays
// taken while they live. Copies are let go, the least recently used first,
// when a decode finds no room in a budget.
struct Drawn_Copy {
  const KOI_Image *owner;
  ZQP_Image *picture;
  uint32_t width, height;
  KOI_Picture_Account *account;  // what its pixels were charged to (not retained)
};
std::mutex g_copies_lock;
std::list<Drawn_Copy> g_copies;

// Lets go of the least recently used copy charged to `account` (any copy
// for nil); false when there is none.
bool let_go_of_a_copy(KOI_Picture_Account *account) {
  ZQP_Image *picture = nullptr;
  {
    std::lock_guard<std::mutex> guard(g_copies_lock);
    for (auto it = g_copies.end(); it != g_copies.begin();) {
      --it;
      if (account && it->account != account) continue;
      picture = it->picture;
      g_copies.erase(it);
      break;
    }
  }
  if (!picture) return false;
  ZQP_image_release(picture);
  return true;
}

void forget_copies_of(const KOI_Image *owner) {
  std::vector<ZQP_Image *> gone;
  {
    std::lock_guard<std::mutex> guard(g_copies_lock);
    for (auto it = g_copies.begin(); it != g_copies.end();) {
      if (it->owner == owner) {
        gone.push_back(it->picture);
        it = g_copies.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (ZQP_Image *picture : gone) ZQP_image_release(picture);
}

// Takes `bytes` from the program's budget and the account's, letting go
// of drawn copies while either has no room; false, holding nothing, when
// no copy is left to let go of.
bool take_charge(uint64_t bytes, KOI_Picture_Account *account) {
  for (;;) {
    if (take_room(g_picture_memory_held, g_picture_memory_budget.load(), bytes)) {
      if (!account || take_room(account->held, account->budget, bytes)) return true;
      g_picture_memory_held.fetch_sub(bytes);
      if (!let_go_of_a_copy(account)) return false;
      continue;
    }
    if (!let_go_of_a_copy(nullptr)) return false;
  }
}

// The picture of PNG or JPEG bytes read toward want_width x want_height
// (0 x 0: whole) with everything the decode takes charged while it lives:
// the decoder's working memory until it ends, the pixels until they are
// freed. Nil when there is no room, or the bytes do not decode; a picture
// whose header gives more pixels than the pixel budget is never decoded.
ZQP_Image *decode(const uint8_t *bytes, uint32_t length, ZQP_Image_Format format, uint32_t want_width = 0,
                  uint32_t want_height = 0, bool *no_room = nullptr) {
  if (no_room) *no_room = false;
  ZQP_Reduced_Plan plan;
  if (!ZQP_image_plan_reduced(bytes, length, format, want_width, want_height, &plan) ||
      uint64_t(plan.source_width) * plan.source_height > g_picture_pixel_budget.load())
    return nullptr;
  const uint64_t pixel_bytes = uint64_t(plan.width) * plan.height * 4;
  KOI_Picture_Account *account = t_picture_account;
  if (!take_charge(pixel_bytes + plan.working_bytes, account)) {
    if (no_room) *no_room = true;
    return nullptr;
  }
  g_source_pixels_decoded.fetch_add(uint64_t(plan.source_width) * plan.source_height);
  if (t_decode_meter) t_decode_meter->KOI_picture_decoded(pixel_bytes + plan.working_bytes);
  ZQP_Image *picture = ZQP_image_from_reduced_plan(bytes, length, plan);
  give_back(plan.working_bytes, account);
  if (!picture) {
    give_back(pixel_bytes, account);
    return nullptr;
  }
  KOI_picture_account_retain(account);
  ZQP_image_when_gone(picture, charge_gone, new Charge{pixel_bytes, account});
  return picture;
}

ZQP_Image_Format format_of_type(int32_t type) { return type == KOT_IMAGE_TYPE_PNG ? ZQP_IMAGE_PNG : ZQP_IMAGE_JPEG; }

}  // namespace

uint64_t KOI_set_picture_pixel_budget(uint64_t pixels) {
  return g_picture_pixel_budget.exchange(pixels ? pixels : KOI_DEFAULT_PICTURE_PIXEL_BUDGET);
}
uint64_t KOI_picture_pixel_budget() { return g_picture_pixel_budget.load(); }
uint64_t KOI_set_picture_memory_budget(uint64_t bytes) {
  return g_picture_memory_budget.exchange(bytes ? bytes : KOI_DEFAULT_PICTURE_MEMORY_BUDGET);
}
uint64_t KOI_picture_memory_budget() { return g_picture_memory_budget.load(); }
uint64_t KOI_picture_memory_held() { return g_picture_memory_held.load(); }

KOI_Picture_Account *KOI_picture_account_create(uint64_t budget) {
  auto *account = new KOI_Picture_Account;
  account->budget = budget;
  return account;
}
void KOI_picture_account_retain(KOI_Picture_Account *account) {
  if (account) account->count.fetch_add(1);
}
void KOI_picture_account_release(KOI_Picture_Account *account) {
  if (account && account->count.fetch_sub(1) == 1) delete account;
}
uint64_t KOI_picture_account_held(const KOI_Picture_Account *account) { return account ? account->held.load() : 0; }
uint64_t KOI_picture_account_budget(const KOI_Picture_Account *account) { return account ? account->budget : 0; }

KOI_Picture_Account_Scope::KOI_Picture_Account_Scope(KOI_Picture_Account *account) : previous_(t_picture_account) {
  t_picture_account = account;
}
KOI_Picture_Account_Scope::~KOI_Picture_Account_Scope() { t_picture_account = previous_; }

KOI_Picture_Decode_Meter_Scope::KOI_Picture_Decode_Meter_Scope(KOI_Picture_Decode_Meter *meter)
    : previous_(t_decode_meter) {
  t_decode_meter = meter;
}
KOI_Picture_Decode_Meter_Scope::~KOI_Picture_Decode_Meter_Scope() { t_decode_meter = previous_; }

uint64_t KOI_picture_source_pixels_decoded() { return g_source_pixels_decoded.load(); }

uint64_t KOI_picture_drawn_copy_bytes() {
  std::lock_guard<std::mutex> guard(g_copies_lock);
  uint64_t bytes = 0;
  for (const Drawn_Copy &copy : g_copies) bytes += uint64_t(copy.width) * copy.height * 4;
  return bytes;
}

extern "C" int32_t KOT_image_type_for_path(KOF_String *path) {
  if (!path) return 0;
  std::string_view text = path->KOF_string_view();
  size_t dot = text.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == text.size()) return 0;
  std::string_view extension = text.substr(dot + 1);
  static const struct {
    const char *extension;
    int32_t type;
  } table[] = {{"gif", 4}, {"jpeg", 2}, {"jpg", 2}, {"pdf", 5}, {"png", 3}, {"svg", 6}, {"tiff", 1}};
  for (const auto &entry : table)
    if (extension == entry.extension) return entry.type;
  return 0;
}

extern "C" int32_t KOT_image_type_for_bytes(KOF_Bytes *bytes) {
  if (!bytes || !bytes->elements) return 0;
  const uint8_t *b = bytes->elements;
  uint32_t n = bytes->length;
  if (n >= 3 && b[0] == 0xFF && b[1] == 0xD8) return KOT_IMAGE_TYPE_JPEG;
  if (is_svg(b, n)) return KOT_IMAGE_TYPE_SVG;
  if (n >= 7 && begins(b, n, "GIF89a", 6)) return KOT_IMAGE_TYPE_GIF;
  if (is_pdf(b, n)) return KOT_IMAGE_TYPE_PDF;
  if (is_png(b, n)) return KOT_IMAGE_TYPE_PNG;
  return KOT_IMAGE_TYPE_NONE;
}

extern "C" void KOT_svg_declared_size(const uint8_t *bytes, uint32_t length, double *width, double *height) {
  std::string_view text(reinterpret_cast<const char *>(bytes), bytes ? length : 0);
  *width = svg_attribute(text, "width");
  *height = svg_attribute(text, "height");
}

extern "C" void KOI_image_class_setup(int32_t command) {
  if (command == 1) make_resource_types();
}

// ---------------------------------------------------------------------------
// KOI_Image

// By hand: the spellings these operations are sent by put one colon
// for arguments the generator counts apart (a size, a point, a text and
// its length), so the generator cannot enter them.
static const ZQ_Method_Entry k_koi_image_spelled_methods[] = {
    ZQ_METHOD("KOI_init_with_size:", &KOI_Image::sent_init_with_size),
};

ZQ_DEFINE_CLASS(KOI_Image, KOI_Object, k_koi_image_spelled_methods, {})

KOI_Image *KOI_Image::KOF_init() {
  KOI_Object::KOF_init();
  return this;
}

KOI_Image::~KOI_Image() {
  forget_copies_of(this);
  if (KOI_data && KOI_is_data_retained) ZQP_image_release(KOI_data);
  if (KOI_data_bytes) KOI_data_bytes->KOF_release();
  if (KOI_name) KOI_name->KOF_release();
  if (KOI_draw_context_bytes) KOI_draw_context_bytes->KOF_release();
}

ZQ_Class *KOI_Image::KOI_exposed_class() { return KOF_class_record(); }

KOI_Image *KOI_Image::KOI_image_with_name(KOF_String *) { return nullptr; }

KOI_Image *KOI_Image::KOI_image_from_name_resource_name_collection(KOF_String *name, KOF_String *resource_name,
                                                                   KOT_Bundle_Loader *collection) {
  if (!name || !collection) return nullptr;
  make_resource_types();
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  collection->KOT_get_path_for_resource_of_type_in_directory(file.get(), name, g_png_type, resource_name);
  if (!file->exists) collection->KOT_get_path_for_resource_of_type_in_directory(file.get(), name, g_jpg_type,
                                                                               resource_name);
  if (!file->exists) return nullptr;
  return (new KOI_Image)->KOI_init_with_contents_of_file_manager(file.get());
}

KOI_Image *KOI_Image::KOI_image_from_name_resource_name_collection_name_user_facilities(
    KOF_String *name, KOF_String *resource_name, KOF_String *collection_name, ZQ_Root *user_facility) {
  if (!user_facility) return nullptr;
  ZQ_Root *loader = nullptr;
  void *args[] = {&collection_name};
  if (!user_facility->KOF_perform_selector_with_arguments(ZQ_SEL("KOT_nib_loader_for_bundle:"), "@@", args,
                                                          &loader))
    return nullptr;
  auto *collection = dynamic_cast<KOT_Bundle_Loader *>(loader);
  return collection ? KOI_image_from_name_resource_name_collection(name, resource_name, collection) : nullptr;
}

KOI_Image *KOI_Image::KOI_init_with_size(double width, double height) {
  KOF_init();
  KOI_length = {width, height};
  return this;
}

KOI_Image *KOI_Image::KOI_init_with_contents_of_path(KOF_String *path) {
  ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
  file->set_KOF_path(path);
  file->KOF_refresh_attributes();
  return KOI_init_with_contents_of_file_manager(file.get());
}

KOI_Image *KOI_Image::KOI_init_with_contents_of_file_manager(KOF_File *file) {
  KOF_init();
  if (!file || file->size == 0 || file->size >= 0xFFFFFFFFu) return finish_loading(nullptr, 0);
  ZQ_Ref<KOF_Bytes> bytes((new KOF_Bytes)->KOF_init_with_capacity(uint32_t(file->size)));
  file->KOF_read_contents_into_bytes(bytes.get());
  if (bytes->length == 0) return finish_loading(nullptr, 0);
  return finish_loading(bytes.take(), KOT_image_type_for_path(file->get_KOF_path()));
}

KOI_Image *KOI_Image::KOI_init_with_bytes_type(KOF_Bytes *bytes, int32_t type) {
  KOF_init();
  if (!bytes || bytes->length == 0) return finish_loading(nullptr, 0);
  KOF_Bytes *copy = (new KOF_Bytes)->KOF_init_with_length(bytes->length);
  memcpy(copy->elements, bytes->elements, bytes->length);
  return finish_loading(copy, type);
}

// Whether PNG or JPEG bytes hold a picture: a small one is decoded whole
// (and kept, the budgets having room); a large one is checked with a small
// copy, which stays among the drawn copies. Where the budgets have no room
// for even that, the header's word is taken and drawing decodes it later.
// `width` and `height` are set from the header.
bool KOI_Image::read_picture(const uint8_t *bytes, uint32_t length, int32_t type, ZQP_Image **whole,
                             uint32_t *width, uint32_t *height) {
  *whole = nullptr;
  const ZQP_Image_Format format = format_of_type(type);
  if (type == KOT_IMAGE_TYPE_PNG && !is_png(bytes, length)) return false;
  uint32_t w = 0, h = 0;
  if (!ZQP_image_read_size(bytes, length, format, &w, &h) || w == 0 || h == 0) return false;
  if (uint64_t(w) * h > g_picture_pixel_budget.load()) return false;
  *width = w;
  *height = h;
  if (uint64_t(w) * h <= k_keep_whole_pixels) {
    if ((*whole = decode(bytes, length, format))) return true;
  }
  const double scale = double(k_check_side) / double(std::max(w, h));
  const uint32_t want_w = scale < 1 ? std::max(1u, uint32_t(std::ceil(w * scale))) : w;
  const uint32_t want_h = scale < 1 ? std::max(1u, uint32_t(std::ceil(h * scale))) : h;
  bool no_room = false;
  ZQP_Image *check = decode(bytes, length, format, want_w, want_h, &no_room);
  // No room to check it: judged by its header until it is drawn.
  if (!check) return no_room;
  if (uint64_t(w) * h <= k_keep_whole_pixels) {
    ZQP_image_release(check);
  } else {
    std::lock_guard<std::mutex> guard(g_copies_lock);
    g_copies.push_front(Drawn_Copy{this, check, ZQP_image_pixel_width(check), ZQP_image_pixel_height(check),
                                   t_picture_account});
  }
  return true;
}

// Takes over `bytes` (nil: type 0).
KOI_Image *KOI_Image::finish_loading(KOF_Bytes *bytes, int32_t hint) {
  forget_copies_of(this);
  int32_t type = KOT_IMAGE_TYPE_NONE;
  ZQP_Image *image = nullptr;
  uint32_t width = 0, height = 0;
  if (bytes) {
    const uint8_t *b = bytes->elements;
    uint32_t n = bytes->length;
    if (hint == KOT_IMAGE_TYPE_JPEG && read_picture(b, n, KOT_IMAGE_TYPE_JPEG, &image, &width, &height))
      type = KOT_IMAGE_TYPE_JPEG;
    else if (hint == KOT_IMAGE_TYPE_PNG && read_picture(b, n, KOT_IMAGE_TYPE_PNG, &image, &width, &height))
      type = KOT_IMAGE_TYPE_PNG;
    else if (hint == KOT_IMAGE_TYPE_PDF && is_pdf(b, n)) type = KOT_IMAGE_TYPE_PDF;
    else if (hint == KOT_IMAGE_TYPE_SVG && is_svg(b, n)) type = KOT_IMAGE_TYPE_SVG;
    if (type == KOT_IMAGE_TYPE_NONE) {
      if (is_svg(b, n)) type = KOT_IMAGE_TYPE_SVG;
      else if (is_pdf(b, n)) type = KOT_IMAGE_TYPE_PDF;
    }
    if (type == KOT_IMAGE_TYPE_NONE) {
      if (is_png(b, n) && read_picture(b, n, KOT_IMAGE_TYPE_PNG, &image, &width, &height)) type = KOT_IMAGE_TYPE_PNG;
      else if (read_picture(b, n, KOT_IMAGE_TYPE_JPEG, &image, &width, &height)) type = KOT_IMAGE_TYPE_JPEG;
    }
  }
  if (KOI_name) KOI_name->KOF_release();
  KOI_name = nullptr;
  if (KOI_draw_context_bytes) KOI_draw_context_bytes->KOF_release();
  KOI_draw_context_bytes = nullptr;
  KOI_does_scale_when_resized = 0;
  if (KOI_data && KOI_is_data_retained) ZQP_image_release(KOI_data);
  if (KOI_data_bytes) KOI_data_bytes->KOF_release();
  KOI_data_bytes = nullptr;
  KOI_data_type = type;
  KOI_data = image;
  if (type == KOT_IMAGE_TYPE_NONE) {
    forget_copies_of(this);
    if (bytes) bytes->KOF_release();
    KOI_data_bytes = nullptr;
    KOI_is_data_retained = 0;
    KOI_length = {0, 0};
    return this;
  }
  KOI_data_bytes = bytes;
  KOI_is_data_retained = 1;
  if (type == KOT_IMAGE_TYPE_PNG || type == KOT_IMAGE_TYPE_JPEG) KOI_length = {double(width), double(height)};
  else if (type == KOT_IMAGE_TYPE_PDF) KOI_length = {100, 100};
  else KOT_svg_declared_size(bytes->elements, bytes->length, &KOI_length.x, &KOI_length.y);
  return this;
}

ZQP_Image *KOI_Image::KOI_retained_picture() { return KOI_retained_picture_width_height(0, 0); }

ZQP_Image *KOI_Image::KOI_retained_picture_width_height(uint32_t width, uint32_t height) {
  if (KOI_data) return ZQP_image_retain(KOI_data);
  if (!KOI_data_bytes || !KOI_data_bytes->length) return nullptr;
  if (KOI_data_type != KOT_IMAGE_TYPE_PNG && KOI_data_type != KOT_IMAGE_TYPE_JPEG) return nullptr;
  const uint32_t own_w = uint32_t(KOI_length.x), own_h = uint32_t(KOI_length.y);
  const uint32_t want_w = width == 0 || width > own_w ? own_w : width;
  const uint32_t want_h = height == 0 || height > own_h ? own_h : height;
  {
    // A copy at least as large as wanted, and not more than about twice
    // as large (or no larger than the check copy, which small drawings
    // such as thumbnails share), serves; the one found becomes the most
    // recently used.
    std::lock_guard<std::mutex> guard(g_copies_lock);
    for (auto it = g_copies.begin(); it != g_copies.end(); ++it) {
      if (it->owner != this || it->width < want_w || it->height < want_h) continue;
      if (it->width > 2 * want_w + 2 && it->height > 2 * want_h + 2 &&
          std::max(it->width, it->height) > k_check_side)
        continue;
      g_copies.splice(g_copies.begin(), g_copies, it);
      return ZQP_image_retain(it->picture);
    }
  }
  ZQP_Image *picture =
      decode(KOI_data_bytes->elements, KOI_data_bytes->length, format_of_type(KOI_data_type), want_w, want_h);
  if (!picture) return nullptr;
  std::vector<ZQP_Image *> gone;
  {
    // The image keeps its two most recent copies.
    std::lock_guard<std::mutex> guard(g_copies_lock);
    g_copies.push_front(Drawn_Copy{this, ZQP_image_retain(picture), ZQP_image_pixel_width(picture),
                                   ZQP_image_pixel_height(picture), t_picture_account});
    int kept = 0;
    for (auto it = g_copies.begin(); it != g_copies.end();) {
      if (it->owner == this && ++kept > 2) {
        gone.push_back(it->picture);
        it = g_copies.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (ZQP_Image *old : gone) ZQP_image_release(old);
  return picture;
}

KOI_Image *KOI_Image::KOI_init_with_cg_image_scale(ZQP_Image *image, double) {
  KOF_init();
  KOI_data = ZQP_image_retain(image);
  KOI_data_type = KOT_IMAGE_TYPE_IN_MEMORY;
  KOI_is_data_retained = 1;
  KOI_does_scale_when_resized = 0;
  KOI_length = {double(ZQP_image_pixel_width(image)), double(ZQP_image_pixel_height(image))};
  return this;
}

void KOI_Image::set_KOI_draw_context_bytes(KOF_Bytes *bytes) {
  if (KOI_draw_context_bytes == bytes) return;
  if (KOI_draw_context_bytes) KOI_draw_context_bytes->KOF_release();
  KOI_draw_context_bytes = bytes;
}

void KOI_Image::KOI_update_to_name(KOF_String *name) {
  KOF_C_String text = name ? name->KOF_c_string() : KOF_C_String{"", 0};
  if (KOI_name) KOI_name->KOF_copy_c_string(text);
  else KOI_name = owned_copy(text);
}

// ---------------------------------------------------------------------------
// KOI_Image_View

// By hand: the spellings these operations are sent by put one colon
// for arguments the generator counts apart (a size, a point, a text and
// its length), so the generator cannot enter them.
static const ZQ_Method_Entry k_koi_image_view_spelled_methods[] = {
    ZQ_METHOD("KOI_center_at_point:", &KOI_Image_View::sent_center_at_point),
};

ZQ_DEFINE_CLASS(KOI_Image_View, KOI_View, k_koi_image_view_spelled_methods, {})

KOI_Image_View *KOI_Image_View::KOF_init() {
  KOI_View::KOF_init();
  return this;
}

KOI_Image_View::~KOI_Image_View() {
  if (KOI_image) KOI_image->KOF_release();
}

ZQ_Class *KOI_Image_View::KOI_exposed_class() { return KOF_class_record(); }

void KOI_Image_View::KOI_update_using_image(KOI_Image *image) {
  if (image == KOI_image) return;
  if (image) image->KOF_retain();
  if (KOI_image) KOI_image->KOF_release();
  KOI_image = image;
}

void KOI_Image_View::KOI_center_at_point(double x, double y) {
  float width = float(KOI_frame.maximum.x - KOI_frame.minimum.x);
  float height = float(KOI_frame.maximum.y - KOI_frame.minimum.y);
  KOT_Point origin = {std::floor(x - width / 2.0), std::floor(y - height / 2.0)};
  KOI_update_to_frame({origin, {origin.x + width, origin.y + height}});
}

void KOI_Image_View::KOI_draw_using_context(KOT_Drawing_Device_Interface *context) {
  KOI_does_need_displayed = 0;
  if (KOI_is_hidden || !context) return;
  if (!(KOI_frame.minimum.x < KOI_frame.maximum.x) || !(KOI_frame.minimum.y < KOI_frame.maximum.y)) return;
  context->KOT_begin_embedded_view_kind_color_frame_bounds(this, 2, nullptr, KOI_frame, KOI_bounds);
  context->KOT_draw_image_composite_type_in_rectangle(KOI_image, 0, KOI_bounds);
  context->KOT_end_embedded_view_kind(this, 2);
}
