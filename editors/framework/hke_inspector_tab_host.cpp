/*
 * Loads an inspector's tab and page templates on demand and keeps each one's view and document for
 * later use. Tabs and pages have separate but matching sets of lists, in which one index stands
 * for the same template throughout, and a flag lets both run through the same private methods.
 * Registration fills the name, group, title and selector lists; installation then sizes the view
 * and document lists by the number of names and builds the editor's menus, so it must come after
 * registration. The first request for an index loads the template, binds its controls to the
 * editor's registry and stores the result, while later requests only reactivate what is stored.
 * The kind of inspector controller that owns the editor supplies the selector manager, and without
 * a known kind nothing loads.
 */
#include "editors/framework/hke_inspector_tab_host.h"

#include "editors/framework/hke_editor.h"
#include "editors/framework/hke_editor_control_registry.h"
#include "editors/framework/hke_editor_surrogate.h"
#include "editors/framework/hke_template_controls.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/controls/hk_group_control_qualifier.h"
#include "engine/controls/hk_popup_button_qualifier.h"
#include "engine/kinds/hk_adapter.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"
#include "engine/panels/hk_value_panel_outlets.h"
#include "engine/panels/hkf_selector_inspector_background.h"
#include "engine/panels/zqpublic_graphic_document.h"
#include "foundation/collections/kof_object_array.h"
#include "foundation/collections/kof_pointer_array.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_string_list.h"
#include "foundation/collections/kof_unsigned_array.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/collections/kof_widestring_list.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/documents/kot_inspector_controller.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_scroll_view.h"
#include "toolkit/kit/koi_text_field.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_script.h"
#include "toolkit/model/view/kot_animation_layer.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <atomic>
#include <string>

ZQ_DEFINE_CLASS(HKE_Inspector_Tab_Host, ZQ_Root, {}, {})

namespace {

std::atomic<bool> hke_tab_host_class_ready{false};

constexpr uint32_t hke_tab_list_capacity = 16;

// What a template load takes from the inspector controller: the holder
// whose context the loaded document shares and the selector manager of
// the loaded page; `kind` 0 when nothing may be loaded.
struct HKE_Tab_Load_Context {
  uint32_t kind = 0;
  ZQ_Root *holder = nullptr;
  ZQ_Root *selector_manager = nullptr;
};

// Calls a getter by name on an object whose static type does not declare it. Null comes back for a
// null receiver, for one that does not respond and for a call that fails. The "@" states an object
// result, so getters of numbers or structures can not go through here.
ZQ_Root *hke_tab_send_get(ZQ_Root *receiver, const char *selector) {
  if (!receiver) return nullptr;
  ZQ_Selector sel = KOF_selector_from_name(selector);
  if (!receiver->KOF_responds_to_selector(sel)) return nullptr;
  ZQ_Root *answer = nullptr;
  return receiver->KOF_perform_selector_with_arguments(sel, "@", nullptr, &answer) ? answer : nullptr;
}

HKE_Tab_Load_Context hke_tab_load_context(HKE_Editor *editor) {
  HKE_Tab_Load_Context context;
  auto *controller = dynamic_cast<KOT_Inspector_Controller *>(editor ? editor->get_KOT_owner() : nullptr);
  // Leaves with kind still 0, which callers take as "load nothing". The same holds for an editor
  // that is null or whose owner is no inspector controller.
  if (!controller) return context;
  switch (controller->get_KOT_inspector_kind()) {
    case KOT_INSPECTOR_SHARED_WINDOW:
      context.holder = editor->get_KOT_user_facility();
      context.selector_manager = controller->get_KOT_attachment_list();
      break;
    // In a popover the selector manager comes from the object that places the editor view, not
    // from the controller as in the other two kinds.
    case KOT_INSPECTOR_POPOVER:
      context.holder = controller->get_KOTN_document();
      context.selector_manager =
          hke_tab_send_get(reinterpret_cast<ZQ_Root *>(controller->get_KOT_editor_view_placement()),
                           "get_KOT_attachment_list");
      break;
    case KOT_INSPECTOR_EMBEDDED:
      context.holder = controller->get_KOTN_document();
      context.selector_manager = controller->get_KOT_attachment_list();
      break;
    default:
      return context;
  }
  // Filled in only once a known kind has been matched, so a kind other than 0 also tells that
  // editor is not null.
  context.kind = controller->get_KOT_inspector_kind();
  return context;
}

// Scroll wrapping and load options by group.
bool hke_group_wraps(uint32_t group) { return group != HKE_TAB_GROUP_SELF_SIZED; }
// Gives 0 for the two prototype groups, the same two that hke_group_is_prototypes names, and 1 for
// the rest. A new prototype group has to be added in both functions.
uint32_t hke_group_load_option(uint32_t group) {
  return group == HKE_TAB_GROUP_TYPICAL || group == HKE_TAB_GROUP_ANIMATED ? 0 : 1;
}
bool hke_group_is_prototypes(uint32_t group) {
  return group == HKE_TAB_GROUP_TYPICAL || group == HKE_TAB_GROUP_ANIMATED;
}

// The loaded view of an entry: itself, or the document view of its scroll
// view.
KOI_View *hke_loaded_view_of(ZQ_Root *stored, uint32_t group) {
  // Tested first so that a self-sized entry which happens to be a scroll view is not unwrapped.
  // The last line serves a wrapped group whose scroll view could not be made: there the entry is
  // the loaded view itself.
  if (group == HKE_TAB_GROUP_SELF_SIZED) return dynamic_cast<KOI_View *>(stored);
  if (auto *scroll = dynamic_cast<KOI_Scroll_View *>(stored)) return scroll->KOI_document_view();
  return dynamic_cast<KOI_View *>(stored);
}

// The page is made live again: selector manager, theme and the view
// activation notice to the active layer's event qualifier.
void hke_tab_reactivate(KOT_View_Master *master, const HKE_Tab_Load_Context &context) {
  KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr;
  if (!page) return;
  // The context is taken anew at each call, so a page loaded earlier gets the selector manager the
  // controller has now.
  page->set_KOT_selector_manager(dynamic_cast<KOT_Selector_Manager *>(context.selector_manager));
  page->KOT_update_interface_theme();
  auto *layer = dynamic_cast<KOT_Graphic_Master *>(page->get_KOT_active_layer());
  KOT_Graphic_Edit *edit = layer ? layer->get_KOT_edit_part() : nullptr;
  // Asked for by name because the base edit part type does not declare the getter. A layer without
  // a qualifier simply gets no notice.
  ZQ_Root *qualifier = hke_tab_send_get(edit, "get_HK_event_qualifier");
  ZQ_Selector handle = ZQ_SEL("HK_handle_event:edit:event:");
  if (qualifier && qualifier->KOF_responds_to_selector(handle)) {
    uint32_t kind = 9;
    ZQ_Root *edit_object = edit;
    ZQ_Root *no_event = nullptr;
    // Each argument is passed by address, in the order of the type string: one unsigned integer,
    // then two objects. The leading C is the one-byte result, which needs a place to be written
    // even though it is not used.
    void *args[] = {&kind, &edit_object, &no_event};
    uint8_t ignored = 0;
    qualifier->KOF_perform_selector_with_arguments(handle, "CI@@", args, &ignored);
  }
}

// Stores an entry; a retaining list (mode 2) keeps one reference to it.
void hke_set_list_entry(KOF_Object_Array *list, uint32_t index, ZQ_Root *value) {
  // An index past the end is dropped, not appended, so a list has to be resized before entries are
  // stored in it.
  if (!list || index >= list->length) return;
  if (list->get_KOF_ownership_mode() == 2) {
    // The new value is retained before the old one is released. When both are the same object with
    // a count of 1, the count goes to 2 and back to 1; the other order would free it while it is
    // being stored.
    if (value) value->KOF_retain();
    if (list->elements[index]) list->elements[index]->KOF_release();
  }
  list->elements[index] = value;
}

// A control a page carries for one of the inspector's sub-inspectors (an x
// and a y axis page both register "maximum_text_field") is named
// "<the sub-inspector's registry name without the host's>/<its name>":
// the sub-inspector's registry binds it under its own name.
void hke_route_sub_inspector_controls(KOT_Graphic_Master *root, HKE_Editor *editor) {
  HKE_Editor_Control_Registry *registry = editor ? editor->get_HKE_control_registry() : nullptr;
  KOF_String *host_name = registry ? registry->get_KOT_registry_name() : nullptr;
  if (!root || !host_name) return;
  // Ownership mode 0 makes this a borrowing list: the graphics stay the page's, and dropping the
  // list releases none of them.
  ZQ_Ref<KOF_Object_Array> leaves((new KOF_Object_Array)->KOF_init_with_capacity(64));
  leaves->set_KOF_ownership_mode(0);
  HK_collect_leaf_graphics(leaves.get(), root);
  for (uint32_t i = 0; i < leaves->length; ++i) {
    auto *graphic = dynamic_cast<KOT_Graphic_Master *>(leaves->elements[i]);
    KOT_Graphic_Name_Part *name_part = graphic ? graphic->get_KOT_name_part() : nullptr;
    KOF_Widestring *widget_name = name_part ? name_part->get_KOT_widget_name() : nullptr;
    KOT_Graphic_Edit *edit = graphic ? graphic->get_KOT_edit_part() : nullptr;
    if (!widget_name || !edit) continue;
    const std::string whole = widget_name->KOF_utf8_value();
    const size_t cut = whole.find('/');
    // Both sides of the slash must hold text, so "/name" and "axis/" are passed over. In "a/b" the
    // cut is 1 and the size 3, which passes. Only the first slash cuts: "a/b/c" gives "a" and
    // "b/c".
    if (cut == std::string::npos || cut == 0 || cut + 1 >= whole.size()) continue;
    // For the widget name "x_axis/maximum_text_field", the sub-inspector is looked up as "x_axis"
    // followed directly by the host's registry name, and the control is bound there as
    // "maximum_text_field".
    ZQ_Ref<KOF_String> owner(KOF_new_string(whole.substr(0, cut) + KOF_text(host_name)));
    auto *sub = dynamic_cast<HKE_Editor_Surrogate *>(editor->KOT_editor_for_registration_name(owner.get()));
    HKE_Editor_Control_Registry *sub_registry = sub ? sub->get_HKE_control_registry() : nullptr;
    if (!sub_registry) continue;
    ZQ_Ref<KOF_String> name(KOF_new_string(whole.substr(cut + 1)));
    // The short name has to be in place before the graphic is connected below, as the registry
    // binds by it. The widget name with its slash is only read here, so a later pass can find and
    // route the same control again.
    edit->KOT_set_registration_name_controller_name(name.get(), nullptr);
    // The registry finds names by halving its sorted list: a sub-inspector
    // not yet configured has them in binding order still.
    sub_registry->KOI_sort_components();
    sub_registry->HK_connect_named_graphic(graphic);
  }
}

// What a template gives its controls beyond the book: the items of the
// pop-ups whose items are the template's, and the inspector font (the font
// cover's default) for the text fields the book shows without one.
void hke_ready_template_controls(KOT_Graphic_Master *root, ZQ_Root *facility_object) {
  // Runs when a template is loaded and again from HKE_route_sub_inspector_controls. Both things it
  // sets are therefore given only where they are missing, and a repeat leaves finished controls
  // alone.
  if (!root) return;
  ZQ_Ref<KOF_Object_Array> leaves((new KOF_Object_Array)->KOF_init_with_capacity(64));
  leaves->set_KOF_ownership_mode(0);
  HK_collect_leaf_graphics(leaves.get(), root);
  auto *facility = dynamic_cast<KOT_User_Facility *>(facility_object);
  KOT_Font_Cover *cover = facility ? facility->get_KOT_font_cover() : nullptr;
  // Without a facility or a font cover the font stays null, and the text fields keep what they
  // have.
  KOT_Font *font = cover ? cover->get_KOT_default_font() : nullptr;
  for (uint32_t i = 0; i < leaves->length; ++i) {
    auto *graphic = dynamic_cast<KOT_Graphic_Master *>(leaves->elements[i]);
    if (auto *adapter = dynamic_cast<HK_Adapter_Graphic *>(graphic)) {
      auto *field = dynamic_cast<KOI_Text_Field *>(adapter->get_HK_adapter_value());
      if (field && font && !field->get_KOI_content_text_font()) field->set_KOI_content_text_font(font);
      // An adapter graphic carries a toolkit view and is no pop-up, so the search for items is
      // skipped.
      continue;
    }
    KOT_Graphic_Edit *edit = graphic ? graphic->get_KOT_edit_part() : nullptr;
    KOF_String *name = edit ? edit->get_KOT_registration_name() : nullptr;
    // Null for a name that has no items in the template table. Otherwise an array of texts closed
    // by a null pointer, which is what ends the loop below.
    const char *const *items = name ? HKE_template_popup_items(KOF_text(name)) : nullptr;
    KOT_Graphic_Script *script = items ? graphic->get_KOT_script_part() : nullptr;
    HK_Popup_Button_Qualifier *popup = HK_outlet_popup(script ? script->get_KOT_public_object() : nullptr);
    // A pop-up that already has items is left alone; a second pass would otherwise list each item
    // twice.
    if (!popup || popup->get_HK_item_count() > 0) continue;
    for (const char *const *item = items; *item; ++item) {
      ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8(*item));
      popup->HK_add_item_with_title(title.get());
    }
    // Until its inspector chooses, the pop-up shows its first item.
    if (popup->get_HK_selected_index() >= popup->get_HK_item_count()) popup->HK_select_item_at_index(0);
  }
}

// Makes the lists handed to the editor. They do not retain: the references that keep the views
// alive are those in the host's own tab_views and page_views.
KOF_Object_Array *hke_new_view_list(uint32_t capacity) {
  auto *list = (new KOF_Object_Array)->KOF_init_with_capacity(capacity);
  list->set_KOF_ownership_mode(0);
  return list;
}

}  // namespace

HKE_Inspector_Tab_Host *HKE_Inspector_Tab_Host::HKE_init_tab_host_with(HKE_Editor *inspector) {
  ZQ_Root::KOF_init();
  // While this is 1, installation loads nothing and each view waits until it is asked for. With 0,
  // install_pass loads all templates at once and the host tests answer 1 for whatever is not null.
  is_hosted = 1;
  template_bundle = nullptr;
  loading_view = nullptr;
  // Kept as a plain pointer, neither retained here nor released in the destructor, so the editor
  // must outlive its host.
  editor = inspector;
  for (KOF_Widestring_List **list : {&tab_titles, &tab_template_titles, &page_titles, &page_template_titles})
    *list = (new KOF_Widestring_List)->KOF_init_with_capacity(hke_tab_list_capacity);
  for (KOF_Pointer_Array **list : {&tab_title_selectors, &tab_selectors, &page_title_selectors, &page_selectors})
    *list = (new KOF_Pointer_Array)->KOF_init_with_capacity(hke_tab_list_capacity);
  // Names, groups, selectors, views and documents are matched by position, separately for tabs and
  // for pages. An append to one of the registration lists must be met by an append to its
  // partners.
  tab_template_names = (new KOF_String_List)->KOF_init_with_capacity(hke_tab_list_capacity);
  page_template_names = (new KOF_String_List)->KOF_init_with_capacity(hke_tab_list_capacity);
  tab_groups = (new KOF_Unsigned_Array)->KOF_init_with_capacity(hke_tab_list_capacity);
  page_groups = (new KOF_Unsigned_Array)->KOF_init_with_capacity(hke_tab_list_capacity);
  // The document and view lists keep one reference to each loaded
  // document and view (a scroll view made here lives in its list).
  tab_documents = (new KOF_Object_Array)->KOF_init_with_capacity(hke_tab_list_capacity);
  page_documents = (new KOF_Object_Array)->KOF_init_with_capacity(hke_tab_list_capacity);
  tab_views = (new KOF_Object_Array)->KOF_init_with_capacity(hke_tab_list_capacity);
  page_views = (new KOF_Object_Array)->KOF_init_with_capacity(hke_tab_list_capacity);
  return this;
}

HKE_Inspector_Tab_Host::~HKE_Inspector_Tab_Host() {
  // The views go before the documents that made them.
  ZQ_RELEASE(tab_views);
  ZQ_RELEASE(page_views);
  ZQ_RELEASE(tab_titles);
  ZQ_RELEASE(tab_title_selectors);
  ZQ_RELEASE(tab_template_names);
  ZQ_RELEASE(tab_groups);
  ZQ_RELEASE(tab_template_titles);
  ZQ_RELEASE(tab_selectors);
  ZQ_RELEASE(tab_documents);
  ZQ_RELEASE(page_titles);
  ZQ_RELEASE(page_title_selectors);
  ZQ_RELEASE(page_template_names);
  ZQ_RELEASE(page_groups);
  ZQ_RELEASE(page_template_titles);
  ZQ_RELEASE(page_selectors);
  ZQ_RELEASE(page_documents);
}

// ---- Registration ----

void HKE_Inspector_Tab_Host::HKE_add_tab_title_selector(KOF_Widestring *title, ZQ_Selector selector) {
  ZQ_Ref<KOF_Widestring> empty((new KOF_Widestring)->KOF_init());
  // A missing title is stored as an empty one, so that titles and title selectors keep the same
  // length; install_pass reads both with one index.
  tab_titles->KOF_widestring_list_append_element(title ? title : empty.get());
  KOF_pointer_array_append(tab_title_selectors, const_cast<void *>(static_cast<const void *>(selector)));
}

void HKE_Inspector_Tab_Host::HKE_add_tab_template_group_title_selector(KOF_String *name, uint32_t group,
                                                                       KOF_Widestring *title, ZQ_Selector selector) {
  ZQ_Ref<KOF_String> empty(KOF_new_string(""));
  // A null name still takes its place as an empty text. Left out, it would shift the following
  // names against their groups and selectors.
  tab_template_names->KOF_string_list_append_element(name ? name : empty.get());
  KOF_unsigned_array_append(tab_groups, group);
  // Titles become the members of the group control. A template registered without one is still
  // loaded by index but adds no member.
  if (title) tab_template_titles->KOF_widestring_list_append_element(title);
  KOF_pointer_array_append(tab_selectors, const_cast<void *>(static_cast<const void *>(selector)));
}

void HKE_Inspector_Tab_Host::HKE_add_page_title_selector(KOF_Widestring *title, ZQ_Selector selector) {
  ZQ_Ref<KOF_Widestring> empty((new KOF_Widestring)->KOF_init());
  page_titles->KOF_widestring_list_append_element(title ? title : empty.get());
  KOF_pointer_array_append(page_title_selectors, const_cast<void *>(static_cast<const void *>(selector)));
}

// The counterpart of HKE_add_tab_template_group_title_selector for pages. The number of names
// appended here decides how many page entries install_pass makes.
void HKE_Inspector_Tab_Host::HKE_add_page_template_group_title_selector(KOF_String *name, uint32_t group,
                                                                        KOF_Widestring *title, ZQ_Selector selector) {
  ZQ_Ref<KOF_String> empty(KOF_new_string(""));
  page_template_names->KOF_string_list_append_element(name ? name : empty.get());
  KOF_unsigned_array_append(page_groups, group);
  if (title) page_template_titles->KOF_widestring_list_append_element(title);
  KOF_pointer_array_append(page_selectors, const_cast<void *>(static_cast<const void *>(selector)));
}

void HKE_Inspector_Tab_Host::HKE_install_tabs() {
  HKE_install_tab_views();
  HKE_install_page_views();
}

void HKE_Inspector_Tab_Host::HKE_install_tab_views() { install_pass(false); }
void HKE_Inspector_Tab_Host::HKE_install_page_views() { install_pass(true); }

// Installs one set, tabs or pages, in a fixed order: empty entries, the editor's list, the views
// if they are wanted at once, then the menus.
void HKE_Inspector_Tab_Host::install_pass(bool pages) {
  KOF_String_List *names = pages ? page_template_names : tab_template_names;
  KOF_Object_Array *views = pages ? page_views : tab_views;
  KOF_Object_Array *documents = pages ? page_documents : tab_documents;
  const uint32_t n = names ? names->length : 0;
  // With no template registered the pass ends before the menus, so titles alone do not produce
  // one.
  if (n == 0 || !editor) return;
  views->KOF_resize_to_length(n);
  documents->KOF_resize_to_length(n);
  // Clears what an earlier installation may have left, which releases it and makes entry_at see
  // each index as not yet loaded.
  for (uint32_t i = 0; i < n; ++i) {
    hke_set_list_entry(views, i, nullptr);
    hke_set_list_entry(documents, i, nullptr);
  }
  KOF_Object_Array *list = hke_new_view_list(n);
  list->KOF_resize_to_length(n);
  for (uint32_t i = 0; i < n; ++i) list->elements[i] = nullptr;
  ZQ_Root *current = nullptr;
  // The editor must have its list before anything loads, because entry_at fetches it from the
  // editor to write each view into it.
  if (pages) editor->set_KOT_page_views(list);
  else editor->set_KOT_tab_views(list);
  if (!is_hosted) {
    for (uint32_t i = 0; i < n; ++i) {
      if (pages) HKE_page_at_index(i);
      else HKE_tab_at_index(i);
    }
    for (uint32_t i = 0; i < n; ++i) list->elements[i] = views->elements[i];
    // Null when the first template could not be loaded. For a hosted inspector, current has stayed
    // null from the start, as no view exists yet.
    current = list->elements[0];
  }
  if (pages) editor->set_KOT_current_page_view(current);
  else editor->set_KOT_current_tab_view(current);

  KOF_Widestring_List *titles = pages ? page_titles : tab_titles;
  KOF_Pointer_Array *title_selectors = pages ? page_title_selectors : tab_title_selectors;
  if (titles->length > 0) {
    ZQ_Ref<HK_Popup_Button_Qualifier> menu(
        static_cast<HK_Popup_Button_Qualifier *>((new HK_Popup_Button_Qualifier)->HK_init_with_public_graphic(nullptr)));
    for (uint32_t i = 0; i < titles->length; ++i) {
      auto action = static_cast<ZQ_Selector>(title_selectors->elements[i]);
      if (HK_Control_Item *item = menu->HK_add_item_with_title_action(titles->elements[i], action)) {
        // The item's action is sent to the editor, and the index value tells it which title was
        // chosen.
        item->set_HK_target(editor);
        item->set_HK_index_value(i);
      }
    }
    // The first title, the inspector's own page, is the one shown first.
    menu->HK_select_item_at_index(0);
    editor->set_KOT_action_menu(menu.get());
  }
  KOF_Widestring_List *menu_titles = pages ? page_template_titles : tab_template_titles;
  if (menu_titles->length > 0) {
    ZQ_Ref<HK_Group_Control_Qualifier> group(static_cast<HK_Group_Control_Qualifier *>(
        (new HK_Group_Control_Qualifier)->HK_init_with_public_graphic(nullptr)));
    group->set_HK_disabled_look(1);
    // The control's members are the template titles in the order of registration, starting with
    // the first selected. The editor receives the change under a selector that differs for tabs
    // and pages.
    group->set_HK_member_titles(menu_titles);
    group->set_HK_stored_selected_index(0);
    group->set_HK_action(pages ? ZQ_SEL("KOT_page_menu_changed:") : ZQ_SEL("KOT_tab_menu_changed:"));
    group->set_HK_target(editor);
    if (pages) editor->set_HKE_page_menu(group.get());
    else editor->set_HKE_tab_menu(group.get());
  }
}

// ---- Loading ----

ZQ_Root *HKE_Inspector_Tab_Host::entry_at(uint32_t index, bool pages) {
  KOF_Object_Array *views = pages ? page_views : tab_views;
  if (!views || index >= views->length) return nullptr;
  // Must be noted before the load, which fills the entry.
  const bool was_loaded = views->elements[index] != nullptr;
  ZQ_Root *view = HKE_load_tab_template(index, pages ? page_template_names : tab_template_names,
                                        pages ? page_groups : tab_groups, views,
                                        pages ? page_documents : tab_documents);
  // The editor's list mirrors the host's. A failed load writes null there as well, so the editor
  // keeps no stale view.
  if (editor) hke_set_list_entry(pages ? editor->get_KOT_page_views() : editor->get_KOT_tab_views(), index, view);
  // Controls that have just been bound do not show the graphic's values yet, so the first load is
  // followed by an update. A failed load leaves the entry empty, and the next request tries again.
  if (!was_loaded && editor) {
    editor->HKE_update_controls();
    editor->HKE_clear_host_view();
  }
  return view;
}

// Repeats the routing for pages that are already loaded, for sub-inspectors that could not be
// found when the page came in. Pages not loaded yet are skipped, as HKE_load_tab_template routes
// them itself.
void HKE_Inspector_Tab_Host::HKE_route_sub_inspector_controls() {
  const struct {
    KOF_Object_Array *views;
    KOF_Unsigned_Array *groups;
  } lists[] = {{tab_views, tab_groups}, {page_views, page_groups}};
  for (const auto &list : lists)
    for (uint32_t i = 0; list.views && i < list.views->length; ++i) {
      ZQ_Root *stored = list.views->elements[i];
      // The group is needed to tell a scroll view made by the host from the loaded view inside it.
      // An index without a group counts as the main one.
      const uint32_t group = list.groups && i < list.groups->length ? list.groups->elements[i] : HKE_TAB_GROUP_MAIN;
      KOT_View_Master *master = stored ? HK_panel_view_master(hke_loaded_view_of(stored, group)) : nullptr;
      auto *root = master ? dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_root_layer()) : nullptr;
      if (!root) continue;
      hke_route_sub_inspector_controls(root, editor);
      // A control first bound now has its public object now: its items.
      hke_ready_template_controls(root, editor ? editor->get_KOT_user_facility() : nullptr);
    }
}

ZQ_Root *HKE_Inspector_Tab_Host::HKE_tab_at_index(uint32_t index) { return entry_at(index, false); }
ZQ_Root *HKE_Inspector_Tab_Host::HKE_page_at_index(uint32_t index) { return entry_at(index, true); }

// Returns the stored view if there is one; otherwise it finds the book, loads it, binds its
// controls, fits the view and stores it. Null means that no controller was ready, the book was not
// found or its view did not load.
ZQ_Root *HKE_Inspector_Tab_Host::HKE_load_tab_template(uint32_t index, KOF_String_List *names,
                                                       KOF_Unsigned_Array *groups, KOF_Object_Array *views,
                                                       KOF_Object_Array *documents) {
  const HKE_Tab_Load_Context context = hke_tab_load_context(editor);
  if (context.kind == 0 || !names || index >= names->length) return nullptr;
  const uint32_t group = groups && index < groups->length ? groups->elements[index] : HKE_TAB_GROUP_MAIN;
  // A stored view is only made live again and is not bound a second time. With loading_view null,
  // the host tests of a hosted inspector then answer 0.
  if (views && index < views->length && views->elements[index]) {
    ZQ_Root *stored = views->elements[index];
    hke_tab_reactivate(HK_panel_view_master(hke_loaded_view_of(stored, group)), context);
    loading_view = nullptr;
    return stored;
  }
  // The template book: the inspector's bundle, then the library's.
  KOF_String *name = names->elements[index];
  // The inspector's own bundle comes first, so a book there takes the place of one with the same
  // name in the library.
  KOF_String *path = template_bundle ? template_bundle->KOT_path_for_book_resource_in_directory(name, nullptr) : nullptr;
  if (!path) {
    auto *facility = dynamic_cast<KOT_User_Facility *>(editor ? editor->get_KOT_user_facility() : nullptr);
    ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
    KOT_Bundle_Loader *loader = facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr;
    path = loader ? loader->KOT_path_for_book_resource_in_directory(name, nullptr) : nullptr;
  }
  if (!path) {
    hke_set_list_entry(views, index, nullptr);
    hke_set_list_entry(documents, index, nullptr);
    loading_view = nullptr;
    return nullptr;
  }
  // The local reference frees the document on a failed load. On success the documents list adds
  // its own at the end, which keeps the document alive for as long as its view is stored. The
  // editor needs no test here, since a context kind other than 0 proves it exists.
  ZQ_Ref<ZQPUBLIC_GraphicDocument> document(static_cast<ZQPUBLIC_GraphicDocument *>(
      (new ZQPUBLIC_GraphicDocument)->KOTN_init_with_user_facility(editor->get_KOT_user_facility())));
  auto *loaded = dynamic_cast<KOI_View *>(document->KOTN_load_from_data_controller_type_option(
      path, editor, ZQPUBLIC_DOCUMENT_TYPE_PANEL, hke_group_load_option(group)));
  if (!loaded) {
    hke_set_list_entry(views, index, nullptr);
    hke_set_list_entry(documents, index, nullptr);
    loading_view = nullptr;
    return nullptr;
  }
  KOT_View_Master *master = HK_panel_view_master(loaded);
  KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr;
  HKE_Editor_Control_Registry *registry = editor->get_HKE_control_registry();
  // Every named element of the page is connected to the inspector.
  if (registry && master) registry->HK_connect_named_graphics_of(master->get_KOT_root_layer());
  // Comes after the page's own names are connected and before the pop-ups are filled. A pop-up
  // takes items only through its public object, which a routed control may get only by being
  // bound.
  if (master)
    hke_route_sub_inspector_controls(dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_root_layer()), editor);
  if (master)
    hke_ready_template_controls(dynamic_cast<KOT_Graphic_Master *>(master->get_KOT_root_layer()),
                                editor->get_KOT_user_facility());
  if (page) {
    page->set_KOT_selector_manager(dynamic_cast<KOT_Selector_Manager *>(context.selector_manager));
    // Clears the name the book brought along. The page then takes a copy of the registry's name
    // or, without a registry name, stays unnamed.
    page->KOT_set_registration_name_controller_name(nullptr, nullptr);
    if (registry && registry->get_KOT_registry_name()) {
      ZQ_Ref<KOF_String> copy(KOF_new_string(KOF_text(registry->get_KOT_registry_name())));
      page->KOT_set_registration_name_controller_name(copy.get(), nullptr);
    }
  }
  KOT_Page_Swapping_Layer *swapping = master ? master->get_KOT_page_swapping_layer() : nullptr;
  // The answer: the loaded view, or the scroll view made for it.
  ZQ_Ref<ZQ_Root> wrapper;
  ZQ_Root *answer = loaded;
  if (hke_group_wraps(group)) {
    loaded->set_KOI_auto_resizing_mask(36);
    loaded->set_KOI_does_autoresizes_subviews(0);
    KOT_Rectangle frame = loaded->get_KOI_frame();
    // The size is taken before the corner is moved to zero; the other order would lose it. A frame
    // from (10, 20) to (310, 420) becomes (0, 0) to (300, 400).
    frame.maximum.x -= frame.minimum.x;
    frame.maximum.y -= frame.minimum.y;
    frame.minimum = KOT_Point{0, 0};
    ZQ_Class *scroll_class = KOI_Scroll_View::KOI_exposed_class();
    auto *scroll = dynamic_cast<KOI_Scroll_View *>(
        static_cast<KOI_View *>((scroll_class ? scroll_class : KOI_Scroll_View::KOF_class_record())->KOF_alloc())
            ->KOI_init_with_frame(frame));
    // If no scroll view could be made, answer stays the loaded view and the entry holds it
    // unwrapped, a case hke_loaded_view_of allows for.
    if (scroll) {
      scroll->set_KOI_auto_resizing_mask(18);
      scroll->set_KOI_does_autoresizes_subviews(1);
      scroll->set_KOI_border_type(0);
      scroll->set_KOI_does_draw_background(1);
      scroll->set_KOI_does_use_horizontal_scroller(1);
      scroll->set_KOI_does_use_vertical_scroller(1);
      scroll->set_KOI_does_auto_hide_scrollers(1);
      scroll->set_KOI_is_scroll_enabled(1);
      scroll->set_KOI_does_bounce(0);
      scroll->set_KOI_horizontal_elasticity_type(0);
      scroll->set_KOI_vertical_elasticity_type(0);
      scroll->KOI_update_to_document_view(loaded);
      // The wrapper takes over the reference from the allocation and drops it at the end of this
      // method. By then the views list holds its own.
      wrapper = ZQ_Ref<ZQ_Root>(scroll);
      answer = scroll;
    }
    if (swapping) {
      // Inside a scroll view the page keeps its size and is scrolled. A self-sized page gets the
      // opposite pair below and follows the size of its view.
      swapping->set_KOT_resize_follows_view(0);
      swapping->set_KOT_does_scroll(1);
    }
  } else {
    loaded->set_KOI_auto_resizing_mask(18);
    loaded->set_KOI_does_autoresizes_subviews(0);
    if (swapping) {
      swapping->set_KOT_resize_follows_view(1);
      swapping->set_KOT_does_scroll(0);
    }
  }
  KOT_Animation_Layer *animation = master ? master->get_KOT_animation_layer() : nullptr;
  auto *active = dynamic_cast<KOT_Graphic_Master *>(page ? page->get_KOT_active_layer() : nullptr);
  KOT_Graphic_Edit *active_edit = active ? active->get_KOT_edit_part() : nullptr;
  if (page) {
    // A page of controls: its layer without a qualifier yet takes its
    // public object as one, so that a press on a control (a table's row,
    // a button) reaches the control's behaviour instead of selecting the
    // graphic.
    if (page->get_KOT_does_use_event_qualifiers() && !hke_group_is_prototypes(group))
      if (auto *layer_edit = dynamic_cast<HK_Layer_Edit *>(active_edit); layer_edit && !layer_edit->get_HK_event_qualifier())
        HK_give_panel_layer_public_object(page);
    page->set_KOT_page_cache_mode(0);
    if (animation) animation->KOT_perform_animation_step();
    page->set_KOT_page_cache_mode(3);
  }
  if (active_edit) active_edit->set_KOT_cache_role(2);
  if (hke_group_is_prototypes(group) && active_edit) {
    // Sent by name, as the base edit part does not declare the setter; an edit part without it
    // keeps its mode. The "vI" means no result and one unsigned integer, so no place for a result
    // is passed.
    ZQ_Selector interaction = ZQ_SEL("set_HK_interaction_mode:");
    if (active_edit->KOF_responds_to_selector(interaction)) {
      uint32_t mode = 2;
      void *args[] = {&mode};
      active_edit->KOF_perform_selector_with_arguments(interaction, "vI", args, nullptr);
    }
    // Prototypes that can be dragged out are rendered again.
    auto *holder = dynamic_cast<HK_Graphic_List_Holder_Interface *>(active);
    HK_Graphic_List *graphics = holder ? holder->get_HK_graphic_list() : nullptr;
    const uint32_t count = graphics ? graphics->get_HK_graphic_count() : 0;
    for (uint32_t i = 0; i < count; ++i) {
      KOT_Graphic_Master *graphic = graphics->HK_graphic_at_index(i);
      KOT_Graphic_Edit *edit = graphic ? graphic->get_KOT_edit_part() : nullptr;
      // Graphics that can not be dragged keep their cached image, and so do those without a bounds
      // part to hold the cache state.
      if (edit && edit->get_KOT_drag_type() != 0 && graphic->bounds_part)
        graphic->bounds_part->set_KOT_image_cache_state(KOT_IMAGE_CACHE_STALE);
    }
  }
  if (group == HKE_TAB_GROUP_ANIMATED && animation) {
    animation->set_KOT_is_animating(1);
    animation->set_KOT_animation_timing(1);
  }
  if (page) page->KOT_update_interface_theme();
  // Stored only after the view is completely set up. The list gets the scroll view if there is
  // one, so the lookups by view further down expect that object and not the page inside it.
  hke_set_list_entry(views, index, answer);
  hke_set_list_entry(documents, index, document.get());
  // The page itself and not its scroll view, because the host tests compare with the page's own
  // view and look for descendants of it.
  loading_view = loaded;
  return answer;
}

// Makes a loaded entry live again but never loads one: an empty entry is reported and left empty.
// Callers go through HKE_tab_at_index or HKE_page_at_index first. loading_view is not changed
// here.
void HKE_Inspector_Tab_Host::show_again(uint32_t index, bool pages) {
  KOF_Object_Array *views = pages ? page_views : tab_views;
  if (!views || index >= views->length || !views->elements[index]) {
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(
        pages ? ZQ_SEL("HKE_show_page_at_index:") : ZQ_SEL("HKE_show_tab_at_index:"), this,
        KOF_note(pages ? "Prototype tabloid can not be setup.\n" : "Instance tabloid can not be setup.\n"));
    return;
  }
  KOF_Unsigned_Array *groups = pages ? page_groups : tab_groups;
  const uint32_t group = index < groups->length ? groups->elements[index] : HKE_TAB_GROUP_MAIN;
  const HKE_Tab_Load_Context context = hke_tab_load_context(editor);
  if (context.kind == 0) return;
  hke_tab_reactivate(HK_panel_view_master(hke_loaded_view_of(views->elements[index], group)), context);
}

void HKE_Inspector_Tab_Host::HKE_show_tab_at_index(uint32_t index) { show_again(index, false); }
void HKE_Inspector_Tab_Host::HKE_show_page_at_index(uint32_t index) { show_again(index, true); }

// Finds the index by comparing pointers with the stored entries and sends the editor the selector
// registered at that index. A view that is not in the list does nothing.
void HKE_Inspector_Tab_Host::run_selector_for(ZQ_Root *view, bool pages) {
  KOF_Object_Array *views = pages ? page_views : tab_views;
  KOF_Pointer_Array *selectors = pages ? page_selectors : tab_selectors;
  // The test for null matters: entries not loaded yet are null too, and a null view would match
  // the first of them.
  if (!view || !editor) return;
  for (uint32_t i = 0; i < views->length; ++i) {
    if (views->elements[i] != view) continue;
    auto selector = i < selectors->length ? static_cast<ZQ_Selector>(selectors->elements[i]) : nullptr;
    // A template may be registered with a null selector, in which case showing it calls nothing.
    if (selector) editor->KOF_perform_selector(selector);
    return;
  }
}

void HKE_Inspector_Tab_Host::HKE_run_tab_selector_for(ZQ_Root *view) { run_selector_for(view, false); }
void HKE_Inspector_Tab_Host::HKE_run_page_selector_for(ZQ_Root *view) { run_selector_for(view, true); }

// Views and documents share their index, so the position of the view leads to the document that
// made it. The test of view in the loop condition keeps null from matching an entry that is not
// loaded.
ZQ_Root *HKE_Inspector_Tab_Host::HKE_tab_document_for(ZQ_Root *view) {
  for (uint32_t i = 0; view && i < tab_views->length; ++i)
    if (tab_views->elements[i] == view) return i < tab_documents->length ? tab_documents->elements[i] : nullptr;
  return nullptr;
}

ZQ_Root *HKE_Inspector_Tab_Host::HKE_page_document_for(ZQ_Root *view) {
  for (uint32_t i = 0; view && i < page_views->length; ++i)
    if (page_views->elements[i] == view) return i < page_documents->length ? page_documents->elements[i] : nullptr;
  return nullptr;
}

// A hosted inspector accepts the page being loaded and the views inside it. Between loads
// loading_view may be null, and then no view belongs to the host.
uint8_t HKE_Inspector_Tab_Host::HKE_is_view_in_host(ZQ_Root *view) {
  if (!view) return 0;
  if (!is_hosted) return 1;
  if (!loading_view) return 0;
  if (view == loading_view) return 1;
  auto *candidate = dynamic_cast<KOI_View *>(view);
  auto *host = dynamic_cast<KOI_View *>(loading_view);
  return candidate && host && candidate->KOI_is_descendant_of_view(host) ? 1 : 0;
}

// A control is not a view, so the way leads from its graphic to the owner graphic, to the view
// master that is the owner's widget, and to the view hosting that master's page. A link missing
// anywhere on the way gives 0.
uint8_t HKE_Inspector_Tab_Host::HKE_is_control_in_host(ZQ_Root *control) {
  if (!control) return 0;
  if (!is_hosted) return 1;
  if (!loading_view) return 0;
  auto *master = dynamic_cast<KOT_Graphic_Master *>(hke_tab_send_get(control, "get_KOT_graphic_master"));
  KOT_Graphic_Master *owner = master ? master->get_KOT_owner_graphic() : nullptr;
  auto *widget = dynamic_cast<KOT_View_Master *>(owner ? owner->get_KOT_widget() : nullptr);
  KOT_Page_Layer *page = widget ? widget->get_KOT_page_layer() : nullptr;
  return page && page->get_KOT_host_view() == loading_view ? 1 : 0;
}

extern "C" void HKE_inspector_tab_host_class_setup(int32_t mode) {
  if (mode == 1) hke_tab_host_class_ready = true;
}
