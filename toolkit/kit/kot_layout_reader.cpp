#include "toolkit/kit/kot_layout_reader.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/kit/koi_facades.h"
#include "toolkit/kit/koi_text.h"
#include "toolkit/kit/koi_view.h"

#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <mutex>
#include <set>
#include <string>

namespace {

constexpr uint32_t k_maximum_depth = 32;
constexpr uint32_t k_maximum_views = 100000;

std::mutex classes_lock;
std::set<ZQ_Class *> &layout_classes() {
  static std::set<ZQ_Class *> *classes = [] {
    auto *set = new std::set<ZQ_Class *>;
    for (ZQ_Class *c : {KOI_View::KOF_class_record(), KOI_Box::KOF_class_record(), KOI_Control::KOF_class_record(),
                        KOI_Image_View::KOF_class_record(), KOI_Progress_Indicator::KOF_class_record(),
                        KOI_Scroll_View::KOF_class_record(), KOI_Tab_View::KOF_class_record(),
                        KOI_Text::KOF_class_record(), KOI_Web_View::KOF_class_record(), KOI_Label::KOF_class_record(),
                        KOI_Text_View::KOF_class_record(), KOI_Scroll_Text_View::KOF_class_record(),
                        KOI_Button::KOF_class_record(), KOI_Color_Well::KOF_class_record(),
                        KOI_Matrix::KOF_class_record(), KOI_Scroller::KOF_class_record(),
                        KOI_Slider::KOF_class_record(), KOI_Text_Field::KOF_class_record(),
                        KOI_Segmented_Control::KOF_class_record(), KOI_Stepper::KOF_class_record(),
                        KOI_Pop_Up_Button::KOF_class_record(), KOI_Secure_Text_Field::KOF_class_record()})
      set->insert(c);
    return set;
  }();
  return *classes;
}

void report(const std::string &note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
      ZQ_SEL("KOT_load_nib_named:in_directory:owner:"), nullptr,
      KOF_C_String{note.c_str(), static_cast<uint32_t>(note.size())});
}

KOF_String *key(const char *text) {
  return (new KOF_String)->KOF_init_link_to_c_string(KOF_C_String{text, static_cast<uint32_t>(std::strlen(text))});
}

struct Keys {
  KOF_String *views = key("layout_views"), *view_class = key("view_class"), *frame = key("frame"),
             *registration_name = key("registration_name"), *mask = key("auto_resizing_mask"),
             *hidden = key("hidden"), *tag = key("tag"), *outlet = key("outlet"), *action = key("action"),
             *target = key("target"), *subviews = key("subviews");
};
const Keys &keys() {
  static const Keys *k = new Keys;
  return *k;
}

// A coder over one dictionary's text.
KOT_Dictionary_Coder *read_dictionary(KOF_String *text) {
  KOT_Encoding_Options_Record options = {};
  options.encoding_type = KOT_ENCODING_TYPE_TEXT;
  options.does_keep_silent = 1;  // the reader reports refusals itself
  auto *coder = (new KOT_Dictionary_Coder)->KOT_init_with_level_document_owner_options(0, nullptr, nullptr, options);
  coder->KOT_read_archive(text);
  if (coder->parse_failed) {
    coder->KOF_release();
    return nullptr;
  }
  return coder;
}


// A text value as the coder reads strings back ("" when absent).
std::string string_value(KOT_Dictionary_Coder *d, KOF_String *key) {
  uint32_t status = 0;
  KOF_String *s = (new KOF_String)->KOF_init_with_capacity(32);
  d->KOF_decode_string_for_key_status(s, key, &status);
  std::string text = status == KOF_NOT_FOUND ? std::string() : KOF_text(s);
  s->KOF_release();
  return text;
}

bool parse_frame(const std::string &text, KOT_Rectangle *frame) {
  double v[4];
  const char *p = text.c_str();
  locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
  bool ok = c_locale != nullptr;
  for (int i = 0; ok && i < 4; ++i) {
    char *end = nullptr;
    v[i] = strtod_l(p, &end, c_locale);
    if (end == p || !(v[i] == v[i]) || v[i] > 1e9 || v[i] < -1e9) ok = false;
    p = end;
  }
  if (c_locale) freelocale(c_locale);
  if (!ok) return false;
  *frame = KOT_Rectangle{{v[0], v[1]}, {v[2], v[3]}};
  return true;
}

template <class... A>
bool send(ZQ_Root *object, const char *selector_name, const char *types, A... arguments) {
  if (!object) return false;
  const ZQ_Method_Entry *e = object->get_KOF_class()->KOF_instance_method_for_selector(
      KOF_selector_from_name(selector_name));
  if (!e || std::strcmp(e->types, types) != 0) return false;
  void *args[] = {&arguments..., nullptr};
  e->invoke(object, args, nullptr);
  return true;
}

struct Reader {
  ZQ_Root *owner;
  uint32_t made = 0;
  bool ok = true;

  KOI_View *view_of(KOF_String *text, uint32_t depth) {
    if (depth >= k_maximum_depth || made >= k_maximum_views) {
      report("Layout nests too deep or holds too many views.");
      ok = false;
      return nullptr;
    }
    KOT_Dictionary_Coder *d = read_dictionary(text);
    if (!d) {
      report("Layout view is not a dictionary.");
      ok = false;
      return nullptr;
    }
    uint32_t status = 0;
    const std::string class_name = string_value(d, keys().view_class);
    ZQ_Class *cls = KOF_class_from_name(class_name.c_str());
    if (!KOT_is_layout_view_class(cls)) {
      report("Layout view class not registered: " + class_name);
      ok = false;
      d->KOF_release();
      return nullptr;
    }
    KOT_Rectangle frame = {};
    const std::string frame_text = string_value(d, keys().frame);
    if (!frame_text.empty() && !parse_frame(frame_text, &frame)) report("Layout frame is not four numbers: " + frame_text);
    auto *view = static_cast<KOI_View *>(cls->KOF_alloc());
    view->KOI_init_with_frame(frame);
    ++made;
    status = 0;
    const uint32_t mask = d->KOF_decode_unsigned_for_key_status(0, keys().mask, &status);
    view->set_KOI_auto_resizing_mask(mask & 63);
    view->set_KOI_is_hidden(d->KOF_decode_bool_for_key_status(0, keys().hidden, &status) ? 1 : 0);
    const std::string registration = string_value(d, keys().registration_name);
    if (!registration.empty()) {
      KOF_String *name = (new KOF_String)->KOF_init_with_capacity(static_cast<uint32_t>(registration.size()) + 1);
      name->KOF_append_characters_length(registration.data(), static_cast<uint32_t>(registration.size()));
      send(view, "KOI_update_to_registration_name:", "v@", name);
      name->KOF_release();
    }
    status = 0;
    const int32_t tag = d->KOF_decode_int_for_key_status(0, keys().tag, &status);
    if (status != KOF_NOT_FOUND) send(view, "set_KOI_tag:", "vi", tag);
    const std::string outlet = string_value(d, keys().outlet);
    if (!outlet.empty() && owner) send(owner, ("set_" + outlet + ":").c_str(), "v@", static_cast<ZQ_Root *>(view));
    const std::string action = string_value(d, keys().action);
    if (!action.empty()) {
      const std::string target = string_value(d, keys().target);
      ZQ_Root *receiver = target == "first_responder" ? nullptr : owner;
      send(view, "KOI_append_target:action:type:", "v@:I", receiver, KOF_selector_from_name(action.c_str()),
           uint32_t{1});
    }
    if (KOF_String *subviews = d->KOT_value_for_key_status(keys().subviews, &status)) {
      for_each_view(subviews, depth + 1, [&](KOI_View *child) {
        view->KOI_add_subview(child);
        child->KOF_release();
      });
    }
    d->KOF_release();
    return view;
  }

  template <class F>
  void for_each_view(KOF_String *text, uint32_t depth, F &&take) {
    KOT_Dictionary_Coder *list = read_dictionary(text);
    if (!list) {
      report("Layout view list is not a dictionary.");
      ok = false;
      return;
    }
    for (uint32_t i = 0; i < list->get_KOT_key_count() && ok; ++i)
      if (KOI_View *v = view_of(list->KOT_value_at(i), depth)) take(v);
    list->KOF_release();
  }
};

}  // namespace

extern "C" void KOT_register_layout_view_class(ZQ_Class *cls) {
  if (!cls || !cls->KOF_is_subclass_of_class(KOI_View::KOF_class_record())) return;
  std::lock_guard<std::mutex> hold(classes_lock);
  layout_classes().insert(cls);
}

extern "C" uint8_t KOT_is_layout_view_class(ZQ_Class *cls) {
  if (!cls) return 0;
  std::lock_guard<std::mutex> hold(classes_lock);
  return layout_classes().count(cls) ? 1 : 0;
}

uint8_t KOT_instantiate_layout(KOF_String *bytes, ZQ_Root *owner, KOF_Object_Array *top_level) {
  if (!bytes || !top_level) return 0;
  KOT_Dictionary_Coder *root = read_dictionary(bytes);
  if (!root) {
    report("Layout is not a dictionary.");
    return 0;
  }
  uint32_t status = 0;
  KOF_String *views = root->KOT_value_for_key_status(keys().views, &status);
  Reader reader{owner};
  if (!views) {
    report("Layout holds no layout_views.");
    reader.ok = false;
  } else {
    reader.for_each_view(views, 0, [&](KOI_View *v) {
      KOF_object_array_append(top_level, v);
      v->KOF_release();
    });
  }
  root->KOF_release();
  return reader.ok ? 1 : 0;
}
