/*
 * Keeps a picture in two places: the source part owns a document link with the bytes, and the draw
 * part owns the image object built from them. Decoding the draw part ends in
 * HK_reload_image_from_link, which reaches the link through the master, so the source part has to
 * hold its link by then. A reload takes bytes already in the link first and otherwise goes to the
 * file, storing what it read back in the link. Drawing paints fill, stroke and picture in that
 * order. The link and image setters take over the caller's reference, while the path setter
 * copies.
 */
#include "engine/kinds/hk_image.h"

#include "arrays/families/kog_float_point_array.h"
#include "engine/kinds/hk_line.h"
#include "engine/kinds/internal/hk_kinds_support.h"
#include "engine/kinds/internal/hk_part_steps.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_kind_table.h"
#include "engine/render/hk_drawing_context.h"
#include "foundation/collections/kof_bytes.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_file.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/documents/kot_document_link.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_image.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_run_mode.h"

#include <cmath>
#include <cstring>
#include <mutex>

namespace {

// Files larger than this are not pictures a page shows; they are not read.
constexpr uint64_t k_image_file_cap = 256ull << 20;

// Encode and decode index this table by position, 0 for the kind and 1 for the link, so the order
// of the names has to stay.
KOF_String_List *image_source_keys() {
  return hk_kinds::kept([] { return hk_kinds::make_key_table({"image_kind", "image_link"}); });
}

// The values are positions in the table of image_draw_keys: a new key needs its name and its
// enumerator at the same place in both lists.
enum Image_Draw_Key : uint32_t { k_image_operation, k_image_alpha, k_image_size, k_image_scale, k_image_data_type };

KOF_String_List *image_draw_keys() {
  static std::once_flag once;
  static KOF_String_List *table = nullptr;
  std::call_once(once, [] {
    table = hk_kinds::make_key_table(
        {"image_composite_operation", "image_alpha", "image_size", "image_scale", "image_data_type"});
  });
  return table;
}

// The index is 0 for the edit part and 1 for the master, the two tables the template argument asks
// for.
KOF_String_List *image_placeholder_keys(int which) {
  return hk_kinds::kept([] { return hk_kinds::Placeholder_Tables<2>(); })[which];
}

HK_Kind_Descriptor *image_descriptor(uint8_t finish) {
  return hk_kinds::kept([&] { return hk_kinds::describe_edit("HK_Image_Edit", finish); });
}

// Each name stands with its length without the terminator, as "HK_Image" with 8, so renaming a
// class means changing the number too. The position in the table decides which part a name is for;
// null entries hold the places this kind does not fill.
HK_Class_Information *image_record() {
  static const HK_Class_Name_Entry table[HK_CLASS_INFORMATION_COUNT] = {
      {"HK_Image", 8},         {"HK_Image_Source", 15}, {"HK_Image_Draw", 13},
      {nullptr, 0},            {nullptr, 0},            {nullptr, 0},
      {"HK_Image_Script", 15}, {"HK_Image_Edit", 13},   HK_UNDEFINED_CLASS(HK_Image_Control),
      {nullptr, 0},            {"ZQPUBLIC_Image", 14}};
  return HK_engine_class_information_for_run_mode(table);
}

// The caller owns the string that comes back; the callers here wrap it in a ZQ_Ref at once.
KOF_String *image_c_string(const char *text) {
  auto *s = (new KOF_String)->KOF_init_with_capacity(static_cast<uint32_t>(std::strlen(text)) + 1);
  s->KOF_append_characters_length(text, static_cast<uint32_t>(std::strlen(text)));
  return s;
}

// The data type of a path by its extension, as the kit names them.
uint32_t image_type_of_path(KOF_String *path) {
  // Zero and negative answers both become 0, meaning no type. Without the test a -1 would turn
  // into 4294967295 in the unsigned result.
  const int32_t t = path ? KOT_image_type_for_path(path) : 0;
  return t > 0 ? static_cast<uint32_t>(t) : 0;
}

// TIFF has no detection by bytes in the kit; its two byte orders.
bool image_bytes_are_tiff(const KOF_Bytes *b) {
  // The length test comes first because four bytes are indexed below it. Little-endian files begin
  // with "II", 42, 0 and big-endian ones with "MM", 0, 42.
  if (!b || b->length < 4) return false;
  const uint8_t *e = b->elements;
  return (e[0] == 'I' && e[1] == 'I' && e[2] == 42 && e[3] == 0) || (e[0] == 'M' && e[1] == 'M' && e[2] == 0 && e[3] == 42);
}

// Reads the whole file when it exists, is not empty and is not huge.
KOF_Bytes *image_read_file(KOF_File *file) {
  if (!file) return nullptr;
  // Refreshed first, so that the existence and size tests do not rest on attributes read earlier.
  file->KOF_refresh_attributes();
  // The cap also keeps the cast to 32 bits exact: it is 268435456 bytes, and a file of just that
  // size is still read.
  if (!file->get_KOF_exists() || file->get_KOF_size() == 0 || file->get_KOF_size() > k_image_file_cap) return nullptr;
  auto *bytes = (new KOF_Bytes)->KOF_init_with_capacity(static_cast<uint32_t>(file->get_KOF_size()));
  file->KOF_read_contents_into_bytes(bytes);
  // A read that brought nothing is treated like a missing file, so callers get either null or at
  // least one byte, with a reference they own.
  if (bytes->length == 0) {
    bytes->KOF_release();
    return nullptr;
  }
  return bytes;
}

}  // namespace

// The line goes out in up to three pieces with explicit lengths. A null path leaves out the middle
// piece, and the head and tail are still printed.
void HK_report_missing_image(KOF_String *path) {
  KOF_Console *console = KOF_Console::get_KOF_shared_console();
  const char *head = "The image at the path: ";
  const char *tail = " was not found on the file system.\n";
  console->KOF_print_characters(KOF_C_String{head, static_cast<uint32_t>(std::strlen(head))});
  if (path) console->KOF_print_characters(KOF_C_String{path->characters, path->length});
  console->KOF_print_characters(KOF_C_String{tail, static_cast<uint32_t>(std::strlen(tail))});
}

// ---- Source ----

HK_Image_Source *HK_Image_Source::KOT_init_with_master(ZQ_Root *master_object) {
  image_source_keys();
  if (!HK_Shape_Source::KOT_init_with_master(master_object)) return nullptr;
  image_kind = 0;
  return this;
}

HK_Image_Source::~HK_Image_Source() { ZQ_RELEASE(image_link); }

void HK_Image_Source::set_HK_image_link(KOT_Document_Link *link) {
  // Setting the link already held has to stop here, or it would be released just before being
  // stored again.
  if (link == image_link) return;
  ZQ_RELEASE(image_link);
  image_link = link;
}

KOF_String_List *HK_Image_Source::get_KOF_key_table() { return image_source_keys(); }

void HK_Image_Source::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Shape_Source::KOF_encode_with_coder(coder);
  KOF_String_List *keys = image_source_keys();
  coder->KOF_encode_unsigned_int_for_key_default(image_kind, keys->elements[0], 0);
  // Without a link no entry is written, and decoding then asks for the key with null as its
  // fallback.
  if (image_link) coder->KOF_encode_object_for_key(image_link, keys->elements[1]);
}

void HK_Image_Source::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Shape_Source::KOF_decode_values_from_coder(coder);
  KOF_String_List *keys = image_source_keys();
  uint32_t s = 0;
  image_kind = coder->KOF_decode_unsigned_int_for_key_status(image_kind, keys->elements[0], &s);
  // The decoded object comes with a reference that has to end up somewhere: a link passes it on to
  // the setter, and an object of another class is released, leaving the present link in place.
  ZQ_Root *decoded = coder->KOF_decode_object_for_key_status(nullptr, keys->elements[1], &s);
  if (auto *link = dynamic_cast<KOT_Document_Link *>(decoded)) {
    set_HK_image_link(link);
  } else if (decoded) {
    decoded->KOF_release();
  }
}

// ---- Draw ----

HK_Image_Draw *HK_Image_Draw::KOT_init_with_master(ZQ_Root *master_object) {
  image_draw_keys();
  if (!HK_Shape_Draw::KOT_init_with_master(master_object)) return nullptr;
  image_kind = 0;
  composite_operation = 2;
  image_alpha = 1.0f;
  // Cleared without a release because the draw part does not own these bytes.
  bitmap_bytes = nullptr;
  image_data_type = 0;
  image_size = KOT_Point{0, 0};
  image_scale = 1.0;
  return this;
}

// The image and the path copy are owned and released; bitmap_bytes is borrowed and left to its
// owner.
HK_Image_Draw::~HK_Image_Draw() {
  ZQ_RELEASE(image);
  ZQ_RELEASE(image_path);
}

void HK_Image_Draw::set_HK_image_path(KOF_String *path) {
  if (path == image_path) return;
  // The copy is made before the old path is released, and later changes to the caller's string do
  // not reach the draw part.
  KOF_String *copy = path ? KOF_new_string(KOF_text(path)) : nullptr;
  ZQ_RELEASE(image_path);
  image_path = copy;
}

void HK_Image_Draw::set_HK_image(KOI_Image *value) {
  if (value == image) return;
  ZQ_RELEASE(image);
  image = value;
}

void HK_Image_Draw::HK_pull_source_data() {
  HK_Shape_Draw::HK_pull_source_data();
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  // Without an image source the earlier kind stays; the view frame is updated either way.
  if (auto *source = m ? dynamic_cast<HK_Image_Source *>(m->source_part) : nullptr) image_kind = source->image_kind;
  HK_update_view_frame();
}

// Both sides of the size are divisors, so neither may be 0. With an identity draw transform, a 200
// by 100 picture and a shape box from (10, 20) to (110, 70), both scales are 0.5 and the move is
// (10, 20), so the picture's far corner (200, 100) lands on (110, 70).
KOT_Affine HK_Image_Draw::HK_picture_transform(KOT_Point size) const {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  auto *source = m ? dynamic_cast<HK_Shape_Source *>(m->source_part) : nullptr;
  const KOT_Rectangle b = source ? source->shape_rect : KOT_Rectangle{};
  const double sx = (b.maximum.x - b.minimum.x) / size.x, sy = (b.maximum.y - b.minimum.y) / size.y;
  const KOT_Affine &t = draw_transform;
  // The scales multiply the columns of the draw transform, and the box's minimum corner goes
  // through that transform before it is added to the move. The picture is therefore scaled and
  // placed in the shape's own space first, then turned or skewed with the shape.
  return KOT_Affine{t.a11 * sx,
                    t.a12 * sy,
                    t.a21 * sx,
                    t.a22 * sy,
                    t.tx + t.a11 * b.minimum.x + t.a12 * b.minimum.y,
                    t.ty + t.a21 * b.minimum.x + t.a22 * b.minimum.y};
}

void HK_Image_Draw::HK_draw_in_context(ZQ_Root *context) {
  auto *c = dynamic_cast<HK_Drawing_Context *>(context);
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  if (!c || !m || !attributes || !does_draw) return;
  // On screen a cached picture stands in first; only without one does an
  // edit part that draws through itself take the drawing.
  if (!hk_kinds::draws_itself(this, m, c, hk_kinds::Edit_Stand_In::cache_or_draw)) return;
  // Fill and stroke come before the picture, so the picture lies over them where they overlap.
  // Each pass sets its own attributes and adds the outline anew.
  if (attributes->fill_mode != 0) {
    attributes->HK_apply_fill_attributes_to(c);
    add_outline(c);
    c->HK_fill_path();
  }
  if (attributes->stroke_mode != 0) {
    attributes->HK_apply_stroke_attributes_to(c);
    add_outline(c);
    c->HK_stroke_path();
  }
  const KOT_Float_Point size{static_cast<float>(image_size.x), static_cast<float>(image_size.y)};
  // Raw bitmap bytes win over an image object when both are set. They are scaled from image_size,
  // as the bytes carry no size here.
  if (bitmap_bytes) {
    c->KOT_draw_bitmap_bytes_operation_size_alpha_transform(bitmap_bytes, composite_operation, size, image_alpha,
                                                            HK_picture_transform(image_size));
  } else if (image) {
    // The transform uses the image's own length, so the picture fills the shape box even when
    // image_size was set to something else; image_size still goes along as the size argument.
    const KOT_Point own = image->get_KOI_length();
    const int32_t type = image->get_KOI_data_type();
    c->KOT_draw_image_data_type_operation_size_alpha_transform(image, type > 0 ? static_cast<uint32_t>(type) : 0,
                                                               composite_operation, size, image_alpha,
                                                               HK_picture_transform(own));
  }
}

void HK_Image_Draw::take_image_from(KOI_Image *picture) {
  set_HK_image(picture);
  // Still valid after the setter, because the draw part now holds the reference.
  const KOT_Point size = picture->get_KOI_length();
  const int32_t type = picture->get_KOI_data_type();
  // A picture without a type leaves the earlier data type standing.
  if (type > 0) image_data_type = static_cast<uint32_t>(type);
  if (size.x != 0 && size.y != 0) image_size = size;
  picture->set_KOI_is_data_retained(1);
  picture->set_KOI_does_scale_when_resized(1);
}

// Answers 1 when an image was installed and 0 otherwise. A missing or unset link gives 0 silently;
// the other failures print the missing-image line first.
uint8_t HK_Image_Draw::HK_reload_image_from_link() {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  auto *source = m ? dynamic_cast<HK_Image_Source *>(m->source_part) : nullptr;
  KOT_Document_Link *link = source ? source->image_link : nullptr;
  if (!link) return 0;
  // Bytes held by the link settle the matter: if they make no picture, the file is not tried as a
  // second chance.
  if (KOF_Bytes *held = link->get_KOTN_link_data(); held && held->length > 0) {
    KOI_Image *picture = (new KOI_Image)->KOI_init_with_bytes_type(held, 0);
    if (picture && picture->get_KOI_data_type() > 0) {
      take_image_from(picture);
      return 1;
    }
    ZQ_RELEASE(picture);
    HK_report_missing_image(link->get_KOTN_link_target());
    return 0;
  }
  if (link->get_KOTN_link_kind() == KOT_LINK_UNSET) return 0;
  // A relative target that leaves the book resolves to no file; an
  // absolute one names any file, so its bytes must be a picture.
  KOF_File *file = link->KOT_link_file();
  // Owns the file made for an absolute target, and is declared out here so that the file outlives
  // the block and serves for the rest of the method.
  ZQ_Ref<KOF_File> local;
  if (!file && link->KOTN_is_absolute() && link->get_KOTN_link_target()) {
    local = ZQ_Ref<KOF_File>((new KOF_File)->KOF_init());
    local->set_KOF_path(link->get_KOTN_link_target());
    file = local.get();
  }
  // From here on, a file that is missing, empty or over the cap looks the same as no file: null
  // bytes, which fail the picture test.
  ZQ_Ref<KOF_Bytes> bytes(file ? image_read_file(file) : nullptr);
  const uint32_t path_type = file ? image_type_of_path(file->get_KOF_path()) : 0;
  // The content decides, not the extension. TIFF needs both signs: path type 1, which is paired
  // here with the signature test, and a matching first four bytes.
  const bool picture_bytes = bytes.get() && (KOT_image_type_for_bytes(bytes.get()) > 0 ||
                                             (path_type == 1 && image_bytes_are_tiff(bytes.get())));
  if (!picture_bytes) {
    HK_report_missing_image(file ? file->get_KOF_path() : link->get_KOTN_link_target());
    return 0;
  }
  ZQ_Ref<KOI_Image> picture((new KOI_Image)->KOI_init_with_bytes_type(bytes.get(), static_cast<int32_t>(path_type)));
  // Recognised bytes can still fail to make an image; leaving here keeps the link and the present
  // image as they were.
  if (!picture.get() || picture->get_KOI_data_type() <= 0) {
    HK_report_missing_image(file->get_KOF_path());
    return 0;
  }
  // The link is changed once the picture has proved good. From now on it holds the bytes, so the
  // next reload takes the first branch and does not read the file.
  link->set_KOTN_link_data(bytes.get());
  ZQ_Ref<KOF_String> full((new KOF_String)->KOF_init_with_capacity(file->get_KOF_path()->length + 1));
  full->KOF_append_characters_length(file->get_KOF_path()->characters, file->get_KOF_path()->length);
  link->KOT_set_link_external_path(full.get());
  // take_image_from then puts the picture's own type in its place, which the check above found to
  // be positive.
  image_data_type = path_type;
  // take() moves the reference out of the ZQ_Ref, so the end of the scope does not release the
  // image the draw part now owns.
  take_image_from(picture.take());
  return 1;
}

KOF_String_List *HK_Image_Draw::get_KOF_key_table() { return image_draw_keys(); }

void HK_Image_Draw::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  HK_Shape_Draw::KOF_encode_with_coder(coder);
  auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  // Any other coder gets just the base class's values. Neither the image object nor its bytes are
  // written here, since they are rebuilt from the source's link.
  if (!c) return;
  KOF_String_List *keys = image_draw_keys();
  c->KOF_encode_unsigned_int_for_key_default(composite_operation, keys->elements[k_image_operation], 0);
  c->KOF_encode_float_for_key_default(image_alpha, keys->elements[k_image_alpha], 1.0f);
  c->KOF_encode_unsigned_int_for_key_default(image_data_type, keys->elements[k_image_data_type], 0);
  c->KOT_encode_point_for_key(&image_size, keys->elements[k_image_size]);
  c->KOF_encode_double_for_key_default(image_scale, keys->elements[k_image_scale], 1.0);
}

void HK_Image_Draw::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  HK_Shape_Draw::KOF_decode_values_from_coder(coder);
  auto *c = dynamic_cast<KOT_Dictionary_Coder *>(coder);
  if (!c) return;
  KOF_String_List *keys = image_draw_keys();
  uint32_t s = 0;
  // Each present value is passed in as the fallback for its own key.
  composite_operation = c->KOF_decode_unsigned_int_for_key_status(composite_operation, keys->elements[k_image_operation], &s);
  image_alpha = c->KOF_decode_float_for_key_status(image_alpha, keys->elements[k_image_alpha], &s);
  image_data_type = c->KOF_decode_unsigned_int_for_key_status(image_data_type, keys->elements[k_image_data_type], &s);
  c->KOT_decode_point_for_key_status(&image_size, keys->elements[k_image_size], &s);
  image_scale = c->KOF_decode_double_for_key_status(image_scale, keys->elements[k_image_scale], &s);
  // Comes last because a picture that loads puts its own type, and its size when neither side is
  // 0, over the archived values. When nothing loads, the archived ones stay.
  HK_reload_image_from_link();
}

// ---- Edit ----

HK_Kind_Descriptor *HK_Image_Edit::HK_kind_descriptor() { return image_descriptor(0); }

// Each missing piece on the way to the default picture, be it the loader, a part or the file,
// leaves the image without it, but the new graphic is still returned.
ZQ_Root *HK_Image_Edit::HK_new_graphic_of_kind_variant_parent(ZQ_Class *kind, uint32_t, ZQ_Root *parent) {
  KOT_Graphic_Master *graphic = HK_new_edited_graphic_of_kind(kind, parent);
  if (!graphic) return nullptr;
  auto *source = dynamic_cast<HK_Image_Source *>(graphic->source_part);
  auto *draw = dynamic_cast<HK_Image_Draw *>(graphic->draw_part);
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  ZQ_Ref<KOF_String> bundle(image_c_string("Quorvel_HK"));
  KOT_Bundle_Loader *loader = facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr;
  if (loader && source && draw) {
    ZQ_Ref<KOF_File> file((new KOF_File)->KOF_init());
    ZQ_Ref<KOF_String> name(image_c_string("default_image"));
    ZQ_Ref<KOF_String> type(image_c_string("jpg"));
    ZQ_Ref<KOF_String> folder(image_c_string("Images"));
    loader->KOT_get_path_for_resource_of_type_in_directory(file.get(), name.get(), type.get(), folder.get());
    ZQ_Ref<KOF_Bytes> bytes(image_read_file(file.get()));
    if (bytes.get()) {
      KOT_Document_Link *link = (new KOT_Document_Link)->KOT_init_with_owner_document(nullptr, nullptr);
      // The bytes go into the link as well as into the image below, so that a later reload finds
      // them without the bundle's file.
      link->set_KOTN_link_data(bytes.get());
      link->set_KOTN_absolute_target(file->get_KOF_path());
      // Hands the link's first reference to the source, so it is not released here.
      source->set_HK_image_link(link);
      ZQ_Ref<KOI_Image> picture((new KOI_Image)->KOI_init_with_bytes_type(bytes.get(), KOT_IMAGE_TYPE_JPEG));
      if (picture.get() && picture->get_KOI_data_type() > 0) draw->take_image_from(picture.take());
      // Set whether or not the bytes made an image, since the resource asked for is a jpg.
      draw->image_data_type = KOT_IMAGE_TYPE_JPEG;
    }
  }
  if (draw && draw->attributes) {
    draw->attributes->fill_mode = 0;
    draw->attributes->stroke_mode = 0;
  }
  return graphic;
}

void HK_Image_Edit::HK_set_user_facility(ZQ_Root *document) {
  auto *m = dynamic_cast<KOT_Graphic_Master *>(master);
  auto *source = m ? dynamic_cast<HK_Image_Source *>(m->source_part) : nullptr;
  // An object that is no KOT_Link_Owner casts to null, and null is then what the link gets as its
  // document.
  if (source && source->image_link) source->image_link->set_KOTN_document(dynamic_cast<KOT_Link_Owner *>(document));
}

uint8_t HK_Image_Edit::KOT_hit_test(HK_Hit_Test_Context *context) {
  // Calls the HK_Graphic_Edit version by name, passing over the one of HK_Shape_Edit, the direct
  // base.
  if (!HK_Graphic_Edit::KOT_hit_test(context)) return 0;  // the pre-check
  return HK_hit_test_by_painting(this, context);
}

KOF_String_List *HK_Image_Edit::get_KOF_key_table() { return image_placeholder_keys(0); }

// ---- Master ----

HK_Class_Information *HK_Image::HK_class_information() { return image_record(); }

HK_Image *HK_Image::KOT_init_with_owner_graphic(KOT_Graphic_Master *owner) {
  image_record();
  if (!HK_Graphic_Master::KOT_init_with_owner_graphic(owner)) return nullptr;
  return this;
}

KOF_String_List *HK_Image::get_KOF_key_table() { return image_placeholder_keys(1); }

// Phase 1 builds the shared tables and the descriptor ahead of use; other phases do nothing. The
// functions called are the same ones the parts use later.
extern "C" void HK_image_class_setup(int32_t phase) {
  if (phase != 1) return;
  image_source_keys();
  image_draw_keys();
  image_placeholder_keys(0);
  image_descriptor(1);
}

// The second name in each line has to match the base class declared in the header.
ZQ_DEFINE_CLASS(HK_Image_Source, HK_Shape_Source, {}, {})
ZQ_DEFINE_CLASS(HK_Image_Draw, HK_Shape_Draw, {}, {})
ZQ_DEFINE_CLASS(HK_Image_Edit, HK_Shape_Edit, {}, {})
ZQ_DEFINE_CLASS(HK_Image, HK_Graphic_Master, {}, {})
