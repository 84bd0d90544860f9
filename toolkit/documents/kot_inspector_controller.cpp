/*
 * Fills an inspector panel with the editor that belongs to an inspected object and keeps the
 * panel's regions in step with it. KOT_load_inspector_kind_holder must succeed first, since it
 * loads the layout whose strips and tab area receive the editors' views. KOT_inspect then asks the
 * object's edit part for an editor and KOT_show_object_editor binds it, places its selectors and
 * page, and refreshes it; KOT_show_editor_object_sender does the same for a single editor chosen
 * within the panel. Editors are reached by selector name through the kot_loose calls, and the
 * placing methods compare against the remembered view pointers to avoid needless moves. The
 * content lives in a window until the first attached show moves it into a popover.
 */
#include "toolkit/documents/kot_inspector_controller.h"

#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/kof_index_record.h"
#include "foundation/core/zq_ref.h"
#include "foundation/files/kof_preferences.h"
#include "toolkit/coding/kot_facility_kinds.h"
#include "toolkit/documents/internal/kot_loose_send.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_document_windows.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_control.h"
#include "toolkit/kit/koi_menu.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/kit/koi_window.h"
#include "toolkit/kit/kot_bundle_loader.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/kit/kot_notification_center.h"
#include "toolkit/kit/kot_run_loop.h"
#include "toolkit/model/parts/kot_light_graphics.h"
#include "toolkit/model/view/kot_selector_presenter.h"

#include <string>

ZQ_DEFINE_CLASS(KOT_Inspector_Controller, KOT_Inspector_Controller_Interface, {}, {})

namespace {

void inspector_report_fix(ZQ_Selector selector, const ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_fix_algorithm_object_note(selector, object, KOF_note(note));
}

void inspector_report_overload(ZQ_Selector selector, const ZQ_Root *object, const char *note) {
  KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(selector, object, KOF_note(note));
}

// Lets callers compare kinds without a null check: null and objects that are not index records
// both give 0.
uint32_t inspector_facility_kind(ZQ_Root *facility) {
  auto *record = dynamic_cast<KOF_Index_Record *>(facility);
  return record ? record->kind : 0;
}

// The editor's answers that only the editor library's classes give.
ZQ_Root *inspector_editor_view(ZQ_Root *editor, const char *name) {
  return kot_loose_object(editor, name);
}

// Moves the view inside its superview's bounds: vertically centred, and
// horizontally at the left (where < 0), centred (0) or at the right (> 0).
void inspector_move(KOI_View *view, int where) {
  // With an area 200 wide and 20 high at the origin and a view of 80 by 16, where 0 gives x = 60,
  // where 1 gives x = 120 and where -1 gives x = 0; y is 2 in each case. The size is kept, so a
  // centred view wider than the area sticks out equally on both sides: 240 in 200 starts at -20.
  KOI_View *superview = view ? view->get_KOI_superview() : nullptr;
  if (!superview) return;
  const KOT_Rectangle area = superview->get_KOI_bounds();
  const KOT_Rectangle frame = view->get_KOI_frame();
  const double width = frame.maximum.x - frame.minimum.x, height = frame.maximum.y - frame.minimum.y;
  const double area_width = area.maximum.x - area.minimum.x, area_height = area.maximum.y - area.minimum.y;
  const double x = where < 0 ? area.minimum.x : where > 0 ? area.maximum.x - width : area.minimum.x + (area_width - width) / 2;
  const double y = area.minimum.y + (area_height - height) / 2;
  view->KOI_update_to_frame({{x, y}, {x + width, y + height}});
}

// Used ahead of the menu getters, which an editor may not implement. A null receiver counts as not
// answering.
bool inspector_answers(ZQ_Root *receiver, const char *name) {
  return receiver && receiver->KOF_responds_to_selector(KOF_selector_from_name(name));
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation and loading

KOT_Inspector_Controller *KOT_Inspector_Controller::KOT_init_with_user_facility_index(KOF_Index_Record *facility,
                                                                                      uint32_t number) {
  // The facility is stored as a plain pointer and the destructor does not release it, so it has to
  // outlive the controller. The other two initialisers come through here and then override what
  // differs.
  ZQ_Root::KOF_init();
  variant = 1;
  presentation_style = 1;
  panel_state = 0;
  selector_manager = nullptr;
  subject = nullptr;
  client = nullptr;
  dismiss_kind = 1;
  user_facility = facility;
  index = number;
  inspector_kind = KOT_INSPECTOR_NOT_LOADED;
  refreshes_on_show = 1;
  // The strip counts as shown at first. The clearing done at load finds no selector in it, so
  // KOT_adjust_selector_strip sees a change and gives the strip's room to the tab area.
  strip_visible = 1;
  strip_placement_mode = 1;
  return this;
}

KOT_Inspector_Controller *KOT_Inspector_Controller::KOT_init_for_controls_holder(ZQ_Root *, KOT_Controls_Holder *holder) {
  // A null holder, or one whose facility is no index record, leaves the facility null; the later
  // casts of user_facility then fail and the local-only steps are skipped.
  KOT_init_with_user_facility_index(holder ? dynamic_cast<KOF_Index_Record *>(holder->get_KOT_user_facility()) : nullptr, 0);
  dismiss_kind = 3;
  controls_holder = holder;
  attachment_list = kot_loose_object(holder, "get_KOT_attachment_list");
  // Marks the first full display as done, so redisplay draws just the changed region and flushes
  // from the start.
  displayed_once = 1;
  return this;
}

KOT_Inspector_Controller *KOT_Inspector_Controller::KOT_init_with_switch_view_document(ZQ_Root *, ZQ_Root *document) {
  // A document that is not a controls holder leaves both the holder and the facility null instead
  // of failing.
  auto *holder = dynamic_cast<KOT_Controls_Holder *>(document);
  KOT_init_with_user_facility_index(holder ? dynamic_cast<KOF_Index_Record *>(holder->get_KOT_user_facility()) : nullptr, 0);
  controls_holder = holder;
  return this;
}

ZQ_Root *KOT_Inspector_Controller::get_KOT_inspector_view() { return content_view; }

KOT_Inspector_Controller::~KOT_Inspector_Controller() {
  // Timer, notifications and the window's owner pointer all lead back to this object, so they are
  // cut before anything is released. The window may be retained elsewhere and live on; a stale
  // owner in it would be called after this object is gone.
  drop_refresh_timer();
  KOT_Notification_Center::get_KOT_default_center()->KOT_remove_observer(this);
  if (auto *window = dynamic_cast<KOI_Window *>(KOTN_window)) {
    window->KOI_end_editing_for(nullptr);
    if (auto *document_window = dynamic_cast<KOTN_Document_Window *>(KOTN_window))
      document_window->KOTN_attach_document(nullptr);
    if (auto *inspector_window = dynamic_cast<KOTN_Inspector_Window *>(KOTN_window)) inspector_window->set_KOT_owner(nullptr);
    if (inspector_kind == KOT_INSPECTOR_SHARED_WINDOW) {
      // Switched off so that closing leaves this controller's reference alone; the ZQ_RELEASE
      // below gives it up.
      window->set_KOI_will_release_when_closed(0);
      window->KOI_close();
    }
  }
  ZQ_RELEASE(KOTN_window);
  ZQ_RELEASE(editor_view_placement);
  ZQ_RELEASE(fallback_edit_object);
  ZQ_RELEASE(manual_page_locator);
  ZQ_RELEASE(held_part);
  ZQ_RELEASE(held_object);
}

// Keeps the shown object and, for a strip editor, the part being edited alive while they are on
// display. Callers pass held_object itself as the first argument to change the part alone.
void KOT_Inspector_Controller::hold_shown(ZQ_Root *object, ZQ_Root *part) {
  ZQ_assign_retained(held_object, object);
  ZQ_assign_retained(held_part, part);
}

void KOT_Inspector_Controller::set_KOTN_window(ZQ_Root *value) { ZQ_assign_retained(KOTN_window, value); }

// Answers 1 after a fresh load. 0 means either that this kind is already loaded or that loading
// failed, so it cannot be read as an error by itself. The holder is replaced in both cases.
uint8_t KOT_Inspector_Controller::KOT_load_inspector_kind_holder(uint32_t kind, ZQ_Root *holder) {
  controls_holder = dynamic_cast<KOT_Controls_Holder *>(holder);
  if (kind == inspector_kind) return 0;
  auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility);
  ZQ_Ref<KOF_String> bundle(KOF_new_string("Quorvel_KOT"));
  // The facility's loader is preferred. Without one, a private loader is made, and own_loader
  // keeps it alive until the function ends.
  KOT_Bundle_Loader *loader = facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr;
  ZQ_Ref<KOT_Bundle_Loader> own_loader;
  if (!loader) {
    own_loader = ZQ_Ref<KOT_Bundle_Loader>(
        (new KOT_Bundle_Loader)->KOT_init_with_user_facility_bundle_name(nullptr, bundle.get()));
    loader = own_loader.get();
  }
  // Loading with this object as owner is what fills the KOTN_ view members, so the content view is
  // checked as well as the loader's answer.
  const bool loaded = loader->KOT_load_nib_named_characters_owner("KOT_Inspector", this);
  if (!loaded || !KOTN_inspector_content_view) {
    inspector_report_fix(ZQ_SEL("KOT_load_inspector_kind:holder:"), this, "Error loading nib file KOT_Inspector.nib");
    tab_view = nullptr;
    return 0;
  }
  // The layout holds the window's content; the window itself is made here.
  if (!KOTN_window) {
    const KOT_Rectangle frame = KOTN_inspector_content_view->get_KOI_frame();
    ZQ_Ref<KOTN_Inspector_Window> window(static_cast<KOTN_Inspector_Window *>(
        (new KOTN_Inspector_Window)->KOI_init_with_content_rectangle_style_mask_backing_type_is_defer(frame, 15, 2, 0)));
    window->KOI_update_to_content_view(KOTN_inspector_content_view);
    // The setter retains the window, so it survives the local reference dropped at the end of this
    // block.
    set_KOTN_window(window.get());
  }
  if (auto *window = dynamic_cast<KOTN_Inspector_Window *>(KOTN_window)) window->set_KOT_owner(this);
  if (auto *button = dynamic_cast<KOI_Control *>(KOTN_manual_chapter_button))
    button->KOI_append_target_action_type(this, ZQ_SEL("KOT_show_manual_chapter:"), 1);
  if (auto *window = dynamic_cast<KOI_Window *>(KOTN_window)) content_view = window->get_KOI_content_view();
  // Empties all the regions before the strips get their resizing masks, so a reload does not keep
  // views of the previous editor.
  KOT_clear_editor_views(nullptr);
  for (KOI_View *strip : {KOTN_tabloid_selector_clip_view, KOTN_main_pub_clip_view}) {
    if (!strip) continue;
    strip->set_KOI_does_autoresizes_subviews(1);
    strip->set_KOI_auto_resizing_mask(KOT_INSPECTOR_STRIP_MASK);
  }
  if (KOTN_tabloid_clip_view) {
    KOTN_tabloid_clip_view->set_KOI_does_autoresizes_subviews(1);
    KOTN_tabloid_clip_view->set_KOI_auto_resizing_mask(KOT_INSPECTOR_TAB_AREA_MASK);
  }
  // Dropped so that the next show without an editor builds a new fallback object.
  ZQ_RELEASE(fallback_edit_object);
  // On the desktop the window's moves, closes and (de)miniaturisations carry
  // the attached panels along.
  if (facility && inspector_facility_kind(facility) == KOT_FACILITY_LOCAL)
    if (auto *window = dynamic_cast<KOI_Window *>(KOTN_window)) {
      KOT_Notification_Center *center = KOT_Notification_Center::get_KOT_default_center();
      // Removing this window's registrations first keeps a second load from registering the
      // handlers twice, which would run each of them twice per notification.
      center->KOT_remove_observer_name_object(this, nullptr, window);
      const struct {
        uint32_t which;
        const char *handler;
      } observed[] = {{KOI_WINDOW_DID_BECOME_KEY, "KOTN_window_did_become_active:"},
                      {KOI_WINDOW_DID_BECOME_MAIN, "KOTN_window_did_become_active:"},
                      {KOI_WINDOW_DID_DEMINIATURIZE, "KOTN_window_did_become_active:"},
                      {KOI_WINDOW_DID_MINIATURIZE, "KOTN_window_did_miniaturize:"},
                      {KOI_WINDOW_DID_MOVE, "KOTN_window_did_move:"},
                      {KOI_WINDOW_WILL_CLOSE, "KOTN_window_will_close:"}};
      for (const auto &entry : observed)
        center->KOT_add_observer_selector_name_object(this, KOF_selector_from_name(entry.handler),
                                                      KOI_window_notification_name(entry.which), window);
    }
  // Stored last: a load that failed above leaves the old kind in place, so the same request can be
  // tried again.
  inspector_kind = kind;
  return 1;
}

// ---------------------------------------------------------------------------
// Showing objects

ZQ_Root *KOT_Inspector_Controller::application_delegate_if_local() {
  // Null when the facility is missing or of another kind. KOT_show_object_editor takes that null
  // as the sign to leave the inspector menu alone.
  auto *facility = dynamic_cast<KOT_User_Facility *>(user_facility);
  return facility && inspector_facility_kind(facility) == KOT_FACILITY_LOCAL ? facility->get_KOT_application_delegate()
                                                                              : nullptr;
}

ZQ_Root *KOT_Inspector_Controller::edit_part_of(ZQ_Root *object) { return kot_loose_object(object, "get_KOT_edit_part"); }

// The order matters: the current editor is warned, the edit part of the given object updates its
// editor, and then the editor lets go of the graphic. The pointers and placed views are left as
// they are; show_no_editor clears them afterwards.
void KOT_Inspector_Controller::detach_current_editor(ZQ_Root *edited_object) {
  kot_loose_void(current_editor, "KOT_will_detach");
  kot_loose_void(edit_part_of(edited_object), "KOT_update_editor");
  kot_loose_void(current_editor, "KOT_detach_from_graphic");
}

// A pinned inspector answers 1 and keeps what it shows. The pin is tested here alone, so a direct
// call of KOT_show_object_editor still changes the contents.
uint32_t KOT_Inspector_Controller::KOT_inspect(ZQ_Root *object) {
  if (is_pinned) return 1;
  // A null object or an edit part that offers no editor passes a null editor on, which leads to
  // the fallback object rather than to a refusal.
  ZQ_Root *editor = object ? kot_loose_object_with_object(edit_part_of(object), "KOT_editor_for_inspector:", this) : nullptr;
  return KOT_show_object_editor(object, editor);
}

// Runs after the views are placed, because the strip adjustment reads which selectors are in
// place. The flag holds back the editor's four calls but not that adjustment.
void KOT_Inspector_Controller::refresh_sequence() {
  if (refreshes_on_show == 1) {
    kot_loose_void(current_editor, "KOT_editor_did_appear");
    kot_loose_void(current_editor, "KOT_update_controls");
    kot_loose_void(current_editor, "KOT_editor_did_refresh");
    kot_loose_void(current_editor, "KOTN_confirm_animation");
  }
  KOT_adjust_selector_strip();
}

// The first call draws the whole content and ignores the argument, since nothing has been drawn
// yet. Later calls draw just the changed view, and with null they do no more than flush the
// window.
void KOT_Inspector_Controller::redisplay(KOI_View *changed) {
  if (!displayed_once) {
    if (content_view) content_view->KOI_display();
    displayed_once = 1;
    return;
  }
  if (changed) changed->KOI_display();
  if (auto *window = dynamic_cast<KOI_Window *>(KOTN_window)) window->KOI_flush_window();
}

void KOT_Inspector_Controller::show_no_editor() {
  // The edited object is read from main_editor before the pointers are cleared, as the detaching
  // needs it. The title is set after the clearing, which is why it then reads "No Editor".
  ZQ_Root *edited = kot_loose_object(main_editor, "get_KOT_edited_object");
  detach_current_editor(edited);
  main_editor = strip_editor = current_editor = nullptr;
  hold_shown(nullptr, nullptr);
  KOT_clear_editor_views(nullptr);
  KOT_update_title_field();
  if (content_view) content_view->KOI_display();
  displayed_once = 1;
  kot_loose_void(application_delegate_if_local(), "KOT_clear_inspector_menu_target");
}

// Answers 1 when an editor was taken and 0 when the inspector was emptied. There are three ways
// through: a strip editor with its own selector, a main editor with a main selector, and an editor
// without a selector whose view is placed directly at no_main_selector. The first two leave the
// placing of the page to the selected tab's action.
uint32_t KOT_Inspector_Controller::KOT_show_object_editor(ZQ_Root *object, ZQ_Root *editor) {
  ZQ_Root *delegate = application_delegate_if_local();
  if (!object || !editor) {
    if (!fallback_edit_object)
      fallback_edit_object = (new KOT_Editable_Master)->KOT_init_with_user_facility(user_facility);
    ZQ_Root *fallback_part = edit_part_of(fallback_edit_object);
    // The state tells two cases apart: 1 when there is no object at all, 2 when an object exists
    // but has no editor. It has to be worked out before object is replaced by the fallback below.
    kot_loose_with_number(fallback_part, "set_KOT_selection_state:", object ? 2 : 1);
    object = fallback_edit_object;
    editor = kot_loose_object_with_object(fallback_part, "KOT_editor_for_inspector:", this);
    if (!editor) {
      show_no_editor();
      return 0;
    }
  }
  // A refusal empties the inspector instead of keeping the previous editor, so the panel does not
  // go on showing an object that is no longer the inspected one.
  if (!kot_loose_number_with_object(editor, "KOT_can_attach_to:", object, 0)) {
    show_no_editor();
    return 0;
  }
  ZQ_Root *edit_part = edit_part_of(object);
  const bool page_mode = kot_loose_number(edit_part, "get_KOT_editor_mode", 0) == 1;
  auto main_selector = [&](ZQ_Root *e) { return dynamic_cast<KOI_View *>(inspector_editor_view(e, "get_KOT_main_selector")); };
  auto expert_selector = [&](ZQ_Root *e) { return dynamic_cast<KOI_View *>(inspector_editor_view(e, "get_KOT_expert_selector")); };
  auto selected_view = [&](ZQ_Root *e, bool pages) {
    return dynamic_cast<KOI_View *>(kot_loose_object(e, pages ? "KOT_show_selected_page" : "KOT_show_selected_tab"));
  };
  // Declared ahead of the jumps, because C++ does not let a goto enter the scope of an initialised
  // variable. The bare braces around the next two blocks serve the same end; a new initialised
  // local between the jumps and their labels would not compile.
  KOI_View *expert = nullptr;
  KOI_View *view = nullptr;
  bool main_strip_changed = false;

  if (!page_mode && kot_loose_number(editor, "get_KOT_is_strip_editor", 0)) {
    strip_editor = editor;
    kot_loose_with_object(editor, "set_KOT_owner:", this);
    kot_loose_with_object(editor, "KOT_bind_to_object:", object);
    // The main object stays held and the new object becomes the part, since a strip editor works
    // below main_editor, which also stays.
    hold_shown(held_object, object);
    KOI_View *selector = main_selector(editor);
    if (selector) {
      // An unchanged selector is not placed again, but its tab action below still runs, so the
      // page follows the newly bound object.
      if (selector != tab_selector_view) {
        KOT_place_tab_selector(selector);
        redisplay(KOTN_tabloid_selector_clip_view);
      }
      kot_loose_void(editor, "KOT_perform_selected_tab_action");
    } else {
      view = selected_view(editor, false);
      // No expert view was fetched on this path, so the code at the label removes any expert and
      // main selector still in place.
      goto no_main_selector;
    }
    goto menu;
  }
  {
    // The same editor on the same object needs no detaching and no new binding. Page mode is left
    // out of this shortcut, so it binds again on each show.
    const bool same = editor == main_editor && kot_loose_object(editor, "get_KOT_edited_object") == object;
    if (same && !page_mode) {
      kot_loose_with_object(editor, "set_KOT_owner:", this);
      main_editor = editor;
      strip_editor = nullptr;
    } else {
      detach_current_editor(kot_loose_object(current_editor, "get_KOT_edited_object"));
      kot_loose_with_object(editor, "set_KOT_owner:", this);
      kot_loose_with_object(editor, "KOT_bind_to_object:", object);
      main_editor = editor;
      strip_editor = nullptr;
      if (page_mode) KOT_disable_main_selector();
      // The expert choices depend on the object and the editor, so they are renewed when one of
      // the two has changed.
      if (expert_selector(editor) && !same) {
        const KOT_Loose_Value arguments[] = {kot_object(object), kot_object(editor)};
        kot_loose_send(editor, "KOT_update_expert_choice_for:editor:", arguments, 2, nullptr);
      }
    }
    // Follows the assignment of main_editor, from which the title is read.
    KOT_update_title_field();
    KOI_View *selector = main_selector(main_editor);
    expert = expert_selector(main_editor);
    view = selected_view(main_editor, page_mode);
    if (selector) {
      // A change of either view places both anew and removes the tab selector, which belonged to
      // the previous editor. If neither changed, the strips are left as they are and nothing is
      // redrawn.
      if (selector != main_selector_view || expert != expert_selector_view) {
        KOT_place_expert_selector(expert);
        KOT_place_main_selector(selector);
        KOT_place_tab_selector(nullptr);
        redisplay(KOTN_main_pub_clip_view);
      }
      hold_shown(object, nullptr);
      // The editor is attached before its tab action runs, so the action finds the object in
      // place. current_editor is not set on this path.
      kot_loose_with_object(main_editor, "KOT_attach_to_graphic:", object);
      kot_loose_void(main_editor, "KOT_perform_selected_tab_action");
      goto menu;
    }
  }
no_main_selector:
  // With no selector to choose a part, the editor itself becomes the current one that the refresh
  // calls address.
  current_editor = editor;
  hold_shown(object, nullptr);
  {
    const char *menu_name = page_mode ? "get_KOT_page_menu" : "get_KOT_tab_menu";
    KOI_View *menu = inspector_answers(editor, menu_name) ? dynamic_cast<KOI_View *>(kot_loose_object(editor, menu_name)) : nullptr;
    if (main_selector_view || expert != expert_selector_view) {
      KOT_place_expert_selector(expert);
      KOT_place_main_selector(nullptr);
      main_strip_changed = true;
    }
    // KOT_place_page_selector has no test for an unchanged view, unlike the other placers, so the
    // comparison is made here.
    if (menu != page_selector_view) KOT_place_page_selector(menu);
    // When the page is already in place, attaching and refreshing are enough, and the redraw is
    // left out unless the main strip changed. A null view takes the other branch, which removes
    // the old page.
    if (view && view == tab_view) {
      kot_loose_with_object(current_editor, "KOT_attach_to_graphic:", object);
      refresh_sequence();
      if (!main_strip_changed) goto menu;
    } else {
      kot_loose_with_object(current_editor, "KOT_attach_to_graphic:", object);
      KOT_place_tab_view(view);
      refresh_sequence();
    }
    redisplay(nullptr);
  }
menu:
  // Without a local application delegate there is no menu to maintain. In page mode the menu's
  // target is cleared rather than filled with the main selector's items.
  if (!delegate) return 1;
  if (page_mode) kot_loose_void(delegate, "KOT_clear_inspector_menu_target");
  else KOT_update_inspector_menu();
  return 1;
}

void KOT_Inspector_Controller::KOT_show_editor_object_sender(ZQ_Root *editor, ZQ_Root *object, ZQ_Root *sender) {
  // Here a refusal leaves the panel untouched, unlike in KOT_show_object_editor, because the
  // editor already shown still fits its object.
  if (!editor || !object || !kot_loose_number_with_object(editor, "KOT_can_attach_to:", object, 0)) return;
  bool swapped = false;
  // The test covers the object as well as the editor: one editor moved to another object has to
  // let go of the first.
  if (editor != current_editor || kot_loose_object(current_editor, "get_KOT_edited_object") != object) {
    kot_loose_void(current_editor, "KOT_will_detach");
    kot_loose_void(current_editor, "KOT_release_edit_part");
    swapped = true;
  }
  hold_shown(held_object, object);
  ZQ_Root *edit_part = edit_part_of(object);
  if (kot_loose_object(edit_part, "get_KOT_attached_editor") != current_editor)
    kot_loose_with_object(editor, "KOT_bind_to_object:", object);
  const bool page_mode = kot_loose_number(edit_part, "get_KOT_editor_mode", 0) == 1;
  KOI_View *view = nullptr;
  KOI_View *menu = nullptr;
  // The tab selector stays by default, so a click within it does not remove it. Page mode drops
  // it, and a choice in the main selector replaces it below.
  KOI_View *tab_selector = tab_selector_view;
  if (page_mode) {
    // In page mode the pages come from the main editor, so it becomes current in place of the
    // editor passed in.
    current_editor = main_editor;
    view = dynamic_cast<KOI_View *>(kot_loose_object(main_editor, "KOT_show_selected_page"));
    KOT_disable_main_selector();
    if (inspector_answers(main_editor, "get_KOT_page_menu"))
      menu = dynamic_cast<KOI_View *>(kot_loose_object(main_editor, "get_KOT_page_menu"));
    tab_selector = nullptr;
  } else {
    current_editor = editor;
    view = dynamic_cast<KOI_View *>(kot_loose_object(editor, "KOT_show_selected_tab"));
    if (inspector_answers(editor, "get_KOT_tab_menu"))
      menu = dynamic_cast<KOI_View *>(kot_loose_object(editor, "get_KOT_tab_menu"));
    // A sender that is an item of the main selector means another part was chosen: a strip editor
    // then brings its own tab selector, any other editor leaves none.
    if (KOT_select_main_selector_item(sender))
      tab_selector = kot_loose_number(editor, "get_KOT_is_strip_editor", 0)
                         ? dynamic_cast<KOI_View *>(kot_loose_object(editor, "get_KOT_main_selector"))
                         : nullptr;
  }
  if (menu != page_selector_view) KOT_place_page_selector(menu);
  KOT_place_tab_selector(tab_selector);
  if (view && view == tab_view) {
    kot_loose_with_object(current_editor, "KOT_attach_to_graphic:", object);
  } else {
    // Turning a page through the page selector with editor and object unchanged needs no new
    // attachment, just the other view.
    if (sender != page_selector_view || swapped) kot_loose_with_object(current_editor, "KOT_attach_to_graphic:", object);
    KOT_place_tab_view(view);
  }
  refresh_sequence();
  redisplay(nullptr);
}

void KOT_Inspector_Controller::KOT_attach_editor_to_object_sender(ZQ_Root *editor, ZQ_Root *object, ZQ_Root *sender) {
  KOT_show_editor_object_sender(editor, object, sender);
}

// Detaches the editor but keeps the pointers and the placed views, so the panel looks the same
// until the next show.
void KOT_Inspector_Controller::KOT_refresh_for_selection() {
  if (inspector_facility_kind(user_facility) == KOT_FACILITY_LOCAL)
    kot_loose_void(application_delegate_if_local(), "KOT_clear_inspector_menu_target");
  detach_current_editor(kot_loose_object(main_editor, "get_KOT_edited_object"));
}

// Refreshes regardless of refreshes_on_show; the timer handler tests that flag before coming here.
void KOT_Inspector_Controller::KOT_update_controls() {
  kot_loose_void(current_editor, "KOT_editor_did_appear");
  kot_loose_void(current_editor, "KOT_update_controls");
  kot_loose_void(current_editor, "KOT_editor_did_refresh");
  kot_loose_void(current_editor, "KOTN_confirm_animation");
}

// Invalidated before the release, since giving up this reference need not stop a timer that its
// event loop still holds.
void KOT_Inspector_Controller::drop_refresh_timer() {
  if (!refresh_timer) return;
  if (auto *timer = dynamic_cast<KOT_Timer_Source *>(refresh_timer)) timer->KOF_invalidate();
  ZQ_RELEASE(refresh_timer);
}

// Each call discards the waiting timer and starts the wait again, so five calls in quick
// succession end in one refresh, after the last. Without a controls holder the driver is null.
void KOT_Inspector_Controller::KOT_schedule_refresh() {
  drop_refresh_timer();
  auto *driver = dynamic_cast<KOT_Run_Loop_Driver *>(controls_holder ? controls_holder->get_KOT_event_loop() : nullptr);
  refresh_timer = (new KOT_Timer_Source)
                      ->KOT_init_with_driver_interval_target_action_argument_repeats(
                          driver, KOF_Time_Value{1, 0}, this, ZQ_SEL("KOT_refresh_timer_fired:"), nullptr, 1);
}

void KOT_Inspector_Controller::KOT_refresh_timer_fired(ZQ_Root *) {
  // The timer is made as a repeating one, so dropping it here is what limits it to a single
  // firing.
  drop_refresh_timer();
  if (refreshes_on_show == 1) KOT_update_controls();
}

// ---------------------------------------------------------------------------
// Window and presentation

void KOT_Inspector_Controller::KOT_show_inspector() {
  // Embedded and popover inspectors have no window of their own to bring up. The theme is
  // broadcast before the window comes forward, so it does not appear in the old theme first.
  if (inspector_kind != KOT_INSPECTOR_SHARED_WINDOW) return;
  kot_loose_void(current_editor, "KOT_broadcast_interface_theme");
  if (auto *window = dynamic_cast<KOI_Window *>(KOTN_window)) window->KOI_order_front();
}

void KOT_Inspector_Controller::KOT_show_inspector_key() {
  if (inspector_kind != KOT_INSPECTOR_SHARED_WINDOW) return;
  kot_loose_void(current_editor, "KOT_broadcast_interface_theme");
  if (auto *window = dynamic_cast<KOI_Window *>(KOTN_window)) window->KOI_make_key_and_order_front();
}

void KOT_Inspector_Controller::KOT_close_inspector() {
  if (inspector_kind != KOT_INSPECTOR_SHARED_WINDOW) return;
  if (auto *window = dynamic_cast<KOI_Window *>(KOTN_window)) window->KOI_close();
}

void KOT_Inspector_Controller::KOT_miniaturize_inspector() {
  if (inspector_kind != KOT_INSPECTOR_SHARED_WINDOW) return;
  if (auto *window = dynamic_cast<KOI_Window *>(KOTN_window)) window->KOI_miniaturize();
}

// Asks the window and not is_shown, which records what was last remembered. Once the content has
// moved into a popover there is no window, and the answer is 0.
uint8_t KOT_Inspector_Controller::KOT_is_inspector_visible() {
  auto *window = dynamic_cast<KOI_Window *>(KOTN_window);
  return window ? window->get_KOI_is_visible() : 0;
}

// Just the shared window's state is kept in the preferences, one key per index: index 2 gives
// "KOT_shared_inspector_2_visible".
void KOT_Inspector_Controller::KOT_remember_visibility(uint8_t shown) {
  is_shown = shown;
  if (inspector_kind == KOT_INSPECTOR_SHARED_WINDOW) {
    ZQ_Ref<KOF_String> key(KOF_new_string("KOT_shared_inspector_" + std::to_string(index) + "_visible"));
    KOF_Preferences::get_KOF_standard_preferences()->KOF_set_bool_for_key(shown ? 1 : 0, key.get());
  }
  // A hidden popover or shared window gives up its editor views, while an embedded inspector keeps
  // them. The editor pointers are not cleared here.
  if (!shown && (inspector_kind == KOT_INSPECTOR_POPOVER || inspector_kind == KOT_INSPECTOR_SHARED_WINDOW))
    KOT_clear_editor_views(nullptr);
}

namespace {

// The first attached show moves the content into a popover; the window
// goes.
KOT_Popover_Controller *inspector_placement(KOT_Inspector_Controller *controller) {
  // Built once and then reused. The popover controller receives the content view while the window
  // still holds it; taking it out of the window first could leave the plain content_view pointer
  // dangling.
  if (controller->editor_view_placement) return controller->editor_view_placement;
  controller->editor_view_placement =
      (new KOT_Popover_Controller)->KOT_init_with_content_view(controller->get_KOT_content_view());
  if (auto *window = dynamic_cast<KOI_Window *>(controller->get_KOTN_window())) {
    // The owner is cut before the close so that the closing window no longer refers to this
    // controller. After the window is dropped, the window methods above find none and do nothing.
    if (auto *inspector_window = dynamic_cast<KOTN_Inspector_Window *>(window)) inspector_window->set_KOT_owner(nullptr);
    window->KOI_update_to_content_view(nullptr);
    window->KOI_close();
    controller->set_KOTN_window(nullptr);
  }
  return controller->editor_view_placement;
}

}  // namespace

uint8_t KOT_Inspector_Controller::KOT_show_attached_to_view(ZQ_Root *view) {
  // Tested before inspector_placement is called, since that call closes the window for good; a bad
  // request must not cost the inspector its window.
  if (!view) {
    inspector_report_fix(ZQ_SEL("KOT_show_attached_to_view:"), this,
                         "Reporting an exception on a view which is not defined.\n");
    return 0;
  }
  return inspector_placement(this)->KOT_show_relative_to_view(view);
}

uint8_t KOT_Inspector_Controller::KOT_show_attached_to_widget_of_location(ZQ_Root *, ZQ_Root *record) {
  auto *event = dynamic_cast<KOT_Event_Record *>(record);
  // As with a null view, a sender's record of the wrong type is turned away before the popover is
  // made and the window closed.
  if (!event) return 0;
  return inspector_placement(this)->KOT_show_in_view_at_point(event->get_KOT_view(), event->location);
}

uint8_t KOT_Inspector_Controller::KOT_show_for_graphic_in_view(ZQ_Root *, ZQ_Root *graphic, ZQ_Root *view) {
  return inspector_placement(this)->KOT_present_at_in_view_mode(graphic, view, 1);
}

uint8_t KOT_Inspector_Controller::KOT_show_attached_to_widget(ZQ_Root *) {
  // This method and those down to KOT_close_panel are meant to be overridden: the base versions
  // report that to the console, change nothing, and answer 0 where they answer at all.
  inspector_report_overload(ZQ_SEL("KOT_show_attached_to_widget:"), this, "Need to determine widget location in subclass.");
  return 0;
}

uint8_t KOT_Inspector_Controller::KOT_show_attached_to_control(ZQ_Root *) {
  inspector_report_overload(ZQ_SEL("KOT_show_attached_to_control:"), this, "Need to determine control location in subclass.");
  return 0;
}

uint8_t KOT_Inspector_Controller::KOT_update_presentation() {
  // The console shows this selector name and not the C++ method's name, which matters when tracing
  // a report back to its source.
  inspector_report_overload(ZQ_SEL("KOT_update_placement"), this, "Need to determine widget location in subclass.");
  return 0;
}

void KOT_Inspector_Controller::KOT_update_panel_placements() {
  inspector_report_overload(ZQ_SEL("KOT_update_panel_placements"), this, "Need to determine widget location in subclass.");
}

uint8_t KOT_Inspector_Controller::KOT_is_presented() {
  inspector_report_overload(ZQ_SEL("get_KOT_is_presented"), this, "Need to determine in subclass.");
  return 0;
}

void KOT_Inspector_Controller::KOT_close_panel() {
  inspector_report_overload(ZQ_SEL("KOT_close_panel"), this, "Need to determine in subclass.");
}

// ---------------------------------------------------------------------------
// Actions and forwarding

void KOT_Inspector_Controller::KOT_pin_inspector(ZQ_Root *sender) {
  auto *control = dynamic_cast<KOI_Button *>(sender);
  // A button is read directly and any other sender is asked by name. The number is cut to eight
  // bits, so 1 stays 1 but 256 would become 0.
  is_pinned = control ? control->get_KOI_state() : static_cast<uint8_t>(kot_loose_number(sender, "get_KOI_state", 0));
}

void KOT_Inspector_Controller::KOT_show_manual_chapter(ZQ_Root *) {
  // The locator is made on first use from a class looked up by name. If the class is not present
  // the request ends silently, and the lookup is repeated next time.
  if (!manual_page_locator) {
    ZQ_Class *cls = KOF_class_from_name("KOT_Manual_Page_Locator");
    if (!cls) return;
    manual_page_locator = cls->KOF_alloc();
    ZQ_Ref<KOF_String> manual(KOF_new_string("Zentrac"));
    const KOT_Loose_Value arguments[] = {kot_object(user_facility), kot_object(manual.get())};
    kot_loose_send(manual_page_locator, "KOT_init_with_user_facility:manual_name:", arguments, 2, nullptr);
  }
  const KOT_Loose_Value arguments[] = {kot_object(kot_loose_object(main_editor, "get_KOT_edited_object")),
                                       kot_object(KOTN_window)};
  kot_loose_send(manual_page_locator, "KOT_show_manual_page_for:window:", arguments, 2, nullptr);
}

void KOT_Inspector_Controller::KOT_choose_inspector_menu_item(ZQ_Root *item) {
  // Target of the items that KOT_update_inspector_menu copies. The shared window is brought
  // forward first, embedded and popover inspectors just switch tabs, and an inspector of another
  // kind ignores the choice.
  if (inspector_kind == KOT_INSPECTOR_SHARED_WINDOW) {
    if (auto *window = dynamic_cast<KOI_Window *>(KOTN_window)) window->KOI_order_front();
  } else if (inspector_kind != KOT_INSPECTOR_EMBEDDED && inspector_kind != KOT_INSPECTOR_POPOVER) {
    return;
  }
  auto *menu_item = dynamic_cast<KOI_Menu_Item *>(item);
  // The item's tag serves as the tab index: tag 3 selects tab 3. A sender that is not a menu item
  // selects tab 0.
  kot_loose_with_number(main_editor, "KOT_select_tab_at_index:", menu_item ? menu_item->get_KOI_tag() : 0);
}

void KOT_Inspector_Controller::KOT_broadcast_color_state(ZQ_Root *state) {
  kot_loose_with_object(current_editor, "KOT_broadcast_color_state:", state);
}

void KOT_Inspector_Controller::KOT_broadcast_interface_theme() {
  kot_loose_void(current_editor, "KOT_broadcast_interface_theme");
}

ZQ_Root *KOT_Inspector_Controller::KOT_object_with_registration_name(KOF_String *name) {
  // Attached panels are searched before the current editor, so on equal names the panel's object
  // wins. An embedded inspector goes straight to its current editor.
  ZQ_Root *found = nullptr;
  if (inspector_kind == KOT_INSPECTOR_POPOVER && editor_view_placement)
    found = kot_loose_object_with_object(kot_loose_object(editor_view_placement, "get_KOT_attachment_list"),
                                         "KOT_object_with_registration_name:", name);
  else if (inspector_kind == KOT_INSPECTOR_SHARED_WINDOW)
    found = kot_loose_object_with_object(attachment_list, "KOT_object_with_registration_name:", name);
  return found ? found : kot_loose_object_with_object(current_editor, "KOT_object_with_registration_name:", name);
}

uint32_t KOT_Inspector_Controller::KOT_take_dismissal_count() {
  // The popover keeps its own attachment list, separate from the one used with the shared window,
  // so the kind decides which is asked. An embedded inspector, or a popover not yet built, answers
  // 0.
  if (inspector_kind == KOT_INSPECTOR_POPOVER && editor_view_placement)
    return static_cast<uint32_t>(
        kot_loose_number(kot_loose_object(editor_view_placement, "get_KOT_attachment_list"), "KOT_take_dismissal_count", 0));
  if (inspector_kind == KOT_INSPECTOR_SHARED_WINDOW)
    return static_cast<uint32_t>(kot_loose_number(attachment_list, "KOT_take_dismissal_count", 0));
  return 0;
}

// ---------------------------------------------------------------------------
// Regions

void KOT_Inspector_Controller::place_in_strip(KOI_View *strip, KOI_View *view, int where) {
  // A null view ends here, which lets the placers use one path both for replacing a view and for
  // merely removing it.
  if (!strip || !view) return;
  // Resizing is switched off while the view is added and moved, so that the strip cannot alter the
  // frame being set, and is restored afterwards.
  strip->set_KOI_auto_resizing_mask(0);
  strip->set_KOI_does_autoresizes_subviews(0);
  strip->KOI_add_subview(view);
  inspector_move(view, where);
  strip->set_KOI_auto_resizing_mask(KOT_INSPECTOR_STRIP_MASK);
  strip->set_KOI_does_autoresizes_subviews(1);
}

void KOT_Inspector_Controller::KOT_place_tab_view(KOI_View *view) {
  if (view == tab_view) return;
  if (tab_view) tab_view->KOI_remove_from_superview();
  // Recorded before the null tests, so that removing a view also clears the pointer and the next
  // comparison holds.
  tab_view = view;
  if (!view || !KOTN_tabloid_clip_view) return;
  KOTN_tabloid_clip_view->KOI_add_subview(view);
  const uint32_t mask = view->get_KOI_auto_resizing_mask();
  // A view that can grow in neither direction keeps its size and is centred; stretching would
  // distort a fixed layout.
  if (!(mask & (KOT_INSPECTOR_RESIZE_WIDTH | KOT_INSPECTOR_RESIZE_HEIGHT))) {
    inspector_move(view, 0);
    return;
  }
  KOT_Rectangle area = KOTN_tabloid_clip_view->get_KOI_bounds();
  const KOT_Rectangle frame = view->get_KOI_frame();
  const double height = frame.maximum.y - frame.minimum.y;
  const bool flipped = KOTN_tabloid_clip_view->get_KOI_is_flipped();
  const uint32_t keeps_top = flipped ? KOT_INSPECTOR_FLEXIBLE_ABOVE : KOT_INSPECTOR_FLEXIBLE_BELOW;
  // A page kept at the top when it was shown before (or made so) comes back
  // width-sizable with the margin below it flexible: it keeps to the top
  // again rather than being stretched to the area.
  const bool sizable_height =
      (mask & KOT_INSPECTOR_RESIZE_HEIGHT) || ((mask & KOT_INSPECTOR_RESIZE_WIDTH) && (mask & keeps_top));
  // In an unflipped area from 0 to 400, a page 300 high gets the frame 100 to 400, and in a
  // flipped one 0 to 300. A page of height 0, or one as tall as the area or taller, fails this
  // test and takes the whole area: 500 high becomes 400.
  if (sizable_height && height > 0 && height < area.maximum.y - area.minimum.y) {
    // A page shorter than the area keeps its height at the top of it, the
    // room left below it, and stays there as the area changes: stretched,
    // its controls (laid from the page's top) would sit below a blank band.
    if (flipped) area.maximum.y = area.minimum.y + height;
    else area.minimum.y = area.maximum.y - height;
    // The change of mask stays on the view after it is removed, which is why the test above also
    // accepts a width-sizable page with this margin flexible.
    view->set_KOI_auto_resizing_mask((mask & ~uint32_t(KOT_INSPECTOR_RESIZE_HEIGHT)) | keeps_top);
  }
  view->KOI_update_to_frame(area);
}

void KOT_Inspector_Controller::KOT_place_main_selector(KOI_View *view) {
  if (view == main_selector_view) return;
  if (main_selector_view) main_selector_view->KOI_remove_from_superview();
  main_selector_view = view;
  place_in_strip(KOTN_main_pub_clip_view, view, 0);
}

void KOT_Inspector_Controller::KOT_place_expert_selector(KOI_View *view) {
  if (view == expert_selector_view) return;
  if (expert_selector_view) expert_selector_view->KOI_remove_from_superview();
  expert_selector_view = view;
  place_in_strip(KOTN_main_pub_clip_view, view, 1);
  // It shares the strip with the centred main selector and starts hidden each time it is placed,
  // at the right edge.
  if (view) view->set_KOI_is_hidden(1);
}

void KOT_Inspector_Controller::KOT_place_tab_selector(KOI_View *view) {
  if (view == tab_selector_view) return;
  if (tab_selector_view) tab_selector_view->KOI_remove_from_superview();
  tab_selector_view = view;
  place_in_strip(KOTN_tabloid_selector_clip_view, view, -1);
}

void KOT_Inspector_Controller::KOT_place_page_selector(KOI_View *view) {
  // Even an unchanged view is taken out and put back, so callers compare first. Null hides the
  // whole strip.
  if (page_selector_view) page_selector_view->KOI_remove_from_superview();
  page_selector_view = view;
  if (!KOTN_tabloid_selector_clip_view) return;
  if (!view) {
    KOTN_tabloid_selector_clip_view->set_KOI_is_hidden(1);
    return;
  }
  KOTN_tabloid_selector_clip_view->set_KOI_is_hidden(0);
  // The page selector moves to the right when a tab selector shares the strip in mode 2, as that
  // one sits at the left; otherwise it is centred.
  place_in_strip(KOTN_tabloid_selector_clip_view, view, tab_selector_view && strip_placement_mode == 2 ? 1 : 0);
}

void KOT_Inspector_Controller::KOT_adjust_selector_strip() {
  const uint8_t visible = page_selector_view || (tab_selector_view && strip_placement_mode == 2);
  // The tab area is changed by a difference, so running this twice for one state would grow or
  // shrink it twice. strip_visible guards against that.
  if (visible == strip_visible) return;
  if (KOTN_tabloid_selector_clip_view && KOTN_tabloid_clip_view) {
    const KOT_Rectangle strip = KOTN_tabloid_selector_clip_view->get_KOI_frame();
    KOT_Rectangle area = KOTN_tabloid_clip_view->get_KOI_frame();
    const double height = strip.maximum.y - strip.minimum.y;
    // For a strip 24 high at y = 0 that disappears, the amount is 24 and an unflipped tab area
    // from 0 to 300 becomes 0 to 324. When the strip returns the amount is -24 and the area is 0
    // to 300 again. A flipped area moves its minimum instead.
    const double amount = static_cast<float>(strip_visible == 1 ? height - strip.minimum.y : strip.minimum.y - height);
    if (KOTN_tabloid_clip_view->get_KOI_is_flipped()) area.minimum.y -= amount;
    else area.maximum.y += amount;
    KOTN_tabloid_clip_view->KOI_update_to_frame(area);
  }
  strip_visible = visible;
}

void KOT_Inspector_Controller::KOT_clear_editor_views(ZQ_Root *sender) {
  // Acts on a null sender alone; called with a sender, it leaves the views in place.
  if (sender) return;
  KOT_place_tab_view(nullptr);
  KOT_place_main_selector(nullptr);
  KOT_place_expert_selector(nullptr);
  KOT_place_tab_selector(nullptr);
  KOT_place_page_selector(nullptr);
  // Comes after both selectors are cleared, so the strip counts as empty and the tab area gets its
  // room.
  KOT_adjust_selector_strip();
}

// A pop-up goes back to its first item before it is disabled, so it does not show a choice that no
// longer applies. KOT_select_main_selector_item enables it again.
void KOT_Inspector_Controller::KOT_disable_main_selector() {
  auto *selector = dynamic_cast<KOI_Control *>(main_selector_view);
  if (!selector) return;
  if (auto *pop_up = dynamic_cast<KOI_Pop_Up_Button *>(selector)) pop_up->KOI_select_item_at_index(0);
  selector->set_KOI_is_enabled(0);
}

// Answers 1 when the item belongs to the main selector's pop-up, and callers use that to tell a
// choice made there from one made elsewhere. On 0 nothing has been changed.
uint8_t KOT_Inspector_Controller::KOT_select_main_selector_item(ZQ_Root *item) {
  auto *selector = dynamic_cast<KOI_Pop_Up_Button *>(main_selector_view);
  auto *menu_item = dynamic_cast<KOI_Menu_Item *>(item);
  if (!selector || !menu_item) return 0;
  const uint32_t found = selector->KOI_index_of_item(menu_item);
  if (found == KOI_NO_INDEX) return 0;
  selector->set_KOI_is_enabled(1);
  selector->KOI_select_item_at_index(found);
  return 1;
}

void KOT_Inspector_Controller::set_title(KOF_Widestring *title) {
  if (auto *field = dynamic_cast<KOI_Control *>(KOTN_widget_name_text_field)) field->KOI_update_to_widestring_value(title);
}

void KOT_Inspector_Controller::KOT_update_title_field() {
  // Starts empty, so a length still 0 after the copy means that the edit part gave no name, and
  // the placeholder is used.
  ZQ_Ref<KOF_Widestring> title(static_cast<KOF_Widestring *>((new KOF_Widestring)->KOF_init()));
  if (main_editor) {
    ZQ_Root *edit_part = edit_part_of(kot_loose_object(main_editor, "get_KOT_edited_object"));
    kot_loose_with_object(edit_part, "KOT_copy_name_into:", title.get());
    if (title->length == 0) title->KOF_set_from_utf8("Untitled Widget");
  } else {
    title->KOF_set_from_utf8("No Editor");
  }
  set_title(title.get());
}

void KOT_Inspector_Controller::KOT_update_inspector_menu() {
  ZQ_Root *delegate = application_delegate_if_local();
  auto *item = dynamic_cast<KOI_Menu_Item *>(kot_loose_object(delegate, "get_KOT_inspector_menu_item"));
  auto *menu = item ? dynamic_cast<KOI_Menu *>(item->get_KOI_target()) : nullptr;
  // Taken from main_editor, so showing a strip editor does not change the menu.
  auto *selector = dynamic_cast<KOI_Pop_Up_Button *>(kot_loose_object(main_editor, "get_KOT_main_selector"));
  if (!menu) return;
  KOI_Menu *source = selector ? selector->get_KOI_menu() : nullptr;
  // The copied items are pointed at this controller instead of the pop-up's own target, so a
  // choice in the menu arrives at KOT_choose_inspector_menu_item. Without a pop-up the source is
  // null.
  menu->KOI_duplicate_items_from_menu_using_redirect_selector_redirect_target(
      source, ZQ_SEL("KOT_choose_inspector_menu_item:"), this);
}

// ---------------------------------------------------------------------------
// Window notifications

void KOT_Inspector_Controller::KOTN_window_did_become_active(ZQ_Root *) {
  // Panels follow the window in selector mode 2 alone; the miniaturise and close handlers below
  // make the same test before they hide or close them.
  if (attachment_list && kot_loose_number(attachment_list, "get_KOT_selector_mode", 0) == 2)
    kot_loose_void(attachment_list, "KOT_update_panel_placements");
}

void KOT_Inspector_Controller::KOTN_window_did_move(ZQ_Root *notification) { KOTN_window_did_become_active(notification); }

void KOT_Inspector_Controller::KOTN_window_did_miniaturize(ZQ_Root *) {
  if (attachment_list && kot_loose_number(attachment_list, "get_KOT_selector_mode", 0) == 2)
    kot_loose_void(attachment_list, "KOT_hide_presented_panels");
}

void KOT_Inspector_Controller::KOTN_window_will_close(ZQ_Root *) {
  if (attachment_list && kot_loose_number(attachment_list, "get_KOT_selector_mode", 0) == 2)
    kot_loose_void(attachment_list, "KOT_close_selectors");
}

extern "C" void KOT_inspector_controller_class_setup(int32_t) {}
