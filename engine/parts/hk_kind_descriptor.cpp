/*
 * Keeps the texts, editor classes and selector images of one graphic kind in lists indexed by
 * variant, and works out missing ones on request. Init makes lists of empty entries, the caller
 * fills in names and titles, and HK_finish_descriptor may then prepare descriptions, paths and
 * classes ahead of use. The getters write what they derive back into the same lists, so a later
 * change of a title or image name does not reach entries already made. Images are loaded lazily
 * through the bundle's loader and cached by variant and theme. Only the titles are archived.
 */
#include "engine/parts/hk_kind_descriptor.h"

#include "engine/parts/internal/hk_parts_support.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_send_by_name.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_image.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/model/editors/kot_editor.h"
#include "toolkit/model/editors/kot_editor_information.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"

#include <mutex>
#include <string>

namespace {

// The variant number is the index itself, so variant 1 gives '1', 10 gives 'A' and 35 gives 'Z'.
// The table must not be shorter than HK_KIND_MAXIMUM_VARIANTS, or variant_name would read past its
// end.
const char k_suffixes[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// One set for the whole process. HK_default_kind_title and HK_default_tool_description hand out
// these very objects, so writing to an answer would change the default for every descriptor.
struct Shared {
  KOF_Widestring *title = nullptr;
  KOF_Widestring *tool_description = nullptr;
  KOF_String_List *keys = nullptr;
};

const Shared &shared() {
  static std::once_flag once;
  static Shared s;
  std::call_once(once, [] {
    s.title = (new KOF_Widestring)->KOF_init();
    s.title->KOF_set_from_utf8("Graphic");
    s.tool_description = (new KOF_Widestring)->KOF_init();
    s.tool_description->KOF_set_from_utf8("Click To Create A\nGraphic Of This Type.");
    static const char *const names[] = {"titles"};
    s.keys = hk_parts::make_key_table(names, 1);
  });
  return s;
}

// Entries are read only inside both the variant count and the list's own
// length (a decoded title list may be shorter).
KOF_Widestring *wide_at(KOF_Widestring_List *list, uint32_t i) {
  return list && i < list->length ? list->elements[i] : nullptr;
}
KOF_String *string_at(KOF_String_List *list, uint32_t i) {
  return list && i < list->length ? list->elements[i] : nullptr;
}
bool is_empty(const KOF_Widestring *s) { return !s || s->length == 0; }
bool is_empty(const KOF_String *s) { return !s || s->length == 0; }

KOF_Widestring_List *new_wide_list(uint32_t count) {
  return static_cast<KOF_Widestring_List *>((new KOF_Widestring_List)->KOF_init_with_length(count));
}
KOF_String_List *new_string_list(uint32_t count) {
  return static_cast<KOF_String_List *>((new KOF_String_List)->KOF_init_with_length(count));
}
KOF_Object_Array *new_cache(uint32_t count) {
  auto *a = static_cast<KOF_Object_Array *>((new KOF_Object_Array)->KOF_init_with_length(count));
  a->set_KOF_ownership_mode(2);
  return a;
}


// The image name of a variant: the name, then "_" and the suffix from
// variant 1 on.
std::string variant_name(const KOF_String *name, uint32_t variant) {
  std::string text = KOF_text(name);
  if (variant > 0) {
    text += '_';
    text += k_suffixes[variant];
  }
  return text;
}

}  // namespace

KOF_Widestring *HK_default_kind_title() { return shared().title; }
KOF_Widestring *HK_default_tool_description() { return shared().tool_description; }

HK_Kind_Descriptor *HK_Kind_Descriptor::KOF_init() {
  return HK_init_with_bundle_name_length_variant_count("Quorvel_HK", 10, 1);
}

HK_Kind_Descriptor *HK_Kind_Descriptor::HK_init_with_bundle_name_length_variant_count(const char *bundle,
                                                                                     uint32_t length,
                                                                                     uint32_t count) {
  shared();
  if (!ZQ_Root::KOF_init()) return nullptr;
  release_fields();
  if (count > HK_KIND_MAXIMUM_VARIANTS) {
    hk_parts::fix_algorithm(ZQ_SEL("HK_init_with_bundle_name:length:variant_count:"), this,
                            "A kind has at most 36 variants.");
    // The cut comes before any list is sized, so a request for 40 gives 36 entries everywhere and
    // each valid index stays within k_suffixes.
    count = HK_KIND_MAXIMUM_VARIANTS;
  }
  variant_count = count;
  bundle_name = hk_parts::new_string(bundle ? bundle : "", bundle ? length : 0);
  titles = new_wide_list(count);
  selection_image_name = hk_parts::new_string("");
  help_page_path = hk_parts::new_string("");
  editor_class_names = new_string_list(count);
  identifiers = new_wide_list(count);
  tool_descriptions = new_wide_list(count);
  second_selection_image_name = hk_parts::new_string("");
  // The trailing () zeroes the array, and null is what marks a class as not yet resolved. A count
  // of 0 still gets one slot.
  editor_classes = new ZQ_Class *[count > 0 ? count : 1]();
  for (int theme = 0; theme < 2; ++theme) {
    selection_images[theme] = new_cache(count);
    selection_image_paths[theme] = new_string_list(count);
    second_selection_images[theme] = new_cache(count);
    second_selection_image_paths[theme] = new_string_list(count);
  }
  return this;
}

void HK_Kind_Descriptor::release_fields() {
  ZQ_RELEASE(bundle_name);
  ZQ_RELEASE(titles);
  ZQ_RELEASE(selection_image_name);
  ZQ_RELEASE(help_page_path);
  ZQ_RELEASE(editor_class_names);
  ZQ_RELEASE(identifiers);
  ZQ_RELEASE(tool_descriptions);
  ZQ_RELEASE(second_selection_image_name);
  delete[] editor_classes;
  editor_classes = nullptr;
  for (int theme = 0; theme < 2; ++theme) {
    ZQ_RELEASE(selection_images[theme]);
    ZQ_RELEASE(selection_image_paths[theme]);
    ZQ_RELEASE(second_selection_images[theme]);
    ZQ_RELEASE(second_selection_image_paths[theme]);
  }
}

HK_Kind_Descriptor::~HK_Kind_Descriptor() { release_fields(); }

// Titles and image names must be in place before this runs, because descriptions and paths are
// made from them and then kept. A missing selection image name is reported and skips the first set
// of paths; a missing second name is allowed, as the selector getters then use the first.
void HK_Kind_Descriptor::HK_finish_descriptor(uint32_t run_mode) {
  if (run_mode == 2) {
    for (uint32_t i = 0; i < variant_count; ++i)
      if (!is_empty(string_at(editor_class_names, i))) HK_editor_class_at(i);
  }
  for (uint32_t i = 0; i < variant_count; ++i) HK_tool_description_at(i);
  if (is_empty(selection_image_name)) {
    hk_parts::fix_algorithm(ZQ_SEL("HK_finish_descriptor:"), this, "The selection image name must not be empty.");
  } else {
    for (uint32_t i = 0; i < variant_count; ++i)
      for (uint32_t theme : {0u, HK_THEME_DARK}) HK_image_path_for_at(i, theme);
  }
  if (!is_empty(second_selection_image_name)) {
    for (uint32_t i = 0; i < variant_count; ++i)
      for (uint32_t theme : {0u, HK_THEME_DARK}) HK_selector_image_path_for_at(i, theme);
  }
}

KOF_Widestring *HK_Kind_Descriptor::HK_title_at(uint32_t variant) {
  KOF_Widestring *title = variant < variant_count ? wide_at(titles, variant) : nullptr;
  return is_empty(title) ? HK_default_kind_title() : title;
}

// Falls back from the identifier to the title and then to "Graphic". A variant with the title
// "Line" and no identifier answers "Line".
KOF_Widestring *HK_Kind_Descriptor::HK_identifier_at(uint32_t variant) {
  if (variant >= variant_count) return HK_default_kind_title();
  KOF_Widestring *identifier = wide_at(identifiers, variant);
  return is_empty(identifier) ? HK_title_at(variant) : identifier;
}

// A blank entry is filled in place once and then kept: the title "Line" gives "Select To Create
// A", a line break and "Line.". A blank title gives a copy of the default text, while a null entry
// or a variant out of range answers the shared default itself.
KOF_Widestring *HK_Kind_Descriptor::HK_tool_description_at(uint32_t variant) {
  KOF_Widestring *description = variant < variant_count ? wide_at(tool_descriptions, variant) : nullptr;
  if (!description) return HK_default_tool_description();
  if (!is_empty(description)) return description;
  KOF_Widestring *title = variant < variant_count ? wide_at(titles, variant) : nullptr;
  if (is_empty(title))
    description->KOF_set_from_utf8(HK_default_tool_description()->KOF_utf8_value());
  else
    description->KOF_set_from_utf8("Select To Create A\n" + title->KOF_utf8_value() + ".");
  return description;
}

// A failed lookup is not stored, so the next call tries again; a class found once is answered from
// the cache.
ZQ_Class *HK_Kind_Descriptor::HK_editor_class_at(uint32_t variant) {
  if (variant >= variant_count) return nullptr;
  if (editor_classes[variant]) return editor_classes[variant];
  ZQ_Class *cls = KOT_editor_class_for_name(string_at(editor_class_names, variant));
  if (cls) editor_classes[variant] = cls;
  return cls;
}

// Builds the path into the variant's own string on the first request and answers that string
// afterwards. For the name HKA_Single_Coordinate_Graph, variant 2 and the dark theme it becomes
// /sid/HKA_Single_Coordinate_Graph_2.png. Null means a variant out of range, no entry or an empty
// name.
KOF_String *HK_Kind_Descriptor::make_path(uint32_t variant, uint32_t theme, KOF_String *name,
                                          KOF_String_List *paths) {
  KOF_String *path = variant < variant_count ? string_at(paths, variant) : nullptr;
  if (!path) return nullptr;
  if (!is_empty(path)) return path;
  if (is_empty(name)) return nullptr;
  const std::string text = std::string(theme == HK_THEME_DARK ? "/sid/" : "/sio/") + variant_name(name, variant) + ".png";
  path->length = 0;
  path->KOF_append_characters_length(text.data(), static_cast<uint32_t>(text.size()));
  return path;
}

KOF_String *HK_Kind_Descriptor::HK_image_path_for_at(uint32_t variant, uint32_t theme) {
  return make_path(variant, theme, selection_image_name, selection_image_paths[theme == HK_THEME_DARK ? 1 : 0]);
}

KOF_String *HK_Kind_Descriptor::HK_selector_image_path_for_at(uint32_t variant, uint32_t theme) {
  if (is_empty(second_selection_image_name)) return HK_image_path_for_at(variant, theme);
  return make_path(variant, theme, second_selection_image_name,
                   second_selection_image_paths[theme == HK_THEME_DARK ? 1 : 0]);
}

// The cached image is answered before the names are checked, so an image once loaded survives a
// later change of name. A failure, such as no shared facility, no loader for the bundle or no such
// image, answers null and leaves the slot empty, so the next request tries again.
ZQ_Root *HK_Kind_Descriptor::load_image(uint32_t variant, uint32_t theme, KOF_String *name, KOF_Object_Array *cache) {
  if (variant >= variant_count || !cache || variant >= cache->length) return nullptr;
  if (ZQ_Root *cached = cache->elements[variant]) return cached;
  if (is_empty(selection_image_name))
    hk_parts::fix_algorithm(ZQ_SEL("HK_set_selection_image_name:at:"), this,
                            "The selection image name must not be empty.");
  if (is_empty(name)) return nullptr;
  KOT_Bundle_Loader *loader = nullptr;
  if (KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility())
    loader = facility->KOT_nib_loader_for_bundle(bundle_name);
  if (!loader) return nullptr;
  const std::string image_name = variant_name(name, variant);
  KOF_String *text = hk_parts::new_string(image_name.data(), static_cast<uint32_t>(image_name.size()));
  KOF_String *collection = hk_parts::new_string(theme == HK_THEME_DARK ? "selection_images_dark" : "selection_images");
  ZQ_Root *image = KOI_Image::KOI_image_from_name_resource_name_collection(text, collection, loader);
  text->KOF_release();
  collection->KOF_release();
  if (!image) return nullptr;
  KOF_object_array_set(cache, variant, image);
  // The cache keeps the image from here on, so the pointer returned is borrowed and must not be
  // released by the caller.
  image->KOF_release();
  return image;
}

// Despite its name it changes no image name: it answers an image, with theme 4 picking cache 1 and
// any other value cache 0.
ZQ_Root *HK_Kind_Descriptor::HK_set_selection_image_name_at(uint32_t variant, uint32_t theme) {
  return load_image(variant, theme, selection_image_name, selection_images[theme == HK_THEME_DARK ? 1 : 0]);
}

ZQ_Root *HK_Kind_Descriptor::HK_set_selection_image_at(uint32_t variant, uint32_t theme) {
  if (is_empty(second_selection_image_name)) return HK_set_selection_image_name_at(variant, theme);
  return load_image(variant, theme, second_selection_image_name,
                    second_selection_images[theme == HK_THEME_DARK ? 1 : 0]);
}

// Reads the class cache directly instead of calling HK_editor_class_at, so nothing happens until
// the class has been resolved, for example by HK_finish_descriptor in run mode 2.
void HK_Kind_Descriptor::HK_open_editor_for_variant(KOT_Graphic_Master *graphic, uint32_t variant) {
  if (!graphic || variant >= variant_count) return;
  ZQ_Class *editor = editor_classes[variant];
  if (!editor) return;
  ZQ_Root *page_layer = nullptr, *document = nullptr, *facility = nullptr;
  // The facility is reached from the widget through the page layer and the document; if either of
  // the first two steps fails, the last is not sent and facility stays null.
  if (KOT_send_for(graphic->widget, "get_KOT_page_layer", '@', &page_layer) &&
      KOT_send_for(page_layer, "get_KOT_document", '@', &document))
    KOT_send_for(document, "get_KOT_user_facility", '@', &facility);
  if (facility) {
    ZQ_Root *object = graphic;
    // A toolkit editor class shows through its own record (a class
    // operation cannot tell which subclass it was sent to); any other class
    // is sent the operation by name.
    if (editor->KOF_is_subclass_of_class(KOT_Editor::KOF_class_record())) {
      KOT_show_object_with_editor_class(editor, object, facility);
      return;
    }
    void *args[] = {&object, &facility};
    editor->KOF_perform_selector_with_arguments(ZQ_SEL("KOT_show_object:with_user_facility:"), "v@@", args,
                                                nullptr);
    return;
  }
  // Without a facility the editor is not shown. Prototype state 1 is let through quietly; any
  // other state, including the initial 0 when the edit part gives no answer, is reported.
  uint32_t prototype_state = 0;
  KOT_send_for(static_cast<ZQ_Root *>(graphic->edit_part), "get_KOT_prototype_state", 'I', &prototype_state);
  if (prototype_state != 1)
    hk_parts::fix_algorithm(ZQ_SEL("HK_open_editor_for:variant:"), this, "The user facilities must not be nil.");
}

KOF_String_List *HK_Kind_Descriptor::get_KOF_key_table() { return shared().keys; }

void HK_Kind_Descriptor::KOF_encode_with_coder(KOF_Keyed_Coder *coder) {
  ZQ_Root::KOF_encode_with_coder(coder);
  coder->KOF_prepare_nested_coder_for(this);
  coder->KOF_encode_object_for_key(titles, shared().keys->elements[0]);
}

void HK_Kind_Descriptor::KOF_decode_values_from_coder(KOF_Keyed_Coder *coder) {
  ZQ_Root::KOF_decode_values_from_coder(coder);
  KOT_Dictionary_Coder *c = hk_parts::dictionary_coder(coder);
  if (!c) return;
  coder->KOF_prepare_nested_coder_for(this);
  uint32_t status = 0;
  titles = static_cast<KOF_Widestring_List *>(c->KOT_decode_object_of_class_for_key_status(
      titles, KOF_Widestring_List::KOF_class_record(), shared().keys->elements[0], &status));
  // When decoding gives no list, blank entries stand in, so HK_title_at answers "Graphic" for each
  // variant.
  if (!titles) titles = new_wide_list(variant_count);
}

extern "C" void HK_kind_descriptor_class_setup(int32_t mode) {
  if (mode == 1) shared();
}

// The final cast turns an answer of another type into null, so callers get a descriptor or
// nothing.
HK_Kind_Descriptor *HK_kind_descriptor_of_class(const ZQ_Class *cls) {
  ZQ_Root *answer = nullptr;
  if (!cls || !cls->KOF_responds_to_selector(ZQ_SEL("HK_kind_descriptor")) ||
      !cls->KOF_perform_selector_with_arguments(ZQ_SEL("HK_kind_descriptor"), "@", nullptr, &answer))
    return nullptr;
  return dynamic_cast<HK_Kind_Descriptor *>(answer);
}

ZQ_DEFINE_CLASS(HK_Kind_Descriptor, ZQ_Root, {}, {})
