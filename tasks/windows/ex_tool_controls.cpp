/*
 * Adapts untyped control pointers to the toolkit's classes: a helper finds the real class with
 * dynamic_cast and passes the value on, so the tools need not know which class an interface file
 * created. A null pointer or an unsuitable class makes the cast fail, which ends in an empty
 * answer or no action. The text helpers hand buttons over to the title helpers, since a button's
 * visible text is its title. EX_register_tool_control_classes stands apart and makes the native
 * classes known to the layout reader.
 */
#include "tasks/windows/ex_tool_controls.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_text.h"
#include "toolkit/kit/koi_value_controls.h"
#include "toolkit/kit/kot_layout_reader.h"
#include "toolkit/kit/kot_native_controls.h"

#include <mutex>

// The general KOI_Control test comes last, so a label or button that is also a control is still
// read through its own branch.
std::string ex_tool_text(ZQ_Root *control) {
  KOF_String *text = nullptr;
  if (auto *text_view = dynamic_cast<KOI_Text *>(control))
    text = text_view->KOI_string();
  else if (auto *label = dynamic_cast<KOI_Label *>(control))
    text = label->KOI_string_value();
  else if (auto *button = dynamic_cast<KOI_Button *>(control))
    return ex_tool_title(button);
  else if (auto *field = dynamic_cast<KOI_Control *>(control))
    text = field->KOI_string_value();
  return text ? KOF_text(text) : std::string();
}

void ex_tool_set_text(ZQ_Root *control, const std::string &text) {
  if (!control) return;
  ZQ_Ref<KOF_String> value(KOF_new_string(text));
  if (auto *text_view = dynamic_cast<KOI_Text *>(control))
    text_view->KOI_update_to_string(value.get());
  else if (auto *label = dynamic_cast<KOI_Label *>(control))
    label->KOI_update_to_string_value(value.get());
  else if (auto *button = dynamic_cast<KOI_Button *>(control))
    ex_tool_set_title(button, text);
  else if (auto *field = dynamic_cast<KOI_Control *>(control))
    field->KOI_update_to_string_value(value.get());
}

std::string ex_tool_title(ZQ_Root *button) {
  auto *b = dynamic_cast<KOI_Button *>(button);
  KOF_Widestring *title = b ? b->get_KOI_title() : nullptr;
  return title ? title->KOF_utf8_value() : std::string();
}

void ex_tool_set_title(ZQ_Root *button, const std::string &title) {
  // Setting a title needs the native button class, while ex_tool_title reads from any KOI_Button.
  auto *b = dynamic_cast<KOT_Native_Button *>(button);
  if (!b) return;
  ZQ_Ref<KOF_Widestring> wide(static_cast<KOF_Widestring *>(
      (new KOF_Widestring)->KOF_init_with_characters_length(title.data(), static_cast<uint32_t>(title.size()))));
  b->set_KOI_title(wide.get());
}

bool ex_tool_is_on(ZQ_Root *button) {
  auto *b = dynamic_cast<KOI_Button *>(button);
  // Any state other than 0 reads as on, although ex_tool_set_on writes just 1 or 0.
  return b && b->get_KOI_state() != 0;
}

void ex_tool_set_on(ZQ_Root *button, bool on) {
  if (auto *b = dynamic_cast<KOI_Button *>(button)) b->set_KOI_state(on ? 1 : 0);
}

bool ex_tool_is_enabled(ZQ_Root *control) {
  auto *c = dynamic_cast<KOI_Control *>(control);
  return c && c->get_KOI_is_enabled();
}

void ex_tool_set_enabled(ZQ_Root *control, bool enabled) {
  if (auto *c = dynamic_cast<KOI_Control *>(control)) c->set_KOI_is_enabled(enabled ? 1 : 0);
}

bool ex_tool_is_hidden(ZQ_Root *view) {
  auto *v = dynamic_cast<KOI_View *>(view);
  return v && v->get_KOI_is_hidden();
}

void ex_tool_set_hidden(ZQ_Root *view, bool hidden) {
  if (auto *v = dynamic_cast<KOI_View *>(view)) v->set_KOI_is_hidden(hidden ? 1 : 0);
}

uint32_t ex_tool_selected(ZQ_Root *pop_up) {
  auto *p = dynamic_cast<KOI_Pop_Up_Button *>(pop_up);
  // 0 is also the index of the first item, so a caller cannot tell a missing pop-up from a first
  // choice.
  return p ? p->KOI_index_of_selected_item() : 0;
}

void ex_tool_select(ZQ_Root *pop_up, uint32_t index) {
  if (auto *p = dynamic_cast<KOI_Pop_Up_Button *>(pop_up)) p->KOI_select_item_at_index(index);
}

void ex_tool_spin(ZQ_Root *indicator, bool on) {
  auto *p = dynamic_cast<KOI_Progress_Indicator *>(indicator);
  if (!p) return;
  if (on)
    p->KOI_start_animation();
  else
    p->KOI_stop_animation();
}

bool ex_tool_is_spinning(ZQ_Root *indicator) {
  auto *p = dynamic_cast<KOT_Native_Progress_Indicator *>(indicator);
  return p && p->native.animating;
}

void ex_tool_display(ZQ_Root *view) {
  if (auto *v = dynamic_cast<KOI_View *>(view)) v->KOI_display();
}

void ex_tool_send(ZQ_Root *receiver, const char *selector) {
  const ZQ_Selector sel = KOF_selector_from_name(selector);
  // The class is asked first, so a tool may send an operation that some managers do not have.
  if (receiver && receiver->get_KOF_class()->KOF_instances_respond_to_selector(sel)) receiver->KOF_perform_selector(sel);
}

void EX_register_tool_control_classes() {
  static std::once_flag once;
  // Tool controllers call this from their KOF_init; call_once lets the first call register the
  // classes and turns later ones into no-ops.
  std::call_once(once, [] {
    for (ZQ_Class *cls : {KOT_Native_Button::KOF_class_record(), KOT_Native_Matrix::KOF_class_record(),
                          KOT_Native_Progress_Indicator::KOF_class_record(), KOT_Native_Text::KOF_class_record()})
      KOT_register_layout_view_class(cls);
  });
}

uint32_t ex_tool_item_count(ZQ_Root *pop_up) {
  auto *p = dynamic_cast<KOI_Pop_Up_Button *>(pop_up);
  return p ? p->KOI_number_of_items() : 0;
}

void ex_tool_fill_pop_up(ZQ_Root *pop_up, const char *const *titles, uint32_t count) {
  auto *p = dynamic_cast<KOI_Pop_Up_Button *>(pop_up);
  // Items from the interface file win over the given titles. The count test also protects the read
  // of titles[0] below.
  if (!p || p->KOI_number_of_items() > 0 || count == 0) return;
  // Items need a menu to go into. The first title merely names that menu; the loop still adds it
  // as an item.
  if (!p->get_KOI_menu()) {
    ZQ_Ref<KOF_String> first(KOF_new_string(titles[0]));
    ZQ_Ref<KOI_Menu> menu(static_cast<KOI_Menu *>((new KOI_Menu)->KOI_init_with_title_string(first.get())));
    p->set_KOI_menu(menu.get());
  }
  for (uint32_t i = 0; i < count; ++i) {
    ZQ_Ref<KOF_String> title(KOF_new_string(titles[i]));
    p->KOI_append_item_with_title_string(title.get());
  }
  p->KOI_select_item_at_index(0);
}
