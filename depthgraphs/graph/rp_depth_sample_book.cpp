/*
 * Builds one example perspective graph on a page layer, filled with a scatter, a point map or a
 * volume, and can write a page holding it to a file path. The book writer makes the document under
 * run mode 1 and passes the active layer of its page to the page filler. The filler sets frame,
 * titles, limits and fonts before it adds the content, because the content helpers pull the
 * graph's data first. A new graphic is held by a local reference until it is registered with its
 * layer, which then owns it.
 */
#include "depthgraphs/graph/rp_depth_sample_book.h"

#include "depthgraphs/graph/rp_depth_graph.h"
#include "depthgraphs/graph/rp_depth_graph_draw.h"
#include "depthgraphs/graph/rp_depth_graph_template.h"
#include "depthgraphs/graph/rp_depth_planes.h"
#include "depthgraphs/graph/rp_depth_point_map.h"
#include "depthgraphs/graph/rp_depth_scatter.h"
#include "depthgraphs/graph/rp_depth_volume.h"
#include "engine/axes/hk_axis.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <string>

namespace {

// The graph's frame on the page (points).
constexpr KOT_Rectangle k_sample_frame = {{156, 246}, {456, 546}};

// Null when there is no shared facility of kind 1; the caller then leaves all fonts as they were.
KOT_Font_Cover *sample_depth_cover() {
  KOT_User_Facility *facility = KOT_User_Facility::KOT_shared_user_facility_of_kind(1);
  return facility ? facility->get_KOT_font_cover() : nullptr;
}

// The pool's default font for the planes' tick labels, its large font for
// their axis titles, 18 points for the graph's title.
void sample_depth_fonts(RP_Perspective_Graph *graph) {
  KOT_Font_Cover *cover = sample_depth_cover();
  if (!cover) return;
  for (uint32_t k = 0; k < RP_PLANE_COUNT; ++k) {
    // A plane that is missing or of another class is skipped, and the remaining planes still get
    // their fonts.
    auto *plane = dynamic_cast<HK_Single_Coordinate_Graph *>(graph->RP_plane_of_kind(k));
    if (!plane) continue;
    for (KOT_Graphic_Master *axis : {plane->x_axis, plane->y_axis}) {
      HK_Axis_Draw *draw = HK_axis_draw_of(axis);
      if (!draw) continue;
      if (HK_Tick_Label_Formatter *formatter = draw->get_HK_tick_label_formatter()) {
        formatter->set_HK_label_font(cover->get_KOT_default_font());
        // The restyle comes after the font change, so that it works with the new font.
        formatter->HK_restyle_tick_labels();
      }
      KOT_Graphic_Master *title = draw->get_HK_axis_title_graphic();
      if (auto *source = title ? dynamic_cast<HK_Label_Source *>(title->source_part) : nullptr)
        source->set_HK_font(cover->get_KOT_large_font());
    }
  }
  KOT_Graphic_Master *title = graph->graph_template ? graph->graph_template->get_HK_title_graphic() : nullptr;
  if (auto *source = title ? dynamic_cast<HK_Label_Source *>(title->source_part) : nullptr)
    source->set_HK_font(cover->KOT_font_named_utf8_size("Helvetica", 18));
}

// A 3-D scatter of the example sphere in the data layer, its line drawn,
// its markers coloured by height.
void sample_depth_scatter(RP_Perspective_Graph *graph) {
  KOT_Graphic_Master *layer = graph->data_foreground_layer;
  if (!layer) return;
  // The caller has just set frame and limits, so the graph's draw part takes them up before a
  // graphic is made inside it.
  graph->draw_part->HK_pull_source_data();
  ZQ_Ref<KOT_Graphic_Master> scatter(static_cast<KOT_Graphic_Master *>(
      RP_Scatter3D_Edit::RP_new_graphic_of_kind_variant_in_graph(RP_Scatter3D::KOF_class_record(), 0, layer)));
  // One test covers both a failed creation and an unexpected draw part. Leaving here drops the
  // local reference before anything is registered.
  auto *draw = scatter ? dynamic_cast<RP_Scatter3D_Draw *>(scatter->draw_part) : nullptr;
  if (!draw) return;
  if (scatter->edit_part) {
    scatter->edit_part->is_being_edited = 0;
    scatter->edit_part->is_selected = 0;
    scatter->edit_part->does_draw_through_edit_part = 0;
  }
  if (draw->attributes) draw->attributes->stroke_mode = 2;
  draw->set_RP_color_mode(RP_COLOR_HEIGHT);
  // The source part updates its geometry first and the draw part pulls afterwards; the other way
  // round it would pull the geometry from before the update.
  scatter->source_part->HK_update_geometry();
  draw->HK_pull_source_data();
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  // The layer takes over the creation reference.
  index->HK_register_graphic(scatter.take());
  // The rebuild follows the registration so that it can take in the new graphic. The local
  // reference is empty after take(), so nothing below may use it.
  if (auto *hk_layer = dynamic_cast<HK_Layer *>(layer)) hk_layer->HK_rebuild_part_lists_recompute(1);
}

// The example point map (coloured by height) or the example volume in the
// data layer, as the creation tool makes them, not selected.
void sample_depth_solid(RP_Perspective_Graph *graph, uint32_t kind) {
  KOT_Graphic_Master *layer = graph->data_foreground_layer;
  if (!layer) return;
  graph->draw_part->HK_pull_source_data();
  // Every kind other than RP_SAMPLE_SURFACE makes a volume, including a value that names no
  // sample.
  ZQ_Ref<KOT_Graphic_Master> made(static_cast<KOT_Graphic_Master *>(
      kind == RP_SAMPLE_SURFACE
          ? RP_Point_Map3D_Edit::RP_new_graphic_of_kind_variant_in_graph(RP_Point_Map3D::KOF_class_record(), 0, layer)
          : RP_Volume3D_Edit::RP_new_graphic_of_kind_variant_in_graph(RP_Volume3D::KOF_class_record(), 0, layer)));
  if (!made) return;
  if (made->edit_part) {
    made->edit_part->is_being_edited = 0;
    made->edit_part->is_selected = 0;
    made->edit_part->does_draw_through_edit_part = 0;
  }
  // For a volume the cast gives null, and the colour mode is left alone.
  if (auto *map = dynamic_cast<RP_Point_Map3D_Draw *>(made->draw_part)) map->set_RP_color_mode(RP_MAP_COLOR_HEIGHT);
  made->source_part->HK_update_geometry();
  made->draw_part->HK_pull_source_data();
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  index->HK_register_graphic(made.take());
  if (auto *hk_layer = dynamic_cast<HK_Layer *>(layer)) hk_layer->HK_rebuild_part_lists_recompute(1);
}

}  // namespace

KOT_Graphic_Master *RP_fill_sample_perspective_page(KOT_Graphic_Master *layer) {
  return RP_fill_sample_perspective_page_kind(layer, RP_SAMPLE_SCATTER);
}

// Returns a borrowed pointer, since the layer holds the graph's creation reference by then. Null
// means that the layer was null or that no perspective graph was made.
KOT_Graphic_Master *RP_fill_sample_perspective_page_kind(KOT_Graphic_Master *layer, uint32_t kind) {
  if (!layer) return nullptr;
  ZQ_Ref<RP_Perspective_Planes> planes((new RP_Perspective_Planes)->KOF_init());
  ZQ_Ref<KOT_Graphic_Master> made(planes->RP_make_perspective_graph(layer));
  // This plain pointer stays usable after take() empties the reference further down, because the
  // layer then holds the graph.
  auto *graph = dynamic_cast<RP_Perspective_Graph *>(made.get());
  if (!graph) return nullptr;
  if (graph->edit_part) graph->edit_part->does_draw_through_edit_part = 0;
  graph->source_part->HK_set_frame(k_sample_frame);
  auto *graph_template = dynamic_cast<RP_Perspective_Graph_Template *>(graph->graph_template);
  if (graph_template) {
    ZQ_Ref<KOF_Widestring> title((new KOF_Widestring)->KOF_init_from_utf8("Sample Perspective Graph"));
    graph_template->set_HK_graph_title(title.get());
    const struct {
      int32_t axis;
      const char *text;
    } axis_titles[] = {{RP_AXIS_X, "X Values"}, {RP_AXIS_Y, "Y Values"}, {RP_AXIS_Z, "Z Values"}};
    for (const auto &t : axis_titles) {
      ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8(t.text));
      graph_template->RP_set_axis_title_text(t.axis, text.get());
    }
    // Each axis runs from 0 to 10 in steps of 2, which gives the six values 0, 2, 4, 6, 8 and 10.
    graph_template->RP_apply_limits_increments(KOG_Box3D{{0, 0, 0}, {10, 10, 10}}, KOG_Point3D{2, 2, 2});
  }
  sample_depth_fonts(graph);
  if (kind == RP_SAMPLE_SCATTER) sample_depth_scatter(graph);
  else sample_depth_solid(graph, kind);
  // A second pull, now that the content is in the data layer and the fonts are set.
  graph->draw_part->HK_pull_source_data();
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  // The layer takes over the creation reference.
  index->HK_register_graphic(made.take());
  if (auto *hk_layer = dynamic_cast<HK_Layer *>(layer)) hk_layer->HK_rebuild_part_lists_recompute(1);
  return graph;
}

uint8_t RP_write_sample_perspective_book(KOF_String *path) {
  return RP_write_sample_perspective_book_kind(path, RP_SAMPLE_SCATTER);
}

// Returns the result of the document write, or 0 on an earlier failure. A null or empty path is
// turned down before the run mode is touched or a document is made.
uint8_t RP_write_sample_perspective_book_kind(KOF_String *path, uint32_t kind) {
  if (!path || path->length == 0) return 0;
  HK_ensure_font_pool();
  // The run mode is shared state, so every return below this point must put the saved value back
  // first.
  const int32_t saved_mode = KOT_run_mode();
  KOT_set_run_mode(1);
  ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT));
  auto report = [](const std::string &line) {
    KOF_Console::get_KOF_shared_console()->KOF_print_characters(
        KOF_C_String{line.data(), static_cast<uint32_t>(line.size())});
  };
  if (!document) {
    KOT_set_run_mode(saved_mode);
    report("Sample perspective book could not be made.\n");
    return 0;
  }
  auto *master = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  // A missing master, page layer or active layer ends up as a null layer; the filler answers that
  // with null, so the single test on the graph catches all these cases.
  KOT_Page_Layer *page_layer = master ? master->get_KOT_page_layer() : nullptr;
  KOT_Graphic_Master *graph =
      RP_fill_sample_perspective_page_kind(page_layer ? dynamic_cast<KOT_Graphic_Master *>(page_layer->get_KOT_active_layer()) : nullptr, kind);
  if (!graph) {
    KOT_set_run_mode(saved_mode);
    report("Sample perspective book could not be made.\n");
    return 0;
  }
  // The marks are set once the page is filled and before the write.
  document->KOTN_mark_all_pages_changed(0);
  document->KOTN_mark_changed();
  const uint8_t written = document->KOTN_write_document_to(path);
  // Restored only after the write, so filling and writing both run in mode 1, while the failure
  // report is printed in the caller's mode.
  KOT_set_run_mode(saved_mode);
  if (!written) report("Sample perspective book could not be written at path: " + KOF_text(path) + "\n");
  return written;
}
