/*
 * Small helpers for chart makers: they create strings and listing objects, find graphics by name
 * and shrink a graph until what it draws fits the view. The fitting works by feedback, moving the
 * frame, laying out again and measuring the drawn bounds anew.
 */
#include "pageview/charts/internal/dru_maker_support.h"

#include "engine/graphs/hk_graph.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_runtime.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_bounds_part.h"
#include "toolkit/model/parts/kot_graphic_draw.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/view/kot_coordinate_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <algorithm>

// The caller owns the new string and has to release it.
KOF_Widestring *DRU_new_wide(const char *text) { return (new KOF_Widestring)->KOF_init_from_utf8(text); }

// Gives null when the layer keeps no names, the name is not found or the graphic found is not a
// master.
KOT_Graphic_Master *DRU_graphic_named_in(KOT_Graphic_Master *layer, KOF_Widestring *name) {
  if (!layer || !name || !layer->get_KOT_name_part()) return nullptr;
  return dynamic_cast<KOT_Graphic_Master *>(layer->get_KOT_name_part()->HK_graphic_named(name));
}

ZQ_Root *DRU_new_listing_of_class(const char *class_name, ZQ_Root *maker, uint8_t *reported, const char *selector,
                                  const char *note) {
  if (ZQ_Class *kind = KOF_class_from_name(class_name)) return kind->KOF_alloc()->KOF_init();
  // The caller keeps the flag, so a missing class is reported once per flag, while every call
  // still returns null.
  if (!*reported) {
    *reported = 1;
    KOF_Console::get_KOF_shared_console()->KOF_report_need_to_overload_object_note(KOF_selector_from_name(selector),
                                                                                  maker, KOF_note(note));
  }
  return nullptr;
}

bool DRU_keep_graph_inside_view(HK_Graph *graph, KOT_View_Master *view, double margin,
                                const std::function<void()> &relayout) {
  // Moving the frame can change how far the drawing reaches beyond it, so one pass may not be
  // enough; four bounds the work.
  constexpr int rounds = 4;
  KOT_Coordinate_Layer *coordinates = view ? view->get_KOT_coordinate_layer() : nullptr;
  if (!graph || !graph->source_part || !graph->draw_part || !graph->bounds_part || !coordinates) return false;
  const KOT_Rectangle image = coordinates->get_KOT_view_rectangle();
  const KOT_Rectangle room = {{image.minimum.x + margin, image.minimum.y + margin},
                              {image.maximum.x - margin, image.maximum.y - margin}};
  bool changed = false;
  for (int round = 0; round < rounds; ++round) {
    // The drawn bounds are measured, but the reference frame is what moves. With room from 10 to
    // 390, a drawing from 2 to 395 moves a frame of 40 to 380 to 48 to 375.
    const KOT_Rectangle drawn = graph->bounds_part->bounds.graphic;
    KOT_Rectangle frame = graph->bounds_part->bounds.reference;
    const double left = std::max(0.0, room.minimum.x - drawn.minimum.x);
    const double right = std::max(0.0, drawn.maximum.x - room.maximum.x);
    const double bottom = std::max(0.0, room.minimum.y - drawn.minimum.y);
    const double top = std::max(0.0, drawn.maximum.y - room.maximum.y);
    if (left < 0.5 && right < 0.5 && bottom < 0.5 && top < 0.5) break;
    frame.minimum.x += left;
    frame.maximum.x -= right;
    frame.minimum.y += bottom;
    frame.maximum.y -= top;
    // A frame that would be less than 1 wide or high, or NaN, is dropped before it is applied, so
    // the graph keeps its last usable frame.
    if (!(frame.maximum.x - frame.minimum.x >= 1) || !(frame.maximum.y - frame.minimum.y >= 1)) break;
    graph->source_part->HK_set_frame(frame);
    graph->draw_part->HK_pull_source_data();
    if (relayout) relayout();
    changed = true;
  }
  // True means that the frame moved at least once, not that the graph now fits.
  return changed;
}
