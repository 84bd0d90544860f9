/*
 * Names the table that ties panel elements to an inspector, passes registrations on to the binder
 * base, and holds the helpers that work on the bound views. Registrations go in through the
 * connect calls, are sorted after the last one, and can then be looked up by name until they are
 * released. For the key-view loop, the append functions gather focusable views into a list and the
 * compare functions order two of them by window position. The action proxy gets an inspector
 * controller from the user facility, keeps it in `owner` and gives it up on release or close. The
 * font responder reaches its inspector by selector only.
 */
#include "editors/framework/hke_editor_control_registry.h"

#include "engine/public/zqpublic_data_table.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/documents/kot_inspector_controller.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/model/editors/kot_editor.h"
#include "toolkit/kit/koi_scroll_view.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/kit/koi_text.h"
#include "toolkit/kit/koi_view.h"

#include <atomic>
#include <cstdio>
#include <cstring>

ZQ_DEFINE_CLASS(HKE_Editor_Control_Registry, HK_Template_Outlet_Binder, {}, {})
ZQ_DEFINE_CLASS(HKE_Editor_Action_Proxy, KOT_Controls_Holder, {}, {})
ZQ_DEFINE_CLASS(HKE_Font_Change_Responder, KOI_Responder, {}, {})

namespace {

std::atomic<bool> hke_registry_class_ready{false};
std::atomic<bool> hke_action_proxy_class_ready{false};

// Sends an operation without arguments that answers an object, when the
// receiver lists it; nil otherwise.
ZQ_Root *hke_registry_send_get(ZQ_Root *receiver, const char *selector) {
  if (!receiver) return nullptr;
  ZQ_Selector sel = KOF_selector_from_name(selector);
  if (!receiver->KOF_responds_to_selector(sel)) return nullptr;
  ZQ_Root *answer = nullptr;
  // A failed call answers nil too, so callers can't tell it from a receiver that answered nil.
  if (!receiver->KOF_perform_selector_with_arguments(sel, "@", nullptr, &answer)) return nullptr;
  return answer;
}

// The window origin of a view's bounds (all zero for nil).
KOT_Point hke_key_view_origin(ZQ_Root *object) {
  auto *view = dynamic_cast<KOI_View *>(object);
  if (!view) return KOT_Point{0, 0};
  KOT_Point origin = view->get_KOI_bounds().minimum;
  // Views may lie in different superviews, so their origins can only be compared once both are in
  // window coordinates.
  view->KOI_convert_to_base_point(&origin);
  return origin;
}

// Rows come before columns: x counts only when both y values are exactly equal. With a at (50,
// 200) and b at (10, 120), the unflipped order puts a first (2), since 200 > 120; the flipped
// order puts b first (3). Objects that are not views count as lying at (0, 0).
int32_t hke_compare_origins(ZQ_Root *a, ZQ_Root *b, bool flipped) {
  const KOT_Point pa = hke_key_view_origin(a), pb = hke_key_view_origin(b);
  if (pa.y != pb.y) {
    const bool a_first = flipped ? pa.y < pb.y : pa.y > pb.y;
    return a_first ? HKE_KEY_VIEW_FIRST : HKE_KEY_VIEW_SECOND;
  }
  if (pa.x != pb.x) return pa.x < pb.x ? HKE_KEY_VIEW_FIRST : HKE_KEY_VIEW_SECOND;
  return HKE_KEY_VIEWS_SAME;
}

// The common text-view set-up; `editable` and `undo` differ by kind.
void hke_set_up_text_view(ZQ_Root *object, uint8_t editable) {
  auto *scroll = dynamic_cast<KOI_Scroll_View *>(object);
  if (!scroll) return;
  scroll->set_KOI_does_use_horizontal_scroller(1);
  scroll->set_KOI_does_use_vertical_scroller(1);
  scroll->set_KOI_does_auto_hide_scrollers(1);
  auto *text = dynamic_cast<KOI_Text_View *>(scroll->KOI_document_view());
  // Asked only when the document view is not itself a text view. If this finds none either, the
  // scroller settings above stay and the text set-up is skipped.
  if (auto *scroll_text = text ? nullptr : dynamic_cast<KOI_Scroll_Text_View *>(scroll))
    text = scroll_text->KOI_text_document_view();
  if (!text) return;
  text->set_KOI_auto_resizing_mask(18);
  text->set_KOI_does_autoresizes_subviews(1);
  text->set_KOI_is_editable(editable);
  // Stays on for read-only text as well, so a log can still be selected.
  text->set_KOI_is_selectable(1);
  text->set_KOI_text_alignment_type(0);
  // Code, logs and prose all read in the fixed-width face at 11 points
  // (the font cover keeps the font).
  KOT_User_Facility *facility = KOT_User_Facility::get_KOT_shared_user_facility();
  // The facility's cover goes first, then the default one. With no cover, or no such font in it,
  // the text keeps the font it has.
  KOT_Font_Cover *cover = facility ? facility->get_KOT_font_cover() : nullptr;
  if (!cover) cover = KOT_Font_Cover::get_KOT_default_cover();
  if (cover)
    if (KOT_Font *font = cover->KOT_font_named_utf8_size("Menlo-Regular", 11)) text->set_KOI_content_text_font(font);
}

}  // namespace

// ---- The control registry ----

HKE_Editor_Control_Registry *HKE_Editor_Control_Registry::KOI_init_with_owner_name_suffix_index(
    ZQ_Root *owner_object, KOF_String *suffix, uint32_t index) {
  // The base gets neither suffix nor index, because the name it makes is emptied and written anew
  // below. For an owner of class HKE_Editor, index 12 and suffix "Main" give "HKE_Editor12Main";
  // index 0 gives "HKE_EditorMain". A nil owner leaves the class name out.
  KOI_init_with_owner_suffix_number(owner_object, nullptr, 0);
  // The index is written in decimal (the binder's own form is hexadecimal).
  if (registration_name) {
    registration_name->KOF_truncate_to_length(0);
    if (owner_object) {
      const char *class_name = owner_object->get_KOF_class()->name;
      registration_name->KOF_append_characters_length(class_name, static_cast<uint32_t>(std::strlen(class_name)));
    }
    if (index != 0) {
      // A 32-bit index has at most 10 digits, so with the terminator it fits and `n` is the true
      // length.
      char digits[16];
      const int n = std::snprintf(digits, sizeof digits, "%u", index);
      registration_name->KOF_append_characters_length(digits, static_cast<uint32_t>(n));
    }
    if (suffix) registration_name->KOF_append_characters_length(suffix->characters, suffix->length);
  }
  return this;
}

// Nothing is removed, whatever the name says: the registrations stay and are only put in order.
// KOI_release_registrations is the call that lets them go.
void HKE_Editor_Control_Registry::KOI_remove_all_components() { KOI_sort_components(); }

void HKE_Editor_Control_Registry::KOI_connect_graphic_named_context(ZQ_Root *graphic, KOF_String *name,
                                                                    uint32_t context) {
  KOI_connect_widget_named_tag(graphic, name, context);
}

void HKE_Editor_Control_Registry::KOI_connect_public_control_named_context(ZQ_Root *graphic, KOF_String *name,
                                                                           uint32_t context) {
  KOI_connect_control_widget_named_tag(graphic, name, context);
}

void HKE_Editor_Control_Registry::HKE_release_table_data() {
  // Components of other kinds are passed over, and the tables stay registered; only their link to
  // the data is cut.
  for (uint32_t i = 0; components && i < components->length; ++i)
    if (auto *table = dynamic_cast<ZQPUBLIC_DataTable *>(components->elements[i])) table->set_HK_table_data(nullptr);
}

void HKE_Editor_Control_Registry::KOI_release_registrations() { KOI_release_components(); }

// ---- Key views ----

extern "C" void HKE_append_key_view(KOF_Object_Array *list, ZQ_Root *object) {
  auto *view = dynamic_cast<KOI_View *>(object);
  if (!list || !view || !view->get_KOI_window() || view->get_KOI_is_hidden() ||
      !view->get_KOI_can_become_first_responder())
    return;
  list->KOF_object_array_append_element(view);
}

extern "C" void HKE_append_key_views(KOF_Object_Array *views, KOF_Object_Array *list) {
  for (uint32_t i = 0; views && i < views->length; ++i) HKE_append_key_view(list, views->elements[i]);
}

extern "C" void HKE_trim_key_view_list(KOF_Object_Array *list) {
  if (!list) return;
  // Counting stops at the first nil, so views behind a gap are cut off too: {a, b, nil, c} ends
  // with length 2.
  uint32_t count = 0;
  while (count < list->length && list->elements[count]) ++count;
  list->length = count;
}

extern "C" int32_t HKE_compare_key_views(ZQ_Root *const *first, ZQ_Root *const *second) {
  // The arguments point at list slots, not at the objects; a null slot pointer is treated like a
  // nil object.
  return hke_compare_origins(first ? *first : nullptr, second ? *second : nullptr, false);
}

extern "C" int32_t HKE_compare_key_views_flipped(ZQ_Root *const *first, ZQ_Root *const *second) {
  return hke_compare_origins(first ? *first : nullptr, second ? *second : nullptr, true);
}

extern "C" uint32_t HKE_index_of_object(ZQ_Root *object, ZQ_Root *const *objects, uint32_t count) {
  // Compares pointers, not contents. Check that the result is below `count` before using it as an
  // index.
  for (uint32_t i = 0; objects && i < count; ++i)
    if (objects[i] == object) return i;
  return count;
}

extern "C" void HKE_set_up_code_view(ZQ_Root *scroll_view) { hke_set_up_text_view(scroll_view, 1); }
extern "C" void HKE_set_up_log_view(ZQ_Root *scroll_view) { hke_set_up_text_view(scroll_view, 0); }
extern "C" void HKE_set_up_prose_view(ZQ_Root *scroll_view) { hke_set_up_text_view(scroll_view, 1); }
extern "C" void HKE_setup_plain_text_view(ZQ_Root *scroll_view, ZQ_Root *) { hke_set_up_text_view(scroll_view, 1); }

// ---- The action proxy ----

HKE_Editor_Action_Proxy *HKE_Editor_Action_Proxy::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t) {
  // The index is ignored, and a facility of another class is passed on as nil.
  KOT_init_with_user_facility(dynamic_cast<KOT_User_Facility *>(facility));
  no_inspector = 0;
  graphic_selector = graphic_navigator = owner = resize_target = edit_part = nullptr;
  document_kind = 0;
  return this;
}

ZQ_Root *HKE_Editor_Action_Proxy::KOTN_inspector_controller(ZQ_Root *) {
  if (no_inspector) return nullptr;
  KOT_User_Facility *facility = get_KOT_user_facility();
  if (!facility) return nullptr;
  // Handing in the present owner lets a repeated request reuse the controller already open; the
  // first request hands in nil.
  ZQ_Root *controller = facility->KOT_inspector_controller_reusing_for(owner, nullptr);
  // A popover inspector without a holder of its own.
  if (auto *inspector = dynamic_cast<KOT_Inspector_Controller *>(controller))
    inspector->KOT_load_inspector_kind_holder(KOT_INSPECTOR_POPOVER, nullptr);
  owner = controller;
  return owner;
}

void HKE_Editor_Action_Proxy::KOT_release_attachments() {
  // The editor lets go of its graphic before its inspector closes. Clearing `owner` afterwards
  // keeps the next request from offering the closed controller for reuse.
  if (auto *inspector = dynamic_cast<KOT_Inspector_Controller *>(owner)) {
    if (auto *editor = dynamic_cast<KOT_Editor *>(inspector->get_KOT_current_editor())) editor->KOT_detach_from_graphic();
    inspector->KOT_close_inspector();
  }
  owner = nullptr;
}

void HKE_Editor_Action_Proxy::KOT_close_holder() {
  if (auto *inspector = dynamic_cast<KOT_Inspector_Controller *>(owner)) {
    if (auto *editor = dynamic_cast<KOT_Editor *>(inspector->get_KOT_current_editor())) editor->KOT_detach_from_graphic();
    inspector->KOT_close_inspector();
  }
  owner = nullptr;
  // Beyond what KOT_release_attachments does, the window, selector and navigator are dropped. The
  // resize target, edit part and `no_inspector` keep their values.
  set_KOTN_window(nullptr);
  graphic_selector = nullptr;
  graphic_navigator = nullptr;
}

uint8_t HKE_Editor_Action_Proxy::KOTN_validate_menu_item(ZQ_Root *) { return 1; }

void HKE_Editor_Action_Proxy::KOTN_window_did_resize() {
  // The target is optional and may be of any class, so it is asked first whether it takes the
  // message.
  if (resize_target && resize_target->KOF_responds_to_selector(ZQ_SEL("KOTN_window_did_resize")))
    resize_target->KOF_perform_selector(ZQ_SEL("KOTN_window_did_resize"));
}

ZQ_Root *HKE_Editor_Action_Proxy::get_KOTN_selector_choice() {
  return hke_registry_send_get(graphic_selector, "get_KOTN_selector_choice");
}

ZQ_Root *HKE_Editor_Action_Proxy::get_KOTN_selector_item() {
  return hke_registry_send_get(graphic_selector, "get_KOTN_selector_item");
}

// ---- The font responder ----

HKE_Font_Change_Responder *HKE_Font_Change_Responder::HKE_init_with_inspector(ZQ_Root *value) {
  KOI_Responder::KOF_init();
  // The inspector is not retained: whoever owns it must set this to nil before it goes, since
  // KOI_change_font can only detect nil.
  inspector = value;
  return this;
}

void HKE_Font_Change_Responder::KOI_change_font(ZQ_Root *sender) {
  // Without an edited object there is nothing to take the font, so the change is dropped.
  if (!inspector || !hke_registry_send_get(inspector, "get_KOT_edited_object")) return;
  // The label inspector converts and applies the font inside its own
  // change bracket; the responder only hands the font manager over.
  ZQ_Selector apply = ZQ_SEL("HKE_apply_font_change_from:");
  if (inspector->KOF_responds_to_selector(apply)) inspector->KOF_perform_selector_with_object(apply, sender);
}

extern "C" void HKE_editor_control_registry_class_setup(int32_t mode) {
  // Other modes leave the flag as it is, and a repeated call with 1 changes nothing.
  if (mode == 1) hke_registry_class_ready = true;
}

extern "C" void HKE_editor_action_proxy_class_setup(int32_t mode) {
  if (mode == 1) hke_action_proxy_class_ready = true;
}

// Gives a read-only view, unlike HKE_set_up_code_view, whose text can be edited.
void HKE_set_up_code_text_view(ZQ_Root *scroll_view) { HKE_set_up_log_view(scroll_view); }
