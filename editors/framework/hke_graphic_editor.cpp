/*
 * Brackets each edit of a graphic, or of a list of graphics, between HKE_begin_change and
 * HKE_end_change. Attaching caches the graphic's parts, widget, page and document, and the bracket
 * works on these cached pointers until the object is forgotten. The begin step records undo steps
 * and hands the page the area covered before the edit; the end step passes the edit on to the
 * parts, displays the new area and marks the document changed. Both steps read redisplay_mode,
 * changes_suppressed and target_kind, so these must keep their values in between. A linked editor
 * sends both steps to its parent instead.
 */
#include "editors/framework/hke_graphic_editor.h"

#include "editors/framework/hke_inspector_tab_host.h"
#include "engine/canvas/hk_layer_edit.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/panels/hkfn_graphic_navigator.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/parts/hk_page_display_interface.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_graphic_master.h"
#include "engine/parts/hk_last_state_interface.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/zq_ref.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/koi_view.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_manager.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"

#include <atomic>

ZQ_DEFINE_CLASS(HKE_Graphic_Editor, HKE_Editor, {}, {})

namespace {

std::atomic<bool> hke_graphic_editor_class_ready{false};

// A null page, or one without the display interface, fails the cast and nothing is displayed.
void hke_display_rect(KOT_Page_Layer *page, KOT_Rectangle rectangle) {
  if (auto *display = dynamic_cast<HK_Page_Display_Interface *>(page)) display->HK_display_rect(rectangle);
}

void hke_update_view_frame(KOT_Graphic_Draw *draw) {
  if (auto *engine_draw = dynamic_cast<HK_Graphic_Draw *>(draw)) engine_draw->HK_update_view_frame();
}

}  // namespace

// The base initialiser runs first, then the history and redisplay state gets its defaults. The
// label starts empty, so a change records no undo step until a caller has filled it.
HKE_Graphic_Editor *HKE_Graphic_Editor::KOT_init_with_user_facility_index(ZQ_Root *facility, uint32_t index) {
  HKE_Editor::KOT_init_with_user_facility_index(facility, index);
  ZQ_RELEASE(history_label);
  history_label = (new KOF_Widestring)->KOF_init();
  history_type = HKE_HISTORY_DEFAULT;
  default_history_type = HKE_HISTORY_DEFAULT;
  redisplay_mode = HKE_REDISPLAY_EDIT_PART;
  changes_suppressed = 0;
  edit_scope = 0;
  return this;
}

HKE_Graphic_Editor::~HKE_Graphic_Editor() { ZQ_RELEASE(history_label); }

ZQ_Class *HKE_Graphic_Editor::get_KOT_edited_class() { return HK_Graphic_Master::KOF_class_record(); }

// The string is built on the first call and the same object is returned by later calls, so callers
// must not treat it as a fresh one.
KOF_String *HKE_Graphic_Editor::HKE_overview_template_name() {
  static KOF_String *name = KOF_new_string("HKB_Graphic_Overview");
  return name;
}

void HKE_Graphic_Editor::HKE_build_tabs() {
  auto *facility = dynamic_cast<KOT_User_Facility *>(get_KOT_user_facility());
  ZQ_Ref<KOF_String> bundle(KOF_new_string(HKE_BUNDLE_NAME));
  if (tab_host) tab_host->set_HKE_template_bundle(facility ? facility->KOT_nib_loader_for_bundle(bundle.get()) : nullptr);
  ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Graphic"));
  ZQ_Ref<KOF_String> main_tab(KOF_new_string("HKBE_Graphic_Editor"));
  tab_host->HKE_add_tab_title_selector(title.get(), ZQ_SEL("KOT_show_main_tab:"));
  tab_host->HKE_add_tab_template_group_title_selector(main_tab.get(), HKE_TAB_GROUP_MAIN, nullptr,
                                                      ZQ_SEL("HKE_show_graphic_tab"));
  tab_host->HKE_install_tabs();
}

// Every pointer is fetched again here, so a null object or one that is no KOT_Graphic_Master
// leaves them all null rather than pointing into the earlier graphic.
void HKE_Graphic_Editor::KOT_attach_to_graphic(ZQ_Root *object) {
  HKE_Editor::KOT_attach_to_graphic(object);
  controls_filled = 0;
  auto *graphic = dynamic_cast<KOT_Graphic_Master *>(object);
  bounds_part = graphic ? graphic->get_KOT_bounds_part() : nullptr;
  name_part = graphic ? graphic->get_KOT_name_part() : nullptr;
  source_part = graphic ? graphic->get_KOT_source_part() : nullptr;
  draw_part = graphic ? graphic->get_HK_draw_part() : nullptr;
  container_part = graphic ? graphic->get_KOT_container_part() : nullptr;
  script_part = graphic ? graphic->get_KOT_script_part() : nullptr;
  edit_part = graphic ? graphic->get_KOT_edit_part() : nullptr;
  // Only an HK_Graphic_Draw has a coordinate mapping; with another kind of draw part it stays
  // null.
  auto *engine_draw = dynamic_cast<HK_Graphic_Draw *>(draw_part);
  coordinate_mapping = engine_draw ? reinterpret_cast<ZQ_Root *>(engine_draw->get_HK_coordinate_mapping()) : nullptr;
  owner_graphic = graphic ? graphic->get_KOT_owner_graphic() : nullptr;
  // An owned graphic takes its widget from its owner, and only a graphic without an owner is asked
  // itself. The page and the document are then derived from this widget, so each is null when the
  // step before it is.
  widget = owner_graphic ? owner_graphic->get_KOT_widget() : (graphic ? graphic->get_KOT_widget() : nullptr);
  auto *view = dynamic_cast<KOT_View_Master *>(widget);
  page_layer = view ? view->get_KOT_page_layer() : nullptr;
  edited_document = page_layer ? page_layer->get_KOT_document() : nullptr;
  continuous_stroke_change = 0;
  continuous_color_change = 0;
}

// The cached parts are not retained by the attach step, so they are cleared before the base class
// forgets the object. A bracket for a single graphic then skips its bounds, draw and edit steps,
// which all test for null.
void HKE_Graphic_Editor::KOT_forget_object(ZQ_Root *object) {
  bounds_part = nullptr;
  name_part = nullptr;
  source_part = nullptr;
  draw_part = nullptr;
  container_part = nullptr;
  script_part = nullptr;
  edit_part = nullptr;
  coordinate_mapping = nullptr;
  owner_graphic = nullptr;
  widget = nullptr;
  page_layer = nullptr;
  HKE_Editor::KOT_forget_object(object);
}

namespace {

// The edit part of the layer that holds the graphic, when the graphic is
// not a layer itself (a layer's own steps are its history already).
HK_Layer_Edit *hke_graphic_editor_layer_edit_of(KOT_Graphic_Master *graphic) {
  // Also answers null for a null graphic, for one without an owner and for one whose owner's edit
  // part is not an HK_Layer_Edit.
  if (!graphic || dynamic_cast<HK_Layer_Edit *>(graphic->get_KOT_edit_part())) return nullptr;
  KOT_Graphic_Master *owner = graphic->get_KOT_owner_graphic();
  auto *edit = owner ? dynamic_cast<HK_Layer_Edit *>(owner->get_KOT_edit_part()) : nullptr;
  // Must precede the caller's get_HK_last_state, as the caller asks for the snapshot straight
  // after this returns.
  if (edit) edit->HK_ensure_edit_helpers();
  return edit;
}

}  // namespace

void HKE_Graphic_Editor::HKE_begin_change() {
  // The parent records the history with its own label and type, and this editor's are not touched.
  // A linked editor that is an HKE_Editor but no HKE_Graphic_Editor only gets the deferred note.
  if (is_linked && linked_editor) {
    auto *parent = dynamic_cast<HKE_Graphic_Editor *>(linked_editor);
    if (auto *parent_editor = dynamic_cast<HKE_Editor *>(linked_editor)) parent_editor->KOT_note_deferred_change_from(this);
    if (parent) parent->HKE_begin_change();
    return;
  }
  // Returns before the label and type are used up, so they remain for the next change that is not
  // suppressed.
  if (changes_suppressed) return;
  history_recorded = 0;
  if (history_type != HKE_HISTORY_NONE && history_label && history_label->length > 0) {
    // The change is a step of the layer's history too, naming the graphics
    // whose own steps hold their state before it (as a drag records its
    // move): Undo finds it whichever history it walks, the layer's or the
    // focused graphic's.
    KOT_Graphic_Master *first = target_kind == HKE_ATTACHMENT_GRAPHIC_LIST
                                    ? (selection_list && selection_list->get_HK_graphic_count()
                                           ? selection_list->HK_graphic_at_index(0)
                                           : nullptr)
                                    : dynamic_cast<KOT_Graphic_Master *>(edited_object);
    // The first graphic alone decides which layer gets the additional step.
    HK_Layer_Edit *layer_edit = hke_graphic_editor_layer_edit_of(first);
    HK_Last_State_Interface *snapshot = layer_edit ? layer_edit->get_HK_last_state() : nullptr;
    // Names registered for an earlier change must go before this change registers its own.
    if (snapshot) snapshot->HK_reset_snapshot();
    // A graphic joins the snapshot only when its own step was recorded and it lies in the first
    // graphic's layer. With two graphics in layer A followed by one in layer B, all three are
    // asked to record, but at most two are registered with A.
    auto record = [&](KOT_Graphic_Master *graphic, KOT_Graphic_Edit *edit) {
      if (!edit || !edit->HK_record_history_type(history_label, static_cast<uint32_t>(history_type))) return;
      history_recorded = 1;
      if (snapshot && graphic && hke_graphic_editor_layer_edit_of(graphic) == layer_edit)
        snapshot->HK_register_graphic(graphic);
    };
    if (target_kind == HKE_ATTACHMENT_GRAPHIC_LIST) {
      const uint32_t count = selection_list ? selection_list->get_HK_graphic_count() : 0;
      for (uint32_t i = 0; i < count; ++i) {
        KOT_Graphic_Master *graphic = selection_list->HK_graphic_at_index(i);
        record(graphic, graphic ? graphic->get_KOT_edit_part() : nullptr);
      }
    } else if (edit_part) {
      // If the cached edit part is no longer the first graphic's, the step is still recorded but
      // no graphic is registered for the layer.
      record(first && first->get_KOT_edit_part() == edit_part ? first : nullptr, edit_part);
    }
    // Comes after the graphics have registered and before the label is emptied, since the layer's
    // step needs both.
    if (history_recorded && snapshot && snapshot->get_HK_is_valid())
      layer_edit->HK_record_history_type(history_label, HK_LAYER_HISTORY_ELEMENT);
    // The label serves one change; a following change without a new label records nothing.
    history_label->KOF_truncate_to_length(0);
  }
  // A special history type also holds for one change only.
  history_type = default_history_type;
  const bool redisplays = redisplay_mode >= HKE_REDISPLAY_VIEW_FRAME && redisplay_mode <= HKE_REDISPLAY_EDIT_PART;
  if (target_kind == HKE_ATTACHMENT_GRAPHIC_LIST) {
    // Taken now because the old bounds are lost once the graphics move; the end step displays the
    // new bounds.
    if (selection_list) HK_page_set_pending_display_rect(page_layer, selection_list->get_HK_union_bounds().indicator);
    // A mode outside the range makes the count 0, so no edit part is begun although the pending
    // rectangle is set.
    const uint32_t count = selection_list && redisplays ? selection_list->get_HK_graphic_count() : 0;
    for (uint32_t i = 0; i < count; ++i) {
      KOT_Graphic_Master *graphic = selection_list->HK_graphic_at_index(i);
      if (KOT_Graphic_Edit *edit = graphic ? graphic->get_KOT_edit_part() : nullptr) edit->HK_begin_change();
    }
    return;
  }
  if (bounds_part) HK_page_set_pending_display_rect(page_layer, bounds_part->get_KOT_indicator_rectangle());
  if (redisplays && edit_part) edit_part->HK_begin_change();
}

void HKE_Graphic_Editor::HKE_end_change() {
  if (is_linked && linked_editor) {
    auto *parent = dynamic_cast<HKE_Graphic_Editor *>(linked_editor);
    if (auto *parent_editor = dynamic_cast<HKE_Editor *>(linked_editor)) parent_editor->KOT_note_deferred_change_from(this);
    if (parent) parent->HKE_end_change();
    return;
  }
  // Done even when changes are suppressed, so no deferred change stays pending.
  KOT_clear_deferred_change();
  if (changes_suppressed) return;
  if (target_kind == HKE_ATTACHMENT_GRAPHIC_LIST) {
    const uint32_t count = selection_list ? selection_list->get_HK_graphic_count() : 0;
    if (redisplay_mode >= HKE_REDISPLAY_VIEW_FRAME && redisplay_mode <= HKE_REDISPLAY_EDIT_PART) {
      for (uint32_t i = 0; i < count; ++i) {
        KOT_Graphic_Master *graphic = selection_list->HK_graphic_at_index(i);
        if (!graphic) continue;
        // The draw part is brought up to date before the edit part ends its change.
        if (redisplay_mode == HKE_REDISPLAY_VIEW_FRAME) hke_update_view_frame(graphic->get_HK_draw_part());
        else if (redisplay_mode == HKE_REDISPLAY_PULL_SOURCE_DATA && graphic->get_HK_draw_part())
          graphic->get_HK_draw_part()->HK_pull_source_data();
        if (KOT_Graphic_Edit *edit = graphic->get_KOT_edit_part()) edit->HK_end_change(1);
      }
      // The list's bounds depend on all its graphics, so they are recomputed after the loop,
      // followed by the attached object's own draw part. The edit part mode skips both.
      if (redisplay_mode != HKE_REDISPLAY_EDIT_PART) {
        if (selection_list) selection_list->HK_recompute_bounds();
        if (redisplay_mode == HKE_REDISPLAY_VIEW_FRAME) hke_update_view_frame(draw_part);
        else if (draw_part) draw_part->HK_pull_source_data();
      }
    }
    if (selection_list) hke_display_rect(page_layer, selection_list->get_HK_union_bounds().indicator);
  } else {
    // With an arranger, the source part updates the geometry in place of the draw part refresh, in
    // the same way for every mode except HKE_REDISPLAY_NOTHING.
    if (source_part && source_part->get_KOT_arranger()) {
      if (redisplay_mode != HKE_REDISPLAY_NOTHING) {
        source_part->HK_update_geometry();
        if (edit_part) edit_part->HK_end_change(1);
      }
    } else if (redisplay_mode == HKE_REDISPLAY_VIEW_FRAME) {
      hke_update_view_frame(draw_part);
      if (edit_part) edit_part->HK_end_change(1);
    } else if (redisplay_mode == HKE_REDISPLAY_PULL_SOURCE_DATA) {
      if (draw_part) draw_part->HK_pull_source_data();
      if (edit_part) edit_part->HK_end_change(1);
    } else if (redisplay_mode == HKE_REDISPLAY_EDIT_PART) {
      if (edit_part) edit_part->HK_end_change(1);
    }
    HK_page_display_graphic_frame(page_layer, dynamic_cast<KOT_Graphic_Master *>(edited_object));
  }
  // Reached in every redisplay mode. A document that is no KOT_Controls_Holder is sent the message
  // by name, if it answers to it.
  if (auto *document = dynamic_cast<KOT_Controls_Holder *>(edited_document)) document->KOTN_mark_changed();
  else if (edited_document && edited_document->KOF_responds_to_selector(ZQ_SEL("KOTN_mark_changed")))
    edited_document->KOF_perform_selector(ZQ_SEL("KOTN_mark_changed"));
}

// The view master is asked of the superview, not of the view itself. Null is the answer as soon as
// one link from view to selector manager is absent.
ZQ_Root *HKE_Graphic_Editor::HKE_alert_selector_variant_for_view(uint32_t variant, ZQ_Root *view) {
  auto *shown = dynamic_cast<KOI_View *>(view);
  KOI_View *superview = shown ? shown->get_KOI_superview() : nullptr;
  KOT_View_Master *master = nullptr;
  if (superview && superview->KOF_responds_to_selector(ZQ_SEL("get_KOT_view_master"))) {
    ZQ_Root *answer = nullptr;
    superview->KOF_perform_selector_with_arguments(ZQ_SEL("get_KOT_view_master"), "@", nullptr, &answer);
    master = dynamic_cast<KOT_View_Master *>(answer);
  }
  KOT_Page_Layer *page = master ? master->get_KOT_page_layer() : nullptr;
  KOT_Selector_Manager *manager = page ? page->get_KOT_selector_manager() : nullptr;
  return manager ? manager->KOT_selector_of_class_variant(KOT_Alert_Selector::KOF_class_record(), variant) : nullptr;
}

extern "C" void HKE_graphic_editor_class_setup(int32_t mode) {
  if (mode == 1) hke_graphic_editor_class_ready = true;
}

// Does nothing unless the page's document has a navigator that is shown. Kind 0 keeps the
// navigator's display state and only clears its bounds; another value is set as the new state
// first.
void HKE_refresh_document_navigator(KOT_Page_Layer *page_layer, uint32_t kind) {
  auto *document = dynamic_cast<HK_Graphic_Document *>(page_layer ? page_layer->get_KOT_document() : nullptr);
  auto *navigator =
      dynamic_cast<HK_Document_Panel_Interface *>(document ? document->get_HK_graphic_navigator() : nullptr);
  if (!navigator || !navigator->get_HKFN_is_shown()) return;
  if (kind)
    if (auto *panel = dynamic_cast<HKFN_Graphic_Navigator *>(navigator)) panel->set_HKFN_display_state(kind);
  navigator->HK_clear_bounds();
}
