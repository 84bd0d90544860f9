/*
 * Turns a left press, drags and a release on a page into a new magnification. Each tracked event
 * gathers a fresh Magnifier_Context from the tool's master and owner_graphic, so the pointers
 * found for one event are not reused for the next; of these the tool keeps just the cursor. The
 * press records the start point and clears rectangle_shown, a drag that moves sizes the rubber
 * band and sets the flag, and the release magnifies when the flag is set and both sides are long
 * enough. Points are stored as the display mapping gives them and become layer coordinates only
 * when a rectangle is handed to the band or the magnification.
 */
#include "engine/documents/hk_magnifier_tool.h"

#include "engine/canvas/hk_layer_edit.h"
#include "engine/canvas/hk_magnification.h"
#include "engine/documents/hk_display_layer.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/parts/hk_kind_descriptor.h"
#include "engine/parts/hk_kind_table.h"
#include "engine/render/hk_coordinate_mapping.h"
#include "engine/render/hk_page_point_mapping.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "toolkit/documents/kot_controls_holder.h"
#include "toolkit/kit/kot_cursor_set.h"
#include "toolkit/kit/kot_event_record.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_selector_panels.h"
#include "toolkit/model/view/kot_view_master.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// The smallest drag, in view units of the page, that magnifies.
constexpr double k_magnifier_least_drag = 2.0;

// What one event works on, gathered before it is handled.
struct Magnifier_Context {
  // Borrowed pointers, any of which may stay null because each lookup is a checked cast; the
  // handler tests them before use.
  HK_Magnification *magnification = nullptr;
  KOT_Graphic_Master *layer = nullptr;
  HK_Layer_Edit *edit = nullptr;
  HK_Coordinate_Mapping *layer_mapping = nullptr;
  HK_Page_Point_Mapping *display_mapping = nullptr;
  KOT_Page_Layer *page = nullptr;
  KOT_Controls_Holder *document = nullptr;
  KOT_Cursor_Set *cursors = nullptr;
  ZQ_Root *editor = nullptr;  // the owner's attached editor
  KOT_Cursor_Selector *panel = nullptr;  // counted only when it shows
  KOT_Graphic_Master *band = nullptr;
};

// The cursor set of the document whose page shows the layer.
KOT_Cursor_Set *magnifier_cursors_of(KOT_Graphic_Master *layer) {
  // A break anywhere in the chain, from a null layer to a page without a document, ends in
  // nullptr, as each step tests the one before it.
  auto *widget = layer ? dynamic_cast<KOT_View_Master *>(layer->widget) : nullptr;
  KOT_Page_Layer *page = widget ? widget->get_KOT_page_layer() : nullptr;
  auto *document = page ? dynamic_cast<KOT_Controls_Holder *>(page->get_KOT_document()) : nullptr;
  return document ? dynamic_cast<KOT_Cursor_Set *>(document->get_KOT_cursor_set()) : nullptr;
}

// Magnification and editor come from the master, the rest from the layer, so a null layer still
// yields a context with the first two filled.
Magnifier_Context magnifier_context_of(ZQ_Root *master, KOT_Graphic_Master *layer) {
  Magnifier_Context c;
  c.magnification = dynamic_cast<HK_Magnification *>(master);
  c.layer = layer;
  if (c.magnification) {
    ZQ_Root *owner = c.magnification->get_HK_owner();
    KOT_Graphic_Edit *owner_edit = nullptr;
    if (auto *graph = dynamic_cast<KOT_Graphic_Master *>(owner)) owner_edit = graph->get_KOT_edit_part();
    if (owner_edit) c.editor = owner_edit->get_KOT_attached_editor();
  }
  if (!layer) return c;
  c.edit = dynamic_cast<HK_Layer_Edit *>(layer->get_KOT_edit_part());
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(layer->draw_part)) c.layer_mapping = draw->coordinate_mapping;
  if (auto *widget = dynamic_cast<KOT_View_Master *>(layer->widget)) {
    if (auto *display = dynamic_cast<HK_Display_Layer *>(widget->get_KOT_display_layer()))
      c.display_mapping = display->get_HK_display_mapping();
    c.page = widget->get_KOT_page_layer();
  }
  c.document = c.page ? dynamic_cast<KOT_Controls_Holder *>(c.page->get_KOT_document()) : nullptr;
  c.cursors = c.document ? dynamic_cast<KOT_Cursor_Set *>(c.document->get_KOT_cursor_set()) : nullptr;
  if (c.document && c.magnification) c.document->KOTN_inspector_controller(c.magnification->get_HK_owner());
  if (c.edit) {
    KOT_Cursor_Selector *panel = c.edit->get_HK_message_selector();
    // A selector with dismiss kind 0 leaves panel null, so the handler's plain null tests also
    // skip a selector that does not show.
    if (panel && panel->get_KOT_dismiss_kind() != 0) c.panel = panel;
    c.band = c.edit->get_HK_rubber_band_graphic();
  }
  return c;
}

void magnifier_set_text(KOF_String *buffer, const char *text) {
  if (!buffer) return;
  // The append adds at the end, so the old message has to go first or the texts would run
  // together.
  buffer->set_KOF_length(0);
  buffer->KOF_append_characters_length(text, uint32_t(std::strlen(text)));
}

void magnifier_band_draws(KOT_Graphic_Master *band, uint8_t draws) {
  if (band && band->draw_part) band->draw_part->set_KOT_does_draw(draws);
}

void magnifier_refresh_editor(ZQ_Root *editor) {
  // The editor is known only as a ZQ_Root, so the method is called by name and an editor without
  // it is passed over.
  if (editor && editor->KOF_responds_to_selector(ZQ_SEL("KOT_update_controls")))
    editor->KOF_perform_selector_with_arguments(ZQ_SEL("KOT_update_controls"), "v", nullptr, nullptr);
}

// The rectangle spanned by two points, in the layer's coordinates.
KOT_Rectangle magnifier_layer_rect(const Magnifier_Context &c, KOT_Point a, KOT_Point b) {
  // The corners are ordered before the mapping and again after it, because a mapping that flips an
  // axis swaps low and high. A drag from (50, 20) to (10, 80) enters the mapping as (10, 20) and
  // (50, 80); with y flipped the second ordering puts the lower y back into the minimum.
  KOG_Rect r{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
  if (c.layer_mapping) c.layer_mapping->HK_rect_from_view(&r);
  return KOT_Rectangle{{std::min(r.first.x, r.second.x), std::min(r.first.y, r.second.y)},
                       {std::max(r.first.x, r.second.x), std::max(r.first.y, r.second.y)}};
}

HK_Kind_Descriptor *magnifier_descriptor() {
  // call_once makes one descriptor even when threads arrive together. The run mode is therefore
  // the one read by the first caller.
  static std::once_flag once;
  static HK_Kind_Descriptor *descriptor = nullptr;
  std::call_once(once, [] { descriptor = HK_describe_kind("HK_Magnifier_Tool", 0, uint32_t(KOT_run_mode())); });
  return descriptor;
}

}  // namespace

extern "C" void HK_magnifier_tool_class_setup(int32_t mode, uint32_t run_mode) {
  // Modes other than 1 do nothing. The descriptor may already exist from HK_kind_descriptor, which
  // makes it but does not finish it.
  if (mode != 1) return;
  if (HK_Kind_Descriptor *descriptor = magnifier_descriptor()) descriptor->HK_finish_descriptor(run_mode);
}

ZQ_DEFINE_CLASS(HK_Magnifier_Tool, KOT_Edit_Object, {}, {})

HK_Kind_Descriptor *HK_Magnifier_Tool::HK_kind_descriptor() { return magnifier_descriptor(); }

HK_Magnifier_Tool *HK_Magnifier_Tool::KOT_init_with_master(ZQ_Root *magnification) {
  // When the base refuses, nullptr is passed on before any field is touched.
  if (!KOT_Edit_Object::KOT_init_with_master(magnification)) return nullptr;
  owner_graphic = nullptr;
  start_point = last_point = KOT_Point{};
  rectangle_shown = 0;
  cursor = nullptr;
  user_facility = nullptr;
  return this;
}

uint8_t HK_Magnifier_Tool::HK_track_magnify_event(KOT_Event_Record *record) {
  if (!record) return 0;
  const uint32_t type = record->type;
  if (type != KOT_EVENT_LEFT_MOUSE_DOWN && type != KOT_EVENT_LEFT_MOUSE_DRAGGED && type != KOT_EVENT_LEFT_MOUSE_UP)
    return 0;
  const Magnifier_Context c = magnifier_context_of(master, owner_graphic);
  // A copy, because the mapping changes the point in place and the record is handed on to the
  // panel afterwards.
  KOG_Point location{record->location.x, record->location.y};
  if (c.display_mapping) c.display_mapping->HK_point_from_view(&location);
  const KOT_Point p{location.x, location.y};

  if (type == KOT_EVENT_LEFT_MOUSE_DOWN) {
    if (c.edit) magnifier_set_text(c.edit->get_HK_message_text_buffer(), "Drag To Magnify");
    // Stored as well as made current, so that HK_show_current_cursor can set it again until the
    // release clears it.
    cursor = c.cursors ? c.cursors->get_KOT_magnifier_cursor() : nullptr;
    if (c.panel) c.panel->KOT_show_pointer_readout_graphic(record, c.layer);
    if (c.cursors) c.cursors->KOT_set_cursor_or_arrow(cursor);
    start_point = last_point = p;
    // A press followed directly by a release must magnify nothing, so the flag starts at 0 and
    // waits for a drag that moves.
    rectangle_shown = 0;
    // The band may still have the frame of an earlier drag, so it stays hidden until the first new
    // rectangle.
    magnifier_band_draws(c.band, 0);
    if (c.page) c.page->KOT_cache_graphic_with_data(c.layer, c.layer);
    return 1;
  }

  if (type == KOT_EVENT_LEFT_MOUSE_DRAGGED) {
    ZQ_Autorelease_Scope scope;
    if (c.panel) {
      c.panel->set_KOT_is_dragging(1);
      c.panel->KOT_show_move_readout_graphic(record, c.layer);
    }
    // An event at an unchanged point redraws nothing, though the panel's readout above has been
    // updated all the same.
    if (p.x != last_point.x || p.y != last_point.y) {
      if (c.band && c.band->source_part) {
        // The order matters: the source gets the frame, the draw part pulls it, and the band is
        // switched on before the page is displayed below.
        c.band->source_part->HK_set_frame(magnifier_layer_rect(c, start_point, p));
        if (c.band->draw_part) c.band->draw_part->HK_pull_source_data();
        magnifier_band_draws(c.band, 1);
      }
      if (c.page) c.page->KOT_display_all();
      // Records that the pointer has moved since the press, whether or not there is a band to
      // draw.
      rectangle_shown = 1;
      magnifier_refresh_editor(c.editor);
    }
    last_point = p;
    return 1;
  }

  // The release.
  magnifier_band_draws(c.band, 0);
  if (c.cursors) c.cursors->KOT_set_cursor_or_selection_cursor(c.edit ? c.edit->cursor : nullptr);
  cursor = nullptr;
  if (c.panel) {
    if (c.edit) magnifier_set_text(c.edit->get_HK_message_text_buffer(), "");
    c.panel->set_KOT_is_dragging(0);
    c.panel->KOT_show_selection_readout_graphic(record, c.layer);
  }
  // The sides do not depend on the direction of the drag. From (30, 40) to (10, 41) the width is
  // 20 and the height 1, which the test below refuses.
  const double width = std::max(start_point.x, p.x) - std::min(start_point.x, p.x);
  const double height = std::max(start_point.y, p.y) - std::min(start_point.y, p.y);
  // The release ends the drag: a stray release later magnifies nothing.
  const bool shown = rectangle_shown == 1;
  rectangle_shown = 0;
  // The comparisons are negated rather than reversed, so a side of exactly 2.0 is refused and so
  // is a NaN.
  if (!shown || !(width > k_magnifier_least_drag) || !(height > k_magnifier_least_drag)) return 1;
  if (c.page) c.page->KOT_apply_page_cache_mode();
  if (c.magnification) {
    c.magnification->HK_magnify_to_rect_remember(magnifier_layer_rect(c, start_point, p), 1);
    // Read back after the call, because the factor applied is held within zoom limits and may
    // differ from what the rectangle asks for.
    double factor = c.magnification->get_HK_magnification_factor();
    ZQ_Root *controls = c.document ? c.document->get_KOTN_controls() : nullptr;
    if (controls && controls->KOF_responds_to_selector(ZQ_SEL("HKFN_show_magnification:"))) {
      // Arguments are passed by address and must match the type string: the d in "vd" stands for
      // this double.
      void *args[] = {&factor};
      controls->KOF_perform_selector_with_arguments(ZQ_SEL("HKFN_show_magnification:"), "vd", args, nullptr);
    }
  }
  magnifier_refresh_editor(c.editor);
  return 1;
}

uint8_t HK_Magnifier_Tool::KOT_resize_with_event_record(KOT_Event_Record *record) {
  // The tracking's answer is dropped, so the caller gets 1 even for an event that the tracking
  // ignored.
  HK_track_magnify_event(record);
  return 1;
}

void HK_Magnifier_Tool::HK_show_current_cursor(ZQ_Root *event_source) {
  if (KOT_Cursor_Set *cursors = magnifier_cursors_of(owner_graphic)) cursors->KOT_set_cursor_or_arrow(cursor);
  // Without a stored cursor the event is not claimed, which leaves it open to others.
  if (cursor)
    if (auto *source = dynamic_cast<KOT_Event_Source *>(event_source)) source->is_handled = 1;
}

void HK_Magnifier_Tool::HK_prototypes_menu_title(KOF_Widestring *title) {
  if (!title) return;
  static const char text[] = "Magnifier";
  // sizeof counts the terminating zero, hence 10 - 1 = 9 characters.
  title->KOF_append_characters_length(text, uint32_t(sizeof text - 1));
}
