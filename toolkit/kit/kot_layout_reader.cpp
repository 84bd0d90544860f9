#include "toolkit/kit/kot_layout_reader.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/kit/koi_facades.h"
#include "toolkit/kit/koi_text.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"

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
std::set<ZQ_Class *> &layout_window_classes() {
  static std::set<ZQ_Class *> *classes = new std::set<ZQ_Class *>{KOI_Window::KOF_class_record()};
  return *classes;
}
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
             *target = key("target"), *subviews = key("subviews"), *window = key("layout_window"),
             *window_class = key("window_class"), *content_rectangle = key("content_rectangle"),
             *style_mask = key("style_mask"), *backing_type = key("backing_type"),
             *minimum_size = key("minimum_size"), *content_views = key("content_views");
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

// `count` numbers of the text (C locale), each finite and within 1e9.
bool parse_layout_numbers(const std::string &text, double *v, int count) {
  const char *p = text.c_str();
  locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
  bool ok = c_locale != nullptr;
  for (int i = 0; ok && i < count; ++i) {
    char *end = nullptr;
    v[i] = strtod_l(p, &end, c_locale);
    if (end == p || !(v[i] == v[i]) || v[i] > 1e9 || v[i] < -1e9) ok = false;
    p = end;
  }
  if (c_locale) freelocale(c_locale);
  return ok;
}

bool parse_frame(const std::string &text, KOT_Rectangle *frame) {
  double v[4];
  if (!parse_layout_numbers(text, v, 4)) return false;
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

  // The layout's window: made deferred with its content rectangle, style
  // and backing, its content views added; it keeps itself (released when
  // closed) once the layout read whole, and is closed otherwise.
  void window_of(KOF_String *text) {
    KOT_Dictionary_Coder *d = read_dictionary(text);
    if (!d) {
      report("Layout window is not a dictionary.");
      ok = false;
      return;
    }
    const std::string class_name = string_value(d, keys().window_class);
    ZQ_Class *cls = class_name.empty() ? KOI_Window::KOF_class_record() : KOF_class_from_name(class_name.c_str());
    if (!KOT_is_layout_window_class(cls)) {
      report("Layout window class not registered: " + class_name);
      ok = false;
      d->KOF_release();
      return;
    }
    KOT_Rectangle content = {};
    const std::string content_text = string_value(d, keys().content_rectangle);
    if (!content_text.empty() && !parse_frame(content_text, &content))
      report("Layout frame is not four numbers: " + content_text);
    uint32_t status = 0;
    const uint32_t style = d->KOF_decode_unsigned_for_key_status(0, keys().style_mask, &status);
    const uint32_t backing = d->KOF_decode_unsigned_for_key_status(0, keys().backing_type, &status);
    auto *window = static_cast<KOI_Window *>(cls->KOF_alloc());
    window->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(content, style, backing, 1);
    double minimum[2];
    const std::string minimum_text = string_value(d, keys().minimum_size);
    if (!minimum_text.empty()) {
      if (parse_layout_numbers(minimum_text, minimum, 2) && minimum[0] >= 0 && minimum[1] >= 0)
        window->set_KOI_minimum_size({minimum[0], minimum[1]});
      else
        report("Layout minimum size is not two numbers: " + minimum_text);
    }
    if (KOF_String *views = d->KOT_value_for_key_status(keys().content_views, &status)) {
      KOI_View *content_view = window->get_KOI_content_view();
      for_each_view(views, 1, [&](KOI_View *child) {
        if (content_view) content_view->KOI_add_subview(child);
        child->KOF_release();
      });
    }
    const std::string outlet = ok ? string_value(d, keys().outlet) : std::string();
    if (ok && !outlet.empty() && owner) {
      send(owner, ("set_" + outlet + ":").c_str(), "v@", static_cast<ZQ_Root *>(window));
    } else {
      // A failed window, or one that no owner takes through an outlet:
      // nothing could reach it to close it later.
      window->KOI_close();
    }
    d->KOF_release();
  }
};

}  // namespace

extern "C" void KOT_register_layout_view_class(ZQ_Class *cls) {
  if (!cls || !cls->KOF_is_subclass_of_class(KOI_View::KOF_class_record())) return;
  std::lock_guard<std::mutex> hold(classes_lock);
  layout_classes().insert(cls);
}

extern "C" void KOT_register_layout_window_class(ZQ_Class *cls) {
  if (!cls || !cls->KOF_is_subclass_of_class(KOI_Window::KOF_class_record())) return;
  std::lock_guard<std::mutex> hold(classes_lock);
  layout_window_classes().insert(cls);
}

extern "C" uint8_t KOT_is_layout_window_class(ZQ_Class *cls) {
  if (!cls) return 0;
  std::lock_guard<std::mutex> hold(classes_lock);
  return layout_window_classes().count(cls) ? 1 : 0;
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
  KOF_String *window = root->KOT_value_for_key_status(keys().window, &status);
  Reader reader{owner};
  if (window) reader.window_of(window);
  if (!views) {
    if (window) {
      root->KOF_release();
      return reader.ok ? 1 : 0;
    }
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
