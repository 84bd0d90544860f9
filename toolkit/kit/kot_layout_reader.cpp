/*
 * Builds plain objects, menus, a window and views from dictionary text and wires them to an owner.
 * KOT_instantiate_layout reads the objects first, because menus name them as delegates, targets
 * and outlet receivers, then the menus, the window and the free views, and last sends awakeFromNib
 * to the objects. Each nested section is itself dictionary text, parsed by a coder of its own. One
 * Reader per call carries the owner, the running total and the ok flag through the recursion.
 * Class names in the text are checked against registries, so a class outside the built-in ones has
 * to be registered before a layout uses it.
 */
#include "toolkit/kit/kot_layout_reader.h"

#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_method.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/coding/kot_dictionary_coder.h"
#include "toolkit/kit/koi_facades.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_text.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace {

// Depth counts from 0, so free views nest through levels 0 to 31 and one at level 32 is refused.
// This bounds the recursion of view_of and menu_of, and with it the stack they use.
constexpr uint32_t k_maximum_depth = 32;
// One budget for the whole layout: views, objects, menus and menu items all count towards it
// through Reader::made.
constexpr uint32_t k_maximum_views = 100000;

// Guards the three class sets below. Their accessors do not take it, so the caller must hold it.
// It is not recursive: calling a KOT_register_layout or KOT_is_layout function while holding it
// would deadlock.
std::mutex classes_lock;
std::set<ZQ_Class *> &layout_window_classes() {
  // Allocated once and not freed, so the set can still be asked while static objects are destroyed
  // at exit.
  static std::set<ZQ_Class *> *classes = new std::set<ZQ_Class *>{KOI_Window::KOF_class_record()};
  return *classes;
}
std::set<ZQ_Class *> &layout_object_classes() {
  // Starts empty: a layout can make no plain object until its class has been registered.
  static std::set<ZQ_Class *> *classes = new std::set<ZQ_Class *>;
  return *classes;
}
std::set<ZQ_Class *> &layout_classes() {
  // Membership is by exact class. A subclass of one of these is not covered by its parent and
  // needs its own registration.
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
  // Refusals from every step are logged under this one selector, so the note alone has to tell
  // which section failed.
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
             *minimum_size = key("minimum_size"), *content_views = key("content_views"),
             *objects = key("objects"), *object_class = key("object_class"), *menus = key("menus"),
             *title = key("title"), *delegate = key("delegate"), *items = key("items"), *key_equivalent = key("key"),
             *state = key("state"), *submenu = key("submenu"), *separator = key("separator"),
             *outlet_owners = key("outlet_owners");
};
const Keys &keys() {
  static const Keys *k = new Keys;
  return *k;
}

// A coder over one dictionary's text.
KOT_Dictionary_Coder *read_dictionary(KOF_String *text) {
  // The returned coder belongs to the caller, which releases it. Null means the text did not
  // parse, and the caller then reports it in terms of the section it was reading.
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
  // An absent key and an empty value give the same result, so callers only test for empty().
  std::string text = status == KOF_NOT_FOUND ? std::string() : KOF_text(s);
  s->KOF_release();
  // A quoted value (a title with blanks or punctuation) is its contents,
  // with \" and \\ read as the character they escape.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    // The six characters "a\"b" run i from 1 to 4: a is kept, the backslash at 2 is skipped, then
    // the quote at 3 and the b at 4 are kept, giving a"b.
    std::string plain;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
      // A backslash right before the closing quote is kept as a character; without the second test
      // the closing quote itself would end up in the result.
      if (text[i] == '\\' && i + 2 < text.size()) ++i;
      plain += text[i];
    }
    text = plain;
  }
  return text;
}

// `count` numbers of the text (C locale), each finite and within 1e9.
bool parse_layout_numbers(const std::string &text, double *v, int count) {
  const char *p = text.c_str();
  // Under a process locale with a decimal comma, plain strtod would stop at the point in 0.5.
  locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
  bool ok = c_locale != nullptr;
  for (int i = 0; ok && i < count; ++i) {
    char *end = nullptr;
    v[i] = strtod_l(p, &end, c_locale);
    // No progress means no number, the self-comparison catches NaN, and the range test also drops
    // infinities. Blanks are skipped but commas are not: "10 20 300 40" gives four numbers, while
    // "10,20,300,40" fails at the second, which would start at a comma. Text after the last number
    // is ignored.
    if (end == p || !(v[i] == v[i]) || v[i] > 1e9 || v[i] < -1e9) ok = false;
    p = end;
  }
  if (c_locale) freelocale(c_locale);
  return ok;
}

bool parse_frame(const std::string &text, KOT_Rectangle *frame) {
  double v[4];
  // The caller's rectangle is written only once all four numbers have passed, so a failure leaves
  // it as it was.
  if (!parse_layout_numbers(text, v, 4)) return false;
  *frame = KOT_Rectangle{{v[0], v[1]}, {v[2], v[3]}};
  return true;
}

// Calls a method by name if the object's class has it with exactly this type string. The string
// must describe the C++ arguments passed, because invoke gets nothing but their addresses and
// could not notice a mismatch. A null object, a missing method or another signature gives false
// without a report, so naming an outlet the owner does not have does not fail the layout.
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

// State of one KOT_instantiate_layout call. Once cleared, ok is never set again, so a single
// refusal makes the whole call answer 0.
struct Reader {
  ZQ_Root *owner = nullptr;
  uint32_t made = 0;
  bool ok = true;

  // Makes one view and, through for_each_view, its subviews; the caller gets one reference. Null
  // always comes with ok cleared, but a view can come back with ok cleared too: when something
  // below it failed, it holds what was read up to there.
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
    // Checked before KOF_alloc, so the text can create only registered classes. It also makes the
    // cast to KOI_View below valid, since registration accepts nothing but that class and its
    // subclasses. A null class is refused here as well.
    if (!KOT_is_layout_view_class(cls)) {
      report("Layout view class not registered: " + class_name);
      ok = false;
      d->KOF_release();
      return nullptr;
    }
    KOT_Rectangle frame = {};
    const std::string frame_text = string_value(d, keys().frame);
    // A malformed frame is reported but does not clear ok: the view gets a zero rectangle, as it
    // does with no frame at all.
    if (!frame_text.empty() && !parse_frame(frame_text, &frame)) report("Layout frame is not four numbers: " + frame_text);
    auto *view = static_cast<KOI_View *>(cls->KOF_alloc());
    view->KOI_init_with_frame(frame);
    ++made;
    status = 0;
    const uint32_t mask = d->KOF_decode_unsigned_for_key_status(0, keys().mask, &status);
    // Keeps the low six bits, so 82 (64 + 18) becomes 18.
    view->set_KOI_auto_resizing_mask(mask & 63);
    view->set_KOI_is_hidden(d->KOF_decode_bool_for_key_status(0, keys().hidden, &status) ? 1 : 0);
    const std::string registration = string_value(d, keys().registration_name);
    if (!registration.empty()) {
      KOF_String *name = (new KOF_String)->KOF_init_with_capacity(static_cast<uint32_t>(registration.size()) + 1);
      name->KOF_append_characters_length(registration.data(), static_cast<uint32_t>(registration.size()));
      send(view, "KOI_update_to_registration_name:", "v@", name);
      name->KOF_release();
    }
    // Cleared so that a miss left by an earlier key is not taken for this one. With no tag in the
    // text the view keeps its own, which sending the default 0 would overwrite.
    status = 0;
    const int32_t tag = d->KOF_decode_int_for_key_status(0, keys().tag, &status);
    if (status != KOF_NOT_FOUND) send(view, "set_KOI_tag:", "vi", tag);
    const std::string outlet = string_value(d, keys().outlet);
    // An outlet of title_field sends set_title_field: to the owner. The subviews are read later,
    // so the setter sees the view without its children, and their outlets arrive after this one.
    if (!outlet.empty() && owner) send(owner, ("set_" + outlet + ":").c_str(), "v@", static_cast<ZQ_Root *>(view));
    const std::string action = string_value(d, keys().action);
    if (!action.empty()) {
      const std::string target = string_value(d, keys().target);
      // Only the word first_responder gives a null receiver; any other target, or none, means the
      // owner.
      ZQ_Root *receiver = target == "first_responder" ? nullptr : owner;
      send(view, "KOI_append_target:action:type:", "v@:I", receiver, KOF_selector_from_name(action.c_str()),
           uint32_t{1});
    }
    if (KOF_String *subviews = d->KOT_value_for_key_status(keys().subviews, &status)) {
      for_each_view(subviews, depth + 1, [&](KOI_View *child) {
        view->KOI_add_subview(child);
        // The parent keeps the child from here on, so the reference from view_of is given up.
        child->KOF_release();
      });
    }
    d->KOF_release();
    return view;
  }

  // Parses a list of views and hands each one to `take`, which must release the reference it
  // receives. The lists around this one test the same ok, so a failure at any depth ends them all.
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
    // Without a window_class the window is a plain KOI_Window; a name that is given must belong to
    // a registered class.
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
      // A negative or unreadable size is reported and the window keeps the minimum it was made
      // with; ok is not touched.
      if (parse_layout_numbers(minimum_text, minimum, 2) && minimum[0] >= 0 && minimum[1] >= 0)
        window->set_KOI_minimum_size({minimum[0], minimum[1]});
      else
        report("Layout minimum size is not two numbers: " + minimum_text);
    }
    if (KOF_String *views = d->KOT_value_for_key_status(keys().content_views, &status)) {
      KOI_View *content_view = window->get_KOI_content_view();
      // Depth starts at 1 because these views sit inside the window's content view. If there is
      // none, they are still made and counted, then released.
      for_each_view(views, 1, [&](KOI_View *child) {
        if (content_view) content_view->KOI_add_subview(child);
        child->KOF_release();
      });
    }
    // Since ok also covers the objects and menus read earlier, a failure there keeps the window
    // from the owner too, and it is closed.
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

  // ---- Objects and menus ----
  std::map<std::string, ZQ_Root *> named;  // the file's objects, held by `made_objects`
  // Set by KOT_instantiate_layout before objects_of runs. The pointers in `named` hold no
  // reference and are valid only as long as this array.
  KOF_Object_Array *made_objects = nullptr;

  ZQ_Root *object_named(const std::string &name) {
    auto found = named.find(name);
    return found == named.end() ? nullptr : found->second;
  }

  // A bad entry clears ok but the loop goes on, so one reading can report several faulty objects;
  // a list of views stops at the first.
  void objects_of(KOF_String *text) {
    KOT_Dictionary_Coder *list = read_dictionary(text);
    if (!list) {
      report("Layout objects are not a dictionary.");
      ok = false;
      return;
    }
    for (uint32_t i = 0; i < list->get_KOT_key_count() && made < k_maximum_views; ++i) {
      const std::string name = KOF_text(list->KOT_key_at(i));
      KOT_Dictionary_Coder *d = read_dictionary(list->KOT_value_at(i));
      if (!d) {
        report("Layout object is not a dictionary: " + name);
        ok = false;
        continue;
      }
      const std::string class_name = string_value(d, keys().object_class);
      ZQ_Class *cls = KOF_class_from_name(class_name.c_str());
      // A repeated name is refused, so the first object keeps it and is the one that menus connect
      // to.
      if (!KOT_is_layout_object_class(cls) || named.count(name)) {
        report(named.count(name) ? "Layout object named twice: " + name
                                 : "Layout object class not registered: " + class_name);
        ok = false;
        d->KOF_release();
        continue;
      }
      ZQ_Root *object = cls->KOF_alloc()->KOF_init();
      ++made;
      named[name] = object;
      KOF_object_array_append(made_objects, object);
      object->KOF_release();
      const std::string outlet = string_value(d, keys().outlet);
      if (!outlet.empty() && owner) send(owner, ("set_" + outlet + ":").c_str(), "v@", object);
      d->KOF_release();
    }
    list->KOF_release();
  }

  // The receiver of an outlet or target named in a menu: an object of the
  // file, the owner, or (first_responder) none; `fallback` when unnamed.
  ZQ_Root *receiver_named(const std::string &name, ZQ_Root *fallback, bool *known) {
    *known = true;
    if (name.empty()) return fallback;
    // The two reserved words are tested before the file's objects, so an object called owner or
    // first_responder cannot be reached by name. For first_responder null is a proper answer,
    // whereas an unknown name clears `known` and ok.
    if (name == "owner") return owner;
    if (name == "first_responder") return nullptr;
    if (ZQ_Root *object = object_named(name)) return object;
    *known = false;
    report("Layout names no object: " + name);
    ok = false;
    return nullptr;
  }

  // Sends set_<outlet>: with the value to each object the dictionary's
  // outlet_owners names (blank-separated), else to `fallback`.
  void connect_outlet(KOT_Dictionary_Coder *d, ZQ_Root *value, ZQ_Root *fallback) {
    const std::string outlet = string_value(d, keys().outlet);
    if (outlet.empty()) return;
    const std::string setter = "set_" + outlet + ":";
    const std::string owners = string_value(d, keys().outlet_owners);
    if (owners.empty()) {
      send(fallback, setter.c_str(), "v@", value);
      return;
    }
    size_t at = 0;
    while (at < owners.size()) {
      // When no blank is left, find gives npos and min turns it into the end of the text. With
      // "owner  panel", the first pass takes owner from 0 to 5, the second finds an empty piece at
      // 6 and skips it, and the third takes panel from 7 to 12.
      const size_t end = std::min(owners.find(' ', at), owners.size());
      if (end > at) {
        bool known = true;
        if (ZQ_Root *receiver = receiver_named(owners.substr(at, end - at), nullptr, &known))
          send(receiver, setter.c_str(), "v@", value);
      }
      at = end + 1;
    }
  }

  // A new menu (one reference for the caller) of the dictionary's title,
  // delegate and items; nil when it is not a dictionary.
  KOI_Menu *menu_of(KOF_String *text, uint32_t depth) {
    if (depth >= k_maximum_depth || made >= k_maximum_views) {
      report("Layout nests too deep or holds too many views.");
      ok = false;
      return nullptr;
    }
    KOT_Dictionary_Coder *d = read_dictionary(text);
    if (!d) {
      report("Layout menu is not a dictionary.");
      ok = false;
      return nullptr;
    }
    ZQ_Ref<KOF_String> title(KOF_new_string(string_value(d, keys().title)));
    auto *menu = (new KOI_Menu)->KOI_init_with_title_string(title.get());
    ++made;
    bool known = true;
    // The delegate has to be the owner or an object already in `named`, which is why objects are
    // read before menus.
    ZQ_Root *delegate = receiver_named(string_value(d, keys().delegate), nullptr, &known);
    menu->set_KOI_delegate(delegate);
    // The delegate also gets the outlets of this menu and its items, and is the default target of
    // their actions. A submenu does not inherit it: it reads its own delegate and otherwise sends
    // its outlets to the owner.
    ZQ_Root *outlets = delegate ? delegate : owner;
    connect_outlet(d, menu, outlets);
    uint32_t status = 0;
    if (KOF_String *items = d->KOT_value_for_key_status(keys().items, &status)) {
      if (KOT_Dictionary_Coder *list = read_dictionary(items)) {
        for (uint32_t i = 0; i < list->get_KOT_key_count() && made < k_maximum_views; ++i)
          item_of(menu, list->KOT_value_at(i), delegate, outlets, depth);
        list->KOF_release();
      } else {
        report("Layout menu items are not a dictionary.");
        ok = false;
      }
    }
    d->KOF_release();
    return menu;
  }

  void item_of(KOI_Menu *menu, KOF_String *text, ZQ_Root *delegate, ZQ_Root *outlets, uint32_t depth) {
    KOT_Dictionary_Coder *d = read_dictionary(text);
    if (!d) {
      report("Layout menu item is not a dictionary.");
      ok = false;
      return;
    }
    ++made;
    uint32_t status = 0;
    // A separator takes nothing but its outlet from the dictionary; a title, action, tag or
    // submenu given with it is not read.
    if (d->KOF_decode_bool_for_key_status(0, keys().separator, &status)) {
      ZQ_Ref<KOI_Menu_Item> separator(KOI_Menu_Item::KOI_separator_item());
      menu->KOI_append_item(separator.get());
      connect_outlet(d, separator.get(), outlets);
      d->KOF_release();
      return;
    }
    ZQ_Ref<KOF_String> title(KOF_new_string(string_value(d, keys().title)));
    ZQ_Ref<KOF_String> key_equivalent(KOF_new_string(string_value(d, keys().key_equivalent)));
    const std::string action = string_value(d, keys().action);
    // The item stays with the menu; it is used here without a reference of its own to release.
    KOI_Menu_Item *item = menu->KOI_append_item_with_title_string_action_key_equivalent(
        title.get(), action.empty() ? nullptr : KOF_selector_from_name(action.c_str()), key_equivalent.get());
    bool known = true;
    // Looked up even when there is no action, so an unknown target name fails the layout either
    // way. An action without a target goes to the menu's delegate, while first_responder sets a
    // null target.
    ZQ_Root *target = receiver_named(string_value(d, keys().target), delegate, &known);
    if (!action.empty()) item->set_KOI_target(target);
    status = 0;
    const int32_t tag = d->KOF_decode_int_for_key_status(0, keys().tag, &status);
    if (status != KOF_NOT_FOUND) item->set_KOI_tag(static_cast<uint32_t>(tag));
    status = 0;
    const int32_t state = d->KOF_decode_int_for_key_status(0, keys().state, &status);
    // As with the tag, an absent state leaves the item as it was made, which is not the same as
    // setting state 0.
    if (status != KOF_NOT_FOUND) item->KOI_update_to_state(static_cast<uint32_t>(state));
    if (KOF_String *submenu = d->KOT_value_for_key_status(keys().submenu, &status)) {
      // A submenu that cannot be read leaves the item in place without one, with ok already
      // cleared.
      if (KOI_Menu *child = menu_of(submenu, depth + 1)) {
        item->set_KOI_submenu(child);
        child->KOF_release();
      }
    }
    connect_outlet(d, item, outlets);
    d->KOF_release();
  }

  // The main menu: one item per menu of the section, its submenu that menu.
  KOI_Menu *main_menu_of(KOF_String *text) {
    KOT_Dictionary_Coder *list = read_dictionary(text);
    if (!list) {
      report("Layout menus are not a dictionary.");
      ok = false;
      return nullptr;
    }
    ZQ_Ref<KOF_String> none(KOF_new_string(""));
    auto *main_menu = (new KOI_Menu)->KOI_init_with_title_string(none.get());
    for (uint32_t i = 0; i < list->get_KOT_key_count() && made < k_maximum_views; ++i) {
      KOI_Menu *menu = menu_of(list->KOT_value_at(i), 1);
      // A menu that cannot be read is left out and the next ones are still tried, so the main menu
      // may come back incomplete with ok cleared.
      if (!menu) continue;
      KOI_Menu_Item *item = main_menu->KOI_append_item_with_title_widestring_action(menu->get_KOI_title(), nullptr);
      item->set_KOI_submenu(menu);
      menu->KOF_release();
    }
    list->KOF_release();
    return main_menu;
  }
};

}  // namespace

extern "C" void KOT_register_layout_view_class(ZQ_Class *cls) {
  // Anything that is not a KOI_View class is dropped without a report; view_of relies on this when
  // it casts what it allocates.
  if (!cls || !cls->KOF_is_subclass_of_class(KOI_View::KOF_class_record())) return;
  std::lock_guard<std::mutex> hold(classes_lock);
  layout_classes().insert(cls);
}

extern "C" void KOT_register_layout_window_class(ZQ_Class *cls) {
  // The same condition for windows: window_of casts to KOI_Window and calls its initialiser.
  if (!cls || !cls->KOF_is_subclass_of_class(KOI_Window::KOF_class_record())) return;
  std::lock_guard<std::mutex> hold(classes_lock);
  layout_window_classes().insert(cls);
}

extern "C" uint8_t KOT_is_layout_window_class(ZQ_Class *cls) {
  if (!cls) return 0;
  std::lock_guard<std::mutex> hold(classes_lock);
  return layout_window_classes().count(cls) ? 1 : 0;
}

extern "C" void KOT_register_layout_object_class(ZQ_Class *cls) {
  // Views are turned away here: objects_of makes its objects with plain KOF_init and gives them no
  // frame.
  if (!cls || cls->KOF_is_subclass_of_class(KOI_View::KOF_class_record())) return;
  std::lock_guard<std::mutex> hold(classes_lock);
  layout_object_classes().insert(cls);
}

extern "C" uint8_t KOT_is_layout_object_class(ZQ_Class *cls) {
  if (!cls) return 0;
  std::lock_guard<std::mutex> hold(classes_lock);
  return layout_object_classes().count(cls) ? 1 : 0;
}

extern "C" uint8_t KOT_is_layout_view_class(ZQ_Class *cls) {
  if (!cls) return 0;
  std::lock_guard<std::mutex> hold(classes_lock);
  return layout_classes().count(cls) ? 1 : 0;
}

// Answers 1 only when nothing cleared ok. On 0, top_level may still hold what was made before or
// after the failure, so 0 does not mean an empty array. The window is not put there; the owner
// receives it through its outlet. The owner may be null, in which case messages to it are dropped.
uint8_t KOT_instantiate_layout(KOF_String *bytes, ZQ_Root *owner, KOF_Object_Array *top_level) {
  if (!bytes || !top_level) return 0;
  KOT_Dictionary_Coder *root = read_dictionary(bytes);
  if (!root) {
    report("Layout is not a dictionary.");
    return 0;
  }
  uint32_t status = 0;
  // These strings are not released here, and root is kept until all four sections have been read.
  KOF_String *views = root->KOT_value_for_key_status(keys().views, &status);
  KOF_String *window = root->KOT_value_for_key_status(keys().window, &status);
  KOF_String *objects = root->KOT_value_for_key_status(keys().objects, &status);
  KOF_String *menus = root->KOT_value_for_key_status(keys().menus, &status);
  Reader reader;
  reader.owner = owner;
  ZQ_Ref<KOF_Object_Array> made_objects((new KOF_Object_Array)->KOF_init());
  reader.made_objects = made_objects.get();
  if (objects) reader.objects_of(objects);
  // Done before the menus are read, so top_level is filled in the order objects, main menu, views.
  for (uint32_t i = 0; i < made_objects->length; ++i) KOF_object_array_append(top_level, made_objects->elements[i]);
  if (menus) {
    if (KOI_Menu *main_menu = reader.main_menu_of(menus)) {
      KOF_object_array_append(top_level, main_menu);
      send(owner, "set_KOT_main_menu:", "v@", static_cast<ZQ_Root *>(main_menu));
      main_menu->KOF_release();
    }
  }
  if (window) reader.window_of(window);
  if (views) {
    reader.for_each_view(views, 0, [&](KOI_View *v) {
      KOF_object_array_append(top_level, v);
      v->KOF_release();
    });
  } else if (!window && !objects && !menus) {
    // Reached only when all four sections are absent; menus or a window alone make a complete
    // layout.
    report("Layout holds no layout_views.");
    reader.ok = false;
  }
  // Everything is wired: the objects made here may finish their set-up.
  static const ZQ_Selector awake = ZQ_SEL("awakeFromNib");
  // Comes after the menus, window and views, so an object finds the outlets set on it by then.
  // Only objects of the objects section get this message, not views or menus.
  for (uint32_t i = 0; i < made_objects->length; ++i)
    if (made_objects->elements[i]->KOF_responds_to_selector(awake))
      made_objects->elements[i]->KOF_perform_selector(awake);
  root->KOF_release();
  return reader.ok ? 1 : 0;
}
