/*
 * Builds one page holding a gapped Bezier spline, a titled group of two boxes and a legend, and
 * writes it as a book. The writer makes a blank document, hands its active layer to the fill
 * function, marks the document changed and saves it. The fill function gives each graphic its
 * geometry and attributes first, then lets the draw part pull the source data, and registers the
 * spline and the group with the layer's index. The legend comes last because it is made from what
 * the layer already holds.
 */
#include "engine/documents/hk_sample_splines_book.h"
#include "engine/parts/hk_graphic_list_holder_interface.h"

#include "arrays/families/kog_bezier_segment_array.h"
#include "engine/documents/hk_graphic_document.h"
#include "engine/documents/hk_sample_book.h"
#include "engine/kinds/hk_cubic_bezier.h"
#include "engine/kinds/hk_graphic_list.h"
#include "engine/kinds/hk_group.h"
#include "engine/kinds/hk_label.h"
#include "engine/kinds/hk_layer.h"
#include "engine/kinds/hk_rectangle.h"
#include "engine/kinds/hk_simple_content_index.h"
#include "engine/parts/hk_class_information.h"
#include "engine/parts/hk_graphic_attributes.h"
#include "engine/parts/hk_graphic_draw.h"
#include "engine/tables/listings/hk_legend.h"
#include "foundation/collections/kof_string.h"
#include "foundation/collections/kof_widestring.h"
#include "foundation/core/kof_console.h"
#include "foundation/core/zq_ref.h"
#include "toolkit/documents/kot_user_facility.h"
#include "toolkit/kit/kot_color_value.h"
#include "toolkit/kit/kot_font.h"
#include "toolkit/model/parts/kot_graphic_edit.h"
#include "toolkit/model/parts/kot_graphic_master.h"
#include "toolkit/model/parts/kot_graphic_name_part.h"
#include "toolkit/model/parts/kot_graphic_source.h"
#include "toolkit/model/parts/kot_run_mode.h"
#include "toolkit/model/view/kot_page_layer.h"
#include "toolkit/model/view/kot_view_master.h"

#include <limits>
#include <string>

namespace {

void splines_color(KOT_Color_Value *color, float red, float green, float blue) {
  if (color) color->color = KOT_Color_Record{0, red, green, blue, 1, 0, 0, -1};
}

// A graphic of the kind in the layer, drawn by its draw part, with the
// layer's mapping.
KOT_Graphic_Master *splines_new(HK_Class_Information *kind, KOT_Graphic_Master *layer) {
  KOT_Graphic_Master *graphic = kind->HK_new_graphic_with_parent(layer);
  if (!graphic) return nullptr;
  // Both draw parts must be of the engine's kind for the mapping to be handed over; otherwise the
  // graphic keeps the mapping it was made with.
  if (auto *draw = dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part))
    if (auto *layer_draw = dynamic_cast<HK_Graphic_Draw *>(layer->draw_part))
      draw->coordinate_mapping = layer_draw->coordinate_mapping;
  if (graphic->edit_part) graphic->edit_part->does_draw_through_edit_part = 0;
  return graphic;
}

// Line width and the dark stroke are the same for every graphic here, so callers choose the fill
// alone. With `fill` false the colour is still stored, but fill mode 0 is set. A graphic without
// an engine draw part or attributes is left as it is.
void splines_paint(KOT_Graphic_Master *graphic, float red, float green, float blue, bool fill) {
  auto *draw = dynamic_cast<HK_Graphic_Draw *>(graphic->draw_part);
  HK_Graphic_Attributes *a = draw ? draw->attributes : nullptr;
  if (!a) return;
  a->line_width = 3;
  a->stroke_mode = 1;
  splines_color(a->stroke_color, 0.1f, 0.1f, 0.3f);
  a->fill_mode = fill ? uint32_t(HK_FILL_WINDING) : 0u;
  splines_color(a->fill_color, red, green, blue);
}

void splines_describe(KOT_Graphic_Master *graphic, const char *text) {
  ZQ_Ref<KOF_Widestring> name((new KOF_Widestring)->KOF_init_from_utf8(text));
  if (graphic->name_part) graphic->name_part->set_KOT_widget_description(name.get());
}

}  // namespace

void HK_fill_sample_splines_page(KOT_Graphic_Master *layer) {
  if (!layer) return;
  ZQ_Ref<HK_Simple_Content_Index> index((new HK_Simple_Content_Index)->init_HK_with_graphic(layer));
  // A closed spline that misses one node: filled across the gap, its
  // stroke broken there.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Each entry is a node between its two handles: the first is the node (72, 600) with handles at
  // (72, 560) and (72, 660). The last entry has the same middle point, so the outline ends where
  // it began. The NaN entry is the missed node.
  const KOG_Bezier_Segment nodes[] = {
      {{72, 560}, {72, 600}, {72, 660}},      {{120, 700}, {180, 700}, {240, 700}},
      {{nan, nan}, {nan, nan}, {nan, nan}},   {{300, 640}, {300, 600}, {300, 560}},
      {{240, 500}, {180, 500}, {120, 500}},   {{72, 540}, {72, 600}, {72, 660}}};
  if (KOT_Graphic_Master *spline = splines_new(HK_Cubic_Bezier::HK_class_information(), layer)) {
    auto *source = static_cast<HK_Cubic_Bezier_Source *>(spline->source_part);
    // The 6 is the length of the array above and has to change with it. The nodes are set before
    // the geometry update, which works from them.
    source->get_HK_bezier_nodes()->KOG_set_bezier_segments_count(nodes, 6);
    source->HK_update_geometry();
    splines_paint(spline, 0.55f, 0.75f, 0.95f, true);
    splines_describe(spline, "Spline");
    spline->draw_part->HK_pull_source_data();
    index->HK_register_graphic(spline);
  }
  // A group of two rectangles under a title.
  if (KOT_Graphic_Master *group = splines_new(HK_Group::HK_class_information(), layer)) {
    HK_Graphic_List *children = HK_graphic_list_of(group->source_part);
    const KOT_Rectangle frames[] = {{{360, 520}, {440, 600}}, {{460, 540}, {540, 640}}};
    const float reds[] = {0.9f, 0.3f};
    // A missing child list ends the loop before the first box, and the group is then still
    // registered, only empty. The boxes are made with the layer as parent, then owned by the group
    // and added to its list; only the group itself goes into the layer's index.
    for (int i = 0; i < 2 && children; ++i) {
      KOT_Graphic_Master *box = splines_new(HK_Rectangle::HK_class_information(), layer);
      if (!box) continue;
      box->source_part->HK_set_frame(frames[i]);
      splines_paint(box, reds[i], 0.5f, 0.2f, true);
      splines_describe(box, i == 0 ? "Left box" : "Right box");
      box->draw_part->HK_pull_source_data();
      box->set_KOT_owning_graph(group);
      children->HK_add_graphic(box);
    }
    // Runs once both boxes have frames and are in the list; together they span (360, 520) to (540,
    // 640).
    group->source_part->HK_update_geometry();
    KOT_Font *font = KOT_User_Facility::KOT_shared_user_facility_of_kind(1)->get_KOT_font_cover()->KOT_font_named_utf8_size(
        "Helvetica", 18);
    // Without the font the whole title is skipped and the group stays untitled.
    if (KOT_Graphic_Master *title = font ? splines_new(HK_Label::HK_class_information(), layer) : nullptr) {
      auto *label = static_cast<HK_Label_Source *>(title->source_part);
      label->font = font;
      ZQ_Ref<KOF_Widestring> text((new KOF_Widestring)->KOF_init_from_utf8("Two boxes"));
      label->HK_set_text_superscript_range(text.get(), {0, 0});
      label->HK_update_text_bounds(0);
      label->HK_set_frame({{0, 0}, {120, 24}});
      title->draw_part->HK_pull_source_data();
      static_cast<HK_Group_Draw *>(group->draw_part)->set_HK_title_label(title);
    }
    // Comes after the title is attached, so that this pull already finds it.
    group->draw_part->HK_pull_source_data();
    index->HK_register_graphic(group);
  }
  // The legend of the page's described graphics.
  ZQ_Ref<HK_Legend> legend((new HK_Legend)->KOF_init());
  legend->set_HK_legend_corner(HK_LEGEND_CORNER_MIN_MIN);
  // The layer is both the target and the source of the entries, so the spline and the group must
  // be in it by now. The rectangle stops at y 440, clear of the spline, whose lowest node is at
  // 500.
  legend->HK_make_legend_in_layer_from_layer_in_rect(layer, layer, {{72, 200}, {540, 440}});
  // Its labels are measured in the user facility's default font as they
  // are made, so its frame is sized around them.
  if (auto *hk_layer = dynamic_cast<HK_Layer *>(layer)) hk_layer->HK_rebuild_part_lists_recompute(1);
}

uint8_t HK_write_sample_splines_book(KOF_String *path) {
  // A null or empty path ends here, before the run mode is touched and without a console line.
  if (!path || path->length == 0) return 0;
  const int32_t saved_mode = KOT_run_mode();
  // Mode 1 holds while the document is made, filled and written. Both exits below put the saved
  // mode back, and a new return in between has to do the same.
  KOT_set_run_mode(1);
  // The pool has to be there before the page is filled, since the group's title and the legend's
  // labels need fonts.
  HK_ensure_font_pool();
  ZQ_Ref<HK_Graphic_Document> document(HK_new_white_page_document(HK_SAMPLE_PAGE_WIDTH, HK_SAMPLE_PAGE_HEIGHT));
  auto report = [](const std::string &line) {
    KOF_Console::get_KOF_shared_console()->KOF_print_characters(
        KOF_C_String{line.data(), static_cast<uint32_t>(line.size())});
  };
  if (!document) {
    KOT_set_run_mode(saved_mode);
    report("Sample splines book could not be made.\n");
    return 0;
  }
  auto *master = dynamic_cast<KOT_View_Master *>(document->get_KOT_page_widget());
  KOT_Page_Layer *page_layer = master ? master->get_KOT_page_layer() : nullptr;
  // If a link from page widget to active layer is missing, null arrives here and the fill function
  // returns at once; the document is then written without the graphics.
  HK_fill_sample_splines_page(page_layer ? dynamic_cast<KOT_Graphic_Master *>(page_layer->get_KOT_active_layer()) : nullptr);
  document->KOTN_mark_all_pages_changed(0);
  document->KOTN_mark_changed();
  const uint8_t written = document->KOTN_write_document_to(path);
  KOT_set_run_mode(saved_mode);
  if (!written) report("Sample splines book could not be written at path: " + KOF_text(path) + "\n");
  return written;
}
